// Multi-rate direct forms with floating-point taps: every member against the
// step-by-step walk over the high-rate axis (written in the test), in place
// against out of place, the worked examples, a call whose numIters*U*D
// exceeds 2^31, and the argument checks.
#include <climits>

#include "firx_test.h"
#include "support/alloc_fail.h"

using namespace nuxs::test;
using namespace nuxs::test::firx;

namespace {

// Gives a member's out-of-place and in-place functions one signature that takes sf whether or not
// they use it, so one typed test can drive them all. SF stands after dl without a comma: it
// expands to nothing or to a whole extra argument.
#define NUXS_MR_API(m, Tp_, D_, FN, FN_I, SF)                                                                      \
    struct ApiMR##m {                                                                                            \
        using Tp = Tp_;                                                                                          \
        using D = D_;                                                                                            \
        static constexpr const char* name = #m;                                                                  \
        static NuxStatus run(const D* s, D* d, int n, const Tp* t, int N, int U, int up, int Dn, int dp, D* dl, \
                             int sf) {                                                                           \
            return FN(s, d, n, t, N, U, up, Dn, dp, dl SF);                                                      \
        }                                                                                                        \
        static NuxStatus runI(D* sd, int n, const Tp* t, int N, int U, int up, int Dn, int dp, D* dl, int sf) { \
            return FN_I(sd, n, t, N, U, up, Dn, dp, dl SF);                                                      \
        }                                                                                                        \
    };
#define NUXS_NO_SF
// The comma belongs to the macro. NUXS_SF counts as a single argument when NUXS_MR_API splits its
// list and expands afterwards; handing the expanded text on to a further macro would split it in
// two.
#define NUXS_SF , sf
#define NUXS_F(m, Tp, D) NUXS_MR_API(m, Tp, D, nuxsFIRMR##m, nuxsFIRMR##m##_I, NUXS_NO_SF)
// m starts at the underscore or at the precision of the taps, so 64f_Direct_16s becomes
// nuxsFIRMR64f_Direct_16s_Sfs, its in-place twin nuxsFIRMR64f_Direct_16s_ISfs and the wrapper
// ApiMR64f_Direct_16s.
#define NUXS_I(m, Tp, D) NUXS_MR_API(m, Tp, D, nuxsFIRMR##m##_Sfs, nuxsFIRMR##m##_ISfs, NUXS_SF)
NUXS_FIRX_TEST_MEMBERS(NUXS_F, NUXS_I)
#undef NUXS_F
#undef NUXS_I

using Members = ::testing::Types<ApiMR_Direct_32f, ApiMR_Direct_32fc, ApiMR64f_Direct_32f, ApiMR64fc_Direct_32fc,
                                 ApiMR_Direct_64f, ApiMR_Direct_64fc, ApiMR64f_Direct_16s, ApiMR64fc_Direct_16sc,
                                 ApiMR64f_Direct_32s, ApiMR64fc_Direct_32sc, ApiMR32f_Direct_16s, ApiMR32fc_Direct_16sc>;

// N taps; an input enters every U high-rate steps, first at step up, and an output leaves every D
// steps, first at step dp. The phases must lie in 0..U-1 and 0..D-1.
struct Rate {
    int N, U, up, D, dp;
};

// The walk over numIters*U*D high-rate steps with the shift register, as the
// header describes it.
template <class Tp, class D>
std::vector<D> walkModel(const std::vector<D>& x, int iters, const std::vector<Tp>& taps, const Rate& r,
                         std::vector<D>& dly, int sf) {
    using Ar = DirectArith<Tp, D>;
    // Phase u owns taps u, u + U, u + 2U and so on, so the first rem phases have one tap more than
    // the others and L is N / U rounded up. N = 7, U = 3 gives q = 2, rem = 1, L = 3: phase 0 has
    // three taps, phases 1 and 2 have two.
    const int q = r.N / r.U, rem = r.N % r.U, L = q + (rem > 0);
    std::vector<D> y;
    // Both counters start so that they reach 0 at the step their phase names: U = 3, up = 1 starts
    // u at 2, which wraps to 0 at step 1. The outer remainder turns a phase of 0 into a start at 0
    // instead of U.
    int u = (r.U - r.up) % r.U, d = (r.D - r.dp) % r.D;
    std::size_t in = 0;
    for (long long t = 0; t < (long long)iters * r.U * r.D; ++t) {
        const int m = u < rem ? q + 1 : q;
        // The input is shifted in before the output is formed, so an output on the same step
        // already uses it. u is 0 on iters * D steps of the walk, which is the number of elements
        // x must hold.
        if (u == 0) {
            // Runs from the oldest place down so that no sample is overwritten before it has
            // moved; dly[0] is then free for the newest.
            for (int j = L - 1; j > 0; --j) dly[j] = dly[j - 1];
            dly[0] = x[in++];
        }
        if (d == 0) {
            // When U > N the phases from N upwards have m = 0: the sum stays as constructed and an
            // output is still pushed.
            typename Ar::S s;
            for (int j = 0; j < m; ++j) Ar::madd(s, taps[std::size_t(u + j * r.U)], dly[j]);
            y.push_back(Ar::out(s, sf));
        }
        u = u + 1 == r.U ? 0 : u + 1;
        d = d + 1 == r.D ? 0 : d + 1;
    }
    return y;
}

template <class Api>
class DirectMR : public ::testing::Test {};
TYPED_TEST_SUITE(DirectMR, Members);

// Out of place and in place against the walk: outputs and delay line bit for
// bit, over factors and phases of every kind (U = 1, D = 1, U > N, U and D
// sharing a factor, both phases nonzero).
TYPED_TEST(DirectMR, FollowsTheWalk) {
    using Api = TypeParam;
    using D = typename Api::D;
    using Tp = typename Api::Tp;
    Rng rng(0x3A + sizeof(D));
    // Fields run N, U, up, D, dp. {12, 4, 3, 6, 5} pairs factors that share 2 with the largest
    // phase of each; {2, 4, 0, 1, 0} and {1, 3, 0, 1, 0} have phases without taps.
    const Rate rates[] = {{1, 1, 0, 1, 0}, {4, 1, 0, 1, 0},  {7, 1, 0, 3, 2}, {4, 2, 0, 1, 0}, {5, 2, 1, 3, 2},
                          {2, 4, 0, 1, 0}, {9, 3, 1, 1, 0},  {12, 4, 3, 6, 5}, {16, 3, 2, 5, 1}, {3, 5, 4, 2, 1},
                          {25, 6, 5, 4, 3}, {1, 3, 0, 1, 0}, {31, 2, 0, 2, 1}};
    const std::vector<std::size_t> offs = byteOffsets(sizeof(D));
    int round = 0;
    for (const Rate& r : rates)
        for (int iters : {1, 2, 3, 5, 11, 24}) {
            const int L = (r.N + r.U - 1) / r.U;
            const std::vector<Tp> taps = randomElems<Tp>(std::size_t(r.N), rng, -1, 1);
            const std::vector<D> x = randomData<D>(std::size_t(iters * r.D), rng);
            const std::vector<D> dly0 = randomData<D>(std::size_t(L), rng);
            const int sf = typicalScale<D>(rng);
            std::vector<D> dlyWant = dly0;
            const std::vector<D> want = walkModel(x, iters, taps, r, dlyWant, sf);
            ASSERT_EQ(want.size(), std::size_t(iters * r.U));
            const std::size_t o = offs[std::size_t(round++) % offs.size()];
            {
                // round has already advanced, so dst takes the next offset in the list while src
                // and dly share o.
                Buffer<D> src(x, o), dst(want.size(), offs[std::size_t(round) % offs.size()]), dly(dly0, o);
                ASSERT_EQ(Api::run(src.data(), dst.data(), iters, taps.data(), r.N, r.U, r.up, r.D, r.dp, dly.data(), sf),
                          nuxStsNoErr);
                ASSERT_EQ(firstDiff(dst.vec(), want), -1) << Api::name << " N " << r.N << " U " << r.U << " D " << r.D;
                ASSERT_EQ(firstDiff(dly.vec(), dlyWant), -1) << Api::name << " N " << r.N << " U " << r.U;
                ASSERT_TRUE(src.guardsIntact() && dst.guardsIntact() && dly.guardsIntact());
            }
            {
                // The buffer must hold the iters * D inputs and the iters * U outputs, whichever
                // is more: U = 4, D = 1 and 3 iterations read 3 elements and write 12.
                std::vector<D> v = x;
                v.resize(std::size_t(iters * std::max(r.U, r.D)));
                Buffer<D> io(v, o), dly(dly0, o);
                ASSERT_EQ(Api::runI(io.data(), iters, taps.data(), r.N, r.U, r.up, r.D, r.dp, dly.data(), sf), nuxStsNoErr);
                std::vector<D> got = io.vec();
                got.resize(want.size());
                ASSERT_EQ(firstDiff(got, want), -1) << Api::name << " in place, N " << r.N << " U " << r.U;
                ASSERT_EQ(firstDiff(dly.vec(), dlyWant), -1);
                ASSERT_TRUE(io.guardsIntact() && dly.guardsIntact());
            }
        }
}

// The worked examples: U = 2, D = 1, N = 4 gives t0*x + t2*prev, then
// t1*x + t3*prev; N = 2, U = 4 leaves phases 2 and 3 empty; U = 3 with
// upPhase 1 first reads the caller's line at phase 2.
TEST(DirectMRForms, WorkedExamples) {
    {
        const double t[4] = {1, 2, 4, 8};
        double x[2] = {3, 5}, y[4], dly[2] = {0, 0};
        ASSERT_EQ(nuxsFIRMR_Direct_64f(x, y, 2, t, 4, 2, 0, 1, 0, dly), nuxStsNoErr);
        EXPECT_EQ(y[0], 3.0);
        EXPECT_EQ(y[1], 6.0);
        // The second input finds 3 one place back in the line: 1 * 5 + 4 * 3 = 17, then 2 * 5 + 8
        // * 3 = 34.
        EXPECT_EQ(y[2], 5.0 + 4 * 3.0);
        EXPECT_EQ(y[3], 10.0 + 8 * 3.0);
        EXPECT_EQ(dly[0], 5.0);
        EXPECT_EQ(dly[1], 3.0);
    }
    {
        const double t[2] = {1.5, -2};
        // The line has one place, and its 9 is replaced at step 0 before the first sum, so it
        // shows in no output.
        double x[1] = {4}, y[4], dly[1] = {9};
        ASSERT_EQ(nuxsFIRMR_Direct_64f(x, y, 1, t, 2, 4, 0, 1, 0, dly), nuxStsNoErr);
        EXPECT_EQ(y[0], 6.0);
        EXPECT_EQ(y[1], -8.0);
        EXPECT_EQ(y[2], 0.0);
        EXPECT_EQ(y[3], 0.0);
    }
    {
        const double t[3] = {1, 10, 100};
        double x[1] = {2}, y[3], dly[1] = {7};
        ASSERT_EQ(nuxsFIRMR_Direct_64f(x, y, 1, t, 3, 3, 1, 1, 0, dly), nuxStsNoErr);
        EXPECT_EQ(y[0], 700.0);  // step 0: phase 2 over the caller's sample
        EXPECT_EQ(y[1], 2.0);
        EXPECT_EQ(y[2], 20.0);
    }
}

// numIters*U*D beyond 2^31 (one iteration of U = D = 50000): every output is
// produced, as the direct sum over the inputs gives it.
TEST(DirectMRForms, ProductBeyondThirtyTwoBits) {
    // 50000 * 50000 is 2.5e9 against an int limit of 2147483647. The line needs 120000 / 50000
    // rounded up, 3 places.
    const int U = 50000, D = 50000, N = 120000;
    Rng rng(9);
    const std::vector<float> taps = randomElems<float>(N, rng, -1, 1);
    const std::vector<Nux16s> x = randomElems<Nux16s>(D, rng, -1000, 1000);
    std::vector<Nux16s> y(U, 12345), dly((N + U - 1) / U, 0);
    ASSERT_EQ(nuxsFIRMR32f_Direct_16s_Sfs(x.data(), y.data(), 1, taps.data(), N, U, 7, D, 11, dly.data(), 0), nuxStsNoErr);
    using Ar = DirectArith<Nux32f, Nux16s>;
    for (int i = 0; i < U; i += 997) {
        const long long s = 11 + (long long)i * D;  // the output's high-rate step
        typename Ar::S sum;
        // Input k enters at step 7 + k * U and meets the tap numbered by the steps since then.
        // Here s - 7 = 4 + i * 50000, so the taps are 4, 50004 and 100004, and 150004 ends the
        // loop. The line starts cleared, so stopping at k = 0 loses nothing.
        for (long long k = (s - 7) / U; k >= 0; --k) {  // newest input first
            const long long tap = s - (7 + k * U);
            if (tap >= N) break;
            Ar::madd(sum, taps[std::size_t(tap)], x[std::size_t(k)]);
        }
        EXPECT_EQ(y[std::size_t(i)], Ar::out(sum, 0)) << "output " << i;
    }
    EXPECT_EQ(dly[0], x[D - 1]);
    EXPECT_EQ(dly[2], x[D - 3]);
}

TEST(DirectMRForms, ArgumentChecksInOrder) {
    Buffer<Nux32f> src(8), dst(8), dly(4);
    const Nux32f taps[4] = {1, 2, 3, 4};
    dst.fillPattern();
    dly.fillPattern();
    // Several rows carry later faults as well, so the status shows which check comes first: source
    // and destination, numIters, taps, tap count, factors, phases, delay line.
    struct Row {
        const Nux32f* s;
        Nux32f* d;
        int n;
        const Nux32f* t;
        int N, U, up, Dn, dp;
        Nux32f* dl;
        NuxStatus want;
    } rows[] = {
        {nullptr, dst.data(), 0, nullptr, 0, 0, 0, 0, 0, nullptr, nuxStsNullPtrErr},
        {src.data(), nullptr, 1, taps, 4, 1, 0, 1, 0, dly.data(), nuxStsNullPtrErr},
        {src.data(), dst.data(), 0, nullptr, 0, 0, 0, 0, 0, nullptr, nuxStsSizeErr},
        {src.data(), dst.data(), 1, nullptr, 0, 0, 0, 0, 0, nullptr, nuxStsNullPtrErr},
        {src.data(), dst.data(), 1, taps, 0, 0, 5, 0, 0, nullptr, nuxStsFIRLenErr},
        {src.data(), dst.data(), 1, taps, 4, 0, 5, 1, 0, nullptr, nuxStsFIRMRFactorErr},
        {src.data(), dst.data(), 1, taps, 4, 1, 0, -3, 0, nullptr, nuxStsFIRMRFactorErr},
        {src.data(), dst.data(), 1, taps, 4, 2, 2, 1, 0, nullptr, nuxStsFIRMRPhaseErr},
        {src.data(), dst.data(), 1, taps, 4, 2, -1, 1, 0, dly.data(), nuxStsFIRMRPhaseErr},
        {src.data(), dst.data(), 1, taps, 4, 2, 0, 3, 3, dly.data(), nuxStsFIRMRPhaseErr},
        {src.data(), dst.data(), 1, taps, 4, 2, 0, 3, 2, nullptr, nuxStsNullPtrErr},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(nuxsFIRMR_Direct_32f(r.s, r.d, r.n, r.t, r.N, r.U, r.up, r.Dn, r.dp, r.dl), r.want);
        // The in-place form has no source to be null; given the first row it would get a good
        // pointer and report the zero length instead.
        if (r.s) {
            EXPECT_EQ(nuxsFIRMR_Direct_32f_I(r.d, r.n, r.t, r.N, r.U, r.up, r.Dn, r.dp, r.dl), r.want);
        }
        EXPECT_TRUE(dst.untouched() && dly.untouched());
    }
    // In place without memory for the copy, or with more than 2^31 - 1 inputs
    // to copy (2^20 iterations of 2^12): -9, nothing changed.
    EXPECT_EQ(nuxsFIRMR_Direct_32f_I(dst.data(), 1 << 20, taps, 4, 1, 0, 1 << 12, 0, dly.data()), nuxStsMemAllocErr);
    {
        MallocFailsAfter fail(0);
        EXPECT_EQ(nuxsFIRMR_Direct_32f_I(dst.data(), 2, taps, 4, 1, 0, 1, 0, dly.data()), nuxStsMemAllocErr);
    }
    // The first call claims 2^32 inputs over an eight-element buffer, so it has to be refused
    // before any of them is read.
    EXPECT_TRUE(dst.untouched() && dly.untouched());
}

}  // namespace
