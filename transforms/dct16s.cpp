// The DCT of 16-bit data over an inner 32f DCT context.
//
//   nuxsDCTFwdInitAlloc_16s  nuxsDCTFwdGetBufSize_16s  nuxsDCTFwdFree_16s  nuxsDCTFwd_16s_Sfs  id 19 (inner 21)
//   nuxsDCTInvInitAlloc_16s  nuxsDCTInvGetBufSize_16s  nuxsDCTInvFree_16s  nuxsDCTInv_16s_Sfs  id 20 (inner 22)
//
// A transform converts its input exactly to 32f at the start of the work
// buffer, runs the inner transform there in place (its own work area after
// the data) and converts back with the caller's scale factor, rounding to
// nearest.  Length 1 has no inner context: the sample is only scaled, by the
// FFT's narrowing step (halves rounded up).
#include <climits>

#include "fft/fft16s.h"
#include "fft/fft_entry.h"
#include "transforms/dct.h"

using namespace nuxs::transforms::dct;

namespace {

struct Spec16s {
    Nux32u id;       // 19 or 20; 0 after release
    Nux32s len;
    Nux32s hint;     // stored only: the inner context always gets hint 1
    Nux32s bufSize;  // 0 for N = 1, else 4N + 16 + the inner context's
    void* inner;     // the 32f context; NULL for N = 1
};

constexpr int kInnerHint = 1;

// The inner 32f kind of each direction, through the 32f exports.
template <bool Inv>
struct Inner;
#define NUXS_DCT16_INNER(Inv, Dir, id)                                                                       \
    template <>                                                                                              \
    struct Inner<Inv> {                                                                                      \
        using Spec = NuxsDCT##Dir##Spec_32f;                                                                 \
        static constexpr Nux32u kId = id;                                                                    \
        static NuxStatus init(void** p, int n) {                                                             \
            return nuxsDCT##Dir##InitAlloc_32f(reinterpret_cast<Spec**>(p), n, kInnerHint);                  \
        }                                                                                                    \
        static NuxStatus size(const void* p, int* s) {                                                       \
            return nuxsDCT##Dir##GetBufSize_32f(static_cast<const Spec*>(p), s);                             \
        }                                                                                                    \
        static void release(void* p) { nuxsDCT##Dir##Free_32f(static_cast<Spec*>(p)); }                     \
        static NuxStatus run(const Nux32f* x, Nux32f* y, const void* p, Nux8u* b) {                          \
            return nuxsDCT##Dir##_32f(x, y, static_cast<const Spec*>(p), b);                                 \
        }                                                                                                    \
    };
NUXS_DCT16_INNER(false, Fwd, kIdFwd_16s)
NUXS_DCT16_INNER(true, Inv, kIdInv_16s)
#undef NUXS_DCT16_INNER

template <bool Inv>
void destroy(Spec16s* s) {
    if (s->inner != nullptr) Inner<Inv>::release(s->inner);
    s->inner = nullptr;
    s->id = 0;
    nuxsFree(s);
}

// The converted signal ahead of the inner context's work area.
long long ownBytes(long long n) { return 4 * n + 16; }

template <bool Inv, class Handle>
NuxStatus initAlloc(Handle** ppSpec, int len, int hint) {
    if (ppSpec == nullptr) return nuxStsNullPtrErr;
    if (len < 1) return nuxStsSizeErr;
    // What the inner context will need at least, before anything exists.
    if (len > 1 && ownBytes(len) + sizesOf<float>(len, kInnerHint).buffer > INT_MAX) return nuxStsMemAllocErr;
    auto* s = static_cast<Spec16s*>(static_cast<void*>(nuxsMalloc_8u(int(sizeof(Spec16s)))));
    if (s == nullptr) return nuxStsMemAllocErr;
    ownsZero_8u(s, sizeof(Spec16s));
    s->id = Inner<Inv>::kId;
    s->len = len;
    s->hint = hint;
    if (len > 1) {
        NuxStatus st = Inner<Inv>::init(&s->inner, len);
        int inner = 0;
        if (st == nuxStsNoErr) st = Inner<Inv>::size(s->inner, &inner);
        const long long size = ownBytes(len) + inner;
        if (st == nuxStsNoErr && size > INT_MAX) st = nuxStsMemAllocErr;
        if (st != nuxStsNoErr) {
            destroy<Inv>(s);
            return st;
        }
        s->bufSize = int(size);
    }
    *ppSpec = reinterpret_cast<Handle*>(s);
    return nuxStsNoErr;
}

template <bool Inv>
NuxStatus release(void* pSpec) {
    const NuxStatus st = nuxs::fft::checkSpec(pSpec, Nux32s(Inner<Inv>::kId));
    if (st == nuxStsNoErr) destroy<Inv>(static_cast<Spec16s*>(pSpec));
    return st;
}

template <bool Inv>
NuxStatus transform(const Nux16s* pSrc, Nux16s* pDst, const void* pSpec, int scaleFactor, Nux8u* pBuffer) {
    NuxStatus st = nuxs::fft::checkTransform(pSpec, Nux32s(Inner<Inv>::kId), pSrc, pDst);
    if (st != nuxStsNoErr) return st;
    const auto* s = static_cast<const Spec16s*>(pSpec);
    const int n = s->len;
    if (n == 1) {
        const Nux32s x = pSrc[0];
        ownsScale_32s16s_Sfs(&x, pDst, 1, scaleFactor);
        return nuxStsNoErr;
    }
    nuxs::fft::WorkBuffer buf;
    if ((st = buf.acquire(pBuffer, s->bufSize)) != nuxStsNoErr) return st;
    float* f = buf.floats();
    nuxsConvert_16s32f(pSrc, f, n);
    if ((st = Inner<Inv>::run(f, f, s->inner, buf.get() + 4ll * n)) != nuxStsNoErr) return st;
    return nuxsConvert_32f16s_Sfs(f, pDst, n, 1, scaleFactor);
}

}  // namespace

extern "C" {

#define NUXS_DCT16(Dir, Inv)                                                                                     \
    NUXS_API NuxStatus nuxsDCT##Dir##InitAlloc_16s(NuxsDCT##Dir##Spec_16s** ppSpec, int len, int hint) {        \
        return initAlloc<Inv>(ppSpec, len, hint);                                                                \
    }                                                                                                            \
    NUXS_API NuxStatus nuxsDCT##Dir##GetBufSize_16s(const NuxsDCT##Dir##Spec_16s* pSpec, int* pSize) {           \
        return nuxs::fft::getBufSize<Spec16s>(pSpec, pSize, Nux32s(Inner<Inv>::kId));                            \
    }                                                                                                            \
    NUXS_API NuxStatus nuxsDCT##Dir##Free_16s(NuxsDCT##Dir##Spec_16s* pSpec) { return release<Inv>(pSpec); }    \
    NUXS_API NuxStatus nuxsDCT##Dir##_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, const NuxsDCT##Dir##Spec_16s* pSpec, \
                                              int scaleFactor, Nux8u* pBuffer) {                                 \
        return transform<Inv>(pSrc, pDst, pSpec, scaleFactor, pBuffer);                                          \
    }
NUXS_DCT16(Fwd, false)
NUXS_DCT16(Inv, true)
#undef NUXS_DCT16

}  // extern "C"
