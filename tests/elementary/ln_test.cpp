// Logarithms: accuracy against long double over dense sweeps, the shape
// harness, special values and which element decides the warning, and the
// integer forms against exact roundings.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "harness.h"
#include "support/fpenv.h"

namespace {

using namespace elemtest;

// The four-lane logarithm: s from a once-refined reciprocal estimate, a
// degree-4 polynomial; the x87 tail is within an ulp.
constexpr long long kLn32fUlps = 4;
// Bound for the double-precision results in the sweep, the shape harness and the special-value
// tests. The double-to-single form is held to a literal 1 instead, because its distance is counted
// in float ulps, far coarser than the error of a double logarithm.
constexpr long long kLn64fUlps = 2;

// std::function parameters cannot be deduced from a function pointer or a lambda, so the element
// types are spelled out. A nullptr third argument marks a form without an in-place variant, and
// expectArgChecks then skips that part. The integer exports take a scale factor as well, which the
// lambdas bind to fit the common shape; a zero and a negative one are both tried.
TEST(Ln, ArgumentChecks) {
    expectArgChecks<Nux32f, Nux32f>("Ln_32f", nuxsLn_32f, nuxsLn_32f_I);
    expectArgChecks<Nux64f, Nux64f>("Ln_64f", nuxsLn_64f, nuxsLn_64f_I);
    expectArgChecks<Nux64f, Nux32f>("Ln_64f32f", nuxsLn_64f32f, nullptr);
    for (int sf : {0, -3}) {
        expectArgChecks<Nux32s, Nux32s>(
            "Ln_32s", [sf](const Nux32s* s, Nux32s* d, int n) { return nuxsLn_32s_Sfs(s, d, n, sf); },
            [sf](Nux32s* s, int n) { return nuxsLn_32s_ISfs(s, n, sf); });
        expectArgChecks<Nux32s, Nux16s>(
            "Ln_32s16s", [sf](const Nux32s* s, Nux16s* d, int n) { return nuxsLn_32s16s_Sfs(s, d, n, sf); }, nullptr);
        expectArgChecks<Nux16s, Nux16s>(
            "Ln_16s", [sf](const Nux16s* s, Nux16s* d, int n) { return nuxsLn_16s_Sfs(s, d, n, sf); },
            [sf](Nux16s* s, int n) { return nuxsLn_16s_ISfs(s, n, sf); });
        expectArgChecks<Nux32s, Nux32s>(
            "10Log10_32s", [sf](const Nux32s* s, Nux32s* d, int n) { return nuxs10Log10_32s_Sfs(s, d, n, sf); },
            [sf](Nux32s* s, int n) { return nuxs10Log10_32s_ISfs(s, n, sf); });
    }
}

// Positive normal arguments over the whole exponent range, log-spaced, and a
// dense band around 1 where the result is small.
template <class T>
std::vector<T> positiveSweep(int n, double minExp, double maxExp) {
    // n must be at least 2, since the step divides by n - 1. The result holds more than n values:
    // the n log-spaced ones, 2 * (n / 8) + 1 around 1, and one more 1.0.
    std::vector<T> x;
    // The product is formed in double before the division, so nothing truncates, and i = 0 and i =
    // n - 1 land on minExp and maxExp themselves.
    for (int i = 0; i < n; ++i) x.push_back(T(std::exp2(minExp + (maxExp - minExp) * i / (n - 1))));
    // At i = ±n/8 the offset is 0.5 / 8 = 0.0625, so the band runs from 0.9375 to 1.0625. The
    // logarithm crosses zero there, and a small absolute error costs many ulps.
    for (int i = -n / 8; i <= n / 8; ++i) x.push_back(T(1.0 + 0.5 * double(i) / n));
    // The band already holds 1.0 at i = 0; this one is the last element. With n = 2^18 the vector
    // has 327682 elements, two more than a multiple of four, so this 1.0 falls to the
    // single-precision tail and not to a block.
    x.push_back(T(1.0));
    return x;
}

TEST(Ln, AccuracySweeps) {
    // The references are computed with logl on the x87, whose results carry the full 64-bit
    // significand only while the control word selects extended precision.
    nuxs::test::ScopedX87 cw(nuxs::test::kX87Extended);
    // The exponent limits stay just inside the normal floats, which run from 2^-126 to just below
    // 2^128. The double sweep below does the same with 2^-1022 and 2^1024.
    const auto x32 = positiveSweep<float>(1 << 18, -125.9, 127.9);
    std::vector<float> y32(x32.size());
    ASSERT_EQ(nuxsLn_32f(x32.data(), y32.data(), int(x32.size())), nuxStsNoErr);
    for (std::size_t i = 0; i < x32.size(); ++i)
        ASSERT_LE(ulps(y32[i], logl((long double)x32[i])), kLn32fUlps) << x32[i];

    const auto x64 = positiveSweep<double>(1 << 17, -1021.9, 1023.9);
    std::vector<double> y64(x64.size());
    std::vector<float> y6432(x64.size());
    ASSERT_EQ(nuxsLn_64f(x64.data(), y64.data(), int(x64.size())), nuxStsNoErr);
    ASSERT_EQ(nuxsLn_64f32f(x64.data(), y6432.data(), int(x64.size())), nuxStsNoErr);
    for (std::size_t i = 0; i < x64.size(); ++i) {
        ASSERT_LE(ulps(y64[i], logl((long double)x64[i])), kLn64fUlps) << x64[i];
        // ulps rounds the reference to float first, so 0 means the correctly rounded float and 1
        // admits its direct neighbours.
        ASSERT_LE(ulps(y6432[i], logl((long double)x64[i])), 1) << x64[i];
    }
}

TEST(Ln, ShapeHarness) {
    const auto lengths = nuxs::test::lengthsAcross({4, 8});
    // The exponent runs from -120 * 0.77 = -92.4 to 119 * 0.77 = 91.63, so the same generator
    // suits float and double without leaving the normal range. As 37 and 240 share no factor, 240
    // consecutive elements all get different exponents; adding n shifts the pattern from one
    // length to the next.
    auto gen = [](int i, int n) { return std::exp2(double(((i * 37 + n) % 240) - 120) * 0.77); };
    runShape<Nux32f, Nux32f>(
        "Ln_32f", nuxsLn_32f, nuxsLn_32f_I, lengths, [&](int i, int n) { return float(gen(i, n)); },
        [](float x, float y, int, int) { return ulps(y, logl((long double)x)) <= kLn32fUlps; });
    runShape<Nux64f, Nux64f>("Ln_64f", nuxsLn_64f, nuxsLn_64f_I, lengths, gen,
                             [](double x, double y, int, int) { return ulps(y, logl((long double)x)) <= kLn64fUlps; });
    // With different source and destination types runShape compiles its in-place comparison out,
    // so the nullptr is never called.
    runShape<Nux64f, Nux32f>("Ln_64f32f", nuxsLn_64f32f, nullptr, lengths, gen,
                             [](double x, float y, int, int) { return ulps(y, logl((long double)x)) <= 1; });
}

// Each special argument at every position of vectors of 1..9.
TEST(Ln, SpecialValues) {
    // Results are kept as bit patterns because a NaN compares unequal to itself and +0 equals -0;
    // only the bits can pin the sign of either. want32 serves both forms with a float result.
    struct Row {
        double x;
        std::uint32_t want32;
        std::uint64_t want64;
        NuxStatus st;
    };
    // The sign bit decides before the value does: -0.0 is answered as a negative argument with a
    // NaN, while +0.0 gives minus infinity and the zero warning. Positive infinity passes through
    // without a warning, and 1.0 must give +0.
    const Row rows[] = {
        {0.0, 0xFF800000, 0xFFF0000000000000, nuxStsLnZeroArg},
        {-0.0, 0xFFC00000, 0xFFF8000000000000, nuxStsLnNegArg},
        {-1.0, 0xFFC00000, 0xFFF8000000000000, nuxStsLnNegArg},
        {-HUGE_VAL, 0xFFC00000, 0xFFF8000000000000, nuxStsLnNegArg},
        {f64(0xFFF8000000000000), 0xFFC00000, 0xFFF8000000000000, nuxStsLnNegArg},
        {HUGE_VAL, 0x7F800000, 0x7FF0000000000000, nuxStsNoErr},
        {1.0, 0x00000000, 0x0000000000000000, nuxStsNoErr},
    };
    for (const auto& r : rows)
        for (int n = 1; n <= 9; ++n)
            for (int p = 0; p < n; ++p) {
                // The filler 2.0 is an ordinary argument, so a warning can come only from position
                // p.
                std::vector<float> xf(n, 2.0f), yf(n);
                std::vector<double> xd(n, 2.0), yd(n);
                std::vector<float> yd32(n);
                xf[p] = float(r.x);
                xd[p] = r.x;
                // A NaN with the sign bit set counts as negative everywhere but
                // in the single-precision blocks, which answer every NaN with
                // the positive quiet NaN and no warning.
                const bool negNaN32 = std::isnan(r.x);
                const NuxStatus st32 = nuxsLn_32f(xf.data(), yf.data(), n);
                // For the NaN row this status depends on whether p lies in a block or in the tail,
                // so it is left unchecked; the result bits are checked for each case below.
                if (!negNaN32) { EXPECT_EQ(st32, r.st) << r.x; }
                EXPECT_EQ(nuxsLn_64f(xd.data(), yd.data(), n), r.st) << r.x;
                EXPECT_EQ(nuxsLn_64f32f(xd.data(), yd32.data(), n), r.st) << r.x;
                if (!negNaN32) { EXPECT_EQ(bits(yf[p]), r.want32) << r.x << " len " << n << " at " << p; }
                // n / 4 * 4 is the number of elements in whole blocks of four. With n = 6 it is 4,
                // so positions 0 to 3 belong to the block and 4 and 5 to the tail.
                if (negNaN32 && p >= n / 4 * 4) { EXPECT_EQ(bits(yf[p]), r.want32) << " tail, len " << n; }
                if (negNaN32 && p < n / 4 * 4) { EXPECT_EQ(bits(yf[p]), 0x7FC00000u) << " block, len " << n; }
                EXPECT_EQ(bits(yd[p]), r.want64) << r.x << " len " << n << " at " << p;
                EXPECT_EQ(bits(yd32[p]), r.want32) << r.x << " len " << n << " at " << p;
                // A special value in one lane must not disturb its neighbours, each of which still
                // has to give ln 2.
                for (int j = 0; j < n; ++j)
                    if (j != p) { EXPECT_LE(ulps(yd[j], logl(2.0L)), kLn64fUlps); }
            }
    // A quiet NaN stays a quiet NaN.
    for (int n = 1; n <= 6; ++n) {
        // These NaNs have the sign bit clear, so neither precision warns. They carry a payload,
        // but only being a NaN is required of the result, not that the payload survives.
        std::vector<float> xf(n, f32(0x7FC01234)), yf(n);
        std::vector<double> xd(n, f64(0x7FF8000000001234)), yd(n);
        EXPECT_EQ(nuxsLn_32f(xf.data(), yf.data(), n), nuxStsNoErr);
        EXPECT_EQ(nuxsLn_64f(xd.data(), yd.data(), n), nuxStsNoErr);
        for (int j = 0; j < n; ++j) EXPECT_TRUE(std::isnan(yf[j]) && std::isnan(yd[j]));
    }
    // Subnormal arguments on the x87 tail get their true logarithm.
    const float sub = f32(0x00000100);
    float ys;
    // Length 1 never fills a block, which keeps the argument on the tail. The pattern 0x100 is 256
    // * 2^-149 = 2^-141, whose logarithm is about -97.73.
    ASSERT_EQ(nuxsLn_32f(&sub, &ys, 1), nuxStsNoErr);
    EXPECT_LE(ulps(ys, logl((long double)sub)), 1);
    // 1e300 is far beyond the float range, so narrowing the argument first would give infinity.
    // Taking the logarithm in double and narrowing afterwards gives 300 * ln 10, about 690.7755.
    const double big = 1e300;
    float yb;
    ASSERT_EQ(nuxsLn_64f32f(&big, &yb, 1), nuxStsNoErr);
    EXPECT_NEAR(yb, 690.7755f, 1e-3f);
}

// The single-precision kernel reports the kind of the highest-indexed zero or
// negative element, the double-precision ones that of the lowest-indexed.
TEST(Ln, WhichElementDecidesTheWarning) {
    struct Row {
        std::vector<double> x;
        NuxStatus st32, st64;
    };
    // The longer rows put the two offenders in different blocks of four. In the fifth, the zero is
    // at index 1 and the negative at index 6, so single precision reports the negative and double
    // precision the zero; the sixth swaps the kinds.
    const Row rows[] = {
        {{0, -1}, nuxStsLnNegArg, nuxStsLnZeroArg},
        {{-1, 0}, nuxStsLnZeroArg, nuxStsLnNegArg},
        {{1, 0, 0, 1}, nuxStsLnZeroArg, nuxStsLnZeroArg},
        {{-1, -2, -3}, nuxStsLnNegArg, nuxStsLnNegArg},
        {{2, 0, 3, 4, 5, 6, -1, 7, 8}, nuxStsLnNegArg, nuxStsLnZeroArg},
        {{2, -1, 3, 4, 5, 6, 7, 0, 8, 9, 1, 1, 1}, nuxStsLnZeroArg, nuxStsLnNegArg},
    };
    for (const auto& r : rows) {
        const int n = int(r.x.size());
        std::vector<float> xf(r.x.begin(), r.x.end()), yf(n);
        std::vector<double> yd(n);
        EXPECT_EQ(nuxsLn_32f(xf.data(), yf.data(), n), r.st32) << n;
        EXPECT_EQ(nuxsLn_64f(r.x.data(), yd.data(), n), r.st64) << n;
        // Every element is written all the same.
        for (int j = 0; j < n; ++j) {
            if (r.x[j] > 0) { EXPECT_LE(ulps(yd[j], logl((long double)r.x[j])), kLn64fUlps); }
            if (r.x[j] == 0) { EXPECT_EQ(yd[j], -HUGE_VAL); }
            if (r.x[j] < 0) { EXPECT_TRUE(std::isnan(yd[j])); }
        }
    }
}

TEST(Ln, FloatEnvironment) {
    // The zero at index 3 comes before the negative at index 4, so the double-precision kernel
    // reports the zero.
    std::vector<double> x = {1, 2, 3, 0, -1, 5, 6, 7, 8};
    std::vector<double> y(x.size());
    nuxs::test::expectFpControlPreserved([&] { EXPECT_EQ(nuxsLn_64f(x.data(), y.data(), int(x.size())), nuxStsLnZeroArg); });
    std::vector<Nux32s> xi = {0, -5, 7, 1, 100, 2147483647, 3};
    std::vector<Nux32s> yi(xi.size());
    // 0x1F80 is the default MXCSR with all exceptions masked, and 0x11 adds the sticky invalid and
    // underflow flags. Setting them beforehand shows that the integer forms return with both
    // clear, rather than merely not raising them.
    nuxs::test::ScopedMxcsr m(0x1F80 | 0x11);
    // At a scale of 2^40 the arguments above 1 go far past the 32-bit range: ln 3 alone becomes
    // about 1.2e12.
    ASSERT_EQ(nuxsLn_32s_Sfs(xi.data(), yi.data(), int(xi.size()), -40), nuxStsLnZeroArg);
    EXPECT_EQ(nuxs::test::mxcsr() & 0x11u, 0u);
    nuxs::test::setX87Control(nuxs::test::x87Control());
    // The call above left both flags clear, so they are set again; otherwise the last check would
    // hold even if the next call never touched them.
    _mm_setcsr(0x1F80 | 0x11);
    ASSERT_EQ(nuxs10Log10_32s_Sfs(xi.data(), yi.data(), int(xi.size()), -40), nuxStsLnZeroArg);
    EXPECT_EQ(nuxs::test::mxcsr() & 0x11u, 0u);
}

// ---------------------------------------------------------------- integers

// Arguments around every rounding boundary of ln and 10 log10, and a spread.
std::vector<Nux32s> int32Args() {
    // The first element is negative, so any call over this whole list returns nuxStsLnNegArg.
    std::vector<Nux32s> x = {INT32_MIN, -7, -1, 0, 1, 2, 3, INT32_MAX};
    // ln x crosses k + 1/2 at e^(k + 0.5). For k = 1 that is 4.48, truncated to 4, and the loop
    // adds 2 to 6: ln 4 = 1.39 rounds to 1 and ln 5 = 1.61 to 2. For k = 21 the boundary is about
    // 2.17e9, past INT32_MAX, and the guard drops it before the narrowing cast.
    for (int k = 0; k <= 21; ++k) {
        const long double b = expl(k + 0.5L);
        if (b < 2147483647.0L)
            for (long long d = -2; d <= 2; ++d) x.push_back(Nux32s((long long)b + d));
    }
    // The same for 10 log10 x, which crosses k + 1/2 at 10^((k + 0.5) / 10). For k = 12 that is
    // 17.78: 17 gives 12.30 and 18 gives 12.55, which round to 12 and 13. Only k = 93, about
    // 2.24e9, is dropped.
    for (int k = 0; k <= 93; ++k) {
        const long double b = powl(10.0L, (k + 0.5L) / 10);
        if (b < 2147483647.0L)
            for (long long d = -1; d <= 1; ++d) x.push_back(Nux32s((long long)b + d));
    }
    nuxs::test::Rng rng(3);
    // Uniform exponents spread the arguments evenly over the magnitudes. Subtracting 1 keeps even
    // an exponent of 31 at INT32_MAX, and lets some zeros in.
    for (int i = 0; i < 2000; ++i) x.push_back(Nux32s(std::exp2(rng.uniform(0, 31)) - 1));
    return x;
}

// The lowest-indexed offender decides, as in the double-precision kernels and unlike nuxsLn_32f.
NuxStatus firstWarning(const std::vector<Nux32s>& x) {
    for (Nux32s v : x)
        if (v <= 0) return v == 0 ? nuxStsLnZeroArg : nuxStsLnNegArg;
    return nuxStsNoErr;
}

// The three integer forms of x at scale factor sf: Ln_32s, Ln_32s16s and
// 10Log10_32s, each returning the warning of the first non-positive element.
struct Logs {
    std::vector<Nux32s> ln;
    std::vector<Nux16s> ln16;
    std::vector<Nux32s> level;
};
// The statuses are checked with EXPECT because gtest's ASSERT macros return without a value and so
// cannot stand in a function that returns one.
Logs logsOf(const std::vector<Nux32s>& x, int sf) {
    const int n = int(x.size());
    Logs r{std::vector<Nux32s>(x.size()), std::vector<Nux16s>(x.size()), std::vector<Nux32s>(x.size())};
    EXPECT_EQ(nuxsLn_32s_Sfs(x.data(), r.ln.data(), n, sf), firstWarning(x));
    EXPECT_EQ(nuxsLn_32s16s_Sfs(x.data(), r.ln16.data(), n, sf), firstWarning(x));
    EXPECT_EQ(nuxs10Log10_32s_Sfs(x.data(), r.level.data(), n, sf), firstWarning(x));
    return r;
}

// Non-negative scale factors: the nearest integer first, then the shift.
TEST(LnInt, Ln32sAndLevelNonNegativeScale) {
    const auto x = int32Args();
    const int n = int(x.size());
    // The largest results are 21 for ln and 93 for 10 log10. The factors straddle the points where
    // these vanish: 21 >> 4 is 1 and 21 >> 5 is 0, while 93 >> 6 is 1 and 93 >> 7 is 0.
    for (int sf : {0, 1, 2, 4, 5, 6, 7, 31, 40}) {
        const auto [y, y16, z] = logsOf(x, sf);
        for (int i = 0; i < n; ++i) {
            // Rounding comes before the shift, and the shift drops the remainder. For INT32_MAX,
            // ln is 21.49, which becomes 21, and at sf = 1 the result is 10, although 21.49 / 2 =
            // 10.74 would round to 11. Arguments of 1 and below give 0.
            const long long k = x[i] <= 1 ? 0 : llroundl(logl(x[i]));
            const long long l = x[i] <= 1 ? 0 : llroundl(10 * log10l(x[i]));
            ASSERT_EQ(y[i], sf >= 32 ? 0 : k >> sf) << x[i] << " sf " << sf;
            ASSERT_EQ(y16[i], sf >= 32 ? 0 : k >> sf) << x[i] << " sf " << sf;
            ASSERT_EQ(z[i], sf >= 32 ? 0 : l >> sf) << x[i] << " sf " << sf;
        }
    }
}

// Negative scale factors: the single-precision logarithm, scaled, rounded
// and saturated (within its error, a few units of 2^-22 of the value).
TEST(LnInt, Ln32sAndLevelNegativeScale) {
    const auto x = int32Args();
    const int n = int(x.size());
    for (int sf : {-1, -5, -12, -16, -20, -25, -28, -31, -60}) {
        const auto [y, y16, z] = logsOf(x, sf);
        for (int i = 0; i < n; ++i) {
            const long double l = x[i] <= 0 ? 0 : logl(x[i]) * ldexpl(1, -sf);
            const long double d = x[i] <= 0 ? 0 : 10 * log10l(x[i]) * ldexpl(1, -sf);
            // Only an upper limit is needed: arguments of 1 and above have logarithms of at least
            // 0, and the others are set to 0 before this.
            auto sat = [](long double v, long double mx) { return v >= mx ? mx : roundl(v); };
            // The allowance is one unit for rounding plus a relative part. At 2147483647 the
            // relative part is about 2048; at the 16-bit limit it is only 0.03, so there the
            // result must lie within one.
            auto near = [](long double got, long double want) { return fabsl(got - want) <= 1 + want * 0x1p-20L; };
            ASSERT_TRUE(near(y[i], sat(l, 2147483647.0L))) << x[i] << " sf " << sf << " got " << y[i];
            ASSERT_TRUE(near(y16[i], sat(l, 32767.0L))) << x[i] << " sf " << sf << " got " << y16[i];
            ASSERT_TRUE(near(z[i], sat(d, 2147483647.0L))) << x[i] << " sf " << sf << " got " << z[i];
        }
    }
    // Figures of the contract, on the block and the tail.
    struct Row {
        Nux32s x;
        int sf;
        Nux32s ln, ln16, level;
    };
    // For 2 at sf = -1, 2 ln 2 = 1.39 gives 1 and 2 * 3.01 = 6.02 gives 6. For 10 at sf = -16, ln
    // gives 150902, which the 16-bit form saturates to 32767. In the last row ln is about 7.2e8
    // and does not saturate, while the level of about 3.1e9 does.
    const Row rows[] = {
        {2, -1, 1, 1, 6}, {1000, -1, 14, 14, 60}, {10, -16, 150902, 32767, 655360}, {1000, -12, 28294, 28294, 122880},
        {2147483647, -28, 2147483647, 32767, 2147483647}, {2147483647, -25, -1, 32767, 2147483647},
    };
    for (const auto& r : rows)
        for (int len : {1, 4, 5}) {
            std::vector<Nux32s> v(len, r.x), y(len), z(len);
            std::vector<Nux16s> y16(len);
            ASSERT_EQ(nuxsLn_32s_Sfs(v.data(), y.data(), len, r.sf), nuxStsNoErr);
            ASSERT_EQ(nuxsLn_32s16s_Sfs(v.data(), y16.data(), len, r.sf), nuxStsNoErr);
            ASSERT_EQ(nuxs10Log10_32s_Sfs(v.data(), z.data(), len, r.sf), nuxStsNoErr);
            for (int i = 0; i < len; ++i) {
                // A negative ln in the table means that no exact figure is required. At that size
                // a single-precision logarithm is off by more than one unit, so only the other two
                // columns are compared.
                if (r.ln >= 0) { EXPECT_EQ(y[i], r.ln) << r.x << " sf " << r.sf; }
                EXPECT_EQ(y16[i], r.ln16) << r.x << " sf " << r.sf;
                EXPECT_EQ(z[i], r.level) << r.x << " sf " << r.sf;
            }
        }
}

TEST(LnInt, FirstOffendingElementDecides) {
    for (int sf : {0, -3})
        for (int len : {3, 6, 9}) {
            // Both vectors hold a zero and a negative, at index 1 and at the end, in opposite
            // orders. A kernel that let the last offender or a fixed kind win would fail one of
            // them. The lengths move the second offender away from the first, from the
            // neighbouring element to seven places on.
            std::vector<Nux32s> a(len, 5), b(len, 5);
            a[1] = 0, a[len - 1] = -3;
            b[1] = -3, b[len - 1] = 0;
            std::vector<Nux32s> y(len);
            EXPECT_EQ(nuxsLn_32s_Sfs(a.data(), y.data(), len, sf), nuxStsLnZeroArg);
            // An offending element still gets a result, and it is 0 for a zero and for a negative
            // argument alike, whatever the scale factor.
            EXPECT_EQ(y[1], 0);
            EXPECT_EQ(y[len - 1], 0);
            EXPECT_EQ(nuxsLn_32s_Sfs(b.data(), y.data(), len, sf), nuxStsLnNegArg);
            EXPECT_EQ(nuxs10Log10_32s_Sfs(a.data(), y.data(), len, sf), nuxStsLnZeroArg);
            EXPECT_EQ(nuxs10Log10_32s_Sfs(b.data(), y.data(), len, sf), nuxStsLnNegArg);
            std::vector<Nux16s> a16(a.begin(), a.end()), b16(b.begin(), b.end()), y16(len);
            EXPECT_EQ(nuxsLn_16s_Sfs(a16.data(), y16.data(), len, sf), nuxStsLnZeroArg);
            EXPECT_EQ(nuxsLn_16s_Sfs(b16.data(), y16.data(), len, sf), nuxStsLnNegArg);
        }
}

// Every 16-bit argument at every scale factor: the nearest integer to
// ln x 2^-sf, saturated; at sf = -1 the halving rule stays within one of it.
TEST(LnInt, Ln16sExhaustive) {
    std::vector<Nux16s> x;
    for (int v = -32768; v <= 32767; ++v) x.push_back(Nux16s(v));
    Guarded<Nux16s> in(x, 1);  // not 4-byte aligned: no odd-last-element rule
    Guarded<Nux16s> out(x.size(), 1);
    for (int sf = -20; sf <= 8; ++sf) {
        // The list starts at -32768, so the negative warning is expected although a zero follows
        // later.
        ASSERT_EQ(nuxsLn_16s_Sfs(in.data(), out.data(), int(x.size()), sf), nuxStsLnNegArg);
        for (std::size_t i = 0; i < x.size(); ++i) {
            const int v = x[i];
            // The scaling is done before the one rounding, unlike the 32-bit forms at positive
            // factors, which round first and then shift.
            const long double want = v <= 1 ? 0 : fminl(32767, roundl(logl(v) * ldexpl(1, -sf)));
            if (sf == -1) {
                ASSERT_LE(fabsl(out[i] - want), 1) << v;
                // Up to 181 the result is the nearest integer: 2 ln 181 = 10.40 gives 10. Above
                // that it may miss by one either way: 2 ln 200 = 10.60 gives 10, and 2 ln 464 =
                // 12.28 gives 13, as the table below fixes.
                if (v <= 181) { ASSERT_EQ(out[i], want) << v; }
            } else {
                ASSERT_EQ(out[i], want) << v << " sf " << sf;
            }
        }
        EXPECT_GUARDS(out);
    }
    struct Row {
        Nux16s x;
        int sf;
        Nux16s want;
    };
    // The last four rows sit at rounding ties. ln 2980 / 16 is just under 0.5 and gives 0, while
    // ln 2981 / 16 is just over and gives 1. ln 8104 / 2 = 4.50005 gives 5, where rounding first
    // and shifting would give 9 >> 1 = 4.
    const Row rows[] = {{181, -1, 10}, {200, -1, 10}, {464, -1, 13}, {32767, -1, 21}, {100, -5, 147},
                        {60, -13, 32767}, {50, -13, 32047}, {7, -14, 31882}, {8, -14, 32767}, {2, -15, 22713},
                        {2, -20, 32767}, {2980, 4, 0}, {2981, 4, 1}, {22027, 2, 3}, {8104, 1, 5}};
    for (const auto& r : rows)
        for (int ms : {0, 1}) {
            // Two equal elements make the length even, so the rule for an odd last element stays
            // out of play at both alignments.
            Guarded<Nux16s> a(std::vector<Nux16s>{r.x, r.x}, std::size_t(ms));
            Guarded<Nux16s> b(2, std::size_t(ms));
            ASSERT_EQ(nuxsLn_16s_Sfs(a.data(), b.data(), 2, r.sf), nuxStsNoErr);
            EXPECT_EQ(b[0], r.want) << r.x << " sf " << r.sf;
            EXPECT_EQ(b[1], r.want) << r.x << " sf " << r.sf;
        }
    // The last element of an odd-length call on 4-byte-aligned vectors.
    for (auto [v, want] : {std::pair<Nux16s, Nux16s>{200, 11}, {464, 12}}) {
        // Here 200 and 464 give the true nearest integers, 11 and 12, where the table above has 10
        // and 13. The value has to be last, the length odd and the offset 0 for this to happen.
        Guarded<Nux16s> a(std::vector<Nux16s>{5, 5, v}, 0);
        Guarded<Nux16s> b(3, 0);
        ASSERT_EQ(nuxsLn_16s_Sfs(a.data(), b.data(), 3, -1), nuxStsNoErr);
        EXPECT_EQ(b[2], want);
        // This overwrites a, so it has to follow the call above that reads a as its source.
        ASSERT_EQ(nuxsLn_16s_ISfs(a.data(), 3, -1), nuxStsNoErr);
        EXPECT_EQ(a[2], want);
    }
}

TEST(LnInt, ShapeHarness) {
    const auto lengths = nuxs::test::lengthsAcross({4, 8});
    // The arguments run from 1 to 100000, so none is zero or negative and the default expectation
    // of nuxStsNoErr holds.
    auto gen = [](int i, int n) { return Nux32s(((i * 7919 + n * 31) % 100000) + 1); };
    // At sf = 0 the result must be the exact rounding; at sf = -4 it may be off by one. The
    // largest values there are 11.51 * 16 = 184 for ln and 50 * 16 = 800 for 10 log10, so even the
    // 16-bit form stays below saturation and the checks need no clamp.
    for (int sf : {0, -4}) {
        runShape<Nux32s, Nux32s>(
            "Ln_32s", [sf](const Nux32s* s, Nux32s* d, int n) { return nuxsLn_32s_Sfs(s, d, n, sf); },
            [sf](Nux32s* s, int n) { return nuxsLn_32s_ISfs(s, n, sf); }, lengths, gen,
            [sf](Nux32s x, Nux32s y, int, int) { return fabsl(y - roundl(logl(x) * ldexpl(1, -sf))) <= (sf ? 1 : 0); });
        runShape<Nux32s, Nux16s>(
            "Ln_32s16s", [sf](const Nux32s* s, Nux16s* d, int n) { return nuxsLn_32s16s_Sfs(s, d, n, sf); }, nullptr,
            lengths, gen,
            [sf](Nux32s x, Nux16s y, int, int) { return fabsl(y - roundl(logl(x) * ldexpl(1, -sf))) <= (sf ? 1 : 0); });
        runShape<Nux32s, Nux32s>(
            "10Log10_32s", [sf](const Nux32s* s, Nux32s* d, int n) { return nuxs10Log10_32s_Sfs(s, d, n, sf); },
            [sf](Nux32s* s, int n) { return nuxs10Log10_32s_ISfs(s, n, sf); }, lengths, gen,
            [sf](Nux32s x, Nux32s y, int, int) { return fabsl(y - roundl(10 * log10l(x) * ldexpl(1, -sf))) <= (sf ? 1 : 0); });
    }
}

}  // namespace
