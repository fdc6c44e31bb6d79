// Shared pieces of the magnitude, phase and threshold kernels: readers that
// give four (or two) complex elements as separate lanes of real and imaginary
// parts, whatever the layout of the source, the checks of the one-destination
// wrappers and the MXCSR flag epilogues.  The scalar routes that these
// families define in the x87 unit use the helpers of core/x87.h.
#pragma once

#include <emmintrin.h>
#include <pmmintrin.h>

#include <cstddef>
#include <cstdint>

#include "core/checks.h"
#include "core/own.h"
#include "core/simd.h"

namespace nuxs::convert {

// ---- floating-point readers ---------------------------------------------------
// load(i, r, m): the elements of one register from i on (four floats, two
// doubles) as lanes of real and of imaginary parts.  real(i), imag(i): one
// element.  squares(i) (single precision): fl(fl(re * re) + fl(im * im)) of
// elements i..i+3.  Sources need no alignment.
template <class S>
struct SplitParts {
    using L = nuxs::simd::Lane<S>;
    using V = typename L::V;
    static constexpr std::size_t kLanes = L::kScalars;
    const S* re;
    const S* im;
    void load(std::size_t i, V& r, V& m) const {
        r = L::template load<false>(re + i);
        m = L::template load<false>(im + i);
    }
    S real(std::size_t i) const { return re[i]; }
    S imag(std::size_t i) const { return im[i]; }
    V squares(std::size_t i) const {
        const V r = L::template load<false>(re + i), m = L::template load<false>(im + i);
        return L::add(L::mul(r, r), L::mul(m, m));
    }
};
using Split32f = SplitParts<float>;
using Split64f = SplitParts<double>;

struct Inter32fc {
    using V = __m128;
    static constexpr std::size_t kLanes = 4;
    const Nux32fc* p;
    void load(std::size_t i, __m128& r, __m128& m) const {
        const float* f = &p[i].re;
        const __m128 a = _mm_loadu_ps(f), b = _mm_loadu_ps(f + 4);
        r = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
        m = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
    }
    Nux32f real(std::size_t i) const { return p[i].re; }
    Nux32f imag(std::size_t i) const { return p[i].im; }
    // Squares first, then the pairs added: two shuffles beat haddps on
    // several processors, with the same sums.
    __m128 squares(std::size_t i) const {
        const float* f = &p[i].re;
        const __m128 a = _mm_loadu_ps(f), b = _mm_loadu_ps(f + 4);
        const __m128 a2 = _mm_mul_ps(a, a), b2 = _mm_mul_ps(b, b);
        return _mm_add_ps(_mm_shuffle_ps(a2, b2, _MM_SHUFFLE(2, 0, 2, 0)), _mm_shuffle_ps(a2, b2, _MM_SHUFFLE(3, 1, 3, 1)));
    }
};

struct Inter64fc {
    using V = __m128d;
    static constexpr std::size_t kLanes = 2;
    const Nux64fc* p;
    void load(std::size_t i, __m128d& r, __m128d& m) const {
        const __m128d a = _mm_loadu_pd(&p[i].re), b = _mm_loadu_pd(&p[i + 1].re);
        r = _mm_unpacklo_pd(a, b);
        m = _mm_unpackhi_pd(a, b);
    }
    Nux64f real(std::size_t i) const { return p[i].re; }
    Nux64f imag(std::size_t i) const { return p[i].im; }
};

// The loop of the floating-point kernels: group(i, r, m) for the registers of
// elements i.. (r, m: their real and imaginary parts) up to the largest
// multiple of Multiple elements, then one(i) for each element after it.
template <std::size_t Multiple, class Src, class Group, class One>
inline void groupsThenTail(const Src& src, std::size_t len, Group&& group, One&& one) {
    const std::size_t groups = len / Multiple * Multiple;
    for (std::size_t i = 0; i < groups; i += Src::kLanes) {
        typename Src::V r, m;
        src.load(i, r, m);
        group(i, r, m);
    }
    for (std::size_t i = groups; i < len; ++i) one(i);
}

// Up to four elements from i on (count n in 1..4) into lanes; the missing
// lanes get (padRe, padIm), values chosen by the caller to raise no flag.
template <class Src>
inline void loadPartial(const Src& s, std::size_t i, std::size_t n, float padRe, float padIm, __m128& r,
                        __m128& m) {
    alignas(16) float a[4] = {padRe, padRe, padRe, padRe}, b[4] = {padIm, padIm, padIm, padIm};
    for (std::size_t k = 0; k < n; ++k) {
        a[k] = s.real(i + k);
        b[k] = s.imag(i + k);
    }
    r = _mm_load_ps(a);
    m = _mm_load_ps(b);
}

// ---- 16-bit integer readers ------------------------------------------------------
// pairs4(i): elements i..i+3 as (re, im) 16-bit pairs, ready for pmaddwd.
// parts4(i): the same as sign-extended 32-bit lanes.
struct Split16s {
    const Nux16s* re;
    const Nux16s* im;
    __m128i pairs4(std::size_t i) const {
        const __m128i r = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(re + i));
        const __m128i m = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(im + i));
        return _mm_unpacklo_epi16(r, m);
    }
    Nux16s real(std::size_t i) const { return re[i]; }
    Nux16s imag(std::size_t i) const { return im[i]; }
};

struct Inter16sc {
    const Nux16sc* p;
    __m128i pairs4(std::size_t i) const { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)); }
    Nux16s real(std::size_t i) const { return p[i].re; }
    Nux16s imag(std::size_t i) const { return p[i].im; }
};

// Sign-extended real and imaginary lanes of four (re, im) 16-bit pairs.
inline void splitPairs(__m128i pairs, __m128i& r, __m128i& m) {
    r = _mm_srai_epi32(_mm_slli_epi32(pairs, 16), 16);
    m = _mm_srai_epi32(pairs, 16);
}

// Four 16-bit pairs from element i on, the missing ones (0, 0).
template <class Src>
inline __m128i pairsPartial(const Src& s, std::size_t i, std::size_t n) {
    alignas(16) Nux16s a[8] = {};
    for (std::size_t k = 0; k < n; ++k) {
        a[2 * k] = s.real(i + k);
        a[2 * k + 1] = s.imag(i + k);
    }
    return _mm_load_si128(reinterpret_cast<const __m128i*>(a));
}

// re^2 + im^2 of four pairs as exact unsigned 32-bit lanes: pmaddwd wraps only
// for (-32768, -32768), to 0x80000000, which is the true 2^31 read unsigned.
inline __m128i sumSquares(__m128i pairs) { return _mm_madd_epi16(pairs, pairs); }

// Those sums as single precision, rounded once in the caller's mode; the one
// lane that reads negative (2^31) converts to -2^31 exactly, so its sign is
// simply dropped.
inline __m128 sumSquaresToFloat(__m128i sums) {
    return _mm_and_ps(_mm_cvtepi32_ps(sums), _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)));
}

// The same sums as two pairs of doubles (exact).
inline void sumSquaresToDouble(__m128i sums, __m128d& lo, __m128d& hi) {
    const __m128d abs = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFll));
    lo = _mm_and_pd(_mm_cvtepi32_pd(sums), abs);
    hi = _mm_and_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(sums, _MM_SHUFFLE(1, 0, 3, 2))), abs);
}

// Runs op over groups of four elements and stores its four 32-bit lanes
// saturated to 16 bits: op(pairs) takes the (re, im) pairs of pairs4().  The
// last group is read and written element by element, its missing elements
// read as (0, 0).
template <class Src, class Op>
inline void each4To16s(const Src& src, Nux16s* pDst, std::size_t len, Op&& op) {
    std::size_t i = 0;
    for (; i + 8 <= len; i += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst + i), _mm_packs_epi32(op(src.pairs4(i)), op(src.pairs4(i + 4))));
    for (; i < len; i += 4) {
        const std::size_t n = len - i < 4 ? len - i : 4;
        alignas(16) Nux16s out[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(out), _mm_packs_epi32(op(pairsPartial(src, i, n)), _mm_setzero_si128()));
        for (std::size_t k = 0; k < n; ++k) pDst[i + k] = out[k];
    }
}

}  // namespace nuxs::convert
