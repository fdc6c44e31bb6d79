// Integer division with scale factors.  Div: the first source is the
// divisor, dst = src2 / src1; DivC: element / val; DivCRev: val / element.
//
//   Div      8u, 16s, 16sc, 32s   _Sfs, _ISfs (src2 = dst = srcDst)
//   DivC     8u, 16s, 16sc        _Sfs, _ISfs; a zero constant is -10
//   DivCRev  16u                  no scale factor; val = 0 writes zeros
//
// A zero divisor element gets a defined value and the call returns 6.
#include <type_traits>

#include "arith/kernels/div_int.h"
#include "core/checks.h"

namespace {

inline NuxStatus zeroDivisorWarning(int st) { return st ? nuxStsDivByZero : nuxStsNoErr; }

template <class T>
bool isZero(T v) {
    if constexpr (std::is_same_v<T, Nux16sc>) return v.re == 0 && v.im == 0;
    else return v == 0;
}

}  // namespace

extern "C" {

#define NUXS_DIV(T, kernel)                                                                                     \
    NUXS_API NuxStatus nuxsDiv_##T##_Sfs(const Nux##T* pSrc1, const Nux##T* pSrc2, Nux##T* pDst, int len,       \
                                         int scaleFactor) {                                                     \
        if (NuxStatus st = nuxs::checkArgs(len, pSrc1, pSrc2, pDst)) return st;                                 \
        return zeroDivisorWarning(kernel);                                                                      \
    }                                                                                                           \
    NUXS_API NuxStatus nuxsDiv_##T##_ISfs(const Nux##T* pSrc, Nux##T* pSrcDst, int len, int scaleFactor) {      \
        return nuxsDiv_##T##_Sfs(pSrc, pSrcDst, pSrcDst, len, scaleFactor);                                     \
    }

NUXS_DIV(8u, ownsDiv_8u_Sfs(pSrc1, pSrc2, pDst, len, scaleFactor, nuxs::arith::kRecip8u, nuxs::arith::kValue8u))
NUXS_DIV(16s, ownsDiv_16s_Sfs(pSrc1, pSrc2, pDst, len, scaleFactor))
NUXS_DIV(16sc, ownsDiv_16sc_Sfs(pSrc1, pSrc2, pDst, len, scaleFactor))
NUXS_DIV(32s, ownsDiv_32s_Sfs(pSrc1, pSrc2, pDst, len, scaleFactor))
#undef NUXS_DIV

#define NUXS_DIVC(T, kernel)                                                                                        \
    NUXS_API NuxStatus nuxsDivC_##T##_Sfs(const Nux##T* pSrc, Nux##T val, Nux##T* pDst, int len, int scaleFactor) { \
        if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;                                             \
        if (isZero(val)) return nuxStsDivByZeroErr;                                                                 \
        kernel(val, pSrc, pDst, len, scaleFactor);                                                                  \
        return nuxStsNoErr;                                                                                         \
    }                                                                                                               \
    NUXS_API NuxStatus nuxsDivC_##T##_ISfs(Nux##T val, Nux##T* pSrcDst, int len, int scaleFactor) {                 \
        return nuxsDivC_##T##_Sfs(pSrcDst, val, pSrcDst, len, scaleFactor);                                         \
    }

NUXS_DIVC(8u, ownsDivC_8u_Sfs)
NUXS_DIVC(16s, ownsDivC_16s_Sfs)
NUXS_DIVC(16sc, ownsDivC_16sc_Sfs)
#undef NUXS_DIVC

NUXS_API NuxStatus nuxsDivCRev_16u(const Nux16u* pSrc, Nux16u val, Nux16u* pDst, int len) {
    if (val == 0) {
        // Every quotient is 0; the source is not examined.
        if (NuxStatus st = nuxs::checkArgs(len, pDst)) return st;
        ownsZero_8u(pDst, std::size_t(len) * 2);
        return nuxStsNoErr;
    }
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    return zeroDivisorWarning(ownsDivCRev_16u(val, pSrc, pDst, len));
}

NUXS_API NuxStatus nuxsDivCRev_16u_I(Nux16u val, Nux16u* pSrcDst, int len) {
    return nuxsDivCRev_16u(pSrcDst, val, pSrcDst, len);
}

}  // extern "C"
