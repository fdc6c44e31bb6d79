// The double-precision transforms of orders 15 to 26: a four-step plan over
// data already in bit-reversed order.  A level of order m cuts its 2^m values
// into K = 2^k contiguous rows of R = 2^(m-k) values; every row is
// transformed (by a block kernel, or by the next level when R is above 2^14),
// then the R columns, multiplied by the level's twiddle matrix, are
// transformed as K-point blocks, four columns at a time in the work buffer,
// and written back as rows.  Between passes the data stays in the pair-split
// layout; only the last scatter of level 0 interleaves.
#include <climits>

#include "fft/fft64f.h"
#include "fft/kernels/split_records.h"

using namespace nuxs::fft;
using Rec = nuxs::fft::SplitRec<double>;
using Dst = nuxs::fft::SplitDst<double>;
using namespace nuxs::fft;
using nuxs::simd::aligned16;

namespace {

// Split factor by the order of a level.
int splitFactor(int m) {
    static const int k[] = {3, 3, 3, 4, 4, 5, 6};  // orders 15..21; 22 and above: 10
    return m <= 21 ? k[m - 15] : 10;
}

constexpr int kLevelTwiddle = slot(14);  // + level
constexpr int kLevelMatrix = slot(17);   // + level

unsigned bitReverse(unsigned t, int bits) {
    unsigned r = 0;
    for (int b = 0; b < bits; ++b, t >>= 1) r = (r << 1) | (t & 1);
    return r;
}

// e^(-2 pi i e / N_L) from the quarter-wave table (stride s), by the quadrant
// of e; e = 0 gives (1.0, -0.0).
void unitRoot(const Nux64f* S, long long s, long long nl, long long e, double& re, double& im) {
    const long long q = nl / 4;
    if (e < q) {
        re = S[(q - e) * s], im = -S[e * s];
    } else if (e < 2 * q) {
        re = -S[(e - q) * s], im = -S[(2 * q - e) * s];
    } else if (e < 3 * q) {
        re = -S[(3 * q - e) * s], im = S[(e - 2 * q) * s];
    } else {
        re = S[(e - 3 * q) * s], im = S[(nl - e) * s];
    }
}

// One plan level of order m (its deeper level first, so that field 7 ends as
// the largest column area of all levels).  Up to order 26 a plan has at most
// two levels: the rows of a level-1 split are at most 2^14 values.
template <int Level>
NuxStatus initLevel(FFTSpec_64f* spec, int m, const Nux64f* S, int sinOrder) {
    const int k = splitFactor(m), r = m - k;
    const long long K = 1ll << k, R = 1ll << r, nl = 1ll << m;
    constexpr int level = Level;
    if (r > kR4MaxOrder64) {
        NuxStatus st = nuxStsMemAllocErr;  // a third level: not reached for orders up to 26
        if constexpr (Level == 0) st = initLevel<1>(spec, r, S, sinOrder);
        if (st != nuxStsNoErr) return st;
    } else {
        spec->table[kTwiddle] = ownsFFTTwiddleRadix4_64f(r, S, sinOrder);
        if (spec->table[kTwiddle] == nullptr) return nuxStsMemAllocErr;
    }
    spec->table[kLevelTwiddle + level] = ownsFFTTwiddleRadix4_64f(k, S, sinOrder);
    if (spec->table[kLevelTwiddle + level] == nullptr) return nuxStsMemAllocErr;
    const long long bytes = 16 * nl;
    Nux64f* mat = bytes > INT_MAX ? nullptr : static_cast<Nux64f*>(static_cast<void*>(nuxsMalloc_8u(int(bytes))));
    spec->table[kLevelMatrix + level] = mat;
    if (mat == nullptr) return nuxStsMemAllocErr;
    // Group g (columns 4g..4g+3), row t: M[4g+q][t] = e^(-2 pi i rev_k(t)(4g+q) / N_L)
    // as two pair-split records (columns 4g, 4g+1 and 4g+2, 4g+3).
    const long long s = 1ll << (sinOrder - m);
    for (long long g = 0; g < R / 4; ++g)
        for (long long t = 0; t < K; ++t) {
            double* rec = mat + 8 * (g * K + t);
            const long long row = bitReverse(unsigned(t), k);
            for (int q = 0; q < 4; ++q) {
                double* re = rec + 4 * (q / 2) + q % 2;
                unitRoot(S, s, nl, row * (4 * g + q), re[0], re[2]);
            }
        }
    if (64 * K > spec->bufSize) spec->bufSize = int(64 * K);
    return nuxStsNoErr;
}

// ---- rows and columns of the level drivers ----

// The four 16-byte parts of row t of a column group: the real and imaginary
// parts of columns (4g, 4g+1) and of (4g+2, 4g+3).  In pair-split data they
// are the two records at the group's first value; in split data the first
// and second halves of four doubles of each vector.
struct PairSplitRows {
    double* p;  // value 4g of row 0
    ptrdiff_t stride;
    double* part(ptrdiff_t t, int i) const { return p + t * stride + 2 * i; }  // i: re01, im01, re23, im23
    static ptrdiff_t offset(ptrdiff_t j) { return 8 * j; }                     // group j of a batch
    PairSplitRows from(ptrdiff_t g) const { return {p + offset(g), stride}; }
};
struct SplitRows {
    double* re;
    double* im;
    ptrdiff_t stride;
    double* part(ptrdiff_t t, int i) const { return (i & 1 ? im : re) + t * stride + (i & 2); }
    static ptrdiff_t offset(ptrdiff_t j) { return 4 * j; }
    SplitRows from(ptrdiff_t g) const { return {re + offset(g), im + offset(g), stride}; }
};

// Columns are taken in batches of groups of four: the K rows lie a power of
// two apart and share their cache sets, so each row is read and written as
// one run of cache lines per batch, in order, rather than one line per group.
// The batch's sub-buffers take at most kBatchBytes of the work buffer, which
// holds 64*K bytes and the leaf area beside them.
constexpr ptrdiff_t kBatchBytes = 8192;

inline ptrdiff_t batchOf(ptrdiff_t K, ptrdiff_t R) {
    const ptrdiff_t g = kBatchBytes / (64 * K);
    return g < 1 ? 1 : (g > R / 4 ? R / 4 : g);
}

// Column gather: the four columns of each group j of the batch (the group's
// rows at rows.part(t, i) + 8j), times the matrix entries (or their
// conjugates), as interleaved values t = 0..K-1 of the group's four
// sub-buffers of K values each (group j's at buf + 8Kj).
template <bool Inv, bool Aligned, class Rows>
void gather(const Rows& rows, double* buf, const double* mat, ptrdiff_t K, ptrdiff_t G) {
    for (ptrdiff_t t = 0; t < K; ++t) {
        for (ptrdiff_t j = 0; j < G; ++j) {
            const double* m = mat + 8 * K * j + 8 * t;
            double* sub = buf + 8 * K * j;
            const ptrdiff_t o = rows.offset(j);
            const Rec z01 = {nuxs::simd::load<Aligned>(rows.part(t, 0) + o), nuxs::simd::load<Aligned>(rows.part(t, 1) + o)};
            const Rec z23 = {nuxs::simd::load<Aligned>(rows.part(t, 2) + o), nuxs::simd::load<Aligned>(rows.part(t, 3) + o)};
            const Rec p01 = mul<Inv>(z01, _mm_load_pd(m), _mm_load_pd(m + 2));
            const Rec p23 = mul<Inv>(z23, _mm_load_pd(m + 4), _mm_load_pd(m + 6));
            _mm_store_pd(sub + 2 * t, _mm_unpacklo_pd(p01.re, p01.im));
            _mm_store_pd(sub + 2 * K + 2 * t, _mm_unpackhi_pd(p01.re, p01.im));
            _mm_store_pd(sub + 4 * K + 2 * t, _mm_unpacklo_pd(p23.re, p23.im));
            _mm_store_pd(sub + 6 * K + 2 * t, _mm_unpackhi_pd(p23.re, p23.im));
        }
    }
}

// Record i of the four columns of group g (s[0..3]) as rows 2i, 2i + 1 of
// the pair-split (or split) rows.
template <class Rows>
inline void putPairSplit(const Rows& rows, ptrdiff_t g, ptrdiff_t i, const Rec* s) {
    const ptrdiff_t o = rows.offset(g), q = 2 * i;
    _mm_storeu_pd(rows.part(q, 0) + o, _mm_unpacklo_pd(s[0].re, s[1].re));
    _mm_storeu_pd(rows.part(q, 1) + o, _mm_unpacklo_pd(s[0].im, s[1].im));
    _mm_storeu_pd(rows.part(q, 2) + o, _mm_unpacklo_pd(s[2].re, s[3].re));
    _mm_storeu_pd(rows.part(q, 3) + o, _mm_unpacklo_pd(s[2].im, s[3].im));
    _mm_storeu_pd(rows.part(q + 1, 0) + o, _mm_unpackhi_pd(s[0].re, s[1].re));
    _mm_storeu_pd(rows.part(q + 1, 1) + o, _mm_unpackhi_pd(s[0].im, s[1].im));
    _mm_storeu_pd(rows.part(q + 1, 2) + o, _mm_unpackhi_pd(s[2].re, s[3].re));
    _mm_storeu_pd(rows.part(q + 1, 3) + o, _mm_unpackhi_pd(s[2].im, s[3].im));
}
// The same as four interleaved values of rows r0 and r1 (the last scatter
// of an interleaved transform).
inline void putInterleaved(double* r0, double* r1, const Rec* s) {
    for (int c = 0; c < 4; ++c) {
        _mm_storeu_pd(r0 + 2 * c, _mm_unpacklo_pd(s[c].re, s[c].im));
        _mm_storeu_pd(r1 + 2 * c, _mm_unpackhi_pd(s[c].re, s[c].im));
    }
}

// Column scatter: value q of sub-buffer c of group j (pair-split, record
// q/2) is row q of column 4(g + j) + c; put(j, q/2, s) writes records s[0..3].
template <class Put>
void scatter(const double* buf, ptrdiff_t K, ptrdiff_t G, Put&& put) {
    for (ptrdiff_t q = 0; q < K; q += 2) {
        for (ptrdiff_t j = 0; j < G; ++j) {
            const double* sub = buf + 8 * K * j;
            Rec s[4];
            for (int c = 0; c < 4; ++c) s[c] = load(sub + 2 * K * c + 2 * q);
            put(j, q / 2, s);
        }
    }
}

// The K-point column transforms of the batch, in place in their (aligned) sub-buffers.
template <bool Inv>
void columns(double* buf, ptrdiff_t K, ptrdiff_t G, const double* tw) {
    for (ptrdiff_t c = 0; c < 4 * G; ++c)
        (Inv ? ownsFFTInvR4Blk_64fc : ownsFFTFwdR4Blk_64fc)(buf + 2 * K * c, int(K), tw, nullptr, 0);
}

// Columns of 8 and 16 points are transformed in registers between the
// gather and the scatter: the same products, the same first pass as the
// block kernel (4-point transforms of values 4k..4k+3, then the radix-2
// stage on the eighth roots or the radix-4 stage of length 16) and the same
// records as it leaves in the work buffer, without the buffer.  The columns
// of group g are those of rows at offset rows.offset(g); out(i, s) writes
// record i (rows 2i, 2i + 1) of the four columns s[0..3].
template <bool Inv, int K, bool Aligned, class Rows, class Out>
inline void shortColumns(const Rows& rows, ptrdiff_t g, const double* m, const double* tw, Out&& out) {
    __m128d v[4][K];  // value t of column c, interleaved
    const ptrdiff_t o = rows.offset(g);
    for (int t = 0; t < K; ++t, m += 8) {
        const Rec z01 = {nuxs::simd::load<Aligned>(rows.part(t, 0) + o), nuxs::simd::load<Aligned>(rows.part(t, 1) + o)};
        const Rec z23 = {nuxs::simd::load<Aligned>(rows.part(t, 2) + o), nuxs::simd::load<Aligned>(rows.part(t, 3) + o)};
        const Rec p01 = mul<Inv>(z01, _mm_load_pd(m), _mm_load_pd(m + 2));
        const Rec p23 = mul<Inv>(z23, _mm_load_pd(m + 4), _mm_load_pd(m + 6));
        v[0][t] = _mm_unpacklo_pd(p01.re, p01.im);
        v[1][t] = _mm_unpackhi_pd(p01.re, p01.im);
        v[2][t] = _mm_unpacklo_pd(p23.re, p23.im);
        v[3][t] = _mm_unpackhi_pd(p23.re, p23.im);
    }
    Rec rec[4][K / 2];  // record i (values 2i, 2i + 1) of column c
    for (int c = 0; c < 4; ++c) {
        const __m128d* x = v[c];
        Rec* r = rec[c];
        if constexpr (K == 8) {
            fourPoint<Inv>(x[0], x[1], x[2], x[3], r[0], r[1]);
            fourPoint<Inv>(x[4], x[5], x[6], x[7], r[2], r[3]);
            radix2<Inv>(r[0], r[1], r[2], r[3], loadRootsOf8());
        } else {
            for (int k = 0; k < 4; ++k) fourPoint<Inv>(x[4 * k], x[4 * k + 1], x[4 * k + 2], x[4 * k + 3], r[2 * k], r[2 * k + 1]);
            butterfly<Inv>(r[0], r[2], r[4], r[6], tw);
            butterfly<Inv>(r[1], r[3], r[5], r[7], tw + 12);
        }
    }
    for (int i = 0; i < K / 2; ++i) {
        const Rec s[4] = {rec[0][i], rec[1][i], rec[2][i], rec[3][i]};
        out(i, s);
    }
}

// Every column group of a level with K = 8 or 16 rows.
template <bool Inv, bool Aligned, class Rows, class Out>
void shortColumnPass(const Rows& rows, ptrdiff_t K, ptrdiff_t R, const double* mat, const double* tw, Out&& out) {
    for (ptrdiff_t g = 0; g < R / 4; ++g, mat += 8 * K) {
        auto outOf = [&](int i, const Rec* s) { out(g, i, s); };
        if (K == 8)
            shortColumns<Inv, 8, Aligned>(rows, g, mat, tw, outOf);
        else
            shortColumns<Inv, 16, Aligned>(rows, g, mat, tw, outOf);
    }
}

// The column pass of a level: in registers for 8 and 16 rows, else in
// batches through the work buffer.  Interleaved says that the scatter
// writes interleaved values (the last scatter of an interleaved transform).
template <bool Inv, bool Interleaved, class Rows>
void columnPass(const Rows& rows, double* buf, const double* mat, const double* tw, ptrdiff_t K, ptrdiff_t R,
                bool aligned) {
    // Record i of group g's columns, g counted from the first group of `from`.
    auto put = [](const Rows& from, ptrdiff_t g, ptrdiff_t i, const Rec* s) {
        if constexpr (Interleaved)
            putInterleaved(from.part(2 * i, 0) + from.offset(g), from.part(2 * i + 1, 0) + from.offset(g), s);
        else
            putPairSplit(from, g, i, s);
    };
    if (K <= 16) {
        auto out = [&](ptrdiff_t g, int i, const Rec* s) { put(rows, g, i, s); };
        if (aligned)
            shortColumnPass<Inv, true>(rows, K, R, mat, tw, out);
        else
            shortColumnPass<Inv, false>(rows, K, R, mat, tw, out);
        return;
    }
    const ptrdiff_t G = batchOf(K, R);
    for (ptrdiff_t g = 0; g < R / 4; g += G, mat += 8 * K * G) {
        const Rows batch = rows.from(g);
        if (aligned)
            gather<Inv, true>(batch, buf, mat, K, G);
        else
            gather<Inv, false>(batch, buf, mat, K, G);
        columns<Inv>(buf, K, G, tw);
        scatter(buf, K, G, [&](ptrdiff_t j, ptrdiff_t i, const Rec* s) { put(batch, j, i, s); });
    }
}

template <bool Inv, int Level>
void levelC(const FFTSpec_64f* spec, double* data, int m, double* buf) {
    constexpr int level = Level;
    const int k = splitFactor(m), r = m - k;
    const ptrdiff_t K = ptrdiff_t(1) << k, R = ptrdiff_t(1) << r;
    const bool scaled = Inv ? spec->invScaled : spec->fwdScaled;
    for (ptrdiff_t b = 0; b < K; ++b) {
        double* row = data + 2 * b * R;
        if (r > kR4MaxOrder64) {
            if constexpr (Level == 0) levelC<Inv, 1>(spec, row, r, buf);
        } else {
            (Inv ? ownsFFTInvR4Blk_64fc : ownsFFTFwdR4Blk_64fc)(row, int(R), table<const Nux64f>(spec, kTwiddle), buf,
                                                                  0);
            if (scaled) ownsMulC_64f_I(spec->scale, row, int(2 * R));
        }
    }
    const auto* mat = table<const Nux64f>(spec, kLevelMatrix + level);
    const auto* tw = table<const Nux64f>(spec, kLevelTwiddle + level);
    const PairSplitRows rows{data, 2 * R};
    if (level == 0)
        columnPass<Inv, true>(rows, buf, mat, tw, K, R, aligned16(data));
    else
        columnPass<Inv, false>(rows, buf, mat, tw, K, R, aligned16(data));
}

template <bool Inv, int Level>
void levelS(const FFTSpec_64f* spec, double* re, double* im, int m, double* buf) {
    constexpr int level = Level;
    const int k = splitFactor(m), r = m - k;
    const ptrdiff_t K = ptrdiff_t(1) << k, R = ptrdiff_t(1) << r;
    const bool scaled = Inv ? spec->invScaled : spec->fwdScaled;
    for (ptrdiff_t b = 0; b < K; ++b) {
        double* rowRe = re + b * R;
        double* rowIm = im + b * R;
        if (r > kR4MaxOrder64) {
            if constexpr (Level == 0) levelS<Inv, 1>(spec, rowRe, rowIm, r, buf);
        } else {
            (Inv ? ownsFFTInvR4Blk_64f : ownsFFTFwdR4Blk_64f)(rowRe, rowIm, int(R), table<const Nux64f>(spec, kTwiddle),
                                                                buf);
            if (scaled) {
                ownsMulC_64f_I(spec->scale, rowRe, int(R));
                ownsMulC_64f_I(spec->scale, rowIm, int(R));
            }
        }
    }
    const auto* mat = table<const Nux64f>(spec, kLevelMatrix + level);
    const auto* tw = table<const Nux64f>(spec, kLevelTwiddle + level);
    columnPass<Inv, false>(SplitRows{re, im, R}, buf, mat, tw, K, R, aligned16(re) && aligned16(im));
}

}  // namespace

NuxStatus ownsFFTInitLarge_64f(FFTSpec_64f* pSpec, int order, const Nux64f* pSin, int sinOrder) {
    if (order > kLargeMaxOrder64) return nuxStsMemAllocErr;
    return initLevel<0>(pSpec, order, pSin, sinOrder);
}

void ownsFFTFwdLargeDispatch_64fc(const FFTSpec_64f* pSpec, Nux64f* pSrcDst, int order, Nux64f* pBuffer) {
    levelC<false, 0>(pSpec, pSrcDst, order, pBuffer);
}
void ownsFFTInvLargeDispatch_64fc(const FFTSpec_64f* pSpec, Nux64f* pSrcDst, int order, Nux64f* pBuffer) {
    levelC<true, 0>(pSpec, pSrcDst, order, pBuffer);
}
void ownsFFTFwdLargeDispatch_64f(const FFTSpec_64f* pSpec, Nux64f* pRe, Nux64f* pIm, int order, Nux64f* pBuffer) {
    levelS<false, 0>(pSpec, pRe, pIm, order, pBuffer);
}
void ownsFFTInvLargeDispatch_64f(const FFTSpec_64f* pSpec, Nux64f* pRe, Nux64f* pIm, int order, Nux64f* pBuffer) {
    levelS<true, 0>(pSpec, pRe, pIm, order, pBuffer);
}
