// Sums and means.
//
//   Sum, Mean:  32f (hint), 32fc (hint), 64f, 64fc
//   Sum:        16s32s_Sfs, 16sc32sc_Sfs, 16s_Sfs, 16sc_Sfs, 32s_Sfs
//   Mean:       16s_Sfs, 16sc_Sfs
#include <cmath>

#include "core/checks.h"
#include "core/sfs.h"
#include "core/x87.h"
#include "stats/stats.h"

namespace {

using nuxs::checkArgs;
using nuxs::stats::put;

// S * 2^-sf exactly (the factor is a power of two); beyond the double range
// the value becomes 0 or an infinity of the sign of S, which the callers
// saturate.  Clamping sf keeps the negation defined and changes no result.
inline double scaled(double s, int sf) {
    const int k = sf < -4096 ? -4096 : sf > 4096 ? 4096 : sf;
    return std::ldexp(s, -k);
}

// Rounding under the caller's MXCSR rounding mode, then saturation.
inline Nux32s toInt32(double v) {
    if (v > 2147483647.0) return 2147483647;
    if (v < -2147483648.0) return -2147483647 - 1;
    return _mm_cvtsd_si32(_mm_set_sd(v));
}
inline Nux16s toInt16(double v) {
    if (v > 32767.0) return 32767;
    if (v < -32768.0) return -32768;
    return Nux16s(_mm_cvtsd_si32(_mm_set_sd(v)));
}

}  // namespace

extern "C" {

// ---- floating point ------------------------------------------------------------------
NUXS_API NuxStatus nuxsSum_32f(const Nux32f* pSrc, int len, Nux32f* pSum, int hint) {
    if (const NuxStatus st = checkArgs(len, pSrc, pSum)) return st;
    put(pSum, nuxs::x87::toFloat(ownsSum_32f(pSrc, len, hint)));
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsSum_32fc(const Nux32fc* pSrc, int len, Nux32fc* pSum, int hint) {
    if (const NuxStatus st = checkArgs(len, pSrc, pSum)) return st;
    double s[2];
    ownsSum_32fc(pSrc, len, s, hint);
    put(pSum, Nux32fc{float(s[0]), float(s[1])});
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsSum_64f(const Nux64f* pSrc, int len, Nux64f* pSum) {
    if (const NuxStatus st = checkArgs(len, pSrc, pSum)) return st;
    put(pSum, ownsSum_64f(pSrc, len));
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsSum_64fc(const Nux64fc* pSrc, int len, Nux64fc* pSum) {
    if (const NuxStatus st = checkArgs(len, pSrc, pSum)) return st;
    ownsSum_64fc(pSrc, len, pSum);
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsMean_32f(const Nux32f* pSrc, int len, Nux32f* pMean, int hint) {
    if (const NuxStatus st = checkArgs(len, pSrc, pMean)) return st;
    // The x87 total rounded to double by the x87 unit, then an SSE2 division.
    const double total = double(ownsSum_32f(pSrc, len, hint));
    put(pMean, float(total / double(len)));
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsMean_32fc(const Nux32fc* pSrc, int len, Nux32fc* pMean, int hint) {
    if (const NuxStatus st = checkArgs(len, pSrc, pMean)) return st;
    double s[2];
    ownsSum_32fc(pSrc, len, s, hint);
    // The real quotient is rounded to float by SSE, the imaginary one by an x87 store.
    put(pMean, Nux32fc{float(s[0] / double(len)), nuxs::x87::toFloat(s[1] / double(len))});
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsMean_64f(const Nux64f* pSrc, int len, Nux64f* pMean) {
    if (const NuxStatus st = checkArgs(len, pSrc, pMean)) return st;
    put(pMean, double((long double)ownsSum_64f(pSrc, len) / (long double)len));
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsMean_64fc(const Nux64fc* pSrc, int len, Nux64fc* pMean) {
    if (const NuxStatus st = checkArgs(len, pSrc, pMean)) return st;
    // A multiplication by the rounded reciprocal: it can differ in the last
    // bit from a division by len.
    const double r = 1.0 / double(len);
    const NuxStatus st = nuxsSum_64fc(pSrc, len, pMean);
    Nux64fc m = nuxs::stats::get(pMean);
    m.re *= r;
    m.im *= r;
    put(pMean, m);
    return st;
}

// ---- integers ------------------------------------------------------------------------
NUXS_API NuxStatus nuxsSum_16s32s_Sfs(const Nux16s* pSrc, int len, Nux32s* pSum, int scaleFactor) {
    if (const NuxStatus st = checkArgs(len, pSrc, pSum)) return st;
    put(pSum, toInt32(scaled(double(nuxs::stats::sum16s(pSrc, std::size_t(len))), scaleFactor)));
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsSum_16sc32sc_Sfs(const Nux16sc* pSrc, int len, Nux32sc* pSum, int scaleFactor) {
    if (const NuxStatus st = checkArgs(len, pSrc, pSum)) return st;
    std::int64_t re, im;
    nuxs::stats::sum16sc(pSrc, std::size_t(len), &re, &im);
    put(pSum, Nux32sc{toInt32(scaled(double(re), scaleFactor)), toInt32(scaled(double(im), scaleFactor))});
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsSum_16s_Sfs(const Nux16s* pSrc, int len, Nux16s* pSum, int scaleFactor) {
    if (const NuxStatus st = checkArgs(len, pSrc, pSum)) return st;
    Nux32s s;
    nuxsSum_16s32s_Sfs(pSrc, len, &s, scaleFactor);
    put(pSum, nuxs::sfs::saturate<Nux16s>(s));
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsSum_16sc_Sfs(const Nux16sc* pSrc, int len, Nux16sc* pSum, int scaleFactor) {
    if (const NuxStatus st = checkArgs(len, pSrc, pSum)) return st;
    Nux32sc s;
    nuxsSum_16sc32sc_Sfs(pSrc, len, &s, scaleFactor);
    put(pSum, Nux16sc{nuxs::sfs::saturate<Nux16s>(s.re), nuxs::sfs::saturate<Nux16s>(s.im)});
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsSum_32s_Sfs(const Nux32s* pSrc, int len, Nux32s* pSum, int scaleFactor) {
    if (const NuxStatus st = checkArgs(len, pSrc, pSum)) return st;
    put(pSum, nuxs::sfs::scale<Nux32s, std::int64_t>(nuxs::stats::sum32s(pSrc, std::size_t(len)), scaleFactor));
    return nuxStsNoErr;
}

// The scaled sum is divided by len and rounded once more, to an integer.
NUXS_API NuxStatus nuxsMean_16s_Sfs(const Nux16s* pSrc, int len, Nux16s* pMean, int scaleFactor) {
    if (const NuxStatus st = checkArgs(len, pSrc, pMean)) return st;
    const double v = scaled(double(nuxs::stats::sum16s(pSrc, std::size_t(len))), scaleFactor);
    put(pMean, toInt16(v / double(len)));
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsMean_16sc_Sfs(const Nux16sc* pSrc, int len, Nux16sc* pMean, int scaleFactor) {
    if (const NuxStatus st = checkArgs(len, pSrc, pMean)) return st;
    std::int64_t re, im;
    nuxs::stats::sum16sc(pSrc, std::size_t(len), &re, &im);
    put(pMean, Nux16sc{toInt16(scaled(double(re), scaleFactor) / double(len)),
                       toInt16(scaled(double(im), scaleFactor) / double(len))});
    return nuxStsNoErr;
}

}  // extern "C"
