// Fixed-size cyclic convolutions: NULL checks, the stated addition orders
// bit for bit, exact 16-bit sums and scaling (also where the sum leaves 32
// bits), in place and at any placement.
#include <climits>

#include "corr_test.h"

namespace nuxs::test::corr {
namespace {

// The model of the stated orders, in single precision.
std::vector<Nux32f> model8x8(const std::vector<Nux32f>& a, const std::vector<Nux32f>& b) {
    // Each output is the cyclic sum d[n] = a[0] b[n] + a[1] b[n-1] + ..., the index of b taken
    // modulo 8. The products are kept apart in p, by their index in a, so that the additions below
    // can run in a chosen order.
    std::vector<Nux32f> d(8);
    for (int n = 0; n < 8; ++n) {
        float p[8];
        // Adding 8 before the remainder keeps the index from going negative: for n = 0 and k = 7
        // it is (0 - 7 + 8) % 8 = 1, while -7 % 8 would be -7 in C++.
        for (int k = 0; k < 8; ++k) p[k] = a[k] * b[(n - k + 8) % 8];
        float s;
        // Float addition is not associative, so the grouping decides the last bits and must not be
        // tidied into a loop. The upper four outputs use the order of the lower four with 4 added
        // to or taken from every product index: p[0] + p[1] becomes p[4] + p[5], and so on.
        if (n < 4) {
            s = p[0] + p[1];
            s = s + (p[5] + p[4]);
            s = s + (p[3] + p[2]);
            s = s + (p[7] + p[6]);
        } else {
            s = p[4] + p[5];
            s = s + (p[1] + p[0]);
            s = s + (p[7] + p[6]);
            s = s + (p[3] + p[2]);
        }
        d[n] = s;
    }
    return d;
}

// A real vector against a complex one: the real and imaginary parts never mix, so they are two
// separate real sums over the same products of a.
std::vector<Nux32fc> model4x4(const std::vector<Nux32f>& a, const std::vector<Nux32fc>& b) {
    std::vector<Nux32fc> d(4);
    for (int n = 0; n < 4; ++n) {
        float pr[4], pi[4];
        for (int k = 0; k < 4; ++k) {
            pr[k] = a[k] * b[(n - k + 4) % 4].re;
            pi[k] = a[k] * b[(n - k + 4) % 4].im;
        }
        // One lambda serves both parts, so they cannot drift into different orders. It reads n by
        // reference: outputs 0 and 1 add products 0, 2, 1, 3 and outputs 2 and 3 add 2, 0, 3, 1.
        const auto sum = [&](const float* p) {
            float s;
            if (n < 2) {
                s = p[0] + p[2];
                s = s + p[1];
                s = s + p[3];
            } else {
                s = p[2] + p[0];
                s = s + p[3];
                s = s + p[1];
            }
            return s;
        };
        d[n] = {sum(pr), sum(pi)};
    }
    return d;
}

// The exact sum of the products, scaled: floor for a right shift, exact for
// a left shift, then saturated.
std::vector<Nux16s> model16s(const std::vector<Nux16s>& a, const std::vector<Nux16s>& b, int sf) {
    std::vector<Nux16s> d(8);
    for (int n = 0; n < 8; ++n) {
        ld s = 0;
        for (int k = 0; k < 8; ++k) s += ld(a[k]) * b[(n - k + 8) % 8];
        // The clamp keeps the negation defined for INT_MIN and changes no result: the sum is at
        // most 2^33 in magnitude, so a right shift by 100 already gives 0 or -1 and a left shift
        // by 100 saturates anything but 0. Example for the floor: -3 with sf 1 is -1.5 and becomes
        // -2.
        const ld v = std::floor(std::ldexp(s, -std::clamp(sf, -100, 100)));
        // Saturation comes before the cast because converting an out-of-range floating value to an
        // integer is undefined.
        d[n] = Nux16s(std::clamp(v, -32768.0L, 32767.0L));
    }
    return d;
}

// Compares representations, not values: +0 and -0 differ here, and equal NaN patterns match. T
// must have no padding bytes. The size test goes first, so memcmp does not run past the shorter
// vector.
template <class T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

TEST(ConvCyclic, NullPointersAreRefusedInTurnWithNothingWritten) {
    Buffer<Nux32f> a(8), b(8), d(8);
    Buffer<Nux32fc> bc(4), dc(4);
    Buffer<Nux16s> s1(8), s2(8), ds(8);
    d.fillPattern();
    dc.fillPattern();
    ds.fillPattern();
    EXPECT_EQ(nuxsConvCyclic8x8_32f(nullptr, b.data(), d.data()), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsConvCyclic8x8_32f(a.data(), nullptr, d.data()), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsConvCyclic8x8_32f(a.data(), b.data(), nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsConvCyclic4x4_32f32fc(nullptr, bc.data(), dc.data()), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsConvCyclic4x4_32f32fc(a.data(), nullptr, dc.data()), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsConvCyclic4x4_32f32fc(a.data(), bc.data(), nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsConvCyclic8x8_16s_Sfs(nullptr, s2.data(), ds.data(), 0), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsConvCyclic8x8_16s_Sfs(s1.data(), nullptr, ds.data(), 0), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsConvCyclic8x8_16s_Sfs(s1.data(), s2.data(), nullptr, 0), nuxStsNullPtrErr);
    // One check after all nine calls is enough, because the patterns were laid down before the
    // first call and a write by any of them would still show.
    EXPECT_TRUE(d.untouched() && dc.untouched() && ds.untouched());
}

// Random data at every placement of the three vectors, and in place on
// either source: the stated orders bit for bit.
TEST(ConvCyclic, FloatFormsFollowTheStatedOrders) {
    Rng rng(73);
    for (int round = 0; round < 20; ++round) {
        const auto a = rng.reals<Nux32f>(8, -1e3, 1e3), b = rng.reals<Nux32f>(8, -1e3, 1e3);
        std::vector<Nux32fc> bc(4);
        for (auto& v : bc) v = {Nux32f(rng.uniform(-1e3, 1e3)), Nux32f(rng.uniform(-1e3, 1e3))};
        const auto want8 = model8x8(a, b);
        const auto want4 = model4x4(std::vector<Nux32f>(a.begin(), a.begin() + 4), bc);
        // The multipliers give the vectors different offsets within 16 bytes. For off = 4 the
        // sources start at 4 and 12, the real result at 4 and the complex result at 12.
        for (std::size_t off : byteOffsets(4)) {
            const Buffer<Nux32f> pa(a, off), pb(b, (off * 3) % 16);
            Buffer<Nux32f> d(8, (off * 5) % 16);
            ASSERT_EQ(nuxsConvCyclic8x8_32f(pa.data(), pb.data(), d.data()), 0);
            EXPECT_TRUE(sameBits(d.vec(), want8)) << "offset " << off;
            EXPECT_TRUE(d.guardsIntact());
            const Buffer<Nux32fc> pbc(bc, off);
            Buffer<Nux32fc> dc(4, (off * 7) % 16);
            // pa holds eight values, but this form takes four, which is why want4 was built from
            // the first four of a.
            ASSERT_EQ(nuxsConvCyclic4x4_32f32fc(pa.data(), pbc.data(), dc.data()), 0);
            EXPECT_TRUE(sameBits(dc.vec(), want4)) << "offset " << off;
            EXPECT_TRUE(dc.guardsIntact());
        }
        // In place, an output stored too early would spoil a later one: d[1] still needs a[0]
        // after d[0] has taken its place. The same expected bits therefore apply as with separate
        // vectors.
        auto in1 = a, in2 = b;
        ASSERT_EQ(nuxsConvCyclic8x8_32f(in1.data(), b.data(), in1.data()), 0);
        ASSERT_EQ(nuxsConvCyclic8x8_32f(a.data(), in2.data(), in2.data()), 0);
        EXPECT_TRUE(sameBits(in1, want8) && sameBits(in2, want8)) << "in place";
        auto inc = bc;
        ASSERT_EQ(nuxsConvCyclic4x4_32f32fc(a.data(), inc.data(), inc.data()), 0);
        EXPECT_TRUE(sameBits(inc, want4)) << "in place";
    }
}

// An impulse at position m rotates pSrc2 by m places.
TEST(ConvCyclic, ImpulsesRotate) {
    for (int m : {0, 3, 7}) {
        std::vector<Nux32f> a(8, 0), b = {1, 2, 3, 4, 5, 6, 7, 8}, d(8);
        // With m = 3 the 1 meets b[0] at n = 3, so d[3] = 1, and d[0] = b[5] = 6. The other
        // products are zeros, which makes exact comparison valid for floats as well.
        a[m] = 1;
        ASSERT_EQ(nuxsConvCyclic8x8_32f(a.data(), b.data(), d.data()), 0);
        std::vector<Nux16s> as(8, 0), bs = {1, -2, 3, -4, 5, -6, 32767, -32768}, ds(8);
        as[m] = 1;
        ASSERT_EQ(nuxsConvCyclic8x8_16s_Sfs(as.data(), bs.data(), ds.data(), 0), 0);
        for (int n = 0; n < 8; ++n) {
            EXPECT_EQ(d[n], b[(n - m + 8) % 8]);
            EXPECT_EQ(ds[n], bs[(n - m + 8) % 8]);
        }
    }
}

// 16s: the sum of the eight products is exact even where it leaves 32 bits
// (eight products of 2^30 are 2^33), right shifts floor at any count, left
// shifts of any count saturate by sign, 0 stays 0.
TEST(ConvCyclic, Sums16sAreExactAndScaledByShifts) {
    // full times full sums to 2^33: sf 18 gives 32768, saturated to 32767; sf 19 gives 16384, 33
    // gives 1 and 34 gives 0. full times fullPos is negative: sf 19 gives -16383.5, floored to
    // -16384, and sf 40 gives -1.
    const std::vector<Nux16s> full(8, -32768), fullPos(8, 32767),
        mixed = {-32768, 32767, -32768, 32767, -32768, 32767, -32768, 32767};
    const std::vector<Nux16s> one = {1, 0, 0, 0, 0, 0, 0, 0}, big = {32767, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<Nux16s> three = {3, 0, 0, 0, 0, 0, 0, 0}, minus3 = {-3, 0, 0, 0, 0, 0, 0, 0};
    struct Case {
        const std::vector<Nux16s>* a;
        const std::vector<Nux16s>* b;
        int sf;
    } cases[] = {
        {&big, &big, 0},         {&big, &big, 15},      {&three, &one, 1},     {&minus3, &one, 1},
        {&big, &minus3, 40},     {&three, &one, 40},    {&full, &full, 0},     {&full, &full, 18},
        {&full, &full, 19},      {&full, &full, 33},    {&full, &full, 34},    {&full, &full, 63},
        {&full, &full, INT_MAX}, {&full, &fullPos, 19}, {&full, &fullPos, 40}, {&mixed, &mixed, 17},
        {&mixed, &full, 20},     {&three, &one, -13},   {&three, &one, -14},   {&minus3, &one, -14},
        {&three, &one, -31},     {&three, &one, -32},   {&minus3, &one, -100}, {&three, &one, INT_MIN},
        {&one, &full, INT_MIN},
    };
    const std::vector<Nux16s> zero(8, 0);
    for (const Case& c : cases) {
        // The filler 0x5555 is not an expected result of any case, so an element left unwritten
        // fails the comparison.
        std::vector<Nux16s> d(8, 0x5555);
        ASSERT_EQ(nuxsConvCyclic8x8_16s_Sfs(c.a->data(), c.b->data(), d.data(), c.sf), 0);
        EXPECT_EQ(d, model16s(*c.a, *c.b, c.sf)) << "sf " << c.sf;
    }
    EXPECT_EQ(model16s(big, big, 15)[0], 32766);  // the model itself on the worked example
    for (int sf : {INT_MIN, -40, -1, 0, 5, 40}) {
        std::vector<Nux16s> d(8, 7);
        ASSERT_EQ(nuxsConvCyclic8x8_16s_Sfs(zero.data(), full.data(), d.data(), sf), 0);
        EXPECT_EQ(d, zero) << "sf " << sf;
    }
}

TEST(ConvCyclic, Random16sAtEveryPlacementAndInPlace) {
    Rng rng(79);
    for (int round = 0; round < 50; ++round) {
        const auto a = rng.ints<Nux16s>(8, -32768, 32767), b = rng.ints<Nux16s>(8, -32768, 32767);
        // The shifts run from saturating nearly everything to leaving only the sign: past 33 a sum
        // of at most 2^33 in magnitude floors to 0 or -1.
        const int sf = rng.uniformInt<int>(-3, 36);
        const auto want = model16s(a, b, sf);
        for (std::size_t off : byteOffsets(2)) {
            const Buffer<Nux16s> pa(a, off), pb(b, (off * 3) % 16);
            Buffer<Nux16s> d(8, (off * 5) % 16);
            ASSERT_EQ(nuxsConvCyclic8x8_16s_Sfs(pa.data(), pb.data(), d.data(), sf), 0);
            EXPECT_EQ(d.vec(), want) << "offset " << off << " sf " << sf;
            EXPECT_TRUE(d.guardsIntact());
        }
        auto in1 = a, in2 = b;
        ASSERT_EQ(nuxsConvCyclic8x8_16s_Sfs(in1.data(), b.data(), in1.data(), sf), 0);
        ASSERT_EQ(nuxsConvCyclic8x8_16s_Sfs(a.data(), in2.data(), in2.data(), sf), 0);
        EXPECT_EQ(in1, want);
        EXPECT_EQ(in2, want);
    }
}

}  // namespace
}  // namespace nuxs::test::corr
