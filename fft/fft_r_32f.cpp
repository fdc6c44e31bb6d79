// Real FFT of 32f data, N = 2^order samples, with the three spectrum layouts.
//
//   nuxsFFTFwd_RToPerm_32f   nuxsFFTInv_PermToR_32f   Perm: R0, R(N/2), R1, I1, ...
//   nuxsFFTFwd_RToPack_32f   nuxsFFTInv_PackToR_32f   Pack: R0, R1, I1, ..., R(N/2)
//   nuxsFFTFwd_RToCCS_32f    nuxsFFTInv_CCSToR_32f    CCS:  R0, 0, R1, I1, ..., R(N/2), 0
//
// Orders 0..3 run the real straight-line kernels.  Above, the samples are
// taken in pairs as N/2 complex values, transformed by the complex route of
// order - 1 and recombined (forward), or recombined and then transformed
// (inverse).  Every form computes in Perm positions and rearranges in place.
#include "fft/fft_internal.h"

using namespace nuxs::fft;

namespace {

enum class Layout { Perm, Pack, CCS };

// Orders up to 17 scale in one pass; above, the large-order driver scales
// its leaves.
constexpr int kScaledByEntryMax = kLargeMinOrder;

void permToPack(float* p, std::ptrdiff_t n) {
    if (n <= 2) return;
    const float nyquist = p[1];
    ownsMove_8u(p + 2, p + 1, std::size_t(n - 2) * 4);
    p[n - 1] = nyquist;
}

void permToCcs(float* p, std::ptrdiff_t n) {
    if (n > 1) {
        const float nyquist = p[1];
        p[n + 1] = 0.0f;
        p[n] = nyquist;
    }
    p[1] = 0.0f;
}

// Pack or CCS source -> Perm positions of dst (src may be dst).
template <Layout L>
void toPerm(const float* src, float* dst, std::ptrdiff_t n) {
    dst[0] = src[0];
    if (n == 1) return;
    if constexpr (L == Layout::Pack) {
        const float nyquist = src[n - 1];
        if (n > 2) ownsMove_8u(src + 1, dst + 2, std::size_t(n - 2) * 4);
        dst[1] = nyquist;
    } else {
        dst[1] = src[n];
        if (dst != src && n > 2) ownsCopy_8u(src + 2, dst + 2, std::size_t(n - 2) * 4);
    }
}

// The checks of every real transform: the context (-8, -17), then the two
// vectors (-8).
NuxStatus check(const Nux32f* pSrc, const Nux32f* pDst, const NuxsFFTSpec_R_32f* pSpec) {
    const NuxStatus st = checkSpec(pSpec, kIdR_32f);
    if (st != nuxStsNoErr) return st;
    return anyNull(pSrc, pDst) ? nuxStsNullPtrErr : nuxStsNoErr;
}

template <Layout L>
NuxStatus forward(const Nux32f* pSrc, Nux32f* pDst, const NuxsFFTSpec_R_32f* pSpec, Nux8u* pBuffer) {
    NuxStatus st = check(pSrc, pDst, pSpec);
    if (st != nuxStsNoErr) return st;
    const auto* spec = reinterpret_cast<const FFTSpec_32f*>(pSpec);
    const int order = spec->order;
    const std::ptrdiff_t n = std::ptrdiff_t(1) << order;
    if (order <= kSmallOrderMax) {
        ownsFFTSmallTable_32f.rFwd.run(order, spec->fwdScaled, spec->scale, pSrc, pDst);
    } else {
        WorkBuffer buf;
        if ((st = buf.acquire(pBuffer, spec->bufSize)) != nuxStsNoErr) return st;
        complexRoute_32fc<false>(spec, pSrc, pDst, order - 1, buf.floats());
        if (order <= kScaledByEntryMax && spec->fwdScaled) ownsMulC_32f_I(spec->scale, pDst, int(n));
        const float a = pDst[0], b = pDst[1];
        pDst[0] = a + b;
        pDst[1] = a - b;
        ownsFFTRealFwdPost_32f(pDst, int(n / 2), table<const Nux32f>(spec, kRealFwd));
    }
    if constexpr (L == Layout::Pack) permToPack(pDst, n);
    if constexpr (L == Layout::CCS) permToCcs(pDst, n);
    return nuxStsNoErr;
}

template <Layout L>
NuxStatus inverse(const Nux32f* pSrc, Nux32f* pDst, const NuxsFFTSpec_R_32f* pSpec, Nux8u* pBuffer) {
    NuxStatus st = check(pSrc, pDst, pSpec);
    if (st != nuxStsNoErr) return st;
    const auto* spec = reinterpret_cast<const FFTSpec_32f*>(pSpec);
    const int order = spec->order;
    const std::ptrdiff_t n = std::ptrdiff_t(1) << order;
    if (order <= kSmallOrderMax) {
        const float* src = pSrc;
        if constexpr (L != Layout::Perm) {
            toPerm<L>(pSrc, pDst, n);
            src = pDst;
        }
        ownsFFTSmallTable_32f.rInv.run(order, spec->invScaled, spec->scale, src, pDst);
        return nuxStsNoErr;
    }
    WorkBuffer buf;
    if ((st = buf.acquire(pBuffer, spec->bufSize)) != nuxStsNoErr) return st;
    // Z[0] (times two) from R0 and R(N/2); both are read before position 0
    // or 1 is written, and a Pack source is moved into Perm positions first,
    // from the top down, so that every form may run in place.
    const float r0 = pSrc[0];
    const float rNyq = pSrc[L == Layout::Perm ? 1 : L == Layout::Pack ? n - 1 : n];
    const float* spectrum = pSrc;
    if constexpr (L == Layout::Pack) {
        ownsMove_8u(pSrc + 1, pDst + 2, std::size_t(n - 2) * 4);
        spectrum = pDst;
    }
    pDst[0] = r0 + rNyq;
    pDst[1] = r0 - rNyq;
    ownsFFTRealInvPre_32f(spectrum, pDst, int(n / 2), table<const Nux32f>(spec, kRealInv));
    complexRoute_32fc<true>(spec, pDst, pDst, order - 1, buf.floats());
    if (order <= kScaledByEntryMax && spec->invScaled) ownsMulC_32f_I(spec->scale, pDst, int(n));
    return nuxStsNoErr;
}

}  // namespace

extern "C" {

#define NUXS_REAL_FFT(name, fn, layout)                                                                \
    NUXS_API NuxStatus name(const Nux32f* pSrc, Nux32f* pDst, const NuxsFFTSpec_R_32f* pSpec, Nux8u* pBuffer) { \
        return fn<layout>(pSrc, pDst, pSpec, pBuffer);                                                 \
    }
NUXS_REAL_FFT(nuxsFFTFwd_RToPerm_32f, forward, Layout::Perm)
NUXS_REAL_FFT(nuxsFFTFwd_RToPack_32f, forward, Layout::Pack)
NUXS_REAL_FFT(nuxsFFTFwd_RToCCS_32f, forward, Layout::CCS)
NUXS_REAL_FFT(nuxsFFTInv_PermToR_32f, inverse, Layout::Perm)
NUXS_REAL_FFT(nuxsFFTInv_PackToR_32f, inverse, Layout::Pack)
NUXS_REAL_FFT(nuxsFFTInv_CCSToR_32f, inverse, Layout::CCS)
#undef NUXS_REAL_FFT

}  // extern "C"
