// Forward power-of-two FFTs of 32f data at orders 4..20 (the argument is the
// order): the interleaved complex transform and the real transform into the
// Perm layout, out of place and in place, beside FFTW (FFTW_MEASURE plans)
// and KissFFT.
#include <cstring>
#include <vector>

#include <nuxs.h>

#include "ratio.h"

#if defined(NUXS_BENCH_HAVE_FFTW3F)
#include <fftw3.h>
#endif
#if defined(NUXS_BENCH_HAVE_KISSFFT_FLOAT)
#include <kiss_fft.h>
#include <kiss_fftr.h>
#endif

namespace {

std::vector<long> orders() {
    std::vector<long> o;
    for (long k = 4; k <= 20; ++k) o.push_back(k);
    return o;
}

void fill(float* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) p[i] = float((i * 7919) % 1000) / 500.0f - 1.0f;
}

void points(benchmark::State& s, std::size_t n) { nuxs::bench::transformPoints(s, n); }

constexpr int kRounds = 5;  // every implementation in turn, five times over; the ratios use medians

// The library's transforms, with a work buffer of the reported size.
template <bool Real, bool InPlace>
void nuxsFft(benchmark::State& s) {
    const int order = int(s.range(0));
    const std::size_t n = std::size_t(1) << order;
    const std::size_t floats = Real ? n : 2 * n;
    Nux32f* x = nuxsMalloc_32f(int(floats));
    Nux32f* y = nuxsMalloc_32f(int(floats));
    fill(x, floats);
    int size = 0;
    NuxsFFTSpec_C_32fc* c = nullptr;
    NuxsFFTSpec_R_32f* r = nullptr;
    if (Real) {
        nuxsFFTInitAlloc_R_32f(&r, order, 8, 0);
        nuxsFFTGetBufSize_R_32f(r, &size);
    } else {
        nuxsFFTInitAlloc_C_32fc(&c, order, 8, 0);
        nuxsFFTGetBufSize_C_32fc(c, &size);
    }
    Nux8u* buf = size > 0 ? nuxsMalloc_8u(size) : nullptr;
    Nux32f* dst = InPlace ? x : y;
    for (auto _ : s) {
        if (Real)
            nuxsFFTFwd_RToPerm_32f(x, dst, r, buf);
        else
            nuxsFFTFwd_CToC_32fc(reinterpret_cast<Nux32fc*>(x), reinterpret_cast<Nux32fc*>(dst), c, buf);
        benchmark::ClobberMemory();
    }
    points(s, n);
    nuxsFFTFree_C_32fc(c);
    nuxsFFTFree_R_32f(r);
    nuxsFree(buf);
    nuxsFree(x);
    nuxsFree(y);
}

#if defined(NUXS_BENCH_HAVE_FFTW3F)
template <bool Real, bool InPlace>
void fftw(benchmark::State& s) {
    const int order = int(s.range(0));
    const int n = 1 << order;
    // A real transform in place needs the padded layout of N/2 + 1 complex values.
    const std::size_t inFloats = Real ? (InPlace ? std::size_t(n) + 2 : std::size_t(n)) : 2 * std::size_t(n);
    float* x = fftwf_alloc_real(inFloats);
    float* y = InPlace ? x : fftwf_alloc_real(Real ? std::size_t(n) + 2 : 2 * std::size_t(n));
    fftwf_plan p = Real ? fftwf_plan_dft_r2c_1d(n, x, reinterpret_cast<fftwf_complex*>(y), FFTW_MEASURE)
                        : fftwf_plan_dft_1d(n, reinterpret_cast<fftwf_complex*>(x),
                                            reinterpret_cast<fftwf_complex*>(y), FFTW_FORWARD, FFTW_MEASURE);
    fill(x, inFloats);
    for (auto _ : s) {
        fftwf_execute(p);
        benchmark::ClobberMemory();
    }
    points(s, std::size_t(n));
    fftwf_destroy_plan(p);
    if (!InPlace) fftwf_free(y);
    fftwf_free(x);
}
#endif

#if defined(NUXS_BENCH_HAVE_KISSFFT_FLOAT)
template <bool Real>
void kiss(benchmark::State& s) {
    const int n = 1 << int(s.range(0));
    std::vector<float> x(Real ? std::size_t(n) : 2 * std::size_t(n));
    std::vector<float> y(Real ? std::size_t(n) + 2 : 2 * std::size_t(n));
    fill(x.data(), x.size());
    if (Real) {
        kiss_fftr_cfg cfg = kiss_fftr_alloc(n, 0, nullptr, nullptr);
        for (auto _ : s) {
            kiss_fftr(cfg, x.data(), reinterpret_cast<kiss_fft_cpx*>(y.data()));
            benchmark::ClobberMemory();
        }
        kiss_fftr_free(cfg);
    } else {
        kiss_fft_cfg cfg = kiss_fft_alloc(n, 0, nullptr, nullptr);
        for (auto _ : s) {
            kiss_fft(cfg, reinterpret_cast<const kiss_fft_cpx*>(x.data()), reinterpret_cast<kiss_fft_cpx*>(y.data()));
            benchmark::ClobberMemory();
        }
        kiss_fft_free(cfg);
    }
    points(s, std::size_t(n));
}
#endif

// Registered order by order, every implementation of an order next to the
// others, so that the ratios compare runs made close together in time, in
// rounds that alternate the implementations.
const bool registered = [] {
    using nuxs::bench::add;
    for (int round = 0; round < kRounds; ++round) {
        for (long o : orders()) {
            const std::vector<long> size = {o};
            add("FFTFwd_CToC_32fc", "nuxs", nuxsFft<false, false>, size);
            add("FFTFwd_CToC_32fc_inplace", "nuxs", nuxsFft<false, true>, size);
            add("FFTFwd_RToPerm_32f", "nuxs", nuxsFft<true, false>, size);
            add("FFTFwd_RToPerm_32f_inplace", "nuxs", nuxsFft<true, true>, size);
#if defined(NUXS_BENCH_HAVE_FFTW3F)
            add("FFTFwd_CToC_32fc", "fftw_measure", fftw<false, false>, size);
            add("FFTFwd_CToC_32fc_inplace", "fftw_measure", fftw<false, true>, size);
            add("FFTFwd_RToPerm_32f", "fftw_measure", fftw<true, false>, size);
            add("FFTFwd_RToPerm_32f_inplace", "fftw_measure", fftw<true, true>, size);
#endif
#if defined(NUXS_BENCH_HAVE_KISSFFT_FLOAT)
            add("FFTFwd_CToC_32fc", "kissfft", kiss<false>, size);
            add("FFTFwd_RToPerm_32f", "kissfft", kiss<true>, size);
#endif
        }
    }
    return true;
}();

}  // namespace
