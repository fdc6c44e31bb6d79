// Split complex FFT of 32f data (separate real and imaginary vectors).
//
//   nuxsFFTFwd_CToC_32f   forward
//   nuxsFFTInv_CToC_32f   inverse
//
// Routes by order: 0..3 a straight-line kernel; 4..16 the split radix-4
// kernel (gathering in bit-reversed order itself), then one scaling pass per
// vector; 17..27 each vector permuted (in place or copied) and the
// large-order driver, which scales its leaves.
#include "fft/fft_internal.h"

using namespace nuxs::fft;

namespace {

template <bool Inv>
NuxStatus cToC(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm,
               const NuxsFFTSpec_C_32f* pSpec, Nux8u* pBuffer) {
    NuxStatus st = checkSpec(pSpec, kIdC_32f);
    if (st != nuxStsNoErr) return st;
    if (anyNull(pSrcRe, pSrcIm, pDstRe, pDstIm)) return nuxStsNullPtrErr;
    const auto* spec = reinterpret_cast<const FFTSpec_32f*>(pSpec);
    const int order = spec->order;
    const bool scaled = Inv ? spec->invScaled : spec->fwdScaled;
    if (order <= kSmallOrderMax) {
        (Inv ? ownsFFTSmallTable_32f.splitInv : ownsFFTSmallTable_32f.splitFwd)
            .run(order, scaled, spec->scale, pSrcRe, pSrcIm, pDstRe, pDstIm);
        return nuxStsNoErr;
    }
    WorkBuffer buf;
    if ((st = buf.acquire(pBuffer, spec->bufSize)) != nuxStsNoErr) return st;
    const int n = 1 << order;
    const auto* bitRev = table<const Nux32s>(spec, kBitRev);
    if (order <= kSplitR4MaxOrder) {
        (Inv ? ownsFFTInvR4_32f : ownsFFTFwdR4_32f)(pSrcRe, pSrcIm, pDstRe, pDstIm, n,
                                                    table<const Nux32f>(spec, kTwiddle), bitRev, buf.floats());
        if (scaled) {
            ownsMulC_32f_I(spec->scale, pDstRe, n);
            ownsMulC_32f_I(spec->scale, pDstIm, n);
        }
        return nuxStsNoErr;
    }
    auto permute = [&](const Nux32f* src, Nux32f* dst) {
        if (src == dst)
            ownsBitRev_32f_I(dst, n, bitRev);
        else
            ownsBitRev_32f(src, dst, n, bitRev);
    };
    permute(pSrcRe, pDstRe);
    permute(pSrcIm, pDstIm);
    (Inv ? ownsFFTInvLargeDispatch_32f : ownsFFTFwdLargeDispatch_32f)(spec, pDstRe, pDstIm, order, buf.floats());
    return nuxStsNoErr;
}

}  // namespace

extern "C" {

NUXS_API NuxStatus nuxsFFTFwd_CToC_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm,
                                       const NuxsFFTSpec_C_32f* pSpec, Nux8u* pBuffer) {
    return cToC<false>(pSrcRe, pSrcIm, pDstRe, pDstIm, pSpec, pBuffer);
}
NUXS_API NuxStatus nuxsFFTInv_CToC_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm,
                                       const NuxsFFTSpec_C_32f* pSpec, Nux8u* pBuffer) {
    return cToC<true>(pSrcRe, pSrcIm, pDstRe, pDstIm, pSpec, pBuffer);
}

}  // extern "C"
