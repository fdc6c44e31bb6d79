// The stateless 16-bit direct forms: the one-sample forms bit for bit
// against an integer model (32-bit two's complement sums that wrap, the
// rounding shift, shifts of 32 and more giving 0); the vector forms against
// the 32f_16s state they are defined by, with the delay line written back
// rounded (arbitrary order) or truncated (cascades); statuses in order.
#include <climits>
#include <cstring>

#include "iir_test.h"
#include "support/alloc_fail.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::iir;

// ---- the integer model ----

std::int32_t wrap(std::int64_t v) { return std::int32_t(std::uint32_t(std::uint64_t(v))); }
Nux16s sat16(std::int32_t v) { return Nux16s(std::max(-32768, std::min(32767, v))); }

// acc / 2^s to nearest, halves to even, with the bias added in wrapping
// arithmetic; 0 from a shift of 32 on (at most half a unit is left).
std::int32_t shiftEven(std::int32_t acc, int s) {
    if (s == 0) return acc;
    if (s >= 32) return 0;
    const std::int64_t bias = (std::int64_t(1) << (s - 1)) - 1 + ((acc >> s) & 1);
    return wrap(std::int64_t(acc) + bias) >> s;
}

std::int32_t modelArb(Nux16s x, const std::vector<Nux16s>& t, int N, std::vector<std::int32_t>& d) {
    const int s = t[std::size_t(N) + 1];
    if (N == 0) {
        const std::int32_t bx = wrap(std::int64_t(t[0]) * x);
        if (s == 0) return bx;
        if (s >= 32) return 0;
        return wrap(std::int64_t(bx) + (std::int64_t(1) << (s - 1))) >> s;
    }
    const std::int32_t y = shiftEven(wrap(std::int64_t(t[0]) * x + d[0]), s);
    for (int i = 0; i < N; ++i) {
        const std::int64_t next = i + 1 < N ? d[std::size_t(i) + 1] : 0;
        d[std::size_t(i)] = wrap(std::int64_t(t[std::size_t(i) + 1]) * x - std::int64_t(t[std::size_t(N + 2 + i)]) * y + next);
    }
    return y;
}

std::int32_t modelBq(Nux16s x16, const std::vector<Nux16s>& t, int B, std::vector<std::int32_t>& d) {
    std::int32_t x = x16;
    for (int k = 0; k < B; ++k) {
        const Nux16s* c = &t[std::size_t(6 * k)];
        std::int32_t& d0 = d[std::size_t(2 * k)];
        std::int32_t& d1 = d[std::size_t(2 * k + 1)];
        const std::int32_t y = shiftEven(wrap(std::int64_t(c[0]) * x + d0), c[3]);
        d0 = wrap(std::int64_t(c[1]) * x + d1 - std::int64_t(c[4]) * y);
        d1 = wrap(std::int64_t(c[2]) * x - std::int64_t(c[5]) * y);
        x = y;
    }
    return x;
}

TEST(IirDirect, OneSampleExamples) {
    struct Row {
        std::vector<Nux16s> taps;
        int order;
        std::vector<Nux16s> in, out;
    };
    const Row rows[] = {
        {{1, 0, 1, 0}, 1, {1, 3, -1, -3, 5}, {0, 2, 0, -2, 2}},  // halves to even
        {{1, 1}, 0, {1, 3, -1, 5}, {1, 2, 0, 3}},                // order 0: halves upward
        {{1, 0, 0, 0}, 1, {5}, {5}},                             // s = 0: the accumulator itself
    };
    for (const Row& r : rows) {
        std::vector<Nux32s> d(std::size_t(std::max(r.order, 1)), 0);
        for (std::size_t i = 0; i < r.in.size(); ++i) {
            Nux16s y = 0;
            ASSERT_EQ(nuxsIIROne_Direct_16s(r.in[i], &y, r.taps.data(), r.order, d.data()), nuxStsNoErr);
            EXPECT_EQ(y, r.out[i]) << "order " << r.order << ", input " << i;
        }
    }
    // A saturated output, with the delay line updated from the 32-bit one.
    const Nux16s sat[] = {32767, 0, 0, 1};
    Nux32s d[1] = {0};
    Nux16s y = 0;
    ASSERT_EQ(nuxsIIROne_Direct_16s(32767, &y, sat, 1, d), nuxStsNoErr);
    EXPECT_EQ(y, 32767);
    EXPECT_EQ(d[0], -32767 * 32767);
    // A sum beyond 32 bits wraps: 2147483647 + 1 is -2147483648.
    const Nux16s one[] = {1, 0, 0, 0};
    d[0] = 2147483647;
    ASSERT_EQ(nuxsIIROne_Direct_16s(1, &y, one, 1, d), nuxStsNoErr);
    EXPECT_EQ(y, -32768);
    // A cascade hands the first section's unsaturated output on: 200 * 300
    // leaves 16 bits, and the second section's shift of 2 brings it back.
    const Nux16s bq[] = {200, 0, 0, 0, 0, 0, 1, 0, 0, 2, 0, 0};
    Nux32s dq[4] = {};
    ASSERT_EQ(nuxsIIROne_BiQuadDirect_16s(300, &y, bq, 2, dq), nuxStsNoErr);
    EXPECT_EQ(y, 15000);
}

// Random taps over the whole 16-bit range, shifts 0..40 (the largest ones
// give 0), delay lines over the whole 32-bit range: every sum wraps somewhere.
TEST(IirDirect, OneSampleFormsMatchTheIntegerModel) {
    Rng rng(0xd1);
    for (int round = 0; round < 200; ++round) {
        const bool biquad = round % 2 == 1;
        const int n = biquad ? 1 + round % 4 : round % 7;
        std::vector<Nux16s> t = rng.ints<Nux16s>(std::size_t(biquad ? 6 * n : 2 * n + 2), -32768, 32767);
        const int maxShift = round % 5 == 0 ? 40 : 16;
        if (biquad)
            for (int k = 0; k < n; ++k) t[std::size_t(6 * k + 3)] = rng.uniformInt<Nux16s>(0, Nux16s(maxShift));
        else
            t[std::size_t(n) + 1] = rng.uniformInt<Nux16s>(0, Nux16s(maxShift));
        const int dl = biquad ? 2 * n : n;
        std::vector<Nux32s> d = rng.ints<Nux32s>(std::size_t(std::max(dl, 1)), INT_MIN, INT_MAX);
        std::vector<std::int32_t> md(d.begin(), d.end());
        for (int i = 0; i < 50; ++i) {
            Nux16s x = rng.uniformInt<Nux16s>(-32768, 32767), y = 0;
            const Nux16s want = sat16(biquad ? modelBq(x, t, n, md) : modelArb(x, t, n, md));
            const bool inPlace = i % 2 == 1;
            NuxStatus st;
            if (biquad)
                st = inPlace ? nuxsIIROne_BiQuadDirect_16s_I(&x, t.data(), n, d.data())
                             : nuxsIIROne_BiQuadDirect_16s(x, &y, t.data(), n, d.data());
            else
                st = inPlace ? nuxsIIROne_Direct_16s_I(&x, t.data(), n, d.data())
                             : nuxsIIROne_Direct_16s(x, &y, t.data(), n, d.data());
            ASSERT_EQ(st, nuxStsNoErr);
            ASSERT_EQ(inPlace ? x : y, want) << "round " << round << ", sample " << i;
            ASSERT_TRUE(std::equal(md.begin(), md.begin() + dl, d.begin())) << "round " << round << ", sample " << i;
        }
    }
}

TEST(IirDirect, Checks) {
    const Nux16s arb[] = {1, 2, 1, 3};       // order 1, s = 1
    const Nux16s neg[] = {1, 2, -1, 3};      // order 1, s = -1
    const Nux16s bq[] = {1, 0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0};  // the second section's shift negative
    Nux16s x[4] = {1, 2, 3, 4}, y[4] = {7, 7, 7, 7};
    Nux32s d[4] = {5, 6, 7, 8};
    const Nux16s y0[4] = {7, 7, 7, 7};
    const Nux32s d0[4] = {5, 6, 7, 8};
    EXPECT_EQ(nuxsIIR_Direct_16s(nullptr, y, 4, arb, -1, d), nuxStsIIROrderErr);  // the order first
    EXPECT_EQ(nuxsIIR_Direct_16s(nullptr, y, 4, arb, 1, d), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsIIR_Direct_16s(x, y, 4, nullptr, 1, d), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsIIR_Direct_16s(x, y, 4, arb, 1, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsIIR_Direct_16s(x, nullptr, 4, arb, 1, d), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsIIR_Direct_16s(x, y, 0, neg, 1, d), nuxStsScaleRangeErr);  // the shift before the length
    EXPECT_EQ(nuxsIIR_Direct_16s(x, y, 0, arb, 1, d), nuxStsSizeErr);
    EXPECT_EQ(nuxsIIR_Direct_16s_I(x, -1, arb, 1, d), nuxStsSizeErr);
    EXPECT_EQ(nuxsIIROne_Direct_16s(1, y, arb, -1, d), nuxStsIIROrderErr);
    EXPECT_EQ(nuxsIIROne_Direct_16s(1, nullptr, arb, 1, d), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsIIROne_Direct_16s(1, y, arb, 1, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsIIROne_Direct_16s(1, y, neg, 1, d), nuxStsScaleRangeErr);
    EXPECT_EQ(nuxsIIROne_Direct_16s_I(nullptr, arb, -1, d), nuxStsNullPtrErr);  // in place: pSrcDst before all
    EXPECT_EQ(nuxsIIR_BiQuadDirect_16s(x, y, 4, bq, 0, d), nuxStsIIROrderErr);
    EXPECT_EQ(nuxsIIR_BiQuadDirect_16s(x, y, 4, nullptr, 2, d), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsIIR_BiQuadDirect_16s(x, y, 0, bq, 2, d), nuxStsSizeErr);  // the length before the shifts
    EXPECT_EQ(nuxsIIR_BiQuadDirect_16s(x, y, 4, bq, 2, d), nuxStsScaleRangeErr);
    EXPECT_EQ(nuxsIIR_BiQuadDirect_16s_I(x, 4, bq, 2, d), nuxStsScaleRangeErr);
    EXPECT_EQ(nuxsIIROne_BiQuadDirect_16s(1, y, bq, 0, d), nuxStsIIROrderErr);
    EXPECT_EQ(nuxsIIROne_BiQuadDirect_16s(1, y, nullptr, 2, d), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsIIROne_BiQuadDirect_16s(1, y, bq, 2, d), nuxStsScaleRangeErr);  // no section's line touched
    EXPECT_EQ(nuxsIIROne_BiQuadDirect_16s_I(nullptr, bq, 0, d), nuxStsNullPtrErr);
    {
        MallocFailsAfter fail(0);
        EXPECT_EQ(nuxsIIR_Direct_16s(x, y, 4, arb, 1, d), nuxStsMemAllocErr);
        EXPECT_EQ(nuxsIIR_BiQuadDirect_16s(x, y, 4, bq, 2, d), nuxStsMemAllocErr);  // the state before the shifts
    }
    // A temporary state beyond an int: -9, with no shift read.
    EXPECT_EQ(nuxsIIR_BiQuadDirect_16s(x, y, 4, bq, 1 << 29, d), nuxStsMemAllocErr);
    EXPECT_TRUE(std::equal(y, y + 4, y0) && std::equal(d, d + 4, d0)) << "a failed call wrote";
}

// ---- the vector forms ----

// The delay line back in accumulator units: rounded to nearest, halves to
// even (arbitrary order), or truncated (cascades), then saturated.
Nux32s backRounded(float df, int s) {
    const LD v = std::ldexp(LD(df), s);
    LD r = std::floor(v);
    if (v - r > 0.5L || (v - r == 0.5L && std::fmod(r, 2.0L) != 0)) r += 1;
    return Nux32s(std::max(LD(INT_MIN), std::min(LD(INT_MAX), r)));
}
Nux32s backTruncated(float df, int s) {
    const LD v = std::ldexp(LD(df), s);
    if (v >= 2147483648.0L) return INT_MAX;
    if (v >= -2147483648.0L) return Nux32s(std::trunc(v));
    return INT_MIN;
}

// The vector forms run a 32f_16s state with taps b 2^-s, a0 = 1, a 2^-s and
// the delay line d 2^-s: the same state, built here through the exports,
// gives the same outputs, and its delay line written back the new one.
TEST(IirDirect, VectorFormsAreTheSinglePrecisionState) {
    Rng rng(0xd2);
    for (int round = 0; round < 60; ++round) {
        const bool biquad = round % 2 == 1;
        const int n = biquad ? 1 + round % 3 : round % 6;
        const int len = round % 3 == 0 ? 2500 : 1 + round * 7;
        std::vector<Nux16s> t = rng.ints<Nux16s>(std::size_t(biquad ? 6 * n : 2 * n + 2), -300, 300);
        std::vector<float> ft(t.size());
        std::vector<Nux32s> d = rng.ints<Nux32s>(std::size_t(biquad ? 2 * n : std::max(n, 1)), -100000, 100000);
        std::vector<float> fd(d.size());
        const auto scaleSection = [&](std::size_t from, std::size_t count, std::size_t shiftAt, int s) {
            for (std::size_t i = from; i < from + count; ++i) ft[i] = i == shiftAt ? 1.0f : std::ldexp(float(t[i]), -s);
        };
        if (biquad) {
            for (int k = 0; k < n; ++k) {
                // Shifts large enough to keep the sections stable.
                const int s = 10 + round % 5;
                t[std::size_t(6 * k + 3)] = Nux16s(s);
                scaleSection(std::size_t(6 * k), 6, std::size_t(6 * k + 3), s);
                if (t[std::size_t(6 * k)] == 0) {  // b0 = 0 is refused
                    t[std::size_t(6 * k)] = 1;
                    ft[std::size_t(6 * k)] = std::ldexp(1.0f, -s);
                }
                for (int i = 0; i < 2; ++i) fd[std::size_t(2 * k + i)] = float(std::ldexp(double(d[std::size_t(2 * k + i)]), -s));
            }
        } else {
            const int s = 9 + round % 6;
            t[std::size_t(n) + 1] = Nux16s(s);
            scaleSection(0, t.size(), std::size_t(n) + 1, s);
            for (std::size_t i = 0; i < d.size(); ++i) fd[i] = float(std::ldexp(double(d[i]), -s));
        }
        const std::vector<Nux16s> x = rng.ints<Nux16s>(std::size_t(len), -20000, 20000);

        NuxsIIRState32f_16s* st = nullptr;
        ASSERT_EQ(biquad ? nuxsIIRInitAlloc32f_BiQuad_16s(&st, ft.data(), n, fd.data())
                         : nuxsIIRInitAlloc32f_16s(&st, ft.data(), n, n > 0 ? fd.data() : nullptr),
                  nuxStsNoErr);
        std::vector<Nux16s> want(x.size());
        ASSERT_EQ(nuxsIIR32f_16s_Sfs(x.data(), want.data(), len, st, 0), nuxStsNoErr);
        std::vector<float> nd(fd.size());
        ASSERT_EQ(nuxsIIRGetDlyLine32f_16s(st, nd.data()), nuxStsNoErr);
        ASSERT_EQ(nuxsIIRFree32f_16s(st), nuxStsNoErr);

        Buffer<Nux16s> in(x, 1), out(x.size(), 0);  // odd addresses too
        std::vector<Nux32s> dd = d;
        if (round % 4 < 2) {
            ASSERT_EQ(biquad ? nuxsIIR_BiQuadDirect_16s(in.data(), out.data(), len, t.data(), n, dd.data())
                             : nuxsIIR_Direct_16s(in.data(), out.data(), len, t.data(), n, dd.data()),
                      nuxStsNoErr);
        } else {
            ASSERT_EQ(biquad ? nuxsIIR_BiQuadDirect_16s_I(in.data(), len, t.data(), n, dd.data())
                             : nuxsIIR_Direct_16s_I(in.data(), len, t.data(), n, dd.data()),
                      nuxStsNoErr);
            out.assign(in.vec());
        }
        EXPECT_TRUE(in.guardsIntact() && out.guardsIntact());
        ASSERT_EQ(out.vec(), want) << "round " << round;
        for (std::size_t i = 0; i < (biquad || n > 0 ? d.size() : 0); ++i) {
            const int s = biquad ? t[6 * (i / 2) + 3] : t[std::size_t(n) + 1];
            EXPECT_EQ(dd[i], biquad ? backTruncated(nd[i], s) : backRounded(nd[i], s)) << "round " << round << ", slot " << i;
        }
        if (!biquad && n == 0) {
            EXPECT_EQ(dd, d);  // order 0: the line is neither read nor written
        }
    }
}

// The write-back examples: 2.5 and 3.5 round to 2 and 4; a cascade cuts
// 2.75 and -2.75 to 2 and -2 and saturates 2^31 to 2147483647.
TEST(IirDirect, DelayWriteBack) {
    // Order 1, s = 1, b0 = 1, a1 = 1: y = x / 2, d = -y / 2, in accumulator units -x / 2.
    const Nux16s arb[] = {1, 0, 1, 1};
    for (auto [x, back] : {std::pair<Nux16s, Nux32s>{-5, 2}, {-7, 4}}) {
        Nux32s d[1] = {0};
        Nux16s y;
        ASSERT_EQ(nuxsIIR_Direct_16s(&x, &y, 1, arb, 1, d), nuxStsNoErr);
        EXPECT_EQ(d[0], back) << x;
    }
    // One section, s = 2, b0 = 1, a1 = 1: d0 = -x / 16, back -x / 4.
    const Nux16s bq[] = {1, 0, 0, 2, 1, 0};
    for (auto [x, back] : {std::pair<Nux16s, Nux32s>{-11, 2}, {11, -2}}) {
        Nux32s d[2] = {0, 0};
        Nux16s y;
        ASSERT_EQ(nuxsIIR_BiQuadDirect_16s(&x, &y, 1, bq, 1, d), nuxStsNoErr);
        EXPECT_EQ(d[0], back) << x;
    }
    // s = 0, b0 = 1, a1 = -1: y = 1 + 2147483647 is 2^31 in single precision, and d0 = y.
    const Nux16s big[] = {1, 0, 0, 0, -1, 0};
    Nux32s d[2] = {2147483647, 0};
    Nux16s x = 1, y;
    ASSERT_EQ(nuxsIIR_BiQuadDirect_16s(&x, &y, 1, big, 1, d), nuxStsNoErr);
    EXPECT_EQ(d[0], 2147483647);
    EXPECT_EQ(y, 32767);
}

}  // namespace
