// Interleaved complex single-precision radix-4 kernels: the whole transform of
// the middle orders (the first pass gathers the source through the
// bit-reversal table) and the blocked pass over data already in bit-reversed
// order.  Both run the same first stages, butterflies and twiddles in the
// quad-split layout, so a gather-and-transform equals a permutation followed
// by the blocked pass bit for bit.
#include "fft/fft32f.h"
#include "fft/kernels/split_records.h"

namespace {

using namespace nuxs::fft;
using Rec = nuxs::fft::SplitRec<float>;
using Dst = nuxs::fft::SplitDst<float>;
using nuxs::simd::aligned16;
using std::ptrdiff_t;

// Quad-split records of w -> interleaved values of dst (w may be dst).
template <bool Aligned>
void toInterleaved(const float* w, float* dst, ptrdiff_t n) {
    for (ptrdiff_t i = 0; i < 2 * n; i += 8) storeInterleaved<Aligned>(dst + i, load(w + i));
}

// After the first stage: the radix-4 stages, the last of them writing
// interleaved values to `out` when given (else records stay in w).
template <bool Inv>
void finish(float* w, ptrdiff_t n, ptrdiff_t m0, const float* tw, float* out) {
    if (out == nullptr) {
        stagesFrom<Inv>(w, Dst{w}, n, m0, tw);
        return;
    }
    if (aligned16(out) ? stagesFrom<Inv, Out::Interleaved>(w, Dst{out}, n, m0, tw)
                       : stagesFrom<Inv, Out::InterleavedUnaligned>(w, Dst{out}, n, m0, tw))
        return;
    if (aligned16(out))
        toInterleaved<true>(w, out, n);
    else
        toInterleaved<false>(w, out, n);
}

// Gathering first pass.  Groups s and s + N/8 start at neighbouring source
// values (the bit-reversal of s + N/8 is that of s plus one), so one 16-byte
// load fetches x_m of both.  Group s is x[j], x[j + N/2], x[j + N/4],
// x[j + 3N/4] with 2j = entry s of the table.
template <bool Inv>
void r4(const float* pSrc, float* pDst, int len, const float* pTwd, const Nux32s* pBitRev, float* pBuffer) {
    const ptrdiff_t n = len, e = n / 8;
    // The first pass still gathers from the source while it writes, so an
    // in-place call (and a destination the vector code cannot address
    // aligned) works in the buffer.
    float* w = (pSrc != pDst && aligned16(pDst)) ? pDst : pBuffer;
    auto pair = [&](ptrdiff_t s, Rec& a, Rec& b) {
        const float* x = pSrc + pBitRev[s];
        fourPointPairs<Inv>(_mm_loadu_ps(x), _mm_loadu_ps(x + n), _mm_loadu_ps(x + n / 2), _mm_loadu_ps(x + 3 * n / 2),
                            a, b);
    };
    if (log2of(n) & 1) {
        // 8-point transforms of groups (2t, 2t + 1).
        const __m128 cre = w8re(), cim = w8im();
        if (n == 8) {
            Rec y, v;
            pair(0, y, v);
            eightPoint<Inv>(y, v, cre, cim);
            store(w, y);
            store(w + 8, v);
        }
        for (ptrdiff_t s = 0; s < e && n > 8; s = gatherNext(s, 2, e, 4, 8 * n)) {
            Rec y0, v0, y1, v1;
            pair(s, y0, v0);
            pair(s + 1, y1, v1);
            eightPoint<Inv>(y0, y1, cre, cim);
            eightPoint<Inv>(v0, v1, cre, cim);
            store(w + 8 * s, y0);
            store(w + 8 * s + 8, y1);
            store(w + 8 * (s + e), v0);
            store(w + 8 * (s + e) + 8, v1);
        }
        finish<Inv>(w, n, 8, pTwd, pDst);
    } else {
        // 16-point transforms of groups 4t..4t+3: the G = 16 butterfly on
        // four 4-point transforms.
        if (n == 16) {
            Rec a, b, c, d;
            pair(0, a, c);
            pair(1, b, d);
            butterfly<Inv>(a, b, c, d, pTwd);
            store(w, a);
            store(w + 8, b);
            store(w + 16, c);
            store(w + 24, d);
        }
        for (ptrdiff_t s = 0; s < e && n > 16; s = gatherNext(s, 4, e, 4, 8 * n)) {
            Rec a[4], b[4];
            for (int u = 0; u < 4; ++u) pair(s + u, a[u], b[u]);
            butterfly<Inv>(a[0], a[1], a[2], a[3], pTwd);
            butterfly<Inv>(b[0], b[1], b[2], b[3], pTwd);
            for (int u = 0; u < 4; ++u) {
                store(w + 8 * (s + u), a[u]);
                store(w + 8 * (s + e + u), b[u]);
            }
        }
        finish<Inv>(w, n, 16, pTwd, pDst);
    }
}

// Blocked first pass: groups are four consecutive values.
template <bool Inv>
inline void groups2(const float* p, Rec& a, Rec& b) {  // values 0..3 and 4..7 of p
    const __m128 l0 = _mm_loadu_ps(p), l1 = _mm_loadu_ps(p + 4), l2 = _mm_loadu_ps(p + 8), l3 = _mm_loadu_ps(p + 12);
    fourPointPairs<Inv>(_mm_movelh_ps(l0, l2), _mm_movehl_ps(l2, l0), _mm_movelh_ps(l1, l3), _mm_movehl_ps(l3, l1), a,
                        b);
}

template <bool Inv>
void r4Blk(float* pSrcDst, int len, const float* pTwd, float* pBuffer, int flag) {
    const ptrdiff_t n = len;
    float* w = aligned16(pSrcDst) ? pSrcDst : pBuffer;
    if (log2of(n) & 1) {
        const __m128 cre = w8re(), cim = w8im();
        for (ptrdiff_t i = 0; i < 2 * n; i += 16) {
            Rec y, v;
            groups2<Inv>(pSrcDst + i, y, v);
            eightPoint<Inv>(y, v, cre, cim);
            store(w + i, y);
            store(w + i + 8, v);
        }
    } else {
        for (ptrdiff_t i = 0; i < 2 * n; i += 32) {
            Rec a, b, c, d;
            groups2<Inv>(pSrcDst + i, a, b);
            groups2<Inv>(pSrcDst + i + 16, c, d);
            butterfly<Inv>(a, b, c, d, pTwd);
            store(w + i, a);
            store(w + i + 8, b);
            store(w + i + 16, c);
            store(w + i + 24, d);
        }
    }
    finish<Inv>(w, n, (log2of(n) & 1) ? 8 : 16, pTwd, flag == 1 ? pSrcDst : nullptr);
    if (flag != 1 && w != pSrcDst)
        for (ptrdiff_t i = 0; i < 2 * n; i += 4) _mm_storeu_ps(pSrcDst + i, _mm_load_ps(w + i));
}

}  // namespace

void ownsFFTFwdR4_32fc(const Nux32f* pSrc, Nux32f* pDst, int n, const Nux32f* pTwd, const Nux32s* pBitRev,
                       Nux32f* pBuffer) {
    r4<false>(pSrc, pDst, n, pTwd, pBitRev, pBuffer);
}
void ownsFFTInvR4_32fc(const Nux32f* pSrc, Nux32f* pDst, int n, const Nux32f* pTwd, const Nux32s* pBitRev,
                       Nux32f* pBuffer) {
    r4<true>(pSrc, pDst, n, pTwd, pBitRev, pBuffer);
}
void ownsFFTFwdR4Blk_32fc(Nux32f* pSrcDst, int n, const Nux32f* pTwd, Nux32f* pBuffer, int flag) {
    r4Blk<false>(pSrcDst, n, pTwd, pBuffer, flag);
}
void ownsFFTInvR4Blk_32fc(Nux32f* pSrcDst, int n, const Nux32f* pTwd, Nux32f* pBuffer, int flag) {
    r4Blk<true>(pSrcDst, n, pTwd, pBuffer, flag);
}
