// Split complex single-precision radix-4 kernels: the whole transform of the
// middle orders and the blocked pass of the large-order leaves.  Both work in
// the caller's buffer in the quad-split layout whatever the vectors'
// alignment, so the destinations are written once, by the output step; their
// arithmetic is that of the interleaved kernels, value for value.
#include "fft/fft32f.h"
#include "fft/kernels/split_records.h"

namespace {

using namespace nuxs::fft;
using Rec = nuxs::fft::SplitRec<float>;
using Dst = nuxs::fft::SplitDst<float>;
using nuxs::simd::aligned16;
using std::ptrdiff_t;

inline __m128 load2(const float* a, const float* b) {  // (a[0], a[1], b[0], b[1])
    return _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(a)),
                        reinterpret_cast<const __m64*>(b));
}

// Records 2t and 2t + 1 -> points 8t..8t+7 of both vectors.
template <bool Aligned>
inline void toSplit(const float* w, float* re, float* im, ptrdiff_t n) {
    for (ptrdiff_t i = 0; i < n; i += 8) {
        const Rec a = load(w + 2 * i), b = load(w + 2 * i + 8);
        nuxs::simd::store<Aligned>(re + i, a.re);
        nuxs::simd::store<Aligned>(re + i + 4, b.re);
        nuxs::simd::store<Aligned>(im + i, a.im);
        nuxs::simd::store<Aligned>(im + i + 4, b.im);
    }
}
inline void toSplit(const float* w, float* re, float* im, ptrdiff_t n) {
    if (aligned16(re) && aligned16(im))
        toSplit<true>(w, re, im, n);
    else
        toSplit<false>(w, re, im, n);
}

template <bool Inv>
inline void eightPointPass(float* w, ptrdiff_t n) {
    const __m128 cre = w8re(), cim = w8im();
    for (ptrdiff_t i = 0; i < 2 * n; i += 16) {
        Rec y = load(w + i), v = load(w + i + 8);
        eightPoint<Inv>(y, v, cre, cim);
        store(w + i, y);
        store(w + i + 8, v);
    }
}

constexpr ptrdiff_t kWays = 8;

template <bool Inv>
void r4(const float* sre, const float* sim, float* dre, float* dim, int len, const float* tw, const Nux32s* br,
        float* w) {
    const ptrdiff_t n = len, q = n / 4, h = n / 2;
    // Entry 2s is the index j of group s; group s + N/8 starts at j + 1, so
    // one 8-byte load serves both groups.  Groups N/64 apart share lines.
    for (ptrdiff_t s = 0; s < n / 8; s = gatherNext(s, 1, n / 8, kWays, 8 * n)) {
        const ptrdiff_t j = br[2 * s];
        Rec ya, yb;
        fourPoint2<Inv>(load2(sre + j, sre + j + q), load2(sim + j, sim + j + q), load2(sre + j + h, sre + j + h + q),
                        load2(sim + j + h, sim + j + h + q), ya, yb);
        store(w + 8 * s, ya);
        store(w + 8 * (s + n / 8), yb);
    }
    if (log2of(n) & 1) {
        eightPointPass<Inv>(w, n);
        stagesFrom<Inv>(w, Dst{w}, n, 8, tw);
    } else {
        stage<Inv>(w, Dst{w}, n, 4, tw);
        stagesFrom<Inv>(w, Dst{w}, n, 16, tw);
    }
    toSplit(w, dre, dim, n);
}

// Two groups of four consecutive points from 8 points of each vector.
template <bool Inv>
inline void fourPoint2Consecutive(const float* re, const float* im, Rec& ya, Rec& yb) {
    const __m128 ra = _mm_loadu_ps(re), rb = _mm_loadu_ps(re + 4);
    const __m128 ia = _mm_loadu_ps(im), ib = _mm_loadu_ps(im + 4);
    const __m128 ru = _mm_unpacklo_ps(ra, rb), rv = _mm_unpackhi_ps(ra, rb);
    const __m128 iu = _mm_unpacklo_ps(ia, ib), iv = _mm_unpackhi_ps(ia, ib);
    fourPoint2<Inv>(_mm_movelh_ps(ru, rv), _mm_movelh_ps(iu, iv), _mm_movehl_ps(rv, ru), _mm_movehl_ps(iv, iu), ya, yb);
}

template <bool Inv>
void r4Blk(float* re, float* im, int len, const float* tw, float* w) {
    const ptrdiff_t n = len;
    if (log2of(n) & 1) {
        const __m128 cre = w8re(), cim = w8im();
        for (ptrdiff_t i = 0; i < n; i += 8) {
            Rec y, v;
            fourPoint2Consecutive<Inv>(re + i, im + i, y, v);
            eightPoint<Inv>(y, v, cre, cim);
            store(w + 2 * i, y);
            store(w + 2 * i + 8, v);
        }
        stagesFrom<Inv>(w, Dst{w}, n, 8, tw);
    } else {
        for (ptrdiff_t i = 0; i < n; i += 16) {
            Rec a, b, c, d;
            fourPoint2Consecutive<Inv>(re + i, im + i, a, b);
            fourPoint2Consecutive<Inv>(re + i + 8, im + i + 8, c, d);
            butterfly<Inv>(a, b, c, d, tw);
            store(w + 2 * i, a);
            store(w + 2 * i + 8, b);
            store(w + 2 * i + 16, c);
            store(w + 2 * i + 24, d);
        }
        stagesFrom<Inv>(w, Dst{w}, n, 16, tw);
    }
    toSplit(w, re, im, n);
}

}  // namespace

void ownsFFTFwdR4_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm, int n,
                      const Nux32f* pTwd, const Nux32s* pBitRev, Nux32f* pBuffer) {
    r4<false>(pSrcRe, pSrcIm, pDstRe, pDstIm, n, pTwd, pBitRev, pBuffer);
}
void ownsFFTInvR4_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm, int n,
                      const Nux32f* pTwd, const Nux32s* pBitRev, Nux32f* pBuffer) {
    r4<true>(pSrcRe, pSrcIm, pDstRe, pDstIm, n, pTwd, pBitRev, pBuffer);
}
void ownsFFTFwdR4Blk_32f(Nux32f* pRe, Nux32f* pIm, int n, const Nux32f* pTwd, Nux32f* pBuffer) {
    r4Blk<false>(pRe, pIm, n, pTwd, pBuffer);
}
void ownsFFTInvR4Blk_32f(Nux32f* pRe, Nux32f* pIm, int n, const Nux32f* pTwd, Nux32f* pBuffer) {
    r4Blk<true>(pRe, pIm, n, pTwd, pBuffer);
}
