// Plain integer Haar kernels.  8s and 16s run the lane formula in 16-bit
// (8s) and 32-bit (16s) lanes, 16 and 8 pairs a block, and narrow with
// signed saturation; their inverses subtract and add with saturation and
// interleave.  32s and 64s go one pair a step by the rounding tables, and
// their inverses test each sum for overflow.  Single pairs bring the first
// destination to a 16-byte boundary and finish what the blocks leave.
#include "core/simd.h"
#include "wavelet/kernels/haar.h"

namespace nuxs::wavelet {

namespace {

// The lane formula on lanes holding x0 and x1 (16- or 32-bit).
template <int Bits>
struct LaneOps {
    static __m128i add(__m128i a, __m128i b) { return Bits == 16 ? _mm_add_epi16(a, b) : _mm_add_epi32(a, b); }
    static __m128i sub(__m128i a, __m128i b) { return Bits == 16 ? _mm_sub_epi16(a, b) : _mm_sub_epi32(a, b); }
    static __m128i half(__m128i a) { return Bits == 16 ? _mm_srai_epi16(a, 1) : _mm_srai_epi32(a, 1); }
    static __m128i one() { return Bits == 16 ? _mm_set1_epi16(1) : _mm_set1_epi32(1); }
    // Sign-extended even and odd narrow elements of v.
    static __m128i even(__m128i v) {
        return Bits == 16 ? _mm_srai_epi16(_mm_slli_epi16(v, 8), 8) : _mm_srai_epi32(_mm_slli_epi32(v, 16), 16);
    }
    static __m128i odd(__m128i v) { return Bits == 16 ? _mm_srai_epi16(v, 8) : _mm_srai_epi32(v, 16); }
    static __m128i pack(__m128i a, __m128i b) { return Bits == 16 ? _mm_packs_epi16(a, b) : _mm_packs_epi32(a, b); }

    static void halve(__m128i v, __m128i& low, __m128i& high) {
        const __m128i x0 = even(v), x1 = odd(v), m = one();
        const __m128i d = sub(x1, x0), h = half(d), l = add(x0, h);
        high = add(h, _mm_and_si128(_mm_and_si128(d, h), m));
        low = add(l, _mm_and_si128(_mm_and_si128(d, l), m));
    }
};

// Forward 8s/16s: blocks of 16 bytes of each band.
template <class T, int Bits>
void fwdLanes(const T* pSrc, int len, T* pDstLow, T* pDstHigh) {
    using Ops = LaneOps<Bits>;
    constexpr std::size_t kPairs = 16 / sizeof(T);
    const std::size_t pairs = std::size_t(len) / 2;
    simd::forEach<kPairs>(
        pairs, pDstLow, sizeof(T), [&](std::size_t i) { halve<T>(pSrc[2 * i], pSrc[2 * i + 1], pDstLow[i], pDstHigh[i]); },
        [&](auto tag, std::size_t i) {
            __m128i la, ha, lb, hb;
            Ops::halve(simd::load<false>(pSrc + 2 * i), la, ha);
            Ops::halve(simd::load<false>(pSrc + 2 * i + kPairs), lb, hb);
            simd::store<decltype(tag)::value>(pDstLow + i, Ops::pack(la, lb));
            simd::store<false>(pDstHigh + i, Ops::pack(ha, hb));
        });
    if (len & 1) pDstLow[pairs] = pSrc[len - 1];
}

template <class T>
inline T satSub(T a, T b) {
    T r;
    return __builtin_sub_overflow(a, b, &r) ? (a >= 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min())
                                            : r;
}
template <class T>
inline T satAdd(T a, T b) {
    T r;
    return __builtin_add_overflow(a, b, &r) ? (a >= 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min())
                                            : r;
}

// Inverse 8s/16s: 16 bytes of each band a block, interleaved into 32.
template <class T>
void invLanes(const T* pSrcLow, const T* pSrcHigh, T* pDst, int len) {
    constexpr std::size_t kPairs = 16 / sizeof(T);
    const std::size_t pairs = std::size_t(len) / 2;
    simd::forEach<kPairs>(
        pairs, pDst, 2 * sizeof(T),
        [&](std::size_t i) {
            pDst[2 * i] = satSub(pSrcLow[i], pSrcHigh[i]);
            pDst[2 * i + 1] = satAdd(pSrcLow[i], pSrcHigh[i]);
        },
        [&](auto tag, std::size_t i) {
            constexpr simd::Store kM = decltype(tag)::value;
            const __m128i lo = simd::load<false>(pSrcLow + i), hi = simd::load<false>(pSrcHigh + i);
            __m128i d, s;
            if constexpr (sizeof(T) == 1) {
                d = _mm_subs_epi8(lo, hi);
                s = _mm_adds_epi8(lo, hi);
                simd::store<kM>(pDst + 2 * i, _mm_unpacklo_epi8(d, s));
                simd::store<kM>(pDst + 2 * i + 16, _mm_unpackhi_epi8(d, s));
            } else {
                d = _mm_subs_epi16(lo, hi);
                s = _mm_adds_epi16(lo, hi);
                simd::store<kM>(pDst + 2 * i, _mm_unpacklo_epi16(d, s));
                simd::store<kM>(pDst + 2 * i + 8, _mm_unpackhi_epi16(d, s));
            }
        });
    if (len & 1) pDst[len - 1] = pSrcLow[pairs];
}

template <class T>
void fwdScalar(const T* pSrc, int len, T* pDstLow, T* pDstHigh) {
    const int pairs = len / 2;
    for (int i = 0; i < pairs; ++i) halve<T>(pSrc[2 * i], pSrc[2 * i + 1], pDstLow[i], pDstHigh[i]);
    if (len & 1) pDstLow[pairs] = pSrc[len - 1];
}

template <class T>
void invScalar(const T* pSrcLow, const T* pSrcHigh, T* pDst, int len) {
    const int pairs = len / 2;
    for (int i = 0; i < pairs; ++i) {
        pDst[2 * i] = satSub(pSrcLow[i], pSrcHigh[i]);
        pDst[2 * i + 1] = satAdd(pSrcLow[i], pSrcHigh[i]);
    }
    if (len & 1) pDst[len - 1] = pSrcLow[pairs];
}

}  // namespace

void ownsWTHaarFwd_8s(const Nux8s* pSrc, int len, Nux8s* pDstLow, Nux8s* pDstHigh) {
    fwdLanes<Nux8s, 16>(pSrc, len, pDstLow, pDstHigh);
}
void ownsWTHaarFwd_16s(const Nux16s* pSrc, int len, Nux16s* pDstLow, Nux16s* pDstHigh) {
    fwdLanes<Nux16s, 32>(pSrc, len, pDstLow, pDstHigh);
}
void ownsWTHaarFwd_32s(const Nux32s* pSrc, int len, Nux32s* pDstLow, Nux32s* pDstHigh) {
    fwdScalar(pSrc, len, pDstLow, pDstHigh);
}
void ownsWTHaarFwd_64s(const Nux64s* pSrc, int len, Nux64s* pDstLow, Nux64s* pDstHigh) {
    fwdScalar(pSrc, len, pDstLow, pDstHigh);
}

void ownsWTHaarInv_8s(const Nux8s* pSrcLow, const Nux8s* pSrcHigh, Nux8s* pDst, int len) {
    invLanes(pSrcLow, pSrcHigh, pDst, len);
}
void ownsWTHaarInv_16s(const Nux16s* pSrcLow, const Nux16s* pSrcHigh, Nux16s* pDst, int len) {
    invLanes(pSrcLow, pSrcHigh, pDst, len);
}
void ownsWTHaarInv_32s(const Nux32s* pSrcLow, const Nux32s* pSrcHigh, Nux32s* pDst, int len) {
    invScalar(pSrcLow, pSrcHigh, pDst, len);
}
void ownsWTHaarInv_64s(const Nux64s* pSrcLow, const Nux64s* pSrcHigh, Nux64s* pDst, int len) {
    invScalar(pSrcLow, pSrcHigh, pDst, len);
}

}  // namespace nuxs::wavelet
