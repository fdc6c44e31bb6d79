// e^x for 32f and 64f vectors.
//
// Single precision: blocks of four lanes with the [3/3] Pade form of e^r on
// the reduced argument and a refined reciprocal estimate, the last len mod 4
// elements through the x87 unit.  Double precision: groups of four elements
// gathered from the last element down, the degree-5 rational form with a
// two-part ln 2, and one division shared by the four quotients of a group.
#include <emmintrin.h>

#include <cmath>
#include <cstring>

#include "core/fpu.h"
#include "core/simd.h"
#include "core/x87.h"
#include "elementary/kernels/kernels.h"

namespace nuxs::elementary {

void clearInvalidUnderflow() {
    clearFlagsIf(kMxcsrIE | kMxcsrUE, kMxcsrIE | kMxcsrUE);
}

namespace {

// ---------------------------------------------------------------- 32f

constexpr std::int32_t kUnderBits = 0xC2AEAC4A;  // ln(2^-126): at or below it, +0
// Above ln(FLT_MAX) (the float just below it is 0x42B17217) e^x overflows;
// every argument up to there gets its finite value.
constexpr std::int32_t kOverBits = 0x42B17217;

inline float bitsToFloat(std::uint32_t b) { return nuxsBits<float>(b); }

float expScalar32f(float x) {
    const std::int32_t b = nuxsBits<std::int32_t>(x);
    if (b > kOverBits) return b >= 0x7FC00000 ? bitsToFloat(0x7FC00000u) : bitsToFloat(0x7F800000u);
    const std::uint32_t mag = std::uint32_t(b) & 0x7FFFFFFFu;
    if (b < 0 && mag >= 0x42AEAC4Au) return mag >= 0x7FC00000u ? bitsToFloat(0xFFC00000u) : 0.0f;
    // x * log2 e with the unit's constant, then 2^t, rounded once on the store.
    return x87::toFloat(x87::exp2(x87::ext(x) * x87::log2e()));
}

inline __m128 pow2(__m128i n) { return _mm_castsi128_ps(_mm_add_epi32(_mm_slli_epi32(n, 23), _mm_set1_epi32(0x3F800000))); }

inline __m128 expBlock32f(__m128 x) {
    const __m128 under = _mm_cmple_ps(x, _mm_set1_ps(bitsToFloat(std::uint32_t(kUnderBits))));
    const __m128i xb = _mm_castps_si128(x);
    const __m128 over = _mm_castsi128_ps(_mm_cmpgt_epi32(xb, _mm_set1_epi32(kOverBits)));

    // n = round(x log2 e) by the 1.5 * 2^23 shifter, in the caller's rounding mode.
    const __m128 shifter = _mm_set1_ps(12582912.0f);
    const __m128 t = _mm_add_ps(_mm_mul_ps(x, _mm_set1_ps(bitsToFloat(0x3FB8AA3Bu))), shifter);
    const __m128 n = _mm_sub_ps(t, shifter);
    const __m128i ni = _mm_sub_epi32(_mm_castps_si128(t), _mm_castps_si128(shifter));

    const __m128 r = _mm_add_ps(_mm_add_ps(_mm_mul_ps(n, _mm_set1_ps(bitsToFloat(0xBF318000u))), x),
                                _mm_mul_ps(n, _mm_set1_ps(bitsToFloat(0x395E8083u))));
    const __m128 s = _mm_add_ps(_mm_mul_ps(r, r), _mm_set1_ps(10.0f));
    const __m128 s50r = _mm_mul_ps(_mm_add_ps(s, _mm_set1_ps(50.0f)), r);
    const __m128 s12 = _mm_mul_ps(_mm_set1_ps(12.0f), s);
    const __m128 p = _mm_add_ps(s50r, s12);
    const __m128 q = _mm_sub_ps(s12, s50r);
    const __m128 e0 = _mm_rcp_ps(q);
    const __m128 e1 = _mm_mul_ps(e0, _mm_sub_ps(_mm_set1_ps(2.0f), _mm_mul_ps(q, e0)));

    // 2^n in two normal factors, so that n = 127 and 128 (x up to ln FLT_MAX)
    // stay finite: scaling by powers of two is exact while the result is normal.
    const __m128i h = _mm_srai_epi32(ni, 1);
    __m128 res = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(e1, p), pow2(h)), pow2(_mm_sub_epi32(ni, h)));

    const __m128 flagged = _mm_or_ps(under, over);
    if (_mm_movemask_ps(flagged)) {
        const __m128i quiet = _mm_set1_epi32(0x7FC00000);
        const __m128 isQuiet = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(xb, quiet), quiet));
        const __m128 overVal = simd::select(isQuiet, _mm_castsi128_ps(quiet), _mm_castsi128_ps(_mm_set1_epi32(0x7F800000)));
        res = simd::select(over, overVal, res);
        res = _mm_andnot_ps(under, res);
    }
    return res;
}

// ---------------------------------------------------------------- 64f

constexpr double kLn2Hi = 0.69314718036912382;   // 0x3FE62E42FEE00000
constexpr double kLn2Lo = 1.9082149292705877e-10;
constexpr double kP1 = 0.16666666666666602, kP2 = -0.0027777777777015593, kP3 = 6.6137563214379344e-05,
                 kP4 = -1.6533902205465252e-06, kP5 = 4.1381367970572385e-08;

// Arguments at the limit, |x| >= 709.7822265625 (or the single-precision
// 709.78271484375): NaN keeps its sign, otherwise +Inf or +0.
inline bool atLimit(double x) { return (nuxsBits<std::uint64_t>(x) >> 32 & 0x7FFFFFFFu) >= 0x40862E42u; }
inline bool atLimit(float x) { return (nuxsBits<std::uint32_t>(x) & 0x7FFFFFFFu) >= 0x44317218u; }
inline bool isNanArg(double x) { return (nuxsBits<std::uint64_t>(x) >> 32 & 0x7FFFFFFFu) >= 0x7FF80000u; }
inline bool isNanArg(float x) { return (nuxsBits<std::uint32_t>(x) & 0x7FFFFFFFu) >= 0x7FC00000u; }
template <class T>
double limitResult(T x) {
    const bool neg = std::signbit(x);
    if (isNanArg(x)) return nuxsBits<double>((neg ? 0xFFF8000000000000ull : 0x7FF8000000000000ull));
    return neg ? 0.0 : __builtin_inf();
}

// 2^k for k in [-1024, 1024] as two factors: 2^k1 with k1 clamped to
// [-1023, 1023] (k1 = -1023 reads as +0, so k <= -1023 gives +0) and 2 or 1
// for the one step above, which keeps e^x finite up to ln(DBL_MAX).
inline void pow2(int k, double* f1, double* f2) {
    const int k1 = k > 1023 ? 1023 : (k < -1023 ? -1023 : k);
    *f1 = nuxsBits<double>(std::uint64_t(std::uint32_t(k1 + 1023)) << 52);
    *f2 = k > 1023 ? 2.0 : 1.0;
}

double expScalar64f(double x) {
    const double m = std::signbit(x) ? -4503599627370496.0 : 4503599627370496.0;
    const double t = x * 1.4426950408889634 + m;
    const double kf = t - m;
    const int k = int(kf);
    const double hi = x - kf * kLn2Hi;
    const double lo = kf * kLn2Lo;
    const double r = hi - lo;
    const double z = r * r;
    const double c = r - z * (kP1 + z * (kP2 + z * (kP3 + z * (kP4 + z * kP5))));
    const double y = 1.0 - ((lo - r * c / (2.0 - c)) - hi);
    double f1, f2;
    pow2(k, &f1, &f2);
    return y * f1 * f2;
}

// Two pairs of arguments, none at the limit, with one division for the four.
inline void expBlock64f(__m128d xa, __m128d xb, __m128d* ra, __m128d* rb) {
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d big = _mm_set1_pd(4503599627370496.0);
    __m128d x[2] = {xa, xb}, y[2], d[2], rc[2];
    __m128i k[2];
    for (int j = 0; j < 2; ++j) {
        const __m128d m = _mm_or_pd(big, _mm_and_pd(x[j], sign));
        const __m128d t = _mm_add_pd(_mm_mul_pd(x[j], _mm_set1_pd(1.4426950408889634)), m);
        const __m128d kf = _mm_sub_pd(t, m);
        k[j] = _mm_cvtpd_epi32(kf);
        const __m128d hi = _mm_sub_pd(x[j], _mm_mul_pd(kf, _mm_set1_pd(kLn2Hi)));
        const __m128d lo = _mm_mul_pd(kf, _mm_set1_pd(kLn2Lo));
        const __m128d r = _mm_sub_pd(hi, lo);
        const __m128d z = _mm_mul_pd(r, r);
        __m128d poly = _mm_add_pd(_mm_set1_pd(kP4), _mm_mul_pd(z, _mm_set1_pd(kP5)));
        poly = _mm_add_pd(_mm_set1_pd(kP3), _mm_mul_pd(z, poly));
        poly = _mm_add_pd(_mm_set1_pd(kP2), _mm_mul_pd(z, poly));
        poly = _mm_add_pd(_mm_set1_pd(kP1), _mm_mul_pd(z, poly));
        const __m128d c = _mm_sub_pd(r, _mm_mul_pd(z, poly));
        d[j] = _mm_sub_pd(_mm_set1_pd(2.0), c);
        rc[j] = _mm_mul_pd(r, c);
        y[j] = hi;  // kept for the last step
        x[j] = lo;
    }
    // q = 1 / (d0 d1 d2 d3); 1/d of a lane is q times the other three factors.
    const __m128d pa = _mm_mul_pd(d[0], _mm_shuffle_pd(d[0], d[0], 1));  // d0 d1 in both lanes
    const __m128d pb = _mm_mul_pd(d[1], _mm_shuffle_pd(d[1], d[1], 1));
    const __m128d q = _mm_div_pd(_mm_set1_pd(1.0), _mm_mul_pd(pa, pb));
    const __m128d inv[2] = {_mm_mul_pd(_mm_mul_pd(q, pb), _mm_shuffle_pd(d[0], d[0], 1)),
                            _mm_mul_pd(_mm_mul_pd(q, pa), _mm_shuffle_pd(d[1], d[1], 1))};
    __m128d out[2];
    for (int j = 0; j < 2; ++j) {
        const __m128d hi = y[j], lo = x[j];
        const __m128d yy = _mm_sub_pd(_mm_set1_pd(1.0), _mm_sub_pd(_mm_sub_pd(lo, _mm_mul_pd(rc[j], inv[j])), hi));
        // 2^k as 2^k1 * (1 or 2), k1 clamped to [-1023, 1023].
        const __m128i k1 = simd::max32(simd::min32(k[j], _mm_set1_epi32(1023)), _mm_set1_epi32(-1023));
        const __m128i e = _mm_slli_epi32(_mm_add_epi32(k1, _mm_set1_epi32(1023)), 20);
        const __m128d f1 = _mm_castsi128_pd(_mm_unpacklo_epi32(_mm_setzero_si128(), e));
        const __m128i up = _mm_cmpgt_epi32(k[j], _mm_set1_epi32(1023));
        const __m128d f2 = _mm_add_pd(_mm_set1_pd(1.0), _mm_and_pd(_mm_castsi128_pd(_mm_unpacklo_epi32(up, up)), _mm_set1_pd(1.0)));
        out[j] = _mm_mul_pd(_mm_mul_pd(yy, f1), f2);
    }
    *ra = out[0];
    *rb = out[1];
}

inline __m128d widen(const double* p) { return _mm_loadu_pd(p); }
inline __m128d widen(const float* p) { return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)))); }

inline bool anyAtLimit(const double* p) {
    const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFll));
    const __m128d lim = _mm_set1_pd(709.7822265625);
    const __m128d a = _mm_and_pd(_mm_loadu_pd(p), absMask), b = _mm_and_pd(_mm_loadu_pd(p + 2), absMask);
    return _mm_movemask_pd(_mm_or_pd(_mm_cmpnlt_pd(a, lim), _mm_cmpnlt_pd(b, lim))) != 0;
}
inline bool anyAtLimit(const float* p) {
    const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi32(0x7FFFFFFF));
    return _mm_movemask_epi8(_mm_cmpgt_epi32(v, _mm_set1_epi32(0x44317217))) != 0;
}

// Elements from the last toward the first; those at the limit are written at
// once and the others gathered four at a time.  When at most three remain at
// the start of a group, or the elements run out before a group is full, the
// rest go one at a time.
template <class S>
void expVector64f(const S* pSrc, double* pDst, int len) {
    RoundModeScope nearest(kMxcsrNearest);
    std::ptrdiff_t i = len - 1;
    for (;;) {
        if (i + 1 <= 3) {
            for (; i >= 0; --i) {
                const S x = pSrc[i];
                pDst[i] = atLimit(x) ? limitResult(x) : expScalar64f(double(x));
            }
            return;
        }
        __m128d ra, rb;
        if (!anyAtLimit(pSrc + i - 3)) {  // the usual case: four contiguous elements
            expBlock64f(widen(pSrc + i - 1), widen(pSrc + i - 3), &ra, &rb);
            _mm_storeu_pd(pDst + i - 1, ra);
            _mm_storeu_pd(pDst + i - 3, rb);
            i -= 4;
            continue;
        }
        std::ptrdiff_t idx[4];
        double xs[4];
        int slots = 0;
        for (; slots < 4 && i >= 0; --i) {
            const S x = pSrc[i];
            if (atLimit(x)) {
                pDst[i] = limitResult(x);
            } else {
                idx[slots] = i;
                xs[slots++] = double(x);
            }
        }
        if (slots < 4) {
            for (int s = 0; s < slots; ++s) pDst[idx[s]] = expScalar64f(xs[s]);
            return;
        }
        // Pairs as in the contiguous case: (idx1, idx0) and (idx3, idx2).
        expBlock64f(_mm_set_pd(xs[0], xs[1]), _mm_set_pd(xs[2], xs[3]), &ra, &rb);
        double o[4];
        _mm_storeu_pd(o, ra);
        _mm_storeu_pd(o + 2, rb);
        pDst[idx[1]] = o[0];
        pDst[idx[0]] = o[1];
        pDst[idx[3]] = o[2];
        pDst[idx[2]] = o[3];
    }
}

}  // namespace

void ownsExp_32f(const Nux32f* pSrc, Nux32f* pDst, int len) {
    byFours<expBlock32f, expScalar32f>(pSrc, pDst, len);
    clearInvalidUnderflow();
}

void ownsExp_64f(const Nux64f* pSrc, Nux64f* pDst, int len) { expVector64f(pSrc, pDst, len); }
void ownsExp_32f64f(const Nux32f* pSrc, Nux64f* pDst, int len) { expVector64f(pSrc, pDst, len); }

}  // namespace nuxs::elementary
