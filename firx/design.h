// The normalisation step of FIR design, apart so that its refusal can be
// shown: the design gains of valid arguments are never that close to 0.
#pragma once

namespace nuxs::firx {

// Multiplies taps[0 .. half-1] and, for an odd length, the centre
// taps[half] by 1/|gain|; returns false and changes nothing when that factor
// is not finite (a gain of 0, or one below 2^-1024 in magnitude).
bool normaliseTaps(double* taps, int half, bool odd, double gain);

}  // namespace nuxs::firx
