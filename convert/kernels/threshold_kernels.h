// Kernels of the threshold families.  len >= 1; source and destination are
// the same vector (the in-place forms) or do not overlap.  No alignment is
// needed, and no result depends on position or alignment.
#pragma once

#include "core/own.h"

extern "C++" {

// Real data.  flag 1: greater than (x < level ? x : level); flag 0: less
// than (x > level ? x : level); a NaN element becomes the level.
void ownsThreshold_LT_32f(Nux32f level, const Nux32f* pSrc, Nux32f* pDst, int len, int flag);
void ownsThreshold_LT_64f(Nux64f level, const Nux64f* pSrc, Nux64f* pDst, int len, int flag);
// min(x, level) (flag nonzero) or max(x, level), signed.
void ownsThreshold_LT_16s(Nux16s level, const Nux16s* pSrc, Nux16s* pDst, int len, int flag);
void ownsThreshold_LT_32s(const Nux32s* pSrc, Nux32s* pDst, int len, Nux32s level);
// LTVal: level <= x ? x : value (a NaN gives value); GTVal: level < x ? value : x.
void ownsThreshold_LTVal_32f(const Nux32f* pSrc, Nux32f* pDst, int len, Nux32f level, Nux32f value);
void ownsThreshold_GTVal_32f(const Nux32f* pSrc, Nux32f* pDst, int len, Nux32f level, Nux32f value);
void ownsThreshold_LTVal_64f(const Nux64f* pSrc, Nux64f* pDst, int len, Nux64f level, Nux64f value);
void ownsThreshold_GTVal_64f(const Nux64f* pSrc, Nux64f* pDst, int len, Nux64f level, Nux64f value);
void ownsThreshold_LTVal_16s(const Nux16s* pSrc, Nux16s* pDst, int len, Nux16s level, Nux16s value);
void ownsThreshold_GTVal_16s(const Nux16s* pSrc, Nux16s* pDst, int len, Nux16s level, Nux16s value);
// x < levelLT gives valueLT, x > levelGT gives valueGT (a NaN gives valueLT).
void ownsThreshold_LTValGTVal_32f(const Nux32f* pSrc, Nux32f* pDst, int len, Nux32f levelLT, Nux32f valueLT,
                                  Nux32f levelGT, Nux32f valueGT);
void ownsThreshold_LTValGTVal_64f(const Nux64f* pSrc, Nux64f* pDst, int len, Nux64f levelLT, Nux64f valueLT,
                                  Nux64f levelGT, Nux64f valueGT);
void ownsThreshold_LTValGTVal_16s(const Nux16s* pSrc, Nux16s* pDst, int len, Nux16s levelLT, Nux16s valueLT,
                                  Nux16s levelGT, Nux16s valueGT);

// Complex data, compared by squared magnitude m with level^2 in the
// element's precision; level > 0 for the level kernels.  flag 1 (greater
// than) selects m > level^2, flag 0 (less than) m < level^2 or NaN; a
// selected element is scaled to magnitude level with its phase kept (under
// less than, (0, 0) becomes (level, 0)); every other element is unchanged.
void ownsThreshold_LT_32fc(Nux32f level, const Nux32fc* pSrc, Nux32fc* pDst, int len, int flag);
void ownsThreshold_LT_64fc(Nux64f level, const Nux64fc* pSrc, Nux64fc* pDst, int len, int flag);
void ownsThreshold_LT_16sc(Nux16s level, const Nux16sc* pSrc, Nux16sc* pDst, int len, int flag);
// LTVal: value where m < level^2; GTVal: value where not m <= level^2.
void ownsThreshold_LTVal_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len, Nux32f level, Nux32fc value);
void ownsThreshold_GTVal_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len, Nux32f level, Nux32fc value);
void ownsThreshold_LTVal_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len, Nux64f level, Nux64fc value);
void ownsThreshold_GTVal_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len, Nux64f level, Nux64fc value);
void ownsThreshold_LTVal_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int len, Nux16s level, Nux16sc value);
void ownsThreshold_GTVal_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int len, Nux16s level, Nux16sc value);

// Inverse thresholds, level >= 0: 1/x after raising magnitudes below the
// level to it (sign or phase kept).  Return nonzero when the level is zero
// and some element was zero (its result is infinite).
int ownsThreshold_LTInv_32f(Nux32f level, const Nux32f* pSrc, Nux32f* pDst, int len);
int ownsThreshold_LTInv_64f(Nux64f level, const Nux64f* pSrc, Nux64f* pDst, int len);
int ownsThreshold_LTInv_32fc(Nux32f level, const Nux32fc* pSrc, Nux32fc* pDst, int len);
int ownsThreshold_LTInv_64fc(Nux64f level, const Nux64fc* pSrc, Nux64fc* pDst, int len);

}  // extern "C++"
