// Packed three-byte integers: widening and narrowing at every byte offset of
// the packed vector with guard bytes, shifts and scale factors against wide
// integer and long double references, and the MXCSR of the float forms.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <nuxs.h>

#include "convert/conversion_harness.h"
#include "support/fpenv.h"
#include "support/guarded.h"
#include "support/reference.h"
#include "support/sweep.h"

namespace {

using nuxs::test::Guarded;
using nuxs::test::lengthsAcross;
using nuxs::test::Rng;
using nuxs::test::ScopedMxcsr;

// The signed bounds are -2^23 and 2^23 - 1, the unsigned one 2^24 - 1. Holding them as long long
// lets a full 32-bit unsigned source, up to 4294967295, be compared without wrapping or changing
// sign.
constexpr long long kMin24 = -8388608, kMax24 = 8388607, kMaxU24 = 16777215;

// Clamps in the wide type before anything is packed. 9000000 becomes 8388607 as signed but stays
// 9000000 as unsigned, and -3 becomes 0 as unsigned.
long long saturate24(long long v, bool isSigned) {
    if (isSigned) return v < kMin24 ? kMin24 : v > kMax24 ? kMax24 : v;
    return v < 0 ? 0 : v > kMaxU24 ? kMaxU24 : v;
}

// value * 2^-sf, to nearest with ties to even, by exact long double arithmetic.
long long scaledRound(long double v, int sf) {
    // A positive sf divides and a negative one multiplies. Scaling by a power of two only moves
    // the exponent, so the fraction f below is exact and a tie can be tested with ==.
    const long double y = ldexpl(v, -sf);
    long double t = truncl(y);
    const long double f = fabsl(y - t);
    // With sf 1, 3 gives 1.5, whose truncation 1 is odd, so it steps to 2; 5 gives 2.5, whose
    // truncation 2 is even and stays. The parity test is != 0 because fmodl returns -1 for a
    // negative odd t. The step goes away from zero, so it follows the sign of y.
    if (f > 0.5L || (f == 0.5L && fmodl(t, 2.0L) != 0)) t += y > 0 ? 1 : -1;
    // Converting a floating value outside the range of long long is undefined, so the result is
    // capped first. The cap lies far beyond any 24-bit bound and cannot change what saturate24
    // returns.
    return t > 1e18L ? (long long)1e18 : t < -1e18L ? (long long)-1e18 : (long long)t;
}

// The narrowing functions and their references, on a 32-bit source held as
// its bit pattern.
struct NarrowRow {
    const char* name;
    // The source is untyped so that signed, unsigned and float functions fit one table. It must
    // point to len 32-bit elements, and dst must have room for 3 * len bytes.
    NuxStatus (*call)(const void* src, Nux8u* dst, int len, int sf);
    // Picks the bounds in narrowRef and the sign extension in unpacked, so a wrong flag here makes
    // correct output look wrong.
    bool isSigned;
    bool isFloat;
};

// The library function is a template argument, not a captured value, so each instantiation is an
// ordinary function whose address fits NarrowRow::call. S has to be the source type that F really
// takes.
template <class S, NuxStatus (*F)(const S*, Nux8u*, int, int)>
NuxStatus erase(const void* s, Nux8u* d, int len, int sf) { return F(static_cast<const S*>(s), d, len, sf); }

// The pointer checks and the scale factor sweeps both loop over this table, so a new row is picked
// up by both. Its two flags must agree with the function, since they select the reference.
const NarrowRow kNarrow[] = {
    {"32s24s_Sfs", erase<Nux32s, nuxsConvert_32s24s_Sfs>, true, false},
    {"32u24u_Sfs", erase<Nux32u, nuxsConvert_32u24u_Sfs>, false, false},
    {"32f24s_Sfs", erase<Nux32f, nuxsConvert_32f24s_Sfs>, true, true},
    {"32f24u_Sfs", erase<Nux32f, nuxsConvert_32f24u_Sfs>, false, true},
};

// The expected value for one source pattern. Floats are scaled in single precision, clamped and
// then rounded; integers are scaled exactly, rounded and then clamped. The two routes also limit
// the scale factor differently.
long long narrowRef(const NarrowRow& r, std::uint32_t bits, int sf) {
    if (r.isFloat) {
        float x;
        std::memcpy(&x, &bits, 4);
        // NaN maps to the lower bound: -8388608 for the signed form, 0 for the unsigned one. It
        // has to be taken out first, because the comparisons of the clamp below are false for NaN
        // and would let it through.
        if (std::isnan(x)) return r.isSigned ? kMin24 : 0;
        if (std::isinf(x)) return x > 0 ? (r.isSigned ? kMax24 : kMaxU24) : (r.isSigned ? kMin24 : 0);
        // Scale factors beyond -127 and 126 act as those limits. FLT_MAX with sf 200 is therefore
        // scaled by 2^-126 and gives 4, where a true 2^-200 would give 0.
        const int k = sf == 0 ? 0 : sf < -127 ? -127 : sf > 126 ? 126 : sf;
        // The scaled single-precision product, as the conversion forms it.
        const float y = float(ldexpl(x, -k));
        // All the bounds fit the 24-bit significand of a float, so comparing and selecting in
        // float loses nothing. A product that overflowed to infinity is brought back to a bound
        // here too.
        const long double lim = r.isSigned ? (y < kMin24 ? kMin24 : y > kMax24 ? kMax24 : y)
                                           : (y < 0 ? 0 : y > kMaxU24 ? kMaxU24 : y);
        return scaledRound(lim, 0);
    }
    const long long v = r.isSigned ? (long long)(std::int32_t)bits : (long long)bits;
    // Integer shifts are limited to 31 either way. INT_MIN with sf 40 is divided by 2^31 and gives
    // -1; an unlimited shift would give 0.
    const int k = sf > 31 ? 31 : sf < -31 ? -31 : sf;
    return saturate24(scaledRound((long double)v, k), r.isSigned);
}

// Reads the bytes lowest first. For the signed view, values from 0x800000 up have bit 23 set and
// drop by 2^24, so 00 00 80 reads as 8388608 unsigned and -8388608 signed.
long long unpacked(const unsigned char* p, bool isSigned) {
    const long long v = p[0] | (p[1] << 8) | (p[2] << 16);
    return isSigned && v >= 0x800000 ? v - 0x1000000 : v;
}

// Runs one narrowing row over the source patterns at every byte offset of the
// packed destination and the 32-bit source offsets, with guards.
void checkNarrow(const NarrowRow& r, const std::vector<std::uint32_t>& pool, int sf, const std::vector<int>& lengths,
                 bool allOffsets) {
    // Moves the window over the pool by five for each length, so that short vectors do not all
    // test the same first few patterns.
    std::size_t start = 0;
    for (int len : lengths) {
        const std::size_t n = std::size_t(len);
        for (std::size_t so : {0, 1, 2, 3}) {
            if (!allOffsets && so) continue;
            for (std::size_t dof : {0, 1, 2, 3}) {
                if (!allOffsets && dof) continue;
                Guarded<std::uint32_t> src(n, so);
                Guarded<unsigned char> dst(3 * n, dof);
                // The index wraps, so a length may exceed the pool. When start is 0 and len equals
                // the pool size, each pattern is used exactly once, which the scale factor sweeps
                // rely on.
                for (std::size_t i = 0; i < n; ++i) src[i] = pool[(start + i) % pool.size()];
                ASSERT_EQ(r.call(src.data(), dst.data(), len, sf), 0);
                for (std::size_t i = 0; i < n; ++i)
                    ASSERT_EQ(unpacked(dst.data() + 3 * i, r.isSigned), narrowRef(r, src[i], sf))
                        << r.name << " of 0x" << std::hex << src[i] << std::dec << " sf " << sf << " len " << len
                        << " element " << i << " offsets " << so << "/" << dof;
                // The buffer holds exactly 3 * n bytes, so finishing the last element with a
                // four-byte store would hit the guard even though all the packed values are right.
                ASSERT_TRUE(dst.guardsIntact()) << r.name << " len " << len << " wrote outside the packed vector";
            }
        }
        start += 5;
    }
}

// Returns source patterns as raw 32-bit words for both kinds of row: chosen edge cases first, then
// 100 random ones.
std::vector<std::uint32_t> narrowPool(bool isFloat, Rng& rng) {
    std::vector<std::uint32_t> v;
    auto addf = [&](float f) { std::uint32_t b; std::memcpy(&b, &f, 4); v.push_back(b); };
    if (isFloat) {
        for (float f : {0.0f, -0.0f, 2.5f, 3.5f, -2.5f, -3.0f, 8388607.5f, 8388608.0f, -8388608.5f, -8388609.0f,
                        16777215.0f, 16777216.0f, 1e10f, -1e10f, FLT_MAX, -FLT_MAX, 1e-45f, 0.5f, -0.5f, 1.5f,
                        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN()})
            addf(f);
        // Quarter steps up to 1e7 in magnitude make exact halves common, which exercises the tie
        // rule, and reach past the signed bound 8388607.
        for (int i = 0; i < 60; ++i) addf(float(std::round(rng.uniform(-4.0e7, 4.0e7)) / 4));
        for (int i = 0; i < 40; ++i) v.push_back(rng.uniformInt<std::uint32_t>(0, UINT32_MAX));
    } else {
        // Many of these sit on either side of a limit. 0xff7fffff is -8388609, one below the
        // signed range. 4194303 doubles to 8388606, which fits, while 4194304 doubles to 8388608
        // and saturates.
        for (std::uint32_t b : {0u, 1u, 3u, 5u, 0xffffffffu, 0xfffffffdu, 0xfffffffbu, 0x7fffffffu, 0x80000000u,
                                8388607u, 8388608u, 0xff7fffffu, 16777215u, 16777216u, 33554431u, 4194303u,
                                4194304u, 0xffc00000u, 0xffbfffffu, 65535u, 65536u})
            v.push_back(b);
        for (int i = 0; i < 60; ++i) v.push_back(rng.uniformInt<std::uint32_t>(0, UINT32_MAX));
        // Full-range random words mostly saturate at sf 0; this narrower range adds many that
        // survive as 24-bit values. Negative ones become large values when read as unsigned.
        for (int i = 0; i < 40; ++i) v.push_back(std::uint32_t(rng.uniformInt<int>(-20000000, 20000000)));
    }
    return v;
}

// ---------------------------------------------------------------------------

TEST(Packed24, PointerAndLengthChecks) {
    using nuxs::test::expectPointerAndLengthChecks;
    expectPointerAndLengthChecks<Nux8u, Nux32s>("24s32s", nuxsConvert_24s32s);
    expectPointerAndLengthChecks<Nux8u, Nux32f>("24s32f", nuxsConvert_24s32f);
    expectPointerAndLengthChecks<Nux8u, Nux32u>("24u32u", nuxsConvert_24u32u);
    expectPointerAndLengthChecks<Nux8u, Nux32f>("24u32f", nuxsConvert_24u32f);
    // The generic check passes only pointers and a length, so the lambda supplies a fixed scale
    // factor of 1.
    for (const auto& r : kNarrow)
        expectPointerAndLengthChecks<std::uint32_t, Nux8u>(r.name, [&r](auto s, auto d, int n) { return r.call(s, d, n, 1); });
}

TEST(Packed24, Widening) {
    Rng rng(51);
    for (int len : lengthsAcross({8, 9, 10, 16, 17, 18}))
        for (std::size_t so = 0; so < 4; ++so)
            for (std::size_t dof = 0; dof < 4; ++dof) {
                const std::size_t n = std::size_t(len);
                Guarded<unsigned char> src(3 * n, so);
                for (std::size_t i = 0; i < 3 * n; ++i) src[i] = rng.uniformInt<unsigned char>(0, 255);
                Guarded<Nux32s> s32(n, dof);
                Guarded<Nux32u> u32(n, dof);
                Guarded<Nux32f> fs(n, dof), fu(n, dof);
                ASSERT_EQ(nuxsConvert_24s32s(src.data(), s32.data(), len), 0);
                ASSERT_EQ(nuxsConvert_24u32u(src.data(), u32.data(), len), 0);
                ASSERT_EQ(nuxsConvert_24s32f(src.data(), fs.data(), len), 0);
                ASSERT_EQ(nuxsConvert_24u32f(src.data(), fu.data(), len), 0);
                for (std::size_t i = 0; i < n; ++i) {
                    // Both expected values come from the same three bytes, so the signed and
                    // unsigned forms are tested on identical input.
                    const long long sv = unpacked(src.data() + 3 * i, true), uv = unpacked(src.data() + 3 * i, false);
                    ASSERT_EQ(s32[i], sv) << "24s32s len " << len << " element " << i;
                    ASSERT_EQ(u32[i], uv) << "24u32u len " << len << " element " << i;
                    // Equality is right for the float forms: a 24-bit integer fits the significand
                    // of a float, so the conversion is exact.
                    ASSERT_EQ(fs[i], float(sv)) << "24s32f len " << len << " element " << i;
                    ASSERT_EQ(fu[i], float(uv)) << "24u32f len " << len << " element " << i;
                }
                // The packed source is poisoned around its 3 * len bytes under
                // AddressSanitizer, so a read past either end is reported too.
                EXPECT_GUARDS(s32);
                EXPECT_GUARDS(u32);
                EXPECT_GUARDS(fs);
                EXPECT_GUARDS(fu);
            }
}

TEST(Packed24, NarrowingShiftsAndScaleFactors) {
    Rng rng(52);
    const auto lengths = lengthsAcross({4, 5, 8, 9, 16, 17}, 40);
    for (const auto& r : kNarrow) {
        const auto pool = narrowPool(r.isFloat, rng);
        for (int sf : {0, 1, -1, 7, -9})
            checkNarrow(r, pool, sf, lengths, true);
        // Crosses the integer limits of -31 and 31 on both sides. One aligned pass with the length
        // equal to the pool size is enough to visit each pattern.
        for (int sf = -45; sf <= 45; ++sf) checkNarrow(r, pool, sf, {int(pool.size())}, false);
        // These straddle the float limits -127 and 126. INT_MIN matters on its own, since its
        // negation does not fit in an int.
        for (int sf : {INT_MIN, -200, -128, -127, 126, 127, 128, 200, INT_MAX})
            checkNarrow(r, pool, sf, {int(pool.size())}, false);
    }
}

TEST(Packed24, WorkedValues) {
    // Both branches cast to long long because a lambda without a declared return type needs one
    // type from all its returns. The list must have three bytes, the size of b.
    auto w = [](std::initializer_list<unsigned> bytes, bool isSigned) {
        unsigned char b[3];
        int i = 0;
        for (unsigned x : bytes) b[i++] = (unsigned char)x;
        if (isSigned) {
            Nux32s r = 0;
            EXPECT_EQ(nuxsConvert_24s32s(b, &r, 1), nuxStsNoErr);
            return (long long)r;
        }
        Nux32u r = 0;
        EXPECT_EQ(nuxsConvert_24u32u(b, &r, 1), nuxStsNoErr);
        return (long long)r;
    };
    EXPECT_EQ(w({0xff, 0xff, 0x7f}, true), 8388607);
    EXPECT_EQ(w({0x00, 0x00, 0x80}, true), -8388608);
    EXPECT_EQ(w({0x00, 0x00, 0x80}, false), 8388608);
    EXPECT_EQ(w({0xff, 0xff, 0xff}, true), -1);
    EXPECT_EQ(w({0xff, 0xff, 0xff}, false), 16777215);
    auto s24 = [](Nux32s v, int sf) { unsigned char b[3]; EXPECT_EQ(nuxsConvert_32s24s_Sfs(&v, b, 1, sf), nuxStsNoErr); return unpacked(b, true); };
    auto u24 = [](Nux32u v, int sf) { unsigned char b[3]; EXPECT_EQ(nuxsConvert_32u24u_Sfs(&v, b, 1, sf), nuxStsNoErr); return unpacked(b, false); };
    auto f24 = [](float v, int sf) { unsigned char b[3]; EXPECT_EQ(nuxsConvert_32f24s_Sfs(&v, b, 1, sf), nuxStsNoErr); return unpacked(b, true); };
    EXPECT_EQ(s24(9000000, 0), 8388607);
    EXPECT_EQ(s24(-9000000, 0), -8388608);
    EXPECT_EQ(s24(3, 1), 2);
    EXPECT_EQ(s24(5, 1), 2);
    EXPECT_EQ(s24(-5, 1), -2);
    // (2^31 - 1) / 2^31 is just below 1 and rounds up to 1.
    EXPECT_EQ(s24(INT_MAX, 31), 1);
    EXPECT_EQ(s24(INT_MIN, 40), -1);
    EXPECT_EQ(s24(4194304, -1), 8388607);
    EXPECT_EQ(s24(-4194305, -1), -8388608);
    EXPECT_EQ(s24(1, -24), 8388607);
    EXPECT_EQ(s24(-1, -40), -8388608);
    EXPECT_EQ(s24(0, -31), 0);
    // 65536 * 256 is 16777216, one past the bound, while 65535 * 256 is 16776960 and still fits.
    EXPECT_EQ(u24(65536, -8), 16777215);
    EXPECT_EQ(u24(65535, -8), 16776960);
    // Half of 33554431 is 16777215.5, a tie that goes to the even 16777216 and is then saturated
    // back.
    EXPECT_EQ(u24(33554431, 1), 16777215);
    EXPECT_EQ(u24(4294967295u, 0), 16777215);
    EXPECT_EQ(f24(8388608.0f, 0), 8388607);
    EXPECT_EQ(f24(8388607.5f, 0), 8388607);
    EXPECT_EQ(f24(2.5f, 0), 2);
    EXPECT_EQ(f24(5.0f, 1), 2);
    EXPECT_EQ(f24(1.0f, -127), 8388607);
    EXPECT_EQ(f24(std::numeric_limits<float>::quiet_NaN(), 0), -8388608);
    EXPECT_EQ(f24(FLT_MAX, 200), 4);  // acts as 126: 2^128 * 2^-126
    EXPECT_EQ(f24(0.0f, -200), 0);
    // Six bytes for one three-byte element: b[3] must still be 4 afterwards, which shows that the
    // store stopped at the third byte.
    unsigned char b[6] = {1, 2, 3, 4, 5, 6};
    float x = -3.0f;
    ASSERT_EQ(nuxsConvert_32f24u_Sfs(&x, b, 1, 0), nuxStsNoErr);
    EXPECT_EQ(unpacked(b, false), 0);
    EXPECT_EQ(b[3], 4);
}

TEST(Packed24, FloatFormsRoundToNearestWhateverTheCaller) {
    const float x[] = {2.5f, 3.5f, 2.7f, -2.5f, std::numeric_limits<float>::quiet_NaN(), 1.0f, 7.5f, 9.5f, 0.5f};
    unsigned char b[27];
    {
        ScopedMxcsr m(0x7F80 | 0x40);  // toward zero, DAZ: reloaded exactly, flags included
        ASSERT_EQ(nuxsConvert_32f24s_Sfs(x, b, 9, 0), 0);
        EXPECT_EQ(unpacked(b, true), 2);
        // 3.5 to 4 and the 2.7 to 3 below tell the modes apart, since truncation would give 3 and
        // 2. The 2.5 above gives 2 either way.
        EXPECT_EQ(unpacked(b + 3, true), 4);
        EXPECT_EQ(unpacked(b + 6, true), 3);
        EXPECT_EQ(unpacked(b + 9, true), -2);
        EXPECT_EQ(unpacked(b + 12, true), -8388608);
        EXPECT_EQ(nuxs::test::mxcsr(), 0x7FC0u);
        ASSERT_EQ(nuxsConvert_32f24u_Sfs(x, b, 9, -1), 0);
        EXPECT_EQ(unpacked(b, false), 5);
        EXPECT_EQ(nuxs::test::mxcsr(), 0x7FC0u);
    }
    {
        // Already nearest: the register is not written and the flags raised stay.
        ScopedMxcsr m(0x1F80);
        ASSERT_EQ(nuxsConvert_32f24s_Sfs(x, b, 9, 0), 0);
        EXPECT_EQ(nuxs::test::mxcsr() & 0x21u, 0x21u);  // invalid (the NaN) and precision
    }
}

}  // namespace
