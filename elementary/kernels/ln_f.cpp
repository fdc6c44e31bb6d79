// ln x for 32f and 64f vectors.
//
// Single precision: blocks of four from the first element with the shared
// four-lane logarithm, special lanes patched, the last len mod 4 elements by
// the x87 logarithm under the caller's control word.  Double precision:
// blocks of four from the last element down with one division for the four
// quotients s = (f - 1)/(f + 1), the first len mod 4 elements by the x87
// logarithm at 53 bits (the control word 0x02FF for the call).
#include <emmintrin.h>

#include <initializer_list>

#include <cmath>

#include "core/fpu.h"
#include "core/simd.h"
#include "core/x87.h"
#include "elementary/kernels/kernels.h"
#include "elementary/kernels/ln32.h"

namespace nuxs::elementary {

namespace {

constexpr std::uint32_t kNegNaN32 = 0xFFC00000u, kNaN32 = 0x7FC00000u;
constexpr std::uint64_t kNegNaN64 = 0xFFF8000000000000ull, kNaN64 = 0x7FF8000000000000ull;

float lnScalar32f(float x, int& code) {
    const std::uint32_t b = nuxsBits<std::uint32_t>(x);
    if (b == 0) {
        code = kMetZero;
        return -__builtin_inff();
    }
    if (b >> 31) {
        code = kMetNegative;
        return nuxsBits<float>(kNegNaN32);
    }
    return x87::toFloat(x87::ln(x));
}

// ---------------------------------------------------------------- 64f

// Classifies one element of a double-precision block: true (with its result
// in *out and the code updated) for the sign bit set, +0, +Inf and NaN.
template <class D>
bool special64(double x, D* out, int& code) {
    const std::uint64_t b = nuxsBits<std::uint64_t>(x);
    const std::uint32_t h = std::uint32_t(b >> 32);
    if (h >> 31) {
        code = kMetNegative;
        *out = sizeof(D) == 8 ? D(nuxsBits<double>(kNegNaN64)) : D(nuxsBits<float>(kNegNaN32));
        return true;
    }
    if (b == 0) {
        code = kMetZero;
        *out = -D(__builtin_inf());
        return true;
    }
    if (h >= 0x7FF00000u) {
        const bool quiet = (h & 0x00080000u) != 0;
        if constexpr (sizeof(D) == 8) *out = quiet ? nuxsBits<double>(kNaN64) : __builtin_inf();
        else *out = quiet ? nuxsBits<float>(kNaN32) : __builtin_inff();
        return true;
    }
    return false;
}

template <class D>
D lnScalar64f(double x, int& code) {
    D r;
    if (special64(x, &r, code) && (std::signbit(x) || x == 0.0)) return r;
    if constexpr (sizeof(D) == 8) return x87::toDouble(x87::ln(x));
    else return x87::toFloat(x87::ln(x));
}

// Splits two lanes into f (high fraction below 0x6A09E: f in [1, sqrt 2),
// otherwise f/2) and the matching exponent e.
inline void split64(__m128d x, __m128d* f, __m128d* e) {
    const __m128i b = _mm_castpd_si128(x);
    const __m128i h = _mm_shuffle_epi32(b, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128i l = _mm_shuffle_epi32(b, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128i frac = _mm_and_si128(h, _mm_set1_epi32(0x000FFFFF));
    const __m128i small = _mm_cmplt_epi32(frac, _mm_set1_epi32(0x6A09E));
    const __m128i ei = _mm_add_epi32(_mm_srai_epi32(_mm_sub_epi32(_mm_and_si128(h, _mm_set1_epi32(0x7FF00000)), _mm_set1_epi32(0x3FE00000)), 20), small);
    const __m128i fh = _mm_or_si128(frac, _mm_or_si128(_mm_and_si128(small, _mm_set1_epi32(0x3FF00000)),
                                                       _mm_andnot_si128(small, _mm_set1_epi32(0x3FE00000))));
    *f = _mm_castsi128_pd(_mm_unpacklo_epi32(l, fh));
    *e = _mm_cvtepi32_pd(ei);
}

inline __m128d horner(__m128d z, std::initializer_list<double> c) {
    // c from the innermost coefficient outward: ((c0 z + c1) z + ...).
    auto it = c.begin();
    __m128d p = _mm_set1_pd(*it++);
    for (; it != c.end(); ++it) p = _mm_add_pd(_mm_mul_pd(z, p), _mm_set1_pd(*it));
    return p;
}

// ln of two pairs of positive normal lanes with one shared division.
template <bool ToFloat>
inline void lnBlock64f(__m128d xa, __m128d xb, __m128d* ra, __m128d* rb) {
    __m128d f[2], e[2];
    split64(xa, &f[0], &e[0]);
    split64(xb, &f[1], &e[1]);
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d d0 = _mm_add_pd(f[0], one), d1 = _mm_add_pd(f[1], one);
    const __m128d pa = _mm_mul_pd(d0, _mm_shuffle_pd(d0, d0, 1));
    const __m128d pb = _mm_mul_pd(d1, _mm_shuffle_pd(d1, d1, 1));
    const __m128d q = _mm_div_pd(one, _mm_mul_pd(pa, pb));
    const __m128d inv[2] = {_mm_mul_pd(_mm_mul_pd(q, pb), _mm_shuffle_pd(d0, d0, 1)),
                            _mm_mul_pd(_mm_mul_pd(q, pa), _mm_shuffle_pd(d1, d1, 1))};
    __m128d out[2];
    for (int j = 0; j < 2; ++j) {
        const __m128d a = _mm_sub_pd(f[j], one);
        const __m128d s = _mm_mul_pd(a, inv[j]);
        const __m128d z = _mm_mul_pd(s, s);
        if constexpr (!ToFloat) {
            const __m128d hfsq = _mm_mul_pd(_mm_set1_pd(0.5), _mm_mul_pd(a, a));
            const __m128d R = _mm_mul_pd(z, horner(z, {0.14795612545334175, 0.15314087275331442, 0.18183562745289936,
                                                       0.22222198607186278, 0.28571428742008753, 0.39999999999416702,
                                                       0.6666666666666734}));
            __m128d r = _mm_add_pd(_mm_mul_pd(s, _mm_add_pd(hfsq, R)), _mm_mul_pd(e[j], _mm_set1_pd(1.9082149292705877e-10)));
            r = _mm_add_pd(_mm_sub_pd(r, hfsq), a);
            out[j] = _mm_add_pd(r, _mm_mul_pd(e[j], _mm_set1_pd(0.69314718036912382)));
        } else {
            const __m128d ss = _mm_cvtps_pd(_mm_cvtpd_ps(s));
            const __m128d p = horner(z, {0.2376245609, 0.28525381498000002, 0.40000597947950001, 0.66666663505938195,
                                         2.0000000000467271});
            out[j] = _mm_add_pd(_mm_mul_pd(ss, p), _mm_mul_pd(e[j], _mm_set1_pd(0.69314718055994529)));
        }
    }
    *ra = out[0];
    *rb = out[1];
}

inline void store2(double* p, __m128d v) { _mm_storeu_pd(p, v); }
inline void store2(float* p, __m128d v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(_mm_cvtpd_ps(v))); }

template <class D>
int lnVector64f(const double* pSrc, D* pDst, int len) {
    X87ControlScope cw(0x02FF);  // 53-bit precision, nearest, all masked
    RoundModeScope nearest(kMxcsrNearest);
    int code = kMetNone;
    const std::ptrdiff_t first = len < 4 ? len : len % 4;
    const __m128d zero = _mm_setzero_pd(), inf = _mm_set1_pd(__builtin_inf());
    for (std::ptrdiff_t i = std::ptrdiff_t(len) - 4; i >= first; i -= 4) {
        __m128d xa = _mm_loadu_pd(pSrc + i + 2), xb = _mm_loadu_pd(pSrc + i);
        const int sa = _mm_movemask_pd(_mm_or_pd(_mm_cmple_pd(xa, zero), _mm_cmpnlt_pd(xa, inf)));
        const int sb = _mm_movemask_pd(_mm_or_pd(_mm_cmple_pd(xb, zero), _mm_cmpnlt_pd(xb, inf)));
        D spec[4];
        const int mask = sb | (sa << 2);  // bit j: element i + j
        if (mask) {
            // Classified from the highest index down, each code overwriting the last.
            for (int j = 3; j >= 0; --j)
                if (mask >> j & 1) special64(pSrc[i + j], &spec[j], code);
            const __m128d one = _mm_set1_pd(1.0);
            xa = simd::select(_mm_or_pd(_mm_cmple_pd(xa, zero), _mm_cmpnlt_pd(xa, inf)), one, xa);
            xb = simd::select(_mm_or_pd(_mm_cmple_pd(xb, zero), _mm_cmpnlt_pd(xb, inf)), one, xb);
        }
        __m128d ra, rb;
        lnBlock64f<sizeof(D) == 4>(xa, xb, &ra, &rb);
        if (!mask) {
            store2(pDst + i + 2, ra);
            store2(pDst + i, rb);
        } else {
            D o[4];
            store2(o, rb);
            store2(o + 2, ra);
            for (int j = 0; j < 4; ++j) pDst[i + j] = (mask >> j & 1) ? spec[j] : o[j];
        }
    }
    for (std::ptrdiff_t i = first - 1; i >= 0; --i) pDst[i] = lnScalar64f<D>(pSrc[i], code);
    return code;
}

}  // namespace

int ownsLn_32f(const Nux32f* pSrc, Nux32f* pDst, int len) {
    int code = kMetNone;
    const std::size_t n = std::size_t(len), blocks = len < 4 ? 0 : n & ~std::size_t(3);
    const __m128 zero = _mm_setzero_ps(), inf = _mm_set1_ps(__builtin_inff());
    for (std::size_t i = 0; i < blocks; i += 4) {
        const __m128 x = _mm_loadu_ps(pSrc + i);
        const __m128 low = _mm_cmple_ps(x, zero), high = _mm_cmpnlt_ps(x, inf);
        const int mask = _mm_movemask_ps(_mm_or_ps(low, high));
        if (!mask) {
            _mm_storeu_ps(pDst + i, lnCore32f(x));
            continue;
        }
        alignas(16) float r[4], xs[4];
        _mm_store_ps(r, lnCore32f(x));
        _mm_store_ps(xs, x);
        const int lowMask = _mm_movemask_ps(low);
        for (int j = 0; j < 4; ++j) {
            if (!(mask >> j & 1)) continue;
            const std::uint32_t b = nuxsBits<std::uint32_t>(xs[j]);
            if (lowMask >> j & 1) {
                if (b >> 31) {
                    r[j] = nuxsBits<float>(kNegNaN32);
                    code = kMetNegative;
                } else {
                    r[j] = -__builtin_inff();
                    code = kMetZero;
                }
            } else {
                r[j] = (b & kNaN32) == kNaN32 ? nuxsBits<float>(kNaN32) : __builtin_inff();
            }
        }
        _mm_storeu_ps(pDst + i, _mm_load_ps(r));
    }
    for (std::size_t i = blocks; i < n; ++i) pDst[i] = lnScalar32f(pSrc[i], code);
    return code;
}

int ownsLn_64f(const Nux64f* pSrc, Nux64f* pDst, int len) { return lnVector64f(pSrc, pDst, len); }
int ownsLn_64f32f(const Nux64f* pSrc, Nux32f* pDst, int len) { return lnVector64f(pSrc, pDst, len); }

}  // namespace nuxs::elementary
