// Half-precision conversions: every 16-bit pattern through the decoders, every
// 16s value through the encoder, dense float sets around every half value,
// the scale factors of 16f to 16s, and the MXCSR the calls leave behind.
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
#include "support/sweep.h"

namespace {

using namespace nuxs::test;

float floatOf(std::uint32_t b) {
    float f;
    std::memcpy(&f, &b, 4);
    return f;
}
std::uint32_t bitsOf(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// Round an integer-valued long double: toward zero, or to nearest with ties to even.
long double roundTo(long double y, bool nearest) {
    long double t = truncl(y);
    if (nearest) {
        const long double f = fabsl(y - t);
        if (f > 0.5L || (f == 0.5L && fmodl(t, 2.0L) != 0)) t += y > 0 ? 1 : -1;
    }
    return t;
}

// The value of a finite half, from its fields.
long double halfValue(Nux16f h) {
    const int e = (h >> 10) & 31, f = h & 0x3ff;
    const long double mag = e ? ldexpl(1024 + f, e - 25) : ldexpl(f, -24);
    return (h & 0x8000) ? -mag : mag;
}

// Encodes a magnitude a (a multiple of the half grid near it, below 65536)
// already rounded: 11 significant bits at most.
Nux16f encodeHalf(long double a, bool neg) {
    Nux16f s = neg ? 0x8000 : 0;
    if (a == 0) return s;
    if (a < ldexpl(1, -14)) return Nux16f(s | Nux16f(ldexpl(a, 24)));
    int e;
    frexpl(a, &e);  // a = q * 2^e, q in [0.5, 1)
    const long double m = ldexpl(a, 11 - e);  // 1024 .. 2047
    if (e + 14 > 30) return Nux16f(s | 0x7c00);
    return Nux16f(s | ((e + 14) << 10) | Nux16f(m - 1024));
}

// 16s to 16f: the integer rounded to 11 significant bits.
Nux16f int16ToHalfRef(Nux16s x, bool nearest) {
    long double a = fabsl((long double)x);
    int e;
    frexpl(a, &e);
    if (e > 11) a = ldexpl(roundTo(ldexpl(a, 11 - e), nearest), e - 11);
    return encodeHalf(a, x < 0);
}

// 32f to 16f as the conversion defines it: normal halves rounded once; the
// subnormal range rounded first to a multiple of 2^-37 (the single-precision
// subnormal grid of the rescaled value) and then to a multiple of 2^-24.
Nux16f floatToHalfRef(float x, bool nearest) {
    const Nux16f s = std::signbit(x) ? 0x8000 : 0;
    if (std::isnan(x)) {
        const std::uint32_t b = bitsOf(x) | 0x400000;  // quieted
        return Nux16f(s | (nearest ? 0x7fff : 0x7e00 | ((b >> 13) & 0x1ff)));
    }
    const long double a = fabsl((long double)x);
    if (a >= 65536) return Nux16f(s | 0x7c00);
    if (a >= ldexpl(1, -14)) {
        int e;
        frexpl(a, &e);
        long double m = roundTo(ldexpl(a, 11 - e), nearest);
        return encodeHalf(ldexpl(m, e - 11), s != 0);
    }
    const long double t1 = roundTo(ldexpl(a, 37), nearest);  // exact: below 2^23
    long double q = floorl(t1 / 8192);
    const long double rem = t1 - q * 8192;
    if (nearest && (rem > 4096 || (rem == 4096 && fmodl(q, 2) != 0))) q += 1;
    return Nux16f(s | Nux16f(q));
}

// 16f to 32f: the exact value; a NaN keeps its sign and payload, made quiet.
float halfToFloatRef(Nux16f h) {
    const int e = (h >> 10) & 31;
    if (e == 31) {
        const std::uint32_t sign = std::uint32_t(h & 0x8000) << 16;
        if ((h & 0x3ff) == 0) return floatOf(sign | 0x7f800000);
        return floatOf(sign | 0x7fc00000 | (std::uint32_t(h & 0x3ff) << 13));
    }
    return float(halfValue(h));
}

// 16f to 16s with a scale factor.
Nux16s halfToInt16Ref(Nux16f h, int rnd, int sf) {
    const bool neg = (h & 0x8000) != 0;
    if (((h >> 10) & 31) == 31) {
        if (sf < -14) return h == 0x7c00 ? 32767 : -32768;
        return neg ? -32768 : 32767;
    }
    const long long e = sf > 100 ? -100 : sf < -100 ? 100 : -(long long)sf;
    const long double r = roundTo(ldexpl(halfValue(h), int(e)), rnd == 1);
    return Nux16s(r > 32767 ? 32767 : r < -32768 ? -32768 : r);
}

// ---------------------------------------------------------------------------

TEST(Half, PointerAndLengthChecks) {
    using nuxs::test::expectPointerAndLengthChecks;
    expectPointerAndLengthChecks<Nux16s, Nux16f>("16s16f", [](auto s, auto d, int n) { return nuxsConvert_16s16f(s, d, n, 1); });
    expectPointerAndLengthChecks<Nux16f, Nux32f>("16f32f", nuxsConvert_16f32f);
    expectPointerAndLengthChecks<Nux32f, Nux16f>("32f16f", [](auto s, auto d, int n) { return nuxsConvert_32f16f(s, d, n, 0); });
    expectPointerAndLengthChecks<Nux16f, Nux16s>("16f16s_Sfs",
        [](auto s, auto d, int n) { return nuxsConvert_16f16s_Sfs(s, d, n, 1, -20); });
}

TEST(Half, EveryInt16) {
    std::vector<Nux16s> in(65536);
    for (int i = 0; i < 65536; ++i) in[std::size_t(i)] = Nux16s(i - 32768);
    std::vector<Nux16f> out(in.size());
    for (int rnd : {1, 0, 2, -1}) {
        ASSERT_EQ(nuxsConvert_16s16f(in.data(), out.data(), int(in.size()), rnd), 0);
        for (std::size_t i = 0; i < in.size(); ++i)
            ASSERT_EQ(out[i], int16ToHalfRef(in[i], rnd == 1)) << in[i] << " rndMode " << rnd;
    }
    Rng rng(41);
    const auto pool = rng.ints<Nux16s>(500, -32768, 32767);
    for (int rnd : {0, 1})
        sweepConversion<Nux16s, Nux16f>("16s16f", pool,
            [rnd](auto s, auto d, int n) { return nuxsConvert_16s16f(s, d, n, rnd); },
            [rnd](Nux16s v) { return int16ToHalfRef(v, rnd == 1); }, lengthsAcross({8, 16}));
}

TEST(Half, EveryHalfToFloat) {
    const auto all = everyValue<Nux16f>();
    std::vector<Nux32f> out(all.size());
    ASSERT_EQ(nuxsConvert_16f32f(all.data(), out.data(), int(all.size())), 0);
    for (std::size_t i = 0; i < all.size(); ++i)
        ASSERT_EQ(bitsOf(out[i]), bitsOf(halfToFloatRef(all[i]))) << std::hex << all[i];
    sweepConversion<Nux16f, Nux32f>("16f32f", all, nuxsConvert_16f32f, halfToFloatRef, lengthsAcross({8, 16}));
    {
        // Denormals-are-zero turns a subnormal half into a zero of its sign.
        ScopedMxcsr daz(0x1FC0);
        const Nux16f sub[] = {0x0001, 0x83ff, 0x0400};
        Nux32f r[3];
        ASSERT_EQ(nuxsConvert_16f32f(sub, r, 3), 0);
        EXPECT_EQ(bitsOf(r[0]), 0u);
        EXPECT_EQ(bitsOf(r[1]), 0x80000000u);
        EXPECT_EQ(r[2], ldexpf(1, -14));
    }
}

TEST(Half, EveryHalfToInt16) {
    const auto all = everyValue<Nux16f>();
    std::vector<Nux16s> out(all.size());
    for (int sf : {INT_MIN, -40, -30, -24, -20, -16, -15, -14, -13, -1, 0, 1, 2, 15, 16, 17, 20, INT_MAX})
        for (int rnd : {1, 0, 3}) {
            ASSERT_EQ(nuxsConvert_16f16s_Sfs(all.data(), out.data(), int(all.size()), rnd, sf), 0);
            for (std::size_t i = 0; i < all.size(); ++i)
                ASSERT_EQ(out[i], halfToInt16Ref(all[i], rnd, sf))
                    << std::hex << "half 0x" << all[i] << std::dec << " sf " << sf << " rndMode " << rnd;
        }
    Rng rng(42);
    std::vector<Nux16f> pool = rng.ints<Nux16f>(400, 0, 65535);
    for (int sf : {-20, -14, 0, 5, 17})
        for (int rnd : {0, 1})
            sweepConversion<Nux16f, Nux16s>("16f16s_Sfs", pool,
                [=](auto s, auto d, int n) { return nuxsConvert_16f16s_Sfs(s, d, n, rnd, sf); },
                [=](Nux16f h) { return halfToInt16Ref(h, rnd, sf); }, lengthsAcross({8, 16}));
}

// Floats around every half: the half itself, the midpoints to its
// neighbours and one float either side of them; then random floats.
TEST(Half, FloatsToHalf) {
    std::vector<Nux32f> pool;
    for (int h = 0; h < 0x7c00; ++h) {
        const float v = float(halfValue(Nux16f(h)));
        const float next = float(halfValue(Nux16f(h + 1)));
        const float mid = float((halfValue(Nux16f(h)) + halfValue(Nux16f(h + 1))) / 2);
        for (float x : {v, mid, std::nextafter(mid, 0.0f), std::nextafter(mid, next)}) {
            pool.push_back(x);
            pool.push_back(-x);
        }
    }
    Rng rng(43);
    for (int i = 0; i < 20000; ++i) pool.push_back(floatOf(rng.uniformInt<std::uint32_t>(0, UINT32_MAX)));
    for (int i = 0; i < 20000; ++i) pool.push_back(float(ldexp(rng.uniform(1, 2), rng.uniformInt(-40, -13))));
    for (float x : {65504.0f, 65519.0f, 65520.0f, 65535.0f, 65536.0f, 70000.0f, 1e10f, FLT_MAX,
                    std::numeric_limits<float>::infinity(), floatOf(0x7fc00000), floatOf(0xffc00000),
                    floatOf(0x7f800001), floatOf(0x7fa5a5a5), ldexpf(1, -24), ldexpf(1, -25), ldexpf(3, -26),
                    ldexpf(1 + ldexpf(1, -23), -25), std::nextafter(ldexpf(1, -14), 0.0f), 1e-45f, FLT_MIN})
        pool.push_back(x);
    std::vector<Nux16f> out(pool.size());
    for (int rnd : {1, 0, 5}) {
        ASSERT_EQ(nuxsConvert_32f16f(pool.data(), out.data(), int(pool.size()), rnd), 0);
        for (std::size_t i = 0; i < pool.size(); ++i)
            ASSERT_EQ(out[i], floatToHalfRef(pool[i], rnd == 1))
                << std::hex << "float 0x" << bitsOf(pool[i]) << " (" << pool[i] << ") rndMode " << std::dec << rnd;
    }
    std::vector<Nux32f> some(pool.begin(), pool.begin() + 600);
    for (int rnd : {0, 1})
        sweepConversion<Nux32f, Nux16f>("32f16f", some, [rnd](auto s, auto d, int n) { return nuxsConvert_32f16f(s, d, n, rnd); },
            [rnd](Nux32f x) { return floatToHalfRef(x, rnd == 1); }, lengthsAcross({8, 16}));
}

// Pinned conversions to half precision: v with rounding mode rnd gives want.
template <class S>
struct Pin {
    S v;
    int rnd;
    Nux16f want;
};
template <class S, std::size_t N>
void expectPins(const Pin<S> (&pins)[N], NuxStatus (*convert)(const S*, Nux16f*, int, int)) {
    for (const Pin<S>& p : pins) {
        Nux16f h;
        ASSERT_EQ(convert(&p.v, &h, 1, p.rnd), nuxStsNoErr);
        EXPECT_EQ(h, p.want) << p.v << " rnd " << p.rnd;
    }
}

TEST(Half, WorkedValues) {
    const Pin<Nux16s> shorts[] = {{2049, 1, 0x6800}, {2051, 1, 0x6802}, {2051, 0, 0x6801},
                                  {32767, 1, 0x7800}, {32767, 2, 0x77ff}, {-32768, 1, 0xf800}};
    expectPins(shorts, nuxsConvert_16s16f);
    const Pin<float> floats[] = {
        {65519.0f, 1, 0x7bff}, {65520.0f, 1, 0x7c00}, {65520.0f, 0, 0x7bff}, {65535.0f, 5, 0x7bff},
        {70000.0f, 0, 0x7c00}, {-0.0f, 1, 0x8000},
        {floatOf(0x7fc00000), 1, 0x7fff}, {floatOf(0x7fc00000), 0, 0x7e00},
        {floatOf(0xffc00000), 1, 0xffff}, {floatOf(0xffc00000), 0, 0xfe00},
        {ldexpf(1, -25), 1, 0x0000}, {ldexpf(3, -26), 1, 0x0001}, {ldexpf(3, -26), 0, 0x0000},
        {ldexpf(1 + ldexpf(1, -23), -25), 1, 0x0000},  // rounded twice
        {std::nextafter(ldexpf(1, -14), 0.0f), 1, 0x0400}, {std::nextafter(ldexpf(1, -14), 0.0f), 0, 0x03ff},
    };
    expectPins(floats, nuxsConvert_32f16f);
    const struct {
        Nux16f h;
        int rnd, sf;
        Nux16s want;
    } halves[] = {
        {0x0001, 1, -20, 0}, {0x0200, 1, -20, 32}, {0x7c00, 1, -20, 32767}, {0xfc00, 1, -20, -32768},
        {0x7e00, 1, -20, -32768}, {0x7e00, 1, -14, 32767}, {0xfe00, 0, 3, -32768},
        {0x3e00, 1, 0, 2}, {0x3e00, 0, 0, 1}, {0xc100, 1, 0, -2},
        {0x7bff, 1, 1, 32752}, {0x7bff, 1, 16, 1}, {0x7bff, 0, 16, 0}, {0x7bff, 1, 17, 0}, {0x3c00, 1, -14, 16384},
        // Subnormals at scale factor -14 take their exact value: 512 * 2^-10 is the tie.
        {0x0200, 1, -14, 0}, {0x0201, 1, -14, 1}, {0x8201, 1, -14, -1}, {0x03ff, 0, -14, 0},
    };
    for (auto r : halves) {
        Nux16s v;
        ASSERT_EQ(nuxsConvert_16f16s_Sfs(&r.h, &v, 1, r.rnd, r.sf), nuxStsNoErr);
        EXPECT_EQ(v, r.want) << std::hex << r.h << std::dec << " rnd " << r.rnd << " sf " << r.sf;
    }
}

TEST(Half, ControlRegister) {
    const float x[] = {2.5f, 65519.5f, 1.0f / 3};
    Nux16f h[3];
    {
        // Nearest asked under the caller's toward zero: the caller's whole
        // register comes back, flags included.
        ScopedMxcsr m(0x7F80);
        ASSERT_EQ(nuxsConvert_32f16f(x, h, 3, 1), 0);
        EXPECT_EQ(h[2], floatToHalfRef(1.0f / 3, true));
        EXPECT_EQ(nuxs::test::mxcsr(), 0x7F80u);
    }
    {
        // Toward zero under the caller's nearest: reloaded too.
        ScopedMxcsr m(0x1F80);
        ASSERT_EQ(nuxsConvert_32f16f(x, h, 3, 0), 0);
        EXPECT_EQ(h[2], floatToHalfRef(1.0f / 3, false));
        EXPECT_EQ(nuxs::test::mxcsr(), 0x1F80u);
    }
    {
        // Nothing to change: the flags the call raised stay.
        ScopedMxcsr m(0x7F80 | 0x40);
        ASSERT_EQ(nuxsConvert_32f16f(x, h, 3, 0), 0);
        EXPECT_EQ(nuxs::test::mxcsr() & ~0x3Fu, 0x7FC0u);
    }
    const Nux16f halves[] = {0x3e00, 0x4100, 0x3c01};  // 1.5, 2.5, 1 + 2^-10
    Nux16s r[3];
    {
        ScopedMxcsr m(0x5F80);  // upward
        ASSERT_EQ(nuxsConvert_16f16s_Sfs(halves, r, 3, 1, 0), 0);
        EXPECT_EQ(r[0], 2);
        EXPECT_EQ(r[1], 2);
        EXPECT_EQ(r[2], 1);
        EXPECT_EQ(nuxs::test::mxcsr(), 0x5F80u);
        ASSERT_EQ(nuxsConvert_16f16s_Sfs(halves, r, 3, 0, 0), 0);  // truncation leaves the register alone
        EXPECT_EQ(r[1], 2);
        EXPECT_EQ(r[2], 1);
        EXPECT_EQ(nuxs::test::mxcsr() & ~0x3Fu, 0x5F80u);
    }
    {
        // 16s to 16f never looks at the register.
        ScopedMxcsr m(0x7F80);
        const Nux16s v = 2051;
        Nux16f o;
        ASSERT_EQ(nuxsConvert_16s16f(&v, &o, 1, 1), nuxStsNoErr);
        EXPECT_EQ(o, 0x6802);
        EXPECT_EQ(nuxs::test::mxcsr(), 0x7F80u);
    }
}

}  // namespace
