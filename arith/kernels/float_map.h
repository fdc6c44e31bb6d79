// The element-wise loop of the floating-point kernels: a vector of elements
// of K scalars (1 real, 2 complex) of type S, an operation that knows one
// element and one 16-byte register, and one loop shape for all of them:
//
//   below Threshold elements      every element through op.elem
//   otherwise                     op.elem until the destination is 16-byte
//                                 aligned (when whole elements can get it
//                                 there), blocks of VecsPerBlock registers,
//                                 op.elem for the tail
//
// Loads are aligned or not by each source's alignment at the first block,
// chosen once; stores are aligned after the head, and large out-of-place
// results bypass the cache.  The operation gives the same bits in op.elem and
// op.vec, so the route never shows in the results.
#pragma once

#include <emmintrin.h>
#include <pmmintrin.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/simd.h"

namespace nuxs::fmap {

// Destinations of at least this many bytes are written with non-temporal
// stores: beyond the second-level cache a result that is written but not
// read soon only costs the read-for-ownership of every line.
constexpr std::size_t kStreamBytes = std::size_t(512) * 1024;

enum class Store { Unaligned, Aligned, Stream };

template <class S> struct Lane;

template <> struct Lane<float> {
    using V = __m128;
    template <bool A> static V load(const float* p) { return simd::load<A>(p); }
    template <Store M> static void store(float* p, V v) {
        if constexpr (M == Store::Stream) _mm_stream_ps(p, v);
        else simd::store<M != Store::Unaligned>(p, v);
    }
    static V dup(float c) { return _mm_set1_ps(c); }
    static V pair(float re, float im) { return _mm_setr_ps(re, im, re, im); }
    static V add(V a, V b) { return _mm_add_ps(a, b); }
    static V sub(V a, V b) { return _mm_sub_ps(a, b); }
    static V mul(V a, V b) { return _mm_mul_ps(a, b); }
    static V swap(V a) { return _mm_shuffle_ps(a, a, _MM_SHUFFLE(2, 3, 0, 1)); }  // (im, re) per complex
    static V addsub(V a, V b) { return _mm_addsub_ps(a, b); }
    static V negOdd(V a) { return _mm_xor_ps(a, _mm_castsi128_ps(_mm_setr_epi32(0, int(0x80000000u), 0, int(0x80000000u)))); }
    static V cmul(V a, V b) { return simd::cmul(a, b); }
};

template <> struct Lane<double> {
    using V = __m128d;
    template <bool A> static V load(const double* p) { return simd::load<A>(p); }
    template <Store M> static void store(double* p, V v) {
        if constexpr (M == Store::Stream) _mm_stream_pd(p, v);
        else simd::store<M != Store::Unaligned>(p, v);
    }
    static V dup(double c) { return _mm_set1_pd(c); }
    static V pair(double re, double im) { return _mm_setr_pd(re, im); }
    static V add(V a, V b) { return _mm_add_pd(a, b); }
    static V sub(V a, V b) { return _mm_sub_pd(a, b); }
    static V mul(V a, V b) { return _mm_mul_pd(a, b); }
    static V swap(V a) { return _mm_shuffle_pd(a, a, 1); }
    static V addsub(V a, V b) { return _mm_addsub_pd(a, b); }
    static V negOdd(V a) { return _mm_xor_pd(a, _mm_castsi128_pd(_mm_setr_epi32(0, 0, 0, int(0x80000000u)))); }
    static V cmul(V a, V b) { return simd::cmul(a, b); }
};

// Calls f(std::bool_constant<b>{}).
template <class F>
inline void withFlag(bool b, F&& f) {
    if (b) f(std::true_type{});
    else f(std::false_type{});
}

// Calls f(std::integral_constant<Store, m>{}).
template <class F>
inline void withStore(Store m, F&& f) {
    switch (m) {
    case Store::Stream: f(std::integral_constant<Store, Store::Stream>{}); break;
    case Store::Aligned: f(std::integral_constant<Store, Store::Aligned>{}); break;
    default: f(std::integral_constant<Store, Store::Unaligned>{}); break;
    }
}

// Loop shape of one kernel.
struct Shape {
    std::size_t threshold;  // blocks from this many elements on
    bool head;              // align the destination with single elements first
};

// Whole blocks [i, end) of scalars-per-element K.  Pointers, index and the
// operation are this function's own values: stores through the vector types
// may alias anything, so state reached through references would be reloaded
// after every store.
template <class S, std::size_t K, std::size_t VecsPerBlock, bool AA, bool BA, Store M, class Op>
void blocks(const S* a, const S* b, S* d, std::size_t i, std::size_t end, const Op& opRef) {
    using L = Lane<S>;
    constexpr std::size_t kStep = 16 / sizeof(S);  // scalars per register
    constexpr std::size_t kBlock = 16 / (K * sizeof(S)) * VecsPerBlock;
    const Op op = opRef;
    for (; i < end; i += kBlock) {
        const S* x = a + i * K;
        S* o = d + i * K;
        for (std::size_t v = 0; v < VecsPerBlock; ++v) {
            if constexpr (Op::kArity == 2)
                L::template store<M>(o + v * kStep, op.vec(L::template load<AA>(x + v * kStep),
                                                           L::template load<BA>(b + i * K + v * kStep)));
            else
                L::template store<M>(o + v * kStep, op.vec(L::template load<AA>(x + v * kStep)));
        }
    }
    if constexpr (M == Store::Stream) _mm_sfence();
}

// The loop.  Op has kArity (1: op(x) of a, 2: op(x, y) of a and b), and
//   void elem(const S* x, [const S* y,] S* out) const   one element, reading
//                                                        all before writing
//   V vec(V x[, V y]) const                              one register
// b is unused for kArity 1.  out may equal a or b (in place).
template <class S, std::size_t K, std::size_t VecsPerBlock, class Op>
void map(Shape shape, const S* a, const S* b, S* d, std::size_t len, const Op& op) {
    constexpr std::size_t kElemBytes = K * sizeof(S);
    constexpr std::size_t kBlock = 16 / kElemBytes * VecsPerBlock;
    const auto one = [&](std::size_t i) {
        if constexpr (Op::kArity == 2) op.elem(a + i * K, b + i * K, d + i * K);
        else op.elem(a + i * K, d + i * K);
    };
    std::size_t i = 0;
    if (len >= shape.threshold && len >= kBlock) {
        const std::uintptr_t mis = std::uintptr_t(d) & 15;
        bool dAligned = mis == 0;
        if (shape.head && !dAligned && mis % kElemBytes == 0) {
            const std::size_t head = (16 - mis) / kElemBytes;
            for (; i < head; ++i) one(i);
            dAligned = true;
        }
        const std::size_t start = i, end = i + (len - i) / kBlock * kBlock;
        const bool inPlace = d == a || (Op::kArity == 2 && d == b);
        const Store mode = !dAligned ? Store::Unaligned
                           : (!inPlace && len >= kStreamBytes / kElemBytes) ? Store::Stream
                                                                             : Store::Aligned;
        const bool aA = simd::aligned16(a + start * K);
        const bool bA = Op::kArity == 2 && simd::aligned16(b + start * K);
        withStore(mode, [&](auto M) {
            withFlag(aA, [&](auto AA) {
                if constexpr (Op::kArity == 1) {
                    blocks<S, K, VecsPerBlock, decltype(AA)::value, false, decltype(M)::value>(a, b, d, start, end, op);
                } else {
                    withFlag(bA, [&](auto BA) {
                        blocks<S, K, VecsPerBlock, decltype(AA)::value, decltype(BA)::value, decltype(M)::value>(
                            a, b, d, start, end, op);
                    });
                }
            });
        });
        i = end;
    }
    for (; i < len; ++i) one(i);
}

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

}  // namespace nuxs::fmap
