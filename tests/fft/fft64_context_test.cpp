// Contexts of the double-precision FFT: the tables by kind and order, the
// work-buffer sizes, and the contents of the tables that creation builds
// (sine, twiddle, real split and twiddle-matrix tables).  What both
// precisions share is tested once for both in fft_context_test.cpp.
#include <gtest/gtest.h>

#include <cmath>

#include "fft/fft64f.h"
#include "fft64_test_util.h"
#include "fft_kinds.h"

namespace {

using namespace nuxs::test;
using nuxs::fft::slot;

using namespace nuxs::test::fftkinds;
const FFTSpec_64f* record(const void* p) { return static_cast<const FFTSpec_64f*>(p); }
const double* field(const void* p, int f) { return static_cast<const double*>(record(p)->table[slot(f)]); }

// ---- the record ----

// Which tables a context owns (fields 8, 9, 12..19) and the buffer size.
TEST(Fft64Context, TablesAndBufferSizeByKindAndOrder) {
    const struct {
        Kind kind;
        int order;
        int bufSize;
        bool table, real;
        int levels;
    } cases[] = {
        {Kind::C64fc, 0, 0, false, false, 0},       {Kind::C64fc, 3, 0, false, false, 0},
        {Kind::C64fc, 4, 272, true, false, 0},      {Kind::C64fc, 14, 262160, true, false, 0},
        {Kind::C64fc, 15, 262672, true, false, 1},  {Kind::C64fc, 17, 262672, true, false, 1},
        {Kind::C64fc, 18, 263184, true, false, 1},
        {Kind::C64fc, 19, 263184, true, false, 2},  {Kind::C64fc, 20, 264208, true, false, 2},
        {Kind::C64fc, 21, 266256, true, false, 2},  {Kind::C64f, 3, 0, false, false, 0},
        {Kind::C64f, 4, 272, true, false, 0},       {Kind::C64f, 15, 262672, true, false, 1},
        {Kind::R64f, 0, 0, false, false, 0},
        {Kind::R64f, 3, 0, false, false, 0},        {Kind::R64f, 4, 144, true, true, 0},
        {Kind::R64f, 5, 272, true, true, 0},        {Kind::R64f, 15, 262160, true, true, 0},
        {Kind::R64f, 16, 262672, true, true, 1},    {Kind::R64f, 20, 263184, true, true, 2},
    };
    for (const auto& c : cases) {
        void* spec = nullptr;
        ASSERT_EQ(create(c.kind, &spec, c.order, 8), nuxStsNoErr);
        int size = -1;
        EXPECT_EQ(bufSize(c.kind, spec, &size), nuxStsNoErr);
        EXPECT_EQ(size, c.bufSize) << name(c.kind) << " order " << c.order;
        const auto has = [&](int f) { return record(spec)->table[slot(f)] != nullptr; };
        EXPECT_EQ(has(8), c.table) << name(c.kind) << c.order;
        EXPECT_EQ(has(9), c.table) << name(c.kind) << c.order;
        EXPECT_EQ(has(12), c.real);
        EXPECT_EQ(has(13), c.real);
        EXPECT_EQ(has(14) && has(17), c.levels >= 1) << name(c.kind) << c.order;
        EXPECT_EQ(has(15) || has(18), c.levels == 2) << name(c.kind) << c.order;
        for (int f : {10, 11, 16, 19}) EXPECT_FALSE(has(f)) << "field " << f;
        EXPECT_EQ(release(c.kind, spec), nuxStsNoErr);
    }
    if (sanitized()) return;
    // One level of 1,024 columns and the largest column area.
    void* spec = nullptr;
    ASSERT_EQ(create(Kind::C64fc, &spec, 22, 8), nuxStsNoErr);
    EXPECT_EQ(record(spec)->bufSize, 327696);
    release(Kind::C64fc, spec);
}

// ---- release and size query ----

// ---- table contents ----

// sin(2 pi k / 2^order) to within one unit in the last place.
void expectSine(double got, long long k, int order) {
    const Quad exact = sinq(2 * acosq(-1) * (Quad)k / (Quad)(1ll << order));
    EXPECT_LE(std::fabs(got - (double)exact), std::ldexp(std::fabs((double)exact), -52)) << k << " of 2^" << order;
}

TEST(Fft64Tables, SineTable) {
    for (int order : {2, 4, 10}) {
        Nux64f* s = ownsFFTSinTable_64f(order);
        const long long q = (1ll << order) / 4;
        EXPECT_TRUE(sameBits(s[0], 0.0));
        EXPECT_TRUE(sameBits(s[q], 1.0));  // cos(0), exactly
        for (long long k = 1; k < q; ++k) expectSine(s[k], k, order);
        nuxsFree(s);
    }
}

TEST(Fft64Tables, TwiddleTableLayout) {
    Nux64f* s = ownsFFTSinTable_64f(6);
    // Order 4: one stage (L = 16), records of (j, j+1): cos, -sin of j, 2j, 3j.
    Nux64f* t = ownsFFTTwiddleRadix4_64f(4, s, 6);
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(sameBits(t[4 * p], 1.0)) << p;  // butterfly 0: (1.0, -0.0)
        EXPECT_TRUE(sameBits(t[4 * p + 2], -0.0)) << p;
    }
    const double* r1 = t + 12;  // butterflies 2 and 3
    EXPECT_TRUE(sameBits(r1[4], 0.0));  // w^4 of L = 16 at 2j = Q: (0.0, -1.0)
    EXPECT_TRUE(sameBits(r1[6], -1.0));
    EXPECT_TRUE(sameBits(r1[8], -s[8]));  // w^6: (-sin(pi/4), -sin(pi/4))
    EXPECT_TRUE(sameBits(r1[10], -s[8]));
    nuxsFree(t);
    // Order 6: stages 16 and 64, the second from byte 192 on.  Its butterfly 8
    // (record 4, lane 0) has 2j = Q: (0.0, -1.0); butterfly 9's w^j is the
    // sine-table pair of 9 * 2 pi / 64.
    t = ownsFFTTwiddleRadix4_64f(6, s, 6);
    const double* st = t + 24;
    EXPECT_TRUE(sameBits(st[0], 1.0) && sameBits(st[2], -0.0));
    EXPECT_TRUE(sameBits(st[48 + 4], 0.0) && sameBits(st[48 + 6], -1.0));
    EXPECT_TRUE(sameBits(st[48 + 1], s[16 - 9]) && sameBits(st[48 + 3], -s[9]));
    nuxsFree(t);
    nuxsFree(s);
}

TEST(Fft64Tables, RealSplitTables) {
    for (int order : {4, 7}) {
        Nux64f* s = ownsFFTSinTable_64f(order);
        Nux64f* f = ownsFFTRealFwdTable_64f(order, s);
        Nux64f* v = ownsFFTRealInvTable_64f(order, s);
        const long long q = (1ll << order) / 4;
        for (long long j = 1; j <= q; ++j) {
            const long long b = 4 * ((j - 1) / 2) + (j - 1) % 2;
            EXPECT_TRUE(sameBits(f[b], 0.5 * s[q - j])) << j;
            EXPECT_TRUE(sameBits(f[b + 2], -0.5 * s[j] + 0.5)) << j;
            EXPECT_TRUE(sameBits(v[b], s[q - j])) << j;
            EXPECT_TRUE(sameBits(v[b + 2], -s[j])) << j;
        }
        // The second half of the last block is j = Q: (0, 0) forward, (0, -1) inverse.
        EXPECT_TRUE(sameBits(f[2 * q - 3], 0.0) && sameBits(f[2 * q - 1], 0.0));
        EXPECT_TRUE(sameBits(v[2 * q - 3], 0.0) && sameBits(v[2 * q - 1], -1.0));
        nuxsFree(f);
        nuxsFree(v);
        nuxsFree(s);
    }
}

// M[p][t] = e^(-2 pi i rev_k(t) p / N_L) in groups of four columns, one
// 64-byte record per row: (re p0, re p1, im p0, im p1, re p2, re p3, im p2, im p3).
TEST(Fft64Tables, TwiddleMatrix) {
    void* spec = nullptr;
    ASSERT_EQ(create(Kind::C64fc, &spec, 15, 8), nuxStsNoErr);  // K = 8 rows of R = 4096
    const double* m = field(spec, 17);
    const long long K = 8, R = 4096, nl = 1 << 15;
    auto entry = [&](long long p, long long t) {
        const double* rec = m + 8 * ((p / 4) * K + t) + 4 * ((p % 4) / 2) + p % 2;
        return std::pair{rec[0], rec[2]};
    };
    const long long rev[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    const Quad pi = acosq(-1);
    for (long long p : {0ll, 1ll, 2ll, 5ll, 1000ll, 2048ll, 4095ll})
        for (long long t = 0; t < K; ++t) {
            const auto [re, im] = entry(p, t);
            if (p == 0 || t == 0) {
                EXPECT_TRUE(sameBits(re, 1.0) && sameBits(im, -0.0)) << p << " " << t;
                continue;
            }
            const Quad a = 2 * pi * (Quad)(rev[t] * p) / (Quad)nl;
            EXPECT_NEAR(re, (double)cosq(a), 2e-16) << p << " " << t;
            EXPECT_NEAR(im, -(double)sinq(a), 2e-16) << p << " " << t;
        }
    const auto [re, im] = entry(R / 2, 1);  // e = N_L / 4
    EXPECT_TRUE(sameBits(re, -0.0) && sameBits(im, -1.0));
    release(Kind::C64fc, spec);
}

}  // namespace
