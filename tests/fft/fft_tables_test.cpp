// The tables of the single-precision contexts: bit reversal in both forms,
// the sine table, the radix-4 twiddles, the real split tables and the
// twiddle matrix of the large orders, against independent values.
#include <gtest/gtest.h>

#include <cmath>

#include "fft/fft32f.h"
#include "fft_test_util.h"

namespace {

using namespace nuxs::test;

struct Owned {
    void* p;
    ~Owned() { nuxsFree(p); }
};

unsigned reverseBits(unsigned x, int bits) {
    unsigned r = 0;
    for (int b = 0; b < bits; ++b) r |= ((x >> b) & 1u) << (bits - 1 - b);
    return r;
}

// A table value rounded once from the platform's sine: within one unit in the
// last place of the long-double value (a zero of the circle is stored as an
// exact zero, where long double gives a residue of 1e-20).
::testing::AssertionResult nearUlp(float got, long double want) {
    if (ulpDistance(got, float(want)) <= 1 || std::fabs((long double)got - want) < 1e-18L)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " vs " << double(want);
}

TEST(FftTables, BitReversalPinned) {
    const struct {
        int order;
        bool pairs;
        std::vector<Nux32s> want;
    } cases[] = {
        {3, false, {0, 2, 0}},
        {4, false, {0, 4, 2, 6, 0}},
        {5, false, {0, 8, 4, 12, 2, 10, 6, 14, 0}},
        {2, true, {0, 0}},
        {3, true, {0, 4, 0}},
        {4, true, {4, 8, 0, 12, 0}},
        {5, true, {4, 16, 12, 24, 0, 28, 20, 8, 0}},
    };
    for (const auto& c : cases) {
        Owned t{c.pairs ? ownsFFTAllocTable_32f(c.order) : ownsFFTAllocTable2_32f(c.order)};
        const auto* e = static_cast<const Nux32s*>(t.p);
        for (std::size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(e[i], c.want[i]) << c.order << " entry " << i;
    }
}

// The pair list, walked as every kernel walks it and applied with the
// exchange rule of interleaved data (units of two values in both halves),
// is the full bit reversal; the sequential form is 2 rev(i) throughout.
TEST(FftTables, BitReversalFormsDescribeTheFullReversal) {
    for (int order = 2; order <= (sanitized() ? 16 : 20); ++order) {
        const unsigned n = 1u << order, m = n / 4;
        Owned pairs{ownsFFTAllocTable_32f(order)};
        const auto* t = static_cast<const Nux32s*>(pairs.p);
        std::vector<unsigned> v(n);
        for (unsigned k = 0; k < n; ++k) v[k] = k;
        unsigned* A = v.data();
        unsigned* B = v.data() + n / 2;
        std::size_t e = 0;
        for (; t[e] != 0; e += 2) {
            const unsigned i = unsigned(t[e]) / 4, j = unsigned(t[e + 1]) / 4;
            ASSERT_LT(i, j);
            const unsigned ai[2] = {A[2 * i], A[2 * i + 1]}, bi[2] = {B[2 * i], B[2 * i + 1]};
            const unsigned aj[2] = {A[2 * j], A[2 * j + 1]}, bj[2] = {B[2 * j], B[2 * j + 1]};
            A[2 * i] = aj[0], A[2 * i + 1] = bj[0], B[2 * i] = aj[1], B[2 * i + 1] = bj[1];
            A[2 * j] = ai[0], A[2 * j + 1] = bi[0], B[2 * j] = ai[1], B[2 * j + 1] = bi[1];
        }
        for (unsigned self = 0;; self = unsigned(t[++e]) / 4) {
            std::swap(A[2 * self + 1], B[2 * self]);
            if (t[e + 1] == 0) break;
        }
        ASSERT_EQ(e + 1, m) << "the table ends at entry M";
        for (unsigned k = 0; k < n; ++k) ASSERT_EQ(v[reverseBits(k, order)], k) << "order " << order;
        if (order <= 16) {
            Owned seq{ownsFFTAllocTable2_32f(order)};
            const auto* s = static_cast<const Nux32s*>(seq.p);
            for (unsigned i = 0; i < m; ++i) ASSERT_EQ(unsigned(s[i]), 2 * reverseBits(i, order - 2));
            EXPECT_EQ(s[m], 0);
        }
    }
}

TEST(FftTables, SineTable) {
    const long double pi = 3.141592653589793238462643383279502884L;
    for (int order = 0; order <= 16; ++order) {
        Owned t{ownsFFTTwiddles_32f(order)};
        const auto* s = static_cast<const Nux32f*>(t.p);
        const long n = 1l << order, q = n / 4;
        EXPECT_TRUE(sameBits(s[0], 0.0f));
        if (order >= 2) {
            EXPECT_EQ(s[q], 1.0f) << order;
        }
        for (long i = 0; i <= q; ++i) ASSERT_TRUE(nearUlp(s[i], sinl(2 * pi * i / n))) << order << " " << i;
    }
    Owned t3{ownsFFTTwiddles_32f(3)};
    EXPECT_EQ(static_cast<const Nux32f*>(t3.p)[1], float(std::sin(3.14159265358979323846 / 4)));
}

// Stage G at byte 2 (G - G0): groups of four k, each 24 floats (re and im of
// w^k, w^2k, w^3k), w = e^(-2 pi i / G); every value copied from the sine table.
TEST(FftTables, RadixFourTwiddles) {
    const long double pi = 3.141592653589793238462643383279502884L;
    for (int order = 4; order <= 14; ++order) {
        Owned sine{ownsFFTTwiddles_32f(order + 1)};  // served by stride, as for the real transforms
        Owned t{ownsFFTTwiddleRadix4_32f(order, static_cast<const Nux32f*>(sine.p), order + 1)};
        const auto* w = static_cast<const Nux32f*>(t.p);
        const long g0 = (order & 1) ? 32 : 16;
        for (long g = g0; g <= (1l << order); g *= 4) {
            const Nux32f* stage = w + (g - g0) / 2;
            for (long k = 0; k < g / 4; ++k)
                for (int p = 1; p <= 3; ++p) {
                    const Nux32f* blk = stage + 24 * (k / 4) + 8 * (p - 1) + k % 4;
                    const long double a = -2 * pi * p * k / g;
                    ASSERT_TRUE(nearUlp(blk[0], cosl(a))) << "order " << order << " G " << g << " k " << k << " p " << p;
                    ASSERT_TRUE(nearUlp(blk[4], sinl(a))) << "order " << order << " G " << g << " k " << k << " p " << p;
                }
        }
    }
    // Order 4: re(w^k) = sine entries 4, 3, 2, 1; im(w^k) = -entries 0..3 (-0 for k = 0).
    Owned sine{ownsFFTTwiddles_32f(4)};
    const auto* s = static_cast<const Nux32f*>(sine.p);
    Owned t{ownsFFTTwiddleRadix4_32f(4, s, 4)};
    const auto* w = static_cast<const Nux32f*>(t.p);
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(sameBits(w[k], s[4 - k]));
        EXPECT_TRUE(sameBits(w[4 + k], -s[k]));
    }
    EXPECT_TRUE(std::signbit(w[4]));
}

TEST(FftTables, RealSplitTables) {
    const long double pi = 3.141592653589793238462643383279502884L;
    for (int order : {4, 5, 10}) {
        Owned sine{ownsFFTTwiddles_32f(order)};
        const auto* s = static_cast<const Nux32f*>(sine.p);
        Owned fwd{ownsFFTRealFwdTable_32f(order, s)}, inv{ownsFFTRealInvTable_32f(order, s)};
        const auto* f = static_cast<const Nux32f*>(fwd.p);
        const auto* i = static_cast<const Nux32f*>(inv.p);
        const long n = 1l << order;
        for (long k = 1; k <= n / 4; ++k) {
            const long at = 8 * ((k - 1) / 4) + (k - 1) % 4;
            const long double a = 2 * pi * k / n;
            EXPECT_TRUE(sameBits(f[at], 0.5f * s[n / 4 - k])) << k;
            // 0.5 - 0.5 sin, from the rounded sine: absolute error within half
            // an ulp of the sine plus the final rounding.
            EXPECT_NEAR(f[at + 4], double(0.5L - 0.5L * sinl(a)), 4e-8) << k;
            EXPECT_TRUE(nearUlp(i[at], cosl(a))) << k;
            EXPECT_TRUE(nearUlp(i[at + 4], -sinl(a))) << k;
        }
        const long last = 8 * ((n / 4 - 1) / 4) + 3;
        EXPECT_EQ(f[last], 0.0f);
        EXPECT_EQ(f[last + 4], 0.0f);
        EXPECT_EQ(i[last], 0.0f);
        EXPECT_EQ(i[last + 4], -1.0f);
    }
}

// M[p][t] = e^(-2 pi i rev_k(t) p / N), columns in groups of four, one
// quad-split record per row.
TEST(FftTables, LargeOrderTwiddleMatrix) {
    const long double pi = 3.141592653589793238462643383279502884L;
    for (int order : {17, 18}) {
        ContextC32fc ctx(order, 8);
        const auto* r = reinterpret_cast<const FFTSpec_32f*>(ctx.get());
        const auto* m = static_cast<const Nux32f*>(r->table[nuxs::fft::kMatrix]);
        const int k = order == 17 ? 3 : 4;
        const long rows = 1l << k, cols = 1l << (order - k), n = 1l << order;
        auto entry = [&](long p, long t, int part) { return m[8 * (rows * (p / 4) + t) + 4 * part + p % 4]; };
        for (long p = 0; p < cols; p += 37)
            for (long t = 0; t < rows; ++t) {
                const long double a = -2 * pi * (long double)(reverseBits(unsigned(t), k) * p) / n;
                ASSERT_TRUE(nearUlp(entry(p, t, 0), cosl(a))) << p << " " << t;
                ASSERT_TRUE(nearUlp(entry(p, t, 1), sinl(a))) << p << " " << t;
            }
        for (long t = 0; t < rows; ++t) {
            EXPECT_EQ(entry(0, t, 0), 1.0f);
            EXPECT_TRUE(sameBits(entry(0, t, 1), -0.0f));
        }
        for (long p = 0; p < cols; ++p) ASSERT_TRUE(sameBits(entry(p, 0, 0), 1.0f) && sameBits(entry(p, 0, 1), -0.0f));
        EXPECT_TRUE(sameBits(entry(cols / 2, 1, 0), -0.0f));  // e = N/4
        EXPECT_EQ(entry(cols / 2, 1, 1), -1.0f);
    }
}

}  // namespace
