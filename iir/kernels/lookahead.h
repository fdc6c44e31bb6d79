// The registers of the look-ahead recursion's steps, per taps type: a step's
// outputs, a row of the look-ahead table, a past output, and their product;
// and the newest rows of a step, taken from the outputs of the step before.
// Shared by the recursion kernels and the fused cascade of real sections.
#pragma once

#include <type_traits>

#include "iir/kernels/lanes.h"

namespace nuxs::iir::lookahead {

// A step's outputs: K registers of R.
template <class R, int K>
struct Out {
    V<R> r[K];
};
template <class R, int K>
inline Out<R, K> operator+(const Out<R, K>& a, const Out<R, K>& b) {
    Out<R, K> o;
    for (int k = 0; k < K; ++k) o.r[k] = L<R>::add(a.r[k], b.r[k]);
    return o;
}

// Per taps type: the registers of a step, of a table row and of a past
// output, and the product of a past output with a row.
template <class TT> struct Rec;

// Real taps: a row is (h0, h1, h2, h3) of one past output, a past output is
// broadcast to all lanes.
template <class R>
struct RealRec {
    using Vt = V<R>;
    static constexpr int S = 4;
    static constexpr int K = 4 / kLanes<R>;
    static constexpr int kRow = 4;  // reals per table row
    using O = Out<R, K>;
    struct Row { Vt a[K]; };
    using Past = Vt;
    static Row row(const R* la, int i) {
        Row w;
        for (int k = 0; k < K; ++k) w.a[k] = L<R>::template load<true>(la + kRow * i + k * kLanes<R>);
        return w;
    }
    static O prod(const Row& w, Past z) {
        O o;
        for (int k = 0; k < K; ++k) o.r[k] = L<R>::mul(w.a[k], z);
        return o;
    }
    static Past fromMem(const R* y, int idx) { return dupAt(y + idx); }
    // Past output j (0: the newest) of the register set `o`.
    template <int j>
    static Past fromReg(const O& o) {
        if constexpr (K == 1) return bcast<3 - j>(o.r[0]);
        else return bcast<1 - j % 2>(o.r[1 - j / 2]);
    }
    static R coef(const R* la, int d) { return la[kRow * (d - 1)]; }
};
template <> struct Rec<T32f> : RealRec<float> {};
template <> struct Rec<T64f> : RealRec<double> {};

// Complex taps: a row holds the weights of one past output in the step's
// outputs in two register groups, a past output is its two parts each
// broadcast.
template <class R>
struct CplxRec {
    using Vt = V<R>;
    static constexpr int K = 2;
    static constexpr int kRow = 16;  // reals per table row
    using O = Out<R, K>;
    struct Row { Vt a[2], b[2]; };
    struct Past { Vt re, im; };
    static Past fromMem(const R* y, int idx) { return {dupAt(y + 2 * idx), dupAt(y + 2 * idx + 1)}; }
    static Cx<R> coef(const R* la, int d) { return {la[kRow * (d - 1)], la[kRow * (d - 1) + 1]}; }
};

// Complex floats: a row is the split form of (h0, h1) then of (h2, h3), so
// that z * (ha, hb) = z.re * A + z.im * B lane by lane.
template <> struct Rec<T32fc> : CplxRec<float> {
    static constexpr int S = 4;
    static Row row(const float* la, int i) {
        const float* p = la + kRow * i;
        return {{_mm_load_ps(p), _mm_load_ps(p + 8)}, {_mm_load_ps(p + 4), _mm_load_ps(p + 12)}};
    }
    static O prod(const Row& w, const Past& z) {
        O o;
        for (int k = 0; k < 2; ++k) o.r[k] = _mm_add_ps(_mm_mul_ps(z.re, w.a[k]), _mm_mul_ps(z.im, w.b[k]));
        return o;
    }
    template <int j>
    static Past fromReg(const O& o) {
        const __m128 v = o.r[1 - j / 2];
        constexpr int re = j % 2 == 0 ? 2 : 0;
        return {_mm_shuffle_ps(v, v, _MM_SHUFFLE(re, re, re, re)),
                _mm_shuffle_ps(v, v, _MM_SHUFFLE(re + 1, re + 1, re + 1, re + 1))};
    }
};

// Complex doubles, two outputs a step: a row holds h0 and h1 in pair-swap
// form (re, im, im, re), so h * z = addsub((re, im) * z.re, (im, re) * z.im).
template <> struct Rec<T64fc> : CplxRec<double> {
    static constexpr int S = 2;
    static Row row(const double* la, int i) {
        const double* p = la + kRow * i;
        return {{_mm_load_pd(p), _mm_load_pd(p + 4)}, {_mm_load_pd(p + 2), _mm_load_pd(p + 6)}};
    }
    static Vt cmul(Vt a, Vt b, const Past& z) { return _mm_addsub_pd(_mm_mul_pd(a, z.re), _mm_mul_pd(b, z.im)); }
    static O prod(const Row& w, const Past& z) { return {{cmul(w.a[0], w.b[0], z), cmul(w.a[1], w.b[1], z)}}; }
    template <int j>
    static Past fromReg(const O& o) {
        const __m128d v = o.r[1 - j];
        return {bcast<0>(v), bcast<1>(v)};
    }
};

// The newest M = min(N, S) rows, from the registers of the step before, as
// ((p3 + p2) + (p1 + p0)) for four.
template <class TT, int M>
inline typename Rec<TT>::O newest(const typename Rec<TT>::Row* rows, const typename Rec<TT>::O& prev) {
    using Q = Rec<TT>;
    const auto p = [&]<int j>(std::integral_constant<int, j>) { return Q::prod(rows[j], Q::template fromReg<j>(prev)); };
    using std::integral_constant;
    if constexpr (M == 1) return p(integral_constant<int, 0>{});
    else if constexpr (M == 2) return p(integral_constant<int, 0>{}) + p(integral_constant<int, 1>{});
    else if constexpr (M == 3)
        return (p(integral_constant<int, 2>{}) + p(integral_constant<int, 1>{})) + p(integral_constant<int, 0>{});
    else
        return (p(integral_constant<int, 3>{}) + p(integral_constant<int, 2>{})) +
               (p(integral_constant<int, 1>{}) + p(integral_constant<int, 0>{}));
}

template <class TT>
inline typename Rec<TT>::O loadOut(const typename TT::Real* p) {
    typename Rec<TT>::O o;
    using R = typename TT::Real;
    for (int k = 0; k < Rec<TT>::K; ++k) o.r[k] = L<R>::template load<true>(p + k * kLanes<R>);
    return o;
}
template <class TT>
inline void storeOut(typename TT::Real* p, const typename Rec<TT>::O& o) {
    using R = typename TT::Real;
    for (int k = 0; k < Rec<TT>::K; ++k) L<R>::template store<false>(p + k * kLanes<R>, o.r[k]);
}

}  // namespace nuxs::iir::lookahead
