// Half-precision (binary16) kernels: 16s to 16f, 16f to 32f, 16f to 16s with
// a scale factor, and 32f to 16f.  The bit layouts are rebuilt with integer
// operations; the only floating-point steps are exact scalings by powers of
// two and the integer conversion, which follow the MXCSR that the caller of
// the kernel has set.
#include <emmintrin.h>

#include <cstdint>

#include "convert/kernels/convert.h"
#include "convert/kernels/shape.h"

namespace {

using namespace nuxs::convert;
using std::size_t;
using std::uint32_t;

constexpr uint32_t kTwoTo112 = 0x77800000;     // 2^112
constexpr uint32_t kTwoToMinus112 = 0x07800000; // 2^-112
constexpr uint32_t k65536 = 0x47800000;         // 65536.0
constexpr uint32_t kRebias = 112u << 10;        // exponent bias 127 to 15, in half position

inline float asFloat(uint32_t b) { return nuxsBits<float>(b); }
inline uint32_t asBits(float f) { return nuxsBits<uint32_t>(f); }

// ---- 16s to 16f ---------------------------------------------------------------------
inline Nux16f int16ToHalf(Nux16s x, bool nearest) {
    if (x == 0) return 0;
    const uint32_t b = asBits(float(x));
    uint32_t a = b & 0x7fffffff;
    if (nearest) a += 0x0fff + ((a >> 13) & 1);
    return Nux16f(((a >> 13) - kRebias) | ((b >> 16) & 0x8000));
}

// The half magnitude of 4 integers in 32-bit lanes (0 for 0).
template <bool Nearest>
inline __m128i int16ToHalfMagnitude(__m128i x) {
    const __m128i b = _mm_castps_si128(_mm_cvtepi32_ps(x));
    __m128i a = _mm_and_si128(b, _mm_set1_epi32(0x7fffffff));
    if (Nearest)
        a = _mm_add_epi32(a, _mm_add_epi32(_mm_set1_epi32(0x0fff),
                                           _mm_and_si128(_mm_srli_epi32(a, 13), _mm_set1_epi32(1))));
    const __m128i h = _mm_sub_epi32(_mm_srli_epi32(a, 13), _mm_set1_epi32(int(kRebias)));
    return _mm_andnot_si128(_mm_cmpeq_epi32(x, _mm_setzero_si128()), h);
}

template <bool Nearest>
void int16ToHalfLoop(const Nux16s* s, Nux16f* d, size_t len) {
    nuxs::simd::forEach<8>(len, d, 2, [&](size_t i) { st(d + i, int16ToHalf(ld(s + i), Nearest)); },
        [&](auto tag, size_t i) {
            constexpr Store S = decltype(tag)::value;
            const __m128i v = loadu(s + i);
            // Magnitudes up to 0x7800 pack without saturation; the sign is the integer's.
            const __m128i mag = _mm_packs_epi32(int16ToHalfMagnitude<Nearest>(lo16to32s(v)),
                                                int16ToHalfMagnitude<Nearest>(hi16to32s(v)));
            nuxs::simd::store<S>(d + i, _mm_or_si128(mag, _mm_and_si128(v, _mm_set1_epi16(short(0x8000)))));
        },
        {0, streamLarge<Nux16f>()});
}

// ---- 16f to 32f ---------------------------------------------------------------------
// The sign to bit 31, the other bits to single-precision position, the
// exponent forced to all ones for Inf and NaN, then one exact multiplication
// that rebiases the exponent (subnormal halves enter it as subnormal floats).
inline float halfToFloat(Nux16f h) {
    uint32_t b = (uint32_t(h & 0x8000) << 16) | (uint32_t(h & 0x7fff) << 13);
    if ((h & 0x7c00) == 0x7c00) b |= 0x7f800000;
    return asFloat(b) * asFloat(kTwoTo112);
}

inline __m128 halfToFloat(__m128i w) {
    const __m128i sign = _mm_slli_epi32(_mm_and_si128(w, _mm_set1_epi32(0x8000)), 16);
    const __m128i mag = _mm_slli_epi32(_mm_and_si128(w, _mm_set1_epi32(0x7fff)), 13);
    const __m128i e = _mm_and_si128(w, _mm_set1_epi32(0x7c00));
    const __m128i special = _mm_and_si128(_mm_cmpeq_epi32(e, _mm_set1_epi32(0x7c00)), _mm_set1_epi32(0x7f800000));
    const __m128 f = _mm_castsi128_ps(_mm_or_si128(_mm_or_si128(sign, mag), special));
    return _mm_mul_ps(f, _mm_castsi128_ps(_mm_set1_epi32(int(kTwoTo112))));
}

// ---- 16f to 16s, scale factor -14 and up ---------------------------------------------
// Normal halves: the scaled value built directly (exponent field 97..156);
// subnormal halves: fraction * 2^(-24-sf) by one exact multiplication.
// Exponent field 31 saturates by the sign; above sf 16 every finite value is 0.
struct HalfScale {
    uint32_t rebias;  // (112 - sf) << 23
    float subScale;   // 2^(-24 - sf)
    bool allZero;     // sf > 16
    explicit HalfScale(int sf)
        : rebias(sf > 16 ? 0 : uint32_t(112 - sf) << 23),
          subScale(sf > 16 ? 0.0f : asFloat(uint32_t(127 - 24 - sf) << 23)),
          allZero(sf > 16) {}
};

template <bool Nearest>
inline Nux16s halfToInt16(Nux16f h, const HalfScale& k) {
    const bool neg = (h & 0x8000) != 0;
    if ((h & 0x7c00) == 0x7c00) return neg ? -32768 : 32767;
    if (k.allZero) return 0;
    float r;
    if (h & 0x7c00) r = asFloat(((uint32_t(h & 0x7fff) << 13) + k.rebias) | (neg ? 0x80000000u : 0));
    else r = float(neg ? -int(h & 0x3ff) : int(h & 0x3ff)) * k.subScale;
    const int v = Nearest ? _mm_cvtss_si32(_mm_set_ss(r)) : _mm_cvttss_si32(_mm_set_ss(r));
    return Nux16s(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

template <bool Nearest>
inline __m128i halfToInt16(__m128i w, const HalfScale& k) {
    const __m128i sign = _mm_slli_epi32(_mm_and_si128(w, _mm_set1_epi32(0x8000)), 16);
    const __m128i e = _mm_and_si128(w, _mm_set1_epi32(0x7c00));
    const __m128i special = _mm_cmpeq_epi32(e, _mm_set1_epi32(0x7c00));
    const __m128i subnormal = _mm_cmpeq_epi32(e, _mm_setzero_si128());
    const __m128i normal = _mm_add_epi32(_mm_slli_epi32(_mm_and_si128(w, _mm_set1_epi32(0x7fff)), 13),
                                         _mm_set1_epi32(int(k.rebias)));
    const __m128 sub = _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(w, _mm_set1_epi32(0x3ff))), _mm_set1_ps(k.subScale));
    const __m128i mag = _mm_or_si128(_mm_and_si128(subnormal, _mm_castps_si128(sub)), _mm_andnot_si128(subnormal, normal));
    const __m128 r = _mm_castsi128_ps(_mm_or_si128(mag, _mm_andnot_si128(special, sign)));
    const __m128i v = Nearest ? _mm_cvtps_epi32(r) : _mm_cvttps_epi32(r);
    // Exponent field 31: 32767 or -32768 by the sign, as the saturating pack
    // makes of these lane values.
    const __m128i sat = _mm_xor_si128(_mm_set1_epi32(32767), _mm_srai_epi32(sign, 31));
    return _mm_or_si128(_mm_and_si128(special, sat), _mm_andnot_si128(special, v));
}

template <bool Nearest>
void halfToInt16Loop(const Nux16f* s, Nux16s* d, size_t len, int sf) {
    const HalfScale k(sf);
    if (k.allZero) {
        // Only the exponent field decides: 0 for finite values, saturation for Inf and NaN.
        nuxs::simd::forEach<8>(len, d, 2, [&](size_t i) { st(d + i, halfToInt16<Nearest>(ld(s + i), k)); },
            [&](auto tag, size_t i) {
                constexpr Store S = decltype(tag)::value;
                const __m128i v = loadu(s + i);
                const __m128i special = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(0x7c00)), _mm_set1_epi16(0x7c00));
                const __m128i sat = _mm_xor_si128(_mm_set1_epi16(32767), _mm_srai_epi16(v, 15));
                nuxs::simd::store<S>(d + i, _mm_and_si128(special, sat));
            });
        return;
    }
    nuxs::simd::forEach<8>(len, d, 2, [&](size_t i) { st(d + i, halfToInt16<Nearest>(ld(s + i), k)); },
        [&](auto tag, size_t i) {
            constexpr Store S = decltype(tag)::value;
            const __m128i v = loadu(s + i);
            nuxs::simd::store<S>(d + i, _mm_packs_epi32(halfToInt16<Nearest>(lo16to32u(v), k), halfToInt16<Nearest>(hi16to32u(v), k)));
        },
        {0, streamLarge<Nux16s>()});
}

// ---- 32f to 16f -----------------------------------------------------------------------
// The magnitude limited to 65536 (the packed minimum with the bound first
// lets a NaN through), scaled by 2^-112 under the MXCSR, and its bit pattern
// shifted into half position, rounding the 13 dropped bits or cutting them.
// Returns the half magnitudes in 32-bit lanes; only a NaN exceeds 0x7fff
// (mode nearest), and the signed pack caps it there.
template <bool Nearest>
inline __m128i halfMagnitude(__m128 x) {
    const __m128 a = _mm_castsi128_ps(_mm_and_si128(_mm_castps_si128(x), _mm_set1_epi32(0x7fffffff)));
    const __m128 lim = _mm_min_ps(_mm_castsi128_ps(_mm_set1_epi32(int(k65536))), a);
    const __m128i m = _mm_castps_si128(_mm_mul_ps(lim, _mm_castsi128_ps(_mm_set1_epi32(int(kTwoToMinus112)))));
    if (Nearest) {
        const __m128i odd = _mm_and_si128(_mm_srli_epi32(m, 13), _mm_set1_epi32(1));
        return _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(m, _mm_set1_epi32(0x0fff)), odd), 13);
    }
    return _mm_and_si128(_mm_srli_epi32(m, 13), _mm_set1_epi32(0x7fff));
}

// 8 floats to 8 halves: magnitudes packed with signed saturation, then the
// sign bits of the floats' upper halves.
template <bool Nearest>
inline __m128i floatToHalf8(__m128 x0, __m128 x1) {
    const __m128i mag = _mm_packs_epi32(halfMagnitude<Nearest>(x0), halfMagnitude<Nearest>(x1));
    const __m128i hi = _mm_packs_epi32(_mm_srai_epi32(_mm_castps_si128(x0), 16), _mm_srai_epi32(_mm_castps_si128(x1), 16));
    return _mm_or_si128(mag, _mm_and_si128(hi, _mm_set1_epi16(short(0x8000))));
}

template <bool Nearest>
void floatToHalfLoop(const Nux32f* s, Nux16f* d, size_t len) {
    auto one = [&](size_t i) {
        const float x = ld(s + i);
        const int h = _mm_cvtsi128_si32(halfMagnitude<Nearest>(_mm_set_ss(x)));
        st(d + i, Nux16f((h > 0x7fff ? 0x7fff : h) | ((nuxsBits<uint32_t>(x) >> 16) & 0x8000)));
    };
    nuxs::simd::forEach<8>(len, d, 2, one, [&](auto tag, size_t i) {
        constexpr Store S = decltype(tag)::value;
        nuxs::simd::store<S>(d + i, floatToHalf8<Nearest>(_mm_loadu_ps(s + i), _mm_loadu_ps(s + i + 4)));
    }, {0, streamLarge<Nux16f>()});
}

}  // namespace

void ownsConvert_16s16f(const Nux16s* pSrc, Nux16f* pDst, int len, int nearest) {
    if (nearest) int16ToHalfLoop<true>(pSrc, pDst, size_t(len));
    else int16ToHalfLoop<false>(pSrc, pDst, size_t(len));
}

void ownsConvert_16f32f(const Nux16f* s, Nux32f* d, int len) {
    nuxs::simd::forEach<8>(size_t(len), d, 4, [&](size_t i) { st(d + i, halfToFloat(ld(s + i))); },
        [&](auto tag, size_t i) {
            constexpr Store S = decltype(tag)::value;
            const __m128i v = loadu(s + i);
            nuxs::simd::store<S>(d + i, halfToFloat(lo16to32u(v)));
            nuxs::simd::store<S>(d + i + 4, halfToFloat(hi16to32u(v)));
        },
        {0, streamLarge<Nux32f>()});
}

void ownsConvert_16f16s(const Nux16f* pSrc, Nux16s* pDst, int len, int nearest, int scaleFactor) {
    if (nearest) halfToInt16Loop<true>(pSrc, pDst, size_t(len), scaleFactor);
    else halfToInt16Loop<false>(pSrc, pDst, size_t(len), scaleFactor);
}

void ownsConvert_32f16f_krn(const Nux32f* pSrc, Nux16f* pDst, int len, int nearest) {
    if (nearest) floatToHalfLoop<true>(pSrc, pDst, size_t(len));
    else floatToHalfLoop<false>(pSrc, pDst, size_t(len));
}
