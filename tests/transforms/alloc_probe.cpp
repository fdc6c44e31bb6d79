/*
 * Each malloc spends one unit of budget, then records its size, then reaches the real allocator,
 * so a refused request leaves the other counters unchanged.
 */
#include "alloc_probe.h"

#include <cstdlib>

extern "C" void* __real_malloc(std::size_t n);
extern "C" void __real_free(void* p);

namespace nuxs::test {
std::atomic<long> gDftMallocBudget{-1};
std::atomic<long> gDftLiveBlocks{0};
std::atomic<std::size_t> gDftLargest{0};
}  // namespace nuxs::test

extern "C" void* __wrap_malloc(std::size_t n) {
    using namespace nuxs::test;
    long budget = gDftMallocBudget.load();
    // A failed exchange reloads budget, so of two threads racing for the last unit, one takes 1 to
    // 0 and the other returns null.
    while (budget >= 0) {
        if (budget == 0) return nullptr;
        if (gDftMallocBudget.compare_exchange_weak(budget, budget - 1)) break;
    }
    std::size_t big = gDftLargest.load();
    while (n > big && !gDftLargest.compare_exchange_weak(big, n)) {
    }
    void* p = __real_malloc(n);
    if (p != nullptr) ++gDftLiveBlocks;
    return p;
}

extern "C" void __wrap_free(void* p) {
    // Null was never counted in malloc, so freeing it must not lower the count.
    if (p != nullptr) --nuxs::test::gDftLiveBlocks;
    __real_free(p);
}
