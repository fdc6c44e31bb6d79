// A-law and mu-law: every code through the decoders and transcoders, every
// 16s sample through the encoders against a search over the quantisation
// intervals, and the scaling of float samples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <nuxs.h>

#include "convert/conversion_harness.h"

namespace {

using nuxs::test::everyValue;

// Decoded magnitudes as reconstruction levels of the segments: A-law level
// 8(2m+1) in segment 0 and 4(2m+33) * 2^s above; mu-law (2m+33) * 2^(e+2) - 132.
int aLawRef(int code) {
    const int a = code ^ 0x55, s = (a >> 4) & 7, m = a & 15;
    const int mag = s == 0 ? 8 * (2 * m + 1) : (4 * (2 * m + 33)) << s;
    return (a & 0x80) ? mag : -mag;
}
int muLawRef(int code) {
    const int u = ~code & 0xff, e = (u >> 4) & 7, m = u & 15;
    const int mag = ((2 * m + 33) << (e + 2)) - 132;
    return (u & 0x80) ? -mag : mag;
}

// Encoders by search: the code whose quantisation interval holds the sample.
// A-law intervals of the 13-bit magnitude v: [2m, 2m+2) in segment 0, and
// [(16+m) * 2^s, (17+m) * 2^s) in segment s >= 1.
int linToALawRef(int x) {
    int v = int(std::floor(x / 8.0));
    const bool neg = v < 0;
    if (neg) v = -v - 1;
    for (int s = 0; s < 8; ++s)
        for (int m = 0; m < 16; ++m) {
            const int lo = s == 0 ? 2 * m : (16 + m) << s, hi = s == 0 ? 2 * m + 2 : (17 + m) << s;
            if (v >= lo && v < hi) return ((s << 4) | m) ^ (neg ? 0x55 : 0xd5);
        }
    return -1;
}
// mu-law intervals of the biased magnitude a = floor(|x'| / 4) + 33 (x' = x
// or -x-1), limited to 8191: [(16+q) * 2^(e+1), (17+q) * 2^(e+1)).
int muLawMagnitudeRef(int x) {
    const int mag = x >= 0 ? x : -x - 1;
    int a = mag / 4 + 33;
    if (a > 8191) a = 8191;
    for (int e = 0; e < 8; ++e)
        for (int q = 0; q < 16; ++q)
            if (a >= (16 + q) << (e + 1) && a < (17 + q) << (e + 1)) return ((7 - e) << 4) | (15 - q);
    return -1;
}
int linToMuLawRef(int x) { return muLawMagnitudeRef(x) | (x >= 0 ? 0x80 : 0); }

// Float samples at 16-bit scale: limited (a NaN gives -32768) and rounded
// half away from zero, exactly.
int scaleRef(float f) {
    const long double v = (long double)(f * 32768.0f);
    if (std::isnan(f) || v < -32768) return -32768;
    if (v > 32767) return 32767;
    return int(v >= 0 ? floorl(v + 0.5L) : -floorl(-v + 0.5L));
}

TEST(Companding, PointerAndLengthChecks) {
    using nuxs::test::expectPointerAndLengthChecks;
    expectPointerAndLengthChecks<Nux8u, Nux16s>("ALawToLin_8u16s", nuxsALawToLin_8u16s);
    expectPointerAndLengthChecks<Nux8u, Nux16s>("MuLawToLin_8u16s", nuxsMuLawToLin_8u16s);
    expectPointerAndLengthChecks<Nux8u, Nux32f>("ALawToLin_8u32f", nuxsALawToLin_8u32f);
    expectPointerAndLengthChecks<Nux8u, Nux32f>("MuLawToLin_8u32f", nuxsMuLawToLin_8u32f);
    expectPointerAndLengthChecks<Nux16s, Nux8u>("LinToALaw_16s8u", nuxsLinToALaw_16s8u);
    expectPointerAndLengthChecks<Nux32f, Nux8u>("LinToALaw_32f8u", nuxsLinToALaw_32f8u);
    expectPointerAndLengthChecks<Nux16s, Nux8u>("LinToMuLaw_16s8u", nuxsLinToMuLaw_16s8u);
    expectPointerAndLengthChecks<Nux32f, Nux8u>("LinToMuLaw_32f8u", nuxsLinToMuLaw_32f8u);
    expectPointerAndLengthChecks<Nux8u, Nux8u>("ALawToMuLaw_8u", nuxsALawToMuLaw_8u);
    expectPointerAndLengthChecks<Nux8u, Nux8u>("MuLawToALaw_8u", nuxsMuLawToALaw_8u);
}

TEST(Companding, EveryCodeDecodes) {
    const auto codes = everyValue<Nux8u>();
    std::vector<Nux16s> a(256), m(256);
    std::vector<Nux32f> af(256), mf(256);
    ASSERT_EQ(nuxsALawToLin_8u16s(codes.data(), a.data(), 256), 0);
    ASSERT_EQ(nuxsMuLawToLin_8u16s(codes.data(), m.data(), 256), 0);
    ASSERT_EQ(nuxsALawToLin_8u32f(codes.data(), af.data(), 256), 0);
    ASSERT_EQ(nuxsMuLawToLin_8u32f(codes.data(), mf.data(), 256), 0);
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(a[std::size_t(c)], aLawRef(c)) << c;
        EXPECT_EQ(m[std::size_t(c)], muLawRef(c)) << c;
        EXPECT_EQ(af[std::size_t(c)], float(ldexp(aLawRef(c), -15))) << c;
        EXPECT_EQ(mf[std::size_t(c)], float(ldexp(muLawRef(c), -15))) << c;
    }
    EXPECT_EQ(a[0xd5], 8);
    EXPECT_EQ(a[0x55], -8);
    EXPECT_EQ(a[0xaa], 32256);
    EXPECT_EQ(a[0x2a], -32256);
    EXPECT_EQ(m[0xff], 0);
    EXPECT_EQ(m[0x7f], 0);
    EXPECT_EQ(m[0x80], 32124);
    EXPECT_EQ(m[0x00], -32124);
    EXPECT_EQ(af[0xaa], 0.984375f);
    // Every length and offset of the table loops.
    nuxs::test::sweepConversion<Nux8u, Nux16s>("ALawToLin_8u16s", codes, nuxsALawToLin_8u16s,
        [](Nux8u c) { return Nux16s(aLawRef(c)); }, nuxs::test::lengthsAcross({5, 6}));
}

TEST(Companding, EverySampleEncodes) {
    std::vector<Nux16s> x(65536);
    for (int i = 0; i < 65536; ++i) x[std::size_t(i)] = Nux16s(i - 32768);
    std::vector<Nux8u> a(x.size()), m(x.size());
    ASSERT_EQ(nuxsLinToALaw_16s8u(x.data(), a.data(), int(x.size())), 0);
    ASSERT_EQ(nuxsLinToMuLaw_16s8u(x.data(), m.data(), int(x.size())), 0);
    for (std::size_t i = 0; i < x.size(); ++i) {
        ASSERT_EQ(a[i], linToALawRef(x[i])) << "A-law of " << x[i];
        ASSERT_EQ(m[i], linToMuLawRef(x[i])) << "mu-law of " << x[i];
    }
    EXPECT_EQ(a[32768], 0xd5);
    EXPECT_EQ(a[32767], 0x55);
    EXPECT_EQ(a[65535], 0xaa);
    EXPECT_EQ(a[0], 0x2a);
    EXPECT_EQ(m[32768], 0xff);
    EXPECT_EQ(m[32767], 0x7f);
    EXPECT_EQ(m[65535], 0x80);
    EXPECT_EQ(m[0], 0x00);
}

TEST(Companding, RoundTrips) {
    const auto codes = everyValue<Nux8u>();
    std::vector<Nux16s> lin(256);
    std::vector<Nux8u> back(256);
    ASSERT_EQ(nuxsALawToLin_8u16s(codes.data(), lin.data(), 256), 0);
    ASSERT_EQ(nuxsLinToALaw_16s8u(lin.data(), back.data(), 256), 0);
    for (int c = 0; c < 256; ++c) EXPECT_EQ(back[std::size_t(c)], c) << "A-law " << c;
    ASSERT_EQ(nuxsMuLawToLin_8u16s(codes.data(), lin.data(), 256), 0);
    ASSERT_EQ(nuxsLinToMuLaw_16s8u(lin.data(), back.data(), 256), 0);
    for (int c = 0; c < 256; ++c) EXPECT_EQ(back[std::size_t(c)], c == 0x7f ? 0xff : c) << "mu-law " << c;
}

TEST(Companding, FloatSamples) {
    std::vector<Nux32f> f;
    for (int v = -32768; v <= 32767; v += 3)
        for (double d : {-0.5, -0.25, 0.0, 0.25, 0.5}) f.push_back(float((v + d) / 32768.0));
    const float inf = std::numeric_limits<float>::infinity();
    for (float v : {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(), inf, -inf,
                    2.0f, -2.0f, 1e30f, -0.0f, 0.0f, -1e-6f, 1e-6f, 15.5f / 32768, 15.25f / 32768, 32767.5f / 32768,
                    -32768.5f / 32768, 0.49999997f / 32768, -0.49999997f / 32768})
        f.push_back(v);
    std::vector<Nux8u> a(f.size()), m(f.size());
    ASSERT_EQ(nuxsLinToALaw_32f8u(f.data(), a.data(), int(f.size())), 0);
    ASSERT_EQ(nuxsLinToMuLaw_32f8u(f.data(), m.data(), int(f.size())), 0);
    for (std::size_t i = 0; i < f.size(); ++i) {
        const int x = scaleRef(f[i]);
        ASSERT_EQ(a[i], linToALawRef(x)) << "A-law of " << f[i];
        // mu-law takes its sign from the float: -0.0 is positive, a NaN negative.
        ASSERT_EQ(m[i], muLawMagnitudeRef(x) | (f[i] >= 0.0f ? 0x80 : 0)) << "mu-law of " << f[i];
    }
    auto alaw = [](float v) { Nux8u c; EXPECT_EQ(nuxsLinToALaw_32f8u(&v, &c, 1), nuxStsNoErr); return c; };
    auto mulaw = [](float v) { Nux8u c; EXPECT_EQ(nuxsLinToMuLaw_32f8u(&v, &c, 1), nuxStsNoErr); return c; };
    EXPECT_EQ(alaw(2.0f), 0xaa);
    EXPECT_EQ(alaw(std::numeric_limits<float>::quiet_NaN()), 0x2a);
    EXPECT_EQ(alaw(15.5f / 32768), 0xd4);
    EXPECT_EQ(alaw(15.25f / 32768), 0xd5);
    EXPECT_EQ(alaw(0.49999997f / 32768), 0xd5);  // below a half: rounds to 0
    EXPECT_EQ(mulaw(-1e-6f), 0x7f);
    EXPECT_EQ(mulaw(-0.0f), 0xff);
    EXPECT_EQ(mulaw(std::numeric_limits<float>::quiet_NaN()), 0x00);
}

TEST(Companding, Transcoding) {
    const auto codes = everyValue<Nux8u>();
    std::vector<Nux8u> am(256), ma(256);
    ASSERT_EQ(nuxsALawToMuLaw_8u(codes.data(), am.data(), 256), 0);
    ASSERT_EQ(nuxsMuLawToALaw_8u(codes.data(), ma.data(), 256), 0);
    int amOff = 0, maOff = 0;
    for (int c = 0; c < 128; ++c) {
        EXPECT_EQ(am[std::size_t(c + 128)], am[std::size_t(c)] + 128) << c;  // the sign passes through
        EXPECT_EQ(ma[std::size_t(c + 128)], ma[std::size_t(c)] + 128) << c;
    }
    // How far the tables are from decoding and re-encoding: the standard's
    // transcoding differs in 32 and 44 entries.
    for (int c = 0; c < 256; ++c) {
        amOff += am[std::size_t(c)] != linToMuLawRef(aLawRef(c));
        maOff += ma[std::size_t(c)] != linToALawRef(muLawRef(c));
    }
    EXPECT_EQ(amOff, 32);
    EXPECT_EQ(maOff, 44);
    EXPECT_EQ(am[26], 47);
    EXPECT_EQ(am[154], 175);
    EXPECT_EQ(ma[47], 26);
    EXPECT_EQ(ma[63], 106);
    EXPECT_EQ(ma[191], 234);
}

}  // namespace
