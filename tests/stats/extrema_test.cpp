// Max and Min of 16s, 32f and 64f.
#include <algorithm>
#include <array>

#include "stats/stats_test.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::stats;

// Checks the 16s, 32f and 64f maximum and minimum functions through the pointer type declared
// here. Ordinary values are compared with the standard library's extreme, which settles the number
// but not the sign of a zero. For that, two laneModel overloads replay the order of comparisons
// from the vector and its address, with stepRef as the single step and fourChains as the unrolled
// loop, and the result must match bit for bit. NaN input has its own test with a direct
// expectation, because the models hold no NaN rule.
template <class T>
using Fn = NuxStatus (*)(const T*, int, T*);

// Only a strict comparison picks a, so a tie or a NaN returns b. The maximum of (+0, -0) is
// therefore -0 and that of (-0, +0) is +0: the argument order is part of the expected result.
template <bool IsMax, class F>
F stepRef(F a, F b) {
    return IsMax ? (a > b ? a : b) : (a < b ? a : b);
}

// Four chains of W lanes, each started from the lanes l and stepped with its
// W elements of every block of 4W from i on; i ends after the last block.
template <bool IsMax, class F, std::size_t W>
std::array<std::array<F, W>, 4> fourChains(const std::vector<F>& x, int& i, const F (&l)[W]) {
    std::array<std::array<F, W>, 4> g;
    // All four chains start from the caller's lanes, so elements taken in before the blocks
    // survive whichever chain wins the later fold.
    for (auto& q : g) std::copy(l, l + W, q.begin());
    // With W = 4 and 37 elements left, two blocks of 16 are taken and i moves on by 32, leaving 5
    // to the caller.
    for (; int(x.size()) - i >= int(4 * W); i += int(4 * W))
        for (std::size_t j = 0; j < 4; ++j)
            for (std::size_t k = 0; k < W; ++k) g[j][k] = stepRef<IsMax>(g[j][k], x[i + W * j + k]);
    return g;
}

// The comparison order of the 32f kernels, written element by element.
template <bool IsMax>
float laneModel(const std::vector<float>& x, std::uintptr_t p) {
    auto st = [](float a, float b) { return stepRef<IsMax>(a, b); };
    const int n = int(x.size());
    // A lane that receives no further element still holds x[0], a real member of the vector, so
    // folding it is harmless to the value. This needs n >= 1.
    float l[4] = {x[0], x[0], x[0], x[0]};
    auto group = [&](int i) {
        for (int k = 0; k < 4; ++k) l[k] = st(l[k], x[i + k]);
    };
    // On ties the right operand wins, so among equal lanes the preference is 3, 1, 2, 0.
    auto H = [&] { return st(st(l[0], l[2]), st(l[1], l[3])); };
    auto at = [&](int i) { return p + std::uintptr_t(i) * 4; };
    int i = 0;
    float r;
    // Steps of 4 bytes never bring such an address to a 16-byte boundary, so there is no head to
    // align and the groups start at element 0.
    if (p % 4) {
        for (; n - i >= 4; i += 4) group(i);
        r = H();
    } else {
        // The head goes into lane 0 alone. With p % 16 = 4, elements 0, 1 and 2 are taken here and
        // the groups start at 3.
        for (; i < n && at(i) % 16; ++i) l[0] = st(l[0], x[i]);
        // Lane 0 has seen everything. Folding with H would let lanes that still hold x[0] win a
        // tie and could change the sign of a zero.
        if (i == n) return l[0];
        // One group of 16 bytes moves from a 16-byte to a 32-byte boundary before the long loop.
        if (at(i) & 16) {
            if (n - i < 4) {
                for (; i < n; ++i) l[0] = st(l[0], x[i]);
                return l[0];
            }
            group(i);
            i += 4;
            if (i == n) return H();
        }
        if (n - i >= 16) {
            const auto g = fourChains<IsMax>(x, i, l);
            for (int k = 0; k < 4; ++k) l[k] = st(st(g[0][k], g[2][k]), st(g[1][k], g[3][k]));
        }
        for (; n - i >= 4; i += 4) group(i);
        r = H();
    }
    // The tail steps the folded value, not a lane, so on a tie the last equal element wins.
    for (; i < n; ++i) r = st(r, x[i]);
    return r;
}

// The comparison order of the 64f kernels.
template <bool IsMax>
double laneModel(const std::vector<double>& x, std::uintptr_t p) {
    auto st = [](double a, double b) { return stepRef<IsMax>(a, b); };
    const int n = int(x.size());
    double l[2] = {x[0], x[0]};
    // x[0] may be skipped because both lanes already start from it.
    int i = (p & 8) ? 1 : 0;
    if (n - i >= 8) {
        const auto g = fourChains<IsMax>(x, i, l);
        // Neighbouring chains are paired here, while the 32f model pairs 0 with 2 and 1 with 3;
        // equal chains are preferred in the order 3, 2, 1, 0.
        for (int k = 0; k < 2; ++k) l[k] = st(st(g[0][k], g[1][k]), st(g[2][k], g[3][k]));
    }
    auto pair = [&] {
        l[0] = st(l[0], x[i]);
        l[1] = st(l[1], x[i + 1]);
        i += 2;
    };
    // At most 7 elements are left, taken as 4, 2 and 1.
    if (n - i >= 4) pair(), pair();
    if (n - i >= 2) pair();
    if (n - i == 1) l[0] = st(l[0], x[i]);
    // Lane 0 is the right operand and wins ties, so a last odd element, which went into lane 0,
    // beats an equal lane 1.
    return st(l[1], l[0]);
}

TEST(Extrema, ArgumentChecks) {
    checkOneSource(nuxsMax_16s, "Max_16s", 1);
    checkOneSource(nuxsMin_16s, "Min_16s", 1);
    checkOneSource(nuxsMax_32f, "Max_32f", 1);
    checkOneSource(nuxsMin_32f, "Min_32f", 1);
    checkOneSource(nuxsMax_64f, "Max_64f", 1);
    checkOneSource(nuxsMin_64f, "Min_64f", 1);
}

// Every length across the block sizes at every offset: the exact extreme of
// distinct values, guard bytes intact.
template <class T, class Gen>
void sweepValues(Fn<T> maxFn, Fn<T> minFn, bool withOdd, Gen gen) {
    Rng rng(sizeof(T));
    const auto lens = lengthsAcross({8, 16, 32, 64, 100});
    for (std::size_t off : offsetsOf(sizeof(T), withOdd))
        for (int n : lens) {
            std::vector<T> x(n);
            for (auto& v : x) v = gen(rng);
            Buffer<T> src(x, off), hi(1, 0), lo(1, 0);
            ASSERT_EQ(maxFn(src.data(), n, hi.data()), nuxStsNoErr);
            ASSERT_EQ(minFn(src.data(), n, lo.data()), nuxStsNoErr);
            // Equality treats +0 and -0 as the same, so this sweep says nothing about the sign of
            // a zero.
            ASSERT_EQ(hi.get(0), *std::max_element(x.begin(), x.end())) << "n " << n << " offset " << off;
            ASSERT_EQ(lo.get(0), *std::min_element(x.begin(), x.end())) << "n " << n << " offset " << off;
            EXPECT_GUARDS(src);
            EXPECT_GUARDS(hi);
            EXPECT_GUARDS(lo);
        }
}

TEST(Extrema, ExactOverLengthsAndOffsets) {
    sweepValues<Nux16s>(nuxsMax_16s, nuxsMin_16s, true, [](Rng& r) { return r.uniformInt<Nux16s>(-32768, 32767); });
    sweepValues<Nux32f>(nuxsMax_32f, nuxsMin_32f, true, [](Rng& r) { return float(r.uniform(-1e6, 1e6)); });
    sweepValues<Nux64f>(nuxsMax_64f, nuxsMin_64f, true, [](Rng& r) { return r.uniform(-1e300, 1e300); });
}

TEST(Extrema, ExtremeAtEveryPosition16s) {
    // The overlapping first and last groups must see every position.
    for (int n = 1; n <= 80; ++n)
        for (int pos = 0; pos < n; ++pos)
            for (std::size_t off : {0u, 1u, 2u, 6u}) {
                // Everything else is 0, so an element that is skipped shows up as a result of 0.
                std::vector<Nux16s> x(n, 0);
                x[pos] = 32767;
                Buffer<Nux16s> a(x, off), r(1, 0);
                ASSERT_EQ(nuxsMax_16s(a.data(), n, r.data()), nuxStsNoErr);
                ASSERT_EQ(r.get(0), 32767) << n << " " << pos;
                x[pos] = -32768;
                Buffer<Nux16s> b(x, off);
                ASSERT_EQ(nuxsMin_16s(b.data(), n, r.data()), nuxStsNoErr);
                ASSERT_EQ(r.get(0), -32768) << n << " " << pos;
            }
}

// Which zero comes back follows the lane order of each address.
template <class F>
void expectZerosInLaneOrder(Rng& rng, int maxLen, Fn<F> maxFn, Fn<F> minFn) {
    for (std::size_t off : offsetsOf(sizeof(F), true))
        for (int n = 1; n <= maxLen; ++n)
            for (int rep = 0; rep < 4; ++rep) {
                std::vector<F> up(n), dn(n);
                for (int i = 0; i < n; ++i) {
                    const int k = rng.uniformInt<int>(0, 3);
                    // The values are +0, -0, -2 and -3, so a zero is the maximum wherever one
                    // occurs; negated below, it is the minimum.
                    up[i] = k == 0 ? F(0) : k == 1 ? F(-0.0) : -F(k);
                    dn[i] = -up[i];
                }
                Buffer<F> a(up, off), b(dn, off), r(1, 0);
                maxFn(a.data(), n, r.data());
                // The model needs the real address, since alignment decides which lane each
                // element enters.
                ASSERT_EQ(bitsOf(r.get(0)), bitsOf(laneModel<true>(up, a.addr()))) << "n " << n << " offset " << off;
                minFn(b.data(), n, r.data());
                ASSERT_EQ(bitsOf(r.get(0)), bitsOf(laneModel<false>(dn, b.addr()))) << "n " << n << " offset " << off;
            }
}

TEST(Extrema, SignedZerosFollowTheLaneOrder) {
    Rng rng(7);
    ASSERT_NO_FATAL_FAILURE(expectZerosInLaneOrder<float>(rng, 70, nuxsMax_32f, nuxsMin_32f));
    ASSERT_NO_FATAL_FAILURE(expectZerosInLaneOrder<double>(rng, 40, nuxsMax_64f, nuxsMin_64f));
}

TEST(Extrema, WorkedCases) {
    struct Row { std::vector<float> x; std::size_t off; bool isMax; float want; };
    const Row rows[] = {
        {{0.0f, -0.0f}, 0, true, -0.0f},
        {{0.0f, -0.0f}, 4, true, -0.0f},
        {{-0.0f, 0.0f}, 0, true, 0.0f},
        {{-0.0f, 0.0f}, 8, true, 0.0f},
        {{-0.0f}, 0, true, -0.0f},
        {{3.0f, -7.0f, 5.0f}, 2, false, -7.0f},
    };
    for (const auto& r : rows) {
        Buffer<float> a(r.x, r.off), res(1, 0);
        (r.isMax ? nuxsMax_32f : nuxsMin_32f)(a.data(), int(r.x.size()), res.data());
        EXPECT_SAME_BITS(res.get(0), r.want) << "offset " << r.off;
    }
    // 64f (+0, -0): +0 on a 16-byte boundary, -0 eight bytes past one.
    for (std::size_t off : {0u, 8u}) {
        // At offset 0 the pair puts +0 in lane 0 and -0 in lane 1, and lane 0 wins the tie. At
        // offset 8 the -0 is the odd element stepped into lane 0.
        Buffer<double> a(std::vector<double>{0.0, -0.0}, off), res(1, 0);
        ASSERT_EQ(nuxsMax_64f(a.data(), 2, res.data()), nuxStsNoErr);
        EXPECT_SAME_BITS(res.get(0), off ? -0.0 : 0.0);
    }
}

// A NaN is the extreme: the first one, bits as stored, on every path.
TEST(Extrema, FirstNaNIsTheResult) {
    Rng rng(11);
    for (std::size_t off : offsetsOf(4, true))
        for (int n : lengthsAcross({16, 32}, 40)) {
            for (int rep = 0; rep < 3; ++rep) {
                std::vector<float> x = rng.reals<float>(n, -100, 100);
                const int first = rng.uniformInt<int>(0, n - 1);
                // The later NaNs are built from other numbers: with first = 2, 0x1002 sits at 2
                // and 0x2003 at 3, so the bits tell which one came back.
                x[first] = nanf(0x1000 + first, rep == 1);
                for (int k = first + 1; k < n; k += 3) x[k] = nanf(0x2000 + k);
                Buffer<float> a(x, off), res(1, 0);
                ASSERT_EQ(nuxsMax_32f(a.data(), n, res.data()), nuxStsNoErr);
                // Bits are compared because a NaN is not equal to itself.
                ASSERT_EQ(bitsOf(res.get(0)), bitsOf(x[first])) << "n " << n << " offset " << off;
                ASSERT_EQ(nuxsMin_32f(a.data(), n, res.data()), nuxStsNoErr);
                ASSERT_EQ(bitsOf(res.get(0)), bitsOf(x[first])) << "n " << n << " offset " << off;
            }
        }
    for (std::size_t off : offsetsOf(8, true))
        for (int n : lengthsAcross({8, 16}, 40)) {
            std::vector<double> x = rng.reals<double>(n, -100, 100);
            const int first = rng.uniformInt<int>(0, n - 1);
            // With a single NaN, the check is that no ordinary number after it replaces it.
            x[first] = nand(0x1000 + first, true);
            Buffer<double> a(x, off), res(1, 0);
            ASSERT_EQ(nuxsMax_64f(a.data(), n, res.data()), nuxStsNoErr);
            ASSERT_EQ(bitsOf(res.get(0)), bitsOf(x[first])) << "n " << n << " offset " << off;
            ASSERT_EQ(nuxsMin_64f(a.data(), n, res.data()), nuxStsNoErr);
            ASSERT_EQ(bitsOf(res.get(0)), bitsOf(x[first])) << "n " << n << " offset " << off;
        }
    // The vector from the description of the fault: the NaN no longer hides 100.
    const float nf = nanf(1);
    // One chain of plain steps would go 1, 100, NaN and then 2, as a comparison with NaN picks the
    // later operand.
    Buffer<float> a(std::vector<float>{1, 100, nf, 2}, 0), res(1, 0);
    ASSERT_EQ(nuxsMax_32f(a.data(), 4, res.data()), nuxStsNoErr);
    EXPECT_TRUE(std::isnan(res.get(0)));
}

}  // namespace
