// Auto-correlation, plain and normalised.
//
//   nuxsAutoCorr[_NormA|_NormB]_32f    direct below 856 lags, else FFT (real)
//   nuxsAutoCorr[_NormA|_NormB]_64f    856 (real)
//   nuxsAutoCorr[_NormA|_NormB]_32fc   152 (complex)
//   nuxsAutoCorr[_NormA|_NormB]_64fc   368 (complex)
//   nuxsAutoCorr[_NormA|_NormB]_16s_Sfs  through a 32f core, 856, scaled back
//
// m = min(srcLen, dstLen) lags are computed; the destination beyond them
// holds lags without products and is zeroed.  NormA divides every lag by
// srcLen (a single-precision factor for every type), NormB lag k by
// srcLen - k.
#include <algorithm>
#include <cstdint>

#include "core/checks.h"
#include "corr/corr.h"
#include "corr/kernels/lags.h"

namespace nuxs::corr {
namespace {

// One row per floating type: FFT kind, direct threshold, scalars per element.
template <class T_, class K_, class S_, int Threshold, void (*Kernel)(const T_*, int, T_*, int)>
struct Row {
    using T = T_;
    using K = K_;
    using S = S_;  // the scalar a normalisation works on
    static constexpr int kThreshold = Threshold;
    static constexpr int kScalars = int(sizeof(T_) / sizeof(S_));
    static void direct(const T* x, int n, T* d, int m) { Kernel(x, n, d, m); }
};

using A32f = Row<Nux32f, Real32, Nux32f, 856, ownsAutoCorr_32f>;
using A64f = Row<Nux64f, Real64, Nux64f, 856, ownsAutoCorr_64f>;
using A32fc = Row<Nux32fc, Complex32, Nux32f, 152, ownsAutoCorr_32fc>;
using A64fc = Row<Nux64fc, Complex64, Nux64f, 368, ownsAutoCorr_64fc>;
constexpr int kThreshold16s = 856;

// |X|^2 in place: real spectra in Pack through the conjugate product with
// themselves; complex spectra times their conjugates, kept in `spare`.
template <class K>
inline void power(typename K::T* s, typename K::T* spare, int F) {
    if constexpr (std::is_same_v<K, Real32> || std::is_same_v<K, Real64>) {
        K::mulConj(s, s, F);
    } else {
        K::conj(s, spare, F);
        K::mul(spare, s, F);
    }
}

// Lags 0 .. m-1 through the FFT of F >= 2 srcLen points into out; when the
// destination is longer than m (dstLen), the rest is zeroed after a
// successful run.  Nothing is written on a failure.
template <class K, class D>
NuxStatus viaFft(const D* x, int n, typename K::T* out, int m, int dstLen) {
    using T = typename K::T;
    constexpr bool kComplex = !(std::is_same_v<K, Real32> || std::is_same_v<K, Real64>);
    const int order = orderFor(2 * std::int64_t(n), 2);
    if (order < 0) return nuxStsFftOrderErr;
    const int F = 1 << order;
    Fft<K> fft(order);
    if (fft.status() != nuxStsNoErr) return fft.status();
    int bytes = 0;
    if (const NuxStatus st = K::bufSize(fft.spec(), &bytes); st < 0) return st;
    // Not tested: with no buffer the transforms provide their own.
    const Block<Nux8u> work(bytes > 0 ? nuxsMalloc_8u(bytes) : nullptr);
    const std::int64_t len = kComplex ? 2 * std::int64_t(F) : F;
    const Block<T> buf(allocatable(len) ? K::alloc(int(len)) : nullptr);
    if (!buf) return nuxStsMemAllocErr;
    T* s = buf.get();
    enter(x, s, n);
    K::zero(s + n, F - n);
    NuxStatus st = K::fwd(s, s, fft.spec(), work.get());
    if (st < 0) return st;
    power<K>(s, s + (kComplex ? F : 0), F);
    st = K::inv(s, s, fft.spec(), work.get());
    if (st < 0) return st;
    K::copy(s, out, m);
    if (m < dstLen) K::zero(out + m, dstLen - m);
    return st;
}

template <class Rw>
NuxStatus plain(const typename Rw::T* x, int n, typename Rw::T* dst, int dstLen) {
    if (anyNull(x, dst)) return nuxStsNullPtrErr;
    if (n < 1 || dstLen < 1) return nuxStsSizeErr;
    const int m = std::min(n, dstLen);
    if (m >= Rw::kThreshold) return viaFft<typename Rw::K>(x, n, dst, m, dstLen);
    if (m < dstLen) zeroOut(dst + m, dstLen - m);
    Rw::direct(x, n, dst, m);
    return nuxStsNoErr;
}

// count scalars, also beyond 2^31 - 1 (the complex forms double the count).
template <class F>
inline void inPieces(std::int64_t count, F&& f) {
    for (std::int64_t done = 0; done < count;) {
        const int c = int(std::min<std::int64_t>(count - done, INT_MAX & ~7));
        f(done, c);
        done += c;
    }
}

inline void mulC(Nux32f v, Nux32f* p, int n) { nuxsMulC_32f_I(v, p, n); }
inline void mulC(Nux32f v, Nux64f* p, int n) { nuxsMulC_64f_I(Nux64f(v), p, n); }  // the single factor, widened
inline void div(const Nux32f* d, Nux32f* p, int n) { nuxsDiv_32f_I(d, p, n); }
inline void div(const Nux64f* d, Nux64f* p, int n) { nuxsDiv_64f_I(d, p, n); }
inline Nux32f* allocScalars(Nux32f*, int n) { return nuxsMalloc_32f(n); }
inline Nux64f* allocScalars(Nux64f*, int n) { return nuxsMalloc_64f(n); }

template <class Rw>
NuxStatus normA(const typename Rw::T* x, int n, typename Rw::T* dst, int dstLen) {
    using S = typename Rw::S;
    const NuxStatus st = plain<Rw>(x, n, dst, dstLen);
    if (st < 0) return st;
    const Nux32f factor = 1.0f / Nux32f(n);
    const std::int64_t m = std::min(n, dstLen);
    S* p = reinterpret_cast<S*>(dst);
    inPieces(m * Rw::kScalars, [&](std::int64_t at, int c) { mulC(factor, p + at, c); });
    return st;
}

template <class Rw>
NuxStatus normB(const typename Rw::T* x, int n, typename Rw::T* dst, int dstLen) {
    using S = typename Rw::S;
    const NuxStatus st = plain<Rw>(x, n, dst, dstLen);
    if (st < 0) return st;
    const int m = std::min(n, dstLen);
    const std::int64_t count = std::int64_t(m) * Rw::kScalars;
    const Block<S> d(allocatable(count) ? allocScalars(static_cast<S*>(nullptr), int(count)) : nullptr);
    if (!d) return nuxStsMemAllocErr;
    for (int k = 0; k < m; ++k)
        for (int r = 0; r < Rw::kScalars; ++r) d.get()[std::int64_t(k) * Rw::kScalars + r] = S(n - k);
    div(d.get(), reinterpret_cast<S*>(dst), int(count));
    return st;
}

// ---- 16s ---------------------------------------------------------------------------------
// Lags 0 .. m-1 in single precision into tmp (from the library allocator).
NuxStatus core16s(const Nux16s* x, int n, Nux32f* tmp, int m) {
    if (m < kThreshold16s) {
        ownsAutoCorr_16s32f(x, n, tmp, m);
        return nuxStsNoErr;
    }
    return viaFft<Real32>(x, n, tmp, m, m);
}

enum class Norm { None, A, B };

template <Norm N>
NuxStatus autoCorr16s(const Nux16s* x, int n, Nux16s* dst, int dstLen, int sf) {
    if (anyNull(x, dst)) return nuxStsNullPtrErr;
    if (n < 1 || dstLen < 1) return nuxStsSizeErr;
    const int m = std::min(n, dstLen);
    // NormB keeps its divisors behind the lags, from a multiple of four on.
    const std::int64_t len = N == Norm::B ? 2 * std::int64_t(m) + 3 : m;
    const Block<Nux32f> tmp(allocatable(len) ? nuxsMalloc_32f(int(len)) : nullptr);
    NuxStatus st = tmp ? nuxStsNoErr : nuxStsMemAllocErr;
    if (!tmp && N != Norm::None) return st;
    if (tmp) st = core16s(x, n, tmp.get(), m);
    if (st >= 0) {
        if constexpr (N == Norm::A) nuxsMulC_32f_I(1.0f / Nux32f(n), tmp.get(), m);
        if constexpr (N == Norm::B) {
            Nux32f* d = tmp.get() + roundUp4(m);
            for (int k = 0; k < m; ++k) d[k] = Nux32f(n - k);
            nuxsDiv_32f_I(d, tmp.get(), m);
        }
        leave(tmp.get(), dst, m, sf);
    }
    // The plain form zeroes the lags without products whatever happened; the
    // normalised forms only after a successful run.
    if (m < dstLen && (N == Norm::None || st >= 0)) nuxsZero_16s(dst + m, dstLen - m);
    return st;
}

}  // namespace
}  // namespace nuxs::corr

using namespace nuxs::corr;

extern "C" {

#define NUXS_AUTOCORR(sfx, T, Rw)                                                                 \
    NUXS_API NuxStatus nuxsAutoCorr_##sfx(const T* pSrc, int srcLen, T* pDst, int dstLen) {       \
        return plain<Rw>(pSrc, srcLen, pDst, dstLen);                                             \
    }                                                                                             \
    NUXS_API NuxStatus nuxsAutoCorr_NormA_##sfx(const T* pSrc, int srcLen, T* pDst, int dstLen) { \
        return normA<Rw>(pSrc, srcLen, pDst, dstLen);                                             \
    }                                                                                             \
    NUXS_API NuxStatus nuxsAutoCorr_NormB_##sfx(const T* pSrc, int srcLen, T* pDst, int dstLen) { \
        return normB<Rw>(pSrc, srcLen, pDst, dstLen);                                             \
    }
NUXS_AUTOCORR(32f, Nux32f, A32f)
NUXS_AUTOCORR(64f, Nux64f, A64f)
NUXS_AUTOCORR(32fc, Nux32fc, A32fc)
NUXS_AUTOCORR(64fc, Nux64fc, A64fc)
#undef NUXS_AUTOCORR

NUXS_API NuxStatus nuxsAutoCorr_16s_Sfs(const Nux16s* pSrc, int srcLen, Nux16s* pDst, int dstLen, int scaleFactor) {
    return autoCorr16s<Norm::None>(pSrc, srcLen, pDst, dstLen, scaleFactor);
}
NUXS_API NuxStatus nuxsAutoCorr_NormA_16s_Sfs(const Nux16s* pSrc, int srcLen, Nux16s* pDst, int dstLen,
                                              int scaleFactor) {
    return autoCorr16s<Norm::A>(pSrc, srcLen, pDst, dstLen, scaleFactor);
}
NUXS_API NuxStatus nuxsAutoCorr_NormB_16s_Sfs(const Nux16s* pSrc, int srcLen, Nux16s* pDst, int dstLen,
                                              int scaleFactor) {
    return autoCorr16s<Norm::B>(pSrc, srcLen, pDst, dstLen, scaleFactor);
}

}  // extern "C"
