// The quicksort behind the in-place sorts, as a template over the element
// type and its order, so that the float sorts can also order their NaNs by
// bit pattern, and so that a test can drive it with elements whose
// comparisons it chooses.
//
// An order O gives after(x, y), "x belongs after y", same(x, y), "x and y
// are interchangeable", and kMirrored, true for the descending orders (whose
// pair ordering works on a part's last two elements); the element type needs
// only to be copyable.  The
// sort is the iterative median-of-three quicksort of the sorting kernels:
// partitions with the larger part waiting on a stack of 32 entries, parts of
// 9 or fewer elements finished by selection.  Every loop index stays inside
// its part whatever the comparisons say.
//
// Its cost is bounded for every input: a part that lies more than
// 2*floor(log2(len)) partition steps below the whole vector is finished by
// heapsort, which needs neither allocation nor recursion.  Inputs whose
// partitions stay that shallow (which is every input short of one built to
// defeat the median of three) take exactly the quicksort's moves.
#pragma once

#include <bit>
#include <cstddef>
#include <type_traits>

namespace nuxs::utils {

// The elements' own order: x > y ascending, x < y descending (for floats the
// descending test is !(x >= y)).
template <class T, bool Descending>
struct Order {
    static constexpr bool kMirrored = Descending;
    static bool after(const T& x, const T& y) {
        if constexpr (!Descending) return x > y;
        else if constexpr (std::is_floating_point_v<T>) return !(x >= y);
        else return x < y;
    }
    static bool same(const T& x, const T& y) { return !(x < y) && !(x > y); }
};

namespace sort_detail {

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
inline int scanUp(const T* a, int i, int j, const T& p) {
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
inline int scanDown(const T* a, int i, int j, const T& p) {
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

// Heapsort of a[0 .. n-1] (n >= 2): a heap whose root belongs last, then
// the root swapped to the end of the shrinking heap.  Child indices are
// formed unsigned, so no n up to 2^31 - 1 overflows them.
template <class O, class T>
void heapSort(T* a, int n) {
    const auto sift = [a](unsigned root, unsigned end) {
        const T v = a[root];
        for (;;) {
            unsigned child = 2 * root + 1;
            if (child >= end) break;
            if (child + 1 < end && O::after(a[child + 1], a[child])) ++child;
            if (!O::after(a[child], v)) break;
            a[root] = a[child];
            root = child;
        }
        a[root] = v;
    };
    const unsigned count = unsigned(n);
    for (unsigned i = count / 2; i-- > 0;) sift(i, count);
    for (unsigned end = count - 1; end > 0; --end) {
        swapAt(a, 0, int(end));
        sift(0, end);
    }
}

// Parts this small are finished by selection.
constexpr int kSelectionMax = 9;
constexpr int kStackEntries = 32;

}  // namespace sort_detail

// Partition steps a part may lie below the whole vector of len elements
// before heapsort finishes it: 2*floor(log2(len)).
inline int sortDepthLimit(int len) { return 2 * (std::bit_width(unsigned(len)) - 1); }

// Sorts a[0 .. len-1] (len >= 2) in order O: after the sort no element
// belongs after the one that follows it.  Parts more than depthLimit
// partition steps deep are heapsorted.
template <class T, class O>
void quickSortBy(T* a, int len, int depthLimit) {
    using namespace sort_detail;
    struct Part {
        int first, last, level;
    };
    // The bottom entry is the sentinel: popping it ends the sort.  The
    // larger part of every split waits here while the smaller one (at most
    // half the size) is worked on, so fewer than log2(len) <= 31 parts wait.
    Part stack[kStackEntries];
    int depth = 1;
    int first = 0, last = len - 1, level = 0;
    for (;;) {
        const int size = last - first + 1;
        if (size > kSelectionMax && level > depthLimit) {
            // The partitions have gone too deep for the median of three to
            // be doing its work: finish this part in O(size log size).
            heapSort<O>(a + first, size);
        } else if (size > kSelectionMax) {
            // Pair ordering: the part's first two elements, or its last two
            // in the mirrored (descending) orders.
            if constexpr (!O::kMirrored) {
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
            ++level;
            if (leftSize >= rightSize) {
                if (rightSize > 1) {
                    stack[depth++] = {first, e, level};
                    first = m;
                } else {
                    last = e;
                }
            } else {
                if (leftSize > 1) {
                    stack[depth++] = {m, last, level};
                    last = e;
                } else {
                    first = m;
                }
            }
            continue;
        } else {
            // Selection: the last element of first..k moves to k, for k
            // downwards; a later candidate takes over only when it belongs
            // strictly after.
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
        }
        if (--depth == 0) return;
        first = stack[depth].first;
        last = stack[depth].last;
        level = stack[depth].level;
    }
}

template <class T, class O>
void quickSortBy(T* a, int len) {
    quickSortBy<T, O>(a, len, sortDepthLimit(len));
}

}  // namespace nuxs::utils
