// The band FIR objects of the wavelet filter banks: each keeps a copy of its
// band's taps and a table laid out for the 4-lane kernels, and offers a
// block driver that computes many outputs straight from an input array whose
// history lies just before it in memory.
//
//   decimating (analysis)   out[j] = h[0] s[2j] + h[1] s[2j-1] + ... + h[L-1] s[2j-L+1]
//   upsampling (synthesis)  out[2i]   = h[0] u[i] + h[2] u[i-1] + h[4] u[i-2] + ...
//                           out[2i+1] = h[1] u[i] + h[3] u[i-1] + ...
//
// Drivers and kernels check nothing and allocate nothing; they work in single
// precision, and the order of their additions inside one output is their own
// (results may differ from a plain sequential sum in the last bits).  No
// output reads a sample outside its own formula, so an Inf or NaN input
// reaches only the outputs whose taps touch it.
#pragma once

#include <cstddef>

#include "core/own.h"

namespace nuxs::wavelet {

// Both objects: the tap count, a copy of the taps and the kernels' table
// (16-byte aligned: blocks of the library allocator are 32-byte aligned).
//
// Decimating object (Kind 0), pair table: ceil(L/2) entries of four floats,
// entry j = h[k], h[k-1], h[k], h[k-1] with k = L-1-2j; for odd L the last is
// h[0], 0, h[0], 0.  One 4-lane product of four consecutive samples with an
// entry serves two neighbouring outputs (stride 2).
//
// Upsampling object (Kind 1), tap table: h[L-1] down to h[0], each repeated
// in four floats, then four zeros for odd L (an even number of entries,
// alternating in tap parity).
template <int Kind>
struct BandFir {
    Nux32s L;
    Nux32f* taps;   // L floats
    Nux32f* table;  // 4 * ceil(L/2) floats (decimating), 8 * ceil(L/2) (upsampling)
};
using FwdFir = BandFir<0>;
using InvFir = BandFir<1>;

// Creation (NULL with nothing left allocated when an allocation fails),
// tap setting, release (NULL is ignored) and the structural check.
FwdFir* ownsWTFwdFirInit(const Nux32f* taps, int L);
void ownsWTFwdFirSetTaps(FwdFir* fir, const Nux32f* taps);
void ownsWTFwdFirFree(FwdFir* fir);
bool ownsWTFwdFirValid(const FwdFir* fir);

InvFir* ownsWTInvFirInit(const Nux32f* taps, int L);
void ownsWTInvFirSetTaps(InvFir* fir, const Nux32f* taps);
void ownsWTInvFirFree(InvFir* fir);
bool ownsWTInvFirValid(const InvFir* fir);

// Decimating driver: count outputs, reading s[-(L-1)] .. s[2*count-2].
void ownsWTFwdFir(const FwdFir* fir, const Nux32f* s, Nux32f* out, std::size_t count);

// Upsampling drivers: count outputs from phase 0 (u[0] is the next input;
// an odd count ends with the even-tap output of its last input), reading
// u[-(ceil(L/2)-1)] .. u[(count-1)/2].  Store writes the outputs, Add adds
// them to out; with one tap, Add leaves the odd positions untouched.
void ownsWTInvFirStore(const InvFir* fir, const Nux32f* u, Nux32f* out, std::size_t count);
void ownsWTInvFirAdd(const InvFir* fir, const Nux32f* u, Nux32f* out, std::size_t count);

// The kernels behind the drivers (the decimating kernel for L >= 2, the
// upsampling ones for L >= 1).  The upsampling kernels take the oldest input
// the first output pair needs (u + 1 - ceil(L/2)) and the table phase: 0 when
// the first (even-tap) output uses the table's first entry (odd L), 1 when it
// uses the second (even L).
void ownsWTFwdFirKernel_32f(const Nux32f* s, Nux32f* out, std::size_t count, const Nux32f* taps, int L,
                            const Nux32f* pairTable);
void ownsWTInvFirKernel_32f(const Nux32f* p, Nux32f* out, std::size_t count, const Nux32f* taps, int L,
                            int tablePhase, const Nux32f* table);
void ownsWTInvFirKernelAdd_32f(const Nux32f* p, Nux32f* out, std::size_t count, const Nux32f* taps, int L,
                               int tablePhase, const Nux32f* table);

// The most floats a wavelet array may hold (kMaxBytes, whatever the target).
constexpr long long kMaxFloats = kMaxBytes / static_cast<long long>(sizeof(Nux32f));

// Float counts (in 64 bits) of the kernels' tables, and whether both
// blocks of an object of L taps stay within kMaxBytes.
constexpr long long fwdTableFloats(long long L) { return 4 * ((L + 1) / 2); }
constexpr long long invTableFloats(long long L) { return 8 * ((L + 1) / 2); }
constexpr bool floatsFit(long long n) { return n <= kMaxFloats; }
constexpr bool fwdFirFits(long long L) { return floatsFit(L) && floatsFit(fwdTableFloats(L)); }
constexpr bool invFirFits(long long L) { return floatsFit(L) && floatsFit(invTableFloats(L)); }

// Float arrays of the wavelet records from the library allocator, with the
// count in 64 bits: NULL when it is below 1 or its bytes exceed kMaxBytes.
Nux32f* allocFloats(long long n);

// A zero-filled record from the library allocator, or NULL.
template <class T>
T* allocRecord() {
    void* p = nuxsMalloc_8s(int(sizeof(T)));
    if (p) ownsZero_8u(p, sizeof(T));
    return static_cast<T*>(p);
}

// Release (NULL is ignored) and structural check of either object.
template <int Kind>
void firFree(BandFir<Kind>* fir) {
    if (!fir) return;
    nuxsFree(fir->table);
    nuxsFree(fir->taps);
    nuxsFree(fir);
}

template <int Kind>
bool firValid(const BandFir<Kind>* fir) {
    return fir && fir->taps && fir->table && fir->L > 0;
}

// Creation of either object: the record, the taps copy and a table of
// tableFloats, filled by setTaps; NULL with nothing left allocated when an
// allocation fails.
template <int Kind>
BandFir<Kind>* firInit(const Nux32f* taps, int L, long long tableFloats,
                       void (*setTaps)(BandFir<Kind>*, const Nux32f*)) {
    auto* fir = allocRecord<BandFir<Kind>>();
    if (!fir) return nullptr;
    fir->taps = allocFloats(L);
    fir->table = allocFloats(tableFloats);
    if (!fir->taps || !fir->table) {
        firFree(fir);
        return nullptr;
    }
    fir->L = L;
    setTaps(fir, taps);
    return fir;
}

}  // namespace nuxs::wavelet
