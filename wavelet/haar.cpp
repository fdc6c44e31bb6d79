// The Haar exports: argument checks (pointers, then len), then the kernel of
// the type and direction.
//
//   nuxsWTHaarFwd_<t>       8s 16s 32s 64s 32f 64f
//   nuxsWTHaarInv_<t>       8s 16s 32s 64s 32f 64f
//   nuxsWTHaarFwd_<t>_Sfs   8s 16s 32s 64s   (scaleFactor 0: the plain form)
//   nuxsWTHaarInv_<t>_Sfs   8s 16s 32s 64s
#include "core/checks.h"
#include "wavelet/kernels/haar.h"

using namespace nuxs;
using namespace nuxs::wavelet;

namespace {

// Kernel is a template argument, so each instantiation is bound to one kernel at compile time,
// while T is deduced from the pointers.
template <auto Kernel, class T>
NuxStatus fwd(const T* pSrc, int len, T* pDstLow, T* pDstHigh) {
    // The kernel call sits in a lambda so that it can wait for the checks; the pointers listed
    // after it are the ones to check. pDstHigh is among them even for len 1, when the kernel
    // writes no high sample.
    return checkedRun(len, [&] { Kernel(pSrc, len, pDstLow, pDstHigh); }, pSrc, pDstLow, pDstHigh);
}
// Rebuilds each pair as low - high, low + high. Integer round trips can lose the rounded half: (3,
// 8) goes forward to low 6, high 2 and comes back as (4, 8).
template <auto Kernel, class T>
NuxStatus inv(const T* pSrcLow, const T* pSrcHigh, T* pDst, int len) {
    return checkedRun(len, [&] { Kernel(pSrcLow, pSrcHigh, pDst, len); }, pSrcLow, pSrcHigh, pDst);
}
template <auto Plain, class T>
NuxStatus fwdSfs(const T* pSrc, int len, T* pDstLow, T* pDstHigh, int scaleFactor) {
    // The Sfs kernels are declared for nonzero factors, so 0 goes to the plain kernel.
    if (scaleFactor == 0) return fwd<Plain>(pSrc, len, pDstLow, pDstHigh);
    // The Haar half comes on top of the factor: for (3, 8), factor 1 gives 11/4 and 5/4, rounded
    // to 3 and 1, and factor -1 gives the full 11 and 5.
    return checkedRun(len, [&] { ownsWTHaarFwdSfs<T>(pSrc, len, pDstLow, pDstHigh, scaleFactor); }, pSrc, pDstLow,
                      pDstHigh);
}
template <auto Plain, class T>
NuxStatus invSfs(const T* pSrcLow, const T* pSrcHigh, T* pDst, int len, int scaleFactor) {
    if (scaleFactor == 0) return inv<Plain>(pSrcLow, pSrcHigh, pDst, len);
    // No built-in half here: low 11, high 5 with factor 1 give 6/2 = 3 and 16/2 = 8.
    return checkedRun(len, [&] { ownsWTHaarInvSfs<T>(pSrcLow, pSrcHigh, pDst, len, scaleFactor); }, pSrcLow,
                      pSrcHigh, pDst);
}

}  // namespace

#define NUXS_HAAR(t, T)                                                                                         \
    NUXS_API NuxStatus nuxsWTHaarFwd_##t(const T* pSrc, int len, T* pDstLow, T* pDstHigh) {                     \
        return fwd<ownsWTHaarFwd_##t>(pSrc, len, pDstLow, pDstHigh);                                            \
    }                                                                                                           \
    NUXS_API NuxStatus nuxsWTHaarInv_##t(const T* pSrcLow, const T* pSrcHigh, T* pDst, int len) {               \
        return inv<ownsWTHaarInv_##t>(pSrcLow, pSrcHigh, pDst, len);                                            \
    }

// Only for types that haar_sfs.cpp instantiates explicitly; another type would compile here but
// fail to link.
#define NUXS_HAAR_SFS(t, T)                                                                                     \
    NUXS_API NuxStatus nuxsWTHaarFwd_##t##_Sfs(const T* pSrc, int len, T* pDstLow, T* pDstHigh, int scaleFactor) { \
        return fwdSfs<ownsWTHaarFwd_##t>(pSrc, len, pDstLow, pDstHigh, scaleFactor);                            \
    }                                                                                                           \
    NUXS_API NuxStatus nuxsWTHaarInv_##t##_Sfs(const T* pSrcLow, const T* pSrcHigh, T* pDst, int len,           \
                                               int scaleFactor) {                                               \
        return invSfs<ownsWTHaarInv_##t>(pSrcLow, pSrcHigh, pDst, len, scaleFactor);                            \
    }

extern "C" {
// The expansions need C linkage, which templates cannot have, so the helpers stay outside this
// block.
NUXS_HAAR(8s, Nux8s)
NUXS_HAAR(16s, Nux16s)
NUXS_HAAR(32s, Nux32s)
NUXS_HAAR(64s, Nux64s)
NUXS_HAAR(32f, Nux32f)
NUXS_HAAR(64f, Nux64f)
NUXS_HAAR_SFS(8s, Nux8s)
NUXS_HAAR_SFS(16s, Nux16s)
NUXS_HAAR_SFS(32s, Nux32s)
NUXS_HAAR_SFS(64s, Nux64s)
}  // extern "C"
