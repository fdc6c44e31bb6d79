// The recombination steps of the double-precision real transforms.
//
// A real transform of N samples runs the complex transform of the M = N/2
// sample pairs z[j] = x[2j] + i x[2j+1].  Its spectrum Z gives the spectrum X
// of the samples pairwise, k with M - k, so the steps below sweep from both
// ends towards the middle, two values of k per step (k and k + 1 in the two
// lanes of a vector, with the table block of j = k, k + 1).
#include "core/simd.h"
#include "fft/fft64f.h"

namespace {

// Values k, k+1 (front) and M-k, M-k-1 (back) as lanes: real and imaginary
// parts of each.
struct Lanes {
    __m128d fre, fim, bre, bim;
};
inline Lanes loadLanes(const double* p, std::ptrdiff_t k, std::ptrdiff_t m) {
    const __m128d f0 = _mm_loadu_pd(p + 2 * k), f1 = _mm_loadu_pd(p + 2 * k + 2);
    const __m128d b0 = _mm_loadu_pd(p + 2 * (m - k)), b1 = _mm_loadu_pd(p + 2 * (m - k) - 2);
    return {_mm_unpacklo_pd(f0, f1), _mm_unpackhi_pd(f0, f1), _mm_unpacklo_pd(b0, b1), _mm_unpackhi_pd(b0, b1)};
}
// Stores the front lanes at k (and k + 1) and the back lanes at M - k (and
// M - k - 1); `both` false keeps only the first lane of each.
inline void storeLanes(double* p, std::ptrdiff_t k, std::ptrdiff_t m, Lanes v, bool both) {
    _mm_storeu_pd(p + 2 * k, _mm_unpacklo_pd(v.fre, v.fim));
    _mm_storeu_pd(p + 2 * (m - k), _mm_unpacklo_pd(v.bre, v.bim));
    if (!both) return;
    _mm_storeu_pd(p + 2 * k + 2, _mm_unpackhi_pd(v.fre, v.fim));
    _mm_storeu_pd(p + 2 * (m - k) - 2, _mm_unpackhi_pd(v.bre, v.bim));
}

}  // namespace

void ownsFFTRealFwdPost_64f(Nux64f* pData, int len, const Nux64f* pTable) {
    const std::ptrdiff_t m = len;
    for (std::ptrdiff_t k = 1; k < m / 2; k += 2) {
        const Lanes z = loadLanes(pData, k, m);
        const __m128d* t = reinterpret_cast<const __m128d*>(pTable + 2 * (k - 1));
        const __m128d C = t[0], S = t[1];
        const __m128d bd = _mm_add_pd(z.fim, z.bim), ac = _mm_sub_pd(z.fre, z.bre);
        const __m128d Q = _mm_add_pd(_mm_mul_pd(bd, C), _mm_mul_pd(ac, S));
        const __m128d P = _mm_sub_pd(_mm_mul_pd(S, bd), _mm_mul_pd(C, ac));
        const Lanes x = {_mm_add_pd(z.bre, Q), _mm_sub_pd(P, z.bim), _mm_sub_pd(z.fre, Q), _mm_sub_pd(P, z.fim)};
        storeLanes(pData, k, m, x, k + 1 < m / 2);
    }
    // X[M/2] = conj(Z[M/2]): the sign bit flips, so 0.0 becomes -0.0.
    pData[m + 1] = -pData[m + 1];
}

void ownsFFTRealInvPre_64f(const Nux64f* pSrc, Nux64f* pDst, int len, const Nux64f* pTable) {
    const std::ptrdiff_t m = len;
    const double mre = pSrc[m], mim = pSrc[m + 1];
    pDst[m] = 2.0 * mre;
    pDst[m + 1] = -2.0 * mim;
    for (std::ptrdiff_t k = 1; k < m / 2; k += 2) {
        const Lanes x = loadLanes(pSrc, k, m);
        const __m128d* t = reinterpret_cast<const __m128d*>(pTable + 2 * (k - 1));
        const __m128d T = t[0], U = t[1];
        const __m128d e = _mm_add_pd(x.fre, x.bre), f = _mm_sub_pd(x.fim, x.bim);
        const __m128d bd = _mm_add_pd(x.fim, x.bim), ac = _mm_sub_pd(x.fre, x.bre);
        const __m128d P = _mm_add_pd(_mm_mul_pd(U, bd), _mm_mul_pd(T, ac));
        const __m128d Q = _mm_sub_pd(_mm_mul_pd(ac, U), _mm_mul_pd(bd, T));
        const Lanes z = {_mm_add_pd(e, Q), _mm_add_pd(f, P), _mm_sub_pd(e, Q), _mm_sub_pd(P, f)};
        storeLanes(pDst, k, m, z, k + 1 < m / 2);
    }
}
