// The window kernels behind the exported wrappers (arguments checked, the
// length at least the family's minimum).  One template per family over the
// six element types 16s, 16sc, 32f, 32fc, 64f and 64fc.
#pragma once

#include <type_traits>

#include "generators/kernels/window.h"

namespace nuxs::gen::win {

// ---- the cosine recurrences of the Hann, Hamming and Blackman weights ----

// y(k+1) = B*y(k) - y(k-1) in double: next() gives y(k) and steps on.
struct Step1 {
    double b, prev, cur;  // B, y(k-1), y(k)
    double next() {
        const double y = cur;
        const double n = b * cur - prev;
        prev = cur;
        cur = n;
        return y;
    }
};

// Two double chains of the 2-step recurrence y(k+2) = B2*y(k) - y(k-2):
// a holds y(k, k+1), b y(k+2, k+3).
struct DoubleChains {
    __m128d a, b, b2;
    void advance() {
        const __m128d next = _mm_sub_pd(_mm_mul_pd(b2, b), a);
        a = b;
        b = next;
    }
};

// The single-precision chains of the 16-bit forms, lo holding y(k..k+3):
//   K = 1 (16s)    four chains of the 4-step recurrence y(k+4) = Bm*y(k) - y(k-4),
//                  hi holding y(k+4..k+7)
//   K = 2 (16sc)   two chains of the 2-step recurrence y(k+2) = Bm*y(k) - y(k-2)
template <std::size_t K>
struct ShortChains {
    __m128 lo, hi, bm;
    void advance() {  // four pairs on
        if constexpr (K == 1) {
            const __m128 next = _mm_sub_ps(_mm_mul_ps(bm, hi), lo);
            lo = hi;
            hi = next;
        } else {
            const __m128 upper = _mm_movehl_ps(lo, lo);
            const __m128 n01 = _mm_sub_ps(_mm_mul_ps(bm, upper), lo);
            const __m128 n23 = _mm_sub_ps(_mm_mul_ps(bm, n01), upper);
            lo = _mm_movelh_ps(n01, n23);
        }
    }
    void advance2() {  // two pairs on (16sc)
        const __m128 upper = _mm_movehl_ps(lo, lo);
        lo = _mm_movelh_ps(upper, _mm_sub_ps(_mm_mul_ps(bm, upper), lo));
    }
};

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
