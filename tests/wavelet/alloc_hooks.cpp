/*
 * Wraps malloc and free to count live blocks and to fail requests that are too large or come after
 * a non-negative budget is spent.
 */
#include "alloc_hooks.h"

extern "C" void* __real_malloc(std::size_t n);
extern "C" void __real_free(void* p);

namespace nuxs::test {
std::atomic<long> gMallocBudget{-1};
std::atomic<long> gLiveBlocks{0};
}  // namespace nuxs::test

extern "C" void* __wrap_malloc(std::size_t n) {
    using namespace nuxs::test;
    if (n > kLargestRequest) return nullptr;
    long budget = gMallocBudget.load();
    while (budget >= 0) {
        if (budget == 0) return nullptr;
        // A failed exchange reloads `budget`, so the loop checks for zero again before spending.
        if (gMallocBudget.compare_exchange_weak(budget, budget - 1)) break;
    }
    void* p = __real_malloc(n);
    if (p) ++gLiveBlocks;
    return p;
}

extern "C" void __wrap_free(void* p) {
    if (p) --nuxs::test::gLiveBlocks;
    __real_free(p);
}
