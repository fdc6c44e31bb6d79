// Filtering of the FIR states with 32s taps (firx/state32s.h), on the dot
// products of firx/kernels/madd16.h.
//
// Single rate: output n is the sum of the L samples that end with input n
// against the stored taps.  A block call moves the history to the start of
// the delay buffer (where a one-sample call may have left it elsewhere),
// stages the first inputs behind it so that the first outputs read one
// stretch, and reads the later windows straight from the source; FI09 forms
// four outputs per pass over its four shifted tables wherever a table's
// whole window lies within the data.
//
// Multi-rate: output m reads the P samples from buffer index
// O[m mod 4U] + 4D*floor(m / 4U) (the history and the call's input as one
// sequence, input i at index P + i) against row m mod 4U, stopping at the
// last input (the row is zero beyond it).
#include <algorithm>

#include "firx/kernels/madd16.h"
#include "firx/state32s.h"

namespace nuxs::firx {

namespace {

inline Nux16sc outPair(std::int32_t re, std::int32_t im, const IntShift& sh) { return {sh.apply(re), sh.apply(im)}; }

// The history after n inputs: the last L of the stream at buffer[0 .. L-1].
template <class D>
void keepHistory(D* buf, const D* src, std::int64_t n, std::int64_t L) {
    if (n >= L) copyElems(src + (n - L), buf, L);
    else moveElems(buf + n, buf, L);  // the old history shifted by n, then the staged inputs
}

template <class D>
void historyToStart(State32s* s) {
    if (s->oneIndex != 0) {
        D* buf = static_cast<D*>(s->pDly);
        moveElems(buf + s->oneIndex, buf, s->tapsLen);
        s->oneIndex = 0;
    }
}

void blockFI09(State32s* s, const Nux16s* src, Nux16s* dst, int N, const IntShift& sh) {
    historyToStart<Nux16s>(s);
    const int L = s->tapsLen, T = s->tableLen;
    Nux16s* buf = static_cast<Nux16s*>(s->pDly);
    const Nux16s* tables = static_cast<const Nux16s*>(s->pTables);
    const Nux16s* taps = tables + 3 * T + 4;  // table 3 from entry 4: the L taps
    const int staged = std::min(N, T);
    copyElems(src, buf + L, staged);
    int n = 0;
    // Output n + j of a group reads window[j+1 .. j+L] of the window at n
    // (buffer) or at source sample n - L; a table spans T >= L + 4 samples.
    for (; n + 4 <= staged; n += 4) store4(dst + n, group4(buf + n, tables, T), sh);
    for (; n < staged; ++n) storeAny(dst + n, sh.apply(dot16(buf + n + 1, taps, L)));
    for (; n + 4 <= N && n - L + T <= N; n += 4) store4(dst + n, group4(src + (n - L), tables, T), sh);
    for (; n < N; ++n) storeAny(dst + n, sh.apply(dot16(src + (n - L + 1), taps, L)));
    keepHistory(buf, src, N, L);
}

void blockFI10(State32s* s, const Nux16sc* src, Nux16sc* dst, int N, const IntShift& sh) {
    historyToStart<Nux16sc>(s);
    const int L = s->tapsLen;
    Nux16sc* buf = static_cast<Nux16sc*>(s->pDly);
    const Nux16s* a = static_cast<const Nux16s*>(s->pTables);
    const Nux16s* b = a + 2 * L;
    const int staged = std::min(N, L + (L & 1));
    copyElems(src, buf + L, staged);
    std::int32_t re, im;
    for (int n = 0; n < N; ++n) {
        dot16c(n < staged ? buf + (n + 1) : src + (n - L + 1), a, b, L, re, im);
        storeAny(dst + n, outPair(re, im, sh));
    }
    keepHistory(buf, src, N, L);
}

template <bool C>
void blockMultiRate(State32s* s, const typename Kind32s<C>::D* src, typename Kind32s<C>::D* dst, int numIters,
                    const IntShift& sh) {
    using D = typename Kind32s<C>::D;
    const std::int64_t U = s->upFactor, cycle = 4 * U, size = C ? 4 : 2;
    const std::int64_t P = C ? s->dlyLen / 2 : s->dlyLen, row = s->tableLen / size;
    const std::int64_t inputs = std::int64_t(numIters) * s->downFactor, outputs = std::int64_t(numIters) * U;
    D* buf = static_cast<D*>(s->pDly);
    const Nux16s* rows = static_cast<const Nux16s*>(s->pTables);
    const Nux32s* off = s->pOffsets;
    copyElems(src, buf + P, std::min<std::int64_t>(inputs, C ? s->stage / 2 : s->stage));
    std::int64_t b = off[0] / size, pos = 0;
    for (std::int64_t m = 0; m < outputs; ++m) {
        const int len = int(std::min(P, P + inputs - b));
        const D* w = b < P ? buf + b : src + (b - P);
        if constexpr (C) {
            std::int32_t re, im;
            dot16c(w, rows + 2 * pos * row, rows + 2 * (cycle + pos) * row, len, re, im);
            storeAny(dst + m, outPair(re, im, sh));
        } else {
            storeAny(dst + m, sh.apply(dot16(w, rows + pos * row, len)));
        }
        if (++pos < cycle) {
            b += off[pos] / size;
        } else {
            b += (off[cycle] + off[0]) / size;
            pos = 0;
        }
    }
    keepHistory(buf, src, inputs, P);
}

}  // namespace

template <bool C>
void filter32s(State32s* s, const typename Kind32s<C>::D* src, typename Kind32s<C>::D* dst, int numIters, int sf) {
    const IntShift sh = IntShift::ofExponent(std::int64_t(s->tapsFactor) - sf);
    if (isMultiRate(s)) blockMultiRate<C>(s, src, dst, numIters, sh);
    else if constexpr (C) blockFI10(s, src, dst, numIters, sh);
    else blockFI09(s, src, dst, numIters, sh);
}

template <bool C>
typename Kind32s<C>::D filterOne32s(State32s* s, typename Kind32s<C>::D x, int sf) {
    using D = typename Kind32s<C>::D;
    const IntShift sh = IntShift::ofExponent(std::int64_t(s->tapsFactor) - sf);
    const int L = s->tapsLen;
    D* buf = static_cast<D*>(s->pDly);
    int i = s->oneIndex;
    buf[i] = x;
    buf[i + L] = x;
    i = i + 1 == L ? 0 : i + 1;
    s->oneIndex = i;
    const Nux16s* t = static_cast<const Nux16s*>(s->pTables);
    if constexpr (C) {
        std::int32_t re, im;
        dot16c(buf + i, t, t + 2 * L, L, re, im);
        return outPair(re, im, sh);
    } else {
        return sh.apply(dot16(buf + i, t + 3 * s->tableLen + 4, L));
    }
}

template void filter32s<false>(State32s*, const Nux16s*, Nux16s*, int, int);
template void filter32s<true>(State32s*, const Nux16sc*, Nux16sc*, int, int);
template Nux16s filterOne32s<false>(State32s*, Nux16s, int);
template Nux16sc filterOne32s<true>(State32s*, Nux16sc, int);

}  // namespace nuxs::firx
