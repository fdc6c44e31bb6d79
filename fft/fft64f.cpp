// Double-precision FFT transforms of the three kinds.
//
//   nuxsFFTFwd_CToC_64fc    nuxsFFTInv_CToC_64fc    interleaved complex
//   nuxsFFTFwd_CToC_64f     nuxsFFTInv_CToC_64f     split complex
//   nuxsFFTFwd_RToPerm_64f  nuxsFFTInv_PermToR_64f  real, Perm: R0, R(N/2), R1, I1, ...
//   nuxsFFTFwd_RToPack_64f  nuxsFFTInv_PackToR_64f  real, Pack: R0, R1, I1, ..., R(N/2)
//   nuxsFFTFwd_RToCCS_64f   nuxsFFTInv_CCSToR_64f   real, CCS:  R0, 0, R1, I1, ..., R(N/2), 0
//
// Routes by complex order: 0..3 a straight-line kernel (scaling inside);
// 4..14 the radix-4 whole-transform kernel, which gathers in bit-reversed
// order itself, then one scaling pass; 15..26 the permutation and the
// large-order driver, which scales its leaf blocks.  A real transform of
// order n runs the complex route of order n - 1 on its sample pairs.
#include "fft/fft64f.h"
#include "fft/fft_entry.h"

extern "C" {

NUXS_FFT_COMPLEX_EXPORTS(64, nuxs::fft::Prec64)
NUXS_FFT_REAL_EXPORTS(64, nuxs::fft::Prec64)

}  // extern "C"
