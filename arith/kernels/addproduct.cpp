// AddProduct kernels.  Each integer kernel has a scalar element route and a
// block route from its length threshold on; both compute the same value per
// element.  The 16-bit sources form d + a*b with one multiply-add of the
// interleaved pairs (a, d) and (b, 1), which is exact in 32 bits.
#include "arith/kernels/addproduct.h"

#include "core/fpu.h"
#include "core/sfs.h"
#include "core/simd.h"

namespace {

using nuxs::simd::forEach;
using nuxs::simd::Store;

// forEach with the destination read and written aligned after the head, or
// unaligned throughout when it is off its element size (it never reaches a
// 16-byte boundary then).
template <std::size_t Block, class T, class Element, class BlockFn>
inline void walk(int len, int threshold, const T* pDst, Element&& element, BlockFn&& block) {
    forEach<Block>(
        std::size_t(len), pDst, sizeof(T), element,
        [&](auto tag, std::size_t i) { block.template operator()<decltype(tag)::value == Store::Aligned>(i); },
        {std::size_t(threshold)});
}

inline __m128i loadu(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline __m128i loadl(const void* p) { return _mm_loadl_epi64(static_cast<const __m128i*>(p)); }

// d + a*b for eight 16-bit lanes, as two registers of 32-bit lanes.
inline void madd16(__m128i a, __m128i b, __m128i d, __m128i* lo, __m128i* hi) {
    const __m128i one = _mm_set1_epi16(1);
    *lo = _mm_madd_epi16(_mm_unpacklo_epi16(a, d), _mm_unpacklo_epi16(b, one));
    *hi = _mm_madd_epi16(_mm_unpackhi_epi16(a, d), _mm_unpackhi_epi16(b, one));
}

inline std::int32_t sum16(const Nux16s* a, const Nux16s* b, const Nux16s* d, std::size_t i) {
    return std::int32_t(d[i]) + std::int32_t(a[i]) * std::int32_t(b[i]);
}

// 16s kernels: f maps the 32-bit sums to lanes that the signed pack saturates.
template <std::size_t Block, class Scalar, class Lanes>
inline void addProduct16s(const Nux16s* a, const Nux16s* b, Nux16s* d, int len, int threshold, Scalar scalar,
                          Lanes f) {
    walk<Block>(len, threshold, d, [&](std::size_t i) { d[i] = scalar(sum16(a, b, d, i)); },
                [&]<bool A>(std::size_t i) {
                    for (std::size_t k = i; k < i + Block; k += 8) {
                        __m128i lo, hi;
                        madd16(loadu(a + k), loadu(b + k), nuxs::simd::load<A>(d + k), &lo, &hi);
                        nuxs::simd::store<A>(d + k, _mm_packs_epi32(f(lo), f(hi)));
                    }
                });
}

// p = a*b for four 16-bit lanes (the low half of a and b) as 32-bit lanes.
inline __m128i mul16(__m128i a, __m128i b) {
    const __m128i z = _mm_setzero_si128();
    return _mm_madd_epi16(_mm_unpacklo_epi16(a, z), _mm_unpacklo_epi16(b, z));
}

// 16s sources into a 32s accumulator: f(p, d) gives the new accumulator lanes.
template <std::size_t Block, class Scalar, class Lanes>
inline void addProduct16s32s(const Nux16s* a, const Nux16s* b, Nux32s* d, int len, int threshold, Scalar scalar,
                             Lanes f) {
    walk<Block>(len, threshold, d,
                [&](std::size_t i) { d[i] = scalar(std::int32_t(a[i]) * std::int32_t(b[i]), d[i]); },
                [&]<bool A>(std::size_t i) {
                    for (std::size_t k = i; k < i + Block; k += 4) {
                        const __m128i p = mul16(loadl(a + k), loadl(b + k));
                        nuxs::simd::store<A>(d + k, f(p, nuxs::simd::load<A>(d + k)));
                    }
                });
}

}  // namespace

// ---- 16s ----------------------------------------------------------------------

void ownsAddProduct_16s(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pSrcDst, int len) {
    addProduct16s<16>(pSrc1, pSrc2, pSrcDst, len, 23, [](std::int32_t x) { return nuxs::sfs::saturate<Nux16s>(x); },
                      [](__m128i x) { return x; });
}

void ownsAddProduct_16s_PosSfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pSrcDst, int len, int sf) {
    // X + 2^(sf-1) stays below 2^31: |X| <= 2^30 + 2^15.
    const nuxs::sfs::RightShift rs(sf);
    addProduct16s<8>(pSrc1, pSrc2, pSrcDst, len, 15,
                     [sf](std::int32_t x) { return nuxs::sfs::saturate<Nux16s>(nuxs::sfs::roundShift(x, sf)); },
                     [rs](__m128i x) { return nuxs::sfs::roundShift32(x, rs.count, rs.bias); });
}

void ownsAddProduct_16s_NegSfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pSrcDst, int len, int shift) {
    // Saturated first, the sum shifted by up to 14 places stays within 32 bits.
    const __m128i count = _mm_cvtsi32_si128(shift);
    addProduct16s<8>(pSrc1, pSrc2, pSrcDst, len, 15,
                     [shift](std::int32_t x) {
                         const std::int32_t s = nuxs::sfs::saturate<Nux16s>(x);
                         return nuxs::sfs::saturate<Nux16s>(std::int32_t(std::uint32_t(s) << shift));
                     },
                     [count](__m128i x) { return _mm_sll_epi32(nuxs::sfs::clamp16(x), count); });
}

// ---- 16s32s -------------------------------------------------------------------

void ownsAddProduct_16s32s(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux32s* pSrcDst, int len) {
    addProduct16s32s<8>(
        pSrc1, pSrc2, pSrcDst, len, 11,
        [](std::int32_t p, std::int32_t d) { return nuxs::sfs::saturate<Nux32s>(std::int64_t(d) + p); },
        [](__m128i p, __m128i d) {
            // Signed overflow of the wrapped sum s: d and p of one sign, s of the
            // other.  It saturates towards the sign of d.
            const __m128i s = _mm_add_epi32(d, p);
            const __m128i over = _mm_srai_epi32(_mm_and_si128(_mm_xor_si128(d, s), _mm_xor_si128(p, s)), 31);
            const __m128i bound = _mm_xor_si128(_mm_set1_epi32(INT32_MAX), _mm_srai_epi32(d, 31));
            return nuxs::simd::select(over, bound, s);
        });
}

void ownsAddProduct_16s32s_PosSfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux32s* pSrcDst, int len, int sf) {
    // S = d + p needs 33 bits.  With H = (p >> 1) + (d >> 1) and
    // low = (p & 1) + (d & 1), S = 2H + low, and the rounded S / 2^sf is
    // (H + ((low + 2^(sf-1) - 1 + B) >> 1)) >> (sf - 1), B = bit sf-1 of H.
    const std::int32_t h1 = std::int32_t((1u << (sf - 1)) - 1);
    const __m128i count = _mm_cvtsi32_si128(sf - 1), bias = _mm_set1_epi32(h1), one = _mm_set1_epi32(1);
    addProduct16s32s<4>(
        pSrc1, pSrc2, pSrcDst, len, 7,
        [sf, h1](std::int32_t p, std::int32_t d) {
            const std::int32_t H = (p >> 1) + (d >> 1), low = (p & 1) + (d & 1);
            const std::int32_t B = (H >> (sf - 1)) & 1;
            return (H + ((low + h1 + B) >> 1)) >> (sf - 1);
        },
        [=](__m128i p, __m128i d) {
            const __m128i H = _mm_add_epi32(_mm_srai_epi32(p, 1), _mm_srai_epi32(d, 1));
            const __m128i low = _mm_add_epi32(_mm_and_si128(p, one), _mm_and_si128(d, one));
            const __m128i B = _mm_and_si128(_mm_sra_epi32(H, count), one);
            const __m128i r = _mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(low, bias), B), 1);
            return _mm_sra_epi32(_mm_add_epi32(H, r), count);
        });
}

void ownsAddProduct_16s32s_NegSfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux32s* pSrcDst, int len, int shift) {
    // S = d + p overflows after the shift exactly when d lies beyond the
    // shifted limits minus p; those differences fit 32 bits (|p| <= 2^30).
    const std::int32_t hiLim = INT32_MAX >> shift, loLim = INT32_MIN >> shift;
    const __m128i count = _mm_cvtsi32_si128(shift), vhi = _mm_set1_epi32(hiLim), vlo = _mm_set1_epi32(loLim);
    addProduct16s32s<4>(
        pSrc1, pSrc2, pSrcDst, len, 7,
        [=](std::int32_t p, std::int32_t d) {
            if (d > hiLim - p) return INT32_MAX;
            if (d < loLim - p) return INT32_MIN;
            return std::int32_t(std::uint32_t(d + p) << shift);
        },
        [=](__m128i p, __m128i d) {
            const __m128i above = _mm_cmpgt_epi32(d, _mm_sub_epi32(vhi, p));
            const __m128i below = _mm_cmplt_epi32(d, _mm_sub_epi32(vlo, p));
            const __m128i v = _mm_sll_epi32(_mm_add_epi32(d, p), count);
            return nuxs::simd::select(above, _mm_set1_epi32(INT32_MAX),
                                      nuxs::simd::select(below, _mm_set1_epi32(INT32_MIN), v));
        });
}

// ---- 32s ----------------------------------------------------------------------

namespace {

constexpr double kMin32 = -2147483648.0, kMax32 = 2147483647.0;

// v = fl(fl(a*b) + d) * scale, clamped; conv converts it (truncation for
// scale 1, where v is an integer already, or the current rounding mode).
template <class Scalar, class Lanes>
inline void addProduct32s(const Nux32s* a, const Nux32s* b, Nux32s* d, int len, double scale, Scalar conv,
                          Lanes convLanes) {
    const __m128d vs = _mm_set1_pd(scale), lo = _mm_set1_pd(kMin32), hi = _mm_set1_pd(kMax32);
    const auto half = [&](__m128i x, __m128i y, __m128i z) {
        const __m128d v = _mm_mul_pd(_mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(x), _mm_cvtepi32_pd(y)), _mm_cvtepi32_pd(z)), vs);
        return convLanes(_mm_min_pd(_mm_max_pd(v, lo), hi));
    };
    walk<4>(len, 7, d,
            [&](std::size_t i) {
                double v = (double(a[i]) * double(b[i]) + double(d[i])) * scale;
                v = v < kMin32 ? kMin32 : (v > kMax32 ? kMax32 : v);
                d[i] = conv(v);
            },
            [&]<bool A>(std::size_t i) {
                const __m128i x = loadu(a + i), y = loadu(b + i), z = nuxs::simd::load<A>(d + i);
                const __m128i r0 = half(x, y, z);
                const __m128i r1 = half(_mm_unpackhi_epi64(x, x), _mm_unpackhi_epi64(y, y), _mm_unpackhi_epi64(z, z));
                nuxs::simd::store<A>(d + i, _mm_unpacklo_epi64(r0, r1));
            });
}

}  // namespace

void ownsAddProduct_32s(const Nux32s* pSrc1, const Nux32s* pSrc2, Nux32s* pSrcDst, int len) {
    // Exact where it matters: a product beyond 2^53 saturates whatever its rounding.
    addProduct32s(pSrc1, pSrc2, pSrcDst, len, 1.0, [](double v) { return Nux32s(v); },
                  [](__m128d v) { return _mm_cvttpd_epi32(v); });
}

void ownsAddProduct_32s_Sfs(const Nux32s* pSrc1, const Nux32s* pSrc2, Nux32s* pSrcDst, int len, int sf) {
    const double scale = nuxsBits<double>(std::uint64_t(1023 - sf) << 52);  // 2^-sf, normal for -30 .. 62
    const nuxs::NearestFieldScope nearest;
    addProduct32s(pSrc1, pSrc2, pSrcDst, len, scale, [](double v) { return Nux32s(_mm_cvtsd_si32(_mm_set_sd(v))); },
                  [](__m128d v) { return _mm_cvtpd_epi32(v); });
}

// ---- complex floats -------------------------------------------------------------
//
// Two orders of evaluation, each operation rounded:
//   accumulator first  re = (ar*br + dr) - ai*bi,  im = (ai*br + di) + ar*bi
//   product first      re = (ar*br - ai*bi) + dr,  im = (ar*bi + ai*br) + di

namespace {

inline Nux32fc accFirst(Nux32fc a, Nux32fc b, Nux32fc d) {
    return {(a.re * b.re + d.re) - a.im * b.im, (a.im * b.re + d.im) + a.re * b.im};
}

// Two interleaved complex values per register.
inline __m128 accFirst(__m128 a, __m128 b, __m128 d) {
    const __m128 t = _mm_add_ps(_mm_mul_ps(a, _mm_moveldup_ps(b)), d);                          // ar*br + dr, ai*br + di
    const __m128 u = _mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(2, 3, 0, 1)), _mm_movehdup_ps(b));  // ai*bi, ar*bi
    return _mm_addsub_ps(t, u);
}
inline __m128 productFirst(__m128 a, __m128 b, __m128 d) { return _mm_add_ps(nuxs::simd::cmul(a, b), d); }

inline __m128d accFirst(__m128d a, __m128d b, __m128d d) {
    const __m128d t = _mm_add_pd(_mm_mul_pd(a, _mm_unpacklo_pd(b, b)), d);
    const __m128d u = _mm_mul_pd(_mm_shuffle_pd(a, a, 1), _mm_unpackhi_pd(b, b));
    return _mm_addsub_pd(t, u);
}

// Steps of four complex values; Product picks the order, the alignments the
// loads and stores.
template <bool Product, bool AS, bool AD>
inline std::size_t steps32fc(const Nux32fc* a, const Nux32fc* b, Nux32fc* d, std::size_t i, std::size_t n) {
    for (; i + 4 <= n; i += 4)
        for (std::size_t k = i; k < i + 4; k += 2) {
            const __m128 x = nuxs::simd::load<AS>(&a[k].re), y = nuxs::simd::load<AS>(&b[k].re);
            const __m128 z = nuxs::simd::load<AD>(&d[k].re);
            nuxs::simd::store<AD>(&d[k].re, Product ? productFirst(x, y, z) : accFirst(x, y, z));
        }
    return i;
}

}  // namespace

void ownsAddProduct_32fc(const Nux32fc* pSrc1, const Nux32fc* pSrc2, Nux32fc* pSrcDst, int len) {
    const std::size_t n = std::size_t(len);
    std::size_t i = 0;
    if (n >= 5) {
        const std::uintptr_t da = std::uintptr_t(pSrcDst);
        if (da % 8 == 0) {
            if (da % 16 != 0) {
                pSrcDst[0] = accFirst(pSrc1[0], pSrc2[0], pSrcDst[0]);
                i = 1;
            }
            const bool sourcesAligned = nuxs::simd::aligned16(pSrc1 + i) && nuxs::simd::aligned16(pSrc2 + i);
            i = sourcesAligned ? steps32fc<false, true, true>(pSrc1, pSrc2, pSrcDst, i, n)
                               : steps32fc<true, false, true>(pSrc1, pSrc2, pSrcDst, i, n);
        } else {
            i = steps32fc<true, false, false>(pSrc1, pSrc2, pSrcDst, i, n);
        }
    }
    for (; i < n; ++i) pSrcDst[i] = accFirst(pSrc1[i], pSrc2[i], pSrcDst[i]);
}

void ownsAddProduct_64fc(const Nux64fc* pSrc1, const Nux64fc* pSrc2, Nux64fc* pSrcDst, int len) {
    const std::size_t n = std::size_t(len);
    for (std::size_t i = 0; i < n; ++i) {
        const __m128d r = accFirst(_mm_loadu_pd(&pSrc1[i].re), _mm_loadu_pd(&pSrc2[i].re), _mm_loadu_pd(&pSrcDst[i].re));
        _mm_storeu_pd(&pSrcDst[i].re, r);
    }
}
