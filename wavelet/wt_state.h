// The wavelet filter-bank state: ten kinds (five element types per
// direction) over one record, two band channels each made of a band filter
// and an optional offset ring, and the mirrored sample rings that hold every
// history.
//
// A band filter turns its input into outputs in segments: a head of at most
// L samples (outputs) that goes through the filter's own ring one sample at
// a time and sums in double precision, then a bulk that the band's FIR
// object computes straight from the segment in single precision.  The phase
// flag says where the filter stands in its two-sample rhythm; every exported
// call moves an even number of samples through each band, so the flag is
// back to its creation value after the call.
#pragma once

#include <cstdint>

#include "core/checks.h"
#include "wavelet/kernels/wt_fir.h"

namespace nuxs::wavelet {

// Id words of the state kinds.
enum : Nux32s {
    kFwd_32f = 41,
    kFwd_8u32f = 42,
    kFwd_8s32f = 43,
    kFwd_16u32f = 44,
    kFwd_16s32f = 45,
    kInv_32f = 50,
    kInv_32f8u = 51,
    kInv_32f8s = 52,
    kInv_32f16u = 53,
    kInv_32f16s = 54,
};

// Floats of the conversion buffer of the integer kinds, and the outputs
// (forward) or inputs (inverse) per band of one block through it.
constexpr int kConvLen = 1024;
constexpr int kBlock = kConvLen / 2;

// A history of the n most recent samples.  Every sample is stored twice,
// at index and index + n, so the n most recent, oldest first, are always the
// contiguous run buf[idx .. idx + n - 1]: no dot product wraps around.
struct Ring {
    Nux32f* buf;  // 2n floats
    Nux32s n;     // capacity, at least 1
    Nux32s idx;   // write index in [0, n)

    void push(Nux32f x) {
        buf[idx] = x;
        buf[idx + n] = x;
        idx = idx + 1 == n ? 0 : idx + 1;
    }
    // From the last n samples of a block of at least n.
    void reload(const Nux32f* last) {
        idx = 0;
        ownsCopy_8u(last, buf, std::size_t(n) * sizeof(Nux32f));
        ownsCopy_8u(last, buf + n, std::size_t(n) * sizeof(Nux32f));
    }
    const Nux32f* oldest() const { return buf + idx; }
    // The k most recent samples, oldest first (k <= n).
    const Nux32f* recent(int k) const { return buf + idx + n - k; }
    bool valid() const { return buf && n >= 1 && idx >= 0 && idx < n; }
};

struct FwdFilter {
    FwdFir* fir;
    Ring* ring;          // capacity L
    Nux32s L;
    Nux32f* reversed;    // reversed[i] = h[L-1-i]
    Nux32s phase;        // 1 for offset -1, else 0
};

struct InvFilter {
    InvFir* fir;
    Ring* ring;          // capacity ne
    Nux32s L;
    Nux32s phase;        // lowest bit of the offset
    Nux32f* even;        // even[ne-1-k] = h[2k]
    Nux32s ne;           // ceil(L/2)
    Nux32f* odd;         // odd[no-1-k] = h[2k+1]; NULL for L = 1
    Nux32s no;           // floor(L/2)
};

template <class Filter>
struct Channel {
    Filter* filter;
    Ring* offset;  // delays the band's input; NULL when the offset needs none
};
using FwdChannel = Channel<FwdFilter>;
using InvChannel = Channel<InvFilter>;

struct State {
    Nux32s id;       // kind, written last at creation
    void* low;       // FwdChannel* or InvChannel*
    void* high;
    Nux32f* conv;    // kConvLen floats for the integer kinds, else NULL
    Nux32s convLen;  // kConvLen or 0
};

// A head output: n samples (oldest first) times n taps, summed in double
// precision from 0 and rounded once.
inline Nux32f dotDouble(const Nux32f* x, const Nux32f* taps, int n) {
    double acc = 0.0;
    for (int i = 0; i < n; ++i) acc += double(x[i]) * double(taps[i]);
    return Nux32f(acc);
}

// ---- band channels ----
// Construction (NULL with nothing left allocated when an allocation fails),
// release (NULL is ignored), structural check, and the exchange of the
// band's delay line (its N most recent input samples, oldest first).
FwdChannel* ownsWTFwdChannelInit(const Nux32f* taps, int L, int offset);
void ownsWTFwdChannelFree(FwdChannel* ch);
bool ownsWTFwdChannelValid(const FwdChannel* ch);
void ownsWTFwdChannelSetDly(FwdChannel* ch, const Nux32f* dly);
void ownsWTFwdChannelGetDly(const FwdChannel* ch, Nux32f* dly);

InvChannel* ownsWTInvChannelInit(const Nux32f* taps, int L, int offset);
void ownsWTInvChannelFree(InvChannel* ch);
bool ownsWTInvChannelValid(const InvChannel* ch);
void ownsWTInvChannelSetDly(InvChannel* ch, const Nux32f* dly);
void ownsWTInvChannelGetDly(const InvChannel* ch, Nux32f* dly);

// ---- transforms of one band ----
// Forward: n input samples (even for the exported calls), returns the
// outputs written (n/2 for even n).
std::int64_t ownsWTFwdChannel(FwdChannel* ch, const Nux32f* src, std::int64_t n, Nux32f* out);
// Inverse: c outputs (even) from c/2 inputs, stored (Low) or added (High).
void ownsWTInvChannelLow(InvChannel* ch, const Nux32f* src, Nux32f* out, std::int64_t c);
void ownsWTInvChannelHigh(InvChannel* ch, const Nux32f* src, Nux32f* out, std::int64_t c);

// ---- the state ----
// The check of every operation on a state: NULL -8; another kind, a missing
// or broken channel, or an inconsistent conversion buffer -17.
template <class Ch, bool (*Valid)(const Ch*)>
inline NuxStatus checkState(const State* s, Nux32s kind) {
    if (s == nullptr) return nuxStsNullPtrErr;
    if (s->id != kind) return nuxStsContextMatchErr;
    const Ch* lo = static_cast<const Ch*>(s->low);
    const Ch* hi = static_cast<const Ch*>(s->high);
    if (!lo || !hi || !Valid(lo) || !Valid(hi)) return nuxStsContextMatchErr;
    if (s->convLen < 0 || (s->convLen == 0) != (s->conv == nullptr)) return nuxStsContextMatchErr;
    return nuxStsNoErr;
}
inline NuxStatus checkFwd(const State* s, Nux32s kind) {
    return checkState<FwdChannel, ownsWTFwdChannelValid>(s, kind);
}
inline NuxStatus checkInv(const State* s, Nux32s kind) {
    return checkState<InvChannel, ownsWTInvChannelValid>(s, kind);
}

// Lifecycle of both directions: creation (argument checks, then -9 with
// NULL stored: before any allocation when an array of a band would exceed
// kMaxBytes, with nothing left allocated when memory runs out), release,
// and the delay lines of the two bands.
NuxStatus ownsWTFwdInitAlloc(State** ppState, Nux32s kind, int convLen, const Nux32f* pTapsLow, int lenLow,
                             int offsLow, const Nux32f* pTapsHigh, int lenHigh, int offsHigh);
NuxStatus ownsWTInvInitAlloc(State** ppState, Nux32s kind, int convLen, const Nux32f* pTapsLow, int lenLow,
                             int offsLow, const Nux32f* pTapsHigh, int lenHigh, int offsHigh);
NuxStatus ownsWTFwdFree(State* pState, Nux32s kind);
NuxStatus ownsWTInvFree(State* pState, Nux32s kind);
NuxStatus ownsWTFwdSetDlyLine(State* pState, Nux32s kind, const Nux32f* pDlyLow, const Nux32f* pDlyHigh);
NuxStatus ownsWTInvSetDlyLine(State* pState, Nux32s kind, const Nux32f* pDlyLow, const Nux32f* pDlyHigh);
NuxStatus ownsWTFwdGetDlyLine(const State* pState, Nux32s kind, Nux32f* pDlyLow, Nux32f* pDlyHigh);
NuxStatus ownsWTInvGetDlyLine(const State* pState, Nux32s kind, Nux32f* pDlyLow, Nux32f* pDlyHigh);

}  // namespace nuxs::wavelet
