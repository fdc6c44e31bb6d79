// Kernels of the floating-point sums.  Each path adds in the order that
// defines its result: the accurate paths on the x87 unit (under the caller's
// x87 precision and rounding), the fast path in single-precision lanes per
// block with block results collected on the x87 unit, and the 64f forms in
// double lanes.
#include <algorithm>

#include "core/simd.h"
#include "stats/stats.h"

namespace {

using nuxs::stats::addrBit;
using nuxs::stats::get;
using nuxs::simd::load;

// Eight x87 accumulators over groups of eight floats.  Accumulator a takes
// offset (a + g) mod 8 of group g when Rotate is set (the assignment turns
// by one accumulator per group), offset a otherwise.  Each accumulator adds
// its elements in index order, so the accumulators can be run four at a
// time over a chunk that stays in the L1 cache: the x87 stack holds four
// accumulators and the incoming value without spilling.
template <bool Rotate>
void x87Eight(const float* x, std::size_t groups, long double A[8]) {
    constexpr std::size_t kChunk = 512;  // groups: 16 KB of data
    for (std::size_t g0 = 0; g0 < groups; g0 += kChunk) {
        const std::size_t g1 = std::min(groups, g0 + kChunk);
        for (unsigned half = 0; half < 8; half += 4) {
            long double a0 = A[half], a1 = A[half + 1], a2 = A[half + 2], a3 = A[half + 3];
            for (std::size_t g = g0; g < g1; ++g) {
                const float* p = x + 8 * g;
                const unsigned r = Rotate ? unsigned(g) & 7 : 0;
                a0 += get(p, (half + r) & 7);
                a1 += get(p, (half + 1 + r) & 7);
                a2 += get(p, (half + 2 + r) & 7);
                a3 += get(p, (half + 3 + r) & 7);
            }
            A[half] = a0, A[half + 1] = a1, A[half + 2] = a2, A[half + 3] = a3;
        }
    }
}

long double sum32fAccurate(const float* x, int len) {
    long double A[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    const std::size_t groups = std::size_t(len) / 8;
    x87Eight<true>(x, groups, A);
    // The rest goes to the accumulator the rotation has reached.
    long double& rest = A[(8 - groups % 8) & 7];
    for (std::size_t i = groups * 8; i < std::size_t(len); ++i) rest += get(x, i);
    return ((A[0] + A[4]) + (A[2] + A[6])) + ((A[1] + A[5]) + (A[3] + A[7]));
}

// One block of at most 32768 floats: sixteen single-precision partial sums
// folded into four lanes, then the rest lane by lane; returns (s0, s1) in
// the two low lanes.  Lanes that a partial load does not fill receive +0,
// which leaves every lane value as it is (a lane that starts at +0 never
// becomes -0 except under rounding down, where -0 + +0 stays -0).
template <bool Aligned>
__m128 block32f(const float* p, std::size_t c) {
    __m128 v = _mm_setzero_ps();
    std::size_t i = 0;
    if (c >= 16) {
        __m128 p0 = v, p1 = v, p2 = v, p3 = v;
        for (; c - i >= 16; i += 16) {
            p0 = _mm_add_ps(p0, load<Aligned>(p + i));
            p1 = _mm_add_ps(p1, load<Aligned>(p + i + 4));
            p2 = _mm_add_ps(p2, load<Aligned>(p + i + 8));
            p3 = _mm_add_ps(p3, load<Aligned>(p + i + 12));
        }
        v = _mm_add_ps(_mm_add_ps(p0, p2), _mm_add_ps(p1, p3));
    }
    for (; c - i >= 4; i += 4) v = _mm_add_ps(v, load<Aligned>(p + i));
    if (c - i >= 2) {
        v = _mm_add_ps(v, _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + i))));
        i += 2;
    }
    if (c - i == 1) v = _mm_add_ss(v, _mm_set_ss(get(p, i)));
    return _mm_add_ps(v, _mm_movehl_ps(v, v));  // (V0 + V2, V1 + V3)
}

inline __m128 block32f(const float* p, std::size_t c) {
    return addrBit(p, 3) ? block32f<false>(p, c) : block32f<true>(p, c);
}

constexpr std::size_t kBlock = 32768;

inline float lane(__m128 v, int k) {
    alignas(16) float f[4];
    _mm_store_ps(f, v);
    return f[k];
}

long double sum32fFast(const float* x, int len) {
    long double t = 0;
    const std::size_t n = std::size_t(len);
    if (addrBit(x, 12)) {
        for (std::size_t i = 0; i < n; ++i) t += get(x, i);
        return t;
    }
    std::size_t i = 0;
    for (;; i += kBlock) {
        const std::size_t c = std::min(kBlock, n - i);
        const __m128 s = block32f(x + i, c);
        t = (t + lane(s, 0)) + lane(s, 1);
        if (c < kBlock) break;  // the last block, possibly empty
    }
    return t;
}

void sum32fcAccurate(const Nux32fc* src, int len, double* out) {
    const float* f = reinterpret_cast<const float*>(src);
    long double r = 0, im = 0;
    const std::size_t n = std::size_t(len);
    const std::size_t groups = n / 4;
    if (groups > 0) {
        long double A[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        x87Eight<false>(f, groups, A);
        r = (A[0] + A[4]) + (A[2] + A[6]);
        im = (A[1] + A[5]) + (A[3] + A[7]);
    }
    for (std::size_t k = groups * 4; k < n; ++k) {
        r += get(f, 2 * k);
        im += get(f, 2 * k + 1);
    }
    out[0] = double(r);
    out[1] = double(im);
}

void sum32fcFast(const Nux32fc* src, int len, double* out) {
    const float* f = reinterpret_cast<const float*>(src);
    const std::size_t m = 2 * std::size_t(unsigned(len));
    long double r = 0, im = 0;
    if (addrBit(f, 12)) {
        for (std::size_t i = 0; i < m; i += 2) {
            r += get(f, i);
            im += get(f, i + 1);
        }
    } else {
        // Blocks hold an even number of floats, so lanes 0 and 2 see only
        // real parts and lanes 1 and 3 only imaginary parts.
        for (std::size_t i = 0;; i += kBlock) {
            const std::size_t c = std::min(kBlock, m - i);
            const __m128 s = block32f(f + i, c);
            r += lane(s, 0);
            im += lane(s, 1);
            if (c < kBlock) break;
        }
    }
    out[0] = double(r);
    out[1] = double(im);
}

// ---- 64f ------------------------------------------------------------------------------
template <bool Aligned>
__m128d pairs64f(const double* y, std::size_t m, __m128d a) {
    std::size_t i = 0;
    if (m >= 8) {
        __m128d b = _mm_setzero_pd(), c = b, d = b;
        for (; m - i >= 8; i += 8) {
            a = _mm_add_pd(a, load<Aligned>(y + i));
            b = _mm_add_pd(b, load<Aligned>(y + i + 2));
            c = _mm_add_pd(c, load<Aligned>(y + i + 4));
            d = _mm_add_pd(d, load<Aligned>(y + i + 6));
        }
        a = _mm_add_pd(_mm_add_pd(a, b), _mm_add_pd(c, d));
    }
    for (; m - i >= 2; i += 2) a = _mm_add_pd(a, load<Aligned>(y + i));
    if (m - i == 1) a = _mm_add_sd(a, _mm_set_sd(get(y, i)));
    return a;
}

// Units of two doubles (a complex element, or a shifted pair): four
// accumulators over groups of four units when the units are 16-byte
// aligned, one after another otherwise.
__m128d units64fc(const double* u, std::size_t units, __m128d run) {
    std::size_t k = 0;
    if (addrBit(u, 15)) {
        for (; k < units; ++k) run = _mm_add_pd(run, _mm_loadu_pd(u + 2 * k));
        return run;
    }
    if (units >= 4) {
        __m128d b1 = _mm_setzero_pd(), b2 = b1, b3 = b1;
        for (; units - k >= 4; k += 4) {
            run = _mm_add_pd(run, _mm_load_pd(u + 2 * k));
            b1 = _mm_add_pd(b1, _mm_load_pd(u + 2 * k + 2));
            b2 = _mm_add_pd(b2, _mm_load_pd(u + 2 * k + 4));
            b3 = _mm_add_pd(b3, _mm_load_pd(u + 2 * k + 6));
        }
        run = _mm_add_pd(_mm_add_pd(run, b2), _mm_add_pd(b1, b3));
    }
    for (; k < units; ++k) run = _mm_add_pd(run, _mm_load_pd(u + 2 * k));
    return run;
}

}  // namespace

long double ownsSum_32f(const Nux32f* pSrc, int len, int hint) {
    return hint == 1 ? sum32fFast(pSrc, len) : sum32fAccurate(pSrc, len);
}

void ownsSum_32fc(const Nux32fc* pSrc, int len, double* pSum, int hint) {
    if (hint == 1)
        sum32fcFast(pSrc, len, pSum);
    else
        sum32fcAccurate(pSrc, len, pSum);
}

double ownsSum_64f(const Nux64f* pSrc, int len) {
    std::size_t m = std::size_t(len);
    __m128d a = _mm_setzero_pd();
    const double* y = pSrc;
    if (addrBit(pSrc, 8)) {
        a = _mm_set_sd(get(pSrc));  // (x0, +0)
        ++y;
        --m;
    }
    a = addrBit(y, 15) ? pairs64f<false>(y, m, a) : pairs64f<true>(y, m, a);
    return _mm_cvtsd_f64(_mm_add_sd(_mm_unpackhi_pd(a, a), a));  // lane 1 + lane 0
}

void ownsSum_64fc(const Nux64fc* pSrc, int len, Nux64fc* pSum) {
    const double* f = reinterpret_cast<const double*>(pSrc);
    Nux64fc out;
    if (!addrBit(pSrc, 8)) {
        const __m128d run = units64fc(f, std::size_t(len), _mm_setzero_pd());
        out.re = _mm_cvtsd_f64(run);
        out.im = _mm_cvtsd_f64(_mm_unpackhi_pd(run, run));
    } else {
        // Shifted pairs (im(k), re(k+1)) start 16-byte aligned; the first real
        // part is taken over without an addition, the last imaginary part
        // comes at the end.
        __m128d run = _mm_set_pd(get(f), 0.0);
        run = units64fc(f + 1, std::size_t(len) - 1, run);
        run = _mm_add_sd(run, _mm_set_sd(get(f, 2 * std::ptrdiff_t(len) - 1)));
        out.re = _mm_cvtsd_f64(_mm_unpackhi_pd(run, run));
        out.im = _mm_cvtsd_f64(run);
    }
    nuxs::stats::put(pSum, out);
}
