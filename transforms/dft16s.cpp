// DFT of 16-bit integer data: contexts over an inner 32f DFT context and the
// ten transforms.
//
//   nuxsDFTInitAlloc_C_16sc  nuxsDFTGetBufSize_C_16sc  nuxsDFTFree_C_16sc   id 10 (inner C_32fc)
//   nuxsDFTInitAlloc_C_16s   nuxsDFTGetBufSize_C_16s   nuxsDFTFree_C_16s    id 11 (inner C_32f)
//   nuxsDFTInitAlloc_R_16s   nuxsDFTGetBufSize_R_16s   nuxsDFTFree_R_16s    id 12 (inner R_32f)
//   nuxsDFTFwd_CToC_16sc_Sfs    nuxsDFTInv_CToC_16sc_Sfs
//   nuxsDFTFwd_CToC_16s_Sfs     nuxsDFTInv_CToC_16s_Sfs
//   nuxsDFTFwd_RToPerm_16s_Sfs  nuxsDFTInv_PermToR_16s_Sfs
//   nuxsDFTFwd_RToPack_16s_Sfs  nuxsDFTInv_PackToR_16s_Sfs
//   nuxsDFTFwd_RToCCS_16s_Sfs   nuxsDFTInv_CCSToR_16s_Sfs
//
// Each transform converts its input exactly to 32f in the work buffer, runs
// the 32f transform of the same name there in place (its work area after
// the data) and converts back with the caller's scale factor, rounding to
// nearest.  Length 1 has no inner context: the sample is only scaled, by the
// FFT's narrowing step (halves rounded up), whatever the flag.
#include <climits>

#include "fft/fft16s.h"
#include "fft/fft_entry.h"
#include "transforms/dft.h"

using namespace nuxs::dft;
using nuxs::fft::WorkBuffer;

namespace {

// Serves 16-bit DFTs with one record layout for all three kinds; the id tells which 32f context
// type the untyped inner pointer holds. Creation fixes the flag and sizes a single work buffer for
// the converted samples followed by the inner transform's own area. A transform checks the id,
// then route either scales a lone sample or acquires the buffer and runs the kind's conversion,
// 32f transform and narrowing. Transforms only read the record and keep their intermediate values
// in the buffer. A context must be created before its buffer size is queried or a transform runs,
// and released last.
struct Spec16s {
    Nux32u id;      // 10, 11 or 12; 0 after release
    Nux32s length;
    Nux32s hint;    // stored only
    // Total bytes for converted data, slack and the inner work area; stays 0 for N = 1, which uses
    // no buffer.
    Nux32s bufSize;
    void* inner;    // the 32f context; NULL for N = 1
};

// The inner kind of each 16-bit kind, through the 32f exports; data is the
// bytes of converted data per sample (a CCS spectrum takes 8 bytes more).
template <Nux32u Id>
struct Inner;
// K and S are pasted into the 32f names, so C and fc select NuxsDFTSpec_C_32fc and
// nuxsDFTInitAlloc_C_32fc. The casts restore the type that the void pointer dropped, so Id must be
// the kind the context was created with. The inner context is given hint 1 whatever the caller
// passed.
#define NUXS_DFT16_INNER(id, K, S, data)                                                                       \
    template <>                                                                                               \
    struct Inner<id> {                                                                                        \
        using Spec = NuxsDFTSpec_##K##_32##S;                                                                 \
        static constexpr long long kData = data;                                                              \
        static NuxStatus init(void** p, int n, int flag) {                                                    \
            return nuxsDFTInitAlloc_##K##_32##S(reinterpret_cast<Spec**>(p), n, flag, 1);                     \
        }                                                                                                     \
        static NuxStatus size(const void* p, int* s) {                                                        \
            return nuxsDFTGetBufSize_##K##_32##S(static_cast<const Spec*>(p), s);                             \
        }                                                                                                     \
        static void release(void* p) { nuxsDFTFree_##K##_32##S(static_cast<Spec*>(p)); }                      \
    };
// A complex sample becomes two 4-byte floats, hence 8, whether interleaved (16sc) or split into
// two arrays (16s); a real sample becomes one, hence 4.
NUXS_DFT16_INNER(kIdC_16sc, C, fc, 8)
NUXS_DFT16_INNER(kIdC_16s, C, f, 8)
NUXS_DFT16_INNER(kIdR_16s, R, f, 4)
#undef NUXS_DFT16_INNER

template <Nux32u Id>
void destroy(Spec16s* s) {
    // Null for N = 1, and also when creation failed before an inner context was stored. The inner
    // context goes first because the record holds the only pointer to it.
    if (s->inner != nullptr) Inner<Id>::release(s->inner);
    s->inner = nullptr;
    s->id = 0;
    nuxsFree(s);
}

// On any failure *ppSpec is left unwritten and whatever was built is released, so the caller
// receives either a complete context or none.
template <Nux32u Id, class Handle>
NuxStatus initAlloc(Handle** ppSpec, int len, int flag, int hint) {
    if (ppSpec == nullptr) return nuxStsNullPtrErr;
    if (len < 1) return nuxStsSizeErr;
    auto* s = static_cast<Spec16s*>(static_cast<void*>(nuxsMalloc_8u(int(sizeof(Spec16s)))));
    if (s == nullptr) return nuxStsMemAllocErr;
    // The zero fill gives inner and bufSize their N = 1 values and lets destroy run on a
    // half-built record.
    ownsZero_8u(s, sizeof(Spec16s));
    s->id = Id;
    s->length = len;
    s->hint = hint;
    if (len > 1) {
        // The flag is checked only by the inner creation, whose status is passed on; a context of
        // length 1 accepts any flag.
        NuxStatus st = Inner<Id>::init(&s->inner, len, flag);
        int inner = 0;
        if (st == nuxStsNoErr) st = Inner<Id>::size(s->inner, &inner);
        // kData is 64-bit, so the sum cannot wrap before the INT_MAX test: 8 * 300000000 =
        // 2400000000 already exceeds an int. The real kind adds 24 instead of 16 because a CCS
        // spectrum needs up to 8 bytes beyond 4N, and one context serves the Perm, Pack and CCS
        // formats alike. If an earlier step failed, inner is still 0 and the sum goes unused.
        const long long size = inner + Inner<Id>::kData * len + (Id == kIdR_16s ? 24 : 16);
        if (st == nuxStsNoErr && size > INT_MAX) st = nuxStsMemAllocErr;
        if (st != nuxStsNoErr) {
            destroy<Id>(s);
            return st;
        }
        s->bufSize = int(size);
    }
    *ppSpec = reinterpret_cast<Handle*>(s);
    return nuxStsNoErr;
}

template <Nux32u Id>
NuxStatus release(void* pSpec) {
    // The id must match before the record is touched, since it is what guarantees that Inner<Id>
    // releases the inner context as the right type.
    const NuxStatus st = nuxs::fft::checkSpec(pSpec, Nux32s(Id));
    if (st == nuxStsNoErr) destroy<Id>(static_cast<Spec16s*>(pSpec));
    return st;
}

// One sample x * 2^-scaleFactor, rounded half up and saturated.
Nux16s scaleOne(Nux16s x, int scaleFactor) {
    // The narrowing step reads 32-bit input, so the sample is widened first. With scaleFactor 1, 5
    // becomes 2.5 and then 3; with scaleFactor -1, 20000 becomes 40000 and saturates to 32767.
    const Nux32s v = x;
    Nux16s y;
    ownsScale_32s16s_Sfs(&v, &y, 1, scaleFactor);
    return y;
}

// After the checks: length 1, else the buffer (-9 before anything is
// written) and the converted route.
template <class One, class Run>
NuxStatus route(const Spec16s* s, Nux8u* pBuffer, One&& one, Run&& run) {
    // A context of length 1 has neither buffer size nor inner context, so it must leave here;
    // pBuffer is not looked at.
    if (s->length == 1) {
        one();
        return nuxStsNoErr;
    }
    // The buffer object lives until run has returned, so the pointer given to run is valid for the
    // whole transform but must not be kept.
    WorkBuffer buf;
    const NuxStatus st = buf.acquire(pBuffer, s->bufSize);
    if (st != nuxStsNoErr) return st;
    return run(buf.get());
}

float* floatsAt(Nux8u* b, long long byteOffset = 0) { return static_cast<float*>(static_cast<void*>(b + byteOffset)); }

// The destination is written only after the inner transform has succeeded, and the source is fully
// converted by then, so pDst may be pSrc.
template <bool Inv>
NuxStatus complex16sc(const Nux16sc* pSrc, Nux16sc* pDst, const void* pSpec, int scaleFactor, Nux8u* pBuffer) {
    const NuxStatus st = nuxs::fft::checkTransform(pSpec, Nux32s(kIdC_16sc), pSrc, pDst);
    if (st != nuxStsNoErr) return st;
    const auto* s = static_cast<const Spec16s*>(pSpec);
    const int n = s->length;
    return route(
        s, pBuffer,
        [&] {
            const Nux16sc x = pSrc[0];
            pDst[0].re = scaleOne(x.re, scaleFactor);
            pDst[0].im = scaleOne(x.im, scaleFactor);
        },
        [&](Nux8u* b) {
            auto* c = reinterpret_cast<Nux32fc*>(b);
            // Real and imaginary parts are converted as one run of 2N values. 2 * n cannot
            // overflow, because creation refused any length whose 8N bytes do not fit in an int.
            nuxsConvert_16s32f(&pSrc->re, &c->re, 2 * n);
            const auto* inner = static_cast<const NuxsDFTSpec_C_32fc*>(s->inner);
            // The inner work area starts right after the N converted values. For N = 5 that is
            // byte 40, not a multiple of 16; the inner buffer size includes its own alignment
            // slack.
            NuxStatus r = (Inv ? nuxsDFTInv_CToC_32fc : nuxsDFTFwd_CToC_32fc)(c, c, inner, b + 8ll * n);
            if (r == nuxStsNoErr) r = nuxsConvert_32f16s_Sfs(&c->re, &pDst->re, 2 * n, 1, scaleFactor);
            return r;
        });
}

template <bool Inv>
NuxStatus complex16s(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux16s* pDstRe, Nux16s* pDstIm, const void* pSpec,
                     int scaleFactor, Nux8u* pBuffer) {
    const NuxStatus st = nuxs::fft::checkTransform(pSpec, Nux32s(kIdC_16s), pSrcRe, pSrcIm, pDstRe, pDstIm);
    if (st != nuxStsNoErr) return st;
    const auto* s = static_cast<const Spec16s*>(pSpec);
    const int n = s->length;
    return route(
        s, pBuffer,
        [&] {
            // Both parts are read before either is written, so the result holds even if pDstRe is
            // the same array as pSrcIm.
            const Nux16s re = pSrcRe[0], im = pSrcIm[0];
            pDstRe[0] = scaleOne(re, scaleFactor);
            pDstIm[0] = scaleOne(im, scaleFactor);
        },
        [&](Nux8u* b) {
            float* re = floatsAt(b);
            // The two parts lie back to back: for N = 5, re takes bytes 0 to 19, im bytes 20 to
            // 39, and the inner work area starts at 40.
            float* im = floatsAt(b, 4ll * n);
            nuxsConvert_16s32f(pSrcRe, re, n);
            nuxsConvert_16s32f(pSrcIm, im, n);
            const auto* inner = static_cast<const NuxsDFTSpec_C_32f*>(s->inner);
            NuxStatus r = (Inv ? nuxsDFTInv_CToC_32f : nuxsDFTFwd_CToC_32f)(re, im, re, im, inner, b + 8ll * n);
            // If narrowing the real part fails, the imaginary part is not written and that status
            // is returned.
            if (r == nuxStsNoErr) r = nuxsConvert_32f16s_Sfs(re, pDstRe, n, 1, scaleFactor);
            if (r == nuxStsNoErr) r = nuxsConvert_32f16s_Sfs(im, pDstIm, n, 1, scaleFactor);
            return r;
        });
}

using Real32f = NuxStatus (*)(const Nux32f*, Nux32f*, const NuxsDFTSpec_R_32f*, Nux8u*);

// The real transforms: in values are converted, out values converted back
// (a CCS spectrum has N + 2 values for even N, N + 1 for odd N).
template <bool Inv, bool Ccs>
NuxStatus real16s(Real32f fn, const Nux16s* pSrc, Nux16s* pDst, const void* pSpec, int scaleFactor, Nux8u* pBuffer) {
    const NuxStatus st = nuxs::fft::checkTransform(pSpec, Nux32s(kIdR_16s), pSrc, pDst);
    if (st != nuxStsNoErr) return st;
    const auto* s = static_cast<const Spec16s*>(pSpec);
    const int n = s->length;
    // N = 8 gives 10 values and N = 5 gives 6. Perm and Pack hold the spectrum in N values.
    const int spectrum = Ccs ? (n % 2 == 0 ? n + 2 : n + 1) : n;
    return route(
        s, pBuffer,
        [&] {
            pDst[0] = scaleOne(pSrc[0], scaleFactor);
            // The CCS spectrum of one sample is two values, the sample and a zero imaginary part.
            // The inverse reads only the first value and writes one.
            if (Ccs && !Inv) pDst[1] = 0;
        },
        [&](Nux8u* b) {
            float* f = floatsAt(b);
            // The longer CCS count applies to the spectrum side alone: the output of a forward
            // transform, the input of an inverse one.
            nuxsConvert_16s32f(pSrc, f, Inv ? spectrum : n);
            // A fixed 8 bytes covers both parities of CCS: for N = 8 the spectrum fills 40 bytes
            // and the work area starts at 40; for N = 5 it fills 24 and the area starts at 28.
            // This offset relies on the extra 8 bytes creation adds for the real kind.
            NuxStatus r = fn(f, f, static_cast<const NuxsDFTSpec_R_32f*>(s->inner), b + 4ll * n + (Ccs ? 8 : 0));
            if (r == nuxStsNoErr) r = nuxsConvert_32f16s_Sfs(f, pDst, Inv ? n : spectrum, 1, scaleFactor);
            return r;
        });
}

}  // namespace

extern "C" {

// The handle types differ per kind only for the compiler; behind each is a Spec16s, and the id
// passed here is what the run-time check compares.
#define NUXS_DFT16_SPEC(id, Handle, init, size, free)                                                  \
    NUXS_API NuxStatus init(Handle** ppSpec, int len, int flag, int hint) {                           \
        return initAlloc<id>(ppSpec, len, flag, hint);                                                \
    }                                                                                                 \
    NUXS_API NuxStatus size(const Handle* pSpec, int* pSize) {                                        \
        return nuxs::fft::getBufSize<Spec16s>(pSpec, pSize, Nux32s(id));                               \
    }                                                                                                 \
    NUXS_API NuxStatus free(Handle* pSpec) { return release<id>(pSpec); }
NUXS_DFT16_SPEC(kIdC_16sc, NuxsDFTSpec_C_16sc, nuxsDFTInitAlloc_C_16sc, nuxsDFTGetBufSize_C_16sc, nuxsDFTFree_C_16sc)
NUXS_DFT16_SPEC(kIdC_16s, NuxsDFTSpec_C_16s, nuxsDFTInitAlloc_C_16s, nuxsDFTGetBufSize_C_16s, nuxsDFTFree_C_16s)
NUXS_DFT16_SPEC(kIdR_16s, NuxsDFTSpec_R_16s, nuxsDFTInitAlloc_R_16s, nuxsDFTGetBufSize_R_16s, nuxsDFTFree_R_16s)
#undef NUXS_DFT16_SPEC

NUXS_API NuxStatus nuxsDFTFwd_CToC_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, const NuxsDFTSpec_C_16sc* pSpec,
                                            int scaleFactor, Nux8u* pBuffer) {
    return complex16sc<false>(pSrc, pDst, pSpec, scaleFactor, pBuffer);
}
// Takes the same context as the forward transform, since one id covers both directions here.
// scaleFactor applies on top of any normalisation the flag chose at creation.
NUXS_API NuxStatus nuxsDFTInv_CToC_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, const NuxsDFTSpec_C_16sc* pSpec,
                                            int scaleFactor, Nux8u* pBuffer) {
    return complex16sc<true>(pSrc, pDst, pSpec, scaleFactor, pBuffer);
}
NUXS_API NuxStatus nuxsDFTFwd_CToC_16s_Sfs(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux16s* pDstRe,
                                           Nux16s* pDstIm, const NuxsDFTSpec_C_16s* pSpec, int scaleFactor,
                                           Nux8u* pBuffer) {
    return complex16s<false>(pSrcRe, pSrcIm, pDstRe, pDstIm, pSpec, scaleFactor, pBuffer);
}
NUXS_API NuxStatus nuxsDFTInv_CToC_16s_Sfs(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux16s* pDstRe,
                                           Nux16s* pDstIm, const NuxsDFTSpec_C_16s* pSpec, int scaleFactor,
                                           Nux8u* pBuffer) {
    return complex16s<true>(pSrcRe, pSrcIm, pDstRe, pDstIm, pSpec, scaleFactor, pBuffer);
}

// inv and ccs must describe fn, because they alone set how many values are converted each way and
// where the work area starts. Perm and Pack have equal counts, so they share an instantiation and
// differ only in fn.
#define NUXS_DFT16_REAL(name, inv, ccs, fn)                                                                \
    NUXS_API NuxStatus name(const Nux16s* pSrc, Nux16s* pDst, const NuxsDFTSpec_R_16s* pSpec, int scaleFactor, \
                            Nux8u* pBuffer) {                                                              \
        return real16s<inv, ccs>(fn, pSrc, pDst, pSpec, scaleFactor, pBuffer);                            \
    }
NUXS_DFT16_REAL(nuxsDFTFwd_RToPerm_16s_Sfs, false, false, nuxsDFTFwd_RToPerm_32f)
NUXS_DFT16_REAL(nuxsDFTFwd_RToPack_16s_Sfs, false, false, nuxsDFTFwd_RToPack_32f)
NUXS_DFT16_REAL(nuxsDFTFwd_RToCCS_16s_Sfs, false, true, nuxsDFTFwd_RToCCS_32f)
NUXS_DFT16_REAL(nuxsDFTInv_PermToR_16s_Sfs, true, false, nuxsDFTInv_PermToR_32f)
NUXS_DFT16_REAL(nuxsDFTInv_PackToR_16s_Sfs, true, false, nuxsDFTInv_PackToR_32f)
NUXS_DFT16_REAL(nuxsDFTInv_CCSToR_16s_Sfs, true, true, nuxsDFTInv_CCSToR_32f)
#undef NUXS_DFT16_REAL

}  // extern "C"
