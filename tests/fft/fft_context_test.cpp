// Contexts of the single-precision FFT: the record's fields and tables by
// kind and order and the work-buffer sizes; and, for the floating-point
// kinds of both precisions, the status order of creation, allocation
// failures, and the release and size query of each kind.
#include <gtest/gtest.h>

#include <cmath>

#include "fft/fft32f.h"
#include "fft_kinds.h"
#include "fft_test_util.h"

namespace {

using namespace nuxs::test;
using nuxs::fft::FloatSpec;

using namespace nuxs::test::fftkinds;
// The single-precision kinds, whose records this file reads.
const Kind kKinds[] = {Kind::C32fc, Kind::C32f, Kind::R32f};
const FFTSpec_32f* record(const void* p) { return static_cast<const FFTSpec_32f*>(p); }

// ---- creation statuses, in the order they are tested ----

struct CreateCase {
    int order, flag;
    bool nullResult;
    long mallocBudget;  // -1: memory available
    NuxStatus expected;
};

TEST(FftContext, CreationChecksInOrder) {
    const CreateCase cases[] = {
        {5, 1, true, -1, nuxStsNullPtrErr},   // ppSpec first, even before the order
        {31, 1, true, -1, nuxStsNullPtrErr},  //
        {-1, 1, false, -1, nuxStsFftOrderErr},
        {31, 1, false, -1, nuxStsFftOrderErr},
        {31, 3, false, 0, nuxStsFftOrderErr},  // the order is tested before any allocation
        {5, 3, false, -1, nuxStsFftFlagErr},
        {5, 0, false, -1, nuxStsFftFlagErr},
        {5, 5, false, -1, nuxStsFftFlagErr},
        {5, 16, false, -1, nuxStsFftFlagErr},
        {0, 16, false, -1, nuxStsFftFlagErr},
        {0, -1, false, -1, nuxStsFftFlagErr},
        {5, 3, false, 0, nuxStsMemAllocErr},  // the record comes before the flag
        {0, 8, false, 0, nuxStsMemAllocErr},
        {30, 1, false, -1, nuxStsMemAllocErr},  // past what the allocator can express
    };
    for (Kind k : kAllKinds)
        for (const CreateCase& c : cases) {
            void* spec = reinterpret_cast<void*>(std::uintptr_t(0x1234));
            NuxStatus st;
            {
                MallocFailsAfter fail(c.mallocBudget);
                st = create(k, c.nullResult ? nullptr : &spec, c.order, c.flag);
            }
            EXPECT_EQ(st, c.expected) << name(k) << " order " << c.order << " flag " << c.flag;
            EXPECT_EQ(spec, reinterpret_cast<void*>(std::uintptr_t(0x1234))) << "written on failure";
        }
}

TEST(FftContext, OrdersPastTheAllocatorFailWithMemAlloc) {
    // Complex orders 28..30 and real orders 29, 30 pass the order check but
    // can never be allocated; real order 28 (complex 27) is possible.
    for (int order : {28, 29, 30}) {
        void* spec = nullptr;
        EXPECT_EQ(create(Kind::C32fc, &spec, order, 8), nuxStsMemAllocErr) << order;
        EXPECT_EQ(create(Kind::C32f, &spec, order, 8), nuxStsMemAllocErr) << order;
        if (order >= 29) {
            EXPECT_EQ(create(Kind::R32f, &spec, order, 8), nuxStsMemAllocErr) << order;
        }
        EXPECT_EQ(spec, nullptr);
    }
}

// Every allocation of creation, made to fail in turn, gives -9 and leaves
// nothing allocated (the sanitizer build checks for leaks).
TEST(FftContext, EveryFailedAllocationIsReportedAndReleased) {
    const struct {
        Kind kind;
        int order;
    } cases[] = {{Kind::C32fc, 4}, {Kind::C32fc, 16}, {Kind::C32fc, 17}, {Kind::C32f, 16},
                 {Kind::C32f, 17}, {Kind::R32f, 4},   {Kind::R32f, 17},  {Kind::R32f, 18},
                 {Kind::C64fc, 4}, {Kind::C64fc, 15}, {Kind::C64fc, 19}, {Kind::C64f, 15},
                 {Kind::R64f, 4},  {Kind::R64f, 16},  {Kind::R64f, 20}};
    for (const auto& c : cases) {
        long budget = 0;
        for (;; ++budget) {
            void* spec = nullptr;
            NuxStatus st;
            {
                MallocFailsAfter fail(budget);
                st = create(c.kind, &spec, c.order, 4);
            }
            if (st == nuxStsNoErr) {
                EXPECT_EQ(release(c.kind, spec), nuxStsNoErr);
                break;
            }
            EXPECT_EQ(st, nuxStsMemAllocErr) << name(c.kind) << " order " << c.order << " budget " << budget;
            EXPECT_EQ(spec, nullptr);
            ASSERT_LT(budget, 20);
        }
        EXPECT_GE(budget, 3) << name(c.kind) << " order " << c.order << ": record and tables";
    }
}

// ---- the record ----

TEST(FftContext, NormalisationFieldsAndHint) {
    const struct {
        int flag;
        Nux32s fwd, inv;
    } flags[] = {{1, 1, 0}, {2, 0, 1}, {4, 1, 1}, {8, 0, 0}};
    for (Kind k : kKinds)
        for (int order : {0, 1, 3, 4, 7, 20})
            for (const auto& f : flags) {
                void* spec = nullptr;
                ASSERT_EQ(create(k, &spec, order, f.flag, -77), nuxStsNoErr);
                const FFTSpec_32f* r = record(spec);
                const double n = std::ldexp(1.0, order);
                const Nux32f expected = f.flag == 8 ? 0.0f
                                        : f.flag == 4 ? Nux32f(1.0 / std::sqrt(n))
                                                      : 1.0f / Nux32f(n);
                EXPECT_EQ(r->id, idOf(k));
                EXPECT_EQ(r->order, order);
                EXPECT_EQ(r->fwdScaled, f.fwd);
                EXPECT_EQ(r->invScaled, f.inv);
                EXPECT_TRUE(sameBits(r->scale, expected)) << name(k) << " order " << order << " flag " << f.flag;
                EXPECT_EQ(r->hint, -77);
                EXPECT_EQ(release(k, spec), nuxStsNoErr);
            }
}

// Which tables a context owns (fields 8, 9, 12..19) and the buffer size.
struct Layout {
    Kind kind;
    int order;
    int bufSize;
    bool bitRev, twiddle, real, plan;
};

TEST(FftContext, TablesAndBufferSizeByKindAndOrder) {
    const Layout cases[] = {
        {Kind::C32fc, 0, 0, false, false, false, false},  {Kind::C32fc, 3, 0, false, false, false, false},
        {Kind::C32fc, 4, 144, true, true, false, false},   {Kind::C32fc, 15, 262160, true, true, false, false},
        {Kind::C32fc, 16, 524304, true, true, false, false}, {Kind::C32fc, 17, 524560, true, true, false, true},
        {Kind::C32fc, 18, 524816, true, true, false, true}, {Kind::C32fc, 19, 524560, true, true, false, true},
        {Kind::C32fc, 20, 524816, true, true, false, true}, {Kind::C32fc, 21, 525328, true, true, false, true},
        {Kind::C32fc, 22, 526352, true, true, false, true}, {Kind::C32f, 3, 0, false, false, false, false},
        {Kind::C32f, 4, 144, true, true, false, false},     {Kind::C32f, 16, 524304, true, true, false, false},
        {Kind::C32f, 17, 524560, true, true, false, true},  {Kind::C32f, 20, 524816, true, true, false, true},
        {Kind::R32f, 0, 0, false, false, false, false},     {Kind::R32f, 3, 0, false, false, false, false},
        {Kind::R32f, 4, 80, true, true, true, false},       {Kind::R32f, 5, 144, true, true, true, false},
        {Kind::R32f, 17, 524304, true, true, true, false},  {Kind::R32f, 18, 524560, true, true, true, true},
        {Kind::R32f, 21, 524816, true, true, true, true},
    };
    for (const Layout& c : cases) {
        void* spec = nullptr;
        ASSERT_EQ(create(c.kind, &spec, c.order, 8), nuxStsNoErr);
        int size = -1;
        EXPECT_EQ(bufSize(c.kind, spec, &size), nuxStsNoErr);
        EXPECT_EQ(size, c.bufSize) << name(c.kind) << " order " << c.order;
        const FFTSpec_32f* r = record(spec);
        EXPECT_EQ(r->table[nuxs::fft::kBitRev] != nullptr, c.bitRev) << name(c.kind) << c.order;
        EXPECT_EQ(r->table[nuxs::fft::kTwiddle] != nullptr, c.twiddle) << name(c.kind) << c.order;
        EXPECT_EQ(r->table[nuxs::fft::kRealFwd] != nullptr, c.real);
        EXPECT_EQ(r->table[nuxs::fft::kRealInv] != nullptr, c.real);
        EXPECT_EQ(r->table[nuxs::fft::kColTwiddle] != nullptr, c.plan);
        EXPECT_EQ(r->table[nuxs::fft::kMatrix] != nullptr, c.plan);
        for (int f : {10, 11, 15, 16, 18, 19}) EXPECT_EQ(r->table[nuxs::fft::slot(f)], nullptr) << "field " << f;
        EXPECT_EQ(release(c.kind, spec), nuxStsNoErr);
    }
}

// The bit-reversal form follows the kernels: sequential where the whole
// transform gathers by itself (interleaved up to 15, split up to 16), the
// pair list where the entry point permutes first.
TEST(FftContext, BitReversalFormByKind) {
    auto firstEntries = [](Kind k, int order) {
        void* spec = nullptr;
        EXPECT_EQ(create(k, &spec, order, 8), nuxStsNoErr);
        const auto* t = static_cast<const Nux32s*>(record(spec)->table[nuxs::fft::kBitRev]);
        std::vector<Nux32s> v(t, t + 4);
        release(k, spec);
        return v;
    };
    // Sequential: 0, 2 rev(1), ...; pair list: a pair (4, 4 rev(1)) first.
    const Nux32s m15 = 1 << 12, m16 = 1 << 13, m17 = 1 << 14;  // M/2 = value of rev(1)
    EXPECT_EQ(firstEntries(Kind::C32fc, 15)[1], 2 * m15);
    EXPECT_EQ(firstEntries(Kind::C32fc, 16)[0], 4);
    EXPECT_EQ(firstEntries(Kind::C32fc, 16)[1], 4 * m16);
    EXPECT_EQ(firstEntries(Kind::C32f, 16)[1], 2 * m16);
    EXPECT_EQ(firstEntries(Kind::C32f, 17)[1], 4 * m17);
    EXPECT_EQ(firstEntries(Kind::R32f, 16)[1], 2 * m15);  // complex order 15
    EXPECT_EQ(firstEntries(Kind::R32f, 17)[1], 4 * m16);  // complex order 16
}

// ---- release and size query ----

TEST(FftContext, ReleaseAndSizeQueryAcceptOnlyTheirKind) {
    for (Kind k : kAllKinds)
        for (Kind other : kAllKinds) {
            void* spec = nullptr;
            ASSERT_EQ(create(other, &spec, 5, 8), nuxStsNoErr);
            int size = -5;
            if (other != k) {
                EXPECT_EQ(bufSize(k, spec, &size), nuxStsContextMatchErr) << name(k) << " on " << name(other);
                EXPECT_EQ(size, -5);
                EXPECT_EQ(release(k, spec), nuxStsContextMatchErr);
                EXPECT_EQ(*static_cast<const Nux32s*>(spec), idOf(other)) << "released";
            }
            EXPECT_EQ(bufSize(other, spec, nullptr), nuxStsNullPtrErr);
            EXPECT_EQ(release(other, spec), nuxStsNoErr);
        }
    // A context of the integer kinds.
    NuxsFFTSpec_C_16sc* integer = nullptr;
    ASSERT_EQ(nuxsFFTInitAlloc_C_16sc(&integer, 5, 8, 0), nuxStsNoErr);
    for (Kind k : kAllKinds) {
        int size = -5;
        EXPECT_EQ(bufSize(k, integer, &size), nuxStsContextMatchErr) << name(k);
        EXPECT_EQ(release(k, integer), nuxStsContextMatchErr) << name(k);
        EXPECT_EQ(size, -5);
        EXPECT_EQ(bufSize(k, nullptr, &size), nuxStsNullPtrErr);
        EXPECT_EQ(bufSize(k, nullptr, nullptr), nuxStsNullPtrErr);
        EXPECT_EQ(release(k, nullptr), nuxStsNullPtrErr);
    }
    EXPECT_EQ(nuxsFFTFree_C_16sc(integer), nuxStsNoErr);
}

}  // namespace
