// __float128 references for double-precision transforms: the DFT of a
// power-of-two length by an iterative radix-2 FFT whose unit roots come from
// sinq/cosq of the first octant (each rounded once in quad precision), and the
// normwise relative error of a result.  Links with libquadmath.
#pragma once

#include <quadmath.h>

#include <cmath>
#include <cstddef>
#include <vector>

// The references are test machinery, not code under test: the sanitizer
// build leaves them uninstrumented so that long transforms stay affordable.
#if defined(__SANITIZE_ADDRESS__)
#define NUXS_TEST_QUAD_REFERENCE __attribute__((no_sanitize("address", "undefined")))
#else
#define NUXS_TEST_QUAD_REFERENCE
#endif

namespace nuxs::test {

using Quad = __float128;

struct CQuad {
    Quad re, im;
};

namespace detail {
// e^(sign 2 pi i j / N) for j < N/2.
NUXS_TEST_QUAD_REFERENCE inline std::vector<CQuad> quadHalfCircle(std::size_t n, int sign) {
    std::vector<CQuad> w(n / 2 > 0 ? n / 2 : 1, CQuad{1, 0});
    if (n < 4) return w;
    const std::size_t q = n / 4, e = n / 8;
    std::vector<Quad> c(q + 1), s(q + 1);  // cos and sin of 2 pi j / N, j <= N/4
    const Quad pi = acosq(-1);
    for (std::size_t j = 0; j <= e; ++j) {
        const Quad a = 2 * pi * (Quad)j / (Quad)n;
        c[j] = cosq(a);
        s[j] = sinq(a);
    }
    for (std::size_t j = e + 1; j <= q; ++j) c[j] = s[q - j], s[j] = c[q - j];
    for (std::size_t j = 0; j <= q && j < n / 2; ++j) w[j] = CQuad{c[j], sign * s[j]};
    for (std::size_t j = q + 1; j < n / 2; ++j) w[j] = CQuad{-c[n / 2 - j], sign * s[n / 2 - j]};
    return w;
}
}  // namespace detail

// X[k] = sum x[j] e^(sign 2 pi i jk / N), no scaling (N a power of two).
NUXS_TEST_QUAD_REFERENCE inline std::vector<CQuad> quadDft(std::vector<CQuad> x, int sign) {
    const std::size_t n = x.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j |= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    const std::vector<CQuad> w = detail::quadHalfCircle(n, sign);
    for (std::size_t len = 2; len <= n; len *= 2) {
        const std::size_t half = len / 2, step = n / len;
        for (std::size_t b = 0; b < n; b += len)
            for (std::size_t j = 0; j < half; ++j) {
                const CQuad t = w[j * step];
                CQuad& u = x[b + j];
                CQuad& v = x[b + j + half];
                const Quad vr = v.re * t.re - v.im * t.im, vi = v.re * t.im + v.im * t.re;
                v = CQuad{u.re - vr, u.im - vi};
                u = CQuad{u.re + vr, u.im + vi};
            }
    }
    return x;
}

// ||got - ref|| / ||ref|| over complex values, got(k) giving value k as a
// pair of doubles.  The norms are summed in long double: its 64-bit
// significand resolves differences of 1e-16 relative to the reference with
// room to spare, at a fraction of the cost of quad sums.
template <class Get>
double quadRelativeError(const std::vector<CQuad>& ref, Get&& got) {
    long double num = 0, den = 0;
    for (std::size_t k = 0; k < ref.size(); ++k) {
        const auto [re, im] = got(k);
        const long double rr = (long double)ref[k].re, ri = (long double)ref[k].im;
        const long double dr = (long double)re - rr, di = (long double)im - ri;
        num += dr * dr + di * di;
        den += rr * rr + ri * ri;
    }
    return den == 0 ? std::sqrt((double)num) : std::sqrt((double)(num / den));
}

}  // namespace nuxs::test
