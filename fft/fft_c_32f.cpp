// Split complex FFT of 32f data (separate real and imaginary vectors).
//
//   nuxsFFTFwd_CToC_32f   forward
//   nuxsFFTInv_CToC_32f   inverse
//
// Routes by order: 0..3 a straight-line kernel; 4..16 the split radix-4
// kernel (gathering in bit-reversed order itself), then one scaling pass per
// vector; 17..27 each vector permuted (in place or copied) and the
// large-order driver, which scales its leaves.
#include "fft/fft32f.h"
#include "fft/fft_entry.h"

using namespace nuxs::fft;

extern "C" {

NUXS_API NuxStatus nuxsFFTFwd_CToC_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm,
                                       const NuxsFFTSpec_C_32f* pSpec, Nux8u* pBuffer) {
    return cToCSplit<Prec32, false>(pSrcRe, pSrcIm, pDstRe, pDstIm, pSpec, pBuffer);
}
NUXS_API NuxStatus nuxsFFTInv_CToC_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm,
                                       const NuxsFFTSpec_C_32f* pSpec, Nux8u* pBuffer) {
    return cToCSplit<Prec32, true>(pSrcRe, pSrcIm, pDstRe, pDstIm, pSpec, pBuffer);
}

}  // extern "C"
