// Multi-rate LMS filters with 32-bit taps on 16-bit data (kernels in
// firx/kernels/lmsmr.h), 32s_16s (record "LMSR") and 32sc_16sc ("LMSC"):
//
//   nuxsFIRLMSMRInitAlloc<k>      (ppState, pTaps, tapsLen, pDlyLine, dlyLineIndex, dlyStep, updateDly, mu)
//   nuxsFIRLMSMRFree32s_16s       either record (also named ...32sc_16sc)
//   nuxsFIRLMSMRSetTaps<k>, GetTaps<k>
//   nuxsFIRLMSMRGetTapsPointer32s_16s   either record (also named ...32sc_16sc)
//   nuxsFIRLMSMRSetDlyLine<k>, GetDlyLine<k>, GetDlyVal<k>
//   nuxsFIRLMSMRPutVal<k>, One<k>, OneVal<k>, UpdateTaps<k>, SetMu<k>
//
// N taps multiply every S-th sample of a circular delay line of L = N*S + D
// samples, kept twice (positions q and q + L hold the same sample) so that
// every window is contiguous; p is the position the next sample overwrites.
// The taps are stored reversed: stored tap j is the caller's tap N-1-j.
#include "core/checks.h"
#include "firx/kernels/lmsmr.h"

namespace {

using namespace nuxs::firx;

// One record type serves both forms: the array pointers are untyped, and the id tells which
// element types they hold. After initAlloc only pos, mu and the contents of the two arrays change,
// so tapsLen, step, dlyLen and updateDelay keep matching the allocated sizes.
struct LmsMrState {
    // Has to be tested before the other members are used, since nothing else tells this record
    // from one of another family or form.
    Nux32u id;
    void* taps;  // N taps, reversed, from the library allocator
    void* dly;   // 2L samples, from the library allocator
    // updateDelay is the D in L = N*S + D, and dlyLen is L. pos stays in 0..dlyLen-1: initAlloc
    // and SetDlyLine refuse other values and putVal wraps it. mu is fixed point with 15 fraction
    // bits, so 32768 stands for 1.
    Nux32s tapsLen, step, dlyLen, updateDelay, pos, mu;
};

// Ties each value of C to its tap type, data type and id, so that the templates below cannot pair
// the element types of one form with the id of the other.
template <bool C>
struct Form;
template <>
struct Form<false> {
    using Tap = Nux32s;
    using D = Nux16s;
    static constexpr Nux32u kId = kLMSMR32s;
};
template <>
struct Form<true> {
    using Tap = Nux32sc;
    using D = Nux16sc;
    static constexpr Nux32u kId = kLMSMR32sc;
};

// Reads the id through s, so the caller must have ruled out NULL first.
inline bool isLmsMr(const LmsMrState* s) { return s->id == kLMSMR32s || s->id == kLMSMR32sc; }

// The cast is right only if C agrees with the id. The entry points therefore run checked<C> first;
// initAlloc needs no test because it has just written the id itself.
template <bool C>
inline typename Form<C>::Tap* tapsOf(const LmsMrState* s) {
    return static_cast<typename Form<C>::Tap*>(s->taps);
}
template <bool C>
inline typename Form<C>::D* dlyOf(const LmsMrState* s) {
    return static_cast<typename Form<C>::D*>(s->dly);
}

// The record, then its delay line and taps; members never obtained are NULL.
void release(LmsMrState* s) {
    // Both array addresses are read from the record, so the record has to go last.
    nuxsFree(s->dly);
    nuxsFree(s->taps);
    nuxsFree(s);
}

// Replaces all N taps in place, so a pointer handed out by GetTapsPointer stays valid. A NULL
// source sets them to zero, from which the filter can adapt.
template <bool C>
void storeTaps(LmsMrState* s, const typename Form<C>::Tap* pTaps) {
    auto* t = tapsOf<C>(s);
    const int N = s->tapsLen;
    // With N = 3 the stored order is pTaps[2], pTaps[1], pTaps[0]; the last stored tap, which
    // meets the newest sample, is thus the caller's tap 0.
    for (int j = 0; j < N; ++j) t[j] = pTaps ? loadAny(pTaps + (N - 1 - j)) : typename Form<C>::Tap{};
}

// Takes L samples in position order, not in order of age, and leaves pos alone: the caller's index
// decides which of them counts as the oldest. A NULL source clears the line.
template <bool C>
void storeDelay(LmsMrState* s, const typename Form<C>::D* pDly) {
    auto* d = dlyOf<C>(s);
    const int L = s->dlyLen;
    for (int q = 0; q < L; ++q) d[q] = d[q + L] = pDly ? loadAny(pDly + q) : typename Form<C>::D{};
}

// A refused argument leaves *pp as it was, while a failed allocation leaves it NULL. On success
// the caller owns the record and gives it back through the Free function.
template <bool C>
NuxStatus initAlloc(LmsMrState** pp, const typename Form<C>::Tap* pTaps, int N, const typename Form<C>::D* pDly,
                    int p, int S, int D, int mu) {
    if (pp == nullptr) return nuxStsNullPtrErr;
    if (N < 1 || S < 1 || D < 0 || p < 0) return nuxStsSizeErr;
    // L = N*S + D and the 2L samples of the delay line in bytes must be
    // counts of 32 bits: checked before anything is allocated.
    const std::int64_t L = std::int64_t(N) * S + D;
    // p must name a position inside the line. With N = 4, S = 2 and D = 3, L is 11, so p = 10 is
    // accepted and p = 11 refused; the doubled line then takes 22 samples.
    if (p >= L || 2 * L * std::int64_t(sizeof(typename Form<C>::D)) > kMaxBytes) return nuxStsSizeErr;
    auto* s = static_cast<LmsMrState*>(static_cast<void*>(nuxsMalloc_8u(int(sizeof(LmsMrState)))));
    *pp = s;
    // *pp already holds the NULL result here, so there is nothing to undo.
    if (s == nullptr) return nuxStsMemAllocErr;
    *s = LmsMrState{Form<C>::kId, nullptr, nullptr, N, S, Nux32s(L), D, p, mu};
    // The record was filled with NULL array pointers before this, so release finds defined members
    // whichever of the two allocations fails.
    s->taps = ownsMalloc(N, sizeof(typename Form<C>::Tap));
    // Not attempted when the taps failed, which lets the one test below catch both failures.
    s->dly = s->taps ? ownsMalloc(int(2 * L), sizeof(typename Form<C>::D)) : nullptr;
    if (s->dly == nullptr) {  // the caller is left no pointer into released memory
        release(s);
        *pp = nullptr;
        return nuxStsMemAllocErr;
    }
    // Both arrays are written in full even for NULL sources, so no uninitialised tap or sample can
    // reach the kernels. The two calls take their sizes and addresses from the record, so they
    // must follow the allocations.
    storeTaps<C>(s, pTaps);
    storeDelay<C>(s, pDly);
    return nuxStsNoErr;
}

// The step (mu*e + 16384) >> 15, the product and the sum modulo 2^32.
inline std::int32_t stepOf(std::int32_t mu, std::int32_t e) { return wrapAdd(wrapMul(mu, e), 16384) >> 15; }

// Computes from the current window without moving pos, so repeated calls give the same value until
// a sample, a tap or the delay line changes.
template <bool C>
typename Form<C>::Tap output(const LmsMrState* s) {
    // The last tap reads (N-1)*S further on, at pos + L - 1, which is the newest sample. With N =
    // 4, S = 2, D = 3 and pos = 10 the window is 14, 16, 18, 20; position 20 is the second copy of
    // 9, the one written last. As pos is at most L-1, the highest index is 2L-2, inside the
    // doubled line.
    const auto* x = dlyOf<C>(s) + (s->pos + s->updateDelay + s->step - 1);
    return lmsmrOutput(tapsOf<C>(s), x, s->tapsLen, s->step);
}

// Overwrites the oldest sample and moves pos on by one.
template <bool C>
void putVal(LmsMrState* s, typename Form<C>::D v) {
    auto* d = dlyOf<C>(s);
    // Both copies must change together, or a window that runs past L would read an outdated
    // sample. With L = 11 and pos = 10 this writes positions 10 and 21, and pos returns to 0.
    d[s->pos] = d[s->pos + s->dlyLen] = v;
    s->pos = s->pos + 1 == s->dlyLen ? 0 : s->pos + 1;
}

// Accepts one form only, because a record of the other form has taps and samples of a different
// size. The NULL test comes first since the id is read through s. Success is zero, so callers can
// return any nonzero status straight from an if.
template <bool C>
NuxStatus checked(const LmsMrState* s) {
    if (s == nullptr) return nuxStsNullPtrErr;
    return s->id == Form<C>::kId ? nuxStsNoErr : nuxStsContextMatchErr;
}

// The casts pass through void* and check nothing; NULL stays NULL, so the tests made afterwards
// still see it.
inline LmsMrState* rec(void* p) { return static_cast<LmsMrState*>(p); }
inline const LmsMrState* rec(const void* p) { return static_cast<const LmsMrState*>(p); }
// Lets initAlloc write the record's address straight into the caller's typed pointer.
inline LmsMrState** recp(void* p) { return static_cast<LmsMrState**>(p); }

// Adapts the taps by one error value and leaves the samples and pos as they are.
template <bool C>
NuxStatus updateTaps(typename Form<C>::Tap err, LmsMrState* s) {
    if (NuxStatus st = checked<C>(s)) return st;
    // This window starts D samples earlier than the one in output, so it ends at pos + L - 1 - D.
    // After D further samples have been put, it covers the samples that the earlier output was
    // computed from, which allows for an error that arrives D samples late. With D = 0 the two
    // windows are the same.
    const auto* x = dlyOf<C>(s) + (s->pos + s->step - 1);
    // The real factor mu scales each part of the error separately, once for the whole tap set. The
    // added 16384 rounds halves upwards: mu = 16384 and e = 3 give 65536 >> 15 = 2, and e = -3
    // gives -32768 >> 15 = -1. An error too small for mu gives a step of 0.
    if constexpr (C) lmsmrUpdate(tapsOf<C>(s), x, s->tapsLen, s->step, stepOf(s->mu, err.re), stepOf(s->mu, err.im));
    else lmsmrUpdate(tapsOf<C>(s), x, s->tapsLen, s->step, stepOf(s->mu, err));
    return nuxStsNoErr;
}

}  // namespace

extern "C" {

// (name of the form, complex, taps type, data type)
#define NUXS_FIRX_LMSMR(k, C, Tap, D)                                                                             \
    NUXS_API NuxStatus nuxsFIRLMSMRInitAlloc##k(NuxsFIRLMSMRState##k** ppState, const Tap* pTaps, int tapsLen,  \
                                                const D* pDlyLine, int dlyLineIndex, int dlyStep, int updateDly,  \
                                                int mu) {                                                         \
        return initAlloc<C>(recp(ppState), pTaps, tapsLen, pDlyLine, dlyLineIndex, dlyStep, updateDly, mu);      \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRLMSMRSetTaps##k(NuxsFIRLMSMRState##k* pState, const Tap* pInTaps) {                \
        if (NuxStatus st = checked<C>(rec(pState))) return st;                                                    \
        storeTaps<C>(rec(pState), pInTaps);                                                                       \
        return nuxStsNoErr;                                                                                       \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRLMSMRGetTaps##k(const NuxsFIRLMSMRState##k* pState, Tap* pOutTaps) {               \
        if (pState == nullptr || pOutTaps == nullptr) return nuxStsNullPtrErr;                                    \
        if (NuxStatus st = checked<C>(rec(pState))) return st;                                                    \
        const int N = rec(pState)->tapsLen;                                                                       \
        for (int i = 0; i < N; ++i) storeAny(pOutTaps + i, tapsOf<C>(rec(pState))[N - 1 - i]);                    \
        return nuxStsNoErr;                                                                                       \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRLMSMRSetDlyLine##k(NuxsFIRLMSMRState##k* pState, const D* pInDlyLine,              \
                                                 int dlyLineIndex) {                                              \
        if (NuxStatus st = checked<C>(rec(pState))) return st;                                                    \
        if (dlyLineIndex < 0 || dlyLineIndex >= rec(pState)->dlyLen) return nuxStsSizeErr;                        \
        rec(pState)->pos = dlyLineIndex;                                                                          \
        storeDelay<C>(rec(pState), pInDlyLine);                                                                   \
        return nuxStsNoErr;                                                                                       \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRLMSMRGetDlyLine##k(const NuxsFIRLMSMRState##k* pState, D* pOutDlyLine,             \
                                                 int* pOutDlyLineIndex) {                                         \
        if (nuxs::anyNull(pState, pOutDlyLine, pOutDlyLineIndex)) return nuxStsNullPtrErr;                       \
        if (NuxStatus st = checked<C>(rec(pState))) return st;                                                    \
        *pOutDlyLineIndex = rec(pState)->pos;                                                                     \
        for (int q = 0; q < rec(pState)->dlyLen; ++q) storeAny(pOutDlyLine + q, dlyOf<C>(rec(pState))[q]);        \
        return nuxStsNoErr;                                                                                       \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRLMSMRGetDlyVal##k(const NuxsFIRLMSMRState##k* pState, D* pOutVal, int index) {     \
        if (pState == nullptr || pOutVal == nullptr) return nuxStsNullPtrErr;                                     \
        if (NuxStatus st = checked<C>(rec(pState))) return st;                                                    \
        const LmsMrState* s = rec(pState);                                                                        \
        if (index < 0 || index > s->dlyLen) return nuxStsBadArgErr;                                               \
        const std::int64_t q = (std::int64_t(s->pos) + s->updateDelay + s->step - 1 + index) % s->dlyLen;         \
        storeAny(pOutVal, dlyOf<C>(s)[q]);                                                                        \
        return nuxStsNoErr;                                                                                       \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRLMSMRPutVal##k(D val, NuxsFIRLMSMRState##k* pState) {                              \
        if (NuxStatus st = checked<C>(rec(pState))) return st;                                                    \
        putVal<C>(rec(pState), val);                                                                              \
        return nuxStsNoErr;                                                                                       \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRLMSMROne##k(Tap* pDstVal, NuxsFIRLMSMRState##k* pState) {                          \
        if (pState == nullptr || pDstVal == nullptr) return nuxStsNullPtrErr;                                     \
        if (NuxStatus st = checked<C>(rec(pState))) return st;                                                    \
        storeAny(pDstVal, output<C>(rec(pState)));                                                                \
        return nuxStsNoErr;                                                                                       \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRLMSMROneVal##k(D val, Tap* pDstVal, NuxsFIRLMSMRState##k* pState) {                \
        if (pState == nullptr || pDstVal == nullptr) return nuxStsNullPtrErr;                                     \
        if (NuxStatus st = checked<C>(rec(pState))) return st;                                                    \
        putVal<C>(rec(pState), val);                                                                              \
        storeAny(pDstVal, output<C>(rec(pState)));                                                                \
        return nuxStsNoErr;                                                                                       \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRLMSMRUpdateTaps##k(Tap errVal, NuxsFIRLMSMRState##k* pState) {                     \
        return updateTaps<C>(errVal, rec(pState));                                                                \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRLMSMRSetMu##k(NuxsFIRLMSMRState##k* pState, int mu) {                              \
        if (NuxStatus st = checked<C>(rec(pState))) return st;                                                    \
        rec(pState)->mu = mu;                                                                                     \
        return nuxStsNoErr;                                                                                       \
    }
// OneVal puts its sample before computing, so the output includes it. GetDlyVal counts from the
// oldest sample in the output window: with N = 4, S = 2, D = 3 and pos = 10, index 0 is position
// 14 % 11 = 3 and index 6 is position 9, the newest; index L wraps to the same sample as index 0.
// GetDlyLine returns the first copy together with pos, and passing both to SetDlyLine restores the
// line. SetMu takes effect at the next UpdateTaps.
NUXS_FIRX_LMSMR(32s_16s, false, Nux32s, Nux16s)
NUXS_FIRX_LMSMR(32sc_16sc, true, Nux32sc, Nux16sc)
#undef NUXS_FIRX_LMSMR

// Either form, by its id word (-17 for a record of another family); NULL is 0.
NUXS_API NuxStatus nuxsFIRLMSMRFree32s_16s(NuxsFIRLMSMRState32s_16s* pState) {
    if (pState == nullptr) return nuxStsNoErr;
    if (!isLmsMr(rec(pState))) return nuxStsContextMatchErr;
    // The pointer arrives by value, so the caller's own copy is not cleared and must not be used
    // again.
    release(rec(pState));
    return nuxStsNoErr;
}

// The stored taps themselves: element j is the caller's tap N-1-j.
NUXS_API NuxStatus nuxsFIRLMSMRGetTapsPointer32s_16s(NuxsFIRLMSMRState32s_16s* pState, Nux32s** pTaps) {
    if (pState == nullptr || pTaps == nullptr) return nuxStsNullPtrErr;
    // The id test admits both forms because only the address is handed out; the caller reads it
    // with the element type of its own form. The array still belongs to the record: writes through
    // the pointer change the filter at once, and it is valid until the record is freed.
    if (!isLmsMr(rec(pState))) return nuxStsContextMatchErr;
    *pTaps = static_cast<Nux32s*>(rec(pState)->taps);
    return nuxStsNoErr;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattribute-alias"
// One body can serve both names because it picks out valid records by id and never looks at the
// element type. An alias needs its target defined in the same translation unit, so these
// declarations have to stay in this file.
NUXS_API NuxStatus nuxsFIRLMSMRFree32sc_16sc(NuxsFIRLMSMRState32sc_16sc* pState) NUXS_ALIAS(nuxsFIRLMSMRFree32s_16s);
NUXS_API NuxStatus nuxsFIRLMSMRGetTapsPointer32sc_16sc(NuxsFIRLMSMRState32sc_16sc* pState, Nux32sc** pTaps)
    NUXS_ALIAS(nuxsFIRLMSMRGetTapsPointer32s_16s);
#pragma GCC diagnostic pop

}  // extern "C"
