// Median filter: the checks, the mask adjustment and the choice of method.
//
//   FilterMedian_I  (pSrcDst, len, maskSize)     8u, 16s, 32s, 32f, 64f
//   FilterMedian    (pSrc, pDst, len, maskSize)  8u, 16s, 32s, 32f, 64f
//
// Masks 3..9 take the networks, larger ones the sliding window.  32s data
// with a mask below 11 is widened to 64f, filtered there and narrowed back:
// every 32-bit integer is exact in a double and each output is one of the
// inputs, so the narrowing gives back the integer.
#include <type_traits>

#include "convert/kernels/convert.h"
#include "core/checks.h"
#include "utils/kernels/median.h"

namespace {

using namespace nuxs::utils;

// The in-place work after the checks: an even mask loses one sample (with
// the warning), vectors of one or two samples are their own medians.
template <class T>
NuxStatus filterInPlace(T* x, int len, int maskSize) {
    NuxStatus st = nuxStsNoErr;
    int m = maskSize;
    if (m % 2 == 0) {
        --m;
        st = nuxStsEvenMedianMaskSize;
    }
    if (m == 1 || len <= 2) return st;
    if (m <= 9) {
        if constexpr (!std::is_same_v<T, Nux32s>) medianNet(x, len, m);
        return st;
    }
    if (const NuxStatus e = medianSlide(x, len, m)) return e;
    return st;
}

// 32s with maskSize 1..10: through a 64f copy, on the stack up to 512 samples.
NuxStatus filter32sAs64f(const Nux32s* pSrc, Nux32s* pDst, int len, int maskSize) {
    constexpr int kLocal = 512;
    alignas(16) Nux64f local[kLocal];
    Nux64f* work = local;
    if (len > kLocal) {
        work = nuxsMalloc_64f(len);
        if (work == nullptr) return nuxStsMemAllocErr;
    }
    ownsConvert_32s64f(pSrc, work, len);
    const NuxStatus st = filterInPlace(work, len, maskSize);
    ownsConvert_64f32s_Sfs(work, pDst, len, 1, 0);
    if (work != local) nuxsFree(work);
    return st;
}

constexpr int kWideFrom = 11;  // 32s masks from here on stay integers

template <class T>
NuxStatus medianI(T* pSrcDst, int len, int maskSize) {
    if (pSrcDst == nullptr) return nuxStsNullPtrErr;
    if (len < 1 || maskSize < 1) return nuxStsSizeErr;
    if constexpr (std::is_same_v<T, Nux32s>)
        if (maskSize < kWideFrom) return filter32sAs64f(pSrcDst, pSrcDst, len, maskSize);
    return filterInPlace(pSrcDst, len, maskSize);
}

template <class T>
NuxStatus copyOf(const T* pSrc, T* pDst, int len) {
    if constexpr (sizeof(T) == 1) return nuxsCopy_8u(pSrc, pDst, len);
    else if constexpr (sizeof(T) == 2) return nuxsCopy_16s(pSrc, pDst, len);
    else if constexpr (sizeof(T) == 4)
        return nuxsCopy_32f(reinterpret_cast<const Nux32f*>(pSrc), reinterpret_cast<Nux32f*>(pDst), len);
    else return nuxsCopy_64f(pSrc, pDst, len);
}

template <class T>
NuxStatus median(const T* pSrc, T* pDst, int len, int maskSize) {
    if (nuxs::anyNull(pSrc, pDst)) return nuxStsNullPtrErr;
    if (len < 1 || maskSize < 1) return nuxStsSizeErr;
    if constexpr (std::is_same_v<T, Nux32s>)
        if (maskSize < kWideFrom) return filter32sAs64f(pSrc, pDst, len, maskSize);
    if (const NuxStatus st = copyOf(pSrc, pDst, len)) return st;
    return filterInPlace(pDst, len, maskSize);
}

}  // namespace

extern "C" {

#define NUXS_MEDIAN(T, sfx)                                                                              \
    NUXS_API NuxStatus nuxsFilterMedian_##sfx##_I(T* pSrcDst, int len, int maskSize) {                  \
        return medianI(pSrcDst, len, maskSize);                                                          \
    }                                                                                                    \
    NUXS_API NuxStatus nuxsFilterMedian_##sfx(const T* pSrc, T* pDst, int len, int maskSize) {          \
        return median(pSrc, pDst, len, maskSize);                                                        \
    }

NUXS_MEDIAN(Nux8u, 8u)
NUXS_MEDIAN(Nux16s, 16s)
NUXS_MEDIAN(Nux32s, 32s)
NUXS_MEDIAN(Nux32f, 32f)
NUXS_MEDIAN(Nux64f, 64f)

#undef NUXS_MEDIAN

}  // extern "C"
