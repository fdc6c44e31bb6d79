// Benchmarks are named "<family>/<implementation>/<size>"; the first
// implementation registered for a family is this library's.  After the run
// the reporter prints each family and size with every implementation's time
// and its ratio to the library's (above 1: the library is faster).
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
    };
    std::vector<Row> rows_;
};

// Registers fn(state) as "<family>/<impl>" over the given sizes.
template <class Fn>
void add(const std::string& family, const std::string& impl, Fn fn, const std::vector<long>& sizes) {
    auto* b = benchmark::RegisterBenchmark((family + "/" + impl).c_str(), fn);
    for (long s : sizes) b->Arg(s);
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
