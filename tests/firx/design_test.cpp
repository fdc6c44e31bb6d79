// FIR design: the taps bit for bit against the steps written in the test
// (over the tone generator and the windows), the ideal responses of the
// table in long double, symmetry, unit gain where each design normalises,
// the cutoff 0.5, and the statuses.
#include <cmath>
#include <vector>

#include "firx/design.h"
#include "firx_test.h"
#include "generators/generators.h"
#include "support/alloc_fail.h"

using namespace nuxs::test;
using namespace nuxs::test::firx;

namespace {

enum Kind { Low, High, BandPass, BandStop };
constexpr double kPi = 3.141592653589793, k2Pi = 6.283185307179586;
constexpr long double kPiL = 3.141592653589793238462643383279502884L;

NuxStatus run(Kind k, double fL, double fH, double* t, int N, int win, int norm) {
    switch (k) {
    case Low: return nuxsFIRGenLowpass_64f(fL, t, N, win, norm);
    case High: return nuxsFIRGenHighpass_64f(fL, t, N, win, norm);
    case BandPass: return nuxsFIRGenBandpass_64f(fL, fH, t, N, win, norm);
    default: return nuxsFIRGenBandstop_64f(fL, fH, t, N, win, norm);
    }
}

// sin, -sin or cos of 2*pi*f*m at the distances m of the lower half, from
// the tone generator with the start phases of the header's method.
std::vector<double> tone(double f, int wave /* 0 sin, 1 -sin, 2 cos */, bool odd, int n) {
    double ph = wave == 0 ? (odd ? (f >= 0.25 ? k2Pi * (f - 0.25) : k2Pi * (f + 0.75)) : (1.5 + f) * kPi)
                : wave == 1 ? (odd ? k2Pi * (f + 0.25) : (0.5 + f) * kPi)
                            : kPi * f;
    if (ph >= k2Pi) ph -= k2Pi;
    std::vector<double> v(static_cast<std::size_t>(n));
    ownsTone_64f(v.data(), n, 1.0, f, &ph, 2);  // the tone of nuxsTone_Direct_64f, also at f = 0.5
    return v;
}

std::vector<double> model(Kind k, double fL, double fH, int N, int win, int norm) {
    const int half = N / 2;
    const bool odd = N & 1;
    std::vector<double> t(static_cast<std::size_t>(N), 0.0);
    if (odd) t[half] = k == Low ? 2 * fL : k == High ? 1 - 2 * fL : k == BandPass ? 2 * (fH - fL) : 1 - 2 * (fH - fL);
    std::vector<double> a, b;
    if (k == Low) a = tone(fL, 0, odd, half + 1);
    if (k == High) a = tone(fL, odd ? 1 : 2, odd, half + 1);
    if (k == BandPass) a = tone(fL, 1, odd, half + 1), b = tone(fH, 0, odd, half + 1);
    if (k == BandStop) a = tone(fL, odd ? 0 : 1, odd, half + 1), b = tone(fH, odd ? 1 : 0, odd, half + 1);
    double d = odd ? kPi : kPi / 2;
    for (int i = 1; i <= half; ++i, d += kPi) {
        double v = b.empty() ? a[i - 1] : a[i - 1] + b[i - 1];
        if (k == BandStop && !odd) v = (i % 2 ? 1.0 : -1.0) - v;
        t[half - i] = v / d;
    }
    if (win == 0) nuxsWinBartlett_64f_I(t.data(), N);
    if (win == 1) nuxsWinBlackmanOpt_64f_I(t.data(), N);
    if (win == 2) nuxsWinHamming_64f_I(t.data(), N);
    if (win == 3) nuxsWinHann_64f_I(t.data(), N);
    if (norm) {
        double s = 0;
        for (int j = 0; j < half; ++j) {
            if (k == BandPass) {
                const double fc = (fL + fH) / 2;
                s += t[half - 1 - j] * std::cos(k2Pi * fc * j + (odd ? k2Pi * fc : kPi * fc));
            } else {
                s += k == High && j % 2 == 0 ? -t[j] : t[j];
            }
        }
        double g = 2 * s;
        if (odd) g += k == High && half % 2 == 0 ? -t[half] : t[half];
        for (int j = 0; j < half; ++j) t[j] *= 1.0 / std::fabs(g);
        if (odd) t[half] *= 1.0 / std::fabs(g);
    }
    for (int j = 0; j < half; ++j) t[N - 1 - j] = k == High && !odd ? -t[j] : t[j];
    return t;
}

struct Case {
    Kind k;
    double fL, fH;
};
const Case kCases[] = {{Low, 0.25, 0},        {Low, 0.1, 0},       {Low, 0.4, 0},        {Low, 0.5, 0},
                       {High, 0.2, 0},        {High, 0.375, 0},    {High, 0.5, 0},       {BandPass, 0.1, 0.3},
                       {BandPass, 0.05, 0.5}, {BandPass, 0.3, 0.45}, {BandStop, 0.1, 0.2}, {BandStop, 0.2, 0.5}};

TEST(FIRDesign, TapsFollowTheSteps) {
    for (const Case& c : kCases)
        for (int N : {5, 6, 7, 8, 31, 64})
            for (int win : {0, 1, 2, 3, 4, -1})
                for (int norm : {0, 1}) {
                    std::vector<double> t(static_cast<std::size_t>(N), 99.0);
                    ASSERT_EQ(run(c.k, c.fL, c.fH, t.data(), N, win, norm), nuxStsNoErr);
                    EXPECT_TRUE(bitsEqual(t, model(c.k, c.fL, c.fH, N, win, norm)))
                        << "kind " << c.k << " f " << c.fL << "," << c.fH << " N " << N << " win " << win << " norm " << norm;
                }
}

// The ideal responses of the table, unwindowed, in long double; the design
// is symmetric (antisymmetric for the even highpass) and has unit gain where
// it normalises, whatever the window.
TEST(FIRDesign, ResponsesSymmetryAndGain) {
    for (const Case& c : kCases)
        for (int N : {5, 6, 33, 80}) {
            const int half = N / 2;
            const bool odd = N & 1;
            std::vector<double> t(static_cast<std::size_t>(N));
            ASSERT_EQ(run(c.k, c.fL, c.fH, t.data(), N, 4, 0), nuxStsNoErr);
            for (int i = 1; i <= half; ++i) {
                const long double m = odd ? i : i - 0.5L;
                auto s = [&](double f) { return std::sin(2 * kPiL * f * m); };
                long double want = c.k == Low                ? s(c.fL)
                                   : c.k == High             ? (odd ? -s(c.fL) : std::cos(2 * kPiL * c.fL * m))
                                   : c.k == BandPass         ? s(c.fH) - s(c.fL)
                                   : odd                     ? s(c.fL) - s(c.fH)
                                                             : std::sin(kPiL * m) + s(c.fL) - s(c.fH);
                want /= kPiL * m;
                ASSERT_NEAR(t[std::size_t(half - i)], double(want), 1e-13) << "kind " << c.k << " N " << N << " i " << i;
            }
            for (int win : {0, 1, 2, 3, 7}) {
                ASSERT_EQ(run(c.k, c.fL, c.fH, t.data(), N, win, 1), nuxStsNoErr);
                const bool anti = c.k == High && !odd;
                for (int j = 0; j < half; ++j) ASSERT_EQ(t[std::size_t(N - 1 - j)], anti ? -t[std::size_t(j)] : t[std::size_t(j)]);
                // Gain at 0, 0.5 or the band's centre, in long double.
                const long double f = c.k == High ? 0.5L : c.k == BandPass ? (c.fL + c.fH) / 2.0L : 0.0L;
                long double re = 0, im = 0;
                for (int n = 0; n < N; ++n) re += t[std::size_t(n)] * std::cos(2 * kPiL * f * n), im -= t[std::size_t(n)] * std::sin(2 * kPiL * f * n);
                EXPECT_NEAR(double(std::sqrt(re * re + im * im)), 1.0, 1e-12) << "kind " << c.k << " N " << N << " win " << win;
            }
        }
}

// The cutoff 0.5, which the tone generator itself refuses: the even lowpass
// is +-1/(pi*m) below the centre; the lowpass of 5 taps at 0.25 has the
// tone's sin(pi) over 2pi at its ends.
TEST(FIRDesign, EdgeCasesOfTheTable) {
    double t[8];
    ASSERT_EQ(nuxsFIRGenLowpass_64f(0.5, t, 8, 4, 0), nuxStsNoErr);
    for (int k = 1; k <= 4; ++k) EXPECT_NEAR(t[4 - k], (k % 2 ? 1 : -1) / (kPi * (k - 0.5)), 1e-16) << k;
    EXPECT_EQ(t[0], t[7]);
    ASSERT_EQ(nuxsFIRGenLowpass_64f(0.25, t, 5, 4, 0), nuxStsNoErr);
    EXPECT_EQ(t[2], 0.5);
    EXPECT_NEAR(t[1], 1 / kPi, 1e-16);
    EXPECT_NEAR(t[0], 0.0, 1e-16);
    EXPECT_EQ(t[0], tone(0.25, 0, true, 3)[1] / (2 * kPi));
    // The highpass at 0.5 has a centre of 0 and tiny taps around it.
    ASSERT_EQ(nuxsFIRGenHighpass_64f(0.5, t, 7, 4, 0), nuxStsNoErr);
    EXPECT_EQ(t[3], 0.0);
    for (int i = 0; i < 7; ++i) EXPECT_LT(std::fabs(t[i]), 1e-15);
}

// A gain whose reciprocal is not finite is not applied: -10, the taps as
// they were (the design then mirrors them unnormalised).
TEST(FIRDesign, GainWithoutFiniteReciprocal) {
    for (double gain : {0.0, -0.0, 4e-309, -1e-320}) {
        double t[3] = {1, 2, 3};
        EXPECT_FALSE(nuxs::firx::normaliseTaps(t, 1, true, gain)) << gain;
        EXPECT_EQ(t[0], 1.0);
        EXPECT_EQ(t[1], 2.0);
    }
    double t[3] = {1, 2, 3};
    EXPECT_TRUE(nuxs::firx::normaliseTaps(t, 1, true, -0.5));
    EXPECT_EQ(t[0], 2.0);
    EXPECT_EQ(t[1], 4.0);
    EXPECT_EQ(t[2], 3.0);
}

TEST(FIRDesign, StatusesInOrder) {
    Buffer<double> t(16);
    t.fillPattern();
    EXPECT_EQ(nuxsFIRGenLowpass_64f(0.2, nullptr, 3, 0, 0), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRGenLowpass_64f(0.2, t.data(), 4, 0, 0), nuxStsSizeErr);
    for (double f : {0.0, -0.1, 0.5000000000000001, double(NAN), double(INFINITY)}) {
        EXPECT_EQ(nuxsFIRGenLowpass_64f(f, t.data(), 9, 0, 0), nuxStsSizeErr) << f;
        EXPECT_EQ(nuxsFIRGenHighpass_64f(f, t.data(), 9, 0, 0), nuxStsSizeErr) << f;
        EXPECT_EQ(nuxsFIRGenBandpass_64f(f, 0.3, t.data(), 9, 0, 0), nuxStsSizeErr) << f;
        EXPECT_EQ(nuxsFIRGenBandstop_64f(0.1, f, t.data(), 9, 0, 0), nuxStsSizeErr) << f;
    }
    EXPECT_EQ(nuxsFIRGenBandpass_64f(0.2, 0.2, t.data(), 9, 0, 0), nuxStsSizeErr);
    EXPECT_EQ(nuxsFIRGenBandstop_64f(0.3, 0.2, t.data(), 9, 0, 0), nuxStsSizeErr);
    // Without memory for a temporary: -9, not -8 ("null pointer").
    for (long budget : {0L, 1L}) {
        MallocFailsAfter fail(budget);
        EXPECT_EQ(nuxsFIRGenBandpass_64f(0.1, 0.2, t.data(), 9, 0, 1), nuxStsMemAllocErr) << budget;
        if (budget == 0) {
            EXPECT_EQ(nuxsFIRGenLowpass_64f(0.1, t.data(), 9, 0, 1), nuxStsMemAllocErr);
        }
    }
    EXPECT_TRUE(t.untouched());
}

}  // namespace
