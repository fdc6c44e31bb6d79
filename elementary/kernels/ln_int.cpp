// Logarithms of integers with scale factors: ln x * 2^-sf for 32s (32s or
// 16s results) and 16s, and 10 log10 x * 2^-sf for 32s.  Non-negative scale
// factors round the unscaled value by integer comparisons and then shift;
// negative ones scale the four-lane single-precision logarithm (32s) or call
// the C runtime's log (16s).
#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "core/fpu.h"
#include "core/x87.h"
#include "elementary/kernels/kernels.h"
#include "elementary/kernels/ln32.h"

namespace nuxs::elementary {

namespace {
#include "elementary/kernels/log10_table.inc"

// floor(e^(k + 1/2)) for k = 1..20: the nearest integer to ln x (x >= 2) is
// the number of them below x, plus one.
constexpr Nux32s kLnBounds[20] = {4,     12,     33,     90,      244,     665,      1808,     4914,      13359,     36315,
                                  98715, 268337, 729416, 1982759, 5389698, 14650719, 39824784, 108254987, 294267566, 799902177};

constexpr float kTwo31 = 2147483648.0f;

inline Nux32s toInt32Sat(float v) {  // v <= 2^31 (or NaN): the conversion's 0x80000000 reads as the maximum
    const int r = _mm_cvtss_si32(_mm_set_ss(v));
    return r == INT32_MIN ? INT32_MAX : r;
}

inline __m128i fixTop(__m128i r) {  // 0x80000000 from a conversion at or above 2^31 -> 2^31 - 1
    return _mm_xor_si128(r, _mm_and_si128(_mm_cmpeq_epi32(r, _mm_set1_epi32(INT32_MIN)), _mm_set1_epi32(-1)));
}

// Flagged (x <= 0) lanes give 0 and note the first of them in index order.
inline __m128i flagLanes(__m128i r, __m128i x, int& code) {
    const __m128i bad = _mm_cmpgt_epi32(_mm_set1_epi32(1), x);
    if (_mm_movemask_epi8(bad)) {
        if (code == kMetNone) {
            alignas(16) Nux32s xs[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(xs), x);
            for (Nux32s v : xs)
                if (v <= 0) {
                    noteFirst(code, v);
                    break;
                }
        }
        r = _mm_andnot_si128(bad, r);
    }
    return r;
}

}  // namespace

int lnRound32s(Nux32s x) {
    if (x <= 1) return 0;
    return 1 + int(std::lower_bound(kLnBounds, kLnBounds + 20, x) - kLnBounds);
}

int levelRound32s(Nux32s x) { return int(std::lower_bound(kLevelThresholds, kLevelThresholds + 93, x) - kLevelThresholds); }

namespace {

// (ln x * pre) * scale, at most 2^31, converted in the MXCSR rounding; 2^31
// saturates to 2^31 - 1.  pre = 1 leaves ln x * scale exactly as it is.
int lnScaled32s(const Nux32s* pSrc, Nux32s* pDst, int len, float pre, float scale) {
    int code = kMetNone;
    const std::size_t n = std::size_t(len), blocks = len < 4 ? 0 : n & ~std::size_t(3);
    const __m128 p = _mm_set1_ps(pre), sc = _mm_set1_ps(scale), top = _mm_set1_ps(kTwo31);
    for (std::size_t i = 0; i < blocks; i += 4) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + i));
        const __m128 v = _mm_min_ps(_mm_mul_ps(_mm_mul_ps(lnCore32f(_mm_cvtepi32_ps(x)), p), sc), top);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst + i), flagLanes(fixTop(_mm_cvtps_epi32(v)), x, code));
    }
    for (std::size_t i = blocks; i < n; ++i) {
        const Nux32s x = pSrc[i];
        if (nonPositive(x, pDst[i], code)) continue;
        const float l = x87::toFloat(x87::ln(x87::fromInt(x)));
        const float v = (l * pre) * scale;
        pDst[i] = toInt32Sat(v < kTwo31 ? v : kTwo31);
    }
    clearInvalidUnderflow();
    return code;
}

}  // namespace

// ln x * scale (32s results) for scale = 2^-sf, sf < 0.
int ownsLn_32s(const Nux32s* pSrc, Nux32s* pDst, int len, float scale) { return lnScaled32s(pSrc, pDst, len, 1.0f, scale); }

// 10 log10 x * mult, sf < 0.
int owns10Log10_32s(const Nux32s* pSrc, Nux32s* pDst, int len, float mult) {
    return lnScaled32s(pSrc, pDst, len, 4.34294462f /* 10 / ln 10, 0x408AF967 */, mult);
}

// ln x * scale saturated to 16 bits, sf < 0.
int ownsLn_32s16s(const Nux32s* pSrc, Nux16s* pDst, int len, float scale) {
    int code = kMetNone;
    const std::size_t n = std::size_t(len), blocks = len < 4 ? 0 : n & ~std::size_t(3);
    const __m128 sc = _mm_set1_ps(scale);
    for (std::size_t i = 0; i < blocks; i += 4) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + i));
        const __m128i r = flagLanes(fixTop(_mm_cvtps_epi32(_mm_mul_ps(lnCore32f(_mm_cvtepi32_ps(x)), sc))), x, code);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(pDst + i), _mm_packs_epi32(r, r));
    }
    for (std::size_t i = blocks; i < n; ++i) {
        const Nux32s x = pSrc[i];
        if (nonPositive(x, pDst[i], code)) continue;
        const float v = x87::toFloat(x87::ln(x87::fromInt(x)) * x87::ext(scale));
        const Nux32s r = toInt32Sat(v);
        pDst[i] = Nux16s(r > 32767 ? 32767 : r < -32768 ? -32768 : r);
    }
    return code;
}

}  // namespace nuxs::elementary
