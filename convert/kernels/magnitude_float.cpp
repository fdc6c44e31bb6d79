// Magnitudes with floating-point results: the single-precision estimate
// route (32fc, 32f, 16sc, 16s sources) and the double-precision square root.
#include <cfloat>
#include <cmath>

#include "convert/kernels/cplx_access.h"
#include "convert/kernels/magnitude_kernels.h"
#include "core/simd.h"

namespace {

using namespace nuxs::convert;
using nuxs::simd::forEach;

// sqrt(s) = s*y*(3 - y*s*y)/2 with y the rsqrt estimate, every step rounded
// to single precision.  The estimate is taken of max(s, FLT_MIN): the same
// for every normal s, and a harmless finite input for s = 0, whose result
// the formula then makes +0 (0 * Inf would be NaN).
inline __m128 sqrtEstimate(__m128 s) {
    const __m128 y = _mm_rsqrt_ps(_mm_max_ps(s, _mm_set1_ps(FLT_MIN)));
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

// Lanes whose s has a zero or all-ones exponent (zero, subnormal, infinite,
// NaN): adding one to the exponent field leaves exactly those below 2^24.
inline int outOfRange(__m128 s) {
    const __m128i e = _mm_add_epi32(_mm_castps_si128(s), _mm_set1_epi32(0x00800000));
    return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(_mm_set1_epi32(0x01000000), e)));
}

// Elements i..i+n-1 (n <= 4) from their sums of squares s.
template <class Src>
inline __m128 magnitude4(const Src& src, std::size_t i, std::size_t n, __m128 s) {
    __m128 out = sqrtEstimate(s);
    if (const int suspect = outOfRange(s)) {
        alignas(16) float o[4];
        _mm_store_ps(o, out);
        for (std::size_t k = 0; k < n; ++k)
            if (suspect & (1 << k)) {
                const float re = src.real(i + k), im = src.imag(i + k);
                if (re != 0 || im != 0) o[k] = magnitudeExact(re, im);  // zeros are exact already
            }
        out = _mm_load_ps(o);
    }
    return out;
}

template <class Src>
void magnitudeFloat(const Src& src, Nux32f* pDst, int len) {
    forEach<8>(
        std::size_t(len), pDst, 4,
        [&](std::size_t i) {
            const float re = src.real(i), im = src.imag(i);
            _mm_store_ss(pDst + i, magnitude4(src, i, 1, _mm_set_ss(re * re + im * im)));
        },
        [&](auto tag, std::size_t i) {
            constexpr nuxs::simd::Store M = decltype(tag)::value;
            nuxs::simd::store<M>(pDst + i, magnitude4(src, i, 4, src.squares(i)));
            nuxs::simd::store<M>(pDst + i + 4, magnitude4(src, i + 4, 4, src.squares(i + 4)));
        },
        {8});
}

// The 16-bit sums are exact integers from 0 to 2^31: always zero or normal.
inline __m128 magnitudeInt4(__m128i pairs) { return sqrtEstimate(sumSquaresToFloat(sumSquares(pairs))); }

template <class Src>
void magnitudeInt(const Src& src, Nux32f* pDst, int len) {
    forEach<8>(
        std::size_t(len), pDst, 4,
        [&](std::size_t i) { _mm_store_ss(pDst + i, magnitudeInt4(pairsPartial(src, i, 1))); },
        [&](auto tag, std::size_t i) {
            constexpr nuxs::simd::Store M = decltype(tag)::value;
            nuxs::simd::store<M>(pDst + i, magnitudeInt4(src.pairs4(i)));
            nuxs::simd::store<M>(pDst + i + 4, magnitudeInt4(src.pairs4(i + 4)));
        },
        {8});
}

template <class Src>
void magnitudeDouble(const Src& src, Nux64f* pDst, int len) {
    forEach<2>(
        std::size_t(len), pDst, 8,
        [&](std::size_t i) {
            const double r = src.real(i), m = src.imag(i);
            pDst[i] = std::sqrt(r * r + m * m);
        },
        [&](auto tag, std::size_t i) {
            constexpr nuxs::simd::Store M = decltype(tag)::value;
            __m128d r, m;
            src.load(i, r, m);
            nuxs::simd::store<M>(pDst + i, _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(r, r), _mm_mul_pd(m, m))));
        },
        {2});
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
