// Magnitudes with floating-point results: the single-precision estimate
// route (32fc, 32f, 16sc, 16s sources) and the double-precision square root.
#include <cfloat>
#include <cmath>

#include "convert/kernels/cplx_access.h"
#include "convert/kernels/magnitude_kernels.h"
#include "core/simd.h"

namespace {

using namespace nuxs::cplx;
using nuxs::simd::forEach;
using nuxs::simd::select;

// sqrt(s) = s*y*(3 - y*s*y)/2 with y the rsqrt estimate, every step rounded
// to single precision.  Lanes with s == 0 take `zeroInput` for the estimate so
// that the formula gives +0 for them without a NaN from 0 * Inf.
inline __m128 sqrtEstimate(__m128 s, __m128 zeroInput) {
    const __m128 in = select(_mm_cmpeq_ps(s, _mm_setzero_ps()), zeroInput, s);
    const __m128 y = _mm_rsqrt_ps(in);
    const __m128 m = _mm_mul_ps(s, y);
    const __m128 t = _mm_mul_ps(y, m);
    return _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(_mm_set1_ps(3.0f), t), _mm_set1_ps(0.5f)), m);
}

// The estimate needs a positive normal s: a subnormal s has an infinite
// estimate (the result would be -Inf), an infinite s a zero one (NaN), and an
// s that underflowed to 0 loses a magnitude that single precision can hold.
// Such elements are done in double precision, where the squares of floats
// neither overflow nor underflow.
inline float magnitudeExact(float re, float im) {
    const double r = re, m = im;
    return float(std::sqrt(r * r + m * m));
}

inline __m128 magnitude4(__m128 re, __m128 im) {
    const __m128 s = _mm_add_ps(_mm_mul_ps(re, re), _mm_mul_ps(im, im));
    __m128 out = sqrtEstimate(s, _mm_set1_ps(3.0f));
    const __m128 suspect = _mm_or_ps(_mm_cmplt_ps(s, _mm_set1_ps(FLT_MIN)), _mm_cmpeq_ps(s, _mm_set1_ps(INFINITY)));
    if (_mm_movemask_ps(suspect)) {
        // Zero elements (both parts zero) are exact already.
        const __m128 abs = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
        const __m128 both0 = _mm_cmpeq_ps(_mm_add_ps(_mm_and_ps(re, abs), _mm_and_ps(im, abs)), _mm_setzero_ps());
        const int bad = _mm_movemask_ps(_mm_andnot_ps(both0, suspect));
        if (bad) {
            alignas(16) float o[4], r[4], m[4];
            _mm_store_ps(o, out);
            _mm_store_ps(r, re);
            _mm_store_ps(m, im);
            for (int k = 0; k < 4; ++k)
                if (bad & (1 << k)) o[k] = magnitudeExact(r[k], m[k]);
            out = _mm_load_ps(o);
        }
    }
    return out;
}

template <class Src>
void magnitudeFloat(const Src& src, Nux32f* pDst, int len) {
    forEach<8>(
        std::size_t(len), 8, pDst, 4,
        [&](std::size_t i) {
            __m128 re, im;
            loadPartial(src, i, 1, 0.0f, 0.0f, re, im);
            _mm_store_ss(pDst + i, magnitude4(re, im));
        },
        [&](std::size_t i) {
            __m128 r0, m0, r1, m1;
            src.load4(i, r0, m0);
            src.load4(i + 4, r1, m1);
            _mm_store_ps(pDst + i, magnitude4(r0, m0));
            _mm_store_ps(pDst + i + 4, magnitude4(r1, m1));
        });
}

// The 16-bit sums are exact integers from 0 to 2^31: always zero or normal.
inline __m128 magnitudeInt4(__m128i pairs) {
    return sqrtEstimate(sumSquaresToFloat(sumSquares(pairs)), _mm_set1_ps(0.5f));
}

template <class Src>
void magnitudeInt(const Src& src, Nux32f* pDst, int len) {
    forEach<8>(
        std::size_t(len), 8, pDst, 4,
        [&](std::size_t i) { _mm_store_ss(pDst + i, magnitudeInt4(pairsPartial(src, i, 1))); },
        [&](std::size_t i) {
            _mm_store_ps(pDst + i, magnitudeInt4(src.pairs4(i)));
            _mm_store_ps(pDst + i + 4, magnitudeInt4(src.pairs4(i + 4)));
        });
}

template <class Src>
void magnitudeDouble(const Src& src, Nux64f* pDst, int len) {
    forEach<2>(
        std::size_t(len), 2, pDst, 8,
        [&](std::size_t i) {
            const double r = src.real(i), m = src.imag(i);
            pDst[i] = std::sqrt(r * r + m * m);
        },
        [&](std::size_t i) {
            __m128d r, m;
            src.load2(i, r, m);
            _mm_store_pd(pDst + i, _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(r, r), _mm_mul_pd(m, m))));
        });
}

}  // namespace

void ownsMagnitude_32fc(const Nux32fc* pSrc, Nux32f* pDst, int len) { magnitudeFloat(Inter32fc{pSrc}, pDst, len); }
void ownsMagnitude_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDst, int len) {
    magnitudeFloat(Split32f{pSrcRe, pSrcIm}, pDst, len);
}
void ownsMagnitude_16sc32f(const Nux16sc* pSrc, Nux32f* pDst, int len) { magnitudeInt(Inter16sc{pSrc}, pDst, len); }
void ownsMagnitude_16s32f(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux32f* pDst, int len) {
    magnitudeInt(Split16s{pSrcRe, pSrcIm}, pDst, len);
}
void ownsMagnitude_64fc(const Nux64fc* pSrc, Nux64f* pDst, int len) { magnitudeDouble(Inter64fc{pSrc}, pDst, len); }
void ownsMagnitude_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDst, int len) {
    magnitudeDouble(Split64f{pSrcRe, pSrcIm}, pDst, len);
}
