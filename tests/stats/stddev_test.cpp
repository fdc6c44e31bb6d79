// Standard deviations.
#include <cfloat>

#include "stats/stats_test.h"
#include "support/fpenv.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::stats;

// The sums of the two 32f paths, as plain models of their orders.
void modelAccurate(const std::vector<float>& x, long double& S, long double& Q) {
    // Elements at even and odd positions are summed apart and joined once, and the tail is then
    // added to the joined totals. For 1 to 5: se = 4, so = 6, S = 10, and the tail makes it 15.
    // Another order could round differently and break the bit comparison.
    long double se = 0, so = 0, qe = 0, qo = 0;
    std::size_t i = 0;
    for (; x.size() - i >= 4; i += 4) {
        const long double g[4] = {x[i], x[i + 1], x[i + 2], x[i + 3]};
        se += g[0], so += g[1], se += g[2], so += g[3];
        qe += g[0] * g[0], qo += g[1] * g[1], qe += g[2] * g[2], qo += g[3] * g[3];
    }
    S = se + so, Q = qe + qo;
    for (; i < x.size(); ++i) S += (long double)x[i], Q += (long double)x[i] * x[i];
}

// p is the address of the tested buffer, not of x, because alignment decides how the elements are
// grouped and thus how the sums round.
void modelFast(const std::vector<float>& x, std::uintptr_t p, long double& S, long double& Q) {
    const std::size_t n = x.size();
    S = Q = 0;
    std::size_t i = 0;
    auto one = [&](std::size_t k) { S += (long double)x[k], Q += (long double)x[k] * x[k]; };
    // Short vectors take no part in the grouping: each element goes straight into the long double
    // totals, whatever the alignment.
    if (n <= 8) {
        for (; i < n; ++i) one(i);
        return;
    }
    // Single steps run until bits 2 and 3 of the address are zero: an address ending in 4 takes
    // three elements, one ending in 12 takes one. The two lowest bits are ignored, so a byte
    // offset of 1 takes none.
    for (; i < n && ((p + 4 * i) & 12); ++i) one(i);
    while (i < n) {
        // The float lanes restart for every block of up to 1024 elements, and only their totals
        // reach the long double sums. This bounds how far float rounding can build up.
        const std::size_t c = std::min<std::size_t>(1024, n - i);
        // A final block of exactly 1024 elements does not count as last. It is a multiple of 16,
        // so it leaves nothing for the smaller steps.
        const bool last = c < 1024;
        float U[4] = {}, W[4] = {};
        std::size_t j = 0;
        const float* g = x.data() + i;
        if (!last || c > 16)
            for (; c - j >= 16; j += 16) {
                for (int k = 0; k < 16; ++k) U[k % 4] = U[k % 4] + g[j + k];  // U += G0, G1, G2, G3
                for (int l = 0; l < 4; ++l) {
                    // Two squares are added to each other before they join the lane, while the
                    // step of four below adds each square by itself. The rounding differs, so a
                    // last block of exactly 16 elements, which skips this loop, must not be sent
                    // through it.
                    W[l] += g[j + 4 + l] * g[j + 4 + l] + g[j + l] * g[j + l];
                    W[l] += g[j + 12 + l] * g[j + 12 + l] + g[j + 8 + l] * g[j + 8 + l];
                }
            }
        for (; c - j >= 4; j += 4)
            for (int l = 0; l < 4; ++l) U[l] += g[j + l], W[l] += g[j + l] * g[j + l];
        // Leftovers fill the lanes from the bottom: a pair goes to lanes 0 and 1, a single element
        // to lane 0.
        if (c - j >= 2) {
            for (int l = 0; l < 2; ++l) U[l] += g[j + l], W[l] += g[j + l] * g[j + l];
            j += 2;
        }
        if (c - j == 1) U[0] += g[j], W[0] += g[j] * g[j];
        // The odd lanes are joined first, then the even ones; this grouping is part of the
        // expected rounding.
        S += (U[1] + U[3]) + (U[0] + U[2]);
        Q += (W[1] + W[3]) + (W[0] + W[2]);
        i += c;
    }
}

// Deviation from the sums: for 1, 2, 3, 4, S = 10 and Q = 30 give (120 - 100) / 12 = 5/3 before
// the root. n must be at least 2, or the divisor is zero.
float finalStep(long double S, long double Q, std::size_t n) {
    const long double ln = n;
    const long double v = (ln * Q - S * S) / ((ln - 1) * ln);
    // Rounding can push a tiny variance below zero, which then counts as 0. NaN is tested first
    // because it may carry a sign bit and must reach the root instead of turning into 0.
    if (!std::isnan(v) && std::signbit(double(v))) return 0.0f;
    return float(sqrtl(v));
}

double model64f(const std::vector<double>& x, std::uintptr_t p) {
    double A[2] = {}, B[2] = {}, C[2] = {}, D[2] = {};
    std::size_t i = 0;
    // If the address has bit 3 set, the first element is taken alone into lane 0, so that the
    // pairs after it start on a 16-byte boundary when the data is aligned to 8.
    if (p & 8) A[0] += x[0], C[0] += x[0] * x[0], i = 1;
    const std::size_t n = x.size();
    for (; n - i >= 8; i += 8)
        for (int k = 0; k < 2; ++k) {
            // Sums alternate between A and B pair by pair, but squares go to C for the first four
            // elements and to D for the last four. The step of four below splits its squares by
            // pairs instead.
            A[k] += x[i + k], B[k] += x[i + 2 + k], A[k] += x[i + 4 + k], B[k] += x[i + 6 + k];
            C[k] += x[i + k] * x[i + k] + x[i + 2 + k] * x[i + 2 + k];
            D[k] += x[i + 4 + k] * x[i + 4 + k] + x[i + 6 + k] * x[i + 6 + k];
        }
    if (n - i >= 4) {
        for (int k = 0; k < 2; ++k)
            A[k] += x[i + k], B[k] += x[i + 2 + k], C[k] += x[i + k] * x[i + k], D[k] += x[i + 2 + k] * x[i + 2 + k];
        i += 4;
    }
    if (n - i >= 2) {
        for (int k = 0; k < 2; ++k) A[k] += x[i + k], C[k] += x[i + k] * x[i + k];
        i += 2;
    }
    if (n - i == 1) A[0] += x[i], C[0] += x[i] * x[i];
    const double Q = (C[0] + D[0]) + (C[1] + D[1]), S = (A[0] + B[0]) + (A[1] + B[1]);
    double d = Q * double(n) - S * S;
    // A negative difference or a negative zero becomes 0, while NaN passes through to the root.
    if (!(d > 0) && !std::isnan(d)) d = 0;
    return std::sqrt(d / (double(n) * double(n - 1)));
}

TEST(StdDev, ArgumentChecks) {
    // The minimum length of 2 makes a single element a size error. The last argument is the hint,
    // so both summing orders are checked.
    checkOneSource(nuxsStdDev_32f, "StdDev_32f", 2, 0);
    checkOneSource(nuxsStdDev_32f, "StdDev_32f", 2, 1);
    checkOneSource(nuxsStdDev_64f, "StdDev_64f", 2);
    checkOneSource(nuxsStdDev_16s32s_Sfs, "StdDev_16s32s_Sfs", 2, 0);
    checkOneSource(nuxsStdDev_16s_Sfs, "StdDev_16s_Sfs", 2, 0);
}

TEST(StdDev, FloatFormsFollowTheirOrder) {
    Rng rng(21);
    auto lens = lengthsAcross({8, 16, 32, 1024}, 40);
    // 2048 + 17 gives, on aligned data, two full blocks and one of 17, just enough for the step of
    // 16. 3 * 1024 then ends on a full block, with no shorter one after it.
    for (int n : {2048 + 17, 3 * 1024}) lens.push_back(n);
    for (std::uint16_t cw : {kX87Extended, kX87Double}) {
        // The models run under the same control word as the function, since it sets the precision
        // to which x87 long double sums are rounded.
        ScopedX87 x87(cw);
        for (int n : lens) {
            if (n < 2) continue;
            for (std::size_t off : offsetsOf(4, true)) {
                // Offset data: the deviation is small against the values, so the orders show.
                std::vector<float> x = rng.reals<float>(n, 90, 110);
                Buffer<float> a(x, off);
                // The reference takes two passes, first the mean and then the squared distances
                // from it, and so avoids subtracting two large, nearly equal sums.
                long double exactMean = 0;
                for (float v : x) exactMean += v;
                exactMean /= n;
                long double ss = 0;
                for (float v : x) ss += (v - exactMean) * (v - exactMean);
                const long double exact = sqrtl(ss / (n - 1));
                for (int hint : {0, 1}) {
                    Buffer<float> r(1, 0);
                    ASSERT_EQ(nuxsStdDev_32f(a.data(), n, r.data(), hint), nuxStsNoErr);
                    long double S, Q;
                    if (hint == 1)
                        modelFast(x, a.addr(), S, Q);
                    else
                        modelAccurate(x, S, Q);
                    ASSERT_EQ(bitsOf(r.get(0)), bitsOf(finalStep(S, Q, n)))
                        << "n " << n << " offset " << off << " hint " << hint << " x87 " << std::hex << cw;
                    // The one-pass formula loses about (mean/deviation)^2 ulps of the sums.
                    if (cw == kX87Extended && hint == 0) {
                        EXPECT_NEAR(r.get(0), double(exact), 1e-5 * double(exact) + 1e-6);
                    }
                    EXPECT_GUARDS(r);
                }
            }
        }
    }
    for (int n : lens) {
        if (n < 2) continue;
        // With 8-byte elements the offsets are 0, 8, 16, 24, 1 and 10, so the model runs both with
        // and without its leading single element.
        for (std::size_t off : offsetsOf(8, true)) {
            std::vector<double> x = rng.reals<double>(n, -1000, 1000);
            Buffer<double> a(x, off), r(1, 0);
            ASSERT_EQ(nuxsStdDev_64f(a.data(), n, r.data()), nuxStsNoErr);
            ASSERT_EQ(bitsOf(r.get(0)), bitsOf(model64f(x, a.addr()))) << "n " << n << " offset " << off;
            EXPECT_GUARDS(r);
        }
    }
}

// The 16s forms from exact sums: within rounding of the exact deviation, and
// the rounding is the x87 unit's (ties to even by default).
TEST(StdDev, Integer) {
    Rng rng(22);
    for (int n : lengthsAcross({8, 16}, 30))
        for (std::size_t off : {0u, 1u, 2u, 10u}) {
            if (n < 2) continue;
            // Vectors of -32768 throughout give the largest possible sums together with a zero
            // variance. Where n is also a multiple of 7, one element at the other extreme breaks
            // that.
            std::vector<Nux16s> x = n % 5 == 0 ? std::vector<Nux16s>(n, -32768) : rng.ints<Nux16s>(n, -32768, 32767);
            if (n % 7 == 0) x[0] = 32767;
            Buffer<Nux16s> a(x, off);
            Wide S = 0, Q = 0;
            for (Nux16s v : x) S += v, Q += Wide(v) * v;
            const long double var = ((long double)n * (long double)Q - (long double)S * (long double)S) / ((long double)n * (n - 1));
            for (int sf : {0, 1, 3, -1, -5, -16, 40}) {
                Nux32s r32;
                Nux16s r16;
                ASSERT_EQ(nuxsStdDev_16s32s_Sfs(a.data(), n, &r32, sf), nuxStsNoErr);
                ASSERT_EQ(nuxsStdDev_16s_Sfs(a.data(), n, &r16, sf), nuxStsNoErr);
                // The result is scaled by 2^-sf: -16 multiplies by 65536 and can exceed the 32-bit
                // range, 40 brings every result down to 0.
                const long double want = var > 0 ? sqrtl(var) * ldexpl(1.0L, -sf) : 0;
                const long double lim = std::min<long double>(want, 2147483647.0L);
                ASSERT_LE(std::fabs(r32 - lim), 0.5L + 1e-9L * want) << "n " << n << " sf " << sf;
                // The 16-bit form must equal the 32-bit result cut off at 32767; a deviation is
                // not negative, so there is no lower limit.
                ASSERT_EQ(r16, std::min(r32, 32767));
            }
            EXPECT_GUARDS(a);
        }
}

TEST(StdDev, WorkedCases) {
    // The hint 7 is neither of the two named values and has to give the same results on these
    // small inputs.
    for (int hint : {0, 1, 7}) {
        Buffer<float> a(std::vector<float>{1, 2, 3, 4}, 0), r(1, 0);
        ASSERT_EQ(nuxsStdDev_32f(a.data(), 4, r.data(), hint), nuxStsNoErr);
        EXPECT_EQ(r.get(0), float(std::sqrt(5.0L / 3.0L)));
        Buffer<float> c(std::vector<float>{3, 3, 3}, 0);
        ASSERT_EQ(nuxsStdDev_32f(c.data(), 3, r.data(), hint), nuxStsNoErr);
        EXPECT_SAME_BITS(r.get(0), 0.0f);
    }
    auto dev = [](std::vector<Nux16s> x, int sf) {
        Nux32s r = 0;
        EXPECT_EQ(nuxsStdDev_16s32s_Sfs(x.data(), int(x.size()), &r, sf), nuxStsNoErr);
        return r;
    };
    EXPECT_EQ(dev({0, 1, 2}, 0), 1);
    // The deviation 1 is halved to 0.5 and goes to the even 0; in the next case 3 is halved to 1.5
    // and goes to the even 2.
    EXPECT_EQ(dev({0, 1, 2}, 1), 0);
    EXPECT_EQ(dev({0, 3, 6}, 1), 2);
    EXPECT_EQ(dev({0, 2}, 0), 1);
    EXPECT_EQ(dev({0, 2}, -1), 3);
    EXPECT_EQ(dev({0, 2}, 1), 1);
    // 65535 / sqrt(2) is about 46340.95 before the divisor is applied to the exact range, and the
    // expected integer is the 32-bit result that the 16-bit form below cuts to 32767.
    EXPECT_EQ(dev({-32768, 32767}, 0), 46340);
    EXPECT_EQ(dev({-32768, 32767}, -16), INT_MAX);
    EXPECT_EQ(dev({5, 5, 5}, -20000), 0) << "a zero deviation stays 0 under an infinite factor";
    EXPECT_EQ(dev({5, 6}, INT_MIN), INT_MAX);
    Nux16s x[2] = {-32768, 32767}, r16;
    ASSERT_EQ(nuxsStdDev_16s_Sfs(x, 2, &r16, 0), nuxStsNoErr);
    EXPECT_EQ(r16, 32767);
}

// Infinite and NaN elements make the variance NaN, and the deviation with it.
TEST(StdDev, NonFiniteElementsGiveNaN) {
    const float specials[] = {INFINITY, -INFINITY, nanf(3), nanf(3, true)};
    for (float s : specials)
        for (int n : {2, 5, 40})
            for (int pos : {0, n - 1})
                for (int hint : {0, 1}) {
                    std::vector<float> x(n, 2.0f);
                    x[pos] = s;
                    Buffer<float> a(x, 0), r(1, 0);
                    ASSERT_EQ(nuxsStdDev_32f(a.data(), n, r.data(), hint), nuxStsNoErr);
                    EXPECT_TRUE(std::isnan(r.get(0))) << s << " n " << n << " hint " << hint;
                    std::vector<double> d(x.begin(), x.end());
                    // Offset 8 forces the leading single step, so a special value at position 0
                    // enters there and one at the end of 40 elements enters through the last
                    // single step.
                    Buffer<double> b(d, 8), rd(1, 0);
                    ASSERT_EQ(nuxsStdDev_64f(b.data(), n, rd.data()), nuxStsNoErr);
                    EXPECT_TRUE(std::isnan(rd.get(0))) << s << " n " << n;
                }
}

}  // namespace
