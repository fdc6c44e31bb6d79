// Jaehne and ramp test vectors.
//
//   VectorJaehne   8u 8s 16u 16s 32u 32s 32f 64f   magnitude of the destination type
//   VectorRamp     8u 8s 16u 16s 32u 32s 32f 64f   offset and slope (32f)
#include <type_traits>

#include "core/checks.h"
#include "generators/generators.h"

namespace {

using namespace nuxs::gen;

template <class T>
NuxStatus jaehneW(T* pDst, int len, T magn) {
    if (NuxStatus st = nuxs::checkArgs(len, pDst)) return st;
    if constexpr (!std::is_unsigned_v<T>) {
        if (!(magn >= T(0))) return nuxStsJaehneErr;
    }
    if (len == 1) {
        storeAny(pDst, T(0));
        return nuxStsNoErr;
    }
    if constexpr (std::is_unsigned_v<T>) {
        return jaehneUnsigned(pDst, len, magn);
    } else if constexpr (std::is_same_v<T, Nux32f>) {
        jaehne32f(pDst, len, magn);
    } else {
        jaehneSigned(pDst, len, magn);
    }
    return nuxStsNoErr;
}

template <class T>
NuxStatus rampW(T* pDst, int len, Nux32f offset, Nux32f slope) {
    return nuxs::checkedRun(len, [&] { ramp(pDst, len, offset, slope); }, pDst);
}

}  // namespace

extern "C" {

#define NUXS_VECTORS(t)                                                                                         \
    NUXS_API NuxStatus nuxsVectorJaehne_##t(Nux##t* pDst, int len, Nux##t magn) { return jaehneW(pDst, len, magn); } \
    NUXS_API NuxStatus nuxsVectorRamp_##t(Nux##t* pDst, int len, Nux32f offset, Nux32f slope) {                 \
        return rampW(pDst, len, offset, slope);                                                                 \
    }
NUXS_VECTORS(8u)
NUXS_VECTORS(8s)
NUXS_VECTORS(16u)
NUXS_VECTORS(16s)
NUXS_VECTORS(32u)
NUXS_VECTORS(32s)
NUXS_VECTORS(32f)
NUXS_VECTORS(64f)

}  // extern "C"
