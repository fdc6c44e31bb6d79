// Direct kernels with integer taps (firx/kernels/direct_int.h), on the steps
// of firx/kernels/steps.h and the walk of firx/kernels/multirate.h.  The
// sums are order-independent (modulo 2^32), so plain loops serve.
#include "firx/kernels/direct_int.h"

#include "firx/kernels/steps.h"

namespace nuxs::firx {

namespace {

// Filters 16-bit samples with integer taps in block, one-sample and multi-rate form. Each form
// gathers tap-times-sample products in unsigned 32-bit words, so overflow wraps instead of being
// undefined, then shifts the finished sum down to a sample. The step and walk helpers pick the
// windows and keep the caller's delay line.
template <class Tp, class D>
struct IntSum {
    std::uint32_t re = 0, im = 0;
    void add(const Tp& t, const D& x) {
        if constexpr (kComplex<D>) {
            const std::uint32_t tr = std::uint32_t(t.re), ti = std::uint32_t(t.im);
            const std::uint32_t xr = std::uint32_t(std::int32_t(x.re)), xi = std::uint32_t(std::int32_t(x.im));
            re += xr * tr - xi * ti;
            im += xi * tr + xr * ti;
        } else {
            re += std::uint32_t(std::int32_t(t)) * std::uint32_t(std::int32_t(x));
        }
    }
    D out(const IntShift& sh) const {
        if constexpr (kComplex<D>) return D{sh.apply(std::int32_t(re)), sh.apply(std::int32_t(im))};
        else return sh.apply(std::int32_t(re));
    }
};

template <class Tp, class D>
D single(const Seq<D>& z, std::int64_t i, const Tp* taps, int N, const IntShift& sh) {
    IntSum<Tp, D> s;
    segments(z, i, N, [&](int k0, int k1, const D* x) {
        // Taps run against the window: with N = 4, k = 0 pairs taps[3] with the oldest sample, k =
        // 3 pairs taps[0] with the newest.
        for (int k = k0; k < k1; ++k) s.add(loadAny(taps + (N - 1 - k)), loadAny(x + (k - k0)));
    });
    return s.out(sh);
}

}  // namespace

template <class Tp, class D>
void intBlock(const D* src, D* dst, int n, const Tp* taps, int N, D* dly, int idx0, const IntShift& sh) {
    runSteps(src, dst, n, N, dly, idx0, [&](const Seq<D>& z, D* out, int m) {
        // Runs downward because src may equal dst: output i needs inputs at or below i, so later
        // passes never read an overwritten sample.
        for (int i = m - 1; i >= 0; --i) storeAny(out + i, single(z, i, taps, N, sh));
    });
}

template <class Tp, class D>
D intOne(D x, const Tp* taps, int N, D* dly, int* pIdx, const IntShift& sh) {
    return single(stepOne(x, N, dly, pIdx), 0, taps, N, sh);
}

template <class Tp, class D>
void intMultiRate(const D* src, D* dst, std::int64_t numIters, const Tp* taps, const MultiRate& w, D* dly,
                  const IntShift& sh) {
    const int U = w.U;
    multiRateWalk(src, dst, numIters, w, dly, [&](int p, int m, auto x) {
        IntSum<Tp, D> s;
        // Phase p takes every U-th tap: U = 3, p = 1, m = 3 uses taps 1, 4 and 7.
        for (int j = 0; j < m; ++j) s.add(loadAny(taps + (p + j * U)), x(j));
        return s.out(sh);
    });
    // Comes after the walk, which still needs the old delay line; src is read again here, so dst
    // must not overlap it.
    multiRateHistory(src, numIters * w.D, dly, w.L());
}

// The templates are defined only in this file, so a new tap and data pair needs its own line here
// to link.
template void intBlock<Nux32s, Nux16s>(const Nux16s*, Nux16s*, int, const Nux32s*, int, Nux16s*, int, const IntShift&);
template void intBlock<Nux32sc, Nux16sc>(const Nux16sc*, Nux16sc*, int, const Nux32sc*, int, Nux16sc*, int,
                                         const IntShift&);
template Nux16s intOne<Nux16s, Nux16s>(Nux16s, const Nux16s*, int, Nux16s*, int*, const IntShift&);
template Nux16s intOne<Nux32s, Nux16s>(Nux16s, const Nux32s*, int, Nux16s*, int*, const IntShift&);
template Nux16sc intOne<Nux32sc, Nux16sc>(Nux16sc, const Nux32sc*, int, Nux16sc*, int*, const IntShift&);
template void intMultiRate<Nux32s, Nux16s>(const Nux16s*, Nux16s*, std::int64_t, const Nux32s*, const MultiRate&,
                                           Nux16s*, const IntShift&);
template void intMultiRate<Nux32sc, Nux16sc>(const Nux16sc*, Nux16sc*, std::int64_t, const Nux32sc*, const MultiRate&,
                                             Nux16sc*, const IntShift&);

}  // namespace nuxs::firx
