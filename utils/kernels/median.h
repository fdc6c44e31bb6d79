// Kernels of the median filter.  Both work in place on len >= 3 samples at
// any address, give every position the median of its window under the edge
// rule (h copies of the first sample before the vector, h copies of the last
// after it) and never write positions 0 and len - 1, which are their own
// medians.
#pragma once

#include "core/own.h"

namespace nuxs::utils {

// Masks 3, 5, 7 and 9: a branch-free network of lane-wise minima and maxima
// over 16-byte vectors (T: Nux8u, Nux16s, Nux32f, Nux64f).
template <class T>
void medianNet(T* x, int len, int mask);

// Odd masks of 11 and more: a sorted copy of the window, updated one sample
// at a time (T: Nux8u, Nux16s, Nux32s, Nux32f, Nux64f).  Floats are ordered
// with every NaN above +Inf and NaNs equal to each other, so the window
// always holds its samples.  Returns -9 when the work block of 2 * R
// elements (R = mask rounded up to a multiple of 8) cannot be had; the vector
// is then unchanged.
template <class T>
NuxStatus medianSlide(T* x, int len, int mask);

}  // namespace nuxs::utils
