// Kernels of pre-emphasis: y[n] = x[n] - val * x[n - 1] in place, x[-1] = 0,
// at any address, len >= 1.
#pragma once

#include "core/own.h"

namespace nuxs::utils {

// Single precision: the product rounded, then the difference (no fused
// multiply-add).
void preemphasize32f(Nux32f* x, int len, Nux32f val);
// 16s: the samples exactly in single precision, the 32f result converted
// under the caller's MXCSR rounding and saturated by value; a NaN result
// (NaN or infinite val) gives 0.
void preemphasize16s(Nux16s* x, int len, Nux32f val);

}  // namespace nuxs::utils
