// Helpers of the FIR direct-form, 32s-tap state, LMS and design tests: the
// parts of an element, random elements, bitwise comparison, and the output
// rules of the direct forms written plainly.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include <nuxs.h>

#include "firx/kernels/direct.h"
#include "support/buffer.h"
#include "support/sweep.h"

namespace nuxs::test::firx {

template <class T>
struct Parts {
    using P = T;
    static constexpr int K = 1;
};
#define NUXS_FIRX_TEST_COMPLEX(C, Q) \
    template <>                      \
    struct Parts<C> {                \
        using P = Q;                 \
        static constexpr int K = 2;  \
    };
NUXS_FIRX_TEST_COMPLEX(Nux16sc, Nux16s)
NUXS_FIRX_TEST_COMPLEX(Nux32sc, Nux32s)
NUXS_FIRX_TEST_COMPLEX(Nux32fc, Nux32f)
NUXS_FIRX_TEST_COMPLEX(Nux64fc, Nux64f)
#undef NUXS_FIRX_TEST_COMPLEX

template <class T>
using PartT = typename Parts<T>::P;
template <class T>
constexpr bool kCplx = Parts<T>::K == 2;
template <class T>
constexpr bool kIntData = std::is_integral_v<PartT<T>>;

template <class T>
PartT<T> part(const T& v, int k) {
    if constexpr (kCplx<T>) return k ? v.im : v.re;
    else return v;
}
template <class T>
void setPart(T& v, int k, PartT<T> x) {
    if constexpr (kCplx<T>) (k ? v.im : v.re) = x;
    else v = x;
}
template <class T>
T make(PartT<T> re, PartT<T> im = 0) {
    T v{};
    setPart(v, 0, re);
    if constexpr (kCplx<T>) setPart(v, 1, im);
    return v;
}

template <class T>
bool bitsEqual(const T& a, const T& b) {
    return std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b), sizeof(T)) == 0;
}
template <class T>
bool bitsEqual(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}
// Index of the first element that differs, or -1.
template <class T>
long firstDiff(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!bitsEqual(a[i], b[i])) return long(i);
    return -1;
}

// Random elements: integers over [lo, hi] per part, floats in [lo, hi].
template <class T>
std::vector<T> randomElems(std::size_t n, Rng& rng, double lo, double hi) {
    std::vector<T> v(n);
    for (auto& e : v)
        for (int k = 0; k < Parts<T>::K; ++k) {
            if constexpr (std::is_integral_v<PartT<T>>)
                setPart(e, k, rng.uniformInt<PartT<T>>(PartT<T>(lo), PartT<T>(hi)));
            else
                setPart(e, k, PartT<T>(rng.uniform(lo, hi)));
        }
    return v;
}

// Samples of the data type over most of its range (floats in [-1, 1]).
template <class T>
std::vector<T> randomData(std::size_t n, Rng& rng) {
    if constexpr (std::is_same_v<PartT<T>, Nux16s>) return randomElems<T>(n, rng, -32768, 32767);
    else if constexpr (std::is_same_v<PartT<T>, Nux32s>) return randomElems<T>(n, rng, -(1 << 30), 1 << 30);
    else return randomElems<T>(n, rng, -1, 1);
}

// The integer output rule of the float-tap direct forms: v = S * 2^-sf,
// exact (long double has the exponent range for every sum times 2^-sf up to
// the clamp), then half away from zero with saturation; NaN to the lowest.
template <class I>
I roundHalfAwayRef(long double s, int sf) {
    const long double lo = std::numeric_limits<I>::min(), hi = std::numeric_limits<I>::max();
    if (std::isnan(s)) return I(lo);
    long double v = s;
    if (v != 0 && !std::isinf(v)) {
        const long long e = -(long long)sf;
        v = std::ldexp(v, int(e > 20000 ? 20000 : e < -20000 ? -20000 : e));
    }
    const double d = double(v);  // the half is added in double, as the forms do
    if (d < double(lo)) return I(lo);
    if (d > double(hi)) return I(hi);
    if (d < 0) return I(std::trunc(d - 0.5));
    if (d > 0) return I(std::trunc(d + 0.5));
    return 0;
}

// The members of the direct forms with floating-point taps, (name part, taps
// type, data type), as the library lists them: F for those on float data, I
// for those on integer data (with a scale factor).
#define NUXS_FIRX_TEST_MEMBERS(F, I) NUXS_FIRX_DIRECT_FLOAT(F) NUXS_FIRX_DIRECT_INT(I)

// The arithmetic of the float-tap direct forms: single precision for 32f and
// 32fc taps on 16-bit data, double otherwise; complex products
// re += tr*xr - ti*xi, im += tr*xi + ti*xr; outputs rounded to the data type
// or, for integer data, by roundHalfAwayRef.
template <class Tp, class D>
struct DirectArith {
    using A = std::conditional_t<std::is_same_v<PartT<Tp>, float> && kIntData<D>, float, double>;
    struct S {
        A re = 0, im = 0;
    };
    static void madd(S& s, const Tp& t, const D& w) {
        if constexpr (kCplx<D>) {
            s.re = s.re + (A(t.re) * A(w.re) - A(t.im) * A(w.im));
            s.im = s.im + (A(t.re) * A(w.im) + A(t.im) * A(w.re));
        } else {
            s.re = s.re + A(t) * A(w);
        }
    }
    static PartT<D> outPart(A v, int sf) {
        if constexpr (kIntData<D>) return roundHalfAwayRef<PartT<D>>(v, sf);
        else return PartT<D>(v);
    }
    static D out(const S& s, int sf) { return make<D>(outPart(s.re, sf), outPart(s.im, sf)); }
};

// Taps in [-1, 1] and a scale factor that keeps integer outputs mostly in range.
template <class D>
int typicalScale(Rng& rng) {
    if constexpr (kIntData<D>) return rng.uniformInt<int>(-2, 2) + (std::is_same_v<PartT<D>, Nux16s> ? 3 : 0);
    else return 0;
}

}  // namespace nuxs::test::firx
