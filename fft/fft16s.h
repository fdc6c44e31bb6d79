// Internal interface of the 16-bit integer FFT: the context record of the 16s
// kinds, the 16-bit tables, and the kernels of the fixed-point route of orders
// 1 to 3.  The narrowing step ownsScale_32s16s_Sfs is also what the 16s
// transforms of the arbitrary-length family call with shifts of their own.
//
// The fixed-point route keeps its intermediates in 64-bit integers (one
// complex value = two 64-bit lanes of one vector): full-scale inputs matched to
// one bin reach about 2^34 after the widening shift, which a 32-bit sum would
// wrap.  Every result that 32-bit sums would not wrap is bit for bit the
// 32-bit one; the others are the saturated exact values.
#pragma once

#include "fft/fft_context.h"

// The record of kinds 1 (C_16sc), 2 (C_16s) and 3 (R_16s).
struct FFTSpec_16s {
    Nux32s id;         // 1: kind; 0 after release
    Nux32s order;      // 2: N = 2^order (the real length for R_16s)
    Nux32s fwdShift;   // 3: right shift of the forward fixed-point narrowing
    Nux32s invShift;   // 4: the same for the inverse
    Nux32s sqrtStep;   // 5: 1 when a 1/sqrt(2) step completes flag 4 at an odd order
    Nux32s hint;       // 6: decides the route at creation, then only stored
    Nux32s bufSize;    // 7: bytes a transform needs, 16 of them slack for alignment
    Nux32s fixed;      // 8: 1 for the fixed-point route (orders 1..3, hint 0 or 1)
    Nux32s* bitRev;    // 9: fixed point: pair-list bit-reversal table of the complex order
    Nux16s* twiddle;   // 10: fixed point: 16-bit twiddles of the complex order
    Nux16s* realSplit; // 11: fixed point, R_16s: 16-bit twiddles of the full order
    void* inner;       // 12: floating point: the 32f context of the matching kind
};

extern "C++" {

// ---- 16-bit tables (blocks from nuxsMalloc_8s; NULL when the allocation fails) ----
// Q14 quarter-wave sine table of order m: T[k] = trunc(16384 sin(2 pi k/L) + 0.5),
// k = 0..L/4 (a single 0 for L < 4).
Nux16s* ownsFFTSinTable_16s(int order);
// Twiddle table of order m from the sine table of order p >= m: L entries
// (C, S, -S, C) of the angle 2 pi j/L, each multiplying by e^(-2 pi i j/L).
Nux16s* ownsFFTTwiddle_16s(int order, const Nux16s* pSin, int sinOrder);

// ---- context building ----
// Pair-list bit-reversal table and 16-bit twiddles of order m into fields 9
// and 10; pSin may be NULL (a sine table of order m is built for the call).
// 0 or -9 (the tables already stored stay in the record for the destructor).
NuxStatus ownsFFTInitTables_16s(FFTSpec_16s* pSpec, int order, const Nux16s* pSin, int sinOrder);
// Releases fields 9..11, clears the id word and releases the record (the
// inner 32f context is released by its own Free first).  NULL does nothing.
void ownsFFTFreeSpec_16s(FFTSpec_16s* pSpec);

// ---- narrowing ----
// dst[i] = v * 2^-shift rounded half up (ties toward +infinity) and saturated
// to -32768..32767, for every shift (32 and above give 0, negative shifts
// multiply).
void ownsScale_32s16s_Sfs(const Nux32s* pSrc, Nux16s* pDst, int len, int shift);
void ownsScale_64s16s_Sfs(const Nux64s* pSrc, Nux16s* pDst, int len, int shift);

// ---- fixed-point route, 64-bit lanes ----
// dst[i] = src[i] * 2^up (0 <= up <= 16).
void ownsScale_16s64s(const Nux16s* pSrc, Nux64s* pDst, int len, int up);
// v = floor(v * 23170 / 32768), in place.
void ownsMulSqrt1_2_64s(Nux64s* pSrcDst, int len);
// Complex FFT of n interleaved values (n = 2, 4 or 8), direction +1 forward
// and -1 inverse, radix-4 decimation in frequency with Q14 factors; the
// result is in bit-reversed order.
void ownsFFT_64s(Nux64s* pSrcDst, int n, int direction, const Nux16s* pTwd);
// Real recombination on n = N/2 complex values with the full-order table:
// forward on the corrected half-length spectrum, inverse on the widened
// spectrum at Perm positions.
void ownsFFTRealFwdPost_64s(Nux64s* pSrcDst, int n, const Nux16s* pTable);
void ownsFFTRealInvPre_64s(Nux64s* pSrcDst, int n, const Nux16s* pTable);

}  // extern "C++"
