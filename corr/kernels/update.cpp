// Averaging-update kernels: the recurrence folded eight samples at a time
// with the powers of alpha worked out once per call.
#include "corr/kernels/update.h"

#include <emmintrin.h>
#include <pmmintrin.h>

#include <cmath>
#include <cstdint>

#include "corr/kernels/access.h"

namespace nuxs::corr {
namespace {

// Powers of alpha and the weights of the terms, in the working precision.
template <class W>
struct Weights {
    W a, a2, a4, a6, a8;
    W w[8];               // w[j] = (1 - alpha) * alpha^j
    std::int32_t c1, c0;  // alpha(1 - alpha) and 1 - alpha, exact

    explicit Weights(int alpha) : c1(alpha * (1 - alpha)), c0(1 - alpha) {
        a = W(alpha);
        a2 = a * a;
        a4 = a2 * a2;
        a6 = a4 * a2;
        a8 = a4 * a4;
        w[0] = W(c0);
        for (int j = 1; j < 8; ++j) w[j] = w[j - 1] * a;
    }
};

// t = x >> s (linear) or (x*x) >> s (power).
template <bool Power>
inline std::int32_t term(Nux16s x, int s) {
    if constexpr (Power)
        return std::int32_t(std::uint32_t(std::int32_t(x) * x) >> s);
    else
        return std::int32_t(x) >> s;
}

inline __m128 lo4(__m128i v) { return _mm_cvtepi32_ps(v); }

// One block of eight aligned samples.
template <class W, bool Power>
inline W block8(W y, const Nux16s* x, const Weights<W>& k, __m128i shift, __m128i coef) {
    const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(x));
    if constexpr (Power) {
        const __m128i lo = _mm_mullo_epi16(v, v), hi = _mm_mulhi_epi16(v, v);
        const __m128i q0 = _mm_srl_epi32(_mm_unpacklo_epi16(lo, hi), shift);  // t0..t3
        const __m128i q1 = _mm_srl_epi32(_mm_unpackhi_epi16(lo, hi), shift);  // t4..t7
        if constexpr (sizeof(W) == 4) {
            const __m128 s = _mm_add_ps(_mm_mul_ps(lo4(q0), _mm_setr_ps(k.w[7], k.w[6], k.w[5], k.w[4])),
                                        _mm_mul_ps(lo4(q1), _mm_setr_ps(k.w[3], k.w[2], k.w[1], k.w[0])));
            const __m128 h = _mm_hadd_ps(s, s);
            return (y * k.a8 + _mm_cvtss_f32(h)) + _mm_cvtss_f32(_mm_shuffle_ps(h, h, 1));
        } else {
            const __m128d d0 = _mm_cvtepi32_pd(q0), d1 = _mm_cvtepi32_pd(_mm_shuffle_epi32(q0, 0xEE));
            const __m128d d2 = _mm_cvtepi32_pd(q1), d3 = _mm_cvtepi32_pd(_mm_shuffle_epi32(q1, 0xEE));
            const __m128d s = _mm_add_pd(
                _mm_add_pd(_mm_mul_pd(d0, _mm_setr_pd(k.w[7], k.w[6])), _mm_mul_pd(d1, _mm_setr_pd(k.w[5], k.w[4]))),
                _mm_add_pd(_mm_mul_pd(d2, _mm_setr_pd(k.w[3], k.w[2])), _mm_mul_pd(d3, _mm_setr_pd(k.w[1], k.w[0]))));
            return (y * k.a8 + _mm_cvtsd_f64(s)) + _mm_cvtsd_f64(_mm_unpackhi_pd(s, s));
        }
    } else {
        // Pair values alpha(1-alpha) t_2q + (1-alpha) t_2q+1, weighted by alpha^6, ^4, ^2, ^0.
        const __m128i p = _mm_madd_epi16(_mm_sra_epi16(v, shift), coef);
        if constexpr (sizeof(W) == 4) {
            const __m128 s = _mm_mul_ps(lo4(p), _mm_setr_ps(k.a6, k.a4, k.a2, 1.0f));
            const __m128 h = _mm_hadd_ps(s, s);
            return (y * k.a8 + _mm_cvtss_f32(h)) + _mm_cvtss_f32(_mm_shuffle_ps(h, h, 1));
        } else {
            const __m128d s =
                _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(p), _mm_setr_pd(k.a6, k.a4)),
                           _mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(p, 0xEE)), _mm_setr_pd(k.a2, 1.0)));
            return (y * k.a8 + _mm_cvtsd_f64(s)) + _mm_cvtsd_f64(_mm_unpackhi_pd(s, s));
        }
    }
}

// The recurrence over all samples from the average y, in precision W.
template <class W, bool Power>
W fold(const Nux16s* x, int len, W y, int s, int alpha) {
    const Weights<W> k(alpha);
    const auto t = [&](int i) { return W(term<Power>(ld(x + i), s)); };
    const auto pair = [&](int i) {  // the exact linear pair value
        return W(k.c1 * term<false>(ld(x + i), s) + k.c0 * term<false>(ld(x + i + 1), s));
    };
    int i = 0;
    for (; i < len && (std::uintptr_t(x + i) & 15) != 0; ++i) y = y * k.a + k.w[0] * t(i);
    const __m128i shift = _mm_cvtsi32_si128(s);
    const __m128i coef =
        _mm_set1_epi32(int(std::uint32_t(std::uint16_t(k.c1)) | (std::uint32_t(std::uint16_t(k.c0)) << 16)));
    for (; i + 8 <= len; i += 8) y = block8<W, Power>(y, x + i, k, shift, coef);
    if (i + 4 <= len) {
        if constexpr (Power)
            y = (y * k.a4 + (k.w[3] * t(i) + k.w[2] * t(i + 1))) + (k.w[1] * t(i + 2) + k.w[0] * t(i + 3));
        else
            y = (y * k.a4 + pair(i) * k.a2) + pair(i + 2);
        i += 4;
    }
    if (i + 2 <= len) {
        if constexpr (Power)
            y = (y * k.a2 + k.w[1] * t(i)) + k.w[0] * t(i + 1);
        else
            y = y * k.a2 + pair(i);
        i += 2;
    }
    if (i < len) y = y * k.a + k.w[0] * t(i);
    return y;
}

// Clamped to [lo, hi] in the working precision, then rounded to nearest
// (the values are integral, so the rounding never decides anything).
inline Nux32s store32f(float y) {
    const float c = y < -2147483648.0f ? -2147483648.0f : y > 2147483520.0f ? 2147483520.0f : y;
    return _mm_cvtss_si32(_mm_set_ss(c));
}
inline Nux32s store64f(double y, double hi) {
    const double c = y < -2147483648.0 ? -2147483648.0 : y > hi ? hi : y;
    return _mm_cvtsd_si32(_mm_set_sd(c));
}

}  // namespace
}  // namespace nuxs::corr

using nuxs::corr::fold;

void ownsUpdateLinear_16s32s_32f(const Nux16s* pSrc, int len, Nux32s* pSrcDst, int s, Nux16s alpha) {
    nuxs::corr::st(pSrcDst,
                   nuxs::corr::store32f(fold<float, false>(pSrc, len, float(nuxs::corr::ld(pSrcDst)), s, alpha)));
}
void ownsUpdateLinear_16s32s_64f(const Nux16s* pSrc, int len, Nux32s* pSrcDst, int s, Nux16s alpha) {
    nuxs::corr::st(
        pSrcDst,
        nuxs::corr::store64f(fold<double, false>(pSrc, len, double(nuxs::corr::ld(pSrcDst)), s, alpha), 2147483647.0));
}
void ownsUpdatePower_16s32s_32f(const Nux16s* pSrc, int len, Nux32s* pSrcDst, int s, Nux16s alpha) {
    const Nux32s avg = nuxs::corr::ld(pSrcDst);
    const float y = fold<float, true>(pSrc, len, float(avg), s, alpha);
    // Infinities of both signs met in one block leave no value to clamp:
    // the double-precision fold has one, stored within the single bounds.
    const Nux32s r = std::isnan(y)
                         ? nuxs::corr::store64f(fold<double, true>(pSrc, len, double(avg), s, alpha), 2147483520.0)
                         : nuxs::corr::store32f(y);
    nuxs::corr::st(pSrcDst, r);
}
void ownsUpdatePower_16s32s_64f(const Nux16s* pSrc, int len, Nux32s* pSrcDst, int s, Nux16s alpha) {
    nuxs::corr::st(
        pSrcDst,
        nuxs::corr::store64f(fold<double, true>(pSrc, len, double(nuxs::corr::ld(pSrcDst)), s, alpha), 2147483647.0));
}
