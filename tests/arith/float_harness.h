// Shared pieces of the floating-point arithmetic tests: element traits with a
// wider type for references, NaN-aware comparison, test data, and one sweep
// per function shape (two sources, source and constant, in place) over
// lengths and misalignments with guard bytes around every vector.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <nuxs.h>

#include "support/buffer.h"
#include "support/guarded.h"
#include "support/reference.h"
#include "support/sweep.h"

// Own namespace: other families' harnesses in the same test program define
// helpers of the same names.
namespace nuxs::test::flt {

// S: the scalar type, K: scalars per element, W: a type wide enough that one
// operation on two S values rounded to W and then to S is correctly rounded
// (at least 2p + 2 bits).
template <class T> struct Fp;
template <> struct Fp<Nux32f> { using S = float; using W = double; static constexpr int K = 1; };
template <> struct Fp<Nux64f> { using S = double; using W = __float128; static constexpr int K = 1; };
template <> struct Fp<Nux32fc> { using S = float; using W = double; static constexpr int K = 2; };
template <> struct Fp<Nux64fc> { using S = double; using W = __float128; static constexpr int K = 2; };
template <> struct Fp<Nux16s> { using S = Nux16s; using W = long long; static constexpr int K = 1; };

template <class T> typename Fp<T>::S* parts(T& v) { return reinterpret_cast<typename Fp<T>::S*>(&v); }
template <class T> const typename Fp<T>::S* parts(const T& v) { return reinterpret_cast<const typename Fp<T>::S*>(&v); }

template <class T> T make(typename Fp<T>::S re, typename Fp<T>::S im = 0) {
    T v;
    parts(v)[0] = re;
    if constexpr (Fp<T>::K == 2) parts(v)[1] = im;
    return v;
}

// Round a wide value to S.
template <class S, class W> S rnd(W w) { return S(w); }

// Same bits part by part, or NaN in both.
template <class S> bool sameScalar(S a, S b) {
    if constexpr (std::is_integral_v<S>) return a == b;
    else return sameBits(a, b) || (std::isnan(a) && std::isnan(b));
}
template <class T> bool sameValue(const T& a, const T& b) {
    for (int k = 0; k < Fp<T>::K; ++k)
        if (!sameScalar(parts(a)[k], parts(b)[k])) return false;
    return true;
}

template <class T> std::string show(const T& v) {
    std::ostringstream o;
    o.precision(std::numeric_limits<typename Fp<T>::S>::max_digits10);
    o << "(";
    for (int k = 0; k < Fp<T>::K; ++k) o << (k ? ", " : "") << parts(v)[k];
    o << ")";
    return o.str();
}

// Values of mixed sign and magnitude; with `specials`, about one part in
// sixteen is a zero of either sign, an infinity or a NaN.
template <class T> std::vector<T> data(std::size_t n, Rng& rng, bool specials = true) {
    using S = typename Fp<T>::S;
    std::vector<T> v(n);
    for (auto& e : v)
        for (int k = 0; k < Fp<T>::K; ++k) {
            S x = S(rng.uniform(-1.0, 1.0) * std::ldexp(1.0, rng.uniformInt<int>(-20, 20)));
            if (specials && rng.uniformInt<int>(0, 15) == 0) {
                const S sp[] = {S(0), -S(0), std::numeric_limits<S>::infinity(), -std::numeric_limits<S>::infinity(),
                                std::numeric_limits<S>::quiet_NaN()};
                x = sp[rng.uniformInt<int>(0, 4)];
            }
            parts(e)[k] = x;
        }
    return v;
}

// A vector of T in guard bytes, `misalign` scalars past a 32-byte boundary
// (so complex elements can sit off their natural alignment too).
template <class T> class Vec : public Buffer<T> {
public:
    using S = typename Fp<T>::S;
    Vec(std::size_t n, std::size_t misalign) : Buffer<T>(n, misalign * sizeof(S)) {}
    Vec(const T* src, std::size_t n, std::size_t misalign) : Buffer<T>(src, n, misalign * sizeof(S)) {}
};

// Where one call's vectors lie, for checks whose expectation depends on the route.
struct Call {
    int len;
    const void* a;  // first source (or the only one)
    const void* b;  // second source, or nullptr
    const void* d;  // destination
};

// Per-pointer misalignments (in scalars) of a sweep.
using Align3 = std::array<int, 3>;
inline std::vector<Align3> allAlign3(int upTo = 4) {
    std::vector<Align3> v;
    for (int a = 0; a < upTo; ++a)
        for (int b = 0; b < upTo; ++b)
            for (int d = 0; d < upTo; ++d) v.push_back({a, b, d});
    return v;
}

// Compares got[0..len) with check(call, i, got[i]) -> AssertionResult.
template <class T, class Check>
::testing::AssertionResult judge(const Call& c, const T* got, Check& check) {
    for (int i = 0; i < c.len; ++i) {
        ::testing::AssertionResult r = check(c, std::size_t(i), got[i]);
        if (!r) return ::testing::AssertionFailure() << "element " << i << " of " << c.len << ": " << r.message();
    }
    return ::testing::AssertionSuccess();
}

// A check against a precomputed reference vector.
template <class T> auto against(const std::vector<T>& ref) {
    return [&ref](const Call&, std::size_t i, const T& got) -> ::testing::AssertionResult {
        if (sameValue(got, ref[i])) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "got " << show(got) << ", want " << show(ref[i]);
    };
}

// ---- two sources: out(x, y, d, len) and in(x, y, len) == out(x, y, y, len) --------------------
// status(call) gives the expected status of a call.
template <class T, class D = T, class Check, class Status>
void sweepTwo(const char* name, NuxStatus (*out)(const T*, const T*, D*, int), NuxStatus (*in)(const T*, D*, int),
              const std::vector<T>& x, const std::vector<T>& y, const std::vector<int>& lens,
              const std::vector<Align3>& aligns, Check&& check, Status&& status) {
    SCOPED_TRACE(name);
    for (int len : lens) {
        const std::size_t n = std::size_t(len);
        for (const Align3& m : aligns) {
            Vec<T> a(x.data(), n, m[0]), b(y.data(), n, m[1]);
            Vec<D> d(n, m[2]);
            const Call c{len, a.data(), b.data(), d.data()};
            ASSERT_EQ(out(a.data(), b.data(), d.data(), len), status(c)) << "len " << len << " align " << m[0] << m[1] << m[2];
            ASSERT_TRUE(judge(c, d.data(), check)) << "len " << len << " align " << m[0] << m[1] << m[2];
            ASSERT_TRUE(a.guardsIntact() && b.guardsIntact() && d.guardsIntact()) << "len " << len;
            ASSERT_EQ(std::memcmp(a.data(), x.data(), n * sizeof(T)), 0) << "source changed, len " << len;
        }
        if constexpr (std::is_same_v<T, D>) {
            if (in == nullptr) continue;
            for (const Align3& m : aligns) {
                if (m[2] != 0) continue;  // in place: two vectors
                Vec<T> a(x.data(), n, m[0]), b(y.data(), n, m[1]);
                const Call c{len, a.data(), b.data(), b.data()};
                ASSERT_EQ(in(a.data(), b.data(), len), status(c)) << "in place, len " << len;
                ASSERT_TRUE(judge(c, b.data(), check)) << "in place, len " << len << " align " << m[0] << m[1];
                ASSERT_TRUE(a.guardsIntact() && b.guardsIntact());
                // The out-of-place form with the destination on either source gives the same.
                Vec<T> a2(x.data(), n, m[0]), b2(y.data(), n, m[1]);
                ASSERT_EQ(out(a2.data(), b2.data(), b2.data(), len), status(c));
                ASSERT_TRUE(judge(c, b2.data(), check)) << "dst = src2, len " << len;
                Vec<T> a3(x.data(), n, m[0]), b3(y.data(), n, m[1]);
                const Call c3{len, a3.data(), b3.data(), a3.data()};
                ASSERT_EQ(out(a3.data(), b3.data(), a3.data(), len), status(c3));
                ASSERT_TRUE(judge(c3, a3.data(), check)) << "dst = src1, len " << len;
            }
        }
    }
}

// ---- source and constant: out(x, val, d, len) and in(val, x, len) ---------------------------
template <class T, class V, class D = T, class Check, class Status>
void sweepConst(const char* name, NuxStatus (*out)(const T*, V, D*, int), NuxStatus (*in)(V, D*, int),
                const std::vector<T>& x, V val, const std::vector<int>& lens, int aligns, Check&& check,
                Status&& status) {
    SCOPED_TRACE(name);
    for (int len : lens) {
        const std::size_t n = std::size_t(len);
        for (int ma = 0; ma < aligns; ++ma)
            for (int md = 0; md < aligns; ++md) {
                Vec<T> a(x.data(), n, std::size_t(ma));
                Vec<D> d(n, std::size_t(md));
                const Call c{len, a.data(), nullptr, d.data()};
                ASSERT_EQ(out(a.data(), val, d.data(), len), status(c)) << "len " << len << " align " << ma << md;
                ASSERT_TRUE(judge(c, d.data(), check)) << "len " << len << " align " << ma << md;
                ASSERT_TRUE(a.guardsIntact() && d.guardsIntact()) << "len " << len;
                ASSERT_EQ(std::memcmp(a.data(), x.data(), n * sizeof(T)), 0) << "source changed, len " << len;
            }
        if constexpr (std::is_same_v<T, D>) {
            if (in == nullptr) continue;
            for (int m = 0; m < aligns; ++m) {
                Vec<T> a(x.data(), n, std::size_t(m));
                const Call c{len, a.data(), nullptr, a.data()};
                ASSERT_EQ(in(val, a.data(), len), status(c)) << "in place, len " << len;
                ASSERT_TRUE(judge(c, a.data(), check)) << "in place, len " << len << " align " << m;
                ASSERT_TRUE(a.guardsIntact());
            }
        }
    }
}

// ---- argument checks: -8 for any NULL pointer, then -6 for len < 1, nothing written --------
// `lengthFirst`: the form tests len before the pointers.
template <class T, class D = T>
void expectChecksTwo(const char* name, NuxStatus (*out)(const T*, const T*, D*, int), NuxStatus (*in)(const T*, D*, int),
                     bool lengthFirst = false) {
    SCOPED_TRACE(name);
    std::vector<T> x(8);
    std::memset(static_cast<void*>(x.data()), 0, sizeof(T) * 8);
    Vec<T> a(x.data(), 8, 0), b(x.data(), 8, 0);
    Vec<D> d(8, 0);
    d.fillPattern();
    for (int len : {4, 0}) {
        const NuxStatus null = (lengthFirst && len == 0) ? nuxStsSizeErr : nuxStsNullPtrErr;
        EXPECT_EQ(out(nullptr, b.data(), d.data(), len), null);
        EXPECT_EQ(out(a.data(), nullptr, d.data(), len), null);
        EXPECT_EQ(out(a.data(), b.data(), nullptr, len), null);
        if (in) {
            EXPECT_EQ(in(nullptr, d.data(), len), null);
            EXPECT_EQ(in(a.data(), nullptr, len), null);
        }
    }
    for (int len : {0, -1, std::numeric_limits<int>::min()}) {
        EXPECT_EQ(out(a.data(), b.data(), d.data(), len), nuxStsSizeErr) << len;
        if (in) {
            EXPECT_EQ(in(a.data(), d.data(), len), nuxStsSizeErr) << len;
        }
    }
    EXPECT_TRUE(d.untouched());
}

template <class T, class V, class D = T>
void expectChecksConst(const char* name, NuxStatus (*out)(const T*, V, D*, int), NuxStatus (*in)(V, D*, int), V val) {
    SCOPED_TRACE(name);
    std::vector<T> x(8);
    std::memset(static_cast<void*>(x.data()), 0, sizeof(T) * 8);
    Vec<T> a(x.data(), 8, 0);
    Vec<D> d(8, 0);
    d.fillPattern();
    for (int len : {4, 0}) {
        EXPECT_EQ(out(nullptr, val, d.data(), len), nuxStsNullPtrErr);
        EXPECT_EQ(out(a.data(), val, nullptr, len), nuxStsNullPtrErr);
        if (in) {
            EXPECT_EQ(in(val, nullptr, len), nuxStsNullPtrErr);
        }
    }
    for (int len : {0, -1, std::numeric_limits<int>::min()}) {
        EXPECT_EQ(out(a.data(), val, d.data(), len), nuxStsSizeErr) << len;
        if (in) {
            EXPECT_EQ(in(val, d.data(), len), nuxStsSizeErr) << len;
        }
    }
    EXPECT_TRUE(d.untouched());
}

inline auto noWarning() {
    return [](const Call&) { return NuxStatus(nuxStsNoErr); };
}

}  // namespace nuxs::test::flt
