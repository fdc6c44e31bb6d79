// Double-precision radix-4 kernels of the middle orders (N = 8..16384): the
// whole transforms, whose first pass gathers the source through the
// sequential bit-reversal table, and the block transforms of data already in
// bit-reversed order, each for interleaved and split data.  All of them run
// the same first pass, butterflies and twiddles in the pair-split layout, so a
// gather-and-transform equals a permutation followed by the block transform
// bit for bit, and the split results equal the interleaved ones.
#include "fft/fft64_internal.h"
#include "fft/kernels/fft64_pair_split.h"

namespace {

using namespace nuxs::fft::ps;
using nuxs::simd::aligned16;

// Value i of a source as one interleaved complex value.
struct FromInterleaved {
    const double* p;
    __m128d operator()(ptrdiff_t i) const { return _mm_loadu_pd(p + 2 * i); }
};
struct FromSplit {
    const double* re;
    const double* im;
    __m128d operator()(ptrdiff_t i) const { return _mm_loadh_pd(_mm_load_sd(re + i), im + i); }
};

// First pass: the 4-point transforms of values 4k..4k+3 of the bit-reversed
// sequence (quad(k) gives them as two records), then in the same sweep the
// radix-2 stage (odd orders: runs of eight values) or the radix-4 stage of
// length 16 (even orders: runs of sixteen).  Returns the length of the
// transforms it leaves.  When that is the whole length, a run reads all its
// values before it writes, so the output may be the source.
template <bool Inv, Out O, class Quad>
ptrdiff_t firstPass(const Quad& quad, Dst out, ptrdiff_t n, const double* tw) {
    if (log2of(n) & 1) {
        const double* v = rootsOf8();
        for (ptrdiff_t k = 0; k < n / 4; k += 2) {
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
    for (ptrdiff_t k = 0; k < n / 4; k += 4) {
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

// Quads of the whole transforms: entry k of the sequential table is twice
// r = rev(k), and values 4k..4k+3 of the bit-reversed sequence are x[r],
// x[r + N/2], x[r + N/4], x[r + 3N/4].
template <bool Inv, class Get>
auto gatherQuad(Get get, const Nux32s* bitRev, ptrdiff_t n) {
    return [=](ptrdiff_t k, Rec& lo, Rec& hi) {
        const ptrdiff_t r = bitRev[k] / 2;
        fourPoint<Inv>(get(r), get(r + n / 2), get(r + n / 4), get(r + 3 * n / 4), lo, hi);
    };
}
// Quads of the block transforms: four consecutive values.
template <bool Inv, class Get>
auto blockQuad(Get get) {
    return [=](ptrdiff_t k, Rec& lo, Rec& hi) {
        fourPoint<Inv>(get(4 * k), get(4 * k + 1), get(4 * k + 2), get(4 * k + 3), lo, hi);
    };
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
    toInterleaved<Inv>(gatherQuad<Inv>(FromInterleaved{src}, bitRev, n), w, dst, n, tw);
}

template <bool Inv>
void r4Split(const double* sre, const double* sim, double* dre, double* dim, int len, const double* tw,
             const Nux32s* bitRev, double* buf) {
    const ptrdiff_t n = len;
    toSplit<Inv>(gatherQuad<Inv>(FromSplit{sre, sim}, bitRev, n), buf, dre, dim, n, tw);
}

template <bool Inv>
void r4Blk(double* p, int len, const double* tw, double* buf, int flag) {
    const ptrdiff_t n = len;
    const auto quad = blockQuad<Inv>(FromInterleaved{p});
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
    toSplit<Inv>(blockQuad<Inv>(FromSplit{re, im}), buf, re, im, n, tw);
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
