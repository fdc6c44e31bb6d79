// Floating-point arithmetic against a plain loop (built -O3 for the same SSE3
// target) and VOLK's kernels (which pick the widest vector code the
// processor has): Add_32f, Mul_32fc, MulC_32f, Div_32f, MulPerm_32f_I.
#include <cmath>
#include <complex>
#include <vector>

#include <nuxs.h>

#include "ratio.h"

#if defined(NUXS_BENCH_HAVE_VOLK)
#include <volk/volk.h>
#endif

namespace {

const std::vector<long> kSizes = {1 << 10, 4 << 20};

// Three vectors from the library allocator: values in [1, 2) for the real
// forms (no zero or subnormal divisors), pairs of unit magnitude for the
// complex and in-place products (repeated products neither overflow nor
// reach subnormals).
struct Data {
    Data(long n, int width, bool unit) : n(int(n)) {
        for (auto*& p : v) p = nuxsMalloc_32f(int(n) * width);
        for (long i = 0; i < n * width; ++i) {
            v[0][i] = 1.0f + float(i % 97) / 97.0f;
            v[1][i] = 1.0f + float(i % 89) / 89.0f;
            v[2][i] = 0.0f;
        }
        if (unit)
            for (long i = 0; 2 * i + 1 < n * width; ++i) {
                v[0][2 * i] = std::cos(0.001f * float(i)), v[0][2 * i + 1] = std::sin(0.001f * float(i));
                v[1][2 * i] = std::cos(0.002f * float(i)), v[1][2 * i + 1] = -std::sin(0.002f * float(i));
            }
    }
    ~Data() {
        for (auto* p : v) nuxsFree(p);
    }
    int n;
    Nux32f* v[3];
    Nux32fc* c(int k) { return reinterpret_cast<Nux32fc*>(v[k]); }
};

template <class Body>
void run(benchmark::State& s, int width, int vectors, Body body) {
    Data d(s.range(0), width, width == 2 || vectors == 2);
    for (auto _ : s) {
        body(d);
        benchmark::ClobberMemory();
    }
    s.SetBytesProcessed(int64_t(s.iterations()) * s.range(0) * width * 4 * vectors);
}

template <class Body>
void add(const char* family, const char* impl, int width, int vectors, Body body) {
    nuxs::bench::add(family, impl, [=](benchmark::State& s) { run(s, width, vectors, body); }, kSizes);
}

const bool registered = [] {
    // ---- Add_32f
    add("Add_32f", "nuxs", 1, 3, [](Data& d) { nuxsAdd_32f(d.v[0], d.v[1], d.v[2], d.n); });
    add("Add_32f", "loop", 1, 3, [](Data& d) {
        const float *a = d.v[0], *b = d.v[1];
        float* c = d.v[2];
        for (int i = 0; i < d.n; ++i) c[i] = a[i] + b[i];
    });
#if defined(NUXS_BENCH_HAVE_VOLK)
    add("Add_32f", "volk", 1, 3, [](Data& d) { volk_32f_x2_add_32f(d.v[2], d.v[0], d.v[1], unsigned(d.n)); });
#endif
    // ---- Mul_32fc
    add("Mul_32fc", "nuxs", 2, 3, [](Data& d) { nuxsMul_32fc(d.c(0), d.c(1), d.c(2), d.n); });
    add("Mul_32fc", "loop", 2, 3, [](Data& d) {
        const Nux32fc *a = d.c(0), *b = d.c(1);
        Nux32fc* c = d.c(2);
        for (int i = 0; i < d.n; ++i) {
            const float re = a[i].re * b[i].re - a[i].im * b[i].im;
            const float im = a[i].im * b[i].re + a[i].re * b[i].im;
            c[i].re = re, c[i].im = im;
        }
    });
#if defined(NUXS_BENCH_HAVE_VOLK)
    add("Mul_32fc", "volk", 2, 3, [](Data& d) {
        volk_32fc_x2_multiply_32fc(reinterpret_cast<lv_32fc_t*>(d.v[2]), reinterpret_cast<const lv_32fc_t*>(d.v[0]),
                                   reinterpret_cast<const lv_32fc_t*>(d.v[1]), unsigned(d.n));
    });
#endif
    // ---- MulC_32f
    add("MulC_32f", "nuxs", 1, 2, [](Data& d) { nuxsMulC_32f(d.v[0], 1.25f, d.v[2], d.n); });
    add("MulC_32f", "loop", 1, 2, [](Data& d) {
        const float* a = d.v[0];
        float* c = d.v[2];
        for (int i = 0; i < d.n; ++i) c[i] = a[i] * 1.25f;
    });
#if defined(NUXS_BENCH_HAVE_VOLK)
    add("MulC_32f", "volk", 1, 2, [](Data& d) { volk_32f_s32f_multiply_32f(d.v[2], d.v[0], 1.25f, unsigned(d.n)); });
#endif
    // ---- Div_32f: src2 / src1
    add("Div_32f", "nuxs", 1, 3, [](Data& d) { nuxsDiv_32f(d.v[0], d.v[1], d.v[2], d.n); });
    add("Div_32f", "loop", 1, 3, [](Data& d) {
        const float *a = d.v[0], *b = d.v[1];
        float* c = d.v[2];
        for (int i = 0; i < d.n; ++i) c[i] = b[i] / a[i];
    });
#if defined(NUXS_BENCH_HAVE_VOLK)
    add("Div_32f", "volk", 1, 3, [](Data& d) { volk_32f_x2_divide_32f(d.v[2], d.v[1], d.v[0], unsigned(d.n)); });
#endif
    // ---- MulPerm_32f_I: a Perm spectrum of n reals times another, in place
    add("MulPerm_32f_I", "nuxs", 1, 2, [](Data& d) { nuxsMulPerm_32f_I(d.v[0], d.v[1], d.n); });
    add("MulPerm_32f_I", "loop", 1, 2, [](Data& d) {
        const float* a = d.v[0];
        float* b = d.v[1];
        b[0] *= a[0];
        b[1] *= a[1];
        for (int k = 2; k + 1 < d.n; k += 2) {
            const float re = a[k] * b[k] - a[k + 1] * b[k + 1];
            const float im = a[k + 1] * b[k] + a[k] * b[k + 1];
            b[k] = re, b[k + 1] = im;
        }
    });
#if defined(NUXS_BENCH_HAVE_VOLK)
    // VOLK has no spectrum product: its complex product over the pairs, in place.
    add("MulPerm_32f_I", "volk", 1, 2, [](Data& d) {
        d.v[1][0] *= d.v[0][0];
        d.v[1][1] *= d.v[0][1];
        volk_32fc_x2_multiply_32fc(reinterpret_cast<lv_32fc_t*>(d.v[1] + 2), reinterpret_cast<const lv_32fc_t*>(d.v[0] + 2),
                                   reinterpret_cast<const lv_32fc_t*>(d.v[1] + 2), unsigned(d.n / 2 - 1));
    });
#endif
    return true;
}();

}  // namespace
