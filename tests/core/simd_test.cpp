// The shared SSE vocabulary: the loop shape and the lane helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/simd.h"

namespace {

using namespace nuxs::simd;

// Every element is visited once, in order; block() is told Aligned only for
// a 16-byte aligned destination, Unaligned only for a destination that whole
// elements cannot align, and Stream only past the streaming threshold.
TEST(Simd, ForEachVisitsEveryElementOnceWithTheStoreKindOfItsDestination) {
    alignas(16) unsigned char buf[512];
    for (std::size_t byteOffset : {0u, 2u, 4u, 6u, 8u, 12u, 13u})
        for (std::size_t len : {1u, 3u, 7u, 8u, 9u, 15u, 16u, 17u, 40u, 100u})
            for (std::size_t streamAbove : {std::size_t(SIZE_MAX), std::size_t(20)}) {
                float* dst = reinterpret_cast<float*>(buf + byteOffset);
                std::vector<int> seen(len, 0);
                std::size_t next = 0, blocks = 0;
                bool ordered = true, kindsRight = true;
                const bool elementAligned = byteOffset % 4 == 0;
                const std::size_t mis = byteOffset % 16, head = std::min<std::size_t>(len, mis ? (16 - mis) / 4 : 0);
                const bool streams = elementAligned && len - head > streamAbove;
                forEach<8>(
                    len, dst, 4, [&](std::size_t i) { ordered &= i == next++; ++seen[i]; },
                    [&](auto tag, std::size_t i) {
                        constexpr Store M = decltype(tag)::value;
                        ++blocks;
                        if (M == Store::Unaligned) kindsRight &= !elementAligned;
                        else kindsRight &= elementAligned && aligned16(dst + i) && (M == Store::Stream) == streams;
                        for (std::size_t k = 0; k < 8; ++k) ordered &= i + k == next++, ++seen[i + k];
                    },
                    {9, streamAbove});
                EXPECT_TRUE(ordered) << byteOffset << " " << len;
                EXPECT_TRUE(kindsRight) << byteOffset << " " << len << " " << streamAbove;
                if (len < 9) {
                    EXPECT_EQ(blocks, 0u) << "below the threshold, len " << len;
                }
                if (len >= 24) {
                    EXPECT_GT(blocks, 0u) << byteOffset << " " << len;
                }
                for (int s : seen) EXPECT_EQ(s, 1);
            }
}

TEST(Simd, LaneHelpers) {
    alignas(16) float a[4] = {1, 2, 3, 4}, b[4] = {5, -6, 7, 8}, r[4];
    _mm_store_ps(r, cmul(_mm_load_ps(a), _mm_load_ps(b)));  // (1+2i)(5-6i), (3+4i)(7+8i)
    EXPECT_EQ(r[0], 17.0f);
    EXPECT_EQ(r[1], 4.0f);
    EXPECT_EQ(r[2], -11.0f);
    EXPECT_EQ(r[3], 52.0f);
    EXPECT_EQ(hsum(_mm_load_ps(a)), 10.0f);
    alignas(16) int x[4] = {-5, 70000, 65535, 0}, y[4] = {1 << 20, -1, 40000, 7};
    alignas(16) unsigned short p[8];
    _mm_store_si128((__m128i*)p, packus32(_mm_load_si128((__m128i*)x), _mm_load_si128((__m128i*)y)));
    const unsigned short want[8] = {0, 65535, 65535, 0, 65535, 0, 40000, 7};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(p[i], want[i]) << i;
    alignas(16) int lo[4], hi[4];
    _mm_store_si128((__m128i*)lo, min32(_mm_load_si128((__m128i*)x), _mm_load_si128((__m128i*)y)));
    _mm_store_si128((__m128i*)hi, max32(_mm_load_si128((__m128i*)x), _mm_load_si128((__m128i*)y)));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lo[i], std::min(x[i], y[i]));
        EXPECT_EQ(hi[i], std::max(x[i], y[i]));
    }
}

}  // namespace
