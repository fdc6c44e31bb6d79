// Arctangent, cube root and sum of logarithms of vectors.
//
//   nuxsArctan_32f, _32f_I, _64f, _64f_I    radians, never warn
//   nuxsCubrt_32f                           32f -> 32f, never warns
//   nuxsCubrt_32s16s_Sfs                    32s -> 16s, scale factor, saturated
//   nuxsSumLn_32f, _64f, _32f64f, _16s32f   one sum; warnings 7 / 8
#include "core/checks.h"
#include "elementary/elementary.h"
#include "elementary/kernels/kernels.h"

namespace nuxs::elementary {
namespace {

NuxStatus cubrt32s16s(const Nux32s* pSrc, Nux16s* pDst, int len, int sf) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    ownsCubrt_32s16s(pSrc, pDst, len, float(pow2Neg(sf)));
    return nuxStsNoErr;
}

template <class S, class D, int (*Kernel)(const S*, int, D*)>
NuxStatus sumLn(const S* pSrc, int len, D* pSum) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pSum)) return st;
    return lnStatus(Kernel(pSrc, len, pSum));
}

}  // namespace
}  // namespace nuxs::elementary

using namespace nuxs::elementary;

extern "C" {

NUXS_ELEMENTARY_AND_I(Arctan_32f, Nux32f, nuxs::checked<ownsArctan_32f>)
NUXS_ELEMENTARY_AND_I(Arctan_64f, Nux64f, nuxs::checked<ownsArctan_64f>)

NUXS_EXPORT_CHECKED(Cubrt_32f, Nux32f, Nux32f, ownsCubrt_32f)
NUXS_API NuxStatus nuxsCubrt_32s16s_Sfs(const Nux32s* pSrc, Nux16s* pDst, int len, int sf) { return cubrt32s16s(pSrc, pDst, len, sf); }

NUXS_API NuxStatus nuxsSumLn_32f(const Nux32f* pSrc, int len, Nux32f* pSum) { return sumLn<Nux32f, Nux32f, ownsSumLn_32f>(pSrc, len, pSum); }
NUXS_API NuxStatus nuxsSumLn_64f(const Nux64f* pSrc, int len, Nux64f* pSum) { return sumLn<Nux64f, Nux64f, ownsSumLn_64f>(pSrc, len, pSum); }
NUXS_API NuxStatus nuxsSumLn_32f64f(const Nux32f* pSrc, int len, Nux64f* pSum) { return sumLn<Nux32f, Nux64f, ownsSumLn_32f64f>(pSrc, len, pSum); }
NUXS_API NuxStatus nuxsSumLn_16s32f(const Nux16s* pSrc, int len, Nux32f* pSum) { return sumLn<Nux16s, Nux32f, ownsSumLn_16s32f>(pSrc, len, pSum); }

}  // extern "C"
