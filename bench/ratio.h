// Benchmarks are named "<family>/<implementation>/<size>"; the first
// implementation registered for a family is this library's.  After the run
// the reporter prints each family and size with every implementation's time
// and its ratio to the library's (above 1: the library is faster).  A run that
// sets the counter "NlogN" (the transform's N log2 N, a plain value) also gets
// its time per N log2 N.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace nuxs::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Row {
        std::string family, impl, size;
        double ns;
        double nlogn;
    };
    std::vector<Row> rows_;
};

// Registers fn(state) as "<family>/<impl>" over the given sizes.
template <class Fn>
void add(const std::string& family, const std::string& impl, Fn fn, const std::vector<long>& sizes) {
    auto* b = benchmark::RegisterBenchmark((family + "/" + impl).c_str(), fn);
    for (long s : sizes) b->Arg(s);
}

// Points per second of a transform of n points, and its N log2 N for the
// reporter's time per N log2 N.
inline void transformPoints(benchmark::State& s, std::size_t n) {
    s.SetItemsProcessed(int64_t(s.iterations()) * int64_t(n));
    int lg = 0;
    while ((std::size_t(1) << lg) < n) ++lg;
    s.counters["NlogN"] = double(n) * lg;
}

// Registers "<family>/<impl>" over the given sizes: a run builds Data(size)
// once, then each round runs work(data); the byte rate counts
// bytesPerElement bytes per element.
template <class Data, class Work>
void addRounds(const std::string& family, const std::string& impl, const std::vector<long>& sizes,
               long bytesPerElement, Work work) {
    add(family, impl, [=](benchmark::State& s) {
        Data data(s.range(0));
        for (auto _ : s) {
            work(data);
            benchmark::ClobberMemory();
        }
        s.SetBytesProcessed(int64_t(s.iterations()) * s.range(0) * bytesPerElement);
    }, sizes);
}

}  // namespace nuxs::bench
