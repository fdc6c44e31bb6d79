// Tables of the single-precision contexts: bit reversal (sequential and
// pair-list forms, shared by every element type), the quarter-wave sine
// table, the radix-4 twiddle table and the real split tables.  Every
// trigonometric value comes from the sine table; the other tables copy its
// entries (or their negations) so that each twiddle is rounded once.
#include <climits>
#include <cmath>

#include "fft/fft32f.h"

namespace {

template <class T>
T* allocate(long long count) {
    const long long bytes = count * (long long)sizeof(T);
    if (bytes > INT_MAX) return nullptr;
    return static_cast<T*>(static_cast<void*>(nuxsMalloc_8u(int(bytes))));
}

// Walks i = 1..M-1 with j = rev(i), the bit-reversed counter advanced by the
// reversed increment.
template <class Fn>
void forReversed(unsigned m, Fn&& fn) {
    unsigned j = 0;
    for (unsigned i = 1; i < m; ++i) {
        unsigned h = m / 2;
        while (h <= j) {
            j -= h;
            h /= 2;
        }
        j += h;
        fn(i, j);
    }
}

// Real split tables: N/4 coefficient pairs for k = 1..N/4 in blocks of four
// k, four first components then four second components.
template <class Pair>
Nux32f* realTable(int order, Pair&& pair) {
    const long long q = (1ll << order) / 4;
    Nux32f* t = allocate<Nux32f>(2 * q);
    if (t == nullptr) return nullptr;
    for (long long k = 1; k <= q; ++k) {
        Nux32f* b = t + 8 * ((k - 1) / 4) + (k - 1) % 4;
        pair(k, q, b[0], b[4]);
    }
    return t;
}

}  // namespace

Nux32s* ownsFFTAllocTable2_32f(int order) {
    const unsigned m = order >= 2 ? 1u << (order - 2) : 0;
    Nux32s* t = allocate<Nux32s>(m + 1);
    if (t == nullptr) return nullptr;
    t[0] = 0;
    if (m == 0) return t;
    forReversed(m, [&](unsigned i, unsigned j) { t[i] = Nux32s(2 * j); });
    t[m] = 0;
    return t;
}

Nux32s* ownsFFTAllocTable_32f(int order) {
    const unsigned m = order >= 2 ? 1u << (order - 2) : 0;
    Nux32s* t = allocate<Nux32s>(m + 1);
    if (t == nullptr) return nullptr;
    t[0] = 0;
    if (m == 0) return t;
    unsigned p = 0, q = m - 1;
    forReversed(m, [&](unsigned i, unsigned j) {
        if (i < j) {
            t[p] = Nux32s(4 * i);
            t[p + 1] = Nux32s(4 * j);
            p += 2;
        } else if (i == j) {
            t[q--] = Nux32s(4 * i);
        }
    });
    t[p] = 0;
    t[m] = 0;
    return t;
}

Nux32f* ownsFFTTwiddles_32f(int order) {
    const long long n = 1ll << order;
    const long long q = n / 4, e = n / 8;
    Nux32f* t = allocate<Nux32f>(q + 1);
    if (t == nullptr) return nullptr;
    const double step = 6.283185307179586 / double(n);
    for (long long i = 0; i <= e; ++i) t[i] = Nux32f(std::sin(double(i) * step));
    for (long long i = e + 1; i <= q; ++i) t[i] = Nux32f(std::cos(double(q - i) * step));
    return t;
}

Nux32f* ownsFFTTwiddleRadix4_32f(int order, const Nux32f* pSin, int sinOrder) {
    const long long n = 1ll << order;
    Nux32f* t = allocate<Nux32f>(n > 8 ? 2 * n : 2);
    if (t == nullptr || order <= 3) return t;
    const int l0 = (order & 1) ? 5 : 4;
    Nux32f* out = t;
    for (int l = l0; l <= order; l += 2) {
        const long long g = 1ll << l, d = 1ll << (sinOrder - l);
        // e^(-2*pi*i*a/G) from the quarter wave, by the octant of a.
        auto twiddle = [&](long long a, Nux32f& re, Nux32f& im) {
            if (a <= g / 4) {
                re = pSin[(g / 4 - a) * d];
                im = -pSin[a * d];
            } else if (a <= g / 2) {
                re = -pSin[(a - g / 4) * d];
                im = -pSin[(g / 2 - a) * d];
            } else {
                re = -pSin[(3 * g / 4 - a) * d];
                im = pSin[(a - g / 2) * d];
            }
        };
        for (long long k0 = 0; k0 < g / 4; k0 += 4, out += 24)
            for (int lane = 0; lane < 4; ++lane)
                for (int p = 1; p <= 3; ++p)
                    twiddle(p * (k0 + lane), out[8 * (p - 1) + lane], out[8 * (p - 1) + 4 + lane]);
    }
    return t;
}


// Forward: (0.5 cos, 0.5 - 0.5 sin) of 2 pi k / N, the second formed in double.
Nux32f* ownsFFTRealFwdTable_32f(int order, const Nux32f* pSin) {
    return realTable(order, [&](long long k, long long q, Nux32f& c, Nux32f& s) {
        c = 0.5f * pSin[q - k];
        s = Nux32f(0.5 - 0.5 * double(pSin[k]));
    });
}

// Inverse: (cos, -sin) of 2 pi k / N.
Nux32f* ownsFFTRealInvTable_32f(int order, const Nux32f* pSin) {
    return realTable(order, [&](long long k, long long q, Nux32f& c, Nux32f& s) {
        c = pSin[q - k];
        s = -pSin[k];
    });
}
