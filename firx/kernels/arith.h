// The arithmetic of the direct forms with floating-point taps: the precision
// of a member's sums, one product-and-add in that precision, and the output
// rules (rounded to float, as computed, or scaled and converted to an integer
// by rounding half away from zero with saturation).
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <limits>
#include <type_traits>

#include "firx/firx.h"

namespace nuxs::firx {

// Single precision for 32f and 32fc taps on 16-bit data, double otherwise.
template <class Tp, class D>
using AccOf = std::conditional_t<std::is_same_v<PartOf<Tp>, Nux32f> && std::is_integral_v<PartOf<D>>, float, double>;

// A running sum: one part, or a real and an imaginary one.
template <class A, bool Complex>
struct Sum {
    A re = 0, im = 0;
};

// sum += tap * x in the member's precision; complex: the plain product,
// re += tr*xr - ti*xi, im += tr*xi + ti*xr.
template <class A, class Tp, class D>
inline void madd(Sum<A, kComplex<D>>& s, const Tp& t, const D& x) {
    if constexpr (kComplex<D>) {
        const A tr = A(t.re), ti = A(t.im), xr = A(x.re), xi = A(x.im);
        s.re = s.re + (tr * xr - ti * xi);
        s.im = s.im + (tr * xi + ti * xr);
    } else {
        s.re = s.re + A(t) * A(x);
    }
}

// The scale 2^-scaleFactor of the integer outputs as two normal powers of
// two of the same sign: a sum times both is the exact product wherever the
// result is representable, infinite where it overflows (saturation by sign)
// and below 2^-1022 where it underflows (rounds to 0).  Beyond 2046 places
// every finite nonzero double has done one or the other, so the exponent is
// clamped there; 0 stays 0, NaN stays NaN.
struct Scale {
    double c1 = 1.0, c2 = 1.0;
    static double pow2(int e) { return __builtin_bit_cast(double, std::uint64_t(1023 + e) << 52); }
    static Scale of(int scaleFactor) {
        std::int64_t e = -std::int64_t(scaleFactor);
        if (e > 2046) e = 2046;
        if (e < -2044) e = -2044;
        const int e1 = int(e / 2), e2 = int(e - e1);
        return {pow2(e1), pow2(e2)};
    }
    double apply(double v) const { return (v * c1) * c2; }
};

// Rounding half away from zero with saturation to I (16 or 32 bits): below
// the range or NaN gives the lowest value, above it the highest, otherwise
// v -/+ 0.5 (in double) truncated toward zero.  MAXSD returns its second
// operand for a NaN.
template <class I>
inline I roundHalfAway(double v) {
    const __m128d lo = _mm_set_sd(double(std::numeric_limits<I>::min()));
    const __m128d hi = _mm_set_sd(double(std::numeric_limits<I>::max()));
    const __m128d x = _mm_min_sd(_mm_max_sd(_mm_set_sd(v), lo), hi);
    const __m128d half = _mm_or_pd(_mm_and_pd(x, _mm_set_sd(-0.0)), _mm_set_sd(0.5));
    return I(_mm_cvttsd_si32(_mm_add_sd(x, half)));
}

// One output part of data type P from a sum part.
template <class P, class A>
inline P outPart(A v, const Scale& sc) {
    if constexpr (std::is_integral_v<P>) return roundHalfAway<P>(sc.apply(double(v)));
    else return P(v);
}

template <class D, class A>
inline D output(const Sum<A, kComplex<D>>& s, const Scale& sc) {
    if constexpr (kComplex<D>) return D{outPart<PartOf<D>>(s.re, sc), outPart<PartOf<D>>(s.im, sc)};
    else return outPart<D>(s.re, sc);
}

}  // namespace nuxs::firx
