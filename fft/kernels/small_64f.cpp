// The 36 straight-line transforms of orders 0..3 for double-precision data and
// the kernel table the entry points pick them from (the bodies are shared
// with the single-precision kernels).
#include "fft/fft64f.h"
#include "fft/kernels/small_fft.h"

using namespace nuxs::fft::small;

NUXS_SMALL_FFT_KERNELS(64f, Nux64f)
