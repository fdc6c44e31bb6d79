// Integer add and multiply with scale factors against plain loops that
// compute the same results (and VOLK's 16-bit complex product, which wraps
// instead of scaling and saturating).
#include <algorithm>
#include <cstdint>
#include <random>

#include <nuxs.h>

#include "ratio.h"

#if defined(NUXS_BENCH_HAVE_VOLK)
#include <volk/volk.h>
#endif

namespace {

// Times the library's scaled integer add and multiply against plain loops. The registered
// initialiser hands each kernel to bench, which wraps it in a benchmark body that builds a
// Buffers, runs the kernel once per iteration and reports the elements handled. The loops round
// through rne or an inlined form of it, then saturate through sat16 or sat32. kSizes has to stay
// above registered, since objects in one file are initialised in order and the registrations read
// it.
const std::vector<long> kSizes = {1 << 10, 4 << 20};

template <class T>
struct Buffers {
    // One generator with a fixed seed fills the three arrays in turn, so they differ from each
    // other but repeat from run to run. Filling by 16-bit halves covers every T used here: a
    // Nux32s or Nux16sc takes two draws.
    explicit Buffers(long n) : n(int(n)) {
        std::mt19937 g(1);
        for (T** p : {&a, &b, &d}) {
            *p = static_cast<T*>(static_cast<void*>(nuxsMalloc_8u(int(n * sizeof(T)))));
            auto* s = reinterpret_cast<std::int16_t*>(*p);
            for (std::size_t i = 0; i < n * sizeof(T) / 2; ++i) s[i] = std::int16_t(g());
        }
    }
    // The object owns its arrays, so kernels take it by reference; a copy would free them twice.
    ~Buffers() {
        nuxsFree(a);
        nuxsFree(b);
        nuxsFree(d);
    }
    int n;
    T *a, *b, *d;
};

inline Nux16s sat16(long long v) { return Nux16s(std::clamp<long long>(v, -32768, 32767)); }
inline Nux32s sat32(long long v) { return Nux32s(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); }
// Round to nearest, ties to even, by n >= 1 places.
inline long long rne(long long v, int n) { return (v + (1ll << (n - 1)) - 1 + ((v >> n) & 1)) >> n; }

template <class T, class Fn>
void bench(const char* family, const char* impl, Fn fn) {
    // fn is captured by value because the body runs after bench has returned.
    nuxs::bench::add(family, impl, [fn](benchmark::State& s) {
        Buffers<T> buf(s.range(0));
        for (auto _ : s) {
            fn(buf);
            benchmark::ClobberMemory();
        }
        s.SetItemsProcessed(std::int64_t(s.iterations()) * s.range(0));
    }, kSizes);
}

const bool registered = [] {
    bench<Nux16s>("Add_16s_Sfs(sf=1)", "nuxs", [](auto& b) { nuxsAdd_16s_Sfs(b.a, b.b, b.d, b.n, 1); });
    bench<Nux16s>("Add_16s_Sfs(sf=1)", "loop", [](auto& b) {
        for (int i = 0; i < b.n; ++i) {
            const int v = b.a[i] + b.b[i];
            // This is rne with n = 1, where the half minus one is zero.
            b.d[i] = sat16((v + ((v >> 1) & 1)) >> 1);
        }
    });
    bench<Nux16s>("Add_16s_Sfs(sf=0)", "nuxs", [](auto& b) { nuxsAdd_16s_Sfs(b.a, b.b, b.d, b.n, 0); });
    bench<Nux16s>("Add_16s_Sfs(sf=0)", "loop", [](auto& b) {
        for (int i = 0; i < b.n; ++i) b.d[i] = sat16(b.a[i] + b.b[i]);
    });

    bench<Nux16s>("Mul_16s_Sfs(sf=15)", "nuxs", [](auto& b) { nuxsMul_16s_Sfs(b.a, b.b, b.d, b.n, 15); });
    bench<Nux16s>("Mul_16s_Sfs(sf=15)", "loop", [](auto& b) {
        for (int i = 0; i < b.n; ++i) {
            const int p = b.a[i] * b.b[i];
            // The product of -32768 with itself is 2^30, which scales to 32768 and saturates to
            // 32767.
            b.d[i] = sat16((p + (1 << 14) - 1 + ((p >> 15) & 1)) >> 15);
        }
    });

    bench<Nux16sc>("Mul_16sc_Sfs(sf=15)", "nuxs", [](auto& b) { nuxsMul_16sc_Sfs(b.a, b.b, b.d, b.n, 15); });
    bench<Nux16sc>("Mul_16sc_Sfs(sf=15)", "loop", [](auto& b) {
        for (int i = 0; i < b.n; ++i) {
            const Nux16sc x = b.a[i], y = b.b[i];
            // Each product can reach 2^30, so the sum of two can reach 2^31 and needs more than 32
            // bits.
            const long long re = (long long)x.re * y.re - (long long)x.im * y.im;
            const long long im = (long long)x.re * y.im + (long long)x.im * y.re;
            b.d[i] = {sat16(rne(re, 15)), sat16(rne(im, 15))};
        }
    });
#if defined(NUXS_BENCH_HAVE_VOLK)
    bench<Nux16sc>("Mul_16sc_Sfs(sf=15)", "volk(unscaled)", [](auto& b) {
        volk_16ic_x2_multiply_16ic(reinterpret_cast<lv_16sc_t*>(b.d), reinterpret_cast<const lv_16sc_t*>(b.a),
                                   reinterpret_cast<const lv_16sc_t*>(b.b), unsigned(b.n));
    });
#endif

    bench<Nux32s>("Add_32s_Sfs(sf=1)", "nuxs", [](auto& b) { nuxsAdd_32s_Sfs(b.a, b.b, b.d, b.n, 1); });
    bench<Nux32s>("Add_32s_Sfs(sf=1)", "loop", [](auto& b) {
        for (int i = 0; i < b.n; ++i) {
            // Widening one operand before the addition keeps the carry that a 32-bit sum would
            // lose.
            const long long v = (long long)b.a[i] + b.b[i];
            b.d[i] = sat32((v + ((v >> 1) & 1)) >> 1);
        }
    });
    bench<Nux32s>("Add_32s_Sfs(sf=0)", "nuxs", [](auto& b) { nuxsAdd_32s_Sfs(b.a, b.b, b.d, b.n, 0); });
    bench<Nux32s>("Add_32s_Sfs(sf=0)", "loop", [](auto& b) {
        for (int i = 0; i < b.n; ++i) b.d[i] = sat32((long long)b.a[i] + b.b[i]);
    });
    return true;
}();

}  // namespace
