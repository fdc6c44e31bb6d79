// Linear and power averaging updates of a 32-bit average by 16-bit samples.
//
//   nuxsUpdateLinear_16s32s_I   t = x >> s,       s clamped to 0..15
//   nuxsUpdatePower_16s32s_I    t = (x*x) >> s,   s clamped to 0..31
//
// Path table:
//   linear, alpha outside -180..181         the general double path below
//   linear, hint 1 and -6 <= alpha <= 8      single-precision kernel
//   linear, otherwise                        double-precision kernel
//   power,  hint 1                           single-precision kernel
//   power,  otherwise                        double-precision kernel
#include "corr/kernels/update.h"

#include <algorithm>

#include "core/checks.h"
#include "corr/kernels/access.h"

namespace nuxs::corr {
namespace {

// The general linear path, blocks of four with the terms in the order
// t_i, t_(i+3), t_(i+1), t_(i+2), then a pair and a last sample; the store
// saturates and truncates toward zero.
void updateLinearGeneral(const Nux16s* x, int len, Nux32s* avg, int s, int alpha) {
    const double a = alpha, c0 = 1.0 - alpha;
    const double c1 = c0 * a, c2 = c1 * a, c3 = c2 * a, a2 = a * a, a4 = a2 * a2;
    const auto t = [&](int i) { return double(std::int32_t(ld(x + i)) >> s); };
    double y = ld(avg);
    int i = 0;
    for (; i + 4 <= len; i += 4) y = (((y * a4 + t(i) * c3) + t(i + 3) * c0) + t(i + 1) * c2) + t(i + 2) * c1;
    if (len & 2) {
        y = (y * a2 + t(i) * c1) + t(i + 1) * c0;
        i += 2;
    }
    if (len & 1) y = y * a + t(len - 1) * c0;
    st(avg, y > 2147483647.0 ? Nux32s(2147483647) : y < -2147483648.0 ? Nux32s(-2147483647 - 1) : Nux32s(y));
}

void updateLinear(const Nux16s* x, int len, Nux32s* avg, int s, Nux16s alpha, int hint) {
    if (alpha < -180 || alpha > 181)
        updateLinearGeneral(x, len, avg, s, alpha);
    else if (hint == 1 && alpha >= -6 && alpha <= 8)
        ownsUpdateLinear_16s32s_32f(x, len, avg, s, alpha);
    else
        ownsUpdateLinear_16s32s_64f(x, len, avg, s, alpha);
}

void updatePower(const Nux16s* x, int len, Nux32s* avg, int s, Nux16s alpha, int hint) {
    if (hint == 1)
        ownsUpdatePower_16s32s_32f(x, len, avg, s, alpha);
    else
        ownsUpdatePower_16s32s_64f(x, len, avg, s, alpha);
}

}  // namespace
}  // namespace nuxs::corr

extern "C" {

NUXS_API NuxStatus nuxsUpdateLinear_16s32s_I(const Nux16s* pSrc, int len, Nux32s* pSrcDst, int srcShiftRight,
                                             Nux16s alpha, int hint) {
    if (const NuxStatus st = nuxs::checkArgs(len, pSrc, pSrcDst)) return st;
    nuxs::corr::updateLinear(pSrc, len, pSrcDst, std::clamp(srcShiftRight, 0, 15), alpha, hint);
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsUpdatePower_16s32s_I(const Nux16s* pSrc, int len, Nux32s* pSrcDst, int srcShiftRight,
                                            Nux16s alpha, int hint) {
    if (const NuxStatus st = nuxs::checkArgs(len, pSrc, pSrcDst)) return st;
    nuxs::corr::updatePower(pSrc, len, pSrcDst, std::clamp(srcShiftRight, 0, 31), alpha, hint);
    return nuxStsNoErr;
}

}  // extern "C"
