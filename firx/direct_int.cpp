// Direct forms with integer taps on 16-bit data (kernels in
// firx/kernels/direct_int.h):
//
//   nuxsFIR_Direct_16s_Sfs / _ISfs          Q15 taps, block: through a temporary FI09 state
//   nuxsFIROne_Direct_16s_Sfs / _ISfs       Q15 taps, one sample, shift -(scaleFactor + 15)
//   nuxsFIR32s_Direct_16s_Sfs / _ISfs       32s taps and tapsFactor, block
//   nuxsFIR32sc_Direct_16sc_Sfs / _ISfs     32sc taps, block
//   nuxsFIROne32s_Direct_16s_Sfs / _ISfs    one sample
//   nuxsFIROne32sc_Direct_16sc_Sfs / _ISfs  one sample
//   nuxsFIRMR32s_Direct_16s_Sfs / _ISfs     multi-rate
//   nuxsFIRMR32sc_Direct_16sc_Sfs / _ISfs   multi-rate
//
// The 32s-tap forms shift by tapsFactor - scaleFactor, limited to [-31, 31].
#include "firx/direct.h"
#include "firx/kernels/direct_int.h"
#include "firx/state32s.h"

namespace {

using namespace nuxs::firx;

// The Q15 block forms: a temporary FI09 state with the taps as they are
// (factor -15) and the window dly[idx .. idx+N-1] read newest first as its
// delay line; afterwards dly[0 .. N-1] holds the state's delay line, newest
// first, and the index is 0.
NuxStatus q15Block(const Nux16s* pSrc, Nux16s* pDst, int numIters, const Nux16s* pTaps, int tapsLen,
                   Nux16s* pDlyLine, int* pIdx, int sf, bool inPlace) {
    // Every pointer is tested before any number, unlike in block below. With null taps and
    // numIters 0 this returns the null-pointer status, while block reports the size first because
    // it reaches the taps only in checkWindow.
    if (nuxs::anyNull(pSrc, pTaps, pDlyLine, pIdx, pDst)) return nuxStsNullPtrErr;
    if (numIters < 1) return nuxStsSizeErr;
    if (tapsLen < 1) return nuxStsFIRLenErr;
    // The index bounds the window taken further down: for tapsLen 4 and index 3 it covers dly[3 ..
    // 6], which still lies inside a doubled line of 8 samples.
    if (*pIdx < 0 || *pIdx >= tapsLen) return nuxStsDlyLineIndexErr;
    // The size is kept in 64 bits so that a negative result can be recognised before the narrowing
    // to int. The buffer is 16 bytes smaller than the reported size, so the state that
    // buildSingleRate lays out has to fit in size - 16 bytes.
    const std::int64_t size = singleRateSize<false>(tapsLen);
    void* mem = size < 0 ? nullptr : nuxsMalloc_8u(int(size - 16));
    // A negative size and a failed allocation end in the same status. Nothing of the caller's has
    // been changed at this point.
    if (mem == nullptr) return nuxStsMemAllocErr;
    // The state is built without taps because the caller's are 16 bits wide and the state stores
    // 32-bit ones; they are filled in below. The window starts at the caller's current index, so
    // *pIdx must still hold its old value here.
    State32s* s = buildSingleRate<false>(mem, nullptr, tapsLen, 0, false, pDlyLine + *pIdx, true);
    // The state's own tap array serves as the widening buffer, which avoids a second allocation.
    // setTaps32s then gets that same array as its source, so it has to accept taps that are
    // already in place.
    Nux32s* stored = static_cast<Nux32s*>(s->pTaps);
    // Only the width changes, not the value. A Q15 tap of 16384 stays 16384, and the factor -15
    // passed next makes it count as 16384 / 32768 = 0.5.
    for (int k = 0; k < tapsLen; ++k) stored[k] = loadAny(pTaps + k);
    setTaps32s<false>(s, stored, -15, false);
    // The branch follows the flag set by the entry point, not a comparison of the pointers. The
    // in-place entry point passes its one pointer as both pSrc and pDst, so the null test above
    // serves both forms.
    if (inPlace) filter32sInPlace<false>(s, pDst, numIters, sf);  // single rate: cannot fail
    else filter32s<false>(s, pSrc, pDst, numIters, sf);
    *pIdx = 0;
    // Index 0 and this copy belong together: the next call reads its window from dly[0], where the
    // newest sample now stands. The copy has to come before the free, because the state lives in
    // mem.
    getDlyLine32s<false>(s, pDlyLine);
    // No path returns between the allocation test and this line, so this single free is enough.
    nuxsFree(mem);
    return nuxStsNoErr;
}

// The Q15 one-sample forms check every pointer before the length.
NuxStatus q15One(Nux16s src, Nux16s* pDstVal, const Nux16s* pTaps, int tapsLen, Nux16s* pDlyLine, int* pIdx, int sf) {
    // Reports any null pointer ahead of a bad length, so this cannot be replaced by checkWindow,
    // which tests tapsLen before the delay line and the index pointer.
    if (nuxs::anyNull(pDstVal, pTaps, pDlyLine, pIdx)) return nuxStsNullPtrErr;
    if (tapsLen < 1) return nuxStsFIRLenErr;
    if (*pIdx < 0 || *pIdx >= tapsLen) return nuxStsDlyLineIndexErr;
    // The 15 removes the Q15 scale of the taps. With scaleFactor 0, a sample of 1000 and a tap of
    // 16384 multiply to 16384000, and the shift of -15 brings that to 500. The sum is 64-bit
    // because sf + 15, or its negation, could overflow an int; a scaleFactor of 20 gives -35,
    // which is limited to -31.
    storeAny(pDstVal, intOne(src, pTaps, tapsLen, pDlyLine, pIdx, IntShift::ofLimited(-(std::int64_t(sf) + 15))));
    return nuxStsNoErr;
}

// Block form for wide taps. Unlike q15Block it builds no temporary state, so it has no allocation
// to fail, and it keeps a moving index instead of resetting it to 0.
template <class Tp, class D>
NuxStatus block(const D* pSrc, D* pDst, int numIters, const Tp* pTaps, int tapsLen, int tapsFactor, D* pDlyLine,
                int* pIdx, int sf) {
    if (NuxStatus st = nuxs::checkArgs(numIters, pSrc, pDst)) return st;
    if (NuxStatus st = checkWindow(pTaps, tapsLen, pDlyLine, pIdx)) return st;
    // The start is saved for the update after the kernel: with tapsLen 8, index 6 and numIters 5
    // the new index is 11 % 8 = 3.
    const int idx0 = *pIdx;
    // tapsFactor and scaleFactor merge into one shift: -15 and 2 give -17, while -30 and 5 give
    // -35, limited to -31. The difference is taken in 64 bits because two extreme ints could
    // overflow before the limit applies.
    intBlock(pSrc, pDst, numIters, pTaps, tapsLen, pDlyLine, idx0, IntShift::ofLimited(std::int64_t(tapsFactor) - sf));
    *pIdx = int((std::int64_t(idx0) + numIters) % tapsLen);
    return nuxStsNoErr;
}

template <class Tp, class D>
NuxStatus one(D src, D* pDstVal, const Tp* pTaps, int tapsLen, int tapsFactor, D* pDlyLine, int* pIdx, int sf) {
    if (pDstVal == nullptr) return nuxStsNullPtrErr;
    if (NuxStatus st = checkWindow(pTaps, tapsLen, pDlyLine, pIdx)) return st;
    // intOne gets the index pointer and is left to move the index; block computes the new index
    // itself.
    storeAny(pDstVal, intOne(src, pTaps, tapsLen, pDlyLine, pIdx, IntShift::ofLimited(std::int64_t(tapsFactor) - sf)));
    return nuxStsNoErr;
}

// Adds only the load to one. The null test must stay here even though one repeats it, because
// loadAny reads the sample before one is entered.
template <class Tp, class D>
NuxStatus oneInPlace(D* pSrcDstVal, const Tp* pTaps, int tapsLen, int tapsFactor, D* pDlyLine, int* pIdx, int sf) {
    if (pSrcDstVal == nullptr) return nuxStsNullPtrErr;
    return one(loadAny(pSrcDstVal), pSrcDstVal, pTaps, tapsLen, tapsFactor, pDlyLine, pIdx, sf);
}

// Has no index pointer, so checkMultiRate stands in for checkWindow.
template <class Tp, class D>
NuxStatus multiRate(const D* pSrc, D* pDst, int numIters, const Tp* pTaps, int tapsLen, int tapsFactor, int upFactor,
                    int upPhase, int downFactor, int downPhase, D* pDlyLine, int sf) {
    if (NuxStatus st = nuxs::checkArgs(numIters, pSrc, pDst)) return st;
    if (NuxStatus st = checkMultiRate(pTaps, tapsLen, upFactor, upPhase, downFactor, downPhase, pDlyLine)) return st;
    // MultiRate is filled by position with five ints, so a swapped pair would compile without
    // complaint; keep the order tapsLen, upFactor, upPhase, downFactor, downPhase.
    intMultiRate(pSrc, pDst, numIters, pTaps, MultiRate{tapsLen, upFactor, upPhase, downFactor, downPhase}, pDlyLine,
                 IntShift::ofLimited(std::int64_t(tapsFactor) - sf));
    return nuxStsNoErr;
}

template <class Tp, class D>
NuxStatus multiRateInPlace(D* pSrcDst, int numIters, const Tp* pTaps, int tapsLen, int tapsFactor, int upFactor,
                           int upPhase, int downFactor, int downPhase, D* pDlyLine, int sf) {
    if (NuxStatus st = nuxs::checkArgs(numIters, pSrcDst)) return st;
    if (NuxStatus st = checkMultiRate(pTaps, tapsLen, upFactor, upPhase, downFactor, downPhase, pDlyLine)) return st;
    const MultiRate w{tapsLen, upFactor, upPhase, downFactor, downPhase};
    // The copy spans the whole input, numIters * downFactor samples, with the product formed in 64
    // bits. Its status is returned, so this form can fail where multiRate, once its checks pass,
    // cannot.
    return withInputCopy(pSrcDst, std::int64_t(numIters) * downFactor, [&](const D* in, D* out) {
        intMultiRate(in, out, numIters, pTaps, w, pDlyLine, IntShift::ofLimited(std::int64_t(tapsFactor) - sf));
    });
}

}  // namespace

extern "C" {

NUXS_API NuxStatus nuxsFIR_Direct_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, int numIters, const Nux16s* pTapsQ15,
                                          int tapsLen, Nux16s* pDlyLine, int* pDlyLineIndex, int scaleFactor) {
    return q15Block(pSrc, pDst, numIters, pTapsQ15, tapsLen, pDlyLine, pDlyLineIndex, scaleFactor, false);
}
// Passing true selects the in-place filter of the temporary state; pSrcDst is given twice only to
// fit the shared signature.
NUXS_API NuxStatus nuxsFIR_Direct_16s_ISfs(Nux16s* pSrcDst, int numIters, const Nux16s* pTapsQ15, int tapsLen,
                                           Nux16s* pDlyLine, int* pDlyLineIndex, int scaleFactor) {
    return q15Block(pSrcDst, pSrcDst, numIters, pTapsQ15, tapsLen, pDlyLine, pDlyLineIndex, scaleFactor, true);
}
NUXS_API NuxStatus nuxsFIROne_Direct_16s_Sfs(Nux16s src, Nux16s* pDstVal, const Nux16s* pTapsQ15, int tapsLen,
                                             Nux16s* pDlyLine, int* pDlyLineIndex, int scaleFactor) {
    return q15One(src, pDstVal, pTapsQ15, tapsLen, pDlyLine, pDlyLineIndex, scaleFactor);
}
NUXS_API NuxStatus nuxsFIROne_Direct_16s_ISfs(Nux16s* pSrcDstVal, const Nux16s* pTapsQ15, int tapsLen,
                                              Nux16s* pDlyLine, int* pDlyLineIndex, int scaleFactor) {
    // Tested here as well as in q15One, because the sample is loaded while the arguments of that
    // call are formed.
    if (pSrcDstVal == nullptr) return nuxStsNullPtrErr;
    return q15One(loadAny(pSrcDstVal), pSrcDstVal, pTapsQ15, tapsLen, pDlyLine, pDlyLineIndex, scaleFactor);
}

// (name part, taps type, data type)
#define NUXS_FIRX_DIRECT_INT32(m, Tp, D)                                                                             \
    NUXS_API NuxStatus nuxsFIR##m##_Sfs(const D* pSrc, D* pDst, int numIters, const Tp* pTaps, int tapsLen,         \
                                        int tapsFactor, D* pDlyLine, int* pDlyLineIndex, int scaleFactor) {         \
        return block(pSrc, pDst, numIters, pTaps, tapsLen, tapsFactor, pDlyLine, pDlyLineIndex, scaleFactor);        \
    }                                                                                                                \
    NUXS_API NuxStatus nuxsFIR##m##_ISfs(D* pSrcDst, int numIters, const Tp* pTaps, int tapsLen, int tapsFactor,    \
                                         D* pDlyLine, int* pDlyLineIndex, int scaleFactor) {                        \
        return block<Tp, D>(pSrcDst, pSrcDst, numIters, pTaps, tapsLen, tapsFactor, pDlyLine, pDlyLineIndex,         \
                            scaleFactor);                                                                            \
    }                                                                                                                \
    NUXS_API NuxStatus nuxsFIROne##m##_Sfs(D src, D* pDstVal, const Tp* pTaps, int tapsLen, int tapsFactor,         \
                                           D* pDlyLine, int* pDlyLineIndex, int scaleFactor) {                      \
        return one(src, pDstVal, pTaps, tapsLen, tapsFactor, pDlyLine, pDlyLineIndex, scaleFactor);                  \
    }                                                                                                                \
    NUXS_API NuxStatus nuxsFIROne##m##_ISfs(D* pSrcDstVal, const Tp* pTaps, int tapsLen, int tapsFactor,            \
                                            D* pDlyLine, int* pDlyLineIndex, int scaleFactor) {                     \
        return oneInPlace(pSrcDstVal, pTaps, tapsLen, tapsFactor, pDlyLine, pDlyLineIndex, scaleFactor);             \
    }                                                                                                                \
    NUXS_API NuxStatus nuxsFIRMR##m##_Sfs(const D* pSrc, D* pDst, int numIters, const Tp* pTaps, int tapsLen,       \
                                          int tapsFactor, int upFactor, int upPhase, int downFactor, int downPhase, \
                                          D* pDlyLine, int scaleFactor) {                                            \
        return multiRate(pSrc, pDst, numIters, pTaps, tapsLen, tapsFactor, upFactor, upPhase, downFactor, downPhase, \
                         pDlyLine, scaleFactor);                                                                     \
    }                                                                                                                \
    NUXS_API NuxStatus nuxsFIRMR##m##_ISfs(D* pSrcDst, int numIters, const Tp* pTaps, int tapsLen, int tapsFactor,  \
                                           int upFactor, int upPhase, int downFactor, int downPhase, D* pDlyLine,   \
                                           int scaleFactor) {                                                        \
        return multiRateInPlace(pSrcDst, numIters, pTaps, tapsLen, tapsFactor, upFactor, upPhase, downFactor,        \
                                downPhase, pDlyLine, scaleFactor);                                                   \
    }
// Each use defines six functions: block, one-sample and multi-rate, each with a separate
// destination and in place. The name part may begin with a digit because the preprocessor reads
// 32s_Direct_16s as a single token, and pasting it after nuxsFIR gives nuxsFIR32s_Direct_16s_Sfs.
// The taps type comes before the data type.
NUXS_FIRX_DIRECT_INT32(32s_Direct_16s, Nux32s, Nux16s)
NUXS_FIRX_DIRECT_INT32(32sc_Direct_16sc, Nux32sc, Nux16sc)
#undef NUXS_FIRX_DIRECT_INT32

}  // extern "C"
