// Contexts of the single-precision FFT: creation, work-buffer size and release
// of the three kinds.
//
//   nuxsFFTInitAlloc_C_32fc  nuxsFFTGetBufSize_C_32fc  nuxsFFTFree_C_32fc   interleaved complex (id 4)
//   nuxsFFTInitAlloc_C_32f   nuxsFFTGetBufSize_C_32f   nuxsFFTFree_C_32f    split complex (id 5)
//   nuxsFFTInitAlloc_R_32f   nuxsFFTGetBufSize_R_32f   nuxsFFTFree_R_32f    real (id 6)
//
// All tables are built here, once; transforms only read the record.
#include "fft/fft32f.h"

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

template <class Handle>
NuxStatus initAlloc(Handle** ppSpec, int order, int flag, int hint, Nux32s id) {
    FFTSpec_32f* spec = nullptr;
    NuxStatus st = createFloatSpec(ppSpec, order, flag, hint, id, spec);
    if (st != nuxStsNoErr) return st;
    if (order > kSmallOrderMax) {
        if (id == kIdR_32f) {
            // The half-length complex transform draws its twiddles from the
            // sine table of the full order (stride 2 at its top stage), and
            // the split tables come from the same table.
            Nux32f* sine = order - 1 > kLargeMaxOrder ? nullptr : ownsFFTTwiddles_32f(order);
            if (sine == nullptr) {
                st = nuxStsMemAllocErr;
            } else {
                st = ownsFFTInitSpec_32f(spec, order - 1, sine, order);
                if (st == nuxStsNoErr) {
                    spec->table[kRealFwd] = ownsFFTRealFwdTable_32f(order, sine);
                    spec->table[kRealInv] = spec->table[kRealFwd] ? ownsFFTRealInvTable_32f(order, sine) : nullptr;
                    if (spec->table[kRealInv] == nullptr) st = nuxStsMemAllocErr;
                }
            }
            nuxsFree(sine);
        } else if (id == kIdC_32fc) {
            st = ownsFFTInitSpec_32f(spec, order, nullptr, 0);
        } else {
            st = ownsFFTInitTables_32f(spec, order, nullptr, 0);
        }
        if (st != nuxStsNoErr) {
            ownsFFTFreeSpec_32f(spec);
            return st;
        }
    }
    *ppSpec = reinterpret_cast<Handle*>(spec);
    return nuxStsNoErr;
}

template <Nux32s Id>
NuxStatus release(void* pSpec) {
    const NuxStatus st = checkSpec(pSpec, Id);
    if (st == nuxStsNoErr) ownsFFTFreeSpec_32f(static_cast<FFTSpec_32f*>(pSpec));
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

NUXS_API NuxStatus nuxsFFTInitAlloc_C_32fc(NuxsFFTSpec_C_32fc** ppSpec, int order, int flag, int hint) {
    return initAlloc(ppSpec, order, flag, hint, kIdC_32fc);
}
NUXS_API NuxStatus nuxsFFTInitAlloc_C_32f(NuxsFFTSpec_C_32f** ppSpec, int order, int flag, int hint) {
    return initAlloc(ppSpec, order, flag, hint, kIdC_32f);
}
NUXS_API NuxStatus nuxsFFTInitAlloc_R_32f(NuxsFFTSpec_R_32f** ppSpec, int order, int flag, int hint) {
    return initAlloc(ppSpec, order, flag, hint, kIdR_32f);
}

NUXS_API NuxStatus nuxsFFTGetBufSize_C_32fc(const NuxsFFTSpec_C_32fc* pSpec, int* pSize) {
    return getBufSize<FFTSpec_32f>(pSpec, pSize, kIdC_32fc);
}
NUXS_API NuxStatus nuxsFFTGetBufSize_C_32f(const NuxsFFTSpec_C_32f* pSpec, int* pSize) {
    return getBufSize<FFTSpec_32f>(pSpec, pSize, kIdC_32f);
}
NUXS_API NuxStatus nuxsFFTGetBufSize_R_32f(const NuxsFFTSpec_R_32f* pSpec, int* pSize) {
    return getBufSize<FFTSpec_32f>(pSpec, pSize, kIdR_32f);
}

NUXS_API NuxStatus nuxsFFTFree_C_32fc(NuxsFFTSpec_C_32fc* pSpec) { return release<kIdC_32fc>(pSpec); }
NUXS_API NuxStatus nuxsFFTFree_C_32f(NuxsFFTSpec_C_32f* pSpec) { return release<kIdC_32f>(pSpec); }
NUXS_API NuxStatus nuxsFFTFree_R_32f(NuxsFFTSpec_R_32f* pSpec) { return release<kIdR_32f>(pSpec); }

}  // extern "C"
