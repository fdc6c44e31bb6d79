// The malloc wrapper behind MallocFailsAfter, mallocsOf and mallocAttemptsOf
// (support/alloc_fail.h), for test programs linked with -Wl,--wrap=malloc.
#include <cstddef>

#include "support/alloc_fail.h"

extern "C" void* __real_malloc(std::size_t n);

namespace nuxs::test {
std::atomic<long> gMallocBudget{-1};
std::atomic<long> gMallocAttempts{0};
std::atomic<bool> gMallocRecording{false};
std::atomic<int> gMallocRecorded{0};
std::size_t gMallocSizes[kMaxRecorded];
}  // namespace nuxs::test

extern "C" void* __wrap_malloc(std::size_t n) {
    ++nuxs::test::gMallocAttempts;
    long budget = nuxs::test::gMallocBudget.load();
    // A failed exchange reloads budget, so the loop tests it again and concurrent callers cannot
    // take the same grant. A budget of 2 allows two mallocs, then returns null until it is reset.
    while (budget >= 0) {
        if (budget == 0) return nullptr;
        if (nuxs::test::gMallocBudget.compare_exchange_weak(budget, budget - 1)) break;
    }
    void* p = __real_malloc(n);
    if (p != nullptr && nuxs::test::gMallocRecording.load()) {
        // The counter may pass kMaxRecorded, so only slots inside the array are written and
        // mallocsOf clamps the count.
        const int i = nuxs::test::gMallocRecorded.fetch_add(1);
        if (i < nuxs::test::kMaxRecorded) nuxs::test::gMallocSizes[i] = n;
    }
    return p;
}
