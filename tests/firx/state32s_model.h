// Exact models of the FIR states with 32s taps: tap preparation, the output
// arithmetic (by exact division, not the shift the library uses), and the
// single-rate and multi-rate filters by their defining sums.
#pragma once

#include <cstdint>
#include <vector>

#include "firx_test.h"
#include "support/reference.h"

namespace nuxs::test::firx {

// 32-bit sums modulo 2^32.
inline std::int32_t wrap32(long long v) { return std::int32_t(std::uint32_t(std::uint64_t(v))); }

// The shift that brings the largest magnitude to 32766 or less.
inline int prepShiftRef(const std::vector<long long>& parts) {
    long long m = 0;
    for (long long v : parts) m = std::max(m, v < 0 ? -v : v);
    int s = 0;
    while (m > 32766) m /= 2, ++s;
    return s;
}

// acc * 2^e rounded to nearest (ties to even), |e| >= 32 giving 0, e > 0
// shifting within 32 bits; saturated to 16 bits.
inline Nux16s outputRef(std::int32_t acc, long long e) {
    long long v;
    if (e == 0) v = acc;
    else if (e >= 32 || e <= -32) v = 0;
    else if (e > 0) v = wrap32((long long)(std::uint64_t(std::uint32_t(acc)) << e));
    else v = (long long)roundScaledRef(acc, int(-e));
    return saturateRef<Nux16s>(v);
}

template <class Tap>
std::vector<long long> partsOf(const std::vector<Tap>& taps) {
    std::vector<long long> p;
    for (const Tap& t : taps)
        for (int k = 0; k < Parts<Tap>::K; ++k) p.push_back(part(t, k));
    return p;
}

template <class Tap>
Tap shifted(const Tap& t, int s) {
    Tap r = t;
    for (int k = 0; k < Parts<Tap>::K; ++k) setPart(r, k, PartT<Tap>(part(t, k) >> s));
    return r;
}

// The product sum of prepared taps against samples: (re, im) for complex.
template <class Tap, class D>
void accumulate(long long& re, long long& im, const Tap& h, const D& x) {
    if constexpr (kCplx<D>) {
        re += (long long)x.re * h.re - (long long)x.im * h.im;
        im += (long long)x.re * h.im + (long long)x.im * h.re;
    } else {
        re += (long long)x * h;
    }
}

template <class D>
D outputOf(long long re, long long im, long long e) {
    return make<D>(outputRef(wrap32(re), e), outputRef(wrap32(im), e));
}

// y[n] = sum of h'[k] * x[n-k] over the stream, the history before it.
template <class Tap, class D>
struct SingleRateRef {
    std::vector<Tap> h;       // prepared, time order
    int factor = 0;           // tapsFactor + shift
    std::vector<D> history;   // newest first, L samples
    // prepare false: the taps as given (the records made from float taps).
    SingleRateRef(const std::vector<Tap>& taps, int tapsFactor, const std::vector<D>& dly, bool prepare = true)
        : history(dly) {
        const int s = prepare ? prepShiftRef(partsOf(taps)) : 0;
        for (const Tap& t : taps) h.push_back(shifted(t, s));
        factor = tapsFactor + s;
    }
    std::vector<D> run(const std::vector<D>& x, int sf) {
        std::vector<D> y;
        const int L = int(h.size());
        for (const D& v : x) {
            history.insert(history.begin(), v);
            history.pop_back();
            long long re = 0, im = 0;
            for (int k = 0; k < L; ++k) accumulate(re, im, h[k], history[k]);
            y.push_back(outputOf<D>(re, im, (long long)factor - sf));
        }
        return y;
    }
};

// y[m] = sum of h'[(m*D + pd) - (i*U + pu)] * x[i]; history x[-1], x[-2], ...
template <class Tap, class D>
struct MultiRateRef {
    std::vector<Tap> h;
    int factor = 0;
    int U, up, Dn, dp;
    std::vector<D> history;  // newest first, P samples
    MultiRateRef(const std::vector<Tap>& taps, int tapsFactor, int U_, int up_, int D_, int dp_, const std::vector<D>& dly)
        : U(U_), up(up_), Dn(D_), dp(dp_), history(dly) {
        const int s = prepShiftRef(partsOf(taps));
        for (const Tap& t : taps) h.push_back(shifted(t, s));
        factor = tapsFactor + s;
    }
    std::vector<D> run(const std::vector<D>& x, int iters, int sf) {
        const long long L = (long long)h.size(), P = (L + U - 1) / U;
        std::vector<D> all(history.rbegin(), history.rend());  // oldest first
        all.insert(all.end(), x.begin(), x.end());
        std::vector<D> y;
        for (long long m = 0; m < (long long)iters * U; ++m) {
            const long long pos = m * Dn + dp;
            long long re = 0, im = 0;
            for (long long i = -P; i < (long long)x.size(); ++i) {
                const long long k = pos - (i * U + up);
                if (k >= 0 && k < L) accumulate(re, im, h[std::size_t(k)], all[std::size_t(i + P)]);
            }
            y.push_back(outputOf<D>(re, im, (long long)factor - sf));
        }
        for (long long j = 0; j < P; ++j) history[std::size_t(j)] = all[all.size() - 1 - std::size_t(j)];
        return y;
    }
};

}  // namespace nuxs::test::firx
