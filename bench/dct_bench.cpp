// Forward DCT-II of 32f data: Lee's recursion at 64, 512 and 1024 and the
// convolution path at 1000, beside FFTW's REDFT10 plans of the same length
// (FFTW_MEASURE, one thread).  FFTW's REDFT10 is the unnormalised DCT-II
// (twice the sum), which costs it nothing extra; the library's result is
// orthonormal.  The argument is the length.
#include <vector>

#include <nuxs.h>

#include "ratio.h"

#if defined(NUXS_BENCH_HAVE_FFTW3F)
#include <fftw3.h>
#endif

namespace {

void fill(float* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) p[i] = float(double((i * 7919) % 1000) / 500.0 - 1.0);
}

void points(benchmark::State& s, std::size_t n) { s.SetItemsProcessed(int64_t(s.iterations()) * int64_t(n)); }

void nuxsDct(benchmark::State& s) {
    const int n = int(s.range(0));
    float* x = nuxsMalloc_32f(n);
    float* y = nuxsMalloc_32f(n);
    fill(x, std::size_t(n));
    NuxsDCTFwdSpec_32f* spec = nullptr;
    nuxsDCTFwdInitAlloc_32f(&spec, n, 0);
    int size = 0;
    nuxsDCTFwdGetBufSize_32f(spec, &size);
    Nux8u* buf = size > 0 ? nuxsMalloc_8u(size) : nullptr;
    for (auto _ : s) {
        nuxsDCTFwd_32f(x, y, spec, buf);
        benchmark::ClobberMemory();
    }
    points(s, std::size_t(n));
    nuxsDCTFwdFree_32f(spec);
    nuxsFree(buf);
    nuxsFree(x);
    nuxsFree(y);
}

#if defined(NUXS_BENCH_HAVE_FFTW3F)
void fftwDct(benchmark::State& s) {
    const int n = int(s.range(0));
    float* x = fftwf_alloc_real(std::size_t(n));
    float* y = fftwf_alloc_real(std::size_t(n));
    fftwf_plan p = fftwf_plan_r2r_1d(n, x, y, FFTW_REDFT10, FFTW_MEASURE);
    fill(x, std::size_t(n));
    for (auto _ : s) {
        fftwf_execute(p);
        benchmark::ClobberMemory();
    }
    points(s, std::size_t(n));
    fftwf_destroy_plan(p);
    fftwf_free(y);
    fftwf_free(x);
}
#endif

const bool registered = [] {
    using nuxs::bench::add;
    for (long n : {64, 512, 1024, 1000}) {
        const std::vector<long> size = {n};
        add("DCTFwd_32f", "nuxs", nuxsDct, size);
#if defined(NUXS_BENCH_HAVE_FFTW3F)
        add("DCTFwd_32f", "fftw_measure", fftwDct, size);
#endif
    }
    return true;
}();

}  // namespace
