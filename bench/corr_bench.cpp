// Convolution and cross-correlation of 32f data.
//
//   Conv_32f_blocks    1 Ki taps over 1 Mi samples: overlap-save blocks, on
//                      one thread and on the default team
//   Conv_32f_one       64 Ki x 64 Ki: one transform over the whole result
//   Conv_32f_direct    32 x 4 Ki: the direct kernel
//   CrossCorr_32f_fft  1024 lags of 64 Ki x 64 Ki (through the FFT)
//   CrossCorr_32f_direct  200 lags of 64 Ki x 64 Ki (direct)
//
// Beside them: the same method over FFTW plans (FFTW_MEASURE; on one thread,
// and with threaded plans over every thread for the team rows), and a plain
// loop.  The size is the longer input (Conv) or the number of lags.
#include <nuxs.h>
#include <algorithm>
#include <cstring>
#include <vector>

#include "ratio.h"
#include "team.h"

#if defined(NUXS_BENCH_HAVE_FFTW3F)
#include <fftw3.h>
#endif

namespace {

constexpr int kRounds = 5;  // every implementation in turn, five times over; the ratios use medians

std::vector<float> signal(std::size_t n, unsigned seed) {
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = float(((i + seed) * 7919) % 1000) / 500.0f - 1.0f;
    return v;
}

using nuxs::bench::Team;

struct Conv {
    int longer, shorter;
};
constexpr Conv kBlocks{1 << 20, 1 << 10}, kOne{1 << 16, 1 << 16}, kDirect{1 << 12, 32};
constexpr int kCorrLen = 1 << 16;

void outputs(benchmark::State& s, long n) { s.SetItemsProcessed(int64_t(s.iterations()) * n); }

template <bool OneThread>
void nuxsConv(benchmark::State& s, Conv c) {
    const Team team(OneThread);
    const auto a = signal(std::size_t(c.longer), 1), b = signal(std::size_t(c.shorter), 2);
    std::vector<float> y(std::size_t(c.longer + c.shorter - 1));
    for (auto _ : s) {
        nuxsConv_32f(a.data(), c.longer, b.data(), c.shorter, y.data());
        benchmark::ClobberMemory();
    }
    outputs(s, long(y.size()));
}

// What a user writes first: each output summed over the overlap.
void loopConv(benchmark::State& s, Conv c) {
    const auto a = signal(std::size_t(c.longer), 1), b = signal(std::size_t(c.shorter), 2);
    const int d = c.longer + c.shorter - 1;
    std::vector<float> y(static_cast<std::size_t>(d));
    for (auto _ : s) {
        for (int k = 0; k < d; ++k) {
            float acc = 0;
            const int lo = std::max(0, k - (c.longer - 1)), hi = std::min(k, c.shorter - 1);
            for (int j = lo; j <= hi; ++j) acc += b[std::size_t(j)] * a[std::size_t(k - j)];
            y[std::size_t(k)] = acc;
        }
        benchmark::ClobberMemory();
    }
    outputs(s, d);
}

void nuxsCorr(benchmark::State& s, int lags) {
    const auto x = signal(kCorrLen, 3), y = signal(kCorrLen, 4);
    std::vector<float> r(static_cast<std::size_t>(lags));
    for (auto _ : s) {
        nuxsCrossCorr_32f(x.data(), kCorrLen, y.data(), kCorrLen, r.data(), lags, -lags / 2);
        benchmark::ClobberMemory();
    }
    outputs(s, lags);
}

void loopCorr(benchmark::State& s, int lags) {
    const auto x = signal(kCorrLen, 3), y = signal(kCorrLen, 4);
    std::vector<float> r(static_cast<std::size_t>(lags));
    for (auto _ : s) {
        for (int i = 0; i < lags; ++i) {
            const int k = i - lags / 2;
            float acc = 0;
            for (int n = std::max(0, -k); n < kCorrLen && n + k < kCorrLen; ++n)
                acc += x[std::size_t(n)] * y[std::size_t(n + k)];
            r[std::size_t(i)] = acc;
        }
        benchmark::ClobberMemory();
    }
    outputs(s, lags);
}

#if defined(NUXS_BENCH_HAVE_FFTW3F)
// Real forward and inverse plans of n points over two buffers, planned on
// the given number of threads.
struct Plans {
    int n, bins;
    float* block;
    fftwf_complex* spec;
    fftwf_plan fwd, inv;
    Plans(int points, int threads) : n(points), bins(points / 2 + 1) {
#if defined(NUXS_BENCH_HAVE_FFTW3F_THREADS)
        fftwf_plan_with_nthreads(threads);
#else
        (void)threads;
#endif
        block = fftwf_alloc_real(std::size_t(n));
        spec = fftwf_alloc_complex(std::size_t(bins));
        fwd = fftwf_plan_dft_r2c_1d(n, block, spec, FFTW_MEASURE);
        inv = fftwf_plan_dft_c2r_1d(n, spec, block, FFTW_MEASURE);
    }
    ~Plans() {
        fftwf_destroy_plan(fwd);
        fftwf_destroy_plan(inv);
        fftwf_free(spec);
        fftwf_free(block);
    }
    // The spectrum of v zero-padded, scaled by 1/n for the unscaled inverse.
    std::vector<fftwf_complex> spectrum(const std::vector<float>& v) {
        std::fill(block, block + n, 0.0f);
        std::copy(v.begin(), v.end(), block);
        fftwf_execute(fwd);
        std::vector<fftwf_complex> h(static_cast<std::size_t>(bins));
        for (int k = 0; k < bins; ++k) h[k][0] = spec[k][0] / float(n), h[k][1] = spec[k][1] / float(n);
        return h;
    }
    void multiply(const std::vector<fftwf_complex>& h, bool conj) {
        for (int k = 0; k < bins; ++k) {
            const float hi = conj ? -h[k][1] : h[k][1];
            const float re = spec[k][0] * h[k][0] - spec[k][1] * hi;
            const float im = spec[k][0] * hi + spec[k][1] * h[k][0];
            spec[k][0] = re, spec[k][1] = im;
        }
    }
};

int threadsOf(bool one) {
#if defined(NUXS_BENCH_HAVE_FFTW3F_THREADS)
    static const bool init = fftwf_init_threads() != 0;
    (void)init;
    return one ? 1 : omp_get_max_threads();
#else
    (void)one;
    return 1;
#endif
}

// The library's method over FFTW plans: overlap-save blocks of the library's
// FFT length when L >= 3 S, else one transform of at least L + S - 1 points.
template <bool OneThread>
void fftwConv(benchmark::State& s, Conv c) {
    const auto a = signal(std::size_t(c.longer), 1), b = signal(std::size_t(c.shorter), 2);
    const int d = c.longer + c.shorter - 1, S = c.shorter;
    const bool blocks = c.longer >= 3 * S;
    int n = 4;
    while (n < (blocks ? 2 * S : d)) n *= 2;
    if (blocks) n *= 2;
    Plans p(n, threadsOf(OneThread));
    const auto h = p.spectrum(b);
    std::vector<float> y(static_cast<std::size_t>(d));
    const int B = blocks ? n + 1 - S : d;
    for (auto _ : s) {
        for (int first = 0; first < d; first += B) {
            const int hist = first == 0 ? 0 : S - 1;
            const int avail = std::min(B + hist, c.longer - first + hist);
            std::copy(a.begin() + (first - hist), a.begin() + (first - hist + avail), p.block);
            std::fill(p.block + avail, p.block + n, 0.0f);
            fftwf_execute(p.fwd);
            p.multiply(h, false);
            fftwf_execute(p.inv);
            const int count = std::min(B, d - first);
            std::copy(p.block + hist, p.block + hist + count, y.begin() + first);
        }
        benchmark::ClobberMemory();
    }
    outputs(s, d);
}

// The lags of one transform of at least 2 Ki - 1 points: conj(X) Y.
void fftwCorr(benchmark::State& s, int lags) {
    const auto x = signal(kCorrLen, 3), y = signal(kCorrLen, 4);
    Plans p(2 * kCorrLen, 1);
    std::vector<float> r(static_cast<std::size_t>(lags));
    for (auto _ : s) {
        const auto hx = p.spectrum(x);
        std::fill(p.block, p.block + p.n, 0.0f);
        std::copy(y.begin(), y.end(), p.block);
        fftwf_execute(p.fwd);
        p.multiply(hx, true);
        fftwf_execute(p.inv);
        for (int i = 0; i < lags; ++i) {  // lag k sits at k mod n
            const int k = i - lags / 2;
            r[std::size_t(i)] = p.block[(k + p.n) % p.n];
        }
        benchmark::ClobberMemory();
    }
    outputs(s, lags);
}
#endif

const bool registered = [] {
    using nuxs::bench::add;
    for (int round = 0; round < kRounds; ++round) {
        for (bool one : {true, false}) {
            const char* family = one ? "Conv_32f_blocks_1thread" : "Conv_32f_blocks_team";
            const std::vector<long> size = {kBlocks.longer};
            add(
                family, "nuxs",
                [one](benchmark::State& s) { one ? nuxsConv<true>(s, kBlocks) : nuxsConv<false>(s, kBlocks); }, size);
#if defined(NUXS_BENCH_HAVE_FFTW3F)
            add(
                family, one ? "fftw" : "fftw_threads",
                [one](benchmark::State& s) { one ? fftwConv<true>(s, kBlocks) : fftwConv<false>(s, kBlocks); }, size);
#endif
        }
        {
            const std::vector<long> size = {kOne.longer};
            add(
                "Conv_32f_one", "nuxs", [](benchmark::State& s) { nuxsConv<true>(s, kOne); }, size);
#if defined(NUXS_BENCH_HAVE_FFTW3F)
            add(
                "Conv_32f_one", "fftw", [](benchmark::State& s) { fftwConv<true>(s, kOne); }, size);
            add(
                "Conv_32f_one", "fftw_threads", [](benchmark::State& s) { fftwConv<false>(s, kOne); }, size);
#endif
        }
        {
            const std::vector<long> size = {kDirect.longer};
            add(
                "Conv_32f_direct", "nuxs", [](benchmark::State& s) { nuxsConv<true>(s, kDirect); }, size);
            add(
                "Conv_32f_direct", "loop", [](benchmark::State& s) { loopConv(s, kDirect); }, size);
#if defined(NUXS_BENCH_HAVE_FFTW3F)
            add(
                "Conv_32f_direct", "fftw", [](benchmark::State& s) { fftwConv<true>(s, kDirect); }, size);
#endif
        }
        for (int lags : {1024, 200}) {
            const char* family = lags == 1024 ? "CrossCorr_32f_fft" : "CrossCorr_32f_direct";
            const std::vector<long> size = {lags};
            add(
                family, "nuxs", [lags](benchmark::State& s) { nuxsCorr(s, lags); }, size);
            add(
                family, "loop", [lags](benchmark::State& s) { loopCorr(s, lags); }, size);
#if defined(NUXS_BENCH_HAVE_FFTW3F)
            add(
                family, "fftw", [lags](benchmark::State& s) { fftwCorr(s, lags); }, size);
#endif
        }
    }
    return true;
}();

}  // namespace
