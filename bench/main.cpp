// The benchmark program: runs every registered benchmark, then prints ratios.
#include <cstdio>

#include "ratio.h"

namespace nuxs::bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) {
        if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
        const std::string name = r.benchmark_name();
        const auto a = name.find('/');
        const auto b = name.find('/', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        rows_.push_back({name.substr(0, a), name.substr(a + 1, b - a - 1), name.substr(b + 1),
                         r.GetAdjustedRealTime()});
    }
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf("\n%-28s %10s %-22s %14s %10s\n", "family", "size", "implementation", "time", "ratio");
    std::map<std::pair<std::string, std::string>, double> base;
    for (const auto& r : rows_) base.emplace(std::make_pair(r.family, r.size), r.ns);  // first: the library
    for (const auto& r : rows_) {
        const double b = base[{r.family, r.size}];
        std::printf("%-28s %10s %-22s %14.1f %10.2f\n", r.family.c_str(), r.size.c_str(), r.impl.c_str(), r.ns,
                    b > 0 ? r.ns / b : 0.0);
    }
}

}  // namespace nuxs::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    nuxs::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
