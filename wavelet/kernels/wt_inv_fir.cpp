// The upsampling FIR object of the synthesis bands and its kernels.
//
// Every input u[i] gives two outputs: the even-tap sum (h[0] u[i] + h[2]
// u[i-1] + ...) and the odd-tap sum (h[1] u[i] + h[3] u[i-1] + ...).  With
// p = u + 1 - ceil(L/2) the oldest input of the first pair, table entry t the
// tap h[L-1-t] in four lanes and phi = 1 for even L:
//
//   even(i) = sum over m < ne of entry(2m + phi)     * p[i + m]
//   odd(i)  = sum over m < no of entry(2m + 1 - phi) * p[i + 1 - phi + m]
//
// so four consecutive inputs times one entry give one tap's share of four
// outputs of one parity, with no shuffling of taps.  The zero entry that
// ends the table of an odd L is never multiplied: its sample, u[i + 1], is
// not in the output's formula (and lies past the call's last input at the
// end).  Kernel shape: single outputs until the output is 16-byte aligned
// (each switches the parity of the next), blocks of 8 outputs (4 inputs; the
// even and odd sums in separate registers, interleaved on store), then
// single outputs.
#include <algorithm>
#include <cstdint>

#include "core/simd.h"
#include "wavelet/kernels/wt_fir.h"

namespace nuxs::wavelet {

InvFir* ownsWTInvFirInit(const Nux32f* taps, int L) {
    return firInit(taps, L, invTableFloats(L), ownsWTInvFirSetTaps);
}

void ownsWTInvFirSetTaps(InvFir* fir, const Nux32f* taps) {
    const int L = fir->L;
    ownsCopy_8u(taps, fir->taps, std::size_t(L) * sizeof(Nux32f));
    Nux32f* e = fir->table;
    for (int t = 0; t < L + (L & 1); ++t, e += 4) {
        const Nux32f v = t < L ? taps[L - 1 - t] : 0.0f;
        e[0] = e[1] = e[2] = e[3] = v;
    }
}

void ownsWTInvFirFree(InvFir* fir) { firFree(fir); }
bool ownsWTInvFirValid(const InvFir* fir) { return firValid(fir); }

namespace {

// Tap counts of each parity, known at compile time (NE >= 1) or not (-1).
// Known counts keep their table entries in registers: the output stores
// may alias the table as far as the compiler knows, so entries read through
// the pointer would be read again after every store.
template <int NE, int NO>
struct Up {
    static constexpr bool kFixed = NE >= 1;
    int ne, no;
    const Nux32f* h;
    const __m128* tab;
    __m128 ev[kFixed ? NE : 1], od[kFixed && NO > 0 ? NO : 1];

    Up(int L, const Nux32f* taps, const Nux32f* table)
        : ne((L + 1) / 2), no(L / 2), h(taps), tab(reinterpret_cast<const __m128*>(table)) {
        if constexpr (kFixed) {
            for (int m = 0; m < NE; ++m) ev[m] = tab[2 * m + phi()];
            for (int m = 0; m < NO; ++m) od[m] = tab[2 * m + 1 - phi()];
        }
    }
    __m128 evenEntry(int m) const {
        if constexpr (kFixed) return ev[m];
        else return tab[2 * m + phi()];
    }
    __m128 oddEntry(int m) const {
        if constexpr (kFixed) return od[m];
        else return tab[2 * m + 1 - phi()];
    }

    int nEven() const { return NE >= 1 ? NE : ne; }
    int nOdd() const { return NE >= 1 ? NO : no; }
    int phi() const { return nEven() == nOdd() ? 1 : 0; }

    // Sequential sums from the highest tap index down.
    Nux32f even(const Nux32f* p, std::size_t i) const {
        const int n = nEven();
        const Nux32f* x = p + i;
        Nux32f acc = h[2 * (n - 1)] * x[0];
        for (int m = 1; m < n; ++m) acc += h[2 * (n - 1 - m)] * x[m];
        return acc;
    }
    Nux32f odd(const Nux32f* p, std::size_t i) const {
        const int n = nOdd();
        if (n == 0) return 0.0f;
        const Nux32f* x = p + i + 1 - phi();
        Nux32f acc = h[2 * (n - 1) + 1] * x[0];
        for (int m = 1; m < n; ++m) acc += h[2 * (n - 1 - m) + 1] * x[m];
        return acc;
    }
    Nux32f single(const Nux32f* p, std::size_t o) const { return (o & 1) ? odd(p, o >> 1) : even(p, o >> 1); }

    // The outputs of one parity of inputs i..i+3.
    __m128 even4(const Nux32f* p, std::size_t i) const {
        const int n = nEven();
        const Nux32f* x = p + i;
        __m128 a = _mm_mul_ps(_mm_loadu_ps(x), evenEntry(0));
        for (int m = 1; m < n; ++m) a = _mm_add_ps(a, _mm_mul_ps(_mm_loadu_ps(x + m), evenEntry(m)));
        return a;
    }
    __m128 odd4(const Nux32f* p, std::size_t i) const {
        const int n = nOdd();
        if (n == 0) return _mm_setzero_ps();
        const Nux32f* x = p + i + 1 - phi();
        __m128 a = _mm_mul_ps(_mm_loadu_ps(x), oddEntry(0));
        for (int m = 1; m < n; ++m) a = _mm_add_ps(a, _mm_mul_ps(_mm_loadu_ps(x + m), oddEntry(m)));
        return a;
    }
};

template <bool Add, simd::Store M>
inline void put(Nux32f* o, __m128 v) {
    if constexpr (Add) v = _mm_add_ps(simd::load<M == simd::Store::Aligned>(o), v);
    simd::store<M>(o, v);
}

// Outputs y[0..7] from x = p + (o >> 1), by the parity of o.
template <bool Add, simd::Store M, bool Odd, class U>
inline void block8(const U& up, const Nux32f* x, Nux32f* y) {
    __m128 a, b;
    if constexpr (Odd) {  // odd(i), even(i+1), ..., odd(i+3), even(i+4)
        a = up.odd4(x, 0);
        b = up.even4(x, 1);
    } else {  // even(i), odd(i), ..., even(i+3), odd(i+3)
        a = up.even4(x, 0);
        b = up.odd4(x, 0);
    }
    put<Add, M>(y, _mm_unpacklo_ps(a, b));
    put<Add, M>(y + 4, _mm_unpackhi_ps(a, b));
}

// `blocks` runs of 16 outputs from y = out + o, x = p + (o >> 1).  The parity
// of o is the same for every run, so it picks the loop once: walking the
// pointers keeps the loop to its loads, products, sums and stores, which is
// what bounds it (SSE's two-operand forms already cost a copy per reused
// register).
template <bool Add, simd::Store M, bool Odd, class U>
void runs(const U& up, const Nux32f* x, Nux32f* y, std::size_t blocks) {
    for (; blocks != 0; --blocks, x += 8, y += 16) {
        block8<Add, M, Odd>(up, x, y);
        block8<Add, M, Odd>(up, x + 4, y + 8);
    }
}

template <bool Add, simd::Store M, class U>
void runs(const U& up, const Nux32f* p, Nux32f* out, std::size_t o, std::size_t blocks) {
    if (o & 1) runs<Add, M, true>(up, p + (o >> 1), out + o, blocks);
    else runs<Add, M, false>(up, p + (o >> 1), out + o, blocks);
}

// Single outputs until the output is 16-byte aligned, runs of 16 outputs,
// single outputs for the rest; a destination that no whole output brings to
// a 16-byte boundary takes unaligned stores and no head.  A single output
// gives the bits its run would: both sum the same products in one order.
template <int NE, int NO, bool Add>
void upsample(const Nux32f* p, Nux32f* out, std::size_t count, const Nux32f* h, int L, const Nux32f* table) {
    const Up<NE, NO> up(L, h, table);
    const auto single = [&](std::size_t o) {
        const Nux32f v = up.single(p, o);
        out[o] = Add ? out[o] + v : v;
    };
    std::size_t o = 0;
    if (count >= 16) {
        const std::uintptr_t mis = std::uintptr_t(out) & 15;
        if (mis % sizeof(Nux32f) == 0) {
            const std::size_t head = std::min<std::size_t>(mis ? (16 - mis) / sizeof(Nux32f) : 0, count);
            for (; o < head; ++o) single(o);
            const std::size_t blocks = (count - o) / 16;
            runs<Add, simd::Store::Aligned>(up, p, out, o, blocks);
            o += 16 * blocks;
        } else {
            const std::size_t blocks = count / 16;
            runs<Add, simd::Store::Unaligned>(up, p, out, 0, blocks);
            o = 16 * blocks;
        }
    }
    for (; o < count; ++o) single(o);
}

template <bool Add>
void upsampleAny(const Nux32f* p, Nux32f* out, std::size_t count, const Nux32f* taps, int L, const Nux32f* table) {
    switch (L) {
        case 1: upsample<1, 0, Add>(p, out, count, taps, L, table); break;
        case 2: upsample<1, 1, Add>(p, out, count, taps, L, table); break;
        case 3: upsample<2, 1, Add>(p, out, count, taps, L, table); break;
        case 4: upsample<2, 2, Add>(p, out, count, taps, L, table); break;
        case 5: upsample<3, 2, Add>(p, out, count, taps, L, table); break;
        case 6: upsample<3, 3, Add>(p, out, count, taps, L, table); break;
        case 7: upsample<4, 3, Add>(p, out, count, taps, L, table); break;
        case 8: upsample<4, 4, Add>(p, out, count, taps, L, table); break;
        case 9: upsample<5, 4, Add>(p, out, count, taps, L, table); break;
        case 10: upsample<5, 5, Add>(p, out, count, taps, L, table); break;
        default: upsample<-1, -1, Add>(p, out, count, taps, L, table); break;
    }
}

// The oldest input of the first output pair.
inline const Nux32f* oldest(const Nux32f* u, int L) { return u + 1 - (L + 1) / 2; }

}  // namespace

void ownsWTInvFirKernel_32f(const Nux32f* p, Nux32f* out, std::size_t count, const Nux32f* taps, int L,
                            int /*tablePhase: 1 exactly for even L*/, const Nux32f* table) {
    upsampleAny<false>(p, out, count, taps, L, table);
}

void ownsWTInvFirKernelAdd_32f(const Nux32f* p, Nux32f* out, std::size_t count, const Nux32f* taps, int L,
                               int /*tablePhase*/, const Nux32f* table) {
    upsampleAny<true>(p, out, count, taps, L, table);
}

void ownsWTInvFirStore(const InvFir* fir, const Nux32f* u, Nux32f* out, std::size_t count) {
    if (count == 0) return;
    ownsWTInvFirKernel_32f(oldest(u, fir->L), out, count, fir->taps, fir->L, 1 - (fir->L & 1), fir->table);
}

void ownsWTInvFirAdd(const InvFir* fir, const Nux32f* u, Nux32f* out, std::size_t count) {
    if (count == 0) return;
    if (fir->L == 1) {
        // The odd positions get nothing, not even a +0 (which would turn a -0 into +0).
        const Nux32f h0 = fir->taps[0];
        for (std::size_t o = 0; o < count; o += 2) out[o] += h0 * u[o >> 1];
        return;
    }
    ownsWTInvFirKernelAdd_32f(oldest(u, fir->L), out, count, fir->taps, fir->L, 1 - (fir->L & 1), fir->table);
}

}  // namespace nuxs::wavelet
