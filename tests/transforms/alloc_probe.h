// The test program links with -Wl,--wrap=malloc,--wrap=free: the library's
// allocator (linked statically here) reaches malloc and free through these
// wrappers, so a test can make the n-th allocation from now fail, count the
// blocks still held, and see the largest request of a call.
#pragma once

#include <atomic>
#include <cstddef>

namespace nuxs::test {

extern std::atomic<long> gDftMallocBudget;   // allocations left before one fails; -1: no limit
extern std::atomic<long> gDftLiveBlocks;     // malloc'ed and not yet freed
extern std::atomic<std::size_t> gDftLargest; // the largest request since the last reset

// Allocations fail from the budget-th one on while this lives (0: the first).
class MallocFailsAfter {
public:
    explicit MallocFailsAfter(long budget) { gDftMallocBudget = budget; }
    ~MallocFailsAfter() { gDftMallocBudget = -1; }
    MallocFailsAfter(const MallocFailsAfter&) = delete;
    MallocFailsAfter& operator=(const MallocFailsAfter&) = delete;
};

}  // namespace nuxs::test
