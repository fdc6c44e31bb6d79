// Square roots of integers with scale factors: round(sqrt(x) 2^-sf), ties to
// even, saturated.  8u reads precomputed tables; 16u and 16s take eight
// elements at a time through double-precision square roots, whose error is
// far below the distance of any non-tie root from a half-integer at these
// widths, so the one rounding conversion gives the exact rule; 64s finds the
// integer square root of the scaled 128-bit value and decides the rounding by
// an exact comparison; 16sc follows the half-angle formula.
#include <emmintrin.h>

#include <array>

#include "core/fpu.h"
#include "core/simd.h"
#include "core/x87.h"
#include "elementary/kernels/kernels.h"

namespace nuxs::elementary {

namespace {

// ---------------------------------------------------------------- 8u

// Nearest integer to sqrt(x 4^k) (k >= 0) or sqrt(x) 2^k (k < 0), ties to
// even, from exact integer arithmetic.
constexpr unsigned roundRoot8(unsigned x, int k) {
    if (k >= 0) {
        const unsigned long long X = (unsigned long long)x << (2 * k);
        unsigned long long s = 0;
        while ((s + 1) * (s + 1) <= X) ++s;
        return unsigned(s + (X > s * s + s ? 1 : 0));
    }
    const int sf = -k;  // candidate q, then the midpoint test with ties to even
    unsigned q = 0;
    while (((unsigned long long)(q + 1) * (q + 1) << (2 * sf)) <= x) ++q;
    const unsigned long long mid = (unsigned long long)(2 * q + 1) * (2 * q + 1) << (2 * sf - 2);
    return q + (x + (q & 1) > mid ? 1 : 0);
}

struct Tables8 {
    std::array<std::array<Nux8u, 256>, 12> t{};  // sf = 4 .. -7 at rows 0 .. 11
};
constexpr Tables8 makeTables8() {
    Tables8 r;
    for (int sf = 4; sf >= -7; --sf)
        for (unsigned x = 0; x < 256; ++x) {
            const unsigned v = roundRoot8(x, -sf);
            r.t[std::size_t(4 - sf)][x] = Nux8u(v > 255 ? 255 : v);
        }
    return r;
}
constexpr Tables8 kTables8 = makeTables8();

// ---------------------------------------------------------------- 16u, 16s

// Eight elements (as signed 32-bit lanes) to their rounded scaled roots.
inline void roots8(__m128i lo, __m128i hi, __m128d scale, __m128i* rlo, __m128i* rhi) {
    auto half = [&](__m128i v) {
        const __m128d a = _mm_mul_pd(_mm_sqrt_pd(_mm_cvtepi32_pd(v)), scale);
        const __m128d b = _mm_mul_pd(_mm_sqrt_pd(_mm_cvtepi32_pd(_mm_srli_si128(v, 8))), scale);
        return _mm_unpacklo_epi64(_mm_cvtpd_epi32(a), _mm_cvtpd_epi32(b));
    };
    *rlo = half(lo);
    *rhi = half(hi);
}

template <bool Signed>
unsigned sqrt16(const void* pSrc, void* pDst, int len, int sf) {
    RoundModeScope nearest(kMxcsrNearest);
    // Every nonzero element saturates below -17 and every result is 0 above 9.
    if (sf < -17) sf = -17;
    if (sf > 9) sf = 9;
    const __m128d scale = _mm_set1_pd(nuxsBits<double>(std::uint64_t(1023 - sf) << 52));
    const auto* s = static_cast<const std::uint16_t*>(pSrc);
    auto* d = static_cast<std::uint16_t*>(pDst);
    const std::size_t n = std::size_t(len);
    __m128i neg = _mm_setzero_si128();
    auto block = [&](__m128i v) {
        __m128i lo, hi;
        if constexpr (Signed) {
            neg = _mm_or_si128(neg, v);
            v = _mm_max_epi16(v, _mm_setzero_si128());
            lo = _mm_unpacklo_epi16(v, _mm_setzero_si128());
            hi = _mm_unpackhi_epi16(v, _mm_setzero_si128());
        } else {
            lo = _mm_unpacklo_epi16(v, _mm_setzero_si128());
            hi = _mm_unpackhi_epi16(v, _mm_setzero_si128());
        }
        __m128i rlo, rhi;
        roots8(lo, hi, scale, &rlo, &rhi);
        return Signed ? _mm_packs_epi32(rlo, rhi) : simd::packus32(rlo, rhi);
    };
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), block(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i))));
    if (i < n) {  // the last 1 to 7 through one padded block
        alignas(16) std::uint16_t buf[8] = {};
        for (std::size_t j = i; j < n; ++j) buf[j - i] = s[j];
        _mm_store_si128(reinterpret_cast<__m128i*>(buf), block(_mm_load_si128(reinterpret_cast<const __m128i*>(buf))));
        for (std::size_t j = i; j < n; ++j) d[j] = buf[j - i];
    }
    return unsigned(_mm_movemask_epi8(neg)) & 0xAAAAu;
}

// ---------------------------------------------------------------- 64s

struct U128 {
    std::uint64_t hi, lo;
};
inline U128 mul64(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t mid = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), (mid << 32) | (p00 & 0xFFFFFFFFu)};
}
inline bool greater(U128 a, U128 b) { return a.hi > b.hi || (a.hi == b.hi && a.lo > b.lo); }
inline U128 add(U128 a, std::uint64_t b) {
    const std::uint64_t lo = a.lo + b;
    return {a.hi + (lo < b ? 1 : 0), lo};
}
inline U128 shl(std::uint64_t x, int s) {  // 0 <= s < 128, no bits lost by the callers
    if (s == 0) return {0, x};
    if (s < 64) return {x >> (64 - s), x << s};
    return {x << (s - 64), 0};
}

// floor(sqrt(X)) for X < 2^126: the extended-precision root, corrected.
std::uint64_t isqrt(U128 X) {
    const x87::ext v = x87::ext(X.hi) * 18446744073709551616.0L + x87::ext(X.lo);
    std::uint64_t s = std::uint64_t(x87::toInt64(x87::sqrt(v)));
    while (greater(mul64(s, s), X)) --s;
    while (!greater(mul64(s + 1, s + 1), X)) ++s;
    return s;
}

Nux64s sqrt64(Nux64s xi, int sf) {
    constexpr Nux64s kMax = INT64_MAX;
    if (xi <= 0) return 0;
    const std::uint64_t x = std::uint64_t(xi);
    if (sf >= 33) return 0;
    if (sf >= 0) {
        const std::uint64_t r = isqrt({0, x});
        if (sf == 0) return Nux64s(r + (x > r * r + r ? 1 : 0));
        const std::uint64_t q = r >> sf;  // floor(sqrt(x) 2^-sf)
        // Midpoint (q + 1/2) 2^sf squared, ties to the even neighbour.
        const std::uint64_t m = (2 * q + 1) << (sf - 1);
        return Nux64s(q + (greater(add({0, x}, q & 1), mul64(m, m)) ? 1 : 0));
    }
    // sqrt(1) 2^63 already saturates; deciding that before the negation keeps
    // INT_MIN out of it.
    if (sf <= -63) return kMax;
    const int k = -sf;
    if (k >= 32 && x >= (std::uint64_t(1) << (126 - 2 * k))) return kMax;  // root at or above 2^63
    const U128 X = shl(x, 2 * k);
    const std::uint64_t s = isqrt(X);
    const std::uint64_t r = s + (greater(X, add(mul64(s, s), s)) ? 1 : 0);
    return r > std::uint64_t(kMax) ? kMax : Nux64s(r);
}

}  // namespace

void ownsSqrt_8u_Sfs(const Nux8u* pSrc, Nux8u* pDst, int len, int sf) {
    const std::size_t n = std::size_t(len);
    if (sf >= 5) {
        for (std::size_t i = 0; i < n; ++i) pDst[i] = 0;
    } else if (sf <= -8) {
        for (std::size_t i = 0; i < n; ++i) pDst[i] = pSrc[i] ? 255 : 0;
    } else {
        const auto& t = kTables8.t[std::size_t(4 - sf)];
        for (std::size_t i = 0; i < n; ++i) pDst[i] = t[pSrc[i]];
    }
}

void ownsSqrt_16u(const Nux16u* pSrc, Nux16u* pDst, int len, int sf) { sqrt16<false>(pSrc, pDst, len, sf); }
int ownsSqrt_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, int len, int sf) { return sqrt16<true>(pSrc, pDst, len, sf) != 0; }

int ownsSqrt_64s(const Nux64s* pSrc, Nux64s* pDst, int len, int sf) {
    X87ControlScope cw(0x0F7F);  // 64-bit significand, toward zero, all masked
    int neg = 0;
    for (int i = 0; i < len; ++i) {
        const Nux64s x = pSrc[i];
        neg |= x < 0;
        pDst[i] = sqrt64(x, sf);
    }
    return neg;
}

// ---------------------------------------------------------------- 16sc

namespace {

// Two elements per call in double lanes (values exact: parts below 2^16).
inline void sqrt16scPair(const Nux16sc* s, Nux16sc* d, int n, int sf) {
    alignas(16) double re[2] = {0, 0}, im[2] = {0, 0};
    for (int j = 0; j < n; ++j) re[j] = s[j].re, im[j] = s[j].im;
    const __m128d x = _mm_load_pd(re), y = _mm_load_pd(im);
    const __m128d m2 = _mm_add_pd(_mm_mul_pd(x, x), _mm_mul_pd(y, y));  // exact, up to 2^31
    __m128d rr, ri;
    if (sf == 0) {
        // R = round(|z|) exactly; A, B = ceil((R +- re) / 2); then rounded roots.
        const __m128d m = _mm_sqrt_pd(m2);
        __m128d r = _mm_cvtepi32_pd(_mm_cvttpd_epi32(m));
        r = _mm_add_pd(r, _mm_and_pd(_mm_cmpgt_pd(m2, _mm_add_pd(_mm_mul_pd(r, r), r)), _mm_set1_pd(1.0)));
        auto ceilHalf = [](__m128d v) {  // v integral: ceil(v / 2)
            const __m128d h = _mm_mul_pd(v, _mm_set1_pd(0.5));
            const __m128d t = _mm_cvtepi32_pd(_mm_cvttpd_epi32(h));
            return _mm_add_pd(t, _mm_and_pd(_mm_cmpgt_pd(h, t), _mm_set1_pd(1.0)));
        };
        rr = _mm_sqrt_pd(ceilHalf(_mm_add_pd(r, x)));
        ri = _mm_sqrt_pd(ceilHalf(_mm_sub_pd(r, x)));
    } else {
        const __m128d m = _mm_sqrt_pd(m2);
        const __m128d c = _mm_set1_pd(nuxsBits<double>(std::uint64_t(1023 - 1 - 2 * sf) << 52));
        rr = _mm_sqrt_pd(_mm_mul_pd(_mm_add_pd(m, x), c));
        ri = _mm_sqrt_pd(_mm_mul_pd(_mm_sub_pd(m, x), c));
    }
    const __m128i ir = _mm_cvtpd_epi32(rr);
    __m128i ii = _mm_cvtpd_epi32(ri);
    const __m128i negIm = _mm_castpd_si128(_mm_cmplt_pd(y, _mm_setzero_pd()));
    const __m128i neg32 = _mm_shuffle_epi32(negIm, _MM_SHUFFLE(3, 1, 2, 0));  // lane masks to the low two dwords
    ii = _mm_sub_epi32(_mm_xor_si128(ii, neg32), neg32);
    alignas(16) Nux16s out[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(out), _mm_packs_epi32(_mm_unpacklo_epi32(ir, ii), _mm_setzero_si128()));
    for (int j = 0; j < n; ++j) d[j].re = out[2 * j], d[j].im = out[2 * j + 1];
}

// Below -23 every nonzero part saturates.
inline Nux16sc sqrt16scSat(Nux16sc z) {
    if (z.re == 0 && z.im == 0) return {0, 0};
    const Nux16s sat = z.im < 0 ? -32768 : 32767;
    if (z.re >= 0) return {32767, Nux16s(z.im == 0 ? 0 : sat)};
    return {Nux16s(z.im == 0 ? 0 : 32767), z.im < 0 ? Nux16s(-32768) : Nux16s(32767)};
}

}  // namespace

void ownsSqrt_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, int len, int sf) {
    const std::size_t n = std::size_t(len);
    if (sf > 8) {
        for (std::size_t i = 0; i < n; ++i) pDst[i] = {0, 0};
    } else if (sf < -23) {
        for (std::size_t i = 0; i < n; ++i) pDst[i] = sqrt16scSat(pSrc[i]);
    } else {
        std::size_t i = 0;
        for (; i + 2 <= n; i += 2) sqrt16scPair(pSrc + i, pDst + i, 2, sf);
        if (i < n) sqrt16scPair(pSrc + i, pDst + i, 1, sf);
    }
}

}  // namespace nuxs::elementary
