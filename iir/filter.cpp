// Block routines in the taps type.  A block of at most 4N samples (4 numBq
// for a cascade) goes sample by sample; a longer one in bulk: the numerator
// of the block into the work buffer, the first outputs through the delay
// line, the recursion four outputs a step, and a new delay line rebuilt
// from the block's last inputs and outputs.  A cascade of complex sections
// does this section by section; one of real sections goes through the
// cascade kernel, which advances several sections together.  x and y may be
// one array: every input is read before its place is written.
#include "iir/iir.h"
#include "iir/kernels/kernels.h"

namespace nuxs::iir {
namespace {

template <class TT>
constexpr int numSlot() {  // reals per numerator table slot
    return TT::kComplex ? 32 / int(sizeof(typename TT::Real)) : 16 / int(sizeof(typename TT::Real));
}
template <class TT>
constexpr int laPerSection() {  // reals of look-ahead table per section
    return TT::kKind == Kind::C32 ? 48 : TT::kKind == Kind::C64 ? 32 : 20;
}

// A short block, sample by sample through the delay line.
template <class E, class Step>
inline void sampleBySample(State* s, const E* x, E* y, int L, Step step) {
    for (int i = 0; i < L; ++i) st(y + i, step(s, ld(x + i)));
}

}  // namespace

template <class TT>
void blockArb(State* s, const typename TT::Elem* x, typename TT::Elem* y, int L) {
    using E = typename TT::Elem;
    using R = typename TT::Real;
    const int N = s->dlyLen;
    if (L <= 4 * N) return sampleBySample(s, x, y, L, stepArb<TT>);
    E* v = static_cast<E*>(s->pWork);
    numerator<TT>(x, v, L - N, static_cast<const R*>(s->pNumTab), N);
    for (int i = 0; i < N; ++i) st(y + i, stepArb<TT>(s, ld(x + i)));
    // The sum over m = 1 .. N - i of c(i+m) z[L-m], from the block's last samples.
    const auto tail = [L, N](const E* c, const E* z, int i) {
        E acc = c[i + 1] * ld(z + L - 1);
        for (int m = 2; m <= N - i; ++m) acc = acc + c[i + m] * ld(z + L - m);
        return acc;
    };
    const E* b = static_cast<const E*>(s->pTaps);
    const E* a = b + N;  // a[k] = a'k
    E* d = static_cast<E*>(s->pDlyLine);
    // d_i = the tail of b' over the inputs, before the recursion overwrites
    // them when x is y ...
    for (int i = 0; i < N; ++i) d[i] = tail(b, x, i);
    recursion<TT>(v, y, L - N, static_cast<const R*>(s->pLookAhead), N);
    // ... less the tail of a' over the unrounded outputs.
    for (int i = 0; i < N; ++i) d[i] = d[i] - tail(a, y, i);
}

template <class TT>
void blockBq(State* s, const typename TT::Elem* x, typename TT::Elem* y, int L) {
    using E = typename TT::Elem;
    using R = typename TT::Real;
    const int B = s->numBq;
    if (L <= 4 * B) return sampleBySample(s, x, y, L, stepBq<TT>);
    if constexpr (!TT::kComplex) {
        cascade<TT>(x, y, L, static_cast<const R*>(s->pTaps), static_cast<R*>(s->pDlyLine),
                    static_cast<const R*>(s->pLookAhead), B);
        return;
    }
    E* v = static_cast<E*>(s->pWork);
    const E* taps = static_cast<const E*>(s->pTaps);
    E* dl = static_cast<E*>(s->pDlyLine);
    const R* num = static_cast<const R*>(s->pNumTab);
    const R* la = static_cast<const R*>(s->pLookAhead);
    for (int k = 0; k < B; ++k) {
        const E* in = k == 0 ? x : y;  // later sections run in place in y
        const E* t = taps + 5 * k;     // b'0, b'1, b'2, a'1, a'2
        E& d0 = dl[2 * k];
        E& d1 = dl[2 * k + 1];
        numerator<TT>(in, v, L - 2, num + 3 * numSlot<TT>() * k, 2);
        const E in0 = ld(in), in1 = ld(in + 1), last = ld(in + L - 1), before = ld(in + L - 2);
        const E y0 = t[0] * in0 + d0;
        const E y1 = ((t[0] * in1 + t[1] * in0) + d1) - t[3] * y0;
        st(y, y0);
        st(y + 1, y1);
        d0 = t[1] * last + t[2] * before;
        d1 = t[2] * last;
        recursion<TT>(v, y, L - 2, la + laPerSection<TT>() * k, 2);
        const E c1 = -t[3], c2 = -t[4];
        d0 = (d0 + c1 * ld(y + L - 1)) + c2 * ld(y + L - 2);
        d1 = d1 + c2 * ld(y + L - 1);
    }
}

template void blockArb<T32f>(State*, const float*, float*, int);
template void blockArb<T64f>(State*, const double*, double*, int);
template void blockArb<T32fc>(State*, const Cx<float>*, Cx<float>*, int);
template void blockArb<T64fc>(State*, const Cx<double>*, Cx<double>*, int);
template void blockBq<T32f>(State*, const float*, float*, int);
template void blockBq<T64f>(State*, const double*, double*, int);
template void blockBq<T32fc>(State*, const Cx<float>*, Cx<float>*, int);
template void blockBq<T64fc>(State*, const Cx<double>*, Cx<double>*, int);

}  // namespace nuxs::iir
