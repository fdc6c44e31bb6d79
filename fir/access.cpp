// Taps and delay lines of every FIR state with floating-point taps, single-
// rate or multi-rate.  For each pair of NUXS_FIR_PAIRS (fir/pairs.h):
//
//   nuxsFIRSetTaps<pair>     (pTaps, pState)      every form of the taps rebuilt
//   nuxsFIRGetTaps<pair>     (pState, pTaps)      from the reversed copy
//   nuxsFIRSetDlyLine<pair>  (pState, pDlyLine)   NULL: zeros; dlyOffset back to 0
//   nuxsFIRGetDlyLine<pair>  (pState, pDlyLine)   most recent sample first
//
// The caller's vectors are in forward order (tap 0, the most recent sample
// first); the state keeps the taps reversed and its window oldest first.  A
// single-rate delay buffer holds the taps type (samples converted exactly
// on the way in, so that they come back unchanged), a multi-rate one the
// data type itself.
#include "core/checks.h"
#include "fir/pairs.h"
#include "fir/state.h"

namespace nuxs::fir {
namespace {

inline bool ownsId(const State* s, Nux32u idSingle, Nux32u idMulti) {
    return s->id == idSingle || s->id == idMulti;
}

template <class Tp>
NuxStatus setTaps(const Tp* pTaps, State* s, Nux32u idSingle, Nux32u idMulti) {
    if (nuxs::anyNull(pTaps, s)) return nuxStsNullPtrErr;
    if (s->id == idSingle) return setTapsSingleRate(s, pTaps);
    if (s->id == idMulti) return multiRateSetTaps(s, pTaps);
    return nuxStsContextMatchErr;
}

template <class Tp>
NuxStatus getTaps(const State* s, Tp* pTaps, Nux32u idSingle, Nux32u idMulti) {
    if (nuxs::anyNull(s, pTaps)) return nuxStsNullPtrErr;
    if (!ownsId(s, idSingle, idMulti)) return nuxStsContextMatchErr;
    const Tp* rev = static_cast<const Tp*>(s->pTapsRev);
    const int L = s->tapsLen;
    for (int i = 0; i < L; ++i) storeAny(pTaps + i, rev[L - 1 - i]);
    return nuxStsNoErr;
}

// Element type E of the buffer, E = D for multi-rate states.
template <class Tp, class D, class E>
void writeWindow(State* s, const D* dly) {
    E* buf = static_cast<E*>(s->pDlyBuf);
    const int n = s->dlyLen;
    s->dlyOffset = 0;
    if (dly == nullptr) {
        ownsZero_8u(buf, std::size_t(n) * sizeof(E));
        return;
    }
    for (int i = 0; i < n; ++i) {
        if constexpr (std::is_same_v<E, D>)
            buf[i] = loadAny(dly + (n - 1 - i));
        else
            buf[i] = Sample<Tp, D>::in(loadAny(dly + (n - 1 - i)));
    }
}

template <class Tp, class D, class E>
void readWindow(const State* s, D* dly) {
    const E* w = static_cast<const E*>(s->pDlyBuf) + s->dlyOffset;
    const int n = s->dlyLen;
    for (int i = 0; i < n; ++i) {
        if constexpr (std::is_same_v<E, D>)
            storeAny(dly + i, w[n - 1 - i]);
        else
            storeAny(dly + i, Sample<Tp, D>::out(w[n - 1 - i]));
    }
}

template <class Tp, class D>
NuxStatus setDlyLine(State* s, const D* pDlyLine, Nux32u idSingle, Nux32u idMulti) {
    if (s == nullptr) return nuxStsNullPtrErr;
    if (s->id == idSingle)
        writeWindow<Tp, D, Tp>(s, pDlyLine);
    else if (s->id == idMulti)
        writeWindow<Tp, D, D>(s, pDlyLine);
    else
        return nuxStsContextMatchErr;
    return nuxStsNoErr;
}

template <class Tp, class D>
NuxStatus getDlyLine(const State* s, D* pDlyLine, Nux32u idSingle, Nux32u idMulti) {
    if (nuxs::anyNull(s, pDlyLine)) return nuxStsNullPtrErr;
    if (s->id == idSingle)
        readWindow<Tp, D, Tp>(s, pDlyLine);
    else if (s->id == idMulti)
        readWindow<Tp, D, D>(s, pDlyLine);
    else
        return nuxStsContextMatchErr;
    return nuxStsNoErr;
}

}  // namespace
}  // namespace nuxs::fir

using namespace nuxs::fir;

extern "C" {

#define NUXS_FIR_ACCESS(sfx, Tp, D, idSingle, idMulti)                                                        \
    NUXS_API NuxStatus nuxsFIRSetTaps##sfx(const Tp* pTaps, NuxsFIRState##sfx* pState) {                     \
        return setTaps(pTaps, reinterpret_cast<State*>(pState), idSingle, idMulti);                          \
    }                                                                                                        \
    NUXS_API NuxStatus nuxsFIRGetTaps##sfx(const NuxsFIRState##sfx* pState, Tp* pTaps) {                     \
        return getTaps(reinterpret_cast<const State*>(pState), pTaps, idSingle, idMulti);                    \
    }                                                                                                        \
    NUXS_API NuxStatus nuxsFIRSetDlyLine##sfx(NuxsFIRState##sfx* pState, const D* pDlyLine) {                \
        return setDlyLine<Tp>(reinterpret_cast<State*>(pState), pDlyLine, idSingle, idMulti);                \
    }                                                                                                        \
    NUXS_API NuxStatus nuxsFIRGetDlyLine##sfx(const NuxsFIRState##sfx* pState, D* pDlyLine) {                \
        return getDlyLine<Tp>(reinterpret_cast<const State*>(pState), pDlyLine, idSingle, idMulti);          \
    }
NUXS_FIR_PAIRS(NUXS_FIR_ACCESS)
#undef NUXS_FIR_ACCESS

}  // extern "C"
