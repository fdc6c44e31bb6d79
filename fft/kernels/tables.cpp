// Tables of the floating-point contexts: bit reversal (sequential and
// pair-list forms, shared by every element type), and for both precisions
// the quarter-wave sine table, the radix-4 twiddle table and the real split
// tables.  Every trigonometric value comes from the sine table; the other
// tables copy its entries (or their negations) so that each twiddle is
// rounded once; only the forward split table does arithmetic of its own (a
// product by 0.5, exact, and one sum rounded in double, then to T).
//
// The twiddle and split tables are laid out in blocks of W = 16 / sizeof(T)
// values, one register of the kernels (four floats, two doubles).
#include <climits>
#include <cmath>

#include "fft/fft64f.h"

namespace {

template <class T>
T* allocate(long long count) {
    const long long bytes = count * (long long)sizeof(T);
    if (bytes > INT_MAX) return nullptr;
    return static_cast<T*>(static_cast<void*>(nuxsMalloc_8u(int(bytes))));
}

template <class T>
constexpr long long kW = 16 / sizeof(T);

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

// A bit-reversal table of M + 1 entries, M = 2^(order - 2): entries 0 and M
// are 0, fill(t, M) writes the others (when M > 1).
template <class Fill>
Nux32s* bitRevTable(int order, Fill&& fill) {
    const unsigned m = order >= 2 ? 1u << (order - 2) : 0;
    Nux32s* t = allocate<Nux32s>(m + 1);
    if (t == nullptr) return nullptr;
    t[0] = 0;
    if (m == 0) return t;
    fill(t, m);
    t[m] = 0;
    return t;
}

// sin(2*pi*i/N), i = 0..N/4: the sine up to the octant, the cosine of the
// complement above.
template <class T>
T* sineTable(int order) {
    const long long n = 1ll << order;
    const long long q = n / 4, e = n / 8;
    T* t = allocate<T>(q + 1);
    if (t == nullptr) return nullptr;
    const double step = 6.283185307179586 / double(n);
    for (long long i = 0; i <= e; ++i) t[i] = T(std::sin(double(i) * step));
    for (long long i = e + 1; i <= q; ++i) t[i] = T(std::cos(double(q - i) * step));
    return t;
}

// Per radix-4 stage of length G (from 16 or 32 up to N), per block of W
// butterflies k, the W values cos then the W values -sin of k, 2k and 3k
// times 2*pi/G.
template <class T>
T* twiddleRadix4(int order, const T* pSin, int sinOrder) {
    constexpr long long W = kW<T>;
    const long long n = 1ll << order;
    T* t = allocate<T>(n > 8 ? 2 * n : 2);
    if (t == nullptr || order <= 3) return t;
    T* out = t;
    for (int l = 4 + (order & 1); l <= order; l += 2) {
        const long long g = 1ll << l, d = 1ll << (sinOrder - l);
        // e^(-2*pi*i*a/G) from the quarter wave, by the octant of a
        // (boundaries as the kernels' reference values have them: a = G/4
        // stays in the first quadrant).
        auto twiddle = [&](long long a, T& re, T& im) {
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
        for (long long k0 = 0; k0 < g / 4; k0 += W, out += 6 * W)
            for (long long lane = 0; lane < W; ++lane)
                for (int p = 1; p <= 3; ++p)
                    twiddle(p * (k0 + lane), out[2 * W * (p - 1) + lane], out[2 * W * (p - 1) + W + lane]);
    }
    return t;
}

// Real split tables: N/4 coefficient pairs for k = 1..N/4 in blocks of W
// k, the W first components then the W second components.
template <class T, class Pair>
T* realTable(int order, Pair&& pair) {
    constexpr long long W = kW<T>;
    const long long q = (1ll << order) / 4;
    T* t = allocate<T>(2 * q);
    if (t == nullptr) return nullptr;
    for (long long k = 1; k <= q; ++k) {
        T* b = t + 2 * W * ((k - 1) / W) + (k - 1) % W;
        pair(k, q, b[0], b[W]);
    }
    return t;
}

// Forward: (0.5 cos, 0.5 - 0.5 sin) of 2 pi k / N.
template <class T>
T* realFwdTable(int order, const T* pSin) {
    return realTable<T>(order, [&](long long k, long long q, T& c, T& s) {
        c = T(0.5) * pSin[q - k];
        s = T(0.5 - 0.5 * double(pSin[k]));
    });
}

// Inverse: (cos, -sin) of 2 pi k / N.
template <class T>
T* realInvTable(int order, const T* pSin) {
    return realTable<T>(order, [&](long long k, long long q, T& c, T& s) {
        c = pSin[q - k];
        s = -pSin[k];
    });
}

}  // namespace

Nux32s* ownsFFTAllocTable2_32f(int order) {
    return bitRevTable(order, [](Nux32s* t, unsigned m) {
        forReversed(m, [&](unsigned i, unsigned j) { t[i] = Nux32s(2 * j); });
    });
}

Nux32s* ownsFFTAllocTable_32f(int order) {
    return bitRevTable(order, [](Nux32s* t, unsigned m) {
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
    });
}

Nux32f* ownsFFTTwiddles_32f(int order) { return sineTable<Nux32f>(order); }
Nux64f* ownsFFTSinTable_64f(int order) { return sineTable<Nux64f>(order); }
Nux32f* ownsFFTTwiddleRadix4_32f(int order, const Nux32f* pSin, int sinOrder) {
    return twiddleRadix4(order, pSin, sinOrder);
}
Nux64f* ownsFFTTwiddleRadix4_64f(int order, const Nux64f* pSin, int sinOrder) {
    return twiddleRadix4(order, pSin, sinOrder);
}
Nux32f* ownsFFTRealFwdTable_32f(int order, const Nux32f* pSin) { return realFwdTable(order, pSin); }
Nux64f* ownsFFTRealFwdTable_64f(int order, const Nux64f* pSin) { return realFwdTable(order, pSin); }
Nux32f* ownsFFTRealInvTable_32f(int order, const Nux32f* pSin) { return realInvTable(order, pSin); }
Nux64f* ownsFFTRealInvTable_64f(int order, const Nux64f* pSin) { return realInvTable(order, pSin); }
