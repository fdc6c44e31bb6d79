// Plan building of the DFT of any length, for both precisions: twiddle and
// direct tables, the factoriser, the mixed-radix plan (blocking, radix tables,
// stage twiddles, digit reversal or the out-of-order twiddle order), the real
// split tables and the release of a context.
#include <climits>

#include "transforms/dft.h"
#include "transforms/kernels/dft_fft.h"

namespace nuxs::dft {

namespace {

// A block of `bytes` from the library allocator; NULL when it does not fit in
// the allocator's 32-bit length.
template <class E>
E* allocBytes(long long bytes) {
    // The range test must precede the narrowing to int. A request of zero bytes also gives NULL,
    // which the twiddle table entry points rely on for n < 1.
    if (bytes < 1 || bytes > INT_MAX) return nullptr;
    return static_cast<E*>(static_cast<void*>(nuxsMalloc_8u(int(bytes))));
}

// Stage twiddles of stage i in the engines' order: group j holds the powers
// of W(p(j) e), p the identity (in-order plan) or the out-of-order group order.
template <class T>
void fillTwiddles(Stage<T>& st, const T* tw, long long tn, long long step, const Nux32s* perm) {
    const int f = st.factor, m = st.subLength;
    // stride f m = l and step = tn / l, so e f m = tn and no index needs reducing modulo tn. This
    // holds only when l divides tn.
    const long long e = (long long)st.stride * step;
    T* out = st.twiddles;
    // Must match the group size the stage kernels step by: radix 4 stores 3 factors per group,
    // radix 7 stores all 7, the first being 1.
    const int per = f <= 5 ? f - 1 : f;
    const int k0 = f <= 5 ? 1 : 0;
    for (int j = 0; j < m; ++j) {
        const long long g = perm ? perm[j] : j;
        for (int k = k0; k < f; ++k) {
            const long long x = k * g * e;  // below tn: k < f, g < m, e f m = tn
            T* o = out + 2 * ((long long)per * j + (k - k0));
            o[0] = tw[2 * x];
            o[1] = tw[2 * x + 1];
        }
    }
}

}  // namespace

// Entry k is (cos, -sin) of 2 pi k / n, interleaved. Only the smallest range is evaluated and the
// rest mirrored from it, so symmetric entries agree exactly. The caller owns the table; NULL means
// the allocation failed.
template <class T>
T* twiddleTable(long long n) {
    T* w = allocBytes<T>(2 * (long long)sizeof(T) * n);
    if (w == nullptr) return nullptr;
    const double a = 2.0 * 3.14159265358979323846 / double(n);
    auto direct = [&](long long k) {
        w[2 * k] = T(std::cos(double(k) * a));
        w[2 * k + 1] = T(-std::sin(double(k) * a));
    };
    long long half;  // last entry of the first half
    if (n % 2 == 1) {
        half = (n - 1) / 2;
        for (long long k = 0; k <= half; ++k) direct(k);
    } else {
        half = n / 2;
        long long q;  // entries 0..q are the first quarter
        if (n % 4 == 2) {
            q = n / 4;
            for (long long k = 0; k <= q; ++k) direct(k);
        } else {
            q = n / 4;
            const long long e = n / 8;
            for (long long k = 0; k <= e; ++k) direct(k);
            // Reflection about the eighth turn swaps sine and cosine. For n = 16, entries 0..2 are
            // evaluated, 3 comes from 1 and 4 from 0, which makes entry 4 exactly (0, -1) rather
            // than a rounded cosine.
            for (long long k = e + 1; k <= q; ++k) {
                w[2 * k] = -w[2 * (q - k) + 1];
                w[2 * k + 1] = -w[2 * (q - k)];
            }
        }
        for (long long k = q + 1; k <= half; ++k) {
            w[2 * k] = -w[2 * (half - k)];
            w[2 * k + 1] = w[2 * (half - k) + 1];
        }
    }
    for (long long k = half + 1; k < n; ++k) {
        w[2 * k] = w[2 * (n - k)];
        w[2 * k + 1] = -w[2 * (n - k) + 1];
    }
    return w;
}

template <class T>
T* directTable(int n, const T* tw, long long tn) {
    T* d = allocBytes<T>((2 * (long long)sizeof(T) + 8) * n);
    if (d == nullptr) return nullptr;
    // n must divide tn; every step-th entry of the long table is then a power of the n-th root.
    const long long step = tn / n;
    for (int k = 0; k < n; ++k) {
        d[2 * k] = tw[2 * k * step];
        d[2 * k + 1] = tw[2 * k * step + 1];
    }
    Nux32s* idx = static_cast<Nux32s*>(static_cast<void*>(d + 2 * n));
    // The indices run over two periods, so a sum of two residues below n is reduced by lookup: for
    // n = 7, idx[8] = 2, the offset of entry 1.
    for (int p = 0; p < 2 * n; ++p) idx[p] = 2 * (p % n);
    return d;
}

// Splits l into stage factors and an odd leaf length, the subLength of the last stage. For l = 360
// the factors are 2, 4, 3, 3 and the leaf is 5, with strides 1, 2, 8, 24 and sub-lengths 180, 45,
// 15, 5. On false, s is left untouched.
template <class T>
bool factorize(Spec<T>* s, long long l) {
    int f[kMaxStages + 8];
    int c = 0;
    long long r = l;
    while (r % 4 == 0) {
        f[c++] = 4;
        r /= 4;
    }
    // The single 2 goes to stage 0: a 4 is appended and the first entry becomes 2, which also
    // works when the list was empty.
    if (r % 2 == 0) {
        f[c++] = 4;
        f[0] = 2;
        r /= 2;
    }
    if (r >= 9) {
        long long d = 3;
        do {
            if (r % d == 0) {
                f[c++] = int(d);
                r /= d;
            } else {
                // Composite d never divide r, as their primes have already been taken out.
                d += 2;
                if (d > kFactorMax) return false;
            }
        } while (r >= d * d);
    }
    // With no factor at all, as for a prime l, there is no stage to run.
    if (c == 0 || r > kFactorMax) return false;
    s->lastStage = c - 1;
    long long prod = 1;
    for (int i = 0; i < c; ++i) {
        s->stages[i].factor = f[i];
        s->stages[i].stride = int(prod);
        prod *= f[i];
        s->stages[i].subLength = int(l / prod);
    }
    return true;
}

template <class T>
long long mixedRadixBufSize(const Spec<T>* s, long long l) {
    long long x = 0;
    for (int i = 0; i <= s->lastStage; ++i) {
        if (s->stages[i].factor > x) x = s->stages[i].factor;
        if (s->stages[i].subLength > x) x = s->stages[i].subLength;
    }
    return 2 * (long long)sizeof(T) * (l + x) + 16;
}

// Needs a successful factorize and l dividing tn. Tables are stored in s as they are made, so
// after an allocation error the finished ones still belong to s.
template <class T>
NuxStatus mixedRadixInit(Spec<T>* s, int l, const T* tw, long long tn) {
    const int last = s->lastStage;
    const long long step = tn / l;
    if (l < Prec<T>::kOutOrdMin) s->outOfOrder = 0;
    long long p = 1;
    int remembered = 1;
    T* lastTable = nullptr;
    for (int i = 0; i <= last; ++i) {
        Stage<T>& st = s->stages[i];
        st.blockSpan = int(p);
        if (st.factor > 5) {
            // Odd factors ascend, so equal ones are neighbours and remembering one table is enough
            // to share it.
            if (st.factor != remembered) {
                lastTable = directTable(st.factor, tw, tn);
                if (lastTable == nullptr) return nuxStsMemAllocErr;
                remembered = st.factor;
            }
            st.radixTable = lastTable;
        }
        // The leaf is not a stage of its own, so its table sits in the record after the last
        // stage.
        if (i == last && st.subLength > 5) {
            T* leaf = st.subLength == remembered ? lastTable : directTable(st.subLength, tw, tn);
            if (leaf == nullptr) return nuxStsMemAllocErr;
            s->stages[last + 1].radixTable = leaf;
        }
        st.twiddles = allocBytes<T>(2 * (long long)sizeof(T) * st.factor * st.subLength);
        if (st.twiddles == nullptr) return nuxStsMemAllocErr;
        if (!s->outOfOrder) fillTwiddles(st, tw, tn, step, nullptr);
        // The span counts a stage's blocks within one breadth-first block and restarts at 1 below
        // a stage too large for it. In 32f, l = 3600 has factors 4, 4, 3, 3, 5 and spans 1, 1, 4,
        // 12, 36.
        p = (long long)st.factor * st.subLength <= Prec<T>::kBlock ? p * st.factor : 1;
    }
    if (!s->outOfOrder) {
        // Digit reversal of the block indices of the last breadth-first block,
        // scaled by the strides of the stages above it.
        const int q = s->stages[last].blockSpan;
        Nux32s* d = allocBytes<Nux32s>(4ll * q);
        if (d == nullptr) return nuxStsMemAllocErr;
        s->digitRev = d;
        d[0] = 0;
        long long c = 1;
        for (int i = last - 1; i >= 0; --i) {
            const int f = s->stages[i].factor;
            if (c < q) {
                // r runs downwards because r = 0 overwrites the d[t] that the other r still read.
                // Factors 2, 4, 3 with leaf 5 give 0 2 4 6 1 3 5 7.
                for (int r = f - 1; r >= 0; --r)
                    for (long long t = 0; t < c; ++t) d[r * c + t] = d[t] * f + r;
                c *= f;
            } else {
                for (long long t = 0; t < c; ++t) d[t] *= f;
            }
        }
        return nuxStsNoErr;
    }
    // Out of order: each stage's groups in the digit-reversed order of its
    // blocks, and the block counts of the depth-first split.
    Nux32s* a = allocBytes<Nux32s>(4ll * l);
    Nux32s* b = allocBytes<Nux32s>(4ll * l);
    if (a == nullptr || b == nullptr) {
        nuxsFree(a);
        nuxsFree(b);
        return nuxStsMemAllocErr;
    }
    for (int t = 0; t < s->stages[last].subLength; ++t) a[t] = t;
    for (int i = last; i >= 0; --i) {
        Stage<T>& st = s->stages[i];
        // Must come before the expansion below, which turns a into the group order of stage i - 1.
        // From 0..4 with f = 3 that order starts 0, 5, 10, 1, 6, 11.
        fillTwiddles(st, tw, tn, step, a);
        const int f = st.factor, m = st.subLength;
        for (int t = 0; t < m; ++t) b[t] = a[t];
        for (int t = 0; t < m; ++t)
            for (int r = 0; r < f; ++r) a[t * f + r] = b[t] + r * m;
    }
    nuxsFree(a);
    nuxsFree(b);
    long long v = 1, q = 1;
    for (int i = 0; i <= last; ++i) q *= s->stages[i].factor;
    for (int i = last; i >= 0; --i) {
        s->stages[i].blockSpan = int(v);
        // Mirrors the recursion of blockFwd and blockInv, which stops at level 1 even when the
        // block is still too large; stage 0 then needs the factor of stage 1.
        if (q <= Prec<T>::kBlock || i == 1) v *= s->stages[i].factor;
        q /= s->stages[i].factor;
    }
    return nuxStsNoErr;
}

// Entry k is half of tw[k] plus i/2, formed in double before rounding to T. For n = 8 there are
// two entries, the first being (0.5, 0.5).
template <class T>
T* splitTableFwd(int n, const T* tw) {
    const int q = (n + 3) / 4;
    T* t = allocBytes<T>(2 * (long long)sizeof(T) * q);
    if (t == nullptr) return nullptr;
    for (int k = 0; k < q; ++k) {
        t[2 * k] = T(0.5 * double(tw[2 * k]));
        t[2 * k + 1] = T(0.5 * double(tw[2 * k + 1]) + 0.5);
    }
    return t;
}

// An unscaled copy rather than a pointer into tw, because freeSpec releases it separately.
template <class T>
T* splitTableInv(int n, const T* tw) {
    const int q = (n + 3) / 4;
    T* t = allocBytes<T>(2 * (long long)sizeof(T) * q);
    if (t == nullptr) return nullptr;
    for (int k = 0; k < 2 * q; ++k) t[k] = tw[k];
    return t;
}

template <class T>
void freeSpec(Spec<T>* s) {
    if (s == nullptr) return;
    nuxsFree(s->directTable);
    nuxsFree(s->realFwdTable);
    nuxsFree(s->realInvTable);
    nuxsFree(s->chirp);
    nuxsFree(s->filterSpectrum);
    nuxsFree(s->digitRev);
    if (s->bluesteinFFT != nullptr) FFT<T>::freeC(s->bluesteinFFT);
    if (s->mixedRadix) {
        // Neighbouring records may share one radix table: it goes once.
        const T* released = nullptr;
        // Runs one record past the last stage to reach the leaf table. Comparing with the last
        // released pointer suffices because only adjacent records share.
        for (int i = 0; i <= s->lastStage + 1 && i < kMaxStages; ++i) {
            nuxsFree(s->stages[i].twiddles);
            T* r = s->stages[i].radixTable;
            if (r != nullptr && r != released) {
                nuxsFree(r);
                released = r;
            }
        }
    }
    s->id = 0;
    nuxsFree(s);
}

#define NUXS_DFT_PLAN(T)                                                          \
    template T* twiddleTable<T>(long long);                                       \
    template T* directTable<T>(int, const T*, long long);                         \
    template bool factorize<T>(Spec<T>*, long long);                              \
    template long long mixedRadixBufSize<T>(const Spec<T>*, long long);           \
    template NuxStatus mixedRadixInit<T>(Spec<T>*, int, const T*, long long);     \
    template T* splitTableFwd<T>(int, const T*);                                  \
    template T* splitTableInv<T>(int, const T*);                                  \
    template void freeSpec<T>(Spec<T>*);
NUXS_DFT_PLAN(float)
NUXS_DFT_PLAN(double)
#undef NUXS_DFT_PLAN

}  // namespace nuxs::dft

// Returns NULL for n < 1, when memory runs out, or when 8 n bytes exceed INT_MAX. The caller owns
// the result.
Nux32fc* ownsDFTTwiddleTable_32fc(int n) {
    return reinterpret_cast<Nux32fc*>(nuxs::dft::twiddleTable<float>(n < 1 ? 0 : n));
}
// Entries take 16 bytes here, so the largest length that fits is 134217727, half that of the
// 32-bit table.
Nux64fc* ownsDFTTwiddleTable_64fc(int n) {
    return reinterpret_cast<Nux64fc*>(nuxs::dft::twiddleTable<double>(n < 1 ? 0 : n));
}
