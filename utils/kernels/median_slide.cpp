// The sorted sliding window of the median filter (odd masks m >= 11).
//
// One work block of 2 * R elements (R = m rounded up to a multiple of 8, so
// that both arrays start on 32-byte boundaries of the allocator's block)
// holds the window sorted ascending (elements 0 .. m - 1) and its samples in
// the order they entered it (elements R .. R + m - 1, a ring whose slot r is
// the oldest sample).  Each step looks up the outgoing sample in the sorted
// array, replaces it by the incoming one and moves that into its place.
// 8u and 16s samples are held as 32-bit integers.
//
// Floats are ordered with NaN above +Inf and every NaN equal to every other:
// with the plain IEEE comparisons a NaN would stand anywhere in the sorted
// array, the lookup of an outgoing NaN would fail and the array would stop
// holding the window's samples.  Under this order the array is always a
// sorted copy of the window, NaN-free windows give their exact medians and
// a window with NaNs gives its h-th element in this order.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "utils/kernels/median.h"
#include "utils/utils.h"

namespace nuxs::utils {
namespace {

template <class T>
using Work = std::conditional_t<std::is_integral_v<T>, Nux32s, T>;

template <class W>
inline bool less(W a, W b) {
    if constexpr (std::is_floating_point_v<W>) return a < b || (b != b && a == a);
    else return a < b;
}
template <class W>
inline bool same(W a, W b) {
    return !less(a, b) && !less(b, a);
}

template <class W>
void bubbleSort(W* a, int n) {
    for (int p = n - 1; p >= 1; --p) {
        bool swapped = false;
        for (int k = 0; k < p; ++k) {
            if (less(a[k + 1], a[k])) {
                const W t = a[k];
                a[k] = a[k + 1];
                a[k + 1] = t;
                swapped = true;
            }
        }
        if (!swapped) break;  // sorted: the remaining passes would exchange nothing
    }
}

template <class W>
struct Window {
    W* sorted;
    W* history;
    int m, h, r;

    // Replaces the oldest sample by v and returns the new median.
    W slide(W v) {
        const W u = history[r];
        int k = 0;
        while (k < m - 1 && !same(sorted[k], u)) ++k;
        history[r] = v;
        if (less(v, sorted[k])) {
            for (; k > 0 && less(v, sorted[k - 1]); --k) sorted[k] = sorted[k - 1];
        } else {
            for (; k < m - 1 && less(sorted[k + 1], v); ++k) sorted[k] = sorted[k + 1];
        }
        sorted[k] = v;
        if (++r == m) r = 0;
        return sorted[h];
    }
};

}  // namespace

template <class T>
NuxStatus medianSlide(T* x, int len, int mask) {
    using W = Work<T>;
    const int m = mask, h = m >> 1;
    const std::int64_t R = (std::int64_t(m) + 7) & ~std::int64_t(7);
    if (2 * R > INT_MAX) return nuxStsMemAllocErr;
    void* block = sizeof(W) == 4 ? static_cast<void*>(nuxsMalloc_32f(int(2 * R)))
                                 : static_cast<void*>(nuxsMalloc_64f(int(2 * R)));
    if (block == nullptr) return nuxStsMemAllocErr;
    W* const sorted = static_cast<W*>(block);
    W* const history = sorted + R;

    const std::size_t n = std::size_t(len), last = n - 1;
    const auto in = [&](std::size_t i) { return W(get(x, i)); };
    // The window of output 0: h + 1 copies of x[0], then x[1], x[2], ...
    // while samples remain, then copies of x[len - 1].
    for (int s = 0; s < h; ++s) sorted[s] = history[s] = in(0);
    const std::size_t taken = std::min<std::size_t>(std::size_t(h) + 1, n);
    for (int s = h; s < m; ++s) {
        const std::size_t t = std::size_t(s - h);
        sorted[s] = history[s] = in(t < taken ? t : last);
    }
    bubbleSort(sorted, m);

    Window<W> w{sorted, history, m, h, 0};
    std::size_t next = 1;  // the output position of the next step
    // The step that writes position next has read position next + h: the
    // vector is overwritten only behind what is still to be read.
    for (std::size_t i = taken; i < n; ++i) put(x, next++, T(w.slide(in(i))));
    const W edge = in(last);
    while (next < last) put(x, next++, T(w.slide(edge)));

    nuxsFree(block);
    return nuxStsNoErr;
}

template NuxStatus medianSlide<Nux8u>(Nux8u*, int, int);
template NuxStatus medianSlide<Nux16s>(Nux16s*, int, int);
template NuxStatus medianSlide<Nux32s>(Nux32s*, int, int);
template NuxStatus medianSlide<Nux32f>(Nux32f*, int, int);
template NuxStatus medianSlide<Nux64f>(Nux64f*, int, int);

}  // namespace nuxs::utils
