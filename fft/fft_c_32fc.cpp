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
#include "fft/fft_internal.h"

using namespace nuxs::fft;

namespace {

template <bool Inv>
NuxStatus cToC(const Nux32fc* pSrc, Nux32fc* pDst, const NuxsFFTSpec_C_32fc* pSpec, Nux8u* pBuffer) {
    NuxStatus st = checkSpec(pSpec, kIdC_32fc);
    if (st != nuxStsNoErr) return st;
    if (anyNull(pSrc, pDst)) return nuxStsNullPtrErr;
    const auto* spec = reinterpret_cast<const FFTSpec_32f*>(pSpec);
    const float* src = &pSrc->re;
    float* dst = &pDst->re;
    const int order = spec->order;
    const bool scaled = Inv ? spec->invScaled : spec->fwdScaled;
    if (order <= kSmallOrderMax) {
        (Inv ? ownsFFTSmallTable_32f.cInv : ownsFFTSmallTable_32f.cFwd).run(order, scaled, spec->scale, src, dst);
        return nuxStsNoErr;
    }
    WorkBuffer buf;
    if ((st = buf.acquire(pBuffer, spec->bufSize)) != nuxStsNoErr) return st;
    if (complexRoute_32fc<Inv>(spec, src, dst, order, buf.floats()) && scaled)
        ownsMulC_32f_I(spec->scale, dst, 2 << order);
    return nuxStsNoErr;
}

}  // namespace

extern "C" {

NUXS_API NuxStatus nuxsFFTFwd_CToC_32fc(const Nux32fc* pSrc, Nux32fc* pDst, const NuxsFFTSpec_C_32fc* pSpec,
                                        Nux8u* pBuffer) {
    return cToC<false>(pSrc, pDst, pSpec, pBuffer);
}
NUXS_API NuxStatus nuxsFFTInv_CToC_32fc(const Nux32fc* pSrc, Nux32fc* pDst, const NuxsFFTSpec_C_32fc* pSpec,
                                        Nux8u* pBuffer) {
    return cToC<true>(pSrc, pDst, pSpec, pBuffer);
}

}  // extern "C"
