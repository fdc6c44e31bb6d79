// Magnitude, squared magnitude and power spectrum.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nuxs.h>

#include "cplx_harness.h"
#include "support/fpenv.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::cplx;

const std::vector<int> kLengths = lengthsAcross({4, 8, 16});

// One element (re, im) with a scale factor through both 16-bit forms, the
// interleaved and the split one: each gives `want`.
struct Row16 {
    // The input ranges over all 16-bit values, while want is never negative and stops at 32767.
    Nux16s re, im;
    int sf;
    Nux16s want;
};
// N is deduced from the table, so rows can be added without keeping a count. Both function
// pointers must take the scale factor last.
template <std::size_t N>
void expectBothForms(const Row16 (&rows)[N], NuxStatus (*inter)(const Nux16sc*, Nux16s*, int, int),
                     NuxStatus (*split)(const Nux16s*, const Nux16s*, Nux16s*, int, int)) {
    for (const Row16& r : rows) {
        Nux16sc s[1] = {{r.re, r.im}};
        Nux16s d[1], re[1] = {r.re}, im[1] = {r.im};
        ASSERT_EQ(inter(s, d, 1, r.sf), nuxStsNoErr);
        EXPECT_EQ(d[0], r.want) << r.re << "," << r.im << " sf " << r.sf;
        ASSERT_EQ(split(re, im, d, 1, r.sf), nuxStsNoErr);
        EXPECT_EQ(d[0], r.want) << r.re << "," << r.im << " sf " << r.sf;
    }
}

// ------------------------------------------------------------------ references

// floor(sqrt(v)) exactly.
std::uint64_t isqrt(std::uint64_t v) {
    // The floating-point root is just a starting guess that may be off either way; the two loops
    // move it until r * r <= v < (r + 1)^2. The callers pass values below 2^60, so the squares
    // cannot overflow.
    std::uint64_t r = std::uint64_t(std::sqrt((long double)v));
    while (r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    return r;
}

// round(sqrt(x) * 2^-sf), ties to even, by integer arithmetic (x < 2^32,
// sf in -14..20), not saturated.
long long roundedRoot(std::uint64_t x, int sf) {
    std::uint64_t k;
    // The sign of this difference tells on which side of k + 1/2 the scaled root lies, and 0 is an
    // exact tie. Multiplying through by 4 keeps the half an integer. Wide has to be signed, since
    // the difference is negative below the midpoint.
    Wide up;  // 4 * x * 4^-sf compared with (2k + 1)^2
    if (sf >= 0) {
        // Dropping the low bits before the root does not change its floor. For x = 9 and sf = 1, k
        // is isqrt(2) = 1 and up is 36 - 9 * 4 = 0: the root 1.5 is a tie, and as k is odd it goes
        // to 2. For x = 25 the tie at 2.5 stays at 2.
        k = isqrt(x >> (2 * sf));
        up = Wide(4) * Wide(x) - Wide(2 * k + 1) * Wide(2 * k + 1) * (Wide(1) << (2 * sf));
    } else {
        // With x below 2^32 and sf no lower than -14, y stays below 2^60 and no bit is shifted
        // out. Scaling up before the root keeps the fraction bits that the result needs.
        const std::uint64_t y = x << (-2 * sf);
        k = isqrt(y);
        up = Wide(4) * Wide(y) - Wide(2 * k + 1) * Wide(2 * k + 1);
    }
    if (up > 0 || (up == 0 && (k & 1))) ++k;
    return (long long)k;
}

// Each square fits an int, at most 2^30, but the sum for (-32768, -32768) is 2^31 and does not.
// That is why the terms are widened before they are added.
std::uint64_t squares16(Nux16s re, Nux16s im) { return std::uint64_t(re * re) + std::uint64_t(im * im); }

// Long double has the exponent range to hold the squares of the largest and the smallest floats,
// so this reference neither overflows nor underflows where single precision would.
long double exactMagnitude(long double re, long double im) { return std::sqrt(re * re + im * im); }

// The estimate route: about 22 correct bits, including the rounding of the
// sum of squares to single precision.
constexpr long double kEstimateRel = 4e-7L;

// ------------------------------------------------------------------ statuses

template <class C, class D>
void expectComplexStatuses(NuxStatus (*fn)(const C*, D*, int), const char* name) {
    // The element types are deduced from the function pointer, so one template serves the double,
    // float and 16-bit forms.
    C src[2] = {};
    Guarded<D> dst(2);
    dst.fillPattern();
    EXPECT_EQ(fn(nullptr, dst.data(), 2), nuxStsNullPtrErr) << name;
    EXPECT_EQ(fn(src, nullptr, 2), nuxStsNullPtrErr) << name;
    // Both arguments are bad here, and the null pointer has to win over the zero length.
    EXPECT_EQ(fn(nullptr, dst.data(), 0), nuxStsNullPtrErr) << name;
    EXPECT_EQ(fn(src, dst.data(), 0), nuxStsSizeErr) << name;
    EXPECT_EQ(fn(src, dst.data(), INT_MIN), nuxStsSizeErr) << name;
    EXPECT_TRUE(dst.untouched()) << name;
}

template <class P, class D>
void expectSplitStatuses(NuxStatus (*fn)(const P*, const P*, D*, int), const char* name) {
    // The split forms have three pointers, and each is made null in turn with the other two valid.
    // The call with a null destination and length 0 fixes the order: pointers first, then the
    // length.
    P re[2] = {}, im[2] = {};
    Guarded<D> dst(2);
    dst.fillPattern();
    EXPECT_EQ(fn(nullptr, im, dst.data(), 2), nuxStsNullPtrErr) << name;
    EXPECT_EQ(fn(re, nullptr, dst.data(), 2), nuxStsNullPtrErr) << name;
    EXPECT_EQ(fn(re, im, nullptr, 2), nuxStsNullPtrErr) << name;
    EXPECT_EQ(fn(re, im, nullptr, 0), nuxStsNullPtrErr) << name;
    EXPECT_EQ(fn(re, im, dst.data(), 0), nuxStsSizeErr) << name;
    EXPECT_EQ(fn(re, im, dst.data(), -3), nuxStsSizeErr) << name;
    EXPECT_TRUE(dst.untouched()) << name;
}

TEST(MagnitudeFamily, Statuses) {
    expectComplexStatuses(nuxsMagnitude_32fc, "Magnitude_32fc");
    expectComplexStatuses(nuxsMagnitude_64fc, "Magnitude_64fc");
    expectComplexStatuses(nuxsMagnitude_16sc32f, "Magnitude_16sc32f");
    expectComplexStatuses(nuxsPowerSpectr_64fc, "PowerSpectr_64fc");
    expectComplexStatuses(nuxsPowerSpectr_32fc, "PowerSpectr_32fc");
    expectComplexStatuses(nuxsPowerSpectr_16sc32f, "PowerSpectr_16sc32f");
    expectSplitStatuses(nuxsMagnitude_32f, "Magnitude_32f");
    expectSplitStatuses(nuxsMagnitude_64f, "Magnitude_64f");
    expectSplitStatuses(nuxsMagnitude_16s32f, "Magnitude_16s32f");
    expectSplitStatuses(nuxsPowerSpectr_64f, "PowerSpectr_64f");
    expectSplitStatuses(nuxsPowerSpectr_32f, "PowerSpectr_32f");
    expectSplitStatuses(nuxsPowerSpectr_16s32f, "PowerSpectr_16s32f");
    // The scaled forms accept every scale factor, and check it never.
    for (int sf : {INT_MIN, -40, 0, 40, INT_MAX}) {
        // The extreme factors need care in the functions: INT_MIN cannot be negated in an int, and
        // shifting by such amounts is undefined. The data are zero, so just the statuses are
        // checked here.
        Nux16sc s16[1] = {};
        Nux16s re[1] = {}, d16[1];
        Nux32sc s32[1] = {};
        Nux32s d32[1];
        EXPECT_EQ(nuxsMagnitude_16sc_Sfs(s16, d16, 1, sf), nuxStsNoErr);
        EXPECT_EQ(nuxsMagnitude_16s_Sfs(re, re, d16, 1, sf), nuxStsNoErr);
        EXPECT_EQ(nuxsMagnitude_32sc_Sfs(s32, d32, 1, sf), nuxStsNoErr);
        EXPECT_EQ(nuxsMagSquared_32sc32s_Sfs(s32, d32, 1, sf), nuxStsNoErr);
        EXPECT_EQ(nuxsPowerSpectr_16sc_Sfs(s16, d16, 1, sf), nuxStsNoErr);
        EXPECT_EQ(nuxsPowerSpectr_16s_Sfs(re, re, d16, 1, sf), nuxStsNoErr);
        EXPECT_EQ(nuxsMagnitude_16sc_Sfs(nullptr, d16, 1, sf), nuxStsNullPtrErr);
        EXPECT_EQ(nuxsMagnitude_16s_Sfs(re, nullptr, d16, 1, sf), nuxStsNullPtrErr);
        EXPECT_EQ(nuxsMagnitude_32sc_Sfs(s32, nullptr, 0, sf), nuxStsNullPtrErr);
        EXPECT_EQ(nuxsMagSquared_32sc32s_Sfs(nullptr, d32, 1, sf), nuxStsNullPtrErr);
        EXPECT_EQ(nuxsPowerSpectr_16sc_Sfs(s16, d16, 0, sf), nuxStsSizeErr);
        EXPECT_EQ(nuxsPowerSpectr_16s_Sfs(re, re, d16, -1, sf), nuxStsSizeErr);
        EXPECT_EQ(nuxsMagnitude_32sc_Sfs(s32, d32, 0, sf), nuxStsSizeErr);
        EXPECT_EQ(nuxsMagSquared_32sc32s_Sfs(s32, d32, 0, sf), nuxStsSizeErr);
    }
}

// ------------------------------------------------------------------ float magnitudes

Check<Nux32f, Nux32f> estimateOfFloats() {
    // A relative bound leaves no room around zero, so a zero element is compared with 0.0f
    // directly. The two unnamed arguments are the index and the length, which matter to checks
    // that treat the tail differently.
    return [](Nux32f got, Nux32f re, Nux32f im, int, int) {
        if (re == 0 && im == 0) return sameOrNaN(got, 0.0f);
        return withinRel(got, exactMagnitude(re, im), kEstimateRel);
    };
}

TEST(Magnitude, FloatEstimateWithinBound) {
    sweepComplex<Nux32fc, Nux32f>("Magnitude_32fc", nuxsMagnitude_32fc, anyFloat, estimateOfFloats(), kLengths);
    sweepSplit<Nux32f, Nux32f>("Magnitude_32f", nuxsMagnitude_32f, anyFloat, estimateOfFloats(), kLengths);
}

TEST(Magnitude, SixteenBitEstimateWithinBound) {
    // The sum of squares is formed exactly in integers, so the tolerance covers the error of the
    // function alone and not of the reference.
    const Check<Nux32f, Nux16s> check = [](Nux32f got, Nux16s re, Nux16s im, int, int) {
        if (re == 0 && im == 0) return sameOrNaN(got, 0.0f);
        return withinRel(got, std::sqrt((long double)squares16(re, im)), kEstimateRel);
    };
    sweepComplex<Nux16sc, Nux32f>("Magnitude_16sc32f", nuxsMagnitude_16sc32f, any16s, check, kLengths);
    sweepSplit<Nux16s, Nux32f>("Magnitude_16s32f", nuxsMagnitude_16s32f, any16s, check, kLengths);
}

TEST(Magnitude, DoubleIsTheRoundedRootOfTheRoundedSum) {
    // The reference does the same steps in double: two squares, a sum and a root, each rounded. An
    // overflowing sum therefore gives infinity in the reference too.
    const Check<Nux64f, Nux64f> check = [](Nux64f got, Nux64f re, Nux64f im, int, int) {
        return sameOrNaN(got, std::sqrt(re * re + im * im));
    };
    sweepComplex<Nux64fc, Nux64f>("Magnitude_64fc", nuxsMagnitude_64fc, anyDouble, check, kLengths);
    sweepSplit<Nux64f, Nux64f>("Magnitude_64f", nuxsMagnitude_64f, anyDouble, check, kLengths);
}

// Special elements, each at every position of a vector of 11 (so that it falls
// into the head, a block and the tail) among ordinary ones.
TEST(Magnitude, SpecialElementsAtEveryPosition) {
    const float inf = INFINITY, nan = NAN, tiny = 1e-40f, big = 3e38f;
    struct Row {
        float re, im;
        long double want;  // NaN: a NaN result
    };
    // In single precision 2e19 squared is 4e38, above FLT_MAX of about 3.4e38, and two squares of
    // 1e-20 add up to the subnormal 2e-40. These rows fail in a function that takes the root of
    // the plain sum without rescaling.
    const Row rows[] = {
        {0.0f, 0.0f, 0},
        {-0.0f, 0.0f, 0},
        {-0.0f, -0.0f, 0},
        {3, 4, 5},
        {inf, 1, INFINITY},
        {-1, -inf, INFINITY},
        {inf, -inf, INFINITY},
        {nan, 1, NAN},
        {0, nan, NAN},
        {inf, nan, NAN},
        // Subnormal sums of squares: a positive magnitude, never -Inf.
        {1e-20f, 1e-20f, exactMagnitude(1e-20f, 1e-20f)},
        {3e-21f, -4e-21f, exactMagnitude(3e-21f, -4e-21f)},
        // Squares that underflow to zero in single precision.
        {tiny, 0, exactMagnitude(tiny, 0)},
        {FLT_TRUE_MIN, -FLT_TRUE_MIN, exactMagnitude(FLT_TRUE_MIN, FLT_TRUE_MIN)},
        {-1e-30f, 2e-30f, exactMagnitude(1e-30f, 2e-30f)},
        // Overflowing sums of squares: finite where the magnitude is.
        {2e19f, 0, 2e19L},
        {-1e38f, 1e38f, exactMagnitude(1e38f, 1e38f)},
        {FLT_MAX, 0, FLT_MAX},
        {big, big, INFINITY},  // the magnitude itself overflows
    };
    for (const Row& r : rows)
        for (int pos = 0; pos < 11; ++pos) {
            // The filler (1.5, -2) has magnitude 2.5, which is what the untouched positions are
            // checked against below.
            std::vector<Nux32fc> v(11, Nux32fc{1.5f, -2.0f});
            std::vector<Nux32f> re(11, 1.5f), im(11, -2.0f);
            v[pos] = {r.re, r.im};
            re[pos] = r.re;
            im[pos] = r.im;
            // Both source offsets are tried. For the split form the destination gets the opposite
            // offset, so source and destination are never offset alike there.
            for (int m : {0, 1}) {
                Guarded<Nux32fc> s(v, m);
                Guarded<Nux32f> a(re, m), b(im, m), d1(11, m), d2(11, 1 - m);
                ASSERT_EQ(nuxsMagnitude_32fc(s.data(), d1.data(), 11), nuxStsNoErr);
                ASSERT_EQ(nuxsMagnitude_32f(a.data(), b.data(), d2.data(), 11), nuxStsNoErr);
                for (Nux32f got : {d1[pos], d2[pos]}) {
                    // NaN and infinite wants fail this test and the next one and so end in
                    // withinRel. The subnormal branch asks for equality because floats are too
                    // coarse there for a relative bound: the FLT_TRUE_MIN pair has a magnitude of
                    // 1.41 times the smallest subnormal, and its nearest float is FLT_TRUE_MIN
                    // itself.
                    if (r.want == 0)
                        EXPECT_TRUE(sameOrNaN(got, 0.0f)) << r.re << "," << r.im << " at " << pos;
                    else if (r.want < FLT_MIN)  // a subnormal magnitude: its nearest float
                        EXPECT_EQ(got, float(r.want)) << r.re << "," << r.im << " at " << pos;
                    else
                        EXPECT_TRUE(withinRel(got, r.want, kEstimateRel)) << r.re << "," << r.im << " at " << pos;
                    EXPECT_FALSE(got < 0) << r.re << "," << r.im;
                }
                // A special element must not disturb its neighbours, for example when a whole
                // block is sent through a rescaling path.
                for (int k = 0; k < 11; ++k)
                    if (k != pos) {
                        EXPECT_TRUE(withinRel(d1[k], 2.5L, kEstimateRel)) << k;
                        EXPECT_TRUE(withinRel(d2[k], 2.5L, kEstimateRel)) << k;
                    }
            }
        }
}

TEST(Magnitude, WorkedValues) {
    Nux64fc d[2] = {{3, 4}, {1e200, 1e200}};
    Nux64f o[2];
    ASSERT_EQ(nuxsMagnitude_64fc(d, o, 2), nuxStsNoErr);
    EXPECT_EQ(o[0], 5.0);
    // The square of 1e200 would be 1e400, beyond the double range, although the magnitude itself
    // would fit.
    EXPECT_EQ(o[1], INFINITY);  // the double forms do not rescale
    Nux16sc s[3] = {{-32768, -32768}, {3, 4}, {0, 0}};
    Nux32f f[3];
    ASSERT_EQ(nuxsMagnitude_16sc32f(s, f, 3), nuxStsNoErr);
    // The largest 16-bit case: the sum of squares is 2^31 and its root is about 46340.95.
    EXPECT_NEAR(f[0], 46340.95f, 0.01f);
    EXPECT_NEAR(f[1], 5.0f, 5e-6f);
    EXPECT_TRUE(sameBits(f[2], 0.0f));
}

// ------------------------------------------------------------------ integer magnitudes

TEST(Magnitude, SixteenBitScaledMatchesExactRounding) {
    for (int sf : {-20, -15, -14, -13, -7, -1, 0, 1, 2, 3, 7, 14, 15, 16, 17, 30}) {
        const Check<Nux16s, Nux16s> check = [sf](Nux16s got, Nux16s re, Nux16s im, int, int) {
            const std::uint64_t x = squares16(re, im);
            long long want;
            // Outside -14 to 17 the answer needs no root. Below -14 a nonzero magnitude is at
            // least 1 and is scaled by 2^15 or more, which saturates. Above 17 the largest
            // magnitude, about 46341, is divided by at least 2^18 and rounds to 0.
            if (sf < -14)
                want = x == 0 ? 0 : 32767;
            else if (sf > 17)
                want = 0;
            else
                want = std::min<long long>(roundedRoot(x, sf), 32767);
            if (got == want) return testing::AssertionSuccess();
            return testing::AssertionFailure() << "got " << got << " want " << want << " for " << re << "," << im
                                               << " sf " << sf;
        };
        const std::vector<int> lengths = lengthsAcross({8}, 20);
        sweepComplex<Nux16sc, Nux16s>("Magnitude_16sc_Sfs", withLast(nuxsMagnitude_16sc_Sfs, sf), any16s, check, lengths);
        sweepSplit<Nux16s, Nux16s>("Magnitude_16s_Sfs", withLast(nuxsMagnitude_16s_Sfs, sf), any16s, check, lengths);
    }
}

// Every sum of squares that decides a rounding: the perfect squares and
// their neighbours at every scale factor (ties and near-ties).
TEST(Magnitude, SixteenBitScaledTiesAndNearTies) {
    std::vector<Nux16sc> v;
    // Each a is taken up to 600 and then one in 97, which keeps the table short while still
    // reaching the upper range.
    for (int a = 0; a <= 32767; a += (a < 600 ? 1 : 97)) {
        // A perfect square has the whole root a, so scaling down can give a true tie, and adding 1
        // to the sum moves it just above. At scale factor 1, (5, 0) is 2.5 and gives 2, while (5,
        // 1) is about 2.55 and gives 3.
        v.push_back({Nux16s(a), 0});
        v.push_back({Nux16s(a), 1});
        // For a above 3000 the sum is a^2 - 2a + 5930, which lies between (a - 1)^2 and a^2, so
        // the root falls between two whole numbers.
        if (a > 0) v.push_back({Nux16s(a - 1), Nux16s(a > 3000 ? 77 : 1)});
    }
    v.push_back({-32768, -32768});
    v.push_back({-32768, 0});
    v.push_back({32767, 32767});
    const int n = int(v.size());
    std::vector<Nux16s> out(v.size());
    for (int sf = -14; sf <= 16; ++sf) {
        ASSERT_EQ(nuxsMagnitude_16sc_Sfs(v.data(), out.data(), n, sf), nuxStsNoErr);
        for (int i = 0; i < n; ++i) {
            const long long want = std::min<long long>(roundedRoot(squares16(v[i].re, v[i].im), sf), 32767);
            ASSERT_EQ(out[i], want) << v[i].re << "," << v[i].im << " sf " << sf;
        }
    }
}

TEST(Magnitude, SixteenBitScaledWorkedValues) {
    // The rows at factors 15 and 16 sit around one half: 16384 / 2^15 is exactly 0.5 and goes to
    // the even 0, 16385 goes to 1, and (-32768, -32768) at 16 is about 0.707 and gives 1.
    const Row16 rows[] = {
        {3, 4, 0, 5},           {1, 1, 0, 1},          {32767, 32767, 0, 32767}, {-32768, -32768, 0, 32767},
        {3, 0, 1, 2},           {5, 0, 1, 2},          {3, 4, 1, 2},             {1, 0, 1, 0},
        {1, 0, -14, 16384},     {2, 0, -14, 32767},    {0, 0, -14, 0},           {-32768, -32768, 15, 1},
        {16384, 0, 15, 0},      {16385, 0, 15, 1},     {-32768, 0, 16, 0},       {-32768, -32768, 16, 1},
        {32767, 32767, 16, 1},  {0, 1, -15, 32767},    {0, 0, -15, 0},           {32767, 32767, 17, 0},
    };
    expectBothForms(rows, nuxsMagnitude_16sc_Sfs, nuxsMagnitude_16s_Sfs);
}

// The 32sc form: the double-precision magnitude, scaled, limited and
// rounded to nearest even whatever the caller's rounding mode.
long long magnitude32Ref(Nux32s re, Nux32s im, int sf) {
    // At these factors a nonzero magnitude, at least 1, is multiplied by 2^31 or more and exceeds
    // the limit. The OR is zero just when both parts are zero.
    if (sf <= -31) return (re | im) ? 2147483647 : 0;
    // The largest magnitude is about 3.04e9, and divided by 2^33 it is about 0.35, which rounds to
    // 0.
    if (sf >= 33) return 0;
    const double r = re, m = im;
    // The limit is applied before the conversion, so the rounded value always fits. nearbyint
    // follows the current rounding mode, so this reference has to be called with rounding to
    // nearest in force.
    const double d = std::min(std::ldexp(std::sqrt(r * r + m * m), -sf), 2147483647.0);
    return (long long)std::nearbyint(d);
}

TEST(Magnitude, ThirtyTwoBitScaled) {
    for (int sf : {-40, -31, -30, -17, -1, 0, 1, 2, 15, 31, 32, 33, 60}) {
        const Check<Nux32s, Nux32s> check = [sf](Nux32s got, Nux32s re, Nux32s im, int, int) {
            const long long want = magnitude32Ref(re, im, sf);
            if (got == want) return testing::AssertionSuccess();
            return testing::AssertionFailure() << "got " << got << " want " << want << " sf " << sf;
        };
        sweepComplex<Nux32sc, Nux32s>("Magnitude_32sc_Sfs", withLast(nuxsMagnitude_32sc_Sfs, sf), any32s, check,
                                      lengthsAcross({2}, 9));
    }
    struct Row {
        Nux32s re, im;
        int sf;
        Nux32s want;
    };
    // (INT_MIN, INT_MIN) has magnitude of about 3037000499.98: it saturates at factor 0, halves to
    // 1518500250 at 1, is about 0.707 and gives 1 at 32, and vanishes at 33.
    const Row rows[] = {{3, 4, -30, 2147483647},       {INT_MIN, INT_MIN, 0, 2147483647},
                        {INT_MIN, INT_MIN, 1, 1518500250}, {INT_MIN, INT_MIN, 32, 1},
                        {INT_MIN, INT_MIN, 33, 0},     {1, 0, -31, 2147483647},
                        {0, 0, -31, 0},                {5, 0, 1, 2},
                        {7, 0, 1, 4}};
    for (const Row& r : rows) {
        Nux32sc s[1] = {{r.re, r.im}};
        Nux32s d[1];
        ASSERT_EQ(nuxsMagnitude_32sc_Sfs(s, d, 1, r.sf), nuxStsNoErr);
        EXPECT_EQ(d[0], r.want) << r.re << "," << r.im << " sf " << r.sf;
    }
}

TEST(Magnitude, ThirtyTwoBitRoundsToNearestUnderAnyModeAndKeepsTheMode) {
    Nux32sc s[3] = {{5, 0}, {7, 0}, {3, 0}};  // 2.5, 3.5 and 1.5 at scale factor 1
    // The three inputs tell the modes apart. Rounding down or toward zero would turn 3.5 into 3,
    // and rounding up would turn 2.5 into 3, so a conversion in the caller's mode fails in each
    // directed case.
    for (unsigned mode : {0x1F80u, 0x3F80u, 0x5F80u, 0x7F80u}) {
        ScopedMxcsr env(mode);
        Nux32s d[3];
        ASSERT_EQ(nuxsMagnitude_32sc_Sfs(s, d, 3, 1), nuxStsNoErr);
        EXPECT_EQ(d[0], 2);
        EXPECT_EQ(d[1], 4);
        EXPECT_EQ(d[2], 2);
        // Flags are masked out of the comparison, so the call may raise them; the rounding mode
        // and the exception masks must come back unchanged.
        EXPECT_EQ(mxcsr() & ~kMxcsrFlags, mode) << std::hex << mode;
    }
}

// ------------------------------------------------------------------ squared magnitude of 32sc

// The squared magnitude through single precision; the last len % 4
// elements form the sum exactly first (x87 at double precision here).
long long magSquaredRef(Nux32s re, Nux32s im, int sf, bool tail) {
    // The factor is a float, so it becomes 0 at sf = 200 and infinity at sf = -200. Both ends are
    // part of the sweep below.
    const float f = float(std::pow(2.0, -double(sf)));
    float v;
    if (tail) {
        v = float(double(re) * re + double(im) * im);
    } else {
        // In a block each part is rounded to single precision before it is squared, and the
        // squares and the sum are rounded again.
        const float r = float(re), m = float(im);
        v = r * r + m * m;
    }
    // Without this exit a zero sum times an infinite factor would be a NaN and would be reported
    // as the limit below.
    if (v == 0) return 0;
    const float p = v * f;
    // An infinite product fails the comparison as well and gives the limit, so the conversion
    // below sees values under 2^31 and nothing else.
    if (!(p < 2147483648.0f)) return 2147483647;
    return (long long)std::nearbyint(p);
}

TEST(MagSquared, BlocksAndTail) {
    ScopedX87 x87(kX87Double);
    for (int sf : {-200, -31, -5, 0, 2, 24, 31, 40, 62, 63, 200}) {
        const Check<Nux32s, Nux32s> check = [sf](Nux32s got, Nux32s re, Nux32s im, int i, int len) {
            // Whether an element is in the tail depends on the length: at length 13, elements 0 to
            // 11 are in blocks and element 12 is the tail.
            const long long want = magSquaredRef(re, im, sf, i >= len - len % 4);
            if (got == want) return testing::AssertionSuccess();
            return testing::AssertionFailure() << "got " << got << " want " << want << " for " << re << "," << im
                                               << " sf " << sf;
        };
        const Gen<Nux32s> gen = [](Rng& rng) {
            // About three quarters of the values stay within 50000, where sums reach 5e9 and so
            // fall on both sides of the limit at factor 0. Full-range values would nearly always
            // saturate at the small factors.
            const int u = rng.uniformInt<int>(0, 3);
            return u == 0 ? any32s(rng) : rng.uniformInt<Nux32s>(-50000, 50000);
        };
        sweepComplex<Nux32sc, Nux32s>("MagSquared_32sc32s_Sfs", withLast(nuxsMagSquared_32sc32s_Sfs, sf), gen, check,
                                      lengthsAcross({4}, 13));
    }
}

TEST(MagSquared, WorkedValues) {
    ScopedX87 x87(kX87Double);
    Nux32sc s[5] = {{46341, 0}, {3, 4}, {16777217, 0}, {0, 0}, {16777217, 0}};
    Nux32s d[5];
    ASSERT_EQ(nuxsMagSquared_32sc32s_Sfs(s, d, 2, 0), nuxStsNoErr);
    // 46341 squared is 2147488281, just above the largest 32-bit result.
    EXPECT_EQ(d[0], 2147483647);
    EXPECT_EQ(d[1], 25);
    ASSERT_EQ(nuxsMagSquared_32sc32s_Sfs(s + 1, d, 1, 2), nuxStsNoErr);
    EXPECT_EQ(d[0], 6);
    // 2^24 + 1 is rounded to single precision before squaring in a block,
    // and squared exactly in the tail.
    ASSERT_EQ(nuxsMagSquared_32sc32s_Sfs(s, d, 5, 24), nuxStsNoErr);
    // Element 2 is in the block: 2^24 + 1 becomes 2^24, and its square 2^48 divided by 2^24 is
    // 16777216. Element 4 is the tail: the exact square 2^48 + 2^25 + 1 rounds to 2^48 + 2^25,
    // which gives 16777218.
    EXPECT_EQ(d[2], 16777216);
    EXPECT_EQ(d[4], 16777218);
    // A zero element stays 0 under an infinite scale.
    ASSERT_EQ(nuxsMagSquared_32sc32s_Sfs(s, d, 5, -300), nuxStsNoErr);
    EXPECT_EQ(d[3], 0);
    EXPECT_EQ(d[0], 2147483647);
}

TEST(MagSquared, ConvertsInTheCallersModeAndClearsInvalidAndUnderflow) {
    // 5/8, 13/8, 2/8, 18/8 and 5/8 (the last one in the tail).
    Nux32sc s[5] = {{1, 2}, {2, 3}, {1, 1}, {3, 3}, {1, 2}};
    for (unsigned mode : {0x1F80u, 0x7F80u}) {
        // The flags are set before the call, so the check at the end shows that the function
        // clears them and does not merely avoid raising them.
        ScopedMxcsr env(mode | 0x11);  // invalid and underflow flags set by the caller
        Nux32s d[5];
        ASSERT_EQ(nuxsMagSquared_32sc32s_Sfs(s, d, 5, 3), nuxStsNoErr);
        // Unlike the magnitude of 32-bit values, this conversion follows the caller: 13/8 gives 2
        // to nearest and 1 toward zero.
        const bool nearest = mode == 0x1F80u;
        EXPECT_EQ(d[0], nearest ? 1 : 0);
        EXPECT_EQ(d[1], nearest ? 2 : 1);
        EXPECT_EQ(d[2], 0);
        EXPECT_EQ(d[3], 2);
        EXPECT_EQ(d[4], nearest ? 1 : 0);
        EXPECT_EQ(mxcsr() & 0x11u, 0u);
        EXPECT_EQ(mxcsr() & ~kMxcsrFlags, mode);
    }
}

// ------------------------------------------------------------------ power spectrum

TEST(PowerSpectr, FloatBlocksAndX87Tail) {
    ScopedX87 x87(kX87Double);
    const Check<Nux32f, Nux32f> f32 = [](Nux32f got, Nux32f re, Nux32f im, int i, int len) {
        // Blocks here are 8 elements, so at length 11 elements 8 to 10 form the tail. There the
        // products are exact in double and the sum is narrowed to float at the end, while in a
        // block each step rounds to float.
        const bool tail = i >= len - len % 8;
        const float want = tail ? float(double(re) * re + double(im) * im) : re * re + im * im;
        return sameOrNaN(got, want);
    };
    const Check<Nux64f, Nux64f> f64 = [](Nux64f got, Nux64f re, Nux64f im, int, int) {
        return sameOrNaN(got, re * re + im * im);  // both routes round to double here
    };
    sweepComplex<Nux32fc, Nux32f>("PowerSpectr_32fc", nuxsPowerSpectr_32fc, anyFloat, f32, kLengths);
    sweepSplit<Nux32f, Nux32f>("PowerSpectr_32f", nuxsPowerSpectr_32f, anyFloat, f32, kLengths);
    sweepComplex<Nux64fc, Nux64f>("PowerSpectr_64fc", nuxsPowerSpectr_64fc, anyDouble, f64, kLengths);
    sweepSplit<Nux64f, Nux64f>("PowerSpectr_64f", nuxsPowerSpectr_64f, anyDouble, f64, kLengths);
}

TEST(PowerSpectr, LastBitOfTheTail) {
    ScopedX87 x87(kX87Double);
    // The square of a is 1 + 2^-11 + 2^-22 + 2^-24 and a little more. In single precision it
    // rounds up by 2^-24, and adding 1 then makes a tie that goes to the even 2 + 2^-11 + 2^-21.
    // The tail rounds the whole sum once and gets 2 + 2^-11 + 2^-22.
    const float a = 1.0f + 0x1p-12f + 0x1p-23f;
    std::vector<Nux32f> re(9, a), im(9, 1.0f), out(9);
    ASSERT_EQ(nuxsPowerSpectr_32f(re.data(), im.data(), out.data(), 9), nuxStsNoErr);
    EXPECT_EQ(out[0], 2.0f + 0x1p-11f + 0x1p-21f);
    EXPECT_EQ(out[7], 2.0f + 0x1p-11f + 0x1p-21f);
    EXPECT_EQ(out[8], 2.0f + 0x1p-11f + 0x1p-22f);
}

TEST(PowerSpectr, SixteenBitExact) {
    const Check<Nux32f, Nux16s> to32f = [](Nux32f got, Nux16s re, Nux16s im, int, int) {
        // The integer sum is exact and can need more than the 24 bits of a float, so the expected
        // value is rounded exactly once.
        return sameOrNaN(got, float((long long)squares16(re, im)));
    };
    sweepComplex<Nux16sc, Nux32f>("PowerSpectr_16sc32f", nuxsPowerSpectr_16sc32f, any16s, to32f, kLengths);
    sweepSplit<Nux16s, Nux32f>("PowerSpectr_16s32f", nuxsPowerSpectr_16s32f, any16s, to32f, kLengths);
    for (int sf : {-30, -15, -14, -9, -1, 0, 1, 3, 15, 30, 31, 32, 33, 1000}) {
        const Check<Nux16s, Nux16s> check = [sf](Nux16s got, Nux16s re, Nux16s im, int, int) {
            const Wide x = Wide(squares16(re, im));
            Wide want;
            // Scaling down truncates instead of rounding. The sum is at most 2^31, so results are
            // already 0 from factor 32 on, and the cut at 40 keeps factors such as 1000 out of the
            // shift.
            if (sf >= 0)
                want = sf >= 40 ? 0 : x / (Wide(1) << sf);
            else if (sf >= -14)
                want = std::min<Wide>(x, 32767) << -sf;
            else
                want = x ? 32767 : 0;
            want = std::min<Wide>(want, 32767);
            if (got == want) return testing::AssertionSuccess();
            return testing::AssertionFailure() << "got " << got << " want " << (long long)want << " sf " << sf;
        };
        const std::vector<int> lengths = lengthsAcross({8}, 20);
        sweepComplex<Nux16sc, Nux16s>("PowerSpectr_16sc_Sfs", withLast(nuxsPowerSpectr_16sc_Sfs, sf), any16s, check,
                                      lengths);
        sweepSplit<Nux16s, Nux16s>("PowerSpectr_16s_Sfs", withLast(nuxsPowerSpectr_16s_Sfs, sf), any16s, check, lengths);
    }
}

TEST(PowerSpectr, WorkedValues) {
    // (1, 2) at factor 3 is 5/8 and gives 0, where the rounding magnitude forms would give 1. 181
    // squared is 32761 and still fits, while 182 squared is 33124 and saturates.
    const Row16 rows[] = {{1, 2, 3, 0},        {-32768, -32768, 0, 32767}, {100, 100, 0, 20000}, {1, 0, 1, 0},
                        {1, 1, 1, 1},        {181, 0, 0, 32761},         {182, 0, 0, 32767},   {1, 0, -14, 16384},
                        {1, 1, -14, 32767},  {0, 0, -15, 0},             {0, -1, -15, 32767}};
    expectBothForms(rows, nuxsPowerSpectr_16sc_Sfs, nuxsPowerSpectr_16s_Sfs);
    Nux16sc s[1] = {{-32768, -32768}};
    Nux32f f[1];
    ASSERT_EQ(nuxsPowerSpectr_16sc32f(s, f, 1), nuxStsNoErr);
    // The largest sum, 2^31, is a power of two and so is exact in a float.
    EXPECT_EQ(f[0], 2147483648.0f);
}

}  // namespace
