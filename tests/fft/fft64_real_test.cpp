// Real FFT of 64f data (R_64f) with the Perm, Pack and CCS layouts: accuracy
// against the __float128 reference on every route of the half-length
// transform, the layouts pinned at small orders and tied to each other, the
// CCS positions that are never read, normalisation and round trips, in place
// and alignments, the work-buffer rule and the argument checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "fft64_test_util.h"
#include "real_forms.h"
#include "support/guarded.h"

namespace {

using namespace nuxs::test;

using Form = RealForm<Nux64f, NuxsFFTSpec_R_64f>;
using RealFn = Form::Fn;
const Form kForms[] = {{"Perm", Layout::Perm, nuxsFFTFwd_RToPerm_64f, nuxsFFTInv_PermToR_64f},
                       {"Pack", Layout::Pack, nuxsFFTFwd_RToPack_64f, nuxsFFTInv_PackToR_64f},
                       {"CCS", Layout::CCS, nuxsFFTFwd_RToCCS_64f, nuxsFFTInv_CCSToR_64f}};

double realError(const std::vector<CQuad>& want, const std::vector<double>& y) {
    return quadRelativeError(want, [&](std::size_t k) { return std::pair{y[k], 0.0}; });
}

// Real orders 0..3 (the real kernels), 4..15 (the whole-transform kernels
// of the half length) and 16 (the first large plan of the half length; the
// other plans run the complex drivers tested with the complex kinds).
int realMaxOrder() { return 16; }

TEST(FftR64f, ForwardMatchesQuadReference) {
    for (int order = 0; order <= realMaxOrder(); ++order) {
        const std::size_t n = std::size_t(1) << order;
        ContextR64f ctx(order, 8);
        ASSERT_EQ(ctx.status(), nuxStsNoErr);
        const std::vector<double> x = randomDoubles(n, 800 + order);
        std::vector<CQuad> ref = referenceDft64(realToQuad(x.data(), n), -1);
        ref.resize(n / 2 + 1);
        const std::vector<double> y = forward(kForms[0], ctx, x);
        const double err = quadRelativeError(ref, [&](std::size_t k) {
            const auto [re, im] = where(Layout::Perm, n, k);
            return std::pair{y[re], im < 0 ? 0.0 : y[im]};
        });
        EXPECT_LE(err, 1e-14) << "order " << order;
    }
}

// The inverse of the exact spectrum of x (rounded to double, Perm layout)
// returns N x.
TEST(FftR64f, InverseMatchesQuadReference) {
    for (int order = 0; order <= realMaxOrder(); ++order) {
        const std::size_t n = std::size_t(1) << order;
        ContextR64f ctx(order, 8);
        const std::vector<double> x = randomDoubles(n, 900 + order);
        const std::vector<CQuad> spec = referenceDft64(realToQuad(x.data(), n), -1);
        std::vector<double> perm(n);
        for (std::size_t k = 0; k <= n / 2; ++k) {
            const auto [re, im] = where(Layout::Perm, n, k);
            perm[re] = double(spec[k].re);
            if (im >= 0) perm[im] = double(spec[k].im);
        }
        std::vector<CQuad> want(n);
        for (std::size_t k = 0; k < n; ++k) want[k] = CQuad{Quad(n) * x[k], 0};
        EXPECT_LE(realError(want, inverse(kForms[0], ctx, perm, n)), 1e-14) << order;
    }
}

// ---- layouts ----

TEST(FftR64f, LayoutsPinned) {
    const double a = 9.6568542494923806, b = 1.6568542494923806;  // 4 (1 + sqrt 2), 4 (sqrt 2 - 1)
    const struct {
        std::vector<double> x;
        std::vector<double> perm, pack, ccs;
    } cases[] = {
        {{2.5}, {2.5}, {2.5}, {2.5, 0}},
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
        ContextR64f ctx(order, 8);
        for (const Form& f : kForms) {
            const std::vector<double> y = forward(f, ctx, c.x);
            const std::vector<double>& want = f.layout == Layout::Perm ? c.perm : f.layout == Layout::Pack ? c.pack : c.ccs;
            ASSERT_EQ(y.size(), want.size());
            for (std::size_t i = 0; i < y.size(); ++i)
                EXPECT_NEAR(y[i], want[i], 1e-14) << f.name << " N " << c.x.size() << " at " << i;
            // The inverse of the layout returns N times the signal.
            const std::vector<double> back = inverse(f, ctx, y, c.x.size());
            for (std::size_t i = 0; i < back.size(); ++i) EXPECT_NEAR(back[i], c.x[i] * c.x.size(), 1e-13) << f.name;
        }
    }
}

// Every layout stores the same values; the inverse forms read them to the
// same bits; CCS positions 1 and N + 1 are never read.
TEST(FftR64f, LayoutsHoldTheSameSpectrum) {
    for (int order = 0; order <= (sanitized() ? 16 : 17); ++order) {
        ContextR64f ctx(order, 1);
        expectLayoutsHoldTheSameSpectrum(kForms, ctx, randomDoubles(std::size_t(1) << order, 1000 + order), order);
    }
}

// An impulse at position 0 gives exactly 1 in every real part and 0 in every
// imaginary part (the middle one may be -0).
TEST(FftR64f, ImpulseGivesConstantSpectrumExactly) {
    for (int order : {0, 1, 2, 3, 4, 5, 15, 16}) {
        const std::size_t n = std::size_t(1) << order;
        ContextR64f ctx(order, 8);
        std::vector<double> x(n, 0.0);
        x[0] = 1;
        const std::vector<double> y = forward(kForms[2], ctx, x);
        for (std::size_t k = 0; k <= n / 2; ++k) {
            ASSERT_EQ(y[2 * k], 1.0) << "order " << order << " k " << k;
            ASSERT_EQ(y[2 * k + 1], 0.0) << "order " << order << " k " << k;
        }
    }
}

// ---- normalisation, placement ----

TEST(FftR64f, NormalisationAndRoundTrip) {
    const std::vector<int> orders = sanitized() ? std::vector<int>{0, 1, 2, 3, 4, 5, 10, 15, 16}
                                                : std::vector<int>{0, 1, 2, 3, 4, 5, 10, 15, 16, 17};
    for (int order : orders) {
        const std::size_t n = std::size_t(1) << order;
        const std::vector<double> x = randomDoubles(n, 1100 + order);
        ContextR64f none(order, 8);
        const std::vector<double> plainF = forward(kForms[0], none, x);
        const std::vector<double> plainI = inverse(kForms[0], none, plainF, n);
        for (int flag : {1, 2, 4, 8}) {
            ContextR64f ctx(order, flag);
            const std::vector<double> f = forward(kForms[0], ctx, x);
            const std::vector<double> b = inverse(kForms[0], ctx, plainF, n);
            if (flag == 4) {
                const Quad s = 1 / sqrtq((Quad)n);
                std::vector<CQuad> wf(n), wb(n);
                for (std::size_t k = 0; k < n; ++k) wf[k] = CQuad{plainF[k] * s, 0}, wb[k] = CQuad{plainI[k] * s, 0};
                EXPECT_LE(realError(wf, f), 1e-15) << "order " << order;
                EXPECT_LE(realError(wb, b), 1e-15) << "order " << order;
            } else {
                const double sf = flag == 1 ? 1.0 / double(n) : 1.0, si = flag == 2 ? 1.0 / double(n) : 1.0;
                for (std::size_t k = 0; k < n; ++k) {
                    ASSERT_TRUE(sameBits(f[k], plainF[k] * sf)) << "flag " << flag << " order " << order;
                    ASSERT_TRUE(sameBits(b[k], plainI[k] * si)) << "flag " << flag << " order " << order;
                }
            }
            for (const Form& form : kForms) {
                const std::vector<double> back = inverse(form, ctx, forward(form, ctx, x), n);
                const Quad g = flag == 8 ? (Quad)n : 1;
                std::vector<CQuad> want(n);
                for (std::size_t k = 0; k < n; ++k) want[k] = CQuad{g * x[k], 0};
                EXPECT_LE(realError(want, back), 2e-15) << form.name << " flag " << flag << " order " << order;
            }
        }
    }
}

TEST(FftR64f, InPlaceAndAlignmentGiveTheSameBits) {
    const std::vector<int> orders =
        sanitized() ? std::vector<int>{0, 1, 3, 4, 5, 15, 16} : std::vector<int>{0, 1, 2, 3, 4, 5, 6, 9, 15, 16, 17};
    for (int order : orders) {
        ContextR64f ctx(order, 4);
        expectPlacementFree(kForms, ctx, randomDoubles(std::size_t(1) << order, 1200 + order), 2);
    }
}

// ---- argument checks ----

TEST(FftR64f, ChecksInOrder) {
    ContextC64fc complex(4, 8);
    expectChecksInOrder(kForms, complex.get(), [](int order) { return std::make_unique<ContextR64f>(order, 8); });
}

}  // namespace
