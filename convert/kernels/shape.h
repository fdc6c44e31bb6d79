// The loop shape and store vocabulary of the conversion kernels: single
// elements until the destination reaches a 16-byte boundary, whole blocks,
// single elements for the rest.  A destination that can never reach a
// boundary (not aligned to its element size) runs the blocks with unaligned
// stores; long vectors may stream their blocks past the cache.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace nuxs::convert {

enum class Store { Unaligned, Aligned, Stream };

// Destinations of more than this many bytes are streamed past the cache by
// the bulk conversions: they would not stay cached anyway, and streamed stores
// need no read of the lines they fill.
constexpr std::size_t kStreamLargeBytes = std::size_t(1) << 22;
template <class D>
constexpr std::size_t streamLarge() { return kStreamLargeBytes / sizeof(D); }
template <Store S>
using StoreTag = std::integral_constant<Store, S>;

template <Store S>
inline void put(void* p, __m128i v) {
    if constexpr (S == Store::Stream) _mm_stream_si128(static_cast<__m128i*>(p), v);
    else if constexpr (S == Store::Aligned) _mm_store_si128(static_cast<__m128i*>(p), v);
    else _mm_storeu_si128(static_cast<__m128i*>(p), v);
}
template <Store S>
inline void put(float* p, __m128 v) {
    if constexpr (S == Store::Stream) _mm_stream_ps(p, v);
    else if constexpr (S == Store::Aligned) _mm_store_ps(p, v);
    else _mm_storeu_ps(p, v);
}
template <Store S>
inline void put(double* p, __m128d v) {
    if constexpr (S == Store::Stream) _mm_stream_pd(p, v);
    else if constexpr (S == Store::Aligned) _mm_store_pd(p, v);
    else _mm_storeu_pd(p, v);
}

// Element access that tolerates pointers not aligned to their element size.
template <class T>
inline T ld(const T* p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}
template <class T>
inline void st(T* p, T v) { std::memcpy(p, &v, sizeof(T)); }

inline __m128i loadu(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline __m128i load64(const void* p) { return _mm_loadl_epi64(static_cast<const __m128i*>(p)); }
inline void store64(void* p, __m128i v) { _mm_storel_epi64(static_cast<__m128i*>(p), v); }
inline void store32(void* p, __m128i v) {
    const int w = _mm_cvtsi128_si32(v);
    std::memcpy(p, &w, 4);
}

// ---- widening of integer lanes (sign or zero extension) ---------------------------
inline __m128i lo8to16s(__m128i v) { return _mm_srai_epi16(_mm_unpacklo_epi8(v, v), 8); }
inline __m128i hi8to16s(__m128i v) { return _mm_srai_epi16(_mm_unpackhi_epi8(v, v), 8); }
inline __m128i lo8to16u(__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
inline __m128i hi8to16u(__m128i v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
inline __m128i lo16to32s(__m128i v) { return _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16); }
inline __m128i hi16to32s(__m128i v) { return _mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16); }
inline __m128i lo16to32u(__m128i v) { return _mm_unpacklo_epi16(v, _mm_setzero_si128()); }
inline __m128i hi16to32u(__m128i v) { return _mm_unpackhi_epi16(v, _mm_setzero_si128()); }
// Both halves of 8 signed 16-bit lanes at once: one compare gives the sign
// words that both unpacks need.
struct Halves {
    __m128i lo, hi;
};
inline Halves widen16s(__m128i v) {
    const __m128i sign = _mm_cmpgt_epi16(_mm_setzero_si128(), v);
    return {_mm_unpacklo_epi16(v, sign), _mm_unpackhi_epi16(v, sign)};
}
inline Halves widen16u(__m128i v) { return {lo16to32u(v), hi16to32u(v)}; }

// Runs element(i) for every i in [0, len): a head of single elements until
// pDst is 16-byte aligned, block(tag, i) for every whole block of Block
// elements, and single elements for the tail.  `tag` is a StoreTag: Aligned,
// Stream (when more than streamAbove elements remain after the head), or
// Unaligned for a destination not aligned to its element size.  Every path
// must give the same value per element.
template <std::size_t Block, class Element, class BlockFn>
inline void alignedLoop(std::size_t len, const void* pDst, std::size_t elemBytes, Element&& element,
                        BlockFn&& block, std::size_t streamAbove = SIZE_MAX) {
    std::size_t i = 0;
    const std::uintptr_t mis = std::uintptr_t(pDst) & 15;
    if (mis % elemBytes == 0) {
        std::size_t head = mis ? (16 - mis) / elemBytes : 0;
        if (head > len) head = len;
        for (; i < head; ++i) element(i);
        if (len - i > streamAbove) {
            for (; i + Block <= len; i += Block) block(StoreTag<Store::Stream>{}, i);
            _mm_sfence();
        } else {
            for (; i + Block <= len; i += Block) block(StoreTag<Store::Aligned>{}, i);
        }
    } else {
        for (; i + Block <= len; i += Block) block(StoreTag<Store::Unaligned>{}, i);
    }
    for (; i < len; ++i) element(i);
}

}  // namespace nuxs::convert
