// Interleaved complex FFT of both precisions (C_32fc, C_64fc) through the
// entry points, one body for both as the library has: accuracy against the
// wider reference on every route and plan, the mirror of the two
// directions, normalisation and round trips, pinned small orders and the
// impulse, in place and alignments, the work-buffer rule, the argument
// checks, and one context shared by several threads.  Checks that only one
// precision has (its largest plans, its own pinned values) follow at the end.
#include <gtest/gtest.h>

#include <cmath>

#include "fft_precision.h"
#include "support/guarded.h"
#include "support/threads.h"

namespace {

using namespace nuxs::test;

template <class S>
class FftComplex : public ::testing::Test {
protected:
    using P = FftPrec<S>;
    using C = typename P::C;
    using Transform = NuxStatus (*)(const C*, C*, const typename P::SpecC*, Nux8u*);
    struct Direction {
        const char* name;
        Transform fn;
        int sign;
    };
    static constexpr Direction kForward = {"forward", P::fwd, -1};
    static constexpr Direction kInverse = {"inverse", P::inv, +1};
    static constexpr Direction kDirections[] = {kForward, kInverse};

    static const C* cx(const S* p) { return reinterpret_cast<const C*>(p); }
    static C* cx(S* p) { return reinterpret_cast<C*>(p); }

    static std::vector<S> run(Transform fn, const typename P::ContextC& ctx, const std::vector<S>& x) {
        std::vector<S> y(x.size());
        EXPECT_EQ(fn(cx(x.data()), cx(y.data()), ctx.get(), nullptr), nuxStsNoErr);
        return y;
    }
};
TYPED_TEST_SUITE(FftComplex, FftPrecisions, FftPrecisionName);

// One order per route and per large plan.  Both directions up to 16; above,
// the forward direction (the inverse is pinned to it by the mirror test).
TYPED_TEST(FftComplex, MatchesWiderReference) {
    using P = typename TestFixture::P;
    for (int order : P::referenceOrders()) {
        const std::size_t n = std::size_t(1) << order;
        typename P::ContextC ctx(order, 8);
        ASSERT_EQ(ctx.status(), nuxStsNoErr);
        const auto x = P::random(2 * n, 100 + order);
        for (const auto& d : TestFixture::kDirections) {
            if (order > 16 && d.sign > 0) continue;
            EXPECT_LE(P::error(P::reference(x, d.sign), TestFixture::run(d.fn, ctx, x)), P::bound(order))
                << d.name << " order " << order;
        }
    }
}

// inv(x) = conj(fwd(conj(x))) bit for bit (but for the sign of zeros): the
// two directions run mirrored arithmetic on every route.
TYPED_TEST(FftComplex, InverseMirrorsForward) {
    using P = typename TestFixture::P;
    using S = TypeParam;
    for (int order = 0; order <= P::maxOrder(); ++order) {
        const std::size_t n = std::size_t(1) << order;
        typename P::ContextC ctx(order, 4);
        ASSERT_EQ(ctx.status(), nuxStsNoErr);
        auto x = P::random(2 * n, 300 + order);
        const auto inv = TestFixture::run(TestFixture::kInverse.fn, ctx, x);
        for (std::size_t k = 1; k < 2 * n; k += 2) x[k] = -x[k];
        const auto fwd = TestFixture::run(TestFixture::kForward.fn, ctx, x);
        std::size_t bad = 0;
        for (std::size_t k = 0; k < 2 * n; ++k) {
            const S m = (k & 1) ? -fwd[k] : fwd[k];
            if (!sameBits(m, inv[k]) && !(m == 0 && inv[k] == 0)) ++bad;
        }
        EXPECT_EQ(bad, 0u) << "order " << order;
    }
}

// ---- normalisation ----

// Flags 1 and 2 scale by a power of two, which commutes with every rounding:
// the scaled direction gives the unscaled result times 1/N bit for bit (on
// the large plans, too, where the leaves are scaled), the other direction the
// unscaled result itself.  Flag 4 (1/sqrt(N)) is checked to rounding, and
// every flag through a round trip.
TYPED_TEST(FftComplex, NormalisationFlagsInEachDirection) {
    using P = typename TestFixture::P;
    using S = TypeParam;
    for (int order : P::normalisationOrders()) {
        const std::size_t n = std::size_t(1) << order;
        const auto x = P::random(2 * n, 400 + order);
        typename P::ContextC none(order, 8);
        for (const auto& d : TestFixture::kDirections) {
            const auto plain = TestFixture::run(d.fn, none, x);
            for (int flag : {1, 2, 4}) {
                typename P::ContextC ctx(order, flag);
                const auto y = TestFixture::run(d.fn, ctx, x);
                if (flag == 4) {
                    EXPECT_TRUE(P::sqrtScaled(plain, y)) << d.name << " order " << order;
                    continue;
                }
                const bool scaled = (flag == 1) == (d.sign < 0);
                const S s = scaled ? S(1) / S(n) : S(1);
                for (std::size_t k = 0; k < 2 * n; ++k)
                    ASSERT_TRUE(sameBits(y[k], S(plain[k] * s)))
                        << d.name << " flag " << flag << " order " << order << " k " << k;
            }
        }
        for (int flag : {1, 2, 4, 8}) {
            typename P::ContextC ctx(order, flag);
            const auto back = TestFixture::run(TestFixture::kInverse.fn, ctx, TestFixture::run(TestFixture::kForward.fn, ctx, x));
            EXPECT_LE(P::error(P::times(x, flag == 8 ? double(n) : 1.0), back), P::roundTripBound(order))
                << "flag " << flag << " order " << order;
        }
    }
}

// ---- values pinned at small orders ----

TYPED_TEST(FftComplex, SmallOrdersPinned) {
    using P = typename TestFixture::P;
    using S = TypeParam;
    typename P::ContextC ctx(2, 8);
    const S x[8] = {0, 0, 1, 0, 0, 0, 0, 0};
    S y[8];
    ASSERT_EQ(P::fwd(TestFixture::cx(x), TestFixture::cx(y), ctx.get(), nullptr), nuxStsNoErr);
    const S fwd[8] = {1, 0, 0, -1, -1, 0, 0, 1};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(y[k], fwd[k]) << k;
    ASSERT_EQ(P::inv(TestFixture::cx(x), TestFixture::cx(y), ctx.get(), nullptr), nuxStsNoErr);
    const S inv[8] = {1, 0, 0, 1, -1, 0, 0, -1};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(y[k], inv[k]) << k;
    // N = 1 with flag 4 multiplies by 1/sqrt(1) = 1: the value comes back unchanged.
    typename P::ContextC one(0, 4);
    const S v[2] = {S(3.25), -S(0)};
    S w[2];
    ASSERT_EQ(P::fwd(TestFixture::cx(v), TestFixture::cx(w), one.get(), nullptr), nuxStsNoErr);
    EXPECT_TRUE(sameBits(w[0], v[0]) && sameBits(w[1], v[1]));
    // N = 2 is its own inverse: (x0 + x1, x0 - x1), with flag 4 times 1/sqrt(2)
    // (rounded from double) after the sums.
    const std::vector<S> p = {S(1.5), S(2), S(-4), S(0.25)};
    for (int flag : {8, 4}) {
        typename P::ContextC two(1, flag);
        const auto f = TestFixture::run(P::fwd, two, p), i = TestFixture::run(P::inv, two, p);
        EXPECT_TRUE(sameBytes(f.data(), i.data(), 4 * sizeof(S))) << "flag " << flag;
        const S g = flag == 4 ? S(1 / std::sqrt(2.0)) : S(1);
        const S want[4] = {S(S(p[0] + p[2]) * g), S(S(p[1] + p[3]) * g), S(S(p[0] - p[2]) * g), S(S(p[1] - p[3]) * g)};
        for (int k = 0; k < 4; ++k) EXPECT_TRUE(sameBits(f[k], want[k])) << "flag " << flag << " k " << k;
    }
}

TYPED_TEST(FftComplex, ImpulseGivesConstantSpectrumExactly) {
    using P = typename TestFixture::P;
    using S = TypeParam;
    for (int order = 0; order <= P::kImpulseMaxOrder; ++order) {
        const std::size_t n = std::size_t(1) << order;
        std::vector<S> x(2 * n, S(0));
        x[0] = 1;
        for (int flag : {8, 1}) {
            typename P::ContextC ctx(order, flag);
            for (const auto& d : TestFixture::kDirections) {
                const auto y = TestFixture::run(d.fn, ctx, x);
                const S one = (flag == 1 && d.sign < 0) ? S(1) / S(n) : S(1);
                for (std::size_t k = 0; k < n; ++k) {
                    ASSERT_EQ(y[2 * k], one) << d.name << " order " << order << " k " << k;
                    ASSERT_EQ(y[2 * k + 1], S(0)) << d.name << " order " << order << " k " << k;
                    if (order <= P::kPositiveZeroMaxOrder) {
                        ASSERT_FALSE(std::signbit(y[2 * k + 1])) << "-0 at " << k;
                    }
                }
            }
        }
    }
}

// ---- layouts, alignment, in place ----

// Source and destination at every element offset from a 16-byte boundary,
// buffers at any byte offset, in place or not: the same bits, no write
// outside the destination, and exactly GetBufSize bytes of buffer.
TYPED_TEST(FftComplex, PlacementDoesNotChangeTheBits) {
    using P = typename TestFixture::P;
    using S = TypeParam;
    constexpr std::size_t kOff = kOffsets16<S>;
    for (int order : P::placementOrders()) {
        const std::size_t n = std::size_t(1) << order, bytes = 2 * n * sizeof(S);
        typename P::ContextC ctx(order, 1);
        const int size = ctx.bufSize();
        const auto x = P::random(2 * n, 500 + order);
        for (const auto& d : TestFixture::kDirections) {
            const auto want = TestFixture::run(d.fn, ctx, x);
            for (std::size_t src = 0; src < kOff; ++src)
                for (std::size_t dst = 0; dst < kOff; ++dst) {
                    if (!P::placementPair(order, src, dst)) continue;
                    Guarded<S> in(x, src), out(2 * n, dst);
                    Guarded<Nux8u> buf(std::size_t(size > 0 ? size : 1), (3 * src + 5 * dst) % 16);
                    ASSERT_EQ(d.fn(TestFixture::cx(in.data()), TestFixture::cx(out.data()), ctx.get(),
                                   size > 0 ? buf.data() : nullptr),
                              nuxStsNoErr);
                    ASSERT_TRUE(sameBytes(out.data(), want.data(), bytes)) << d.name << " order " << order;
                    ASSERT_TRUE(sameBytes(in.data(), x.data(), bytes)) << "source written";
                    EXPECT_GUARDS(out);
                    EXPECT_GUARDS(buf);
                    EXPECT_GUARDS(in);
                }
            for (std::size_t off = 0; off < kOff; ++off) {
                Guarded<S> io(x, off);
                Guarded<Nux8u> buf(std::size_t(size > 0 ? size : 1), 15 - 3 * off);
                ASSERT_EQ(d.fn(TestFixture::cx(io.data()), TestFixture::cx(io.data()), ctx.get(),
                               size > 0 ? buf.data() : nullptr),
                          nuxStsNoErr);
                ASSERT_TRUE(sameBytes(io.data(), want.data(), bytes)) << d.name << " in place, order " << order;
                EXPECT_GUARDS(io);
                EXPECT_GUARDS(buf);
            }
        }
    }
}

// ---- argument checks and the work buffer ----

TYPED_TEST(FftComplex, ChecksInOrder) {
    using P = typename TestFixture::P;
    using S = TypeParam;
    using Spec = typename P::SpecC;
    typename P::ContextC ctx(5, 8);
    typename P::OtherA otherA(5, 8);
    typename P::OtherB otherB(5, 8);
    std::vector<S> x(64, S(1)), y(64);
    const auto* wrongA = reinterpret_cast<const Spec*>(otherA.get());
    const auto* wrongB = reinterpret_cast<const Spec*>(otherB.get());
    const struct {
        const S* src;
        S* dst;
        const Spec* spec;
        NuxStatus expected;
    } cases[] = {
        {x.data(), y.data(), nullptr, nuxStsNullPtrErr},
        {nullptr, nullptr, nullptr, nuxStsNullPtrErr},
        {x.data(), y.data(), wrongA, nuxStsContextMatchErr},
        {nullptr, nullptr, wrongB, nuxStsContextMatchErr},  // the context before the data
        {nullptr, y.data(), ctx.get(), nuxStsNullPtrErr},
        {x.data(), nullptr, ctx.get(), nuxStsNullPtrErr},
        {x.data(), y.data(), ctx.get(), nuxStsNoErr},
    };
    for (const auto& d : TestFixture::kDirections)
        for (const auto& c : cases)
            EXPECT_EQ(d.fn(TestFixture::cx(c.src), TestFixture::cx(c.dst), c.spec, nullptr), c.expected) << d.name;
}

TYPED_TEST(FftComplex, NullBufferAllocatesForTheCallOnly) {
    using P = typename TestFixture::P;
    using S = TypeParam;
    for (int order : P::nullBufferOrders()) {
        const std::size_t n = std::size_t(1) << order;
        typename P::ContextC ctx(order, 8);
        const auto x = P::random(2 * n, 600 + order);
        const auto want = TestFixture::run(TestFixture::kForward.fn, ctx, x);
        Guarded<S> out(2 * n);
        out.fillPattern();
        NuxStatus st;
        {
            MallocFailsAfter fail(0);
            st = P::fwd(TestFixture::cx(x.data()), TestFixture::cx(out.data()), ctx.get(), nullptr);
        }
        if (order <= 3) {
            // Orders 0..3 never need a buffer and never allocate.
            EXPECT_EQ(st, nuxStsNoErr);
            EXPECT_TRUE(sameBytes(out.data(), want.data(), 2 * n * sizeof(S)));
        } else {
            EXPECT_EQ(st, nuxStsMemAllocErr) << order;
            EXPECT_TRUE(out.untouched()) << "written before the allocation failed";
        }
    }
}

// One context, eight threads: forward and inverse calls, with a buffer of
// their own or none, at orders of the radix-4, blocked and large-order routes.
TYPED_TEST(FftComplex, SharedContextAcrossThreads) {
    using P = typename TestFixture::P;
    using S = TypeParam;
    for (int order : P::sharedOrders()) {
        SCOPED_TRACE(testing::Message() << "order " << order);
        const std::size_t n = std::size_t(1) << order;
        typename P::ContextC ctx(order, 4);
        ASSERT_EQ(ctx.status(), nuxStsNoErr);
        const auto x = P::random(2 * n, 700 + order);
        std::vector<std::vector<Nux8u>> buf(kSharedThreads, std::vector<Nux8u>(std::size_t(ctx.bufSize())));
        expectSharedCallsMatchAlone<S>(
            sharedReps(order), [&](int) { return 2 * n; },
            [&](int t, S* y) {
                return TestFixture::kDirections[t & 1].fn(TestFixture::cx(x.data()), TestFixture::cx(y), ctx.get(),
                                                          (t & 2) ? buf[t].data() : nullptr);
            });
    }
}

// ---- single precision only ----

using P32 = FftPrec<float>;

std::vector<float> forward32(const ContextC32fc& ctx, const std::vector<float>& x) {
    std::vector<float> y(x.size());
    EXPECT_EQ(nuxsFFTFwd_CToC_32fc(reinterpret_cast<const Nux32fc*>(x.data()), reinterpret_cast<Nux32fc*>(y.data()),
                                   ctx.get(), nullptr),
              nuxStsNoErr);
    return y;
}

TEST(FftC32fc, MatchesReferenceAtOrder22) {
    const int order = 22;
    const std::size_t n = std::size_t(1) << order;
    ContextC32fc ctx(order, 8);
    ASSERT_EQ(ctx.status(), nuxStsNoErr);
    const std::vector<float> x = randomFloats(2 * n, 22);
    EXPECT_LE(P32::error(fastDft(toComplex(x.data(), n), -1), forward32(ctx, x)), errorBound(order));
}

// Order 23 is the first plan with 4,096 columns and leaves of odd order.  A
// tone halfway between two bins, x[n] = e^(i pi (2F + 1) n / N), reaches
// every bin, and its spectrum has a closed form: X[k] = 1 + i cot(theta_k),
// theta_k = pi (2F + 1 - 2k) / (2N) (double precision is ample for a bound
// of 2e-6).  Too big for the sanitizer build.
TEST(FftC32fc, ToneAtOrder23) {
    if (sanitized()) GTEST_SKIP() << "order 23 is left to the plain builds";
    const int order = 23;
    const std::size_t n = std::size_t(1) << order;
    ContextC32fc ctx(order, 8);
    ASSERT_EQ(ctx.status(), nuxStsNoErr);
    EXPECT_EQ(ctx.bufSize(), 655376);
    const std::size_t f = 1234567;
    const double pi = 3.14159265358979323846;
    std::vector<float> x(2 * n);
    for (std::size_t k = 0; k < n; ++k) {
        const double a = pi * double(((2 * f + 1) * k) % (2 * n)) / double(n);
        x[2 * k] = float(std::cos(a));
        x[2 * k + 1] = float(std::sin(a));
    }
    const std::vector<float> y = forward32(ctx, x);
    double num = 0, den = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double theta = pi * (double(2 * f + 1) - 2.0 * double(k)) / (2.0 * double(n));
        const double re = 1.0, im = 1.0 / std::tan(theta);
        num += (y[2 * k] - re) * (y[2 * k] - re) + (y[2 * k + 1] - im) * (y[2 * k + 1] - im);
        den += re * re + im * im;
    }
    EXPECT_LE(std::sqrt(num / den), double(errorBound(order)));
}

// ---- double precision only ----

TEST(FftC64fc, OrderThreeTone) {
    // x[n] = e^(2 pi i n/8): 8 in bin 1, (nearly) nothing elsewhere.
    ContextC64fc eight(3, 8);
    double t[16], s[16];
    for (int k = 0; k < 8; ++k) t[2 * k] = std::cos(M_PI * k / 4), t[2 * k + 1] = std::sin(M_PI * k / 4);
    ASSERT_EQ(nuxsFFTFwd_CToC_64fc(reinterpret_cast<const Nux64fc*>(t), reinterpret_cast<Nux64fc*>(s), eight.get(), nullptr),
              nuxStsNoErr);
    for (int k = 0; k < 8; ++k) {
        EXPECT_NEAR(s[2 * k], k == 1 ? 8.0 : 0.0, 1e-14) << k;
        EXPECT_NEAR(s[2 * k + 1], 0.0, 1e-14) << k;
    }
}

}  // namespace
