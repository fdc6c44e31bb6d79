// free() as the library (linked statically) reaches it, counted: with the
// allocation budget of support/alloc_fail.h, a test knows how many blocks a
// call obtained and how many it gave back.
#include <atomic>
#include <cstddef>

extern "C" void __real_free(void* p);

namespace nuxs::test::wt {
std::atomic<long> gFrees{0};
}

extern "C" void __wrap_free(void* p) {
    if (p) ++nuxs::test::wt::gFrees;
    __real_free(p);
}
