// The shared SSE vocabulary: the loop shape and the lane helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "core/simd.h"

namespace {

using namespace nuxs::simd;

// Every element is visited once, in order; block() is told Aligned only for
// a 16-byte aligned destination, Unaligned only for a destination that whole
// elements cannot align, and Stream only past the streaming threshold.
TEST(Simd, ForEachVisitsEveryElementOnceWithTheStoreKindOfItsDestination) {
    // Neither callback reads or writes through dst. It only supplies addresses, and the furthest
    // one needed, offset 13 plus 100 floats, stays inside these 512 bytes.
    alignas(16) unsigned char buf[512];
    // Offsets 4, 8 and 12 reach a 16-byte boundary after 3, 2 and 1 floats. Offsets 2, 6 and 13
    // are not multiples of 4, so no number of whole floats gets there.
    for (std::size_t byteOffset : {0u, 2u, 4u, 6u, 8u, 12u, 13u})
        for (std::size_t len : {1u, 3u, 7u, 8u, 9u, 15u, 16u, 17u, 40u, 100u})
            for (std::size_t streamAbove : {std::size_t(SIZE_MAX), std::size_t(20)}) {
                float* dst = reinterpret_cast<float*>(buf + byteOffset);
                std::vector<int> seen(len, 0);
                // Both callbacks advance the same next, so the order is checked across the change
                // from single elements to blocks and back.
                std::size_t next = 0, blocks = 0;
                bool ordered = true, kindsRight = true;
                const bool elementAligned = byteOffset % 4 == 0;
                // Elements to pass singly before the first aligned block: offset 4 gives (16 - 4)
                // / 4 = 3, offset 0 gives none, and a short len caps it.
                const std::size_t mis = byteOffset % 16, head = std::min<std::size_t>(len, mis ? (16 - mis) / 4 : 0);
                // The streaming limit is compared with what remains after the head: len 40 at
                // offset 4 leaves 37, above 20, so its blocks must stream. With SIZE_MAX none may.
                const bool streams = elementAligned && len - head > streamAbove;
                forEach<8>(
                    len, dst, 4, [&](std::size_t i) { ordered &= i == next++; ++seen[i]; },
                    [&](auto tag, std::size_t i) {
                        // The store kind arrives as the type of tag, so it is a compile-time
                        // constant here.
                        constexpr Store M = decltype(tag)::value;
                        ++blocks;
                        if (M == Store::Unaligned) kindsRight &= !elementAligned;
                        else kindsRight &= elementAligned && aligned16(dst + i) && (M == Store::Stream) == streams;
                        for (std::size_t k = 0; k < 8; ++k) ordered &= i + k == next++, ++seen[i + k];
                    },
                    {9, streamAbove});
                EXPECT_TRUE(ordered) << byteOffset << " " << len;
                EXPECT_TRUE(kindsRight) << byteOffset << " " << len << " " << streamAbove;
                // Length 8 would fill one block exactly but must still go element by element,
                // because the minimum passed to forEach is 9.
                if (len < 9) {
                    EXPECT_EQ(blocks, 0u) << "below the threshold, len " << len;
                }
                // The longest head is 3 elements, so at least 21 remain and a block of 8 must fit.
                // Lengths 9 to 17 are not held to this: 9 at offset 4 leaves only 6.
                if (len >= 24) {
                    EXPECT_GT(blocks, 0u) << byteOffset << " " << len;
                }
                for (int s : seen) EXPECT_EQ(s, 1);
            }
}

TEST(Simd, LaneHelpers) {
    alignas(16) float a[4] = {1, 2, 3, 4}, b[4] = {5, -6, 7, 8}, r[4];
    _mm_store_ps(r, cmul(_mm_load_ps(a), _mm_load_ps(b)));  // (1+2i)(5-6i), (3+4i)(7+8i)
    // Real part 1*5 - 2*(-6) = 17, imaginary part 1*(-6) + 2*5 = 4; each register holds two
    // complex numbers as re, im pairs.
    EXPECT_EQ(r[0], 17.0f);
    EXPECT_EQ(r[1], 4.0f);
    EXPECT_EQ(r[2], -11.0f);
    EXPECT_EQ(r[3], 52.0f);
    EXPECT_EQ(hsum(_mm_load_ps(a)), 10.0f);
    // Negative values must clamp to 0 and those above 65535 to 65535. 40000 must pass unchanged,
    // which a pack saturating to signed 16 bits would cut to 32767.
    alignas(16) int x[4] = {-5, 70000, 65535, 0}, y[4] = {1 << 20, -1, 40000, 7};
    alignas(16) unsigned short p[8];
    _mm_store_si128((__m128i*)p, packus32(_mm_load_si128((__m128i*)x), _mm_load_si128((__m128i*)y)));
    const unsigned short want[8] = {0, 65535, 65535, 0, 65535, 0, 40000, 7};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(p[i], want[i]) << i;
    alignas(16) int lo[4], hi[4];
    // The mixed signs need a signed comparison: as unsigned numbers, -5 would exceed 1 << 20.
    _mm_store_si128((__m128i*)lo, min32(_mm_load_si128((__m128i*)x), _mm_load_si128((__m128i*)y)));
    _mm_store_si128((__m128i*)hi, max32(_mm_load_si128((__m128i*)x), _mm_load_si128((__m128i*)y)));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lo[i], std::min(x[i], y[i]));
        EXPECT_EQ(hi[i], std::max(x[i], y[i]));
    }
}

// The typed lanes keep the instructions' own rules, which the kernels' NaN
// and signed-zero results rest on: min and max give the second operand on a
// tie or a NaN, the Low forms change lane 0 only, abs and signOf split the
// sign bit from everything else (NaN payloads included).
template <class S>
void expectLaneRules() {
    using L = Lane<S>;
    constexpr std::size_t W = L::kScalars;
    using Bits = std::conditional_t<sizeof(S) == 4, std::uint32_t, std::uint64_t>;
    // Results are compared as bits because == calls -0.0 and 0.0 equal and a NaN unequal to
    // itself.
    const auto bits = [](S v) { Bits b; std::memcpy(&b, &v, sizeof b); return b; };
    const auto lanes = [](typename L::V v) {
        alignas(16) S r[W];
        L::template store<true>(r, v);
        return std::vector<S>(r, r + W);
    };
    const S nan = std::numeric_limits<S>::quiet_NaN();
    // The pairs are a tie of opposite zeros, a NaN in b, a NaN in a, and an equal pair, so min and
    // max must return b's element in all four.
    alignas(16) S a[4] = {S(-0.0), S(1), nan, S(-2)}, b[4] = {S(0.0), nan, S(3), S(-2)};
    // Float covers the four pairs in one pass, double in two.
    for (std::size_t base = 0; base < 4; base += W) {
        const auto va = L::template load<true>(a + base), vb = L::template load<true>(b + base);
        const auto mn = lanes(L::min(va, vb)), mx = lanes(L::max(va, vb));
        const auto ab = lanes(L::abs(va)), sg = lanes(L::signOf(va));
        const auto le = lanes(L::cmple(va, vb)), un = lanes(L::unord(va, vb));
        for (std::size_t k = 0; k < W; ++k) {
            const S x = a[base + k], y = b[base + k];
            const bool second = x == y || x != x || y != y;
            EXPECT_EQ(bits(mn[k]), bits(second ? y : std::min(x, y))) << base + k;
            EXPECT_EQ(bits(mx[k]), bits(second ? y : std::max(x, y))) << base + k;
            EXPECT_EQ(bits(ab[k]), bits(x) & ~(Bits(1) << (8 * sizeof(S) - 1))) << base + k;
            EXPECT_EQ(bits(sg[k]), bits(x) & (Bits(1) << (8 * sizeof(S) - 1))) << base + k;
            EXPECT_EQ(bits(le[k]), x <= y ? ~Bits(0) : 0) << base + k;
            EXPECT_EQ(bits(un[k]), x != x || y != y ? ~Bits(0) : 0) << base + k;
        }
        // Lane 0 is the lowest mask bit. The NaNs sit in pairs 1 and 2: the middle bits for float,
        // but lane 1 of the first pass and lane 0 of the second for double.
        EXPECT_EQ(L::mask(L::unord(va, vb)), W == 4 ? 0b0110 : base == 0 ? 0b10 : 0b01);
    }
    const auto lo = lanes(L::maxLow(L::dup(S(5)), L::low(S(7))));
    EXPECT_EQ(lo[0], S(7));
    for (std::size_t k = 1; k < W; ++k) EXPECT_EQ(lo[k], S(5));
    // low() puts its value in lane 0 and zero in the highest lane.
    EXPECT_EQ(lanes(L::low(S(-1.5)))[W - 1], S(0));
    EXPECT_EQ(L::first(L::minLow(L::low(S(-1.5)), L::dup(S(4)))), S(-1.5));
}

TEST(Simd, LaneComparisonsSignsAndLowLanes) {
    expectLaneRules<float>();
    expectLaneRules<double>();
}

}  // namespace
