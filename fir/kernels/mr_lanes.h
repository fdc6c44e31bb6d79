// The vocabulary of the multi-rate kernels and plain routines beside the
// sample loads (fir/kernels/loads.h): four outputs of a group in registers,
// and the stores of sums into the data type with its rounding rule.  Stores
// work on parts (a complex output is two), at any address.
#pragma once

#include <emmintrin.h>

#include <cmath>
#include <type_traits>

#include "convert/kernels/sfs_factor.h"
#include "core/simd.h"
#include "fir/kernels/loads.h"

namespace nuxs::fir::mrk {

// ---- four outputs of a group ----------------------------------------------------------------
template <class T>
struct Quad;

template <>
struct Quad<float> {
    __m128 v;
    static Quad zero() { return {_mm_setzero_ps()}; }
    static Quad of(float a, float b, float c, float d) { return {_mm_setr_ps(a, b, c, d)}; }
    // An aligned 4-tuple of taps times one sample.
    static Quad mul(const float* tuple, float x) { return {_mm_load_ps(tuple) * _mm_set1_ps(x)}; }
    Quad operator+(Quad o) const { return {v + o.v}; }
};

template <>
struct Quad<double> {
    __m128d lo, hi;
    static Quad zero() { return {_mm_setzero_pd(), _mm_setzero_pd()}; }
    static Quad of(double a, double b, double c, double d) { return {_mm_setr_pd(a, b), _mm_setr_pd(c, d)}; }
    static Quad mul(const double* tuple, double x) {
        const __m128d b = _mm_set1_pd(x);
        return {_mm_load_pd(tuple) * b, _mm_load_pd(tuple + 2) * b};
    }
    Quad operator+(Quad o) const { return {lo + o.lo, hi + o.hi}; }
};

// (l0 + l2) + (l1 + l3) and l0 + l1: the lane sums of the kernels.
inline float crossSum(__m128 v) {
    const __m128 t = v + _mm_movehl_ps(v, v);
    return _mm_cvtss_f32(t + _mm_shuffle_ps(t, t, _MM_SHUFFLE(1, 1, 1, 1)));
}
inline double crossSum(__m128d v) { return _mm_cvtsd_f64(v + _mm_unpackhi_pd(v, v)); }

// ---- stores ---------------------------------------------------------------------------------
// Store<T, P, Tail>: one(p, v) stores the sum v as part type P, quad(p, q)
// four consecutive parts.  Floating parts are rounded in the caller's
// current rounding mode, without a limit (beyond the float range: an
// infinity).  Integer parts are v * 2^-scaleFactor, exactly for every scale
// factor (one or two power-of-two steps, convert/kernels/sfs_factor.h),
// saturated, a NaN giving the lowest value; kernels (Tail false) round in the
// current mode, the plain routines (Tail true) half away from zero.
template <class T, class P, bool Tail, class = void>
struct Store;

template <class T, bool Tail>
struct Store<T, T, Tail> {
    explicit Store(int) {}
    void one(T* p, T v) const { storeAny(p, v); }
    void quad(T* p, Quad<T> q) const {
        if constexpr (std::is_same_v<T, float>) {
            _mm_storeu_ps(p, q.v);
        } else {
            _mm_storeu_pd(p, q.lo);
            _mm_storeu_pd(p + 2, q.hi);
        }
    }
};

template <bool Tail>
struct Store<double, float, Tail> {
    explicit Store(int) {}
    void one(float* p, double v) const { storeAny(p, float(v)); }
    void quad(float* p, Quad<double> q) const { _mm_storeu_ps(p, _mm_movelh_ps(_mm_cvtpd_ps(q.lo), _mm_cvtpd_ps(q.hi))); }
};

template <class T>
inline convert::SfsFactor<T> sfsFactor(int sf) {
    if constexpr (std::is_same_v<T, float>)
        return ownsSfsFactor_32f(sf);
    else
        return ownsSfsFactor_64f(sf);
}

template <class T, class P, bool Tail>
struct Store<T, P, Tail, std::enable_if_t<std::is_integral_v<P>>> {
    using L = simd::Lane<T>;
    static constexpr int kLo = sizeof(P) == 2 ? -32768 : int(-2147483647 - 1);
    static constexpr int kHi = sizeof(P) == 2 ? 32767 : 2147483647;

    explicit Store(int sf) : f_(sfsFactor<T>(sf)), m1_(L::dup(f_.m1)), m2_(L::dup(f_.m2)) {}

    T scaled(T v) const {
        if (f_.steps >= 1) v *= f_.m1;
        if (f_.steps == 2) v *= f_.m2;
        return v;
    }
    typename L::V scaled(typename L::V v) const {
        if (f_.steps >= 1) v = L::mul(v, m1_);
        if (f_.steps == 2) v = L::mul(v, m2_);
        return v;
    }

    static int saturate(int r) { return r < kLo ? kLo : r > kHi ? kHi : r; }

    void one(P* p, T v) const {
        const T y = scaled(v);
        int r;
        if constexpr (Tail) {
            // Half away from zero; a NaN fails every comparison but the first.
            if (!(y >= T(kLo))) r = kLo;
            else if (y > T(kHi)) r = kHi;
            else if (y < 0) r = int(double(y) - 0.5);
            else if (y > 0) r = int(double(y) + 0.5);
            else r = 0;
        } else if constexpr (std::is_same_v<T, float>) {
            // MINSS keeps its second operand for a NaN, which converts to INT_MIN.
            r = saturate(_mm_cvtss_si32(_mm_min_ss(_mm_set_ss(float(kHi)), _mm_set_ss(y))));
        } else {
            r = saturate(_mm_cvtsd_si32(_mm_min_sd(_mm_set_sd(double(kHi)), _mm_set_sd(y))));
        }
        storeAny(p, P(r));
    }

    void quad(P* p, Quad<T> q) const {
        if constexpr (Tail) {
            alignas(16) T v[4];
            if constexpr (std::is_same_v<T, float>) {
                _mm_store_ps(v, q.v);
            } else {
                _mm_store_pd(v, q.lo);
                _mm_store_pd(v + 2, q.hi);
            }
            for (int i = 0; i < 4; ++i) one(p + i, v[i]);
        } else {
            __m128i r;
            if constexpr (std::is_same_v<T, float>) {
                r = _mm_cvtps_epi32(_mm_min_ps(_mm_set1_ps(float(kHi)), scaled(q.v)));
            } else {
                const __m128d hi = _mm_set1_pd(double(kHi));
                r = _mm_unpacklo_epi64(_mm_cvtpd_epi32(_mm_min_pd(hi, scaled(q.lo))),
                                       _mm_cvtpd_epi32(_mm_min_pd(hi, scaled(q.hi))));
            }
            if constexpr (sizeof(P) == 2)
                _mm_storel_epi64(static_cast<__m128i*>(static_cast<void*>(p)), _mm_packs_epi32(r, r));
            else
                _mm_storeu_si128(static_cast<__m128i*>(static_cast<void*>(p)), r);
        }
    }

private:
    convert::SfsFactor<T> f_;
    typename L::V m1_, m2_;
};

}  // namespace nuxs::fir::mrk
