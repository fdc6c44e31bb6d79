// One sample through an IIR state in transposed direct form II, in the taps
// type.  Arbitrary order: y = b'0 x + d[0], then every slot moves one place
// down, d[i] = (b'(i+1) x - a'(i+1) y) + d[i+1], reading the zero slot d[N]
// last; a register of slots a step for real taps, two complex slots a step
// for complex taps of order 4 and more.  A cascade runs its sections in
// order, each on the unrounded output of the one before.  The evaluation
// orders are those of each taps type's table forms.
#include "iir/iir.h"
#include "iir/kernels/lanes.h"

namespace nuxs::iir {
namespace {

template <class R>
inline R* as(void* p) {
    return static_cast<R*>(p);
}

// Slots d[i] for i in [0, N) of real taps, a register of slots a step.
template <class R>
inline void shiftReal(R* d, const R* b, const R* a, R x, R y, int N) {
    using A = L<R>;
    constexpr int W = kLanes<R>;
    const V<R> X = A::dup(x), Y = A::dup(y);
    int i = 0;
    // Slots i + 1 .. i + W are read before slot i .. i + W - 1 are written,
    // and the next step starts past what this one wrote.
    for (; i + W <= N; i += W) {
        const V<R> bx = A::mul(A::template load<false>(b + i + 1), X);
        const V<R> ay = A::mul(A::template load<false>(a + i + 1), Y);
        A::template store<true>(d + i, A::add(A::sub(bx, ay), A::template load<false>(d + i + 1)));
    }
    for (; i < N; ++i) d[i] = (b[i + 1] * x - a[i + 1] * y) + d[i + 1];
}

// Two slots of complex floats a step: the one-sample table holds, per pair
// of taps k, j = k + 1, the broadcast parts of b'k, b'j and the split form of
// (ck, cj), so that b x + c y takes four products and three additions.
inline void shiftC32(Cx<float>* d, const float* one, Cx<float> x, Cx<float> y, int N) {
    const __m128 X = _mm_setr_ps(x.re, x.im, x.re, x.im), Xs = _mm_setr_ps(x.im, x.re, x.im, x.re);
    const __m128 Yr = _mm_set1_ps(y.re), Yi = _mm_set1_ps(y.im);
    float* dr = reinterpret_cast<float*>(d);
    int k = 1;
    for (; k + 1 <= N; k += 2) {
        const float* g = one + 4 + 8 * (k - 1);
        const __m128 bx = _mm_add_ps(_mm_mul_ps(_mm_load_ps(g), X), _mm_mul_ps(_mm_load_ps(g + 4), Xs));
        const __m128 cy = _mm_add_ps(_mm_mul_ps(Yr, _mm_load_ps(g + 8)), _mm_mul_ps(Yi, _mm_load_ps(g + 12)));
        _mm_store_ps(dr + 2 * (k - 1), _mm_add_ps(_mm_add_ps(bx, cy), _mm_loadu_ps(dr + 2 * k)));
    }
    if (k == N) {  // odd N: the last group holds only its first tap
        const float* g = one + 4 + 8 * (k - 1);
        const Cx<float> bk{g[0], g[5]}, ck{g[8], g[9]};
        d[k - 1] = (bk * x + ck * y) + d[k];
    }
}

}  // namespace

template <class TT>
typename TT::Elem stepArb(State* s, typename TT::Elem x) {
    using E = typename TT::Elem;
    using R = typename TT::Real;
    const int N = s->dlyLen;
    const E* b = as<E>(s->pTaps);
    E* d = as<E>(s->pDlyLine);
    if (N == 0) return x * b[0];
    if constexpr (!TT::kComplex) {
        const R y = b[0] * x + d[0];
        shiftReal(d, b, b + N, x, y, N);
        return y;
    } else if constexpr (TT::kKind == Kind::C64) {
        // One-sample table: b'0, then b'k and ck for k = 1..N, in pair-swap form.
        const double* one = as<double>(s->pOneTab);
        const __m128d Xr = _mm_set1_pd(x.re), Xi = _mm_set1_pd(x.im);
        const auto prod = [](const double* t, __m128d zr, __m128d zi) {
            return _mm_addsub_pd(_mm_mul_pd(_mm_load_pd(t), zr), _mm_mul_pd(_mm_load_pd(t + 2), zi));
        };
        double* dr = reinterpret_cast<double*>(d);
        const __m128d Y = _mm_add_pd(prod(one, Xr, Xi), _mm_load_pd(dr));
        const __m128d Yr = bcast<0>(Y), Yi = bcast<1>(Y);
        for (int k = 1; k <= N; ++k) {
            const double* t = one + 4 + 8 * (k - 1);
            _mm_store_pd(dr + 2 * (k - 1), _mm_add_pd(_mm_add_pd(prod(t, Xr, Xi), prod(t + 4, Yr, Yi)), _mm_load_pd(dr + 2 * k)));
        }
        return {_mm_cvtsd_f64(Y), _mm_cvtsd_f64(Yi)};
    } else if (N <= 3) {
        const E y = b[0] * x + d[0];
        for (int i = 0; i < N; ++i) d[i] = (b[i + 1] * x - b[N + i + 1] * y) + d[i + 1];
        return y;
    } else {
        const E b0 = b[0];
        const E y{(b0.re * x.re + d[0].re) - b0.im * x.im, (b0.re * x.im + d[0].im) + b0.im * x.re};
        shiftC32(d, as<float>(s->pOneTab), x, y, N);
        return y;
    }
}

template <class TT>
typename TT::Elem stepBq(State* s, typename TT::Elem x) {
    using E = typename TT::Elem;
    const int B = s->numBq;
    const E* taps = as<E>(s->pTaps);
    E* dl = as<E>(s->pDlyLine);
    for (int k = 0; k < B; ++k) {
        const E* t = taps + 5 * k;  // b'0, b'1, b'2, a'1, a'2
        const E b0 = t[0], b1 = t[1], b2 = t[2];
        const E c1 = -t[3], c2 = -t[4];
        E& d0 = dl[2 * k];
        E& d1 = dl[2 * k + 1];
        E y;
        if constexpr (TT::kKind == Kind::R64) {
            y = b0 * x + d0;
            d0 = b1 * x + (c1 * y + d1);
            d1 = b2 * x + c2 * y;
        } else if constexpr (TT::kKind == Kind::R32) {
            y = b0 * x + d0;
            d0 = (b1 * x + d1) + c1 * y;
            d1 = b2 * x + c2 * y;
        } else if constexpr (TT::kKind == Kind::C64) {
            y = E{(b0.re * x.re + d0.re) - b0.im * x.im, (b0.im * x.re + d0.im) + b0.re * x.im};
            d0 = (d1 + b1 * x) + c1 * y;
            d1 = b2 * x + c2 * y;
        } else if (B >= 5) {
            y = b0 * x + d0;
            d0 = (d1 + b1 * x) + c1 * y;
            d1 = b2 * x + c2 * y;
        } else {
            y = E{(b0.re * x.re + d0.re) - b0.im * x.im, (b0.re * x.im + d0.im) + b0.im * x.re};
            const E ay = t[3] * y;
            d0 = E{((b1.re * x.re + d1.re) - b1.im * x.im) - ay.re, ((b1.re * x.im + d1.im) + b1.im * x.re) - ay.im};
            d1 = b2 * x - t[4] * y;
        }
        x = y;
    }
    return x;
}

template float stepArb<T32f>(State*, float);
template double stepArb<T64f>(State*, double);
template Cx<float> stepArb<T32fc>(State*, Cx<float>);
template Cx<double> stepArb<T64fc>(State*, Cx<double>);
template float stepBq<T32f>(State*, float);
template double stepBq<T64f>(State*, double);
template Cx<float> stepBq<T32fc>(State*, Cx<float>);
template Cx<double> stepBq<T64fc>(State*, Cx<double>);

}  // namespace nuxs::iir
