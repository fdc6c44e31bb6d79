// 16s and 16sc add and subtract with a scale factor: two vectors, or a vector
// and a constant.
//
//   two vectors (16sc: the 16s form over 2 * len values)
//   nuxsAdd_16s / _Sfs        pSrc1 + pSrc2      nuxsAdd_16s_I / _ISfs     pSrcDst + pSrc
//   nuxsSub_16s / _Sfs        pSrc2 - pSrc1      nuxsSub_16s_I / _ISfs     pSrcDst - pSrc
//   nuxsAdd_16sc_Sfs          pSrc1 + pSrc2      nuxsAdd_16sc_ISfs         pSrcDst + pSrc
//   nuxsSub_16sc_Sfs          pSrc2 - pSrc1      nuxsSub_16sc_ISfs         pSrcDst - pSrc
//   a constant (16sc: its parts alternate across the lanes)
//   nuxsAddC_16s_Sfs          pSrc + val         nuxsAddC_16s_I / _ISfs    pSrcDst + val
//   nuxsSubC_16s_Sfs          pSrc - val         nuxsSubC_16s_I / _ISfs    pSrcDst - val
//   nuxsSubCRev_16s_Sfs       val - pSrc         nuxsSubCRev_16s_ISfs      val - pSrcDst
//   nuxsAddC_16sc_Sfs, nuxsAddC_16sc_ISfs, nuxsSubC_16sc_Sfs, nuxsSubC_16sc_ISfs,
//   nuxsSubCRev_16sc_Sfs, nuxsSubCRev_16sc_ISfs
//
// Limits of the scale-factor rule: U = 16, L = -15.
#include <type_traits>

#include "arith/arith.h"
#include "arith/kernels/int_addsub_lanes.h"

namespace {

using namespace nuxs::arith;

constexpr int kU = 16, kL = -15;

// x is the minuend of a difference.
template <bool Sub>
NuxStatus twoVectors(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pDst, int len, int sf) {
    if (NuxStatus s = nuxs::checkArgs(len, pSrc1, pSrc2, pDst)) return s;
    const Vec<Nux16s> x{Sub ? pSrc2 : pSrc1}, y{Sub ? pSrc1 : pSrc2};
    const bool kernel = byCase(sf, kU, kL, [&](auto c, int k) {
        run(AddSub16s<Sub, decltype(c)::value>(k), x, y, pDst, size_t(len));
    });
    return kernel ? nuxStsNoErr : nuxsZero_16s(pDst, len);
}

enum class Op { AddC, SubC, SubCRev };

template <Op O, class T>
NuxStatus withConst(const T* pSrc, T val, T* pDst, int len, int sf) {
    if (NuxStatus s = nuxs::checkArgs(len, pSrc, pDst)) return s;
    constexpr bool kComplex = std::is_same_v<T, Nux16sc>;
    constexpr bool kSub = O != Op::AddC;
    const Vec<Nux16s> v{reinterpret_cast<const Nux16s*>(pSrc)};
    Nux16s* d = reinterpret_cast<Nux16s*>(pDst);
    if constexpr (kComplex) {
        const Const<Nux16s, 2> k({val.re, val.im});
        // Lead-ins count whole complex elements, so blocks start on a real part;
        // aligned out-of-place sums of large vectors stream.
        const bool kernel = byCase(sf, kU, kL, [&](auto c, int n) {
            constexpr Case C = decltype(c)::value;
            constexpr bool kStream = O == Op::AddC && (C == Case::Unscaled || C == Case::Left || C == Case::Saturate);
            const AddSub16s<kSub, C, kStream> op(n);
            if constexpr (O == Op::SubCRev)
                run(op, k, v, d, 2 * size_t(len), sizeof(Nux16sc));
            else
                run(op, v, k, d, 2 * size_t(len), sizeof(Nux16sc));
        });
        return kernel ? nuxStsNoErr : nuxsZero_16sc(pDst, len);
    } else {
        if constexpr (O != Op::SubCRev) {
            if (sf == 0 && val == 0) return pSrc == pDst ? nuxStsNoErr : nuxsCopy_16s(pSrc, pDst, len);
        }
        const Const<Nux16s> k(val);
        const bool kernel = byCase(sf, kU, kL, [&](auto c, int n) {
            const AddSub16s<kSub, decltype(c)::value> op(n);
            if constexpr (O == Op::SubCRev)
                run(op, k, v, d, size_t(len));
            else
                run(op, v, k, d, size_t(len));
        });
        return kernel ? nuxStsNoErr : nuxsZero_16s(pDst, len);
    }
}

}  // namespace

extern "C" {

NUXS_ARITH_VV(Add_16s, Nux16s, Nux16s, twoVectors<false>)
NUXS_ARITH_VV_PLAIN(Add_16s, Nux16s, twoVectors<false>)
NUXS_ARITH_VV(Sub_16s, Nux16s, Nux16s, twoVectors<true>)
NUXS_ARITH_VV_PLAIN(Sub_16s, Nux16s, twoVectors<true>)
NUXS_ARITH_VV(Add_16sc, Nux16sc, Nux16sc, asRealPairs<Nux16s, twoVectors<false>>)
NUXS_ARITH_VV(Sub_16sc, Nux16sc, Nux16sc, asRealPairs<Nux16s, twoVectors<true>>)

NUXS_ARITH_VC(AddC_16s, Nux16s, withConst<Op::AddC>)
NUXS_ARITH_VC_PLAIN_I(AddC_16s, Nux16s, withConst<Op::AddC>)
NUXS_ARITH_VC(AddC_16sc, Nux16sc, withConst<Op::AddC>)
NUXS_ARITH_VC(SubC_16s, Nux16s, withConst<Op::SubC>)
NUXS_ARITH_VC_PLAIN_I(SubC_16s, Nux16s, withConst<Op::SubC>)
NUXS_ARITH_VC(SubC_16sc, Nux16sc, withConst<Op::SubC>)
NUXS_ARITH_VC(SubCRev_16s, Nux16s, withConst<Op::SubCRev>)
NUXS_ARITH_VC(SubCRev_16sc, Nux16sc, withConst<Op::SubCRev>)

}  // extern "C"
