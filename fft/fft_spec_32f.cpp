// Contexts of the single-precision FFT: creation, work-buffer size and release
// of the three kinds.
//
//   nuxsFFTInitAlloc_C_32fc  nuxsFFTGetBufSize_C_32fc  nuxsFFTFree_C_32fc   interleaved complex (id 4)
//   nuxsFFTInitAlloc_C_32f   nuxsFFTGetBufSize_C_32f   nuxsFFTFree_C_32f    split complex (id 5)
//   nuxsFFTInitAlloc_R_32f   nuxsFFTGetBufSize_R_32f   nuxsFFTFree_R_32f    real (id 6)
//
// All tables are built here, once; transforms only read the record.
#include "fft/fft32f.h"
#include "fft/fft_entry.h"

using namespace nuxs::fft;

namespace {

// The bit-reversal form changes where the kernels change: the interleaved
// whole-transform kernel gathers through the sequential form up to order 15,
// the split one up to order 16; above, the entry points permute first with
// the pair-list form.
NuxStatus initTables(FFTSpec_32f* spec, int m, const Nux32f* pSin, int sinOrder, int sequentialMax) {
    // No plan above order 27 can be allocated (its twiddle matrix alone
    // exceeds the allocator's length); give up before building tables of
    // gigabytes that would be released at once.
    if (m > kLargeMaxOrder) return nuxStsMemAllocErr;
    spec->table[kBitRev] = m <= sequentialMax ? ownsFFTAllocTable2_32f(m) : ownsFFTAllocTable_32f(m);
    if (spec->table[kBitRev] == nullptr) return nuxStsMemAllocErr;
    Nux32f* own = nullptr;
    if (pSin == nullptr) {
        own = ownsFFTTwiddles_32f(m);
        if (own == nullptr) return nuxStsMemAllocErr;
        pSin = own;
        sinOrder = m;
    }
    NuxStatus st = nuxStsNoErr;
    if (m <= kSplitR4MaxOrder) {
        spec->table[kTwiddle] = ownsFFTTwiddleRadix4_32f(m, pSin, sinOrder);
        if (spec->table[kTwiddle] == nullptr)
            st = nuxStsMemAllocErr;
        else
            spec->bufSize = 8 * (1 << m) + 16;
    } else {
        spec->bufSize = 0;
        st = ownsFFTInitLarge_32f(spec, m, pSin, sinOrder);
        if (st == nuxStsNoErr) spec->bufSize += kLargeBufBase;
    }
    nuxsFree(own);
    return st;
}

}  // namespace

NuxStatus ownsFFTInitSpec_32f(FFTSpec_32f* pSpec, int m, const Nux32f* pSin, int sinOrder) {
    return initTables(pSpec, m, pSin, sinOrder, kR4MaxOrder);
}

NuxStatus ownsFFTInitTables_32f(FFTSpec_32f* pSpec, int m, const Nux32f* pSin, int sinOrder) {
    return initTables(pSpec, m, pSin, sinOrder, kSplitR4MaxOrder);
}

void ownsFFTFreeSpec_32f(FFTSpec_32f* pSpec) { releaseFloatSpec(pSpec); }

extern "C" {

NUXS_FFT_CONTEXT_EXPORTS(32, nuxs::fft::Prec32)

}  // extern "C"
