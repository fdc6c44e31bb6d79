// 8u add and subtract with a scale factor, and the two unscaled sums.
//
//   nuxsAdd_8u_Sfs      pSrc1 + pSrc2            nuxsAdd_8u_ISfs      pSrcDst + pSrc
//   nuxsAddC_8u_Sfs     pSrc + val               nuxsAddC_8u_ISfs     pSrcDst + val
//   nuxsSub_8u_Sfs      pSrc2 - pSrc1            nuxsSub_8u_ISfs      pSrcDst - pSrc
//   nuxsSubC_8u_Sfs     pSrc - val               nuxsSubC_8u_ISfs     pSrcDst - val
//   nuxsSubCRev_8u_Sfs  val - pSrc               nuxsSubCRev_8u_ISfs  val - pSrcDst
//   nuxsAdd_8u16u       pSrc1 + pSrc2 exactly into 16u
//   nuxsAdd_16u         pSrc1 + pSrc2 saturated to 65535
//
// Limits of the scale-factor rule: sums U = 9, differences U = 8, both L = -7.
#include "arith/arith.h"
#include "arith/kernels/int_addsub_lanes.h"

namespace {

using namespace nuxs::arith;

enum class Op { Add, AddC, Sub, SubC, SubCRev };

constexpr bool isSub(Op op) { return op == Op::Sub || op == Op::SubC || op == Op::SubCRev; }

// The work after the checks: x is the minuend of a difference.
template <Op O, class X, class Y>
NuxStatus addSub8u(const X& x, const Y& y, const Nux8u* pSrc, Nux8u* pDst, int len, int sf, Nux8u val) {
    constexpr bool kSub = isSub(O);
    constexpr bool kConst = O != Op::Add && O != Op::Sub;
    const size_t n = size_t(len);
    if constexpr (O == Op::SubCRev) {
        if (val == 0) return nuxsZero_8u(pDst, len);  // every difference is 0 or negative
    }
    if constexpr (O == Op::AddC || O == Op::SubC) {
        if (val == 0 && sf == 0) return pSrc == pDst ? nuxStsNoErr : nuxsCopy_8u(pSrc, pDst, len);
        if (sf < -7) {
            // The exact value is the element itself when val is 0.
            if (val == 0) {
                run(NonZero8u{}, Vec<Nux8u>{pSrc}, None{}, pDst, n);
                return nuxStsNoErr;
            }
            if constexpr (O == Op::AddC) return nuxsSet_8u(255, pDst, len);  // every sum is at least 1
        }
    }
    (void)kConst;
    const bool kernel = byCase(sf, kSub ? 8 : 9, -7, [&](auto c, int k) {
        run(AddSub8u<kSub, decltype(c)::value>(k), x, y, pDst, n);
    });
    return kernel ? nuxStsNoErr : nuxsZero_8u(pDst, len);
}

template <Op O>
NuxStatus vv(const Nux8u* pSrc1, const Nux8u* pSrc2, Nux8u* pDst, int len, int sf) {
    if (NuxStatus s = nuxs::checkArgs(len, pSrc1, pSrc2, pDst)) return s;
    // Sub: the second argument minus the first.
    if constexpr (O == Op::Sub) return addSub8u<O>(Vec<Nux8u>{pSrc2}, Vec<Nux8u>{pSrc1}, nullptr, pDst, len, sf, 0);
    return addSub8u<O>(Vec<Nux8u>{pSrc1}, Vec<Nux8u>{pSrc2}, nullptr, pDst, len, sf, 0);
}

template <Op O>
NuxStatus vc(const Nux8u* pSrc, Nux8u val, Nux8u* pDst, int len, int sf) {
    if (NuxStatus s = nuxs::checkArgs(len, pSrc, pDst)) return s;
    if constexpr (O == Op::SubCRev) return addSub8u<O>(Const<Nux8u>(val), Vec<Nux8u>{pSrc}, pSrc, pDst, len, sf, val);
    return addSub8u<O>(Vec<Nux8u>{pSrc}, Const<Nux8u>(val), pSrc, pDst, len, sf, val);
}

template <class Op, class D, class S>
NuxStatus plain(const S* pSrc1, const S* pSrc2, D* pDst, int len) {
    if (NuxStatus s = nuxs::checkArgs(len, pSrc1, pSrc2, pDst)) return s;
    run(Op{}, Vec<S>{pSrc1}, Vec<S>{pSrc2}, pDst, size_t(len));
    return nuxStsNoErr;
}

}  // namespace

extern "C" {

NUXS_ARITH_VV(Add_8u, Nux8u, Nux8u, vv<Op::Add>)
NUXS_ARITH_VV(Sub_8u, Nux8u, Nux8u, vv<Op::Sub>)
NUXS_ARITH_VC(AddC_8u, Nux8u, vc<Op::AddC>)
NUXS_ARITH_VC(SubC_8u, Nux8u, vc<Op::SubC>)
NUXS_ARITH_VC(SubCRev_8u, Nux8u, vc<Op::SubCRev>)
NUXS_API NuxStatus nuxsAdd_8u16u(const Nux8u* pSrc1, const Nux8u* pSrc2, Nux16u* pDst, int len) {
    return plain<Add8u16u>(pSrc1, pSrc2, pDst, len);
}
NUXS_API NuxStatus nuxsAdd_16u(const Nux16u* pSrc1, const Nux16u* pSrc2, Nux16u* pDst, int len) {
    return plain<Add16u>(pSrc1, pSrc2, pDst, len);
}

}  // extern "C"
