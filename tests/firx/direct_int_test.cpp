// Direct forms with integer taps on 16-bit data: the 32s and 32sc forms and
// the Q15 one-sample forms against exact models of the filter step, the Q15
// block forms against the 32s-tap state they run (and their newest-first
// delay line), the multi-rate forms against the defining sum, the shift rule
// on its edge cases, and the argument checks.
#include <climits>

#include "state32s_model.h"
#include "support/alloc_fail.h"
#include "support/stream_cut.h"

using namespace nuxs::test;
using namespace nuxs::test::firx;

namespace {

// The shift of a sum by k (0: the sum), limited to [-31, 31], then saturated.
Nux16s ruleQ(std::int32_t acc, long long k) {
    // A shift of 0 returns here, so the rounding helper below gets a count from 1 to 31.
    if (k == 0) return saturateRef<Nux16s>(acc);
    k = std::max(-31LL, std::min(31LL, k));
    // The cast to unsigned 32 bits makes the left shift defined for a negative sum, and wrap32
    // then drops what passes bit 31 before saturation. With acc = 1 and k = 100, k becomes 31, the
    // shifted value 2^31 wraps to -2^31, and the result is -32768, not 32767.
    if (k > 0) return saturateRef<Nux16s>(wrap32((long long)(std::uint64_t(std::uint32_t(acc)) << k)));
    return saturateRef<Nux16s>(roundScaledRef(acc, int(-k)));
}

// The filter step over the doubled line with integer sums.
template <class Tp, class D>
struct StepModel {
    // Tap j belongs to the sample j steps back, so taps[0] weighs the newest input.
    std::vector<Tp> taps;
    // Holds 2N elements. Each input is stored at idx and at idx + N, so the N elements from the
    // advanced index are one unbroken window, oldest first, with no wrap inside the loop.
    std::vector<D> dly;
    int idx = 0;
    long long k = 0;
    D step(D x) {
        const int N = int(taps.size());
        dly[idx] = x;
        dly[idx + N] = x;
        // The index moves before the sum is taken, which puts the new sample at the window's end.
        // With N = 3 and idx = 0 the input goes to 0 and 3, idx becomes 1, and the window 1..3
        // ends in the new sample; with idx = 2 it goes to 2 and 5, and the window is 0..2.
        idx = idx + 1 == N ? 0 : idx + 1;
        // The sums are kept in 64 bits and wrapped once at the end, which gives the same low 32
        // bits as wrapping after each addition.
        long long re = 0, im = 0;
        for (int j = 0; j < N; ++j) accumulate(re, im, taps[N - 1 - j], dly[idx + j]);
        return make<D>(ruleQ(wrap32(re), k), ruleQ(wrap32(im), k));
    }
};

// Builds a random starting state with taps in [-span, span] and an index inside 0..N-1. The shift
// k stays 0, so the caller sets it before the first step.
template <class Tp, class D>
StepModel<Tp, D> randomStep(int N, long long span, Rng& rng) {
    StepModel<Tp, D> m;
    m.taps = randomElems<Tp>(std::size_t(N), rng, double(-span), double(span));
    m.dly = randomData<D>(std::size_t(2 * N), rng);  // copies that disagree: read as the steps read them
    m.idx = rng.uniformInt<int>(0, N - 1);
    return m;
}

// The 32s and 32sc forms: block, in place, one sample, one sample in place.
template <class Tp, class D>
struct Api32;
// The token m is pasted into the function names, so one typed test can call the real and the
// complex family through the same six members.
#define NUXS_API32(Tp_, D_, m)                                                                                    \
    template <>                                                                                                 \
    struct Api32<Tp_, D_> {                                                                                     \
        static constexpr auto block = nuxsFIR##m##_Sfs;                                                         \
        static constexpr auto blockI = nuxsFIR##m##_ISfs;                                                       \
        static constexpr auto one = nuxsFIROne##m##_Sfs;                                                        \
        static constexpr auto oneI = nuxsFIROne##m##_ISfs;                                                      \
        static constexpr auto mr = nuxsFIRMR##m##_Sfs;                                                          \
        static constexpr auto mrI = nuxsFIRMR##m##_ISfs;                                                        \
    };
NUXS_API32(Nux32s, Nux16s, 32s_Direct_16s)
NUXS_API32(Nux32sc, Nux16sc, 32sc_Direct_16sc)
#undef NUXS_API32

template <class T>
class DirectInt : public ::testing::Test {};
using Kinds = ::testing::Types<std::pair<Nux32s, Nux16s>, std::pair<Nux32sc, Nux16sc>>;
TYPED_TEST_SUITE(DirectInt, Kinds);

// The model runs once over the input; then each of the four forms starts from the same taps, line
// and index and must match its outputs, its final line and its final index.
TYPED_TEST(DirectInt, EveryFormFollowsTheModel) {
    using Tp = typename TypeParam::first_type;
    using D = typename TypeParam::second_type;
    using A = Api32<Tp, D>;
    // A fixed seed repeats the same cases in each run, so a failure can be reproduced.
    Rng rng(91);
    int round = 0;
    for (int N : {1, 2, 3, 5, 8, 13, 40})
        for (int n : {1, 2, 3, N - 1, N, N + 1, 2 * N + 5, 50}) {
            // N - 1 is 0 for one tap, and a block of 0 samples is an error and not a case for the
            // model.
            if (n < 1) continue;
            // The tap range sets how far sums overflow: near 2e9 even one product can pass 32
            // bits, at 40000 one product fits (at most about 1.3e9) but a few added together may
            // not, and at 2000 a product stays below 2^26.
            const long long span = round % 3 == 0 ? 2000000000LL : round % 3 == 1 ? 40000 : 2000;
            StepModel<Tp, D> start = randomStep<Tp, D>(N, span, rng);
            // The usual shifts factor - sf run from -24 to -4. With sf = 40 they fall to -44..-36,
            // which checks the limit of -31. The cycles of 7 and 3 rounds share no factor, so the
            // limit meets each tap range.
            const int factor = rng.uniformInt<int>(-4, 4), sf = round % 7 == 0 ? 40 : rng.uniformInt<int>(8, 20);
            start.k = (long long)factor - sf;
            const std::vector<D> x = randomData<D>(std::size_t(n), rng);
            // The model steps a copy, because start must stay as it was for the four forms.
            StepModel<Tp, D> m = start;
            std::vector<D> want;
            for (const D& v : x) want.push_back(m.step(v));
            for (int form = 0; form < 4; ++form) {
                Buffer<D> src(x, std::size_t(round % 4) * 2), dst(std::size_t(n), 2), dly(start.dly, 0);
                int idx = start.idx;
                NuxStatus st = nuxStsNoErr;
                if (form == 0) st = A::block(src.data(), dst.data(), n, start.taps.data(), N, factor, dly.data(), &idx, sf);
                if (form == 1) {
                    st = A::blockI(src.data(), n, start.taps.data(), N, factor, dly.data(), &idx, sf);
                    // The in-place result is copied over so that the same comparison below serves
                    // each form.
                    dst.assign(src.vec());
                }
                // The one-sample forms carry dly and idx from call to call, so n calls must equal
                // one block. The loop stops at the first bad status, which the assertion after it
                // reports.
                for (int i = 0; form >= 2 && i < n && st == nuxStsNoErr; ++i) {
                    // For the in-place form y is the input as well as the output; the other form
                    // overwrites it.
                    D y = x[i];
                    st = form == 2 ? A::one(x[i], &y, start.taps.data(), N, factor, dly.data(), &idx, sf)
                                   : A::oneI(&y, start.taps.data(), N, factor, dly.data(), &idx, sf);
                    dst.set(i, y);
                }
                ASSERT_EQ(st, nuxStsNoErr);
                ASSERT_EQ(firstDiff(dst.vec(), want), -1) << "form " << form << " N " << N << " n " << n;
                // Compares all 2N elements, so both copies of each input must be written, and when
                // n < N the elements not yet reached must keep their old, disagreeing values.
                ASSERT_EQ(firstDiff(dly.vec(), m.dly), -1) << "form " << form << " N " << N << " n " << n;
                ASSERT_EQ(idx, m.idx);
                ASSERT_TRUE(src.guardsIntact() && dst.guardsIntact() && dly.guardsIntact());
            }
            ++round;
        }
}

// The multi-rate forms against y[m] = sum of taps[(m*D + dp) - (i*U + up)] * x[i].
TYPED_TEST(DirectInt, MultiRateFollowsTheDefinition) {
    using Tp = typename TypeParam::first_type;
    using D = typename TypeParam::second_type;
    using A = Api32<Tp, D>;
    Rng rng(93);
    struct Rate {
        int N, U, up, Dn, dp;
    } rates[] = {{1, 1, 0, 1, 0}, {6, 1, 0, 1, 0}, {5, 2, 1, 3, 2}, {2, 4, 0, 1, 0}, {11, 3, 2, 2, 1}, {7, 6, 0, 1, 0}};
    for (const Rate& r : rates)
        for (int iters : {1, 4, 9}) {
            // The delay line holds ceil(N / U) inputs, since an input meets every U-th tap: 5 taps
            // with U = 2 need 3, and 2 taps with U = 4 need 1.
            const int L = (r.N + r.U - 1) / r.U;
            const std::vector<Tp> taps = randomElems<Tp>(std::size_t(r.N), rng, -70000, 70000);
            const std::vector<D> x = randomData<D>(std::size_t(iters * r.Dn), rng), dly0 = randomData<D>(std::size_t(L), rng);
            // The delay line is stored newest first, so reversing it puts history and input in
            // time order: all[i + L] is x[i], and x[-1] is dly0[0].
            std::vector<D> all(dly0.rbegin(), dly0.rend());
            all.insert(all.end(), x.begin(), x.end());
            std::vector<D> want;
            // Each iteration reads Dn inputs and gives U outputs.
            for (long long m = 0; m < (long long)iters * r.U; ++m) {
                long long re = 0, im = 0;
                for (long long i = (long long)x.size() - 1; i >= -L; --i) {  // newest first
                    // For N = 5, U = 2, up = 1, Dn = 3, dp = 2, output 0 has k = 1 - 2i, so it is
                    // taps[1] * x[0] + taps[3] * x[-1]. A negative k is an input still to come,
                    // and k >= N is one too old.
                    const long long k = m * r.Dn + r.dp - (i * r.U + r.up);
                    if (k >= 0 && k < r.N) accumulate(re, im, taps[std::size_t(k)], all[std::size_t(i + L)]);
                }
                want.push_back(make<D>(ruleQ(wrap32(re), 3 - 16), ruleQ(wrap32(im), 3 - 16)));
            }
            Buffer<D> src(x, 2), dst(want.size(), 0), dly(dly0, 0);
            ASSERT_EQ(A::mr(src.data(), dst.data(), iters, taps.data(), r.N, 3, r.U, r.up, r.Dn, r.dp, dly.data(), 16),
                      nuxStsNoErr);
            ASSERT_EQ(firstDiff(dst.vec(), want), -1) << "N " << r.N << " U " << r.U << " D " << r.Dn;
            // The line must end with the newest L samples, newest first. When fewer than L inputs
            // came in, as with N = 6, U = 1 and one iteration, the rest is older history moved
            // back.
            for (int j = 0; j < L; ++j) ASSERT_TRUE(bitsEqual(dly.get(std::size_t(j)), all[all.size() - 1 - j]));
            std::vector<D> v = x;
            // In place, the buffer must hold the larger of the inputs and the outputs: with U = 4
            // and Dn = 1 one input becomes four outputs.
            v.resize(std::size_t(iters * std::max(r.U, r.Dn)));
            Buffer<D> io(v, 0), dly2(dly0, 0);
            ASSERT_EQ(A::mrI(io.data(), iters, taps.data(), r.N, 3, r.U, r.up, r.Dn, r.dp, dly2.data(), 16), nuxStsNoErr);
            std::vector<D> got = io.vec();
            // When Dn > U the outputs fill just the front of the buffer, so the tail is cut off
            // before comparing.
            got.resize(want.size());
            ASSERT_EQ(firstDiff(got, want), -1);
        }
}

// The shift rule on single taps (sum = tap * x).
TEST(DirectIntForms, ShiftRule) {
    // The Q15 shift is -15 - sf. For 16384 * 3 = 49152 and sf = 0 that is 49152 / 32768 = 1.5,
    // which rounds to 2; 16384 * 5 gives 2.5, which also rounds to 2.
    struct Row {
        Nux16s tap, x;
        int sf;
        Nux16s want;
    } q15[] = {
        {16384, 3, 0, 2}, {16384, 5, 0, 2}, {16384, -3, 0, -2},  // halves to even
        {32767, 32767, 0, 32766}, {2, 30000, -15, 32767}, {-3, 1000, -15, -3000},  // -15: the sum itself
        {32767, 32767, 40, 0},    {-32768, -32768, 40, 0},  // shift -55 limited to -31: 2^30 / 2^31 rounds to 0 (tie, even)
        {16384, 16384, 13, 1},  // 2^28 / 2^28
    };
    for (const Row& r : q15) {
        // One tap needs a line of two elements. What an earlier call left there has no effect, as
        // the window of one is the sample just stored.
        Nux16s dly[2] = {}, y = 0, v = r.x;
        int idx = 0;
        ASSERT_EQ(nuxsFIROne_Direct_16s_Sfs(r.x, &y, &r.tap, 1, dly, &idx, r.sf), nuxStsNoErr);
        EXPECT_EQ(y, r.want) << r.tap << " * " << r.x << " sf " << r.sf;
        idx = 0;
        ASSERT_EQ(nuxsFIROne_Direct_16s_ISfs(&v, &r.tap, 1, dly, &idx, r.sf), nuxStsNoErr);
        EXPECT_EQ(v, r.want);
    }
    // Here the shift is factor - sf. 3000 * 3 = 9000 shifted left by 2 is 36000 and saturates,
    // while 1000 * 3 gives 12000 and fits.
    struct Row32 {
        Nux32s tap;
        Nux16s x;
        int factor, sf;
        Nux16s want;
    } t32[] = {
        {3000, 3, 2, 0, 32767}, {1000, 3, 2, 0, 12000}, {5, 1, 0, 1, 2}, {7, 1, 0, 1, 4}, {-5, 1, 0, 1, -2},
        {1 << 30, 2, 0, 0, -32768},  // 2^31 wraps to -2^31
        {1 << 30, 4, 0, 0, 0},       // 2^32 wraps to 0
        {INT_MAX, 1, 0, 1, 32767},   // 2^31 - 1 halved exactly
        {1, 1, 100, 0, -32768},      // shift limited to 31: 1 << 31 wraps
    };
    for (const Row32& r : t32) {
        Nux16s dly[2] = {}, y = 0;
        int idx = 0;
        ASSERT_EQ(nuxsFIROne32s_Direct_16s_Sfs(r.x, &y, &r.tap, 1, r.factor, dly, &idx, r.sf), nuxStsNoErr);
        EXPECT_EQ(y, r.want) << r.tap << " * " << r.x << " factor " << r.factor << " sf " << r.sf;
    }
}

// The Q15 block forms run the 32s-tap state with these taps (unshifted) and
// factor -15: two block calls continue one filter; afterwards the index is 0
// and dly[0 .. N-1] holds the newest inputs, newest first.
TEST(DirectIntForms, Q15BlockRunsTheState) {
    Rng rng(95);
    for (int N : {1, 4, 9, 40}) {
        const std::vector<Nux16s> taps = randomElems<Nux16s>(std::size_t(N), rng, -32768, 32767);
        std::vector<Nux16s> dly = randomData<Nux16s>(std::size_t(2 * N), rng);
        int idx = rng.uniformInt<int>(0, N - 1);
        // The window read newest first is the state's delay line.
        std::vector<Nux16s> hist(dly.begin() + idx, dly.begin() + idx + N);
        // One reference filter serves all three calls. The later calls start at index 0, where the
        // previous one left the line, so its history continues without being rebuilt.
        SingleRateRef<Nux32s, Nux16s> m(std::vector<Nux32s>(taps.begin(), taps.end()), -15, hist, false);
        for (int call = 0; call < 3; ++call) {
            // Five inputs leave part of the old history in a line of 9 or 40, 2N + 20 replace it
            // fully, and a single one shows that the state carries over.
            const int n = call == 0 ? 5 : call == 1 ? 2 * N + 20 : 1;
            // With sf = -17 the total shift is -15 + 17 = 2 to the left; with sf = 2 it is 17 to
            // the right.
            const int sf = call == 2 ? -17 : 2;
            const std::vector<Nux16s> x = randomData<Nux16s>(std::size_t(n), rng);
            std::vector<Nux16s> y(static_cast<std::size_t>(n)), v = x;
            // The in-place call gets its own copy of line and index, taken before the first call
            // changes them.
            std::vector<Nux16s> dly2 = dly;
            int idx2 = idx;
            // Run the reference once per call, since it moves its history on; both forms are
            // compared with this one result.
            const std::vector<Nux16s> want = m.run(x, sf);
            ASSERT_EQ(nuxsFIR_Direct_16s_Sfs(x.data(), y.data(), n, taps.data(), N, dly.data(), &idx, sf), nuxStsNoErr);
            ASSERT_EQ(nuxsFIR_Direct_16s_ISfs(v.data(), n, taps.data(), N, dly2.data(), &idx2, sf), nuxStsNoErr);
            EXPECT_EQ(y, want) << "N " << N << " call " << call;
            EXPECT_EQ(v, want);
            EXPECT_EQ(idx, 0);
            EXPECT_EQ(std::vector<Nux16s>(dly.begin(), dly.begin() + N), m.history);
            EXPECT_EQ(dly2, dly);
        }
    }
}

// With both factors 1 and both phases 0 the multi-rate sum is the plain filter. The lines differ
// in layout, 18 doubled elements against 9, but both start at zero and so hold the same history.
TEST(DirectIntForms, MultiRateOfOneIsSingleRate) {
    Rng rng(97);
    const std::vector<Nux32s> taps = randomElems<Nux32s>(9, rng, -100000, 100000);
    const std::vector<Nux16s> x = randomData<Nux16s>(64, rng);
    std::vector<Nux16s> line(18), mrLine(9), a(64), b(64);
    int idx = 0;
    ASSERT_EQ(nuxsFIR32s_Direct_16s_Sfs(x.data(), a.data(), 64, taps.data(), 9, 1, line.data(), &idx, 17), nuxStsNoErr);
    ASSERT_EQ(nuxsFIRMR32s_Direct_16s_Sfs(x.data(), b.data(), 64, taps.data(), 9, 1, 1, 0, 1, 0, mrLine.data(), 17),
              nuxStsNoErr);
    EXPECT_EQ(a, b);
}

// Most calls break several rules at once, and the status returned shows which check comes first.
TEST(DirectIntForms, ArgumentChecksInOrder) {
    Buffer<Nux16s> src(8), dst(8), dly(8);
    dst.fillPattern();
    dly.fillPattern();
    const Nux16s taps[4] = {1, 2, 3, 4};
    // Four is the first index outside 0..3 for 4 taps.
    int good = 0, bad = 4;
    // Q15 block: every pointer, then numIters, tapsLen, the index.
    EXPECT_EQ(nuxsFIR_Direct_16s_Sfs(src.data(), dst.data(), 0, taps, 0, nullptr, &bad, 0), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIR_Direct_16s_Sfs(src.data(), dst.data(), 8, taps, 4, dly.data(), nullptr, 0), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIR_Direct_16s_Sfs(src.data(), nullptr, 8, taps, 4, dly.data(), &good, 0), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIR_Direct_16s_Sfs(src.data(), dst.data(), 0, taps, 0, dly.data(), &bad, 0), nuxStsSizeErr);
    EXPECT_EQ(nuxsFIR_Direct_16s_Sfs(src.data(), dst.data(), 8, taps, 0, dly.data(), &bad, 0), nuxStsFIRLenErr);
    EXPECT_EQ(nuxsFIR_Direct_16s_Sfs(src.data(), dst.data(), 8, taps, 4, dly.data(), &bad, 0), nuxStsDlyLineIndexErr);
    EXPECT_EQ(nuxsFIR_Direct_16s_ISfs(nullptr, 8, taps, 4, dly.data(), &good, 0), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIR_Direct_16s_ISfs(dst.data(), 8, taps, 4, dly.data(), &bad, 0), nuxStsDlyLineIndexErr);
    {
        // The block forms allocate memory. When that fails they must return before writing
        // outputs, line or index, which the checks at the end confirm.
        MallocFailsAfter fail(0);
        EXPECT_EQ(nuxsFIR_Direct_16s_Sfs(src.data(), dst.data(), 8, taps, 4, dly.data(), &good, 0), nuxStsMemAllocErr);
        EXPECT_EQ(nuxsFIR_Direct_16s_ISfs(dst.data(), 8, taps, 4, dly.data(), &good, 0), nuxStsMemAllocErr);
    }
    // Q15 one sample: every pointer before the length.
    Nux16s y = 7;
    EXPECT_EQ(nuxsFIROne_Direct_16s_Sfs(1, &y, taps, 0, nullptr, &good, 0), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIROne_Direct_16s_Sfs(1, &y, taps, 0, dly.data(), &good, 0), nuxStsFIRLenErr);
    EXPECT_EQ(nuxsFIROne_Direct_16s_Sfs(1, &y, taps, 4, dly.data(), &bad, 0), nuxStsDlyLineIndexErr);
    EXPECT_EQ(nuxsFIROne_Direct_16s_ISfs(nullptr, taps, 4, dly.data(), &good, 0), nuxStsNullPtrErr);
    // 32s one sample: the length before the delay line.
    const Nux32s t32[4] = {1, 2, 3, 4};
    // Length 0 together with a null line gives the length error here, where the Q15 form above
    // reports the null pointer.
    EXPECT_EQ(nuxsFIROne32s_Direct_16s_Sfs(1, &y, t32, 0, 0, nullptr, &good, 0), nuxStsFIRLenErr);
    EXPECT_EQ(nuxsFIROne32s_Direct_16s_Sfs(1, &y, nullptr, 0, 0, nullptr, &good, 0), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIROne32s_Direct_16s_Sfs(1, &y, t32, 4, 0, dly.data(), &bad, 0), nuxStsDlyLineIndexErr);
    EXPECT_EQ(nuxsFIROne32s_Direct_16s_ISfs(nullptr, t32, 0, 0, nullptr, nullptr, 0), nuxStsNullPtrErr);
    // The zero count is reported although taps, line and index are all null, so it is checked
    // ahead of those three.
    EXPECT_EQ(nuxsFIR32s_Direct_16s_Sfs(src.data(), dst.data(), 0, nullptr, 0, 0, nullptr, nullptr, 0), nuxStsSizeErr);
    EXPECT_EQ(nuxsFIRMR32s_Direct_16s_Sfs(src.data(), dst.data(), 1, t32, 4, 0, 0, 0, 1, 0, dly.data(), 0),
              nuxStsFIRMRFactorErr);
    // A phase must be below its factor, so 2 is out of range for an up factor of 2.
    EXPECT_EQ(nuxsFIRMR32s_Direct_16s_Sfs(src.data(), dst.data(), 1, t32, 4, 0, 2, 2, 1, 0, dly.data(), 0),
              nuxStsFIRMRPhaseErr);
    {
        MallocFailsAfter fail(0);
        EXPECT_EQ(nuxsFIRMR32s_Direct_16s_ISfs(dst.data(), 2, t32, 4, 0, 1, 0, 1, 0, dly.data(), 0), nuxStsMemAllocErr);
    }
    // y, the patterned buffers and the index are checked once at the end, which covers the failed
    // calls above together.
    EXPECT_EQ(y, 7);
    EXPECT_TRUE(dst.untouched() && dly.untouched());
    EXPECT_EQ(good, 0);
}

}  // namespace
