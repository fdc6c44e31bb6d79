// Construction and release of single-rate states: the size query's figures,
// the FFT thresholds, Init in caller memory at every alignment, the argument
// checks, sizes that do not fit, allocation failures, and Free.
#include <algorithm>
#include <climits>

#include "fir_test_util.h"

using namespace nuxs::test::fir;

namespace {

// The header of the 32-bit layout is 112 bytes; with 8-byte pointers the 25
// fields take 160.
constexpr int kHeader = sizeof(void*) == 4 ? 112 : 160;

// Size query: the figures for 1 tap and one thread, term by term (header,
// reversed taps, delay buffer, replicated taps, scratch term, thread or
// slack term), and what each further thread adds.
TEST(FirConstruct, SizeQueryFigures) {
    struct Row {
        const char* name;
        NuxStatus (*size)(int, int*);
        int oneTap;
        int perThread;
    } rows[] = {
        {"_32f", nuxsFIRGetStateSize_32f, kHeader + 16 + 32 + 64 + 16384 + 16, 16},
        {"32f_16s", nuxsFIRGetStateSize32f_16s, kHeader + 16 + 32 + 64 + 16384 + 16, 16},
        {"_32fc", nuxsFIRGetStateSize_32fc, kHeader + 16 + 64 + 288 + 32768 + 16, 16},
        {"32fc_16sc", nuxsFIRGetStateSize32fc_16sc, kHeader + 16 + 64 + 288 + 32768 + 16, 16},
        {"_64f", nuxsFIRGetStateSize_64f, kHeader + 16 + 64 + 32 + 32767 + 16, 16},
        {"64f_32f", nuxsFIRGetStateSize64f_32f, kHeader + 16 + 64 + 32 + 32767 + 16, 16},
        {"64f_32s", nuxsFIRGetStateSize64f_32s, kHeader + 16 + 64 + 32 + 32767 + 16, 16},
        {"64f_16s", nuxsFIRGetStateSize64f_16s, kHeader + 16 + 64 + 32 + 32767 + 16, 16},
        {"_64fc", nuxsFIRGetStateSize_64fc, kHeader + 16 + 112 + 32 + 65536 + 16, 0},
        {"64fc_32fc", nuxsFIRGetStateSize64fc_32fc, kHeader + 16 + 112 + 32 + 65536 + 16, 0},
        {"64fc_32sc", nuxsFIRGetStateSize64fc_32sc, kHeader + 16 + 112 + 32 + 65536 + 16, 0},
        {"64fc_16sc", nuxsFIRGetStateSize64fc_16sc, kHeader + 16 + 112 + 32 + 65536 + 16, 0},
    };
    for (const Row& r : rows) {
        int one = 0, four = 0;
        {
            ScopedThreads t(1);
            ASSERT_EQ(r.size(1, &one), nuxStsNoErr) << r.name;
        }
        {
            ScopedThreads t(4);
            ASSERT_EQ(r.size(1, &four), nuxStsNoErr) << r.name;
        }
        EXPECT_EQ(one, r.oneTap) << r.name;
        EXPECT_EQ(four - one, 3 * r.perThread) << r.name;
    }
}

enum class Kind { f32, fc32, f64, fc64 };

// The size query's formula for L taps and T threads, written out per taps type.
long long querySize(Kind k, long long L, long long T) {
    auto r16 = [](long long x) { return (x + 15) & ~15LL; };
    const long long e = k == Kind::f32 ? 4 : k == Kind::fc64 ? 16 : 8;
    const long long a = r16(L * e), b = r16((3 * L + 4) * e);
    switch (k) {
        case Kind::f32: return kHeader + a + b + 4 * a + 16384 + 16 * T;
        case Kind::fc32: return kHeader + a + b + 12 * a + 96 + 32768 + 16 * T;
        case Kind::f64: return kHeader + a + b + 2 * a + 32767 + 16 * T;
        case Kind::fc64: return kHeader + a + b + 2 * a + 65536 + 16;
    }
    return 0;
}

int gSentinel;

// Sizes are formed in 64 bits: the largest tap count whose size fits a
// signed 32-bit count gets it, the next one -9, and so do 2^30 taps (whose
// FFT order search had no end) from the size query, Init and InitAlloc at
// once, with nothing read or written.
TEST(FirConstruct, SizesBeyondTheCountAreRefused) {
    ScopedThreads t(2);
    struct Row {
        const char* name;
        Kind kind;
        NuxStatus (*size)(int, int*);
    } rows[] = {{"32f", Kind::f32, nuxsFIRGetStateSize_32f},
                {"32fc", Kind::fc32, nuxsFIRGetStateSize_32fc},
                {"64f", Kind::f64, nuxsFIRGetStateSize_64f},
                {"64fc", Kind::fc64, nuxsFIRGetStateSize_64fc}};
    for (const Row& r : rows) {
        long long lo = 1, hi = 1LL << 31;  // querySize(lo) fits, querySize(hi) does not
        while (hi - lo > 1) {
            const long long mid = (lo + hi) / 2;
            (querySize(r.kind, mid, 2) <= INT_MAX ? lo : hi) = mid;
        }
        int size = -1;
        ASSERT_EQ(r.size(int(lo), &size), nuxStsNoErr) << r.name;
        EXPECT_EQ(size, querySize(r.kind, lo, 2)) << r.name;
        size = -1;
        EXPECT_EQ(r.size(int(lo) + 1, &size), nuxStsMemAllocErr) << r.name;
        EXPECT_EQ(r.size(1 << 30, &size), nuxStsMemAllocErr) << r.name;
        EXPECT_EQ(size, -1) << r.name;
    }

    // The taps vectors are far shorter than the tap counts: a read would be reported.
    auto* const sentinel = reinterpret_cast<NuxsFIRState_32f*>(&gSentinel);
    const Nux32f taps[4] = {1, 2, 3, 4};
    NuxsFIRState_32f* p = sentinel;
    EXPECT_EQ(nuxsFIRInitAlloc_32f(&p, taps, 1 << 30, nullptr), nuxStsMemAllocErr);
    EXPECT_EQ(p, sentinel);
    Buffer<Nux8u> mem(256, 0);
    mem.fillPattern();
    EXPECT_EQ(nuxsFIRInit_32f(&p, taps, 1 << 30, nullptr, mem.data()), nuxStsMemAllocErr);
    EXPECT_EQ(p, sentinel);
    EXPECT_TRUE(mem.untouched());
    const Nux64fc ctaps[2] = {};
    NuxsFIRState64fc_16sc* q = nullptr;
    EXPECT_EQ(nuxsFIRInitAlloc64fc_16sc(&q, ctaps, INT_MAX, nullptr), nuxStsMemAllocErr);
    EXPECT_EQ(q, nullptr);

    // A tap count whose state the size query can describe but whose FFT
    // areas, one per thread, cannot fit one allocation.
    ScopedThreads wide(16);
    int fits = 0;
    ASSERT_EQ(nuxsFIRGetStateSize_32f((1 << 23) + 1, &fits), nuxStsNoErr);
    EXPECT_EQ(nuxsFIRInitAlloc_32f(&p, taps, (1 << 23) + 1, nullptr), nuxStsMemAllocErr);
    EXPECT_EQ(p, sentinel);
}

// Failed argument checks write nothing: pointers before the tap count.
TEST(FirConstruct, ArgumentChecks) {
    const Nux32f taps[2] = {1, 2};
    auto* const sentinel = reinterpret_cast<NuxsFIRState_32f*>(&gSentinel);
    NuxsFIRState_32f* p = sentinel;
    int size = -1;
    Nux8u mem[64];
    EXPECT_EQ(nuxsFIRGetStateSize_32f(0, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRGetStateSize_32f(0, &size), nuxStsFIRLenErr);
    EXPECT_EQ(nuxsFIRGetStateSize_32f(INT_MIN, &size), nuxStsFIRLenErr);
    EXPECT_EQ(size, -1);
    EXPECT_EQ(nuxsFIRInitAlloc_32f(nullptr, taps, 2, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRInitAlloc_32f(&p, nullptr, 0, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRInitAlloc_32f(&p, taps, 0, nullptr), nuxStsFIRLenErr);
    EXPECT_EQ(nuxsFIRInitAlloc_32f(&p, taps, -1, taps), nuxStsFIRLenErr);
    EXPECT_EQ(nuxsFIRInit_32f(nullptr, taps, 2, nullptr, mem), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRInit_32f(&p, nullptr, 2, nullptr, mem), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRInit_32f(&p, taps, 0, nullptr, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRInit_32f(&p, taps, 0, nullptr, mem), nuxStsFIRLenErr);
    EXPECT_EQ(p, sentinel);
}

template <class Tp>
class FirConstructTyped : public ::testing::Test {};
TYPED_TEST_SUITE(FirConstructTyped, TapsTypes);

// InitAlloc gives an FFT from the threshold of the taps type on, of length
// 2^(k+1) for the smallest k >= 2 with 2^k > L; Init never does.
TYPED_TEST(FirConstructTyped, FftThresholds) {
    using A = Api<TypeParam>;
    for (int L : {1, A::fftFrom - 1, A::fftFrom, 2 * A::fftFrom, 100, 1000}) {
        Built<A> alloc(L, 1), init(L, 1, false);
        int k = 2;
        while ((1 << k) <= L) ++k;
        EXPECT_EQ(alloc.r()->fftLen, L >= A::fftFrom ? 1 << (k + 1) : -1) << "L " << L;
        EXPECT_EQ(alloc.r()->pFFTSpec != nullptr, L >= A::fftFrom) << "L " << L;
        EXPECT_EQ(init.r()->fftLen, -1) << "L " << L;
        EXPECT_EQ(init.r()->pFFTSpec, nullptr);
        EXPECT_EQ(alloc.r()->isAllocated, 1);
        EXPECT_EQ(init.r()->isAllocated, 0);
    }
}

// Init in a block of exactly the queried size at every byte offset: the
// state starts at the first 16-byte boundary, and filtering through every
// area of it (one sample, blocks, in place through the scratch, the setters)
// stays inside the block.
TYPED_TEST(FirConstructTyped, InitStaysInsideTheQueriedSize) {
    using Tp = TypeParam;
    using A = Api<Tp>;
    for (int L : {1, 7, 40})
        for (std::size_t off = 0; off < 16; ++off) {
            int size = 0;
            ASSERT_EQ(A::size(L, &size), nuxStsNoErr);
            Buffer<Nux8u> mem(std::size_t(size), off);
            const std::vector<Tp> taps = randomVec<Tp>(L, 9);
            typename A::St* st = nullptr;
            ASSERT_EQ(A::init(&st, taps.data(), L, nullptr, mem.data()), nuxStsNoErr);
            const std::uintptr_t base = std::uintptr_t(mem.data());
            EXPECT_EQ(std::uintptr_t(st), (base + 15) & ~std::uintptr_t(15));
            Model m = Model::of(taps);
            for (int n : {1, 5000}) {
                std::vector<Tp> x = randomVec<Tp>(n, std::uint32_t(n)), y(n);
                ASSERT_EQ(A::filter(x.data(), y.data(), n, st), nuxStsNoErr);
                ASSERT_TRUE(callWithin(rec(st), m, x, y.data(), A::u));
                Tp one{};
                ASSERT_EQ(A::one(x[0], &one, st), nuxStsNoErr);
                ASSERT_TRUE(directWithin(&one, modelBlock(m, {toL(x[0])}), L, A::u));
                x = randomVec<Tp>(n, std::uint32_t(n + 1));
                std::vector<Tp> v = x;
                ASSERT_EQ(A::filterI(v.data(), n, st), nuxStsNoErr);
                for (int pos = 0; pos < n; pos += 4096) {
                    const std::vector<Tp> part(x.begin() + pos, x.begin() + std::min(n, pos + 4096));
                    ASSERT_TRUE(callWithin(rec(st), m, part, v.data() + pos, A::u));
                }
            }
            ASSERT_EQ(A::setTaps(taps.data(), st), nuxStsNoErr);
            ASSERT_EQ(A::setDly(st, nullptr), nuxStsNoErr);
            EXPECT_TRUE(mem.guardsIntact()) << "L " << L << " offset " << off;
            EXPECT_EQ(A::release(st), nuxStsNoErr);
        }
}

// InitAlloc when memory runs out at each allocation in turn (the FFT
// context's and the state's): -9, not the context's own status, with NULL
// in *ppState and nothing left allocated (the sanitizer build checks leaks).
TYPED_TEST(FirConstructTyped, AllocationFailures) {
    using Tp = TypeParam;
    using A = Api<Tp>;
    const std::vector<Tp> taps = randomVec<Tp>(100, 3);
    auto* const sentinel = reinterpret_cast<typename A::St*>(&gSentinel);
    NuxStatus st = nuxStsMemAllocErr;
    int failures = 0;
    for (long left = 0; st != nuxStsNoErr && left < 1000; ++left) {
        typename A::St* p = sentinel;
        {
            AllocationsLeft limit(left);
            st = A::initAlloc(&p, taps.data(), 100, nullptr);
        }
        if (st == nuxStsNoErr) {
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(A::release(p), nuxStsNoErr);
        } else {
            EXPECT_EQ(st, nuxStsMemAllocErr) << left << " allocations left";
            EXPECT_EQ(p, nullptr) << left << " allocations left";
            ++failures;
        }
    }
    EXPECT_EQ(st, nuxStsNoErr);
    EXPECT_GE(failures, 2);  // the context's tables and the state's block at least
}

// ---- release, for every pair -----------------------------------------------------------------
template <class P>
class FirFree : public ::testing::Test {};
TYPED_TEST_SUITE(FirFree, AllPairs);

TYPED_TEST(FirFree, ReleasesOnlyWhatInitAllocBuilt) {
    using P = TypeParam;
    EXPECT_EQ(P::release(nullptr), nuxStsNullPtrErr);
    FakeRecord foreign(0x46493039u), zeroed(0);
    const std::vector<Nux8u> before = foreign.bytes;
    EXPECT_EQ(P::release(foreign.as<typename P::St>()), nuxStsContextMatchErr);
    EXPECT_EQ(P::release(zeroed.as<typename P::St>()), nuxStsContextMatchErr);
    EXPECT_EQ(foreign.bytes, before);
    // Another pair's single-rate id.
    FakeRecord other(P::idSingle == 0x46493031u ? 0x46493032u : 0x46493031u);
    EXPECT_EQ(P::release(other.as<typename P::St>()), nuxStsContextMatchErr);
    // Multi-rate states of the pair: one from MRInitAlloc is released (the
    // sanitizer build reports a leak otherwise), one from MRInit is left as it was.
    using R = PairApi<typename P::Taps, typename P::Data>;
    const std::vector<typename P::Taps> mt = randomVec<typename P::Taps>(6, 4);
    typename P::St* multi = nullptr;
    ASSERT_EQ(R::mrInitAlloc(&multi, mt.data(), 6, 2, 1, 3, 0, nullptr), nuxStsNoErr);
    EXPECT_EQ(P::release(multi), nuxStsNoErr);
    int size = 0;
    ASSERT_EQ(R::mrSize(6, 2, 3, &size), nuxStsNoErr);
    std::vector<Nux8u> block(static_cast<std::size_t>(size));
    ASSERT_EQ(R::mrInit(&multi, mt.data(), 6, 2, 1, 3, 0, nullptr, block.data()), nuxStsNoErr);
    const std::vector<Nux8u> kept = block;
    EXPECT_EQ(P::release(multi), nuxStsNoErr);
    EXPECT_EQ(block, kept);

    // A state from Init is left as it was and stays usable.
    const int L = 20;
    Built<P> init(L, 5, false);
    const std::vector<Nux8u> image = init.mem;
    EXPECT_EQ(P::release(init.st), nuxStsNoErr);
    EXPECT_EQ(init.mem, image);
    std::vector<typename P::Taps> back(L);
    EXPECT_EQ(P::getTaps(init.st, back.data()), nuxStsNoErr);
    EXPECT_EQ(std::memcmp(back.data(), init.taps.data(), L * sizeof(back[0])), 0);
}

}  // namespace
