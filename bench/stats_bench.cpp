// Sum, dot product, maximum, index of the maximum and L2 norm of 32f vectors
// against plain loops, VOLK, and a pure streaming read of the same bytes
// (the memory bandwidth the kernels are bounded by).
#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <random>

#include <nuxs.h>

#include "ratio.h"

#if defined(NUXS_BENCH_HAVE_VOLK)
#include <volk/volk.h>
#endif

namespace {

// 4 KiB and 16 MiB per vector. Both lengths are multiples of 32, which streamRead needs to cover
// every element.
const std::vector<long> kSizes = {1 << 10, 4 << 20};

// Owns two vectors of equal length through raw pointers that the destructor frees, so kernels take
// it by reference.
struct Data {
    explicit Data(long n) : n(int(n)), a(nuxsMalloc_32f(int(n))), b(nuxsMalloc_32f(int(n))) {
        std::mt19937 g(1);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        // The parameter n hides the member, hence this->n. The fixed seed gives every
        // implementation the same values, drawn in turn for a and b.
        for (int i = 0; i < this->n; ++i) a[i] = u(g), b[i] = u(g);
    }
    ~Data() {
        nuxsFree(a);
        nuxsFree(b);
    }
    int n;
    Nux32f* a;
    Nux32f* b;
};

void bytes(benchmark::State& s, int vectors) {
    // Four bytes per float: a two-vector kernel at 1024 elements counts 8192 bytes per iteration.
    s.SetBytesProcessed(std::int64_t(s.iterations()) * s.range(0) * 4 * vectors);
}

// Reads every byte once with eight independent accumulators: the speed of
// the memory system for this size, with no arithmetic to speak of.
__attribute__((noinline)) std::uint32_t streamRead(const float* p, int n, const float* q) {
    __m128i acc[8];
    for (auto& a : acc) a = _mm_setzero_si128();
    auto pass = [&](const float* v) {
        // Each step loads 32 floats as eight 16-byte blocks, one per accumulator, so no load waits
        // on the one before. The pointers must be 16-byte aligned, and a tail shorter than 32
        // floats is not read.
        for (int i = 0; i + 32 <= n; i += 32)
            for (int k = 0; k < 8; ++k) acc[k] = _mm_or_si128(acc[k], _mm_load_si128(reinterpret_cast<const __m128i*>(v + i + 4 * k)));
    };
    pass(p);
    if (q) pass(q);
    __m128i r = acc[0];
    // Folding all eight accumulators into the return value gives each one a use, so the reads are
    // not dropped as dead code.
    for (int k = 1; k < 8; ++k) r = _mm_or_si128(r, acc[k]);
    return std::uint32_t(_mm_cvtsi128_si32(r));
}

template <class Fn>
void run(benchmark::State& s, int vectors, Fn fn) {
    Data d(s.range(0));
    for (auto _ : s) {
        // The kernels only read d, so every round sees the same input; handing the result to
        // DoNotOptimize keeps the call from being removed.
        auto r = fn(d);
        benchmark::DoNotOptimize(r);
    }
    bytes(s, vectors);
}

// Registers "<family>/<impl>" over the sizes: rounds of fn on one Data.
template <class Fn>
void add(const char* family, const char* impl, int vectors, Fn fn) {
    // The qualified name is needed: a plain add would find only the local template, whose third
    // parameter is an int. fn is captured by value because the benchmark runs after this function
    // has returned.
    nuxs::bench::add(family, impl, [=](benchmark::State& s) { run(s, vectors, fn); }, kSizes);
}

void addRead(const char* family, int vectors) {
    // Only a count of 2 reads the second vector, so the bytes read match those that run reports.
    add(family, "read", vectors, [vectors](Data& d) { return streamRead(d.a, d.n, vectors == 2 ? d.b : nullptr); });
}

const bool registered = [] {
    // ---- Sum -----------------------------------------------------------------------------
    add("Sum_32f", "nuxs", 1, [](Data& d) { float r; nuxsSum_32f(d.a, d.n, &r, 1); return r; });
    // Adds in index order into a single float.
    add("Sum_32f", "loop", 1, [](Data& d) { float r = 0; for (int i = 0; i < d.n; ++i) r += d.a[i]; return r; });
#if defined(NUXS_BENCH_HAVE_VOLK)
    add("Sum_32f", "volk", 1, [](Data& d) { float r; volk_32f_accumulator_s32f(&r, d.a, unsigned(d.n)); return r; });
#endif
    addRead("Sum_32f", 1);
    // ---- DotProd ---------------------------------------------------------------------------
    add("DotProd_32f", "nuxs", 2, [](Data& d) { float r; nuxsDotProd_32f(d.a, d.b, d.n, &r); return r; });
    add("DotProd_32f", "loop", 2, [](Data& d) {
        float r = 0;
        for (int i = 0; i < d.n; ++i) r += d.a[i] * d.b[i];
        return r;
    });
#if defined(NUXS_BENCH_HAVE_VOLK)
    add("DotProd_32f", "volk", 2, [](Data& d) {
        float r;
        volk_32f_x2_dot_prod_32f(&r, d.a, d.b, unsigned(d.n));
        return r;
    });
#endif
    addRead("DotProd_32f", 2);
    // ---- Max ---------------------------------------------------------------------------------
    add("Max_32f", "nuxs", 1, [](Data& d) { float r; nuxsMax_32f(d.a, d.n, &r); return r; });
    add("Max_32f", "loop", 1, [](Data& d) {
        // Starting from the first element needs n to be at least 1, but gives the right answer for
        // all-negative data, where starting from 0 would not.
        float r = d.a[0];
        for (int i = 1; i < d.n; ++i) r = d.a[i] > r ? d.a[i] : r;
        return r;
    });
    addRead("Max_32f", 1);
    // ---- MaxIndx -------------------------------------------------------------------------------
    add("MaxIndx_32f", "nuxs", 1, [](Data& d) { float r; int i; nuxsMaxIndx_32f(d.a, d.n, &r, &i); return i; });
    add("MaxIndx_32f", "loop", 1, [](Data& d) {
        float r = d.a[0];
        int idx = 0;
        // The strict comparison keeps the first of equal maxima: 3, 5, 5 gives index 1.
        for (int i = 1; i < d.n; ++i)
            if (d.a[i] > r) r = d.a[i], idx = i;
        return idx;
    });
#if defined(NUXS_BENCH_HAVE_VOLK)
    add("MaxIndx_32f", "volk", 1, [](Data& d) {
        std::uint32_t i;
        volk_32f_index_max_32u(&i, d.a, std::uint32_t(d.n));
        return i;
    });
#endif
    addRead("MaxIndx_32f", 1);
    // ---- Norm L2 ---------------------------------------------------------------------------------
    add("Norm_L2_32f", "nuxs", 1, [](Data& d) { float r; nuxsNorm_L2_32f(d.a, d.n, &r); return r; });
    add("Norm_L2_32f", "loop", 1, [](Data& d) {
        float r = 0;
        for (int i = 0; i < d.n; ++i) r += d.a[i] * d.a[i];
        // The root is taken once, after the sum: 3 and 4 give 25, then 5.
        return std::sqrt(r);
    });
    addRead("Norm_L2_32f", 1);
    return true;
}();

}  // namespace
