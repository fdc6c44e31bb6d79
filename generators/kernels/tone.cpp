// Tone kernels: y[n] = m*cos(w*n + phase), w = 2pi*f (complex: m*(cos, sin)).
//
//   any hint but 1   one recurrence over the vector in double precision:
//                    real forms y[n] = C2*y[n-2] - y[n-4] after y[0..3],
//                    complex forms y[n] = c*y[n-1] - y[n-2] per part
//   hint 1           blocks of 1024 samples (2048 for 64f, 64fc), each seeded
//                    from exact cosines at its start: K early samples by the
//                    one-step recurrence in double, then a k-step recurrence
//                    y[n] = Ck*y[n-k] - y[n-2k] on the stored values (single
//                    precision for 32f, 32fc, 16s, 16sc), written with
//                    non-temporal stores when the destination is aligned
//
// c = 2cos(w) and Ck = 2cos(k*w) from c: C2 = c^2 - 2, C4 = (c^2 - 4)c^2 + 2,
// C8 = C4^2 - 2.  The complex continuation runs over the interleaved parts,
// so each part reaches back k samples (2k values).  16-bit values of the
// double recurrences are truncated toward zero; those of the single-precision
// continuation rounded to nearest and saturated.
#include <cmath>

#include "core/simd.h"
#include "generators/generators.h"
#include "generators/kernels/window.h"

namespace nuxs::gen {

namespace {

using win::sat16x2;
using win::sat16x4;

template <class T> struct ToneElem;
template <> struct ToneElem<Nux32f> { using P = float; static constexpr std::size_t K = 1, B = 1024, E = 16; };
template <> struct ToneElem<Nux64f> { using P = double; static constexpr std::size_t K = 1, B = 2048, E = 8; };
template <> struct ToneElem<Nux16s> { using P = Nux16s; static constexpr std::size_t K = 1, B = 1024, E = 16; };
template <> struct ToneElem<Nux32fc> { using P = float; static constexpr std::size_t K = 2, B = 1024, E = 8; };
template <> struct ToneElem<Nux64fc> { using P = double; static constexpr std::size_t K = 2, B = 2048, E = 4; };
template <> struct ToneElem<Nux16sc> { using P = Nux16s; static constexpr std::size_t K = 2, B = 1024, E = 8; };

// Truncation toward zero of the double recurrences (clamped first, so that a
// value beyond the 16-bit range saturates instead of wrapping).
inline Nux16s trunc16(double v) { return Nux16s(std::fmin(std::fmax(v, -32768.0), 32767.0)); }
inline __m128i trunc16x2(__m128d v) {
    return _mm_cvttpd_epi32(_mm_min_pd(_mm_max_pd(v, _mm_set1_pd(-32768.0)), _mm_set1_pd(32767.0)));
}

inline void put(double* p, double v) { storeAny(p, v); }
inline void put(float* p, double v) { storeAny(p, float(v)); }
inline void put(Nux16s* p, double v) { storeAny(p, trunc16(v)); }

// Two consecutive parts of a double recurrence.
inline void put2(double* p, __m128d v) { _mm_storeu_pd(p, v); }
inline void put2(float* p, __m128d v) { _mm_storel_pi(reinterpret_cast<__m64*>(p), _mm_cvtpd_ps(v)); }
inline void put2(Nux16s* p, __m128d v) {
    const __m128i r = trunc16x2(v);
    const int bits = _mm_cvtsi128_si32(_mm_packs_epi32(r, r));
    __builtin_memcpy(p, &bits, 4);
}

template <class P>
void recurrenceReal(P* d, std::size_t len, double m, double w, double phase) {
    const double c = 2.0 * std::cos(w), c2 = c * c - 2.0;
    double y[4];
    y[0] = m * std::cos(phase);
    y[1] = m * std::cos(phase + w);
    y[2] = c * y[1] - y[0];
    y[3] = c * y[2] - y[1];
    for (std::size_t i = 0; i < 4 && i < len; ++i) put(d + i, y[i]);
    __m128d a = _mm_setr_pd(y[0], y[1]), b = _mm_setr_pd(y[2], y[3]);
    const __m128d cv = _mm_set1_pd(c2);
    std::size_t n = 4;
    for (; n + 2 <= len; n += 2) {
        const __m128d next = _mm_sub_pd(_mm_mul_pd(cv, b), a);
        put2(d + n, next);
        a = b;
        b = next;
    }
    if (n < len) put(d + n, _mm_cvtsd_f64(_mm_sub_pd(_mm_mul_pd(cv, b), a)));
}

template <class P>
void recurrenceComplex(P* d, std::size_t len, double m, double w, double phase) {
    const __m128d c = _mm_set1_pd(2.0 * std::cos(w));
    __m128d a = _mm_setr_pd(m * std::cos(phase), m * std::sin(phase));
    __m128d b = _mm_setr_pd(m * std::cos(phase + w), m * std::sin(phase + w));
    put2(d, a);
    if (len > 1) put2(d + 2, b);
    for (std::size_t n = 2; n < len; ++n) {
        const __m128d next = _mm_sub_pd(_mm_mul_pd(c, b), a);
        put2(d + 2 * n, next);
        a = b;
        b = next;
    }
}

// ---- the continuation of a block: x[j] = C*x[j - lag] - x[j - 2*lag] over
// parts [2*lag, np), lag = two registers of parts (8 single, 4 double), from
// the 2*lag parts of the early samples; two registers per step ----

// Two registers of results: floats and doubles as they are, 16-bit parts
// rounded to nearest and saturated.
template <simd::Store M>
inline void out2(float* p, __m128 lo, __m128 hi) {
    simd::store<M>(p, lo);
    simd::store<M>(p + 4, hi);
}
template <simd::Store M>
inline void out2(double* p, __m128d lo, __m128d hi) {
    simd::store<M>(p, lo);
    simd::store<M>(p + 2, hi);
}
template <simd::Store M>
inline void out2(Nux16s* p, __m128 lo, __m128 hi) {
    simd::store<M>(static_cast<void*>(p), _mm_packs_epi32(sat16x4(lo), sat16x4(hi)));
}
inline void outOne(float* p, float v) { storeAny(p, v); }
inline void outOne(double* p, double v) { storeAny(p, v); }
inline void outOne(Nux16s* p, float v) { storeAny(p, win::sat16(v)); }

template <simd::Store M, class S, class P>
void continueBlock(P* d, const S* seed, std::size_t np, S coef) {
    using L = simd::Lane<S>;
    constexpr std::size_t kStep = 2 * L::kScalars;  // the lag
    auto r0 = L::template load<false>(seed), r1 = L::template load<false>(seed + L::kScalars);
    auto r2 = L::template load<false>(seed + kStep), r3 = L::template load<false>(seed + kStep + L::kScalars);
    const auto c = L::dup(coef);
    std::size_t j = 2 * kStep;
    for (; j + kStep <= np; j += kStep) {
        const auto n0 = L::sub(L::mul(c, r2), r0);
        const auto n1 = L::sub(L::mul(c, r3), r1);
        out2<M>(d + j, n0, n1);
        r0 = r2;
        r1 = r3;
        r2 = n0;
        r3 = n1;
    }
    if (j < np) {
        alignas(16) S t[kStep];
        L::template store<true>(t, L::sub(L::mul(c, r2), r0));
        L::template store<true>(t + L::kScalars, L::sub(L::mul(c, r3), r1));
        for (std::size_t i = 0; j + i < np; ++i) outOne(d + j + i, t[i]);
    }
}

template <class T>
void blocked(T* dst, std::size_t len, double m, double f, double phase) {
    using E = ToneElem<T>;
    using P = typename E::P;
    constexpr std::size_t K = E::K, B = E::B, kEarly = E::E, kSeedParts = kEarly * K;
    P* d = reinterpret_cast<P*>(dst);
    const double w = k2Pi * f;
    const double c = 2.0 * std::cos(w), cc = c * c;
    const double c2 = cc - 2.0, c4 = (cc - 4.0) * cc + 2.0, c8 = c4 * c4 - 2.0;
    // The continuation's step: 8 samples (32f, 16s), 4 (64f, 32fc, 16sc), 2 (64fc).
    const double ck = K == 1 ? (std::is_same_v<P, double> ? c4 : c8) : (std::is_same_v<P, double> ? c2 : c4);
    const bool stream = simd::aligned16(dst);
    constexpr auto kStream = simd::Store::Stream, kPlain = simd::Store::Unaligned;
    for (std::size_t s = 0; s < len; s += B) {
        const std::size_t bl = len - s < B ? len - s : B;
        const std::size_t early = bl < kEarly ? bl : kEarly;
        const double a0 = w * double(s) + phase, a1 = w * double(s + 1) + phase;
        double e[kSeedParts];
        if constexpr (K == 1) {
            e[0] = m * std::cos(a0);
            e[1] = m * std::cos(a1);
        } else {
            e[0] = m * std::cos(a0);
            e[1] = m * std::sin(a0);
            e[2] = m * std::cos(a1);
            e[3] = m * std::sin(a1);
        }
        for (std::size_t j = 2 * K; j < early * K; ++j) e[j] = c * e[j - K] - e[j - 2 * K];
        P* db = d + s * K;
        for (std::size_t j = 0; j < early * K; ++j) put(db + j, e[j]);
        if (bl <= kEarly) continue;
        if constexpr (std::is_same_v<P, double>) {
            if (stream) continueBlock<kStream>(db, e, bl * K, ck);
            else continueBlock<kPlain>(db, e, bl * K, ck);
        } else {
            float seed[kSeedParts];
            for (std::size_t j = 0; j < kSeedParts; ++j) seed[j] = float(e[j]);
            if (stream) continueBlock<kStream>(db, seed, bl * K, float(ck));
            else continueBlock<kPlain>(db, seed, bl * K, float(ck));
        }
    }
    if (stream) _mm_sfence();
}

}  // namespace

float nextPhase(double w, int len, double phase) {
    const double x = w * double(len) + phase;
    double p = x - k2Pi * std::floor(x * (1.0 / k2Pi));
    if (!(p >= 0.0 && p < k2Pi)) p = 0.0;
    // The float nearest to a phase just below 2pi is above it: the next call
    // would reject it, so it wraps to 0 as well.
    const float r = float(p);
    return double(r) < k2Pi ? r : 0.0f;
}

template <class T, class M, class F>
void toneDirect(T* pDst, int len, M magn, F rFreq, double phase, int hint) {
    using P = typename ToneElem<T>::P;
    const double m = double(magn), f = double(rFreq);
    const std::size_t n = std::size_t(len);
    if (hint == 1) {
        blocked(pDst, n, m, f, phase);
    } else if constexpr (ToneElem<T>::K == 1) {
        recurrenceReal(reinterpret_cast<P*>(pDst), n, m, k2Pi * f, phase);
    } else {
        recurrenceComplex(reinterpret_cast<P*>(pDst), n, m, k2Pi * f, phase);
    }
}

template void toneDirect(Nux32f*, int, Nux32f, Nux32f, double, int);
template void toneDirect(Nux64f*, int, Nux64f, Nux64f, double, int);
template void toneDirect(Nux16s*, int, Nux16s, Nux32f, double, int);
template void toneDirect(Nux32fc*, int, Nux32f, Nux32f, double, int);
template void toneDirect(Nux64fc*, int, Nux64f, Nux64f, double, int);
template void toneDirect(Nux16sc*, int, Nux16s, Nux32f, double, int);

void toneQ15(Nux16s* pDst, int len, double magn, double freq, double phase, std::uint64_t start) {
    const double w = k2Pi * freq;
    for (std::size_t i = 0; i < std::size_t(len); ++i) {
        const double v = magn * std::cos(w * double(start + i) + phase);
        storeAny(pDst + i, Nux16s(v > 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5)));
    }
}

}  // namespace nuxs::gen

void ownsTone_64f(Nux64f* pDst, int len, Nux64f magn, Nux64f rFreq, Nux64f* pPhase, int hint) {
    const double phase = *pPhase;
    *pPhase = double(nuxs::gen::nextPhase(nuxs::gen::k2Pi * rFreq, len, phase));
    nuxs::gen::toneDirect(pDst, len, magn, rFreq, phase, hint);
}
