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
#include "fft/fft_entry.h"

using namespace nuxs::fft;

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

NUXS_FFT_CONTEXT_EXPORTS(64, nuxs::fft::Prec64)

}  // extern "C"
