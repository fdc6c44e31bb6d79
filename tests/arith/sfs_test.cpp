// The scale-factor rule shared by the integer families.
#include <gtest/gtest.h>

#include <climits>

#include <nuxs.h>

#include "core/sfs.h"
#include "support/reference.h"
#include "support/sweep.h"

namespace {

using nuxs::sfs::Case;
using nuxs::sfs::classify;
using nuxs::test::scaleRef;

// These tests check that scaling an integer by 2^-sf rounds to nearest with ties to even and then
// saturates to the result type. Hand-worked values come first and are put to both the scalar rule
// and the reference, which the random comparisons then rely on. The split of scale factors into
// cases is checked at its borders, and the vector shifts are compared lane by lane with the scalar
// rounding and the reference.
TEST(ScaleFactor, WorkedValues) {
    struct Row { int v, sf, want; };
    const Row rows[] = {{1, 1, 0}, {3, 1, 2}, {5, 1, 2}, {7, 1, 4}, {6, 2, 2}, {10, 2, 2},
                        {-1, 1, 0}, {-3, 1, -2}, {-5, 1, -2}, {510, 9, 1}, {510, 10, 0}, {256, 9, 0},
                        {384, 9, 1}, {255, 8, 1}, {255, 9, 0}, {-65536, 16, -1}, {-65536, 17, 0}};
    for (auto r : rows) {
        EXPECT_EQ((nuxs::sfs::scale<Nux32s, int>(r.v, r.sf)), r.want) << r.v << " sf " << r.sf;
        EXPECT_EQ(scaleRef<Nux32s>(r.v, r.sf), r.want) << "reference " << r.v << " sf " << r.sf;
    }
    EXPECT_EQ((nuxs::sfs::scale<Nux8u, int>(1, -7)), 128);
    EXPECT_EQ((nuxs::sfs::scale<Nux8u, int>(1, -8)), 255);
    EXPECT_EQ((nuxs::sfs::scale<Nux8u, int>(2, -7)), 255);
    EXPECT_EQ((nuxs::sfs::scale<Nux8u, int>(0, INT_MIN)), 0);
    EXPECT_EQ((nuxs::sfs::scale<Nux16s, int>(-3, INT_MIN)), -32768);
    EXPECT_EQ((nuxs::sfs::scale<Nux16s, int>(-3, INT_MAX)), 0);
    EXPECT_EQ((nuxs::sfs::scale<Nux8u, int>(-5, -3)), 0);
}

TEST(ScaleFactor, CaseSplit) {
    // 8u sums: U = 9, L = -7.
    EXPECT_EQ(classify(0, 9, -7), Case::Unscaled);
    EXPECT_EQ(classify(1, 9, -7), Case::Half);
    EXPECT_EQ(classify(2, 9, -7), Case::Right);
    EXPECT_EQ(classify(9, 9, -7), Case::Right);
    // The largest 8u sum is 510: divided by 2^9 it is just under 1 and rounds to 1, but divided by
    // 2^10 it is below one half, so any sum gives 0.
    EXPECT_EQ(classify(10, 9, -7), Case::Zero);
    EXPECT_EQ(classify(INT_MAX, 9, -7), Case::Zero);
    EXPECT_EQ(classify(-1, 9, -7), Case::Left);
    EXPECT_EQ(classify(-7, 9, -7), Case::Left);
    // Shifting left by 7 can still fit, as 1 becomes 128, but by 8 even 1 becomes 256 and exceeds
    // 255.
    EXPECT_EQ(classify(-8, 9, -7), Case::Saturate);
    EXPECT_EQ(classify(INT_MIN, 9, -7), Case::Saturate);
}

TEST(ScaleFactor, ScalarRuleMatchesTheReference) {
    nuxs::test::Rng rng;
    for (int i = 0; i < 200000; ++i) {
        const int v = rng.uniformInt<int>(-70000, 70000);
        const int sf = rng.uniformInt<int>(-20, 20);
        ASSERT_EQ((nuxs::sfs::scale<Nux16s, int>(v, sf)), scaleRef<Nux16s>(v, sf)) << v << " " << sf;
        ASSERT_EQ((nuxs::sfs::scale<Nux8u, int>(v, sf)), scaleRef<Nux8u>(v, sf)) << v << " " << sf;
        // The product can reach 4.9e9, beyond 32 bits, so one factor is widened before
        // multiplying.
        const long long w = (long long)v * rng.uniformInt<int>(-70000, 70000);
        const int sf2 = rng.uniformInt<int>(-40, 40);
        ASSERT_EQ((nuxs::sfs::scale<Nux32s, long long>(w, sf2)), scaleRef<Nux32s>(w, sf2)) << w << " " << sf2;
    }
}

TEST(ScaleFactor, VectorLanesMatchTheScalarRule) {
    nuxs::test::Rng rng;
    // A shift of 1 is left out here and goes through roundHalf32 below.
    for (int sf = 2; sf <= 29; ++sf) {  // v + 2^(sf-1) must fit 32 bits
        const nuxs::sfs::RightShift rs(sf);
        for (int k = 0; k < 2000; ++k) {
            alignas(16) int in[4], out[4];
            for (int& x : in) x = rng.uniformInt<int>(-(1 << 30), 1 << 30);
            // Random values seldom hit an exact tie at large shifts, so one lane is forced to 1.5
            // or -0.5 after scaling: at sf 2, 6 gives 2 and -2 gives 0.
            in[0] = (k & 1) ? (3 << (sf - 1)) : -(1 << (sf - 1));  // ties
            _mm_store_si128((__m128i*)out, nuxs::sfs::roundShift32(_mm_load_si128((__m128i*)in), rs.count, rs.bias));
            for (int j = 0; j < 4; ++j) ASSERT_EQ(out[j], (nuxs::sfs::roundShift<int>(in[j], sf))) << in[j] << " sf " << sf;
            // The second comparison catches a mistake that the scalar and vector forms might
            // share.
            for (int j = 0; j < 4; ++j) ASSERT_EQ(out[j], (int)nuxs::test::roundScaledRef(in[j], sf));
        }
    }
    // Halving gives 0.5, 1.5, -0.5 and -1.5, all ties, which go to the even neighbours 0, 2, 0 and
    // -2.
    alignas(16) int in[4] = {1, 3, -1, -3}, out[4];
    _mm_store_si128((__m128i*)out, nuxs::sfs::roundHalf32(_mm_load_si128((__m128i*)in)));
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], -2);
}

}  // namespace
