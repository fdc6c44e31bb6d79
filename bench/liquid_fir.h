// liquid-dsp's FIR filter over one block of samples per round, the peer of
// the FIR benchmarks (Debian's libliquid-dev: firfilt_rrrf, execute_block).
#pragma once

#if defined(NUXS_BENCH_HAVE_LIQUID)
#include <benchmark/benchmark.h>
#include <liquid/liquid.h>

#include <vector>

namespace nuxs::bench {

inline void liquidFirBlock(benchmark::State& s, std::vector<float> taps, std::vector<float> x) {
    std::vector<float> y(x.size());
    firfilt_rrrf q = firfilt_rrrf_create(taps.data(), unsigned(taps.size()));
    for (auto _ : s) {
        firfilt_rrrf_execute_block(q, x.data(), unsigned(x.size()), y.data());
        benchmark::ClobberMemory();
    }
    firfilt_rrrf_destroy(q);
}

}  // namespace nuxs::bench
#endif
