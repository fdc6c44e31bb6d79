// Copy, Set and Zero of 32f against memcpy and memset.
#include <cstring>

#include <nuxs.h>

#include "ratio.h"

namespace {

const std::vector<long> kSizes = {1 << 10, 4 << 20};

struct Buffers {
    explicit Buffers(long n) : n(int(n)), a(nuxsMalloc_32f(int(n))), b(nuxsMalloc_32f(int(n))) {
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

void bytes(benchmark::State& s, long n) { s.SetBytesProcessed(int64_t(s.iterations()) * n * 4); }

const bool registered = [] {
    using nuxs::bench::add;
    add("Copy_32f", "nuxs", [](benchmark::State& s) {
        Buffers buf(s.range(0));
        for (auto _ : s) {
            nuxsCopy_32f(buf.a, buf.b, buf.n);
            benchmark::ClobberMemory();
        }
        bytes(s, s.range(0));
    }, kSizes);
    add("Copy_32f", "memcpy", [](benchmark::State& s) {
        Buffers buf(s.range(0));
        for (auto _ : s) {
            std::memcpy(buf.b, buf.a, std::size_t(buf.n) * 4);
            benchmark::ClobberMemory();
        }
        bytes(s, s.range(0));
    }, kSizes);
    add("Set_32f", "nuxs", [](benchmark::State& s) {
        Buffers buf(s.range(0));
        for (auto _ : s) {
            nuxsSet_32f(2.5f, buf.b, buf.n);
            benchmark::ClobberMemory();
        }
        bytes(s, s.range(0));
    }, kSizes);
    add("Set_32f", "loop", [](benchmark::State& s) {
        Buffers buf(s.range(0));
        for (auto _ : s) {
            Nux32f* d = buf.b;
            for (int i = 0; i < buf.n; ++i) d[i] = 2.5f;
            benchmark::ClobberMemory();
        }
        bytes(s, s.range(0));
    }, kSizes);
    add("Zero_32f", "nuxs", [](benchmark::State& s) {
        Buffers buf(s.range(0));
        for (auto _ : s) {
            nuxsZero_32f(buf.b, buf.n);
            benchmark::ClobberMemory();
        }
        bytes(s, s.range(0));
    }, kSizes);
    add("Zero_32f", "memset", [](benchmark::State& s) {
        Buffers buf(s.range(0));
        for (auto _ : s) {
            std::memset(buf.b, 0, std::size_t(buf.n) * 4);
            benchmark::ClobberMemory();
        }
        bytes(s, s.range(0));
    }, kSizes);
    return true;
}();

}  // namespace
