// Block filtering of data of another type than the taps, single-rate
// (fir/data_types.h) and multi-rate (fir/mr_filter.h):
//
//   nuxsFIR32f_16s_Sfs     nuxsFIR32f_16s_ISfs     FI05 single-rate, FI07 multi-rate
//   nuxsFIR32fc_16sc_Sfs   nuxsFIR32fc_16sc_ISfs   FI06, FI08
//   nuxsFIR64f_32f         nuxsFIR64f_32f_I        FI17, FI19
//   nuxsFIR64fc_32fc       nuxsFIR64fc_32fc_I      FI18, FI20
//   nuxsFIR64f_32s_Sfs     nuxsFIR64f_32s_ISfs     FI21, FI23
//   nuxsFIR64fc_32sc_Sfs   nuxsFIR64fc_32sc_ISfs   FI22, FI24
//   nuxsFIR64f_16s_Sfs     nuxsFIR64f_16s_ISfs     FI25, FI27
//   nuxsFIR64fc_16sc_Sfs   nuxsFIR64fc_16sc_ISfs   FI26, FI28
//
// Checks: the state and the vectors (-8), numIters (-6), then the id: the
// pair's single-rate id goes to the FFT path when 1 <= fftLen < numIters
// and to the direct blocks otherwise, its multi-rate id to the multi-rate
// routines, any other id -17.  scaleFactor is not checked.
#include "core/checks.h"
#include "fir/data_types.h"
#include "fir/mr_filter.h"

using namespace nuxs::fir;

namespace {

template <class Tp, class D>
NuxStatus filter(const D* pSrc, D* pDst, int numIters, void* pState, int sf, Nux32u idSingle, Nux32u idMulti) {
    if (const NuxStatus st = nuxs::checkArgs(numIters, pSrc, pDst, pState)) return st;
    State* s = static_cast<State*>(pState);
    if (s->id == idSingle) return singleRateData<Tp>(s, pSrc, pDst, numIters, sf);
    if (s->id == idMulti) return multiRate<Tp>(s, pSrc, pDst, numIters, sf);
    return nuxStsContextMatchErr;
}

template <class Tp, class D>
NuxStatus filterInPlace(D* pSrcDst, int numIters, void* pState, int sf, Nux32u idSingle, Nux32u idMulti) {
    if (const NuxStatus st = nuxs::checkArgs(numIters, pSrcDst, pState)) return st;
    State* s = static_cast<State*>(pState);
    if (s->id == idSingle) return singleRateDataInPlace<Tp>(s, pSrcDst, numIters, sf);
    if (s->id == idMulti) return multiRateInPlace<Tp>(s, pSrcDst, numIters, sf);
    return nuxStsContextMatchErr;
}

}  // namespace

extern "C" {

#define NUXS_FIR_DATA_SFS(sfx, Tp, D, idSingle, idMulti)                                                          \
    NUXS_API NuxStatus nuxsFIR##sfx##_Sfs(const D* pSrc, D* pDst, int numIters, NuxsFIRState##sfx* pState,       \
                                         int scaleFactor) {                                                      \
        return filter<Tp>(pSrc, pDst, numIters, pState, scaleFactor, idSingle, idMulti);                        \
    }                                                                                                            \
    NUXS_API NuxStatus nuxsFIR##sfx##_ISfs(D* pSrcDst, int numIters, NuxsFIRState##sfx* pState, int scaleFactor) { \
        return filterInPlace<Tp>(pSrcDst, numIters, pState, scaleFactor, idSingle, idMulti);                     \
    }
NUXS_FIR_DATA_SFS(32f_16s, Nux32f, Nux16s, kFI05, kFI07)
NUXS_FIR_DATA_SFS(32fc_16sc, Nux32fc, Nux16sc, kFI06, kFI08)
NUXS_FIR_DATA_SFS(64f_32s, Nux64f, Nux32s, kFI21, kFI23)
NUXS_FIR_DATA_SFS(64fc_32sc, Nux64fc, Nux32sc, kFI22, kFI24)
NUXS_FIR_DATA_SFS(64f_16s, Nux64f, Nux16s, kFI25, kFI27)
NUXS_FIR_DATA_SFS(64fc_16sc, Nux64fc, Nux16sc, kFI26, kFI28)
#undef NUXS_FIR_DATA_SFS

#define NUXS_FIR_DATA_FLOAT(sfx, Tp, D, idSingle, idMulti)                                                       \
    NUXS_API NuxStatus nuxsFIR##sfx(const D* pSrc, D* pDst, int numIters, NuxsFIRState##sfx* pState) {          \
        return filter<Tp>(pSrc, pDst, numIters, pState, 0, idSingle, idMulti);                                  \
    }                                                                                                            \
    NUXS_API NuxStatus nuxsFIR##sfx##_I(D* pSrcDst, int numIters, NuxsFIRState##sfx* pState) {                   \
        return filterInPlace<Tp>(pSrcDst, numIters, pState, 0, idSingle, idMulti);                               \
    }
NUXS_FIR_DATA_FLOAT(64f_32f, Nux64f, Nux32f, kFI17, kFI19)
NUXS_FIR_DATA_FLOAT(64fc_32fc, Nux64fc, Nux32fc, kFI18, kFI20)
#undef NUXS_FIR_DATA_FLOAT

}  // extern "C"
