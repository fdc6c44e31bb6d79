// One-sample filtering of single-rate states (kernels in fir/kernels/one.h):
//
//   nuxsFIROne_32f            (src, pDstVal, pState)                FI01
//   nuxsFIROne_32fc           (src, pDstVal, pState)                FI02
//   nuxsFIROne32f_16s_Sfs     (src, pDstVal, pState, scaleFactor)   FI05
//   nuxsFIROne32fc_16sc_Sfs   (src, pDstVal, pState, scaleFactor)   FI06
//   nuxsFIROne_64f            (src, pDstVal, pState)                FI13
//   nuxsFIROne_64fc           (src, pDstVal, pState)                FI14
//   nuxsFIROne64f_32f         (src, pDstVal, pState)                FI17
//   nuxsFIROne64fc_32fc       (src, pDstVal, pState)                FI18
//   nuxsFIROne64f_32s_Sfs     (src, pDstVal, pState, scaleFactor)   FI21
//   nuxsFIROne64fc_32sc_Sfs   (src, pDstVal, pState, scaleFactor)   FI22
//   nuxsFIROne64f_16s_Sfs     (src, pDstVal, pState, scaleFactor)   FI25
//   nuxsFIROne64fc_16sc_Sfs   (src, pDstVal, pState, scaleFactor)   FI26
//
// Checks: the state, then the output pointer (-8); any id but the pair's
// single-rate one, the multi-rate id included (-17).
#include "core/checks.h"
#include "fir/kernels/one.h"

using namespace nuxs::fir;

namespace {

inline NuxStatus check(const void* pState, const void* pDstVal, Nux32u id) {
    if (nuxs::anyNull(pState, pDstVal)) return nuxStsNullPtrErr;
    if (static_cast<const State*>(pState)->id != id) return nuxStsContextMatchErr;
    return nuxStsNoErr;
}

inline State* st(void* p) { return static_cast<State*>(p); }

}  // namespace

extern "C" {

#define NUXS_FIR_ONE(sfx, D, id, call)                                                      \
    NUXS_API NuxStatus nuxsFIROne##sfx(D src, D* pDstVal, NuxsFIRState##sfx* pState) {      \
        if (const NuxStatus s = check(pState, pDstVal, id); s != nuxStsNoErr) return s;    \
        return call;                                                                        \
    }
NUXS_FIR_ONE(_32f, Nux32f, kFI01, (ownsFIROne_32f(st(pState), src, pDstVal), nuxStsNoErr))
NUXS_FIR_ONE(_32fc, Nux32fc, kFI02, (ownsFIROne_32fc(st(pState), src.re, src.im, pDstVal), nuxStsNoErr))
NUXS_FIR_ONE(_64f, Nux64f, kFI13, ownsFIROne_64f(st(pState), src, pDstVal))
NUXS_FIR_ONE(_64fc, Nux64fc, kFI14, ownsFIROne_64fc(st(pState), src.re, src.im, pDstVal))
NUXS_FIR_ONE(64f_32f, Nux32f, kFI17, ownsFIROne64f_32f(st(pState), src, pDstVal))
NUXS_FIR_ONE(64fc_32fc, Nux32fc, kFI18, ownsFIROne64fc_32fc(st(pState), src.re, src.im, pDstVal))
#undef NUXS_FIR_ONE

#define NUXS_FIR_ONE_SFS(sfx, D, id, call)                                                                      \
    NUXS_API NuxStatus nuxsFIROne##sfx##_Sfs(D src, D* pDstVal, NuxsFIRState##sfx* pState, int scaleFactor) {   \
        if (const NuxStatus s = check(pState, pDstVal, id); s != nuxStsNoErr) return s;                        \
        return call;                                                                                            \
    }
NUXS_FIR_ONE_SFS(32f_16s, Nux16s, kFI05, (ownsFIROne32f_16s_Sfs(st(pState), src, pDstVal, scaleFactor), nuxStsNoErr))
NUXS_FIR_ONE_SFS(32fc_16sc, Nux16sc, kFI06,
                 (ownsFIROne32fc_16sc_Sfs(st(pState), nuxsBits<Nux32u>(src), pDstVal, scaleFactor), nuxStsNoErr))
NUXS_FIR_ONE_SFS(64f_32s, Nux32s, kFI21, ownsFIROne64f_32s_Sfs(st(pState), src, pDstVal, scaleFactor))
NUXS_FIR_ONE_SFS(64fc_32sc, Nux32sc, kFI22, ownsFIROne64fc_32sc_Sfs(st(pState), src.re, src.im, pDstVal, scaleFactor))
NUXS_FIR_ONE_SFS(64f_16s, Nux16s, kFI25, ownsFIROne64f_16s_Sfs(st(pState), src, pDstVal, scaleFactor))
NUXS_FIR_ONE_SFS(64fc_16sc, Nux16sc, kFI26,
                 ownsFIROne64fc_16sc_Sfs(st(pState), nuxsBits<Nux32u>(src), pDstVal, scaleFactor))
#undef NUXS_FIR_ONE_SFS

}  // extern "C"
