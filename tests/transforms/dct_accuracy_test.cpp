// DCT-II and DCT-III of 32f and 64f data against the long-double
// orthonormal sums on every path: the normwise error stays within
// 3 max(1, log2 N) u (twice that on the convolution path), a forward
// transform followed by the inverse gives the signal back, and the fixed
// lengths give their closed forms.  The worst error of every precision,
// direction and path is printed at the end.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "dct_test_util.h"

namespace nuxs::test::dct {
namespace {

template <class T>
struct Worst {
    static std::map<std::string, long double>& table() {
        static std::map<std::string, long double> t;
        return t;
    }
    static void note(const char* what, Path p, long double e) {
        auto& w = table()[std::string(what) + " " + pathName(p)];
        w = std::max(w, e);
    }
};

template <class T>
class DctAccuracy : public ::testing::Test {
protected:
    static void TearDownTestSuite() {
        for (const auto& [name, e] : Worst<T>::table())
            std::printf("  %s %-20s worst error %.3Lg u\n", std::is_same_v<T, float> ? "32f" : "64f", name.c_str(),
                        e / kU<T>);
    }
};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(DctAccuracy, Precisions);

struct Case {
    int n, hint;
};
// Every path and its edges: the fixed lengths, the direct lengths (odd and
// even, the last one 100), Lee from 16 (512 with hint 2 stays there), the
// real FFT from 1024 with hint 2, the convolution from 101 (odd and even,
// L = 256, 512, 2048).
constexpr Case kCases[] = {{1, 0},   {2, 0},    {3, 0},    {4, 0},    {5, 0},    {6, 0},    {7, 2},   {8, 0},
                           {12, 0},  {16, 0},   {32, 0},   {64, 2},   {99, 0},   {100, 0},  {101, 0}, {102, 2},
                           {129, 0}, {250, 0},  {512, 0},  {512, 2},  {1000, 0}, {1024, 0}, {1024, 2}, {2048, 2},
                           {4096, 0}, {1023, 0}};

TYPED_TEST(DctAccuracy, BothDirectionsOnEveryPathWithinTheBound) {
    using T = TypeParam;
    for (const Case& c : kCases) {
        const Path path = pathOf(c.n, c.hint);
        const long double tol = bound<T>(c.n, path);
        Ctx<T> fwd(false, c.n, c.hint), inv(true, c.n, c.hint);
        ASSERT_EQ(fwd.status(), nuxStsNoErr) << c.n;
        ASSERT_EQ(inv.status(), nuxStsNoErr) << c.n;
        const std::vector<long double> x = signal(std::size_t(c.n), std::uint64_t(c.n) * 7 + std::uint64_t(c.hint));
        std::vector<T> in(x.begin(), x.end()), y(c.n), z(c.n);
        for (bool backward : {false, true}) {
            const std::vector<long double> ref = referenceDct(x, backward);
            ASSERT_EQ(Api<T>::run(backward, in.data(), y.data(), backward ? inv.get() : fwd.get(), nullptr),
                      nuxStsNoErr);
            const long double e = relErr(ref, std::vector<long double>(y.begin(), y.end()));
            Worst<T>::note(backward ? "inv" : "fwd", path, e);
            EXPECT_LE(e, tol) << "N=" << c.n << " hint " << c.hint << (backward ? " inverse" : " forward");
        }
        // Forward then inverse: the signal again.
        ASSERT_EQ(Api<T>::run(false, in.data(), y.data(), fwd.get(), nullptr), nuxStsNoErr);
        ASSERT_EQ(Api<T>::run(true, y.data(), z.data(), inv.get(), nullptr), nuxStsNoErr);
        const long double e = relErr(x, std::vector<long double>(z.begin(), z.end()));
        Worst<T>::note("round trip", path, e);
        EXPECT_LE(e, 2 * tol) << "round trip N=" << c.n << " hint " << c.hint;
    }
}

// The closed forms of the fixed lengths and of a constant signal.
TYPED_TEST(DctAccuracy, ClosedForms) {
    using T = TypeParam;
    for (bool inv : {false, true}) {
        // N = 1 is the identity, bit for bit.
        Ctx<T> one(inv, 1);
        const T v = T(-0.3);
        T out = T(7);
        ASSERT_EQ(Api<T>::run(inv, &v, &out, one.get(), nullptr), nuxStsNoErr);
        EXPECT_EQ(out, v);
        // N = 2: (x0 + x1)/sqrt(2), (x0 - x1)/sqrt(2) in both directions,
        // each input multiplied by 1/sqrt(2) first.
        Ctx<T> two(inv, 2);
        const T x2[2] = {T(0.75), T(-0.5)};
        T y2[2];
        ASSERT_EQ(Api<T>::run(inv, x2, y2, two.get(), nullptr), nuxStsNoErr);
        const T h = T(0.7071067811865476);
        EXPECT_EQ(y2[0], x2[0] * h + x2[1] * h);
        EXPECT_EQ(y2[1], x2[0] * h - x2[1] * h);
    }
    // A constant c: the forward gives y[0] = sqrt(N) c and zeros, on every path.
    for (const Case& c : kCases) {
        if (c.n < 3) continue;
        Ctx<T> fwd(false, c.n, c.hint);
        const std::vector<T> x(c.n, T(0.5));
        std::vector<T> y(c.n);
        ASSERT_EQ(Api<T>::run(false, x.data(), y.data(), fwd.get(), nullptr), nuxStsNoErr);
        const long double tol = bound<T>(c.n, pathOf(c.n, c.hint)) * 0.5L * sqrtl((long double)c.n);
        EXPECT_NEAR((long double)y[0], 0.5L * sqrtl((long double)c.n), tol + kU<T>) << c.n;
        long double rest = 0;
        for (int k = 1; k < c.n; ++k) rest += (long double)y[k] * y[k];
        EXPECT_LE(sqrtl(rest), tol) << c.n;
    }
}

}  // namespace
}  // namespace nuxs::test::dct
