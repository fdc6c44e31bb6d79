// Inverse thresholds: 1/x after raising every magnitude below the level to
// the level (the sign or the phase kept); a level of zero gives plain
// reciprocals, and a zero element then an infinite result that the kernel
// reports.
//
// Single precision takes the reciprocal (square-root) estimate with one
// Newton step where the operands lie well inside the normal range, and exact
// division (or double precision, for complex data) where they do not, so
// that subnormal, huge and underflowing operands still give their
// reciprocals.  The real double-precision kernel divides exactly; the
// complex one works in the x87 unit (level > 0), whose exponent range holds
// every square of a double, or by exact division (level 0).
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "convert/kernels/cplx_access.h"
#include "convert/kernels/threshold_kernels.h"
#include "core/fpu.h"
#include "core/simd.h"
#include "core/x87.h"

namespace {

using namespace nuxs::convert;
namespace x87 = nuxs::x87;
using nuxs::simd::select;

constexpr unsigned kMasks5 = 0x0F80;  // every mask but the precision mask

// The double-precision kernels mask the invalid, denormal, zero-divide,
// overflow and underflow exceptions for the call when the caller has not;
// afterwards the caller's MXCSR comes back (without denormals-are-zero)
// whenever anything but the precision flag changed.
class Mask5Scope {
public:
    Mask5Scope() : saved_(nuxs::getMxcsr()) {
        if ((saved_ & kMasks5) != kMasks5) nuxs::setMxcsr((saved_ | kMasks5) & ~(nuxs::kMxcsrFlags | nuxs::kMxcsrDAZ));
    }
    ~Mask5Scope() {
        if ((nuxs::getMxcsr() ^ saved_) & ~(nuxs::kMxcsrPE | nuxs::kMxcsrDAZ)) nuxs::setMxcsr(saved_ & ~nuxs::kMxcsrDAZ);
    }
    Mask5Scope(const Mask5Scope&) = delete;
    Mask5Scope& operator=(const Mask5Scope&) = delete;

private:
    unsigned saved_;
};

// ---- 32f ---------------------------------------------------------------------------------

// 1/y for four floored values: the estimate and one Newton step inside
// [2^-126, 2^126), where both the estimate and the reciprocal are normal;
// exact division for a group with any value outside (zeros, infinities,
// NaNs, subnormals, huge values).
inline __m128 reciprocal4(__m128 y) {
    const __m128 ay = _mm_andnot_ps(_mm_set1_ps(-0.0f), y);
    const __m128 ok = _mm_and_ps(_mm_cmpge_ps(ay, _mm_set1_ps(0x1p-126f)), _mm_cmplt_ps(ay, _mm_set1_ps(0x1p126f)));
    if (_mm_movemask_ps(ok) != 15) return _mm_div_ps(_mm_set1_ps(1.0f), y);
    const __m128 r0 = _mm_rcp_ps(y);
    return _mm_mul_ps(r0, _mm_sub_ps(_mm_set1_ps(2.0f), _mm_mul_ps(y, r0)));
}

// ---- 32fc --------------------------------------------------------------------------------

struct Inv32 {
    float level, l2;
    bool zero;
    explicit Inv32(float lv) : level(lv), l2(lv * lv), zero(lv == 0) {}
    bool wide() const { return !zero && !(l2 >= FLT_MIN && l2 <= FLT_MAX); }
};

// One element in double precision: the reciprocal of z, or of z brought to
// magnitude level when `inside`.  Infinite parts give zeros.
inline Nux32fc inverse32Exact(const Nux32fc& e, double level, bool inside) {
    if (std::isinf(e.re) || std::isinf(e.im))
        return {std::copysign(0.0f, e.re), e.im == 0 ? 0.0f : std::copysign(0.0f, -e.im)};
    const double re = e.re, im = e.im;
    const double m = re * re + im * im;
    const double f = inside ? 1.0 / (std::sqrt(m) * level) : 1.0 / m;
    return {float(re * f), float((0.0 - im) * f)};
}

// Four elements (a: 0 and 1, b: 2 and 3).  Returns the zero-element mask.
int inverse32Group(const Inv32& c, const Nux32fc* s, Nux32fc* d) {
    const __m128 a = _mm_loadu_ps(&s[0].re), b = _mm_loadu_ps(&s[2].re);
    const __m128 m = _mm_hadd_ps(_mm_mul_ps(a, a), _mm_mul_ps(b, b));
    const __m128 two = _mm_set1_ps(2.0f);
    const __m128 normalMin = _mm_set1_ps(FLT_MIN), normalMax = _mm_set1_ps(FLT_MAX);
    // q = 1/m by the estimate; its operand must stay below 2^126.
    const __m128 r0 = _mm_rcp_ps(m);
    __m128 f = _mm_mul_ps(r0, _mm_sub_ps(two, _mm_mul_ps(m, r0)));
    const __m128 mSmall = _mm_cmplt_ps(m, normalMin);
    __m128 bad = _mm_or_ps(mSmall, _mm_cmpge_ps(m, _mm_set1_ps(0x1p126f)));
    __m128 inside = _mm_setzero_ps();
    __m128 zeroValue = _mm_set1_ps(INFINITY);
    if (!c.zero) {
        // g = 1/(|z| level) from w = m level^2 where m < level^2 (or NaN).
        inside = _mm_cmpnge_ps(m, _mm_set1_ps(c.l2));
        const __m128 w = _mm_mul_ps(m, _mm_set1_ps(c.l2));
        const __m128 sw = _mm_rsqrt_ps(w);
        const __m128 g = _mm_mul_ps(_mm_mul_ps(sw, _mm_set1_ps(0.5f)),
                                    _mm_sub_ps(_mm_set1_ps(3.0f), _mm_mul_ps(_mm_mul_ps(w, sw), sw)));
        f = select(inside, g, f);
        const __m128 wBad = _mm_or_ps(_mm_cmplt_ps(w, normalMin), _mm_cmpgt_ps(w, normalMax));
        bad = select(inside, _mm_or_ps(mSmall, wBad), bad);
        const __m128 l2 = _mm_set_ss(c.l2);
        const __m128 s0 = _mm_rsqrt_ss(l2);
        zeroValue = _mm_set1_ps(_mm_cvtss_f32(
            _mm_mul_ss(_mm_mul_ss(s0, _mm_set_ss(0.5f)),
                       _mm_sub_ss(_mm_set_ss(3.0f), _mm_mul_ss(_mm_mul_ss(l2, s0), s0)))));
    }
    int zeroMask = 0, badMask = _mm_movemask_ps(bad);
    if (badMask) {
        const __m128 abs = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
        const __m128 zero = _mm_cmpeq_ps(_mm_hadd_ps(_mm_and_ps(a, abs), _mm_and_ps(b, abs)), _mm_setzero_ps());
        zeroMask = _mm_movemask_ps(zero);
        badMask &= ~zeroMask;
    }
    // (re, 0 - im) times the factor of each element.
    const __m128 imag = _mm_castsi128_ps(_mm_setr_epi32(0, -1, 0, -1));
    const __m128 ta = select(imag, _mm_sub_ps(_mm_setzero_ps(), a), a);
    const __m128 tb = select(imag, _mm_sub_ps(_mm_setzero_ps(), b), b);
    alignas(16) Nux32fc out[4];
    _mm_store_ps(&out[0].re, _mm_mul_ps(ta, _mm_unpacklo_ps(f, f)));
    _mm_store_ps(&out[2].re, _mm_mul_ps(tb, _mm_unpackhi_ps(f, f)));
    if (zeroMask | badMask) {
        const float zv = _mm_cvtss_f32(zeroValue);
        alignas(16) float is[4];
        _mm_store_ps(is, inside);
        for (int k = 0; k < 4; ++k) {
            if (zeroMask & (1 << k))
                out[k] = {std::copysign(zv, s[k].re), 0.0f};
            else if (badMask & (1 << k))
                out[k] = inverse32Exact(s[k], c.level, nuxsBits<std::uint32_t>(is[k]) != 0);
        }
    }
    _mm_storeu_ps(&d[0].re, _mm_load_ps(&out[0].re));
    _mm_storeu_ps(&d[2].re, _mm_load_ps(&out[2].re));
    return zeroMask;
}

// ---- 64fc --------------------------------------------------------------------------------

inline bool tinyBits(double v) { return (nuxsBits<std::uint64_t>(v) >> 32 & 0x7FFFFFFFu) == 0; }

// Infinite parts: the reciprocal is zero, signed like conj(z).
inline Nux64fc inverseOfInfinite(const Nux64fc& e) {
    return {std::copysign(0.0, e.re), std::copysign(0.0, -e.im)};
}

// level > 0 in the x87 unit: f = 1/m outside the circle, sqrt(f / level^2)
// inside it; the result (re f, -im f).  lInv = 1/level^2.
inline Nux64fc inverse64Level(const Nux64fc& e, long double q, long double lInv) {
    const long double f = q < lInv ? q : x87::sqrt(q * lInv);
    return {double(e.re * f), double(-e.im * f)};
}

void inverse64Positive(double level, const Nux64fc* s, Nux64fc* d, std::size_t len) {
    const long double lInv = 1.0L / ((long double)level * level);
    const Nux64fc onZero = {double(level * lInv), 0.0};
    auto square = [](const Nux64fc& e) { return (long double)e.re * e.re + (long double)e.im * e.im; };
    auto one = [&](std::size_t i) {
        const Nux64fc e = s[i];
        if (tinyBits(e.re) && tinyBits(e.im))
            d[i] = onZero;
        else if (std::isinf(e.re) || std::isinf(e.im))
            d[i] = inverseOfInfinite(e);
        else
            d[i] = inverse64Level(e, 1.0L / square(e), lInv);
    };
    std::size_t i = 0;
    for (; i + 4 <= len; i += 4) {
        // One division for four elements: 1/m_k = (product of the others) / P.
        long double m[4];
        bool plain = true;
        for (int k = 0; k < 4; ++k) {
            const Nux64fc& e = s[i + k];
            plain &= !(tinyBits(e.re) && tinyBits(e.im)) && std::isfinite(e.re) && std::isfinite(e.im);
            m[k] = square(e);
        }
        const long double m01 = m[0] * m[1], m23 = m[2] * m[3];
        const long double inv = 1.0L / (m01 * m23);
        if (!plain || !(inv > 0) || std::isinf(inv)) {
            for (int k = 0; k < 4; ++k) one(i + k);
            continue;
        }
        const long double q[4] = {m[1] * m23 * inv, m[0] * m23 * inv, m01 * m[3] * inv, m01 * m[2] * inv};
        for (int k = 0; k < 4; ++k) d[i + k] = inverse64Level(s[i + k], q[k], lInv);
    }
    for (; i < len; ++i) one(i);
}

// level 0: (re / m, (0 - im) / m) by exact division in double precision;
// squares out of the normal range through the x87 unit.
int inverse64Zero(const Nux64fc* s, Nux64fc* d, std::size_t len) {
    Mask5Scope env;
    int zeros = 0;
    auto one = [&](std::size_t i) {
        const Nux64fc e = s[i];
        const double m = e.re * e.re + e.im * e.im;
        if (e.re == 0 && e.im == 0) {
            zeros = 1;
            d[i] = {INFINITY, 0.0};
        } else if (std::isinf(e.re) || std::isinf(e.im)) {
            d[i] = {std::copysign(0.0, e.re), e.im == 0 ? 0.0 : std::copysign(0.0, -e.im)};
        } else if (!(m >= DBL_MIN && m <= DBL_MAX) && !std::isnan(m)) {
            const long double q = 1.0L / ((long double)e.re * e.re + (long double)e.im * e.im);
            d[i] = {double(e.re * q), double((0.0L - e.im) * q)};
        } else {
            const double q = 1.0 / m;
            d[i] = {e.re * q, (0.0 - e.im) * q};
        }
    };
    const __m128d imag = _mm_castsi128_pd(_mm_setr_epi32(0, 0, -1, -1));
    std::size_t i = 0;
    for (; i + 2 <= len; i += 2) {
        const __m128d a = _mm_loadu_pd(&s[i].re), b = _mm_loadu_pd(&s[i + 1].re);
        const __m128d m = _mm_hadd_pd(_mm_mul_pd(a, a), _mm_mul_pd(b, b));
        const __m128d odd = _mm_or_pd(_mm_cmplt_pd(m, _mm_set1_pd(DBL_MIN)), _mm_cmpeq_pd(m, _mm_set1_pd(INFINITY)));
        if (_mm_movemask_pd(odd)) {
            one(i);
            one(i + 1);
            continue;
        }
        const __m128d q = _mm_div_pd(_mm_set1_pd(1.0), m);
        const __m128d ta = select(imag, _mm_sub_pd(_mm_setzero_pd(), a), a);
        const __m128d tb = select(imag, _mm_sub_pd(_mm_setzero_pd(), b), b);
        _mm_storeu_pd(&d[i].re, _mm_mul_pd(ta, _mm_unpacklo_pd(q, q)));
        _mm_storeu_pd(&d[i + 1].re, _mm_mul_pd(tb, _mm_unpackhi_pd(q, q)));
    }
    if (i < len) one(i);
    return zeros;
}

}  // namespace

int ownsThreshold_LTInv_32f(Nux32f level, const Nux32f* pSrc, Nux32f* pDst, int len) {
    // Every exception masked for the call; the caller's exact MXCSR afterwards.
    const unsigned saved = nuxs::getMxcsr();
    const bool zeroLevel = level == 0;
    unsigned want = saved | nuxs::kMxcsrMasks;
    if (zeroLevel) want &= ~nuxs::kMxcsrZE;
    if (want != saved) nuxs::setMxcsr(want);
    const __m128 L = _mm_set1_ps(level), sign = _mm_set1_ps(-0.0f);
    auto floor4 = [&](__m128 x) {
        return zeroLevel ? x : _mm_or_ps(_mm_max_ps(_mm_andnot_ps(sign, x), L), _mm_and_ps(sign, x));
    };
    const std::size_t n = std::size_t(len);
    int zeros = 0;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128 x = _mm_loadu_ps(pSrc + i);
        if (zeroLevel) zeros |= _mm_movemask_ps(_mm_cmpeq_ps(x, _mm_setzero_ps()));
        _mm_storeu_ps(pDst + i, reciprocal4(floor4(x)));
    }
    if (i < n) {
        alignas(16) float x[4] = {1.0f, 1.0f, 1.0f, 1.0f}, r[4];
        for (std::size_t k = 0; i + k < n; ++k) x[k] = pSrc[i + k];
        const __m128 v = _mm_load_ps(x);
        if (zeroLevel) zeros |= _mm_movemask_ps(_mm_cmpeq_ps(v, _mm_setzero_ps()));
        _mm_store_ps(r, reciprocal4(floor4(v)));
        for (std::size_t k = 0; i + k < n; ++k) pDst[i + k] = r[k];
    }
    if (nuxs::getMxcsr() != saved) nuxs::setMxcsr(saved);
    return zeros != 0;
}

int ownsThreshold_LTInv_64f(Nux64f level, const Nux64f* pSrc, Nux64f* pDst, int len) {
    Mask5Scope env;
    const bool zeroLevel = level == 0;
    const __m128d L = _mm_set1_pd(level), sign = _mm_set1_pd(-0.0), one = _mm_set1_pd(1.0);
    auto recip2 = [&](__m128d x) {
        const __m128d y = zeroLevel ? x : _mm_or_pd(_mm_max_pd(_mm_andnot_pd(sign, x), L), _mm_and_pd(sign, x));
        return _mm_div_pd(one, y);
    };
    const std::size_t n = std::size_t(len);
    int zeros = 0;
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const __m128d x = _mm_loadu_pd(pSrc + i);
        if (zeroLevel) zeros |= _mm_movemask_pd(_mm_cmpeq_pd(x, _mm_setzero_pd()));
        _mm_storeu_pd(pDst + i, recip2(x));
    }
    if (i < n) {
        const __m128d x = _mm_load_sd(pSrc + i);
        if (zeroLevel) zeros |= _mm_movemask_pd(_mm_cmpeq_pd(x, _mm_setzero_pd())) & 1;
        _mm_store_sd(pDst + i, recip2(x));
    }
    return zeros != 0;
}

int ownsThreshold_LTInv_32fc(Nux32f level, const Nux32fc* pSrc, Nux32fc* pDst, int len) {
    const Inv32 c(level);
    const std::size_t n = std::size_t(len);
    int zeros = 0;
    if (c.wide()) {  // level^2 out of the normal range: every element in double precision
        const double l2 = double(level) * level;
        for (std::size_t i = 0; i < n; ++i) {
            const Nux32fc e = pSrc[i];
            const double m = double(e.re) * e.re + double(e.im) * e.im;
            pDst[i] = m == 0 ? Nux32fc{std::copysign(float(1.0 / level), e.re), 0.0f}
                             : inverse32Exact(e, level, !(m >= l2));
        }
        return 0;
    }
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) zeros |= inverse32Group(c, pSrc + i, pDst + i);
    if (i < n) {
        alignas(16) Nux32fc x[4] = {{1, 0}, {1, 0}, {1, 0}, {1, 0}}, r[4];
        for (std::size_t k = 0; i + k < n; ++k) x[k] = pSrc[i + k];
        zeros |= inverse32Group(c, x, r) & ((1 << (n - i)) - 1);
        for (std::size_t k = 0; i + k < n; ++k) pDst[i + k] = r[k];
    }
    return c.zero && zeros != 0;
}

int ownsThreshold_LTInv_64fc(Nux64f level, const Nux64fc* pSrc, Nux64fc* pDst, int len) {
    // A level whose upper word is zero (zeros and the tiniest subnormals) counts as zero.
    if (tinyBits(level)) return inverse64Zero(pSrc, pDst, std::size_t(len));
    inverse64Positive(level, pSrc, pDst, std::size_t(len));
    return 0;
}
