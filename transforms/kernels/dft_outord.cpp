// The out-of-order mixed-radix engine, for both precisions.  The forward
// transform runs the leaf length first over the whole vector, then the
// stages from the last to the first, each block of a stage multiplying by one
// twiddle group (the plan stores the groups in digit-reversed order), so no
// pass reorders data and everything after the first step runs in place in
// the destination.  The inverse is the transpose: stages first to last, each
// butterfly followed by its block's conjugate twiddles, the leaf length last.
#include "transforms/kernels/dft_engines.h"
#include "transforms/kernels/dft_vec.h"

namespace nuxs::dft {

namespace {

// Blocks first .. first + count - 1 of one stage of span `span`: block b
// covers f span values from b f span, butterfly j takes in[b f span + j + k span].
template <int F, bool Inv, class T>
void stage(int f, const T* in, T* out, ptrdiff_t span, ptrdiff_t first, ptrdiff_t count, const T* tw,
           const T* table) {
    const int n = F ? F : f;
    const ptrdiff_t per = F ? F - 1 : f;
    const int k0 = F ? 1 : 0;
    const ptrdiff_t bs = ptrdiff_t(n) * span;
    // Twiddle k of the lanes' groups: the generic kernel skips block 0,
    // whose factors are all 1; the others multiply by the stored ones.
    auto apply = [&](auto* x, int nn, auto w) {
        for (int k = 1; k < nn; ++k) x[k] = twiddle<Inv>(x[k], w(k));
    };
    auto runBlockAt = [&](auto tag, ptrdiff_t b, ptrdiff_t j) {
        using V = decltype(tag);
        const T* g = tw + 2 * per * b;
        const bool skip = F == 0 && b == 0;
        auto w = [&](int k) { return V::splat(g + 2 * (k - k0)); };
        const T* ib = in + 2 * (b * bs + j);
        T* ob = out + 2 * (b * bs + j);
        step<F, Inv, T, V>(
            f, table, [&](int k) { return V::load(ib + 2 * k * span); },
            [&](V* x, int nn) {
                if (!Inv && !skip) apply(x, nn, w);
            },
            [&](V* x, int nn) {
                if (Inv && !skip) apply(x, nn, w);
            },
            [&](int q, V y) { y.store(ob + 2 * q * span); });
    };
    ptrdiff_t b = first;
    const ptrdiff_t end = first + count;
    if (span == 1) {
        // One butterfly per block: the lanes take two blocks.
        using V = Wide<T>;
        if (F == 0 && b == 0) runBlockAt(Narrow<T>{}, b++, 0);
        for (; b + 2 <= end; b += 2) {
            const T* g = tw + 2 * per * b;
            auto w = [&](int k) {
                const T* p = g + 2 * (k - k0);
                return V::gather(p, p + 2 * per);
            };
            const T* ib = in + 2 * b * n;
            T* ob = out + 2 * b * n;
            step<F, Inv, T, V>(
                f, table, [&](int k) { return V::gather(ib + 2 * k, ib + 2 * (k + n)); },
                [&](V* x, int nn) {
                    if (!Inv) apply(x, nn, w);
                },
                [&](V* x, int nn) {
                    if (Inv) apply(x, nn, w);
                },
                [&](int q, V y) { y.scatter(ob + 2 * q, ob + 2 * (q + n)); });
        }
        for (; b < end; ++b) runBlockAt(Narrow<T>{}, b, 0);
        return;
    }
    for (; b < end; ++b) {
        ptrdiff_t j = 0;
        for (; j + Wide<T>::kW <= span; j += Wide<T>::kW) runBlockAt(Wide<T>{}, b, j);
        for (; j < span; ++j) runBlockAt(Narrow<T>{}, b, j);
    }
}

template <bool Inv, class T>
void runStage(const Stage<T>& st, const T* in, T* out, ptrdiff_t span, ptrdiff_t first, ptrdiff_t count) {
    withRadix(st.factor, [&](auto fc) {
        stage<decltype(fc)::value, Inv, T>(st.factor, in, out, span, first, count, st.twiddles, st.radixTable);
    });
}

// The leaf-length step: for t < mm, the r values in[t + k mm] to out[t + k mm].
template <bool Inv, class T>
void leafStep(const Spec<T>* s, const T* in, T* out) {
    const Stage<T>& st = s->stages[s->lastStage];
    const int r = st.subLength;
    const ptrdiff_t mm = ptrdiff_t(st.factor) * st.stride;  // L / r
    const T* table = s->stages[s->lastStage + 1].radixTable;
    withRadix(r, [&](auto rc) {
        constexpr int R = decltype(rc)::value;
        if constexpr (R == 3 || R == 5 || R == 0) {
            auto body = [&](auto tag, ptrdiff_t t) {
                using V = decltype(tag);
                step<R, Inv, T, V>(
                    r, table, [&](int k) { return V::load(in + 2 * (t + k * mm)); }, NoTwiddle{}, NoTwiddle{},
                    [&](int k, V y) { y.store(out + 2 * (t + k * mm)); });
            };
            ptrdiff_t t = 0;
            for (; t + Wide<T>::kW <= mm; t += Wide<T>::kW) body(Wide<T>{}, t);
            for (; t < mm; ++t) body(Narrow<T>{}, t);
        }
    });
}

// Block o of n points at level l and the levels below it, in place in d.
template <class T>
void blockFwd(const Spec<T>* s, T* d, ptrdiff_t n, ptrdiff_t o, int l) {
    const Stage<T>& st = s->stages[l];
    if (n > Prec<T>::kBlock && l > 1) {
        runStage<false>(st, d, d, n / st.factor, o * st.blockSpan, st.blockSpan);
        for (int q = 0; q < st.factor; ++q) blockFwd(s, d, n / st.factor, o * st.factor + q, l - 1);
        return;
    }
    for (int i = l; i >= 0; --i) {
        const Stage<T>& si = s->stages[i];
        n /= si.factor;
        runStage<false>(si, d, d, n, o * si.blockSpan, si.blockSpan);
    }
}

template <class T>
void blockInv(const Spec<T>* s, const T* src, T* d, ptrdiff_t n, ptrdiff_t o, int l) {
    const Stage<T>& st = s->stages[l];
    if (n > Prec<T>::kBlock && l >= 2) {
        for (int q = 0; q < st.factor; ++q) blockInv(s, src, d, n / st.factor, o * st.factor + q, l - 1);
        runStage<true>(st, d, d, n / st.factor, o * st.blockSpan, st.blockSpan);
        return;
    }
    ptrdiff_t span = 1;
    for (int i = 0; i <= l; ++i) {
        const Stage<T>& si = s->stages[i];
        runStage<true>(si, i == 0 ? src : d, d, span, o * si.blockSpan, si.blockSpan);
        span *= si.factor;
    }
}

}  // namespace

template <bool Inv, class T>
void outOfOrder(const Spec<T>* s, const T* src, T* dst, T*) {
    const int last = s->lastStage;
    const Stage<T>& sl = s->stages[last];
    const ptrdiff_t r = sl.subLength;
    const ptrdiff_t mm = ptrdiff_t(sl.factor) * sl.stride;
    const bool deep = mm * r > Prec<T>::kBlock && last >= 2;
    if constexpr (!Inv) {
        leafStep<false>(s, src, dst);
        if (deep) {
            for (ptrdiff_t q = 0; q < r; ++q) blockFwd(s, dst, mm, q, last);
        } else {
            for (int i = last; i >= 0; --i)
                runStage<false>(s->stages[i], dst, dst, s->stages[i].stride, 0, s->stages[i].subLength);
        }
    } else {
        if (deep) {
            for (ptrdiff_t q = 0; q < r; ++q) blockInv(s, src, dst, mm, q, last);
        } else {
            for (int i = 0; i <= last; ++i)
                runStage<true>(s->stages[i], i == 0 ? src : dst, dst, s->stages[i].stride, 0,
                               s->stages[i].subLength);
        }
        leafStep<true>(s, dst, dst);
    }
}

template void outOfOrder<false, float>(const Spec<float>*, const float*, float*, float*);
template void outOfOrder<true, float>(const Spec<float>*, const float*, float*, float*);
template void outOfOrder<false, double>(const Spec<double>*, const double*, double*, double*);
template void outOfOrder<true, double>(const Spec<double>*, const double*, double*, double*);

}  // namespace nuxs::dft
