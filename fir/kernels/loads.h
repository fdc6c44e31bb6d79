// Samples of any data type read as the taps' precision T (float for 32f and
// 32fc taps, double for 64f and 64fc), at any address, each converted
// exactly: the loads of the kernels that read the caller's data themselves.
// A complex sample is two parts (real first); the loads work on parts.
#pragma once

#include <emmintrin.h>

#include <type_traits>

#include "fir/fir.h"

namespace nuxs::fir::mrk {

template <class D, class = void>
struct PartOf {
    using type = D;
};
template <class D>
struct PartOf<D, std::void_t<decltype(D{}.re)>> {
    using type = decltype(D{}.re);
};
template <class D>
using Part = typename PartOf<D>::type;

// ---- loads ----------------------------------------------------------------------------------
// one(p): a part as T.  full(p): one register of parts (4 floats, 2 doubles).
// half(p) (float): two parts in lanes 0 and 1, zeros above.  Every
// conversion is exact.
template <class T, class P>
struct Load;

template <>
struct Load<float, float> {
    static float one(const float* p) { return loadAny(p); }
    static __m128 full(const float* p) { return _mm_loadu_ps(p); }
    static __m128 half(const float* p) { return _mm_loadl_pi(_mm_setzero_ps(), static_cast<const __m64*>(static_cast<const void*>(p))); }
};

template <>
struct Load<float, Nux16s> {
    static float one(const Nux16s* p) { return float(loadAny(p)); }
    static __m128 widen(__m128i x) { return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(x, x), 16)); }
    static __m128 full(const Nux16s* p) { return widen(_mm_loadl_epi64(static_cast<const __m128i*>(static_cast<const void*>(p)))); }
    static __m128 half(const Nux16s* p) { return widen(_mm_cvtsi32_si128(loadAny(reinterpret_cast<const int*>(p)))); }
};

template <>
struct Load<double, double> {
    static double one(const double* p) { return loadAny(p); }
    static __m128d full(const double* p) { return _mm_loadu_pd(p); }
};

template <>
struct Load<double, float> {
    static double one(const float* p) { return double(loadAny(p)); }
    static __m128d full(const float* p) {
        return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(static_cast<const __m128i*>(static_cast<const void*>(p)))));
    }
};

template <>
struct Load<double, Nux32s> {
    static double one(const Nux32s* p) { return double(loadAny(p)); }
    static __m128d full(const Nux32s* p) { return _mm_cvtepi32_pd(_mm_loadl_epi64(static_cast<const __m128i*>(static_cast<const void*>(p)))); }
};

template <>
struct Load<double, Nux16s> {
    static double one(const Nux16s* p) { return double(loadAny(p)); }
    static __m128d full(const Nux16s* p) {
        const __m128i x = _mm_cvtsi32_si128(loadAny(reinterpret_cast<const int*>(p)));
        return _mm_cvtepi32_pd(_mm_srai_epi32(_mm_unpacklo_epi16(x, x), 16));
    }
};

}  // namespace nuxs::fir::mrk
