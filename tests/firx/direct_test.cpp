// Single-rate direct forms with floating-point taps: every member against a
// model of the filter step written in the test (the sums in the documented
// order, bit for bit), a long-double bound on the sums, the integer output
// rule over its edge cases, cut streams, and the argument checks.
#include <algorithm>
#include <climits>
#include <cmath>

#include "firx_test.h"
#include "support/stream_cut.h"

using namespace nuxs::test;
using namespace nuxs::test::firx;

namespace {

// Every member behind one shape: the scale factor is ignored by the members
// with float data.
#define NUXS_DIRECT_API(m, Tp_, D_, BLOCK, BLOCK_I, ONE, ONE_I, SF)                                            \
    struct Api##m {                                                                                          \
        using Tp = Tp_;                                                                                      \
        using D = D_;                                                                                        \
        static constexpr const char* name = #m;                                                              \
        static NuxStatus block(const D* s, D* d, int n, const Tp* t, int N, D* dl, int* ix, int sf) {       \
            return BLOCK(s, d, n, t, N, dl, ix SF);                                                          \
        }                                                                                                    \
        static NuxStatus blockI(D* sd, int n, const Tp* t, int N, D* dl, int* ix, int sf) {                 \
            return BLOCK_I(sd, n, t, N, dl, ix SF);                                                          \
        }                                                                                                    \
        static NuxStatus one(D x, D* d, const Tp* t, int N, D* dl, int* ix, int sf) {                       \
            return ONE(x, d, t, N, dl, ix SF);                                                               \
        }                                                                                                    \
        static NuxStatus oneI(D* sd, const Tp* t, int N, D* dl, int* ix, int sf) { return ONE_I(sd, t, N, dl, ix SF); } \
    };
#define NUXS_NO_SF
// Carries its own comma, because the wrappers write SF straight after ix; the empty variant then
// leaves a well-formed call without a scale factor.
#define NUXS_SF , sf
#define NUXS_F(m, Tp, D) \
    NUXS_DIRECT_API(m, Tp, D, nuxsFIR##m, nuxsFIR##m##_I, nuxsFIROne##m, nuxsFIROne##m##_I, NUXS_NO_SF)
// m is pasted after both nuxsFIR and nuxsFIROne, so one list entry such as 32f_Direct_16s yields
// four functions: nuxsFIR32f_Direct_16s_Sfs, nuxsFIR32f_Direct_16s_ISfs and the two nuxsFIROne
// names with the same endings.
#define NUXS_I(m, Tp, D)                                                                                        \
    NUXS_DIRECT_API(m, Tp, D, nuxsFIR##m##_Sfs, nuxsFIR##m##_ISfs, nuxsFIROne##m##_Sfs, nuxsFIROne##m##_ISfs, \
                    NUXS_SF)
NUXS_FIRX_TEST_MEMBERS(NUXS_F, NUXS_I)
#undef NUXS_F
#undef NUXS_I

using Members = ::testing::Types<Api_Direct_32f, Api_Direct_32fc, Api64f_Direct_32f, Api64fc_Direct_32fc, Api_Direct_64f,
                                 Api_Direct_64fc, Api64f_Direct_16s, Api64fc_Direct_16sc, Api64f_Direct_32s,
                                 Api64fc_Direct_32sc, Api32f_Direct_16s, Api32fc_Direct_16sc>;

// The filter as the header states it, one step at a time.
template <class Api>
struct Model {
    using Tp = typename Api::Tp;
    using D = typename Api::D;
    using Ar = DirectArith<Tp, D>;
    std::vector<Tp> taps;
    // Holds 2N samples: places k and k + N take the same input, which keeps the last N samples
    // contiguous wherever idx stands.
    std::vector<D> dly;
    // The next place to write, in 0..N-1; it is also where the window of the last N samples
    // begins, oldest first.
    int idx = 0;
    int sf = 0;

    // Writes x twice, advances, then sums the window that starts at the new idx and ends with x.
    // With N = 3 and idx = 0, x goes to places 0 and 3, idx becomes 1 and the window is places 1
    // to 3, x last.
    D step(D x) {
        const int N = int(taps.size());
        dly[idx] = x;
        dly[idx + N] = x;
        // Has to come before the sum: the window must start one past the sample just written, or
        // the oldest sample would be counted and the newest missed. With N = 1 the index stays 0.
        idx = idx + 1 == N ? 0 : idx + 1;
        typename Ar::S s;
        // The oldest sample meets the last tap and is added first. The order is part of the
        // expected result, since floating-point sums in another order can differ in the last bits.
        for (int k = 0; k < N; ++k) Ar::madd(s, taps[N - 1 - k], dly[idx + k]);
        return Ar::out(s, sf);
    }
};

// Draws a filter in mid-stream: random taps, history, index and scale factor. The callers copy it,
// so every form can start from the same state.
template <class Api>
Model<Api> randomModel(int N, Rng& rng) {
    using D = typename Api::D;
    Model<Api> m;
    m.taps = randomElems<typename Api::Tp>(std::size_t(N), rng, -1, 1);
    m.dly.assign(std::size_t(2 * N), D{});
    const std::vector<D> hist = randomData<D>(std::size_t(N), rng);
    m.idx = rng.uniformInt<int>(0, N - 1);
    // Fills places idx to idx + N - 1 and leaves the rest zero; the highest possible place is 2N -
    // 2. With N = 4 and idx = 3 these are places 3 to 6. A form that took history from outside the
    // window would read zeros and differ from the model.
    for (int k = 0; k < N; ++k) m.dly[m.idx + k] = hist[k];  // a window without its mirror
    m.sf = typicalScale<D>(rng);
    return m;
}

template <class Api>
class Direct : public ::testing::Test {};
TYPED_TEST_SUITE(Direct, Members);

// Block, block in place, one sample and one sample in place from the same
// state: outputs, delay line and index as the model's steps, over tap counts
// around the widths of the kernel's groups (4, 8 and 16 outputs), block
// lengths across them, random start indices and every offset of the vectors.
TYPED_TEST(Direct, EveryFormFollowsTheModel) {
    using Api = TypeParam;
    using D = typename Api::D;
    using Tp = typename Api::Tp;
    Rng rng(0xD1 + sizeof(D));
    const std::vector<std::size_t> offs = byteOffsets(sizeof(D));
    int round = 0;
    for (int N : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 33, 64})
        for (int n : lengthsAcross({4, 8, 16, 32}, 20)) {
            // Thins the work for the long filters: above 16 taps, just the block lengths divisible
            // by 3 are run.
            if (N > 16 && n % 3) continue;
            const Model<Api> start = randomModel<Api>(N, rng);
            const std::vector<D> x = randomData<D>(std::size_t(n), rng);
            // The model runs on a copy; start must stay as drawn because the four forms below
            // begin from it, while m ends as the expected final state.
            Model<Api> m = start;
            std::vector<D> want(x.size());
            for (int i = 0; i < n; ++i) want[i] = m.step(x[i]);
            const std::size_t o = offs[std::size_t(round++) % offs.size()];
            Buffer<Tp> taps(start.taps, o);
            // Form 0 is the block call, 1 the block in place, 2 one sample at a time, 3 one sample
            // in place. Each gets its own delay line and index, so no form sees the state another
            // left behind.
            for (int form = 0; form < 4; ++form) {
                Buffer<D> src(x, o), dst(std::size_t(n), offs[std::size_t(round + form) % offs.size()]);
                Buffer<D> dly(start.dly, o);
                int idx = start.idx;
                NuxStatus st = nuxStsNoErr;
                if (form == 0) {
                    st = Api::block(src.data(), dst.data(), n, taps.data(), N, dly.data(), &idx, start.sf);
                } else if (form == 1) {
                    st = Api::blockI(src.data(), n, taps.data(), N, dly.data(), &idx, start.sf);
                    // The result now sits in src; moving it to dst lets the checks below serve
                    // every form.
                    dst.assign(src.vec());
                } else {
                    // Stops at the first failure, so st still holds the failing status when it is
                    // checked after the loop.
                    for (int i = 0; i < n && st == nuxStsNoErr; ++i) {
                        if (form == 2) {
                            D y;
                            st = Api::one(x[i], &y, taps.data(), N, dly.data(), &idx, start.sf);
                            dst.set(i, y);
                        } else {
                            D v = x[i];
                            st = Api::oneI(&v, taps.data(), N, dly.data(), &idx, start.sf);
                            dst.set(i, v);
                        }
                    }
                }
                ASSERT_EQ(st, nuxStsNoErr);
                ASSERT_EQ(firstDiff(dst.vec(), want), -1) << Api::name << " form " << form << " N " << N << " n " << n;
                // Compares all 2N places, so a missing second write shows, and so does a write to
                // a place that the model left alone.
                ASSERT_EQ(firstDiff(dly.vec(), m.dly), -1) << Api::name << " form " << form << " N " << N << " n " << n;
                ASSERT_EQ(idx, m.idx);
                ASSERT_TRUE(src.guardsIntact() && dst.guardsIntact() && dly.guardsIntact() && taps.guardsIntact());
                // Out of place the input must come back unchanged; form 1 overwrites src by
                // design, and forms 2 and 3 read x directly.
                if (form == 0) {
                    ASSERT_TRUE(bitsEqual(src.vec(), x));
                }
            }
        }
}

// A stream cut into block, in-place and one-sample calls gives one call's output.
TYPED_TEST(Direct, CutStreamsGiveOneCall) {
    using Api = TypeParam;
    using D = typename Api::D;
    Rng rng(77);
    for (int N : {3, 40}) {
        const Model<Api> start = randomModel<Api>(N, rng);
        // The state that passes from one call to the next. Taps and scale factor do not change
        // along the stream and are taken from start.
        struct Filter {
            std::vector<D> dly;
            int idx;
        };
        auto fresh = [&] { return Filter{start.dly, start.idx}; };
        // Picks the form by length: one sample goes to the one-sample call, other odd lengths run
        // in place, even lengths out of place. A stream cut into mixed lengths therefore hands its
        // line and index from one form to another. Returns the samples consumed, or the status if
        // the call failed.
        auto call = [&](Filter& f, const D* in, int len, D* out) -> int {
            NuxStatus st = nuxStsNoErr;
            if (len == 1) {
                st = Api::one(in[0], out, start.taps.data(), N, f.dly.data(), &f.idx, start.sf);
            } else if (len % 2) {
                // The in-place call works on out, so the input, which is const here, is copied
                // there first.
                std::memcpy(static_cast<void*>(out), in, std::size_t(len) * sizeof(D));
                st = Api::blockI(out, len, start.taps.data(), N, f.dly.data(), &f.idx, start.sf);
            } else {
                st = Api::block(in, out, len, start.taps.data(), N, f.dly.data(), &f.idx, start.sf);
            }
            return st == nuxStsNoErr ? len : st;
        };
        // One call over all 600 samples has an even length and so takes the out-of-place block
        // form.
        expectCutsMatchOneCall<D>(Api::name, randomData<D>(600, rng), fresh, call);
    }
}

// The float results lie within the rounding bound of their precision around
// the exact sum (long double): the model's order is not a private mistake.
TYPED_TEST(Direct, FloatOutputsStayNearTheExactSum) {
    using Api = TypeParam;
    using D = typename Api::D;
    using Tp = typename Api::Tp;
    // For integer data the body is discarded at compile time and the test passes without checking
    // anything; those outputs are rounded and saturated, so this bound would not fit them.
    if constexpr (!kIntData<D>) {
        Rng rng(5);
        const int N = 37, n = 200;
        std::vector<Tp> taps = randomElems<Tp>(N, rng, -1, 1);
        // The vectors are value-initialised, so the history is zero and the exact sum below may
        // stop at j = i, where the stream begins.
        std::vector<D> dly(2 * N), x = randomData<D>(n, rng), y(n);
        int idx = 0;
        ASSERT_EQ(Api::block(x.data(), y.data(), n, taps.data(), N, dly.data(), &idx, 0), nuxStsNoErr);
        // The error of the sum is measured in double precision even when taps and data are float,
        // so a sum accumulated in float would not meet the bound. uOut covers the single rounding
        // to the output's own type, half an epsilon of it.
        const long double u = std::numeric_limits<double>::epsilon();
        const long double uOut = std::numeric_limits<PartT<D>>::epsilon() / 2;
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < Parts<D>::K; ++k) {
                // Checks the real part for k = 0 and the imaginary part for k = 1. mag gathers the
                // sizes of the terms, not of their sum, because rounding errors follow the terms
                // even where these cancel.
                long double exact = 0, mag = 0;
                for (int j = 0; j < N && j <= i; ++j) {
                    const Tp t = taps[j];
                    const D w = x[i - j];
                    long double p;
                    if constexpr (kCplx<D>)
                        p = k ? (long double)t.re * part(w, 1) + (long double)t.im * part(w, 0)
                              : (long double)t.re * part(w, 0) - (long double)t.im * part(w, 1);
                    else
                        p = (long double)t * w;
                    exact += p;
                    mag += std::fabs(p) * 2;
                }
                const long double got = part(y[i], k);
                ASSERT_LE(std::fabs(got - exact), (N + 2) * u * mag + uOut * std::fabs(exact) + 1e-300L)
                    << Api::name << " output " << i;
            }
    }
}

// A unit impulse into a cleared line gives the taps in order, then zeros.
TEST(DirectForms, ImpulseGivesTheTaps) {
    // All five values are exact in binary and are multiplied by 1 or 0, so exact comparison holds.
    // A negative tap times 0 gives -0.0, which compares equal to 0.0.
    const double taps[5] = {0.5, -1.25, 3.0, 0.125, -7.0};
    double dly[10] = {}, x[8] = {1, 0, 0, 0, 0, 0, 0, 0}, y[8];
    int idx = 0;
    ASSERT_EQ(nuxsFIR_Direct_64f(x, y, 8, taps, 5, dly, &idx), nuxStsNoErr);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(y[i], i < 5 ? taps[i] : 0.0) << i;
    // Eight steps around a line of five places leave the index at 8 - 5 = 3.
    EXPECT_EQ(idx, 3);
}

// The integer output rule through a single tap (the sum is tap * x): ties
// away from zero, saturation, NaN, negative scale factors, and every scale
// factor exact, with 128, -130, 127 (single precision) and the extremes,
// which a scale built from the exponent modulo 128 got wrong.
TEST(DirectForms, IntegerOutputRule) {
    // The result is tap * x * 2^-sf, rounded and clamped: 5 with sf 1 is 2.5 and gives 3; 3 with
    // sf -2 gives 12. NaN maps to the minimum. 0.49999999999999994 expects 1, as adding 0.5 in
    // double already rounds to 1.0. Zero with sf -3000 must stay 0, though 2^3000 is beyond double
    // and infinity times zero would be NaN.
    struct Row {
        double tap;
        int x, sf;
        long long want;
    } rows16[] = {
        {5, 1, 1, 3},           {-5, 1, 1, -3},          {70000, 1, 0, 32767},
        {NAN, 1, 0, -32768},    {3, 1, -2, 12},          {0.49999999999999994, 1, 0, 1},
        {0x1.8p128, 1, 128, 2}, {1, 1, -130, 32767},     {-1, 1, INT_MIN, -32768},
        {1e300, 1, INT_MAX, 0}, {0, 1, -3000, 0},        {1, 32767, 0, 32767},
        {1, -32768, 0, -32768}, {0x1p-1074, 1, -1100, 32767}, {-2.5, 1, 0, -3},
    };
    for (const Row& r : rows16) {
        Nux16s dly[2] = {}, y = 0;
        int idx = 0;
        ASSERT_EQ(nuxsFIROne64f_Direct_16s_Sfs(Nux16s(r.x), &y, &r.tap, 1, dly, &idx, r.sf), nuxStsNoErr);
        EXPECT_EQ(y, r.want) << "tap " << r.tap << " sf " << r.sf;
    }
    // The 32-bit limits are exact in double, so 2147483647.4 rounds to the maximum itself and
    // -2147483648.4 to the minimum. The row {7, 3, 1, 11} is 21 / 2 = 10.5, rounded away from
    // zero.
    const Row rows32[] = {
        {3e9, 1, 0, 2147483647}, {-3e9, 1, 0, -2147483647LL - 1}, {2147483647.4, 1, 0, 2147483647},
        {-2147483648.4, 1, 0, -2147483647LL - 1}, {7, 3, 1, 11}, {1, 1, -40, 2147483647},
    };
    for (const Row& r : rows32) {
        Nux32s dly[2] = {}, y = 0;
        int idx = 0;
        ASSERT_EQ(nuxsFIROne64f_Direct_32s_Sfs(r.x, &y, &r.tap, 1, dly, &idx, r.sf), nuxStsNoErr);
        EXPECT_EQ(y, r.want) << "tap " << r.tap << " sf " << r.sf;
    }
    // Single precision: the float sum 1.5 * 2^126 times 2^-127 rounds to 1.
    const struct {
        float tap;
        int sf;
        int want;
    } rowsF[] = {{0x1.8p126f, 127, 1}, {1, -130, 32767}, {-1, -126, -32768}, {3, 200, 0}, {2.5f, 0, 3}};
    // With x = 1 the tap is the sum. 2^130 is above the float range and 2^-200 below it, yet the
    // rows expect saturation and 0, just as exact scaling would give.
    for (const auto& r : rowsF) {
        Nux16s dly[2] = {}, y = 0;
        int idx = 0;
        ASSERT_EQ(nuxsFIROne32f_Direct_16s_Sfs(1, &y, &r.tap, 1, dly, &idx, r.sf), nuxStsNoErr);
        EXPECT_EQ(y, r.want) << "tap " << r.tap << " sf " << r.sf;
    }
}

// Checks in order; nothing written on a failure.
TEST(DirectForms, ArgumentChecksInOrder) {
    Buffer<Nux32f> src(8), dst(8), dly(8), taps(4);
    dst.fillPattern();
    dly.fillPattern();
    // Valid indices for four taps are 0 to 3, so bad is the first value past the end and neg the
    // last one before the start.
    int good = 1, bad = 4, neg = -1;
    struct Row {
        const Nux32f* s;
        Nux32f* d;
        int n;
        const Nux32f* t;
        int N;
        Nux32f* dl;
        int* ix;
        NuxStatus want;
    } rows[] = {
        {nullptr, dst.data(), 0, nullptr, 0, nullptr, nullptr, nuxStsNullPtrErr},
        {src.data(), nullptr, 8, taps.data(), 4, dly.data(), &good, nuxStsNullPtrErr},
        {src.data(), dst.data(), 0, nullptr, 0, nullptr, nullptr, nuxStsSizeErr},
        {src.data(), dst.data(), INT_MIN, taps.data(), 4, dly.data(), &good, nuxStsSizeErr},
        {src.data(), dst.data(), 8, nullptr, 0, nullptr, nullptr, nuxStsNullPtrErr},
        {src.data(), dst.data(), 8, taps.data(), 0, nullptr, nullptr, nuxStsFIRLenErr},
        {src.data(), dst.data(), 8, taps.data(), -5, dly.data(), &good, nuxStsFIRLenErr},
        {src.data(), dst.data(), 8, taps.data(), 4, nullptr, &bad, nuxStsNullPtrErr},
        {src.data(), dst.data(), 8, taps.data(), 4, dly.data(), nullptr, nuxStsNullPtrErr},
        {src.data(), dst.data(), 8, taps.data(), 4, dly.data(), &bad, nuxStsDlyLineIndexErr},
        {src.data(), dst.data(), 8, taps.data(), 4, dly.data(), &neg, nuxStsDlyLineIndexErr},
    };
    // Where a row has several faults, the earliest check must answer: a null delay line together
    // with the index 4 reports the null pointer, not the index.
    for (const Row& r : rows) {
        const int before = r.ix ? *r.ix : 0;
        EXPECT_EQ(nuxsFIR_Direct_32f(r.s, r.d, r.n, r.t, r.N, r.dl, r.ix), r.want);
        // In place on the destination, where the source is not the fault.
        if (r.s) {
            EXPECT_EQ(nuxsFIR_Direct_32f_I(r.d, r.n, r.t, r.N, r.dl, r.ix), r.want);
        }
        // The pattern from fillPattern must survive both calls, and the index must keep its value,
        // so a caller can correct the argument and repeat the call with its state whole.
        EXPECT_TRUE(dst.untouched() && dly.untouched());
        if (r.ix) {
            EXPECT_EQ(*r.ix, before);
        }
    }
    // One sample: the output pointer and the taps, then as the block forms.
    float y = 7;
    EXPECT_EQ(nuxsFIROne_Direct_32f(1, nullptr, taps.data(), 0, nullptr, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIROne_Direct_32f(1, &y, nullptr, 0, nullptr, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIROne_Direct_32f(1, &y, taps.data(), 0, nullptr, nullptr), nuxStsFIRLenErr);
    EXPECT_EQ(nuxsFIROne_Direct_32f(1, &y, taps.data(), 4, nullptr, &good), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIROne_Direct_32f(1, &y, taps.data(), 4, dly.data(), &bad), nuxStsDlyLineIndexErr);
    // The in-place one-sample form reports its null sample pointer before the tap count of 0. The
    // next call passes y itself as the sample, so the check on y afterwards covers this form too.
    EXPECT_EQ(nuxsFIROne_Direct_32f_I(nullptr, taps.data(), 0, nullptr, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIROne_Direct_32f_I(&y, taps.data(), 4, dly.data(), &neg), nuxStsDlyLineIndexErr);
    EXPECT_EQ(y, 7);
    EXPECT_TRUE(dly.untouched());
}

}  // namespace
