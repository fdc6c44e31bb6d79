// Contexts of the double-precision FFT: creation, work-buffer size and release
// of the three kinds.
//
//   nuxsFFTInitAlloc_C_64fc  nuxsFFTGetBufSize_C_64fc  nuxsFFTFree_C_64fc   interleaved complex (id 7)
//   nuxsFFTInitAlloc_C_64f   nuxsFFTGetBufSize_C_64f   nuxsFFTFree_C_64f    split complex (id 8)
//   nuxsFFTInitAlloc_R_64f   nuxsFFTGetBufSize_R_64f   nuxsFFTFree_R_64f    real (id 9)
//
// All tables are built here, once, from one sine table per creation (the real
// kind's of its full order); transforms only read the record.
#include "fft/fft64f.h"

using namespace nuxs::fft;

namespace {

template <class Handle>
NuxStatus initAlloc(Handle** ppSpec, int order, int flag, int hint, Nux32s id) {
    FFTSpec_64f* spec = nullptr;
    NuxStatus st = createFloatSpec(ppSpec, order, flag, hint, id, spec);
    if (st != nuxStsNoErr) return st;
    if (order > kSmallOrderMax) {
        if (id == kIdR_64f) {
            // The half-length complex transform reads the sine table of the
            // full order at twice the stride; the split tables come from it too.
            Nux64f* sine = order - 1 > kLargeMaxOrder64 ? nullptr : ownsFFTSinTable_64f(order);
            if (sine == nullptr) {
                st = nuxStsMemAllocErr;
            } else {
                st = ownsFFTInitTables_64f(spec, order - 1, sine, order);
                if (st == nuxStsNoErr) {
                    spec->table[kRealFwd] = ownsFFTRealFwdTable_64f(order, sine);
                    spec->table[kRealInv] = spec->table[kRealFwd] ? ownsFFTRealInvTable_64f(order, sine) : nullptr;
                    if (spec->table[kRealInv] == nullptr) st = nuxStsMemAllocErr;
                }
            }
            nuxsFree(sine);
        } else {
            st = ownsFFTInitTables_64f(spec, order, nullptr, 0);
        }
        if (st != nuxStsNoErr) {
            ownsFFTFreeSpec_64f(spec);
            return st;
        }
    }
    *ppSpec = reinterpret_cast<Handle*>(spec);
    return nuxStsNoErr;
}

template <Nux32s Id>
NuxStatus release(void* pSpec) {
    const NuxStatus st = checkSpec(pSpec, Id);
    if (st == nuxStsNoErr) ownsFFTFreeSpec_64f(static_cast<FFTSpec_64f*>(pSpec));
    return st;
}

}  // namespace

NuxStatus ownsFFTInitTables_64f(FFTSpec_64f* pSpec, int order, const Nux64f* pSin, int sinOrder) {
    // No plan above order 26 can be allocated (its twiddle matrix alone
    // exceeds the allocator's length); give up before building tables of
    // hundreds of megabytes that would be released at once.
    if (order > kLargeMaxOrder64) return nuxStsMemAllocErr;
    // The whole-transform kernels gather through the sequential form; above
    // them the entry points permute first with the pair list.
    pSpec->table[kBitRev] = order <= kR4MaxOrder64 ? ownsFFTAllocTable2_32f(order) : ownsFFTAllocTable_32f(order);
    if (pSpec->table[kBitRev] == nullptr) return nuxStsMemAllocErr;
    Nux64f* own = nullptr;
    if (pSin == nullptr) {
        own = ownsFFTSinTable_64f(order);
        if (own == nullptr) return nuxStsMemAllocErr;
        pSin = own;
        sinOrder = order;
    }
    NuxStatus st = nuxStsNoErr;
    if (order <= kR4MaxOrder64) {
        pSpec->table[kTwiddle] = ownsFFTTwiddleRadix4_64f(order, pSin, sinOrder);
        if (pSpec->table[kTwiddle] == nullptr)
            st = nuxStsMemAllocErr;
        else
            pSpec->bufSize = 16 * (1 << order) + 16;
    } else {
        pSpec->bufSize = 0;
        st = ownsFFTInitLarge_64f(pSpec, order, pSin, sinOrder);
        if (st == nuxStsNoErr) pSpec->bufSize += kLargeBufBase64;
    }
    nuxsFree(own);
    return st;
}

void ownsFFTFreeSpec_64f(FFTSpec_64f* pSpec) { releaseFloatSpec(pSpec); }

extern "C" {

NUXS_API NuxStatus nuxsFFTInitAlloc_C_64fc(NuxsFFTSpec_C_64fc** ppSpec, int order, int flag, int hint) {
    return initAlloc(ppSpec, order, flag, hint, kIdC_64fc);
}
NUXS_API NuxStatus nuxsFFTInitAlloc_C_64f(NuxsFFTSpec_C_64f** ppSpec, int order, int flag, int hint) {
    return initAlloc(ppSpec, order, flag, hint, kIdC_64f);
}
NUXS_API NuxStatus nuxsFFTInitAlloc_R_64f(NuxsFFTSpec_R_64f** ppSpec, int order, int flag, int hint) {
    return initAlloc(ppSpec, order, flag, hint, kIdR_64f);
}

NUXS_API NuxStatus nuxsFFTGetBufSize_C_64fc(const NuxsFFTSpec_C_64fc* pSpec, int* pSize) {
    return getBufSize<FFTSpec_64f>(pSpec, pSize, kIdC_64fc);
}
NUXS_API NuxStatus nuxsFFTGetBufSize_C_64f(const NuxsFFTSpec_C_64f* pSpec, int* pSize) {
    return getBufSize<FFTSpec_64f>(pSpec, pSize, kIdC_64f);
}
NUXS_API NuxStatus nuxsFFTGetBufSize_R_64f(const NuxsFFTSpec_R_64f* pSpec, int* pSize) {
    return getBufSize<FFTSpec_64f>(pSpec, pSize, kIdR_64f);
}

NUXS_API NuxStatus nuxsFFTFree_C_64fc(NuxsFFTSpec_C_64fc* pSpec) { return release<kIdC_64fc>(pSpec); }
NUXS_API NuxStatus nuxsFFTFree_C_64f(NuxsFFTSpec_C_64f* pSpec) { return release<kIdC_64f>(pSpec); }
NUXS_API NuxStatus nuxsFFTFree_R_64f(NuxsFFTSpec_R_64f* pSpec) { return release<kIdR_64f>(pSpec); }

}  // extern "C"
