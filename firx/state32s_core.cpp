// Layout, sizes, tap preparation and delay lines of the FIR states with 32s
// taps (firx/state32s.h).
#include <algorithm>

#include "firx/state32s.h"

namespace nuxs::firx {

namespace {

// Takes the next region at the running offset and advances it by `bytes`. The caller passes sizes
// already rounded to 16, which keeps each following region aligned. The call is qualified because
// the parameter `at` hides the function of that name.
template <class T>
inline T* region(State32s* s, std::int64_t& at, std::int64_t bytes) {
    T* p = nuxs::firx::at<T>(s, at);
    at += bytes;
    return p;
}

// Keeps the bit pattern of the low half, so a value outside 16 bits wraps: 40000 gives -25536.
// Prepared taps fit and pass unchanged.
inline Nux16s low16(std::int32_t v) { return Nux16s(std::uint16_t(std::uint32_t(v))); }
// Negation through unsigned arithmetic, so that -2^31 maps to itself instead of overflowing.
inline std::int32_t negate(std::int32_t v) { return std::int32_t(0u - std::uint32_t(v)); }

// Rounds towards minus infinity, where plain division rounds towards zero: floorDiv(-7, 2) is -4.
// The divisor must be positive. A ceiling is had as -floorDiv(-a, b).
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The halvings that bring the largest magnitude of the parts to 32766 or
// less (a negative tap shifted arithmetically may grow by one in magnitude).
int prepShift(const std::int32_t* parts, std::int64_t n) {
    std::int64_t m = 0;  // magnitudes exact: that of -2^31 is 2^31
    for (std::int64_t i = 0; i < n; ++i) {
        const std::int64_t v = loadAny(parts + i);
        m = std::max(m, v < 0 ? -v : v);
    }
    int s = 0;
    // A largest magnitude of 100000 goes to 50000, then 25000: two shifts. The limit is 32766
    // rather than 32767 because -65533 >> 1 is -32767, whose negation still fits 16 bits for the
    // complex tables.
    for (; m > 32766; m >>= 1) ++s;
    return s;
}

// Stored taps: the caller's taps reversed, each part shifted right by `shift`;
// `taps` may be the stored region itself.
template <class Tap>
void storeReversed(Tap* stored, const Tap* taps, int L, int shift) {
    auto sh = [shift](Tap t) {
        if constexpr (kComplex<Tap>) return Tap{t.re >> shift, t.im >> shift};
        else return Tap(t >> shift);
    };
    // Works inwards from both ends and loads both taps before storing either, which is what allows
    // `taps` to be the stored region. For odd L the middle tap meets itself and is shifted once,
    // since both stores write the same value.
    for (int i = 0, j = L - 1; i <= j; ++i, --j) {
        const Tap a = loadAny(taps + i), b = loadAny(taps + j);
        stored[i] = sh(b);
        stored[j] = sh(a);
    }
}

// The tap h'[k] in time order.
template <class Tap>
inline Tap timeTap(const State32s* s, std::int64_t k) {
    return static_cast<const Tap*>(s->pTaps)[s->tapsLen - 1 - k];
}

// FI10 and FI12 tables of n entries from the pairs (re, im): A holds
// (re, -im), B (im, re), both as their low 16 bits.
inline void complexEntry(Nux16s* a, Nux16s* b, std::int64_t i, Nux32sc t) {
    // Against a sample (x, y), the A entry sums to re*x - im*y and the B entry to im*x + re*y, the
    // real and imaginary parts of the product.
    a[2 * i] = low16(t.re);
    a[2 * i + 1] = low16(negate(t.im));
    b[2 * i] = low16(t.im);
    b[2 * i + 1] = low16(t.re);
}

// ---- single rate ---------------------------------------------------------------------------
template <bool C>
void fillSingleRateTables(State32s* s) {
    const int L = s->tapsLen;
    Nux16s* t = static_cast<Nux16s*>(s->pTables);
    if constexpr (!C) {
        const Nux32s* stored = static_cast<const Nux32s*>(s->pTaps);
        const int T = s->tableLen;
        // Table j holds the reversed taps behind j + 1 zeros. T is at least L + 4, so even table 3
        // ends within its T entries: L = 5 gives T = 16, with table 3 using entries 4 to 8. The
        // surrounding zeros come from buildSingleRate and survive a change of taps, as L is fixed.
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < L; ++i) t[j * T + j + 1 + i] = low16(stored[i]);
    } else {
        const Nux32sc* stored = static_cast<const Nux32sc*>(s->pTaps);
        for (int i = 0; i < L; ++i) complexEntry(t, t + 2 * L, i, stored[i]);
    }
}

// ---- multi-rate ------------------------------------------------------------------------------
// Offsets and rows of the 4U outputs of a cycle.  Output m is taken at
// position m*D + pd of the high-rate axis; the first input it can reach is
// i0 = ceil((m*D + pd - pu - L + 1) / U), at buffer index P + i0, and its row
// holds the taps that meet inputs i0, i0 + 1, ... (none when U > L leaves the
// output between two taps: then the row is zero and the offset repeats).
template <bool C>
void buildMultiRateTables(State32s* s) {
    using Tap = typename Kind32s<C>::Tap;
    // Recomputed from the record, so the lengths, factors and phases, the stored taps and both
    // region pointers must be set before this runs.
    const MultiRateShape sh = MultiRateShape::of(s->tapsLen, s->upFactor, s->downFactor, C);
    const std::int64_t size = C ? 4 : 2, cycle = 4 * sh.U, pu = s->upPhase, pd = s->downPhase;
    Nux32s* off = s->pOffsets;
    Nux16s* rows = static_cast<Nux16s*>(s->pTables);
    Nux16s* rowsB = rows + 2 * cycle * sh.row;  // FI12: table B after A
    std::int64_t prev = 0;
    for (std::int64_t m = 0; m < cycle; ++m) {
        const std::int64_t pos = m * sh.D + pd;
        const std::int64_t i0 = -floorDiv(-(pos - pu - sh.L + 1), sh.U);
        // The tap index that meets input i0, at most L - 1. With L = 5, U = 2, D = 3 and zero
        // phases, output 1 has pos 3, i0 = 0 and t0 = 3, so its row is taps 3 and 1, then zeros.
        const std::int64_t t0 = pos - i0 * sh.U - pu;
        const std::int64_t o = t0 >= 0 || m == 0 ? sh.P + i0 : prev;
        // Offsets are byte steps from the previous output's position, the first from the start of
        // the delay buffer. In the same example P = 3, so outputs 0 and 1 start at samples 1 and
        // 3, giving real-data offsets 2 and 4.
        off[m] = Nux32s(size * (o - prev));
        prev = o;
        for (std::int64_t t = 0; t < sh.row; ++t) {
            // Each later input lies U places further along the high-rate axis and so meets a tap U
            // lower. Once k is negative the taps have run out and the entry is zero, which also
            // fills the padding of the row.
            const std::int64_t k = t < sh.P && t0 >= 0 ? t0 - t * sh.U : -1;
            if constexpr (!C) {
                rows[m * sh.row + t] = k >= 0 ? low16(timeTap<Tap>(s, k)) : Nux16s(0);
            } else {
                const Tap tap = k >= 0 ? timeTap<Tap>(s, k) : Tap{0, 0};
                complexEntry(rows + 2 * m * sh.row, rowsB + 2 * m * sh.row, t, tap);
            }
        }
    }
    // The closing step makes the offsets of a cycle add up to 4D samples, the input that 4U
    // outputs consume, so the next cycle can reuse the same offsets and rows.
    off[cycle] = Nux32s(size * (4 * sh.D - prev));
}

}  // namespace

// P is the most taps one output can meet, ceil(L / U), and a row pads it to 8 bytes of entries.
// For real data with L = 5, U = 2, D = 3: P = 3, row = 4, R = 14, M = 14, G = 12, F = 4.
MultiRateShape MultiRateShape::of(std::int64_t L, std::int64_t U, std::int64_t D, bool complex) {
    MultiRateShape s{};
    s.L = L;
    s.U = U;
    s.D = D;
    s.P = (L + U - 1) / U;
    s.row = complex ? (s.P + 1) & ~std::int64_t(1) : (s.P + 3) & ~std::int64_t(3);
    s.R = (3 * D + L + U - 1) / U * U;
    s.M = std::max(s.R, U * s.row);
    // The smallest multiple of 4D strictly above P, so staged input covers whole cycles and
    // exceeds the history.
    s.G = (s.P / (4 * D) + 1) * 4 * D;
    s.F = (((s.P + D - 1) / D) * U + 3) & ~std::int64_t(3);
    return s;
}

// The terms must match the regions buildSingleRate carves, or the record runs past its block. For
// real taps with L = 5 they are 32 bytes of taps, 64 of delay buffer and 128 of tables, before the
// header, scratch and alignment allowance.
template <bool C>
std::int64_t singleRateSize(std::int64_t L) {
    std::int64_t bytes;
    if constexpr (!C) {
        const std::int64_t T = (L + 11) & ~std::int64_t(7);
        bytes = roundUp16(4 * L) + roundUp16(2 * (T + 2 * L + 4)) + 8 * T;
    } else {
        bytes = roundUp16(8 * L) + ((12 * L + 31) & ~std::int64_t(15)) + 16 * L;
    }
    bytes += kHeader32s + kScratch32s + 16;
    return bytes > kMaxBytes ? -1 : bytes;
}

template <bool C>
std::int64_t multiRateSize(std::int64_t L, std::int64_t U, std::int64_t D) {
    // Factors this large give sizes far beyond the limit; checking them first
    // keeps the products below within 64 bits.
    if (L > kMaxBytes || U > kMaxBytes / 64 || D > kMaxBytes / 64) return -1;
    const MultiRateShape sh = MultiRateShape::of(L, U, D, C);
    // Room for 4U + 1 offsets of 4 bytes, rounded up to 16: U = 2 needs 36 bytes and gets 48.
    // buildMultiRate repeats this formula, and the two must stay equal.
    const std::int64_t offsets = (16 * U + 19) & ~std::int64_t(15);
    std::int64_t bytes;
    if constexpr (!C)
        bytes = roundUp16(4 * L) + offsets + 32 * sh.M + roundUp16(8 * sh.M) + ((2 * sh.G + 2 + 2 * sh.P + 17) & ~std::int64_t(15));
    else
        bytes = roundUp16(8 * L) + offsets + 64 * sh.M + ((4 * sh.G + 4 + 4 * sh.P + 19) & ~std::int64_t(15));
    bytes += kHeader32s + 16;
    return bytes > kMaxBytes ? -1 : bytes;
}

template <bool C>
State32s* buildSingleRate(void* mem, const typename Kind32s<C>::Tap* taps, int L, int tapsFactor, bool prepare,
                          const typename Kind32s<C>::D* dly, bool allocated) {
    using K = Kind32s<C>;
    using D = typename K::D;
    State32s* s = static_cast<State32s*>(mem);
    *s = State32s{};
    s->id = K::kSingle;
    s->tapsLen = L;
    s->allocated = allocated;
    // Regions follow the header in the order they are taken here.
    std::int64_t at = kHeader32s;
    const std::int64_t T = (std::int64_t(L) + 11) & ~std::int64_t(7);
    if constexpr (!C) {
        s->pTaps = region<Nux32s>(s, at, roundUp16(4 * std::int64_t(L)));
        s->pDly = region<D>(s, at, roundUp16(2 * (T + 2 * std::int64_t(L) + 4)));
        s->pTables = region<Nux16s>(s, at, 8 * T);
        s->stage = s->tableLen = Nux32s(T);
        // Needed because filling the tables writes just L entries in each; the zeros around them
        // must already be in place.
        zeroElems(static_cast<Nux16s*>(s->pTables), 4 * T);
        zeroElems(static_cast<D*>(s->pDly), T + 2 * std::int64_t(L) + 4);
    } else {
        s->pTaps = region<Nux32sc>(s, at, roundUp16(8 * std::int64_t(L)));
        s->pDly = region<D>(s, at, (12 * std::int64_t(L) + 31) & ~std::int64_t(15));
        s->pTables = region<Nux16s>(s, at, 16 * std::int64_t(L));
        s->stage = Nux32s(((2 * std::int64_t(L) + 7) & ~std::int64_t(7)) + 2);
        // Only the L history samples need a defined value here; the rest of the buffer is for
        // staged input.
        if (dly == nullptr) zeroElems(static_cast<D*>(s->pDly), L);
    }
    s->pScratch = region<Nux8u>(s, at, kScratch32s);
    // Comes after the lengths and region pointers, which it reads. With NULL taps the stored taps
    // and the factor stay unset until setTaps32s is called, and the complex tables stay unfilled.
    if (taps != nullptr) setTaps32s<C>(s, taps, tapsFactor, prepare);
    if (dly != nullptr) setDlyLine32s<C>(s, dly);
    return s;
}

template <bool C>
State32s* buildMultiRate(void* mem, const typename Kind32s<C>::Tap* taps, int L, int tapsFactor, int U, int upPhase,
                         int D, int downPhase, const typename Kind32s<C>::D* dly, bool allocated) {
    using K = Kind32s<C>;
    using Data = typename K::D;
    const MultiRateShape sh = MultiRateShape::of(L, U, D, C);
    State32s* s = static_cast<State32s*>(mem);
    *s = State32s{};
    s->id = K::kMulti;
    s->tapsLen = L;
    s->upFactor = U;
    s->downFactor = D;
    s->upPhase = upPhase;
    s->downPhase = downPhase;
    s->allocated = allocated;
    // For complex data the stage, prefix and delay length are kept in 16-bit units, twice the
    // sample count, so readers must halve them to get samples.
    s->stage = Nux32s(C ? 2 * (sh.G + 1) : sh.G + 1);
    s->prefix = Nux32s(C ? 2 * sh.F : sh.F);
    s->tableLen = Nux32s((C ? 4 : 2) * sh.row);
    s->dlyLen = Nux32s(C ? 2 * sh.P : sh.P);
    const std::int64_t offsets = (16 * sh.U + 19) & ~std::int64_t(15);
    // The two kinds order their regions differently. No pointer is kept for the work area, which
    // starts where the last region taken here ends.
    std::int64_t at = kHeader32s;
    if constexpr (!C) {
        s->pOffsets = region<Nux32s>(s, at, offsets);
        s->pTaps = region<Nux32s>(s, at, roundUp16(4 * sh.L));
        s->pTables = region<Nux16s>(s, at, roundUp16(8 * sh.M));
        s->pDly = region<Data>(s, at, (2 * sh.G + 2 + 2 * sh.P + 17) & ~std::int64_t(15));
    } else {
        s->pTaps = region<Nux32sc>(s, at, roundUp16(8 * sh.L));
        s->pDly = region<Data>(s, at, (4 * sh.G + 4 + 4 * sh.P + 19) & ~std::int64_t(15));
        s->pTables = region<Nux16s>(s, at, 32 * sh.M);
        s->pOffsets = region<Nux32s>(s, at, offsets);
    }
    // Clears history and staging together, P + G + 2 samples, the least that the rounded region
    // size can hold. It must precede setDlyLine32s, which writes the P history samples alone.
    zeroElems(static_cast<Data*>(s->pDly), sh.P + sh.G + 2);
    if (dly != nullptr) setDlyLine32s<C>(s, dly);
    if (taps != nullptr) setTaps32s<C>(s, taps, tapsFactor, true);
    return s;
}

template <bool C>
void setTaps32s(State32s* s, const typename Kind32s<C>::Tap* taps, int tapsFactor, bool prepare) {
    using Tap = typename Kind32s<C>::Tap;
    const int L = s->tapsLen;
    // Multi-rate taps are prepared whatever the flag says. The shift is found before storing,
    // because storing may overwrite the caller's taps when they lie in the stored region.
    const int shift = prepare || isMultiRate(s) ? prepShift(reinterpret_cast<const std::int32_t*>(taps), (C ? 2 : 1) * std::int64_t(L)) : 0;
    storeReversed(static_cast<Tap*>(s->pTaps), taps, L, shift);
    // A stored tap times 2^factor stays the tap's value, up to the bits shifted out: a tap of
    // 100000 with factor -15 becomes 25000 with factor -13.
    s->tapsFactor = Nux32s(std::uint32_t(tapsFactor) + std::uint32_t(shift));  // a 32-bit word
    // The tables are derived from the stored taps, so they are rebuilt after every change of taps.
    if (isMultiRate(s)) buildMultiRateTables<C>(s);
    else fillSingleRateTables<C>(s);
}

template <bool C>
void setDlyLine32s(State32s* s, const typename Kind32s<C>::D* dly) {
    using D = typename Kind32s<C>::D;
    D* buf = static_cast<D*>(s->pDly);
    const bool multi = isMultiRate(s);
    const int n = multi ? (C ? s->dlyLen / 2 : s->dlyLen) : s->tapsLen;
    // The history is rewritten at the start of the buffer, so the index that marks where it begins
    // goes back to zero, also when clearing.
    if (!multi) s->oneIndex = 0;
    if (dly == nullptr) {
        zeroElems(buf, n);
        return;
    }
    for (int i = 0; i < n; ++i) buf[i] = loadAny(dly + (n - 1 - i));
}

template <bool C>
void getDlyLine32s(const State32s* s, typename Kind32s<C>::D* dly) {
    using D = typename Kind32s<C>::D;
    const bool multi = isMultiRate(s);
    // One-sample filtering can leave the single-rate history further into the buffer, at oneIndex;
    // multi-rate history is read from the start.
    const D* buf = static_cast<const D*>(s->pDly) + (multi ? 0 : s->oneIndex);
    const int n = multi ? (C ? s->dlyLen / 2 : s->dlyLen) : s->tapsLen;
    for (int i = 0; i < n; ++i) storeAny(dly + i, buf[n - 1 - i]);
}

template <bool C>
NuxStatus filter32sInPlace(State32s* s, typename Kind32s<C>::D* v, int numIters, int sf) {
    using D = typename Kind32s<C>::D;
    // Input and output counts differ here, numIters * D samples against numIters * U, so output
    // could overwrite input not yet read; the whole input is copied first. The product is formed
    // in 64 bits.
    if (isMultiRate(s))
        return withInputCopy(v, std::int64_t(numIters) * s->downFactor,
                             [&](const D* in, D* out) { filter32s<C>(s, in, out, numIters, sf); });
    D* scratch = static_cast<D*>(s->pScratch);
    // One output per input lets each chunk be written back before the next is read, while the
    // delay line carries the history across. 10000 samples run as 4096, 4096 and 1808; 4096
    // complex samples exactly fill the 16384-byte scratch.
    for (int at = 0; at < numIters; at += kInPlaceChunk) {
        const int n = std::min(kInPlaceChunk, numIters - at);
        filter32s<C>(s, v + at, scratch, n, sf);
        copyElems(scratch, v + at, n);
    }
    return nuxStsNoErr;
}

// The template bodies are visible only in this source, so functions used from other sources must
// be instantiated here for both kinds; one left out fails at link time.
#define NUXS_FIRX_INSTANTIATE(C)                                                                                  \
    template std::int64_t singleRateSize<C>(std::int64_t);                                                        \
    template std::int64_t multiRateSize<C>(std::int64_t, std::int64_t, std::int64_t);                            \
    template State32s* buildSingleRate<C>(void*, const Kind32s<C>::Tap*, int, int, bool, const Kind32s<C>::D*, bool); \
    template State32s* buildMultiRate<C>(void*, const Kind32s<C>::Tap*, int, int, int, int, int, int,           \
                                         const Kind32s<C>::D*, bool);                                             \
    template void setTaps32s<C>(State32s*, const Kind32s<C>::Tap*, int, bool);                                    \
    template void setDlyLine32s<C>(State32s*, const Kind32s<C>::D*);                                              \
    template void getDlyLine32s<C>(const State32s*, Kind32s<C>::D*);                                              \
    template NuxStatus filter32sInPlace<C>(State32s*, Kind32s<C>::D*, int, int);
NUXS_FIRX_INSTANTIATE(false)
NUXS_FIRX_INSTANTIATE(true)
#undef NUXS_FIRX_INSTANTIATE

}  // namespace nuxs::firx
