// The sorting kernels.
//
// The quicksort is written once for both orders over `after(x, y)`, "x
// belongs after y": x > y ascending, x < y descending (for floats the
// descending test is !(x >= y), which a NaN passes).  Every loop index stays
// inside its part whatever the comparisons say, so NaNs cannot lead a scan
// out of the vector; where they end up is not defined.
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "utils/kernels/sort.h"

namespace nuxs::utils {
namespace {

template <class T, bool Descending>
struct Order {
    static bool after(T x, T y) {
        if constexpr (!Descending) return x > y;
        else if constexpr (std::is_floating_point_v<T>) return !(x >= y);
        else return x < y;
    }
    static bool same(T x, T y) { return !(x < y) && !(x > y); }
};

template <class T>
inline void swapAt(T* a, int i, int j) {
    const T t = a[i];
    a[i] = a[j];
    a[j] = t;
}

// The scans of the partition: i moves up while the element at i does not
// belong after p (and i < j), j moves down while it does (and j > i).  Five
// elements at a time while i and j are at least six apart, which needs no
// bound per element; the scan returns where it stops.
template <class O, class T>
inline int scanUp(const T* a, int i, int j, T p) {
    for (; j - i >= 6; i += 5) {
        if (O::after(a[i], p)) return i;
        if (O::after(a[i + 1], p)) return i + 1;
        if (O::after(a[i + 2], p)) return i + 2;
        if (O::after(a[i + 3], p)) return i + 3;
        if (O::after(a[i + 4], p)) return i + 4;
    }
    while (i < j && !O::after(a[i], p)) ++i;
    return i;
}
template <class O, class T>
inline int scanDown(const T* a, int i, int j, T p) {
    for (; j - i >= 6; j -= 5) {
        if (!O::after(a[j], p)) return j;
        if (!O::after(a[j - 1], p)) return j - 1;
        if (!O::after(a[j - 2], p)) return j - 2;
        if (!O::after(a[j - 3], p)) return j - 3;
        if (!O::after(a[j - 4], p)) return j - 4;
    }
    while (j > i && O::after(a[j], p)) --j;
    return j;
}

// Parts this small are finished by selection.
constexpr int kSelectionMax = 9;
constexpr int kStackEntries = 32;

}  // namespace

template <class T, bool Descending>
void quickSort(T* a, int len) {
    using O = Order<T, Descending>;
    struct Part {
        int first, last;
    };
    // The bottom entry is the sentinel: popping it ends the sort.  The
    // larger part of every split waits here while the smaller one (at most
    // half the size) is worked on, so fewer than log2(len) <= 31 parts wait.
    Part stack[kStackEntries];
    int depth = 1;
    int first = 0, last = len - 1;
    for (;;) {
        const int size = last - first + 1;
        if (size > kSelectionMax) {
            // Pair ordering: the part's first two (ascending) or last two
            // (descending) elements.
            if constexpr (!Descending) {
                if (O::after(a[first + 1], a[first])) swapAt(a, first, first + 1);
            } else {
                if (O::after(a[last], a[last - 1])) swapAt(a, last - 1, last);
            }
            // Median of three into first, middle and last.
            const int mid = first + (size >> 1);
            if (O::after(a[first], a[mid])) swapAt(a, first, mid);
            if (O::after(a[mid], a[last])) swapAt(a, mid, last);
            if (O::after(a[first], a[mid])) swapAt(a, first, mid);
            const T p = a[mid];

            // Partition first + 1 .. last around p; the scans meet at m.
            int i = first + 1, j = last;
            for (;;) {
                i = scanUp<O>(a, i, j, p);
                j = scanDown<O>(a, i, j, p);
                if (i == j) break;
                swapAt(a, i, j);
            }
            const int m = i;
            // Elements equal to the pivot just left of m are in place.
            int e = m - 1;
            while (e > first && O::same(a[e], p)) --e;

            const int leftSize = e - first + 1, rightSize = last - m + 1;
            if (leftSize >= rightSize) {
                if (rightSize > 1) {
                    stack[depth++] = {first, e};
                    first = m;
                } else {
                    last = e;
                }
            } else {
                if (leftSize > 1) {
                    stack[depth++] = {m, last};
                    last = e;
                } else {
                    first = m;
                }
            }
            continue;
        }
        // Selection: the last element of first..k moves to k, for k downwards;
        // a later candidate takes over only when it belongs strictly after.
        for (int k = last; k > first; --k) {
            int best = first;
            T bestValue = a[first];
            for (int t = first + 1; t <= k; ++t) {
                const T v = a[t];
                const bool later = O::after(v, bestValue);
                best = later ? t : best;
                bestValue = later ? v : bestValue;
            }
            a[best] = a[k];
            a[k] = bestValue;
        }
        if (--depth == 0) return;
        first = stack[depth].first;
        last = stack[depth].last;
    }
}

template <bool Descending>
void countingSort(Nux8u* a, int len) {
    std::uint32_t count[256] = {};
    const std::size_t n = std::size_t(len);
    for (std::size_t i = 0; i < n; ++i) ++count[a[i]];
    Nux8u* d = a;
    for (int k = 0; k < 256; ++k) {
        const int v = Descending ? 255 - k : k;
        if (count[v]) {
            std::memset(d, v, count[v]);
            d += count[v];
        }
    }
}

template void quickSort<Nux8u, false>(Nux8u*, int);
template void quickSort<Nux8u, true>(Nux8u*, int);
template void quickSort<Nux16s, false>(Nux16s*, int);
template void quickSort<Nux16s, true>(Nux16s*, int);
template void quickSort<Nux32s, false>(Nux32s*, int);
template void quickSort<Nux32s, true>(Nux32s*, int);
template void quickSort<Nux32f, false>(Nux32f*, int);
template void quickSort<Nux32f, true>(Nux32f*, int);
template void quickSort<Nux64f, false>(Nux64f*, int);
template void quickSort<Nux64f, true>(Nux64f*, int);
template void countingSort<false>(Nux8u*, int);
template void countingSort<true>(Nux8u*, int);

}  // namespace nuxs::utils
