// Kernels between 16s and 32f.
//
//   Add/Sub/Mul 16s32f   blocks of 8 from 11 elements: 16 bytes of each source
//                        to 32 bytes of destination, head of 0-3
//   MulC 32f16s          blocks of 16 from 23 elements: 64 bytes of source to
//                        32 bytes of destination, head of 0-7
#include <emmintrin.h>

#include "arith/kernels/float_arith.h"
#include "core/simd.h"

namespace {

using nuxs::simd::aligned16;

// Very long results bypass the cache when both sources are aligned too.
constexpr std::size_t kStreamAboveBlocks = 32768;

enum class Pair { Add, Sub, Mul };

template <Pair P>
inline int pairScalar(Nux16s a, Nux16s b) {
    if constexpr (P == Pair::Add) return int(a) + int(b);
    else if constexpr (P == Pair::Sub) return int(b) - int(a);
    else return int(a) * int(b);
}

// Eight exact 32-bit results of a and b, in two registers.
template <Pair P>
inline void pairVec(__m128i a, __m128i b, __m128i& lo, __m128i& hi) {
    if constexpr (P == Pair::Mul) {
        const __m128i l = _mm_mullo_epi16(a, b), h = _mm_mulhi_epi16(a, b);
        lo = _mm_unpacklo_epi16(l, h);
        hi = _mm_unpackhi_epi16(l, h);
    } else {
        // (a, b) pairs times (1, 1) or (-1, 1): the sum or b - a, exactly.
        const __m128i w = P == Pair::Add ? _mm_set1_epi16(1) : _mm_set1_epi32(0x0001FFFF);
        lo = _mm_madd_epi16(_mm_unpacklo_epi16(a, b), w);
        hi = _mm_madd_epi16(_mm_unpackhi_epi16(a, b), w);
    }
}

template <Pair P>
void pairs(const Nux16s* a, const Nux16s* b, Nux32f* d, int n) {
    const std::size_t len = std::size_t(n);
    const bool stream = len / 8 > kStreamAboveBlocks && aligned16(a) && aligned16(b);
    nuxs::simd::forEach<8>(
        len, d, sizeof(Nux32f), [&](std::size_t i) { d[i] = Nux32f(pairScalar<P>(a[i], b[i])); },
        [&](auto tag, std::size_t i) {
            constexpr nuxs::simd::Store M = decltype(tag)::value;
            __m128i lo, hi;
            pairVec<P>(nuxs::simd::load<false>(a + i), nuxs::simd::load<false>(b + i), lo, hi);
            nuxs::simd::store<M>(d + i, _mm_cvtepi32_ps(lo));
            nuxs::simd::store<M>(d + i + 4, _mm_cvtepi32_ps(hi));
        },
        {11, stream ? 0 : SIZE_MAX});
}

// The product clamped to [-32768, 32767] before the conversion: in-range
// values convert as they are, larger ones saturate by sign, and a NaN takes
// the upper limit (min keeps its second operand when the first is NaN).
inline __m128i clampConvert(__m128 p) {
    p = _mm_max_ps(_mm_min_ps(p, _mm_set1_ps(32767.0f)), _mm_set1_ps(-32768.0f));
    return _mm_cvtps_epi32(p);
}

void scaleTo16s(const Nux32f* s, Nux32f val, Nux16s* d, int n) {
    const __m128 v = _mm_set1_ps(val);
    nuxs::simd::forEach<16>(
        std::size_t(n), d, sizeof(Nux16s),
        [&](std::size_t i) {
            const __m128 p = _mm_mul_ss(_mm_load_ss(s + i), v);
            d[i] = Nux16s(_mm_cvtsi128_si32(clampConvert(p)));
        },
        [&](auto tag, std::size_t i) {
            constexpr nuxs::simd::Store M = decltype(tag)::value;
            const float* x = s + i;
            const __m128i q0 = clampConvert(_mm_mul_ps(_mm_loadu_ps(x), v));
            const __m128i q1 = clampConvert(_mm_mul_ps(_mm_loadu_ps(x + 4), v));
            const __m128i q2 = clampConvert(_mm_mul_ps(_mm_loadu_ps(x + 8), v));
            const __m128i q3 = clampConvert(_mm_mul_ps(_mm_loadu_ps(x + 12), v));
            nuxs::simd::store<M>(d + i, _mm_packs_epi32(q0, q1));
            nuxs::simd::store<M>(d + i + 8, _mm_packs_epi32(q2, q3));
        },
        {23});
}

}  // namespace

void ownsAdd_16s32f(const Nux16s* a, const Nux16s* b, Nux32f* d, int len) { pairs<Pair::Add>(a, b, d, len); }
void ownsSub_16s32f(const Nux16s* a, const Nux16s* b, Nux32f* d, int len) { pairs<Pair::Sub>(a, b, d, len); }
void ownsMul_16s32f(const Nux16s* a, const Nux16s* b, Nux32f* d, int len) { pairs<Pair::Mul>(a, b, d, len); }

// Both conversions saturate alike; they differ only in the rounding mode
// their wrappers run them under.
void ownsMulC_Low_32f16s(const Nux32f* s, Nux32f val, Nux16s* d, int len) { scaleTo16s(s, val, d, len); }
void ownsMulC_32f16s(const Nux32f* s, Nux32f val, Nux16s* d, int len) { scaleTo16s(s, val, d, len); }
