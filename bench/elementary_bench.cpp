// Elementary functions over vectors against glibc loops and VOLK's kernels.
#include <cmath>
#include <vector>

#include <nuxs.h>

#include "ratio.h"

#if NUXS_BENCH_HAVE_VOLK
#include <volk/volk.h>
#endif

namespace {

// Times the library's exp, ln, sqrt and arctan against a loop of single-value std calls and, when
// the build has VOLK, a VOLK kernel over the same input range. Registration happens during static
// initialisation, and kSizes must stay above that initialiser because it is read there. Each
// registered body ends up in run, which fills fresh buffers before the timed loop starts.
const std::vector<long> kSizes = {1 << 10, 1 << 20};

template <class T>
struct Buffers {
    Buffers(long n, double lo, double hi) : n(int(n)), x(std::size_t(n)), y(std::size_t(n)) {
        // 7919 is prime and n a power of two, so the product modulo n hits every index once, in
        // scattered order. With n = 1024 and -80..80, i = 1 gives 751 and x = 37.34; hi itself is
        // not reached.
        for (long i = 0; i < n; ++i) x[std::size_t(i)] = T(lo + (hi - lo) * double((i * 7919) % n) / double(n));
    }
    int n;
    std::vector<T> x, y;
};

template <class T, class Fn>
void run(benchmark::State& s, double lo, double hi, Fn fn) {
    Buffers<T> b(s.range(0), lo, hi);
    for (auto _ : s) {
        fn(b.x.data(), b.y.data(), b.n);
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(int64_t(s.iterations()) * s.range(0));
}

// A family: the library's function, the glibc loop, then VOLK where it has one.
template <class T>
void family(const char* name, double lo, double hi, NuxStatus (*nuxs)(const T*, T*, int), T (*libm)(T)) {
    using nuxs::bench::add;
    // Captured by value, so the body does not depend on these parameters after family returns.
    add(name, "nuxs", [=](benchmark::State& s) { run<T>(s, lo, hi, nuxs); }, kSizes);
    add(name, "glibc", [=](benchmark::State& s) {
        run<T>(s, lo, hi, [libm](const T* x, T* y, int n) {
            for (int i = 0; i < n; ++i) y[i] = libm(x[i]);
        });
    }, kSizes);
}

// std::exp is overloaded; a wrapper with one signature lets family take a plain function pointer.
float expf_(float x) { return std::exp(x); }
double exp_(double x) { return std::exp(x); }
float logf_(float x) { return std::log(x); }
float sqrtf_(float x) { return std::sqrt(x); }
float atanf_(float x) { return std::atan(x); }

#if NUXS_BENCH_HAVE_VOLK
template <class Fn>
void volk(const char* name, double lo, double hi, Fn fn) {
    nuxs::bench::add(name, "volk", [=](benchmark::State& s) {
        // VOLK takes the destination first, so the arguments are swapped here.
        run<float>(s, lo, hi, [fn](const float* x, float* y, int n) { fn(y, x, unsigned(n)); });
    }, kSizes);
}
#endif

const bool registered = [] {
    // exp(±80) stays within the normal float range, so neither overflow nor denormals enter the
    // timing.
    family<float>("Exp_32f", -80, 80, nuxsExp_32f, expf_);
#if NUXS_BENCH_HAVE_VOLK
    volk("Exp_32f", -80, 80, [](float* y, const float* x, unsigned n) { volk_32f_expfast_32f(y, x, n); });
#endif
    family<float>("Ln_32f", 1e-30, 1e30, nuxsLn_32f, logf_);
#if NUXS_BENCH_HAVE_VOLK
    // VOLK has log2, not ln: the nearest kernel it offers.
    volk("Ln_32f", 1e-30, 1e30, [](float* y, const float* x, unsigned n) { volk_32f_log2_32f(y, x, n); });
#endif
    family<float>("Sqrt_32f", 0, 1e6, nuxsSqrt_32f, sqrtf_);
#if NUXS_BENCH_HAVE_VOLK
    volk("Sqrt_32f", 0, 1e6, [](float* y, const float* x, unsigned n) { volk_32f_sqrt_32f(y, x, n); });
#endif
    family<float>("Arctan_32f", -100, 100, nuxsArctan_32f, atanf_);
#if NUXS_BENCH_HAVE_VOLK
    volk("Arctan_32f", -100, 100, [](float* y, const float* x, unsigned n) { volk_32f_atan_32f(y, x, n); });
#endif
    family<double>("Exp_64f", -700, 700, nuxsExp_64f, exp_);
    return true;
}();

}  // namespace
