// 8u, 16s and 16sc multiplication with a scale factor, and the widening
// products.
//
//   nuxsMul_8u_Sfs       pSrc1 * pSrc2         nuxsMul_8u_ISfs      pSrcDst * pSrc
//   nuxsMulC_8u_Sfs      pSrc * val            nuxsMulC_8u_ISfs     pSrcDst * val
//   nuxsMul_8u16u        pSrc1 * pSrc2 exactly into 16u
//   nuxsMul_16s / _Sfs   pSrc1 * pSrc2         nuxsMul_16s_I / _ISfs  pSrcDst * pSrc
//   nuxsMulC_16s_Sfs     pSrc * val            nuxsMulC_16s_I / _ISfs pSrcDst * val
//   nuxsMul_16sc_Sfs     pSrc1 * pSrc2         nuxsMul_16sc_ISfs    pSrcDst * pSrc
//   nuxsMulC_16sc_Sfs    pSrc * val            nuxsMulC_16sc_ISfs   pSrcDst * val
//   nuxsMul_16s32s_Sfs   16s * 16s into 32s
//   nuxsMul_16u16s_Sfs   16u * 16s into 16s
//
// Limits of the scale-factor rule (U, L): 8u (16, -7), 16s (30, -15),
// 16sc (31, -15), 16s32s (30, -30), 16u16s (31, -14).
#include <type_traits>

#include "arith/arith.h"
#include "arith/kernels/int_addsub_lanes.h"
#include "arith/kernels/int_mul_lanes.h"

namespace {

using namespace nuxs::arith;

NuxStatus zeroOf(Nux8u* pDst, int len) { return nuxsZero_8u(pDst, len); }
NuxStatus zeroOf(Nux16s* pDst, int len) { return nuxsZero_16s(pDst, len); }
NuxStatus zeroOf(Nux16sc* pDst, int len) { return nuxsZero_16sc(pDst, len); }
NuxStatus copyOf(const Nux8u* pSrc, Nux8u* pDst, int len) { return nuxsCopy_8u(pSrc, pDst, len); }
NuxStatus copyOf(const Nux16s* pSrc, Nux16s* pDst, int len) { return nuxsCopy_16s(pSrc, pDst, len); }

// Two vectors through the lanes Lanes<C> of the case C of the scale-factor
// rule with limits (U, L); where the rule gives 0 for every element, the
// destination is zeroed instead.
template <template <Case> class Lanes, int U, int L, class A, class B, class D>
NuxStatus twoVectors(const A* pSrc1, const B* pSrc2, D* pDst, int len, int sf) {
    if (NuxStatus s = nuxs::checkArgs(len, pSrc1, pSrc2, pDst)) return s;
    const bool kernel = byCase(sf, U, L, [&](auto c, int k) {
        run(Lanes<decltype(c)::value>(k), Vec<A>{pSrc1}, Vec<B>{pSrc2}, pDst, size_t(len));
    });
    return kernel ? nuxStsNoErr : zeroOf(pDst, len);
}

// A vector times a constant (8u, 16s): 0 zeroes the destination, 1 at scale
// factor 0 copies it; otherwise as twoVectors, but for the 8u saturating
// case, where (val not being 0) every nonzero element saturates.
template <template <Case> class Lanes, int U, int L, class T>
NuxStatus timesConstant(const T* pSrc, T val, T* pDst, int len, int sf) {
    if (NuxStatus s = nuxs::checkArgs(len, pSrc, pDst)) return s;
    if (val == 0) return zeroOf(pDst, len);
    if (val == 1 && sf == 0) return pSrc == pDst ? nuxStsNoErr : copyOf(pSrc, pDst, len);
    const bool kernel = byCase(sf, U, L, [&](auto c, int k) {
        constexpr Case C = decltype(c)::value;
        if constexpr (std::is_same_v<T, Nux8u> && C == Case::Saturate)
            run(NonZero8u{}, Vec<Nux8u>{pSrc}, None{}, pDst, size_t(len));
        else
            run(Lanes<C>(k), Vec<T>{pSrc}, Const<T>(val), pDst, size_t(len));
    });
    return kernel ? nuxStsNoErr : zeroOf(pDst, len);
}

// ---- 16sc -------------------------------------------------------------------------------
NuxStatus mulC16sc(const Nux16sc* pSrc, Nux16sc val, Nux16sc* pDst, int len, int sf) {
    if (NuxStatus s = nuxs::checkArgs(len, pSrc, pDst)) return s;
    const bool kernel = byCase(sf, 31, -15, [&](auto c, int k) {
        constexpr Case C = decltype(c)::value;
        if (val.im == -32768)
            run(MulC16sc<C, true>(val, k), Vec<Nux16sc>{pSrc}, None{}, pDst, size_t(len));
        else
            run(MulC16sc<C, false>(val, k), Vec<Nux16sc>{pSrc}, None{}, pDst, size_t(len));
    });
    return kernel ? nuxStsNoErr : nuxsZero_16sc(pDst, len);
}

// ---- widening ------------------------------------------------------------------------------
NuxStatus mul16s32s(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux32s* pDst, int len, int sf) {
    if (NuxStatus s = nuxs::checkArgs(len, pSrc1, pSrc2, pDst)) return s;
    const bool kernel = byCase(sf, 30, -30, [&](auto c, int k) {
        constexpr Case C = decltype(c)::value;
        if constexpr (C == Case::Left || C == Case::Saturate) {
            // Only these cases can saturate a 32s result; they run element by element.
            for (size_t i = 0, n = size_t(len); i < n; ++i)
                put(pDst, i, nuxs::sfs::apply<C, Nux32s>(int(get(pSrc1, i)) * int(get(pSrc2, i)), k));
        } else {
            run(Mul16s32s<C>(k), Vec<Nux16s>{pSrc1}, Vec<Nux16s>{pSrc2}, pDst, size_t(len));
        }
    });
    return kernel ? nuxStsNoErr : nuxsZero_32f(reinterpret_cast<Nux32f*>(pDst), len);
}

}  // namespace

extern "C" {

NUXS_ARITH_VV(Mul_8u, Nux8u, Nux8u, twoVectors<Mul8u, 16, -7>)
NUXS_ARITH_VC(MulC_8u, Nux8u, timesConstant<Mul8u, 16, -7>)
NUXS_API NuxStatus nuxsMul_8u16u(const Nux8u* pSrc1, const Nux8u* pSrc2, Nux16u* pDst, int len) {
    if (NuxStatus s = nuxs::checkArgs(len, pSrc1, pSrc2, pDst)) return s;
    run(Mul8u16u{}, Vec<Nux8u>{pSrc1}, Vec<Nux8u>{pSrc2}, pDst, size_t(len));
    return nuxStsNoErr;
}

NUXS_ARITH_VV(Mul_16s, Nux16s, Nux16s, twoVectors<Mul16s, 30, -15>)
NUXS_ARITH_VV_PLAIN(Mul_16s, Nux16s, twoVectors<Mul16s, 30, -15>)
NUXS_ARITH_VC(MulC_16s, Nux16s, timesConstant<Mul16s, 30, -15>)
NUXS_ARITH_VC_PLAIN_I(MulC_16s, Nux16s, timesConstant<Mul16s, 30, -15>)

NUXS_ARITH_VV(Mul_16sc, Nux16sc, Nux16sc, twoVectors<Mul16sc, 31, -15>)
NUXS_ARITH_VC(MulC_16sc, Nux16sc, mulC16sc)

NUXS_API NuxStatus nuxsMul_16s32s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux32s* pDst, int len, int sf) {
    return mul16s32s(pSrc1, pSrc2, pDst, len, sf);
}
NUXS_API NuxStatus nuxsMul_16u16s_Sfs(const Nux16u* pSrc1, const Nux16s* pSrc2, Nux16s* pDst, int len, int sf) {
    return twoVectors<Mul16u16s, 31, -14>(pSrc1, pSrc2, pDst, len, sf);
}

}  // extern "C"
