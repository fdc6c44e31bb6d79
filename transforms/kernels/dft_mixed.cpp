// The mixed-radix engine in natural order, interleaved and split, for both
// precisions.  Decimation in time without a reordering pass: the leaves
// gather their inputs from the source through strides and the digit-reversal
// table, every later stage combines its sub-transforms in place, and stage 0
// writes the destination.  Sub-transforms of more than the precision's block
// (2000 points in 32f, 500 in 64f) are worked depth first, one at a time;
// below it the remaining stages run breadth first over the whole block.
//
// Stages vectorise over the butterfly index j (two at a time), whose
// inputs are consecutive; leaves over the leaf index q (strided gathers).
#include "transforms/kernels/dft_engines.h"
#include "transforms/kernels/dft_vec.h"

namespace nuxs::dft {

namespace {

// count blocks of f m values: for every j the inputs in[j + k m], twiddles
// k of group j (none for j = 0), the butterfly, the outputs to out[j + q m]
// (interleaved work, or the split destination of stage 0).  The lanes of a
// wide vector take consecutive j; on short sub-lengths (where j = 0 and the
// tail would leave lanes idle) they take the same j of two blocks instead.
template <int F, bool Inv, class T, class Out>
void stage(int f, const T* in, const Out& out, int m, int count, const T* tw, const T* table) {
    const int n = F ? F : f;
    const ptrdiff_t per = F ? F - 1 : f;  // twiddles per group
    const int k0 = F ? 1 : 0;             // the radix-2..5 groups omit k = 0
    const ptrdiff_t bs = ptrdiff_t(n) * m;
    ptrdiff_t b = 0;
    if constexpr (std::is_same_v<Out, OutC<T>>) {
        if (m < 16) {
            using V = Wide<T>;
            for (; b + 2 <= count; b += 2) {
                const T* ib = in + 2 * b * bs;
                T* ob = out.p + 2 * b * bs;
                for (ptrdiff_t j = 0; j < m; ++j) {
                    step<F, Inv, T, V>(
                        f, table,
                        [&](int k) {
                            const T* p = ib + 2 * (j + ptrdiff_t(k) * m);
                            return V::gather(p, p + 2 * bs);
                        },
                        [&](V* x, int nn) {
                            if (j == 0) return;
                            for (int k = 1; k < nn; ++k) x[k] = twiddle<Inv>(x[k], V::splat(tw + 2 * (per * j + k - k0)));
                        },
                        NoTwiddle{},
                        [&](int q, V y) {
                            T* p = ob + 2 * (j + ptrdiff_t(q) * m);
                            y.scatter(p, p + 2 * bs);
                        });
                }
            }
        }
    }
    for (; b < count; ++b) {
        const T* ib = in + 2 * b * bs;
        const Out ob = out.at(b * bs);
        auto body = [&](auto tag, ptrdiff_t j) {
            using V = decltype(tag);
            step<F, Inv, T, V>(
                f, table, [&](int k) { return V::load(ib + 2 * (j + ptrdiff_t(k) * m)); },
                [&](V* x, int nn) {
                    if (j == 0) return;
                    for (int k = 1; k < nn; ++k) {
                        const T* w = tw + 2 * (per * j + k - k0);
                        x[k] = twiddle<Inv>(x[k], V::gather(w, w + 2 * per));
                    }
                },
                NoTwiddle{}, [&](int q, V y) { ob.put(j + ptrdiff_t(q) * m, y); });
        };
        body(Narrow<T>{}, 0);
        ptrdiff_t j = 1;
        for (; j + Wide<T>::kW <= m; j += Wide<T>::kW) body(Wide<T>{}, j);
        for (; j < m; ++j) body(Narrow<T>{}, j);
    }
}

template <bool Inv, class T, class Out>
void runStage(const Stage<T>& st, const T* in, const Out& out, int count) {
    withRadix(st.factor, [&](auto fc) {
        stage<decltype(fc)::value, Inv, T>(st.factor, in, out, st.subLength, count, st.twiddles, st.radixTable);
    });
}

// count f leaves of length r: leaf (j, q) takes src[d_j + (q + k f) s] and
// writes out[(j f + q) r + k], d_j = digitRev[j].  The lanes of a wide
// vector take two groups j (every q of both) or, for a single group, two q.
template <int F, bool Inv, class T, class Src>
void leaves(int r, const Src& src, ptrdiff_t s, T* out, int f, int count, const Nux32s* digitRev, const T* table) {
    const ptrdiff_t fs = ptrdiff_t(f) * s;
    const ptrdiff_t group = ptrdiff_t(f) * r;  // outputs of one j
    ptrdiff_t j = 0;
    {
        using V = Wide<T>;
        for (; j + 2 <= count; j += 2) {
            const Src sj = src.at(digitRev[j]);
            const ptrdiff_t d = ptrdiff_t(digitRev[j + 1]) - digitRev[j];
            T* oj = out + 2 * j * group;
            for (ptrdiff_t q = 0; q < f; ++q)
                step<F, Inv, T, V>(
                    r, table, [&](int k) { return sj.template get<V>(q * s + k * fs, d); }, NoTwiddle{}, NoTwiddle{},
                    [&](int k, V y) {
                        T* o = oj + 2 * (q * r + k);
                        y.scatter(o, o + 2 * group);
                    });
        }
    }
    for (; j < count; ++j) {
        const Src sj = src.at(digitRev[j]);
        T* oj = out + 2 * j * group;
        auto body = [&](auto tag, ptrdiff_t q) {
            using V = decltype(tag);
            step<F, Inv, T, V>(
                r, table, [&](int k) { return sj.template get<V>(q * s + k * fs, s); }, NoTwiddle{}, NoTwiddle{},
                [&](int k, V y) {
                    T* o = oj + 2 * (q * r + k);
                    y.scatter(o, o + 2 * r);
                });
        };
        ptrdiff_t q = 0;
        for (; q + Wide<T>::kW <= f; q += Wide<T>::kW) body(Wide<T>{}, q);
        for (; q < f; ++q) body(Narrow<T>{}, q);
    }
}

template <bool Inv, class T, class Src>
void runLeaves(const Spec<T>* s, const Src& src, T* out, int count) {
    const Stage<T>& st = s->stages[s->lastStage];
    const int r = st.subLength;
    withRadix(r, [&](auto rc) {
        constexpr int R = decltype(rc)::value;
        // A leaf length is odd: 3, 5 or generic.
        if constexpr (R == 3 || R == 5 || R == 0)
            leaves<R, Inv, T>(r, src, st.stride, out, st.factor, count, s->digitRev,
                              s->stages[s->lastStage + 1].radixTable);
    });
}

// Stages last .. first in place in work (first >= 1), the leaves first.
template <bool Inv, class T, class Src>
void breadthFirst(const Spec<T>* s, const Src& src, T* work, int first) {
    const int last = s->lastStage;
    runLeaves<Inv>(s, src, work, s->stages[last].blockSpan);
    for (int i = last; i >= first; --i)
        runStage<Inv>(s->stages[i], work, OutC<T>{work}, s->stages[i].blockSpan);
}

// The sub-transform of level l whose inputs start at src, written into d.
template <bool Inv, class T, class Src>
void block(const Spec<T>* s, const Src& src, T* d, int l) {
    const Stage<T>& st = s->stages[l];
    const int last = s->lastStage;
    if ((long long)st.factor * st.subLength <= Prec<T>::kBlock && l < last) {
        breadthFirst<Inv>(s, src, d, l);
        return;
    }
    if (l == last) {
        runLeaves<Inv>(s, src, d, 1);
    } else {
        for (int q = 0; q < st.factor; ++q)
            block<Inv>(s, src.at(ptrdiff_t(q) * st.stride), d + 2 * ptrdiff_t(q) * st.subLength, l + 1);
    }
    runStage<Inv>(st, d, OutC<T>{d}, 1);
}

// The whole transform from src into work, stage 0 writing out.
template <bool Inv, class T, class Src, class Out>
void transform(const Spec<T>* s, const Src& src, T* work, const Out& out) {
    const Stage<T>& s0 = s->stages[0];
    const long long l = (long long)s0.factor * s0.subLength;
    const int last = s->lastStage;
    if (last == 0) {
        runLeaves<Inv>(s, src, work, 1);
    } else if (l <= Prec<T>::kBlock) {
        breadthFirst<Inv>(s, src, work, 1);
    } else {
        for (int q = 0; q < s0.factor; ++q) block<Inv>(s, src.at(q), work + 2 * ptrdiff_t(q) * s0.subLength, 1);
    }
    runStage<Inv>(s0, work, out, 1);
}

}  // namespace

template <bool Inv, class T>
void mixedRadix(const Spec<T>* s, const T* src, T* dst, T* buf) {
    // In place the stages run in the buffer and stage 0 writes the destination.
    T* work = src == dst ? buf : dst;
    transform<Inv>(s, InC<T>{src}, work, OutC<T>{dst});
}

template <bool Inv, class T>
void mixedRadixSplit(const Spec<T>* s, const T* sre, const T* sim, T* dre, T* dim, T* buf) {
    transform<Inv>(s, InSplit<T>{sre, sim}, buf, OutSplit<T>{dre, dim});
}

#define NUXS_DFT_MIXED(T, Inv)                                                  \
    template void mixedRadix<Inv, T>(const Spec<T>*, const T*, T*, T*);         \
    template void mixedRadixSplit<Inv, T>(const Spec<T>*, const T*, const T*, T*, T*, T*);
NUXS_DFT_MIXED(float, false)
NUXS_DFT_MIXED(float, true)
NUXS_DFT_MIXED(double, false)
NUXS_DFT_MIXED(double, true)
#undef NUXS_DFT_MIXED

}  // namespace nuxs::dft
