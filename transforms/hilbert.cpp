// The Hilbert transform: the analytic signal of a real signal through the
// DFT of any length, in three forms.
//
//   nuxsHilbertInitAlloc_32f32fc  nuxsHilbertFree_32f32fc  nuxsHilbert_32f32fc      "LMSW"
//   nuxsHilbertInitAlloc_16s32fc  nuxsHilbertFree_16s32fc  nuxsHilbert_16s32fc      "LMSX"
//   nuxsHilbertInitAlloc_16s16sc  nuxsHilbertFree_16s16sc  nuxsHilbert_16s16sc_Sfs  "LMSY"
//
// The real DFT's CCS spectrum of x is exactly X[0 .. N/2] as complex values,
// written straight into the destination; the positive frequencies are
// doubled, the negative ones cleared, and the complex inverse DFT (divided
// by N) runs in place.  A call's work area (the DFTs' buffer, and for the
// 16-bit forms the converted input and the spectrum) lives on the stack up
// to 16384 bytes and is allocated above; its size is fixed at creation, in
// 64 bits, and a size that does not fit in 32 bits fails there.
#include <climits>
#include <cstdint>
#include <type_traits>

#include "core/own.h"
#include "fft/fft_context.h"

namespace {

enum : Nux32u {
    kId32f32fc = 0x4C4D5357,  // "LMSW"
    kId16s32fc = 0x4C4D5358,  // "LMSX"
    kId16s16sc = 0x4C4D5359,  // "LMSY"
};

struct HilbertSpec {
    Nux32u id;         // the form; 0 after release
    Nux32s length;     // N
    Nux32s bufSize;    // the larger work-buffer size of the two DFT contexts
    Nux32s hint;       // handed to both DFT contexts
    void* complexDFT;  // C_32fc, flag 2 (inverse divided by N)
    void* realDFT;     // R_32f, flag 2
};

constexpr long long kStackBytes = 16384;

// The bytes a form needs beyond the DFTs' buffer: the converted input (and
// the spectrum), each at the next 16-byte boundary.
constexpr long long extraBytes(Nux32u id, long long n) {
    return id == kId32f32fc ? 0 : id == kId16s32fc ? 4 * n + 15 : 12 * n + 30;
}

void destroy(HilbertSpec* s) {
    if (s->complexDFT != nullptr) nuxsDFTFree_C_32fc(static_cast<NuxsDFTSpec_C_32fc*>(s->complexDFT));
    if (s->realDFT != nullptr) nuxsDFTFree_R_32f(static_cast<NuxsDFTSpec_R_32f*>(s->realDFT));
    s->id = 0;
    nuxsFree(s);
}

template <Nux32u Id, class Handle>
NuxStatus initAlloc(Handle** ppSpec, int len, int hint) {
    if (ppSpec == nullptr) return nuxStsNullPtrErr;
    if (len < 1) return nuxStsSizeErr;
    if (extraBytes(Id, len) > INT_MAX) return nuxStsMemAllocErr;
    auto* s = static_cast<HilbertSpec*>(static_cast<void*>(nuxsMalloc_8u(int(sizeof(HilbertSpec)))));
    if (s == nullptr) return nuxStsMemAllocErr;
    ownsZero_8u(s, sizeof(HilbertSpec));
    s->id = Id;
    s->length = len;
    s->hint = hint;
    int cSize = 0, rSize = 0;
    NuxStatus st = nuxsDFTInitAlloc_C_32fc(reinterpret_cast<NuxsDFTSpec_C_32fc**>(&s->complexDFT), len, 2, hint);
    if (st == nuxStsNoErr)
        st = nuxsDFTInitAlloc_R_32f(reinterpret_cast<NuxsDFTSpec_R_32f**>(&s->realDFT), len, 2, hint);
    if (st == nuxStsNoErr) st = nuxsDFTGetBufSize_C_32fc(static_cast<const NuxsDFTSpec_C_32fc*>(s->complexDFT), &cSize);
    if (st == nuxStsNoErr) st = nuxsDFTGetBufSize_R_32f(static_cast<const NuxsDFTSpec_R_32f*>(s->realDFT), &rSize);
    s->bufSize = cSize > rSize ? cSize : rSize;
    if (st == nuxStsNoErr && s->bufSize + extraBytes(Id, len) > INT_MAX) st = nuxStsMemAllocErr;
    if (st != nuxStsNoErr) {
        destroy(s);
        return st;
    }
    *ppSpec = reinterpret_cast<Handle*>(s);
    return nuxStsNoErr;
}

template <Nux32u Id>
NuxStatus release(void* pSpec) {
    const NuxStatus st = nuxs::fft::checkSpec(pSpec, Nux32s(Id));
    if (st == nuxStsNoErr) destroy(static_cast<HilbertSpec*>(pSpec));
    return st;
}

// The work area of one call: on the stack up to 16384 bytes, else a block
// of its own for the call.
class WorkArea {
public:
    explicit WorkArea(long long bytes) {
        if (bytes > kStackBytes) p_ = owned_ = nuxsMalloc_8u(int(bytes));
    }
    ~WorkArea() { nuxsFree(owned_); }
    WorkArea(const WorkArea&) = delete;
    WorkArea& operator=(const WorkArea&) = delete;
    Nux8u* get() { return p_; }
    // The first 16-byte boundary at or after byte `offset`.
    Nux8u* alignedAt(long long offset) const { return alignUp(p_ + offset); }
    static Nux8u* alignUp(Nux8u* p) { return p + ((0 - std::uintptr_t(p)) & 15); }

private:
    alignas(16) Nux8u stack_[kStackBytes];
    Nux8u* owned_ = nullptr;
    Nux8u* p_ = stack_;
};

// The analytic signal of the real signal x into the N complex values y
// (floats), the DFTs working in `buffer`.
NuxStatus analytic(const HilbertSpec* s, const Nux32f* x, Nux32fc* y, Nux8u* buffer) {
    const int n = s->length;
    NuxStatus st = nuxsDFTFwd_RToCCS_32f(x, &y->re, static_cast<const NuxsDFTSpec_R_32f*>(s->realDFT), buffer);
    if (st != nuxStsNoErr) return st;
    const int h = (n + 1) / 2 - 1;
    nuxsAdd_32fc_I(y + 1, y + 1, h);
    nuxsZero_32fc(y + n / 2 + 1, h);
    return nuxsDFTInv_CToC_32fc(y, y, static_cast<const NuxsDFTSpec_C_32fc*>(s->complexDFT), buffer);
}

// N = 1 and 2 of the 16sc form: x 2^-sf truncated toward zero and saturated,
// the factor a float (1/2^sf formed in double for sf > 0).  Beyond 30 places
// every 16-bit value truncates to 0 or saturates, by the sign of x.
Nux16s scaleTruncated(Nux16s x, int sf) {
    if (sf == 0 || x == 0) return x;
    if (sf >= 31) return 0;
    if (sf <= -31) return x > 0 ? Nux16s(32767) : Nux16s(-32768);
    const float factor = sf > 0 ? float(1.0 / double(1u << sf)) : float(double(1u << -sf));
    const float v = float(x) * factor;
    if (v >= 32767.0f) return 32767;
    if (v <= -32768.0f) return -32768;
    return Nux16s(v);
}

// The three forms in one body: Src is Nux32f or Nux16s, Dst Nux32fc or
// Nux16sc.  Checks: the three pointers (-8), then the id word (-17).
template <Nux32u Id, class Src, class Dst>
NuxStatus transform(const Src* pSrc, Dst* pDst, const void* pSpec, int scaleFactor) {
    if (pSrc == nullptr || pDst == nullptr || pSpec == nullptr) return nuxStsNullPtrErr;
    if (nuxs::fft::idOf(pSpec) != Nux32s(Id)) return nuxStsContextMatchErr;
    const auto* s = static_cast<const HilbertSpec*>(pSpec);
    const int n = s->length;
    constexpr bool toInt = std::is_same_v<Dst, Nux16sc>;
    if (n <= 2) {
        for (int i = n - 1; i >= 0; --i) {
            if constexpr (toInt)
                pDst[i] = {scaleTruncated(pSrc[i], scaleFactor), 0};
            else
                pDst[i] = {float(pSrc[i]), 0.0f};
        }
        return nuxStsNoErr;
    }
    WorkArea area(s->bufSize + extraBytes(Id, n));
    if (area.get() == nullptr) return nuxStsMemAllocErr;
    if constexpr (std::is_same_v<Src, Nux32f>) {
        return analytic(s, pSrc, pDst, area.get());
    } else {
        // The converted input, and for 16sc the spectrum, after the DFTs' bytes.
        auto* x = reinterpret_cast<Nux32f*>(area.alignedAt(s->bufSize));
        nuxsConvert_16s32f(pSrc, x, n);
        if constexpr (!toInt) {
            return analytic(s, x, pDst, area.get());
        } else {
            auto* y = reinterpret_cast<Nux32fc*>(WorkArea::alignUp(reinterpret_cast<Nux8u*>(x + n)));
            const NuxStatus st = analytic(s, x, y, area.get());
            if (st != nuxStsNoErr) return st;
            return nuxsConvert_32f16s_Sfs(&y->re, &pDst->re, 2 * n, 1, scaleFactor);
        }
    }
}

}  // namespace

extern "C" {

NUXS_API NuxStatus nuxsHilbertInitAlloc_32f32fc(NuxsHilbertSpec_32f32fc** ppSpec, int len, int hint) {
    return initAlloc<kId32f32fc>(ppSpec, len, hint);
}
NUXS_API NuxStatus nuxsHilbertInitAlloc_16s32fc(NuxsHilbertSpec_16s32fc** ppSpec, int len, int hint) {
    return initAlloc<kId16s32fc>(ppSpec, len, hint);
}
NUXS_API NuxStatus nuxsHilbertInitAlloc_16s16sc(NuxsHilbertSpec_16s16sc** ppSpec, int len, int hint) {
    return initAlloc<kId16s16sc>(ppSpec, len, hint);
}
NUXS_API NuxStatus nuxsHilbertFree_32f32fc(NuxsHilbertSpec_32f32fc* pSpec) { return release<kId32f32fc>(pSpec); }
NUXS_API NuxStatus nuxsHilbertFree_16s32fc(NuxsHilbertSpec_16s32fc* pSpec) { return release<kId16s32fc>(pSpec); }
NUXS_API NuxStatus nuxsHilbertFree_16s16sc(NuxsHilbertSpec_16s16sc* pSpec) { return release<kId16s16sc>(pSpec); }

NUXS_API NuxStatus nuxsHilbert_32f32fc(const Nux32f* pSrc, Nux32fc* pDst, const NuxsHilbertSpec_32f32fc* pSpec) {
    return transform<kId32f32fc>(pSrc, pDst, pSpec, 0);
}
NUXS_API NuxStatus nuxsHilbert_16s32fc(const Nux16s* pSrc, Nux32fc* pDst, const NuxsHilbertSpec_16s32fc* pSpec) {
    return transform<kId16s32fc>(pSrc, pDst, pSpec, 0);
}
NUXS_API NuxStatus nuxsHilbert_16s16sc_Sfs(const Nux16s* pSrc, Nux16sc* pDst, const NuxsHilbertSpec_16s16sc* pSpec,
                                           int scaleFactor) {
    return transform<kId16s16sc>(pSrc, pDst, pSpec, scaleFactor);
}

}  // extern "C"
