// Independent references for transforms: a naive DFT and a radix-2 FFT in
// long double (twiddles from cosl/sinl of the exact angle), the closed-form
// spectrum of a complex tone, and the normwise relative error of a result.
#pragma once

#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

// The references are test machinery, not code under test: the sanitizer
// build leaves them uninstrumented so that long transforms stay affordable.
#if defined(__SANITIZE_ADDRESS__)
#define NUXS_TEST_REFERENCE __attribute__((no_sanitize("address", "undefined")))
#else
#define NUXS_TEST_REFERENCE
#endif

namespace nuxs::test {

using CLong = std::complex<long double>;

// Plain complex product (std::complex's operator* takes the slow C99 path
// for infinities, which the references do not need).
inline CLong mulL(CLong a, CLong b) {
    return CLong(a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real());
}

// X[k] = sum x[n] e^(sign * 2 pi i nk/N), no scaling (N a power of two).
NUXS_TEST_REFERENCE inline std::vector<CLong> naiveDft(const std::vector<CLong>& x, int sign) {
    const std::size_t n = x.size();
    std::vector<CLong> w(n), y(n);
    const long double pi = 3.141592653589793238462643383279502884L;
    for (std::size_t k = 0; k < n; ++k) {
        const long double a = 2 * pi * (long double)k / (long double)n;
        w[k] = CLong(cosl(a), sign * sinl(a));
    }
    for (std::size_t k = 0; k < n; ++k) {
        CLong s = 0;
        for (std::size_t j = 0, e = 0; j < n; ++j, e = (e + k) & (n - 1)) s += mulL(x[j], w[e]);
        y[k] = s;
    }
    return y;
}

namespace detail {
// e^(sign 2 pi i j / N) for j < N/2, from cosl/sinl of the first octant and
// the symmetries of the circle (every value rounded once in long double).
NUXS_TEST_REFERENCE inline std::vector<CLong> halfCircle(std::size_t n, int sign) {
    std::vector<CLong> w(n / 2 > 0 ? n / 2 : 1, CLong(1, 0));
    if (n < 8) {
        for (std::size_t j = 0; j < n / 2; ++j) w[j] = j == 0 ? CLong(1, 0) : CLong(0, sign);  // n = 4
        return w;
    }
    const long double pi = 3.141592653589793238462643383279502884L;
    const std::size_t q = n / 4, e = n / 8;
    std::vector<long double> c(q + 1), sn(q + 1);  // cos and sin of 2 pi j / N, j <= N/4
    for (std::size_t j = 0; j <= e; ++j) {
        const long double a = 2 * pi * (long double)j / (long double)n;
        c[j] = cosl(a);
        sn[j] = sinl(a);
    }
    for (std::size_t j = e + 1; j <= q; ++j) c[j] = sn[q - j], sn[j] = c[q - j];
    for (std::size_t j = 0; j <= q; ++j) w[j] = CLong(c[j], sign * sn[j]);
    for (std::size_t j = q + 1; j < n / 2; ++j) w[j] = CLong(-c[n / 2 - j], sign * sn[n / 2 - j]);
    return w;
}

// In-place decimation in time on data in bit-reversed order, radix 4 with a
// radix-2 step at the bottom for odd orders: the four quarters hold the
// transforms of the sub-sequences at offsets 0, 2, 1, 3.  Depth first, so the
// sub-transforms stay in cache.  tw(n) gives e^(sign 2 pi i j / n) for
// j < 3n/4 as a function of j.
template <class Tw>
NUXS_TEST_REFERENCE void fftRecursive(CLong* x, std::size_t n, int sign, const Tw& tw) {
    if (n == 1) return;
    if (n == 2) {
        const CLong a = x[0], b = x[1];
        x[0] = a + b;
        x[1] = a - b;
        return;
    }
    const std::size_t q = n / 4;
    for (int r = 0; r < 4; ++r) fftRecursive(x + r * q, q, sign, tw);
    const auto w = tw(n);
    for (std::size_t k = 0; k < q; ++k) {
        const CLong a = x[k];
        const CLong b = mulL(w(2 * k), x[k + q]);
        const CLong c = mulL(w(k), x[k + 2 * q]);
        const CLong d = mulL(w(3 * k), x[k + 3 * q]);
        const CLong s = a + b, u = a - b, p = c + d, v = c - d;
        const CLong iv(-v.imag() * sign, v.real() * sign);  // sign * i * v
        x[k] = s + p;
        x[k + 2 * q] = s - p;
        x[k + q] = u + iv;
        x[k + 3 * q] = u - iv;
    }
}
}  // namespace detail

// The same by a recursive FFT (N a power of two), for lengths where the
// naive sum is too slow.
NUXS_TEST_REFERENCE inline std::vector<CLong> fastDft(std::vector<CLong> x, int sign) {
    const std::size_t n = x.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j |= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    const std::vector<CLong> half = detail::halfCircle(n, sign);
    auto master = [&](std::size_t j) { return j < n / 2 ? half[j] : -half[j - n / 2]; };
    // Below the top, each length gets its factors in a contiguous table, so
    // that a step does not stride through the whole circle.
    std::vector<std::vector<CLong>> levels(64);
    for (std::size_t m = n / 4; m >= 4; m /= 4) {
        auto& t = levels[__builtin_ctzll(m)];
        t.resize(3 * m / 4);
        for (std::size_t j = 0; j < t.size(); ++j) t[j] = master(j * (n / m));
    }
    auto tw = [&](std::size_t m) {
        const CLong* t = levels[__builtin_ctzll(m)].data();
        return [=, &master](std::size_t j) { return m == n ? master(j) : t[j]; };
    };
    detail::fftRecursive(x.data(), n, sign, tw);
    return x;
}

inline std::vector<CLong> referenceDft(const std::vector<CLong>& x, int sign) {
    return x.size() <= 4096 ? naiveDft(x, sign) : fastDft(x, sign);
}

// Spectrum of x[n] = e^(2 pi i f n / N) for a frequency f that is not an
// integer: X[k] = sum r^n, r = e^(2 pi i d / N), d = f + sign*k, summed in
// closed form as e^(i pi d (N-1)/N) sin(pi d) / sin(pi d / N) (the form
// without the cancellation of 1 - cos for small angles).
inline CLong toneBin(long double f, std::size_t k, std::size_t n, int sign) {
    const long double pi = 3.141592653589793238462643383279502884L;
    const long double d = f + sign * (long double)k;
    const long double mag = sinl(pi * d) / sinl(pi * d / (long double)n);
    const long double ph = pi * d * (long double)(n - 1) / (long double)n;
    return CLong(mag * cosl(ph), mag * sinl(ph));
}

// ||got - ref|| / ||ref|| over complex values.
template <class Get>
long double relativeError(const std::vector<CLong>& ref, Get&& got) {
    long double num = 0, den = 0;
    for (std::size_t k = 0; k < ref.size(); ++k) {
        num += std::norm(CLong(got(k)) - ref[k]);
        den += std::norm(ref[k]);
    }
    return den == 0 ? std::sqrt(num) : std::sqrt(num / den);
}

}  // namespace nuxs::test
