// Real FFT of both precisions (R_32f, R_64f) with the Perm, Pack and CCS
// layouts, one body for both: accuracy against the wider reference on every
// route of the half-length transform, the layouts pinned at small orders and
// tied to each other, the CCS positions that are never read, the impulse,
// normalisation and round trips, in place and alignments, the work-buffer
// rule and the argument checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "fft_precision.h"
#include "real_forms.h"
#include "support/guarded.h"

namespace {

using namespace nuxs::test;

template <class S>
class FftReal : public ::testing::Test {
protected:
    using P = FftPrec<S>;
    using Form = RealForm<S, typename P::SpecR>;
    static constexpr Form kForms[] = {{"Perm", Layout::Perm, P::realFwd[0], P::realInv[0]},
                                      {"Pack", Layout::Pack, P::realFwd[1], P::realInv[1]},
                                      {"CCS", Layout::CCS, P::realFwd[2], P::realInv[2]}};

    // Normwise error of real values y against want.
    static long double realError(const typename P::Ref& want, const std::vector<S>& y) {
        return P::errorOf(want, [&](std::size_t k) { return std::pair{y[k], S(0)}; });
    }
};
TYPED_TEST_SUITE(FftReal, FftPrecisions, FftPrecisionName);

TYPED_TEST(FftReal, ForwardMatchesWiderReference) {
    using P = typename TestFixture::P;
    using S = TypeParam;
    for (int order = 0; order <= P::realForwardMaxOrder(); ++order) {
        const std::size_t n = std::size_t(1) << order;
        typename P::ContextR ctx(order, 8);
        ASSERT_EQ(ctx.status(), nuxStsNoErr);
        const auto x = P::random(n, 800 + order);
        auto ref = P::realReference(x);
        ref.resize(n / 2 + 1);
        const auto y = forward(TestFixture::kForms[0], ctx, x);
        const long double err = P::errorOf(ref, [&](std::size_t k) {
            const auto [re, im] = where(Layout::Perm, n, k);
            return std::pair{y[re], im < 0 ? S(0) : y[im]};
        });
        EXPECT_LE(err, P::bound(order)) << "order " << order;
    }
}

// The inverse of the exact spectrum of x (rounded to the precision, Perm
// layout) returns N x.
TYPED_TEST(FftReal, InverseMatchesWiderReference) {
    using P = typename TestFixture::P;
    using S = TypeParam;
    for (int order = 0; order <= P::realInverseMaxOrder(); ++order) {
        const std::size_t n = std::size_t(1) << order;
        typename P::ContextR ctx(order, 8);
        const auto x = P::random(n, 900 + order);
        const auto spec = P::realReference(x);
        std::vector<S> perm(n);
        for (std::size_t k = 0; k <= n / 2; ++k) {
            const auto [re, im] = where(Layout::Perm, n, k);
            perm[re] = S(realOf(spec[k]));
            if (im >= 0) perm[im] = S(imagOf(spec[k]));
        }
        EXPECT_LE(TestFixture::realError(P::realTimes(x, n), inverse(TestFixture::kForms[0], ctx, perm, n)),
                  P::bound(order))
            << order;
    }
}

// ---- layouts ----

TYPED_TEST(FftReal, LayoutsPinned) {
    using P = typename TestFixture::P;
    using S = TypeParam;
    const S a = S(9.6568542494923806), b = S(1.6568542494923806);  // 4 (1 + sqrt 2), 4 (sqrt 2 - 1)
    const struct {
        std::vector<S> x;
        std::vector<S> perm, pack, ccs;
    } cases[] = {
        {{S(2.5)}, {S(2.5)}, {S(2.5)}, {S(2.5), 0}},
        {{3, 5}, {8, -2}, {8, -2}, {8, 0, -2, 0}},
        {{1, 0, 0, 0}, {1, 1, 1, 0}, {1, 1, 0, 1}, {1, 0, 1, 0, 1, 0}},
        {{0, 1, 0, 0}, {1, -1, 0, -1}, {1, 0, -1, -1}, {1, 0, 0, -1, -1, 0}},
        {{1, 2, 3, 4}, {10, -2, -2, 2}, {10, -2, 2, -2}, {10, 0, -2, 2, -2, 0}},
        {{1, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 1, 0, 1, 0}, {1, 1, 0, 1, 0, 1, 0, 1}, {1, 0, 1, 0, 1, 0, 1, 0, 1, 0}},
        // X0 = 36, X4 = -4, X1 = -4 + 9.657i, X2 = -4 + 4i, X3 = -4 + 1.657i.
        {{1, 2, 3, 4, 5, 6, 7, 8},
         {36, -4, -4, a, -4, 4, -4, b},
         {36, -4, a, -4, 4, -4, b, -4},
         {36, 0, -4, a, -4, 4, -4, b, -4, 0}},
    };
    for (const auto& c : cases) {
        const int order = int(std::log2(double(c.x.size())));
        typename P::ContextR ctx(order, 8);
        for (const auto& f : TestFixture::kForms) {
            const auto y = forward(f, ctx, c.x);
            const auto& want = f.layout == Layout::Perm ? c.perm : f.layout == Layout::Pack ? c.pack : c.ccs;
            ASSERT_EQ(y.size(), want.size());
            for (std::size_t i = 0; i < y.size(); ++i)
                EXPECT_NEAR(y[i], want[i], P::kPinnedTolerance) << f.name << " N " << c.x.size() << " at " << i;
            // The inverse of the layout returns N times the signal.
            const auto back = inverse(f, ctx, y, c.x.size());
            for (std::size_t i = 0; i < back.size(); ++i)
                EXPECT_NEAR(back[i], c.x[i] * S(c.x.size()), P::kPinnedBackTolerance) << f.name;
        }
    }
}

// Every layout stores the same values; the inverse forms read them to the
// same bits; CCS positions 1 and N + 1 are never read.
TYPED_TEST(FftReal, LayoutsHoldTheSameSpectrum) {
    using P = typename TestFixture::P;
    for (int order = 0; order <= P::realLayoutsMaxOrder(); ++order) {
        typename P::ContextR ctx(order, 1);
        expectLayoutsHoldTheSameSpectrum(TestFixture::kForms, ctx, P::random(std::size_t(1) << order, 1000 + order),
                                         order);
    }
}

// An impulse at position 0 gives exactly 1 in every real part and 0 in every
// imaginary part (the middle one may be -0).
TYPED_TEST(FftReal, ImpulseGivesConstantSpectrumExactly) {
    using P = typename TestFixture::P;
    using S = TypeParam;
    for (int order : {0, 1, 2, 3, 4, 5, 15, 16}) {
        const std::size_t n = std::size_t(1) << order;
        typename P::ContextR ctx(order, 8);
        std::vector<S> x(n, S(0));
        x[0] = 1;
        const auto y = forward(TestFixture::kForms[2], ctx, x);
        for (std::size_t k = 0; k <= n / 2; ++k) {
            ASSERT_EQ(y[2 * k], S(1)) << "order " << order << " k " << k;
            ASSERT_EQ(y[2 * k + 1], S(0)) << "order " << order << " k " << k;
        }
    }
}

// ---- normalisation, placement ----

TYPED_TEST(FftReal, NormalisationAndRoundTrip) {
    using P = typename TestFixture::P;
    using S = TypeParam;
    const auto& perm = TestFixture::kForms[0];
    for (int order : P::realNormalisationOrders()) {
        const std::size_t n = std::size_t(1) << order;
        const auto x = P::random(n, 1100 + order);
        typename P::ContextR none(order, 8);
        const auto plainF = forward(perm, none, x);
        const auto plainI = inverse(perm, none, plainF, n);
        for (int flag : {1, 2, 4, 8}) {
            typename P::ContextR ctx(order, flag);
            const auto f = forward(perm, ctx, x);
            const auto b = inverse(perm, ctx, plainF, n);
            if (flag == 4) {
                EXPECT_TRUE(P::realSqrtScaled(plainF, f, P::realSqrtTolerance(n, false))) << "order " << order;
                EXPECT_TRUE(P::realSqrtScaled(plainI, b, P::realSqrtTolerance(n, true))) << "order " << order;
            } else {
                // Scaling by a power of two: exactly the unscaled result times 1/N.
                const S sf = flag == 1 ? S(1) / S(n) : S(1), si = flag == 2 ? S(1) / S(n) : S(1);
                for (std::size_t k = 0; k < n; ++k) {
                    ASSERT_TRUE(sameBits(f[k], S(plainF[k] * sf))) << "flag " << flag << " order " << order;
                    ASSERT_TRUE(sameBits(b[k], S(plainI[k] * si))) << "flag " << flag << " order " << order;
                }
            }
            for (const auto& form : TestFixture::kForms) {
                const auto back = inverse(form, ctx, forward(form, ctx, x), n);
                EXPECT_LE(TestFixture::realError(P::realTimes(x, flag == 8 ? double(n) : 1.0), back),
                          P::roundTripBound(order))
                    << form.name << " flag " << flag << " order " << order;
            }
        }
    }
}

TYPED_TEST(FftReal, InPlaceAndAlignmentGiveTheSameBits) {
    using P = typename TestFixture::P;
    using S = TypeParam;
    for (int order : P::realPlacementOrders()) {
        typename P::ContextR ctx(order, 4);
        expectPlacementFree(TestFixture::kForms, ctx, P::random(std::size_t(1) << order, 1200 + order), kOffsets16<S>);
    }
}

// ---- argument checks ----

TYPED_TEST(FftReal, ChecksInOrder) {
    using P = typename TestFixture::P;
    typename P::ContextC complex(4, 8);
    expectChecksInOrder(TestFixture::kForms, complex.get(),
                        [](int order) { return std::make_unique<typename P::ContextR>(order, 8); });
}

}  // namespace
