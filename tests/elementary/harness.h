// Shared harness of the elementary-function tests: one runner per function
// shape (source to destination, optionally also in place), over lengths
// across the kernels' block sizes, misaligned sources and destinations, with
// guard bytes, against a per-element check; the argument checks of every
// export; and long-double helpers for the references.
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

namespace elemtest {

using nuxs::test::Guarded;

template <class S, class D>
using OutFn = std::function<NuxStatus(const S*, D*, int)>;
template <class T>
using InFn = std::function<NuxStatus(T*, int)>;

// Bits of a value as an unsigned integer, for exact comparisons and messages.
template <class T>
auto bits(T v) {
    if constexpr (sizeof(T) == 4) { std::uint32_t b; std::memcpy(&b, &v, 4); return b; }
    else { std::uint64_t b; std::memcpy(&b, &v, 8); return b; }
}
inline float f32(std::uint32_t b) { float f; std::memcpy(&f, &b, 4); return f; }
inline double f64(std::uint64_t b) { double f; std::memcpy(&f, &b, 8); return f; }

// Runs fn over every length of `lengths` and every pair of misalignments of
// source and destination; input element i of a call of length n is gen(i, n).
// check(x, y, i, n) judges each output element.  With an in-place form, the
// same source run in place over the destination's alignment must give the
// same bits (both calls take the same routes).  The expected status comes
// from status(src) (0 when absent).
template <class S, class D, class Gen, class Check>
void runShape(const char* name, OutFn<S, D> fn, InFn<S> inPlace, const std::vector<int>& lengths, Gen gen,
              Check check, std::function<NuxStatus(const std::vector<S>&)> status = {}) {
    for (int n : lengths) {
        std::vector<S> src(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) src[std::size_t(i)] = gen(i, n);
        const NuxStatus want = status ? status(src) : nuxStsNoErr;
        for (int ms : nuxs::test::kMisalignments)
            for (int md : nuxs::test::kMisalignments) {
                if (ms != md && ms != 0 && md != 0) continue;  // every offset of each, not every pair
                Guarded<S> in(src, std::size_t(ms));
                Guarded<D> out{static_cast<std::size_t>(n), static_cast<std::size_t>(md)};
                ASSERT_EQ(fn(in.data(), out.data(), n), want) << name << " len " << n;
                EXPECT_GUARDS(in);
                EXPECT_GUARDS(out);
                for (int i = 0; i < n; ++i)
                    if (!check(src[std::size_t(i)], out[std::size_t(i)], i, n)) {
                        ADD_FAILURE() << name << " len " << n << " misalign " << ms << "/" << md << " at " << i;
                        return;
                    }
                if constexpr (std::is_same_v<S, D>) {
                    if (inPlace && ms == 0) {
                        Guarded<S> io(src, std::size_t(md));
                        ASSERT_EQ(inPlace(io.data(), n), want) << name << " in place, len " << n;
                        EXPECT_GUARDS(io);
                        EXPECT_EQ(std::memcmp(io.data(), out.data(), std::size_t(n) * sizeof(S)), 0)
                            << name << " in place differs, len " << n << " misalign " << md;
                    }
                }
            }
    }
}

// NULL pointers give -8 (even with len 0) and lengths below 1 give -6;
// nothing is written.
template <class S, class D>
void expectArgChecks(const char* name, OutFn<S, D> fn, InFn<S> inPlace) {
    Guarded<S> in(std::vector<S>(4, S{}), 0);  // never read: every call fails its checks
    Guarded<D> out(4);
    out.fillPattern();
    EXPECT_EQ(fn(nullptr, out.data(), 4), nuxStsNullPtrErr) << name;
    EXPECT_EQ(fn(in.data(), nullptr, 4), nuxStsNullPtrErr) << name;
    EXPECT_EQ(fn(nullptr, out.data(), 0), nuxStsNullPtrErr) << name;
    EXPECT_EQ(fn(in.data(), out.data(), 0), nuxStsSizeErr) << name;
    EXPECT_EQ(fn(in.data(), out.data(), -5), nuxStsSizeErr) << name;
    EXPECT_TRUE(out.untouched()) << name;
    if (inPlace) {
        EXPECT_EQ(inPlace(nullptr, 4), nuxStsNullPtrErr) << name;
        EXPECT_EQ(inPlace(nullptr, 0), nuxStsNullPtrErr) << name;
        EXPECT_EQ(inPlace(in.data(), 0), nuxStsSizeErr) << name;
    }
}

// Places value v at every position of vectors of length n (others filler)
// and returns the outputs at v's position, so that each route meets it.
template <class S, class D, class Fn>
std::vector<D> atEveryPosition(Fn fn, S v, S filler, int n) {
    std::vector<D> r;
    for (int p = 0; p < n; ++p) {
        std::vector<S> src(static_cast<std::size_t>(n), filler);
        src[std::size_t(p)] = v;
        std::vector<D> dst(static_cast<std::size_t>(n));
        fn(src.data(), dst.data(), n);
        r.push_back(dst[std::size_t(p)]);
    }
    return r;
}

// Ulp distance of a result from a long-double reference, measured in the
// result's format (the reference rounded to it first, so the distance is at
// least the rounding error of 1/2 ulp rounded down to 0).
template <class D>
long long ulps(D got, long double ref) {
    return nuxs::test::ulpDistance<D>(got, D(ref));
}

}  // namespace elemtest
