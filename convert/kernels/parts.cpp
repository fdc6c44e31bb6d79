// Complex part kernels: real or imaginary parts out of complex vectors, and
// complex vectors from separate parts (a missing part is all-zero bits).
// Every kernel moves bit patterns only, as integers of the part's width, so
// that no value passes through a floating-point register (a signalling NaN
// arrives unchanged).
#include <emmintrin.h>

#include <cstdint>

#include "convert/kernels/convert.h"
#include "convert/kernels/shape.h"

namespace {

using namespace nuxs::convert;
using std::size_t;
using std::uint16_t;
using std::uint32_t;
using std::uint64_t;

// Long 64-bit splits and joins stream their stores from these counts on.
constexpr size_t kStreamAboveSplit64 = 10488;
constexpr size_t kStreamAboveJoin64 = 10484;

// Every second part from p (p[0], p[2], ...) out of two registers of parts.
template <class T>
inline __m128i evenParts(__m128i a, __m128i b) {
    if constexpr (sizeof(T) == 8) {
        return _mm_unpacklo_epi64(a, b);
    } else if constexpr (sizeof(T) == 4) {
        return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
    } else {
        // The low half of each 32-bit lane, sign-extended, then packed.
        return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16), _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
    }
}

// d[i] = p[2i] for part type T; called with the address of the first real or
// the first imaginary part.  A block reads the part after its last wanted
// one, so the last element is left to the element route: no read passes
// p[2 * (len - 1)].
template <class T>
void everySecond(const T* p, T* d, size_t len, size_t streamAbove = SIZE_MAX) {
    constexpr size_t perReg = 16 / sizeof(T);
    nuxs::simd::forEach<2 * perReg>(len - 1, d, sizeof(T), [&](size_t i) { st(d + i, ld(p + 2 * i)); },
        [&](auto tag, size_t i) {
            constexpr Store S = decltype(tag)::value;
            for (size_t k = 0; k < 2 * perReg; k += perReg) {
                const T* q = p + 2 * (i + k);
                nuxs::simd::store<S>(d + i + k, evenParts<T>(loadu(q), loadu(q + perReg)));
            }
        },
        {0, streamAbove});
    st(d + len - 1, ld(p + 2 * (len - 1)));
}

// Interleave two vectors of parts; a missing one reads as zero.
template <class T, bool HasRe, bool HasIm>
void interleave(const T* re, const T* im, T* d, size_t len, size_t streamAbove = SIZE_MAX) {
    constexpr size_t perReg = 16 / sizeof(T);
    auto part = [](const T* p, size_t i) {
        if (p == nullptr) return _mm_setzero_si128();
        return loadu(p + i);
    };
    nuxs::simd::forEach<perReg>(len, d, 2 * sizeof(T),
        [&](size_t i) {
            st(d + 2 * i, HasRe ? ld(re + i) : T(0));
            st(d + 2 * i + 1, HasIm ? ld(im + i) : T(0));
        },
        [&](auto tag, size_t i) {
            constexpr Store S = decltype(tag)::value;
            const __m128i a = part(HasRe ? re : nullptr, i), b = part(HasIm ? im : nullptr, i);
            if constexpr (sizeof(T) == 8) {
                nuxs::simd::store<S>(d + 2 * i, _mm_unpacklo_epi64(a, b));
                nuxs::simd::store<S>(d + 2 * i + 2, _mm_unpackhi_epi64(a, b));
            } else if constexpr (sizeof(T) == 4) {
                nuxs::simd::store<S>(d + 2 * i, _mm_unpacklo_epi32(a, b));
                nuxs::simd::store<S>(d + 2 * i + 4, _mm_unpackhi_epi32(a, b));
            } else {
                nuxs::simd::store<S>(d + 2 * i, _mm_unpacklo_epi16(a, b));
                nuxs::simd::store<S>(d + 2 * i + 8, _mm_unpackhi_epi16(a, b));
            }
        },
        {0, streamAbove});
}

template <class T, class P>
inline const T* words(const P* p) { return reinterpret_cast<const T*>(p); }
template <class T, class P>
inline T* words(P* p) { return reinterpret_cast<T*>(p); }

}  // namespace

void ownsCplxToReal_64fc(const Nux64f* pSrc, Nux64f* pDst, int len) {
    everySecond(words<uint64_t>(pSrc), words<uint64_t>(pDst), size_t(len), kStreamAboveSplit64);
}
void ownsReal_32fc(const Nux32fc* pSrc, Nux32f* pDst, int len) {
    everySecond(words<uint32_t>(pSrc), words<uint32_t>(pDst), size_t(len));
}
void ownsImag_32fc(const Nux32fc* pSrc, Nux32f* pDst, int len) {
    everySecond(words<uint32_t>(pSrc) + 1, words<uint32_t>(pDst), size_t(len));
}
void ownsReal_16sc(const Nux16sc* pSrc, Nux16s* pDst, int len) {
    everySecond(words<Nux16s>(pSrc), pDst, size_t(len));
}
void ownsImag_16sc(const Nux16sc* pSrc, Nux16s* pDst, int len) {
    everySecond(words<Nux16s>(pSrc) + 1, pDst, size_t(len));
}

void ownsRealToCplx_64f(const Nux64f* pRe, const Nux64f* pIm, Nux64fc* pDst, int len) {
    interleave<uint64_t, true, true>(words<uint64_t>(pRe), words<uint64_t>(pIm), words<uint64_t>(pDst), size_t(len),
                                     kStreamAboveJoin64);
}
void ownsRealToCplx_64f_NoIm(const Nux64f* pRe, Nux64fc* pDst, int len) {
    interleave<uint64_t, true, false>(words<uint64_t>(pRe), nullptr, words<uint64_t>(pDst), size_t(len), kStreamAboveJoin64);
}
void ownsRealToCplx_64f_NoRe(const Nux64f* pIm, Nux64fc* pDst, int len) {
    interleave<uint64_t, false, true>(nullptr, words<uint64_t>(pIm), words<uint64_t>(pDst), size_t(len), kStreamAboveJoin64);
}
void ownsRealToCplx_32f(const Nux32f* pRe, const Nux32f* pIm, Nux32fc* pDst, int len) {
    interleave<uint32_t, true, true>(words<uint32_t>(pRe), words<uint32_t>(pIm), words<uint32_t>(pDst), size_t(len));
}
void ownsRealToCplx_32f_NoIm(const Nux32f* pRe, Nux32fc* pDst, int len) {
    interleave<uint32_t, true, false>(words<uint32_t>(pRe), nullptr, words<uint32_t>(pDst), size_t(len));
}
void ownsRealToCplx_32f_NoRe(const Nux32f* pIm, Nux32fc* pDst, int len) {
    interleave<uint32_t, false, true>(nullptr, words<uint32_t>(pIm), words<uint32_t>(pDst), size_t(len));
}
void ownsRealToCplx_16s(const Nux16s* pRe, const Nux16s* pIm, Nux16sc* pDst, int len) {
    interleave<Nux16s, true, true>(pRe, pIm, words<Nux16s>(pDst), size_t(len));
}
void ownsRealToCplx_16s_NoIm(const Nux16s* pRe, Nux16sc* pDst, int len) {
    interleave<Nux16s, true, false>(pRe, nullptr, words<Nux16s>(pDst), size_t(len));
}
void ownsRealToCplx_16s_NoRe(const Nux16s* pIm, Nux16sc* pDst, int len) {
    interleave<Nux16s, false, true>(nullptr, pIm, words<Nux16s>(pDst), size_t(len));
}
