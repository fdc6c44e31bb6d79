// The power-of-two FFT of each precision as the DFT uses it (through the
// FFT's exported functions): the context of a power-of-two length of each
// kind and the complex context of Bluestein's method.
#pragma once

#include "core/own.h"
#include "fft/fft64f.h"

namespace nuxs::dft {

// Only declared here, so using the members of FFT<T> for a type other than the specialised float
// and double does not compile. Templates over the precision reach the exported FFT functions by T
// alone: freeSpec, for example, releases the Bluestein context with FFT<T>::freeC. Contexts travel
// as void pointers, which lets a caller hold any of the three kinds without naming its type.
template <class T>
struct FFT;

// S is pasted into the exported names, so T must be the real type of S bits: the reinterpret_casts
// in c() read pairs of T as one interleaved complex value. The casts from void* are unchecked, so
// a context made by initC may go only to sizeC, c and freeC, and likewise for the split and real
// kinds. Inv is a template argument, which fixes the direction at compile time. real() is
// asymmetric: forward goes from real values to the Perm layout, inverse from Perm back to real
// values. Each status comes back unchanged from the exported function.
#define NUXS_DFT_FFT_OF(T, S)                                                                                        \
    template <>                                                                                                      \
    struct FFT<T> {                                                                                                  \
        using C = NuxsFFTSpec_C_##S##fc;                                                                             \
        using Split = NuxsFFTSpec_C_##S##f;                                                                          \
        using R = NuxsFFTSpec_R_##S##f;                                                                              \
        static NuxStatus initC(void** p, int o, int f, int h) { return nuxsFFTInitAlloc_C_##S##fc((C**)p, o, f, h); } \
        static NuxStatus initSplit(void** p, int o, int f, int h) {                                                  \
            return nuxsFFTInitAlloc_C_##S##f((Split**)p, o, f, h);                                                   \
        }                                                                                                            \
        static NuxStatus initR(void** p, int o, int f, int h) { return nuxsFFTInitAlloc_R_##S##f((R**)p, o, f, h); }  \
        static void freeC(void* p) { nuxsFFTFree_C_##S##fc(static_cast<C*>(p)); }                                    \
        static void freeSplit(void* p) { nuxsFFTFree_C_##S##f(static_cast<Split*>(p)); }                             \
        static void freeR(void* p) { nuxsFFTFree_R_##S##f(static_cast<R*>(p)); }                                     \
        static NuxStatus sizeC(const void* p, int* s) { return nuxsFFTGetBufSize_C_##S##fc(static_cast<const C*>(p), s); } \
        static NuxStatus sizeSplit(const void* p, int* s) {                                                          \
            return nuxsFFTGetBufSize_C_##S##f(static_cast<const Split*>(p), s);                                      \
        }                                                                                                            \
        static NuxStatus sizeR(const void* p, int* s) { return nuxsFFTGetBufSize_R_##S##f(static_cast<const R*>(p), s); } \
        template <bool Inv>                                                                                          \
        static NuxStatus c(const T* src, T* dst, const void* p, Nux8u* b) {                                          \
            auto* s = reinterpret_cast<const Nux##S##fc*>(src);                                                      \
            auto* d = reinterpret_cast<Nux##S##fc*>(dst);                                                            \
            return Inv ? nuxsFFTInv_CToC_##S##fc(s, d, static_cast<const C*>(p), b)                                  \
                       : nuxsFFTFwd_CToC_##S##fc(s, d, static_cast<const C*>(p), b);                                 \
        }                                                                                                            \
        template <bool Inv>                                                                                          \
        static NuxStatus split(const T* sr, const T* si, T* dr, T* di, const void* p, Nux8u* b) {                    \
            return Inv ? nuxsFFTInv_CToC_##S##f(sr, si, dr, di, static_cast<const Split*>(p), b)                     \
                       : nuxsFFTFwd_CToC_##S##f(sr, si, dr, di, static_cast<const Split*>(p), b);                    \
        }                                                                                                            \
        template <bool Inv>                                                                                          \
        static NuxStatus real(const T* src, T* dst, const void* p, Nux8u* b) {                                       \
            return Inv ? nuxsFFTInv_PermToR_##S##f(src, dst, static_cast<const R*>(p), b)                            \
                       : nuxsFFTFwd_RToPerm_##S##f(src, dst, static_cast<const R*>(p), b);                           \
        }                                                                                                            \
    };

// len values of p multiplied in place by v (the FFT's scaler).
inline void scaleInPlace(float v, float* p, int len) { ownsMulC_32f_I(v, p, len); }
// Overloading on the value type lets code templated on T call one name for both precisions. len
// counts real values, not points, so an interleaved complex vector of n points needs len = 2 n.
inline void scaleInPlace(double v, double* p, int len) { ownsMulC_64f_I(v, p, len); }

// With S = 32 the pasted names become NuxsFFTSpec_C_32fc for interleaved, NuxsFFTSpec_C_32f for
// split and NuxsFFTSpec_R_32f for real data. The macro is undefined after the two uses, so
// including this header does not leave it behind.
NUXS_DFT_FFT_OF(float, 32)
NUXS_DFT_FFT_OF(double, 64)
#undef NUXS_DFT_FFT_OF

}  // namespace nuxs::dft
