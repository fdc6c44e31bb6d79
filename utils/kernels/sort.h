// Kernels of the in-place sorts (len >= 2).
#pragma once

#include "core/own.h"

namespace nuxs::utils {

// The iterative median-of-three quicksort with a stack of 32 pending parts,
// parts of 9 or fewer elements finished by selection, parts nested too deep
// by heapsort (quick_sort.h), for T: Nux8u, Nux16s, Nux32s, Nux32f, Nux64f.
// Float NaNs end after the numbers ascending and before them descending,
// among themselves in the order of their bits as unsigned integers
// (increasing ascending, decreasing descending).
template <class T, bool Descending>
void quickSort(T* a, int len);

// 8u by counting (the sorts of 128 elements and more).
template <bool Descending>
void countingSort(Nux8u* a, int len);

}  // namespace nuxs::utils
