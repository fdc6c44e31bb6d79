// Square roots: real forms against correctly rounded references (exact
// routes bit for bit, estimate routes within their bound), complex forms
// against long-double principal roots over the whole exponent range, and the
// integer forms against exact roundings.
#include <gtest/gtest.h>

#include <quadmath.h>

#include <cfloat>
#include <cmath>
#include <complex>

#include "harness.h"
#include "support/fpenv.h"

namespace {

using namespace elemtest;

// One Newton step on the estimate keeps about 1.5 e^2 (e = 1.5 * 2^-12);
// two steps on the 64f significand about 3.4 e^4.
constexpr long long kSqrt32fUlps = 3;
constexpr long long kSqrt64fUlps = 600;

float exact32(float x) { return float(sqrtl((long double)x)); }  // 64 >= 2*24+2 bits: one rounding
double exact64(double x) { return double(sqrtq(__float128(x))); }

TEST(Sqrt, ArgumentChecks) {
    expectArgChecks<Nux32f, Nux32f>("Sqrt_32f", nuxsSqrt_32f, nuxsSqrt_32f_I);
    expectArgChecks<Nux64f, Nux64f>("Sqrt_64f", nuxsSqrt_64f, nuxsSqrt_64f_I);
    expectArgChecks<Nux32fc, Nux32fc>("Sqrt_32fc", nuxsSqrt_32fc, nuxsSqrt_32fc_I);
    expectArgChecks<Nux64fc, Nux64fc>("Sqrt_64fc", nuxsSqrt_64fc, nuxsSqrt_64fc_I);
    for (int sf : {0, 3, -5}) {
        expectArgChecks<Nux8u, Nux8u>("Sqrt_8u", [sf](const Nux8u* s, Nux8u* d, int n) { return nuxsSqrt_8u_Sfs(s, d, n, sf); },
                                      [sf](Nux8u* s, int n) { return nuxsSqrt_8u_ISfs(s, n, sf); });
        expectArgChecks<Nux16u, Nux16u>("Sqrt_16u", [sf](const Nux16u* s, Nux16u* d, int n) { return nuxsSqrt_16u_Sfs(s, d, n, sf); },
                                        [sf](Nux16u* s, int n) { return nuxsSqrt_16u_ISfs(s, n, sf); });
        expectArgChecks<Nux16s, Nux16s>("Sqrt_16s", [sf](const Nux16s* s, Nux16s* d, int n) { return nuxsSqrt_16s_Sfs(s, d, n, sf); },
                                        [sf](Nux16s* s, int n) { return nuxsSqrt_16s_ISfs(s, n, sf); });
        expectArgChecks<Nux64s, Nux64s>("Sqrt_64s", [sf](const Nux64s* s, Nux64s* d, int n) { return nuxsSqrt_64s_Sfs(s, d, n, sf); },
                                        [sf](Nux64s* s, int n) { return nuxsSqrt_64s_ISfs(s, n, sf); });
        expectArgChecks<Nux16sc, Nux16sc>("Sqrt_16sc", [sf](const Nux16sc* s, Nux16sc* d, int n) { return nuxsSqrt_16sc_Sfs(s, d, n, sf); },
                                          [sf](Nux16sc* s, int n) { return nuxsSqrt_16sc_ISfs(s, n, sf); });
    }
}

TEST(Sqrt, RealAccuracySweeps) {
    std::vector<float> x32;
    for (int i = 0; i < (1 << 18); ++i) x32.push_back(std::exp2(-125.9f + 253.8f * float(i) / (1 << 18)));
    std::vector<float> y32(x32.size());
    ASSERT_EQ(nuxsSqrt_32f(x32.data(), y32.data(), int(x32.size())), nuxStsNoErr);
    for (std::size_t i = 0; i < x32.size(); ++i) ASSERT_LE(ulps(y32[i], exact32(x32[i])), kSqrt32fUlps) << x32[i];
    std::vector<double> x64;
    for (int i = 0; i < (1 << 17); ++i) x64.push_back(std::exp2(-1021.9 + 2045.8 * double(i) / (1 << 17)));
    std::vector<double> y64(x64.size());
    ASSERT_EQ(nuxsSqrt_64f(x64.data(), y64.data(), int(x64.size())), nuxStsNoErr);
    for (std::size_t i = 0; i < x64.size(); ++i) ASSERT_LE(ulps(y64[i], exact64(x64[i])), kSqrt64fUlps) << x64[i];
}

TEST(Sqrt, ShapeHarness) {
    const auto lengths = nuxs::test::lengthsAcross({2, 4, 8, 16});
    auto gen = [](int i, int n) { return std::exp2(double(((i * 37 + n) % 200) - 100) * 0.61); };
    runShape<Nux32f, Nux32f>("Sqrt_32f", nuxsSqrt_32f, nuxsSqrt_32f_I, lengths, [&](int i, int n) { return float(gen(i, n)); },
                             [](float x, float y, int, int) { return ulps(y, exact32(x)) <= kSqrt32fUlps; });
    runShape<Nux64f, Nux64f>("Sqrt_64f", nuxsSqrt_64f, nuxsSqrt_64f_I, lengths, gen,
                             [](double x, double y, int, int) { return ulps(y, exact64(x)) <= kSqrt64fUlps; });
}

// The sign bit decides the warning; the exact route takes special blocks.
TEST(Sqrt, RealSpecialValues) {
    struct Row {
        double x;
        std::uint64_t want64;
        std::uint32_t want32;
        bool neg;
    };
    const Row rows[] = {
        {-1.0, 0xFFF8000000000000, 0xFFC00000, true},
        {-0.0, 0x8000000000000000, 0x80000000, true},   {0.0, 0, 0, false},
        {HUGE_VAL, 0x7FF0000000000000, 0x7F800000, false}, {-HUGE_VAL, 0xFFF8000000000000, 0xFFC00000, true},
    };
    for (const auto& r : rows)
        for (int n = 1; n <= 19; n += 3)
            for (int p = 0; p < n; ++p) {
                std::vector<float> xf(n, 9.0f), yf(n);
                std::vector<double> xd(n, 9.0), yd(n);
                xf[p] = float(r.x);
                xd[p] = r.x;
                const NuxStatus want = r.neg ? nuxStsSqrtNegArg : nuxStsNoErr;
                ASSERT_EQ(nuxsSqrt_32f(xf.data(), yf.data(), n), want);
                ASSERT_EQ(nuxsSqrt_64f(xd.data(), yd.data(), n), want);
                EXPECT_EQ(bits(yf[p]), r.want32) << r.x << " len " << n << " at " << p;
                EXPECT_EQ(bits(yd[p]), r.want64) << r.x << " len " << n << " at " << p;
                for (int j = 0; j < n; ++j) {
                    if (j != p) { EXPECT_LE(ulps(yd[j], 3.0L), kSqrt64fUlps); }
                }
            }
    // The figure of the contract: one block holding every kind.
    std::vector<float> f = {4, -1, -0.0f, 0, HUGE_VALF}, g(5);
    EXPECT_EQ(nuxsSqrt_32f(f.data(), g.data(), 5), nuxStsSqrtNegArg);
    EXPECT_EQ(bits(g[0]), 0x40000000u);
    EXPECT_EQ(bits(g[1]), 0xFFC00000u);
    EXPECT_EQ(bits(g[2]), 0x80000000u);
    EXPECT_EQ(bits(g[3]), 0u);
    EXPECT_EQ(bits(g[4]), 0x7F800000u);
    // NaNs without the sign bit and +0 do not warn; a NaN with it does.
    std::vector<float> x = {f32(0x7FC00001), 0.0f, 4.0f, f32(0x7F800001), 1.0f, 2.0f, 3.0f, 5.0f, 6.0f};
    std::vector<float> y(x.size());
    EXPECT_EQ(nuxsSqrt_32f(x.data(), y.data(), int(x.size())), nuxStsNoErr);
    EXPECT_TRUE(std::isnan(y[0]) && std::isnan(y[3]));
    x[4] = f32(0xFFC00000);
    EXPECT_EQ(nuxsSqrt_32f(x.data(), y.data(), int(x.size())), nuxStsSqrtNegArg);
    // Subnormals and infinities take exact square roots wherever they stand.
    for (int p = 0; p < 12; ++p) {
        std::vector<double> xd(12, 2.0), yd(12);
        xd[p] = f64(0x000000000000ABCD);
        ASSERT_EQ(nuxsSqrt_64f(xd.data(), yd.data(), 12), nuxStsNoErr);
        EXPECT_EQ(bits(yd[p]), bits(exact64(xd[p])));
    }
}

// A zero in an aligned block of eight makes all eight correctly rounded.
TEST(Sqrt, SpecialBlocksAreExact) {
    Guarded<float> x(16, 0), y(16, 0);
    for (int i = 0; i < 16; ++i) x[i] = 1.0f + 0.37f * float(i);
    x[3] = 0.0f;
    ASSERT_EQ(nuxsSqrt_32f(x.data(), y.data(), 16), nuxStsNoErr);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bits(y[i]), bits(exact32(x[i]))) << i;
    for (int i = 8; i < 16; ++i) EXPECT_LE(ulps(y[i], exact32(x[i])), kSqrt32fUlps);
}

// The register the real forms give back: the caller's without
// denormals-are-zero, loaded only where the call changed what the caller
// must not see.  Data: N holds a negative element (invalid operation), P
// only exact roots, I inexact ones.  The figures follow from the two kernels'
// rules: 32f masks everything when the caller has not and reloads when
// anything but the precision flag and denormals-are-zero changed; 64f masks
// invalid and denormal, clears the invalid flag and reloads when those bits
// changed.  P and I are single elements, which take the exact root on every
// path (the estimate steps raise the precision flag whatever the data).
TEST(Sqrt, FloatEnvironmentFigures) {
    enum Data { N, P, I };
    struct Row {
        unsigned caller;
        Data data;
        unsigned after32, after64;
    };
    const Row rows[] = {
        {0x1FFF, N, 0x1FFF, 0x1FBF},  // 32f: nothing but denormals-are-zero differs, nothing reloaded
        {0x7FC0, N, 0x7F80, 0x7F80},  // the invalid flag forces the reload
        {0x9FC0, N, 0x9F80, 0x9F80},
        {0x1FC0, P, 0x1FC0, 0x1FC0},  // nothing to give back
        {0x1FC0, I, 0x1FE0, 0x1FE0},  // the precision flag stays
        {0x1F00, N, 0x1F00, 0x1F00},  // invalid unmasked: no trap, no flag
        {0x7F40, N, 0x7F00, 0x7F00},
        {0x1F81, P, 0x1F81, 0x1F81},  // 64f clears the caller's invalid flag for the call, then reloads
        {0x1F81, I, 0x1FA1, 0x1F81},
    };
    const std::vector<float> data[] = {{4, -1, 9}, {4}, {2}};
    for (const Row& r : rows)
        for (bool inPlace : {false, true}) {
            const std::vector<float>& x = data[r.data];
            const int n = int(x.size());
            const std::vector<double> xd(x.begin(), x.end());
            std::vector<float> y = x;
            std::vector<double> yd = xd;
            const NuxStatus want = r.data == N ? nuxStsSqrtNegArg : nuxStsNoErr;
            unsigned got32, got64;
            NuxStatus st32, st64;
            {
                nuxs::test::ScopedMxcsr m(r.caller);
                st32 = inPlace ? nuxsSqrt_32f_I(y.data(), n) : nuxsSqrt_32f(x.data(), y.data(), n);
                got32 = nuxs::test::mxcsr();
            }
            {
                nuxs::test::ScopedMxcsr m(r.caller);
                st64 = inPlace ? nuxsSqrt_64f_I(yd.data(), n) : nuxsSqrt_64f(xd.data(), yd.data(), n);
                got64 = nuxs::test::mxcsr();
            }
            SCOPED_TRACE(testing::Message() << std::hex << "caller " << r.caller << (inPlace ? " in place" : ""));
            EXPECT_EQ(st32, want);
            EXPECT_EQ(st64, want);
            EXPECT_EQ(got32, r.after32) << std::hex << got32;
            EXPECT_EQ(got64, r.after64) << std::hex << got64;
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(bits(y[i]), bits(exact32(x[i]))) << i;
                EXPECT_EQ(bits(yd[i]), bits(exact64(xd[i]))) << i;
            }
        }
}

// Under every caller setting: the real forms with a negative element always
// reload the caller's register without denormals-are-zero; the 64s form,
// which works on the x87 unit, leaves the MXCSR alone.
TEST(Sqrt, FloatEnvironment) {
    std::vector<float> x = {1, 2, -3, 4, 5, 6, 7, 8, 9, -1, 0, 2};
    std::vector<double> xd(x.begin(), x.end());
    std::vector<float> y(x.size());
    std::vector<double> yd(x.size());
    using nuxs::test::clearsDaz;
    nuxs::test::expectFpControlPreserved(
        [&] { EXPECT_EQ(nuxsSqrt_32f(x.data(), y.data(), int(x.size())), nuxStsSqrtNegArg); }, clearsDaz);
    nuxs::test::expectFpControlPreserved(
        [&] { EXPECT_EQ(nuxsSqrt_64f(xd.data(), yd.data(), int(xd.size())), nuxStsSqrtNegArg); }, clearsDaz);
    std::vector<Nux64s> xs = {4, -1, 1LL << 62};
    std::vector<Nux64s> ys(3);
    nuxs::test::expectFpControlPreserved(
        [&] { EXPECT_EQ(nuxsSqrt_64s_Sfs(xs.data(), ys.data(), 3, -20), nuxStsSqrtNegArg); });
}

// ---------------------------------------------------------------- complex

template <class F>
std::complex<long double> refRoot(F re, F im) {
    // An imaginary part of -0 counts as positive (the root's imaginary part is then >= 0).
    return std::sqrt(std::complex<long double>((long double)re, im == 0 ? 0.0L : (long double)im));
}

// Parts within `tol` ulps of the root's magnitude.
template <class F>
bool closeRoot(F gotRe, F gotIm, std::complex<long double> want, long double tol) {
    const long double mag = std::abs(want);
    const long double unit = mag * (sizeof(F) == 4 ? 0x1p-23L : 0x1p-52L);
    // A zero imaginary part is +0 whatever the sign of the argument's.
    return fabsl(gotRe - want.real()) <= tol * unit && fabsl(gotIm - want.imag()) <= tol * unit &&
           (want.imag() == 0 ? !std::signbit(gotIm) : std::signbit(gotIm) == std::signbit(want.imag()));
}

// Magnitudes across the whole exponent range, mixed signs: elements whose
// squares overflow (|z| above 2^64) or underflow get their roots too.
TEST(Sqrt, ComplexAccuracyAcrossTheRange) {
    nuxs::test::Rng rng(11);
    std::vector<Nux32fc> z32;
    std::vector<Nux64fc> z64;
    for (int i = 0; i < 20000; ++i) {
        const double sr = rng.uniform(0, 1) < 0.5 ? -1 : 1, si = rng.uniform(0, 1) < 0.5 ? -1 : 1;
        const double er = rng.uniform(-149, 127.9), ei = er + rng.uniform(-30, 30);
        z32.push_back({float(sr * std::exp2(er)), float(si * std::exp2(std::min(ei, 127.9)))});
        const double fr = rng.uniform(-1074, 1023.9), fi = fr + rng.uniform(-60, 60);
        z64.push_back({sr * std::exp2(fr), si * std::exp2(std::min(fi, 1023.9))});
    }
    std::vector<Nux32fc> w32(z32.size());
    std::vector<Nux64fc> w64(z64.size());
    ASSERT_EQ(nuxsSqrt_32fc(z32.data(), w32.data(), int(z32.size())), nuxStsNoErr);
    ASSERT_EQ(nuxsSqrt_64fc(z64.data(), w64.data(), int(z64.size())), nuxStsNoErr);
    for (std::size_t i = 0; i < z32.size(); ++i) {
        ASSERT_TRUE(closeRoot(w32[i].re, w32[i].im, refRoot(z32[i].re, z32[i].im), 8))
            << z32[i].re << " " << z32[i].im << " -> " << w32[i].re << " " << w32[i].im;
        ASSERT_TRUE(closeRoot(w64[i].re, w64[i].im, refRoot(z64[i].re, z64[i].im), 4))
            << z64[i].re << " " << z64[i].im << " -> " << w64[i].re << " " << w64[i].im;
    }
}

TEST(Sqrt, ComplexSpecialValues) {
    struct Row {
        double re, im, wantRe, wantIm;
    };
    const Row rows[] = {{3, -4, 2, -1}, {-4, 0, 0, 2}, {-4, -0.0, 0, 2}, {0, 0, 0, 0}, {-0.0, -0.0, 0, 0},
                        {FLT_MAX, 0, std::sqrt(double(FLT_MAX)), 0}, {0, -0x1p-149, std::sqrt(0x1p-150), -std::sqrt(0x1p-150)}};
    for (const auto& r : rows)
        for (int n = 1; n <= 6; ++n)
            for (int p = 0; p < n; ++p) {
                std::vector<Nux32fc> a(n, Nux32fc{1, 0}), b(n);
                std::vector<Nux64fc> c(n, Nux64fc{1, 0}), d(n);
                a[p] = {float(r.re), float(r.im)};
                c[p] = {r.re, r.im};
                ASSERT_EQ(nuxsSqrt_32fc(a.data(), b.data(), n), nuxStsNoErr);
                ASSERT_EQ(nuxsSqrt_64fc(c.data(), d.data(), n), nuxStsNoErr);
                EXPECT_NEAR(b[p].re, r.wantRe, 4e-7 * std::abs(r.wantRe) + 1e-45);
                EXPECT_NEAR(b[p].im, r.wantIm, 4e-7 * std::abs(r.wantIm) + 1e-45);
                EXPECT_NEAR(d[p].re, r.wantRe, 1e-15 * std::abs(r.wantRe));
                EXPECT_NEAR(d[p].im, r.wantIm, 1e-15 * std::abs(r.wantIm));
                if (r.wantIm == 0) {
                    EXPECT_FALSE(std::signbit(b[p].im) || std::signbit(d[p].im));
                }
            }
    // A NaN part gives NaN parts; the status stays 0.
    std::vector<Nux32fc> a = {{NAN, 1}, {1, NAN}, {4, 0}, {9, 0}, {16, 0}};
    std::vector<Nux32fc> b(a.size());
    EXPECT_EQ(nuxsSqrt_32fc_I(a.data(), int(a.size())), nuxStsNoErr);
    EXPECT_TRUE(std::isnan(a[0].re) && std::isnan(a[0].im) && std::isnan(a[1].re) && std::isnan(a[1].im));
    // 64fc at the top of the range.
    const Nux64fc big{DBL_MAX, DBL_MAX};
    Nux64fc w;
    ASSERT_EQ(nuxsSqrt_64fc(&big, &w, 1), nuxStsNoErr);
    EXPECT_TRUE(closeRoot(w.re, w.im, refRoot(big.re, big.im), 4));
}

TEST(Sqrt, ComplexShapeHarness) {
    const auto lengths = nuxs::test::lengthsAcross({2, 4});
    auto gen32 = [](int i, int n) { return Nux32fc{float((i * 13 + n) % 41 - 20), float((i * 7) % 23 - 11)}; };
    runShape<Nux32fc, Nux32fc>("Sqrt_32fc", nuxsSqrt_32fc, nuxsSqrt_32fc_I, lengths, gen32,
                               [](Nux32fc z, Nux32fc w, int, int) { return closeRoot(w.re, w.im, refRoot(z.re, z.im), 8); });
    auto gen64 = [](int i, int n) { return Nux64fc{double((i * 13 + n) % 41 - 20), double((i * 7) % 23 - 11)}; };
    runShape<Nux64fc, Nux64fc>("Sqrt_64fc", nuxsSqrt_64fc, nuxsSqrt_64fc_I, lengths, gen64,
                               [](Nux64fc z, Nux64fc w, int, int) { return closeRoot(w.re, w.im, refRoot(z.re, z.im), 4); });
}

// ---------------------------------------------------------------- integers

// Nearest integer to sqrt(x) 2^-sf, ties to even (the default rounding of
// nearbyintl), saturated; long double holds every value and tie exactly here.
long double rootRef(long double x, int sf, long double mx) {
    if (x <= 0) return 0;
    const long double v = nearbyintl(sqrtl(x) * ldexpl(1, -sf));
    return v > mx ? mx : v;
}

TEST(SqrtInt, Exhaustive8u16u16s) {
    std::vector<Nux8u> x8(256);
    for (int v = 0; v < 256; ++v) x8[v] = Nux8u(v);
    std::vector<Nux16u> x16u(65536);
    std::vector<Nux16s> x16s(65536);
    for (int v = 0; v < 65536; ++v) x16u[v] = Nux16u(v), x16s[v] = Nux16s(v - 32768);
    for (int sf = -20; sf <= 10; ++sf) {
        std::vector<Nux8u> y8(256);
        std::vector<Nux16u> y16u(65536);
        std::vector<Nux16s> y16s(65536);
        ASSERT_EQ(nuxsSqrt_8u_Sfs(x8.data(), y8.data(), 256, sf), nuxStsNoErr);
        ASSERT_EQ(nuxsSqrt_16u_Sfs(x16u.data(), y16u.data(), 65536, sf), nuxStsNoErr);
        ASSERT_EQ(nuxsSqrt_16s_Sfs(x16s.data(), y16s.data(), 65536, sf), nuxStsSqrtNegArg);
        for (int v = 0; v < 256; ++v) ASSERT_EQ(y8[v], rootRef(v, sf, 255)) << v << " sf " << sf;
        for (int v = 0; v < 65536; ++v) {
            ASSERT_EQ(y16u[v], rootRef(v, sf, 65535)) << v << " sf " << sf;
            ASSERT_EQ(y16s[v], rootRef(v - 32768, sf, 32767)) << v - 32768 << " sf " << sf;
        }
    }
    const Nux16s pos[] = {0, 1, 2, 32767};
    Nux16s out[4];
    EXPECT_EQ(nuxsSqrt_16s_Sfs(pos, out, 4, 0), nuxStsNoErr);
    EXPECT_EQ(out[3], 181);
    EXPECT_EQ(nuxsSqrt_16s_Sfs(pos, out, 4, -14), nuxStsNoErr);
    EXPECT_EQ(out[2], 23170);
    EXPECT_EQ(nuxsSqrt_8u_Sfs(x8.data() + 1, x8.data() + 1, 1, 1), nuxStsNoErr);  // 1 with sf 1: tie to 0
    EXPECT_EQ(x8[1], 0);
}

// The 64s reference from exact integer roots alone: floor(sqrt(N)) of a
// 128-bit N bit by bit, then the rounding of sqrt(x) 2^-sf read off it.
struct Wide {
    std::uint64_t hi, lo;
};
Wide squared(std::uint64_t r) {
    const std::uint64_t a = r >> 32, b = r & 0xFFFFFFFFu;
    const std::uint64_t ab = a * b, bb = b * b;
    const std::uint64_t lo = bb + (ab << 33);
    const std::uint64_t carry = lo < bb ? 1 : 0;
    return {a * a + (ab >> 31) + carry, lo};
}
bool notAbove(Wide a, Wide b) { return a.hi < b.hi || (a.hi == b.hi && a.lo <= b.lo); }
std::uint64_t floorRoot(Wide n) {  // n < 2^128
    std::uint64_t r = 0;
    for (int bit = 63; bit >= 0; --bit) {
        const std::uint64_t c = r | (std::uint64_t(1) << bit);
        if (notAbove(squared(c), n)) r = c;
    }
    return r;
}

// Nearest integer to sqrt(x) 2^-sf, ties to even, saturated; 0 for x <= 0.
Nux64s root64Ref(Nux64s x, int sf) {
    if (x <= 0) return 0;
    const std::uint64_t u = std::uint64_t(x);
    if (sf <= 0) {
        // round(sqrt(X)) = floor((floor(sqrt(4X)) + 1) / 2) for X = x 4^k (no
        // integer X has a root ending in one half); from X >= 2^126 on the root
        // is at least 2^63.
        const long long k = -(long long)sf;
        if (k >= 63 || (k > 31 && u >= (std::uint64_t(1) << (126 - 2 * k)))) return INT64_MAX;
        const int s = int(2 * k + 2);  // 4X = x << s, below 2^128
        const Wide four = s >= 64 ? Wide{u << (s - 64), 0} : Wide{s ? u >> (64 - s) : 0, u << s};
        const std::uint64_t r = (floorRoot(four) + 1) / 2;
        return r > std::uint64_t(INT64_MAX) ? INT64_MAX : Nux64s(r);
    }
    // t = floor(2v) with v = sqrt(x) 2^-sf, from the root of x / 4^(sf-1);
    // v lies halfway exactly when 2v is an odd integer.
    const long long shift = 2 * ((long long)sf - 1);
    const std::uint64_t t = shift >= 64 ? 0 : floorRoot({0, u >> shift});
    if ((t & 1) && shift < 64 && (t * t) << shift == u) {
        const std::uint64_t down = (t - 1) / 2;
        return Nux64s(down % 2 == 0 ? down : down + 1);
    }
    return Nux64s((t + 1) / 2);
}

TEST(SqrtInt, Sqrt64sAgainstExactRoots) {
    std::vector<Nux64s> x = {INT64_MIN, -1, 0, 1, 2, 3, 4, 8, 9, 1LL << 62, INT64_MAX, INT64_MAX - 1, 3037000499LL * 3037000499LL,
                             3037000500LL * 3037000499LL, 3037000499LL * 3037000499LL - 1};
    // Exact ties: x = ((2n + 1) 2^(sf - 1))^2 for several sf.
    for (int sf = 1; sf <= 20; ++sf)
        for (long long n : {0LL, 1LL, 2LL, 1000LL}) {
            const long long m = (2 * n + 1) << (sf - 1);
            if (m < 3037000499LL) x.push_back(m * m), x.push_back(m * m + 1), x.push_back(m * m - 1);
        }
    nuxs::test::Rng rng(5);
    for (int i = 0; i < 3000; ++i) x.push_back(Nux64s(std::exp2(rng.uniform(0, 62.99))));
    std::vector<int> sfs = {INT_MIN, INT_MIN + 1, -1000, INT_MAX - 1, INT_MAX, 1000};
    for (int sf = -70; sf <= 40; ++sf) sfs.push_back(sf);
    for (int sf : sfs) {
        std::vector<Nux64s> y(x.size()), z = x;
        ASSERT_EQ(nuxsSqrt_64s_Sfs(x.data(), y.data(), int(x.size()), sf), nuxStsSqrtNegArg);
        ASSERT_EQ(nuxsSqrt_64s_ISfs(z.data(), int(z.size()), sf), nuxStsSqrtNegArg);
        for (std::size_t i = 0; i < x.size(); ++i) {
            ASSERT_EQ(y[i], root64Ref(x[i], sf)) << x[i] << " sf " << sf;
            ASSERT_EQ(z[i], y[i]) << x[i] << " sf " << sf << " in place";
        }
    }
}

TEST(SqrtInt, Sqrt64sFigures) {
    struct Row {
        Nux64s x;
        int sf;
        Nux64s want;
    };
    const Row rows[] = {{1LL << 62, 0, 1LL << 31}, {3, 0, 2}, {2, -1, 3}, {-1, 0, 0}, {5, -63, INT64_MAX},
                        {INT64_MAX, 33, 0}, {9, 1, 2}, {1, 1, 0}, {INT64_MAX, -31, 6521908912666391106LL}, {INT64_MAX, -32, INT64_MAX}, {1, -62, 1LL << 62}};
    for (const auto& r : rows) {
        Nux64s y;
        EXPECT_EQ(nuxsSqrt_64s_Sfs(&r.x, &y, 1, r.sf), r.x < 0 ? nuxStsSqrtNegArg : nuxStsNoErr);
        EXPECT_EQ(y, r.want) << r.x << " sf " << r.sf;
    }
}

TEST(SqrtInt, ShapeHarness) {
    const auto lengths = nuxs::test::lengthsAcross({4, 8, 16});
    for (int sf : {0, 2, -6}) {
        runShape<Nux16s, Nux16s>(
            "Sqrt_16s", [sf](const Nux16s* s, Nux16s* d, int n) { return nuxsSqrt_16s_Sfs(s, d, n, sf); },
            [sf](Nux16s* s, int n) { return nuxsSqrt_16s_ISfs(s, n, sf); }, lengths,
            [](int i, int n) { return Nux16s((i * 7919 + n) % 30000); },
            [sf](Nux16s x, Nux16s y, int, int) { return y == rootRef(x, sf, 32767); });
        runShape<Nux16u, Nux16u>(
            "Sqrt_16u", [sf](const Nux16u* s, Nux16u* d, int n) { return nuxsSqrt_16u_Sfs(s, d, n, sf); },
            [sf](Nux16u* s, int n) { return nuxsSqrt_16u_ISfs(s, n, sf); }, lengths,
            [](int i, int n) { return Nux16u((i * 7919 + n) % 65536); },
            [sf](Nux16u x, Nux16u y, int, int) { return y == rootRef(x, sf, 65535); });
        runShape<Nux16sc, Nux16sc>(
            "Sqrt_16sc", [sf](const Nux16sc* s, Nux16sc* d, int n) { return nuxsSqrt_16sc_Sfs(s, d, n, sf); },
            [sf](Nux16sc* s, int n) { return nuxsSqrt_16sc_ISfs(s, n, sf); }, lengths,
            [](int i, int n) { return Nux16sc{Nux16s((i * 7919 + n) % 20000 - 10000), Nux16s((i * 31) % 999 - 500)}; },
            [](Nux16sc, Nux16sc, int, int) { return true; });
    }
}

// 16sc: each part the nearest integer to its exact value (sf = 0 exactly;
// elsewhere within the double-precision evaluation where the value lies next
// to a half), saturated.
TEST(SqrtInt, Sqrt16sc) {
    std::vector<Nux16sc> z;
    for (int re = -32768; re <= 32767; re += 317)
        for (int im = -32768; im <= 32767; im += 421) z.push_back({Nux16s(re), Nux16s(im)});
    for (int v : {-32768, -1, 0, 1, 32767})
        for (int w : {-32768, -1, 0, 1, 2, 32767}) z.push_back({Nux16s(v), Nux16s(w)});
    for (int sf : {0, 1, 3, 8, 9, 20, -1, -8, -16, -23, -24, -100, -600, -5000}) {
        std::vector<Nux16sc> w(z.size());
        ASSERT_EQ(nuxsSqrt_16sc_Sfs(z.data(), w.data(), int(z.size()), sf), nuxStsNoErr);
        for (std::size_t i = 0; i < z.size(); ++i) {
            const long double re = z[i].re, im = z[i].im, m = sqrtl(re * re + im * im);
            const long double sc = ldexpl(1, -sf);
            const long double vr = sqrtl((m + re) / 2) * sc, vi = sqrtl((m - re) / 2) * sc;
            auto check = [&](Nux16s got, long double v, bool neg) {
                const long double r = nearbyintl(v);
                long double want = r > 32767 ? 32767 : r;
                if (neg) want = -r < -32768 ? -32768 : -r;
                const long double frac = v - floorl(v);
                const bool nearHalf = sf != 0 && fabsl(frac - 0.5L) < 0.01L;
                return got == want || (nearHalf && fabsl(got - want) <= 1);
            };
            ASSERT_TRUE(check(w[i].re, vr, false)) << z[i].re << " " << z[i].im << " sf " << sf << " got " << w[i].re;
            ASSERT_TRUE(check(w[i].im, vi, z[i].im < 0)) << z[i].re << " " << z[i].im << " sf " << sf << " got " << w[i].im;
        }
    }
    const Nux16sc v[] = {{-32768, -32768}, {0, 1}, {2, 0}};
    Nux16sc o[3];
    ASSERT_EQ(nuxsSqrt_16sc_Sfs(v, o, 3, 0), nuxStsNoErr);
    EXPECT_EQ(o[0].re, 82);
    EXPECT_EQ(o[0].im, -199);
    EXPECT_EQ(o[1].re, 1);
    EXPECT_EQ(o[1].im, 1);
}

}  // namespace
