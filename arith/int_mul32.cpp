// 32s, 32sc and 32s-by-32sc multiplication with a scale factor.
//
//   nuxsMul_32s_Sfs      pSrc1 * pSrc2          nuxsMul_32s_ISfs      pSrcDst * pSrc      (double precision)
//   nuxsMulC_32s_Sfs     pSrc * val             nuxsMulC_32s_ISfs     pSrcDst * val       (exact)
//   nuxsMul_32sc_Sfs     pSrc1 * pSrc2          nuxsMul_32sc_ISfs     pSrcDst * pSrc      (exact)
//   nuxsMulC_32sc_Sfs    pSrc * val             nuxsMulC_32sc_ISfs    pSrcDst * val       (exact)
//   nuxsMul_32s32sc_Sfs  pSrc1 * pSrc2          nuxsMul_32s32sc_ISfs  pSrcDst * pSrc      (exact)
//
// Limits of the scale-factor rule: U = 62 for real products (|v| <= 2^62),
// 63 for complex ones (|v| <= 2^63); L = -31 everywhere.  The exact forms run
// plain element loops on 64-bit products; the two real vector forms use the
// double-precision kernels, whose rounding of products beyond 2^53 is theirs.
#include "arith/arith.h"
#include "arith/kernels/int_mul_lanes.h"
#include "core/fpu.h"

namespace {

using namespace nuxs::arith;

// ---- double precision ---------------------------------------------------------------------
// Out of line, so that no conversion moves across the MXCSR writes around it.
__attribute__((noinline)) void mulScaled(const Nux32s* a, const Nux32s* b, Nux32s* d, size_t n, int sf) {
    run(Mul32sD<true>(sf), Vec<Nux32s>{a}, Vec<Nux32s>{b}, d, n);
}

NuxStatus mul32s(const Nux32s* pSrc1, const Nux32s* pSrc2, Nux32s* pDst, int len, int sf) {
    if (NuxStatus s = nuxs::checkArgs(len, pSrc1, pSrc2, pDst)) return s;
    const size_t n = size_t(len);
    const bool kernel = byCase(sf, 62, -31, [&](auto c, int) {
        constexpr Case C = decltype(c)::value;
        if constexpr (C == Case::Unscaled) {
            run(Mul32sD<false>(0), Vec<Nux32s>{pSrc1}, Vec<Nux32s>{pSrc2}, pDst, n);
        } else if constexpr (C == Case::Saturate) {
            for (size_t i = 0; i < n; ++i)
                put(pDst, i, nuxs::sfs::apply<C, Nux32s>(std::int64_t(get(pSrc1, i)) * get(pSrc2, i), 0));
        } else {
            const nuxs::NearestFieldScope nearest;
            mulScaled(pSrc1, pSrc2, pDst, n, sf);
        }
    });
    return kernel ? nuxStsNoErr : nuxsZero_32f(reinterpret_cast<Nux32f*>(pDst), len);
}

// ---- exact products ---------------------------------------------------------------------------
// The complex product in 64 bits.  Its real part always fits; the imaginary
// part reaches 2^63 only for four components of -2^31 and is held as
// 2^63 - 1, which rounds and saturates like 2^63.
struct Exact64 {
    std::int64_t re, im;
};
inline Exact64 cmul(Nux32sc a, Nux32sc b) {
    const std::int64_t re = std::int64_t(a.re) * b.re - std::int64_t(a.im) * b.im;
    const std::uint64_t im = std::uint64_t(std::int64_t(a.re) * b.im) + std::uint64_t(std::int64_t(a.im) * b.re);
    return {re, im == 0x8000000000000000ull ? INT64_MAX : std::int64_t(im)};
}

// The case split of the exact forms: f(tag, k) per case, otherwise the zero
// fill (4-byte words, or 8-byte complex elements so that 2 * len never has to
// be formed).
template <class F>
NuxStatus exact(int sf, int U, void* pDst, int len, bool complexDst, F&& f) {
    if (byCase(sf, U, -31, f)) return nuxStsNoErr;
    return complexDst ? nuxsZero_32fc(static_cast<Nux32fc*>(pDst), len)
                      : nuxsZero_32f(static_cast<Nux32f*>(pDst), len);
}

NuxStatus mulC32s(const Nux32s* pSrc, Nux32s val, Nux32s* pDst, int len, int sf) {
    if (NuxStatus s = nuxs::checkArgs(len, pSrc, pDst)) return s;
    if (val == 0) return nuxsZero_32f(reinterpret_cast<Nux32f*>(pDst), len);
    if (val == 1 && sf == 0)
        return pSrc == pDst ? nuxStsNoErr
                            : nuxsCopy_32f(reinterpret_cast<const Nux32f*>(pSrc), reinterpret_cast<Nux32f*>(pDst), len);
    return exact(sf, 62, pDst, len, false, [&](auto c, int k) {
        for (size_t i = 0, n = size_t(len); i < n; ++i)
            put(pDst, i, nuxs::sfs::apply<decltype(c)::value, Nux32s>(std::int64_t(get(pSrc, i)) * val, k));
    });
}

template <Case C>
inline Nux32sc scaled(Exact64 v, int k) {
    return {nuxs::sfs::apply<C, Nux32s>(v.re, k), nuxs::sfs::apply<C, Nux32s>(v.im, k)};
}

NuxStatus mul32sc(const Nux32sc* pSrc1, const Nux32sc* pSrc2, Nux32sc* pDst, int len, int sf) {
    if (NuxStatus s = nuxs::checkArgs(len, pSrc1, pSrc2, pDst)) return s;
    return exact(sf, 63, pDst, len, true, [&](auto c, int k) {
        for (size_t i = 0, n = size_t(len); i < n; ++i) put(pDst, i, scaled<decltype(c)::value>(cmul(get(pSrc1, i), get(pSrc2, i)), k));
    });
}

NuxStatus mulC32sc(const Nux32sc* pSrc, Nux32sc val, Nux32sc* pDst, int len, int sf) {
    if (NuxStatus s = nuxs::checkArgs(len, pSrc, pDst)) return s;
    return exact(sf, 63, pDst, len, true, [&](auto c, int k) {
        for (size_t i = 0, n = size_t(len); i < n; ++i) put(pDst, i, scaled<decltype(c)::value>(cmul(get(pSrc, i), val), k));
    });
}

NuxStatus mul32s32sc(const Nux32s* pSrc1, const Nux32sc* pSrc2, Nux32sc* pDst, int len, int sf) {
    if (NuxStatus s = nuxs::checkArgs(len, pSrc1, pSrc2, pDst)) return s;
    return exact(sf, 62, pDst, len, true, [&](auto c, int k) {
        for (size_t i = 0, n = size_t(len); i < n; ++i) {
            const std::int64_t s = get(pSrc1, i);
            const Nux32sc b = get(pSrc2, i);
            put(pDst, i, scaled<decltype(c)::value>({s * b.re, s * b.im}, k));
        }
    });
}

}  // namespace

extern "C" {

NUXS_ARITH_VV(Mul_32s, Nux32s, Nux32s, mul32s)
NUXS_ARITH_VC(MulC_32s, Nux32s, mulC32s)
NUXS_ARITH_VV(Mul_32sc, Nux32sc, Nux32sc, mul32sc)
NUXS_ARITH_VC(MulC_32sc, Nux32sc, mulC32sc)
NUXS_ARITH_VV(Mul_32s32sc, Nux32s, Nux32sc, mul32s32sc)

}  // extern "C"
