// Internal interface of the DCT of any length: the context record of the
// 32f and 64f kinds, the choice of its path, and the routines of the five
// paths.  Routines check nothing; the entry points have validated every
// argument.
//
// Forward is the orthonormal DCT-II, inverse the orthonormal DCT-III:
//   y[k] = c(k) sum x[n] cos(pi (2n+1) k / 2N),  c(0) = 1/sqrt(N), c(k) = sqrt(2)/sqrt(N).
// The Lee and direct routines compute the unnormalised sums (the operations
// apply c(k)); the fixed kernels, the real-FFT and the convolution paths give
// the normalised result.
#pragma once

#include <cstddef>

#include "core/own.h"

namespace nuxs::transforms::dct {

// Id words (the DFT contexts end at 18; 19 and 20 are the 16-bit kinds).
enum : Nux32u {
    kIdFwd_16s = 19,
    kIdInv_16s = 20,
    kIdFwd_32f = 21,
    kIdInv_32f = 22,
    kIdFwd_64f = 23,
    kIdInv_64f = 24,
};

// Lengths up to this one that are not powers of two run the direct method.
constexpr int kDirectMax = 100;
// Powers of two from this length on take the real-FFT path with hint 2.
constexpr int kRealFFTMin = 513;

enum class Path { Small, Lee, Direct, RealFFT, Conv };

// The path of a length and hint.
constexpr Path pathOf(long long n, int hint) {
    const bool pow2 = (n & (n - 1)) == 0;
    if (pow2 && n < 9) return Path::Small;
    if (!pow2) return n > kDirectMax ? Path::Conv : Path::Direct;
    return hint == 2 && n >= kRealFFTMin ? Path::RealFFT : Path::Lee;
}

// The context record (T = float or double); every pointer is a block from
// nuxsMalloc_8s owned by the context, realFFT and complexFFT are FFT
// contexts.  Creation zero-fills the record.
template <class T>
struct Spec {
    Nux32u id;          // kind; 0 after release
    Nux32s len;         // N
    Nux32s hint;        // stored unchanged
    Nux32s bufSize;     // bytes a transform needs, 16 of them slack; 0 on the small path
    T scale0;           // 1/sqrt(N) (Lee and direct paths)
    T scaleK;           // sqrt(2)/sqrt(N) (Lee and direct paths)
    Nux32s isSmall;     // N = 1, 2, 4, 8
    Nux32s isPow2;      // Lee or real-FFT path
    Nux32s useFFT;      // real-FFT path
    Nux32s useConv;     // convolution path
    Nux32s convLen;     // L, the FFT length of the convolution path
    T* directTable;     // 4N cosines
    T* leeTable;        // N - 8 secants
    T* postTable;       // N complex output (forward) or input (inverse) twiddles
    T* splitTable;      // N complex split coefficients
    T* chirp;           // N complex chirp values
    T* filterSpectrum;  // L complex values, pre-scaled by 1/L
    void* realFFT;      // R FFT of length 2N
    void* complexFFT;   // C FFT of length L
};

template <class T>
struct Ids;
template <>
struct Ids<float> {
    static constexpr Nux32u kFwd = kIdFwd_32f, kInv = kIdInv_32f;
};
template <>
struct Ids<double> {
    static constexpr Nux32u kFwd = kIdFwd_64f, kInv = kIdInv_64f;
};

// The sizes of a context of N points on its path that do not depend on an
// FFT context, in 64 bits: the work buffer without the FFT's own area, and
// the largest table.  Creation refuses a length for which either does not
// fit in a signed 32-bit byte count before it builds anything.
struct Sizes {
    long long buffer;
    long long table;
};
template <class T>
Sizes sizesOf(long long n, int hint);
// L of the convolution path (the smallest power of two >= 2N - 1) and its order.
int convOrder(long long n);

// ---- fixed kernels (transforms/kernels/dct_kernels.cpp) ----
// The normalised transforms of N = 1, 2, 4, 8 (source may be destination);
// NULL for the other N.
template <class T>
using SmallKernel = void (*)(const T*, T*);
template <bool Inv, class T>
SmallKernel<T> smallKernel(int n);

// ---- Lee's recursion (powers of two N >= 16) ----
// Secant table of N - 8 values; NULL when the allocation fails.
template <class T>
T* leeTable(int n);
// Unnormalised DCT-II of x into y (x may be y), scratch w of N values
// (16-byte aligned); y[0] is multiplied by s0 and y[1..N-1] by sk on the way
// out (the operations' normalisation, the same products).
template <class T>
void fwdLee(const T* x, T* y, int n, const T* table, T* w, T s0, T sk);
// Unnormalised DCT-III of the coefficients X[0] * s0, X[1..N-1] * sk (the
// products formed first) into y (X may be y), scratch w of N values.
template <class T>
void invLee(const T* x, T* y, int n, const T* table, T* w, T s0, T sk);

// ---- the direct method (3 <= N <= 100, not a power of two) ----
// Cosine table of 4N values; NULL when the allocation fails.
template <class T>
T* directTable(int n);
// Unnormalised DCT-II of x into y, scratch w of N values (x is not y).
template <class T>
void fwdDirect(const T* x, T* y, int n, const T* table, T* w);
// Unnormalised DCT-III of X into y (X is not y).
template <class T>
void invDirect(const T* x, T* y, int n, const T* table);

// ---- the real-FFT path (transforms/kernels/dct_fft.cpp) ----
// postTable, realFFT, bufSize: 0, -9 or the FFT's status.
template <bool Inv, class T>
NuxStatus initRealFFT(Spec<T>* s);
// w is the aligned work buffer of bufSize - 16 bytes; the FFT's status.
template <bool Inv, class T>
NuxStatus runRealFFT(const Spec<T>* s, const T* x, T* y, T* w);

// ---- the convolution path ----
// convLen, chirp, filterSpectrum, complexFFT, bufSize, splitTable,
// postTable: 0, -9 or the FFT's status.
template <bool Inv, class T>
NuxStatus initConv(Spec<T>* s);
template <bool Inv, class T>
NuxStatus runConv(const Spec<T>* s, const T* x, T* y, T* w);

}  // namespace nuxs::transforms::dct
