// Internal interface of the double-precision FFT: the context record of the
// 64f kinds, the table builders, and the kernels that the entry points and
// the arbitrary-length transforms call directly (ownsMulC_64f_I and the
// small-order kernels).  Kernels check nothing, return nothing and never
// normalise unless their name says Scale; the callers have validated every
// argument.
#pragma once

#include "fft/fft32f.h"

// The record of kinds 7 (C_64fc), 8 (C_64f) and 9 (R_64f): the 32f record
// with a double scale; the table slots are the same fields.
using FFTSpec_64f = nuxs::fft::FloatSpec<Nux64f>;

namespace nuxs::fft {
// Orders of the double-precision routes (complex orders).
constexpr int kR4MaxOrder64 = 14;     // whole-transform kernels, and the largest leaf block
constexpr int kLargeMinOrder64 = 15;
constexpr int kLargeMaxOrder64 = 26;  // above, the twiddle matrix exceeds the allocator's length
// Bytes of every large-order work buffer beside the column sub-buffers: the
// working area of a leaf block of 2^14 values and 16 bytes of alignment slack.
constexpr int kLargeBufBase64 = 262160;

template <class T>
inline T* table(const FFTSpec_64f* s, int i) {
    return static_cast<T*>(s->table[i]);
}
}  // namespace nuxs::fft

extern "C++" {

// ---- tables (blocks from nuxsMalloc_8s; NULL when the allocation fails) ----
// Quarter-wave sine table of order o: S[k] = sin(2*pi*k/N), k = 0..N/4.
Nux64f* ownsFFTSinTable_64f(int order);
// Radix-4 twiddle table of order o from the sine table S of order s >= o:
// per stage L, per pair of butterflies (j, j+1), the vectors cos and -sin of
// j, 2j and 3j times 2*pi/L.
Nux64f* ownsFFTTwiddleRadix4_64f(int order, const Nux64f* pSin, int sinOrder);
// Real split tables of the real order n (>= 4) in blocks of two j = 1..N/4:
// forward (0.5 cos, 0.5 - 0.5 sin), inverse (cos, -sin) of 2*pi*j/N.
Nux64f* ownsFFTRealFwdTable_64f(int order, const Nux64f* pSin);
Nux64f* ownsFFTRealInvTable_64f(int order, const Nux64f* pSin);

// ---- context building ----
// Bit-reversal and twiddle tables (or the large-order plan) and field 7 for a
// complex transform of order o (the half-length transform of the real kind);
// pSin may be NULL (a sine table of order o is built for the call).  0 or -9.
NuxStatus ownsFFTInitTables_64f(FFTSpec_64f* pSpec, int order, const Nux64f* pSin, int sinOrder);
// The large-order plan of orders 15..26 (-9 above): leaf twiddles, level
// twiddles and twiddle matrices; raises field 7 to 64 * 2^kmax.
NuxStatus ownsFFTInitLarge_64f(FFTSpec_64f* pSpec, int order, const Nux64f* pSin, int sinOrder);
// Releases a record with everything it owns; NULL does nothing.
void ownsFFTFreeSpec_64f(FFTSpec_64f* pSpec);

// ---- small orders (N = 1, 2, 4, 8): straight-line, in place allowed ----
void ownsFFT1_64fc(const Nux64f* pSrc, Nux64f* pDst);
void ownsFFT2_64fc(const Nux64f* pSrc, Nux64f* pDst);
void ownsFFTFwd4_64fc(const Nux64f* pSrc, Nux64f* pDst);
void ownsFFTInv4_64fc(const Nux64f* pSrc, Nux64f* pDst);
void ownsFFTFwd8_64fc(const Nux64f* pSrc, Nux64f* pDst);
void ownsFFTInv8_64fc(const Nux64f* pSrc, Nux64f* pDst);
void ownsFFT1Scale_64fc(const Nux64f* pSrc, Nux64f* pDst, Nux64f scale);
void ownsFFT2Scale_64fc(const Nux64f* pSrc, Nux64f* pDst, Nux64f scale);
void ownsFFTFwd4Scale_64fc(const Nux64f* pSrc, Nux64f* pDst, Nux64f scale);
void ownsFFTInv4Scale_64fc(const Nux64f* pSrc, Nux64f* pDst, Nux64f scale);
void ownsFFTFwd8Scale_64fc(const Nux64f* pSrc, Nux64f* pDst, Nux64f scale);
void ownsFFTInv8Scale_64fc(const Nux64f* pSrc, Nux64f* pDst, Nux64f scale);

void ownsFFT1_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstRe, Nux64f* pDstIm);
void ownsFFT2_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstRe, Nux64f* pDstIm);
void ownsFFTFwd4_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstRe, Nux64f* pDstIm);
void ownsFFTInv4_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstRe, Nux64f* pDstIm);
void ownsFFTFwd8_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstRe, Nux64f* pDstIm);
void ownsFFTInv8_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstRe, Nux64f* pDstIm);
void ownsFFT1Scale_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstRe, Nux64f* pDstIm, Nux64f scale);
void ownsFFT2Scale_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstRe, Nux64f* pDstIm, Nux64f scale);
void ownsFFTFwd4Scale_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstRe, Nux64f* pDstIm, Nux64f scale);
void ownsFFTInv4Scale_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstRe, Nux64f* pDstIm, Nux64f scale);
void ownsFFTFwd8Scale_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstRe, Nux64f* pDstIm, Nux64f scale);
void ownsFFTInv8Scale_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstRe, Nux64f* pDstIm, Nux64f scale);

// Real: forward writes Perm (R0, R(N/2), R1, I1, ...), inverse reads it.
void ownsFFT1_R_64f(const Nux64f* pSrc, Nux64f* pDst);
void ownsFFT2_R_64f(const Nux64f* pSrc, Nux64f* pDst);
void ownsFFTFwd4_R_64f(const Nux64f* pSrc, Nux64f* pDst);
void ownsFFTInv4_R_64f(const Nux64f* pSrc, Nux64f* pDst);
void ownsFFTFwd8_R_64f(const Nux64f* pSrc, Nux64f* pDst);
void ownsFFTInv8_R_64f(const Nux64f* pSrc, Nux64f* pDst);
void ownsFFT1Scale_R_64f(const Nux64f* pSrc, Nux64f* pDst, Nux64f scale);
void ownsFFT2Scale_R_64f(const Nux64f* pSrc, Nux64f* pDst, Nux64f scale);
void ownsFFTFwd4Scale_R_64f(const Nux64f* pSrc, Nux64f* pDst, Nux64f scale);
void ownsFFTInv4Scale_R_64f(const Nux64f* pSrc, Nux64f* pDst, Nux64f scale);
void ownsFFTFwd8Scale_R_64f(const Nux64f* pSrc, Nux64f* pDst, Nux64f scale);
void ownsFFTInv8Scale_R_64f(const Nux64f* pSrc, Nux64f* pDst, Nux64f scale);

// The kernel table of orders 0..3: per layout and direction, the scaling
// kernels of orders 0..3, then the plain ones.
using FFTSmall_64fc = void (*)(const Nux64f*, Nux64f*);
using FFTSmallScale_64fc = void (*)(const Nux64f*, Nux64f*, Nux64f);
using FFTSmall_64f = void (*)(const Nux64f*, const Nux64f*, Nux64f*, Nux64f*);
using FFTSmallScale_64f = void (*)(const Nux64f*, const Nux64f*, Nux64f*, Nux64f*, Nux64f);
struct FFTSmallTable_64f {
    FFTSmallSet<FFTSmallScale_64fc, FFTSmall_64fc> cFwd, cInv;
    FFTSmallSet<FFTSmallScale_64f, FFTSmall_64f> splitFwd, splitInv;
    FFTSmallSet<FFTSmallScale_64fc, FFTSmall_64fc> rFwd, rInv;  // real kernels share the interleaved shape
};
extern const FFTSmallTable_64f ownsFFTSmallTable_64f;

// ---- scaling ----
// pSrcDst[i] *= val for i < len (len <= 0: nothing); any alignment.
void ownsMulC_64f_I(Nux64f val, Nux64f* pSrcDst, int len);

// ---- permutations (pair-list table of order log2 N; 16-byte values for
// the interleaved forms, moved as bit patterns) ----
void ownsBitRev_64fc_I(Nux64f* pSrcDst, int n, const Nux32s* pTable);
void ownsBitRev_64fc(const Nux64f* pSrc, Nux64f* pDst, int n, const Nux32s* pTable);
void ownsBitRev_64f_I(Nux64f* pSrcDst, int n, const Nux32s* pTable);
void ownsBitRev_64f(const Nux64f* pSrc, Nux64f* pDst, int n, const Nux32s* pTable);

// ---- radix-4 kernels, N = 8..16384 ----
// Whole transform, natural order in and out, through the sequential
// bit-reversal table; pBuffer (16-byte aligned, 16N bytes) is the working
// area when pSrc == pDst or pDst is not 16-byte aligned.
void ownsFFTFwdR4_64fc(const Nux64f* pSrc, Nux64f* pDst, int n, const Nux64f* pTwd, const Nux32s* pBitRev,
                       Nux64f* pBuffer);
void ownsFFTInvR4_64fc(const Nux64f* pSrc, Nux64f* pDst, int n, const Nux64f* pTwd, const Nux32s* pBitRev,
                       Nux64f* pBuffer);
// Split complex whole transform, always worked in pBuffer (16N bytes).
void ownsFFTFwdR4_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstRe, Nux64f* pDstIm, int n,
                      const Nux64f* pTwd, const Nux32s* pBitRev, Nux64f* pBuffer);
void ownsFFTInvR4_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDstRe, Nux64f* pDstIm, int n,
                      const Nux64f* pTwd, const Nux32s* pBitRev, Nux64f* pBuffer);
// Block transform of values in bit-reversed order, in place; flag 1 leaves
// interleaved values, any other the pair-split layout.  pBuffer (16N bytes)
// is used only when pSrcDst is not 16-byte aligned.
void ownsFFTFwdR4Blk_64fc(Nux64f* pSrcDst, int n, const Nux64f* pTwd, Nux64f* pBuffer, int flag);
void ownsFFTInvR4Blk_64fc(Nux64f* pSrcDst, int n, const Nux64f* pTwd, Nux64f* pBuffer, int flag);
// Split block transform of bit-reversed vectors, worked in pBuffer.
void ownsFFTFwdR4Blk_64f(Nux64f* pRe, Nux64f* pIm, int n, const Nux64f* pTwd, Nux64f* pBuffer);
void ownsFFTInvR4Blk_64f(Nux64f* pRe, Nux64f* pIm, int n, const Nux64f* pTwd, Nux64f* pBuffer);

// ---- large orders (15..26): bit-reversed input, natural-order output ----
// Leaf blocks are scaled by field 5 when the direction's flag is set.
void ownsFFTFwdLargeDispatch_64fc(const FFTSpec_64f* pSpec, Nux64f* pSrcDst, int order, Nux64f* pBuffer);
void ownsFFTInvLargeDispatch_64fc(const FFTSpec_64f* pSpec, Nux64f* pSrcDst, int order, Nux64f* pBuffer);
void ownsFFTFwdLargeDispatch_64f(const FFTSpec_64f* pSpec, Nux64f* pRe, Nux64f* pIm, int order, Nux64f* pBuffer);
void ownsFFTInvLargeDispatch_64f(const FFTSpec_64f* pSpec, Nux64f* pRe, Nux64f* pIm, int order, Nux64f* pBuffer);

// ---- real transforms ----
// Forward recombination, in place on M = N/2 complex values (M >= 8); value 0
// is the caller's.
void ownsFFTRealFwdPost_64f(Nux64f* pData, int m, const Nux64f* pTable);
// Inverse pre-processing of a spectrum at Perm positions into 2*Z[k],
// k = 1..M-1; pSrc may be pDst; value 0 is the caller's.
void ownsFFTRealInvPre_64f(const Nux64f* pSrc, Nux64f* pDst, int m, const Nux64f* pTable);

}  // extern "C++"
