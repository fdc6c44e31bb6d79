// Kernels of the integer dot products.  The 16-bit family sums exactly in
// 64 bits; the 32-bit family sums in double precision in fixed partial-sum
// schemes and converts the scaled sum under round-to-nearest.
#include "core/fpu.h"
#include "core/simd.h"
#include "stats/stats.h"

namespace {

using nuxs::stats::addrBit;
using nuxs::stats::get;
using nuxs::stats::put;

inline __m128i loadi(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

// Adds signed 32-bit lanes, widened, into two 64-bit lanes.
inline __m128i widenAdd(__m128i acc, __m128i v) {
    const __m128i s = _mm_srai_epi32(v, 31);
    return _mm_add_epi64(acc, _mm_add_epi64(_mm_unpacklo_epi32(v, s), _mm_unpackhi_epi32(v, s)));
}

// Pair sums of products from pmaddwd: the one that does not fit a signed
// lane is (-32768)(-32768) * 2 = 2^31, which wraps to -2^31, a value no other
// pair sum takes.  Every pair sum minus one fits, so the kernels subtract 1
// per lane and add the count back at the end.
inline __m128i widenAddPairSums(__m128i acc, __m128i v) { return widenAdd(acc, _mm_sub_epi32(v, _mm_set1_epi32(1))); }

inline std::int64_t lanes64(__m128i v) {
    alignas(16) std::int64_t q[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(q), v);
    return std::int64_t(std::uint64_t(q[0]) + std::uint64_t(q[1]));
}

}  // namespace

// ---- 16-bit family: exact 64-bit sums -----------------------------------------------------
std::int64_t ownsDotProd_16s64s(const Nux16s* a, const Nux16s* b, int len) {
    const std::size_t n = std::size_t(len);
    __m128i acc = _mm_setzero_si128();
    std::size_t i = 0;
    for (; n - i >= 8; i += 8) acc = widenAddPairSums(acc, _mm_madd_epi16(loadi(a + i), loadi(b + i)));
    std::int64_t s = lanes64(acc) + std::int64_t(i / 2);  // the subtracted ones back
    for (; i < n; ++i) s += std::int32_t(get(a, i)) * get(b, i);
    return s;
}

void ownsDotProd_16sc64sc(const Nux16sc* pa, const Nux16sc* pb, int len, std::int64_t* re, std::int64_t* im) {
    const Nux16s* a = reinterpret_cast<const Nux16s*>(pa);
    const Nux16s* b = reinterpret_cast<const Nux16s*>(pb);
    const std::size_t n = std::size_t(len);
    const __m128i reMask = _mm_set1_epi32(0x0000FFFF), imMask = _mm_set1_epi32(int(0xFFFF0000u));
    __m128i accRe = _mm_setzero_si128(), accIm = accRe;
    std::size_t i = 0;  // complex elements, four per vector
    for (; n - i >= 4; i += 4) {
        const __m128i va = loadi(a + 2 * i), vb = loadi(b + 2 * i);
        // ar*br - ai*bi stays within 32 bits; ar*bi + ai*br can be 2^31.
        const __m128i rr = _mm_madd_epi16(va, _mm_and_si128(vb, reMask));
        const __m128i ii = _mm_madd_epi16(va, _mm_and_si128(vb, imMask));
        const __m128i swapped = _mm_or_si128(_mm_slli_epi32(vb, 16), _mm_srli_epi32(vb, 16));
        accRe = widenAdd(accRe, _mm_sub_epi32(rr, ii));
        accIm = widenAddPairSums(accIm, _mm_madd_epi16(va, swapped));
    }
    std::int64_t sr = lanes64(accRe), si = lanes64(accIm) + std::int64_t(i);
    for (; i < n; ++i) {
        const std::int32_t ar = get(a, 2 * i), ai = get(a, 2 * i + 1), br = get(b, 2 * i), bi = get(b, 2 * i + 1);
        sr += std::int64_t(ar * br) - std::int64_t(ai * bi);
        si += std::int64_t(ai * br) + std::int64_t(ar * bi);
    }
    *re = sr;
    *im = si;
}

void ownsDotProd_16s16sc64sc(const Nux16s* a, const Nux16sc* pb, int len, std::int64_t* re, std::int64_t* im) {
    const Nux16s* b = reinterpret_cast<const Nux16s*>(pb);
    const std::size_t n = std::size_t(len);
    const __m128i reMask = _mm_set1_epi32(0x0000FFFF), imMask = _mm_set1_epi32(int(0xFFFF0000u));
    __m128i accRe = _mm_setzero_si128(), accIm = accRe;
    std::size_t i = 0;
    for (; n - i >= 8; i += 8) {
        const __m128i va = loadi(a + i);
        const __m128i lo = _mm_unpacklo_epi16(va, va), hi = _mm_unpackhi_epi16(va, va);  // (a, a) per complex
        const __m128i b0 = loadi(b + 2 * i), b1 = loadi(b + 2 * i + 8);
        // Each product fits 31 bits; a sum of two might not, so each is widened.
        accRe = widenAdd(accRe, _mm_madd_epi16(lo, _mm_and_si128(b0, reMask)));
        accRe = widenAdd(accRe, _mm_madd_epi16(hi, _mm_and_si128(b1, reMask)));
        accIm = widenAdd(accIm, _mm_madd_epi16(lo, _mm_and_si128(b0, imMask)));
        accIm = widenAdd(accIm, _mm_madd_epi16(hi, _mm_and_si128(b1, imMask)));
    }
    std::int64_t sr = lanes64(accRe), si = lanes64(accIm);
    for (; i < n; ++i) {
        const std::int32_t x = get(a, i);
        sr += x * get(b, 2 * i);
        si += x * get(b, 2 * i + 1);
    }
    *re = sr;
    *im = si;
}

// ---- 32-bit family: double sums -------------------------------------------------------------
namespace {

inline __m128d cvt2(const Nux32s* p) { return _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))); }
inline double lo(__m128d v) { return _mm_cvtsd_f64(v); }
inline double hi(__m128d v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }

}  // namespace

namespace nuxs::stats {

// fl(sum * scale), saturated, rounded to nearest even (the caller runs under
// round-to-nearest).
Nux32s scaleSum32(double sum, double scale) {
    const double x = sum * scale;
    if (x > 2147483647.0) return 2147483647;
    if (x < -2147483648.0) return -2147483647 - 1;
    return _mm_cvtsd_si32(_mm_set_sd(x));
}

}  // namespace nuxs::stats

double ownsDotProdSum_32s(const Nux32s* a, const Nux32s* b, int len) {
    const std::size_t n = std::size_t(len);
    __m128d s01 = _mm_setzero_pd(), s23 = s01;
    std::size_t i = 0;
    for (; n - i >= 12; i += 6) {  // (0, 4) to s0, (1, 5) to s1, 2 to s2, 3 to s3
        s01 = _mm_add_pd(s01, _mm_mul_pd(cvt2(a + i), cvt2(b + i)));
        s23 = _mm_add_pd(s23, _mm_mul_pd(cvt2(a + i + 2), cvt2(b + i + 2)));
        s01 = _mm_add_pd(s01, _mm_mul_pd(cvt2(a + i + 4), cvt2(b + i + 4)));
    }
    for (; i < n; ++i) s01 = _mm_add_sd(s01, _mm_set_sd(double(get(a, i)) * double(get(b, i))));
    const __m128d s = _mm_add_pd(s01, s23);
    return lo(s) + hi(s);
}

void ownsDotProdSum_32s32sc(const Nux32s* a, const Nux32sc* pb, int len, double* re, double* im) {
    const Nux32s* b = reinterpret_cast<const Nux32s*>(pb);
    const std::size_t n = std::size_t(len);
    __m128d A = _mm_setzero_pd(), B = A;
    auto term = [&](std::size_t k) { return _mm_mul_pd(_mm_set1_pd(double(get(a, k))), cvt2(b + 2 * k)); };
    std::size_t i = 0;
    for (; n - i >= 8; i += 4) {
        A = _mm_add_pd(A, term(i));
        B = _mm_add_pd(B, term(i + 1));
        A = _mm_add_pd(A, term(i + 2));
        B = _mm_add_pd(B, term(i + 3));
    }
    for (; i < n; ++i) A = _mm_add_pd(A, term(i));
    const __m128d s = _mm_add_pd(A, B);
    *re = lo(s);
    *im = hi(s);
}

void ownsDotProdSum_32sc(const Nux32sc* pa, const Nux32sc* pb, int len, double* re, double* im) {
    const Nux32s* a = reinterpret_cast<const Nux32s*>(pa);
    const Nux32s* b = reinterpret_cast<const Nux32s*>(pb);
    const Nux64fc s = nuxs::stats::complexOneSlot(a, b, std::size_t(len), [](const Nux32s* p) { return cvt2(p); });
    *re = s.re;
    *im = s.im;
}

double ownsDotProdSum_16s32s(const Nux16s* a, const Nux32s* b, int len) {
    const std::size_t n = std::size_t(len);
    __m128d s01 = _mm_setzero_pd(), s23 = s01;
    std::size_t i = 0;
    auto single = [&](std::size_t k) { s01 = _mm_add_sd(s01, _mm_set_sd(double(get(a, k)) * double(get(b, k)))); };
    for (; i < n && addrBit(a + i, 15); ++i) single(i);
    for (; n - i >= 8; i += 8) {  // (0, 4) to s0, (1, 5) to s1, (2, 6) to s2, (3, 7) to s3
        const __m128i va = _mm_load_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i w0 = _mm_srai_epi32(_mm_unpacklo_epi16(va, va), 16), w1 = _mm_srai_epi32(_mm_unpackhi_epi16(va, va), 16);
        s01 = _mm_add_pd(s01, _mm_mul_pd(_mm_cvtepi32_pd(w0), cvt2(b + i)));
        s23 = _mm_add_pd(s23, _mm_mul_pd(_mm_cvtepi32_pd(_mm_srli_si128(w0, 8)), cvt2(b + i + 2)));
        s01 = _mm_add_pd(s01, _mm_mul_pd(_mm_cvtepi32_pd(w1), cvt2(b + i + 4)));
        s23 = _mm_add_pd(s23, _mm_mul_pd(_mm_cvtepi32_pd(_mm_srli_si128(w1, 8)), cvt2(b + i + 6)));
    }
    for (; i < n; ++i) single(i);
    const __m128d s = _mm_add_pd(s01, s23);
    return lo(s) + hi(s);
}
