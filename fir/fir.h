// The FIR state with floating-point taps: one record for every (taps type,
// data type) pair, single-rate and multi-rate, its id words, the layout and
// size rules of construction, and the precision traits that construction,
// the accessors and the filtering routines share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/elems.h"
#include "core/omp.h"

namespace nuxs::fir {

using nuxs::copyElems;
using nuxs::fourCC;
using nuxs::loadAny;
using nuxs::storeAny;
using nuxs::zeroElems;

// ---- id words -----------------------------------------------------------------
enum : Nux32u {
    kFI01 = fourCC("FI01"), kFI02 = fourCC("FI02"), kFI03 = fourCC("FI03"), kFI04 = fourCC("FI04"),
    kFI05 = fourCC("FI05"), kFI06 = fourCC("FI06"), kFI07 = fourCC("FI07"), kFI08 = fourCC("FI08"),
    kFI13 = fourCC("FI13"), kFI14 = fourCC("FI14"), kFI15 = fourCC("FI15"), kFI16 = fourCC("FI16"),
    kFI17 = fourCC("FI17"), kFI18 = fourCC("FI18"), kFI19 = fourCC("FI19"), kFI20 = fourCC("FI20"),
    kFI21 = fourCC("FI21"), kFI22 = fourCC("FI22"), kFI23 = fourCC("FI23"), kFI24 = fourCC("FI24"),
    kFI25 = fourCC("FI25"), kFI26 = fourCC("FI26"), kFI27 = fourCC("FI27"), kFI28 = fourCC("FI28"),
};

// ---- the record -----------------------------------------------------------------
// 25 fields in a fixed order; on i686 every field is 4 bytes (100 bytes, a
// 112-byte header), on x86_64 the pointers are 8 bytes wide and the header
// grows to 160 bytes.  Every pointer points into the state's own block,
// except pFFTSpec, the FFT context that the state owns.
struct State {
    Nux32u id;
    void* pTapsRev;    // taps reversed: element i is tap tapsLen-1-i
    void* pDlyBuf;     // single-rate: 3*tapsLen+4 taps-type elements; multi-rate: data type
    Nux32s tapsLen;
    Nux32s upFactor;   // multi-rate
    Nux32s stageLen;   // inputs staged behind the delay window in one piece
    Nux32s downFactor; // multi-rate
    union {
        Nux32s tapsCplxStride;  // single-rate 32fc taps: floats between the two reversed copies
        Nux32s firstOutLen;     // multi-rate
    };
    void* pFFTSpec;    // FFT context of block filtering, or NULL
    void* pTapsSpec;   // spectrum of the zero-padded taps, or NULL
    Nux32s fftLen;     // N, or -1 without an FFT
    Nux32s dlyOffset;  // start of the live delay window
    Nux32s* pPhaseIdx; // multi-rate phase table; NULL in single-rate states
    void* pTapsRep;    // replicated taps of the SIMD kernels
    Nux32s phaseLen;   // multi-rate
    Nux32s mrAlgorithm;// multi-rate, real taps: 1 direct polyphase, 2 decimation, 3 index table
    Nux32s dlyLen;     // samples that Get/SetDlyLine exchange
    void* pFFTBlocks;  // per-thread FFT blocks of fftBlockBytes() each
    void* pFFTBufs;    // per-thread FFT work buffers of fftBufSize bytes each
    Nux32s fftBufSize;
    void* pScratch;    // 4096 taps-type elements (the in-place forms filter through it)
    Nux32s* pThreadStatus;  // per-thread statuses of the FFT path (InitAlloc states)
    Nux32s isAllocated;
    Nux32s upPhase;    // multi-rate
    Nux32s downPhase;  // multi-rate
};

constexpr std::int64_t roundUp16(std::int64_t x) { return (x + 15) & ~std::int64_t(15); }

// The header as the size formulas count it: the record rounded up to 16 bytes.
constexpr std::int64_t kHeaderBytes = roundUp16(std::int64_t(sizeof(State)));
static_assert(sizeof(void*) != 4 || kHeaderBytes == 112, "the 32-bit header is 112 bytes");

// Block calls run on the calling thread up to this many samples.
constexpr int kSerialReal = 1600;
constexpr int kSerialComplex = 800;
// The in-place forms filter through the scratch in blocks of this many samples.
constexpr int kScratchElems = 4096;

template <class T>
inline T* at(void* base, std::int64_t bytes) {
    return static_cast<T*>(static_cast<void*>(static_cast<Nux8u*>(base) + bytes));
}

// Inside a parallelRegion body (core/omp.h): every thread of the team
// waits for the others.
inline void teamBarrier() {
#ifdef _OPENMP
#pragma omp barrier
#endif
}

// ---- taps types --------------------------------------------------------------------
// What differs between the four taps types: the element, the FFT kind and its
// operations, the thresholds, and the size terms of construction.
// The FFT of a taps type: the context kind, its creation with normalisation
// flag 2 (the inverse divides by N) and hint 0, its work-buffer size and
// release, the forward and inverse transforms of the overlap-save path, and
// the spectrum product in place.
#define NUXS_FIR_FFT_OPS(kind, E, fwdFn, invFn, mul)                                                               \
    using Spec = NuxsFFTSpec_##kind;                                                                               \
    static NuxStatus fftCreate(Spec** pp, int order) { return nuxsFFTInitAlloc_##kind(pp, order, 2, 0); }           \
    static NuxStatus fftBufSize(const Spec* s, int* p) { return nuxsFFTGetBufSize_##kind(s, p); }                   \
    static NuxStatus fftFree(Spec* s) { return nuxsFFTFree_##kind(s); }                                             \
    static NuxStatus fwd(const E* s, E* d, const Spec* c, Nux8u* b) { return fwdFn(s, d, c, b); }                  \
    static NuxStatus inv(const E* s, E* d, const Spec* c, Nux8u* b) { return invFn(s, d, c, b); }                  \
    static void mulSpectrum(const E* taps, E* blk, int n) { mul(taps, blk, n); }

template <class Tp>
struct Taps;

template <>
struct Taps<Nux32f> {
    using Part = Nux32f;
    static constexpr bool kComplex = false;
    static constexpr int kElem = 4;
    static constexpr int kFftFrom = 64;
    static constexpr std::int64_t kScratch = 16384;
    static constexpr std::int64_t kQueryScratch = 16384;
    static constexpr bool kQueryPerThread = true;  // the size query adds 16 bytes per thread
    static constexpr bool kFirstPieceApart = false;
    static std::int64_t repBytes(std::int64_t a) { return 4 * a; }
    NUXS_FIR_FFT_OPS(R_32f, Nux32f, nuxsFFTFwd_RToPerm_32f, nuxsFFTInv_PermToR_32f, nuxsMulPerm_32f_I)
};

template <>
struct Taps<Nux32fc> {
    using Part = Nux32f;
    static constexpr bool kComplex = true;
    static constexpr int kElem = 8;
    static constexpr int kFftFrom = 16;
    static constexpr std::int64_t kScratch = 32768;
    static constexpr std::int64_t kQueryScratch = 32768;
    static constexpr bool kQueryPerThread = true;
    static constexpr bool kFirstPieceApart = false;
    static std::int64_t repBytes(std::int64_t a) { return 12 * a + 96; }
    NUXS_FIR_FFT_OPS(C_32fc, Nux32fc, nuxsFFTFwd_CToC_32fc, nuxsFFTInv_CToC_32fc, nuxsMul_32fc_I)
};

template <>
struct Taps<Nux64f> {
    using Part = Nux64f;
    static constexpr bool kComplex = false;
    static constexpr int kElem = 8;
    static constexpr int kFftFrom = 32;
    static constexpr std::int64_t kScratch = 32768;
    static constexpr std::int64_t kQueryScratch = 32767;  // one less than the scratch, as the query has always said
    static constexpr bool kQueryPerThread = true;
    static constexpr bool kFirstPieceApart = true;  // piece 0 first, then the rest is compared with the limit
    static std::int64_t repBytes(std::int64_t a) { return 2 * a; }
    NUXS_FIR_FFT_OPS(R_64f, Nux64f, nuxsFFTFwd_RToPerm_64f, nuxsFFTInv_PermToR_64f, nuxsMulPerm_64f_I)
};

template <>
struct Taps<Nux64fc> {
    using Part = Nux64f;
    static constexpr bool kComplex = true;
    static constexpr int kElem = 16;
    static constexpr int kFftFrom = 16;
    static constexpr std::int64_t kScratch = 65536;
    static constexpr std::int64_t kQueryScratch = 65536;
    static constexpr bool kQueryPerThread = false;  // a flat 16 bytes instead
    static constexpr bool kFirstPieceApart = true;
    static std::int64_t repBytes(std::int64_t a) { return 2 * a; }
    NUXS_FIR_FFT_OPS(C_64fc, Nux64fc, nuxsFFTFwd_CToC_64fc, nuxsFFTInv_CToC_64fc, nuxsMul_64fc_I)
};

template <class Tp>
constexpr int serialLimit() {
    return Taps<Tp>::kComplex ? kSerialComplex : kSerialReal;
}

// stageLen of a single-rate state: L rounded up to a multiple of 4, plus one for real taps.
template <class Tp>
constexpr Nux32s singleRateStage(Nux32s L) {
    return ((L + 3) & ~3) + (Taps<Tp>::kComplex ? 0 : 1);
}

// Bytes of one per-thread FFT block, and the number of per-thread slots a
// state with an FFT was built with (its blocks run up to the scratch).
template <class Tp>
inline std::int64_t fftBlockBytes(const State* s) {
    return roundUp16(std::int64_t(s->fftLen) * Taps<Tp>::kElem);
}
template <class Tp>
inline int fftSlots(const State* s) {
    const std::int64_t span = static_cast<const Nux8u*>(s->pScratch) - static_cast<const Nux8u*>(s->pFFTBlocks);
    return int(span / fftBlockBytes<Tp>(s));
}

// The FFT length of L taps: 2^(k+1) for the smallest k >= 2 with 2^k > L, or
// -1 when that order exceeds what an FFT context can have.
inline int fftOrderFor(std::int64_t L) {
    for (int k = 2; k + 1 <= 30; ++k)
        if ((std::int64_t(1) << k) > L) return k + 1;
    return -1;
}

// ---- sizes --------------------------------------------------------------------------------
// Sizes of the parts of a single-rate state (64-bit: a size that does not fit
// a signed 32-bit count is refused, never wrapped).
struct SingleRateSizes {
    std::int64_t a;  // reversed taps
    std::int64_t b;  // delay buffer
    std::int64_t x;  // replicated taps
};

template <class Tp>
inline SingleRateSizes singleRateSizes(std::int64_t L) {
    const std::int64_t e = Taps<Tp>::kElem;
    const std::int64_t a = roundUp16(L * e);
    return {a, roundUp16((3 * L + 4) * e), Taps<Tp>::repBytes(a)};
}

// What the size query returns for L taps and T threads: the header, the taps
// in both forms, the delay buffer and the scratch of a state laid out by
// Init, 16 bytes per thread (64fc: 16 bytes) for the move of the caller's
// pointer to a 16-byte boundary.
template <class Tp>
inline std::int64_t stateSizeQuery(std::int64_t L, std::int64_t T) {
    const SingleRateSizes z = singleRateSizes<Tp>(L);
    return kHeaderBytes + z.a + z.b + z.x + Taps<Tp>::kQueryScratch + (Taps<Tp>::kQueryPerThread ? 16 * T : 16);
}

}  // namespace nuxs::fir
