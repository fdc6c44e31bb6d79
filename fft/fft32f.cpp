// Single-precision FFT transforms of the three kinds.
//
//   nuxsFFTFwd_CToC_32fc    nuxsFFTInv_CToC_32fc    interleaved complex
//   nuxsFFTFwd_CToC_32f     nuxsFFTInv_CToC_32f     split complex
//   nuxsFFTFwd_RToPerm_32f  nuxsFFTInv_PermToR_32f  real, Perm: R0, R(N/2), R1, I1, ...
//   nuxsFFTFwd_RToPack_32f  nuxsFFTInv_PackToR_32f  real, Pack: R0, R1, I1, ..., R(N/2)
//   nuxsFFTFwd_RToCCS_32f   nuxsFFTInv_CCSToR_32f   real, CCS:  R0, 0, R1, I1, ..., R(N/2), 0
//
// Routes of the interleaved form by order: 0..3 a straight-line kernel
// (scaling inside); 4..15 the radix-4 kernel, which gathers in bit-reversed
// order itself; 16 the permutation and one blocked pass; 17..27 the
// permutation and the large-order driver (scaling inside, leaf by leaf).  The
// other orders do one scaling pass at the end when the direction asks for
// it.  The split form: 4..16 the split radix-4 kernel (gathering itself),
// then one scaling pass per vector; 17..27 each vector permuted (in place or
// copied) and the large-order driver.  A real transform of order n takes its
// samples in pairs as N/2 complex values, transformed by the complex route of
// order n - 1 and recombined (forward), or recombined and then transformed
// (inverse); orders 0..3 run the real straight-line kernels.  Every real form
// computes in Perm positions and rearranges in place.
#include "fft/fft32f.h"
#include "fft/fft_entry.h"

extern "C" {

NUXS_FFT_COMPLEX_EXPORTS(32, nuxs::fft::Prec32)
NUXS_FFT_REAL_EXPORTS(32, nuxs::fft::Prec32)

}  // extern "C"
