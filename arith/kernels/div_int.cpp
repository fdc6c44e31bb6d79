// Integer division kernels.  Quotients are formed in single or double
// precision, never by integer division:
//
//   element routes     exact IEEE quotients (complex ones in double precision),
//                      rounded half to even by explicit arithmetic
//   16s blocks         the 12-bit estimate of 1/x with the corrections e and e^2
//   16sc, 16u blocks   the estimate with one Newton step (nuxs::arith::rcpNewton)
//   DivC blocks        one reciprocal per call, then products
//   32s blocks         packed double divisions
//   8u                 a table of six-decimal reciprocals
//
// Block results are converted in the caller's rounding mode; every value is
// clamped to the destination range before the conversion, so nothing reaches
// the integer-indefinite result.  Blocks that hold a zero divisor are divided
// element by element.  Scale factors beyond the reach of the working
// precision are clamped where every result is already 0 or a bound, so no
// power of two overflows into an infinity that could meet a zero.
#include "arith/kernels/div_int.h"

#include <array>
#include <cmath>
#include <limits>

#include "arith/kernels/div_float.h"
#include "core/simd.h"

namespace {

using nuxs::arith::kZeroDivisor;
using nuxs::simd::load;
using nuxs::simd::store;

inline int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// v rounded to nearest with ties to even, saturated to T, whatever the
// processor's rounding mode: the truncating conversion, a floor correction
// and the tie test are exact for every v within T's range.
template <class T>
inline T nearestEven(double v) {
    constexpr double lo = double(std::numeric_limits<T>::min()), hi = double(std::numeric_limits<T>::max());
    if (!(v > lo)) return std::numeric_limits<T>::min();
    if (v >= hi) return std::numeric_limits<T>::max();
    std::int32_t t = std::int32_t(v);
    if (double(t) > v) --t;
    const double r = v - double(t);
    if (r > 0.5 || (r == 0.5 && (t & 1))) ++t;
    return T(t);
}

// The zero-divisor value of a dividend.
template <class T>
inline T boundBySign(T y) {
    return y > 0 ? std::numeric_limits<T>::max() : (y < 0 ? std::numeric_limits<T>::min() : T(0));
}

// fl(1 / value) times 2^-sf in single precision.  Below -64 every nonzero
// product saturates already and above 300 the scaled value is 0, so the
// clamp changes no result and keeps the reciprocal finite.
inline float scaledReciprocal(int value, int sf) { return std::ldexp(1.0f / float(value), -clampInt(sf, -64, 300)); }

// 2^-sf in double precision, sf clamped from below at `lowest` (where every
// nonzero result saturates already) and from above at 1100 (where the power
// is 0 anyway): complex quotients saturate from -80 on (|numerator| >= 1,
// |x|^2 <= 2^31), 32s quotients (0 or at least 2^-31) from -1000 on.
inline double scaleDouble(int sf, int lowest) { return std::ldexp(1.0, -clampInt(sf, lowest, 1100)); }
inline double complexScale(int sf) { return scaleDouble(sf, -80); }
inline double scale32s(int sf) { return scaleDouble(sf, -1000); }

// Widening of 16-bit lanes to floats.
inline __m128 lo16(__m128i v) { return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16)); }
inline __m128 hi16(__m128i v) { return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16)); }
inline __m128 re16(__m128i v) { return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_slli_epi32(v, 16), 16)); }
inline __m128 im16(__m128i v) { return _mm_cvtepi32_ps(_mm_srai_epi32(v, 16)); }

// Clamped to [lo, hi] and converted in the current rounding mode.
inline __m128i convert(__m128 q, __m128 lo, __m128 hi) { return _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(q, lo), hi)); }
inline std::int32_t convert1(float q, float lo, float hi) {
    return _mm_cvtss_si32(_mm_min_ss(_mm_max_ss(_mm_set_ss(q), _mm_set_ss(lo)), _mm_set_ss(hi)));
}

// Four complex results (32-bit lanes of real and imaginary parts) packed
// with saturation into interleaved 16-bit pairs.
inline __m128i interleave16(__m128i re, __m128i im) {
    const __m128i p = _mm_packs_epi32(re, im);  // re0..re3 im0..im3
    return _mm_unpacklo_epi16(p, _mm_unpackhi_epi64(p, p));
}

// True when some divisor of four complex elements has a zero real part and
// some divisor a zero imaginary part.
inline bool complexZeros(__m128i v) {
    const __m128i z = _mm_cmpeq_epi16(v, _mm_setzero_si128());
    return nuxs::arith::complexBlockHasZeros(unsigned(_mm_movemask_epi8(_mm_packs_epi16(z, _mm_setzero_si128()))));
}

// The six-decimal reciprocal table: m = 10^6 / x rounded half up, then the
// single nearest to m / 10^6 (candidates checked exactly: c * 10^6 needs at
// most 38 bits).
constexpr float nearestSingleOf(long m) {
    const float f = float(double(m) / 1e6);
    const auto bits = __builtin_bit_cast(std::uint32_t, f);
    const float cand[3] = {__builtin_bit_cast(float, bits - 1), f, __builtin_bit_cast(float, bits + 1)};
    float best = f;
    double bestErr = -1;
    for (float c : cand) {
        double e = double(c) * 1e6 - double(m);
        e = e < 0 ? -e : e;
        if (bestErr < 0 || e < bestErr) best = c, bestErr = e;
    }
    return best;
}

constexpr std::array<float, 256> makeReciprocals() {
    std::array<float, 256> t{};
    for (long x = 1; x < 256; ++x) t[std::size_t(x)] = nearestSingleOf((2000000 + x) / (2 * x));
    return t;
}

constexpr std::array<float, 256> makeValues() {
    std::array<float, 256> t{};
    for (int x = 0; x < 256; ++x) t[std::size_t(x)] = float(x);
    return t;
}

constexpr std::array<float, 256> kRecip = makeReciprocals();
constexpr std::array<float, 256> kValue = makeValues();
static_assert(kRecip[3] == 0.333333f && kRecip[6] == 0.166667f && kRecip[128] == 0.007813f && kRecip[251] == 0.003984f);

}  // namespace

namespace nuxs::arith {
const float* const kRecip8u = kRecip.data();
const float* const kValue8u = kValue.data();
}  // namespace nuxs::arith

// ---- element routes --------------------------------------------------------------------

int ownsDivSafe_16s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pDst, int len, int sf) {
    int st = 0;
    for (int k = 0; k < len; ++k) {
        const Nux16s x = pSrc1[k], y = pSrc2[k];
        if (x == 0) {
            pDst[k] = boundBySign(y);
            st = kZeroDivisor;
            continue;
        }
        float q;
        if (sf == 0)
            q = float(y) / float(x);
        else if (sf > 0)
            q = float(y) / std::ldexp(float(x), clampInt(sf, 1, 300));  // an infinite denominator gives 0
        else
            q = float(std::ldexp(double(y) / double(x), -clampInt(sf, -1100, -1)));
        pDst[k] = nearestEven<Nux16s>(q);
    }
    return st;
}

int ownsDivCSafe_16s_Sfs(Nux16s value, const Nux16s* pSrc, Nux16s* pDst, int len, int sf) {
    const float c = scaledReciprocal(value, sf);
    for (int k = 0; k < len; ++k) pDst[k] = nearestEven<Nux16s>(float(pSrc[k]) * c);
    return 0;
}

int ownsDivCSafe_8u_Sfs(Nux8u value, const Nux8u* pSrc, Nux8u* pDst, int len, int sf) {
    const float c = scaledReciprocal(value, sf);
    for (int k = 0; k < len; ++k) pDst[k] = nearestEven<Nux8u>(float(pSrc[k]) * c);
    return 0;
}

int ownsDivSafe_16sc_Sfs(const Nux16sc* pSrc1, const Nux16sc* pSrc2, Nux16sc* pDst, int len, int sf) {
    const double s = complexScale(sf);
    int st = 0;
    for (int k = 0; k < len; ++k) {
        const double ar = pSrc1[k].re, ai = pSrc1[k].im, br = pSrc2[k].re, bi = pSrc2[k].im;
        const double n = ar * ar + ai * ai;
        if (n == 0) {
            pDst[k] = {boundBySign(pSrc2[k].re), boundBySign(pSrc2[k].im)};
            st = kZeroDivisor;
            continue;
        }
        const double inv = s / n;
        pDst[k] = {nearestEven<Nux16s>((ar * br + ai * bi) * inv), nearestEven<Nux16s>((ar * bi - ai * br) * inv)};
    }
    return st;
}

int ownsDivCSafe_16sc_Sfs(Nux16sc value, const Nux16sc* pSrc, Nux16sc* pDst, int len, int sf) {
    const double c = value.re, d = value.im;
    const double inv = complexScale(sf) / (c * c + d * d);
    for (int k = 0; k < len; ++k) {
        const double a = pSrc[k].re, b = pSrc[k].im;
        pDst[k] = {nearestEven<Nux16s>((a * c + b * d) * inv), nearestEven<Nux16s>((b * c - a * d) * inv)};
    }
    return 0;
}

int ownsDivCRevSafe_16u(Nux16u value, const Nux16u* pSrc, Nux16u* pDst, int len) {
    int st = 0;
    for (int k = 0; k < len; ++k) {
        if (pSrc[k] == 0) {
            pDst[k] = 65535;
            st = kZeroDivisor;
        } else {
            pDst[k] = nearestEven<Nux16u>(float(value) / float(pSrc[k]));
        }
    }
    return st;
}

int ownsDivSafe_32s_Sfs(const Nux32s* pSrc1, const Nux32s* pSrc2, Nux32s* pDst, int len, int sf) {
    const double s = scale32s(sf);
    int st = 0;
    for (int k = 0; k < len; ++k) {
        if (pSrc1[k] == 0) {
            pDst[k] = boundBySign(pSrc2[k]);
            st = kZeroDivisor;
        } else {
            pDst[k] = nearestEven<Nux32s>(double(pSrc2[k]) / double(pSrc1[k]) * s);
        }
    }
    return st;
}

// ---- block routines ----------------------------------------------------------------------

int ownsDiv_16s_Sel(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pDst, int len, int sf) {
    if (sf <= -17) return ownsDivSafe_16s_Sfs(pSrc1, pSrc2, pDst, len, sf);
    return ownsDiv_16s_Vec(pSrc1, pSrc2, pDst, len, sf) ? kZeroDivisor : 0;
}

namespace {

// One group of four 16s quotients y / x times s.
inline __m128i group16s(__m128 xf, __m128 yf, __m128 s, __m128 lo, __m128 hi) {
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 r = _mm_rcp_ps(xf);
    const __m128 e = _mm_sub_ps(one, _mm_mul_ps(xf, r));
    const __m128 q0 = _mm_mul_ps(yf, r);
    const __m128 q1 = _mm_add_ps(q0, _mm_mul_ps(e, q0));
    const __m128 q2 = _mm_add_ps(q1, _mm_mul_ps(_mm_mul_ps(e, e), q1));
    return convert(_mm_mul_ps(q2, s), lo, hi);
}

// A group of four with a zero divisor: exact single-precision quotients.
inline __m128i exactGroup16s(const Nux16s* x, const Nux16s* y, float s) {
    alignas(16) std::int32_t t[4];
    for (int k = 0; k < 4; ++k)
        t[k] = x[k] == 0 ? boundBySign(y[k]) : convert1(float(y[k]) / float(x[k]) * s, -32768.0f, 32767.0f);
    return _mm_load_si128(reinterpret_cast<const __m128i*>(t));
}

}  // namespace

int ownsDiv_16s_Vec(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pDst, int len, int sf) {
    const float sc = std::ldexp(1.0f, -clampInt(sf, -16, 300));
    const __m128 s = _mm_set1_ps(sc), lo = _mm_set1_ps(-32768.0f), hi = _mm_set1_ps(32767.0f);
    const __m128i zero = _mm_setzero_si128();
    int met = 0;
    // The estimate never sees a zero divisor: such groups go the exact way.
    const auto group = [&](int i, __m128 xf, __m128 yf, bool zeros) {
        if (!zeros) return group16s(xf, yf, s, lo, hi);
        met = 1;
        return exactGroup16s(pSrc1 + i, pSrc2 + i, sc);
    };
    int i = 0;
    for (; i + 8 <= len; i += 8) {
        const __m128i x = load<true>(pSrc1 + i), y = load<true>(pSrc2 + i);
        const unsigned zeros = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(x, zero)));
        const __m128i r0 = group(i, lo16(x), lo16(y), (zeros & 0x00FFu) != 0);
        const __m128i r1 = group(i + 4, hi16(x), hi16(y), (zeros & 0xFF00u) != 0);
        store<true>(pDst + i, _mm_packs_epi32(r0, r1));
    }
    if (i < len) {  // one group of four left
        const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pSrc1 + i));
        const __m128i y = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pSrc2 + i));
        const bool zeros = (_mm_movemask_epi8(_mm_cmpeq_epi16(x, zero)) & 0xFF) != 0;
        const __m128i r = group(i, lo16(x), lo16(y), zeros);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(pDst + i), _mm_packs_epi32(r, r));
    }
    return met;
}

int ownsDivC_16s_Vec(Nux16s value, const Nux16s* pSrc, Nux16s* pDst, int len, int sf) {
    if (sf <= -16) return ownsDivCSafe_16s_Sfs(value, pSrc, pDst, len, sf);
    const __m128 c = _mm_set1_ps(float(double(1.0f / float(value)) * std::ldexp(1.0, -clampInt(sf, -15, 300))));
    for (int i = 0; i < len; i += 8) {
        const __m128i y = load<true>(pSrc + i);
        // |y * c| <= 2^29 for the scale factors that reach this routine.
        store<true>(pDst + i, _mm_packs_epi32(_mm_cvtps_epi32(_mm_mul_ps(lo16(y), c)), _mm_cvtps_epi32(_mm_mul_ps(hi16(y), c))));
    }
    return 0;
}

int ownsDivC_8u_Vec(Nux8u value, const Nux8u* pSrc, Nux8u* pDst, int len, int sf) {
    const __m128 c = _mm_set1_ps(scaledReciprocal(value, sf)), top = _mm_set1_ps(255.0f);
    const __m128i zero = _mm_setzero_si128();
    const auto part = [&](__m128i w) {  // four 32-bit lanes of bytes
        return _mm_cvtps_epi32(_mm_min_ps(_mm_mul_ps(_mm_cvtepi32_ps(w), c), top));
    };
    for (int i = 0; i < len; i += 16) {
        const __m128i y = load<true>(pSrc + i);
        const __m128i l = _mm_unpacklo_epi8(y, zero), h = _mm_unpackhi_epi8(y, zero);
        const __m128i a = _mm_packs_epi32(part(_mm_unpacklo_epi16(l, zero)), part(_mm_unpackhi_epi16(l, zero)));
        const __m128i b = _mm_packs_epi32(part(_mm_unpacklo_epi16(h, zero)), part(_mm_unpackhi_epi16(h, zero)));
        store<true>(pDst + i, _mm_packus_epi16(a, b));
    }
    return 0;
}

namespace {

template <bool A>
int div16scBlocks(const Nux16sc* pSrc1, const Nux16sc* pSrc2, Nux16sc* pDst, int len, int sf) {
    const __m128 s = _mm_set1_ps(std::ldexp(1.0f, -clampInt(sf, -15, 300)));
    const __m128 lo = _mm_set1_ps(-32768.0f), hi = _mm_set1_ps(32767.0f);
    int st = 0;
    for (int i = 0; i < len; i += 4) {
        const __m128i x = load<A>(pSrc1 + i), y = load<A>(pSrc2 + i);
        if (complexZeros(x)) {
            st |= ownsDivSafe_16sc_Sfs(pSrc1 + i, pSrc2 + i, pDst + i, 4, sf);
            continue;
        }
        const __m128 ar = re16(x), ai = im16(x), br = re16(y), bi = im16(y);
        const __m128 n = _mm_add_ps(_mm_mul_ps(ar, ar), _mm_mul_ps(ai, ai));
        const __m128 r2 = _mm_mul_ps(nuxs::arith::rcpNewton(n), s);
        const __m128 re = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(br, ar), _mm_mul_ps(bi, ai)), r2);
        const __m128 im = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(bi, ar), _mm_mul_ps(br, ai)), r2);
        store<A>(pDst + i, interleave16(convert(re, lo, hi), convert(im, lo, hi)));
    }
    return st;
}

template <bool A>
void divC16scBlocks(Nux16sc value, const Nux16sc* pSrc, Nux16sc* pDst, int len, int sf) {
    const float vr = value.re, vi = value.im;
    const float k = std::ldexp(1.0f, -clampInt(sf, -15, 300)) / (vr * vr + vi * vi);
    const __m128 cr = _mm_set1_ps(vr), ci = _mm_set1_ps(vi), kk = _mm_set1_ps(k);
    const __m128 lo = _mm_set1_ps(-32768.0f), hi = _mm_set1_ps(32767.0f);
    for (int i = 0; i < len; i += 4) {
        const __m128i x = load<A>(pSrc + i);
        const __m128 xr = re16(x), xi = im16(x);
        const __m128 re = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(xr, cr), _mm_mul_ps(xi, ci)), kk);
        const __m128 im = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(xi, cr), _mm_mul_ps(xr, ci)), kk);
        store<A>(pDst + i, interleave16(convert(re, lo, hi), convert(im, lo, hi)));
    }
}

inline bool aligned3(const void* a, const void* b, const void* c) {
    return nuxs::simd::aligned16(a) && nuxs::simd::aligned16(b) && nuxs::simd::aligned16(c);
}

}  // namespace

int ownsDiv_16sc_Vec(const Nux16sc* pSrc1, const Nux16sc* pSrc2, Nux16sc* pDst, int len, int sf) {
    if (sf <= -16) return ownsDivSafe_16sc_Sfs(pSrc1, pSrc2, pDst, len, sf);
    return aligned3(pSrc1, pSrc2, pDst) ? div16scBlocks<true>(pSrc1, pSrc2, pDst, len, sf)
                                        : div16scBlocks<false>(pSrc1, pSrc2, pDst, len, sf);
}

int ownsDivC_16sc_Vec(Nux16sc value, const Nux16sc* pSrc, Nux16sc* pDst, int len, int sf) {
    if (sf <= -16) return ownsDivCSafe_16sc_Sfs(value, pSrc, pDst, len, sf);
    if (aligned3(pSrc, pDst, pDst))
        divC16scBlocks<true>(value, pSrc, pDst, len, sf);
    else
        divC16scBlocks<false>(value, pSrc, pDst, len, sf);
    return 0;
}

int ownsDivCRev_16u_Vec(Nux16u value, const Nux16u* pSrc, Nux16u* pDst, int len) {
    const __m128 v = _mm_set1_ps(float(value)), top = _mm_set1_ps(65535.0f);
    const __m128i zero = _mm_setzero_si128();
    const auto part = [&](__m128i w) {  // four 32-bit lanes of divisors
        return _mm_cvtps_epi32(_mm_min_ps(_mm_mul_ps(nuxs::arith::rcpNewton(_mm_cvtepi32_ps(w)), v), top));
    };
    int st = 0;
    for (int i = 0; i < len; i += 16) {
        const __m128i x0 = load<true>(pSrc + i), x1 = load<true>(pSrc + i + 8);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(x0, zero), _mm_cmpeq_epi16(x1, zero)))) {
            st |= ownsDivCRevSafe_16u(value, pSrc + i, pDst + i, 16);
            continue;
        }
        store<true>(pDst + i, nuxs::simd::packus32(part(_mm_unpacklo_epi16(x0, zero)), part(_mm_unpackhi_epi16(x0, zero))));
        store<true>(pDst + i + 8, nuxs::simd::packus32(part(_mm_unpacklo_epi16(x1, zero)), part(_mm_unpackhi_epi16(x1, zero))));
    }
    return st;
}

namespace {

// One 32s quotient of the block route (nonzero divisor), clamped and
// converted in the current rounding mode.
inline Nux32s quotient32s(Nux32s x, Nux32s y, double factor) {
    double q = double(y) / double(x) * factor;
    q = q < -2147483648.0 ? -2147483648.0 : (q > 2147483647.0 ? 2147483647.0 : q);
    return _mm_cvtsd_si32(_mm_set_sd(q));
}

}  // namespace

int ownsDiv_32s_Vec(const Nux32s* pSrc1, const Nux32s* pSrc2, Nux32s* pDst, int len, double factor) {
    const __m128d f = _mm_set1_pd(factor), lo = _mm_set1_pd(-2147483648.0), hi = _mm_set1_pd(2147483647.0);
    const __m128i zero = _mm_setzero_si128();
    int met = 0;
    int i = 0;
    for (; i + 2 <= len; i += 2) {
        const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pSrc1 + i));
        const __m128i y = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pSrc2 + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(x, zero)) & 0xFF) {
            met = 1;
            for (int k = i; k < i + 2; ++k)
                pDst[k] = pSrc1[k] == 0 ? boundBySign(pSrc2[k]) : quotient32s(pSrc1[k], pSrc2[k], factor);
            continue;
        }
        const __m128d q = _mm_mul_pd(_mm_div_pd(_mm_cvtepi32_pd(y), _mm_cvtepi32_pd(x)), f);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(pDst + i), _mm_cvtpd_epi32(_mm_min_pd(_mm_max_pd(q, lo), hi)));
    }
    if (i < len) {
        if (pSrc1[i] == 0) {
            pDst[i] = boundBySign(pSrc2[i]);
            met = 1;
        } else {
            pDst[i] = quotient32s(pSrc1[i], pSrc2[i], factor);
        }
    }
    return met;
}

int ownsDiv_8u_Vec(const Nux8u* pSrc1, const Nux8u* pSrc2, Nux8u* pDst, int len, float scale, const float* pRecip,
                   const float* pValue) {
    int met = 0;
    for (int k = 0; k < len; ++k) {
        const Nux8u x = pSrc1[k], y = pSrc2[k];
        if (x == 0) {
            pDst[k] = y ? 255 : 0;
            met = 1;
            continue;
        }
        const float q = (pRecip[x] * pValue[y]) * scale;
        pDst[k] = Nux8u(_mm_cvtss_si32(_mm_min_ss(_mm_set_ss(q), _mm_set_ss(255.0f))));
    }
    return met;
}

// ---- first-level routines --------------------------------------------------------------
//
// Below 32 elements the element route alone; from 32 on, the route of the
// floating-point division: blocks from the start when every pointer is
// 32-byte aligned, an element-route head up to the boundary when they share
// one offset, and otherwise blocks from the start (16sc) or the element route
// for the whole vector (the others).

int ownsDiv_16s_Sfs(const Nux16s* x, const Nux16s* y, Nux16s* d, int len, int sf) {
    const std::size_t n = std::size_t(len);
    const auto elem = [&](std::size_t i, std::size_t m) { return ownsDivSafe_16s_Sfs(x + i, y + i, d + i, int(m), sf); };
    return nuxs::arith::run(nuxs::arith::plan(n, 32, 16, 2, true, {x, y, d}), n, elem,
                           [&](std::size_t i, std::size_t m) { return ownsDiv_16s_Sel(x + i, y + i, d + i, int(m), sf); },
                           elem);
}

int ownsDivC_16s_Sfs(Nux16s value, const Nux16s* s, Nux16s* d, int len, int sf) {
    if (sf < -14 || sf > 14) return ownsDivCSafe_16s_Sfs(value, s, d, len, sf);
    const std::size_t n = std::size_t(len);
    const auto elem = [&](std::size_t i, std::size_t m) { return ownsDivCSafe_16s_Sfs(value, s + i, d + i, int(m), sf); };
    return nuxs::arith::run(nuxs::arith::plan(n, 32, 16, 2, true, {s, d}), n, elem,
                           [&](std::size_t i, std::size_t m) { return ownsDivC_16s_Vec(value, s + i, d + i, int(m), sf); },
                           elem);
}

int ownsDivC_8u_Sfs(Nux8u value, const Nux8u* s, Nux8u* d, int len, int sf) {
    const std::size_t n = std::size_t(len);
    const auto elem = [&](std::size_t i, std::size_t m) { return ownsDivCSafe_8u_Sfs(value, s + i, d + i, int(m), sf); };
    return nuxs::arith::run(nuxs::arith::plan(n, 32, 32, 1, true, {s, d}), n, elem,
                           [&](std::size_t i, std::size_t m) { return ownsDivC_8u_Vec(value, s + i, d + i, int(m), sf); },
                           elem);
}

int ownsDiv_16sc_Sfs(const Nux16sc* x, const Nux16sc* y, Nux16sc* d, int len, int sf) {
    const std::size_t n = std::size_t(len);
    const auto blocks = [&](std::size_t i, std::size_t m) { return ownsDiv_16sc_Vec(x + i, y + i, d + i, int(m), sf); };
    return nuxs::arith::run(nuxs::arith::plan(n, 32, 8, 4, true, {x, y, d}), n,
                           [&](std::size_t i, std::size_t m) { return ownsDivSafe_16sc_Sfs(x + i, y + i, d + i, int(m), sf); },
                           blocks, blocks);
}

int ownsDivC_16sc_Sfs(Nux16sc value, const Nux16sc* s, Nux16sc* d, int len, int sf) {
    const std::size_t n = std::size_t(len);
    const auto blocks = [&](std::size_t i, std::size_t m) { return ownsDivC_16sc_Vec(value, s + i, d + i, int(m), sf); };
    return nuxs::arith::run(nuxs::arith::plan(n, 32, 8, 4, true, {s, d}), n,
                           [&](std::size_t i, std::size_t m) { return ownsDivCSafe_16sc_Sfs(value, s + i, d + i, int(m), sf); },
                           blocks, blocks);
}

int ownsDivCRev_16u(Nux16u value, const Nux16u* s, Nux16u* d, int len) {
    const std::size_t n = std::size_t(len);
    const auto elem = [&](std::size_t i, std::size_t m) { return ownsDivCRevSafe_16u(value, s + i, d + i, int(m)); };
    return nuxs::arith::run(nuxs::arith::plan(n, 32, 16, 2, true, {s, d}), n, elem,
                           [&](std::size_t i, std::size_t m) { return ownsDivCRev_16u_Vec(value, s + i, d + i, int(m)); },
                           elem);
}

int ownsDiv_32s_Sfs(const Nux32s* pSrc1, const Nux32s* pSrc2, Nux32s* pDst, int len, int sf) {
    if (len < 12) return ownsDivSafe_32s_Sfs(pSrc1, pSrc2, pDst, len, sf);
    return ownsDiv_32s_Vec(pSrc1, pSrc2, pDst, len, scale32s(sf)) ? kZeroDivisor : 0;
}

int ownsDiv_8u_Sfs(const Nux8u* pSrc1, const Nux8u* pSrc2, Nux8u* pDst, int len, int sf, const float* pRecip,
                   const float* pValue) {
    // From -40 down every nonzero quotient saturates (it is at least
    // 2^40 / 255 before the limit), and from 300 up the scale is 0.
    const float scale = std::ldexp(1.0f, -clampInt(sf, -40, 300));
    return ownsDiv_8u_Vec(pSrc1, pSrc2, pDst, len, scale, pRecip, pValue) ? kZeroDivisor : 0;
}
