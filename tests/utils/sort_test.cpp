// Sorts against std::sort over random, sorted, reversed, equal and
// organ-pipe inputs, both orders, across the selection limit (9/10) and the
// 8u counting limit (127/128).
#include <gtest/gtest.h>

#include <algorithm>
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
#include "support/sweep.h"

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

// NaNs may end anywhere, but the call ends and the result is a permutation
// of the input bits.
template <class F>
void nanPermutation() {
    Rng rng(17);
    for (int n : {2, 9, 10, 11, 50, 1000}) {
        for (int round = 0; round < 6; ++round) {
            std::vector<F> in = input<F>(Shape::Random, std::size_t(n), rng);
            for (int k = 0; k <= round * n / 6; ++k) in[std::size_t(rng.uniformInt(0, n - 1))] = std::numeric_limits<F>::quiet_NaN();
            for (bool desc : {false, true}) {
                Buffer<F> io(in, 0);
                ASSERT_EQ(Sorts<F>::run(desc, io.data(), n), nuxStsNoErr);
                ASSERT_TRUE(io.guardsIntact());
                using U = std::conditional_t<sizeof(F) == 4, std::uint32_t, std::uint64_t>;
                std::vector<U> a(static_cast<std::size_t>(n)), b(static_cast<std::size_t>(n));
                std::memcpy(a.data(), in.data(), a.size() * sizeof(U));
                std::memcpy(b.data(), io.data(), b.size() * sizeof(U));
                std::sort(a.begin(), a.end());
                std::sort(b.begin(), b.end());
                ASSERT_EQ(a, b) << "len " << n << (desc ? " descending" : " ascending");
            }
        }
    }
}

TEST(SortFloats, NaNsKeepThePermutation) {
    nanPermutation<Nux32f>();
    nanPermutation<Nux64f>();
}

}  // namespace
