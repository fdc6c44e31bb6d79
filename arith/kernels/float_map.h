// The element-wise operations of the floating-point arithmetic kernels, in
// the element/register form that simd::map runs (core/simd.h): each gives
// the same bits in elem() and vec(), so the route never shows in the results.
#pragma once

#include <emmintrin.h>
#include <pmmintrin.h>

#include <cstddef>

#include "core/simd.h"

namespace nuxs::arith {

using simd::Lane;
using simd::map;
using simd::Shape;

// ---- the operations --------------------------------------------------------------
// Real and complex parts of a vector-with-vector operation are independent for
// Add and Sub, so one body serves K = 1 and K = 2.
template <class S, std::size_t K>
struct AddOp {
    static constexpr int kArity = 2;
    void elem(const S* x, const S* y, S* o) const {
        S r[K];
        for (std::size_t k = 0; k < K; ++k) r[k] = x[k] + y[k];
        for (std::size_t k = 0; k < K; ++k) o[k] = r[k];
    }
    auto vec(typename Lane<S>::V x, typename Lane<S>::V y) const { return Lane<S>::add(x, y); }
};

// Second operand minus the first.
template <class S, std::size_t K>
struct SubOp {
    static constexpr int kArity = 2;
    void elem(const S* x, const S* y, S* o) const {
        S r[K];
        for (std::size_t k = 0; k < K; ++k) r[k] = y[k] - x[k];
        for (std::size_t k = 0; k < K; ++k) o[k] = r[k];
    }
    auto vec(typename Lane<S>::V x, typename Lane<S>::V y) const { return Lane<S>::sub(y, x); }
};

template <class S>
struct MulOp {
    static constexpr int kArity = 2;
    void elem(const S* x, const S* y, S* o) const { o[0] = x[0] * y[0]; }
    auto vec(typename Lane<S>::V x, typename Lane<S>::V y) const { return Lane<S>::mul(x, y); }
};

// The complex product (a, b)(c, d) = (fl(fl(ac) - fl(bd)), fl(fl(bc) + fl(ad))).
template <class S>
inline void cmulElem(S a, S b, S c, S d, S* o) {
    const S re = a * c - b * d;
    const S im = b * c + a * d;
    o[0] = re;
    o[1] = im;
}

template <class S>
struct CMulOp {
    static constexpr int kArity = 2;
    void elem(const S* x, const S* y, S* o) const { cmulElem(x[0], x[1], y[0], y[1], o); }
    auto vec(typename Lane<S>::V x, typename Lane<S>::V y) const { return Lane<S>::cmul(x, y); }
};

// x * conj(y): (fl(fl(ac) + fl(bd)), fl(fl(bc) - fl(ad))).  Negating y's
// imaginary part is exact, so the complex product of x and conj(y) rounds the same.
template <class S>
struct CMulConjOp {
    static constexpr int kArity = 2;
    void elem(const S* x, const S* y, S* o) const {
        const S re = x[0] * y[0] + x[1] * y[1];
        const S im = x[1] * y[0] - x[0] * y[1];
        o[0] = re;
        o[1] = im;
    }
    auto vec(typename Lane<S>::V x, typename Lane<S>::V y) const { return Lane<S>::cmul(x, Lane<S>::negOdd(y)); }
};

// Operations with a constant (c0, c1): c1 is the imaginary part for K = 2.
template <class S, std::size_t K>
struct ConstBase {
    using V = typename Lane<S>::V;
    static constexpr int kArity = 1;
    S c[K];
    V cv;
    ConstBase(S re, S im) : c{}, cv(K == 1 ? Lane<S>::dup(re) : Lane<S>::pair(re, im)) {
        c[0] = re;
        if constexpr (K == 2) c[1] = im;
    }
};

template <class S, std::size_t K>
struct AddCOp : ConstBase<S, K> {
    using ConstBase<S, K>::ConstBase;
    void elem(const S* x, S* o) const {
        for (std::size_t k = 0; k < K; ++k) o[k] = x[k] + this->c[k];
    }
    auto vec(typename Lane<S>::V x) const { return Lane<S>::add(x, this->cv); }
};

template <class S, std::size_t K>
struct SubCOp : ConstBase<S, K> {
    using ConstBase<S, K>::ConstBase;
    void elem(const S* x, S* o) const {
        for (std::size_t k = 0; k < K; ++k) o[k] = x[k] - this->c[k];
    }
    auto vec(typename Lane<S>::V x) const { return Lane<S>::sub(x, this->cv); }
};

template <class S, std::size_t K>
struct SubCRevOp : ConstBase<S, K> {
    using ConstBase<S, K>::ConstBase;
    void elem(const S* x, S* o) const {
        for (std::size_t k = 0; k < K; ++k) o[k] = this->c[k] - x[k];
    }
    auto vec(typename Lane<S>::V x) const { return Lane<S>::sub(this->cv, x); }
};

template <class S>
struct MulCOp : ConstBase<S, 1> {
    using ConstBase<S, 1>::ConstBase;
    void elem(const S* x, S* o) const { o[0] = x[0] * this->c[0]; }
    auto vec(typename Lane<S>::V x) const { return Lane<S>::mul(x, this->cv); }
};

// The element times (c, c) plus its swapped parts times (-d, d): the same
// roundings as the complex product, with the constant's registers made once.
template <class S>
struct CMulCOp {
    using V = typename Lane<S>::V;
    static constexpr int kArity = 1;
    S re, im;
    V vre, vim;
    CMulCOp(S c, S d) : re(c), im(d), vre(Lane<S>::dup(c)), vim(Lane<S>::dup(d)) {}
    void elem(const S* x, S* o) const { cmulElem(x[0], x[1], re, im, o); }
    V vec(V x) const { return Lane<S>::addsub(Lane<S>::mul(x, vre), Lane<S>::mul(Lane<S>::swap(x), vim)); }
};

}  // namespace nuxs::arith
