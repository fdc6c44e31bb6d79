// FFT of 16-bit integer data: contexts and the ten transforms of the three kinds.
//
//   nuxsFFTInitAlloc_C_16sc  nuxsFFTGetBufSize_C_16sc  nuxsFFTFree_C_16sc   interleaved complex (id 1)
//   nuxsFFTInitAlloc_C_16s   nuxsFFTGetBufSize_C_16s   nuxsFFTFree_C_16s    split complex (id 2)
//   nuxsFFTInitAlloc_R_16s   nuxsFFTGetBufSize_R_16s   nuxsFFTFree_R_16s    real (id 3)
//   nuxsFFTFwd_CToC_16sc_Sfs    nuxsFFTInv_CToC_16sc_Sfs
//   nuxsFFTFwd_CToC_16s_Sfs     nuxsFFTInv_CToC_16s_Sfs
//   nuxsFFTFwd_RToPerm_16s_Sfs  nuxsFFTInv_PermToR_16s_Sfs
//   nuxsFFTFwd_RToPack_16s_Sfs  nuxsFFTInv_PackToR_16s_Sfs
//   nuxsFFTFwd_RToCCS_16s_Sfs   nuxsFFTInv_CCSToR_16s_Sfs
//
// Three routes, fixed at creation: order 0 scales its single element; orders
// 1 to 3 created with hint 0 or 1 run in fixed point (normalisation by
// shifts, results rounded half up); every other context converts to 32f, runs
// an inner 32f context of the matching kind in place in the work buffer, and
// converts back rounding to nearest (ties to even).
#include <climits>

#include "fft/fft16s.h"
#include "fft/fft64f.h"
#include "fft/fft_entry.h"

using namespace nuxs::fft;

namespace {

// ---- contexts ----

// The inner 32f context of each kind, through the exported functions of its kind.
template <class Spec, NuxStatus (*Init)(Spec**, int, int, int), NuxStatus (*Size)(const Spec*, int*),
          NuxStatus (*Free)(Spec*)>
struct InnerOf {
    static NuxStatus init(void** p, int order, int flag) { return Init(reinterpret_cast<Spec**>(p), order, flag, 0); }
    static NuxStatus size(const void* p, int* s) { return Size(static_cast<const Spec*>(p), s); }
    static void release(void* p) { Free(static_cast<Spec*>(p)); }
};
template <Nux32s Id>
struct Inner;
template <>
struct Inner<kIdC_16sc>
    : InnerOf<NuxsFFTSpec_C_32fc, nuxsFFTInitAlloc_C_32fc, nuxsFFTGetBufSize_C_32fc, nuxsFFTFree_C_32fc> {};
template <>
struct Inner<kIdC_16s> : InnerOf<NuxsFFTSpec_C_32f, nuxsFFTInitAlloc_C_32f, nuxsFFTGetBufSize_C_32f, nuxsFFTFree_C_32f> {
};
template <>
struct Inner<kIdR_16s> : InnerOf<NuxsFFTSpec_R_32f, nuxsFFTInitAlloc_R_32f, nuxsFFTGetBufSize_R_32f, nuxsFFTFree_R_32f> {
};

template <Nux32s Id>
void destroy(FFTSpec_16s* spec) {
    if (spec->inner != nullptr) Inner<Id>::release(spec->inner);
    spec->inner = nullptr;
    ownsFFTFreeSpec_16s(spec);
}

// The shifts of the normalisation flag (fields 3..5); false for a flag
// other than 1, 2, 4 and 8.
bool decodeShifts(int flag, FFTSpec_16s* s) {
    const int o = s->order;
    if (flag == kNoDivByAny) return true;
    if (flag == kDivBySqrtN) {
        s->fwdShift = s->invShift = o / 2;
        s->sqrtStep = o % 2;
    } else if (flag == kDivFwdByN) {
        s->fwdShift = o;
    } else if (flag == kDivInvByN) {
        s->invShift = o;
    } else {
        return false;
    }
    return true;
}

template <Nux32s Id, class Handle>
NuxStatus initAlloc(Handle** ppSpec, int order, int flag, int hint) {
    if (ppSpec == nullptr) return nuxStsNullPtrErr;
    if (!orderInRange(order)) return nuxStsFftOrderErr;
    auto* spec = static_cast<FFTSpec_16s*>(static_cast<void*>(nuxsMalloc_8u(int(sizeof(FFTSpec_16s)))));
    if (spec == nullptr) return nuxStsMemAllocErr;
    ownsZero_8u(spec, sizeof(FFTSpec_16s));
    spec->id = Id;
    spec->order = order;
    spec->hint = hint;
    NuxStatus st = nuxStsNoErr;
    const long long n = 1ll << order;
    if (!decodeShifts(flag, spec)) {
        st = nuxStsFftFlagErr;
    } else if (order == 0) {
        spec->bufSize = 0;
    } else if ((hint == 0 || hint == 1) && order <= kSmallOrderMax) {
        spec->fixed = 1;
        if (Id != kIdR_16s) {
            st = ownsFFTInitTables_16s(spec, order, nullptr, 0);
            spec->bufSize = int(12 * n + 16);
        } else {
            // The half-length tables and the split table of the full order
            // come from one sine table of the full order.
            Nux16s* sine = ownsFFTSinTable_16s(order);
            st = sine == nullptr ? nuxStsMemAllocErr : ownsFFTInitTables_16s(spec, order - 1, sine, order);
            if (st == nuxStsNoErr) {
                spec->realSplit = ownsFFTTwiddle_16s(order, sine, order);
                if (spec->realSplit == nullptr) st = nuxStsMemAllocErr;
            }
            nuxsFree(sine);
            spec->bufSize = int(4 * n + 24);
        }
    } else {
        st = Inner<Id>::init(&spec->inner, order, flag);
        int inner = 0;
        if (st == nuxStsNoErr) st = Inner<Id>::size(spec->inner, &inner);
        const long long size = (Id == kIdR_16s ? 4 * n + 24 : 8 * n + 16) + inner;
        if (st == nuxStsNoErr && size > INT_MAX) st = nuxStsMemAllocErr;
        spec->bufSize = st == nuxStsNoErr ? int(size) : 0;
    }
    if (st != nuxStsNoErr) {
        destroy<Id>(spec);
        return st;
    }
    *ppSpec = reinterpret_cast<Handle*>(spec);
    return nuxStsNoErr;
}

template <Nux32s Id>
NuxStatus release(void* pSpec) {
    const NuxStatus st = checkSpec(pSpec, Id);
    if (st == nuxStsNoErr) destroy<Id>(static_cast<FFTSpec_16s*>(pSpec));
    return st;
}

// ---- the fixed-point route ----

// Narrowing shift: the direction's normalisation shift, the caller's scale
// factor and the removal of the widening's headroom (16 - order), kept in
// range for any scale factor.
int narrowShift(const FFTSpec_16s* s, bool inv, int scaleFactor) {
    long long v = (long long)(inv ? s->invShift : s->fwdShift) + scaleFactor + 16 - s->order;
    return v > 64 ? 64 : v < -64 ? -64 : int(v);
}

// Up to N = 8 complex values (or N + 1 = 9 real ones) in 64-bit lanes.  The
// wide intermediates do not fit the buffer that the size query reports, so
// they live here; the caller's buffer is still prepared for every order.
struct alignas(16) Wide {
    Nux64s v[18];
};

// Complex, interleaved 16-bit pairs in and out (src may be dst).
void fixedComplex(const FFTSpec_16s* s, const Nux16s* src, Nux16s* dst, bool inv, int scaleFactor) {
    const int n = 1 << s->order;
    Wide b;
    ownsScale_16s64s(src, b.v, 2 * n, 16 - s->order);
    ownsFFT_64s(b.v, n, inv ? -1 : 1, s->twiddle);
    if (s->sqrtStep) ownsMulSqrt1_2_64s(b.v, 2 * n);
    ownsBitRev_64fc_I(reinterpret_cast<Nux64f*>(b.v), n, s->bitRev);
    ownsScale_64s16s_Sfs(b.v, dst, 2 * n, narrowShift(s, inv, scaleFactor));
}

template <Layout L>
void fixedRealForward(const FFTSpec_16s* s, const Nux16s* src, Nux16s* dst, int scaleFactor) {
    const int n = 1 << s->order;
    Wide b;
    ownsScale_16s64s(src, b.v, n, 16 - s->order);
    if (n / 2 > 1) {
        ownsFFT_64s(b.v, n / 2, 1, s->twiddle);
        ownsBitRev_64fc_I(reinterpret_cast<Nux64f*>(b.v), n / 2, s->bitRev);
        ownsFFTRealFwdPost_64s(b.v, n / 2, s->realSplit);
    }
    const Nux64s a = b.v[0], c = b.v[1];
    b.v[0] = a + c;
    b.v[1] = a - c;
    if (s->sqrtStep) ownsMulSqrt1_2_64s(b.v, n);
    ownsScale_64s16s_Sfs(b.v, dst, n, narrowShift(s, false, scaleFactor));
    if constexpr (L == Layout::Pack) permToPack(dst, n);
    if constexpr (L == Layout::CCS) permToCcs(dst, n);
}

template <Layout L>
void fixedRealInverse(const FFTSpec_16s* s, const Nux16s* src, Nux16s* dst, int scaleFactor) {
    const int n = 1 << s->order;
    const int up = 16 - s->order;
    Wide b;
    if constexpr (L == Layout::Pack) {
        // The caller's destination holds the rearranged input until the result replaces it.
        toPerm<L>(src, dst, n);
        ownsScale_16s64s(dst, b.v, n, up);
    } else {
        ownsScale_16s64s(src, b.v, L == Layout::CCS ? n + 1 : n, up);
    }
    const Nux64s a = b.v[0], c = b.v[L == Layout::CCS ? n : 1];
    b.v[0] = a + c;
    b.v[1] = a - c;
    if (n / 2 > 1) {
        ownsFFTRealInvPre_64s(b.v, n / 2, s->realSplit);
        ownsFFT_64s(b.v, n / 2, 1, s->twiddle);
    }
    if (s->sqrtStep) ownsMulSqrt1_2_64s(b.v, n);
    ownsBitRev_64fc_I(reinterpret_cast<Nux64f*>(b.v), n / 2, s->bitRev);
    ownsScale_64s16s_Sfs(b.v, dst, n, narrowShift(s, true, scaleFactor));
}

// ---- order 0 ----

// One element x * 2^-scaleFactor, rounded half up and saturated.
Nux16s scaleOne(Nux16s x, int scaleFactor) {
    const Nux32s v = x;
    Nux16s y;
    ownsScale_32s16s_Sfs(&v, &y, 1, scaleFactor);
    return y;
}

// One complex element (re, im) to *dre, *dim: both parts are read before
// either is written, so the element may be its own destination.
void scaleOne(Nux16s re, Nux16s im, Nux16s* dre, Nux16s* dim, int scaleFactor) {
    *dre = scaleOne(re, scaleFactor);
    *dim = scaleOne(im, scaleFactor);
}

// ---- the transforms ----

float* floats(Nux8u* b, std::ptrdiff_t byteOffset = 0) { return static_cast<float*>(static_cast<void*>(b + byteOffset)); }

// The routes of every transform after its checks: order 0 needs no buffer;
// otherwise the buffer is prepared (-9 before anything is written), then the
// fixed-point or the floating-point route runs.
template <class Order0, class Fixed, class Float>
NuxStatus route(const FFTSpec_16s* s, Nux8u* pBuffer, Order0&& order0, Fixed&& fixed, Float&& viaFloat) {
    if (s->order == 0) {
        order0();
        return nuxStsNoErr;
    }
    WorkBuffer buf;
    const NuxStatus st = buf.acquire(pBuffer, s->bufSize);
    if (st != nuxStsNoErr) return st;
    if (s->fixed) {
        fixed();
        return nuxStsNoErr;
    }
    return viaFloat(buf.get());
}

template <bool Inv>
NuxStatus complex16sc(const Nux16sc* pSrc, Nux16sc* pDst, const void* pSpec, int scaleFactor, Nux8u* pBuffer) {
    const NuxStatus st = checkTransform(pSpec, kIdC_16sc, pSrc, pDst);
    if (st != nuxStsNoErr) return st;
    const auto* s = static_cast<const FFTSpec_16s*>(pSpec);
    const Nux16s* src = &pSrc->re;
    Nux16s* dst = &pDst->re;
    const int n = 1 << s->order;
    return route(
        s, pBuffer,
        [&] { scaleOne(src[0], src[1], &dst[0], &dst[1], scaleFactor); },
        [&] { fixedComplex(s, src, dst, Inv, scaleFactor); },
        [&](Nux8u* b) {
            Nux32fc* c = reinterpret_cast<Nux32fc*>(b);
            nuxsConvert_16s32f(src, &c->re, 2 * n);
            NuxStatus r = (Inv ? nuxsFFTInv_CToC_32fc : nuxsFFTFwd_CToC_32fc)(
                c, c, static_cast<const NuxsFFTSpec_C_32fc*>(s->inner), b + 8ll * n);
            if (r == nuxStsNoErr) r = nuxsConvert_32f16s_Sfs(&c->re, dst, 2 * n, 1, scaleFactor);
            return r;
        });
}

template <bool Inv>
NuxStatus complex16s(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux16s* pDstRe, Nux16s* pDstIm, const void* pSpec,
                     int scaleFactor, Nux8u* pBuffer) {
    const NuxStatus st = checkTransform(pSpec, kIdC_16s, pSrcRe, pSrcIm, pDstRe, pDstIm);
    if (st != nuxStsNoErr) return st;
    const auto* s = static_cast<const FFTSpec_16s*>(pSpec);
    const int n = 1 << s->order;
    return route(
        s, pBuffer,
        [&] { scaleOne(pSrcRe[0], pSrcIm[0], pDstRe, pDstIm, scaleFactor); },
        [&] {
            // Joined into interleaved pairs, transformed, split again.
            Nux16s pairs[16];
            for (int k = 0; k < n; ++k) pairs[2 * k] = pSrcRe[k], pairs[2 * k + 1] = pSrcIm[k];
            fixedComplex(s, pairs, pairs, Inv, scaleFactor);
            for (int k = 0; k < n; ++k) pDstRe[k] = pairs[2 * k], pDstIm[k] = pairs[2 * k + 1];
        },
        [&](Nux8u* b) {
            float* re = floats(b);
            float* im = floats(b, 4ll * n);
            nuxsConvert_16s32f(pSrcRe, re, n);
            nuxsConvert_16s32f(pSrcIm, im, n);
            NuxStatus r = (Inv ? nuxsFFTInv_CToC_32f : nuxsFFTFwd_CToC_32f)(
                re, im, re, im, static_cast<const NuxsFFTSpec_C_32f*>(s->inner), b + 8ll * n);
            if (r == nuxStsNoErr) r = nuxsConvert_32f16s_Sfs(re, pDstRe, n, 1, scaleFactor);
            if (r == nuxStsNoErr) r = nuxsConvert_32f16s_Sfs(im, pDstIm, n, 1, scaleFactor);
            return r;
        });
}

// The 32f real transform of a direction and layout.
using Real32f = NuxStatus (*)(const Nux32f*, Nux32f*, const NuxsFFTSpec_R_32f*, Nux8u*);
template <bool Inv, Layout L>
constexpr Real32f real32f() {
    if constexpr (Inv)
        return L == Layout::Perm ? nuxsFFTInv_PermToR_32f : L == Layout::Pack ? nuxsFFTInv_PackToR_32f : nuxsFFTInv_CCSToR_32f;
    else
        return L == Layout::Perm ? nuxsFFTFwd_RToPerm_32f : L == Layout::Pack ? nuxsFFTFwd_RToPack_32f : nuxsFFTFwd_RToCCS_32f;
}

template <bool Inv, Layout L>
NuxStatus real16s(const Nux16s* pSrc, Nux16s* pDst, const void* pSpec, int scaleFactor, Nux8u* pBuffer) {
    const NuxStatus st = checkTransform(pSpec, kIdR_16s, pSrc, pDst);
    if (st != nuxStsNoErr) return st;
    const auto* s = static_cast<const FFTSpec_16s*>(pSpec);
    const int n = 1 << s->order;
    constexpr bool ccs = L == Layout::CCS;
    return route(
        s, pBuffer,
        [&] {
            pDst[0] = scaleOne(pSrc[0], scaleFactor);
            if (ccs && !Inv) pDst[1] = 0;
        },
        [&] {
            if constexpr (Inv)
                fixedRealInverse<L>(s, pSrc, pDst, scaleFactor);
            else
                fixedRealForward<L>(s, pSrc, pDst, scaleFactor);
        },
        [&](Nux8u* b) {
            // A CCS spectrum has N + 2 values, of which the inverse converts
            // positions 0..N (the 32f inverse ignores position 1).
            float* f = floats(b);
            nuxsConvert_16s32f(pSrc, f, ccs && Inv ? n + 1 : n);
            NuxStatus r = real32f<Inv, L>()(f, f, static_cast<const NuxsFFTSpec_R_32f*>(s->inner),
                                            b + 4ll * n + (ccs ? 8 : 0));
            if (r == nuxStsNoErr) r = nuxsConvert_32f16s_Sfs(f, pDst, ccs && !Inv ? n + 2 : n, 1, scaleFactor);
            return r;
        });
}

}  // namespace

// ---- tables of the fixed-point route ----

NuxStatus ownsFFTInitTables_16s(FFTSpec_16s* pSpec, int order, const Nux16s* pSin, int sinOrder) {
    pSpec->bitRev = ownsFFTAllocTable_32f(order);
    if (pSpec->bitRev == nullptr) return nuxStsMemAllocErr;
    SineTable<Nux16s> sine;
    if (!sine.use(pSin, sinOrder, order, ownsFFTSinTable_16s)) return nuxStsMemAllocErr;
    pSpec->twiddle = ownsFFTTwiddle_16s(order, pSin, sinOrder);
    return pSpec->twiddle == nullptr ? nuxStsMemAllocErr : nuxStsNoErr;
}

void ownsFFTFreeSpec_16s(FFTSpec_16s* pSpec) {
    if (pSpec == nullptr) return;
    nuxsFree(pSpec->bitRev);
    nuxsFree(pSpec->twiddle);
    nuxsFree(pSpec->realSplit);
    pSpec->bitRev = nullptr;
    pSpec->twiddle = pSpec->realSplit = nullptr;
    pSpec->id = 0;
    nuxsFree(pSpec);
}

extern "C" {

NUXS_API NuxStatus nuxsFFTInitAlloc_C_16sc(NuxsFFTSpec_C_16sc** ppSpec, int order, int flag, int hint) {
    return initAlloc<kIdC_16sc>(ppSpec, order, flag, hint);
}
NUXS_API NuxStatus nuxsFFTInitAlloc_C_16s(NuxsFFTSpec_C_16s** ppSpec, int order, int flag, int hint) {
    return initAlloc<kIdC_16s>(ppSpec, order, flag, hint);
}
NUXS_API NuxStatus nuxsFFTInitAlloc_R_16s(NuxsFFTSpec_R_16s** ppSpec, int order, int flag, int hint) {
    return initAlloc<kIdR_16s>(ppSpec, order, flag, hint);
}

NUXS_API NuxStatus nuxsFFTGetBufSize_C_16sc(const NuxsFFTSpec_C_16sc* pSpec, int* pSize) {
    return getBufSize<FFTSpec_16s>(pSpec, pSize, kIdC_16sc);
}
NUXS_API NuxStatus nuxsFFTGetBufSize_C_16s(const NuxsFFTSpec_C_16s* pSpec, int* pSize) {
    return getBufSize<FFTSpec_16s>(pSpec, pSize, kIdC_16s);
}
NUXS_API NuxStatus nuxsFFTGetBufSize_R_16s(const NuxsFFTSpec_R_16s* pSpec, int* pSize) {
    return getBufSize<FFTSpec_16s>(pSpec, pSize, kIdR_16s);
}

NUXS_API NuxStatus nuxsFFTFree_C_16sc(NuxsFFTSpec_C_16sc* pSpec) { return release<kIdC_16sc>(pSpec); }
NUXS_API NuxStatus nuxsFFTFree_C_16s(NuxsFFTSpec_C_16s* pSpec) { return release<kIdC_16s>(pSpec); }
NUXS_API NuxStatus nuxsFFTFree_R_16s(NuxsFFTSpec_R_16s* pSpec) { return release<kIdR_16s>(pSpec); }

NUXS_API NuxStatus nuxsFFTFwd_CToC_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, const NuxsFFTSpec_C_16sc* pSpec,
                                            int scaleFactor, Nux8u* pBuffer) {
    return complex16sc<false>(pSrc, pDst, pSpec, scaleFactor, pBuffer);
}
NUXS_API NuxStatus nuxsFFTInv_CToC_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, const NuxsFFTSpec_C_16sc* pSpec,
                                            int scaleFactor, Nux8u* pBuffer) {
    return complex16sc<true>(pSrc, pDst, pSpec, scaleFactor, pBuffer);
}
NUXS_API NuxStatus nuxsFFTFwd_CToC_16s_Sfs(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux16s* pDstRe,
                                           Nux16s* pDstIm, const NuxsFFTSpec_C_16s* pSpec, int scaleFactor,
                                           Nux8u* pBuffer) {
    return complex16s<false>(pSrcRe, pSrcIm, pDstRe, pDstIm, pSpec, scaleFactor, pBuffer);
}
NUXS_API NuxStatus nuxsFFTInv_CToC_16s_Sfs(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux16s* pDstRe,
                                           Nux16s* pDstIm, const NuxsFFTSpec_C_16s* pSpec, int scaleFactor,
                                           Nux8u* pBuffer) {
    return complex16s<true>(pSrcRe, pSrcIm, pDstRe, pDstIm, pSpec, scaleFactor, pBuffer);
}

#define NUXS_REAL_FFT(name, inv, layout)                                                                   \
    NUXS_API NuxStatus name(const Nux16s* pSrc, Nux16s* pDst, const NuxsFFTSpec_R_16s* pSpec, int scaleFactor, \
                            Nux8u* pBuffer) {                                                              \
        return real16s<inv, layout>(pSrc, pDst, pSpec, scaleFactor, pBuffer);                             \
    }
NUXS_REAL_FFT(nuxsFFTFwd_RToPerm_16s_Sfs, false, Layout::Perm)
NUXS_REAL_FFT(nuxsFFTFwd_RToPack_16s_Sfs, false, Layout::Pack)
NUXS_REAL_FFT(nuxsFFTFwd_RToCCS_16s_Sfs, false, Layout::CCS)
NUXS_REAL_FFT(nuxsFFTInv_PermToR_16s_Sfs, true, Layout::Perm)
NUXS_REAL_FFT(nuxsFFTInv_PackToR_16s_Sfs, true, Layout::Pack)
NUXS_REAL_FFT(nuxsFFTInv_CCSToR_16s_Sfs, true, Layout::CCS)
#undef NUXS_REAL_FFT

}  // extern "C"
