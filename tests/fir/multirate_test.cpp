// Multi-rate filtering of every pair against the long-double model of
// up-sampling, filtering and down-sampling: every phase pair of small
// factors, across the staging capacity and the serial limit, streams cut into
// calls, in place, team sizes, and the counts that do not fit 32 bits.
#include <algorithm>
#include <climits>
#include <memory>

#include "fir_test_util.h"
#include "support/stream_cut.h"

using namespace nuxs::test::fir;

namespace {

template <class P>
class FirMultiRate : public ::testing::Test {};
TYPED_TEST_SUITE(FirMultiRate, AllPairs);

// Integer data spans its whole range; this scale factor keeps most sums of
// up to 7 products inside it.
template <class D>
int sfFor() {
    return isIntegral<D>() ? 3 : 0;
}

// A multi-rate state built by MRInitAlloc or MRInit (in a block of exactly
// the queried size), released at the end of the scope.
template <class P>
struct MrBuilt : Owned<P> {
    using Tp = typename P::Taps;
    using D = typename P::Data;
    using Owned<P>::st;
    using Owned<P>::mem;
    std::vector<Tp> taps;
    std::vector<D> dly;
    int U, D_, Pu, Pd;
    MrBuilt(int L, int U_, int Dn, int Pu_, int Pd_, std::uint32_t seed, bool alloc = true)
        : taps(randomVec<Tp>(std::size_t(L), seed)), U(U_), D_(Dn), Pu(Pu_), Pd(Pd_) {
        dly = randomVec<D>(std::size_t((L + U - 1) / U), seed + 1);
        if (alloc) {
            EXPECT_EQ(P::mrInitAlloc(&st, taps.data(), L, U, Pu, Dn, Pd, dly.data()), nuxStsNoErr);
        } else {
            int size = 0;
            EXPECT_EQ(P::mrSize(L, U, Dn, &size), nuxStsNoErr);
            mem.resize(std::size_t(size));
            EXPECT_EQ(P::mrInit(&st, taps.data(), L, U, Pu, Dn, Pd, dly.data(), mem.data()), nuxStsNoErr);
        }
    }
    MrModel model() const { return MrModel(toLs(taps), U, D_, Pu, Pd, toLs(dly)); }
};

// One call of n iterations, its outputs against the model, guards around both vectors.
template <class P>
::testing::AssertionResult callMatches(MrBuilt<P>& b, MrModel& m, int n, std::uint32_t seed, std::size_t offset = 0) {
    using D = typename P::Data;
    const std::vector<D> x = randomVec<D>(std::size_t(n) * b.D_, seed);
    Buffer<D> src(x, offset), dst(std::size_t(n) * b.U, (offset * 3) % 16);
    const NuxStatus st = P::filter(src.data(), dst.data(), n, b.st, sfFor<D>());
    if (st != nuxStsNoErr) return ::testing::AssertionFailure() << "status " << st;
    if (!src.guardsIntact() || !dst.guardsIntact()) return ::testing::AssertionFailure() << "wrote outside the vectors";
    return outputsWithin(dst.vec().data(), m.call(toLs(x)), b.r()->dlyLen, P::uTaps, P::uOut, sfFor<D>());
}

template <class P>
::testing::AssertionResult delayMatches(const MrBuilt<P>& b, const MrModel& m) {
    using D = typename P::Data;
    std::vector<D> got(std::size_t(m.dlyLen()));
    if (P::getDly(b.st, got.data()) != nuxStsNoErr) return ::testing::AssertionFailure() << "GetDlyLine failed";
    const std::vector<CL> want = m.history();
    for (std::size_t i = 0; i < got.size(); ++i)
        if (toL(got[i]) != want[i]) return ::testing::AssertionFailure() << "delay element " << i << " differs";
    return ::testing::AssertionSuccess();
}

// Every phase pair of U, D in 1..5 (the taps' own types; the other data
// types one phase pair per factor pair), M = dlyLen from 1 to 7 and L < U;
// per state one iteration, the longest short call, the shortest long call
// and a longer one, each against the model, then the delay line.
TYPED_TEST(FirMultiRate, FollowsTheModel) {
    using P = TypeParam;
    using Tp = typename P::Taps;
    using D = typename P::Data;
    constexpr bool allPhases = std::is_same_v<Tp, D>;
    std::uint32_t seed = 1;
    for (int U = 1; U <= 5; ++U)
        for (int Dn = 1; Dn <= 5; ++Dn) {
            if (U == 1 && Dn == 1 && !isComplex<Tp>()) continue;  // a single-rate state
            for (int M : {1, 2, 3, 4, 5, 6, 7})
                for (int Pu = 0; Pu < U; ++Pu)
                    for (int Pd = 0; Pd < Dn; ++Pd) {
                        if (!allPhases && (Pu != U - 1 || Pd != Dn / 2 || M == 2 || M == 5 || M == 6)) continue;
                        // L from U(M-1)+1 to UM taps give dlyLen M; M = 1 with U > 1 has L < U.
                        const int L = (M + Pu + Pd) % 2 ? U * M : U * (M - 1) + 1;
                        const bool alloc = ++seed % 2 == 0;
                        MrBuilt<P> b(L, U, Dn, Pu, Pd, seed, alloc);
                        ASSERT_EQ(b.r()->dlyLen, M);
                        MrModel m = b.model();
                        const int S = b.r()->stageLen;
                        const int lastShort = std::max(1, S / Dn), firstLong = S / Dn + 1;
                        for (int n : {1, lastShort, firstLong, 3 * firstLong + 5})
                            ASSERT_TRUE(callMatches(b, m, n, seed++, std::size_t(seed % 4) * sizeof(PartOf<D>)))
                                << "L " << L << " U " << U << " D " << Dn << " phases " << Pu << "/" << Pd << " n " << n
                                << " algorithm " << b.r()->mrAlgorithm;
                        ASSERT_TRUE(delayMatches(b, m));
                    }
        }
}

// The index-table state of 21 taps, U 3, D 20 (rows of 7 taps, every other
// one off a 16-byte boundary for 64f taps), a long decimator and a long
// interpolator, across the serial limit.
TYPED_TEST(FirMultiRate, LongFiltersAndCalls) {
    using P = TypeParam;
    struct Row {
        int L, U, D, Pu, Pd;
    } rows[] = {{21, 3, 20, 1, 7}, {64, 1, 4, 0, 3}, {64, 3, 1, 2, 0}, {150, 2, 3, 1, 2}, {9, 2, 7, 1, 6}};
    const int limit = isComplex<typename P::Data>() ? 800 : 1600;
    std::uint32_t seed = 50;
    for (const Row& r : rows) {
        const bool alloc = ++seed % 2 == 0;
        MrBuilt<P> b(r.L, r.U, r.D, r.Pu, r.Pd, seed, alloc);
        MrModel m = b.model();
        for (int n : {limit, limit + 1, 2 * limit + 37, 7})
            ASSERT_TRUE(callMatches(b, m, n, seed++, sizeof(PartOf<typename P::Data>)))
                << "L " << r.L << " U " << r.U << " D " << r.D << " n " << n;
        ASSERT_TRUE(delayMatches(b, m));
    }
}

// Calls above the serial limit on teams of 1, 3 and 8, one of them with
// fewer whole cycles than threads (every share empty: the plain routine
// makes all), and a caller's rounding mode toward zero: the team works under it.
TYPED_TEST(FirMultiRate, TeamSizes) {
    using P = TypeParam;
    using D = typename P::Data;
    const int limit = isComplex<D>() ? 800 : 1600;
    for (int threads : {1, 3, 8}) {
        ScopedThreads team(threads);
        MrBuilt<P> dir(12, 3, 2, 1, 1, 70), few(3150, 2, 1, 1, 0, 71);
        MrModel md = dir.model(), mf = few.model();
        ASSERT_TRUE(callMatches(dir, md, 3 * limit + 11, 72)) << threads << " threads";
        ASSERT_TRUE(callMatches(few, mf, limit + 1, 73)) << threads << " threads";
        ASSERT_TRUE(delayMatches(few, mf));
    }
}

// A stream cut into calls of random lengths (some in place), across the
// staging capacity, the serial limit and the in-place blocks, gives the
// output of one call within twice the bound of either.
TYPED_TEST(FirMultiRate, CutStreamsGiveOneCall) {
    using P = TypeParam;
    using D = typename P::Data;
    struct Row {
        int L, U, D, Pu, Pd;
    } rows[] = {{7, 3, 2, 1, 1}, {4, 3, 4, 2, 1}, {4, 1, 3, 0, 2}, {40, 2, 3, 0, 1}};
    for (const Row& r : rows) {
        const std::vector<D> input = randomVec<D>(std::size_t(9000 * r.D), std::uint32_t(r.L));
        long double xmax = 0;
        for (const D& v : input) xmax = std::max(xmax, std::abs(toL(v)));
        auto fresh = [&] { return std::make_shared<MrBuilt<P>>(r.L, r.U, r.D, r.Pu, r.Pd, 81); };
        const auto probe = fresh();
        const long double hl1 = Model::of(probe->taps).l1();
        const int M = probe->r()->dlyLen, sf = sfFor<D>();
        const long double perOutput = (M + 2) * P::uTaps * hl1 * xmax * std::ldexp(1.0L, -sf) +
                                      P::uOut * hl1 * xmax + (isIntegral<D>() ? 1 : 0);
        auto call = [&](const std::shared_ptr<MrBuilt<P>>& b, const D* in, int len, D* out) -> int {
            const int n = len / r.D;
            NuxStatus st;
            if (n % 3 == 1) {
                std::vector<D> v(std::size_t(n) * std::max(r.U, r.D));
                std::copy(in, in + len, v.begin());
                st = P::filterI(v.data(), n, b->st, sf);
                std::copy(v.begin(), v.begin() + n * r.U, out);
            } else {
                st = P::filter(in, out, n, b->st, sf);
            }
            return st == nuxStsNoErr ? n * r.U : st;
        };
        nuxs::test::StreamCut cut;
        cut.rounds = 3;
        cut.maxPiece = 2100 * r.D;
        cut.multiple = r.D;
        cut.capacity = [&](int len) { return std::size_t(len / r.D * r.U); };
        nuxs::test::expectCutsMatchOneCall<D>("cuts", input, fresh, call, cut, [&](const D& got, const D& want) {
            const CL d = toL(got) - toL(want);
            return std::abs(d.real()) <= 2 * perOutput && std::abs(d.imag()) <= 2 * perOutput;
        });
    }
}

// In place: with U > 1 from a copy, exactly the out-of-place call; with
// U = 1 through the scratch in blocks of 4096 iterations (8192 for data of
// another type), exactly the out-of-place calls of those blocks.  Vectors of
// max(U, D) n elements; the state afterwards is the same.
TYPED_TEST(FirMultiRate, InPlaceGivesTheOutOfPlaceOutputs) {
    using P = TypeParam;
    using Tp = typename P::Taps;
    using D = typename P::Data;
    const int block = std::is_same_v<Tp, D> ? 4096 : 8192;
    struct Row {
        int L, U, D, n;
    } rows[] = {{7, 3, 2, 3000}, {5, 4, 1, 1000}, {30, 1, 3, 10000}, {9, 1, 2, block}, {9, 1, 2, block + 1}};
    for (const Row& r : rows) {
        MrBuilt<P> a(r.L, r.U, r.D, r.U - 1, 0, 90), b(r.L, r.U, r.D, r.U - 1, 0, 90);
        const int sf = sfFor<D>();
        const std::vector<D> x = randomVec<D>(std::size_t(r.n) * r.D, 91);
        std::vector<D> padded(std::size_t(r.n) * std::max(r.U, r.D));
        std::copy(x.begin(), x.end(), padded.begin());
        Buffer<D> v(padded, 4);
        ASSERT_EQ(P::filterI(v.data(), r.n, a.st, sf), nuxStsNoErr);
        ASSERT_TRUE(v.guardsIntact());
        std::vector<D> want(std::size_t(r.n) * r.U);
        const int step = r.U == 1 ? block : r.n;
        for (int done = 0; done < r.n; done += step) {
            const int k = std::min(step, r.n - done);
            ASSERT_EQ(P::filter(x.data() + std::size_t(done) * r.D, want.data() + std::size_t(done) * r.U, k, b.st, sf),
                      nuxStsNoErr);
        }
        const std::vector<D> got = v.vec();
        EXPECT_EQ(std::memcmp(got.data(), want.data(), want.size() * sizeof(D)), 0) << "L " << r.L << " U " << r.U << " D " << r.D << " n " << r.n;
        std::vector<D> da(std::size_t(a.r()->dlyLen)), db(da.size());
        ASSERT_EQ(P::getDly(a.st, da.data()), nuxStsNoErr);
        ASSERT_EQ(P::getDly(b.st, db.data()), nuxStsNoErr);
        EXPECT_EQ(std::memcmp(da.data(), db.data(), da.size() * sizeof(D)), 0);
    }
}

// -8, -6 and -17 before anything else; then counts whose inputs, outputs or
// positions exceed 2^31 - 1: -6 with nothing read or written.
TYPED_TEST(FirMultiRate, CountsThatDoNotFit) {
    using P = TypeParam;
    using D = typename P::Data;
    MrBuilt<P> dec(4, 1, 1000, 0, 0, 100), interp(4, 1000, 2, 0, 0, 101);
    Buffer<D> src(64, 0), dst(64, 0);
    dst.fillPattern();
    const std::vector<D> sr = src.vec();
    struct Row {
        MrBuilt<P>* b;
        int n;
    } rows[] = {{&dec, 2147484}, {&dec, INT_MAX}, {&interp, 2147484}, {&interp, 1 << 30}};
    for (const Row& r : rows) {
        EXPECT_EQ(P::filter(src.data(), dst.data(), r.n, r.b->st, 0), nuxStsSizeErr) << r.n;
        EXPECT_EQ(P::filterI(dst.data(), r.n, r.b->st, 0), nuxStsSizeErr) << r.n;
        EXPECT_TRUE(dst.untouched());
        EXPECT_TRUE(dst.guardsIntact());
    }
    // dlyLen + D n: the largest n with D n below 2^31 still fails when the
    // delay line does not fit beside it.
    MrBuilt<P> longer(4000, 1, 1000, 0, 0, 102);
    EXPECT_EQ(P::filter(src.data(), dst.data(), 2147483, longer.st, 0), nuxStsSizeErr);
    EXPECT_TRUE(dst.untouched());
    EXPECT_EQ(std::memcmp(src.vec().data(), sr.data(), sr.size() * sizeof(D)), 0);
    // The checks of every block call come first.
    FakeRecord foreign(0x46493039u);
    EXPECT_EQ(P::filter(nullptr, dst.data(), 1, dec.st, 0), nuxStsNullPtrErr);
    EXPECT_EQ(P::filter(src.data(), dst.data(), 0, dec.st, 0), nuxStsSizeErr);
    EXPECT_EQ(P::filter(src.data(), dst.data(), 1, foreign.as<typename P::St>(), 0), nuxStsContextMatchErr);
    EXPECT_EQ(P::filterI(nullptr, 1, dec.st, 0), nuxStsNullPtrErr);
    EXPECT_TRUE(dst.untouched());
}

// A short call whose kernel window reaches one position past its input
// (2 taps, U 2, D 1: direct polyphase) after a call that staged an infinity
// there: the zero tap meets zero, not the earlier sample, and the outputs
// stay finite (the infinity no longer enters any of them).
TYPED_TEST(FirMultiRate, StaleStagingStaysOut) {
    using P = TypeParam;
    using D = typename P::Data;
    if constexpr (!isIntegral<D>()) {
        MrBuilt<P> b(2, 2, 1, 0, 0, 107);
        ASSERT_EQ(b.r()->mrAlgorithm == 1 || isComplex<D>(), true);
        MrModel m = b.model();
        std::vector<D> x = randomVec<D>(8, 108);
        x[4] = fromL<D>(CL(INFINITY, isComplex<D>() ? INFINITY : 0));
        std::vector<D> y(16);
        ASSERT_EQ(P::filter(x.data(), y.data(), 8, b.st, 0), nuxStsNoErr);
        m.call(toLs(x));
        ASSERT_TRUE(callMatches(b, m, 4, 109));
    }
}

// A real state whose algorithm field holds none of 1, 2, 3 is refused by
// both forms, with nothing written.
TYPED_TEST(FirMultiRate, UnknownAlgorithmIsRefused) {
    using P = TypeParam;
    using D = typename P::Data;
    if (isComplex<D>()) return;  // one algorithm, no field to consult
    MrBuilt<P> b(6, 2, 3, 1, 2, 105);
    Buffer<D> src(randomVec<D>(30, 106), 0), dst(30, 0);
    dst.fillPattern();
    State* s = const_cast<State*>(b.r());
    const Nux32s kept = s->mrAlgorithm;
    for (Nux32s bad : {0, 4}) {
        s->mrAlgorithm = bad;
        EXPECT_EQ(P::filter(src.data(), dst.data(), 10, b.st, 0), nuxStsContextMatchErr);
        EXPECT_EQ(P::filterI(dst.data(), 10, b.st, 0), nuxStsContextMatchErr);
        EXPECT_TRUE(dst.untouched());
    }
    s->mrAlgorithm = kept;
}

// In place with U > 1 when its copy cannot be allocated: -9, vector and delay line unchanged.
TYPED_TEST(FirMultiRate, InPlaceWithoutMemory) {
    using P = TypeParam;
    using D = typename P::Data;
    MrBuilt<P> b(6, 2, 3, 1, 2, 110);
    const std::vector<D> x = randomVec<D>(300, 111);
    std::vector<D> v = x, before(std::size_t(b.r()->dlyLen)), after(before.size());
    ASSERT_EQ(P::getDly(b.st, before.data()), nuxStsNoErr);
    {
        AllocationsLeft none(0);
        EXPECT_EQ(P::filterI(v.data(), 100, b.st, 0), nuxStsMemAllocErr);
    }
    EXPECT_EQ(std::memcmp(v.data(), x.data(), x.size() * sizeof(D)), 0);
    ASSERT_EQ(P::getDly(b.st, after.data()), nuxStsNoErr);
    EXPECT_EQ(std::memcmp(before.data(), after.data(), before.size() * sizeof(D)), 0);
}

// New taps keep the delay line: the filter goes on with the old history.
TYPED_TEST(FirMultiRate, SetTapsKeepsTheHistory) {
    using P = TypeParam;
    using Tp = typename P::Taps;
    for (bool alloc : {true, false}) {
        MrBuilt<P> b(13, 3, 2, 2, 1, 120, alloc);
        MrModel m = b.model();
        ASSERT_TRUE(callMatches(b, m, 50, 121));
        const std::vector<Tp> fresh = randomVec<Tp>(13, 122);
        ASSERT_EQ(P::setTaps(fresh.data(), b.st), nuxStsNoErr);
        m.setTaps(toLs(fresh));
        std::vector<Tp> back(13);
        ASSERT_EQ(P::getTaps(b.st, back.data()), nuxStsNoErr);
        EXPECT_EQ(std::memcmp(back.data(), fresh.data(), back.size() * sizeof(Tp)), 0);
        ASSERT_TRUE(callMatches(b, m, 50, 123));
        ASSERT_TRUE(callMatches(b, m, 1, 124));
        ASSERT_TRUE(delayMatches(b, m));
    }
}

// One to three taps per output: the 32f decimation and index-table kernels
// form each sum in double precision, oldest sample first, and round it once.
// Calls of whole groups that stay in the staging area (every output from the
// kernel) against float((p0 + p1) + p2) formed in double; the fixture holds
// outputs where float sums would round otherwise.
TEST(FirMultiRateFloat, ShortRowsRoundOnce) {
    using P = PairApi<Nux32f, Nux32f>;
    struct Row {
        int L, U, D, Pu, Pd, algorithm;
    } rows[] = {{1, 1, 2, 0, 1, 2}, {2, 1, 3, 0, 2, 2}, {3, 1, 4, 0, 0, 2},
                {3, 2, 3, 1, 2, 3}, {5, 2, 4, 0, 3, 3}, {2, 3, 5, 2, 1, 3}};
    int floatSumsDiffer = 0;
    std::uint32_t seed = 140;
    for (const Row& r : rows) {
        const int M = (r.L + r.U - 1) / r.U, n = 4;
        const std::vector<Nux32f> h = randomVec<Nux32f>(std::size_t(r.L), seed++);
        const std::vector<Nux32f> dly = randomVec<Nux32f>(std::size_t(M), seed++);
        P::St* st = nullptr;
        ASSERT_EQ(P::mrInitAlloc(&st, h.data(), r.L, r.U, r.Pu, r.D, r.Pd, dly.data()), nuxStsNoErr);
        ASSERT_EQ(rec(st)->mrAlgorithm, r.algorithm) << "L " << r.L;
        ASSERT_LT(r.D * n, rec(st)->stageLen);
        std::vector<Nux32f> seq(dly.rbegin(), dly.rend());  // seq[p] = x[p - M]
        long long m = 0;
        for (int call = 0; call < 12; ++call) {
            const std::vector<Nux32f> x = randomVec<Nux32f>(std::size_t(r.D * n), seed++);
            std::vector<Nux32f> y(std::size_t(r.U * n));
            ASSERT_EQ(nuxsFIR_32f(x.data(), y.data(), n, st), nuxStsNoErr);
            seq.insert(seq.end(), x.begin(), x.end());
            for (std::size_t o = 0; o < y.size(); ++o, ++m) {
                const long long t = m * r.D + r.Pd;  // up-sampled position of output m
                double wide = 0;
                float narrow = 0;
                for (long long i = -M; i * r.U + r.Pu <= t; ++i) {
                    const long long k = t - (i * r.U + r.Pu);
                    if (k >= r.L) continue;
                    const Nux32f xs = seq[std::size_t(i + M)], hk = h[std::size_t(k)];
                    wide = wide + double(xs) * double(hk);
                    narrow = narrow + xs * hk;
                }
                ASSERT_EQ(y[o], float(wide)) << "L " << r.L << " U " << r.U << " D " << r.D << " output " << m;
                floatSumsDiffer += narrow != float(wide);
            }
        }
        ASSERT_EQ(P::release(st), nuxStsNoErr);
    }
    EXPECT_GT(floatSumsDiffer, 0);
}

}  // namespace
