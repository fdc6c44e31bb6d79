// Exponential of vectors.
//
//   nuxsExp_32f, nuxsExp_32f_I       32f -> 32f       never warns
//   nuxsExp_64f, nuxsExp_64f_I       64f -> 64f       never warns
//   nuxsExp_32f64f                   32f -> 64f       never warns
//   nuxsExp_16s_Sfs, _ISfs           16s, scale factor, saturated
//   nuxsExp_32s_Sfs, _ISfs           32s, scale factor, saturated
//   nuxsExp_64s_Sfs, _ISfs           64s, scale factor, saturated
#include <cmath>

#include "elementary/elementary.h"
#include "elementary/kernels/exp_int.h"
#include "elementary/kernels/kernels.h"

namespace nuxs::elementary {

double pow2Neg(int sf) { return std::pow(2.0, -double(sf)); }

namespace {

// 16s and 32s outside the tables: y = exp(x) * 2^-sf in double precision,
// saturated, then rounded half up.
template <class T>
T expRuntime(T x, double scale) {
    constexpr double kMax = double(T(~(1ull << (sizeof(T) * 8 - 1))));
    const double y = std::exp(double(x)) * scale;
    if (y >= kMax) return T(kMax);
    if (!(y >= 0.0)) return 0;  // 0 * Inf where both the scale and e^x leave the range
    return T(y + 0.5);  // y >= 0 and below kMax: in range
}

template <class T>
NuxStatus expInt(const T* pSrc, T* pDst, int len, int sf) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    const std::size_t n = std::size_t(len);
    if constexpr (sizeof(T) == 2) {
        if (sf >= -16 && sf <= 16) {
            for (std::size_t i = 0; i < n; ++i) pDst[i] = expTab16s(pSrc[i], sf);
        } else {
            const double scale = pow2Neg(sf);
            for (std::size_t i = 0; i < n; ++i) pDst[i] = expRuntime(pSrc[i], scale);
        }
    } else if constexpr (sizeof(T) == 4) {
        if (sf >= -31 && sf <= 31) {
            for (std::size_t i = 0; i < n; ++i) pDst[i] = expTab32s(pSrc[i], sf);
        } else {
            const double scale = pow2Neg(sf);
            for (std::size_t i = 0; i < n; ++i) pDst[i] = expRuntime(pSrc[i], scale);
        }
    } else {
        if (sf >= -1 && sf <= 1) {
            for (std::size_t i = 0; i < n; ++i) pDst[i] = expTab64s(pSrc[i], sf);
        } else {
            ownsExp_64s(pSrc, pDst, len, pow2Neg(sf));
        }
    }
    return nuxStsNoErr;
}

}  // namespace
}  // namespace nuxs::elementary

using namespace nuxs::elementary;

extern "C" {

NUXS_ELEMENTARY_AND_I(Exp_32f, Nux32f, nuxs::checked<ownsExp_32f>)
NUXS_ELEMENTARY_AND_I(Exp_64f, Nux64f, nuxs::checked<ownsExp_64f>)
NUXS_EXPORT_CHECKED(Exp_32f64f, Nux32f, Nux64f, ownsExp_32f64f)

NUXS_ELEMENTARY_SFS_AND_I(Exp_16s, Nux16s, expInt<Nux16s>)
NUXS_ELEMENTARY_SFS_AND_I(Exp_32s, Nux32s, expInt<Nux32s>)
NUXS_ELEMENTARY_SFS_AND_I(Exp_64s, Nux64s, expInt<Nux64s>)

}  // extern "C"
