// Single-rate FIR filtering of 32f data, 64 Ki samples per call (the argument
// is the number of taps): the direct path (a state from Init, which never has
// an FFT) at 16, 64 and 256 taps, and the FFT overlap-save path (a state from
// InitAlloc) at 1024 taps, on one thread and on the default team.  Beside
// them: a plain loop, liquid-dsp's firfilt_rrrf, and an overlap-save filter
// over FFTW plans of the same FFT length (FFTW_MEASURE, one thread).
//
// Multi-rate filtering of 32f data with 64 taps over 64 Ki input samples:
// decimation by 4 and interpolation by 3, on one thread and on the default
// team, beside a plain polyphase loop (only the outputs that survive, only
// the taps that meet a sample) and liquid-dsp's firdecim_rrrf and
// firinterp_rrrf.
#include <algorithm>
#include <complex>
#include <cstring>
#include <vector>

#include <nuxs.h>

#include "liquid_fir.h"
#include "ratio.h"
#include "team.h"

#if defined(NUXS_BENCH_HAVE_FFTW3F)
#include <fftw3.h>
#endif
#if defined(NUXS_BENCH_HAVE_LIQUID)
#include <liquid/liquid.h>
#endif

namespace {

constexpr int kSamples = 1 << 16;
constexpr int kRounds = 5;  // every implementation in turn, five times over; the ratios use medians

std::vector<float> signal(std::size_t n, unsigned seed) {
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = float(((i + seed) * 7919) % 1000) / 500.0f - 1.0f;
    return v;
}

void samples(benchmark::State& s) { s.SetItemsProcessed(int64_t(s.iterations()) * kSamples); }

using nuxs::bench::Team;

template <bool Fft, bool OneThread>
void nuxsFir(benchmark::State& s) {
    const int taps = int(s.range(0));
    Team team(OneThread);
    const std::vector<float> h = signal(std::size_t(taps), 3), x = signal(kSamples, 5);
    std::vector<float> y(kSamples);
    NuxsFIRState_32f* st = nullptr;
    std::vector<Nux8u> mem;
    if (Fft) {
        nuxsFIRInitAlloc_32f(&st, h.data(), taps, nullptr);
    } else {
        int size = 0;
        nuxsFIRGetStateSize_32f(taps, &size);
        mem.resize(std::size_t(size));
        nuxsFIRInit_32f(&st, h.data(), taps, nullptr, mem.data());
    }
    for (auto _ : s) {
        nuxsFIR_32f(x.data(), y.data(), kSamples, st);
        benchmark::ClobberMemory();
    }
    samples(s);
    nuxsFIRFree_32f(st);
}

// What a user writes first: the sum of each output over the taps, with the
// history kept in front of the input.
void plainLoop(benchmark::State& s) {
    const int taps = int(s.range(0));
    const std::vector<float> h = signal(std::size_t(taps), 3), x = signal(kSamples, 5);
    std::vector<float> run(std::size_t(taps - 1 + kSamples)), y(kSamples);
    for (auto _ : s) {
        std::copy(run.end() - (taps - 1), run.end(), run.begin());
        std::copy(x.begin(), x.end(), run.begin() + (taps - 1));
        const float* in = run.data() + (taps - 1);
        for (int i = 0; i < kSamples; ++i) {
            float acc = 0;
            for (int k = 0; k < taps; ++k) acc += h[std::size_t(k)] * in[i - k];
            y[std::size_t(i)] = acc;
        }
        benchmark::ClobberMemory();
    }
    samples(s);
}

#if defined(NUXS_BENCH_HAVE_LIQUID)
void liquid(benchmark::State& s) {
    nuxs::bench::liquidFirBlock(s, signal(std::size_t(s.range(0)), 3), signal(kSamples, 5));
    samples(s);
}
#endif

#if defined(NUXS_BENCH_HAVE_FFTW3F)
// Overlap-save with the library's FFT length for the tap count: pieces of
// N - (L-1) outputs, each from N inputs (the L-1 before it included).
void fftwOverlapSave(benchmark::State& s) {
    const int taps = int(s.range(0));
    int n = 8;
    while (n <= 2 * taps) n *= 2;
    const int piece = n - (taps - 1), bins = n / 2 + 1;
    const std::vector<float> h = signal(std::size_t(taps), 3), x = signal(kSamples, 5);
    std::vector<float> run(std::size_t(taps - 1 + kSamples)), y(kSamples);
    float* block = fftwf_alloc_real(std::size_t(n));
    fftwf_complex* spec = fftwf_alloc_complex(std::size_t(bins));
    fftwf_complex* hspec = fftwf_alloc_complex(std::size_t(bins));
    fftwf_plan fwd = fftwf_plan_dft_r2c_1d(n, block, spec, FFTW_MEASURE);
    fftwf_plan inv = fftwf_plan_dft_c2r_1d(n, spec, block, FFTW_MEASURE);
    std::fill(block, block + n, 0.0f);
    std::copy(h.begin(), h.end(), block);
    fftwf_execute(fwd);
    for (int k = 0; k < bins; ++k) hspec[k][0] = spec[k][0] / float(n), hspec[k][1] = spec[k][1] / float(n);
    for (auto _ : s) {
        std::copy(run.end() - (taps - 1), run.end(), run.begin());
        std::copy(x.begin(), x.end(), run.begin() + (taps - 1));
        for (int first = 0; first < kSamples; first += piece) {
            const int avail = std::min(n, kSamples - first + (taps - 1));
            std::copy(run.begin() + first, run.begin() + first + avail, block);
            std::fill(block + avail, block + n, 0.0f);
            fftwf_execute(fwd);
            for (int k = 0; k < bins; ++k) {
                const float re = spec[k][0] * hspec[k][0] - spec[k][1] * hspec[k][1];
                const float im = spec[k][0] * hspec[k][1] + spec[k][1] * hspec[k][0];
                spec[k][0] = re, spec[k][1] = im;
            }
            fftwf_execute(inv);
            const int count = std::min(piece, kSamples - first);
            std::copy(block + (taps - 1), block + (taps - 1) + count, y.begin() + first);
        }
        benchmark::ClobberMemory();
    }
    samples(s);
    fftwf_destroy_plan(fwd);
    fftwf_destroy_plan(inv);
    fftwf_free(hspec);
    fftwf_free(spec);
    fftwf_free(block);
}
#endif

// ---- multi-rate -----------------------------------------------------------------------
// The argument is the rate factor: decimation (Decimate) or interpolation.
template <bool Decimate, bool OneThread>
void nuxsMultiRate(benchmark::State& s) {
    const int factor = int(s.range(0)), taps = 64;
    Team team(OneThread);
    const std::vector<float> h = signal(std::size_t(taps), 3), x = signal(kSamples, 5);
    const int iters = Decimate ? kSamples / factor : kSamples;
    std::vector<float> y(std::size_t(Decimate ? iters : iters * factor));
    NuxsFIRState_32f* st = nullptr;
    if (nuxsFIRMRInitAlloc_32f(&st, h.data(), taps, Decimate ? 1 : factor, 0, Decimate ? factor : 1, 0, nullptr) !=
        nuxStsNoErr) {
        s.SkipWithError("nuxsFIRMRInitAlloc_32f failed");
        return;
    }
    for (auto _ : s) {
        if (nuxsFIR_32f(x.data(), y.data(), iters, st) != nuxStsNoErr) {
            s.SkipWithError("nuxsFIR_32f failed");
            break;
        }
        benchmark::ClobberMemory();
    }
    samples(s);
    nuxsFIRFree_32f(st);
}

// What a user writes first: each surviving output summed over the taps that
// meet an input sample, the history kept in front of the input.
template <bool Decimate>
void plainPolyphase(benchmark::State& s) {
    const int factor = int(s.range(0)), taps = 64;
    const std::vector<float> h = signal(std::size_t(taps), 3), x = signal(kSamples, 5);
    const int hist = taps;  // enough history for both directions
    std::vector<float> run(std::size_t(hist + kSamples));
    std::vector<float> y(std::size_t(Decimate ? kSamples / factor : kSamples * factor));
    for (auto _ : s) {
        std::copy(run.end() - hist, run.end(), run.begin());
        std::copy(x.begin(), x.end(), run.begin() + hist);
        const float* in = run.data() + hist;
        if (Decimate) {
            for (int m = 0; m < kSamples / factor; ++m) {
                const float* newest = in + m * factor + factor - 1;
                float acc = 0;
                for (int k = 0; k < taps; ++k) acc += h[std::size_t(k)] * newest[-k];
                y[std::size_t(m)] = acc;
            }
        } else {
            for (int i = 0; i < kSamples; ++i)
                for (int p = 0; p < factor; ++p) {
                    float acc = 0;
                    for (int k = p, j = 0; k < taps; k += factor, ++j) acc += h[std::size_t(k)] * in[i - j];
                    y[std::size_t(i * factor + p)] = acc;
                }
        }
        benchmark::ClobberMemory();
    }
    samples(s);
}

#if defined(NUXS_BENCH_HAVE_LIQUID)
void liquidDecim(benchmark::State& s) {
    const int factor = int(s.range(0)), taps = 64;
    std::vector<float> h = signal(std::size_t(taps), 3), x = signal(kSamples, 5), y(std::size_t(kSamples / factor));
    firdecim_rrrf q = firdecim_rrrf_create(unsigned(factor), h.data(), unsigned(taps));
    for (auto _ : s) {
        firdecim_rrrf_execute_block(q, x.data(), unsigned(kSamples / factor), y.data());
        benchmark::ClobberMemory();
    }
    samples(s);
    firdecim_rrrf_destroy(q);
}

void liquidInterp(benchmark::State& s) {
    const int factor = int(s.range(0)), taps = 64;
    std::vector<float> h = signal(std::size_t(taps), 3), x = signal(kSamples, 5), y(std::size_t(kSamples * factor));
    firinterp_rrrf q = firinterp_rrrf_create(unsigned(factor), h.data(), unsigned(taps));
    for (auto _ : s) {
        firinterp_rrrf_execute_block(q, x.data(), unsigned(kSamples), y.data());
        benchmark::ClobberMemory();
    }
    samples(s);
    firinterp_rrrf_destroy(q);
}
#endif

const bool registered = [] {
    using nuxs::bench::add;
    for (int round = 0; round < kRounds; ++round) {
        for (long taps : {16, 64, 256}) {
            const std::vector<long> size = {taps};
            add("FIR_32f_direct_1thread", "nuxs", nuxsFir<false, true>, size);
            add("FIR_32f_direct_1thread", "loop", plainLoop, size);
#if defined(NUXS_BENCH_HAVE_LIQUID)
            add("FIR_32f_direct_1thread", "liquid", liquid, size);
#endif
            add("FIR_32f_direct_team", "nuxs", nuxsFir<false, false>, size);
            add("FIR_32f_direct_team", "loop", plainLoop, size);
#if defined(NUXS_BENCH_HAVE_LIQUID)
            add("FIR_32f_direct_team", "liquid", liquid, size);
#endif
        }
        for (bool one : {true, false}) {
            const std::vector<long> size = {1024};
            const char* family = one ? "FIR_32f_fft_1thread" : "FIR_32f_fft_team";
            add(family, "nuxs", one ? nuxsFir<true, true> : nuxsFir<true, false>, size);
#if defined(NUXS_BENCH_HAVE_FFTW3F)
            add(family, "fftw_overlap_save", fftwOverlapSave, size);
#endif
            add(family, "loop", plainLoop, size);
#if defined(NUXS_BENCH_HAVE_LIQUID)
            add(family, "liquid", liquid, size);
#endif
        }
        for (bool one : {true, false}) {
            const std::vector<long> by4 = {4}, by3 = {3};
            const char* dec = one ? "FIR_32f_decimate_1thread" : "FIR_32f_decimate_team";
            const char* interp = one ? "FIR_32f_interpolate_1thread" : "FIR_32f_interpolate_team";
            add(dec, "nuxs", one ? nuxsMultiRate<true, true> : nuxsMultiRate<true, false>, by4);
            add(dec, "loop", plainPolyphase<true>, by4);
            add(interp, "nuxs", one ? nuxsMultiRate<false, true> : nuxsMultiRate<false, false>, by3);
            add(interp, "loop", plainPolyphase<false>, by3);
#if defined(NUXS_BENCH_HAVE_LIQUID)
            add(dec, "liquid", liquidDecim, by4);
            add(interp, "liquid", liquidInterp, by3);
#endif
        }
    }
    return true;
}();

}  // namespace
