// AddProduct_32f, Sqr_16s_Sfs, RShiftC_16s and Div_16s_Sfs against plain
// loops that compute the same results, built -O3 for the same target.
#include <algorithm>
#include <cmath>
#include <vector>
#include <initializer_list>

#include <nuxs.h>

#include "ratio.h"

namespace {

const std::vector<long> kSizes = {1 << 10, 4 << 20};

// Three vectors from the library allocator (32-byte aligned, so the
// division takes its block route).
template <class T>
struct Vectors {
    explicit Vectors(long len) : n(int(len)) {
        for (T** p : {&a, &b, &d}) *p = static_cast<T*>(static_cast<void*>(nuxsMalloc_8u(int(len * long(sizeof(T))))));
        for (long i = 0; i < len; ++i) {
            a[i] = T((i * 7919) % 2001 - 1000);
            b[i] = T((i * 104729) % 199 + 1);  // nonzero divisors
            d[i] = T(i % 97);
        }
    }
    ~Vectors() {
        for (T* p : {a, b, d}) nuxsFree(p);
    }
    Vectors(const Vectors&) = delete;
    Vectors& operator=(const Vectors&) = delete;
    int n;
    T* a = nullptr;
    T* b = nullptr;
    T* d = nullptr;
};

template <class T>
void bytes(benchmark::State& s, int vectors) {
    s.SetBytesProcessed(int64_t(s.iterations()) * s.range(0) * long(sizeof(T)) * vectors);
}

const bool registered = [] {
    using nuxs::bench::add;

    add("AddProduct_32f", "nuxs", [](benchmark::State& s) {
        Vectors<Nux32f> v(s.range(0));
        for (auto _ : s) {
            nuxsAddProduct_32f(v.a, v.b, v.d, v.n);
            benchmark::ClobberMemory();
        }
        bytes<Nux32f>(s, 4);
    }, kSizes);
    add("AddProduct_32f", "loop", [](benchmark::State& s) {
        Vectors<Nux32f> v(s.range(0));
        for (auto _ : s) {
            const Nux32f* a = v.a;
            const Nux32f* b = v.b;
            Nux32f* d = v.d;
            for (int i = 0; i < v.n; ++i) d[i] = d[i] + a[i] * b[i];
            benchmark::ClobberMemory();
        }
        bytes<Nux32f>(s, 4);
    }, kSizes);

    add("Sqr_16s_Sfs", "nuxs", [](benchmark::State& s) {
        Vectors<Nux16s> v(s.range(0));
        for (auto _ : s) {
            nuxsSqr_16s_Sfs(v.a, v.d, v.n, 2);
            benchmark::ClobberMemory();
        }
        bytes<Nux16s>(s, 2);
    }, kSizes);
    add("Sqr_16s_Sfs", "loop", [](benchmark::State& s) {
        Vectors<Nux16s> v(s.range(0));
        for (auto _ : s) {
            const Nux16s* a = v.a;
            Nux16s* d = v.d;
            for (int i = 0; i < v.n; ++i) {
                const int p = a[i] * a[i];
                const int r = (p + 1 + ((p >> 2) & 1)) >> 2;  // ties to even
                d[i] = Nux16s(std::min(r, 32767));
            }
            benchmark::ClobberMemory();
        }
        bytes<Nux16s>(s, 2);
    }, kSizes);

    add("RShiftC_16s", "nuxs", [](benchmark::State& s) {
        Vectors<Nux16s> v(s.range(0));
        for (auto _ : s) {
            nuxsRShiftC_16s(v.a, 3, v.d, v.n);
            benchmark::ClobberMemory();
        }
        bytes<Nux16s>(s, 2);
    }, kSizes);
    add("RShiftC_16s", "loop", [](benchmark::State& s) {
        Vectors<Nux16s> v(s.range(0));
        for (auto _ : s) {
            const Nux16s* a = v.a;
            Nux16s* d = v.d;
            for (int i = 0; i < v.n; ++i) d[i] = Nux16s(a[i] >> 3);
            benchmark::ClobberMemory();
        }
        bytes<Nux16s>(s, 2);
    }, kSizes);
    add("Div_16s_Sfs", "nuxs", [](benchmark::State& s) {
        Vectors<Nux16s> v(s.range(0));
        for (auto _ : s) {
            nuxsDiv_16s_Sfs(v.b, v.a, v.d, v.n, 0);
            benchmark::ClobberMemory();
        }
        bytes<Nux16s>(s, 3);
    }, kSizes);
    add("Div_16s_Sfs", "loop", [](benchmark::State& s) {
        Vectors<Nux16s> v(s.range(0));
        for (auto _ : s) {
            const Nux16s* x = v.b;
            const Nux16s* y = v.a;
            Nux16s* d = v.d;
            for (int i = 0; i < v.n; ++i) {
                if (x[i] == 0) {
                    d[i] = Nux16s(y[i] > 0 ? 32767 : (y[i] < 0 ? -32768 : 0));
                } else {
                    const long q = std::lrint(float(y[i]) / float(x[i]));
                    d[i] = Nux16s(std::max(-32768L, std::min(q, 32767L)));
                }
            }
            benchmark::ClobberMemory();
        }
        bytes<Nux16s>(s, 3);
    }, kSizes);
    return true;
}();

}  // namespace
