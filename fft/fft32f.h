// Internal interface of the single-precision FFT: the context record of the
// 32f kinds, the table builders, and the kernels that the entry points, the
// 16s transforms and the arbitrary-length transforms call directly.  Kernels
// check nothing, return nothing and never normalise unless their name says
// Scale; the entry points have validated every argument.
#pragma once

#include "fft/fft_context.h"

// The record of kinds 4 (C_32fc), 5 (C_32f) and 6 (R_32f).
using FFTSpec_32f = nuxs::fft::FloatSpec<Nux32f>;

namespace nuxs::fft {
// Table slots of the 32f record.
constexpr int kBitRev = slot(8);      // bit-reversal table of the complex order
constexpr int kTwiddle = slot(9);     // radix-4 twiddles (of the leaf order for large orders)
constexpr int kRealFwd = slot(12);    // forward real split table
constexpr int kRealInv = slot(13);    // inverse real split table
constexpr int kColTwiddle = slot(14); // large orders: twiddles of the column transforms
constexpr int kMatrix = slot(17);     // large orders: twiddle matrix

// Orders of the single-precision routes (complex orders).
constexpr int kR4MaxOrder = 15;       // whole-transform interleaved kernel
constexpr int kSplitR4MaxOrder = 16;  // whole-transform split kernel
constexpr int kLargeMinOrder = 17;
constexpr int kLargeMaxOrder = 27;    // above, the twiddle matrix exceeds the allocator's length
// Bytes of every large-order work buffer beside the four column sub-buffers:
// a leaf block of 2^16 values and the 16 bytes of alignment slack.
constexpr int kLargeBufBase = 524304;

template <class T>
inline T* table(const FFTSpec_32f* s, int i) {
    return static_cast<T*>(s->table[i]);
}
}  // namespace nuxs::fft

extern "C++" {

// ---- tables (blocks from nuxsMalloc_8s; NULL when the allocation fails) ----
// Bit-reversal table of order n, sequential form: entry i = 2*rev(i).
Nux32s* ownsFFTAllocTable2_32f(int order);
// Bit-reversal table of order n, pair-list form: pairs (4i, 4rev(i)) for
// i < rev(i), a 0, the self-mapped indices 4i downwards, a closing 0.
Nux32s* ownsFFTAllocTable_32f(int order);
// Quarter-wave sine table of order n: sin(2*pi*i/N), i = 0..N/4.
Nux32f* ownsFFTTwiddles_32f(int order);
// Radix-4 twiddle table of order n from the sine table T of order s >= n.
Nux32f* ownsFFTTwiddleRadix4_32f(int order, const Nux32f* pSin, int sinOrder);

// ---- context building ----
// Bit-reversal and twiddle tables (or the large-order plan) and field 7 for
// the interleaved kind and the half-length transform of the real kind; pSin
// may be NULL (a sine table of order m is built for the call).  0 or -9.
NuxStatus ownsFFTInitSpec_32f(FFTSpec_32f* pSpec, int m, const Nux32f* pSin, int sinOrder);
// The same for the split kind (sequential bit-reversal form up to order 16).
NuxStatus ownsFFTInitTables_32f(FFTSpec_32f* pSpec, int m, const Nux32f* pSin, int sinOrder);
// Large-order plan (orders 17..27; -9 above): leaf and column twiddles,
// twiddle matrix, field 7 at least 32*K.
NuxStatus ownsFFTInitLarge_32f(FFTSpec_32f* pSpec, int order, const Nux32f* pSin, int sinOrder);
// Releases a record with everything it owns; NULL does nothing.
void ownsFFTFreeSpec_32f(FFTSpec_32f* pSpec);
// Real split tables of the real order (N/4 coefficients in blocks of four).
Nux32f* ownsFFTRealFwdTable_32f(int order, const Nux32f* pSin);
Nux32f* ownsFFTRealInvTable_32f(int order, const Nux32f* pSin);

// ---- small orders (N = 1, 2, 4, 8): straight-line, in place allowed ----
void ownsFFT1_32fc(const Nux32f* pSrc, Nux32f* pDst);
void ownsFFT2_32fc(const Nux32f* pSrc, Nux32f* pDst);
void ownsFFTFwd4_32fc(const Nux32f* pSrc, Nux32f* pDst);
void ownsFFTInv4_32fc(const Nux32f* pSrc, Nux32f* pDst);
void ownsFFTFwd8_32fc(const Nux32f* pSrc, Nux32f* pDst);
void ownsFFTInv8_32fc(const Nux32f* pSrc, Nux32f* pDst);
void ownsFFT1Scale_32fc(const Nux32f* pSrc, Nux32f* pDst, Nux32f scale);
void ownsFFT2Scale_32fc(const Nux32f* pSrc, Nux32f* pDst, Nux32f scale);
void ownsFFTFwd4Scale_32fc(const Nux32f* pSrc, Nux32f* pDst, Nux32f scale);
void ownsFFTInv4Scale_32fc(const Nux32f* pSrc, Nux32f* pDst, Nux32f scale);
void ownsFFTFwd8Scale_32fc(const Nux32f* pSrc, Nux32f* pDst, Nux32f scale);
void ownsFFTInv8Scale_32fc(const Nux32f* pSrc, Nux32f* pDst, Nux32f scale);

void ownsFFT1_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm);
void ownsFFT2_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm);
void ownsFFTFwd4_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm);
void ownsFFTInv4_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm);
void ownsFFTFwd8_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm);
void ownsFFTInv8_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm);
void ownsFFT1Scale_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm, Nux32f scale);
void ownsFFT2Scale_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm, Nux32f scale);
void ownsFFTFwd4Scale_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm, Nux32f scale);
void ownsFFTInv4Scale_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm, Nux32f scale);
void ownsFFTFwd8Scale_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm, Nux32f scale);
void ownsFFTInv8Scale_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm, Nux32f scale);

// Real: forward writes Perm (R0, R(N/2), R1, I1, ...), inverse reads it.
void ownsFFT1_R_32f(const Nux32f* pSrc, Nux32f* pDst);
void ownsFFT2_R_32f(const Nux32f* pSrc, Nux32f* pDst);
void ownsFFTFwd4_R_32f(const Nux32f* pSrc, Nux32f* pDst);
void ownsFFTInv4_R_32f(const Nux32f* pSrc, Nux32f* pDst);
void ownsFFTFwd8_R_32f(const Nux32f* pSrc, Nux32f* pDst);
void ownsFFTInv8_R_32f(const Nux32f* pSrc, Nux32f* pDst);
void ownsFFT1Scale_R_32f(const Nux32f* pSrc, Nux32f* pDst, Nux32f scale);
void ownsFFT2Scale_R_32f(const Nux32f* pSrc, Nux32f* pDst, Nux32f scale);
void ownsFFTFwd4Scale_R_32f(const Nux32f* pSrc, Nux32f* pDst, Nux32f scale);
void ownsFFTInv4Scale_R_32f(const Nux32f* pSrc, Nux32f* pDst, Nux32f scale);
void ownsFFTFwd8Scale_R_32f(const Nux32f* pSrc, Nux32f* pDst, Nux32f scale);
void ownsFFTInv8Scale_R_32f(const Nux32f* pSrc, Nux32f* pDst, Nux32f scale);

// The kernel table of orders 0..3: per layout and direction, the scaling
// kernels of orders 0..3, then the plain ones.
using FFTSmall_32fc = void (*)(const Nux32f*, Nux32f*);
using FFTSmallScale_32fc = void (*)(const Nux32f*, Nux32f*, Nux32f);
using FFTSmall_32f = void (*)(const Nux32f*, const Nux32f*, Nux32f*, Nux32f*);
using FFTSmallScale_32f = void (*)(const Nux32f*, const Nux32f*, Nux32f*, Nux32f*, Nux32f);
template <class Scaled, class Plain>
struct FFTSmallSet {
    Scaled scaled[4];
    Plain plain[4];
    // The kernel of the order, its scaling form when withScale is set (Scale
    // is the precision's element type: the 64f table holds the same shape).
    template <class Scale, class... Args>
    void run(int order, bool withScale, Scale scale, Args... args) const {
        if (withScale)
            scaled[order](args..., scale);
        else
            plain[order](args...);
    }
};
struct FFTSmallTable_32f {
    FFTSmallSet<FFTSmallScale_32fc, FFTSmall_32fc> cFwd, cInv;
    FFTSmallSet<FFTSmallScale_32f, FFTSmall_32f> splitFwd, splitInv;
    FFTSmallSet<FFTSmallScale_32fc, FFTSmall_32fc> rFwd, rInv;  // real kernels share the interleaved shape
};
extern const FFTSmallTable_32f ownsFFTSmallTable_32f;

// ---- permutations and scaling ----
// Full bit reversal of N interleaved complex values (pair-list table of
// order log2 N), in place or into a distinct destination.
void ownsBitRev_32fc(Nux32f* pSrcDst, int n, const Nux32s* pTable);
void ownsBitRevOut_32fc(const Nux32f* pSrc, Nux32f* pDst, int n, const Nux32s* pTable);
// The same for N 32-bit elements (any 32-bit type; moved as bit patterns).
void ownsBitRev_32f_I(void* pData, int n, const Nux32s* pTable);
void ownsBitRev_32f(const Nux32f* pSrc, Nux32f* pDst, int n, const Nux32s* pTable);
// len floats of p multiplied in place by value (len <= 0: nothing).
void ownsMulC_32f_I(Nux32f value, Nux32f* pSrcDst, int len);

// ---- radix-4 kernels ----
// Whole transform, natural order in and out, N = 8..32768 interleaved values;
// pBuffer (16-byte aligned, 8N bytes) is the working area when pSrc == pDst
// or pDst is not 16-byte aligned.
void ownsFFTFwdR4_32fc(const Nux32f* pSrc, Nux32f* pDst, int n, const Nux32f* pTwd, const Nux32s* pBitRev,
                       Nux32f* pBuffer);
void ownsFFTInvR4_32fc(const Nux32f* pSrc, Nux32f* pDst, int n, const Nux32f* pTwd, const Nux32s* pBitRev,
                       Nux32f* pBuffer);
// Blocked pass: n = 8..65536 values in bit-reversed order, transformed in
// place; flag 1 leaves interleaved values, any other the quad-split layout.
// pBuffer is used (8n bytes) only when pSrcDst is not 16-byte aligned.
void ownsFFTFwdR4Blk_32fc(Nux32f* pSrcDst, int n, const Nux32f* pTwd, Nux32f* pBuffer, int flag);
void ownsFFTInvR4Blk_32fc(Nux32f* pSrcDst, int n, const Nux32f* pTwd, Nux32f* pBuffer, int flag);
// Split complex whole transform (N = 16..65536), always in pBuffer (8N bytes).
void ownsFFTFwdR4_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm, int n,
                      const Nux32f* pTwd, const Nux32s* pBitRev, Nux32f* pBuffer);
void ownsFFTInvR4_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDstRe, Nux32f* pDstIm, int n,
                      const Nux32f* pTwd, const Nux32s* pBitRev, Nux32f* pBuffer);
// Split blocked pass over bit-reversed points (n = 8..65536), in pBuffer.
void ownsFFTFwdR4Blk_32f(Nux32f* pRe, Nux32f* pIm, int n, const Nux32f* pTwd, Nux32f* pBuffer);
void ownsFFTInvR4Blk_32f(Nux32f* pRe, Nux32f* pIm, int n, const Nux32f* pTwd, Nux32f* pBuffer);

// ---- large orders (17..27): bit-reversed input, natural-order output ----
// Leaf blocks are scaled by field 5 when the direction's flag is set.
void ownsFFTFwdLarge_32fc(const FFTSpec_32f* pSpec, Nux32f* pSrcDst, int order, Nux32f* pBuffer);
void ownsFFTInvLarge_32fc(const FFTSpec_32f* pSpec, Nux32f* pSrcDst, int order, Nux32f* pBuffer);
void ownsFFTFwdLargeDispatch_32f(const FFTSpec_32f* pSpec, Nux32f* pRe, Nux32f* pIm, int order, Nux32f* pBuffer);
void ownsFFTInvLargeDispatch_32f(const FFTSpec_32f* pSpec, Nux32f* pRe, Nux32f* pIm, int order, Nux32f* pBuffer);

// ---- real transforms ----
// Forward recombination, in place on n = N/2 complex values (n >= 8);
// positions 0 and 1 are the caller's.
void ownsFFTRealFwdPost_32f(Nux32f* pSrcDst, int n, const Nux32f* pTable);
// Inverse pre-processing of a spectrum at Perm positions into 2*Z[k];
// pSrc may be pDst; positions 0 and 1 are the caller's.
void ownsFFTRealInvPre_32f(const Nux32f* pSrc, Nux32f* pDst, int n, const Nux32f* pTable);

}  // extern "C++"

namespace nuxs::fft {

// The interleaved complex route of order m (3..27), from src into dst (src
// may be dst): the whole-transform kernel up to order 15, else the
// permutation and then the blocked pass (order 16) or the large-order driver.
// buf is the call's work buffer.  Returns false when the route has scaled
// already (the large-order driver scales its leaves), true when the caller
// still multiplies by field 5 if its direction asks for it.
template <bool Inv>
inline bool complexRoute_32fc(const FFTSpec_32f* spec, const Nux32f* src, Nux32f* dst, int m, Nux32f* buf) {
    const int n = 1 << m;
    const auto* twd = table<const Nux32f>(spec, kTwiddle);
    const auto* bitRev = table<const Nux32s>(spec, kBitRev);
    if (m <= kR4MaxOrder) {
        (Inv ? ownsFFTInvR4_32fc : ownsFFTFwdR4_32fc)(src, dst, n, twd, bitRev, buf);
        return true;
    }
    if (src == dst)
        ownsBitRev_32fc(dst, n, bitRev);
    else
        ownsBitRevOut_32fc(src, dst, n, bitRev);
    if (m >= kLargeMinOrder) {
        (Inv ? ownsFFTInvLarge_32fc : ownsFFTFwdLarge_32fc)(spec, dst, m, buf);
        return false;
    }
    (Inv ? ownsFFTInvR4Blk_32fc : ownsFFTFwdR4Blk_32fc)(dst, n, twd, buf, 1);
    return true;
}

// The split complex route of order m (4..27), src into dst (either vector
// may be its own destination): the split radix-4 kernel up to order 16, else
// each vector permuted and the large-order driver.  Returns, like the
// interleaved route, whether the caller still applies field 5.
template <bool Inv>
inline bool splitRoute_32f(const FFTSpec_32f* spec, const Nux32f* sre, const Nux32f* sim, Nux32f* dre, Nux32f* dim,
                           int m, Nux32f* buf) {
    const int n = 1 << m;
    const auto* bitRev = table<const Nux32s>(spec, kBitRev);
    if (m <= kSplitR4MaxOrder) {
        (Inv ? ownsFFTInvR4_32f : ownsFFTFwdR4_32f)(sre, sim, dre, dim, n, table<const Nux32f>(spec, kTwiddle), bitRev,
                                                    buf);
        return true;
    }
    for (int part = 0; part < 2; ++part) {
        const Nux32f* s = part ? sim : sre;
        Nux32f* d = part ? dim : dre;
        if (s == d)
            ownsBitRev_32f_I(d, n, bitRev);
        else
            ownsBitRev_32f(s, d, n, bitRev);
    }
    (Inv ? ownsFFTInvLargeDispatch_32f : ownsFFTFwdLargeDispatch_32f)(spec, dre, dim, m, buf);
    return false;
}

// The single precision as the shared entry points see it (fft/fft_entry.h).
struct Prec32 {
    using T = Nux32f;
    using Spec = FFTSpec_32f;
    static constexpr Nux32s kIdC = kIdC_32fc, kIdSplit = kIdC_32f, kIdR = kIdR_32f;
    static const FFTSmallTable_32f& small() { return ownsFFTSmallTable_32f; }
    template <bool Inv>
    static bool route(const Spec* spec, const T* src, T* dst, int m, T* buf) {
        return complexRoute_32fc<Inv>(spec, src, dst, m, buf);
    }
    template <bool Inv>
    static bool splitRoute(const Spec* spec, const T* sre, const T* sim, T* dre, T* dim, int m, T* buf) {
        return splitRoute_32f<Inv>(spec, sre, sim, dre, dim, m, buf);
    }
    static void mulC(T v, T* p, int len) { ownsMulC_32f_I(v, p, len); }
    static void fwdPost(T* p, int n, const T* t) { ownsFFTRealFwdPost_32f(p, n, t); }
    static void invPre(const T* s, T* d, int n, const T* t) { ownsFFTRealInvPre_32f(s, d, n, t); }
    static const T* realFwd(const Spec* s) { return table<const T>(s, kRealFwd); }
    static const T* realInv(const Spec* s) { return table<const T>(s, kRealInv); }
};

}  // namespace nuxs::fft
