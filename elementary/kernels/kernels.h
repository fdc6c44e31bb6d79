// Kernels of the elementary functions.  Every kernel needs len >= 1 (the
// exported functions have checked the pointers and the length) and accepts
// a destination that is the source itself; results never depend on the
// alignment of either vector.  Codes returned by the logarithm kernels:
// 0 nothing met, 2 a zero argument, 4 a negative argument.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "core/own.h"

namespace nuxs::elementary {

constexpr int kMetNone = 0;
constexpr int kMetZero = 2;
constexpr int kMetNegative = 4;

// Records the first zero or negative argument of a call.
inline void noteFirst(int& code, int x) {
    if (code == kMetNone) code = x == 0 ? kMetZero : kMetNegative;
}

// An argument x of an integer logarithm at or below zero: noted, its result
// 0, and true; false for a positive x.
template <class D>
inline bool nonPositive(int x, D& result, int& code) {
    if (x > 0) return false;
    noteFirst(code, x);
    result = 0;
    return true;
}

// dst[i] = f(src[i]) for the float kernels: blocks of four through Block,
// the last len mod 4 elements through One (in place allowed: each block is
// read before it is written).
template <auto Block, auto One>
inline void byFours(const Nux32f* pSrc, Nux32f* pDst, int len) {
    const std::size_t n = std::size_t(len), blocks = n & ~std::size_t(3);
    for (std::size_t i = 0; i < blocks; i += 4) _mm_storeu_ps(pDst + i, Block(_mm_loadu_ps(pSrc + i)));
    for (std::size_t i = blocks; i < n; ++i) pDst[i] = One(pSrc[i]);
}

// Clears the sticky invalid-operation and underflow flags when either is set
// (the kernels that convert clamped values or run polynomials into the
// subnormal range leave nothing behind in the caller's MXCSR).
void clearInvalidUnderflow();

// ---- exponential
void ownsExp_32f(const Nux32f* pSrc, Nux32f* pDst, int len);
void ownsExp_64f(const Nux64f* pSrc, Nux64f* pDst, int len);
void ownsExp_32f64f(const Nux32f* pSrc, Nux64f* pDst, int len);
void ownsExp_64s(const Nux64s* pSrc, Nux64s* pDst, int len, double scale);

// ---- logarithms (codes as above)
int ownsLn_32f(const Nux32f* pSrc, Nux32f* pDst, int len);
int ownsLn_64f(const Nux64f* pSrc, Nux64f* pDst, int len);
int ownsLn_64f32f(const Nux64f* pSrc, Nux32f* pDst, int len);
int ownsLn_32s(const Nux32s* pSrc, Nux32s* pDst, int len, float scale);
int ownsLn_32s16s(const Nux32s* pSrc, Nux16s* pDst, int len, float scale);
int owns10Log10_32s(const Nux32s* pSrc, Nux32s* pDst, int len, float mult);
int lnRound32s(Nux32s x);     // nearest integer to ln x, 0 for x <= 1
int levelRound32s(Nux32s x);  // nearest integer to 10 log10 x, 0 for x <= 1

// ---- square roots (the real and signed kernels return nonzero when an
// element counted as negative)
int ownsSqrt_32f(const Nux32f* pSrc, Nux32f* pDst, int len);
int ownsSqrt_64f(const Nux64f* pSrc, Nux64f* pDst, int len);
void ownsSqrt_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len);
void ownsSqrt_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len);
void ownsSqrt_8u_Sfs(const Nux8u* pSrc, Nux8u* pDst, int len, int sf);
void ownsSqrt_16u(const Nux16u* pSrc, Nux16u* pDst, int len, int sf);
int ownsSqrt_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, int len, int sf);
int ownsSqrt_64s(const Nux64s* pSrc, Nux64s* pDst, int len, int sf);
void ownsSqrt_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, int len, int sf);

// ---- arctangent, cube root
void ownsArctan_32f(const Nux32f* pSrc, Nux32f* pDst, int len);
void ownsArctan_64f(const Nux64f* pSrc, Nux64f* pDst, int len);
void ownsCubrt_32f(const Nux32f* pSrc, Nux32f* pDst, int len);
void ownsCubrt_32s16s(const Nux32s* pSrc, Nux16s* pDst, int len, float scale);

// ---- sums of logarithms (always write *pSum; codes as above)
int ownsSumLn_32f(const Nux32f* pSrc, int len, Nux32f* pSum);
int ownsSumLn_64f(const Nux64f* pSrc, int len, Nux64f* pSum);
int ownsSumLn_32f64f(const Nux32f* pSrc, int len, Nux64f* pSum);
int ownsSumLn_16s32f(const Nux16s* pSrc, int len, Nux32f* pSum);

}  // namespace nuxs::elementary
