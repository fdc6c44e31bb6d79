// The arithmetic of the DCT paths without an FFT: the tables against
// long-double values of their formulas (within one unit of the last place),
// the normalisation factors with their documented numerators, and Lee's
// recursion and the direct method against plain models written here from
// their definitions (the depth-first recursion, the folded sums in their
// order), bit for bit, given the context's tables.
#include <cmath>

#include "dct_test_util.h"
#include "support/reference.h"
#include "transforms/dct.h"

namespace nuxs::test::dct {
namespace {

const long double kPiL = 3.141592653589793238462643383279502884L;

template <class T>
class DctPaths : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(DctPaths, Precisions);

template <class T>
const nuxs::transforms::dct::Spec<T>* specOf(const Ctx<T>& c) {
    return static_cast<const nuxs::transforms::dct::Spec<T>*>(c.get());
}

// A table entry f(a) from a runtime function of a rounded angle a, rounded
// to T: within a few units of T of f itself plus what one unit of the angle
// moves it, |a f'(a)| (near a zero of a cosine that counts, not the zero).
template <class T>
void expectNear(T got, long double want, long double moved, const char* what, long i) {
    const long double tol = 4 * kU<T> * (fabsl(want) + fabsl(moved));
    EXPECT_LE(fabsl((long double)got - want), tol) << what << " " << i << ": " << got << " vs " << (double)want;
}

TYPED_TEST(DctPaths, TablesAndFactors) {
    using T = TypeParam;
    for (int n : {3, 16, 64, 100, 101, 1024, 1000}) {
        for (bool inv : {false, true}) {
            const int hint = n == 1024 ? 2 : 0;
            Ctx<T> c(inv, n, hint);
            ASSERT_EQ(c.status(), nuxStsNoErr);
            const auto* s = specOf(c);
            // 1/sqrt(N) and sqrt(2)/sqrt(N) with the numerators as documented:
            // one unit below the double nearest sqrt(2) for 64f, sqrt(2)
            // rounded to single for 32f, the quotients in double.
            const double root = std::sqrt(double(n));
            EXPECT_EQ(s->scale0, T(1.0 / root)) << n;
            EXPECT_EQ(s->scaleK, T((std::is_same_v<T, float> ? 1.4142135381698608 : 1.414213562373095) / root)) << n;
            if (s->leeTable) {
                for (long m = n, pos = 0; m > 8; pos += m / 2, m /= 2)
                    for (long i = 0; i < m / 2; ++i) {
                        const long double a = (2 * i + 1) * kPiL / (2 * m), v = 0.5L / cosl(a);
                        expectNear(s->leeTable[pos + i], v, v * a * tanl(a), "secant", pos + i);
                    }
            }
            if (s->directTable) {
                for (long m = 0; m < 4 * n; ++m) {
                    const long double a = kPiL * m / (2 * n);
                    expectNear(s->directTable[m], cosl(a), a * sinl(a), "cosine", m);
                }
            }
            if (s->postTable) {
                // g with the numerators one unit low: 1.414213562373095 and
                // 0.7071067811865475 (in 32f, g is rounded first).
                const long double g = (long double)T((inv ? 0.7071067811865475 : 1.414213562373095) / root);
                expectNear(s->postTable[0], 1 / sqrtl(n), 0, "post", 0);
                EXPECT_EQ(s->postTable[1], T(0));
                for (long k = 1; k < n; ++k) {
                    const long double a = kPiL * k / (2 * n);
                    expectNear(s->postTable[2 * k], g * cosl(a), g * a, "post re", k);
                    expectNear(s->postTable[2 * k + 1], g * sinl(a), g * a, "post im", k);
                }
            }
            if (s->splitTable) {
                for (long k = 0; k < n; ++k) {
                    const long double a = kPiL * k / n;
                    expectNear(s->splitTable[2 * k], inv ? cosl(a) : cosl(a) / 2, a, "split re", k);
                    expectNear(s->splitTable[2 * k + 1], inv ? -sinl(a) : 0.5L - sinl(a) / 2, a, "split im", k);
                }
            }
        }
    }
}

// ---- the models ----

// The 8-point flows with the unnormalised constants (the end of the recursion).
template <class T>
void flow8(T* x, bool inv) {
    const T B = T(0.7071067811865476), C1 = T(0.9238795325112867), C3 = T(0.3826834323650898);
    const T D1 = T(0.6935199226610738), D3 = T(0.5879378012096794), D5 = T(0.3928474791935512),
            D7 = T(0.13794968964147153), r = T(1.4142135623730951);
    T y[8];
    if (!inv) {
        const T s07 = x[0] + x[7], s16 = x[1] + x[6], s25 = x[2] + x[5], s34 = x[3] + x[4];
        const T d07 = x[0] - x[7], d16 = x[1] - x[6], d25 = x[2] - x[5], d34 = x[3] - x[4];
        const T e0 = s07 + s34, e1 = s16 + s25, e2 = s07 - s34, e3 = s16 - s25;
        y[0] = e0 + e1, y[4] = (e0 - e1) * B, y[2] = e2 * C1 + e3 * C3, y[6] = e2 * C3 - e3 * C1;
        const T p = d07 * r, q = d34 * r, u = d25 + d16, v = d16 - d25;
        const T o1 = u + p, o2 = p - u, o3 = v + q, o4 = q - v;
        y[1] = o1 * D1 + o3 * D7, y[7] = o1 * D7 - o3 * D1, y[5] = o2 * D5 + o4 * D3, y[3] = o2 * D3 - o4 * D5;
    } else {
        const T a1 = x[1] * D1 + x[7] * D7, a2 = x[1] * D7 - x[7] * D1;
        const T b1 = x[5] * D5 + x[3] * D3, b2 = x[5] * D3 - x[3] * D5;
        const T h1 = (a1 + b1) * r, h3 = (a2 + b2) * r, m = a1 - b1, n = a2 - b2, h2 = m + n, h4 = m - n;
        const T e0 = x[0] + x[4] * B, e1 = x[0] - x[4] * B;
        const T f0 = x[2] * C1 + x[6] * C3, f1 = x[2] * C3 - x[6] * C1;
        y[0] = (f0 + e0) + h1, y[7] = (f0 + e0) - h1, y[1] = h2 + (f1 + e1), y[6] = (f1 + e1) - h2;
        y[2] = h4 + (e1 - f1), y[5] = (e1 - f1) - h4, y[3] = (e0 - f0) + h3, y[4] = (e0 - f0) - h3;
    }
    for (int i = 0; i < 8; ++i) x[i] = y[i];
}

// The depth-first recursion: x into d (x may be d), scratch s of m values,
// t the table of this level; the forward one, or the inverse (whose odd half
// is a forward recursion).
template <class T>
void leeModel(const T* x, T* d, long m, const T* t, T* s, bool inv) {
    const long h = m / 2;
    for (long i = 0; i < h; ++i) {
        if (!inv) {
            const T a = x[i], b = x[m - 1 - i];
            s[i] = a + b;
            s[h + i] = (a - b) * t[i];
        } else {
            s[i] = x[2 * i];
            s[h + i] = x[2 * i + 1] * t[i];
        }
    }
    if (h > 8) {
        leeModel(s, s, h, t + h, d, inv);
        leeModel(s + h, s + h, h, t + h, d, false);
    } else {
        flow8(s, inv);
        flow8(s + 8, false);
    }
    for (long k = 0; k + 1 < h; ++k) s[h + k] = s[h + k] + s[h + k + 1];
    for (long k = 0; k < h; ++k) {
        if (!inv) {
            d[2 * k] = s[k];
            d[2 * k + 1] = s[h + k];
        } else {
            d[k] = s[k] + s[h + k];
            d[m - 1 - k] = s[k] - s[h + k];
        }
    }
}

// The direct sums, folded, each in increasing order from its first term.
template <class T>
void directModel(const T* x, T* y, long n, const T* c, bool inv) {
    const long q = 4 * n, h = n / 2;
    const bool odd = n % 2 == 1;
    auto cosine = [&](long i, long k) { return c[((2 * i + 1) * k) % q]; };
    if (!inv) {
        std::vector<T> s(h), d(h);
        for (long i = 0; i < h; ++i) s[i] = x[i] + x[n - 1 - i], d[i] = x[i] - x[n - 1 - i];
        const T mid = odd ? x[h] : T(0);
        for (long k = 0; k < n; ++k) {
            const bool even = k % 2 == 0;
            T acc = k == 0 && odd ? mid : T(0);
            if (odd && even && k > 0) acc = k % 4 == 2 ? -mid : mid;
            for (long i = 0; i < h; ++i)
                acc = acc + (k == 0 ? s[i] : (even ? s[i] : d[i]) * cosine(i, k));
            y[k] = acc;
        }
    } else {
        for (long i = 0; i < h; ++i) {
            T e = x[0], o = odd ? T(0) : x[1] * cosine(i, 1);
            for (long j = 2; j < n; j += 2) e = e + x[j] * cosine(i, j);
            for (long j = odd ? 1 : 3; j < n; j += 2) o = o + x[j] * cosine(i, j);
            y[i] = e + o;
            y[n - 1 - i] = e - o;
        }
        if (odd) {
            T p = T(0), m = T(0);
            for (long j = 0; j < n; j += 4) p = p + x[j];
            for (long j = 2; j < n; j += 4) m = m + x[j];
            y[h] = p - m;
        }
    }
}

// The operations around the path routines: the forward normalised after,
// the inverse's coefficients normalised before (a scaled copy).
template <class T>
std::vector<T> modelTransform(const nuxs::transforms::dct::Spec<T>* s, const std::vector<T>& x, bool inv) {
    const long n = s->len;
    std::vector<T> in = x, out(n), scratch(n);
    if (inv) {
        in[0] = in[0] * s->scale0;
        for (long i = 1; i < n; ++i) in[i] = in[i] * s->scaleK;
    }
    if (s->leeTable)
        leeModel(in.data(), out.data(), n, s->leeTable, scratch.data(), inv);
    else
        directModel(in.data(), out.data(), n, s->directTable, inv);
    if (!inv) {
        out[0] = out[0] * s->scale0;
        for (long i = 1; i < n; ++i) out[i] = out[i] * s->scaleK;
    }
    return out;
}

TYPED_TEST(DctPaths, LeeAndDirectAreTheirModelsBitForBit) {
    using T = TypeParam;
    for (int n : {16, 32, 64, 128, 2048, 3, 5, 6, 7, 9, 10, 12, 15, 33, 60, 99, 100}) {
        for (bool inv : {false, true}) {
            Ctx<T> c(inv, n);
            ASSERT_EQ(c.status(), nuxStsNoErr);
            // Values with many significant bits, so that a changed operation
            // order shows in the last bits.
            Rng r(std::uint64_t(n) * 3 + inv);
            std::vector<T> x(n);
            for (T& v : x) v = T(r.uniform(-1, 1));
            const std::vector<T> want = modelTransform(specOf(c), x, inv);
            std::vector<T> got(n);
            ASSERT_EQ(Api<T>::run(inv, x.data(), got.data(), c.get(), nullptr), nuxStsNoErr);
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE(sameBits(got[i], want[i]))
                    << "N=" << n << (inv ? " inverse" : " forward") << " at " << i << ": " << got[i] << " vs "
                    << want[i];
        }
    }
}

}  // namespace
}  // namespace nuxs::test::dct
