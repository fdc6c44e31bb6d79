// 32s and 32sc add and subtract with a scale factor: two vectors, or a vector
// and a constant; and the saturating 32u sum.
//
//   two vectors (32sc: the 32s form over 2 * len values)
//   nuxsAdd_32s_Sfs      pSrc1 + pSrc2      nuxsAdd_32s_ISfs      pSrcDst + pSrc
//   nuxsSub_32s_Sfs      pSrc2 - pSrc1      nuxsSub_32s_ISfs      pSrcDst - pSrc
//   nuxsAdd_32sc_Sfs     pSrc1 + pSrc2      nuxsAdd_32sc_ISfs     pSrcDst + pSrc
//   nuxsSub_32sc_Sfs     pSrc2 - pSrc1      nuxsSub_32sc_ISfs     pSrcDst - pSrc
//   a constant (32sc: its parts alternate across the lanes)
//   nuxsAddC_32s_Sfs     pSrc + val         nuxsAddC_32s_ISfs     pSrcDst + val
//   nuxsSubC_32s_Sfs     pSrc - val         nuxsSubC_32s_ISfs     pSrcDst - val
//   nuxsSubCRev_32s_Sfs  val - pSrc         nuxsSubCRev_32s_ISfs  val - pSrcDst
//   nuxsAddC_32sc_Sfs, nuxsAddC_32sc_ISfs, nuxsSubC_32sc_Sfs, nuxsSubC_32sc_ISfs,
//   nuxsSubCRev_32sc_Sfs, nuxsSubCRev_32sc_ISfs
//   nuxsAdd_32u          pSrc1 + pSrc2 saturated to 2^32 - 1
//
// Limits of the scale-factor rule: U = 32, L = -30.  Below -30 every nonzero
// exact value saturates; that case needs no kernel and runs here, from the
// exact value in 64 bits.
#include <type_traits>

#include "arith/arith.h"
#include "arith/kernels/int_addsub_lanes.h"

namespace {

using namespace nuxs::arith;

constexpr int kU = 32, kL = -30;

// The work after the checks over n values; false for the zero fill.
template <bool Sub, class X, class Y>
bool addSub32s(const X& x, const Y& y, Nux32s* d, size_t n, size_t unit, int sf) {
    return byCase(sf, kU, kL, [&](auto c, int k) {
        constexpr Case C = decltype(c)::value;
        if constexpr (C == Case::Saturate) {
            for (size_t i = 0; i < n; ++i) {
                const std::int64_t v = Sub ? std::int64_t(x.at(i)) - y.at(i) : std::int64_t(x.at(i)) + y.at(i);
                put(d, i, nuxs::sfs::apply<C, Nux32s>(v, 0));
            }
        } else if constexpr (C == Case::Right) {
            // The quarter split needs a loop of its own when the shift is 2.
            if (k == 2)
                run(AddSub32s<Sub, C, Right32::Two>(k), x, y, d, n, unit);
            else
                run(AddSub32s<Sub, C>(k), x, y, d, n, unit);
        } else {
            run(AddSub32s<Sub, C>(k), x, y, d, n, unit);
        }
    });
}

template <bool Sub>
NuxStatus twoVectors(const Nux32s* pSrc1, const Nux32s* pSrc2, Nux32s* pDst, int len, int sf) {
    if (NuxStatus s = nuxs::checkArgs(len, pSrc1, pSrc2, pDst)) return s;
    const Vec<Nux32s> x{Sub ? pSrc2 : pSrc1}, y{Sub ? pSrc1 : pSrc2};
    if (addSub32s<Sub>(x, y, pDst, size_t(len), sizeof(Nux32s), sf)) return nuxStsNoErr;
    return nuxsZero_32f(reinterpret_cast<Nux32f*>(pDst), len);
}

enum class Op { AddC, SubC, SubCRev };

template <Op O, class T>
NuxStatus withConst(const T* pSrc, T val, T* pDst, int len, int sf) {
    if (NuxStatus s = nuxs::checkArgs(len, pSrc, pDst)) return s;
    constexpr bool kSub = O != Op::AddC;
    const Vec<Nux32s> v{reinterpret_cast<const Nux32s*>(pSrc)};
    Nux32s* d = reinterpret_cast<Nux32s*>(pDst);
    auto go = [&](const auto& k, size_t n, size_t unit) {
        if constexpr (O == Op::SubCRev)
            return addSub32s<kSub>(k, v, d, n, unit, sf);
        else
            return addSub32s<kSub>(v, k, d, n, unit, sf);
    };
    if constexpr (std::is_same_v<T, Nux32sc>) {
        // Lead-ins count whole complex elements, so blocks start on a real part.
        if (go(Const<Nux32s, 2>({val.re, val.im}), 2 * size_t(len), sizeof(Nux32sc))) return nuxStsNoErr;
        // The 4-byte fill over 2 * len words, counted in 8-byte elements so
        // that no count overflows.
        return nuxsZero_32fc(reinterpret_cast<Nux32fc*>(pDst), len);
    } else {
        if constexpr (O != Op::SubCRev) {
            if (sf == 0 && val == 0)
                return pSrc == pDst ? nuxStsNoErr
                                    : nuxsCopy_32f(reinterpret_cast<const Nux32f*>(pSrc), reinterpret_cast<Nux32f*>(pDst), len);
        }
        if (go(Const<Nux32s>(val), size_t(len), sizeof(Nux32s))) return nuxStsNoErr;
        return nuxsZero_32f(reinterpret_cast<Nux32f*>(pDst), len);
    }
}

}  // namespace

extern "C" {

NUXS_ARITH_VV(Add_32s, Nux32s, Nux32s, twoVectors<false>)
NUXS_ARITH_VV(Sub_32s, Nux32s, Nux32s, twoVectors<true>)
NUXS_ARITH_VV(Add_32sc, Nux32sc, Nux32sc, asRealPairs<Nux32s, twoVectors<false>>)
NUXS_ARITH_VV(Sub_32sc, Nux32sc, Nux32sc, asRealPairs<Nux32s, twoVectors<true>>)

NUXS_API NuxStatus nuxsAdd_32u(const Nux32u* pSrc1, const Nux32u* pSrc2, Nux32u* pDst, int len) {
    if (NuxStatus s = nuxs::checkArgs(len, pSrc1, pSrc2, pDst)) return s;
    for (size_t i = 0, n = size_t(len); i < n; ++i) {
        const Nux32u a = get(pSrc1, i), s = a + get(pSrc2, i);  // wraps exactly when the sum carries
        put(pDst, i, s < a ? 0xFFFFFFFFu : s);
    }
    return nuxStsNoErr;
}

NUXS_ARITH_VC(AddC_32s, Nux32s, withConst<Op::AddC>)
NUXS_ARITH_VC(SubC_32s, Nux32s, withConst<Op::SubC>)
NUXS_ARITH_VC(SubCRev_32s, Nux32s, withConst<Op::SubCRev>)
NUXS_ARITH_VC(AddC_32sc, Nux32sc, withConst<Op::AddC>)
NUXS_ARITH_VC(SubC_32sc, Nux32sc, withConst<Op::SubC>)
NUXS_ARITH_VC(SubCRev_32sc, Nux32sc, withConst<Op::SubCRev>)

}  // extern "C"
