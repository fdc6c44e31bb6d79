// The wrapper helpers of the arithmetic families.
//
// The export lists of the integer add, subtract and multiply families: a
// line names one operation on one type and the function that does it, and
// expands to its exported forms.  fn(a, b, d, len, sf) is called with b the
// second source (or the constant) and d the destination:
//
//   NUXS_ARITH_VV(Name, S1, D, fn)        Name_Sfs(pSrc1, pSrc2, pDst, len, sf)
//                                         Name_ISfs(pSrc, pSrcDst, len, sf)
//   NUXS_ARITH_VV_PLAIN(Name, T, fn)      Name(pSrc1, pSrc2, pDst, len)
//                                         Name_I(pSrc, pSrcDst, len)      (sf 0)
//   NUXS_ARITH_VC(Name, T, fn)            Name_Sfs(pSrc, val, pDst, len, sf)
//                                         Name_ISfs(val, pSrcDst, len, sf)
//   NUXS_ARITH_VC_PLAIN_I(Name, T, fn)    Name_I(val, pSrcDst, len)       (sf 0)
#pragma once

#include "core/checks.h"
#include "core/own.h"

namespace nuxs::arith {

// The complex two-vector forms that are their real form over 2 * len values:
// the length first (-6, the documented order of these forms), then the real
// form Real(a, b, d, 2 * len, extra...) on the parts.  A len of 2^30 or more
// arrives negative there and fails its length check.
template <class R, auto Real, class C, class... X>
NuxStatus asRealPairs(const C* pSrc1, const C* pSrc2, C* pDst, int len, X... extra) {
    if (NuxStatus st = checkLengthFirst(len, pSrc1, pSrc2, pDst)) return st;
    return Real(reinterpret_cast<const R*>(pSrc1), reinterpret_cast<const R*>(pSrc2), reinterpret_cast<R*>(pDst),
                doubledLength(len), extra...);
}

}  // namespace nuxs::arith

#define NUXS_ARITH_VV(Name, S1, D, ...)                                                                          \
    NUXS_API NuxStatus nuxs##Name##_Sfs(const S1* pSrc1, const D* pSrc2, D* pDst, int len, int sf) {           \
        return __VA_ARGS__(pSrc1, pSrc2, pDst, len, sf);                                                       \
    }                                                                                                          \
    NUXS_API NuxStatus nuxs##Name##_ISfs(const S1* pSrc, D* pSrcDst, int len, int sf) {                        \
        return __VA_ARGS__(pSrc, pSrcDst, pSrcDst, len, sf);                                                   \
    }
#define NUXS_ARITH_VV_PLAIN(Name, T, ...)                                                                        \
    NUXS_API NuxStatus nuxs##Name(const T* pSrc1, const T* pSrc2, T* pDst, int len) {                          \
        return __VA_ARGS__(pSrc1, pSrc2, pDst, len, 0);                                                        \
    }                                                                                                          \
    NUXS_API NuxStatus nuxs##Name##_I(const T* pSrc, T* pSrcDst, int len) {                                    \
        return __VA_ARGS__(pSrc, pSrcDst, pSrcDst, len, 0);                                                    \
    }
#define NUXS_ARITH_VC(Name, T, ...)                                                                              \
    NUXS_API NuxStatus nuxs##Name##_Sfs(const T* pSrc, T val, T* pDst, int len, int sf) {                      \
        return __VA_ARGS__(pSrc, val, pDst, len, sf);                                                          \
    }                                                                                                          \
    NUXS_API NuxStatus nuxs##Name##_ISfs(T val, T* pSrcDst, int len, int sf) {                                 \
        return __VA_ARGS__(pSrcDst, val, pSrcDst, len, sf);                                                    \
    }
#define NUXS_ARITH_VC_PLAIN_I(Name, T, ...)                                                                      \
    NUXS_API NuxStatus nuxs##Name##_I(T val, T* pSrcDst, int len) { return __VA_ARGS__(pSrcDst, val, pSrcDst, len, 0); }
