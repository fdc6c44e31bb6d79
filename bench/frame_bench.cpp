// Copy, Set and Zero of 32f against memcpy and memset.
#include <cstring>

#include <nuxs.h>

#include "ratio.h"

namespace {

// Times copying, setting and zeroing float vectors with the library beside memcpy, a plain loop
// and memset, all registered during static initialisation through one shared helper. Each work
// lambda receives a Buffers and writes only to b, so a keeps its initial contents.
const std::vector<long> kSizes = {1 << 10, 4 << 20};

struct Buffers {
    explicit Buffers(long n) : n(int(n)), a(nuxsMalloc_32f(int(n))), b(nuxsMalloc_32f(int(n))) {
        // Writing both buffers here touches their memory before any work runs and gives the copies
        // a defined source.
        nuxsSet_32f(1.0f, a, int(n));
        nuxsZero_32f(b, int(n));
    }
    ~Buffers() {
        nuxsFree(a);
        nuxsFree(b);
    }
    int n;
    Nux32f* a;
    Nux32f* b;
};

const bool registered = [] {
    auto add = [](const char* family, const char* impl, auto work) {
        nuxs::bench::addRounds<Buffers>(family, impl, kSizes, 4, work);
    };
    add("Copy_32f", "nuxs", [](Buffers& buf) { nuxsCopy_32f(buf.a, buf.b, buf.n); });
    // memcpy takes the destination first and counts bytes, hence the swapped pointers and 4 bytes
    // per float.
    add("Copy_32f", "memcpy", [](Buffers& buf) { std::memcpy(buf.b, buf.a, std::size_t(buf.n) * 4); });
    add("Set_32f", "nuxs", [](Buffers& buf) { nuxsSet_32f(2.5f, buf.b, buf.n); });
    add("Set_32f", "loop", [](Buffers& buf) {
        Nux32f* d = buf.b;
        for (int i = 0; i < buf.n; ++i) d[i] = 2.5f;
    });
    add("Zero_32f", "nuxs", [](Buffers& buf) { nuxsZero_32f(buf.b, buf.n); });
    add("Zero_32f", "memset", [](Buffers& buf) { std::memset(buf.b, 0, std::size_t(buf.n) * 4); });
    return true;
}();

}  // namespace
