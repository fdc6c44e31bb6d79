// Contexts of the DFT of any length, 32f and 64f: creation, work-buffer size
// and release, one body for the eight kinds.
//
//   nuxsDFTInitAlloc_C_32fc        nuxsDFTGetBufSize_C_32fc        nuxsDFTFree_C_32fc        id 13
//   nuxsDFTInitAlloc_C_32f         nuxsDFTGetBufSize_C_32f         nuxsDFTFree_C_32f         id 14
//   nuxsDFTInitAlloc_R_32f         nuxsDFTGetBufSize_R_32f         nuxsDFTFree_R_32f         id 15
//   nuxsDFTOutOrdInitAlloc_C_32fc  nuxsDFTOutOrdGetBufSize_C_32fc  nuxsDFTOutOrdFree_C_32fc  "LMS\"
//   nuxsDFTInitAlloc_C_64fc        nuxsDFTGetBufSize_C_64fc        nuxsDFTFree_C_64fc        id 16
//   nuxsDFTInitAlloc_C_64f         nuxsDFTGetBufSize_C_64f         nuxsDFTFree_C_64f         id 17
//   nuxsDFTInitAlloc_R_64f         nuxsDFTGetBufSize_R_64f         nuxsDFTFree_R_64f         id 18
//   nuxsDFTOutOrdInitAlloc_C_64fc  nuxsDFTOutOrdGetBufSize_C_64fc  nuxsDFTOutOrdFree_C_64fc  "LMS]"
//
// Creation decides the method once and builds every table; the transforms
// only read the record.  Every size is formed in 64 bits and checked before
// the first table is built: a length whose tables or work buffer cannot be
// expressed in the allocator's 32-bit length, or whose Bluestein FFT is
// beyond the FFT's largest order, fails at once with -9.
#include <climits>

#include "fft/fft_context.h"
#include "transforms/dft.h"
#include "transforms/kernels/dft_fft.h"

using namespace nuxs::dft;

namespace {

enum class Kind { Complex, Split, Real };

template <class T>
constexpr Kind kindOf(Nux32u id) {
    return id == Prec<T>::kIdSplit ? Kind::Split : id == Prec<T>::kIdR ? Kind::Real : Kind::Complex;
}

template <class T>
void destroy(Spec<T>* s, Kind kind) {
    if (s->fft != nullptr) {
        if (kind == Kind::Complex) FFT<T>::freeC(s->fft);
        if (kind == Kind::Split) FFT<T>::freeSplit(s->fft);
        if (kind == Kind::Real) FFT<T>::freeR(s->fft);
        s->fft = nullptr;
    }
    freeSpec(s);
}

bool decodeFlag(int flag) { return flag == 1 || flag == 2 || flag == 4 || flag == 8; }

// The method and the work-buffer size of a length that is neither small nor
// a power of two, before any table exists.
enum class Method { MixedRadix, Bluestein, Direct };

template <class T>
NuxStatus choose(Spec<T>* s, Kind kind, long long len, Method& method, long long& size) {
    const bool real = kind == Kind::Real;
    const long long l = real && len % 2 == 0 ? len / 2 : len;
    const bool realOdd = real && len % 2 == 1;
    if (factorize(s, l)) {
        method = Method::MixedRadix;
        size = mixedRadixBufSize(s, l);
    } else if (l > (realOdd ? kDirectMaxRealOdd : kDirectMax)) {
        method = Method::Bluestein;
        if (bluesteinOrder(l) > Prec<T>::kFFTMaxOrder) return nuxStsMemAllocErr;
        size = 2ll * sizeof(T) * (1ll << bluesteinOrder(l)) + 16;  // without the FFT's own area
    } else {
        method = Method::Direct;
        size = (realOdd ? (long long)sizeof(T) : 2ll * sizeof(T)) * l + 16;
    }
    // The n-point twiddle table is the largest table of every method.
    if (size > INT_MAX || 2ll * sizeof(T) * len > INT_MAX) return nuxStsMemAllocErr;
    return nuxStsNoErr;
}

template <class T>
NuxStatus build(Spec<T>* s, Kind kind, int len) {
    const bool real = kind == Kind::Real;
    const int l = real && len % 2 == 0 ? len / 2 : len;
    Method method;
    long long size = 0;
    NuxStatus st = choose(s, kind, len, method, size);
    if (st != nuxStsNoErr) return st;
    T* tw = twiddleTable<T>(len);
    if (tw == nullptr) return nuxStsMemAllocErr;
    if (real && len % 2 == 0) {
        s->realFwdTable = splitTableFwd(len, tw);
        s->realInvTable = splitTableInv(len, tw);
        if (s->realFwdTable == nullptr || s->realInvTable == nullptr) st = nuxStsMemAllocErr;
    }
    if (st == nuxStsNoErr) {
        if (method == Method::MixedRadix) {
            s->mixedRadix = 1;
            s->outOfOrder = s->id == Prec<T>::kIdOutOrd;
            st = mixedRadixInit(s, l, tw, len);
            s->bufSize = int(size);
        } else if (method == Method::Bluestein) {
            st = bluesteinInit(s, l, tw, len);
        } else {
            s->directTable = directTable(l, tw, len);
            if (s->directTable == nullptr) st = nuxStsMemAllocErr;
            s->bufSize = int(size);
        }
    }
    nuxsFree(tw);
    return st;
}

template <class T, Nux32u Id, class Handle>
NuxStatus initAlloc(Handle** ppSpec, int len, int flag, int hint) {
    if (ppSpec == nullptr) return nuxStsNullPtrErr;
    if (len < 1) return nuxStsSizeErr;
    auto* s = static_cast<Spec<T>*>(static_cast<void*>(nuxsMalloc_8u(int(sizeof(Spec<T>)))));
    if (s == nullptr) return nuxStsMemAllocErr;
    ownsZero_8u(s, sizeof(Spec<T>));
    s->id = Id;
    s->length = len;
    s->hint = hint;
    constexpr Kind kind = kindOf<T>(Id);
    if (!decodeFlag(flag)) {
        freeSpec(s);
        return nuxStsFftFlagErr;
    }
    s->fwdScaleOn = flag == 1 || flag == 4;
    s->invScaleOn = flag == 2 || flag == 4;
    s->scale = flag == 8 ? T(0) : flag == 4 ? Prec<T>::invSqrtN(len) : Prec<T>::invN(len);
    NuxStatus st = nuxStsNoErr;
    if (len <= kFixedMax) {
        s->bufSize = 0;
    } else if ((len & (len - 1)) == 0) {
        s->usesFFT = 1;
        const int order = __builtin_ctz(unsigned(len));
        st = kind == Kind::Complex ? FFT<T>::initC(&s->fft, order, flag, hint)
             : kind == Kind::Split ? FFT<T>::initSplit(&s->fft, order, flag, hint)
                                   : FFT<T>::initR(&s->fft, order, flag, hint);
        int size = 0;
        if (st == nuxStsNoErr)
            st = kind == Kind::Complex ? FFT<T>::sizeC(s->fft, &size)
                 : kind == Kind::Split ? FFT<T>::sizeSplit(s->fft, &size)
                                       : FFT<T>::sizeR(s->fft, &size);
        s->bufSize = size;
    } else {
        st = build(s, kind, len);
    }
    if (st != nuxStsNoErr) {
        destroy(s, kind);
        return st;
    }
    *ppSpec = reinterpret_cast<Handle*>(s);
    return nuxStsNoErr;
}

template <class T, Nux32u Id>
NuxStatus release(void* pSpec) {
    const NuxStatus st = nuxs::fft::checkSpec(pSpec, Nux32s(Id));
    if (st == nuxStsNoErr) destroy(static_cast<Spec<T>*>(pSpec), kindOf<T>(Id));
    return st;
}

template <class T, Nux32u Id>
NuxStatus bufSize(const void* pSpec, int* pSize) {
    return nuxs::fft::getBufSize<Spec<T>>(pSpec, pSize, Nux32s(Id));
}

}  // namespace

extern "C" {

#define NUXS_DFT_SPEC(T, id, Handle, init, size, free)                                                  \
    NUXS_API NuxStatus init(Handle** ppSpec, int len, int flag, int hint) {                            \
        return initAlloc<T, id>(ppSpec, len, flag, hint);                                              \
    }                                                                                                  \
    NUXS_API NuxStatus size(const Handle* pSpec, int* pSize) { return bufSize<T, id>(pSpec, pSize); } \
    NUXS_API NuxStatus free(Handle* pSpec) { return release<T, id>(pSpec); }

NUXS_DFT_SPEC(float, kIdC_32fc, NuxsDFTSpec_C_32fc, nuxsDFTInitAlloc_C_32fc, nuxsDFTGetBufSize_C_32fc,
              nuxsDFTFree_C_32fc)
NUXS_DFT_SPEC(float, kIdC_32f, NuxsDFTSpec_C_32f, nuxsDFTInitAlloc_C_32f, nuxsDFTGetBufSize_C_32f, nuxsDFTFree_C_32f)
NUXS_DFT_SPEC(float, kIdR_32f, NuxsDFTSpec_R_32f, nuxsDFTInitAlloc_R_32f, nuxsDFTGetBufSize_R_32f, nuxsDFTFree_R_32f)
NUXS_DFT_SPEC(float, kIdOutOrd_32fc, NuxsDFTOutOrdSpec_C_32fc, nuxsDFTOutOrdInitAlloc_C_32fc,
              nuxsDFTOutOrdGetBufSize_C_32fc, nuxsDFTOutOrdFree_C_32fc)
NUXS_DFT_SPEC(double, kIdC_64fc, NuxsDFTSpec_C_64fc, nuxsDFTInitAlloc_C_64fc, nuxsDFTGetBufSize_C_64fc,
              nuxsDFTFree_C_64fc)
NUXS_DFT_SPEC(double, kIdC_64f, NuxsDFTSpec_C_64f, nuxsDFTInitAlloc_C_64f, nuxsDFTGetBufSize_C_64f,
              nuxsDFTFree_C_64f)
NUXS_DFT_SPEC(double, kIdR_64f, NuxsDFTSpec_R_64f, nuxsDFTInitAlloc_R_64f, nuxsDFTGetBufSize_R_64f,
              nuxsDFTFree_R_64f)
NUXS_DFT_SPEC(double, kIdOutOrd_64fc, NuxsDFTOutOrdSpec_C_64fc, nuxsDFTOutOrdInitAlloc_C_64fc,
              nuxsDFTOutOrdGetBufSize_C_64fc, nuxsDFTOutOrdFree_C_64fc)
#undef NUXS_DFT_SPEC

}  // extern "C"
