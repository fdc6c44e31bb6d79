// Square roots of vectors.
//
//   nuxsSqrt_32f, _32f_I, _64f, _64f_I       warning 3 for sign-bit-set elements
//   nuxsSqrt_32fc, _32fc_I, _64fc, _64fc_I   principal roots, never warn
//   nuxsSqrt_8u_Sfs, _8u_ISfs                round(sqrt(x) 2^-sf), never warn
//   nuxsSqrt_16u_Sfs, _16u_ISfs              never warn
//   nuxsSqrt_16s_Sfs, _16s_ISfs              warning 3 for negative elements (result 0)
//   nuxsSqrt_64s_Sfs, _64s_ISfs              warning 3 for negative elements (result 0)
//   nuxsSqrt_16sc_Sfs, _16sc_ISfs            principal root per part, never warn
#include "elementary/elementary.h"
#include "elementary/kernels/kernels.h"

namespace nuxs::elementary {
namespace {

inline NuxStatus sqrtStatus(int neg) { return neg ? nuxStsSqrtNegArg : nuxStsNoErr; }

template <class T, int (*Kernel)(const T*, T*, int)>
NuxStatus sqrtReal(const T* pSrc, T* pDst, int len) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    return sqrtStatus(Kernel(pSrc, pDst, len));
}

template <class T, void (*Kernel)(const T*, T*, int)>
NuxStatus sqrtComplex(const T* pSrc, T* pDst, int len) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    Kernel(pSrc, pDst, len);
    return nuxStsNoErr;
}

template <class T, class K>
NuxStatus sqrtInt(const T* pSrc, T* pDst, int len, int sf, K kernel) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    return sqrtStatus(kernel(pSrc, pDst, len, sf));
}

int sqrt8u(const Nux8u* s, Nux8u* d, int n, int sf) { return ownsSqrt_8u_Sfs(s, d, n, sf), 0; }
int sqrt16u(const Nux16u* s, Nux16u* d, int n, int sf) { return ownsSqrt_16u(s, d, n, sf), 0; }
int sqrt16sc(const Nux16sc* s, Nux16sc* d, int n, int sf) { return ownsSqrt_16sc_Sfs(s, d, n, sf), 0; }

}  // namespace
}  // namespace nuxs::elementary

using namespace nuxs::elementary;

extern "C" {

NUXS_API NuxStatus nuxsSqrt_32f(const Nux32f* pSrc, Nux32f* pDst, int len) { return sqrtReal<Nux32f, ownsSqrt_32f>(pSrc, pDst, len); }
NUXS_API NuxStatus nuxsSqrt_32f_I(Nux32f* pSrcDst, int len) { return sqrtReal<Nux32f, ownsSqrt_32f>(pSrcDst, pSrcDst, len); }
NUXS_API NuxStatus nuxsSqrt_64f(const Nux64f* pSrc, Nux64f* pDst, int len) { return sqrtReal<Nux64f, ownsSqrt_64f>(pSrc, pDst, len); }
NUXS_API NuxStatus nuxsSqrt_64f_I(Nux64f* pSrcDst, int len) { return sqrtReal<Nux64f, ownsSqrt_64f>(pSrcDst, pSrcDst, len); }
NUXS_API NuxStatus nuxsSqrt_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len) { return sqrtComplex<Nux32fc, ownsSqrt_32fc>(pSrc, pDst, len); }
NUXS_API NuxStatus nuxsSqrt_32fc_I(Nux32fc* pSrcDst, int len) { return sqrtComplex<Nux32fc, ownsSqrt_32fc>(pSrcDst, pSrcDst, len); }
NUXS_API NuxStatus nuxsSqrt_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len) { return sqrtComplex<Nux64fc, ownsSqrt_64fc>(pSrc, pDst, len); }
NUXS_API NuxStatus nuxsSqrt_64fc_I(Nux64fc* pSrcDst, int len) { return sqrtComplex<Nux64fc, ownsSqrt_64fc>(pSrcDst, pSrcDst, len); }

NUXS_API NuxStatus nuxsSqrt_8u_Sfs(const Nux8u* pSrc, Nux8u* pDst, int len, int sf) { return sqrtInt(pSrc, pDst, len, sf, sqrt8u); }
NUXS_API NuxStatus nuxsSqrt_8u_ISfs(Nux8u* pSrcDst, int len, int sf) { return sqrtInt<Nux8u>(pSrcDst, pSrcDst, len, sf, sqrt8u); }
NUXS_API NuxStatus nuxsSqrt_16u_Sfs(const Nux16u* pSrc, Nux16u* pDst, int len, int sf) { return sqrtInt(pSrc, pDst, len, sf, sqrt16u); }
NUXS_API NuxStatus nuxsSqrt_16u_ISfs(Nux16u* pSrcDst, int len, int sf) { return sqrtInt<Nux16u>(pSrcDst, pSrcDst, len, sf, sqrt16u); }
NUXS_API NuxStatus nuxsSqrt_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, int len, int sf) { return sqrtInt(pSrc, pDst, len, sf, ownsSqrt_16s_Sfs); }
NUXS_API NuxStatus nuxsSqrt_16s_ISfs(Nux16s* pSrcDst, int len, int sf) { return sqrtInt<Nux16s>(pSrcDst, pSrcDst, len, sf, ownsSqrt_16s_Sfs); }
NUXS_API NuxStatus nuxsSqrt_64s_Sfs(const Nux64s* pSrc, Nux64s* pDst, int len, int sf) { return sqrtInt(pSrc, pDst, len, sf, ownsSqrt_64s); }
NUXS_API NuxStatus nuxsSqrt_64s_ISfs(Nux64s* pSrcDst, int len, int sf) { return sqrtInt<Nux64s>(pSrcDst, pSrcDst, len, sf, ownsSqrt_64s); }
NUXS_API NuxStatus nuxsSqrt_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, int len, int sf) { return sqrtInt(pSrc, pDst, len, sf, sqrt16sc); }
NUXS_API NuxStatus nuxsSqrt_16sc_ISfs(Nux16sc* pSrcDst, int len, int sf) { return sqrtInt<Nux16sc>(pSrcDst, pSrcDst, len, sf, sqrt16sc); }

}  // extern "C"
