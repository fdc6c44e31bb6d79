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

// A record made from float taps filters as the 32s record of its converted
// integers, single-rate and multi-rate, from the library and caller memory.
TEST(StateFloatTaps, FiltersAsItsIntegers) {
    Rng rng(81);
    for (int L : {1, 6, 37}) {
        const std::vector<float> taps = randomElems<float>(std::size_t(L), rng, -3, 3);
        const std::vector<Nux16s> dly = randomData<Nux16s>(std::size_t(L), rng), x = randomData<Nux16s>(500, rng);
        int size = 0;
        ASSERT_EQ(nuxsFIRGetStateSize32s_16s32f(L, &size), nuxStsNoErr);
        Buffer<Nux8u> mem(std::size_t(size), 3);
        NuxsFIRState32s_16s* st = nullptr;
        ASSERT_EQ(nuxsFIRInit32s_16s32f(&st, taps.data(), L, dly.data(), mem.data()), nuxStsNoErr);
        const Converted c = convertedBy(st, L);
        SingleRateRef<Nux32s, Nux16s> m(c.ints, c.factor, dly, false);
        std::vector<Nux16s> y(500);
        ASSERT_EQ(nuxsFIR32s_16s_Sfs(x.data(), y.data(), 500, st, -12), nuxStsNoErr);
        EXPECT_EQ(y, m.run(x, -12)) << "L " << L;
        EXPECT_EQ(nuxsFIRFree32s_16s(st), nuxStsNoErr);
        EXPECT_TRUE(mem.guardsIntact());

        int mrSize = 0;
        ASSERT_EQ(nuxsFIRMRGetStateSize32s_16s32f(L, 3, 2, &mrSize), nuxStsNoErr);
        Buffer<Nux8u> mrMem(std::size_t(mrSize), 5);
        const int P = (L + 2) / 3;
        ASSERT_EQ(nuxsFIRMRInit32s_16s32f(&st, taps.data(), L, 3, 2, 2, 1, dly.data(), mrMem.data()), nuxStsNoErr);
        const Converted cm = convertedBy(st, L);
        MultiRateRef<Nux32s, Nux16s> mm(cm.ints, cm.factor, 3, 2, 2, 1, std::vector<Nux16s>(dly.begin(), dly.begin() + P));
        std::vector<Nux16s> ym(3 * 250);
        ASSERT_EQ(nuxsFIR32s_16s_Sfs(x.data(), ym.data(), 250, st, -10), nuxStsNoErr);
        EXPECT_EQ(ym, mm.run(x, 250, -10)) << "L " << L;
        EXPECT_TRUE(mrMem.guardsIntact());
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
