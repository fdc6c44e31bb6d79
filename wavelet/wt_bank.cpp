// The wavelet filter-bank exports: five names per state kind, each passing
// its kind (and, at creation, its conversion buffer) to the shared routines.
//
//   analysis    suffix    source   kind  conversion buffer
//               32f       32f      41    none
//               8u32f     8u       42    1024 floats
//               8s32f     8s       43    1024 floats
//               16u32f    16u      44    1024 floats
//               16s32f    16s      45    1024 floats
//   synthesis   suffix    signal   kind
//               32f       32f      50    none
//               32f8u     8u       51    1024 floats
//               32f8s     8s       52    1024 floats
//               32f16u    16u      53    1024 floats
//               32f16s    16s      54    1024 floats
//
// Per kind: InitAlloc, Free, SetDlyLine, GetDlyLine and the transform
// (WTFwd_<suffix> or WTInv_<suffix>).  The integer forms run their bands
// over blocks of 1024 samples converted through the state's buffer.
#include <algorithm>
#include <type_traits>

#include "wavelet/wt_state.h"

namespace nuxs::wavelet {
namespace {

// Exact conversions of the analysis sources.
inline void toFloat(const Nux8u* s, Nux32f* d, int n) { nuxsConvert_8u32f(s, d, n); }
inline void toFloat(const Nux8s* s, Nux32f* d, int n) { nuxsConvert_8s32f(s, d, n); }
// A float carries 24 significant bits, so any 8- or 16-bit integer, 65535 included, converts
// without rounding. The overload is picked by the source's element type.
inline void toFloat(const Nux16u* s, Nux32f* d, int n) { nuxsConvert_16u32f(s, d, n); }
inline void toFloat(const Nux16s* s, Nux32f* d, int n) { nuxsConvert_16s32f(s, d, n); }

// Synthesis results to the signal type: to nearest, ties to even, saturated.
inline void fromFloat(const Nux32f* s, Nux8u* d, int n) { nuxsConvert_32f8u_Sfs(s, d, n, 1, 0); }
// For this type 2.5 becomes 2, 3.5 becomes 4 and 300 becomes 127.
inline void fromFloat(const Nux32f* s, Nux8s* d, int n) { nuxsConvert_32f8s_Sfs(s, d, n, 1, 0); }
inline void fromFloat(const Nux32f* s, Nux16u* d, int n) { nuxsConvert_32f16u_Sfs(s, d, n, 1, 0); }
inline void fromFloat(const Nux32f* s, Nux16s* d, int n) { nuxsConvert_32f16s_Sfs(s, d, n, 1, 0); }

// The blocks of the integer forms: kBlock outputs (analysis) or inputs
// (synthesis) per band, the last one shorter, at 64-bit offsets.
template <class F>
void inBlocks(int len, F&& f) {
    // A len of zero or below makes no call. With len = kBlock + 3, f gets (0, kBlock) and then
    // (kBlock, 3).
    for (std::int64_t done = 0; done < len;) {
        const int r = int(std::min<std::int64_t>(len - done, kBlock));
        f(done, r);
        done += r;
    }
}

// Both bands filter the same 2 * dstLen source samples, and each yields dstLen outputs. The
// integer path hands a channel only the new samples of a block, so it relies on the channel
// carrying its history from one call to the next.
template <class T>
NuxStatus forward(const T* pSrc, Nux32f* pDstLow, Nux32f* pDstHigh, int dstLen, State* s, Nux32s kind) {
    // A nonzero status returns at once. The state is checked first, so its error wins over an
    // argument error, and s->low is read only after the check has passed.
    if (NuxStatus st = checkFwd(s, kind)) return st;
    if (NuxStatus st = checkArgs(dstLen, pSrc, pDstLow, pDstHigh)) return st;
    auto* lo = static_cast<FwdChannel*>(s->low);
    auto* hi = static_cast<FwdChannel*>(s->high);
    if constexpr (std::is_same_v<T, Nux32f>) {
        // Doubled in 64 bits: a dstLen of 1500000000 needs 3000000000 samples, more than an int
        // holds.
        const std::int64_t n = 2 * std::int64_t(dstLen);
        ownsWTFwdChannel(lo, pSrc, n, pDstLow);
        // The high band reads pSrc after the low band has been written, so a pDstLow overlapping
        // pSrc would change its input.
        ownsWTFwdChannel(hi, pSrc, n, pDstHigh);
    } else {
        inBlocks(dstLen, [&](std::int64_t done, int r) {
            // Two samples go in per output: done = 2048 and r = 100 convert pSrc[4096] to
            // pSrc[4295]. The buffer receives 2 * r floats, so kBlock must not exceed half its
            // length. One conversion serves both bands and has to stay intact until the second has
            // run.
            toFloat(pSrc + 2 * done, s->conv, 2 * r);
            ownsWTFwdChannel(lo, s->conv, 2 * r, pDstLow + done);
            ownsWTFwdChannel(hi, s->conv, 2 * r, pDstHigh + done);
        });
    }
    return nuxStsNoErr;
}

// Each pair of band inputs gives two output samples, and both channels work on the same
// destination. The low band goes first and the high band builds on what it left there, so the two
// calls cannot be swapped.
template <class T>
NuxStatus inverse(const Nux32f* pSrcLow, const Nux32f* pSrcHigh, int srcLen, T* pDst, State* s, Nux32s kind) {
    if (NuxStatus st = checkInv(s, kind)) return st;
    if (NuxStatus st = checkArgs(srcLen, pSrcLow, pSrcHigh)) return st;
    // Tested after checkArgs, so whatever that call reports takes precedence over a null
    // destination.
    if (pDst == nullptr) return nuxStsNullPtrErr;
    auto* lo = static_cast<InvChannel*>(s->low);
    auto* hi = static_cast<InvChannel*>(s->high);
    if constexpr (std::is_same_v<T, Nux32f>) {
        const std::int64_t c = 2 * std::int64_t(srcLen);
        ownsWTInvChannelLow(lo, pSrcLow, pDst, c);
        ownsWTInvChannelHigh(hi, pSrcHigh, pDst, c);
    } else {
        inBlocks(srcLen, [&](std::int64_t done, int r) {
            ownsWTInvChannelLow(lo, pSrcLow + done, s->conv, 2 * r);
            ownsWTInvChannelHigh(hi, pSrcHigh + done, s->conv, 2 * r);
            // Rounding waits until the buffer holds both bands. Converted separately, shares of
            // 0.4 and 0.4 would each round to 0, while their sum 0.8 gives 1; saturating 300
            // before adding -100 would also spoil an 8u result of 200.
            fromFloat(s->conv, pDst + 2 * done, 2 * r);
        });
    }
    return nuxStsNoErr;
}

// The caller's record types are the one State record under ten names.
template <class Pub>
State* state(Pub* p) {
    // Only the pointer's type changes, and null stays null. The type no longer tells the kinds
    // apart after this, which is why callers pass the kind alongside.
    return reinterpret_cast<State*>(p);
}
template <class Pub>
const State* state(const Pub* p) {
    return reinterpret_cast<const State*>(p);
}

// Init is a template argument, so one wrapper serves both directions while the caller's pointer
// type is deduced from ppState.
template <auto Init, class Pub>
NuxStatus create(Pub** ppState, Nux32s kind, int convLen, const Nux32f* pTapsLow, int lenLow, int offsLow,
                 const Nux32f* pTapsHigh, int lenHigh, int offsHigh) {
    State* s = nullptr;
    // A null ppState is passed on as null, leaving Init to report it.
    const NuxStatus st = Init(ppState ? &s : nullptr, kind, convLen, pTapsLow, lenLow, offsLow, pTapsHigh, lenHigh,
                              offsHigh);
    // Other errors leave the caller's pointer as it was. ppState is dereferenced here without a
    // test, so Init must answer a null address with neither of these two statuses.
    if (st == nuxStsNoErr || st == nuxStsMemAllocErr) *ppState = reinterpret_cast<Pub*>(s);
    return st;
}

}  // namespace
}  // namespace nuxs::wavelet

using namespace nuxs::wavelet;

// Each row holds the name suffix, source type, kind and buffer length. The length is 0 just for
// 32f, whose branch in forward never touches s->conv. A new integer row also needs a toFloat
// overload.
#define NUXS_WT_FWD_KINDS(X)                  \
    X(32f, Nux32f, kFwd_32f, 0)               \
    X(8u32f, Nux8u, kFwd_8u32f, kConvLen)     \
    X(8s32f, Nux8s, kFwd_8s32f, kConvLen)     \
    X(16u32f, Nux16u, kFwd_16u32f, kConvLen)  \
    X(16s32f, Nux16s, kFwd_16s32f, kConvLen)

// Here the type is that of the output signal, and a new integer row needs a fromFloat overload.
#define NUXS_WT_INV_KINDS(X)                  \
    X(32f, Nux32f, kInv_32f, 0)               \
    X(32f8u, Nux8u, kInv_32f8u, kConvLen)     \
    X(32f8s, Nux8s, kInv_32f8s, kConvLen)     \
    X(32f16u, Nux16u, kInv_32f16u, kConvLen)  \
    X(32f16s, Nux16s, kInv_32f16s, kConvLen)

// Dir and sfx are pasted into the names: Fwd with 8u32f defines nuxsWTFwdInitAlloc_8u32f, which
// calls create with ownsWTFwdInitAlloc.
#define NUXS_WT_LIFECYCLE(Dir, sfx, kind, conv)                                                                     \
    NUXS_API NuxStatus nuxsWT##Dir##InitAlloc_##sfx(NuxsWT##Dir##State_##sfx** ppState, const Nux32f* pTapsLow,      \
                                                   int lenLow, int offsLow, const Nux32f* pTapsHigh, int lenHigh,   \
                                                   int offsHigh) {                                                  \
        return create<ownsWT##Dir##InitAlloc>(ppState, kind, conv, pTapsLow, lenLow, offsLow, pTapsHigh, lenHigh,   \
                                              offsHigh);                                                            \
    }                                                                                                               \
    NUXS_API NuxStatus nuxsWT##Dir##Free_##sfx(NuxsWT##Dir##State_##sfx* pState) {                                   \
        return ownsWT##Dir##Free(state(pState), kind);                                                              \
    }                                                                                                               \
    NUXS_API NuxStatus nuxsWT##Dir##SetDlyLine_##sfx(NuxsWT##Dir##State_##sfx* pState, const Nux32f* pDlyLow,        \
                                                    const Nux32f* pDlyHigh) {                                       \
        return ownsWT##Dir##SetDlyLine(state(pState), kind, pDlyLow, pDlyHigh);                                     \
    }                                                                                                               \
    NUXS_API NuxStatus nuxsWT##Dir##GetDlyLine_##sfx(const NuxsWT##Dir##State_##sfx* pState, Nux32f* pDlyLow,        \
                                                    Nux32f* pDlyHigh) {                                             \
        return ownsWT##Dir##GetDlyLine(state(pState), kind, pDlyLow, pDlyHigh);                                     \
    }

#define NUXS_WT_FWD(sfx, T, kind, conv)                                                                         \
    NUXS_WT_LIFECYCLE(Fwd, sfx, kind, conv)                                                                     \
    NUXS_API NuxStatus nuxsWTFwd_##sfx(const T* pSrc, Nux32f* pDstLow, Nux32f* pDstHigh, int dstLen,             \
                                       NuxsWTFwdState_##sfx* pState) {                                          \
        return forward(pSrc, pDstLow, pDstHigh, dstLen, state(pState), kind);                                   \
    }

// T is deduced from pDst, which selects the direct or the buffered path of inverse.
#define NUXS_WT_INV(sfx, T, kind, conv)                                                                         \
    NUXS_WT_LIFECYCLE(Inv, sfx, kind, conv)                                                                     \
    NUXS_API NuxStatus nuxsWTInv_##sfx(const Nux32f* pSrcLow, const Nux32f* pSrcHigh, int srcLen, T* pDst,       \
                                       NuxsWTInvState_##sfx* pState) {                                          \
        return inverse(pSrcLow, pSrcHigh, srcLen, pDst, state(pState), kind);                                   \
    }

extern "C" {
// Five rows with five functions apiece make 25 exports per direction. C linkage allows no
// overloading, so the suffix keeps the names distinct.
NUXS_WT_FWD_KINDS(NUXS_WT_FWD)
NUXS_WT_INV_KINDS(NUXS_WT_INV)
}  // extern "C"
