// The engines of the DFT of any length (one template per engine, both
// precisions).  None checks anything or normalises; buf is the call's work
// buffer, 16-byte aligned, of the context's bufSize.
#pragma once

#include "transforms/dft.h"

namespace nuxs::dft {

// Mixed radix, natural order: complex length L = f_0 m_0 of the plan;
// source may be destination.
template <bool Inv, class T>
void mixedRadix(const Spec<T>* s, const T* src, T* dst, T* buf);
// The same on split vectors (any source vector may be any destination vector).
template <bool Inv, class T>
void mixedRadixSplit(const Spec<T>* s, const T* sre, const T* sim, T* dre, T* dim, T* buf);
// Mixed radix, real data of odd length N: forward into Perm, inverse from it.
template <bool Inv, class T>
void mixedRadixReal(const Spec<T>* s, const T* src, T* dst, T* buf);
// Out of order: forward leaves the digit-reversed order, inverse takes it.
template <bool Inv, class T>
void outOfOrder(const Spec<T>* s, const T* src, T* dst, T* buf);

// Real even length N = 2L: the L-point spectrum of the sample pairs into Perm
// in place, and a Perm spectrum into the L values of the half-length inverse
// (src may be dst).
template <class T>
void splitFwd(T* data, int l, const T* table);
template <class T>
void splitInv(const T* src, T* dst, int l, const T* table);

// Bluestein's method (statuses of the FFT calls): complex of length l with
// source and destination viewed as l values, split of the context length,
// real odd forward into Perm and inverse from it.
template <bool Inv, class T>
NuxStatus bluestein(const Spec<T>* s, const T* src, T* dst, int l, T* buf);
template <bool Inv, class T>
NuxStatus bluesteinSplit(const Spec<T>* s, const T* sre, const T* sim, T* dre, T* dim, T* buf);
template <bool Inv, class T>
NuxStatus bluesteinReal(const Spec<T>* s, const T* src, T* dst, T* buf);

// Fixed kernels of length 3 (the lengths 1, 2 and 4 are the FFT's):
// interleaved and split complex, real forward into Perm and real inverse
// from it; the scaled forms multiply x0 and the sums and differences by
// `scale` first.
template <bool Inv, bool Scaled, class T>
void dft3(const T* src, T* dst, T scale);
template <bool Inv, bool Scaled, class T>
void dft3Split(const T* sre, const T* sim, T* dre, T* dim, T scale);
template <bool Inv, bool Scaled, class T>
void dft3Real(const T* src, T* dst, T scale);

}  // namespace nuxs::dft
