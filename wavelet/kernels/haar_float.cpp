// Floating-point Haar kernels: high = (x1 - x0) * 0.5, low = x0 + high, each
// operation rounded to the type, the same in the single-pair route and the
// vector blocks.  When x1 - x0 overflows (samples of opposite signs near the
// top of the range) its half is still finite: high is then formed as
// x1 * 0.5 - x0 * 0.5, exact halves of normal numbers rounded once, which is
// the correctly rounded half of the exact difference.  An infinite
// difference from infinite samples gives the same infinity or NaN both ways.
#include <cmath>

#include "core/simd.h"
#include "wavelet/kernels/haar.h"

namespace nuxs::wavelet {

namespace {

template <class S>
inline S halfDiff(S x0, S x1) {
    const S d = x1 - x0;
    return std::isinf(d) ? x1 * S(0.5) - x0 * S(0.5) : d * S(0.5);
}

// Lanes whose value is an infinity.
inline __m128 infinite(__m128 d) {
    return _mm_cmpeq_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), d), _mm_set1_ps(INFINITY));
}
inline __m128d infinite(__m128d d) {
    return _mm_cmpeq_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), d), _mm_set1_pd(INFINITY));
}

// halfDiff on every lane.
template <class S, class V = typename simd::Lane<S>::V>
inline V halfDiffs(V x0, V x1) {
    using L = simd::Lane<S>;
    const V h = L::dup(S(0.5)), d = L::sub(x1, x0);
    return simd::select(infinite(d), L::sub(L::mul(x1, h), L::mul(x0, h)), L::mul(d, h));
}

template <class S>
struct Haar;

template <>
struct Haar<Nux32f> {
    using V = __m128;
    static constexpr std::size_t kPairs = 4;
    // x0 and x1 of pairs i..i+3.
    static void split(const Nux32f* s, V& x0, V& x1) {
        const V a = _mm_loadu_ps(s), b = _mm_loadu_ps(s + 4);
        x0 = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
        x1 = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
    }
    template <simd::Store M>
    static void join(Nux32f* d, V a, V b) {
        simd::store<M>(d, _mm_unpacklo_ps(a, b));
        simd::store<M>(d + 4, _mm_unpackhi_ps(a, b));
    }
};

template <>
struct Haar<Nux64f> {
    using V = __m128d;
    static constexpr std::size_t kPairs = 2;
    static void split(const Nux64f* s, V& x0, V& x1) {
        const V a = _mm_loadu_pd(s), b = _mm_loadu_pd(s + 2);
        x0 = _mm_unpacklo_pd(a, b);
        x1 = _mm_unpackhi_pd(a, b);
    }
    // (lo - hi, lo + hi) of one pair with one add-subtract.
    template <simd::Store M>
    static void join(Nux64f* d, V lo, V hi) {
        simd::store<M>(d, _mm_addsub_pd(_mm_unpacklo_pd(lo, lo), _mm_unpacklo_pd(hi, hi)));
        simd::store<M>(d + 2, _mm_addsub_pd(_mm_unpackhi_pd(lo, lo), _mm_unpackhi_pd(hi, hi)));
    }
};

template <class S>
void fwd(const S* pSrc, int len, S* pDstLow, S* pDstHigh) {
    using H = Haar<S>;
    const std::size_t pairs = std::size_t(len) / 2;
    simd::forEach<H::kPairs>(
        pairs, pDstLow, sizeof(S),
        [&](std::size_t i) {
            const S x0 = pSrc[2 * i], h = halfDiff(x0, pSrc[2 * i + 1]);
            pDstHigh[i] = h;
            pDstLow[i] = x0 + h;
        },
        [&](auto tag, std::size_t i) {
            typename H::V x0, x1;
            H::split(pSrc + 2 * i, x0, x1);
            const typename H::V h = halfDiffs<S>(x0, x1);
            simd::store<false>(pDstHigh + i, h);
            simd::store<decltype(tag)::value>(pDstLow + i, simd::Lane<S>::add(x0, h));
        });
    if (len & 1) pDstLow[pairs] = pSrc[len - 1];
}

template <class S>
void inv(const S* pSrcLow, const S* pSrcHigh, S* pDst, int len) {
    using H = Haar<S>;
    const std::size_t pairs = std::size_t(len) / 2;
    simd::forEach<H::kPairs>(
        pairs, pDst, 2 * sizeof(S),
        [&](std::size_t i) {
            const S lo = pSrcLow[i], hi = pSrcHigh[i];
            pDst[2 * i] = lo - hi;
            pDst[2 * i + 1] = lo + hi;
        },
        [&](auto tag, std::size_t i) {
            const typename H::V lo = simd::load<false>(pSrcLow + i), hi = simd::load<false>(pSrcHigh + i);
            if constexpr (sizeof(S) == 4)
                H::template join<decltype(tag)::value>(pDst + 2 * i, _mm_sub_ps(lo, hi), _mm_add_ps(lo, hi));
            else
                H::template join<decltype(tag)::value>(pDst + 2 * i, lo, hi);
        });
    if (len & 1) pDst[len - 1] = pSrcLow[pairs];
}

}  // namespace

void ownsWTHaarFwd_32f(const Nux32f* pSrc, int len, Nux32f* pDstLow, Nux32f* pDstHigh) {
    fwd(pSrc, len, pDstLow, pDstHigh);
}
void ownsWTHaarFwd_64f(const Nux64f* pSrc, int len, Nux64f* pDstLow, Nux64f* pDstHigh) {
    fwd(pSrc, len, pDstLow, pDstHigh);
}
void ownsWTHaarInv_32f(const Nux32f* pSrcLow, const Nux32f* pSrcHigh, Nux32f* pDst, int len) {
    inv(pSrcLow, pSrcHigh, pDst, len);
}
void ownsWTHaarInv_64f(const Nux64f* pSrcLow, const Nux64f* pSrcHigh, Nux64f* pDst, int len) {
    inv(pSrcLow, pSrcHigh, pDst, len);
}

}  // namespace nuxs::wavelet
