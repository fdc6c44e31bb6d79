// Floating-point division.
//
//   Div       32f 64f 32fc 64fc   (pSrc1, pSrc2, pDst, len): pSrc2 / pSrc1, and _I
//   DivC      32f 64f             (pSrc, val, pDst, len): MulC by fl(1/val), and _I
//   DivC      32fc 64fc           (pSrc, val, pDst, len), and _I
//   DivCRev   32f                 (pSrc, val, pDst, len): val / element, and _I
//
// In-place forms are the out-of-place forms with the destination equal to a
// source.  Zero divisors give their values and the warning 6 (kernels).
#include "arith/kernels/div_float.h"
#include "core/checks.h"
#include "core/own.h"

namespace {

template <class T, int (*Kernel)(const T*, const T*, T*, int)>
NuxStatus divide(const T* pSrc1, const T* pSrc2, T* pDst, int len) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc1, pSrc2, pDst)) return st;
    return Kernel(pSrc1, pSrc2, pDst, len);
}

template <class T, class S, int (*Kernel)(S, S, const T*, T*, int)>
NuxStatus divideByComplex(const T* pSrc, T val, T* pDst, int len) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    if (val.re == S(0) && val.im == S(0)) return nuxStsDivByZeroErr;
    return Kernel(val.re, val.im, pSrc, pDst, len);
}

}  // namespace

extern "C" {

#define NUXS_DIV(T, E, kernel)                                                                     \
    NUXS_API NuxStatus nuxsDiv_##T(const E* pSrc1, const E* pSrc2, E* pDst, int len) {             \
        return divide<E, kernel>(pSrc1, pSrc2, pDst, len);                                         \
    }                                                                                              \
    NUXS_API NuxStatus nuxsDiv_##T##_I(const E* pSrc, E* pSrcDst, int len) {                       \
        return nuxsDiv_##T(pSrc, pSrcDst, pSrcDst, len);                                           \
    }
NUXS_DIV(32f, Nux32f, ownsDiv_32f)
NUXS_DIV(64f, Nux64f, ownsDiv_64f)
NUXS_DIV(32fc, Nux32fc, ownsDiv_32fc)
NUXS_DIV(64fc, Nux64fc, ownsDiv_64fc)
#undef NUXS_DIV

// Real constants: a multiplication by the reciprocal, with MulC's checks and
// short cuts (val = 1 copies, val = +-Inf gives 1/val = 0 and writes +0.0).
#define NUXS_DIVC_REAL(T, E)                                                                       \
    NUXS_API NuxStatus nuxsDivC_##T(const E* pSrc, E val, E* pDst, int len) {                      \
        if (val == E(0)) return nuxStsDivByZeroErr;                                                \
        return nuxsMulC_##T(pSrc, E(1) / val, pDst, len);                                          \
    }                                                                                              \
    NUXS_API NuxStatus nuxsDivC_##T##_I(E val, E* pSrcDst, int len) {                              \
        if (val == E(0)) return nuxStsDivByZeroErr;                                                \
        return nuxsMulC_##T##_I(E(1) / val, pSrcDst, len);                                         \
    }
NUXS_DIVC_REAL(32f, Nux32f)
NUXS_DIVC_REAL(64f, Nux64f)
#undef NUXS_DIVC_REAL

#define NUXS_DIVC_COMPLEX(T, E, S, kernel)                                                         \
    NUXS_API NuxStatus nuxsDivC_##T(const E* pSrc, E val, E* pDst, int len) {                      \
        return divideByComplex<E, S, kernel>(pSrc, val, pDst, len);                                \
    }                                                                                              \
    NUXS_API NuxStatus nuxsDivC_##T##_I(E val, E* pSrcDst, int len) {                              \
        return nuxsDivC_##T(pSrcDst, val, pSrcDst, len);                                           \
    }
NUXS_DIVC_COMPLEX(32fc, Nux32fc, Nux32f, ownsDivC_32fc)
NUXS_DIVC_COMPLEX(64fc, Nux64fc, Nux64f, ownsDivC_64fc)
#undef NUXS_DIVC_COMPLEX

// A zero constant writes +0.0 everywhere through Zero, without reading the source.
NUXS_API NuxStatus nuxsDivCRev_32f(const Nux32f* pSrc, Nux32f val, Nux32f* pDst, int len) {
    if (val == 0.0f) return nuxsZero_32f(pDst, len);
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    return ownsDivCRev_32f(val, pSrc, pDst, len);
}
NUXS_API NuxStatus nuxsDivCRev_32f_I(Nux32f val, Nux32f* pSrcDst, int len) {
    return nuxsDivCRev_32f(pSrcDst, val, pSrcDst, len);
}

}  // extern "C"
