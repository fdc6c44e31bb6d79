// Median filter against a plain model: every window of the edge rule sorted
// and its middle element taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include <nuxs.h>

#include "support/alloc_fail.h"
#include "support/buffer.h"
#include "support/sweep.h"

namespace {

using nuxs::test::Buffer;
using nuxs::test::MallocFailsAfter;
using nuxs::test::mallocsOf;
using nuxs::test::Rng;

template <class T>
struct Forms;
#define NUXS_FORMS(T, sfx)                                                                     \
    template <>                                                                                \
    struct Forms<T> {                                                                          \
        static NuxStatus inPlace(T* p, int len, int m) { return nuxsFilterMedian_##sfx##_I(p, len, m); } \
        static NuxStatus outOfPlace(const T* s, T* d, int len, int m) { return nuxsFilterMedian_##sfx(s, d, len, m); } \
    };
NUXS_FORMS(Nux8u, 8u)
NUXS_FORMS(Nux16s, 16s)
NUXS_FORMS(Nux32s, 32s)
NUXS_FORMS(Nux32f, 32f)
NUXS_FORMS(Nux64f, 64f)
#undef NUXS_FORMS

// The order of the model: numbers as usual, every NaN above +Inf and equal
// to every other NaN.
template <class T>
bool before(T a, T b) {
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(a)) return false;
        if (std::isnan(b)) return true;
    }
    return a < b;
}

template <class T>
std::vector<T> model(const std::vector<T>& x, int maskSize) {
    const int m = maskSize % 2 ? maskSize : maskSize - 1, h = m / 2, n = int(x.size());
    std::vector<T> y(x.size()), w;
    for (int i = 0; i < n; ++i) {
        w.clear();
        for (int j = i - h; j <= i + h; ++j) w.push_back(x[std::size_t(std::clamp(j, 0, n - 1))]);
        std::sort(w.begin(), w.end(), before<T>);
        y[std::size_t(i)] = w[std::size_t(h)];
    }
    return y;
}

// Values equal (zeros of either sign alike, any NaN for a NaN).
template <class T>
bool sameValue(T a, T b) {
    if constexpr (std::is_floating_point_v<T>)
        if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b;
}

template <class T>
bool windowHasNaN(const std::vector<T>& x, int i, int maskSize) {
    if constexpr (std::is_floating_point_v<T>) {
        const int h = (maskSize % 2 ? maskSize : maskSize - 1) / 2, n = int(x.size());
        for (int j = i - h; j <= i + h; ++j)
            if (std::isnan(x[std::size_t(std::clamp(j, 0, n - 1))])) return true;
    }
    return false;
}

// Many repeated values, the type's extremes, and for floats both zeros and
// both infinities.
template <class T>
std::vector<T> data(Rng& rng, std::size_t n) {
    std::vector<T> v(n);
    using L = std::numeric_limits<T>;
    for (auto& e : v) {
        const int pick = rng.uniformInt(0, 19);
        if constexpr (std::is_floating_point_v<T>) {
            const T special[] = {T(0), -T(0), L::infinity(), -L::infinity(), L::max(), L::lowest(), L::denorm_min()};
            e = pick < 7 ? special[pick] : T(rng.uniformInt(-20, 20)) / T(4);
        } else {
            e = pick == 0 ? L::min() : pick == 1 ? L::max() : T(rng.uniformInt<int>(std::max<int>(L::min(), -9), 9));
        }
    }
    return v;
}

constexpr NuxStatus statusOf(int maskSize) { return maskSize % 2 ? nuxStsNoErr : nuxStsEvenMedianMaskSize; }

// Runs both forms at the given byte offsets and compares every output with
// the model (outputs of windows holding a NaN only where `nanExact`).
template <class T>
::testing::AssertionResult check(const std::vector<T>& x, int maskSize, std::size_t offIn, std::size_t offOut,
                                 bool nanExact) {
    const int len = int(x.size());
    const std::vector<T> want = model(x, maskSize);
    const auto compare = [&](const Buffer<T>& got, const char* form) -> ::testing::AssertionResult {
        for (int i = 0; i < len; ++i) {
            if (!nanExact && windowHasNaN(x, i, maskSize)) continue;
            if (!sameValue(got.get(std::size_t(i)), want[std::size_t(i)]))
                return ::testing::AssertionFailure() << form << ": position " << i << " of " << len << " gave "
                                                     << +got.get(std::size_t(i)) << ", want " << +want[std::size_t(i)];
        }
        return ::testing::AssertionSuccess();
    };
    const auto where = [&] {
        return ::testing::Message() << " (len " << len << ", mask " << maskSize << ", offsets " << offIn << "/" << offOut
                                    << ")";
    };
    {
        Buffer<T> io(x, offIn);
        const NuxStatus st = Forms<T>::inPlace(io.data(), len, maskSize);
        if (st != statusOf(maskSize)) return ::testing::AssertionFailure() << "in place: status " << st << where();
        if (!io.guardsIntact()) return ::testing::AssertionFailure() << "in place wrote outside the vector" << where();
        if (auto r = compare(io, "in place"); !r) return r << where();
    }
    Buffer<T> src(x, offIn), dst(x.size(), offOut);
    dst.fillPattern();
    const NuxStatus st = Forms<T>::outOfPlace(src.data(), dst.data(), len, maskSize);
    if (st != statusOf(maskSize)) return ::testing::AssertionFailure() << "out of place: status " << st << where();
    if (!src.guardsIntact() || !dst.guardsIntact())
        return ::testing::AssertionFailure() << "out of place wrote outside a vector" << where();
    if (std::memcmp(src.data(), x.data(), x.size() * sizeof(T)) != 0)
        return ::testing::AssertionFailure() << "the source changed" << where();
    if (auto r = compare(dst, "out of place"); !r) return r << where();
    return ::testing::AssertionSuccess();
}

template <class T>
class Median : public ::testing::Test {};
using Types = ::testing::Types<Nux8u, Nux16s, Nux32s, Nux32f, Nux64f>;
TYPED_TEST_SUITE(Median, Types);

// The networks (masks 3 to 10) at every start byte within 16, the sliding
// window (11 and more, also masks longer than the vector) at a few; lengths
// 1 to 40 cross every lane count and head and tail of the network kernels.
TYPED_TEST(Median, EveryMaskLengthAndOffsetMatchesTheModel) {
    using T = TypeParam;
    Rng rng(7);
    for (int len = 1; len <= 40; ++len) {
        const std::vector<T> x = data<T>(rng, std::size_t(len));
        for (int mask : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 31, 57}) {
            const bool network = mask <= 10;
            for (std::size_t off = 0; off < 16; off += network ? 1 : 5)
                ASSERT_TRUE(check(x, mask, off, (off * 7 + 3) % 16, true));
        }
    }
}

TYPED_TEST(Median, LongVectors) {
    using T = TypeParam;
    Rng rng(11);
    for (int len : {255, 1000, 4099}) {
        const std::vector<T> x = data<T>(rng, std::size_t(len));
        for (int mask : {3, 5, 7, 9, 11, 12, 31})
            for (std::size_t off : {std::size_t(0), std::size_t(1), sizeof(T)})
                ASSERT_TRUE(check(x, mask, off, 16 - off, true));
    }
}

// The examples of the filter's description, for every type.
TYPED_TEST(Median, DescribedExamples) {
    using T = TypeParam;
    struct Row {
        std::vector<int> in;
        int mask;
        std::vector<int> out;
    } rows[] = {
        {{1, 5, 2, 8, 3}, 3, {1, 2, 5, 3, 3}},
        {{1, 5, 2, 8, 3}, 4, {1, 2, 5, 3, 3}},
        {{9, 1, 8, 2, 7}, 5, {9, 8, 7, 7, 7}},
        {{4, 0, 7, 1, 9, 3}, 11, {4, 4, 4, 3, 3, 3}},
        {{2, 9, 4, 7, 1, 8, 3, 6, 5, 0, 2, 9}, 11, {2, 2, 3, 4, 4, 4, 5, 5, 6, 6, 8, 9}},
        {{2, 9, 4, 7, 1, 8, 3, 6, 5, 0, 2, 9}, 12, {2, 2, 3, 4, 4, 4, 5, 5, 6, 6, 8, 9}},
        {{7, 200, 3}, 9, {7, 7, 3}},
        {{5, 5, 5, 9, 9, 5, 5, 5}, 5, {5, 5, 5, 5, 5, 5, 5, 5}},
    };
    for (const Row& r : rows) {
        std::vector<T> io(r.in.begin(), r.in.end());
        ASSERT_EQ(Forms<T>::inPlace(io.data(), int(io.size()), r.mask), statusOf(r.mask)) << "mask " << r.mask;
        EXPECT_EQ(io, std::vector<T>(r.out.begin(), r.out.end())) << "mask " << r.mask;
    }
}

// The extremes come out unchanged where they are the median, also through
// the 32s route in double precision.
TYPED_TEST(Median, ExtremesSurvive) {
    using T = TypeParam;
    using L = std::numeric_limits<T>;
    for (int mask : {3, 5, 9, 10, 11, 13}) {
        std::vector<T> x;
        for (int i = 0; i < 30; ++i) x.push_back(i % 10 < 5 ? L::lowest() : L::max());
        const std::vector<T> want = model(x, mask);
        std::vector<T> got = x;
        ASSERT_EQ(Forms<T>::inPlace(got.data(), int(got.size()), mask), statusOf(mask));
        EXPECT_EQ(got, want) << "mask " << mask;
    }
}

TYPED_TEST(Median, ArgumentErrorsWriteNothing) {
    using T = TypeParam;
    Buffer<T> a(8), b(8);
    a.fillPattern();
    b.fillPattern();
    struct Row {
        bool nullSrc, nullDst;
        int len, mask;
        NuxStatus want;
    } rows[] = {
        {true, false, 8, 3, nuxStsNullPtrErr},  {false, true, 8, 3, nuxStsNullPtrErr},
        {true, false, 0, 3, nuxStsNullPtrErr},  {true, true, -1, 0, nuxStsNullPtrErr},
        {false, false, 0, 3, nuxStsSizeErr},    {false, false, -5, 3, nuxStsSizeErr},
        {false, false, 8, 0, nuxStsSizeErr},    {false, false, 8, INT_MIN, nuxStsSizeErr},
        {false, false, INT_MIN, 11, nuxStsSizeErr},
    };
    for (const Row& r : rows) {
        T* s = r.nullSrc ? nullptr : a.data();
        T* d = r.nullDst ? nullptr : b.data();
        EXPECT_EQ(Forms<T>::outOfPlace(s, d, r.len, r.mask), r.want) << r.len << " " << r.mask;
        if (!r.nullDst) {
            EXPECT_EQ(Forms<T>::inPlace(r.nullSrc ? nullptr : d, r.len, r.mask), r.want);
        }
        EXPECT_TRUE(a.untouched() && b.untouched() && a.guardsIntact() && b.guardsIntact());
    }
}

// A mask whose work block of 2 * R elements cannot be counted in 32 bits
// fails with -9 before anything is allocated; the vector is unchanged (the
// out-of-place form has copied its source by then).
TYPED_TEST(Median, WorkBlockBeyondTheAllocatorIsMemoryError) {
    using T = TypeParam;
    Rng rng(3);
    const std::vector<T> x = data<T>(rng, 40);
    for (int mask : {INT_MAX, INT_MAX - 1, 1073741817, 1073741824}) {
        Buffer<T> io(x, 0);
        EXPECT_EQ(Forms<T>::inPlace(io.data(), 40, mask), nuxStsMemAllocErr) << mask;
        EXPECT_EQ(io.vec(), x);
        Buffer<T> src(x, 0), dst(40, 0);
        EXPECT_EQ(Forms<T>::outOfPlace(src.data(), dst.data(), 40, mask), nuxStsMemAllocErr) << mask;
        EXPECT_EQ(0, std::memcmp(dst.data(), x.data(), x.size() * sizeof(T)));
        EXPECT_TRUE(dst.guardsIntact());
    }
}

// The memory each route asks for, and what a failed allocation leaves: the
// sliding window takes one block of 2 R elements of 4 bytes (8 for 64f),
// R = mask rounded up to a multiple of 8, and fails with the vector
// unchanged (out of place: pSrc already copied); the 32s route through
// doubles needs no block up to 512 samples and fails above without writing.
TYPED_TEST(Median, WorkMemoryAndItsFailure) {
    using T = TypeParam;
    constexpr bool k32s = std::is_same_v<T, Nux32s>;
    Rng rng(5);
    struct Row {
        int len, mask;
        long block;  // elements of the block asked for (2 R, or len doubles); 0: none
    };
    const Row rows[] = {{600, 11, 32}, {600, 12, 32}, {40, 17, 48}, {600, 31, 64},
                        {512, 9, 0},   {513, 10, k32s ? 513 : 0}, {513, 3, k32s ? 513 : 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "len " << r.len << ", mask " << r.mask);
        const std::vector<T> x = data<T>(rng, std::size_t(r.len));
        const bool wide = sizeof(T) == 8 || (k32s && r.mask < 11);
        const std::vector<std::size_t> want =
            r.block == 0 ? std::vector<std::size_t>{}
                         : mallocsOf([&] { nuxsFree(wide ? (void*)nuxsMalloc_64f(int(r.block))
                                                         : (void*)nuxsMalloc_32f(int(r.block))); });
        std::vector<T> y = x;
        EXPECT_EQ(mallocsOf([&] { ASSERT_EQ(Forms<T>::inPlace(y.data(), r.len, r.mask), statusOf(r.mask)); }), want);
        EXPECT_EQ(y, model(x, r.mask));
        if (r.block == 0) continue;
        const bool copied = !(k32s && r.mask < 11);
        Buffer<T> io(x, 1), src(x, 0), dst(x.size(), 3);
        dst.fillPattern();
        {
            MallocFailsAfter none(0);
            EXPECT_EQ(Forms<T>::inPlace(io.data(), r.len, r.mask), nuxStsMemAllocErr);
            EXPECT_EQ(Forms<T>::outOfPlace(src.data(), dst.data(), r.len, r.mask), nuxStsMemAllocErr);
        }
        EXPECT_EQ(io.vec(), x);
        EXPECT_TRUE(io.guardsIntact() && src.guardsIntact() && dst.guardsIntact());
        if (copied)
            EXPECT_EQ(0, std::memcmp(dst.data(), x.data(), x.size() * sizeof(T)));
        else
            EXPECT_TRUE(dst.untouched());
    }
}

// NaN: the sliding window keeps its samples and gives the middle element
// in the order with NaN above +Inf; the networks give exact outputs for
// every window without NaN.
template <class T>
void nanRuns(int mask, bool nanExact) {
    Rng rng(29);
    for (int round = 0; round < 40; ++round) {
        const int len = rng.uniformInt(3, 90);
        std::vector<T> x = data<T>(rng, std::size_t(len));
        const int nans = rng.uniformInt(1, len);
        for (int k = 0; k < nans; ++k)
            x[std::size_t(rng.uniformInt(0, len - 1))] =
                rng.uniformInt(0, 1) ? std::numeric_limits<T>::quiet_NaN() : -std::numeric_limits<T>::quiet_NaN();
        ASSERT_TRUE(check(x, mask, std::size_t(round % 8), 0, nanExact)) << "round " << round;
    }
}

TEST(MedianNaN, SlidingWindowOrdersNaNAboveInfinity) {
    for (int mask : {11, 12, 15, 31, 101}) {
        nanRuns<Nux32f>(mask, true);
        nanRuns<Nux64f>(mask, true);
    }
}

TEST(MedianNaN, NetworksStayExactOutsideNaNWindows) {
    for (int mask : {3, 5, 7, 9}) {
        nanRuns<Nux32f>(mask, false);
        nanRuns<Nux64f>(mask, false);
    }
}

}  // namespace
