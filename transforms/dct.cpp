// The DCT of 32f and 64f data: contexts and transforms, one body for the four
// kinds.
//
//   nuxsDCTFwdInitAlloc_32f  nuxsDCTFwdGetBufSize_32f  nuxsDCTFwdFree_32f  nuxsDCTFwd_32f  id 21
//   nuxsDCTInvInitAlloc_32f  nuxsDCTInvGetBufSize_32f  nuxsDCTInvFree_32f  nuxsDCTInv_32f  id 22
//   nuxsDCTFwdInitAlloc_64f  nuxsDCTFwdGetBufSize_64f  nuxsDCTFwdFree_64f  nuxsDCTFwd_64f  id 23
//   nuxsDCTInvInitAlloc_64f  nuxsDCTInvGetBufSize_64f  nuxsDCTInvFree_64f  nuxsDCTInv_64f  id 24
//
// Creation picks the path from the length and the hint and builds its
// tables; every size is formed in 64 bits first, and a length whose tables
// or work buffer do not fit in a signed 32-bit byte count fails with -9
// before anything is allocated.  The transforms only read the context.
#include <climits>
#include <cmath>
#include <initializer_list>

#include "fft/fft_entry.h"
#include "fft/fft64f.h"
#include "transforms/dct.h"
#include "transforms/dft.h"
#include "transforms/kernels/dft_fft.h"

using namespace nuxs::transforms::dct;

namespace {

// Creates, queries, frees and runs discrete cosine transforms through one templated body per
// operation. initAlloc chooses a path by length and hint, fills a zeroed Spec with the flags and
// tables of that path, and hands it out as an opaque handle; transform later just follows the
// flags. freeSpec serves both release and a creation that failed halfway, which works because
// parts not yet built are still null. The id in the record separates forward from inverse
// contexts, which share one Spec type per precision.
template <class T>
void freeSpec(Spec<T>* s) {
    if (s == nullptr) return;
    for (T* t : {s->directTable, s->leeTable, s->postTable, s->splitTable, s->chirp, s->filterSpectrum}) nuxsFree(t);
    if (s->realFFT != nullptr) nuxs::dft::FFT<T>::freeR(s->realFFT);
    if (s->complexFFT != nullptr) nuxs::dft::FFT<T>::freeC(s->complexFFT);
    // The id must be cleared before nuxsFree, after which the record may no longer be touched.
    s->id = 0;
    nuxsFree(s);
}

// 1/sqrt(N) and sqrt(2)/sqrt(N): 64f with the numerator one unit below the
// double nearest sqrt(2); 32f with sqrt(2) rounded to single, the quotients
// in double and then rounded.
void scales(int n, double& s0, double& sk) {
    // s0 applies to coefficient 0 and sk to the others. For n = 8 they are about 0.3536 and 0.5.
    s0 = 1.0 / std::sqrt(double(n));
    sk = 1.414213562373095 / std::sqrt(double(n));
}
void scales(int n, float& s0, float& sk) {
    s0 = float(1.0 / std::sqrt(double(n)));
    sk = float(1.4142135381698608 / std::sqrt(double(n)));
}

bool fitsInt(long long v) { return v <= INT_MAX; }

// The caller's pointer is written only on success, so it keeps its value on every error.
template <class T, bool Inv, class Handle>
NuxStatus initAlloc(Handle** ppSpec, int len, int hint) {
    if (ppSpec == nullptr) return nuxStsNullPtrErr;
    if (len < 1) return nuxStsSizeErr;
    const Path path = pathOf(len, hint);
    const Sizes need = sizesOf<T>(len, hint);
    if (!fitsInt(need.buffer) || !fitsInt(need.table)) return nuxStsMemAllocErr;
    // The byte counts may fit while the convolution needs an FFT of higher order than this
    // precision supports, so the order has its own limit.
    if (path == Path::Conv && convOrder(len) > nuxs::dft::Prec<T>::kFFTMaxOrder) return nuxStsMemAllocErr;
    auto* s = static_cast<Spec<T>*>(static_cast<void*>(nuxsMalloc_8u(int(sizeof(Spec<T>)))));
    if (s == nullptr) return nuxStsMemAllocErr;
    // Zeroing gives every flag and pointer a defined start: freeSpec relies on null for unbuilt
    // parts, and the small path leaves bufSize at 0.
    ownsZero_8u(s, sizeof(Spec<T>));
    s->id = Inv ? Ids<T>::kInv : Ids<T>::kFwd;
    s->len = len;
    s->hint = hint;
    NuxStatus st = nuxStsNoErr;
    if (path == Path::Small) {
        s->isSmall = 1;
    } else {
        scales(len, s->scale0, s->scaleK);
        // Both Lee and RealFFT set this flag, so transform must test useFFT first; isPow2 then
        // means Lee.
        s->isPow2 = path == Path::Lee || path == Path::RealFFT;
        switch (path) {
            case Path::Conv:
                s->useConv = 1;
                st = initConv<Inv>(s);
                break;
            case Path::RealFFT:
                s->useFFT = 1;
                st = initRealFFT<Inv>(s);
                break;
            case Path::Direct:
                s->directTable = directTable<T>(len);
                st = s->directTable ? nuxStsNoErr : nuxStsMemAllocErr;
                // The cast cannot truncate, as need.buffer has already passed fitsInt.
                s->bufSize = int(need.buffer);
                break;
            default:
                s->leeTable = leeTable<T>(len);
                st = s->leeTable ? nuxStsNoErr : nuxStsMemAllocErr;
                s->bufSize = int(need.buffer);
                break;
        }
    }
    if (st != nuxStsNoErr) {
        freeSpec(s);
        return st;
    }
    *ppSpec = reinterpret_cast<Handle*>(s);
    return nuxStsNoErr;
}

template <class T, Nux32u Id>
NuxStatus release(void* pSpec) {
    const NuxStatus st = nuxs::fft::checkSpec(pSpec, Nux32s(Id));
    if (st == nuxStsNoErr) freeSpec(static_cast<Spec<T>*>(pSpec));
    return st;
}

inline void mulC(float v, float* p, int len) { ownsMulC_32f_I(v, p, len); }
inline void mulC(double v, double* p, int len) { ownsMulC_64f_I(v, p, len); }

template <class T, bool Inv>
NuxStatus transform(const T* src, T* dst, const void* pSpec, Nux8u* pBuffer) {
    constexpr Nux32u id = Inv ? Ids<T>::kInv : Ids<T>::kFwd;
    NuxStatus st = nuxs::fft::checkTransform(pSpec, Nux32s(id), src, dst);
    if (st != nuxStsNoErr) return st;
    const auto* s = static_cast<const Spec<T>*>(pSpec);
    const int n = s->len;
    // Small lengths return before any work buffer is acquired, so pBuffer is not looked at.
    if (s->isSmall) {
        smallKernel<Inv, T>(n)(src, dst);
        return nuxStsNoErr;
    }
    // The pointer w refers to memory held by buf, so buf has to stay in scope until the kernel has
    // returned.
    nuxs::fft::WorkBuffer buf;
    if ((st = buf.acquire(pBuffer, s->bufSize)) != nuxStsNoErr) return st;
    T* w = nuxs::fft::bufferAs<T>(buf);
    if (s->useFFT) return runRealFFT<Inv>(s, src, dst, w);
    if (s->useConv) return runConv<Inv>(s, src, dst, w);
    if (s->isPow2) {
        (Inv ? invLee<T> : fwdLee<T>)(src, dst, n, s->leeTable, w, s->scale0, s->scaleK);
    } else if (!Inv) {
        // Forward scaling comes last and acts on the coefficients in dst, whose first element has
        // its own factor.
        fwdDirect(src, dst, n, s->directTable, w);
        dst[0] = dst[0] * s->scale0;
        mulC(s->scaleK, dst + 1, n - 1);
    } else {
        // The inverse has to scale its coefficients before the transform. As src is const, this is
        // done on a copy in w; invDirect reads only that copy, so writing dst cannot disturb its
        // input even if dst and src are the same array.
        ownsCopy_8u(src, w, std::size_t(n) * sizeof(T));
        w[0] = w[0] * s->scale0;
        mulC(s->scaleK, w + 1, n - 1);
        invDirect(w, dst, n, s->directTable);
    }
    return nuxStsNoErr;
}

}  // namespace

extern "C" {

// Each use expands to four exported functions for one precision and direction. The handle types
// differ per use, but initAlloc casts the same Spec to either direction's handle, so the id passed
// here is what tells the directions apart at run time.
#define NUXS_DCT(T, Dir, Inv, S)                                                                                \
    NUXS_API NuxStatus nuxsDCT##Dir##InitAlloc_##S(NuxsDCT##Dir##Spec_##S** ppSpec, int len, int hint) {       \
        return initAlloc<T, Inv>(ppSpec, len, hint);                                                            \
    }                                                                                                           \
    NUXS_API NuxStatus nuxsDCT##Dir##GetBufSize_##S(const NuxsDCT##Dir##Spec_##S* pSpec, int* pSize) {          \
        return nuxs::fft::getBufSize<Spec<T>>(pSpec, pSize, Nux32s(Inv ? Ids<T>::kInv : Ids<T>::kFwd));         \
    }                                                                                                           \
    NUXS_API NuxStatus nuxsDCT##Dir##Free_##S(NuxsDCT##Dir##Spec_##S* pSpec) {                                  \
        return release<T, Inv ? Ids<T>::kInv : Ids<T>::kFwd>(pSpec);                                            \
    }                                                                                                           \
    NUXS_API NuxStatus nuxsDCT##Dir##_##S(const T* pSrc, T* pDst, const NuxsDCT##Dir##Spec_##S* pSpec,         \
                                          Nux8u* pBuffer) {                                                     \
        return transform<T, Inv>(pSrc, pDst, pSpec, pBuffer);                                                   \
    }
NUXS_DCT(Nux32f, Fwd, false, 32f)
NUXS_DCT(Nux32f, Inv, true, 32f)
NUXS_DCT(Nux64f, Fwd, false, 64f)
NUXS_DCT(Nux64f, Inv, true, 64f)
#undef NUXS_DCT

}  // extern "C"
