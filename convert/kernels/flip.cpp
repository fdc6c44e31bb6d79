// Flip kernels: the elements of a vector in reverse order, in place or into a
// separate vector, for 1-, 2-, 4- and 8-byte elements moved as bit patterns.
// Blocks of 16 bytes are reversed in registers (dword shuffle, word shuffles,
// a byte swap within words for 8u).
#include <emmintrin.h>

#include <cstdint>

#include "convert/kernels/convert.h"
#include "convert/kernels/shape.h"

namespace {

using namespace nuxs::convert;
using std::size_t;

template <class T>
inline __m128i reverse16(__m128i v) {
    if constexpr (sizeof(T) == 8) return _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2));
    v = _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
    if constexpr (sizeof(T) <= 2) {
        v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
        v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
    }
    if constexpr (sizeof(T) == 1) v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
    return v;
}

// dst[i] = src[len-1-i], destination forward, source backward.
template <class T>
void flip(const T* s, T* d, size_t len) {
    constexpr size_t perReg = 16 / sizeof(T);
    const T* end = s + len;
    nuxs::simd::forEach<2 * perReg>(len, d, sizeof(T), [&](size_t i) { st(d + i, ld(end - 1 - i)); },
        [&](auto tag, size_t i) {
            constexpr Store S = decltype(tag)::value;
            nuxs::simd::store<S>(d + i, reverse16<T>(loadu(end - i - perReg)));
            nuxs::simd::store<S>(d + i + perReg, reverse16<T>(loadu(end - i - 2 * perReg)));
        });
}

// Exchanges x[i] and x[len-1-i] for i < len/2: whole registers from both ends
// while they do not meet, then single exchanges in the middle.
template <class T>
void flipInPlace(T* x, size_t len) {
    constexpr size_t perReg = 16 / sizeof(T);
    size_t i = 0;
    for (; 2 * (i + perReg) <= len; i += perReg) {
        T* lo = x + i;
        T* hi = x + len - i - perReg;
        const __m128i a = loadu(lo), b = loadu(hi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lo), reverse16<T>(b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(hi), reverse16<T>(a));
    }
    for (; i < len / 2; ++i) {
        const T a = ld(x + i), b = ld(x + len - 1 - i);
        st(x + i, b);
        st(x + len - 1 - i, a);
    }
}

}  // namespace

void ownsFlip_8u_I(Nux8u* pSrcDst, int len) { flipInPlace(pSrcDst, size_t(len)); }
void ownsFlip_16u_I(Nux16u* pSrcDst, int len) { flipInPlace(pSrcDst, size_t(len)); }
void ownsFlip_32f_I(Nux32f* pSrcDst, int len) { flipInPlace(reinterpret_cast<std::uint32_t*>(pSrcDst), size_t(len)); }
void ownsFlip_64f_I(Nux64f* pSrcDst, int len) { flipInPlace(reinterpret_cast<std::uint64_t*>(pSrcDst), size_t(len)); }
void ownsFlip_8u(const Nux8u* pSrc, Nux8u* pDst, int len) { flip(pSrc, pDst, size_t(len)); }
void ownsFlip_16u(const Nux16u* pSrc, Nux16u* pDst, int len) { flip(pSrc, pDst, size_t(len)); }
void ownsFlip_32f(const Nux32f* pSrc, Nux32f* pDst, int len) {
    flip(reinterpret_cast<const std::uint32_t*>(pSrc), reinterpret_cast<std::uint32_t*>(pDst), size_t(len));
}
void ownsFlip_64f(const Nux64f* pSrc, Nux64f* pDst, int len) {
    flip(reinterpret_cast<const std::uint64_t*>(pSrc), reinterpret_cast<std::uint64_t*>(pDst), size_t(len));
}
