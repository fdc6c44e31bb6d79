// The window kernels behind the exported wrappers (arguments checked, the
// length at least the family's minimum).  One template per family over the
// six element types 16s, 16sc, 32f, 32fc, 64f and 64fc.
#pragma once

#include <type_traits>

#include "generators/kernels/window.h"

namespace nuxs::gen::win {

// Bartlett: w(k) = k * 2/(n-1) by accumulation.
template <class T>
void bartlett(const T* s, T* d, int n);

// Hann (0.5 - 0.5 cos) and Hamming (0.54 - 0.46 cos) by the cosine recurrence.
// The angle of the 16-bit forms is theta = 2pi * (1/(n-1)) (Reciprocal) or
// 2pi/(n-1) (Quotient, every other type).
enum class Raised { Hann, Hamming };
enum class Angle { Reciprocal, Quotient };
template <class T>
void raisedCosine(const T* s, T* d, int n, Raised kind, Angle angle);

// Blackman with parameter alpha (float for the single-precision types).
template <class T> using AlphaOf = std::conditional_t<kDouble<T>, double, float>;
template <class T>
void blackman(const T* s, T* d, int n, AlphaOf<T> alpha);
// The scaled in-place 16s form: every result times 2^-scaleFactor.
void blackmanQ15Sfs(Nux16s* v, int n, float alpha, int scaleFactor);

// Kaiser with the kernel's alpha and the normaliser's argument b.
template <class T>
void kaiser(const T* s, T* d, int n, float alpha, double b);

}  // namespace nuxs::gen::win
