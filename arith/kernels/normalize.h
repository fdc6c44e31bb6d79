// Kernels of Normalize: dst = (src - vSub) / vDiv, computed as a product with
// the reciprocal of vDiv (lengths >= 1 and valid divisors, checked by the
// wrappers).
#pragma once

#include "core/own.h"

// Blocks of 8 in single precision with c = fl(1 / vDiv); the last len % 8
// elements in double precision, rounded to single once.
void ownsNormalize_32f(Nux32f vSub, Nux32f vDiv, const Nux32f* pSrc, Nux32f* pDst, int len);
// Single precision throughout.
void ownsNormalize_32fc(Nux32f vSubRe, Nux32f vSubIm, Nux32f vDiv, const Nux32fc* pSrc, Nux32fc* pDst, int len);
// (x - vSub) * factor in double precision throughout.
void ownsNormalize_64f(Nux64f vSub, Nux64f factor, const Nux64f* pSrc, Nux64f* pDst, int len);
void ownsNormalize_64fc(Nux64f vSubRe, Nux64f vSubIm, Nux64f factor, const Nux64fc* pSrc, Nux64fc* pDst, int len);
// ((x - vSub) * fl(1 / vDiv)) * scale in single precision, converted in the
// current rounding mode and saturated; vDiv != 0.  The caller's MXCSR comes
// back with its invalid-operation flag cleared.
void ownsNormalize_16s(Nux32s vSub, Nux32s vDiv, const Nux16s* pSrc, Nux16s* pDst, int len, Nux32f scale);
void ownsNormalize_16sc(Nux32s vSubRe, Nux32s vSubIm, Nux32s vDiv, const Nux16sc* pSrc, Nux16sc* pDst, int len,
                        Nux32f scale);
