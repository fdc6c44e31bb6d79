// Harnesses for functions of complex data: a source given as complex
// elements or as separate real and imaginary vectors, one destination per
// element.  Each runs a function over lengths and misalignments of every
// buffer, with guard bytes, and checks every element against a reference
// that sees the element, its index and the length (some routes depend on the
// position from the end).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <nuxs.h>

#include "support/guarded.h"
#include "support/reference.h"
#include "support/sweep.h"

namespace nuxs::test::cplx {

template <class C>
using Part = decltype(C::re);

// A complex operand about the circle |z| = level, for the threshold sweeps:
// the angle is drawn first, then one of 16 cases: (0, 0), (-0, 0), (level,
// 0) on the circle, the values of `extra` in order, and otherwise the
// magnitude around * e^u with u uniform in [-spread, spread].
template <class C>
C nearCircle(Rng& rng, double level, double around, double spread, std::initializer_list<C> extra = {}) {
    using P = Part<C>;
    const double ang = rng.uniform(-3.2, 3.2);
    const int pick = rng.uniformInt<int>(0, 15);
    if (pick == 0) return C{P(0), P(0)};
    if (pick == 1) return C{P(-0.0), P(0)};
    if (pick == 2) return C{P(level), P(0)};
    if (pick - 3 < int(extra.size())) return extra.begin()[pick - 3];
    const double r = around * std::exp(rng.uniform(-spread, spread));
    return C{P(r * std::cos(ang)), P(r * std::sin(ang))};
}

// check(got, re, im, index, len): success or a message.
template <class D, class P>
using Check = std::function<testing::AssertionResult(D, P, P, int, int)>;

// A complex element of part type P with a generator of parts.
template <class P>
using Gen = std::function<P(Rng&)>;

inline std::string where(const char* name, int len, int m, int i) {
    return std::string(name) + " len " + std::to_string(len) + " misalign " + std::to_string(m) + " index " +
           std::to_string(i);
}

// fn with its last argument (a scale factor) fixed.
template <class Fn>
auto withLast(Fn fn, int v) {
    return [fn, v](auto... a) { return fn(a..., v); };
}

// fn(const C* src, D* dst, int len).
template <class C, class D, class Fn>
void sweepComplex(const char* name, Fn fn, Gen<Part<C>> gen, Check<D, Part<C>> check,
                  const std::vector<int>& lengths) {
    Rng rng;
    for (int len : lengths)
        for (int m : kMisalignments) {
            std::vector<C> v(static_cast<std::size_t>(len));
            for (auto& e : v) e.re = gen(rng), e.im = gen(rng);
            Guarded<C> src(v, std::size_t(m));
            Guarded<D> dst(std::size_t(len), std::size_t(3 - m));
            ASSERT_EQ(fn(src.data(), dst.data(), len), nuxStsNoErr) << where(name, len, m, -1);
            for (int i = 0; i < len; ++i)
                ASSERT_TRUE(check(dst[i], v[i].re, v[i].im, i, len)) << where(name, len, m, i);
            EXPECT_GUARDS(dst);
            ASSERT_EQ(std::memcmp(src.data(), v.data(), v.size() * sizeof(C)), 0) << "source changed";
        }
}

// fn(const P* re, const P* im, D* dst, int len).
template <class P, class D, class Fn>
void sweepSplit(const char* name, Fn fn, Gen<P> gen, Check<D, P> check, const std::vector<int>& lengths) {
    Rng rng;
    for (int len : lengths)
        for (int m : kMisalignments) {
            std::vector<P> a(static_cast<std::size_t>(len)), b(static_cast<std::size_t>(len));
            for (int i = 0; i < len; ++i) a[i] = gen(rng), b[i] = gen(rng);
            Guarded<P> re(a, std::size_t(m)), im(b, std::size_t((m + 1) & 3));
            Guarded<D> dst(std::size_t(len), std::size_t((m + 2) & 3));
            ASSERT_EQ(fn(re.data(), im.data(), dst.data(), len), nuxStsNoErr) << where(name, len, m, -1);
            for (int i = 0; i < len; ++i) ASSERT_TRUE(check(dst[i], a[i], b[i], i, len)) << where(name, len, m, i);
            EXPECT_GUARDS(dst);
        }
}

// Checks shared by the families.
template <class F>
testing::AssertionResult sameOrNaN(F got, F want) {
    if (sameBits(got, want) || (std::isnan(got) && std::isnan(want))) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << got << " want " << want;
}

template <class F>
testing::AssertionResult withinRel(F got, long double want, long double rel) {
    if (std::isnan(want)) {
        if (std::isnan(got)) return testing::AssertionSuccess();
    } else if (std::isinf(want)) {
        if (got == want) return testing::AssertionSuccess();
    } else if (std::fabs((long double)got - want) <= rel * std::fabs(want)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "got " << got << " want " << (double)want << " (relative bound " << (double)rel
                                       << ")";
}

template <class F>
testing::AssertionResult withinAbs(F got, long double want, long double tol) {
    if (std::isnan(want) ? std::isnan(got) : std::fabs((long double)got - want) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << (double)got << " want " << (double)want << " (bound " << (double)tol
                                       << ")";
}

// Random parts: mostly moderate values, some tiny and huge ones, zeros.
inline float anyFloat(Rng& rng) {
    const double u = rng.uniform(0, 1);
    const double v = rng.uniform(-100, 100);
    if (u < 0.05) return 0.0f;
    if (u < 0.10) return float(v * 1e-30);
    if (u < 0.15) return float(v * 1e15);
    return float(v);
}
inline double anyDouble(Rng& rng) {
    const double u = rng.uniform(0, 1);
    const double v = rng.uniform(-100, 100);
    if (u < 0.05) return 0.0;
    if (u < 0.10) return v * 1e-100;
    if (u < 0.15) return v * 1e100;
    return v;
}
// 16-bit parts with the extremes often.
inline Nux16s any16s(Rng& rng) {
    const int u = rng.uniformInt<int>(0, 19);
    if (u == 0) return -32768;
    if (u == 1) return 32767;
    if (u == 2) return 0;
    if (u < 8) return rng.uniformInt<Nux16s>(-300, 300);
    return rng.uniformInt<Nux16s>(-32768, 32767);
}
inline Nux32s any32s(Rng& rng) {
    const int u = rng.uniformInt<int>(0, 19);
    if (u == 0) return -2147483647 - 1;
    if (u == 1) return 2147483647;
    if (u == 2) return 0;
    if (u < 8) return rng.uniformInt<Nux32s>(-70000, 70000);
    return rng.uniformInt<Nux32s>(-2147483647 - 1, 2147483647);
}

}  // namespace nuxs::test::cplx
