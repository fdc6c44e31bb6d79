// Tables of the double-precision contexts: the quarter-wave sine table, the
// radix-4 twiddle table and the real split tables.  Every trigonometric value
// is a sine-table entry copied (or negated); only the forward split table does
// arithmetic of its own (a product by 0.5, exact, and one rounded sum).
#include <climits>
#include <cmath>

#include "fft/fft64f.h"

namespace {

Nux64f* allocate(long long count) {
    const long long bytes = count * 8;
    if (bytes > INT_MAX) return nullptr;
    return static_cast<Nux64f*>(static_cast<void*>(nuxsMalloc_8u(int(bytes))));
}

}  // namespace

Nux64f* ownsFFTSinTable_64f(int order) {
    const long long n = 1ll << order;
    const long long q = n / 4, e = n / 8;
    Nux64f* s = allocate(q + 1);
    if (s == nullptr) return nullptr;
    const double step = 6.283185307179586 / double(n);
    for (long long k = 0; k <= e; ++k) s[k] = std::sin(double(k) * step);
    for (long long k = e + 1; k <= q; ++k) s[k] = std::cos(double(q - k) * step);
    return s;
}

Nux64f* ownsFFTTwiddleRadix4_64f(int order, const Nux64f* pSin, int sinOrder) {
    const long long n = 1ll << order;
    Nux64f* t = allocate(n > 8 ? 2 * n : 2);
    if (t == nullptr || order < 4) return t;
    Nux64f* out = t;
    for (int lg = 4 + (order & 1); lg <= order; lg += 2) {
        const long long q = (1ll << lg) / 4, s = 1ll << (sinOrder - lg);
        auto S = [&](long long i) { return pSin[i * s]; };
        // e^(-i p theta_j) by the octant of p*j (boundaries as the kernels'
        // reference values have them: p*j = Q stays in the first quadrant).
        auto factor = [&](long long j, int p, Nux64f& re, Nux64f& im) {
            const long long a = p * j;
            if (a <= q) {
                re = S(q - a);
                im = -S(a);
            } else if (a <= 2 * q) {
                re = -S(a - q);
                im = -S(2 * q - a);
            } else {
                re = -S(3 * q - a);
                im = S(a - 2 * q);
            }
        };
        for (long long j = 0; j < q; j += 2, out += 12)
            for (int lane = 0; lane < 2; ++lane)
                for (int p = 1; p <= 3; ++p) factor(j + lane, p, out[4 * (p - 1) + lane], out[4 * (p - 1) + 2 + lane]);
    }
    return t;
}

// Real split tables: N/4 coefficient pairs for j = 1..N/4 in blocks of two j,
// the two first components then the two second components.
namespace {
template <class Pair>
Nux64f* realTable(int order, Pair&& pair) {
    const long long q = (1ll << order) / 4;
    Nux64f* t = allocate(2 * q);
    if (t == nullptr) return nullptr;
    for (long long j = 1; j <= q; ++j) {
        Nux64f* b = t + 4 * ((j - 1) / 2) + (j - 1) % 2;
        pair(j, q, b[0], b[2]);
    }
    return t;
}
}  // namespace

// Forward: (0.5 cos, 0.5 - 0.5 sin) of 2 pi j / N; the product by 0.5 is
// exact, the sum rounded once.
Nux64f* ownsFFTRealFwdTable_64f(int order, const Nux64f* pSin) {
    return realTable(order, [&](long long j, long long q, Nux64f& c, Nux64f& s) {
        c = 0.5 * pSin[q - j];
        s = -0.5 * pSin[j] + 0.5;
    });
}

// Inverse: (cos, -sin) of 2 pi j / N.
Nux64f* ownsFFTRealInvTable_64f(int order, const Nux64f* pSin) {
    return realTable(order, [&](long long j, long long q, Nux64f& c, Nux64f& s) {
        c = pSin[q - j];
        s = -pSin[j];
    });
}
