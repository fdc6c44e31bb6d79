// Cross-correlation over a window of lags.
//
//   nuxsCrossCorr_32f     real 32f, FFT above a cost of 383
//   nuxsCrossCorr_64f     real 64f, 511
//   nuxsCrossCorr_32fc    complex 32fc, 255
//   nuxsCrossCorr_64fc    complex 64fc, 511
//   nuxsCrossCorr_16s_Sfs 16s through 32f, 383, scaled back
//
// The lags outside the overlap are zero-filled first (with 64-bit lag
// arithmetic, so any 32-bit lowLag and dstLen is exact); the rest go either
// to the region kernels (ramp-in, full overlap, ramp-out) or to one FFT of
// the whole correlation, by an estimate of the direct kernels' cost.
#include <algorithm>
#include <cstdint>

#include "core/checks.h"
#include "corr/corr.h"
#include "corr/kernels/lags.h"

namespace nuxs::corr {
namespace {

// One row per export: data type D, working type T (the kernels' output and
// the FFT's), the FFT kind, the cost threshold, the region kernels.
template <class D_, class T_, class K_, int Threshold>
struct Row {
    using D = D_;
    using T = T_;
    using K = K_;
    static constexpr int kThreshold = Threshold;
};

template <class D, class T>
struct Kernels {
    void (*head)(const D*, const D*, int, T*, int);
    void (*mid1)(const D*, const D*, int, T*, int);
    void (*mid2)(const D*, const D*, int, T*, int);
    void (*tail)(const D*, const D*, int, T*, int);
};

using R32f = Row<Nux32f, Nux32f, Real32, 383>;
using R64f = Row<Nux64f, Nux64f, Real64, 511>;
using R32fc = Row<Nux32fc, Nux32fc, Complex32, 255>;
using R64fc = Row<Nux64fc, Nux64fc, Complex64, 511>;
using R16s = Row<Nux16s, Nux32f, Real32, 383>;

constexpr Kernels<Nux32f, Nux32f> kernels(Nux32f*) {
    return {ownsCrossCorrHead_32f, ownsCrossCorrMid1_32f, ownsCrossCorrMid2_32f, ownsCrossCorrTail_32f};
}
constexpr Kernels<Nux64f, Nux64f> kernels(Nux64f*) {
    return {ownsCrossCorrHead_64f, ownsCrossCorrMid1_64f, ownsCrossCorrMid2_64f, ownsCrossCorrTail_64f};
}
constexpr Kernels<Nux32fc, Nux32fc> kernels(Nux32fc*) {
    return {ownsCrossCorrHead_32fc, ownsCrossCorrMid1_32fc, ownsCrossCorrMid2_32fc, ownsCrossCorrTail_32fc};
}
constexpr Kernels<Nux64fc, Nux64fc> kernels(Nux64fc*) {
    return {ownsCrossCorrHead_64fc, ownsCrossCorrMid1_64fc, ownsCrossCorrMid2_64fc, ownsCrossCorrTail_64fc};
}
constexpr Kernels<Nux16s, Nux32f> kernels(Nux16s*) {
    return {ownsCrossCorrHead_16s32f, ownsCrossCorrMid1_16s32f, ownsCrossCorrMid2_16s32f, ownsCrossCorrTail_16s32f};
}

// The R lags k0 .. k0+R-1 (all inside -(Nx-1) .. Ny-1) into out[0 .. R-1],
// region by region in lag order.
template <class D, class T>
void regions(const D* x, int Nx, const D* y, int Ny, T* out, int k, int R, const Kernels<D, T>& kn) {
    const auto done = [&](int c) {
        out += c;
        R -= c;
        k += c;
        return R == 0;
    };
    if (Nx <= Ny) {
        const int d = Ny - Nx, m = Nx;
        if (k < 0) {  // ramp-in, written from the lag nearest 0 downwards
            const int h = -k, c = std::min(h, R), s = h - c;
            kn.head(x + s + 1, y, m - 1 - s, out + c - 1, c);
            if (done(c)) return;
        }
        if (k < d) {  // full overlap: lags 0 .. d-1
            const int c = std::min(d - k, R);
            kn.mid1(y + k, x, Nx, out, c);
            if (done(c)) return;
        }
        kn.tail(y + k, x, m - (k - d), out, R);  // ramp-out from lag d on
    } else {
        const int d = Nx - Ny, m = Ny;
        if (k < -d) {
            const int h = -k, c = std::min(h - d, R), s = h - d - c;
            kn.head(x + d + s + 1, y, m - 1 - s, out + c - 1, c);
            if (done(c)) return;
        }
        if (k < 0) {  // full overlap: lags -d .. -1
            const int q = -k, c = std::min(q, R);
            kn.mid2(x + q, y, Ny, out, c);
            if (done(c)) return;
        }
        kn.tail(y + k, x, m - k, out, R);  // ramp-out from lag 0 on
    }
}

// The whole correlation through one transform of N >= Nx + Ny - 1 points:
// B[Nx-1 + k] = r(k); count lags from B + offset into out.
template <class Rw>
NuxStatus viaFft(const typename Rw::D* x, int Nx, const typename Rw::D* y, int Ny, typename Rw::D* out, int count,
                 int offset, int sf) {
    using K = typename Rw::K;
    using T = typename Rw::T;
    const std::int64_t full = std::int64_t(Nx) + Ny - 1;
    const int order = orderFor(full, 1);
    if (order < 0) return nuxStsFftOrderErr;
    const int N = 1 << order;
    Fft<K> fft(order);
    if (fft.status() != nuxStsNoErr) return fft.status();
    int bytes = 0;
    K::bufSize(fft.spec(), &bytes);
    // Not tested: with no buffer the transforms provide their own.
    const Block<Nux8u> work(bytes > 0 ? nuxsMalloc_8u(bytes) : nullptr);
    const Block<T> buf(allocatable(2 * std::int64_t(N)) ? K::alloc(2 * N) : nullptr);
    if (!buf) return nuxStsMemAllocErr;
    T* a = buf.get();
    T* b = a + N;
    enter(x, a, Nx);
    if (N > Nx) K::zero(a + Nx, N - Nx);
    NuxStatus st = K::fwd(a, a, fft.spec(), work.get());
    if (st < 0) return st;
    if (Nx > 1) K::zero(b, Nx - 1);
    enter(y, b + Nx - 1, Ny);
    if (N > full) K::zero(b + full, int(N - full));
    st = K::fwd(b, b, fft.spec(), work.get());
    if (st < 0) return st;
    K::mulConj(b, a, N);  // a = conj(a) * b
    st = K::inv(a, b, fft.spec(), work.get());
    if (st < 0) return st;
    leave(b + offset, out, count, sf);
    return st;
}

template <class Rw>
NuxStatus crossCorr(const typename Rw::D* x, int Nx, const typename Rw::D* y, int Ny, typename Rw::D* dst, int dstLen,
                    int lowLag, int sf) {
    using D = typename Rw::D;
    using T = typename Rw::T;
    if (anyNull(x, y, dst)) return nuxStsNullPtrErr;
    if (Nx < 1 || Ny < 1 || dstLen < 1) return nuxStsSizeErr;

    // Zero edges: lags below -(Nx-1), then lags at or above Ny.
    std::int64_t k0 = lowLag, p = 0;
    const std::int64_t below = 1 - std::int64_t(Nx) - lowLag;
    if (below > 0) {
        p = std::min<std::int64_t>(below, dstLen);
        zeroOut(dst, int(p));
        if (p == dstLen) return nuxStsNoErr;
        k0 = 1 - std::int64_t(Nx);
    }
    const std::int64_t room = dstLen - p;
    const std::int64_t kept = std::min(std::max<std::int64_t>(Ny - k0, 0), room);
    if (kept < room) zeroOut(dst + p + kept, int(room - kept));
    if (kept == 0) return nuxStsNoErr;
    const int R = int(kept), k = int(k0);
    D* out = dst + p;

    // Cost of the direct kernels, R m / M in single precision, truncated.
    const int m = std::min(Nx, Ny), M = std::max(Nx, Ny);
    float cost = float(R) * float(m);
    cost = cost / float(M);
    if (cost >= float(Rw::kThreshold + 1)) return viaFft<Rw>(x, Nx, y, Ny, out, R, k + Nx - 1, sf);

    constexpr auto kn = kernels(static_cast<D*>(nullptr));
    if constexpr (std::is_same_v<D, T>) {
        regions(x, Nx, y, Ny, out, k, R, kn);
    } else {
        const Block<T> sums(nuxsMalloc_32f(R));
        if (!sums) return nuxStsMemAllocErr;
        regions(x, Nx, y, Ny, sums.get(), k, R, kn);
        leave(sums.get(), out, R, sf);
    }
    return nuxStsNoErr;
}

}  // namespace
}  // namespace nuxs::corr

using namespace nuxs::corr;

extern "C" {

#define NUXS_CROSSCORR(sfx, T, Rw)                                                                                  \
    NUXS_API NuxStatus nuxsCrossCorr_##sfx(const T* pSrc1, int len1, const T* pSrc2, int len2, T* pDst, int dstLen, \
                                           int lowLag) {                                                            \
        return crossCorr<Rw>(pSrc1, len1, pSrc2, len2, pDst, dstLen, lowLag, 0);                                    \
    }
NUXS_CROSSCORR(32f, Nux32f, R32f)
NUXS_CROSSCORR(64f, Nux64f, R64f)
NUXS_CROSSCORR(32fc, Nux32fc, R32fc)
NUXS_CROSSCORR(64fc, Nux64fc, R64fc)
#undef NUXS_CROSSCORR

NUXS_API NuxStatus nuxsCrossCorr_16s_Sfs(const Nux16s* pSrc1, int len1, const Nux16s* pSrc2, int len2, Nux16s* pDst,
                                         int dstLen, int lowLag, int scaleFactor) {
    return crossCorr<R16s>(pSrc1, len1, pSrc2, len2, pDst, dstLen, lowLag, scaleFactor);
}

}  // extern "C"
