// Every length 1 to 1100 and a set of long ones, every kind (the 16-bit ones
// with the 32f precision) and both directions, against the long-double reference: the normwise error stays
// within 3 max(1, log2 N) u (twice that on Bluestein lengths).  The worst
// error of every precision, kind and route is printed at the end.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "dft_test_util.h"

namespace nuxs::test::dft {
namespace {

// Measures the error of the DFT at many lengths by comparing each kind with long-double
// references. For each length the typed test builds a complex signal with its spectrum, and a Perm
// spectrum with its inverse, then hands the same references to checkComplex, checkReal and, for
// float, check16s. The first two record their errors in Worst<T>, which the fixture prints when
// the suite of that precision ends. A failure stops the walk after the length where it occurred.
std::vector<int> lengths() {
    std::vector<int> v;
    for (int n = 1; n <= 1100; ++n) v.push_back(n);
    // Bluestein primes, mixed radix across the blocking and out-of-order
    // limits, a generic leaf of 149, prime squares, long smooth lengths.
    for (int n : {1125, 1470, 1536, 2000, 2001, 2016, 2025, 2032, 2384, 3000, 4095, 5000, 5001, 5120, 5215, 6000,
                  7680, 10007, 15552, 22201, 48000})
        v.push_back(n);
    return v;
}

// Each precision has its own table, because the static lives in a template member; it outlasts the
// single test, so the suite teardown can read it.
template <class T>
struct Worst {
    static std::map<std::string, long double>& table() {
        static std::map<std::string, long double> t;
        return t;
    }
    static void note(const char* kind, const char* dir, Route r, long double e) {
        // A new key starts at zero, so the first error noted for a kind, direction and route is
        // kept by the max without a separate insertion.
        auto& w = table()[std::string(kind) + " " + dir + " " + routeName(r)];
        w = std::max(w, e);
    }
};

template <class T>
class DftAccuracy : public ::testing::Test {
protected:
    // Runs once for each precision, after its tests. Errors are divided by kU<T>, which puts float
    // and double on a comparable scale; after an early stop the table covers just the lengths
    // reached.
    static void TearDownTestSuite() {
        for (const auto& [name, e] : Worst<T>::table())
            std::printf("  %s %-28s worst error %.3Lg u\n", std::is_same_v<T, float> ? "32f" : "64f", name.c_str(),
                        e / kU<T>);
    }
};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(DftAccuracy, Precisions);

// The interleaved, split and out-of-order complex kinds.
template <class T>
void checkComplex(int n, const std::vector<CLong>& x, const std::vector<CLong>& X) {
    const Route route = routeOf(n, false);
    const long double tol = bound<T>(n, route);
    std::vector<T> in(2 * n), re(n), im(n);
    for (int k = 0; k < n; ++k) in[2 * k] = re[k] = T(x[k].real()), in[2 * k + 1] = im[k] = T(x[k].imag());
    // The references carry no factor 1/N in either direction, so these contexts rely on Ctx's
    // default flag leaving both transforms unscaled.
    Ctx<T> c(Kind::C, n), sp(Kind::Split, n), oo(Kind::OutOrd, n);
    ASSERT_EQ(c.status(), nuxStsNoErr) << n;
    ASSERT_EQ(sp.status(), nuxStsNoErr) << n;
    ASSERT_EQ(oo.status(), nuxStsNoErr) << n;
    for (bool inv : {false, true}) {
        std::vector<CLong> ref(n);
        // The inverse reference is the forward one read backwards: for n = 4 the order is X[0],
        // X[3], X[2], X[1]. This saves a second slow reference transform.
        for (int k = 0; k < n; ++k) ref[k] = inv ? X[(n - k) % n] : X[k];
        std::vector<T> y(2 * n), yr(n), yi(n);
        ASSERT_EQ(Api<T>::complex(Kind::C, inv, in.data(), y.data(), c.get(), nullptr), nuxStsNoErr) << n;
        std::vector<CLong> got(n);
        for (int k = 0; k < n; ++k) got[k] = CLong(y[2 * k], y[2 * k + 1]);
        const long double e = relErr(ref, got);
        // Noted before the check, so an error above the limit also appears in the printed table.
        Worst<T>::note("C", inv ? "inv" : "fwd", route, e);
        EXPECT_LE(e, tol) << "C N=" << n << (inv ? " inverse" : " forward");
        ASSERT_EQ(Api<T>::split(inv, re.data(), im.data(), yr.data(), yi.data(), sp.get(), nullptr), nuxStsNoErr);
        for (int k = 0; k < n; ++k) got[k] = CLong(yr[k], yi[k]);
        const long double es = relErr(ref, got);
        Worst<T>::note("Split", inv ? "inv" : "fwd", route, es);
        EXPECT_LE(es, tol) << "Split N=" << n << (inv ? " inverse" : " forward");
        // Out of order below its limit is the in-order transform, bit for bit.
        if (n < (std::is_same_v<T, float> ? 2001 : 5001) || route != Route::MixedRadix) {
            std::vector<T> z(2 * n);
            ASSERT_EQ(Api<T>::complex(Kind::OutOrd, inv, in.data(), z.data(), oo.get(), nullptr), nuxStsNoErr);
            // Comparing bytes is stricter than comparing values: 0 and -0 would count as
            // different.
            EXPECT_EQ(std::memcmp(z.data(), y.data(), z.size() * sizeof(T)), 0) << "OutOrd N=" << n;
        }
    }
}

// The real kind: forward of Re x against the real part of X; inverse of a
// Perm spectrum p against the reference of its Hermitian extension.
template <class T>
void checkReal(int n, const std::vector<CLong>& x, const std::vector<CLong>& X, const std::vector<T>& p,
               const std::vector<CLong>& P) {
    const Route route = routeOf(n, true);
    const long double tol = bound<T>(n, route);
    Ctx<T> r(Kind::R, n);
    ASSERT_EQ(r.status(), nuxStsNoErr) << n;
    std::vector<T> in(n), y(n);
    for (int k = 0; k < n; ++k) in[k] = T(x[k].real());
    ASSERT_EQ(Api<T>::real(false, 0, in.data(), y.data(), r.get(), nullptr), nuxStsNoErr) << n;
    const std::vector<CLong> half = realPart(X);
    // A real signal's spectrum is fixed by its first n / 2 + 1 bins, 3 of them for n = 4 as for n
    // = 5, so the mirrored half is left out of the norm.
    std::vector<CLong> ref(half.begin(), half.begin() + (n / 2 + 1));
    const long double e = relErr(ref, fromPerm(y.data(), n));
    Worst<T>::note("R", "fwd", route, e);
    EXPECT_LE(e, tol) << "R N=" << n << " forward";
    ASSERT_EQ(Api<T>::real(true, 0, p.data(), y.data(), r.get(), nullptr), nuxStsNoErr) << n;
    std::vector<CLong> got(n), pr(n);
    // The output is real, so it gets a zero imaginary part to fit relErr; taking the real part of
    // P drops the rounding residue of a sum that is real in exact arithmetic.
    for (int k = 0; k < n; ++k) got[k] = CLong(y[k], 0), pr[k] = CLong(P[k].real(), 0);
    const long double ei = relErr(pr, got);
    Worst<T>::note("R", "inv", route, ei);
    EXPECT_LE(ei, tol) << "R N=" << n << " inverse";
}

// The 16-bit kinds on the same signals times 256 (integers), flag 4: each
// result within one unit plus the 32f error of the exact value, rounded and
// saturated.
void check16s(int n, const std::vector<CLong>& x, const std::vector<CLong>& X, const std::vector<float>& p,
              const std::vector<CLong>& P) {
    // The factor 256 matches the scaling of the integer inputs and 1 / sqrt(n) is the
    // normalisation of flag 4, the same in both directions. For n = 1024 it is 256 / 32 = 8.
    const long double norm = 256 / std::sqrt((long double)n);
    auto expectNear = [&](const char* what, const std::vector<long double>& ref, const Nux16s* got) {
        long double e = 0;
        for (long double v : ref) e += v * v;
        // The Bluestein bound, the wider one, is used whatever the route. ref already includes
        // norm, so its length is in output units and needs no further factor.
        const long double slack = 1 + 2 * bound<float>(n, Route::Bluestein) * std::sqrt(e);
        for (std::size_t i = 0; i < ref.size(); ++i) {
            // nearbyint keeps the value in floating point, so an out-of-range one can be rounded
            // first and clamped afterwards. Halves go to even by default, 2.5 to 2, and the slack
            // of one unit covers a library that rounds them otherwise.
            const long double want = std::clamp(std::nearbyint(ref[i]), -32768.0L, 32767.0L);
            EXPECT_LE(std::fabs(got[i] - want), slack) << what << " N=" << n << " at " << i;
        }
    };
    std::vector<Nux16s> in(2 * n), re(2 * n), spec(n), y(2 * n + 2);
    for (int k = 0; k < n; ++k) {
        // The cast cuts off fractions, so the references fit only because the signal values are
        // multiples of 1/256: 0.5 becomes exactly 128. re holds the real parts in its first n
        // places and the imaginary parts after them, so the real kind can read its input from the
        // start of the same vector.
        in[2 * k] = re[k] = Nux16s(x[k].real() * 256);
        in[2 * k + 1] = re[n + k] = Nux16s(x[k].imag() * 256);
        spec[k] = Nux16s(p[k] * 256);
    }
    NuxsDFTSpec_C_16sc* c = nullptr;
    NuxsDFTSpec_C_16s* sp = nullptr;
    NuxsDFTSpec_R_16s* r = nullptr;
    ASSERT_EQ(nuxsDFTInitAlloc_C_16sc(&c, n, 4, 0), nuxStsNoErr);
    ASSERT_EQ(nuxsDFTInitAlloc_C_16s(&sp, n, 4, 0), nuxStsNoErr);
    ASSERT_EQ(nuxsDFTInitAlloc_R_16s(&r, n, 4, 0), nuxStsNoErr);
    for (bool inv : {false, true}) {
        std::vector<long double> ref;
        for (int k = 0; k < n; ++k) {
            const CLong v = (inv ? X[(n - k) % n] : X[k]) * norm;
            ref.push_back(v.real()), ref.push_back(v.imag());
        }
        auto* d = reinterpret_cast<Nux16sc*>(y.data());
        auto* s = reinterpret_cast<const Nux16sc*>(in.data());
        ASSERT_EQ(inv ? nuxsDFTInv_CToC_16sc_Sfs(s, d, c, 0, nullptr) : nuxsDFTFwd_CToC_16sc_Sfs(s, d, c, 0, nullptr), 0);
        expectNear("C_16sc", ref, y.data());
        std::vector<Nux16s> z(2 * n);
        ASSERT_EQ(inv ? nuxsDFTInv_CToC_16s_Sfs(re.data(), re.data() + n, z.data(), z.data() + n, sp, 0, nullptr)
                      : nuxsDFTFwd_CToC_16s_Sfs(re.data(), re.data() + n, z.data(), z.data() + n, sp, 0, nullptr),
                  0);
        for (int k = 0; k < n; ++k) EXPECT_EQ(z[k], y[2 * k]) << "C_16s N=" << n;
        for (int k = 0; k < n; ++k) EXPECT_EQ(z[n + k], y[2 * k + 1]) << "C_16s N=" << n;
    }
    const std::vector<CLong> half = realPart(X);
    std::vector<long double> ref;
    ref.push_back(half[0].real() * norm);
    // The references are pushed in Perm order: n = 6 gives R0 R3 R1 I1 R2 I2, while n = 5 has no
    // middle value and gives R0 R1 I1 R2 I2.
    if (n % 2 == 0 && n >= 2) ref.push_back(half[n / 2].real() * norm);
    for (int k = 1; k <= (n - 1) / 2; ++k) ref.push_back(half[k].real() * norm), ref.push_back(half[k].imag() * norm);
    ASSERT_EQ(nuxsDFTFwd_RToPerm_16s_Sfs(re.data(), y.data(), r, 0, nullptr), nuxStsNoErr);
    expectNear("R_16s forward", ref, y.data());
    ref.clear();
    for (int k = 0; k < n; ++k) ref.push_back(P[k].real() * norm);
    ASSERT_EQ(nuxsDFTInv_PermToR_16s_Sfs(spec.data(), y.data(), r, 0, nullptr), nuxStsNoErr);
    expectNear("R_16s inverse", ref, y.data());
    nuxsDFTFree_C_16sc(c);
    nuxsDFTFree_C_16s(sp);
    nuxsDFTFree_R_16s(r);
}

TYPED_TEST(DftAccuracy, EveryLengthEveryKindAgainstTheReference) {
    using T = TypeParam;
    for (int n : lengths()) {
        const std::vector<CLong> x = signal(std::size_t(n), 0x19u + std::uint64_t(n));
        const std::vector<CLong> X = anyDft(x, -1);
        checkComplex<T>(n, x, X);
        // A Perm spectrum of exact values and its inverse transform.
        const std::vector<CLong> q = signal(std::size_t(n), 0x91u + std::uint64_t(n));
        std::vector<T> p(n);
        // p is rounded to T before the reference is built from it, so the library and the
        // reference start from the same numbers.
        for (int k = 0; k < n; ++k) p[k] = T(q[k].real());
        const std::vector<CLong> h = fromPerm(p.data(), n);
        std::vector<CLong> full(n);
        // Adds the conjugate half that Perm leaves out. For n = 4, k = 1 also fills index 3, while
        // k = 0 and k = 2 map to themselves.
        for (int k = 0; k <= n / 2; ++k) {
            full[k] = h[k];
            full[(n - k) % n] = std::conj(h[k]);
        }
        const std::vector<CLong> P = anyDft(full, 1);
        checkReal<T>(n, x, X, p, P);
        // check16s takes a vector of float, so the call must be discarded at compile time for
        // double; a plain if would not build.
        if constexpr (std::is_same_v<T, float>) check16s(n, x, X, p, P);
        // An ASSERT in a helper returns from that helper alone, so the loop has to look for
        // failures itself before it goes on to the next length.
        if (this->HasFailure()) return;
    }
}

}  // namespace
}  // namespace nuxs::test::dft
