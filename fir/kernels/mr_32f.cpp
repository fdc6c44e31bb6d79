// Multi-rate kernels and plain routines of the states with 32f and 32fc taps
// (fir/kernels/mr_kernels.h): 32f and 16s data, 32fc and 16sc data.
#include "fir/kernels/mr_body.h"

namespace nuxs::fir {
template struct MrReal<Nux32f, Nux32f>;
template struct MrReal<Nux32f, Nux16s>;
template struct MrComplex<Nux32fc, Nux32fc>;
template struct MrComplex<Nux32fc, Nux16sc>;
}  // namespace nuxs::fir
