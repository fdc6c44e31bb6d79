// Kernels of the elementary functions.  Every kernel needs len >= 1 (the
// exported functions have checked the pointers and the length) and accepts
// a destination that is the source itself; results never depend on the
// alignment of either vector.  Codes returned by the logarithm kernels:
// 0 nothing met, 2 a zero argument, 4 a negative argument.
#pragma once

#include <cstdint>

#include "core/own.h"

namespace nuxs::elem {

constexpr int kMetNone = 0;
constexpr int kMetZero = 2;
constexpr int kMetNegative = 4;

// Clears the sticky invalid-operation and underflow flags when either is set
// (the kernels that convert clamped values or run polynomials into the
// subnormal range leave nothing behind in the caller's MXCSR).
void clearInvalidUnderflow();

// ---- exponential
void ownsExp_32f(const Nux32f* pSrc, Nux32f* pDst, int len);
void ownsExp_64f(const Nux64f* pSrc, Nux64f* pDst, int len);
void ownsExp_32f64f(const Nux32f* pSrc, Nux64f* pDst, int len);
void ownsExp_64s(const Nux64s* pSrc, Nux64s* pDst, int len, double scale);

}  // namespace nuxs::elem
