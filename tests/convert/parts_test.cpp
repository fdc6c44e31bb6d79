// Complex parts, flips and byte swaps: bit patterns moved exactly over every
// length across the block sizes and every offset, with guard bytes.  Float
// data is held as integer words in the test so no NaN pattern can change.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include <nuxs.h>

#include "convert/conversion_harness.h"
#include "support/guarded.h"
#include "support/sweep.h"

namespace {

using namespace nuxs::test;

// Random bit patterns of width W. For four- and eight-byte words the first two entries are
// overwritten, so n must be at least 2 for those types.
template <class W>
std::vector<W> words(Rng& rng, std::size_t n) {
    std::vector<W> v(n);
    for (auto& w : v) w = W(rng.engine()());
    // Arithmetic on a signalling NaN sets its top fraction bit, turning 0x7f800001 into
    // 0x7fc00001, so a routine that computes instead of moving bits is caught by these entries.
    if constexpr (sizeof(W) == 4) v[0] = 0x7f800001u, v[1] = 0x80000000u;  // a signalling NaN, -0.0
    if constexpr (sizeof(W) == 8) v[0] = 0x7ff0000000000001ull, v[1] = 0x8000000000000000ull;
    return v;
}
// Builds complex elements from two independent word vectors, under the same n of at least 2.
template <class W>
std::vector<Cx<W>> pairs(Rng& rng, std::size_t n) {
    const auto a = words<W>(rng, n), b = words<W>(rng, n);
    std::vector<Cx<W>> v(n);
    // The shift by one keeps the planted patterns of the two parts from pairing up. With n = 300,
    // element 0 holds the NaN as real part and -0.0 as imaginary part, and the imaginary NaN lands
    // in element 299.
    for (std::size_t i = 0; i < n; ++i) v[i] = {a[i], b[(i + 1) % n]};
    return v;
}

// The part functions of one type on word-typed pointers.
template <class W>
struct PartFns;
// C is the complex suffix and R the real one in the library names. Each use defines a full
// specialization whose members take pointers to W, so the tests below are written once for all the
// types.
#define NUXS_PARTS(W, C, R)                                                                    \
    template <>                                                                                \
    struct PartFns<W> {                                                                        \
        using E = Cx<W>;                                                                       \
        static constexpr auto real = onWords<nuxsReal_##C, const E*, W*, int>;                 \
        static constexpr auto imag = onWords<nuxsImag_##C, const E*, W*, int>;                 \
        static constexpr auto split = onWords<nuxsCplxToReal_##C, const E*, W*, W*, int>;      \
        static constexpr auto join = onWords<nuxsRealToCplx_##R, const W*, const W*, E*, int>; \
    };
// The float types are represented by unsigned words of the same size. Comparing those with ==
// compares bits: a NaN equals itself and -0.0 differs from 0.0, neither of which holds for float
// comparison.
NUXS_PARTS(std::int16_t, 16sc, 16s)
NUXS_PARTS(std::uint32_t, 32fc, 32f)
NUXS_PARTS(std::uint64_t, 64fc, 64f)
#undef NUXS_PARTS

template <class W>
class PartsTyped : public ::testing::Test {};
// The primary PartFns template is only declared, so a type in this list without its own NUXS_PARTS
// line fails to compile instead of being skipped.
TYPED_TEST_SUITE(PartsTyped, nuxs::test::WordTypes);

TYPED_TEST(PartsTyped, SplitEveryPath) {
    using W = TypeParam;
    using F = PartFns<W>;
    using E = Cx<W>;
    Rng rng(71);
    const auto pool = pairs<W>(rng, 300);
    const auto lengths = lengthsAcross({8, 16});
    // The lambda is the whole reference: a part function has to return the stored word of one
    // half, unchanged.
    sweepConversion<E, W>("Real", pool, F::real, [](E z) { return z.re; }, lengths);
    sweepConversion<E, W>("Imag", pool, F::imag, [](E z) { return z.im; }, lengths);
    nuxs::test::expectPointerAndLengthChecks<E, W>("Real", F::real);
    nuxs::test::expectPointerAndLengthChecks<E, W>("Imag", F::imag);
    // Both at once; a NULL output writes neither.
    for (int len : {1, 2, 7, 33}) {
        const std::size_t n = std::size_t(len);
        // The source is the start of the pool, so pool[i] serves as the expected value for both
        // outputs. The source and the two outputs are given offsets 1, 2 and 3, so no two of them
        // share one.
        Guarded<E> src(std::vector<E>(pool.begin(), pool.begin() + len), 1);
        Guarded<W> re(n, 2), im(n, 3);
        ASSERT_EQ(F::split(src.data(), re.data(), im.data(), len), 0);
        for (std::size_t i = 0; i < n; ++i) {
            ASSERT_EQ(re[i], pool[i].re);
            ASSERT_EQ(im[i], pool[i].im);
        }
        EXPECT_GUARDS(re);
        EXPECT_GUARDS(im);
        // The successful split above has written re, so the pattern is laid down again. The
        // untouched check at the end then covers just the four failing calls.
        re.fillPattern();
        // A missing pointer is reported as -8 and a bad length as -6. Unlike the join, the split
        // does not accept one absent part.
        EXPECT_EQ(F::split(src.data(), re.data(), nullptr, len), -8);
        EXPECT_EQ(F::split(src.data(), nullptr, im.data(), len), -8);
        EXPECT_EQ(F::split(nullptr, re.data(), im.data(), len), -8);
        EXPECT_EQ(F::split(src.data(), re.data(), im.data(), 0), -6);
        EXPECT_TRUE(re.untouched());
    }
}

// The 64-bit split streams its stores from its threshold on.
TEST(Parts, LongSplitsAndJoins) {
    Rng rng(72);
    const auto pool = pairs<std::uint64_t>(rng, 997);
    const std::vector<int> lengths = {10488, 10489, 10490, 10496};
    sweepConversion<Cx<std::uint64_t>, std::uint64_t>("Imag_64fc", pool, PartFns<std::uint64_t>::imag,
        [](Cx<std::uint64_t> z) { return z.im; }, lengths, false);
    // The join gets its own lengths and its own loop, since it takes two sources. Fresh words are
    // drawn for each length, and n is far above the two that words needs.
    for (int len : {10484, 10485, 10486, 10493}) {
        const std::size_t n = std::size_t(len);
        const auto re = words<std::uint64_t>(rng, n), im = words<std::uint64_t>(rng, n);
        Guarded<Cx<std::uint64_t>> dst(n, 1);
        ASSERT_EQ(PartFns<std::uint64_t>::join(re.data(), im.data(), dst.data(), len), 0);
        for (std::size_t i = 0; i < n; ++i) ASSERT_TRUE(dst[i].re == re[i] && dst[i].im == im[i]) << len << " " << i;
        EXPECT_GUARDS(dst);
    }
}

TYPED_TEST(PartsTyped, JoinWithMissingParts) {
    using W = TypeParam;
    using F = PartFns<W>;
    using E = Cx<W>;
    Rng rng(73);
    for (int len : lengthsAcross({4, 8, 16}))
        for (std::size_t off = 0; off < 4; ++off) {
            const std::size_t n = std::size_t(len);
            // Two extra words are drawn because words writes its fixed patterns to the first two
            // places even when len is 1. The guarded sources below copy only the first len of
            // them.
            const auto a = words<W>(rng, n + 2), b = words<W>(rng, n + 2);
            Guarded<W> re(std::vector<W>(a.begin(), a.begin() + len), off);
            // Source and destination offsets are off, off + 1 and off + 2 modulo 4, so the three
            // arrays differ in offset in each pass.
            Guarded<W> im(std::vector<W>(b.begin(), b.begin() + len), (off + 1) % 4);
            for (int which = 0; which < 3; ++which) {
                Guarded<E> dst(n, (off + 2) % 4);
                // which 0 passes both parts, 1 leaves out the imaginary part and 2 the real part.
                const W* pr = which == 2 ? nullptr : re.data();
                const W* pi = which == 1 ? nullptr : im.data();
                ASSERT_EQ(F::join(pr, pi, dst.data(), len), 0);
                for (std::size_t i = 0; i < n; ++i) {
                    // A missing part must be filled with the all-zero word, which is +0.0 for the
                    // float types, and not left as it was in the destination.
                    ASSERT_EQ(dst[i].re, pr ? a[i] : W(0)) << "len " << len << " which " << which;
                    ASSERT_EQ(dst[i].im, pi ? b[i] : W(0)) << "len " << len << " which " << which;
                }
                EXPECT_GUARDS(dst);
            }
        }
    Guarded<E> dst(2);
    dst.fillPattern();
    W x[2] = {1, 2};
    // One missing part is allowed, both together are not.
    EXPECT_EQ(F::join(nullptr, nullptr, dst.data(), 2), -8);
    EXPECT_EQ(F::join(x, x, nullptr, 0), -8);  // the destination before the length
    EXPECT_EQ(F::join(x, x, dst.data(), 0), -6);
    // With both parts missing and length 0 the answer is the length error. Together with the lines
    // above this fixes the order of checks: destination, then length, then the two sources.
    EXPECT_EQ(F::join(nullptr, nullptr, dst.data(), 0), -6);
    EXPECT_TRUE(dst.untouched());
}

// ---------------------------------------------------------------- flips

template <class T>
void checkFlips(const char* name, NuxStatus (*flip)(const T*, T*, int), NuxStatus (*flipI)(T*, int)) {
    // Runs one element width through the out-of-place and the in-place flip. T is an unsigned
    // integer type in all the uses below, so the comparisons are of bits.
    Rng rng(74);
    nuxs::test::expectPointerAndLengthChecks<T, T>(name, flip);
    std::vector<int> lengths = lengthsAcross({16, 24, 32, 48, 136}, 80);
    for (int n : {255, 256, 271, 300}) lengths.push_back(n);
    for (int len : lengths)
        for (std::size_t so : nuxs::test::byteOffsets(sizeof(T)))
            for (std::size_t dof : nuxs::test::byteOffsets(sizeof(T))) {
                const std::size_t n = std::size_t(len);
                // v is the reference for both flips. It has to be a separate copy, because the
                // in-place call overwrites src.
                std::vector<T> v(n);
                for (auto& x : v) x = T(rng.engine()());
                nuxs::test::Buffer<T> src(v, so), dst(n, dof);
                ASSERT_EQ(flip(src.data(), dst.data(), len), 0);
                for (std::size_t i = 0; i < n; ++i)
                    ASSERT_EQ(dst.get(i), v[n - 1 - i]) << name << " len " << len << " i " << i;
                ASSERT_TRUE(dst.guardsIntact()) << name << " len " << len;
                // The in-place result does not depend on the destination offset, so it is checked
                // once for each source offset, in the pass where dof is 0.
                if (dof != 0) continue;
                // In place at the source's offset.
                ASSERT_EQ(flipI(src.data(), len), 0);
                for (std::size_t i = 0; i < n; ++i)
                    ASSERT_EQ(src.get(i), v[n - 1 - i]) << name << "_I len " << len << " i " << i;
                ASSERT_TRUE(src.guardsIntact()) << name << "_I len " << len;
            }
    // A single element is its own mirror image: the call must succeed and leave the value alone.
    T one = 5;
    EXPECT_EQ(flipI(nullptr, 1), -8);
    EXPECT_EQ(flipI(&one, 0), -6);
    EXPECT_EQ(flipI(&one, 1), 0);
    EXPECT_EQ(one, 5);
}

TEST(Flip, EveryWidthLengthAndOffset) {
    checkFlips<Nux8u>("Flip_8u", nuxsFlip_8u, nuxsFlip_8u_I);
    checkFlips<Nux16u>("Flip_16u", nuxsFlip_16u, nuxsFlip_16u_I);
    using U32 = std::uint32_t;
    using U64 = std::uint64_t;
    // The element type is written out because it cannot be deduced from a lambda; once it is
    // known, a lambda without captures converts to the function pointer. Only pointers are cast,
    // so no float value is loaded by the test.
    checkFlips<U32>("Flip_32f",
        [](const U32* s, U32* d, int n) { return nuxsFlip_32f(reinterpret_cast<const Nux32f*>(s), reinterpret_cast<Nux32f*>(d), n); },
        [](U32* p, int n) { return nuxsFlip_32f_I(reinterpret_cast<Nux32f*>(p), n); });
    checkFlips<U64>("Flip_64f",
        [](const U64* s, U64* d, int n) { return nuxsFlip_64f(reinterpret_cast<const Nux64f*>(s), reinterpret_cast<Nux64f*>(d), n); },
        [](U64* p, int n) { return nuxsFlip_64f_I(reinterpret_cast<Nux64f*>(p), n); });
}

TEST(Flip, WorkedValues) {
    // An odd count has a middle element that stays put: index 3 keeps the value 3.
    Nux8u b[7] = {0, 1, 2, 3, 4, 5, 6};
    ASSERT_EQ(nuxsFlip_8u_I(b, 7), 0);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(b[i], 6 - i);
    Nux64f d[5] = {1, 2, 3, 4, 5};
    ASSERT_EQ(nuxsFlip_64f_I(d, 5), 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(d[i], 5 - i);
}

// ---------------------------------------------------------------- byte swaps

template <class T>
T bswapRef(T v) {
    // Takes bytes from the low end and pushes each into r from the right, so the first one taken
    // ends up on top. For 0x1234, r is 0x34 and then 0x3412. The cast to T drops the bits that
    // integer promotion would keep for 16-bit values.
    T r = 0;
    for (std::size_t k = 0; k < sizeof(T); ++k) r = T((r << 8) | ((v >> (8 * k)) & 0xff));
    return r;
}

TEST(SwapBytes, SixteenAndThirtyTwoBits) {
    Rng rng(75);
    std::vector<int> lengths = lengthsAcross({12, 16, 23, 24, 32}, 70);
    for (int n : {200, 333}) lengths.push_back(n);
    const auto p16 = rng.ints<Nux16u>(400, 0, 65535);
    const auto p32 = rng.ints<Nux32u>(400, 0, UINT32_MAX);
    sweepConversion<Nux16u, Nux16u>("SwapBytes_16u", p16, nuxsSwapBytes_16u, bswapRef<Nux16u>, lengths);
    sweepConversion<Nux32u, Nux32u>("SwapBytes_32u", p32, nuxsSwapBytes_32u, bswapRef<Nux32u>, lengths);
    // The in-place forms use the same pools, references and lengths as the out-of-place ones, so
    // both are held to the same results.
    sweepInPlace<Nux16u>("SwapBytes_16u_I", p16, nuxsSwapBytes_16u_I, bswapRef<Nux16u>, lengths);
    sweepInPlace<Nux32u>("SwapBytes_32u_I", p32, nuxsSwapBytes_32u_I, bswapRef<Nux32u>, lengths);
    // Streamed stores from 262144 bytes between aligned vectors.
    sweepConversion<Nux16u, Nux16u>("SwapBytes_16u", p16, nuxsSwapBytes_16u, bswapRef<Nux16u>, {131072, 131073, 131100}, false);
    // 65536 four-byte elements are the same 262144 bytes as the 131072 two-byte ones above. The
    // longer lengths add a remainder past that size.
    sweepConversion<Nux32u, Nux32u>("SwapBytes_32u", p32, nuxsSwapBytes_32u, bswapRef<Nux32u>, {65536, 65537, 65551}, false);
    nuxs::test::expectPointerAndLengthChecks<Nux16u, Nux16u>("SwapBytes_16u", nuxsSwapBytes_16u);
    nuxs::test::expectPointerAndLengthChecks<Nux32u, Nux32u>("SwapBytes_32u", nuxsSwapBytes_32u);
    const Nux16u x = 0x1234;
    Nux16u y;
    ASSERT_EQ(nuxsSwapBytes_16u(&x, &y, 1), nuxStsNoErr);
    EXPECT_EQ(y, 0x3412);
    // Here the bytes are given and read back in memory order through memcpy, so the expectation
    // does not depend on how an integer constant is laid out.
    const Nux8u b[4] = {0x11, 0x22, 0x33, 0x44};
    Nux32u w;
    std::memcpy(&w, b, 4);
    ASSERT_EQ(nuxsSwapBytes_32u_I(&w, 1), nuxStsNoErr);
    Nux8u o[4];
    std::memcpy(o, &w, 4);
    EXPECT_TRUE(o[0] == 0x44 && o[1] == 0x33 && o[2] == 0x22 && o[3] == 0x11);
}

TEST(SwapBytes, TwentyFourBits) {
    Rng rng(76);
    std::vector<int> lengths = lengthsAcross({15, 16, 17, 32, 48}, 120);
    // 87381 elements are 262143 bytes and 87382 are 262146, so these two lengths fall on either
    // side of the threshold.
    for (int n : {87381, 87382, 87400}) lengths.push_back(n);  // streamed from 262144 bytes
    for (int len : lengths)
        for (std::size_t so = 0; so < 16; so += (len > 1000 ? 8 : 1))
            for (std::size_t dof : {std::size_t(0), std::size_t(1), std::size_t(5), so}) {
                // Long vectors run only with equal source and destination offsets, and the loop
                // above steps so by 8 for them, leaving offsets 0 and 8. Short vectors take all
                // sixteen source offsets.
                if (len > 1000 && dof != so) continue;
                const std::size_t n = std::size_t(len);
                // Kept as the reference for both calls, since the in-place swap below rewrites
                // src.
                std::vector<Nux8u> v(3 * n);
                for (auto& x : v) x = Nux8u(rng.engine()());
                Guarded<Nux8u> src(v, so), dst(3 * n, dof);
                ASSERT_EQ(nuxsSwapBytes_24u(src.data(), dst.data(), len), 0);
                // In each group of three the outer bytes change places and the middle one stays,
                // so a swap that slips out of step with the groups shows at once.
                for (std::size_t i = 0; i < n; ++i)
                    ASSERT_TRUE(dst[3 * i] == v[3 * i + 2] && dst[3 * i + 1] == v[3 * i + 1] && dst[3 * i + 2] == v[3 * i])
                        << "len " << len << " element " << i << " offsets " << so << "/" << dof;
                ASSERT_TRUE(dst.guardsIntact()) << "len " << len;
                ASSERT_EQ(nuxsSwapBytes_24u_I(src.data(), len), 0);
                for (std::size_t i = 0; i < n; ++i)
                    ASSERT_TRUE(src[3 * i] == v[3 * i + 2] && src[3 * i + 1] == v[3 * i + 1] && src[3 * i + 2] == v[3 * i])
                        << "in place, len " << len << " element " << i;
                ASSERT_TRUE(src.guardsIntact()) << "len " << len;
            }
    const Nux8u in[6] = {1, 2, 3, 4, 5, 6};
    Nux8u out[6];
    ASSERT_EQ(nuxsSwapBytes_24u(in, out, 2), 0);
    EXPECT_TRUE(out[0] == 3 && out[1] == 2 && out[2] == 1 && out[3] == 6 && out[4] == 5 && out[5] == 4);
    nuxs::test::expectPointerAndLengthChecks<Nux8u, Nux8u>("SwapBytes_24u", nuxsSwapBytes_24u);
    EXPECT_EQ(nuxsSwapBytes_24u_I(nullptr, 3), -8);
    EXPECT_EQ(nuxsSwapBytes_24u_I(out, 0), -6);
}

}  // namespace
