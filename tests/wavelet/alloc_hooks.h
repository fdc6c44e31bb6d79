// The test program links with -Wl,--wrap=malloc,--wrap=free: the library
// (linked statically here) reaches the C runtime through these hooks, so a
// test can make the n-th allocation from now fail, refuse requests beyond
// what a test should ever commit, and count the blocks still held.
#pragma once

#include <atomic>
#include <cstddef>

namespace nuxs::test {

// Allocations left before one fails (-1: none fails).
extern std::atomic<long> gMallocBudget;
// Blocks obtained and not yet released.
extern std::atomic<long> gLiveBlocks;
// Requests above this many bytes fail: a creation whose histories the
// allocator could express but that no test means to commit.
constexpr std::size_t kLargestRequest = std::size_t(1) << 30;

}  // namespace nuxs::test
