// In-place sorts: the checks and the choice of method.
//
//   SortAscend_I, SortDescend_I  (pSrcDst, len)  8u, 16s, 32s, 32f, 64f
//
// 8u vectors of 128 elements and more are sorted by counting.
#include "utils/kernels/sort.h"

namespace {

using namespace nuxs::utils;

constexpr int kCountFrom = 128;

template <class T, bool Descending>
NuxStatus sortI(T* pSrcDst, int len) {
    if (pSrcDst == nullptr) return nuxStsNullPtrErr;
    if (len < 1) return nuxStsSizeErr;
    if (len == 1) return nuxStsNoErr;
    if constexpr (sizeof(T) == 1)
        if (len >= kCountFrom) {
            countingSort<Descending>(pSrcDst, len);
            return nuxStsNoErr;
        }
    quickSort<T, Descending>(pSrcDst, len);
    return nuxStsNoErr;
}

}  // namespace

extern "C" {

#define NUXS_SORT(T, sfx)                                                                                    \
    NUXS_API NuxStatus nuxsSortAscend_##sfx##_I(T* pSrcDst, int len) { return sortI<T, false>(pSrcDst, len); } \
    NUXS_API NuxStatus nuxsSortDescend_##sfx##_I(T* pSrcDst, int len) { return sortI<T, true>(pSrcDst, len); }

NUXS_SORT(Nux8u, 8u)
NUXS_SORT(Nux16s, 16s)
NUXS_SORT(Nux32s, 32s)
NUXS_SORT(Nux32f, 32f)
NUXS_SORT(Nux64f, 64f)

#undef NUXS_SORT

}  // extern "C"
