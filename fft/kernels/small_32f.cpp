// The 36 straight-line transforms of orders 0..3 for single-precision data
// and the kernel table the entry points pick them from (the bodies are shared
// with the double-precision kernels).
#include "fft/fft32f.h"
#include "fft/kernels/small_fft.h"

using namespace nuxs::fft::small;

NUXS_SMALL_FFT_KERNELS(32f, Nux32f)
