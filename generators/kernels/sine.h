// The sine of two double lanes, for |x| below 2^32 (the Jaehne arguments
// reach (pi/2)*len).  The argument is reduced by n = nearest(x*2/pi) with
// pi/2 in four pieces: the first three of 21 bits, so that n*piece is exact
// for every n below 2^32, and the subtractions of the pieces are exact
// wherever the reduced argument is small; the result lies within about one
// unit in the last place of sin(x).  The polynomials on [-pi/4, pi/4] are
// the classic minimax ones of degree 13 (sine) and 14 (cosine).
#pragma once

#include <emmintrin.h>

#include "core/simd.h"

namespace nuxs::gen {

inline __m128d sin2(__m128d x) {
    const __m128d magic = _mm_set1_pd(6755399441055744.0);  // 1.5*2^52: rounds to an integer
    const __m128d q = _mm_add_pd(_mm_mul_pd(x, _mm_set1_pd(0x1.45f306dc9c883p-1)), magic);
    const __m128d n = _mm_sub_pd(q, magic);
    __m128d r = _mm_sub_pd(x, _mm_mul_pd(n, _mm_set1_pd(0x1.921fb00000000p+0)));
    r = _mm_sub_pd(r, _mm_mul_pd(n, _mm_set1_pd(0x1.5110b00000000p-22)));
    r = _mm_sub_pd(r, _mm_mul_pd(n, _mm_set1_pd(0x1.1846a00000000p-44)));
    r = _mm_sub_pd(r, _mm_mul_pd(n, _mm_set1_pd(-0x1.d9cceba3f91f2p-66)));
    const __m128d z = _mm_mul_pd(r, r);

    // sin(r) = r + r^3*(S1 + z*(S2 + ... + z*S6))
    __m128d s = _mm_add_pd(_mm_mul_pd(z, _mm_set1_pd(1.58969099521155010221e-10)), _mm_set1_pd(-2.50507602534068634195e-08));
    s = _mm_add_pd(_mm_mul_pd(z, s), _mm_set1_pd(2.75573137070700676789e-06));
    s = _mm_add_pd(_mm_mul_pd(z, s), _mm_set1_pd(-1.98412698298579493134e-04));
    s = _mm_add_pd(_mm_mul_pd(z, s), _mm_set1_pd(8.33333333332248946124e-03));
    s = _mm_add_pd(_mm_mul_pd(z, s), _mm_set1_pd(-1.66666666666666324348e-01));
    const __m128d sinr = _mm_add_pd(r, _mm_mul_pd(_mm_mul_pd(z, r), s));

    // cos(r) = w + (((1 - w) - z/2) + z*z*(C1 + ...)), w = 1 - z/2
    __m128d c = _mm_add_pd(_mm_mul_pd(z, _mm_set1_pd(-1.13596475577881948265e-11)), _mm_set1_pd(2.08757232129817482790e-09));
    c = _mm_add_pd(_mm_mul_pd(z, c), _mm_set1_pd(-2.75573143513906633035e-07));
    c = _mm_add_pd(_mm_mul_pd(z, c), _mm_set1_pd(2.48015872894767294178e-05));
    c = _mm_add_pd(_mm_mul_pd(z, c), _mm_set1_pd(-1.38888888888741095749e-03));
    c = _mm_add_pd(_mm_mul_pd(z, c), _mm_set1_pd(4.16666666666666019037e-02));
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d hz = _mm_mul_pd(_mm_set1_pd(0.5), z);
    const __m128d w = _mm_sub_pd(one, hz);
    const __m128d cosr = _mm_add_pd(w, _mm_add_pd(_mm_sub_pd(_mm_sub_pd(one, w), hz), _mm_mul_pd(_mm_mul_pd(z, z), c)));

    // Quadrant n mod 4 from the low bits of q: odd takes the cosine, 2 and 3 negate.
    const __m128i qi = _mm_castpd_si128(q);
    const __m128i odd = _mm_shuffle_epi32(_mm_slli_epi64(qi, 63), _MM_SHUFFLE(3, 3, 1, 1));
    const __m128i neg = _mm_slli_epi64(_mm_srli_epi64(qi, 1), 63);
    const __m128d v = simd::select(_mm_castsi128_pd(_mm_srai_epi32(odd, 31)), cosr, sinr);
    return _mm_xor_pd(v, _mm_castsi128_pd(neg));
}

}  // namespace nuxs::gen
