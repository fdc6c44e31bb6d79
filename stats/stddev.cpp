// Sample standard deviations.
//
//   StdDev: 32f (hint), 64f, 16s32s_Sfs, 16s_Sfs
#include <algorithm>

#include "core/checks.h"
#include "core/x87.h"
#include "stats/stats.h"

namespace {

using nuxs::checkArgsMin;
using nuxs::stats::put;

// The deviation of a 16s vector from its exact sums, on the x87 unit under
// the caller's precision and rounding, scaled by 2^-scaleFactor and
// converted with the x87 rounding control.
Nux32s deviation16s(const Nux16s* pSrc, int len, int scaleFactor) {
    std::int64_t S;
    std::uint64_t Q;
    ownsMoments_16s(pSrc, len, &S, &Q);
    const long double n = (long double)len;
    const long double d = n * (long double)std::int64_t(Q) - (long double)S * (long double)S;
    // A zero (or cancelled) variance is 0 at every scale factor, also where
    // 2^-scaleFactor is infinite.
    if (!(d > 0)) return 0;
    const int k = std::clamp(scaleFactor, -20000, 20000);
    const long double v = __builtin_sqrtl(d / ((n - 1) * n)) * __builtin_ldexpl(1.0L, -k);
    if (v > 2147483647.0L) return 2147483647;
    return nuxs::x87::toInt32(v);
}

}  // namespace

extern "C" {

NUXS_API NuxStatus nuxsStdDev_32f(const Nux32f* pSrc, int len, Nux32f* pStdDev, int hint) {
    if (const NuxStatus st = checkArgsMin(len, 2, pSrc, pStdDev)) return st;
    ownsStdDev_32f(pSrc, len, pStdDev, hint);
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsStdDev_64f(const Nux64f* pSrc, int len, Nux64f* pStdDev) {
    if (const NuxStatus st = checkArgsMin(len, 2, pSrc, pStdDev)) return st;
    ownsStdDev_64f(pSrc, len, pStdDev);
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsStdDev_16s32s_Sfs(const Nux16s* pSrc, int len, Nux32s* pStdDev, int scaleFactor) {
    if (const NuxStatus st = checkArgsMin(len, 2, pSrc, pStdDev)) return st;
    put(pStdDev, deviation16s(pSrc, len, scaleFactor));
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsStdDev_16s_Sfs(const Nux16s* pSrc, int len, Nux16s* pStdDev, int scaleFactor) {
    if (const NuxStatus st = checkArgsMin(len, 2, pSrc, pStdDev)) return st;
    put(pStdDev, Nux16s(std::min(deviation16s(pSrc, len, scaleFactor), 32767)));
    return nuxStsNoErr;
}

}  // extern "C"
