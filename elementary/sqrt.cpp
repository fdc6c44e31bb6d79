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

template <auto Kernel, class T>
NuxStatus sqrtInt(const T* pSrc, T* pDst, int len, int sf) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    return sqrtStatus(Kernel(pSrc, pDst, len, sf));
}

int sqrt8u(const Nux8u* s, Nux8u* d, int n, int sf) { return ownsSqrt_8u_Sfs(s, d, n, sf), 0; }
int sqrt16u(const Nux16u* s, Nux16u* d, int n, int sf) { return ownsSqrt_16u(s, d, n, sf), 0; }
int sqrt16sc(const Nux16sc* s, Nux16sc* d, int n, int sf) { return ownsSqrt_16sc_Sfs(s, d, n, sf), 0; }

}  // namespace
}  // namespace nuxs::elementary

using namespace nuxs::elementary;

extern "C" {

NUXS_ELEMENTARY_AND_I(Sqrt_32f, Nux32f, sqrtReal<Nux32f, ownsSqrt_32f>)
NUXS_ELEMENTARY_AND_I(Sqrt_64f, Nux64f, sqrtReal<Nux64f, ownsSqrt_64f>)
NUXS_ELEMENTARY_AND_I(Sqrt_32fc, Nux32fc, nuxs::checked<ownsSqrt_32fc>)
NUXS_ELEMENTARY_AND_I(Sqrt_64fc, Nux64fc, nuxs::checked<ownsSqrt_64fc>)

NUXS_ELEMENTARY_SFS_AND_I(Sqrt_8u, Nux8u, sqrtInt<sqrt8u>)
NUXS_ELEMENTARY_SFS_AND_I(Sqrt_16u, Nux16u, sqrtInt<sqrt16u>)
NUXS_ELEMENTARY_SFS_AND_I(Sqrt_16s, Nux16s, sqrtInt<ownsSqrt_16s_Sfs>)
NUXS_ELEMENTARY_SFS_AND_I(Sqrt_64s, Nux64s, sqrtInt<ownsSqrt_64s>)
NUXS_ELEMENTARY_SFS_AND_I(Sqrt_16sc, Nux16sc, sqrtInt<sqrt16sc>)

}  // extern "C"
