// Numerator of a block: out[j] = sum over k of b_k * x[j+N-k], for every
// output whose window lies in the block.  The table repeats each tap across
// a register (real taps), or holds it in the two forms a complex product
// needs (complex taps), so a tap is one aligned load per step that
// multiplies a whole register of outputs.  Every route takes the products in
// the same order (b_N * x[j] first), so all give the same bits.
#include "iir/kernels/kernels.h"
#include "iir/kernels/lanes.h"

namespace nuxs::iir {
namespace {

// What one table slot holds in registers, and the product of a tap with the
// register of samples at x.  kPer: elements per register; kSlot: reals per
// slot.
template <class TT> struct NumOps;

template <class R>
struct RealOps {
    static constexpr int kPer = kLanes<R>;
    static constexpr int kSlot = kLanes<R>;
    struct Tap { V<R> b; };
    static Tap tap(const R* t) { return {L<R>::template load<true>(t)}; }
    static V<R> prod(const Tap& t, const R* x) { return L<R>::mul(t.b, L<R>::template load<false>(x)); }
    static R one(const R* t, R x) { return t[0] * x; }
};
template <> struct NumOps<T32f> : RealOps<float> {};
template <> struct NumOps<T64f> : RealOps<double> {};

// Slot: Re b four times, then -Im b, Im b, -Im b, Im b.
template <> struct NumOps<T32fc> {
    static constexpr int kPer = 2;
    static constexpr int kSlot = 8;
    struct Tap { __m128 re, im; };
    static Tap tap(const float* t) { return {_mm_load_ps(t), _mm_load_ps(t + 4)}; }
    static __m128 prod(const Tap& t, const float* x) {
        using F = L<float>;
        const __m128 v = _mm_loadu_ps(x);
        return F::add(F::mul(v, t.re), F::mul(F::swap(v), t.im));
    }
    static Cx<float> one(const float* t, Cx<float> x) { return Cx<float>{t[0], t[5]} * x; }
};

// Slot: Re b, Im b, Im b, Re b.
template <> struct NumOps<T64fc> {
    static constexpr int kPer = 1;
    static constexpr int kSlot = 4;
    struct Tap { __m128d a, b; };
    static Tap tap(const double* t) { return {_mm_load_pd(t), _mm_load_pd(t + 2)}; }
    static __m128d prod(const Tap& t, const double* x) {
        using D = L<double>;
        const __m128d v = _mm_loadu_pd(x);
        return D::addsub(D::mul(bcast<0>(v), t.a), D::mul(bcast<1>(v), t.b));
    }
    static Cx<double> one(const double* t, Cx<double> x) { return Cx<double>{t[0], t[1]} * x; }
};

// U registers of outputs from j on.
template <class TT, int U>
inline void outputs(const typename TT::Real* x, typename TT::Real* out, const typename TT::Real* tab, int N) {
    using Ops = NumOps<TT>;
    using R = typename TT::Real;
    constexpr int kStep = Ops::kPer * int(TT::kParts);  // reals per register
    V<R> acc[U];
    {
        const auto t = Ops::tap(tab + Ops::kSlot * N);
        for (int u = 0; u < U; ++u) acc[u] = Ops::prod(t, x + u * kStep);
    }
    for (int k = N - 1; k >= 0; --k) {
        const auto t = Ops::tap(tab + Ops::kSlot * k);
        const R* p = x + (N - k) * int(TT::kParts);
        for (int u = 0; u < U; ++u) acc[u] = L<R>::add(acc[u], Ops::prod(t, p + u * kStep));
    }
    for (int u = 0; u < U; ++u) L<R>::template store<true>(out + u * kStep, acc[u]);
}

}  // namespace

template <class TT>
void numerator(const typename TT::Elem* x, typename TT::Elem* out, int count, const typename TT::Real* tab, int N) {
    using Ops = NumOps<TT>;
    using R = typename TT::Real;
    constexpr int P = Ops::kPer;
    const R* xr = reinterpret_cast<const R*>(x);
    R* outr = reinterpret_cast<R*>(out);
    constexpr int kParts = int(TT::kParts);
    int j = 0;
    // Four registers a step hide the latency of each register's chain of adds.
    for (; j + 4 * P <= count; j += 4 * P) outputs<TT, 4>(xr + j * kParts, outr + j * kParts, tab, N);
    for (; j + P <= count; j += P) outputs<TT, 1>(xr + j * kParts, outr + j * kParts, tab, N);
    for (; j < count; ++j) {
        auto acc = Ops::one(tab + Ops::kSlot * N, ld(x + j));
        for (int k = N - 1; k >= 0; --k) acc = acc + Ops::one(tab + Ops::kSlot * k, ld(x + j + N - k));
        out[j] = acc;
    }
}

template void numerator<T32f>(const float*, float*, int, const float*, int);
template void numerator<T64f>(const double*, double*, int, const double*, int);
template void numerator<T32fc>(const Cx<float>*, Cx<float>*, int, const float*, int);
template void numerator<T64fc>(const Cx<double>*, Cx<double>*, int, const double*, int);

}  // namespace nuxs::iir
