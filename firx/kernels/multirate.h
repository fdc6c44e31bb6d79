// The polyphase walk of the multi-rate direct forms (floating-point and 32s
// taps): the input, raised to U times its rate with zeros, is filtered by
// the N taps, and every D-th sample of the result is an output.  Input k
// enters at high-rate step upPhase + k*U and output i is taken at step
// downPhase + i*D; the output at step s uses phase p = (s - upPhase) mod U,
// the taps p, p+U, p+2U, ... below N, and the inputs that entered at or
// before s, newest first:
//     y[i] = sum over j < m_p of taps[p + j*U] * x[K - j],  K = floor((s - upPhase) / U)
// with x[-1], x[-2], ... the caller's delay line (newest first).  Outputs are
// placed directly, in 64-bit positions: a call costs numIters*(U*ceil(N/U) +
// D), not numIters*U*D steps.
#pragma once

#include <cstdint>

#include "firx/firx.h"

namespace nuxs::firx {

struct MultiRate {
    int N, U, upPhase, D, downPhase;
    int L() const { return (N + U - 1) / U; }  // the delay line, ceil(N/U) samples
};

// dot(p, m, x) forms one output from phase p over m taps, x(j) being the
// sample j inputs back from the newest one it may use.
template <class D, class Dot>
void multiRateWalk(const D* src, D* dst, std::int64_t numIters, const MultiRate& w, const D* dly, Dot&& dot) {
    const std::int64_t U = w.U, outputs = numIters * U;
    const int q = w.N / w.U, r = w.N % w.U;
    const std::int64_t stepQ = w.D / w.U, stepR = w.D % w.U;
    std::int64_t t = std::int64_t(w.downPhase) - w.upPhase;  // > -U
    std::int64_t K = t >= 0 ? t / U : -1;
    std::int64_t p = t - K * U;
    for (std::int64_t i = 0; i < outputs; ++i) {
        const int m = p < r ? q + 1 : q;
        D y;
        if (K - (m - 1) >= 0) {
            const D* x = src + K;
            y = dot(int(p), m, [x](int j) { return loadAny(x - j); });
        } else {
            y = dot(int(p), m, [&](int j) {
                const std::int64_t k = K - j;
                return k >= 0 ? loadAny(src + k) : loadAny(dly + (-1 - k));
            });
        }
        storeAny(dst + i, y);
        p += stepR;
        K += stepQ;
        if (p >= U) p -= U, ++K;
    }
}

// The delay line after numIters*D inputs: the L newest samples, newest first.
template <class D>
void multiRateHistory(const D* src, std::int64_t inputs, D* dly, int L) {
    if (inputs >= L) {
        for (int j = 0; j < L; ++j) storeAny(dly + j, loadAny(src + (inputs - 1 - j)));
        return;
    }
    const int n = int(inputs);
    for (int j = L - 1; j >= n; --j) storeAny(dly + j, loadAny(dly + (j - n)));
    for (int j = 0; j < n; ++j) storeAny(dly + j, loadAny(src + (n - 1 - j)));
}

}  // namespace nuxs::firx
