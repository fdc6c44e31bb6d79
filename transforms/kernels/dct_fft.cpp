// The DCT paths through power-of-two FFTs, for both precisions: one real FFT
// of length 2N over the zero-padded signal (powers of two from 1024 on with
// hint 2), and the convolution path (other lengths above 100), where the
// signal packed into N/2 complex values has its DFT of length N computed by
// Bluestein's chirp convolution (the DFT's chirp filter), split into the
// spectra of the even and odd samples and turned by the output twiddles
// into the DCT.  Both carry the orthonormal scaling in their twiddle table.
#include <climits>
#include <cmath>

#include "transforms/dct.h"
#include "transforms/dft.h"
#include "transforms/kernels/dft_fft.h"
#include "core/simd.h"
#include "transforms/kernels/dft_vec.h"

namespace nuxs::transforms::dct {

namespace {

constexpr double kPi = 3.14159265358979323846;
// One unit in the last place below the doubles nearest sqrt(2) and 1/sqrt(2).
constexpr double kSqrt2Low = 1.414213562373095;
constexpr double kSqrtHalfLow = 0.7071067811865475;

using dft::FFT;

template <class T>
T* allocComplex(long long count) {
    const long long bytes = 2 * count * (long long)sizeof(T);
    if (count < 1 || bytes > INT_MAX) return nullptr;
    return static_cast<T*>(static_cast<void*>(nuxsMalloc_8u(int(bytes))));
}

// The complex services of the DFT on interleaved parts.
inline void mulC(const float* a, const float* b, float* d, int n) {
    ownsMul_32fc(reinterpret_cast<const Nux32fc*>(a), reinterpret_cast<const Nux32fc*>(b),
                 reinterpret_cast<Nux32fc*>(d), n);
}
inline void mulC(const double* a, const double* b, double* d, int n) {
    ownsMul_64fc(reinterpret_cast<const Nux64fc*>(a), reinterpret_cast<const Nux64fc*>(b),
                 reinterpret_cast<Nux64fc*>(d), n);
}
inline void zeroC(float* d, int n) {
    if (n > 0) ownsZero_32fc(reinterpret_cast<Nux32fc*>(d), n);
}
inline void zeroC(double* d, int n) {
    if (n > 0) ownsZero_64fc(reinterpret_cast<Nux64fc*>(d), n);
}

// P[0] = (1/sqrt(N), 0), P[k] = g (cos(pi k/2N), sin(pi k/2N)) with g =
// sqrt(2)/sqrt(N) forward and 1/sqrt(2)/sqrt(N) inverse (in 32f, g is
// rounded before the products).
template <bool Inv, class T>
T* postTable(int n) {
    T* p = allocComplex<T>(n);
    if (p == nullptr) return nullptr;
    const double root = std::sqrt(double(n));
    const double g = double(T((Inv ? kSqrtHalfLow : kSqrt2Low) / root));
    p[0] = T(1.0 / root);
    p[1] = T(0);
    for (long k = 1; k < n; ++k) {
        const double a = kPi * double(k) / (2.0 * double(n));
        p[2 * k] = T(g * std::cos(a));
        p[2 * k + 1] = T(g * std::sin(a));
    }
    return p;
}

// Forward S[k] = (cos/2, 1/2 - sin/2), inverse (cos, -sin) of pi k/N.
template <bool Inv, class T>
T* splitTable(int n) {
    T* s = allocComplex<T>(n);
    if (s == nullptr) return nullptr;
    for (long k = 0; k < n; ++k) {
        const double a = 2.0 * kPi * double(k) / (2.0 * double(n));
        const double c = std::cos(a), si = std::sin(a);
        s[2 * k] = T(Inv ? c : 0.5 * c);
        s[2 * k + 1] = T(Inv ? -si : 0.5 - 0.5 * si);
    }
    return s;
}

// y[k] = v[2k] P.re[k] + v[2k+1] P.im[k]: the real part of the complex
// products, a register of results from two of products (the horizontal add
// is the scalar sum).
inline __m128 pairSums(__m128 a, __m128 b) { return _mm_hadd_ps(a, b); }
inline __m128d pairSums(__m128d a, __m128d b) { return _mm_hadd_pd(a, b); }

template <class T>
void realOfProducts(const T* v, const T* p, T* y, long n) {
    using L = simd::Lane<T>;
    constexpr long kS = long(L::kScalars);
    long k = 0;
    for (; k + kS <= n; k += kS) {
        const auto a = L::mul(L::template load<false>(v + 2 * k), L::template load<false>(p + 2 * k));
        const auto b = L::mul(L::template load<false>(v + 2 * k + kS), L::template load<false>(p + 2 * k + kS));
        L::template store<false>(y + k, pairSums(a, b));
    }
    for (; k < n; ++k) y[k] = v[2 * k] * p[2 * k] + v[2 * k + 1] * p[2 * k + 1];
}

// v[2k] = x[k] P.re[k], v[2k+1] = x[k] P.im[k] (real times complex).
inline void realTimesComplex(const float* x, const float* p, float* v, long n) {
    long k = 0;
    for (; k + 4 <= n; k += 4) {
        const __m128 a = _mm_loadu_ps(x + k);
        _mm_storeu_ps(v + 2 * k, _mm_mul_ps(_mm_unpacklo_ps(a, a), _mm_loadu_ps(p + 2 * k)));
        _mm_storeu_ps(v + 2 * k + 4, _mm_mul_ps(_mm_unpackhi_ps(a, a), _mm_loadu_ps(p + 2 * k + 4)));
    }
    for (; k < n; ++k) v[2 * k] = x[k] * p[2 * k], v[2 * k + 1] = x[k] * p[2 * k + 1];
}
inline void realTimesComplex(const double* x, const double* p, double* v, long n) {
    for (long k = 0; k < n; ++k)
        _mm_storeu_pd(v + 2 * k, _mm_mul_pd(_mm_set1_pd(x[k]), _mm_loadu_pd(p + 2 * k)));
}

template <class T>
Nux8u* bytesAt(T* p) {
    return static_cast<Nux8u*>(static_cast<void*>(p));
}

// ---- the split steps on registers of complex values ----
// The scalar formulas below, lane by lane and bit for bit: a difference
// written x - (-y) or x + (-y) is the sum or difference it stands for, and
// a product of two complex values is the two real products and their sum.
using dft::Cv;

template <class T, int W>
Cv<T, W> swapParts(Cv<T, W> a) {
    if constexpr (std::is_same_v<T, double> && W == 2)
        return {swapParts(a.lo), swapParts(a.hi)};
    else
        return {dft::L<T>::swap(a.v)};
}
// (x.re, y.im) in every lane.
template <class T, int W>
Cv<T, W> reIm(Cv<T, W> x, Cv<T, W> y) {
    if constexpr (std::is_same_v<T, double> && W == 2)
        return {reIm(x.lo, y.lo), reIm(x.hi, y.hi)};
    else if constexpr (std::is_same_v<T, double>)
        return {_mm_move_sd(y.v, x.v)};
    else
        return {simd::select(_mm_castsi128_ps(_mm_setr_epi32(0, -1, 0, -1)), y.v, x.v)};
}

// Forward, for W pairs (k, N - k): with a + ib = w[k], d + ic = w[N-k] and
// S = S[k]: p + iq = (Si - i Sr)((a - d) + i(b + c)); w[k] = (d + p, q - c),
// w[N-k] = (a - p, q - b).  Inverse, with Q = S[k]: t1 + i t2 = (Qi + i Qr)
// ((a - d) + i(b + c)); w[N-k] = ((a + d) + t1, (b - c) + t2), w[k] = ((a + d)
// - t1, t2 - (b - c)).
template <bool Inv, class T, int W>
void splitPairs(T* w, const T* sp, long n, long k) {
    using V = Cv<T, W>;
    const V u = V::load(w + 2 * k), v = V::load(w + 2 * (n - k - W + 1)).reversed(), s = V::load(sp + 2 * k);
    const V a = u - v.conj();
    V first, second;
    if constexpr (!Inv) {
        const V p = dft::cmul(a, swapParts(s).conj());
        first = reIm(v, p) + reIm(p, v).conj();
        second = reIm(u, p) - reIm(p, u);
    } else {
        const V b = u + v.conj(), t = dft::cmul(a, swapParts(s));
        second = b + t;
        first = reIm(b, t) - reIm(t, b);
    }
    first.store(w + 2 * k);
    second.reversed().store(w + 2 * (n - k - W + 1));
}

// k = 1, 2, ... while 2k < N: whole registers of k while the last of them
// stays below N/2 (then its partner N - k lies above it); the caller
// continues one k at a time from the k returned.
template <bool Inv, class T>
long splitVector(T* w, const T* sp, long n) {
    constexpr int kW = dft::Wide<T>::kW;
    long k = 1;
    for (; 2 * (k + kW - 1) < n; k += kW) splitPairs<Inv, T, kW>(w, sp, n, k);
    return k;
}

}  // namespace

// ---- the real-FFT path ----

template <bool Inv, class T>
NuxStatus initRealFFT(Spec<T>* s) {
    const int n = s->len;
    const int order = __builtin_ctz(unsigned(n));
    s->postTable = postTable<Inv, T>(n);
    if (s->postTable == nullptr) return nuxStsMemAllocErr;
    NuxStatus st = FFT<T>::initR(&s->realFFT, order + 1, 8, 0);
    if (st != nuxStsNoErr) return st;
    int fftSize = 0;
    if ((st = FFT<T>::sizeR(s->realFFT, &fftSize)) != nuxStsNoErr) return st;
    const long long size = fftSize + 2ll * n * (long long)sizeof(T) + 16;
    if (size > INT_MAX) return nuxStsMemAllocErr;
    s->bufSize = int(size);
    return nuxStsNoErr;
}

template <bool Inv, class T>
NuxStatus runRealFFT(const Spec<T>* s, const T* x, T* y, T* b) {
    const long n = s->len;
    Nux8u* area = bytesAt(b + 2 * n);
    NuxStatus st;
    if constexpr (!Inv) {
        ownsCopy_8u(x, b, std::size_t(n) * sizeof(T));
        ownsZero_8u(b + n, std::size_t(n) * sizeof(T));
        if ((st = FFT<T>::template real<false>(b, b, s->realFFT, area)) != nuxStsNoErr) return st;
        // Perm of length 2N: b[2k], b[2k+1] are bin k, except b[1], bin N,
        // which meets Im P[0] = 0.
        realOfProducts(b, s->postTable, y, n);
    } else {
        realTimesComplex(x, s->postTable, b, n);
        if ((st = FFT<T>::template real<true>(b, b, s->realFFT, area)) != nuxStsNoErr) return st;
        ownsCopy_8u(b, y, std::size_t(n) * sizeof(T));
    }
    return nuxStsNoErr;
}

// ---- the convolution path ----

template <bool Inv, class T>
NuxStatus initConv(Spec<T>* s) {
    const int n = s->len;
    const int order = convOrder(n);
    s->convLen = 1 << order;
    NuxStatus st = dft::chirpFilterInit<T>(n, order, nullptr, s->chirp, s->filterSpectrum, s->complexFFT);
    if (st != nuxStsNoErr) return st;
    int fftSize = 0;
    if ((st = FFT<T>::sizeC(s->complexFFT, &fftSize)) != nuxStsNoErr) return st;
    const long long size = fftSize + 2ll * s->convLen * (long long)sizeof(T) + 16;
    if (size > INT_MAX) return nuxStsMemAllocErr;
    s->bufSize = int(size);
    s->splitTable = splitTable<Inv, T>(n);
    if (s->splitTable == nullptr) return nuxStsMemAllocErr;
    s->postTable = postTable<Inv, T>(n);
    if (s->postTable == nullptr) return nuxStsMemAllocErr;
    return nuxStsNoErr;
}

namespace {

// The DFT of length N of w[0..N-1] (already weighted by the chirp, zeros up
// to L) in place.
template <class T>
NuxStatus chirpDft(const Spec<T>* s, T* w, int count) {
    const NuxStatus st = dft::chirpConvolve(s->filterSpectrum, s->complexFFT, s->convLen, w);
    if (st != nuxStsNoErr) return st;
    mulC(s->chirp, w, w, count);
    return nuxStsNoErr;
}

}  // namespace

template <bool Inv, class T>
NuxStatus runConv(const Spec<T>* s, const T* x, T* y, T* w) {
    const int n = s->len;
    const int half = n / 2, upper = (n + 1) / 2;
    const T* sp = s->splitTable;
    NuxStatus st;
    if constexpr (!Inv) {
        // The samples in pairs as complex values, weighted by the chirp.
        mulC(s->chirp, x, w, half);
        if (n % 2 == 1) {
            w[2 * half] = s->chirp[2 * half] * x[n - 1];
            w[2 * half + 1] = s->chirp[2 * half + 1] * x[n - 1];
        }
        zeroC(w + 2 * upper, s->convLen - upper);
        if ((st = chirpDft(s, w, n)) != nuxStsNoErr) return st;
        // The spectra of the even and odd samples, A[k] + exp(-i pi k/N) B[k].
        const T r0 = w[0], i0 = w[1];
        w[0] = r0 + i0;
        w[1] = r0 - i0;
        for (long k = splitVector<false>(w, sp, n); 2 * k < n; ++k) splitPairs<false, T, 1>(w, sp, n, k);
        if (n % 2 == 0) w[n + 1] = -w[n + 1];
        realOfProducts(w, s->postTable, y, n);
    } else {
        // The spectrum whose DFT is the packed sequence x[2j] + i x[2j+1].
        realTimesComplex(x, s->postTable, w, n);
        const T r0 = w[0], i0 = w[1];
        w[0] = r0 + i0;
        w[1] = r0 - i0;
        for (long k = splitVector<true>(w, sp, n); 2 * k < n; ++k) splitPairs<true, T, 1>(w, sp, n, k);
        if (n % 2 == 0) {
            w[n] = T(2) * w[n];
            w[n + 1] = T(-2) * w[n + 1];
        }
        mulC(s->chirp, w, w, n);
        zeroC(w + 2 * n, s->convLen - n);
        if ((st = chirpDft(s, w, upper)) != nuxStsNoErr) return st;
        ownsCopy_8u(w, y, std::size_t(n) * sizeof(T));
    }
    return nuxStsNoErr;
}

#define NUXS_DCT_FFT_PATHS(T, Inv)                                           \
    template NuxStatus initRealFFT<Inv, T>(Spec<T>*);                        \
    template NuxStatus runRealFFT<Inv, T>(const Spec<T>*, const T*, T*, T*); \
    template NuxStatus initConv<Inv, T>(Spec<T>*);                           \
    template NuxStatus runConv<Inv, T>(const Spec<T>*, const T*, T*, T*);
NUXS_DCT_FFT_PATHS(float, false)
NUXS_DCT_FFT_PATHS(float, true)
NUXS_DCT_FFT_PATHS(double, false)
NUXS_DCT_FFT_PATHS(double, true)
#undef NUXS_DCT_FFT_PATHS

}  // namespace nuxs::transforms::dct
