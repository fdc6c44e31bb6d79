// The complex vectors the DFT engines compute on, and the butterflies of
// radix 2, 3, 4, 5 and any odd radix, written once for both precisions.
//
// Cv<T, W> holds W complex values of T: two floats in an __m128 or one in
// its low half, one double in an __m128d or two in a pair of them.  Every lane computes exactly the scalar formula, one
// rounding per operation in T, so the vector width changes no bit of a
// result: a kernel runs its wide form where lanes are available and the
// narrow form on the rest.
#pragma once

#include <emmintrin.h>
#include <pmmintrin.h>

#include <cstddef>
#include <type_traits>

#include "core/simd.h"

namespace nuxs::dft {

using std::ptrdiff_t;

// The lane arithmetic is core's (simd::Lane); a complex times the conjugate
// of w is the product with w's imaginary part negated, exactly.
template <class T>
using L = simd::Lane<T>;

template <class T, int W>
struct Cv {
    static_assert(W == 1 || (W == 2 && std::is_same_v<T, float>));  // two doubles: below
    using R = typename L<T>::V;
    static constexpr int kW = W;
    R v;

    static Cv zero() { return {L<T>::zero()}; }
    // W consecutive complex values.
    static Cv load(const T* p) {
        if constexpr (std::is_same_v<T, double>)
            return {_mm_loadu_pd(p)};
        else if constexpr (W == 2)
            return {_mm_loadu_ps(p)};
        else
            return {_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p))};
    }
    void store(T* p) const {
        if constexpr (std::is_same_v<T, double>)
            _mm_storeu_pd(p, v);
        else if constexpr (W == 2)
            _mm_storeu_ps(p, v);
        else
            _mm_storel_pi(reinterpret_cast<__m64*>(p), v);
    }
    // Lane l from p[l] (W = 2: two addresses; W = 1: p0 only).
    static Cv gather(const T* p0, const T* p1) {
        if constexpr (W == 2)
            return {_mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p0)),
                                 reinterpret_cast<const __m64*>(p1))};
        else
            return load(p0);
    }
    void scatter(T* p0, T* p1) const {
        if constexpr (W == 2) {
            _mm_storel_pi(reinterpret_cast<__m64*>(p0), v);
            _mm_storeh_pi(reinterpret_cast<__m64*>(p1), v);
        } else {
            store(p0);
        }
    }
    // One complex value in every lane.
    static Cv splat(const T* p) {
        if constexpr (std::is_same_v<T, double>) {
            return {_mm_loadu_pd(p)};
        } else {
            const __m128 lo = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p));
            return {_mm_movelh_ps(lo, lo)};
        }
    }
    // Lanes from split arrays: lane l is (re[i_l], im[i_l]).
    static Cv gatherSplit(const T* re, const T* im, ptrdiff_t i0, ptrdiff_t i1) {
        if constexpr (std::is_same_v<T, double>)
            return {_mm_set_pd(im[i0], re[i0])};
        else if constexpr (W == 2)
            return {_mm_set_ps(im[i1], re[i1], im[i0], re[i0])};
        else
            return {_mm_set_ps(0.0f, 0.0f, im[i0], re[i0])};
    }
    // Lanes to split arrays at i, i + 1, ...
    void storeSplit(T* re, T* im, ptrdiff_t i) const {
        if constexpr (std::is_same_v<T, double>) {
            _mm_storel_pd(re + i, v);
            _mm_storeh_pd(im + i, v);
        } else if constexpr (W == 2) {
            const __m128 r = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 1, 2, 0));  // re0 re1 im0 im1
            _mm_storel_pi(reinterpret_cast<__m64*>(re + i), r);
            _mm_storeh_pi(reinterpret_cast<__m64*>(im + i), r);
        } else {
            _mm_store_ss(re + i, v);
            _mm_store_ss(im + i, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)));
        }
    }
    // The two lanes exchanged (the values of lanes 1 and 0).
    Cv reversed() const {
        if constexpr (W == 2)
            return {_mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2))};
        else
            return *this;
    }

    friend Cv operator+(Cv a, Cv b) { return {L<T>::add(a.v, b.v)}; }
    friend Cv operator-(Cv a, Cv b) { return {L<T>::sub(a.v, b.v)}; }
    // Complex times a real number.
    friend Cv operator*(Cv a, T c) { return {L<T>::mul(a.v, L<T>::dup(c))}; }
    // The complex conjugate.
    Cv conj() const { return {L<T>::negOdd(v)}; }
};

// t + i u = (t.re - u.im, t.im + u.re) and t - i u = (t.re + u.im, t.im - u.re).
template <class T, int W>
inline Cv<T, W> addI(Cv<T, W> t, Cv<T, W> u) {
    return {L<T>::addsub(t.v, L<T>::swap(u.v))};
}
template <class T, int W>
inline Cv<T, W> subI(Cv<T, W> t, Cv<T, W> u) {
    return {L<T>::add(t.v, L<T>::negOdd(L<T>::swap(u.v)))};
}
// a * w = (a.re w.re - a.im w.im, a.im w.re + a.re w.im) and a * conj(w).
template <class T, int W>
inline Cv<T, W> cmul(Cv<T, W> a, Cv<T, W> w) {
    return {L<T>::cmul(a.v, w.v)};
}
template <class T, int W>
inline Cv<T, W> cmulConj(Cv<T, W> a, Cv<T, W> w) {
    return {L<T>::cmul(a.v, L<T>::negOdd(w.v))};
}
// a * w for the forward direction, a * conj(w) for the inverse.
template <bool Inv, class V>
inline V twiddle(V a, V w) {
    return Inv ? cmulConj(a, w) : cmul(a, w);
}

// Two double complex values: a pair of the one-value vectors, so that the
// engines' wide forms (two butterflies per step, two blocks or two groups
// per lane pair) serve both precisions.
template <>
struct Cv<double, 2> {
    using N = Cv<double, 1>;
    static constexpr int kW = 2;
    N lo, hi;

    static Cv zero() { return {N::zero(), N::zero()}; }
    static Cv load(const double* p) { return {N::load(p), N::load(p + 2)}; }
    void store(double* p) const {
        lo.store(p);
        hi.store(p + 2);
    }
    static Cv gather(const double* p0, const double* p1) { return {N::load(p0), N::load(p1)}; }
    void scatter(double* p0, double* p1) const {
        lo.store(p0);
        hi.store(p1);
    }
    static Cv splat(const double* p) {
        const N v = N::load(p);
        return {v, v};
    }
    static Cv gatherSplit(const double* re, const double* im, ptrdiff_t i0, ptrdiff_t i1) {
        return {N::gatherSplit(re, im, i0, i0), N::gatherSplit(re, im, i1, i1)};
    }
    void storeSplit(double* re, double* im, ptrdiff_t i) const {
        lo.storeSplit(re, im, i);
        hi.storeSplit(re, im, i + 1);
    }
    Cv reversed() const { return {hi, lo}; }
    friend Cv operator+(Cv a, Cv b) { return {a.lo + b.lo, a.hi + b.hi}; }
    friend Cv operator-(Cv a, Cv b) { return {a.lo - b.lo, a.hi - b.hi}; }
    friend Cv operator*(Cv a, double c) { return {a.lo * c, a.hi * c}; }
    Cv conj() const { return {lo.conj(), hi.conj()}; }
};
inline Cv<double, 2> addI(Cv<double, 2> t, Cv<double, 2> u) { return {addI(t.lo, u.lo), addI(t.hi, u.hi)}; }
inline Cv<double, 2> subI(Cv<double, 2> t, Cv<double, 2> u) { return {subI(t.lo, u.lo), subI(t.hi, u.hi)}; }
inline Cv<double, 2> cmul(Cv<double, 2> a, Cv<double, 2> w) { return {cmul(a.lo, w.lo), cmul(a.hi, w.hi)}; }
inline Cv<double, 2> cmulConj(Cv<double, 2> a, Cv<double, 2> w) {
    return {cmulConj(a.lo, w.lo), cmulConj(a.hi, w.hi)};
}

// The wide and the narrow vector of a precision.
template <class T>
using Wide = Cv<T, 2>;
template <class T>
using Narrow = Cv<T, 1>;

// ---- butterfly constants: the value of T nearest to the exact one ----
template <class T>
struct K {
    static constexpr T c3 = T(-0.5);                    // cos(2 pi/3)
    static constexpr T s3 = T(-0.86602540378443864676);  // -sin(2 pi/3)
    static constexpr T c5a = T(0.30901699437494742410);  // cos(2 pi/5)
    static constexpr T c5b = T(-0.80901699437494742410); // cos(4 pi/5)
    static constexpr T s5a = T(-0.95105651629515357212); // -sin(2 pi/5)
    static constexpr T s5b = T(-0.58778525229247312917); // -sin(4 pi/5)
};

// ---- butterflies, in place on x[0..f-1]; the inverse negates every sine ----
// Written as t + i u / t - i u with the forward roles; the inverse exchanges them.
template <bool Inv, class V>
inline V plusIU(V t, V u) {
    return Inv ? subI(t, u) : addI(t, u);
}
template <bool Inv, class V>
inline V minusIU(V t, V u) {
    return Inv ? addI(t, u) : subI(t, u);
}

template <int F, bool Inv, class T, class V>
inline void butterfly(V* x) {
    if constexpr (F == 2) {
        const V y0 = x[0] + x[1], y1 = x[0] - x[1];
        x[0] = y0;
        x[1] = y1;
    } else if constexpr (F == 3) {
        const V a = x[1] + x[2], b = x[1] - x[2];
        const V t = x[0] + a * K<T>::c3;
        const V u = b * K<T>::s3;
        x[0] = x[0] + a;
        x[1] = plusIU<Inv>(t, u);
        x[2] = minusIU<Inv>(t, u);
    } else if constexpr (F == 4) {
        const V a = x[0] + x[2], b = x[0] - x[2], c = x[1] + x[3], d = x[1] - x[3];
        x[0] = a + c;
        x[2] = a - c;
        x[1] = minusIU<Inv>(b, d);
        x[3] = plusIU<Inv>(b, d);
    } else {
        static_assert(F == 5);
        const V a1 = x[1] + x[4], b1 = x[1] - x[4], a2 = x[2] + x[3], b2 = x[2] - x[3];
        const V t1 = (x[0] + a1 * K<T>::c5a) + a2 * K<T>::c5b;
        const V t2 = (x[0] + a1 * K<T>::c5b) + a2 * K<T>::c5a;
        const V u1 = b1 * K<T>::s5a + b2 * K<T>::s5b;
        const V u2 = b1 * K<T>::s5b - b2 * K<T>::s5a;
        x[0] = (x[0] + a1) + a2;
        x[1] = plusIU<Inv>(t1, u1);
        x[4] = minusIU<Inv>(t1, u1);
        x[2] = plusIU<Inv>(t2, u2);
        x[3] = minusIU<Inv>(t2, u2);
    }
}

// The largest odd radix or leaf length of a plan.
constexpr int kMaxOdd = 149;

// Odd radix n (above 5) from the first n entries c_p = exp(-2 pi i p/n) of a
// direct table: pair sums a_k and differences b_k, then for every q the sums
// over k in increasing order, the exponent q k mod n stepped by additions.
template <bool Inv, class T, class V>
inline void butterflyAny(V* x, int n, const T* c) {
    const int h = (n - 1) / 2;
    V a[(kMaxOdd - 1) / 2], b[(kMaxOdd - 1) / 2];
    V y0 = x[0];
    for (int k = 1; k <= h; ++k) {
        a[k - 1] = x[k] + x[n - k];
        b[k - 1] = x[k] - x[n - k];
        y0 = y0 + a[k - 1];
    }
    const V x0 = x[0];
    for (int q = 1; q <= h; ++q) {
        V A = x0, B = V::zero();
        int p = q;
        for (int k = 0; k < h; ++k) {
            A = A + a[k] * c[2 * p];
            B = B + b[k] * c[2 * p + 1];
            p += q;
            if (p >= n) p -= n;
        }
        x[q] = plusIU<Inv>(A, B);
        x[n - q] = minusIU<Inv>(A, B);
    }
    x[0] = y0;
}

// Radix f from a compile-time dispatch: the dedicated butterflies of 2..5,
// the generic one above.
template <bool Inv, class T, class V>
inline void butterflyOf(int f, V* x, const T* radixTable) {
    switch (f) {
        case 2: butterfly<2, Inv, T>(x); break;
        case 3: butterfly<3, Inv, T>(x); break;
        case 4: butterfly<4, Inv, T>(x); break;
        case 5: butterfly<5, Inv, T>(x); break;
        default: butterflyAny<Inv>(x, f, radixTable); break;
    }
}

// One butterfly of radix F (0: the runtime odd radix f with its table) on
// vectors: load(k) gives input k, pre(x, n) and post(x, n) may multiply by
// twiddles before and after the butterfly, put(q, y) stores output q.
template <int F, bool Inv, class T, class V, class Load, class Pre, class Post, class Put>
inline void step(int f, const T* table, Load&& load, Pre&& pre, Post&& post, Put&& put) {
    constexpr int kMax = F ? F : kMaxOdd;
    const int n = F ? F : f;
    V x[kMax];
    for (int k = 0; k < n; ++k) x[k] = load(k);
    pre(x, n);
    if constexpr (F != 0)
        butterfly<F, Inv, T>(x);
    else
        butterflyAny<Inv>(x, n, table);
    post(x, n);
    for (int q = 0; q < n; ++q) put(q, x[q]);
}

// No twiddles.
struct NoTwiddle {
    template <class V>
    void operator()(V*, int) const {}
};

// Calls fn(F) with the radix as a compile-time constant for 2..5 and 0 for
// the generic odd radix.
template <class Fn>
inline void withRadix(int f, Fn&& fn) {
    switch (f) {
        case 2: fn(std::integral_constant<int, 2>{}); break;
        case 3: fn(std::integral_constant<int, 3>{}); break;
        case 4: fn(std::integral_constant<int, 4>{}); break;
        case 5: fn(std::integral_constant<int, 5>{}); break;
        default: fn(std::integral_constant<int, 0>{}); break;
    }
}

// Where a kernel reads and writes complex values: interleaved vectors, or
// split real and imaginary vectors.  Index i is a complex index; a wide
// vector reads its lanes at i and i + d and writes them at i, i + 1.
template <class T>
struct InC {
    const T* p;
    InC at(ptrdiff_t i) const { return {p + 2 * i}; }
    template <class V>
    V get(ptrdiff_t i, ptrdiff_t d) const {
        return V::gather(p + 2 * i, p + 2 * (i + d));
    }
};
template <class T>
struct OutC {
    T* p;
    OutC at(ptrdiff_t i) const { return {p + 2 * i}; }
    template <class V>
    void put(ptrdiff_t i, V y) const {
        y.store(p + 2 * i);
    }
};
template <class T>
struct InSplit {
    const T *re, *im;
    InSplit at(ptrdiff_t i) const { return {re + i, im + i}; }
    template <class V>
    V get(ptrdiff_t i, ptrdiff_t d) const {
        return V::gatherSplit(re, im, i, i + d);
    }
};
template <class T>
struct OutSplit {
    T *re, *im;
    OutSplit at(ptrdiff_t i) const { return {re + i, im + i}; }
    template <class V>
    void put(ptrdiff_t i, V y) const {
        y.storeSplit(re, im, i);
    }
};

}  // namespace nuxs::dft
