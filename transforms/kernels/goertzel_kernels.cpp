// The Goertzel recurrences.  A complex sample's two parts share one register
// (two doubles, or two floats beside another recurrence's), so one multiply
// per sample serves both parts.  The double-precision routes form each step
// as written, (x[n] + c s[n-1]) - s[n-2]; the single-precision vector routes,
// whose order is their own, as (x[n] - s[n-2]) + c s[n-1], which leaves a
// multiply and an add on the chain from one sample to the next.
#include <emmintrin.h>
#include <pmmintrin.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "transforms/goertzel.h"

namespace nuxs::transforms::goertzel {

namespace {

// e^(iw) s1 - s2 in double.
inline Cd form(double c, double s, double s1re, double s1im, double s2re, double s2im) {
    return {c * s1re - s * s1im - s2re, s * s1re + c * s1im - s2im};
}
inline Cd form(double w, __m128d s1, __m128d s2) {
    double a[2], b[2];
    _mm_storeu_pd(a, s1);
    _mm_storeu_pd(b, s2);
    return form(std::cos(w), std::sin(w), a[0], a[1], b[0], b[1]);
}

// One complex sample as (re, im) doubles.
inline __m128d load2(const Nux64fc* x, long n) { return _mm_loadu_pd(&x[n].re); }
inline __m128d load2(const Nux32fc* x, long n) {
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&x[n]))));
}
inline __m128i load16sc(const Nux16sc* x, long n) {
    int v;
    std::memcpy(&v, &x[n], 4);
    const __m128i r = _mm_cvtsi32_si128(v);
    return _mm_srai_epi32(_mm_unpacklo_epi16(r, r), 16);  // re, im as 32-bit lanes
}
inline __m128d load2(const Nux16sc* x, long n) { return _mm_cvtepi32_pd(load16sc(x, n)); }

// (x + c a) - b.
inline __m128d step(__m128d x, __m128d c, __m128d a, __m128d b) { return _mm_sub_pd(_mm_add_pd(x, _mm_mul_pd(c, a)), b); }

template <class C>
void recurrence(const C* x, long len, __m128d c, __m128d& s1, __m128d& s2) {
    __m128d a = s1, b = s2;
    long n = 0;
    // Two samples a step, so that the states stay in their registers.
    for (; n + 2 <= len; n += 2) {
        b = step(load2(x, n), c, a, b);
        a = step(load2(x, n + 1), c, b, a);
    }
    if (n < len) {
        b = step(load2(x, n), c, a, b);
        std::swap(a, b);
    }
    s1 = a;
    s2 = b;
}

template <class C>
Cd complexOf(const C* x, int len, double w) {
    __m128d s1 = _mm_setzero_pd(), s2 = _mm_setzero_pd();
    recurrence(x, len, _mm_set1_pd(2.0 * std::cos(w)), s1, s2);
    return form(w, s1, s2);
}

template <class R>
Cd realOf(const R* x, int len, double w) {
    const double c = 2.0 * std::cos(w);
    double a = 0, b = 0;
    for (long n = 0; n < len; ++n) {
        const double s = (double(x[n]) + c * a) - b;
        b = a;
        a = s;
    }
    return form(std::cos(w), std::sin(w), a, 0, b, 0);
}

// Four float lanes: (x - b) + c a.
inline __m128 step(__m128 x, __m128 c, __m128 a, __m128 b) { return _mm_add_ps(_mm_sub_ps(x, b), _mm_mul_ps(c, a)); }

}  // namespace

Cd real(const Nux32f* x, int len, double w) { return realOf(x, len, w); }
Cd real(const Nux16s* x, int len, double w) { return realOf(x, len, w); }
Cd complex(const Nux32fc* x, int len, double w) { return complexOf(x, len, w); }
Cd complex(const Nux64fc* x, int len, double w) { return complexOf(x, len, w); }
Cd complex(const Nux16sc* x, int len, double w) { return complexOf(x, len, w); }

void two(const Nux32fc* x, int len, double w0, double w1, Cd out[2]) {
    const double ws[2] = {w0, w1};
    for (int f = 0; f < 2; ++f) {
        __m128d s1 = _mm_setzero_pd(), s2 = _mm_setzero_pd();
        recurrence(x, len, _mm_set1_pd(2.0 * std::cos(ws[f])), s1, s2);
        // The final states rounded to single.
        s1 = _mm_cvtps_pd(_mm_cvtpd_ps(s1));
        s2 = _mm_cvtps_pd(_mm_cvtpd_ps(s2));
        out[f] = form(ws[f], s1, s2);
    }
}

Nux32fc vector16sc(const Nux16sc* x, int len, double w) {
    const double cw = std::cos(w);
    const double sw = std::sqrt(1.0 - cw * cw);  // w < pi
    float r[4], q[4];
    if (len % 2 == 1) {
        const __m128 c = _mm_set1_ps(float(2.0 * cw));
        __m128 a = _mm_setzero_ps(), b = _mm_setzero_ps();
        for (long n = 0; n < len; ++n) {
            const __m128 s = step(_mm_cvtepi32_ps(load16sc(x, n)), c, a, b);
            b = a;
            a = s;
        }
        _mm_storeu_ps(r, a);
        _mm_storeu_ps(q, b);
        const Cd v = form(cw, sw, r[0], r[1], q[0], q[1]);
        return {float(v.re), float(v.im)};
    }
    // Lanes (E.re, E.im, O.re, O.im): the even and the odd samples at 2w.
    const float cf = float(cw), sf = float(sw);
    const float c2 = cf * cf - sf * sf, s2 = 2.0f * sf * cf;
    const __m128 c = _mm_set1_ps(2.0f * c2);
    __m128 a = _mm_setzero_ps(), b = _mm_setzero_ps();
    for (long j = 0; j < len / 2; ++j) {
        __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&x[2 * j]));
        v = _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16);
        const __m128 s = step(_mm_cvtepi32_ps(v), c, a, b);
        b = a;
        a = s;
    }
    _mm_storeu_ps(r, a);
    _mm_storeu_ps(q, b);
    // E = e^(2iw) e1 - e2, O likewise, X = E + e^(-iw) O, all in single.
    const float er = c2 * r[0] - s2 * r[1] - q[0], ei = s2 * r[0] + c2 * r[1] - q[1];
    const float orr = c2 * r[2] - s2 * r[3] - q[2], oi = s2 * r[2] + c2 * r[3] - q[3];
    return {er + (cf * orr + sf * oi), ei + (cf * oi - sf * orr)};
}

void two16sc(const Nux16sc* x, int len, double w0, double w1, bool vector, Cd out[2]) {
    const double c0 = 2.0 * std::cos(w0), c1 = 2.0 * std::cos(w1);
    // States (f0.re, f0.im, f1.re, f1.im) in single.
    float a[4] = {0, 0, 0, 0}, b[4] = {0, 0, 0, 0};
    long n = 0;
    if (vector) {
        const __m128 c = _mm_setr_ps(float(c0), float(c0), float(c1), float(c1));
        __m128 va = _mm_setzero_ps(), vb = _mm_setzero_ps();
        for (const long end = long(len) / 8 * 8; n < end; ++n) {
            const __m128 v = _mm_cvtepi32_ps(load16sc(x, n));
            const __m128 s = step(_mm_movelh_ps(v, v), c, va, vb);
            vb = va;
            va = s;
        }
        _mm_storeu_ps(a, va);
        _mm_storeu_ps(b, vb);
    }
    const double cs[4] = {c0, c0, c1, c1};
    for (; n < len; ++n) {
        const double xv[4] = {double(x[n].re), double(x[n].im), double(x[n].re), double(x[n].im)};
        for (int l = 0; l < 4; ++l) {
            const float s = float((xv[l] + cs[l] * double(a[l])) - double(b[l]));
            b[l] = a[l];
            a[l] = s;
        }
    }
    out[0] = form(std::cos(w0), std::sin(w0), a[0], a[1], b[0], b[1]);
    out[1] = form(std::cos(w1), std::sin(w1), a[2], a[3], b[2], b[3]);
}

}  // namespace nuxs::transforms::goertzel
