// Internal helpers of the statistics family: the NaN policy of the extremes,
// and the declarations of the kernels.
#pragma once

#include <emmintrin.h>
#include <pmmintrin.h>

#include <cstddef>
#include <cstdint>

#include "core/own.h"

namespace nuxs::stats {

inline bool addrBit(const void* p, unsigned mask) { return (std::uintptr_t(p) & mask) != 0; }
inline unsigned addrLow(const void* p, unsigned mask) { return unsigned(std::uintptr_t(p) & mask); }

// Element access that does not assume the element's natural alignment: the
// float forms accept any address (a 32f vector may start one byte past a
// 4-byte boundary), so every scalar access goes through these.
template <class T>
inline T get(const T* p, std::ptrdiff_t i = 0) {
    T v;
    __builtin_memcpy(&v, p + i, sizeof(T));
    return v;
}
template <class T>
inline void put(T* p, const T& v) {
    __builtin_memcpy(p, &v, sizeof(T));
}

// ---- complex dot products with one slot -----------------------------------------------
// The four sums ar*br, ar*bi, ai*br, ai*bi over all elements in index order,
// in double lanes; load(p) gives the element at p (its two parts from p[0],
// p[1]) as (re, im).  Real part sum(ar*br) - sum(ai*bi), imaginary part
// sum(ar*bi) + sum(ai*br).
template <class S, class Load>
inline Nux64fc complexOneSlot(const S* a, const S* b, std::size_t n, Load load) {
    __m128d x = _mm_setzero_pd(), y = x;  // (sum ar*br, sum ai*br), (sum ar*bi, sum ai*bi)
    for (std::size_t i = 0; i < n; ++i) {
        const __m128d va = load(a + 2 * i), vb = load(b + 2 * i);
        x = _mm_add_pd(x, _mm_mul_pd(va, _mm_unpacklo_pd(vb, vb)));
        y = _mm_add_pd(y, _mm_mul_pd(va, _mm_unpackhi_pd(vb, vb)));
    }
    const double rr = _mm_cvtsd_f64(x), ir = _mm_cvtsd_f64(_mm_unpackhi_pd(x, x));
    const double ri = _mm_cvtsd_f64(y), ii = _mm_cvtsd_f64(_mm_unpackhi_pd(y, y));
    return {rr - ii, ri + ir};
}

// ---- NaN policy of the extremes ---------------------------------------------------
// A vector that holds a NaN has that NaN as its extreme: the first one in index
// order, with the bits it has in the vector, at its own position.  The SIMD
// kernels only note that some NaN went by; this finds the first one.
int firstNaN(const float* p, int len);
int firstNaN(const double* p, int len);

// Exact integer sums (any length below 2^31 fits).
std::int64_t sum16s(const Nux16s* x, std::size_t n);
void sum16sc(const Nux16sc* x, std::size_t n, std::int64_t* re, std::int64_t* im);
std::int64_t sum32s(const Nux32s* x, std::size_t n);

// fl(sum * scale) saturated to 32 bits and rounded with the MXCSR mode.
Nux32s scaleSum32(double sum, double scale);

}  // namespace nuxs::stats

// ---- kernels (lengths at least 1; callers have checked the arguments) --------------
extern "C++" {

// Sums of floating-point vectors.
long double ownsSum_32f(const Nux32f* pSrc, int len, int hint);
void ownsSum_32fc(const Nux32fc* pSrc, int len, double* pSum, int hint);
double ownsSum_64f(const Nux64f* pSrc, int len);
void ownsSum_64fc(const Nux64fc* pSrc, int len, Nux64fc* pSum);

// Standard deviations: the result written through the last pointer.
void ownsStdDev_32f(const Nux32f* pSrc, int len, Nux32f* pStdDev, int hint);
void ownsStdDev_64f(const Nux64f* pSrc, int len, Nux64f* pStdDev);
// Exact sum and sum of squares of a 16s vector.
void ownsMoments_16s(const Nux16s* pSrc, int len, std::int64_t* pSum, std::uint64_t* pSumSq);

// Norms of real vectors.  The float L2 kernels give the sum of squares; the
// 16s kernels the exact largest magnitude, sum of magnitudes, sum of squares.
#define NUXS_REAL_NORM_KERNELS(k)                                                                   \
    void ownsNorm_##k##_32f(const Nux32f* pSrc, int len, Nux32f* pRes);                           \
    void ownsNormDiff_##k##_32f(const Nux32f* pSrc1, const Nux32f* pSrc2, int len, Nux32f* pRes); \
    void ownsNorm_##k##_64f(const Nux64f* pSrc, int len, Nux64f* pRes);                           \
    void ownsNormDiff_##k##_64f(const Nux64f* pSrc1, const Nux64f* pSrc2, int len, Nux64f* pRes);
NUXS_REAL_NORM_KERNELS(Inf)
NUXS_REAL_NORM_KERNELS(L1)
NUXS_REAL_NORM_KERNELS(L2)
#undef NUXS_REAL_NORM_KERNELS
Nux32u ownsNorm_Inf_16s(const Nux16s* pSrc, int len);
Nux64u ownsNorm_L1_16s(const Nux16s* pSrc, int len);
Nux64u ownsNorm_L2_16s(const Nux16s* pSrc, int len);
Nux32u ownsNormDiff_Inf_16s(const Nux16s* pSrc1, const Nux16s* pSrc2, int len);
Nux64u ownsNormDiff_L1_16s(const Nux16s* pSrc1, const Nux16s* pSrc2, int len);
Nux64u ownsNormDiff_L2_16s(const Nux16s* pSrc1, const Nux16s* pSrc2, int len);

// Norms of complex vectors (the infinity norms of 32fc give a 32f, R32).
#define NUXS_COMPLEX_NORM_KERNELS(k, R32)                                                             \
    void ownsNorm_##k##_32fc(const Nux32fc* pSrc, int len, R32* pRes);                              \
    void ownsNormDiff_##k##_32fc(const Nux32fc* pSrc1, const Nux32fc* pSrc2, int len, R32* pRes);   \
    void ownsNorm_##k##_64fc(const Nux64fc* pSrc, int len, Nux64f* pRes);                           \
    void ownsNormDiff_##k##_64fc(const Nux64fc* pSrc1, const Nux64fc* pSrc2, int len, Nux64f* pRes);
NUXS_COMPLEX_NORM_KERNELS(Inf, Nux32f)
NUXS_COMPLEX_NORM_KERNELS(L1, Nux64f)
NUXS_COMPLEX_NORM_KERNELS(L2, Nux64f)
#undef NUXS_COMPLEX_NORM_KERNELS

// Maximum order.  The float kernels write the order and return 2 when they
// met a NaN or infinite element, else 0.
int ownsMaxOrder_16s(const Nux16s* pSrc, int len);
int ownsMaxOrder_32s(const Nux32s* pSrc, int len);
int ownsMaxOrder_32f(const Nux32f* pSrc, int len, int* pOrder);
int ownsMaxOrder_64f(const Nux64f* pSrc, int len, int* pOrder);

// Element-wise minimum and maximum into the second vector.
void ownsMinEvery_16s_I(const Nux16s* pSrc, Nux16s* pSrcDst, int len);
void ownsMinEvery_32s_I(const Nux32s* pSrc, Nux32s* pSrcDst, int len);
void ownsMinEvery_32f_I(const Nux32f* pSrc, Nux32f* pSrcDst, int len);
void ownsMaxEvery_16s_I(const Nux16s* pSrc, Nux16s* pSrcDst, int len);
void ownsMaxEvery_32s_I(const Nux32s* pSrc, Nux32s* pSrcDst, int len);
void ownsMaxEvery_32f_I(const Nux32f* pSrc, Nux32f* pSrcDst, int len);

// Minimum and maximum together, and the first position of a value that the
// vector holds (floats compare equal: +0 matches -0).
void ownsMinMax_8u(const Nux8u* pSrc, int len, Nux8u* pMin, Nux8u* pMax);
void ownsMinMax_16u(const Nux16u* pSrc, int len, Nux16u* pMin, Nux16u* pMax);
void ownsMinMax_16s(const Nux16s* pSrc, int len, Nux16s* pMin, Nux16s* pMax);
void ownsMinMax_32u(const Nux32u* pSrc, int len, Nux32u* pMin, Nux32u* pMax);
void ownsMinMax_32s(const Nux32s* pSrc, int len, Nux32s* pMin, Nux32s* pMax);
void ownsMinMax_32f(const Nux32f* pSrc, int len, Nux32f* pMin, Nux32f* pMax);
void ownsMinMax_64f(const Nux64f* pSrc, int len, Nux64f* pMin, Nux64f* pMax);
template <class T>
int ownsFindFirstEqual(const T* pSrc, int len, T value);

// Index searches: the position of the extreme (the element there is the value).
int ownsMaxIndx_16s(const Nux16s* pSrc, int len);
int ownsMinIndx_16s(const Nux16s* pSrc, int len);
int ownsMaxIndx_32f(const Nux32f* pSrc, int len);
int ownsMinIndx_32f(const Nux32f* pSrc, int len);
int ownsMaxIndx_64f(const Nux64f* pSrc, int len);
int ownsMinIndx_64f(const Nux64f* pSrc, int len);

// Floating-point dot products.
void ownsDotProd_32f(const Nux32f* pSrc1, const Nux32f* pSrc2, int len, Nux32f* pDp);
void ownsDotProd_32f32fc(const Nux32f* pSrc1, const Nux32fc* pSrc2, int len, Nux32fc* pDp);
void ownsDotProd_32fc(const Nux32fc* pSrc1, const Nux32fc* pSrc2, int len, Nux32fc* pDp);
void ownsDotProd_32f64f(const Nux32f* pSrc1, const Nux32f* pSrc2, int len, Nux64f* pDp);
void ownsDotProd_32f32fc64fc(const Nux32f* pSrc1, const Nux32fc* pSrc2, int len, Nux64fc* pDp);
void ownsDotProd_32fc64fc(const Nux32fc* pSrc1, const Nux32fc* pSrc2, int len, Nux64fc* pDp);
void ownsDotProd_64f(const Nux64f* pSrc1, const Nux64f* pSrc2, int len, Nux64f* pDp);
void ownsDotProd_64fc(const Nux64fc* pSrc1, const Nux64fc* pSrc2, int len, Nux64fc* pDp);
void ownsDotProd_64f64fc(const Nux64f* pSrc1, const Nux64fc* pSrc2, int len, Nux64fc* pDp);

// Integer dot products: exact 64-bit sums of the 16-bit family, double sums
// of the 32-bit family (to be scaled by nuxs::stats::scaleSum32).
std::int64_t ownsDotProd_16s64s(const Nux16s* pSrc1, const Nux16s* pSrc2, int len);
void ownsDotProd_16sc64sc(const Nux16sc* pSrc1, const Nux16sc* pSrc2, int len, std::int64_t* pRe, std::int64_t* pIm);
void ownsDotProd_16s16sc64sc(const Nux16s* pSrc1, const Nux16sc* pSrc2, int len, std::int64_t* pRe, std::int64_t* pIm);
double ownsDotProdSum_32s(const Nux32s* pSrc1, const Nux32s* pSrc2, int len);
void ownsDotProdSum_32s32sc(const Nux32s* pSrc1, const Nux32sc* pSrc2, int len, double* pRe, double* pIm);
void ownsDotProdSum_32sc(const Nux32sc* pSrc1, const Nux32sc* pSrc2, int len, double* pRe, double* pIm);
double ownsDotProdSum_16s32s(const Nux16s* pSrc1, const Nux32s* pSrc2, int len);

// Extremes (the NaN policy above is applied by the kernels).
void ownsMax_16s(const Nux16s* pSrc, int len, Nux16s* pMax);
void ownsMin_16s(const Nux16s* pSrc, int len, Nux16s* pMin);
void ownsMax_32f(const Nux32f* pSrc, int len, Nux32f* pMax);
void ownsMin_32f(const Nux32f* pSrc, int len, Nux32f* pMin);
void ownsMax_64f(const Nux64f* pSrc, int len, Nux64f* pMax);
void ownsMin_64f(const Nux64f* pSrc, int len, Nux64f* pMin);

}  // extern "C++"
