// Forward power-of-two FFTs of 64f data at orders 4..20 (the argument is the
// order), interleaved complex and real into the Perm layout, beside FFTW's
// double-precision plans (FFTW_MEASURE); and the 16sc transform with a scale
// factor at orders 1..16 beside the 32fc transform of the same order.
#include <vector>

#include <nuxs.h>

#include "ratio.h"

#if defined(NUXS_BENCH_HAVE_FFTW3)
#include <fftw3.h>
#endif

namespace {

std::vector<long> range(long lo, long hi) {
    std::vector<long> o;
    for (long k = lo; k <= hi; ++k) o.push_back(k);
    return o;
}

template <class T>
void fill(T* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) p[i] = T(double((i * 7919) % 1000) / 500.0 - 1.0);
}

void points(benchmark::State& s, std::size_t n) { nuxs::bench::transformPoints(s, n); }

constexpr int kRounds = 5;  // every implementation in turn, five times over; the ratios use medians

template <bool Real>
void nuxsFft64(benchmark::State& s) {
    const int order = int(s.range(0));
    const std::size_t n = std::size_t(1) << order;
    const std::size_t doubles = Real ? n : 2 * n;
    Nux64f* x = nuxsMalloc_64f(int(doubles));
    Nux64f* y = nuxsMalloc_64f(int(doubles));
    fill(x, doubles);
    int size = 0;
    NuxsFFTSpec_C_64fc* c = nullptr;
    NuxsFFTSpec_R_64f* r = nullptr;
    if (Real) {
        nuxsFFTInitAlloc_R_64f(&r, order, 8, 0);
        nuxsFFTGetBufSize_R_64f(r, &size);
    } else {
        nuxsFFTInitAlloc_C_64fc(&c, order, 8, 0);
        nuxsFFTGetBufSize_C_64fc(c, &size);
    }
    Nux8u* buf = size > 0 ? nuxsMalloc_8u(size) : nullptr;
    for (auto _ : s) {
        if (Real)
            nuxsFFTFwd_RToPerm_64f(x, y, r, buf);
        else
            nuxsFFTFwd_CToC_64fc(reinterpret_cast<Nux64fc*>(x), reinterpret_cast<Nux64fc*>(y), c, buf);
        benchmark::ClobberMemory();
    }
    points(s, n);
    nuxsFFTFree_C_64fc(c);
    nuxsFFTFree_R_64f(r);
    nuxsFree(buf);
    nuxsFree(x);
    nuxsFree(y);
}

#if defined(NUXS_BENCH_HAVE_FFTW3)
template <bool Real>
void fftw64(benchmark::State& s) {
    const int n = 1 << int(s.range(0));
    double* x = fftw_alloc_real(Real ? std::size_t(n) : 2 * std::size_t(n));
    double* y = fftw_alloc_real(Real ? std::size_t(n) + 2 : 2 * std::size_t(n));
    fftw_plan p = Real ? fftw_plan_dft_r2c_1d(n, x, reinterpret_cast<fftw_complex*>(y), FFTW_MEASURE)
                       : fftw_plan_dft_1d(n, reinterpret_cast<fftw_complex*>(x), reinterpret_cast<fftw_complex*>(y),
                                          FFTW_FORWARD, FFTW_MEASURE);
    fill(x, Real ? std::size_t(n) : 2 * std::size_t(n));
    for (auto _ : s) {
        fftw_execute(p);
        benchmark::ClobberMemory();
    }
    points(s, std::size_t(n));
    fftw_destroy_plan(p);
    fftw_free(y);
    fftw_free(x);
}
#endif

// The 16sc transform (fixed point at orders 1..3, hint 0; the 32f route
// above) and the 32fc transform it compares with.
void nuxsFft16sc(benchmark::State& s) {
    const int order = int(s.range(0));
    const std::size_t n = std::size_t(1) << order;
    std::vector<Nux16sc> x(n), y(n);
    for (std::size_t i = 0; i < n; ++i) x[i] = {Nux16s((i * 7919) % 20000 - 10000), Nux16s((i * 104729) % 20000 - 10000)};
    NuxsFFTSpec_C_16sc* c = nullptr;
    nuxsFFTInitAlloc_C_16sc(&c, order, 1, 0);
    int size = 0;
    nuxsFFTGetBufSize_C_16sc(c, &size);
    Nux8u* buf = nuxsMalloc_8u(size > 0 ? size : 1);
    for (auto _ : s) {
        nuxsFFTFwd_CToC_16sc_Sfs(x.data(), y.data(), c, 0, buf);
        benchmark::ClobberMemory();
    }
    points(s, n);
    nuxsFFTFree_C_16sc(c);
    nuxsFree(buf);
}

void nuxsFft32fc(benchmark::State& s) {
    const int order = int(s.range(0));
    const std::size_t n = std::size_t(1) << order;
    Nux32f* x = nuxsMalloc_32f(int(2 * n));
    Nux32f* y = nuxsMalloc_32f(int(2 * n));
    fill(x, 2 * n);
    NuxsFFTSpec_C_32fc* c = nullptr;
    nuxsFFTInitAlloc_C_32fc(&c, order, 1, 0);
    int size = 0;
    nuxsFFTGetBufSize_C_32fc(c, &size);
    Nux8u* buf = size > 0 ? nuxsMalloc_8u(size) : nullptr;
    for (auto _ : s) {
        nuxsFFTFwd_CToC_32fc(reinterpret_cast<Nux32fc*>(x), reinterpret_cast<Nux32fc*>(y), c, buf);
        benchmark::ClobberMemory();
    }
    points(s, n);
    nuxsFFTFree_C_32fc(c);
    nuxsFree(buf);
    nuxsFree(x);
    nuxsFree(y);
}

// Registered order by order, every implementation of an order next to the
// others, so that the ratios compare runs made close together in time, in
// rounds that alternate the implementations.
const bool registered = [] {
    using nuxs::bench::add;
    for (int round = 0; round < kRounds; ++round) {
        for (long o : range(4, 20)) {
            const std::vector<long> size = {o};
            add("FFTFwd_CToC_64fc", "nuxs", nuxsFft64<false>, size);
            add("FFTFwd_RToPerm_64f", "nuxs", nuxsFft64<true>, size);
#if defined(NUXS_BENCH_HAVE_FFTW3)
            add("FFTFwd_CToC_64fc", "fftw_measure", fftw64<false>, size);
            add("FFTFwd_RToPerm_64f", "fftw_measure", fftw64<true>, size);
#endif
        }
        for (long o : range(1, 16)) {
            const std::vector<long> size = {o};
            add("FFTFwd_CToC_16sc_Sfs", "nuxs", nuxsFft16sc, size);
            add("FFTFwd_CToC_16sc_Sfs", "nuxs_32fc", nuxsFft32fc, size);
        }
    }
    return true;
}();

}  // namespace
