// The plan a context records (factors, blocking, digit reversal, the
// out-of-order switch), the twiddle table, the direct kernels at lengths the
// plans never give them (even ones), and the reference itself.
#include "dft_test_util.h"
#include "transforms/dft.h"

namespace nuxs::test::dft {
namespace {

using nuxs::dft::Spec;

struct Plan {
    int n;
    std::vector<int> factors;
    int leaf;
};

template <class T>
const Spec<T>* specOf(const Ctx<T>& c) {
    return static_cast<const Spec<T>*>(c.get());
}

TEST(DftPlan, FactorsLeafAndFailures) {
    const Plan rows[] = {{6, {2}, 3},         {12, {4}, 3},          {24, {2, 4}, 3},   {48, {4, 4}, 3},
                         {9, {3}, 3},         {25, {5}, 5},          {49, {7}, 7},      {144, {4, 4, 3}, 3},
                         {22201, {149}, 149}, {1536, {2, 4, 4, 4, 4}, 3}, {2000, {4, 4, 5, 5}, 5},
                         {2001, {3, 23}, 29}, {1470, {2, 3, 5, 7}, 7}, {2016, {2, 4, 4, 3, 3}, 7}};
    for (const Plan& p : rows) {
        Ctx<double> c(Kind::C, p.n);
        ASSERT_EQ(c.status(), nuxStsNoErr);
        const auto* s = specOf(c);
        ASSERT_TRUE(s->mixedRadix) << p.n;
        ASSERT_EQ(s->lastStage + 1, int(p.factors.size())) << p.n;
        long long stride = 1;
        for (std::size_t i = 0; i < p.factors.size(); ++i) {
            EXPECT_EQ(s->stages[i].factor, p.factors[i]) << p.n << " stage " << i;
            EXPECT_EQ(s->stages[i].stride, stride);
            stride *= p.factors[i];
            EXPECT_EQ(s->stages[i].subLength, p.n / stride);
        }
        EXPECT_EQ(s->stages[s->lastStage].subLength, p.leaf);
    }
    // No plan: primes, a leaf above 150, a trial divisor past 149.
    for (int n : {7, 149, 151, 453, 302, 151 * 151}) {
        Ctx<float> c(Kind::C, n);
        ASSERT_EQ(c.status(), nuxStsNoErr);
        EXPECT_FALSE(specOf(c)->mixedRadix) << n;
        EXPECT_EQ(specOf(c)->bluesteinLen != 0, n > 150) << n;
        EXPECT_EQ(specOf(c)->directTable != nullptr, n <= 150) << n;
    }
    Ctx<float> b(Kind::C, 151), r(Kind::R, 302), c(Kind::C, 302);
    EXPECT_EQ(specOf(b)->bluesteinLen, 512);
    EXPECT_EQ(specOf(r)->bluesteinLen, 512) << "151 points of the real 302";
    EXPECT_EQ(specOf(c)->bluesteinLen, 1024);
}

TEST(DftPlan, BlockingAndDigitReversal) {
    // 64f 1536: blocks of 500 points from stage 2 on.
    Ctx<double> d(Kind::C, 1536);
    const auto* s = specOf(d);
    const int spans[] = {1, 1, 1, 4, 16};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s->stages[i].blockSpan, spans[i]) << i;
    const Nux32s rev[] = {0, 32, 64, 96, 8, 40, 72, 104, 16, 48, 80, 112, 24, 56, 88, 120};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(s->digitRev[i], rev[i]) << i;
    // 32f 1536: the whole transform is one block of 2000 points.
    Ctx<float> f(Kind::C, 1536);
    const int spansF[] = {1, 2, 8, 32, 128};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(specOf(f)->stages[i].blockSpan, spansF[i]) << i;
    // A single stage above the block: every span 1 and the table {0}.
    Ctx<float> sq(Kind::C, 22201);
    EXPECT_EQ(specOf(sq)->stages[0].blockSpan, 1);
    EXPECT_EQ(specOf(sq)->digitRev[0], 0);
    // Out of order from 2001 (32f) and 5001 (64f) points on.
    for (int n : {2000, 2001, 2016}) {
        Ctx<float> o(Kind::OutOrd, n);
        EXPECT_EQ(specOf(o)->outOfOrder, n > 2000) << n;
        EXPECT_EQ(specOf(o)->digitRev == nullptr, n > 2000) << n;
    }
    for (int n : {5000, 6000}) {
        Ctx<double> o(Kind::OutOrd, n);
        EXPECT_EQ(specOf(o)->outOfOrder, n > 5000) << n;
    }
    Ctx<double> fft(Kind::OutOrd, 4096);
    EXPECT_TRUE(specOf(fft)->usesFFT);
    // 49: one radix table for stage 0 and the leaf.
    Ctx<float> t(Kind::C, 49);
    EXPECT_EQ(specOf(t)->stages[0].radixTable, specOf(t)->stages[1].radixTable);
}

template <class T>
class DftTables : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(DftTables, Precisions);

// Entries from cos and sin of part of the circle and the symmetries: within
// one rounding plus the error of the double angle k (2 pi / n) (up to about
// pi times the double unit roundoff), the quarter points exact.
TYPED_TEST(DftTables, TwiddleTableOfEveryResidue) {
    using T = TypeParam;
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 12, 30, 31, 64, 100, 1001, 4096}) {
        T* w = nuxs::dft::twiddleTable<T>(n);
        ASSERT_NE(w, nullptr);
        const long double pi = 3.141592653589793238462643383279502884L;
        for (int k = 0; k < n; ++k) {
            const long double a = 2 * pi * k / n;
            EXPECT_NEAR(w[2 * k], cosl(a), kU<T> + 4 * kU<double>) << n << " " << k;
            EXPECT_NEAR(w[2 * k + 1], -sinl(a), kU<T> + 4 * kU<double>) << n << " " << k;
            if (4 * k % n == 0) {
                EXPECT_EQ(w[2 * k], T(std::llround(cosl(a)))) << "quarter point " << n << " " << k;
                EXPECT_EQ(w[2 * k + 1], T(std::llround(-sinl(a)))) << "quarter point " << n << " " << k;
            }
            if (k > 0) {
                EXPECT_EQ(w[2 * k], w[2 * (n - k)]);
                EXPECT_EQ(w[2 * k + 1], -w[2 * (n - k) + 1]);
            }
        }
        nuxsFree(w);
    }
}

// The direct kernels work for every length, even ones included (the plans
// give them only odd ones).
TYPED_TEST(DftTables, DirectKernelsOfEvenLengths) {
    using T = TypeParam;
    for (int n : {1, 2, 4, 6, 8, 10, 16, 22}) {
        T* w = nuxs::dft::twiddleTable<T>(n);
        T* table = nuxs::dft::directTable<T>(n, w, n);
        const std::vector<CLong> xs = signal(std::size_t(n), 77);
        std::vector<T> x, buf(2 * n + 4), y(2 * n);
        for (const CLong& v : xs) x.push_back(T(v.real())), x.push_back(T(v.imag()));
        const long double tol = 4 * bound<T>(n, Route::Direct);
        for (int dir : {1, -1}) {
            const std::vector<CLong> X = anyDft(xs, -dir);
            if constexpr (std::is_same_v<T, float>)
                ownsDFTDirect_32fc(x.data(), y.data(), n, dir, table, buf.data());
            else
                ownsDFTDirect_64fc(x.data(), y.data(), n, dir, table, buf.data());
            std::vector<CLong> got(n);
            for (int k = 0; k < n; ++k) got[k] = CLong(y[2 * k], y[2 * k + 1]);
            EXPECT_LE(relErr(X, got), tol) << "complex N=" << n << " direction " << dir;
        }
        std::vector<T> r(n), p(n), back(n);
        for (int k = 0; k < n; ++k) r[k] = x[2 * k];
        std::vector<CLong> xr(n);
        for (int k = 0; k < n; ++k) xr[k] = CLong(r[k], 0);
        const std::vector<CLong> R = anyDft(xr, -1);
        if constexpr (std::is_same_v<T, float>) {
            ownsDFTDirectFwd_R_32f(r.data(), p.data(), n, table, buf.data());
            ownsDFTDirectInv_R_32f(p.data(), back.data(), n, table, buf.data());
        } else {
            ownsDFTDirectFwd_R_64f(r.data(), p.data(), n, table, buf.data());
            ownsDFTDirectInv_R_64f(p.data(), back.data(), n, table, buf.data());
        }
        EXPECT_LE(relErr(std::vector<CLong>(R.begin(), R.begin() + n / 2 + 1), fromPerm(p.data(), n)), tol)
            << "real N=" << n;
        std::vector<CLong> got(n), want(n);
        for (int k = 0; k < n; ++k) got[k] = CLong(back[k], 0), want[k] = xr[k] * (long double)n;
        EXPECT_LE(relErr(want, got), 2 * tol) << "real round trip N=" << n;
        nuxsFree(table);
        nuxsFree(w);
    }
}

// The fast reference agrees with the naive sum where both are affordable.
TEST(DftReference, ChirpConvolutionAgreesWithTheNaiveSum) {
    for (int n : {65, 127, 1009}) {
        const std::vector<CLong> x = signal(std::size_t(n), 1);
        for (int sign : {-1, 1}) {
            const std::vector<CLong> fast = anyDft(x, sign);
            std::vector<CLong> naive(n);
            const long double pi = 3.141592653589793238462643383279502884L;
            for (int k = 0; k < n; ++k) {
                CLong s(0, 0);
                for (int j = 0; j < n; ++j) {
                    const long double a = 2 * pi * (long double)((long long)j * k % n) / n;
                    s += mulL(x[j], CLong(cosl(a), sign * sinl(a)));
                }
                naive[k] = s;
            }
            EXPECT_LE(relErr(naive, fast), 1e-17L) << n;
        }
    }
}

}  // namespace
}  // namespace nuxs::test::dft
