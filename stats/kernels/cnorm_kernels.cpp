// Kernels of the norms and norm differences of complex vectors.
//
// 32fc: single precision; in groups of four elements the magnitudes come from
// the reciprocal-square-root estimate and one Newton step, unless a squared
// magnitude of the group is zero, subnormal or infinite: the estimate gives
// -Inf or NaN there (a subnormal reads as zero, +Inf gives a zero estimate),
// so such groups take the exact roots.  Single elements always do.
// 64fc: exact double-precision roots.
// Every kernel clears the invalid-operation and underflow flags of the MXCSR
// before it returns (both, when either is set).
#include <cfloat>
#include <cmath>

#include "core/fpu.h"
#include "core/simd.h"
#include "stats/stats.h"

namespace {

using nuxs::stats::get;
using nuxs::stats::put;

enum class Kind { Inf, L1, L2 };

inline void clearInvalidUnderflow() {
    constexpr unsigned f = nuxs::kMxcsrIE | nuxs::kMxcsrUE;
    nuxs::clearFlagsIf(f, f);
}

template <class C>
inline C element(const C* x, const C* y, std::size_t i) {
    C v = get(x, i);
    if (y) {
        const C w = get(y, i);
        v.re -= w.re;
        v.im -= w.im;
    }
    return v;
}

// The first NaN magnitude (sign cleared) when there is one.
template <class C, class F>
bool firstNaNMagnitude(const C* x, const C* y, std::size_t n, F* out) {
    for (std::size_t i = 0; i < n; ++i) {
        const C v = element(x, y, i);
        const F m = __builtin_sqrt(v.re * v.re + v.im * v.im);
        if (m != m) {
            *out = __builtin_copysign(m, F(1));
            return true;
        }
    }
    return false;
}

// Two registers of interleaved (re, im) scalars from element i on: x, or
// x - y when there is a y.
template <class C>
inline auto twoRegisters(const C* x, const C* y, std::size_t i) {
    using S = decltype(C::re);
    using L = nuxs::simd::Lane<S>;
    const S* fx = reinterpret_cast<const S*>(x) + 2 * i;
    struct {
        typename L::V v0, v1;
    } r{L::template load<false>(fx), L::template load<false>(fx + L::kScalars)};
    if (y) {
        const S* fy = reinterpret_cast<const S*>(y) + 2 * i;
        r.v0 = L::sub(r.v0, L::template load<false>(fy));
        r.v1 = L::sub(r.v1, L::template load<false>(fy + L::kScalars));
    }
    return r;
}

inline __m128 magnitudes(__m128 a) {
    const __m128 lowest = _mm_set1_ps(FLT_MIN), inf = _mm_set1_ps(INFINITY);
    const __m128 exact = _mm_or_ps(_mm_cmplt_ps(a, lowest), _mm_cmpeq_ps(a, inf));
    if (_mm_movemask_ps(exact)) return _mm_sqrt_ps(a);
    const __m128 y = _mm_rsqrt_ps(a);
    const __m128 t = _mm_mul_ps(a, y);
    const __m128 u = _mm_mul_ps(y, t);
    const __m128 w = _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(3.0f), u), _mm_set1_ps(0.5f));
    return _mm_mul_ps(w, t);
}

template <Kind K>
void norm32fc(const Nux32fc* x, const Nux32fc* y, std::size_t n, void* pRes) {
    __m128 l = _mm_setzero_ps(), nan = l;
    std::size_t i = 0;
    for (; n - i >= 4; i += 4) {
        const auto [v0, v1] = twoRegisters(x, y, i);
        const __m128 s0 = _mm_mul_ps(v0, v0), s1 = _mm_mul_ps(v1, v1);
        if constexpr (K == Kind::L2) {
            // l0 += r0^2 + r1^2, l1 += i0^2 + i1^2, l2 += r2^2 + r3^2, l3 += i2^2 + i3^2
            const __m128 a = _mm_shuffle_ps(s0, s1, _MM_SHUFFLE(1, 0, 1, 0));
            const __m128 b = _mm_shuffle_ps(s0, s1, _MM_SHUFFLE(3, 2, 3, 2));
            l = _mm_add_ps(l, _mm_add_ps(a, b));
        } else {
            const __m128 m = magnitudes(_mm_hadd_ps(s0, s1));  // element k of the group in lane k
            if constexpr (K == Kind::Inf) {
                nan = _mm_or_ps(nan, _mm_cmpunord_ps(m, m));
                l = _mm_max_ps(l, m);
            } else {
                l = _mm_add_ps(l, m);
            }
        }
    }
    for (; i < n; ++i) {
        const Nux32fc v = element(x, y, i);
        const float a = v.re * v.re + v.im * v.im;
        __m128 e = _mm_set_ss(a);
        if constexpr (K != Kind::L2) e = _mm_sqrt_ss(e);
        if constexpr (K == Kind::Inf) {
            nan = _mm_or_ps(nan, _mm_cmpunord_ps(e, e));
            l = _mm_max_ss(l, e);
        } else {
            l = _mm_add_ss(l, e);
        }
    }
    if constexpr (K == Kind::Inf) {
        // step(u1, u0) with u0 = step(l2, l0), u1 = step(l3, l1)
        const __m128 u = _mm_max_ps(_mm_movehl_ps(l, l), l);
        float r = _mm_cvtss_f32(_mm_max_ss(_mm_shuffle_ps(u, u, _MM_SHUFFLE(1, 1, 1, 1)), u));
        if (_mm_movemask_ps(nan)) firstNaNMagnitude(x, y, n, &r);
        put(static_cast<float*>(pRes), r);
    } else {
        const __m128d lo = _mm_cvtps_pd(l), hi = _mm_cvtps_pd(_mm_movehl_ps(l, l));
        const __m128d d = _mm_add_pd(lo, hi);  // (l0 + l2, l1 + l3)
        double s = _mm_cvtsd_f64(_mm_add_sd(_mm_unpackhi_pd(d, d), d));
        if constexpr (K == Kind::L2) s = __builtin_sqrt(s);
        put(static_cast<double*>(pRes), s);
    }
    clearInvalidUnderflow();  // after the result is stored: the asm orders against memory
}

inline __m128d magnitudes2(__m128d v0, __m128d v1) {
    return _mm_sqrt_pd(_mm_hadd_pd(_mm_mul_pd(v0, v0), _mm_mul_pd(v1, v1)));
}

template <Kind K>
void norm64fc(const Nux64fc* x, const Nux64fc* y, std::size_t n, double* pRes) {
    __m128d l = _mm_setzero_pd(), nan = l;
    std::size_t i = 0;
    // Lane 0 takes the even-indexed element of every pair, lane 1 the odd one.
    for (; n - i >= 2; i += 2) {
        const auto [v0, v1] = twoRegisters(x, y, i);
        if constexpr (K == Kind::L2) {
            l = _mm_add_pd(l, _mm_hadd_pd(_mm_mul_pd(v0, v0), _mm_mul_pd(v1, v1)));
        } else {
            const __m128d m = magnitudes2(v0, v1);
            if constexpr (K == Kind::Inf) {
                nan = _mm_or_pd(nan, _mm_cmpunord_pd(m, m));
                l = _mm_max_pd(l, m);
            } else {
                l = _mm_add_pd(l, m);
            }
        }
    }
    if (i < n) {
        const Nux64fc v = element(x, y, i);
        __m128d e = _mm_set_sd(v.re * v.re + v.im * v.im);
        if constexpr (K != Kind::L2) e = _mm_sqrt_sd(e, e);
        if constexpr (K == Kind::Inf) {
            nan = _mm_or_pd(nan, _mm_cmpunord_pd(e, e));
            l = _mm_max_sd(l, e);
        } else {
            l = _mm_add_sd(l, e);
        }
    }
    // step(l1, l0) or l1 + l0
    const __m128d hi = _mm_unpackhi_pd(l, l);
    double r = _mm_cvtsd_f64(K == Kind::Inf ? _mm_max_sd(hi, l) : _mm_add_sd(hi, l));
    if constexpr (K == Kind::L2) r = __builtin_sqrt(r);
    if constexpr (K == Kind::Inf)
        if (_mm_movemask_pd(nan)) firstNaNMagnitude(x, y, n, &r);
    put(pRes, r);
    clearInvalidUnderflow();
}

}  // namespace

#define NUXS_COMPLEX_NORM(K, k, R32)                                                                           \
    void ownsNorm_##k##_32fc(const Nux32fc* pSrc, int len, R32* pRes) {                                     \
        norm32fc<Kind::K>(pSrc, nullptr, std::size_t(len), pRes);                                            \
    }                                                                                                        \
    void ownsNormDiff_##k##_32fc(const Nux32fc* pSrc1, const Nux32fc* pSrc2, int len, R32* pRes) {          \
        norm32fc<Kind::K>(pSrc1, pSrc2, std::size_t(len), pRes);                                             \
    }                                                                                                        \
    void ownsNorm_##k##_64fc(const Nux64fc* pSrc, int len, Nux64f* pRes) {                                  \
        norm64fc<Kind::K>(pSrc, nullptr, std::size_t(len), pRes);                                            \
    }                                                                                                        \
    void ownsNormDiff_##k##_64fc(const Nux64fc* pSrc1, const Nux64fc* pSrc2, int len, Nux64f* pRes) {       \
        norm64fc<Kind::K>(pSrc1, pSrc2, std::size_t(len), pRes);                                             \
    }

NUXS_COMPLEX_NORM(Inf, Inf, Nux32f)
NUXS_COMPLEX_NORM(L1, L1, Nux64f)
NUXS_COMPLEX_NORM(L2, L2, Nux64f)
#undef NUXS_COMPLEX_NORM
