// Fixed-size cyclic convolutions.
//
//   nuxsConvCyclic8x8_32f       (pSrc1, pSrc2, pDst)
//   nuxsConvCyclic4x4_32f32fc   (pSrc1, pSrc2, pDst)
//   nuxsConvCyclic8x8_16s_Sfs   (pSrc1, pSrc2, pDst, scaleFactor)
//
// The three pointers are checked in turn (-8, nothing written); any scale
// factor is valid.
#include "corr/kernels/cyclic.h"

#include "core/checks.h"

extern "C" {

NUXS_API NuxStatus nuxsConvCyclic8x8_32f(const Nux32f* pSrc1, const Nux32f* pSrc2, Nux32f* pDst) {
    if (nuxs::anyNull(pSrc1, pSrc2, pDst)) return nuxStsNullPtrErr;
    ownsConvCyclic8x8_32f(pSrc1, pSrc2, pDst);
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsConvCyclic4x4_32f32fc(const Nux32f* pSrc1, const Nux32fc* pSrc2, Nux32fc* pDst) {
    if (nuxs::anyNull(pSrc1, pSrc2, pDst)) return nuxStsNullPtrErr;
    ownsConvCyclic4x4_32f32fc(pSrc1, pSrc2, pDst);
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsConvCyclic8x8_16s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pDst, int scaleFactor) {
    if (nuxs::anyNull(pSrc1, pSrc2, pDst)) return nuxStsNullPtrErr;
    ownsConvCyclic8x8_16s_Sfs(pSrc1, pSrc2, pDst, scaleFactor);
    return nuxStsNoErr;
}

}  // extern "C"
