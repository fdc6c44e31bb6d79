// Kernels of the minimum and maximum together, with their indices, and of
// the index searches.
//
// Float values follow the step rule (the incoming value wins ties, so the
// lane order decides which zero comes back).  On data without NaN one
// lane's sequence of steps gives the extreme and, on a tie, the latest
// element; that is associative, so a lane's elements may be split into
// consecutive runs, each run stepped on its own and the runs stepped
// together in order: the kernels do that to keep several independent
// chains in flight.  A NaN anywhere makes the first NaN the result.
// (The blockwise index search uses the same grouping.)
#include <cmath>
#include <type_traits>

#include "core/simd.h"
#include "stats/stats.h"

namespace {

using nuxs::stats::addrBit;
using nuxs::stats::get;
using nuxs::stats::put;
using nuxs::simd::load;

inline __m128i loadi(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

// ---- integer values: exact, any grouping ----------------------------------------------
struct S16 {
    using T = Nux16s;
    static constexpr int w = 8;
    static __m128i lo(__m128i a, __m128i b) { return _mm_min_epi16(a, b); }
    static __m128i hi(__m128i a, __m128i b) { return _mm_max_epi16(a, b); }
    static __m128i splat(T v) { return _mm_set1_epi16(v); }
};
// Unsigned 16-bit lanes by saturating arithmetic: max = (a - x) + x, min = a - (a - x).
struct U16 {
    using T = Nux16u;
    static constexpr int w = 8;
    static __m128i lo(__m128i a, __m128i b) { return _mm_subs_epu16(a, _mm_subs_epu16(a, b)); }
    static __m128i hi(__m128i a, __m128i b) { return _mm_adds_epu16(_mm_subs_epu16(a, b), b); }
    static __m128i splat(T v) { return _mm_set1_epi16(short(v)); }
};
struct U8 {
    using T = Nux8u;
    static constexpr int w = 16;
    static __m128i lo(__m128i a, __m128i b) { return _mm_min_epu8(a, b); }
    static __m128i hi(__m128i a, __m128i b) { return _mm_max_epu8(a, b); }
    static __m128i splat(T v) { return _mm_set1_epi8(char(v)); }
};
struct S32 {
    using T = Nux32s;
    static constexpr int w = 4;
    static __m128i lo(__m128i a, __m128i b) { return nuxs::simd::min32(a, b); }
    static __m128i hi(__m128i a, __m128i b) { return nuxs::simd::max32(a, b); }
    static __m128i splat(T v) { return _mm_set1_epi32(v); }
};
// Unsigned 32-bit lanes through the signed order of values offset by 2^31.
struct U32 {
    using T = Nux32u;
    static constexpr int w = 4;
    static __m128i flip(__m128i a) { return _mm_xor_si128(a, _mm_set1_epi32(int(0x80000000u))); }
    static __m128i lo(__m128i a, __m128i b) { return flip(nuxs::simd::min32(flip(a), flip(b))); }
    static __m128i hi(__m128i a, __m128i b) { return flip(nuxs::simd::max32(flip(a), flip(b))); }
    static __m128i splat(T v) { return _mm_set1_epi32(int(v)); }
};

template <class I>
void minmaxInt(const typename I::T* x, int len, typename I::T* pMin, typename I::T* pMax) {
    using T = typename I::T;
    const std::size_t n = std::size_t(len);
    const T x0 = get(x);
    __m128i lo0 = I::splat(x0), hi0 = lo0, lo1 = lo0, hi1 = lo0;
    std::size_t i = 0;
    for (; n - i >= 2 * I::w; i += 2 * I::w) {
        const __m128i a = loadi(x + i), b = loadi(x + i + I::w);
        lo0 = I::lo(lo0, a), hi0 = I::hi(hi0, a);
        lo1 = I::lo(lo1, b), hi1 = I::hi(hi1, b);
    }
    alignas(16) T l[16 / sizeof(T)], h[16 / sizeof(T)];
    _mm_store_si128(reinterpret_cast<__m128i*>(l), I::lo(lo0, lo1));
    _mm_store_si128(reinterpret_cast<__m128i*>(h), I::hi(hi0, hi1));
    T mn = l[0], mx = h[0];
    for (int k = 1; k < I::w; ++k) mn = l[k] < mn ? l[k] : mn, mx = h[k] > mx ? h[k] : mx;
    for (; i < n; ++i) {
        const T v = get(x, i);
        mn = v < mn ? v : mn;
        mx = v > mx ? v : mx;
    }
    put(pMin, mn);
    put(pMax, mx);
}

// ---- float values -------------------------------------------------------------------------
// The step of one float width and the final fold of its lanes (32f: a =
// step(l2, l0), b = step(l3, l1), step(b, a); 64f: step(l1, l0)).
template <class F>
struct FloatStep {
    using L = nuxs::simd::Lane<F>;
    using V = typename L::V;
    static V step(bool hi, V a, V b) { return hi ? L::max(a, b) : L::min(a, b); }
    static V step1(bool hi, V a, V b) { return hi ? L::maxLow(a, b) : L::minLow(a, b); }
    static F fold(bool hi, V l) {
        if constexpr (L::kScalars == 4) {
            l = step(hi, _mm_movehl_ps(l, l), l);
            return L::first(step1(hi, _mm_shuffle_ps(l, l, _MM_SHUFFLE(1, 1, 1, 1)), l));
        } else {
            return L::first(step1(hi, _mm_unpackhi_pd(l, l), l));
        }
    }
};

// Lane schedule: element 2w*j + k, then 2w*j + w + k, into lane k (w lanes);
// the last len mod 2w elements into lane 0; then the fold.  Each chunk of 32
// blocks of 2w elements is run as four consecutive runs of eight blocks (the
// runs start from the identity of the step, an infinity) that are stepped
// into the lanes in order: several chains in flight, the loads of a chunk
// close together.
template <class F>
void minmaxFloat(const F* x, int len, F* pMin, F* pMax) {
    using L = nuxs::simd::Lane<F>;
    using K = FloatStep<F>;
    using V = typename L::V;
    constexpr std::size_t w = L::kScalars, step = 2 * w, kRun = 8, kChunk = 4 * kRun;
    const std::size_t n = std::size_t(len), blocks = n / step;
    const V x0 = L::dup(get(x)), up = L::dup(INFINITY), down = L::dup(-INFINITY);
    V h = x0, l = x0;
    V nan = L::unord(x0, x0);
    auto block = [&](V& hi, V& lo, std::size_t b) {
        const V v0 = L::template load<false>(x + step * b), v1 = L::template load<false>(x + step * b + w);
        nan = L::bitOr(nan, L::unord(v0, v1));
        hi = K::step(true, K::step(true, hi, v0), v1);
        lo = K::step(false, K::step(false, lo, v0), v1);
    };
    std::size_t b0 = 0;
    for (; blocks - b0 >= kChunk; b0 += kChunk) {
        V hi[4] = {down, down, down, down}, lo[4] = {up, up, up, up};
        for (std::size_t b = 0; b < kRun; ++b)
            for (int r = 0; r < 4; ++r) block(hi[r], lo[r], b0 + r * kRun + b);
        for (int r = 0; r < 4; ++r) h = K::step(true, h, hi[r]), l = K::step(false, l, lo[r]);
    }
    for (; b0 < blocks; ++b0) block(h, l, b0);
    for (std::size_t i = step * blocks; i < n; ++i) {
        const V v = L::low(get(x, i));
        nan = L::bitOr(nan, L::unord(v, v));
        h = K::step1(true, h, v);
        l = K::step1(false, l, v);
    }
    if (L::mask(nan)) {
        const F f = get(x, nuxs::stats::firstNaN(x, len));
        put(pMin, f);
        put(pMax, f);
        return;
    }
    put(pMin, K::fold(false, l));
    put(pMax, K::fold(true, h));
}

}  // namespace

void ownsMinMax_8u(const Nux8u* pSrc, int len, Nux8u* pMin, Nux8u* pMax) { minmaxInt<U8>(pSrc, len, pMin, pMax); }
void ownsMinMax_16u(const Nux16u* pSrc, int len, Nux16u* pMin, Nux16u* pMax) { minmaxInt<U16>(pSrc, len, pMin, pMax); }
void ownsMinMax_16s(const Nux16s* pSrc, int len, Nux16s* pMin, Nux16s* pMax) { minmaxInt<S16>(pSrc, len, pMin, pMax); }
void ownsMinMax_32u(const Nux32u* pSrc, int len, Nux32u* pMin, Nux32u* pMax) { minmaxInt<U32>(pSrc, len, pMin, pMax); }
void ownsMinMax_32s(const Nux32s* pSrc, int len, Nux32s* pMin, Nux32s* pMax) { minmaxInt<S32>(pSrc, len, pMin, pMax); }
void ownsMinMax_32f(const Nux32f* pSrc, int len, Nux32f* pMin, Nux32f* pMax) { minmaxFloat(pSrc, len, pMin, pMax); }
void ownsMinMax_64f(const Nux64f* pSrc, int len, Nux64f* pMin, Nux64f* pMax) { minmaxFloat(pSrc, len, pMin, pMax); }

// ---- first positions ---------------------------------------------------------------------------
// The first position of value v: integers by equality, floats by comparing
// equal (+0 and -0 match each other).  v occurs in the vector.
template <class T>
int ownsFindFirstEqual(const T* x, int len, T v) {
    const std::size_t n = std::size_t(len);
    std::size_t i = 0;
    if constexpr (std::is_same_v<T, float>) {
        const __m128 s = _mm_set1_ps(v);
        for (; n - i >= 4; i += 4)
            if (int m = _mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(x + i), s))) return int(i) + __builtin_ctz(unsigned(m));
    } else if constexpr (std::is_same_v<T, double>) {
        const __m128d s = _mm_set1_pd(v);
        for (; n - i >= 2; i += 2)
            if (int m = _mm_movemask_pd(_mm_cmpeq_pd(_mm_loadu_pd(x + i), s))) return int(i) + __builtin_ctz(unsigned(m));
    } else {
        constexpr std::size_t w = 16 / sizeof(T);
        __m128i s;
        if constexpr (sizeof(T) == 1) s = _mm_set1_epi8(char(v));
        if constexpr (sizeof(T) == 2) s = _mm_set1_epi16(short(v));
        if constexpr (sizeof(T) == 4) s = _mm_set1_epi32(int(v));
        for (; n - i >= w; i += w) {
            const __m128i x8 = loadi(x + i);
            __m128i eq;
            if constexpr (sizeof(T) == 1) eq = _mm_cmpeq_epi8(x8, s);
            if constexpr (sizeof(T) == 2) eq = _mm_cmpeq_epi16(x8, s);
            if constexpr (sizeof(T) == 4) eq = _mm_cmpeq_epi32(x8, s);
            if (int m = _mm_movemask_epi8(eq)) return int(i + __builtin_ctz(unsigned(m)) / sizeof(T));
        }
    }
    for (; i < n; ++i)
        if (get(x, i) == v) return int(i);
    return 0;
}

template int ownsFindFirstEqual<Nux8u>(const Nux8u*, int, Nux8u);
template int ownsFindFirstEqual<Nux16u>(const Nux16u*, int, Nux16u);
template int ownsFindFirstEqual<Nux16s>(const Nux16s*, int, Nux16s);
template int ownsFindFirstEqual<Nux32u>(const Nux32u*, int, Nux32u);
template int ownsFindFirstEqual<Nux32s>(const Nux32s*, int, Nux32s);
template int ownsFindFirstEqual<Nux32f>(const Nux32f*, int, Nux32f);
template int ownsFindFirstEqual<Nux64f>(const Nux64f*, int, Nux64f);
