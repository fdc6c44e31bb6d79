// The decimating FIR object of the analysis bands and its kernel.
//
// Kernel shape: single outputs (sequential sums) until the output is 16-byte
// aligned, then blocks of 8 outputs, then single outputs.  A block keeps one
// register per output pair: lanes 0/1 sum the window positions at even/odd
// distance from the start of the first output's window, lanes 2/3 those of
// the second, over the pair-table entries from the oldest pair to the
// newest; one horizontal addition per pair finishes both outputs.
//
// For odd L the last pair-table entry holds a zero tap in lanes 1 and 3,
// whose sample (one past each output's newest) belongs to the next output's
// window.  That sample is masked out before the product, so an Inf or NaN
// there cannot turn 0 * x into a NaN in an output that does not contain it;
// and the last output of a call, whose next sample lies outside the
// segment, is always a sequential sum.
#include <climits>

#include "core/simd.h"
#include "wavelet/kernels/wt_fir.h"

namespace nuxs::wavelet {

Nux32f* allocFloats(long long n) {
    if (n < 1 || n > INT_MAX) return nullptr;
    return nuxsMalloc_32f(int(n));
}

FwdFir* ownsWTFwdFirInit(const Nux32f* taps, int L) {
    FwdFir* fir = allocRecord<FwdFir>();
    if (!fir) return nullptr;
    fir->taps = allocFloats(L);
    fir->pairs = allocFloats(4 * ((static_cast<long long>(L) + 1) / 2));
    if (!fir->taps || !fir->pairs) {
        ownsWTFwdFirFree(fir);
        return nullptr;
    }
    fir->L = L;
    ownsWTFwdFirSetTaps(fir, taps);
    return fir;
}

void ownsWTFwdFirSetTaps(FwdFir* fir, const Nux32f* taps) {
    const int L = fir->L;
    ownsCopy_8u(taps, fir->taps, std::size_t(L) * sizeof(Nux32f));
    Nux32f* e = fir->pairs;
    for (int k = L - 1; k >= 0; k -= 2, e += 4) {
        const Nux32f older = k >= 1 ? taps[k - 1] : 0.0f;
        e[0] = taps[k];
        e[1] = older;
        e[2] = taps[k];
        e[3] = older;
    }
}

void ownsWTFwdFirFree(FwdFir* fir) {
    if (!fir) return;
    nuxsFree(fir->pairs);
    nuxsFree(fir->taps);
    nuxsFree(fir);
}

bool ownsWTFwdFirValid(const FwdFir* fir) { return fir && fir->taps && fir->pairs && fir->L > 0; }

namespace {

// One output from its newest sample x[0]: h[L-1] times the oldest first.
inline Nux32f sequential(const Nux32f* x, const Nux32f* h, int L) {
    Nux32f acc = h[L - 1] * x[-(L - 1)];
    for (int i = L - 2; i >= 0; --i) acc += h[i] * x[-i];
    return acc;
}

// Full entries known at compile time (kFull >= 1) or not (-1); kOdd adds the
// masked last entry of an odd tap count.
template <int kFull, bool kOdd>
struct Pairs {
    int full;
    const __m128* table;

    // Outputs j..j+7, b = the oldest sample of output j's window.
    template <simd::Store M>
    void block(const Nux32f* b, Nux32f* o) const {
        const int n = kFull >= 1 ? kFull : full;
        const __m128* t = table;
        // L >= 2: at least one full entry.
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
            const __m128 m = _mm_castsi128_ps(_mm_setr_epi32(-1, 0, -1, 0));
            const Nux32f* x = b + 2 * n;
            a0 = _mm_add_ps(a0, _mm_mul_ps(_mm_and_ps(_mm_loadu_ps(x), m), t[n]));
            a1 = _mm_add_ps(a1, _mm_mul_ps(_mm_and_ps(_mm_loadu_ps(x + 4), m), t[n]));
            a2 = _mm_add_ps(a2, _mm_mul_ps(_mm_and_ps(_mm_loadu_ps(x + 8), m), t[n]));
            a3 = _mm_add_ps(a3, _mm_mul_ps(_mm_and_ps(_mm_loadu_ps(x + 12), m), t[n]));
        }
        simd::store<M>(o, _mm_hadd_ps(a0, a1));
        simd::store<M>(o + 4, _mm_hadd_ps(a2, a3));
    }
};

template <int kFull, bool kOdd>
void decimate(const Nux32f* s, Nux32f* out, std::size_t count, const Nux32f* h, int L, const Nux32f* pairs) {
    const Pairs<kFull, kOdd> p{L / 2, reinterpret_cast<const __m128*>(pairs)};
    const Nux32f* start = s - (L - 1);
    // A pair-table block reads one sample past its last output for odd L:
    // the last output of the call stays out of the blocks.
    const std::size_t body = kOdd ? count - 1 : count;
    simd::forEach<8>(
        body, out, sizeof(Nux32f), [&](std::size_t j) { out[j] = sequential(s + 2 * j, h, L); },
        [&](auto tag, std::size_t j) { p.template block<decltype(tag)::value>(start + 2 * j, out + j); });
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

void ownsWTFwdFirKernel_32f(const Nux32f* s, Nux32f* out, std::size_t count, const Nux32f* taps, int L,
                            const Nux32f* pairs) {
    switch (L) {
        case 2: decimate<1, false>(s, out, count, taps, L, pairs); break;
        case 3: decimate<1, true>(s, out, count, taps, L, pairs); break;
        case 4: decimate<2, false>(s, out, count, taps, L, pairs); break;
        default:
            if (L & 1) decimate<-1, true>(s, out, count, taps, L, pairs);
            else decimate<-1, false>(s, out, count, taps, L, pairs);
            break;
    }
}

void ownsWTFwdFir(const FwdFir* fir, const Nux32f* s, Nux32f* out, std::size_t count) {
    if (count == 0) return;
    if (fir->L == 1) decimate1(s, out, count, fir->taps[0]);
    else ownsWTFwdFirKernel_32f(s, out, count, fir->taps, fir->L, fir->pairs);
}

}  // namespace nuxs::wavelet
