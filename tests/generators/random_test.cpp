// Random generators against a plain model of the subtract-with-borrow and
// congruential recurrences and of both mappings (bit for bit), the seed-0
// values of the description, states continued across calls (the Gaussian
// pending value included), the moments of long runs, and the statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#include "generators/gen_test.h"
#include "support/alloc_fail.h"
#include "support/stream_cut.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::gen;

// The integer generator, step by step.
struct Model {
    // The congruential part starts from this constant and not from the seed, so models with
    // different seeds run through the same y values. Only the z words carry the seed.
    std::uint32_t y = 1131199209u;
    std::uint32_t z[3];  // z(k), z(k-1), z(k-2)
    // The first difference already takes off a borrow of 1. Starting at 0 would shift the first
    // word by one: 89601513 instead of 89601512 for seed 0.
    std::uint32_t borrow = 1;
    // The seed is the newest word and the two older ones are derived from it in turn. A word
    // handed back as the next seed therefore starts a new sequence: the older words, the borrow
    // and y are all set up again, so two direct calls do not continue one another the way a state
    // does.
    explicit Model(std::uint32_t seed) {
        z[0] = seed;
        z[1] = 69069u * seed + 1013904243u;
        z[2] = 69069u * z[1] + 1013904243u;
    }
    std::int32_t next() {
        std::uint32_t d = z[1] - z[2] - borrow;
        // The borrow is read from bit 31 of the wrapped difference, not from a comparison of the
        // two words. A difference of 2^31 or more counts as negative even where no wrap took
        // place.
        if (d >> 31) {
            d -= 18u;
            borrow = 1;
        } else {
            borrow = 0;
        }
        // The history moves from the oldest slot to the newest. Any other order would overwrite a
        // word before it was copied.
        z[2] = z[1];
        z[1] = z[0];
        z[0] = d;
        y = 69069u * y + 1013904243u;
        // The sum wraps modulo 2^32 and is then read as signed, so results cover -2^31 to 2^31 -
        // 1. Only d goes back into the history; y has its own recurrence.
        return std::int32_t(d + y);
    }
};

// Just above 2^-32. It scales a signed word to about -0.5 .. 0.5, which the uniform mapping
// multiplies by the width of the range and adds to its midpoint. The few extra units in the last
// place matter because results are compared bit for bit.
const double kC = std::ldexp(1.0 + 7.0 * std::ldexp(1.0, -52), -32);
// Just below 2^-31, so even the word -2^31 maps to a value strictly inside -1 .. 1.
const double kK = std::ldexp(1.0 - 759.0 * std::ldexp(1.0, -53), -31);

// One accepted point of the polar method: f is the common factor, and f * u1 and f * u2 are two
// independent standard normal values. They are kept apart because the order of multiplication and
// rounding is part of what the tests check.
struct Trial {
    double f, u1, u2;
};
// Draws points in the square until one falls inside the unit circle, which happens about 79 times
// in 100. Rejected points use up two words each, so the number of words behind a given sample
// depends on the seed.
Trial trial(Model& g) {
    for (;;) {
        // u1 takes the first word and u2 the second; the two declarators are evaluated in this
        // order. Swapping them would exchange the samples of each pair.
        const double u1 = kK * g.next(), u2 = kK * g.next();
        const double s = u1 * u1 + u2 * u2;
        // s = 0 would take the logarithm of zero and divide by it, and s >= 1 lies outside the
        // circle. For s = 0.5 the factor is sqrt(0.6931 * 2 / 0.5), about 1.665.
        if (s < 1.0 && s != 0.0) return {std::sqrt(std::log(s) * -2.0 / s), u1, u2};
    }
}

// Limits the value before converting it, since converting a double outside the range of T is
// undefined. For 8u, 300.2 gives 255 and -4.0 gives 0; for 16s, -7.9 gives -7.
template <class T>
T clampTrunc(double v) {
    const double lo = double(std::numeric_limits<T>::min()), hi = double(std::numeric_limits<T>::max());
    return T(std::trunc(v < lo ? lo : v > hi ? hi : v));
}

TEST(Random, SeedZeroWords) {
    // Seed 0 makes the first words easy to follow by hand: the history is 0, 1013904243,
    // 924302730, and the first difference is positive, which clears the initial borrow.
    Model g(0);
    EXPECT_EQ(g.z[1], 1013904243u);
    EXPECT_EQ(g.z[2], 924302730u);
    g.next();
    EXPECT_EQ(g.z[0], 1013904243u - 924302730u - 1u);
    EXPECT_EQ(g.borrow, 0u);
    g.next();
    EXPECT_EQ(g.z[0], 0u - 1013904243u - 18u);  // bit 31 of the difference set: 18 more
    EXPECT_EQ(g.borrow, 1u);
    // The first congruential values used.
    Model h(5);
    // Any seed would do here, because y does not depend on it.
    h.next();
    EXPECT_EQ(h.y, 2061989128u);
    h.next();
    EXPECT_EQ(h.y, 3720418011u);
    // Length 1 returns z(1) as the next seed; length 2 z(2).
    unsigned seed = 0;
    float v[2];
    ASSERT_EQ(nuxsRandUniform_Direct_32f(v, 1, 0.0f, 1.0f, &seed), nuxStsNoErr);
    EXPECT_EQ(seed, 1013904243u - 924302730u - 1u);
    seed = 0;
    ASSERT_EQ(nuxsRandUniform_Direct_32f(v, 2, 0.0f, 1.0f, &seed), nuxStsNoErr);
    EXPECT_EQ(seed, 0u - 1013904243u - 18u);
}

TEST(Random, UniformDirectFormsFollowTheModel) {
    // The seeds include both ends of the unsigned range, and the short lengths cover whole and
    // partial groups of samples.
    for (unsigned seed0 : {0u, 1u, 12345u, 0xFFFFFFFFu})
        for (int n : {1, 2, 3, 4, 5, 17, 1000}) {
            const auto offs = byteOffsets(8);
            {
                const Nux16s lo = -300, hi = 4000;
                unsigned seed = seed0;
                Buffer<Nux16s> d(std::size_t(n), offs[std::size_t(n) % offs.size()] / 4);
                ASSERT_EQ(nuxsRandUniform_Direct_16s(d.data(), n, lo, hi, &seed), nuxStsNoErr);
                Model g(seed0);
                // Midpoint and scaled width. With -300 and 4000 the midpoint is 1850 and the half
                // width 2150, so the word -2^31 lands on -300 and the largest word just under
                // 4000, which rounds to 4000.
                const double off = (double(lo) + double(hi)) * 0.5, sc = (double(hi) - double(lo)) * kC;
                for (std::size_t i = 0; i < std::size_t(n); ++i)
                    ASSERT_EQ(d.get(i), Nux16s(std::nearbyint(double(g.next()) * sc + off))) << i;
                // The seed handed back is the newest subtract-with-borrow word, before y is added,
                // so it is not the integer behind the last sample.
                EXPECT_EQ(seed, g.z[0]);
                EXPECT_TRUE(d.guardsIntact());
            }
            {
                const float lo = -2.5f, hi = 7.25f;
                unsigned seed = seed0;
                Buffer<Nux32f> d(std::size_t(n), offs[std::size_t(n + 1) % offs.size()] / 2);
                ASSERT_EQ(nuxsRandUniform_Direct_32f(d.data(), n, lo, hi, &seed), nuxStsNoErr);
                Model g(seed0);
                const double off = (double(lo) + double(hi)) * 0.5, sc = (double(hi) - double(lo)) * kC;
                // Everything is computed in double and rounded to float once at the end. Working
                // in float would change the last bits.
                for (std::size_t i = 0; i < std::size_t(n); ++i) ASSERT_EQ(d.get(i), float(double(g.next()) * sc + off)) << i;
                EXPECT_EQ(seed, g.z[0]);
            }
            {
                const double lo = -1e-3, hi = 1e5;
                unsigned seed = seed0;
                Buffer<Nux64f> d(std::size_t(n), offs[std::size_t(n + 2) % offs.size()]);
                ASSERT_EQ(nuxsRandUniform_Direct_64f(d.data(), n, lo, hi, &seed), nuxStsNoErr);
                Model g(seed0);
                // The 64f form scales each bound before adding. Writing (hi - lo) * kC as above
                // can round differently and would break the exact comparison.
                const double off = (lo + hi) * 0.5, sc = (-kC * lo) + (kC * hi);
                for (std::size_t i = 0; i < std::size_t(n); ++i) ASSERT_EQ(d.get(i), double(g.next()) * sc + off) << i;
                EXPECT_EQ(seed, g.z[0]);
                EXPECT_TRUE(d.guardsIntact());
            }
        }
}

TEST(Random, UniformRanges) {
    // 16s direct rounds: 0 .. 10 with the ends half as often; the states
    // truncate: 0 .. 9.
    std::vector<Nux16s> v(200000);
    unsigned seed = 77;
    ASSERT_EQ(nuxsRandUniform_Direct_16s(v.data(), int(v.size()), 0, 10, &seed), nuxStsNoErr);
    int count[11] = {};
    for (Nux16s x : v) {
        // The check must come before the count: it leaves the test on a bad value, which would
        // otherwise index outside the array.
        ASSERT_TRUE(x >= 0 && x <= 10) << x;
        ++count[x];
    }
    // Rounding gives 0 and 10 only half a unit of the range each, so 200000 / 10 / 2 = 10000
    // samples are expected. The tolerance is about six standard deviations.
    EXPECT_NEAR(count[0], 10000, 600);
    EXPECT_NEAR(count[10], 10000, 600);
    EXPECT_NEAR(count[5], 20000, 800);
    NuxsRandUniformState_16s* st = nullptr;
    ASSERT_EQ(nuxsRandUniformInitAlloc_16s(&st, 0, 10, 77), nuxStsNoErr);
    ASSERT_EQ(nuxsRandUniform_16s(v.data(), int(v.size()), st), nuxStsNoErr);
    EXPECT_EQ(nuxsRandUniformFree_16s(st), nuxStsNoErr);
    int c2[11] = {};
    for (Nux16s x : v) {
        ASSERT_TRUE(x >= 0 && x <= 9) << x;
        ++c2[x];
    }
    // With truncation, 0 to 9 each own a full unit, hence 20000. The largest word maps just under
    // 10 and so falls to 9.
    EXPECT_NEAR(c2[0], 20000, 800);
    EXPECT_NEAR(c2[9], 20000, 800);
    // Equal bounds give that value; the 32f moments of a long run.
    float e[9];
    seed = 3;
    // The scale becomes 0 and the midpoint 4.5, so the random word has no influence.
    ASSERT_EQ(nuxsRandUniform_Direct_32f(e, 9, 4.5f, 4.5f, &seed), nuxStsNoErr);
    for (float x : e) EXPECT_EQ(x, 4.5f);
    std::vector<float> u(400000);
    seed = 11;
    ASSERT_EQ(nuxsRandUniform_Direct_32f(u.data(), int(u.size()), -1.0f, 3.0f, &seed), nuxStsNoErr);
    double mean = 0, var = 0;
    for (float x : u) {
        ASSERT_TRUE(x >= -1.0f && x < 3.0f) << x;
        mean += x;
    }
    mean /= double(u.size());
    for (float x : u) var += (x - mean) * (x - mean);
    var /= double(u.size());
    EXPECT_NEAR(mean, 1.0, 0.01);
    // A uniform distribution of width 4 has variance 4 * 4 / 12.
    EXPECT_NEAR(var, 16.0 / 12.0, 0.01);
}

// The states: the model from the seed, continued across calls of any length.
template <class T, class State, class Make, class Gen, class Free>
void uniformState(const char* name, T lo, T hi, Make make, Gen gen, Free release) {
    SCOPED_TRACE(name);
    const unsigned seed = 4242;
    State* st = nullptr;
    ASSERT_EQ(make(&st, lo, hi, seed), nuxStsNoErr);
    std::vector<T> v(3000);
    ASSERT_EQ(gen(v.data(), 1000, st), nuxStsNoErr);
    // The second call goes on in the same state while the model below runs through without a
    // break, so a word dropped or drawn twice at the boundary shifts every later sample.
    ASSERT_EQ(gen(v.data() + 1000, 2000, st), nuxStsNoErr);
    EXPECT_EQ(release(st), nuxStsNoErr);
    Model g(seed);
    const double off = (double(lo) + double(hi)) * 0.5, sc = (double(hi) - double(lo)) * kC;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const double x = double(g.next()) * sc + off;
        if constexpr (std::is_same_v<T, float>) {
            ASSERT_EQ(v[i], float(x)) << i;
        } else {
            ASSERT_EQ(v[i], clampTrunc<T>(x)) << i;
        }
    }
    // A generator has no input, so this vector only supplies a length; the callback ignores the
    // pointer into it.
    std::vector<int> dummy(700);
    expectCutsMatchOneCall<T>(
        name, dummy,
        [&] {
            // The deleter belongs to the null pointer too, so reset calls release on null before
            // taking over the real state. release has to tolerate that.
            std::shared_ptr<State> p(nullptr, release);
            State* raw = nullptr;
            // The same seed is used each time, so every state made here starts at the same sample.
            EXPECT_EQ(make(&raw, lo, hi, seed), nuxStsNoErr);
            p.reset(raw, release);
            return p;
        },
        [&](std::shared_ptr<State>& p, const int*, int len, T* out) {
            const NuxStatus s = gen(out, len, p.get());
            // Success reports the number of samples written, failure the status itself.
            return s == nuxStsNoErr ? len : s;
        });
}

TEST(Random, UniformStatesFollowTheModel) {
    uniformState<Nux8u, NuxsRandUniformState_8u>("8u", Nux8u(3), Nux8u(250), nuxsRandUniformInitAlloc_8u,
                                                  nuxsRandUniform_8u, nuxsRandUniformFree_8u);
    uniformState<Nux16s, NuxsRandUniformState_16s>("16s", Nux16s(-30000), Nux16s(30000), nuxsRandUniformInitAlloc_16s,
                                                    nuxsRandUniform_16s, nuxsRandUniformFree_16s);
    uniformState<Nux32f, NuxsRandUniformState_32f>("32f", -1e3f, 5.0f, nuxsRandUniformInitAlloc_32f,
                                                    nuxsRandUniform_32f, nuxsRandUniformFree_32f);
    // A record in caller memory gives the same values, and Free leaves it alone.
    int size = 0;
    ASSERT_EQ(nuxsRandUniformGetSize_16s(&size), nuxStsNoErr);
    ASSERT_EQ(size, 56);
    // The record is laid out in raw bytes, so the array needs the alignment given here as well as
    // the size just checked.
    alignas(8) unsigned char mem[56];
    auto* st = reinterpret_cast<NuxsRandUniformState_16s*>(mem);
    ASSERT_EQ(nuxsRandUniformInit_16s(st, -5, 5, 9), nuxStsNoErr);
    Nux16s v[40];
    ASSERT_EQ(nuxsRandUniform_16s(v, 40, st), nuxStsNoErr);
    Model g(9);
    // Bounds -5 and 5 give a width of 10 and a midpoint of 0.
    for (Nux16s x : v) EXPECT_EQ(x, clampTrunc<Nux16s>(double(g.next()) * (10.0 * kC) + 0.0));
    unsigned char copy[56];
    // The copy is taken after generating, so that Free is the only call between the two snapshots.
    std::memcpy(copy, mem, sizeof mem);
    EXPECT_EQ(nuxsRandUniformFree_16s(st), nuxStsNoErr);
    EXPECT_EQ(std::memcmp(copy, mem, sizeof mem), 0);
}

// ---- Gaussian ----

template <class T>
T gaussValue(double sf, double u, double mean) {
    if constexpr (std::is_same_v<T, float>) return float(sf * u) + float(mean);
    else if constexpr (std::is_same_v<T, double>) return sf * u + mean;
    else return clampTrunc<T>(sf * u + mean);
}

template <class T>
std::vector<T> gaussDirectModel(std::size_t n, T mean, T sd, unsigned seed, unsigned& next) {
    Model g(seed);
    std::vector<T> out;
    Trial t = trial(g);
    // Two samples are added only while at least two are missing, so the unsigned difference cannot
    // wrap.
    while (n - out.size() >= 2) {
        // u2 is delivered before u1, the reverse of the order they were drawn in.
        out.push_back(gaussValue<T>(t.f * double(sd), t.u2, double(mean)));
        out.push_back(gaussValue<T>(t.f * double(sd), t.u1, double(mean)));
        t = trial(g);
    }
    // An odd length uses u2 of the last trial and drops its u1; a direct call has nowhere to keep
    // it.
    if (out.size() < n) out.push_back(gaussValue<T>(double(sd) * t.f, t.u2, double(mean)));
    // Taken after the last trial, so it also reflects rejected points.
    next = g.z[0];
    return out;
}

TEST(Random, GaussDirectFormsFollowTheModel) {
    for (unsigned seed0 : {0u, 99u, 0x80000000u})
        for (int n : {1, 2, 3, 4, 7, 64, 1001}) {
            unsigned next = 0, seed = seed0;
            {
                const auto want = gaussDirectModel<Nux16s>(std::size_t(n), 100, 9000, seed0, next);
                Buffer<Nux16s> d(std::size_t(n), 2);
                ASSERT_EQ(nuxsRandGauss_Direct_16s(d.data(), n, 100, 9000, &seed), nuxStsNoErr);
                for (std::size_t i = 0; i < want.size(); ++i) ASSERT_EQ(d.get(i), want[i]) << i;
                EXPECT_EQ(seed, next);  // an even length consumes one pair more than it writes
            }
            // The call above replaced the seed, so it is set back before the next type is compared
            // from the same start.
            seed = seed0;
            {
                const auto want = gaussDirectModel<Nux32f>(std::size_t(n), -2.0f, 0.5f, seed0, next);
                Buffer<Nux32f> d(std::size_t(n), 1);
                ASSERT_EQ(nuxsRandGauss_Direct_32f(d.data(), n, -2.0f, 0.5f, &seed), nuxStsNoErr);
                for (std::size_t i = 0; i < want.size(); ++i) ASSERT_EQ(d.get(i), want[i]) << i;
                EXPECT_EQ(seed, next);
            }
            seed = seed0;
            {
                const auto want = gaussDirectModel<Nux64f>(std::size_t(n), 1e3, 3.0, seed0, next);
                Buffer<Nux64f> d(std::size_t(n), 8);
                ASSERT_EQ(nuxsRandGauss_Direct_64f(d.data(), n, 1e3, 3.0, &seed), nuxStsNoErr);
                for (std::size_t i = 0; i < want.size(); ++i) ASSERT_EQ(d.get(i), want[i]) << i;
                EXPECT_EQ(seed, next);
                EXPECT_TRUE(d.guardsIntact());
            }
        }
    // Saturation of the 16s sum.
    std::vector<Nux16s> s(2000);
    unsigned seed = 5;
    // The limit lies only (32767 - 30000) / 20000 = 0.14 deviations above the mean, so a large
    // share of the 2000 samples must hit it.
    ASSERT_EQ(nuxsRandGauss_Direct_16s(s.data(), 2000, 30000, 20000, &seed), nuxStsNoErr);
    EXPECT_EQ(*std::max_element(s.begin(), s.end()), 32767);
}

// The state model: a pair per two samples, the second kept for the next call.
template <class T>
struct GaussStateModel {
    Model g;
    T mean, sd;
    // True when the next sample needs a new trial, false while the second half of a pair is
    // waiting.
    bool fresh = true;
    // The waiting half is kept as the factor and the raw u1, and is scaled only when delivered.
    double f = 0, pending = 0;
    GaussStateModel(T m, T s, unsigned seed) : g(seed), mean(m), sd(s) {}
    T next() {
        if (fresh) {
            const Trial t = trial(g);
            f = t.f;
            pending = t.u1;
            fresh = false;
            return gaussValue<T>(double(sd) * t.f, t.u2, double(mean));
        }
        fresh = true;
        return gaussValue<T>(double(sd) * f, pending, double(mean));
    }
};

template <class T, class State, class Make, class Gen, class Free>
void gaussState(const char* name, T mean, T sd, Make make, Gen gen, Free release) {
    SCOPED_TRACE(name);
    State* st = nullptr;
    ASSERT_EQ(make(&st, mean, sd, 31337), nuxStsNoErr);
    GaussStateModel<T> m(mean, sd, 31337);
    // Calls of length 1 take the pending value without a new trial.
    for (int len : {1, 1, 1, 3, 2, 500, 1}) {
        std::vector<T> v(static_cast<std::size_t>(len));
        ASSERT_EQ(gen(v.data(), len, st), nuxStsNoErr);
        for (T x : v) ASSERT_EQ(x, m.next());
    }
    EXPECT_EQ(release(st), nuxStsNoErr);
    std::vector<int> dummy(600);
    expectCutsMatchOneCall<T>(
        name, dummy,
        [&] {
            State* raw = nullptr;
            EXPECT_EQ(make(&raw, mean, sd, 31337), nuxStsNoErr);
            return std::shared_ptr<State>(raw, release);
        },
        [&](std::shared_ptr<State>& p, const int*, int len, T* out) {
            const NuxStatus s = gen(out, len, p.get());
            return s == nuxStsNoErr ? len : s;
        });
}

TEST(Random, GaussStatesFollowTheModel) {
    gaussState<Nux8u, NuxsRandGaussState_8u>("8u", Nux8u(128), Nux8u(200), nuxsRandGaussInitAlloc_8u, nuxsRandGauss_8u,
                                              nuxsRandGaussFree_8u);
    gaussState<Nux16s, NuxsRandGaussState_16s>("16s", Nux16s(-50), Nux16s(12000), nuxsRandGaussInitAlloc_16s,
                                                nuxsRandGauss_16s, nuxsRandGaussFree_16s);
    gaussState<Nux32f, NuxsRandGaussState_32f>("32f", 0.25f, 2.0f, nuxsRandGaussInitAlloc_32f, nuxsRandGauss_32f,
                                                nuxsRandGaussFree_32f);
    // 8u: the sum truncated toward zero, then held at 0 and 255.
    NuxsRandGaussState_8u* st = nullptr;
    // With mean 10 and deviation 250, zero lies 0.04 deviations below the mean and 255 lies 0.98
    // above it, so both limits are reached many times.
    ASSERT_EQ(nuxsRandGaussInitAlloc_8u(&st, 10, 250, 1), nuxStsNoErr);
    std::vector<Nux8u> v(5000);
    ASSERT_EQ(nuxsRandGauss_8u(v.data(), 5000, st), nuxStsNoErr);
    EXPECT_EQ(nuxsRandGaussFree_8u(st), nuxStsNoErr);
    EXPECT_EQ(*std::min_element(v.begin(), v.end()), 0);
    EXPECT_EQ(*std::max_element(v.begin(), v.end()), 255);
    // A record in caller memory.
    int size = 0;
    ASSERT_EQ(nuxsRandGaussGetSize_16s(&size), nuxStsNoErr);
    ASSERT_EQ(size, 64);
    alignas(8) unsigned char mem[64];
    auto* g = reinterpret_cast<NuxsRandGaussState_16s*>(mem);
    ASSERT_EQ(nuxsRandGaussInit_16s(g, 7, 300, 2024), nuxStsNoErr);
    GaussStateModel<Nux16s> m(7, 300, 2024);
    Nux16s s[33];
    // 33 is odd, so the record still holds half a pair when Free is called on it below.
    ASSERT_EQ(nuxsRandGauss_16s(s, 33, g), nuxStsNoErr);
    for (Nux16s x : s) EXPECT_EQ(x, m.next());
    unsigned char copy[64];
    std::memcpy(copy, mem, sizeof mem);
    EXPECT_EQ(nuxsRandGaussFree_16s(g), nuxStsNoErr);
    EXPECT_EQ(std::memcmp(copy, mem, sizeof mem), 0);
}

TEST(Random, GaussMoments) {
    std::vector<double> v(400000);
    unsigned seed = 8;
    ASSERT_EQ(nuxsRandGauss_Direct_64f(v.data(), int(v.size()), 3.0, 2.0, &seed), nuxStsNoErr);
    double mean = 0, var = 0, far = 0;
    for (double x : v) mean += x;
    mean /= double(v.size());
    for (double x : v) {
        var += (x - mean) * (x - mean);
        // The comparison adds 1 or 0. It measures from the nominal mean 3, not from the measured
        // one.
        far += std::fabs(x - 3.0) > 4.0;  // beyond two deviations
    }
    var /= double(v.size());
    EXPECT_NEAR(mean, 3.0, 0.01);
    EXPECT_NEAR(var, 4.0, 0.04);
    // About 4.55 percent of a normal distribution lies more than two deviations from its mean,
    // both sides together. This checks the shape, which mean and variance alone do not.
    EXPECT_NEAR(far / double(v.size()), 0.0455, 0.002);
}

TEST(Random, Statuses) {
    Nux16s d16[4];
    unsigned seed = 1;
    // Direct forms: the pointers, then the length; the seed kept on failure.
    EXPECT_EQ(nuxsRandUniform_Direct_16s(nullptr, 0, 0, 1, &seed), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsRandUniform_Direct_16s(d16, 4, 0, 1, nullptr), nuxStsNullPtrErr);
    // The cast only provides a pointer that is not null; a length of 0 leaves nothing to write.
    EXPECT_EQ(nuxsRandUniform_Direct_32f(reinterpret_cast<float*>(d16), 0, 0, 1, &seed), nuxStsSizeErr);
    EXPECT_EQ(nuxsRandUniform_Direct_64f(nullptr, -1, 0, 1, &seed), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsRandGauss_Direct_16s(d16, -3, 0, 1, &seed), nuxStsSizeErr);
    EXPECT_EQ(nuxsRandGauss_Direct_32f(nullptr, 4, 0, 1, &seed), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsRandGauss_Direct_64f(reinterpret_cast<double*>(d16), 0, 0, 1, &seed), nuxStsSizeErr);
    EXPECT_EQ(seed, 1u);
    // Creation.
    NuxsRandUniformState_8u* u8 = nullptr;
    NuxsRandGaussState_32f* g32 = nullptr;
    EXPECT_EQ(nuxsRandUniformInitAlloc_8u(nullptr, 0, 1, 0), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsRandGaussInitAlloc_32f(nullptr, 0, 1, 0), nuxStsNullPtrErr);
    {
        // The block limits the lifetime of this object, so the allocations further down can
        // succeed again.
        MallocFailsAfter fail(0);
        EXPECT_EQ(nuxsRandUniformInitAlloc_8u(&u8, 0, 1, 0), nuxStsMemAllocErr);
        EXPECT_EQ(nuxsRandGaussInitAlloc_32f(&g32, 0, 1, 0), nuxStsMemAllocErr);
    }
    // A failed creation must not leave a pointer behind that a caller might later free.
    EXPECT_EQ(u8, nullptr);
    EXPECT_EQ(g32, nullptr);
    EXPECT_EQ(nuxsRandUniformInit_16s(nullptr, 0, 1, 0), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsRandGaussInit_16s(nullptr, 0, 1, 0), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsRandUniformGetSize_16s(nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsRandGaussGetSize_16s(nullptr), nuxStsNullPtrErr);
    // Generating: pointers, length, then the kind and type of the record.
    NuxsRandUniformState_16s* u16 = nullptr;
    NuxsRandGaussState_16s* g16 = nullptr;
    // Four live records allow both kinds of mismatch: the same sample type with the other
    // distribution, and the same distribution with another sample type.
    ASSERT_EQ(nuxsRandUniformInitAlloc_8u(&u8, 0, 1, 0), nuxStsNoErr);
    ASSERT_EQ(nuxsRandUniformInitAlloc_16s(&u16, 0, 1, 0), nuxStsNoErr);
    ASSERT_EQ(nuxsRandGaussInitAlloc_16s(&g16, 0, 1, 0), nuxStsNoErr);
    ASSERT_EQ(nuxsRandGaussInitAlloc_32f(&g32, 0, 1, 0), nuxStsNoErr);
    EXPECT_EQ(nuxsRandUniform_16s(nullptr, 4, u16), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsRandUniform_16s(d16, 4, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsRandUniform_16s(d16, 0, u16), nuxStsSizeErr);
    EXPECT_EQ(nuxsRandUniform_16s(d16, 4, reinterpret_cast<NuxsRandUniformState_16s*>(g16)), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsRandUniform_16s(d16, 4, reinterpret_cast<NuxsRandUniformState_16s*>(u8)), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsRandGauss_16s(d16, 4, reinterpret_cast<NuxsRandGaussState_16s*>(g32)), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsRandGauss_16s(d16, -1, g16), nuxStsSizeErr);
    // A refused Free must leave the record usable, because u8 and u16 are released by their own
    // functions below and have to succeed there.
    EXPECT_EQ(nuxsRandUniformFree_16s(reinterpret_cast<NuxsRandUniformState_16s*>(u8)), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsRandGaussFree_16s(reinterpret_cast<NuxsRandGaussState_16s*>(u16)), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsRandUniformFree_8u(nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsRandGaussFree_32f(nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsRandUniformFree_8u(u8), nuxStsNoErr);
    EXPECT_EQ(nuxsRandUniformFree_16s(u16), nuxStsNoErr);
    EXPECT_EQ(nuxsRandGaussFree_16s(g16), nuxStsNoErr);
    EXPECT_EQ(nuxsRandGaussFree_32f(g32), nuxStsNoErr);
}

}  // namespace
