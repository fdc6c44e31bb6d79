// Support of the statistics tests: the byte offsets they sweep, the
// argument-check table, and small helpers on bits.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include <nuxs.h>

#include "support/buffer.h"
#include "support/guarded.h"
#include "support/reference.h"
#include "support/sweep.h"

namespace nuxs::test::stats {

// Byte offsets from a 32-byte boundary: every element position within 32
// bytes, and (withOdd) offsets that are not multiples of the element size.
inline std::vector<std::size_t> offsetsOf(std::size_t elemBytes, bool withOdd) {
    std::vector<std::size_t> v;
    for (std::size_t o = 0; o < 32; o += elemBytes) v.push_back(o);
    if (withOdd) {
        v.push_back(1);
        if (elemBytes > 2) v.push_back(elemBytes + 2);
    }
    return v;
}

// n complex values with parts uniform in [-lim, lim], real part drawn first.
template <class C>
std::vector<C> complexes(Rng& rng, std::size_t n, double lim) {
    std::vector<C> v(n);
    for (auto& c : v) c = {decltype(c.re)(rng.uniform(-lim, lim)), decltype(c.re)(rng.uniform(-lim, lim))};
    return v;
}

template <class F>
std::uint64_t bitsOf(F v) {
    if constexpr (sizeof(F) == 4) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        return u;
    } else {
        std::uint64_t u;
        std::memcpy(&u, &v, 8);
        return u;
    }
}

// A quiet NaN with a payload of its own (the payload tells NaNs apart).
inline float nanf(std::uint32_t payload, bool negative = false) {
    const std::uint32_t u = 0x7FC00000u | (payload & 0x3FFFFFu) | (negative ? 0x80000000u : 0u);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
inline double nand(std::uint64_t payload, bool negative = false) {
    const std::uint64_t u = 0x7FF8000000000000ull | (payload & 0x7FFFFFFFFFFFFull) | (negative ? 1ull << 63 : 0ull);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

#define EXPECT_SAME_BITS(a, b) EXPECT_EQ(::nuxs::test::stats::bitsOf(a), ::nuxs::test::stats::bitsOf(b))

// The argument checks of a function: fn(nullMask, len) calls it with the
// pointers whose bit is set in nullMask replaced by NULL and returns the
// status; every NULL pointer must give -8 (also with a bad length), then a
// length below minLen -6.  `written()` tells whether the call wrote anything.
template <class Call, class Written>
void expectChecks(int pointers, int minLen, Call fn, Written written, const char* name) {
    SCOPED_TRACE(name);
    for (int m = 1; m < (1 << pointers); ++m) {
        EXPECT_EQ(fn(m, minLen), nuxStsNullPtrErr) << "null mask " << m;
        EXPECT_EQ(fn(m, 0), nuxStsNullPtrErr) << "null mask " << m << ", len 0";
    }
    EXPECT_EQ(fn(0, minLen - 1), nuxStsSizeErr);
    EXPECT_EQ(fn(0, -1), nuxStsSizeErr);
    EXPECT_FALSE(written()) << "a failed check wrote a result";
}

template <class P>
P* maybeNull(int mask, int bit, P* p) {
    return (mask >> bit) & 1 ? nullptr : p;
}

// The checks of the shape (source, len, result, extra...).
template <class S, class R, class... X>
void checkOneSource(NuxStatus (*fn)(const S*, int, R*, X...), const char* name, int minLen, X... extra) {
    Buffer<S> src(std::vector<S>(8), 0);
    Buffer<R> res(1, 0);
    res.fillPattern();
    expectChecks(
        2, minLen,
        [&](int m, int len) { return fn(maybeNull(m, 0, src.data()), len, maybeNull(m, 1, res.data()), extra...); },
        [&] { return !res.untouched(); }, name);
}

// The checks of the shape (source, source, len, result, extra...).
template <class S1, class S2, class R, class... X>
void checkTwoSources(NuxStatus (*fn)(const S1*, const S2*, int, R*, X...), const char* name, X... extra) {
    Buffer<S1> a(std::vector<S1>(8), 0);
    Buffer<S2> b(std::vector<S2>(8), 0);
    Buffer<R> res(1, 0);
    res.fillPattern();
    expectChecks(
        3, 1,
        [&](int m, int len) {
            return fn(maybeNull(m, 0, a.data()), maybeNull(m, 1, b.data()), len, maybeNull(m, 2, res.data()), extra...);
        },
        [&] { return !res.untouched(); }, name);
}

}  // namespace nuxs::test::stats
