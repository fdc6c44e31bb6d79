// Lane arithmetic of the single-precision phase kernels (16-bit, 32sc and
// float data): the refined reciprocal, the rational arctangent on [0, 1],
// the quadrant rule and the two-octant linear approximation.  Four lanes at
// a time; every kernel computes a partial last group through the same code,
// so that a lane's result never depends on its neighbours.
#pragma once

#include <emmintrin.h>

#include <cfloat>
#include <cstdint>

#include "core/simd.h"

namespace nuxs::convert {

inline __m128 f32(std::uint32_t bits) { return _mm_castsi128_ps(_mm_set1_epi32(int(bits))); }

inline __m128 kPi() { return f32(0x40490FDB); }
inline __m128 kPi2() { return f32(0x3FC90FDB); }
inline __m128 kPi4() { return f32(0x3F490FDB); }
inline __m128 k3Pi4() { return f32(0x4016CBE4); }
inline __m128 signMask() { return f32(0x80000000u); }

// r0 * (2 - v * r0), r0 the processor's reciprocal estimate of v.
inline __m128 reciprocal(__m128 v) {
    const __m128 r0 = _mm_rcp_ps(v);
    return _mm_mul_ps(r0, _mm_sub_ps(_mm_set1_ps(2.0f), _mm_mul_ps(v, r0)));
}

// atan(u) for 0 <= u <= 1: u * P(u^2) / Q(u^2), the division by the refined
// reciprocal of Q.
inline __m128 atanRational(__m128 u) {
    const __m128 s = _mm_mul_ps(u, u);
    const __m128 one = _mm_set1_ps(1.0f);
    __m128 p = _mm_add_ps(_mm_mul_ps(f32(0x3C0C443B), s), f32(0x3E8F9E4B));
    p = _mm_add_ps(_mm_mul_ps(p, s), f32(0x3F8F63D4));
    p = _mm_add_ps(_mm_mul_ps(p, s), one);
    __m128 q = _mm_add_ps(_mm_mul_ps(f32(0x3D48C6AB), s), f32(0x3F10A5DF));
    q = _mm_add_ps(_mm_mul_ps(q, s), f32(0x3FBA0E7D));
    q = _mm_add_ps(_mm_mul_ps(q, s), one);
    return _mm_mul_ps(reciprocal(q), _mm_mul_ps(u, p));
}

// The quadrant rule on z = |y| / |x|: atan(z) or pi/2 - atan(1/z), then
// pi - a for a negative x, and the sign bit of y.  An infinite z (a huge
// ratio) is taken as the largest float, whose refined reciprocal is 0.
inline __m128 fromRatio(__m128 z, __m128 xNeg, __m128 ySign) {
    const __m128 gt1 = _mm_cmpgt_ps(z, _mm_set1_ps(1.0f));
    __m128 a;
    if (_mm_movemask_ps(gt1)) {
        const __m128 u = simd::select(gt1, reciprocal(_mm_min_ps(z, _mm_set1_ps(FLT_MAX))), z);
        a = atanRational(u);
        a = simd::select(gt1, _mm_sub_ps(kPi2(), a), a);
    } else {
        a = atanRational(z);
    }
    a = simd::select(xNeg, _mm_sub_ps(kPi(), a), a);
    return _mm_or_ps(a, ySign);
}

// The phase of integer parts converted exactly or nearly (|x| >= 1 or 0):
// lanes with x = 0 give 0 or +-pi/2 by the sign of y.
inline __m128 rationalOfIntegers(__m128 x, __m128 y) {
    const __m128 zero = _mm_setzero_ps();
    const __m128 x0 = _mm_cmpeq_ps(x, zero);
    const __m128 X = simd::select(x0, _mm_set1_ps(1.0f), _mm_andnot_ps(signMask(), x));
    const __m128 Y = _mm_andnot_ps(signMask(), y);
    const __m128 ySign = _mm_and_ps(y, signMask());
    const __m128 a = fromRatio(_mm_mul_ps(Y, reciprocal(X)), _mm_cmplt_ps(x, zero), ySign);
    const __m128 onAxis = _mm_or_ps(_mm_and_ps(_mm_cmpneq_ps(y, zero), kPi2()), ySign);
    return simd::select(x0, onAxis, a);
}

// The two-octant linear approximation B - (pi/4) * D / S, an integer number
// of radians: S = |x| + |y|', D = +-(|x| - |y|'), |y|' = |y| + 1e-10 so that
// S is never 0.  Lanes with x = 0 give 0, 2 or -2 by the sign of y.
inline __m128i linearOfIntegers(__m128 x, __m128 y) {
    const __m128 zero = _mm_setzero_ps();
    const __m128 xNeg = _mm_cmplt_ps(x, zero);
    const __m128 X = _mm_andnot_ps(signMask(), x);
    const __m128 Y = _mm_add_ps(_mm_andnot_ps(signMask(), y), f32(0x2EDBE6FF));
    const __m128 S = _mm_add_ps(X, Y);
    const __m128 D = simd::select(xNeg, _mm_sub_ps(Y, X), _mm_sub_ps(X, Y));
    const __m128 B = simd::select(xNeg, k3Pi4(), kPi4());
    __m128 a = _mm_sub_ps(B, _mm_mul_ps(_mm_mul_ps(D, reciprocal(S)), kPi4()));
    a = _mm_xor_ps(a, _mm_and_ps(y, signMask()));
    const __m128i n = _mm_cvtps_epi32(a);
    const __m128i x0 = _mm_castps_si128(_mm_cmpeq_ps(x, zero));
    const __m128i onAxis = _mm_or_si128(_mm_and_si128(_mm_castps_si128(_mm_cmpgt_ps(y, zero)), _mm_set1_epi32(2)),
                                        _mm_and_si128(_mm_castps_si128(_mm_cmplt_ps(y, zero)), _mm_set1_epi32(-2)));
    return simd::select(x0, onAxis, n);
}

}  // namespace nuxs::convert
