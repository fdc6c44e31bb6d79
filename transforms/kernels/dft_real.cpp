// Real data: the mixed-radix engine of odd length N (every intermediate
// spectrum half-complex: Y(0), then Re Y(k), Im Y(k) for k <= (n-1)/2, so
// each array holds N values), and the split steps that turn a half-length
// complex transform into the Perm spectrum of an even length and back.
// Both precisions.
//
// The stages cannot work in place, so a breadth-first pass alternates
// between two arrays; the inverse runs the stages in the opposite order and
// ends in leaves that scatter real samples through the digit reversal.
#include "transforms/kernels/dft_engines.h"
#include "transforms/kernels/dft_vec.h"

namespace nuxs::dft {

namespace {

// ---- real leaves: n reals x[] <-> half-complex y[] ----

template <class T>
void leafFwd(int n, const T* x, T* y, const T* c) {
    if (n == 3) {
        const T a = x[1] + x[2];
        y[0] = x[0] + a;
        y[1] = x[0] + K<T>::c3 * a;
        y[2] = K<T>::s3 * (x[1] - x[2]);
        return;
    }
    if (n == 5) {
        const T a1 = x[1] + x[4], b1 = x[1] - x[4], a2 = x[2] + x[3], b2 = x[2] - x[3];
        y[0] = (x[0] + a1) + a2;
        y[1] = (x[0] + K<T>::c5a * a1) + K<T>::c5b * a2;
        y[2] = K<T>::s5a * b1 + K<T>::s5b * b2;
        y[3] = (x[0] + K<T>::c5b * a1) + K<T>::c5a * a2;
        y[4] = K<T>::s5b * b1 - K<T>::s5a * b2;
        return;
    }
    const int h = (n - 1) / 2;
    T a[(kMaxOdd - 1) / 2], b[(kMaxOdd - 1) / 2];
    T y0 = x[0];
    for (int k = 1; k <= h; ++k) {
        a[k - 1] = x[k] + x[n - k];
        b[k - 1] = x[k] - x[n - k];
        y0 += a[k - 1];
    }
    for (int q = 1; q <= h; ++q) {
        T re = x[0], im = T(0);
        int p = q;
        for (int k = 0; k < h; ++k) {
            re += a[k] * c[2 * p];
            im += b[k] * c[2 * p + 1];
            p += q;
            if (p >= n) p -= n;
        }
        y[2 * q - 1] = re;
        y[2 * q] = im;
    }
    y[0] = y0;
}

template <class T>
void leafInv(int n, const T* y, T* x, const T* c) {
    if (n == 3) {
        const T r = y[1] + y[1], i = y[2] + y[2];
        const T a = y[0] + K<T>::c3 * r, b = K<T>::s3 * i;
        x[0] = y[0] + r;
        x[1] = a + b;
        x[2] = a - b;
        return;
    }
    if (n == 5) {
        const T r1 = y[1] + y[1], i1 = y[2] + y[2], r2 = y[3] + y[3], i2 = y[4] + y[4];
        const T a1 = (y[0] + K<T>::c5a * r1) + K<T>::c5b * r2, b1 = K<T>::s5a * i1 + K<T>::s5b * i2;
        const T a2 = (y[0] + K<T>::c5b * r1) + K<T>::c5a * r2, b2 = K<T>::s5b * i1 - K<T>::s5a * i2;
        x[0] = (y[0] + r1) + r2;
        x[1] = a1 + b1;
        x[4] = a1 - b1;
        x[2] = a2 + b2;
        x[3] = a2 - b2;
        return;
    }
    const int h = (n - 1) / 2;
    T r[(kMaxOdd - 1) / 2], i[(kMaxOdd - 1) / 2];
    T x0 = y[0];
    for (int k = 1; k <= h; ++k) {
        r[k - 1] = T(2) * y[2 * k - 1];
        i[k - 1] = T(2) * y[2 * k];
        x0 += r[k - 1];
    }
    for (int q = 1; q <= h; ++q) {
        T a = y[0], b = T(0);
        int p = q;
        for (int k = 0; k < h; ++k) {
            a += r[k] * c[2 * p];
            b += i[k] * c[2 * p + 1];
            p += q;
            if (p >= n) p -= n;
        }
        x[q] = a + b;
        x[n - q] = a - b;
    }
    x[0] = x0;
}

// Leaves of the plan: leaf (j, q) between reals at d_j + (q + k f) s and the
// half-complex spectrum at (j f + q) r.
template <bool Inv, class T>
void leaves(const Spec<T>* s, const T* in, T* out, int count) {
    const Stage<T>& st = s->stages[s->lastStage];
    const int r = st.subLength, f = st.factor;
    const ptrdiff_t sp = st.stride, fs = ptrdiff_t(f) * sp;
    const T* c = s->stages[s->lastStage + 1].radixTable;
    T x[kMaxOdd];
    for (ptrdiff_t j = 0; j < count; ++j) {
        const ptrdiff_t dj = s->digitRev[j];
        for (ptrdiff_t q = 0; q < f; ++q) {
            if constexpr (!Inv) {
                const T* sj = in + dj + q * sp;
                for (int k = 0; k < r; ++k) x[k] = sj[k * fs];
                leafFwd(r, x, out + (j * f + q) * r, c);
            } else {
                T* dj2 = out + dj + q * sp;
                leafInv(r, in + (j * f + q) * r, x, c);
                for (int k = 0; k < r; ++k) dj2[k * fs] = x[k];
            }
        }
    }
}

// count blocks of one stage: forward f half spectra of length m into one of
// length f m, inverse the other way; in and out are different arrays.
template <int F, bool Inv, class T>
void stage(const Stage<T>& st, const T* in, T* out, int count) {
    const int f = st.factor, m = st.subLength, h = (f - 1) / 2, hm = (m - 1) / 2;
    const ptrdiff_t per = F ? F - 1 : f;
    const int k0 = F ? 1 : 0;
    const T* tw = st.twiddles;
    const T* c = st.radixTable;
    const ptrdiff_t bs = ptrdiff_t(f) * m;
    T x[kMaxOdd], y[kMaxOdd];
    for (ptrdiff_t b = 0; b < count; ++b) {
        const T* ib = in + b * bs;
        T* ob = out + b * bs;
        // j = 0: the real values of every spectrum at frequency 0.
        if constexpr (!Inv) {
            for (int k = 0; k < f; ++k) x[k] = ib[ptrdiff_t(k) * m];
            leafFwd(f, x, y, c);
            ob[0] = y[0];
            for (int q = 1; q <= h; ++q) {
                ob[2 * ptrdiff_t(q) * m - 1] = y[2 * q - 1];
                ob[2 * ptrdiff_t(q) * m] = y[2 * q];
            }
        } else {
            y[0] = ib[0];
            for (int q = 1; q <= h; ++q) {
                y[2 * q - 1] = ib[2 * ptrdiff_t(q) * m - 1];
                y[2 * q] = ib[2 * ptrdiff_t(q) * m];
            }
            leafInv(f, y, x, c);
            for (int k = 0; k < f; ++k) ob[ptrdiff_t(k) * m] = x[k];
        }
        // j >= 1: complex butterflies; frequencies above f m / 2 are stored as
        // the conjugates of their mirrors (q m - j), so their lanes run backwards.
        auto body = [&](auto tag, ptrdiff_t j) {
            using V = decltype(tag);
            constexpr ptrdiff_t w = V::kW;
            auto hi = [&](int q) { return 2 * (ptrdiff_t(f - q) * m - j) - 1 - 2 * (w - 1); };
            auto tws = [&](V* xv, int n) {
                for (int k = 1; k < n; ++k) {
                    const T* t = tw + 2 * (per * j + k - k0);
                    xv[k] = twiddle<Inv>(xv[k], V::gather(t, t + 2 * per));
                }
            };
            if constexpr (!Inv) {
                step<F, false, T, V>(
                    f, c, [&](int k) { return V::load(ib + ptrdiff_t(k) * m + 2 * j - 1); }, tws, NoTwiddle{},
                    [&](int q, V v) {
                        if (q <= h)
                            v.store(ob + 2 * (ptrdiff_t(q) * m + j) - 1);
                        else
                            v.conj().reversed().store(ob + hi(q));
                    });
            } else {
                step<F, true, T, V>(
                    f, c,
                    [&](int q) {
                        return q <= h ? V::load(ib + 2 * (ptrdiff_t(q) * m + j) - 1)
                                      : V::load(ib + hi(q)).reversed().conj();
                    },
                    NoTwiddle{}, tws, [&](int k, V v) { v.store(ob + ptrdiff_t(k) * m + 2 * j - 1); });
            }
        };
        ptrdiff_t j = 1;
        for (; j + Wide<T>::kW - 1 <= hm; j += Wide<T>::kW) body(Wide<T>{}, j);
        for (; j <= hm; ++j) body(Narrow<T>{}, j);
    }
}

template <bool Inv, class T>
void runStage(const Stage<T>& st, const T* in, T* out, int count) {
    withRadix(st.factor, [&](auto fc) {
        constexpr int F = decltype(fc)::value;
        if constexpr (F == 3 || F == 5 || F == 0) stage<F, Inv, T>(st, in, out, count);
    });
}

// Breadth first over stages last .. l of a forward block: the leaves into
// the array that makes stage l land in d, the other array v.
template <class T>
void flatFwd(const Spec<T>* s, const T* src, T* d, T* v, int l) {
    const int last = s->lastStage;
    T* cur = (last - l) % 2 == 1 ? d : v;
    T* other = cur == d ? v : d;
    leaves<false>(s, src, cur, s->stages[last].blockSpan);
    for (int i = last; i >= l; --i) {
        T* to = i == l ? d : other;
        runStage<false>(s->stages[i], cur, to, s->stages[i].blockSpan);
        other = cur;
        cur = to;
    }
}

template <class T>
void blockFwd(const Spec<T>* s, const T* src, T* d, T* v, int l) {
    const Stage<T>& st = s->stages[l];
    const int last = s->lastStage;
    const ptrdiff_t n = ptrdiff_t(st.factor) * st.subLength;
    if (n <= Prec<T>::kBlock && l < last) {
        flatFwd(s, src, d, v, l);
        return;
    }
    if (l == last) {
        leaves<false>(s, src, v, 1);
    } else {
        for (int q = 0; q < st.factor; ++q) blockFwd(s, src + ptrdiff_t(q) * st.stride, v + ptrdiff_t(q) * st.subLength, v + n, l + 1);
    }
    runStage<false>(st, v, d, 1);
}

// Inverse block: stages l .. last from s0 (which may be overwritten), the
// leaves scattering into d.
template <class T>
void flatInv(const Spec<T>* s, T* s0, T* d, T* v, int l) {
    const int last = s->lastStage;
    const T* cur = s0;
    T* next = v;
    T* spare = s0;
    for (int i = l; i <= last; ++i) {
        runStage<true>(s->stages[i], cur, next, s->stages[i].blockSpan);
        cur = next;
        T* t = spare;
        spare = next;
        next = t;
    }
    leaves<true>(s, cur, d, s->stages[last].blockSpan);
}

template <class T>
void blockInv(const Spec<T>* s, T* sb, T* d, T* v, int l) {
    const Stage<T>& st = s->stages[l];
    const int last = s->lastStage;
    const ptrdiff_t n = ptrdiff_t(st.factor) * st.subLength;
    if (n <= Prec<T>::kBlock && l < last) {
        flatInv(s, sb, d, v, l);
        return;
    }
    runStage<true>(st, sb, v, 1);
    if (l == last) {
        leaves<true>(s, v, d, 1);
    } else {
        for (int q = 0; q < st.factor; ++q)
            blockInv(s, v + ptrdiff_t(q) * st.subLength, d + ptrdiff_t(q) * st.stride, v + n, l + 1);
    }
}

}  // namespace

template <bool Inv, class T>
void mixedRadixReal(const Spec<T>* s, const T* src, T* dst, T* buf) {
    const int last = s->lastStage;
    const Stage<T>& s0 = s->stages[0];
    const ptrdiff_t n = ptrdiff_t(s0.factor) * s0.subLength;
    if (n > Prec<T>::kBlock || last == 0) {
        T* w = buf;
        if constexpr (!Inv) {
            if (last == 0) {
                leaves<false>(s, src, w, 1);
            } else {
                for (int q = 0; q < s0.factor; ++q) blockFwd(s, src + q, w + ptrdiff_t(q) * s0.subLength, buf + n, 1);
            }
            runStage<false>(s0, w, dst, 1);
        } else {
            runStage<true>(s0, src, w, 1);
            if (last == 0) {
                leaves<true>(s, w, dst, 1);
            } else {
                for (int q = 0; q < s0.factor; ++q) blockInv(s, w + ptrdiff_t(q) * s0.subLength, dst + q, buf + n, 1);
            }
        }
        return;
    }
    // Breadth first over the whole transform, alternating between a and b so
    // that the last array written is the destination.
    T* a = last % 2 == 1 ? (src == dst ? buf + n : dst) : buf;
    T* b = last % 2 == 1 ? buf : dst;
    if constexpr (!Inv) {
        leaves<false>(s, src, a, s->stages[last].blockSpan);
        const T* cur = a;
        for (int i = last; i >= 0; --i) {
            T* to = i == 0 ? dst : ((last - i) % 2 == 0 ? b : a);
            runStage<false>(s->stages[i], cur, to, s->stages[i].blockSpan);
            cur = to;
        }
    } else {
        const T* cur = src;
        for (int i = 0; i <= last; ++i) {
            T* to = i % 2 == 0 ? a : b;
            runStage<true>(s->stages[i], cur, to, s->stages[i].blockSpan);
            cur = to;
        }
        leaves<true>(s, cur, dst, s->stages[last].blockSpan);
    }
}

// ---- the split steps of an even length N = 2L ----

template <class T>
void splitFwd(T* z, int l, const T* tab) {
    const T r0 = z[0], i0 = z[1];
    z[0] = r0 + i0;
    z[1] = r0 - i0;
    for (ptrdiff_t k = 1; 2 * k < l; ++k) {
        T* a = z + 2 * k;
        T* b = z + 2 * (l - k);
        const T ar = a[0], ai = a[1], br = b[0], bi = b[1];
        const T tr = tab[2 * k], ti = tab[2 * k + 1];
        const T d = ar - br, sm = ai + bi;
        const T p = ti * d + tr * sm, q = ti * sm - tr * d;
        a[0] = br + p;
        a[1] = q - bi;
        b[0] = ar - p;
        b[1] = q - ai;
    }
    if (l % 2 == 0) z[l + 1] = -z[l + 1];
}

template <class T>
void splitInv(const T* x, T* y, int l, const T* tab) {
    const T r0 = x[0], rn = x[1];
    y[0] = r0 + rn;
    y[1] = r0 - rn;
    for (ptrdiff_t k = 1; 2 * k < l; ++k) {
        const T* a = x + 2 * k;
        const T* b = x + 2 * (l - k);
        const T ar = a[0], ai = a[1], br = b[0], bi = b[1];
        const T wr = tab[2 * k], wi = tab[2 * k + 1];
        const T d = ar - br, sm = ai + bi;
        const T u = wi * d - wr * sm, v = wr * d + wi * sm;
        const T e = ar + br, f = ai - bi;
        y[2 * k] = e + u;
        y[2 * k + 1] = f + v;
        y[2 * (l - k)] = e - u;
        y[2 * (l - k) + 1] = v - f;
    }
    if (l % 2 == 0) {
        const T r = x[l], i = x[l + 1];
        y[l] = r + r;
        y[l + 1] = -(i + i);
    }
}

#define NUXS_DFT_REAL(T)                                                            \
    template void mixedRadixReal<false, T>(const Spec<T>*, const T*, T*, T*);       \
    template void mixedRadixReal<true, T>(const Spec<T>*, const T*, T*, T*);        \
    template void splitFwd<T>(T*, int, const T*);                                   \
    template void splitInv<T>(const T*, T*, int, const T*);
NUXS_DFT_REAL(float)
NUXS_DFT_REAL(double)
#undef NUXS_DFT_REAL

}  // namespace nuxs::dft
