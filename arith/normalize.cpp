// Normalize: pDst[i] = (pSrc[i] - vSub) / vDiv, as a product with the
// reciprocal of vDiv formed once per call.
//
//   16s_Sfs, 16sc_Sfs   integer vDiv (0 rejected), times 2^-scaleFactor
//   32f, 32fc           32f vDiv (|vDiv| below the smallest normal or NaN rejected)
//   64f, 64fc           64f vDiv (likewise); the kernels get 1 / vDiv
#include <cfloat>
#include <cmath>

#include "arith/kernels/normalize.h"
#include "core/checks.h"

namespace {

// Passes only divisors whose magnitude is at least the smallest normal value;
// zeros, subnormals and NaNs fail the comparison.
template <class F>
bool usableDivisor(F vDiv, F smallestNormal) {
    return std::fabs(vDiv) >= smallestNormal;
}

// 2^-sf as a single, exact for -127 <= sf <= 126 (built by ldexp, which
// unlike the runtime's pow raises no inexact flag for it).  Beyond that range the
// power is no normal single: above it every result is 0, so the scale is 0;
// below it every nonzero quotient saturates by its sign, which 2^127 already
// does (a quotient is at least 2^-31 in magnitude), while a zero difference
// stays 0 instead of meeting 0 times infinity.  No scale factor is negated.
Nux32f scaleOf(int sf) {
    if (sf > 126) return 0.0f;
    if (sf < -127) return 0x1p127f;
    return std::ldexp(1.0f, -sf);
}

}  // namespace

extern "C" {

NUXS_API NuxStatus nuxsNormalize_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, int len, Nux16s vSub, int vDiv,
                                         int scaleFactor) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    if (vDiv == 0) return nuxStsDivByZeroErr;
    ownsNormalize_16s(vSub, vDiv, pSrc, pDst, len, scaleOf(scaleFactor));
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsNormalize_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, int len, Nux16sc vSub, int vDiv,
                                          int scaleFactor) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    if (vDiv == 0) return nuxStsDivByZeroErr;
    ownsNormalize_16sc(vSub.re, vSub.im, vDiv, pSrc, pDst, len, scaleOf(scaleFactor));
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsNormalize_32f(const Nux32f* pSrc, Nux32f* pDst, int len, Nux32f vSub, Nux32f vDiv) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    if (!usableDivisor(vDiv, FLT_MIN)) return nuxStsDivByZeroErr;
    ownsNormalize_32f(vSub, vDiv, pSrc, pDst, len);
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsNormalize_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len, Nux32fc vSub, Nux32f vDiv) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    if (!usableDivisor(vDiv, FLT_MIN)) return nuxStsDivByZeroErr;
    ownsNormalize_32fc(vSub.re, vSub.im, vDiv, pSrc, pDst, len);
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsNormalize_64f(const Nux64f* pSrc, Nux64f* pDst, int len, Nux64f vSub, Nux64f vDiv) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    if (!usableDivisor(vDiv, DBL_MIN)) return nuxStsDivByZeroErr;
    ownsNormalize_64f(vSub, 1.0 / vDiv, pSrc, pDst, len);
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsNormalize_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len, Nux64fc vSub, Nux64f vDiv) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    if (!usableDivisor(vDiv, DBL_MIN)) return nuxStsDivByZeroErr;
    ownsNormalize_64fc(vSub.re, vSub.im, 1.0 / vDiv, pSrc, pDst, len);
    return nuxStsNoErr;
}

}  // extern "C"
