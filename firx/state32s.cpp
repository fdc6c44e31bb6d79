// FIR states with 32s taps on 16-bit data (firx/state32s.h), for the two
// kinds 32s_16s (FI09 single-rate, FI11 multi-rate) and 32sc_16sc (FI10, FI12):
//
//   nuxsFIRGetStateSize<k>    (tapsLen, pSize)
//   nuxsFIRInitAlloc<k>       (ppState, pTaps, tapsLen, tapsFactor, pDlyLine)
//   nuxsFIRInit<k>            (ppState, pTaps, tapsLen, tapsFactor, pDlyLine, pBuffer)
//   nuxsFIRMRGetStateSize<k>  (tapsLen, upFactor, downFactor, pSize)
//   nuxsFIRMRInitAlloc<k>     (ppState, pTaps, tapsLen, tapsFactor, upFactor, upPhase, downFactor, downPhase, pDlyLine)
//   nuxsFIRMRInit<k>          (the same, then pBuffer)
//   nuxsFIRSetTaps<k>         (pTaps, pState, tapsFactor)         both rates
//   nuxsFIRGetTaps<k>         (pState, pTaps, pTapsFactor)        both rates
//   nuxsFIRSetDlyLine<k>      (pState, pDlyLine)                  both rates
//   nuxsFIRGetDlyLine<k>      (pState, pDlyLine)                  both rates
//   nuxsFIR<k>_Sfs            (pSrc, pDst, numIters, pState, scaleFactor)   both rates
//   nuxsFIR<k>_ISfs           (pSrcDst, numIters, pState, scaleFactor)      both rates
//   nuxsFIROne<k>_Sfs         (src, pDstVal, pState, scaleFactor)           single rate
//   nuxsFIRFree<k>            (pState)                                      both rates
//
// Records are checked by their id word after the pointers and the count.
#include "core/checks.h"
#include "firx/state32s.h"

namespace {

using namespace nuxs::firx;

// Serves both ways of creating a single-rate state. With withBuffer set the record is built in
// memory the caller provides, which must then outlive the state; otherwise pBuffer is NULL and
// create has to obtain the memory.
template <bool C>
NuxStatus initSingleRate(State32s** pp, const typename Kind32s<C>::Tap* pTaps, int tapsLen, int tapsFactor,
                         const typename Kind32s<C>::D* pDlyLine, Nux8u* pBuffer, bool withBuffer) {
    // withBuffer separates the NULL that InitAlloc passes on purpose from a NULL given by a caller
    // of Init, which is an error. Taps are required here, while pDlyLine goes on untested.
    if (nuxs::anyNull(pp, pTaps) || (withBuffer && pBuffer == nullptr)) return nuxStsNullPtrErr;
    if (tapsLen < 1) return nuxStsFIRLenErr;
    // The size comes from the same singleRateSize call that GetStateSize reports, so a buffer
    // sized by that function fits. Keep the two in step if the layout changes.
    return create(pp, singleRateSize<C>(tapsLen), pBuffer, [&](void* mem, bool allocated) {
        // The allocated flag goes to the builder along with the memory; release later decides by
        // the record's allocated member whether there is anything to free.
        return buildSingleRate<C>(mem, pTaps, tapsLen, tapsFactor, true, pDlyLine, allocated);
    });
}

// The multi-rate counterpart of initSingleRate, with the same rule for pBuffer and withBuffer.
template <bool C>
NuxStatus initMultiRate(State32s** pp, const typename Kind32s<C>::Tap* pTaps, int tapsLen, int tapsFactor,
                        int upFactor, int upPhase, int downFactor, int downPhase, const typename Kind32s<C>::D* pDlyLine,
                        Nux8u* pBuffer, bool withBuffer) {
    if (nuxs::anyNull(pp, pTaps) || (withBuffer && pBuffer == nullptr)) return nuxStsNullPtrErr;
    // Length and factors are checked before the phases and before the size is computed from them.
    // GetStateSize makes this same check, so both refuse the same shapes with the same status.
    if (NuxStatus st = checkMultiRateShape(tapsLen, upFactor, downFactor)) return st;
    // The phases are judged against their factors. They have no part in the size, which is why
    // GetStateSize does not ask for them.
    if (NuxStatus st = checkMultiRatePhases(upFactor, upPhase, downFactor, downPhase)) return st;
    // A buffer for this call must be sized with the same tapsLen, upFactor and downFactor, since
    // the size depends on all three.
    return create(pp, multiRateSize<C>(tapsLen, upFactor, downFactor), pBuffer, [&](void* mem, bool allocated) {
        return buildMultiRate<C>(mem, pTaps, tapsLen, tapsFactor, upFactor, upPhase, downFactor, downPhase, pDlyLine,
                                 allocated);
    });
}

// Replaces the taps and their factor together. No length is passed, so the caller must supply as
// many taps as the state was created with.
template <bool C>
NuxStatus setTaps(const typename Kind32s<C>::Tap* pTaps, State32s* s, int tapsFactor) {
    if (nuxs::anyNull(s, pTaps)) return nuxStsNullPtrErr;
    // ownsRecord<C> stands in the functions that serve both rates; a record of the other kind is
    // refused, because its taps and samples have different types.
    if (!ownsRecord<C>(s)) return nuxStsContextMatchErr;
    setTaps32s<C>(s, pTaps, tapsFactor, true);
    return nuxStsNoErr;
}

// Gives back the taps in the caller's order together with their factor, the pair that setTaps
// takes. pTaps needs room for tapsLen elements.
template <bool C>
NuxStatus getTaps(const State32s* s, typename Kind32s<C>::Tap* pTaps, int* pTapsFactor) {
    if (nuxs::anyNull(s, pTaps, pTapsFactor)) return nuxStsNullPtrErr;
    if (!ownsRecord<C>(s)) return nuxStsContextMatchErr;
    // The record keeps its taps untyped; the cast relies on the id test just made.
    const auto* stored = static_cast<const typename Kind32s<C>::Tap*>(s->pTaps);
    // The taps are stored reversed, so this undoes the reversal: with tapsLen = 4, pTaps[0] comes
    // from stored[3] and pTaps[3] from stored[0].
    for (int k = 0; k < s->tapsLen; ++k) storeAny(pTaps + k, stored[s->tapsLen - 1 - k]);
    *pTapsFactor = s->tapsFactor;
    return nuxStsNoErr;
}

// Only the state pointer is tested; pDlyLine is handed on as it came, NULL included. Taps and
// factor are not touched.
template <bool C>
NuxStatus setDlyLine(State32s* s, const typename Kind32s<C>::D* pDlyLine) {
    if (s == nullptr) return nuxStsNullPtrErr;
    if (!ownsRecord<C>(s)) return nuxStsContextMatchErr;
    setDlyLine32s<C>(s, pDlyLine);
    return nuxStsNoErr;
}

// Unlike setDlyLine this one writes through pDlyLine, so NULL is refused.
template <bool C>
NuxStatus getDlyLine(const State32s* s, typename Kind32s<C>::D* pDlyLine) {
    if (nuxs::anyNull(s, pDlyLine)) return nuxStsNullPtrErr;
    if (!ownsRecord<C>(s)) return nuxStsContextMatchErr;
    getDlyLine32s<C>(s, pDlyLine);
    return nuxStsNoErr;
}

// Runs the filter from one array into another. The state is not const: it carries the delay line
// from one call to the next, so a long signal can be filtered in consecutive blocks, but one state
// must not serve two signals at the same time.
template <bool C>
NuxStatus filter(const typename Kind32s<C>::D* pSrc, typename Kind32s<C>::D* pDst, int numIters, State32s* s, int sf) {
    if (nuxs::anyNull(s, pSrc, pDst)) return nuxStsNullPtrErr;
    // Zero iterations count as an error, not as an empty run. This test precedes the id test, so a
    // bad count on a foreign record reports the size error.
    if (numIters < 1) return nuxStsSizeErr;
    if (!ownsRecord<C>(s)) return nuxStsContextMatchErr;
    // Single-rate and multi-rate records both go through this call; the wrapper does not tell them
    // apart.
    filter32s<C>(s, pSrc, pDst, numIters, sf);
    return nuxStsNoErr;
}

// Same checks and order as filter, with one array as both source and destination.
template <bool C>
NuxStatus filterInPlace(typename Kind32s<C>::D* pSrcDst, int numIters, State32s* s, int sf) {
    if (nuxs::anyNull(s, pSrcDst)) return nuxStsNullPtrErr;
    if (numIters < 1) return nuxStsSizeErr;
    if (!ownsRecord<C>(s)) return nuxStsContextMatchErr;
    // The in-place routine has a status of its own, which must be passed on: the call can fail
    // even after these arguments have been accepted.
    return filter32sInPlace<C>(s, pSrcDst, numIters, sf);
}

// Takes one sample by value and delivers one result.
template <bool C>
NuxStatus filterOne(typename Kind32s<C>::D src, typename Kind32s<C>::D* pDstVal, State32s* s, int sf) {
    if (nuxs::anyNull(s, pDstVal)) return nuxStsNullPtrErr;
    // Compared with the single-rate id alone, where the other functions use ownsRecord: one sample
    // in for one sample out does not fit a state that changes the rate, so a multi-rate record
    // gets the context error.
    if (s->id != Kind32s<C>::kSingle) return nuxStsContextMatchErr;
    // The destination is written only after all checks have passed, so a refused call leaves it
    // unchanged.
    storeAny(pDstVal, filterOne32s<C>(s, src, sf));
    return nuxStsNoErr;
}

// Accepts records from InitAlloc and from Init alike, so a caller need not remember which one made
// the state.
template <bool C>
NuxStatus release(State32s* s) {
    // NULL is an error here, whereas the LMSMR Free functions accept it with success.
    if (s == nullptr) return nuxStsNullPtrErr;
    if (!ownsRecord<C>(s)) return nuxStsContextMatchErr;
    // A record built in the caller's buffer is left as it is and the call still succeeds; that
    // memory stays the caller's to free.
    if (s->allocated) nuxsFree(s);
    return nuxStsNoErr;
}

}  // namespace

extern "C" {

// (name of the kind, complex, taps type, data type)
#define NUXS_FIRX_STATE32S(k, C, Tap, D)                                                                           \
    NUXS_API NuxStatus nuxsFIRGetStateSize##k(int tapsLen, int* pSize) {                                          \
        if (pSize == nullptr) return nuxStsNullPtrErr;                                                            \
        if (tapsLen < 1) return nuxStsFIRLenErr;                                                                  \
        return sizeOut(singleRateSize<C>(tapsLen), pSize);                                                        \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRInitAlloc##k(NuxsFIRState##k** ppState, const Tap* pTaps, int tapsLen, int tapsFactor, \
                                           const D* pDlyLine) {                                                   \
        return initSingleRate<C>(recp(ppState), pTaps, tapsLen, tapsFactor, pDlyLine, nullptr, false);            \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRInit##k(NuxsFIRState##k** ppState, const Tap* pTaps, int tapsLen, int tapsFactor,  \
                                      const D* pDlyLine, Nux8u* pBuffer) {                                        \
        return initSingleRate<C>(recp(ppState), pTaps, tapsLen, tapsFactor, pDlyLine, pBuffer, true);             \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRMRGetStateSize##k(int tapsLen, int upFactor, int downFactor, int* pSize) {          \
        if (pSize == nullptr) return nuxStsNullPtrErr;                                                            \
        if (NuxStatus st = checkMultiRateShape(tapsLen, upFactor, downFactor)) return st;                         \
        return sizeOut(multiRateSize<C>(tapsLen, upFactor, downFactor), pSize);                                   \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRMRInitAlloc##k(NuxsFIRState##k** ppState, const Tap* pTaps, int tapsLen,           \
                                             int tapsFactor, int upFactor, int upPhase, int downFactor,          \
                                             int downPhase, const D* pDlyLine) {                                 \
        return initMultiRate<C>(recp(ppState), pTaps, tapsLen, tapsFactor, upFactor, upPhase, downFactor,        \
                                downPhase, pDlyLine, nullptr, false);                                             \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRMRInit##k(NuxsFIRState##k** ppState, const Tap* pTaps, int tapsLen, int tapsFactor, \
                                        int upFactor, int upPhase, int downFactor, int downPhase, const D* pDlyLine, \
                                        Nux8u* pBuffer) {                                                         \
        return initMultiRate<C>(recp(ppState), pTaps, tapsLen, tapsFactor, upFactor, upPhase, downFactor,        \
                                downPhase, pDlyLine, pBuffer, true);                                              \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRSetTaps##k(const Tap* pTaps, NuxsFIRState##k* pState, int tapsFactor) {             \
        return setTaps<C>(pTaps, rec(pState), tapsFactor);                                                        \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRGetTaps##k(const NuxsFIRState##k* pState, Tap* pTaps, int* pTapsFactor) {           \
        return getTaps<C>(rec(pState), pTaps, pTapsFactor);                                                       \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRSetDlyLine##k(NuxsFIRState##k* pState, const D* pDlyLine) {                         \
        return setDlyLine<C>(rec(pState), pDlyLine);                                                              \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRGetDlyLine##k(const NuxsFIRState##k* pState, D* pDlyLine) {                         \
        return getDlyLine<C>(rec(pState), pDlyLine);                                                              \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIR##k##_Sfs(const D* pSrc, D* pDst, int numIters, NuxsFIRState##k* pState,            \
                                        int scaleFactor) {                                                        \
        return filter<C>(pSrc, pDst, numIters, rec(pState), scaleFactor);                                         \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIR##k##_ISfs(D* pSrcDst, int numIters, NuxsFIRState##k* pState, int scaleFactor) {    \
        return filterInPlace<C>(pSrcDst, numIters, rec(pState), scaleFactor);                                     \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIROne##k##_Sfs(D src, D* pDstVal, NuxsFIRState##k* pState, int scaleFactor) {         \
        return filterOne<C>(src, pDstVal, rec(pState), scaleFactor);                                              \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRFree##k(NuxsFIRState##k* pState) { return release<C>(rec(pState)); }
// The wrappers only reorder arguments and choose the template, so checks belong in the functions
// above, where both kinds share them. The InitAlloc forms pass a NULL buffer with withBuffer
// false, the Init forms pass the caller's buffer with true. The two size functions do their own
// checks, testing pSize before the shape. Mind the order of parameters: SetTaps takes the taps
// before the state, GetTaps the state first.
NUXS_FIRX_STATE32S(32s_16s, false, Nux32s, Nux16s)
NUXS_FIRX_STATE32S(32sc_16sc, true, Nux32sc, Nux16sc)
#undef NUXS_FIRX_STATE32S

}  // extern "C"
