// Bluestein's method for both precisions: the DFT of length L as a circular
// convolution of length M (a power of two, at least 2L - 1) with the chirp
// c[k] = exp(-pi i k^2 / L), computed by two unscaled complex FFTs; the
// filter spectrum is stored pre-scaled by 1/M.  Also the element-wise
// complex routines the method shares with the DCT.
#include <climits>

#include "transforms/kernels/dft_engines.h"
#include "transforms/kernels/dft_fft.h"
#include "transforms/kernels/dft_vec.h"

namespace nuxs::dft {

namespace {

// dst[k] = a[k] * b[k]; dst may be a or b.
template <class T>
void mul(const T* a, const T* b, T* dst, ptrdiff_t n) {
    // n counts complex values, so value k starts at element 2k. Both loops share k: the wide one
    // runs while a whole vector fits, the narrow one finishes the rest. If kW were 2, n = 7 would
    // give wide steps for 0..5 and a single one for 6.
    ptrdiff_t k = 0;
    for (; k + Wide<T>::kW <= n; k += Wide<T>::kW)
        cmul(Wide<T>::load(a + 2 * k), Wide<T>::load(b + 2 * k)).store(dst + 2 * k);
    for (; k < n; ++k) cmul(Narrow<T>::load(a + 2 * k), Narrow<T>::load(b + 2 * k)).store(dst + 2 * k);
}

template <class T>
void conjCopy(const T* src, T* dst, ptrdiff_t n) {
    ptrdiff_t k = 0;
    for (; k + Wide<T>::kW <= n; k += Wide<T>::kW) Wide<T>::load(src + 2 * k).conj().store(dst + 2 * k);
    for (; k < n; ++k) Narrow<T>::load(src + 2 * k).conj().store(dst + 2 * k);
}

template <class T>
void zero(T* dst, ptrdiff_t n) {
    // The test also keeps a negative n from becoming a huge unsigned byte count.
    if (n > 0) ownsZero_8u(dst, std::size_t(n) * 2 * sizeof(T));
}

// The convolution of w (l values already multiplied by the chirp, the rest
// up to M zero) with the filter, in place: 0 or the status of an FFT call.
template <class T>
NuxStatus convolve(const Spec<T>* s, T* w) {
    return chirpConvolve(s->filterSpectrum, s->bluesteinFFT, s->bluesteinLen, w);
}

// y[k] and y[l - k] exchanged for 1 <= k < l - k.
template <class T>
void reverseTail(T* y, ptrdiff_t l, ptrdiff_t step) {
    // Reversing the indices modulo l turns a forward DFT into the unscaled inverse. Value 0 stays
    // put, as does the middle one of an even l: l = 5 swaps 1 with 4 and 2 with 3. step is 2 for
    // interleaved values and 1 for a split vector.
    for (ptrdiff_t k = 1; k < l - k; ++k) {
        T* a = y + step * k;
        T* b = y + step * (l - k);
        for (ptrdiff_t c = 0; c < step; ++c) {
            const T t = a[c];
            a[c] = b[c];
            b[c] = t;
        }
    }
}

}  // namespace

// t2 must hold the 2l-th roots of unity; when it is null, a temporary table is built. After a
// failure nothing is released here: whatever was allocated stays in the reference arguments for
// the caller.
template <class T>
NuxStatus chirpFilterInit(int l, int order, const T* t2, T*& chirp, T*& filter, void*& fft) {
    const ptrdiff_t m = ptrdiff_t(1) << order;
    chirp = static_cast<T*>(static_cast<void*>(nuxsMalloc_8u(int(2 * sizeof(T) * l))));
    filter = static_cast<T*>(static_cast<void*>(nuxsMalloc_8u(int(2 * sizeof(T) * m))));
    if (chirp == nullptr || filter == nullptr) return nuxStsMemAllocErr;
    T* own = nullptr;
    if (t2 == nullptr) {
        own = twiddleTable<T>(2ll * l);
        if (own == nullptr) return nuxStsMemAllocErr;
        t2 = own;
    }
    // q_k = k^2 mod 2L by additions.
    for (long long k = 0, q = 0; k < l; ++k) {
        chirp[2 * k] = t2[2 * q];
        chirp[2 * k + 1] = t2[2 * q + 1];
        // (k + 1)^2 - k^2 = 2k + 1 is below 2l, as is q, so one subtraction is enough to reduce
        // the sum. For l = 5, q runs 0, 1, 4, 9, 6.
        q += 2 * k + 1;
        if (q >= 2ll * l) q -= 2ll * l;
    }
    nuxsFree(own);
    conjCopy(chirp, filter, l);
    zero(filter + 2 * ptrdiff_t(l), m - l);
    // The convolution needs the filter at the offsets -(l - 1)..l - 1, and a negative offset -k
    // wraps round to m - k. With l = 5 and m = 16, entries 1..4 are mirrored to 15..12 and 5..11
    // stay zero. m >= 2l - 1 keeps the two halves apart.
    for (ptrdiff_t k = 1; k < l; ++k) {
        filter[2 * (m - k)] = filter[2 * k];
        filter[2 * (m - k) + 1] = filter[2 * k + 1];
    }
    NuxStatus st = FFT<T>::initC(&fft, order, 8, 0);
    if (st != nuxStsNoErr) return st;
    st = FFT<T>::template c<false>(filter, filter, fft, nullptr);
    if (st != nuxStsNoErr) return st;
    // The factor makes up for the unscaled forward and inverse pair, so chirpConvolve needs no
    // scaling pass of its own.
    scaleInPlace(T(1) / T(m), filter, int(2 * m));
    return nuxStsNoErr;
}

template <class T>
NuxStatus chirpConvolve(const T* filter, const void* fft, int m, T* w) {
    // w holds m complex values followed directly by the FFT's work area; bluesteinInit sizes the
    // buffer for both.
    Nux8u* area = static_cast<Nux8u*>(static_cast<void*>(w + 2 * ptrdiff_t(m)));
    NuxStatus st = FFT<T>::template c<false>(w, w, fft, area);
    if (st != nuxStsNoErr) return st;
    mul(filter, w, w, m);
    return FFT<T>::template c<true>(w, w, fft, area);
}

template <class T>
NuxStatus bluesteinInit(Spec<T>* s, int l, const T* tw, long long tn) {
    const int order = bluesteinOrder(l);
    const ptrdiff_t m = ptrdiff_t(1) << order;
    s->bluesteinLen = int(m);
    // A table of only l roots lacks the odd powers of the 2l-th root that the chirp needs, so null
    // is passed and a finer table is built.
    NuxStatus st = chirpFilterInit(l, order, tn == l ? nullptr : tw, s->chirp, s->filterSpectrum, s->bluesteinFFT);
    if (st != nuxStsNoErr) return st;
    int fftSize = 0;
    st = FFT<T>::sizeC(s->bluesteinFFT, &fftSize);
    if (st != nuxStsNoErr) return st;
    // The sum is formed in 64 bits so that the INT_MAX test sees the true size. For float and m =
    // 16 it is fftSize + 128 + 16.
    const long long size = fftSize + 2ll * sizeof(T) * m + 16;
    if (size > INT_MAX) return nuxStsMemAllocErr;
    s->bufSize = int(size);
    return nuxStsNoErr;
}

// Since jk = (j^2 + k^2 - (j - k)^2) / 2, the DFT becomes a chirp product, a convolution with the
// conjugated chirp and a second chirp product. l must be the length the chirp was built for. src
// is fully read before dst is written, so they may coincide.
template <bool Inv, class T>
NuxStatus bluestein(const Spec<T>* s, const T* src, T* dst, int l, T* w) {
    const ptrdiff_t m = s->bluesteinLen;
    mul(s->chirp, src, w, l);
    // The work buffer may hold old values, which would otherwise be convolved into the result.
    zero(w + 2 * ptrdiff_t(l), m - l);
    const NuxStatus st = convolve(s, w);
    if (st != nuxStsNoErr) return st;
    mul(s->chirp, w, dst, l);
    if (Inv) reverseTail(dst, l, 2);
    return nuxStsNoErr;
}

template <bool Inv, class T>
NuxStatus bluesteinSplit(const Spec<T>* s, const T* sre, const T* sim, T* dre, T* dim, T* w) {
    using V = Narrow<T>;
    const ptrdiff_t m = s->bluesteinLen, l = s->length;
    const T* c = s->chirp;
    // Every source value is read into w here, before any output is written, so source and
    // destination vectors may overlap.
    for (ptrdiff_t k = 0; k < l; ++k) cmul(V::gatherSplit(sre, sim, k, k), V::load(c + 2 * k)).store(w + 2 * k);
    zero(w + 2 * l, m - l);
    const NuxStatus st = convolve(s, w);
    if (st != nuxStsNoErr) return st;
    for (ptrdiff_t k = 0; k < l; ++k) cmul(V::load(c + 2 * k), V::load(w + 2 * k)).storeSplit(dre, dim, k);
    if (Inv) {
        reverseTail(dre, l, 1);
        reverseTail(dim, l, 1);
    }
    return nuxStsNoErr;
}

template <bool Inv, class T>
NuxStatus bluesteinReal(const Spec<T>* s, const T* src, T* dst, T* w) {
    const ptrdiff_t m = s->bluesteinLen, n = s->length, h = (n - 1) / 2;
    const T* c = s->chirp;
    if constexpr (!Inv) {
        for (ptrdiff_t k = 0; k < n; ++k) {
            w[2 * k] = src[k] * c[2 * k];
            w[2 * k + 1] = src[k] * c[2 * k + 1];
        }
    } else {
        // The conjugated full spectrum: its forward DFT is the conjugate of
        // the inverse, whose values are real.
        w[0] = src[0];
        w[1] = T(0);
        // Perm keeps R_k at 2k - 1 and I_k at 2k. Bin k receives R_k - i I_k and bin n - k its
        // conjugate; for n = 5, src[1] and src[2] fill bins 1 and 4.
        for (ptrdiff_t k = 1; k <= h; ++k) {
            w[2 * k] = src[2 * k - 1];
            w[2 * k + 1] = -src[2 * k];
            w[2 * (n - k)] = src[2 * k - 1];
            w[2 * (n - k) + 1] = src[2 * k];
        }
        mul(c, w, w, n);
    }
    zero(w + 2 * n, m - n);
    const NuxStatus st = convolve(s, w);
    if (st != nuxStsNoErr) return st;
    if constexpr (!Inv) {
        // Real input makes bins above h conjugates of those below, so only h + 1 outputs are
        // finished.
        mul(c, w, w, h + 1);
        dst[0] = w[0];
        for (ptrdiff_t k = 1; k <= h; ++k) {
            dst[2 * k - 1] = w[2 * k];
            dst[2 * k] = w[2 * k + 1];
        }
    } else {
        // Only the real part of c[k] w[k] is formed, as the exact result has no imaginary part.
        // That also makes the conjugation of the input enough, with no index reversal.
        for (ptrdiff_t k = 0; k < n; ++k) dst[k] = c[2 * k] * w[2 * k] - c[2 * k + 1] * w[2 * k + 1];
    }
    return nuxStsNoErr;
}

// The template bodies live in this source file, so other sources can link only to the combinations
// instantiated here.
#define NUXS_DFT_BLUESTEIN(T, Inv)                                                                \
    template NuxStatus bluestein<Inv, T>(const Spec<T>*, const T*, T*, int, T*);                  \
    template NuxStatus bluesteinSplit<Inv, T>(const Spec<T>*, const T*, const T*, T*, T*, T*);    \
    template NuxStatus bluesteinReal<Inv, T>(const Spec<T>*, const T*, T*, T*);
NUXS_DFT_BLUESTEIN(float, false)
NUXS_DFT_BLUESTEIN(float, true)
NUXS_DFT_BLUESTEIN(double, false)
NUXS_DFT_BLUESTEIN(double, true)
#undef NUXS_DFT_BLUESTEIN
#define NUXS_DFT_CHIRP(T)                                                                      \
    template NuxStatus bluesteinInit<T>(Spec<T>*, int, const T*, long long);                   \
    template NuxStatus chirpFilterInit<T>(int, int, const T*, T*&, T*&, void*&);               \
    template NuxStatus chirpConvolve<T>(const T*, const void*, int, T*);
NUXS_DFT_CHIRP(float)
NUXS_DFT_CHIRP(double)
#undef NUXS_DFT_CHIRP

}  // namespace nuxs::dft

namespace {
// The parts of a complex vector (no access: the pointer may still be NULL).
inline const float* parts(const Nux32fc* p) { return reinterpret_cast<const float*>(p); }
inline float* parts(Nux32fc* p) { return reinterpret_cast<float*>(p); }
inline const double* parts(const Nux64fc* p) { return reinterpret_cast<const double*>(p); }
inline double* parts(Nux64fc* p) { return reinterpret_cast<double*>(p); }
}  // namespace

// n counts complex values, and a value of zero or less leaves pDst untouched.
void ownsMul_32fc(const Nux32fc* pA, const Nux32fc* pB, Nux32fc* pDst, int n) {
    nuxs::dft::mul(parts(pA), parts(pB), parts(pDst), n);
}
void ownsMul_64fc(const Nux64fc* pA, const Nux64fc* pB, Nux64fc* pDst, int n) {
    nuxs::dft::mul(parts(pA), parts(pB), parts(pDst), n);
}
void ownsConjCopy_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int n) { nuxs::dft::conjCopy(parts(pSrc), parts(pDst), n); }
void ownsConjCopy_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int n) { nuxs::dft::conjCopy(parts(pSrc), parts(pDst), n); }
void ownsZero_32fc(Nux32fc* pDst, int n) { nuxs::dft::zero(parts(pDst), n); }
void ownsZero_64fc(Nux64fc* pDst, int n) { nuxs::dft::zero(parts(pDst), n); }
