// Kernels of the magnitude, squared-magnitude and power-spectrum families.
// Every kernel takes len >= 1 (the wrappers have checked it), reads and
// writes exactly len elements and cannot fail.
#pragma once

#include "core/own.h"

extern "C++" {

// sqrt(re^2 + im^2) in single precision by the reciprocal-square-root
// estimate and one Newton step.  Elements whose single-precision sum of
// squares is not a positive normal number (it underflowed or overflowed) are
// computed in double precision instead, so that no finite element gives a
// negative, NaN or infinite magnitude that it does not have.
void ownsMagnitude_32fc(const Nux32fc* pSrc, Nux32f* pDst, int len);
void ownsMagnitude_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDst, int len);
// The same estimate on the exact integer sum of squares (never out of range).
void ownsMagnitude_16sc32f(const Nux16sc* pSrc, Nux32f* pDst, int len);
void ownsMagnitude_16s32f(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux32f* pDst, int len);
// Correctly rounded double-precision square root of the rounded sum.
void ownsMagnitude_64fc(const Nux64fc* pSrc, Nux64f* pDst, int len);
void ownsMagnitude_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDst, int len);

// round(|z| * 2^-sf), ties to even, saturated to 32767; sf in -14..15.
void ownsMagnitude_16sc_Sfs_krn(const Nux16sc* pSrc, Nux16s* pDst, int len, int sf);
void ownsMagnitude_16s_Sfs_krn(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux16s* pDst, int len, int sf);
// sqrt in double, times 2^-sf, limited to 2^31 - 1, to nearest; sf in -30..32.
void ownsMagnitude_32sc_Sfs_krn(const Nux32sc* pSrc, Nux32s* pDst, int len, int sf);

// (re^2 + im^2) * f through single precision (last len % 4 in the x87 unit).
void ownsMagSquared_32sc32s_Sfs(const Nux32sc* pSrc, Nux32s* pDst, int len, Nux32f f);

// re^2 + im^2: blocks of eight in SSE, the last len % 8 in the x87 unit.
void ownsPowerSpectr_32fc(const Nux32fc* pSrc, Nux32f* pDst, int len);
void ownsPowerSpectr_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDst, int len);
void ownsPowerSpectr_64fc(const Nux64fc* pSrc, Nux64f* pDst, int len);
void ownsPowerSpectr_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDst, int len);
// The exact integer re^2 + im^2 rounded once to single precision.
void ownsPowerSpectr_16sc32f(const Nux16sc* pSrc, Nux32f* pDst, int len);
void ownsPowerSpectr_16s32f(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux32f* pDst, int len);
// The exact integer re^2 + im^2 times 2^-sf truncated, limited to 32767; sf >= -14.
void ownsPowerSpectr_16sc_Sfs(const Nux16sc* pSrc, Nux16s* pDst, int len, int sf);
void ownsPowerSpectr_16s_Sfs(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux16s* pDst, int len, int sf);

}  // extern "C++"
