// The bodies of the single-rate direct kernels (fir/kernels/direct.h), over
// policies that say how one tap's product with the samples is formed for a
// vector of outputs and for a single output.  A kernel for another source
// type (samples converted as they are loaded) is a new policy pair.
//
// A policy P supplies
//   T, S, D      taps part type, source element, destination element;
//   V, kOut      the register type and the number of outputs it holds;
//   product(rep, j, x)   tap j times the samples from x on (x[0] for output 0
//                        of the register, x[1] for output 1, ...);
//   store<Aligned>(d, v) the kOut outputs of v to d.
#pragma once

#include <cstdint>

#include "core/simd.h"
#include "fir/fir.h"
#include "fir/kernels/loads.h"

namespace nuxs::fir::direct {

// Taps j, j-1, ..., j-r+1 (r = 1..4) times the samples from x on: ((p0 + p1) + (p2 + p3)) for a whole group, (p0 + p1) + p2 and
// shorter for the last one.
template <class P>
inline typename P::V group(const typename P::T* rep, const typename P::S* x, int j, int r) {
    if (r == 4)
        return (P::product(rep, j, x) + P::product(rep, j - 1, x + 1)) +
               (P::product(rep, j - 2, x + 2) + P::product(rep, j - 3, x + 3));
    typename P::V g = P::product(rep, j, x);
    if (r >= 2) g = g + P::product(rep, j - 1, x + 1);
    if (r == 3) g = g + P::product(rep, j - 2, x + 2);
    return g;
}

// NV registers of consecutive outputs, from the samples at x on: the groups
// of four taps from the oldest sample on, added in turn.
template <class P, int NV, bool Aligned>
inline void outputs(const typename P::T* rep, const typename P::S* x, typename P::D* dst, int L) {
    using V = typename P::V;
    V acc[NV];
    for (int v = 0; v < NV; ++v) acc[v] = group<P>(rep, x + v * P::kOut, L - 1, L < 4 ? L : 4);
    int k = 4;  // offset of the group's oldest sample; it meets tap L-1-k
    for (; k + 4 <= L; k += 4)
        for (int v = 0; v < NV; ++v) acc[v] = acc[v] + group<P>(rep, x + v * P::kOut + k, L - 1 - k, 4);
    if (k < L)
        for (int v = 0; v < NV; ++v) acc[v] = acc[v] + group<P>(rep, x + v * P::kOut + k, L - 1 - k, L - k);
    for (int v = 0; v < NV; ++v) P::template store<Aligned>(dst + v * P::kOut, acc[v]);
}

// The whole run: single outputs (policy One) until the destination is on a
// 16-byte boundary, blocks of three registers and of one register (policy
// Vec), single outputs for the tail.  Three accumulators, the four taps of a
// group and the products in flight fill the 16 registers of x86_64; a fourth
// accumulator makes the compiler keep them on the stack.  A destination that whole elements
// cannot bring to a boundary is written with unaligned stores throughout.
template <class Vec, class One>
inline void run(const typename Vec::T* rep, const typename Vec::S* src, typename Vec::D* dst, int count, int L) {
    using D = typename Vec::D;
    constexpr int kRegs = 3;
    constexpr int kBlock = kRegs * Vec::kOut;
    int i = 0;
    const std::uintptr_t mis = std::uintptr_t(dst) & 15;
    if (mis % sizeof(D) != 0) {
        for (; i + kBlock <= count; i += kBlock) outputs<Vec, kRegs, false>(rep, src + i, dst + i, L);
        for (; i + Vec::kOut <= count; i += Vec::kOut) outputs<Vec, 1, false>(rep, src + i, dst + i, L);
    } else {
        for (; i < count && !simd::aligned16(dst + i); ++i) outputs<One, 1, false>(rep, src + i, dst + i, L);
        for (; i + kBlock <= count; i += kBlock) outputs<Vec, kRegs, true>(rep, src + i, dst + i, L);
        for (; i + Vec::kOut <= count; i += Vec::kOut) outputs<Vec, 1, true>(rep, src + i, dst + i, L);
    }
    for (; i < count; ++i) outputs<One, 1, false>(rep, src + i, dst + i, L);
}

// Loads at any address (the caller's vectors need not be aligned even to
// their own element size; loadAny and storeAny of fir/fir.h for single
// values): two floats into the low half of a register, one double into both lanes.
inline __m128 loadPair(const void* p) { return _mm_loadl_pi(_mm_setzero_ps(), static_cast<const __m64*>(p)); }
inline __m128d loadDup(const double* p) { return _mm_set1_pd(loadAny(p)); }

// ---- policies of the taps' own data types -----------------------------------------------

// Real taps of element E over samples of S (E itself, or a type whose
// samples are converted exactly as they are loaded): one register holds
// kOut = 16 / sizeof(E) outputs, and tap j is kOut copies of h[j] at rep + kOut*j.
template <class E, class Src = E>
struct Real {
    using L = simd::Lane<E>;
    using T = E;
    using S = Src;
    using D = E;
    using V = typename L::V;
    static constexpr int kOut = int(L::kScalars);
    static V product(const T* rep, int j, const S* x) {
        return L::template load<true>(rep + kOut * j) * mrk::Load<E, Src>::full(x);
    }
    template <bool A> static void store(D* d, V v) { L::template store<A>(d, v); }
};
template <class E, class Src = E>
struct RealOne {
    using T = E;
    using S = Src;
    using D = E;
    using V = E;
    static constexpr int kOut = 1;
    static V product(const T* rep, int j, const S* x) { return rep[Real<E>::kOut * j] * mrk::Load<E, Src>::one(x); }
    template <bool A> static void store(D* d, V v) { storeAny(d, v); }
};

// 32fc taps: tap j is (re, re, re, re) and (-im, im, -im, im) of h[j]; two
// complex samples times the first plus the same samples with
// their parts swapped times the second give both complex products with two
// multiplies and one add, the sign already folded into the taps.
inline __m128 cplxProduct32(const Nux32f* rep, int j, __m128 x) {
    const __m128 swapped = _mm_shuffle_ps(x, x, _MM_SHUFFLE(2, 3, 0, 1));
    return x * _mm_load_ps(rep + 8 * j) + swapped * _mm_load_ps(rep + 8 * j + 4);
}
// Out = 2: two complex outputs per register; Out = 1: one, in the low half
// (the same lane arithmetic).  Samples of 32fc or of 16sc (converted as loaded).
template <int Out, class Src = Nux32fc>
struct Cplx32 {
    using T = Nux32f;
    using S = Src;
    using D = Nux32fc;
    using V = __m128;
    using Ld = mrk::Load<float, mrk::Part<Src>>;
    static constexpr int kOut = Out;
    static V product(const T* rep, int j, const S* x) {
        const auto* parts = reinterpret_cast<const mrk::Part<Src>*>(x);
        return cplxProduct32(rep, j, Out == 2 ? Ld::full(parts) : Ld::half(parts));
    }
    template <bool A> static void store(D* d, V v) {
        if constexpr (Out == 2)
            simd::store<A>(reinterpret_cast<float*>(d), v);
        else
            _mm_storel_pi(reinterpret_cast<__m64*>(d), v);
    }
};

// ---- 64fc: every product added in turn ------------------------------------------------------

// The complex product x * h from the record (h.re, h.im, h.im, h.re):
// (x.re h.re, x.re h.im) and (x.im h.im, x.im h.re), combined by one subtract-add.
inline __m128d cplxProduct64(const Nux64f* rec, __m128d re, __m128d im) {
    return _mm_addsub_pd(re * _mm_load_pd(rec), im * _mm_load_pd(rec + 2));
}

// Sample loaders: both parts of sample x, each duplicated into both lanes.
struct Load64fc {
    using S = Nux64fc;
    static __m128d re(const S* x) { return loadDup(reinterpret_cast<const double*>(x)); }
    static __m128d im(const S* x) { return loadDup(reinterpret_cast<const double*>(x) + 1); }
};
struct Load32fc {
    using S = Nux32fc;
    static __m128d re(const S* x) { return _mm_set1_pd(double(loadAny(reinterpret_cast<const float*>(x)))); }
    static __m128d im(const S* x) { return _mm_set1_pd(double(loadAny(reinterpret_cast<const float*>(x) + 1))); }
};

template <class Load, int NV>
inline void outputs64fc(const Nux64f* rep, const typename Load::S* x, Nux64fc* dst, int L, bool aligned) {
    __m128d acc[NV];
    for (int v = 0; v < NV; ++v) acc[v] = cplxProduct64(rep + 4 * (L - 1), Load::re(x + v), Load::im(x + v));
    for (int k = 1; k < L; ++k) {
        const Nux64f* rec = rep + 4 * (L - 1 - k);
        for (int v = 0; v < NV; ++v) acc[v] = acc[v] + cplxProduct64(rec, Load::re(x + v + k), Load::im(x + v + k));
    }
    double* d = reinterpret_cast<double*>(dst);
    for (int v = 0; v < NV; ++v) {
        if (aligned)
            _mm_store_pd(d + 2 * v, acc[v]);
        else
            _mm_storeu_pd(d + 2 * v, acc[v]);
    }
}

template <class Load>
inline void run64fc(const Nux64f* rep, const typename Load::S* src, Nux64fc* dst, int count, int L) {
    const bool aligned = simd::aligned16(dst);
    int i = 0;
    for (; i + 4 <= count; i += 4) outputs64fc<Load, 4>(rep, src + i, dst + i, L, aligned);
    for (; i < count; ++i) outputs64fc<Load, 1>(rep, src + i, dst + i, L, aligned);
}

}  // namespace nuxs::fir::direct
