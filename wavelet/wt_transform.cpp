// One band of the analysis and synthesis filter banks: the offset ring's
// segment and the call's own, the head of each segment through the band
// filter's ring (double precision) and its bulk through the FIR object
// (single precision), and the reload of the rings from the last samples of
// a block.  Counts are 64-bit: a call moves 2 * len samples through a band,
// which does not fit 32 bits for len >= 2^30.
#include <algorithm>

#include "wavelet/wt_state.h"

namespace nuxs::wavelet {

namespace {

// Forward segment: t >= 1 samples u that continue the filter's input.
std::int64_t fwdSegment(FwdFilter* f, const Nux32f* u, std::int64_t t, Nux32f* out) {
    const int L = f->L;
    Ring* r = f->ring;
    int p = f->phase;
    // L - 1 or L samples, whichever has the parity of p, leave the flag at 0
    // with the whole window of the first bulk output inside the segment.
    const std::int64_t hc = std::min<std::int64_t>(L - ((L & 1) ^ p), t);
    std::int64_t w = 0;
    for (std::int64_t i = 0; i < hc; ++i) {
        r->push(u[i]);
        if (p == 0) out[w++] = dotDouble(r->recent(L), f->reversed, L);
        p ^= 1;
    }
    if (t > hc) {
        const std::int64_t bulk = (t - hc + 1) / 2;
        ownsWTFwdFir(f->fir, u + hc, out + w, std::size_t(bulk));
        w += bulk;
        r->reload(u + t - L);
        if ((t - hc) & 1) p ^= 1;
    }
    f->phase = p;
    return w;
}

// Inverse segment: c >= 1 outputs from inputs u; returns the inputs taken.
template <bool Add>
std::int64_t invSegment(InvFilter* f, const Nux32f* u, std::int64_t c, Nux32f* out) {
    const int L = f->L, ne = f->ne, no = f->no;
    Ring* r = f->ring;
    int p = f->phase;
    const std::int64_t hc = std::min<std::int64_t>(L - (p ^ (L & 1)), c);
    std::int64_t in = 0;
    for (std::int64_t k = 0; k < hc; ++k, p ^= 1) {
        Nux32f v;
        if (p == 0) {
            r->push(u[in++]);
            v = dotDouble(r->recent(ne), f->even, ne);
        } else if (no > 0) {
            v = dotDouble(r->recent(no), f->odd, no);
        } else {
            if (!Add) out[k] = 0.0f;  // one tap: nothing at odd positions
            continue;
        }
        out[k] = Add ? out[k] + v : v;
    }
    if (c > hc) {
        const std::int64_t rest = c - hc;
        if (Add) ownsWTInvFirAdd(f->fir, u + in, out + hc, std::size_t(rest));
        else ownsWTInvFirStore(f->fir, u + in, out + hc, std::size_t(rest));
        in += (rest + 1) / 2;
        r->reload(u + in - ne);
        if (rest & 1) p ^= 1;
    }
    f->phase = p;
    return in;
}

// The samples that entered a band take the offset ring's place: a reload
// from the last c of them, or pushes when there are fewer.
void advanceOffset(Ring* o, const Nux32f* s, std::int64_t n) {
    if (n >= o->n) o->reload(s + n - o->n);
    else
        for (std::int64_t i = 0; i < n; ++i) o->push(s[i]);
}

template <bool Add>
void invChannel(InvChannel* ch, const Nux32f* s, Nux32f* out, std::int64_t c) {
    InvFilter* f = ch->filter;
    Ring* o = ch->offset;
    if (!o) {
        invSegment<Add>(f, s, c, out);
        return;
    }
    const std::int64_t k = std::min<std::int64_t>(2 * std::int64_t(o->n), c);
    invSegment<Add>(f, o->oldest(), k, out);
    if (c > k) invSegment<Add>(f, s, c - k, out + k);
    advanceOffset(o, s, c / 2);
}

}  // namespace

std::int64_t ownsWTFwdChannel(FwdChannel* ch, const Nux32f* src, std::int64_t n, Nux32f* out) {
    FwdFilter* f = ch->filter;
    Ring* o = ch->offset;
    if (!o) return fwdSegment(f, src, n, out);
    const std::int64_t k = std::min<std::int64_t>(o->n, n);
    std::int64_t w = fwdSegment(f, o->oldest(), k, out);
    if (n > k) w += fwdSegment(f, src, n - k, out + w);
    advanceOffset(o, src, n);
    return w;
}

void ownsWTInvChannelLow(InvChannel* ch, const Nux32f* src, Nux32f* out, std::int64_t c) {
    invChannel<false>(ch, src, out, c);
}
void ownsWTInvChannelHigh(InvChannel* ch, const Nux32f* src, Nux32f* out, std::int64_t c) {
    invChannel<true>(ch, src, out, c);
}

}  // namespace nuxs::wavelet
