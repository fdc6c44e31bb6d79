// Cube roots of 32f (and of 32s to 16s with a scale factor).  Four lanes:
// |x| = y 2^k with k a multiple of three and y in [1/8, 1), a [4/4] rational
// form of cbrt(y) through a refined reciprocal estimate, and the exponent put
// back by integer arithmetic; the last len mod 4 elements by 2^(log2|x|/3)
// in the x87 unit.  Subnormal arguments are scaled into the normal range in
// the lanes (the root of a subnormal is a normal number), infinities give
// themselves and NaNs stay NaN on both paths; zeros of either sign give +0.
#include <emmintrin.h>

#include <initializer_list>

#include "core/simd.h"
#include "core/x87.h"
#include "elementary/kernels/kernels.h"

namespace nuxs::elementary {

namespace {

constexpr float kThird = 0.3333333432674408f;  // 0x3EAAAAAB

// Root of |x| for four lanes whose bits a are positive, normal and finite;
// the sign and the exponent adjustment `extra` (in units of 2^23) are added
// by the caller.
inline __m128 cbrtCore(__m128i a, __m128i* m) {
    const __m128i e1 = _mm_add_epi32(_mm_srai_epi32(_mm_sub_epi32(a, _mm_set1_epi32(0x3F800000)), 23), _mm_set1_epi32(1));
    const __m128 third = _mm_set1_ps(kThird);
    const __m128i q = _mm_cvttps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(e1), third));
    const __m128i r0 = _mm_sub_epi32(e1, _mm_add_epi32(q, _mm_add_epi32(q, q)));
    const __m128i r = _mm_sub_epi32(r0, _mm_and_si128(_mm_cmpgt_epi32(r0, _mm_setzero_si128()), _mm_set1_epi32(3)));
    const __m128i k = _mm_sub_epi32(e1, r);
    *m = _mm_cvttps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(k), third));
    const __m128 y = _mm_castsi128_ps(_mm_sub_epi32(a, _mm_slli_epi32(k, 23)));
    auto horner = [&](std::initializer_list<std::uint32_t> c) {
        auto it = c.begin();
        __m128 p = _mm_set1_ps(nuxsBits<float>(*it++));
        for (; it != c.end(); ++it) p = _mm_add_ps(_mm_mul_ps(p, y), _mm_set1_ps(nuxsBits<float>(*it)));
        return p;
    };
    const __m128 n = horner({0x423504F3u, 0x434047A3u, 0x42EE54BAu, 0x4156EB87u, 0x3E278AFCu});
    const __m128 d = horner({0x416CF103u, 0x4317F8AEu, 0x43288683u, 0x4207F65Eu, 0x3F800000u});
    const __m128 s = _mm_rcp_ps(d);
    const __m128 rd = _mm_mul_ps(s, _mm_sub_ps(_mm_set1_ps(2.0f), _mm_mul_ps(d, s)));
    return _mm_mul_ps(rd, n);
}

inline __m128 withExponent(__m128 root, __m128i m) {
    return _mm_castsi128_ps(_mm_add_epi32(_mm_castps_si128(root), _mm_slli_epi32(m, 23)));
}

// cbrt|a| by the x87 unit: t = log2|a| times the single-precision 1/3.
inline x87::ext cbrtX87(x87::ext a) { return x87::exp2(x87::ln(a) * x87::ext(kThird) * x87::log2e()); }

float cbrtScalar32f(float x) {
    const std::uint32_t b = nuxsBits<std::uint32_t>(x), a = b & 0x7FFFFFFFu;
    if (a == 0) return 0.0f;
    if (a >= 0x7F800000u) return a == 0x7F800000u ? x : x + x;  // +-Inf, NaN made quiet
    const x87::ext r = cbrtX87(x87::ext(nuxsBits<float>(a)));
    return b >> 31 ? x87::toFloat(-r) : x87::toFloat(r);
}

inline __m128 cbrtBlock32f(__m128 x) {
    const __m128i xb = _mm_castps_si128(x);
    const __m128i sign = _mm_and_si128(xb, _mm_set1_epi32(INT32_MIN));
    __m128i a = _mm_andnot_si128(_mm_set1_epi32(INT32_MIN), xb);
    const __m128i zero = _mm_cmpeq_epi32(a, _mm_setzero_si128());
    const __m128i sub = _mm_andnot_si128(zero, _mm_cmplt_epi32(a, _mm_set1_epi32(0x00800000)));
    const __m128i nonFinite = _mm_cmpgt_epi32(a, _mm_set1_epi32(0x7F7FFFFF));
    // Subnormals times 2^24 (exact), their roots times 2^-8.
    const __m128 scaled = _mm_mul_ps(_mm_castsi128_ps(a), _mm_set1_ps(16777216.0f));
    a = simd::select(sub, _mm_castps_si128(scaled), a);
    __m128i m;
    const __m128 root = cbrtCore(a, &m);
    m = _mm_sub_epi32(m, _mm_and_si128(sub, _mm_set1_epi32(8)));
    __m128 res = _mm_castsi128_ps(_mm_or_si128(_mm_castps_si128(withExponent(root, m)), sign));
    const __m128i special = _mm_or_si128(zero, nonFinite);
    if (_mm_movemask_epi8(special)) {
        res = _mm_andnot_ps(_mm_castsi128_ps(zero), res);
        res = simd::select(_mm_castsi128_ps(nonFinite), _mm_add_ps(x, x), res);  // Inf stays, NaN quiet
    }
    return res;
}

inline Nux16s saturate16(float v) {
    const float c = v > 32767.0f ? 32767.0f : (v < -32768.0f ? -32768.0f : v);
    return Nux16s(_mm_cvtss_si32(_mm_set_ss(c)));
}

}  // namespace

void ownsCubrt_32f(const Nux32f* pSrc, Nux32f* pDst, int len) {
    byFours<cbrtBlock32f, cbrtScalar32f>(pSrc, pDst, len);
    clearInvalidUnderflow();
}

void ownsCubrt_32s16s(const Nux32s* pSrc, Nux16s* pDst, int len, float scale) {
    const std::size_t n = std::size_t(len), blocks = n & ~std::size_t(3);
    const __m128 sc = _mm_set1_ps(scale), hi = _mm_set1_ps(32767.0f), lo = _mm_set1_ps(-32768.0f);
    for (std::size_t i = 0; i < blocks; i += 4) {
        const __m128i xi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + i));
        const __m128i xb = _mm_castps_si128(_mm_cvtepi32_ps(xi));
        const __m128i sign = _mm_and_si128(xb, _mm_set1_epi32(INT32_MIN));
        const __m128i a = _mm_andnot_si128(_mm_set1_epi32(INT32_MIN), xb);
        __m128i m;
        const __m128 core = cbrtCore(a, &m);
        const __m128 root = _mm_castsi128_ps(_mm_or_si128(_mm_castps_si128(withExponent(core, m)), sign));
        // Clamped before the conversion: out-of-range products saturate by sign.
        __m128 v = _mm_min_ps(_mm_max_ps(_mm_mul_ps(root, sc), lo), hi);
        v = _mm_andnot_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(xi, _mm_setzero_si128())), v);
        const __m128i r = _mm_cvtps_epi32(v);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(pDst + i), _mm_packs_epi32(r, r));
    }
    for (std::size_t i = blocks; i < n; ++i) {
        const Nux32s x = pSrc[i];
        if (x == 0) {
            pDst[i] = 0;
            continue;
        }
        const x87::ext a = x87::fromInt(x);
        x87::ext r = cbrtX87(a < 0 ? -a : a) * x87::ext(scale);
        if (x < 0) r = -r;
        pDst[i] = saturate16(x87::toFloat(r));
    }
    clearInvalidUnderflow();
}

}  // namespace nuxs::elementary
