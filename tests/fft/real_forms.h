// The three real-spectrum layouts as the real-transform tests of every
// precision see them: where each part of X[k] is stored, how long a spectrum
// is, and the forward and inverse transform of a layout as one form.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include <nuxs.h>

#include "fft_test_util.h"
#include "support/guarded.h"

namespace nuxs::test {

enum class Layout { Perm, Pack, CCS };

inline std::size_t spectrumLength(Layout l, std::size_t n) { return l == Layout::CCS ? (n == 1 ? 2 : n + 2) : n; }

// Position of Re X[k] and Im X[k] (k = 0..N/2) in a layout; -1 where the
// layout does not store the part (a zero by symmetry).
inline std::pair<long, long> where(Layout l, std::size_t n, std::size_t k) {
    const long kk = long(k), nn = long(n);
    if (n == 1) return {0, l == Layout::CCS ? 1 : -1};
    if (l == Layout::CCS) return {2 * kk, 2 * kk + 1};
    if (k == 0) return {0, -1};
    if (2 * k == n) return {l == Layout::Perm ? 1 : nn - 1, -1};
    return l == Layout::Perm ? std::pair<long, long>{2 * kk, 2 * kk + 1} : std::pair<long, long>{2 * kk - 1, 2 * kk};
}

// A layout with its forward and inverse transform (T the element type).
template <class T, class Spec>
struct RealForm {
    using Fn = NuxStatus (*)(const T*, T*, const Spec*, Nux8u*);
    const char* name;
    Layout layout;
    Fn fwd, inv;
};

template <class T, class Spec, class Context>
std::vector<T> forward(const RealForm<T, Spec>& f, const Context& ctx, const std::vector<T>& x) {
    std::vector<T> y(spectrumLength(f.layout, x.size()));
    EXPECT_EQ(f.fwd(x.data(), y.data(), ctx.get(), nullptr), nuxStsNoErr);
    return y;
}
template <class T, class Spec, class Context>
std::vector<T> inverse(const RealForm<T, Spec>& f, const Context& ctx, const std::vector<T>& s, std::size_t n) {
    std::vector<T> y(n);
    EXPECT_EQ(f.inv(s.data(), y.data(), ctx.get(), nullptr), nuxStsNoErr);
    return y;
}

// Out of place with the vectors at each element offset below `offsets`, in
// place, the buffer at odd byte offsets: every form gives the bits of the
// plain call and writes nothing outside its vectors.
template <class T, class Spec, class Context, std::size_t K>
void expectPlacementFree(const RealForm<T, Spec> (&forms)[K], const Context& ctx, const std::vector<T>& x,
                         std::size_t offsets) {
    const std::size_t n = x.size();
    const int size = ctx.bufSize();
    for (const RealForm<T, Spec>& f : forms) {
        const std::size_t len = spectrumLength(f.layout, n);
        const std::vector<T> spec = forward(f, ctx, x);
        const std::vector<T> sig = inverse(f, ctx, spec, n);
        for (std::size_t off = 0; off < offsets; ++off) {
            Guarded<Nux8u> buf(std::size_t(size > 0 ? size : 1), (5 * off + 3) % 16);
            Nux8u* b = size > 0 ? buf.data() : nullptr;
            // Out of place, offset vectors.
            Guarded<T> in(x, off), out(len, offsets - 1 - off);
            ASSERT_EQ(f.fwd(in.data(), out.data(), ctx.get(), b), nuxStsNoErr);
            ASSERT_TRUE(sameBytes(out.data(), spec.data(), sizeof(T) * len)) << f.name << " N " << n;
            ASSERT_TRUE(sameBytes(in.data(), x.data(), sizeof(T) * n)) << "source written";
            Guarded<T> sin(spec, off), sout(n, offsets - 1 - off);
            ASSERT_EQ(f.inv(sin.data(), sout.data(), ctx.get(), b), nuxStsNoErr);
            ASSERT_TRUE(sameBytes(sout.data(), sig.data(), sizeof(T) * n)) << f.name << " inverse N " << n;
            ASSERT_TRUE(sameBytes(sin.data(), spec.data(), sizeof(T) * len)) << "source written";
            // In place: a CCS forward needs room for N + 2.
            Guarded<T> io(len, off);
            std::copy(x.begin(), x.end(), io.data());
            ASSERT_EQ(f.fwd(io.data(), io.data(), ctx.get(), b), nuxStsNoErr);
            ASSERT_TRUE(sameBytes(io.data(), spec.data(), sizeof(T) * len)) << f.name << " in place N " << n;
            ASSERT_EQ(f.inv(io.data(), io.data(), ctx.get(), b), nuxStsNoErr);
            ASSERT_TRUE(sameBytes(io.data(), sig.data(), sizeof(T) * n)) << f.name << " inverse in place N " << n;
            EXPECT_GUARDS(buf);
            EXPECT_GUARDS(out);
            EXPECT_GUARDS(sout);
            EXPECT_GUARDS(io);
        }
    }
}

// The checks in their order (the context, its id, then the vectors), and the
// buffer rule: orders 0..3 run without a buffer even when no memory is left;
// order 4 needs one and reports -9 before writing anything.  `other` is a
// context of another kind; makeContext(order) gives the form's context.
template <class T, class Spec, std::size_t K, class MakeContext>
void expectChecksInOrder(const RealForm<T, Spec> (&forms)[K], const void* other, MakeContext&& makeContext) {
    const auto ctx = makeContext(4);
    std::vector<T> x(18, T(1)), y(18);
    const auto* wrong = static_cast<const Spec*>(other);
    for (const RealForm<T, Spec>& f : forms)
        for (auto fn : {f.fwd, f.inv}) {
            EXPECT_EQ(fn(x.data(), y.data(), nullptr, nullptr), nuxStsNullPtrErr) << f.name;
            EXPECT_EQ(fn(nullptr, nullptr, wrong, nullptr), nuxStsContextMatchErr) << f.name;
            EXPECT_EQ(fn(nullptr, y.data(), ctx->get(), nullptr), nuxStsNullPtrErr) << f.name;
            EXPECT_EQ(fn(x.data(), nullptr, ctx->get(), nullptr), nuxStsNullPtrErr) << f.name;
            EXPECT_EQ(fn(x.data(), y.data(), ctx->get(), nullptr), nuxStsNoErr) << f.name;
        }
    for (int order : {0, 3, 4}) {
        const auto c = makeContext(order);
        Guarded<T> out(spectrumLength(Layout::CCS, std::size_t(1) << order));
        out.fillPattern();
        for (const RealForm<T, Spec>& f : forms)
            for (auto fn : {f.fwd, f.inv}) {
                MallocFailsAfter fail(0);
                const NuxStatus st = fn(x.data(), out.data(), c->get(), nullptr);
                EXPECT_EQ(st, order <= 3 ? nuxStsNoErr : nuxStsMemAllocErr) << f.name << " order " << order;
                if (order > 3) {
                    EXPECT_TRUE(out.untouched());
                }
            }
    }
}

// Every layout stores the same values for one signal; the inverse forms read
// them to the same bits; CCS positions 1 and N + 1 are never read.  `forms`
// holds Perm, Pack and CCS in that order.
template <class T, class Spec, class Context>
void expectLayoutsHoldTheSameSpectrum(const RealForm<T, Spec>* forms, const Context& ctx, const std::vector<T>& x,
                                      int order) {
    const std::size_t n = x.size();
    const std::vector<T> perm = forward(forms[0], ctx, x);
    const std::vector<T> pack = forward(forms[1], ctx, x);
    std::vector<T> ccs = forward(forms[2], ctx, x);
    for (std::size_t k = 0; k <= n / 2; ++k) {
        const auto [pr, pi] = where(Layout::Perm, n, k);
        const auto [kr, ki] = where(Layout::Pack, n, k);
        const auto [cr, ci] = where(Layout::CCS, n, k);
        ASSERT_TRUE(sameBits(perm[pr], pack[kr]) && sameBits(perm[pr], ccs[cr])) << order << " k " << k;
        if (pi >= 0) {
            ASSERT_TRUE(sameBits(perm[pi], pack[ki]) && sameBits(perm[pi], ccs[ci])) << order << " k " << k;
        }
        if (pi < 0) {
            ASSERT_TRUE(sameBits(ccs[ci], T(0))) << "zero imaginary part written as +0";
        }
    }
    const std::vector<T> fromPerm = inverse(forms[0], ctx, perm, n);
    EXPECT_TRUE(sameBytes(inverse(forms[1], ctx, pack, n).data(), fromPerm.data(), sizeof(T) * n)) << order;
    EXPECT_TRUE(sameBytes(inverse(forms[2], ctx, ccs, n).data(), fromPerm.data(), sizeof(T) * n)) << order;
    ccs[1] = T(sizeof(T) == 4 ? 1e30 : 1e300);
    if (n > 1) ccs[n + 1] = T(NAN);
    EXPECT_TRUE(sameBytes(inverse(forms[2], ctx, ccs, n).data(), fromPerm.data(), sizeof(T) * n))
        << "CCS garbage, " << order;
}

}  // namespace nuxs::test
