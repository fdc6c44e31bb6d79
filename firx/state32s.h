// The FIR states with 32s taps (ids FI09, FI10 single-rate, FI11, FI12
// multi-rate): the record header that all four share, their layouts and
// sizes, tap preparation, and the operations behind the exported entry
// points, shared with the float-tap constructors and the Q15 direct forms.
//
// Header words, as the size rules count them (80 bytes on i686; on x86_64 the
// pointers are 8 bytes and the header grows to a multiple of 16).  A record
// lives in one block: the header, then its regions, each on a 16-byte
// boundary.
//
//   FI09  stored taps (4L rounded up to 16), delay buffer of T + 2L + 4
//         samples, four tap tables of T entries, 16384-byte scratch;
//         T = (L + 11) & ~7
//   FI10  stored taps (8L), delay buffer (12L + 31) & ~15 bytes, tables A and
//         B (16L bytes reserved), scratch
//   FI11  offsets (16U + 19) & ~15, stored taps, rows (8M), delay buffer
//         (2G + 2P + 19) & ~15 bytes, work area (32M)
//   FI12  stored taps, delay buffer (4G + 4P + 23) & ~15 bytes, tables A and B
//         (32M), offsets, work area (32M)
#pragma once

#include <cstdint>

#include "core/checks.h"
#include "firx/firx.h"

namespace nuxs::firx {

struct State32s {
    Nux32u id;
    void* pTaps;         // the prepared taps reversed: element i is h'[L-1-i] (pairs for complex taps)
    void* pDly;          // delay buffer: history oldest first, then staged input
    Nux32s tapsLen;
    Nux32s upFactor;     // multi-rate
    Nux32s stage;        // FI09: T; FI10: ((2L + 7) & ~7) + 2; multi-rate: G + 1 samples
    Nux32s downFactor;   // multi-rate
    Nux32s prefix;       // multi-rate: F, the outputs a call forms from the staged input
    Nux32s tapsFactor;   // the total taps factor
    void* pTables;       // FI09: four tables; FI10: A, B; multi-rate: the rows (A then B for FI12)
    Nux32s oneIndex;     // single-rate: the one-sample index
    Nux32s* pOffsets;    // multi-rate: 4U + 1 entries
    Nux32s tableLen;     // FI09: T; multi-rate: row length in bytes
    Nux32s dlyLen;       // multi-rate: P samples (FI12: 2P 16-bit units)
    void* pScratch;      // single-rate: 16384 bytes for the in-place form
    Nux32s allocated;    // 1 when InitAlloc made the record
    Nux32s upPhase;      // multi-rate
    Nux32s downPhase;    // multi-rate
    Nux32s reserved[2];
};

constexpr std::int64_t kHeader32s = roundUp16(std::int64_t(sizeof(State32s)));
static_assert(sizeof(void*) != 4 || kHeader32s == 80, "the 32-bit header is 80 bytes");
constexpr std::int64_t kScratch32s = 16384;
constexpr int kInPlaceChunk = 4096;

// The element types of the two kinds.
template <bool C>
struct Kind32s;
template <>
struct Kind32s<false> {
    using D = Nux16s;
    using Tap = Nux32s;
    static constexpr Nux32u kSingle = kFI09, kMulti = kFI11;
};
template <>
struct Kind32s<true> {
    using D = Nux16sc;
    using Tap = Nux32sc;
    static constexpr Nux32u kSingle = kFI10, kMulti = kFI12;
};

// The derived quantities of a multi-rate record.
struct MultiRateShape {
    std::int64_t L, U, D, P, row, R, M, G, F;  // row: P4 (real) or P2 (complex) entries
    static MultiRateShape of(std::int64_t L, std::int64_t U, std::int64_t D, bool complex);
};

// What the size queries return (-1 beyond kMaxBytes), Init's buffer
// included: the record plus 16 bytes for the move to a 16-byte boundary.
template <bool C>
std::int64_t singleRateSize(std::int64_t L);
template <bool C>
std::int64_t multiRateSize(std::int64_t L, std::int64_t U, std::int64_t D);

// Lays a record out at mem (16-byte aligned, of the size above less 16 bytes)
// from the caller's taps in time order: prepared (shifted into 16 bits, the
// shift added to the factor) or, with prepare false, stored as given.  The
// delay line (newest first, L or P samples) may be NULL; taps NULL leaves
// the taps to a later setTaps32s (the float-tap constructors convert theirs
// into the stored-taps region first).  Arguments checked.
template <bool C>
State32s* buildSingleRate(void* mem, const typename Kind32s<C>::Tap* taps, int L, int tapsFactor, bool prepare,
                          const typename Kind32s<C>::D* dly, bool allocated);
template <bool C>
State32s* buildMultiRate(void* mem, const typename Kind32s<C>::Tap* taps, int L, int tapsFactor, int U, int upPhase,
                         int D, int downPhase, const typename Kind32s<C>::D* dly, bool allocated);

// New taps for a record of either rate, prepared as creation prepares them
// (single rate: only with prepare); the delay line stays.  The taps may lie
// in the record's own stored-taps region.
template <bool C>
void setTaps32s(State32s* s, const typename Kind32s<C>::Tap* taps, int tapsFactor, bool prepare);

// Filtering of a record of either rate (its id checked by the caller).
template <bool C>
void filter32s(State32s* s, const typename Kind32s<C>::D* src, typename Kind32s<C>::D* dst, int numIters, int sf);
template <bool C>
NuxStatus filter32sInPlace(State32s* s, typename Kind32s<C>::D* v, int numIters, int sf);
template <bool C>
typename Kind32s<C>::D filterOne32s(State32s* s, typename Kind32s<C>::D x, int sf);

// The delay line as the accessors exchange it: newest first, L samples
// (single rate) or P (multi-rate); NULL clears it.
template <bool C>
void setDlyLine32s(State32s* s, const typename Kind32s<C>::D* dly);
template <bool C>
void getDlyLine32s(const State32s* s, typename Kind32s<C>::D* dly);

inline bool isMultiRate(const State32s* s) { return s->id == kFI11 || s->id == kFI12; }

// ---- shared by the constructors of the 32s and the float taps ----------------------------
// The multi-rate statuses: tapsLen (-26), the factors (-29), the phases (-28).
using nuxs::checkMultiRatePhases;
using nuxs::checkMultiRateShape;

// Creation of a record of `size` bytes (the size query's figure, -1 beyond
// the limit: -9): in library memory when pBuffer is NULL (-9 when the
// allocator fails, nothing stored), else at the first 16-byte boundary of
// the caller's buffer; build(mem, allocated) lays it out.
template <class Build>
NuxStatus create(State32s** pp, std::int64_t size, Nux8u* pBuffer, Build&& build) {
    if (size < 0) return nuxStsMemAllocErr;
    void* mem = pBuffer ? alignUp16(pBuffer) : nuxsMalloc_8u(int(size - 16));
    if (mem == nullptr) return nuxStsMemAllocErr;
    *pp = build(mem, pBuffer == nullptr);
    return nuxStsNoErr;
}

template <bool C>
inline bool ownsRecord(const State32s* s) {
    return s->id == Kind32s<C>::kSingle || s->id == Kind32s<C>::kMulti;
}

// The record behind the exported state types, and a size query's answer.
inline State32s* rec(void* p) { return static_cast<State32s*>(p); }
inline const State32s* rec(const void* p) { return static_cast<const State32s*>(p); }
inline State32s** recp(void* p) { return static_cast<State32s**>(p); }
inline NuxStatus sizeOut(std::int64_t size, int* pSize) {
    if (size < 0) return nuxStsMemAllocErr;
    *pSize = int(size);
    return nuxStsNoErr;
}

}  // namespace nuxs::firx
