// Transforms of the DFT of any length, 32f and 64f, one body per shape for
// both precisions.
//
//   nuxsDFTFwd_CToC_32fc        nuxsDFTInv_CToC_32fc          interleaved complex
//   nuxsDFTFwd_CToC_32f         nuxsDFTInv_CToC_32f           split complex
//   nuxsDFTOutOrdFwd_CToC_32fc  nuxsDFTOutOrdInv_CToC_32fc    out of order
//   nuxsDFTFwd_RToPerm_32f      nuxsDFTInv_PermToR_32f        real, Perm
//   nuxsDFTFwd_RToPack_32f      nuxsDFTInv_PackToR_32f        real, Pack
//   nuxsDFTFwd_RToCCS_32f       nuxsDFTInv_CCSToR_32f         real, CCS
//   and the same twelve for 64f.
//
// Every call: the checks (context -8, its id -17, data pointers -8), the
// fixed kernels for N <= 4 (no buffer), the work buffer (-9), the method the
// context recorded, then the normalisation.  A failing FFT inside the call
// returns its status at once: no split step, normalisation or layout change
// follows.  Real spectra are computed in Perm and rearranged in place.
#include "fft/fft64f.h"
#include "fft/fft_entry.h"
#include "transforms/dft.h"
#include "transforms/kernels/dft_engines.h"
#include "transforms/kernels/dft_fft.h"

using namespace nuxs::dft;
using nuxs::fft::Layout;

namespace {

// The FFT's kernel tables of orders 0..2 serve N = 1, 2 and 4.
inline const auto& smallTable(float) { return ownsFFTSmallTable_32f; }
// The argument only selects the overload by precision and its value is never read, so the
// templated bodies can write smallTable(T()).
inline const auto& smallTable(double) { return ownsFFTSmallTable_64f; }
// Maps 1, 2 and 4 to 0, 1 and 2. A length of 3 would also yield 2 and pick the kernel for 4
// points, so callers must branch off n == 3 first.
inline int orderOf(int n) { return n == 1 ? 0 : n == 2 ? 1 : 2; }

// Views the byte buffer as values of T without copying. Call it only after acquire() has
// succeeded.
template <class T>
T* bufferOf(const nuxs::fft::WorkBuffer& b) {
    return static_cast<T*>(static_cast<void*>(b.get()));
}

// ---- the real-spectrum layouts for any N ----

template <class T>
void permToPack(T* p, int n) {
    // For odd n there is no unpaired last bin, so Perm and Pack hold the same values in the same
    // order and nothing moves.
    if (n % 2 == 0) nuxs::fft::permToPack(p, n);
}
// Widens the spectrum in place, so p needs more room than the n values of Perm: n + 1 for odd n.
// With n = 3, [R0, R1, I1] becomes [R0, 0, R1, I1].
template <class T>
void permToCcs(T* p, int n) {
    if (n % 2 == 0) {
        nuxs::fft::permToCcs(p, n);
        return;
    }
    // Source and destination overlap by all but one element, hence a move. It has to run before
    // p[1] is zeroed, since p[1] still holds R1. For n = 1 there is nothing to shift and only the
    // zero imaginary part of bin 0 is added.
    if (n > 1) ownsMove_8u(p + 1, p + 2, std::size_t(n - 1) * sizeof(T));
    p[1] = T(0);
}
// A Pack or CCS source into Perm positions of dst (src may be dst).
template <Layout L, class T>
void toPerm(const T* src, T* dst, int n) {
    // Even lengths have a real bin n/2 whose position differs between the layouts. The FFT's own
    // routine handles that; the code below covers odd n only.
    if (n % 2 == 0) {
        nuxs::fft::toPerm<L>(src, dst, n);
        return;
    }
    dst[0] = src[0];
    if (n == 1) return;
    // Odd Pack is already in Perm order, so an in-place call has nothing to do and a separate
    // destination gets a plain copy.
    if (L == Layout::Pack) {
        if (src != dst) ownsCopy_8u(src + 1, dst + 1, std::size_t(n - 1) * sizeof(T));
    } else {
        // Drops src[1], the imaginary part of bin 0, by shifting the rest down: for n = 3, [R0, 0,
        // R1, I1] becomes [R0, R1, I1]. In place the two ranges overlap, so this must stay a move.
        ownsMove_8u(src + 2, dst + 1, std::size_t(n - 1) * sizeof(T));
    }
}
// For Layout::Perm neither branch is compiled in and the call does nothing, which lets realForward
// call it for every layout.
template <Layout L, class T>
void fromPerm(T* p, int n) {
    if constexpr (L == Layout::Pack) permToPack(p, n);
    if constexpr (L == Layout::CCS) permToCcs(p, n);
}

// The complex transform of length l by the context's method (the plan of a
// real context of even length is that of l = N/2).
template <bool Inv, class T>
NuxStatus complexMethod(const Spec<T>* s, const T* src, T* dst, int l, T* w, bool outOfOrder) {
    // Reordering is skipped only when both the call and the context ask for it. Bluestein and
    // direct contexts ignore outOfOrder, and the real transforms pass false because their split
    // step needs the bins in natural order.
    if (s->mixedRadix) {
        if (outOfOrder && s->outOfOrder)
            nuxs::dft::outOfOrder<Inv>(s, src, dst, w);
        else
            mixedRadix<Inv>(s, src, dst, w);
        return nuxStsNoErr;
    }
    // This limit must match the one used when the context was created. directTable is built only
    // for lengths that choose() assigned to the direct method, so a differing threshold would send
    // a context to an engine whose tables it lacks. Of the methods here, only Bluestein can return
    // a failure.
    if (l > kDirectMax) return bluestein<Inv>(s, src, dst, l, w);
    if constexpr (std::is_same_v<T, float>)
        ownsDFTDirect_32fc(src, dst, l, Inv ? -1 : 1, s->directTable, w);
    else
        ownsDFTDirect_64fc(src, dst, l, Inv ? -1 : 1, s->directTable, w);
    return nuxStsNoErr;
}

// A real transform of odd length N by the context's method (Perm out or in).
template <bool Inv, class T>
NuxStatus realOdd(const Spec<T>* s, const T* src, T* dst, T* w) {
    // An odd length cannot be folded into pairs, so the engines here work on the full N rather
    // than N/2.
    const int n = s->length;
    if (s->mixedRadix) {
        mixedRadixReal<Inv>(s, src, dst, w);
        return nuxStsNoErr;
    }
    // Odd real lengths have a direct limit of their own, again the same one that choose() applies
    // at creation.
    if (n > kDirectMaxRealOdd) return bluesteinReal<Inv>(s, src, dst, w);
    if constexpr (std::is_same_v<T, float>)
        (Inv ? ownsDFTDirectInv_R_32f : ownsDFTDirectFwd_R_32f)(src, dst, n, s->directTable, w);
    else
        (Inv ? ownsDFTDirectInv_R_64f : ownsDFTDirectFwd_R_64f)(src, dst, n, s->directTable, w);
    return nuxStsNoErr;
}

// The id is a run-time argument because ordered and out-of-order contexts share this body. It is
// used twice: to verify the context, and later to request out-of-order output.
template <class T, bool Inv>
NuxStatus cToC(const T* src, T* dst, const void* pSpec, Nux8u* pBuffer, Nux32u id) {
    NuxStatus st = nuxs::fft::checkTransform(pSpec, Nux32s(id), src, dst);
    if (st != nuxStsNoErr) return st;
    const auto* s = static_cast<const Spec<T>*>(pSpec);
    const int n = s->length;
    // Creation flag 1 turns on forward scaling, 2 inverse, 4 both and 8 neither. With flag 8 the
    // stored scale is 0, so applying it without testing the switch would wipe out the result.
    const bool scaled = Inv ? s->invScaleOn : s->fwdScaleOn;
    if (n <= kFixedMax) {
        // 3 is the one small length that is not a power of two, so it has its own kernel. The
        // small kernels take the scale themselves, so this branch returns without scaleInPlace.
        if (n == 3) {
            (scaled ? dft3<Inv, true, T> : dft3<Inv, false, T>)(src, dst, s->scale);
        } else {
            const auto& t = smallTable(T());
            (Inv ? t.cInv : t.cFwd).run(orderOf(n), scaled, s->scale, src, dst);
        }
        return nuxStsNoErr;
    }
    nuxs::fft::WorkBuffer buf;
    // Nothing has been written to dst yet, so a failure here leaves it as it was.
    if ((st = buf.acquire(pBuffer, s->bufSize)) != nuxStsNoErr) return st;
    // The FFT context was created with the same flag and does its own normalisation. Falling
    // through to scaleInPlace would apply the factor twice.
    if (s->usesFFT) return FFT<T>::template c<Inv>(src, dst, s->fft, buf.get());
    st = complexMethod<Inv>(s, src, dst, n, bufferOf<T>(buf), id == Prec<T>::kIdOutOrd);
    if (st != nuxStsNoErr) return st;
    // n complex values are 2 * n reals. The product fits an int because choose() rejects lengths
    // whose twiddle table, 2 * n values of T, exceeds INT_MAX bytes.
    if (scaled) scaleInPlace(s->scale, dst, 2 * n);
    return nuxStsNoErr;
}

// Follows the same steps as cToC, but picks the method inline because the split engines take four
// pointers. There is no out-of-order variant of this form.
template <class T, bool Inv>
NuxStatus cToCSplit(const T* sre, const T* sim, T* dre, T* dim, const void* pSpec, Nux8u* pBuffer) {
    NuxStatus st = nuxs::fft::checkTransform(pSpec, Nux32s(Prec<T>::kIdSplit), sre, sim, dre, dim);
    if (st != nuxStsNoErr) return st;
    const auto* s = static_cast<const Spec<T>*>(pSpec);
    const int n = s->length;
    const bool scaled = Inv ? s->invScaleOn : s->fwdScaleOn;
    if (n <= kFixedMax) {
        if (n == 3) {
            (scaled ? dft3Split<Inv, true, T> : dft3Split<Inv, false, T>)(sre, sim, dre, dim, s->scale);
        } else {
            const auto& t = smallTable(T());
            (Inv ? t.splitInv : t.splitFwd).run(orderOf(n), scaled, s->scale, sre, sim, dre, dim);
        }
        return nuxStsNoErr;
    }
    nuxs::fft::WorkBuffer buf;
    if ((st = buf.acquire(pBuffer, s->bufSize)) != nuxStsNoErr) return st;
    if (s->usesFFT) return FFT<T>::template split<Inv>(sre, sim, dre, dim, s->fft, buf.get());
    T* w = bufferOf<T>(buf);
    if (s->mixedRadix) {
        mixedRadixSplit<Inv>(s, sre, sim, dre, dim, w);
    } else if (n > kDirectMax) {
        if ((st = bluesteinSplit<Inv>(s, sre, sim, dre, dim, w)) != nuxStsNoErr) return st;
    } else if constexpr (std::is_same_v<T, float>) {
        ownsDFTDirect_32f(sre, sim, dre, dim, n, Inv ? -1 : 1, s->directTable, w);
    } else {
        ownsDFTDirect_64f(sre, sim, dre, dim, n, Inv ? -1 : 1, s->directTable, w);
    }
    // Real and imaginary parts lie in separate arrays, so each needs its own pass over n values.
    if (scaled) {
        scaleInPlace(s->scale, dre, n);
        scaleInPlace(s->scale, dim, n);
    }
    return nuxStsNoErr;
}

// The fixed real kernel of N <= 4 (Perm out or in; in may be out).
template <bool Inv, class T>
void fixedReal(const Spec<T>* s, bool scaled, const T* in, T* out) {
    // Callers guarantee n <= kFixedMax. The kernels read and write Perm only; the caller converts
    // any other layout, after a forward call or before an inverse one.
    const int n = s->length;
    if (n == 3)
        (scaled ? dft3Real<Inv, true, T> : dft3Real<Inv, false, T>)(in, out, s->scale);
    else
        (Inv ? smallTable(T()).rInv : smallTable(T()).rFwd).run(orderOf(n), scaled, s->scale, in, out);
}

// The whole computation takes place in dst, which must therefore have room for the final layout
// and not just n values. In CCS that is n + 1 values for odd n and n + 2 for even n.
template <class T, Layout L>
NuxStatus realForward(const T* src, T* dst, const void* pSpec, Nux8u* pBuffer) {
    NuxStatus st = nuxs::fft::checkTransform(pSpec, Nux32s(Prec<T>::kIdR), src, dst);
    if (st != nuxStsNoErr) return st;
    const auto* s = static_cast<const Spec<T>*>(pSpec);
    const int n = s->length;
    const bool scaled = s->fwdScaleOn;
    if (n <= kFixedMax) {
        fixedReal<false>(s, scaled, src, dst);
        fromPerm<L>(dst, n);
        return nuxStsNoErr;
    }
    nuxs::fft::WorkBuffer buf;
    if ((st = buf.acquire(pBuffer, s->bufSize)) != nuxStsNoErr) return st;
    T* w = bufferOf<T>(buf);
    if (s->usesFFT) {
        // The result is already normalised by the FFT, so only the layout change remains.
        if ((st = FFT<T>::template real<false>(src, dst, s->fft, buf.get())) != nuxStsNoErr) return st;
        fromPerm<L>(dst, n);
        return nuxStsNoErr;
    }
    // Even lengths take the half-length route. For n = 12, the 12 samples are read as 6 complex
    // values and transformed with l = 6, then splitFwd turns those 6 bins in place into the real
    // spectrum, 12 values in Perm. Odd lengths cannot be paired and go to realOdd.
    if (n % 2 == 1) {
        if ((st = realOdd<false>(s, src, dst, w)) != nuxStsNoErr) return st;
    } else {
        // The samples in pairs as n/2 complex values, their spectrum split.
        if ((st = complexMethod<false>(s, src, dst, n / 2, w, false)) != nuxStsNoErr) return st;
        splitFwd(dst, n / 2, s->realFwdTable);
    }
    // Scaling has to come before the layout change: Perm holds exactly n values, while CCS is
    // longer and a pass over n would miss its tail.
    if (scaled) scaleInPlace(s->scale, dst, n);
    fromPerm<L>(dst, n);
    return nuxStsNoErr;
}

// Mirrors realForward with the steps reversed: layout to Perm, split step, complex transform,
// scale. The Pack and CCS forms are rearranged into dst, so a separate src stays unmodified and
// the later steps read from dst.
template <class T, Layout L>
NuxStatus realInverse(const T* src, T* dst, const void* pSpec, Nux8u* pBuffer) {
    NuxStatus st = nuxs::fft::checkTransform(pSpec, Nux32s(Prec<T>::kIdR), src, dst);
    if (st != nuxStsNoErr) return st;
    const auto* s = static_cast<const Spec<T>*>(pSpec);
    const int n = s->length;
    const bool scaled = s->invScaleOn;
    const T* in = src;
    if (n <= kFixedMax) {
        // Perm input is already what the kernel expects and is read straight from src.
        if (L != Layout::Perm) {
            toPerm<L>(src, dst, n);
            in = dst;
        }
        fixedReal<true>(s, scaled, in, dst);
        return nuxStsNoErr;
    }
    nuxs::fft::WorkBuffer buf;
    if ((st = buf.acquire(pBuffer, s->bufSize)) != nuxStsNoErr) return st;
    T* w = bufferOf<T>(buf);
    // Conversion waits until the buffer is secured, so a failed acquire leaves dst untouched, even
    // when it is also the source.
    if (L != Layout::Perm) {
        toPerm<L>(src, dst, n);
        in = dst;
    }
    // As in the forward direction, the FFT applies its own scaling, hence the direct return.
    if (s->usesFFT) return FFT<T>::template real<true>(in, dst, s->fft, buf.get());
    if (n % 2 == 1) {
        if ((st = realOdd<true>(s, in, dst, w)) != nuxStsNoErr) return st;
    } else {
        // Undoes the forward split: the n values in Perm become n/2 complex bins in dst. The
        // complex inverse then runs in place, and its n/2 outputs, read as pairs, are the n real
        // samples.
        splitInv(in, dst, n / 2, s->realInvTable);
        if ((st = complexMethod<true>(s, dst, dst, n / 2, w, false)) != nuxStsNoErr) return st;
    }
    // The output is n real samples whichever layout came in, so one pass over n is enough.
    if (scaled) scaleInPlace(s->scale, dst, n);
    return nuxStsNoErr;
}

// The parts of a complex vector (no access: the pointer may still be NULL).
inline const float* parts(const Nux32fc* p) { return reinterpret_cast<const float*>(p); }
// These casts rely on a complex value being two adjacent reals, real part first, which is how the
// engines index the data.
inline float* parts(Nux32fc* p) { return reinterpret_cast<float*>(p); }
inline const double* parts(const Nux64fc* p) { return reinterpret_cast<const double*>(p); }
inline double* parts(Nux64fc* p) { return reinterpret_cast<double*>(p); }

}  // namespace

extern "C" {

// Handle gives each context kind its own type at the C interface, but the body receives it as
// void*. The id passed along is what ties the entry point to its kind at run time.
#define NUXS_DFT_COMPLEX(C, T, Handle, id, fwd, inv)                                                 \
    NUXS_API NuxStatus fwd(const C* pSrc, C* pDst, const Handle* pSpec, Nux8u* pBuffer) {            \
        return cToC<T, false>(parts(pSrc), parts(pDst), pSpec, pBuffer, id);                         \
    }                                                                                                \
    NUXS_API NuxStatus inv(const C* pSrc, C* pDst, const Handle* pSpec, Nux8u* pBuffer) {            \
        return cToC<T, true>(parts(pSrc), parts(pDst), pSpec, pBuffer, id);                          \
    }
// Both directions of a pair use the same id, so a single context serves forward and inverse calls.
NUXS_DFT_COMPLEX(Nux32fc, float, NuxsDFTSpec_C_32fc, kIdC_32fc, nuxsDFTFwd_CToC_32fc, nuxsDFTInv_CToC_32fc)
NUXS_DFT_COMPLEX(Nux32fc, float, NuxsDFTOutOrdSpec_C_32fc, kIdOutOrd_32fc, nuxsDFTOutOrdFwd_CToC_32fc,
                 nuxsDFTOutOrdInv_CToC_32fc)
NUXS_DFT_COMPLEX(Nux64fc, double, NuxsDFTSpec_C_64fc, kIdC_64fc, nuxsDFTFwd_CToC_64fc, nuxsDFTInv_CToC_64fc)
NUXS_DFT_COMPLEX(Nux64fc, double, NuxsDFTOutOrdSpec_C_64fc, kIdOutOrd_64fc, nuxsDFTOutOrdFwd_CToC_64fc,
                 nuxsDFTOutOrdInv_CToC_64fc)
#undef NUXS_DFT_COMPLEX

#define NUXS_DFT_SPLIT(T, Handle, fwd, inv)                                                                     \
    NUXS_API NuxStatus fwd(const T* pSrcRe, const T* pSrcIm, T* pDstRe, T* pDstIm, const Handle* pSpec,         \
                           Nux8u* pBuffer) {                                                                    \
        return cToCSplit<T, false>(pSrcRe, pSrcIm, pDstRe, pDstIm, pSpec, pBuffer);                             \
    }                                                                                                           \
    NUXS_API NuxStatus inv(const T* pSrcRe, const T* pSrcIm, T* pDstRe, T* pDstIm, const Handle* pSpec,         \
                           Nux8u* pBuffer) {                                                                    \
        return cToCSplit<T, true>(pSrcRe, pSrcIm, pDstRe, pDstIm, pSpec, pBuffer);                              \
    }
NUXS_DFT_SPLIT(Nux32f, NuxsDFTSpec_C_32f, nuxsDFTFwd_CToC_32f, nuxsDFTInv_CToC_32f)
NUXS_DFT_SPLIT(Nux64f, NuxsDFTSpec_C_64f, nuxsDFTFwd_CToC_64f, nuxsDFTInv_CToC_64f)
#undef NUXS_DFT_SPLIT

#define NUXS_DFT_REAL(T, Handle, name, body, layout)                                      \
    NUXS_API NuxStatus name(const T* pSrc, T* pDst, const Handle* pSpec, Nux8u* pBuffer) { \
        return body<T, layout>(pSrc, pDst, pSpec, pBuffer);                                \
    }
NUXS_DFT_REAL(Nux32f, NuxsDFTSpec_R_32f, nuxsDFTFwd_RToPerm_32f, realForward, Layout::Perm)
NUXS_DFT_REAL(Nux32f, NuxsDFTSpec_R_32f, nuxsDFTFwd_RToPack_32f, realForward, Layout::Pack)
NUXS_DFT_REAL(Nux32f, NuxsDFTSpec_R_32f, nuxsDFTFwd_RToCCS_32f, realForward, Layout::CCS)
NUXS_DFT_REAL(Nux32f, NuxsDFTSpec_R_32f, nuxsDFTInv_PermToR_32f, realInverse, Layout::Perm)
NUXS_DFT_REAL(Nux32f, NuxsDFTSpec_R_32f, nuxsDFTInv_PackToR_32f, realInverse, Layout::Pack)
NUXS_DFT_REAL(Nux32f, NuxsDFTSpec_R_32f, nuxsDFTInv_CCSToR_32f, realInverse, Layout::CCS)
NUXS_DFT_REAL(Nux64f, NuxsDFTSpec_R_64f, nuxsDFTFwd_RToPerm_64f, realForward, Layout::Perm)
NUXS_DFT_REAL(Nux64f, NuxsDFTSpec_R_64f, nuxsDFTFwd_RToPack_64f, realForward, Layout::Pack)
NUXS_DFT_REAL(Nux64f, NuxsDFTSpec_R_64f, nuxsDFTFwd_RToCCS_64f, realForward, Layout::CCS)
NUXS_DFT_REAL(Nux64f, NuxsDFTSpec_R_64f, nuxsDFTInv_PermToR_64f, realInverse, Layout::Perm)
NUXS_DFT_REAL(Nux64f, NuxsDFTSpec_R_64f, nuxsDFTInv_PackToR_64f, realInverse, Layout::Pack)
NUXS_DFT_REAL(Nux64f, NuxsDFTSpec_R_64f, nuxsDFTInv_CCSToR_64f, realInverse, Layout::CCS)
#undef NUXS_DFT_REAL

}  // extern "C"
