// Products of packed real spectra (Pack, Perm, PackConj), 32f, 64f and 16s
// with scale factors, against a reference that walks each layout term by term.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include <nuxs.h>

#include "arith/float_harness.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::flt;

enum class Layout { Pack, Perm, PackConj };

// The terms of a spectrum of length n: each real term's index and each
// pair's (real, imaginary) indices, read from the layout's description.
struct Terms {
    std::vector<int> reals;
    std::vector<std::pair<int, int>> pairs;
};
Terms termsOf(Layout l, int n) {
    Terms t;
    t.reals.push_back(0);
    const bool perm = l == Layout::Perm && n % 2 == 0;
    if (n % 2 == 0 && n >= 2) t.reals.push_back(perm ? 1 : n - 1);
    const int nPairs = n % 2 == 0 ? (n - 2) / 2 : (n - 1) / 2;
    for (int k = 1; k <= nPairs; ++k) t.pairs.push_back(perm ? std::make_pair(2 * k, 2 * k + 1) : std::make_pair(2 * k - 1, 2 * k));
    return t;
}

// Floating-point reference: products rounded, then one rounded sum or difference.
template <class S> std::vector<S> refFloat(Layout l, const std::vector<S>& a, const std::vector<S>& b, int n) {
    using W = typename Fp<S>::W;
    const auto m = [](S x, S y) { return S(W(x) * W(y)); };
    std::vector<S> r(a.begin(), a.begin() + n);
    const Terms t = termsOf(l, n);
    for (int i : t.reals) r[i] = m(a[i], b[i]);
    for (auto [re, im] : t.pairs) {
        const S p = a[re], q = a[im], c = b[re], d = b[im];
        if (l == Layout::PackConj) {
            r[re] = S(W(m(p, c)) + W(m(q, d)));
            r[im] = S(W(m(q, c)) - W(m(p, d)));
        } else {
            r[re] = S(W(m(p, c)) - W(m(q, d)));
            r[im] = S(W(m(q, c)) + W(m(p, d)));
        }
    }
    return r;
}

// floor(P * 2^-sf) saturated, by wide integer division and multiplication.
Nux16s floorScaled(Wide p, int sf) {
    Wide v;
    if (sf >= 0) {
        if (sf >= 100) {
            v = p < 0 ? -1 : 0;
        } else {
            const Wide d = Wide(1) << (sf > 62 ? 62 : sf);
            v = p / d;
            if (p % d != 0 && p < 0) v -= 1;
            if (sf > 62) v = p < 0 ? -1 : 0;  // |p| <= 2^31
        }
    } else {
        // Doubling past 2^20 saturates any 16-bit result: stop there (Wide may be 64 bits).
        v = p;
        for (int i = 0; i < 40 && sf + i < 0 && v < (Wide(1) << 20) && v > -(Wide(1) << 20); ++i) v *= 2;
    }
    return saturateRef<Nux16s>(v);
}

std::vector<Nux16s> ref16s(Layout l, const std::vector<Nux16s>& a, const std::vector<Nux16s>& b, int n, int sf) {
    std::vector<Nux16s> r(a.begin(), a.begin() + n);
    const Terms t = termsOf(l, n);
    for (int i : t.reals) r[i] = floorScaled(Wide(a[i]) * b[i], sf);
    for (auto [re, im] : t.pairs) {
        const Wide p = a[re], q = a[im], c = b[re], d = b[im];
        r[re] = floorScaled(p * c - q * d, sf);
        r[im] = floorScaled(p * d + q * c, sf);
    }
    return r;
}

template <class T>
using Out = NuxStatus (*)(const T*, const T*, T*, int);
template <class T>
using In = NuxStatus (*)(const T*, T*, int);

// Every length and misalignment, out of place and in place, per layout.
template <class T, class Ref>
void sweepSpectrum(const char* name, Out<T> out, In<T> in, const std::vector<T>& x, const std::vector<T>& y, Ref&& ref) {
    SCOPED_TRACE(name);
    for (int n : lengthsAcross({5, 9, 11, 19})) {
        const std::vector<T> want = ref(n);
        const auto check = [&](const Call&, std::size_t i, T got) -> ::testing::AssertionResult {
            if (sameScalar(got, want[i])) return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "got " << got << ", want " << want[i];
        };
        for (int ma = 0; ma < 4; ++ma)
            for (int mb = 0; mb < 4; ++mb) {
                Vec<T> a(x.data(), std::size_t(n), std::size_t(ma)), b(y.data(), std::size_t(n), std::size_t(mb));
                for (int md = 0; md < 4; ++md) {
                    Vec<T> d{std::size_t(n), std::size_t(md)};
                    ASSERT_EQ(out(a.data(), b.data(), d.data(), n), nuxStsNoErr);
                    ASSERT_TRUE(judge(Call{n, a.data(), b.data(), d.data()}, d.data(), check)) << "len " << n;
                    ASSERT_TRUE(d.guardsIntact());
                }
                ASSERT_EQ(in(a.data(), b.data(), n), nuxStsNoErr);
                ASSERT_TRUE(judge(Call{n, a.data(), b.data(), b.data()}, b.data(), check)) << "in place, len " << n;
                ASSERT_TRUE(a.guardsIntact() && b.guardsIntact());
            }
    }
    expectChecksTwo(name, out, in);
}

template <class S> void floatLayouts(Out<S> pack, In<S> packI, Out<S> perm, In<S> permI, In<S> conjI, std::uint64_t seed) {
    Rng rng(seed);
    const auto x = data<S>(90, rng), y = data<S>(90, rng);
    sweepSpectrum("MulPack", pack, packI, x, y, [&](int n) { return refFloat(Layout::Pack, x, y, n); });
    sweepSpectrum("MulPerm", perm, permI, x, y, [&](int n) { return refFloat(Layout::Perm, x, y, n); });
    // PackConj has only the in-place form; its argument checks are the in-place ones.
    SCOPED_TRACE("MulPackConj");
    for (int n : lengthsAcross({5, 9, 11, 19})) {
        const auto want = refFloat(Layout::PackConj, x, y, n);
        for (int ma = 0; ma < 4; ++ma)
            for (int mb = 0; mb < 4; ++mb) {
                Vec<S> a(x.data(), std::size_t(n), std::size_t(ma)), b(y.data(), std::size_t(n), std::size_t(mb));
                ASSERT_EQ(conjI(a.data(), b.data(), n), nuxStsNoErr);
                for (int i = 0; i < n; ++i) ASSERT_TRUE(sameScalar(b[std::size_t(i)], want[std::size_t(i)])) << n << " " << i;
                ASSERT_TRUE(a.guardsIntact() && b.guardsIntact());
            }
    }
    Vec<S> a(4, 0);
    EXPECT_EQ(conjI(nullptr, a.data(), 4), nuxStsNullPtrErr);
    EXPECT_EQ(conjI(a.data(), nullptr, 4), nuxStsNullPtrErr);
    EXPECT_EQ(conjI(a.data(), a.data(), 0), nuxStsSizeErr);
}

TEST(Spectrum, Float32) {
    floatLayouts<Nux32f>(nuxsMulPack_32f, nuxsMulPack_32f_I, nuxsMulPerm_32f, nuxsMulPerm_32f_I, nuxsMulPackConj_32f_I, 41);
}
TEST(Spectrum, Float64) {
    floatLayouts<Nux64f>(nuxsMulPack_64f, nuxsMulPack_64f_I, nuxsMulPerm_64f, nuxsMulPerm_64f_I, nuxsMulPackConj_64f_I, 42);
}

TEST(Spectrum, Int16WithScaleFactors) {
    Rng rng(43);
    auto x = rng.ints<Nux16s>(90, -32768, 32767), y = rng.ints<Nux16s>(90, -32768, 32767);
    // Extremes at pair positions of both layouts: all four parts -32768, and
    // a second imaginary part of -32768.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 11, 12, 20, 21}) x[std::size_t(i)] = y[std::size_t(i)] = -32768;
    y[8] = y[9] = -32768;
    for (int i = 30; i < 40; ++i) x[std::size_t(i)] = Nux16s(rng.uniformInt<int>(-3, 3)), y[std::size_t(i)] = Nux16s(rng.uniformInt<int>(-3, 3));
    for (int sf : {0, 1, 2, 15, 16, 17, 31, 32, 33, 62, 63, INT_MAX, -1, -2, -15, -16, -17, -32, -40, INT_MIN}) {
        SCOPED_TRACE(::testing::Message() << "sf " << sf);
        for (Layout l : {Layout::Pack, Layout::Perm}) {
            const bool pack = l == Layout::Pack;
            // The sweep takes plain function pointers: the layout and sf travel in statics.
            static bool sPack;
            static int sSf;
            sPack = pack, sSf = sf;
            const Out<Nux16s> o = [](const Nux16s* a, const Nux16s* b, Nux16s* d, int n) {
                return sPack ? nuxsMulPack_16s_Sfs(a, b, d, n, sSf) : nuxsMulPerm_16s_Sfs(a, b, d, n, sSf);
            };
            const In<Nux16s> i = [](const Nux16s* a, Nux16s* b, int n) {
                return sPack ? nuxsMulPack_16s_ISfs(a, b, n, sSf) : nuxsMulPerm_16s_ISfs(a, b, n, sSf);
            };
            sweepSpectrum(pack ? "MulPack_16s" : "MulPerm_16s", o, i, x, y, [&](int n) { return ref16s(l, x, y, n, sf); });
        }
    }
}

TEST(Spectrum, WorkedValues) {
    // len 4: Pack multiplies 0 and 3 as reals and (1, 2) as a pair; Perm 0 and 1, and (2, 3).
    const Nux32f a[4] = {2, 1, 2, 3}, b[4] = {5, 3, 4, 7};
    Nux32f d[4];
    ASSERT_EQ(nuxsMulPack_32f(a, b, d, 4), 0);
    EXPECT_EQ(d[0], 10.0f);
    EXPECT_EQ(d[1], -5.0f);
    EXPECT_EQ(d[2], 10.0f);
    EXPECT_EQ(d[3], 21.0f);
    ASSERT_EQ(nuxsMulPerm_32f(a, b, d, 4), 0);
    EXPECT_EQ(d[0], 10.0f);
    EXPECT_EQ(d[1], 3.0f);
    EXPECT_EQ(d[2], 2 * 4.0f - 3 * 7.0f);
    EXPECT_EQ(d[3], 2 * 7.0f + 3 * 4.0f);
    // PackConj: src pair (1, 2) with srcDst pair (3, 4) leaves (11, 2).
    const Nux32f s[3] = {1, 1, 2};
    Nux32f sd[3] = {1, 3, 4};
    ASSERT_EQ(nuxsMulPackConj_32f_I(s, sd, 3), 0);
    EXPECT_EQ(sd[1], 11.0f);
    EXPECT_EQ(sd[2], 2.0f);
    // 16s real terms: 300 * 200 saturates at sf 0 and gives 30000 at sf 1; -3 * 1 floors to -2.
    const Nux16s p[2] = {300, -3}, q[2] = {200, 1};
    Nux16s r[2];
    ASSERT_EQ(nuxsMulPerm_16s_Sfs(p, q, r, 2, 0), 0);
    EXPECT_EQ(r[0], 32767);
    ASSERT_EQ(nuxsMulPerm_16s_Sfs(p, q, r, 2, 1), 0);
    EXPECT_EQ(r[0], 30000);
    EXPECT_EQ(r[1], -2);
    // (-32768, -32768)^2: real 0, imaginary 2^31: 32767 at sf 0 and 1, 16384 at 17, 1 at 31, 0 at 32.
    const Nux16s m[3] = {1, -32768, -32768};
    for (auto [sf, im] : {std::pair{0, 32767}, {1, 32767}, {16, 32767}, {17, 16384}, {31, 1}, {32, 0}}) {
        Nux16s out[3];
        ASSERT_EQ(nuxsMulPack_16s_Sfs(m, m, out, 3, sf), 0);
        EXPECT_EQ(out[1], 0) << sf;
        EXPECT_EQ(out[2], im) << sf;
    }
    // (-3, 1) x (5, -32768) at sf 15: (0, 3); (-2, 2) x (32767, -32768) at sf 1: (1, 32767), either order.
    const Nux16s u[3] = {0, -3, 1}, v[3] = {0, 5, -32768}, w[3] = {0, -2, 2}, z[3] = {0, 32767, -32768};
    Nux16s o[3];
    ASSERT_EQ(nuxsMulPack_16s_Sfs(u, v, o, 3, 15), 0);
    EXPECT_EQ(o[1], 0);
    EXPECT_EQ(o[2], 3);
    for (int swap = 0; swap < 2; ++swap) {
        ASSERT_EQ(nuxsMulPack_16s_Sfs(swap ? z : w, swap ? w : z, o, 3, 1), 0);
        EXPECT_EQ(o[1], 1);
        EXPECT_EQ(o[2], 32767);
    }
    // A scale factor of -20 saturates 1 and -1.
    const Nux16s one[1] = {1}, neg[1] = {-1};
    ASSERT_EQ(nuxsMulPack_16s_Sfs(one, one, o, 1, -20), 0);
    EXPECT_EQ(o[0], 32767);
    ASSERT_EQ(nuxsMulPack_16s_Sfs(one, neg, o, 1, -20), 0);
    EXPECT_EQ(o[0], -32768);
}

}  // namespace
