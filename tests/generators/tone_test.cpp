// Tone generator: every form and both hints against magn*cos(2pi f n + phase)
// in long double, within the error bound of the recurrence each sample comes
// from; the returned phase and chained calls; statuses in their order; the
// Q15 forms exactly, with the state continued across calls and past 2^31.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "generators/gen_test.h"
#include "generators/generators.h"
#include "support/alloc_fail.h"
#include "support/stream_cut.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::gen;
using LD = long double;

constexpr LD kTwoPi = 6.28318530717958647692528676655900577L;
constexpr double k2PiD = 6.283185307179586;

template <class T> struct Tone;
template <> struct Tone<Nux32f> { using M = Nux32f; using F = Nux32f; static constexpr auto fn = nuxsTone_Direct_32f; };
template <> struct Tone<Nux64f> { using M = Nux64f; using F = Nux64f; static constexpr auto fn = nuxsTone_Direct_64f; };
template <> struct Tone<Nux16s> { using M = Nux16s; using F = Nux32f; static constexpr auto fn = nuxsTone_Direct_16s; };
template <> struct Tone<Nux32fc> { using M = Nux32f; using F = Nux32f; static constexpr auto fn = nuxsTone_Direct_32fc; };
template <> struct Tone<Nux64fc> { using M = Nux64f; using F = Nux64f; static constexpr auto fn = nuxsTone_Direct_64fc; };
template <> struct Tone<Nux16sc> { using M = Nux16s; using F = Nux32f; static constexpr auto fn = nuxsTone_Direct_16sc; };

template <class T> constexpr bool kSingleCont = !std::is_same_v<PartT<T>, double>;

// Bound on the error of a sample j steps into a recurrence of angle theta
// whose steps round by `eps` (relative to the magnitude): each rounding
// grows by at most min(j, 1/|sin theta|) over the remaining steps.  Its
// coefficient 2cos(theta), off by dc, turns the angle by dc/(2|sin theta|)
// per step.
LD recurrenceBound(LD j, LD theta, LD eps, LD dc) {
    const LD s = std::fabs(std::sin(theta));
    const LD grow = s * (j + 1) < 1 ? j + 1 : 1 / s;
    const LD turn = s > 0 ? (j + 1) * dc / (2 * s) : 2;
    return 2 * eps * (j + 1) * grow + (turn < 2 ? turn : 2);
}

// The error bound of sample i (relative to the magnitude) on its path:
//   the seeds of its run (the whole vector, or its block with hint 1),
//     whose angles round with their size and whose error the one-step
//     recurrence carries on;
//   the frequency, rounded to double, drifting the phase with the position;
//   the roundings of the recurrences themselves (early samples in double,
//     then the k-step continuation, in single precision for the float and
//     16-bit forms), the continuation starting from the early error.
template <class T>
LD bound(std::size_t i, LD w, int hint) {
    constexpr bool kCplx = Parts<T>::K == 2;
    constexpr bool kLong = std::is_same_v<PartT<T>, double>;
    const LD d = 0x1p-53L, f = 0x1p-24L;
    const std::size_t block = hint != 1 ? std::size_t(-1) : kLong ? 2048 : 1024;
    const std::size_t s = i / block * block, j = i - s;
    const LD sw = std::fabs(std::sin(w));
    const LD carry = 2 * (sw * LD(j + 1) < 1 ? LD(j + 1) : 1 / sw);
    const LD seeds = 0x1p-51L * (w * LD(s) + 8) * carry + 0x1p-52L * w * LD(j);
    if (hint != 1) {
        // One double recurrence: 2w per step for the real forms (two
        // interleaved sequences), w for the complex ones.
        return seeds + (kCplx ? recurrenceBound(LD(j), w, d, 4 * d) : recurrenceBound(LD(j / 2), 2 * w, d, 16 * d));
    }
    constexpr std::size_t early = kLong ? (kCplx ? 4 : 8) : (kCplx ? 8 : 16);
    constexpr std::size_t k = kLong ? (kCplx ? 2 : 4) : (kCplx ? 4 : 8);
    const LD e = recurrenceBound(LD(j < early ? j : early), w, d, 4 * d);
    if (j < early) return seeds + e;
    const LD steps = LD((j - early) / k + 2);
    const LD wk = LD(k) * w, sk = std::fabs(std::sin(wk));
    const LD carryK = 2 * (sk * (steps + 1) < 1 ? steps + 1 : 1 / sk);
    // C2, C4 and C8 come from 2cos(w) by two to four operations, each
    // doubling the error or more; the single-precision forms round them too.
    const LD eps = kSingleCont<T> ? f : d;
    const LD dck = 256 * d + (kSingleCont<T> ? 2 * f : 0);
    return seeds + (e + 2 * eps) * carryK + recurrenceBound(steps, wk, eps, dck);
}

// |got - want| allowed for a part: the path's bound, the rounding of the
// part type (16-bit: truncation for the double recurrences, to nearest for
// the single-precision continuation).
template <class T>
LD allowed(std::size_t i, LD w, int hint, LD m) {
    const LD b = bound<T>(i, w, hint) * m;
    if constexpr (kShort<T>) {
        constexpr std::size_t early = Parts<T>::K == 2 ? 8 : 16;
        const bool rounded = hint == 1 && i % 1024 >= early;
        return b + (rounded ? 0.5L : 1.0L);
    } else {
        return b + std::fabs(m) * (std::is_same_v<PartT<T>, float> ? 0x1p-24L : 0x1p-53L);
    }
}

template <class T>
LD wantPart(LD m, LD f, LD phase, std::size_t n, int part) {
    const LD a = kTwoPi * f * LD(n) + phase;
    return m * (part ? std::sin(a) : std::cos(a));
}

// The phase the call must return: x reduced into [0, 2pi), rounded to a
// float, 0 when that float is not below 2pi.
float wantPhase(double w, int len, double phase) {
    const double x = w * double(len) + phase;
    double p = x - k2PiD * std::floor(x * (1.0 / k2PiD));
    if (p < 0 || p >= k2PiD) p = 0;
    const float r = float(p);
    return double(r) < k2PiD ? r : 0.0f;
}

template <class T>
void sweep(const char* name, const std::vector<double>& freqs) {
    SCOPED_TRACE(name);
    using M = typename Tone<T>::M;
    using F = typename Tone<T>::F;
    const M m = kShort<T> ? M(30000) : M(2.5);
    const auto offs = byteOffsets(sizeof(T));
    std::size_t turn = 0;
    for (int hint : {0, 1}) {
        for (double fd : freqs) {
            for (double ph : {0.0, 1.3, 6.2831}) {
                for (int n : {1, 2, 3, 4, 5, 7, 8, 9, 16, 17, 33, 1023, 1025, 2049, 4100}) {
                    if (n > 33 && ph != 1.3) continue;  // the phases matter at the start
                    const F f = F(fd);
                    F phase = F(ph);
                    const F start = phase;
                    const std::size_t off = offs[turn++ % offs.size()];
                    Buffer<T> d(std::size_t(n), off);
                    d.fillPattern();
                    ASSERT_EQ(Tone<T>::fn(d.data(), n, m, f, &phase, hint), nuxStsNoErr);
                    ASSERT_TRUE(d.guardsIntact()) << "len " << n;
                    const double w = k2PiD * double(f);
                    ASSERT_EQ(phase, F(wantPhase(w, n, double(start)))) << "returned phase, len " << n << " f " << fd;
                    const LD wl = kTwoPi * LD(f);
                    for (std::size_t i = 0; i < std::size_t(n); ++i)
                        for (int j = 0; j < Parts<T>::K; ++j) {
                            const LD want = wantPart<T>(LD(m), LD(f), LD(start), i, j);
                            const LD got = part(d.get(i), j);
                            ASSERT_LE(std::fabs(got - want), allowed<T>(i, wl, hint, LD(m)))
                                << "sample " << i << " of " << n << " part " << j << ", f " << fd << ", phase " << ph
                                << ", hint " << hint << ": " << double(got) << " want " << double(want);
                        }
                    // The alignment of the destination never changes a value, and
                    // every hint but 1 is the one recurrence.
                    Buffer<T> a(std::size_t(n), off ? 0 : sizeof(PartT<T>));
                    F p2 = start;
                    ASSERT_EQ(Tone<T>::fn(a.data(), n, m, f, &p2, hint == 1 ? 1 : -7), nuxStsNoErr);
                    for (std::size_t i = 0; i < std::size_t(n); ++i)
                        ASSERT_EQ(distance(a.get(i), d.get(i)), 0) << "offset " << off << " sample " << i;
                }
            }
        }
    }
}

const std::vector<double> kRealFreqs = {0.0, 1e-4, 0.013, 0.125, 0.2501, 0.37, 0.4999};
const std::vector<double> kComplexFreqs = {0.0, 1e-4, 0.013, 0.125, 0.37, 0.5, 0.75, 0.999};

TEST(Tone, RealFormsFollowTheCosine) {
    sweep<Nux32f>("Tone_Direct_32f", kRealFreqs);
    sweep<Nux64f>("Tone_Direct_64f", kRealFreqs);
    sweep<Nux16s>("Tone_Direct_16s", kRealFreqs);
}

TEST(Tone, ComplexFormsFollowTheCosineAndSine) {
    sweep<Nux32fc>("Tone_Direct_32fc", kComplexFreqs);
    sweep<Nux64fc>("Tone_Direct_64fc", kComplexFreqs);
    sweep<Nux16sc>("Tone_Direct_16sc", kComplexFreqs);
}

// Calls chained through the returned phase continue one tone: every call
// starts from the phase the previous one returned.
TEST(Tone, ChainedCallsContinueTheTone) {
    const double f = 0.0173;
    double ph64 = 0.4;
    float ph32 = 0.4f;
    LD exact = 0.4L;
    for (int len : {5, 1, 333, 1024, 77, 2049}) {
        std::vector<double> y(static_cast<std::size_t>(len));
        std::vector<Nux32fc> c(static_cast<std::size_t>(len));
        const double in64 = ph64;
        const float in32 = ph32;
        ASSERT_EQ(nuxsTone_Direct_64f(y.data(), len, 1.0, f, &ph64, 2), nuxStsNoErr);
        ASSERT_EQ(nuxsTone_Direct_32fc(c.data(), len, 1.0f, float(f), &ph32, 1), nuxStsNoErr);
        // Each call from its own start phase.
        EXPECT_NEAR(y[0], std::cos(in64), 1e-15);
        EXPECT_NEAR(c[0].im, std::sin(double(in32)), 1e-7);
        // The returned phases carry single precision (the 64f one too) and
        // stay within one float step of the exact continued phase.
        EXPECT_EQ(ph64, double(float(ph64)));
        exact = std::fmod(exact + kTwoPi * LD(f) * len, kTwoPi);
        EXPECT_NEAR(double(ph64), double(exact), 6 * 4.8e-7) << len;
        EXPECT_NEAR(double(ph32), double(std::fmod(LD(in32) + kTwoPi * LD(float(f)) * len, kTwoPi)), 4.8e-7) << len;
    }
}

// A phase that rounds up to 2pi as a float comes back as 0, which the next
// call accepts (it would reject 6.2831855).
TEST(Tone, ReturnedPhaseIsAlwaysAccepted) {
    {
        double ph = k2PiD - 1e-8;  // below 2pi as a double, 2pi and above as a float
        ASSERT_GE(double(float(ph)), k2PiD);
        double y[3];
        ASSERT_EQ(nuxsTone_Direct_64f(y, 3, 1.0, 0.0, &ph, 0), nuxStsNoErr);
        EXPECT_EQ(ph, 0.0);
        EXPECT_EQ(nuxsTone_Direct_64f(y, 3, 1.0, 0.0, &ph, 0), nuxStsNoErr);
        Nux64fc c[2];
        double pc = k2PiD - 1e-8;
        ASSERT_EQ(nuxsTone_Direct_64fc(c, 2, 1.0, 0.0, &pc, 1), nuxStsNoErr);
        EXPECT_EQ(pc, 0.0);
    }
    {
        // 32f: phase and frequency whose next phase lies within half a float
        // step below 2pi.
        const float start = 6.2831850f, f = 4.6e-8f;
        const double next = double(start) + k2PiD * double(f);
        ASSERT_LT(next, k2PiD);
        ASSERT_GE(double(float(next)), k2PiD);
        float ph = start, y[1];
        ASSERT_EQ(nuxsTone_Direct_32f(y, 1, 1.0f, f, &ph, 0), nuxStsNoErr);
        EXPECT_EQ(ph, 0.0f);
        EXPECT_EQ(nuxsTone_Direct_32f(y, 1, 1.0f, f, &ph, 0), nuxStsNoErr);
        Nux16s s[1];
        ph = start;
        ASSERT_EQ(nuxsTone_Direct_16s(s, 1, 100, f, &ph, 1), nuxStsNoErr);
        EXPECT_EQ(ph, 0.0f);
    }
}

TEST(Tone, BlockedGenerationDetails) {
    // Length 1025 (32f): the last sample is a fresh block of one.
    {
        std::vector<float> y(1025);
        float ph = 0.25f;
        ASSERT_EQ(nuxsTone_Direct_32f(y.data(), 1025, 3.0f, 0.0371f, &ph, 1), nuxStsNoErr);
        const double w = k2PiD * double(0.0371f);
        EXPECT_EQ(y[1024], float(3.0 * std::cos(w * 1024.0 + 0.25)));
    }
    // 16s: sample 15 of a block truncated, sample 16 rounded.  Find samples
    // whose value lies well between an integer and the half above it.
    {
        std::vector<Nux16s> y(1040);
        float ph = 0.0f;
        const float f = 0.0123f;
        ASSERT_EQ(nuxsTone_Direct_16s(y.data(), 1040, 20000, f, &ph, 1), nuxStsNoErr);
        int truncated = 0, rounded = 0;
        for (std::size_t base : {std::size_t(0), std::size_t(1024)})
            for (std::size_t i = base; i < base + 16 && i < y.size(); ++i) {
                const LD v = 20000 * std::cos(kTwoPi * LD(f) * LD(i));
                const LD frac = v - std::floor(v);
                if (v > 0 && frac > 0.6L && frac < 0.95L) {
                    EXPECT_EQ(y[i], Nux16s(std::trunc(v))) << "sample " << i << " (" << double(v) << ") is truncated";
                    ++truncated;
                }
            }
        for (std::size_t i = 16; i < 40; ++i) {
            const LD v = 20000 * std::cos(kTwoPi * LD(f) * LD(i));
            const LD frac = v - std::floor(v);
            if (v > 0 && frac > 0.6L && frac < 0.95L) {
                EXPECT_EQ(y[i], Nux16s(std::floor(v) + 1)) << "sample " << i << " (" << double(v) << ") is rounded";
                ++rounded;
            }
        }
        EXPECT_GT(truncated, 0);
        EXPECT_GT(rounded, 0);
    }
    // A full-scale 16s tone at a low frequency saturates where the
    // single-precision continuation overshoots, never wraps.
    {
        std::vector<Nux16s> y(2048);
        float ph = 0.0f;
        ASSERT_EQ(nuxsTone_Direct_16s(y.data(), 2048, 32767, 1e-5f, &ph, 1), nuxStsNoErr);
        for (std::size_t i = 0; i < y.size(); ++i) ASSERT_GT(y[i], 32000) << i;
    }
    // f = 0 gives a constant and returns the phase unchanged.
    {
        std::vector<Nux64fc> y(3000);
        double ph = 2.0;
        ASSERT_EQ(nuxsTone_Direct_64fc(y.data(), 3000, 2.0, 0.0, &ph, 1), nuxStsNoErr);
        EXPECT_EQ(ph, double(2.0f));
        for (const auto& v : y) {
            ASSERT_NEAR(v.re, 2.0 * std::cos(2.0), 1e-14);
            ASSERT_NEAR(v.im, 2.0 * std::sin(2.0), 1e-14);
        }
    }
}

// ---- statuses ----

template <class T>
void directChecks(const char* name, double freqLimit) {
    SCOPED_TRACE(name);
    using M = typename Tone<T>::M;
    using F = typename Tone<T>::F;
    const F nan = std::numeric_limits<F>::quiet_NaN();
    const F twoPi = F(k2PiD);  // as a float 6.2831855, above 2pi
    const struct {
        bool dst, phasePtr;
        M m;
        F f, ph;
        int len;
        NuxStatus want;
    } rows[] = {
        {true, false, M(0), F(-1), F(-1), 0, nuxStsNullPtrErr},
        {false, true, M(0), F(0.1), F(1), 0, nuxStsToneMagnErr},
        {true, true, M(-1), F(0.1), F(1), 8, nuxStsToneMagnErr},
        {false, true, M(1), F(-0.01), F(1), 0, nuxStsToneFreqErr},
        {true, true, M(1), F(freqLimit), F(1), 8, nuxStsToneFreqErr},
        {true, true, M(1), nan, F(1), 8, nuxStsToneFreqErr},
        {false, true, M(1), F(0.1), F(-0.5), 0, nuxStsTonePhaseErr},
        {true, true, M(1), F(0.1), twoPi, 8, nuxStsTonePhaseErr},
        {true, true, M(1), F(0.1), nan, 8, nuxStsTonePhaseErr},
        {false, true, M(1), F(0.1), F(1), 0, nuxStsNullPtrErr},
        {true, true, M(1), F(0.1), F(1), 0, nuxStsSizeErr},
        {true, true, M(1), F(0.1), F(1), -5, nuxStsSizeErr},
        {true, true, M(1), F(freqLimit * 0.75), F(1), 8, nuxStsNoErr},
    };
    for (const auto& r : rows) {
        F ph = r.ph;
        expectStatus<T>(r.want, 8,
                        [&](T* d) { return Tone<T>::fn(r.dst ? d : nullptr, r.len, r.m, r.f, r.phasePtr ? &ph : nullptr, 1); },
                        "tone row");
        if (r.want != nuxStsNoErr) {
            EXPECT_TRUE(std::memcmp(&ph, &r.ph, sizeof ph) == 0) << "the phase changed";
        }
    }
    if constexpr (!kShort<T>) {
        F ph = 1;
        expectStatus<T>(nuxStsToneMagnErr, 8, [&](T* d) { return Tone<T>::fn(d, 8, nan, F(0.1), &ph, 0); }, "NaN magnitude");
    }
}

TEST(Tone, StatusesInTheirOrder) {
    directChecks<Nux32f>("32f", 0.5);
    directChecks<Nux64f>("64f", 0.5);
    directChecks<Nux16s>("16s", 0.5);
    directChecks<Nux32fc>("32fc", 1.0);
    directChecks<Nux64fc>("64fc", 1.0);
    directChecks<Nux16sc>("16sc", 1.0);
}

// ---- Q15 ----

LD q15Want(int magn, int freq, int phase, std::uint64_t n) {
    return LD(magn) * std::cos(kTwoPi * (LD(freq) / 32768) * LD(n) + LD(phase) / 32768);
}

// Half away from zero of the exact value, unless that lies within a hair
// of a half (where the double evaluation may fall either way).
::testing::AssertionResult q15Sample(Nux16s got, LD want) {
    const LD frac = std::fabs(want - std::trunc(want));
    if (std::fabs(frac - 0.5L) < 1e-6L) return std::fabs(got - want) <= 0.5L + 1e-6L
                                                   ? ::testing::AssertionSuccess()
                                                   : ::testing::AssertionFailure() << got << " for " << double(want);
    if (got == roundAway(want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " for " << double(want);
}

TEST(ToneQ15, DirectFormRoundsTheCosine) {
    for (int magn : {1, 1000, 32767})
        for (int freq : {0, 1, 700, 8192, 16383})
            for (int phase : {0, 51471, 205886}) {
                std::vector<Nux16s> y(300);
                ASSERT_EQ(nuxsToneQ15_Direct_16s(y.data(), 300, Nux16s(magn), Nux16s(freq), phase), nuxStsNoErr);
                for (std::size_t i = 0; i < y.size(); ++i)
                    ASSERT_TRUE(q15Sample(y[i], q15Want(magn, freq, phase, i))) << "sample " << i << " freq " << freq;
            }
}

struct ToneHandle {
    NuxsToneState_16s* p = nullptr;
    ~ToneHandle() {
        if (p) nuxsToneFree(p);
    }
};

TEST(ToneQ15, StateContinuesAcrossCalls) {
    // Cut into pieces of any length, the state gives one call's samples.
    std::vector<int> dummy(2000);
    expectCutsMatchOneCall<Nux16s>(
        "ToneQ15_16s", dummy,
        [] {
            auto h = std::make_shared<ToneHandle>();
            EXPECT_EQ(nuxsToneInitAllocQ15_16s(&h->p, 12000, 1234, 99999), nuxStsNoErr);
            return h;
        },
        [](std::shared_ptr<ToneHandle>& h, const int*, int len, Nux16s* out) {
            const NuxStatus st = nuxsToneQ15_16s(out, len, h->p);
            return st == nuxStsNoErr ? len : st;
        });
    // And one call follows the formula from sample 0; 5 + 7 gives 12.
    alignas(8) unsigned char mem[48];
    auto* st = reinterpret_cast<NuxsToneState_16s*>(mem);
    std::memset(mem, 0x5A, sizeof mem);
    ASSERT_EQ(nuxsToneInitQ15_16s(st, 500, 3000, 1000), nuxStsNoErr);
    Nux16s y[12];
    ASSERT_EQ(nuxsToneQ15_16s(y, 5, st), nuxStsNoErr);
    ASSERT_EQ(nuxsToneQ15_16s(y + 5, 7, st), nuxStsNoErr);
    for (std::size_t i = 0; i < 12; ++i) EXPECT_TRUE(q15Sample(y[i], q15Want(500, 3000, 1000, i))) << i;
    // Free leaves memory that Init laid out alone.
    unsigned char copy[48];
    std::memcpy(copy, mem, sizeof mem);
    EXPECT_EQ(nuxsToneFree(st), nuxStsNoErr);
    EXPECT_EQ(std::memcmp(copy, mem, sizeof mem), 0);
}

// The sample counter is 64 bits wide: a tone runs on past 2^31 samples.
TEST(ToneQ15, CounterPassesTwoToThe31) {
    ToneHandle h;
    ASSERT_EQ(nuxsToneInitAllocQ15_16s(&h.p, 30000, 37, 0), nuxStsNoErr);
    Nux16s y[1];
    ASSERT_EQ(nuxsToneQ15_16s(y, 1, h.p), nuxStsNoErr);
    auto* rec = reinterpret_cast<nuxs::gen::ToneState*>(h.p);
    const std::uint64_t start = (std::uint64_t(1) << 31) - 3;
    rec->counter = start;
    Nux16s z[8];
    ASSERT_EQ(nuxsToneQ15_16s(z, 8, h.p), nuxStsNoErr);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_TRUE(q15Sample(z[i], q15Want(30000, 37, 0, start + i))) << i;
    EXPECT_EQ(rec->counter, start + 8);
}

TEST(ToneQ15, Statuses) {
    Nux16s y[4];
    // Direct: destination, length, magnitude, frequency, phase.
    EXPECT_EQ(nuxsToneQ15_Direct_16s(nullptr, 0, 0, -1, -1), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsToneQ15_Direct_16s(y, 0, 0, -1, -1), nuxStsSizeErr);
    EXPECT_EQ(nuxsToneQ15_Direct_16s(y, 4, 0, -1, -1), nuxStsToneMagnErr);
    EXPECT_EQ(nuxsToneQ15_Direct_16s(y, 4, 1, 16384, -1), nuxStsToneFreqErr);
    EXPECT_EQ(nuxsToneQ15_Direct_16s(y, 4, 1, -1, 0), nuxStsToneFreqErr);
    EXPECT_EQ(nuxsToneQ15_Direct_16s(y, 4, 1, 16383, 205887), nuxStsTonePhaseErr);
    EXPECT_EQ(nuxsToneQ15_Direct_16s(y, 4, 1, 16383, -1), nuxStsTonePhaseErr);
    EXPECT_EQ(nuxsToneQ15_Direct_16s(y, 4, 1, 16383, 205886), nuxStsNoErr);
    // Creation: the pointer, then the parameters; -9 without memory.
    NuxsToneState_16s* p = nullptr;
    EXPECT_EQ(nuxsToneInitAllocQ15_16s(nullptr, 0, -1, -1), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsToneInitAllocQ15_16s(&p, 0, -1, -1), nuxStsToneMagnErr);
    EXPECT_EQ(nuxsToneInitAllocQ15_16s(&p, 5, 16384, -1), nuxStsToneFreqErr);
    EXPECT_EQ(nuxsToneInitAllocQ15_16s(&p, 5, 0, 205887), nuxStsTonePhaseErr);
    {
        MallocFailsAfter fail(0);
        EXPECT_EQ(nuxsToneInitAllocQ15_16s(&p, 5, 0, 0), nuxStsMemAllocErr);
    }
    EXPECT_EQ(p, nullptr);
    alignas(8) unsigned char mem[48] = {};
    auto* st = reinterpret_cast<NuxsToneState_16s*>(mem);
    EXPECT_EQ(nuxsToneInitQ15_16s(nullptr, 5, 0, 0), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsToneInitQ15_16s(st, 5, 0, 205887), nuxStsTonePhaseErr);
    int size = 0;
    EXPECT_EQ(nuxsToneGetStateSizeQ15_16s(nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsToneGetStateSizeQ15_16s(&size), nuxStsNoErr);
    EXPECT_EQ(size, 48);
    // Generating and freeing: pointers, length, then the id word.
    EXPECT_EQ(nuxsToneQ15_16s(y, 4, st), nuxStsContextMatchErr);  // never laid out
    EXPECT_EQ(nuxsToneFree(st), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsToneFree(nullptr), nuxStsNullPtrErr);
    ASSERT_EQ(nuxsToneInitQ15_16s(st, 5, 0, 0), nuxStsNoErr);
    EXPECT_EQ(nuxsToneQ15_16s(nullptr, 4, st), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsToneQ15_16s(y, 4, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsToneQ15_16s(y, 0, st), nuxStsSizeErr);
    EXPECT_EQ(nuxsToneQ15_16s(y, 4, st), nuxStsNoErr);
    EXPECT_EQ(nuxsToneFree(st), nuxStsNoErr);
}

}  // namespace

namespace {

// The kernel FIR design calls takes the frequency 0.5 that the export
// rejects, with the export's phase update.
TEST(Tone, DesignKernelTakesHalfTheSamplingRate) {
    std::vector<double> y(9);
    double ph = 0.5 * 3.141592653589793;
    EXPECT_EQ(nuxsTone_Direct_64f(y.data(), 9, 1.0, 0.5, &ph, 2), nuxStsToneFreqErr);
    ownsTone_64f(y.data(), 9, 2.0, 0.5, &ph, 2);
    for (std::size_t i = 0; i < y.size(); ++i)
        EXPECT_NEAR(y[i], 2.0 * std::cos(3.141592653589793 * double(i) + 0.5 * 3.141592653589793), 1e-14) << i;
    EXPECT_EQ(ph, double(wantPhase(k2PiD * 0.5, 9, 0.5 * 3.141592653589793)));
    double p0 = 0.0;
    ownsTone_64f(y.data(), 4, 1.0, 0.5, &p0, 1);
    EXPECT_EQ(y[0], 1.0);
    EXPECT_NEAR(y[1], -1.0, 1e-15);
    EXPECT_EQ(p0, 0.0);
}

}  // namespace
