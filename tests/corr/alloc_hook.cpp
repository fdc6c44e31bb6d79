// The test program links with -Wl,--wrap=malloc (options.cmake): the
// library's allocator, linked statically here, reaches malloc through this
// wrapper, so a test can make the n-th allocation from now fail, or see the
// sizes a call asks for.
#include <cstddef>

#include "corr_test.h"

extern "C" void* __real_malloc(std::size_t n);

namespace nuxs::test::corr {
std::atomic<long> gMallocBudget{-1};
std::atomic<bool> gRecording{false};
std::atomic<int> gRecorded{0};
std::size_t gSizes[kMaxRecorded];
}  // namespace nuxs::test::corr

extern "C" void* __wrap_malloc(std::size_t n) {
    using namespace nuxs::test::corr;
    long budget = gMallocBudget.load();
    while (budget >= 0) {
        if (budget == 0) return nullptr;
        if (gMallocBudget.compare_exchange_weak(budget, budget - 1)) break;
    }
    void* p = __real_malloc(n);
    if (p != nullptr && gRecording.load()) {
        const int i = gRecorded.fetch_add(1);
        if (i < kMaxRecorded) gSizes[i] = n;
    }
    return p;
}
