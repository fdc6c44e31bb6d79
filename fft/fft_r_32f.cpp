// Real FFT of 32f data, N = 2^order samples, with the three spectrum layouts.
//
//   nuxsFFTFwd_RToPerm_32f   nuxsFFTInv_PermToR_32f   Perm: R0, R(N/2), R1, I1, ...
//   nuxsFFTFwd_RToPack_32f   nuxsFFTInv_PackToR_32f   Pack: R0, R1, I1, ..., R(N/2)
//   nuxsFFTFwd_RToCCS_32f    nuxsFFTInv_CCSToR_32f    CCS:  R0, 0, R1, I1, ..., R(N/2), 0
//
// Orders 0..3 run the real straight-line kernels.  Above, the samples are
// taken in pairs as N/2 complex values, transformed by the complex route of
// order - 1 (scaled in one pass up to order 17, in the leaves of the large
// plans above) and recombined (forward), or recombined and then transformed
// (inverse).  Every form computes in Perm positions and rearranges in place.
#include "fft/fft32f.h"
#include "fft/fft_entry.h"

using namespace nuxs::fft;

extern "C" {

#define NUXS_REAL_FFT(name, fn, layout)                                                                \
    NUXS_API NuxStatus name(const Nux32f* pSrc, Nux32f* pDst, const NuxsFFTSpec_R_32f* pSpec, Nux8u* pBuffer) { \
        return fn<Prec32, layout>(pSrc, pDst, pSpec, pBuffer);                                         \
    }
NUXS_REAL_FFT(nuxsFFTFwd_RToPerm_32f, realForward, Layout::Perm)
NUXS_REAL_FFT(nuxsFFTFwd_RToPack_32f, realForward, Layout::Pack)
NUXS_REAL_FFT(nuxsFFTFwd_RToCCS_32f, realForward, Layout::CCS)
NUXS_REAL_FFT(nuxsFFTInv_PermToR_32f, realInverse, Layout::Perm)
NUXS_REAL_FFT(nuxsFFTInv_PackToR_32f, realInverse, Layout::Pack)
NUXS_REAL_FFT(nuxsFFTInv_CCSToR_32f, realInverse, Layout::CCS)
#undef NUXS_REAL_FFT

}  // extern "C"
