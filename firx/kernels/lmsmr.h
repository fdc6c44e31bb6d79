// Kernels of the multi-rate LMS filter with 32-bit taps: the output over the
// upper halves of the taps and the update of the whole taps, against delay
// samples taken every S-th one.  Every sum and tap wraps modulo 2^32, so any
// grouping gives the same result.
#pragma once

#include "firx/firx.h"

namespace nuxs::firx {

// sum over j < N of hi(taps[j]) * x[j*S], hi the upper 16 bits (signed);
// complex: the plain products of hi() of each part.
std::int32_t lmsmrOutput(const Nux32s* taps, const Nux16s* x, int N, int S);
Nux32sc lmsmrOutput(const Nux32sc* taps, const Nux16sc* x, int N, int S);

// taps[j] += step * x[j*S]; complex: taps[j] += conj(x[j*S]) * step.  The
// step may be any value from -65536 to 65535 (each part).
void lmsmrUpdate(Nux32s* taps, const Nux16s* x, int N, int S, std::int32_t step);
void lmsmrUpdate(Nux32sc* taps, const Nux16sc* x, int N, int S, std::int32_t stepRe, std::int32_t stepIm);

}  // namespace nuxs::firx
