// Block filtering of data of another type than the taps: the single-rate
// direct and FFT paths against the long-double model, streams cut into
// calls, in place against out of place on teams of 1 and 8, and the rounding
// rule of every path that makes an integer or float output.
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>

#include "fir_test_util.h"
#include "support/fpenv.h"
#include "support/stream_cut.h"

using namespace nuxs::test::fir;

namespace {

template <class P>
class FirData : public ::testing::Test {};
TYPED_TEST_SUITE(FirData, DataPairs);

template <class D>
int sfFor() {
    return isIntegral<D>() ? 3 : 0;
}

// One call of the single-rate state against the model: the direct bound,
// or on the FFT path the transforms' norm bound applied to every output.
template <class P>
::testing::AssertionResult singleRateCallWithin(const State* s, Model& m, const std::vector<typename P::Data>& x,
                                                const typename P::Data* y, int sf) {
    using D = typename P::Data;
    const RefBlock r = modelBlock(m, toLs(x));
    const bool fft = s->fftLen >= 1 && s->fftLen < int(x.size());
    if (!fft) return outputsWithin(y, r.out, int(m.taps()), P::uTaps, P::uOut, sf);
    const long double tol = 10 * std::log2((long double)s->fftLen) * P::uTaps * m.l1() * std::sqrt(r.inputNorm2);
    for (std::size_t i = 0; i < r.out.size(); ++i) {
        const CL got = toL(y[i]);
        for (int part = 0; part < (isComplex<D>() ? 2 : 1); ++part) {
            const long double g = part ? got.imag() : got.real(), ref = part ? r.out[i].y.imag() : r.out[i].y.real();
            long double want = ref, t = tol + P::uOut * std::abs(ref);
            if constexpr (isIntegral<D>()) {
                want = scaledSaturated<PartOf<D>>(ref, sf);
                t = 0.5L + std::ldexp(tol, -sf);
            }
            if (!(std::abs(g - want) <= t))
                return ::testing::AssertionFailure() << "FFT output " << i << ": got " << double(g) << ", want "
                                                     << double(want) << " within " << double(t);
        }
    }
    return ::testing::AssertionSuccess();
}

// Direct states (Init) of the kernels' special tap counts and long filters,
// and states with an FFT (InitAlloc): block lengths across stageLen, the
// serial limit, the direct blocks of 2048 and 4096 samples and the FFT
// length, at odd offsets of source and destination.
TYPED_TEST(FirData, SingleRateFollowsTheModel) {
    using P = TypeParam;
    using D = typename P::Data;
    const int serial = isComplex<D>() ? 800 : 1600;
    std::uint32_t seed = 1;
    for (bool alloc : {false, true})
        for (int L : {1, 2, 3, 4, 5, 8, 9, 40, 100}) {
            Built<P> b(L, 10 + L, alloc);
            Model m = Model::of(b.taps);
            const int stage = b.r()->stageLen;
            for (int n : {1, stage, stage + 1, serial, serial + 1, 2049, 4097, 5000}) {
                if (alloc && n < 1000 && L < 40) continue;
                const std::vector<D> x = randomVec<D>(std::size_t(n), seed++);
                Buffer<D> src(x, sizeof(PartOf<D>)), dst(std::size_t(n), 3 * sizeof(PartOf<D>));
                ASSERT_EQ(P::filter(src.data(), dst.data(), n, b.st, sfFor<D>()), nuxStsNoErr);
                ASSERT_TRUE(singleRateCallWithin<P>(b.r(), m, x, dst.vec().data(), sfFor<D>()))
                    << (alloc ? "InitAlloc" : "Init") << " L " << L << " n " << n << " fftLen " << b.r()->fftLen;
                ASSERT_TRUE(dst.guardsIntact());
                ASSERT_EQ(b.r()->dlyOffset, 0);
            }
            std::vector<D> history(static_cast<std::size_t>(L));
            ASSERT_EQ(P::getDly(b.st, history.data()), nuxStsNoErr);
            const std::vector<CL> want = m.history();
            for (int i = 0; i < L; ++i) ASSERT_EQ(toL(history[std::size_t(i)]), want[std::size_t(i)]) << "delay " << i;
        }
}

// A stream cut into one-sample calls, in-place calls and block calls gives
// the output of one call, within twice the bound of either path (one unit
// more for integer outputs, which may round the other way).
TYPED_TEST(FirData, CutStreamsGiveOneCall) {
    using P = TypeParam;
    using D = typename P::Data;
    const std::vector<D> input = randomVec<D>(20000, 201);
    long double xmax = 0;
    for (const D& v : input) xmax = std::max(xmax, std::abs(toL(v)));
    const int sf = sfFor<D>();
    for (bool alloc : {false, true})
        for (int L : {5, 100}) {
            auto fresh = [&] { return std::make_shared<Built<P>>(L, 300 + L, alloc); };
            const auto probe = fresh();
            const long double hl1 = Model::of(probe->taps).l1();
            const int N = probe->r()->fftLen;
            const long double perOutput =
                ((L + 2) * P::uTaps * hl1 * xmax +
                 (N > 0 ? 10 * std::log2((long double)N) * P::uTaps * hl1 * std::sqrt((long double)N) * xmax : 0)) *
                    std::ldexp(1.0L, -sf) +
                P::uOut * hl1 * xmax + (isIntegral<D>() ? 1 : 0);
            auto call = [&](const std::shared_ptr<Built<P>>& b, const D* in, int len, D* out) -> int {
                NuxStatus st = nuxStsNoErr;
                if (len <= 3) {
                    for (int i = 0; i < len && st == nuxStsNoErr; ++i) {
                        if constexpr (isIntegral<D>())
                            st = P::one(in[i], out + i, b->st, sf);
                        else
                            st = P::one(in[i], out + i, b->st);
                    }
                } else if (len % 3 == 0) {
                    std::memcpy(static_cast<void*>(out), in, std::size_t(len) * sizeof(D));
                    st = P::filterI(out, len, b->st, sf);
                } else {
                    st = P::filter(in, out, len, b->st, sf);
                }
                return st == nuxStsNoErr ? len : st;
            };
            nuxs::test::StreamCut cut;
            cut.rounds = 2;
            cut.maxPiece = 1300;
            nuxs::test::expectCutsMatchOneCall<D>(alloc ? "InitAlloc" : "Init", input, fresh, call, cut,
                                                  [&](const D& got, const D& want) {
                                                      const CL d = toL(got) - toL(want);
                                                      return std::abs(d.real()) <= 2 * perOutput &&
                                                             std::abs(d.imag()) <= 2 * perOutput;
                                                  });
        }
}

// In place gives exactly the out-of-place outputs and delay line, on teams
// of 1 and 8: on the direct path against one out-of-place call, on the FFT
// path against out-of-place calls of the in-place blocks of 8192 samples
// (the last of 8200 samples is one FFT piece).
TYPED_TEST(FirData, InPlaceGivesTheOutOfPlaceOutputs) {
    using P = TypeParam;
    using D = typename P::Data;
    for (int threads : {1, 8}) {
        ScopedThreads team(threads);
        for (bool alloc : {false, true})
            for (int n : {1, 1365, 1366, 2048, 2049, 4096, 4097, 8200, 10000}) {
                const int L = alloc ? 40 : 3;
                Built<P> a(L, 400, alloc), b(L, 400, alloc);
                const std::vector<D> x = randomVec<D>(std::size_t(n), std::uint32_t(n + threads));
                Buffer<D> v(x, 0);
                ASSERT_EQ(P::filterI(v.data(), n, a.st, sfFor<D>()), nuxStsNoErr);
                ASSERT_TRUE(v.guardsIntact());
                std::vector<D> want(static_cast<std::size_t>(n));
                const bool fft = a.r()->fftLen >= 1 && a.r()->fftLen < n;
                const int step = fft ? 8192 : n;
                for (int pos = 0; pos < n; pos += step)
                    ASSERT_EQ(P::filter(x.data() + pos, want.data() + pos, std::min(step, n - pos), b.st, sfFor<D>()),
                              nuxStsNoErr);
                EXPECT_EQ(std::memcmp(v.vec().data(), want.data(), want.size() * sizeof(D)), 0)
                    << threads << " threads, " << (fft ? "FFT" : "direct") << ", n " << n;
                std::vector<D> da(static_cast<std::size_t>(L)), db(static_cast<std::size_t>(L));
                ASSERT_EQ(P::getDly(a.st, da.data()), nuxStsNoErr);
                ASSERT_EQ(P::getDly(b.st, db.data()), nuxStsNoErr);
                EXPECT_EQ(std::memcmp(da.data(), db.data(), da.size() * sizeof(D)), 0) << "n " << n;
            }
    }
}

// A state with FFT blocks, work buffers and status slots for 2 threads, run
// when the default team has 8: the FFT path holds its team to the slots
// (the sanitizer build reports an overrun, the outputs show shared blocks).
TYPED_TEST(FirData, FftTeamStaysWithinTheSlots) {
    using P = TypeParam;
    using D = typename P::Data;
    std::optional<Built<P>> b;
    {
        ScopedThreads t(2);
        b.emplace(100, 700);
    }
    ASSERT_GT(b->r()->fftLen, 0);
    ScopedThreads t(8);
    Model m = Model::of(b->taps);
    for (int n : {20000, 9000}) {
        const std::vector<D> x = randomVec<D>(std::size_t(n), std::uint32_t(701 + n));
        std::vector<D> y(static_cast<std::size_t>(n));
        ASSERT_EQ(P::filter(x.data(), y.data(), n, b->st, sfFor<D>()), nuxStsNoErr);
        EXPECT_TRUE(singleRateCallWithin<P>(b->r(), m, x, y.data(), sfFor<D>())) << "n " << n;
    }
    std::vector<D> v = randomVec<D>(17000, 702);
    const std::vector<D> x = v;
    ASSERT_EQ(P::filterI(v.data(), 17000, b->st, sfFor<D>()), nuxStsNoErr);
    for (int pos = 0; pos < 17000; pos += 8192) {
        const std::vector<D> part(x.begin() + pos, x.begin() + std::min(17000, pos + 8192));
        EXPECT_TRUE(singleRateCallWithin<P>(b->r(), m, part, v.data() + pos, sfFor<D>())) << "in place from " << pos;
    }
}

// ---- the rounding rules -------------------------------------------------------------------------

template <class P>
class FirIntegerData : public ::testing::Test {};
using IntegerRates = ::testing::Types<Pair<Nux32f, Nux16s>, Pair<Nux32fc, Nux16sc>, Pair<Nux64f, Nux32s>,
                                      Pair<Nux64fc, Nux32sc>, Pair<Nux64f, Nux16s>, Pair<Nux64fc, Nux16sc>>;
TYPED_TEST_SUITE(FirIntegerData, IntegerRates);

enum class Rule { TiesEven, TowardZero, HalfAway };

// v exactly, rounded by the rule and saturated to Part.
template <class Part>
long double rounded(long double v, Rule r) {
    long double y;
    if (r == Rule::TiesEven) y = std::nearbyint(v);  // the test runs under round to nearest
    else if (r == Rule::TowardZero) y = std::trunc(v);
    else y = std::round(v);
    const long double lo = (long double)std::numeric_limits<Part>::min(), hi = (long double)std::numeric_limits<Part>::max();
    return y < lo ? lo : y > hi ? hi : y;
}

// Which rule made output m of a multi-rate call (not decimation): its plain
// routines make the outputs after the last whole group of a short call, and
// in a long call the last whole group with what follows it and what a team
// of T leaves over.
inline bool fromPlainRoutine(const State* s, bool complex, int n, int m, int team) {
    const int U = s->upFactor, Dn = s->downFactor, G = 4 * U, nout = U * n;
    if (Dn * n <= s->stageLen) return m >= nout - nout % G;
    const int R = nout - s->firstOutLen;
    int t = R % G, K = R - t;
    if (K > 0) K -= G, t += G;
    const int limit = complex ? 800 : 1600;
    if (n > limit) t += K - team * (K / (team * G)) * G;
    return m >= nout - t;
}

// Sums of exact ties: one tap 0.5 and odd inputs, scale factor 0; as real
// data and, for complex data, in both parts with opposite signs.
template <class P>
std::vector<typename P::Data> tieInputs(int n) {
    using D = typename P::Data;
    const int odd[6] = {1, 3, -1, -3, 5, -5};
    std::vector<D> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) x[std::size_t(i)] = fromL<D>(CL(odd[i % 6], -odd[(i + 1) % 6]));
    return x;
}

template <class P>
typename P::Taps tapOf(long double v) {
    return fromL<typename P::Taps>(CL(v, 0));
}

// Ties under the caller's round-to-nearest and toward-zero modes: the
// single-rate forms of 32f and 32fc taps and of 32s data round to even in
// either mode, those of 16s data over 64f taps in the caller's mode; the
// multi-rate kernels in the caller's mode (on every thread of a team), the
// plain routines half away from zero.
TYPED_TEST(FirIntegerData, TiesFollowTheRuleOfEveryPath) {
    using P = TypeParam;
    using D = typename P::Data;
    using Part = PartOf<D>;
    constexpr bool modeDependentSingle = sizeof(Part) == 2 && std::is_same_v<PartOf<typename P::Taps>, Nux64f>;
    const typename P::Taps half = tapOf<P>(0.5L);
    for (unsigned mode : {0x1F80u, 0x7F80u}) {
        const bool towardZero = mode != 0x1F80u;
        nuxs::test::ScopedMxcsr csr(mode);
        // Single-rate, direct (Init) states: short and parallel blocks.
        for (int n : {6, 2000}) {
            int size = 0;
            ASSERT_EQ(P::size(1, &size), nuxStsNoErr);
            std::vector<Nux8u> mem(static_cast<std::size_t>(size));
            typename P::St* st = nullptr;
            ASSERT_EQ(P::init(&st, &half, 1, nullptr, mem.data()), nuxStsNoErr);
            ScopedThreads team(8);
            const std::vector<D> x = tieInputs<P>(n);
            std::vector<D> y(static_cast<std::size_t>(n));
            ASSERT_EQ(P::filter(x.data(), y.data(), n, st, 0), nuxStsNoErr);
            const Rule r = modeDependentSingle && towardZero ? Rule::TowardZero : Rule::TiesEven;
            for (int i = 0; i < n; ++i) {
                const CL want(rounded<Part>(toL(x[std::size_t(i)]).real() / 2, r), rounded<Part>(toL(x[std::size_t(i)]).imag() / 2, r));
                const CL got = toL(y[std::size_t(i)]);
                ASSERT_EQ(got.real(), want.real()) << "single-rate, n " << n << ", output " << i << (towardZero ? ", toward zero" : "");
                if (isComplex<D>()) {
                    ASSERT_EQ(got.imag(), want.imag()) << "single-rate, output " << i;
                }
            }
        }
        // Multi-rate, one tap, U = 2: output 2i is x[i] / 2, output 2i + 1 is 0.
        for (int n : {1, 40, 2000}) {
            typename P::St* st = nullptr;
            ASSERT_EQ(P::mrInitAlloc(&st, &half, 1, 2, 0, 1, 0, nullptr), nuxStsNoErr);
            constexpr int kTeam = 8;
            ScopedThreads team(kTeam);
            const std::vector<D> x = tieInputs<P>(n);
            std::vector<D> y(2 * std::size_t(n));
            ASSERT_EQ(P::filter(x.data(), y.data(), n, st, 0), nuxStsNoErr);
            for (int m = 0; m < 2 * n; ++m) {
                const bool plain = fromPlainRoutine(rec(st), isComplex<D>(), n, m, kTeam);
                const Rule r = plain ? Rule::HalfAway : towardZero ? Rule::TowardZero : Rule::TiesEven;
                const CL in = m % 2 ? CL(0, 0) : toL(x[std::size_t(m / 2)]);
                const CL got = toL(y[std::size_t(m)]);
                ASSERT_EQ(got.real(), rounded<Part>(in.real() / 2, r))
                    << "multi-rate, n " << n << ", output " << m << (plain ? " (plain routine)" : " (kernel)")
                    << (towardZero ? ", toward zero" : "");
                if (isComplex<D>()) {
                    ASSERT_EQ(got.imag(), rounded<Part>(in.imag() / 2, r)) << "output " << m;
                }
            }
            ASSERT_EQ(P::release(st), nuxStsNoErr);
        }
    }
}

// Scale factors of every size on every path: the output is the exact sum
// times 2^-scaleFactor, rounded by the path's rule and saturated, also
// where 2^-scaleFactor is no normal number of the taps' precision (0 stays
// 0, signs are kept).  One tap (a power of two that keeps every sum exact
// and finite) and inputs 0, +-1, +-3 and the extremes.
TYPED_TEST(FirIntegerData, EveryScaleFactorIsExact) {
    using P = TypeParam;
    using D = typename P::Data;
    using Part = PartOf<D>;
    constexpr bool wide = std::is_same_v<PartOf<typename P::Taps>, Nux64f>;
    const long double lo = (long double)std::numeric_limits<Part>::min(), hi = (long double)std::numeric_limits<Part>::max();
    struct Row {
        int sf;
        int tapExp;
    };
    std::vector<Row> rows;
    for (int sf : {0, 1, -1, 126, 127, 128, 129, 200, 1022, 1023, 1024, 1100, 1200, INT_MAX})
        rows.push_back({sf, wide ? std::min(sf, 990) : std::min(sf, 110)});
    for (int sf : {-126, -127, -128, -200, -1022, -1023, -1100, INT_MIN}) rows.push_back({sf, -40});
    const long double inputs[] = {0, 1, -1, 3, -3, hi, lo};
    const int n = 2000;  // multi-rate: kernel outputs first, plain-routine outputs at the end
    for (const Row& r : rows) {
        const typename P::Taps tap = tapOf<P>(std::ldexp(1.0L, r.tapExp));
        std::vector<D> x(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) x[std::size_t(i)] = fromL<D>(CL(inputs[i % 7], inputs[(i + 3) % 7]));
        auto want = [&](long double v, Rule rule) { return rounded<Part>(std::ldexp(v, r.tapExp - std::max(-20000, std::min(20000, r.sf))), rule); };
        auto check = [&](const std::vector<D>& y, auto input, auto rule, const char* path) -> ::testing::AssertionResult {
            for (std::size_t m = 0; m < y.size(); ++m) {
                const CL in = input(m), got = toL(y[m]);
                if (got.real() != want(in.real(), rule(m)) || got.imag() != (isComplex<D>() ? want(in.imag(), rule(m)) : 0))
                    return ::testing::AssertionFailure() << path << " output " << m << ": got " << double(got.real()) << ", want "
                                                         << double(want(in.real(), rule(m)));
            }
            return ::testing::AssertionSuccess();
        };
        // Single-rate, direct.
        {
            int size = 0;
            ASSERT_EQ(P::size(1, &size), nuxStsNoErr);
            std::vector<Nux8u> mem(static_cast<std::size_t>(size));
            typename P::St* st = nullptr;
            ASSERT_EQ(P::init(&st, &tap, 1, nullptr, mem.data()), nuxStsNoErr);
            std::vector<D> y(static_cast<std::size_t>(n));
            ASSERT_EQ(P::filter(x.data(), y.data(), n, st, r.sf), nuxStsNoErr);
            EXPECT_TRUE(check(y, [&](std::size_t m) { return toL(x[m]); }, [](std::size_t) { return Rule::TiesEven; },
                              "single-rate"))
                << "scaleFactor " << r.sf;
        }
        // Multi-rate, U = 2.
        {
            typename P::St* st = nullptr;
            ASSERT_EQ(P::mrInitAlloc(&st, &tap, 1, 2, 0, 1, 0, nullptr), nuxStsNoErr);
            ScopedThreads team(1);
            std::vector<D> y(2 * std::size_t(n));
            ASSERT_EQ(P::filter(x.data(), y.data(), n, st, r.sf), nuxStsNoErr);
            EXPECT_TRUE(check(
                y, [&](std::size_t m) { return m % 2 ? CL(0, 0) : toL(x[m / 2]); },
                [&](std::size_t m) { return fromPlainRoutine(rec(st), isComplex<D>(), n, int(m), 1) ? Rule::HalfAway : Rule::TiesEven; },
                "multi-rate"))
                << "scaleFactor " << r.sf;
            ASSERT_EQ(P::release(st), nuxStsNoErr);
        }
    }
}

// Saturation on every path: one tap 2, the extremes of the data type, and a
// scaled sum far beyond the 32-bit range.
TYPED_TEST(FirIntegerData, Saturation) {
    using P = TypeParam;
    using D = typename P::Data;
    using Part = PartOf<D>;
    const long double lo = (long double)std::numeric_limits<Part>::min(), hi = (long double)std::numeric_limits<Part>::max();
    const typename P::Taps two = tapOf<P>(2);
    const std::vector<D> x = {fromL<D>(CL(hi, lo)), fromL<D>(CL(lo, hi)), fromL<D>(CL(hi, 1)), fromL<D>(CL(-1, lo))};
    struct Case {
        int sf;
        long double want[4][2];
    } cases[] = {{0, {{hi, lo}, {lo, hi}, {hi, 2}, {-2, lo}}}, {-40, {{hi, lo}, {lo, hi}, {hi, hi}, {lo, lo}}}};
    for (const Case& c : cases) {
        typename P::St* sr = nullptr;
        typename P::St* mr = nullptr;
        ASSERT_EQ(P::initAlloc(&sr, &two, 1, nullptr), nuxStsNoErr);
        ASSERT_EQ(P::mrInitAlloc(&mr, &two, 1, 1, 0, 2, 1, nullptr), nuxStsNoErr);  // output m is 2 x[2m + 1]
        std::vector<D> y(4), z(2);
        ASSERT_EQ(P::filter(x.data(), y.data(), 4, sr, c.sf), nuxStsNoErr);
        ASSERT_EQ(P::filter(x.data(), z.data(), 2, mr, c.sf), nuxStsNoErr);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(toL(y[std::size_t(i)]).real(), c.want[i][0]) << "single-rate " << i << " sf " << c.sf;
            if (isComplex<D>()) {
                EXPECT_EQ(toL(y[std::size_t(i)]).imag(), c.want[i][1]) << "single-rate " << i;
            }
        }
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(toL(z[std::size_t(i)]).real(), c.want[2 * i + 1][0]) << "multi-rate " << i << " sf " << c.sf;
            if (isComplex<D>()) {
                EXPECT_EQ(toL(z[std::size_t(i)]).imag(), c.want[2 * i + 1][1]) << "multi-rate " << i;
            }
        }
        ASSERT_EQ(P::release(sr), nuxStsNoErr);
        ASSERT_EQ(P::release(mr), nuxStsNoErr);
    }
}

// A NaN tap: the single-rate forms of 32f and 32fc taps and of 32s data
// give the largest value (through the conversions), those of 16s data over
// 64f taps and every multi-rate form the lowest.
TYPED_TEST(FirIntegerData, NaNSums) {
    using P = TypeParam;
    using D = typename P::Data;
    using Part = PartOf<D>;
    constexpr bool lowestSingle = sizeof(Part) == 2 && std::is_same_v<PartOf<typename P::Taps>, Nux64f>;
    const long double lo = (long double)std::numeric_limits<Part>::min(), hi = (long double)std::numeric_limits<Part>::max();
    const typename P::Taps nan = fromL<typename P::Taps>(CL(NAN, NAN));
    const std::vector<D> x = randomVec<D>(40, 5);
    typename P::St* sr = nullptr;
    typename P::St* mr = nullptr;
    ASSERT_EQ(P::initAlloc(&sr, &nan, 1, nullptr), nuxStsNoErr);
    ASSERT_EQ(P::mrInitAlloc(&mr, &nan, 1, 1, 0, 2, 1, nullptr), nuxStsNoErr);
    std::vector<D> y(40), z(20);
    ASSERT_EQ(P::filter(x.data(), y.data(), 40, sr, 0), nuxStsNoErr);
    ASSERT_EQ(P::filter(x.data(), z.data(), 20, mr, 0), nuxStsNoErr);
    for (const D& v : y) EXPECT_EQ(toL(v).real(), lowestSingle ? lo : hi);
    for (const D& v : z) EXPECT_EQ(toL(v).real(), lo);
    ASSERT_EQ(P::release(sr), nuxStsNoErr);
    ASSERT_EQ(P::release(mr), nuxStsNoErr);
}

// Float outputs of double sums beyond the float range: the real single-rate
// forms store the largest float of the sign, the complex single-rate and
// the multi-rate forms an infinity.
TEST(FirFloatData, SumsBeyondTheFloatRange) {
    const Nux64f big = 1e300;
    const Nux32f x[4] = {1, -1, 2, 0};
    NuxsFIRState64f_32f* sr = nullptr;
    NuxsFIRState64f_32f* mr = nullptr;
    ASSERT_EQ(nuxsFIRInitAlloc64f_32f(&sr, &big, 1, nullptr), nuxStsNoErr);
    ASSERT_EQ(nuxsFIRMRInitAlloc64f_32f(&mr, &big, 1, 1, 0, 2, 0, nullptr), nuxStsNoErr);  // outputs from x[0], x[2]
    Nux32f y[4], z[2];
    ASSERT_EQ(nuxsFIR64f_32f(x, y, 4, sr), nuxStsNoErr);
    ASSERT_EQ(nuxsFIR64f_32f(x, z, 2, mr), nuxStsNoErr);
    EXPECT_EQ(y[0], 3.4028235e38f);
    EXPECT_EQ(y[1], -3.4028235e38f);
    EXPECT_EQ(y[3], 0.0f);
    EXPECT_EQ(z[0], INFINITY);
    EXPECT_EQ(z[1], INFINITY);
    const Nux64fc cbig = {1e300, 0};
    const Nux32fc cx[2] = {{1, -1}, {0, 0}};
    NuxsFIRState64fc_32fc* cs = nullptr;
    ASSERT_EQ(nuxsFIRInitAlloc64fc_32fc(&cs, &cbig, 1, nullptr), nuxStsNoErr);
    Nux32fc cy[2];
    ASSERT_EQ(nuxsFIR64fc_32fc(cx, cy, 2, cs), nuxStsNoErr);
    EXPECT_EQ(cy[0].re, INFINITY);
    EXPECT_EQ(cy[0].im, -INFINITY);
    EXPECT_EQ(nuxsFIRFree64f_32f(sr), nuxStsNoErr);
    EXPECT_EQ(nuxsFIRFree64f_32f(mr), nuxStsNoErr);
    EXPECT_EQ(nuxsFIRFree64fc_32fc(cs), nuxStsNoErr);
}

// The checks of the data-type block calls: pointers, then the count, then the id.
TYPED_TEST(FirData, ArgumentChecksInOrder) {
    using P = TypeParam;
    using D = typename P::Data;
    Built<P> b(8, 600, false);
    FakeRecord foreign(0x46493039u), zeroed(0);
    Buffer<D> src(randomVec<D>(16, 601), 0), dst(16, 0);
    dst.fillPattern();
    auto* st = b.st;
    auto* other = foreign.as<typename P::St>();
    EXPECT_EQ(P::filter(src.data(), dst.data(), 16, nullptr, 0), nuxStsNullPtrErr);
    EXPECT_EQ(P::filter(nullptr, dst.data(), 0, st, 0), nuxStsNullPtrErr);
    EXPECT_EQ(P::filter(src.data(), nullptr, 16, st, 0), nuxStsNullPtrErr);
    EXPECT_EQ(P::filter(src.data(), dst.data(), 0, other, 0), nuxStsSizeErr);
    EXPECT_EQ(P::filter(src.data(), dst.data(), INT_MIN, st, 0), nuxStsSizeErr);
    EXPECT_EQ(P::filter(src.data(), dst.data(), 16, other, 0), nuxStsContextMatchErr);
    EXPECT_EQ(P::filter(src.data(), dst.data(), 16, zeroed.as<typename P::St>(), 0), nuxStsContextMatchErr);
    EXPECT_EQ(P::filterI(dst.data(), 16, nullptr, 0), nuxStsNullPtrErr);
    EXPECT_EQ(P::filterI(nullptr, 0, st, 0), nuxStsNullPtrErr);
    EXPECT_EQ(P::filterI(dst.data(), -1, other, 0), nuxStsSizeErr);
    EXPECT_EQ(P::filterI(dst.data(), 16, other, 0), nuxStsContextMatchErr);
    EXPECT_TRUE(dst.untouched());
    // The same-type state of the taps type is another pair.
    Built<Api<typename P::Taps>> same(8, 602, false);
    EXPECT_EQ(P::filter(src.data(), dst.data(), 16, reinterpret_cast<typename P::St*>(same.st), 0), nuxStsContextMatchErr);
    EXPECT_TRUE(dst.untouched());
}

}  // namespace
