// The references of the IIR tests: a transposed direct form II in long
// double (real or complex), stable random filters with their taps in the
// library's taps types, the value types of every pair, and the error bound
//   |y - y_ref| <= c (N + 1) u  sum|g| (sum|b'| max|x| + sum|a'| max|y|),
// g the impulse response of 1/A, for a filter and (section by section,
// amplified by the sections after it) for a cascade.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <type_traits>
#include <vector>

#include <nuxs.h>

#include "support/sweep.h"

namespace nuxs::test::iir {

using LD = long double;
using CL = std::complex<LD>;

// ---- values of the library's types ----

template <class T> struct Val;  // Z: the reference type; parts; integer range
template <class T, class R, bool Int>
struct ValReal {
    using Z = LD;
    static constexpr bool kComplex = false, kInteger = Int;
    static Z z(T v) { return Z(v); }
    static T make(Z v) { return T(v); }
    static LD lo() { return LD(std::numeric_limits<T>::lowest()); }
    static LD hi() { return LD(std::numeric_limits<T>::max()); }
    static LD eps() { return LD(std::numeric_limits<R>::epsilon()) / 2; }
};
template <class T, class R, bool Int>
struct ValCplx {
    using Z = CL;
    static constexpr bool kComplex = true, kInteger = Int;
    static Z z(T v) { return Z(LD(v.re), LD(v.im)); }
    static T make(Z v) { return T{R(v.real()), R(v.imag())}; }
    static LD lo() { return LD(std::numeric_limits<R>::lowest()); }
    static LD hi() { return LD(std::numeric_limits<R>::max()); }
    static LD eps() { return LD(std::numeric_limits<R>::epsilon()) / 2; }
};
template <> struct Val<Nux16s> : ValReal<Nux16s, Nux16s, true> {};
template <> struct Val<Nux32s> : ValReal<Nux32s, Nux32s, true> {};
template <> struct Val<Nux32f> : ValReal<Nux32f, Nux32f, false> {};
template <> struct Val<Nux64f> : ValReal<Nux64f, Nux64f, false> {};
template <> struct Val<Nux16sc> : ValCplx<Nux16sc, Nux16s, true> {};
template <> struct Val<Nux32sc> : ValCplx<Nux32sc, Nux32s, true> {};
template <> struct Val<Nux32fc> : ValCplx<Nux32fc, Nux32f, false> {};
template <> struct Val<Nux64fc> : ValCplx<Nux64fc, Nux64f, false> {};

inline LD mag(LD v) { return std::fabs(v); }
inline LD mag(CL v) { return std::abs(v); }
// The larger distance of the parts.
inline LD dist(LD a, LD b) { return std::fabs(a - b); }
inline LD dist(CL a, CL b) { return std::max(std::fabs(a.real() - b.real()), std::fabs(a.imag() - b.imag())); }

// ---- the model ----

// One filter of order N in transposed direct form II, normalised taps.
template <class Z>
struct Tdf2 {
    std::vector<Z> b, a;  // b'0..b'N, 1, a'1..a'N
    std::vector<Z> d;     // N slots

    Tdf2() = default;
    // Caller taps b0..bN, a0..aN (the shorter padded with zeros).
    Tdf2(const std::vector<Z>& bb, const std::vector<Z>& aa) : b(bb), a(aa) {
        const std::size_t n = std::max(b.size(), a.size());
        b.resize(n, Z(0));
        a.resize(n, Z(0));
        d.assign(n - 1, Z(0));
        const Z a0 = a[0];
        for (Z& v : b) v /= a0;
        for (Z& v : a) v /= a0;
    }
    int order() const { return int(d.size()); }
    Z step(Z x) {
        const int N = order();
        if (N == 0) return b[0] * x;
        const Z y = b[0] * x + d[0];
        for (int i = 0; i < N; ++i) d[i] = b[i + 1] * x - a[i + 1] * y + (i + 1 < N ? d[i + 1] : Z(0));
        return y;
    }
};

// The first n values of the impulse response of B/A (B = 1 for 1/A).
template <class Z>
std::vector<Z> impulse(const std::vector<Z>& b, const std::vector<Z>& a, int n) {
    Tdf2<Z> f(b, a);
    std::vector<Z> h(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) h[std::size_t(i)] = f.step(i == 0 ? Z(1) : Z(0));
    return h;
}

template <class Z>
LD l1(const std::vector<Z>& v) {
    LD s = 0;
    for (const Z& x : v) s += mag(x);
    return s;
}

// The bound of one filter, given the largest input and output magnitudes;
// u the unit roundoff of the working precision.
template <class Z>
LD bound(const Tdf2<Z>& f, LD maxX, LD maxY, LD u, LD c) {
    const std::vector<Z> g = impulse<Z>(std::vector<Z>{Z(1)}, f.a, 4096);
    const LD sb = l1(f.b), sa = l1(f.a) - 1;
    return c * LD(f.order() + 1) * u * l1(g) * (sb * maxX + sa * maxY);
}

// ---- random stable filters ----

// Coefficients of prod (1 - r z^-1) over the roots.
inline std::vector<CL> fromRoots(const std::vector<CL>& roots) {
    std::vector<CL> p{CL(1)};
    for (const CL& r : roots) {
        p.push_back(CL(0));
        for (std::size_t k = p.size() - 1; k > 0; --k) p[k] -= r * p[k - 1];
    }
    return p;
}

// Roots of a real polynomial (conjugate pairs, one real root for odd n) or
// of a complex one, radii in [rmin, rmax].
inline std::vector<CL> randomRoots(Rng& rng, int n, bool complex, LD rmin, LD rmax) {
    std::vector<CL> r;
    const auto polar = [&] { return std::polar(LD(rng.uniform(double(rmin), double(rmax))), LD(rng.uniform(0, 6.283185307179586))); };
    if (complex) {
        for (int i = 0; i < n; ++i) r.push_back(polar());
    } else {
        for (int i = 0; i + 1 < n; i += 2) {
            const CL p = polar();
            r.push_back(p);
            r.push_back(std::conj(p));
        }
        if (n % 2) r.push_back(CL(rng.uniform(-double(rmax), double(rmax))));
    }
    return r;
}

template <class Z>
Z toZ(const CL& v) {
    if constexpr (std::is_same_v<Z, CL>) return v;
    else return v.real();
}

// A random scale: magnitude in [1/4, 4], sign (or phase) random.
template <class Z>
Z randomScale(Rng& rng) {
    const LD m = std::exp2(LD(rng.uniform(-2, 2)));
    if constexpr (std::is_same_v<Z, CL>) return std::polar(m, LD(rng.uniform(0, 6.283185307179586)));
    else return rng.uniform(0, 1) < 0.5 ? -m : m;
}

// Caller taps (b0..bN, a0..aN) of a stable random filter of order N: poles
// of radius at most 0.95, a0 not 1.
template <class Z>
std::vector<Z> randomFilter(Rng& rng, int N) {
    constexpr bool kC = std::is_same_v<Z, CL>;
    const std::vector<CL> a = fromRoots(randomRoots(rng, N, kC, 0.2, 0.95));
    const std::vector<CL> b = fromRoots(randomRoots(rng, N, kC, 0.1, 1.3));
    const Z k = randomScale<Z>(rng), g = randomScale<Z>(rng);
    std::vector<Z> taps;
    for (const CL& v : b) taps.push_back(toZ<Z>(v) * g * k);
    for (const CL& v : a) taps.push_back(toZ<Z>(v) * k);
    return taps;
}

// Caller taps of a cascade: 6 per section, b0 b1 b2 a0 a1 a2.
template <class Z>
std::vector<Z> randomCascade(Rng& rng, int sections) {
    std::vector<Z> taps;
    for (int s = 0; s < sections; ++s) {
        const std::vector<Z> f = randomFilter<Z>(rng, 2);
        taps.insert(taps.end(), f.begin(), f.end());
    }
    return taps;
}

// Taps rounded to the library's taps type T, and back as reference values.
template <class T>
std::vector<T> rounded(const std::vector<typename Val<T>::Z>& z) {
    std::vector<T> t;
    for (const auto& v : z) t.push_back(Val<T>::make(v));
    return t;
}
template <class T>
std::vector<typename Val<T>::Z> exact(const std::vector<T>& t) {
    std::vector<typename Val<T>::Z> z;
    for (const T& v : t) z.push_back(Val<T>::z(v));
    return z;
}

// The reference filters of arbitrary-order taps and of a cascade.
template <class Z>
Tdf2<Z> arbitrary(const std::vector<Z>& taps) {
    const std::size_t n = taps.size() / 2;
    return Tdf2<Z>({taps.begin(), taps.begin() + long(n)}, {taps.begin() + long(n), taps.end()});
}
template <class Z>
std::vector<Tdf2<Z>> cascade(const std::vector<Z>& taps) {
    std::vector<Tdf2<Z>> c;
    for (std::size_t s = 0; s + 6 <= taps.size(); s += 6)
        c.push_back(Tdf2<Z>({taps[s], taps[s + 1], taps[s + 2]}, {taps[s + 3], taps[s + 4], taps[s + 5]}));
    return c;
}

// A run of the reference over x: outputs and, per section, the bound.
template <class Z>
struct RefRun {
    std::vector<Z> y;
    LD bound = 0;
};

// One filter.
template <class Z>
RefRun<Z> runRef(Tdf2<Z>& f, const std::vector<Z>& x, LD u, LD c) {
    RefRun<Z> r;
    LD mx = 0, my = 0;
    for (const Z& v : x) {
        const Z y = f.step(v);
        r.y.push_back(y);
        mx = std::max(mx, mag(v));
        my = std::max(my, mag(y));
    }
    r.bound = bound(f, mx, my, u, c);
    return r;
}

// A cascade: the error of each section reaches the output through the
// sections after it, amplified at most by the l1 norm of their impulse
// responses.
template <class Z>
RefRun<Z> runRef(std::vector<Tdf2<Z>>& sections, const std::vector<Z>& x, LD u, LD c) {
    std::vector<Z> in = x;
    std::vector<LD> errs;
    for (Tdf2<Z>& f : sections) {
        const Tdf2<Z> fresh = f;
        RefRun<Z> r = runRef(f, in, u, c);
        for (LD& e : errs) e *= l1(impulse(fresh.b, fresh.a, 4096));
        errs.push_back(r.bound);
        in = r.y;
    }
    RefRun<Z> r;
    r.y = in;
    for (LD e : errs) r.bound += e;
    return r;
}

}  // namespace nuxs::test::iir
