// A small SSE2/SSE3 vocabulary used by the kernels of every family, and the
// loop shape they share (scalar below a threshold; otherwise scalar until the
// destination is 16-byte aligned, blocks, then a scalar tail).
#pragma once

#include <emmintrin.h>
#include <pmmintrin.h>

#include <cstddef>
#include <cstdint>

namespace nuxs::simd {

// ---- loads and stores -----------------------------------------------------
template <bool Aligned> inline __m128 load(const float* p) { return Aligned ? _mm_load_ps(p) : _mm_loadu_ps(p); }
template <bool Aligned> inline __m128d load(const double* p) { return Aligned ? _mm_load_pd(p) : _mm_loadu_pd(p); }
template <bool Aligned> inline __m128i load(const void* p) {
    return Aligned ? _mm_load_si128(static_cast<const __m128i*>(p)) : _mm_loadu_si128(static_cast<const __m128i*>(p));
}
template <bool Aligned> inline void store(float* p, __m128 v) { Aligned ? _mm_store_ps(p, v) : _mm_storeu_ps(p, v); }
template <bool Aligned> inline void store(double* p, __m128d v) { Aligned ? _mm_store_pd(p, v) : _mm_storeu_pd(p, v); }
template <bool Aligned> inline void store(void* p, __m128i v) {
    Aligned ? _mm_store_si128(static_cast<__m128i*>(p), v) : _mm_storeu_si128(static_cast<__m128i*>(p), v);
}

inline bool aligned16(const void* p) { return (std::uintptr_t(p) & 15) == 0; }

// ---- complex products (no fused multiply-add; each product rounded) -------
// Two interleaved single-precision complex values: (a.re*b.re - a.im*b.im, a.re*b.im + a.im*b.re).
inline __m128 cmul(__m128 a, __m128 b) {
    const __m128 bre = _mm_moveldup_ps(b);       // b.re b.re
    const __m128 bim = _mm_movehdup_ps(b);       // b.im b.im
    const __m128 aswap = _mm_shuffle_ps(a, a, _MM_SHUFFLE(2, 3, 0, 1));  // a.im a.re
    return _mm_addsub_ps(_mm_mul_ps(a, bre), _mm_mul_ps(aswap, bim));
}
// One double-precision complex value.
inline __m128d cmul(__m128d a, __m128d b) {
    const __m128d bre = _mm_unpacklo_pd(b, b);
    const __m128d bim = _mm_unpackhi_pd(b, b);
    const __m128d aswap = _mm_shuffle_pd(a, a, 1);
    return _mm_addsub_pd(_mm_mul_pd(a, bre), _mm_mul_pd(aswap, bim));
}

// ---- horizontal sums --------------------------------------------------------
// ((v0 + v1) + (v2 + v3)).
inline float hsum(__m128 v) {
    const __m128 h = _mm_hadd_ps(v, v);
    return _mm_cvtss_f32(_mm_hadd_ps(h, h));
}
inline double hsum(__m128d v) { return _mm_cvtsd_f64(_mm_hadd_pd(v, v)); }

// ---- saturating narrowing -----------------------------------------------------
// Signed 32-bit lanes of a and b to unsigned 16-bit lanes, saturated (SSE2 has
// only the signed pack for 32-bit lanes).
inline __m128i packus32(__m128i a, __m128i b) {
    const __m128i bias = _mm_set1_epi32(32768);
    const __m128i p = _mm_packs_epi32(_mm_sub_epi32(a, bias), _mm_sub_epi32(b, bias));
    return _mm_xor_si128(p, _mm_set1_epi16(short(0x8000)));
}

// ---- integer helpers -----------------------------------------------------------
// Per-lane signed minimum and maximum of 32-bit lanes (SSE4.1 has them; SSE2 does not).
inline __m128i min32(__m128i a, __m128i b) {
    const __m128i m = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(m, b), _mm_andnot_si128(m, a));
}
inline __m128i max32(__m128i a, __m128i b) {
    const __m128i m = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b));
}
// Lane-wise select: m ? a : b.
inline __m128i select(__m128i m, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b));
}
inline __m128 select(__m128 m, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b)); }
inline __m128d select(__m128d m, __m128d a, __m128d b) { return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b)); }

// ---- the loop shape ---------------------------------------------------------------
// Runs element(i) for i in [0, len) with blocks of Block elements in between:
// below `threshold` every element goes to element(); otherwise element() until
// pDst is 16-byte aligned, block(i) (with an aligned destination) while a whole
// block remains, and element() for the tail.  `elemBytes` is the size of a
// destination element.  Every path must give the same value per element.
template <std::size_t Block, class Element, class BlockFn>
inline void forEach(std::size_t len, std::size_t threshold, const void* pDst, std::size_t elemBytes,
                    Element&& element, BlockFn&& block) {
    std::size_t i = 0;
    const std::uintptr_t mis = std::uintptr_t(pDst) & 15;
    // A destination that no whole number of elements brings to a 16-byte
    // boundary never reaches the blocks, so block() may store aligned.
    if (len >= threshold && len >= Block && mis % elemBytes == 0) {
        std::size_t head = mis ? (16 - mis) / elemBytes : 0;
        if (head > len) head = len;
        for (; i < head; ++i) element(i);
        for (; i + Block <= len; i += Block) block(i);
    }
    for (; i < len; ++i) element(i);
}

}  // namespace nuxs::simd
