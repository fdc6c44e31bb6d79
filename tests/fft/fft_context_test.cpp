// Contexts of the floating-point FFT kinds: the status order of creation,
// allocation failures, the normalisation fields, the form of the
// bit-reversal table and the release and size query, for both precisions;
// the single-precision tables by kind and order and the work-buffer sizes
// (the double-precision ones are in fft64_context_test.cpp).
#include <gtest/gtest.h>

#include <cmath>

#include "fft/fft64f.h"
#include "fft_kinds.h"
#include "fft_precision.h"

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

// ---- what both precisions share: one creation body over precision traits ----

template <class S>
struct ContextPrec;
template <>
struct ContextPrec<float> {
    using Record = FFTSpec_32f;
    static constexpr Kind kKinds[] = {Kind::C32fc, Kind::C32f, Kind::R32f};
    static constexpr int kFirstImpossible = 28;      // complex order; real one more
    static constexpr int kLargestNormalised = 20;
    static constexpr int kLastGatheringInterleaved = 15, kLastGatheringSplit = 16;
};
template <>
struct ContextPrec<double> {
    using Record = FFTSpec_64f;
    static constexpr Kind kKinds[] = {Kind::C64fc, Kind::C64f, Kind::R64f};
    static constexpr int kFirstImpossible = 27;  // the level-0 twiddle matrix takes 2^31 bytes or more
    static constexpr int kLargestNormalised = 15;
    static constexpr int kLastGatheringInterleaved = 14, kLastGatheringSplit = 14;
};

template <class S>
class FftContextOf : public ::testing::Test {
protected:
    using P = ContextPrec<S>;
    static const typename P::Record* record(const void* p) { return static_cast<const typename P::Record*>(p); }
};
TYPED_TEST_SUITE(FftContextOf, FftPrecisions, FftPrecisionName);

TYPED_TEST(FftContextOf, OrdersPastTheAllocatorFailWithMemAlloc) {
    using P = typename TestFixture::P;
    const Kind c = P::kKinds[0], split = P::kKinds[1], real = P::kKinds[2];
    // Complex orders from kFirstImpossible and real orders from one more pass
    // the order check but can never be allocated.
    for (int order = P::kFirstImpossible; order <= 30; ++order) {
        void* spec = nullptr;
        EXPECT_EQ(create(c, &spec, order, 8), nuxStsMemAllocErr) << order;
        EXPECT_EQ(create(split, &spec, order, 8), nuxStsMemAllocErr) << order;
        if (order > P::kFirstImpossible) {
            EXPECT_EQ(create(real, &spec, order, 8), nuxStsMemAllocErr) << order;
        }
        EXPECT_EQ(spec, nullptr);
    }
}

TYPED_TEST(FftContextOf, NormalisationFieldsAndHint) {
    using P = typename TestFixture::P;
    using S = TypeParam;
    const struct {
        int flag;
        Nux32s fwd, inv;
    } flags[] = {{1, 1, 0}, {2, 0, 1}, {4, 1, 1}, {8, 0, 0}};
    for (Kind k : P::kKinds)
        for (int order : {0, 1, 3, 4, 7, P::kLargestNormalised})
            for (const auto& f : flags) {
                void* spec = nullptr;
                ASSERT_EQ(create(k, &spec, order, f.flag, -77), nuxStsNoErr);
                const auto* r = TestFixture::record(spec);
                const double n = std::ldexp(1.0, order);
                // 1/N in the precision (exact), 1/sqrt(N) in double, then rounded.
                const S expected = f.flag == 8 ? S(0) : f.flag == 4 ? S(1.0 / std::sqrt(n)) : S(1) / S(n);
                EXPECT_EQ(r->id, idOf(k));
                EXPECT_EQ(r->order, order);
                EXPECT_EQ(r->fwdScaled, f.fwd);
                EXPECT_EQ(r->invScaled, f.inv);
                EXPECT_TRUE(sameBits(r->scale, expected)) << name(k) << " order " << order << " flag " << f.flag;
                EXPECT_EQ(r->hint, -77);
                EXPECT_EQ(release(k, spec), nuxStsNoErr);
            }
    // 1.0 divided by the rounded square root of 2; 2^-20 exactly.
    void* spec = nullptr;
    ASSERT_EQ(create(P::kKinds[0], &spec, 1, 4), nuxStsNoErr);
    EXPECT_TRUE(sameBits(TestFixture::record(spec)->scale, S(0.7071067811865475)));
    release(P::kKinds[0], spec);
    ASSERT_EQ(create(P::kKinds[2], &spec, 20, 1), nuxStsNoErr);
    EXPECT_TRUE(sameBits(TestFixture::record(spec)->scale, S(0x1p-20)));
    release(P::kKinds[2], spec);
}

// The bit-reversal form follows the kernels: sequential where the whole
// transform gathers by itself, the pair list where the entry point permutes
// first.  Sequential: 0, 2 rev(1), ...; pair list: a pair (4, 4 rev(1)) first.
TYPED_TEST(FftContextOf, BitReversalFormByKind) {
    using P = typename TestFixture::P;
    auto entries = [](Kind k, int order) {
        void* spec = nullptr;
        EXPECT_EQ(create(k, &spec, order, 8), nuxStsNoErr);
        const auto* t = static_cast<const Nux32s*>(TestFixture::record(spec)->table[nuxs::fft::slot(8)]);
        std::vector<Nux32s> v(t, t + 4);
        release(k, spec);
        return v;
    };
    const auto revOf1 = [](int order) { return Nux32s(1) << (order - 3); };  // M/2 for the complex order
    const int c = P::kLastGatheringInterleaved, s = P::kLastGatheringSplit;
    EXPECT_EQ(entries(P::kKinds[0], c)[1], 2 * revOf1(c));
    EXPECT_EQ(entries(P::kKinds[0], c + 1)[0], 4);
    EXPECT_EQ(entries(P::kKinds[0], c + 1)[1], 4 * revOf1(c + 1));
    EXPECT_EQ(entries(P::kKinds[1], s)[1], 2 * revOf1(s));
    EXPECT_EQ(entries(P::kKinds[1], s + 1)[1], 4 * revOf1(s + 1));
    EXPECT_EQ(entries(P::kKinds[2], c + 1)[1], 2 * revOf1(c));  // the complex order of the real one
    EXPECT_EQ(entries(P::kKinds[2], c + 2)[1], 4 * revOf1(c + 1));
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
