// The IIR record: its size by kind, the places of its blocks, and laying it
// out in a buffer.
#include "iir/iir.h"

namespace nuxs::iir {
namespace {

constexpr std::uint64_t down16(std::uint64_t v) { return v & ~std::uint64_t(15); }
constexpr std::uint64_t up16(std::uint64_t v) { return (v + 15) & ~std::uint64_t(15); }

// Bytes of each block, in layout order.
struct Blocks {
    std::uint64_t taps, dly, num, la, one, work, workOut;
};

Blocks blocksOf(Kind k, bool bq, bool same, std::uint64_t n) {
    const std::uint64_t es = k == Kind::R32 ? 4 : k == Kind::C64 ? 16 : 8;  // bytes of a tap
    Blocks b{};
    if (!bq) {
        b.taps = (2 * n + 1) * es;
        b.dly = (n + 1) * es;
        switch (k) {
        case Kind::R64: b.num = (2 * n + 2) * 8, b.la = (4 * n + 12) * 8, b.work = 1024 * 8; break;
        case Kind::R32: b.num = (4 * n + 4) * 4, b.la = (4 * n + 12) * 4, b.work = 1024 * 4; break;
        case Kind::C64:
            b.num = (4 * n + 4) * 8, b.la = 16 * n * 8, b.one = (8 * n + 16) * 8, b.work = (1024 + n) * 16;
            break;
        case Kind::C32:
            b.num = (8 * n + 8) * 4, b.la = (16 * n + 48) * 4, b.one = (8 * n + 16) * 4, b.work = 1024 * 8;
            break;
        }
    } else {
        b.taps = 5 * n * es;
        b.dly = 2 * n * es;
        switch (k) {
        case Kind::R64: b.num = 6 * n * 8, b.la = 20 * n * 8, b.one = 6 * n * 8, b.work = 1024 * 8; break;
        case Kind::R32: b.num = 12 * n * 4, b.la = 20 * n * 4, b.one = 8 * n * 4, b.work = 1024 * 4; break;
        case Kind::C64: b.num = 12 * n * 8, b.la = 32 * n * 8, b.one = 20 * n * 8, b.work = (1024 + 2 * n) * 16; break;
        case Kind::C32: b.num = 24 * n * 4, b.la = 48 * n * 4, b.one = 20 * n * 4, b.work = 1024 * 8; break;
        }
    }
    b.workOut = same ? 0 : b.work;
    return b;
}

// The sizes the size query reports.  The constant terms are the header (48
// bytes with 4-byte pointers) plus what each kind reserves beyond its
// layout; with wider pointers the header term grows with the header.
std::uint64_t sizeOf(Kind k, bool bq, bool same, std::uint64_t n) {
    const std::uint64_t h = kHeaderBytes;
    switch (k) {
    case Kind::R64:
        if (!bq) return h + down16(16 * n + 23) + down16(8 * n + 23) + 8 * (6 * n + 14) + (same ? 8192 : 16384) + 16;
        return h + down16(40 * n + 15) + 16 * n + 256 * n + (same ? 8192 : 16384) + 16;
    case Kind::C64:
        if (!bq) return 272 * n + (h + 208) + (same ? 1 : 2) * (16 * n + 16384);
        return h + 80 * n + 32 * n + 1024 * n + (same ? 16384 : 32768) + 16;
    case Kind::R32:
        if (!bq) return (h + 40) + down16(8 * n + 19) + down16(4 * n + 19) + 4 * (8 * n + 16) + (same ? 4096 : 8192) + 16;
        return (h + 40) + down16(20 * n + 15) + down16(8 * n + 15) + 160 * n + (same ? 4096 : 8192) + 16;
    case Kind::C32:
        if (!bq)
            return (h + 80) + down16(16 * n + 23) + down16(8 * n + 23) + 8 * (16 * n + 36) + (same ? 8192 : 16384) + 16;
        return h + down16(40 * n + 15) + 16 * n + 736 * n + (same ? 8192 : 16384) + 16;
    }
    return 0;
}

}  // namespace

Layout layoutOf(Kind k, bool bq, bool same, std::uint64_t n) {
    const Blocks b = blocksOf(k, bq, same, n);
    Layout l{};
    std::uint64_t at = kHeaderBytes;
    const auto place = [&](std::uint64_t bytes) {
        const std::uint64_t start = at;
        at = up16(at + bytes);
        return start;
    };
    l.taps = place(b.taps);
    l.dly = place(b.dly);
    l.num = place(b.num);
    l.la = place(b.la);
    l.one = place(b.one);
    l.work = place(b.work);
    l.workOut = place(b.workOut);
    l.used = at;
    l.size = sizeOf(k, bq, same, n);
    return l;
}

template <class TT>
NuxStatus initState(State** ppState, Nux32u id, bool biquad, bool same, const typename TT::Elem* taps, int n,
                    const typename TT::Elem* dly, Nux8u* pBuf, bool allocated) {
    using E = typename TT::Elem;
    const Layout l = layoutOf(TT::kKind, biquad, same, std::uint64_t(n));
    Nux8u* base = reinterpret_cast<Nux8u*>((std::uintptr_t(pBuf) + 15) & ~std::uintptr_t(15));
    State* s = reinterpret_cast<State*>(base);
    s->idWord = id;
    s->pTaps = base + l.taps;
    s->pDlyLine = base + l.dly;
    s->dlyLen = biquad ? 2 * n : n;
    s->pNumTab = base + l.num;
    s->pLookAhead = base + l.la;
    s->numBq = biquad ? n : 0;
    s->pOneTab = l.one == l.work ? nullptr : base + l.one;
    s->pWork = base + l.work;
    s->pWorkOut = same ? nullptr : base + l.workOut;
    s->isAllocated = allocated ? 1 : 0;
    // Taps, delay line and tables start cleared: a state whose taps are
    // refused filters to zeros instead of reading stale memory.
    ownsZero_8u(base + l.taps, std::size_t(l.work - l.taps));
    const int dlyLen = s->dlyLen;
    if (dly != nullptr && dlyLen > 0) ownsCopy_8u(dly, s->pDlyLine, std::size_t(dlyLen) * sizeof(E));
    *ppState = s;
    return biquad ? setTapsBq<TT>(s, taps) : setTapsArb<TT>(s, taps);
}

template NuxStatus initState<T32f>(State**, Nux32u, bool, bool, const float*, int, const float*, Nux8u*, bool);
template NuxStatus initState<T64f>(State**, Nux32u, bool, bool, const double*, int, const double*, Nux8u*, bool);
template NuxStatus initState<T32fc>(State**, Nux32u, bool, bool, const Cx<float>*, int, const Cx<float>*, Nux8u*,
                                    bool);
template NuxStatus initState<T64fc>(State**, Nux32u, bool, bool, const Cx<double>*, int, const Cx<double>*, Nux8u*,
                                    bool);

}  // namespace nuxs::iir
