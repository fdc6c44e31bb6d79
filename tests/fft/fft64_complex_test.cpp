// Complex FFT of 64f data, interleaved (C_64fc) and split (C_64f), through
// the entry points: accuracy against the __float128 reference on every route
// and plan, normalisation and round trips, in place and alignments, the
// work-buffer rule, the argument checks, and one context shared by several
// threads.  The split forms are pinned to the interleaved ones bit for bit.
#include <gtest/gtest.h>

#include <cmath>

#include "fft64_test_util.h"
#include "support/guarded.h"
#include "support/threads.h"

namespace {

using namespace nuxs::test;

using Transform = NuxStatus (*)(const Nux64fc*, Nux64fc*, const NuxsFFTSpec_C_64fc*, Nux8u*);
using SplitTransform = NuxStatus (*)(const Nux64f*, const Nux64f*, Nux64f*, Nux64f*, const NuxsFFTSpec_C_64f*,
                                     Nux8u*);
struct Direction {
    const char* name;
    Transform fn;
    SplitTransform split;
    int sign;
};
const Direction kForward = {"forward", nuxsFFTFwd_CToC_64fc, nuxsFFTFwd_CToC_64f, -1};
const Direction kInverse = {"inverse", nuxsFFTInv_CToC_64fc, nuxsFFTInv_CToC_64f, +1};
const Direction kDirections[] = {kForward, kInverse};

const Nux64fc* cx(const double* p) { return reinterpret_cast<const Nux64fc*>(p); }
Nux64fc* cx(double* p) { return reinterpret_cast<Nux64fc*>(p); }

std::vector<double> run(Transform fn, const ContextC64fc& ctx, const std::vector<double>& x) {
    std::vector<double> y(x.size());
    EXPECT_EQ(fn(cx(x.data()), cx(y.data()), ctx.get(), nullptr), nuxStsNoErr);
    return y;
}

// Split form of the interleaved x, run, and interleaved again.
std::vector<double> runSplit(SplitTransform fn, const ContextC64f& ctx, const std::vector<double>& x) {
    const std::size_t n = x.size() / 2;
    std::vector<double> re(n), im(n), yr(n), yi(n), y(2 * n);
    for (std::size_t k = 0; k < n; ++k) re[k] = x[2 * k], im[k] = x[2 * k + 1];
    EXPECT_EQ(fn(re.data(), im.data(), yr.data(), yi.data(), ctx.get(), nullptr), nuxStsNoErr);
    for (std::size_t k = 0; k < n; ++k) y[2 * k] = yr[k], y[2 * k + 1] = yi[k];
    return y;
}

// Every order of the small kernels 0..3 and of the radix-4 kernels 4..14
// (odd and even first passes), the first large plans 15 and 16 and, in the
// plain builds, the two-level plan of 19.  Both directions up to 16; above,
// the forward direction (the inverse is pinned to it by the mirror test).
TEST(FftC64fc, MatchesQuadReference) {
    for (int order = 0; order <= sweepMaxOrder64(); ++order) {
        if (order > 16 && order < 19) continue;
        const std::size_t n = std::size_t(1) << order;
        ContextC64fc ctx(order, 8);
        ASSERT_EQ(ctx.status(), nuxStsNoErr);
        const std::vector<double> x = randomDoubles(2 * n, 100 + order);
        for (const Direction& d : kDirections) {
            if (order > 16 && d.sign > 0) continue;
            const std::vector<CQuad> ref = referenceDft64(toQuad(x.data(), n), d.sign);
            EXPECT_LE(errorOf(ref, run(d.fn, ctx, x)), 1e-14) << d.name << " order " << order;
        }
    }
}

// inv(x) = conj(fwd(conj(x))) bit for bit (but for the sign of zeros): the
// two directions run mirrored arithmetic on every route.
TEST(FftC64fc, InverseMirrorsForward) {
    for (int order = 0; order <= sweepMaxOrder64(); ++order) {
        const std::size_t n = std::size_t(1) << order;
        ContextC64fc ctx(order, 4);
        ASSERT_EQ(ctx.status(), nuxStsNoErr);
        std::vector<double> x = randomDoubles(2 * n, 300 + order);
        const std::vector<double> inv = run(kInverse.fn, ctx, x);
        for (std::size_t k = 1; k < 2 * n; k += 2) x[k] = -x[k];
        const std::vector<double> fwd = run(kForward.fn, ctx, x);
        std::size_t bad = 0;
        for (std::size_t k = 0; k < 2 * n; ++k) {
            const double m = (k & 1) ? -fwd[k] : fwd[k];
            if (!sameBits(m, inv[k]) && !(m == 0 && inv[k] == 0)) ++bad;
        }
        EXPECT_EQ(bad, 0u) << "order " << order;
    }
}

// The split transforms compute the values of the interleaved ones, bit for
// bit, on every route (whole kernels, large plans of one and two levels).
TEST(FftC64f, SplitEqualsInterleaved) {
    for (int order = 0; order <= sweepMaxOrder64(); ++order) {
        const std::size_t n = std::size_t(1) << order;
        const std::vector<double> x = randomDoubles(2 * n, 200 + order);
        for (int flag : {8, 4}) {
            if (order > 16 && flag == 4) continue;
            ContextC64fc ctx(order, flag);
            ContextC64f split(order, flag);
            ASSERT_EQ(split.status(), nuxStsNoErr);
            for (const Direction& d : kDirections) {
                if (order > 16 && d.sign > 0) continue;
                const std::vector<double> want = run(d.fn, ctx, x);
                const std::vector<double> got = runSplit(d.split, split, x);
                EXPECT_TRUE(sameBytes(got.data(), want.data(), 16 * n)) << d.name << " order " << order;
            }
        }
    }
}

// ---- normalisation ----

// Flags 1 and 2 scale by a power of two, which commutes with every rounding:
// the scaled direction gives the unscaled result times 1/N bit for bit (on
// the large plans, too, where the leaves are scaled), the other direction the
// unscaled result itself.  Flag 4 (1/sqrt(N)) is checked to rounding, and
// every flag through a round trip.
TEST(FftC64fc, NormalisationFlagsInEachDirection) {
    const std::vector<int> orders = sanitized() ? std::vector<int>{0, 1, 2, 3, 4, 5, 8, 14, 15}
                                                : std::vector<int>{0, 1, 2, 3, 4, 5, 8, 14, 15, 19};
    for (int order : orders) {
        const std::size_t n = std::size_t(1) << order;
        const std::vector<double> x = randomDoubles(2 * n, 400 + order);
        ContextC64fc none(order, 8);
        for (const Direction& d : kDirections) {
            const std::vector<double> plain = run(d.fn, none, x);
            for (int flag : {1, 2, 4}) {
                ContextC64fc ctx(order, flag);
                const std::vector<double> y = run(d.fn, ctx, x);
                const bool scaled = flag == 4 || (flag == 1) == (d.sign < 0);
                if (flag == 4) {
                    std::vector<CQuad> want(n);
                    const Quad s = 1 / sqrtq((Quad)n);
                    for (std::size_t k = 0; k < n; ++k) want[k] = CQuad{plain[2 * k] * s, plain[2 * k + 1] * s};
                    EXPECT_LE(errorOf(want, y), 1e-15) << d.name << " order " << order;
                    continue;
                }
                const double s = scaled ? 1.0 / double(n) : 1.0;
                for (std::size_t k = 0; k < 2 * n; ++k)
                    ASSERT_TRUE(sameBits(y[k], plain[k] * s))
                        << d.name << " flag " << flag << " order " << order << " k " << k;
            }
        }
        for (int flag : {1, 2, 4, 8}) {
            ContextC64fc ctx(order, flag);
            const std::vector<double> back = run(kInverse.fn, ctx, run(kForward.fn, ctx, x));
            const double g = flag == 8 ? double(n) : 1.0;
            std::vector<CQuad> want(n);
            for (std::size_t k = 0; k < n; ++k) want[k] = CQuad{g * x[2 * k], g * x[2 * k + 1]};
            EXPECT_LE(errorOf(want, back), 2e-15) << "flag " << flag << " order " << order;
        }
    }
}

// ---- values pinned at small orders ----

TEST(FftC64fc, SmallOrdersPinned) {
    ContextC64fc ctx(2, 8);
    const double x[8] = {0, 0, 1, 0, 0, 0, 0, 0};
    double y[8];
    ASSERT_EQ(nuxsFFTFwd_CToC_64fc(cx(x), cx(y), ctx.get(), nullptr), nuxStsNoErr);
    const double fwd[8] = {1, 0, 0, -1, -1, 0, 0, 1};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(y[k], fwd[k]) << k;
    ASSERT_EQ(nuxsFFTInv_CToC_64fc(cx(x), cx(y), ctx.get(), nullptr), nuxStsNoErr);
    const double inv[8] = {1, 0, 0, 1, -1, 0, 0, -1};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(y[k], inv[k]) << k;
    // N = 1 with flag 4 multiplies by 1/sqrt(1) = 1: the value comes back unchanged.
    ContextC64fc one(0, 4);
    const double v[2] = {3.25, -0.0};
    double w[2];
    ASSERT_EQ(nuxsFFTFwd_CToC_64fc(cx(v), cx(w), one.get(), nullptr), nuxStsNoErr);
    EXPECT_TRUE(sameBits(w[0], v[0]) && sameBits(w[1], v[1]));
    // N = 2 with flag 4: (x0 +- x1) times 0.7071067811865475 in both directions.
    ContextC64fc two(1, 4);
    const double p[4] = {1.5, 2, -4, 0.25};
    double f[4], i[4];
    nuxsFFTFwd_CToC_64fc(cx(p), cx(f), two.get(), nullptr);
    nuxsFFTInv_CToC_64fc(cx(p), cx(i), two.get(), nullptr);
    EXPECT_TRUE(sameBytes(f, i, sizeof f));
    EXPECT_TRUE(sameBits(f[0], (1.5 - 4) * 0.7071067811865475));
    EXPECT_TRUE(sameBits(f[3], (2 - 0.25) * 0.7071067811865475));
    // Order 3 of x[n] = e^(2 pi i n/8): 8 in bin 1, (nearly) nothing elsewhere.
    ContextC64fc eight(3, 8);
    double t[16], s[16];
    for (int k = 0; k < 8; ++k) t[2 * k] = std::cos(M_PI * k / 4), t[2 * k + 1] = std::sin(M_PI * k / 4);
    nuxsFFTFwd_CToC_64fc(cx(t), cx(s), eight.get(), nullptr);
    for (int k = 0; k < 8; ++k) {
        EXPECT_NEAR(s[2 * k], k == 1 ? 8.0 : 0.0, 1e-14) << k;
        EXPECT_NEAR(s[2 * k + 1], 0.0, 1e-14) << k;
    }
}

TEST(FftC64fc, ImpulseGivesConstantSpectrumExactly) {
    for (int order = 0; order <= 17; ++order) {
        const std::size_t n = std::size_t(1) << order;
        std::vector<double> x(2 * n, 0.0);
        x[0] = 1;
        for (int flag : {8, 1}) {
            ContextC64fc ctx(order, flag);
            for (const Direction& d : kDirections) {
                const std::vector<double> y = run(d.fn, ctx, x);
                const double one = (flag == 1 && d.sign < 0) ? 1.0 / double(n) : 1.0;
                for (std::size_t k = 0; k < n; ++k) {
                    ASSERT_EQ(y[2 * k], one) << d.name << " order " << order << " k " << k;
                    ASSERT_EQ(y[2 * k + 1], 0.0) << d.name << " order " << order << " k " << k;
                    if (order <= 14) {
                        ASSERT_FALSE(std::signbit(y[2 * k + 1])) << "-0 at " << k;
                    }
                }
            }
        }
    }
}

// ---- layouts, alignment, in place ----

// Source and destination at 0 or 8 mod 16 bytes, buffers at any byte offset,
// in place or not: the same bits, no write outside the destination, and
// exactly GetBufSize bytes of buffer.
TEST(FftC64fc, PlacementDoesNotChangeTheBits) {
    const std::vector<int> orders = sanitized() ? std::vector<int>{0, 3, 4, 5, 6, 14, 15, 19}
                                                : std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 10, 13, 14, 15, 16, 19};
    for (int order : orders) {
        const std::size_t n = std::size_t(1) << order;
        ContextC64fc ctx(order, 1);
        const int size = ctx.bufSize();
        const std::vector<double> x = randomDoubles(2 * n, 500 + order);
        for (const Direction& d : kDirections) {
            const std::vector<double> want = run(d.fn, ctx, x);
            for (std::size_t src = 0; src < 2; ++src)
                for (std::size_t dst = 0; dst < 2; ++dst) {
                    Guarded<double> in(x, src), out(2 * n, dst);
                    Guarded<Nux8u> buf(std::size_t(size > 0 ? size : 1), (3 * src + 5 * dst + 7) % 16);
                    ASSERT_EQ(d.fn(cx(in.data()), cx(out.data()), ctx.get(), size > 0 ? buf.data() : nullptr),
                              nuxStsNoErr);
                    ASSERT_TRUE(sameBytes(out.data(), want.data(), 16 * n)) << d.name << " order " << order;
                    ASSERT_TRUE(sameBytes(in.data(), x.data(), 16 * n)) << "source written";
                    EXPECT_GUARDS(out);
                    EXPECT_GUARDS(buf);
                    EXPECT_GUARDS(in);
                }
            for (std::size_t off = 0; off < 2; ++off) {
                Guarded<double> io(x, off);
                Guarded<Nux8u> buf(std::size_t(size > 0 ? size : 1), 15 - 3 * off);
                ASSERT_EQ(d.fn(cx(io.data()), cx(io.data()), ctx.get(), size > 0 ? buf.data() : nullptr), nuxStsNoErr);
                ASSERT_TRUE(sameBytes(io.data(), want.data(), 16 * n)) << d.name << " in place, order " << order;
                EXPECT_GUARDS(io);
                EXPECT_GUARDS(buf);
            }
        }
    }
}

// The split forms: each vector at 0 or 8 mod 16 on its own, in place for
// either pair, the same bits as the aligned out-of-place call.
TEST(FftC64f, PlacementDoesNotChangeTheBits) {
    const std::vector<int> orders =
        sanitized() ? std::vector<int>{0, 3, 4, 5, 15} : std::vector<int>{0, 2, 3, 4, 5, 6, 9, 14, 15};
    for (int order : orders) {
        const std::size_t n = std::size_t(1) << order;
        ContextC64f ctx(order, 2);
        const int size = ctx.bufSize();
        const std::vector<double> re = randomDoubles(n, 600 + order), im = randomDoubles(n, 700 + order);
        for (const Direction& d : kDirections) {
            std::vector<double> wr(n), wi(n);
            ASSERT_EQ(d.split(re.data(), im.data(), wr.data(), wi.data(), ctx.get(), nullptr), nuxStsNoErr);
            for (int shape = 0; shape < 8; ++shape) {
                Guarded<double> sr(re, shape & 1), si(im, (shape >> 1) & 1);
                Guarded<double> dr(n, (shape >> 2) & 1), di(n, ((shape >> 2) ^ shape) & 1);
                Guarded<Nux8u> buf(std::size_t(size > 0 ? size : 1), shape % 16);
                Nux8u* b = size > 0 ? buf.data() : nullptr;
                ASSERT_EQ(d.split(sr.data(), si.data(), dr.data(), di.data(), ctx.get(), b), nuxStsNoErr);
                ASSERT_TRUE(sameBytes(dr.data(), wr.data(), 8 * n) && sameBytes(di.data(), wi.data(), 8 * n))
                    << d.name << " order " << order << " shape " << shape;
                ASSERT_TRUE(sameBytes(sr.data(), re.data(), 8 * n) && sameBytes(si.data(), im.data(), 8 * n));
                // In place for both pairs, the real pair only or the imaginary pair only.
                const int mode = shape % 3;
                Guarded<double> ir(re, shape & 1), ii(im, (shape >> 1) & 1), other(n, (shape >> 2) & 1);
                Nux64f* oRe = mode == 2 ? other.data() : ir.data();
                Nux64f* oIm = mode == 1 ? other.data() : ii.data();
                ASSERT_EQ(d.split(ir.data(), ii.data(), oRe, oIm, ctx.get(), b), nuxStsNoErr);
                ASSERT_TRUE(sameBytes(oRe, wr.data(), 8 * n) && sameBytes(oIm, wi.data(), 8 * n))
                    << d.name << " in place, order " << order << " shape " << shape;
                EXPECT_GUARDS(dr);
                EXPECT_GUARDS(di);
                EXPECT_GUARDS(ir);
                EXPECT_GUARDS(ii);
                EXPECT_GUARDS(other);
                EXPECT_GUARDS(buf);
            }
        }
    }
}

// ---- argument checks and the work buffer ----

TEST(FftC64fc, ChecksInOrder) {
    ContextC64fc ctx(5, 8);
    ContextC64f split(5, 8);
    ContextC32fc single(5, 8);
    std::vector<double> x(64, 1.0), y(64);
    const auto* wrongSplit = reinterpret_cast<const NuxsFFTSpec_C_64fc*>(split.get());
    const auto* wrongSingle = reinterpret_cast<const NuxsFFTSpec_C_64fc*>(single.get());
    const struct {
        const double* src;
        double* dst;
        const NuxsFFTSpec_C_64fc* spec;
        NuxStatus expected;
    } cases[] = {
        {x.data(), y.data(), nullptr, nuxStsNullPtrErr},
        {nullptr, nullptr, nullptr, nuxStsNullPtrErr},
        {x.data(), y.data(), wrongSplit, nuxStsContextMatchErr},
        {nullptr, nullptr, wrongSingle, nuxStsContextMatchErr},  // the context before the data
        {nullptr, y.data(), ctx.get(), nuxStsNullPtrErr},
        {x.data(), nullptr, ctx.get(), nuxStsNullPtrErr},
        {x.data(), y.data(), ctx.get(), nuxStsNoErr},
    };
    for (const Direction& d : kDirections)
        for (const auto& c : cases) EXPECT_EQ(d.fn(cx(c.src), cx(c.dst), c.spec, nullptr), c.expected) << d.name;
}

TEST(FftC64f, ChecksInOrder) {
    ContextC64f ctx(4, 8);
    ContextC64fc interleaved(4, 8);
    std::vector<double> a(16, 1.0), b(16, 2.0), c(16), e(16);
    const auto* wrong = reinterpret_cast<const NuxsFFTSpec_C_64f*>(interleaved.get());
    for (const Direction& d : kDirections) {
        EXPECT_EQ(d.split(a.data(), b.data(), c.data(), e.data(), nullptr, nullptr), nuxStsNullPtrErr);
        EXPECT_EQ(d.split(nullptr, nullptr, nullptr, nullptr, wrong, nullptr), nuxStsContextMatchErr);
        for (int missing = 0; missing < 4; ++missing) {
            const double* sr = missing == 0 ? nullptr : a.data();
            const double* si = missing == 1 ? nullptr : b.data();
            double* dr = missing == 2 ? nullptr : c.data();
            double* di = missing == 3 ? nullptr : e.data();
            EXPECT_EQ(d.split(sr, si, dr, di, ctx.get(), nullptr), nuxStsNullPtrErr) << d.name << missing;
        }
        EXPECT_EQ(d.split(a.data(), b.data(), c.data(), e.data(), ctx.get(), nullptr), nuxStsNoErr);
    }
}

TEST(FftC64fc, NullBufferAllocatesForTheCallOnly) {
    for (int order : {0, 3, 4, 14, 15}) {
        const std::size_t n = std::size_t(1) << order;
        ContextC64fc ctx(order, 8);
        ContextC64f split(order, 8);
        const std::vector<double> x = randomDoubles(2 * n, 800 + order);
        const std::vector<double> want = run(kForward.fn, ctx, x);
        Guarded<double> out(2 * n), re(n), im(n);
        out.fillPattern();
        re.fillPattern();
        im.fillPattern();
        NuxStatus st, sst;
        {
            MallocFailsAfter fail(0);
            st = nuxsFFTFwd_CToC_64fc(cx(x.data()), cx(out.data()), ctx.get(), nullptr);
            sst = nuxsFFTInv_CToC_64f(x.data(), x.data() + n, re.data(), im.data(), split.get(), nullptr);
        }
        if (order <= 3) {
            // Orders 0..3 never need a buffer and never allocate.
            EXPECT_EQ(st, nuxStsNoErr);
            EXPECT_EQ(sst, nuxStsNoErr);
            EXPECT_TRUE(sameBytes(out.data(), want.data(), 16 * n));
        } else {
            EXPECT_EQ(st, nuxStsMemAllocErr) << order;
            EXPECT_EQ(sst, nuxStsMemAllocErr) << order;
            EXPECT_TRUE(out.untouched() && re.untouched() && im.untouched()) << "written before the allocation failed";
        }
    }
}

// One context, eight threads: forward and inverse calls, with a buffer of
// their own or none, at orders of the radix-4 and the large-order routes.
TEST(FftC64fc, SharedContextAcrossThreads) {
    for (int order : {4, 10, 16}) {
        SCOPED_TRACE(testing::Message() << "order " << order);
        const std::size_t n = std::size_t(1) << order;
        ContextC64fc ctx(order, 4);
        ASSERT_EQ(ctx.status(), nuxStsNoErr);
        const std::vector<double> x = randomDoubles(2 * n, 900 + order);
        std::vector<std::vector<Nux8u>> buf(kSharedThreads, std::vector<Nux8u>(std::size_t(ctx.bufSize())));
        expectSharedCallsMatchAlone<double>(
            sharedReps(order), [&](int) { return 2 * n; },
            [&](int t, double* y) {
                return kDirections[t & 1].fn(cx(x.data()), cx(y), ctx.get(), (t & 2) ? buf[t].data() : nullptr);
            });
    }
}

}  // namespace
