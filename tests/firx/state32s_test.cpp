// FIR states with 32s taps: sizes, tap preparation, the output arithmetic,
// single-rate and multi-rate filtering against exact integer models, streams
// cut into block, in-place and one-sample calls, records in caller memory,
// and the statuses in the order of the checks.
#include <climits>
#include <memory>

#include "state32s_model.h"
#include "support/alloc_fail.h"
#include "support/stream_cut.h"

using namespace nuxs::test;
using namespace nuxs::test::firx;

namespace {

// The header as the size rules count it: 80 bytes with 4-byte pointers, 112
// with 8-byte ones (the same twenty fields, pointers widened and aligned).
constexpr int kHeaderGrowth = sizeof(void*) == 4 ? 0 : 32;

// The primary template has no definition, so only the two specializations below can be used: false
// for real samples and taps, true for complex ones.
template <bool C>
struct Kind;
// Pastes the type suffix k into each library name, so a test written once against Kind<C> reaches
// the real or the complex functions at compile time. The members are constexpr function pointers;
// in a multi-rate test the same filter and filterI take iterations where the single-rate ones take
// samples.
#define NUXS_STATE32S_KIND(C, k, Tap_, D_)                        \
    template <>                                                   \
    struct Kind<C> {                                              \
        using Tap = Tap_;                                         \
        using D = D_;                                             \
        using St = NuxsFIRState##k;                               \
        static constexpr auto size = nuxsFIRGetStateSize##k;      \
        static constexpr auto initAlloc = nuxsFIRInitAlloc##k;    \
        static constexpr auto init = nuxsFIRInit##k;              \
        static constexpr auto mrSize = nuxsFIRMRGetStateSize##k;  \
        static constexpr auto mrInitAlloc = nuxsFIRMRInitAlloc##k; \
        static constexpr auto mrInit = nuxsFIRMRInit##k;          \
        static constexpr auto setTaps = nuxsFIRSetTaps##k;        \
        static constexpr auto getTaps = nuxsFIRGetTaps##k;        \
        static constexpr auto setDly = nuxsFIRSetDlyLine##k;      \
        static constexpr auto getDly = nuxsFIRGetDlyLine##k;      \
        static constexpr auto filter = nuxsFIR##k##_Sfs;          \
        static constexpr auto filterI = nuxsFIR##k##_ISfs;        \
        static constexpr auto one = nuxsFIROne##k##_Sfs;          \
        static constexpr auto release = nuxsFIRFree##k;           \
    };
NUXS_STATE32S_KIND(false, 32s_16s, Nux32s, Nux16s)
NUXS_STATE32S_KIND(true, 32sc_16sc, Nux32sc, Nux16sc)
#undef NUXS_STATE32S_KIND

// A record from InitAlloc, or from Init in a guarded buffer at an odd offset.
template <bool C>
struct Record {
    using K = Kind<C>;
    // Stays null when default constructed or when creation failed, and the destructor then skips
    // the release. With Init it refers to a record held in mem.
    typename K::St* st = nullptr;
    // Set only on the Init path. It has to outlive the release call, which it does because members
    // are destroyed after the destructor body has run.
    std::unique_ptr<Buffer<Nux8u>> mem;
    Record() = default;
    // A copy would release the same record twice. Declaring this also rules out moves, which is
    // why the stream tests hand records around by shared_ptr.
    Record(const Record&) = delete;
    // Each test that lets a Record go out of scope therefore also checks that Free accepts it, for
    // allocated and caller-memory records alike.
    ~Record() {
        if (st) {
            EXPECT_EQ(K::release(st), nuxStsNoErr);
        }
        // Checked after the release, so a stray write by any earlier call on this record, Free
        // included, shows up here.
        if (mem) {
            EXPECT_TRUE(mem->guardsIntact());
        }
    }
    // Single rate (U = 0) or multi-rate.
    Record(bool alloc, const std::vector<typename K::Tap>& taps, int factor, const typename K::D* dly, int U = 0,
           int up = 0, int D = 1, int dp = 0) {
        // The tap count, not the delay length: a multi-rate record keeps only (L + U - 1) / U
        // history samples.
        const int L = int(taps.size());
        if (alloc) {
            // A nonzero U selects the multi-rate call; with U = 0 the arguments up, D and dp are
            // ignored.
            NuxStatus s = U ? K::mrInitAlloc(&st, taps.data(), L, factor, U, up, D, dp, dly)
                            : K::initAlloc(&st, taps.data(), L, factor, dly);
            EXPECT_EQ(s, nuxStsNoErr);
            return;
        }
        // The buffer gets exactly the size the library reports for the same L, U and D, so a
        // layout that needs more than it reports runs into the guards.
        int size = 0;
        EXPECT_EQ(U ? K::mrSize(L, U, D, &size) : K::size(L, &size), nuxStsNoErr);
        // The offset runs from 1 to 15 and is never 0: L = 1 gives 2, L = 29 gives 15. Init
        // therefore has to cope with memory that does not start on a convenient boundary.
        mem = std::make_unique<Buffer<Nux8u>>(std::size_t(size), std::size_t(1 + L % 15));
        NuxStatus s = U ? K::mrInit(&st, taps.data(), L, factor, U, up, D, dp, dly, mem->data())
                        : K::init(&st, taps.data(), L, factor, dly, mem->data());
        EXPECT_EQ(s, nuxStsNoErr);
    }
    // Reads the delay line, newest sample first. The library call takes no length, so n must be
    // the record's own history length: L for single rate, (L + U - 1) / U for multi-rate. A
    // smaller n would let the call write past the vector.
    std::vector<typename K::D> dly(int n) const {
        std::vector<typename K::D> v(static_cast<std::size_t>(n));
        EXPECT_EQ(K::getDly(st, v.data()), nuxStsNoErr);
        return v;
    }
};

// The span decides whether preparation has work to do: up to 32766 no tap needs a shift, while a
// span of 40000 can need one halving and 90000 two (90000, 45000, 22500).
template <class Tap>
std::vector<Tap> randomTaps(int L, Rng& rng, long long span) {
    return randomElems<Tap>(std::size_t(L), rng, double(-span), double(span));
}

// Compares the reported sizes with fixed byte counts, so a change of the record layout fails here
// even if filtering still works. The expected values are for 4-byte pointers; kHeaderGrowth adds
// the 32 bytes of the wider header.
TEST(State32s, SizesOfTheLayouts) {
    // U = 0 marks a single-rate row, whose D is not used.
    struct Row {
        int L, U, D;
        int real, cplx;
    } rows[] = {{1, 0, 0, 16480 + 112, 16480 + 64}, {5, 0, 0, 16480 + 224, 16480 + 208}, {32, 0, 0, 16480 + 672, 16480 + 1168},
                {5, 2, 3, 784, 1168},               {1, 1, 1, 320, 432}};
    for (const Row& r : rows) {
        int s16 = 0, s16c = 0;
        if (r.U == 0) {
            ASSERT_EQ(nuxsFIRGetStateSize32s_16s(r.L, &s16), nuxStsNoErr);
            ASSERT_EQ(nuxsFIRGetStateSize32sc_16sc(r.L, &s16c), nuxStsNoErr);
        } else {
            ASSERT_EQ(nuxsFIRMRGetStateSize32s_16s(r.L, r.U, r.D, &s16), nuxStsNoErr);
            ASSERT_EQ(nuxsFIRMRGetStateSize32sc_16sc(r.L, r.U, r.D, &s16c), nuxStsNoErr);
        }
        EXPECT_EQ(s16, r.real + kHeaderGrowth) << "L " << r.L << " U " << r.U;
        EXPECT_EQ(s16c, r.cplx + kHeaderGrowth) << "L " << r.L << " U " << r.U;
    }
    // Sizes beyond a signed 32-bit count are refused, not wrapped.
    int s = 7;
    // The 7 in s is a marker: a refused call must leave the output alone, which is checked after
    // all four calls.
    EXPECT_EQ(nuxsFIRGetStateSize32s_16s(INT_MAX, &s), nuxStsMemAllocErr);
    EXPECT_EQ(nuxsFIRGetStateSize32sc_16sc(200000000, &s), nuxStsMemAllocErr);
    // Only five taps here; the down factor alone pushes the size out of range, so it has to take
    // part in the overflow check.
    EXPECT_EQ(nuxsFIRMRGetStateSize32s_16s(5, 1, 100000000, &s), nuxStsMemAllocErr);
    EXPECT_EQ(nuxsFIRMRGetStateSize32sc_16sc(INT_MAX, INT_MAX, 1, &s), nuxStsMemAllocErr);
    EXPECT_EQ(s, 7);
    NuxsFIRState32s_16s* st = nullptr;
    const Nux32s taps[1] = {1};
    // The allocating form must refuse the same sizes and leave the pointer null.
    EXPECT_EQ(nuxsFIRMRInitAlloc32s_16s(&st, taps, 1, 0, 1, 0, 100000000, 0, nullptr), nuxStsMemAllocErr);
    EXPECT_EQ(st, nullptr);
}

// The shift brings the largest magnitude to 32766 or less.
TEST(State32s, TapPreparation) {
    // The factor grows by the shift, so taps times 2^factor keep their scale. For 65536 the
    // halvings give 32768 and 16384, a shift of 2, and factor 0 becomes 2. The shift is arithmetic
    // and rounds down, so -3 >> 2 is -1. INT_MIN has magnitude 2^31 and needs 17 halvings to reach
    // 16384, which leaves nothing of the 5.
    struct Row {
        std::vector<Nux32s> taps;
        int factor;
        std::vector<Nux32s> want;
        int wantFactor;
    } rows[] = {
        {{65536, -3, 7}, 0, {16384, -1, 1}, 2},
        {{32767}, 4, {16383}, 5},
        {{-32766, 32766}, -3, {-32766, 32766}, -3},
        {{-32767, 32766}, -3, {-16384, 16383}, -2},  // magnitudes are exact: 32767 needs a halving
        {{INT_MIN, 5}, 0, {-16384, 0}, 17},
        {{0, 0, 0}, 9, {0, 0, 0}, 9},
    };
    for (const Row& r : rows)
        for (bool alloc : {true, false}) {
            // Both ways of creating a record must prepare the taps alike.
            Record<false> rec(alloc, r.taps, r.factor, nullptr);
            std::vector<Nux32s> got(r.taps.size());
            int f = 0;
            ASSERT_EQ(nuxsFIRGetTaps32s_16s(rec.st, got.data(), &f), nuxStsNoErr);
            EXPECT_EQ(got, r.want);
            EXPECT_EQ(f, r.wantFactor);
        }
    // Complex taps: one shift for all parts.
    const std::vector<Nux32sc> c = {{100, -70000}, {3, 65535}};
    // The largest part is the imaginary -70000: 70000, 35000, 17500 gives a shift of 2 for real
    // and imaginary parts alike, and the factor goes from 1 to 3.
    Record<true> rec(true, c, 1, nullptr);
    Nux32sc got[2];
    int f = 0;
    ASSERT_EQ(nuxsFIRGetTaps32sc_16sc(rec.st, got, &f), nuxStsNoErr);
    EXPECT_EQ(f, 3);
    EXPECT_EQ(got[0].re, 100 >> 2);
    EXPECT_EQ(got[0].im, -70000 >> 2);
    EXPECT_EQ(got[1].im, 65535 >> 2);
}

// The output arithmetic through chosen sums: ties to even, left shifts that
// saturate, shifts of 32 places or more, and sums near 2^31 that the
// rounding addition of the shift used to carry into the sign.
TEST(State32s, OutputArithmetic) {
    // No tap here exceeds 32766, so preparation adds no shift and the result is the sum times
    // 2^(factor - sf). With sf 1 the sums 3, 5 and 7 become 1.5, 2.5 and 3.5 and round to 2, 2 and
    // 4. Factor 1 doubles 20000 to 40000, which saturates. Factor 40 with sf 9 shifts -30000 left
    // by 31 within 32 bits; the value is even, so no bit remains and the result is 0.
    struct Row {
        std::vector<Nux32s> taps;
        std::vector<Nux16s> x;  // oldest first
        int factor, sf;
        Nux16s want;
    } rows[] = {
        {{1}, {1}, 0, 1, 0},      {{1}, {3}, 0, 1, 2},       {{1}, {5}, 0, 1, 2},      {{1}, {7}, 0, 1, 4},
        {{1}, {-1}, 0, 1, 0},     {{1}, {-3}, 0, 1, -2},     {{1}, {20000}, 1, 0, 32767}, {{1}, {1}, 32, 0, 0},
        {{1}, {-1}, 0, 32, 0},    {{1}, {-30000}, 40, 9, 0}, {{1}, {9}, -3, 0, 1},
        // 2*32766*32767 + 6*32767 + 1 = 2^31 - 1
        {{1, 1, 1, 1, 1, 1, 1, 32766, 32766}, {32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 1}, 0, 1, 32767},
        {{1, 1, 1, 1, 1, 1, 1, 32766, 32766}, {32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 1}, 0, 20, 2048},
    };
    // The x oldest first meets taps[L-1] first: the sums above are those of the
    // vectors as written.
    for (const Row& r : rows) {
        // No delay line is given, and the model below starts from a zero history to match.
        Record<false> rec(true, r.taps, r.factor, nullptr);
        std::vector<Nux16s> y(r.x.size());
        ASSERT_EQ(nuxsFIR32s_16s_Sfs(r.x.data(), y.data(), int(r.x.size()), rec.st, r.sf), nuxStsNoErr);
        // Only the last output is compared: by then each tap of the row has met one of the listed
        // samples.
        EXPECT_EQ(y.back(), r.want) << "factor " << r.factor << " sf " << r.sf;
        // The model runs on the same rows, so these hand-computed values also check the reference
        // that the random tests rely on.
        SingleRateRef<Nux32s, Nux16s> m(r.taps, r.factor, std::vector<Nux16s>(r.taps.size()));
        EXPECT_EQ(m.run(r.x, r.sf).back(), r.want);
    }
}

// The type parameter is false_type or true_type; its value picks Kind<C> and with it the real or
// the complex functions.
template <class T>
class State32sKinds : public ::testing::Test {};
using BothKinds = ::testing::Types<std::false_type, std::true_type>;
TYPED_TEST_SUITE(State32sKinds, BothKinds);

// Block calls from the buffer and from the source, across the staging limit
// T = (L + 11) & ~7, at every offset; the delay line after each.
TYPED_TEST(State32sKinds, SingleRateFollowsTheModel) {
    // Each combination of L and n gets fresh taps, history and data, and a single filter call is
    // compared with the model bit for bit.
    constexpr bool C = TypeParam::value;
    using K = Kind<C>;
    using D = typename K::D;
    Rng rng(21 + C);
    int round = 0;
    for (int L : {1, 2, 3, 4, 5, 7, 8, 12, 16, 31, 32, 33, 64, 100}) {
        // For example L = 1 gives 8, L = 5 gives 16 and L = 100 gives 104. The lengths below sit
        // just under, at and just over both L and T, where the change from staged to direct
        // reading can go wrong.
        const int T = (L + 11) & ~7;
        for (int n : {1, 2, 3, 5, 8, 9, L - 1, L, L + 1, T - 1, T, T + 1, T + 5, 2 * T + 3, 3 * T + 17}) {
            // L - 1 is 0 for L = 1, and a zero length is an error rather than an empty call.
            if (n < 1) continue;
            // Cycles through taps that may need a preparation shift, taps at the limit that need
            // none, and small ones.
            const long long span = round % 3 == 0 ? 40000 : round % 3 == 1 ? 32766 : 3000;
            const std::vector<typename K::Tap> taps = randomTaps<typename K::Tap>(L, rng, span);
            const std::vector<D> dly = randomData<D>(std::size_t(L), rng), x = randomData<D>(std::size_t(n), rng);
            // factor - sf lies between -21 and -7, and a preparation shift adds at most 1, so
            // these runs exercise the rounding right shift; left shifts are covered by the
            // OutputArithmetic rows.
            const int factor = rng.uniformInt<int>(-3, 3), sf = rng.uniformInt<int>(10, 18);
            SingleRateRef<typename K::Tap, D> m(taps, factor, dly);
            const std::vector<D> want = m.run(x, sf);
            // Uses round before the increment below, so even rounds take the allocating path and
            // odd rounds the caller's buffer.
            Record<C> rec(round % 2 == 0, taps, factor, dly.data());
            // Source offsets cycle through 0, 2, 4 and 6 while the destination gets 6 - o, so the
            // two never have the same offset.
            const std::size_t o = std::size_t(round++ % 4) * 2;
            Buffer<D> src(x, o), dst(std::size_t(n), 6 - o);
            ASSERT_EQ(K::filter(src.data(), dst.data(), n, rec.st, sf), nuxStsNoErr);
            ASSERT_EQ(firstDiff(dst.vec(), want), -1) << "L " << L << " n " << n;
            // A right output with a wrong delay line would only show in the next call, so the
            // history is checked as well.
            ASSERT_TRUE(bitsEqual(rec.dly(L), m.history)) << "L " << L << " n " << n;
            ASSERT_TRUE(src.guardsIntact() && dst.guardsIntact());
        }
    }
}

// Block, in-place and one-sample calls over one stream give one call's
// output; one-sample calls alone leave the delay line of a block call.
TYPED_TEST(State32sKinds, CutStreamsGiveOneCall) {
    // Mixes the three call forms on one record, so each form has to leave the state in a shape the
    // other two can continue from.
    constexpr bool C = TypeParam::value;
    using K = Kind<C>;
    using D = typename K::D;
    Rng rng(31 + C);
    for (int L : {3, 20, 45}) {
        const std::vector<typename K::Tap> taps = randomTaps<typename K::Tap>(L, rng, 32766);
        const std::vector<D> dly = randomData<D>(std::size_t(L), rng);
        for (bool alloc : {true, false}) {
            // Gives a new record with the same taps and starting history, so the runs being
            // compared begin from equal states.
            auto fresh = [&] { return std::make_shared<Record<C>>(alloc, taps, 0, dly.data()); };
            // The piece length picks the form: up to 3 goes sample by sample, longer odd pieces in
            // place, longer even pieces through the block call. It returns the number of outputs,
            // or the failing status.
            auto call = [&](const std::shared_ptr<Record<C>>& r, const D* in, int len, D* out) -> int {
                NuxStatus st = nuxStsNoErr;
                if (len <= 3) {
                    for (int i = 0; i < len && st == nuxStsNoErr; ++i) st = K::one(in[i], out + i, r->st, 14);
                } else if (len % 2) {
                    // The in-place call overwrites its input, so the piece is first copied to the
                    // output and the source stream stays unchanged.
                    std::memcpy(static_cast<void*>(out), in, std::size_t(len) * sizeof(D));
                    st = K::filterI(out, len, r->st, 14);
                } else {
                    st = K::filter(in, out, len, r->st, 14);
                }
                return st == nuxStsNoErr ? len : st;
            };
            StreamCut cut;
            // The staging limits for L = 3, 20 and 45 are 8, 24 and 56, so pieces of up to 60 can
            // fall on either side of each.
            cut.maxPiece = 60;
            expectCutsMatchOneCall<D>("single rate", randomData<D>(900, rng), fresh, call, cut);
        }
        // The delay line after one-sample calls equals that after a block call.
        const std::vector<D> x = randomData<D>(std::size_t(2 * L + 3), rng);
        Record<C> a(true, taps, 0, dly.data()), b(true, taps, 0, dly.data());
        std::vector<D> ya(x.size()), yb(x.size());
        ASSERT_EQ(K::filter(x.data(), ya.data(), int(x.size()), a.st, 14), nuxStsNoErr);
        for (std::size_t i = 0; i < x.size(); ++i) ASSERT_EQ(K::one(x[i], &yb[i], b.st, 14), nuxStsNoErr);
        EXPECT_TRUE(bitsEqual(ya, yb));
        EXPECT_TRUE(bitsEqual(a.dly(L), b.dly(L)));
    }
}

// In place over 10000 samples (chunks of 4096, 4096 and 1808) equals out of place.
TYPED_TEST(State32sKinds, InPlaceOverChunks) {
    constexpr bool C = TypeParam::value;
    using K = Kind<C>;
    using D = typename K::D;
    Rng rng(41);
    const std::vector<typename K::Tap> taps = randomTaps<typename K::Tap>(29, rng, 32766);
    const std::vector<D> x = randomData<D>(10000, rng);
    // One record is allocated and the other lives in caller memory, so the comparison also covers
    // the two ways of creation.
    Record<C> a(true, taps, 2, nullptr), b(false, taps, 2, nullptr);
    std::vector<D> y(x.size()), v = x;
    ASSERT_EQ(K::filter(x.data(), y.data(), 10000, a.st, 17), nuxStsNoErr);
    ASSERT_EQ(K::filterI(v.data(), 10000, b.st, 17), nuxStsNoErr);
    EXPECT_EQ(firstDiff(v, y), -1);
    EXPECT_TRUE(bitsEqual(a.dly(29), b.dly(29)));
}

// The accessors: the delay line given at creation comes back; SetDlyLine(NULL)
// clears it; SetTaps keeps the history and the one-sample index.
TYPED_TEST(State32sKinds, Accessors) {
    // Taps are exchanged in the middle of a stream: three one-sample calls, SetTaps, then a block
    // call over the rest.
    constexpr bool C = TypeParam::value;
    using K = Kind<C>;
    using D = typename K::D;
    Rng rng(51);
    const int L = 6;
    const std::vector<typename K::Tap> taps = randomTaps<typename K::Tap>(L, rng, 1000), taps2 = randomTaps<typename K::Tap>(L, rng, 90000);
    const std::vector<D> dly = randomData<D>(L, rng), x = randomData<D>(20, rng);
    Record<C> rec(true, taps, 0, dly.data());
    EXPECT_TRUE(bitsEqual(rec.dly(L), dly));
    SingleRateRef<typename K::Tap, D> m(taps, 0, dly);
    std::vector<D> y(x.size());
    for (int i = 0; i < 3; ++i) ASSERT_EQ(K::one(x[i], &y[i], rec.st, 3), nuxStsNoErr);
    // The outputs are dropped; the run only advances m.history to where the record's delay line
    // should be after three samples.
    m.run(std::vector<D>(x.begin(), x.begin() + 3), 3);
    ASSERT_EQ(K::setTaps(taps2.data(), rec.st, 5), nuxStsNoErr);
    // Built from the new taps and factor but the old history, which is what SetTaps has to
    // produce. The new taps reach up to 90000, so SetTaps must prepare them again and adjust the
    // factor 5 by its own shift.
    SingleRateRef<typename K::Tap, D> m2(taps2, 5, m.history);
    ASSERT_EQ(K::filter(x.data() + 3, y.data() + 3, 17, rec.st, 8), nuxStsNoErr);
    const std::vector<D> want = m2.run(std::vector<D>(x.begin() + 3, x.end()), 8);
    // Compares the 17 outputs made after the tap change.
    EXPECT_TRUE(bitsEqual(std::vector<D>(y.begin() + 3, y.end()), want));
    ASSERT_EQ(K::setDly(rec.st, nullptr), nuxStsNoErr);
    EXPECT_TRUE(bitsEqual(rec.dly(L), std::vector<D>(L)));
}

// Multi-rate records against the defining sum: factors and phases of every
// kind, input counts below, at and far above the staged count G + 1, and
// stream pieces of whole iterations.
TYPED_TEST(State32sKinds, MultiRateFollowsTheModel) {
    constexpr bool C = TypeParam::value;
    using K = Kind<C>;
    using D = typename K::D;
    Rng rng(61 + C);
    // Phases stay within 0 to U - 1 and 0 to D - 1. The rows include fewer taps than the up factor
    // (1 with U = 3, 3 with U = 7), where some outputs meet no tap at all and must be 0.
    struct Rate {
        int L, U, up, D, dp;
    } rates[] = {{1, 1, 0, 1, 0}, {9, 1, 0, 1, 0}, {1, 3, 0, 1, 0}, {5, 2, 1, 3, 2}, {7, 6, 0, 1, 0},
                 {16, 3, 2, 2, 1}, {30, 1, 0, 4, 3}, {13, 5, 4, 7, 6}, {40, 4, 1, 3, 0}, {3, 7, 2, 2, 0}};
    int round = 0;
    for (const Rate& r : rates) {
        // The history length is L / U rounded up: 5 taps with U = 2 need 3 input samples.
        const int P = (r.L + r.U - 1) / r.U;
        // The smallest multiple of 4 * D above P. For L = 5, U = 2, D = 3, P is 3 and G is 12.
        const int G = (P / (4 * r.D) + 1) * 4 * r.D;
        // Counts are in iterations, each reading D inputs and writing U outputs. With G = 12 and D
        // = 3 they are 1, 3, 4, 5 and 20, that is 3, 9, 12, 15 and 60 inputs around the staged
        // count of 13.
        for (int iters : {1, (G + 1) / r.D - 1, (G + 1) / r.D, (G + 1) / r.D + 1, 3 * (G + 1) / r.D + 7}) {
            if (iters < 1) continue;
            const std::vector<typename K::Tap> taps = randomTaps<typename K::Tap>(r.L, rng, round % 2 ? 70000 : 20000);
            const std::vector<D> dly = randomData<D>(std::size_t(P), rng);
            const std::vector<D> x = randomData<D>(std::size_t(iters * r.D), rng);
            MultiRateRef<typename K::Tap, D> m(taps, 1, r.U, r.up, r.D, r.dp, dly);
            const std::vector<D> want = m.run(x, iters, 15);
            // Even rounds pair the smaller taps with an allocated record, odd rounds the larger
            // ones with caller memory.
            Record<C> rec(round++ % 2 == 0, taps, 1, dly.data(), r.U, r.up, r.D, r.dp);
            Buffer<D> src(x, 2), dst(want.size(), 4);
            ASSERT_EQ(K::filter(src.data(), dst.data(), iters, rec.st, 15), nuxStsNoErr);
            ASSERT_EQ(firstDiff(dst.vec(), want), -1) << "L " << r.L << " U " << r.U << " D " << r.D << " iters " << iters;
            ASSERT_TRUE(bitsEqual(rec.dly(P), m.history));
            ASSERT_TRUE(src.guardsIntact() && dst.guardsIntact());
            // In place: numIters*D read, numIters*U written.
            Record<C> rec2(true, taps, 1, dly.data(), r.U, r.up, r.D, r.dp);
            std::vector<D> v = x;
            // The one buffer must hold whichever is larger, input or output. With U = 7 and D = 2
            // a single iteration reads 2 samples and writes 7.
            v.resize(std::size_t(iters * std::max(r.U, r.D)));
            Buffer<D> io(v, 0);
            ASSERT_EQ(K::filterI(io.data(), iters, rec2.st, 15), nuxStsNoErr);
            std::vector<D> got = io.vec();
            // When D is larger than U the buffer still holds old input behind the outputs, so that
            // tail is cut off before comparing.
            got.resize(want.size());
            ASSERT_EQ(firstDiff(got, want), -1);
        }
        // Pieces of whole iterations continue one filter.
        const std::vector<typename K::Tap> taps = randomTaps<typename K::Tap>(r.L, rng, 32766);
        auto fresh = [&] { return std::make_shared<Record<C>>(true, taps, 0, nullptr, r.U, r.up, r.D, r.dp); };
        // Takes a length in input samples and turns it into iterations; the value returned on
        // success counts outputs, not inputs.
        auto call = [&](const std::shared_ptr<Record<C>>& rc, const D* in, int len, D* out) -> int {
            const NuxStatus st = K::filter(in, out, len / r.D, rc->st, 12);
            return st == nuxStsNoErr ? len / r.D * r.U : st;
        };
        StreamCut cut;
        // Pieces must be multiples of D, since len / D would otherwise drop the remainder and the
        // stream would lose samples.
        cut.multiple = r.D;
        cut.rounds = 3;
        // Tells the cutter how much output room a piece needs: 6 inputs with U = 2 and D = 3 make
        // 4 outputs.
        cut.capacity = [&](int len) { return std::size_t(len / r.D * r.U); };
        expectCutsMatchOneCall<D>("multi-rate", randomData<D>(std::size_t(r.D * 60), rng), fresh, call, cut);
    }
}

// One up, one down and no phases give the single-rate filter.
TEST(State32s, MultiRateOfOneIsSingleRate) {
    Rng rng(71);
    const std::vector<Nux32s> taps = randomTaps<Nux32s>(23, rng, 50000);
    const std::vector<Nux16s> dly = randomData<Nux16s>(23, rng), x = randomData<Nux16s>(300, rng);
    // U = 1 is nonzero, so b really is created by the multi-rate call. Its history length is (23 +
    // 1 - 1) / 1 = 23, the same as for a, so the delay lines can be compared directly.
    Record<false> a(true, taps, -1, dly.data()), b(true, taps, -1, dly.data(), 1, 0, 1, 0);
    std::vector<Nux16s> ya(300), yb(300);
    ASSERT_EQ(nuxsFIR32s_16s_Sfs(x.data(), ya.data(), 300, a.st, 13), nuxStsNoErr);
    ASSERT_EQ(nuxsFIR32s_16s_Sfs(x.data(), yb.data(), 300, b.st, 13), nuxStsNoErr);
    EXPECT_EQ(ya, yb);
    EXPECT_EQ(a.dly(23), b.dly(23));
}

// Statuses in the order of the checks; nothing written on a failure.
TEST(State32s, StatusesInOrder) {
    // Many calls carry two wrong arguments at once; the status that comes back shows which check
    // runs first.
    const Nux32s taps[4] = {1, 2, 3, 4};
    Nux16s x[8] = {}, y[8];
    int size = 0;
    // The length is wrong too, yet the null pointer is reported.
    EXPECT_EQ(nuxsFIRGetStateSize32s_16s(0, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRGetStateSize32s_16s(0, &size), nuxStsFIRLenErr);
    // Length and up factor are both 0, and the length is reported.
    EXPECT_EQ(nuxsFIRMRGetStateSize32s_16s(0, 0, 1, &size), nuxStsFIRLenErr);
    EXPECT_EQ(nuxsFIRMRGetStateSize32s_16s(4, 1, 0, &size), nuxStsFIRMRFactorErr);
    EXPECT_EQ(size, 0);
    NuxsFIRState32s_16s* st = nullptr;
    EXPECT_EQ(nuxsFIRInitAlloc32s_16s(nullptr, taps, 0, 0, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRInitAlloc32s_16s(&st, nullptr, 0, 0, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRInitAlloc32s_16s(&st, taps, -1, 0, nullptr), nuxStsFIRLenErr);
    EXPECT_EQ(nuxsFIRInit32s_16s(&st, taps, 4, 0, nullptr, nullptr), nuxStsNullPtrErr);
    // With U = 0 the phase 5 is out of range as well; the factor is checked before the phase.
    EXPECT_EQ(nuxsFIRMRInitAlloc32s_16s(&st, taps, 4, 0, 0, 5, 1, 0, nullptr), nuxStsFIRMRFactorErr);
    // A phase must be below its factor, so 2 is already too large for U = 2.
    EXPECT_EQ(nuxsFIRMRInitAlloc32s_16s(&st, taps, 4, 0, 2, 2, 1, 0, nullptr), nuxStsFIRMRPhaseErr);
    EXPECT_EQ(nuxsFIRMRInitAlloc32s_16s(&st, taps, 4, 0, 2, 0, 3, -1, nullptr), nuxStsFIRMRPhaseErr);
    EXPECT_EQ(st, nullptr);
    {
        // The failure applies only within this scope, because the records created after it need
        // working allocation.
        MallocFailsAfter fail(0);
        EXPECT_EQ(nuxsFIRInitAlloc32s_16s(&st, taps, 4, 0, nullptr), nuxStsMemAllocErr);
        EXPECT_EQ(nuxsFIRMRInitAlloc32s_16s(&st, taps, 4, 0, 2, 0, 3, 1, nullptr), nuxStsMemAllocErr);
    }
    EXPECT_EQ(st, nullptr);

    Record<false> sr(true, {1, 2, 3, 4}, 0, nullptr), mr(true, {1, 2, 3, 4}, 0, nullptr, 2, 0, 3, 1);
    Record<true> other(true, {{1, 1}}, 0, nullptr);
    // A complex record passed as a real one. The pointer type no longer tells them apart, so the
    // library has to recognise the mismatch from the record itself.
    auto* foreign = reinterpret_cast<NuxsFIRState32s_16s*>(other.st);
    EXPECT_EQ(nuxsFIR32s_16s_Sfs(x, y, 8, nullptr, 0), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIR32s_16s_Sfs(nullptr, y, 0, sr.st, 0), nuxStsNullPtrErr);
    // A zero length is reported before the record is examined.
    EXPECT_EQ(nuxsFIR32s_16s_Sfs(x, y, 0, foreign, 0), nuxStsSizeErr);
    EXPECT_EQ(nuxsFIR32s_16s_Sfs(x, y, 8, foreign, 0), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsFIR32s_16s_ISfs(nullptr, 8, sr.st, 0), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIR32s_16s_ISfs(x, INT_MIN, foreign, 0), nuxStsSizeErr);
    EXPECT_EQ(nuxsFIR32s_16s_ISfs(x, 8, foreign, 0), nuxStsContextMatchErr);
    // One-sample filtering is for single-rate records only: the multi-rate record has the right
    // data type and is still refused.
    EXPECT_EQ(nuxsFIROne32s_16s_Sfs(1, y, mr.st, 0), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsFIROne32s_16s_Sfs(1, nullptr, sr.st, 0), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRSetTaps32s_16s(nullptr, sr.st, 0), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRSetTaps32s_16s(taps, foreign, 0), nuxStsContextMatchErr);
    int f = 0;
    EXPECT_EQ(nuxsFIRGetTaps32s_16s(sr.st, nullptr, &f), nuxStsNullPtrErr);
    // The cast is acceptable only because the call must fail before it writes; taps is a const
    // array, and storing into it would be undefined.
    EXPECT_EQ(nuxsFIRGetTaps32s_16s(sr.st, const_cast<Nux32s*>(taps), nullptr), nuxStsNullPtrErr);
    Nux32s t4[4];
    EXPECT_EQ(nuxsFIRGetTaps32s_16s(foreign, t4, &f), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsFIRSetDlyLine32s_16s(nullptr, x), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRSetDlyLine32s_16s(foreign, x), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsFIRGetDlyLine32s_16s(sr.st, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRGetDlyLine32s_16s(foreign, y), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsFIRFree32s_16s(nullptr), nuxStsNullPtrErr);
    // The refused Free must leave the record alive, since the destructor of other still releases
    // it through the right function.
    EXPECT_EQ(nuxsFIRFree32s_16s(foreign), nuxStsContextMatchErr);
    // The multi-rate in-place form without memory for its copy.
    std::vector<Nux16s> v(24, 5);
    {
        // The record mr exists already, so the failing allocation is the one made inside the call.
        // Its 8 iterations with D = 3 would read all 24 elements of v.
        MallocFailsAfter fail(0);
        EXPECT_EQ(nuxsFIR32s_16s_ISfs(v.data(), 8, mr.st, 0), nuxStsMemAllocErr);
    }
    EXPECT_EQ(v, std::vector<Nux16s>(24, 5));
    // ... and with more than 2^31 - 1 inputs to copy (2^15 iterations of 100000).
    Record<false> wide(true, {1, 2, 3}, 0, nullptr, 1, 0, 100000, 0);
    // 32768 * 100000 is 3276800000, above 2147483647. As v holds only 24 elements, the call has to
    // refuse the count before it touches any data.
    EXPECT_EQ(nuxsFIR32s_16s_ISfs(v.data(), 1 << 15, wide.st, 0), nuxStsMemAllocErr);
    EXPECT_EQ(v, std::vector<Nux16s>(24, 5));
    // A record in caller memory: Free returns 0 and leaves the memory alone.
    int sz = 0;
    ASSERT_EQ(nuxsFIRGetStateSize32s_16s(4, &sz), nuxStsNoErr);
    std::vector<Nux8u> mem(static_cast<std::size_t>(sz));
    ASSERT_EQ(nuxsFIRInit32s_16s(&st, taps, 4, 0, nullptr, mem.data()), nuxStsNoErr);
    // Taken after Init, so the comparison below covers the finished record.
    const std::vector<Nux8u> before = mem;
    EXPECT_EQ(nuxsFIRFree32s_16s(st), nuxStsNoErr);
    EXPECT_EQ(mem, before);
}

}  // namespace
