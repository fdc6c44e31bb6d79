// Absolute values.  The integer forms saturate the most negative value; the
// float forms clear the sign bit with a bitwise AND, so no floating-point
// arithmetic runs: no flag is raised, NaN payloads and denormals pass
// unchanged whatever FTZ and DAZ say.
#include "arith/kernels/abs_sqr.h"
#include "arith/kernels/lanes.h"

using nuxs::arith::unary;

void ownsAbs_16s(const Nux16s* pSrc, Nux16s* pDst, int len) {
    unary<2>(pSrc, pDst, std::size_t(len), [](__m128i x) {
        const __m128i m = _mm_srai_epi16(x, 15);
        return _mm_subs_epi16(_mm_xor_si128(x, m), m);  // -32768 saturates to 32767
    });
}

void ownsAbs_32s(const Nux32s* pSrc, Nux32s* pDst, int len) {
    const __m128i minimum = _mm_set1_epi32(INT32_MIN);
    unary<4>(pSrc, pDst, std::size_t(len), [minimum](__m128i x) {
        const __m128i m = _mm_srai_epi32(x, 31);
        const __m128i e = _mm_cmpeq_epi32(x, minimum);
        // (x ^ m) - (e ^ m) wraps to 2^31 - 1 for the most negative value.
        return _mm_sub_epi32(_mm_xor_si128(x, m), _mm_xor_si128(e, m));
    });
}

void ownsAbs_32f(const Nux32f* pSrc, Nux32f* pDst, int len) {
    const __m128i mask = _mm_set1_epi32(0x7FFFFFFF);
    unary<4>(pSrc, pDst, std::size_t(len), [mask](__m128i x) { return _mm_and_si128(x, mask); });
}

void ownsAbs_64f(const Nux64f* pSrc, Nux64f* pDst, int len) {
    const __m128i mask = _mm_set_epi32(0x7FFFFFFF, -1, 0x7FFFFFFF, -1);
    unary<8>(pSrc, pDst, std::size_t(len), [mask](__m128i x) { return _mm_and_si128(x, mask); });
}

void ownsAbs_64f_I(Nux64f* pSrcDst, int len) { ownsAbs_64f(pSrcDst, pSrcDst, len); }
