// Multi-rate FIR states: size query, construction in library memory and in
// caller memory, and the taps setter that SetTaps runs for multi-rate ids.
// For each pair of NUXS_FIR_PAIRS (fir/pairs.h):
//
//   nuxsFIRMRGetStateSize<pair>  (tapsLen, upFactor, downFactor, pSize); one
//                                entry point per complex taps type (the
//                                others are aliases), one per real pair
//   nuxsFIRMRInitAlloc<pair>     (ppState, pTaps, tapsLen, upFactor, upPhase,
//                                downFactor, downPhase, pDlyLine)
//   nuxsFIRMRInit<pair>          (the same, then pBuffer)
//
// Checks: the pointers (-8), tapsLen (-26), upFactor then downFactor (-29),
// upPhase then downPhase (-28), sizes beyond 2^31 - 1 (-9, nothing written).
// A real pair with both factors 1 gets a single-rate state (and its size).
// The layout after the header: reversed taps, polyphase taps, phase index
// table, delay region (delay line and staging, in the data type), scratch.
#include "core/checks.h"
#include "fir/multirate.h"
#include "fir/pairs.h"
#include "fir/state.h"

namespace nuxs::fir {
namespace {

// The phase tables of a state from its reversed taps (multirate.h).
template <class Tp>
void buildTables(State* s, const mr::Geometry& g, std::int64_t elemBytes) {
    const Tp* hr = static_cast<const Tp*>(s->pTapsRev);
    Tp* taps = static_cast<Tp*>(s->pTapsRep);
    if constexpr (Taps<Tp>::kComplex) {
        mr::buildComplex(hr, g, s->upPhase, s->downPhase, elemBytes, taps, s->pPhaseIdx);
    } else if (g.algorithm == mr::kDirect) {
        mr::buildDirect(hr, g, s->upPhase, s->downPhase, taps, s->pPhaseIdx);
    } else {
        // Rows use 4U*M of the region; the rest is never read.
        zeroElems(taps, 4 * g.W);
        mr::buildIndexTable(hr, g, s->upPhase, s->downPhase, taps, s->pPhaseIdx);
    }
}

template <class Tp>
void setReversed(State* s, const Tp* pTaps) {
    Tp* rev = static_cast<Tp*>(s->pTapsRev);
    const int L = s->tapsLen;
    for (int i = 0; i < L; ++i) rev[i] = loadAny(pTaps + (L - 1 - i));
}

// Lays the state out in `base` (16-byte aligned, blockBytes() long) and fills it.
template <class Tp, class D>
State* layOut(Nux8u* base, const mr::Geometry& g, const Tp* pTaps, int Pu, int Pd, const D* pDlyLine, Nux32u id,
              int allocated) {
    State* s = reinterpret_cast<State*>(base);
    ownsZero_8u(s, std::size_t(kHeaderBytes));
    std::int64_t at = kHeaderBytes;
    s->pTapsRev = base + at;
    s->pTapsRep = base + (at += g.rev);
    s->pPhaseIdx = reinterpret_cast<Nux32s*>(base + (at += g.taps));
    s->pDlyBuf = base + (at += g.index);
    s->pScratch = base + (at += g.delay);
    s->id = id;
    s->tapsLen = Nux32s(g.L);
    s->upFactor = Nux32s(g.U);
    s->downFactor = Nux32s(g.D);
    s->upPhase = Pu;
    s->downPhase = Pd;
    s->stageLen = Nux32s(g.S);
    s->firstOutLen = Nux32s(g.F);
    s->phaseLen = Nux32s(g.P);
    s->mrAlgorithm = g.algorithm;
    s->dlyLen = Nux32s(g.M);
    s->dlyOffset = 0;
    s->fftLen = -1;
    s->pFFTSpec = nullptr;
    s->pTapsSpec = nullptr;
    s->isAllocated = allocated;
    setReversed(s, pTaps);
    buildTables<Tp>(s, g, std::int64_t(sizeof(D)));
    ownsZero_8u(s->pDlyBuf, std::size_t(g.delay));
    if (pDlyLine != nullptr) {
        D* dly = static_cast<D*>(s->pDlyBuf);
        for (std::int64_t i = 0; i < g.M; ++i) dly[i] = loadAny(pDlyLine + (g.M - 1 - i));
    }
    return s;
}

template <class Tp>
NuxStatus sizeCore(int L, int U, int D, int* pSize) {
    const mr::Geometry g = mr::geometry<Tp>(L, U, D);
    if (!g.fits()) return nuxStsMemAllocErr;
    *pSize = int(g.querySize());
    return nuxStsNoErr;
}

template <class Tp, class D>
NuxStatus initCore(State** ppState, const Tp* pTaps, int L, int U, int Pu, int Dn, int Pd, const D* pDlyLine,
                   Nux8u* pBuffer, Nux32u id) {
    const mr::Geometry g = mr::geometry<Tp>(L, U, Dn);
    if (!g.fits()) return nuxStsMemAllocErr;
    Nux8u* base = pBuffer + ((0 - std::uintptr_t(pBuffer)) & 15);
    *ppState = layOut(base, g, pTaps, Pu, Pd, pDlyLine, id, 0);
    return nuxStsNoErr;
}

// Without memory a real pair stores NULL through ppState, a complex pair
// leaves it as it was.
template <class Tp, class D>
NuxStatus initAllocCore(State** ppState, const Tp* pTaps, int L, int U, int Pu, int Dn, int Pd, const D* pDlyLine,
                        Nux32u id) {
    const mr::Geometry g = mr::geometry<Tp>(L, U, Dn);
    if (!g.fits()) return nuxStsMemAllocErr;
    Nux8u* base = nuxsMalloc_8u(int(g.blockBytes()));
    if (base == nullptr) {
        if constexpr (!Taps<Tp>::kComplex) *ppState = nullptr;
        return nuxStsMemAllocErr;
    }
    *ppState = layOut(base, g, pTaps, Pu, Pd, pDlyLine, id, 1);
    return nuxStsNoErr;
}

// The data element of a multi-rate id of complex taps, in bytes (the unit of
// the phase increments).
std::int64_t complexElemBytes(Nux32u id) {
#define NUXS_FIR_ELEM(sfx, Tp, D, idSingle, idMulti) \
    if (id == idMulti) return std::int64_t(sizeof(D));
    NUXS_FIR_PAIRS(NUXS_FIR_ELEM)
#undef NUXS_FIR_ELEM
    return 0;
}

template <class Tp>
NuxStatus setTapsCore(State* s, const Tp* pTaps) {
    if (nuxs::anyNull(pTaps, s)) return nuxStsNullPtrErr;
    // The same geometry, and so the same layout, as construction chose.
    const mr::Geometry g = mr::geometry<Tp>(s->tapsLen, s->upFactor, s->downFactor);
    setReversed(s, pTaps);
    buildTables<Tp>(s, g, Taps<Tp>::kComplex ? complexElemBytes(s->id) : 0);
    return nuxStsNoErr;
}

}  // namespace

NuxStatus multiRateSetTaps(State* s, const Nux32f* pTaps) { return setTapsCore(s, pTaps); }
NuxStatus multiRateSetTaps(State* s, const Nux32fc* pTaps) { return setTapsCore(s, pTaps); }
NuxStatus multiRateSetTaps(State* s, const Nux64f* pTaps) { return setTapsCore(s, pTaps); }
NuxStatus multiRateSetTaps(State* s, const Nux64fc* pTaps) { return setTapsCore(s, pTaps); }

}  // namespace nuxs::fir

using namespace nuxs::fir;

extern "C" {

#define NUXS_FIR_MR_CONSTRUCT(sfx, Tp, D, idSingle, idMulti)                                                        \
    NUXS_API NuxStatus nuxsFIRMRInitAlloc##sfx(NuxsFIRState##sfx** ppState, const Tp* pTaps, int tapsLen,          \
                                              int upFactor, int upPhase, int downFactor, int downPhase,          \
                                              const D* pDlyLine) {                                                 \
        if (nuxs::anyNull(ppState, pTaps)) return nuxStsNullPtrErr;                                                \
        if (const NuxStatus st = nuxs::checkMultiRateShape(tapsLen, upFactor, downFactor)) return st;                          \
        if (const NuxStatus st = nuxs::checkMultiRatePhases(upFactor, upPhase, downFactor, downPhase)) return st;                \
        if (!Taps<Tp>::kComplex && upFactor == 1 && downFactor == 1)                                               \
            return nuxsFIRInitAlloc##sfx(ppState, pTaps, tapsLen, pDlyLine);                                       \
        return initAllocCore(reinterpret_cast<State**>(ppState), pTaps, tapsLen, upFactor, upPhase, downFactor,    \
                             downPhase, pDlyLine, idMulti);                                                        \
    }                                                                                                              \
    NUXS_API NuxStatus nuxsFIRMRInit##sfx(NuxsFIRState##sfx** ppState, const Tp* pTaps, int tapsLen, int upFactor, \
                                         int upPhase, int downFactor, int downPhase, const D* pDlyLine,          \
                                         Nux8u* pBuffer) {                                                         \
        if (nuxs::anyNull(ppState, pTaps, pBuffer)) return nuxStsNullPtrErr;                                      \
        if (const NuxStatus st = nuxs::checkMultiRateShape(tapsLen, upFactor, downFactor)) return st;                          \
        if (const NuxStatus st = nuxs::checkMultiRatePhases(upFactor, upPhase, downFactor, downPhase)) return st;                \
        if (!Taps<Tp>::kComplex && upFactor == 1 && downFactor == 1)                                               \
            return nuxsFIRInit##sfx(ppState, pTaps, tapsLen, pDlyLine, pBuffer);                                   \
        return initCore(reinterpret_cast<State**>(ppState), pTaps, tapsLen, upFactor, upPhase, downFactor,         \
                        downPhase, pDlyLine, pBuffer, idMulti);                                                    \
    }
NUXS_FIR_PAIRS(NUXS_FIR_MR_CONSTRUCT)
#undef NUXS_FIR_MR_CONSTRUCT

// The size query: real pairs each under their own name (with both factors 1
// the single-rate size), complex taps one entry point per taps type.
#define NUXS_FIR_MR_SIZE(sfx, Tp)                                                                            \
    NUXS_API NuxStatus nuxsFIRMRGetStateSize##sfx(int tapsLen, int upFactor, int downFactor, int* pSize) {   \
        if (pSize == nullptr) return nuxStsNullPtrErr;                                                       \
        if (const NuxStatus st = nuxs::checkMultiRateShape(tapsLen, upFactor, downFactor)) return st;                    \
        if (!Taps<Tp>::kComplex && upFactor == 1 && downFactor == 1)                                         \
            return nuxsFIRGetStateSize##sfx(tapsLen, pSize);                                                 \
        return sizeCore<Tp>(tapsLen, upFactor, downFactor, pSize);                                           \
    }
NUXS_FIR_MR_SIZE(_32f, Nux32f)
NUXS_FIR_MR_SIZE(32f_16s, Nux32f)
NUXS_FIR_MR_SIZE(_32fc, Nux32fc)
NUXS_FIR_MR_SIZE(_64f, Nux64f)
NUXS_FIR_MR_SIZE(64f_32f, Nux64f)
NUXS_FIR_MR_SIZE(64f_32s, Nux64f)
NUXS_FIR_MR_SIZE(64f_16s, Nux64f)
NUXS_FIR_MR_SIZE(_64fc, Nux64fc)
#undef NUXS_FIR_MR_SIZE

NUXS_API NuxStatus nuxsFIRMRGetStateSize32fc_16sc(int, int, int, int*) NUXS_ALIAS(nuxsFIRMRGetStateSize_32fc);
NUXS_API NuxStatus nuxsFIRMRGetStateSize64fc_32fc(int, int, int, int*) NUXS_ALIAS(nuxsFIRMRGetStateSize_64fc);
NUXS_API NuxStatus nuxsFIRMRGetStateSize64fc_32sc(int, int, int, int*) NUXS_ALIAS(nuxsFIRMRGetStateSize_64fc);
NUXS_API NuxStatus nuxsFIRMRGetStateSize64fc_16sc(int, int, int, int*) NUXS_ALIAS(nuxsFIRMRGetStateSize_64fc);

}  // extern "C"
