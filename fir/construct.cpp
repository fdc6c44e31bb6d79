// Single-rate FIR states: size query, construction in library memory and in
// caller memory, release.  For each pair of NUXS_FIR_PAIRS (fir/pairs.h):
//
//   nuxsFIRGetStateSize<pair>   one entry point per taps type (the others are aliases)
//   nuxsFIRInitAlloc<pair>      with an FFT for block filtering from 64 (32f),
//                               16 (32fc, 64fc) or 32 (64f) taps
//   nuxsFIRInit<pair>           in the caller's block, never with an FFT
//   nuxsFIRFree<pair>           single-rate and multi-rate ids of the pair
//
// One core per taps type does the work; the wrappers check the arguments
// and pass the pair's id and the data type of its initial delay line.
#include "core/checks.h"
#include "fir/pairs.h"
#include "fir/state.h"

namespace nuxs::fir {
namespace {

// The replicated taps of the kernels (fir/kernels/direct.h, fir/kernels/one.h),
// from the reversed copy: tap k is rev[L-1-k].
template <class Tp>
void fillReplicated(State* s) {
    const int L = s->tapsLen;
    const Tp* rev = static_cast<const Tp*>(s->pTapsRev);
    auto tap = [&](int k) { return rev[L - 1 - k]; };
    if constexpr (std::is_same_v<Tp, Nux32f>) {
        float* r = static_cast<float*>(s->pTapsRep);
        for (int k = 0; k < L; ++k)
            for (int q = 0; q < 4; ++q) r[4 * k + q] = tap(k);
    } else if constexpr (std::is_same_v<Tp, Nux64f>) {
        double* r = static_cast<double*>(s->pTapsRep);
        for (int k = 0; k < L; ++k) r[2 * k] = r[2 * k + 1] = tap(k);
    } else if constexpr (std::is_same_v<Tp, Nux64fc>) {
        double* r = static_cast<double*>(s->pTapsRep);
        for (int k = 0; k < L; ++k) {
            r[4 * k] = tap(k).re;
            r[4 * k + 1] = tap(k).im;
            r[4 * k + 2] = tap(k).im;
            r[4 * k + 3] = tap(k).re;
        }
    } else {
        // 8 floats per tap for the block kernel, then for the one-sample
        // kernel the reversed taps conjugated and, tapsCplxStride floats
        // further on, the reversed taps with re and im swapped.
        float* r = static_cast<float*>(s->pTapsRep);
        const int stride = (2 * L + 7) & ~7;
        s->tapsCplxStride = stride;
        zeroElems(r + 8 * std::int64_t(L), 4 * std::int64_t(L) + 12);
        for (int k = 0; k < L; ++k) {
            const float re = tap(k).re, im = tap(k).im;
            float* g = r + 8 * std::int64_t(k);
            g[0] = g[1] = g[2] = g[3] = re;
            g[4] = -im, g[5] = im, g[6] = -im, g[7] = im;
        }
        float* conj = r + 8 * std::int64_t(L);
        float* swapped = conj + stride;
        for (int j = 0; j < L; ++j) {
            conj[2 * j] = rev[j].re, conj[2 * j + 1] = -rev[j].im;
            swapped[2 * j] = rev[j].im, swapped[2 * j + 1] = rev[j].re;
        }
    }
}

// The spectrum of the taps zero-padded to fftLen (Perm layout for real taps),
// transformed in place with the first per-thread work buffer.
template <class Tp>
NuxStatus fillSpectrum(State* s, const Tp* t) {
    Tp* spec = static_cast<Tp*>(s->pTapsSpec);
    copyElems(t, spec, s->tapsLen);
    zeroElems(spec + s->tapsLen, std::int64_t(s->fftLen) - s->tapsLen);
    return Taps<Tp>::fwd(spec, spec, static_cast<const typename Taps<Tp>::Spec*>(s->pFFTSpec),
                         static_cast<Nux8u*>(s->pFFTBufs));
}

template <class Tp>
void fillTaps(State* s, const Tp* t) {
    const int L = s->tapsLen;
    Tp* rev = static_cast<Tp*>(s->pTapsRev);
    for (int i = 0; i < L; ++i) rev[i] = loadAny(t + (L - 1 - i));
    fillReplicated<Tp>(s);
}

// The live window (elements 0..L-1, oldest first) from the caller's delay
// line (most recent first), or zeros.
template <class Tp, class D>
void fillDelay(State* s, const D* dly) {
    const int L = s->tapsLen;
    Tp* d = static_cast<Tp*>(s->pDlyBuf);
    if (dly == nullptr) {
        zeroElems(d, L);
        return;
    }
    for (int i = 0; i < L; ++i) d[i] = Sample<Tp, D>::in(loadAny(dly + (L - 1 - i)));
}

// The fields that Init and InitAlloc set alike.
template <class Tp, class D>
void fillCommon(State* s, const Tp* taps, int L, const D* dly, Nux32u id) {
    s->id = id;
    s->tapsLen = L;
    s->stageLen = singleRateStage<Tp>(L);
    s->dlyLen = L;
    s->dlyOffset = 0;
    s->pPhaseIdx = nullptr;
    fillTaps(s, taps);
    fillDelay<Tp>(s, dly);
}

template <class Tp>
NuxStatus sizeCore(int tapsLen, int* pSize) {
    const std::int64_t size = stateSizeQuery<Tp>(tapsLen, maxThreads());
    if (size > kMaxBytes) return nuxStsMemAllocErr;
    *pSize = int(size);
    return nuxStsNoErr;
}

template <class Tp, class D>
NuxStatus initCore(State** ppState, const Tp* taps, int L, const D* dly, Nux8u* pBuffer, Nux32u id) {
    const SingleRateSizes z = singleRateSizes<Tp>(L);
    if (stateSizeQuery<Tp>(L, maxThreads()) > kMaxBytes) return nuxStsMemAllocErr;
    Nux8u* base = pBuffer + ((0 - std::uintptr_t(pBuffer)) & 15);
    State* s = reinterpret_cast<State*>(base);
    ownsZero_8u(s, std::size_t(kHeaderBytes));
    std::int64_t at = kHeaderBytes;
    s->pTapsRev = base + at;
    s->pDlyBuf = base + (at += z.a);
    s->pTapsRep = base + (at += z.b);
    s->pScratch = base + (at += z.x);
    s->pFFTBlocks = s->pScratch;
    s->pFFTBufs = nullptr;
    s->pThreadStatus = nullptr;
    s->pFFTSpec = nullptr;
    s->pTapsSpec = nullptr;
    s->fftLen = -1;
    s->fftBufSize = 0;
    s->isAllocated = 0;
    fillCommon(s, taps, L, dly, id);
    *ppState = s;
    return nuxStsNoErr;
}

// InitAlloc.  Sizes are formed in 64 bits and refused (-9, nothing written)
// when they do not fit; after that every failure leaves NULL in *ppState and
// releases what was built: the state's address reaches the caller only with
// a complete state.
template <class Tp, class D>
NuxStatus initAllocCore(State** ppState, const Tp* taps, int L, const D* dly, Nux32u id) {
    using TT = Taps<Tp>;
    using Spec = typename TT::Spec;
    const std::int64_t T = maxThreads();
    const SingleRateSizes z = singleRateSizes<Tp>(L);
    const std::int64_t ts = roundUp16(4 * T);
    int order = 0;
    std::int64_t n = 0;
    if (L >= TT::kFftFrom) {
        order = fftOrderFor(L);
        if (order < 0) return nuxStsMemAllocErr;
        n = std::int64_t(1) << order;
    }
    const std::int64_t blockBytes = n > 0 ? roundUp16(n * TT::kElem) : 0;
    // The terms of the allocation; with 16 bytes per thread the header and
    // its rounding come out of those and 96 bytes more.
    auto total = [&](std::int64_t w) {
        return z.a + z.b + z.x + ts + blockBytes + T * w + T * blockBytes + TT::kScratch +
               (TT::kQueryPerThread ? 16 * T + kHeaderBytes - 16 : kHeaderBytes);
    };
    if (total(0) > kMaxBytes) return nuxStsMemAllocErr;

    Spec* spec = nullptr;
    std::int64_t w = 0;
    auto fail = [&](NuxStatus st) {
        if (spec != nullptr) TT::fftFree(spec);
        *ppState = nullptr;
        return st;
    };
    if (n > 0) {
        // Whatever the context's own status, a context that cannot be made
        // is memory the state cannot have.
        if (TT::fftCreate(&spec, order) != nuxStsNoErr || spec == nullptr) {
            spec = nullptr;
            return fail(nuxStsMemAllocErr);
        }
        int reported = 0;
        if (const NuxStatus st = TT::fftBufSize(spec, &reported); st != nuxStsNoErr) return fail(st);
        w = TT::kComplex ? roundUp16(reported) : reported;
        if (total(w) > kMaxBytes) return fail(nuxStsMemAllocErr);
    }
    Nux8u* base = nuxsMalloc_8u(int(total(w)));
    if (base == nullptr) return fail(nuxStsMemAllocErr);

    State* s = reinterpret_cast<State*>(base);
    ownsZero_8u(s, std::size_t(kHeaderBytes));
    std::int64_t at = kHeaderBytes;
    s->pTapsRev = base + at;
    s->pDlyBuf = base + (at += z.a);
    s->pThreadStatus = reinterpret_cast<Nux32s*>(base + (at += z.b));
    s->pTapsRep = base + (at += ts);
    Nux8u* spectrum = base + (at += z.x);
    Nux8u* bufs = base + (at += blockBytes);
    s->pFFTBlocks = base + (at += T * w);
    s->pScratch = base + (at += T * blockBytes);
    s->pFFTSpec = spec;
    s->fftBufSize = Nux32s(w);
    s->isAllocated = 1;
    fillCommon(s, taps, L, dly, id);
    if (n > 0) {
        s->fftLen = Nux32s(n);
        s->pTapsSpec = spectrum;
        s->pFFTBufs = w > 0 ? bufs : nullptr;
        if (const NuxStatus st = fillSpectrum(s, taps); st != nuxStsNoErr) {
            nuxsFree(base);
            return fail(st);
        }
    } else {
        s->fftLen = -1;
        s->pTapsSpec = nullptr;
        s->pFFTBufs = nullptr;
        s->pFFTBlocks = s->pScratch;
    }
    *ppState = s;
    return nuxStsNoErr;
}

template <class Tp>
NuxStatus freeCore(State* s, Nux32u idSingle, Nux32u idMulti) {
    if (s == nullptr) return nuxStsNullPtrErr;
    if (s->id != idSingle && s->id != idMulti) return nuxStsContextMatchErr;
    if (s->isAllocated == 0) return nuxStsNoErr;
    // The release status of the context is of no use to the caller: the
    // state is gone either way.
    if (s->pFFTSpec != nullptr) Taps<Tp>::fftFree(static_cast<typename Taps<Tp>::Spec*>(s->pFFTSpec));
    nuxsFree(s);
    return nuxStsNoErr;
}

}  // namespace

template <class Tp>
NuxStatus setTapsSingleRate(State* s, const Tp* pTaps) {
    fillTaps(s, pTaps);
    if (s->pFFTSpec == nullptr) return nuxStsNoErr;
    const NuxStatus st = fillSpectrum(s, pTaps);
    if (st != nuxStsNoErr) {
        Taps<Tp>::fftFree(static_cast<typename Taps<Tp>::Spec*>(s->pFFTSpec));
        s->pFFTSpec = nullptr;
        s->pTapsSpec = nullptr;
        s->fftLen = -1;
    }
    return st;
}
template NuxStatus setTapsSingleRate(State*, const Nux32f*);
template NuxStatus setTapsSingleRate(State*, const Nux32fc*);
template NuxStatus setTapsSingleRate(State*, const Nux64f*);
template NuxStatus setTapsSingleRate(State*, const Nux64fc*);

}  // namespace nuxs::fir

using namespace nuxs::fir;

extern "C" {

#define NUXS_FIR_CONSTRUCT(sfx, Tp, D, idSingle, idMulti)                                                      \
    NUXS_API NuxStatus nuxsFIRInitAlloc##sfx(NuxsFIRState##sfx** ppState, const Tp* pTaps, int tapsLen,      \
                                            const D* pDlyLine) {                                             \
        if (nuxs::anyNull(ppState, pTaps)) return nuxStsNullPtrErr;                                         \
        if (tapsLen < 1) return nuxStsFIRLenErr;                                                             \
        return initAllocCore(reinterpret_cast<State**>(ppState), pTaps, tapsLen, pDlyLine, idSingle);        \
    }                                                                                                        \
    NUXS_API NuxStatus nuxsFIRInit##sfx(NuxsFIRState##sfx** ppState, const Tp* pTaps, int tapsLen,           \
                                       const D* pDlyLine, Nux8u* pBuffer) {                                  \
        if (nuxs::anyNull(ppState, pTaps, pBuffer)) return nuxStsNullPtrErr;                                \
        if (tapsLen < 1) return nuxStsFIRLenErr;                                                             \
        return initCore(reinterpret_cast<State**>(ppState), pTaps, tapsLen, pDlyLine, pBuffer, idSingle);    \
    }                                                                                                        \
    NUXS_API NuxStatus nuxsFIRFree##sfx(NuxsFIRState##sfx* pState) {                                         \
        return freeCore<Tp>(reinterpret_cast<State*>(pState), idSingle, idMulti);                            \
    }
NUXS_FIR_PAIRS(NUXS_FIR_CONSTRUCT)
#undef NUXS_FIR_CONSTRUCT

// The size query: one entry point per taps type.
#define NUXS_FIR_SIZE(sfx, Tp)                                                 \
    NUXS_API NuxStatus nuxsFIRGetStateSize##sfx(int tapsLen, int* pSize) {     \
        if (pSize == nullptr) return nuxStsNullPtrErr;                         \
        if (tapsLen < 1) return nuxStsFIRLenErr;                               \
        return sizeCore<Tp>(tapsLen, pSize);                                   \
    }
NUXS_FIR_SIZE(_32f, Nux32f)
NUXS_FIR_SIZE(_32fc, Nux32fc)
NUXS_FIR_SIZE(_64f, Nux64f)
NUXS_FIR_SIZE(_64fc, Nux64fc)
#undef NUXS_FIR_SIZE

NUXS_API NuxStatus nuxsFIRGetStateSize32f_16s(int, int*) NUXS_ALIAS(nuxsFIRGetStateSize_32f);
NUXS_API NuxStatus nuxsFIRGetStateSize32fc_16sc(int, int*) NUXS_ALIAS(nuxsFIRGetStateSize_32fc);
NUXS_API NuxStatus nuxsFIRGetStateSize64f_32f(int, int*) NUXS_ALIAS(nuxsFIRGetStateSize_64f);
NUXS_API NuxStatus nuxsFIRGetStateSize64f_32s(int, int*) NUXS_ALIAS(nuxsFIRGetStateSize_64f);
NUXS_API NuxStatus nuxsFIRGetStateSize64f_16s(int, int*) NUXS_ALIAS(nuxsFIRGetStateSize_64f);
NUXS_API NuxStatus nuxsFIRGetStateSize64fc_32fc(int, int*) NUXS_ALIAS(nuxsFIRGetStateSize_64fc);
NUXS_API NuxStatus nuxsFIRGetStateSize64fc_32sc(int, int*) NUXS_ALIAS(nuxsFIRGetStateSize_64fc);
NUXS_API NuxStatus nuxsFIRGetStateSize64fc_16sc(int, int*) NUXS_ALIAS(nuxsFIRGetStateSize_64fc);

}  // extern "C"
