// Floating-point division kernels.
//
//   element routes     exact: IEEE quotients, complex ones in double precision
//   32f blocks of 8    r1 = (r + r) - (x*r)*r from the 12-bit estimate, q = r1*y
//   32fc blocks of 4   the same on n = |x|^2, numerators in single precision
//   64f, 64fc blocks   IEEE divisions
//   DivC complex       1/n once per call, then products
//   DivCRev 32f        the estimate on blocks of 4
//
// A block whose divisors hold a zero, or (estimate routes) a divisor the
// estimate cannot serve, is divided by the element route: the estimate gives
// NaN for infinite and subnormal divisors and loses tiny quotients of large
// ones, which the exact route does not.  One compare per register (on x*r,
// which the Newton step forms anyway) keeps vectors without such divisors in
// the fast loop.  Complex elements whose squared magnitude or numerator
// products leave the normal range of their precision, which the plain formula
// turns into infinities, NaNs, zeros or lost digits although the quotient is
// an ordinary number, are divided by a route that first scales divisor and
// dividend by powers of two; in a block only those elements are recomputed,
// so every other element keeps the bits of the block formula.
#include "arith/kernels/div_float.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <type_traits>

#include "core/simd.h"

namespace {

using namespace nuxs::arith;
using nuxs::simd::load;

// The quotient (c, d) / (a, b) in double precision where the plain formula
// would leave the normal range (in n = a^2 + b^2 or a numerator product)
// although the divisor is not zero: an infinite divisor part gives signed
// zeros for a finite dividend, NaNs come out as NaN, and otherwise divisor
// and (finite, nonzero) dividend are brought to magnitude ~1 by exact powers
// of two, divided, and the quotient scaled back once.
void wideQuotient(double a, double b, double c, double d, double& re, double& im) {
    if (std::isinf(a) || std::isinf(b)) {
        if (std::isfinite(c) && std::isfinite(d)) {
            const double ua = std::copysign(std::isinf(a) ? 1.0 : 0.0, a);
            const double ub = std::copysign(std::isinf(b) ? 1.0 : 0.0, b);
            re = 0.0 * (ua * c + ub * d);
            im = 0.0 * (ua * d - ub * c);
        } else {
            re = im = __builtin_nan("");
        }
        return;
    }
    if (std::isnan(a) || std::isnan(b)) {
        re = im = __builtin_nan("");
        return;
    }
    const int e = std::ilogb(std::fmax(std::fabs(a), std::fabs(b)));
    const double big = std::fmax(std::fabs(c), std::fabs(d));
    const int f = big > 0 && big <= DBL_MAX ? std::ilogb(big) : 0;
    const double sa = std::scalbn(a, -e), sb = std::scalbn(b, -e);
    const double sc = std::scalbn(c, -f), sd = std::scalbn(d, -f);
    const double n = sa * sa + sb * sb;
    re = std::scalbn((sa * sc + sb * sd) / n, f - e);
    im = std::scalbn((sa * sd - sb * sc) / n, f - e);
}

inline bool normalAndFinite(double n) { return n >= DBL_MIN && n <= DBL_MAX; }
inline bool normalAndFinite(float n) { return n >= FLT_MIN && n <= FLT_MAX; }

// The product u*v of two finite factors leaves the normal range: it
// overflows, or comes out subnormal or zero although neither factor is zero.
// (Infinite and NaN factors follow IEEE arithmetic and are not counted.)
template <class S> inline bool productLeaves(S u, S v) {
    const S p = std::fabs(u * v);
    if (p > std::numeric_limits<S>::max()) return std::isfinite(u) && std::isfinite(v);
    return p < std::numeric_limits<S>::min() && u != 0 && v != 0;
}
// Some product of the numerators of (c, d) / (a, b) leaves the normal range.
template <class S> inline bool numeratorLeaves(S a, S b, S c, S d) {
    return productLeaves(a, c) || productLeaves(b, d) || productLeaves(a, d) || productLeaves(b, c);
}

// The quick test of a complex block: every part of its registers is zero or
// has a magnitude within [lo, hi].  The bounds are chosen so that every
// numerator product is then zero or normal, no numerator sum overflows and
// no quotient leaves the range; a block that fails it (or holds a NaN or an
// infinity) takes the careful per-element test.
inline __m128 zeroOrWithin(__m128 v, __m128 lo, __m128 hi) {
    const __m128 a = _mm_andnot_ps(_mm_set1_ps(-0.0f), v);
    return _mm_or_ps(_mm_cmpeq_ps(a, _mm_setzero_ps()), _mm_and_ps(_mm_cmpge_ps(a, lo), _mm_cmple_ps(a, hi)));
}
inline __m128d zeroOrWithin(__m128d v, __m128d lo, __m128d hi) {
    const __m128d a = _mm_andnot_pd(_mm_set1_pd(-0.0), v);
    return _mm_or_pd(_mm_cmpeq_pd(a, _mm_setzero_pd()), _mm_and_pd(_mm_cmpge_pd(a, lo), _mm_cmple_pd(a, hi)));
}
inline bool allLanes(__m128 m) { return _mm_movemask_ps(m) == 0xF; }
inline bool allLanes(__m128d m) { return _mm_movemask_pd(m) == 0x3; }
inline __m128 both(__m128 a, __m128 b) { return _mm_and_ps(a, b); }
inline __m128d both(__m128d a, __m128d b) { return _mm_and_pd(a, b); }

// Parts within 2^-63..2^63 (single) or 2^-511..2^511 (double) of divisor and
// dividend give products within the normal range, sums below its top, a
// squared magnitude from the smallest normal up (unless the divisor is zero)
// and quotients of magnitude at most 2 |y| / |x| <= 2^127 (2^1023).
inline void moderateBounds(__m128& lo, __m128& hi) { lo = _mm_set1_ps(0x1p-63f), hi = _mm_set1_ps(0x1p63f); }
inline void moderateBounds(__m128d& lo, __m128d& hi) { lo = _mm_set1_pd(0x1p-511), hi = _mm_set1_pd(0x1p511); }
template <class V> inline bool moderateParts(V x0, V x1, V y0, V y1) {
    V lo, hi;
    moderateBounds(lo, hi);
    return allLanes(both(both(zeroOrWithin(x0, lo, hi), zeroOrWithin(x1, lo, hi)),
                         both(zeroOrWithin(y0, lo, hi), zeroOrWithin(y1, lo, hi))));
}

// Lanes of products p = u*v that fell below the normal range although
// neither factor is zero (uZero, vZero: the factors' zero lanes).  NaN
// products are not counted.
inline int underflowed(__m128 p, __m128 uZero, __m128 vZero) {
    const __m128 tiny = _mm_cmplt_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), p), _mm_set1_ps(FLT_MIN));
    return _mm_movemask_ps(_mm_andnot_ps(_mm_or_ps(uZero, vZero), tiny));
}
inline int underflowed(__m128d p, __m128d uZero, __m128d vZero) {
    const __m128d tiny = _mm_cmplt_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), p), _mm_set1_pd(DBL_MIN));
    return _mm_movemask_pd(_mm_andnot_pd(_mm_or_pd(uZero, vZero), tiny));
}

// Bit k set where lane k holds an infinity or a NaN.
inline int nonFinite(__m128 v) {
    const __m128i e = _mm_set1_epi32(0x7F800000);
    return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(_mm_castps_si128(v), e), e)));
}
inline int nonFinite(__m128d v) {
    return _mm_movemask_pd(_mm_cmpnle_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), v), _mm_set1_pd(DBL_MAX)));
}
// A four-lane mask of interleaved complex data widened to whole elements.
inline int wholeElements(int m) { return ((m & 3) ? 3 : 0) | ((m & 12) ? 12 : 0); }
// One bit per complex element (four of them in two registers of interleaved data).
inline int perElement(int m0, int m1) {
    return ((m0 & 3) ? 1 : 0) | ((m0 & 12) ? 2 : 0) | ((m1 & 3) ? 4 : 0) | ((m1 & 12) ? 8 : 0);
}


// Aligned block routines write results of at least this many bytes with
// non-temporal stores (no read-for-ownership of lines nobody reads soon).
constexpr std::size_t kStreamFromBytes = std::size_t(512) * 1024;

template <bool Stream> inline void put(float* p, __m128 v) {
    if constexpr (Stream) _mm_stream_ps(p, v);
    else _mm_store_ps(p, v);
}
template <bool Stream> inline void put(double* p, __m128d v) {
    if constexpr (Stream) _mm_stream_pd(p, v);
    else _mm_store_pd(p, v);
}
inline void putu(float* p, __m128 v) { _mm_storeu_ps(p, v); }
inline void putu(double* p, __m128d v) { _mm_storeu_pd(p, v); }

// How a block routine stores: unaligned, aligned, or aligned and streaming.
enum class Out { U, A, S };

template <Out O, class S, class V> inline void out(S* p, V v) {
    if constexpr (O == Out::U) putu(p, v);
    else put<O == Out::S>(p, v);
}

// Streaming only pays for results that leave the cache anyway, and never in place.
inline bool streams(std::size_t bytes, const void* d, std::initializer_list<const void*> srcs) {
    if (bytes < kStreamFromBytes) return false;
    for (const void* s : srcs)
        if (s == d) return false;
    return true;
}

// A block of `count` scalars of exact results by the element route `safe`
// (scalar pointers, count in its own elements): written in place, or through
// a small buffer when the block routine streams, so that a line is written by
// one kind of store only.  Arguments by value keep the caller's loop state in
// registers.
template <Out O, class S, class Safe>
inline int exactBlock(S* d, std::size_t count, const S* x, const S* y, Safe safe) {
    if constexpr (O == Out::S) {
        alignas(16) S t[8];
        const int st = safe(x, y, t, count);
        for (std::size_t k = 0; k < count * sizeof(S) / 16; ++k)
            _mm_stream_si128(reinterpret_cast<__m128i*>(d) + k, _mm_load_si128(reinterpret_cast<const __m128i*>(t) + k));
        return st;
    } else {
        return safe(x, y, d, count);
    }
}

// The element routes on scalar pointers, counted in their own elements.
inline int safe32fc(const float* x, const float* y, float* d, std::size_t count) {
    return ownsDivSafe_32fc(reinterpret_cast<const Nux32fc*>(x), reinterpret_cast<const Nux32fc*>(y),
                            reinterpret_cast<Nux32fc*>(d), int(count / 2));
}
inline int safe64fc(const double* x, const double* y, double* d, std::size_t count) {
    return ownsDivSafe_64fc(reinterpret_cast<const Nux64fc*>(x), reinterpret_cast<const Nux64fc*>(y),
                            reinterpret_cast<Nux64fc*>(d), int(count / 2));
}

// ---- 32f ---------------------------------------------------------------------------------
template <bool A, Out O>
int div32f(const float* x, const float* y, float* d, std::size_t n) {
    int st = 0;
    for (std::size_t i = 0; i < n; i += 8) {
        __m128 h0, h1;
        const __m128 r0 = rcpNewton(load<A>(x + i), h0), r1 = rcpNewton(load<A>(x + i + 4), h1);
        if (!allHeld(h0, h1)) {
            st |= exactBlock<O>(d + i, 8, x + i, y + i, ownsDivSafe_32f);
            continue;
        }
        out<O>(d + i, _mm_mul_ps(r0, load<A>(y + i)));
        out<O>(d + i + 4, _mm_mul_ps(r1, load<A>(y + i + 4)));
    }
    if constexpr (O == Out::S) _mm_sfence();
    return st;
}

// ---- 64f ---------------------------------------------------------------------------------
template <bool A, Out O>
int div64f(const double* x, const double* y, double* d, std::size_t n) {
    int st = 0;
    const __m128d zero = _mm_setzero_pd();
    for (std::size_t i = 0; i < n; i += 4) {
        const __m128d x0 = load<A>(x + i), x1 = load<A>(x + i + 2);
        if (_mm_movemask_pd(_mm_or_pd(_mm_cmpeq_pd(x0, zero), _mm_cmpeq_pd(x1, zero)))) {
            st |= exactBlock<O>(d + i, 4, x + i, y + i, ownsDivSafe_64f);
            continue;
        }
        out<O>(d + i, _mm_div_pd(load<A>(y + i), x0));
        out<O>(d + i + 2, _mm_div_pd(load<A>(y + i + 2), x1));
    }
    if constexpr (O == Out::S) _mm_sfence();
    return st;
}

// ---- complex blocks -------------------------------------------------------------------------
inline __m128 swapParts(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)); }
inline __m128d swapParts(__m128d v) { return _mm_shuffle_pd(v, v, 1); }

// Writes two registers of complex results of which the elements in `bad`
// (bit k: the k-th complex element) are replaced by `redo(k, t)`, which
// writes that element's parts into t; the others keep the block's bits.
// Through a small buffer, so that a streamed line is written by one kind of
// store only.
template <Out O, class S, class V, class Redo>
inline void putPatched(S* d, V o0, V o1, int bad, Redo redo) {
    constexpr std::size_t kStep = 16 / sizeof(S);
    if (!bad) {
        out<O>(d, o0);
        out<O>(d + kStep, o1);
        return;
    }
    alignas(16) S t[2 * kStep];
    nuxs::simd::store<true>(t, o0);
    nuxs::simd::store<true>(t + kStep, o1);
    for (int k = 0; bad; ++k, bad >>= 1)
        if (bad & 1) redo(k, t + 2 * k);
    out<O>(d, load<true>(t));
    out<O>(d + kStep, load<true>(t + kStep));
}

// ---- 32fc: two registers hold four complex divisors ---------------------------------------
// One block of the 32fc formula: divisors, dividends, the numerator
// products, quotients and the lanes where the estimate held.
struct Block32fc {
    __m128 x0, x1, y0, y1, p0, p1, s0, s1, qr, qi, held;
};
// The elements of a block the formula cannot give: n outside the
// estimate's reach, a numerator that overflowed (a quotient that is not
// finite although its dividend is) or a numerator product that underflowed.
// Out of line: only blocks with extreme or special parts come here.
[[gnu::noinline]] int badElements(const Block32fc& b) {
    const __m128 zero = _mm_setzero_ps();
    const __m128 zx0 = _mm_cmpeq_ps(b.x0, zero), zx1 = _mm_cmpeq_ps(b.x1, zero);
    const __m128 zy0 = _mm_cmpeq_ps(b.y0, zero), zy1 = _mm_cmpeq_ps(b.y1, zero);
    int bad = ~_mm_movemask_ps(b.held) & 0xF;
    bad |= (nonFinite(b.qr) | nonFinite(b.qi)) & ~perElement(nonFinite(b.y0), nonFinite(b.y1));
    bad |= perElement(underflowed(b.p0, zx0, zy0) | underflowed(b.s0, zx0, swapParts(zy0)),
                      underflowed(b.p1, zx1, zy1) | underflowed(b.s1, zx1, swapParts(zy1)));
    return bad;
}

template <bool A, Out O>
int div32fc(const float* x, const float* y, float* d, std::size_t n) {
    int st = 0;
    const __m128 zero = _mm_setzero_ps();
    for (std::size_t i = 0; i < 2 * n; i += 8) {
        const __m128 x0 = load<A>(x + i), x1 = load<A>(x + i + 4);
        if (complexBlockHasZeros(unsigned(_mm_movemask_ps(_mm_cmpeq_ps(x0, zero)) | _mm_movemask_ps(_mm_cmpeq_ps(x1, zero))))) {
            st |= exactBlock<O>(d + i, 8, x + i, y + i, safe32fc);
            continue;
        }
        // n = re*re + im*im per element, each square rounded, then the sum.
        const __m128 nn = _mm_hadd_ps(_mm_mul_ps(x0, x0), _mm_mul_ps(x1, x1));
        __m128 held;
        const __m128 r1 = rcpNewton(nn, held);
        const __m128 y0 = load<A>(y + i), y1 = load<A>(y + i + 4);
        const __m128 p0 = _mm_mul_ps(y0, x0), p1 = _mm_mul_ps(y1, x1);                        // y.re*x.re, y.im*x.im
        const __m128 s0 = _mm_mul_ps(swapParts(y0), x0), s1 = _mm_mul_ps(swapParts(y1), x1);  // y.im*x.re, y.re*x.im
        const __m128 qr = _mm_mul_ps(_mm_hadd_ps(p0, p1), r1), qi = _mm_mul_ps(_mm_hsub_ps(s0, s1), r1);
        const int bad = allHeld(held) && moderateParts(x0, x1, y0, y1)
                            ? 0
                            : badElements(Block32fc{x0, x1, y0, y1, p0, p1, s0, s1, qr, qi, held});
        putPatched<O>(d + i, _mm_unpacklo_ps(qr, qi), _mm_unpackhi_ps(qr, qi), bad, [&](int k, float* t) {
            st |= safe32fc(x + i + 2 * k, y + i + 2 * k, t, 2);
        });
    }
    if constexpr (O == Out::S) _mm_sfence();
    return st;
}

// ---- 64fc: one register per complex divisor, two per block ---------------------------------
struct Block64fc {
    __m128d x0, x1, y0, y1, p0, p1, s0, s1, qr, qi, nn;
};
// The elements of a block the formula cannot give: n out of the normal
// range, a numerator that overflowed, or a numerator product that underflowed.
[[gnu::noinline]] int badElements(const Block64fc& b) {
    const __m128d zero = _mm_setzero_pd();
    const __m128d zx0 = _mm_cmpeq_pd(b.x0, zero), zx1 = _mm_cmpeq_pd(b.x1, zero);
    const __m128d zy0 = _mm_cmpeq_pd(b.y0, zero), zy1 = _mm_cmpeq_pd(b.y1, zero);
    const __m128d normal = _mm_and_pd(_mm_cmpge_pd(b.nn, _mm_set1_pd(DBL_MIN)), _mm_cmple_pd(b.nn, _mm_set1_pd(DBL_MAX)));
    const int yBad = (nonFinite(b.y0) ? 1 : 0) | (nonFinite(b.y1) ? 2 : 0);
    int bad = (~_mm_movemask_pd(normal) & 3) | ((nonFinite(b.qr) | nonFinite(b.qi)) & ~yBad);
    if (underflowed(b.p0, zx0, zy0) | underflowed(b.s0, zx0, swapParts(zy0))) bad |= 1;
    if (underflowed(b.p1, zx1, zy1) | underflowed(b.s1, zx1, swapParts(zy1))) bad |= 2;
    return bad;
}

template <bool A, Out O>
int div64fc(const double* x, const double* y, double* d, std::size_t n) {
    int st = 0;
    const __m128d zero = _mm_setzero_pd();
    for (std::size_t i = 0; i < 2 * n; i += 4) {
        const __m128d x0 = load<A>(x + i), x1 = load<A>(x + i + 2);
        if (complexBlockHasZeros(unsigned(_mm_movemask_pd(_mm_cmpeq_pd(x0, zero)) | _mm_movemask_pd(_mm_cmpeq_pd(x1, zero))))) {
            st |= exactBlock<O>(d + i, 4, x + i, y + i, safe64fc);
            continue;
        }
        const __m128d nn = _mm_hadd_pd(_mm_mul_pd(x0, x0), _mm_mul_pd(x1, x1));
        const __m128d y0 = load<A>(y + i), y1 = load<A>(y + i + 2);
        const __m128d p0 = _mm_mul_pd(y0, x0), p1 = _mm_mul_pd(y1, x1);
        const __m128d s0 = _mm_mul_pd(swapParts(y0), x0), s1 = _mm_mul_pd(swapParts(y1), x1);
        const __m128d qr = _mm_div_pd(_mm_hadd_pd(p0, p1), nn), qi = _mm_div_pd(_mm_hsub_pd(s0, s1), nn);
        const int bad = moderateParts(x0, x1, y0, y1) ? 0 : badElements(Block64fc{x0, x1, y0, y1, p0, p1, s0, s1, qr, qi, nn});
        putPatched<O>(d + i, _mm_unpacklo_pd(qr, qi), _mm_unpackhi_pd(qr, qi), bad, [&](int k, double* t) {
            st |= safe64fc(x + i + 2 * k, y + i + 2 * k, t, 2);
        });
    }
    if constexpr (O == Out::S) _mm_sfence();
    return st;
}

// ---- complex constant divisors: ((a*c + b*d)*inv, (b*c - a*d)*inv) ---------------------------
// The constant's registers and one register of quotients with its products
// (x.re*c, x.im*c) and (x.im*d, x.re*d).
struct ConstDivisor32 {
    __m128 c, d, inv, odd;
};
struct ConstDivisor64 {
    __m128d c, d, inv, odd;
};
inline __m128 constQuotients(const ConstDivisor32& k, __m128 v, __m128& pc, __m128& pd) {
    // (a*c, b*c) plus (b*d, -(a*d)): negating a rounded product is exact.
    pc = _mm_mul_ps(v, k.c), pd = _mm_mul_ps(swapParts(v), k.d);
    return _mm_mul_ps(_mm_add_ps(pc, _mm_xor_ps(pd, k.odd)), k.inv);
}
inline __m128d constQuotients(const ConstDivisor64& k, __m128d v, __m128d& pc, __m128d& pd) {
    pc = _mm_mul_pd(v, k.c), pd = _mm_mul_pd(swapParts(v), k.d);
    return _mm_mul_pd(_mm_add_pd(pc, _mm_xor_pd(pd, k.odd)), k.inv);
}

// The elements of a register pair the formula cannot give: a quotient that
// is not finite although its dividend is (a numerator that overflowed) or a
// numerator product that underflowed.  Out of line, as for the blocks of Div.
template <class S, class K> [[gnu::noinline]] int badConstElements(const K& k, S c, S dd, const S* x) {
    using V = decltype(k.c);
    constexpr std::size_t kStep = 16 / sizeof(S);
    const __m128i ones = _mm_set1_epi32(-1), none = _mm_setzero_si128();
    int lanes[2];
    for (int r = 0; r < 2; ++r) {
        V pc, pd;
        const V v = load<false>(x + r * kStep);
        const V q = constQuotients(k, v, pc, pd);
        if constexpr (sizeof(S) == 4) {
            const V zc = _mm_castsi128_ps(c == 0 ? ones : none), zd = _mm_castsi128_ps(dd == 0 ? ones : none);
            const V zv = _mm_cmpeq_ps(v, _mm_setzero_ps());
            lanes[r] = (nonFinite(q) & ~wholeElements(nonFinite(v))) | underflowed(pc, zv, zc) | underflowed(pd, swapParts(zv), zd);
        } else {
            const V zc = _mm_castsi128_pd(c == 0 ? ones : none), zd = _mm_castsi128_pd(dd == 0 ? ones : none);
            const V zv = _mm_cmpeq_pd(v, _mm_setzero_pd());
            lanes[r] = (nonFinite(v) ? 0 : nonFinite(q)) | underflowed(pc, zv, zc) | underflowed(pd, swapParts(zv), zd);
        }
    }
    return sizeof(S) == 4 ? perElement(lanes[0], lanes[1]) : (lanes[0] ? 1 : 0) | (lanes[1] ? 2 : 0);
}

template <bool A, Out O, class S, class V>
void divC(S c, S dd, const S* x, S* d, std::size_t n) {
    constexpr std::size_t kStep = 16 / sizeof(S);  // scalars per register
    const S nn = c * c + dd * dd;
    const S inv = S(1) / nn;
    std::conditional_t<sizeof(S) == 4, ConstDivisor32, ConstDivisor64> k;
    if constexpr (sizeof(S) == 4)
        k = {_mm_set1_ps(c), _mm_set1_ps(dd), _mm_set1_ps(inv), _mm_castsi128_ps(_mm_setr_epi32(0, int(0x80000000u), 0, int(0x80000000u)))};
    else
        k = {_mm_set1_pd(c), _mm_set1_pd(dd), _mm_set1_pd(inv), _mm_castsi128_pd(_mm_setr_epi32(0, 0, 0, int(0x80000000u)))};
    // Dividend parts that are zero or of a magnitude within [lo, hi] keep
    // every product zero or between 4 * smallest normal and largest / 8 and
    // every quotient below largest / 4 (with room for the rounding of the
    // bounds), so a register of them needs no further test.
    const double ac = std::fabs(double(c)), ad = std::fabs(double(dd));
    const double big = std::fmax(ac, ad), small = ac == 0 ? ad : ad == 0 ? ac : std::fmin(ac, ad);
    const double top = double(std::numeric_limits<S>::max()) / 8 / big / std::fmax(1.0, double(inv));
    const double bottom = 4 * double(std::numeric_limits<S>::min()) / small;
    V lo, hi;
    if constexpr (sizeof(S) == 4)
        lo = _mm_set1_ps(float(bottom)), hi = _mm_set1_ps(top > FLT_MAX ? FLT_MAX : float(top));
    else
        lo = _mm_set1_pd(bottom), hi = _mm_set1_pd(top);
    using C = std::conditional_t<sizeof(S) == 4, Nux32fc, Nux64fc>;
    for (std::size_t i = 0; i < 2 * n; i += 2 * kStep) {
        const V x0 = load<A>(x + i), x1 = load<A>(x + i + kStep);
        V pc, pd;
        const V q0 = constQuotients(k, x0, pc, pd), q1 = constQuotients(k, x1, pc, pd);
        const int bad = allLanes(both(zeroOrWithin(x0, lo, hi), zeroOrWithin(x1, lo, hi))) ? 0 : badConstElements(k, c, dd, x + i);
        putPatched<O>(d + i, q0, q1, bad, [&](int e, S* t) {  // the element route answers
            if constexpr (sizeof(S) == 4)
                ownsDivCSafe_32fc(c, dd, reinterpret_cast<const C*>(x + i) + e, reinterpret_cast<C*>(t), 1);
            else
                ownsDivCSafe_64fc(c, dd, reinterpret_cast<const C*>(x + i) + e, reinterpret_cast<C*>(t), 1);
        });
    }
    if constexpr (O == Out::S) _mm_sfence();
}

// ---- DivCRev 32f: value / x ---------------------------------------------------------------------
template <bool A>
int divCRevBlocks(float value, const float* x, float* d, std::size_t n) {
    int st = 0;
    const __m128 v = _mm_set1_ps(value);
    for (std::size_t i = 0; i < n; i += 4) {
        __m128 held;
        const __m128 r1 = rcpNewton(load<A>(x + i), held);
        if (!allHeld(held)) {
            st |= ownsDivCRevSafe_32f(value, x + i, d + i, 4);
            continue;
        }
        nuxs::simd::store<A>(d + i, _mm_mul_ps(r1, v));
    }
    return st;
}

template <class T> const auto* sc(const T* p) {
    if constexpr (sizeof(T) == 8) return reinterpret_cast<const float*>(p);
    else return reinterpret_cast<const double*>(p);
}
template <class T> auto* sc(T* p) {
    if constexpr (sizeof(T) == 8) return reinterpret_cast<float*>(p);
    else return reinterpret_cast<double*>(p);
}

// An aligned block routine: streaming for long results, plain aligned stores otherwise.
template <template <bool, Out> class Body, class... Args>
int alignedRoutine(std::size_t bytes, const void* d, std::initializer_list<const void*> srcs, Args... args) {
    return streams(bytes, d, srcs) ? Body<true, Out::S>::run(args...) : Body<true, Out::A>::run(args...);
}

template <bool A, Out O> struct Div32f { static int run(const float* x, const float* y, float* d, std::size_t n) { return div32f<A, O>(x, y, d, n); } };
template <bool A, Out O> struct Div64f { static int run(const double* x, const double* y, double* d, std::size_t n) { return div64f<A, O>(x, y, d, n); } };
template <bool A, Out O> struct Div32fc { static int run(const float* x, const float* y, float* d, std::size_t n) { return div32fc<A, O>(x, y, d, n); } };
template <bool A, Out O> struct Div64fc { static int run(const double* x, const double* y, double* d, std::size_t n) { return div64fc<A, O>(x, y, d, n); } };
template <bool A, Out O> struct DivC32fc { static int run(float c, float dd, const float* x, float* d, std::size_t n) { divC<A, O, float, __m128>(c, dd, x, d, n); return 0; } };
template <bool A, Out O> struct DivC64fc { static int run(double c, double dd, const double* x, double* d, std::size_t n) { divC<A, O, double, __m128d>(c, dd, x, d, n); return 0; } };

}  // namespace

// ---- element routes ---------------------------------------------------------------------------
namespace {

// One exact quotient y / x, or the zero-divisor value.
template <class S> inline S quotient(S x, S y, int& st) {
    if (x == S(0)) {
        st = kZeroDivisor;
        return zeroQuotient(y);
    }
    return y / x;
}

template <class S> int divReal(const S* x, const S* y, S* d, int len) {
    int st = 0;
    for (int k = 0; k < len; ++k) d[k] = quotient(x[k], y[k], st);
    return st;
}

// n = x.re^2 + x.im^2 and 1/n in double, then both numerators times 1/n.  A
// divisor is zero only when both of its parts are; where n or a numerator
// product leaves the normal range (possible only for 64fc: products of
// floats always fit a double) or a part is infinite, the quotient is formed
// by the scaled route instead.
template <class C> int divComplex(const C* x, const C* y, C* d, int len) {
    using S = decltype(C::re);
    int st = 0;
    for (int k = 0; k < len; ++k) {
        const double ar = x[k].re, ai = x[k].im, br = y[k].re, bi = y[k].im;
        if (ar == 0.0 && ai == 0.0) {
            d[k].re = zeroQuotient(y[k].re);
            d[k].im = zeroQuotient(y[k].im);
            st = kZeroDivisor;
            continue;
        }
        const double n = ar * ar + ai * ai;
        double re, im;
        if (normalAndFinite(n) && !numeratorLeaves(ar, ai, br, bi)) {
            const double inv = 1.0 / n;
            re = (ar * br + ai * bi) * inv;
            im = (ar * bi - ai * br) * inv;
        } else {
            wideQuotient(ar, ai, br, bi, re, im);
        }
        d[k].re = S(re);
        d[k].im = S(im);
    }
    return st;
}

}  // namespace

int ownsDivSafe_32f(const Nux32f* x, const Nux32f* y, Nux32f* d, int len) { return divReal(x, y, d, len); }
int ownsDivSafe_64f(const Nux64f* x, const Nux64f* y, Nux64f* d, int len) { return divReal(x, y, d, len); }
int ownsDivSafe_32fc(const Nux32fc* x, const Nux32fc* y, Nux32fc* d, int len) { return divComplex(x, y, d, len); }
int ownsDivSafe_64fc(const Nux64fc* x, const Nux64fc* y, Nux64fc* d, int len) { return divComplex(x, y, d, len); }

int ownsDivCRevSafe_32f(Nux32f value, const Nux32f* x, Nux32f* d, int len) {
    int st = 0;
    for (int k = 0; k < len; ++k) d[k] = quotient(x[k], value, st);
    return st;
}

namespace {

// Every element through the double-precision route, the constant as divisor,
// scaled where n or a numerator product leaves the normal range.
template <class C, class S> int divCWide(S c, S dd, const C* x, C* d, std::size_t len) {
    for (std::size_t k = 0; k < len; ++k) {
        const double a = c, b = dd, p = x[k].re, q = x[k].im;
        const double n = a * a + b * b;
        double re, im;
        if (normalAndFinite(n) && !numeratorLeaves(a, b, p, q)) {
            re = (p * a + q * b) / n;
            im = (q * a - p * b) / n;
        } else {
            wideQuotient(a, b, p, q, re, im);
        }
        d[k].re = S(re);
        d[k].im = S(im);
    }
    return 0;
}

}  // namespace

int ownsDivCSafe_32fc(Nux32f c, Nux32f dd, const Nux32fc* x, Nux32fc* d, int len) {
    const float n = c * c + dd * dd;
    if (!normalAndFinite(n)) return divCWide(c, dd, x, d, std::size_t(len > 0 ? len : 0));
    const double inv = 1.0 / double(n);
    for (int k = 0; k < len; ++k) {
        const float a = x[k].re, b = x[k].im;
        const float re = a * c + b * dd;
        const float im = b * c - a * dd;
        if (!std::isfinite(re) || !std::isfinite(im) || numeratorLeaves(c, dd, a, b)) {  // a numerator left single precision
            divCWide(c, dd, x + k, d + k, 1);
            continue;
        }
        d[k].re = float(double(re) * inv);
        d[k].im = float(double(im) * inv);
    }
    return 0;
}

int ownsDivCSafe_64fc(Nux64f c, Nux64f dd, const Nux64fc* x, Nux64fc* d, int len) {
    const double n = c * c + dd * dd;
    if (!normalAndFinite(n)) return divCWide(c, dd, x, d, std::size_t(len > 0 ? len : 0));
    const double inv = 1.0 / n;
    for (int k = 0; k < len; ++k) {
        const double a = x[k].re, b = x[k].im;
        const double re = (a * c + b * dd) * inv;
        const double im = (b * c - a * dd) * inv;
        if (!std::isfinite(re) || !std::isfinite(im) || numeratorLeaves(c, dd, a, b)) {
            divCWide(c, dd, x + k, d + k, 1);
            continue;
        }
        d[k].re = re;
        d[k].im = im;
    }
    return 0;
}

// ---- block routines ------------------------------------------------------------------------------
int ownsDiv_32f_A32(const Nux32f* x, const Nux32f* y, Nux32f* d, int len) {
    return alignedRoutine<Div32f>(std::size_t(len) * 4, d, {x, y}, x, y, d, std::size_t(len));
}
int ownsDiv_32f_U(const Nux32f* x, const Nux32f* y, Nux32f* d, int len) { return div32f<false, Out::U>(x, y, d, std::size_t(len)); }
int ownsDiv_64f_A32(const Nux64f* x, const Nux64f* y, Nux64f* d, int len) {
    return alignedRoutine<Div64f>(std::size_t(len) * 8, d, {x, y}, x, y, d, std::size_t(len));
}
int ownsDiv_64f_U(const Nux64f* x, const Nux64f* y, Nux64f* d, int len) { return div64f<false, Out::U>(x, y, d, std::size_t(len)); }
int ownsDiv_32fc_VecA(const Nux32fc* x, const Nux32fc* y, Nux32fc* d, int len) {
    return alignedRoutine<Div32fc>(std::size_t(len) * 8, d, {x, y}, sc(x), sc(y), sc(d), std::size_t(len));
}
int ownsDiv_32fc_VecB(const Nux32fc* x, const Nux32fc* y, Nux32fc* d, int len) {
    return div32fc<false, Out::U>(sc(x), sc(y), sc(d), std::size_t(len));
}
int ownsDiv_64fc_VecA(const Nux64fc* x, const Nux64fc* y, Nux64fc* d, int len) {
    return alignedRoutine<Div64fc>(std::size_t(len) * 16, d, {x, y}, sc(x), sc(y), sc(d), std::size_t(len));
}
int ownsDiv_64fc_VecB(const Nux64fc* x, const Nux64fc* y, Nux64fc* d, int len) {
    return div64fc<false, Out::U>(sc(x), sc(y), sc(d), std::size_t(len));
}
int ownsDivC_32fc_VecA(Nux32f re, Nux32f im, const Nux32fc* x, Nux32fc* d, int len) {
    return alignedRoutine<DivC32fc>(std::size_t(len) * 8, d, {x}, re, im, sc(x), sc(d), std::size_t(len));
}
int ownsDivC_32fc_VecB(Nux32f re, Nux32f im, const Nux32fc* x, Nux32fc* d, int len) {
    divC<false, Out::U, float, __m128>(re, im, sc(x), sc(d), std::size_t(len));
    return 0;
}
int ownsDivC_64fc_VecA(Nux64f re, Nux64f im, const Nux64fc* x, Nux64fc* d, int len) {
    return alignedRoutine<DivC64fc>(std::size_t(len) * 16, d, {x}, re, im, sc(x), sc(d), std::size_t(len));
}
int ownsDivC_64fc_VecB(Nux64f re, Nux64f im, const Nux64fc* x, Nux64fc* d, int len) {
    divC<false, Out::U, double, __m128d>(re, im, sc(x), sc(d), std::size_t(len));
    return 0;
}

int ownsDivCRev_32f_Vec(Nux32f value, const Nux32f* x, Nux32f* d, int len) {
    const std::size_t n = std::size_t(len);
    const std::uintptr_t ox = std::uintptr_t(x) & 15, od = std::uintptr_t(d) & 15;
    if (ox == od && ox % 4 == 0) {
        // Co-aligned: exact elements up to the boundary, aligned blocks, exact rest.
        const std::size_t head = ox ? (16 - ox) / 4 : 0;
        const std::size_t body = (n - head) / 4 * 4;
        int st = ownsDivCRevSafe_32f(value, x, d, int(head));
        st |= divCRevBlocks<true>(value, x + head, d + head, body);
        st |= ownsDivCRevSafe_32f(value, x + head + body, d + head + body, int(n - head - body));
        return st ? kZeroDivisor : 0;
    }
    const int st = divCRevBlocks<false>(value, x, d, n);
    return st ? kZeroDivisor : 0;
}

// ---- first-level routines --------------------------------------------------------------------------
// The element route's and the block routines' pieces of one vector.
#define NUXS_DIV_PIECES(safe, blockA, blockU, T)                                                                 \
    [&](std::size_t i, std::size_t n) { return safe(x + i, y + i, d + i, int(n)); },                             \
        [&](std::size_t i, std::size_t n) { return blockA(x + i, y + i, d + i, int(n)); },                       \
        [&](std::size_t i, std::size_t n) { return blockU(x + i, y + i, d + i, int(n)); }

int ownsDiv_32f(const Nux32f* x, const Nux32f* y, Nux32f* d, int len) {
    const std::size_t n = std::size_t(len);
    // Blocks of 32f start at the first element on every route.
    return run(plan(n, 32, 8, 4, false, {x, y, d}), n, NUXS_DIV_PIECES(ownsDivSafe_32f, ownsDiv_32f_A32, ownsDiv_32f_U, Nux32f));
}
int ownsDiv_64f(const Nux64f* x, const Nux64f* y, Nux64f* d, int len) {
    const std::size_t n = std::size_t(len);
    return run(plan(n, 32, 4, 8, true, {x, y, d}), n, NUXS_DIV_PIECES(ownsDivSafe_64f, ownsDiv_64f_A32, ownsDiv_64f_U, Nux64f));
}
int ownsDiv_32fc(const Nux32fc* x, const Nux32fc* y, Nux32fc* d, int len) {
    const std::size_t n = std::size_t(len);
    return run(plan(n, 32, 4, 8, true, {x, y, d}), n,
               NUXS_DIV_PIECES(ownsDivSafe_32fc, ownsDiv_32fc_VecA, ownsDiv_32fc_VecB, Nux32fc));
}
int ownsDiv_64fc(const Nux64fc* x, const Nux64fc* y, Nux64fc* d, int len) {
    const std::size_t n = std::size_t(len);
    return run(plan(n, 32, 2, 16, true, {x, y, d}), n,
               NUXS_DIV_PIECES(ownsDivSafe_64fc, ownsDiv_64fc_VecA, ownsDiv_64fc_VecB, Nux64fc));
}
#undef NUXS_DIV_PIECES

#define NUXS_DIVC_PIECES(safe, blockA, blockU)                                                             \
    [&](std::size_t i, std::size_t n) { return safe(re, im, x + i, d + i, int(n)); },                      \
        [&](std::size_t i, std::size_t n) { return blockA(re, im, x + i, d + i, int(n)); },                \
        [&](std::size_t i, std::size_t n) { return blockU(re, im, x + i, d + i, int(n)); }

int ownsDivC_32fc(Nux32f re, Nux32f im, const Nux32fc* x, Nux32fc* d, int len) {
    if (!normalAndFinite(re * re + im * im)) return ownsDivCSafe_32fc(re, im, x, d, len);
    const std::size_t n = std::size_t(len);
    return run(plan(n, 32, 4, 8, true, {x, d}), n, NUXS_DIVC_PIECES(ownsDivCSafe_32fc, ownsDivC_32fc_VecA, ownsDivC_32fc_VecB));
}
int ownsDivC_64fc(Nux64f re, Nux64f im, const Nux64fc* x, Nux64fc* d, int len) {
    if (!normalAndFinite(re * re + im * im)) return ownsDivCSafe_64fc(re, im, x, d, len);
    const std::size_t n = std::size_t(len);
    return run(plan(n, 32, 2, 16, true, {x, d}), n, NUXS_DIVC_PIECES(ownsDivCSafe_64fc, ownsDivC_64fc_VecA, ownsDivC_64fc_VecB));
}
#undef NUXS_DIVC_PIECES

int ownsDivCRev_32f(Nux32f value, const Nux32f* x, Nux32f* d, int len) {
    if (len < 16) return ownsDivCRevSafe_32f(value, x, d, len);
    const int blocks = len / 8 * 8;
    int st = ownsDivCRev_32f_Vec(value, x, d, blocks);
    st |= ownsDivCRevSafe_32f(value, x + blocks, d + blocks, len - blocks);
    return st ? kZeroDivisor : 0;
}
