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
// the fast loop.  Complex blocks whose squared magnitudes (64fc) or numerators
// leave the range of their precision, which the plain formula turns into
// infinities, zeros or NaNs although the quotient is an ordinary number, go to
// the element route too, and that route scales such divisors first.
#include "arith/kernels/div_float.h"

#include <cfloat>
#include <cmath>

#include "core/simd.h"

namespace {

using namespace nuxs::divf;
using nuxs::simd::load;

// The quotient (c, d) / (a, b) in double precision where the plain formula's
// n = a^2 + b^2 leaves the normal range although the divisor is not zero:
// an infinite part gives signed zeros for a finite dividend, a divisor too
// small or too large for n is scaled by a power of two to magnitude ~1
// first (exactly), and NaNs come out as NaN.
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
    const double sa = std::scalbn(a, -e), sb = std::scalbn(b, -e);
    const double n = sa * sa + sb * sb;
    re = std::scalbn((sa * c + sb * d) / n, -e);
    im = std::scalbn((sa * d - sb * c) / n, -e);
}

inline bool normalAndFinite(double n) { return n >= DBL_MIN && n <= DBL_MAX; }
inline bool normalAndFinite(float n) { return n >= FLT_MIN && n <= FLT_MAX; }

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
constexpr std::size_t kStreamBytes = std::size_t(512) * 1024;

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
    if (bytes < kStreamBytes) return false;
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

// ---- 32fc: two registers hold four complex divisors ---------------------------------------
inline __m128 swapParts(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)); }
inline __m128d swapParts(__m128d v) { return _mm_shuffle_pd(v, v, 1); }

template <bool A, Out O>
int div32fc(const float* x, const float* y, float* d, std::size_t n) {
    int st = 0;
    const __m128 zero = _mm_setzero_ps();
    for (std::size_t i = 0; i < 2 * n; i += 8) {
        const __m128 x0 = load<A>(x + i), x1 = load<A>(x + i + 4);
        const unsigned zeros = unsigned(_mm_movemask_ps(_mm_cmpeq_ps(x0, zero)) | _mm_movemask_ps(_mm_cmpeq_ps(x1, zero)));
        // n = re*re + im*im per element, each square rounded, then the sum.
        const __m128 nn = _mm_hadd_ps(_mm_mul_ps(x0, x0), _mm_mul_ps(x1, x1));
        __m128 held;
        const __m128 r1 = rcpNewton(nn, held);
        if (complexBlockHasZeros(zeros) || !allHeld(held)) {
            st |= exactBlock<O>(d + i, 8, x + i, y + i, safe32fc);
            continue;
        }
        const __m128 y0 = load<A>(y + i), y1 = load<A>(y + i + 4);
        const __m128 re = _mm_hadd_ps(_mm_mul_ps(y0, x0), _mm_mul_ps(y1, x1));                       // y.re*x.re + y.im*x.im
        const __m128 im = _mm_hsub_ps(_mm_mul_ps(swapParts(y0), x0), _mm_mul_ps(swapParts(y1), x1));  // y.im*x.re - y.re*x.im
        const __m128 qr = _mm_mul_ps(re, r1), qi = _mm_mul_ps(im, r1);
        // A quotient that is not finite although its dividend is: a numerator
        // left single precision.
        if ((nonFinite(qr) | nonFinite(qi)) & ~perElement(nonFinite(y0), nonFinite(y1))) {
            st |= exactBlock<O>(d + i, 8, x + i, y + i, safe32fc);
            continue;
        }
        out<O>(d + i, _mm_unpacklo_ps(qr, qi));
        out<O>(d + i + 4, _mm_unpackhi_ps(qr, qi));
    }
    if constexpr (O == Out::S) _mm_sfence();
    return st;
}

// ---- 64fc: one register per complex divisor, two per block ---------------------------------
template <bool A, Out O>
int div64fc(const double* x, const double* y, double* d, std::size_t n) {
    int st = 0;
    const __m128d zero = _mm_setzero_pd();
    for (std::size_t i = 0; i < 2 * n; i += 4) {
        const __m128d x0 = load<A>(x + i), x1 = load<A>(x + i + 2);
        const unsigned zeros = unsigned(_mm_movemask_pd(_mm_cmpeq_pd(x0, zero)) | _mm_movemask_pd(_mm_cmpeq_pd(x1, zero)));
        if (complexBlockHasZeros(zeros)) {
            st |= exactBlock<O>(d + i, 4, x + i, y + i, safe64fc);
            continue;
        }
        const __m128d nn = _mm_hadd_pd(_mm_mul_pd(x0, x0), _mm_mul_pd(x1, x1));
        const __m128d y0 = load<A>(y + i), y1 = load<A>(y + i + 2);
        const __m128d re = _mm_hadd_pd(_mm_mul_pd(y0, x0), _mm_mul_pd(y1, x1));
        const __m128d im = _mm_hsub_pd(_mm_mul_pd(swapParts(y0), x0), _mm_mul_pd(swapParts(y1), x1));
        const __m128d qr = _mm_div_pd(re, nn), qi = _mm_div_pd(im, nn);
        const __m128d normal = _mm_and_pd(_mm_cmpge_pd(nn, _mm_set1_pd(DBL_MIN)), _mm_cmple_pd(nn, _mm_set1_pd(DBL_MAX)));
        const int yBad = (nonFinite(y0) ? 1 : 0) | (nonFinite(y1) ? 2 : 0);
        if (_mm_movemask_pd(normal) != 3 || ((nonFinite(qr) | nonFinite(qi)) & ~yBad)) {  // n or a numerator out of range
            st |= exactBlock<O>(d + i, 4, x + i, y + i, safe64fc);
            continue;
        }
        out<O>(d + i, _mm_unpacklo_pd(qr, qi));
        out<O>(d + i + 2, _mm_unpackhi_pd(qr, qi));
    }
    if constexpr (O == Out::S) _mm_sfence();
    return st;
}

// ---- complex constant divisors: ((a*c + b*d)*inv, (b*c - a*d)*inv) ---------------------------
template <bool A, Out O, class S, class V>
void divC(S c, S dd, const S* x, S* d, std::size_t n) {
    constexpr std::size_t kStep = 16 / sizeof(S);  // scalars per register
    const S nn = c * c + dd * dd;
    const S inv = S(1) / nn;
    V vc, vd, vinv, odd;
    if constexpr (sizeof(S) == 4) {
        vc = _mm_set1_ps(c), vd = _mm_set1_ps(dd), vinv = _mm_set1_ps(inv);
        odd = _mm_castsi128_ps(_mm_setr_epi32(0, int(0x80000000u), 0, int(0x80000000u)));
    } else {
        vc = _mm_set1_pd(c), vd = _mm_set1_pd(dd), vinv = _mm_set1_pd(inv);
        odd = _mm_castsi128_pd(_mm_setr_epi32(0, 0, 0, int(0x80000000u)));
    }
    const auto one = [&](V v) {
        if constexpr (sizeof(S) == 4) {
            // (a*c, b*c) plus (b*d, -(a*d)): negating a rounded product is exact.
            const V num = _mm_add_ps(_mm_mul_ps(v, vc), _mm_xor_ps(_mm_mul_ps(swapParts(v), vd), odd));
            return _mm_mul_ps(num, vinv);
        } else {
            const V num = _mm_add_pd(_mm_mul_pd(v, vc), _mm_xor_pd(_mm_mul_pd(swapParts(v), vd), odd));
            return _mm_mul_pd(num, vinv);
        }
    };
    using C = std::conditional_t<sizeof(S) == 4, Nux32fc, Nux64fc>;
    for (std::size_t i = 0; i < 2 * n; i += 2 * kStep) {
        const V x0 = load<A>(x + i), x1 = load<A>(x + i + kStep);
        V q0 = one(x0), q1 = one(x1);
        bool outOfRange;  // a quotient not finite although its dividend is
        if constexpr (sizeof(S) == 4)
            outOfRange = ((nonFinite(q0) & ~wholeElements(nonFinite(x0))) | (nonFinite(q1) & ~wholeElements(nonFinite(x1)))) != 0;
        else
            outOfRange = (nonFinite(q0) && !nonFinite(x0)) || (nonFinite(q1) && !nonFinite(x1));
        if (outOfRange) {  // the element route answers
            alignas(16) S t[2 * kStep];
            if constexpr (sizeof(S) == 4)
                ownsDivCSafe_32fc(c, dd, reinterpret_cast<const C*>(x + i), reinterpret_cast<C*>(t), int(kStep));
            else
                ownsDivCSafe_64fc(c, dd, reinterpret_cast<const C*>(x + i), reinterpret_cast<C*>(t), int(kStep));
            q0 = load<true>(t);
            q1 = load<true>(t + kStep);
        }
        out<O>(d + i, q0);
        out<O>(d + i + kStep, q1);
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
// divisor is zero only when both of its parts are; where n underflows or
// overflows (possible only for 64fc) or a part is infinite, the quotient is
// formed by the scaled route instead.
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
        if (normalAndFinite(n)) {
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

// Every element through the double-precision route, the constant as divisor.
template <class C, class S> int divCWide(S c, S dd, const C* x, C* d, std::size_t len) {
    for (std::size_t k = 0; k < len; ++k) {
        const double a = c, b = dd, p = x[k].re, q = x[k].im;
        const double n = a * a + b * b;
        double re, im;
        if (normalAndFinite(n)) {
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
        if (!std::isfinite(re) || !std::isfinite(im)) {  // a numerator left single precision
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
        if (!std::isfinite(re) || !std::isfinite(im)) {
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
