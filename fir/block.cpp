// Block filtering of the taps' own data types:
//
//   nuxsFIR_32f    nuxsFIR_32f_I     FI01 single-rate, FI03 multi-rate
//   nuxsFIR_32fc   nuxsFIR_32fc_I    FI02, FI04
//   nuxsFIR_64f    nuxsFIR_64f_I     FI13, FI15
//   nuxsFIR_64fc   nuxsFIR_64fc_I    FI14, FI16
//
// Checks: the state and the vectors (-8), numIters (-6), then the id:
// single-rate states go to the FFT path when 1 <= fftLen < numIters and to
// the direct path otherwise (fir/single_rate.h), multi-rate states to the
// multi-rate family, any other id -17.
#include "core/checks.h"
#include "fir/single_rate.h"
#include "fir/state.h"

using namespace nuxs::fir;

namespace {

template <class Tp>
NuxStatus filter(const Tp* pSrc, Tp* pDst, int numIters, void* pState, Nux32u idSingle, Nux32u idMulti) {
    if (const NuxStatus st = nuxs::checkArgs(numIters, pSrc, pDst, pState)) return st;
    State* s = static_cast<State*>(pState);
    if (s->id == idSingle) return singleRate(s, pSrc, pDst, numIters);
    if (s->id == idMulti) return multiRateFilter(s, pSrc, pDst, numIters);
    return nuxStsContextMatchErr;
}

template <class Tp>
NuxStatus filterInPlace(Tp* pSrcDst, int numIters, void* pState, Nux32u idSingle, Nux32u idMulti) {
    if (const NuxStatus st = nuxs::checkArgs(numIters, pSrcDst, pState)) return st;
    State* s = static_cast<State*>(pState);
    if (s->id == idSingle) return singleRateInPlace(s, pSrcDst, numIters);
    if (s->id == idMulti) return multiRateFilterInPlace(s, pSrcDst, numIters);
    return nuxStsContextMatchErr;
}

}  // namespace

extern "C" {

#define NUXS_FIR_BLOCK(sfx, Tp, idSingle, idMulti)                                                            \
    NUXS_API NuxStatus nuxsFIR##sfx(const Tp* pSrc, Tp* pDst, int numIters, NuxsFIRState##sfx* pState) {      \
        return filter(pSrc, pDst, numIters, pState, idSingle, idMulti);                                      \
    }                                                                                                        \
    NUXS_API NuxStatus nuxsFIR##sfx##_I(Tp* pSrcDst, int numIters, NuxsFIRState##sfx* pState) {               \
        return filterInPlace(pSrcDst, numIters, pState, idSingle, idMulti);                                  \
    }
NUXS_FIR_BLOCK(_32f, Nux32f, kFI01, kFI03)
NUXS_FIR_BLOCK(_32fc, Nux32fc, kFI02, kFI04)
NUXS_FIR_BLOCK(_64f, Nux64f, kFI13, kFI15)
NUXS_FIR_BLOCK(_64fc, Nux64fc, kFI14, kFI16)
#undef NUXS_FIR_BLOCK

}  // extern "C"
