// LMS kernels (firx/kernels/lms.h).
#include "firx/kernels/lms.h"

#include <emmintrin.h>

namespace nuxs::firx {

namespace {

// Computes the LMS output as a four-lane dot product and adapts the taps by adding the scaled
// window to them. Both loops are written once over a window type that widens samples to float,
// with a separate flag for tap alignment; the plain functions at the end select the combination.
template <bool A>
struct FloatWindow {
    static __m128 load(const float* p) { return A ? _mm_load_ps(p) : _mm_loadu_ps(p); }
    static float at(const float* p) { return loadAny(p); }
};
struct ShortWindow {
    static __m128 load(const Nux16s* p) {
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        // Doubling each sample and shifting right by 16 extends the sign: 0xFFFE becomes
        // 0xFFFEFFFE, then -2.
        return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16));
    }
    static float at(const Nux16s* p) { return float(loadAny(p)); }
};

template <bool AT, class W, class X>
float dot(const float* t, const X* w, int N) {
    __m128 s = _mm_setzero_ps();
    int k = 0;
    for (; k + 8 <= N; k += 8) {
        const __m128 a = _mm_mul_ps(FloatWindow<AT>::load(t + k), W::load(w + k));
        const __m128 b = _mm_mul_ps(FloatWindow<AT>::load(t + k + 4), W::load(w + k + 4));
        // Float addition is not associative, so adding a and b before s is part of the result, not
        // a free choice.
        s = _mm_add_ps(s, _mm_add_ps(a, b));
    }
    // At most seven products remain, so single tests suffice: N = 15 splits into 8, 4, 2 and 1.
    if (k + 4 <= N) {
        s = _mm_add_ps(s, _mm_mul_ps(FloatWindow<AT>::load(t + k), W::load(w + k)));
        k += 4;
    }
    alignas(16) float p[4];
    _mm_store_ps(p, s);
    if (k + 2 <= N) {
        p[0] = p[0] + loadAny(t + k) * W::at(w + k);
        p[1] = p[1] + loadAny(t + k + 1) * W::at(w + k + 1);
        k += 2;
    }
    if (k < N) p[0] = p[0] + loadAny(t + k) * W::at(w + k);
    return (p[0] + p[2]) + (p[1] + p[3]);
}

template <bool AT, class W, class X>
void update(float* t, const X* w, int N, float f) {
    const __m128 fv = _mm_set1_ps(f);
    int k = 0;
    for (; k + 4 <= N; k += 4) {
        const __m128 v = _mm_add_ps(FloatWindow<AT>::load(t + k), _mm_mul_ps(W::load(w + k), fv));
        if constexpr (AT) _mm_store_ps(t + k, v);
        else _mm_storeu_ps(t + k, v);
    }
    // Each tap is updated independently, so this tail needs no special order.
    for (; k < N; ++k) storeAny(t + k, loadAny(t + k) + W::at(w + k) * f);
}

}  // namespace

float lmsDot(const float* taps, const float* w, int N) { return dot<false, FloatWindow<false>>(taps, w, N); }
float lmsDot(const float* taps, const Nux16s* w, int N) { return dot<false, ShortWindow>(taps, w, N); }
void lmsUpdate(float* taps, const float* w, int N, float f) { update<false, FloatWindow<false>>(taps, w, N, f); }
void lmsUpdate(float* taps, const Nux16s* w, int N, float f) { update<false, ShortWindow>(taps, w, N, f); }

// Both pointers must be 16-byte aligned, since the aligned loads fault otherwise; steps of four
// floats keep them so.
float lmsDotAligned(const float* taps, const float* w, int N) { return dot<true, FloatWindow<true>>(taps, w, N); }
void lmsUpdateAligned(float* taps, const float* w, int N, float f) { update<true, FloatWindow<true>>(taps, w, N, f); }

}  // namespace nuxs::firx
