// The multi-rate hand-over before the multi-rate family exists: no
// constructor can yet give a state a multi-rate id, so a record that carries
// one is not a state this library built.
#include "fir/state.h"

namespace nuxs::fir {

#define NUXS_FIR_MR_STUB(T)                                                                                  \
    NuxStatus multiRateFilter(State*, const T*, T*, int) { return nuxStsContextMatchErr; }                   \
    NuxStatus multiRateFilterInPlace(State*, T*, int) { return nuxStsContextMatchErr; }                      \
    NuxStatus multiRateSetTaps(State*, const T*) { return nuxStsContextMatchErr; }
NUXS_FIR_MR_STUB(Nux32f)
NUXS_FIR_MR_STUB(Nux32fc)
NUXS_FIR_MR_STUB(Nux64f)
NUXS_FIR_MR_STUB(Nux64fc)
#undef NUXS_FIR_MR_STUB

}  // namespace nuxs::fir
