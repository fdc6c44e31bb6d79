// Double-precision radix-4 kernels of the middle orders (N = 8..16384): the
// whole transforms, whose first pass gathers the source through the
// sequential bit-reversal table, and the block transforms of data already in
// bit-reversed order, each for interleaved and split data.  All of them run
// the same first pass, butterflies and twiddles in the pair-split layout, so a
// gather-and-transform equals a permutation followed by the block transform
// bit for bit, and the split results equal the interleaved ones.
#include "fft/fft64f.h"
#include "fft/kernels/split_records.h"

namespace {

using namespace nuxs::fft;
using Rec = nuxs::fft::SplitRec<double>;
using Dst = nuxs::fft::SplitDst<double>;
using nuxs::simd::aligned16;

// Quads of the whole transforms: entry k of the sequential table is twice
// r = rev(k), and values 4k..4k+3 of the bit-reversed sequence are x[r],
// x[r + N/2], x[r + N/4], x[r + 3N/4].  The offsets are kept as unsigned
// counts so that the address arithmetic stays shifts and adds.
template <bool Inv>
struct GatherInterleaved {
    static constexpr bool kGathers = true;
    const double* p;
    const Nux32s* table;
    std::size_t half, quarter, threeQuarters;  // in doubles
    GatherInterleaved(const double* src, const Nux32s* t, ptrdiff_t n)
        : p(src), table(t), half(std::size_t(n)), quarter(std::size_t(n) / 2), threeQuarters(3 * std::size_t(n) / 2) {}
    __attribute__((always_inline)) void operator()(ptrdiff_t k, Rec& lo, Rec& hi) const {
        const double* x = p + unsigned(table[k]);  // value r starts at double 2r
        fourPoint<Inv>(_mm_loadu_pd(x), _mm_loadu_pd(x + half), _mm_loadu_pd(x + quarter),
                       _mm_loadu_pd(x + threeQuarters), lo, hi);
    }
};
template <bool Inv>
struct GatherSplit {
    static constexpr bool kGathers = true;
    const double* re;
    const double* im;
    const Nux32s* table;
    std::size_t half, quarter, threeQuarters;  // in values
    GatherSplit(const double* r, const double* i, const Nux32s* t, ptrdiff_t n)
        : re(r), im(i), table(t), half(std::size_t(n) / 2), quarter(std::size_t(n) / 4),
          threeQuarters(3 * std::size_t(n) / 4) {}
    __attribute__((always_inline)) __m128d at(std::size_t i) const { return _mm_loadh_pd(_mm_load_sd(re + i), im + i); }
    __attribute__((always_inline)) void operator()(ptrdiff_t k, Rec& lo, Rec& hi) const {
        const std::size_t r = unsigned(table[k]) / 2;
        fourPoint<Inv>(at(r), at(r + half), at(r + quarter), at(r + threeQuarters), lo, hi);
    }
};
// Quads of the block transforms: four consecutive values.
template <bool Inv>
struct BlockInterleaved {
    static constexpr bool kGathers = false;
    const double* p;
    __attribute__((always_inline)) void operator()(ptrdiff_t k, Rec& lo, Rec& hi) const {
        const double* x = p + 8 * k;
        fourPoint<Inv>(_mm_loadu_pd(x), _mm_loadu_pd(x + 2), _mm_loadu_pd(x + 4), _mm_loadu_pd(x + 6), lo, hi);
    }
};
template <bool Inv>
struct BlockSplit {
    static constexpr bool kGathers = false;
    const double* re;
    const double* im;
    __attribute__((always_inline)) void operator()(ptrdiff_t k, Rec& lo, Rec& hi) const {
        const __m128d r01 = _mm_loadu_pd(re + 4 * k), r23 = _mm_loadu_pd(re + 4 * k + 2);
        const __m128d i01 = _mm_loadu_pd(im + 4 * k), i23 = _mm_loadu_pd(im + 4 * k + 2);
        fourPoint<Inv>(_mm_unpacklo_pd(r01, i01), _mm_unpackhi_pd(r01, i01), _mm_unpacklo_pd(r23, i23),
                       _mm_unpackhi_pd(r23, i23), lo, hi);
    }
};

// First pass: the 4-point transforms of values 4k..4k+3 of the bit-reversed
// sequence (quad(k) gives them as two records), then in the same sweep the
// radix-2 stage (odd orders: runs of eight values) or the radix-4 stage of
// length 16 (even orders: runs of sixteen).  Returns the length of the
// transforms it leaves.  When that is the whole length, a run reads all its
// values before it writes, so the output may be the source.
template <bool Inv, Out O, class Quad>
ptrdiff_t firstPass(const Quad& quad, Dst out, ptrdiff_t n, const double* tw) {
    // Gathering quads take the groups that share source lines together;
    // blocks of consecutive values run in order.
    auto next = [n](ptrdiff_t k, ptrdiff_t step) { return Quad::kGathers ? gatherNext(k, step, n / 4, 4, 16 * n) : k + step; };
    if (log2of(n) & 1) {
        const Roots8 v = loadRootsOf8();
        for (ptrdiff_t k = 0; k < n / 4; k = next(k, 2)) {
            Rec r0, r1, r2, r3;
            quad(k, r0, r1);
            quad(k + 1, r2, r3);
            radix2<Inv>(r0, r1, r2, r3, v);
            put<O>(out, 8 * k, r0);
            put<O>(out, 8 * k + 4, r1);
            put<O>(out, 8 * k + 8, r2);
            put<O>(out, 8 * k + 12, r3);
        }
        return 8;
    }
    for (ptrdiff_t k = 0; k < n / 4; k = next(k, 4)) {
        Rec a0, a1, b0, b1, c0, c1, d0, d1;
        quad(k, a0, a1);
        quad(k + 1, b0, b1);
        quad(k + 2, c0, c1);
        quad(k + 3, d0, d1);
        butterfly<Inv>(a0, b0, c0, d0, tw);
        butterfly<Inv>(a1, b1, c1, d1, tw + 12);
        put<O>(out, 8 * k, a0);
        put<O>(out, 8 * k + 4, a1);
        put<O>(out, 8 * k + 8, b0);
        put<O>(out, 8 * k + 12, b1);
        put<O>(out, 8 * k + 16, c0);
        put<O>(out, 8 * k + 20, c1);
        put<O>(out, 8 * k + 24, d0);
        put<O>(out, 8 * k + 28, d1);
    }
    return 16;
}

// The whole transform in the working area w (16-byte aligned), the last pass
// writing the output form O.
template <bool Inv, Out O, class Quad>
void transform(const Quad& quad, double* w, Dst out, ptrdiff_t n, const double* tw) {
    if (n <= 16) {
        firstPass<Inv, O>(quad, out, n, tw);
        return;
    }
    const ptrdiff_t m0 = firstPass<Inv, Out::Records>(quad, Dst{w}, n, tw);
    stagesFrom<Inv, O>(w, out, n, m0, tw);
}

template <bool Inv, class Quad>
void toInterleaved(const Quad& quad, double* w, double* dst, ptrdiff_t n, const double* tw) {
    if (aligned16(dst))
        transform<Inv, Out::Interleaved>(quad, w, Dst{dst}, n, tw);
    else
        transform<Inv, Out::InterleavedUnaligned>(quad, w, Dst{dst}, n, tw);
}

template <bool Inv, class Quad>
void toSplit(const Quad& quad, double* w, double* re, double* im, ptrdiff_t n, const double* tw) {
    if (aligned16(re) && aligned16(im))
        transform<Inv, Out::Split>(quad, w, Dst{re, im}, n, tw);
    else
        transform<Inv, Out::SplitUnaligned>(quad, w, Dst{re, im}, n, tw);
}

template <bool Inv>
void r4(const double* src, double* dst, int len, const double* tw, const Nux32s* bitRev, double* buf) {
    const ptrdiff_t n = len;
    // The first pass still gathers from the source while it writes, so an
    // in-place call (and a destination the vector code cannot address
    // aligned) works in the buffer.
    double* w = (src != dst && aligned16(dst)) ? dst : buf;
    toInterleaved<Inv>(GatherInterleaved<Inv>(src, bitRev, n), w, dst, n, tw);
}

template <bool Inv>
void r4Split(const double* sre, const double* sim, double* dre, double* dim, int len, const double* tw,
             const Nux32s* bitRev, double* buf) {
    const ptrdiff_t n = len;
    toSplit<Inv>(GatherSplit<Inv>(sre, sim, bitRev, n), buf, dre, dim, n, tw);
}

template <bool Inv>
void r4Blk(double* p, int len, const double* tw, double* buf, int flag) {
    const ptrdiff_t n = len;
    const BlockInterleaved<Inv> quad{p};
    double* w = aligned16(p) ? p : buf;
    if (flag == 1)
        toInterleaved<Inv>(quad, w, p, n, tw);
    else if (w == p)
        transform<Inv, Out::Records>(quad, w, Dst{p}, n, tw);
    else
        transform<Inv, Out::RecordsUnaligned>(quad, w, Dst{p}, n, tw);
}

template <bool Inv>
void r4BlkSplit(double* re, double* im, int len, const double* tw, double* buf) {
    const ptrdiff_t n = len;
    toSplit<Inv>(BlockSplit<Inv>{re, im}, buf, re, im, n, tw);
}

}  // namespace

void ownsFFTFwdR4_64fc(const Nux64f* pSrc, Nux64f* pDst, int n, const Nux64f* pTwd, const Nux32s* pBitRev,
                       Nux64f* pBuffer) {
    r4<false>(pSrc, pDst, n, pTwd, pBitRev, pBuffer);
}
void ownsFFTInvR4_64fc(const Nux64f* pSrc, Nux64f* pDst, int n, const Nux64f* pTwd, const Nux32s* pBitRev,
                       Nux64f* pBuffer) {
    r4<true>(pSrc, pDst, n, pTwd, pBitRev, pBuffer);
}
void ownsFFTFwdR4_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstRe, Nux64f* pDstIm, int n,
                      const Nux64f* pTwd, const Nux32s* pBitRev, Nux64f* pBuffer) {
    r4Split<false>(pSrcRe, pSrcIm, pDstRe, pDstIm, n, pTwd, pBitRev, pBuffer);
}
void ownsFFTInvR4_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstRe, Nux64f* pDstIm, int n,
                      const Nux64f* pTwd, const Nux32s* pBitRev, Nux64f* pBuffer) {
    r4Split<true>(pSrcRe, pSrcIm, pDstRe, pDstIm, n, pTwd, pBitRev, pBuffer);
}
void ownsFFTFwdR4Blk_64fc(Nux64f* pSrcDst, int n, const Nux64f* pTwd, Nux64f* pBuffer, int flag) {
    r4Blk<false>(pSrcDst, n, pTwd, pBuffer, flag);
}
void ownsFFTInvR4Blk_64fc(Nux64f* pSrcDst, int n, const Nux64f* pTwd, Nux64f* pBuffer, int flag) {
    r4Blk<true>(pSrcDst, n, pTwd, pBuffer, flag);
}
void ownsFFTFwdR4Blk_64f(Nux64f* pRe, Nux64f* pIm, int n, const Nux64f* pTwd, Nux64f* pBuffer) {
    r4BlkSplit<false>(pRe, pIm, n, pTwd, pBuffer);
}
void ownsFFTInvR4Blk_64f(Nux64f* pRe, Nux64f* pIm, int n, const Nux64f* pTwd, Nux64f* pBuffer) {
    r4BlkSplit<true>(pRe, pIm, n, pTwd, pBuffer);
}
