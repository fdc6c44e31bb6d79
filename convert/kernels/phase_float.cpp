// Phase of single-precision complex data.
//
// Groups of four from the start: the rational approximation of
// phase_lanes.h with a table for zeros, infinities and NaNs.  The last
// len % 4 elements: the same table, otherwise a rational approximation
// evaluated in the x87 unit.
#include <cmath>

#include "convert/kernels/cplx_access.h"
#include "convert/kernels/phase_kernels.h"
#include "convert/kernels/phase_lanes.h"
#include "core/fpu.h"

namespace {

using namespace nuxs::convert;

constexpr std::uint32_t kNaN = 0x7FC00000u;

inline Nux32f withSignOf(Nux32f a, Nux32f s) { return std::copysign(a, s); }

// The table of special elements (x = +-0, x or y infinite, or a NaN).
// NaN results: in a group, the NaN operand's bits with the sign cleared
// (x's NaN first); in the scalar route the default NaN, signed like x when x
// is a NaN or infinite, like y when x is finite and nonzero, positive when x
// is zero.
inline Nux32f specialPhase(Nux32f x, Nux32f y, bool inGroup) {
    if (std::isnan(x) || std::isnan(y)) {
        if (inGroup) return nuxsBits<Nux32f>(nuxsBits<std::uint32_t>(std::isnan(x) ? x : y) & 0x7FFFFFFFu);
        const Nux32f nan = nuxsBits<Nux32f>(kNaN);
        if (std::isnan(x) || std::isinf(x)) return withSignOf(nan, x);
        return x == 0 ? nan : withSignOf(nan, y);
    }
    const Nux32f pi = nuxsBits<Nux32f>(0x40490FDBu), pi2 = nuxsBits<Nux32f>(0x3FC90FDBu);
    if (x == 0) return y == 0 ? 0.0f : withSignOf(pi2, y);
    if (x == -INFINITY) return withSignOf(std::isinf(y) ? nuxsBits<Nux32f>(0x4016CBE4u) : pi, y);
    if (x == INFINITY) return std::isinf(y) ? withSignOf(nuxsBits<Nux32f>(0x3F490FDBu), y) : 0.0f;
    return withSignOf(pi2, y);  // x finite, y infinite
}

inline bool isSpecial(Nux32f x, Nux32f y) { return x == 0 || !std::isfinite(x) || !std::isfinite(y); }

// The scalar route: |y| / |x| by true division in the x87 unit, the
// reciprocal of a ratio above 1, u - u N(u^2) / D(u^2), the quadrant, and
// the sign of y.
Nux32f x87Phase(Nux32f x, Nux32f y) {
    const long double X = std::fabs(x), Y = std::fabs(y);
    const long double z = Y / X;
    const bool above = Nux32f(z) > 1.0f;
    const long double u = above ? 1.0L / z : z;
    const long double s = u * u;
    const long double n = ((0.020972123400173 * s + 0.14563069811407553) * s + 0.16929808076717057) * s +
                          1.1139321843993106e-09;
    const long double d = ((0.025449373192319054 * s + 0.2902606865063184) * s + 0.7416239113090943) * s +
                          0.5078944990310164;
    long double a = u - u * n / d;
    if (above) a = 1.5707963267948966 - a;
    if (x < 0) a = (long double)nuxsBits<Nux32f>(0x40490FDBu) - a;
    return withSignOf(Nux32f(a), y);
}

inline __m128 phase4(__m128 x, __m128 y) {
    const __m128 zero = _mm_setzero_ps();
    const __m128 big = _mm_set1_ps(FLT_MAX);
    const __m128 X = _mm_andnot_ps(signMask(), x), Y = _mm_andnot_ps(signMask(), y);
    const __m128 x0 = _mm_cmpeq_ps(X, zero);
    const __m128 special = _mm_or_ps(x0, _mm_or_ps(_mm_cmpnle_ps(X, big), _mm_cmpnle_ps(Y, big)));
    // The reciprocal estimate of |x| is unusable from 1e36 up (its result
    // underflows) and for subnormal |x| (it is infinite): such groups divide.
    const __m128 hard = _mm_or_ps(_mm_cmpnlt_ps(X, f32(0x7B4097CE)),
                                  _mm_andnot_ps(x0, _mm_cmplt_ps(X, _mm_set1_ps(FLT_MIN))));
    const __m128 Xs = nuxs::simd::select(x0, _mm_set1_ps(1.0f), X);
    const __m128 z = _mm_movemask_ps(hard) ? _mm_div_ps(Y, Xs) : _mm_mul_ps(Y, reciprocal(Xs));
    __m128 a = fromRatio(z, _mm_cmplt_ps(x, zero), _mm_and_ps(y, signMask()));
    if (const int mask = _mm_movemask_ps(special)) {
        alignas(16) float o[4], xs[4], ys[4];
        _mm_store_ps(o, a);
        _mm_store_ps(xs, x);
        _mm_store_ps(ys, y);
        for (int k = 0; k < 4; ++k)
            if (mask & (1 << k)) o[k] = specialPhase(xs[k], ys[k], true);
        a = _mm_load_ps(o);
    }
    return a;
}

template <class Src>
void phaseFloat(const Src& src, Nux32f* pDst, std::size_t len) {
    groupsThenTail<4>(
        src, len, [&](std::size_t i, __m128 x, __m128 y) { _mm_storeu_ps(pDst + i, phase4(x, y)); },
        [&](std::size_t i) {
            const Nux32f x = src.real(i), y = src.imag(i);
            pDst[i] = isSpecial(x, y) ? specialPhase(x, y, false) : x87Phase(x, y);
        });
    nuxs::clearFlagsIf(nuxs::kMxcsrIE | nuxs::kMxcsrUE, nuxs::kMxcsrIE | nuxs::kMxcsrUE);
}

}  // namespace

void ownsPhase_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDst, int len) {
    phaseFloat(Split32f{pSrcRe, pSrcIm}, pDst, std::size_t(len));
}
void ownsPhase_32fc(const Nux32fc* pSrc, Nux32f* pDst, int len) { phaseFloat(Inter32fc{pSrc}, pDst, std::size_t(len)); }
