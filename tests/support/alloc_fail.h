// The allocation-failure switch of the test programs that link with
// -Wl,--wrap=malloc and alloc_fail.cpp (see tests/CMakeLists.txt): the
// library's allocator (linked statically) reaches malloc through the
// wrapper, so a test can make the n-th allocation from now fail.
#pragma once

#include <atomic>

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
