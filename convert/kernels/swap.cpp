// Byte-swap kernels: the bytes of each 16-, 24- or 32-bit element reversed
// (for 24-bit elements the first and third byte exchanged).  The in-place
// forms run the same loops with the source as destination: every block is
// loaded before it is stored.
#include <emmintrin.h>

#include <cstdint>

#include "convert/kernels/convert.h"
#include "convert/kernels/shape.h"

namespace {

using namespace nuxs::convert;
using std::size_t;

// Long swaps between aligned vectors stream their stores from this size on.
constexpr size_t kStreamAboveBytes = 262144;
// Vectors shorter than this many bytes are swapped element by element.
constexpr size_t kShortBytes = 47;

inline __m128i swapInWords(__m128i v) { return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8)); }
inline __m128i swapInDwords(__m128i v) {
    v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
    v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
    return swapInWords(v);
}

template <class T>
inline T swapped(T v) {
    if constexpr (sizeof(T) == 2) return T((v << 8) | (v >> 8));
    else return __builtin_bswap32(v);
}

template <class T>
void swapWords(const T* s, T* d, size_t len) {
    constexpr size_t perReg = 16 / sizeof(T);
    auto element = [&](size_t i) { st(d + i, swapped(ld(s + i))); };
    if (len * sizeof(T) < kShortBytes) {
        for (size_t i = 0; i < len; ++i) element(i);
        return;
    }
    // Streaming needs both vectors aligned after the destination's head.
    const bool together = ((std::uintptr_t(s) ^ std::uintptr_t(d)) & 15) == 0;
    const size_t streamAbove = s != d && together ? kStreamAboveBytes / sizeof(T) : SIZE_MAX;
    nuxs::simd::forEach<2 * perReg>(len, d, sizeof(T), element,
        [&](auto tag, size_t i) {
            constexpr Store S = decltype(tag)::value;
            const __m128i a = loadu(s + i), b = loadu(s + i + perReg);
            if constexpr (sizeof(T) == 2) {
                nuxs::simd::store<S>(d + i, swapInWords(a));
                nuxs::simd::store<S>(d + i + perReg, swapInWords(b));
            } else {
                nuxs::simd::store<S>(d + i, swapInDwords(a));
                nuxs::simd::store<S>(d + i + perReg, swapInDwords(b));
            }
        },
        {0, streamAbove});
}

// 16 packed 3-byte elements (48 bytes, three registers): byte p of the block
// takes byte p+2 when p mod 3 is 0, byte p-2 when p mod 3 is 2, and stays
// when p mod 3 is 1.  The shifted registers borrow across register borders.
template <Store S>
inline void swap48(const Nux8u* s, Nux8u* d) {
    const __m128i r0 = loadu(s), r1 = loadu(s + 16), r2 = loadu(s + 32);
    const __m128i up0 = _mm_or_si128(_mm_srli_si128(r0, 2), _mm_slli_si128(r1, 14));
    const __m128i up1 = _mm_or_si128(_mm_srli_si128(r1, 2), _mm_slli_si128(r2, 14));
    const __m128i up2 = _mm_srli_si128(r2, 2);
    const __m128i dn0 = _mm_slli_si128(r0, 2);
    const __m128i dn1 = _mm_or_si128(_mm_slli_si128(r1, 2), _mm_srli_si128(r0, 14));
    const __m128i dn2 = _mm_or_si128(_mm_slli_si128(r2, 2), _mm_srli_si128(r1, 14));
    // Masks of the byte positions p mod 3 == 0 and 2 in each register.
    const char F = char(0xff);
    const __m128i a0 = _mm_setr_epi8(F, 0, 0, F, 0, 0, F, 0, 0, F, 0, 0, F, 0, 0, F);
    const __m128i c0 = _mm_setr_epi8(0, 0, F, 0, 0, F, 0, 0, F, 0, 0, F, 0, 0, F, 0);
    const __m128i a1 = _mm_setr_epi8(0, 0, F, 0, 0, F, 0, 0, F, 0, 0, F, 0, 0, F, 0);
    const __m128i c1 = _mm_setr_epi8(0, F, 0, 0, F, 0, 0, F, 0, 0, F, 0, 0, F, 0, 0);
    const __m128i a2 = _mm_setr_epi8(0, F, 0, 0, F, 0, 0, F, 0, 0, F, 0, 0, F, 0, 0);
    const __m128i c2 = _mm_setr_epi8(F, 0, 0, F, 0, 0, F, 0, 0, F, 0, 0, F, 0, 0, F);
    auto merge = [](__m128i r, __m128i up, __m128i dn, __m128i a, __m128i c) {
        const __m128i keep = _mm_andnot_si128(_mm_or_si128(a, c), r);
        return _mm_or_si128(keep, _mm_or_si128(_mm_and_si128(a, up), _mm_and_si128(c, dn)));
    };
    nuxs::simd::store<S>(d, merge(r0, up0, dn0, a0, c0));
    nuxs::simd::store<S>(d + 16, merge(r1, up1, dn1, a1, c1));
    nuxs::simd::store<S>(d + 32, merge(r2, up2, dn2, a2, c2));
}

void swap24(const Nux8u* s, Nux8u* d, size_t len) {
    auto element = [&](size_t i) {
        const Nux8u b0 = s[3 * i], b2 = s[3 * i + 2];
        d[3 * i + 1] = s[3 * i + 1];
        d[3 * i] = b2;
        d[3 * i + 2] = b0;
    };
    size_t i = 0;
    if (3 * len >= 48) {
        // Elements until the destination is 16-byte aligned (3 * 11 = 1 mod 16).
        const size_t mis = std::uintptr_t(d) & 15;
        size_t head = ((16 - mis) * 11) % 16;
        if (head > len) head = len;
        for (; i < head; ++i) element(i);
        const bool stream = s != d && ((std::uintptr_t(s + 3 * i) & 15) == 0) && 3 * (len - i) > kStreamAboveBytes;
        if (stream) {
            for (; i + 16 <= len; i += 16) swap48<Store::Stream>(s + 3 * i, d + 3 * i);
            _mm_sfence();
        } else {
            for (; i + 16 <= len; i += 16) swap48<Store::Aligned>(s + 3 * i, d + 3 * i);
        }
    }
    for (; i < len; ++i) element(i);
}

}  // namespace

void ownsSwapBytes_16u(const Nux16u* pSrc, Nux16u* pDst, int len) { swapWords(pSrc, pDst, size_t(len)); }
void ownsSwapBytes_16u_I(Nux16u* pSrcDst, int len) { swapWords(pSrcDst, pSrcDst, size_t(len)); }
void ownsSwapBytes_32u(const Nux32u* pSrc, Nux32u* pDst, int len) { swapWords(pSrc, pDst, size_t(len)); }
void ownsSwapBytes_32u_I(Nux32u* pSrcDst, int len) { swapWords(pSrcDst, pSrcDst, size_t(len)); }
void ownsSwapBytes_24u(const Nux8u* pSrc, Nux8u* pDst, int len) { swap24(pSrc, pDst, size_t(len)); }
void ownsSwapBytes_24u_I(Nux8u* pSrcDst, int len) { swap24(pSrcDst, pSrcDst, size_t(len)); }
