// Conversions between the integer and floating-point types: exact widening,
// rounding by the caller's mode, scale factors, the float-to-integer rounding
// modes with their limits and NaN rules, and the MXCSR those leave behind.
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
#include "support/reference.h"
#include "support/sweep.h"

namespace {

using namespace nuxs::test;

// Copies raw bits into a float or double through memcpy, so random words reach the pools as
// patterns of the type, NaNs, infinities and subnormals included, with no numeric conversion on
// the way.
template <class T>
T fromBits(std::uint64_t b) {
    T v;
    if constexpr (sizeof(T) == 4) {
        // A 4-byte T takes only the low 32 bits of b; the upper half is dropped here before the
        // copy.
        const std::uint32_t w = std::uint32_t(b);
        std::memcpy(&v, &w, 4);
    } else {
        std::memcpy(&v, &b, 8);
    }
    return v;
}
// The sign bit is clear; the tests write -kNaN for the negative NaN, which matters where the sign
// picks the result (NanRule::BySign).
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// ---------------------------------------------------------------- references

// x * 2^e exactly (long double holds every such product of a float or double
// for |e| up to 20000; beyond that the value is 0 or infinite either way).
long double scaledExact(long double x, long long sf) {
    // A positive scale factor divides, so the exponent is -sf: sf 3 turns 16 into 2. The clamp
    // keeps e within -20000..20000, so the narrowing to int below loses nothing even for INT_MIN,
    // whose negation already fits in the long long.
    const long long e = sf > 20000 ? -20000 : sf < -20000 ? 20000 : -sf;
    return ldexpl(x, int(e));
}

// Round to an integer: toward zero for rnd 0, else to nearest with ties to even.
long double roundRef(long double y, int rnd) {
    // Truncates first, then moves one step away from zero when the dropped part f is above one
    // half, or is exactly one half over an odd t. 2.5 gives t = 2, even, and stays 2; 3.5 gives t
    // = 3, odd, and becomes 4; -2.7 gives t = -2, f = 0.7, and becomes -3. No step here depends on
    // the rounding mode in MXCSR, so the reference holds while a test changes that register.
    long double t = truncl(y);
    if (rnd != 0) {
        const long double f = fabsl(y - t);
        if (f > 0.5L || (f == 0.5L && fmodl(t, 2.0L) != 0)) t += y > 0 ? 1 : -1;
    }
    return t;
}

// What a NaN source becomes: the destination's greatest value, its least value, or the one its
// sign selects (least for a negative NaN). kToInt assigns one rule to each function.
enum class NanRule { Upper, Lower, BySign };

// The saturated integer result of a float-to-integer conversion: +Inf gives
// the upper bound, -Inf the lower one, a NaN by the destination's rule.
template <class D, class F>
D toIntRef(F x, int rnd, long long sf, NanRule nan) {
    // Both bounds are exact in long double for the 8-, 16- and 32-bit destinations used here, so
    // the comparisons at the end have no rounding of their own.
    constexpr long double lo = std::numeric_limits<D>::min(), hi = std::numeric_limits<D>::max();
    // NaN has to be settled first: it would fail both comparisons of the last line and reach the
    // cast to D, which is undefined for a NaN.
    if (std::isnan(x)) {
        if (nan == NanRule::BySign) return std::signbit(x) ? D(lo) : D(hi);
        return nan == NanRule::Upper ? D(hi) : D(lo);
    }
    if (std::isinf(x)) return x > 0 ? D(hi) : D(lo);
    // A finite x can still scale to an infinity, as 1e300 does with a factor of -20000; roundRef
    // then returns that infinity unchanged and the clamp below saturates it.
    const long double t = roundRef(scaledExact(x, sf), rnd);
    // Saturation comes after rounding, and before the cast, which is undefined out of range. For
    // Nux16s, 65535 with factor 1 is 32767.5, rounds to 32768 and only then is cut to 32767.
    return t < lo ? D(lo) : t > hi ? D(hi) : D(t);
}

// float(v) rounded to nearest, through the x87 unit (extended precision holds
// every 32-bit integer, and the narrowing to float rounds once).
float int32ToFloatRef(Nux32s v) { return float((long double)v); }

// ---------------------------------------------------------------- the table of exports

using ToFloatFn = NuxStatus (*)(const void*, void*, int);

TEST(Convert, PointerAndLengthChecks) {
    using nuxs::test::expectPointerAndLengthChecks;
    expectPointerAndLengthChecks<Nux8s, Nux32f>("8s32f", nuxsConvert_8s32f);
    expectPointerAndLengthChecks<Nux8u, Nux32f>("8u32f", nuxsConvert_8u32f);
    expectPointerAndLengthChecks<Nux16s, Nux32f>("16s32f", nuxsConvert_16s32f);
    expectPointerAndLengthChecks<Nux16u, Nux32f>("16u32f", nuxsConvert_16u32f);
    expectPointerAndLengthChecks<Nux32s, Nux64f>("32s64f", nuxsConvert_32s64f);
    expectPointerAndLengthChecks<Nux32s, Nux32f>("32s32f", nuxsConvert_32s32f);
    expectPointerAndLengthChecks<Nux32f, Nux64f>("32f64f", nuxsConvert_32f64f);
    expectPointerAndLengthChecks<Nux64f, Nux32f>("64f32f", nuxsConvert_64f32f);
    expectPointerAndLengthChecks<Nux8s, Nux16s>("8s16s", nuxsConvert_8s16s);
    expectPointerAndLengthChecks<Nux16s, Nux32s>("16s32s", nuxsConvert_16s32s);
    expectPointerAndLengthChecks<Nux32s, Nux16s>("32s16s", nuxsConvert_32s16s);
    // Binds a scale factor of 3, giving the three-argument call the helper expects. The parameters
    // are auto because the helper passes a literal nullptr, whose type converts to whichever
    // pointer type fn takes.
    auto sfs = [](auto fn) { return [fn](auto s, auto d, int len) { return fn(s, d, len, 3); }; };
    expectPointerAndLengthChecks<Nux16s, Nux32f>("16s32f_Sfs", sfs(nuxsConvert_16s32f_Sfs));
    expectPointerAndLengthChecks<Nux16s, Nux64f>("16s64f_Sfs", sfs(nuxsConvert_16s64f_Sfs));
    expectPointerAndLengthChecks<Nux32s, Nux32f>("32s32f_Sfs", sfs(nuxsConvert_32s32f_Sfs));
    expectPointerAndLengthChecks<Nux32s, Nux64f>("32s64f_Sfs", sfs(nuxsConvert_32s64f_Sfs));
    expectPointerAndLengthChecks<Nux32s, Nux16s>("32s16s_Sfs", sfs(nuxsConvert_32s16s_Sfs));
    // The same adaptation for the float-to-integer functions, which take a rounding mode and then
    // a scale factor: nearest (1) and -2.
    auto rnd = [](auto fn) { return [fn](auto s, auto d, int len) { return fn(s, d, len, 1, -2); }; };
    expectPointerAndLengthChecks<Nux32f, Nux8s>("32f8s_Sfs", rnd(nuxsConvert_32f8s_Sfs));
    expectPointerAndLengthChecks<Nux32f, Nux8u>("32f8u_Sfs", rnd(nuxsConvert_32f8u_Sfs));
    expectPointerAndLengthChecks<Nux32f, Nux16s>("32f16s_Sfs", rnd(nuxsConvert_32f16s_Sfs));
    expectPointerAndLengthChecks<Nux32f, Nux16u>("32f16u_Sfs", rnd(nuxsConvert_32f16u_Sfs));
    expectPointerAndLengthChecks<Nux32f, Nux32s>("32f32s_Sfs", rnd(nuxsConvert_32f32s_Sfs));
    expectPointerAndLengthChecks<Nux64f, Nux32s>("64f32s_Sfs", rnd(nuxsConvert_64f32s_Sfs));
}

// ---------------------------------------------------------------- to floating point

// Every 8-bit and 16-bit value through the exact conversions, in one vector.
TEST(ConvertToFloat, EverySmallIntegerIsExact) {
    // Converts the whole list in one call and compares element by element. The element type of the
    // output is whatever `want` returns, so that lambda fixes the destination type and must return
    // exactly the one fn writes. The unary plus in the message prints 8-bit values as numbers, not
    // characters.
    auto check = [](const char* name, const auto& in, auto fn, auto want) {
        using D = decltype(want(in[0]));
        std::vector<D> out(in.size());
        ASSERT_EQ(fn(in.data(), out.data(), int(in.size())), 0) << name;
        for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(out[i], want(in[i])) << name << " of " << +in[i];
    };
    // 256 values for each 8-bit type and 65536 for each 16-bit type, so these four lists leave no
    // input of the small types untried.
    const auto s8 = everyValue<Nux8s>();
    const auto u8 = everyValue<Nux8u>();
    const auto s16 = everyValue<Nux16s>();
    const auto u16 = everyValue<Nux16u>();
    check("8s32f", s8, nuxsConvert_8s32f, [](Nux8s v) { return Nux32f(v); });
    check("8u32f", u8, nuxsConvert_8u32f, [](Nux8u v) { return Nux32f(v); });
    check("16s32f", s16, nuxsConvert_16s32f, [](Nux16s v) { return Nux32f(v); });
    check("16u32f", u16, nuxsConvert_16u32f, [](Nux16u v) { return Nux32f(v); });
    check("8s16s", s8, nuxsConvert_8s16s, [](Nux8s v) { return Nux16s(v); });
    check("16s32s", s16, nuxsConvert_16s32s, [](Nux16s v) { return Nux32s(v); });
    // With factor 0 the scaled forms must agree with a plain conversion, so they are checked
    // against the same kind of reference.
    auto sf0 = [](auto fn) { return [fn](auto s, auto d, int n) { return fn(s, d, n, 0); }; };
    check("16s32f_Sfs 0", s16, sf0(nuxsConvert_16s32f_Sfs), [](Nux16s v) { return Nux32f(v); });
    check("16s64f_Sfs 0", s16, sf0(nuxsConvert_16s64f_Sfs), [](Nux16s v) { return Nux64f(v); });
    // -112 and 126 are the ends of the range in which this form is exact. -32768 * 2^112 is
    // -2^127, still finite, and 1 * 2^-126 is the smallest normal float. No clamping is needed in
    // the reference as long as the list stays between them.
    for (int sf : {-112, -15, -1, 1, 7, 126})
        check("16s32f_Sfs", s16, [sf](auto s, auto d, int n) { return nuxsConvert_16s32f_Sfs(s, d, n, sf); },
              [sf](Nux16s v) { return Nux32f(ldexpl(v, -sf)); });
}

TEST(ConvertToFloat, EveryShape) {
    Rng rng(11);
    const auto lengths = lengthsAcross({8, 16, 32});
    auto s8 = rng.ints<Nux8s>(300, -128, 127);
    auto u8 = rng.ints<Nux8u>(300, 0, 255);
    auto s16 = rng.ints<Nux16s>(300, -32768, 32767);
    auto u16 = rng.ints<Nux16u>(300, 0, 65535);
    std::vector<Nux32s> s32 = rng.ints<Nux32s>(300, INT_MIN, INT_MAX);
    // 16777217 is 2^24 + 1, the first positive integer a float cannot hold. It is a tie that goes
    // down to 16777216, while 16777219 is a tie that goes up to 16777220, so the pair tells
    // ties-to-even from rounding half up or half down.
    for (Nux32s v : {INT_MIN, INT_MAX, 16777217, 16777219, -16777217, 0, -1}) s32.push_back(v);
    std::vector<Nux32f> f32;
    // Any 32-bit pattern can appear, so the pool may hold signalling NaNs as well as quiet ones;
    // the widening reference below covers both.
    for (int i = 0; i < 300; ++i) f32.push_back(fromBits<float>(rng.uniformInt<std::uint32_t>(0, UINT32_MAX)));
    // FLT_MIN / 8 is subnormal as a float but normal as a double, so widening has to renormalise
    // it rather than just move its fields.
    for (float v : {kNaN, -kNaN, kInf, -kInf, -0.0f, FLT_MIN / 8, FLT_MAX}) f32.push_back(v);
    std::vector<Nux64f> f64;
    for (int i = 0; i < 300; ++i) f64.push_back(fromBits<double>(rng.engine()()));
    // 3.4028235677973366e38 lies at the midpoint above FLT_MAX, where plain rounding to nearest
    // would give infinity; 3.402823466e38 is the limit used in the 64f32f reference below; 1e-46
    // is under half the smallest subnormal float and becomes 0.
    for (double v : {1e39, -1e39, 1e300, -0.0, 3.4028235677973366e38, 3.402823466e38, 1e-46, -1e-300,
                     double(kInf), -double(kInf), double(kNaN)})
        f64.push_back(v);

    sweepConversion<Nux8s, Nux32f>("8s32f", s8, nuxsConvert_8s32f, [](Nux8s v) { return Nux32f(v); }, lengths);
    sweepConversion<Nux8u, Nux32f>("8u32f", u8, nuxsConvert_8u32f, [](Nux8u v) { return Nux32f(v); }, lengths);
    sweepConversion<Nux16s, Nux32f>("16s32f", s16, nuxsConvert_16s32f, [](Nux16s v) { return Nux32f(v); }, lengths);
    sweepConversion<Nux16u, Nux32f>("16u32f", u16, nuxsConvert_16u32f, [](Nux16u v) { return Nux32f(v); }, lengths);
    // The reference rounds to nearest, so this sweep relies on MXCSR being in its default rounding
    // mode; WorkedValues covers rounding toward zero.
    sweepConversion<Nux32s, Nux32f>("32s32f", s32, nuxsConvert_32s32f, int32ToFloatRef, lengths);
    sweepConversion<Nux32s, Nux64f>("32s64f", s32, nuxsConvert_32s64f, [](Nux32s v) { return Nux64f(v); }, lengths);
    sweepConversion<Nux8s, Nux16s>("8s16s", s8, nuxsConvert_8s16s, [](Nux8s v) { return Nux16s(v); }, lengths);
    sweepConversion<Nux16s, Nux32s>("16s32s", s16, nuxsConvert_16s32s, [](Nux16s v) { return Nux32s(v); }, lengths);
    sweepConversion<Nux32s, Nux16s>("32s16s", s32, nuxsConvert_32s16s,
                                    [](Nux32s v) { return nuxs::test::saturateRef<Nux16s>(v); }, lengths);
    // Widening keeps every bit of meaning: signs of zeros and infinities, and
    // a NaN stays a NaN with its sign and payload (made quiet).
    sweepConversion<Nux32f, Nux64f>("32f64f", f32, nuxsConvert_32f64f, [](Nux32f v) {
        // The sweep compares bits, so NaNs need a pattern built by hand; any other float converts
        // exactly.
        if (!std::isnan(v)) return Nux64f((long double)v);
        std::uint32_t b;
        std::memcpy(&b, &v, 4);
        // Moves the sign from bit 31 to bit 63, sets the exponent and the quiet bit, and shifts
        // the 22 payload bits below the quiet bit by 29, the difference between 52 and 23 fraction
        // bits. 0xFFC00001 becomes 0xFFF8000020000000. A signalling source gets the quiet bit from
        // the constant.
        const std::uint64_t w = (std::uint64_t(b >> 31) << 63) | 0x7ff8000000000000ull |
                                (std::uint64_t(b & 0x3fffff) << 29);
        return fromBits<double>(w);
    }, lengths);
    sweepConversion<Nux64f, Nux32f>("64f32f", f64, nuxsConvert_64f32f, [](Nux64f v) {
        // The limit lies slightly below FLT_MAX but well within half a step of it, so to nearest
        // it narrows to FLT_MAX. Clamping first is why infinities and huge values give +-FLT_MAX
        // and not an infinity.
        constexpr double c = 3.402823466e+38;
        // A NaN of either sign gives +FLT_MAX. It is tested first because the two comparisons of
        // the clamp are false for a NaN and would let it through.
        if (std::isnan(v)) return FLT_MAX;
        const double y = v > c ? c : v < -c ? -c : v;
        return float((long double)y);
    }, lengths);
}

// Long vectors take the streamed blocks; the values must not change.
TEST(ConvertToFloat, StreamedLengths) {
    Rng rng(12);
    auto s16 = rng.ints<Nux16s>(1000, -32768, 32767);
    auto s32 = rng.ints<Nux32s>(1000, INT_MIN, INT_MAX);
    std::vector<Nux32f> f32;
    // Finite values only, so the reference for 32f64f can be a plain cast with no NaN case.
    for (int i = 0; i < 1000; ++i) f32.push_back(float(rng.uniform(-1e6, 1e6)));
    // Lengths on both sides of a threshold t, with a few different remainders. The thresholds
    // passed below differ by type pair and must follow the kernels' own if those change.
    auto around = [](int t) { return std::vector<int>{t - 1, t + 1, t + 3, t + 8}; };
    // The final false drops offsets that are not multiples of the element size, which also cuts
    // the number of runs over these long vectors.
    sweepConversion<Nux32f, Nux64f>("32f64f", f32, nuxsConvert_32f64f, [](Nux32f v) { return Nux64f(v); },
                                    around(21848), false);
    // Factor -3 multiplies by 2^3, hence the 8 in the reference.
    sweepConversion<Nux16s, Nux64f>("16s64f_Sfs", s16,
                                    [](auto s, auto d, int n) { return nuxsConvert_16s64f_Sfs(s, d, n, -3); },
                                    [](Nux16s v) { return Nux64f(v) * 8; }, around(26222), false);
    sweepConversion<Nux16s, Nux32s>("16s32s", s16, nuxsConvert_16s32s, [](Nux16s v) { return Nux32s(v); },
                                    around(43691), false);
    sweepConversion<Nux32s, Nux16s>("32s16s", s32, nuxsConvert_32s16s,
                                    [](Nux32s v) { return nuxs::test::saturateRef<Nux16s>(v); }, around(43691), false);
}

// Destinations of more than 4 MB are written with streamed stores; one long
// vector per kernel shape, with a head before the first block.
TEST(ConvertToFloat, LongVectorsPastTheCache) {
    Rng rng(15);
    // One call on one long vector; the destination type is deduced from what `ref` returns, and
    // dstMisalign is handed on to the destination buffer alone.
    auto check = [](const char* name, auto in, auto call, auto ref, std::size_t dstMisalign) {
        using S = typename decltype(in)::value_type;
        using D = decltype(ref(in[0]));
        nuxs::test::Guarded<S> src(in, 0);
        nuxs::test::Guarded<D> dst(in.size(), dstMisalign);
        ASSERT_EQ(call(src.data(), dst.data(), int(in.size())), 0) << name;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const D want = ref(in[i]);
            // Compares bytes, so a zero of the wrong sign fails too; the conjugate below depends
            // on that for a zero imaginary part.
            ASSERT_EQ(std::memcmp(&dst[i], &want, sizeof(D)), 0) << name << " element " << i;
        }
        EXPECT_GUARDS(dst);
    };
    // 2^21 + 13 elements make a 16-bit destination of 4194330 bytes, 26 past 4 MB; the 32-bit
    // destination is twice as long. Lowering n would take the 16-bit case back under the limit.
    const std::size_t n = (std::size_t(1) << 21) + 13;
    std::vector<Nux16s> s16 = rng.ints<Nux16s>(n, -32768, 32767);
    std::vector<Nux32f> f32(n);
    // The range goes past both ends of Nux16s, so saturation is exercised within the long vector
    // along with ordinary values.
    for (auto& x : f32) x = float(rng.uniform(-40000, 40000));
    for (std::size_t m : {std::size_t(0), std::size_t(1)}) {
        check("16s32f", s16, nuxsConvert_16s32f, [](Nux16s v) { return Nux32f(v); }, m);
        check("32f16s_Sfs", f32, [](const Nux32f* s, Nux16s* d, int len) { return nuxsConvert_32f16s_Sfs(s, d, len, 1, 0); },
              [](Nux32f v) { return toIntRef<Nux16s>(v, 1, 0, NanRule::Upper); }, m);
    }
    // A quarter of n is 524291 complex elements of 8 bytes, 4194328 bytes, again just past 4 MB.
    // The loop reads f32 only up to index 2 * 524291 - 1, within its n elements.
    std::vector<Nux32fc> c32(n / 4);
    for (std::size_t i = 0; i < c32.size(); ++i) c32[i] = Nux32fc{f32[2 * i], f32[2 * i + 1]};
    check("Conj_32fc", c32, nuxsConj_32fc, [](Nux32fc z) { return Nux32fc{z.re, -z.im}; }, 1);
}

TEST(ConvertToFloat, WorkedValues) {
    auto one = [](auto fn, auto v) {
        decltype(fn(v)) r = fn(v);
        return r;
    };
    auto c32s32f = [](Nux32s v) { Nux32f r; EXPECT_EQ(nuxsConvert_32s32f(&v, &r, 1), nuxStsNoErr); return r; };
    // 2^24 + 1 is halfway between 16777216 and 16777218 and goes to the one with the even
    // significand.
    EXPECT_EQ(one(c32s32f, 16777217), 16777216.0f);
    EXPECT_EQ(one(c32s32f, INT_MIN), -2147483648.0f);
    // Floats near 2^31 are too coarse for INT_MAX, so rounding to nearest carries it up to 2^31,
    // beyond the range of the source type.
    EXPECT_EQ(one(c32s32f, INT_MAX), 2147483648.0f);
    {
        ScopedMxcsr tz(0x7F80);  // the caller's rounding toward zero is followed
        EXPECT_EQ(one(c32s32f, 16777219), 16777218.0f);
        // 2^31 - 128, the largest float below 2^31.
        EXPECT_EQ(one(c32s32f, INT_MAX), 2147483520.0f);
    }
    auto c64f32f = [](Nux64f v) { Nux32f r; EXPECT_EQ(nuxsConvert_64f32f(&v, &r, 1), nuxStsNoErr); return r; };
    // Out-of-range values saturate instead of becoming infinite, and a NaN gives the positive
    // limit.
    EXPECT_EQ(c64f32f(1e300), FLT_MAX);
    EXPECT_EQ(c64f32f(-double(kInf)), -FLT_MAX);
    EXPECT_EQ(c64f32f(double(kNaN)), FLT_MAX);
    EXPECT_TRUE(std::signbit(c64f32f(-0.0)));
    {
        ScopedMxcsr tz(0x7F80);  // the limits themselves round toward zero
        // The source is first clamped to a limit just under FLT_MAX; rounding that toward zero
        // lands on the next float down, so even FLT_MAX itself does not survive in this mode.
        EXPECT_EQ(c64f32f(double(FLT_MAX)), std::nextafter(FLT_MAX, 0.0f));
        EXPECT_EQ(c64f32f(-1e300), -std::nextafter(FLT_MAX, 0.0f));
    }
    Nux32s big = 2147483647;
    Nux64f d;
    ASSERT_EQ(nuxsConvert_32s64f(&big, &d, 1), 0);
    EXPECT_EQ(d, 2147483647.0);
}

// Scale factors of the integer-to-float forms: exact products, and factors
// beyond each form's range acting as its limits (no overflow, no subnormal
// multiplier) up to the extremes of the scale-factor range.
TEST(ConvertToFloat, ScaleFactorGrid) {
    Rng rng(13);
    std::vector<Nux16s> s16 = rng.ints<Nux16s>(61, -32768, 32767);
    for (Nux16s v : {Nux16s(-32768), Nux16s(32767), Nux16s(0), Nux16s(1), Nux16s(-1)}) s16.push_back(v);
    std::vector<Nux32s> s32 = rng.ints<Nux32s>(61, INT_MIN, INT_MAX);
    for (Nux32s v : {INT_MIN, INT_MAX, 0, 1, -1, 16777217}) s32.push_back(v);
    // Models a factor outside a form's range acting as the nearest end of it: for 16s32f a factor
    // of 200 behaves as 126.
    auto clampSf = [](int sf, int lo, int hi) { return sf < lo ? lo : sf > hi ? hi : sf; };
    std::vector<int> grid;
    // Steps by 13 far from zero and by 1 in between. From -1200 the steps reach -147 and then
    // -134, after which each factor up to 140 is visited, including the limits -112, -96 and 126.
    // The limits of the double forms lie in the coarse part, so the next list names them with
    // their neighbours.
    for (int sf = -1200; sf <= 1200; sf += sf > -140 && sf < 140 ? 1 : 13) grid.push_back(sf);
    for (int sf : {INT_MIN, INT_MIN + 1, -(1 << 30), 1 << 30, INT_MAX, -1008, -1009, 1022, 1023, -992, -993, -96, -97})
        grid.push_back(sf);
    for (int sf : grid) {
        const std::vector<int> len = {int(s16.size())};
        // At -112 the largest magnitude, 32768, becomes 2^127; one factor further would overflow a
        // float. At 126 the multiplier is 2^-126, the least normal float.
        sweepConversion<Nux16s, Nux32f>("16s32f_Sfs", s16,
            [sf](auto s, auto d, int n) { return nuxsConvert_16s32f_Sfs(s, d, n, sf); },
            [&](Nux16s v) { return Nux32f(ldexpl(v, -clampSf(sf, -112, 126))); }, len, false);
        // The same reasoning for doubles: 2^15 * 2^1008 is 2^1023, the top binade, and 2^-1022 is
        // the least normal double.
        sweepConversion<Nux16s, Nux64f>("16s64f_Sfs", s16,
            [sf](auto s, auto d, int n) { return nuxsConvert_16s64f_Sfs(s, d, n, sf); },
            [&](Nux16s v) { return Nux64f(ldexpl(v, -clampSf(sf, -1008, 1022))); }, len, false);
        // The integer is rounded to float first and scaled afterwards, so the reference does the
        // same. INT_MIN * 2^96 is -2^127, which sets the lower limit at -96.
        sweepConversion<Nux32s, Nux32f>("32s32f_Sfs", s32,
            [sf](auto s, auto d, int n) { return nuxsConvert_32s32f_Sfs(s, d, n, sf); },
            [&](Nux32s v) { return Nux32f(ldexpl(int32ToFloatRef(v), -clampSf(sf, -96, 126))); }, len, false);
        // A 32-bit integer is exact in a double, so no rounding step precedes the scaling. 2^31 *
        // 2^992 is 2^1023, hence -992.
        sweepConversion<Nux32s, Nux64f>("32s64f_Sfs", s32,
            [sf](auto s, auto d, int n) { return nuxsConvert_32s64f_Sfs(s, d, n, sf); },
            [&](Nux32s v) { return Nux64f(ldexpl(v, -clampSf(sf, -992, 1022))); }, len, false);
    }
    // Every path of the scaled forms, at one factor each.
    const auto lengths = lengthsAcross({8, 16});
    // Unlike the grid, these sweeps leave oddOffsets at its default, so unaligned elements are
    // covered too. Positive factors divide (5 means / 32) and negative ones multiply (-9 means *
    // 512).
    sweepConversion<Nux16s, Nux32f>("16s32f_Sfs", s16,
        [](auto s, auto d, int n) { return nuxsConvert_16s32f_Sfs(s, d, n, 5); },
        [](Nux16s v) { return Nux32f(v) / 32; }, lengths);
    sweepConversion<Nux16s, Nux64f>("16s64f_Sfs", s16,
        [](auto s, auto d, int n) { return nuxsConvert_16s64f_Sfs(s, d, n, -9); },
        [](Nux16s v) { return Nux64f(v) * 512; }, lengths);
    sweepConversion<Nux32s, Nux32f>("32s32f_Sfs", s32,
        [](auto s, auto d, int n) { return nuxsConvert_32s32f_Sfs(s, d, n, 3); },
        [](Nux32s v) { return int32ToFloatRef(v) / 8; }, lengths);
    sweepConversion<Nux32s, Nux64f>("32s64f_Sfs", s32,
        [](auto s, auto d, int n) { return nuxsConvert_32s64f_Sfs(s, d, n, 30); },
        [](Nux32s v) { return Nux64f(ldexpl(v, -30)); }, lengths);
}

// The documented figures of the limits, on the element and the vector paths
// (the value fills a vector long enough for the blocks too).
TEST(ConvertToFloat, ScaleFactorLimitFigures) {
    struct Row {
        const char* form;
        Nux32s src;
        int sf;
        // Kept as long double so that one table serves float and double results; it is narrowed to
        // the destination type when compared.
        long double want;
    };
    // Each expected value follows from clamping sf and then scaling. {"16s32f", 1, 200} acts as
    // 126 and gives 2^-126. {"32s32f", INT_MIN, INT_MAX} also acts as 126: -2^31 * 2^-126 =
    // -2^-95. {"32s64f", INT_MIN, 5000} acts as 1022 and gives -2^-991.
    const Row rows[] = {
        {"16s32f", 1, 200, 0x1p-126L},
        {"16s32f", 1, -200, 0x1p112L},
        {"16s32f", -32768, -113, -0x1p127L},
        {"16s32f", 1, -113, 0x1p112L},
        {"16s32f", 32767, INT_MIN, 32767 * 0x1p112L},
        {"16s64f", -32768, 2000, -32768 * 0x1p-1022L},
        {"16s64f", 1, -2000, 0x1p1008L},
        {"32s32f", INT_MIN, -100, -0x1p127L},
        {"32s32f", INT_MIN, INT_MAX, -0x1p-95L},
        {"32s64f", INT_MIN, -2000, -0x1p1023L},
        {"32s64f", INT_MIN, 5000, -0x1p-991L},
    };
    for (const Row& r : rows)
        for (int n : {1, 41}) {
            const std::size_t len = std::size_t(n);
            // Both source vectors are filled for each row, though only the one the form names is
            // read. INT_MIN does not fit in Nux16s, but the rows that use it are all 32s forms.
            std::vector<Nux16s> s16(len, Nux16s(r.src));
            std::vector<Nux32s> s32(len, r.src);
            std::vector<Nux32f> f(len);
            std::vector<Nux64f> d(len);
            const std::string form = r.form;
            NuxStatus st;
            // The form's name selects the function, and with it which of f and d is written. A new
            // form needs a branch here, since the last else takes any name not matched before.
            if (form == "16s32f") st = nuxsConvert_16s32f_Sfs(s16.data(), f.data(), n, r.sf);
            else if (form == "16s64f") st = nuxsConvert_16s64f_Sfs(s16.data(), d.data(), n, r.sf);
            else if (form == "32s32f") st = nuxsConvert_32s32f_Sfs(s32.data(), f.data(), n, r.sf);
            else st = nuxsConvert_32s64f_Sfs(s32.data(), d.data(), n, r.sf);
            ASSERT_EQ(st, nuxStsNoErr) << form << " sf " << r.sf;
            for (std::size_t i = 0; i < len; ++i) {
                // The ending of the name tells the destination type, and so which output vector
                // holds the result.
                if (form.ends_with("32f")) {
                    ASSERT_EQ(f[i], Nux32f(r.want)) << form << " " << r.src << " sf " << r.sf << " at " << i;
                } else {
                    ASSERT_EQ(d[i], Nux64f(r.want)) << form << " " << r.src << " sf " << r.sf << " at " << i;
                }
            }
        }
}

TEST(ConvertToFloat, ScaledInPlace) {
    Rng rng(14);
    for (int len : {1, 5, 6, 11, 12, 40, 101})
        for (int sf : {0, 2, -5}) {
            // v keeps the original integers for the reference, because the call overwrites buf
            // with floats of the same width. A block kernel that stored before it had loaded the
            // elements concerned would fail here.
            auto v = rng.ints<Nux32s>(std::size_t(len), INT_MIN, INT_MAX);
            std::vector<Nux32s> buf = v;
            ASSERT_EQ(nuxsConvert_32s32f_Sfs(buf.data(), reinterpret_cast<Nux32f*>(buf.data()), len, sf), 0);
            for (int i = 0; i < len; ++i) {
                Nux32f got;
                // The buffer's elements are declared as integers, so the float is taken out by
                // memcpy rather than read through a cast pointer.
                std::memcpy(&got, &buf[std::size_t(i)], 4);
                ASSERT_EQ(got, Nux32f(ldexpl(int32ToFloatRef(v[std::size_t(i)]), -sf))) << len << " " << sf;
            }
        }
}

// ---------------------------------------------------------------- float to integer

struct ToIntRow {
    const char* name;
    // One signature with untyped pointers lets six functions of different types share a table;
    // `erased` restores the types.
    NuxStatus (*call)(const void* s, void* d, int len, int rnd, int sf);
    int dstBytes;
    bool doubleSource;
    NanRule nan;
    // Takes a double for either source type, with isFloat saying whether to narrow first. long
    // long holds every value of the destinations used, signed or unsigned, so results compare in a
    // single type.
    long long (*ref)(double x, bool isFloat, int rnd, long long sf, NanRule nan);
};

// Narrowing to float before the reference matters: checkToInt stores the float, so the expected
// result has to start from the same rounded value. 2147483647.4, for example, becomes 2147483648
// as a float and saturates.
template <class D>
long long refOf(double x, bool isFloat, int rnd, long long sf, NanRule nan) {
    return isFloat ? toIntRef<D>(float(x), rnd, sf, nan) : toIntRef<D>(x, rnd, sf, nan);
}

// The function is a template argument, so each instantiation is a plain function with the table's
// signature and needs no captured state. The casts must match the source and destination types
// given with F.
template <class S, class D, NuxStatus (*F)(const S*, D*, int, int, int)>
NuxStatus erased(const void* s, void* d, int len, int rnd, int sf) {
    return F(static_cast<const S*>(s), static_cast<D*>(d), len, rnd, sf);
}

// dstBytes and doubleSource must agree with the types in `erased`, as checkToInt sizes its buffers
// from them. The NaN rules are not uniform: 32f16u gives 0, 32f32s goes by the sign and the others
// give the upper bound.
const ToIntRow kToInt[] = {
    {"32f8s_Sfs", erased<Nux32f, Nux8s, nuxsConvert_32f8s_Sfs>, 1, false, NanRule::Upper, refOf<Nux8s>},
    {"32f8u_Sfs", erased<Nux32f, Nux8u, nuxsConvert_32f8u_Sfs>, 1, false, NanRule::Upper, refOf<Nux8u>},
    {"32f16s_Sfs", erased<Nux32f, Nux16s, nuxsConvert_32f16s_Sfs>, 2, false, NanRule::Upper, refOf<Nux16s>},
    {"32f16u_Sfs", erased<Nux32f, Nux16u, nuxsConvert_32f16u_Sfs>, 2, false, NanRule::Lower, refOf<Nux16u>},
    {"32f32s_Sfs", erased<Nux32f, Nux32s, nuxsConvert_32f32s_Sfs>, 4, false, NanRule::BySign, refOf<Nux32s>},
    {"64f32s_Sfs", erased<Nux64f, Nux32s, nuxsConvert_64f32s_Sfs>, 4, true, NanRule::Upper, refOf<Nux32s>},
};

// Reads element i of an untyped result. Despite its name, isSigned8 decides for 2-byte elements as
// well: the byte 0x80 is -128 or 128, and the word 0x8000 is -32768 or 32768. Four-byte elements
// are read as signed regardless. memcpy allows p to have any alignment.
long long readInt(const unsigned char* p, std::size_t i, int bytes, bool isSigned8) {
    switch (bytes) {
        case 1: return isSigned8 ? (long long)(Nux8s)p[i] : (long long)p[i];
        case 2: {
            Nux16u w;
            std::memcpy(&w, p + 2 * i, 2);
            return isSigned8 ? (long long)(Nux16s)w : (long long)w;
        }
        default: {
            Nux32s w;
            std::memcpy(&w, p + 4 * i, 4);
            return w;
        }
    }
}

// Runs one row over `values` (as floats or doubles) and compares with the reference.
void checkToInt(const ToIntRow& r, const std::vector<double>& values, int rnd, int sf, std::size_t srcOff,
                std::size_t dstOff) {
    // The ASSERTs below end only this function when they fail; a caller's loop goes on to its next
    // combination.
    const std::size_t n = values.size();
    const std::size_t sb = r.doubleSource ? 8 : 4;
    // Buffers of bytes, so lengths and offsets are in bytes; callers multiply element offsets by
    // the element size.
    nuxs::test::Guarded<unsigned char> src(n * sb, srcOff), dst(n * std::size_t(r.dstBytes), dstOff);
    for (std::size_t i = 0; i < n; ++i) {
        if (r.doubleSource) std::memcpy(src.data() + 8 * i, &values[i], 8);
        else {
            const float f = float(values[i]);
            std::memcpy(src.data() + 4 * i, &f, 4);
        }
    }
    ASSERT_EQ(r.call(src.data(), dst.data(), int(n), rnd, sf), 0);
    // Signedness comes from the destination part of the row's name. This works because no source
    // type in the table is unsigned.
    const bool isSigned = std::string(r.name).find("16u") == std::string::npos &&
                          std::string(r.name).find("8u") == std::string::npos;
    for (std::size_t i = 0; i < n; ++i) {
        const long long want = r.ref(values[i], !r.doubleSource, rnd, sf, r.nan);
        ASSERT_EQ(readInt(dst.data(), i, r.dstBytes, isSigned), want)
            << r.name << " of " << values[i] << " (bits " << nuxs::test::bitsOf(values[i]) << ") rndMode " << rnd
            << " sf " << sf << " len " << n << " element " << i;
    }
    ASSERT_TRUE(dst.guardsIntact()) << r.name;
}

// Special values, integers and halves near every destination's limits, and
// random patterns.
std::vector<double> toIntPool(bool doubles, Rng& rng) {
    // 0.49999997 is the largest float below one half: adding 0.5 in float arithmetic gives exactly
    // 1, so a kernel that rounded by adding a half and truncating would return 1 instead of 0. The
    // halves 1.5, 2.5 and 3.5 tell ties-to-even from other tie rules.
    std::vector<double> v = {0.0, -0.0, double(kInf), -double(kInf), double(kNaN), -double(kNaN),
                             0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 2.7, -2.7, 3.5, 0.49999997, 1e-45, -1e-45,
                             double(FLT_MIN), double(FLT_MAX), -double(FLT_MAX), 3e9, -3e9, 1e20, -1e20};
    // Limits of the destinations, plus points where float spacing changes: from 2^23 on a float
    // holds no halves, and from 2^24 on no odd integers. 2147483520 and 2147483904 are the floats
    // next to 2^31 below and above.
    for (double k : {127.0, 128.0, 255.0, 256.0, 32767.0, 32768.0, 65535.0, 65536.0, 8388608.0, 16777216.0,
                     2147483520.0, 2147483648.0, 2147483904.0})
        for (double d : {-1.0, -0.5, -0.25, 0.0, 0.25, 0.5, 1.0}) {
            v.push_back(k + d);
            v.push_back(-k + d);
        }
    // Values a float cannot hold. 2147483647.5 is a tie that rounds to 2^31 and must saturate, its
    // lower neighbour rounds to INT_MAX by itself, and -2147483648.5 is a tie that goes to the
    // even INT_MIN.
    if (doubles)
        for (double x : {2147483647.4, 2147483647.5, -2147483648.5, -2147483649.0, -1e10, 1e300, -1e300,
                         4.9e-324, DBL_MAX, std::nextafter(2147483647.5, 0.0)})
            v.push_back(x);
    // Quarters between -35000 and 35000, so that exact halves are frequent and both ends of Nux16s
    // are crossed.
    for (int i = 0; i < 40; ++i) v.push_back(std::round(rng.uniform(-140000, 140000)) / 4);
    // Float patterns are widened to double for the common pool. That is exact for numbers, so the
    // later narrowing in checkToInt restores the same float.
    for (int i = 0; i < 40; ++i)
        v.push_back(doubles ? fromBits<double>(rng.engine()())
                            : double(fromBits<float>(rng.uniformInt<std::uint32_t>(0, UINT32_MAX))));
    return v;
}

TEST(ConvertToInt, EveryPathAndRoundingMode) {
    Rng rng(21);
    for (const auto& r : kToInt) {
        const auto pool = toIntPool(r.doubleSource, rng);
        for (int len : lengthsAcross({4, 8, 16, 32}))
            for (std::size_t so : {0, 1, 2, 3})
                for (std::size_t dof : {0, 1, 2, 3}) {
                    std::vector<double> vals(static_cast<std::size_t>(len));
                    // The starting point in the pool moves by 5 for each unit of length, so a
                    // given position meets different values as the length changes.
                    for (std::size_t i = 0; i < vals.size(); ++i) vals[i] = pool[(i + std::size_t(len) * 5) % pool.size()];
                    const std::size_t sb = r.doubleSource ? 8 : 4;
                    // The scale factor rotates with the length to avoid another loop: 0, 1 or -2
                    // for a remainder of 0, 1 or 2 modulo 3. Offsets are in elements here and
                    // become bytes in the call.
                    for (int rnd : {0, 1}) checkToInt(r, vals, rnd, len % 3 == 0 ? 0 : len % 3 == 1 ? 1 : -2,
                                                      so * sb, dof * std::size_t(r.dstBytes));
                }
        // Every rounding mode other than 0 rounds to nearest.
        for (int rnd : {0, 1, 2, -1, 7, INT_MIN, INT_MAX}) checkToInt(r, pool, rnd, 0, 0, 0);
    }
}

// A dense grid of scale factors, each with values placed so that their
// scaled values straddle integers and halves, and the extreme factors where a
// factor of 0 or infinity would turn zeros into NaNs.
TEST(ConvertToInt, ScaleFactorGrid) {
    Rng rng(22);
    std::vector<int> grid;
    // Each factor near zero, where results are ordinary numbers; the coarser steps and the listed
    // values that follow reach far past the exponent range of a double.
    for (int sf = -300; sf <= 300; ++sf) grid.push_back(sf);
    for (int sf = -2300; sf <= 2300; sf += 37) grid.push_back(sf);
    for (int sf : {INT_MIN, INT_MIN + 1, -(1 << 30), 1 << 30, INT_MAX - 1, INT_MAX, 1022, 1023, 1024, 1025, 1026,
                   1533, 1534, -1022, -1023, -1024, -1074, -1075, -1106, -2046, -2047})
        grid.push_back(sf);
    for (const auto& r : kToInt)
        for (int sf : grid) {
            std::vector<double> vals = {0.0, -0.0, double(kInf), -double(kInf), double(kNaN), -double(kNaN),
                                        1.0, -1.0, 1e-45, -1e-45, double(FLT_MAX), -double(FLT_MAX)};
            if (r.doubleSource)
                for (double x : {4.9e-324, -4.9e-324, DBL_MAX, -DBL_MAX, 1e-300, 1e300}) vals.push_back(x);
            // Beyond +-3000 the product below is already 0 or infinite as a double, so the clamp
            // changes no test value.
            const int e = sf < -3000 ? -3000 : sf > 3000 ? 3000 : sf;
            for (int i = 0; i < 24; ++i) {
                // k is a multiple of 0.25 within +-20000. With k = 2.5 and sf = 4 the source is
                // 40, which scales back to 2.5 and must give 2 in both rounding modes.
                const double k = double(rng.uniformInt<int>(-80000, 80000)) / 4;
                vals.push_back(double(ldexpl(k, e)));  // k * 2^sf: scaled back to k (0 or inf when out of range)
            }
            for (int rnd : {0, 1}) checkToInt(r, vals, rnd, sf, 0, 0);
        }
}

TEST(ConvertToInt, WorkedValues) {
    auto to16s = [](float x, int rnd, int sf) { Nux16s r; EXPECT_EQ(nuxsConvert_32f16s_Sfs(&x, &r, 1, rnd, sf), nuxStsNoErr); return r; };
    auto to8u = [](float x) { Nux8u r; EXPECT_EQ(nuxsConvert_32f8u_Sfs(&x, &r, 1, 1, 0), nuxStsNoErr); return r; };
    auto to16u = [](float x) { Nux16u r; EXPECT_EQ(nuxsConvert_32f16u_Sfs(&x, &r, 1, 1, 0), nuxStsNoErr); return r; };
    auto to32s = [](float x, int sf) { Nux32s r; EXPECT_EQ(nuxsConvert_32f32s_Sfs(&x, &r, 1, 1, sf), nuxStsNoErr); return r; };
    auto d32s = [](double x, int rnd, int sf) { Nux32s r; EXPECT_EQ(nuxsConvert_64f32s_Sfs(&x, &r, 1, rnd, sf), nuxStsNoErr); return r; };
    EXPECT_EQ(to16s(2.7f, 0, 0), 2);
    EXPECT_EQ(to16s(-2.7f, 0, 0), -2);
    // Mode 7, like any mode but 0, means nearest: the tie 2.5 goes to the even 2, and 3.5 with
    // mode -1 goes to 4.
    EXPECT_EQ(to16s(2.5f, 7, 0), 2);
    EXPECT_EQ(to16s(3.5f, -1, 0), 4);
    EXPECT_EQ(to16s(-2.5f, 1, 0), -2);
    // 65535 / 2 is 32767.5, which rounds to 32768 and is then saturated.
    EXPECT_EQ(to16s(65535.0f, 1, 1), 32767);
    EXPECT_EQ(to16s(3.0f, 1, 1), 2);
    EXPECT_EQ(to16s(3.0f, 0, 1), 1);
    EXPECT_EQ(to16s(1.25f, 1, -3), 10);
    EXPECT_EQ(to16s(32767.9f, 0, 0), 32767);
    EXPECT_EQ(to8u(-0.4f), 0);
    EXPECT_EQ(to8u(255.49f), 255);
    EXPECT_EQ(to8u(1e10f), 255);
    EXPECT_EQ(to8u(kNaN), 255);
    EXPECT_EQ(to16u(kNaN), 0);
    EXPECT_EQ(to16u(3e9f), 65535);
    EXPECT_EQ(to32s(2147483648.0f, 0), INT_MAX);
    EXPECT_EQ(to32s(-2147483904.0f, 0), INT_MIN);
    EXPECT_EQ(to32s(-kNaN, 0), INT_MIN);
    EXPECT_EQ(d32s(2147483647.4, 0, 0), INT_MAX);
    EXPECT_EQ(d32s(2147483647.4, 1, 0), INT_MAX);
    // The tie goes to -2147483648, so this result is reached by rounding and not by saturation.
    EXPECT_EQ(d32s(-2147483648.5, 1, 0), INT_MIN);
    // Extreme scale factors: zeros stay zero and infinities keep their sign.
    EXPECT_EQ(d32s(0.0, 1, -130), 0);
    EXPECT_EQ(d32s(-0.0, 1, -130), 0);
    EXPECT_EQ(d32s(1.0, 1, -130), INT_MAX);
    EXPECT_EQ(d32s(-1.0, 0, -130), INT_MIN);
    EXPECT_EQ(d32s(ldexp(1.0, 200), 1, 150), INT_MAX);  // 2^50
    EXPECT_EQ(d32s(ldexp(1.0, 200), 1, 250), 0);
    EXPECT_EQ(d32s(ldexp(1.0, 1000), 1, 1000), 1);  // the factor is exact, not 0
    EXPECT_EQ(d32s(ldexp(3.0, 1022), 1, 1023), 2);  // 1.5 rounds to 2
    EXPECT_EQ(d32s(ldexp(3.0, 1022), 0, 1023), 1);
    EXPECT_EQ(to16s(-kInf, 1, 150), -32768);
    EXPECT_EQ(to16s(kInf, 1, 150), 32767);
    // The sign is what makes this telling. A multiplier that had become 0 would turn the infinity
    // into a NaN, and a NaN gives 32767 in this form, not -32768.
    EXPECT_EQ(to16s(-kInf, 0, INT_MAX), -32768);
    EXPECT_EQ(to16s(0.0f, 1, -128), 0);
    // The mirror case: a multiplier that had become infinite would make a NaN of the zero, and the
    // result would be 32767.
    EXPECT_EQ(to16s(-0.0f, 0, INT_MIN), 0);
    EXPECT_EQ(to16s(1e-45f, 1, -128), 0);  // 2^-21
    // 1e-45f is 2^-149, so scaling by 2^160 gives 2^11. A float cannot hold 2^160, so the factor
    // cannot be applied as one float multiplier.
    EXPECT_EQ(to16s(1e-45f, 1, -160), 2048);
    EXPECT_EQ(to16s(-1e-45f, 1, INT_MIN), -32768);
    EXPECT_EQ(to16s(ldexpf(1.5f, 127), 1, 127), 2);
    EXPECT_EQ(to16s(ldexpf(1.5f, 127), 0, 127), 1);
    // 1.5 / 2 is 0.75, which rounds up to 1.
    EXPECT_EQ(to16s(ldexpf(1.5f, 127), 1, 128), 1);
    EXPECT_EQ(to32s(kInf, 300), INT_MAX);
    EXPECT_EQ(to32s(-kInf, 300), INT_MIN);
}

// The MXCSR on return, by the conversions' entry and exit rules.
TEST(ConvertToInt, ControlRegisterOnReturn) {
    // MXCSR bits: denormals-are-zero, the precision (inexact) flag and the invalid-operation flag.
    // 0x1F80 in the cases below is the default state: all exceptions masked, nearest rounding, no
    // flags.
    constexpr unsigned kDAZ = 0x40, kPE = 0x20, kIE = 0x01;
    // Fractions make the conversion inexact, which raises the precision flag the second case
    // expects; no element is a NaN or beyond the 32-bit range.
    const float plain[] = {2.5f, 3.5f, 1.25f, -2.5f, 7.75f, 1.0f, 0.5f, 9.5f, 4.5f};
    const float withNaN[] = {2.5f, kNaN, 1.0f, 3.5f, 5.5f};
    alignas(16) unsigned char out[128];
    for (const auto& r : kToInt) {
        std::vector<double> p(std::begin(plain), std::end(plain)), n(std::begin(withNaN), std::end(withNaN));
        nuxs::test::Guarded<unsigned char> buf(16 * 8, 0);
        // The narrowing to float runs under the register being tested. Its values all started as
        // floats, so it is exact and raises no flag that could be mistaken for one of the
        // conversion's.
        auto run = [&](const std::vector<double>& v, int rnd) {
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (r.doubleSource) std::memcpy(buf.data() + 8 * i, &v[i], 8);
                else {
                    const float f = float(v[i]);
                    std::memcpy(buf.data() + 4 * i, &f, 4);
                }
            }
            r.call(buf.data(), out, int(v.size()), rnd, 0);
        };
        {
            // Nearest asked while the caller rounds toward zero: nearest
            // results, then the caller's register without its flags' changes
            // and with denormals-are-zero cleared.
            ScopedMxcsr m(0x7F80 | kDAZ);
            run(p, 1);
            // An exact comparison: it requires that no flag was left behind and that the rounding
            // field is back to toward zero.
            EXPECT_EQ(nuxs::test::mxcsr(), 0x7F80u) << r.name;
            EXPECT_EQ(readInt(out, 0, r.dstBytes, true), 2) << r.name;  // 2.5 to even
        }
        {
            // Nothing to change and no invalid operation: the flags raised stay.
            ScopedMxcsr m(0x1F80 | kDAZ);
            run(p, 1);
            // The precision flag is the only difference from the register on entry, and
            // denormals-are-zero stays set.
            EXPECT_EQ(nuxs::test::mxcsr(), 0x1F80u | kDAZ | kPE) << r.name;
        }
        {
            // A NaN raises the invalid flag: the caller's register is reloaded.
            ScopedMxcsr m(0x1F80 | kDAZ);
            run(n, 0);
            // The reload shows in two ways: the invalid flag is gone, and denormals-are-zero is
            // cleared.
            EXPECT_EQ(nuxs::test::mxcsr(), 0x1F80u) << r.name;
        }
        {
            // The invalid flag was already set: nothing is reloaded.
            ScopedMxcsr m(0x1F80 | kDAZ | kIE);
            run(n, 1);
            // The mask drops the five flags other than invalid, so what is compared is the control
            // bits, denormals-are-zero and the invalid flag.
            EXPECT_EQ(nuxs::test::mxcsr() & ~0x3Eu, 0x1F80u | kDAZ | kIE) << r.name;
        }
        {
            // Truncation under the caller's upward rounding leaves its register.
            ScopedMxcsr m(0x5F80);
            run(p, 0);
            // All six flags are masked out, since only the control bits are under test here.
            EXPECT_EQ(nuxs::test::mxcsr() & ~0x3Fu, 0x5F80u) << r.name;
        }
    }
}

// Under the caller's denormals-are-zero, a subnormal source counts as zero
// unless the call itself clears the bit (nearest forced over another mode).
TEST(ConvertToInt, SubnormalsUnderTheCallersSettings) {
    const float tiny = 1e-45f;  // 2^-149
    Nux16s r;
    {
        ScopedMxcsr m(0x1FC0);  // DAZ, nearest
        // Without denormals-are-zero this call gives 2^-149 * 2^160 = 2048, as in WorkedValues; 0
        // shows that the source was read as zero.
        ASSERT_EQ(nuxsConvert_32f16s_Sfs(&tiny, &r, 1, 1, -160), nuxStsNoErr);
        EXPECT_EQ(r, 0);
        ASSERT_EQ(nuxsConvert_32f16s_Sfs(&tiny, &r, 1, 0, -160), nuxStsNoErr);
        EXPECT_EQ(r, 0);
    }
    {
        ScopedMxcsr m(0x7FC0);  // DAZ, toward zero: nearest clears DAZ for the call
        // The same arguments as in the first block: only the caller's rounding mode differs, and
        // it alone turns the result from 0 into 2048.
        ASSERT_EQ(nuxsConvert_32f16s_Sfs(&tiny, &r, 1, 1, -160), nuxStsNoErr);
        EXPECT_EQ(r, 2048);
    }
    {
        ScopedMxcsr m(0x9F80);  // FTZ: a product that underflows is 0 anyway
        const float x = 3.0f;
        ASSERT_EQ(nuxsConvert_32f16s_Sfs(&x, &r, 1, 1, 140), nuxStsNoErr);
        EXPECT_EQ(r, 0);
        // 2^-127 is below the least normal float, yet with underflows flushed to zero 1.5 * 2^127
        // must still come back as 1.5 and round to 2.
        const float big = ldexpf(1.5f, 127);
        ASSERT_EQ(nuxsConvert_32f16s_Sfs(&big, &r, 1, 1, 127), nuxStsNoErr);
        EXPECT_EQ(r, 2);
    }
}

// ---------------------------------------------------------------- 32s to 16s with scale factor

TEST(ConvertNarrow, ScaleFactors) {
    Rng rng(31);
    std::vector<Nux32s> pool = rng.ints<Nux32s>(200, INT_MIN, INT_MAX);
    for (int i = 0; i < 100; ++i) pool.push_back(rng.uniformInt<Nux32s>(-70000, 70000));
    // Odd values such as 3, 5 and 7 are ties at factor 1. 65535 and 65533 halve to either side of
    // the upper limit, 16384 doubles to just past it, and 2^30 is exactly one half at factor 31,
    // with 2^30 + 1 just above.
    for (Nux32s v : {INT_MIN, INT_MAX, INT_MAX - 1, INT_MIN + 1, 0, 1, -1, 3, 5, 7, -3, -5, 65535, 65533, 16383,
                     16384, -16384, -16385, 70000, 40000, -40000, 1073741824, 1073741825, -1073741824, -1073741825})
        pool.push_back(v);
    auto ref = [](Nux32s v, int sf) {
        // The lower clamp loses nothing: at -15 even 1 becomes 32768 and saturates, and 0 stays 0.
        // The upper one does change results: INT_MIN at factor 40 gives -1, as at 31, where true
        // division would round to 0.
        const int s = sf > 31 ? 31 : sf < -15 ? -15 : sf;  // the limits of the shifts
        return nuxs::test::scaleRef<Nux16s>(v, s);
    };
    const auto lengths = lengthsAcross({4, 8});
    // A few factors of each kind (none, right shifts, left shifts) over the lengths and offsets;
    // the loops after this one take the remaining factors at a single length.
    for (int sf : {0, 1, 2, 13, 31, -1, -7, -15})
        sweepConversion<Nux32s, Nux16s>("32s16s_Sfs", pool,
            [sf](auto s, auto d, int n) { return nuxsConvert_32s16s_Sfs(s, d, n, sf); },
            [&](Nux32s v) { return ref(v, sf); }, lengths);
    for (int sf = -40; sf <= 40; ++sf)
        sweepConversion<Nux32s, Nux16s>("32s16s_Sfs", pool,
            [sf](auto s, auto d, int n) { return nuxsConvert_32s16s_Sfs(s, d, n, sf); },
            [&](Nux32s v) { return ref(v, sf); }, {int(pool.size())}, false);
    // INT_MIN has no positive counterpart in int, so a kernel that negated the factor before
    // limiting it would go wrong here.
    for (int sf : {INT_MIN, INT_MAX})
        sweepConversion<Nux32s, Nux16s>("32s16s_Sfs", pool,
            [sf](auto s, auto d, int n) { return nuxsConvert_32s16s_Sfs(s, d, n, sf); },
            [&](Nux32s v) { return ref(v, sf); }, {int(pool.size())}, false);
}

TEST(ConvertNarrow, WorkedValues) {
    auto at = [](Nux32s v, int sf) {
        // Starts from a value that none of the cases expects, so a call that reports success
        // without writing is caught.
        Nux16s r = 12345;
        EXPECT_EQ(nuxsConvert_32s16s_Sfs(&v, &r, 1, sf), nuxStsNoErr) << v << " sf " << sf;
        return r;
    };
    // 32767.5 is a tie that rounds to 32768 and saturates; the next case, 32766.5, is a tie that
    // goes down to the even 32766.
    EXPECT_EQ(at(65535, 1), 32767);
    EXPECT_EQ(at(65533, 1), 32766);
    // (2^31 - 1) / 2^31 is just under 1 and rounds to 1, while 2^30 below is exactly one half and
    // goes to the even 0.
    EXPECT_EQ(at(INT_MAX, 31), 1);
    EXPECT_EQ(at(INT_MIN, 31), -1);
    EXPECT_EQ(at(1073741824, 31), 0);
    EXPECT_EQ(at(-1073741824, 31), 0);
    // Shifts from 31 on act as 31.
    EXPECT_EQ(at(INT_MIN, 32), -1);
    EXPECT_EQ(at(INT_MAX, 32), 1);
    EXPECT_EQ(at(INT_MIN, 40), -1);
    EXPECT_EQ(at(INT_MAX, INT_MAX), 1);
    EXPECT_EQ(at(1073741824, 32), 0);
    EXPECT_EQ(at(1, -15), 32767);
    // -20 acts as -15, and -1 * 2^15 is exactly the lower limit.
    EXPECT_EQ(at(-1, -20), -32768);
    EXPECT_EQ(at(16384, -1), 32767);
}

}  // namespace
