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

// A source filled by Fill(i) and a zeroed destination, from the library allocator.
template <class S, class D, S (*Fill)(int)>
struct Buffers {
    explicit Buffers(long n) : n(int(n)) {
        src = static_cast<S*>(static_cast<void*>(nuxsMalloc_8u(int(n * long(sizeof(S))))));
        dst = static_cast<D*>(static_cast<void*>(nuxsMalloc_8u(int(n * long(sizeof(D))))));
        unsigned char* p = reinterpret_cast<unsigned char*>(src);
        for (std::size_t i = 0; i < std::size_t(n) * sizeof(S); ++i) p[i] = 0;
        std::memset(dst, 0, std::size_t(n) * sizeof(D));
        for (int i = 0; i < this->n; ++i) src[i] = Fill(i);
    }
    ~Buffers() {
        nuxsFree(src);
        nuxsFree(dst);
    }
    int n;
    S* src;
    D* dst;
};

Nux16s fill16s(int i) { return Nux16s((i * 7919) & 0xffff); }
Nux32f fill32f(int i) { return float((i * 7919) % 70001 - 35000) * 0.93f; }
Nux32fc fill32fc(int i) { return Nux32fc{fill32f(i), fill32f(i + 1)}; }

// Registers "<family>/<impl>" over the sizes: rounds of run(src, dst, n),
// counting the bytes read and written.
template <class S, class D, S (*Fill)(int), class Run>
void add(const char* family, const char* impl, Run run) {
    nuxs::bench::addRounds<Buffers<S, D, Fill>>(family, impl, kSizes, long(sizeof(S) + sizeof(D)),
                                                [run](Buffers<S, D, Fill>& b) { run(b.src, b.dst, b.n); });
}

const bool registered = [] {
    // ---- 16s to 32f
    add<Nux16s, Nux32f, fill16s>("Convert_16s32f", "nuxs", [](const Nux16s* a, Nux32f* b, int n) {
        nuxsConvert_16s32f(a, b, n);
    });
    add<Nux16s, Nux32f, fill16s>("Convert_16s32f", "loop", [](const Nux16s* a, Nux32f* b, int n) {
        for (int i = 0; i < n; ++i) b[i] = float(a[i]);
    });
#if defined(NUXS_BENCH_HAVE_VOLK)
    add<Nux16s, Nux32f, fill16s>("Convert_16s32f", "volk", [](const Nux16s* a, Nux32f* b, int n) {
        volk_16i_s32f_convert_32f(b, a, 1.0f, unsigned(n));
    });
#endif
    // ---- 32f to 16s, nearest, no scaling
    add<Nux32f, Nux16s, fill32f>("Convert_32f16s_Sfs", "nuxs", [](const Nux32f* a, Nux16s* b, int n) {
        nuxsConvert_32f16s_Sfs(a, b, n, 1, 0);
    });
    add<Nux32f, Nux16s, fill32f>("Convert_32f16s_Sfs", "loop", [](const Nux32f* a, Nux16s* b, int n) {
        for (int i = 0; i < n; ++i) b[i] = Nux16s(std::lrint(std::clamp(a[i], -32768.0f, 32767.0f)));
    });
#if defined(NUXS_BENCH_HAVE_VOLK)
    add<Nux32f, Nux16s, fill32f>("Convert_32f16s_Sfs", "volk", [](const Nux32f* a, Nux16s* b, int n) {
        volk_32f_s32f_convert_16i(b, a, 1.0f, unsigned(n));
    });
#endif
    // ---- conjugate of 32fc
    add<Nux32fc, Nux32fc, fill32fc>("Conj_32fc", "nuxs", [](const Nux32fc* a, Nux32fc* b, int n) {
        nuxsConj_32fc(a, b, n);
    });
    add<Nux32fc, Nux32fc, fill32fc>("Conj_32fc", "loop", [](const Nux32fc* a, Nux32fc* b, int n) {
        for (int i = 0; i < n; ++i) b[i] = Nux32fc{a[i].re, -a[i].im};
    });
#if defined(NUXS_BENCH_HAVE_VOLK)
    add<Nux32fc, Nux32fc, fill32fc>("Conj_32fc", "volk", [](const Nux32fc* a, Nux32fc* b, int n) {
        volk_32fc_conjugate_32fc(reinterpret_cast<lv_32fc_t*>(b), reinterpret_cast<const lv_32fc_t*>(a), unsigned(n));
    });
#endif
    // ---- 32f to half precision, nearest (VOLK has no such kernel)
    add<Nux32f, Nux16f, fill32f>("Convert_32f16f", "nuxs", [](const Nux32f* a, Nux16f* b, int n) {
        nuxsConvert_32f16f(a, b, n, 1);
    });
    add<Nux32f, Nux16f, fill32f>("Convert_32f16f", "loop", [](const Nux32f* a, Nux16f* b, int n) {
        for (int i = 0; i < n; ++i) {
            const _Float16 h = _Float16(a[i]);
            std::memcpy(&b[i], &h, 2);
        }
    });
    return true;
}();

}  // namespace
