// Thresholds of complex vectors by magnitude: the squared magnitude m of
// each element is compared with level^2 in the element's precision.
//
// Level kernels scale a selected element to magnitude `level` keeping its
// phase: 64fc by sqrt(level^2 / m) in double precision, 16sc by the same
// factor with a truncation that keeps the result inside (greater than) or
// outside (less than) the circle, 32fc by level / sqrt(m) from the
// reciprocal-square-root estimate and one Newton step.  Elements that are not
// selected are written unchanged, bit for bit, whatever their neighbours.
// Elements whose m is not a normal number of the element's precision (it
// underflowed or overflowed) are scaled from their parts in a wider
// precision instead, so that finite elements keep finite, phase-true results.
#include <cfloat>
#include <cmath>

#include "convert/kernels/cplx_access.h"
#include "convert/kernels/threshold_kernels.h"
#include "core/simd.h"

namespace {

using namespace nuxs::convert;
using nuxs::simd::forEach;
using nuxs::simd::select;

// ---- scaling in a wider precision ---------------------------------------------------
// z scaled to magnitude level, phase kept.  An infinite part counts as the
// direction of that axis (both infinite: the diagonal); (0, 0) gives
// (level, im).
template <class W, class P>
void scaledToLevel(P& re, P& im, W level) {
    W r = re, m = im;
    if (std::isinf(r) || std::isinf(m)) {
        r = std::isinf(r) ? std::copysign(W(1), r) : W(0) * r;
        m = std::isinf(m) ? std::copysign(W(1), m) : W(0) * m;
    }
    const W mag = std::sqrt(r * r + m * m);
    if (mag == 0) {
        re = P(level);
        return;
    }
    const W f = level / mag;
    re = P(r * f);
    im = P(m * f);
}

// ---- 32fc -------------------------------------------------------------------------------------

struct Level32 {
    float level, l2, h, u;
    bool gt;
    explicit Level32(float lv, int flag)
        : level(lv), l2(lv * lv), h(lv * 0.5f), u(0), gt(flag != 0) {
        u = _mm_cvtss_f32(factor(_mm_set_ss(l2)));
    }
    // (h r) (3 - (q r) r), r the estimate of 1/sqrt(q): level / sqrt(q).
    __m128 factor(__m128 q) const {
        const __m128 r = _mm_rsqrt_ps(q);
        return _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(h), r),
                          _mm_sub_ps(_mm_set1_ps(3.0f), _mm_mul_ps(_mm_mul_ps(q, r), r)));
    }
    __m128 selected(__m128 m) const {
        const __m128 L = _mm_set1_ps(l2);
        return gt ? _mm_cmplt_ps(L, m) : _mm_cmpnle_ps(L, m);
    }
    bool selected(float m) const { return gt ? l2 < m : !(l2 <= m); }
    // A square of the level that the estimate cannot take.
    bool wide() const { return !(l2 >= FLT_MIN && l2 <= FLT_MAX); }
};

// Four elements in two registers (a: 0 and 1, b: 2 and 3).
inline __m128 squares4(__m128 a, __m128 b) { return _mm_hadd_ps(_mm_mul_ps(a, a), _mm_mul_ps(b, b)); }
inline __m128 bothZero4(__m128 a, __m128 b) {
    const __m128 abs = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    return _mm_cmpeq_ps(_mm_hadd_ps(_mm_and_ps(a, abs), _mm_and_ps(b, abs)), _mm_setzero_ps());
}
// Lanes (x0, x1, x2, x3) to (x0, x0, x1, x1) and (x2, x2, x3, x3).
inline void spread(__m128 v, __m128& lo, __m128& hi) {
    lo = _mm_unpacklo_ps(v, v);
    hi = _mm_unpackhi_ps(v, v);
}

void level32Group(const Level32& c, const Nux32fc* s, Nux32fc* d, bool inPlace) {
    const __m128 a = _mm_loadu_ps(&s[0].re), b = _mm_loadu_ps(&s[2].re);
    const __m128 m = squares4(a, b);
    const __m128 sel = c.selected(m);
    const int any = _mm_movemask_ps(sel);
    if (!any) {
        if (!inPlace) {
            _mm_storeu_ps(&d[0].re, a);
            _mm_storeu_ps(&d[2].re, b);
        }
        return;
    }
    __m128 f = c.factor(m), add = _mm_setzero_ps();
    int bad = 0;
    const __m128 small = _mm_and_ps(sel, _mm_cmplt_ps(m, _mm_set1_ps(FLT_MIN)));
    if (_mm_movemask_ps(small)) {
        const __m128 zero = bothZero4(a, b);
        if (!c.gt) {  // (0, 0) under less than: re + level, then the unit factor
            const __m128 z0 = _mm_and_ps(small, zero);
            f = select(z0, _mm_set1_ps(c.u), f);
            add = _mm_and_ps(z0, _mm_set1_ps(c.level));
        }
        bad = _mm_movemask_ps(_mm_andnot_ps(zero, small));
    }
    bad |= _mm_movemask_ps(_mm_and_ps(sel, _mm_cmpeq_ps(m, _mm_set1_ps(INFINITY))));
    __m128 fa, fb, sa, sb;
    spread(f, fa, fb);
    spread(sel, sa, sb);
    const __m128 addA = _mm_unpacklo_ps(add, _mm_setzero_ps()), addB = _mm_unpackhi_ps(add, _mm_setzero_ps());
    alignas(16) Nux32fc out[4];
    _mm_store_ps(&out[0].re, select(sa, _mm_mul_ps(_mm_add_ps(a, addA), fa), a));
    _mm_store_ps(&out[2].re, select(sb, _mm_mul_ps(_mm_add_ps(b, addB), fb), b));
    for (int k = 0; k < 4; ++k)
        if (bad & (1 << k)) {
            out[k] = s[k];
            scaledToLevel<double>(out[k].re, out[k].im, double(c.level));
        }
    _mm_storeu_ps(&d[0].re, _mm_load_ps(&out[0].re));
    _mm_storeu_ps(&d[2].re, _mm_load_ps(&out[2].re));
}

// One element by the same rules.
void level32One(const Level32& c, const Nux32fc& s, Nux32fc& d) {
    const float re = s.re, im = s.im;
    const float m = re * re + im * im;
    if (!c.selected(m)) {
        d = s;
        return;
    }
    Nux32fc e = s;
    if (m == 0 && re == 0 && im == 0) {
        e.re = (re + c.level) * c.u;
        e.im = im * c.u;
    } else if (m < FLT_MIN || m == INFINITY) {
        scaledToLevel<double>(e.re, e.im, double(c.level));
    } else {
        const float f = _mm_cvtss_f32(c.factor(_mm_set_ss(m)));
        e.re = re * f;
        e.im = im * f;
    }
    d = e;
}

// Levels whose square single precision cannot hold: every comparison and
// scaling in double precision.
void level32Wide(float level, const Nux32fc* s, Nux32fc* d, std::size_t len, bool gt) {
    const double l2 = double(level) * level;
    for (std::size_t i = 0; i < len; ++i) {
        Nux32fc e = s[i];
        const double m = double(e.re) * e.re + double(e.im) * e.im;
        if (gt ? l2 < m : !(l2 <= m)) scaledToLevel<double>(e.re, e.im, double(level));
        d[i] = e;
    }
}

// ---- 64fc -------------------------------------------------------------------------------------

void level64(double level, const Nux64fc* s, Nux64fc* d, std::size_t len, bool gt) {
    const double l2 = level * level;
    const bool wide = !(l2 >= DBL_MIN && l2 <= DBL_MAX);
    auto one = [&](std::size_t i) {
        Nux64fc e = s[i];
        const double m = e.re * e.re + e.im * e.im;
        if (wide) {
            const long double mw = (long double)e.re * e.re + (long double)e.im * e.im;
            const long double lw = (long double)level * level;
            if (gt ? lw < mw : !(lw <= mw)) scaledToLevel<long double>(e.re, e.im, level);
        } else if (gt ? l2 < m : !(l2 <= m)) {
            if (e.re == 0 && e.im == 0) {
                e = {level, 0.0};
            } else if (m < DBL_MIN || m == INFINITY) {
                scaledToLevel<long double>(e.re, e.im, level);
            } else {
                const double f = std::sqrt(l2 / m);
                e.re *= f;
                e.im *= f;
            }
        }
        d[i] = e;
    };
    if (wide) {
        for (std::size_t i = 0; i < len; ++i) one(i);
        return;
    }
    const __m128d L = _mm_set1_pd(l2);
    std::size_t i = 0;
    for (; i + 2 <= len; i += 2) {
        const __m128d a = _mm_loadu_pd(&s[i].re), b = _mm_loadu_pd(&s[i + 1].re);
        const __m128d m = _mm_hadd_pd(_mm_mul_pd(a, a), _mm_mul_pd(b, b));
        const __m128d sel = gt ? _mm_cmplt_pd(L, m) : _mm_cmpnle_pd(L, m);
        const int any = _mm_movemask_pd(sel);
        if (!any) {
            if (s != d) {
                _mm_storeu_pd(&d[i].re, a);
                _mm_storeu_pd(&d[i + 1].re, b);
            }
            continue;
        }
        // Zeros and squares out of the normal range take the element route.
        const __m128d odd = _mm_or_pd(_mm_cmplt_pd(m, _mm_set1_pd(DBL_MIN)), _mm_cmpeq_pd(m, _mm_set1_pd(INFINITY)));
        if (_mm_movemask_pd(_mm_and_pd(sel, odd))) {
            one(i);
            one(i + 1);
            continue;
        }
        const __m128d f = _mm_sqrt_pd(_mm_div_pd(L, m));
        _mm_storeu_pd(&d[i].re, select(_mm_unpacklo_pd(sel, sel), _mm_mul_pd(a, _mm_unpacklo_pd(f, f)), a));
        _mm_storeu_pd(&d[i + 1].re, select(_mm_unpackhi_pd(sel, sel), _mm_mul_pd(b, _mm_unpackhi_pd(f, f)), b));
    }
    if (i < len) one(i);
}

// ---- 16sc -------------------------------------------------------------------------------------

// Unsigned m > l2 and m < l2 for the exact sums (2^31 reads negative).
inline __m128i above(__m128i m, __m128i l2) { return _mm_or_si128(_mm_cmpgt_epi32(m, l2), _mm_srai_epi32(m, 31)); }
inline __m128i below(__m128i m, __m128i l2) { return _mm_andnot_si128(_mm_srai_epi32(m, 31), _mm_cmplt_epi32(m, l2)); }
inline std::uint32_t squares(const Nux16sc& e) { return std::uint32_t(e.re * e.re) + std::uint32_t(e.im * e.im); }

// One part scaled by f: sign(p) trunc(|p| f + c), limited to 32767.
inline Nux16s scalePart(Nux16s p, double f, double c) {
    const double v = std::trunc(std::fabs(double(p)) * f + c);
    const Nux16s q = v >= 32767.0 ? Nux16s(32767) : Nux16s(v);
    return p < 0 ? Nux16s(-q) : q;
}

void level16One(Nux16s level, std::uint32_t l2, const Nux16sc& s, Nux16sc& d, bool gt) {
    const std::uint32_t m = squares(s);
    if (gt ? !(m > l2) : !(m < l2)) {
        d = s;
        return;
    }
    if (m == 0) {
        d = {level, 0};
        return;
    }
    // c keeps the result inside the circle (greater than: rounds down, with
    // a tolerance) or outside it (less than: rounds up).
    const double c = gt ? 1.0e-10 : 0.9999999999;
    const double f = std::sqrt(double(l2) / double(m));
    d = {scalePart(s.re, f, c), scalePart(s.im, f, c)};
}

void level16(Nux16s level, const Nux16sc* s, Nux16sc* d, std::size_t len, bool gt) {
    const std::uint32_t l2 = std::uint32_t(level * level);
    const __m128i L = _mm_set1_epi32(int(l2));
    std::size_t i = 0;
    for (; i + 4 <= len; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i m = sumSquares(v);
        const int sel = _mm_movemask_ps(_mm_castsi128_ps(gt ? above(m, L) : below(m, L)));
        if (!sel) {
            if (s != d) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
            continue;
        }
        for (int k = 0; k < 4; ++k) level16One(level, l2, s[i + k], d[i + k], gt);
    }
    for (; i < len; ++i) level16One(level, l2, s[i], d[i], gt);
}

// ---- value replacement ---------------------------------------------------------------------------

template <bool Lt>
void value32(const Nux32fc* s, Nux32fc* d, std::size_t len, float level, Nux32fc value) {
    const float l2 = level * level;
    const __m128 L = _mm_set1_ps(l2);
    const __m128 V = _mm_setr_ps(value.re, value.im, value.re, value.im);
    forEach<4>(
        len, d, sizeof(Nux32fc),
        [&](std::size_t i) {
            const float m = s[i].re * s[i].re + s[i].im * s[i].im;
            d[i] = (Lt ? m < l2 : !(m <= l2)) ? value : s[i];
        },
        [&](auto tag, std::size_t i) {
            constexpr nuxs::simd::Store M = decltype(tag)::value;
            const __m128 a = _mm_loadu_ps(&s[i].re), b = _mm_loadu_ps(&s[i + 2].re);
            const __m128 m = squares4(a, b);
            const __m128 sel = Lt ? _mm_cmplt_ps(m, L) : _mm_cmpnle_ps(m, L);
            __m128 sa, sb;
            spread(sel, sa, sb);
            nuxs::simd::store<M>(&d[i].re, select(sa, V, a));
            nuxs::simd::store<M>(&d[i + 2].re, select(sb, V, b));
        },
        {4});
}

template <bool Lt>
void value64(const Nux64fc* s, Nux64fc* d, std::size_t len, double level, Nux64fc value) {
    const double l2 = level * level;
    const __m128d L = _mm_set1_pd(l2);
    const __m128d V = _mm_setr_pd(value.re, value.im);
    forEach<2>(
        len, d, sizeof(Nux64fc),
        [&](std::size_t i) {
            const double m = s[i].re * s[i].re + s[i].im * s[i].im;
            d[i] = (Lt ? m < l2 : !(m <= l2)) ? value : s[i];
        },
        [&](auto tag, std::size_t i) {
            constexpr nuxs::simd::Store M = decltype(tag)::value;
            const __m128d a = _mm_loadu_pd(&s[i].re), b = _mm_loadu_pd(&s[i + 1].re);
            const __m128d m = _mm_hadd_pd(_mm_mul_pd(a, a), _mm_mul_pd(b, b));
            const __m128d sel = Lt ? _mm_cmplt_pd(m, L) : _mm_cmpnle_pd(m, L);
            nuxs::simd::store<M>(&d[i].re, select(_mm_unpacklo_pd(sel, sel), V, a));
            nuxs::simd::store<M>(&d[i + 1].re, select(_mm_unpackhi_pd(sel, sel), V, b));
        },
        {2});
}

template <bool Lt>
void value16(const Nux16sc* s, Nux16sc* d, std::size_t len, Nux16s level, Nux16sc value) {
    const std::uint32_t l2 = std::uint32_t(level * level);
    const __m128i L = _mm_set1_epi32(int(l2));
    const __m128i V = _mm_set1_epi32(int(nuxsBits<std::uint32_t>(value)));
    forEach<4>(
        len, d, sizeof(Nux16sc),
        [&](std::size_t i) {
            const std::uint32_t m = squares(s[i]);
            d[i] = (Lt ? m < l2 : m > l2) ? value : s[i];
        },
        [&](auto tag, std::size_t i) {
            constexpr nuxs::simd::Store M = decltype(tag)::value;
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i m = sumSquares(v);
            const __m128i sel = Lt ? below(m, L) : above(m, L);
            nuxs::simd::store<M>(d + i, select(sel, V, v));
        },
        {4});
}

}  // namespace

void ownsThreshold_LT_32fc(Nux32f level, const Nux32fc* pSrc, Nux32fc* pDst, int len, int flag) {
    const Level32 c(level, flag);
    const std::size_t n = std::size_t(len);
    if (c.wide()) {
        level32Wide(level, pSrc, pDst, n, c.gt);
        return;
    }
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) level32Group(c, pSrc + i, pDst + i, pSrc == pDst);
    for (; i < n; ++i) level32One(c, pSrc[i], pDst[i]);
}

void ownsThreshold_LT_64fc(Nux64f level, const Nux64fc* pSrc, Nux64fc* pDst, int len, int flag) {
    level64(level, pSrc, pDst, std::size_t(len), flag != 0);
}

void ownsThreshold_LT_16sc(Nux16s level, const Nux16sc* pSrc, Nux16sc* pDst, int len, int flag) {
    level16(level, pSrc, pDst, std::size_t(len), flag != 0);
}

void ownsThreshold_LTVal_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len, Nux32f level, Nux32fc value) {
    value32<true>(pSrc, pDst, std::size_t(len), level, value);
}
void ownsThreshold_GTVal_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len, Nux32f level, Nux32fc value) {
    value32<false>(pSrc, pDst, std::size_t(len), level, value);
}
void ownsThreshold_LTVal_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len, Nux64f level, Nux64fc value) {
    value64<true>(pSrc, pDst, std::size_t(len), level, value);
}
void ownsThreshold_GTVal_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len, Nux64f level, Nux64fc value) {
    value64<false>(pSrc, pDst, std::size_t(len), level, value);
}
void ownsThreshold_LTVal_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int len, Nux16s level, Nux16sc value) {
    value16<true>(pSrc, pDst, std::size_t(len), level, value);
}
void ownsThreshold_GTVal_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int len, Nux16s level, Nux16sc value) {
    value16<false>(pSrc, pDst, std::size_t(len), level, value);
}
