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
#include <initializer_list>
#include <utility>

#include "fft/fft64f.h"
#include "fft/fft_entry.h"

using namespace nuxs::fft;

namespace {

struct Prec64 {
    using T = Nux64f;
    using Spec = FFTSpec_64f;
    static constexpr Nux32s kIdC = kIdC_64fc, kIdSplit = kIdC_64f, kIdR = kIdR_64f;
    static const FFTSmallTable_64f& small() { return ownsFFTSmallTable_64f; }

    template <bool Inv>
    static bool route(const Spec* spec, const T* src, T* dst, int m, T* buf) {
        const int n = 1 << m;
        const auto* bitRev = table<const Nux32s>(spec, kBitRev);
        if (m <= kR4MaxOrder64) {
            (Inv ? ownsFFTInvR4_64fc : ownsFFTFwdR4_64fc)(src, dst, n, table<const T>(spec, kTwiddle), bitRev, buf);
            return true;
        }
        if (src == dst)
            ownsBitRev_64fc_I(dst, n, bitRev);
        else
            ownsBitRev_64fc(src, dst, n, bitRev);
        (Inv ? ownsFFTInvLargeDispatch_64fc : ownsFFTFwdLargeDispatch_64fc)(spec, dst, m, buf);
        return false;
    }

    template <bool Inv>
    static bool splitRoute(const Spec* spec, const T* sre, const T* sim, T* dre, T* dim, int m, T* buf) {
        const int n = 1 << m;
        const auto* bitRev = table<const Nux32s>(spec, kBitRev);
        if (m <= kR4MaxOrder64) {
            (Inv ? ownsFFTInvR4_64f : ownsFFTFwdR4_64f)(sre, sim, dre, dim, n, table<const T>(spec, kTwiddle), bitRev,
                                                        buf);
            return true;
        }
        for (auto [s, d] : {std::pair{sre, dre}, std::pair{sim, dim}}) {
            if (s == d)
                ownsBitRev_64f_I(d, n, bitRev);
            else
                ownsBitRev_64f(s, d, n, bitRev);
        }
        (Inv ? ownsFFTInvLargeDispatch_64f : ownsFFTFwdLargeDispatch_64f)(spec, dre, dim, m, buf);
        return false;
    }

    static void mulC(T v, T* p, int len) { ownsMulC_64f_I(v, p, len); }
    static void fwdPost(T* p, int m, const T* t) { ownsFFTRealFwdPost_64f(p, m, t); }
    static void invPre(const T* s, T* d, int m, const T* t) { ownsFFTRealInvPre_64f(s, d, m, t); }
    static const T* realFwd(const Spec* s) { return table<const T>(s, kRealFwd); }
    static const T* realInv(const Spec* s) { return table<const T>(s, kRealInv); }
};

}  // namespace

extern "C" {

NUXS_API NuxStatus nuxsFFTFwd_CToC_64fc(const Nux64fc* pSrc, Nux64fc* pDst, const NuxsFFTSpec_C_64fc* pSpec,
                                        Nux8u* pBuffer) {
    return cToC<Prec64, false>(reinterpret_cast<const Nux64f*>(pSrc), reinterpret_cast<Nux64f*>(pDst), pSpec, pBuffer);
}
NUXS_API NuxStatus nuxsFFTInv_CToC_64fc(const Nux64fc* pSrc, Nux64fc* pDst, const NuxsFFTSpec_C_64fc* pSpec,
                                        Nux8u* pBuffer) {
    return cToC<Prec64, true>(reinterpret_cast<const Nux64f*>(pSrc), reinterpret_cast<Nux64f*>(pDst), pSpec, pBuffer);
}
NUXS_API NuxStatus nuxsFFTFwd_CToC_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstRe, Nux64f* pDstIm,
                                       const NuxsFFTSpec_C_64f* pSpec, Nux8u* pBuffer) {
    return cToCSplit<Prec64, false>(pSrcRe, pSrcIm, pDstRe, pDstIm, pSpec, pBuffer);
}
NUXS_API NuxStatus nuxsFFTInv_CToC_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstRe, Nux64f* pDstIm,
                                       const NuxsFFTSpec_C_64f* pSpec, Nux8u* pBuffer) {
    return cToCSplit<Prec64, true>(pSrcRe, pSrcIm, pDstRe, pDstIm, pSpec, pBuffer);
}

#define NUXS_REAL_FFT(name, fn, layout)                                                                     \
    NUXS_API NuxStatus name(const Nux64f* pSrc, Nux64f* pDst, const NuxsFFTSpec_R_64f* pSpec, Nux8u* pBuffer) { \
        return fn<Prec64, layout>(pSrc, pDst, pSpec, pBuffer);                                              \
    }
NUXS_REAL_FFT(nuxsFFTFwd_RToPerm_64f, realForward, Layout::Perm)
NUXS_REAL_FFT(nuxsFFTFwd_RToPack_64f, realForward, Layout::Pack)
NUXS_REAL_FFT(nuxsFFTFwd_RToCCS_64f, realForward, Layout::CCS)
NUXS_REAL_FFT(nuxsFFTInv_PermToR_64f, realInverse, Layout::Perm)
NUXS_REAL_FFT(nuxsFFTInv_PackToR_64f, realInverse, Layout::Pack)
NUXS_REAL_FFT(nuxsFFTInv_CCSToR_64f, realInverse, Layout::CCS)
#undef NUXS_REAL_FFT

}  // extern "C"
