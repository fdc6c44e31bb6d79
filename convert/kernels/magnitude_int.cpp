// Integer magnitudes with a scale factor.
//
// 16-bit data: round(sqrt(x) * 2^-sf) with ties to even, x = re^2 + im^2
// exact (0..2^31).  The square root is taken in double precision: it is exact
// for perfect squares, which are the only inputs that can give a tie, and any
// other x lies far more than an ulp away from a half-integer for every result
// below the saturation bound, so truncating and comparing the fraction gives
// the exactly rounded integer without depending on the caller's rounding mode.
//
// 32sc data: the double-precision magnitude times 2^-sf, converted to nearest
// under a to-nearest MXCSR that the kernel sets for the call.
#include <cmath>

#include "convert/kernels/cplx_access.h"
#include "convert/kernels/magnitude_kernels.h"
#include "core/fpu.h"
#include "core/simd.h"

namespace {

using namespace nuxs::convert;

// Nearest integer, ties to even, of two pairs of non-negative doubles below
// 2^31, as four 32-bit lanes.
inline __m128i roundEven4(__m128d v0, __m128d v1) {
    const __m128i t0 = _mm_cvttpd_epi32(v0), t1 = _mm_cvttpd_epi32(v1);
    const __m128d f0 = _mm_sub_pd(v0, _mm_cvtepi32_pd(t0)), f1 = _mm_sub_pd(v1, _mm_cvtepi32_pd(t1));
    const __m128d half = _mm_set1_pd(0.5);
    const __m128 gt = _mm_shuffle_ps(_mm_castpd_ps(_mm_cmpgt_pd(f0, half)), _mm_castpd_ps(_mm_cmpgt_pd(f1, half)),
                                     _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 eq = _mm_shuffle_ps(_mm_castpd_ps(_mm_cmpeq_pd(f0, half)), _mm_castpd_ps(_mm_cmpeq_pd(f1, half)),
                                     _MM_SHUFFLE(2, 0, 2, 0));
    const __m128i t = _mm_unpacklo_epi64(t0, t1);
    const __m128i one = _mm_set1_epi32(1);
    const __m128i odd = _mm_cmpeq_epi32(_mm_and_si128(t, one), one);
    const __m128i up = _mm_or_si128(_mm_castps_si128(gt), _mm_and_si128(_mm_castps_si128(eq), odd));
    return _mm_sub_epi32(t, up);  // up is -1 where the value rounds up
}

// Four results in 32-bit lanes (saturated by the caller's pack).
inline __m128i magnitudeSfs4(__m128i pairs, __m128d scale) {
    // Every value above 32767.5 saturates: limiting them first keeps the
    // truncation in range for any scale.
    const __m128d cap = _mm_set1_pd(65536.0);
    __m128d lo, hi;
    sumSquaresToDouble(sumSquares(pairs), lo, hi);
    lo = _mm_min_pd(_mm_mul_pd(_mm_sqrt_pd(lo), scale), cap);
    hi = _mm_min_pd(_mm_mul_pd(_mm_sqrt_pd(hi), scale), cap);
    return roundEven4(lo, hi);
}

template <class Src>
void magnitude16Sfs(const Src& src, Nux16s* pDst, std::size_t len, int sf) {
    const __m128d scale = _mm_set1_pd(std::ldexp(1.0, -sf));
    each4To16s(src, pDst, len, [&](__m128i pairs) { return magnitudeSfs4(pairs, scale); });
}

}  // namespace

void ownsMagnitude_16sc_Sfs_krn(const Nux16sc* pSrc, Nux16s* pDst, int len, int sf) {
    magnitude16Sfs(Inter16sc{pSrc}, pDst, std::size_t(len), sf);
}
void ownsMagnitude_16s_Sfs_krn(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux16s* pDst, int len, int sf) {
    magnitude16Sfs(Split16s{pSrcRe, pSrcIm}, pDst, std::size_t(len), sf);
}

void ownsMagnitude_32sc_Sfs_krn(const Nux32sc* pSrc, Nux32s* pDst, int len, int sf) {
    const nuxs::NearestFieldScope nearest;
    const __m128d scale = _mm_set1_pd(std::ldexp(1.0, -sf));
    const __m128d top = _mm_set1_pd(2147483647.0);
    auto two = [&](__m128i v) {  // (re0, im0, re1, im1) -> two results
        const __m128d r = _mm_cvtepi32_pd(_mm_shuffle_epi32(v, _MM_SHUFFLE(3, 1, 2, 0)));
        const __m128d m = _mm_cvtepi32_pd(_mm_shuffle_epi32(v, _MM_SHUFFLE(2, 0, 3, 1)));
        const __m128d d = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(r, r), _mm_mul_pd(m, m)));
        return _mm_cvtpd_epi32(_mm_min_pd(_mm_mul_pd(d, scale), top));
    };
    const std::size_t n = std::size_t(len);
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(pDst + i),
                         two(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + i))));
    if (i < n) pDst[i] = _mm_cvtsi128_si32(two(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pSrc + i))));
}
