// Largest and smallest element of a vector, the maximum order, and the
// element-wise minimum and maximum.
//
//   Max, Min:            16s, 32f, 64f
//   MaxOrder:            16s, 32s, 32f, 64f (warning 9 for non-finite float elements)
//   MinEvery, MaxEvery:  16s_I, 32s_I, 32f_I
#include "core/checks.h"
#include "stats/stats.h"

namespace {

// T is deduced from the kernel's signature as well as from pSrc and pRes, so a kernel of another
// element type fails to compile. A nonzero status from checkArgs is returned before the kernel
// runs, leaving pRes unwritten.
template <class T>
NuxStatus reduceOne(void (*kernel)(const T*, int, T*), const T* pSrc, int len, T* pRes) {
    if (const NuxStatus st = nuxs::checkArgs(len, pSrc, pRes)) return st;
    kernel(pSrc, len, pRes);
    return nuxStsNoErr;
}

}  // namespace

extern "C" {

// Token pasting builds the exported name and the kernel name from the same op and t: (Max, Nux16s,
// 16s) defines nuxsMax_16s, which passes ownsMax_16s to reduceOne.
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

// ---- maximum order: the length is checked before the pointers ----------------------
namespace {

template <class T>
NuxStatus maxOrderInt(int (*kernel)(const T*, int), const T* pSrc, int len, int* pOrder) {
    // A call with len 0 and a null pSrc therefore returns nuxStsSizeErr, not nuxStsNullPtrErr.
    if (len < 1) return nuxStsSizeErr;
    if (nuxs::anyNull(pSrc, pOrder)) return nuxStsNullPtrErr;
    nuxs::stats::put(pOrder, kernel(pSrc, len));
    return nuxStsNoErr;
}

// Unlike maxOrderInt, the kernel reports two things: the order through its last argument and a
// nonzero return for non-finite input.
template <class T>
NuxStatus maxOrderFloat(int (*kernel)(const T*, int, int*), const T* pSrc, int len, int* pOrder) {
    if (len < 1) return nuxStsSizeErr;
    if (nuxs::anyNull(pSrc, pOrder)) return nuxStsNullPtrErr;
    int order;
    const int nonFinite = kernel(pSrc, len, &order);
    // The order is stored before the status is chosen, so a caller that gets nuxStsNanArg still
    // has a value in pOrder; the two error returns above leave it untouched.
    nuxs::stats::put(pOrder, order);
    return nonFinite ? nuxStsNanArg : nuxStsNoErr;
}

// pSrcDst is both the second operand and the destination, so its old contents are lost on success.
template <class T>
NuxStatus every(void (*kernel)(const T*, T*, int), const T* pSrc, T* pSrcDst, int len) {
    if (const NuxStatus st = nuxs::checkArgs(len, pSrc, pSrcDst)) return st;
    kernel(pSrc, pSrcDst, len);
    return nuxStsNoErr;
}

}  // namespace

extern "C" {

NUXS_API NuxStatus nuxsMaxOrder_16s(const Nux16s* pSrc, int len, int* pOrder) { return maxOrderInt(ownsMaxOrder_16s, pSrc, len, pOrder); }
NUXS_API NuxStatus nuxsMaxOrder_32s(const Nux32s* pSrc, int len, int* pOrder) { return maxOrderInt(ownsMaxOrder_32s, pSrc, len, pOrder); }
NUXS_API NuxStatus nuxsMaxOrder_32f(const Nux32f* pSrc, int len, int* pOrder) { return maxOrderFloat(ownsMaxOrder_32f, pSrc, len, pOrder); }
NUXS_API NuxStatus nuxsMaxOrder_64f(const Nux64f* pSrc, int len, int* pOrder) { return maxOrderFloat(ownsMaxOrder_64f, pSrc, len, pOrder); }

// The macro appends _I itself, so t is given without it: (Min, Nux16s, 16s) yields
// nuxsMinEvery_16s_I over ownsMinEvery_16s_I.
#define NUXS_EVERY(op, T, t) \
    NUXS_API NuxStatus nuxs##op##Every_##t##_I(const T* pSrc, T* pSrcDst, int len) { return every(owns##op##Every_##t##_I, pSrc, pSrcDst, len); }

NUXS_EVERY(Min, Nux16s, 16s)
NUXS_EVERY(Min, Nux32s, 32s)
NUXS_EVERY(Min, Nux32f, 32f)
NUXS_EVERY(Max, Nux16s, 16s)
NUXS_EVERY(Max, Nux32s, 32s)
NUXS_EVERY(Max, Nux32f, 32f)

#undef NUXS_EVERY

}  // extern "C"
