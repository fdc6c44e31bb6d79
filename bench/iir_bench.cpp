// IIR filtering of 32f data over 64 Ki samples: an arbitrary-order filter of
// order 8 and a cascade of 4 biquad sections, beside a plain transposed
// direct form II loop (built -O3) and liquid-dsp's iirfilt_rrrf.
#include <cmath>
#include <complex>
#include <vector>

#include <nuxs.h>

#include "ratio.h"

#if defined(NUXS_BENCH_HAVE_LIQUID)
#include <complex.h>
#include <liquid/liquid.h>
#endif

namespace {

// Both filters come to order 8: kOrder is built from kOrder / 2 conjugate root pairs, so it must
// stay even, and the cascade has kSections times 2 poles.
constexpr int kOrder = 8;
constexpr int kSections = 4;
const std::vector<long> kSizes = {65536};

// Coefficients of prod (1 - r z^-1) over conjugate pairs of roots.
std::vector<float> poly(const std::vector<std::complex<double>>& pairs, double gain) {
    // Coefficients run from z^0 upwards. Each entry of pairs adds two roots, so k entries give 2k
    // + 1 coefficients.
    std::vector<std::complex<double>> p{1.0};
    for (const auto& r : pairs)
        for (const auto& z : {r, std::conj(r)}) {
            p.push_back(0.0);
            // Runs from the top down because p[k] needs the old p[k - 1]. With roots z and w, {1,
            // -z, 0} becomes {1, -z - w, z * w}; going upwards would feed changed values back in.
            for (std::size_t k = p.size() - 1; k > 0; --k) p[k] -= z * p[k - 1];
        }
    std::vector<float> c;
    // With both roots of every conjugate pair multiplied in, the imaginary parts cancel up to
    // rounding, so the real part is the whole coefficient.
    for (const auto& v : p) c.push_back(float(gain * v.real()));
    return c;
}

// A stable low-pass of order 8: poles at radius 0.9, zeros at -1.
struct Arbitrary {
    std::vector<float> b, a;
    Arbitrary() {
        std::vector<std::complex<double>> poles, zeros;
        for (int k = 0; k < kOrder / 2; ++k) {
            // The poles sit at angles 0.2, 0.5, 0.8 and 1.1 radians. A radius below 1 keeps the
            // recursion stable, so the output stays bounded however many rounds run.
            poles.push_back(std::polar(0.9, 0.2 + 0.3 * k));
            zeros.push_back(std::polar(1.0, 3.0 - 0.05 * k));
        }
        // The gain scales the numerator alone; the denominator takes gain 1.0, which leaves a[0]
        // at 1.
        b = poly(zeros, 1e-3);
        a = poly(poles, 1.0);
    }
};

// 4 sections b0 b1 b2 a0 a1 a2, poles at radius 0.9.
std::vector<float> sections() {
    std::vector<float> t;
    for (int k = 0; k < kSections; ++k) {
        // One pair gives three coefficients. For k = 0, b is about 0.1, 0.198, 0.1 and a is about
        // 1, -1.764, 0.81, so section k starts at t[6 * k] and its a0 is t[6 * k + 3].
        const auto b = poly({std::polar(1.0, 3.0 - 0.1 * k)}, 0.1);
        const auto a = poly({std::polar(0.9, 0.2 + 0.35 * k)}, 1.0);
        t.insert(t.end(), b.begin(), b.end());
        t.insert(t.end(), a.begin(), a.end());
    }
    return t;
}

std::vector<float> signal(std::size_t n) {
    std::vector<float> x(n);
    // A fixed sequence from -1 to 0.998 that repeats after 1000 samples, so every implementation
    // filters the same input.
    for (std::size_t i = 0; i < n; ++i) x[i] = float((i * 7919) % 1000) / 500.0f - 1.0f;
    return x;
}

void items(benchmark::State& s, std::size_t n) { s.SetItemsProcessed(int64_t(s.iterations()) * int64_t(n)); }

template <bool Biquad>
void nuxsIir(benchmark::State& s) {
    const std::size_t n = std::size_t(s.range(0));
    const std::vector<float> x = signal(n);
    std::vector<float> y(n);
    NuxsIIRState_32f* st = nullptr;
    if (Biquad) {
        // The temporary vector from sections() lives until the end of this full expression, so its
        // pointer is valid for the call only.
        nuxsIIRInitAlloc_BiQuad_32f(&st, sections().data(), kSections, nullptr);
    } else {
        Arbitrary f;
        // The library takes one array with all nine b coefficients first and the nine a
        // coefficients after them.
        std::vector<float> taps = f.b;
        taps.insert(taps.end(), f.a.begin(), f.a.end());
        nuxsIIRInitAlloc_32f(&st, taps.data(), kOrder, nullptr);
    }
    // Set-up stays outside the timed loop, and one state serves all rounds.
    for (auto _ : s) {
        nuxsIIR_32f(x.data(), y.data(), int(n), st);
        benchmark::ClobberMemory();
    }
    items(s, n);
    nuxsIIRFree_32f(st);
}

// The plain loops: one sample at a time through the delay line.
void plainArbitrary(benchmark::State& s) {
    const std::size_t n = std::size_t(s.range(0));
    const std::vector<float> x = signal(n);
    std::vector<float> y(n);
    Arbitrary f;
    for (float& v : f.b) v /= f.a[0];
    for (float& v : f.a) v /= f.a[0];
    // One element more than the order: d[kOrder] is never written and stays 0, so the last step of
    // the update needs no special case.
    std::vector<float> d(kOrder + 1, 0.0f);
    for (auto _ : s) {
        for (std::size_t j = 0; j < n; ++j) {
            const float xj = x[j];
            const float yj = f.b[0] * xj + d[0];
            // Ascending order matters: d[i] takes d[i + 1] from the previous sample, before the
            // next step overwrites it.
            for (int i = 0; i < kOrder; ++i) d[i] = f.b[i + 1] * xj - f.a[i + 1] * yj + d[i + 1];
            y[j] = yj;
        }
        benchmark::ClobberMemory();
    }
    items(s, n);
}

void plainCascade(benchmark::State& s) {
    const std::size_t n = std::size_t(s.range(0));
    const std::vector<float> x = signal(n);
    std::vector<float> y(n);
    std::vector<float> t = sections();
    for (int k = 0; k < kSections; ++k) {
        // a0 is copied out first because the loop overwrites its slot at i = 3.
        const float a0 = t[6 * k + 3];
        for (int i = 0; i < 6; ++i) t[6 * k + i] /= a0;
    }
    // Two delay values per section, kept across rounds.
    float d[2 * kSections] = {};
    for (auto _ : s) {
        for (std::size_t j = 0; j < n; ++j) {
            float v = x[j];
            for (int k = 0; k < kSections; ++k) {
                const float* c = &t[6 * k];
                const float out = c[0] * v + d[2 * k];
                // Uses d[2 * k + 1] from the previous sample, so it must come before the line that
                // replaces it. c[3] is a0, already normalised to 1, and is left out.
                d[2 * k] = c[1] * v - c[4] * out + d[2 * k + 1];
                d[2 * k + 1] = c[2] * v - c[5] * out;
                // The output of this section is the input of the next.
                v = out;
            }
            y[j] = v;
        }
        benchmark::ClobberMemory();
    }
    items(s, n);
}

#if defined(NUXS_BENCH_HAVE_LIQUID)
template <bool Biquad>
void liquid(benchmark::State& s) {
    const std::size_t n = std::size_t(s.range(0));
    std::vector<float> x = signal(n);
    std::vector<float> y(n);
    iirfilt_rrrf q;
    if (Biquad) {
        const std::vector<float> t = sections();
        std::vector<float> b, a;
        for (int k = 0; k < kSections; ++k) {
            // Splits the six-value sections into separate arrays of three b and three a values per
            // section, 12 floats each.
            b.insert(b.end(), t.begin() + 6 * k, t.begin() + 6 * k + 3);
            a.insert(a.end(), t.begin() + 6 * k + 3, t.begin() + 6 * k + 6);
        }
        q = iirfilt_rrrf_create_sos(b.data(), a.data(), kSections);
    } else {
        Arbitrary f;
        q = iirfilt_rrrf_create(f.b.data(), kOrder + 1, f.a.data(), kOrder + 1);
    }
    for (auto _ : s) {
        iirfilt_rrrf_execute_block(q, x.data(), unsigned(n), y.data());
        benchmark::ClobberMemory();
    }
    items(s, n);
    iirfilt_rrrf_destroy(q);
}
#endif

// The initialiser registers the benchmarks before main starts. kSizes must stay defined above it,
// since objects in one source file are initialised in order of definition.
const bool registered = [] {
    using nuxs::bench::add;
    add("IIR_32f_order8", "nuxs", nuxsIir<false>, kSizes);
    add("IIR_32f_order8", "plain_tdf2_O3", plainArbitrary, kSizes);
#if defined(NUXS_BENCH_HAVE_LIQUID)
    add("IIR_32f_order8", "liquid_iirfilt_rrrf", liquid<false>, kSizes);
#endif
    add("IIR_32f_biquad4", "nuxs", nuxsIir<true>, kSizes);
    add("IIR_32f_biquad4", "plain_tdf2_O3", plainCascade, kSizes);
#if defined(NUXS_BENCH_HAVE_LIQUID)
    add("IIR_32f_biquad4", "liquid_iirfilt_rrrf", liquid<true>, kSizes);
#endif
    return true;
}();

}  // namespace
