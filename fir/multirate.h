// Multi-rate FIR states: the geometry that follows from (tapsLen, upFactor,
// downFactor), the choice of algorithm for real taps, and the phase tables
// the filtering walks.
//
// Positions.  The filtering addresses samples by position p of a working
// sequence whose element p is input x[p - M] (M = dlyLen = ceil(L/U)):
// positions 0..M-1 are the delay line, oldest first.  Outputs come in groups
// of 4; U groups (4U outputs) form a cycle, which consumes exactly 4D input
// positions.  The tables describe one cycle relative to its running position q:
//
//   direct polyphase (1)  U phases of P 4-tuples of taps (component c of
//                         tuple j serves output c of the group); increments
//                         d[0..U]: before group g q += d[g], after the cycle
//                         q += d[U]
//   decimation (2),       4U rows of M taps (row r for output r of the cycle)
//   index table (3)       and starts a[0..4U-1]: output r is the sum of
//                         positions q + a[r] + i times tap i of row r; after
//                         the cycle q += a[4U] (= 4D).  Decimation is the
//                         index table with U = 1 (four equal rows).
//   complex               the index-table rows padded to an even length P,
//                         each tap stored as (re, -im), then the same rows
//                         as (im, re); increments b[0..4U] in bytes of the
//                         data element
//
// Every quantity is formed in 64 bits: sizes that do not fit a signed 32-bit
// count make the constructors fail, never wrap.
#pragma once

#include <algorithm>
#include <cstdint>

#include "fir/fir.h"

namespace nuxs::fir::mr {

enum : Nux32s { kDirect = 1, kDecimation = 2, kIndexTable = 3 };

// The algorithm of a real multi-rate state (never U = D = 1, which gives a
// single-rate state) from the share of taps in the window L + 3D of one group
// of four outputs, r = L / (3D + L), formed in the precision of the taps.
// Both comparisons are strict; 32f taps keep r in single precision, so r =
// 0.3 exactly (L = 9, D = 7) lies above the double 0.3 there and not with 64f taps.
template <class Tp>
Nux32s chooseAlgorithm(std::int64_t L, std::int64_t U, std::int64_t D) {
    const std::int64_t n = 3 * D + L;
    if constexpr (std::is_same_v<typename Taps<Tp>::Part, Nux32f>) {
        const float r = float(L) / float(n);
        if (U == 1) return r > 0.5f ? kDirect : kDecimation;
        return double(r) > 0.3 ? kDirect : kIndexTable;
    } else {
        const double r = double(L) / double(n);
        if (U == 1) return r > 0.5 ? kDirect : kDecimation;
        return r > 0.3 ? kDirect : kIndexTable;
    }
}

// Everything that follows from L, U and D for a taps type: the field values
// and the byte sizes of the regions, laid out after the header in this order.
struct Geometry {
    std::int64_t L, U, D;
    Nux32s algorithm;   // 1, 2, 3; 0 for complex taps
    std::int64_t M;     // dlyLen: taps per phase, history samples
    std::int64_t W;     // window: the smallest multiple of U >= L + 3D
    std::int64_t P;     // phaseLen
    std::int64_t W2;    // complex: max(W, U*P)
    std::int64_t S;     // stageLen: inputs a call may stage behind the delay line
    std::int64_t F;     // firstOutLen: outputs a long call computes from the staging area
    std::int64_t rev, taps, index, delay, scratch;  // region bytes
    std::int64_t slack;  // what the size query adds for the move to a 16-byte boundary

    std::int64_t blockBytes() const { return kHeaderBytes + rev + taps + index + delay + scratch; }
    std::int64_t querySize() const { return blockBytes() + slack; }
    // Every field and size fits a signed 32-bit count.
    bool fits() const { return querySize() <= kMaxBytes; }
};

template <class Tp>
Geometry geometry(std::int64_t L, std::int64_t U, std::int64_t D) {
    using TT = Taps<Tp>;
    const std::int64_t e = TT::kElem;
    Geometry g{};
    g.L = L, g.U = U, g.D = D;
    g.algorithm = TT::kComplex ? 0 : chooseAlgorithm<Tp>(L, U, D);
    g.M = (L + U - 1) / U;
    g.W = (L + 3 * D + U - 1) / U * U;
    const bool direct = g.algorithm == kDirect;
    g.P = direct ? g.W / U : TT::kComplex ? g.M + (g.M & 1) : g.M;
    g.W2 = std::max(g.W, U * g.P);
    const std::int64_t Q = direct ? g.W / U : g.M;
    const std::int64_t C = (g.M + D - 1) / D, C4 = (C + 3) & ~std::int64_t(3);
    g.S = (Q / (4 * D) + 1) * 4 * D + 1 + (C4 - C) * D;
    g.F = C4 * U;
    g.rev = roundUp16(L * e);
    g.taps = TT::kComplex ? 8 * g.W2 * e : 4 * g.W * e;
    g.index = roundUp16(4 * (direct ? U + 1 : 4 * U + 1));
    g.delay = roundUp16((g.M + g.S + 1) * e);
    // The scratch: the in-place forms' 4096 elements, and never less than the
    // temporaries a table build in caller memory may take.
    const std::int64_t temporaries = TT::kComplex ? 32 * g.W2 : direct ? 4 * g.W * e : 32 * g.W;
    g.scratch = std::max(TT::kScratch, temporaries);
    // 16 bytes for the move of the caller's pointer; one less for 64f taps
    // outside direct polyphase and for 64fc taps, as those queries have always said.
    const bool wide = std::is_same_v<typename TT::Part, Nux64f>;
    g.slack = wide && (TT::kComplex || !direct) ? 15 : 16;
    return g;
}

// ---- the scan -----------------------------------------------------------------------------
// The walk over the up-sampled positions that hold input samples: for each
// group g of a cycle, c_g (the working-sequence position of the group's first
// window element) and s_g (0 <= s_g < U, the up-sampled offset of that
// element from the group's first output).  Output 4g + j of a cycle at q is
// the sum over n of position q + c_g + n times the reversed tap
// hr[s_g + nU - jD] (zero outside 0..L-1).  group(g, c_g, s_g) is called in
// order; returns {c_0, c_end}, and c_end - c_0 = 4D.
struct ScanEnds {
    std::int64_t c0, cEnd;
};

template <class Group>
ScanEnds scan(std::int64_t L, std::int64_t U, std::int64_t D, std::int64_t Pu, std::int64_t Pd, Group&& group) {
    const std::int64_t r0 = (L - 1) % U + Pu;
    std::int64_t v = r0 < U ? r0 : r0 - U;
    std::int64_t c = r0 < U ? 1 : 0;
    // The first sample position at or after t.
    auto reach = [&](std::int64_t t) {
        if (v < t) {
            const std::int64_t k = (t - v + U - 1) / U;
            v += k * U;
            c += k;
        }
    };
    ScanEnds ends{};
    for (std::int64_t g = 0; g < U; ++g) {
        const std::int64_t t = Pd + 4 * g * D;
        reach(t);
        if (g == 0) ends.c0 = c;
        group(g, c, v - t);
    }
    reach(Pd + 4 * U * D);
    ends.cEnd = c;
    return ends;
}

// ---- table builds ---------------------------------------------------------------------------
// hr: the reversed taps (pTapsRev).  Each build writes its taps region and
// its phase index table in full and reads nothing else.

// Direct polyphase: group g, tuple n, component j = hr[s_g + nU - jD].
template <class T>
void buildDirect(const T* hr, const Geometry& g, std::int64_t Pu, std::int64_t Pd, T* taps, Nux32s* d) {
    std::int64_t prev = 0;
    const ScanEnds ends = scan(g.L, g.U, g.D, Pu, Pd, [&](std::int64_t grp, std::int64_t c, std::int64_t s) {
        T* t = taps + 4 * g.P * grp;
        for (std::int64_t n = 0; n < g.P; ++n)
            for (std::int64_t j = 0; j < 4; ++j) {
                const std::int64_t k = s + n * g.U - j * g.D;
                t[4 * n + j] = k >= 0 && k < g.L ? hr[k] : T{};
            }
        d[grp] = Nux32s(grp == 0 ? c : c - prev);
        prev = c;
    });
    d[g.U] = Nux32s((ends.cEnd - ends.c0) - prev);
}

// The rows of the index-table layout (P taps each, M of them used) and their
// starts a[0..4U]: row r = 4g + j holds the reversed taps hr[s_g + nU - jD]
// that exist, for consecutive n, from position c_g + (the first such n).  A
// row without taps (L < U) starts where the row before it does.
template <class Put>
void buildRows(const Geometry& g, std::int64_t Pu, std::int64_t Pd, std::int64_t P, Put&& put, Nux32s* a) {
    std::int64_t last = 0;
    const ScanEnds ends = scan(g.L, g.U, g.D, Pu, Pd, [&](std::int64_t grp, std::int64_t c, std::int64_t s) {
        for (std::int64_t j = 0; j < 4; ++j) {
            const std::int64_t r = 4 * grp + j;
            // n with 0 <= s + nU - jD < L: from ceil((jD - s)/U) on, at most M of them.
            const std::int64_t lo = j * g.D - s;
            std::int64_t n0 = lo <= 0 ? 0 : (lo + g.U - 1) / g.U;
            std::int64_t used = 0;
            for (std::int64_t n = n0; used < P; ++n) {
                const std::int64_t k = s + n * g.U - j * g.D;
                if (k >= g.L) break;
                put(r, used++, k);
            }
            for (std::int64_t i = used; i < P; ++i) put(r, i, -1);
            a[r] = Nux32s(used > 0 ? c + n0 : r == 0 ? c : last);
            last = a[r];
        }
    });
    a[4 * g.U] = Nux32s(ends.cEnd - a[0]);
}

template <class T>
void buildIndexTable(const T* hr, const Geometry& g, std::int64_t Pu, std::int64_t Pd, T* taps, Nux32s* a) {
    buildRows(g, Pu, Pd, g.M, [&](std::int64_t r, std::int64_t i, std::int64_t k) {
        taps[r * g.M + i] = k < 0 ? T{} : hr[k];
    }, a);
}

// Complex rows: the first set as (re, -im), the second, 4U rows later, as
// (im, re); the starts become byte increments of the data element.
template <class C>
void buildComplex(const C* hr, const Geometry& g, std::int64_t Pu, std::int64_t Pd, std::int64_t elemBytes, C* taps,
                  Nux32s* b) {
    const std::int64_t second = 4 * g.U * g.P;
    buildRows(g, Pu, Pd, g.P, [&](std::int64_t r, std::int64_t i, std::int64_t k) {
        const C t = k < 0 ? C{} : hr[k];
        taps[r * g.P + i] = C{t.re, -t.im};
        taps[second + r * g.P + i] = C{t.im, t.re};
    }, b);
    for (std::int64_t r = 4 * g.U; r >= 1; --r) b[r] = Nux32s((b[r] - b[r - 1]) * elemBytes);
    b[0] = Nux32s(b[0] * elemBytes);
}

}  // namespace nuxs::fir::mr
