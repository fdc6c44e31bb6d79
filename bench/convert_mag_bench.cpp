// Magnitude, phase, power spectrum and the less-than threshold of 32-bit
// float data against plain loops and VOLK.
#include <cmath>
#include <complex>
#include <cstdint>

#include <nuxs.h>

#if defined(NUXS_BENCH_HAVE_VOLK)
#include <volk/volk.h>
#endif

#include "ratio.h"

namespace {

// Times four float kernels, three on complex input and one on real input, against loops and, where
// available, VOLK. Each entry in registered goes through add with its bytes per element, and its
// kernel reads c or f of a Data and writes out.
const std::vector<long> kSizes = {1 << 10, 4 << 20};

struct Data {
    // The allocators take element counts, not bytes. Only c and f are filled; out holds nothing
    // defined until a kernel has written it.
    explicit Data(long n) : n(int(n)), c(nuxsMalloc_32fc(int(n))), f(nuxsMalloc_32f(int(n))), out(nuxsMalloc_32f(int(n))) {
        std::uint32_t s = 12345;
        auto next = [&s] {
            // Unsigned arithmetic wraps modulo 2^32, which the generator relies on.
            s = s * 1664525u + 1013904223u;
            // The top 24 bits convert to float exactly, so the result lies in [-1, 1).
            return float(s >> 8) / float(1 << 24) * 2.0f - 1.0f;
        };
        for (int i = 0; i < this->n; ++i) {
            c[i].re = next() * 100.0f;
            c[i].im = next() * 100.0f;
            f[i] = next();
        }
    }
    ~Data() {
        nuxsFree(c);
        nuxsFree(f);
        nuxsFree(out);
    }
    int n;
    Nux32fc* c;
    Nux32f* f;
    Nux32f* out;
};

// Registers "<family>/<impl>" over the sizes: rounds of fn on one Data,
// counting bytesPerElement bytes per element.
template <class Fn>
void add(const char* family, const char* impl, long bytesPerElement, Fn fn) {
    nuxs::bench::addRounds<Data>(family, impl, kSizes, bytesPerElement, fn);
}

const bool registered = [] {
    // 12 bytes per element are 8 read as a complex value and 4 written as a float.
    add("Magnitude_32fc", "nuxs", 12, [](Data& d) { nuxsMagnitude_32fc(d.c, d.out, d.n); });
    add("Magnitude_32fc", "loop", 12, [](Data& d) {
        // Components stay within 100 in size, so the sum of squares is at most about 20000 and
        // needs no scaling against overflow.
        for (int i = 0; i < d.n; ++i) d.out[i] = std::sqrt(d.c[i].re * d.c[i].re + d.c[i].im * d.c[i].im);
    });
#if defined(NUXS_BENCH_HAVE_VOLK)
    add("Magnitude_32fc", "volk", 12, [](Data& d) {
        volk_32fc_magnitude_32f(d.out, reinterpret_cast<const lv_32fc_t*>(d.c), unsigned(d.n));
    });
#endif

    add("Phase_32fc", "nuxs", 12, [](Data& d) { nuxsPhase_32fc(d.c, d.out, d.n); });
    add("Phase_32fc", "loop", 12, [](Data& d) {
        for (int i = 0; i < d.n; ++i) d.out[i] = std::atan2(d.c[i].im, d.c[i].re);
    });
#if defined(NUXS_BENCH_HAVE_VOLK)
    add("Phase_32fc", "volk", 12, [](Data& d) {
        // VOLK divides the angle by this factor, so 1.0f leaves it in radians like the loop.
        volk_32fc_s32f_atan2_32f(d.out, reinterpret_cast<const lv_32fc_t*>(d.c), 1.0f, unsigned(d.n));
    });
#endif

    add("PowerSpectr_32fc", "nuxs", 12, [](Data& d) { nuxsPowerSpectr_32fc(d.c, d.out, d.n); });
    add("PowerSpectr_32fc", "loop", 12, [](Data& d) {
        for (int i = 0; i < d.n; ++i) d.out[i] = d.c[i].re * d.c[i].re + d.c[i].im * d.c[i].im;
    });
#if defined(NUXS_BENCH_HAVE_VOLK)
    add("PowerSpectr_32fc", "volk", 12, [](Data& d) {
        volk_32fc_magnitude_squared_32f(d.out, reinterpret_cast<const lv_32fc_t*>(d.c), unsigned(d.n));
    });
#endif

    add("Threshold_LT_32f", "nuxs", 8, [](Data& d) { nuxsThreshold_LT_32f(d.f, d.out, d.n, 0.25f); });
    add("Threshold_LT_32f", "loop", 8, [](Data& d) {
        // Values at or below 0.25 become 0.25: -0.5 gives 0.25 and 0.7 stays. A NaN would also
        // give 0.25, because the comparison is false.
        for (int i = 0; i < d.n; ++i) d.out[i] = d.f[i] > 0.25f ? d.f[i] : 0.25f;
    });
    return true;
}();

}  // namespace
