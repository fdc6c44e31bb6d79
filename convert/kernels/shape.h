// What the conversion kernels share beyond core/simd.h (whose forEach is
// their loop shape and whose store kinds their blocks take): element access
// at any address, the widening of integer lanes, and the general streaming
// threshold of the bulk conversions.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/simd.h"

namespace nuxs::convert {

using simd::Store;
using simd::StoreTag;

// Destinations of more than this many bytes are streamed past the cache by
// the bulk conversions: they would not stay cached anyway, and streamed stores
// need no read of the lines they fill.
constexpr std::size_t kStreamAboveLargeBytes = std::size_t(1) << 22;
template <class D>
constexpr std::size_t streamLarge() { return kStreamAboveLargeBytes / sizeof(D); }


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

}  // namespace nuxs::convert
