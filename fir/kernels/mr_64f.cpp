// Multi-rate kernels and plain routines of the states with 64f taps
// (fir/kernels/mr_kernels.h): 64f, 32f, 32s and 16s data.
#include "fir/kernels/mr_body.h"

namespace nuxs::fir {
template struct MrReal<Nux64f, Nux64f>;
template struct MrReal<Nux64f, Nux32f>;
template struct MrReal<Nux64f, Nux32s>;
template struct MrReal<Nux64f, Nux16s>;
}  // namespace nuxs::fir
