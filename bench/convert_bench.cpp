// Conversions and conjugates against plain loops and VOLK: 16s to 32f, 32f to
// 16s rounded to nearest, the conjugate of 32fc and 32f to half precision.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <nuxs.h>

#include "ratio.h"

#if defined(NUXS_BENCH_HAVE_VOLK)
#include <volk/volk.h>
#endif

namespace {

const std::vector<long> kSizes = {1 << 10, 4 << 20};

template <class S, class D>
struct Buffers {
    explicit Buffers(long n) : n(int(n)) {
        src = static_cast<S*>(static_cast<void*>(nuxsMalloc_8u(int(n * long(sizeof(S))))));
        dst = static_cast<D*>(static_cast<void*>(nuxsMalloc_8u(int(n * long(sizeof(D))))));
        unsigned char* p = reinterpret_cast<unsigned char*>(src);
        for (std::size_t i = 0; i < std::size_t(n) * sizeof(S); ++i) p[i] = 0;
        std::memset(dst, 0, std::size_t(n) * sizeof(D));
    }
    ~Buffers() {
        nuxsFree(src);
        nuxsFree(dst);
    }
    int n;
    S* src;
    D* dst;
};

template <class S, class D, class Fill, class Run>
void measure(benchmark::State& st, Fill fill, Run run) {
    Buffers<S, D> b(st.range(0));
    for (int i = 0; i < b.n; ++i) b.src[i] = fill(i);
    for (auto _ : st) {
        run(b.src, b.dst, b.n);
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * st.range(0) * int64_t(sizeof(S) + sizeof(D)));
}

Nux16s fill16s(int i) { return Nux16s((i * 7919) & 0xffff); }
Nux32f fill32f(int i) { return float((i * 7919) % 70001 - 35000) * 0.93f; }
Nux32fc fill32fc(int i) { return Nux32fc{fill32f(i), fill32f(i + 1)}; }

const bool registered = [] {
    using nuxs::bench::add;
    // ---- 16s to 32f
    add("Convert_16s32f", "nuxs", [](benchmark::State& s) {
        measure<Nux16s, Nux32f>(s, fill16s, [](const Nux16s* a, Nux32f* b, int n) { nuxsConvert_16s32f(a, b, n); });
    }, kSizes);
    add("Convert_16s32f", "loop", [](benchmark::State& s) {
        measure<Nux16s, Nux32f>(s, fill16s, [](const Nux16s* a, Nux32f* b, int n) {
            for (int i = 0; i < n; ++i) b[i] = float(a[i]);
        });
    }, kSizes);
#if defined(NUXS_BENCH_HAVE_VOLK)
    add("Convert_16s32f", "volk", [](benchmark::State& s) {
        measure<Nux16s, Nux32f>(s, fill16s, [](const Nux16s* a, Nux32f* b, int n) {
            volk_16i_s32f_convert_32f(b, a, 1.0f, unsigned(n));
        });
    }, kSizes);
#endif
    // ---- 32f to 16s, nearest, no scaling
    add("Convert_32f16s_Sfs", "nuxs", [](benchmark::State& s) {
        measure<Nux32f, Nux16s>(s, fill32f, [](const Nux32f* a, Nux16s* b, int n) { nuxsConvert_32f16s_Sfs(a, b, n, 1, 0); });
    }, kSizes);
    add("Convert_32f16s_Sfs", "loop", [](benchmark::State& s) {
        measure<Nux32f, Nux16s>(s, fill32f, [](const Nux32f* a, Nux16s* b, int n) {
            for (int i = 0; i < n; ++i) b[i] = Nux16s(std::lrint(std::clamp(a[i], -32768.0f, 32767.0f)));
        });
    }, kSizes);
#if defined(NUXS_BENCH_HAVE_VOLK)
    add("Convert_32f16s_Sfs", "volk", [](benchmark::State& s) {
        measure<Nux32f, Nux16s>(s, fill32f, [](const Nux32f* a, Nux16s* b, int n) {
            volk_32f_s32f_convert_16i(b, a, 1.0f, unsigned(n));
        });
    }, kSizes);
#endif
    // ---- conjugate of 32fc
    add("Conj_32fc", "nuxs", [](benchmark::State& s) {
        measure<Nux32fc, Nux32fc>(s, fill32fc, [](const Nux32fc* a, Nux32fc* b, int n) { nuxsConj_32fc(a, b, n); });
    }, kSizes);
    add("Conj_32fc", "loop", [](benchmark::State& s) {
        measure<Nux32fc, Nux32fc>(s, fill32fc, [](const Nux32fc* a, Nux32fc* b, int n) {
            for (int i = 0; i < n; ++i) b[i] = Nux32fc{a[i].re, -a[i].im};
        });
    }, kSizes);
#if defined(NUXS_BENCH_HAVE_VOLK)
    add("Conj_32fc", "volk", [](benchmark::State& s) {
        measure<Nux32fc, Nux32fc>(s, fill32fc, [](const Nux32fc* a, Nux32fc* b, int n) {
            volk_32fc_conjugate_32fc(reinterpret_cast<lv_32fc_t*>(b), reinterpret_cast<const lv_32fc_t*>(a), unsigned(n));
        });
    }, kSizes);
#endif
    // ---- 32f to half precision, nearest (VOLK has no such kernel)
    add("Convert_32f16f", "nuxs", [](benchmark::State& s) {
        measure<Nux32f, Nux16f>(s, fill32f, [](const Nux32f* a, Nux16f* b, int n) { nuxsConvert_32f16f(a, b, n, 1); });
    }, kSizes);
    add("Convert_32f16f", "loop", [](benchmark::State& s) {
        measure<Nux32f, Nux16f>(s, fill32f, [](const Nux32f* a, Nux16f* b, int n) {
            for (int i = 0; i < n; ++i) {
                const _Float16 h = _Float16(a[i]);
                std::memcpy(&b[i], &h, 2);
            }
        });
    }, kSizes);
    return true;
}();

}  // namespace
