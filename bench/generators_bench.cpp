// Generators and windows: the blocked tone and the Gaussian generator over
// 64 Ki samples beside liquid-dsp's oscillator and randnf loops; the Hamming
// and Kaiser windows at 4 Ki beside the floor, a -O3 loop that multiplies by
// a table computed beforehand.
#include <xmmintrin.h>

#include <cmath>
#include <vector>

#include <nuxs.h>

#include "ratio.h"

#if NUXS_BENCH_HAVE_LIQUID
#include <complex.h>
#undef I
#include <liquid/liquid.h>
#endif

namespace {

using nuxs::bench::add;

const std::vector<long> kGenSizes = {1 << 16};
const std::vector<long> kWinSizes = {1 << 12};

template <class Fn>
void items(benchmark::State& s, Fn&& fn) {
    for (auto _ : s) {
        fn();
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(int64_t(s.iterations()) * s.range(0));
}

void tone(benchmark::State& s) {
    std::vector<float> y(std::size_t(s.range(0)));
    float phase = 0.3f;
    items(s, [&] { nuxsTone_Direct_32f(y.data(), int(y.size()), 1.0f, 0.0137f, &phase, 1); });
}

void gauss(benchmark::State& s) {
    std::vector<float> y(std::size_t(s.range(0)));
    unsigned seed = 12345;
    items(s, [&] { nuxsRandGauss_Direct_32f(y.data(), int(y.size()), 0.0f, 1.0f, &seed); });
}

#if NUXS_BENCH_HAVE_LIQUID
void liquidTone(benchmark::State& s) {
    std::vector<float> y(std::size_t(s.range(0)));
    nco_crcf q = nco_crcf_create(LIQUID_NCO);  // the table-driven oscillator: liquid's fast one
    nco_crcf_set_frequency(q, float(2 * M_PI * 0.0137));
    nco_crcf_set_phase(q, 0.3f);
    items(s, [&] {
        for (float& v : y) {
            v = nco_crcf_cos(q);
            nco_crcf_step(q);
        }
    });
    nco_crcf_destroy(q);
}

void liquidGauss(benchmark::State& s) {
    std::vector<float> y(std::size_t(s.range(0)));
    items(s, [&] {
        for (float& v : y) v = randnf();
    });
}
#endif

// Windowing the same vector again and again drives its ends into the
// subnormal range, where products cost a hundred cycles: both sides run with
// flush-to-zero and denormals-are-zero, so that only the weights are timed.
class FlushSubnormals {
public:
    FlushSubnormals() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | 0x8040); }
    ~FlushSubnormals() { _mm_setcsr(saved_); }

private:
    unsigned saved_;
};

template <class Fn>
void window(benchmark::State& s, Fn&& fn) {
    FlushSubnormals flush;
    std::vector<float> v(std::size_t(s.range(0)), 1.0f);
    items(s, [&] { fn(v.data(), int(v.size())); });
}

// The floor: the same product with the weights already at hand.
void floorLoop(benchmark::State& s, NuxStatus (*make)(float*, int)) {
    FlushSubnormals flush;
    const std::size_t n = std::size_t(s.range(0));
    std::vector<float> w(n, 1.0f), v(n, 1.0f);
    make(w.data(), int(n));
    items(s, [&] {
        float* __restrict pv = v.data();
        const float* __restrict pw = w.data();
        for (std::size_t i = 0; i < n; ++i) pv[i] *= pw[i];
    });
}

NuxStatus hamming(float* v, int n) { return nuxsWinHamming_32f_I(v, n); }
NuxStatus kaiser(float* v, int n) { return nuxsWinKaiser_32f_I(v, n, 0.015f); }

const bool registered = [] {
    add("Tone_Direct_32f hint 1", "nuxs", tone, kGenSizes);
#if NUXS_BENCH_HAVE_LIQUID
    add("Tone_Direct_32f hint 1", "liquid nco_crcf", liquidTone, kGenSizes);
#endif
    add("RandGauss_Direct_32f", "nuxs", gauss, kGenSizes);
#if NUXS_BENCH_HAVE_LIQUID
    add("RandGauss_Direct_32f", "liquid randnf", liquidGauss, kGenSizes);
#endif
    add("WinHamming_32f_I", "nuxs", [](benchmark::State& s) { window(s, hamming); }, kWinSizes);
    add("WinHamming_32f_I", "table loop -O3", [](benchmark::State& s) { floorLoop(s, hamming); }, kWinSizes);
    add("WinKaiser_32f_I", "nuxs", [](benchmark::State& s) { window(s, kaiser); }, kWinSizes);
    add("WinKaiser_32f_I", "table loop -O3", [](benchmark::State& s) { floorLoop(s, kaiser); }, kWinSizes);
    return true;
}();

}  // namespace
