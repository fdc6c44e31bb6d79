// Test helpers of the DCT: a long-double orthonormal DCT-II / DCT-III by
// the defining sums (every angle reduced exactly before cosl), the four
// kinds of one precision behind one interface, and the error bound of a
// length and path.
#pragma once

#include <gtest/gtest.h>
#include <nuxs.h>

#include <cmath>
#include <vector>

#include "context_probe.h"
#include "dft_test_util.h"
#include "support/sweep.h"

namespace nuxs::test::dct {

// y[k] = c(k) sum x[n] cos(pi (2n+1) k / 2N) (inverse: x[n] = sum c(k) y[k]
// cos(...)), c(0) = 1/sqrt(N), c(k) = sqrt(2/N); cos(pi m/2N) from a table
// of one period, indexed by (2n+1) k mod 4N.
inline std::vector<long double> referenceDct(const std::vector<long double>& x, bool inverse) {
    const std::size_t n = x.size();
    const long double pi = 3.141592653589793238462643383279502884L;
    std::vector<long double> cosines(4 * n);
    for (std::size_t m = 0; m < 4 * n; ++m) cosines[m] = cosl(pi * (long double)m / (2 * (long double)n));
    const long double c0 = 1 / sqrtl((long double)n), ck = sqrtl(2 / (long double)n);
    std::vector<long double> y(n, 0);
    for (std::size_t k = 0; k < n; ++k) {
        const long double c = k == 0 ? c0 : ck;
        for (std::size_t i = 0; i < n; ++i) {
            const long double t = cosines[((2 * i + 1) * k) % (4 * n)];
            if (inverse)
                y[i] += c * x[k] * t;
            else
                y[k] += c * x[i] * t;
        }
    }
    return y;
}

// Signals of values k/256 - 1 (exact in both precisions).
inline std::vector<long double> signal(std::size_t n, std::uint64_t seed) {
    Rng r(seed);
    std::vector<long double> x(n);
    for (auto& v : x) v = r.uniformInt(0, 511) / 256.0L - 1;
    return x;
}

template <class T>
constexpr long double kU = std::is_same_v<T, float> ? 0x1p-24L : 0x1p-53L;

// The path a length and hint run on, from the rules written out here.
enum class Path { Small, Lee, Direct, RealFFT, Conv };
inline const char* pathName(Path p) {
    static const char* const names[] = {"small", "lee", "direct", "real-fft", "conv"};
    return names[int(p)];
}
inline Path pathOf(int n, int hint) {
    const bool pow2 = (n & (n - 1)) == 0;
    if (pow2 && n <= 8) return Path::Small;
    if (!pow2) return n <= 100 ? Path::Direct : Path::Conv;
    return hint == 2 && n >= 1024 ? Path::RealFFT : Path::Lee;
}

// 3 max(1, log2 N) u, twice that on the convolution path.  Lee's recursion
// multiplies half of every level by secants of up to M/pi and takes their
// neighbour sums, so its error grows like sqrt(N) u instead (up to about 2
// sqrt(N) u measured); its bound is the larger of the two with 3 sqrt(N) u.
template <class T>
long double bound(int n, Path p) {
    const long double b = 3 * std::max(1.0L, std::log2((long double)n)) * kU<T>;
    if (p == Path::Lee) return std::max(b, 3 * std::sqrt((long double)n) * kU<T>);
    return p == Path::Conv ? 2 * b : b;
}

using dft::relErr;

// The forward and inverse kinds of one precision.
template <class T>
struct Api;

#define NUXS_TEST_DCT_API(T, S)                                                                             \
    template <>                                                                                             \
    struct Api<T> {                                                                                         \
        static NuxStatus create(bool inv, void** p, int n, int hint) {                                      \
            return inv ? nuxsDCTInvInitAlloc_##S((NuxsDCTInvSpec_##S**)p, n, hint)                          \
                       : nuxsDCTFwdInitAlloc_##S((NuxsDCTFwdSpec_##S**)p, n, hint);                         \
        }                                                                                                   \
        static NuxStatus release(bool inv, void* p) {                                                       \
            return inv ? nuxsDCTInvFree_##S((NuxsDCTInvSpec_##S*)p) : nuxsDCTFwdFree_##S((NuxsDCTFwdSpec_##S*)p); \
        }                                                                                                   \
        static NuxStatus bufSize(bool inv, const void* p, int* s) {                                         \
            return inv ? nuxsDCTInvGetBufSize_##S((const NuxsDCTInvSpec_##S*)p, s)                          \
                       : nuxsDCTFwdGetBufSize_##S((const NuxsDCTFwdSpec_##S*)p, s);                         \
        }                                                                                                   \
        static NuxStatus run(bool inv, const T* x, T* y, const void* p, Nux8u* b) {                         \
            return inv ? nuxsDCTInv_##S(x, y, (const NuxsDCTInvSpec_##S*)p, b)                              \
                       : nuxsDCTFwd_##S(x, y, (const NuxsDCTFwdSpec_##S*)p, b);                             \
        }                                                                                                   \
    };
NUXS_TEST_DCT_API(float, 32f)
NUXS_TEST_DCT_API(double, 64f)
#undef NUXS_TEST_DCT_API

// A context that releases itself.
template <class T>
class Ctx : public OwnedContext {
public:
    Ctx(bool inv, int n, int hint = 0)
        : OwnedContext([=](void** p) { return Api<T>::create(inv, p, n, hint); },
                       [=](void* p) { return Api<T>::release(inv, p); },
                       [=](const void* p, int* s) { return Api<T>::bufSize(inv, p, s); }) {}
};

}  // namespace nuxs::test::dct
