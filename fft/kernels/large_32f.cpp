// Large orders (17..27) of the single-precision complex FFT: a four-step plan
// after one bit reversal of the whole vector.  The N values are K rows of R
// values; every row is transformed by the blocked pass; then the columns,
// four at a time, are multiplied by the twiddle matrix on their way into the
// work buffer, transformed there as K-point FFTs and written back as rows.
//
// After the bit reversal row t holds x[n*K + rev_k(t)] in bit-reversed order
// of n, so its pass gives Y_t[p]; the gathered column p holds
// Y_t[p] * e^(-2 pi i rev_k(t) p / N) at position t, in bit-reversed order of
// rev_k(t), and its K-point transform yields outputs p + q*R in natural order.
#include "fft/fft32f.h"
#include "fft/kernels/split_records.h"

using namespace nuxs::fft;
using Rec = nuxs::fft::SplitRec<float>;
using Dst = nuxs::fft::SplitDst<float>;
using namespace nuxs::fft;
using nuxs::simd::aligned16;
using std::ptrdiff_t;

namespace {

// Split factor k (K = 2^k rows) of each large order: leaves of 2^11..2^16
// values, columns of 2^3..2^13.
constexpr int kSplit[kLargeMaxOrder + 1] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                            3, 4, 3, 4, 5, 6, 12, 12, 11, 12, 13};

struct Plan {
    int k, r;
    ptrdiff_t rows, cols;  // K, R
};
inline Plan planOf(int order) {
    const int k = kSplit[order];
    return {k, order - k, ptrdiff_t(1) << k, ptrdiff_t(1) << (order - k)};
}

// ---- columns ----

// Columns are taken in batches of groups of four: the K rows lie a power of
// two apart and share their cache sets, so each row is read and written as
// one run of whole cache lines per batch rather than 32 bytes per group.
// The batch's sub-buffers take at most kBatchBytes of the work buffer, which
// holds 32*K bytes and the leaf area beside them.
constexpr ptrdiff_t kBatchBytes = 8192;

inline ptrdiff_t batchOf(const Plan& pl) {
    const ptrdiff_t g = kBatchBytes / (32 * pl.rows);
    return g < 1 ? 1 : (g > pl.cols / 4 ? pl.cols / 4 : g);
}

// Rows t and t + 1 of the batch's groups j (four columns each, as read by
// row(t, j)), times the matrix records of group j, into values t and t + 1
// of the four interleaved sub-buffers of group j (2K floats each, group j's
// at pBuf + 8Kj).
template <bool Inv, class Row>
void gatherRows(float* pBuf, const float* pMatrix, ptrdiff_t K, ptrdiff_t G, Row&& row) {
    for (ptrdiff_t t = 0; t < K; t += 2) {
        for (ptrdiff_t j = 0; j < G; ++j) {
            float* sub = pBuf + 8 * K * j;
            const float* m = pMatrix + 8 * K * j + 8 * t;
            const Rec ya = mul<Inv>(row(t, j), _mm_load_ps(m), _mm_load_ps(m + 4));
            const Rec yb = mul<Inv>(row(t + 1, j), _mm_load_ps(m + 8), _mm_load_ps(m + 12));
            const __m128 a01 = _mm_unpacklo_ps(ya.re, ya.im), a23 = _mm_unpackhi_ps(ya.re, ya.im);
            const __m128 b01 = _mm_unpacklo_ps(yb.re, yb.im), b23 = _mm_unpackhi_ps(yb.re, yb.im);
            _mm_store_ps(sub + 2 * t, _mm_movelh_ps(a01, b01));
            _mm_store_ps(sub + 2 * K + 2 * t, _mm_movehl_ps(b01, a01));
            _mm_store_ps(sub + 4 * K + 2 * t, _mm_movelh_ps(a23, b23));
            _mm_store_ps(sub + 6 * K + 2 * t, _mm_movehl_ps(b23, a23));
        }
    }
}

// The rows as the column passes read and write them: row t of column group
// g is one quad-split record of the interleaved data between the passes, or
// four neighbouring points of each split vector.  Rows are R points apart
// and groups four, so every row of every group has the alignment of the
// vectors.
struct InterleavedRows {
    float* p;
    ptrdiff_t R;
    template <bool Aligned>
    Rec get(ptrdiff_t t, ptrdiff_t g) const {
        const float* z = p + 2 * t * R + 8 * g;
        return Rec{nuxs::simd::load<Aligned>(z), nuxs::simd::load<Aligned>(z + 4)};
    }
    template <bool Aligned>
    void put(ptrdiff_t q, ptrdiff_t g, Rec r) const {
        storeInterleaved<Aligned>(p + 2 * q * R + 8 * g, r);
    }
};
struct SplitRows {
    float* re;
    float* im;
    ptrdiff_t R;
    template <bool Aligned>
    Rec get(ptrdiff_t t, ptrdiff_t g) const {
        return Rec{nuxs::simd::load<Aligned>(re + t * R + 4 * g), nuxs::simd::load<Aligned>(im + t * R + 4 * g)};
    }
    template <bool Aligned>
    void put(ptrdiff_t q, ptrdiff_t g, Rec r) const {
        nuxs::simd::store<Aligned>(re + q * R + 4 * g, r.re);
        nuxs::simd::store<Aligned>(im + q * R + 4 * g, r.im);
    }
};

// Four rows at a time: transpose the quad-split sub-buffers of each group
// into rows; put(q, j, record) stores row q of group j.
template <class Put>
void scatterRows(const float* pBuf, ptrdiff_t K, ptrdiff_t G, Put&& put) {
    for (ptrdiff_t q = 0; q < K; q += 4) {
        for (ptrdiff_t j = 0; j < G; ++j) {
            const float* sub = pBuf + 8 * K * j + 2 * q;
            __m128 r0 = _mm_load_ps(sub), r1 = _mm_load_ps(sub + 2 * K);
            __m128 r2 = _mm_load_ps(sub + 4 * K), r3 = _mm_load_ps(sub + 6 * K);
            __m128 i0 = _mm_load_ps(sub + 4), i1 = _mm_load_ps(sub + 2 * K + 4);
            __m128 i2 = _mm_load_ps(sub + 4 * K + 4), i3 = _mm_load_ps(sub + 6 * K + 4);
            transpose(r0, r1, r2, r3);
            transpose(i0, i1, i2, i3);
            put(q, j, Rec{r0, i0});
            put(q + 1, j, Rec{r1, i1});
            put(q + 2, j, Rec{r2, i2});
            put(q + 3, j, Rec{r3, i3});
        }
    }
}

// The K-point transforms of the batch's 4G columns, in place in their sub-buffers.
template <bool Inv>
void columns(float* pBuf, ptrdiff_t K, ptrdiff_t G, const float* colTw) {
    auto blk = Inv ? ownsFFTInvR4Blk_32fc : ownsFFTFwdR4Blk_32fc;
    for (ptrdiff_t c = 0; c < 4 * G; ++c) blk(pBuf + 2 * K * c, int(K), colTw, nullptr, 0);
}

// Columns of 8 and 16 points (orders 17 to 20) are transformed in registers
// on their way from the gather to the scatter: the same products, the same
// first pass of the blocked kernel (pairs of 4-point transforms on values m
// and m + 4, then the eighth roots or the radix-4 butterfly) and the same
// records as the blocked pass leaves in the work buffer, without the buffer.
// With 16 rows two neighbouring groups go together, so that each row is read
// and written as one whole cache line: the rows share their cache sets, and
// a line left for the next group would not survive the other rows (8 rows
// fit beside each other).  row(j, t) is row t of group j of the J, m the
// first group's matrix records, put(j, q, r) writes row q of group j.
template <bool Inv, int K, class Row, class Put>
inline void shortColumns(Row&& row, const float* m, const float* colTw, Put&& put) {
    constexpr int J = K == 16 ? 2 : 1;
    // v[j][t][h]: value t of columns 2h, 2h + 1 of group j, interleaved.
    __m128 v[J][K][2];
    for (int t = 0; t < K; ++t)
        for (int j = 0; j < J; ++j) {
            const float* mt = m + 8 * K * j + 8 * t;
            const Rec y = mul<Inv>(row(j, t), _mm_load_ps(mt), _mm_load_ps(mt + 4));
            v[j][t][0] = _mm_unpacklo_ps(y.re, y.im);
            v[j][t][1] = _mm_unpackhi_ps(y.re, y.im);
        }
    // out[j][c][i]: record i (values 4i..4i+3) of column c of group j.
    Rec out[J][4][K / 4];
    for (int j = 0; j < J; ++j)
        for (int c = 0; c < 4; ++c) {
            const int h = c / 2;
            // Values mm and mm + 4 of the eight from `base`, as the blocked kernel loads them.
            auto pairOf = [&](int base, int mm) {
                return c % 2 == 0 ? _mm_movelh_ps(v[j][base + mm][h], v[j][base + mm + 4][h])
                                  : _mm_movehl_ps(v[j][base + mm + 4][h], v[j][base + mm][h]);
            };
            Rec* o = out[j][c];
            if constexpr (K == 8) {
                fourPointPairs<Inv>(pairOf(0, 0), pairOf(0, 1), pairOf(0, 2), pairOf(0, 3), o[0], o[1]);
                eightPoint<Inv>(o[0], o[1], w8re(), w8im());
            } else {
                fourPointPairs<Inv>(pairOf(0, 0), pairOf(0, 1), pairOf(0, 2), pairOf(0, 3), o[0], o[1]);
                fourPointPairs<Inv>(pairOf(8, 0), pairOf(8, 1), pairOf(8, 2), pairOf(8, 3), o[2], o[3]);
                butterfly<Inv>(o[0], o[1], o[2], o[3], colTw);
            }
        }
    for (int i = 0; i < K / 4; ++i) {
        Rec r[J][4];
        for (int j = 0; j < J; ++j) {
            const Rec* o[4] = {&out[j][0][i], &out[j][1][i], &out[j][2][i], &out[j][3][i]};
            __m128 r0 = o[0]->re, r1 = o[1]->re, r2 = o[2]->re, r3 = o[3]->re;
            __m128 i0 = o[0]->im, i1 = o[1]->im, i2 = o[2]->im, i3 = o[3]->im;
            transpose(r0, r1, r2, r3);
            transpose(i0, i1, i2, i3);
            r[j][0] = Rec{r0, i0};
            r[j][1] = Rec{r1, i1};
            r[j][2] = Rec{r2, i2};
            r[j][3] = Rec{r3, i3};
        }
        for (int q = 0; q < 4; ++q)
            for (int j = 0; j < J; ++j) put(j, 4 * i + q, r[j][q]);
    }
}

// Every column group of a plan with K = 8 or 16 rows (R/4 >= 2 groups);
// row(g, t) reads row t of group g, put(g, q, r) writes it.
template <bool Inv, class Row, class Put>
void shortColumnPass(const Plan& pl, const float* matrix, const float* colTw, Row&& row, Put&& put) {
    for (ptrdiff_t g = 0; g < pl.cols / 4; g += pl.rows == 16 ? 2 : 1) {
        const float* m = matrix + 8 * pl.rows * g;
        auto rowOf = [&](int j, int t) { return row(g + j, t); };
        auto putOf = [&](int j, int q, Rec r) { put(g + j, q, r); };
        if (pl.rows == 8)
            shortColumns<Inv, 8>(rowOf, m, colTw, putOf);
        else
            shortColumns<Inv, 16>(rowOf, m, colTw, putOf);
    }
}

// The column pass: in registers for 8 and 16 rows, else in batches through
// the work buffer.
template <bool Inv, bool Aligned, class Rows>
void columnPass(const Plan& pl, const Rows& rows, const float* matrix, const float* colTw, float* pBuf) {
    if (pl.rows <= 16) {
        shortColumnPass<Inv>(
            pl, matrix, colTw, [&](ptrdiff_t g, int t) { return rows.template get<Aligned>(t, g); },
            [&](ptrdiff_t g, int q, Rec r) { rows.template put<Aligned>(q, g, r); });
        return;
    }
    const ptrdiff_t G = batchOf(pl);
    for (ptrdiff_t g = 0; g < pl.cols / 4; g += G) {
        gatherRows<Inv>(pBuf, matrix + 8 * pl.rows * g, pl.rows, G,
                        [&](ptrdiff_t t, ptrdiff_t j) { return rows.template get<Aligned>(t, g + j); });
        columns<Inv>(pBuf, pl.rows, G, colTw);
        scatterRows(pBuf, pl.rows, G, [&](ptrdiff_t q, ptrdiff_t j, Rec r) { rows.template put<Aligned>(q, g + j, r); });
    }
}

template <bool Inv>
void largeC(const FFTSpec_32f* spec, float* pData, int order, float* pBuf) {
    const Plan pl = planOf(order);
    const auto* leafTw = table<const Nux32f>(spec, kTwiddle);
    const auto* colTw = table<const Nux32f>(spec, kColTwiddle);
    const auto* matrix = table<const Nux32f>(spec, kMatrix);
    const bool scaled = Inv ? spec->invScaled : spec->fwdScaled;
    auto blk = Inv ? ownsFFTInvR4Blk_32fc : ownsFFTFwdR4Blk_32fc;
    for (ptrdiff_t b = 0; b < pl.rows; ++b) {
        float* row = pData + 2 * b * pl.cols;
        blk(row, int(pl.cols), leafTw, pBuf, 0);
        if (scaled) ownsMulC_32f_I(spec->scale, row, int(2 * pl.cols));
    }
    const InterleavedRows rows{pData, pl.cols};
    if (aligned16(pData))
        columnPass<Inv, true>(pl, rows, matrix, colTw, pBuf);
    else
        columnPass<Inv, false>(pl, rows, matrix, colTw, pBuf);
}

template <bool Inv>
void largeSplit(const FFTSpec_32f* spec, float* pRe, float* pIm, int order, float* pBuf) {
    const Plan pl = planOf(order);
    const auto* leafTw = table<const Nux32f>(spec, kTwiddle);
    const auto* colTw = table<const Nux32f>(spec, kColTwiddle);
    const auto* matrix = table<const Nux32f>(spec, kMatrix);
    const bool scaled = Inv ? spec->invScaled : spec->fwdScaled;
    for (ptrdiff_t b = 0; b < pl.rows; ++b) {
        float* re = pRe + b * pl.cols;
        float* im = pIm + b * pl.cols;
        (Inv ? ownsFFTInvR4Blk_32f : ownsFFTFwdR4Blk_32f)(re, im, int(pl.cols), leafTw, pBuf);
        if (scaled) {
            ownsMulC_32f_I(spec->scale, re, int(pl.cols));
            ownsMulC_32f_I(spec->scale, im, int(pl.cols));
        }
    }
    const SplitRows rows{pRe, pIm, pl.cols};
    if (aligned16(pRe) && aligned16(pIm))
        columnPass<Inv, true>(pl, rows, matrix, colTw, pBuf);
    else
        columnPass<Inv, false>(pl, rows, matrix, colTw, pBuf);
}

}  // namespace

NuxStatus ownsFFTInitLarge_32f(FFTSpec_32f* pSpec, int order, const Nux32f* pSin, int sinOrder) {
    if (order < kLargeMinOrder || order > kLargeMaxOrder) return nuxStsMemAllocErr;
    const Plan pl = planOf(order);
    pSpec->table[kTwiddle] = ownsFFTTwiddleRadix4_32f(pl.r, pSin, sinOrder);
    if (pSpec->table[kTwiddle] == nullptr) return nuxStsMemAllocErr;
    pSpec->table[kColTwiddle] = ownsFFTTwiddleRadix4_32f(pl.k, pSin, sinOrder);
    if (pSpec->table[kColTwiddle] == nullptr) return nuxStsMemAllocErr;
    const ptrdiff_t n = ptrdiff_t(1) << order;
    auto* matrix = reinterpret_cast<Nux32f*>(nuxsMalloc_8u(int(8 * n)));  // 8N <= 2^30 bytes
    if (matrix == nullptr) return nuxStsMemAllocErr;
    pSpec->table[kMatrix] = matrix;
    auto* rev = reinterpret_cast<Nux32u*>(nuxsMalloc_8u(int(4 * pl.rows)));
    if (rev == nullptr) return nuxStsMemAllocErr;
    for (ptrdiff_t t = 0; t < pl.rows; ++t) {
        Nux32u r = 0;
        for (int b = 0; b < pl.k; ++b) r |= ((Nux32u(t) >> b) & 1u) << (pl.k - 1 - b);
        rev[t] = r;
    }
    // M[p][t] = e^(-2 pi i rev_k(t) p / N), copied from the sine table by
    // quadrant; columns in groups of four, one quad-split record per row.
    const ptrdiff_t q = n / 4, s = ptrdiff_t(1) << (sinOrder - order);
    for (ptrdiff_t g = 0; g < pl.cols / 4; ++g) {
        for (ptrdiff_t t = 0; t < pl.rows; ++t) {
            Nux32f* rec = matrix + 8 * (pl.rows * g + t);
            for (int c = 0; c < 4; ++c) {
                const ptrdiff_t e = ptrdiff_t(rev[t]) * (4 * g + c);
                Nux32f re, im;
                if (e < q) {
                    re = pSin[(q - e) * s];
                    im = -pSin[e * s];
                } else if (e < 2 * q) {
                    re = -pSin[(e - q) * s];
                    im = -pSin[(2 * q - e) * s];
                } else if (e < 3 * q) {
                    re = -pSin[(3 * q - e) * s];
                    im = pSin[(e - 2 * q) * s];
                } else {
                    re = pSin[(e - 3 * q) * s];
                    im = pSin[(n - e) * s];
                }
                rec[c] = re;
                rec[4 + c] = im;
            }
        }
    }
    nuxsFree(rev);
    if (Nux32u(32 * pl.rows) > Nux32u(pSpec->bufSize)) pSpec->bufSize = Nux32s(32 * pl.rows);
    return nuxStsNoErr;
}

void ownsFFTFwdLarge_32fc(const FFTSpec_32f* pSpec, Nux32f* pSrcDst, int order, Nux32f* pBuffer) {
    largeC<false>(pSpec, pSrcDst, order, pBuffer);
}
void ownsFFTInvLarge_32fc(const FFTSpec_32f* pSpec, Nux32f* pSrcDst, int order, Nux32f* pBuffer) {
    largeC<true>(pSpec, pSrcDst, order, pBuffer);
}
void ownsFFTFwdLargeDispatch_32f(const FFTSpec_32f* pSpec, Nux32f* pRe, Nux32f* pIm, int order, Nux32f* pBuffer) {
    largeSplit<false>(pSpec, pRe, pIm, order, pBuffer);
}
void ownsFFTInvLargeDispatch_32f(const FFTSpec_32f* pSpec, Nux32f* pRe, Nux32f* pIm, int order, Nux32f* pBuffer) {
    largeSplit<true>(pSpec, pRe, pIm, order, pBuffer);
}
