// Internal interface of the double-precision FFT: the context record of the
// 64f kinds, the table builders, and the kernels that the entry points and
// the arbitrary-length transforms call directly (ownsMulC_64f_I and the
// small-order kernels).  Kernels check nothing, return nothing and never
// normalise unless their name says Scale; the callers have validated every
// argument.
#pragma once

#include <initializer_list>
#include <utility>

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

// ---- small orders (N = 1, 2, 4, 8): the kernels of fft/fft32f.h in double precision ----
NUXS_FFT_SMALL_KERNELS(64, Nux64f)

using FFTSmallTable_64f = FFTSmallTable<Nux64f>;
extern const FFTSmallTable_64f ownsFFTSmallTable_64f;

// ---- scaling ----
// arith's ownsMulC_64f_I(val, p, len) (arith/kernels/float_arith.h, through
// fft/fft32f.h; len <= 0: nothing).

// ---- permutations (pair-list table of order log2 N; 16-byte values for
// the interleaved forms, moved as bit patterns) ----
void ownsBitRev_64fc_I(Nux64f* pSrcDst, int n, const Nux32s* pTable);
void ownsBitRev_64fc(const Nux64f* pSrc, Nux64f* pDst, int n, const Nux32s* pTable);
void ownsBitRev_64f_I(Nux64f* pSrcDst, int n, const Nux32s* pTable);
void ownsBitRev_64f(const Nux64f* pSrc, Nux64f* pDst, int n, const Nux32s* pTable);

// ---- radix-4 and real kernels: those of fft/fft32f.h in double precision ----
NUXS_FFT_RADIX4_KERNELS(64, Nux64f, FFTSpec_64f)

// ---- large orders (15..26): bit-reversed input, natural-order output ----
// Leaf blocks are scaled by field 5 when the direction's flag is set.
void ownsFFTFwdLargeDispatch_64fc(const FFTSpec_64f* pSpec, Nux64f* pSrcDst, int order, Nux64f* pBuffer);
void ownsFFTInvLargeDispatch_64fc(const FFTSpec_64f* pSpec, Nux64f* pSrcDst, int order, Nux64f* pBuffer);

}  // extern "C++"

namespace nuxs::fft {

// The double precision as the shared entry points see it (fft/fft_entry.h).
struct Prec64 {
    using T = Nux64f;
    using Spec = FFTSpec_64f;
    static constexpr Nux32s kIdC = kIdC_64fc, kIdSplit = kIdC_64f, kIdR = kIdR_64f;
    static const FFTSmallTable_64f& small() { return ownsFFTSmallTable_64f; }

    template <bool Inv>
    static bool route(const Spec* spec, const T* src, T* dst, int m, T* buf) {
        const int n = 1 << m;
        const auto* bitRev = table<const Nux32s>(spec, kBitRev);
        if (m <= kR4MaxOrder64) {
            (Inv ? ownsFFTInvR4_64fc : ownsFFTFwdR4_64fc)(src, dst, n, table<const T>(spec, kTwiddle), bitRev, buf);
            return true;
        }
        if (src == dst)
            ownsBitRev_64fc_I(dst, n, bitRev);
        else
            ownsBitRev_64fc(src, dst, n, bitRev);
        (Inv ? ownsFFTInvLargeDispatch_64fc : ownsFFTFwdLargeDispatch_64fc)(spec, dst, m, buf);
        return false;
    }

    template <bool Inv>
    static bool splitRoute(const Spec* spec, const T* sre, const T* sim, T* dre, T* dim, int m, T* buf) {
        const int n = 1 << m;
        const auto* bitRev = table<const Nux32s>(spec, kBitRev);
        if (m <= kR4MaxOrder64) {
            (Inv ? ownsFFTInvR4_64f : ownsFFTFwdR4_64f)(sre, sim, dre, dim, n, table<const T>(spec, kTwiddle), bitRev,
                                                        buf);
            return true;
        }
        for (auto [s, d] : {std::pair{sre, dre}, std::pair{sim, dim}}) {
            if (s == d)
                ownsBitRev_64f_I(d, n, bitRev);
            else
                ownsBitRev_64f(s, d, n, bitRev);
        }
        (Inv ? ownsFFTInvLargeDispatch_64f : ownsFFTFwdLargeDispatch_64f)(spec, dre, dim, m, buf);
        return false;
    }

    static void mulC(T v, T* p, int len) { ownsMulC_64f_I(v, p, len); }
    static void fwdPost(T* p, int m, const T* t) { ownsFFTRealFwdPost_64f(p, m, t); }
    static void invPre(const T* s, T* d, int m, const T* t) { ownsFFTRealInvPre_64f(s, d, m, t); }
    static const T* realFwd(const Spec* s) { return table<const T>(s, kRealFwd); }
    static const T* realInv(const Spec* s) { return table<const T>(s, kRealInv); }

    static constexpr int kTwiddleMax = kR4MaxOrder64, kLargeMax = kLargeMaxOrder64, kLargeBuf = kLargeBufBase64;
    static T* sine(int order) { return ownsFFTSinTable_64f(order); }
    static T* twiddles(int order, const T* pSin, int sinOrder) { return ownsFFTTwiddleRadix4_64f(order, pSin, sinOrder); }
    static NuxStatus initLarge(Spec* s, int order, const T* pSin, int sinOrder) {
        return ownsFFTInitLarge_64f(s, order, pSin, sinOrder);
    }

    static T* realSine(int order) { return order - 1 > kLargeMaxOrder64 ? nullptr : ownsFFTSinTable_64f(order); }
    static NuxStatus initHalf(Spec* s, int m, const T* sine, int sinOrder) {
        return ownsFFTInitTables_64f(s, m, sine, sinOrder);
    }
    static NuxStatus initTables(Spec* s, int order, Nux32s) { return ownsFFTInitTables_64f(s, order, nullptr, 0); }
    static T* realFwdTable(int order, const T* sine) { return ownsFFTRealFwdTable_64f(order, sine); }
    static T* realInvTable(int order, const T* sine) { return ownsFFTRealInvTable_64f(order, sine); }
    static void freeSpec(Spec* s) { ownsFFTFreeSpec_64f(s); }
};

}  // namespace nuxs::fft
