// Fixed-size cyclic convolutions: one element of pSrc1 broadcast at a time
// against the matching rotation of pSrc2, taken from a doubled copy of pSrc2
// (copy[N + n - k] = pSrc2[(n - k) mod N]).
#include "corr/kernels/cyclic.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "core/sfs.h"

namespace {

inline __m128 bcast(float v) { return _mm_set1_ps(v); }

}  // namespace

void ownsConvCyclic8x8_32f(const Nux32f* pSrc1, const Nux32f* pSrc2, Nux32f* pDst) {
    float a[8], d[16];
    std::memcpy(a, pSrc1, sizeof a);
    std::memcpy(d, pSrc2, 8 * sizeof(float));
    std::memcpy(d + 8, d, 8 * sizeof(float));
    __m128 lo[8], hi[8];
    for (int k = 0; k < 8; ++k) {
        lo[k] = _mm_mul_ps(bcast(a[k]), _mm_loadu_ps(d + 8 - k));   // outputs 0..3
        hi[k] = _mm_mul_ps(bcast(a[k]), _mm_loadu_ps(d + 12 - k));  // outputs 4..7
    }
    const __m128 r0 =
        _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_add_ps(lo[0], lo[1]), _mm_add_ps(lo[5], lo[4])), _mm_add_ps(lo[3], lo[2])),
                   _mm_add_ps(lo[7], lo[6]));
    const __m128 r1 =
        _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_add_ps(hi[4], hi[5]), _mm_add_ps(hi[1], hi[0])), _mm_add_ps(hi[7], hi[6])),
                   _mm_add_ps(hi[3], hi[2]));
    _mm_storeu_ps(pDst, r0);
    _mm_storeu_ps(pDst + 4, r1);
}

void ownsConvCyclic4x4_32f32fc(const Nux32f* pSrc1, const Nux32fc* pSrc2, Nux32fc* pDst) {
    float a[4], d[16];  // d: pSrc2 twice, as (re, im) floats
    std::memcpy(a, pSrc1, sizeof a);
    std::memcpy(d, pSrc2, 8 * sizeof(float));
    std::memcpy(d + 8, d, 8 * sizeof(float));
    __m128 lo[4], hi[4];
    for (int k = 0; k < 4; ++k) {
        lo[k] = _mm_mul_ps(bcast(a[k]), _mm_loadu_ps(d + 2 * (4 - k)));  // outputs 0, 1
        hi[k] = _mm_mul_ps(bcast(a[k]), _mm_loadu_ps(d + 2 * (6 - k)));  // outputs 2, 3
    }
    const __m128 r0 = _mm_add_ps(_mm_add_ps(_mm_add_ps(lo[0], lo[2]), lo[1]), lo[3]);
    const __m128 r1 = _mm_add_ps(_mm_add_ps(_mm_add_ps(hi[2], hi[0]), hi[3]), hi[1]);
    float* out = reinterpret_cast<float*>(pDst);
    _mm_storeu_ps(out, r0);
    _mm_storeu_ps(out + 4, r1);
}

// The eight products of an output in four pair sums (pmaddwd against the
// reversed, rotated pSrc2), added in 64 bits: a pair sum of four factors of
// -32768 is 2^31, which the instruction returns as INT_MIN and no other pair
// sum comes near, so that lane is read as +2^31.
void ownsConvCyclic8x8_16s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pDst, int scaleFactor) {
    Nux16s b[8], w[16];
    std::memcpy(b, pSrc2, sizeof b);
    for (int k = 0; k < 8; ++k) w[k] = w[k + 8] = b[(8 - k) & 7];  // w[8 + k - n] = pSrc2[(n - k) mod 8]
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc1));
    std::int32_t pairs[8][4];
    for (int n = 0; n < 8; ++n)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs[n]),
                         _mm_madd_epi16(a, _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 8 - n))));
    Nux16s out[8];
    for (int n = 0; n < 8; ++n) {
        std::int64_t s = 0;
        for (int q = 0; q < 4; ++q) s += pairs[n][q] == INT32_MIN ? std::int64_t(1) << 31 : std::int64_t(pairs[n][q]);
        std::int64_t v;
        if (scaleFactor >= 0) {
            v = s >> (scaleFactor > 63 ? 63 : scaleFactor);  // floor; 0 or -1 once every bit is gone
        } else if (s == 0) {
            v = 0;
        } else {
            // |s| >= 1: from 16 places on every value leaves the 16-bit range.
            v = scaleFactor < -15 ? (s > 0 ? INT64_MAX : INT64_MIN) : s * (std::int64_t(1) << -scaleFactor);
        }
        out[n] = nuxs::sfs::saturate<Nux16s>(v);
    }
    std::memcpy(pDst, out, sizeof out);
}
