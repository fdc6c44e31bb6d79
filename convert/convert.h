// Export lists of the complex-data wrappers: a line names one operation on
// one element type and expands to its interleaved form Name_<C>(pSrc, pDst,
// len) and its split form Name_<S>(pSrcRe, pSrcIm, pDst, len), each checked
// (core/checks.h) and running the kernel owns<Name>_<C> or owns<Name>_<S>.
//   NUXS_CONVERT_COMPLEX_TO_REAL(Name, C, S, D)           Nux<C> or (Nux<S>, Nux<S>) to Nux<D>
//   NUXS_CONVERT_COMPLEX_TO_REAL_AS(Name, CSuf, SSuf, C, S, D)   the same where the
//                                                         names carry both types (16sc32f)
//   NUXS_CONVERT_COMPLEX_TO_16S_SFS(Name, driver)         Name_16sc_Sfs and Name_16s_Sfs
//                                                         (with a scale factor), running
//                                                         driver(src, pDst, len, scaleFactor) on
//                                                         the source as an Inter16sc or a Split16s
//                                                         (convert/kernels/cplx_access.h)
//   NUXS_CONVERT_COMPLEX_TO_REAL_FORMS(Name, driver)      the forms of Magnitude, Phase and
//                                                         PowerSpectr: 32fc/32f, 64fc/64f,
//                                                         16sc32f/16s32f, 16sc_Sfs/16s_Sfs
#pragma once

#include "core/checks.h"

#define NUXS_CONVERT_COMPLEX_TO_REAL_AS(Name, CSuf, SSuf, C, S, D)                                              \
    NUXS_API NuxStatus nuxs##Name##_##CSuf(const Nux##C* pSrc, Nux##D* pDst, int len) {                         \
        return nuxs::checked<owns##Name##_##CSuf>(pSrc, pDst, len);                                             \
    }                                                                                                           \
    NUXS_API NuxStatus nuxs##Name##_##SSuf(const Nux##S* pSrcRe, const Nux##S* pSrcIm, Nux##D* pDst, int len) { \
        return nuxs::checkedTwo<owns##Name##_##SSuf>(pSrcRe, pSrcIm, pDst, len);                                \
    }
#define NUXS_CONVERT_COMPLEX_TO_REAL(Name, C, S, D) NUXS_CONVERT_COMPLEX_TO_REAL_AS(Name, C, S, C, S, D)
#define NUXS_CONVERT_COMPLEX_TO_16S_SFS(Name, driver)                                                          \
    NUXS_API NuxStatus nuxs##Name##_16sc_Sfs(const Nux16sc* pSrc, Nux16s* pDst, int len, int scaleFactor) {      \
        return nuxs::checkedRun(                                                                                \
            len, [&] { driver(nuxs::convert::Inter16sc{pSrc}, pDst, len, scaleFactor); }, pSrc, pDst);           \
    }                                                                                                           \
    NUXS_API NuxStatus nuxs##Name##_16s_Sfs(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux16s* pDst, int len,   \
                                            int scaleFactor) {                                                  \
        return nuxs::checkedRun(                                                                                \
            len, [&] { driver(nuxs::convert::Split16s{pSrcRe, pSrcIm}, pDst, len, scaleFactor); }, pSrcRe,       \
            pSrcIm, pDst);                                                                                      \
    }
#define NUXS_CONVERT_COMPLEX_TO_REAL_FORMS(Name, driver)                   \
    NUXS_CONVERT_COMPLEX_TO_REAL(Name, 32fc, 32f, 32f)                     \
    NUXS_CONVERT_COMPLEX_TO_REAL(Name, 64fc, 64f, 64f)                     \
    NUXS_CONVERT_COMPLEX_TO_REAL_AS(Name, 16sc32f, 16s32f, 16sc, 16s, 32f) \
    NUXS_CONVERT_COMPLEX_TO_16S_SFS(Name, driver)
