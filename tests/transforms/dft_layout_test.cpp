// Properties across the forms of one transform: Pack and CCS are the Perm
// spectrum rearranged (and read back the same way), in place gives the
// out-of-place result bit for bit, split data give the interleaved result,
// each normalisation flag scales and round-trips, and the out-of-order
// forms store the spectrum by the digit rule and take it back.
#include "dft_test_util.h"

namespace nuxs::test::dft {
namespace {

template <class T>
class DftForms : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(DftForms, Precisions);

// Lengths of every method: fixed, direct, one and several stages, odd and
// even real plans, Bluestein, blocked, out of order, powers of two.
const int kLengths[] = {1, 2, 3, 4, 5, 6, 7, 8, 12, 15, 28, 36, 45, 135, 149, 151, 179, 181, 302,
                        596, 1000, 1001, 1125, 2016, 2025, 2032, 4096, 6000};

template <class T>
std::vector<T> interleaved(const std::vector<CLong>& x) {
    std::vector<T> v;
    for (const CLong& c : x) v.push_back(T(c.real())), v.push_back(T(c.imag()));
    return v;
}

// The layouts written out from the spectrum values X[0 .. N/2].
template <class T>
std::vector<T> layoutOf(int layout, const std::vector<CLong>& h, int n) {
    std::vector<T> v;
    if (layout == 0) return toPerm<T>(h, n);
    v.push_back(T(h[0].real()));
    if (layout == 2) v.push_back(T(0));
    for (int k = 1; k <= (n - 1) / 2; ++k) v.push_back(T(h[k].real())), v.push_back(T(h[k].imag()));
    if (n % 2 == 0 && n >= 2) {
        v.push_back(T(h[n / 2].real()));
        if (layout == 2) v.push_back(T(0));
    }
    return v;
}

TYPED_TEST(DftForms, PackAndCcsAreThePermSpectrumRearranged) {
    using T = TypeParam;
    for (int n : kLengths) {
        Ctx<T> r(Kind::R, n, 1);
        ASSERT_EQ(r.status(), nuxStsNoErr);
        const std::vector<CLong> x = signal(std::size_t(n), 5);
        std::vector<T> in(n + 2);
        for (int k = 0; k < n; ++k) in[k] = T(x[k].real());
        std::vector<T> perm(n);
        ASSERT_EQ(Api<T>::real(false, 0, in.data(), perm.data(), r.get(), nullptr), nuxStsNoErr);
        const std::vector<CLong> h = fromPerm(perm.data(), n);
        std::vector<T> back(n);
        ASSERT_EQ(Api<T>::real(true, 0, perm.data(), back.data(), r.get(), nullptr), nuxStsNoErr);
        for (int layout : {1, 2}) {
            const std::vector<T> want = layoutOf<T>(layout, h, n);
            std::vector<T> got(want.size(), T(-7)), same(in);
            ASSERT_EQ(Api<T>::real(false, layout, in.data(), got.data(), r.get(), nullptr), nuxStsNoErr);
            EXPECT_EQ(got, want) << "N=" << n << " layout " << layout;
            ASSERT_EQ(Api<T>::real(false, layout, same.data(), same.data(), r.get(), nullptr), nuxStsNoErr);
            EXPECT_TRUE(std::equal(want.begin(), want.end(), same.begin())) << "in place, N=" << n;
            // The inverse reads the layout back; CCS never reads the zero
            // imaginary parts of X[0] and X[N/2].
            std::vector<T> spec = want;
            if (layout == 2) {
                spec[1] = T(1e3);
                if (n % 2 == 0) spec[n + 1] = T(-1e3);
            }
            std::vector<T> y(n), z(spec);
            ASSERT_EQ(Api<T>::real(true, layout, spec.data(), y.data(), r.get(), nullptr), nuxStsNoErr);
            EXPECT_EQ(y, back) << "inverse N=" << n << " layout " << layout;
            ASSERT_EQ(Api<T>::real(true, layout, z.data(), z.data(), r.get(), nullptr), nuxStsNoErr);
            EXPECT_TRUE(std::equal(back.begin(), back.end(), z.begin())) << "inverse in place N=" << n;
        }
    }
}

TYPED_TEST(DftForms, InPlaceGivesTheOutOfPlaceResultAndTheSourceStays) {
    using T = TypeParam;
    for (int n : kLengths) {
        const std::vector<T> x = interleaved<T>(signal(std::size_t(n), 9));
        for (bool inv : {false, true}) {
            for (Kind k : {Kind::C, Kind::OutOrd}) {
                Ctx<T> c(k, n, 2);
                std::vector<T> src = x, out(2 * n), io = x;
                ASSERT_EQ(Api<T>::complex(k, inv, src.data(), out.data(), c.get(), nullptr), nuxStsNoErr);
                EXPECT_EQ(src, x) << "source changed";
                ASSERT_EQ(Api<T>::complex(k, inv, io.data(), io.data(), c.get(), nullptr), nuxStsNoErr);
                EXPECT_EQ(io, out) << kindName(k) << " N=" << n;
            }
            Ctx<T> sp(Kind::Split, n, 2);
            std::vector<T> re(n), im(n);
            for (int i = 0; i < n; ++i) re[i] = x[2 * i], im[i] = x[2 * i + 1];
            std::vector<T> dr(n), di(n);
            ASSERT_EQ(Api<T>::split(inv, re.data(), im.data(), dr.data(), di.data(), sp.get(), nullptr), 0);
            // Both pairs in place, and each pair alone.
            for (int mode = 0; mode < 3; ++mode) {
                std::vector<T> a = re, b = im, c2(n), d2(n);
                T* outRe = mode == 2 ? c2.data() : a.data();
                T* outIm = mode == 1 ? d2.data() : b.data();
                ASSERT_EQ(Api<T>::split(inv, a.data(), b.data(), outRe, outIm, sp.get(), nullptr), nuxStsNoErr);
                EXPECT_TRUE(std::equal(dr.begin(), dr.end(), outRe)) << "split N=" << n << " mode " << mode;
                EXPECT_TRUE(std::equal(di.begin(), di.end(), outIm)) << "split N=" << n << " mode " << mode;
            }
            Ctx<T> r(Kind::R, n, 2);
            for (int layout = 0; layout < 3; ++layout) {
                std::vector<T> src(n + 2), out(n + 2), io;
                for (int i = 0; i < n + 2; ++i) src[i] = (i < n || layout == 2) && i < 2 * n ? x[i] : T(0);
                if (layout == 2 && n % 2 == 1) src[n + 1] = T(0);
                io = src;
                const std::vector<T> keep = src;
                ASSERT_EQ(Api<T>::real(inv, layout, src.data(), out.data(), r.get(), nullptr), nuxStsNoErr);
                EXPECT_EQ(src, keep) << "source changed";
                ASSERT_EQ(Api<T>::real(inv, layout, io.data(), io.data(), r.get(), nullptr), nuxStsNoErr);
                const int len = inv ? n : layout == 2 ? (n % 2 ? n + 1 : n + 2) : n;
                EXPECT_TRUE(std::equal(out.begin(), out.begin() + len, io.begin()))
                    << "R N=" << n << " layout " << layout << (inv ? " inverse" : " forward");
            }
        }
    }
}

// The split engines run the interleaved kernels on an interleaved work
// array: the same bits (the FFT of a power of two has split kernels of its
// own: the same values within rounding).
TYPED_TEST(DftForms, SplitGivesTheInterleavedResult) {
    using T = TypeParam;
    for (int n : kLengths) {
        const std::vector<T> x = interleaved<T>(signal(std::size_t(n), 3));
        std::vector<T> re(n), im(n);
        for (int i = 0; i < n; ++i) re[i] = x[2 * i], im[i] = x[2 * i + 1];
        Ctx<T> c(Kind::C, n, 4), sp(Kind::Split, n, 4);
        for (bool inv : {false, true}) {
            std::vector<T> y(2 * n), dr(n), di(n);
            ASSERT_EQ(Api<T>::complex(Kind::C, inv, x.data(), y.data(), c.get(), nullptr), nuxStsNoErr);
            ASSERT_EQ(Api<T>::split(inv, re.data(), im.data(), dr.data(), di.data(), sp.get(), nullptr), 0);
            const bool pow2 = n > 4 && (n & (n - 1)) == 0;
            std::vector<CLong> a(n), b(n);
            for (int i = 0; i < n; ++i) {
                a[i] = CLong(y[2 * i], y[2 * i + 1]);
                b[i] = CLong(dr[i], di[i]);
                if (!pow2) {
                    EXPECT_EQ(dr[i], y[2 * i]) << "N=" << n << " value " << i;
                    EXPECT_EQ(di[i], y[2 * i + 1]) << "N=" << n << " value " << i;
                }
            }
            EXPECT_LE(relErr(a, b), 2 * bound<T>(n, Route::FFT)) << "N=" << n;
        }
    }
}

// Flag 1 divides the forward result by N, 2 the inverse, 4 both by sqrt(N),
// 8 neither; forward then inverse gives the input (N times it with 8).
TYPED_TEST(DftForms, EveryFlagScalesAndRoundTrips) {
    using T = TypeParam;
    for (int n : {3, 7, 12, 100, 151, 181, 302, 1000, 1024, 2016, 6000}) {
        const std::vector<CLong> xs = signal(std::size_t(n), 11);
        const std::vector<CLong> X = anyDft(xs, -1);
        const std::vector<T> x = interleaved<T>(xs);
        for (int flag : {1, 2, 4, 8}) {
            const long double nn = n;
            const long double fwd = flag == 1 ? 1 / nn : flag == 4 ? 1 / std::sqrt(nn) : 1;
            const long double round = flag == 8 ? nn : 1;
            for (Kind k : {Kind::C, Kind::R}) {
                Ctx<T> c(k, n, flag);
                const long double tol = bound<T>(n, routeOf(n, k == Kind::R));
                std::vector<T> y(2 * n + 2), z(2 * n + 2);
                std::vector<CLong> ref, got, back, want;
                if (k == Kind::C) {
                    ASSERT_EQ(Api<T>::complex(k, false, x.data(), y.data(), c.get(), nullptr), nuxStsNoErr);
                    ASSERT_EQ(Api<T>::complex(k, true, y.data(), z.data(), c.get(), nullptr), nuxStsNoErr);
                    for (int i = 0; i < n; ++i) {
                        ref.push_back(X[i] * fwd);
                        got.push_back(CLong(y[2 * i], y[2 * i + 1]));
                        back.push_back(CLong(z[2 * i], z[2 * i + 1]));
                        want.push_back(xs[i] * round);
                    }
                } else {
                    std::vector<T> r(n);
                    for (int i = 0; i < n; ++i) r[i] = T(xs[i].real());
                    ASSERT_EQ(Api<T>::real(false, 0, r.data(), y.data(), c.get(), nullptr), nuxStsNoErr);
                    ASSERT_EQ(Api<T>::real(true, 0, y.data(), z.data(), c.get(), nullptr), nuxStsNoErr);
                    const std::vector<CLong> h = realPart(X);
                    got = fromPerm(y.data(), n);
                    for (int i = 0; i <= n / 2; ++i) ref.push_back(h[i] * fwd);
                    for (int i = 0; i < n; ++i) back.push_back(CLong(z[i], 0)), want.push_back(xs[i].real() * round);
                }
                EXPECT_LE(relErr(ref, got), tol) << kindName(k) << " N=" << n << " flag " << flag;
                EXPECT_LE(relErr(want, back), 2 * tol) << kindName(k) << " N=" << n << " flag " << flag;
            }
        }
    }
}

// The plan of a length by the factoriser's rule: stage factors and the leaf.
std::vector<int> planOf(int l, int& leaf) {
    std::vector<int> f;
    int r = l;
    while (r % 4 == 0) f.push_back(4), r /= 4;
    if (r % 2 == 0) f.push_back(4), f[0] = 2, r /= 2;
    if (r >= 9) {
        int d = 3;
        do {
            if (r % d == 0)
                f.push_back(d), r /= d;
            else
                d += 2;
        } while (r >= d * d);
    }
    leaf = r;
    return f;
}

// Where the forward out-of-order transform stores X[k]: k written in the
// plan's digits (k = sum c_i m_i + c_R), stored at sum c_i s_i + c_R L/R.
std::vector<int> positions(int l) {
    int leaf = 0;
    const std::vector<int> f = planOf(l, leaf);
    std::vector<long long> m(f.size()), s(f.size());
    long long prod = 1;
    for (std::size_t i = 0; i < f.size(); ++i) {
        s[i] = prod;
        prod *= f[i];
        m[i] = l / prod;
    }
    std::vector<int> pos(l);
    for (int k = 0; k < l; ++k) {
        long long rest = k, p = 0;
        for (std::size_t i = 0; i < f.size(); ++i) {
            p += rest / m[i] * s[i];
            rest %= m[i];
        }
        pos[k] = int(p + rest * prod);
    }
    return pos;
}

TYPED_TEST(DftForms, OutOfOrderStoresTheSpectrumByTheDigitRule) {
    using T = TypeParam;
    const std::vector<int> lengths = std::is_same_v<T, float> ? std::vector<int>{2001, 2016, 2025, 2032, 5120, 22201}
                                                                : std::vector<int>{5120, 5215, 6000, 22201, 48000};
    for (int n : lengths) {
        const std::vector<int> pos = positions(n);
        const std::vector<CLong> xs = signal(std::size_t(n), 21);
        const std::vector<CLong> X = anyDft(xs, -1);
        const std::vector<T> x = interleaved<T>(xs);
        Ctx<T> c(Kind::OutOrd, n);
        ASSERT_EQ(c.status(), nuxStsNoErr);
        const long double tol = bound<T>(n, Route::MixedRadix);
        std::vector<T> y(2 * n);
        ASSERT_EQ(Api<T>::complex(Kind::OutOrd, false, x.data(), y.data(), c.get(), nullptr), nuxStsNoErr);
        std::vector<CLong> got(n);
        for (int k = 0; k < n; ++k) got[k] = CLong(y[2 * pos[k]], y[2 * pos[k] + 1]);
        EXPECT_LE(relErr(X, got), tol) << "N=" << n;
        // The natural order differs (the spectrum is not left in place).
        std::vector<CLong> natural(n);
        for (int k = 0; k < n; ++k) natural[k] = CLong(y[2 * k], y[2 * k + 1]);
        EXPECT_GT(relErr(X, natural), 0.1L) << "N=" << n;
        // The inverse takes that order: a spectrum of exact values, stored
        // by the rule, back to natural order.
        const std::vector<CLong> Y = signal(std::size_t(n), 22);
        std::vector<T> spec(2 * n), z(2 * n);
        for (int k = 0; k < n; ++k) spec[2 * pos[k]] = T(Y[k].real()), spec[2 * pos[k] + 1] = T(Y[k].imag());
        ASSERT_EQ(Api<T>::complex(Kind::OutOrd, true, spec.data(), z.data(), c.get(), nullptr), nuxStsNoErr);
        for (int k = 0; k < n; ++k) got[k] = CLong(z[2 * k], z[2 * k + 1]);
        EXPECT_LE(relErr(anyDft(Y, 1), got), tol) << "inverse N=" << n;
    }
}

}  // namespace
}  // namespace nuxs::test::dft
