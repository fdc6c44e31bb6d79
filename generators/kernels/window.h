// What every window shares: element k and element n-1-k take one weight
// w(k) for k < n/2 (the pairs), an odd length keeps its centre, complex
// elements weight both parts.  A window is a generator of its weights in the
// order of the pairs (a chain that the family and type prescribe) and this
// application of them, chunk by chunk, to the front and back elements:
//
//   apply(src, dst, n, k0, count, w)   pairs k0 .. k0+count-1 by w[0..count)
//
// with float weights the product is formed in single precision, with double
// weights in double precision, and rounded once to the element type (16-bit
// results to nearest, ties to even, saturated).  Every pair is independent,
// so the vector groups and the scalar tail give the same bits; the source
// may be the destination (front and back elements never meet).
#pragma once

#include <emmintrin.h>
#include <pmmintrin.h>

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "core/own.h"
#include "generators/generators.h"

namespace nuxs::gen::win {

// Scalar parts of an element and their number.
template <class T> struct Elem;
template <> struct Elem<Nux16s> { using P = Nux16s; static constexpr std::size_t K = 1; };
template <> struct Elem<Nux16sc> { using P = Nux16s; static constexpr std::size_t K = 2; };
template <> struct Elem<Nux32f> { using P = float; static constexpr std::size_t K = 1; };
template <> struct Elem<Nux32fc> { using P = float; static constexpr std::size_t K = 2; };
template <> struct Elem<Nux64f> { using P = double; static constexpr std::size_t K = 1; };
template <> struct Elem<Nux64fc> { using P = double; static constexpr std::size_t K = 2; };

template <class T> using PartOf = typename Elem<T>::P;
template <class T> constexpr bool kInt16 = std::is_same_v<PartOf<T>, Nux16s>;
template <class T> constexpr bool kDouble = std::is_same_v<PartOf<T>, double>;

// Weights generated per chunk (on the stack); a multiple of every block.
constexpr std::size_t kChunk = 256;

// ---- 16-bit rounding: clamp first (a NaN goes to -32768 like the
// conversion's indefinite value), then round under the caller's MXCSR ----
inline Nux16s sat16(float v) {
    const __m128 c = _mm_min_ss(_mm_max_ss(_mm_set_ss(v), _mm_set_ss(-32768.0f)), _mm_set_ss(32767.0f));
    return Nux16s(_mm_cvtss_si32(c));
}
inline Nux16s sat16(double v) {
    const __m128d c = _mm_min_sd(_mm_max_sd(_mm_set_sd(v), _mm_set_sd(-32768.0)), _mm_set_sd(32767.0));
    return Nux16s(_mm_cvtsd_si32(c));
}
inline __m128i sat16x4(__m128 v) {
    return _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(v, _mm_set1_ps(-32768.0f)), _mm_set1_ps(32767.0f)));
}
inline __m128i sat16x2(__m128d v) {
    return _mm_cvtpd_epi32(_mm_min_pd(_mm_max_pd(v, _mm_set1_pd(-32768.0)), _mm_set1_pd(32767.0)));
}

// ---- four parts as single-precision lanes, two as double lanes ----
inline __m128 load4(const float* p) { return _mm_loadu_ps(p); }
inline __m128 load4(const Nux16s* p) {
    const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16));
}
inline void store4(float* p, __m128 v) { _mm_storeu_ps(p, v); }
inline void store4(Nux16s* p, __m128 v) {
    const __m128i r = sat16x4(v);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packs_epi32(r, r));
}

inline __m128d load2(const double* p) { return _mm_loadu_pd(p); }
inline __m128d load2(const float* p) {
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}
inline __m128d load2(const Nux16s* p) {
    int bits;
    std::memcpy(&bits, p, 4);
    const __m128i v = _mm_cvtsi32_si128(bits);
    return _mm_cvtepi32_pd(_mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16));
}
inline void store2(double* p, __m128d v) { _mm_storeu_pd(p, v); }
inline void store2(float* p, __m128d v) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(_mm_cvtpd_ps(v)));
}
inline void store2(Nux16s* p, __m128d v) {
    const __m128i r = sat16x2(v);
    const int bits = _mm_cvtsi128_si32(_mm_packs_epi32(r, r));
    std::memcpy(p, &bits, 4);
}

// One part times one weight, rounded to the part type.
inline float mulPart(float x, float w) { return x * w; }
inline Nux16s mulPart(Nux16s x, float w) { return sat16(float(x) * w); }
inline float mulPart(float x, double w) { return float(double(x) * w); }
inline double mulPart(double x, double w) { return x * w; }
inline Nux16s mulPart(Nux16s x, double w) { return sat16(double(x) * w); }

template <class T, class W>
inline void applyOne(const T* s, T* d, std::size_t n, std::size_t k, W w) {
    using P = PartOf<T>;
    constexpr std::size_t K = Elem<T>::K;
    const P* sp = reinterpret_cast<const P*>(s);
    P* dp = reinterpret_cast<P*>(d);
    const std::size_t b = n - 1 - k;
    for (std::size_t j = 0; j < K; ++j) {
        const P front = loadAny(sp + k * K + j), back = loadAny(sp + b * K + j);
        storeAny(dp + k * K + j, mulPart(front, w));
        storeAny(dp + b * K + j, mulPart(back, w));
    }
}

// Single-precision products: groups of four pairs.
template <class T>
void apply(const T* s, T* d, std::size_t n, std::size_t k0, std::size_t cnt, const float* w) {
    static_assert(!kDouble<T>);
    using P = PartOf<T>;
    constexpr std::size_t K = Elem<T>::K;
    const P* sp = reinterpret_cast<const P*>(s);
    P* dp = reinterpret_cast<P*>(d);
    std::size_t i = 0;
    for (; i + 4 <= cnt; i += 4) {
        const __m128 wv = _mm_loadu_ps(w + i);
        const __m128 rv = _mm_shuffle_ps(wv, wv, _MM_SHUFFLE(0, 1, 2, 3));
        const std::size_t f = (k0 + i) * K, b = (n - 4 - k0 - i) * K;
        if constexpr (K == 1) {
            const __m128 x = load4(sp + f), y = load4(sp + b);
            store4(dp + f, _mm_mul_ps(x, wv));
            store4(dp + b, _mm_mul_ps(y, rv));
        } else {
            const __m128 x0 = load4(sp + f), x1 = load4(sp + f + 4);
            const __m128 y0 = load4(sp + b), y1 = load4(sp + b + 4);
            store4(dp + f, _mm_mul_ps(x0, _mm_unpacklo_ps(wv, wv)));
            store4(dp + f + 4, _mm_mul_ps(x1, _mm_unpackhi_ps(wv, wv)));
            store4(dp + b, _mm_mul_ps(y0, _mm_unpacklo_ps(rv, rv)));
            store4(dp + b + 4, _mm_mul_ps(y1, _mm_unpackhi_ps(rv, rv)));
        }
    }
    for (; i < cnt; ++i) applyOne(s, d, n, k0 + i, w[i]);
}

// Double-precision products: groups of two pairs.
template <class T>
void apply(const T* s, T* d, std::size_t n, std::size_t k0, std::size_t cnt, const double* w) {
    using P = PartOf<T>;
    constexpr std::size_t K = Elem<T>::K;
    const P* sp = reinterpret_cast<const P*>(s);
    P* dp = reinterpret_cast<P*>(d);
    std::size_t i = 0;
    for (; i + 2 <= cnt; i += 2) {
        const __m128d wv = _mm_loadu_pd(w + i);
        const __m128d rv = _mm_shuffle_pd(wv, wv, 1);
        const std::size_t f = (k0 + i) * K, b = (n - 2 - k0 - i) * K;
        if constexpr (K == 1) {
            const __m128d x = load2(sp + f), y = load2(sp + b);
            store2(dp + f, _mm_mul_pd(x, wv));
            store2(dp + b, _mm_mul_pd(y, rv));
        } else {
            const __m128d x0 = load2(sp + f), x1 = load2(sp + f + 2);
            const __m128d y0 = load2(sp + b), y1 = load2(sp + b + 2);
            store2(dp + f, _mm_mul_pd(x0, _mm_unpacklo_pd(wv, wv)));
            store2(dp + f + 2, _mm_mul_pd(x1, _mm_unpackhi_pd(wv, wv)));
            store2(dp + b, _mm_mul_pd(y0, _mm_unpacklo_pd(rv, rv)));
            store2(dp + b + 2, _mm_mul_pd(y1, _mm_unpackhi_pd(rv, rv)));
        }
    }
    for (; i < cnt; ++i) applyOne(s, d, n, k0 + i, w[i]);
}

// Pairs [k0, k0 + cnt) with weights from gen(buffer, count), chunk by chunk.
template <class W, class T, class Gen>
void weigh(const T* s, T* d, std::size_t n, std::size_t k0, std::size_t cnt, Gen&& gen) {
    alignas(16) W buf[kChunk];
    for (std::size_t done = 0; done < cnt;) {
        const std::size_t c = cnt - done < kChunk ? cnt - done : kChunk;
        gen(buf, c);
        apply(s, d, n, k0 + done, c, static_cast<const W*>(buf));
        done += c;
    }
}

// The centre of an odd length is never multiplied.
template <class T>
inline void keepCentre(const T* s, T* d, std::size_t n) {
    if ((n & 1) && s != d) storeAny(d + n / 2, loadAny(s + n / 2));
}

// Both parts of the end elements to +0.
template <class T>
inline void zeroEnds(T* d, std::size_t n) {
    std::memset(static_cast<void*>(d), 0, sizeof(T));
    std::memset(static_cast<void*>(d + n - 1), 0, sizeof(T));
}

// Length 3 of the families that special-case it: zero ends, centre kept.
template <class T>
inline void three(const T* s, T* d) {
    zeroEnds(d, 3);
    keepCentre(s, d, 3);
}

}  // namespace nuxs::gen::win
