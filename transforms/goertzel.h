// Internal interface of the Goertzel functions: the recurrences of every
// route and the forming of the result from their final states.  The
// recurrence is s[n] = x[n] + 2 cos(w) s[n-1] - s[n-2] from zero states;
// with s1 = s[len-1] and s2 = s[len-2] the result is e^(iw) s1 - s2.
#pragma once

#include "core/own.h"

namespace nuxs::transforms::goertzel {

struct Cd {
    double re, im;
};

// w = 2 pi f with 2 pi the double 6.283185307179586, in double.
inline double omega(float f) { return 6.283185307179586 * double(f); }
inline double omega(double f) { return 6.283185307179586 * f; }

// The routes of 16sc data: the single-precision vector recurrences serve
// len >= 32 and frequencies below 0.49 (two frequencies: both at most
// 0.49), compared in double.
constexpr int kVectorMinLen = 32;
constexpr double kVectorMaxFreq = 0.49;

// ---- double-precision recurrences, the result formed in double ----
Cd real(const Nux32f* x, int len, double w);
Cd real(const Nux16s* x, int len, double w);
Cd complex(const Nux32fc* x, int len, double w);
Cd complex(const Nux64fc* x, int len, double w);
Cd complex(const Nux16sc* x, int len, double w);

// Two frequencies over 32fc data, the final states rounded to single and
// the results formed in double from them.
void two(const Nux32fc* x, int len, double w0, double w1, Cd out[2]);

// The single-precision vector route of one frequency over 16sc data
// (len >= 32, w below pi): odd len one recurrence, even len the even and
// odd samples side by side at twice the frequency; a single-precision result.
Nux32fc vector16sc(const Nux16sc* x, int len, double w);

// Two frequencies over 16sc data with single-precision states: the vector
// route over the first multiple of 8 samples when `vector` is set, every
// other step in double rounded to single; the results formed in double.
void two16sc(const Nux16sc* x, int len, double w0, double w1, bool vector, Cd out[2]);

}  // namespace nuxs::transforms::goertzel
