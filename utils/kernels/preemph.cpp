// Pre-emphasis kernels: four samples to a register, the register of the
// previous samples formed from the current input and the last input sample
// of the step before (read before that step stored over it).
#include <emmintrin.h>

#include <cstring>

#include "utils/kernels/preemph.h"

namespace nuxs::utils {
namespace {

// x[i - 1 .. i + 2] from x[i .. i + 3] and x[i - 1] (in lane 0 of prev).
inline __m128 previous(__m128 cur, __m128 prev) {
    return _mm_move_ss(_mm_shuffle_ps(cur, cur, _MM_SHUFFLE(2, 1, 0, 0)), prev);
}
inline __m128 lastLane(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3)); }

inline __m128 emphasize(__m128 cur, __m128 prev, __m128 val) { return _mm_sub_ps(cur, _mm_mul_ps(val, prev)); }

// The 16s result of 32f lanes: a NaN becomes 0, the rest is limited to
// [-32768, 32767] before the conversion (so that a difference beyond 2^31
// saturates by its sign) and converted under the MXCSR rounding mode.
inline __m128i toInt(__m128 y) {
    y = _mm_and_ps(y, _mm_cmpord_ps(y, y));
    y = _mm_max_ps(_mm_min_ps(y, _mm_set1_ps(32767.0f)), _mm_set1_ps(-32768.0f));
    return _mm_cvtps_epi32(y);
}

}  // namespace

void preemphasize32f(Nux32f* x, int len, Nux32f val) {
    const std::size_t n = std::size_t(len);
    const __m128 v = _mm_set1_ps(val);
    __m128 prev = _mm_setzero_ps();  // x[-1] = 0 in lane 0
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128 a = _mm_loadu_ps(x + i), b = _mm_loadu_ps(x + i + 4);
        const __m128 ya = emphasize(a, previous(a, prev), v);
        const __m128 yb = emphasize(b, previous(b, lastLane(a)), v);
        prev = lastLane(b);
        _mm_storeu_ps(x + i, ya);
        _mm_storeu_ps(x + i + 4, yb);
    }
    for (; i < n; ++i) {
        Nux32f s;
        std::memcpy(&s, x + i, 4);
        const __m128 c = _mm_set_ss(s);
        const Nux32f y = _mm_cvtss_f32(emphasize(c, prev, v));
        std::memcpy(x + i, &y, 4);
        prev = c;
    }
}

void preemphasize16s(Nux16s* x, int len, Nux32f val) {
    const std::size_t n = std::size_t(len);
    const __m128 v = _mm_set1_ps(val);
    __m128 prev = _mm_setzero_ps();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i));
        const __m128 a = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(s, s), 16));
        const __m128 b = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(s, s), 16));
        const __m128 ya = emphasize(a, previous(a, prev), v);
        const __m128 yb = emphasize(b, previous(b, lastLane(a)), v);
        prev = lastLane(b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(x + i), _mm_packs_epi32(toInt(ya), toInt(yb)));
    }
    for (; i < n; ++i) {
        Nux16s s;
        std::memcpy(&s, x + i, 2);
        const __m128 c = _mm_cvtsi32_ss(_mm_setzero_ps(), s);
        const Nux16s y = Nux16s(_mm_cvtsi128_si32(toInt(emphasize(c, prev, v))));
        std::memcpy(x + i, &y, 2);
        prev = c;
    }
}

}  // namespace nuxs::utils
