// The three real-spectrum layouts as the real-transform tests of every
// precision see them: where each part of X[k] is stored, how long a spectrum
// is, and the forward and inverse transform of a layout as one form.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>
#include <vector>

#include <nuxs.h>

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

}  // namespace nuxs::test
