// Test helpers of the DFT of any length: a long-double reference DFT of any
// length (the naive sum for short lengths, Bluestein's identity over the
// support's power-of-two FFT above), the context kinds behind one enum, and
// the error measures.
#pragma once

#include <gtest/gtest.h>
#include <nuxs.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

#include "context_probe.h"
#include "support/dft_reference.h"
#include "support/sweep.h"

namespace nuxs::test::dft {

using CLong = std::complex<long double>;

// X[k] = sum x[n] e^(sign 2 pi i nk/N) for any N, in long double.  Above 64
// points it is a circular convolution with the chirp e^(sign pi i n^2/N)
// (nk = (n^2 + k^2 - (k - n)^2)/2), every angle reduced exactly (n^2 mod 2N)
// before cosl/sinl; its error stays near the long-double rounding.
NUXS_TEST_REFERENCE inline std::vector<CLong> anyDft(const std::vector<CLong>& x, int sign) {
    const std::size_t n = x.size();
    const long double pi = 3.141592653589793238462643383279502884L;
    if (n <= 64) {
        std::vector<CLong> y(n);
        for (std::size_t k = 0; k < n; ++k) {
            long double sr = 0, si = 0;
            for (std::size_t j = 0; j < n; ++j) {
                const long double a = 2 * pi * (long double)((j * k) % n) / (long double)n;
                const long double c = cosl(a), s = sign * sinl(a);
                sr += x[j].real() * c - x[j].imag() * s;
                si += x[j].real() * s + x[j].imag() * c;
            }
            y[k] = CLong(sr, si);
        }
        return y;
    }
    std::size_t m = 1;
    while (m < 2 * n - 1) m *= 2;
    std::vector<CLong> b(n);
    for (std::size_t j = 0; j < n; ++j) {
        const long double a = pi * (long double)((j * j) % (2 * n)) / (long double)n;
        b[j] = CLong(cosl(a), sign * sinl(a));
    }
    std::vector<CLong> u(m, CLong(0, 0)), h(m, CLong(0, 0));
    for (std::size_t j = 0; j < n; ++j) u[j] = mulL(x[j], b[j]);
    h[0] = std::conj(b[0]);
    for (std::size_t j = 1; j < n; ++j) h[j] = h[m - j] = std::conj(b[j]);
    const std::vector<CLong> fu = fastDft(u, -1), fh = fastDft(h, -1);
    std::vector<CLong> p(m);
    for (std::size_t j = 0; j < m; ++j) p[j] = mulL(fu[j], fh[j]);
    const std::vector<CLong> c = fastDft(p, 1);
    std::vector<CLong> y(n);
    for (std::size_t k = 0; k < n; ++k) y[k] = mulL(b[k], c[k]) / (long double)m;
    return y;
}

// Test signals: parts k/256 - 1 for k < 512, exact in both precisions, so one
// reference serves the 32f and the 64f transforms.
inline std::vector<CLong> signal(std::size_t n, std::uint64_t seed) {
    Rng r(seed);
    std::vector<CLong> x(n);
    for (auto& v : x) v = CLong(r.uniformInt(0, 511) / 256.0L - 1, r.uniformInt(0, 511) / 256.0L - 1);
    return x;
}

// The real spectrum of Re x from the spectrum X of x: (X[k] + conj X[N-k]) / 2.
inline std::vector<CLong> realPart(const std::vector<CLong>& X) {
    const std::size_t n = X.size();
    std::vector<CLong> r(n);
    for (std::size_t k = 0; k < n; ++k) r[k] = (X[k] + std::conj(X[(n - k) % n])) / 2.0L;
    return r;
}

// Unit roundoff, and the error bound of a length: 3 max(1, log2 N) u, twice
// that on the Bluestein lengths.
template <class T>
constexpr long double kU = std::is_same_v<T, float> ? 0x1p-24L : 0x1p-53L;

// The method a length runs on (the real kinds plan N/2 for even N).
enum class Route { Fixed, FFT, MixedRadix, Bluestein, Direct };
inline const char* routeName(Route r) {
    static const char* const names[] = {"fixed", "fft", "mixed-radix", "bluestein", "direct"};
    return names[int(r)];
}
// The factoriser's rule, written out independently: 2s and 4s removed, the
// odd part a product of at least one stage factor and a last prime, every
// trial divisor at most 149.
inline bool factors(long long l) {
    long long r = l;
    int stages = 0;
    while (r % 2 == 0) r /= 2, ++stages;
    if (stages > 1) stages = (stages + 1) / 2;
    if (r >= 9) {
        long long d = 3;
        do {
            if (r % d == 0) {
                r /= d;
                ++stages;
            } else if ((d += 2) > 150) {
                return false;
            }
        } while (r >= d * d);
    }
    return stages > 0 && r <= 150;
}
inline Route routeOf(int n, bool real) {
    if (n <= 4) return Route::Fixed;
    if ((n & (n - 1)) == 0) return Route::FFT;
    const bool odd = n % 2 == 1;
    const long long l = real && !odd ? n / 2 : n;
    if (factors(l)) return Route::MixedRadix;
    return l > (real && odd ? 180 : 150) ? Route::Bluestein : Route::Direct;
}
template <class T>
long double bound(int n, Route r) {
    const long double b = 3 * std::max(1.0L, std::log2((long double)n)) * kU<T>;
    return r == Route::Bluestein ? 2 * b : b;
}

// ||got - ref|| / ||ref|| of complex or real values.
template <class V>
long double relErr(const std::vector<V>& ref, const std::vector<V>& got) {
    long double num = 0, den = 0;
    for (std::size_t k = 0; k < ref.size(); ++k) {
        num += std::norm(got[k] - ref[k]);
        den += std::norm(ref[k]);
    }
    return den == 0 ? std::sqrt(num) : std::sqrt(num / den);
}

// A Perm spectrum of N values as the complex values X[0 .. N/2].
template <class T>
std::vector<CLong> fromPerm(const T* p, int n) {
    std::vector<CLong> h(n / 2 + 1);
    h[0] = CLong(p[0], 0);
    if (n % 2 == 0) {
        if (n >= 2) h[n / 2] = CLong(p[1], 0);
        for (int k = 1; k < n / 2; ++k) h[k] = CLong(p[2 * k], p[2 * k + 1]);
    } else {
        for (int k = 1; k <= n / 2; ++k) h[k] = CLong(p[2 * k - 1], p[2 * k]);
    }
    return h;
}
// X[0 .. N/2] into Perm.
template <class T>
std::vector<T> toPerm(const std::vector<CLong>& h, int n) {
    std::vector<T> p(n);
    p[0] = T(h[0].real());
    if (n % 2 == 0) {
        if (n >= 2) p[1] = T(h[n / 2].real());
        for (int k = 1; k < n / 2; ++k) p[2 * k] = T(h[k].real()), p[2 * k + 1] = T(h[k].imag());
    } else {
        for (int k = 1; k <= n / 2; ++k) p[2 * k - 1] = T(h[k].real()), p[2 * k] = T(h[k].imag());
    }
    return p;
}

}  // namespace nuxs::test::dft

namespace nuxs::test::dft {

// The four kinds of one precision through one interface.
enum class Kind { C, Split, R, OutOrd };
inline const char* kindName(Kind k) {
    static const char* const names[] = {"C", "Split", "R", "OutOrd"};
    return names[int(k)];
}

template <class T>
struct Api;

#define NUXS_TEST_DFT_API(T, S)                                                                                     \
    template <>                                                                                                     \
    struct Api<T> {                                                                                                 \
        using C = Nux##S##fc;                                                                                       \
        static NuxStatus create(Kind k, void** p, int n, int flag, int hint = 0) {                                  \
            switch (k) {                                                                                            \
                case Kind::C: return nuxsDFTInitAlloc_C_##S##fc((NuxsDFTSpec_C_##S##fc**)p, n, flag, hint);        \
                case Kind::Split: return nuxsDFTInitAlloc_C_##S##f((NuxsDFTSpec_C_##S##f**)p, n, flag, hint);      \
                case Kind::R: return nuxsDFTInitAlloc_R_##S##f((NuxsDFTSpec_R_##S##f**)p, n, flag, hint);          \
                default: return nuxsDFTOutOrdInitAlloc_C_##S##fc((NuxsDFTOutOrdSpec_C_##S##fc**)p, n, flag, hint); \
            }                                                                                                       \
        }                                                                                                           \
        static NuxStatus release(Kind k, void* p) {                                                                 \
            switch (k) {                                                                                            \
                case Kind::C: return nuxsDFTFree_C_##S##fc((NuxsDFTSpec_C_##S##fc*)p);                              \
                case Kind::Split: return nuxsDFTFree_C_##S##f((NuxsDFTSpec_C_##S##f*)p);                            \
                case Kind::R: return nuxsDFTFree_R_##S##f((NuxsDFTSpec_R_##S##f*)p);                                \
                default: return nuxsDFTOutOrdFree_C_##S##fc((NuxsDFTOutOrdSpec_C_##S##fc*)p);                       \
            }                                                                                                       \
        }                                                                                                           \
        static NuxStatus bufSize(Kind k, const void* p, int* s) {                                                   \
            switch (k) {                                                                                            \
                case Kind::C: return nuxsDFTGetBufSize_C_##S##fc((const NuxsDFTSpec_C_##S##fc*)p, s);               \
                case Kind::Split: return nuxsDFTGetBufSize_C_##S##f((const NuxsDFTSpec_C_##S##f*)p, s);             \
                case Kind::R: return nuxsDFTGetBufSize_R_##S##f((const NuxsDFTSpec_R_##S##f*)p, s);                 \
                default: return nuxsDFTOutOrdGetBufSize_C_##S##fc((const NuxsDFTOutOrdSpec_C_##S##fc*)p, s);        \
            }                                                                                                       \
        }                                                                                                           \
        /* Interleaved complex (kind C or OutOrd). */                                                               \
        static NuxStatus complex(Kind k, bool inv, const T* x, T* y, const void* p, Nux8u* b) {                     \
            const C* s = (const C*)x;                                                                               \
            C* d = (C*)y;                                                                                           \
            if (k == Kind::OutOrd)                                                                                  \
                return inv ? nuxsDFTOutOrdInv_CToC_##S##fc(s, d, (const NuxsDFTOutOrdSpec_C_##S##fc*)p, b)         \
                           : nuxsDFTOutOrdFwd_CToC_##S##fc(s, d, (const NuxsDFTOutOrdSpec_C_##S##fc*)p, b);        \
            return inv ? nuxsDFTInv_CToC_##S##fc(s, d, (const NuxsDFTSpec_C_##S##fc*)p, b)                         \
                       : nuxsDFTFwd_CToC_##S##fc(s, d, (const NuxsDFTSpec_C_##S##fc*)p, b);                        \
        }                                                                                                           \
        static NuxStatus split(bool inv, const T* sr, const T* si, T* dr, T* di, const void* p, Nux8u* b) {         \
            return inv ? nuxsDFTInv_CToC_##S##f(sr, si, dr, di, (const NuxsDFTSpec_C_##S##f*)p, b)                 \
                       : nuxsDFTFwd_CToC_##S##f(sr, si, dr, di, (const NuxsDFTSpec_C_##S##f*)p, b);                \
        }                                                                                                           \
        /* Real: layout 0 Perm, 1 Pack, 2 CCS. */                                                                   \
        static NuxStatus real(bool inv, int layout, const T* x, T* y, const void* p, Nux8u* b) {                    \
            const auto* s = (const NuxsDFTSpec_R_##S##f*)p;                                                         \
            if (inv)                                                                                                \
                return layout == 0 ? nuxsDFTInv_PermToR_##S##f(x, y, s, b)                                          \
                       : layout == 1 ? nuxsDFTInv_PackToR_##S##f(x, y, s, b)                                        \
                                     : nuxsDFTInv_CCSToR_##S##f(x, y, s, b);                                        \
            return layout == 0 ? nuxsDFTFwd_RToPerm_##S##f(x, y, s, b)                                              \
                   : layout == 1 ? nuxsDFTFwd_RToPack_##S##f(x, y, s, b)                                            \
                                 : nuxsDFTFwd_RToCCS_##S##f(x, y, s, b);                                            \
        }                                                                                                           \
    };
NUXS_TEST_DFT_API(float, 32)
NUXS_TEST_DFT_API(double, 64)
#undef NUXS_TEST_DFT_API

// A context that releases itself.
template <class T>
class Ctx : public OwnedContext {
public:
    Ctx(Kind k, int n, int flag = 8, int hint = 0)
        : OwnedContext([=](void** p) { return Api<T>::create(k, p, n, flag, hint); },
                       [=](void* p) { return Api<T>::release(k, p); },
                       [=](const void* p, int* s) { return Api<T>::bufSize(k, p, s); }) {}
};

}  // namespace nuxs::test::dft
