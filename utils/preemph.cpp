// Pre-emphasis in place: the checks, then one kernel per type.
//
//   Preemphasize  (pSrcDst, len, val)  32f, 16s (val 32f for both)
#include "core/checks.h"
#include "utils/kernels/preemph.h"

extern "C" {

NUXS_API NuxStatus nuxsPreemphasize_32f(Nux32f* pSrcDst, int len, Nux32f val) {
    return nuxs::checkedInPlace<nuxs::utils::preemphasize32f>(pSrcDst, len, val);
}

NUXS_API NuxStatus nuxsPreemphasize_16s(Nux16s* pSrcDst, int len, Nux32f val) {
    return nuxs::checkedInPlace<nuxs::utils::preemphasize16s>(pSrcDst, len, val);
}

}  // extern "C"
