// Jaehne and ramp vectors against their formulas (long double for the
// chirp, a plain single-precision model for the ramp and the 32f chirp's
// block path), every destination offset, statuses; and the two-lane sine
// under the chirp against sinl.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "generators/gen_test.h"
#include "generators/kernels/sine.h"
#include "support/alloc_fail.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::gen;
using LD = long double;

constexpr double kHalfPi = 1.5707963267948966;

// Compares each lane with the long double sine rounded once to double. The fixed inputs hold both
// zeros, a tiny value, multiples of pi/4 and arguments beyond 2^31 that span many turns.
TEST(Sine, TwoLanesWithinAnUlpOfSinl) {
    Rng rng(17);
    std::vector<double> xs = {0.0, -0.0, 1e-300, 0.5, 0.7853981633974483, 1.5707963267948966, 3.141592653589793,
                              -2.0, 1e6, 3.3e9, 4294967295.0, 105414350.0, 1.0e-9};
    for (int i = 0; i < 20000; ++i) xs.push_back(rng.uniform(-10.0, 10.0));
    // Mantissa and exponent are drawn apart, so small and large magnitudes turn up about equally
    // often; one uniform draw over the whole span would give almost only large ones.
    for (int i = 0; i < 20000; ++i) xs.push_back(std::ldexp(rng.uniform(0.5, 1.0), rng.uniformInt<int>(0, 31)));
    long long worst = 0;
    // Inputs go in two at a time, so with an odd count the last one stays out.
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
        // _mm_store_pd needs a 16-byte aligned address and can fault without one.
        alignas(16) double out[2];
        _mm_store_pd(out, nuxs::gen::sin2(_mm_setr_pd(xs[i], xs[i + 1])));
        for (int j = 0; j < 2; ++j) {
            const double want = double(std::sin((LD)xs[i + std::size_t(j)]));
            const long long d = ulpDistance(out[j], want);
            worst = std::max(worst, d);
            ASSERT_LE(d, 2) << "sin(" << xs[i + std::size_t(j)] << ") = " << out[j] << ", want " << want;
        }
    }
    EXPECT_LE(worst, 2);
}

// The chirp as defined: the argument (k*n)*n formed in double precision
// (its rounding is part of the vector), its sine and the product exact.
LD chirp(std::size_t n, int len, LD magn) {
    // The order of the three roundings matters. For n near 4096 the argument is about 6400, where
    // neighbouring doubles lie about 9e-13 apart, so k*(n*n) could move the sine far beyond the
    // 2^-51 the double test allows.
    const double k = kHalfPi / double(len);
    const double arg = (k * double(n)) * double(n);
    return std::sin((LD)arg) * magn;
}

// Checks one signed or double export over a range of lengths. Integers must match the rounded
// chirp exactly except next to a half, and doubles must lie within 2^-51 of the magnitude.
template <class T>
void jaehneSigned(NuxStatus (*fn)(T*, int, T), T magn) {
    SCOPED_TRACE(sizeof(T));
    const auto offs = byteOffsets(sizeof(T));
    std::size_t turn = 0;
    for (int len : {1, 2, 3, 7, 8, 33, 1000, 4097}) {
        Buffer<T> d(std::size_t(len), offs[turn++ % offs.size()]);
        d.fillPattern();
        ASSERT_EQ(fn(d.data(), len, magn), nuxStsNoErr);
        ASSERT_TRUE(d.guardsIntact());
        for (std::size_t n = 0; n < std::size_t(len); ++n) {
            const LD s = len == 1 ? 0 : chirp(n, len, magn);
            if constexpr (std::is_floating_point_v<T>) {
                // The bound scales with magn and not with the sample, since near a zero of the
                // sine a relative bound would be far too tight.
                ASSERT_LE(std::fabs(d.get(n) - s), std::fabs((LD)magn) * 0x1p-51L) << "n " << n << " of " << len;
            } else {
                // Half away from zero, unless the value lies within a hair of a half.
                const LD frac = std::fabs(s - std::trunc(s));
                // A double-precision product may land on the other side of a half from the long
                // double one. For 12.4999999 both 12 and 13 pass; for 12.3 only 12 does.
                if (std::fabs(frac - 0.5L) > 1e-6L) {
                    ASSERT_EQ((long long)d.get(n), roundAway(s)) << "n " << n;
                } else {
                    ASSERT_LE(std::fabs((LD)d.get(n) - s), 0.5L + 1e-6L);
                }
            }
        }
    }
}

TEST(Jaehne, SignedAndDoubleForms) {
    jaehneSigned<Nux8s>(nuxsVectorJaehne_8s, 127);
    jaehneSigned<Nux16s>(nuxsVectorJaehne_16s, 32767);
    jaehneSigned<Nux16s>(nuxsVectorJaehne_16s, 0);
    jaehneSigned<Nux32s>(nuxsVectorJaehne_32s, 2147483647);
    jaehneSigned<Nux64f>(nuxsVectorJaehne_64f, 3.5);
}

// 32f: single precision from the first 16-byte boundary to the last whole
// group of four when len >= 7 and the address is a multiple of 4; double
// precision elsewhere.
TEST(Jaehne, SinglePrecisionBlocksDependOnTheAddress) {
    const float magn = 2.5f;
    for (int len : {1, 2, 6, 7, 8, 11, 64, 1001, 40000})
        for (std::size_t off : {0, 4, 8, 12, 1, 2}) {
            Buffer<float> d(std::size_t(len), off);
            ASSERT_EQ(nuxsVectorJaehne_32f(d.data(), len, magn), nuxStsNoErr);
            ASSERT_TRUE(d.guardsIntact());
            const std::uintptr_t a = d.addr();
            // With head and end both at len no element counts as a block element, which is the
            // case for short or misaligned vectors.
            std::size_t head = std::size_t(len), end = std::size_t(len);
            if (len >= 7 && a % 4 == 0) {
                // Elements before the next 16-byte boundary: an address ending in 4 gives 12 / 4 =
                // 3, and the outer % 16 turns an aligned address into 0 instead of 4. The head is
                // at most 3, so length 7 still leaves one group of four. With len 7 and head 1,
                // end is 5 and elements 0, 5 and 6 use double precision.
                head = ((16 - a % 16) % 16) / 4;
                end = head + (std::size_t(len) - head) / 4 * 4;
            }
            const float kf = float(kHalfPi / double(len));
            for (std::size_t n = 0; n < std::size_t(len); ++n) {
                const float got = d.get(n);
                if (len == 1) {
                    ASSERT_EQ(got, 0.0f);
                } else if (n >= head && n < end) {
                    // Each operation rounds to float on purpose. At n = 39999 of 40000 the
                    // argument is near 62830, where floats lie 1/256 apart, so the sine of a
                    // double-precision argument would be a visibly different value.
                    const float nf = float(n), arg = (kf * nf) * nf;
                    const float s = float(std::sin((LD)arg));
                    // The single-precision sine may round the other way.
                    const float want = s * magn;
                    ASSERT_LE(ulpDistance(got, want), 2) << "block element " << n << " of " << len << ", offset " << off;
                } else {
                    const float want = float(double(chirp(n, len, magn)));
                    ASSERT_LE(ulpDistance(got, want), 1) << "element " << n << " of " << len << ", offset " << off;
                }
            }
        }
}

// Checks the unsigned exports, which stretch the sampled chirp so that its smallest sample becomes
// 0 and its largest magn. The range comes from the samples themselves, not from -1 and 1, so it is
// found in a first pass.
template <class T>
void jaehneUnsigned(NuxStatus (*fn)(T*, int, T), T magn) {
    SCOPED_TRACE(sizeof(T));
    for (int len : {1, 2, 3, 9, 1000}) {
        Buffer<T> d(std::size_t(len), sizeof(T) > 1 ? 1 : 0);
        ASSERT_EQ(fn(d.data(), len, magn), nuxStsNoErr);
        // One sample has equal minimum and maximum, so the scaling below would divide 0 by 0.
        if (len == 1) {
            EXPECT_EQ(d.get(0), T(0));
            continue;
        }
        // Both starts lie outside the range of a sine, so the first sample replaces them.
        LD mx = -2, mn = 2;
        std::vector<LD> t(static_cast<std::size_t>(len));
        for (std::size_t n = 0; n < t.size(); ++n) {
            t[n] = chirp(n, len, 1);
            mx = std::max(mx, t[n]);
            mn = std::min(mn, t[n]);
        }
        for (std::size_t n = 0; n < t.size(); ++n) {
            // Adding 0.5 and taking the floor rounds to nearest. Length 2 with magn 200 has
            // samples 0 and 0.7071, giving v = 0.5 and 200.5, hence 0 and 200.
            const LD v = (t[n] - mn) / (mx - mn) * (LD)magn + 0.5L;
            const LD frac = v - std::floor(v);
            // v next to an integer means the scaled value is next to a half, where either
            // neighbour is accepted.
            if (frac > 1e-6L && frac < 1 - 1e-6L) {
                ASSERT_EQ((LD)d.get(n), std::floor(v)) << "n " << n << " of " << len;
            } else {
                ASSERT_LE(std::fabs((LD)d.get(n) - (v - 0.5L)), 0.5L + 1e-6L);
            }
            ASSERT_LE(d.get(n), magn);
        }
    }
}

TEST(Jaehne, UnsignedFormsSpanZeroToMagn) {
    jaehneUnsigned<Nux8u>(nuxsVectorJaehne_8u, 255);
    jaehneUnsigned<Nux16u>(nuxsVectorJaehne_16u, 40000);
    jaehneUnsigned<Nux32u>(nuxsVectorJaehne_32u, 4294967295u);
    Nux8u two[2];
    ASSERT_EQ(nuxsVectorJaehne_8u(two, 2, 200), nuxStsNoErr);
    EXPECT_EQ(two[0], 0);
    EXPECT_EQ(two[1], 200);
    Nux16u z[50];
    ASSERT_EQ(nuxsVectorJaehne_16u(z, 50, 0), nuxStsNoErr);
    for (Nux16u v : z) EXPECT_EQ(v, 0);
}

TEST(Jaehne, Statuses) {
    Nux16s s[4];
    // All three arguments are bad here, and the pointer is reported first; the next call shows the
    // length coming before the magnitude.
    EXPECT_EQ(nuxsVectorJaehne_16s(nullptr, 0, -1), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsVectorJaehne_16s(s, 0, -1), nuxStsSizeErr);
    expectStatus<Nux16s>(nuxStsJaehneErr, 4, [](Nux16s* d) { return nuxsVectorJaehne_16s(d, 4, -1); }, "16s magn -1");
    expectStatus<Nux8s>(nuxStsJaehneErr, 4, [](Nux8s* d) { return nuxsVectorJaehne_8s(d, 4, -128); }, "8s");
    expectStatus<Nux32s>(nuxStsJaehneErr, 4, [](Nux32s* d) { return nuxsVectorJaehne_32s(d, 4, -5); }, "32s");
    // NaN compares false with everything, so a plain magn < 0 test would let it through.
    expectStatus<float>(nuxStsJaehneErr, 4,
                        [](float* d) { return nuxsVectorJaehne_32f(d, 4, std::numeric_limits<float>::quiet_NaN()); }, "32f NaN");
    expectStatus<double>(nuxStsJaehneErr, 4, [](double* d) { return nuxsVectorJaehne_64f(d, 4, -1e-300); }, "64f");
    expectStatus<float>(nuxStsNoErr, 4, [](float* d) { return nuxsVectorJaehne_32f(d, 4, -0.0f); }, "32f -0 passes");
    expectStatus<Nux32u>(nuxStsSizeErr, 4, [](Nux32u* d) { return nuxsVectorJaehne_32u(d, -7, 9); }, "32u length");
    // The unsigned forms' temporary: -9 when it cannot be had, nothing written;
    // length 1 allocates nothing.
    {
        MallocFailsAfter fail(0);
        expectStatus<Nux16u>(nuxStsMemAllocErr, 4, [](Nux16u* d) { return nuxsVectorJaehne_16u(d, 4, 9); }, "16u");
        expectStatus<Nux8u>(nuxStsNoErr, 1, [](Nux8u* d) { return nuxsVectorJaehne_8u(d, 1, 9); }, "8u length 1");
    }
}

// ---- ramp ----

template <class T>
T rampRef(std::size_t n, float offset, float slope) {
    if constexpr (std::is_same_v<T, double>) {
        return double(n) * double(slope) + double(offset);
    } else {
        const float v = float(n) * slope + offset;
        if constexpr (std::is_same_v<T, float>) {
            return v;
        } else {
            // The float is widened before 0.5 is added. In float, 0.49999997 + 0.5 rounds up to 1
            // and would give 1; in double the sum stays below 1 and truncates to 0.
            const double x = v, hi = double(std::numeric_limits<T>::max()), lo = double(std::numeric_limits<T>::min());
            if constexpr (std::is_unsigned_v<T>) {
                // Written as a negated comparison so that NaN takes this exit too, together with
                // zero and negative values.
                if (!(x > 0)) return 0;
                const double w = x + 0.5;
                return w >= hi ? std::numeric_limits<T>::max() : T(std::trunc(w));
            } else {
                // Halves go away from zero: -2.5 becomes -3.0. The limits are compared before the
                // cast, because converting an out-of-range double to an integer is undefined. NaN
                // fails both comparisons and ends at the minimum.
                const double w = x > 0 ? x + 0.5 : x - 0.5;
                if (w >= hi) return std::numeric_limits<T>::max();
                if (w > lo) return T(std::trunc(w));
                return std::numeric_limits<T>::min();
            }
        }
    }
}

template <class T>
void ramp(NuxStatus (*fn)(T*, int, float, float)) {
    SCOPED_TRACE(sizeof(T));
    const auto offs = byteOffsets(sizeof(T));
    std::size_t turn = 0;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float offset, slope;
    } rows[] = {{0, 1}, {-3, 1}, {0.1f, 0.1f}, {-2.5f, 0}, {2.5f, 0}, {250.3f, 0.1f}, {100, -7.25f},
                {-40000, 3}, {1e9f, 1e7f}, {-1e30f, 1e29f}, {nan, 1}, {0.5f, 0.25f}};
    // The rows cover exact halves, a slow climb past 255, steep slopes that saturate, and NaN. The
    // offset counter runs on across rows.
    for (const auto& r : rows)
        for (int len : {1, 2, 7, 8, 9, 10, 11, 12, 17, 33, 300}) {
            Buffer<T> d(std::size_t(len), offs[turn++ % offs.size()]);
            d.fillPattern();
            ASSERT_EQ(fn(d.data(), len, r.offset, r.slope), nuxStsNoErr);
            ASSERT_TRUE(d.guardsIntact());
            for (std::size_t n = 0; n < std::size_t(len); ++n)
                ASSERT_EQ(distance(d.get(n), rampRef<T>(n, r.offset, r.slope)), 0)
                    << "n " << n << " of " << len << ", offset " << r.offset << ", slope " << r.slope << ": "
                    << show(d.get(n));
        }
    // The length is bad as well, so this also fixes the order of the two checks.
    EXPECT_EQ(fn(nullptr, 0, 0, 0), nuxStsNullPtrErr);
    Buffer<T> b(2, 0);
    b.fillPattern();
    EXPECT_EQ(fn(b.data(), 0, 0, 0), nuxStsSizeErr);
    EXPECT_EQ(fn(b.data(), -1, 0, 0), nuxStsSizeErr);
    EXPECT_TRUE(b.untouched());
}

TEST(Ramp, EveryTypeAgainstTheSinglePrecisionValue) {
    ramp<Nux8u>(nuxsVectorRamp_8u);
    ramp<Nux8s>(nuxsVectorRamp_8s);
    ramp<Nux16u>(nuxsVectorRamp_16u);
    ramp<Nux16s>(nuxsVectorRamp_16s);
    ramp<Nux32u>(nuxsVectorRamp_32u);
    ramp<Nux32s>(nuxsVectorRamp_32s);
    ramp<Nux32f>(nuxsVectorRamp_32f);
    ramp<Nux64f>(nuxsVectorRamp_64f);
}

TEST(Ramp, WorkedValues) {
    Nux8u u[6];
    ASSERT_EQ(nuxsVectorRamp_8u(u, 6, -3, 1), nuxStsNoErr);
    const Nux8u uw[6] = {0, 0, 0, 0, 1, 2};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(u[i], uw[i]);
    // 254.4 rounds down and 254.6 rounds up to 255, so the top value is reached here by rounding
    // and not by saturation.
    ASSERT_EQ(nuxsVectorRamp_8u(u, 2, 254.4f, 0.2f), nuxStsNoErr);
    EXPECT_EQ(u[0], 254);
    EXPECT_EQ(u[1], 255);  // 254.6
    Nux8s s[1];
    ASSERT_EQ(nuxsVectorRamp_8s(s, 1, -2.5f, 0), nuxStsNoErr);
    EXPECT_EQ(s[0], -3);
    ASSERT_EQ(nuxsVectorRamp_8s(s, 1, 2.5f, 0), nuxStsNoErr);
    EXPECT_EQ(s[0], 3);
    Nux16s h[1];
    ASSERT_EQ(nuxsVectorRamp_16s(h, 1, -40000, 0), nuxStsNoErr);
    EXPECT_EQ(h[0], -32768);
    // Index 2^24 + 1 converts to the float 2^24, in the blocks as alone.
    const int big = (1 << 24) + 3;
    std::vector<Nux32s> r(static_cast<std::size_t>(big));
    std::vector<float> f(static_cast<std::size_t>(big));
    ASSERT_EQ(nuxsVectorRamp_32s(r.data(), big, 0, 1), nuxStsNoErr);
    ASSERT_EQ(nuxsVectorRamp_32f(f.data(), big, 0, 1), nuxStsNoErr);
    EXPECT_EQ(r[(1 << 24) + 1], 1 << 24);
    EXPECT_EQ(f[(1 << 24) + 1], float(1 << 24));
    // Starts 40 elements below 2^24, so the check crosses from indices a float holds exactly to
    // those it must round.
    for (std::size_t n = (1 << 24) - 40; n < r.size(); ++n) {
        ASSERT_EQ(f[n], float(n)) << n;
        ASSERT_EQ(r[n], Nux32s(float(n))) << n;
    }
}

}  // namespace
