// Integer outputs of the one-sample kernels: a floating-point sum times
// 2^-scaleFactor, rounded to an integer in the caller's MXCSR rounding mode
// (never changed here) and saturated to the destination type.
//
// The scaling is exact for every scale factor: it multiplies by powers of two
// that are normal doubles, at most 2^1000 at a time, so only an overflow (which
// saturates) or an underflow (a value far below 1/2, whose rounding still
// depends on its sign alone, and so it stays under every mode) can round it.
// Within the normal range of the factor this is one multiplication, as in the
// float factor of the 32f taps: a float sum times a power of two in range is
// exact in float and in double alike.  0 stays 0; a NaN sum gives the upper
// limit.
#pragma once

#include <emmintrin.h>

#include <nuxs.h>

#include <cstdint>

namespace nuxs::fir {

// 2^e as a double, for -1022 <= e <= 1023.
inline double pow2(int e) { return __builtin_bit_cast(double, std::uint64_t(1023 + e) << 52); }

inline double scaleExact(double v, int scaleFactor) {
    if (scaleFactor == 0) return v;
    // Beyond 2200 places every finite nonzero double has saturated or underflowed.
    int e = scaleFactor > 2200 ? -2200 : scaleFactor < -2200 ? 2200 : -scaleFactor;
    for (; e > 1000; e -= 1000) v *= pow2(1000);
    for (; e < -1000; e += 1000) v *= pow2(-1000);
    return v * pow2(e);
}

// v rounded in the current mode and saturated to [lo, hi] (hi and lo the
// limits of a 16- or 32-bit destination): values above hi and NaN are
// limited to hi first (MINSD returns its second operand for a NaN), and the
// conversion gives INT_MIN for everything below the 32-bit range.
template <int Lo, int Hi>
inline int roundSaturate(double v) {
    const __m128d limited = _mm_min_sd(_mm_set_sd(v), _mm_set_sd(double(Hi)));
    const int r = _mm_cvtsd_si32(limited);
    return r < Lo ? Lo : r;
}

inline Nux16s scaleTo16s(double v, int scaleFactor) {
    return Nux16s(roundSaturate<-32768, 32767>(scaleExact(v, scaleFactor)));
}
inline Nux32s scaleTo32s(double v, int scaleFactor) {
    return roundSaturate<int(-2147483647 - 1), 2147483647>(scaleExact(v, scaleFactor));
}

}  // namespace nuxs::fir
