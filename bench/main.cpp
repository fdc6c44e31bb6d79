// The benchmark program: runs every registered benchmark, then prints ratios.
#include <algorithm>
#include <cstdio>
#include <tuple>

#include "ratio.h"

namespace nuxs::bench {

// Prints the usual console lines, then stores one row per measured run for Finalize to compare.
void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) {
        // Aggregates such as means would count as further runs in the median, and a failed run has
        // no valid time.
        if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
        const std::string name = r.benchmark_name();
        const auto a = name.find('/');
        // Without a first slash, a + 1 wraps to 0 and this search fails too; the test below then
        // drops the name. "Sum_32f/nuxs/1024" splits into Sum_32f, nuxs and 1024.
        const auto b = name.find('/', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        const auto nlogn = r.counters.find("NlogN");
        rows_.push_back({name.substr(0, a), name.substr(a + 1, b - a - 1), name.substr(b + 1),
                         r.GetAdjustedRealTime(), nlogn == r.counters.end() ? 0.0 : double(nlogn->second)});
    }
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    // A benchmark registered several times (rounds that alternate the
    // implementations) counts with the median of its runs, in the place of its
    // first run.
    std::vector<Row> rows;
    std::map<std::tuple<std::string, std::string, std::string>, std::vector<double>> times;
    for (const auto& r : rows_) {
        auto& t = times[{r.family, r.impl, r.size}];
        // An empty list marks the first run of this key, so rows keeps registration order, which
        // the choice of base relies on.
        if (t.empty()) rows.push_back(r);
        t.push_back(r.ns);
    }
    for (auto& r : rows) {
        auto& t = times[{r.family, r.impl, r.size}];
        std::sort(t.begin(), t.end());
        // Times 10, 12, 20 give 12; an even count such as 10, 14 gives the mean of the middle two,
        // 12.
        r.ns = t.size() % 2 ? t[t.size() / 2] : (t[t.size() / 2 - 1] + t[t.size() / 2]) / 2;
    }
    std::printf("\n%-28s %10s %-22s %14s %10s %10s\n", "family", "size", "implementation", "time", "ratio",
                "ns/NlogN");
    std::map<std::pair<std::string, std::string>, double> base;
    for (const auto& r : rows) base.emplace(std::make_pair(r.family, r.size), r.ns);  // first: the library
    for (const auto& r : rows) {
        const double b = base[{r.family, r.size}];
        // With 100 for the base and 250 for a loop, the loop's ratio is 2.50 and the base's own
        // 1.00. A zero base prints 0.00 instead of dividing.
        std::printf("%-28s %10s %-22s %14.1f %10.2f", r.family.c_str(), r.size.c_str(), r.impl.c_str(), r.ns,
                    b > 0 ? r.ns / b : 0.0);
        if (r.nlogn > 0) std::printf(" %10.3f", r.ns / r.nlogn);
        std::printf("\n");
    }
}

}  // namespace nuxs::bench

// Benchmarks are already registered by static initialisers when main begins.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    nuxs::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
