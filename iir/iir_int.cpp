// IIR states with 32-bit integer taps: 32s taps over 16s data (ids II09,
// II10) and 32sc taps over 16sc data (II11, II12).  The integer taps are
// converted once, times 2^-tapsFactor, into a temporary array of single
// precision, and from there the state is an ordinary 32f (32fc) taps state;
// the 16s32f (16sc32fc) forms take those single-precision taps directly.
//
//   pair       state                   integer taps  float taps  data
//   32s_16s    NuxsIIRState32s_16s     Nux32s        Nux32f      Nux16s
//   32sc_16sc  NuxsIIRState32sc_16sc   Nux32sc       Nux32fc     Nux16sc
#include "iir/pair.h"

using namespace nuxs::iir;

namespace {

// The taps of a state of order (sections) n, in single-precision values.
constexpr std::uint64_t tapCount(bool biquad, std::uint64_t n) { return biquad ? 6 * n : 2 * n + 2; }

// Converted taps for the duration of one call.
template <class P>
class ConvertedTaps {
public:
    // Takes count in taps, not in parts, and reads that many from pTaps, which the callers have
    // already checked for null. A constructor has no status to return, so both ways of failing, a
    // size over the limit and a refused allocation, leave p_ null, and each caller turns a null
    // get() into nuxStsMemAllocErr.
    ConvertedTaps(const void* pTaps, std::uint64_t count, int tapsFactor) {
        constexpr std::uint64_t kParts = P::Tp::kParts;
        // The bound is tested in 64 bits, before the narrowing to int below; the 4 is the size in
        // bytes of one single-precision value.
        if (count * kParts > kMaxBytes / 4) return;  // also keeps every count below an int
        // A complex tap is converted as two neighbouring reals under the same factor: 2 complex
        // sections are 12 taps and so 24 parts.
        const int parts = int(count * kParts);
        p_ = nuxsMalloc_32f(parts);
        // With tapsFactor 14 an integer tap of 16384 becomes 1.0. Single precision carries 24
        // significant bits, so a tap beyond 2^24 in magnitude can lose its low bits here.
        if (p_ != nullptr) nuxsConvert_32s32f_Sfs(static_cast<const Nux32s*>(pTaps), p_, parts, tapsFactor);
    }
    // Runs on each way out of the calling function, after the setter has finished reading the
    // taps.
    ~ConvertedTaps() { nuxsFree(p_); }
    // A copy would hold the same pointer, and the array would be released twice.
    ConvertedTaps(const ConvertedTaps&) = delete;
    ConvertedTaps& operator=(const ConvertedTaps&) = delete;
    // Points at single parts even for complex taps, and is valid only while this object lives.
    const Nux32f* get() const { return p_; }

private:
    Nux32f* p_ = nullptr;
};

// The checks run from cheap to costly: pointers, order, state size, and only then the temporary
// array. pDlyLine is not tested because NULL stands for a delay line of zeros; its values are
// already in single precision, so tapsFactor does not apply to them.
template <class P, bool Biquad>
NuxStatus initAllocInt(void* ppState, const void* pTaps, int n, int tapsFactor, const void* pDlyLine) {
    if (pTaps == nullptr || ppState == nullptr) return nuxStsNullPtrErr;
    // Order 0 is a pure gain and still has two taps, b0 and a0; a cascade needs at least one
    // section. Past this line n is not negative, so widening it to 64 bits keeps its value.
    if (n < (Biquad ? 1 : 0)) return nuxStsIIROrderErr;
    Layout l;
    // Only the verdict matters here, l is not read again: an n whose state would be too large is
    // refused before its taps are read and converted.
    if (!sized<P>(Biquad, n, l)) return nuxStsMemAllocErr;
    // For n = 3 this converts 8 taps at arbitrary order (b0..b3, a0..a3) and 18 for a cascade. The
    // count is formed in 64 bits, since 6 * n passes the int range from n = 357913942 on.
    const ConvertedTaps<P> taps(pTaps, tapCount(Biquad, std::uint64_t(n)), tapsFactor);
    if (taps.get() == nullptr) return nuxStsMemAllocErr;
    // The state keeps normalised taps in its own block, so the temporary array can go as soon as
    // this call returns.
    return initAlloc<P, Biquad>(ppState, taps.get(), n, pDlyLine);
}

// The counterpart of initAllocInt for a state in the caller's buffer. Only the state lives in
// pBuf: the converted taps still come from the heap for the length of the call, so this form too
// can return nuxStsMemAllocErr for want of memory. The record starts at the first 16-byte boundary
// in pBuf, so the state pointer handed back may differ from pBuf.
template <class P, bool Biquad>
NuxStatus initInt(void* ppState, const void* pTaps, int n, int tapsFactor, const void* pDlyLine, Nux8u* pBuf) {
    if (pTaps == nullptr || ppState == nullptr || pBuf == nullptr) return nuxStsNullPtrErr;
    if (n < (Biquad ? 1 : 0)) return nuxStsIIROrderErr;
    Layout l;
    if (!sized<P>(Biquad, n, l)) return nuxStsMemAllocErr;
    const ConvertedTaps<P> taps(pTaps, tapCount(Biquad, std::uint64_t(n)), tapsFactor);
    if (taps.get() == nullptr) return nuxStsMemAllocErr;
    return initIn<P, Biquad>(ppState, taps.get(), n, pDlyLine, pBuf);
}

// One function serves both kinds of state, told apart by the id word at run time. The number of
// taps comes from the state, so the caller's array must match the order or section count given at
// initialisation.
template <class P>
NuxStatus setTapsInt(const void* pTaps, void* pState, int tapsFactor) {
    if (pTaps == nullptr || pState == nullptr) return nuxStsNullPtrErr;
    const State* s = asState(pState);
    // Has to come before the id is used to choose a kind: below, whatever is not kIdBq is taken as
    // arbitrary order.
    if (!ofPair<P>(s)) return nuxStsContextMatchErr;
    const bool biquad = s->idWord == P::kIdBq;
    // dlyLen equals the order only at arbitrary order; in a cascade it is 2 * numBq. For 3
    // sections it is 6, which would ask for 36 taps where the caller has 18, hence the choice of
    // field.
    const ConvertedTaps<P> taps(pTaps, tapCount(biquad, std::uint64_t(biquad ? s->numBq : s->dlyLen)), tapsFactor);
    // Nothing has been written to the state yet, so it goes on filtering with its former taps.
    if (taps.get() == nullptr) return nuxStsMemAllocErr;
    return setTapsOf<P>(taps.get(), pState);
}

}  // namespace

// Generates the public functions of one pair. S and DS form the names with integer taps, and DC
// added at the end those with float taps: nuxsIIRInit32s_16s takes TI values and a tapsFactor,
// nuxsIIRInit32s_16s32f takes TF values and none. The size queries of the two forms share one
// body, because the size depends on the pair and n and not on how the taps arrive. TF is also the
// type of the delay line in both forms.
#define NUXS_IIR_INT_TAPS(P, S, DS, DC, ST, TI, TF, D)                                                       \
    NUXS_API NuxStatus nuxsIIRGetStateSize##S##_##DS(int order, int* pBufferSize) {                           \
        return getStateSize<P, false>(order, pBufferSize);                                                    \
    }                                                                                                         \
    NUXS_API NuxStatus nuxsIIRGetStateSize##S##_##DS##DC(int order, int* pBufferSize)                         \
        NUXS_ALIAS(nuxsIIRGetStateSize##S##_##DS);                                                            \
    NUXS_API NuxStatus nuxsIIRGetStateSize##S##_BiQuad_##DS(int numBq, int* pBufferSize) {                    \
        return getStateSize<P, true>(numBq, pBufferSize);                                                     \
    }                                                                                                         \
    NUXS_API NuxStatus nuxsIIRGetStateSize##S##_BiQuad_##DS##DC(int numBq, int* pBufferSize)                  \
        NUXS_ALIAS(nuxsIIRGetStateSize##S##_BiQuad_##DS);                                                     \
    NUXS_API NuxStatus nuxsIIRInitAlloc##S##_##DS(ST** ppState, const TI* pTaps, int order, int tapsFactor,   \
                                                  const TF* pDlyLine) {                                       \
        return initAllocInt<P, false>(ppState, pTaps, order, tapsFactor, pDlyLine);                           \
    }                                                                                                         \
    NUXS_API NuxStatus nuxsIIRInit##S##_##DS(ST** ppState, const TI* pTaps, int order, int tapsFactor,        \
                                             const TF* pDlyLine, Nux8u* pBuf) {                               \
        return initInt<P, false>(ppState, pTaps, order, tapsFactor, pDlyLine, pBuf);                          \
    }                                                                                                         \
    NUXS_API NuxStatus nuxsIIRInitAlloc##S##_BiQuad_##DS(ST** ppState, const TI* pTaps, int numBq, int tapsFactor, \
                                                         const TF* pDlyLine) {                                \
        return initAllocInt<P, true>(ppState, pTaps, numBq, tapsFactor, pDlyLine);                            \
    }                                                                                                         \
    NUXS_API NuxStatus nuxsIIRInit##S##_BiQuad_##DS(ST** ppState, const TI* pTaps, int numBq, int tapsFactor, \
                                                    const TF* pDlyLine, Nux8u* pBuf) {                        \
        return initInt<P, true>(ppState, pTaps, numBq, tapsFactor, pDlyLine, pBuf);                           \
    }                                                                                                         \
    NUXS_API NuxStatus nuxsIIRInitAlloc##S##_##DS##DC(ST** ppState, const TF* pTaps, int order, const TF* pDlyLine) { \
        return initAlloc<P, false>(ppState, pTaps, order, pDlyLine);                                          \
    }                                                                                                         \
    NUXS_API NuxStatus nuxsIIRInit##S##_##DS##DC(ST** ppState, const TF* pTaps, int order, const TF* pDlyLine, \
                                                 Nux8u* pBuf) {                                               \
        return initIn<P, false>(ppState, pTaps, order, pDlyLine, pBuf);                                       \
    }                                                                                                         \
    NUXS_API NuxStatus nuxsIIRInitAlloc##S##_BiQuad_##DS##DC(ST** ppState, const TF* pTaps, int numBq,       \
                                                             const TF* pDlyLine) {                            \
        return initAlloc<P, true>(ppState, pTaps, numBq, pDlyLine);                                           \
    }                                                                                                         \
    NUXS_API NuxStatus nuxsIIRInit##S##_BiQuad_##DS##DC(ST** ppState, const TF* pTaps, int numBq,            \
                                                        const TF* pDlyLine, Nux8u* pBuf) {                    \
        return initIn<P, true>(ppState, pTaps, numBq, pDlyLine, pBuf);                                        \
    }                                                                                                         \
    NUXS_API NuxStatus nuxsIIRSetTaps##S##_##DS(const TI* pTaps, ST* pState, int tapsFactor) {                \
        return setTapsInt<P>(pTaps, pState, tapsFactor);                                                      \
    }                                                                                                         \
    NUXS_API NuxStatus nuxsIIRSetTaps##S##_##DS##DC(const TF* pTaps, ST* pState) { return setTapsOf<P>(pTaps, pState); } \
    NUXS_IIR_STATE_ACCESS(P, S, DS, ST, TF)                                                                  \
    NUXS_IIR_PROCESS_SFS(P, S, DS, ST, D)

extern "C" {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattribute-alias"
// These pairs compute in the same taps types as P32f16s and P32fc16sc and differ from them in
// their id words: the real pair is number 5, giving II09 and II10, where P32f16s has II05 and
// II06.
NUXS_IIR_INT_TAPS(P32s16s, 32s, 16s, 32f, NuxsIIRState32s_16s, Nux32s, Nux32f, Nux16s)
NUXS_IIR_INT_TAPS(P32sc16sc, 32sc, 16sc, 32fc, NuxsIIRState32sc_16sc, Nux32sc, Nux32fc, Nux16sc)
#pragma GCC diagnostic pop
}
