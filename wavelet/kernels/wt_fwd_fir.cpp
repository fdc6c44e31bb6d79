// The decimating FIR object of the analysis bands and its kernel.
//
// Kernel shape: single outputs (sequential sums from 0) until the output is
// 16-byte aligned, then blocks of 8 outputs, then pairs, then a lone output.
// Blocks and pairs keep one register per output pair: lanes 0/1 sum the
// window positions at even/odd distance from the start of the first output's
// window, lanes 2/3 those of the second, over the pair-table entries from the
// oldest pair to the newest; one horizontal addition per pair finishes both
// outputs.  A lone output takes lanes 0/1 of the same sums, loading only its
// own samples.
//
// For odd L the last pair-table entry holds a zero tap in lanes 1 and 3,
// whose sample (one past each output's newest) belongs to the next output's
// window.  That sample is masked out before the product, so an Inf or NaN
// there cannot turn 0 * x into a NaN in an output that does not contain it;
// and the last output of a call, whose next sample lies outside the
// segment, is always a sequential sum.
#include <algorithm>
#include <utility>

#include "core/simd.h"
#include "wavelet/kernels/wt_fir.h"

namespace nuxs::wavelet {

Nux32f* allocFloats(long long n) {
    if (n < 1 || !floatsFit(n)) return nullptr;
    return nuxsMalloc_32f(int(n));
}

FwdFir* ownsWTFwdFirInit(const Nux32f* taps, int L) {
    return firInit(taps, L, fwdTableFloats(L), ownsWTFwdFirSetTaps);
}

void ownsWTFwdFirSetTaps(FwdFir* fir, const Nux32f* taps) {
    const int L = fir->L;
    ownsCopy_8u(taps, fir->taps, std::size_t(L) * sizeof(Nux32f));
    Nux32f* e = fir->table;
    for (int k = L - 1; k >= 0; k -= 2, e += 4) {
        const Nux32f older = k >= 1 ? taps[k - 1] : 0.0f;
        e[0] = taps[k];
        e[1] = older;
        e[2] = taps[k];
        e[3] = older;
    }
}

void ownsWTFwdFirFree(FwdFir* fir) { firFree(fir); }
bool ownsWTFwdFirValid(const FwdFir* fir) { return firValid(fir); }

namespace {

// One output from its newest sample x[0]: from 0, h[L-1] times the oldest first.
inline Nux32f sequential(const Nux32f* x, const Nux32f* h, int L) {
    Nux32f acc = 0.0f;
    for (int i = L - 1; i >= 0; --i) acc += h[i] * x[-i];
    return acc;
}

// (a0 + a1, a2 + a3, b0 + b1, b2 + b3): the horizontal addition of two
// registers of partial-sum pairs, as two shuffles and one addition; the
// same sums as haddps, which some processors run several times slower.
inline __m128 pairSums(__m128 a, __m128 b) {
    return _mm_add_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)), _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
}

// The masked last entry of an odd tap count reads lanes 0 and 2 only.
inline __m128 evenLanes(__m128 x) { return _mm_and_ps(x, _mm_castsi128_ps(_mm_setr_epi32(-1, 0, -1, 0))); }

// The samples of one output pair (four) or of a lone output (two, lanes 0/1).
template <bool kLone>
inline __m128 samples(const Nux32f* b) {
    if constexpr (kLone) return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
    else return _mm_loadu_ps(b);
}

// Outputs j and j+1 (kLone: j alone) from b, the oldest sample of output j's
// window, the entries read by entry(e).
template <bool kLone, bool kOdd, class Entry>
inline void pair(const Nux32f* b, Nux32f* o, int full, Entry&& entry) {
    __m128 a = _mm_mul_ps(samples<kLone>(b), entry(0));
    for (int e = 1; e < full; ++e) a = _mm_add_ps(a, _mm_mul_ps(samples<kLone>(b + 2 * e), entry(e)));
    if constexpr (kOdd) a = _mm_add_ps(a, _mm_mul_ps(evenLanes(samples<kLone>(b + 2 * full)), entry(full)));
    const __m128 sums = pairSums(a, a);
    if constexpr (kLone) _mm_store_ss(o, sums);
    else _mm_storel_pi(reinterpret_cast<__m64*>(o), sums);
}

// Outputs j..j+7 from b, the oldest sample of output j's window: register q
// sums the outputs j+2q and j+2q+1, entry e multiplying b[4q+2e .. 4q+2e+3].
// kFull full entries known at compile time: the table stays in registers
// and each of the kFull + 6 distinct loads serves every register that needs it.
template <int kFull, bool kOdd>
struct Pairs {
    static constexpr int kEntries = kFull + (kOdd ? 1 : 0);
    __m128 t[kEntries];

    explicit Pairs(const Nux32f* pairs) {
        for (int e = 0; e < kEntries; ++e) t[e] = _mm_load_ps(pairs + 4 * e);
    }

    template <simd::Store M>
    void block(const Nux32f* b, Nux32f* o) const {
        __m128 v[kEntries + 6];
        for (int m = 0; m < kEntries + 6; ++m) v[m] = _mm_loadu_ps(b + 2 * m);
        __m128 a[4];
        for (int q = 0; q < 4; ++q) {
            a[q] = _mm_mul_ps(v[2 * q], t[0]);
            for (int e = 1; e < kFull; ++e) a[q] = _mm_add_ps(a[q], _mm_mul_ps(v[2 * q + e], t[e]));
            if constexpr (kOdd) a[q] = _mm_add_ps(a[q], _mm_mul_ps(evenLanes(v[2 * q + kFull]), t[kFull]));
        }
        simd::store<M>(o, pairSums(a[0], a[1]));
        simd::store<M>(o + 4, pairSums(a[2], a[3]));
    }

    template <bool kLone>
    void two(const Nux32f* b, Nux32f* o) const {
        pair<kLone, kOdd>(b, o, kFull, [&](int e) { return t[e]; });
    }
};

// Longer filters: the entries from the table in a loop.
template <bool kOdd>
struct Pairs<-1, kOdd> {
    int full;
    const __m128* table;

    explicit Pairs(const Nux32f* pairs, int L) : full(L / 2), table(reinterpret_cast<const __m128*>(pairs)) {}

    template <simd::Store M>
    void block(const Nux32f* b, Nux32f* o) const {
        const int n = full;
        const __m128* t = table;
        __m128 a0 = _mm_mul_ps(_mm_loadu_ps(b), t[0]);
        __m128 a1 = _mm_mul_ps(_mm_loadu_ps(b + 4), t[0]);
        __m128 a2 = _mm_mul_ps(_mm_loadu_ps(b + 8), t[0]);
        __m128 a3 = _mm_mul_ps(_mm_loadu_ps(b + 12), t[0]);
        for (int e = 1; e < n; ++e) {
            const Nux32f* x = b + 2 * e;
            a0 = _mm_add_ps(a0, _mm_mul_ps(_mm_loadu_ps(x), t[e]));
            a1 = _mm_add_ps(a1, _mm_mul_ps(_mm_loadu_ps(x + 4), t[e]));
            a2 = _mm_add_ps(a2, _mm_mul_ps(_mm_loadu_ps(x + 8), t[e]));
            a3 = _mm_add_ps(a3, _mm_mul_ps(_mm_loadu_ps(x + 12), t[e]));
        }
        if constexpr (kOdd) {
            const Nux32f* x = b + 2 * n;
            a0 = _mm_add_ps(a0, _mm_mul_ps(evenLanes(_mm_loadu_ps(x)), t[n]));
            a1 = _mm_add_ps(a1, _mm_mul_ps(evenLanes(_mm_loadu_ps(x + 4)), t[n]));
            a2 = _mm_add_ps(a2, _mm_mul_ps(evenLanes(_mm_loadu_ps(x + 8)), t[n]));
            a3 = _mm_add_ps(a3, _mm_mul_ps(evenLanes(_mm_loadu_ps(x + 12)), t[n]));
        }
        simd::store<M>(o, pairSums(a0, a1));
        simd::store<M>(o + 4, pairSums(a2, a3));
    }

    template <bool kLone>
    void two(const Nux32f* b, Nux32f* o) const {
        pair<kLone, kOdd>(b, o, full, [&](int e) { return table[e]; });
    }
};

template <int kFull, bool kOdd>
Pairs<kFull, kOdd> makePairs(const Nux32f* pairs, int L) {
    if constexpr (kFull >= 1) return Pairs<kFull, kOdd>(pairs);
    else return Pairs<kFull, kOdd>(pairs, L);
}

template <int kFull, bool kOdd>
void decimate(const Nux32f* s, Nux32f* out, std::size_t count, const Nux32f* h, int L, const Nux32f* pairs) {
    const Pairs<kFull, kOdd> p = makePairs<kFull, kOdd>(pairs, L);
    const Nux32f* start = s - (L - 1);
    // A pair-table output reads one sample past its own for odd L: the last
    // output of the call stays out of the pair table.
    const std::size_t body = kOdd ? count - 1 : count;
    // The single outputs that align the output, then whole blocks of 8; the
    // outputs the blocks leave go by pairs of the pair table, not one by one.
    const std::uintptr_t mis = std::uintptr_t(out) & 15;
    const std::size_t head = mis % sizeof(Nux32f) ? 0 : std::min(body, (16 - mis) % 16 / sizeof(Nux32f));
    const std::size_t blocked = head + (body - head) / 8 * 8;
    simd::forEach<8>(
        blocked, out, sizeof(Nux32f), [&](std::size_t j) { out[j] = sequential(s + 2 * j, h, L); },
        [&](auto tag, std::size_t j) { p.template block<decltype(tag)::value>(start + 2 * j, out + j); });
    std::size_t j = blocked;
    for (; j + 2 <= body; j += 2) p.template two<false>(start + 2 * j, out + j);
    if (j < body) p.template two<true>(start + 2 * j, out + j);
    if (kOdd) out[count - 1] = sequential(s + 2 * (count - 1), h, L);
}

// One tap: a product per output; the last output reads only its own sample.
void decimate1(const Nux32f* s, Nux32f* out, std::size_t count, Nux32f h0) {
    const __m128 t = _mm_set1_ps(h0);
    simd::forEach<4>(
        count - 1, out, sizeof(Nux32f), [&](std::size_t j) { out[j] = h0 * s[2 * j]; },
        [&](auto tag, std::size_t j) {
            const __m128 a = _mm_loadu_ps(s + 2 * j), b = _mm_loadu_ps(s + 2 * j + 4);
            simd::store<decltype(tag)::value>(out + j, _mm_mul_ps(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)), t));
        });
    out[count - 1] = h0 * s[2 * (count - 1)];
}

}  // namespace

namespace {

// Tap counts up to 16 get a kernel with the entry loop unrolled (the loads
// that neighbouring output pairs share are then read once); longer filters
// loop over the entries.
template <int kFull>
void decimateBy(const Nux32f* s, Nux32f* out, std::size_t count, const Nux32f* taps, int L, const Nux32f* pairs) {
    if (L & 1) decimate<kFull, true>(s, out, count, taps, L, pairs);
    else decimate<kFull, false>(s, out, count, taps, L, pairs);
}

template <int... kFull>
void decimateAny(std::integer_sequence<int, kFull...>, const Nux32f* s, Nux32f* out, std::size_t count,
                 const Nux32f* taps, int L, const Nux32f* pairs) {
    const bool unrolled = ((L / 2 == kFull + 1 ? (decimateBy<kFull + 1>(s, out, count, taps, L, pairs), true) : false) || ...);
    if (!unrolled) decimateBy<-1>(s, out, count, taps, L, pairs);
}

}  // namespace

void ownsWTFwdFirKernel_32f(const Nux32f* s, Nux32f* out, std::size_t count, const Nux32f* taps, int L,
                            const Nux32f* pairs) {
    decimateAny(std::make_integer_sequence<int, 8>{}, s, out, count, taps, L, pairs);
}

void ownsWTFwdFir(const FwdFir* fir, const Nux32f* s, Nux32f* out, std::size_t count) {
    if (count == 0) return;
    if (fir->L == 1) decimate1(s, out, count, fir->taps[0]);
    else ownsWTFwdFirKernel_32f(s, out, count, fir->taps, fir->L, fir->table);
}

}  // namespace nuxs::wavelet
