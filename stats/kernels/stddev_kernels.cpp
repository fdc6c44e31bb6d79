// Kernels of the standard deviations: one pass that forms the sum S and the
// sum of squares Q, then variance = (n*Q - S*S) / (n*(n-1)).
#include <algorithm>
#include <cmath>
#include <type_traits>

#include "core/simd.h"
#include "core/x87.h"
#include "stats/stats.h"

namespace {

using nuxs::stats::addrBit;
using nuxs::stats::get;
using nuxs::simd::load;

// Every addition on the x87 unit: even and odd positions in separate sums.
void moments32fAccurate(const float* x, std::size_t n, long double& S, long double& Q) {
    // Four running totals with even and odd positions apart; the order of these additions fixes
    // how the result rounds, so regrouping them can change its last bits.
    long double se = 0, so = 0, qe = 0, qo = 0;
    std::size_t i = 0;
    for (; n - i >= 4; i += 4) {
        // A float has 24 significant bits, so its square needs at most 48 and fits the 64 of the
        // extended format. At that precision only the additions round.
        const long double g0 = get(x, i), g1 = get(x, i + 1), g2 = get(x, i + 2), g3 = get(x, i + 3);
        se += g0;
        so += g1;
        se += g2;
        so += g3;
        qe += g0 * g0;
        qo += g1 * g1;
        qe += g2 * g2;
        qo += g3 * g3;
    }
    // The up to three elements left over go straight onto the joined totals, not into the even and
    // odd sums. With n = 10, positions 8 and 9 take this path.
    S = se + so;
    Q = qe + qo;
    for (; i < n; ++i) {
        const long double v = get(x, i);
        S += v;
        Q += v * v;
    }
}

// One block of the fast path in single-precision lanes: U sums, W squares.
template <bool Aligned>
void block32f(const float* p, std::size_t c, bool last, long double& S, long double& Q) {
    __m128 u = _mm_setzero_ps(), w = u;
    std::size_t j = 0;
    // A last block of exactly 16 floats skips this loop and takes four passes of the next one.
    // There each register of squares is added to w by itself, while here squares are paired first,
    // so the two ways can round differently.
    if (!last || c > 16) {
        for (; c - j >= 16; j += 16) {
            const __m128 g0 = load<Aligned>(p + j), g1 = load<Aligned>(p + j + 4);
            const __m128 g2 = load<Aligned>(p + j + 8), g3 = load<Aligned>(p + j + 12);
            u = _mm_add_ps(u, g0);
            u = _mm_add_ps(u, g1);
            u = _mm_add_ps(u, g2);
            u = _mm_add_ps(u, g3);
            w = _mm_add_ps(w, _mm_add_ps(_mm_mul_ps(g1, g1), _mm_mul_ps(g0, g0)));
            w = _mm_add_ps(w, _mm_add_ps(_mm_mul_ps(g3, g3), _mm_mul_ps(g2, g2)));
        }
    }
    // Only the last block has a rest; lanes a partial load leaves empty get +0,
    // which changes no lane value.
    for (; c - j >= 4; j += 4) {
        const __m128 g = load<Aligned>(p + j);
        u = _mm_add_ps(u, g);
        w = _mm_add_ps(w, _mm_mul_ps(g, g));
    }
    // At most three floats remain. The 8-byte load reads just two of them, so nothing past the end
    // of the vector is touched.
    if (c - j >= 2) {
        const __m128 g = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + j)));
        u = _mm_add_ps(u, g);
        w = _mm_add_ps(w, _mm_mul_ps(g, g));
        j += 2;
    }
    if (c - j == 1) {
        const __m128 g = _mm_set_ss(get(p, j));
        u = _mm_add_ss(u, g);
        w = _mm_add_ss(w, _mm_mul_ss(g, g));
    }
    // (l1 + l3) + (l0 + l2)
    const __m128 su = _mm_add_ps(u, _mm_movehl_ps(u, u)), sw = _mm_add_ps(w, _mm_movehl_ps(w, w));
    // The block's lanes collapse to one value each for S and Q, which add up in long double. Lanes
    // restart at zero with each block, so in a full block a lane takes only 256 values before it
    // is widened.
    alignas(16) float fu[4], fw[4];
    _mm_store_ps(fu, su);
    _mm_store_ps(fw, sw);
    S += fu[1] + fu[0];
    Q += fw[1] + fw[0];
}

// Up to 8 elements are summed one by one in long double. Longer vectors do that only up to a
// 16-byte boundary and then go through block32f, which adds to S and Q and so needs them zeroed
// first.
void moments32fFast(const float* x, std::size_t n, long double& S, long double& Q) {
    S = 0;
    Q = 0;
    std::size_t i = 0;
    auto one = [&](std::size_t k) {
        const long double v = get(x, k);
        S += v;
        Q += v * v;
    };
    if (n <= 8) {
        for (; i < n; ++i) one(i);
        return;
    }
    // Takes at most three elements, as each step moves the address by 4 bytes. An address ending
    // in hex 4 reaches the boundary after three.
    for (; i < n && addrBit(x + i, 12); ++i) one(i);
    // A pointer that is not a multiple of 4 never reaches a 16-byte boundary, so it needs
    // unaligned loads throughout. A full block is 4096 bytes, so the answer holds for every block.
    const bool aligned = !addrBit(x + i, 3);
    constexpr std::size_t kBlock = 1024;
    // With 2500 elements left the blocks are 1024, 1024 and 452, and only the 452 counts as last.
    // A length that divides evenly has no last block.
    while (i < n) {
        const std::size_t c = n - i >= kBlock ? kBlock : n - i;
        const bool last = c < kBlock;
        if (aligned)
            block32f<true>(x + i, c, last, S, Q);
        else
            block32f<false>(x + i, c, last, S, Q);
        i += c;
    }
}

}  // namespace

// Needs len of at least 2, since the divisor (ln - 1) * ln is zero for a single element. A hint of
// 1 selects the single-precision lanes, any other value the x87 sums.
void ownsStdDev_32f(const Nux32f* pSrc, int len, Nux32f* pStdDev, int hint) {
    const std::size_t n = std::size_t(len);
    long double S, Q;
    if (hint == 1)
        moments32fFast(pSrc, n, S, Q);
    else
        moments32fAccurate(pSrc, n, S, Q);
    const long double ln = (long double)len;
    // For 1, 2, 3, 4: S = 10 and Q = 30, so d = 120 - 100 = 20, v = 20 / 12 and the result is
    // about 1.29.
    const long double d = ln * Q - S * S;
    const long double v = d / ((ln - 1) * ln);
    // A variance below zero (cancellation) or -0 gives +0; a NaN variance
    // (an infinite or NaN element) stays NaN.
    const float r = v == v && std::signbit(double(v)) ? 0.0f : nuxs::x87::toFloat(__builtin_sqrtl(v));
    nuxs::stats::put(pStdDev, r);
}

void ownsStdDev_64f(const Nux64f* pSrc, int len, Nux64f* pStdDev) {
    const double* x = pSrc;
    std::size_t n = std::size_t(len);
    // a and b collect the elements, c and d their squares, two lanes each.
    __m128d a = _mm_setzero_pd(), b = a, c = a, d = a;
    // Taking one element first moves x from an 8-byte to a 16-byte boundary. Only n shrinks; len
    // keeps the full count for the final formula.
    if (addrBit(x, 8)) {
        const __m128d v = _mm_set_sd(get(x));
        a = _mm_add_sd(a, v);
        c = _mm_add_sd(c, _mm_mul_sd(v, v));
        ++x;
        --n;
    }
    // The argument's type carries the alignment, so the kind of load is fixed at compile time. The
    // lambda works by reference on the four accumulators and on x and n as the step above left
    // them.
    auto run = [&](auto aligned) {
        constexpr bool Al = decltype(aligned)::value;
        std::size_t i = 0;
        for (; n - i >= 8; i += 8) {
            const __m128d y0 = load<Al>(x + i), y1 = load<Al>(x + i + 2);
            const __m128d y2 = load<Al>(x + i + 4), y3 = load<Al>(x + i + 6);
            a = _mm_add_pd(a, y0);
            b = _mm_add_pd(b, y1);
            a = _mm_add_pd(a, y2);
            b = _mm_add_pd(b, y3);
            c = _mm_add_pd(c, _mm_add_pd(_mm_mul_pd(y0, y0), _mm_mul_pd(y1, y1)));
            d = _mm_add_pd(d, _mm_add_pd(_mm_mul_pd(y2, y2), _mm_mul_pd(y3, y3)));
        }
        // At most seven elements remain, so the steps of 4, 2 and 1 run at most once each.
        if (n - i >= 4) {
            const __m128d t0 = load<Al>(x + i), t1 = load<Al>(x + i + 2);
            a = _mm_add_pd(a, t0);
            b = _mm_add_pd(b, t1);
            c = _mm_add_pd(c, _mm_mul_pd(t0, t0));
            d = _mm_add_pd(d, _mm_mul_pd(t1, t1));
            i += 4;
        }
        if (n - i >= 2) {
            const __m128d t = load<Al>(x + i);
            a = _mm_add_pd(a, t);
            c = _mm_add_pd(c, _mm_mul_pd(t, t));
            i += 2;
        }
        if (n - i == 1) {
            const __m128d t = _mm_set_sd(get(x, i));
            a = _mm_add_sd(a, t);
            c = _mm_add_sd(c, _mm_mul_sd(t, t));
        }
    };
    if (addrBit(x, 15))
        run(std::false_type());
    else
        run(std::true_type());
    alignas(16) double av[2], bv[2], cv[2], dv[2];
    _mm_store_pd(av, a);
    _mm_store_pd(bv, b);
    _mm_store_pd(cv, c);
    _mm_store_pd(dv, d);
    // Equal lanes are joined first, then lane 0 with lane 1; S follows the same order.
    const double Q = (cv[0] + dv[0]) + (cv[1] + dv[1]);
    const double S = (av[0] + bv[0]) + (av[1] + bv[1]);
    const double dn = double(len);
    double diff = Q * dn - S * S;
    // Cancellation below zero gives 0; NaN (an infinite or NaN element) stays NaN.
    if (diff == diff && !(diff > 0)) diff = 0;
    nuxs::stats::put(pStdDev, std::sqrt(diff / (dn * (dn - 1))));
}

// Exact S and Q of a 16s vector: pair sums into 32-bit lanes for S, pair sums
// of squares (up to 2^31, so read unsigned) widened at once for Q.
void ownsMoments_16s(const Nux16s* x, int len, std::int64_t* pS, std::uint64_t* pQ) {
    const std::size_t n = std::size_t(len);
    const __m128i ones = _mm_set1_epi16(1), zero = _mm_setzero_si128();
    std::int64_t S = 0;
    __m128i q = zero;
    std::size_t i = 0;
    while (n - i >= 8) {
        // A chunk of 65536 elements is 8192 passes. Each adds at most 65536 in magnitude to a
        // lane, so a lane stays within 2^29 and cannot overflow. The mask rounds the rest down to
        // whole groups of 8.
        const std::size_t end = i + std::min<std::size_t>(65536, (n - i) & ~std::size_t(7));
        __m128i s = zero;
        for (; i < end; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i));
            s = _mm_add_epi32(s, _mm_madd_epi16(v, ones));
            const __m128i sq = _mm_madd_epi16(v, v);
            // Interleaving with zero widens without a sign, so a pair of -32768 counts as +2^31.
            // The 64-bit lanes need no chunking: an int length times 2^30 stays below 2^61.
            q = _mm_add_epi64(q, _mm_add_epi64(_mm_unpacklo_epi32(sq, zero), _mm_unpackhi_epi32(sq, zero)));
        }
        alignas(16) std::int32_t l[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(l), s);
        // The cast on the first lane makes the whole chain of additions 64-bit.
        S += std::int64_t(l[0]) + l[1] + l[2] + l[3];
    }
    alignas(16) std::uint64_t ql[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(ql), q);
    std::uint64_t Q = ql[0] + ql[1];
    for (; i < n; ++i) {
        const std::int32_t v = get(x, i);
        S += v;
        Q += std::uint64_t(v * v);
    }
    *pS = S;
    *pQ = Q;
}
