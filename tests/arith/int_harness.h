// One harness per function shape for the integer add, subtract and multiply
// families: two vectors (or a vector in place), and a vector with a constant
// (or in place).  Every export runs over lengths across its thresholds, byte
// offsets that include addresses not aligned to the element size, and scale
// factors in and around every case, against an exact reference; guards
// around every vector catch writes (and, under ASan, reads) outside it.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nuxs.h>

#include "support/buffer.h"
#include "support/guarded.h"
#include "support/reference.h"
#include "support/sweep.h"

namespace nuxs::test::intarith {

// Scale factors in and around every case of limits U and L.
inline std::vector<int> scaleFactors(int U, int L) {
    std::set<int> s = {0, 1, 2, 3, (U + 1) / 2, U - 1, U, U + 1, U + 7, INT_MAX,
                       -1, -2, L / 2, L + 1, L, L - 1, L - 9, INT_MIN};
    return {s.begin(), s.end()};
}

// ---- test data: uniform values mixed with the extremes of each type -----------------
template <class T>
struct Draw;

template <class T>
T pickInt(Rng& r, std::initializer_list<long long> edges) {
    if (r.uniformInt<int>(0, 3) == 0) {
        const int k = r.uniformInt<int>(0, int(edges.size()) - 1);
        return T(*(edges.begin() + k));
    }
    return r.uniformInt<T>(std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
}
template <>
struct Draw<Nux8u> {
    static Nux8u one(Rng& r) { return pickInt<Nux8u>(r, {0, 1, 2, 127, 128, 254, 255}); }
};
template <>
struct Draw<Nux16u> {
    static Nux16u one(Rng& r) { return pickInt<Nux16u>(r, {0, 1, 2, 32767, 32768, 65534, 65535}); }
};
template <>
struct Draw<Nux32u> {
    static Nux32u one(Rng& r) {
        return pickInt<Nux32u>(r, {0, 1, 2, 0x7FFFFFFFll, 0x80000000ll, 0xFFFFFFFEll, 0xFFFFFFFFll});
    }
};
template <>
struct Draw<Nux16s> {
    static Nux16s one(Rng& r) { return pickInt<Nux16s>(r, {-32768, -32767, -16384, -1, 0, 1, 2, 16384, 32766, 32767}); }
};
template <>
struct Draw<Nux32s> {
    static Nux32s one(Rng& r) {
        if (r.uniformInt<int>(0, 3) == 0) return r.uniformInt<Nux32s>(-70000, 70000);
        return pickInt<Nux32s>(r, {INT_MIN, INT_MIN + 1, INT_MIN + 2, -(1 << 30), -1, 0, 1, 2, 3, 1 << 30,
                                   INT_MAX - 1, INT_MAX});
    }
};
template <>
struct Draw<Nux16sc> {
    static Nux16sc one(Rng& r) { return {Draw<Nux16s>::one(r), Draw<Nux16s>::one(r)}; }
};
template <>
struct Draw<Nux32sc> {
    static Nux32sc one(Rng& r) { return {Draw<Nux32s>::one(r), Draw<Nux32s>::one(r)}; }
};

template <class T>
std::vector<T> draw(Rng& r, std::size_t n) {
    std::vector<T> v(n);
    for (auto& x : v) x = Draw<T>::one(r);
    return v;
}

// ---- comparison of elements -------------------------------------------------------------
template <class T>
bool same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
template <class T>
std::string show(const T& v) {
    std::ostringstream o;
    if constexpr (sizeof(T) == 1) o << int(v);
    else if constexpr (std::is_integral_v<T>) o << v;
    else o << "(" << v.re << ", " << v.im << ")";
    return o.str();
}

// Lengths across the thresholds, each with its own rotation of offsets, and
// one longer length with every destination offset against every source offset.
struct Layout {
    int len;
    std::size_t oa, ob, od;
};
template <class A, class B, class D>
std::vector<Layout> layouts(std::initializer_list<int> thresholds) {
    const auto oa = byteOffsets(sizeof(A)), ob = byteOffsets(sizeof(B)), od = byteOffsets(sizeof(D));
    std::vector<Layout> out;
    const auto lens = lengthsAcross(thresholds);
    for (std::size_t j = 0; j < lens.size(); ++j)
        out.push_back({lens[j], oa[j % oa.size()], ob[(j / 2 + 1) % ob.size()], od[(j / 3 + 2) % od.size()]});
    int longest = 0;
    for (int t : thresholds) longest = std::max(longest, 2 * t + 5);
    for (std::size_t d = 0; d < od.size(); ++d)
        for (std::size_t a = 0; a < oa.size(); ++a) out.push_back({longest, oa[a], ob[(a + d) % ob.size()], od[d]});
    return out;
}

// ---- shape: two vectors ---------------------------------------------------------------------
// call(a, b, d, len, sf).  In place, d holds b on entry and call ignores b.
template <class A, class B, class D, class Call, class Ref>
void checkVectors(const char* name, Call call, Ref ref, bool inPlace, std::initializer_list<int> thresholds,
                  const std::vector<int>& sfs, std::uint64_t seed = 1) {
    Rng rng(seed);
    for (const Layout& l : layouts<A, B, D>(thresholds)) {
        const std::size_t n = std::size_t(l.len);
        const auto va = draw<A>(rng, n);
        const auto vb = draw<B>(rng, n);
        Buffer<A> a(n, l.oa);
        Buffer<B> b(n, l.ob);
        Buffer<D> d(n, l.od);
        a.assign(va);
        b.assign(vb);
        for (int sf : sfs) {
            if (inPlace) {
                if constexpr (std::is_same_v<B, D>) d.assign(vb);
            } else {
                d.fillPattern();
            }
            ASSERT_EQ(call(a.data(), b.data(), d.data(), l.len, sf), nuxStsNoErr) << name;
            for (std::size_t i = 0; i < n; ++i) {
                const D want = ref(va[i], vb[i], sf);
                if (!same(d.get(i), want)) {
                    ADD_FAILURE() << name << " len " << l.len << " offsets " << l.oa << "/" << l.ob << "/" << l.od
                                  << " sf " << sf << " element " << i << ": " << show(va[i]) << ", " << show(vb[i])
                                  << " gave " << show(d.get(i)) << ", want " << show(want);
                    return;
                }
            }
            ASSERT_TRUE(a.guardsIntact() && b.guardsIntact() && d.guardsIntact())
                << name << " wrote outside a vector, len " << l.len << " sf " << sf;
        }
    }
}

// ---- shape: a vector and a constant ---------------------------------------------------------
// call(a, val, d, len, sf).  In place, d holds a on entry and call ignores a.
template <class A, class V, class D, class Call, class Ref>
void checkConst(const char* name, Call call, Ref ref, bool inPlace, std::initializer_list<int> thresholds,
                const std::vector<int>& sfs, const std::vector<V>& vals, std::uint64_t seed = 2) {
    Rng rng(seed);
    std::size_t k = 0;
    for (const Layout& l : layouts<A, A, D>(thresholds)) {
        const std::size_t n = std::size_t(l.len);
        const auto va = draw<A>(rng, n);
        Buffer<A> a(n, l.oa);
        Buffer<D> d(n, l.od);
        a.assign(va);
        // Two constants per layout, rotating through the list.
        for (int rep = 0; rep < 2; ++rep) {
            const V val = vals[k++ % vals.size()];
            for (int sf : sfs) {
                if (inPlace) {
                    if constexpr (std::is_same_v<A, D>) d.assign(va);
                } else {
                    d.fillPattern();
                }
                ASSERT_EQ(call(a.data(), val, d.data(), l.len, sf), nuxStsNoErr) << name;
                for (std::size_t i = 0; i < n; ++i) {
                    const D want = ref(va[i], val, sf);
                    if (!same(d.get(i), want)) {
                        ADD_FAILURE() << name << " len " << l.len << " offsets " << l.oa << "/" << l.od << " val "
                                      << show(val) << " sf " << sf << " element " << i << ": " << show(va[i])
                                      << " gave " << show(d.get(i)) << ", want " << show(want);
                        return;
                    }
                }
                ASSERT_TRUE(a.guardsIntact() && d.guardsIntact())
                    << name << " wrote outside a vector, len " << l.len << " sf " << sf;
            }
        }
    }
}

// ---- argument checks -----------------------------------------------------------------------
// call(p1, p2, p3, len) with the export's pointers in argument order (p3
// unused by two-pointer forms); lenFirst for the complex two-vector forms.
template <class Call>
void checkArguments(const char* name, Call call, int pointers, bool lenFirst) {
    alignas(16) unsigned char a[64] = {}, b[64] = {};
    Buffer<unsigned char> d(64, 0);
    d.fillPattern();
    void* ptr[3] = {a, b, b};
    ptr[pointers - 1] = d.data();  // the destination comes last
    EXPECT_EQ(call(ptr[0], ptr[1], ptr[2], 0), nuxStsSizeErr) << name;
    EXPECT_EQ(call(ptr[0], ptr[1], ptr[2], -5), nuxStsSizeErr) << name;
    for (int k = 0; k < pointers; ++k) {
        void* p[3] = {ptr[0], ptr[1], ptr[2]};
        p[k] = nullptr;
        EXPECT_EQ(call(p[0], p[1], p[2], 1), nuxStsNullPtrErr) << name << " pointer " << k;
        EXPECT_EQ(call(p[0], p[1], p[2], 0), lenFirst ? nuxStsSizeErr : nuxStsNullPtrErr) << name << " pointer " << k;
        EXPECT_EQ(call(p[0], p[1], p[2], INT_MIN), lenFirst ? nuxStsSizeErr : nuxStsNullPtrErr) << name;
    }
    EXPECT_TRUE(d.untouched()) << name << " wrote after a failed check";
}

// ---- single cases on every path --------------------------------------------------------
// One operand pair repeated over lengths that take the element route only
// and the block route; every element must equal `want`.  The second operand
// is a vector of b, or for the constant forms (Constant) the value b itself;
// in place, the destination holds the operand the form overwrites.
template <bool Constant, class A, class B, class D, class Call>
void expectRepeated(const char* name, Call call, bool inPlace, A a, B b, int sf, D want) {
    for (int len : {1, 5, 40, 67}) {
        const std::size_t n = std::size_t(len);
        Buffer<A> pa(n, 0);
        Buffer<B> pb(Constant ? 0 : n, 0);
        Buffer<D> pd(n, 0);
        for (std::size_t i = 0; i < n; ++i) {
            pa.set(i, a);
            if constexpr (!Constant) pb.set(i, b);
        }
        using Overwritten = std::conditional_t<Constant, A, B>;
        if (inPlace) {
            if constexpr (std::is_same_v<Overwritten, D>) {
                D v;
                if constexpr (Constant) v = a;
                else v = b;
                for (std::size_t i = 0; i < n; ++i) pd.set(i, v);
            }
        } else {
            pd.fillPattern();
        }
        NuxStatus st;
        if constexpr (Constant)
            st = call(pa.data(), b, pd.data(), len, sf);
        else
            st = call(pa.data(), pb.data(), pd.data(), len, sf);
        ASSERT_EQ(st, nuxStsNoErr) << name;
        for (std::size_t i = 0; i < n; ++i)
            if (!same(pd.get(i), want)) {
                ADD_FAILURE() << name << "(" << show(a) << (Constant ? ", val " : ", ") << show(b) << ") sf " << sf
                              << " len " << len << " element " << i << " gave " << show(pd.get(i)) << ", want "
                              << show(want);
                return;
            }
    }
}

template <class A, class B, class D, class Call>
void expectVectors(const char* name, Call call, bool inPlace, A a, B b, int sf, D want) {
    expectRepeated<false>(name, call, inPlace, a, b, sf, want);
}
template <class A, class V, class D, class Call>
void expectConst(const char* name, Call call, bool inPlace, A a, V val, int sf, D want) {
    expectRepeated<true>(name, call, inPlace, a, val, sf, want);
}

// Adapters from an export's own argument order to the harness shapes.
// ---- exhaustive 8u: every pair of values, every constant against every value ----
// Every (a, b) of 8u values through fn at each scale factor, as the 65536
// elements (i & 255, i >> 8) of one call (the block route), the vectors at the
// byte offsets oa, ob and od; ref(a, b, sf) for each element.
template <class Ref>
void expectEvery8uPair(NuxStatus (*fn)(const Nux8u*, const Nux8u*, Nux8u*, int, int), const std::vector<int>& sfs,
                       Ref ref, std::size_t oa, std::size_t ob, std::size_t od) {
    const int n = 65536;
    Buffer<Nux8u> a(n, oa), b(n, ob), d(n, od);
    for (int i = 0; i < n; ++i) a.set(i, Nux8u(i)), b.set(i, Nux8u(i >> 8));
    for (int sf : sfs) {
        ASSERT_EQ(fn(a.data(), b.data(), d.data(), n, sf), nuxStsNoErr);
        for (int i = 0; i < n; ++i) ASSERT_EQ(d.get(i), ref(Nux8u(i), Nux8u(i >> 8), sf)) << i << " sf " << sf;
    }
    EXPECT_TRUE(d.guardsIntact());
}

// Every constant against every 8u value at each scale factor, the 256 values
// at the byte offset ox; ref(x, val, sf) for each element.
template <class Ref>
void expectEvery8uConstant(NuxStatus (*fn)(const Nux8u*, Nux8u, Nux8u*, int, int), const std::vector<int>& sfs,
                           Ref ref, std::size_t ox) {
    Buffer<Nux8u> x(256, ox), y(256, 0);
    for (int i = 0; i < 256; ++i) x.set(i, Nux8u(i));
    for (int val = 0; val < 256; ++val)
        for (int sf : sfs) {
            ASSERT_EQ(fn(x.data(), Nux8u(val), y.data(), 256, sf), nuxStsNoErr);
            for (int i = 0; i < 256; ++i) ASSERT_EQ(y.get(i), ref(Nux8u(i), Nux8u(val), sf)) << val << " sf " << sf;
        }
    EXPECT_TRUE(y.guardsIntact());
}

#define NUXS_VV(fn) [](const auto* a, const auto* b, auto* d, int len, int sf) { return fn(a, b, d, len, sf); }
#define NUXS_VI(fn) [](const auto* a, const auto*, auto* d, int len, int sf) { return fn(a, d, len, sf); }
#define NUXS_VV0(fn) [](const auto* a, const auto* b, auto* d, int len, int) { return fn(a, b, d, len); }
#define NUXS_VI0(fn) [](const auto* a, const auto*, auto* d, int len, int) { return fn(a, d, len); }
#define NUXS_CV(fn) [](const auto* a, auto v, auto* d, int len, int sf) { return fn(a, v, d, len, sf); }
#define NUXS_CI(fn) [](const auto*, auto v, auto* d, int len, int sf) { return fn(v, d, len, sf); }
#define NUXS_CI0(fn) [](const auto*, auto v, auto* d, int len, int) { return fn(v, d, len); }

}  // namespace nuxs::test::intarith
