// What the IIR kernels add to core's lanes: a value of memory in every lane,
// one lane of a register in every lane, and the number of lanes.
#pragma once

#include "core/simd.h"
#include "iir/iir.h"

namespace nuxs::iir {

template <class R> using L = simd::Lane<R>;
template <class R> using V = typename simd::Lane<R>::V;
template <class R> constexpr int kLanes = int(simd::Lane<R>::kScalars);

// *p in every lane; p may have any alignment.
template <class R>
inline V<R> dupAt(const R* p) {
    return L<R>::dup(ld(p));
}

// Lane k of v in every lane.
template <int k> inline __m128 bcast(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(k, k, k, k)); }
template <int k> inline __m128d bcast(__m128d v) { return k == 0 ? _mm_unpacklo_pd(v, v) : _mm_unpackhi_pd(v, v); }

}  // namespace nuxs::iir
