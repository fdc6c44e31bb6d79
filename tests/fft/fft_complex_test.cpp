// Interleaved complex FFT (C_32fc) through its entry points: accuracy
// against the long-double reference on every route, normalisation, in place
// and alignments, the work-buffer rule, the argument checks, and one context
// shared by several threads.
#include <gtest/gtest.h>

#include <cmath>

#include "fft_test_util.h"
#include "support/guarded.h"
#include "support/threads.h"

namespace {

using namespace nuxs::test;

using Transform = NuxStatus (*)(const Nux32fc*, Nux32fc*, const NuxsFFTSpec_C_32fc*, Nux8u*);
struct Direction {
    const char* name;
    Transform fn;
    int sign;
};
const Direction kForward = {"forward", nuxsFFTFwd_CToC_32fc, -1};
const Direction kInverse = {"inverse", nuxsFFTInv_CToC_32fc, +1};
const Direction kDirections[] = {kForward, kInverse};

const Nux32fc* cx(const float* p) { return reinterpret_cast<const Nux32fc*>(p); }
Nux32fc* cx(float* p) { return reinterpret_cast<Nux32fc*>(p); }

std::vector<float> run(Transform fn, const ContextC32fc& ctx, const std::vector<float>& x) {
    std::vector<float> y(x.size());
    EXPECT_EQ(fn(cx(x.data()), cx(y.data()), ctx.get(), nullptr), nuxStsNoErr);
    return y;
}

long double errorAgainst(const std::vector<CLong>& ref, const std::vector<float>& y) {
    return relativeError(ref, [&](std::size_t k) { return CLong(y[2 * k], y[2 * k + 1]); });
}

// One order per route and per large plan: small kernels 0..3, the radix-4
// kernel 4..15 (odd and even first passes), the blocked pass 16, the
// large-order plans from 17 (up to 20; 18 under the sanitizers).  Both
// directions up to 16; above, the forward
// direction (the inverse is pinned to it by the conjugation identity below).
TEST(FftC32fc, MatchesLongDoubleReference) {
    for (int order = 0; order <= sweepMaxOrder(); ++order) {
        const std::size_t n = std::size_t(1) << order;
        ContextC32fc ctx(order, 8);
        ASSERT_EQ(ctx.status(), nuxStsNoErr);
        const std::vector<float> x = randomFloats(2 * n, 100 + order);
        for (const Direction& d : kDirections) {
            if (order > 16 && d.sign > 0) continue;
            const std::vector<CLong> ref = referenceDft(toComplex(x.data(), n), d.sign);
            EXPECT_LE(errorAgainst(ref, run(d.fn, ctx, x)), errorBound(order)) << d.name << " order " << order;
        }
    }
}

TEST(FftC32fc, MatchesReferenceAtOrder22) {
    const int order = 22;
    const std::size_t n = std::size_t(1) << order;
    ContextC32fc ctx(order, 8);
    ASSERT_EQ(ctx.status(), nuxStsNoErr);
    const std::vector<float> x = randomFloats(2 * n, 22);
    EXPECT_LE(errorAgainst(fastDft(toComplex(x.data(), n), -1), run(kForward.fn, ctx, x)), errorBound(order));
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
    const std::vector<float> y = run(kForward.fn, ctx, x);
    double num = 0, den = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double theta = pi * (double(2 * f + 1) - 2.0 * double(k)) / (2.0 * double(n));
        const double re = 1.0, im = 1.0 / std::tan(theta);
        num += (y[2 * k] - re) * (y[2 * k] - re) + (y[2 * k + 1] - im) * (y[2 * k + 1] - im);
        den += re * re + im * im;
    }
    EXPECT_LE(std::sqrt(num / den), double(errorBound(order)));
}

// inv(x) = conj(fwd(conj(x))) bit for bit (but for the sign of zeros): the
// two directions run mirrored arithmetic on every route.
TEST(FftC32fc, InverseMirrorsForward) {
    for (int order = 0; order <= sweepMaxOrder(); ++order) {
        const std::size_t n = std::size_t(1) << order;
        ContextC32fc ctx(order, 4);
        ASSERT_EQ(ctx.status(), nuxStsNoErr);
        std::vector<float> x = randomFloats(2 * n, 300 + order);
        const std::vector<float> inv = run(kInverse.fn, ctx, x);
        for (std::size_t k = 1; k < 2 * n; k += 2) x[k] = -x[k];
        std::vector<float> fwd = run(kForward.fn, ctx, x);
        std::size_t bad = 0;
        for (std::size_t k = 0; k < 2 * n; ++k) {
            const float m = (k & 1) ? -fwd[k] : fwd[k];
            if (!sameBits(m, inv[k]) && !(m == 0 && inv[k] == 0)) ++bad;
        }
        EXPECT_EQ(bad, 0u) << "order " << order;
    }
}

// ---- normalisation ----

// Flags 1 and 2 scale by a power of two, which commutes with every rounding:
// the scaled direction gives the unscaled result times 1/N bit for bit, the
// other direction the unscaled result itself.  Flag 4 (1/sqrt(N)) is checked
// to rounding, and every flag through a round trip.
TEST(FftC32fc, NormalisationFlagsInEachDirection) {
    for (int order : {0, 1, 2, 3, 4, 5, 8, 15, 16, 17, 18}) {
        const std::size_t n = std::size_t(1) << order;
        const std::vector<float> x = randomFloats(2 * n, 400 + order);
        ContextC32fc none(order, 8);
        for (const Direction& d : kDirections) {
            const std::vector<float> plain = run(d.fn, none, x);
            for (int flag : {1, 2, 4}) {
                ContextC32fc ctx(order, flag);
                const std::vector<float> y = run(d.fn, ctx, x);
                const bool scaled = flag == 4 || (flag == 1) == (d.sign < 0);
                const double s = flag == 4 ? 1.0 / std::sqrt(double(n)) : scaled ? 1.0 / double(n) : 1.0;
                for (std::size_t k = 0; k < 2 * n; ++k) {
                    const float want = float(double(plain[k]) * s);
                    if (flag == 4)
                        ASSERT_NEAR(y[k], want, 1e-6 * std::sqrt(double(n)) * 4) << d.name << " order " << order;
                    else
                        ASSERT_TRUE(sameBits(y[k], want)) << d.name << " flag " << flag << " order " << order << " k " << k;
                }
            }
        }
        for (int flag : {1, 2, 4, 8}) {
            ContextC32fc ctx(order, flag);
            const std::vector<float> back = run(kInverse.fn, ctx, run(kForward.fn, ctx, x));
            const long double g = flag == 8 ? (long double)n : 1.0L;
            std::vector<CLong> want(n);
            for (std::size_t k = 0; k < n; ++k) want[k] = g * CLong(x[2 * k], x[2 * k + 1]);
            EXPECT_LE(errorAgainst(want, back), 2 * errorBound(order)) << "flag " << flag << " order " << order;
        }
    }
}

// ---- layouts, alignment, in place ----

TEST(FftC32fc, SmallOrdersPinned) {
    ContextC32fc ctx(2, 8);
    const float x[8] = {0, 0, 1, 0, 0, 0, 0, 0};
    float y[8];
    ASSERT_EQ(nuxsFFTFwd_CToC_32fc(cx(x), cx(y), ctx.get(), nullptr), nuxStsNoErr);
    const float fwd[8] = {1, 0, 0, -1, -1, 0, 0, 1};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(y[k], fwd[k]) << k;
    ASSERT_EQ(nuxsFFTInv_CToC_32fc(cx(x), cx(y), ctx.get(), nullptr), nuxStsNoErr);
    const float inv[8] = {1, 0, 0, 1, -1, 0, 0, -1};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(y[k], inv[k]) << k;
    // N = 1 with flag 4 multiplies by 1/sqrt(1) = 1: the value comes back unchanged.
    ContextC32fc one(0, 4);
    const float v[2] = {3.25f, -0.0f};
    float w[2];
    ASSERT_EQ(nuxsFFTFwd_CToC_32fc(cx(v), cx(w), one.get(), nullptr), nuxStsNoErr);
    EXPECT_TRUE(sameBits(w[0], v[0]) && sameBits(w[1], v[1]));
    // N = 2 is its own inverse.
    ContextC32fc two(1, 8);
    const float p[4] = {1.5f, 2, -4, 0.25f};
    float f[4], i[4];
    nuxsFFTFwd_CToC_32fc(cx(p), cx(f), two.get(), nullptr);
    nuxsFFTInv_CToC_32fc(cx(p), cx(i), two.get(), nullptr);
    EXPECT_TRUE(sameBytes(f, i, sizeof f));
    EXPECT_EQ(f[0], -2.5f);
    EXPECT_EQ(f[2], 5.5f);
}

TEST(FftC32fc, ImpulseGivesConstantSpectrumExactly) {
    for (int order = 0; order <= 18; ++order) {
        const std::size_t n = std::size_t(1) << order;
        std::vector<float> x(2 * n, 0.0f);
        x[0] = 1;
        for (int flag : {8, 1}) {
            ContextC32fc ctx(order, flag);
            for (const Direction& d : kDirections) {
                const std::vector<float> y = run(d.fn, ctx, x);
                const float one = (flag == 1 && d.sign < 0) ? 1.0f / float(n) : 1.0f;
                for (std::size_t k = 0; k < n; ++k) {
                    ASSERT_EQ(y[2 * k], one) << d.name << " order " << order << " k " << k;
                    ASSERT_EQ(y[2 * k + 1], 0.0f) << d.name << " order " << order << " k " << k;
                    if (order <= 16) {
                        ASSERT_FALSE(std::signbit(y[2 * k + 1])) << "-0 at " << k;
                    }
                }
            }
        }
    }
}

// Source and destination offsets of 0..3 floats (addresses = 0, 4, 8, 12
// mod 16), buffers at any byte offset, in place or not: the same bits, no
// write outside the destination, and exactly GetBufSize bytes of buffer.
TEST(FftC32fc, PlacementDoesNotChangeTheBits) {
    const std::vector<int> orders =
        sanitized() ? std::vector<int>{0, 3, 4, 5, 6, 11, 16, 17} : std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 15, 16, 17, 18};
    for (int order : orders) {
        const std::size_t n = std::size_t(1) << order;
        ContextC32fc ctx(order, 1);
        const int size = ctx.bufSize();
        const std::vector<float> x = randomFloats(2 * n, 500 + order);
        for (const Direction& d : kDirections) {
            const std::vector<float> want = run(d.fn, ctx, x);
            for (std::size_t src = 0; src < 4; ++src)
                for (std::size_t dst = 0; dst < 4; ++dst) {
                    if (order >= 16 && src != dst && (src + dst) % 3 != 0) continue;  // a sample of the pairs
                    Guarded<float> in(x, src), out(2 * n, dst);
                    Guarded<Nux8u> buf(std::size_t(size > 0 ? size : 1), (3 * src + 5 * dst) % 16);
                    ASSERT_EQ(d.fn(cx(in.data()), cx(out.data()), ctx.get(), size > 0 ? buf.data() : nullptr),
                              nuxStsNoErr);
                    ASSERT_TRUE(sameBytes(out.data(), want.data(), 8 * n)) << d.name << " order " << order;
                    ASSERT_TRUE(sameBytes(in.data(), x.data(), 8 * n)) << "source written";
                    EXPECT_GUARDS(out);
                    EXPECT_GUARDS(buf);
                    EXPECT_GUARDS(in);
                }
            for (std::size_t off = 0; off < 4; ++off) {
                Guarded<float> io(x, off);
                Guarded<Nux8u> buf(std::size_t(size > 0 ? size : 1), 15 - off);
                ASSERT_EQ(d.fn(cx(io.data()), cx(io.data()), ctx.get(), size > 0 ? buf.data() : nullptr), nuxStsNoErr);
                ASSERT_TRUE(sameBytes(io.data(), want.data(), 8 * n)) << d.name << " in place, order " << order;
                EXPECT_GUARDS(io);
                EXPECT_GUARDS(buf);
            }
        }
    }
}

// ---- argument checks and the work buffer ----

TEST(FftC32fc, ChecksInOrder) {
    ContextC32fc ctx(5, 8);
    ContextC32f split(5, 8);
    ContextR32f real(5, 8);
    std::vector<float> x(64, 1.0f), y(64);
    const auto* wrongSplit = reinterpret_cast<const NuxsFFTSpec_C_32fc*>(split.get());
    const auto* wrongReal = reinterpret_cast<const NuxsFFTSpec_C_32fc*>(real.get());
    const struct {
        const float* src;
        float* dst;
        const NuxsFFTSpec_C_32fc* spec;
        NuxStatus expected;
    } cases[] = {
        {x.data(), y.data(), nullptr, nuxStsNullPtrErr},
        {nullptr, nullptr, nullptr, nuxStsNullPtrErr},
        {x.data(), y.data(), wrongSplit, nuxStsContextMatchErr},
        {nullptr, nullptr, wrongReal, nuxStsContextMatchErr},  // the context before the data
        {nullptr, y.data(), ctx.get(), nuxStsNullPtrErr},
        {x.data(), nullptr, ctx.get(), nuxStsNullPtrErr},
        {x.data(), y.data(), ctx.get(), nuxStsNoErr},
    };
    for (const Direction& d : kDirections)
        for (const auto& c : cases) EXPECT_EQ(d.fn(cx(c.src), cx(c.dst), c.spec, nullptr), c.expected) << d.name;
}

TEST(FftC32fc, NullBufferAllocatesForTheCallOnly) {
    for (int order : {0, 3, 4, 16, 17}) {
        const std::size_t n = std::size_t(1) << order;
        ContextC32fc ctx(order, 8);
        const std::vector<float> x = randomFloats(2 * n, 600 + order);
        const std::vector<float> want = run(kForward.fn, ctx, x);
        Guarded<float> out(2 * n);
        out.fillPattern();
        NuxStatus st;
        {
            MallocFailsAfter fail(0);
            st = nuxsFFTFwd_CToC_32fc(cx(x.data()), cx(out.data()), ctx.get(), nullptr);
        }
        if (order <= 3) {
            // Orders 0..3 never need a buffer and never allocate.
            EXPECT_EQ(st, nuxStsNoErr);
            EXPECT_TRUE(sameBytes(out.data(), want.data(), 8 * n));
        } else {
            EXPECT_EQ(st, nuxStsMemAllocErr) << order;
            EXPECT_TRUE(out.untouched()) << "written before the allocation failed";
        }
    }
}

// One context, eight threads: forward and inverse calls, with a buffer of
// their own or none, at orders of the radix-4, blocked and large-order routes.
TEST(FftC32fc, SharedContextAcrossThreads) {
    for (int order : {4, 10, 16, 17}) {
        SCOPED_TRACE(testing::Message() << "order " << order);
        const std::size_t n = std::size_t(1) << order;
        ContextC32fc ctx(order, 4);
        ASSERT_EQ(ctx.status(), nuxStsNoErr);
        const std::vector<float> x = randomFloats(2 * n, 700 + order);
        std::vector<std::vector<Nux8u>> buf(kSharedThreads, std::vector<Nux8u>(std::size_t(ctx.bufSize())));
        expectSharedCallsMatchAlone<float>(
            sharedReps(order), [&](int) { return 2 * n; },
            [&](int t, float* y) {
                return kDirections[t & 1].fn(cx(x.data()), cx(y), ctx.get(), (t & 2) ? buf[t].data() : nullptr);
            });
    }
}

}  // namespace
