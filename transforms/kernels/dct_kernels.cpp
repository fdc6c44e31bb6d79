// The DCT paths that need no FFT, for both precisions: the fixed kernels of
// N = 1, 2, 4, 8, Lee's recursion for the other powers of two, and the
// direct method, with their tables.
//
// Lee's recursion is written breadth first: every level folds all its
// blocks before the next level starts, the 8-point flows at the bottom run
// several blocks per register (one block per lane), and the levels combine
// back up.  A level of length M reads one buffer and writes the other (the
// work buffer and the destination alternate), exactly the buffers and the
// values of the depth-first recursion, so each output is formed by the same
// operations in the same order.
#include <climits>
#include <cmath>

#include "core/simd.h"
#include "fft/fft64f.h"
#include "transforms/dct.h"

namespace nuxs::transforms::dct {

namespace {

constexpr double kPi = 3.14159265358979323846;

template <class E>
E* allocValues(long long count) {
    const long long bytes = count * (long long)sizeof(E);
    if (count < 1 || bytes > INT_MAX) return nullptr;
    return static_cast<E*>(static_cast<void*>(nuxsMalloc_8u(int(bytes))));
}

// ---- a register of T with the operators the flows are written in ----
template <class T>
struct Vec {
    using L = simd::Lane<T>;
    using R = typename L::V;
    static constexpr int kW = int(L::kScalars);
    R v;
    static Vec load(const T* p) { return {L::template load<false>(p)}; }
    void store(T* p) const { L::template store<false>(p, v); }
    friend Vec operator+(Vec a, Vec b) { return {L::add(a.v, b.v)}; }
    friend Vec operator-(Vec a, Vec b) { return {L::sub(a.v, b.v)}; }
    friend Vec operator*(Vec a, Vec b) { return {L::mul(a.v, b.v)}; }
    friend Vec operator*(Vec a, T c) { return {L::mul(a.v, L::dup(c))}; }
};

inline Vec<float> reverse(Vec<float> a) { return {_mm_shuffle_ps(a.v, a.v, _MM_SHUFFLE(0, 1, 2, 3))}; }
inline Vec<double> reverse(Vec<double> a) { return {_mm_shuffle_pd(a.v, a.v, 1)}; }
// (a0, b0, a1, b1) and (a2, b2, a3, b3).
inline Vec<float> interleaveLo(Vec<float> a, Vec<float> b) { return {_mm_unpacklo_ps(a.v, b.v)}; }
inline Vec<float> interleaveHi(Vec<float> a, Vec<float> b) { return {_mm_unpackhi_ps(a.v, b.v)}; }
inline Vec<double> interleaveLo(Vec<double> a, Vec<double> b) { return {_mm_unpacklo_pd(a.v, b.v)}; }
inline Vec<double> interleaveHi(Vec<double> a, Vec<double> b) { return {_mm_unpackhi_pd(a.v, b.v)}; }
// The even and the odd elements of (a, b).
inline Vec<float> evens(Vec<float> a, Vec<float> b) { return {_mm_shuffle_ps(a.v, b.v, _MM_SHUFFLE(2, 0, 2, 0))}; }
inline Vec<float> odds(Vec<float> a, Vec<float> b) { return {_mm_shuffle_ps(a.v, b.v, _MM_SHUFFLE(3, 1, 3, 1))}; }
inline Vec<double> evens(Vec<double> a, Vec<double> b) { return {_mm_unpacklo_pd(a.v, b.v)}; }
inline Vec<double> odds(Vec<double> a, Vec<double> b) { return {_mm_unpackhi_pd(a.v, b.v)}; }
// Lane 0 multiplied by c0, the others by c.
inline Vec<float> scaleFirst(Vec<float> a, float c0, float c) { return {_mm_mul_ps(a.v, _mm_setr_ps(c0, c, c, c))}; }
inline Vec<double> scaleFirst(Vec<double> a, double c0, double c) { return {_mm_mul_pd(a.v, _mm_setr_pd(c0, c))}; }
// a with its last lane taken from b.
inline Vec<float> lastFrom(Vec<float> a, Vec<float> b) {
    const __m128 m = _mm_castsi128_ps(_mm_setr_epi32(0, 0, 0, -1));
    return {simd::select(m, b.v, a.v)};
}
inline Vec<double> lastFrom(Vec<double> a, Vec<double> b) { return {_mm_move_sd(b.v, a.v)}; }
// (a1, a2, ..., a_last, anything): the neighbours of a's lanes within a.
inline Vec<float> nextLanes(Vec<float> a) { return {_mm_castsi128_ps(_mm_srli_si128(_mm_castps_si128(a.v), 4))}; }
inline Vec<double> nextLanes(Vec<double> a) { return {_mm_unpackhi_pd(a.v, a.v)}; }

// ---- the 8-point flows ----
template <class T>
struct FlowSet {
    bool unitA;  // A = 1: no multiplication
    T A, B, C1, C3, D1, D3, D5, D7, r;
};
// Normalised (the fixed kernel of N = 8) and unnormalised (the end of Lee's
// recursion), the decimals of the 64f kernels, rounded for 32f.
template <class T>
constexpr FlowSet<T> kNormalised = {false,
                                    T(0.3535533905932738),
                                    T(0.3535533905932738),
                                    T(0.46193976625564337),
                                    T(0.1913417161825449),
                                    T(0.3467599613305369),
                                    T(0.2939689006048397),
                                    T(0.1964237395967756),
                                    T(0.06897484482073576),
                                    T(1.4142135623730951)};
template <class T>
constexpr FlowSet<T> kUnnormalised = {true,
                                      T(1),
                                      T(0.7071067811865476),
                                      T(0.9238795325112867),
                                      T(0.3826834323650898),
                                      T(0.6935199226610738),
                                      T(0.5879378012096794),
                                      T(0.3928474791935512),
                                      T(0.13794968964147153),
                                      T(1.4142135623730951)};

// V is T (one block) or Vec<T> (one block per lane).
template <class T, class V>
inline void flowFwd(const FlowSet<T>& k, V* x) {
    const V s07 = x[0] + x[7], s16 = x[1] + x[6], s25 = x[2] + x[5], s34 = x[3] + x[4];
    const V d07 = x[0] - x[7], d16 = x[1] - x[6], d25 = x[2] - x[5], d34 = x[3] - x[4];
    const V e0 = s07 + s34, e1 = s16 + s25, e2 = s07 - s34, e3 = s16 - s25;
    x[0] = k.unitA ? e0 + e1 : (e0 + e1) * k.A;
    x[4] = (e0 - e1) * k.B;
    x[2] = e2 * k.C1 + e3 * k.C3;
    x[6] = e2 * k.C3 - e3 * k.C1;
    const V p = d07 * k.r, q = d34 * k.r, u = d25 + d16, v = d16 - d25;
    const V o1 = u + p, o2 = p - u, o3 = v + q, o4 = q - v;
    x[1] = o1 * k.D1 + o3 * k.D7;
    x[7] = o1 * k.D7 - o3 * k.D1;
    x[5] = o2 * k.D5 + o4 * k.D3;
    x[3] = o2 * k.D3 - o4 * k.D5;
}

template <class T, class V>
inline void flowInv(const FlowSet<T>& k, V* x) {
    const V a1 = x[1] * k.D1 + x[7] * k.D7, a2 = x[1] * k.D7 - x[7] * k.D1;
    const V b1 = x[5] * k.D5 + x[3] * k.D3, b2 = x[5] * k.D3 - x[3] * k.D5;
    const V h1 = (a1 + b1) * k.r, h3 = (a2 + b2) * k.r, m = a1 - b1, n = a2 - b2;
    const V h2 = m + n, h4 = m - n;
    const V e0 = k.unitA ? x[0] + x[4] * k.B : (x[0] + x[4]) * k.A;
    const V e1 = k.unitA ? x[0] - x[4] * k.B : (x[0] - x[4]) * k.A;
    const V f0 = x[2] * k.C1 + x[6] * k.C3, f1 = x[2] * k.C3 - x[6] * k.C1;
    const V fe0 = f0 + e0, fe1 = f1 + e1, ef1 = e1 - f1, ef0 = e0 - f0;
    x[0] = fe0 + h1;
    x[7] = fe0 - h1;
    x[1] = h2 + fe1;
    x[6] = fe1 - h2;
    x[2] = h4 + ef1;
    x[5] = ef1 - h4;
    x[3] = ef0 + h3;
    x[4] = ef0 - h3;
}

template <bool Inv, class T>
void flowOne(const FlowSet<T>& k, T* p) {
    T x[8];
    for (int i = 0; i < 8; ++i) x[i] = p[i];
    if (Inv)
        flowInv(k, x);
    else
        flowFwd(k, x);
    for (int i = 0; i < 8; ++i) p[i] = x[i];
}

// kW consecutive blocks of 8 as 8 registers (lane b = block b) and back.
inline void loadBlocks(const float* p, Vec<float>* x) {
    __m128 r0 = _mm_loadu_ps(p), r1 = _mm_loadu_ps(p + 8), r2 = _mm_loadu_ps(p + 16), r3 = _mm_loadu_ps(p + 24);
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    x[0].v = r0, x[1].v = r1, x[2].v = r2, x[3].v = r3;
    r0 = _mm_loadu_ps(p + 4), r1 = _mm_loadu_ps(p + 12), r2 = _mm_loadu_ps(p + 20), r3 = _mm_loadu_ps(p + 28);
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    x[4].v = r0, x[5].v = r1, x[6].v = r2, x[7].v = r3;
}
inline void storeBlocks(float* p, const Vec<float>* x) {
    __m128 r0 = x[0].v, r1 = x[1].v, r2 = x[2].v, r3 = x[3].v;
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    _mm_storeu_ps(p, r0), _mm_storeu_ps(p + 8, r1), _mm_storeu_ps(p + 16, r2), _mm_storeu_ps(p + 24, r3);
    r0 = x[4].v, r1 = x[5].v, r2 = x[6].v, r3 = x[7].v;
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    _mm_storeu_ps(p + 4, r0), _mm_storeu_ps(p + 12, r1), _mm_storeu_ps(p + 20, r2), _mm_storeu_ps(p + 28, r3);
}
inline void loadBlocks(const double* p, Vec<double>* x) {
    for (int j = 0; j < 4; ++j) {
        const __m128d a = _mm_loadu_pd(p + 2 * j), b = _mm_loadu_pd(p + 8 + 2 * j);
        x[2 * j].v = _mm_unpacklo_pd(a, b);
        x[2 * j + 1].v = _mm_unpackhi_pd(a, b);
    }
}
inline void storeBlocks(double* p, const Vec<double>* x) {
    for (int j = 0; j < 4; ++j) {
        _mm_storeu_pd(p + 2 * j, _mm_unpacklo_pd(x[2 * j].v, x[2 * j + 1].v));
        _mm_storeu_pd(p + 8 + 2 * j, _mm_unpackhi_pd(x[2 * j].v, x[2 * j + 1].v));
    }
}

// Unnormalised forward flows on the blocks of 8 in [p + 8 first, p + 8 count).
template <class T>
void flowsFwd(T* p, long first, long count) {
    constexpr int kW = Vec<T>::kW;
    const FlowSet<T>& k = kUnnormalised<T>;
    long b = first;
    for (; b + kW <= count; b += kW) {
        Vec<T> x[8];
        loadBlocks(p + 8 * b, x);
        flowFwd(k, x);
        storeBlocks(p + 8 * b, x);
    }
    for (; b < count; ++b) flowOne<false>(k, p + 8 * b);
}

// ---- one block of a level of M values (M >= 16), h = M/2 ----

// Forward fold: s[n] = x[n] + x[M-1-n], s[h+n] = (x[n] - x[M-1-n]) t[n].
template <class T>
void foldFwd(const T* x, T* s, long m, const T* t) {
    using V = Vec<T>;
    const long h = m / 2;
    for (long n = 0; n < h; n += V::kW) {
        const V a = V::load(x + n), b = reverse(V::load(x + m - V::kW - n));
        (a + b).store(s + n);
        ((a - b) * V::load(t + n)).store(s + h + n);
    }
}

// Inverse fold: s[k] = X[2k] c, s[h+k] = X[2k+1] c t[k], where c is 1 below
// the top level and the normalisation at the top (scale0 for X[0], scaleK
// for the others, the product formed before the secant's).
template <bool Scale, class T>
void foldInv(const T* x, T* s, long m, const T* t, T s0, T sk) {
    using V = Vec<T>;
    const long h = m / 2;
    for (long k = 0; k < h; k += V::kW) {
        const V a = V::load(x + 2 * k), b = V::load(x + 2 * k + V::kW);
        V e = evens(a, b), o = odds(a, b);
        if (Scale) {
            e = k == 0 ? scaleFirst(e, s0, sk) : e * sk;
            o = o * sk;
        }
        e.store(s + k);
        (o * V::load(t + k)).store(s + h + k);
    }
}

// The neighbour sums of the odd half: c[k] = s[h+k] + s[h+k+1], the last one
// s[M-1] itself.  Group g of kW values.
template <class T>
inline Vec<T> neighbourSums(const T* s, long h, long k) {
    using V = Vec<T>;
    const V b = V::load(s + h + k);
    if (k + V::kW < h) return b + V::load(s + h + k + 1);
    return lastFrom(b + nextLanes(b), b);
}

// Forward combine: d[2k] = s[k], d[2k+1] = c[k], times the normalisation at
// the top level.
template <bool Scale, class T>
void combineFwd(const T* s, T* d, long m, T s0, T sk) {
    using V = Vec<T>;
    const long h = m / 2;
    for (long k = 0; k < h; k += V::kW) {
        V a = V::load(s + k), c = neighbourSums(s, h, k);
        if (Scale) {
            a = k == 0 ? scaleFirst(a, s0, sk) : a * sk;
            c = c * sk;
        }
        interleaveLo(a, c).store(d + 2 * k);
        interleaveHi(a, c).store(d + 2 * k + V::kW);
    }
}

// Inverse combine: d[n] = s[n] + c[n], d[M-1-n] = s[n] - c[n].
template <class T>
void combineInv(const T* s, T* d, long m) {
    using V = Vec<T>;
    const long h = m / 2;
    for (long n = 0; n < h; n += V::kW) {
        const V a = V::load(s + n), c = neighbourSums(s, h, n);
        (a + c).store(d + n);
        reverse(a - c).store(d + m - V::kW - n);
    }
}

int log2Of(long n) { return __builtin_ctzl((unsigned long)n); }

}  // namespace

// ---- fixed kernels ----

namespace {

template <class T>
void dct2(const T* x, T* y) {
    const T h = T(0.7071067811865476);
    const T a = x[0] * h, b = x[1] * h;
    y[0] = a + b;
    y[1] = a - b;
}

constexpr double kA4 = 0.6532814824381883, kB4 = 0.2705980500730985;

template <class T>
void dctFwd4(const T* x, T* y) {
    const T a = T(kA4), b = T(kB4);
    const T s = x[0] + x[3], t = x[1] + x[2], u = x[0] - x[3], v = x[1] - x[2];
    y[0] = (s + t) * T(0.5);
    y[2] = (s - t) * T(0.5);
    y[1] = u * a + v * b;
    y[3] = u * b - v * a;
}

template <class T>
void dctInv4(const T* x, T* y) {
    const T a = T(kA4), b = T(kB4);
    const T e = (x[0] + x[2]) * T(0.5), f = (x[0] - x[2]) * T(0.5);
    const T g = x[1] * a + x[3] * b, h = x[1] * b - x[3] * a;
    y[0] = g + e;
    y[3] = e - g;
    y[1] = h + f;
    y[2] = f - h;
}

template <bool Inv, class T>
void dct8(const T* x, T* y) {
    T v[8];
    for (int i = 0; i < 8; ++i) v[i] = x[i];
    if (Inv)
        flowInv(kNormalised<T>, v);
    else
        flowFwd(kNormalised<T>, v);
    for (int i = 0; i < 8; ++i) y[i] = v[i];
}

// The FFT's length-1 real copy.
inline void copyOne(const float* x, float* y) { ownsFFT1_R_32f(x, y); }
inline void copyOne(const double* x, double* y) { ownsFFT1_R_64f(x, y); }

}  // namespace

template <bool Inv, class T>
SmallKernel<T> smallKernel(int n) {
    static constexpr SmallKernel<T> table[8] = {
        copyOne, dct2<T>, nullptr, Inv ? dctInv4<T> : dctFwd4<T>, nullptr, nullptr, nullptr, dct8<Inv, T>};
    return n >= 1 && n <= 8 ? table[n - 1] : nullptr;
}

// ---- Lee's recursion ----

template <class T>
T* leeTable(int n) {
    T* t = allocValues<T>((long long)n - 8);
    if (t == nullptr) return nullptr;
    for (long m = n, pos = 0; m > 8; pos += m / 2, m /= 2)
        for (long i = 0; i < m / 2; ++i) t[pos + i] = T(0.5 / std::cos(double(2 * i + 1) * kPi / double(2 * m)));
    return t;
}

template <class T>
void fwdLee(const T* x, T* y, int n, const T* t, T* w, T s0, T sk) {
    const int levels = log2Of(n) - 3;  // block lengths N, N/2, ..., 16
    auto level = [&](int l) { return l % 2 == 0 ? w : y; };
    for (int l = 0; l < levels; ++l) {
        const long m = long(n) >> l;
        const T* src = l == 0 ? x : level(l - 1);
        T* dst = level(l);
        for (long o = 0; o < n; o += m) foldFwd(src + o, dst + o, m, t + (n - m));
    }
    flowsFwd(level(levels - 1), 0, n / 8);
    for (int l = levels - 1; l >= 0; --l) {
        const long m = long(n) >> l;
        const T* src = level(l);
        if (l == 0) {
            combineFwd<true>(src, y, m, s0, sk);
        } else {
            for (long o = 0; o < n; o += m) combineFwd<false>(src + o, level(l - 1) + o, m, s0, sk);
        }
    }
}

// The inverse tree: the first block of every level runs the inverse
// recursion, every other block the forward one (the odd half of an inverse
// is a forward DCT-II).
template <class T>
void invLee(const T* x, T* y, int n, const T* t, T* w, T s0, T sk) {
    const int levels = log2Of(n) - 3;
    auto level = [&](int l) { return l % 2 == 0 ? w : y; };
    foldInv<true>(x, w, n, t, s0, sk);
    for (int l = 1; l < levels; ++l) {
        const long m = long(n) >> l;
        const T* src = level(l - 1);
        T* dst = level(l);
        foldInv<false>(src, dst, m, t + (n - m), s0, sk);
        for (long o = m; o < n; o += m) foldFwd(src + o, dst + o, m, t + (n - m));
    }
    T* base = level(levels - 1);
    flowOne<true>(kUnnormalised<T>, base);
    flowsFwd(base, 1, n / 8);
    for (int l = levels - 1; l >= 0; --l) {
        const long m = long(n) >> l;
        const T* src = level(l);
        T* dst = l == 0 ? y : level(l - 1);
        combineInv(src, dst, m);
        for (long o = m; o < n; o += m) combineFwd<false>(src + o, dst + o, m, s0, sk);
    }
}

// ---- the direct method ----

template <class T>
T* directTable(int n) {
    const long q = 4l * n;
    T* c = allocValues<T>(q);
    if (c == nullptr) return nullptr;
    for (long m = 0; m < q; ++m) c[m] = T(std::cos(2.0 * kPi * double(m) / double(q)));
    return c;
}

namespace {
// One cosine index walk: i += step, reduced by 4N once when it reaches 4N.
inline void advance(long& i, long step, long q) {
    i += step;
    if (i >= q) i -= q;
}
}  // namespace

template <class T>
void fwdDirect(const T* x, T* y, int n, const T* c, T* w) {
    const long q = 4l * n;
    const long h = n / 2;
    const bool odd = n % 2 == 1;
    const T mid = odd ? x[h] : T(0);
    // Fold into sums (even slots) and differences (odd slots); y[0] and y[1]
    // (even N) in the same pass.  Nothing of y is written before x is read.
    T y0 = odd ? mid : T(0), y1 = T(0);
    for (long i = 0; i < h; ++i) {
        const T a = x[i], b = x[n - 1 - i];
        const T s = a + b, d = a - b;
        w[2 * i] = s;
        w[2 * i + 1] = d;
        y0 = y0 + s;
        if (!odd) y1 = y1 + d * c[2 * i + 1];
    }
    y[0] = y0;
    if (!odd) y[1] = y1;
    // Even N: (y[k] over sums, y[k+1] over differences) for k = 2, 4, ...;
    // odd N: (y[k] over differences, y[k+1] over sums and the middle sample)
    // for k = 1, 3, ...
    for (long k = odd ? 1 : 2; k + 1 < n; k += 2) {
        const T* first = w + (odd ? 1 : 0);
        const T* second = w + (odd ? 0 : 1);
        T a = T(0), b = odd ? (k % 4 == 1 ? -mid : mid) : T(0);
        long i = k, j = k + 1;
        for (long m = 0; m < h; ++m) {
            a = a + first[2 * m] * c[i];
            b = b + second[2 * m] * c[j];
            advance(i, 2 * k, q);
            advance(j, 2 * (k + 1), q);
        }
        y[k] = a;
        y[k + 1] = b;
    }
}

template <class T>
void invDirect(const T* x, T* y, int n, const T* c) {
    const long q = 4l * n;
    const long h = n / 2;
    const bool odd = n % 2 == 1;
    for (long i = 0; i < h; ++i) {
        const long step = 2 * (2 * i + 1);
        // E over the even coefficients from X[0]; O over the odd ones (even N:
        // from X[1] C[2i+1], odd N: from 0).
        T e = x[0], o = odd ? T(0) : x[1] * c[2 * i + 1];
        long je = step % q, jo = odd ? (2 * i + 1) : (3 * (2 * i + 1)) % q;
        for (long j = 2; j < n; j += 2) {
            e = e + x[j] * c[je];
            advance(je, step, q);
        }
        for (long j = odd ? 1 : 3; j < n; j += 2) {
            o = o + x[j] * c[jo];
            advance(jo, step, q);
        }
        y[i] = e + o;
        y[n - 1 - i] = e - o;
    }
    if (odd) {
        T p = T(0), m = T(0);
        for (long j = 0; j < n; j += 4) p = p + x[j];
        for (long j = 2; j < n; j += 4) m = m + x[j];
        y[h] = p - m;
    }
}

// ---- sizes ----

int convOrder(long long n) {
    int order = 0;
    while ((1ll << order) < 2 * n - 1) ++order;
    return order;
}

template <class T>
Sizes sizesOf(long long n, int hint) {
    const long long s = sizeof(T);
    switch (pathOf(n, hint)) {
        case Path::Small: return {0, 0};
        case Path::Direct: return {s * n + 16, 4 * s * n};
        case Path::Lee: return {s * n + 16, s * (n - 8)};
        case Path::RealFFT: return {2 * s * n + 16, 2 * s * n};
        case Path::Conv: {
            const long long l = 1ll << convOrder(n);
            const long long filter = 2 * s * l, twiddles = 4 * s * n;
            return {filter + 16, filter > twiddles ? filter : twiddles};
        }
    }
    return {0, 0};
}

#define NUXS_DCT_KERNELS(T)                                                  \
    template SmallKernel<T> smallKernel<false, T>(int);                      \
    template SmallKernel<T> smallKernel<true, T>(int);                       \
    template T* leeTable<T>(int);                                            \
    template void fwdLee<T>(const T*, T*, int, const T*, T*, T, T);          \
    template void invLee<T>(const T*, T*, int, const T*, T*, T, T);          \
    template T* directTable<T>(int);                                         \
    template void fwdDirect<T>(const T*, T*, int, const T*, T*);             \
    template void invDirect<T>(const T*, T*, int, const T*);                 \
    template Sizes sizesOf<T>(long long, int);
NUXS_DCT_KERNELS(float)
NUXS_DCT_KERNELS(double)
#undef NUXS_DCT_KERNELS

}  // namespace nuxs::transforms::dct
