// Conjugate kernels: in place and into a separate vector, and conjugating
// reversals (dst[n-1-j] = conj(src[j])).  The float forms flip the sign bit of
// each imaginary part with an exclusive or (no arithmetic, no flags: NaN
// payloads and subnormals pass unchanged); 16sc negates with saturation
// (complement, then a saturating add of 1, so -32768 gives 32767).
#include <emmintrin.h>

#include <cstdint>

#include "convert/kernels/convert.h"
#include "convert/kernels/shape.h"

namespace {

using namespace nuxs::convert;
using std::size_t;

// ---- one element ---------------------------------------------------------------
inline Nux32fc conj(Nux32fc z) {
    z.im = nuxsBits<float>(nuxsBits<std::uint32_t>(z.im) ^ 0x80000000u);
    return z;
}
inline Nux64fc conj(Nux64fc z) {
    z.im = nuxsBits<double>(nuxsBits<std::uint64_t>(z.im) ^ 0x8000000000000000ull);
    return z;
}
inline Nux16sc conj(Nux16sc z) {
    z.im = z.im == -32768 ? Nux16s(32767) : Nux16s(-z.im);
    return z;
}

// ---- 16 bytes of elements --------------------------------------------------------
template <class C>
inline __m128i conj16(__m128i v) {
    if constexpr (sizeof(C) == 4) {  // 16sc
        const __m128i im = _mm_set1_epi32(int(0xffff0000u));
        return _mm_adds_epi16(_mm_xor_si128(v, im), _mm_set1_epi32(0x00010000));
    } else if constexpr (sizeof(C) == 8) {  // 32fc
        return _mm_xor_si128(v, _mm_set1_epi64x((long long)0x8000000000000000ull));
    } else {  // 64fc
        return _mm_xor_si128(v, _mm_set_epi32(int(0x80000000u), 0, 0, 0));
    }
}

// The elements of a register in reverse order.
template <class C>
inline __m128i reverse16(__m128i v) {
    if constexpr (sizeof(C) == 4) return _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
    else if constexpr (sizeof(C) == 8) return _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2));
    else return v;
}

template <class C>
void conjugate(const C* s, C* d, size_t len) {
    constexpr size_t perReg = 16 / sizeof(C);
    nuxs::simd::forEach<4 * perReg>(len, d, sizeof(C), [&](size_t i) { st(d + i, conj(ld(s + i))); },
        [&](auto tag, size_t i) {
            constexpr Store S = decltype(tag)::value;
            // All four loads first, so an in-place call never reads a stored group.
            __m128i v[4];
            for (size_t k = 0; k < 4; ++k) v[k] = loadu(s + i + k * perReg);
            for (size_t k = 0; k < 4; ++k) nuxs::simd::store<S>(d + i + k * perReg, conj16<C>(v[k]));
        },
        {0, s == d ? SIZE_MAX : streamLarge<C>()});
}

// dst[n-1-j] = conj(src[j]): the destination walked forward, the source backward.
template <class C>
void conjugateReversed(const C* s, C* d, size_t n) {
    constexpr size_t perReg = 16 / sizeof(C);
    const C* end = s + n;  // source element of destination j: end[-1 - j]
    nuxs::simd::forEach<2 * perReg>(n, d, sizeof(C), [&](size_t j) { st(d + j, conj(ld(end - 1 - j))); },
        [&](auto tag, size_t j) {
            constexpr Store S = decltype(tag)::value;
            for (size_t k = 0; k < 2; ++k) {
                const size_t at = j + k * perReg;  // destination elements at .. at + perReg - 1
                nuxs::simd::store<S>(d + at, conj16<C>(reverse16<C>(loadu(end - at - perReg))));
            }
        });
}

}  // namespace

void ownsConj_16sc_I(Nux16sc* pSrcDst, int len) { conjugate(pSrcDst, pSrcDst, size_t(len)); }
void ownsConj_32fc_I(Nux32fc* pSrcDst, int len) { conjugate(pSrcDst, pSrcDst, size_t(len)); }
void ownsConj_64fc_I(Nux64fc* pSrcDst, int len) { conjugate(pSrcDst, pSrcDst, size_t(len)); }
void ownsConj_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int len) { conjugate(pSrc, pDst, size_t(len)); }
void ownsConj_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len) { conjugate(pSrc, pDst, size_t(len)); }
void ownsConj_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len) { conjugate(pSrc, pDst, size_t(len)); }

void ownsConjCopy_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int n) {
    if (n > 0) conjugateReversed(pSrc, pDst, size_t(n));
}
void ownsConjFlip_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len) { conjugateReversed(pSrc, pDst, size_t(len)); }
void ownsConjFlip_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len) { conjugateReversed(pSrc, pDst, size_t(len)); }
