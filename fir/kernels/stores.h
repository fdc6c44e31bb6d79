// Stores of double results into the data type for the single-rate paths of
// 64f and 64fc taps that do not go through the conversions family: every
// value rounded in the caller's current MXCSR mode, which is not changed.
#pragma once

#include <nuxs.h>

namespace nuxs::fir {

// The 16-bit store: v * 2^-scaleFactor exactly for every scale factor,
// rounded, saturated to [-32768, 32767] (infinities too); a NaN gives -32768.
void ownsConvert_64f16s_Sfs(const Nux64f* pSrc, Nux16s* pDst, int count, int scaleFactor);
// Each double rounded to float, no limit: beyond the float range an infinity.
void ownsNarrow_64f32f(const Nux64f* pSrc, Nux32f* pDst, int count);

}  // namespace nuxs::fir
