// The recursive half of a block, y[n] = v[n] + c1*y[n-1] + ... + cN*y[n-N],
// produced S outputs a step (S = 4; 2 for complex doubles) from the
// look-ahead table: row i holds the weights of the past output y[n-1-i] in
// the step's S outputs, so the outputs of a step do not wait for each other
// and only consecutive steps are chained.
//
// A step is y = (E + older rows) + newest rows, where E is the step's
// excitation: its numerator values weighted by the impulse response of 1/A,
//   E0 = v0, E1 = v1 + g1 v0, E2 = (g1 v1 + g2 v0) + v2,
//   E3 = (g2 v1 + g3 v0) + (v3 + g1 v2).
// E depends on no output, so a first pass computes it for all full steps in
// place, several steps per register; the chain from step to step is then one
// product and two additions deep.  The newest S outputs stay in registers;
// older ones are read back from y.  Only nonzero weights are multiplied, so
// an infinite or NaN value reaches no output computed before it.
#include "iir/kernels/kernels.h"
#include "iir/kernels/lookahead.h"

namespace nuxs::iir {
namespace {

using namespace lookahead;

// ---- the excitation pass (S = 4 kinds) ----

// One step's E from its four numerator values, in place.
template <class E>
inline void exciteOne(E* v, E g1, E g2, E g3) {
    const E z0 = v[0], z1 = v[1], z2 = v[2], z3 = v[3];
    v[1] = z1 + g1 * z0;
    v[2] = (g1 * z1 + g2 * z0) + z2;
    v[3] = (g2 * z1 + g3 * z0) + (z3 + g1 * z2);
}

// E of the columns: Zj holds value j of several steps.
template <class R, class M1, class M2, class M3>
inline void exciteCols(V<R>& Z1, V<R>& Z2, V<R>& Z3, V<R> Z0, const M1& g1, const M2& g2, const M3& g3) {
    using A = L<R>;
    const V<R> e1 = A::add(Z1, g1(Z0));
    const V<R> e2 = A::add(A::add(g1(Z1), g2(Z0)), Z2);
    const V<R> e3 = A::add(A::add(g2(Z1), g3(Z0)), A::add(Z3, g1(Z2)));
    Z1 = e1;
    Z2 = e2;
    Z3 = e3;
}

void excite(float* v, int steps, const float* la) {
    const float g1 = la[0], g2 = la[1], g3 = la[2];
    const __m128 G1 = _mm_set1_ps(g1), G2 = _mm_set1_ps(g2), G3 = _mm_set1_ps(g3);
    const auto m1 = [&](__m128 z) { return _mm_mul_ps(G1, z); };
    const auto m2 = [&](__m128 z) { return _mm_mul_ps(G2, z); };
    const auto m3 = [&](__m128 z) { return _mm_mul_ps(G3, z); };
    int s = 0;
    for (; s + 4 <= steps; s += 4) {
        float* p = v + 4 * s;
        __m128 a = _mm_load_ps(p), b = _mm_load_ps(p + 4), c = _mm_load_ps(p + 8), d = _mm_load_ps(p + 12);
        _MM_TRANSPOSE4_PS(a, b, c, d);
        exciteCols<float>(b, c, d, a, m1, m2, m3);
        _MM_TRANSPOSE4_PS(a, b, c, d);
        _mm_store_ps(p, a), _mm_store_ps(p + 4, b), _mm_store_ps(p + 8, c), _mm_store_ps(p + 12, d);
    }
    for (; s < steps; ++s) exciteOne(v + 4 * s, g1, g2, g3);
}

void excite(double* v, int steps, const double* la) {
    const double g1 = la[0], g2 = la[1], g3 = la[2];
    const __m128d G1 = _mm_set1_pd(g1), G2 = _mm_set1_pd(g2), G3 = _mm_set1_pd(g3);
    const auto m1 = [&](__m128d z) { return _mm_mul_pd(G1, z); };
    const auto m2 = [&](__m128d z) { return _mm_mul_pd(G2, z); };
    const auto m3 = [&](__m128d z) { return _mm_mul_pd(G3, z); };
    int s = 0;
    for (; s + 2 <= steps; s += 2) {
        double* p = v + 4 * s;
        const __m128d a01 = _mm_load_pd(p), a23 = _mm_load_pd(p + 2), b01 = _mm_load_pd(p + 4), b23 = _mm_load_pd(p + 6);
        __m128d z0 = _mm_unpacklo_pd(a01, b01), z1 = _mm_unpackhi_pd(a01, b01);
        __m128d z2 = _mm_unpacklo_pd(a23, b23), z3 = _mm_unpackhi_pd(a23, b23);
        exciteCols<double>(z1, z2, z3, z0, m1, m2, m3);
        _mm_store_pd(p, _mm_unpacklo_pd(z0, z1)), _mm_store_pd(p + 2, _mm_unpacklo_pd(z2, z3));
        _mm_store_pd(p + 4, _mm_unpackhi_pd(z0, z1)), _mm_store_pd(p + 6, _mm_unpackhi_pd(z2, z3));
    }
    for (; s < steps; ++s) exciteOne(v + 4 * s, g1, g2, g3);
}

void excite(Cx<float>* v, int steps, const float* la) {
    // g1 = h0(0), g2 = h1(0), g3 = h2(0): row 0 holds them first.
    const Cx<float> g1{la[0], la[1]}, g2{la[2], la[3]}, g3{la[8], la[9]};
    const __m128 G1 = _mm_setr_ps(g1.re, g1.im, g1.re, g1.im), G2 = _mm_setr_ps(g2.re, g2.im, g2.re, g2.im),
                 G3 = _mm_setr_ps(g3.re, g3.im, g3.re, g3.im);
    const auto m1 = [&](__m128 z) { return simd::cmul(z, G1); };
    const auto m2 = [&](__m128 z) { return simd::cmul(z, G2); };
    const auto m3 = [&](__m128 z) { return simd::cmul(z, G3); };
    int s = 0;
    for (; s + 2 <= steps; s += 2) {
        float* p = reinterpret_cast<float*>(v + 4 * s);
        const __m128 a01 = _mm_load_ps(p), a23 = _mm_load_ps(p + 4), b01 = _mm_load_ps(p + 8), b23 = _mm_load_ps(p + 12);
        __m128 z0 = _mm_movelh_ps(a01, b01), z1 = _mm_movehl_ps(b01, a01);
        __m128 z2 = _mm_movelh_ps(a23, b23), z3 = _mm_movehl_ps(b23, a23);
        exciteCols<float>(z1, z2, z3, z0, m1, m2, m3);
        _mm_store_ps(p, _mm_movelh_ps(z0, z1)), _mm_store_ps(p + 4, _mm_movelh_ps(z2, z3));
        _mm_store_ps(p + 8, _mm_movehl_ps(z1, z0)), _mm_store_ps(p + 12, _mm_movehl_ps(z3, z2));
    }
    for (; s < steps; ++s) exciteOne(v + 4 * s, g1, g2, g3);
}

// ---- the steps ----

// nSteps steps from y[N] on.  M = min(N, S) is the number of rows taken from
// registers; Older tells whether rows beyond them exist (N > S).
template <class TT, int M, bool Older>
void steps(typename TT::Elem* v, typename TT::Elem* y, int nSteps, const typename TT::Real* la, int N) {
    using Q = Rec<TT>;
    using R = typename TT::Real;
    using E = typename TT::Elem;
    constexpr int S = Q::S;
    constexpr int P = int(TT::kParts);
    typename Q::Row rows[M];
    for (int i = 0; i < M; ++i) rows[i] = Q::row(la, i);
    // The newest S outputs before the first step (zeros where N < S).
    typename Q::O prev;
    {
        alignas(16) E start[S] = {};
        for (int j = 0; j < M; ++j) start[S - 1 - j] = ld(y + N - 1 - j);
        prev = loadOut<TT>(reinterpret_cast<const R*>(start));
    }
    R* yr = reinterpret_cast<R*>(y);
    const R* vr = reinterpret_cast<const R*>(v);
    for (int s = 0; s < nSteps; ++s) {
        const int n = N + S * s;
        typename Q::O e = loadOut<TT>(vr + P * S * s);
        if constexpr (Older) {
            typename Q::O old = Q::prod(Q::row(la, N - 1), Q::fromMem(yr, n - N));
            for (int i = N - 2; i >= M; --i) old = old + Q::prod(Q::row(la, i), Q::fromMem(yr, n - 1 - i));
            e = e + old;
        }
        const typename Q::O out = e + newest<TT, M>(rows, prev);
        storeOut<TT>(yr + P * n, out);
        prev = out;
    }
}

// Excitation of the complex-double steps: E0 = v0, E1 = v1 + g1 v0.
void exciteC64(Cx<double>* v, int steps, const double* la) {
    const Cx<double> g1{la[0], la[1]};
    for (int s = 0; s < steps; ++s) v[2 * s + 1] = v[2 * s + 1] + g1 * v[2 * s];
}

}  // namespace

template <class TT>
void recursion(typename TT::Elem* v, typename TT::Elem* y, int count, const typename TT::Real* la, int N) {
    using Q = Rec<TT>;
    constexpr int S = Q::S;
    const int nSteps = count / S;
    if constexpr (TT::kKind == Kind::C64) exciteC64(v, nSteps, la);
    else excite(v, nSteps, la);
    if constexpr (S == 4) {
        switch (N) {
        case 1: steps<TT, 1, false>(v, y, nSteps, la, N); break;
        case 2: steps<TT, 2, false>(v, y, nSteps, la, N); break;
        case 3: steps<TT, 3, false>(v, y, nSteps, la, N); break;
        case 4: steps<TT, 4, false>(v, y, nSteps, la, N); break;
        default: steps<TT, 4, true>(v, y, nSteps, la, N); break;
        }
    } else {
        switch (N) {
        case 1: steps<TT, 1, false>(v, y, nSteps, la, N); break;
        case 2: steps<TT, 2, false>(v, y, nSteps, la, N); break;
        default: steps<TT, 2, true>(v, y, nSteps, la, N); break;
        }
    }
    // The outputs left over, one by one, from the oldest term to the newest.
    for (int k = nSteps * S; k < count; ++k) {
        const int m = N + k;
        auto acc = Q::coef(la, N) * ld(y + m - N);
        for (int d = N - 1; d >= 1; --d) acc = acc + Q::coef(la, d) * ld(y + m - d);
        st(y + m, acc + v[k]);
    }
}

template void recursion<T32f>(float*, float*, int, const float*, int);
template void recursion<T64f>(double*, double*, int, const double*, int);
template void recursion<T32fc>(Cx<float>*, Cx<float>*, int, const float*, int);
template void recursion<T64fc>(Cx<double>*, Cx<double>*, int, const double*, int);

}  // namespace nuxs::iir
