// Exponentials: accuracy against long double over dense sweeps, every route
// through the shape harness, the special values, the integer tables and
// their runtime-computed rows.
#include <gtest/gtest.h>

#include <quadmath.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "harness.h"
#include "support/fpenv.h"

namespace {

using namespace elemtest;
using nuxs::test::Rng;

// Four-lane Pade form with a once-refined reciprocal estimate: the refined
// reciprocal keeps (1.5 * 2^-12)^2, about 4.5 units of 2^-24, plus the
// roundings; the x87 tail is within an ulp.
constexpr long long kExp32fUlps = 6;
// This bound also serves the 32f64f form, whose results are double precision.
constexpr long long kExp64fUlps = 2;

// The integer forms take an extra scale factor, so lambdas fix it (0, 3 and 5) and leave the plain
// pointer and length arguments that the checker passes.
TEST(Exp, ArgumentChecks) {
    expectArgChecks<Nux32f, Nux32f>("Exp_32f", nuxsExp_32f, nuxsExp_32f_I);
    expectArgChecks<Nux64f, Nux64f>("Exp_64f", nuxsExp_64f, nuxsExp_64f_I);
    expectArgChecks<Nux32f, Nux64f>("Exp_32f64f", nuxsExp_32f64f, nullptr);
    auto e16 = [](const Nux16s* s, Nux16s* d, int n) { return nuxsExp_16s_Sfs(s, d, n, 0); };
    auto e16i = [](Nux16s* s, int n) { return nuxsExp_16s_ISfs(s, n, 0); };
    expectArgChecks<Nux16s, Nux16s>("Exp_16s", e16, e16i);
    auto e32 = [](const Nux32s* s, Nux32s* d, int n) { return nuxsExp_32s_Sfs(s, d, n, 3); };
    auto e32i = [](Nux32s* s, int n) { return nuxsExp_32s_ISfs(s, n, 3); };
    expectArgChecks<Nux32s, Nux32s>("Exp_32s", e32, e32i);
    auto e64 = [](const Nux64s* s, Nux64s* d, int n) { return nuxsExp_64s_Sfs(s, d, n, 5); };
    auto e64i = [](Nux64s* s, int n) { return nuxsExp_64s_ISfs(s, n, 5); };
    expectArgChecks<Nux64s, Nux64s>("Exp_64s", e64, e64i);
}

// Every finite argument's result within the bound over the whole range where
// e^x is a normal float, including 87.1 .. ln(FLT_MAX), on both routes.
TEST(Exp, Float32AccuracySweep) {
    nuxs::test::ScopedX87 cw(nuxs::test::kX87Extended);
    const int n = 1 << 18;
    std::vector<float> x(n + 3), y(n + 3);
    const float lo = -87.33f, hi = 88.7228f;
    // The index wraps at n, so the last three elements repeat the first three arguments. As n is a
    // multiple of four, those arguments are computed once in a block and once in the tail.
    for (int i = 0; i < n + 3; ++i) x[i] = lo + (hi - lo) * float(i % n) / float(n - 1);
    ASSERT_EQ(nuxsExp_32f(x.data(), y.data(), n + 3), nuxStsNoErr);
    long long worst = 0;
    for (int i = 0; i < n + 3; ++i) {
        const long long u = ulps(y[i], expl((long double)x[i]));
        worst = std::max(worst, u);
        // ADD_FAILURE does not end the test, so the loop breaks itself after the first bad
        // argument instead of printing thousands. The worst error up to that point is still
        // recorded.
        if (u > kExp32fUlps) ADD_FAILURE() << "x " << x[i] << " got " << y[i] << " ulps " << u;
        if (u > kExp32fUlps) break;
    }
    RecordProperty("worst_ulps", int(worst));
}

TEST(Exp, Float64AccuracySweep) {
    const int n = 1 << 17;
    std::vector<double> x(n + 3), y(n + 3);
    Rng rng(7);
    // The ends lie just inside the range where e^x is a normal double, about -708.396 to 709.783.
    // The three extra elements are moderate random arguments that fall after the last full block.
    for (int i = 0; i < n + 3; ++i) x[i] = i < n ? -708.39 + (709.78 + 708.39) * double(i) / (n - 1) : rng.uniform(-5, 5);
    ASSERT_EQ(nuxsExp_64f(x.data(), y.data(), n + 3), nuxStsNoErr);
    for (int i = 0; i < n + 3; ++i) {
        const long long u = ulps(y[i], expl((long double)x[i]));
        if (u > kExp64fUlps) {
            ADD_FAILURE() << "x " << x[i] << " got " << y[i] << " ulps " << u;
            break;
        }
    }
    // Single-precision arguments widened exactly: e^1 is e in double precision.
    const float one = 1.0f;
    double e;
    ASSERT_EQ(nuxsExp_32f64f(&one, &e, 1), nuxStsNoErr);
    EXPECT_LE(ulps(e, expl(1.0L)), 1);
}

// Lengths across the block of four, misalignments, guards, in place.
TEST(Exp, ShapeHarness) {
    const auto lengths = nuxs::test::lengthsAcross({4, 8});
    // The arguments run from -87.1 to about 86.2, inside the range of normal float results, so the
    // ulp bound applies to all of them without special cases. The 32f64f run shares them.
    auto gen32 = [](int i, int n) { return float(((i * 37 + n) % 200) - 100) * 0.871f; };
    runShape<Nux32f, Nux32f>("Exp_32f", nuxsExp_32f, nuxsExp_32f_I, lengths, gen32,
                             [](float x, float y, int, int) { return ulps(y, expl((long double)x)) <= kExp32fUlps; });
    auto gen64 = [](int i, int n) { return double(((i * 53 + n) % 1400) - 700) * 1.0137; };
    runShape<Nux64f, Nux64f>("Exp_64f", nuxsExp_64f, nuxsExp_64f_I, lengths, gen64,
                             [](double x, double y, int, int) { return ulps(y, expl((long double)x)) <= kExp64fUlps; });
    runShape<Nux32f, Nux64f>("Exp_32f64f", nuxsExp_32f64f, nullptr, lengths, gen32,
                             [](float x, double y, int, int) { return ulps(y, expl((long double)x)) <= kExp64fUlps; });
}

struct Special32 {
    std::uint32_t x, want;  // bits; want 1 means "finite, checked against the reference"
};

// Each special argument at every position of vectors of 1..9, so that it
// meets the block and the tail.
TEST(Exp, Float32SpecialValues) {
    // The limits are sharp to one float: 0x42B17218 gives infinity while 0x42B17217, in the list
    // below, must stay finite, and 0xC2AEAC4A gives 0 while 0xC2AEAC49 must still be normal. NaNs
    // lose their payload, as 0x7FC12345 shows.
    const Special32 rows[] = {
        {0x7F800000, 0x7F800000}, {0xFF800000, 0x00000000}, {0x7FC00000, 0x7FC00000}, {0x7FC12345, 0x7FC00000},
        {0xC2AEAC4A, 0x00000000}, {0xC2C80000, 0x00000000}, {0x42B17218, 0x7F800000}, {0x42C80000, 0x7F800000},
    };
    for (const auto& r : rows)
        for (int n = 1; n <= 9; ++n)
            for (float y : atEveryPosition<float, float>(nuxsExp_32f, f32(r.x), 1.0f, n))
                EXPECT_EQ(bits(y), r.want) << std::hex << "x " << r.x << " len " << n;
    // Finite all the way up to ln(FLT_MAX) (87.1 .. 88.72 used to overflow),
    // and the smallest results stay normal just above the underflow limit.
    // e^0 = 1 (within the estimate's error in a block: its bits are the processor's).
    for (std::uint32_t b : {0x00000000u, 0x80000000u, 0x00000001u, 0x80400000u, 0x42AE3333u, 0x42AE3334u, 0x42B00000u, 0x42B10000u, 0x42B17217u, 0xC2AEAC49u})
        for (int n = 1; n <= 9; ++n)
            for (float y : atEveryPosition<float, float>(nuxsExp_32f, f32(b), 0.5f, n)) {
                // The lower bound FLT_MIN is what catches a result flushed to zero or left
                // subnormal just above the underflow limit; isfinite alone would accept both.
                EXPECT_TRUE(std::isfinite(y) && y >= FLT_MIN) << std::hex << b << " len " << n;
                EXPECT_LE(ulps(y, expl((long double)f32(b))), kExp32fUlps) << std::hex << b;
            }
}

TEST(Exp, Float64SpecialValues) {
    struct Row {
        double x;
        std::uint64_t want;  // 1: finite, against the reference
    };
    // Underflow is cut off before the true result vanishes: -709 gives exactly 0, although e^-709
    // is about 1.2e-308, while -708.5 is still computed. Above, 709.78 is finite and 709.79 is
    // infinite. NaNs keep their sign and lose their payload.
    const Row rows[] = {
        {0.0, 0x3FF0000000000000}, {-0.0, 0x3FF0000000000000}, {f64(1), 0x3FF0000000000000},
        {HUGE_VAL, 0x7FF0000000000000}, {-HUGE_VAL, 0}, {f64(0x7FF8000000000123), 0x7FF8000000000000},
        {f64(0xFFF8000000000123), 0xFFF8000000000000}, {709.79, 0x7FF0000000000000}, {-709.0, 0}, {-1000.0, 0},
        {709.4, 1}, {709.5, 1}, {709.78, 1}, {-700.0, 1}, {-708.5, 1}, {1.0, 1},
    };
    for (const auto& r : rows)
        for (int n = 1; n <= 11; ++n)
            for (double y : atEveryPosition<double, double>(nuxsExp_64f, r.x, 0.25, n)) {
                // 1 can serve as a marker because no row expects the bit pattern 1, the smallest
                // subnormal, as its result.
                if (r.want == 1) {
                    EXPECT_TRUE(std::isfinite(y)) << r.x;
                    EXPECT_LE(ulps(y, expl((long double)r.x)), kExp64fUlps) << r.x << " len " << n;
                } else {
                    EXPECT_EQ(bits(y), r.want) << r.x << " len " << n;
                }
            }
    // -708.5 lies in the subnormal range.
    double y;
    // e^-708.5 is about 2.0e-308, under DBL_MIN (about 2.2e-308), so the result must be subnormal
    // and neither zero nor rounded up to a normal value.
    const double x = -708.5;
    ASSERT_EQ(nuxsExp_64f(&x, &y, 1), nuxStsNoErr);
    EXPECT_LT(y, DBL_MIN);
    EXPECT_GT(y, 0.0);
    // 32f64f: its limit is the single-precision 709.78271484375.
    const float xf[] = {709.78f, 709.7828f, -709.7828f, f32(0xFFC00001)};
    double yf[4];
    ASSERT_EQ(nuxsExp_32f64f(xf, yf, 4), nuxStsNoErr);
    // Floats near 709 are 2^-14 apart, so 709.7828f is stored as 709.78277587890625, one step
    // above the limit, and gives infinity. 709.78f lies below it and stays finite.
    EXPECT_TRUE(std::isfinite(yf[0]));
    EXPECT_EQ(bits(yf[1]), 0x7FF0000000000000u);
    EXPECT_EQ(bits(yf[2]), 0u);
    EXPECT_EQ(bits(yf[3]), 0xFFF8000000000000u);
}

// A limit element inside a vector does not break the grouping of the others:
// results are the same as without it.
TEST(Exp, Float64LimitElementsKeepTheGroups) {
    std::vector<double> x(13);
    for (int i = 0; i < 13; ++i) x[i] = 0.37 * i - 2;
    std::vector<double> ref(13), got(13);
    ASSERT_EQ(nuxsExp_64f(x.data(), ref.data(), 13), nuxStsNoErr);
    for (int p : {0, 5, 12}) {
        std::vector<double> y = x;
        // Inserting the infinity moves the later elements up by one place, so they would land in
        // other groups if it were counted. The three positions are the front, the middle and the
        // last place before the final element.
        y.insert(y.begin() + p, HUGE_VAL);
        std::vector<double> out(14);
        ASSERT_EQ(nuxsExp_64f(y.data(), out.data(), 14), nuxStsNoErr);
        EXPECT_EQ(bits(out[p]), 0x7FF0000000000000u);
        // Dropping the limit's own result lines the rest up with x again: for p = 5, the value at
        // out[6] moves to out[5] and belongs to x[5].
        out.erase(out.begin() + p);
        for (int i = 0; i < 13; ++i) EXPECT_LE(ulps(out[i], expl((long double)x[i])), kExp64fUlps);
    }
}

TEST(Exp, FloatEnvironment) {
    // Arguments below the underflow limit and a NaN are mixed with ordinary ones, so the answers
    // given by rule are included in the flag and control checks.
    std::vector<float> x = {-100.0f, 1.0f, 2.0f, 3.0f, -100.0f, NAN, -90.0f};
    std::vector<float> y(x.size());
    {
        nuxs::test::ScopedMxcsr m(0x1F80 | 0x11);  // stale invalid and underflow flags
        ASSERT_EQ(nuxsExp_32f(x.data(), y.data(), int(x.size())), nuxStsNoErr);
        EXPECT_EQ(nuxs::test::mxcsr() & 0x11u, 0u);
    }
    nuxs::test::expectFpControlPreserved([&] { EXPECT_EQ(nuxsExp_32f(x.data(), y.data(), int(x.size())), nuxStsNoErr); });
    std::vector<double> xd = {1.0, 2.0, 3.0, 700.0, -800.0, 4.0};
    std::vector<double> yd(xd.size());
    nuxs::test::expectFpControlPreserved([&] { EXPECT_EQ(nuxsExp_64f(xd.data(), yd.data(), int(xd.size())), nuxStsNoErr); });
    std::vector<Nux64s> xs = {1, 2, 40, -3};
    std::vector<Nux64s> ys(4);
    nuxs::test::expectFpControlPreserved([&] { EXPECT_EQ(nuxsExp_64s_Sfs(xs.data(), ys.data(), 4, 7), nuxStsNoErr); });
}

// ---------------------------------------------------------------- integers

// floor(e^x * 2^-sf + 1/2) saturated, from a quad-precision exponential.
long double expRef(long long x, int sf) {
    // Adding one half and taking the floor rounds halves upward. For x = 20 and sf = 17, e^20 /
    // 131072 is about 3701.52, so the sum floors to 3702. An argument too large for the quad
    // format becomes infinity, which satRef turns into the type's maximum.
    const __float128 v = expq(__float128(x)) * ldexpq(1.0Q, -sf) + 0.5Q;
    return (long double)floorq(v);
}
// Only the upper end needs a limit, as e^x is never negative. The test comes before the cast
// because converting infinity or an out-of-range value to an integer is undefined.
template <class T>
T satRef(long double v) {
    const long double mx = (long double)std::numeric_limits<T>::max();
    return v >= mx ? std::numeric_limits<T>::max() : T(v);
}

TEST(ExpInt, Exp16sEveryScaleFactor) {
    std::vector<Nux16s> x;
    for (int v = -40; v <= 40; ++v) x.push_back(Nux16s(v));
    // The extremes of the type saturate or vanish at all the scale factors tried: a shift of 40
    // places cannot bring e^1000 back into range or lift e^-1000 to one half.
    for (int v : {-32768, -1000, 1000, 32767}) x.push_back(Nux16s(v));
    for (int sf = -40; sf <= 40; ++sf) {
        std::vector<Nux16s> y(x.size());
        ASSERT_EQ(nuxsExp_16s_Sfs(x.data(), y.data(), int(x.size()), sf), nuxStsNoErr);
        for (std::size_t i = 0; i < x.size(); ++i)
            ASSERT_EQ(y[i], satRef<Nux16s>(expRef(x[i], sf))) << "x " << x[i] << " sf " << sf;
    }
    // Fixed values that do not depend on the reference: e^10 is 22026.47, e^11 is about 59874 and
    // saturates, and e^-1 is below one half. With sf = -17, e^-12 becomes about 0.81 and rounds to
    // 1.
    const Nux16s one[] = {0, 10, 11, -1, 20, 24, -12};
    Nux16s out[7];
    ASSERT_EQ(nuxsExp_16s_Sfs(one, out, 7, 0), nuxStsNoErr);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 22026);
    EXPECT_EQ(out[2], 32767);
    EXPECT_EQ(out[3], 0);
    ASSERT_EQ(nuxsExp_16s_Sfs(one, out, 7, 17), nuxStsNoErr);
    EXPECT_EQ(out[4], 3702);
    EXPECT_EQ(out[5], 32767);
    ASSERT_EQ(nuxsExp_16s_Sfs(one, out, 7, -17), nuxStsNoErr);
    EXPECT_EQ(out[6], 1);
}

TEST(ExpInt, Exp32sEveryScaleFactor) {
    std::vector<Nux32s> x;
    for (int v = -60; v <= 60; ++v) x.push_back(v);
    for (Nux32s v : {INT32_MIN, -100000, 100000, INT32_MAX}) x.push_back(v);
    for (int sf = -70; sf <= 70; ++sf) {
        std::vector<Nux32s> y(x.size());
        ASSERT_EQ(nuxsExp_32s_Sfs(x.data(), y.data(), int(x.size()), sf), nuxStsNoErr);
        for (std::size_t i = 0; i < x.size(); ++i)
            ASSERT_EQ(y[i], satRef<Nux32s>(expRef(x[i], sf))) << "x " << x[i] << " sf " << sf;
    }
    // e^21 is the last power that fits 32 bits, and e^22, about 3.58e9, saturates. With sf = -31,
    // e^-22 scales to about 0.60 and gives 1, while e^-23 scales to about 0.22 and gives 0.
    const Nux32s v[] = {21, 22, -22, -23, 44};
    Nux32s out[5];
    ASSERT_EQ(nuxsExp_32s_Sfs(v, out, 5, 0), nuxStsNoErr);
    EXPECT_EQ(out[0], 1318815734);
    EXPECT_EQ(out[1], 2147483647);
    ASSERT_EQ(nuxsExp_32s_Sfs(v, out, 5, -31), nuxStsNoErr);
    EXPECT_EQ(out[2], 1);
    EXPECT_EQ(out[3], 0);
    ASSERT_EQ(nuxsExp_32s_Sfs(v, out, 5, 40), nuxStsNoErr);
    EXPECT_EQ(out[4], 11688462);
}

TEST(ExpInt, Exp64sTableRows) {
    constexpr Nux64s kMax = INT64_MAX;
    struct Row {
        Nux64s x;
        int sf;
        Nux64s want;
    };
    // The wanted values are written out because the scaled rows are not always the nearest
    // integer: e / 2 is 1.36 but the row for sf 1 gives 2, and 2e is 5.44 but the row for sf -1
    // gives 6. The largest arguments that fit are 43 for sf 0, 44 for sf 1 and 42 for sf -1.
    const Row rows[] = {
        {43, 0, 4727839468229346561LL}, {44, 0, kMax}, {1000000000000LL, 0, kMax}, {-1, 0, 0}, {INT64_MIN, 0, 0},
        {0, 0, 1}, {1, 1, 2}, {44, 1, 6425800057179654138LL}, {45, 1, kMax}, {-1, -1, 1}, {-2, -1, 0},
        {1, -1, 6}, {42, -1, 3478549883041002094LL}, {43, -1, kMax}, {0, 2, 0},
    };
    for (const auto& r : rows) {
        // No row expects a negative result, so -7 still being there shows that nothing was stored.
        Nux64s y = -7;
        ASSERT_EQ(nuxsExp_64s_Sfs(&r.x, &y, 1, r.sf), nuxStsNoErr);
        EXPECT_EQ(y, r.want) << "x " << r.x << " sf " << r.sf;
    }
    // Rows 0 and -1 below 43 agree with the exact rounding where not doubly rounded.
    for (Nux64s x = 0; x <= 43; ++x) {
        Nux64s y;
        ASSERT_EQ(nuxsExp_64s_Sfs(&x, &y, 1, 0), nuxStsNoErr);
        // An x87 long double has a 64-bit significand and holds any Nux64s exactly, so this
        // comparison loses nothing.
        EXPECT_EQ((long double)y, expRef(x, 0)) << x;
    }
}

// The extended-precision kernel: the nearest integer to e^x 2^-sf, exact
// below 2^53 and within the extended format's error above.
TEST(ExpInt, Exp64sKernel) {
    std::vector<Nux64s> x;
    for (int v = -50; v <= 50; ++v) x.push_back(v);
    for (Nux64s v : {Nux64s(INT64_MIN), Nux64s(-1000), Nux64s(1000), Nux64s(INT64_MAX)}) x.push_back(v);
    // The scale factors -1, 0 and 1 are left out, as the table test above covers them.
    for (int sf : {-30, -17, -5, -2, 2, 3, 10, 20, 40, 62, 70}) {
        std::vector<Nux64s> y(x.size());
        ASSERT_EQ(nuxsExp_64s_Sfs(x.data(), y.data(), int(x.size()), sf), nuxStsNoErr);
        for (std::size_t i = 0; i < x.size(); ++i) {
            const __float128 v = floorq(expq(__float128(x[i])) * ldexpq(1.0Q, -sf) + 0.5Q);
            // The limit is tested in quad precision, where INT64_MAX is exact, and before the
            // cast, which would otherwise be undefined for large or infinite values.
            const Nux64s want = v >= 9223372036854775807.0Q ? INT64_MAX : Nux64s(v);
            // x - n ln 2 in the extended format keeps about 2^-57 of the value.
            const Nux64s tol = (want >> 56) + (want > (1LL << 53) ? 1 : 0);
            // Up to 2^53 the tolerance is 0. Above that it grows with the value: 17 at 2^60 and
            // 128 at INT64_MAX. Subtracting the smaller from the larger keeps the difference from
            // going negative.
            ASSERT_LE(y[i] > want ? y[i] - want : want - y[i], tol) << "x " << x[i] << " sf " << sf;
        }
    }
    const Nux64s v = 44;
    Nux64s y;
    ASSERT_EQ(nuxsExp_64s_Sfs(&v, &y, 1, 10), nuxStsNoErr);
    // The value lies between 2^53 and 2^54, where doubles are 2 apart, so the allowance of 4 is
    // two steps of the converted result.
    EXPECT_NEAR(double(y), 12550390736679012.0, 4.0);
}

TEST(ExpInt, ShapeHarness) {
    const auto lengths = nuxs::test::lengthsAcross({2, 4});
    // Arguments run from -20 to 39, so with sf 0 one run meets results that round to 0, ordinary
    // values up to e^10 and saturation from e^11 on.
    auto gen = [](int i, int n) { return ((i * 7 + n) % 60) - 20; };
    for (int sf : {0, 5, -7, 20, -20}) {
        auto f16 = [sf](const Nux16s* s, Nux16s* d, int n) { return nuxsExp_16s_Sfs(s, d, n, sf); };
        auto i16 = [sf](Nux16s* s, int n) { return nuxsExp_16s_ISfs(s, n, sf); };
        // The 16-bit form is held to the exact reference with no tolerance, so its in-place and
        // misaligned runs must agree to the last unit too.
        runShape<Nux16s, Nux16s>("Exp_16s", f16, i16, lengths, [&](int i, int n) { return Nux16s(gen(i, n)); },
                                 [sf](Nux16s x, Nux16s y, int, int) { return y == satRef<Nux16s>(expRef(x, sf)); });
    }
}

}  // namespace
