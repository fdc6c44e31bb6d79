// The test program links with -Wl,--wrap=malloc (options.cmake): the
// library's allocator, linked statically here, reaches malloc through this
// wrapper, so a test can let only a given number of further allocations succeed.
#include <atomic>
#include <cstddef>

extern "C" void* __real_malloc(std::size_t n);

namespace nuxs::test::fir {
std::atomic<long> gAllocationsLeft{-1};
}

extern "C" void* __wrap_malloc(std::size_t n) {
    long left = nuxs::test::fir::gAllocationsLeft.load();
    while (left >= 0) {
        if (left == 0) return nullptr;
        if (nuxs::test::fir::gAllocationsLeft.compare_exchange_weak(left, left - 1)) break;
    }
    return __real_malloc(n);
}
