// Multi-rate kernels and plain routines of the states with 64fc taps
// (fir/kernels/mr_kernels.h): 64fc, 32fc, 32sc and 16sc data.
#include "fir/kernels/mr_body.h"

namespace nuxs::fir {
template struct MrComplex<Nux64fc, Nux64fc>;
template struct MrComplex<Nux64fc, Nux32fc>;
template struct MrComplex<Nux64fc, Nux32sc>;
template struct MrComplex<Nux64fc, Nux16sc>;
}  // namespace nuxs::fir
