// Sums of logarithms: against long-double sums over lengths across the
// group and block sizes and misaligned sources, where the scan stops at
// zeros and negatives, and what +Inf and NaN give.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "harness.h"

namespace {

using namespace elemtest;

TEST(SumLn, ArgumentChecks) {
    float sf = 7;
    double sd = 7;
    const float xf[2] = {1, 2};
    const double xd[2] = {1, 2};
    const Nux16s xs[2] = {1, 2};
    EXPECT_EQ(nuxsSumLn_32f(nullptr, 2, &sf), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsSumLn_32f(xf, 2, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsSumLn_32f(nullptr, 0, &sf), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsSumLn_32f(xf, 0, &sf), nuxStsSizeErr);
    EXPECT_EQ(nuxsSumLn_64f(nullptr, 2, &sd), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsSumLn_64f(xd, 2, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsSumLn_64f(xd, -1, &sd), nuxStsSizeErr);
    EXPECT_EQ(nuxsSumLn_32f64f(nullptr, 2, &sd), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsSumLn_32f64f(xf, 2, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsSumLn_32f64f(xf, 0, &sd), nuxStsSizeErr);
    EXPECT_EQ(nuxsSumLn_16s32f(nullptr, 2, &sf), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsSumLn_16s32f(xs, 2, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsSumLn_16s32f(xs, 0, &sf), nuxStsSizeErr);
    EXPECT_EQ(sf, 7.0f);  // nothing written
    EXPECT_EQ(sd, 7.0);
}

// Positive elements spread over many octaves, so that exponents and
// significands both count.
TEST(SumLn, AgainstLongDoubleSums) {
    nuxs::test::Rng rng(21);
    const auto lengths = nuxs::test::lengthsAcross({4, 8, 1024, 2048}, 40);
    for (int n : lengths)
        for (int mis : {0, 1, 3}) {
            std::vector<float> vf(n);
            std::vector<double> vd(n);
            std::vector<Nux16s> vs(n);
            for (int i = 0; i < n; ++i) {
                vd[i] = std::exp2(rng.uniform(-1000, 1000));
                vf[i] = float(std::exp2(rng.uniform(-125.9, 127.9)));
                vs[i] = Nux16s(rng.uniformInt<int>(1, 32767));
            }
            Guarded<float> gf(vf, mis);
            Guarded<double> gd(vd, mis);
            Guarded<Nux16s> gs(vs, mis);
            float rf, rs;
            double rd, rfd;
            ASSERT_EQ(nuxsSumLn_32f(gf.data(), n, &rf), nuxStsNoErr);
            ASSERT_EQ(nuxsSumLn_32f64f(gf.data(), n, &rfd), nuxStsNoErr);
            ASSERT_EQ(nuxsSumLn_64f(gd.data(), n, &rd), nuxStsNoErr);
            ASSERT_EQ(nuxsSumLn_16s32f(gs.data(), n, &rs), nuxStsNoErr);
            EXPECT_GUARDS(gf);
            EXPECT_GUARDS(gd);
            EXPECT_GUARDS(gs);
            long double sf = 0, sd = 0, ss = 0, af = 0, ad = 0;
            for (int i = 0; i < n; ++i) {
                sf += logl(vf[i]), af += fabsl(logl(vf[i]));
                sd += logl(vd[i]), ad += fabsl(logl(vd[i]));
                ss += logl(vs[i]);
            }
            EXPECT_LE(fabsl(rfd - sf), 0x1p-50L * af + 1e-300L) << n;
            EXPECT_LE(ulps(rf, sf), 1) << n;
            EXPECT_LE(fabsl(rd - sd), 0x1p-50L * ad + 1e-300L) << n;
            // Pair products above 2^24 lose their low bits in single precision.
            EXPECT_LE(fabsl(rs - ss), 6e-8L * n + fabsl(ss) * 0x1p-23L) << n;
        }
    float r;
    const float one = 1.0f;
    EXPECT_EQ(nuxsSumLn_32f(&one, 1, &r), nuxStsNoErr);
    EXPECT_EQ(r, 0.0f);
    std::vector<float> twos(2048, 2.0f);
    double d;
    EXPECT_EQ(nuxsSumLn_32f64f(twos.data(), 2048, &d), nuxStsNoErr);
    EXPECT_NEAR(d, 2048 * std::log(2.0), 1e-10);
    // Subnormals count in blocks through the split of their bits, as
    // 2^-127 (1 + f 2^-23), and exactly in the tail.
    std::vector<float> sub(7, 1e-40f);
    EXPECT_EQ(nuxsSumLn_32f64f(sub.data(), 7, &d), nuxStsNoErr);
    const long double split = logl(1 + (long double)bits(1e-40f) * 0x1p-23L) - 127 * logl(2.0L);
    EXPECT_NEAR(d, 4 * split + 3 * logl(1e-40f), 1e-9);
}

// The first zero or negative element met ends the sum; what was folded so far
// (blocks of 1024 in the vector part, every element before it in the tail)
// is written.
TEST(SumLn, StopsAtZerosAndNegatives) {
    auto sumOf = [](const std::vector<float>& v, int upTo) {
        long double s = 0;
        for (int i = 0; i < upTo; ++i) s += logl(v[i]);
        return s;
    };
    std::vector<float> v(1030);
    for (int i = 0; i < 1030; ++i) v[i] = 1.5f + float(i % 7);
    struct Row {
        int at;
        float value;
        NuxStatus st;
        int summed;  // elements whose logarithms are in the written sum
    };
    const Row rows[] = {{1027, 0.0f, nuxStsLnZeroArg, 1024}, {1029, 0.0f, nuxStsLnZeroArg, 1029},
                        {1028, -0.0f, nuxStsLnNegArg, 1028}, {5, -1.0f, nuxStsLnNegArg, 0},
                        {1024, -HUGE_VALF, nuxStsLnNegArg, 1024}};
    for (const auto& r : rows) {
        std::vector<float> w = v;
        w[r.at] = r.value;
        double d;
        EXPECT_EQ(nuxsSumLn_32f64f(w.data(), 1030, &d), r.st) << r.at;
        EXPECT_NEAR(d, sumOf(w, r.summed), 1e-9) << r.at;
    }
    // Within a group the zero-or-negative test comes first and the first
    // caught lane decides.
    struct Group {
        std::vector<float> g;
        NuxStatus st;
    };
    const Group groups[] = {{{HUGE_VALF, 1, 0, 1}, nuxStsLnZeroArg}, {{-1, 0, 1, 1}, nuxStsLnNegArg},
                            {{0, -1, 1, 1}, nuxStsLnZeroArg}, {{NAN, 1, -2, 1}, nuxStsLnNegArg}};
    for (const auto& g : groups) {
        float r;
        EXPECT_EQ(nuxsSumLn_32f(g.g.data(), 4, &r), g.st);
    }
    const double odd[] = {2, 3, -0.0};
    double d;
    EXPECT_EQ(nuxsSumLn_64f(odd, 3, &d), nuxStsLnNegArg);
    EXPECT_NEAR(d, std::log(6.0), 1e-14);
    // 16 bits: both samples of a pair are tested, not their product.
    std::vector<Nux16s> s(16, 3);
    s[0] = -2, s[4] = -3;
    float r;
    EXPECT_EQ(nuxsSumLn_16s32f(s.data(), 16, &r), nuxStsLnNegArg);
    s[0] = 3, s[4] = 0;
    EXPECT_EQ(nuxsSumLn_16s32f(s.data(), 16, &r), nuxStsLnZeroArg);
    s[4] = 3, s[14] = -1;  // in the tail
    EXPECT_EQ(nuxsSumLn_16s32f(s.data(), 15, &r), nuxStsLnNegArg);
    EXPECT_NEAR(r, 14 * std::log(3.0), 1e-4);
}

// Pairs of 32767 multiply to 1073676288 after single-precision rounding in
// the vector part; the tail takes each sample's logarithm exactly.
TEST(SumLn, SixteenBitPairs) {
    std::vector<Nux16s> s(8, 32767);
    float r;
    ASSERT_EQ(nuxsSumLn_16s32f(s.data(), 8, &r), nuxStsNoErr);
    EXPECT_EQ(r, float(4 * logl(1073676288.0L)));
    ASSERT_EQ(nuxsSumLn_16s32f(s.data(), 7, &r), nuxStsNoErr);
    EXPECT_EQ(r, float(7 * logl(32767.0L)));
}

// +Inf and NaN: the sum they make, on the vector part and the tail, with no
// warning.
TEST(SumLn, InfinityAndNaN) {
    for (int n : {3, 4, 9, 1030})
        for (int p : {0, n - 1, n / 2}) {
            std::vector<float> v(n, 2.0f);
            std::vector<double> w(n, 2.0);
            v[p] = HUGE_VALF;
            w[p] = HUGE_VAL;
            float r;
            double d;
            EXPECT_EQ(nuxsSumLn_32f(v.data(), n, &r), nuxStsNoErr);
            EXPECT_EQ(r, HUGE_VALF) << n << " at " << p;
            EXPECT_EQ(nuxsSumLn_64f(w.data(), n, &d), nuxStsNoErr);
            EXPECT_EQ(d, HUGE_VAL) << n << " at " << p;
            v[p] = NAN;
            w[p] = NAN;
            EXPECT_EQ(nuxsSumLn_32f64f(v.data(), n, &d), nuxStsNoErr);
            EXPECT_TRUE(std::isnan(d)) << n << " at " << p;
            EXPECT_EQ(nuxsSumLn_64f(w.data(), n, &d), nuxStsNoErr);
            EXPECT_TRUE(std::isnan(d)) << n << " at " << p;
        }
}

}  // namespace
