// Arctangent of 32f and 64f vectors.  Zeros, infinities and NaNs are
// answered by rule while ordinary elements are gathered into groups of four
// lanes (from the last element down in single precision, from the first up
// in double precision); a group takes the rational form on t = a or t = 1/a
// with the divisions done by refined reciprocal estimates, and the one to
// three elements left without a group take a scalar form in the x87 unit.
#include <emmintrin.h>

#include "core/simd.h"
#include "core/x87.h"
#include "elementary/kernels/kernels.h"

namespace nuxs::elementary {

namespace {

// This is pi/2 rounded to single precision; the scalar forms of both precisions subtract from the
// wider kHalfPi64 instead, so that only their final conversion rounds.
constexpr std::uint32_t kHalfPi32 = 0x3FC90FDBu;
constexpr std::uint64_t kHalfPi64 = 0x3FF921FB54442D18ull;

// ---------------------------------------------------------------- 32f

enum class Kind { Ordinary, Zero, Special };

// Writes *out only when the answer is not Ordinary, so callers must test the kind before they use
// it. Both zeros give +0, and denormals count as ordinary.
inline Kind kindOf(float x, float* out) {
    const std::uint32_t b = nuxsBits<std::uint32_t>(x), a = b & 0x7FFFFFFFu, sign = b & 0x80000000u;
    // A NaN comes back as a quiet NaN with its sign kept and its payload dropped; an infinity
    // becomes pi/2 with its sign.
    if (a >= 0x7F800000u) {
        *out = nuxsBits<float>(a > 0x7F800000u ? (sign | 0x7FC00000u) : (sign | kHalfPi32));
        return Kind::Special;
    }
    if (a == 0) {
        *out = 0.0f;
        return Kind::Zero;
    }
    return Kind::Ordinary;
}

// Works on |x| in extended precision and puts the sign back at the end, since arctangent is odd.
// Above 1 it uses atan(a) = pi/2 - atan(1/a), which keeps t within 0..1. For x = 1, n is about
// 0.33590 and d about 1.56523, so r = 1 - 0.21460 = 0.78540, which is pi/4. Zeros, infinities and
// NaNs must already have been taken out by kindOf.
float atanScalar(float x) {
    using x87::ext;
    const std::uint32_t b = nuxsBits<std::uint32_t>(x);
    const ext a = ext(nuxsBits<float>(b & 0x7FFFFFFFu));
    const bool recip = a > 1.0L;
    const ext t = recip ? 1.0L / a : a;
    const ext z = t * t, z2 = z * z, z3 = z2 * z;
    const ext n = ext(0.020972123400173001) * z3 + ext(0.14563069811407553) * z2 + ext(0.16929808076717057) * z +
                  ext(1.1139321843993106e-09);
    const ext d = ext(0.025449373192319054) * z3 + ext(0.29026068650631842) * z2 + ext(0.74162391130909433) * z +
                  ext(0.50789449903101636);
    ext r = t - t * n / d;
    if (recip) r = ext(nuxsBits<double>(kHalfPi64)) - r;
    return nuxsBits<float>(nuxsBits<std::uint32_t>(x87::toFloat(r)) | (b & 0x80000000u));
}

// One Newton step, r(2 - vr), roughly squares the relative error of the estimate, from about 2^-11
// to about 2^-22. A zero or infinite v would give NaN through 0 * Inf.
inline __m128 rcpRefined(__m128 v) {
    const __m128 r = _mm_rcp_ps(v);
    return _mm_mul_ps(r, _mm_sub_ps(_mm_set1_ps(2.0f), _mm_mul_ps(v, r)));
}

// With every |x| <= 1 and no special met, the reciprocal is skipped for the whole group. Otherwise
// each lane chooses for itself, and a lane of exactly 1 then goes through the reciprocal and pi/2.
// The flag therefore matters only for lanes of exactly 1, whose last bits may differ between the
// two routes.
inline __m128 atanBlock32(__m128 x, bool metSpecial) {
    const __m128 signMask = _mm_set1_ps(-0.0f);
    const __m128 a = _mm_andnot_ps(signMask, x);
    const __m128 one = _mm_set1_ps(1.0f);
    const bool twoSided = metSpecial || _mm_movemask_ps(_mm_cmpgt_ps(a, one));
    // The reciprocal is worked out for all four lanes; whatever it yields for tiny values, even an
    // infinity, is dropped by the select because those lanes are below 1.
    const __m128 t = twoSided ? simd::select(_mm_cmplt_ps(a, one), a, rcpRefined(a)) : a;
    const __m128 z = _mm_mul_ps(t, t);
    // Horner form with a constant term of 1. The coefficients are positive and z is not negative,
    // so q is at least 1 and its reciprocal below is well defined.
    auto poly = [&](float c1, float c2, float c3) {
        __m128 p = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(c1), z), _mm_set1_ps(c2));
        p = _mm_add_ps(_mm_mul_ps(p, z), _mm_set1_ps(c3));
        return _mm_add_ps(_mm_mul_ps(p, z), one);
    };
    const __m128 p = poly(nuxsBits<float>(0x3C0C443Bu), nuxsBits<float>(0x3E8F9E4Bu), nuxsBits<float>(0x3F8F63D4u));
    const __m128 q = poly(nuxsBits<float>(0x3D48C6ABu), nuxsBits<float>(0x3F10A5DFu), nuxsBits<float>(0x3FBA0E7Du));
    // Here the result is t * p / q rather than the t - t * n / d of the scalar form. At t = 1, p
    // is about 2.4093 and q about 3.0676, giving 0.7854.
    __m128 r = _mm_mul_ps(rcpRefined(q), _mm_mul_ps(t, p));
    if (twoSided) r = simd::select(_mm_cmpge_ps(a, one), _mm_sub_ps(_mm_set1_ps(nuxsBits<float>(kHalfPi32)), r), r);
    return _mm_or_ps(r, _mm_and_ps(x, signMask));
}

// Any zero, infinity or NaN among four lanes.
inline bool anySpecial32(__m128 x) {
    // Once the sign bit is cleared the patterns are non-negative integers, so a signed compare
    // finds infinities and NaNs above the largest finite pattern. The classes must match those of
    // kindOf.
    const __m128i a = _mm_and_si128(_mm_castps_si128(x), _mm_set1_epi32(0x7FFFFFFF));
    const __m128i bad = _mm_or_si128(_mm_cmpeq_epi32(a, _mm_setzero_si128()), _mm_cmpgt_epi32(a, _mm_set1_epi32(0x7F7FFFFF)));
    return _mm_movemask_epi8(bad) != 0;
}

// ---------------------------------------------------------------- 64f

inline Kind kindOf(double x, double* out) {
    const std::uint64_t b = nuxsBits<std::uint64_t>(x);
    const std::uint64_t a = b & 0x7FFFFFFFFFFFFFFFull, sign = b & 0x8000000000000000ull;
    if (a >= 0x7FF0000000000000ull) {
        *out = nuxsBits<double>(a > 0x7FF0000000000000ull ? (sign | 0x7FF8000000000000ull) : (sign | kHalfPi64));
        return Kind::Special;
    }
    if ((a >> 32) == 0) {  // the upper word decides: denormals below 2^-1042 give +0
        *out = 0.0;
        return Kind::Zero;
    }
    return Kind::Ordinary;
}

// Coefficients run from the highest power of z down to the constant, and are shared by the scalar
// and the vector form. The last one of kP is almost zero, so the result tends to t for small t.
constexpr double kP[6] = {0.00094148351735636306, 0.020223169232592816, 0.10477690485043023,
                          0.18615749847026156,    0.10446061975454465,  8.6230699982890549e-16};
constexpr double kQ[6] = {0.001063583575029237, 0.030253417424014557, 0.22195595522024278,
                          0.62792517112745005,  0.74650161091797129,  0.31338185926454071};

double atanScalar(double x) {
    using x87::ext;
    const std::uint64_t b = nuxsBits<std::uint64_t>(x);
    const double ad = nuxsBits<double>(b & 0x7FFFFFFFFFFFFFFFull);
    // Only the upper word is compared, so a value between 1 and 1 + 2^-20 still takes the direct
    // form with t slightly above 1. twoSided64 draws its line at the same place.
    const bool recip = (b >> 32 & 0x7FFFFFFFu) > 0x3FF00000u;
    const ext a = ext(ad);
    const ext t = recip ? 1.0L / a : a;
    const ext z = t * t;
    ext p = ext(kP[0]), q = ext(kQ[0]);
    for (int j = 1; j < 6; ++j) p = p * z + ext(kP[j]), q = q * z + ext(kQ[j]);
    ext r = t - t * (p / q);
    if (recip) r = ext(nuxsBits<double>(kHalfPi64)) - r;
    return nuxsBits<double>(nuxsBits<std::uint64_t>(x87::toDouble(r)) | (b & 0x8000000000000000ull));
}

// One element of either precision: by rule, or by the scalar form.
template <class F>
inline F atanOne(F x) {
    // r is set by kindOf only for the elements answered by rule; an ordinary one leaves it unset,
    // and it is not read then.
    F r;
    return kindOf(x, &r) == Kind::Ordinary ? atanScalar(x) : r;
}

// The estimate starts in single precision and two Newton steps bring its relative error to about
// 2^-45. A v beyond the float range converts to infinity, the estimate becomes 0 and stays 0, so
// the arctangent comes out as pi/2.
inline __m128d recip64(__m128d v) {
    const __m128d two = _mm_set1_pd(2.0);
    __m128d r = _mm_cvtps_pd(_mm_rcp_ps(_mm_cvtpd_ps(v)));
    r = _mm_mul_pd(r, _mm_sub_pd(two, _mm_mul_pd(v, r)));
    return _mm_mul_pd(r, _mm_sub_pd(two, _mm_mul_pd(v, r)));
}

// The flag covers the whole group of four, so both pairs must be given the same one.
inline __m128d atanPair64(__m128d x, bool twoSided) {
    const __m128d signMask = _mm_set1_pd(-0.0);
    const __m128d a = _mm_andnot_pd(signMask, x);
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d t = twoSided ? simd::select(_mm_cmplt_pd(a, one), a, recip64(a)) : a;
    const __m128d z = _mm_mul_pd(t, t);
    __m128d p = _mm_set1_pd(kP[0]), q = _mm_set1_pd(kQ[0]);
    for (int j = 1; j < 6; ++j) {
        p = _mm_add_pd(_mm_mul_pd(p, z), _mm_set1_pd(kP[j]));
        q = _mm_add_pd(_mm_mul_pd(q, z), _mm_set1_pd(kQ[j]));
    }
    const __m128d rq = recip64(q);
    __m128d r;
    // The two branches multiply in different orders, (p * rq) * t and (t * p) * rq, which can
    // round differently. Merging them could change last bits.
    if (twoSided) {
        r = _mm_sub_pd(t, _mm_mul_pd(_mm_mul_pd(p, rq), t));
        r = simd::select(_mm_cmpge_pd(a, one), _mm_sub_pd(_mm_set1_pd(nuxsBits<double>(kHalfPi64)), r), r);
    } else {
        r = _mm_sub_pd(t, _mm_mul_pd(_mm_mul_pd(t, p), rq));
    }
    return _mm_or_pd(r, _mm_and_pd(x, signMask));
}

// One large lane among the four switches all of them: with 3.0 present, a neighbour of 1 + 2^-21
// goes through the reciprocal, while without it that neighbour takes the direct form.
inline bool twoSided64(__m128d a0, __m128d a1) {
    // Upper word of |x| above that of 1.0, i.e. |x| >= 1 + 2^-20.
    const __m128d lim = _mm_set1_pd(nuxsBits<double>(0x3FF0000100000000ull));
    const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFll));
    return _mm_movemask_pd(_mm_or_pd(_mm_cmpge_pd(_mm_and_pd(a0, absMask), lim), _mm_cmpge_pd(_mm_and_pd(a1, absMask), lim))) != 0;
}

inline bool anySpecial64(__m128d x0, __m128d x1) {
    const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFll));
    const __m128d lo = _mm_set1_pd(nuxsBits<double>(0x0000000100000000ull)), hi = _mm_set1_pd(__builtin_inf());
    const __m128d a0 = _mm_and_pd(x0, absMask), a1 = _mm_and_pd(x1, absMask);
    // Not (lo <= a < inf): zero upper word, infinities, NaNs.
    const __m128d ok0 = _mm_and_pd(_mm_cmpge_pd(a0, lo), _mm_cmplt_pd(a0, hi));
    const __m128d ok1 = _mm_and_pd(_mm_cmpge_pd(a1, lo), _mm_cmplt_pd(a1, hi));
    // Comparisons with a NaN are false, so a NaN clears its lane's bit; the mask is 3 only when
    // all four lanes are ordinary.
    return _mm_movemask_pd(_mm_and_pd(ok0, ok1)) != 3;
}

}  // namespace

// Running in place works because each element is read before its own slot is written, and values
// waiting for a group are held in xs. A len of zero or less returns at once.
void ownsArctan_32f(const Nux32f* pSrc, Nux32f* pDst, int len) {
    std::ptrdiff_t i = std::ptrdiff_t(len) - 1;
    for (;;) {
        // Fewer than four elements remain, so no group can be filled; this also keeps the load
        // below from reaching before pSrc[0].
        if (i + 1 < 4) {
            for (; i >= 0; --i) pDst[i] = atanOne(pSrc[i]);
            return;
        }
        const __m128 v = _mm_loadu_ps(pSrc + i - 3);
        if (!anySpecial32(v)) {  // four ordinary elements in a row: one group
            _mm_storeu_ps(pDst + i - 3, atanBlock32(v, false));
            i -= 4;
            continue;
        }
        float r;
        const Nux32f x = pSrc[i];
        if (kindOf(x, &r) != Kind::Ordinary) {  // answered before a group begins
            pDst[i--] = r;
            continue;
        }
        std::ptrdiff_t idx[4] = {i, 0, 0, 0};
        float xs[4] = {x, 0, 0, 0};
        int slots = 1;
        // Records infinities and NaNs passed over after the group's first element; zeros do not
        // count, nor do specials answered before the group began.
        bool met = false;
        // For {1, 2, 0, 3, 4} the group gathers 4, 3, 2, 1 with indices 4, 3, 1, 0, while pDst[2]
        // is answered on the way. The step after the fourth value leaves i on the next unread
        // element.
        for (--i; slots < 4 && i >= 0; --i) {
            const Nux32f y = pSrc[i];
            const Kind k = kindOf(y, &r);
            if (k == Kind::Ordinary) {
                idx[slots] = i;
                xs[slots++] = y;
            } else {
                pDst[i] = r;
                met |= k == Kind::Special;
            }
        }
        // The gathering stops short only when the source is used up, so nothing is left after
        // these scalar results.
        if (slots < 4) {
            for (int s = 0; s < slots; ++s) pDst[idx[s]] = atanScalar(xs[s]);
            return;
        }
        alignas(16) float out[4];
        _mm_store_ps(out, atanBlock32(_mm_loadu_ps(xs), met));
        for (int s = 0; s < 4; ++s) pDst[idx[s]] = out[s];
    }
}

// Mirrors the single-precision loop in ascending order, with the same deferred stores through idx.
// No flag for specials is kept, as the path depends only on the gathered values.
void ownsArctan_64f(const Nux64f* pSrc, Nux64f* pDst, int len) {
    const std::ptrdiff_t n = len;
    std::ptrdiff_t i = 0;
    for (;;) {
        if (n - i < 4) {
            for (; i < n; ++i) pDst[i] = atanOne(pSrc[i]);
            return;
        }
        const __m128d v0 = _mm_loadu_pd(pSrc + i), v1 = _mm_loadu_pd(pSrc + i + 2);
        if (!anySpecial64(v0, v1)) {
            const bool two = twoSided64(v0, v1);
            _mm_storeu_pd(pDst + i, atanPair64(v0, two));
            _mm_storeu_pd(pDst + i + 2, atanPair64(v1, two));
            i += 4;
            continue;
        }
        double r;
        const Nux64f x = pSrc[i];
        if (kindOf(x, &r) != Kind::Ordinary) {
            pDst[i++] = r;
            continue;
        }
        std::ptrdiff_t idx[4] = {i, 0, 0, 0};
        double xs[4] = {x, 0, 0, 0};
        int slots = 1;
        for (++i; slots < 4 && i < n; ++i) {
            const Nux64f y = pSrc[i];
            if (kindOf(y, &r) == Kind::Ordinary) {
                idx[slots] = i;
                xs[slots++] = y;
            } else {
                pDst[i] = r;
            }
        }
        if (slots < 4) {
            for (int s = 0; s < slots; ++s) pDst[idx[s]] = atanScalar(xs[s]);
            return;
        }
        const __m128d a = _mm_loadu_pd(xs), b = _mm_loadu_pd(xs + 2);
        // The choice is made from the four gathered values together, just as for four adjacent
        // ones.
        const bool two = twoSided64(a, b);
        double out[4];
        _mm_storeu_pd(out, atanPair64(a, two));
        _mm_storeu_pd(out + 2, atanPair64(b, two));
        for (int s = 0; s < 4; ++s) pDst[idx[s]] = out[s];
    }
}

}  // namespace nuxs::elementary
