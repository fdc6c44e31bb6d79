// Triangle generator: every form against plain models of its two paths
// (lanes of phases in the working precision, the value stepped in double)
// bit for bit, and against the wave's definition in long double within the
// error its path accumulates; the switch-over frequencies; the sawtooth of
// an asymmetry of -pi; statuses; the Q15 forms and their state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "generators/gen_test.h"
#include "support/alloc_fail.h"
#include "support/stream_cut.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::gen;
using LD = long double;

// Both are rounded to double. The models wrap and compare against these values, while the wave's
// definition and its tolerance use a longer pi of their own.
constexpr double kPiD = 3.141592653589793, k2PiD = 6.283185307179586;

// Maps a sample type to the function under test, the type of its magnitude (M) and the type of its
// frequency, asymmetry and phase (F). The 16-bit forms take a short magnitude but float
// parameters, so M and F differ there; the complex forms share the parameter types of their real
// counterparts.
template <class T> struct Tri;
template <> struct Tri<Nux32f> { using M = Nux32f; using F = Nux32f; static constexpr auto fn = nuxsTriangle_Direct_32f; };
template <> struct Tri<Nux64f> { using M = Nux64f; using F = Nux64f; static constexpr auto fn = nuxsTriangle_Direct_64f; };
template <> struct Tri<Nux16s> { using M = Nux16s; using F = Nux32f; static constexpr auto fn = nuxsTriangle_Direct_16s; };
template <> struct Tri<Nux32fc> { using M = Nux32f; using F = Nux32f; static constexpr auto fn = nuxsTriangle_Direct_32fc; };
template <> struct Tri<Nux64fc> { using M = Nux64f; using F = Nux64f; static constexpr auto fn = nuxsTriangle_Direct_64fc; };
template <> struct Tri<Nux16sc> { using M = Nux16s; using F = Nux32f; static constexpr auto fn = nuxsTriangle_Direct_16sc; };

// The wave at phase p in [0, 2pi].
LD wave(LD m, LD h, LD p) {
    // One turn falls from m at phase 0 to -m at p1 = pi + h, then rises back to m at 2pi over the
    // remaining p2 = pi - h. With h = 0 and m = 1, phase pi/2 gives 1 - 2/pi * pi/2 = 0. The test
    // p1 > 0 keeps h = -pi from dividing by zero: phase 0 then takes the rising line and gives -m.
    const LD pi = 3.14159265358979323846264L, p1 = pi + h, p2 = pi - h;
    if (p <= p1 && p1 > 0) return m - 2 * m / p1 * p;
    return -m + 2 * m / p2 * (p - p1);
}

// ---- the lane model: phases in V, one slope and intercept per segment ----
template <class V>
std::vector<V> laneParts(std::size_t np, int lanes, double m, double h, const std::vector<double>& start, double w) {
    // Takes off one turn at most, and leaves 2pi itself alone. A start further out is brought in
    // by the second subtraction in the loop: phase 5.9 with f = 0.4999 puts the fourth lane at
    // about 15.32, which becomes 9.04 here and 2.76 at its first use.
    auto wrap = [](double p) { return p > k2PiD ? p - k2PiD : p; };
    const double p1 = kPiD + h, p2 = kPiD - h;
    // Each segment is written as slope * p + intercept. The rising line -m + 2m/p2 * (p - p1) has
    // the intercept -m * (2pi + p1) / p2 because p1 + p2 = 2pi; for h = 0 and m = 1 that is -3,
    // and phase 2pi gives 4 - 3 = 1. The constants are worked out in double and rounded to V once.
    const V a = V(2.0 * m / p2), b = V(-2.0 * m / p1), c = V(-m * (k2PiD + p1) / p2), mm = V(m);
    // When p1 is 0 the threshold becomes -1, so every phase counts as rising and the infinite
    // falling slope b is never selected. The step is wrapped as well, so that a single subtraction
    // per use is enough to bring a lane back to 2pi or below.
    const V thr = V(p1 > 0 ? p1 : -1.0), twoPi = V(k2PiD), step = V(wrap(w));
    std::vector<V> ph(static_cast<std::size_t>(lanes));
    for (int l = 0; l < lanes; ++l) ph[std::size_t(l)] = V(wrap(start[std::size_t(l)]));
    std::vector<V> out(np);
    for (std::size_t q = 0; q < np; ++q) {
        // Output q belongs to lane q % lanes, so a lane advances once per round. The caller's step
        // must therefore cover all the samples of one round, not a single sample.
        V& p = ph[q % std::size_t(lanes)];
        // The order of wrap, compare, multiply, add and step decides the rounding in V, and
        // results are compared at distance 0, so regrouping these operations can break the match.
        // A phase of exactly 2pi is not wrapped and yields the top of the rise, not the start of
        // the fall.
        if (p > twoPi) p = p - twoPi;
        const bool rising = p > thr;
        out[q] = (rising ? a : b) * p + (rising ? c : mm);
        p = p + step;
    }
    return out;
}

// ---- the value stepping in double ----
std::vector<double> walk(std::size_t n, double m, double f, double h, double p) {
    // The value moves by the slope of its segment times w, the phase advance per sample. With h =
    // 0, m = 1 and f = 0.125 both steps have size 0.5.
    const double p1 = kPiD + h, p2 = kPiD - h, w = k2PiD * f;
    const double fallStep = -2.0 * m * w / p1, riseStep = 2.0 * m * w / p2;
    double value, step;
    // The start phase picks the segment. At p1 = 0 and phase 0 the rising branch is taken, giving
    // -m without a division by p1.
    if (p >= p1) {
        value = m * (2.0 * (p - p1) / p2 - 1.0);
        step = riseStep;
    } else {
        value = m * (1.0 - 2.0 * p / p1);
        step = fallStep;
    }
    // With f = 0 both steps are zero and this is false, whichever segment the phase lies in. That
    // does no harm, as the value then stays put and never passes -m.
    bool rising = step > 0;
    std::vector<double> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Stored before stepping, so the first sample is the value at the start phase itself.
        out[i] = value;
        value += step;
        if (rising && value > m) {
            // Reflects the overshoot at the top, scaled by the ratio of the two slopes: r = m -
            // (value - m) * p2 / p1. With h = 0 and m = 1, a value of 1.1 becomes 2 - 1.1 = 0.9
            // and the wave falls from there.
            const double r = k2PiD * m / p1 + value * (-p2 / p1);
            if (p1 > 0 && r >= -m) {
                value = r;
                step = fallStep;
                rising = false;
            } else {
                // The falling segment is shorter than what is left of the step, or absent, so the
                // wave is already on the next rise. Subtracting the climb of the rising line over
                // a full turn lands there with the direction unchanged. For h = -pi that climb is
                // 2m, so 1.5m becomes -0.5m.
                value -= 2.0 * k2PiD * m / p2;
            }
        } else if (!rising && value < -m) {
            // The mirror case at the bottom: r = -m + (-m - value) * p1 / p2. With h = 0 and m =
            // 1, a value of -1.1 becomes -2 + 1.1 = -0.9.
            const double r = -k2PiD * m / p2 + value * (-p1 / p2);
            if (r <= m) {
                value = r;
                step = riseStep;
                rising = true;
            } else {
                // Here the rise is the segment skipped within one step, so the value goes up by
                // the drop of the falling line over a full turn and keeps falling.
                value += 2.0 * k2PiD * m / p1;
            }
        }
    }
    return out;
}

template <class T>
std::vector<T> model(std::size_t n, double m, double f, double h, double phase) {
    // Builds the expected samples by choosing the path and lane layout for T. The parameters
    // arrive as doubles already rounded to the function's own type.
    constexpr bool kCplx = Parts<T>::K == 2;
    // q is the midpoint of the rising segment from p1 to 2pi, where the wave is 0. As the phase
    // offset of the imaginary part it makes that part start at 0 and rise when the real part
    // starts at m; for h = 0 it is 1.5pi.
    const double w = k2PiD * f, q = (k2PiD + (kPiD + h)) * 0.5;
    std::vector<T> out(n);
    // Parts lie interleaved, real then imaginary, so sample i starts at i * K. Short results are
    // rounded here, after the whole computation in float.
    auto put = [&](const auto& parts) {
        for (std::size_t i = 0; i < n; ++i)
            for (int j = 0; j < Parts<T>::K; ++j) {
                const auto v = parts[i * Parts<T>::K + std::size_t(j)];
                if constexpr (kShort<T>) setPart(out[i], j, rint16(v));
                else setPart(out[i], j, PartT<T>(v));
            }
    };
    if constexpr (std::is_same_v<PartT<T>, double>) {
        const double lim = kCplx ? 0.11 : 0.14;
        // The comparison is strict, so a frequency equal to the limit takes the lanes.
        if (f < lim) {
            if constexpr (kCplx) {
                // The imaginary part is a second, independent walk from the shifted phase. Unlike
                // the wrap in laneParts, a sum of exactly 2pi becomes 0 here.
                double im = phase + q;
                if (im >= k2PiD) im -= k2PiD;
                const auto re = walk(n, m, f, h, phase), ip = walk(n, m, f, h, im);
                std::vector<double> parts(2 * n);
                for (std::size_t i = 0; i < n; ++i) parts[2 * i] = re[i], parts[2 * i + 1] = ip[i];
                put(parts);
            } else {
                put(walk(n, m, f, h, phase));
            }
        } else if (kCplx) {
            // Two lanes hold the two parts of one complex sample, so the step is w. In the real
            // case below they hold two neighbouring samples and the step is 2w.
            put(laneParts<double>(2 * n, 2, m, h, {phase, phase + q}, w));
        } else {
            put(laneParts<double>(n, 2, m, h, {phase, phase + w}, 2 * w));
        }
    } else if (kCplx) {
        // Four float lanes make two complex samples, hence a step of 2w; for real output they make
        // four samples and step by 4w.
        put(laneParts<float>(2 * n, 4, m, h, {phase, phase + q, phase + w, phase + w + q}, 2 * w));
    } else {
        put(laneParts<float>(n, 4, m, h, {phase, phase + w, phase + 2 * w, phase + 3 * w}, 4 * w));
    }
    return out;
}

template <class T>
void sweep(const char* name, const std::vector<double>& freqs) {
    SCOPED_TRACE(name);
    using M = typename Tri<T>::M;
    using F = typename Tri<T>::F;
    constexpr bool kLong = std::is_same_v<PartT<T>, double>;
    const M m = kShort<T> ? M(20000) : M(1.75);
    // The destination offset rotates from call to call, so alignments are spread over the
    // parameter combinations instead of multiplying them.
    const auto offs = byteOffsets(sizeof(T));
    std::size_t turn = 0;
    // Each frequency runs 4 asymmetries, 3 phases and 11 lengths, 132 calls. Lengths 1 to 7
    // include every remainder of a round of two or four lanes.
    for (double fd : freqs)
        for (double hd : {0.0, -1.0, 2.5, -3.1})
            for (double phd : {0.0, 2.0, 5.9})
                for (int n : {1, 2, 3, 4, 5, 6, 7, 9, 31, 64, 1001}) {
                    // The parameters are rounded to F first and the models are given those rounded
                    // values, so both sides start from the same numbers. ph0 keeps the start
                    // phase, because the call writes the end phase to ph.
                    const F f = F(fd), h = F(hd), ph0 = F(phd);
                    F ph = ph0;
                    const std::size_t off = offs[turn++ % offs.size()];
                    Buffer<T> d(std::size_t(n), off);
                    d.fillPattern();
                    ASSERT_EQ(Tri<T>::fn(d.data(), n, m, f, h, &ph), nuxStsNoErr);
                    ASSERT_TRUE(d.guardsIntact());
                    const auto want = model<T>(std::size_t(n), double(m), double(f), double(h), double(ph0));
                    // The definition, within what the path accumulates: phases
                    // (or values) one rounding per step, times the steepest slope.
                    const LD pi = 3.14159265358979323846264L;
                    // An error in phase turns into an error in value through the slope, and the
                    // shorter segment is the steeper one. For m = 1.75 and h = -3.1 the falling
                    // segment is about 0.0416 long and the slope about 84.
                    const LD slope = std::max(2 * LD(m) / (pi + LD(h)), 2 * LD(m) / (pi - LD(h)));
                    const LD unit = kLong ? 0x1p-52L : 0x1p-23L;
                    for (std::size_t i = 0; i < std::size_t(n); ++i) {
                        ASSERT_EQ(distance(d.get(i), want[i]), 0)
                            << "sample " << i << " of " << n << ", f " << fd << ", h " << hd << ", phase " << phd << ": "
                            << show(d.get(i)) << " want " << show(want[i]);
                        for (int j = 0; j < Parts<T>::K; ++j) {
                            const LD q = (2 * pi + pi + LD(h)) / 2;
                            // The phase is computed afresh from the index for each sample, so it
                            // carries no accumulated error from the models.
                            LD p = std::fmod(LD(ph0) + (j ? q : 0) + 2 * pi * LD(f) * LD(i), 2 * pi);
                            const LD exact = wave(LD(m), LD(h), p);
                            // The bound grows with the sample index. For float with m = 1.75, h =
                            // -3.1 and i = 1000 it is about 84 * 1004 * 8 * 2^-23, or 0.08. Short
                            // output adds half a unit for its final rounding.
                            const LD tol = slope * unit * 8 * (LD(i) + 4) + (kShort<T> ? 0.5L : LD(m) * unit);
                            ASSERT_LE(std::fabs(LD(part(d.get(i), j)) - exact), tol)
                                << "sample " << i << " part " << j << ", f " << fd << ", h " << hd;
                        }
                    }
                }
}

TEST(Triangle, LaneFormsAgainstTheirModel) {
    // 0.24 and 0.26 lie on either side of a quarter, where the 4w step of the real float lanes
    // passes a full turn: at 0.26 it is 1.04 turns and wraps to 0.04. 0.4999 stays just under the
    // rejected 0.5.
    const std::vector<double> freqs = {0.0, 0.003, 0.07, 0.24, 0.26, 0.4999};
    sweep<Nux32f>("Triangle_Direct_32f", freqs);
    sweep<Nux16s>("Triangle_Direct_16s", freqs);
    sweep<Nux32fc>("Triangle_Direct_32fc", freqs);
    sweep<Nux16sc>("Triangle_Direct_16sc", freqs);
}

// 64f steps the value below 0.14 and takes lanes from there on; 64fc switches at 0.11.
TEST(Triangle, DoubleFormsSwitchPathsAtTheirFrequencies) {
    sweep<Nux64f>("Triangle_Direct_64f", {0.0, 0.003, 0.07, 0.13, 0.139999, 0.14, 0.3, 0.4999});
    sweep<Nux64fc>("Triangle_Direct_64fc", {0.0, 0.003, 0.1, 0.109999, 0.11, 0.3, 0.4999});
}

// An asymmetry of -pi: no falling segment, a rising sawtooth from -m at
// phase 0 on every path, never NaN.
TEST(Triangle, AsymmetryMinusPiGivesTheSawtooth) {
    const double h = -kPiD;
    // 0.25 and 0.2 use lanes in both forms and 0.05 steps the value in both. At 0.125 the real
    // form steps the value while the complex form already uses lanes.
    for (double f : {0.25, 0.2, 0.05, 0.125}) {
        std::vector<double> y(16);
        double ph = 0.0;
        ASSERT_EQ(nuxsTriangle_Direct_64f(y.data(), 16, 2.0, f, h, &ph), nuxStsNoErr);
        std::vector<Nux64fc> c(16);
        double pc = 0.0;
        ASSERT_EQ(nuxsTriangle_Direct_64fc(c.data(), 16, 2.0, f, h, &pc), nuxStsNoErr);
        for (std::size_t i = 0; i < 16; ++i) {
            const double p = std::fmod(k2PiD * f * double(i), k2PiD);
            const double want = -2.0 + 2.0 * p / kPiD;  // -m at 0, rising to +m at 2pi
            ASSERT_FALSE(std::isnan(y[i]) || std::isnan(c[i].re) || std::isnan(c[i].im)) << "f " << f << " sample " << i;
            // At such samples, for example i = 4 at f = 0.25, rounding decides whether the phase
            // counts as 0 or as 2pi, and the sawtooth jumps from +m to -m there. Only the size is
            // checked, not the sign.
            if (i > 0 && (p < 1e-9 || p > k2PiD - 1e-9)) {
                // A whole number of turns: the jump, where 2pi gives +m.
                EXPECT_EQ(std::fabs(y[i]), 2.0) << "f " << f << " sample " << i;
                EXPECT_EQ(std::fabs(c[i].re), 2.0) << "f " << f << " sample " << i;
                continue;
            }
            EXPECT_NEAR(y[i], want, 1e-12) << "f " << f << " sample " << i;
            EXPECT_NEAR(c[i].re, want, 1e-12) << "f " << f << " sample " << i;
        }
        EXPECT_EQ(y[0], -2.0);
        EXPECT_EQ(c[0].re, -2.0);
        // The imaginary part: the middle of the rising segment, 0, at phase 0.
        EXPECT_NEAR(c[0].im, 0.0, 1e-15);
    }
    // The float forms cannot hold -pi itself; the nearest float above it
    // leaves a falling segment of about 1e-7 and finite values.
    std::vector<float> y(64);
    float ph = 0.0f;
    ASSERT_EQ(nuxsTriangle_Direct_32f(y.data(), 64, 1.0f, 0.25f, -3.1415925f, &ph), nuxStsNoErr);
    for (float v : y) EXPECT_TRUE(std::isfinite(v));
}

TEST(Triangle, WaveShapeAndPhase) {
    // h = 0, phase 0: falls from +m; pi gives -m, pi/2 gives 0.
    std::vector<double> y(8);
    double ph = 0.0;
    ASSERT_EQ(nuxsTriangle_Direct_64f(y.data(), 8, 3.0, 0.125, 0.0, &ph), nuxStsNoErr);
    // Each sample advances pi/4 on a slope of 6/pi, a change of 1.5.
    const double want[8] = {3, 1.5, 0, -1.5, -3, -1.5, 0, 1.5};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(y[std::size_t(i)], want[i], 1e-14) << i;
    EXPECT_EQ(ph, 0.0);  // 8 samples of an eighth of a turn
    // Complex: starts at (m, 0) and the imaginary part rises.
    std::vector<Nux32fc> c(4);
    float pc = 0.0f;
    ASSERT_EQ(nuxsTriangle_Direct_32fc(c.data(), 4, 1.0f, 0.05f, 0.0f, &pc), nuxStsNoErr);
    EXPECT_EQ(c[0].re, 1.0f);
    EXPECT_NEAR(c[0].im, 0.0f, 1e-6f);
    EXPECT_GT(c[1].im, c[0].im);
    EXPECT_GT(c[2].im, c[1].im);
    // f = 0: the wave's value at the phase everywhere, the phase returned unchanged.
    std::vector<Nux16s> s(9);
    float p0 = 1.0f;
    ASSERT_EQ(nuxsTriangle_Direct_16s(s.data(), 9, 1000, 0.0f, 0.5f, &p0), nuxStsNoErr);
    EXPECT_EQ(p0, 1.0f);
    // By the definition this is 1000 - 2000 / 3.6416 * 1, about 450.8, so all nine samples are
    // 451.
    for (Nux16s v : s) EXPECT_EQ(v, rint16(wave(1000, 0.5f, 1.0f)));
    // A returned phase within half a float step below 2pi comes back as 0.
    float pe = 6.2831850f;
    const float fe = 4.6e-8f;
    // Checks the premise of the case: in float the end phase rounds up to a value not below 2pi,
    // which the function would refuse as a start phase.
    ASSERT_GE(double(float(double(pe) + k2PiD * double(fe))), k2PiD);
    float one[1];
    ASSERT_EQ(nuxsTriangle_Direct_32f(one, 1, 1.0f, fe, 0.0f, &pe), nuxStsNoErr);
    EXPECT_EQ(pe, 0.0f);
    // Passes the returned phase straight back in, which works only because it lies within the
    // accepted range.
    EXPECT_EQ(nuxsTriangle_Direct_32f(one, 1, 1.0f, fe, 0.0f, &pe), nuxStsNoErr);
    // The double form also returns 0 here, though f is 0 and 1e-8 is many double steps away from
    // 2pi.
    double pd = k2PiD - 1e-8, d1[1];
    ASSERT_EQ(nuxsTriangle_Direct_64f(d1, 1, 1.0, 0.0, 0.0, &pd), nuxStsNoErr);
    EXPECT_EQ(pd, 0.0);
}

// ---- statuses ----

template <class T>
void directChecks(const char* name) {
    SCOPED_TRACE(name);
    using M = typename Tri<T>::M;
    using F = typename Tri<T>::F;
    const F nan = std::numeric_limits<F>::quiet_NaN(), pi = F(kPiD), twoPi = F(k2PiD);
    // The lowest accepted asymmetry differs by type. The float nearest to -pi lies below -pi, so
    // float uses the next one up, while double takes its own -pi.
    const F belowPi = std::is_same_v<F, double> ? F(-kPiD) : F(-3.1415925f);
    // Rows with several bad arguments pin the order of the checks. A null phase pointer wins over
    // all the rest, and the magnitude, frequency, asymmetry and phase errors are reported ahead of
    // a null destination or a zero length. The asymmetry range is half open: pi is refused, -pi is
    // accepted in double.
    const struct {
        bool dst, phasePtr;
        M m;
        F f, h, ph;
        int len;
        NuxStatus want;
    } rows[] = {
        {true, false, M(0), F(-1), F(9), F(-1), 0, nuxStsNullPtrErr},
        {false, true, M(0), F(0.1), F(0), F(1), 0, nuxStsTrnglMagnErr},
        {false, true, M(1), F(0.5), F(0), F(1), 0, nuxStsTrnglFreqErr},
        {true, true, M(1), F(-0.01), F(0), F(1), 8, nuxStsTrnglFreqErr},
        {true, true, M(1), nan, F(0), F(1), 8, nuxStsTrnglFreqErr},
        {false, true, M(1), F(0.1), pi, F(-1), 0, nuxStsTrnglAsymErr},  // the asymmetry before the phase
        {true, true, M(1), F(0.1), -F(4), F(1), 8, nuxStsTrnglAsymErr},
        {true, true, M(1), F(0.1), nan, F(1), 8, nuxStsTrnglAsymErr},
        {false, true, M(1), F(0.1), F(0), twoPi, 0, nuxStsTrnglPhaseErr},
        {true, true, M(1), F(0.1), F(0), F(-0.1), 8, nuxStsTrnglPhaseErr},
        {true, true, M(1), F(0.1), F(0), nan, 8, nuxStsTrnglPhaseErr},
        {false, true, M(1), F(0.1), F(0), F(1), 8, nuxStsNullPtrErr},
        {true, true, M(1), F(0.1), F(0), F(1), 0, nuxStsSizeErr},
        {true, true, M(1), F(0.1), belowPi, F(1), 8, nuxStsNoErr},
    };
    for (const auto& r : rows) {
        // A copy, so that the row keeps the original phase for the comparison after the call.
        F ph = r.ph;
        expectStatus<T>(r.want, 8,
                        [&](T* d) { return Tri<T>::fn(r.dst ? d : nullptr, r.len, r.m, r.f, r.h, r.phasePtr ? &ph : nullptr); },
                        "triangle row");
        if (r.want != nuxStsNoErr) {
            // Compared as bytes because one row has a NaN phase, which would not equal itself.
            EXPECT_TRUE(std::memcmp(&ph, &r.ph, sizeof ph) == 0) << "the phase changed";
        }
    }
}

TEST(Triangle, StatusesInTheirOrder) {
    directChecks<Nux32f>("32f");
    directChecks<Nux64f>("64f");
    directChecks<Nux16s>("16s");
    directChecks<Nux32fc>("32fc");
    directChecks<Nux64fc>("64fc");
    directChecks<Nux16sc>("16sc");
}

// ---- Q15 ----

std::vector<Nux16s> q15Model(std::size_t n, int magn, int freq, int phase, int asym) {
    // Frequency, phase and asymmetry are scaled by 32768, the last two in radians: phase 205886 is
    // about 6.28314. The magnitude stays in output units. Rounding goes through roundAway, not
    // rint16 as in model().
    const auto v = walk(n, double(magn), double(freq) / 32768.0, double(asym) / 32768.0, double(phase) / 32768.0);
    std::vector<Nux16s> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = Nux16s(roundAway(v[i]));
    return out;
}

// Frees the state when the last owner goes, and does nothing if the init left the pointer null.
// Copying the struct itself would free the state twice, so the test shares it through a
// shared_ptr.
struct TriHandle {
    NuxsTriangleState_16s* p = nullptr;
    ~TriHandle() {
        if (p) nuxsTriangleFree(p);
    }
};

TEST(TriangleQ15, DirectAndStateStepTheValue) {
    // The asymmetries 102943 and -102943 leave one segment only about 0.00002 radians long, so at
    // the higher frequencies a single step jumps over it and the skip branches of walk() are used.
    for (int freq : {0, 100, 5000, 16383})
        for (int asym : {-102943, -40000, 0, 102943})
            for (int phase : {0, 100000, 205886}) {
                const auto want = q15Model(500, 9000, freq, phase, asym);
                std::vector<Nux16s> y(500);
                ASSERT_EQ(nuxsTriangleQ15_Direct_16s(y.data(), 500, 9000, Nux16s(freq), phase, asym), nuxStsNoErr);
                for (std::size_t i = 0; i < y.size(); ++i)
                    ASSERT_EQ(y[i], want[i]) << "sample " << i << " freq " << freq << " asym " << asym << " phase " << phase;
                // The state continues the same wave across calls of any length.
                std::vector<int> dummy(500);
                // The generator has no input, so the dummy vector only supplies the length of 500
                // and the callback ignores its input pointer. A state moves on with each call, so
                // the factory builds a new one from the start phase.
                expectCutsMatchOneCall<Nux16s>(
                    "TriangleQ15_16s", dummy,
                    [&] {
                        auto h = std::make_shared<TriHandle>();
                        EXPECT_EQ(nuxsTriangleInitAllocQ15_16s(&h->p, 9000, Nux16s(freq), phase, asym), nuxStsNoErr);
                        return h;
                    },
                    [](std::shared_ptr<TriHandle>& h, const int*, int len, Nux16s* out) {
                        const NuxStatus st = nuxsTriangleQ15_16s(out, len, h->p);
                        return st == nuxStsNoErr ? len : st;
                    },
                    StreamCut{.rounds = 2});
            }
    // 3 + 9 samples from a state in caller memory are the direct form's 12.
    alignas(8) unsigned char mem[136];
    // Filled with a non-zero pattern, so the init has to set up every field it later relies on.
    std::memset(mem, 0x77, sizeof mem);
    auto* st = reinterpret_cast<NuxsTriangleState_16s*>(mem);
    ASSERT_EQ(nuxsTriangleInitQ15_16s(st, 3000, 2000, 10000, -20000), nuxStsNoErr);
    Nux16s y[12];
    ASSERT_EQ(nuxsTriangleQ15_16s(y, 3, st), nuxStsNoErr);
    ASSERT_EQ(nuxsTriangleQ15_16s(y + 3, 9, st), nuxStsNoErr);
    const auto want = q15Model(12, 3000, 2000, 10000, -20000);
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(y[i], want[i]) << i;
    unsigned char copy[136];
    std::memcpy(copy, mem, sizeof mem);
    // Freeing a state in caller memory succeeds and leaves its bytes unchanged, as the comparison
    // with the copy shows.
    EXPECT_EQ(nuxsTriangleFree(st), nuxStsNoErr);
    EXPECT_EQ(std::memcmp(copy, mem, sizeof mem), 0);
}

TEST(TriangleQ15, Statuses) {
    Nux16s y[4];
    // Each call repairs the argument just reported and leaves later ones bad, which fixes the
    // order: null pointer, length, magnitude, frequency, phase, asymmetry. The phase comes before
    // the asymmetry here, the reverse of the floating-point parameter forms.
    EXPECT_EQ(nuxsTriangleQ15_Direct_16s(nullptr, 0, 0, -1, -1, 200000), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsTriangleQ15_Direct_16s(y, 0, 0, -1, -1, 200000), nuxStsSizeErr);
    EXPECT_EQ(nuxsTriangleQ15_Direct_16s(y, 4, 0, -1, -1, 200000), nuxStsTrnglMagnErr);
    EXPECT_EQ(nuxsTriangleQ15_Direct_16s(y, 4, 1, 16384, -1, 200000), nuxStsTrnglFreqErr);
    EXPECT_EQ(nuxsTriangleQ15_Direct_16s(y, 4, 1, 0, 205887, 200000), nuxStsTrnglPhaseErr);
    EXPECT_EQ(nuxsTriangleQ15_Direct_16s(y, 4, 1, 0, 0, 102944), nuxStsTrnglAsymErr);
    // pi * 32768 is about 102943.7, so 102943 is the largest size accepted, on both sides of zero.
    EXPECT_EQ(nuxsTriangleQ15_Direct_16s(y, 4, 1, 0, 0, -102944), nuxStsTrnglAsymErr);
    EXPECT_EQ(nuxsTriangleQ15_Direct_16s(y, 4, 1, 0, 0, -102943), nuxStsNoErr);
    NuxsTriangleState_16s* p = nullptr;
    EXPECT_EQ(nuxsTriangleInitAllocQ15_16s(nullptr, 0, 0, 0, 0), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsTriangleInitAllocQ15_16s(&p, 0, -1, -1, 200000), nuxStsTrnglMagnErr);
    EXPECT_EQ(nuxsTriangleInitAllocQ15_16s(&p, 1, -1, -1, 200000), nuxStsTrnglFreqErr);
    EXPECT_EQ(nuxsTriangleInitAllocQ15_16s(&p, 1, 0, -1, 200000), nuxStsTrnglPhaseErr);
    EXPECT_EQ(nuxsTriangleInitAllocQ15_16s(&p, 1, 0, 0, 200000), nuxStsTrnglAsymErr);
    {
        // The arguments are valid, so the allocation failure is what gets reported. The check
        // after this block confirms that no failed init has stored a pointer.
        MallocFailsAfter fail(0);
        EXPECT_EQ(nuxsTriangleInitAllocQ15_16s(&p, 1, 0, 0, 0), nuxStsMemAllocErr);
    }
    EXPECT_EQ(p, nullptr);
    alignas(8) unsigned char mem[136] = {};
    auto* st = reinterpret_cast<NuxsTriangleState_16s*>(mem);
    EXPECT_EQ(nuxsTriangleInitQ15_16s(nullptr, 1, 0, 0, 0), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsTriangleInitQ15_16s(st, 1, 0, 0, 102944), nuxStsTrnglAsymErr);
    // The refused init has left the zeroed memory without a valid state, so both the generator and
    // the free reject it.
    EXPECT_EQ(nuxsTriangleQ15_16s(y, 4, st), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsTriangleFree(st), nuxStsContextMatchErr);
    int size = 0;
    EXPECT_EQ(nuxsTriangleGetStateSizeQ15_16s(nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsTriangleGetStateSizeQ15_16s(&size), nuxStsNoErr);
    EXPECT_EQ(size, 136);
    // From here the state is valid, so the errors that follow come from the other arguments alone.
    ASSERT_EQ(nuxsTriangleInitQ15_16s(st, 1, 0, 0, 0), nuxStsNoErr);
    EXPECT_EQ(nuxsTriangleQ15_16s(nullptr, 4, st), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsTriangleQ15_16s(y, 4, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsTriangleQ15_16s(y, -1, st), nuxStsSizeErr);
    EXPECT_EQ(nuxsTriangleFree(nullptr), nuxStsNullPtrErr);
    // A tone record is another kind.
    NuxsToneState_16s* tone = nullptr;
    ASSERT_EQ(nuxsToneInitAllocQ15_16s(&tone, 5, 0, 0), nuxStsNoErr);
    EXPECT_EQ(nuxsTriangleQ15_16s(y, 4, reinterpret_cast<NuxsTriangleState_16s*>(tone)), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsTriangleFree(reinterpret_cast<NuxsTriangleState_16s*>(tone)), nuxStsContextMatchErr);
    // The tone record can still be freed by its own function, so the refused triangle calls did
    // not release it.
    EXPECT_EQ(nuxsToneFree(tone), nuxStsNoErr);
}

}  // namespace
