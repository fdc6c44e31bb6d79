// Phase, polar and cartesian forms: argument checks, the choice of phase
// kernel by scale factor, and cartesian to polar through the exported
// magnitude and phase functions.
//
//   Phase        complex source: 64fc, 32fc, 16sc32f      split parts: 64f, 32f, 16s32f
//                integer results: 16sc_Sfs, 16s_Sfs, 32sc_Sfs
//   PolarToCart  32fc, 64fc (complex result), 32f, 64f (split result)
//   CartToPolar  32fc, 64fc (complex source), 32f, 64f (split parts)
#include <cmath>
#include <type_traits>

#include "convert/convert.h"
#include "convert/kernels/cplx_access.h"
#include "convert/kernels/phase_kernels.h"
#include "core/checks.h"

namespace {

using nuxs::checkedRun;

// ---- integer phase -------------------------------------------------------------

// Large negative scale factors, where theta * f no longer fits the kernels'
// 32-bit conversion: per element through the C runtime, rounded half away
// from zero, saturated.  A phase of 0 stays 0 even when f is infinite.
template <class T>
T phaseByRuntime(int re, int im, float f) {
    if (im == 0 && re >= 0) return 0;
    const float p = float(std::atan2(double(im), double(re))) * f;
    const float w = float(p >= 0 ? double(p) + 0.5 : double(p) - 0.5);
    constexpr bool wide = sizeof(T) == 4;
    if (wide ? w >= 2147483648.0f : w > 32767.0f) return wide ? T(2147483647) : T(32767);
    if (wide ? w < -2147483648.0f : w < -32768.0f) return wide ? T(-2147483647 - 1) : T(-32768);
    return T(std::trunc(w));
}

// The work by scale factor; f = 2^-sf rounded to single precision.
template <class T, class Src, class NoSfs, class Sfs>
void integerPhase(const Src& src, T* pDst, int len, int sf, NoSfs noSfs, Sfs sfs) {
    if (sf >= 3) {  // |theta| * 2^-3 < 0.5: every phase rounds to 0
        if constexpr (sizeof(T) == 2)
            nuxsZero_16s(pDst, len);
        else
            nuxsSet_32s(0, pDst, len);
        return;
    }
    if (sf == 0) {
        noSfs();
        return;
    }
    const float f = float(std::pow(2.0, -double(sf)));
    if (sf >= -28) {
        sfs(f);
        return;
    }
    for (int i = 0; i < len; ++i) pDst[i] = phaseByRuntime<T>(src(i).re, src(i).im, f);
}

struct Parts {
    int re, im;
};

void phase16Driver(nuxs::convert::Inter16sc src, Nux16s* pDst, int len, int sf) {
    const Nux16sc* pSrc = src.p;
    integerPhase(
        [&](int i) { return Parts{pSrc[i].re, pSrc[i].im}; }, pDst, len, sf,
        [&] { ownsPhase_16sc_NoSfs(pSrc, pDst, len); }, [&](float f) { ownsPhase_16sc_Sfs(pSrc, pDst, len, f); });
}

void phase16Driver(nuxs::convert::Split16s src, Nux16s* pDst, int len, int sf) {
    const Nux16s* pRe = src.re;
    const Nux16s* pIm = src.im;
    integerPhase(
        [&](int i) { return Parts{pRe[i], pIm[i]}; }, pDst, len, sf, [&] { ownsPhase_16s_NoSfs(pRe, pIm, pDst, len); },
        [&](float f) { ownsPhase_16s_Sfs(pRe, pIm, pDst, len, f); });
}

void phase32scDriver(const Nux32sc* pSrc, Nux32s* pDst, int len, int sf) {
    integerPhase(
        [&](int i) { return Parts{pSrc[i].re, pSrc[i].im}; }, pDst, len, sf,
        [&] { ownsPhase_32sc_NoSfs(pSrc, pDst, len); }, [&](float f) { ownsPhase_32sc_Sfs(pSrc, pDst, len, f); });
}

// ---- cartesian to polar -------------------------------------------------------------
// Every pointer and the length are checked before anything is written, so a
// failed call leaves both destinations untouched.  Then the magnitudes are
// written first and the phases read the sources afterwards.

template <class C, class T>
NuxStatus cartComplex(const C* pSrc, T* pMagn, T* pPhase, int len, NuxStatus (*magnitude)(const C*, T*, int),
                      NuxStatus (*phase)(const C*, T*, int)) {
    NuxStatus s1 = nuxStsNoErr, s2 = nuxStsNoErr;
    const NuxStatus checks = nuxs::checkedRun(
        len, [&] { s1 = magnitude(pSrc, pMagn, len), s2 = phase(pSrc, pPhase, len); }, pSrc, pMagn, pPhase);
    return checks != nuxStsNoErr ? checks : s1 != nuxStsNoErr ? s1 : s2;
}

template <class T>
NuxStatus cartSplit(const T* pRe, const T* pIm, T* pMagn, T* pPhase, int len,
                    NuxStatus (*magnitude)(const T*, const T*, T*, int),
                    NuxStatus (*phase)(const T*, const T*, T*, int)) {
    NuxStatus s1 = nuxStsNoErr, s2 = nuxStsNoErr;
    const NuxStatus checks = nuxs::checkedRun(
        len, [&] { s1 = magnitude(pRe, pIm, pMagn, len), s2 = phase(pRe, pIm, pPhase, len); }, pRe, pIm, pMagn,
        pPhase);
    return checks != nuxStsNoErr ? checks : s1 != nuxStsNoErr ? s1 : s2;
}

}  // namespace

extern "C" {

NUXS_CONVERT_COMPLEX_TO_REAL_FORMS(Phase, phase16Driver)
NUXS_API NuxStatus nuxsPhase_32sc_Sfs(const Nux32sc* pSrc, Nux32s* pDst, int len, int scaleFactor) {
    return checkedRun(len, [&] { phase32scDriver(pSrc, pDst, len, scaleFactor); }, pSrc, pDst);
}

NUXS_API NuxStatus nuxsPolarToCart_32fc(const Nux32f* pSrcMagn, const Nux32f* pSrcPhase, Nux32fc* pDst, int len) {
    return checkedRun(len, [&] { ownsPolarToCart_32fc(pSrcMagn, pSrcPhase, pDst, len); }, pDst, pSrcMagn, pSrcPhase);
}
NUXS_API NuxStatus nuxsPolarToCart_64fc(const Nux64f* pSrcMagn, const Nux64f* pSrcPhase, Nux64fc* pDst, int len) {
    return checkedRun(len, [&] { ownsPolarToCart_64fc(pSrcMagn, pSrcPhase, pDst, len); }, pDst, pSrcMagn, pSrcPhase);
}
NUXS_API NuxStatus nuxsPolarToCart_32f(const Nux32f* pSrcMagn, const Nux32f* pSrcPhase, Nux32f* pDstRe,
                                       Nux32f* pDstIm, int len) {
    return checkedRun(
        len, [&] { ownsPolarToCart_32f(pSrcMagn, pSrcPhase, pDstRe, pDstIm, len); }, pSrcMagn, pSrcPhase, pDstRe,
        pDstIm);
}
NUXS_API NuxStatus nuxsPolarToCart_64f(const Nux64f* pSrcMagn, const Nux64f* pSrcPhase, Nux64f* pDstRe,
                                       Nux64f* pDstIm, int len) {
    return checkedRun(
        len, [&] { ownsPolarToCart_64f(pSrcMagn, pSrcPhase, pDstRe, pDstIm, len); }, pSrcMagn, pSrcPhase, pDstRe,
        pDstIm);
}

NUXS_API NuxStatus nuxsCartToPolar_32fc(const Nux32fc* pSrc, Nux32f* pDstMagn, Nux32f* pDstPhase, int len) {
    return cartComplex(pSrc, pDstMagn, pDstPhase, len, nuxsMagnitude_32fc, nuxsPhase_32fc);
}
NUXS_API NuxStatus nuxsCartToPolar_64fc(const Nux64fc* pSrc, Nux64f* pDstMagn, Nux64f* pDstPhase, int len) {
    return cartComplex(pSrc, pDstMagn, pDstPhase, len, nuxsMagnitude_64fc, nuxsPhase_64fc);
}
NUXS_API NuxStatus nuxsCartToPolar_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstMagn,
                                       Nux32f* pDstPhase, int len) {
    return cartSplit(pSrcRe, pSrcIm, pDstMagn, pDstPhase, len, nuxsMagnitude_32f, nuxsPhase_32f);
}
NUXS_API NuxStatus nuxsCartToPolar_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstMagn,
                                       Nux64f* pDstPhase, int len) {
    return cartSplit(pSrcRe, pSrcIm, pDstMagn, pDstPhase, len, nuxsMagnitude_64f, nuxsPhase_64f);
}

}  // extern "C"
