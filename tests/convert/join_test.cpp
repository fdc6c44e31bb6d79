// Join of float channels: every channel count through the general kernels and
// the block kernels, channels apart and back to back, every destination
// offset, the conversion's special values, and the MXCSR around the call.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <nuxs.h>

#include "convert/kernels/convert.h"
#include "support/fpenv.h"
#include "support/guarded.h"
#include "support/sweep.h"

namespace {

using nuxs::test::Guarded;
using nuxs::test::Rng;
using nuxs::test::ScopedMxcsr;

// min(x, 32767), a NaN giving 32767, to nearest with ties to even, saturated.
Nux16s sampleRef(float x) {
    // The NaN test has to come before the cast because a NaN fails the comparisons below and would
    // reach it. This line and the next also stop infinities and out-of-range values, so t ends up
    // within -32768 to 32767.
    if (std::isnan(x) || x >= 32767.0f) return 32767;
    if (x <= -32768.0f) return -32768;
    long double t = floorl(x);
    // The fraction is measured up from the floor, so it lies in [0, 1) for negative values too.
    // For -2.5 the floor is -3 and f is 0.5; -3 is odd, so t becomes -2. For 32766.5 the floor is
    // even and t stays 32766. None of this depends on the current rounding mode.
    const long double f = (long double)x - t;
    if (f > 0.5L || (f == 0.5L && fmodl(t, 2.0L) != 0)) t += 1;
    return Nux16s(t);
}

std::vector<float> samplePool(Rng& rng) {
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> v = {32766.5f, 32767.5f, -32768.5f, 2.5f, -2.5f, 1.5f, -0.5f, 0.5f, 2.7f, 40000.0f,
                            -40000.0f, inf, -inf, std::numeric_limits<float>::quiet_NaN(), -0.0f, 3e9f, -3e9f};
    // The range reaches a little past the 16-bit limits on both sides, so the random part of the
    // pool can saturate as well as round.
    for (int i = 0; i < 120; ++i) v.push_back(float(rng.uniform(-33000, 33000)));
    // A whole number plus 0.5 is exact in a float of this size, so each of these is a true tie,
    // above an even or an odd floor.
    for (int i = 0; i < 40; ++i) v.push_back(float(std::round(rng.uniform(-200, 200))) + 0.5f);
    return v;
}

// Channels either in one 16-byte aligned block (chanLen apart) or in
// separate guarded vectors.
struct Channels {
    std::unique_ptr<Guarded<float>> block;
    // Buffers are held by pointer so that the addresses stored in ptr stay valid while this vector
    // grows.
    std::vector<std::unique_ptr<Guarded<float>>> apart;
    // Channel starts in channel order, as the join functions take them. They point into block or
    // apart and own nothing, so they must not outlive this object.
    std::vector<const Nux32f*> ptr;
    Channels(const std::vector<float>& pool, int n, int len, bool oneBlock, std::size_t misalign, std::size_t seed) {
        const std::size_t L = std::size_t(len);
        if (oneBlock) block = std::make_unique<Guarded<float>>(std::size_t(n) * L, misalign);
        for (int c = 0; c < n; ++c) {
            float* p;
            if (oneBlock) {
                p = block->data() + std::size_t(c) * L;
            } else {
                // Neighbouring channels get different offsets: with misalign 3 they start at 3, 0,
                // 1, 2 and so on.
                apart.push_back(std::make_unique<Guarded<float>>(L, (misalign + std::size_t(c)) % 4));
                p = apart.back()->data();
            }
            // The step of 7 shares no factor with the 177 pool entries, so a channel of up to 177
            // samples repeats no entry. The shift of 31 gives each channel a different entry at
            // the same index, which helps to expose swapped channels.
            for (std::size_t i = 0; i < L; ++i) p[i] = pool[(seed + std::size_t(c) * 31 + i * 7) % pool.size()];
            ptr.push_back(p);
        }
    }
};

// Joins one arrangement and checks each sample against sampleRef. A failing ASSERT leaves just
// this function, so the caller's sweep goes on with the next arrangement.
void checkJoin(const std::vector<float>& pool, int n, int len, bool oneBlock, std::size_t srcMis, std::size_t dstMis) {
    Channels ch(pool, n, len, oneBlock, srcMis, std::size_t(n * 13 + len));
    const std::size_t total = std::size_t(n) * std::size_t(len);
    Guarded<Nux16s> dst(total, dstMis);
    ASSERT_EQ(nuxsJoin_32f16s_D2L(ch.ptr.data(), n, len, dst.data()), 0);
    // Sample i of channel c belongs at i * n + c: with 3 channels, sample 2 of channel 1 is
    // element 7.
    for (std::size_t i = 0; i < std::size_t(len); ++i)
        for (std::size_t c = 0; c < std::size_t(n); ++c)
            ASSERT_EQ(dst[i * std::size_t(n) + c], sampleRef(ch.ptr[c][i]))
                << n << " channels of " << len << (oneBlock ? " in one block" : " apart") << ", sample " << i
                << " of channel " << c << " (" << ch.ptr[c][i] << ") offsets " << srcMis << "/" << dstMis;
    ASSERT_TRUE(dst.guardsIntact()) << n << " channels of " << len;
}

TEST(Join, StatusOrder) {
    Guarded<float> a(4), b(4), c(4);
    const Nux32f* three[3] = {a.data(), nullptr, c.data()};
    const Nux32f* ok[3] = {a.data(), b.data(), c.data()};
    Guarded<Nux16s> dst(12);
    // The pattern is laid down once and checked after the whole run of failing calls, so a call
    // that returns the right status but writes first is still caught.
    dst.fillPattern();
    EXPECT_EQ(nuxsJoin_32f16s_D2L(ok, 3, 4, nullptr), -8);
    EXPECT_EQ(nuxsJoin_32f16s_D2L(nullptr, 0, 4, nullptr), -8);  // the destination first
    // The count is checked before the channel array: a null array with a count of 0 gives -6, and
    // with a count of 3 it gives -8 below.
    EXPECT_EQ(nuxsJoin_32f16s_D2L(nullptr, 0, 4, dst.data()), -6);
    EXPECT_EQ(nuxsJoin_32f16s_D2L(ok, 3, 0, dst.data()), -6);
    EXPECT_EQ(nuxsJoin_32f16s_D2L(ok, -1, 4, dst.data()), -6);
    EXPECT_EQ(nuxsJoin_32f16s_D2L(nullptr, 3, 4, dst.data()), -8);
    EXPECT_EQ(nuxsJoin_32f16s_D2L(three, 3, 4, dst.data()), -8);
    EXPECT_TRUE(dst.untouched());
#if defined(__i386__)
    // A count of samples beyond the 32-bit address space fits no destination.
    EXPECT_EQ(nuxsJoin_32f16s_D2L(ok, 65536, 65536, dst.data()), -6);
    // 65536 * 65536 is 2^32, which wraps to 0 in a 32-bit size. The channels hold 4 samples each,
    // so the call has to refuse before it reads them.
    EXPECT_TRUE(dst.untouched());
#endif
}

TEST(Join, EveryCountLengthAndArrangement) {
    Rng rng(81);
    const auto pool = samplePool(rng);
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17})
        for (int len : {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 24, 31, 32, 33, 40, 67})
            for (std::size_t dm = 0; dm < 4; ++dm) {
                checkJoin(pool, n, len, false, dm, dm);
                checkJoin(pool, n, len, true, 0, dm);      // the block kernels' arrangement
                checkJoin(pool, n, len, true, 1, 3 - dm);  // one block, but not aligned
            }
}

// The block kernels take exactly the arrangement they are made for and
// decline anything else without writing or touching the MXCSR.
TEST(Join, BlockKernelsAcceptOnlyTheirArrangement) {
    Rng rng(82);
    const auto pool = samplePool(rng);
    // 0x7F80 selects rounding toward zero with exceptions masked and no flags set. The comparison
    // with sampleRef below still expects nearest values, so an accepting kernel must round to
    // nearest despite this mode.
    ScopedMxcsr tz(0x7F80);
    {
        Channels one(pool, 2, 8, true, 0, 1);
        Guarded<Nux16s> dst(16);
        EXPECT_EQ(ownsJoin_32f16s_A2(one.ptr.data(), 8, dst.data()), 1);
        Guarded<Nux16s> odd(16, 1);
        odd.fillPattern();
        EXPECT_EQ(ownsJoin_32f16s_A2(one.ptr.data(), 8, odd.data()), 0);  // destination not aligned
        EXPECT_TRUE(odd.untouched());
    }
    {
        Channels one(pool, 2, 12, true, 0, 1), apart(pool, 2, 8, false, 0, 1);
        Guarded<Nux16s> dst(24);
        dst.fillPattern();
        EXPECT_EQ(ownsJoin_32f16s_A2(one.ptr.data(), 12, dst.data()), 0);  // not a multiple of 8
        EXPECT_EQ(ownsJoin_32f16s_A2(apart.ptr.data(), 8, dst.data()), 0);
        EXPECT_TRUE(dst.untouched());
        // The whole register is compared, flags included, so this covers the declined calls and
        // also the accepted one in the block before.
        EXPECT_EQ(nuxs::test::mxcsr(), 0x7F80u);
    }
    {
        Channels nine(pool, 9, 4, true, 0, 2), nineApart(pool, 9, 4, false, 0, 2);
        // The offset of 1 is accepted here, while the two-channel kernel above declines the same
        // offset.
        Guarded<Nux16s> dst(36, 1);
        EXPECT_EQ(ownsJoin_32f16s_AN(nine.ptr.data(), 9, 4, dst.data()), 1);
        for (std::size_t i = 0; i < 4; ++i)
            for (std::size_t c = 0; c < 9; ++c) ASSERT_EQ(dst[9 * i + c], sampleRef(nine.ptr[c][i]));
        EXPECT_EQ(ownsJoin_32f16s_AN(nineApart.ptr.data(), 9, 4, dst.data()), 0);
        Channels five(pool, 5, 4, true, 0, 3);
        EXPECT_EQ(ownsJoin_32f16s_A(five.ptr.data(), 4, dst.data()), 1);
    }
}

TEST(Join, WorkedValuesUnderEveryCallerRounding) {
    const float inf = std::numeric_limits<float>::infinity();
    const float x[] = {32766.5f, 32767.5f, -32768.5f, 2.5f, -2.5f, std::numeric_limits<float>::quiet_NaN(), inf, -inf,
                       2.7f, 1.5f, -0.5f, 40000.0f};
    const Nux16s want[] = {32766, 32767, -32768, 2, -2, 32767, 32767, -32768, 3, 2, 0, 32767};
    // Rounding to nearest, down, up and toward zero, in that order, each with exceptions masked
    // and flags clear.
    for (unsigned mx : {0x1F80u, 0x3F80u, 0x5F80u, 0x7F80u}) {
        ScopedMxcsr m(mx);
        for (int n : {1, 2, 3, 4, 6, 12}) {
            // n channels of 12 / n samples, all from x in order.
            const int len = 12 / n;
            std::vector<std::vector<float>> ch(static_cast<std::size_t>(n));
            std::vector<const Nux32f*> p;
            for (int c = 0; c < n; ++c) {
                // Deals x out to the channels so that the join puts it back in order: with n = 3,
                // channel 0 gets x[0], x[3], x[6] and x[9]. The same want table therefore serves
                // each channel count.
                for (int i = 0; i < len; ++i) ch[std::size_t(c)].push_back(x[i * n + c]);
                p.push_back(ch[std::size_t(c)].data());
            }
            Nux16s out[12];
            ASSERT_EQ(nuxsJoin_32f16s_D2L(p.data(), n, len, out), 0);
            for (int k = 0; k < 12; ++k) EXPECT_EQ(out[k], want[k]) << n << " channels, MXCSR " << std::hex << mx;
            // Nearest mode is left out because there the call leaves its flags raised, as the
            // block below checks.
            if (mx != 0x1F80u) {
                EXPECT_EQ(nuxs::test::mxcsr(), mx) << "the caller's register, flags included";
            }
        }
    }
    {
        // Already nearest: nothing is reloaded, the flags raised stay.
        ScopedMxcsr m(0x1F80);
        const Nux32f* p[1] = {x};
        Nux16s out[12];
        ASSERT_EQ(nuxsJoin_32f16s_D2L(p, 1, 12, out), 0);
        EXPECT_EQ(nuxs::test::mxcsr() & 0x21u, 0x21u);  // invalid (the NaN) and precision
    }
    const float a[] = {1, 2}, b[] = {3, 4};
    const Nux32f* two[2] = {a, b};
    Nux16s out[4];
    ASSERT_EQ(nuxsJoin_32f16s_D2L(two, 2, 2, out), 0);
    EXPECT_TRUE(out[0] == 1 && out[1] == 3 && out[2] == 2 && out[3] == 4);
}

}  // namespace
