// DCT of 16-bit data: results against the exact orthonormal transform of the
// integer signal times 2^-scaleFactor, rounded and saturated (within one unit
// plus the 32f error of the exact result); length 1 scaling with halves
// rounded up; buffer sizes over the inner 32f context (created with hint 1);
// the statuses of creation and of every operation.
#include <climits>

#include "alloc_probe.h"
#include "dct_test_util.h"
#include "support/guarded.h"
#include "support/reference.h"
#include "support/threads.h"

namespace nuxs::test::dct {
namespace {

NuxStatus create16(bool inv, void** p, int n, int hint) {
    return inv ? nuxsDCTInvInitAlloc_16s((NuxsDCTInvSpec_16s**)p, n, hint)
               : nuxsDCTFwdInitAlloc_16s((NuxsDCTFwdSpec_16s**)p, n, hint);
}
NuxStatus free16(bool inv, void* p) {
    return inv ? nuxsDCTInvFree_16s((NuxsDCTInvSpec_16s*)p) : nuxsDCTFwdFree_16s((NuxsDCTFwdSpec_16s*)p);
}
NuxStatus size16(bool inv, const void* p, int* s) {
    return inv ? nuxsDCTInvGetBufSize_16s((const NuxsDCTInvSpec_16s*)p, s)
               : nuxsDCTFwdGetBufSize_16s((const NuxsDCTFwdSpec_16s*)p, s);
}
NuxStatus run16(bool inv, const Nux16s* x, Nux16s* y, const void* p, int sf, Nux8u* b) {
    return inv ? nuxsDCTInv_16s_Sfs(x, y, (const NuxsDCTInvSpec_16s*)p, sf, b)
               : nuxsDCTFwd_16s_Sfs(x, y, (const NuxsDCTFwdSpec_16s*)p, sf, b);
}

class Ctx16 : public OwnedContext {
public:
    Ctx16(bool inv, int n, int hint = 0)
        : OwnedContext([=](void** p) { return create16(inv, p, n, hint); }, [=](void* p) { return free16(inv, p); },
                       [=](const void* p, int* s) { return size16(inv, p, s); }) {}
};

// Round to nearest with ties to even and saturate.
Nux16s roundSat(long double v) {
    const long double r = nearbyintl(v);
    return r > 32767 ? Nux16s(32767) : r < -32768 ? Nux16s(-32768) : Nux16s(r);
}

TEST(Dct16s, ResultsWithinOneUnitOfTheExactScaledTransform) {
    for (int n : {2, 3, 4, 8, 12, 16, 64, 100, 101, 250, 1024}) {
        for (bool inv : {false, true}) {
            for (int hint : {0, 2}) {
                Ctx16 c(inv, n, hint);
                ASSERT_EQ(c.status(), nuxStsNoErr) << n;
                Rng r(std::uint64_t(n) * 5 + inv);
                const std::vector<Nux16s> x = r.ints<Nux16s>(std::size_t(n), -4000, 4000);
                const std::vector<long double> exact = referenceDct(std::vector<long double>(x.begin(), x.end()), inv);
                long double norm = 0;
                for (long double v : exact) norm += v * v;
                // The inner context was created with hint 1: never the real FFT.
                const long double err = bound<float>(n, pathOf(n, 1)) * sqrtl(norm);
                for (int sf : {0, 2, -3, 5}) {
                    std::vector<Nux16s> y(n);
                    ASSERT_EQ(run16(inv, x.data(), y.data(), c.get(), sf, nullptr), nuxStsNoErr);
                    const long double k = ldexpl(1, -sf);
                    for (int i = 0; i < n; ++i) {
                        const long double want = exact[i] * k;
                        const Nux16s w = roundSat(want);
                        EXPECT_LE(fabsl((long double)y[i] - w), 1 + err * k)
                            << "N=" << n << (inv ? " inverse" : " forward") << " sf " << sf << " at " << i;
                        if (want > 32767 + 1 + err * k) {
                            EXPECT_EQ(y[i], 32767);
                        }
                        if (want < -32768 - 1 - err * k) {
                            EXPECT_EQ(y[i], -32768);
                        }
                    }
                }
                // In place gives the same values.
                std::vector<Nux16s> y(n), z = x;
                ASSERT_EQ(run16(inv, x.data(), y.data(), c.get(), 1, nullptr), nuxStsNoErr);
                ASSERT_EQ(run16(inv, z.data(), z.data(), c.get(), 1, nullptr), nuxStsNoErr);
                EXPECT_EQ(z, y) << n;
            }
        }
    }
}

// Length 1: the sample times 2^-sf, halves rounded up, saturated (where the
// longer lengths would round 1 at sf 1 to the even 0).
TEST(Dct16s, LengthOneScalesWithHalvesRoundedUp) {
    struct Row {
        Nux16s x;
        int sf;
        Nux16s want;
    };
    const Row rows[] = {
        {3, 1, 2},       {-3, 1, -1},         {1, 1, 1},          {-1, 1, 0},         {6, 2, 2},
        {-6, 2, -1},     {5, 2, 1},           {40, 40, 0},        {-40, 40, 0},       {32767, 17, 0},
        {-32768, 17, 0}, {-32768, 15, -1},    {123, 0, 123},      {1234, -1, 2468},   {20000, -1, 32767},
        {-20000, -1, -32768}, {40, -40, 32767}, {-40, -40, -32768}, {0, -40, 0},     {7, INT_MAX, 0},
        {7, INT_MIN, 32767},  {-7, INT_MIN, -32768},
    };
    for (bool inv : {false, true}) {
        Ctx16 c(inv, 1, 2);
        ASSERT_EQ(c.status(), nuxStsNoErr);
        EXPECT_EQ(c.bufSize(), 0);
        for (const Row& r : rows) {
            Nux16s y = 99;
            ASSERT_EQ(run16(inv, &r.x, &y, c.get(), r.sf, nullptr), nuxStsNoErr);
            EXPECT_EQ(y, r.want) << r.x << " sf " << r.sf;
        }
        // The buffer is not used: NULL and no memory are fine.
        MallocFailsAfter none(0);
        Nux16s y = 0;
        const Nux16s x = 9;
        EXPECT_EQ(run16(inv, &x, &y, c.get(), 0, nullptr), nuxStsNoErr);
        EXPECT_EQ(y, 9);
    }
}

// 4N + 16 bytes for the converted signal and the inner 32f context's own
// size, whose path is that of hint 1 whatever the caller's hint.
TEST(Dct16s, WorkBufferOverTheInnerContext) {
    for (int n : {2, 8, 3, 100, 16, 1024, 4096, 101, 1000}) {
        for (bool inv : {false, true}) {
            Ctx16 c(inv, n, 2);
            ASSERT_EQ(c.status(), nuxStsNoErr);
            Ctx<float> inner(inv, n, 1);
            EXPECT_EQ(c.bufSize(), 4 * n + 16 + inner.bufSize()) << n;
            if (n >= 1024 && (n & (n - 1)) == 0) {
                EXPECT_EQ(inner.bufSize(), 4 * n + 16) << "Lee, not the real FFT";
            }
            // Exactly that many bytes at any address give the bits of an
            // allocated buffer.
            Rng r{std::uint64_t(n)};
            const std::vector<Nux16s> x = r.ints<Nux16s>(std::size_t(n), -32768, 32767);
            std::vector<Nux16s> want(n), got(n);
            ASSERT_EQ(run16(inv, x.data(), want.data(), c.get(), 0, nullptr), nuxStsNoErr);
            for (int off : {0, 3, 8, 13}) {
                Guarded<Nux8u> buf(std::size_t(c.bufSize()), std::size_t(off));
                ASSERT_EQ(run16(inv, x.data(), got.data(), c.get(), 0, buf.data()), nuxStsNoErr);
                EXPECT_EQ(got, want) << n << " offset " << off;
                EXPECT_GUARDS(buf);
            }
        }
    }
}

TEST(Dct16s, CreationStatusesAndSizesThatDoNotFit) {
    for (bool inv : {false, true}) {
        void* sentinel = reinterpret_cast<void*>(std::uintptr_t(0x1234));
        EXPECT_EQ(create16(inv, nullptr, 8, 0), nuxStsNullPtrErr);
        EXPECT_EQ(create16(inv, nullptr, 0, 0), nuxStsNullPtrErr);
        for (int n : {0, -1, INT_MIN}) {
            void* p = sentinel;
            EXPECT_EQ(create16(inv, &p, n, 0), nuxStsSizeErr);
            EXPECT_EQ(p, sentinel);
        }
        // 4N + 16 + 4N + 16 bytes do not fit from N = 2^28: -9 before anything
        // is built.
        for (int n : {1 << 28, (1 << 28) + 1, INT_MAX})
            expectRefusedAtOnce([=](void** p) { return create16(inv, p, n, 0); }, std::to_string(n));
        // Every allocation failure of creation, the inner context's included.
        for (int n : {1, 7, 64, 1000})
            expectEveryAllocationFailureReleases([=](void** p) { return create16(inv, p, n, 0); },
                                                 [=](void* p) { return free16(inv, p); }, std::to_string(n));
    }
}

// The operations' statuses in their order (context -8, its kind -17, the
// source and the destination -8, the call's own buffer -9), nothing written
// on failure; a failing inner transform leaves the destination.
TEST(Dct16s, OperationStatusesAndNothingWrittenOnFailure) {
    const int n = 100;
    for (bool inv : {false, true}) {
        Ctx16 c(inv, n), other(!inv, n);
        Ctx<float> plain(inv, n);
        std::vector<Nux32u> zeroed(16, 0);
        Guarded<Nux16s> x(n), y(n);
        for (int i = 0; i < n; ++i) x[i] = Nux16s(i * 37 - 1500);
        y.fillPattern();
        EXPECT_EQ(run16(inv, x.data(), y.data(), nullptr, 0, nullptr), nuxStsNullPtrErr);
        for (const void* o : {other.get(), plain.get(), static_cast<const void*>(zeroed.data())}) {
            EXPECT_EQ(run16(inv, x.data(), y.data(), o, 0, nullptr), nuxStsContextMatchErr);
            EXPECT_EQ(run16(inv, nullptr, nullptr, o, 0, nullptr), nuxStsContextMatchErr);
            int size = 5;
            EXPECT_EQ(size16(inv, o, &size), nuxStsContextMatchErr);
            EXPECT_EQ(size, 5);
            EXPECT_EQ(free16(inv, const_cast<void*>(o)), nuxStsContextMatchErr);
        }
        EXPECT_EQ(run16(inv, nullptr, y.data(), c.get(), 0, nullptr), nuxStsNullPtrErr);
        EXPECT_EQ(run16(inv, x.data(), nullptr, c.get(), 0, nullptr), nuxStsNullPtrErr);
        int size = 5;
        EXPECT_EQ(size16(inv, nullptr, &size), nuxStsNullPtrErr);
        EXPECT_EQ(size16(inv, c.get(), nullptr), nuxStsNullPtrErr);
        EXPECT_EQ(free16(inv, nullptr), nuxStsNullPtrErr);
        {
            MallocFailsAfter none(0);
            EXPECT_EQ(run16(inv, x.data(), y.data(), c.get(), 0, nullptr), nuxStsMemAllocErr);
        }
        EXPECT_TRUE(y.untouched());
        // A copy of the record whose inner context is a zeroed record.
        struct Record {
            Nux32u id;
            Nux32s len, hint, bufSize;
            void* inner;
        } copy;
        std::memcpy(&copy, c.get(), sizeof copy);
        copy.inner = zeroed.data();
        EXPECT_EQ(run16(inv, x.data(), y.data(), &copy, 0, nullptr), nuxStsContextMatchErr);
        EXPECT_TRUE(y.untouched());
        EXPECT_GUARDS(y);
    }
}

TEST(Dct16s, SharedContextServesThreadsAtOnce) {
    const int n = 1000;
    Ctx16 c(false, n);
    ASSERT_EQ(c.status(), nuxStsNoErr);
    std::vector<std::vector<Nux16s>> in(kSharedThreads);
    for (int t = 0; t < kSharedThreads; ++t) in[t] = Rng(std::uint64_t(t)).ints<Nux16s>(n, -9000, 9000);
    expectSharedCallsMatchAlone<Nux16s>(
        20, [&](int) { return std::size_t(n); },
        [&](int t, Nux16s* out) { return run16(false, in[t].data(), out, c.get(), t - 3, nullptr); });
}

}  // namespace
}  // namespace nuxs::test::dct
