// Integer Haar transforms with a scale factor: every output is scale(v, k),
// the exact value v times 2^-k rounded to nearest with ties to even and
// saturated, with k = scaleFactor + 1 forward (the 1/2 of the Haar step)
// and k = scaleFactor inverse.  The case of k is chosen once per call:
//
//   k > w            zeros, sources not read
//   2 <= k <= w      rounding shift
//   k = 1            inverse only: the halving step on (hi, lo)
//   k = 0            forward only: saturated sum and difference
//   -w < k < 0       left shift by -k, saturated
//   k <= -w          the sign of v, saturated
//
// A sum or difference of two w-bit samples needs w + 1 bits, which for 64s
// is more than any integer type here holds.  Every case therefore works on
// v = 2q + r with q = floor(v / 2) in 64 bits and r the lowest bit, formed
// from the halves of the operands without overflow; the cases read off the
// result from q and r.
#include "core/sfs.h"
#include "wavelet/kernels/haar.h"

namespace nuxs::wavelet {

namespace {

using sfs::Case;

struct Exact {
    std::int64_t q;  // floor(v / 2)
    std::int64_t r;  // v - 2q, 0 or 1
};

inline Exact sum(std::int64_t a, std::int64_t b) { return {(a >> 1) + (b >> 1) + (a & b & 1), (a ^ b) & 1}; }
// b - a.
inline Exact diff(std::int64_t b, std::int64_t a) { return {(b >> 1) - (a >> 1) - (a & ~b & 1), (a ^ b) & 1}; }
inline Exact twice(std::int64_t x) { return {x, 0}; }
inline Exact one(std::int64_t x) { return {x >> 1, x & 1}; }

template <class T>
constexpr std::int64_t kMax = std::numeric_limits<T>::max();
template <class T>
constexpr std::int64_t kMin = std::numeric_limits<T>::min();

// v saturated to T, as a 64-bit value.
template <class T>
inline std::int64_t clamp(Exact v) {
    if (v.q > (kMax<T> >> 1)) return kMax<T>;
    if (v.q < (kMin<T> >> 1)) return kMin<T>;
    return 2 * v.q + v.r;
}

// scale(v, k) for the case C; n is k (right shift) or -k (left shift).
template <Case C, class T>
inline T scaled(Exact v, int n) {
    if constexpr (C == Case::Unscaled) {
        return T(clamp<T>(v));
    } else if constexpr (C == Case::Right) {
        // floor(v / 2^n) = q >> (n - 1); the dropped bits decide the rounding.
        const std::int64_t fl = v.q >> (n - 1);
        const std::uint64_t half = std::uint64_t(1) << (n - 1);
        const std::uint64_t rem = 2 * (std::uint64_t(v.q) & (half - 1)) + std::uint64_t(v.r);
        const bool up = rem > half || (rem == half && (fl & 1));
        if (up && fl == kMax<Nux64s>) return T(kMax<T>);  // 64s (MAX, MIN) halved: 2^63 saturates
        return sfs::saturate<T>(fl + (up ? 1 : 0));
    } else if constexpr (C == Case::Left) {
        const std::int64_t c = clamp<T>(v);
        if (c > (kMax<T> >> n)) return T(kMax<T>);
        if (c < (kMin<T> >> n)) return T(kMin<T>);
        return T(std::int64_t(std::uint64_t(c) << n));
    } else if constexpr (C == Case::Saturate) {
        return v.q > 0 || (v.q == 0 && v.r) ? T(kMax<T>) : v.q < 0 ? T(kMin<T>) : T(0);
    } else {
        return T(0);
    }
}

template <class T, Case C>
void fwdCase(const T* pSrc, int len, T* pDstLow, T* pDstHigh, int n) {
    const int pairs = len / 2;
    for (int i = 0; i < pairs; ++i) {
        const T x0 = pSrc[2 * i], x1 = pSrc[2 * i + 1];
        pDstLow[i] = scaled<C, T>(sum(x0, x1), n);
        pDstHigh[i] = scaled<C, T>(diff(x1, x0), n);
    }
    if (len & 1) pDstLow[pairs] = scaled<C, T>(twice(pSrc[len - 1]), n);
}

template <class T, Case C>
void invCase(const T* pSrcLow, const T* pSrcHigh, T* pDst, int len, int n) {
    const int pairs = len / 2;
    for (int i = 0; i < pairs; ++i) {
        const T lo = pSrcLow[i], hi = pSrcHigh[i];
        pDst[2 * i] = scaled<C, T>(diff(lo, hi), n);
        pDst[2 * i + 1] = scaled<C, T>(sum(lo, hi), n);
    }
    if (len & 1) pDst[len - 1] = scaled<C, T>(one(pSrcLow[pairs]), n);
}

// Inverse with scale factor 1: (lo - hi)/2 and (lo + hi)/2 are the high and
// low results of the halving step on the pair (hi, lo).
template <class T>
void invHalf(const T* pSrcLow, const T* pSrcHigh, T* pDst, int len) {
    const int pairs = len / 2;
    for (int i = 0; i < pairs; ++i) halve<T>(pSrcHigh[i], pSrcLow[i], pDst[2 * i + 1], pDst[2 * i]);
    if (len & 1) {
        const T lo = pSrcLow[pairs];
        pDst[len - 1] = T((lo >> 1) + (lo & (lo >> 1) & 1));
    }
}

template <class T>
void zeros(T* p, std::size_t n) {
    if (n) ownsZero_8u(p, n * sizeof(T));
}

template <class T>
constexpr int kBits = int(8 * sizeof(T));

}  // namespace

template <class T>
void ownsWTHaarFwdSfs(const T* pSrc, int len, T* pDstLow, T* pDstHigh, int scaleFactor) {
    constexpr int w = kBits<T>;
    const int k = scaleFactor >= w ? w + 1 : scaleFactor + 1;  // no overflow at INT_MAX
    switch (sfs::classify(k, w, -(w - 1))) {
        case Case::Zero:
            zeros(pDstLow, std::size_t(len - len / 2));
            zeros(pDstHigh, std::size_t(len / 2));
            break;
        case Case::Unscaled: fwdCase<T, Case::Unscaled>(pSrc, len, pDstLow, pDstHigh, 0); break;
        case Case::Half:  // scaleFactor 0, the plain form; the rounding shift gives the same
        case Case::Right: fwdCase<T, Case::Right>(pSrc, len, pDstLow, pDstHigh, k); break;
        case Case::Left: fwdCase<T, Case::Left>(pSrc, len, pDstLow, pDstHigh, -k); break;
        case Case::Saturate: fwdCase<T, Case::Saturate>(pSrc, len, pDstLow, pDstHigh, 0); break;
    }
}

template <class T>
void ownsWTHaarInvSfs(const T* pSrcLow, const T* pSrcHigh, T* pDst, int len, int scaleFactor) {
    constexpr int w = kBits<T>;
    const int k = scaleFactor;
    switch (sfs::classify(k, w, -(w - 1))) {
        case Case::Zero: zeros(pDst, std::size_t(len)); break;
        case Case::Unscaled: invCase<T, Case::Unscaled>(pSrcLow, pSrcHigh, pDst, len, 0); break;
        case Case::Half: invHalf(pSrcLow, pSrcHigh, pDst, len); break;
        case Case::Right: invCase<T, Case::Right>(pSrcLow, pSrcHigh, pDst, len, k); break;
        case Case::Left: invCase<T, Case::Left>(pSrcLow, pSrcHigh, pDst, len, -k); break;
        case Case::Saturate: invCase<T, Case::Saturate>(pSrcLow, pSrcHigh, pDst, len, 0); break;
    }
}

#define NUXS_HAAR_SFS(T)                                                             \
    template void ownsWTHaarFwdSfs<T>(const T*, int, T*, T*, int);                   \
    template void ownsWTHaarInvSfs<T>(const T*, const T*, T*, int, int);
NUXS_HAAR_SFS(Nux8s)
NUXS_HAAR_SFS(Nux16s)
NUXS_HAAR_SFS(Nux32s)
NUXS_HAAR_SFS(Nux64s)
#undef NUXS_HAAR_SFS

}  // namespace nuxs::wavelet
