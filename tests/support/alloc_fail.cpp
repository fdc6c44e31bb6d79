// The malloc wrapper behind MallocFailsAfter (support/alloc_fail.h), for
// test programs linked with -Wl,--wrap=malloc.
#include <cstddef>

#include "support/alloc_fail.h"

extern "C" void* __real_malloc(std::size_t n);

namespace nuxs::test {
std::atomic<long> gMallocBudget{-1};
}

extern "C" void* __wrap_malloc(std::size_t n) {
    long budget = nuxs::test::gMallocBudget.load();
    while (budget >= 0) {
        if (budget == 0) return nullptr;
        if (nuxs::test::gMallocBudget.compare_exchange_weak(budget, budget - 1)) break;
    }
    return __real_malloc(n);
}
