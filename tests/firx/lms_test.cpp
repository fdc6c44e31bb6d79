// LMS filters with 32f taps: the one-sample forms and both states against a
// model of the step in the documented order of additions (bit for bit), the
// normalised Q15 form against a double-precision model, the worked one-step
// fixture, mu = 0 as the fixed filter, convergence on a known system, cut
// streams, the delay-line accessors, and the statuses.
#include <climits>
#include <cmath>
#include <memory>

#include "firx_test.h"
#include "support/alloc_fail.h"
#include "support/stream_cut.h"

using namespace nuxs::test;
using namespace nuxs::test::firx;

namespace {

// y over a window in four partial sums (see nuxs.h), then the update.
float lmsStepRef(std::vector<float>& t, const float* w, float ref, float mu) {
    const int N = int(t.size());
    float s[4] = {0, 0, 0, 0};
    int k = 0;
    // Each pair of products four apart is added together before it joins its partial sum. Float
    // addition is not associative, so regrouping these terms can change the last bit of y and
    // break the exact comparisons. For N = 13 the loop runs once, the block of four takes k = 8 to
    // 11, and the last product at k = 12 goes to s[0].
    for (; k + 8 <= N; k += 8)
        for (int j = 0; j < 4; ++j) s[j] = s[j] + (t[k + j] * w[k + j] + t[k + 4 + j] * w[k + 4 + j]);
    // At most seven taps remain here, so one test each for four, two and one finishes the window.
    // N = 7 skips the loop and takes all three tails.
    if (k + 4 <= N) {
        for (int j = 0; j < 4; ++j) s[j] = s[j] + t[k + j] * w[k + j];
        k += 4;
    }
    if (k + 2 <= N) {
        for (int j = 0; j < 2; ++j) s[j] = s[j] + t[k + j] * w[k + j];
        k += 2;
    }
    // An odd last product joins the first partial sum, after the pair above has been added.
    if (k < N) s[0] = s[0] + t[k] * w[k];
    // The even and the odd partial sums are paired first. This order is part of the bit-for-bit
    // model, just as the grouping in the loop is.
    const float y = (s[0] + s[2]) + (s[1] + s[3]);
    // The error uses y before any rounding to the output type, and mu is doubled before the
    // multiplication. With ref = 1, y = 0 and mu = 0.25 the factor is 1 * 0.5 = 0.5, and a sample
    // of 2 then raises its tap by 1.
    const float f = (ref - y) * (mu + mu);
    // The taps change after y is complete, so the output of a step comes from the taps left by the
    // step before it.
    for (int j = 0; j < N; ++j) t[j] = t[j] + w[j] * f;
    return y;
}

// Clamping comes before the conversion, so the cast never sees a value outside 16 bits, and NaN
// takes the lower limit. In the default rounding mode nearbyint sends halves to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4.
Nux16s round16Ref(float y) {
    if (std::isnan(y) || y <= -32768.0f) return -32768;
    if (y >= 32767.0f) return 32767;
    return Nux16s(std::nearbyint(y));
}

// A filter in window order: taps t (t[N-1] weights the newest sample) and the
// window of the last N inputs, oldest first.
struct LmsRef {
    // The two vectors must have equal length N before a step, because lmsStepRef takes N from the
    // taps and reads that many window samples.
    std::vector<float> t;
    std::vector<float> w;
    float step(float x, float ref, float mu) {
        // The oldest sample leaves before the new one enters, so the window keeps N samples and x
        // itself takes part in this output under t[N-1]. The window must not be empty on entry.
        w.erase(w.begin());
        w.push_back(x);
        return lmsStepRef(t, w.data(), ref, mu);
    }
};

TEST(LmsOne, FollowsTheModel) {
    Rng rng(101);
    // The lengths reach each tail of the sum: 7 is 4 + 2 + 1, 9 is 8 + 1, 12 is 8 + 4 and 33 is
    // four blocks of eight and one more.
    for (int N : {1, 2, 3, 4, 5, 7, 8, 9, 12, 16, 17, 33}) {
        const std::vector<float> taps = randomElems<float>(std::size_t(N), rng, -0.5, 0.5);
        for (bool shorts : {false, true}) {
            // The window starts empty and is filled below with the same values as the delay line,
            // oldest first.
            LmsRef m{taps, {}};
            int idx = rng.uniformInt<int>(0, N - 1);
            // The one-sample forms take a delay line of 2*N entries holding the window twice, so N
            // samples in a row can be read from a start index without wrapping.
            std::vector<float> dlyF(std::size_t(2 * N));
            std::vector<Nux16s> dlyS(std::size_t(2 * N));
            for (int k = 0; k < N; ++k) {  // the window from idx on, in both copies
                const Nux16s v = rng.uniformInt<Nux16s>(-300, 300);
                // With N = 4 and idx = 3 the window goes to p = 3, 0, 1, 2 and again to 7, 4, 5,
                // 6, so entries 3 to 6 hold it in order.
                const int p = (idx + k) % N;
                dlyS[p] = dlyS[p + N] = v;
                // For the 16-bit form the float line keeps the plain integer values, so the model
                // window pushed below equals the short line exactly. For the float form the values
                // are scaled into [-1, 1].
                dlyF[p] = dlyF[p + N] = shorts ? float(v) : float(v) / 300;
                m.w.push_back(dlyF[p]);
            }
            Buffer<float> t(taps, std::size_t(N % 4));
            // The step must suit the sample power. With 33 samples of size up to 300, 2 * mu *
            // sum(w*w) stays near 0.6 at most for mu = 1e-7, below the value of 2 where a
            // correction would overshoot by more than the error itself.
            const float mu = shorts ? 1e-7f : 0.001f;
            // More than three times N samples carry the index around the delay line several times,
            // so the wrap and the upkeep of both copies are exercised from a random start.
            for (int i = 0; i < 3 * N + 10; ++i) {
                if (shorts) {
                    const Nux16s x = rng.uniformInt<Nux16s>(-300, 300), ref = rng.uniformInt<Nux16s>(-300, 300);
                    Nux16s y = 0;
                    ASSERT_EQ(nuxsFIRLMSOne_Direct32f_16s(x, ref, &y, t.data(), N, mu, dlyS.data(), &idx), nuxStsNoErr);
                    // Just the output is rounded to 16 bits. The model forms its error from the
                    // unrounded float, and feeding the rounded y back would give other taps.
                    ASSERT_EQ(y, round16Ref(m.step(float(x), float(ref), mu))) << "N " << N << " i " << i;
                } else {
                    const float x = float(rng.uniform(-1, 1)), ref = float(rng.uniform(-1, 1));
                    float y = 0;
                    ASSERT_EQ(nuxsFIRLMSOne_Direct_32f(x, ref, &y, t.data(), N, mu, dlyF.data(), &idx), nuxStsNoErr);
                    // Exact equality is intended, since the model adds in the same order as the
                    // filter.
                    ASSERT_EQ(y, m.step(x, ref, mu)) << "N " << N << " i " << i;
                }
                // Comparing the taps after each sample shows a wrong update at the step where it
                // happens, even while the output still agrees.
                ASSERT_TRUE(bitsEqual(t.vec(), m.t)) << "N " << N << " i " << i;
            }
            ASSERT_TRUE(t.guardsIntact());
        }
    }
}

// The header's fixture: N = 1, tap 0, mu 0.25, x = 2, ref = 1 gives output 0,
// error 1 and the new tap 2*(2*0.25*1) = 1.
TEST(LmsOne, OneStepFixture) {
    // The old output 7 differs from the expected 0, so the check also proves that y was written.
    float tap = 0, y = 7, dly[2] = {0, 0};
    int idx = 0;
    ASSERT_EQ(nuxsFIRLMSOne_Direct_32f(2, 1, &y, &tap, 1, 0.25f, dly, &idx), nuxStsNoErr);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(tap, 1.0f);
    // With one tap the index has a single valid position and must come back to it.
    EXPECT_EQ(idx, 0);
}

// The normalised Q15 form against a plain double model.
TEST(LmsOne, NormalisedQ15) {
    Rng rng(103);
    for (int N : {1, 3, 16, 40, 129}) {
        // The taps are Q15, so 40000 is about 1.22. The model works on its own copy t while the
        // filter updates taps in place.
        std::vector<Nux32s> taps = randomElems<Nux32s>(std::size_t(N), rng, -40000, 40000), t = taps;
        // The line starts as zeros, in step with the zero window w of the model.
        std::vector<Nux16s> dly(std::size_t(2 * N));
        int idx = 0;
        std::vector<double> w(std::size_t(N), 0.0);
        for (int i = 0; i < 4 * N + 5; ++i) {
            // The first sample is forced to 0, so the first window is all zeros and takes the
            // branch without an update while ref and mu are still random.
            const Nux16s x = i == 0 ? 0 : rng.uniformInt<Nux16s>(-32768, 32767), ref = rng.uniformInt<Nux16s>(-32768, 32767);
            // Here mu is Q15 as well and goes beyond 1.0, which is 32768.
            const int mu = rng.uniformInt<int>(0, 40000);
            w.erase(w.begin());
            w.push_back(x);
            double A = 0, E = 0;
            // Both sums are integers well below 2^53 for these lengths, so double holds them
            // exactly and rounding starts with the steps after them.
            for (int k = 0; k < N; ++k) A += double(t[k]) * w[k], E += w[k] * w[k];
            Nux16s want = 0;
            // The energy E is the divisor of the step. A zero window has none, so the output is 0
            // and the taps stay.
            if (E != 0) {
                const double y = A / 32768;
                // The output is clamped to 16 bits, but the error below uses the unclamped y.
                want = Nux16s(std::max(-32768.0, std::min(32767.0, std::nearbyint(y))));
                // Dividing by the energy makes the correction independent of the signal level.
                // With N = 1, t = 0, x = 100, ref = 50 and mu = 32768, the step is 32768 * 50 /
                // 10000 = 163.84 and the tap becomes 16384, or 0.5 in Q15, which maps 100 to 50.
                // The product with the reciprocal is kept as written, as a direct division can
                // round differently.
                const double step = (double(mu) * (double(ref) - y)) * (1.0 / E);
                for (int k = 0; k < N; ++k) {
                    // The upper limit is applied before rounding and the lower one on the next
                    // line, so the cast to 32 bits stays in range.
                    const double v = std::nearbyint(std::min(2147483647.0, double(t[k]) + w[k] * step));
                    t[k] = v < -2147483648.0 ? INT_MIN : Nux32s(v);
                }
            }
            // The start value 1 differs from the 0 wanted for the first, silent window, so a
            // missing write is noticed.
            Nux16s y = 1;
            ASSERT_EQ(nuxsFIRLMSOne_DirectQ15_16s(x, ref, &y, taps.data(), N, mu, dly.data(), &idx), nuxStsNoErr);
            ASSERT_EQ(y, want) << "N " << N << " i " << i;
            ASSERT_EQ(taps, t) << "N " << N << " i " << i;
        }
    }
    // A window of zeros: output 0, the taps as they were.
    Nux32s t[3] = {5, -6, 7};
    Nux16s dly[6] = {}, y = 9;
    int idx = 1;
    // The reference and mu are both nonzero, so the unchanged taps come from the zero energy and
    // not from a zero error or a zero step.
    ASSERT_EQ(nuxsFIRLMSOne_DirectQ15_16s(0, 1000, &y, t, 3, 32767, dly, &idx), nuxStsNoErr);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(t[0], 5);
    EXPECT_EQ(t[2], 7);
}

// ---- states ----------------------------------------------------------------------------------
template <class D>
struct LmsApi;
// The suffix is pasted straight after each function name. The float family is named with a leading
// underscore and the 16-bit one without it, so the underscore belongs to the argument.
#define NUXS_LMS_API(sfx)                                          \
    using St = NuxsFIRLMSState##sfx;                                   \
    static constexpr auto initAlloc = nuxsFIRLMSInitAlloc##sfx;        \
    static constexpr auto filter = nuxsFIRLMS##sfx;                    \
    static constexpr auto getTaps = nuxsFIRLMSGetTaps##sfx;            \
    static constexpr auto setDly = nuxsFIRLMSSetDlyLine##sfx;          \
    static constexpr auto getDly = nuxsFIRLMSGetDlyLine##sfx;          \
    static constexpr auto release = nuxsFIRLMSFree##sfx;
template <>
struct LmsApi<Nux32f> {
    NUXS_LMS_API(_32f)
    static float out(float y) { return y; }
    static std::vector<float> data(std::size_t n, Rng& rng) { return randomElems<float>(n, rng, -1, 1); }
};
template <>
struct LmsApi<Nux16s> {
    NUXS_LMS_API(32f_16s)
    static Nux16s out(float y) { return round16Ref(y); }
    // The range stays well inside 16 bits, which together with the small mu of the model test
    // keeps the adaptation from running away at 100 taps.
    static std::vector<Nux16s> data(std::size_t n, Rng& rng) { return randomElems<Nux16s>(n, rng, -3000, 3000); }
};
#undef NUXS_LMS_API

template <class D>
struct LmsState {
    // This object owns the record and frees it in the destructor, also when a failed ASSERT leaves
    // the test early. A copy would free the record twice, so share it by pointer instead.
    typename LmsApi<D>::St* st = nullptr;
    LmsState(const std::vector<float>& taps, const std::vector<D>& dly, int index) {
        // EXPECT is used because ASSERT returns from the function, which a constructor does not
        // allow. The length comes from dly, so a taps vector that is not empty must have the same
        // size. An empty one is passed as NULL.
        EXPECT_EQ(LmsApi<D>::initAlloc(&st, taps.empty() ? nullptr : taps.data(), int(dly.size()), dly.data(), index),
                  nuxStsNoErr);
    }
    ~LmsState() { EXPECT_EQ(LmsApi<D>::release(st), nuxStsNoErr); }
};

// The state as the model sees it: taps reversed into window order, the
// window dly[index .. N-1], dly[0 .. index-1].
template <class D>
LmsRef modelOf(const std::vector<float>& taps, const std::vector<D>& dly, int index) {
    // For N = 3, index = 2 and taps {a, b, c}, the model gets t = {c, b, a} and w = {dly[2],
    // dly[0], dly[1]}. The newest sample dly[index - 1] therefore meets the caller's tap 0.
    const int N = int(dly.size());
    LmsRef m;
    for (int k = 0; k < N; ++k) m.t.push_back(taps[std::size_t(N - 1 - k)]);
    for (int k = 0; k < N; ++k) m.w.push_back(float(dly[std::size_t((index + k) % N)]));
    return m;
}

template <class D>
class LmsStates : public ::testing::Test {};
using DataTypes = ::testing::Types<Nux32f, Nux16s>;
TYPED_TEST_SUITE(LmsStates, DataTypes);

// Both paths (below and from 80 taps), lengths across the staged count (N,
// and 2048 for 16s data), every offset; taps and the delay line afterwards.
TYPED_TEST(LmsStates, FollowsTheModel) {
    using D = TypeParam;
    using A = LmsApi<D>;
    Rng rng(107);
    // As the 16-bit samples reach 3000, their squares are millions of times larger than those of
    // the float data, and mu is smaller to match.
    const float mu = std::is_same_v<D, Nux16s> ? 1e-9f : 0.01f;
    int round = 0;
    for (int N : {1, 3, 8, 13, 79, 80, 81, 100})
        for (int len : {1, 2, N - 1, N, N + 1, 3 * N + 5, 2049, 4100}) {
            // N - 1 is 0 for one tap and is skipped. The two long lengths run for N = 8, 80 and
            // 100.
            if (len < 1 || (len > 2000 && N % 2)) continue;
            const std::vector<float> taps = randomElems<float>(std::size_t(N), rng, -0.2, 0.2);
            const std::vector<D> dly = A::data(std::size_t(N), rng), x = A::data(std::size_t(len), rng),
                                 ref = A::data(std::size_t(len), rng);
            const int index = rng.uniformInt<int>(0, N - 1);
            LmsRef m = modelOf(taps, dly, index);
            std::vector<D> want;
            // The model runs the whole stream first and keeps its final taps and window for the
            // checks after the filter call.
            for (int i = 0; i < len; ++i) want.push_back(A::out(m.step(float(x[i]), float(ref[i]), mu)));
            LmsState<D> s(taps, dly, index);
            // The offset steps through 0 to 3 elements from case to case. Input and output share
            // it while the reference stays at 0, so their relative alignment varies too.
            const std::size_t o = std::size_t(round++ % 4) * sizeof(D);
            Buffer<D> bx(x, o), br(ref, 0), by(std::size_t(len), o);
            ASSERT_EQ(A::filter(bx.data(), br.data(), by.data(), len, mu, s.st), nuxStsNoErr);
            ASSERT_EQ(firstDiff(by.vec(), want), -1) << "N " << N << " len " << len;
            std::vector<float> got(static_cast<std::size_t>(N));
            ASSERT_EQ(A::getTaps(s.st, got.data()), nuxStsNoErr);
            // GetTaps answers in the caller's order, so the model taps are turned back from window
            // order.
            std::vector<float> wantTaps(m.t.rbegin(), m.t.rend());
            ASSERT_TRUE(bitsEqual(got, wantTaps)) << "N " << N << " len " << len;
            // The delay line and index: the window in order from the index.
            std::vector<D> line(static_cast<std::size_t>(N));
            // No valid index is negative, so -1 shows whether the call wrote it.
            int idx = -1;
            ASSERT_EQ(A::getDly(s.st, line.data(), &idx), nuxStsNoErr);
            // After a filter call the short path leaves the window starting at entry 0. From 80
            // taps the line is circular and the index moves one entry per sample: N = 81, index 5
            // and len 82 give 87 % 81 = 6.
            if (N < 80) ASSERT_EQ(idx, 0);
            else ASSERT_EQ(idx, int((index + len) % N));
            // Reading from the returned index compares sample order and not storage layout, so one
            // check serves both paths. 16-bit values convert to float exactly.
            for (int k = 0; k < N; ++k) ASSERT_EQ(float(line[std::size_t((idx + k) % N)]), m.w[std::size_t(k)]);
            ASSERT_TRUE(bx.guardsIntact() && br.guardsIntact() && by.guardsIntact());
        }
}

TYPED_TEST(LmsStates, CutStreamsGiveOneCall) {
    using D = TypeParam;
    using A = LmsApi<D>;
    Rng rng(109);
    // One length on each side of 80 taps, so both ways of keeping the delay line are cut.
    for (int N : {7, 90}) {
        const std::vector<float> taps = randomElems<float>(std::size_t(N), rng, -0.2, 0.2);
        const std::vector<D> dly = A::data(std::size_t(N), rng), input = A::data(3000, rng), ref = A::data(3000, rng);
        struct Run {
            // Runs are passed by value, and copies must share one state because LmsState frees it
            // on destruction.
            std::shared_ptr<LmsState<D>> s;
            // The cutter hands over just the input, so each run keeps its own place in the
            // reference. Without it every piece would be compared with the start of ref.
            std::size_t at = 0;
        };
        // Each run starts from the same taps, line and index, so a difference can come only from
        // where the stream was cut.
        auto fresh = [&] { return Run{std::make_shared<LmsState<D>>(taps, dly, 2), 0}; };
        // The result is the number of samples produced, or the status if the filter failed.
        auto call = [&](Run& r, const D* in, int len, D* out) -> int {
            const NuxStatus st = A::filter(in, ref.data() + r.at, out, len, 0.001f, r.s->st);
            r.at += std::size_t(len);
            return st == nuxStsNoErr ? len : st;
        };
        StreamCut cut;
        cut.maxPiece = 300;
        cut.rounds = 3;
        expectCutsMatchOneCall<D>("LMS state", input, fresh, call, cut);
    }
}

// InitAlloc from zeros: the first output is 0 and the first update adds
// 2*mu*ref*x to the tap of the newest sample (tap 0 in the caller's order).
TYPED_TEST(LmsStates, FromZeros) {
    using D = TypeParam;
    using A = LmsApi<D>;
    // 5 taps take the short path and 85 the long one.
    for (int N : {5, 85}) {
        typename A::St* st = nullptr;
        ASSERT_EQ(A::initAlloc(&st, nullptr, N, nullptr, 0), nuxStsNoErr);
        const D x[1] = {D(3)}, ref[1] = {D(2)};
        // The 9 must be overwritten by 0.
        D y[1] = {D(9)};
        ASSERT_EQ(A::filter(x, ref, y, 1, 0.125f, st), nuxStsNoErr);
        EXPECT_EQ(float(y[0]), 0.0f);
        std::vector<float> t(static_cast<std::size_t>(N));
        ASSERT_EQ(A::getTaps(st, t.data()), nuxStsNoErr);
        // The error is 2 - 0, so the tap becomes 2 * 0.125 * 2 * 3 = 1.5. All factors are exact in
        // binary, which permits the exact comparison.
        EXPECT_EQ(t[0], 2 * 0.125f * 2 * 3);
        // The other taps meet the zero samples of the initial line and must not move.
        for (int k = 1; k < N; ++k) EXPECT_EQ(t[std::size_t(k)], 0.0f);
        EXPECT_EQ(A::release(st), nuxStsNoErr);
    }
}

// With mu = 0 the taps stay and the filter is the fixed FIR, in single
// precision; from a known system the filter converges to it.
TEST(LmsState, FixedFilterAndConvergence) {
    Rng rng(113);
    const std::vector<float> h = {0.5f, -0.3f, 0.2f, 0.1f, -0.05f, 0.02f, 0.3f, -0.1f};
    const int n = 20000;
    const std::vector<float> x = randomElems<float>(n, rng, -1, 1);
    std::vector<float> ref(n), y(n);
    for (int i = 0; i < n; ++i) {
        long double s = 0;
        // Samples before the start count as zero, which matches the zero delay line given to the
        // fixed filter. The sum is kept in long double and rounded once, so the reference is
        // closer to the true value than a float filter can be.
        for (int k = 0; k < 8 && k <= i; ++k) s += (long double)h[std::size_t(k)] * x[std::size_t(i - k)];
        ref[std::size_t(i)] = float(s);
    }
    const std::vector<float> zeros(8, 0.0f);
    LmsState<Nux32f> fixed(h, zeros, 0);
    ASSERT_EQ(nuxsFIRLMS_32f(x.data(), ref.data(), y.data(), 500, 0.0f, fixed.st), nuxStsNoErr);
    // The tolerance of 2.4e-6 covers the rounding of eight float products and their partial sums.
    for (int i = 0; i < 500; ++i) EXPECT_NEAR(y[std::size_t(i)], ref[std::size_t(i)], 8 * 3e-7) << i;
    std::vector<float> t(8);
    ASSERT_EQ(nuxsFIRLMSGetTaps_32f(fixed.st, t.data()), nuxStsNoErr);
    // Equality is exact: with mu = 0 each update adds a zero, although the error itself is not
    // quite zero.
    EXPECT_EQ(t, h);
    for (int N : {8, 96}) {  // both paths; the extra taps converge to 0
        typename LmsApi<Nux32f>::St* st = nullptr;
        ASSERT_EQ(nuxsFIRLMSInitAlloc_32f(&st, nullptr, N, nullptr, 0), nuxStsNoErr);
        // The reference is a noiseless output of h, so the error can shrink to rounding level.
        // With uniform input of power 1/3 and mu = 0.01 a tap error decays over roughly 150
        // samples, and 20000 samples leave ample room for the limit of 1e-3.
        ASSERT_EQ(nuxsFIRLMS_32f(x.data(), ref.data(), y.data(), n, 0.01f, st), nuxStsNoErr);
        std::vector<float> got(static_cast<std::size_t>(N));
        ASSERT_EQ(nuxsFIRLMSGetTaps_32f(st, got.data()), nuxStsNoErr);
        for (int k = 0; k < N; ++k) EXPECT_NEAR(got[std::size_t(k)], k < 8 ? h[std::size_t(k)] : 0.0f, 1e-3) << "N " << N << " tap " << k;
        EXPECT_NEAR(y[std::size_t(n - 1)], ref[std::size_t(n - 1)], 1e-3);
        EXPECT_EQ(nuxsFIRLMSFree_32f(st), nuxStsNoErr);
    }
}

// 5000 samples of the 16s state with 10 taps run three chunks (2048, 2048,
// 904) and leave the last ten inputs; an output beyond 2^31 saturates.
TEST(LmsState, ChunksAndSaturation) {
    Rng rng(127);
    const std::vector<Nux16s> x = randomElems<Nux16s>(5000, rng, -32768, 32767), ref(5000, 0);
    std::vector<Nux16s> y(5000);
    NuxsFIRLMSState32f_16s* st = nullptr;
    ASSERT_EQ(nuxsFIRLMSInitAlloc32f_16s(&st, nullptr, 10, nullptr, 0), nuxStsNoErr);
    // Taps and mu are both zero, so the outputs are 0 and what is checked is how the delay line is
    // carried from chunk to chunk.
    ASSERT_EQ(nuxsFIRLMS32f_16s(x.data(), ref.data(), y.data(), 5000, 0.0f, st), nuxStsNoErr);
    Nux16s line[10];
    int idx = -1;
    ASSERT_EQ(nuxsFIRLMSGetDlyLine32f_16s(st, line, &idx), nuxStsNoErr);
    EXPECT_EQ(idx, 0);
    // Entry k must be input 4990 + k. A line saved at the wrong chunk end would show samples from
    // around 2048 or 4096.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(line[k], x[4990 + std::size_t(k)]);
    EXPECT_EQ(nuxsFIRLMSFree32f_16s(st), nuxStsNoErr);
    const std::vector<float> huge = {1e10f, -1e10f};
    const std::vector<Nux16s> dly = {0, 0};
    // Tap 0 weights the newest sample. The first sum is 30000 * 1e10 = 3e14, the second -30000 *
    // 1e10 + 30000 * -1e10 = -6e14, so one output passes each limit.
    LmsState<Nux16s> s(huge, dly, 0);
    const Nux16s in[2] = {30000, -30000}, r[2] = {0, 0};
    Nux16s out[2];
    ASSERT_EQ(nuxsFIRLMS32f_16s(in, r, out, 2, 0.0f, s.st), nuxStsNoErr);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32768);
}

TEST(LmsState, DelayLineAccess) {
    const std::vector<float> taps = {1, 2, 3};
    const std::vector<Nux16s> dly = {7, 8, 9};
    // Index 2 means the oldest sample is 9, followed by 7 and 8.
    LmsState<Nux16s> s(taps, dly, 2);
    Nux16s line[3];
    int idx = -1;
    ASSERT_EQ(nuxsFIRLMSGetDlyLine32f_16s(s.st, line, &idx), nuxStsNoErr);
    // Before any filtering the line and its index come back as they were given, also on the short
    // path, which moves the index to 0 just when it filters.
    EXPECT_EQ(idx, 2);
    EXPECT_EQ(line[1], 8);
    // A NULL line stands for zeros, but the index is still taken.
    ASSERT_EQ(nuxsFIRLMSSetDlyLine32f_16s(s.st, nullptr, 1), nuxStsNoErr);
    ASSERT_EQ(nuxsFIRLMSGetDlyLine32f_16s(s.st, line, &idx), nuxStsNoErr);
    EXPECT_EQ(idx, 1);
    EXPECT_EQ(line[0], 0);
    EXPECT_EQ(line[2], 0);
    // Valid indices run from 0 to N - 1, so N itself is refused.
    EXPECT_EQ(nuxsFIRLMSSetDlyLine32f_16s(s.st, line, 3), nuxStsDlyLineIndexErr);
}

TEST(LmsState, StatusesInOrder) {
    float t[4] = {}, dly[8] = {}, y = 5;
    // The bad index equals the length 4, the first value out of range.
    int idx = 0, bad = 4;
    // Calls with two faults fix the order of the checks: here the taps are NULL and the length is
    // 0, and the pointer is reported first.
    EXPECT_EQ(nuxsFIRLMSOne_Direct_32f(1, 1, &y, nullptr, 0, 0.1f, dly, &idx), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRLMSOne_Direct_32f(1, 1, nullptr, t, 0, 0.1f, dly, &idx), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRLMSOne_Direct_32f(1, 1, &y, t, 0, 0.1f, dly, &idx), nuxStsSizeErr);
    EXPECT_EQ(nuxsFIRLMSOne_Direct_32f(1, 1, &y, t, 4, 0.1f, dly, &bad), nuxStsDlyLineIndexErr);
    Nux32s tq[4] = {};
    Nux16s ds[8] = {}, ys = 5;
    EXPECT_EQ(nuxsFIRLMSOne_DirectQ15_16s(1, 1, &ys, tq, -1, 1, ds, &idx), nuxStsSizeErr);
    EXPECT_EQ(nuxsFIRLMSOne_Direct32f_16s(1, 1, &ys, t, 4, 0.1f, nullptr, &idx), nuxStsNullPtrErr);
    // Rejected calls must leave the outputs alone, so both still hold their start values.
    EXPECT_EQ(y, 5);
    EXPECT_EQ(ys, 5);

    NuxsFIRLMSState_32f* st = nullptr;
    EXPECT_EQ(nuxsFIRLMSInitAlloc_32f(nullptr, nullptr, 0, nullptr, 0), nuxStsNullPtrErr);
    // Length 0 and index 5 are both bad, and the length is reported first.
    EXPECT_EQ(nuxsFIRLMSInitAlloc_32f(&st, nullptr, 0, nullptr, 5), nuxStsSizeErr);
    EXPECT_EQ(nuxsFIRLMSInitAlloc_32f(&st, nullptr, 4, nullptr, 4), nuxStsDlyLineIndexErr);
    // This length passes the argument checks and fails as a memory error, not as a size error.
    EXPECT_EQ(nuxsFIRLMSInitAlloc_32f(&st, nullptr, 200000000, nullptr, 0), nuxStsMemAllocErr);
    {
        // The block ends the forced failure before the states below are created, since those need
        // working allocations.
        MallocFailsAfter fail(0);
        EXPECT_EQ(nuxsFIRLMSInitAlloc_32f(&st, nullptr, 4, nullptr, 0), nuxStsMemAllocErr);
    }
    EXPECT_EQ(st, nullptr);

    LmsState<Nux32f> s32(std::vector<float>(4, 0.0f), std::vector<float>(4, 0.0f), 0);
    LmsState<Nux16s> s16(std::vector<float>(4, 0.0f), std::vector<Nux16s>(4, 0), 0);
    // The same record seen under the other type. It stays owned by s16, which frees it through its
    // own function, so the calls below must refuse it without changing or releasing it.
    auto* foreign = reinterpret_cast<NuxsFIRLMSState_32f*>(s16.st);
    float x[4] = {}, out[4];
    EXPECT_EQ(nuxsFIRLMS_32f(x, x, out, 4, 0.1f, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRLMS_32f(x, nullptr, out, 0, 0.1f, s32.st), nuxStsNullPtrErr);
    // The length is checked before the kind of record, so a wrong state with length 0 reports the
    // size.
    EXPECT_EQ(nuxsFIRLMS_32f(x, x, out, 0, 0.1f, foreign), nuxStsSizeErr);
    EXPECT_EQ(nuxsFIRLMS_32f(x, x, out, 4, 0.1f, foreign), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsFIRLMSGetTaps_32f(foreign, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRLMSGetTaps_32f(foreign, out), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsFIRLMSSetDlyLine_32f(nullptr, x, 0), nuxStsNullPtrErr);
    // For the delay line the kind of record comes before the index: 9 is out of range too, yet the
    // mismatch is reported.
    EXPECT_EQ(nuxsFIRLMSSetDlyLine_32f(foreign, x, 9), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsFIRLMSSetDlyLine_32f(s32.st, x, 4), nuxStsDlyLineIndexErr);
    EXPECT_EQ(nuxsFIRLMSGetDlyLine_32f(s32.st, out, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRLMSGetDlyLine_32f(foreign, out, &idx), nuxStsContextMatchErr);
    // Free: NULL is 0; a record of another family -17 (nothing released).
    EXPECT_EQ(nuxsFIRLMSFree_32f(nullptr), nuxStsNoErr);
    EXPECT_EQ(nuxsFIRLMSFree32f_16s(nullptr), nuxStsNoErr);
    // This array lives on the stack, so a Free that did not check the record first would hand
    // memory to the allocator that never came from it.
    Nux32u notLms[8] = {0x46493039u};
    EXPECT_EQ(nuxsFIRLMSFree_32f(reinterpret_cast<NuxsFIRLMSState_32f*>(notLms)), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsFIRLMSFree32f_16s(reinterpret_cast<NuxsFIRLMSState32f_16s*>(notLms)), nuxStsContextMatchErr);
}

}  // namespace
