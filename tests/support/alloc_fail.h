// The allocation-failure switch of the test programs that link with
// -Wl,--wrap=malloc and alloc_fail.cpp (see tests/CMakeLists.txt): the
// library's allocator (linked statically) reaches malloc through the
// wrapper, so a test can make the n-th allocation from now fail, read the
// sizes a call asks for, or count the calls it makes.
#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

namespace nuxs::test {

// Number of further mallocs that succeed; -1 lets every one succeed.
extern std::atomic<long> gMallocBudget;

// Every malloc call so far, granted or failed by the budget: a call that
// must refuse a size before allocating can be told from one whose first
// allocation failed.
extern std::atomic<long> gMallocAttempts;

// The malloc calls made during call().
template <class F>
long mallocAttemptsOf(F&& call) {
    const long before = gMallocAttempts;
    call();
    return gMallocAttempts - before;
}

// Makes malloc fail after `budget` more successful calls, for one scope.
class MallocFailsAfter {
public:
    explicit MallocFailsAfter(long budget) { gMallocBudget = budget; }
    ~MallocFailsAfter() { gMallocBudget = -1; }
    MallocFailsAfter(const MallocFailsAfter&) = delete;
    MallocFailsAfter& operator=(const MallocFailsAfter&) = delete;
};

// The sizes of the successful mallocs made while recording (the first
// kMaxRecorded of them).
constexpr int kMaxRecorded = 64;
extern std::atomic<bool> gMallocRecording;
extern std::atomic<int> gMallocRecorded;
extern std::size_t gMallocSizes[kMaxRecorded];

// The sizes malloc is asked for during call().
template <class F>
std::vector<std::size_t> mallocsOf(F&& call) {
    gMallocRecorded = 0;
    gMallocRecording = true;
    call();
    gMallocRecording = false;
    const int n = gMallocRecorded < kMaxRecorded ? int(gMallocRecorded) : kMaxRecorded;
    return std::vector<std::size_t>(gMallocSizes, gMallocSizes + n);
}

}  // namespace nuxs::test
