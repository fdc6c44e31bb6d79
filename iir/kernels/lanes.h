// Lane operations of the IIR kernels, overloaded for float (4 lanes) and
// double (2 lanes) registers, so that one kernel body serves both
// precisions.
#pragma once

#include <emmintrin.h>
#include <pmmintrin.h>

#include "core/simd.h"

namespace nuxs::iir::lane {

template <class R> struct Reg;
template <> struct Reg<float> { using V = __m128; static constexpr int kLanes = 4; };
template <> struct Reg<double> { using V = __m128d; static constexpr int kLanes = 2; };
template <class R> using V = typename Reg<R>::V;

inline __m128 load(const float* p) { return _mm_load_ps(p); }
inline __m128d load(const double* p) { return _mm_load_pd(p); }
inline __m128 loadu(const float* p) { return _mm_loadu_ps(p); }
inline __m128d loadu(const double* p) { return _mm_loadu_pd(p); }
inline void store(float* p, __m128 v) { _mm_store_ps(p, v); }
inline void store(double* p, __m128d v) { _mm_store_pd(p, v); }
inline void storeu(float* p, __m128 v) { _mm_storeu_ps(p, v); }
inline void storeu(double* p, __m128d v) { _mm_storeu_pd(p, v); }
inline __m128 dup(const float* p) { return _mm_load1_ps(p); }
inline __m128d dup(const double* p) { return _mm_loaddup_pd(p); }

inline __m128 add(__m128 a, __m128 b) { return _mm_add_ps(a, b); }
inline __m128d add(__m128d a, __m128d b) { return _mm_add_pd(a, b); }
inline __m128 sub(__m128 a, __m128 b) { return _mm_sub_ps(a, b); }
inline __m128d sub(__m128d a, __m128d b) { return _mm_sub_pd(a, b); }
inline __m128 mul(__m128 a, __m128 b) { return _mm_mul_ps(a, b); }
inline __m128d mul(__m128d a, __m128d b) { return _mm_mul_pd(a, b); }

// Float lane k in all four lanes.
template <int k> inline __m128 bcast(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(k, k, k, k)); }
// Double lane k in both lanes.
template <int k> inline __m128d bcast(__m128d v) { return k == 0 ? _mm_unpacklo_pd(v, v) : _mm_unpackhi_pd(v, v); }

// Complex floats (two per register): the real parts of both in all lanes
// of the pair, the imaginary parts likewise.
inline __m128 reals(__m128 v) { return _mm_moveldup_ps(v); }
inline __m128 imags(__m128 v) { return _mm_movehdup_ps(v); }
// (im, re) of each complex value.
inline __m128 swapPairs(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)); }
inline __m128d swapPairs(__m128d v) { return _mm_shuffle_pd(v, v, 1); }

}  // namespace nuxs::iir::lane
