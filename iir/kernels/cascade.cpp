// A block of a cascade of real biquad sections, the sections of a group
// advanced together: each step takes four samples through every section of
// the group in turn, the output registers of one section being the input of
// the next.  A section run alone over the block is one chain of dependent
// steps; the sections of a group are independent chains, so their steps
// overlap in the processor and the cascade costs what the arithmetic costs
// instead of the sum of the sections' latencies.
//
// Each section forms the same values as the section-by-section route: its
// numerator (b'2 x[j] + b'1 x[j+1]) + b'0 x[j+2], the step's excitation
// E = (z0, z1 + g1 z0, (g1 z1 + g2 z0) + z2, (g2 z1 + g3 z0) + (z3 + g1 z2)),
// the outputs E + (h(0) y[n-1] + h(1) y[n-2]), the last outputs one by one,
// and the delay line rebuilt from the section's last inputs and outputs.
#include "iir/kernels/kernels.h"
#include "iir/kernels/lookahead.h"

namespace nuxs::iir {
namespace {

using namespace lookahead;

template <class R>
using Four = Out<R, 4 / kLanes<R>>;  // four samples in registers

// Four samples from x, and back.
template <class R>
inline Four<R> load4(const R* p) {
    Four<R> o;
    for (int k = 0; k < 4 / kLanes<R>; ++k) o.r[k] = L<R>::template load<false>(p + k * kLanes<R>);
    return o;
}
template <class R>
inline void store4(R* p, const Four<R>& o) {
    for (int k = 0; k < 4 / kLanes<R>; ++k) L<R>::template store<false>(p + k * kLanes<R>, o.r[k]);
}

template <class R>
inline Four<R> times(const Four<R>& a, V<R> c) {
    Four<R> o;
    for (int k = 0; k < 4 / kLanes<R>; ++k) o.r[k] = L<R>::mul(a.r[k], c);
    return o;
}

// The samples one and two places earlier: from the four before (p) and the
// four of the step (c), (p3, c0, c1, c2) and (p2, p3, c0, c1).
inline Four<float> back1(const Four<float>& p, const Four<float>& c) {
    const __m128 t = _mm_shuffle_ps(p.r[0], c.r[0], _MM_SHUFFLE(0, 0, 3, 3));
    return {{_mm_shuffle_ps(t, c.r[0], _MM_SHUFFLE(2, 1, 2, 0))}};
}
inline Four<float> back2(const Four<float>& p, const Four<float>& c) {
    return {{_mm_shuffle_ps(p.r[0], c.r[0], _MM_SHUFFLE(1, 0, 3, 2))}};
}
inline Four<double> back1(const Four<double>& p, const Four<double>& c) {
    return {{_mm_shuffle_pd(p.r[1], c.r[0], 1), _mm_shuffle_pd(c.r[0], c.r[1], 1)}};
}
inline Four<double> back2(const Four<double>& p, const Four<double>& c) { return {{p.r[1], c.r[0]}}; }

// The four values moved up by j places, zeros coming in.
template <int j>
inline Four<float> up(const Four<float>& z) {
    return {{_mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(z.r[0]), 4 * j))}};
}
template <int j>
inline Four<double> up(const Four<double>& z) {
    const __m128d o = _mm_setzero_pd();
    if constexpr (j == 1) return {{_mm_unpacklo_pd(o, z.r[0]), _mm_shuffle_pd(z.r[0], z.r[1], 1)}};
    else if constexpr (j == 2) return {{o, z.r[0]}};
    else return {{o, _mm_unpacklo_pd(o, z.r[0])}};
}

// Lanes of a register set kept where the mask has them.
inline Four<float> keep(const Four<float>& a, const Four<float>& m) { return {{_mm_and_ps(a.r[0], m.r[0])}}; }
inline Four<double> keep(const Four<double>& a, const Four<double>& m) {
    return {{_mm_and_pd(a.r[0], m.r[0]), _mm_and_pd(a.r[1], m.r[1])}};
}
template <class R>
Four<R> laneMask(bool l0, bool l1, bool l2, bool l3) {
    using U = std::conditional_t<sizeof(R) == 4, std::uint32_t, std::uint64_t>;
    alignas(16) U bits[4] = {l0 ? ~U(0) : 0, l1 ? ~U(0) : 0, l2 ? ~U(0) : 0, l3 ? ~U(0) : 0};
    return load4(reinterpret_cast<const R*>(bits));
}

// One section of a group: its constants and the four newest inputs and
// outputs it has seen.
template <class TT>
struct Section {
    using R = typename TT::Real;
    V<R> b0, b1, b2, g1, g2, g3;
    typename Rec<TT>::Row rows[2];
    Four<R> in, out;
};

template <class R>
inline Four<R> lanes23(R a, R b) {  // (0, 0, a, b)
    alignas(16) R v[4] = {0, 0, a, b};
    return load4(v);
}
template <class R>
inline R lane(const Four<R>& o, int i) {
    alignas(16) R v[4];
    store4(v, o);
    return v[i];
}

constexpr int kGroup = 4;  // sections advanced together

// The lanes of the excitation's terms: g1 z(j-1) in lanes 1 and 3, and in
// lane 2; g3 z0 in lane 3.
template <class R>
struct Masks {
    Four<R> odd = laneMask<R>(false, true, false, true), two = laneMask<R>(false, false, true, false),
            three = laneMask<R>(false, false, false, true);
};

// One step of section s on the four inputs v.
template <class TT>
inline void advance(Section<TT>& s, const Four<typename TT::Real>& v, const Masks<typename TT::Real>& m) {
    using R = typename TT::Real;
    const Four<R> z = (times(back2(s.in, v), s.b2) + times(back1(s.in, v), s.b1)) + times(v, s.b0);
    const Four<R> a = times(up<1>(z), s.g1), b = times(up<2>(z), s.g2), c = times(up<3>(z), s.g3);
    const Four<R> e = (b + (keep(a, m.two) + keep(c, m.three))) + (z + keep(a, m.odd));
    s.in = v;
    s.out = e + newest<TT, 2>(s.rows, s.out);
}

// The steps of G sections, four samples each, skewed by kSkew rounds per
// section: in round t section g takes step t - kSkew g, on the output that
// section g - 1 made kSkew rounds before (kept in a ring of four steps).  A
// section's input takes about as long to form as kSkew of its steps, so each
// round's sections find their inputs ready and the steps of all sections
// overlap; one round of skew would leave every section waiting on the one
// before it.
constexpr int kSkew = 3;

template <class TT, int G>
void rounds(Section<TT>* group, const typename TT::Real* in, typename TT::Real* y, int nSteps) {
    using R = typename TT::Real;
    Section<TT> sec[G];
    for (int g = 0; g < G; ++g) sec[g] = group[g];
    const Masks<R> masks;
    Four<R> ring[G][4];
    const auto round = [&](int t, auto active) {
#pragma GCC unroll 4
        for (int g = G - 1; g >= 0; --g) {
            const int step = t - kSkew * g;
            if (!active(step)) continue;
            advance(sec[g], g == 0 ? load4(in + 2 + 4 * step) : ring[g - 1][step & 3], masks);
            if (g == G - 1) store4(y + 2 + 4 * step, sec[g].out);
            else ring[g][step & 3] = sec[g].out;
        }
    };
    const auto some = [&](int step) { return step >= 0 && step < nSteps; };
    const auto all = [](int) { return true; };
    const int lag = kSkew * (G - 1);
    int t = 0;
    for (; t < lag && t < nSteps + lag; ++t) round(t, some);
    for (; t < nSteps; ++t) round(t, all);
    for (; t < nSteps + lag; ++t) round(t, some);
    for (int g = 0; g < G; ++g) group[g] = sec[g];
}

}  // namespace

template <class TT>
void cascade(const typename TT::Real* x, typename TT::Real* y, int len, const typename TT::Real* taps,
             typename TT::Real* dly, const typename TT::Real* la, int B) {
    using R = typename TT::Real;
    using Q = Rec<TT>;
    const int nSteps = (len - 2) / 4;
    for (int k0 = 0; k0 < B; k0 += kGroup) {
        const int G = B - k0 < kGroup ? B - k0 : kGroup;
        const R* in = k0 == 0 ? x : y;  // later groups run in place in y
        Section<TT> sec[kGroup];
        // Heads: the first two outputs of each section from its delay line.
        R in0 = ld(in), in1 = ld(in + 1);
        for (int g = 0; g < G; ++g) {
            const R* t = taps + 5 * (k0 + g);
            const R* h = la + 20 * (k0 + g);
            R* d = dly + 2 * (k0 + g);
            Section<TT>& s = sec[g];
            s.b0 = L<R>::dup(t[0]), s.b1 = L<R>::dup(t[1]), s.b2 = L<R>::dup(t[2]);
            s.g1 = L<R>::dup(h[0]), s.g2 = L<R>::dup(h[1]), s.g3 = L<R>::dup(h[2]);
            s.rows[0] = Q::row(h, 0), s.rows[1] = Q::row(h, 1);
            const R y0 = t[0] * in0 + d[0];
            const R y1 = ((t[0] * in1 + t[1] * in0) + d[1]) - t[3] * y0;
            s.in = lanes23(in0, in1);
            s.out = lanes23(y0, y1);
            in0 = y0, in1 = y1;
        }
        st(y, in0);
        st(y + 1, in1);
        switch (G) {
        case 1: rounds<TT, 1>(sec, in, y, nSteps); break;
        case 2: rounds<TT, 2>(sec, in, y, nSteps); break;
        case 3: rounds<TT, 3>(sec, in, y, nSteps); break;
        default: rounds<TT, 4>(sec, in, y, nSteps); break;
        }
        // The last outputs one by one, and each section's new delay line from
        // its last two inputs and outputs.
        R hin[kGroup][2], hout[kGroup][2];
        for (int g = 0; g < G; ++g) {
            hin[g][0] = lane(sec[g].in, 2), hin[g][1] = lane(sec[g].in, 3);
            hout[g][0] = lane(sec[g].out, 2), hout[g][1] = lane(sec[g].out, 3);
        }
        for (int m = 2 + 4 * nSteps; m < len; ++m) {
            R v = ld(in + m);
            for (int g = 0; g < G; ++g) {
                const R* t = taps + 5 * (k0 + g);
                const R* h = la + 20 * (k0 + g);
                const R z = (t[2] * hin[g][0] + t[1] * hin[g][1]) + t[0] * v;
                const R o = (h[4] * hout[g][0] + h[0] * hout[g][1]) + z;
                hin[g][0] = hin[g][1], hin[g][1] = v;
                hout[g][0] = hout[g][1], hout[g][1] = o;
                v = o;
            }
            st(y + m, v);
        }
        for (int g = 0; g < G; ++g) {
            const R* t = taps + 5 * (k0 + g);
            R* d = dly + 2 * (k0 + g);
            const R c1 = -t[3], c2 = -t[4];
            d[0] = t[1] * hin[g][1] + t[2] * hin[g][0];
            d[1] = t[2] * hin[g][1];
            d[0] = (d[0] + c1 * hout[g][1]) + c2 * hout[g][0];
            d[1] = d[1] + c2 * hout[g][1];
        }
    }
}

template void cascade<T32f>(const float*, float*, int, const float*, float*, const float*, int);
template void cascade<T64f>(const double*, double*, int, const double*, double*, const double*, int);

}  // namespace nuxs::iir
