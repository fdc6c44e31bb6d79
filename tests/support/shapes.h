// Sweep runners for the common function shapes, driven by table rows
// {name, fn, fnI, ref, limits}:
//
//   UnaryRow<S, D>        fn(const S*, D*, int)             fnI(D*, int)
//   BinaryRow<S1, S2, D>  fn(const S1*, const S2*, D*, int)  fnI(const S1*, D*, int)  (D holds the second operand)
//   ConstRow<S, V, D>     fn(const S*, V, D*, int)          fnI(V, D*, int)
//
// fn or fnI may be nullptr (a function with only one of the two forms; a
// UnaryRow with only fnI is the in-place shape).  Each export runs over
// lengths 1..67 and its thresholds +-1, over byte offsets of every pointer
// (whole elements, and with limits.anyByteOffset also offsets that break the
// element alignment), with guard bytes around every vector, and every
// element is compared with ref() of its inputs: the same bits (any NaN for
// a NaN), or within limits.ulps units in the last place (integers: within
// that absolute difference).  Every call must return nuxStsNoErr and leave
// its sources as they were.
//
// The sweep* functions take callables in place of the row's function
// pointers, for forms with extra arguments (a scale factor, a rounding mode):
//   sweepUnary<S, D>(name, fn, fnI, ref, limits, pool)
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <nuxs.h>

#include "support/buffer.h"
#include "support/reference.h"
#include "support/sweep.h"

namespace nuxs::test {

struct Limits {
    std::vector<int> thresholds = {};  // lengths where the route changes
    long long ulps = 0;                // 0: the reference's bits
    bool anyByteOffset = false;        // also offsets that are no multiple of the element size
    bool everyOffset = false;          // every combination of offsets at every length
};

// ---- one element ---------------------------------------------------------------------
template <class T>
concept ComplexElement = requires(T v) {
    v.re;
    v.im;
};

template <class T>
constexpr int partsOf() {
    return ComplexElement<T> ? 2 : 1;
}
template <class T>
auto partOf(const T& v, int k) {
    if constexpr (ComplexElement<T>) return k ? v.im : v.re;
    else return v;
}

// How far got is from want: 0 when they agree (the same bits, or NaN in
// both), else the largest distance of a part in ulps (at least 1: +0 and -0
// differ) or, for integers, the absolute difference.
template <class T>
long long distance(const T& got, const T& want) {
    long long worst = 0;
    for (int k = 0; k < partsOf<T>(); ++k) {
        const auto g = partOf(got, k), w = partOf(want, k);
        long long d;
        if constexpr (std::is_floating_point_v<decltype(g)>) {
            if (sameBits(g, w) || (std::isnan(g) && std::isnan(w))) d = 0;
            else d = std::max<long long>(1, ulpDistance(g, w));
        } else {
            const Wide x = Wide(g) - Wide(w);
            d = (long long)(x < 0 ? -x : x);
        }
        worst = std::max(worst, d);
    }
    return worst;
}

template <class T>
std::string show(const T& v) {
    std::ostringstream o;
    const auto p = partOf(v, 0);
    if constexpr (std::is_floating_point_v<decltype(p)>) o.precision(std::numeric_limits<decltype(p)>::max_digits10);
    auto one = [&](auto x) {
        if constexpr (sizeof(x) == 1) o << int(x);
        else o << x;
    };
    if constexpr (ComplexElement<T>) {
        o << "(";
        one(v.re);
        o << ", ";
        one(v.im);
        o << ")";
    } else {
        one(v);
    }
    return o.str();
}

// ---- layouts -------------------------------------------------------------------------------
// Offsets swept for elements of `size` bytes.
inline std::vector<std::size_t> sweptOffsets(std::size_t size, const Limits& lim) {
    std::vector<std::size_t> v;
    for (std::size_t o : byteOffsets(size))
        if (lim.anyByteOffset || o % size == 0) v.push_back(o);
    return v;
}

struct Layout {
    int len;
    std::size_t a, b, d;  // byte offsets of the first source, the second (or the constant's row), the destination
};

// Every length with its own rotation of the offsets, and the longest length
// with every destination offset against every source offset (every length
// so with limits.everyOffset).
inline std::vector<Layout> layouts(const Limits& lim, std::size_t sa, std::size_t sb, std::size_t sd) {
    const auto oa = sweptOffsets(sa, lim), ob = sweptOffsets(sb, lim), od = sweptOffsets(sd, lim);
    const auto lens = lengthsAcross(std::initializer_list<int>{});
    std::vector<int> all = lens;
    for (int t : lim.thresholds)
        for (int n : {t - 1, t, t + 1, 2 * t + 3})
            if (n >= 1) all.push_back(n);
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    std::vector<Layout> out;
    auto every = [&](int len) {
        for (std::size_t d = 0; d < od.size(); ++d)
            for (std::size_t a = 0; a < oa.size(); ++a) out.push_back({len, oa[a], ob[(a + d) % ob.size()], od[d]});
    };
    for (std::size_t j = 0; j < all.size(); ++j) {
        if (lim.everyOffset) every(all[j]);
        else out.push_back({all[j], oa[j % oa.size()], ob[(j / 2 + 1) % ob.size()], od[(j / 3 + 2) % od.size()]});
    }
    if (!lim.everyOffset) every(all.back());
    return out;
}

// `n` values of the pool laid cyclically from `start`.
template <class T>
std::vector<T> cyclic(const std::vector<T>& pool, std::size_t start, std::size_t n) {
    std::vector<T> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = pool[(start + i) % pool.size()];
    return v;
}

// Compares got[i] with want(i) for every element; `inputs(i)` describes the
// inputs of element i for the message.
template <class D, class Want, class Inputs>
::testing::AssertionResult elementsMatch(const Buffer<D>& got, Want&& want, Inputs&& inputs, long long ulps) {
    for (std::size_t i = 0; i < got.size(); ++i) {
        const D g = got.get(i), w = want(i);
        const long long d = distance(g, w);
        if (d > ulps)
            return ::testing::AssertionFailure() << "element " << i << " of " << got.size() << " (" << inputs(i)
                                                 << ") gave " << show(g) << ", want " << show(w) << " (distance " << d
                                                 << ", allowed " << ulps << ")";
    }
    return ::testing::AssertionSuccess();
}

template <class T>
bool unchanged(const Buffer<T>& b, const std::vector<T>& v) {
    return v.empty() || std::memcmp(static_cast<const void*>(b.data()), static_cast<const void*>(v.data()),
                                    v.size() * sizeof(T)) == 0;
}

// A form given as nullptr (the type or a null function pointer) is skipped.
template <class F>
constexpr bool callable = !std::is_same_v<F, std::nullptr_t>;
template <class F>
bool present(const F& f) {
    if constexpr (std::is_pointer_v<F>) return f != nullptr;
    else return callable<F>;
}

#define NUXS_TEST_WHERE(l) "len " << (l).len << " offsets " << (l).a << "/" << (l).b << "/" << (l).d

// The outcome of one call: its status, every element against want(i), the
// guards of every vector and the sources as they were.
template <class D, class Want, class Inputs>
::testing::AssertionResult verify(NuxStatus st, const Buffer<D>& out, Want&& want, Inputs&& inputs, long long ulps,
                                  std::initializer_list<bool> guards, bool sourcesKept) {
    if (st != nuxStsNoErr) return ::testing::AssertionFailure() << "status " << st;
    if (::testing::AssertionResult r = elementsMatch(out, want, inputs, ulps); !r) return r;
    for (bool g : guards)
        if (!g) return ::testing::AssertionFailure() << "wrote outside a vector";
    if (!sourcesKept) return ::testing::AssertionFailure() << "a source changed";
    return ::testing::AssertionSuccess();
}

// The outcome of an in-place call(p) on a vector holding x at the layout's
// destination offset.
template <class D, class Call, class Want, class Inputs>
::testing::AssertionResult inPlaceOutcome(Call&& call, const std::vector<D>& x, const Layout& l, Want&& want,
                                          Inputs&& inputs, long long ulps) {
    Buffer<D> io(x, l.d);
    const NuxStatus st = call(io.data());
    return verify(st, io, want, inputs, ulps, {io.guardsIntact()}, true);
}

// ---- unary and in place ----------------------------------------------------------------------
template <class S, class D, class Fn, class FnI, class Ref>
void sweepUnary(const char* name, Fn fn, FnI fnI, Ref ref, const Limits& lim, const std::vector<S>& pool) {
    SCOPED_TRACE(name);
    std::size_t start = 0;
    for (const Layout& l : layouts(lim, sizeof(S), sizeof(S), sizeof(D))) {
        const std::size_t n = std::size_t(l.len);
        const auto in = cyclic(pool, start, n);
        start += 7;
        const auto want = [&](std::size_t i) { return D(ref(in[i])); };
        const auto inputs = [&](std::size_t i) { return show(in[i]); };
        if constexpr (callable<Fn>) {
            if (present(fn)) {
                Buffer<S> src(in, l.a);
                Buffer<D> dst(n, l.d);
                dst.fillPattern();
                const NuxStatus st = fn(src.data(), dst.data(), l.len);
                ASSERT_TRUE(verify(st, dst, want, inputs, lim.ulps, {src.guardsIntact(), dst.guardsIntact()},
                                   unchanged(src, in)))
                    << NUXS_TEST_WHERE(l);
            }
        }
        if constexpr (std::is_same_v<S, D> && callable<FnI>) {
            if (present(fnI)) {
                ASSERT_TRUE(inPlaceOutcome([&](D* p) { return fnI(p, l.len); }, in, l, want, inputs, lim.ulps))
                    << "in place, " << NUXS_TEST_WHERE(l);
            }
        }
    }
}

template <class S, class D = S>
struct UnaryRow {
    const char* name;
    NuxStatus (*fn)(const S*, D*, int);
    NuxStatus (*fnI)(D*, int);
    D (*ref)(S);
    Limits limits;
};

template <class S, class D>
void run(const UnaryRow<S, D>& r, const std::vector<S>& pool) {
    sweepUnary<S, D>(r.name, r.fn, r.fnI, r.ref, r.limits, pool);
}

// ---- two sources ----------------------------------------------------------------------------
// fnI(a, d, len) holds the second operand in d on entry.
template <class S1, class S2, class D, class Fn, class FnI, class Ref>
void sweepBinary(const char* name, Fn fn, FnI fnI, Ref ref, const Limits& lim, const std::vector<S1>& pool1,
                 const std::vector<S2>& pool2) {
    SCOPED_TRACE(name);
    std::size_t start = 0;
    for (const Layout& l : layouts(lim, sizeof(S1), sizeof(S2), sizeof(D))) {
        const std::size_t n = std::size_t(l.len);
        const auto x = cyclic(pool1, start, n);
        const auto y = cyclic(pool2, start + 3, n);
        start += 7;
        const auto want = [&](std::size_t i) { return D(ref(x[i], y[i])); };
        const auto inputs = [&](std::size_t i) { return show(x[i]) + ", " + show(y[i]); };
        if constexpr (callable<Fn>) {
            if (present(fn)) {
                Buffer<S1> a(x, l.a);
                Buffer<S2> b(y, l.b);
                Buffer<D> d(n, l.d);
                d.fillPattern();
                const NuxStatus st = fn(a.data(), b.data(), d.data(), l.len);
                ASSERT_TRUE(verify(st, d, want, inputs, lim.ulps, {a.guardsIntact(), b.guardsIntact(), d.guardsIntact()},
                                   unchanged(a, x) && unchanged(b, y)))
                    << NUXS_TEST_WHERE(l);
            }
        }
        if constexpr (std::is_same_v<S2, D> && callable<FnI>) {
            if (present(fnI)) {
                Buffer<S1> a(x, l.a);
                Buffer<D> io(y, l.d);
                const NuxStatus st = fnI(a.data(), io.data(), l.len);
                ASSERT_TRUE(verify(st, io, want, inputs, lim.ulps, {a.guardsIntact(), io.guardsIntact()}, unchanged(a, x)))
                    << "in place, " << NUXS_TEST_WHERE(l);
            }
        }
    }
}

template <class S1, class S2 = S1, class D = S2>
struct BinaryRow {
    const char* name;
    NuxStatus (*fn)(const S1*, const S2*, D*, int);
    NuxStatus (*fnI)(const S1*, D*, int);
    D (*ref)(S1, S2);
    Limits limits;
};

template <class S1, class S2, class D>
void run(const BinaryRow<S1, S2, D>& r, const std::vector<S1>& pool1, const std::vector<S2>& pool2) {
    sweepBinary<S1, S2, D>(r.name, r.fn, r.fnI, r.ref, r.limits, pool1, pool2);
}

// ---- a source and a constant ------------------------------------------------------------------
// Two constants per layout, rotating through `values`.
template <class S, class V, class D, class Fn, class FnI, class Ref>
void sweepConst(const char* name, Fn fn, FnI fnI, Ref ref, const Limits& lim, const std::vector<S>& pool,
                const std::vector<V>& values) {
    SCOPED_TRACE(name);
    std::size_t start = 0, k = 0;
    for (const Layout& l : layouts(lim, sizeof(S), sizeof(S), sizeof(D))) {
        const std::size_t n = std::size_t(l.len);
        const auto x = cyclic(pool, start, n);
        start += 7;
        for (int rep = 0; rep < 2; ++rep) {
            const V val = values[k++ % values.size()];
            const auto want = [&](std::size_t i) { return D(ref(x[i], val)); };
            const auto inputs = [&](std::size_t i) { return show(x[i]) + ", constant " + show(val); };
            if constexpr (callable<Fn>) {
                if (present(fn)) {
                    Buffer<S> a(x, l.a);
                    Buffer<D> d(n, l.d);
                    d.fillPattern();
                    const NuxStatus st = fn(a.data(), val, d.data(), l.len);
                    ASSERT_TRUE(verify(st, d, want, inputs, lim.ulps, {a.guardsIntact(), d.guardsIntact()},
                                       unchanged(a, x)))
                        << NUXS_TEST_WHERE(l);
                }
            }
            if constexpr (std::is_same_v<S, D> && callable<FnI>) {
                if (present(fnI)) {
                    ASSERT_TRUE(inPlaceOutcome([&](D* p) { return fnI(val, p, l.len); }, x, l, want, inputs, lim.ulps))
                        << "in place, " << NUXS_TEST_WHERE(l);
                }
            }
        }
    }
}

template <class S, class V = S, class D = S>
struct ConstRow {
    const char* name;
    NuxStatus (*fn)(const S*, V, D*, int);
    NuxStatus (*fnI)(V, D*, int);
    D (*ref)(S, V);
    Limits limits;
};

template <class S, class V, class D>
void run(const ConstRow<S, V, D>& r, const std::vector<S>& pool, const std::vector<V>& values) {
    sweepConst<S, V, D>(r.name, r.fn, r.fnI, r.ref, r.limits, pool, values);
}

#undef NUXS_TEST_WHERE

}  // namespace nuxs::test
