// The sorting kernels: the quicksort of quick_sort.h for every element type,
// the NaNs of the float sorts moved out of its way first, and the 8u
// counting sort.
#include <emmintrin.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "utils/kernels/quick_sort.h"
#include "utils/kernels/sort.h"

namespace nuxs::utils {
namespace {

template <class T>
using BitsOf = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;

// A NaN by its bits (no comparison, so no floating-point flag is raised,
// not even by a signalling NaN): magnitude above that of infinity.
template <class T>
inline bool isNaN(const T& x) {
    using U = BitsOf<T>;
    constexpr U kAbs = ~U(0) >> 1, kInf = sizeof(T) == 4 ? U(0x7F800000u) : U(0x7FF0000000000000ull);
    return (std::bit_cast<U>(x) & kAbs) > kInf;
}

// The first NaN of a[0 .. len-1], or len: four floats or two doubles a step
// by integer comparisons of the magnitudes' bits.
int firstNaN(const Nux32f* a, int len) {
    const __m128i abs = _mm_set1_epi32(0x7FFFFFFF), inf = _mm_set1_epi32(0x7F800000);
    int i = 0;
    for (; i + 4 <= len; i += 4) {
        const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)), abs);
        if (_mm_movemask_epi8(_mm_cmpgt_epi32(v, inf))) break;
    }
    for (; i < len; ++i)
        if (isNaN(a[i])) return i;
    return len;
}
int firstNaN(const Nux64f* a, int len) {
    // Per double: high word above 0x7FF00000, or equal to it with a low
    // word other than 0.  The low lanes' limits can never be exceeded.
    const __m128i abs = _mm_set_epi32(0x7FFFFFFF, -1, 0x7FFFFFFF, -1);
    const __m128i top = _mm_set_epi32(0x7FF00000, 0x7FFFFFFF, 0x7FF00000, 0x7FFFFFFF);
    const __m128i infWords = _mm_set_epi32(0x7FF00000, 0, 0x7FF00000, 0);
    int i = 0;
    for (; i + 2 <= len; i += 2) {
        const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)), abs);
        const __m128i eq = _mm_cmpeq_epi32(v, infWords);
        // Low word zero (moved up to the high lane) turns an equal high word
        // into infinity.
        const __m128i nan = _mm_or_si128(_mm_cmpgt_epi32(v, top), _mm_andnot_si128(_mm_slli_epi64(eq, 32), eq));
        if (_mm_movemask_epi8(nan) & 0xF0F0) break;
    }
    for (; i < len; ++i)
        if (isNaN(a[i])) return i;
    return len;
}

// Moves the NaNs of a[0 .. len-1] to its start (NaNsFirst) or its end by
// swaps, with a[0 .. from-1] known to belong in front; returns how many
// elements end in front.
template <bool NaNsFirst, class T>
int partitionNaNs(T* a, int len, int from) {
    const auto front = [](const T& x) { return isNaN(x) == NaNsFirst; };
    int lo = from, hi = len;  // front elements before lo, the others from hi on
    for (;;) {
        while (lo < hi && front(a[lo])) ++lo;
        while (lo < hi && !front(a[hi - 1])) --hi;
        if (lo >= hi) return lo;
        sort_detail::swapAt(a, lo++, --hi);
    }
}

// NaNs among themselves: by their bits as unsigned integers, increasing
// (ascending sorts) or decreasing (descending), so that a descending sort
// gives the ascending result reversed.
template <class T, bool Descending>
struct NaNOrder {
    using U = BitsOf<T>;
    static constexpr bool kMirrored = Descending;
    static bool after(const T& x, const T& y) {
        const U u = std::bit_cast<U>(x), v = std::bit_cast<U>(y);
        return Descending ? u < v : u > v;
    }
    static bool same(const T& x, const T& y) { return std::bit_cast<U>(x) == std::bit_cast<U>(y); }
};

}  // namespace

template <class T, bool Descending>
void quickSort(T* a, int len) {
    if constexpr (std::is_floating_point_v<T>) {
        // NaNs compare false with everything, which the partition is not
        // made for: they go to their end of the vector first (a scan that
        // moves nothing in a vector without NaNs), and the numbers and the
        // NaNs are then sorted apart.
        const int f = firstNaN(a, len);
        if (f < len) {
            // Ascending, the numbers before the first NaN are in front already.
            const int front = partitionNaNs<Descending>(a, len, Descending ? 0 : f);
            const int nans = Descending ? front : len - front, numbers = len - nans;
            T* const num = Descending ? a + nans : a;
            T* const nan = Descending ? a : a + numbers;
            if (numbers >= 2) quickSortBy<T, Order<T, Descending>>(num, numbers);
            if (nans >= 2) quickSortBy<T, NaNOrder<T, Descending>>(nan, nans);
            return;
        }
    }
    quickSortBy<T, Order<T, Descending>>(a, len);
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
