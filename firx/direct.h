// The argument checks and the in-place temporary that the direct forms share
// (floating-point taps and integer taps alike).
#pragma once

#include "core/checks.h"
#include "firx/firx.h"

namespace nuxs::firx {

// Taps (-8), their count (-26), the delay line and the index pointer (-8),
// the index in [0, tapsLen) (-24): the single-rate checks after the vectors
// and numIters.
template <class Tp, class D>
NuxStatus checkWindow(const Tp* pTaps, int tapsLen, const D* pDlyLine, const int* pIdx) {
    if (pTaps == nullptr) return nuxStsNullPtrErr;
    if (tapsLen < 1) return nuxStsFIRLenErr;
    if (nuxs::anyNull(pDlyLine, pIdx)) return nuxStsNullPtrErr;
    if (*pIdx < 0 || *pIdx >= tapsLen) return nuxStsDlyLineIndexErr;
    return nuxStsNoErr;
}

// The multi-rate checks after the vectors and numIters: taps (-8), tapsLen
// (-26), the factors (-29), the phases (-28), the delay line (-8).
template <class Tp, class D>
NuxStatus checkMultiRate(const Tp* pTaps, int tapsLen, int upFactor, int upPhase, int downFactor, int downPhase,
                         const D* pDlyLine) {
    if (pTaps == nullptr) return nuxStsNullPtrErr;
    if (const NuxStatus st = checkMultiRateShape(tapsLen, upFactor, downFactor)) return st;
    if (const NuxStatus st = checkMultiRatePhases(upFactor, upPhase, downFactor, downPhase)) return st;
    if (pDlyLine == nullptr) return nuxStsNullPtrErr;
    return nuxStsNoErr;
}

}  // namespace nuxs::firx
