// Internal interface of the single-precision FFT: the context record of the
// 32f kinds, the table builders, and the kernels that the entry points, the
// 16s transforms and the arbitrary-length transforms call directly.  Kernels
// check nothing, return nothing and never normalise unless their name says
// Scale; the entry points have validated every argument.
#pragma once

#include "arith/kernels/float_arith.h"
#include "fft/fft_context.h"

// The record of kinds 4 (C_32fc), 5 (C_32f) and 6 (R_32f).
using FFTSpec_32f = nuxs::fft::FloatSpec<Nux32f>;

namespace nuxs::fft {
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
// The twelve kernels of one form F on scalars T, with the form's parameters:
// orders 0..3, forward and inverse (orders 0 and 1 serve both), plain and
// scaling (the scale last).
#define NUXS_FFT_SMALL_FORM(F, T, ...)                      \
    void ownsFFT1_##F(__VA_ARGS__);                         \
    void ownsFFT2_##F(__VA_ARGS__);                         \
    void ownsFFTFwd4_##F(__VA_ARGS__);                      \
    void ownsFFTInv4_##F(__VA_ARGS__);                      \
    void ownsFFTFwd8_##F(__VA_ARGS__);                      \
    void ownsFFTInv8_##F(__VA_ARGS__);                      \
    void ownsFFT1Scale_##F(__VA_ARGS__, T scale);           \
    void ownsFFT2Scale_##F(__VA_ARGS__, T scale);           \
    void ownsFFTFwd4Scale_##F(__VA_ARGS__, T scale);        \
    void ownsFFTInv4Scale_##F(__VA_ARGS__, T scale);        \
    void ownsFFTFwd8Scale_##F(__VA_ARGS__, T scale);        \
    void ownsFFTInv8Scale_##F(__VA_ARGS__, T scale);
// The kernels of one precision P (32 or 64) on scalars T: interleaved, split
// and real (forward writes Perm (R0, R(N/2), R1, I1, ...), inverse reads it).
#define NUXS_FFT_SMALL_KERNELS(P, T)                                                      \
    NUXS_FFT_SMALL_FORM(P##fc, T, const T* pSrc, T* pDst)                                 \
    NUXS_FFT_SMALL_FORM(P##f, T, const T* pSrcRe, const T* pSrcIm, T* pDstRe, T* pDstIm)  \
    NUXS_FFT_SMALL_FORM(R_##P##f, T, const T* pSrc, T* pDst)
NUXS_FFT_SMALL_KERNELS(32, Nux32f)

// The kernel table of orders 0..3: per layout and direction, the scaling
// kernels of orders 0..3, then the plain ones.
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
template <class T>
struct FFTSmallTable {
    using Inter = void (*)(const T*, T*);
    using InterScale = void (*)(const T*, T*, T);
    using Split = void (*)(const T*, const T*, T*, T*);
    using SplitScale = void (*)(const T*, const T*, T*, T*, T);
    FFTSmallSet<InterScale, Inter> cFwd, cInv;
    FFTSmallSet<SplitScale, Split> splitFwd, splitInv;
    FFTSmallSet<InterScale, Inter> rFwd, rInv;  // real kernels share the interleaved shape
};
using FFTSmallTable_32f = FFTSmallTable<Nux32f>;
extern const FFTSmallTable_32f ownsFFTSmallTable_32f;

// ---- permutations and scaling ----
// Full bit reversal of N interleaved complex values (pair-list table of
// order log2 N), in place or into a distinct destination.
void ownsBitRev_32fc(Nux32f* pSrcDst, int n, const Nux32s* pTable);
void ownsBitRevOut_32fc(const Nux32f* pSrc, Nux32f* pDst, int n, const Nux32s* pTable);
// The same for N 32-bit elements (any 32-bit type; moved as bit patterns).
void ownsBitRev_32f_I(void* pData, int n, const Nux32s* pTable);
void ownsBitRev_32f(const Nux32f* pSrc, Nux32f* pDst, int n, const Nux32s* pTable);
// The scaling of the transforms is arith's: ownsMulC_32f_I(value, p, len)
// (arith/kernels/float_arith.h, included above; len <= 0: nothing).

// ---- radix-4 and real kernels of precision P (32 or 64) on scalars T ----
// Whole transforms, natural order in and out (N = 8..32768 in single
// precision, 8..16384 in double): interleaved through pBuffer (16-byte
// aligned, 8N or 16N bytes) when pSrc == pDst or pDst is not 16-byte aligned;
// split always worked in pBuffer.  Blocked passes over values in bit-reversed
// order, in place: interleaved with flag 1 leaving interleaved values and any
// other flag the split-record layout (pBuffer only when pSrcDst is not
// aligned); split worked in pBuffer.  The split large-order driver (leaf
// blocks scaled by field 5 when the direction's flag is set).  The real
// recombination: forward in place on N/2 complex values (at least 8), inverse
// from a spectrum at Perm positions into 2*Z[k] (pSrc may be pDst); the
// first values are the caller's.
#define NUXS_FFT_RADIX4_KERNELS(P, T, Spec)                                                                      \
    void ownsFFTFwdR4_##P##fc(const T* pSrc, T* pDst, int n, const T* pTwd, const Nux32s* pBitRev, T* pBuffer);  \
    void ownsFFTInvR4_##P##fc(const T* pSrc, T* pDst, int n, const T* pTwd, const Nux32s* pBitRev, T* pBuffer);  \
    void ownsFFTFwdR4Blk_##P##fc(T* pSrcDst, int n, const T* pTwd, T* pBuffer, int flag);                        \
    void ownsFFTInvR4Blk_##P##fc(T* pSrcDst, int n, const T* pTwd, T* pBuffer, int flag);                        \
    void ownsFFTFwdR4_##P##f(const T* pSrcRe, const T* pSrcIm, T* pDstRe, T* pDstIm, int n, const T* pTwd,       \
                             const Nux32s* pBitRev, T* pBuffer);                                                 \
    void ownsFFTInvR4_##P##f(const T* pSrcRe, const T* pSrcIm, T* pDstRe, T* pDstIm, int n, const T* pTwd,       \
                             const Nux32s* pBitRev, T* pBuffer);                                                 \
    void ownsFFTFwdR4Blk_##P##f(T* pRe, T* pIm, int n, const T* pTwd, T* pBuffer);                               \
    void ownsFFTInvR4Blk_##P##f(T* pRe, T* pIm, int n, const T* pTwd, T* pBuffer);                               \
    void ownsFFTFwdLargeDispatch_##P##f(const Spec* pSpec, T* pRe, T* pIm, int order, T* pBuffer);               \
    void ownsFFTInvLargeDispatch_##P##f(const Spec* pSpec, T* pRe, T* pIm, int order, T* pBuffer);               \
    void ownsFFTRealFwdPost_##P##f(T* pSrcDst, int n, const T* pTable);                                          \
    void ownsFFTRealInvPre_##P##f(const T* pSrc, T* pDst, int n, const T* pTable);
NUXS_FFT_RADIX4_KERNELS(32, Nux32f, FFTSpec_32f)

// ---- large orders (17..27): bit-reversed input, natural-order output ----
// Leaf blocks are scaled by field 5 when the direction's flag is set.
void ownsFFTFwdLarge_32fc(const FFTSpec_32f* pSpec, Nux32f* pSrcDst, int order, Nux32f* pBuffer);
void ownsFFTInvLarge_32fc(const FFTSpec_32f* pSpec, Nux32f* pSrcDst, int order, Nux32f* pBuffer);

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

    // The complex tables (fft/fft_spec.cpp): the sine table, the radix-4
    // twiddles up to order kTwiddleMax, the large-order plan up to kLargeMax.
    static constexpr int kTwiddleMax = kSplitR4MaxOrder, kLargeMax = kLargeMaxOrder, kLargeBuf = kLargeBufBase;
    static T* sine(int order) { return ownsFFTTwiddles_32f(order); }
    static T* twiddles(int order, const T* pSin, int sinOrder) { return ownsFFTTwiddleRadix4_32f(order, pSin, sinOrder); }
    static NuxStatus initLarge(Spec* s, int order, const T* pSin, int sinOrder) {
        return ownsFFTInitLarge_32f(s, order, pSin, sinOrder);
    }

    static T* realSine(int order) { return order - 1 > kLargeMaxOrder ? nullptr : ownsFFTTwiddles_32f(order); }
    static NuxStatus initHalf(Spec* s, int m, const T* sine, int sinOrder) {
        return ownsFFTInitSpec_32f(s, m, sine, sinOrder);
    }
    // The interleaved kind gathers through the sequential bit-reversal form
    // up to a lower order than the split kind.
    static NuxStatus initTables(Spec* s, int order, Nux32s id) {
        return id == kIdC_32fc ? ownsFFTInitSpec_32f(s, order, nullptr, 0) : ownsFFTInitTables_32f(s, order, nullptr, 0);
    }
    static T* realFwdTable(int order, const T* sine) { return ownsFFTRealFwdTable_32f(order, sine); }
    static T* realInvTable(int order, const T* sine) { return ownsFFTRealInvTable_32f(order, sine); }
    static void freeSpec(Spec* s) { ownsFFTFreeSpec_32f(s); }
};

}  // namespace nuxs::fft
