// Contexts of the floating-point FFT: creation, work-buffer size and release
// of the three kinds of both precisions.
//
//   nuxsFFTInitAlloc_C_32fc  nuxsFFTGetBufSize_C_32fc  nuxsFFTFree_C_32fc   interleaved complex (id 4)
//   nuxsFFTInitAlloc_C_32f   nuxsFFTGetBufSize_C_32f   nuxsFFTFree_C_32f    split complex (id 5)
//   nuxsFFTInitAlloc_R_32f   nuxsFFTGetBufSize_R_32f   nuxsFFTFree_R_32f    real (id 6)
//   nuxsFFTInitAlloc_C_64fc  nuxsFFTGetBufSize_C_64fc  nuxsFFTFree_C_64fc   interleaved complex (id 7)
//   nuxsFFTInitAlloc_C_64f   nuxsFFTGetBufSize_C_64f   nuxsFFTFree_C_64f    split complex (id 8)
//   nuxsFFTInitAlloc_R_64f   nuxsFFTGetBufSize_R_64f   nuxsFFTFree_R_64f    real (id 9)
//
// All tables are built here, once, from one sine table per creation (the real
// kind's of its full order); transforms only read the record.
#include "fft/fft64f.h"
#include "fft/fft_entry.h"

using namespace nuxs::fft;

namespace {

// The tables of a complex transform of order m, and field 7.  The bit-reversal
// form changes where the kernels change: the whole-transform kernels gather
// through the sequential form (up to order sequentialMax: 15 for the
// interleaved 32f kernel, 16 for the split one, 14 in double precision);
// above, the entry points permute first with the pair-list form.  The
// twiddles are the radix-4 table up to P::kTwiddleMax and the large-order
// plan above, both drawn from the sine table pSin of order sinOrder (made
// here when pSin is NULL).
template <class P>
NuxStatus initComplexTables(typename P::Spec* spec, int m, const typename P::T* pSin, int sinOrder,
                            int sequentialMax) {
    // No plan above P::kLargeMax can be allocated (its twiddle matrix alone
    // exceeds the allocator's length); give up before building tables of
    // hundreds of megabytes that would be released at once.
    if (m > P::kLargeMax) return nuxStsMemAllocErr;
    spec->table[kBitRev] = m <= sequentialMax ? ownsFFTAllocTable2_32f(m) : ownsFFTAllocTable_32f(m);
    if (spec->table[kBitRev] == nullptr) return nuxStsMemAllocErr;
    SineTable<typename P::T> sine;
    if (!sine.use(pSin, sinOrder, m, P::sine)) return nuxStsMemAllocErr;
    if (m <= P::kTwiddleMax) {
        spec->table[kTwiddle] = P::twiddles(m, pSin, sinOrder);
        if (spec->table[kTwiddle] == nullptr) return nuxStsMemAllocErr;
        spec->bufSize = int(2 * sizeof(typename P::T)) * (1 << m) + 16;
        return nuxStsNoErr;
    }
    spec->bufSize = 0;
    const NuxStatus st = P::initLarge(spec, m, pSin, sinOrder);
    if (st == nuxStsNoErr) spec->bufSize += P::kLargeBuf;
    return st;
}

}  // namespace

NuxStatus ownsFFTInitSpec_32f(FFTSpec_32f* pSpec, int m, const Nux32f* pSin, int sinOrder) {
    return initComplexTables<Prec32>(pSpec, m, pSin, sinOrder, kR4MaxOrder);
}
NuxStatus ownsFFTInitTables_32f(FFTSpec_32f* pSpec, int m, const Nux32f* pSin, int sinOrder) {
    return initComplexTables<Prec32>(pSpec, m, pSin, sinOrder, kSplitR4MaxOrder);
}
NuxStatus ownsFFTInitTables_64f(FFTSpec_64f* pSpec, int order, const Nux64f* pSin, int sinOrder) {
    return initComplexTables<Prec64>(pSpec, order, pSin, sinOrder, kR4MaxOrder64);
}

void ownsFFTFreeSpec_32f(FFTSpec_32f* pSpec) { releaseFloatSpec(pSpec); }
void ownsFFTFreeSpec_64f(FFTSpec_64f* pSpec) { releaseFloatSpec(pSpec); }

extern "C" {

NUXS_FFT_CONTEXT_EXPORTS(32, nuxs::fft::Prec32)
NUXS_FFT_CONTEXT_EXPORTS(64, nuxs::fft::Prec64)

}  // extern "C"
