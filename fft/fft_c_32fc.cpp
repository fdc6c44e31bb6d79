// Interleaved complex FFT of 32f data.
//
//   nuxsFFTFwd_CToC_32fc   forward
//   nuxsFFTInv_CToC_32fc   inverse
//
// Routes by order: 0..3 a straight-line kernel (scaling inside); 4..15 the
// radix-4 kernel, which gathers in bit-reversed order itself; 16 the
// permutation and one blocked pass; 17..27 the permutation and the
// large-order driver (scaling inside, leaf by leaf).  The other orders do
// one scaling pass at the end when the direction asks for it.
#include "fft/fft32f.h"
#include "fft/fft_entry.h"

using namespace nuxs::fft;

extern "C" {

NUXS_API NuxStatus nuxsFFTFwd_CToC_32fc(const Nux32fc* pSrc, Nux32fc* pDst, const NuxsFFTSpec_C_32fc* pSpec,
                                        Nux8u* pBuffer) {
    return cToC<Prec32, false>(reinterpret_cast<const Nux32f*>(pSrc), reinterpret_cast<Nux32f*>(pDst), pSpec, pBuffer);
}
NUXS_API NuxStatus nuxsFFTInv_CToC_32fc(const Nux32fc* pSrc, Nux32fc* pDst, const NuxsFFTSpec_C_32fc* pSpec,
                                        Nux8u* pBuffer) {
    return cToC<Prec32, true>(reinterpret_cast<const Nux32f*>(pSrc), reinterpret_cast<Nux32f*>(pDst), pSpec, pBuffer);
}

}  // extern "C"
