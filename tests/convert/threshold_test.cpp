// Level and value thresholds of real and complex vectors.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include <nuxs.h>

#include "core/own.h"
#include "cplx_harness.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::cplx;

// These lengths drive every sweep. Each one is paired with each entry of kMisalignments, so an
// extra length here lengthens all the sweep-based tests.
const std::vector<int> kLengths = lengthsAcross({4, 8, 16, 32}, 40);

// Equality of bits rather than of values. 0.0f and -0.0f count as different, and a NaN equals a
// NaN with the same bits, which operator== would deny. Tests use this wherever the sign of a zero
// or an untouched NaN matters.
template <class T>
bool sameElement(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Serves failure messages only. std::to_string prints floating values with six decimals, so an
// element such as 1e-25f shows as 0.000000 and must be told from zero by other means.
template <class T>
std::string show(const T& v) {
    // The branch has to be if constexpr: complex types have no std::to_string overload and
    // arithmetic types have no re or im, so each half compiles only for its own kind of T.
    if constexpr (std::is_arithmetic_v<T>)
        return std::to_string(v);
    else
        return "(" + std::to_string(v.re) + ", " + std::to_string(v.im) + ")";
}

// Runs the two-vector form and the in-place form over every length and
// misalignment and compares each element with want(x) (bits, or check()).
template <class T>
void sweep(const char* name, std::function<NuxStatus(const T*, T*, int)> twoVectors,
           std::function<NuxStatus(T*, int)> inPlace, std::function<T(Rng&)> gen,
           std::function<testing::AssertionResult(const T& got, const T& x)> check) {
    Rng rng;
    for (int len : kLengths)
        for (int m : kMisalignments) {
            // v stays untouched for the whole pass. It supplies the arguments for check() and the
            // reference for the later test that the source was not modified.
            std::vector<T> v(static_cast<std::size_t>(len));
            for (auto& e : v) e = gen(rng);
            // The three buffers get different offsets from one m: m = 1 gives 1, 2 and 2, and m =
            // 0 gives 0, 3 and 1. No integer m equals 3 - m, so source and destination never share
            // an offset, and code that assumes a common alignment is exercised.
            Guarded<T> src(v, m), dst(len, 3 - m), io(v, (m + 1) & 3);
            // A failed ASSERT returns from sweep() only. The calling test carries on with its next
            // sweep, so one broken form does not hide the results of the others.
            ASSERT_EQ(twoVectors(src.data(), dst.data(), len), nuxStsNoErr) << name;
            ASSERT_EQ(inPlace(io.data(), len), nuxStsNoErr) << name;
            for (int i = 0; i < len; ++i) {
                // The input handed to check() comes from v, not src, so a call that damaged its
                // source cannot also bend the expectation.
                ASSERT_TRUE(check(dst[i], v[i])) << name << " len " << len << " misalign " << m << " index " << i
                                                 << " x " << show(v[i]) << " got " << show(dst[i]);
                // The in-place result is compared with the two-vector result, which has just been
                // checked itself. As io sits at another offset than dst, this also demands that
                // results do not depend on where a buffer starts.
                ASSERT_TRUE(sameElement(io[i], dst[i])) << name << " in place differs at " << i;
            }
            ASSERT_EQ(std::memcmp(src.data(), v.data(), v.size() * sizeof(T)), 0) << name << " source changed";
            EXPECT_GUARDS(dst);
            EXPECT_GUARDS(io);
        }
}

// Turns a scalar reference function into the check that sweep() takes. The comparison is by bits,
// so the reference must also produce the right sign of zero and the right NaN, not merely an equal
// value.
template <class T>
std::function<testing::AssertionResult(const T&, const T&)> exactly(std::function<T(T)> want) {
    // want is captured by value because the returned closure outlives this call's parameter.
    return [want](const T& got, const T& x) {
        const T w = want(x);
        if (sameElement(got, w)) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "want " << show(w);
    };
}

// Draws elements that sit where comparisons go wrong: the level itself, its upper neighbour, both
// zeros, both infinities and NaN. The remaining draws are ordinary values between -4 and 4, which
// fall on both sides of the small levels used here.
float floatNear(Rng& rng, float level) {
    switch (rng.uniformInt<int>(0, 11)) {
        case 0: return level;
        case 1: return NAN;
        case 2: return -0.0f;
        case 3: return 0.0f;
        case 4: return rng.uniformInt<int>(0, 1) ? INFINITY : -INFINITY;
        // The closest float above the level separates "greater than" from "greater than or equal":
        // it must be selected by a greater-than form while the level itself is not. For a NaN
        // level nextafter gives NaN.
        case 5: return std::nextafter(level, 1e30f);
        default: return float(rng.uniform(-4, 4));
    }
}
// Reuses floatNear() and then moves the value off the float grid. The shift of at most 1e-9 is far
// below the float spacing near 1, about 1.2e-7, so a double routine that rounded through float
// would give different bits.
double doubleNear(Rng& rng, double level) {
    const float f = floatNear(rng, float(level));
    // A draw equal to the level returns the double level without noise, otherwise exact hits would
    // be lost. With level 0 a drawn -0.0f also compares equal and comes back as +0.0. A NaN level
    // never compares equal and takes the second branch.
    return f == float(level) ? level : double(f) + (std::isfinite(f) ? rng.uniform(-1e-9, 1e-9) : 0.0);
}

// ------------------------------------------------------------------ statuses

TEST(ThresholdFamily, StatusesAndNothingWrittenOnFailure) {
    Guarded<Nux32f> f(4);
    Guarded<Nux64f> d(4);
    Guarded<Nux16s> s(4);
    Guarded<Nux32s> i32(4);
    Guarded<Nux32fc> fc(4);
    Guarded<Nux64fc> dc(4);
    Guarded<Nux16sc> sc(4);
    // The patterns must be laid down before rows is built, because the calls under test run inside
    // that array's initialisers. untouched() at the end then covers all of them together.
    f.fillPattern(), d.fillPattern(), s.fillPattern(), i32.fillPattern();
    fc.fillPattern(), dc.fillPattern(), sc.fillPattern();
    const Nux32fc vfc = {1, 2};
    const Nux64fc vdc = {1, 2};
    const Nux16sc vsc = {1, 2};
    struct Row {
        const char* name;
        NuxStatus got, want;
    };
    // NaN needs its own rows because nan < 0 is false: a check written as a plain "level < 0"
    // would let it pass, while the expected status is the same as for a negative level.
    const float nan = NAN;
    // Several rows break two rules at once and so fix the order of the checks. A null pointer with
    // length 0 reports the pointer, length 0 with level -1 reports the size, and a null pointer
    // with level -1 reports the pointer. For LTValGTVal both pointer and size come before the
    // order of the two levels.
    const Row rows[] = {
        {"Threshold_32f NULL", nuxsThreshold_32f(nullptr, f.data(), 4, 1, 0), nuxStsNullPtrErr},
        {"Threshold_32f_I len", nuxsThreshold_32f_I(f.data(), 0, 1, 4), nuxStsSizeErr},
        {"Threshold_64f NULL", nuxsThreshold_64f(d.data(), nullptr, 0, 1, 0), nuxStsNullPtrErr},
        {"Threshold_16s_I NULL", nuxsThreshold_16s_I(nullptr, 4, 1, 0), nuxStsNullPtrErr},
        {"Threshold_16s len", nuxsThreshold_16s(s.data(), s.data(), -1, 1, 0), nuxStsSizeErr},
        {"Threshold_32fc level", nuxsThreshold_32fc(fc.data(), fc.data(), 4, -1, 0), nuxStsThreshNegLevelErr},
        {"Threshold_32fc NaN level", nuxsThreshold_32fc_I(fc.data(), 4, nan, 4), nuxStsThreshNegLevelErr},
        {"Threshold_32fc len first", nuxsThreshold_32fc(fc.data(), fc.data(), 0, -1, 0), nuxStsSizeErr},
        {"Threshold_64fc level", nuxsThreshold_64fc_I(dc.data(), 4, -1e-300, 0), nuxStsThreshNegLevelErr},
        {"Threshold_16sc level", nuxsThreshold_16sc(sc.data(), sc.data(), 4, -1, 4), nuxStsThreshNegLevelErr},
        {"Threshold_LT_32fc level", nuxsThreshold_LT_32fc_I(fc.data(), 4, -2), nuxStsThreshNegLevelErr},
        {"Threshold_GT_16sc_I level", nuxsThreshold_GT_16sc_I(sc.data(), 4, -32768), nuxStsThreshNegLevelErr},
        {"Threshold_GT_64fc NULL", nuxsThreshold_GT_64fc(nullptr, dc.data(), 4, -1), nuxStsNullPtrErr},
        {"Threshold_LT_32s NULL", nuxsThreshold_LT_32s(i32.data(), nullptr, 4, 0), nuxStsNullPtrErr},
        {"Threshold_LT_32s_I len", nuxsThreshold_LT_32s_I(i32.data(), 0, 0), nuxStsSizeErr},
        {"LTVal_32fc level", nuxsThreshold_LTVal_32fc(fc.data(), fc.data(), 4, -1, vfc), nuxStsThreshNegLevelErr},
        {"GTVal_32fc_I NaN", nuxsThreshold_GTVal_32fc_I(fc.data(), 4, nan, vfc), nuxStsThreshNegLevelErr},
        {"LTVal_64fc_I level", nuxsThreshold_LTVal_64fc_I(dc.data(), 4, -1, vdc), nuxStsThreshNegLevelErr},
        {"GTVal_64fc NULL", nuxsThreshold_GTVal_64fc(dc.data(), nullptr, 4, -1, vdc), nuxStsNullPtrErr},
        {"GTVal_16sc level", nuxsThreshold_GTVal_16sc(sc.data(), sc.data(), 4, -1, vsc), nuxStsThreshNegLevelErr},
        {"LTVal_16sc_I len", nuxsThreshold_LTVal_16sc_I(sc.data(), 0, -1, vsc), nuxStsSizeErr},
        {"LTVal_16s_I len", nuxsThreshold_LTVal_16s_I(s.data(), 0, 0, 0), nuxStsSizeErr},
        {"GTVal_64f NULL", nuxsThreshold_GTVal_64f(nullptr, d.data(), 4, 0, 0), nuxStsNullPtrErr},
        {"LTValGTVal_16s order", nuxsThreshold_LTValGTVal_16s(s.data(), s.data(), 4, 10, 0, 9, 0), nuxStsThresholdErr},
        {"LTValGTVal_32f NaN", nuxsThreshold_LTValGTVal_32f_I(f.data(), 4, nan, 0, 1, 0), nuxStsThresholdErr},
        {"LTValGTVal_64f NaN", nuxsThreshold_LTValGTVal_64f(d.data(), d.data(), 4, 0, 0, NAN, 0), nuxStsThresholdErr},
        {"LTValGTVal_64f_I len", nuxsThreshold_LTValGTVal_64f_I(d.data(), 0, 1, 0, 0, 0), nuxStsSizeErr},
        {"LTValGTVal_16s_I NULL", nuxsThreshold_LTValGTVal_16s_I(nullptr, 4, 1, 0, 0, 0), nuxStsNullPtrErr},
    };
    for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.name;
    EXPECT_TRUE(f.untouched() && d.untouched() && s.untouched() && i32.untouched());
    EXPECT_TRUE(fc.untouched() && dc.untouched() && sc.untouched());
}

// Real levels are never checked; relOp values other than 4 are less than.
TEST(ThresholdFamily, RealLevelsAndRelOps) {
    Nux32f v[4] = {-5, 3, NAN, -1};
    // A negative level is valid for real data. -5 is raised to -1 and 3 stays; the NaN becomes -1
    // too, since the less-than form keeps just those elements that compare above the level.
    ASSERT_EQ(nuxsThreshold_LT_32f_I(v, 4, -1), nuxStsNoErr);
    EXPECT_EQ(v[0], -1);
    EXPECT_EQ(v[1], 3);
    EXPECT_EQ(v[2], -1);
    Nux16s s[3] = {-32768, -5, 7};
    // relOp 7 acts as less than: -32768 rises to -5, the equal element stays and 7 is kept. Under
    // greater than, 7 would have come down to -5.
    ASSERT_EQ(nuxsThreshold_16s_I(s, 3, -5, 7), nuxStsNoErr);
    EXPECT_EQ(s[0], -5);
    EXPECT_EQ(s[1], -5);
    EXPECT_EQ(s[2], 7);
    // One element of magnitude 1 on the imaginary axis tells the relations apart. With level 3
    // only less than moves it, to 3; with level 0.5 only greater than moves it, to 0.5. The
    // comparisons allow a few rounding steps because the result comes from a scale factor.
    Nux32fc c[1] = {{0, 1}}, o[1];
    ASSERT_EQ(nuxsThreshold_32fc(c, o, 1, 3, 7), nuxStsNoErr);  // less than
    EXPECT_NEAR(o[0].im, 3.0f, 3e-6f);
    ASSERT_EQ(nuxsThreshold_32fc(c, o, 1, 3, -4), nuxStsNoErr);
    EXPECT_NEAR(o[0].im, 3.0f, 3e-6f);
    ASSERT_EQ(nuxsThreshold_32fc(c, o, 1, 0.5f, 4), nuxStsNoErr);  // greater than
    EXPECT_NEAR(o[0].im, 0.5f, 1e-6f);
}

// ------------------------------------------------------------------ real level and value thresholds

TEST(ThresholdReal, LevelFormsEveryPosition) {
    // NaN is a legal level here. Both comparisons in the references are then false for every x, so
    // the whole output must equal the NaN level bit for bit.
    for (float level : {1.0f, 0.0f, -2.5f, NAN}) {
        auto gen = [level](Rng& r) { return floatNear(r, level); };
        // The operand order matters. Whatever is not strictly above the level yields the level, so
        // a NaN element becomes the level, and -0.0f against level 0.0f becomes +0.0f. std::max
        // would settle these cases by its argument order instead.
        auto lt = [level](Nux32f x) { return x > level ? x : level; };
        auto gt = [level](Nux32f x) { return x < level ? x : level; };
        sweep<Nux32f>(
            "LT_32f", [level](const Nux32f* s, Nux32f* d, int n) { return nuxsThreshold_LT_32f(s, d, n, level); },
            [level](Nux32f* v, int n) { return nuxsThreshold_LT_32f_I(v, n, level); }, gen, exactly<Nux32f>(lt));
        // The two-vector call goes through the named form and the in-place call through the
        // general form with relOp 4, so one sweep covers both entry points and requires them to
        // agree. Other sweeps in this test mix the forms in the same way.
        sweep<Nux32f>(
            "GT_32f", [level](const Nux32f* s, Nux32f* d, int n) { return nuxsThreshold_GT_32f(s, d, n, level); },
            [level](Nux32f* v, int n) { return nuxsThreshold_32f_I(v, n, level, 4); }, gen, exactly<Nux32f>(gt));
        const double dl = level;
        auto dgen = [dl](Rng& r) { return doubleNear(r, dl); };
        sweep<Nux64f>(
            "LT_64f", [dl](const Nux64f* s, Nux64f* d, int n) { return nuxsThreshold_64f(s, d, n, dl, 1); },
            [dl](Nux64f* v, int n) { return nuxsThreshold_LT_64f_I(v, n, dl); }, dgen,
            exactly<Nux64f>([dl](Nux64f x) { return x > dl ? x : dl; }));
        sweep<Nux64f>(
            "GT_64f", [dl](const Nux64f* s, Nux64f* d, int n) { return nuxsThreshold_GT_64f(s, d, n, dl); },
            [dl](Nux64f* v, int n) { return nuxsThreshold_GT_64f_I(v, n, dl); }, dgen,
            exactly<Nux64f>([dl](Nux64f x) { return x < dl ? x : dl; }));
    }
    // The two ends of the 16-bit range are the degenerate cases: with level -32768 a less-than
    // form changes nothing, and with 32767 it turns every element into 32767. The greater-than
    // form mirrors this.
    for (int level : {-32768, -5, 0, 100, 32767}) {
        const Nux16s l = Nux16s(level);
        auto gen = [](Rng& r) { return any16s(r); };
        sweep<Nux16s>(
            "LT_16s", [l](const Nux16s* s, Nux16s* d, int n) { return nuxsThreshold_LT_16s(s, d, n, l); },
            [l](Nux16s* v, int n) { return nuxsThreshold_16s_I(v, n, l, 0); }, gen,
            exactly<Nux16s>([l](Nux16s x) { return std::max(x, l); }));
        sweep<Nux16s>(
            "GT_16s", [l](const Nux16s* s, Nux16s* d, int n) { return nuxsThreshold_16s(s, d, n, l, 4); },
            [l](Nux16s* v, int n) { return nuxsThreshold_GT_16s_I(v, n, l); }, gen,
            exactly<Nux16s>([l](Nux16s x) { return std::min(x, l); }));
        // Spreads the 16-bit levels over the 32-bit range without overflow: -32768 * 65536 is
        // exactly the smallest int, and 32767 * 65536 is 2147418112, still below the largest.
        const Nux32s l32 = level * 65536;
        sweep<Nux32s>(
            "LT_32s", [l32](const Nux32s* s, Nux32s* d, int n) { return nuxsThreshold_LT_32s(s, d, n, l32); },
            [l32](Nux32s* v, int n) { return nuxsThreshold_LT_32s_I(v, n, l32); }, [](Rng& r) { return any32s(r); },
            exactly<Nux32s>([l32](Nux32s x) { return std::max(x, l32); }));
    }
}

// The value forms replace a selected element by a separate value, so equality with the level
// becomes visible: an equal element keeps its own bits, where the level forms would write the
// level over it.
TEST(ThresholdReal, ValueFormsEveryPosition) {
    for (float level : {0.0f, 1.5f, NAN}) {
        // -7 lies outside the -4 to 4 range of the ordinary draws and differs from the levels, so
        // a replaced element cannot pass for one that was kept.
        const float value = -7.0f;
        auto gen = [level](Rng& r) { return floatNear(r, level); };
        // NaN elements are replaced here, because level <= x is false for them. A NaN level
        // therefore replaces the whole vector.
        sweep<Nux32f>(
            "LTVal_32f",
            [=](const Nux32f* s, Nux32f* d, int n) { return nuxsThreshold_LTVal_32f(s, d, n, level, value); },
            [=](Nux32f* v, int n) { return nuxsThreshold_LTVal_32f_I(v, n, level, value); }, gen,
            exactly<Nux32f>([=](Nux32f x) { return level <= x ? x : value; }));
        // The greater-than side treats NaN the other way: level < x is false, so a NaN element is
        // kept, and a NaN level changes nothing. Rewriting this reference as !(x <= level) would
        // flip both cases.
        sweep<Nux32f>(
            "GTVal_32f",
            [=](const Nux32f* s, Nux32f* d, int n) { return nuxsThreshold_GTVal_32f(s, d, n, level, value); },
            [=](Nux32f* v, int n) { return nuxsThreshold_GTVal_32f_I(v, n, level, value); }, gen,
            exactly<Nux32f>([=](Nux32f x) { return level < x ? value : x; }));
        const double dl = level, dv = value;
        auto dgen = [dl](Rng& r) { return doubleNear(r, dl); };
        sweep<Nux64f>(
            "LTVal_64f", [=](const Nux64f* s, Nux64f* d, int n) { return nuxsThreshold_LTVal_64f(s, d, n, dl, dv); },
            [=](Nux64f* v, int n) { return nuxsThreshold_LTVal_64f_I(v, n, dl, dv); }, dgen,
            exactly<Nux64f>([=](Nux64f x) { return dl <= x ? x : dv; }));
        sweep<Nux64f>(
            "GTVal_64f", [=](const Nux64f* s, Nux64f* d, int n) { return nuxsThreshold_GTVal_64f(s, d, n, dl, dv); },
            [=](Nux64f* v, int n) { return nuxsThreshold_GTVal_64f_I(v, n, dl, dv); }, dgen,
            exactly<Nux64f>([=](Nux64f x) { return dl < x ? dv : x; }));
    }
    // The second pair has equal limits, which is allowed because only a lower limit above the
    // upper one is an error. Then 0.5 alone survives and all other elements are replaced by -10 or
    // 10.
    for (auto [lo, hi] : {std::pair{-1.0f, 1.0f}, std::pair{0.5f, 0.5f}}) {
        auto gen = [lo = lo](Rng& r) { return floatNear(r, lo); };
        // NaN counts as below the lower limit and takes the low replacement. The explicit isnan is
        // needed since x < lo and x > hi are both false for NaN and would let it through.
        auto want = [lo = lo, hi = hi](Nux32f x) { return x < lo || std::isnan(x) ? -10.0f : x > hi ? 10.0f : x; };
        sweep<Nux32f>(
            "LTValGTVal_32f",
            [=](const Nux32f* s, Nux32f* d, int n) { return nuxsThreshold_LTValGTVal_32f(s, d, n, lo, -10, hi, 10); },
            [=](Nux32f* v, int n) { return nuxsThreshold_LTValGTVal_32f_I(v, n, lo, -10, hi, 10); }, gen,
            exactly<Nux32f>(want));
        sweep<Nux64f>(
            "LTValGTVal_64f",
            [=](const Nux64f* s, Nux64f* d, int n) { return nuxsThreshold_LTValGTVal_64f(s, d, n, lo, -10, hi, 10); },
            [=](Nux64f* v, int n) { return nuxsThreshold_LTValGTVal_64f_I(v, n, lo, -10, hi, 10); },
            [lo = lo](Rng& r) { return doubleNear(r, lo); },
            exactly<Nux64f>([lo = lo, hi = hi](Nux64f x) { return x < lo || std::isnan(x) ? -10.0 : x > hi ? 10.0 : x; }));
    }
    // With limits 10 and 10 the replacements 1 and 2 both lie below the lower limit. An element of
    // 50 must end as 2; applying the upper limit first and then the lower one to that result would
    // turn it into 1, so each element has to be judged by its source value.
    for (auto [lo, hi] : {std::pair<Nux16s, Nux16s>{-100, 200}, std::pair<Nux16s, Nux16s>{10, 10}}) {
        auto gen = [](Rng& r) { return any16s(r); };
        sweep<Nux16s>(
            "LTVal_16s", [=](const Nux16s* s, Nux16s* d, int n) { return nuxsThreshold_LTVal_16s(s, d, n, lo, 9); },
            [=](Nux16s* v, int n) { return nuxsThreshold_LTVal_16s_I(v, n, lo, 9); }, gen,
            exactly<Nux16s>([lo = lo](Nux16s x) { return x < lo ? Nux16s(9) : x; }));
        sweep<Nux16s>(
            "GTVal_16s", [=](const Nux16s* s, Nux16s* d, int n) { return nuxsThreshold_GTVal_16s(s, d, n, hi, -9); },
            [=](Nux16s* v, int n) { return nuxsThreshold_GTVal_16s_I(v, n, hi, -9); }, gen,
            exactly<Nux16s>([hi = hi](Nux16s x) { return x > hi ? Nux16s(-9) : x; }));
        sweep<Nux16s>(
            "LTValGTVal_16s",
            [=](const Nux16s* s, Nux16s* d, int n) { return nuxsThreshold_LTValGTVal_16s(s, d, n, lo, 1, hi, 2); },
            [=](Nux16s* v, int n) { return nuxsThreshold_LTValGTVal_16s_I(v, n, lo, 1, hi, 2); }, gen,
            exactly<Nux16s>([lo = lo, hi = hi](Nux16s x) { return x < lo ? Nux16s(1) : x > hi ? Nux16s(2) : x; }));
    }
}

TEST(ThresholdReal, WorkedValues) {
    const float nan = NAN, inf = INFINITY;
    // NaN and negative infinity sit beside ordinary values. Less than at level 1 turns both into
    // 1, while greater than turns the NaN into 1 and leaves the infinity. Neither result holds a
    // NaN, which is why plain vector equality works for both.
    Nux32f a[5] = {0.5f, 1.0f, 2.0f, nan, -inf}, b[5];
    ASSERT_EQ(nuxsThreshold_LT_32f(a, b, 5, 1.0f), nuxStsNoErr);
    EXPECT_EQ(std::vector<Nux32f>(b, b + 5), (std::vector<Nux32f>{1, 1, 2, 1, 1}));
    ASSERT_EQ(nuxsThreshold_GT_32f(a, b, 5, 1.0f), nuxStsNoErr);
    EXPECT_EQ(std::vector<Nux32f>(b, b + 5), (std::vector<Nux32f>{0.5f, 1, 1, 1, -inf}));
    Nux32f z[1] = {-0.0f};
    ASSERT_EQ(nuxsThreshold_LT_32f_I(z, 1, 0.0f), nuxStsNoErr);
    EXPECT_TRUE(sameBits(z[0], 0.0f));  // the level replaces an equal element
    Nux32f c[5] = {-2, 0, -0.0f, 3, nan}, d[5];
    // With level 0, -2 is replaced and so is the NaN, but -0.0f is not less than 0 and keeps its
    // sign bit. The level form just above gives +0.0f for the same element.
    ASSERT_EQ(nuxsThreshold_LTVal_32f(c, d, 5, 0, -1), nuxStsNoErr);
    EXPECT_EQ(d[0], -1);
    EXPECT_TRUE(sameBits(d[2], -0.0f));
    EXPECT_EQ(d[3], 3);
    EXPECT_EQ(d[4], -1);
    Nux32f e[4] = {-2, 0, 3, nan};
    // Only 3 exceeds 0 and becomes 9. The NaN stays a NaN, the opposite of what the less-than
    // value form does with it.
    ASSERT_EQ(nuxsThreshold_GTVal_32f_I(e, 4, 0, 9), nuxStsNoErr);
    EXPECT_EQ(e[2], 9);
    EXPECT_TRUE(std::isnan(e[3]));
    Nux32f g[6] = {-2, -1, 0, 1, 2, nan};
    // Elements equal to a limit pass: -1 and 1 stay, -2 and 2 go to -10 and 10, and the NaN joins
    // the low side.
    ASSERT_EQ(nuxsThreshold_LTValGTVal_32f_I(g, 6, -1, -10, 1, 10), nuxStsNoErr);
    EXPECT_EQ(std::vector<Nux32f>(g, g + 6), (std::vector<Nux32f>{-10, -1, 0, 1, 10, -10}));
    Nux16s h[3] = {9, 10, 11};
    ASSERT_EQ(nuxsThreshold_LTValGTVal_16s_I(h, 3, 10, 0, 10, 20), nuxStsNoErr);
    EXPECT_EQ(h[0], 0);
    EXPECT_EQ(h[1], 10);
    EXPECT_EQ(h[2], 20);
}

// ------------------------------------------------------------------ complex level thresholds

// A selected element comes out on the circle of radius level, parallel to
// the source; an element that is not selected comes out with its exact bits.
template <class C>
testing::AssertionResult onCircle(const C& got, const C& x, long double level, long double rel) {
    using P = decltype(C::re);
    // The geometry is worked out in long double so that, where that type is wider than the
    // element's, the measuring error stays well below the tolerance being tested.
    const long double gr = got.re, gi = got.im, xr = x.re, xi = x.im;
    const long double mag = std::sqrt(gr * gr + gi * gi);
    // Written as a negated <= so that a NaN magnitude fails the check; "> rel * level" would be
    // false for NaN and let it pass.
    if (!(std::fabs(mag - level) <= rel * level))
        return testing::AssertionFailure() << "magnitude " << (double)mag << " for level " << (double)level;
    const long double xm = std::sqrt(xr * xr + xi * xi);
    // The origin has no direction and a vector with an infinite or NaN length gives no usable
    // quotient, so for these sources only the magnitude is checked here.
    if (xm > 0 && std::isfinite(xm)) {
        // cross divided by both lengths is the sine of the angle between result and source. The
        // sine is also 0 for opposite vectors, so the sign of dot is needed: source (3, 4) with
        // result (-3, -4) gives cross 0 but dot -25, and is rejected.
        const long double cross = (gr * xi - gi * xr) / (mag * xm), dot = gr * xr + gi * xi;
        if (std::fabs(cross) > 4 * std::numeric_limits<P>::epsilon() || dot < 0)
            return testing::AssertionFailure() << "phase changed";
    }
    return testing::AssertionSuccess();
}

// Beside the circle's own cases: a NaN part and a point on the imaginary axis.
template <class C>
C complexNear(Rng& rng, double level) {
    using P = Part<C>;
    // The point (0, -level) has magnitude exactly level, so neither relation may select it. The
    // NaN part makes the squared magnitude NaN, which the two relations treat differently.
    return nearCircle<C>(rng, level, level, 3, {C{P(NAN), P(1)}, C{P(0), P(-level)}});
}

template <class C, class L>
void complexLevelSweep(const char* name, NuxStatus (*two)(const C*, C*, int, L, int),
                       NuxStatus (*inPlace)(C*, int, L, int), L level, long double rel) {
    using P = decltype(C::re);
    // One pass per relation. The same check serves both and derives from relOp which elements
    // should have been selected.
    for (int relOp : {0, 4}) {
        const bool gt = relOp == 4;
        auto check = [=](const C& got, const C& x) {
            // The element's precision; a level whose square it cannot hold
            // is compared in a wider one.
            const P l2 = P(level) * P(level);
            // For float, level 5 squares to 25 and stays in the element's precision. 1e-25f
            // squares to 0 and 1e25f to infinity, so both take the wide path; without it each
            // element would seem to lie on the same side of the level. Subnormal squares go wide
            // too, having lost digits.
            const bool wide = !(l2 >= std::numeric_limits<P>::min() && l2 <= std::numeric_limits<P>::max());
            const long double mw = (long double)x.re * x.re + (long double)x.im * x.im;
            // In the normal case the squared magnitude is rounded just as the element type rounds
            // it, product by product. A more exact sum could put an element very close to the
            // circle on the other side and report a false failure.
            const long double m = wide ? mw : (long double)(P(x.re * x.re) + P(x.im * x.im));
            const long double lw = wide ? (long double)level * level : (long double)l2;
            // The two sides are deliberately not mirror images. For a NaN magnitude lw < m is
            // false, so greater than leaves the element alone, while !(lw <= m) is true, so less
            // than selects it.
            const bool sel = gt ? lw < m : !(lw <= m);
            if (!sel) return sameElement(got, x) ? testing::AssertionSuccess() : testing::AssertionFailure() << "changed";
            // Only less than gets here with a NaN. Such an element has no place on the circle, so
            // the check asks for a NaN real part and nothing more.
            if (std::isnan(m)) return std::isnan(got.re) ? testing::AssertionSuccess() : testing::AssertionFailure();
            return onCircle(got, x, level, rel);
        };
        sweep<C>(
            name, [=](const C* s, C* d, int n) { return two(s, d, n, level, relOp); },
            [=](C* v, int n) { return inPlace(v, n, level, relOp); },
            [=](Rng& r) { return complexNear<C>(r, double(level)); }, check);
    }
}

TEST(ThresholdComplex, LevelFormsEveryPosition) {
    // 5 and 0.25 are everyday levels, 3e-10f and 1e12f have squares that still fit a float, and
    // the last two do not. The double list follows the same plan. The tolerances amount to about
    // 3.4 float epsilons and 1.8 double epsilons.
    for (float level : {5.0f, 0.25f, 3e-10f, 1e12f, 1e-25f, 1e25f})
        complexLevelSweep<Nux32fc, Nux32f>("Threshold_32fc", nuxsThreshold_32fc, nuxsThreshold_32fc_I, level, 4e-7L);
    for (double level : {5.0, 0.25, 1e-100, 1e100, 1e-160, 1e160})
        complexLevelSweep<Nux64fc, Nux64f>("Threshold_64fc", nuxsThreshold_64fc, nuxsThreshold_64fc_I, level, 4e-16L);
}

// The 16-bit form: parts scaled by f = sqrt(level^2 / m), truncated with a
// tolerance: on or inside the circle for greater than, on or outside it
// (the ceiling) for less than.
Nux16sc threshold16Ref(Nux16sc x, int level, bool gt) {
    // 64-bit arithmetic is required: for (-32768, -32768) the sum is 2^31, one more than a 32-bit
    // int can hold.
    const long long m = (long long)x.re * x.re + (long long)x.im * x.im, l2 = (long long)level * level;
    // A point on the circle is returned as it is for both relations, so (3, 4) at level 5 never
    // goes through scaling and rounding.
    if (gt ? m <= l2 : m >= l2) return x;
    // Reached only for less than with a positive level. The origin has no phase to keep, so it
    // goes to (level, 0), and leaving here avoids the division by m below.
    if (m == 0) return Nux16sc{Nux16s(level), 0};
    const long double f = std::sqrt((long double)l2 / (long double)m);
    // Adding 1e-10 before truncation stops a product that should be whole from dropping by one
    // when it lands slightly low. Adding 1 - 1e-10 makes truncation a ceiling with the same slack.
    // For (1, 1) at level 5, f is about 3.5355 and less than gives 4; for (3, 4) at level 2, f is
    // 0.4, and 1.2 and 1.6 both become 1.
    const long double c = gt ? 1e-10L : 1 - 1e-10L;
    auto part = [&](Nux16s p) {
        // The size is rounded first and the sign put back afterwards, so positive and negative
        // parts round alike. The conversion comes before fabs because 32768, the size of -32768,
        // does not fit a 16-bit part.
        long double v = std::trunc(std::fabs((long double)p) * f + c);
        // Keeps the conversion back to 16 bits in range, whatever the rounding did.
        if (v > 32767) v = 32767;
        return Nux16s(p < 0 ? -v : v);
    };
    return Nux16sc{part(x.re), part(x.im)};
}

TEST(ThresholdComplex, SixteenBitLevelFormsEveryPosition) {
    for (int level : {1, 5, 100, 23170, 32767})
        for (int relOp : {0, 4}) {
            const Nux16s l = Nux16s(level);
            // The integer form is held to exact equality with the reference, without a tolerance,
            // as one unit of difference in a part would be a different rounding rule.
            sweep<Nux16sc>(
                "Threshold_16sc", [=](const Nux16sc* s, Nux16sc* d, int n) { return nuxsThreshold_16sc(s, d, n, l, relOp); },
                [=](Nux16sc* v, int n) { return nuxsThreshold_16sc_I(v, n, l, relOp); },
                [](Rng& r) { return Nux16sc{any16s(r), any16s(r)}; },
                exactly<Nux16sc>([=](Nux16sc x) { return threshold16Ref(x, level, relOp == 4); }));
        }
}

TEST(ThresholdComplex, WorkedValues) {
    struct Row16 {
        Nux16sc x;
        Nux16s level;
        int relOp;
        Nux16sc want;
    };
    // Each row can be checked by hand. (2, 1) at level 3 scales by 3 / sqrt(5), about 1.342,
    // giving 2.68 and 1.34, which the ceiling turns into (3, 2). (-32768, -32768) at level 32767
    // gives about 23169.8 per part, cut to 23169. In (0, -1) the zero part stays 0 even under the
    // ceiling.
    const Row16 rows16[] = {
        {{6, 8}, 5, 4, {3, 4}},       {{-6, 8}, 5, 4, {-3, 4}},     {{3, 4}, 5, 4, {3, 4}},
        {{1, 1}, 5, 4, {1, 1}},       {{3, 4}, 2, 4, {1, 1}},       {{-32768, -32768}, 32767, 4, {-23169, -23169}},
        {{300, 400}, 100, 4, {60, 80}}, {{1, 1}, 5, 0, {4, 4}},     {{0, -1}, 5, 0, {0, -5}},
        {{0, 0}, 5, 0, {5, 0}},       {{3, 4}, 5, 0, {3, 4}},       {{1, 0}, 3, 0, {3, 0}},
        {{2, 1}, 3, 0, {3, 2}},       {{0, 0}, 100, 0, {100, 0}},   {{1, 1}, 100, 0, {71, 71}},
    };
    // Each vector repeats one element, so every position must give the same answer. Lengths 1, 4
    // and 5 cover less than a group of four, exactly one, and one with an element left over.
    for (const Row16& r : rows16)
        for (int len : {1, 4, 5}) {
            std::vector<Nux16sc> v(len, r.x), o(len);
            ASSERT_EQ(nuxsThreshold_16sc(v.data(), o.data(), len, r.level, r.relOp), nuxStsNoErr);
            for (const Nux16sc& e : o) EXPECT_TRUE(sameElement(e, r.want)) << show(r.x) << " level " << r.level << " got " << show(e);
        }
    // (3, 4) lies on the circle and is kept by both relations. (6, 8) scales by 0.5, which is
    // exact in binary, so even the double result can be compared by bits.
    Nux64fc d[3] = {{3, 4}, {6, 8}, {0, 0}}, od[3];
    ASSERT_EQ(nuxsThreshold_GT_64fc(d, od, 3, 5.0), nuxStsNoErr);
    EXPECT_TRUE(sameElement(od[0], Nux64fc{3, 4}));
    EXPECT_TRUE(sameElement(od[1], Nux64fc{3, 4}));
    ASSERT_EQ(nuxsThreshold_LT_64fc(d, od, 3, 5.0), nuxStsNoErr);
    EXPECT_TRUE(sameElement(od[2], Nux64fc{5, 0}));
    Nux32fc f[2] = {{0, 0}, {6, 8}}, of[2];
    // The origin moves to the positive real axis. Its real part may carry rounding from the float
    // path, but the imaginary part must be exactly +0.
    ASSERT_EQ(nuxsThreshold_LT_32fc(f, of, 1, 5.0f), nuxStsNoErr);
    EXPECT_NEAR(of[0].re, 5.0f, 4e-6f);
    EXPECT_TRUE(sameBits(of[0].im, 0.0f));
    ASSERT_EQ(nuxsThreshold_GT_32fc(f + 1, of, 1, 5.0f), nuxStsNoErr);
    EXPECT_NEAR(of[0].re, 3.0f, 3e-6f);
    EXPECT_NEAR(of[0].im, 4.0f, 3e-6f);
}

// Elements that are not selected keep their bits also when they share a
// group of four with a selected one.
TEST(ThresholdComplex, UnselectedNeighboursStayExact) {
    for (int m : kMisalignments) {
        // Only (6, 8), of magnitude 10, exceeds 5. The closest of the others is (-4, 2) with about
        // 4.47, so the elements from index 1 on must come through unchanged, among them 0.1f and
        // -0.3f, which multiplying by a rounded factor could disturb.
        Guarded<Nux32fc> v(std::vector<Nux32fc>{{6, 8}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {0.1f, -0.3f}, {-4, 2}, {2, 2}}, m);
        Guarded<Nux32fc> o(8, m);
        ASSERT_EQ(nuxsThreshold_GT_32fc(v.data(), o.data(), 8, 5.0f), nuxStsNoErr);
        for (int i = 1; i < 8; ++i) EXPECT_TRUE(sameElement(o[i], v[i])) << "misalign " << m << " index " << i;
        // This call overwrites v, so the originals are gone. The next loop can use o in their
        // place because the loop before it has shown o to match the source from index 1 on.
        ASSERT_EQ(nuxsThreshold_GT_32fc_I(v.data(), 8, 5.0f), nuxStsNoErr);
        for (int i = 1; i < 8; ++i) EXPECT_TRUE(sameElement(v[i], o[i])) << "in place, index " << i;
        // The less-than case mixes (0, 0) and (0.5, 0), which are moved, with (3, 4) and (5, 0) on
        // the circle and (30, 40) outside it, which must keep their bits.
        Guarded<Nux32fc> w(std::vector<Nux32fc>{{0, 0}, {3, 4}, {30, 40}, {0.5f, 0}, {5, 0}}, m);
        ASSERT_EQ(nuxsThreshold_LT_32fc(w.data(), o.data(), 5, 5.0f), nuxStsNoErr);
        EXPECT_TRUE(sameElement(o[1], w[1]));
        EXPECT_TRUE(sameElement(o[2], w[2]));
        EXPECT_TRUE(sameElement(o[4], w[4]));
    }
}

// Elements whose squared magnitude leaves the normal range of the element's
// precision are still scaled onto the circle, their phase kept.
TEST(ThresholdComplex, SquaresOutOfRangeAndInfiniteParts) {
    const float inf = INFINITY;
    struct Row {
        Nux32fc x;
        int relOp;
        Nux32fc want;  // approximately
    };
    // 1e20f squares to 1e40, beyond the largest float, and 3e-21f squares to a subnormal; 1e-40f
    // is already subnormal itself. An infinite part outweighs a finite one, so (inf, 2) goes to
    // (5, 0), and two infinite parts count as equal, giving the diagonal 5 / sqrt(2), about
    // 3.5355339.
    const Row rows[] = {
        {{1e20f, 1e20f}, 4, {3.5355339f, 3.5355339f}},   {{-3e30f, 4e30f}, 4, {-3, 4}},
        {{1e-25f, -1e-25f}, 0, {3.5355339f, -3.5355339f}}, {{3e-21f, 4e-21f}, 0, {3, 4}},
        {{1e-40f, 0}, 0, {5, 0}},                        {{inf, 2}, 4, {5, 0}},
        {{-inf, -inf}, 4, {-3.5355339f, -3.5355339f}},   {{0, -inf}, 4, {0, -5}},
    };
    for (const Row& r : rows)
        for (int pos = 0; pos < 6; ++pos) {
            std::vector<Nux32fc> v(6, Nux32fc{1, 1}), o(6);
            v[pos] = r.x;
            ASSERT_EQ(nuxsThreshold_32fc(v.data(), o.data(), 6, 5.0f, r.relOp), nuxStsNoErr);
            EXPECT_NEAR(o[pos].re, r.want.re, 2e-6f) << show(r.x) << " at " << pos;
            EXPECT_NEAR(o[pos].im, r.want.im, 2e-6f) << show(r.x) << " at " << pos;
        }
    // The double row has the same extremes: 1e200 squared overflows and 1e-170 squared underflows
    // to 0. The elements need different relations, so they are passed in separate calls, each of
    // which writes from od[0] again.
    Nux64fc d[4] = {{1e200, 1e200}, {-3e300, 4e300}, {1e-170, 0}, {INFINITY, 1}}, od[4];
    ASSERT_EQ(nuxsThreshold_GT_64fc(d, od, 2, 5.0), nuxStsNoErr);
    EXPECT_NEAR(od[0].re, 3.5355339059327378, 1e-15);
    EXPECT_NEAR(od[1].re, -3.0, 1e-15);
    EXPECT_NEAR(od[1].im, 4.0, 1e-15);
    ASSERT_EQ(nuxsThreshold_LT_64fc(d + 2, od, 1, 5.0), nuxStsNoErr);
    EXPECT_NEAR(od[0].re, 5.0, 1e-15);
    ASSERT_EQ(nuxsThreshold_GT_64fc(d + 3, od, 1, 5.0), nuxStsNoErr);
    EXPECT_EQ(od[0].re, 5.0);
    EXPECT_EQ(od[0].im, 0.0);
}

TEST(ThresholdComplex, ZeroLevel) {
    std::vector<Nux32fc> f = {{1, 2}, {NAN, 0}, {-0.0f, 0}, {INFINITY, 1}, {3, 4}};
    std::vector<Nux32fc> g = f, o(5);
    // Level 0 has a rule of its own for greater than: the whole vector becomes +0, including the
    // NaN element, which a positive level would leave alone, and -0.0f, which loses its sign.
    ASSERT_EQ(nuxsThreshold_GT_32fc_I(g.data(), 5, 0.0f), nuxStsNoErr);
    for (auto& e : g) EXPECT_TRUE(sameElement(e, Nux32fc{0, 0}));
    // -0.0f is accepted as a level because it is not below 0. No magnitude is less than zero, so
    // the output is a bit copy of the input, and the NaN that a positive level would select is
    // kept as well.
    ASSERT_EQ(nuxsThreshold_LT_32fc(f.data(), o.data(), 5, -0.0f), nuxStsNoErr);
    EXPECT_EQ(std::memcmp(o.data(), f.data(), 5 * sizeof(Nux32fc)), 0);
    std::vector<Nux64fc> d = {{1, 2}, {NAN, 0}}, od(2);
    ASSERT_EQ(nuxsThreshold_GT_64fc(d.data(), od.data(), 2, 0.0), nuxStsNoErr);
    EXPECT_TRUE(sameElement(od[1], Nux64fc{0, 0}));
    std::vector<Nux16sc> s = {{1, 2}, {-32768, 0}};
    // The order of the two in-place calls matters: less than at level 0 must leave s as it was, so
    // that greater than still finds the -32768 it has to clear.
    ASSERT_EQ(nuxsThreshold_16sc_I(s.data(), 2, 0, 0), nuxStsNoErr);
    EXPECT_TRUE(sameElement(s[1], Nux16sc{-32768, 0}));
    ASSERT_EQ(nuxsThreshold_GT_16sc_I(s.data(), 2, 0), nuxStsNoErr);
    EXPECT_TRUE(sameElement(s[1], Nux16sc{0, 0}));
}

// Complex destinations aligned only to their part size.
TEST(ThresholdComplex, PartAlignedDestinations) {
    // 21 complex elements take 42 parts, and one more is added because the views start at part 1.
    // The last view element then ends on the final part, right beside the guard.
    Guarded<Nux32f> fs(2 * 21 + 1), fd(2 * 21 + 1);
    Guarded<Nux64f> ds(2 * 21 + 1), dd(2 * 21 + 1);
    for (int i = 0; i < 43; ++i) fs[i] = float(i % 7) - 3, ds[i] = double(i % 5) - 2;
    // Stepping over one part leaves the pointer aligned for a float but not for a pair of them.
    // The casts rely on a complex element being two adjacent parts with no padding.
    auto* s32 = reinterpret_cast<Nux32fc*>(fs.data() + 1);
    auto* d32 = reinterpret_cast<Nux32fc*>(fd.data() + 1);
    auto* s64 = reinterpret_cast<Nux64fc*>(ds.data() + 1);
    auto* d64 = reinterpret_cast<Nux64fc*>(dd.data() + 1);
    // The four calls are judged by their status and by the guards around the destinations; result
    // values are the business of the sweeps.
    ASSERT_EQ(nuxsThreshold_LTVal_32fc(s32, d32, 21, 2, Nux32fc{9, 9}), nuxStsNoErr);
    ASSERT_EQ(nuxsThreshold_GTVal_64fc(s64, d64, 21, 2, Nux64fc{9, 9}), nuxStsNoErr);
    ASSERT_EQ(nuxsThreshold_GT_32fc(s32, d32, 21, 2), nuxStsNoErr);
    ASSERT_EQ(nuxsThreshold_LT_64fc(s64, d64, 21, 2), nuxStsNoErr);
    EXPECT_GUARDS(fd);
    EXPECT_GUARDS(dd);
}

// ------------------------------------------------------------------ complex value thresholds

template <class C, class L>
void complexValueSweep(const char* name, NuxStatus (*two)(const C*, C*, int, L, C), NuxStatus (*inPlace)(C*, int, L, C),
                       L level, bool lt) {
    using P = decltype(C::re);
    const C value{P(7), P(-7)};
    // Compares squares in the element's own precision, with no wider fallback. For float at level
    // 1e20f the square is infinite, so less than replaces all elements with a finite square and
    // greater than only those whose square is NaN. NaN handling is the reverse of the real value
    // forms: less than keeps such an element and greater than replaces it.
    auto want = [=](C x) {
        const P m = P(x.re * x.re) + P(x.im * x.im), l2 = P(level) * P(level);
        return (lt ? m < l2 : !(m <= l2)) ? value : x;
    };
    // The generator works around level + 1, so that level 0 still has a circle of non-zero radius
    // to draw from.
    sweep<C>(
        name, [=](const C* s, C* d, int n) { return two(s, d, n, level, value); },
        [=](C* v, int n) { return inPlace(v, n, level, value); },
        [=](Rng& r) { return complexNear<C>(r, double(level) + 1); }, exactly<C>(want));
}

TEST(ThresholdComplex, ValueFormsEveryPosition) {
    for (float level : {0.0f, 2.0f, 1e20f}) {
        complexValueSweep<Nux32fc, Nux32f>("LTVal_32fc", nuxsThreshold_LTVal_32fc, nuxsThreshold_LTVal_32fc_I, level, true);
        complexValueSweep<Nux32fc, Nux32f>("GTVal_32fc", nuxsThreshold_GTVal_32fc, nuxsThreshold_GTVal_32fc_I, level, false);
        complexValueSweep<Nux64fc, Nux64f>("LTVal_64fc", nuxsThreshold_LTVal_64fc, nuxsThreshold_LTVal_64fc_I, level, true);
        complexValueSweep<Nux64fc, Nux64f>("GTVal_64fc", nuxsThreshold_GTVal_64fc, nuxsThreshold_GTVal_64fc_I, level, false);
    }
    for (int level : {0, 5, 32767}) {
        const Nux16s l = Nux16s(level);
        const Nux16sc value{7, -7};
        for (bool lt : {true, false}) {
            auto want = [=](Nux16sc x) {
                // The 64-bit sum is exact, so a part of -32768 needs no special treatment, and an
                // element on the circle is kept by both relations.
                const long long m = (long long)x.re * x.re + (long long)x.im * x.im, l2 = (long long)level * level;
                return (lt ? m < l2 : m > l2) ? value : x;
            };
            sweep<Nux16sc>(
                lt ? "LTVal_16sc" : "GTVal_16sc",
                [=](const Nux16sc* s, Nux16sc* d, int n) {
                    return lt ? nuxsThreshold_LTVal_16sc(s, d, n, l, value) : nuxsThreshold_GTVal_16sc(s, d, n, l, value);
                },
                [=](Nux16sc* v, int n) {
                    return lt ? nuxsThreshold_LTVal_16sc_I(v, n, l, value) : nuxsThreshold_GTVal_16sc_I(v, n, l, value);
                },
                [](Rng& r) { return Nux16sc{any16s(r), any16s(r)}; }, exactly<Nux16sc>(want));
        }
    }
}

TEST(ThresholdComplex, ValueWorkedValues) {
    // Squared magnitudes against 25: (3, 4) is equal and kept by both relations, (2, 4) gives 20
    // and is replaced by less than, and (4, 4) gives 32 and is replaced by greater than.
    Nux16sc s[4] = {{3, 4}, {2, 4}, {4, 4}, {-32768, -32768}}, o[4];
    ASSERT_EQ(nuxsThreshold_LTVal_16sc(s, o, 4, 5, Nux16sc{7, 7}), nuxStsNoErr);
    EXPECT_TRUE(sameElement(o[0], s[0]));
    EXPECT_TRUE(sameElement(o[1], Nux16sc{7, 7}));
    ASSERT_EQ(nuxsThreshold_GTVal_16sc(s, o, 4, 5, Nux16sc{7, 7}), nuxStsNoErr);
    EXPECT_TRUE(sameElement(o[0], s[0]));
    EXPECT_TRUE(sameElement(o[2], Nux16sc{7, 7}));
    EXPECT_TRUE(sameElement(o[3], Nux16sc{7, 7}));  // 2^31 compares as the largest magnitude
    Nux32fc f[4] = {{3, 4}, {3, 3}, {4, 4}, {0, 0}}, of[4];
    // At level 0 greater than leaves just the origin in place, as 0 is not above 0.
    ASSERT_EQ(nuxsThreshold_GTVal_32fc(f, of, 4, 0, Nux32fc{1, 1}), nuxStsNoErr);
    EXPECT_TRUE(sameElement(of[0], Nux32fc{1, 1}));
    EXPECT_TRUE(sameElement(of[3], f[3]));
    // (3, 3) with 18 is below 25 and replaced, while (3, 4) sits on the boundary and (4, 4) lies
    // above it.
    ASSERT_EQ(nuxsThreshold_LTVal_32fc(f, of, 4, 5, Nux32fc{1, 1}), nuxStsNoErr);
    EXPECT_TRUE(sameElement(of[0], f[0]));
    EXPECT_TRUE(sameElement(of[1], Nux32fc{1, 1}));
    EXPECT_TRUE(sameElement(of[2], f[2]));
}

}  // namespace

namespace {

// The named kinds are the general forms with their relation (0 less than,
// 4 greater than), whose results the sweeps above check against references:
// a named form wired to the wrong relation or element type differs here.
template <class T, class Named, class General>
void expectSameAsGeneral(const char* name, const std::vector<T>& x, Named named, General general) {
    // Both calls work in place on their own copy, so x stays available and neither call sees the
    // other's output.
    std::vector<T> a = x, b = x;
    ASSERT_EQ(named(a.data(), int(a.size())), nuxStsNoErr) << name;
    ASSERT_EQ(general(b.data(), int(b.size())), nuxStsNoErr) << name;
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_EQ(std::memcmp(&a[i], &b[i], sizeof(T)), 0) << name << " element " << i;
}

TEST(ThresholdFamily, NamedFormsAreTheirRelations) {
    Rng rng(77);
    // 37 elements are one more than a multiple of four, so whole groups and a leftover element
    // both take part.
    std::vector<Nux16s> s(37);
    for (auto& v : s) v = any16s(rng);
    std::vector<Nux16sc> sc(37);
    for (auto& v : sc) v = Nux16sc{any16s(rng), any16s(rng)};
    std::vector<Nux32f> f(37);
    // Drawing around 0.5, the level used in the float and double calls below, makes exact hits and
    // NaNs likely, and those are the elements on which the two relations differ most subtly.
    for (auto& v : f) v = floatNear(rng, 0.5f);
    std::vector<Nux64f> d(37);
    for (auto& v : d) v = doubleNear(rng, 0.5);
    std::vector<Nux64fc> dc(37);
    // With both parts close to 0.5 in size the magnitude is about 0.707, above the level 0.6 used
    // below, while a part of 0 beside one of 0.5 falls under it. Both relations therefore have
    // elements to select.
    for (auto& v : dc) v = Nux64fc{doubleNear(rng, 0.5), doubleNear(rng, -0.5)};
    std::vector<Nux16s> o16(37);
    std::vector<Nux16sc> o16c(37);
    std::vector<Nux64f> o64(37);

    // The helper accepts in-place calls only, so a two-vector form is wrapped: it writes to a
    // scratch vector that is then copied back. The copy takes the whole scratch vector, so its
    // size must stay equal to that of the input.
    expectSameAsGeneral<Nux16s>("GT_16s", s,
        [&](Nux16s* v, int n) { int st = nuxsThreshold_GT_16s(v, o16.data(), n, 100); std::copy(o16.begin(), o16.end(), v); return st; },
        [](Nux16s* v, int n) { return nuxsThreshold_16s_I(v, n, 100, 4); });
    expectSameAsGeneral<Nux16s>("LT_16s_I", s, [](Nux16s* v, int n) { return nuxsThreshold_LT_16s_I(v, n, -100); },
                                [](Nux16s* v, int n) { return nuxsThreshold_16s_I(v, n, -100, 0); });
    expectSameAsGeneral<Nux16sc>("GT_16sc", sc,
        [&](Nux16sc* v, int n) { int st = nuxsThreshold_GT_16sc(v, o16c.data(), n, 9000); std::copy(o16c.begin(), o16c.end(), v); return st; },
        [](Nux16sc* v, int n) { return nuxsThreshold_16sc_I(v, n, 9000, 4); });
    expectSameAsGeneral<Nux16sc>("LT_16sc_I", sc, [](Nux16sc* v, int n) { return nuxsThreshold_LT_16sc_I(v, n, 9000); },
                                 [](Nux16sc* v, int n) { return nuxsThreshold_16sc_I(v, n, 9000, 0); });
    expectSameAsGeneral<Nux32f>("GT_32f_I", f, [](Nux32f* v, int n) { return nuxsThreshold_GT_32f_I(v, n, 0.5f); },
                                [](Nux32f* v, int n) { return nuxsThreshold_32f_I(v, n, 0.5f, 4); });
    expectSameAsGeneral<Nux64f>("LT_64f", d,
        [&](Nux64f* v, int n) { int st = nuxsThreshold_LT_64f(v, o64.data(), n, 0.5); std::copy(o64.begin(), o64.end(), v); return st; },
        [](Nux64f* v, int n) { return nuxsThreshold_64f_I(v, n, 0.5, 0); });
    // Here the general form is passed first and the named one second. The comparison is symmetric,
    // so this checks the named greater-than form just as well.
    expectSameAsGeneral<Nux64f>("64f_I greater", d, [](Nux64f* v, int n) { return nuxsThreshold_64f_I(v, n, 0.5, 4); },
                                [](Nux64f* v, int n) { return nuxsThreshold_GT_64f_I(v, n, 0.5); });
    expectSameAsGeneral<Nux64fc>("GT_64fc_I", dc, [](Nux64fc* v, int n) { return nuxsThreshold_GT_64fc_I(v, n, 0.6); },
                                 [](Nux64fc* v, int n) { return nuxsThreshold_64fc_I(v, n, 0.6, 4); });
    expectSameAsGeneral<Nux64fc>("LT_64fc_I", dc, [](Nux64fc* v, int n) { return nuxsThreshold_LT_64fc_I(v, n, 0.6); },
                                 [](Nux64fc* v, int n) { return nuxsThreshold_64fc_I(v, n, 0.6, 0); });
}

}  // namespace
