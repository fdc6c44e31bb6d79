// Triangle kernels.  With P1 = pi + h (falling segment) and P2 = pi - h
// (rising segment) the wave at phase p is m + B*p up to P1 (B = -2m/P1) and
// C + A*p above (A = 2m/P2, C = -m*(2pi + P1)/P2).
//
//   lane evaluation (32f, 16s, 32fc, 16sc; 64f from f = 0.14, 64fc from 0.11)
//       lanes of phases in the working precision (single for the float and
//       16-bit forms, double for 64f and 64fc), each advanced by W per step
//       and wrapped once past 2pi; the segment of each lane picks its slope
//       and intercept
//   value stepping (64f, 64fc below those frequencies; the Q15 forms)
//       the value itself advanced by the step of its segment in double and
//       folded at the peaks, at most once per sample
//
// An asymmetry of -pi leaves no falling segment: every phase, 0 included,
// takes the rising one (a sawtooth from -m at phase 0), so that its infinite
// slope is never evaluated.
#include <cmath>

#include "core/simd.h"
#include "generators/generators.h"
#include "generators/kernels/window.h"

namespace nuxs::gen {

namespace {

constexpr double kLaneMin64f = 0.14;
constexpr double kLaneMin64fc = 0.11;

inline double wrap(double p) { return p > k2Pi ? p - k2Pi : p; }

struct Wave {
    double m, p1, p2, a, b, c;
    Wave(double magn, double h) : m(magn), p1(kPi + h), p2(kPi - h) {
        a = 2.0 * m / p2;
        b = -2.0 * m / p1;
        c = -m * (k2Pi + p1) / p2;
    }
    // Lanes above this phase are on the rising segment.
    double threshold() const { return p1 > 0.0 ? p1 : -1.0; }
    // Phase offset of the imaginary part: the middle of the rising segment.
    double quarter() const { return (k2Pi + p1) * 0.5; }
};

// One step of the lanes: wrap each phase once past 2pi, pick the segment's
// slope and intercept, evaluate, advance by W.
inline __m128 above(__m128 a, __m128 b) { return _mm_cmpgt_ps(a, b); }
inline __m128d above(__m128d a, __m128d b) { return _mm_cmpgt_pd(a, b); }
inline __m128 both(__m128 a, __m128 b) { return _mm_and_ps(a, b); }
inline __m128d both(__m128d a, __m128d b) { return _mm_and_pd(a, b); }

template <class V>
struct LaneWave {
    using L = simd::Lane<V>;
    using R = typename L::V;
    R twoPi, thr, a, b, c, m, w;
    LaneWave(const Wave& wv, double step)
        : twoPi(L::dup(V(k2Pi))), thr(L::dup(V(wv.threshold()))), a(L::dup(V(wv.a))), b(L::dup(V(wv.b))),
          c(L::dup(V(wv.c))), m(L::dup(V(wv.m))), w(L::dup(V(step))) {}
    R step(R& p) const {
        p = L::sub(p, both(above(p, twoPi), twoPi));
        const R rising = above(p, thr);
        const R v = L::add(L::mul(simd::select(rising, a, b), p), simd::select(rising, c, m));
        p = L::add(p, w);
        return v;
    }
};

inline void store(float* d, __m128 v, std::size_t n) {
    if (n == 4) {
        _mm_storeu_ps(d, v);
    } else {
        alignas(16) float t[4];
        _mm_store_ps(t, v);
        for (std::size_t i = 0; i < n; ++i) storeAny(d + i, t[i]);
    }
}
inline void store(Nux16s* d, __m128 v, std::size_t n) {
    const __m128i r = win::sat16x4(v);
    const __m128i p = _mm_packs_epi32(r, r);
    if (n == 4) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d), p);
    } else {
        alignas(16) Nux16s t[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(t), p);
        for (std::size_t i = 0; i < n; ++i) storeAny(d + i, t[i]);
    }
}
inline void store(double* d, __m128d v, std::size_t n) {
    if (n == 2) _mm_storeu_pd(d, v);
    else storeAny(d, _mm_cvtsd_f64(v));
}

// np parts from the lanes' start phases (one phase per part of the first
// step) advanced by W per step.
template <class V, class P>
void lanes(P* d, std::size_t np, const Wave& wv, const double* start, double w) {
    constexpr std::size_t kLanes = 16 / sizeof(V);
    const LaneWave<V> lw(wv, wrap(w));
    alignas(16) V s[kLanes];
    for (std::size_t i = 0; i < kLanes; ++i) s[i] = V(start[i]);
    auto p = simd::Lane<V>::template load<true>(s);
    std::size_t j = 0;
    for (; j + kLanes <= np; j += kLanes) store(d + j, lw.step(p), kLanes);
    if (j < np) store(d + j, lw.step(p), np - j);
}

inline void putQ15(Nux16s* d, double v) { storeAny(d, Nux16s(v > 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5))); }

// One sample of the value stepping: the value to store, then the next one.
inline double walkStep(TriangleWalk& t, double m) {
    const double out = t.value;
    t.value += t.step;
    if (t.rising) {
        if (t.value > m) {
            // With no falling segment the mirror is not a number and the
            // test fails: the sawtooth drops by a period.
            const double r = t.fallMirrorOffset + t.value * t.fallMirrorFactor;
            if (r >= -m) {
                t.value = r;
                t.step = t.fallStep;
                t.rising = 0;
            } else {
                t.value -= t.risePeriod;
            }
        }
    } else if (t.value < -m) {
        const double r = t.riseMirrorOffset + t.value * t.riseMirrorFactor;
        if (r <= m) {
            t.value = r;
            t.step = t.riseStep;
            t.rising = 1;
        } else {
            t.value += t.fallPeriod;
        }
    }
    return out;
}

// Value stepping over `count` samples, `stride` parts apart.
void walk(double* d, std::size_t count, std::size_t stride, TriangleWalk t, double m) {
    for (std::size_t i = 0; i < count; ++i) storeAny(d + i * stride, walkStep(t, m));
}

}  // namespace

void triangleWalkStart(TriangleWalk& t, double m, double freq, double h, double phase) {
    const double p1 = kPi + h, p2 = kPi - h, w = k2Pi * freq;
    t.fallStep = -2.0 * m * w / p1;
    t.riseStep = 2.0 * m * w / p2;
    t.fallMirrorFactor = -p2 / p1;
    t.riseMirrorFactor = -p1 / p2;
    t.risePeriod = 2.0 * k2Pi * m / p2;
    t.fallPeriod = 2.0 * k2Pi * m / p1;
    t.fallMirrorOffset = k2Pi * m / p1;
    t.riseMirrorOffset = -k2Pi * m / p2;
    if (phase >= p1) {
        t.value = m * (2.0 * (phase - p1) / p2 - 1.0);
        t.step = t.riseStep;
    } else {
        t.value = m * (1.0 - 2.0 * phase / p1);
        t.step = t.fallStep;
    }
    t.rising = t.step > 0.0;
}

void triangleWalkQ15(Nux16s* pDst, int len, TriangleWalk& t, double m) {
    for (std::size_t i = 0; i < std::size_t(len); ++i) putQ15(pDst + i, walkStep(t, m));
}

template <class T, class M, class F>
void triangleDirect(T* pDst, int len, M magn, F rFreq, F asym, double phase) {
    const double m = double(magn), f = double(rFreq), h = double(asym), w = k2Pi * f;
    const std::size_t n = std::size_t(len);
    const Wave wv(m, h);
    if constexpr (std::is_same_v<T, Nux64f>) {
        if (f < kLaneMin64f) {
            TriangleWalk t;
            triangleWalkStart(t, m, f, h, phase);
            walk(pDst, n, 1, t, m);
            return;
        }
        const double start[2] = {wrap(phase), wrap(phase + w)};
        lanes<double>(pDst, n, wv, start, 2.0 * w);
    } else if constexpr (std::is_same_v<T, Nux64fc>) {
        double* d = reinterpret_cast<double*>(pDst);
        double im = phase + wv.quarter();
        if (im >= k2Pi) im -= k2Pi;
        if (f < kLaneMin64fc) {
            TriangleWalk re, ip;
            triangleWalkStart(re, m, f, h, phase);
            triangleWalkStart(ip, m, f, h, im);
            walk(d, n, 2, re, m);
            walk(d + 1, n, 2, ip, m);
            return;
        }
        const double start[2] = {wrap(phase), wrap(phase + wv.quarter())};
        lanes<double>(d, 2 * n, wv, start, w);
    } else {
        using P = std::conditional_t<std::is_same_v<T, Nux32f> || std::is_same_v<T, Nux32fc>, float, Nux16s>;
        P* d = reinterpret_cast<P*>(pDst);
        if constexpr (sizeof(T) == sizeof(P)) {
            const double start[4] = {wrap(phase), wrap(phase + w), wrap(phase + 2.0 * w), wrap(phase + 3.0 * w)};
            lanes<float>(d, n, wv, start, 4.0 * w);
        } else {
            const double q = wv.quarter();
            const double start[4] = {wrap(phase), wrap(phase + q), wrap(phase + w), wrap(phase + w + q)};
            lanes<float>(d, 2 * n, wv, start, 2.0 * w);
        }
    }
}

template void triangleDirect(Nux32f*, int, Nux32f, Nux32f, Nux32f, double);
template void triangleDirect(Nux64f*, int, Nux64f, Nux64f, Nux64f, double);
template void triangleDirect(Nux16s*, int, Nux16s, Nux32f, Nux32f, double);
template void triangleDirect(Nux32fc*, int, Nux32f, Nux32f, Nux32f, double);
template void triangleDirect(Nux64fc*, int, Nux64f, Nux64f, Nux64f, double);
template void triangleDirect(Nux16sc*, int, Nux16s, Nux32f, Nux32f, double);

}  // namespace nuxs::gen
