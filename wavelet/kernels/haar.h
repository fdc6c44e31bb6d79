// Haar kernels: one level of the transform over len >= 1 samples, checks
// done by the caller.  The forward writes ceil(len/2) low and floor(len/2)
// high samples, the inverse len samples from as many bands' samples.
#pragma once

#include <cstdint>
#include <limits>

#include "core/own.h"

namespace nuxs::wavelet {

// ---- the halving step ---------------------------------------------------------
// (x0, x1) -> low = (x0 + x1)/2 and high = (x1 - x0)/2, rounded to nearest
// with ties to even, without widening beyond the type; only high of
// (MIN, MAX) saturates.  Two forms with the same results for every pair.

// Rounding tables, index 4 * (x0 & 3) + (x1 & 3): the corrections to
// (x0 >> 1) + (x1 >> 1) and (x1 >> 1) - (x0 >> 1).
inline constexpr Nux8s kHaarLow[16] = {0, 0, 0, 1, 0, 1, 1, 1, 0, 1, 0, 0, 1, 1, 0, 1};
inline constexpr Nux8s kHaarHigh[16] = {0, 0, 0, 1, 0, 0, -1, 0, 0, 1, 0, 0, -1, 0, 0, 0};

// The table form (32s, 64s).
template <class T>
inline void halveTable(T x0, T x1, T& low, T& high) {
    const int k = 4 * int(x0 & 3) + int(x1 & 3);
    low = T((x0 >> 1) + (x1 >> 1) + kHaarLow[k]);
    const T d = T((x1 >> 1) - (x0 >> 1));
    // The one sum that overflows: (MIN, MAX), MAX + 1.
    high = kHaarHigh[k] > 0 && d == std::numeric_limits<T>::max() ? d : T(d + kHaarHigh[k]);
}

// The lane formula (8s, 16s), in 32-bit integers like the vector lanes:
// d = x1 - x0; high = (d >> 1) + (d & 1 & (d >> 1));
// low = x0 + (d >> 1) + (d & 1 & (x0 + (d >> 1))); then saturated.
template <class T>
inline void halveLane(std::int32_t x0, std::int32_t x1, T& low, T& high) {
    const std::int32_t d = x1 - x0, h = d >> 1, l = x0 + h;
    const std::int32_t hv = h + (d & 1 & h), lv = l + (d & 1 & l);
    constexpr std::int32_t lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
    high = T(hv > hi ? hi : hv);
    low = T(lv < lo ? lo : lv > hi ? hi : lv);
}

template <class T>
inline void halve(T x0, T x1, T& low, T& high) {
    if constexpr (sizeof(T) <= 2) halveLane<T>(x0, x1, low, high);
    else halveTable<T>(x0, x1, low, high);
}

// ---- plain forms ----------------------------------------------------------------
void ownsWTHaarFwd_8s(const Nux8s* pSrc, int len, Nux8s* pDstLow, Nux8s* pDstHigh);
void ownsWTHaarFwd_16s(const Nux16s* pSrc, int len, Nux16s* pDstLow, Nux16s* pDstHigh);
void ownsWTHaarFwd_32s(const Nux32s* pSrc, int len, Nux32s* pDstLow, Nux32s* pDstHigh);
void ownsWTHaarFwd_64s(const Nux64s* pSrc, int len, Nux64s* pDstLow, Nux64s* pDstHigh);
void ownsWTHaarFwd_32f(const Nux32f* pSrc, int len, Nux32f* pDstLow, Nux32f* pDstHigh);
void ownsWTHaarFwd_64f(const Nux64f* pSrc, int len, Nux64f* pDstLow, Nux64f* pDstHigh);

void ownsWTHaarInv_8s(const Nux8s* pSrcLow, const Nux8s* pSrcHigh, Nux8s* pDst, int len);
void ownsWTHaarInv_16s(const Nux16s* pSrcLow, const Nux16s* pSrcHigh, Nux16s* pDst, int len);
void ownsWTHaarInv_32s(const Nux32s* pSrcLow, const Nux32s* pSrcHigh, Nux32s* pDst, int len);
void ownsWTHaarInv_64s(const Nux64s* pSrcLow, const Nux64s* pSrcHigh, Nux64s* pDst, int len);
void ownsWTHaarInv_32f(const Nux32f* pSrcLow, const Nux32f* pSrcHigh, Nux32f* pDst, int len);
void ownsWTHaarInv_64f(const Nux64f* pSrcLow, const Nux64f* pSrcHigh, Nux64f* pDst, int len);

// ---- scale-factor forms (scaleFactor != 0) ------------------------------------------
template <class T>
void ownsWTHaarFwdSfs(const T* pSrc, int len, T* pDstLow, T* pDstHigh, int scaleFactor);
template <class T>
void ownsWTHaarInvSfs(const T* pSrcLow, const T* pSrcHigh, T* pDst, int len, int scaleFactor);

}  // namespace nuxs::wavelet
