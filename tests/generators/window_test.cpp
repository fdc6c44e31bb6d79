// Bartlett, Hann, Hamming and Blackman windows: every export against the
// plain model of its path (bit for bit, in place and out of place, every
// byte offset, guard bytes, exact symmetry), the models against the windows'
// definitions in long double, the statuses in their order, and the worked
// values of the descriptions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "generators/window_model.h"
#include "support/fpenv.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::gen;

// One window export with its extra arguments already bound, together with the model of each form.
// There are two plans because the in-place form may compute its angle differently from the
// out-of-place one.
template <class T>
struct WinRow {
    std::string name;
    std::function<NuxStatus(const T*, T*, int)> out;
    std::function<NuxStatus(T*, int)> in;
    std::function<Plan(std::size_t)> planOut, planIn;
};

// Every block remainder, the chunk of 256 pairs, the blocked limits of 512
// (Blackman) and 640 (Bartlett) pairs.
const std::vector<int> kLengths = [] {
    std::vector<int> v;
    // These lengths give 1 to 33 pairs, with and without a centre element, so each remainder of a
    // block of four occurs with both parities.
    for (int n = 3; n <= 67; ++n) v.push_back(n);
    // Lengths 1024 and 1025 have 512 pairs and 1026 has 513; 1280 and 1281 have 640 and 1282 has
    // 641. Both sides of each switch of path are therefore run.
    for (int n : {255, 256, 511, 512, 513, 514, 515, 516, 517, 1023, 1024, 1025, 1026, 1027, 1280, 1281, 1282, 1283,
                  2051})
        v.push_back(n);
    return v;
}();

// Stops at the first element that differs. It returns an AssertionResult so that the caller can
// add the length and the offsets to the message.
template <class T>
::testing::AssertionResult matches(const Buffer<T>& got, const std::vector<T>& want) {
    for (std::size_t i = 0; i < want.size(); ++i)
        if (!sameElement(got.get(i), want[i]))
            return ::testing::AssertionFailure() << "element " << i << " of " << want.size() << " is "
                                                 << show(got.get(i)) << ", want " << show(want[i]);
    return ::testing::AssertionSuccess();
}

// Runs one row over kLengths. For each length it checks the out-of-place result, the untouched
// source, the in-place result and the guard bytes, then the symmetry of a mirrored input. The
// expected values come from applyPlan on a separate copy of the input, so an in-place call cannot
// disturb them.
template <class T>
void sweep(const WinRow<T>& r, int minLen = 3) {
    SCOPED_TRACE(r.name);
    // Seeding from the name gives differently named rows their own data, which is why the Blackman
    // rows put their alpha in the name.
    Rng rng(std::hash<std::string>{}(r.name));
    const auto offs = byteOffsets(sizeof(T));
    std::size_t turn = 0;
    for (int n : kLengths) {
        // Skips lengths that the export rejects, such as 3 for the Opt windows.
        if (n < minLen) continue;
        const auto x = randomElements<T>(std::size_t(n), rng);
        const auto wantOut = applyPlan(x, r.planOut(std::size_t(n)));
        const auto wantIn = applyPlan(x, r.planIn(std::size_t(n)));
        // The two indices advance at different speeds, so source and destination meet in changing
        // combinations: turns 0, 1 and 2 take entries 0/1, 1/1 and 2/2, before the wrap at the end
        // of the list.
        const std::size_t so = offs[turn % offs.size()], doff = offs[(turn / 2 + 1) % offs.size()];
        ++turn;
        Buffer<T> src(x, so), dst(std::size_t(n), doff);
        // The pattern makes an element that the call never wrote show up as a mismatch.
        dst.fillPattern();
        ASSERT_EQ(r.out(src.data(), dst.data(), n), nuxStsNoErr) << "len " << n;
        ASSERT_TRUE(matches(dst, wantOut)) << "len " << n << ", offsets " << so << "/" << doff;
        ASSERT_TRUE(unchanged(src, x)) << "len " << n << ": the source changed";
        ASSERT_TRUE(src.guardsIntact() && dst.guardsIntact()) << "len " << n;
        Buffer<T> io(x, doff);
        ASSERT_EQ(r.in(io.data(), n), nuxStsNoErr) << "len " << n;
        ASSERT_TRUE(matches(io, wantIn)) << "in place, len " << n << ", offset " << doff;
        ASSERT_TRUE(io.guardsIntact()) << "in place, len " << n;
        // A symmetric vector comes back exactly symmetric.
        std::vector<T> sym = x;
        // Copies the first half over the second in reverse; the centre of an odd length stays as
        // it was.
        for (int k = 0; k < n / 2; ++k) sym[std::size_t(n - 1 - k)] = sym[std::size_t(k)];
        Buffer<T> s(sym, so);
        ASSERT_EQ(r.in(s.data(), n), nuxStsNoErr);
        // Compared directly with each other and without a tolerance, so this holds independently
        // of the model.
        for (int k = 0; k < n / 2; ++k)
            ASSERT_EQ(distance(s.get(std::size_t(k)), s.get(std::size_t(n - 1 - k))), 0)
                << "len " << n << ": pair " << k << " differs";
    }
}

// The parameterless families: (name, export stem, element type, plan).
#define ROW(stem, t, plan) \
    WinRow<Nux##t>{#stem "_" #t, nuxs##stem##_##t, nuxs##stem##_##t##_I, plan, plan}
// For a family whose two forms follow different plans. The token pasting builds both export names
// from the stem and the type, for example nuxsWinHamming_16s and nuxsWinHamming_16s_I.
#define ROW_IO(stem, t, planOut, planIn) \
    WinRow<Nux##t>{#stem "_" #t, nuxs##stem##_##t, nuxs##stem##_##t##_I, planOut, planIn}

template <class T>
auto bartlettOf() {
    return [](std::size_t n) { return bartlettPlan<T>(n); };
}
// Captures by value, because the plan runs long after these parameters are gone.
template <class T>
auto raisedOf(bool hann, bool recip) {
    return [=](std::size_t n) { return raisedPlan<T>(n, hann, recip); };
}

// The model picks its path from the element type and the number of pairs, so one sweep per type
// reaches the short, blocked and long paths.
TEST(Windows, BartlettEveryPathAgainstItsModel) {
    sweep(ROW(WinBartlett, 16s, bartlettOf<Nux16s>()));
    sweep(ROW(WinBartlett, 16sc, bartlettOf<Nux16sc>()));
    sweep(ROW(WinBartlett, 32f, bartlettOf<Nux32f>()));
    sweep(ROW(WinBartlett, 32fc, bartlettOf<Nux32fc>()));
    sweep(ROW(WinBartlett, 64f, bartlettOf<Nux64f>()));
    sweep(ROW(WinBartlett, 64fc, bartlettOf<Nux64fc>()));
}

TEST(Windows, HannAndHammingEveryPathAgainstTheirModels) {
    // The 16-bit Hann forms go through the rounded reciprocal; the floating-point ones below
    // divide by n-1 directly.
    sweep(ROW(WinHann, 16s, raisedOf<Nux16s>(true, true)));
    sweep(ROW(WinHann, 16sc, raisedOf<Nux16sc>(true, true)));
    sweep(ROW(WinHann, 32f, raisedOf<Nux32f>(true, false)));
    sweep(ROW(WinHann, 32fc, raisedOf<Nux32fc>(true, false)));
    sweep(ROW(WinHann, 64f, raisedOf<Nux64f>(true, false)));
    sweep(ROW(WinHann, 64fc, raisedOf<Nux64fc>(true, false)));
    // The out-of-place 16s Hamming window divides where the in-place one
    // multiplies by 1/(n-1).
    sweep(ROW_IO(WinHamming, 16s, raisedOf<Nux16s>(false, false), raisedOf<Nux16s>(false, true)));
    sweep(ROW(WinHamming, 16sc, raisedOf<Nux16sc>(false, false)));
    sweep(ROW(WinHamming, 32f, raisedOf<Nux32f>(false, false)));
    sweep(ROW(WinHamming, 32fc, raisedOf<Nux32fc>(false, false)));
    sweep(ROW(WinHamming, 64f, raisedOf<Nux64f>(false, false)));
    sweep(ROW(WinHamming, 64fc, raisedOf<Nux64fc>(false, false)));
}

// The type of alpha is deduced from the export, so the model computes with a float or a double
// alpha just as the call receives it.
template <class T, class A>
WinRow<T> blackmanRow(const char* name, NuxStatus (*out)(const T*, T*, int, A), NuxStatus (*in)(T*, int, A),
                      A alpha) {
    auto plan = [=](std::size_t n) { return blackmanPlan<T>(n, alpha); };
    return {std::string(name) + " alpha " + std::to_string(alpha),
            [=](const T* s, T* d, int n) { return out(s, d, n, alpha); }, [=](T* v, int n) { return in(v, n, alpha); },
            plan, plan};
}

TEST(Windows, BlackmanEveryPathAgainstItsModel) {
    // Alpha 0 drops the squared term and leaves a Hann window. With 10 the weight where the cosine
    // is 0 is 10.5, and with -3.5 it is -3, so weights above 1 and below 0 are covered as well.
    for (float a : {-0.16f, 0.0f, 0.3f, 10.0f, -3.5f}) {
        sweep(blackmanRow("WinBlackman_16s", nuxsWinBlackman_16s, nuxsWinBlackman_16s_I, a));
        sweep(blackmanRow("WinBlackman_16sc", nuxsWinBlackman_16sc, nuxsWinBlackman_16sc_I, a));
        sweep(blackmanRow("WinBlackman_32f", nuxsWinBlackman_32f, nuxsWinBlackman_32f_I, a));
        sweep(blackmanRow("WinBlackman_32fc", nuxsWinBlackman_32fc, nuxsWinBlackman_32fc_I, a));
        sweep(blackmanRow("WinBlackman_64f", nuxsWinBlackman_64f, nuxsWinBlackman_64f_I, double(a)));
        sweep(blackmanRow("WinBlackman_64fc", nuxsWinBlackman_64fc, nuxsWinBlackman_64fc_I, double(a)));
    }
}

// Std, Opt and Q15 are Blackman windows with their own alpha.
template <class T>
auto blackmanOf(double alpha) {
    return [=](std::size_t n) {
        // Narrowing alpha selects the float argument for everything but the double types; the
        // models for single and 16-bit data depend on that rounding.
        if constexpr (kDbl<T>) return blackmanPlan<T>(n, alpha);
        else return blackmanPlan<T>(n, float(alpha));
    };
}
template <class T>
auto optOf() {
    return [](std::size_t n) {
        // Alpha follows from the length. For length 4, cos(pi/3) = 0.5 gives t = 1 and alpha = -1,
        // which makes all four weights 0. For length 3 the cosine would be that of pi/2,
        // practically 0, so alpha has no usable value there.
        const double t = 0.5 / std::cos(3.141592653589793 / double(n - 1));
        return blackmanOf<T>(-t * t)(n);
    };
}

TEST(Windows, BlackmanStdOptAndQ15TakeTheirAlpha) {
    sweep(ROW(WinBlackmanStd, 16s, blackmanOf<Nux16s>(-0.16)));
    sweep(ROW(WinBlackmanStd, 16sc, blackmanOf<Nux16sc>(-0.16)));
    sweep(ROW(WinBlackmanStd, 32f, blackmanOf<Nux32f>(-0.16)));
    sweep(ROW(WinBlackmanStd, 32fc, blackmanOf<Nux32fc>(-0.16)));
    sweep(ROW(WinBlackmanStd, 64f, blackmanOf<Nux64f>(-0.16)));
    sweep(ROW(WinBlackmanStd, 64fc, blackmanOf<Nux64fc>(-0.16)));
    // Opt rejects length 3: its sweep starts at 4.
    auto opt = [](auto row) { sweep(row, 4); };
    opt(ROW(WinBlackmanOpt, 16s, optOf<Nux16s>()));
    opt(ROW(WinBlackmanOpt, 16sc, optOf<Nux16sc>()));
    opt(ROW(WinBlackmanOpt, 32f, optOf<Nux32f>()));
    opt(ROW(WinBlackmanOpt, 32fc, optOf<Nux32fc>()));
    opt(ROW(WinBlackmanOpt, 64f, optOf<Nux64f>()));
    opt(ROW(WinBlackmanOpt, 64fc, optOf<Nux64fc>()));
    // As fractions of 32768 these are about -0.16, 0, 0.25 and 10.
    for (int q : {-5243, 0, 8192, 327680}) {
        const double a = double(q) / 32768.0;
        // Built by hand because the Q15 exports take an integer, while the model needs the
        // fraction it stands for.
        sweep(WinRow<Nux16s>{"WinBlackmanQ15_16s " + std::to_string(q),
                             [=](const Nux16s* s, Nux16s* d, int n) { return nuxsWinBlackmanQ15_16s(s, d, n, q); },
                             [=](Nux16s* v, int n) { return nuxsWinBlackmanQ15_16s_I(v, n, q); },
                             blackmanOf<Nux16s>(a), blackmanOf<Nux16s>(a)});
        sweep(WinRow<Nux16sc>{"WinBlackmanQ15_16sc " + std::to_string(q),
                              [=](const Nux16sc* s, Nux16sc* d, int n) { return nuxsWinBlackmanQ15_16sc(s, d, n, q); },
                              [=](Nux16sc* v, int n) { return nuxsWinBlackmanQ15_16sc_I(v, n, q); },
                              blackmanOf<Nux16sc>(a), blackmanOf<Nux16sc>(a)});
    }
}

TEST(Windows, ScaledQ15BlackmanScalesEveryResult) {
    // A positive sf scales down and a negative one up: 3 multiplies by 1/8 and -4 by 16. With 40
    // the results vanish, and with -200 the factor no longer fits a float.
    for (int sf : {0, 1, 3, -1, -4, 15, 40, -200}) {
        for (int q : {-5243, 3000}) {
            // 2^128 is the first power of two beyond the float range, so from sf = -128 on the
            // largest finite float stands in for it; -127 would still fit.
            const float scale = sf <= -128 ? std::numeric_limits<float>::max() : float(std::pow(2.0, -sf));
            const float a = float(double(q) / 32768.0);
            Rng rng(std::uint64_t(sf + 1000) * 7 + unsigned(q));
            for (int n : kLengths) {
                // The plan leaves the centre of length 3 unscaled, so this length has its own
                // checks below.
                if (n == 3) continue;
                const auto x = randomElements<Nux16s>(std::size_t(n), rng);
                const auto want = applyPlan(x, blackmanPlan<Nux16s>(std::size_t(n), a, true, scale));
                // Steps of two bytes keep the samples on their natural alignment while the start
                // moves through offsets 0 to 6.
                Buffer<Nux16s> io(x, std::size_t(n % 4) * 2);
                ASSERT_EQ(nuxsWinBlackmanQ15_16s_ISfs(io.data(), n, q, sf), nuxStsNoErr);
                ASSERT_TRUE(matches(io, want)) << "sf " << sf << " q " << q << " len " << n;
                ASSERT_TRUE(io.guardsIntact());
            }
        }
    }
    // Length 3 rounds its centre half away from zero; longer odd lengths to even.
    const struct {
        // The expected centre is given for length 3 and for length 5, since the two round
        // differently.
        int sf;
        Nux16s centre, want3, want5;
    } rows[] = {{1, 5, 3, 2}, {1, -5, -3, -2}, {1, 7, 4, 4}, {-2, 9000, 32767, 32767}, {-2, -9000, -32768, -32768}};
    // 5 * 0.5 = 2.5 becomes 3 at length 3 but 2 at length 5, while 3.5 becomes 4 under both rules.
    // 9000 * 4 = 36000 leaves the 16-bit range and is held at 32767.
    for (const auto& r : rows) {
        Nux16s v3[3] = {100, r.centre, -100};
        ASSERT_EQ(nuxsWinBlackmanQ15_16s_ISfs(v3, 3, 0, r.sf), nuxStsNoErr);
        EXPECT_EQ(v3[0], 0);
        EXPECT_EQ(v3[1], r.want3) << "centre " << r.centre << " sf " << r.sf;
        EXPECT_EQ(v3[2], 0);
        // The centre weight of a Blackman window is 1, so the middle element shows the scaling and
        // its rounding alone.
        Nux16s v5[5] = {1, 2, r.centre, 2, 1};
        ASSERT_EQ(nuxsWinBlackmanQ15_16s_ISfs(v5, 5, 0, r.sf), nuxStsNoErr);
        EXPECT_EQ(v5[2], r.want5) << "centre " << r.centre << " sf " << r.sf;
    }
    // A scale beyond the float range keeps zero samples and zero weights at 0
    // (an infinite scale made them NaN, stored as -32768).
    Nux16s z[9] = {0, 0, 5, 0, 0, 0, -5, 0, 0};
    // The end weights are 0 and most samples are too, while the 5 and the -5 get a nonzero weight
    // and saturate, one to each side.
    ASSERT_EQ(nuxsWinBlackmanQ15_16s_ISfs(z, 9, 0, -200), nuxStsNoErr);
    const Nux16s zWant[9] = {0, 0, 32767, 0, 0, 0, -32768, 0, 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(z[i], zWant[i]) << i;
    Nux16s z3[3] = {7, 0, 7};
    // 2^2000 overflows a double as well, so the limit must hold before any narrowing to float.
    ASSERT_EQ(nuxsWinBlackmanQ15_16s_ISfs(z3, 3, 0, -2000), nuxStsNoErr);
    EXPECT_EQ(z3[1], 0);
}

// ---- the models against the definitions ----

long double hannDef(std::size_t k, std::size_t n) {
    // Evaluated in long double from the cosine itself, without a recurrence, so it shares no
    // rounding steps with the plans it checks.
    return 0.5L - 0.5L * std::cos(2.0L * 3.14159265358979323846264L * (long double)k / (long double)(n - 1));
}

// Largest |w(k) - def(k)| of a plan over its pairs.
template <class Def>
long double worst(const Plan& p, Def def) {
    // Half of the window is enough, as the plan stores one weight for both elements of a pair.
    long double e = 0;
    for (std::size_t k = 0; k < p.w.size(); ++k) e = std::max(e, std::fabs((long double)p.w[k] - def(k)));
    return e;
}

TEST(Windows, ModelsFollowTheDefinitions) {
    const long double pi = 3.14159265358979323846264L;
    // The list goes up to 8191 so that the drift of the recurrences has room to show, and 1281 and
    // 1282 stand on either side of the Bartlett switch at 640 pairs.
    for (std::size_t n : {4u, 5u, 16u, 67u, 512u, 1025u, 1281u, 1282u, 2051u, 8191u}) {
        SCOPED_TRACE(n);
        const long double nd = (long double)(n - 1), P = (long double)(n / 2);
        auto bart = [&](std::size_t k) { return 2.0L * (long double)k / nd; };
        auto ham = [&](std::size_t k) { return 0.54L - 0.46L * std::cos(2.0L * pi * (long double)k / nd); };
        auto hann = [&](std::size_t k) { return hannDef(k, n); };
        auto black = [&](double a) {
            // The inner lambda copies a, nd and pi, because it is returned and used after the
            // outer call has ended.
            return [=](std::size_t k) {
                const long double x = 2.0L * pi * (long double)k / nd, al = a;
                return (1.0L + al) / 2.0L - 0.5L * std::cos(x) - (al / 2.0L) * std::cos(2.0L * x);
            };
        };
        // Single-precision accumulation drifts by about half an ulp per step.
        const long double f = 0x1p-24L, d = 0x1p-53L;
        // The bound grows with the number of pairs: at length 8191 there are 4095 of them, and 2 *
        // 2^-24 * 4099 allows about 0.0005.
        EXPECT_LE(worst(bartlettPlan<Nux16s>(n), bart), 2 * f * (4 + P));
        EXPECT_LE(worst(bartlettPlan<Nux16sc>(n), bart), 2 * f * (4 + P));
        EXPECT_LE(worst(bartlettPlan<Nux32f>(n), bart), 2 * f * (4 + P));
        EXPECT_LE(worst(bartlettPlan<Nux64f>(n), bart), 2 * d * (4 + P));
        EXPECT_LE(worst(bartlettPlan<Nux64fc>(n), bart), 2 * d * (4 + P));
        // The general bound above would hide an accumulated error here, so the direct products get
        // a bound that does not grow with the length.
        if (n > 1282) {
            // The exact path: w(k) = k*s' with s' the step rounded to single.
            EXPECT_LE(worst(bartlettPlan<Nux32f>(n), bart), 2 * f);
        }
        // The 4-step single-precision chains drift about linearly with the
        // position; the 2-step ones (whose multiplier lies nearer 2) and the
        // double chains with its square.
        const long double lin = 4 + P, sq = 4 + P * P, sq2 = 8 + P * P / 32;
        EXPECT_LE(worst(raisedPlan<Nux16s>(n, true, true), hann), 4 * f * lin);
        EXPECT_LE(worst(raisedPlan<Nux16sc>(n, false, false), ham), f * sq2);
        // The first term covers the last rounding of the weight to float, the second the drift of
        // the double chain behind it.
        EXPECT_LE(worst(raisedPlan<Nux32f>(n, true, false), hann), f + d * sq / 2);
        EXPECT_LE(worst(raisedPlan<Nux32fc>(n, false, false), ham), f + d * sq / 2);
        EXPECT_LE(worst(raisedPlan<Nux64f>(n, false, false), ham), d * sq / 2);
        EXPECT_LE(worst(raisedPlan<Nux64fc>(n, true, false), hann), d * sq / 2);
        for (double a : {-0.16, 0.3}) {
            const float af = float(a);
            // The definition takes the rounded alpha too. Otherwise the gap between -0.16 and its
            // float would count as an error of the model.
            EXPECT_LE(worst(blackmanPlan<Nux16s>(n, af), black(af)), 8 * f * lin);
            EXPECT_LE(worst(blackmanPlan<Nux16sc>(n, af), black(af)), f * sq2);
            EXPECT_LE(worst(blackmanPlan<Nux32f>(n, af), black(af)), 4 * f + d * sq / 2);
            EXPECT_LE(worst(blackmanPlan<Nux32fc>(n, af), black(af)), 4 * f + d * sq / 2);
            EXPECT_LE(worst(blackmanPlan<Nux64f>(n, a), black(a)), d * sq / 2);
            EXPECT_LE(worst(blackmanPlan<Nux64fc>(n, a), black(a)), d * sq / 2);
        }
    }
}

// ---- statuses ----

template <class T>
void expectChecks(const std::string& name, const std::function<NuxStatus(const T*, T*, int)>& out,
                  const std::function<NuxStatus(T*, int)>& in, int minLen, bool lengthFirst) {
    // Shared status checks for one export in both forms. The pattern in b has to survive each
    // rejected call, so a write before the arguments are checked would be noticed.
    SCOPED_TRACE(name);
    Buffer<T> a(8, 0), b(8, 0);
    // The length just below the minimum, zero, a negative one and the smallest int, where a
    // computed n - 1 would overflow.
    for (int bad : {minLen - 1, 0, -1, std::numeric_limits<int>::min()}) {
        b.fillPattern();
        EXPECT_EQ(out(a.data(), b.data(), bad), nuxStsSizeErr) << bad;
        EXPECT_TRUE(b.untouched());
        EXPECT_EQ(in(b.data(), bad), nuxStsSizeErr) << bad;
        EXPECT_TRUE(b.untouched());
        // A NULL pointer with a bad length: -8 unless the length comes first.
        const NuxStatus nullBad = lengthFirst ? nuxStsSizeErr : nuxStsNullPtrErr;
        EXPECT_EQ(out(nullptr, b.data(), bad), nullBad);
        EXPECT_EQ(in(nullptr, bad), nullBad);
    }
    b.fillPattern();
    // The length is valid from here on, so the NULL result cannot depend on which check comes
    // first.
    EXPECT_EQ(out(nullptr, b.data(), minLen), nuxStsNullPtrErr);
    EXPECT_EQ(out(a.data(), nullptr, minLen), nuxStsNullPtrErr);
    EXPECT_EQ(in(nullptr, minLen), nuxStsNullPtrErr);
    EXPECT_TRUE(b.untouched());
}

#define CHECKS(stem, t, minLen, lengthFirst)                                                                   \
    expectChecks<Nux##t>(#stem "_" #t, nuxs##stem##_##t, nuxs##stem##_##t##_I, minLen, lengthFirst)
// For exports with an extra argument. The value is pasted into the lambda bodies as text, so with
// a literal there is nothing to capture.
#define CHECKS_A(stem, t, a, minLen)                                                                            \
    expectChecks<Nux##t>(                                                                                       \
        #stem "_" #t, [](const Nux##t* s, Nux##t* d, int n) { return nuxs##stem##_##t(s, d, n, a); },            \
        [](Nux##t* v, int n) { return nuxs##stem##_##t##_I(v, n, a); }, minLen, false)
// The last item has no semicolon, since the caller writes it. The dummy 0 at the calls keeps
// __VA_ARGS__ from being empty, and the per-family macros ignore it.
#define EVERY_TYPE(X, ...) \
    X(16s, __VA_ARGS__); X(16sc, __VA_ARGS__); X(32f, __VA_ARGS__); X(32fc, __VA_ARGS__); X(64f, __VA_ARGS__); X(64fc, __VA_ARGS__)
#define BART(t, ...) CHECKS(WinBartlett, t, 3, false)
#define HANN(t, ...) CHECKS(WinHann, t, 3, false)
#define HAMM(t, ...) CHECKS(WinHamming, t, 3, false)
#define STD(t, ...) CHECKS(WinBlackmanStd, t, 3, false)
// Opt differs from the other families twice: its shortest length is 4, and the length is checked
// before the pointers.
#define OPT(t, ...) CHECKS(WinBlackmanOpt, t, 4, true)
#define BLACK(t, ...) CHECKS_A(WinBlackman, t, 0.5, 3)

TEST(Windows, StatusesInTheirOrder) {
    EVERY_TYPE(BART, 0);
    EVERY_TYPE(HANN, 0);
    EVERY_TYPE(HAMM, 0);
    EVERY_TYPE(STD, 0);
    EVERY_TYPE(OPT, 0);
    EVERY_TYPE(BLACK, 0);
    CHECKS_A(WinBlackmanQ15, 16s, 100, 3);
    CHECKS_A(WinBlackmanQ15, 16sc, 100, 3);
    {
        Buffer<Nux16s> v(4, 0);
        v.fillPattern();
        // The scaled form takes a shift as well, so it does not fit the shared macros and is
        // checked by hand; here too NULL wins over a bad length.
        for (int bad : {2, 0, -1}) {
            EXPECT_EQ(nuxsWinBlackmanQ15_16s_ISfs(v.data(), bad, 0, 1), nuxStsSizeErr);
            EXPECT_EQ(nuxsWinBlackmanQ15_16s_ISfs(nullptr, bad, 0, 1), nuxStsNullPtrErr);
        }
        EXPECT_EQ(nuxsWinBlackmanQ15_16s_ISfs(nullptr, 4, 0, 1), nuxStsNullPtrErr);
        EXPECT_TRUE(v.untouched());
    }
    // Opt: a NULL vector of length 3 is -6, of length 4 is -8.
    EXPECT_EQ(nuxsWinBlackmanOpt_32f(nullptr, nullptr, 3), nuxStsSizeErr);
    EXPECT_EQ(nuxsWinBlackmanOpt_32f(nullptr, nullptr, 4), nuxStsNullPtrErr);
    Nux32f v[3] = {1, 1, 1};
    // With usable pointers the result is the same size error, so length 3 itself is what is
    // refused.
    EXPECT_EQ(nuxsWinBlackmanOpt_32f(v, v, 3), nuxStsSizeErr);
}

// ---- the worked values ----

TEST(Windows, WorkedValues) {
    {
        double v5[5] = {1, 1, 1, 1, 1};
        ASSERT_EQ(nuxsWinBartlett_64f_I(v5, 5), nuxStsNoErr);
        const double w5[5] = {0, 0.5, 1, 0.5, 0};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(v5[i], w5[i]);
        double v4[4] = {1, 1, 1, 1};
        ASSERT_EQ(nuxsWinBartlett_64f_I(v4, 4), nuxStsNoErr);
        EXPECT_EQ(v4[0], 0.0);
        // The step 2/3 is the weight itself, with no accumulation yet, so exact equality can be
        // asked for.
        EXPECT_EQ(v4[1], 2.0 / 3.0);
        EXPECT_EQ(v4[2], 2.0 / 3.0);
        EXPECT_EQ(v4[3], 0.0);
    }
    {
        // Eight equal 16s samples: s' = float(2/7) lies above 2/7.
        Nux16s hi[8], lo[8];
        for (int i = 0; i < 8; ++i) hi[i] = 32767, lo[i] = -32768;
        ASSERT_EQ(nuxsWinBartlett_16s_I(hi, 8), nuxStsNoErr);
        ASSERT_EQ(nuxsWinBartlett_16s_I(lo, 8), nuxStsNoErr);
        // 32767 is 7 * 4681, so the exact products are whole numbers: 2/7, 4/7 and 6/7 of it are
        // 9362, 18724 and 28086. The small excess of the weights must not push them up.
        const Nux16s wantHi[8] = {0, 9362, 18724, 28086, 28086, 18724, 9362, 0};
        // -32768 * 4/7 is -18724.57 and * 6/7 is -28086.86, which round to -18725 and -28087, one
        // further from zero than on the positive side.
        const Nux16s wantLo[8] = {0, -9362, -18725, -28087, -28087, -18725, -9362, 0};
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(hi[i], wantHi[i]) << i;
            EXPECT_EQ(lo[i], wantLo[i]) << i;
        }
    }
    {
        // Length 3 zeroes even NaN ends; longer vectors give input*0 there.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        float v3[3] = {nan, 7, -3};
        ASSERT_EQ(nuxsWinBartlett_32f_I(v3, 3), nuxStsNoErr);
        EXPECT_TRUE(sameBits(v3[0], 0.0f) && sameBits(v3[2], 0.0f));
        EXPECT_EQ(v3[1], 7.0f);
        float v6[6] = {-2, 1, 1, 1, 1, std::numeric_limits<float>::infinity()};
        // The end weight is 0 but is still multiplied: -2 * 0 gives -0.0, and infinity * 0 gives
        // NaN.
        ASSERT_EQ(nuxsWinBartlett_32f_I(v6, 6), nuxStsNoErr);
        EXPECT_TRUE(sameBits(v6[0], -0.0f));
        EXPECT_TRUE(std::isnan(v6[5]));
        double h3[3] = {-2, 5, std::numeric_limits<double>::quiet_NaN()};
        // The double Hann window has no special case for length 3, so its ends are products too
        // and keep the sign of zero and the NaN.
        ASSERT_EQ(nuxsWinHann_64f_I(h3, 3), nuxStsNoErr);
        EXPECT_TRUE(sameBits(h3[0], -0.0));
        EXPECT_EQ(h3[1], 5.0);
        EXPECT_TRUE(std::isnan(h3[2]));
        double m3[3] = {1, 1, 1};
        ASSERT_EQ(nuxsWinHamming_64f_I(m3, 3), nuxStsNoErr);
        // Written as the difference, because 0.54 - 0.46 in double need not have the same bits as
        // the literal 0.08.
        EXPECT_EQ(m3[0], 0.54 - 0.46);
    }
    {
        double v5[5] = {1, 1, 1, 1, 1}, v4[4] = {1, 1, 1, 1};
        ASSERT_EQ(nuxsWinHann_64f_I(v5, 5), nuxStsNoErr);
        ASSERT_EQ(nuxsWinHann_64f_I(v4, 4), nuxStsNoErr);
        EXPECT_EQ(v5[0], 0.0);
        // The angle is pi/2, whose cosine in double is about 6e-17 and not 0, so the weight may
        // fall just below 0.5.
        EXPECT_NEAR(v5[1], 0.49999999999999994, 1e-16);
        EXPECT_EQ(v5[2], 1.0);
        EXPECT_NEAR(v4[1], 0.7499999999999999, 2e-16);
        float f5[5] = {1, 1, 1, 1, 1};
        ASSERT_EQ(nuxsWinHann_32f_I(f5, 5), nuxStsNoErr);
        // In single precision that tiny remainder is rounded away, so 0.5 is exact here.
        const float fw[5] = {0, 0.5f, 1, 0.5f, 0};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(f5[i], fw[i]);
        double h5[5] = {1, 1, 1, 1, 1};
        ASSERT_EQ(nuxsWinHamming_64f_I(h5, 5), nuxStsNoErr);
        EXPECT_EQ(h5[0], 0.54 - 0.46);
        EXPECT_NEAR(h5[1], 0.54, 1e-16);
        EXPECT_EQ(h5[4], 0.54 - 0.46);
    }
    {
        Nux16s s5[5], s7[7], h5[5];
        for (auto* p : {s5, h5})
            for (int i = 0; i < 5; ++i) p[i] = 32767;
        for (auto& x : s7) x = 32767;
        ASSERT_EQ(nuxsWinHann_16s_I(s5, 5), nuxStsNoErr);
        ASSERT_EQ(nuxsWinHann_16s_I(s7, 7), nuxStsNoErr);
        ASSERT_EQ(nuxsWinHamming_16s_I(h5, 5), nuxStsNoErr);
        // Two pairs make no full block of four, so the weight stays in double and lies just under
        // 0.5. The product falls slightly short of 16383.5 and gives 16383, although an exact 0.5
        // would have been a tie.
        const Nux16s w5[5] = {0, 16383, 32767, 16383, 0};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(s5[i], w5[i]) << i;
        // The weights of length 7 are 0.25 and 0.75: 8191.75 rounds up to 8192 and 24575.25 down
        // to 24575.
        EXPECT_EQ(s7[1], 8192);
        EXPECT_EQ(s7[2], 24575);
        EXPECT_EQ(s7[3], 32767);
        // The Hamming end weight 0.08 gives 2621.36 and the next one, 0.54, gives 17694.18.
        EXPECT_EQ(h5[0], 2621);
        EXPECT_EQ(h5[1], 17694);
        EXPECT_EQ(h5[2], 32767);
    }
    {
        double b5[5] = {1, 1, 1, 1, 1};
        ASSERT_EQ(nuxsWinBlackmanStd_64f_I(b5, 5), nuxStsNoErr);
        // At pi/2 the cosine terms leave alpha + 0.5 = 0.34.
        EXPECT_NEAR(b5[1], 0.34, 1e-15);
        EXPECT_EQ(b5[2], 1.0);
        EXPECT_NEAR(b5[0], -2.8e-17, 0.1e-17);  // the rounding residue of w(0)
        float f5[5] = {std::numeric_limits<float>::quiet_NaN(), 1, 1, 1, 1};
        ASSERT_EQ(nuxsWinBlackmanStd_32f_I(f5, 5), nuxStsNoErr);
        // The single-precision windows store +0 at both ends after the products, so a NaN there
        // disappears; the double window below multiplies and keeps it.
        EXPECT_TRUE(sameBits(f5[0], 0.0f) && sameBits(f5[4], 0.0f));
        double n5[5] = {std::numeric_limits<double>::quiet_NaN(), 1, 1, 1, 1};
        ASSERT_EQ(nuxsWinBlackmanStd_64f_I(n5, 5), nuxStsNoErr);
        EXPECT_TRUE(std::isnan(n5[0]));
        double o4[4] = {1, 1, 1, 1};
        ASSERT_EQ(nuxsWinBlackmanOpt_64f_I(o4, 4), nuxStsNoErr);
        // Alpha is -1 at length 4, and the weights cancel to 0 apart from rounding.
        for (double x : o4) EXPECT_NEAR(x, 0.0, 1e-15);
        // Weights above 1 saturate (a product beyond 2^31 too, with either sign).
        for (float a : {10.0f, 1e7f}) {
            Nux16s p[9], m[9];
            for (int i = 0; i < 9; ++i) p[i] = 32767, m[i] = -32768;
            ASSERT_EQ(nuxsWinBlackman_16s_I(p, 9, a), nuxStsNoErr);
            ASSERT_EQ(nuxsWinBlackman_16s_I(m, 9, a), nuxStsNoErr);
            // With alpha 10 the weight at index 2 is 10.5, so 32767 would become about 344053 and
            // is held at the limit. Index 4 is the centre, which passes through without a weight.
            for (int i = 2; i < 7; ++i) {
                EXPECT_EQ(p[i], 32767) << "alpha " << a << " at " << i;
                EXPECT_EQ(m[i], -32768) << "alpha " << a << " at " << i;
            }
        }
    }
}

}  // namespace
