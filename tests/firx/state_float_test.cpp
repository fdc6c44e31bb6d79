// FIR states with 32s taps made from float taps: the conversion of the taps
// to integers and an exponent, the records it makes (filtering as the 32s
// record of the converted integers), taps read back, sizes, and statuses.
#include <climits>
#include <cmath>

#include "state32s_model.h"
#include "support/alloc_fail.h"

using namespace nuxs::test;
using namespace nuxs::test::firx;

namespace {

constexpr int kHeaderGrowth = sizeof(void*) == 4 ? 0 : 32;

struct Converted {
    std::vector<Nux32s> ints;
    int factor;
};

Converted convertedBy(NuxsFIRState32s_16s* st, int L) {
    Converted c{std::vector<Nux32s>(std::size_t(L)), 0};
    EXPECT_EQ(nuxsFIRGetTaps32s_16s(st, c.ints.data(), &c.factor), nuxStsNoErr);
    return c;
}

// The conversion, single rate: the integers are stored as they are.
TEST(StateFloatTaps, Conversion) {
    const float nan = NAN, inf = INFINITY;
    struct Row {
        std::vector<float> taps;
        std::vector<Nux32s> ints;
        int k;
    } rows[] = {
        {{0.5f, -0.25f}, {16384, -8192}, -15},
        {{1.0f}, {16384}, -14},
        {{65536.0f}, {16384}, 2},
        {{0.1f}, {26214}, -18},
        {{16384.5f, -1.5f}, {16385, -2}, 0},  // halves away from zero
        {{32767.0f}, {32767}, 0},
        {{0, 0, -0.0f}, {0, 0, 0}, 0},
        {{nan, 1.0f}, {INT_MIN, 1}, 0},  // a first part that is not a number: k = 0
        {{2.0f, nan, 1e10f}, {0, INT_MIN, 19073}, 19},
        {{1.0f, inf}, {1, INT_MIN}, 0},
        {{-inf, 1e10f}, {INT_MIN, INT_MIN}, 0},  // 1e10 unscaled leaves the 32-bit range
    };
    for (const Row& r : rows) {
        NuxsFIRState32s_16s* st = nullptr;
        ASSERT_EQ(nuxsFIRInitAlloc32s_16s32f(&st, r.taps.data(), int(r.taps.size()), nullptr), nuxStsNoErr);
        const Converted c = convertedBy(st, int(r.taps.size()));
        EXPECT_EQ(c.ints, r.ints) << "first tap " << r.taps[0];
        EXPECT_EQ(c.factor, r.k) << "first tap " << r.taps[0];
        EXPECT_EQ(nuxsFIRFree32s_16s(st), nuxStsNoErr);
    }
    // Read back as floats: the integers times 2^k, exactly here.
    NuxsFIRState32s_16s* st = nullptr;
    const float taps[2] = {0.5f, -0.25f};
    ASSERT_EQ(nuxsFIRInitAlloc32s_16s32f(&st, taps, 2, nullptr), nuxStsNoErr);
    float back[2];
    ASSERT_EQ(nuxsFIRGetTaps32s_16s32f(st, back), nuxStsNoErr);
    EXPECT_EQ(back[0], 0.5f);
    EXPECT_EQ(back[1], -0.25f);
    EXPECT_EQ(nuxsFIRFree32s_16s(st), nuxStsNoErr);
}

// Magnitudes so small that 2^-k leaves the single-precision range still
// convert to integers of 15 bits (the products are formed exactly).
TEST(StateFloatTaps, TinyTapsStayRepresentable) {
    const float taps[3] = {1e-39f, -3e-40f, 0};
    NuxsFIRState32s_16s* st = nullptr;
    ASSERT_EQ(nuxsFIRInitAlloc32s_16s32f(&st, taps, 3, nullptr), nuxStsNoErr);
    const Converted c = convertedBy(st, 3);
    EXPECT_GE(c.ints[0], 16384);
    EXPECT_LE(c.ints[0], 32767);
    EXPECT_EQ(c.ints[2], 0);
    EXPECT_LT(c.factor, -140);
    EXPECT_NEAR(std::ldexp(double(c.ints[1]), c.factor), double(taps[1]), std::ldexp(1.0, c.factor));
    EXPECT_EQ(nuxsFIRFree32s_16s(st), nuxStsNoErr);
}

TEST(StateFloatTaps, ComplexConversionAndMultiRate) {
    const Nux32fc taps[2] = {{0.5f, 0.125f}, {-0.25f, 0}};
    NuxsFIRState32sc_16sc* st = nullptr;
    ASSERT_EQ(nuxsFIRInitAlloc32sc_16sc32fc(&st, taps, 2, nullptr), nuxStsNoErr);
    Nux32sc ints[2];
    int f = 0;
    ASSERT_EQ(nuxsFIRGetTaps32sc_16sc(st, ints, &f), nuxStsNoErr);
    EXPECT_EQ(f, -15);
    EXPECT_EQ(ints[0].re, 16384);
    EXPECT_EQ(ints[0].im, 4096);
    EXPECT_EQ(ints[1].re, -8192);
    Nux32fc back[2];
    ASSERT_EQ(nuxsFIRGetTaps32sc_16sc32fc(st, back), nuxStsNoErr);
    EXPECT_EQ(back[0].im, 0.125f);
    EXPECT_EQ(back[1].re, -0.25f);
    EXPECT_EQ(nuxsFIRFree32sc_16sc(st), nuxStsNoErr);
    // Multi-rate: 32767 is prepared to 16383 with factor 1.
    const float big[1] = {32767.0f};
    NuxsFIRState32s_16s* mr = nullptr;
    ASSERT_EQ(nuxsFIRMRInitAlloc32s_16s32f(&mr, big, 1, 2, 0, 3, 1, nullptr), nuxStsNoErr);
    const Converted c = convertedBy(mr, 1);
    EXPECT_EQ(c.ints[0], 16383);
    EXPECT_EQ(c.factor, 1);
    EXPECT_EQ(nuxsFIRFree32s_16s(mr), nuxStsNoErr);
}

// The real and complex forms with float taps, for the tests that run both.
template <bool C>
struct FloatApi;
#define NUXS_FLOAT_TAPS_API(C, k, kf, Tf_, Tap_, D_)                   \
    template <>                                                     \
    struct FloatApi<C> {                                            \
        using Tf = Tf_;                                             \
        using Tap = Tap_;                                           \
        using D = D_;                                               \
        using St = NuxsFIRState##k;                                 \
        static constexpr auto size = nuxsFIRGetStateSize##kf;       \
        static constexpr auto init = nuxsFIRInit##kf;               \
        static constexpr auto mrSize = nuxsFIRMRGetStateSize##kf;   \
        static constexpr auto mrInit = nuxsFIRMRInit##kf;           \
        static constexpr auto mrInitAlloc = nuxsFIRMRInitAlloc##kf; \
        static constexpr auto setTaps = nuxsFIRSetTaps##kf;         \
        static constexpr auto getTapsF = nuxsFIRGetTaps##kf;        \
        static constexpr auto getTaps = nuxsFIRGetTaps##k;          \
        static constexpr auto run = nuxsFIR##k##_Sfs;               \
        static constexpr auto release = nuxsFIRFree##k;             \
    };
NUXS_FLOAT_TAPS_API(false, 32s_16s, 32s_16s32f, Nux32f, Nux32s, Nux16s)
NUXS_FLOAT_TAPS_API(true, 32sc_16sc, 32sc_16sc32fc, Nux32fc, Nux32sc, Nux16sc)
#undef NUXS_FLOAT_TAPS_API

template <bool C>
struct ConvertedOf {
    std::vector<typename FloatApi<C>::Tap> ints;
    int factor;
};

// The integers of a record and, read back as floats, the given taps to
// within one unit of the taps factor.
template <bool C>
ConvertedOf<C> checkedConversion(typename FloatApi<C>::St* st, const std::vector<typename FloatApi<C>::Tf>& taps) {
    using A = FloatApi<C>;
    const int L = int(taps.size());
    ConvertedOf<C> c{std::vector<typename A::Tap>(std::size_t(L)), 0};
    EXPECT_EQ(A::getTaps(st, c.ints.data(), &c.factor), nuxStsNoErr);
    std::vector<typename A::Tf> back(static_cast<std::size_t>(L));
    EXPECT_EQ(A::getTapsF(st, back.data()), nuxStsNoErr);
    const double unit = std::ldexp(1.0, c.factor);
    for (int i = 0; i < L; ++i)
        for (int k = 0; k < Parts<typename A::Tf>::K; ++k) {
            const double want = double(part(taps[std::size_t(i)], k));
            EXPECT_NEAR(std::ldexp(double(part(c.ints[std::size_t(i)], k)), c.factor), want, unit) << "tap " << i;
            EXPECT_NEAR(double(part(back[std::size_t(i)], k)), want, unit) << "tap " << i;
        }
    return c;
}

template <class T>
class StateFloatForms : public ::testing::Test {};
using FloatForms = ::testing::Types<std::false_type, std::true_type>;
TYPED_TEST_SUITE(StateFloatForms, FloatForms);

// A record made from float taps filters as the 32s record of its converted
// integers, single-rate and multi-rate, from the library and caller memory;
// SetTaps converts the new taps and keeps the history.
TYPED_TEST(StateFloatForms, FiltersAsItsIntegers) {
    constexpr bool C = TypeParam::value;
    using A = FloatApi<C>;
    using Tf = typename A::Tf;
    using Tap = typename A::Tap;
    using D = typename A::D;
    Rng rng(81 + C);
    for (int L : {1, 6, 37}) {
        const std::vector<Tf> taps = randomElems<Tf>(std::size_t(L), rng, -3, 3);
        const std::vector<Tf> taps2 = randomElems<Tf>(std::size_t(L), rng, -0.01, 0.01);
        const std::vector<D> dly = randomData<D>(std::size_t(L), rng), x = randomData<D>(500, rng);
        int size = 0;
        ASSERT_EQ(A::size(L, &size), nuxStsNoErr);
        Buffer<Nux8u> mem(std::size_t(size), 3);
        typename A::St* st = nullptr;
        ASSERT_EQ(A::init(&st, taps.data(), L, dly.data(), mem.data()), nuxStsNoErr);
        const ConvertedOf<C> c = checkedConversion<C>(st, taps);
        SingleRateRef<Tap, D> m(c.ints, c.factor, dly, false);
        // Scale factors that leave most outputs within 16 bits.
        std::vector<D> y(500);
        ASSERT_EQ(A::run(x.data(), y.data(), 500, st, c.factor + 16), nuxStsNoErr);
        EXPECT_EQ(firstDiff(y, m.run(x, c.factor + 16)), -1) << "L " << L;
        ASSERT_EQ(A::setTaps(taps2.data(), st), nuxStsNoErr);
        const ConvertedOf<C> c2 = checkedConversion<C>(st, taps2);
        SingleRateRef<Tap, D> m2(c2.ints, c2.factor, m.history, false);
        ASSERT_EQ(A::run(x.data(), y.data(), 500, st, c2.factor + 16), nuxStsNoErr);
        EXPECT_EQ(firstDiff(y, m2.run(x, c2.factor + 16)), -1) << "L " << L << " after SetTaps";
        EXPECT_EQ(A::release(st), nuxStsNoErr);
        EXPECT_TRUE(mem.guardsIntact());

        int mrSize = 0;
        ASSERT_EQ(A::mrSize(L, 3, 2, &mrSize), nuxStsNoErr);
        Buffer<Nux8u> mrMem(std::size_t(mrSize), 5);
        const int P = (L + 2) / 3;
        const std::vector<D> mrDly(dly.begin(), dly.begin() + P);
        for (bool own : {false, true}) {
            if (own) {
                ASSERT_EQ(A::mrInitAlloc(&st, taps.data(), L, 3, 2, 2, 1, dly.data()), nuxStsNoErr);
            } else {
                ASSERT_EQ(A::mrInit(&st, taps.data(), L, 3, 2, 2, 1, dly.data(), mrMem.data()), nuxStsNoErr);
            }
            const ConvertedOf<C> cm = checkedConversion<C>(st, taps);
            MultiRateRef<Tap, D> mm(cm.ints, cm.factor, 3, 2, 2, 1, mrDly);
            std::vector<D> ym(3 * 250);
            ASSERT_EQ(A::run(x.data(), ym.data(), 250, st, cm.factor + 15), nuxStsNoErr);
            EXPECT_EQ(firstDiff(ym, mm.run(x, 250, cm.factor + 15)), -1) << "L " << L << " own " << own;
            ASSERT_EQ(A::setTaps(taps2.data(), st), nuxStsNoErr);
            const ConvertedOf<C> cm2 = checkedConversion<C>(st, taps2);
            MultiRateRef<Tap, D> mm2(cm2.ints, cm2.factor, 3, 2, 2, 1, mm.history);
            ASSERT_EQ(A::run(x.data(), ym.data(), 250, st, cm2.factor + 15), nuxStsNoErr);
            EXPECT_EQ(firstDiff(ym, mm2.run(x, 250, cm2.factor + 15)), -1) << "L " << L << " own " << own << " after SetTaps";
            if (own) {
                EXPECT_EQ(A::release(st), nuxStsNoErr);
            }
            EXPECT_TRUE(mrMem.guardsIntact());
        }
    }
}

TEST(StateFloatTaps, SizesAndTheRecordsOfThe32sForms) {
    int s = 0;
    ASSERT_EQ(nuxsFIRMRGetStateSize32s_16s32f(5, 2, 3, &s), nuxStsNoErr);
    EXPECT_EQ(s, 820 + kHeaderGrowth);
    ASSERT_EQ(nuxsFIRMRGetStateSize32sc_16sc32fc(5, 2, 3, &s), nuxStsNoErr);
    EXPECT_EQ(s, 1224 + kHeaderGrowth);
    ASSERT_EQ(nuxsFIRGetStateSize32sc_16sc32fc(5, &s), nuxStsNoErr);
    EXPECT_EQ(s, 16480 + 208 + kHeaderGrowth);
    EXPECT_EQ(nuxsFIRMRGetStateSize32s_16s32f(0, 0, 0, &s), nuxStsFIRLenErr);
    EXPECT_EQ(nuxsFIRMRGetStateSize32s_16s32f(3, 1, 0, &s), nuxStsFIRMRFactorErr);
    EXPECT_EQ(nuxsFIRMRGetStateSize32sc_16sc32fc(200000000, 1, 1, &s), nuxStsMemAllocErr);  // beyond 2^31 - 1

    // SetTaps from floats on a multi-rate record of the 32s forms, laid out in
    // exactly the 32s size: nothing written beyond it.
    int size32 = 0;
    ASSERT_EQ(nuxsFIRMRGetStateSize32s_16s(7, 2, 3, &size32), nuxStsNoErr);
    Buffer<Nux8u> mem(std::size_t(size32), 0);
    const Nux32s ints[7] = {1, 2, 3, 4, 5, 6, 7};
    NuxsFIRState32s_16s* st = nullptr;
    ASSERT_EQ(nuxsFIRMRInit32s_16s(&st, ints, 7, 0, 2, 1, 3, 2, nullptr, mem.data()), nuxStsNoErr);
    const float taps[7] = {0.5f, 1, -2, 3, 0, 0.25f, 7};
    ASSERT_EQ(nuxsFIRSetTaps32s_16s32f(taps, st), nuxStsNoErr);
    EXPECT_TRUE(mem.guardsIntact());
    float back[7];
    ASSERT_EQ(nuxsFIRGetTaps32s_16s32f(st, back), nuxStsNoErr);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(back[i], taps[i]);
    // GetTaps of a record with 32s taps and factor 3: the integers times 8.
    NuxsFIRState32s_16s* sr = nullptr;
    ASSERT_EQ(nuxsFIRInitAlloc32s_16s(&sr, ints, 7, 3, nullptr), nuxStsNoErr);
    ASSERT_EQ(nuxsFIRGetTaps32s_16s32f(sr, back), nuxStsNoErr);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(back[i], float(8 * ints[i]));
    // SetTaps of a single-rate record: converted, unshifted, the history kept.
    ASSERT_EQ(nuxsFIRSetTaps32s_16s32f(taps, sr), nuxStsNoErr);
    const Converted c = convertedBy(sr, 7);
    EXPECT_EQ(c.factor, -12);
    EXPECT_EQ(c.ints[6], 28672);
    EXPECT_EQ(nuxsFIRFree32s_16s(sr), nuxStsNoErr);
}

TEST(StateFloatTaps, StatusesInOrder) {
    const float taps[4] = {1, 2, 3, 4};
    NuxsFIRState32s_16s* st = nullptr;
    EXPECT_EQ(nuxsFIRInitAlloc32s_16s32f(nullptr, taps, 0, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRInitAlloc32s_16s32f(&st, taps, 0, nullptr), nuxStsFIRLenErr);
    EXPECT_EQ(nuxsFIRInit32s_16s32f(&st, taps, 4, nullptr, nullptr), nuxStsNullPtrErr);
    // Multi-rate InitAlloc: the size query's statuses, the taps, the block,
    // then the state pointer and the phases.
    EXPECT_EQ(nuxsFIRMRInitAlloc32s_16s32f(nullptr, nullptr, 0, 1, 0, 1, 0, nullptr), nuxStsFIRLenErr);
    EXPECT_EQ(nuxsFIRMRInitAlloc32s_16s32f(nullptr, nullptr, 4, 0, 0, 1, 0, nullptr), nuxStsFIRMRFactorErr);
    EXPECT_EQ(nuxsFIRMRInitAlloc32s_16s32f(nullptr, nullptr, 4, 1, 0, 1, 0, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRMRInitAlloc32s_16s32f(nullptr, taps, 4, 1, 0, 1, 0, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRMRInitAlloc32s_16s32f(&st, taps, 4, 2, 2, 1, 0, nullptr), nuxStsFIRMRPhaseErr);
    {
        MallocFailsAfter fail(0);
        EXPECT_EQ(nuxsFIRMRInitAlloc32s_16s32f(&st, taps, 4, 2, 2, 1, 0, nullptr), nuxStsMemAllocErr);
        EXPECT_EQ(nuxsFIRInitAlloc32s_16s32f(&st, taps, 4, nullptr), nuxStsMemAllocErr);
    }
    EXPECT_EQ(st, nullptr);
    // Multi-rate Init: the pointers, the size query's statuses, the phases;
    // nothing written into the buffer on a failure.
    Buffer<Nux8u> mem(4096, 0);
    mem.fillPattern();
    EXPECT_EQ(nuxsFIRMRInit32s_16s32f(&st, taps, 4, 2, 0, 3, 0, nullptr, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRMRInit32s_16s32f(&st, nullptr, 4, 2, 0, 3, 0, nullptr, mem.data()), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRMRInit32s_16s32f(&st, taps, -4, 2, 0, 3, 0, nullptr, mem.data()), nuxStsFIRLenErr);
    EXPECT_EQ(nuxsFIRMRInit32s_16s32f(&st, taps, 4, 2, 0, 0, 0, nullptr, mem.data()), nuxStsFIRMRFactorErr);
    EXPECT_EQ(nuxsFIRMRInit32s_16s32f(&st, taps, 4, 2, 0, 3, 3, nullptr, mem.data()), nuxStsFIRMRPhaseErr);
    EXPECT_TRUE(mem.untouched());
    EXPECT_EQ(st, nullptr);
    // SetTaps and GetTaps: the pointers, then the id.
    NuxsFIRState32sc_16sc* other = nullptr;
    const Nux32sc c[1] = {{1, 1}};
    ASSERT_EQ(nuxsFIRInitAlloc32sc_16sc(&other, c, 1, 0, nullptr), nuxStsNoErr);
    auto* foreign = reinterpret_cast<NuxsFIRState32s_16s*>(other);
    float back[4];
    EXPECT_EQ(nuxsFIRSetTaps32s_16s32f(nullptr, foreign), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRSetTaps32s_16s32f(taps, foreign), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsFIRGetTaps32s_16s32f(foreign, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRGetTaps32s_16s32f(foreign, back), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsFIRFree32sc_16sc(other), nuxStsNoErr);
}

}  // namespace
