// The inverse threshold of real and complex vectors.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

#include <nuxs.h>

#include "cplx_harness.h"
#include "support/fpenv.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::cplx;

const std::vector<int> kLengths = lengthsAcross({2, 4, 8}, 40);

// The floored reciprocal 1/(sign(x) max(|x|, level)), a NaN counting as the
// level with its sign bit, in long double.
long double floorReciprocal(long double x, long double level) {
    if (level == 0) return 1 / x;
    // The NaN test has to come first: std::max(NaN, level) returns its first argument, because the
    // comparison is false.
    const long double y = std::isnan(x) ? level : std::max(std::fabs(x), level);
    // The sign bit decides rather than x < 0, so -0.0 and a negative NaN count as negative. With
    // level 0.5, -0.1 floors to 0.5 and gives -2, and -0.0 gives -2 as well.
    return (std::signbit(x) ? -1 : 1) / y;
}

template <class F>
testing::AssertionResult reciprocalWithin(F got, long double want, long long ulps) {
    if (std::isnan(want)) return std::isnan(got) ? testing::AssertionSuccess() : testing::AssertionFailure() << got;
    // Rounding to F comes before the class test, since a finite long double may overflow to
    // infinity or underflow to zero in F.
    const F w = F(want);
    // Infinities and zeros must match bit for bit, which also pins the sign of a zero.
    if (std::isinf(w) || w == 0) {
        if (sameBits(got, w)) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "got " << got << " want " << w;
    }
    // Signs must agree first, so that two tiny values on either side of zero cannot pass as close
    // neighbours.
    if (std::signbit(got) == std::signbit(w) && ulpDistance(got, w) <= ulps) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << got << " want " << w << " (" << ulpDistance(got, w) << " ulps)";
}

template <class T>
T realOperand(Rng& rng, T level) {
    switch (rng.uniformInt<int>(0, 19)) {
        case 0: return T(0);
        case 1: return T(-0.0);
        case 2: return T(INFINITY);
        case 3: return T(-INFINITY);
        case 4: return T(NAN);
        case 5: return -level;
        case 6: return std::numeric_limits<T>::denorm_min() * 3;
        case 7: return std::numeric_limits<T>::max() / 3;
        default: return T(rng.uniform(-4, 4));
    }
}

// Both forms over every length and misalignment; the status is 4 exactly
// when the level is zero and some element is zero.
template <class T>
void realSweep(NuxStatus (*two)(const T*, T*, int, T), NuxStatus (*inPlace)(T*, int, T), T level, long long ulps,
               const char* name) {
    Rng rng;
    for (int len : kLengths)
        for (int m : kMisalignments) {
            // v stays unmodified as the source of the expected values, because the in-place call
            // overwrites io.
            std::vector<T> v(static_cast<std::size_t>(len));
            bool zero = false;
            // The comparison counts -0.0 as a zero, but not a NaN.
            for (auto& x : v) x = realOperand<T>(rng, level), zero |= x == 0;
            // For an integer m, 3 - m never equals m, so source and destination always get
            // different misalignments. The in-place buffer takes the next one, wrapping from 3 to
            // 0.
            Guarded<T> src(v, m), dst(len, 3 - m), io(v, (m + 1) & 3);
            const NuxStatus want = level == 0 && zero ? nuxStsInvZero : nuxStsNoErr;
            ASSERT_EQ(two(src.data(), dst.data(), len, level), want) << name << " len " << len;
            ASSERT_EQ(inPlace(io.data(), len, level), want) << name << " len " << len;
            for (int i = 0; i < len; ++i) {
                const long double r = floorReciprocal(v[i], level);
                ASSERT_TRUE(reciprocalWithin(dst[i], r, ulps)) << name << " of " << v[i] << " level " << level << " len " << len;
                ASSERT_TRUE(reciprocalWithin(io[i], r, ulps)) << name << " in place, of " << v[i];
            }
            EXPECT_GUARDS(dst);
            EXPECT_GUARDS(io);
        }
}

TEST(ThresholdInv, RealEveryPosition) {
    // -0.0f must behave as level 0, not as a negative level. The reciprocal of 1e-40f overflows,
    // so floored elements are expected to be infinite. Above 1e38f only the infinities and max / 3
    // (about 1.13e38) escape the floor.
    for (float level : {0.0f, -0.0f, 0.5f, 3.0f, 1e-40f, 1e38f})
        realSweep<Nux32f>(nuxsThreshold_LTInv_32f, nuxsThreshold_LTInv_32f_I, level, 3, "LTInv_32f");
    for (double level : {0.0, -0.0, 0.5, 3.0, 1e-310, 1e300})
        realSweep<Nux64f>(nuxsThreshold_LTInv_64f, nuxsThreshold_LTInv_64f_I, level, 2, "LTInv_64f");
}

TEST(ThresholdInv, Statuses) {
    Guarded<Nux32f> f(3);
    Guarded<Nux64f> d(3);
    Guarded<Nux32fc> fc(3);
    Guarded<Nux64fc> dc(3);
    // The pattern lets untouched() at the end show that no rejected call wrote to its buffers.
    f.fillPattern(), d.fillPattern(), fc.fillPattern(), dc.fillPattern();
    // Even a subnormal negative level is an error, as is NaN; -0.0 is left out because it is a
    // valid level.
    for (float bad : {-1.0f, -1e-40f, -INFINITY, NAN}) {
        EXPECT_EQ(nuxsThreshold_LTInv_32f(f.data(), f.data(), 3, bad), nuxStsThreshNegLevelErr);
        EXPECT_EQ(nuxsThreshold_LTInv_32f_I(f.data(), 3, bad), nuxStsThreshNegLevelErr);
        EXPECT_EQ(nuxsThreshold_LTInv_32fc(fc.data(), fc.data(), 3, bad), nuxStsThreshNegLevelErr);
        EXPECT_EQ(nuxsThreshold_LTInv_32fc_I(fc.data(), 3, bad), nuxStsThreshNegLevelErr);
    }
    for (double bad : {-1.0, -1e-310, (double)NAN}) {
        EXPECT_EQ(nuxsThreshold_LTInv_64f(d.data(), d.data(), 3, bad), nuxStsThreshNegLevelErr);
        EXPECT_EQ(nuxsThreshold_LTInv_64f_I(d.data(), 3, bad), nuxStsThreshNegLevelErr);
        EXPECT_EQ(nuxsThreshold_LTInv_64fc(dc.data(), dc.data(), 3, bad), nuxStsThreshNegLevelErr);
        EXPECT_EQ(nuxsThreshold_LTInv_64fc_I(dc.data(), 3, bad), nuxStsThreshNegLevelErr);
    }
    // Calls with two bad arguments fix the order of the checks: a null pointer wins over a bad
    // level here and over a zero length on the next line, and a bad length wins over a bad level
    // further down. A length of 0 is an error too.
    EXPECT_EQ(nuxsThreshold_LTInv_32f(nullptr, f.data(), 3, -1), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsThreshold_LTInv_64f(d.data(), nullptr, 0, 1), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsThreshold_LTInv_32fc_I(nullptr, 3, 1), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsThreshold_LTInv_64fc_I(dc.data(), 0, -1), nuxStsSizeErr);
    EXPECT_EQ(nuxsThreshold_LTInv_32f_I(f.data(), -1, 1), nuxStsSizeErr);
    EXPECT_TRUE(f.untouched() && d.untouched() && fc.untouched() && dc.untouched());
}

TEST(ThresholdInv, RealWorkedValues) {
    Nux32f a[6] = {0.25f, 0.0f, -0.1f, -0.0f, 4.0f, -NAN}, b[6];
    ASSERT_EQ(nuxsThreshold_LTInv_32f(a, b, 6, 0.5f), nuxStsNoErr);
    const Nux32f want[6] = {2, 2, -2, -2, 0.25f, -2};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(b[i], want[i], 2e-6f) << i;
    Nux32f c[6] = {2, 0, -0.0f, INFINITY, -INFINITY, NAN}, e[6];
    ASSERT_EQ(nuxsThreshold_LTInv_32f(c, e, 6, 0.0f), nuxStsInvZero);
    EXPECT_NEAR(e[0], 0.5f, 1e-6f);
    EXPECT_EQ(e[1], INFINITY);
    EXPECT_EQ(e[2], -INFINITY);
    EXPECT_TRUE(sameBits(e[3], 0.0f));
    EXPECT_TRUE(sameBits(e[4], -0.0f));
    EXPECT_TRUE(std::isnan(e[5]));
    // The same data with length 1 reads just the leading 2, so the zeros behind it must not raise
    // the warning.
    EXPECT_EQ(nuxsThreshold_LTInv_32f(c, e, 1, 0.0f), nuxStsNoErr);
    // One zero anywhere among powers of two: +Inf there, exact reciprocals elsewhere.
    for (int len = 1; len <= 20; ++len)
        for (int z = 0; z < len; ++z) {
            std::vector<Nux64f> v(len), o(len);
            // Signs alternate and exponents start at -7, so v begins 2^-7, -2^-6 and the results
            // 128, -64. Powers of two have exact reciprocals, which permits the equality test
            // below.
            for (int i = 0; i < len; ++i) v[i] = std::ldexp(i % 2 ? -1.0 : 1.0, i - 7);
            v[z] = 0;
            ASSERT_EQ(nuxsThreshold_LTInv_64f(v.data(), o.data(), len, -0.0), nuxStsInvZero);
            for (int i = 0; i < len; ++i) ASSERT_EQ(o[i], i == z ? INFINITY : 1 / v[i]) << len << " " << i;
        }
    // A lone infinity among equal values shows whether handling it disturbs its neighbours, which
    // must still be exactly the rounded 1/3.
    Nux64f g[8] = {3, 3, 3, 3, -INFINITY, 3, 3, 3}, h[8];
    ASSERT_EQ(nuxsThreshold_LTInv_64f(g, h, 8, 0.5), nuxStsNoErr);
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(sameBits(h[i], i == 4 ? -0.0 : 1.0 / 3)) << i;
    Nux64f k[4] = {0.25, -0.25, 2, -INFINITY}, l[4];
    ASSERT_EQ(nuxsThreshold_LTInv_64f(k, l, 4, 0.5), nuxStsNoErr);
    EXPECT_EQ(l[0], 2);
    EXPECT_EQ(l[1], -2);
    EXPECT_EQ(l[2], 0.5);
    EXPECT_TRUE(sameBits(l[3], -0.0));
}

// Operands outside the estimate's range still give their reciprocals.
TEST(ThresholdInv, RealSubnormalAndHugeOperands) {
    // The reciprocals are, in order, about 1e38, -infinity (5e38 overflows), subnormal 1e-38,
    // subnormal -3.3e-39 and +infinity. None of the operands is zero, so the infinite results come
    // with no warning.
    Nux32f a[5] = {1e-38f, -2e-39f, 1e38f, -3e38f, 1e-45f}, b[5];
    ASSERT_EQ(nuxsThreshold_LTInv_32f(a, b, 5, 0.0f), nuxStsNoErr);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(b[i], 1.0f / a[i]) << i;  // finite, subnormal or infinite as they are
    Nux32f c[2] = {0.0f, 1e-42f}, e[2];
    ASSERT_EQ(nuxsThreshold_LTInv_32f(c, e, 2, 1e-39f), nuxStsNoErr);  // a subnormal level
    // Both elements lie below the level and become 1/1e-39, which overflows float to +infinity.
    // The status stays clean because the zero was floored before the division.
    EXPECT_EQ(e[0], 1.0f / 1e-39f);
    EXPECT_EQ(e[1], 1.0f / 1e-39f);
}

TEST(ThresholdInv, RealFloatingPointEnvironment) {
    Nux32f a[9] = {0, 1, 2, 3, 4, 5, 6, 7, NAN}, b[9];
    // The control words cover a zero-divide flag that is already set, the default state, every
    // exception unmasked, and rounding toward zero with denormals read as zero.
    for (unsigned before : {0x1F80u | 0x04u, 0x1F80u, 0x0000u /* all unmasked */, 0x7FC0u}) {
        ScopedMxcsr env(before);
        EXPECT_EQ(nuxsThreshold_LTInv_32f(a, b, 9, 0.0f), nuxStsInvZero);
        EXPECT_EQ(mxcsr(), before) << std::hex << before;  // exactly the caller's, flags included
        EXPECT_EQ(nuxsThreshold_LTInv_32f(a, b, 9, 2.0f), nuxStsNoErr);
        EXPECT_EQ(mxcsr(), before) << std::hex << before;
    }
    // The 0 and the 1e-310 would cause a zero-divide and an overflow if divided directly under the
    // unmasked state below.
    Nux64f d[5] = {0, 1, 3, NAN, 1e-310}, e[5];
    {
        ScopedMxcsr env(0x1F80 & ~0x0600u);  // zero-divide and overflow unmasked
        EXPECT_EQ(nuxsThreshold_LTInv_64f(d, e, 5, 0.0), nuxStsInvZero);
        EXPECT_EQ(mxcsr(), 0x1F80u & ~0x0600u);
    }
    {
        ScopedMxcsr env(0x1F80);
        // Starting at d + 1 with length 2 leaves just 1 and 3, whose reciprocals can raise nothing
        // beyond inexact.
        EXPECT_EQ(nuxsThreshold_LTInv_64f(d + 1, e, 2, 0.0), nuxStsNoErr);
        EXPECT_EQ(mxcsr() & ~0x20u, 0x1F80u);  // only inexact may be raised
    }
}

// ------------------------------------------------------------------ complex

// conj(z) / (|z| level) inside the circle, 1/z outside it, (1/level, 0) for
// (0, 0); plain 1/z for level 0.
void complexReciprocal(long double re, long double im, long double level, long double& r, long double& i) {
    // The square is taken in long double, whose wider x87 exponent range holds values such as
    // 1e-400 that underflow double.
    const long double m = re * re + im * im;
    if (level > 0 && m < level * level) {
        // Without this case the scale below would be infinite, and zero times infinity is NaN.
        if (m == 0) {
            r = 1 / level, i = 0;
            return;
        }
        // For (0.3, 0.4) and level 2, m is 0.25 and g is 1 / (0.5 * 2) = 1, giving (0.3, -0.4). On
        // the circle itself this formula and 1/z agree.
        const long double g = 1 / (std::sqrt(m) * level);
        r = re * g, i = -im * g;
        return;
    }
    r = re / m, i = -im / m;
}

template <class C, class L>
void complexSweep(NuxStatus (*two)(const C*, C*, int, L), NuxStatus (*inPlace)(C*, int, L), L level,
                  long double rel, const char* name) {
    using P = decltype(C::re);
    Rng rng;
    for (int len : kLengths)
        for (int m : kMisalignments) {
            std::vector<C> v(static_cast<std::size_t>(len));
            bool zero = false;
            // An element counts as zero when both parts are zero, of either sign.
            for (auto& x : v) x = nearCircle<C>(rng, double(level), level > 0 ? double(level) : 1, 4), zero |= x.re == 0 && x.im == 0;
            Guarded<C> src(v, m), dst(len, 3 - m), io(v, (m + 1) & 3);
            const NuxStatus want = level == 0 && zero ? nuxStsInvZero : nuxStsNoErr;
            ASSERT_EQ(two(src.data(), dst.data(), len, level), want) << name;
            ASSERT_EQ(inPlace(io.data(), len, level), want) << name;
            for (int i = 0; i < len; ++i) {
                const C x = v[i];
                for (const C& got : {dst[i], io[i]}) {
                    // Zeros are checked apart from the reference, which would compute 0/0 for them
                    // at level 0.
                    if (x.re == 0 && x.im == 0) {
                        const P inf = P(INFINITY);
                        // +Inf (64fc) or an infinity signed like the zero real part (32fc).
                        if (level == 0) {
                            ASSERT_TRUE(std::isinf(got.re) && got.im == 0) << name;
                        }
                        if (level == 0 && sizeof(P) == 4) {
                            ASSERT_EQ(got.re, std::signbit(x.re) ? -inf : inf);
                        }
                        if (level > 0) {
                            // The absolute value admits either sign, since 32fc carries over the
                            // sign of a zero real part and 64fc does not.
                            ASSERT_NEAR(std::fabs(got.re), 1 / (double)level, 2e-6 / (double)level) << name;
                        }
                        continue;
                    }
                    long double r, q;
                    complexReciprocal(x.re, x.im, level, r, q);
                    // The tolerance scales with the magnitude of the whole result, so a part much
                    // smaller than the other is not held to its own relative accuracy.
                    const long double mag = std::sqrt(r * r + q * q);
                    ASSERT_NEAR((double)got.re, (double)r, (double)(rel * mag)) << name << " " << x.re << "," << x.im;
                    ASSERT_NEAR((double)got.im, (double)q, (double)(rel * mag)) << name << " " << x.re << "," << x.im;
                }
            }
            EXPECT_GUARDS(dst);
            EXPECT_GUARDS(io);
        }
}

TEST(ThresholdInv, ComplexEveryPosition) {
    // The squares of 1e-25f and 1e25f leave the float range, as those of 1e-200 and 1e200 leave
    // the double range, while their reciprocals still fit.
    for (float level : {0.0f, -0.0f, 2.0f, 0.001f, 1e-25f, 1e25f})
        complexSweep<Nux32fc, Nux32f>(nuxsThreshold_LTInv_32fc, nuxsThreshold_LTInv_32fc_I, level, 1e-6L, "LTInv_32fc");
    for (double level : {0.0, -0.0, 2.0, 0.001, 1e-200, 1e200})
        complexSweep<Nux64fc, Nux64f>(nuxsThreshold_LTInv_64fc, nuxsThreshold_LTInv_64fc_I, level, 1e-15L, "LTInv_64fc");
}

TEST(ThresholdInv, ComplexWorkedValues) {
    {
        ScopedX87 x87(kX87Double);
        Nux64fc d[4] = {{0, 0}, {1, 0}, {0, 1}, {3, 4}}, o[4];
        ASSERT_EQ(nuxsThreshold_LTInv_64fc(d, o, 4, 2.0), nuxStsNoErr);
        EXPECT_TRUE(sameBits(o[0].re, 0.5) && sameBits(o[0].im, 0.0));
        // Conjugation turns the +0 imaginary part into -0.0, whereas the zero element above gets a
        // constant +0.
        EXPECT_TRUE(sameBits(o[1].re, 0.5) && sameBits(o[1].im, -0.0));
        EXPECT_TRUE(sameBits(o[2].re, 0.0) && sameBits(o[2].im, -0.5));
        EXPECT_NEAR(o[3].re, 0.12, 1e-16);
        EXPECT_NEAR(o[3].im, -0.16, 1e-16);
        Nux64fc z[2] = {{-0.0, -0.0}, {0.3, 0.4}}, oz[2];
        ASSERT_EQ(nuxsThreshold_LTInv_64fc(z, oz, 2, 2.0), nuxStsNoErr);
        EXPECT_TRUE(sameBits(oz[0].re, 0.5) && sameBits(oz[0].im, 0.0));
        EXPECT_NEAR(oz[1].re, 0.3, 1e-15);
        EXPECT_NEAR(oz[1].im, -0.4, 1e-15);
    }
    Nux32fc f[4] = {{0, 0}, {-0.0f, 0}, {0.5f, 0}, {3, 4}}, of[4];
    ASSERT_EQ(nuxsThreshold_LTInv_32fc(f, of, 4, 2.0f), nuxStsNoErr);
    EXPECT_NEAR(of[0].re, 0.5f, 1e-6f);
    EXPECT_TRUE(sameBits(of[0].im, 0.0f));
    EXPECT_NEAR(of[1].re, -0.5f, 1e-6f);
    EXPECT_NEAR(of[2].re, 0.5f, 1e-6f);
    // Unlike 64fc, 32fc returns +0 here for an element with a +0 imaginary part.
    EXPECT_TRUE(sameBits(of[2].im, 0.0f));
    EXPECT_NEAR(of[3].re, 0.12f, 1e-7f);
    ASSERT_EQ(nuxsThreshold_LTInv_32fc(f, of, 2, -0.0f), nuxStsInvZero);
    EXPECT_EQ(of[0].re, INFINITY);
    EXPECT_EQ(of[1].re, -INFINITY);
    EXPECT_TRUE(sameBits(of[1].im, 0.0f));
    Nux64fc d[2] = {{0, 0}, {-0.0, 0}}, od[2];
    ASSERT_EQ(nuxsThreshold_LTInv_64fc(d, od, 2, 0.0), nuxStsInvZero);
    EXPECT_EQ(od[0].re, INFINITY);
    EXPECT_EQ(od[1].re, INFINITY);
    // A NaN element or squares whose product underflows never raise the warning.
    Nux64fc n[5] = {{NAN, 1}, {1e-160, 0}, {1e-160, 0}, {1, 1}, {1e-300, 1e-300}}, on[5];
    // Every prefix is run, so the last element processed differs each time. The square of 1e-160
    // is about 1e-320, nonzero on its own, but the product of two such squares underflows to zero.
    for (int len = 1; len <= 5; ++len) EXPECT_EQ(nuxsThreshold_LTInv_64fc(n, on, len, 0.0), nuxStsNoErr) << len;
}

// Squared magnitudes that underflow or overflow the element's precision are
// no zeros: their reciprocals come out, and no warning.
TEST(ThresholdInv, ComplexSquaresOutOfRange) {
    Nux32fc f[6] = {{1e-20f, 0}, {3e-21f, -4e-21f}, {1e20f, 1e20f}, {-3e30f, 4e30f}, {INFINITY, 1}, {1e-30f, 1e-30f}};
    Nux32fc o[6];
    ASSERT_EQ(nuxsThreshold_LTInv_32fc(f, o, 6, 0.0f), nuxStsNoErr);
    // Tolerances are about one millionth of each result. For (3e-21, -4e-21) the squared magnitude
    // is 2.5e-41, giving 1.2e20 and 1.6e20.
    EXPECT_NEAR(o[0].re, 1e20f, 1e14f);
    EXPECT_NEAR(o[1].re, 1.2e20f, 1e14f);
    EXPECT_NEAR(o[1].im, 1.6e20f, 1e14f);
    EXPECT_NEAR(o[2].re, 5e-21f, 1e-27f);
    EXPECT_NEAR(o[2].im, -5e-21f, 1e-27f);
    EXPECT_NEAR(o[3].re, -1.2e-31f, 1e-37f);
    EXPECT_NEAR(o[3].im, -1.6e-31f, 1e-37f);
    // The expected result is the limit, a signed zero in each part; dividing infinity by an
    // infinite squared magnitude would give NaN.
    EXPECT_TRUE(sameBits(o[4].re, 0.0f) && sameBits(o[4].im, -0.0f));
    EXPECT_NEAR(o[5].re, 5e29f, 1e23f);
    EXPECT_NEAR(o[5].im, -5e29f, 1e23f);
    Nux64fc d[4] = {{1e-200, 0}, {1e200, 1e200}, {-3e300, 4e300}, {1e-320, 0}}, od[4];
    ASSERT_EQ(nuxsThreshold_LTInv_64fc(d, od, 4, 0.0), nuxStsNoErr);
    EXPECT_NEAR(od[0].re, 1e200, 1e186);
    EXPECT_NEAR(od[1].re, 5e-201, 1e-215);
    EXPECT_NEAR(od[1].im, -5e-201, 1e-215);
    EXPECT_NEAR(od[2].re, -1.2e-301, 1e-315);
    EXPECT_EQ(od[3].re, INFINITY);  // 1e320 overflows
}

}  // namespace
