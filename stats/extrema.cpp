// Largest and smallest element of a vector.
//
//   Max, Min: 16s, 32f, 64f
#include "stats/stats_own.h"

namespace {

template <class T>
NuxStatus reduceOne(void (*kernel)(const T*, int, T*), const T* pSrc, int len, T* pRes) {
    if (const NuxStatus st = nuxs::stats::check(len, 1, pSrc, pRes)) return st;
    kernel(pSrc, len, pRes);
    return nuxStsNoErr;
}

}  // namespace

extern "C" {

#define NUXS_EXTREME(op, T, t) \
    NUXS_API NuxStatus nuxs##op##_##t(const T* pSrc, int len, T* pRes) { return reduceOne(owns##op##_##t, pSrc, len, pRes); }

NUXS_EXTREME(Max, Nux16s, 16s)
NUXS_EXTREME(Max, Nux32f, 32f)
NUXS_EXTREME(Max, Nux64f, 64f)
NUXS_EXTREME(Min, Nux16s, 16s)
NUXS_EXTREME(Min, Nux32f, 32f)
NUXS_EXTREME(Min, Nux64f, 64f)

#undef NUXS_EXTREME

}  // extern "C"
