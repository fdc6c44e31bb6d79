// Split complex FFT (C_32f): the same bits as the interleaved transform on
// every route, whatever the placement of its four vectors, and the argument
// checks.
#include <gtest/gtest.h>

#include "fft_test_util.h"
#include "support/guarded.h"

namespace {

using namespace nuxs::test;

using SplitFn = NuxStatus (*)(const Nux32f*, const Nux32f*, Nux32f*, Nux32f*, const NuxsFFTSpec_C_32f*, Nux8u*);
using InterFn = NuxStatus (*)(const Nux32fc*, Nux32fc*, const NuxsFFTSpec_C_32fc*, Nux8u*);
const struct {
    const char* name;
    SplitFn split;
    InterFn inter;
} kDirections[] = {{"forward", nuxsFFTFwd_CToC_32f, nuxsFFTFwd_CToC_32fc},
                   {"inverse", nuxsFFTInv_CToC_32f, nuxsFFTInv_CToC_32fc}};

// The interleaved transform of the pairs (re[k], im[k]).
std::vector<float> interleaved(InterFn fn, int order, int flag, const std::vector<float>& re,
                               const std::vector<float>& im) {
    const std::size_t n = re.size();
    ContextC32fc ctx(order, flag);
    std::vector<float> x(2 * n), y(2 * n);
    for (std::size_t k = 0; k < n; ++k) x[2 * k] = re[k], x[2 * k + 1] = im[k];
    EXPECT_EQ(fn(reinterpret_cast<const Nux32fc*>(x.data()), reinterpret_cast<Nux32fc*>(y.data()), ctx.get(), nullptr),
              nuxStsNoErr);
    return y;
}

bool matches(const std::vector<float>& inter, const float* re, const float* im) {
    for (std::size_t k = 0; k < inter.size() / 2; ++k)
        if (!sameBits(inter[2 * k], re[k]) || !sameBits(inter[2 * k + 1], im[k])) return false;
    return true;
}

TEST(FftC32f, EqualsInterleavedOnEveryRoute) {
    for (int order = 0; order <= sweepMaxOrder(); ++order) {
        const std::size_t n = std::size_t(1) << order;
        const std::vector<float> re = randomFloats(n, 1300 + order), im = randomFloats(n, 1400 + order);
        static constexpr int kScaledFlags[] = {1, 2, 4};  // every flag on several routes
        for (int flag : {8, kScaledFlags[order % 3]}) {
            ContextC32f ctx(order, flag);
            ASSERT_EQ(ctx.status(), nuxStsNoErr);
            for (const auto& d : kDirections) {
                const std::vector<float> want = interleaved(d.inter, order, flag, re, im);
                std::vector<float> yr(n), yi(n);
                ASSERT_EQ(d.split(re.data(), im.data(), yr.data(), yi.data(), ctx.get(), nullptr), nuxStsNoErr);
                EXPECT_TRUE(matches(want, yr.data(), yi.data())) << d.name << " flag " << flag << " order " << order;
            }
        }
    }
}

// In place for both pairs, for one pair only, vectors at 4, 8, 12 (mod 16)
// bytes, buffers at any offset: the same bits, nothing written outside.
TEST(FftC32f, PlacementDoesNotChangeTheBits) {
    const std::vector<int> orders =
        sanitized() ? std::vector<int>{0, 3, 4, 5, 16, 17} : std::vector<int>{0, 2, 3, 4, 5, 6, 9, 15, 16, 17, 18};
    for (int order : orders) {
        const std::size_t n = std::size_t(1) << order;
        ContextC32f ctx(order, 2);
        const int size = ctx.bufSize();
        const std::vector<float> re = randomFloats(n, 1500 + order), im = randomFloats(n, 1600 + order);
        for (const auto& d : kDirections) {
            const std::vector<float> want = interleaved(d.inter, order, 2, re, im);
            for (std::size_t off = 0; off < 4; ++off)
                for (int inPlace = 0; inPlace < 4; ++inPlace) {  // bit 0: real pair, bit 1: imaginary pair
                    Guarded<float> sr(re, off), si(im, (off + 1) % 4), dr(n, (off + 2) % 4), di(n, (off + 3) % 4);
                    Guarded<Nux8u> buf(std::size_t(size > 0 ? size : 1), (7 * off + inPlace) % 16);
                    float* outRe = (inPlace & 1) ? sr.data() : dr.data();
                    float* outIm = (inPlace & 2) ? si.data() : di.data();
                    ASSERT_EQ(d.split(sr.data(), si.data(), outRe, outIm, ctx.get(), size > 0 ? buf.data() : nullptr),
                              nuxStsNoErr);
                    ASSERT_TRUE(matches(want, outRe, outIm)) << d.name << " order " << order << " off " << off
                                                             << " in place " << inPlace;
                    if (!(inPlace & 1)) {
                        ASSERT_TRUE(sameBytes(sr.data(), re.data(), 4 * n)) << "source written";
                    }
                    if (!(inPlace & 2)) {
                        ASSERT_TRUE(sameBytes(si.data(), im.data(), 4 * n)) << "source written";
                    }
                    EXPECT_GUARDS(sr);
                    EXPECT_GUARDS(si);
                    EXPECT_GUARDS(dr);
                    EXPECT_GUARDS(di);
                    EXPECT_GUARDS(buf);
                }
        }
    }
}

TEST(FftC32f, ChecksInOrder) {
    ContextC32f ctx(4, 8);
    ContextC32fc complex(4, 8);
    const auto* wrong = reinterpret_cast<const NuxsFFTSpec_C_32f*>(complex.get());
    std::vector<float> a(16, 1.0f), b(16), c(16), e(16);
    for (const auto& d : kDirections) {
        EXPECT_EQ(d.split(a.data(), b.data(), c.data(), e.data(), nullptr, nullptr), nuxStsNullPtrErr);
        EXPECT_EQ(d.split(nullptr, nullptr, nullptr, nullptr, wrong, nullptr), nuxStsContextMatchErr);
        EXPECT_EQ(d.split(nullptr, b.data(), c.data(), e.data(), ctx.get(), nullptr), nuxStsNullPtrErr);
        EXPECT_EQ(d.split(a.data(), nullptr, c.data(), e.data(), ctx.get(), nullptr), nuxStsNullPtrErr);
        EXPECT_EQ(d.split(a.data(), b.data(), nullptr, e.data(), ctx.get(), nullptr), nuxStsNullPtrErr);
        EXPECT_EQ(d.split(a.data(), b.data(), c.data(), nullptr, ctx.get(), nullptr), nuxStsNullPtrErr);
        EXPECT_EQ(d.split(a.data(), b.data(), c.data(), e.data(), ctx.get(), nullptr), nuxStsNoErr);
        MallocFailsAfter fail(0);
        EXPECT_EQ(d.split(a.data(), b.data(), c.data(), e.data(), ctx.get(), nullptr), nuxStsMemAllocErr);
    }
}

}  // namespace
