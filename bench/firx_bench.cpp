// The stateless direct form and the LMS filter over 64 Ki samples of 32f
// data, one thread, beside liquid-dsp: nuxsFIR_Direct_32f with 64 taps
// (double sums in a fixed order) against firfilt_rrrf (float sums in any
// order), and nuxsFIRLMS_32f with 32 taps against eqlms_rrrf driven sample by
// sample (push, execute, step), both adapting toward the same reference.
#include <cmath>
#include <vector>

#include <nuxs.h>

#include "liquid_fir.h"
#include "ratio.h"

#if defined(NUXS_BENCH_HAVE_LIQUID)
#include <liquid/liquid.h>
#endif

namespace {

constexpr int kSamples = 1 << 16;
constexpr int kRounds = 5;  // every implementation in turn, five times over; the ratios use medians
constexpr float kMu = 0.001f;

std::vector<float> signal(std::size_t n, unsigned seed) {
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = float(((i + seed) * 7919) % 1000) / 500.0f - 1.0f;
    return v;
}

void samples(benchmark::State& s) { s.SetItemsProcessed(int64_t(s.iterations()) * kSamples); }

void nuxsDirect(benchmark::State& s) {
    const int taps = int(s.range(0));
    const std::vector<float> h = signal(std::size_t(taps), 3), x = signal(kSamples, 5);
    std::vector<float> y(kSamples), dly(std::size_t(2 * taps));
    int idx = 0;
    for (auto _ : s) {
        nuxsFIR_Direct_32f(x.data(), y.data(), kSamples, h.data(), taps, dly.data(), &idx);
        benchmark::ClobberMemory();
    }
    samples(s);
}

void nuxsLms(benchmark::State& s) {
    const int taps = int(s.range(0));
    const std::vector<float> x = signal(kSamples, 5), ref = signal(kSamples, 11);
    std::vector<float> y(kSamples);
    NuxsFIRLMSState_32f* st = nullptr;
    nuxsFIRLMSInitAlloc_32f(&st, nullptr, taps, nullptr, 0);
    for (auto _ : s) {
        nuxsFIRLMS_32f(x.data(), ref.data(), y.data(), kSamples, kMu, st);
        benchmark::ClobberMemory();
    }
    samples(s);
    nuxsFIRLMSFree_32f(st);
}

#if defined(NUXS_BENCH_HAVE_LIQUID)
void liquidFir(benchmark::State& s) {
    nuxs::bench::liquidFirBlock(s, signal(std::size_t(s.range(0)), 3), signal(kSamples, 5));
    samples(s);
}

void liquidLms(benchmark::State& s) {
    const int taps = int(s.range(0));
    const std::vector<float> x = signal(kSamples, 5), ref = signal(kSamples, 11);
    std::vector<float> y(kSamples);
    eqlms_rrrf q = eqlms_rrrf_create(nullptr, unsigned(taps));
    eqlms_rrrf_set_bw(q, kMu);
    for (auto _ : s) {
        for (int i = 0; i < kSamples; ++i) {
            // The sample-by-sample calls a user of the equaliser makes (liquid
            // marks push deprecated in favour of its block calls).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
            eqlms_rrrf_push(q, x[std::size_t(i)]);
#pragma GCC diagnostic pop
            float out;
            eqlms_rrrf_execute(q, &out);
            eqlms_rrrf_step(q, ref[std::size_t(i)], out);
            y[std::size_t(i)] = out;
        }
        benchmark::ClobberMemory();
    }
    samples(s);
    eqlms_rrrf_destroy(q);
}
#endif

const bool registered = [] {
    using nuxs::bench::add;
    for (int round = 0; round < kRounds; ++round) {
        add("FIR_Direct_32f", "nuxs", nuxsDirect, {64});
#if defined(NUXS_BENCH_HAVE_LIQUID)
        add("FIR_Direct_32f", "liquid", liquidFir, {64});
#endif
        add("FIRLMS_32f", "nuxs", nuxsLms, {32});
#if defined(NUXS_BENCH_HAVE_LIQUID)
        add("FIRLMS_32f", "liquid", liquidLms, {32});
#endif
    }
    return true;
}();

}  // namespace
