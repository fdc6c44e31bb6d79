// The status mapping and scale factors shared by the elementary-function
// wrappers (their argument checks are core/checks.h).
#pragma once

#include "core/checks.h"
#include "core/own.h"

namespace nuxs::elementary {

// Kernel code of the logarithm families to the status: 2 zero met, any other
// nonzero code a negative one.
inline NuxStatus lnStatus(int code) {
    return code == 0 ? nuxStsNoErr : code == 2 ? nuxStsLnZeroArg : nuxStsLnNegArg;
}

// 2^-sf as the C runtime gives it, in double precision (-sf formed in double
// so that it cannot overflow).
double pow2Neg(int sf);

}  // namespace nuxs::elementary

// Export lists: a form and its in-place form from one line, the in-place
// form running the same wrapper on its vector as source and destination.
//   NUXS_ELEMENTARY_AND_I(Name, T, wrapper)      nuxs<Name>(const T* pSrc, T* pDst, int len)
//                                                and nuxs<Name>_I(T* pSrcDst, int len)
//   NUXS_ELEMENTARY_SFS_AND_I(Name, T, wrapper)  nuxs<Name>_Sfs(const T* pSrc, T* pDst, int len, int sf)
//                                                and nuxs<Name>_ISfs(T* pSrcDst, int len, int sf)
#define NUXS_ELEMENTARY_AND_I(Name, T, ...)                                                              \
    NUXS_API NuxStatus nuxs##Name(const T* pSrc, T* pDst, int len) { return __VA_ARGS__(pSrc, pDst, len); } \
    NUXS_API NuxStatus nuxs##Name##_I(T* pSrcDst, int len) { return __VA_ARGS__(pSrcDst, pSrcDst, len); }
#define NUXS_ELEMENTARY_SFS_AND_I(Name, T, ...)                                       \
    NUXS_API NuxStatus nuxs##Name##_Sfs(const T* pSrc, T* pDst, int len, int sf) {    \
        return __VA_ARGS__(pSrc, pDst, len, sf);                                      \
    }                                                                                 \
    NUXS_API NuxStatus nuxs##Name##_ISfs(T* pSrcDst, int len, int sf) {               \
        return __VA_ARGS__(pSrcDst, pSrcDst, len, sf);                                \
    }
