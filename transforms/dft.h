// Internal interface of the DFT of any length: the context record of the 32f
// and 64f kinds, the precision traits that carry every difference between the
// two precisions, and the table and element-wise routines that the other
// transforms of this family (DCT) call.  Routines check nothing and return no
// status unless they say so; the entry points have validated every argument.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/own.h"

namespace nuxs::dft {

// Id words (the FFT contexts are 1..9, the DCT contexts follow from 19).
enum : Nux32u {
    kIdC_16sc = 10,
    kIdC_16s = 11,
    kIdR_16s = 12,
    kIdC_32fc = 13,
    kIdC_32f = 14,
    kIdR_32f = 15,
    kIdC_64fc = 16,
    kIdC_64f = 17,
    kIdR_64f = 18,
    kIdOutOrd_32fc = 0x4C4D535C,  // "LMS\"
    kIdOutOrd_64fc = 0x4C4D535D,  // "LMS]"
};

// Lengths up to 4 run fixed kernels; the direct method serves the lengths
// that do not factor up to these bounds, Bluestein's method the rest.
constexpr int kFixedMax = 4;
constexpr int kDirectMax = 150;
constexpr int kDirectMaxRealOdd = 180;
// The factoriser's largest trial divisor, and the largest leaf length.
constexpr int kFactorMax = 150;
constexpr int kMaxStages = 20;

// One stage of the mixed-radix plan (the record after the last stage holds
// only the radix table of the leaf length).
template <class T>
struct Stage {
    Nux32s factor;     // f: 2, 3, 4, 5 or an odd prime up to 149
    Nux32s subLength;  // m = L / (f_0 ... f_i)
    Nux32s stride;     // s = f_0 ... f_(i-1)
    Nux32s blockSpan;  // blocks a pass of this stage covers
    T* radixTable;     // direct table of f (of the leaf length in the leaf record) when above 5
    T* twiddles;       // f * m complex values allocated, group by group
};

// The context record of the 32f (T = float) and 64f (T = double) kinds.  Every
// pointer is a block from nuxsMalloc_8s owned by the context (fft and
// bluesteinFFT are FFT contexts); creation zero-fills the record.
template <class T>
struct Spec {
    Nux32u id;         // kind; 0 after release
    Nux32s length;     // N as created (a real context of even N plans N/2)
    Nux32s fwdScaleOn;
    Nux32s invScaleOn;
    T scale;           // 1/N or 1/sqrt(N); 0 for flag 8
    Nux32s hint;
    Nux32s bufSize;    // bytes a transform needs, 16 of them slack for alignment
    Nux32s usesFFT;    // N > 4 a power of two: every transform runs `fft`
    Nux32s outOfOrder; // the out-of-order plan is in use
    Nux32s bluesteinLen;
    T* directTable;
    T* realFwdTable;
    T* realInvTable;
    T* chirp;
    T* filterSpectrum;
    void* fft;
    void* bluesteinFFT;
    Nux32s mixedRadix;
    Nux32s lastStage;
    Nux32s* digitRev;
    Stage<T> stages[kMaxStages];
};

// The index part of a direct table of length n: 2n offsets after the n
// complex entries.
template <class T>
inline const Nux32s* directIndex(const T* table, int n) {
    return static_cast<const Nux32s*>(static_cast<const void*>(table + 2 * std::ptrdiff_t(n)));
}

// The precisions' differences.
template <class T>
struct Prec;

template <>
struct Prec<float> {
    static constexpr Nux32u kIdC = kIdC_32fc, kIdSplit = kIdC_32f, kIdR = kIdR_32f, kIdOutOrd = kIdOutOrd_32fc;
    // Sub-transforms of at most this many points run breadth first.
    static constexpr int kBlock = 2000;
    // Shortest mixed-radix length whose out-of-order context runs out of order.
    static constexpr int kOutOrdMin = 2001;
    // The largest complex FFT order that can be created.
    static constexpr int kFFTMaxOrder = 27;
    // 1/N in single precision; 1/sqrt(N) in double, then rounded.
    static float invN(int n) { return 1.0f / float(n); }
    static float invSqrtN(int n) { return float(1.0 / std::sqrt(double(n))); }
};

template <>
struct Prec<double> {
    static constexpr Nux32u kIdC = kIdC_64fc, kIdSplit = kIdC_64f, kIdR = kIdR_64f, kIdOutOrd = kIdOutOrd_64fc;
    static constexpr int kBlock = 500;
    static constexpr int kOutOrdMin = 5001;
    static constexpr int kFFTMaxOrder = 26;
    static double invN(int n) { return 1.0 / double(n); }
    static double invSqrtN(int n) { return 1.0 / std::sqrt(double(n)); }
};

// ---- plan building (transforms/kernels/dft_plan.cpp) ----

// n complex values exp(-2 pi i k/n), k < n, from the C runtime's sin and cos
// of part of the circle and the symmetries; NULL when the allocation fails
// or the table would not fit in a 32-bit byte count.
template <class T>
T* twiddleTable(long long n);
// Direct table of length n from a table of tn points (n divides tn).
template <class T>
T* directTable(int n, const T* tw, long long tn);
// Fills factor, subLength and stride of the stages and lastStage; false when
// l does not factor.
template <class T>
bool factorize(Spec<T>* s, long long l);
// Work-buffer bytes of a factored plan of complex length l (64 bits).
template <class T>
long long mixedRadixBufSize(const Spec<T>* s, long long l);
// The rest of the plan (blocking, radix tables, twiddles, digit reversal or
// the out-of-order twiddle order) from a table of tn points; 0 or -9.
template <class T>
NuxStatus mixedRadixInit(Spec<T>* s, int l, const T* tw, long long tn);
// Split tables of a real context of even n from its n-point table.
template <class T>
T* splitTableFwd(int n, const T* tw);
template <class T>
T* splitTableInv(int n, const T* tw);
// Smallest power of two M >= 2l - 1, and its order.
inline int bluesteinOrder(long long l) {
    int order = 0;
    while ((1ll << order) < 2 * l - 1) ++order;
    return order;
}
// Chirp, filter spectrum and FFT of Bluestein's method for length l from a
// table of tn points (tn = l or 2l); sets bufSize.  0, -9 or an FFT status.
template <class T>
NuxStatus bluesteinInit(Spec<T>* s, int l, const T* tw, long long tn);
// The chirp filter of Bluestein's method for length l over M = 2^order
// points, which the DCT's convolution path shares: chirp[k] =
// exp(-pi i k^2 / l) (k < l) from the 2l-point twiddle table t2 (NULL: one is
// built for the call), the FFT of the mirrored conjugate chirp scaled by 1/M,
// and its complex FFT context (flag 8, hint 0).  0, -9 or an FFT status; what
// was allocated stays in the three outputs for the caller to release.
template <class T>
NuxStatus chirpFilterInit(int l, int order, const T* t2, T*& chirp, T*& filter, void*& fft);
// w (M values: the weighted input, then zeros) convolved with the filter in
// place; the FFT's work area follows w's M values.  0 or an FFT status.
template <class T>
NuxStatus chirpConvolve(const T* filter, const void* fft, int m, T* w);
// Releases everything but `fft`, clears the id word, releases the record.
template <class T>
void freeSpec(Spec<T>* s);

}  // namespace nuxs::dft

extern "C++" {

// ---- services of the DFT to the other transforms of this family ----
// n-point twiddle table exp(-2 pi i k/n) (n >= 1), from nuxsMalloc_8s;
// NULL when the allocation fails.  Released with nuxsFree.
Nux32fc* ownsDFTTwiddleTable_32fc(int n);
Nux64fc* ownsDFTTwiddleTable_64fc(int n);
// pDst[k] = pA[k] * pB[k] (complex products), k < n; pDst may be pA or pB.
void ownsMul_32fc(const Nux32fc* pA, const Nux32fc* pB, Nux32fc* pDst, int n);
void ownsMul_64fc(const Nux64fc* pA, const Nux64fc* pB, Nux64fc* pDst, int n);
// pDst[k] = conj(pSrc[k]) (the sign of every imaginary part flipped), k < n.
void ownsConjCopy_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int n);
void ownsConjCopy_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int n);
// n complex zeros.
void ownsZero_32fc(Nux32fc* pDst, int n);
void ownsZero_64fc(Nux64fc* pDst, int n);

// ---- direct O(n^2) kernels (transforms/kernels/dft_direct.cpp) ----
// Unnormalised DFT of any length n >= 1 with a direct table of length n;
// direction < 0 inverse, else forward; pBuffer (16-byte aligned) holds n
// complex values (n values for the real kernels); source may be destination.
void ownsDFTDirect_32fc(const Nux32f* pSrc, Nux32f* pDst, int n, int direction, const Nux32f* pTable,
                        Nux32f* pBuffer);
void ownsDFTDirect_64fc(const Nux64f* pSrc, Nux64f* pDst, int n, int direction, const Nux64f* pTable,
                        Nux64f* pBuffer);
void ownsDFTDirect_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm, int n,
                       int direction, const Nux32f* pTable, Nux32f* pBuffer);
void ownsDFTDirect_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstRe, Nux64f* pDstIm, int n,
                       int direction, const Nux64f* pTable, Nux64f* pBuffer);
// Real forward into Perm, real inverse from Perm.
void ownsDFTDirectFwd_R_32f(const Nux32f* pSrc, Nux32f* pDst, int n, const Nux32f* pTable, Nux32f* pBuffer);
void ownsDFTDirectFwd_R_64f(const Nux64f* pSrc, Nux64f* pDst, int n, const Nux64f* pTable, Nux64f* pBuffer);
void ownsDFTDirectInv_R_32f(const Nux32f* pSrc, Nux32f* pDst, int n, const Nux32f* pTable, Nux32f* pBuffer);
void ownsDFTDirectInv_R_64f(const Nux64f* pSrc, Nux64f* pDst, int n, const Nux64f* pTable, Nux64f* pBuffer);

}  // extern "C++"
