// Recombination steps of the real single-precision FFT: a real transform of
// N samples is the complex transform of the N/2 sample pairs, followed
// (forward) or preceded (inverse) by a pass that pairs frequency k with
// N/2 - k.  Four pairs per step from both ends towards the middle, with the
// split tables laid out four first components, four second components.
#include "core/simd.h"
#include "fft/fft32f.h"

namespace {

using std::ptrdiff_t;

// Values k..k+3 (front) and n-k..n-k-3 (back, so stored in reverse) of an
// interleaved vector, as real and imaginary lanes.
struct Quad {
    __m128 re, im;
};
inline Quad loadFront(const float* p) {
    const __m128 a = _mm_loadu_ps(p), b = _mm_loadu_ps(p + 4);
    return {_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)), _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))};
}
inline void storeFront(float* p, Quad q) {
    _mm_storeu_ps(p, _mm_unpacklo_ps(q.re, q.im));
    _mm_storeu_ps(p + 4, _mm_unpackhi_ps(q.re, q.im));
}
// p points at the lowest of the four values (value n-k-3).
inline Quad loadBack(const float* p) {
    const __m128 a = _mm_loadu_ps(p), b = _mm_loadu_ps(p + 4);
    return {_mm_shuffle_ps(b, a, _MM_SHUFFLE(0, 2, 0, 2)), _mm_shuffle_ps(b, a, _MM_SHUFFLE(1, 3, 1, 3))};
}
inline void storeBack(float* p, Quad q) {
    const __m128 lo = _mm_unpacklo_ps(q.re, q.im), hi = _mm_unpackhi_ps(q.re, q.im);
    _mm_storeu_ps(p, _mm_shuffle_ps(hi, hi, _MM_SHUFFLE(1, 0, 3, 2)));
    _mm_storeu_ps(p + 4, _mm_shuffle_ps(lo, lo, _MM_SHUFFLE(1, 0, 3, 2)));
}

}  // namespace

// X[k] and X[N/2 - k] from Z[k] and Z[n - k], k = 1..N/4; X[N/4] = conj(Z[N/4]).
void ownsFFTRealFwdPost_32f(Nux32f* pData, int len, const Nux32f* pTable) {
    const ptrdiff_t n = len;
    const float midRe = pData[n], midIm = pData[n + 1];  // Z[N/4]: both ends of the last step meet on it
    for (ptrdiff_t g = 0; g < n / 8; ++g) {
        float* front = pData + 8 * g + 2;
        float* back = pData + 2 * (n - 4 * g - 4);
        const Quad f = loadFront(front), b = loadBack(back);
        const __m128 c = _mm_load_ps(pTable + 8 * g), s = _mm_load_ps(pTable + 8 * g + 4);
        const __m128 a = _mm_sub_ps(f.re, b.re), bb = _mm_add_ps(b.im, f.im);
        const __m128 p = _mm_sub_ps(_mm_mul_ps(s, bb), _mm_mul_ps(c, a));
        const __m128 q = _mm_add_ps(_mm_mul_ps(c, bb), _mm_mul_ps(s, a));
        storeFront(front, {_mm_add_ps(b.re, q), _mm_sub_ps(p, b.im)});
        storeBack(back, {_mm_sub_ps(f.re, q), _mm_sub_ps(p, f.im)});
    }
    pData[n] = midRe;
    pData[n + 1] = -midIm;
}

// 2*Z[k] of the sample pairs from X[k] and X[N/2 - k] (Perm positions).
void ownsFFTRealInvPre_32f(const Nux32f* pSrc, Nux32f* pDst, int len, const Nux32f* pTable) {
    const ptrdiff_t n = len;
    const float midRe = 2.0f * pSrc[n], midIm = -2.0f * pSrc[n + 1];
    for (ptrdiff_t g = 0; g < n / 8; ++g) {
        const ptrdiff_t fo = 8 * g + 2, bo = 2 * (n - 4 * g - 4);
        const Quad f = loadFront(pSrc + fo), b = loadBack(pSrc + bo);
        const __m128 t1 = _mm_load_ps(pTable + 8 * g), t2 = _mm_load_ps(pTable + 8 * g + 4);
        const __m128 a = _mm_sub_ps(f.re, b.re), e = _mm_add_ps(f.re, b.re);
        const __m128 bb = _mm_add_ps(f.im, b.im), ff = _mm_sub_ps(f.im, b.im);
        const __m128 p = _mm_add_ps(_mm_mul_ps(t2, bb), _mm_mul_ps(t1, a));
        const __m128 q = _mm_sub_ps(_mm_mul_ps(a, t2), _mm_mul_ps(bb, t1));
        storeFront(pDst + fo, {_mm_add_ps(e, q), _mm_add_ps(ff, p)});
        storeBack(pDst + bo, {_mm_sub_ps(e, q), _mm_sub_ps(p, ff)});
    }
    pDst[n] = midRe;
    pDst[n + 1] = midIm;
}
