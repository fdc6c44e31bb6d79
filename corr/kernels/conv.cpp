// Direct convolution: one pass over the signal per group of four taps.  A
// pass reads every output once and writes it once; within the pass the
// outputs that have all the group's products go in registers (the signal
// read at four shifts, the output stored aligned after a head of single
// outputs), the ramps at both ends and the short tail element by element
// with the same sum, missing products counting as zero, so the route an
// output takes never shows in its value.
#include "corr/kernels/conv.h"

#include <cstdint>

#include "core/simd.h"
#include "corr/kernels/access.h"

namespace nuxs::corr {
namespace {

// The group's sum of products: ((p0 + p1) + (p2 + p3)), shorter groups the
// same tree cut short.
template <int G, class T>
inline T tree(const T* p) {
    if constexpr (G == 4)
        return (p[0] + p[1]) + (p[2] + p[3]);
    else if constexpr (G == 3)
        return (p[0] + p[1]) + p[2];
    else if constexpr (G == 2)
        return p[0] + p[1];
    else
        return p[0];
}

template <int G, class V, class L>
inline V treeV(const V* p) {
    if constexpr (G == 4)
        return L::add(L::add(p[0], p[1]), L::add(p[2], p[3]));
    else if constexpr (G == 3)
        return L::add(L::add(p[0], p[1]), p[2]);
    else if constexpr (G == 2)
        return L::add(p[0], p[1]);
    else
        return p[0];
}

// One pass: taps h[0..G-1] over the signal into d[0 .. n+G-2].
template <class T, int G>
void group(const T* s, int n, const T* h, T* d) {
    using L = simd::Lane<T>;
    using V = typename L::V;
    constexpr int W = int(L::kScalars);
    T t[G];
    V tv[G];
    for (int q = 0; q < G; ++q) {
        t[q] = ld(h + q);
        tv[q] = L::dup(t[q]);
    }
    const auto elem = [&](int o) {
        T p[G];
        for (int q = 0; q < G; ++q) p[q] = (o - q >= 0 && o - q < n) ? t[q] * ld(s + o - q) : T(0);
        st(d + o, ld(d + o) + tree<G>(p));
    };
    const auto vec = [&](int o) {
        V p[G];
        for (int q = 0; q < G; ++q) p[q] = L::mul(tv[q], L::template load<false>(s + o - q));
        L::template store<true>(d + o, L::add(L::template load<true>(d + o), treeV<G, V, L>(p)));
    };
    const int outs = n + G - 1;
    int o = 0;
    for (; o < G - 1; ++o) elem(o);                         // ramp-in
    for (; o < n && !simd::aligned16(d + o); ++o) elem(o);  // align the stores
    for (; o + 2 * W <= n; o += 2 * W) {
        vec(o);
        vec(o + W);
    }
    for (; o + W <= n; o += W) vec(o);
    for (; o < outs; ++o) elem(o);  // last middle outputs and the ramp-out
}

template <class T>
void conv(const T* s, int n, const T* h, int taps, T* d) {
    if (n < 8 || std::uintptr_t(d) % sizeof(T) != 0) {
        for (int j = 0; j < taps; ++j) {
            const T tj = ld(h + j);
            for (int i = 0; i < n; ++i) st(d + i + j, ld(d + i + j) + tj * ld(s + i));
        }
        return;
    }
    int j = 0;
    for (; j + 4 <= taps; j += 4) group<T, 4>(s, n, h + j, d + j);
    switch (taps - j) {
        case 3:
            group<T, 3>(s, n, h + j, d + j);
            break;
        case 2:
            group<T, 2>(s, n, h + j, d + j);
            break;
        case 1:
            group<T, 1>(s, n, h + j, d + j);
            break;
        default:
            break;
    }
}

}  // namespace
}  // namespace nuxs::corr

void ownsConv_32f(const Nux32f* pSrc, int srcLen, const Nux32f* pTaps, int tapsLen, Nux32f* pDst) {
    nuxs::corr::conv(pSrc, srcLen, pTaps, tapsLen, pDst);
}
void ownsConv_64f(const Nux64f* pSrc, int srcLen, const Nux64f* pTaps, int tapsLen, Nux64f* pDst) {
    nuxs::corr::conv(pSrc, srcLen, pTaps, tapsLen, pDst);
}
