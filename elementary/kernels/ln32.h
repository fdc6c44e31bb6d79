// The four-lane single-precision logarithm shared by the logarithm families:
// x = 2^e f with f in [sqrt(2)/2, sqrt(2)), s = (f - 1)/(f + 1) through a
// refined reciprocal estimate, ln x = s P(s^2) + e ln 2.  Valid for positive
// normal lanes; the callers patch every other lane.
#pragma once

#include <emmintrin.h>

#include "core/own.h"

namespace nuxs::elementary {

inline __m128 lnCore32f(__m128 x) {
    const __m128i b = _mm_castps_si128(x);
    const __m128i frac = _mm_and_si128(b, _mm_set1_epi32(0x007FFFFF));
    const __m128i high = _mm_cmpgt_epi32(frac, _mm_set1_epi32(0x3504F2));  // f would reach sqrt(2): halve it
    const __m128i e = _mm_sub_epi32(_mm_sub_epi32(_mm_srli_epi32(b, 23), _mm_set1_epi32(127)), high);
    const __m128i one = _mm_set1_epi32(0x3F800000), half = _mm_set1_epi32(0x3F000000);
    const __m128 f = _mm_castsi128_ps(_mm_or_si128(frac, _mm_or_si128(_mm_and_si128(high, half), _mm_andnot_si128(high, one))));
    const __m128 fp1 = _mm_add_ps(f, _mm_set1_ps(1.0f));
    const __m128 r0 = _mm_rcp_ps(fp1);
    const __m128 r1 = _mm_mul_ps(r0, _mm_sub_ps(_mm_set1_ps(2.0f), _mm_mul_ps(fp1, r0)));
    const __m128 s = _mm_mul_ps(_mm_sub_ps(f, _mm_set1_ps(1.0f)), r1);
    const __m128 z = _mm_mul_ps(s, s);
    __m128 p = _mm_add_ps(_mm_mul_ps(z, _mm_set1_ps(nuxsBits<float>(0x3E7353DAu))), _mm_set1_ps(nuxsBits<float>(0x3E920CCAu)));
    p = _mm_add_ps(_mm_mul_ps(z, p), _mm_set1_ps(nuxsBits<float>(0x3ECCCD95u)));
    p = _mm_add_ps(_mm_mul_ps(z, p), _mm_set1_ps(nuxsBits<float>(0x3F2AAAAAu)));
    p = _mm_add_ps(_mm_mul_ps(z, p), _mm_set1_ps(2.0f));
    return _mm_add_ps(_mm_mul_ps(s, p), _mm_mul_ps(_mm_cvtepi32_ps(e), _mm_set1_ps(nuxsBits<float>(0x3F317218u))));
}

}  // namespace nuxs::elementary
