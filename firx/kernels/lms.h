// Kernels of the LMS filters with 32f taps: one sample's output and tap
// update over a window of N samples (oldest first), in single precision.
//
// The output y = sum of t[k]*w[k] is formed in four partial sums: partial
// sum j takes the products with k = j (mod 4), eight products at a time with
// k and k+4 added together first; of the last N mod 8 products, four go to
// sums 0..3, then two to sums 0..1, then one to sum 0; y = (s0 + s2) + (s1 + s3).
// Every LMS form uses this order, whatever the alignment of its vectors.
// The update adds w[k]*f to every tap, f = (ref - y)*(mu + mu).
#pragma once

#include "firx/firx.h"

namespace nuxs::firx {

// Windows of floats (the states' delay copies, the 32f delay lines) or of
// 16-bit samples (the 16s one-sample delay line), widened exactly.
float lmsDot(const float* taps, const float* w, int N);
float lmsDot(const float* taps, const Nux16s* w, int N);
void lmsUpdate(float* taps, const float* w, int N, float f);
void lmsUpdate(float* taps, const Nux16s* w, int N, float f);

// The same for vectors known to be 16-byte aligned (the per-sample path of
// the states, whose taps and chosen delay copy both are).
float lmsDotAligned(const float* taps, const float* w, int N);
void lmsUpdateAligned(float* taps, const float* w, int N, float f);

// One sample: the output, then the taps adapted toward ref.
template <class X>
inline float lmsStep(float* taps, const X* w, int N, float ref, float mu2) {
    const float y = lmsDot(taps, w, N);
    lmsUpdate(taps, w, N, (ref - y) * mu2);
    return y;
}

}  // namespace nuxs::firx
