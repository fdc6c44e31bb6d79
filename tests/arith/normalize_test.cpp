// Normalize: the divisor checks, the block and tail arithmetic of every type
// (the 32f tail in double precision), the 16-bit conversions under the
// caller's rounding mode, and the MXCSR the integer forms give back.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include <nuxs.h>

#include "lane_harness.h"
#include "support/fpenv.h"

namespace {

using namespace nuxs::test;

// These tests run the Normalize functions on generated and hand-picked input and compare the
// results with arithmetic written out here: subtract, multiply by the reciprocal of the divisor
// and, for the 16-bit forms, scale, round and saturate. The sweeps pass a lambda around the call,
// a data generator and an expected value per element, and most of them share this list of lengths,
// which is built around block sizes. The fixed tables then pin ties, saturation and extreme scale
// factors, and the last test watches the MXCSR before and after the calls. Scoped register changes
// keep one case from leaking into the next.
const std::vector<int> kLengths = lengthsAcross({8, 16, 32}, 40);

TEST(Normalize, ChecksInOrder) {
    Guarded<Nux64fc> s(8), d(8);
    // The pattern has to be in place before the failing calls, because untouched() below relies on
    // it to show that none of them wrote to the destination.
    d.fillPattern();
    auto* s16 = reinterpret_cast<Nux16s*>(s.data());
    auto* d16 = reinterpret_cast<Nux16s*>(d.data());
    auto* s32 = reinterpret_cast<Nux32f*>(s.data());
    auto* d32 = reinterpret_cast<Nux32f*>(d.data());
    auto* s64 = reinterpret_cast<Nux64f*>(s.data());
    auto* d64 = reinterpret_cast<Nux64f*>(d.data());
    // Pointers before the length, the length before the divisor.
    EXPECT_EQ(nuxsNormalize_16s_Sfs(nullptr, d16, 0, 0, 0, 0), -8);
    EXPECT_EQ(nuxsNormalize_16s_Sfs(s16, nullptr, 4, 0, 1, 0), -8);
    // Calls that carry several faults at once show which check runs first: length 0 with divisor 0
    // gives -6, and the zero divisor is reported as -10 once the length is 4.
    EXPECT_EQ(nuxsNormalize_16s_Sfs(s16, d16, 0, 0, 0, 0), -6);
    EXPECT_EQ(nuxsNormalize_16s_Sfs(s16, d16, 4, 0, 0, 0), -10);
    EXPECT_EQ(nuxsNormalize_16sc_Sfs(reinterpret_cast<Nux16sc*>(s16), nullptr, 4, {0, 0}, 0, 0), -8);
    EXPECT_EQ(nuxsNormalize_16sc_Sfs(reinterpret_cast<Nux16sc*>(s16), reinterpret_cast<Nux16sc*>(d16), -1, {0, 0}, 0, 0), -6);
    EXPECT_EQ(nuxsNormalize_16sc_Sfs(reinterpret_cast<Nux16sc*>(s16), reinterpret_cast<Nux16sc*>(d16), 4, {0, 0}, 0, 0), -10);
    // Zeros of both signs, subnormals and NaN are all refused. 0x1p-127f is half of FLT_MIN, so it
    // is subnormal although it is an exact power of two.
    for (Nux32f bad : {0.0f, -0.0f, 1e-39f, -1e-39f, std::nanf(""), 0x1p-127f}) {
        EXPECT_EQ(nuxsNormalize_32f(s32, d32, 4, 0, bad), -10) << bad;
        EXPECT_EQ(nuxsNormalize_32fc(reinterpret_cast<Nux32fc*>(s32), reinterpret_cast<Nux32fc*>(d32), 4, {0, 0}, bad), -10);
    }
    EXPECT_EQ(nuxsNormalize_32f(nullptr, d32, 4, 0, 0), -8);
    EXPECT_EQ(nuxsNormalize_32f(s32, d32, 0, 0, 0), -6);
    // 1e-308 looks ordinary but lies below DBL_MIN, about 2.2e-308, so it counts as subnormal
    // here.
    for (Nux64f bad : {0.0, 1e-308, -1e-310, std::nan("")}) {
        EXPECT_EQ(nuxsNormalize_64f(s64, d64, 4, 0, bad), -10) << bad;
        EXPECT_EQ(nuxsNormalize_64fc(reinterpret_cast<Nux64fc*>(s64), reinterpret_cast<Nux64fc*>(d64), 4, {0, 0}, bad), -10);
    }
    EXPECT_EQ(nuxsNormalize_64fc(nullptr, reinterpret_cast<Nux64fc*>(d64), 4, {0, 0}, 0), -8);
    EXPECT_EQ(nuxsNormalize_64f(s64, d64, 0, 0, 0), -6);
    // This must stay ahead of the two calls below, which succeed and write to d.
    EXPECT_TRUE(d.untouched());
    // The smallest normal values pass.
    EXPECT_EQ(nuxsNormalize_32f(s32, d32, 1, 0, -FLT_MIN), 0);
    EXPECT_EQ(nuxsNormalize_64f(s64, d64, 1, 0, DBL_MIN), 0);
}

// Real floats: blocks of 8 in single precision, the rest in double.
TEST(Normalize, Float32BlocksInSingleTailInDouble) {
    // The divisors 3, -7 and 0.1 have reciprocals that are inexact in binary, so the single and
    // double paths can round apart. With 1e30 the results are tiny but still normal singles.
    const std::pair<Nux32f, Nux32f> cases[] = {{0.0f, 3.0f}, {1.5f, -7.0f}, {-3.25f, 0.1f}, {2.0f, 1e30f}};
    for (const auto& [sub, div] : cases) {
        const Nux32f c = 1.0f / div;
        sweepUnary<Nux32f, Nux32f>(
            "Normalize_32f", {[=](const Nux32f* s, Nux32f* d, int n) { return nuxsNormalize_32f(s, d, n, sub, div); }, {}},
            kLengths, [](Rng& r, int n) { return r.reals<Nux32f>(static_cast<std::size_t>(n), -1e4, 1e4); },
            [=](const auto& s, std::size_t i) {
                // The split depends on the whole length, not on the index alone: with 9 elements,
                // 0 to 7 are block elements and 8 is the tail, while with 7 elements blocks is 0
                // and all of them are tail.
                const std::size_t blocks = s.size() - s.size() % 8;
                if (i < blocks) return Nux32f((s[i] - sub) * c);
                // The tail widens the operands before subtracting and takes the reciprocal in
                // double, so rounding to single happens once, at the end. Using c here would bring
                // back the error of the single reciprocal.
                return Nux32f((double(s[i]) - double(sub)) * (1.0 / double(div)));
            });
    }
    // The figure of the contract: 10 / 3 in a block and in the tail.
    Nux32f x[9], y[9];
    // In single, 1 / 3 rounds up to about 0.33333334, and ten times that rounds to 3.3333335. In
    // double the product stays close enough to 10 / 3 to round to the neighbour below, 3.3333333.
    for (auto& v : x) v = 10.0f;
    ASSERT_EQ(nuxsNormalize_32f(x, y, 9, 0.0f, 3.0f), 0);
    EXPECT_EQ(y[0], 3.3333335f);
    EXPECT_EQ(y[8], 3.3333333f);
    // Seven elements form no block, so even y[0] now takes the double path and changes its value
    // from the call above.
    ASSERT_EQ(nuxsNormalize_32f(x, y, 7, 0.0f, 3.0f), 0);
    EXPECT_EQ(y[0], 3.3333333f);
    // An infinite divisor passes and gives zeros for finite elements.
    ASSERT_EQ(nuxsNormalize_32f(x, y, 9, 1.0f, std::numeric_limits<float>::infinity()), 0);
    for (Nux32f v : y) EXPECT_EQ(v, 0.0f);
}

// The expected values below never look at the length, so a tail computed in another precision than
// the blocks would show up as a mismatch.
TEST(Normalize, OtherFloatsUseOneArithmeticThroughout) {
    const Nux32fc sub32 = {0.5f, -2.0f};
    // The reference multiplies by the rounded reciprocal and does not divide. The two differ: for
    // a difference of 10, multiplying gives 3.3333335 and dividing gives 3.3333333.
    const Nux32f div32 = 3.0f, c32 = 1.0f / div32;
    sweepUnary<Nux32fc, Nux32fc>(
        "Normalize_32fc", {[=](const Nux32fc* s, Nux32fc* d, int n) { return nuxsNormalize_32fc(s, d, n, sub32, div32); }, {}},
        kLengths,
        [](Rng& r, int n) {
            std::vector<Nux32fc> v(static_cast<std::size_t>(n));
            for (auto& x : v) x = {Nux32f(r.uniform(-1e4, 1e4)), Nux32f(r.uniform(-1e4, 1e4))};
            return v;
        },
        [=](const auto& s, std::size_t i) { return Nux32fc{(s[i].re - sub32.re) * c32, (s[i].im - sub32.im) * c32}; },
        [](const Nux32fc& a, const Nux32fc& b) { return sameValue(a.re, b.re) && sameValue(a.im, b.im); });
    const Nux64f sub = 0.25, div = -3.0, f = 1.0 / div;
    sweepUnary<Nux64f, Nux64f>(
        "Normalize_64f", {[=](const Nux64f* s, Nux64f* d, int n) { return nuxsNormalize_64f(s, d, n, sub, div); }, {}},
        kLengths, [](Rng& r, int n) { return r.reals<Nux64f>(static_cast<std::size_t>(n), -1e4, 1e4); },
        [=](const auto& s, std::size_t i) { return (s[i] - sub) * f; });
    const Nux64fc subc = {1.0, -1.0};
    sweepUnary<Nux64fc, Nux64fc>(
        "Normalize_64fc", {[=](const Nux64fc* s, Nux64fc* d, int n) { return nuxsNormalize_64fc(s, d, n, subc, div); }, {}},
        kLengths,
        [](Rng& r, int n) {
            std::vector<Nux64fc> v(static_cast<std::size_t>(n));
            for (auto& x : v) x = {r.uniform(-1e4, 1e4), r.uniform(-1e4, 1e4)};
            return v;
        },
        [=](const auto& s, std::size_t i) { return Nux64fc{(s[i].re - subc.re) * f, (s[i].im - subc.im) * f}; },
        [](const Nux64fc& a, const Nux64fc& b) { return sameValue(a.re, b.re) && sameValue(a.im, b.im); });
}

// The single-precision arithmetic of the integer forms, written out: the
// difference, times fl(1 / vDiv), times the scale, each product rounded to
// single, then rounded to an integer (nearest, ties to even) and saturated.
Nux16s normalize16Ref(int t, int vDiv, float scale) {
    // INT_MAX is not a single value and converts to 2^31, so its reciprocal is exactly 2^-31.
    // INT_MIN converts exactly.
    const float c = 1.0f / float(vDiv);
    // A difference of two 16-bit values lies within 65535 of zero and converts to single exactly,
    // so only the product rounds here.
    const float q = float(t) * c;
    const float f = q * scale;
    // nearbyint follows the current rounding mode, so ties go to even only while the default mode
    // is set. Widening to double first changes nothing in the value.
    const double r = std::nearbyint(double(f));
    // Clamping comes before the cast because converting an out-of-range floating value to a 16-bit
    // integer is undefined.
    return Nux16s(r < -32768 ? -32768 : (r > 32767 ? 32767 : r));
}

TEST(Normalize, Integer16FollowTheirSinglePrecisionArithmetic) {
    for (const int div : {1, -1, 2, 3, 7, 10, -1000, 65536, INT_MAX, INT_MIN})
        for (const int sf : {-16, -3, 0, 1, 4, 15}) {
            // A positive factor divides and a negative one multiplies: sf 4 gives 1/16 and sf -3
            // gives 8.
            const float scale = std::ldexp(1.0f, -sf);
            // The remainder keeps the sign of div and stays within 999, so it fits 16 bits and can
            // be negated for the imaginary part: INT_MAX gives 647 and INT_MIN gives -648.
            const Nux16s sub = Nux16s(div % 1000);
            sweepUnary<Nux16s, Nux16s>(
                "Normalize_16s",
                {[=](const Nux16s* s, Nux16s* d, int n) { return nuxsNormalize_16s_Sfs(s, d, n, sub, div, sf); }, {}},
                lengthsAcross({8}, 20), [](Rng& r, int n) { return r.ints<Nux16s>(static_cast<std::size_t>(n), -32768, 32767); },
                [=](const auto& s, std::size_t i) { return normalize16Ref(s[i] - sub, div, scale); });
            const Nux16sc subc = {sub, Nux16s(-sub)};
            sweepUnary<Nux16sc, Nux16sc>(
                "Normalize_16sc",
                {[=](const Nux16sc* s, Nux16sc* d, int n) { return nuxsNormalize_16sc_Sfs(s, d, n, subc, div, sf); }, {}},
                lengthsAcross({8}, 20),
                [](Rng& r, int n) {
                    std::vector<Nux16sc> v(static_cast<std::size_t>(n));
                    for (auto& x : v) x = {r.uniformInt<Nux16s>(-32768, 32767), r.uniformInt<Nux16s>(-32768, 32767)};
                    return v;
                },
                [=](const auto& s, std::size_t i) {
                    return Nux16sc{normalize16Ref(s[i].re - subc.re, div, scale), normalize16Ref(s[i].im - subc.im, div, scale)};
                },
                [](const Nux16sc& a, const Nux16sc& b) { return a.re == b.re && a.im == b.im; });
        }
}

TEST(Normalize, Integer16FiguresOfTheContract) {
    struct Row { Nux16s x, sub; int div, sf; Nux16s want; };
    const Row rows[] = {{1, 0, 2, 0, 0},          {3, 0, 2, 0, 2},          {-1, 0, 2, 0, 0},      {-3, 0, 2, 0, -2},
                        {3, 0, 3, 0, 1},          {32767, -32768, 1, 0, 32767}, {32767, -32768, -1, 0, -32768},
                        {5, 0, 1, -3, 40},        {5000, 0, 1, -3, 32767},  {32767, -32768, 1, 0, 32767},
                        {-32768, -32768, 1, 0, 0}, {-32768, 0, -1, 0, 32767}, {5, 0, 2, 0, 2}, {7, 0, 2, 0, 4}};
    // Each row fills the whole vector with one value, so the element path and the block path must
    // agree on the same figure, for example 5 / 2 = 2.5 giving 2 and 7 / 2 = 3.5 giving 4.
    for (auto r : rows)
        for (int len : {1, 8, 9}) {  // the element path, a block, a block and a tail
            std::vector<Nux16s> x(static_cast<std::size_t>(len), r.x), y(static_cast<std::size_t>(len));
            ASSERT_EQ(nuxsNormalize_16s_Sfs(x.data(), y.data(), len, r.sub, r.div, r.sf), 0);
            for (Nux16s v : y) EXPECT_EQ(v, r.want) << r.x << " - " << r.sub << " / " << r.div << " sf " << r.sf << " len " << len;
        }
    // The parts of 16sc go their own ways with the same divisor.
    Nux16sc c[9], o[9];
    // The subtrahend differs by part: (7 - 1) / 3 is 2 and (-7 + 1) / 3 is -2.
    for (auto& v : c) v = {7, -7};
    ASSERT_EQ(nuxsNormalize_16sc_Sfs(c, o, 9, {1, -1}, 3, 0), 0);
    for (auto v : o) EXPECT_TRUE(v.re == 2 && v.im == -2);
}

TEST(Normalize, Integer16ScaleFactorsBeyondTheSingleRange) {
    // Above 126 every result is 0; below -127 a zero difference stays 0 and
    // a nonzero quotient saturates by its sign, whatever the divisor.
    std::vector<Nux16s> x = {0, 1, -1, 32767, -32768, 5, 0, 9, -9};
    std::vector<Nux16s> y(x.size());
    // From 127 on, the scale 2^-sf is below the smallest normal single.
    for (int sf : {127, 128, 1000, INT_MAX}) {
        ASSERT_EQ(nuxsNormalize_16s_Sfs(x.data(), y.data(), int(x.size()), 0, 3, sf), 0);
        for (Nux16s v : y) EXPECT_EQ(v, 0) << "sf " << sf;
    }
    // 2^127 is the last power of two that single can hold. From -128 on the scale would be
    // infinite, and zero times infinity is NaN, which is why x contains zeros. INT_MIN also cannot
    // be negated within int.
    for (int sf : {-127, -128, -1000, INT_MIN})
        for (int div : {3, -3, INT_MAX}) {
            ASSERT_EQ(nuxsNormalize_16s_Sfs(x.data(), y.data(), int(x.size()), 0, div, sf), 0);
            for (std::size_t i = 0; i < x.size(); ++i) {
                // The sign of the quotient decides the limit: -9 / -3 is positive and must give
                // 32767. Even 1 / INT_MAX, about 2^-31, becomes 2^96 at sf -127 and saturates.
                const int sign = (x[i] > 0) - (x[i] < 0);
                const int want = sign * (div > 0 ? 1 : -1);
                EXPECT_EQ(y[i], want > 0 ? 32767 : (want < 0 ? -32768 : 0)) << x[i] << " / " << div << " sf " << sf;
            }
        }
    Nux16sc c[3] = {{0, 4}, {-4, 0}, {0, 0}}, o[3];
    ASSERT_EQ(nuxsNormalize_16sc_Sfs(c, o, 3, {0, 0}, 1, INT_MIN), 0);
    EXPECT_TRUE(o[0].re == 0 && o[0].im == 32767 && o[1].re == -32768 && o[1].im == 0 && o[2].re == 0 && o[2].im == 0);
}

TEST(Normalize, Integer16RoundInTheCallersModeAndClearOnlyTheInvalidFlag) {
    std::vector<Nux16s> x(17, 3), y(17);
    {
        // Both rounding bits, 0x6000, are set and the exceptions stay masked. 3 / 2 = 1.5 then
        // gives 1, where the default mode would give 2.
        ScopedMxcsr rz(0x7F80);  // toward zero
        ASSERT_EQ(nuxsNormalize_16s_Sfs(x.data(), y.data(), 17, 0, 2, 0), 0);
        for (Nux16s v : y) EXPECT_EQ(v, 1);
        // Converting 1.5 is inexact, yet the precision flag may not remain in the register.
        EXPECT_EQ(mxcsr(), 0x7F80u);
    }
    // The starting values hold no flag, invalid, invalid with overflow, and precision. A preset
    // invalid flag is expected to be cleared too, so 0x1F89 must come back as 0x1F88.
    for (unsigned before : {0x1F80u, 0x1F81u, 0x1F89u, 0x1FA0u}) {
        // 32767 - (-32768) times 2^20 overflows single: the conversion raises
        // the invalid flag, which must not survive the call; the caller's
        // other flags (overflow, precision) must.
        ScopedMxcsr env(before);
        // The scaled value is 65535 * 2^20, about 6.9e10, far past the 32-bit integer range, and
        // must still end as 32767. Element 16 is the one left over after two blocks of 8.
        std::vector<Nux16s> big(17, 32767);
        ASSERT_EQ(nuxsNormalize_16s_Sfs(big.data(), y.data(), 17, -32768, 1, -20), 0);
        EXPECT_EQ(y[16], 32767);
        EXPECT_EQ(mxcsr(), before & ~1u) << std::hex << before;
        // The differences are -65535 and 65535, so the two parts saturate in opposite directions.
        std::vector<Nux16sc> bc(9, Nux16sc{-32768, 32767}), oc(9);
        ASSERT_EQ(nuxsNormalize_16sc_Sfs(bc.data(), oc.data(), 9, {32767, -32768}, 1, -20), 0);
        // The first call has already cleared any preset invalid flag, so one seen here would come
        // from the complex form itself.
        EXPECT_EQ(mxcsr(), before & ~1u) << std::hex << before;
        EXPECT_TRUE(oc[8].re == -32768 && oc[8].im == 32767);
    }
}

}  // namespace
