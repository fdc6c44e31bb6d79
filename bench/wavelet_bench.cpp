// Wavelet filter banks and Haar transforms against plain loops built -O3 for
// the same SSE3 target: analysis and synthesis with two 8-tap bands over
// 64 Ki signal samples per call (a streaming state against a polyphase loop
// over a signal with its history in front), and the 16s Haar step.
#include <vector>

#include <nuxs.h>

#include "ratio.h"

namespace {

// Must be even, as invLoop splits the taps into two halves; kTaps - 1 is also the history length
// in front of each signal.
constexpr int kTaps = 8;
const std::vector<long> kSizes = {64 << 10};

struct Bank {
    std::vector<float> lo, hi;
    Bank() : lo(kTaps), hi(kTaps) {
        for (int i = 0; i < kTaps; ++i) {
            lo[std::size_t(i)] = 0.1f * float(i + 1);
            // lo rises from 0.1 to 0.8; hi alternates in sign and shrinks, from 0.56 and -0.35
            // down to -0.05. No two taps of a band are equal, so neither has a symmetry to
            // exploit.
            hi[std::size_t(i)] = (i & 1 ? -0.05f : 0.07f) * float(kTaps - i);
        }
    }
};

// n signal samples after kTaps - 1 samples of history.
std::vector<float> signal(long n) {
    std::vector<float> x(static_cast<std::size_t>(n + kTaps - 1));
    // The cast to int comes before the subtraction, since an unsigned 0 - 50 would wrap. The
    // values run from -1 to 1 and repeat after 101 samples: i = 1 gives (37 - 50) / 50 = -0.26.
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = float(int(i * 37 % 101) - 50) / 50.0f;
    return x;
}

void fwdNuxs(benchmark::State& s) {
    const Bank b;
    NuxsWTFwdState_32f* st = nullptr;
    nuxsWTFwdInitAlloc_32f(&st, b.lo.data(), kTaps, 0, b.hi.data(), kTaps, 0);
    const int n = int(s.range(0));
    const std::vector<float> x = signal(n);
    // hi can use lo.size() because lo is declared first in the same statement.
    std::vector<float> lo(static_cast<std::size_t>(n / 2)), hi(lo.size());
    for (auto _ : s) {
        // Passes the first real sample, past the history: the state keeps its own past samples
        // between calls. n / 2 is the output count per band, so n must be even.
        nuxsWTFwd_32f(x.data() + kTaps - 1, lo.data(), hi.data(), n / 2, st);
        benchmark::ClobberMemory();
    }
    nuxsWTFwdFree_32f(st);
    s.SetItemsProcessed(s.iterations() * n);
}

// Each band output: the 8 samples ending at x[2j], newest times h[0].
void fwdLoop(benchmark::State& s) {
    const Bank b;
    const int n = int(s.range(0));
    const std::vector<float> x = signal(n);
    std::vector<float> lo(static_cast<std::size_t>(n / 2)), hi(lo.size());
    for (auto _ : s) {
        // p[-7] is the start of the buffer. The first output, j = 0, reads back to p[0 - 7], which
        // is why signal puts seven samples in front.
        const float* p = x.data() + kTaps - 1;
        for (int j = 0; j < n / 2; ++j) {
            float a = 0, c = 0;
            for (int i = 0; i < kTaps; ++i) {
                a += b.lo[std::size_t(i)] * p[2 * j - i];
                c += b.hi[std::size_t(i)] * p[2 * j - i];
            }
            lo[std::size_t(j)] = a;
            hi[std::size_t(j)] = c;
        }
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(s.iterations() * n);
}

void invNuxs(benchmark::State& s) {
    const Bank b;
    NuxsWTInvState_32f* st = nullptr;
    nuxsWTInvInitAlloc_32f(&st, b.lo.data(), kTaps, 0, b.hi.data(), kTaps, 0);
    const int n = int(s.range(0));
    // Each band has half as many samples as the output. Both hold the same values, while the
    // different taps keep their contributions apart.
    const std::vector<float> lo = signal(n / 2), hi = signal(n / 2);
    std::vector<float> y(static_cast<std::size_t>(n));
    for (auto _ : s) {
        // Consumes n / 2 samples from each band and writes n samples to y.
        nuxsWTInv_32f(lo.data() + kTaps - 1, hi.data() + kTaps - 1, n / 2, y.data(), st);
        benchmark::ClobberMemory();
    }
    nuxsWTInvFree_32f(st);
    s.SetItemsProcessed(s.iterations() * n);
}

// Polyphase: sample 2i sums the even taps over lo and hi, 2i + 1 the odd taps.
void invLoop(benchmark::State& s) {
    const Bank b;
    const int n = int(s.range(0));
    const std::vector<float> lo = signal(n / 2), hi = signal(n / 2);
    std::vector<float> y(static_cast<std::size_t>(n));
    for (auto _ : s) {
        // The deepest read is l[0 - 3], well inside the seven samples of history.
        const float* l = lo.data() + kTaps - 1;
        const float* h = hi.data() + kTaps - 1;
        for (int i = 0; i < n / 2; ++i) {
            float e = 0, o = 0;
            for (int k = 0; k < kTaps / 2; ++k) {
                // Stands for inserting a zero after each band sample and filtering with all 8
                // taps. For an even output the odd taps meet only zeros, and the reverse for an
                // odd one, so skipping them takes 16 products per output pair instead of 32.
                e += b.lo[std::size_t(2 * k)] * l[i - k] + b.hi[std::size_t(2 * k)] * h[i - k];
                o += b.lo[std::size_t(2 * k + 1)] * l[i - k] + b.hi[std::size_t(2 * k + 1)] * h[i - k];
            }
            y[std::size_t(2 * i)] = e;
            y[std::size_t(2 * i + 1)] = o;
        }
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(s.iterations() * n);
}

std::vector<Nux16s> samples16(long n) {
    std::vector<Nux16s> x(static_cast<std::size_t>(n));
    // 7919 is odd, so 65536 consecutive samples take every 16-bit value exactly once, from -32768
    // at i = 0. That includes the extremes.
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = Nux16s(int(i * 7919 % 65536) - 32768);
    return x;
}

void haarNuxs(benchmark::State& s) {
    const int n = int(s.range(0));
    const std::vector<Nux16s> x = samples16(n);
    std::vector<Nux16s> lo(static_cast<std::size_t>(n / 2)), hi(lo.size());
    for (auto _ : s) {
        nuxsWTHaarFwd_16s(x.data(), n, lo.data(), hi.data());
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(s.iterations() * n);
}

// (x0 + x1) / 2 and (x1 - x0) / 2 rounded half to even, high saturated.
void haarLoop(benchmark::State& s) {
    const int n = int(s.range(0));
    const std::vector<Nux16s> x = samples16(n);
    std::vector<Nux16s> lo(static_cast<std::size_t>(n / 2)), hi(lo.size());
    for (auto _ : s) {
        for (int i = 0; i < n / 2; ++i) {
            // Widened to int because the sum and the difference of two 16-bit values need 17 bits.
            const int a = x[std::size_t(2 * i)], c = x[std::size_t(2 * i + 1)];
            const int sum = a + c, dif = c - a;
            // Adding bit 1 of the sum before the shift moves ties to the even result: 1 gives (1 +
            // 0) >> 1 = 0, 3 gives (3 + 1) >> 1 = 2, and -1 gives (-1 + 1) >> 1 = 0. Negative
            // values rely on an arithmetic right shift.
            const int l = (sum + ((sum >> 1) & 1)) >> 1, h = (dif + ((dif >> 1) & 1)) >> 1;
            lo[std::size_t(i)] = Nux16s(l);
            // Only the upper end can overflow: c = 32767 and a = -32768 differ by 65535, which
            // rounds to 32768. The lowest result is -32768, which fits, and the low band always
            // stays in range.
            hi[std::size_t(i)] = Nux16s(h > 32767 ? 32767 : h);
        }
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(s.iterations() * n);
}

// In each family the library is registered before its loop, because the reporter divides by the
// first row of a family and size.
const bool registered = [] {
    nuxs::bench::add("WTFwd_32f", "nuxs", fwdNuxs, kSizes);
    nuxs::bench::add("WTFwd_32f", "loop", fwdLoop, kSizes);
    nuxs::bench::add("WTInv_32f", "nuxs", invNuxs, kSizes);
    nuxs::bench::add("WTInv_32f", "loop", invLoop, kSizes);
    nuxs::bench::add("WTHaarFwd_16s", "nuxs", haarNuxs, kSizes);
    nuxs::bench::add("WTHaarFwd_16s", "loop", haarLoop, kSizes);
    return true;
}();

}  // namespace
