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

// Scalar part of an element; PartsOf<T>::kParts is the number of parts.
template <class T> using PartOf = typename PartsOf<T>::Part;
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

// ---- the products of one register of weights: four single-precision
// lanes, or two double lanes; parts are loaded into and stored from the
// lanes of the product's precision ----
template <class W> struct Weights;
template <> struct Weights<float> {
    using V = __m128;
    static constexpr std::size_t kLanes = 4;
    static V load(const float* w) { return _mm_loadu_ps(w); }
    static V reverse(V v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 1, 2, 3)); }
    static V low(V v) { return _mm_unpacklo_ps(v, v); }  // each of the low weights twice
    static V high(V v) { return _mm_unpackhi_ps(v, v); }
    static V mul(V a, V b) { return _mm_mul_ps(a, b); }
    static V parts(const float* p) { return _mm_loadu_ps(p); }
    static V parts(const Nux16s* p) {
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16));
    }
    static void put(float* p, V v) { _mm_storeu_ps(p, v); }
    static void put(Nux16s* p, V v) {
        const __m128i r = sat16x4(v);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packs_epi32(r, r));
    }
};
template <> struct Weights<double> {
    using V = __m128d;
    static constexpr std::size_t kLanes = 2;
    static V load(const double* w) { return _mm_loadu_pd(w); }
    static V reverse(V v) { return _mm_shuffle_pd(v, v, 1); }
    static V low(V v) { return _mm_unpacklo_pd(v, v); }
    static V high(V v) { return _mm_unpackhi_pd(v, v); }
    static V mul(V a, V b) { return _mm_mul_pd(a, b); }
    static V parts(const double* p) { return _mm_loadu_pd(p); }
    static V parts(const float* p) {
        return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
    }
    static V parts(const Nux16s* p) {
        int bits;
        std::memcpy(&bits, p, 4);
        const __m128i v = _mm_cvtsi32_si128(bits);
        return _mm_cvtepi32_pd(_mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16));
    }
    static void put(double* p, V v) { _mm_storeu_pd(p, v); }
    static void put(float* p, V v) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(_mm_cvtpd_ps(v)));
    }
    static void put(Nux16s* p, V v) {
        const __m128i r = sat16x2(v);
        const int bits = _mm_cvtsi128_si32(_mm_packs_epi32(r, r));
        std::memcpy(p, &bits, 4);
    }
};

// One part times one weight, rounded to the part type.
inline float mulPart(float x, float w) { return x * w; }
inline Nux16s mulPart(Nux16s x, float w) { return sat16(float(x) * w); }
inline float mulPart(float x, double w) { return float(double(x) * w); }
inline double mulPart(double x, double w) { return x * w; }
inline Nux16s mulPart(Nux16s x, double w) { return sat16(double(x) * w); }

template <class T, class W>
inline void applyOne(const T* s, T* d, std::size_t n, std::size_t k, W w) {
    using P = PartOf<T>;
    constexpr std::size_t K = PartsOf<T>::kParts;
    const P* sp = reinterpret_cast<const P*>(s);
    P* dp = reinterpret_cast<P*>(d);
    const std::size_t b = n - 1 - k;
    for (std::size_t j = 0; j < K; ++j) {
        const P front = loadAny(sp + k * K + j), back = loadAny(sp + b * K + j);
        storeAny(dp + k * K + j, mulPart(front, w));
        storeAny(dp + b * K + j, mulPart(back, w));
    }
}

// Pairs k0 .. k0+cnt-1 by w[0..cnt), a register of weights at a time: the
// front parts in order, the back parts (in memory from the far end of the
// group) with the weights reversed; complex parts take each weight twice.
template <class T, class W>
void apply(const T* s, T* d, std::size_t n, std::size_t k0, std::size_t cnt, const W* w) {
    static_assert(!(kDouble<T> && std::is_same_v<W, float>), "double elements take double products");
    using L = Weights<W>;
    using P = PartOf<T>;
    constexpr std::size_t K = PartsOf<T>::kParts, G = L::kLanes;
    const P* sp = reinterpret_cast<const P*>(s);
    P* dp = reinterpret_cast<P*>(d);
    std::size_t i = 0;
    for (; i + G <= cnt; i += G) {
        const auto wv = L::load(w + i);
        const auto rv = L::reverse(wv);
        const std::size_t f = (k0 + i) * K, b = (n - G - k0 - i) * K;
        if constexpr (K == 1) {
            const auto x = L::parts(sp + f), y = L::parts(sp + b);
            L::put(dp + f, L::mul(x, wv));
            L::put(dp + b, L::mul(y, rv));
        } else {
            const auto x0 = L::parts(sp + f), x1 = L::parts(sp + f + G);
            const auto y0 = L::parts(sp + b), y1 = L::parts(sp + b + G);
            L::put(dp + f, L::mul(x0, L::low(wv)));
            L::put(dp + f + G, L::mul(x1, L::high(wv)));
            L::put(dp + b, L::mul(y0, L::low(rv)));
            L::put(dp + b + G, L::mul(y1, L::high(rv)));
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
