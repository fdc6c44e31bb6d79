// Kernels of the conversions to floating point: integers to 32f and 64f (with
// and without an exact power-of-two factor), 32f to 64f and 64f to 32f.
#include <emmintrin.h>

#include "convert/kernels/convert.h"
#include "convert/kernels/shape.h"

namespace {

using namespace nuxs::convert;
using std::size_t;

// Blocks streamed past the cache when this many elements remain after the head.
constexpr size_t kStreamAbove32f64f = 21848;
constexpr size_t kStreamAbove16s64f = 26222;

// Four 32-bit lanes to single precision, times the factor when there is one.
template <bool Scaled>
inline __m128 toFloat(__m128i v, __m128 m) {
    const __m128 f = _mm_cvtepi32_ps(v);
    return Scaled ? _mm_mul_ps(f, m) : f;
}

// 16 bytes of 8-bit integers to 16 floats.
template <bool Signed>
void bytesTo32f(const void* src, Nux32f* d, int len) {
    const auto* s8 = static_cast<const Nux8s*>(src);
    const auto* u8 = static_cast<const Nux8u*>(src);
    nuxs::simd::forEach<16>(size_t(len), d, 4,
        [&](size_t i) { st(d + i, Signed ? float(s8[i]) : float(u8[i])); },
        [&](auto tag, size_t i) {
            constexpr Store S = decltype(tag)::value;
            const __m128i v = loadu(u8 + i);
            const __m128i lo = Signed ? lo8to16s(v) : lo8to16u(v);
            const __m128i hi = Signed ? hi8to16s(v) : hi8to16u(v);
            nuxs::simd::store<S>(d + i, _mm_cvtepi32_ps(Signed ? lo16to32s(lo) : lo16to32u(lo)));
            nuxs::simd::store<S>(d + i + 4, _mm_cvtepi32_ps(Signed ? hi16to32s(lo) : hi16to32u(lo)));
            nuxs::simd::store<S>(d + i + 8, _mm_cvtepi32_ps(Signed ? lo16to32s(hi) : lo16to32u(hi)));
            nuxs::simd::store<S>(d + i + 12, _mm_cvtepi32_ps(Signed ? hi16to32s(hi) : hi16to32u(hi)));
        },
        {0, streamLarge<Nux32f>()});
}

// 16-bit integers to floats, 16 per block, optionally times a factor.
template <bool Signed, bool Scaled>
void wordsTo32f(const void* src, Nux32f* d, int len, float factor) {
    const auto* s16 = static_cast<const Nux16s*>(src);
    const auto* u16 = static_cast<const Nux16u*>(src);
    const __m128 m = _mm_set1_ps(factor);
    nuxs::simd::forEach<16>(size_t(len), d, 4,
        [&](size_t i) {
            const float f = Signed ? float(ld(s16 + i)) : float(ld(u16 + i));
            st(d + i, Scaled ? f * factor : f);
        },
        [&](auto tag, size_t i) {
            constexpr Store S = decltype(tag)::value;
            const Halves a = Signed ? widen16s(loadu(u16 + i)) : widen16u(loadu(u16 + i));
            const Halves b = Signed ? widen16s(loadu(u16 + i + 8)) : widen16u(loadu(u16 + i + 8));
            nuxs::simd::store<S>(d + i, toFloat<Scaled>(a.lo, m));
            nuxs::simd::store<S>(d + i + 4, toFloat<Scaled>(a.hi, m));
            nuxs::simd::store<S>(d + i + 8, toFloat<Scaled>(b.lo, m));
            nuxs::simd::store<S>(d + i + 12, toFloat<Scaled>(b.hi, m));
        },
        {0, streamLarge<Nux32f>()});
}

// Two 32-bit lanes (the low ones) to double precision, times the factor when there is one.
template <bool Scaled>
inline __m128d toDouble(__m128i v, __m128d m) {
    const __m128d f = _mm_cvtepi32_pd(v);
    return Scaled ? _mm_mul_pd(f, m) : f;
}

// 16- or 32-bit integers to doubles (exact), 8 per block, optionally times a
// factor; the blocks are streamed when more than streamAbove elements remain.
template <bool Scaled, class S>
void intsTo64f(const S* s, Nux64f* d, int len, double factor, size_t streamAbove) {
    const __m128d m = _mm_set1_pd(factor);
    nuxs::simd::forEach<8>(size_t(len), d, 8,
        [&](size_t i) { st(d + i, Scaled ? double(ld(s + i)) * factor : double(ld(s + i))); },
        [&](auto tag, size_t i) {
            constexpr Store M = decltype(tag)::value;
            __m128i a, b;  // elements 0..3 and 4..7 of the block as 32-bit lanes
            if constexpr (sizeof(S) == 2) {
                const Halves v = widen16s(loadu(s + i));
                a = v.lo, b = v.hi;
            } else {
                a = loadu(s + i), b = loadu(s + i + 4);
            }
            nuxs::simd::store<M>(d + i, toDouble<Scaled>(a, m));
            nuxs::simd::store<M>(d + i + 2, toDouble<Scaled>(_mm_srli_si128(a, 8), m));
            nuxs::simd::store<M>(d + i + 4, toDouble<Scaled>(b, m));
            nuxs::simd::store<M>(d + i + 6, toDouble<Scaled>(_mm_srli_si128(b, 8), m));
        },
        {0, streamAbove});
}

// 32-bit integers to floats (rounded by the caller's MXCSR), 16 per block,
// optionally times a factor.
template <bool Scaled>
void intsTo32f(const Nux32s* s, Nux32f* d, int len, float factor) {
    const __m128 m = _mm_set1_ps(factor);
    nuxs::simd::forEach<16>(size_t(len), d, 4,
        [&](size_t i) { st(d + i, Scaled ? float(ld(s + i)) * factor : float(ld(s + i))); },
        [&](auto tag, size_t i) {
            constexpr Store S = decltype(tag)::value;
            for (size_t k = 0; k < 16; k += 4) nuxs::simd::store<S>(d + i + k, toFloat<Scaled>(loadu(s + i + k), m));
        },
        {0, streamLarge<Nux32f>()});
}

}  // namespace

void ownsConvert_8s32f(const Nux8s* pSrc, Nux32f* pDst, int len) { bytesTo32f<true>(pSrc, pDst, len); }
void ownsConvert_8u32f(const Nux8u* pSrc, Nux32f* pDst, int len) { bytesTo32f<false>(pSrc, pDst, len); }
void ownsConvert_16s32f(const Nux16s* pSrc, Nux32f* pDst, int len) { wordsTo32f<true, false>(pSrc, pDst, len, 1.0f); }
void ownsConvert_16u32f(const Nux16u* pSrc, Nux32f* pDst, int len) { wordsTo32f<false, false>(pSrc, pDst, len, 1.0f); }
void ownsConvert_16s32f_NoSfs(const Nux16s* pSrc, Nux32f* pDst, int len) {
    wordsTo32f<true, false>(pSrc, pDst, len, 1.0f);
}
void ownsConvert_16s32f_Sfs(const Nux16s* pSrc, Nux32f* pDst, int len, const Nux32f* pFactor) {
    wordsTo32f<true, true>(pSrc, pDst, len, *pFactor);
}
void ownsConvert_16s64f(const Nux16s* pSrc, Nux64f* pDst, int len) {
    intsTo64f<false>(pSrc, pDst, len, 1.0, kStreamAbove16s64f);
}
void ownsConvert_16s64f_Sfs(const Nux16s* pSrc, Nux64f* pDst, int len, const Nux64f* pFactor) {
    intsTo64f<true>(pSrc, pDst, len, *pFactor, kStreamAbove16s64f);
}

void ownsConvert_32s32f(const Nux32s* pSrc, Nux32f* pDst, int len) { intsTo32f<false>(pSrc, pDst, len, 1.0f); }
void ownsConvert_32s32f_Sfs(const Nux32s* pSrc, Nux32f* pDst, int len, const Nux32f* pFactor) {
    intsTo32f<true>(pSrc, pDst, len, *pFactor);
}
void ownsConvert_32s64f(const Nux32s* pSrc, Nux64f* pDst, int len) {
    intsTo64f<false>(pSrc, pDst, len, 1.0, streamLarge<Nux64f>());
}
void ownsConvert_32s64f_Sfs(const Nux32s* pSrc, Nux64f* pDst, int len, const Nux64f* pFactor) {
    intsTo64f<true>(pSrc, pDst, len, *pFactor, streamLarge<Nux64f>());
}

void ownsConvert_32f64f(const Nux32f* s, Nux64f* d, int len) {
    nuxs::simd::forEach<8>(size_t(len), d, 8, [&](size_t i) { st(d + i, double(ld(s + i))); },
        [&](auto tag, size_t i) {
            constexpr Store S = decltype(tag)::value;
            const __m128 a = _mm_loadu_ps(s + i), b = _mm_loadu_ps(s + i + 4);
            nuxs::simd::store<S>(d + i, _mm_cvtps_pd(a));
            nuxs::simd::store<S>(d + i + 2, _mm_cvtps_pd(_mm_movehl_ps(a, a)));
            nuxs::simd::store<S>(d + i + 4, _mm_cvtps_pd(b));
            nuxs::simd::store<S>(d + i + 6, _mm_cvtps_pd(_mm_movehl_ps(b, b)));
        },
        {0, kStreamAbove32f64f});
}

void ownsConvert_64f32f(const Nux64f* s, Nux32f* d, int len) {
    // The upper limit comes first: the packed minimum returns its second
    // operand for a NaN, so a NaN becomes the upper limit and stays there.
    constexpr double kLimit = 3.402823466e+38;
    const __m128d hi = _mm_set1_pd(kLimit), lo = _mm_set1_pd(-kLimit);
    auto limit = [&](__m128d v) { return _mm_max_pd(_mm_min_pd(v, hi), lo); };
    nuxs::simd::forEach<8>(size_t(len), d, 4,
        [&](size_t i) { st(d + i, _mm_cvtss_f32(_mm_cvtsd_ss(_mm_setzero_ps(), limit(_mm_set_sd(ld(s + i)))))); },
        [&](auto tag, size_t i) {
            constexpr Store S = decltype(tag)::value;
            for (size_t k = 0; k < 8; k += 4) {
                const __m128 a = _mm_cvtpd_ps(limit(_mm_loadu_pd(s + i + k)));
                const __m128 b = _mm_cvtpd_ps(limit(_mm_loadu_pd(s + i + k + 2)));
                nuxs::simd::store<S>(d + i + k, _mm_movelh_ps(a, b));
            }
        },
        {0, streamLarge<Nux32f>()});
}
