// The taps setters: normalised taps (each tap times r = 1/a0) and the three
// tables the kernels read, in the forms that make their products plain
// register operations:
//   numerator      each b'k repeated across a register (real), or in
//                  pair-swap (re, im, im, re) / broadcast (re x4, -im, im,
//                  -im, im) form (complex doubles / floats)
//   look-ahead     per past output its weights h0..h3 in the next four
//                  outputs, and the impulse response g of 1/A
//   one-sample     the coefficients of the one-sample kernels' vector forms
// A setter that refuses the taps (-10) changes nothing.
#include "iir/iir.h"

namespace nuxs::iir {
namespace {

template <class R>
inline bool zeroOrNaN(R v) {
    return !(v > R(0) || v < R(0));
}
template <class R> inline bool refused(R v) { return zeroOrNaN(v); }
template <class R> inline bool refused(Cx<R> v) { return zeroOrNaN(v.re) && zeroOrNaN(v.im); }

// Writers of the value forms.
template <class R>
inline R* putN(R* p, R v, int n) {
    for (int i = 0; i < n; ++i) *p++ = v;
    return p;
}
template <class R>
inline R* pairSwap(R* p, Cx<R> v) {
    p[0] = v.re, p[1] = v.im, p[2] = v.im, p[3] = v.re;
    return p + 4;
}
inline float* broadcast(float* p, Cx<float> v) {
    p = putN(p, v.re, 4);
    p[0] = -v.im, p[1] = v.im, p[2] = -v.im, p[3] = v.im;
    return p + 4;
}
inline float* split(float* p, Cx<float> v, Cx<float> w) {
    p[0] = v.re, p[1] = v.im, p[2] = w.re, p[3] = w.im;
    p[4] = -v.im, p[5] = v.re, p[6] = -w.im, p[7] = w.re;
    return p + 8;
}

// One numerator slot of tap b.
inline float* numSlot(float* p, float b) { return putN(p, b, 4); }
inline double* numSlot(double* p, double b) { return putN(p, b, 2); }
inline float* numSlot(float* p, Cx<float> b) { return broadcast(p, b); }
inline double* numSlot(double* p, Cx<double> b) { return pairSwap(p, b); }

// The look-ahead weights of row i from the feedback weights c[1..N]
// (c[k] = 0 beyond N), in the evaluation order the tables are defined by.
template <class E>
struct Weights {
    E h0, h1, h2, h3;
};
template <class E, class C>
Weights<E> weights(const C& c, int N, int i) {
    const auto at = [&](int k) { return k <= N ? c(k) : E{}; };
    Weights<E> w;
    w.h0 = c(i + 1);
    w.h1 = at(1) * w.h0;
    if (i + 2 <= N) w.h1 = w.h1 + c(i + 2);
    w.h2 = at(1) * w.h1 + at(2) * w.h0;
    if (i + 3 <= N) w.h2 = w.h2 + c(i + 3);
    w.h3 = (at(1) * w.h2 + at(2) * w.h1) + at(3) * w.h0;
    if (i + 4 <= N) w.h3 = w.h3 + c(i + 4);
    return w;
}

// A look-ahead row.
inline float* laRow(float* p, const Weights<float>& w) {
    p[0] = w.h0, p[1] = w.h1, p[2] = w.h2, p[3] = w.h3;
    return p + 4;
}
inline double* laRow(double* p, const Weights<double>& w) {
    p[0] = w.h0, p[1] = w.h1, p[2] = w.h2, p[3] = w.h3;
    return p + 4;
}
inline float* laRow(float* p, const Weights<Cx<float>>& w) { return split(split(p, w.h0, w.h1), w.h2, w.h3); }
inline double* laRow(double* p, const Weights<Cx<double>>& w) {
    p = pairSwap(pairSwap(p, w.h0), w.h1);
    return putN(p, 0.0, 8);  // room the recursion of two outputs a step leaves unread
}

// The impulse-response block behind the rows (none for complex doubles).
template <class R>
R* laTail(R* p, R g1, R g2, R g3) {
    const R v[12] = {1, g1, g2, g3, 0, 1, g1, g2, 0, 0, 1, g1};
    for (R x : v) *p++ = x;
    return p;
}
inline float* laTail(float* p, Cx<float> g1, Cx<float> g2, Cx<float> g3) {
    return split(split(p, Cx<float>{1, 0}, g1), g2, g3);
}
inline double* laTail(double* p, Cx<double>, Cx<double>, Cx<double>) { return p; }

// The precision of r and of the products with it, and r itself.  Complex
// a0 = p + iq: r = (p/m, -q/m), m = p^2 + q^2.  The single-precision complex
// arbitrary-order setter works in double and rounds what it stores; the
// single-precision complex biquad setter rounds m to single first.
template <class TT, bool Biquad>
struct Norm {
    using W = std::conditional_t<TT::kKind == Kind::C32 && !Biquad, double, typename TT::Real>;
    using WE = std::conditional_t<TT::kComplex, Cx<W>, W>;
    static WE widen(typename TT::Elem v) {
        if constexpr (TT::kComplex) return {W(v.re), W(v.im)};
        else return W(v);
    }
    static typename TT::Elem narrow(WE v) {
        if constexpr (TT::kComplex) return {typename TT::Real(v.re), typename TT::Real(v.im)};
        else return typename TT::Real(v);
    }
    static WE inverse(typename TT::Elem a0) {
        if constexpr (!TT::kComplex) {
            return W(1) / W(a0);
        } else if constexpr (TT::kKind == Kind::C32 && Biquad) {
            const float m = float(double(a0.re) * double(a0.re) + double(a0.im) * double(a0.im));
            return {a0.re / m, -a0.im / m};
        } else {
            const W p = W(a0.re), q = W(a0.im);
            const W m = p * p + q * q;
            return {p / m, -q / m};
        }
    }
};

template <class R>
inline R* reals(void* p) {
    return static_cast<R*>(p);
}

}  // namespace

template <class TT>
NuxStatus setTapsArb(State* s, const typename TT::Elem* taps) {
    using E = typename TT::Elem;
    using R = typename TT::Real;
    using Nm = Norm<TT, false>;
    const int N = s->dlyLen;
    if (refused(ld(taps + N + 1))) return nuxStsDivByZeroErr;
    const auto r = Nm::inverse(ld(taps + N + 1));
    const auto negR = -r;

    E* t = static_cast<E*>(s->pTaps);
    for (int i = 0; i <= N; ++i) t[i] = Nm::narrow(Nm::widen(ld(taps + i)) * r);
    for (int k = 1; k <= N; ++k) t[N + k] = Nm::narrow(Nm::widen(ld(taps + N + 1 + k)) * r);

    R* num = reals<R>(s->pNumTab);
    for (int i = 0; i <= N; ++i) num = numSlot(num, t[i]);

    // The one-sample table of complex taps starts with b'0 (order 0 too).
    R* one = reals<R>(s->pOneTab);
    if constexpr (TT::kKind == Kind::C64) {
        one = pairSwap(one, t[0]);
    } else if constexpr (TT::kKind == Kind::C32) {
        one[0] = t[0].re, one[1] = t[0].re, one[2] = -t[0].im, one[3] = t[0].im;
        one += 4;
    }
    if (N == 0) return nuxStsNoErr;

    // Feedback weights c_k = a_k * (-r) as stored, k = 1..N.
    const auto c = [&](int k) { return Nm::narrow(Nm::widen(ld(taps + N + 1 + k)) * negR); };

    if constexpr (TT::kKind == Kind::C64) {
        for (int k = 1; k <= N; ++k) one = pairSwap(pairSwap(one, t[k]), c(k));
    } else if constexpr (TT::kKind == Kind::C32) {
        for (int k = 1; k <= N; k += 2) {
            const E bj = k < N ? t[k + 1] : E{}, cj = k < N ? c(k + 1) : E{};
            one[0] = t[k].re, one[1] = t[k].re, one[2] = bj.re, one[3] = bj.re;
            one[4] = -t[k].im, one[5] = t[k].im, one[6] = -bj.im, one[7] = bj.im;
            one = split(one + 8, c(k), cj);
        }
    }

    R* la = reals<R>(s->pLookAhead);
    Weights<E> w0{};
    for (int i = 0; i < N; ++i) {
        const Weights<E> w = weights<E>(c, N, i);
        if (i == 0) w0 = w;
        la = laRow(la, w);
    }
    laTail(la, w0.h0, w0.h1, w0.h2);
    return nuxStsNoErr;
}

template <class TT>
NuxStatus setTapsBq(State* s, const typename TT::Elem* taps) {
    using E = typename TT::Elem;
    using R = typename TT::Real;
    using Nm = Norm<TT, true>;
    const int B = s->numBq;
    // Every section is tested before anything is written, so a refused
    // cascade keeps its previous taps and tables whole.
    for (int k = 0; k < B; ++k)
        if (refused(ld(taps + 6 * k + 3)) || refused(ld(taps + 6 * k))) return nuxStsDivByZeroErr;

    E* t = static_cast<E*>(s->pTaps);
    R* num = reals<R>(s->pNumTab);
    R* la = reals<R>(s->pLookAhead);
    R* one = reals<R>(s->pOneTab);
    for (int k = 0; k < B; ++k) {
        const E* in = taps + 6 * k;  // b0, b1, b2, a0, a1, a2
        const auto r = Nm::inverse(ld(in + 3));
        E* o = t + 5 * k;
        o[0] = Nm::narrow(Nm::widen(ld(in + 0)) * r);
        o[1] = Nm::narrow(Nm::widen(ld(in + 1)) * r);
        o[2] = Nm::narrow(Nm::widen(ld(in + 2)) * r);
        o[3] = Nm::narrow(Nm::widen(ld(in + 4)) * r);
        o[4] = Nm::narrow(Nm::widen(ld(in + 5)) * r);
        const E b0 = o[0], b1 = o[1], b2 = o[2];
        const E c1 = -o[3], c2 = -o[4];

        num = numSlot(numSlot(numSlot(num, b0), b1), b2);

        Weights<E> w0, w1;
        w0.h0 = c1;
        w0.h1 = c1 * c1 + c2;
        w0.h2 = c2 * c1 + w0.h1 * c1;
        w0.h3 = w0.h1 * c2 + w0.h2 * c1;
        w1.h0 = c2;
        w1.h1 = c1 * c2;
        w1.h2 = c2 * c2 + c1 * w1.h1;
        w1.h3 = c2 * w1.h1 + w1.h2 * c1;
        la = laTail(laRow(laRow(la, w0), w1), c1, w0.h1, w0.h2);

        if constexpr (TT::kKind == Kind::R64) {
            const R v[6] = {b0, b0, b1, b2, c1, c2};
            for (R x : v) *one++ = x;
        } else if constexpr (TT::kKind == Kind::R32) {
            const R v[8] = {b0, b1, b2, 0, c1, c2, 0, 0};
            for (R x : v) *one++ = x;
        } else if constexpr (TT::kKind == Kind::C64) {
            one = pairSwap(pairSwap(pairSwap(pairSwap(pairSwap(one, b0), b1), b2), c1), c2);
        } else {
            one[0] = b0.re, one[1] = b0.im, one[2] = -b0.im, one[3] = b0.re;
            one = split(split(one + 4, b1, b2), c1, c2);
        }
    }
    return nuxStsNoErr;
}

template NuxStatus setTapsArb<T32f>(State*, const float*);
template NuxStatus setTapsArb<T64f>(State*, const double*);
template NuxStatus setTapsArb<T32fc>(State*, const Cx<float>*);
template NuxStatus setTapsArb<T64fc>(State*, const Cx<double>*);
template NuxStatus setTapsBq<T32f>(State*, const float*);
template NuxStatus setTapsBq<T64f>(State*, const double*);
template NuxStatus setTapsBq<T32fc>(State*, const Cx<float>*);
template NuxStatus setTapsBq<T64fc>(State*, const Cx<double>*);

}  // namespace nuxs::iir
