// Multi-rate block filtering of the taps' own data types (fir/mr_filter.h),
// reached from nuxsFIR_32f, nuxsFIR_32fc, nuxsFIR_64f, nuxsFIR_64fc and their
// in-place forms for the multi-rate ids FI03, FI04, FI15 and FI16.
#include "fir/mr_filter.h"
#include "fir/state.h"

namespace nuxs::fir {

#define NUXS_FIR_MR_SAME_TYPE(T)                                                                             \
    NuxStatus multiRateFilter(State* s, const T* pSrc, T* pDst, int numIters) {                              \
        return multiRate<T>(s, pSrc, pDst, numIters, 0);                                                     \
    }                                                                                                        \
    NuxStatus multiRateFilterInPlace(State* s, T* pSrcDst, int numIters) {                                   \
        return multiRateInPlace<T>(s, pSrcDst, numIters, 0);                                                 \
    }
NUXS_FIR_MR_SAME_TYPE(Nux32f)
NUXS_FIR_MR_SAME_TYPE(Nux32fc)
NUXS_FIR_MR_SAME_TYPE(Nux64f)
NUXS_FIR_MR_SAME_TYPE(Nux64fc)
#undef NUXS_FIR_MR_SAME_TYPE

}  // namespace nuxs::fir
