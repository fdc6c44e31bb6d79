// Abs and Sqr: pointer and length checks, then one kernel for the whole vector.
//
//   Abs  16s, 32s, 32f, 64f              nuxsAbs_<t>, nuxsAbs_<t>_I
//   Sqr  32f, 32fc, 64f, 64fc            nuxsSqr_<t>, nuxsSqr_<t>_I
//   Sqr  16s, 16sc, 8u, 16u with sf      nuxsSqr_<t>_Sfs, nuxsSqr_<t>_ISfs
#include "arith/kernels/abs_sqr.h"
#include "core/checks.h"

namespace {

using nuxs::checked;
using nuxs::checkedInPlace;

}  // namespace

#define NUXS_PLAIN(op, T, kernel)                                                                             \
    NUXS_API NuxStatus nuxs##op(const T* pSrc, T* pDst, int len) { return checked<kernel>(pSrc, pDst, len); } \
    NUXS_API NuxStatus nuxs##op##_I(T* pSrcDst, int len) { return checked<kernel>(pSrcDst, pSrcDst, len); }

#define NUXS_SCALED(op, T, kernel)                                               \
    NUXS_API NuxStatus nuxs##op##_Sfs(const T* pSrc, T* pDst, int len, int sf) { \
        return checked<kernel>(pSrc, pDst, len, sf);                             \
    }                                                                            \
    NUXS_API NuxStatus nuxs##op##_ISfs(T* pSrcDst, int len, int sf) {            \
        return checked<kernel>(pSrcDst, pSrcDst, len, sf);                       \
    }

extern "C" {

NUXS_PLAIN(Abs_16s, Nux16s, ownsAbs_16s)
NUXS_PLAIN(Abs_32s, Nux32s, ownsAbs_32s)
NUXS_PLAIN(Abs_32f, Nux32f, ownsAbs_32f)

NUXS_API NuxStatus nuxsAbs_64f(const Nux64f* pSrc, Nux64f* pDst, int len) {
    return checked<ownsAbs_64f>(pSrc, pDst, len);
}
NUXS_API NuxStatus nuxsAbs_64f_I(Nux64f* pSrcDst, int len) {
    return checkedInPlace<ownsAbs_64f_I>(pSrcDst, len);
}

NUXS_PLAIN(Sqr_32f, Nux32f, ownsSqr_32f)
NUXS_PLAIN(Sqr_32fc, Nux32fc, ownsSqr_32fc)
NUXS_PLAIN(Sqr_64f, Nux64f, ownsSqr_64f)
NUXS_PLAIN(Sqr_64fc, Nux64fc, ownsSqr_64fc)

NUXS_SCALED(Sqr_16s, Nux16s, ownsSqr_16s_Sfs)
NUXS_SCALED(Sqr_16sc, Nux16sc, ownsSqr_16sc_Sfs)
NUXS_SCALED(Sqr_8u, Nux8u, ownsSqr_8u)
NUXS_SCALED(Sqr_16u, Nux16u, ownsSqr_16u)

}  // extern "C"
