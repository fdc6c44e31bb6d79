// Conversions between the data types and the taps precision.  Into the taps
// precision every value is exact (the conversion family's kernels serve);
// out of it the unrounded outputs are scaled by 2^-scaleFactor, rounded in
// the caller's rounding mode and saturated.  The register route and the
// element route give the same value for every input, NaN included.
#include <emmintrin.h>

#include "convert/kernels/convert.h"
#include "iir/kernels/kernels.h"

namespace nuxs::iir {
namespace {

inline int roundToInt(float v) { return _mm_cvtss_si32(_mm_set_ss(v)); }
inline int roundToInt(double v) { return _mm_cvtsd_si32(_mm_set_sd(v)); }

}  // namespace

// ---- one value ----
// A NaN from single precision compares false everywhere and lands on the
// bottom.  The double-precision forms of the filters test the top with
// "not <=", so a NaN lands there; those of a pure gain (NanLow) test it with
// ">", so a NaN falls through to the bottom as from single precision.

namespace {

template <bool NanLow>
Nux16s oneToInt16(double v, const Scale<double>& s) {
    v = scaled(v, s);
    if (NanLow ? v > 32767.0 : !(v <= 32767.0)) return 32767;
    if (v >= -32768.0) return Nux16s(roundToInt(v));
    return -32768;
}

template <bool NanLow>
Nux32s oneToInt32(double v, const Scale<double>& s) {
    v = scaled(v, s);
    if (NanLow ? v > 2147483647.0 : !(v <= 2147483647.0)) return 2147483647;
    return roundToInt(v);  // below the range (and a NaN) the conversion gives -2^31 itself
}

}  // namespace

Nux16s convertOne(float v, Nux16s*, const Scale<float>& s) {
    v = scaled(v, s);
    if (v > 32767.0f) return 32767;
    if (v >= -32768.0f) return Nux16s(roundToInt(v));
    return -32768;
}

Nux16s convertOne(double v, Nux16s*, const Scale<double>& s) { return oneToInt16<false>(v, s); }
Nux32s convertOne(double v, Nux32s*, const Scale<double>& s) { return oneToInt32<false>(v, s); }
Nux16s convertGainOne(double v, Nux16s*, const Scale<double>& s) { return oneToInt16<true>(v, s); }
Nux32s convertGainOne(double v, Nux32s*, const Scale<double>& s) { return oneToInt32<true>(v, s); }

Nux32f convertOne(double v, Nux32f*, const Scale<double>&) { return _mm_cvtss_f32(_mm_cvtsd_ss(_mm_setzero_ps(), _mm_set_sd(v))); }

// ---- vectors: eight values a step, the rest one by one ----

namespace {

template <bool Two>
void toInt16(const float* y, Nux16s* d, std::size_t n, const Scale<float>& s) {
    const __m128 m1 = _mm_set1_ps(s.m1), m2 = _mm_set1_ps(s.m2), top = _mm_set1_ps(32767.0f);
    const auto conv = [&](__m128 v) {
        v = _mm_mul_ps(v, m1);
        if constexpr (Two) v = _mm_mul_ps(v, m2);
        // min(top, v) keeps a NaN (the second operand); converted it gives
        // -2^31, which the pack saturates to -32768 like any low value.
        return _mm_cvtps_epi32(_mm_min_ps(top, v));
    };
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i a = conv(_mm_loadu_ps(y + i)), b = conv(_mm_loadu_ps(y + i + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packs_epi32(a, b));
    }
    for (; i < n; ++i) st(d + i, convertOne(y[i], d, s));
}

// min(v, top) gives top for a NaN (the second operand); min(top, v), the
// NanLow form, keeps the NaN, which converts to -2^31, the bottom of 32s and
// below that of 16s, where the pack saturates it to -32768.
template <bool Two, bool NanLow>
inline __m128i doublesToInt32(const double* y, const __m128d& m1, const __m128d& m2, const __m128d& top) {
    const auto half = [&](__m128d v) {
        v = _mm_mul_pd(v, m1);
        if constexpr (Two) v = _mm_mul_pd(v, m2);
        return _mm_cvtpd_epi32(NanLow ? _mm_min_pd(top, v) : _mm_min_pd(v, top));
    };
    return _mm_unpacklo_epi64(half(_mm_loadu_pd(y)), half(_mm_loadu_pd(y + 2)));
}

template <bool Two, bool NanLow>
void toInt16(const double* y, Nux16s* d, std::size_t n, const Scale<double>& s) {
    const __m128d m1 = _mm_set1_pd(s.m1), m2 = _mm_set1_pd(s.m2), top = _mm_set1_pd(32767.0);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i a = doublesToInt32<Two, NanLow>(y + i, m1, m2, top);
        const __m128i b = doublesToInt32<Two, NanLow>(y + i + 4, m1, m2, top);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packs_epi32(a, b));
    }
    for (; i < n; ++i) st(d + i, oneToInt16<NanLow>(y[i], s));
}

template <bool Two, bool NanLow>
void toInt32(const double* y, Nux32s* d, std::size_t n, const Scale<double>& s) {
    const __m128d m1 = _mm_set1_pd(s.m1), m2 = _mm_set1_pd(s.m2), top = _mm_set1_pd(2147483647.0);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), doublesToInt32<Two, NanLow>(y + i, m1, m2, top));
    for (; i < n; ++i) st(d + i, oneToInt32<NanLow>(y[i], s));
}

}  // namespace

void convertOut(const float* y, Nux16s* dst, std::size_t n, const Scale<float>& s) {
    s.steps == 2 ? toInt16<true>(y, dst, n, s) : toInt16<false>(y, dst, n, s);
}
void convertOut(const double* y, Nux16s* dst, std::size_t n, const Scale<double>& s) {
    s.steps == 2 ? toInt16<true, false>(y, dst, n, s) : toInt16<false, false>(y, dst, n, s);
}
void convertOut(const double* y, Nux32s* dst, std::size_t n, const Scale<double>& s) {
    s.steps == 2 ? toInt32<true, false>(y, dst, n, s) : toInt32<false, false>(y, dst, n, s);
}
void convertGainOut(const double* y, Nux16s* dst, std::size_t n, const Scale<double>& s) {
    s.steps == 2 ? toInt16<true, true>(y, dst, n, s) : toInt16<false, true>(y, dst, n, s);
}
void convertGainOut(const double* y, Nux32s* dst, std::size_t n, const Scale<double>& s) {
    s.steps == 2 ? toInt32<true, true>(y, dst, n, s) : toInt32<false, true>(y, dst, n, s);
}
void convertOut(const double* y, Nux32f* dst, std::size_t n, const Scale<double>& s) {
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps(dst + i, _mm_movelh_ps(_mm_cvtpd_ps(_mm_loadu_pd(y + i)), _mm_cvtpd_ps(_mm_loadu_pd(y + i + 2))));
    for (; i < n; ++i) st(dst + i, convertOne(y[i], dst, s));
}

void convertIn(const Nux16s* x, float* dst, std::size_t n) { ownsConvert_16s32f(x, dst, int(n)); }
void convertIn(const Nux16s* x, double* dst, std::size_t n) { ownsConvert_16s64f(x, dst, int(n)); }
void convertIn(const Nux32s* x, double* dst, std::size_t n) { ownsConvert_32s64f(x, dst, int(n)); }
void convertIn(const Nux32f* x, double* dst, std::size_t n) { ownsConvert_32f64f(x, dst, int(n)); }

}  // namespace nuxs::iir
