// Minimum and maximum together, with their indices, and the index of the
// minimum or the maximum.
//
//   MinMax, MinMaxIndx:  8u, 16u, 16s, 32u, 32s, 32f, 64f
//   MinIndx, MaxIndx:    16s, 32f, 64f (the index pointer may be NULL)
#include <type_traits>

#include "core/checks.h"
#include "stats/stats.h"

namespace {

using nuxs::anyNull;
using nuxs::stats::get;
using nuxs::stats::put;

// One kernel call yields both extremes, so the plain and the indexed forms can share the same
// kernels.
template <class T>
using MinMaxKernel = void (*)(const T*, int, T*, T*);

// The kernel writes to locals, and the caller's outputs are stored only after it has returned.
template <class T>
NuxStatus minMax(MinMaxKernel<T> kernel, const T* pSrc, int len, T* pMin, T* pMax) {
    // A nonzero status leaves before the kernel runs, with both outputs untouched.
    if (const NuxStatus st = nuxs::checkArgs(len, pSrc, pMin, pMax)) return st;
    T mn, mx;
    kernel(pSrc, len, &mn, &mx);
    put(pMin, mn);
    put(pMax, mx);
    return nuxStsNoErr;
}

// Finds where a value taken from the vector first occurs. NaN compares unequal even to itself, so
// an equality search could not find it and floating-point types look for the first NaN instead.
template <class T>
int firstPosition(const T* pSrc, int len, T v) {
    if constexpr (std::is_floating_point_v<T>)
        if (v != v) return nuxs::stats::firstNaN(pSrc, len);
    return ownsFindFirstEqual(pSrc, len, v);
}

// The values from the minimum-and-maximum kernel, then the first position
// that holds each (a NaN value is the vector's first NaN: its position).
template <class T>
NuxStatus minMaxIndx(MinMaxKernel<T> kernel, const T* pSrc, int len, T* pMin, int* pMinIndx, T* pMax, int* pMaxIndx) {
    // All five pointers are required, and they are tested before the length: a null pointer
    // together with len 0 reports the null pointer.
    if (anyNull(pSrc, pMin, pMinIndx, pMax, pMaxIndx)) return nuxStsNullPtrErr;
    if (len < 1) return nuxStsSizeErr;
    T mn, mx;
    kernel(pSrc, len, &mn, &mx);
    // Both searches finish before anything is stored, so an output that overlaps pSrc cannot
    // disturb them. For 3, 1, 4, 1, 4 the positions are 1 and 2.
    const int imn = firstPosition(pSrc, len, mn), imx = firstPosition(pSrc, len, mx);
    put(pMin, mn);
    put(pMax, mx);
    put(pMinIndx, imn);
    put(pMaxIndx, imx);
    return nuxStsNoErr;
}

// The kernel returns only a position and the value is then read from the source there. Without an
// index pointer the call passes to the value-only function, which is why pIndx is left out of the
// argument check.
template <class T>
NuxStatus indx(int (*kernel)(const T*, int), NuxStatus (*valueOnly)(const T*, int, T*), const T* pSrc, int len,
               T* pRes, int* pIndx) {
    if (const NuxStatus st = nuxs::checkArgs(len, pSrc, pRes)) return st;
    if (pIndx == nullptr) return valueOnly(pSrc, len, pRes);
    const int i = kernel(pSrc, len);
    put(pRes, get(pSrc, i));
    put(pIndx, i);
    return nuxStsNoErr;
}

}  // namespace

extern "C" {

// T is the element type and t the suffix pasted into the public names and the kernel name, so both
// functions of a type run on the same kernel.
#define NUXS_MINMAX(T, t)                                                                                  \
    NUXS_API NuxStatus nuxsMinMax_##t(const T* pSrc, int len, T* pMin, T* pMax) {                         \
        return minMax(ownsMinMax_##t, pSrc, len, pMin, pMax);                                                             \
    }                                                                                                     \
    NUXS_API NuxStatus nuxsMinMaxIndx_##t(const T* pSrc, int len, T* pMin, int* pMinIndx, T* pMax,       \
                                          int* pMaxIndx) {                                                \
        return minMaxIndx(ownsMinMax_##t, pSrc, len, pMin, pMinIndx, pMax, pMaxIndx);                                     \
    }

// T is deduced from the kernel as well as from the pointers, so a suffix paired with the wrong
// type does not compile.
NUXS_MINMAX(Nux8u, 8u)
NUXS_MINMAX(Nux16u, 16u)
NUXS_MINMAX(Nux16s, 16s)
NUXS_MINMAX(Nux32u, 32u)
NUXS_MINMAX(Nux32s, 32s)
NUXS_MINMAX(Nux32f, 32f)
NUXS_MINMAX(Nux64f, 64f)
#undef NUXS_MINMAX

#define NUXS_INDX(op, T, t)                                                                                \
    NUXS_API NuxStatus nuxs##op##Indx_##t(const T* pSrc, int len, T* pRes, int* pIndx) {                  \
        return indx(owns##op##Indx_##t, nuxs##op##_##t, pSrc, len, pRes, pIndx);                           \
    }

NUXS_INDX(Min, Nux16s, 16s)
NUXS_INDX(Max, Nux16s, 16s)
NUXS_INDX(Min, Nux32f, 32f)
NUXS_INDX(Max, Nux32f, 32f)
NUXS_INDX(Min, Nux64f, 64f)
NUXS_INDX(Max, Nux64f, 64f)
#undef NUXS_INDX

}  // extern "C"
