// Sorts against std::sort over random, sorted, reversed, equal and
// organ-pipe inputs, both orders, across the selection limit (9/10) and the
// 8u counting limit (127/128).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

#include <nuxs.h>

#include "support/buffer.h"
#include "support/sort_adversary.h"
#include "support/sweep.h"
#include "utils/kernels/quick_sort.h"

namespace {

using nuxs::test::Buffer;
using nuxs::test::Rng;

template <class T>
struct Sorts;
#define NUXS_SORTS(T, sfx)                                                                   \
    template <>                                                                              \
    struct Sorts<T> {                                                                        \
        static NuxStatus run(bool desc, T* p, int len) {                                     \
            return desc ? nuxsSortDescend_##sfx##_I(p, len) : nuxsSortAscend_##sfx##_I(p, len); \
        }                                                                                    \
    };
NUXS_SORTS(Nux8u, 8u)
NUXS_SORTS(Nux16s, 16s)
NUXS_SORTS(Nux32s, 32s)
NUXS_SORTS(Nux32f, 32f)
NUXS_SORTS(Nux64f, 64f)
#undef NUXS_SORTS

enum class Shape { Random, FewValues, Sorted, Reversed, Equal, OrganPipe, Sawtooth };
constexpr Shape kShapes[] = {Shape::Random, Shape::FewValues, Shape::Sorted, Shape::Reversed,
                             Shape::Equal,  Shape::OrganPipe, Shape::Sawtooth};

template <class T>
T randomValue(Rng& rng) {
    using L = std::numeric_limits<T>;
    if constexpr (std::is_floating_point_v<T>) {
        const unsigned pick = unsigned(rng.engine()() % 16);
        const T special[] = {T(0), -T(0), L::infinity(), -L::infinity(), L::max(), L::lowest()};
        return pick < 6 ? special[pick] : T(std::int32_t(rng.engine()())) / T(1024);
    } else {
        return T(rng.engine()());  // every bit pattern of the type
    }
}

template <class T>
std::vector<T> input(Shape s, std::size_t n, Rng& rng) {
    std::vector<T> v(n);
    for (auto& e : v) e = randomValue<T>(rng);
    switch (s) {
        case Shape::Random: break;
        case Shape::FewValues:
            for (auto& e : v) e = T(rng.uniformInt(0, 3));
            break;
        case Shape::Sorted: std::sort(v.begin(), v.end()); break;
        case Shape::Reversed: std::sort(v.begin(), v.end(), std::greater<T>()); break;
        case Shape::Equal: std::fill(v.begin(), v.end(), v.empty() ? T(0) : v[0]); break;
        case Shape::OrganPipe:
            std::sort(v.begin(), v.end());
            std::reverse(v.begin() + std::ptrdiff_t(n / 2), v.end());
            break;
        case Shape::Sawtooth:
            for (std::size_t i = 0; i < n; ++i) v[i] = T(i % 37);
            break;
    }
    return v;
}

// The output equals std::sort's (floats: value for value, so zeros of
// either sign are alike, and as many -0 as the input held).
template <class T>
::testing::AssertionResult sortedPermutation(const std::vector<T>& in, const std::vector<T>& out, bool desc) {
    std::vector<T> want = in;
    std::sort(want.begin(), want.end());
    if (desc) std::reverse(want.begin(), want.end());
    for (std::size_t i = 0; i < out.size(); ++i)
        if (!(out[i] == want[i]))
            return ::testing::AssertionFailure() << "element " << i << " of " << out.size() << " is " << +out[i]
                                                 << ", std::sort has " << +want[i];
    if constexpr (std::is_floating_point_v<T>) {
        const auto negZeros = [](const std::vector<T>& v) {
            return std::count_if(v.begin(), v.end(), [](T x) { return x == 0 && std::signbit(x); });
        };
        if (negZeros(in) != negZeros(out)) return ::testing::AssertionFailure() << "lost or made a -0";
    }
    return ::testing::AssertionSuccess();
}

template <class T>
::testing::AssertionResult sortsRight(const std::vector<T>& in, bool desc) {
    Buffer<T> io(in, 0);
    const NuxStatus st = Sorts<T>::run(desc, io.data(), int(in.size()));
    if (st != nuxStsNoErr) return ::testing::AssertionFailure() << "status " << st;
    if (!io.guardsIntact()) return ::testing::AssertionFailure() << "wrote outside the vector";
    return sortedPermutation(in, io.vec(), desc);
}

template <class T>
class Sort : public ::testing::Test {};
using Types = ::testing::Types<Nux8u, Nux16s, Nux32s, Nux32f, Nux64f>;
TYPED_TEST_SUITE(Sort, Types);

TYPED_TEST(Sort, ShapesAndLengthsBothOrders) {
    using T = TypeParam;
    Rng rng(5);
    std::vector<int> lengths = nuxs::test::lengthsAcross({10, 128}, 70);
    for (int n : {255, 256, 1000, 4097, 65536}) lengths.push_back(n);
    for (int n : lengths)
        for (Shape s : kShapes)
            for (bool desc : {false, true})
                ASSERT_TRUE(sortsRight(input<T>(s, std::size_t(n), rng), desc))
                    << "len " << n << " shape " << int(s) << (desc ? " descending" : " ascending");
}

// The longest vectors, in the shapes that drive a quicksort's stack
// deepest: all are arrangements of one sorted sequence, which is also what
// they must sort into.
TYPED_TEST(Sort, OneMebiElements) {
    using T = TypeParam;
    Rng rng(9);
    const std::size_t n = std::size_t(1) << 20;
    const std::vector<T> sorted = input<T>(Shape::Sorted, n, rng);
    std::vector<T> reversed = sorted, organ = sorted;
    std::reverse(reversed.begin(), reversed.end());
    std::reverse(organ.begin() + std::ptrdiff_t(n / 2), organ.end());
    const std::vector<T> equal(n, sorted[n / 3]);
    for (bool desc : {false, true}) {
        const std::vector<T>& want = desc ? reversed : sorted;
        for (const std::vector<T>* in : std::initializer_list<const std::vector<T>*>{&sorted, &reversed, &organ}) {
            Buffer<T> io(*in, 0);
            ASSERT_EQ(Sorts<T>::run(desc, io.data(), int(n)), nuxStsNoErr);
            ASSERT_TRUE(io.guardsIntact());
            const std::vector<T> got = io.vec();
            for (std::size_t i = 0; i < n; ++i)
                ASSERT_TRUE(got[i] == want[i]) << "element " << i << ", input " << (in - &sorted) << ", desc " << desc;
        }
        Buffer<T> io(equal, 0);
        ASSERT_EQ(Sorts<T>::run(desc, io.data(), int(n)), nuxStsNoErr);
        ASSERT_TRUE(io.vec() == equal);
    }
}

TYPED_TEST(Sort, ArgumentErrors) {
    using T = TypeParam;
    Buffer<T> v(4);
    v.fillPattern();
    for (bool desc : {false, true}) {
        EXPECT_EQ(Sorts<T>::run(desc, nullptr, 4), nuxStsNullPtrErr);
        EXPECT_EQ(Sorts<T>::run(desc, nullptr, 0), nuxStsNullPtrErr);
        EXPECT_EQ(Sorts<T>::run(desc, v.data(), 0), nuxStsSizeErr);
        EXPECT_EQ(Sorts<T>::run(desc, v.data(), INT_MIN), nuxStsSizeErr);
        EXPECT_TRUE(v.untouched());
        EXPECT_EQ(Sorts<T>::run(desc, v.data(), 1), nuxStsNoErr);
        EXPECT_TRUE(v.untouched() && v.guardsIntact());
    }
}

TEST(SortInts, ExtremesAndReversal) {
    std::vector<Nux8u> b = {255, 0, 7, 255, 0};
    ASSERT_EQ(nuxsSortAscend_8u_I(b.data(), 5), nuxStsNoErr);
    EXPECT_EQ(b, (std::vector<Nux8u>{0, 0, 7, 255, 255}));
    std::vector<Nux16s> s = {5, -32768, 32767, -1, -32768};
    ASSERT_EQ(nuxsSortAscend_16s_I(s.data(), 5), nuxStsNoErr);
    EXPECT_EQ(s, (std::vector<Nux16s>{-32768, -32768, -1, 5, 32767}));
    std::vector<Nux32s> w = {0, INT_MAX, INT_MIN, -1, 1, INT_MIN + 1, 2, 3, 4, 5, 6};
    ASSERT_EQ(nuxsSortAscend_32s_I(w.data(), int(w.size())), nuxStsNoErr);
    EXPECT_EQ(w.front(), INT_MIN);
    EXPECT_EQ(w.back(), INT_MAX);
    // For integers the descending result is the ascending one reversed.
    Rng rng(13);
    for (int n : {9, 10, 127, 128, 1000}) {
        const std::vector<Nux8u> in = rng.ints<Nux8u>(std::size_t(n), 0, 255);
        std::vector<Nux8u> up = in, down = in;
        ASSERT_EQ(nuxsSortAscend_8u_I(up.data(), n), nuxStsNoErr);
        ASSERT_EQ(nuxsSortDescend_8u_I(down.data(), n), nuxStsNoErr);
        std::reverse(down.begin(), down.end());
        EXPECT_EQ(up, down) << n;
    }
}

// Floats with NaNs: the numbers come out sorted, the NaNs after them
// ascending and before them descending, among themselves by bit pattern
// (increasing ascending), so that the descending result is the ascending
// one reversed, zeros of either sign aside; every bit pattern is kept,
// signalling NaNs' included.  Shares of NaNs from none to all, lengths on
// both sides of the selection limit, and one long vector of each share.
template <class F>
void nanPlacement() {
    using U = std::conditional_t<sizeof(F) == 4, std::uint32_t, std::uint64_t>;
    constexpr int kMantissa = std::numeric_limits<F>::digits - 1;
    const U exponent = (~U(0) >> 1) & ~((U(1) << kMantissa) - 1);
    const auto bits = [](F x) { return std::bit_cast<U>(x); };
    const auto isNaN = [&](F x) { return (bits(x) & (~U(0) >> 1)) > exponent; };
    Rng rng(17);
    // Quiet and signalling, either sign, a few payloads.
    const auto someNaN = [&]() {
        const U sign = rng.uniformInt(0, 1) ? ~(~U(0) >> 1) : U(0);
        const U payload = U(rng.uniformInt(1, 3)) << rng.uniformInt(0, kMantissa - 2);
        const U quiet = rng.uniformInt(0, 1) ? U(1) << (kMantissa - 1) : U(0);
        return std::bit_cast<F>(sign | exponent | quiet | payload);
    };
    std::vector<int> lengths = {2, 3, 9, 10, 11, 50, 1000};
    for (int n : lengths)
        for (int share = 0; share <= 6; ++share)
            for (int round = 0; round < 3; ++round) {
                std::vector<F> in = input<F>(Shape::Random, std::size_t(n), rng);
                for (F& x : in)
                    if (rng.uniformInt(0, 5) < share) x = someNaN();
                if (round == 2)  // runs of one NaN, as arithmetic leaves them
                    for (F& x : in)
                        if (isNaN(x)) x = std::numeric_limits<F>::quiet_NaN();
                std::vector<F> numbers;
                std::vector<U> nans;
                for (F x : in) isNaN(x) ? nans.push_back(bits(x)) : numbers.push_back(x);
                std::sort(numbers.begin(), numbers.end());
                std::sort(nans.begin(), nans.end());
                std::vector<F> result[2];
                for (bool desc : {false, true}) {
                    SCOPED_TRACE(::testing::Message() << "len " << n << ", " << nans.size() << " NaNs"
                                                      << (desc ? ", descending" : ", ascending"));
                    Buffer<F> io(in, 0);
                    ASSERT_EQ(Sorts<F>::run(desc, io.data(), n), nuxStsNoErr);
                    ASSERT_TRUE(io.guardsIntact());
                    std::vector<F> got = io.vec();
                    if (desc) std::reverse(got.begin(), got.end());
                    for (std::size_t i = 0; i < numbers.size(); ++i)
                        ASSERT_TRUE(got[i] == numbers[i]) << "number " << i << " is " << got[i];
                    for (std::size_t i = 0; i < nans.size(); ++i)
                        ASSERT_EQ(bits(got[numbers.size() + i]), nans[i]) << "NaN " << i;
                    const auto negZeros = [](const std::vector<F>& v) {
                        return std::count_if(v.begin(), v.end(), [](F x) { return x == 0 && std::signbit(x); });
                    };
                    ASSERT_EQ(negZeros(got), negZeros(in));
                    result[desc] = got;
                }
                // Bit for bit, but for the signs of zeros.
                for (std::size_t i = 0; i < in.size(); ++i)
                    ASSERT_TRUE(result[0][i] == 0 || bits(result[0][i]) == bits(result[1][i])) << "element " << i;
            }
}

TEST(SortFloats, NaNsGoToTheEndOrderedByBits) {
    nanPlacement<Nux32f>();
    nanPlacement<Nux64f>();
}

// Long vectors of NaNs, alone or every third element, sort like the numbers
// around them (they once stalled the descending sorts).
template <class F>
void longNaNVectors() {
    const int n = 200000;
    Rng rng(23);
    for (int every : {1, 3}) {
        std::vector<F> in = rng.reals<F>(std::size_t(n), -1e6, 1e6);
        for (int i = 0; i < n; i += every) in[std::size_t(i)] = std::numeric_limits<F>::quiet_NaN();
        for (bool desc : {false, true}) {
            std::vector<F> v = in;
            ASSERT_EQ(Sorts<F>::run(desc, v.data(), n), nuxStsNoErr);
            const auto numbersEnd = std::partition_point(v.begin(), v.end(), [desc](F x) { return desc == std::isnan(x); });
            const std::ptrdiff_t nans = desc ? numbersEnd - v.begin() : v.end() - numbersEnd;
            ASSERT_EQ(nans, (n + every - 1) / every) << "every " << every << (desc ? ", descending" : ", ascending");
            if (desc) ASSERT_TRUE(std::is_sorted(numbersEnd, v.end(), std::greater<F>()));
            else ASSERT_TRUE(std::is_sorted(v.begin(), numbersEnd));
        }
    }
}

TEST(SortFloats, LongVectorsOfNaNs) {
    longNaNVectors<Nux32f>();
    longNaNVectors<Nux64f>();
}

// The median of three can be defeated: McIlroy's adversary, run against the
// sort kernel itself, builds the permutation of 0 .. n-1 on which it
// degenerates (quadratic without a bound on the partitions' depth).  On that
// input the sort makes at most a small multiple of n log2 n comparisons, and
// every exported sort puts it in order.
template <bool Desc>
void adversaryInput(int n) {
    using nuxs::test::CountedInt;
    using nuxs::test::SortAdversary;
    const std::vector<int> in = SortAdversary::inputAgainst(n, [](SortAdversary::Item* a, int len) {
        nuxs::utils::quickSortBy<SortAdversary::Item, nuxs::utils::Order<SortAdversary::Item, Desc>>(a, len);
    });
    std::vector<CountedInt> counted(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) counted[i].v = in[i];
    CountedInt::comparisons = 0;
    nuxs::utils::quickSortBy<CountedInt, nuxs::utils::Order<CountedInt, Desc>>(counted.data(), n);
    const double nLogN = n * std::log2(double(n));
    EXPECT_LE(double(CountedInt::comparisons), 8 * nLogN)
        << "n " << n << (Desc ? ", descending: " : ", ascending: ") << double(CountedInt::comparisons) / nLogN
        << " n log2 n comparisons";

    const auto check = [&](auto zero) {
        using T = decltype(zero);
        std::vector<T> v(in.begin(), in.end());
        ASSERT_EQ(Sorts<T>::run(Desc, v.data(), n), nuxStsNoErr);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(v[std::size_t(i)], T(Desc ? n - 1 - i : i)) << "element " << i << " of the " << sizeof(T) << "-byte sort";
    };
    check(Nux16s(0));
    check(Nux32s(0));
    check(Nux32f(0));
    check(Nux64f(0));
}

TEST(SortWorstCase, AdversaryInputsTakeNLogNComparisons) {
    for (int n : {1 << 10, 1 << 14}) {
        adversaryInput<false>(n);
        adversaryInput<true>(n);
    }
}

// Inputs that the median of three handles well never reach the heapsort:
// they take the same comparisons and end in the same arrangement (equal
// elements told apart by their tags) as without the bound.
template <bool Desc>
::testing::AssertionResult sameMovesAsUnbounded(const std::vector<int>& in) {
    using nuxs::test::CountedInt;
    using O = nuxs::utils::Order<CountedInt, Desc>;
    std::vector<CountedInt> bounded(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) bounded[i] = {in[i], int(i)};
    std::vector<CountedInt> unbounded = bounded;
    const int n = int(in.size());
    CountedInt::comparisons = 0;
    nuxs::utils::quickSortBy<CountedInt, O>(bounded.data(), n);
    const std::int64_t withBound = CountedInt::comparisons;
    CountedInt::comparisons = 0;
    nuxs::utils::quickSortBy<CountedInt, O>(unbounded.data(), n, INT_MAX);
    if (withBound != CountedInt::comparisons)
        return ::testing::AssertionFailure() << withBound << " comparisons, " << CountedInt::comparisons << " unbounded";
    for (std::size_t i = 0; i < in.size(); ++i)
        if (bounded[i].tag != unbounded[i].tag) return ::testing::AssertionFailure() << "element " << i << " differs";
    return ::testing::AssertionSuccess();
}

TEST(SortWorstCase, OrdinaryInputsTakeThePlainQuicksortsMoves) {
    Rng rng(29);
    for (int n : {10, 100, 1000, 1 << 16, 1 << 18})
        for (Shape s : kShapes) {
            const std::vector<Nux32s> v = input<Nux32s>(s, std::size_t(n), rng);
            const std::vector<int> in(v.begin(), v.end());
            EXPECT_TRUE(sameMovesAsUnbounded<false>(in)) << "len " << n << " shape " << int(s) << " ascending";
            EXPECT_TRUE(sameMovesAsUnbounded<true>(in)) << "len " << n << " shape " << int(s) << " descending";
        }
}

}  // namespace
