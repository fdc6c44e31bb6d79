// Creation, checking and release of the wavelet states and their band
// channels, and the exchange of the band delay lines.  The two directions
// share every step but the channel they build; the steps are written once
// over a direction's channel routines.
#include "wavelet/wt_state.h"

namespace nuxs::wavelet {

namespace {

// The floats of a ring of capacity n: every sample is kept twice.
constexpr long long ringFloats(long long n) { return 2 * n; }

// Whether every array of a band stays within kMaxBytes: the FIR object's
// taps and table, the filter's ring and tap arrays, and the offset ring.
// The counts are formed in 64 bits, so no tap count or offset wraps them.
// (The filters' reversed, even and odd taps are no longer than the FIR
// object's copy of the taps.)
bool fwdBandFits(int L, int offset) {
    return fwdFirFits(L) && floatsFit(ringFloats(L)) && (offset < 1 || floatsFit(ringFloats(offset)));
}
bool invBandFits(int L, int offset) {
    const long long q = offset / 2;
    return invFirFits(L) && floatsFit(ringFloats((L + 1LL) / 2)) && (q < 1 || floatsFit(ringFloats(q)));
}

// A zeroed ring of capacity n.
Ring* ringInit(long long n) {
    Ring* r = allocRecord<Ring>();
    if (!r) return nullptr;
    r->buf = allocFloats(ringFloats(n));
    if (!r->buf) {
        nuxsFree(r);
        return nullptr;
    }
    ownsZero_8u(r->buf, std::size_t(ringFloats(n)) * sizeof(Nux32f));
    r->n = Nux32s(n);
    r->idx = 0;
    return r;
}

void ringFree(Ring* r) {
    if (!r) return;
    nuxsFree(r->buf);
    nuxsFree(r);
}

bool ringValid(const Ring* r) { return r && r->valid(); }

// Samples of the delay line that belong to the band filter's ring: what the
// next output needs beyond the samples still to come.
int filterPart(const FwdFilter* f) { return f->phase == 0 ? f->L - 1 : (f->L >= 2 ? f->L - 2 : 0); }
int filterPart(const InvFilter* f) { return f->phase == 0 ? f->ne - 1 : f->no; }

// A band's delay line: the filter's part, then the offset ring's samples.
// The filter's part is pushed into its ring without resetting the write
// index, unless it fills the ring (a synthesis filter of even L at phase 1):
// the oldest entries then keep earlier values, which no output reads, since
// every output is formed only after its own further samples have entered.
template <class Ch>
void setDelay(Ch* ch, const Nux32f* dly) {
    Ring* r = ch->filter->ring;
    const int m = filterPart(ch->filter);
    if (m >= r->n) r->reload(dly);
    else
        for (int i = 0; i < m; ++i) r->push(dly[i]);
    if (ch->offset) ch->offset->reload(dly + m);
}

template <class Ch>
void getDelay(const Ch* ch, Nux32f* dly) {
    const int m = filterPart(ch->filter);
    if (m > 0) ownsCopy_8u(ch->filter->ring->recent(m), dly, std::size_t(m) * sizeof(Nux32f));
    if (const Ring* o = ch->offset) ownsCopy_8u(o->oldest(), dly + m, std::size_t(o->n) * sizeof(Nux32f));
}

}  // namespace

// ---- forward band channel ----

FwdChannel* ownsWTFwdChannelInit(const Nux32f* taps, int L, int offset) {
    FwdChannel* ch = allocRecord<FwdChannel>();
    if (!ch) return nullptr;
    FwdFilter* f = ch->filter = allocRecord<FwdFilter>();
    bool ok = f != nullptr;
    if (ok) {
        f->fir = ownsWTFwdFirInit(taps, L);
        f->ring = f->fir ? ringInit(L) : nullptr;
        f->reversed = f->ring ? allocFloats(L) : nullptr;
        ok = f->reversed != nullptr;
    }
    if (ok) {
        for (int i = 0; i < L; ++i) f->reversed[i] = taps[L - 1 - i];
        f->L = L;
        f->phase = offset == -1 ? 1 : 0;
        if (offset >= 1) ok = (ch->offset = ringInit(offset)) != nullptr;
    }
    if (!ok) {
        ownsWTFwdChannelFree(ch);
        return nullptr;
    }
    return ch;
}

void ownsWTFwdChannelFree(FwdChannel* ch) {
    if (!ch) return;
    if (FwdFilter* f = ch->filter) {
        ownsWTFwdFirFree(f->fir);
        ringFree(f->ring);
        nuxsFree(f->reversed);
        nuxsFree(f);
    }
    ringFree(ch->offset);
    nuxsFree(ch);
}

bool ownsWTFwdChannelValid(const FwdChannel* ch) {
    if (!ch || !ch->filter) return false;
    const FwdFilter* f = ch->filter;
    if (!ownsWTFwdFirValid(f->fir) || !ringValid(f->ring) || !f->reversed || f->L < 1) return false;
    if (f->phase != 0 && f->phase != 1) return false;
    return !ch->offset || ringValid(ch->offset);
}

void ownsWTFwdChannelSetDly(FwdChannel* ch, const Nux32f* dly) { setDelay(ch, dly); }
void ownsWTFwdChannelGetDly(const FwdChannel* ch, Nux32f* dly) { getDelay(ch, dly); }

// ---- inverse band filter and channel ----

namespace {

void invFilterFree(InvFilter* f) {
    if (!f) return;
    ownsWTInvFirFree(f->fir);
    nuxsFree(f->even);
    nuxsFree(f->odd);
    ringFree(f->ring);
    nuxsFree(f);
}

InvFilter* invFilterInit(const Nux32f* taps, int L, int phase) {
    InvFilter* f = allocRecord<InvFilter>();
    if (!f) return nullptr;
    const int ne = (L + 1) / 2, no = L / 2;
    f->fir = ownsWTInvFirInit(taps, L);
    f->even = f->fir ? allocFloats(ne) : nullptr;
    f->odd = no >= 1 && f->even ? allocFloats(no) : nullptr;
    f->ring = f->even && (no == 0 || f->odd) ? ringInit(ne) : nullptr;
    if (!f->ring) {
        invFilterFree(f);
        return nullptr;
    }
    for (int k = 0; k < ne; ++k) f->even[ne - 1 - k] = taps[2 * k];
    for (int k = 0; k < no; ++k) f->odd[no - 1 - k] = taps[2 * k + 1];
    f->L = L;
    f->phase = phase;
    f->ne = ne;
    f->no = no;
    return f;
}

bool invFilterValid(const InvFilter* f) {
    if (!f || !ownsWTInvFirValid(f->fir) || !ringValid(f->ring) || f->L < 1) return false;
    if (!f->even || f->ne < 1 || (f->odd && f->no < 1)) return false;
    return f->phase == 0 || f->phase == 1;
}

}  // namespace

InvChannel* ownsWTInvChannelInit(const Nux32f* taps, int L, int offset) {
    InvChannel* ch = allocRecord<InvChannel>();
    if (!ch) return nullptr;
    const int q = offset / 2;  // toward zero: offsets -1, 0 and 1 need no ring
    bool ok = (ch->filter = invFilterInit(taps, L, offset & 1)) != nullptr;
    if (ok && q >= 1) ok = (ch->offset = ringInit(q)) != nullptr;
    if (!ok) {
        ownsWTInvChannelFree(ch);
        return nullptr;
    }
    return ch;
}

void ownsWTInvChannelFree(InvChannel* ch) {
    if (!ch) return;
    invFilterFree(ch->filter);
    ringFree(ch->offset);
    nuxsFree(ch);
}

bool ownsWTInvChannelValid(const InvChannel* ch) {
    return ch && invFilterValid(ch->filter) && (!ch->offset || ringValid(ch->offset));
}

void ownsWTInvChannelSetDly(InvChannel* ch, const Nux32f* dly) { setDelay(ch, dly); }
void ownsWTInvChannelGetDly(const InvChannel* ch, Nux32f* dly) { getDelay(ch, dly); }

// ---- the state, both directions ----

namespace {

template <class Ch>
struct Dir;
template <>
struct Dir<FwdChannel> {
    static constexpr auto fits = fwdBandFits;
    static constexpr auto init = ownsWTFwdChannelInit;
    static constexpr auto release = ownsWTFwdChannelFree;
    static constexpr auto set = ownsWTFwdChannelSetDly;
    static constexpr auto get = ownsWTFwdChannelGetDly;
    static constexpr auto check = checkFwd;
};
template <>
struct Dir<InvChannel> {
    static constexpr auto fits = invBandFits;
    static constexpr auto init = ownsWTInvChannelInit;
    static constexpr auto release = ownsWTInvChannelFree;
    static constexpr auto set = ownsWTInvChannelSetDly;
    static constexpr auto get = ownsWTInvChannelGetDly;
    static constexpr auto check = checkInv;
};

template <class Ch>
void releaseState(State* s) {
    if (!s) return;
    Dir<Ch>::release(static_cast<Ch*>(s->low));
    Dir<Ch>::release(static_cast<Ch*>(s->high));
    nuxsFree(s->conv);
    nuxsFree(s);
}

template <class Ch>
NuxStatus initAlloc(State** ppState, Nux32s kind, int convLen, const Nux32f* pTapsLow, int lenLow, int offsLow,
                    const Nux32f* pTapsHigh, int lenHigh, int offsHigh) {
    if (ppState == nullptr || pTapsLow == nullptr) return nuxStsNullPtrErr;
    if (lenLow < 1) return nuxStsSizeErr;
    if (pTapsHigh == nullptr) return nuxStsNullPtrErr;
    if (lenHigh < 1) return nuxStsSizeErr;
    if (offsLow < -1 || offsHigh < -1) return nuxStsWtOffsetErr;
    // A band with an array beyond kMaxBytes is refused before anything is
    // allocated: a huge tap count or offset costs no allocation at all.
    if (!Dir<Ch>::fits(lenLow, offsLow) || !Dir<Ch>::fits(lenHigh, offsHigh)) {
        *ppState = nullptr;
        return nuxStsMemAllocErr;
    }
    State* s = allocRecord<State>();
    bool ok = s != nullptr;
    if (ok) ok = (s->low = Dir<Ch>::init(pTapsLow, lenLow, offsLow)) != nullptr;
    if (ok) ok = (s->high = Dir<Ch>::init(pTapsHigh, lenHigh, offsHigh)) != nullptr;
    if (ok && convLen != 0) ok = (s->conv = allocFloats(convLen)) != nullptr;
    if (!ok) {
        releaseState<Ch>(s);
        *ppState = nullptr;
        return nuxStsMemAllocErr;
    }
    s->convLen = convLen;
    s->id = kind;
    *ppState = s;
    return nuxStsNoErr;
}

template <class Ch>
NuxStatus freeState(State* s, Nux32s kind) {
    if (NuxStatus st = Dir<Ch>::check(s, kind)) return st;
    releaseState<Ch>(s);
    return nuxStsNoErr;
}

template <class Ch>
NuxStatus setDly(State* s, Nux32s kind, const Nux32f* lo, const Nux32f* hi) {
    if (NuxStatus st = Dir<Ch>::check(s, kind)) return st;
    if (anyNull(lo, hi)) return nuxStsNullPtrErr;
    Dir<Ch>::set(static_cast<Ch*>(s->low), lo);
    Dir<Ch>::set(static_cast<Ch*>(s->high), hi);
    return nuxStsNoErr;
}

template <class Ch>
NuxStatus getDly(const State* s, Nux32s kind, Nux32f* lo, Nux32f* hi) {
    if (NuxStatus st = Dir<Ch>::check(s, kind)) return st;
    if (anyNull(lo, hi)) return nuxStsNullPtrErr;
    Dir<Ch>::get(static_cast<const Ch*>(s->low), lo);
    Dir<Ch>::get(static_cast<const Ch*>(s->high), hi);
    return nuxStsNoErr;
}

}  // namespace

NuxStatus ownsWTFwdInitAlloc(State** ppState, Nux32s kind, int convLen, const Nux32f* pTapsLow, int lenLow,
                             int offsLow, const Nux32f* pTapsHigh, int lenHigh, int offsHigh) {
    return initAlloc<FwdChannel>(ppState, kind, convLen, pTapsLow, lenLow, offsLow, pTapsHigh, lenHigh, offsHigh);
}
NuxStatus ownsWTInvInitAlloc(State** ppState, Nux32s kind, int convLen, const Nux32f* pTapsLow, int lenLow,
                             int offsLow, const Nux32f* pTapsHigh, int lenHigh, int offsHigh) {
    return initAlloc<InvChannel>(ppState, kind, convLen, pTapsLow, lenLow, offsLow, pTapsHigh, lenHigh, offsHigh);
}
NuxStatus ownsWTFwdFree(State* pState, Nux32s kind) { return freeState<FwdChannel>(pState, kind); }
NuxStatus ownsWTInvFree(State* pState, Nux32s kind) { return freeState<InvChannel>(pState, kind); }
NuxStatus ownsWTFwdSetDlyLine(State* pState, Nux32s kind, const Nux32f* pDlyLow, const Nux32f* pDlyHigh) {
    return setDly<FwdChannel>(pState, kind, pDlyLow, pDlyHigh);
}
NuxStatus ownsWTInvSetDlyLine(State* pState, Nux32s kind, const Nux32f* pDlyLow, const Nux32f* pDlyHigh) {
    return setDly<InvChannel>(pState, kind, pDlyLow, pDlyHigh);
}
NuxStatus ownsWTFwdGetDlyLine(const State* pState, Nux32s kind, Nux32f* pDlyLow, Nux32f* pDlyHigh) {
    return getDly<FwdChannel>(pState, kind, pDlyLow, pDlyHigh);
}
NuxStatus ownsWTInvGetDlyLine(const State* pState, Nux32s kind, Nux32f* pDlyLow, Nux32f* pDlyHigh) {
    return getDly<InvChannel>(pState, kind, pDlyLow, pDlyHigh);
}

}  // namespace nuxs::wavelet
