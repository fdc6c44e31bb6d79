// Arctangent and cube root: accuracy against long double over dense sweeps,
// the shape harness, and the values answered by rule at every position.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "harness.h"
#include "support/fpenv.h"

namespace {

using namespace elemtest;

// Rational forms with refined reciprocal estimates: 32f about 2^-22, 64f
// about 2^-46 (two steps from a single-precision estimate) on top of the
// approximant's 3.6e-15.
constexpr long long kAtan32fUlps = 6;
// An ulp is between 2^-53 and 2^-52 of the value, so a relative error of 2^-46 counts as 64 to 128
// of them.
constexpr long long kAtan64fUlps = 128;
// The block form (the approximant's 6.3e-8 and the once-refined reciprocal
// estimate of the denominator, about 2^-22, in a few roundings); the x87 tail multiplies log2|x| by the single-precision
// 1/3, which costs up to about 1e-6 relative at the ends of the range.
constexpr long long kCbrtBlockUlps = 8;
// Eight ulps of a float are at most 8 * 2^-23, about 9.5e-7, so this relative bound is the wider
// of the two and can also judge an element that may fall in either form.
constexpr long double kCbrtTailRel = 1.2e-6L;

// The checker takes functions of the form (source, destination, length), so the scaled root is
// wrapped in a lambda that fixes its scale factor at 0. nullptr stands where no in-place function
// is passed.
TEST(Arctan, ArgumentChecks) {
    expectArgChecks<Nux32f, Nux32f>("Arctan_32f", nuxsArctan_32f, nuxsArctan_32f_I);
    expectArgChecks<Nux64f, Nux64f>("Arctan_64f", nuxsArctan_64f, nuxsArctan_64f_I);
    expectArgChecks<Nux32f, Nux32f>("Cubrt_32f", nuxsCubrt_32f, nullptr);
    expectArgChecks<Nux32s, Nux16s>("Cubrt_32s16s", [](const Nux32s* s, Nux16s* d, int n) { return nuxsCubrt_32s16s_Sfs(s, d, n, 0); },
                                    nullptr);
}

// Magnitudes are spaced evenly in the exponent from 2^lo to 2^hi, with odd positions negative, so
// small and large values get equal coverage. n must be at least 2, since n - 1 is a divisor. The
// result has n + n / 16 elements, which the tests rely on when they split it into blocks and a
// tail.
template <class T>
std::vector<T> signedSweep(int n, double lo, double hi) {
    std::vector<T> x;
    for (int i = 0; i < n; ++i) {
        const T v = T(std::exp2(lo + (hi - lo) * i / (n - 1)));
        x.push_back(i % 2 ? -v : v);
    }
    for (int i = 0; i < n / 16; ++i) x.push_back(T(0.9 + 0.2 * i / (n / 16)));  // around 1 from both sides
    return x;
}

TEST(Arctan, AccuracySweeps) {
    nuxs::test::ScopedX87 cw(nuxs::test::kX87Extended);
    const auto x32 = signedSweep<float>(1 << 17, -60, 60);
    std::vector<float> y32(x32.size());
    // The sweep has 131072 + 8192 = 139264 elements, a multiple of four; taking two off leaves two
    // after the last block of four. The loop below stops at the same place, as the last two
    // entries of y32 are not results.
    ASSERT_EQ(nuxsArctan_32f(x32.data(), y32.data(), int(x32.size()) - 2), nuxStsNoErr);  // leaves a scalar tail
    for (std::size_t i = 0; i + 2 < x32.size(); ++i) ASSERT_LE(ulps(y32[i], atanl((long double)x32[i])), kAtan32fUlps) << x32[i];
    const auto x64 = signedSweep<double>(1 << 17, -200, 200);
    std::vector<double> y64(x64.size());
    ASSERT_EQ(nuxsArctan_64f(x64.data(), y64.data(), int(x64.size()) - 1), nuxStsNoErr);
    for (std::size_t i = 0; i + 1 < x64.size(); ++i) ASSERT_LE(ulps(y64[i], atanl((long double)x64[i])), kAtan64fUlps) << x64[i];
}

TEST(Arctan, ShapeHarness) {
    nuxs::test::ScopedX87 cw(nuxs::test::kX87Extended);
    const auto lengths = nuxs::test::lengthsAcross({4, 8});
    // Zeros and infinities among the elements move the grouping.
    auto gen = [](int i, int n) {
        // 37 and 53 share no factor, so k runs through all 53 values over 53 successive elements,
        // and n shifts the starting point. For n = 1 the first element has k = 1 and is infinite.
        // The ordinary magnitudes go from 2^-7.2 to 2^7.5.
        const int k = (i * 37 + n) % 53;
        return k == 0 ? 0.0 : k == 1 ? HUGE_VAL : k == 2 ? -0.0 : std::exp2(double(k - 27) * 0.3) * (k % 2 ? -1 : 1);
    };
    runShape<Nux32f, Nux32f>("Arctan_32f", nuxsArctan_32f, nuxsArctan_32f_I, lengths, [&](int i, int n) { return float(gen(i, n)); },
                             [](float x, float y, int, int) { return ulps(y, x == 0 ? 0.0L : atanl((long double)x)) <= kAtan32fUlps; });
    runShape<Nux64f, Nux64f>("Arctan_64f", nuxsArctan_64f, nuxsArctan_64f_I, lengths, gen,
                             [](double x, double y, int, int) { return ulps(y, x == 0 ? 0.0L : atanl((long double)x)) <= kAtan64fUlps; });
}

TEST(Arctan, SpecialValuesAtEveryPosition) {
    struct Row {
        double x;
        std::uint32_t want32;
        std::uint64_t want64;
    };
    // Infinities give pi/2 with their sign, zeros of both signs give +0, and NaNs come back quiet
    // with their sign kept and their payload cleared. The comparison is on bits, since a value
    // comparison would accept -0 and could not match a NaN.
    const Row rows[] = {
        {HUGE_VAL, 0x3FC90FDB, 0x3FF921FB54442D18}, {-HUGE_VAL, 0xBFC90FDB, 0xBFF921FB54442D18},
        {-0.0, 0, 0}, {0.0, 0, 0}, {f64(0xFFF8000000000123), 0xFFC00000, 0xFFF8000000000000},
        {f64(0x7FF0000000000001), 0x7FC00000, 0x7FF8000000000000},
    };
    for (const auto& r : rows)
        for (int n = 1; n <= 10; ++n)
            for (int p = 0; p < n; ++p) {
                std::vector<float> xf(n, 0.5f), yf(n);
                std::vector<double> xd(n, 0.5), yd(n);
                // The float NaN is built from the upper word of the double: 0x7FF00000 | 1 is
                // 0x7FF00001, whose exponent bits are all ones and whose fraction is not zero. The
                // sign carries over, and the low bit is a payload that must vanish from the
                // result.
                xf[p] = std::isnan(r.x) ? f32(std::uint32_t(bits(r.x) >> 32) | 1) : float(r.x);
                xd[p] = r.x;
                ASSERT_EQ(nuxsArctan_32f(xf.data(), yf.data(), n), nuxStsNoErr);
                ASSERT_EQ(nuxsArctan_64f(xd.data(), yd.data(), n), nuxStsNoErr);
                EXPECT_EQ(bits(yf[p]), r.want32) << r.x << " len " << n << " at " << p;
                EXPECT_EQ(bits(yd[p]), r.want64) << r.x << " len " << n << " at " << p;
                // A special value must not disturb its neighbours, whichever block or tail they
                // share with it.
                for (int j = 0; j < n; ++j) {
                    if (j == p) continue;
                    EXPECT_LE(ulps(yf[j], atanl(0.5L)), kAtan32fUlps);
                    EXPECT_LE(ulps(yd[j], atanl(0.5L)), kAtan64fUlps);
                }
            }
    // 64f tests the upper word for zero: 2^-1050 gives +0, 2^-1030 itself.
    const double tiny[] = {std::ldexp(1.0, -1050), std::ldexp(1.0, -1030), 1e300, -1e300, 1, 2, 3};
    double out[7];
    ASSERT_EQ(nuxsArctan_64f(tiny, out, 7), nuxStsNoErr);
    // 2^-1050 is stored as bit 24 alone, so its upper word is zero. 2^-1030 is bit 44, which lies
    // in the upper word, and an argument that small is its own arctangent.
    EXPECT_EQ(bits(out[0]), 0u);
    EXPECT_EQ(out[1], tiny[1]);
    EXPECT_EQ(bits(out[2]), 0x3FF921FB54442D18u);
    EXPECT_EQ(bits(out[3]), 0xBFF921FB54442D18u);
    // The reciprocal of 3.0e38 is below the smallest normal float, yet the result must still be
    // exactly the float for pi/2.
    const float big[] = {3.0e38f, 1.0f};
    float fo[2];
    ASSERT_EQ(nuxsArctan_32f(big, fo, 2), nuxStsNoErr);
    EXPECT_EQ(bits(fo[0]), 0x3FC90FDBu);
    EXPECT_EQ(bits(fo[1]), 0x3F490FDBu);  // the scalar form gives the float nearest pi/4
}

TEST(Arctan, FloatEnvironment) {
    std::vector<float> x = {1, 2, 0, 4, 5, -6, 7, HUGE_VALF, 9, 10};
    std::vector<float> y(x.size());
    nuxs::test::expectFpControlPreserved([&] { EXPECT_EQ(nuxsArctan_32f(x.data(), y.data(), int(x.size())), nuxStsNoErr); });
}

// ---------------------------------------------------------------- cube root

TEST(Cubrt, AccuracySweep) {
    nuxs::test::ScopedX87 cw(nuxs::test::kX87Extended);
    // Every normal and subnormal magnitude, both signs; the block form gets
    // all but the last three.
    std::vector<float> x = signedSweep<float>(1 << 17, -149, 127.99);
    x.insert(x.end(), {FLT_MAX, 1e-40f, -3.0e-39f});
    std::vector<float> y(x.size());
    ASSERT_EQ(nuxsCubrt_32f(x.data(), y.data(), int(x.size())), nuxStsNoErr);
    // 139264 swept values plus the three inserted make 139267, so blocks is 139264 and only the
    // inserted ones are held to the tail's relative bound.
    const std::size_t blocks = x.size() / 4 * 4;
    long long worst = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const long double want = cbrtl((long double)x[i]);
        if (i < blocks) {
            worst = std::max(worst, ulps(y[i], want));
            ASSERT_LE(ulps(y[i], want), kCbrtBlockUlps) << x[i];
        } else {
            ASSERT_LE(fabsl(y[i] - want), kCbrtTailRel * fabsl(want)) << x[i];
        }
    }
    RecordProperty("worst_block_ulps", int(worst));
}

TEST(Cubrt, ValuesAtEveryPosition) {
    nuxs::test::ScopedX87 cw(nuxs::test::kX87Extended);
    struct Row {
        float x;
        long double want;  // NaN: any NaN
    };
    const Row rows[] = {{8, 2}, {1, 1}, {0.125f, 0.5}, {-27, -3}, {FLT_MAX, cbrtl(FLT_MAX)}, {1e-40f, cbrtl(1e-40f)},
                        {-1e-45f, cbrtl(-1e-45f)}, {HUGE_VALF, HUGE_VALL}, {-HUGE_VALF, -HUGE_VALL}, {NAN, NAN}};
    for (const auto& r : rows)
        for (int n = 1; n <= 9; ++n)
            for (float y : atEveryPosition<float, float>(nuxsCubrt_32f, r.x, 1.0f, n)) {
                // The order of the tests matters: a NaN compares false with everything, and
                // infinity minus infinity is NaN, so both must be dealt with before the difference
                // is taken.
                if (std::isnan(r.want)) EXPECT_TRUE(std::isnan(y));
                else if (std::isinf(r.want)) EXPECT_EQ(y, float(r.want));
                else EXPECT_LE(fabsl(y - r.want), kCbrtTailRel * fabsl(r.want)) << r.x << " len " << n;
            }
    for (float z : {0.0f, -0.0f})
        for (int n = 1; n <= 9; ++n)
            for (float y : atEveryPosition<float, float>(nuxsCubrt_32f, z, 1.0f, n)) EXPECT_EQ(bits(y), 0u);
    std::vector<float> x = {1, -8, 27, 0, 1e-41f, 3, 5};
    std::vector<float> y(x.size());
    // 0x1F80 masks the SSE exceptions, and 0x11 presets the invalid and underflow flags. The call
    // has to return with both clear, even with a subnormal among its arguments.
    nuxs::test::ScopedMxcsr m(0x1F80 | 0x11);
    ASSERT_EQ(nuxsCubrt_32f(x.data(), y.data(), int(x.size())), nuxStsNoErr);
    EXPECT_EQ(nuxs::test::mxcsr() & 0x11u, 0u);
}

// 32s16s: the root times 2^-sf, rounded and saturated, on both forms.
TEST(Cubrt, Int32To16WithScaleFactor) {
    nuxs::test::ScopedX87 cw(nuxs::test::kX87Extended);
    std::vector<Nux32s> x = {INT32_MAX, INT32_MIN, 0, 1, -1, 8, -27, 1000, 12345678, -999999};
    nuxs::test::Rng rng(9);
    // The exponent stays below 31, so the conversion to 32 bits cannot overflow. With the ten
    // fixed values there are 4010 elements, which leaves two after the blocks of four.
    for (int i = 0; i < 4000; ++i) x.push_back(Nux32s(std::exp2(rng.uniform(0, 30.99))) * (i % 2 ? -1 : 1));
    for (int sf : {0, 3, -5, -10, -22, -30, 149, 150, -127, -128, -1000}) {
        std::vector<Nux16s> y(x.size());
        ASSERT_EQ(nuxsCubrt_32s16s_Sfs(x.data(), y.data(), int(x.size()), sf), nuxStsNoErr);
        for (std::size_t i = 0; i < x.size(); ++i) {
            // A positive sf divides and a negative one multiplies: the root of 1000 gives 10 / 8 =
            // 1.25, so 1, for sf 3, and 10240 for sf -10.
            const long double v = cbrtl((long double)x[i]) * ldexpl(1, -sf);
            const long double r = x[i] == 0 ? 0 : fminl(32767, fmaxl(-32768, nearbyintl(v)));
            // Single-precision roots: one unit where the value lies next to a half.
            const long double tol = fabsl(v) < 32768 ? 1 + fabsl(v) * 0x1p-21L : 0;
            // Both sides are integers and the tolerance stays below 1.02, so at most one unit of
            // difference passes. Once the scaled root reaches 32768 in magnitude the result must
            // be the saturated value exactly.
            ASSERT_LE(fabsl(y[i] - r), tol) << x[i] << " sf " << sf << " got " << y[i];
        }
    }
    const Nux32s e[] = {INT32_MAX, INT32_MIN, 0, 5};
    Nux16s o[4];
    // Length 3 stays below a block of four and length 4 fills one, so both forms must agree on
    // these values. The root of INT32_MAX is about 1290.16; times 2^22 it saturates.
    for (int n : {3, 4}) {
        ASSERT_EQ(nuxsCubrt_32s16s_Sfs(e, o, n, 0), nuxStsNoErr);
        EXPECT_EQ(o[0], 1290);
        EXPECT_EQ(o[1], -1290);
        EXPECT_EQ(o[2], 0);
        ASSERT_EQ(nuxsCubrt_32s16s_Sfs(e, o, n, -22), nuxStsNoErr);
        EXPECT_EQ(o[0], 32767);
        EXPECT_EQ(o[1], -32768);
    }
}

}  // namespace
