// Squares.  Floating point: IEEE products in the element precision, complex
// squares as (a*a - b*b, a*b + a*b) with every operation rounded.  Integers:
// the exact square times 2^-sf, rounded to nearest with ties to even and
// saturated, each scale-factor case one fixed lane sequence chosen per call.
//
// A property of squares keeps the integer rounding cheap: x*x / 2^sf is a
// tie only for odd sf, and then its integer part is even (an odd square is
// 1 modulo 8), so round-half-even of a square is (x*x + 2^(sf-1) - (sf & 1)) >> sf.
#include "arith/kernels/abs_sqr.h"

#include "arith/kernels/lanes.h"
#include "core/sfs.h"
#include "core/simd.h"

using nuxs::arith::asPd;
using nuxs::arith::asPs;
using nuxs::arith::asSi;
using nuxs::arith::unary;

// ---- floating point ---------------------------------------------------------

void ownsSqr_32f(const Nux32f* pSrc, Nux32f* pDst, int len) {
    unary<4>(pSrc, pDst, std::size_t(len), [](__m128i v) {
        const __m128 x = asPs(v);
        return asSi(_mm_mul_ps(x, x));
    });
}

void ownsSqr_64f(const Nux64f* pSrc, Nux64f* pDst, int len) {
    unary<8>(pSrc, pDst, std::size_t(len), [](__m128i v) {
        const __m128d x = asPd(v);
        return asSi(_mm_mul_pd(x, x));
    });
}

void ownsSqr_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len) {
    unary<8>(pSrc, pDst, std::size_t(len), [](__m128i v) {
        const __m128 x = asPs(v);                                        // a0 b0 a1 b1
        const __m128 sq = _mm_mul_ps(x, x);                              // a*a, b*b
        const __m128 m = _mm_mul_ps(x, _mm_shuffle_ps(x, x, _MM_SHUFFLE(2, 3, 0, 1)));  // a*b twice
        const __m128 re = _mm_sub_ps(sq, _mm_shuffle_ps(sq, sq, _MM_SHUFFLE(2, 3, 0, 1)));  // lanes 0, 2
        const __m128 im = _mm_add_ps(m, m);                                                  // lanes 1, 3
        const __m128 t = _mm_shuffle_ps(re, im, _MM_SHUFFLE(3, 1, 2, 0));  // re0 re1 im0 im1
        return asSi(_mm_shuffle_ps(t, t, _MM_SHUFFLE(3, 1, 2, 0)));         // re0 im0 re1 im1
    });
}

void ownsSqr_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len) {
    unary<16>(pSrc, pDst, std::size_t(len), [](__m128i v) {
        const __m128d x = asPd(v);                      // a b
        const __m128d hi = _mm_unpackhi_pd(x, x);       // b b
        const __m128d sq = _mm_mul_pd(x, x);            // a*a b*b
        const __m128d re = _mm_sub_sd(sq, _mm_unpackhi_pd(sq, sq));
        const __m128d m = _mm_mul_sd(x, hi);            // a*b
        return asSi(_mm_unpacklo_pd(re, _mm_add_sd(m, m)));
    });
}

// ---- 16s --------------------------------------------------------------------

namespace {

// Squares of eight 16s lanes as two registers of 32-bit lanes (0 .. 2^30).
inline void squares16s(__m128i x, __m128i* p0, __m128i* p1) {
    const __m128i lo = _mm_mullo_epi16(x, x), hi = _mm_mulhi_epi16(x, x);
    *p0 = _mm_unpacklo_epi16(lo, hi);
    *p1 = _mm_unpackhi_epi16(lo, hi);
}

template <class Scale>
inline void sqr16s(const Nux16s* s, Nux16s* d, int len, Scale f) {
    unary<2>(s, d, std::size_t(len), [f](__m128i x) {
        __m128i p0, p1;
        squares16s(x, &p0, &p1);
        return _mm_packs_epi32(f(p0), f(p1));  // the signed pack saturates
    });
}

// Left shifts by n (1 .. 15): min(p, 32767) << n stays below 2^30, and the
// pack turns everything above 32767 into 32767.  n = 15 saturates every
// nonzero square, which is the sign-saturation case of the front end.
inline void sqr16sLeft(const Nux16s* s, Nux16s* d, int len, int n) {
    const __m128i count = _mm_cvtsi32_si128(n), cap = _mm_set1_epi32(32767);
    sqr16s(s, d, len, [=](__m128i p) { return _mm_sll_epi32(nuxs::simd::min32(p, cap), count); });
}

}  // namespace

void ownsSqr_16s_Core(const Nux16s* pSrc, Nux16s* pDst, int len, int sf) {
    if (sf == 0) {
        sqr16s(pSrc, pDst, len, [](__m128i p) { return p; });
    } else if (sf == 1) {
        sqr16s(pSrc, pDst, len, [](__m128i p) { return _mm_srli_epi32(p, 1); });  // truncation is exact here
    } else if (sf > 1) {
        const nuxs::sfs::RightShift rs(sf);  // p + 2^(sf-1) stays below 2^31
        sqr16s(pSrc, pDst, len, [rs](__m128i p) { return nuxs::sfs::roundShift32(p, rs.count, rs.bias); });
    } else {
        sqr16sLeft(pSrc, pDst, len, -sf);
    }
}

void ownsSqr_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, int len, int sf) {
    if (sf >= 31) {
        ownsZero_8u(pDst, std::size_t(len) * 2);  // every square is at most 2^30
    } else if (sf <= -15) {
        sqr16sLeft(pSrc, pDst, len, 15);
    } else {
        ownsSqr_16s_Core(pSrc, pDst, len, sf);
    }
}

// ---- 16sc -------------------------------------------------------------------

namespace {

// For four complex lanes (a, b): u = a*a - b*b and q = a*b in 32-bit lanes.
// a*a + b*b wraps for a = b = -32768, but u is exact in wrapping arithmetic.
inline void parts16sc(__m128i v, __m128i* u, __m128i* q) {
    const __m128i lowHalf = _mm_set1_epi32(0x0000FFFF);
    const __m128i swapped = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xB1), 0xB1);  // (b, a)
    const __m128i sum = _mm_madd_epi16(v, v);                                           // a*a + b*b
    const __m128i bb = _mm_madd_epi16(_mm_andnot_si128(lowHalf, v), v);                 // b*b
    *u = _mm_sub_epi32(sum, _mm_add_epi32(bb, bb));
    *q = _mm_madd_epi16(v, _mm_and_si128(swapped, lowHalf));                            // a*b
}

// re(u) and im(q) map their 32-bit lanes to values that the signed pack saturates.
template <class Re, class Im>
inline void sqr16sc(const Nux16sc* s, Nux16sc* d, int len, Re re, Im im) {
    unary<4>(s, d, std::size_t(len), [re, im](__m128i v) {
        __m128i u, q;
        parts16sc(v, &u, &q);
        const __m128i r = _mm_packs_epi32(re(u), re(u));
        const __m128i i = _mm_packs_epi32(im(q), im(q));
        return _mm_unpacklo_epi16(r, i);
    });
}

// sf = -n <= 0: the real part is sat(sat(u) * 2^n), the imaginary part
// sat(sat(q) * 2^(n+1)), which equals doubling the saturated q first.  Both
// shifted values stay within 32 bits for n <= 15, and n = 15 saturates every
// nonzero part (the sign-saturation case of the front end).
inline void sqr16scLeft(const Nux16sc* s, Nux16sc* d, int len, int n) {
    const __m128i cr = _mm_cvtsi32_si128(n), ci = _mm_cvtsi32_si128(n + 1);
    sqr16sc(s, d, len, [cr](__m128i u) { return _mm_sll_epi32(nuxs::sfs::clamp16(u), cr); },
            [ci](__m128i q) { return _mm_sll_epi32(nuxs::sfs::clamp16(q), ci); });
}

}  // namespace

void ownsSqr_16sc_Core(const Nux16sc* pSrc, Nux16sc* pDst, int len, int sf) {
    if (sf <= 0) {
        sqr16scLeft(pSrc, pDst, len, -sf);
    } else if (sf == 1) {
        sqr16sc(pSrc, pDst, len, [](__m128i u) { return nuxs::sfs::roundHalf32(u); }, [](__m128i q) { return q; });
    } else {
        // The imaginary part 2*a*b is q rounded by one place less; at sf = 31
        // the real sum stays at most 2^31 - 1 and the imaginary one 3 * 2^29.
        const nuxs::sfs::RightShift rr(sf), ri(sf - 1);
        sqr16sc(pSrc, pDst, len, [rr](__m128i u) { return nuxs::sfs::roundShift32(u, rr.count, rr.bias); },
                [ri](__m128i q) { return nuxs::sfs::roundShift32(q, ri.count, ri.bias); });
    }
}

void ownsSqr_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, int len, int sf) {
    if (sf >= 32) {
        ownsZero_8u(pDst, std::size_t(len) * 4);  // |re| <= 2^30, |im| <= 2^31
    } else if (sf <= -15) {
        sqr16scLeft(pSrc, pDst, len, 15);
    } else {
        ownsSqr_16sc_Core(pSrc, pDst, len, sf);
    }
}

// ---- 8u ---------------------------------------------------------------------

namespace {

// f maps the squares of 16-bit lanes holding 8u values (or clamped values)
// to 16-bit lanes in 0 .. 32767, which the unsigned pack saturates to 255.
template <class Pre, class F>
inline void sqr8u(const Nux8u* s, Nux8u* d, int len, Pre pre, F f) {
    unary<1>(s, d, std::size_t(len), [pre, f](__m128i x) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i c = pre(x);
        const __m128i lo = _mm_unpacklo_epi8(c, zero), hi = _mm_unpackhi_epi8(c, zero);
        return _mm_packus_epi16(f(_mm_mullo_epi16(lo, lo)), f(_mm_mullo_epi16(hi, hi)));
    });
}

}  // namespace

void ownsSqr_8u(const Nux8u* pSrc, Nux8u* pDst, int len, int sf) {
    const auto keep = [](__m128i x) { return x; };
    if (sf >= 17) {
        ownsZero_8u(pDst, std::size_t(len));  // 255^2 + 2^16 - 1 < 2^17
    } else if (sf >= 2) {
        // (x*x + r) >> sf with r = 2^(sf-1) - (sf & 1), formed without a 17th
        // bit as avg(x*x, r - 1) >> (sf - 1), avg rounding its halves up.
        const __m128i r1 = _mm_set1_epi16(short((1 << (sf - 1)) - (sf & 1) - 1));
        const __m128i count = _mm_cvtsi32_si128(sf - 1);
        sqr8u(pSrc, pDst, len, keep, [=](__m128i p) { return _mm_srl_epi16(_mm_avg_epu16(p, r1), count); });
    } else if (sf == 1) {
        sqr8u(pSrc, pDst, len, keep, [](__m128i p) { return _mm_srli_epi16(p, 1); });
    } else if (sf <= -8) {
        unary<1>(pSrc, pDst, std::size_t(len), [](__m128i x) {
            return _mm_sub_epi8(_mm_setzero_si128(), _mm_min_epu8(x, _mm_set1_epi8(1)));  // 255 where x != 0
        });
    } else {
        // sf = -n, 0 <= n <= 7: every x >= 16 saturates (x >= 8 for n = 7), so
        // the clamp keeps the shifted square below 2^15 without changing a result.
        const int n = -sf;
        const __m128i cap = _mm_set1_epi8(char(n == 7 ? 8 : 16));
        const __m128i count = _mm_cvtsi32_si128(n);
        sqr8u(pSrc, pDst, len, [cap](__m128i x) { return _mm_min_epu8(x, cap); },
              [count](__m128i p) { return _mm_sll_epi16(p, count); });
    }
}

// ---- 16u --------------------------------------------------------------------

namespace {

// f maps unsigned 32-bit squares (or squares of clamped values) to 32-bit
// lanes that packus32 saturates to 0 .. 65535.
template <class Pre, class F>
inline void sqr16u(const Nux16u* s, Nux16u* d, int len, Pre pre, F f) {
    unary<2>(s, d, std::size_t(len), [pre, f](__m128i x) {
        const __m128i c = pre(x);
        const __m128i lo = _mm_mullo_epi16(c, c), hi = _mm_mulhi_epu16(c, c);
        return nuxs::simd::packus32(f(_mm_unpacklo_epi16(lo, hi)), f(_mm_unpackhi_epi16(lo, hi)));
    });
}

// Unsigned minimum of 16-bit lanes (SSE2 has only the signed one).
inline __m128i minU16(__m128i x, __m128i c) { return _mm_sub_epi16(x, _mm_subs_epu16(x, c)); }

}  // namespace

void ownsSqr_16u(const Nux16u* pSrc, Nux16u* pDst, int len, int sf) {
    const auto keep = [](__m128i x) { return x; };
    if (sf >= 33) {
        ownsZero_8u(pDst, std::size_t(len) * 2);  // 65535^2 < 2^32
    } else if (sf >= 1) {
        // (p + r) >> sf with r = 2^(sf-1) - (sf & 1), formed in 32 bits as
        // ((p >> 1) + (r >> 1) + (p & r & 1)) >> (sf - 1).
        const std::uint32_t r = (std::uint32_t(1) << (sf - 1)) - std::uint32_t(sf & 1);
        const __m128i half = _mm_set1_epi32(int(r >> 1)), odd = _mm_set1_epi32(int(r & 1));
        const __m128i count = _mm_cvtsi32_si128(sf - 1);
        sqr16u(pSrc, pDst, len, keep, [=](__m128i p) {
            const __m128i sum = _mm_add_epi32(_mm_add_epi32(_mm_srli_epi32(p, 1), half), _mm_and_si128(p, odd));
            return _mm_srl_epi32(sum, count);  // below 2^31 for sf >= 2; sf = 1 is p >> 1
        });
    } else if (sf == 0) {
        // x >= 256 saturates; clamping it to 256 keeps the square at 65536.
        sqr16u(pSrc, pDst, len, [](__m128i x) { return minU16(x, _mm_set1_epi16(256)); }, [](__m128i p) { return p; });
    } else if (sf <= -16) {
        unary<2>(pSrc, pDst, std::size_t(len), [](__m128i x) {
            return _mm_andnot_si128(_mm_cmpeq_epi16(x, _mm_setzero_si128()), _mm_set1_epi16(-1));  // 65535 where x != 0
        });
    } else {
        // sf = -n, 1 <= n <= 15: every x >= 182 saturates, and 182^2 << 15 < 2^31.
        const __m128i count = _mm_cvtsi32_si128(-sf);
        sqr16u(pSrc, pDst, len, [](__m128i x) { return minU16(x, _mm_set1_epi16(182)); },
               [count](__m128i p) { return _mm_sll_epi32(p, count); });
    }
}
