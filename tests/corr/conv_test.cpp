// Linear convolution: argument checks, the method each pair of lengths takes
// (read from the one scratch block the call asks for), results against the
// long-double convolution, the parallel blocks under 1 and 8 threads, the
// 16-bit scaling, failures, and the direct kernels.
#include "corr/kernels/conv.h"

#include <climits>

#include "core/fpu.h"
#include "corr_test.h"
#include "support/fpenv.h"

namespace nuxs::test::corr {
namespace {

NuxStatus conv(const Nux32f* a, int la, const Nux32f* b, int lb, Nux32f* d, int) {
    return nuxsConv_32f(a, la, b, lb, d);
}
NuxStatus conv(const Nux64f* a, int la, const Nux64f* b, int lb, Nux64f* d, int) {
    return nuxsConv_64f(a, la, b, lb, d);
}
NuxStatus conv(const Nux16s* a, int la, const Nux16s* b, int lb, Nux16s* d, int sf) {
    return nuxsConv_16s_Sfs(a, la, b, lb, d, sf);
}

template <class T>
class ConvTyped : public ::testing::Test {};
using ConvTypes = ::testing::Types<Nux32f, Nux64f, Nux16s>;
TYPED_TEST_SUITE(ConvTyped, ConvTypes);

// ---- checks ------------------------------------------------------------------------------
TYPED_TEST(ConvTyped, ChecksPointersThenLengthsAndWritesNothing) {
    using T = TypeParam;
    Buffer<T> a(4), b(4), d(8);
    d.fillPattern();
    struct Case {
        const T* a;
        int la;
        const T* b;
        int lb;
        T* d;
        NuxStatus want;
    } cases[] = {
        {nullptr, 0, b.data(), 4, d.data(), nuxStsNullPtrErr},  // a NULL pointer before a zero length
        {a.data(), 4, nullptr, 4, d.data(), nuxStsNullPtrErr},
        {a.data(), 4, b.data(), 4, nullptr, nuxStsNullPtrErr},
        {a.data(), 0, b.data(), 4, d.data(), nuxStsSizeErr},
        {a.data(), 4, b.data(), -1, d.data(), nuxStsSizeErr},
        {a.data(), INT_MIN, b.data(), 4, d.data(), nuxStsSizeErr},
        // The result length does not fit 32 bits: refused before anything is read.
        {a.data(), INT_MAX, b.data(), 2, d.data(), nuxStsSizeErr},
        {a.data(), (1 << 30) + 1, b.data(), (1 << 30) + 1, d.data(), nuxStsSizeErr},
        // One transform of more than 2^30 results, blocks for a shorter input
        // above 2^28: no FFT order serves them.
        {a.data(), (1 << 29) + 1, b.data(), (1 << 29) + 1, d.data(), nuxStsFftOrderErr},
        {a.data(), 3 * (1 << 28) + 3, b.data(), (1 << 28) + 1, d.data(), nuxStsFftOrderErr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(conv(c.a, c.la, c.b, c.lb, c.d, 0), c.want) << c.la << " x " << c.lb;
        EXPECT_TRUE(d.untouched() && d.guardsIntact());
    }
}

// ---- methods -----------------------------------------------------------------------------
enum class Method { Direct, One, Blocks };

struct Lengths {
    int len1, len2;
    Method method;
    int order;  // of the FFT methods
};

// Both sides of every threshold: D 511/512, S 63/64, L = 3S - 1 / 3S, the
// 4096-element chunks, the serial and parallel blocks, one block, three blocks.
const Lengths kLengths[] = {
    {1, 1, Method::Direct, 0},      {300, 212, Method::Direct, 0},   {300, 213, Method::One, 9},
    {213, 300, Method::One, 9},     {5000, 63, Method::Direct, 0},   {63, 5000, Method::Direct, 0},
    {449, 63, Method::Direct, 0},   {449, 64, Method::Blocks, 8},    {599, 200, Method::One, 10},
    {600, 200, Method::Blocks, 10}, {200, 600, Method::Blocks, 10},  {389, 130, Method::One, 10},
    {390, 130, Method::Blocks, 10}, {400, 129, Method::Blocks, 10},  {700, 700, Method::One, 11},
    {4095, 10, Method::Direct, 0},  {4096, 10, Method::Direct, 0},   {4097, 10, Method::Direct, 0},
    {8193, 33, Method::Direct, 0},  {4096, 100, Method::Blocks, 9},  {4097, 100, Method::Blocks, 9},
    {511, 1, Method::Direct, 0},    {1000, 300, Method::Blocks, 11}, {899, 300, Method::One, 11},
};

template <class T>
int workBytes(int order) {
    return sizeof(T) == 8 ? realWorkBytes64(order) : realWorkBytes32(order);
}

// The bytes of the call's one scratch block (0: none), threads = 1.
template <class T>
std::size_t scratchBytes(const Lengths& c) {
    using W = std::conditional_t<std::is_same_v<T, Nux64f>, Nux64f, Nux32f>;
    const long long L = std::max(c.len1, c.len2), S = std::min(c.len1, c.len2), D = L + S - 1;
    const auto up4 = [](long long n) { return (n + 3) / 4 * 4; };
    if (c.method == Method::Direct)
        return std::is_same_v<T, Nux16s> ? 4 * std::size_t(up4(D) + up4(std::min(L, 4096LL)) + up4(S)) : 0;
    const long long F = 1LL << c.order;
    const long long Wn = (workBytes<T>(c.order) + long(sizeof(W)) - 1) / long(sizeof(W));
    const long long n = c.method == Method::One ? 2 * F + Wn : (Wn + F) * 1 + F + 1;
    return std::size_t(n) * sizeof(W);
}

// The result against the long-double convolution: exact for the direct
// methods on integer data, within the FFT bound otherwise.
template <class T>
void expectConv(const std::vector<T>& got, const std::vector<T>& a, const std::vector<T>& b, Method m, int order,
                int sf = 0) {
    const auto ref = convRef(a, b);
    if constexpr (std::is_same_v<T, Nux16s>) {
        std::vector<Nux16s> want(ref.size());
        for (std::size_t i = 0; i < ref.size(); ++i) want[i] = round16(ref[i].value, sf);
        if (m == Method::Direct) {
            EXPECT_EQ(got, want);
        } else {
            ld err = 0;  // against the scaled exact value, saturated
            for (std::size_t i = 0; i < ref.size(); ++i)
                err += std::pow(ld(got[i]) - std::clamp(std::ldexp(ref[i].value, -sf), -32768.0L, 32767.0L), 2);
            const ld bound =
                std::ldexp(8 * order * 0x1p-24L * norm2Of(a) * norm2Of(b), -sf) + 0.5L * std::sqrt(ld(ref.size()));
            EXPECT_LE(std::sqrt(err), bound);
        }
    } else {
        if (m == Method::Direct) {
            EXPECT_TRUE(withinDirectBound(got, ref));
        } else {
            EXPECT_TRUE(withinFftBound(got, ref, norm2Of(a), norm2Of(b), order));
        }
    }
}

TYPED_TEST(ConvTyped, EachLengthPairTakesItsMethodAndScratch) {
    using T = TypeParam;
    const ScopedThreads one(1);
    Rng rng(41);
    for (const Lengths& c : kLengths) {
        SCOPED_TRACE(::testing::Message() << c.len1 << " x " << c.len2);
        const auto a = randomData<T>(c.len1, rng), b = randomData<T>(c.len2, rng);
        const Buffer<T> pa(a, 0), pb(b, 0);
        Buffer<T> d(c.len1 + c.len2 - 1);
        const auto sizes = mallocsOf([&] { ASSERT_EQ(conv(pa.data(), c.len1, pb.data(), c.len2, d.data(), 0), 0); });
        const std::size_t want = scratchBytes<T>(c);
        if (want == 0) {
            EXPECT_TRUE(sizes.empty()) << "the floating-point direct method allocates nothing";
        } else {
            EXPECT_TRUE(contains(sizes, allocatorRequest(want))) << "no scratch block of " << want << " bytes";
        }
        EXPECT_TRUE(d.guardsIntact());
        expectConv(d.vec(), a, b, c.method, c.order);
    }
}

// The direct method on integer data is exact, chunked or not; the swapped
// call (equal lengths take the first input as the longer) agrees.
TYPED_TEST(ConvTyped, DirectMethodIsExactOnIntegers) {
    using T = TypeParam;
    Rng rng(7);
    for (auto [l1, l2] :
         {std::pair{1, 1}, {7, 3}, {63, 63}, {4095, 63}, {4096, 63}, {4097, 63}, {9000, 17}, {3, 9000}}) {
        const auto a = randomData<T>(l1, rng, true), b = randomData<T>(l2, rng, true);
        for (std::size_t off : {std::size_t(0), sizeof(T)}) {
            const Buffer<T> pa(a, off), pb(b, 0);
            Buffer<T> d(l1 + l2 - 1, off);
            ASSERT_EQ(conv(pa.data(), l1, pb.data(), l2, d.data(), 0), 0);
            SCOPED_TRACE(::testing::Message() << l1 << " x " << l2 << " offset " << off);
            if constexpr (std::is_same_v<T, Nux16s>)
                expectConv(d.vec(), a, b, Method::Direct, 0);
            else
                EXPECT_TRUE(exact(d.vec(), convRef(a, b)));
            EXPECT_TRUE(d.guardsIntact());
            Buffer<T> e(l1 + l2 - 1);
            ASSERT_EQ(conv(pb.data(), l2, pa.data(), l1, e.data(), 0), 0);
            EXPECT_EQ(std::memcmp(d.data(), e.data(), d.size() * sizeof(T)), 0);
        }
    }
}

// ---- threads -----------------------------------------------------------------------------
// The parallel blocks give the same bits with one thread and with eight, also
// for a caller that rounds toward zero (every thread computes under the
// caller's rounding).
TYPED_TEST(ConvTyped, ParallelBlocksAreIdenticalForAnyThreadCount) {
    using T = TypeParam;
    Rng rng(3);
    for (auto [l1, l2] : {std::pair{4097, 100}, {100, 20000}, {30001, 64}}) {
        const auto a = randomData<T>(l1, rng), b = randomData<T>(l2, rng);
        for (unsigned mx : {0x1F80u, 0x7F80u}) {
            std::vector<T> out[2];
            for (int i = 0; i < 2; ++i) {
                const ScopedThreads threads(i == 0 ? 1 : 8);
                const ScopedMxcsr caller(mx);
                Buffer<T> d(l1 + l2 - 1);
                ASSERT_EQ(conv(a.data(), l1, b.data(), l2, d.data(), 0), 0);
                out[i] = d.vec();
            }
            EXPECT_EQ(std::memcmp(out[0].data(), out[1].data(), out[0].size() * sizeof(T)), 0)
                << l1 << " x " << l2 << ", MXCSR " << std::hex << mx;
            if (mx == 0x1F80u) expectConv(out[1], a, b, Method::Blocks, ceilLog2(2 * std::min(l1, l2)) + 1);
        }
    }
}

// ---- 16-bit scaling -----------------------------------------------------------------------
TEST(Conv16s, ScalesRoundsToEvenAndSaturates) {
    struct Case {
        Nux16s a, b;
        int sf;
        Nux16s want;
    } cases[] = {
        {5, 1, 1, 2},         {7, 1, 1, 4},         {-5, 1, 1, -2},       {3, 5, -2, 60},
        {3, 5, -12, 32767},   {-3, 5, -12, -32768}, {300, 300, 0, 32767}, {-300, 300, 0, -32768},
        {300, 300, 2, 22500}, {1, 1, 31, 0},        {0, 7, -40, 0},
    };
    for (const Case& c : cases) {
        Nux16s d = 0x5555;
        ASSERT_EQ(nuxsConv_16s_Sfs(&c.a, 1, &c.b, 1, &d, c.sf), 0);
        EXPECT_EQ(d, c.want) << c.a << " * " << c.b << " sf " << c.sf;
    }
    // The same rule on every method's results.
    Rng rng(5);
    for (const Lengths& c : {Lengths{4097, 10, Method::Direct, 0}, Lengths{300, 213, Method::One, 9},
                             Lengths{5000, 100, Method::Blocks, 9}}) {
        const auto a = randomData<Nux16s>(c.len1, rng), b = randomData<Nux16s>(c.len2, rng);
        for (int sf : {-1, 3}) {
            std::vector<Nux16s> d(c.len1 + c.len2 - 1);
            ASSERT_EQ(nuxsConv_16s_Sfs(a.data(), c.len1, b.data(), c.len2, d.data(), sf), 0);
            expectConv(d, a, b, c.method, c.order, sf);
        }
    }
}

// ---- failures ----------------------------------------------------------------------------
// Every allocation of a call failing in turn: -9 (or the FFT's own status)
// with nothing written and nothing left allocated, until the call succeeds.
TYPED_TEST(ConvTyped, EveryFailedAllocationLeavesTheDestination) {
    using T = TypeParam;
    const ScopedThreads two(2);
    Rng rng(11);
    for (const Lengths& c : {Lengths{100, 10, Method::Direct, 0}, Lengths{300, 213, Method::One, 9},
                             Lengths{600, 200, Method::Blocks, 10}, Lengths{5000, 100, Method::Blocks, 9}}) {
        const auto a = randomData<T>(c.len1, rng), b = randomData<T>(c.len2, rng);
        Buffer<T> d(c.len1 + c.len2 - 1);
        NuxStatus st = nuxStsMemAllocErr;
        int budget = 0;
        for (; st != nuxStsNoErr && budget < 40; ++budget) {
            d.fillPattern();
            {
                const MallocFailsAfter fail(budget);
                st = conv(a.data(), c.len1, b.data(), c.len2, d.data(), 0);
            }
            if (st != nuxStsNoErr) {
                EXPECT_EQ(st, nuxStsMemAllocErr) << c.len1 << " x " << c.len2 << ", budget " << budget;
                EXPECT_TRUE(d.untouched()) << c.len1 << " x " << c.len2 << ", budget " << budget;
            }
        }
        EXPECT_EQ(st, nuxStsNoErr);
        if (c.method == Method::Direct && !std::is_same_v<T, Nux16s>) {
            EXPECT_EQ(budget, 1) << "needs no memory";
        }
        EXPECT_TRUE(d.guardsIntact());
        expectConv(d.vec(), a, b, c.method, c.order);
    }
}

// ---- direct kernels --------------------------------------------------------------------------
template <class T>
void kernel(const T* s, int n, const T* h, int taps, T* d) {
    if constexpr (sizeof(T) == 4)
        ownsConv_32f(s, n, h, taps, d);
    else
        ownsConv_64f(s, n, h, taps, d);
}

template <class T>
class ConvKernel : public ::testing::Test {};
using KernelTypes = ::testing::Types<Nux32f, Nux64f>;
TYPED_TEST_SUITE(ConvKernel, KernelTypes);

// Integer data: every route (scalar form, ramps, aligned blocks, short
// tails) adds exactly the products of the formula to what the output held,
// at every placement of the three vectors, and writes nothing else.
TYPED_TEST(ConvKernel, AddsExactlyTheProductsAtEveryPlacement) {
    using T = TypeParam;
    Rng rng(17);
    for (int n : {1, 2, 7, 8, 9, 15, 16, 17, 31, 40}) {
        for (int taps : {1, 2, 3, 4, 5, 7, 8, 9, 12}) {
            const auto s = randomData<T>(n, rng, true), h = randomData<T>(taps, rng, true);
            const auto old = randomData<T>(n + taps - 1, rng, true);
            auto ref = convRef(s, h);
            for (std::size_t k = 0; k < ref.size(); ++k) ref[k].value += old[k];
            for (std::size_t so : byteOffsets(sizeof(T)))
                for (std::size_t doff : byteOffsets(sizeof(T))) {
                    const Buffer<T> ps(s, so), ph(h, doff);
                    Buffer<T> d(old, doff);
                    kernel(ps.data(), n, ph.data(), taps, d.data());
                    EXPECT_TRUE(exact(d.vec(), ref)) << n << " x " << taps << " offsets " << so << ", " << doff;
                    EXPECT_TRUE(d.guardsIntact());
                }
        }
    }
}

// Random data: within the rounding bound of the element type on every route.
TYPED_TEST(ConvKernel, StaysWithinTheRoundingBound) {
    using T = TypeParam;
    Rng rng(19);
    for (int n : {5, 8, 100, 1000}) {
        for (int taps : {1, 4, 6, 63}) {
            const auto s = randomData<T>(n, rng), h = randomData<T>(taps, rng);
            for (std::size_t off : {std::size_t(0), sizeof(T), std::size_t(1)}) {
                Buffer<T> d(n + taps - 1, off);
                std::vector<T> zeros(d.size());
                d.assign(zeros);
                kernel(s.data(), n, h.data(), taps, d.data());
                EXPECT_TRUE(withinDirectBound(d.vec(), convRef(s, h))) << n << " x " << taps << " offset " << off;
            }
        }
    }
}

}  // namespace
}  // namespace nuxs::test::corr
