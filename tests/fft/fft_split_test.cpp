// Split complex FFT of both precisions (C_32f, C_64f): the same bits as the
// interleaved transform on every route, whatever the placement of its four
// vectors, and the argument checks and the work-buffer rule.
#include <gtest/gtest.h>

#include "fft_precision.h"
#include "support/guarded.h"

namespace {

using namespace nuxs::test;

// Fixture for the split transform, instantiated per precision. The interleaved transform is the
// reference: the split input is zipped into pairs, run through the matching interleaved function,
// and the result is compared bit for bit with the two split outputs, so no tolerance is involved.
template <class S>
class FftSplit : public ::testing::Test {
protected:
    using P = FftPrec<S>;
    using C = typename P::C;
    using SplitFn = NuxStatus (*)(const S*, const S*, S*, S*, const typename P::SpecS*, Nux8u*);
    using InterFn = NuxStatus (*)(const C*, C*, const typename P::SpecC*, Nux8u*);
    // Pairs a split function with the interleaved one that must give the same bits. Both entries
    // have to run in the same direction, or every comparison fails.
    struct Direction {
        const char* name;
        SplitFn split;
        InterFn inter;
    };
    static constexpr Direction kDirections[] = {{"forward", P::fwdSplit, P::fwd}, {"inverse", P::invSplit, P::inv}};

    // The interleaved transform of the pairs (re[k], im[k]).
    static std::vector<S> interleaved(InterFn fn, int order, int flag, const std::vector<S>& re,
                                      const std::vector<S>& im) {
        // re sets the length, so it must hold 2^order values and im at least as many; a shorter im
        // would be read past its end.
        const std::size_t n = re.size();
        typename P::ContextC ctx(order, flag);
        std::vector<S> x(2 * n), y(2 * n);
        // Pair k lands at positions 2k and 2k + 1: re = {1, 2}, im = {3, 4} becomes {1, 3, 2, 4}.
        for (std::size_t k = 0; k < n; ++k) x[2 * k] = re[k], x[2 * k + 1] = im[k];
        // EXPECT rather than ASSERT, because a fatal assertion needs a void function and this one
        // returns the vector. After a failure the caller still gets y and goes on comparing.
        EXPECT_EQ(fn(reinterpret_cast<const C*>(x.data()), reinterpret_cast<C*>(y.data()), ctx.get(), nullptr),
                  nuxStsNoErr);
        return y;
    }

    // Takes raw pointers so that guarded and offset outputs can be checked too. The length comes
    // from inter, so re and im must each hold half as many values as it does.
    static bool matches(const std::vector<S>& inter, const S* re, const S* im) {
        for (std::size_t k = 0; k < inter.size() / 2; ++k)
            if (!sameBits(inter[2 * k], re[k]) || !sameBits(inter[2 * k + 1], im[k])) return false;
        return true;
    }
};
TYPED_TEST_SUITE(FftSplit, FftPrecisions, FftPrecisionName);

TYPED_TEST(FftSplit, EqualsInterleavedOnEveryRoute) {
    using P = typename TestFixture::P;
    using S = TypeParam;
    for (int order = 0; order <= P::maxOrder(); ++order) {
        const std::size_t n = std::size_t(1) << order;
        // Separate seeds give the two parts different data, so swapped real and imaginary vectors
        // would not pass unnoticed.
        const auto re = P::random(n, 1300 + order), im = P::random(n, 1400 + order);
        // Light orders run one combination only, forward with flag 8; the two continue statements
        // below drop the rest.
        const bool light = P::splitForwardOnly(order);
        for (int flag : {8, P::splitScaledFlag(order)}) {
            if (light && flag != 8) continue;
            typename P::ContextS ctx(order, flag);
            ASSERT_EQ(ctx.status(), nuxStsNoErr);
            for (const auto& d : TestFixture::kDirections) {
                if (light && d.split != P::fwdSplit) continue;
                // Same order and flag as the split context, so any scaling is applied on both
                // sides before the bits are compared.
                const auto want = TestFixture::interleaved(d.inter, order, flag, re, im);
                std::vector<S> yr(n), yi(n);
                ASSERT_EQ(d.split(re.data(), im.data(), yr.data(), yi.data(), ctx.get(), nullptr), nuxStsNoErr);
                EXPECT_TRUE(TestFixture::matches(want, yr.data(), yi.data()))
                    << d.name << " flag " << flag << " order " << order;
            }
        }
    }
}

// Each vector at its own element offset from a 16-byte boundary, in place
// for both pairs, for one pair only or out of place, buffers at any offset:
// the same bits, nothing written outside.
TYPED_TEST(FftSplit, PlacementDoesNotChangeTheBits) {
    using P = typename TestFixture::P;
    using S = TypeParam;
    for (int order : P::splitPlacementOrders()) {
        const std::size_t n = std::size_t(1) << order;
        typename P::ContextS ctx(order, 2);
        const int size = ctx.bufSize();
        const auto re = P::random(n, 1500 + order), im = P::random(n, 1600 + order);
        for (const auto& d : TestFixture::kDirections) {
            const auto want = TestFixture::interleaved(d.inter, order, 2, re, im);
            // Counts offset and in-place combinations within one direction. As 7 and 16 share no
            // factor, (7 * shape) % 16 goes 0, 7, 14, 5, ... and meets all 16 buffer offsets in 16
            // consecutive shapes.
            std::size_t shape = 0;
            for (const auto& off : P::splitOffsets())
                for (int inPlace = 0; inPlace < 4; ++inPlace, ++shape) {  // bit 0: real pair, bit 1: imaginary pair
                    // Built anew for each shape, since an in-place call overwrites its source and
                    // the next shape needs the original input.
                    Guarded<S> sr(re, off[0]), si(im, off[1]), dr(n, off[2]), di(n, off[3]);
                    // Holds at least one byte even when the context reports no work buffer; in
                    // that case the call below gets a null pointer instead.
                    Guarded<Nux8u> buf(std::size_t(size > 0 ? size : 1), (7 * shape) % 16);
                    S* outRe = (inPlace & 1) ? sr.data() : dr.data();
                    S* outIm = (inPlace & 2) ? si.data() : di.data();
                    ASSERT_EQ(d.split(sr.data(), si.data(), outRe, outIm, ctx.get(), size > 0 ? buf.data() : nullptr),
                              nuxStsNoErr);
                    ASSERT_TRUE(TestFixture::matches(want, outRe, outIm))
                        << d.name << " order " << order << " offsets " << off[0] << off[1] << off[2] << off[3]
                        << " in place " << inPlace;
                    // A source is compared with its input only when it was not also the
                    // destination. With inPlace 1 the real source is overwritten, but the
                    // imaginary one must survive.
                    if (!(inPlace & 1)) {
                        ASSERT_TRUE(sameBytes(sr.data(), re.data(), n * sizeof(S))) << "source written";
                    }
                    if (!(inPlace & 2)) {
                        ASSERT_TRUE(sameBytes(si.data(), im.data(), n * sizeof(S))) << "source written";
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

TYPED_TEST(FftSplit, ChecksInOrder) {
    using P = typename TestFixture::P;
    using S = TypeParam;
    // Order 4 is the smallest order that allocates without a buffer, which the last check of the
    // loop relies on.
    typename P::ContextS ctx(4, 8);
    typename P::ContextC complex(4, 8);
    const auto* wrong = reinterpret_cast<const typename P::SpecS*>(complex.get());
    std::vector<S> a(16, S(1)), b(16, S(2)), c(16), e(16);
    for (const auto& d : TestFixture::kDirections) {
        EXPECT_EQ(d.split(a.data(), b.data(), c.data(), e.data(), nullptr, nullptr), nuxStsNullPtrErr);
        // All four vectors are null as well, so getting the context error shows that the context
        // is checked before the vectors.
        EXPECT_EQ(d.split(nullptr, nullptr, nullptr, nullptr, wrong, nullptr), nuxStsContextMatchErr);
        // One null vector at a time, the other three valid, so each pointer needs its own check to
        // pass.
        for (int missing = 0; missing < 4; ++missing) {
            const S* sr = missing == 0 ? nullptr : a.data();
            const S* si = missing == 1 ? nullptr : b.data();
            S* dr = missing == 2 ? nullptr : c.data();
            S* di = missing == 3 ? nullptr : e.data();
            EXPECT_EQ(d.split(sr, si, dr, di, ctx.get(), nullptr), nuxStsNullPtrErr) << d.name << " " << missing;
        }
        EXPECT_EQ(d.split(a.data(), b.data(), c.data(), e.data(), ctx.get(), nullptr), nuxStsNoErr);
        // The same call has just succeeded, so the error can only come from the allocation. The
        // object lives until the end of the loop body, which lets the next direction allocate
        // again.
        MallocFailsAfter fail(0);
        EXPECT_EQ(d.split(a.data(), b.data(), c.data(), e.data(), ctx.get(), nullptr), nuxStsMemAllocErr);
    }
}

// Without a buffer the call allocates its own: orders 0..3 never do; from
// order 4 on a failed allocation is -9 with nothing written.
TYPED_TEST(FftSplit, NullBufferAllocatesForTheCallOnly) {
    using P = typename TestFixture::P;
    using S = TypeParam;
    for (int order : P::nullBufferOrders()) {
        const std::size_t n = std::size_t(1) << order;
        typename P::ContextS ctx(order, 8);
        // One vector serves both parts: the first n values are real, the next n imaginary.
        const auto x = P::random(2 * n, 800 + order);
        std::vector<S> wr(n), wi(n);
        // Reference result, computed while allocation still works.
        ASSERT_EQ(P::invSplit(x.data(), x.data() + n, wr.data(), wi.data(), ctx.get(), nullptr), nuxStsNoErr);
        Guarded<S> re(n), im(n);
        // The pattern lets untouched() tell later whether the failed call wrote anything.
        re.fillPattern();
        im.fillPattern();
        NuxStatus st;
        {
            // Limited to this block so that only the transform runs with failing allocation; st is
            // declared outside to be checked afterwards.
            MallocFailsAfter fail(0);
            st = P::invSplit(x.data(), x.data() + n, re.data(), im.data(), ctx.get(), nullptr);
        }
        if (order <= 3) {
            EXPECT_EQ(st, nuxStsNoErr);
            EXPECT_TRUE(sameBytes(re.data(), wr.data(), n * sizeof(S)) && sameBytes(im.data(), wi.data(), n * sizeof(S)));
        } else {
            EXPECT_EQ(st, nuxStsMemAllocErr) << order;
            EXPECT_TRUE(re.untouched() && im.untouched()) << "written before the allocation failed";
        }
    }
}

}  // namespace
