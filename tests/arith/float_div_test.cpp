// Floating-point division.  Exactly specified routes are checked bit for bit
// against references emulated in a wider type; the estimate-based block routes
// of 32f and 32fc (whose last bits depend on the processor's reciprocal
// estimate) against an error bound.  Which elements take which route follows
// from the length and the alignment of the vectors.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include <nuxs.h>

#include "arith/float_harness.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::flt;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr std::uint32_t kNaN32 = 0xFFC00000u;
constexpr std::uint64_t kNaN64 = 0xFFF8000000000000ull;

using Q = __float128;
inline float rf(Q v) { return float(double(v)); }  // exact for values rounded to double first
inline float rF(Q v) { return float(v); }
inline double rD(Q v) { return double(v); }

// The zero-divisor values: +Inf, -Inf, or the default NaN for a zero or NaN dividend.
float zq(float y) { return y > 0 ? kInf : y < 0 ? -kInf : __builtin_bit_cast(float, kNaN32); }
double zq(double y) {
    return y > 0 ? std::numeric_limits<double>::infinity()
                 : y < 0 ? -std::numeric_limits<double>::infinity() : __builtin_bit_cast(double, kNaN64);
}

// ---- exact references ---------------------------------------------------------------------------
float exact32f(float x, float y) { return x == 0 ? zq(y) : rF(Q(y) / Q(x)); }
double exact64f(double x, double y) { return x == 0 ? zq(y) : rD(Q(y) / Q(x)); }

// ---- complex quotients at the edges of the range ----------------------------------------------
// A product u*v of finite factors leaves the normal range of S: it overflows,
// or falls below the smallest normal although neither factor is zero.
template <class S> bool leaves(S u, S v) {
    if (!std::isfinite(u) || !std::isfinite(v) || u == 0 || v == 0) return false;
    const Q p = Q(u) * Q(v) < 0 ? -(Q(u) * Q(v)) : Q(u) * Q(v);
    return p > Q(std::numeric_limits<S>::max()) || p < Q(std::numeric_limits<S>::min());
}
template <class S> bool numeratorLeaves(S a, S b, S c, S d) {
    return leaves(a, c) || leaves(b, d) || leaves(a, d) || leaves(b, c);
}
inline bool normalDouble(double n) { return n >= DBL_MIN && n <= DBL_MAX; }

// Divisors (a, b) and dividends (c, d) whose plain formula would leave the
// normal range of double precision (in n or a numerator product) are divided
// by a scaled route.  Its results are checked against the quotient itself:
// an infinite divisor part gives the signed zeros of the unit divisor for a
// finite dividend (NaN otherwise), a NaN part NaN, and finite divisors the
// quotient within a few roundings of (|ac| + |bd|) / |x|^2 (and of the
// smallest subnormal of the element type).
template <class C> bool scaledRoute(const C& x, const C& y) {
    const double a = x.re, b = x.im, c = y.re, d = y.im;
    if (a == 0 && b == 0) return false;
    return !normalDouble(a * a + b * b) || numeratorLeaves(a, b, c, d);
}
template <class C> ::testing::AssertionResult nearScaled(const C& got, const C& x, const C& y) {
    using S = decltype(C::re);
    const double a = x.re, b = x.im, c = y.re, d = y.im;
    if (std::isinf(a) || std::isinf(b) || std::isnan(a) || std::isnan(b)) {
        C want = make<C>(S(NAN), S(NAN));
        if (!std::isnan(a) && !std::isnan(b) && std::isfinite(c) && std::isfinite(d)) {
            const double ua = std::copysign(std::isinf(a) ? 1.0 : 0.0, a), ub = std::copysign(std::isinf(b) ? 1.0 : 0.0, b);
            want = make<C>(S(0.0 * (ua * c + ub * d)), S(0.0 * (ua * d - ub * c)));
        }
        if (sameValue(got, want)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "scaled route: got " << show(got) << ", want " << show(want);
    }
    const Q n = Q(a) * a + Q(b) * b;
    const Q wr = (Q(a) * c + Q(b) * d) / n, wi = (Q(a) * d - Q(b) * c) / n;
    const auto mag = [](Q v) { return v < 0 ? -v : v; };
    const Q bound = 8 * Q(std::numeric_limits<S>::epsilon()) * (mag(Q(a) * c) + mag(Q(b) * d) + mag(Q(a) * d) + mag(Q(b) * c)) / n +
                    4 * Q(std::numeric_limits<S>::denorm_min());
    if (mag(Q(got.re) - wr) <= bound && mag(Q(got.im) - wi) <= bound) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "scaled route: got " << show(got) << ", quotient (" << double(wr) << ", "
                                         << double(wi) << ")";
}

// The complex element route: n, 1/n and both numerators in double precision;
// a divisor is zero when both of its parts are.  Only finite-formula elements
// come here (the callers send the others to nearScaled).
Nux32fc exact32fc(Nux32fc x, Nux32fc y) {
    if (x.re == 0 && x.im == 0) return make<Nux32fc>(zq(y.re), zq(y.im));
    const Q ar = x.re, ai = x.im, br = y.re, bi = y.im;
    const double n = rD(ar * ar + ai * ai);  // float squares are exact in double
    const double inv = rD(Q(1) / Q(n));
    const double re = rD(Q(rD(ar * br + ai * bi)) * Q(inv));
    const double im = rD(Q(rD(ar * bi - ai * br)) * Q(inv));
    return make<Nux32fc>(float(re), float(im));
}
Nux64fc exact64fc(Nux64fc x, Nux64fc y) {
    if (x.re == 0 && x.im == 0) return make<Nux64fc>(zq(y.re), zq(y.im));
    const Q ar = x.re, ai = x.im, br = y.re, bi = y.im;
    const double n = rD(Q(rD(ar * ar)) + Q(rD(ai * ai)));
    const Q inv = rD(Q(1) / Q(n));
    const double re = rD(Q(rD(Q(rD(ar * br)) + Q(rD(ai * bi)))) * inv);
    const double im = rD(Q(rD(Q(rD(ar * bi)) - Q(rD(ai * br)))) * inv);
    return make<Nux64fc>(re, im);
}
// The 64fc block formula: both numerators divided by n.
Nux64fc block64fc(Nux64fc x, Nux64fc y) {
    const Q ar = x.re, ai = x.im, br = y.re, bi = y.im;
    const Q n = rD(Q(rD(ar * ar)) + Q(rD(ai * ai)));
    const Q re = rD(Q(rD(br * ar)) + Q(rD(bi * ai)));
    const Q im = rD(Q(rD(bi * ar)) - Q(rD(br * ai)));
    return make<Nux64fc>(rD(re / n), rD(im / n));
}

// DivC 32fc: element route with 1/n in double, block route with 1/n in single.
Nux32fc divC32fc(Nux32fc x, Nux32fc v, bool block) {
    const Q c = v.re, d = v.im, a = x.re, b = x.im;
    const float n = rF(Q(rF(c * c)) + Q(rF(d * d)));
    const float re = rF(Q(rF(a * c)) + Q(rF(b * d)));
    const float im = rF(Q(rF(b * c)) - Q(rF(a * d)));
    if (block) {
        const float inv = rF(Q(1) / Q(n));
        return make<Nux32fc>(rF(Q(re) * Q(inv)), rF(Q(im) * Q(inv)));
    }
    const double inv = rD(Q(1) / Q(n));
    return make<Nux32fc>(float(rD(Q(re) * Q(inv))), float(rD(Q(im) * Q(inv))));
}
Nux64fc divC64fc(Nux64fc x, Nux64fc v) {
    const Q c = v.re, d = v.im, a = x.re, b = x.im;
    const Q inv = rD(Q(1) / Q(rD(Q(rD(c * c)) + Q(rD(d * d)))));
    const Q re = rD(Q(rD(a * c)) + Q(rD(b * d)));
    const Q im = rD(Q(rD(b * c)) - Q(rD(a * d)));
    return make<Nux64fc>(rD(re * inv), rD(im * inv));
}

// ---- the routes ---------------------------------------------------------------------------------
// Elements [from, to) go through the block routine, in blocks from `from`.
struct Span {
    std::size_t from = 0, to = 0;
    bool holds(std::size_t i) const { return i >= from && i < to; }
};

// From 32 elements: blocks from the start when every pointer is 32-byte
// aligned or co-alignment is not offered; otherwise, for a first pointer
// aligned to its element and one offset modulo 32 for all, blocks from the
// 32-byte boundary.
Span divSpan(const Call& c, std::size_t block, std::size_t elemBytes, bool coAligned) {
    const std::size_t n = std::size_t(c.len);
    if (n < 32) return {};
    const void* ptrs[3] = {c.a, c.b ? c.b : c.a, c.d};
    const std::uintptr_t off = std::uintptr_t(c.a) % 32;
    bool all = true, same = true;
    for (const void* p : ptrs) all &= std::uintptr_t(p) % 32 == 0, same &= std::uintptr_t(p) % 32 == off;
    std::size_t from = 0;
    if (!all && coAligned && same && off % elemBytes == 0) {
        from = (32 - off) / elemBytes;
        if (from > n) return {};
    }
    return {from, from + (n - from) / block * block};
}

// DivCRev: from 16 elements the first len rounded down to 8, and inside it
// blocks of 4 after an exact head when source and destination share their
// offset from a 16-byte boundary.
Span divCRevSpan(const Call& c) {
    const std::size_t n = std::size_t(c.len);
    if (n < 16) return {};
    const std::size_t n8 = n / 8 * 8;
    const std::uintptr_t os = std::uintptr_t(c.a) % 16, od = std::uintptr_t(c.d) % 16;
    const std::size_t head = (os == od && os % 4 == 0 && os) ? (16 - os) / 4 : 0;
    return {head, head + (n8 - head) / 4 * 4};
}

// Divisors the estimate serves on every processor (normal, reciprocal far from
// the subnormal range); the tests' data keep clear of the borderline in between.
bool inReach(float x) { return std::fabs(x) >= 0x1p-126f && std::fabs(x) < 0x1p125f; }

// True when element i lies in a block of the span whose divisors all lie
// within the estimate's reach (so it takes the estimate route).
bool onEstimate(const Span& s, std::size_t i, std::size_t block, const std::vector<Nux32f>& x) {
    if (!s.holds(i)) return false;
    const std::size_t b = s.from + (i - s.from) / block * block;
    for (std::size_t k = b; k < b + block; ++k)
        if (!inReach(x[k])) return false;
    return true;
}

// ---- checks ---------------------------------------------------------------------------------------
::testing::AssertionResult sameAs(float got, float want) {
    if (sameScalar(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}
template <class T> ::testing::AssertionResult sameAs(const T& got, const T& want) {
    if (sameValue(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << show(got) << ", want " << show(want);
}

// The complex element route's answer for x, y: the plain formula, or the
// scaled route where that formula would leave the normal range.
template <class C> ::testing::AssertionResult elementRoute(const C& got, const C& x, const C& y) {
    if (scaledRoute(x, y)) return nearScaled(got, x, y);
    if constexpr (sizeof(C) == 8) return sameAs(got, exact32fc(x, y));
    else return sameAs(got, exact64fc(x, y));
}

// Within a few units in the last place of the correctly rounded quotient
// (the estimate's 1.5 * 2^-12 squared by the Newton step, plus five roundings).
constexpr long long kUlps = 8;
::testing::AssertionResult nearQuotient(float got, float want) {
    if (ulpDistance(got, want) <= kUlps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "estimate route: got " << got << ", correctly rounded " << want;
}

// One part of a 32fc estimate quotient: p1 + p2 over n, each term rounded in
// single precision, so the error scales with |p1| + |p2|, not with the result.
::testing::AssertionResult nearPart(float got, Q p1, Q p2, Q n, float exactRoute) {
    const Q want = (p1 + p2) / n;
    if (!std::isfinite(double(want)) || !std::isfinite(exactRoute))
        return sameScalar(got, exactRoute) ? ::testing::AssertionSuccess()
                                           : ::testing::AssertionFailure() << "got " << got << ", want " << exactRoute;
    const double scale = double((p1 < 0 ? -p1 : p1) + (p2 < 0 ? -p2 : p2)) / double(n);
    const double err = std::fabs(double(Q(got) - want));
    if (err <= 16 * 0x1p-24 * scale + 0x1p-149) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "estimate route: got " << got << ", exact " << double(want);
}

template <class T> bool anyZeroDivisor(const T* x, int len) {
    for (int i = 0; i < len; ++i) {
        bool zero = true;
        for (int k = 0; k < Fp<T>::K; ++k) zero &= parts(x[i])[k] == 0;
        if (zero) return true;
    }
    return false;
}
template <class T> auto zeroWarning() {
    return [](const Call& c) {
        return anyZeroDivisor(static_cast<const T*>(c.a), c.len) ? NuxStatus(nuxStsDivByZero) : NuxStatus(nuxStsNoErr);
    };
}

const std::vector<int> kLengths = lengthsAcross({32, 16, 40});

// Same offsets for all three (the co-aligned and all-aligned routes) and mixed ones.
std::vector<Align3> divAligns() {
    std::vector<Align3> v;
    for (int m = 0; m < 8; ++m) v.push_back({m, m, m});
    for (Align3 m : {Align3{0, 0, 1}, Align3{0, 1, 0}, Align3{1, 0, 0}, Align3{0, 0, 4}, Align3{4, 4, 0},
                     Align3{2, 4, 6}, Align3{3, 3, 2}})
        v.push_back(m);
    return v;
}

template <class T> std::vector<T> divData(std::size_t n, Rng& rng) {
    auto v = data<T>(n, rng);
    // A complete complex zero divisor somewhere in every long vector.
    if (n > 37) v[37] = make<T>(0, 0);
    return v;
}

// ---- the sweeps -----------------------------------------------------------------------------------
TEST(FloatDiv, Div32f) {
    Rng rng(31);
    const std::size_t n = std::size_t(kLengths.back());
    const auto x = divData<Nux32f>(n, rng), y = data<Nux32f>(n, rng);
    const auto check = [&](const Call& c, std::size_t i, Nux32f got) {
        const float want = exact32f(x[i], y[i]);
        return onEstimate(divSpan(c, 8, 4, false), i, 8, x) ? nearQuotient(got, want) : sameAs(got, want);
    };
    sweepTwo("Div_32f", nuxsDiv_32f, nuxsDiv_32f_I, x, y, kLengths, divAligns(), check, zeroWarning<Nux32f>());
    expectChecksTwo("Div_32f", nuxsDiv_32f, nuxsDiv_32f_I);
}

TEST(FloatDiv, Div64fIsExactOnEveryRoute) {
    Rng rng(32);
    const std::size_t n = std::size_t(kLengths.back());
    const auto x = divData<Nux64f>(n, rng), y = data<Nux64f>(n, rng);
    std::vector<Nux64f> ref(n);
    for (std::size_t i = 0; i < n; ++i) ref[i] = exact64f(x[i], y[i]);
    sweepTwo("Div_64f", nuxsDiv_64f, nuxsDiv_64f_I, x, y, kLengths, divAligns(), against(ref), zeroWarning<Nux64f>());
    expectChecksTwo("Div_64f", nuxsDiv_64f, nuxsDiv_64f_I);
}

// Elements whose numerator products leave the normal range (overflow of
// 1e30 * 1e15, underflow of 3e-30 * 1e-10), and a divisor the estimate
// cannot serve: only they leave the block formula, their neighbours keep it.
template <class C> void putEdgeElements(std::vector<C>& x, std::vector<C>& y) {
    using S = decltype(C::re);
    if constexpr (sizeof(S) == 4) {
        x[45] = make<C>(1e15f, 0), y[45] = make<C>(1e30f, -2e29f);
        x[58] = make<C>(1e-10f, 0), y[58] = make<C>(3e-30f, 1e-30f);
        x[63] = make<C>(1e-25f, 1e-25f), y[63] = make<C>(1, 2);
    } else {
        x[45] = make<C>(1e154, 0), y[45] = make<C>(1e300, -2e299);
        x[58] = make<C>(1e-100, 1e-100), y[58] = make<C>(1e-250, 0);
        x[63] = make<C>(1e200, -1e200), y[63] = make<C>(1e200, 0);
    }
}

TEST(FloatDiv, Div32fc) {
    Rng rng(33);
    const std::size_t n = std::size_t(kLengths.back());
    auto x = divData<Nux32fc>(n, rng), y = data<Nux32fc>(n, rng);
    x[50] = make<Nux32fc>(0.0f, 2.0f), x[53] = make<Nux32fc>(3.0f, -0.0f);  // zero parts, no zero divisor
    putEdgeElements(x, y);
    const auto check = [&](const Call& c, std::size_t i, Nux32fc got) {
        const Span s = divSpan(c, 4, 8, true);
        if (s.holds(i)) {
            const std::size_t b = s.from + (i - s.from) / 4 * 4;
            bool reZero = false, imZero = false;
            for (std::size_t k = b; k < b + 4; ++k) reZero |= x[k].re == 0, imZero |= x[k].im == 0;
            const Q ar = x[i].re, ai = x[i].im, br = y[i].re, bi = y[i].im, nn = ar * ar + ai * ai;
            const bool fast = inReach(rF(Q(rF(ar * ar)) + Q(rF(ai * ai)))) &&
                              !numeratorLeaves(x[i].re, x[i].im, y[i].re, y[i].im);
            if (fast && !(reZero && imZero)) {
                auto r = nearPart(got.re, br * ar, bi * ai, nn, exact32fc(x[i], y[i]).re);
                if (!r) return r;
                return nearPart(got.im, bi * ar, -(br * ai), nn, exact32fc(x[i], y[i]).im);
            }
        }
        return elementRoute(got, x[i], y[i]);
    };
    sweepTwo("Div_32fc", nuxsDiv_32fc, nuxsDiv_32fc_I, x, y, kLengths, divAligns(), check, zeroWarning<Nux32fc>());
    expectChecksTwo("Div_32fc", nuxsDiv_32fc, nuxsDiv_32fc_I);
}

TEST(FloatDiv, Div64fc) {
    Rng rng(34);
    const std::size_t n = std::size_t(kLengths.back());
    auto x = divData<Nux64fc>(n, rng), y = data<Nux64fc>(n, rng);
    x[50] = make<Nux64fc>(0.0, 2.0), x[51] = make<Nux64fc>(3.0, 0.0);
    putEdgeElements(x, y);
    const auto check = [&](const Call& c, std::size_t i, Nux64fc got) {
        const Span s = divSpan(c, 2, 16, true);
        if (s.holds(i)) {
            const std::size_t b = s.from + (i - s.from) / 2 * 2;
            const bool reZero = x[b].re == 0 || x[b + 1].re == 0, imZero = x[b].im == 0 || x[b + 1].im == 0;
            // The block formula serves an element while its n is a normal
            // number, no numerator product leaves the normal range and the
            // quotient of a finite dividend is finite.
            const Nux64fc q = block64fc(x[i], y[i]);
            const bool finiteY = std::isfinite(y[i].re) && std::isfinite(y[i].im);
            const bool fits = normalDouble(x[i].re * x[i].re + x[i].im * x[i].im) &&
                              !numeratorLeaves(x[i].re, x[i].im, y[i].re, y[i].im) &&
                              (!finiteY || (std::isfinite(q.re) && std::isfinite(q.im)));
            if (!(reZero && imZero) && fits) return sameAs(got, q);
        }
        return elementRoute(got, x[i], y[i]);
    };
    sweepTwo("Div_64fc", nuxsDiv_64fc, nuxsDiv_64fc_I, x, y, kLengths, divAligns(), check, zeroWarning<Nux64fc>());
    expectChecksTwo("Div_64fc", nuxsDiv_64fc, nuxsDiv_64fc_I);
}

// Constant divisors: the block and element formulas, and elements whose
// numerator products leave the normal range (an overflow and an underflow in
// each precision) by the scaled route, without disturbing their neighbours.
TEST(FloatDiv, DivCComplex) {
    Rng rng(35);
    const std::size_t n = std::size_t(kLengths.back());
    auto x = data<Nux32fc>(n, rng);
    x[45] = make<Nux32fc>(3e38f, 3e38f), x[58] = make<Nux32fc>(1e-38f, 2e-38f);
    const Nux32fc v = make<Nux32fc>(0.3f, -1.7f);
    const auto check = [&](const Call& c, std::size_t i, Nux32fc got) {
        if (numeratorLeaves(v.re, v.im, x[i].re, x[i].im)) return nearScaled(got, v, x[i]);
        return sameAs(got, divC32fc(x[i], v, divSpan(c, 4, 8, true).holds(i)));
    };
    sweepConst("DivC_32fc", nuxsDivC_32fc, nuxsDivC_32fc_I, x, v, kLengths, 8, check, noWarning());
    expectChecksConst("DivC_32fc", nuxsDivC_32fc, nuxsDivC_32fc_I, v);

    auto x64 = data<Nux64fc>(n, rng);
    x64[45] = make<Nux64fc>(1e308, 1e308), x64[58] = make<Nux64fc>(1e-307, 3e-308);
    const Nux64fc v64 = make<Nux64fc>(-2.5, 0.1);
    const auto check64 = [&](const Call&, std::size_t i, Nux64fc got) {
        if (numeratorLeaves(v64.re, v64.im, x64[i].re, x64[i].im)) return nearScaled(got, v64, x64[i]);
        return sameAs(got, divC64fc(x64[i], v64));
    };
    sweepConst("DivC_64fc", nuxsDivC_64fc, nuxsDivC_64fc_I, x64, v64, kLengths, 8, check64, noWarning());
    expectChecksConst("DivC_64fc", nuxsDivC_64fc, nuxsDivC_64fc_I, v64);
}

TEST(FloatDiv, DivCRev32f) {
    Rng rng(36);
    const std::size_t n = std::size_t(kLengths.back());
    const auto x = divData<Nux32f>(n, rng);
    for (float val : {2.5f, -7.0f, std::nanf("")}) {
        const auto check = [&](const Call& c, std::size_t i, Nux32f got) {
            const float want = x[i] == 0 ? zq(val) : rF(Q(val) / Q(x[i]));
            return onEstimate(divCRevSpan(c), i, 4, x) ? nearQuotient(got, want) : sameAs(got, want);
        };
        sweepConst("DivCRev_32f", nuxsDivCRev_32f, nuxsDivCRev_32f_I, x, val, kLengths, 8, check, zeroWarning<Nux32f>());
    }
    expectChecksConst("DivCRev_32f", nuxsDivCRev_32f, nuxsDivCRev_32f_I, 2.0f);
}

// Real DivC multiplies by fl(1/val) through MulC, its checks and short cuts included.
TEST(FloatDiv, DivCRealIsAProductWithTheReciprocal) {
    Rng rng(37);
    const auto x = data<Nux32f>(70, rng);
    const auto x64 = data<Nux64f>(70, rng);
    for (float val : {3.0f, 4.0f, -0.1f, 1.0f, kInf, -kInf, 1e-39f}) {
        std::vector<Nux32f> got(70), want(70);
        ASSERT_EQ(nuxsDivC_32f(x.data(), val, got.data(), 70), 0);
        ASSERT_EQ(nuxsMulC_32f(x.data(), 1.0f / val, want.data(), 70), 0);
        for (int i = 0; i < 70; ++i) ASSERT_TRUE(sameScalar(got[i], want[i])) << val << " " << i;
        if (std::isfinite(val) && val != 1.0f) {
            for (int i = 0; i < 70; ++i) ASSERT_TRUE(sameScalar(got[i], rF(Q(x[i]) * Q(1.0f / val)))) << i;
        }
        std::vector<Nux32f> in = x;
        ASSERT_EQ(nuxsDivC_32f_I(val, in.data(), 70), 0);
        EXPECT_EQ(std::memcmp(in.data(), got.data(), sizeof(float) * 70), 0);
    }
    std::vector<Nux32f> got(70);
    ASSERT_EQ(nuxsDivC_32f(x.data(), kInf, got.data(), 70), 0);
    for (float g : got) EXPECT_TRUE(sameBits(g, 0.0f)) << "1/Inf = 0 writes +0.0";
    for (double val : {3.0, -8.0}) {
        std::vector<Nux64f> g(70), w(70);
        ASSERT_EQ(nuxsDivC_64f(x64.data(), val, g.data(), 70), 0);
        for (int i = 0; i < 70; ++i) ASSERT_TRUE(sameScalar(g[i], rD(Q(x64[i]) * Q(1.0 / val)))) << i;
        std::vector<Nux64f> in = x64;
        ASSERT_EQ(nuxsDivC_64f_I(val, in.data(), 70), 0);
        EXPECT_EQ(std::memcmp(in.data(), g.data(), sizeof(double) * 70), 0);
    }
}

// ---- statuses and their order ----------------------------------------------------------------------
TEST(FloatDiv, StatusOrder) {
    Nux32f a[4] = {1, 2, 3, 4}, d[4] = {9, 9, 9, 9};
    // Real DivC: the zero constant comes before every other check.
    EXPECT_EQ(nuxsDivC_32f(nullptr, 0.0f, d, 4), nuxStsDivByZeroErr);
    EXPECT_EQ(nuxsDivC_32f(a, -0.0f, nullptr, 0), nuxStsDivByZeroErr);
    EXPECT_EQ(nuxsDivC_64f_I(0.0, nullptr, -1), nuxStsDivByZeroErr);
    EXPECT_EQ(nuxsDivC_32f(nullptr, 2.0f, d, 4), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsDivC_32f(a, 2.0f, d, 0), nuxStsSizeErr);
    // Complex DivC: pointers, length, then the zero constant (either sign of zero).
    Nux32fc ca[2] = {}, cd[2] = {};
    EXPECT_EQ(nuxsDivC_32fc(nullptr, make<Nux32fc>(0, 0), cd, 2), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsDivC_32fc(ca, make<Nux32fc>(0, 0), cd, 0), nuxStsSizeErr);
    EXPECT_EQ(nuxsDivC_32fc(ca, make<Nux32fc>(0.0f, -0.0f), cd, 2), nuxStsDivByZeroErr);
    EXPECT_EQ(nuxsDivC_64fc_I(make<Nux64fc>(-0.0, 0.0), reinterpret_cast<Nux64fc*>(cd), 1), nuxStsDivByZeroErr);
    EXPECT_EQ(nuxsDivC_32fc(ca, make<Nux32fc>(0.0f, 1.0f), cd, 2), nuxStsNoErr);
    // DivCRev of 0 is Zero: only the destination and length are examined.
    EXPECT_EQ(nuxsDivCRev_32f(nullptr, 0.0f, d, 4), nuxStsNoErr);
    for (float v : d) EXPECT_TRUE(sameBits(v, 0.0f));
    EXPECT_EQ(nuxsDivCRev_32f(a, -0.0f, nullptr, 4), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsDivCRev_32f(nullptr, 0.0f, d, 0), nuxStsSizeErr);
    EXPECT_EQ(nuxsDivCRev_32f(nullptr, 1.0f, d, 0), nuxStsNullPtrErr);
    // A NaN constant is not zero: it divides, and every result is NaN.
    ASSERT_EQ(nuxsDivCRev_32f(a, std::nanf(""), d, 4), nuxStsNoErr);
    for (float v : d) EXPECT_TRUE(std::isnan(v));
}

// ---- worked values ---------------------------------------------------------------------------------
// Every case below at the start of a short vector, of a long aligned one
// (block routes), and of a long misaligned one.
template <class T, class Fn>
void atEveryRoute(const std::vector<T>& x, const std::vector<T>& y, Fn&& check) {
    for (int len : {int(x.size()), 40, 72})
        for (int m : {0, 1, 2}) {
            std::vector<T> xs(std::size_t(len), make<T>(1, 1)), ys(std::size_t(len), make<T>(1, 1));
            std::copy(x.begin(), x.end(), xs.begin());
            std::copy(y.begin(), y.end(), ys.begin());
            Vec<T> a(xs.data(), std::size_t(len), std::size_t(m)), b(ys.data(), std::size_t(len), std::size_t(m));
            Vec<T> d{std::size_t(len), std::size_t(m)};
            SCOPED_TRACE(::testing::Message() << "len " << len << " misalign " << m);
            check(a.data(), b.data(), d.data(), len);
            EXPECT_TRUE(a.guardsIntact() && b.guardsIntact() && d.guardsIntact());
        }
}

TEST(FloatDiv, ZeroDivisors) {
    // (0, 2, -0, 0) into (1, 4, -1, 0): +Inf, 2, -Inf, NaN, and the warning.
    atEveryRoute<Nux32f>({0, 2, -0.0f, 0, 0, 0, -0.0f}, {1, 4, -1, 0, std::nanf(""), 3, 3}, [](auto a, auto b, auto d, int len) {
        ASSERT_EQ(nuxsDiv_32f(a, b, d, len), nuxStsDivByZero);
        EXPECT_EQ(d[0], kInf);
        EXPECT_EQ(d[1], 2.0f);
        EXPECT_EQ(d[2], -kInf);
        EXPECT_EQ(__builtin_bit_cast(std::uint32_t, d[3]), kNaN32);
        EXPECT_EQ(__builtin_bit_cast(std::uint32_t, d[4]), kNaN32) << "NaN dividend";
        EXPECT_EQ(d[5], kInf);
        EXPECT_EQ(d[6], kInf) << "the divisor's sign plays no part";
    });
    atEveryRoute<Nux64f>({0, -0.0, 0}, {-5, 0, 1}, [](auto a, auto b, auto d, int len) {
        ASSERT_EQ(nuxsDiv_64f(a, b, d, len), nuxStsDivByZero);
        EXPECT_EQ(d[0], -std::numeric_limits<double>::infinity());
        EXPECT_EQ(__builtin_bit_cast(std::uint64_t, d[1]), kNaN64);
        EXPECT_EQ(d[2], std::numeric_limits<double>::infinity());
    });
    // A complex zero divisor: the rules part by part; a zero part alone divides.
    atEveryRoute<Nux32fc>({make<Nux32fc>(0, 0), make<Nux32fc>(0, 3)}, {make<Nux32fc>(1, -2), make<Nux32fc>(3, 6)},
                          [](auto a, auto b, auto d, int len) {
                              ASSERT_EQ(nuxsDiv_32fc(a, b, d, len), nuxStsDivByZero);
                              EXPECT_EQ(d[0].re, kInf);
                              EXPECT_EQ(d[0].im, -kInf);
                              EXPECT_EQ(d[1].re, 2.0f);
                              EXPECT_EQ(d[1].im, -1.0f);
                          });
    atEveryRoute<Nux64fc>({make<Nux64fc>(-0.0, 0), make<Nux64fc>(2, 0)}, {make<Nux64fc>(0, 7), make<Nux64fc>(4, 2)},
                          [](auto a, auto b, auto d, int len) {
                              ASSERT_EQ(nuxsDiv_64fc(a, b, d, len), nuxStsDivByZero);
                              EXPECT_EQ(__builtin_bit_cast(std::uint64_t, d[0].re), kNaN64);
                              EXPECT_EQ(d[0].im, std::numeric_limits<double>::infinity());
                              EXPECT_EQ(d[1].re, 2.0);
                              EXPECT_EQ(d[1].im, 1.0);
                          });
    // A NaN divisor is no zero divisor.
    atEveryRoute<Nux32f>({std::nanf(""), 2}, {1, 4}, [](auto a, auto b, auto d, int len) {
        ASSERT_EQ(nuxsDiv_32f(a, b, d, len), nuxStsNoErr);
        EXPECT_TRUE(std::isnan(d[0]));
    });
}

// Divisors the estimate cannot serve are divided exactly on every route.
TEST(FloatDiv, DivisorsBeyondTheEstimate) {
    const float big = 0x1p127f, sub = 1e-40f;
    atEveryRoute<Nux32f>({kInf, -kInf, sub, big, big, big, 0x1p126f, -sub},
                         {3, 3, 1e-39f, big, kInf, 3, 5, 2e-40f}, [&](auto a, auto b, auto d, int len) {
                             ASSERT_EQ(nuxsDiv_32f(a, b, d, len), nuxStsNoErr);
                             EXPECT_TRUE(sameBits(d[0], 0.0f)) << d[0];
                             EXPECT_TRUE(sameBits(d[1], -0.0f)) << d[1];
                             EXPECT_EQ(d[2], rF(Q(1e-39f) / Q(sub)));
                             // Near the top of the range the estimate serves where the
                             // processor's reciprocal is not flushed: a few ulps, never 0 or NaN.
                             EXPECT_TRUE(nearQuotient(d[3], 1.0f));
                             EXPECT_EQ(d[4], kInf);
                             EXPECT_TRUE(nearQuotient(d[5], rF(Q(3) / Q(big))));
                             EXPECT_TRUE(nearQuotient(d[6], rF(Q(5) / Q(0x1p126f))));
                             EXPECT_EQ(d[7], rF(Q(2e-40f) / Q(-sub)));
                         });
    atEveryRoute<Nux32f>({kInf, sub, big, 0x1p126f}, {}, [&](auto a, auto, auto d, int len) {
        ASSERT_EQ(nuxsDivCRev_32f(a, 3.0f, d, len), nuxStsNoErr);
        EXPECT_TRUE(sameBits(d[0], 0.0f));
        EXPECT_EQ(d[1], kInf);  // 3 / 1e-40 overflows, as IEEE says
        EXPECT_TRUE(nearQuotient(d[2], rF(Q(3) / Q(big))));
        EXPECT_TRUE(nearQuotient(d[3], rF(Q(3) / Q(0x1p126f))));
    });
    // Complex divisors whose squared magnitude underflows or overflows single precision.
    atEveryRoute<Nux32fc>({make<Nux32fc>(1e-25f, 0), make<Nux32fc>(1e20f, 1e20f), make<Nux32fc>(3e-23f, -4e-23f),
                           make<Nux32fc>(kInf, 1)},
                          {make<Nux32fc>(1e-25f, 1e-25f), make<Nux32fc>(1e20f, 0), make<Nux32fc>(3e-23f, 4e-23f),
                           make<Nux32fc>(1, 1)},
                          [](auto a, auto b, auto d, int len) {
                              ASSERT_EQ(nuxsDiv_32fc(a, b, d, len), nuxStsNoErr);
                              for (int k = 0; k < 3; ++k) {
                                  const Nux32fc want = exact32fc(a[k], b[k]);
                                  EXPECT_TRUE(sameValue(d[k], want)) << k << ": " << show(d[k]) << " want " << show(want);
                              }
                              EXPECT_NEAR(d[0].re, 1.0f, 1e-6f);
                              EXPECT_NEAR(d[1].re, 0.5f, 1e-6f);
                              EXPECT_NEAR(d[1].im, -0.5f, 1e-6f);
                              EXPECT_TRUE(elementRoute(d[3], a[3], b[3]));
                          });
}

TEST(FloatDiv, ComplexBlocksWithZeroParts) {
    // (0, 2) and (3, 0) in one block of four: the element route, no warning.
    std::vector<Nux32fc> x(32, make<Nux32fc>(1, 1)), y(32, make<Nux32fc>(2, 5));
    x[1] = make<Nux32fc>(0, 2), x[2] = make<Nux32fc>(3, 0);
    Vec<Nux32fc> a(x.data(), 32, 0), b(y.data(), 32, 0);
    Vec<Nux32fc> d(32, 0);
    ASSERT_EQ(nuxsDiv_32fc(a.data(), b.data(), d.data(), 32), nuxStsNoErr);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(sameValue(d[k], exact32fc(x[k], y[k]))) << k;
    // A zero divisor in an earlier block keeps the warning.
    x[0] = make<Nux32fc>(0, 0);
    x[1] = make<Nux32fc>(1, 1), x[2] = make<Nux32fc>(1, 1);
    x[9] = make<Nux32fc>(0, 2), x[10] = make<Nux32fc>(3, 0);
    Vec<Nux32fc> a2(x.data(), 32, 0);
    ASSERT_EQ(nuxsDiv_32fc(a2.data(), b.data(), d.data(), 32), nuxStsDivByZero);
    EXPECT_TRUE(sameValue(d[9], exact32fc(x[9], y[9])));
}

TEST(FloatDiv, DivCRevZeroElements) {
    // A zero anywhere, in an exact head, a block or the exact tail, gives
    // +-Inf by the sign of the constant and the warning.
    for (int len : {5, 23, 37})
        for (int m : {0, 1, 2, 3})
            for (int at : {0, 1, 2, 3, 5, len - 1}) {
                if (at >= len) continue;
                std::vector<Nux32f> x(std::size_t(len), 2.0f);
                x[std::size_t(at)] = (at % 2) ? -0.0f : 0.0f;
                Vec<Nux32f> a(x.data(), x.size(), std::size_t(m)), d(x.size(), std::size_t(m));
                ASSERT_EQ(nuxsDivCRev_32f(a.data(), 5.0f, d.data(), len), nuxStsDivByZero);
                EXPECT_EQ(d[std::size_t(at)], kInf) << len << " " << m << " " << at;
                ASSERT_EQ(nuxsDivCRev_32f(a.data(), -5.0f, d.data(), len), nuxStsDivByZero);
                EXPECT_EQ(d[std::size_t(at)], -kInf);
                ASSERT_EQ(nuxsDivCRev_32f(a.data(), std::nanf(""), d.data(), len), nuxStsDivByZero);
                EXPECT_EQ(__builtin_bit_cast(std::uint32_t, d[std::size_t(at)]), kNaN32);
                EXPECT_TRUE(d.guardsIntact());
            }
}

TEST(FloatDiv, WorkedValues) {
    // 31 elements divide exactly; the long route keeps within a few ulps.
    std::vector<Nux32f> x(64), y(64);
    for (int i = 0; i < 64; ++i) x[std::size_t(i)] = 3.0f + float(i), y[std::size_t(i)] = 1.0f;
    Vec<Nux32f> a(x.data(), 64, 0), b(y.data(), 64, 0), d(64, 0);
    ASSERT_EQ(nuxsDiv_32f(a.data(), b.data(), d.data(), 31), 0);
    for (int i = 0; i < 31; ++i) EXPECT_EQ(d[std::size_t(i)], 1.0f / x[std::size_t(i)]) << i;
    // (1 + 2i) / (1 + 2i): 1 + 0i, to the last bit in 32fc and exactly in 64fc.
    std::vector<Nux32fc> u(40, make<Nux32fc>(1, 2));
    std::vector<Nux32fc> q(40);
    Vec<Nux32fc> ua(u.data(), 40, 0), qa(40, 0);
    ASSERT_EQ(nuxsDiv_32fc(ua.data(), ua.data(), qa.data(), 40), 0);
    for (int i = 0; i < 40; ++i) {
        EXPECT_LE(ulpDistance(qa[std::size_t(i)].re, 1.0f), 1);
        EXPECT_LE(std::fabs(qa[std::size_t(i)].im), 0x1p-23f);
    }
    std::vector<Nux64fc> w(40, make<Nux64fc>(1, 2)), wq(40);
    for (int len : {5, 40}) {
        ASSERT_EQ(nuxsDiv_64fc(w.data(), w.data(), wq.data(), len), 0);
        for (int i = 0; i < len; ++i) EXPECT_TRUE(wq[std::size_t(i)].re == 1.0 && wq[std::size_t(i)].im == 0.0);
    }
}

}  // namespace

namespace {

// Complex quotients whose intermediate values (|x|^2, the numerators) leave
// the range of the precision at hand while the quotient itself is an
// ordinary number: every route gives that number, and no warning.
template <class C>
bool closeTo(C got, double re, double im) {
    using S = decltype(C::re);
    const auto near = [](S g, double w) {
        if (w == 0) return g == 0;
        return std::fabs(double(g) - w) <= 4 * std::numeric_limits<S>::epsilon() * std::fabs(w);
    };
    return near(got.re, re) && near(got.im, im);
}

TEST(FloatDiv, ComplexQuotientsAtTheEdgesOfTheRange) {
    const float p62 = 0x1p62f, p66 = 0x1p66f;
    atEveryRoute<Nux32fc>({make<Nux32fc>(p62, 0), make<Nux32fc>(p62, p62), make<Nux32fc>(kInf, 0), make<Nux32fc>(-kInf, 1)},
                          {make<Nux32fc>(p66, 0), make<Nux32fc>(p66, p66), make<Nux32fc>(1, 2), make<Nux32fc>(3, -1)},
                          [&](auto a, auto b, auto d, int len) {
                              ASSERT_EQ(nuxsDiv_32fc(a, b, d, len), nuxStsNoErr);
                              EXPECT_TRUE(closeTo(d[0], 16, 0)) << show(d[0]);
                              EXPECT_TRUE(closeTo(d[1], 16, 0)) << show(d[1]);
                              EXPECT_TRUE(sameBits(d[2].re, 0.0f) && sameBits(d[2].im, 0.0f)) << show(d[2]);
                              EXPECT_TRUE(sameBits(d[3].re, -0.0f) && sameBits(d[3].im, 0.0f)) << show(d[3]);
                          });
    const double kInf64 = std::numeric_limits<double>::infinity();
    atEveryRoute<Nux64fc>({make<Nux64fc>(1e-200, 1e-200), make<Nux64fc>(1e200, -1e200), make<Nux64fc>(1e-310, 0),
                           make<Nux64fc>(kInf64, 0), make<Nux64fc>(1e300, 0), make<Nux64fc>(1e154, 0),
                           make<Nux64fc>(1e-100, 1e-100)},
                          {make<Nux64fc>(1e-200, 0), make<Nux64fc>(1e200, 0), make<Nux64fc>(1e-310, 0), make<Nux64fc>(1, 1),
                           make<Nux64fc>(1e300, 1e10), make<Nux64fc>(1e300, 0), make<Nux64fc>(1e-250, 0)},
                          [&](auto a, auto b, auto d, int len) {
                              ASSERT_EQ(nuxsDiv_64fc(a, b, d, len), nuxStsNoErr) << "tiny divisors are no zero divisors";
                              EXPECT_TRUE(closeTo(d[0], 0.5, -0.5)) << show(d[0]);
                              EXPECT_TRUE(closeTo(d[1], 0.5, 0.5)) << show(d[1]);
                              EXPECT_TRUE(closeTo(d[2], 1, 0)) << show(d[2]);
                              EXPECT_TRUE(d[3].re == 0 && d[3].im == 0) << show(d[3]);
                              EXPECT_TRUE(closeTo(d[4], 1, 1e-290)) << show(d[4]);
                              // |x|^2 is normal, but the numerator products overflow or underflow.
                              EXPECT_TRUE(closeTo(d[5], 1e146, 0)) << show(d[5]);
                              EXPECT_TRUE(closeTo(d[6], 5e-151, -5e-151)) << show(d[6]);
                          });
    atEveryRoute<Nux32fc>({make<Nux32fc>(1e-10f, 0), make<Nux32fc>(1e15f, 0)},
                          {make<Nux32fc>(3e-30f, 1e-30f), make<Nux32fc>(1e30f, -2e29f)}, [&](auto a, auto b, auto d, int len) {
                              ASSERT_EQ(nuxsDiv_32fc(a, b, d, len), nuxStsNoErr);
                              EXPECT_TRUE(closeTo(d[0], 3e-20, 1e-20)) << show(d[0]);
                              EXPECT_TRUE(closeTo(d[1], 1e15, -2e14)) << show(d[1]);
                          });
    // Constant divisors: n overflows or underflows, or a numerator product
    // overflows or underflows.
    struct Row32 { Nux32fc val, x; double re, im; };
    const Row32 rows32[] = {{make<Nux32fc>(1e20f, 0), make<Nux32fc>(1e20f, 1e20f), 1, 1},
                            {make<Nux32fc>(1e-30f, 1e-30f), make<Nux32fc>(1e-30f, 0), 0.5, -0.5},
                            {make<Nux32fc>(p62, 0), make<Nux32fc>(p66, p66), 16, 16},
                            {make<Nux32fc>(1e-10f, 0), make<Nux32fc>(3e-30f, 1e-30f), 3e-20, 1e-20}};
    for (const auto& r : rows32)
        atEveryRoute<Nux32fc>({r.x}, {}, [&](auto a, auto, auto d, int len) {
            ASSERT_EQ(nuxsDivC_32fc(a, r.val, d, len), nuxStsNoErr);
            EXPECT_TRUE(closeTo(d[0], r.re, r.im)) << show(d[0]);
        });
    struct Row64 { Nux64fc val, x; double re, im; };
    const Row64 rows64[] = {{make<Nux64fc>(1e-200, 0), make<Nux64fc>(1e-200, 3e-200), 1, 3},
                            {make<Nux64fc>(1e300, 0), make<Nux64fc>(1e300, 0), 1, 0},
                            {make<Nux64fc>(1e200, 0), make<Nux64fc>(1e200, 1e200), 1, 1},
                            {make<Nux64fc>(1e154, 0), make<Nux64fc>(1e300, 0), 1e146, 0},
                            {make<Nux64fc>(1e-100, 1e-100), make<Nux64fc>(1e-250, 0), 5e-151, -5e-151}};
    for (const auto& r : rows64)
        atEveryRoute<Nux64fc>({r.x}, {}, [&](auto a, auto, auto d, int len) {
            ASSERT_EQ(nuxsDivC_64fc(a, r.val, d, len), nuxStsNoErr);
            EXPECT_TRUE(closeTo(d[0], r.re, r.im)) << show(d[0]);
        });
}

}  // namespace
