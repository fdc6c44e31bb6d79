// Direct kernels of the correlations: sliding dot products over a run of
// consecutive lags.  They check nothing, return nothing, allocate nothing,
// and accept operands and destinations at any address (even one that is not
// a multiple of the element size).
//
// Cross-correlation region kernels (pA slides, pB stays; conj is the complex
// conjugate for 32fc and 64fc and the identity otherwise), i = 0..count-1:
//
//   Head   pDstEnd[-i] = sum_{j < n-i} conj(pA[i+j]) * pB[j]   reads pA[0..n-1]
//   Mid1   pDst[i]     = sum_{j < n}   pA[i+j] * conj(pB[j])   reads pA[0..count+n-2]
//   Mid2   pDst[i]     = sum_{j < n}   conj(pA[j-i]) * pB[j]   reads pA[-(count-1)..n-1]
//   Tail   pDst[i]     = sum_{j < n-i} pA[i+j] * conj(pB[j])   reads pA[0..n-1]
//
// n >= 1 and count >= 1; Head and Tail need count <= n.  The destination
// range must not overlap the operands.
//
// Precision: Head and Tail sum each output in double precision and round it
// once when n or count is small (32f: n < 7 or count < 6; 64f: n < 7 or
// count < 4; 32fc: n < 4 or count < 4; 64fc: n < 3 or count < 3; 16s: n < 7
// or count < 6); otherwise, and always in Mid1 and Mid2, the sums run in the
// precision of the element type (single for the 16s forms).
//
// The 16s forms (16s operands, 32f outputs) form exact products; outside the
// small path the products of taps 2q and 2q+1 are added exactly as a 32-bit
// pair sum before it is rounded to single precision, and an odd tap of
// -32768 is used as -32767 (every pair sum then fits 32 bits).  A last tap
// without a partner is rounded on its own.
//
// Auto-correlation kernels, 1 <= m <= N:
//
//   pDst[k] = sum_{n < N-k} x[n+k] * conj(x[n]),  k = 0..m-1
//
// Short form (32f and 16s: N < 7 or m < 6; 64f: N < 7 or m < 4; 32fc and
// 64fc: N < 3 or m < 3): every lag summed in double precision in the order
// n = 0, 1, ... and rounded once (16s: summed exactly, then rounded once).
// Otherwise the element type's precision; the 16s kernel adds the two
// products of samples 2q and 2q+1 exactly (that pair sum reaches 2^31 when
// all four samples are -32768, and is kept exact) before rounding it.
#pragma once

#include <nuxs.h>

extern "C++" {

void ownsCrossCorrHead_32f(const Nux32f* pA, const Nux32f* pB, int n, Nux32f* pDstEnd, int count);
void ownsCrossCorrMid1_32f(const Nux32f* pA, const Nux32f* pB, int n, Nux32f* pDst, int count);
void ownsCrossCorrMid2_32f(const Nux32f* pA, const Nux32f* pB, int n, Nux32f* pDst, int count);
void ownsCrossCorrTail_32f(const Nux32f* pA, const Nux32f* pB, int n, Nux32f* pDst, int count);

void ownsCrossCorrHead_64f(const Nux64f* pA, const Nux64f* pB, int n, Nux64f* pDstEnd, int count);
void ownsCrossCorrMid1_64f(const Nux64f* pA, const Nux64f* pB, int n, Nux64f* pDst, int count);
void ownsCrossCorrMid2_64f(const Nux64f* pA, const Nux64f* pB, int n, Nux64f* pDst, int count);
void ownsCrossCorrTail_64f(const Nux64f* pA, const Nux64f* pB, int n, Nux64f* pDst, int count);

void ownsCrossCorrHead_32fc(const Nux32fc* pA, const Nux32fc* pB, int n, Nux32fc* pDstEnd, int count);
void ownsCrossCorrMid1_32fc(const Nux32fc* pA, const Nux32fc* pB, int n, Nux32fc* pDst, int count);
void ownsCrossCorrMid2_32fc(const Nux32fc* pA, const Nux32fc* pB, int n, Nux32fc* pDst, int count);
void ownsCrossCorrTail_32fc(const Nux32fc* pA, const Nux32fc* pB, int n, Nux32fc* pDst, int count);

void ownsCrossCorrHead_64fc(const Nux64fc* pA, const Nux64fc* pB, int n, Nux64fc* pDstEnd, int count);
void ownsCrossCorrMid1_64fc(const Nux64fc* pA, const Nux64fc* pB, int n, Nux64fc* pDst, int count);
void ownsCrossCorrMid2_64fc(const Nux64fc* pA, const Nux64fc* pB, int n, Nux64fc* pDst, int count);
void ownsCrossCorrTail_64fc(const Nux64fc* pA, const Nux64fc* pB, int n, Nux64fc* pDst, int count);

void ownsCrossCorrHead_16s32f(const Nux16s* pA, const Nux16s* pB, int n, Nux32f* pDstEnd, int count);
void ownsCrossCorrMid1_16s32f(const Nux16s* pA, const Nux16s* pB, int n, Nux32f* pDst, int count);
void ownsCrossCorrMid2_16s32f(const Nux16s* pA, const Nux16s* pB, int n, Nux32f* pDst, int count);
void ownsCrossCorrTail_16s32f(const Nux16s* pA, const Nux16s* pB, int n, Nux32f* pDst, int count);

void ownsAutoCorr_32f(const Nux32f* pSrc, int N, Nux32f* pDst, int m);
void ownsAutoCorr_64f(const Nux64f* pSrc, int N, Nux64f* pDst, int m);
void ownsAutoCorr_32fc(const Nux32fc* pSrc, int N, Nux32fc* pDst, int m);
void ownsAutoCorr_64fc(const Nux64fc* pSrc, int N, Nux64fc* pDst, int m);
void ownsAutoCorr_16s32f(const Nux16s* pSrc, int N, Nux32f* pDst, int m);

}  // extern "C++"
