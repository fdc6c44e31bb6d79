// Square roots of 32f, 64f, 32fc and 64fc vectors.
//
// Real forms: the reciprocal-square-root estimate refined by Newton steps
// (blocks of eight 32f elements, pairs of 64f elements on the significand
// brought to [0.5, 2)), with the exact square root for blocks that hold a
// value the steps cannot take (zero, negative, subnormal, infinite, NaN) and
// for heads and tails.  Complex forms: the half-angle formula, with each
// element scaled by a power of two where its squares would overflow or
// underflow.
#include <emmintrin.h>

#include "core/fpu.h"
#include "core/simd.h"
#include "elementary/kernels/kernels.h"

namespace nuxs::elementary {

namespace {

// ---------------------------------------------------------------- 32f

// Both real kernels keep, as the register to give back, the caller's MXCSR
// without denormals-are-zero, and load it only when the call changed
// something the caller must not see, so a flag raised on the way (a
// negative argument's invalid operation) is never left behind.
// 32f: every exception masked for the call when the caller left one
// unmasked; given back when anything but the precision flag and
// denormals-are-zero changed.
class SqrtMxcsr32 {
public:
    SqrtMxcsr32() : saved_(getMxcsr() & ~kMxcsrDAZ) {
        if ((saved_ & kMxcsrMasks) != kMxcsrMasks) setMxcsr(saved_ | kMxcsrMasks);
    }
    ~SqrtMxcsr32() {
        if ((getMxcsr() ^ saved_) & ~(kMxcsrPE | kMxcsrDAZ)) setMxcsr(saved_);
    }

private:
    unsigned saved_;
};

// 64f: for the call, the register to give back with the invalid flag
// cleared and the invalid and denormal exceptions masked, loaded only when
// that differs from it (otherwise the caller's register, denormals-are-zero
// included, stays); given back when the invalid or denormal flag or mask
// changed.
class SqrtMxcsr64 {
public:
    SqrtMxcsr64() {
        const unsigned caller = getMxcsr();
        saved_ = caller & ~kMxcsrDAZ;
        const unsigned call = (caller & ~(kMxcsrDAZ | kMxcsrIE)) | 0x180u;  // invalid and denormal masks
        if (call != saved_) setMxcsr(call);
    }
    ~SqrtMxcsr64() {
        if ((getMxcsr() ^ saved_) & 0x183u) setMxcsr(saved_);
    }

private:
    unsigned saved_;
};

inline float exact(float x, unsigned& neg) {
    neg |= nuxsBits<std::uint32_t>(x) >> 31;
    return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(x)));
}
inline double exact(double x, unsigned& neg) {
    neg |= unsigned(nuxsBits<std::uint64_t>(x) >> 63);
    return _mm_cvtsd_f64(_mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(x)));
}

template <bool AlignedSrc>
inline void sqrtBlock8(const float* s, float* d, unsigned& neg) {
    const __m128 x0 = simd::load<AlignedSrc>(s), x1 = simd::load<AlignedSrc>(s + 4);
    const __m128 r0 = _mm_rsqrt_ps(x0), r1 = _mm_rsqrt_ps(x1);
    const __m128 y0 = _mm_mul_ps(x0, r0), y1 = _mm_mul_ps(x1, r1);
    const __m128 p0 = _mm_mul_ps(r0, y0), p1 = _mm_mul_ps(r1, y1);
    const __m128 small = _mm_cmplt_ps(_mm_min_ps(x0, x1), _mm_set1_ps(1.17549435e-38f));
    const __m128 nan = _mm_cmpunord_ps(p0, p1);
    if (_mm_movemask_ps(_mm_or_ps(small, nan))) {
        neg |= unsigned(_mm_movemask_ps(x0) | _mm_movemask_ps(x1));
        _mm_store_ps(d, _mm_sqrt_ps(x0));
        _mm_store_ps(d + 4, _mm_sqrt_ps(x1));
        return;
    }
    const __m128 three = _mm_set1_ps(3.0f), half = _mm_set1_ps(0.5f);
    _mm_store_ps(d, _mm_mul_ps(_mm_sub_ps(three, p0), _mm_mul_ps(y0, half)));
    _mm_store_ps(d + 4, _mm_mul_ps(_mm_sub_ps(three, p1), _mm_mul_ps(y1, half)));
}

// ---------------------------------------------------------------- 64f

inline bool positiveNormal(__m128d x) {
    // (0, inf) and not subnormal: x >= DBL_MIN and x < inf (false for NaN).
    const __m128d ok = _mm_and_pd(_mm_cmpge_pd(x, _mm_set1_pd(2.2250738585072014e-308)),
                                  _mm_cmplt_pd(x, _mm_set1_pd(__builtin_inf())));
    return _mm_movemask_pd(ok) == 3;
}

// x = m 2^d with m in [0.5, 2) and d even; two Newton steps on the estimate
// of m; d/2 added back to the exponent field.
inline __m128d sqrtPair(__m128d x) {
    const __m128i b = _mm_castpd_si128(x);
    const __m128i ef = _mm_srli_epi64(b, 52);  // positive: no sign bit
    const __m128i odd = _mm_and_si128(ef, _mm_set_epi32(0, 1, 0, 1));
    const __m128i mf = _mm_add_epi64(_mm_set_epi32(0, 1022, 0, 1022), odd);
    const __m128i frac = _mm_and_si128(b, _mm_set_epi32(0x000FFFFF, -1, 0x000FFFFF, -1));
    const __m128d m = _mm_castsi128_pd(_mm_or_si128(frac, _mm_slli_epi64(mf, 52)));
    const __m128i d = _mm_sub_epi64(ef, mf);
    const __m128d r0 = _mm_cvtps_pd(_mm_rsqrt_ps(_mm_cvtpd_ps(m)));
    const __m128d three = _mm_set1_pd(3.0), half = _mm_set1_pd(0.5);
    const __m128d g = _mm_mul_pd(_mm_sub_pd(_mm_mul_pd(_mm_mul_pd(r0, r0), m), three), _mm_mul_pd(r0, half));
    const __m128d h = _mm_mul_pd(m, g);
    const __m128d s = _mm_mul_pd(_mm_sub_pd(_mm_mul_pd(g, h), three), _mm_mul_pd(h, half));
    return _mm_castsi128_pd(_mm_add_epi64(_mm_castpd_si128(s), _mm_slli_epi64(d, 51)));  // d even: (d/2) << 52
}

// ---------------------------------------------------------------- complex

// Scaling of an element by max(|re|, |im|): squares of parts beyond 2^60
// overflow, below 2^-60 they underflow; such elements are taken by 2^-64 or
// 2^100 and their roots given back by 2^32 or 2^-50.
inline void complexScale(__m128 mx, __m128* in, __m128* out) {
    const __m128 big = _mm_cmpgt_ps(mx, _mm_set1_ps(0x1p60f));
    const __m128 tiny = _mm_cmplt_ps(mx, _mm_set1_ps(0x1p-60f));
    const __m128 one = _mm_set1_ps(1.0f);
    *in = simd::select(big, _mm_set1_ps(0x1p-64f), simd::select(tiny, _mm_set1_ps(0x1p100f), one));
    *out = simd::select(big, _mm_set1_ps(0x1p32f), simd::select(tiny, _mm_set1_ps(0x1p-50f), one));
}

// Four complex roots from their parts.
inline void sqrt32fcBlock4(__m128 x, __m128 y, __m128* re, __m128* im) {
    const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    __m128 sin, sout;
    complexScale(_mm_max_ps(_mm_and_ps(x, absMask), _mm_and_ps(y, absMask)), &sin, &sout);
    const __m128 half = _mm_set1_ps(0.5f), three = _mm_set1_ps(3.0f);
    const __m128 a = _mm_mul_ps(_mm_mul_ps(x, sin), half), b = _mm_mul_ps(_mm_mul_ps(y, sin), half);
    __m128 s = _mm_add_ps(_mm_mul_ps(a, a), _mm_mul_ps(b, b));
    const __m128 zero = _mm_cmpeq_ps(s, _mm_setzero_ps());
    s = simd::select(zero, three, s);
    const __m128 r = _mm_rsqrt_ps(s);
    const __m128 sr = _mm_mul_ps(s, r);
    const __m128 m = _mm_mul_ps(_mm_mul_ps(sr, half), _mm_sub_ps(three, _mm_mul_ps(r, sr)));
    const __m128 t = _mm_add_ps(_mm_and_ps(a, absMask), m);
    const __m128 r2 = _mm_rsqrt_ps(t);
    const __m128 q = _mm_andnot_ps(zero, _mm_mul_ps(_mm_mul_ps(r2, half), _mm_sub_ps(three, _mm_mul_ps(_mm_mul_ps(t, r2), r2))));
    const __m128 u = _mm_mul_ps(_mm_mul_ps(t, q), sout);
    const __m128 v = _mm_mul_ps(_mm_mul_ps(_mm_and_ps(b, absMask), q), sout);
    const __m128 right = _mm_cmpge_ps(x, _mm_setzero_ps());
    *re = simd::select(right, u, v);
    const __m128 i = simd::select(right, v, u);
    const __m128 negIm = _mm_and_ps(_mm_cmplt_ps(y, _mm_setzero_ps()), _mm_set1_ps(-0.0f));
    *im = _mm_xor_ps(i, negIm);
}

inline void sqrt32fcGroup(const Nux32fc* s, Nux32fc* d, int n) {  // 1 to 4 elements
    alignas(16) float buf[8];
    for (int j = 0; j < 8; ++j) buf[j] = 3.0f;
    for (int j = 0; j < n; ++j) buf[2 * j] = s[j].re, buf[2 * j + 1] = s[j].im;
    const __m128 lo = _mm_load_ps(buf), hi = _mm_load_ps(buf + 4);
    __m128 re, im;
    sqrt32fcBlock4(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0)), _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1)), &re, &im);
    _mm_store_ps(buf, _mm_unpacklo_ps(re, im));
    _mm_store_ps(buf + 4, _mm_unpackhi_ps(re, im));
    for (int j = 0; j < n; ++j) d[j].re = buf[2 * j], d[j].im = buf[2 * j + 1];
}

inline void complexScale(__m128d mx, __m128d* in, __m128d* out) {
    const __m128d big = _mm_cmpgt_pd(mx, _mm_set1_pd(0x1p500));
    const __m128d tiny = _mm_cmplt_pd(mx, _mm_set1_pd(0x1p-500));
    const __m128d one = _mm_set1_pd(1.0);
    *in = simd::select(big, _mm_set1_pd(0x1p-512), simd::select(tiny, _mm_set1_pd(0x1p600), one));
    *out = simd::select(big, _mm_set1_pd(0x1p256), simd::select(tiny, _mm_set1_pd(0x1p-300), one));
}

// The parts of one element up to the division: u, |b| and the divisor u'.
struct HalfAngle {
    __m128d u, absb, div, sout;
};
inline HalfAngle halfAngle(__m128d z) {  // lanes: re, im of one element
    const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFll));
    const __m128d az = _mm_and_pd(z, absMask);
    HalfAngle h;
    __m128d sin;
    complexScale(_mm_max_pd(az, _mm_shuffle_pd(az, az, 1)), &sin, &h.sout);
    const __m128d ab = _mm_mul_pd(_mm_mul_pd(z, sin), _mm_set1_pd(0.5));  // a, b
    const __m128d sq = _mm_mul_pd(ab, ab);
    const __m128d s = _mm_add_sd(sq, _mm_unpackhi_pd(sq, sq));
    const __m128d m = _mm_sqrt_sd(s, s);
    const __m128d t = _mm_add_sd(_mm_and_pd(ab, absMask), m);
    h.u = _mm_sqrt_sd(t, t);
    h.div = simd::select(_mm_cmpeq_sd(t, _mm_setzero_pd()), _mm_set_sd(0.5), h.u);
    h.absb = _mm_unpackhi_pd(_mm_and_pd(ab, absMask), _mm_setzero_pd());
    return h;
}
inline Nux64fc finishHalfAngle(__m128d z, const HalfAngle& h, __m128d v) {
    const double re = _mm_cvtsd_f64(z), im = _mm_cvtsd_f64(_mm_unpackhi_pd(z, z));
    const double u = _mm_cvtsd_f64(_mm_mul_sd(h.u, h.sout)), vv = _mm_cvtsd_f64(_mm_mul_sd(v, h.sout));
    Nux64fc r;
    const bool right = re >= 0.0;
    r.re = right ? u : vv;
    const double i = right ? vv : u;
    r.im = im < 0.0 ? -i : i;
    return r;
}

}  // namespace

int ownsSqrt_32f(const Nux32f* pSrc, Nux32f* pDst, int len) {
    SqrtMxcsr32 env;
    unsigned neg = 0;
    std::size_t i = 0;
    const std::size_t n = std::size_t(len);
    for (; i < n && !simd::aligned16(pDst + i); ++i) pDst[i] = exact(pSrc[i], neg);
    if (simd::aligned16(pSrc + i))
        for (; i + 8 <= n; i += 8) sqrtBlock8<true>(pSrc + i, pDst + i, neg);
    else
        for (; i + 8 <= n; i += 8) sqrtBlock8<false>(pSrc + i, pDst + i, neg);
    for (; i < n; ++i) pDst[i] = exact(pSrc[i], neg);
    return neg != 0;
}

int ownsSqrt_64f(const Nux64f* pSrc, Nux64f* pDst, int len) {
    SqrtMxcsr64 env;
    unsigned neg = 0;
    std::size_t i = 0;
    const std::size_t n = std::size_t(len);
    if (!simd::aligned16(pDst)) pDst[i] = exact(pSrc[i], neg), ++i;
    for (; i + 2 <= n; i += 2) {
        const __m128d x = _mm_loadu_pd(pSrc + i);
        if (positiveNormal(x)) {
            _mm_storeu_pd(pDst + i, sqrtPair(x));
        } else {
            neg |= unsigned(_mm_movemask_pd(x));
            _mm_storeu_pd(pDst + i, _mm_sqrt_pd(x));
        }
    }
    if (i < n) pDst[i] = exact(pSrc[i], neg);
    return neg != 0;
}

void ownsSqrt_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len) {
    std::size_t i = 0;
    const std::size_t n = std::size_t(len);
    if (!simd::aligned16(pDst)) sqrt32fcGroup(pSrc, pDst, 1), i = 1;
    for (; i + 4 <= n; i += 4) {
        const __m128 lo = _mm_loadu_ps(&pSrc[i].re), hi = _mm_loadu_ps(&pSrc[i + 2].re);
        __m128 re, im;
        sqrt32fcBlock4(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0)), _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1)), &re, &im);
        _mm_storeu_ps(&pDst[i].re, _mm_unpacklo_ps(re, im));
        _mm_storeu_ps(&pDst[i + 2].re, _mm_unpackhi_ps(re, im));
    }
    if (i < n) sqrt32fcGroup(pSrc + i, pDst + i, int(n - i));
}

void ownsSqrt_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len) {
    std::size_t i = 0;
    const std::size_t n = std::size_t(len);
    for (; i + 2 <= n; i += 2) {
        const __m128d z0 = _mm_loadu_pd(&pSrc[i].re), z1 = _mm_loadu_pd(&pSrc[i + 1].re);
        const HalfAngle h0 = halfAngle(z0), h1 = halfAngle(z1);
        // One division for both reciprocals.
        const __m128d w = _mm_div_sd(_mm_set_sd(1.0), _mm_mul_sd(h0.div, h1.div));
        const __m128d v0 = _mm_mul_sd(h0.absb, _mm_mul_sd(h1.div, w));
        const __m128d v1 = _mm_mul_sd(h1.absb, _mm_mul_sd(h0.div, w));
        pDst[i] = finishHalfAngle(z0, h0, v0);
        pDst[i + 1] = finishHalfAngle(z1, h1, v1);
    }
    if (i < n) {
        const __m128d z = _mm_loadu_pd(&pSrc[i].re);
        const HalfAngle h = halfAngle(z);
        pDst[i] = finishHalfAngle(z, h, _mm_div_sd(h.absb, h.div));
    }
}

}  // namespace nuxs::elementary
