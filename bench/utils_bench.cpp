// Signal utilities beside what a user would write instead: the median
// filter beside a window loop with std::nth_element, the sorts beside
// std::sort, the rate changers by 3 beside plain loops.  Each pair is
// registered in alternating rounds.
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include <nuxs.h>

#include "ratio.h"

namespace {

constexpr int kRounds = 3;

std::vector<float> noise(std::size_t n) {
    std::mt19937 g(1);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (auto& x : v) x = u(g);
    return v;
}

// ---- median ------------------------------------------------------------------------------
// Each output from a copy of its window (edge samples repeated) and
// nth_element.
void medianLoop(const float* x, float* y, int n, int m) {
    const int h = m / 2;
    std::vector<float> w(static_cast<std::size_t>(m));
    for (int i = 0; i < n; ++i) {
        for (int j = -h; j <= h; ++j) w[std::size_t(j + h)] = x[std::clamp(i + j, 0, n - 1)];
        std::nth_element(w.begin(), w.begin() + h, w.end());
        y[i] = w[std::size_t(h)];
    }
}

template <class Fn>
void medianRun(benchmark::State& s, Fn fn) {
    const int n = int(s.range(0));
    const std::vector<float> x = noise(std::size_t(n));
    std::vector<float> y(static_cast<std::size_t>(n));
    for (auto _ : s) {
        fn(x.data(), y.data(), n);
        benchmark::DoNotOptimize(y.data());
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(std::int64_t(s.iterations()) * n);
}

// ---- sorting -------------------------------------------------------------------------------
template <class T, class Fn>
void sortRun(benchmark::State& s, Fn fn) {
    const std::size_t n = std::size_t(s.range(0));
    std::vector<T> in(n), v(n);
    std::mt19937 g(2);
    for (auto& x : in) x = T(g() % 1000003) / (sizeof(T) == 1 ? T(1) : T(7));
    for (auto _ : s) {
        s.PauseTiming();
        std::memcpy(v.data(), in.data(), n * sizeof(T));
        s.ResumeTiming();
        fn(v.data(), int(n));
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(std::int64_t(s.iterations()) * std::int64_t(n));
}

// ---- sampling ------------------------------------------------------------------------------
template <class Fn>
void sampleRun(benchmark::State& s, int outFactor, Fn fn) {
    const int n = int(s.range(0));
    const std::vector<float> x = noise(std::size_t(n));
    std::vector<float> y(std::size_t(n) * std::size_t(outFactor) + 4);
    for (auto _ : s) {
        fn(x.data(), n, y.data());
        benchmark::DoNotOptimize(y.data());
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(std::int64_t(s.iterations()) * n);
}

__attribute__((noinline)) int downLoop(const float* x, int n, float* y, int f, int phase) {
    int k = 0;
    for (int i = phase; i < n; i += f) y[k++] = x[i];
    return k;
}
__attribute__((noinline)) void upLoop(const float* x, int n, float* y, int f, int phase) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < f; ++j) y[i * f + j] = j == phase ? x[i] : 0.0f;
}

const bool registered = [] {
    using nuxs::bench::add;
    const std::vector<long> medianSizes = {64 << 10};
    for (int round = 0; round < kRounds; ++round) {
        for (int m : {3, 9, 31}) {
            const std::string family = "FilterMedian_32f_m" + std::to_string(m);
            add(family, "nuxs", [m](benchmark::State& s) {
                medianRun(s, [m](const float* x, float* y, int n) { nuxsFilterMedian_32f(x, y, n, m); });
            }, medianSizes);
            add(family, "nth_element", [m](benchmark::State& s) {
                medianRun(s, [m](const float* x, float* y, int n) { medianLoop(x, y, n, m); });
            }, medianSizes);
        }
        const std::vector<long> sortSizes = {1 << 20};
        add("SortAscend_32f_I", "nuxs", [](benchmark::State& s) {
            sortRun<float>(s, [](float* v, int n) { nuxsSortAscend_32f_I(v, n); });
        }, sortSizes);
        add("SortAscend_32f_I", "std::sort", [](benchmark::State& s) {
            sortRun<float>(s, [](float* v, int n) { std::sort(v, v + n); });
        }, sortSizes);
        add("SortAscend_8u_I", "nuxs", [](benchmark::State& s) {
            sortRun<Nux8u>(s, [](Nux8u* v, int n) { nuxsSortAscend_8u_I(v, n); });
        }, sortSizes);
        add("SortAscend_8u_I", "std::sort", [](benchmark::State& s) {
            sortRun<Nux8u>(s, [](Nux8u* v, int n) { std::sort(v, v + n); });
        }, sortSizes);

        const std::vector<long> sampleSizes = {1 << 12, 1 << 20};
        add("SampleDown_32f_f3", "nuxs", [](benchmark::State& s) {
            sampleRun(s, 1, [](const float* x, int n, float* y) {
                int len, phase = 1;
                nuxsSampleDown_32f(x, n, y, &len, 3, &phase);
            });
        }, sampleSizes);
        add("SampleDown_32f_f3", "loop", [](benchmark::State& s) {
            sampleRun(s, 1, [](const float* x, int n, float* y) { downLoop(x, n, y, 3, 1); });
        }, sampleSizes);
        add("SampleUp_32f_f3", "nuxs", [](benchmark::State& s) {
            sampleRun(s, 3, [](const float* x, int n, float* y) {
                int len, phase = 1;
                nuxsSampleUp_32f(x, n, y, &len, 3, &phase);
            });
        }, sampleSizes);
        add("SampleUp_32f_f3", "loop", [](benchmark::State& s) {
            sampleRun(s, 3, [](const float* x, int n, float* y) { upLoop(x, n, y, 3, 1); });
        }, sampleSizes);
    }
    return true;
}();

}  // namespace
