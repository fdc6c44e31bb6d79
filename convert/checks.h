// The argument checks of the conversion and complex-data wrappers: NULL
// pointers (-8) first, then the length (-6), then the kernel; a failed check
// writes nothing.
#pragma once

#include "core/own.h"

namespace nuxs::convert {

template <auto Kernel, class S, class D, class... Extra>
NuxStatus checked(const S* pSrc, D* pDst, int len, Extra... extra) {
    if (pSrc == nullptr || pDst == nullptr) return nuxStsNullPtrErr;
    if (len < 1) return nuxStsSizeErr;
    Kernel(pSrc, pDst, len, extra...);
    return nuxStsNoErr;
}

template <auto Kernel, class T>
NuxStatus checkedInPlace(T* pSrcDst, int len) {
    if (pSrcDst == nullptr) return nuxStsNullPtrErr;
    if (len < 1) return nuxStsSizeErr;
    Kernel(pSrcDst, len);
    return nuxStsNoErr;
}

}  // namespace nuxs::convert
