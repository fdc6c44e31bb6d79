// Real FFT (R_32f) with the Perm, Pack and CCS layouts: accuracy against the
// long-double reference, the layouts pinned at small orders and tied to each
// other, in place, the CCS positions that are never read, normalisation and
// the argument checks.
#include <gtest/gtest.h>

#include <cmath>

#include "fft_test_util.h"
#include "real_forms.h"
#include "support/guarded.h"

namespace {

using namespace nuxs::test;

using Form = RealForm<Nux32f, NuxsFFTSpec_R_32f>;
using RealFn = Form::Fn;
const Form kForms[] = {{"Perm", Layout::Perm, nuxsFFTFwd_RToPerm_32f, nuxsFFTInv_PermToR_32f},
                       {"Pack", Layout::Pack, nuxsFFTFwd_RToPack_32f, nuxsFFTInv_PackToR_32f},
                       {"CCS", Layout::CCS, nuxsFFTFwd_RToCCS_32f, nuxsFFTInv_CCSToR_32f}};

TEST(FftR32f, ForwardMatchesLongDoubleReference) {
    for (int order = 0; order <= sweepMaxOrder(); ++order) {
        const std::size_t n = std::size_t(1) << order;
        ContextR32f ctx(order, 8);
        ASSERT_EQ(ctx.status(), nuxStsNoErr);
        const std::vector<float> x = randomFloats(n, 800 + order);
        std::vector<CLong> ref = referenceDft(realToComplex(x.data(), n), -1);
        ref.resize(n / 2 + 1);
        const std::vector<float> y = forward(kForms[0], ctx, x);
        const long double err = relativeError(ref, [&](std::size_t k) {
            const auto [re, im] = where(Layout::Perm, n, k);
            return CLong(y[re], im < 0 ? 0.0f : y[im]);
        });
        EXPECT_LE(err, errorBound(order)) << "order " << order;
    }
}

// The inverse of the exact spectrum of x (rounded to float, Perm layout)
// returns N x (up to order 18: the first two large plans of the half-length
// transform; above, the inverse runs the same code as the forward).
TEST(FftR32f, InverseMatchesLongDoubleReference) {
    for (int order = 0; order <= 18; ++order) {
        const std::size_t n = std::size_t(1) << order;
        ContextR32f ctx(order, 8);
        const std::vector<float> x = randomFloats(n, 900 + order);
        const std::vector<CLong> spec = referenceDft(realToComplex(x.data(), n), -1);
        std::vector<float> perm(n);
        for (std::size_t k = 0; k <= n / 2; ++k) {
            const auto [re, im] = where(Layout::Perm, n, k);
            perm[re] = float(spec[k].real());
            if (im >= 0) perm[im] = float(spec[k].imag());
        }
        const std::vector<float> y = inverse(kForms[0], ctx, perm, n);
        std::vector<CLong> want(n);
        for (std::size_t k = 0; k < n; ++k) want[k] = (long double)n * x[k];
        EXPECT_LE(relativeError(want, [&](std::size_t k) { return CLong(y[k], 0); }), errorBound(order)) << order;
    }
}

// ---- layouts ----

TEST(FftR32f, LayoutsPinned) {
    const struct {
        std::vector<float> x;
        std::vector<float> perm, pack, ccs;
    } cases[] = {
        {{2.5f}, {2.5f}, {2.5f}, {2.5f, 0}},
        {{3, 5}, {8, -2}, {8, -2}, {8, 0, -2, 0}},
        {{1, 2, 3, 4}, {10, -2, -2, 2}, {10, -2, 2, -2}, {10, 0, -2, 2, -2, 0}},
        // N = 8: X0 = 36, X4 = -4, X1 = -4 + 9.6569i, X2 = -4 + 4i, X3 = -4 + 1.6569i.
        {{1, 2, 3, 4, 5, 6, 7, 8},
         {36, -4, -4, 9.65685425f, -4, 4, -4, 1.65685425f},
         {36, -4, 9.65685425f, -4, 4, -4, 1.65685425f, -4},
         {36, 0, -4, 9.65685425f, -4, 4, -4, 1.65685425f, -4, 0}},
    };
    for (const auto& c : cases) {
        const int order = int(std::log2(double(c.x.size())));
        ContextR32f ctx(order, 8);
        for (const Form& f : kForms) {
            const std::vector<float> y = forward(f, ctx, c.x);
            const std::vector<float>& want = f.layout == Layout::Perm ? c.perm : f.layout == Layout::Pack ? c.pack : c.ccs;
            ASSERT_EQ(y.size(), want.size());
            for (std::size_t i = 0; i < y.size(); ++i) EXPECT_NEAR(y[i], want[i], 2e-6) << f.name << " N " << c.x.size() << " at " << i;
            // The inverse of the layout returns N times the signal.
            const std::vector<float> back = inverse(f, ctx, y, c.x.size());
            for (std::size_t i = 0; i < back.size(); ++i) EXPECT_NEAR(back[i], c.x[i] * c.x.size(), 1e-5) << f.name;
        }
    }
}

// Every layout stores the same values; the inverse forms read them to the
// same bits; CCS positions 1 and N + 1 are never read.
TEST(FftR32f, LayoutsHoldTheSameSpectrum) {
    for (int order = 0; order <= 18; ++order) {
        ContextR32f ctx(order, 1);
        expectLayoutsHoldTheSameSpectrum(kForms, ctx, randomFloats(std::size_t(1) << order, 1000 + order), order);
    }
}

// ---- normalisation, placement ----

TEST(FftR32f, NormalisationAndRoundTrip) {
    for (int order : {0, 1, 2, 3, 4, 5, 10, 17, 18, sweepMaxOrder() - 1}) {
        const std::size_t n = std::size_t(1) << order;
        const std::vector<float> x = randomFloats(n, 1100 + order);
        ContextR32f none(order, 8);
        const std::vector<float> plainF = forward(kForms[0], none, x);
        const std::vector<float> plainI = inverse(kForms[0], none, plainF, n);
        for (int flag : {1, 2, 4, 8}) {
            ContextR32f ctx(order, flag);
            const std::vector<float> f = forward(kForms[0], ctx, x);
            const std::vector<float> b = inverse(kForms[0], ctx, plainF, n);
            const double sf = flag == 1 ? 1.0 / double(n) : flag == 4 ? 1.0 / std::sqrt(double(n)) : 1.0;
            const double si = flag == 2 ? 1.0 / double(n) : flag == 4 ? 1.0 / std::sqrt(double(n)) : 1.0;
            for (std::size_t k = 0; k < n; ++k) {
                if (flag == 4) {
                    ASSERT_NEAR(f[k], plainF[k] * sf, 4e-6 * std::sqrt(double(n)));
                    ASSERT_NEAR(b[k], plainI[k] * si, 4e-6 * n);
                } else {
                    ASSERT_TRUE(sameBits(f[k], float(plainF[k] * sf))) << "flag " << flag << " order " << order;
                    ASSERT_TRUE(sameBits(b[k], float(plainI[k] * si))) << "flag " << flag << " order " << order;
                }
            }
            for (const Form& form : kForms) {
                const std::vector<float> back = inverse(form, ctx, forward(form, ctx, x), n);
                const long double g = flag == 8 ? (long double)n : 1.0L;
                std::vector<CLong> want(n);
                for (std::size_t k = 0; k < n; ++k) want[k] = g * x[k];
                EXPECT_LE(relativeError(want, [&](std::size_t k) { return CLong(back[k], 0); }), 2 * errorBound(order))
                    << form.name << " flag " << flag << " order " << order;
            }
        }
    }
}

TEST(FftR32f, InPlaceAndAlignmentGiveTheSameBits) {
    const std::vector<int> orders =
        sanitized() ? std::vector<int>{0, 1, 3, 4, 5, 16, 17, 18} : std::vector<int>{0, 1, 2, 3, 4, 5, 6, 9, 16, 17, 18};
    for (int order : orders) {
        ContextR32f ctx(order, 4);
        expectPlacementFree(kForms, ctx, randomFloats(std::size_t(1) << order, 1200 + order), 4);
    }
}

// ---- argument checks ----

TEST(FftR32f, ChecksInOrder) {
    ContextC32fc complex(4, 8);
    expectChecksInOrder(kForms, complex.get(), [](int order) { return std::make_unique<ContextR32f>(order, 8); });
}

}  // namespace
