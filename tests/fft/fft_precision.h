// The two floating-point precisions of the complex FFT as the typed tests
// see them: the entry points and contexts of each, its random signals, its
// reference spectrum and error measure, and the orders and bounds that each
// check uses in that precision (a double-precision route is slower to check
// against its __float128 reference, so some sweeps stop earlier).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "fft64_test_util.h"
#include "fft_test_util.h"

namespace nuxs::test {

// The parts of a reference value of either precision.
inline long double realOf(const CLong& c) { return c.real(); }
inline long double imagOf(const CLong& c) { return c.imag(); }
inline Quad realOf(const CQuad& c) { return c.re; }
inline Quad imagOf(const CQuad& c) { return c.im; }

// The entry points and contexts of precision P (32 or 64): interleaved (C),
// split (S) and real (R, the forms of the layouts Perm, Pack, CCS).
#define NUXS_TEST_FFT_ENTRY_POINTS(P)                                                                              \
    using C = Nux##P##fc;                                                                                          \
    using SpecC = NuxsFFTSpec_C_##P##fc;                                                                           \
    using SpecS = NuxsFFTSpec_C_##P##f;                                                                            \
    using SpecR = NuxsFFTSpec_R_##P##f;                                                                            \
    using ContextC = ContextC##P##fc;                                                                              \
    using ContextS = ContextC##P##f;                                                                               \
    using ContextR = ContextR##P##f;                                                                               \
    using RealFn = NuxStatus (*)(const Nux##P##f*, Nux##P##f*, const SpecR*, Nux8u*);                             \
    static constexpr NuxStatus (*fwd)(const C*, C*, const SpecC*, Nux8u*) = nuxsFFTFwd_CToC_##P##fc;              \
    static constexpr NuxStatus (*inv)(const C*, C*, const SpecC*, Nux8u*) = nuxsFFTInv_CToC_##P##fc;              \
    static constexpr NuxStatus (*fwdSplit)(const Nux##P##f*, const Nux##P##f*, Nux##P##f*, Nux##P##f*,            \
                                           const SpecS*, Nux8u*) = nuxsFFTFwd_CToC_##P##f;                        \
    static constexpr NuxStatus (*invSplit)(const Nux##P##f*, const Nux##P##f*, Nux##P##f*, Nux##P##f*,            \
                                           const SpecS*, Nux8u*) = nuxsFFTInv_CToC_##P##f;                        \
    static constexpr RealFn realFwd[3] = {nuxsFFTFwd_RToPerm_##P##f, nuxsFFTFwd_RToPack_##P##f,                   \
                                          nuxsFFTFwd_RToCCS_##P##f};                                              \
    static constexpr RealFn realInv[3] = {nuxsFFTInv_PermToR_##P##f, nuxsFFTInv_PackToR_##P##f,                   \
                                          nuxsFFTInv_CCSToR_##P##f};

template <class S>
struct FftPrec;

template <>
struct FftPrec<float> {
    NUXS_TEST_FFT_ENTRY_POINTS(32)
    // Contexts of other kinds, which the transforms must refuse.
    using OtherA = ContextC32f;
    using OtherB = ContextR32f;


    static std::vector<float> random(std::size_t n, std::uint64_t seed) { return randomFloats(n, seed); }

    // Spectra and values in long double; the normwise relative error.
    using Ref = std::vector<CLong>;
    static Ref reference(const std::vector<float>& x, int sign) {
        return referenceDft(toComplex(x.data(), x.size() / 2), sign);
    }
    static Ref times(const std::vector<float>& x, long double g) {
        Ref r(x.size() / 2);
        for (std::size_t k = 0; k < r.size(); ++k) r[k] = g * CLong(x[2 * k], x[2 * k + 1]);
        return r;
    }
    static long double error(const Ref& ref, const std::vector<float>& y) {
        return relativeError(ref, [&](std::size_t k) { return CLong(y[2 * k], y[2 * k + 1]); });
    }
    static long double bound(int order) { return errorBound(order); }
    static long double roundTripBound(int order) { return 2 * errorBound(order); }

    // Every route and every large plan up to 2^20 (2^18 under the sanitizers).
    static std::vector<int> referenceOrders() {
        std::vector<int> v;
        for (int order = 0; order <= sweepMaxOrder(); ++order) v.push_back(order);
        return v;
    }
    static int maxOrder() { return sweepMaxOrder(); }
    static std::vector<int> normalisationOrders() { return {0, 1, 2, 3, 4, 5, 8, 15, 16, 17, 18}; }
    // 1/sqrt(N) to rounding, element by element.
    static ::testing::AssertionResult sqrtScaled(const std::vector<float>& plain, const std::vector<float>& y) {
        const std::size_t n = plain.size() / 2;
        const double s = 1.0 / std::sqrt(double(n)), tol = 1e-6 * std::sqrt(double(n)) * 4;
        for (std::size_t k = 0; k < 2 * n; ++k)
            if (!(std::fabs(double(y[k]) - double(float(double(plain[k]) * s))) <= tol))
                return ::testing::AssertionFailure() << "element " << k << " gave " << y[k];
        return ::testing::AssertionSuccess();
    }
    static constexpr int kImpulseMaxOrder = 18;
    static constexpr int kPositiveZeroMaxOrder = 16;  // above, the large plans may give -0 imaginary parts
    static std::vector<int> placementOrders() {
        return sanitized() ? std::vector<int>{0, 3, 4, 5, 6, 11, 16, 17}
                           : std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 15, 16, 17, 18};
    }
    // From order 16 on a sample of the source and destination offsets.
    static bool placementPair(int order, std::size_t src, std::size_t dst) {
        return order < 16 || src == dst || (src + dst) % 3 == 0;
    }
    static std::vector<int> nullBufferOrders() { return {0, 3, 4, 16, 17}; }
    static std::vector<int> sharedOrders() { return {4, 10, 16, 17}; }

    // The split forms: the orders and flags of the equality sweep, and the
    // placements (source re, source im, destination re, destination im, in
    // scalars) of the placement sweep.
    static bool splitForwardOnly(int) { return false; }
    static int splitScaledFlag(int order) {
        static constexpr int kFlags[] = {1, 2, 4};  // every flag on several routes
        return kFlags[order % 3];
    }
    static std::vector<int> splitPlacementOrders() {
        return sanitized() ? std::vector<int>{0, 3, 4, 5, 16, 17} : std::vector<int>{0, 2, 3, 4, 5, 6, 9, 15, 16, 17, 18};
    }
    static std::vector<std::array<std::size_t, 4>> splitOffsets() {
        std::vector<std::array<std::size_t, 4>> v;
        for (std::size_t off = 0; off < 4; ++off) v.push_back({off, (off + 1) % 4, (off + 2) % 4, (off + 3) % 4});
        return v;
    }

    // ---- the real transforms (R_32f) ----
    // The spectrum of a real signal, and real values g * x.
    static Ref realReference(const std::vector<float>& x) {
        return referenceDft(realToComplex(x.data(), x.size()), -1);
    }
    static Ref realTimes(const std::vector<float>& x, long double g) {
        Ref r(x.size());
        for (std::size_t k = 0; k < r.size(); ++k) r[k] = g * CLong(x[k], 0);
        return r;
    }
    // Normwise error of the values part(k) = (re, im) against ref.
    template <class Part>
    static long double errorOf(const Ref& ref, Part&& part) {
        return relativeError(ref, [&](std::size_t k) {
            const auto [re, im] = part(k);
            return CLong(re, im);
        });
    }
    static int realForwardMaxOrder() { return sweepMaxOrder(); }
    static int realInverseMaxOrder() { return 18; }  // the first two large plans of the half-length transform
    static int realLayoutsMaxOrder() { return 18; }
    static std::vector<int> realNormalisationOrders() { return {0, 1, 2, 3, 4, 5, 10, 17, 18, sweepMaxOrder() - 1}; }
    // 1/sqrt(N) to rounding, element by element (g: the scaled values' own scale).
    static ::testing::AssertionResult realSqrtScaled(const std::vector<float>& plain, const std::vector<float>& y,
                                                     double tol) {
        const double s = 1.0 / std::sqrt(double(plain.size()));
        for (std::size_t k = 0; k < plain.size(); ++k)
            if (!(std::fabs(double(y[k]) - double(plain[k]) * s) <= tol))
                return ::testing::AssertionFailure() << "element " << k << " gave " << y[k];
        return ::testing::AssertionSuccess();
    }
    static double realSqrtTolerance(std::size_t n, bool inverse) {
        return inverse ? 4e-6 * double(n) : 4e-6 * std::sqrt(double(n));
    }
    static constexpr double kPinnedTolerance = 2e-6, kPinnedBackTolerance = 1e-5;
    static std::vector<int> realPlacementOrders() {
        return sanitized() ? std::vector<int>{0, 1, 3, 4, 5, 16, 17, 18}
                           : std::vector<int>{0, 1, 2, 3, 4, 5, 6, 9, 16, 17, 18};
    }
};

template <>
struct FftPrec<double> {
    NUXS_TEST_FFT_ENTRY_POINTS(64)
    using OtherA = ContextC64f;
    using OtherB = ContextC32fc;


    static std::vector<double> random(std::size_t n, std::uint64_t seed) { return randomDoubles(n, seed); }

    // Spectra and values in __float128.
    using Ref = std::vector<CQuad>;
    static Ref reference(const std::vector<double>& x, int sign) {
        return referenceDft64(toQuad(x.data(), x.size() / 2), sign);
    }
    static Ref times(const std::vector<double>& x, Quad g) {
        Ref r(x.size() / 2);
        for (std::size_t k = 0; k < r.size(); ++k) r[k] = CQuad{g * x[2 * k], g * x[2 * k + 1]};
        return r;
    }
    static long double error(const Ref& ref, const std::vector<double>& y) { return nuxs::test::errorOf(ref, y); }
    static long double bound(int) { return 1e-14L; }
    static long double roundTripBound(int) { return 2e-15L; }

    // The small kernels, the radix-4 kernels 4..14, the first large plans 15
    // and 16 and, in the plain builds, the two-level plan of 19.
    static std::vector<int> referenceOrders() {
        std::vector<int> v;
        for (int order = 0; order <= sweepMaxOrder64(); ++order)
            if (order <= 16 || order >= 19) v.push_back(order);
        return v;
    }
    static int maxOrder() { return sweepMaxOrder64(); }
    static std::vector<int> normalisationOrders() {
        return sanitized() ? std::vector<int>{0, 1, 2, 3, 4, 5, 8, 14, 15}
                           : std::vector<int>{0, 1, 2, 3, 4, 5, 8, 14, 15, 19};
    }
    // 1/sqrt(N) normwise, against the quad product.
    static ::testing::AssertionResult sqrtScaled(const std::vector<double>& plain, const std::vector<double>& y) {
        const long double e = error(times(plain, 1 / sqrtq((Quad)(plain.size() / 2))), y);
        if (e <= 1e-15L) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "normwise error " << double(e);
    }
    static constexpr int kImpulseMaxOrder = 17;
    static constexpr int kPositiveZeroMaxOrder = 14;
    static std::vector<int> placementOrders() {
        return sanitized() ? std::vector<int>{0, 3, 4, 5, 6, 14, 15, 19}
                           : std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 10, 13, 14, 15, 16, 19};
    }
    static bool placementPair(int, std::size_t, std::size_t) { return true; }
    static std::vector<int> nullBufferOrders() { return {0, 3, 4, 14, 15}; }
    static std::vector<int> sharedOrders() { return {4, 10, 16}; }

    // Above order 16 (the two-level plan) the forward direction without
    // scaling only: the inverse is pinned to it by the mirror test.
    static bool splitForwardOnly(int order) { return order > 16; }
    static int splitScaledFlag(int) { return 4; }
    static std::vector<int> splitPlacementOrders() {
        return sanitized() ? std::vector<int>{0, 3, 4, 5, 15} : std::vector<int>{0, 2, 3, 4, 5, 6, 9, 14, 15};
    }
    // Each vector at 0 or 8 mod 16 on its own.
    static std::vector<std::array<std::size_t, 4>> splitOffsets() {
        std::vector<std::array<std::size_t, 4>> v;
        for (std::size_t s = 0; s < 8; ++s) v.push_back({s & 1, (s >> 1) & 1, (s >> 2) & 1, ((s >> 2) ^ s) & 1});
        return v;
    }

    // ---- the real transforms (R_64f) ----
    static Ref realReference(const std::vector<double>& x) { return referenceDft64(realToQuad(x.data(), x.size()), -1); }
    static Ref realTimes(const std::vector<double>& x, Quad g) {
        Ref r(x.size());
        for (std::size_t k = 0; k < r.size(); ++k) r[k] = CQuad{g * x[k], 0};
        return r;
    }
    template <class Part>
    static long double errorOf(const Ref& ref, Part&& part) {
        return quadRelativeError(ref, [&](std::size_t k) { return part(k); });
    }
    // Real orders 0..3 (the real kernels), 4..15 (the whole-transform kernels
    // of the half length) and 16 (the first large plan of the half length;
    // the other plans run the complex drivers tested with the complex kinds).
    static int realForwardMaxOrder() { return 16; }
    static int realInverseMaxOrder() { return 16; }
    static int realLayoutsMaxOrder() { return sanitized() ? 16 : 17; }
    static std::vector<int> realNormalisationOrders() {
        return sanitized() ? std::vector<int>{0, 1, 2, 3, 4, 5, 10, 15, 16}
                           : std::vector<int>{0, 1, 2, 3, 4, 5, 10, 15, 16, 17};
    }
    // 1/sqrt(N) normwise, against the quad product.
    static ::testing::AssertionResult realSqrtScaled(const std::vector<double>& plain, const std::vector<double>& y,
                                                     double) {
        const long double e =
            errorOf(realTimes(plain, 1 / sqrtq((Quad)plain.size())), [&](std::size_t k) { return std::pair{y[k], 0.0}; });
        if (e <= 1e-15L) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "normwise error " << double(e);
    }
    static double realSqrtTolerance(std::size_t, bool) { return 0; }
    static constexpr double kPinnedTolerance = 1e-14, kPinnedBackTolerance = 1e-13;
    static std::vector<int> realPlacementOrders() {
        return sanitized() ? std::vector<int>{0, 1, 3, 4, 5, 15, 16}
                           : std::vector<int>{0, 1, 2, 3, 4, 5, 6, 9, 15, 16, 17};
    }
};

using FftPrecisions = ::testing::Types<float, double>;

struct FftPrecisionName {
    template <class S>
    static std::string GetName(int) {
        return sizeof(S) == 4 ? "32f" : "64f";
    }
};

// Scalars in 16 bytes: the offsets of a vector from a 16-byte boundary that
// keep its elements on their natural alignment.
template <class S>
constexpr std::size_t kOffsets16 = 16 / sizeof(S);

}  // namespace nuxs::test
