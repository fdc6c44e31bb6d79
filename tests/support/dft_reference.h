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
    std::vector<long double> w(2 * n), y(2 * n);
    const long double* px = reinterpret_cast<const long double*>(x.data());  // complex<T> is laid out as T[2]
    const long double pi = 3.141592653589793238462643383279502884L;
    for (std::size_t k = 0; k < n; ++k) {
        const long double a = 2 * pi * (long double)k / (long double)n;
        w[2 * k] = cosl(a), w[2 * k + 1] = sign * sinl(a);
    }
    for (std::size_t k = 0; k < n; ++k) {
        long double sr = 0, si = 0;
        for (std::size_t j = 0, e = 0; j < n; ++j, e = (e + k) & (n - 1)) {
            sr += px[2 * j] * w[2 * e] - px[2 * j + 1] * w[2 * e + 1];
            si += px[2 * j] * w[2 * e + 1] + px[2 * j + 1] * w[2 * e];
        }
        y[2 * k] = sr, y[2 * k + 1] = si;
    }
    std::vector<CLong> out(n);
    for (std::size_t k = 0; k < n; ++k) out[k] = CLong(y[2 * k], y[2 * k + 1]);
    return out;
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
// sub-transforms stay in cache.  tw[m] holds e^(sign 2 pi i j / m) for
// j < 3m/4 (interleaved parts) for every step length m.  Written on the parts
// (std::complex's operators would not be inlined into the uninstrumented code).
NUXS_TEST_REFERENCE inline void fftRecursive(long double* x, std::size_t n, int sign, long double* const* tw) {
    if (n == 1) return;
    if (n == 2) {
        const long double ar = x[0], ai = x[1], br = x[2], bi = x[3];
        x[0] = ar + br, x[1] = ai + bi, x[2] = ar - br, x[3] = ai - bi;
        return;
    }
    const std::size_t q = n / 4;
    for (int r = 0; r < 4; ++r) fftRecursive(x + 2 * r * q, q, sign, tw);
    const long double* w = tw[__builtin_ctzll(n)];
    long double* x0 = x;
    long double* x1 = x + 2 * q;
    long double* x2 = x + 4 * q;
    long double* x3 = x + 6 * q;
    for (std::size_t k = 0; k < q; ++k) {
        const long double* w1 = w + 2 * k;
        const long double* w2 = w + 4 * k;
        const long double* w3 = w + 6 * k;
        const long double ar = x0[2 * k], ai = x0[2 * k + 1];
        const long double br = w2[0] * x1[2 * k] - w2[1] * x1[2 * k + 1], bi = w2[0] * x1[2 * k + 1] + w2[1] * x1[2 * k];
        const long double cr = w1[0] * x2[2 * k] - w1[1] * x2[2 * k + 1], ci = w1[0] * x2[2 * k + 1] + w1[1] * x2[2 * k];
        const long double dr = w3[0] * x3[2 * k] - w3[1] * x3[2 * k + 1], di = w3[0] * x3[2 * k + 1] + w3[1] * x3[2 * k];
        const long double sr = ar + br, si = ai + bi, ur = ar - br, ui = ai - bi;
        const long double pr = cr + dr, pi = ci + di, vr = cr - dr, vi = ci - di;
        const long double ivr = -vi * sign, ivi = vr * sign;  // sign * i * v
        x0[2 * k] = sr + pr, x0[2 * k + 1] = si + pi;
        x2[2 * k] = sr - pr, x2[2 * k + 1] = si - pi;
        x1[2 * k] = ur + ivr, x1[2 * k + 1] = ui + ivi;
        x3[2 * k] = ur - ivr, x3[2 * k + 1] = ui - ivi;
    }
}

NUXS_TEST_REFERENCE inline void bitReverse(long double* x, std::size_t n) {
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j |= bit;
        if (i < j) {
            const long double r = x[2 * i], m = x[2 * i + 1];
            x[2 * i] = x[2 * j], x[2 * i + 1] = x[2 * j + 1];
            x[2 * j] = r, x[2 * j + 1] = m;
        }
    }
}
}  // namespace detail

// The same by a recursive FFT (N a power of two), for lengths where the
// naive sum is too slow.
inline std::vector<CLong> fastDft(std::vector<CLong> x, int sign) {
    const std::size_t n = x.size();
    long double* p = reinterpret_cast<long double*>(x.data());  // complex<T> is laid out as T[2]
    detail::bitReverse(p, n);
    // Each step length gets its factors in a contiguous table (the top one
    // included), so that a step does not stride through the whole circle.
    std::vector<std::vector<long double>> levels(64);
    long double* tw[64] = {};
    const std::vector<CLong> half = detail::halfCircle(n, sign);
    for (std::size_t m = n; m >= 4; m /= 4) {
        auto& t = levels[__builtin_ctzll(m)];
        t.resize(2 * (3 * m / 4));
        for (std::size_t j = 0; j < 3 * m / 4; ++j) {
            const std::size_t e = j * (n / m);
            const CLong v = e < n / 2 ? half[e] : -half[e - n / 2];
            t[2 * j] = v.real(), t[2 * j + 1] = v.imag();
        }
        tw[__builtin_ctzll(m)] = t.data();
    }
    detail::fftRecursive(p, n, sign, tw);
    return x;
}

// The naive sum up to 2^12 values (2^10 in the sanitizer build, whose x87
// code is slower), the recursive FFT above.
inline std::vector<CLong> referenceDft(const std::vector<CLong>& x, int sign) {
#if defined(__SANITIZE_ADDRESS__)
    const std::size_t naiveMax = 1024;
#else
    const std::size_t naiveMax = 4096;
#endif
    return x.size() <= naiveMax ? naiveDft(x, sign) : fastDft(x, sign);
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
