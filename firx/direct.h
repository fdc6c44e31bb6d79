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
    if (tapsLen < 1) return nuxStsFIRLenErr;
    if (upFactor < 1 || downFactor < 1) return nuxStsFIRMRFactorErr;
    if (upPhase < 0 || upPhase >= upFactor || downPhase < 0 || downPhase >= downFactor) return nuxStsFIRMRPhaseErr;
    if (pDlyLine == nullptr) return nuxStsNullPtrErr;
    return nuxStsNoErr;
}

// The in-place multi-rate forms read numIters*D samples from the vector and
// write numIters*U into it: run(copy, vector) on a copy of the input from the
// library allocator (-9 when it cannot be had or when the count exceeds a
// signed 32-bit count; the vector is then unchanged).
template <class D, class Run>
NuxStatus withInputCopy(D* pSrcDst, std::int64_t inputs, Run&& run) {
    if (inputs > 0x7FFFFFFF) return nuxStsMemAllocErr;
    D* copy = static_cast<D*>(ownsMalloc(int(inputs), sizeof(D)));
    if (copy == nullptr) return nuxStsMemAllocErr;
    copyElems(pSrcDst, copy, inputs);
    run(copy, pSrcDst);
    nuxsFree(copy);
    return nuxStsNoErr;
}

}  // namespace nuxs::firx
