// Kernels of the averaging updates: fold len >= 1 samples into the 32-bit
// average *pSrcDst by y <- alpha*y + (1 - alpha)*t, t the sample term
//
//   linear  t = x >> s          (0 <= s <= 15; alpha in -180..181)
//   power   t = (x*x) >> s      (0 <= s <= 31; any alpha)
//
// in single (_32f) or double (_64f) precision: single steps until the next
// sample lies on a 16-byte boundary, then blocks of eight samples
// (y*alpha^8 plus the eight weighted terms summed pairwise into two partial
// sums added one after the other), then at most one block of four, one pair
// and one single step.  The linear kernels weight two terms at once through
// the exact integer alpha(1-alpha)*t_i + (1-alpha)*t_(i+1).
//
// The result is clamped in the working precision and rounded to nearest:
// single precision to -2147483648 .. 2147483520 (the largest float below
// 2^31), double precision to the whole 32-bit range.  The single-precision
// power kernel can meet infinities of both signs in one block (a large
// alpha); when its value is NaN it folds the samples again in double
// precision from the original average and stores that value with the
// single-precision bounds.
#pragma once

#include <nuxs.h>

extern "C++" {

void ownsUpdateLinear_16s32s_32f(const Nux16s* pSrc, int len, Nux32s* pSrcDst, int srcShiftRight, Nux16s alpha);
void ownsUpdateLinear_16s32s_64f(const Nux16s* pSrc, int len, Nux32s* pSrcDst, int srcShiftRight, Nux16s alpha);
void ownsUpdatePower_16s32s_32f(const Nux16s* pSrc, int len, Nux32s* pSrcDst, int srcShiftRight, Nux16s alpha);
void ownsUpdatePower_16s32s_64f(const Nux16s* pSrc, int len, Nux32s* pSrcDst, int srcShiftRight, Nux16s alpha);

}  // extern "C++"
