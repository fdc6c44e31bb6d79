// Shared parts of the convolution and correlation tests: long-double
// references with the sums of |products| their error bounds need, what the
// allocations of a call show (support/alloc_fail.h), and the OpenMP thread
// count for a scope.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

#include <nuxs.h>

#include "support/alloc_fail.h"
#include "support/buffer.h"
#include "support/sweep.h"

namespace nuxs::test::corr {

using ld = long double;
using cld = std::complex<long double>;

// ---- allocations ------------------------------------------------------------------------
// Bytes malloc is asked for when the library allocator hands out `bytes`:
// 32 bytes of alignment slack and the slot of the raw pointer.
inline std::size_t allocatorRequest(std::size_t bytes) { return bytes + 32 + sizeof(void*); }

inline bool contains(const std::vector<std::size_t>& v, std::size_t x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

// The work buffer of a real FFT of the given order, in bytes.
template <class Spec, NuxStatus (*Init)(Spec**, int, int, int), NuxStatus (*Size)(const Spec*, int*),
          NuxStatus (*Free)(Spec*)>
int realWorkBytes(int order) {
    Spec* s = nullptr;
    EXPECT_EQ(Init(&s, order, 2, 0), nuxStsNoErr);
    int n = -1;
    EXPECT_EQ(Size(s, &n), nuxStsNoErr);
    Free(s);
    return n;
}
inline int realWorkBytes32(int order) {
    return realWorkBytes<NuxsFFTSpec_R_32f, nuxsFFTInitAlloc_R_32f, nuxsFFTGetBufSize_R_32f, nuxsFFTFree_R_32f>(order);
}
inline int realWorkBytes64(int order) {
    return realWorkBytes<NuxsFFTSpec_R_64f, nuxsFFTInitAlloc_R_64f, nuxsFFTGetBufSize_R_64f, nuxsFFTFree_R_64f>(order);
}

// ---- threads ----------------------------------------------------------------------------
class ScopedThreads {
public:
    explicit ScopedThreads(int n) {
#ifdef _OPENMP
        saved_ = omp_get_max_threads();
        omp_set_num_threads(n);
#else
        (void)n;
#endif
    }
    ~ScopedThreads() {
#ifdef _OPENMP
        omp_set_num_threads(saved_);
#endif
    }

private:
    int saved_ = 1;
};

// ---- element traits ----------------------------------------------------------------------
template <class T>
struct Elem;
template <>
struct Elem<Nux32f> {
    using V = ld;
    static constexpr bool kComplex = false;
    static constexpr ld u = 0x1p-24L;
    static V get(Nux32f x) { return x; }
    static Nux32f make(double re, double) { return Nux32f(re); }
};
template <>
struct Elem<Nux64f> {
    using V = ld;
    static constexpr bool kComplex = false;
    static constexpr ld u = 0x1p-53L;
    static V get(Nux64f x) { return x; }
    static Nux64f make(double re, double) { return re; }
};
template <>
struct Elem<Nux32fc> {
    using V = cld;
    static constexpr bool kComplex = true;
    static constexpr ld u = 0x1p-24L;
    static V get(Nux32fc x) { return {x.re, x.im}; }
    static Nux32fc make(double re, double im) { return {Nux32f(re), Nux32f(im)}; }
};
template <>
struct Elem<Nux64fc> {
    using V = cld;
    static constexpr bool kComplex = true;
    static constexpr ld u = 0x1p-53L;
    static V get(Nux64fc x) { return {x.re, x.im}; }
    static Nux64fc make(double re, double im) { return {re, im}; }
};
template <>
struct Elem<Nux16s> {
    using V = ld;
    static constexpr bool kComplex = false;
    static constexpr ld u = 0x1p-24L;  // the 16s forms compute in single precision
    static V get(Nux16s x) { return x; }
};

// An offset that misaligns a vector of T as far as its scalar parts stay
// aligned (one element of a real type, half an element of a complex one):
// the exported forms hand their vectors to other families' functions, which
// take them at such addresses; the kernels here are tested at every byte.
template <class T>
constexpr std::size_t partOffset() {
    return Elem<T>::kComplex ? sizeof(T) / 2 : sizeof(T);
}

inline ld conjOf(ld x) { return x; }
inline cld conjOf(cld x) { return std::conj(x); }
// |re| + |im| parts of a product's terms, per part: the bound of a sum is
// taken over the real products that make up each part.
inline ld magRe(ld a, ld b) { return std::fabs(a * b); }
inline ld magRe(cld a, cld b) { return std::fabs(a.real() * b.real()) + std::fabs(a.imag() * b.imag()); }
inline ld magIm(ld, ld) { return 0; }
inline ld magIm(cld a, cld b) { return std::fabs(a.real() * b.imag()) + std::fabs(a.imag() * b.real()); }

// A reference value with what its bound needs.
template <class V>
struct Ref {
    V value{};
    ld absRe = 0, absIm = 0;  // sums of |real products| of each part
    int terms = 0;
};

template <class V>
inline void addProduct(Ref<V>& r, V a, V b) {
    r.value += a * b;
    r.absRe += magRe(a, b);
    r.absIm += magIm(a, b);
    ++r.terms;
}

// Test data: real parts (and imaginary parts) uniform in [-1, 1), or small
// integers so that every partial sum is exact in single precision.
template <class T>
std::vector<T> randomData(std::size_t n, Rng& rng, bool integers = false) {
    std::vector<T> v(n);
    for (auto& x : v) {
        if constexpr (std::is_same_v<T, Nux16s>) {
            x = T(integers ? rng.uniformInt<int>(-8, 8) : rng.uniformInt<int>(-40, 40));
        } else {
            const double re = integers ? rng.uniformInt<int>(-8, 8) : rng.uniform(-1, 1);
            const double im = integers ? rng.uniformInt<int>(-8, 8) : rng.uniform(-1, 1);
            x = Elem<T>::make(re, im);
        }
    }
    return v;
}

// ---- references ---------------------------------------------------------------------------
// Linear convolution of a and b.
template <class T>
std::vector<Ref<typename Elem<T>::V>> convRef(const std::vector<T>& a, const std::vector<T>& b) {
    using E = Elem<T>;
    std::vector<Ref<typename E::V>> r(a.size() + b.size() - 1);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j) addProduct(r[i + j], E::get(a[i]), E::get(b[j]));
    return r;
}

// r(k) = sum_n conj(x[n]) y[n + k] for k = lowLag .. lowLag + count - 1.
template <class T>
std::vector<Ref<typename Elem<T>::V>> crossRef(const std::vector<T>& x, const std::vector<T>& y, long long lowLag,
                                               int count) {
    using E = Elem<T>;
    std::vector<Ref<typename E::V>> r(count);
    for (int i = 0; i < count; ++i) {
        const long long k = lowLag + i;
        for (long long n = 0; n < (long long)x.size(); ++n)
            if (n + k >= 0 && n + k < (long long)y.size()) addProduct(r[i], conjOf(E::get(x[n])), E::get(y[n + k]));
    }
    return r;
}

// Lags 0 .. m-1 of sum_n x[n + k] conj(x[n]).
template <class T>
std::vector<Ref<typename Elem<T>::V>> autoRef(const std::vector<T>& x, int m) {
    using E = Elem<T>;
    std::vector<Ref<typename E::V>> r(m);
    for (int k = 0; k < m; ++k)
        for (std::size_t n = 0; n + k < x.size(); ++n) addProduct(r[k], E::get(x[n + k]), conjOf(E::get(x[n])));
    return r;
}

// ---- comparisons ----------------------------------------------------------------------------
inline ld re(ld v) { return v; }
inline ld re(cld v) { return v.real(); }
inline ld im(ld) { return 0; }
inline ld im(cld v) { return v.imag(); }

// Direct paths: every element within (n + 2) u sum|products| of its part.
template <class T>
::testing::AssertionResult withinDirectBound(const std::vector<T>& got,
                                             const std::vector<Ref<typename Elem<T>::V>>& ref, ld scale = 1) {
    using E = Elem<T>;
    for (std::size_t i = 0; i < ref.size(); ++i) {
        const auto g = E::get(got[i]);
        const ld k = (ref[i].terms + 2) * E::u * scale;
        const ld dr = std::fabs(re(g) - re(ref[i].value)), di = std::fabs(im(g) - im(ref[i].value));
        if (!(dr <= k * ref[i].absRe) || !(di <= k * ref[i].absIm))
            return ::testing::AssertionFailure()
                   << "element " << i << ": got (" << double(re(g)) << ", " << double(im(g)) << "), want ("
                   << double(re(ref[i].value)) << ", " << double(im(ref[i].value)) << ")";
    }
    return ::testing::AssertionSuccess();
}

// Exact equality with the reference (integer data whose sums are exact).
template <class T>
::testing::AssertionResult exact(const std::vector<T>& got, const std::vector<Ref<typename Elem<T>::V>>& ref) {
    using E = Elem<T>;
    for (std::size_t i = 0; i < ref.size(); ++i) {
        const auto g = E::get(got[i]);
        if (re(g) != re(ref[i].value) || im(g) != im(ref[i].value))
            return ::testing::AssertionFailure()
                   << "element " << i << ": got (" << double(re(g)) << ", " << double(im(g)) << "), want ("
                   << double(re(ref[i].value)) << ", " << double(im(ref[i].value)) << ")";
    }
    return ::testing::AssertionSuccess();
}

template <class V>
inline ld norm2(const std::vector<V>& v) {
    ld s = 0;
    for (const auto& x : v) s += std::norm(std::complex<ld>(re(x), im(x)));
    return std::sqrt(s);
}
template <class T>
inline ld norm2Of(const std::vector<T>& v) {
    ld s = 0;
    for (const auto& x : v) {
        const auto e = Elem<T>::get(x);
        s += re(e) * re(e) + im(e) * im(e);
    }
    return std::sqrt(s);
}

// FFT paths: ||got - ref|| <= 8 log2(F) u ||a|| ||b||.
template <class T>
::testing::AssertionResult withinFftBound(const std::vector<T>& got, const std::vector<Ref<typename Elem<T>::V>>& ref,
                                          ld normA, ld normB, int log2F) {
    using E = Elem<T>;
    ld err = 0;
    for (std::size_t i = 0; i < ref.size(); ++i) {
        const auto g = E::get(got[i]);
        const ld dr = re(g) - re(ref[i].value), di = im(g) - im(ref[i].value);
        err += dr * dr + di * di;
    }
    err = std::sqrt(err);
    const ld bound = 8 * log2F * E::u * normA * normB;
    if (err <= bound) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "error " << double(err) << " above " << double(bound);
}

inline int ceilLog2(long long n) {
    int k = 0;
    while ((1LL << k) < n) ++k;
    return k;
}

// A 16-bit result from the exact value v: v 2^-sf rounded to nearest even,
// saturated.
inline Nux16s round16(ld v, int sf) {
    const ld s = std::ldexp(v, -sf);
    ld r = std::nearbyint(s);  // the default rounding mode: ties to even
    if (r > 32767) r = 32767;
    if (r < -32768) r = -32768;
    return Nux16s(r);
}

}  // namespace nuxs::test::corr
