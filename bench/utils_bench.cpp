// Signal utilities beside what a user would write instead: the median
// filter beside a window loop with std::nth_element, the sorts beside
// std::sort (also on an input built to defeat the quicksort), the rate
// changers by 3 beside plain loops.  Each pair is
// registered in alternating rounds.
#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include <nuxs.h>

#include "ratio.h"
#include "support/sort_adversary.h"
#include "utils/kernels/quick_sort.h"

namespace {

// Each name is registered this many times and the reporter keeps the median, so one disturbed
// round does not decide the result. An odd count makes the median a measured time.
constexpr int kRounds = 3;

std::vector<float> noise(std::size_t n) {
    std::mt19937 g(1);
    // The fixed seed gives each implementation the same samples.
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (auto& x : v) x = u(g);
    return v;
}

// ---- median ------------------------------------------------------------------------------
// Each output from a copy of its window (edge samples repeated) and
// nth_element.
void medianLoop(const float* x, float* y, int n, int m) {
    // m must be odd: the window spans 2 * h + 1 samples, which equals m only then, and w has room
    // for just m.
    const int h = m / 2;
    std::vector<float> w(static_cast<std::size_t>(m));
    for (int i = 0; i < n; ++i) {
        // Clamping repeats the edge sample: for i = 0 and m = 3 the indices -1, 0, 1 become 0, 0,
        // 1. The window is copied afresh for each output because nth_element reorders w.
        for (int j = -h; j <= h; ++j) w[std::size_t(j + h)] = x[std::clamp(i + j, 0, n - 1)];
        std::nth_element(w.begin(), w.begin() + h, w.end());
        // nth_element puts at position h the value a full sort would put there, which is the
        // median of an odd window.
        y[i] = w[std::size_t(h)];
    }
}

template <class Fn>
void medianRun(benchmark::State& s, Fn fn) {
    const int n = int(s.range(0));
    const std::vector<float> x = noise(std::size_t(n));
    std::vector<float> y(static_cast<std::size_t>(n));
    for (auto _ : s) {
        // The input is const and the output separate, so each round filters the same data and
        // needs no reset.
        fn(x.data(), y.data(), n);
        benchmark::DoNotOptimize(y.data());
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(std::int64_t(s.iterations()) * n);
}

// ---- sorting -------------------------------------------------------------------------------
// The inputs: random values, or the permutation of 0 .. n-1 that McIlroy's
// adversary builds against this library's quicksort (in the order of the
// sort measured), on which a median-of-three quicksort without a depth bound
// is quadratic.
enum class SortInput { Random, Adversary, AdversaryDescending };

template <class T>
std::vector<T> sortInput(SortInput kind, std::size_t n) {
    std::vector<T> in(n);
    if (kind == SortInput::Random) {
        std::mt19937 g(2);
        // Values are 0 to 1000002 before the division. Floating types get fractions from dividing
        // by 7, and 32-bit integers 0 to 142857. Byte types keep only the low eight bits and
        // divide by 1, so they cover 0 to 255. Duplicates are certain at the sizes used here.
        for (auto& x : in) x = T(g() % 1000003) / (sizeof(T) == 1 ? T(1) : T(7));
    } else {
        using Item = nuxs::test::SortAdversary::Item;
        const bool desc = kind == SortInput::AdversaryDescending;
        // The adversary watches the quicksort run on its own items, so the sort direction must
        // match the one measured later; an input built for ascending order is not aimed at the
        // descending sort.
        const std::vector<int> p = nuxs::test::SortAdversary::inputAgainst(int(n), [desc](Item* a, int len) {
            if (desc) nuxs::utils::quickSortBy<Item, nuxs::utils::Order<Item, true>>(a, len);
            else nuxs::utils::quickSortBy<Item, nuxs::utils::Order<Item, false>>(a, len);
        });
        // Values go up to n - 1, so T must hold them exactly; 32-bit integers and doubles do at
        // 2^18 elements.
        std::copy(p.begin(), p.end(), in.begin());
    }
    return in;
}

template <class T, class Fn>
void sortRun(benchmark::State& s, Fn fn, SortInput kind = SortInput::Random) {
    const std::size_t n = std::size_t(s.range(0));
    // Built once before timing, as the adversary has to run a whole sort to produce its input.
    const std::vector<T> in = sortInput<T>(kind, n);
    std::vector<T> v(n);
    for (auto _ : s) {
        // The sort works in place, so each round must restore the unsorted input; otherwise every
        // round after the first would time sorted data. The pause keeps the copy out of the
        // measured time.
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
    // outFactor is the number of output samples per input sample, rounded up: 1 is ample for
    // decimation, while 3 is needed for upsampling by 3. The item rate below counts input samples
    // in both cases.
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
    // Keeps x[phase] and every f-th sample after it: n = 10, f = 3, phase = 1 takes indices 1, 4,
    // 7 and returns 3.
    for (int i = phase; i < n; i += f) y[k++] = x[i];
    return k;
}
__attribute__((noinline)) void upLoop(const float* x, int n, float* y, int f, int phase) {
    // Each input becomes f outputs, zero except at position phase: 5, 6 with f = 3 and phase = 1
    // gives 0 5 0 0 6 0. y must hold n * f samples.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < f; ++j) y[i * f + j] = j == phase ? x[i] : 0.0f;
}

const bool registered = [] {
    using nuxs::bench::add;
    const std::vector<long> medianSizes = {64 << 10};
    // The whole set is registered once per round, so repeated runs of one benchmark lie apart in
    // time instead of back to back.
    for (int round = 0; round < kRounds; ++round) {
        for (int m : {3, 9, 31}) {
            const std::string family = "FilterMedian_32f_m" + std::to_string(m);
            // m is captured by value because the lambda runs from main, long after this loop
            // variable is gone.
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
        // Random data and the adversary's input, 2^18 elements.
        const std::vector<long> boundSizes = {1 << 18};
        for (bool adversary : {false, true}) {
            const std::string input = adversary ? "_adversary" : "_random";
            const SortInput kind = adversary ? SortInput::Adversary : SortInput::Random;
            // The descending sort needs its own adversary input; on random data both directions
            // share the same kind.
            const SortInput descKind = adversary ? SortInput::AdversaryDescending : SortInput::Random;
            add("SortAscend_32s_I" + input, "nuxs", [kind](benchmark::State& s) {
                sortRun<Nux32s>(s, [](Nux32s* v, int n) { nuxsSortAscend_32s_I(v, n); }, kind);
            }, boundSizes);
            add("SortAscend_32s_I" + input, "std::sort", [kind](benchmark::State& s) {
                sortRun<Nux32s>(s, [](Nux32s* v, int n) { std::sort(v, v + n); }, kind);
            }, boundSizes);
            add("SortDescend_64f_I" + input, "nuxs", [descKind](benchmark::State& s) {
                sortRun<double>(s, [](double* v, int n) { nuxsSortDescend_64f_I(v, n); }, descKind);
            }, boundSizes);
            // std::sort gets the input built against the library's quicksort, not one aimed at
            // itself, so this row shows the same data rather than its own worst case.
            add("SortDescend_64f_I" + input, "std::sort", [descKind](benchmark::State& s) {
                sortRun<double>(s, [](double* v, int n) { std::sort(v, v + n, std::greater<double>()); }, descKind);
            }, boundSizes);
        }
        // Bytes have at most 256 distinct values, so a million elements are nearly all duplicates.
        add("SortAscend_8u_I", "nuxs", [](benchmark::State& s) {
            sortRun<Nux8u>(s, [](Nux8u* v, int n) { nuxsSortAscend_8u_I(v, n); });
        }, sortSizes);
        add("SortAscend_8u_I", "std::sort", [](benchmark::State& s) {
            sortRun<Nux8u>(s, [](Nux8u* v, int n) { std::sort(v, v + n); });
        }, sortSizes);

        const std::vector<long> sampleSizes = {1 << 12, 1 << 20};
        add("SampleDown_32f_f3", "nuxs", [](benchmark::State& s) {
            sampleRun(s, 1, [](const float* x, int n, float* y) {
                // phase is passed by address, so it is set anew in each call; every round then
                // starts at offset 1, as downLoop does.
                int len, phase = 1;
                nuxsSampleDown_32f(x, n, y, &len, 3, &phase);
            });
        }, sampleSizes);
        add("SampleDown_32f_f3", "loop", [](benchmark::State& s) {
            sampleRun(s, 1, [](const float* x, int n, float* y) { downLoop(x, n, y, 3, 1); });
        }, sampleSizes);
        add("SampleUp_32f_f3", "nuxs", [](benchmark::State& s) {
            // Factor 3 here sizes the output buffer and must match the upsampling factor passed
            // below.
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
