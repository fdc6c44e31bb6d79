// Allocation failures on demand, for test programs linked with
// -Wl,--wrap=malloc: the library's allocator (linked statically into the
// tests) reaches malloc through __wrap_malloc, which fails once the budget is
// spent.  Exactly one source file of a program defines the wrapper, by
// defining NUXS_TEST_MALLOC_WRAPPER before including this header.
#pragma once

#include <atomic>
#include <cstddef>

namespace nuxs::test {

// Number of further mallocs that succeed; -1 lets every one succeed.
extern std::atomic<long> gMallocBudget;

// Makes malloc fail after `budget` more successful calls, for one scope.
class MallocFailsAfter {
public:
    explicit MallocFailsAfter(long budget) { gMallocBudget = budget; }
    ~MallocFailsAfter() { gMallocBudget = -1; }
    MallocFailsAfter(const MallocFailsAfter&) = delete;
    MallocFailsAfter& operator=(const MallocFailsAfter&) = delete;
};

}  // namespace nuxs::test

#if defined(NUXS_TEST_MALLOC_WRAPPER)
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
#endif
