// The fixed-point route of the 16s FFT (orders 1 to 3): 16-bit tables, the
// widening and narrowing steps, the integer transform and the real
// recombination.  One complex value is one vector of two 64-bit lanes (re,
// im); SSE2 has 64-bit additions but no 64-bit arithmetic shift, compare or
// signed multiply, so those are built below from 32-bit pieces.
//
// The Q14 product of two values by two coefficients is defined on the 16-bit
// halves of each value, 4 (h(a) p + h(b) q) + ((l'(a) p + l'(b) q) >> 13)
// with h(v) = v >> 16 and l'(v) = (v mod 65536) >> 1.  Since 32768 h(v) +
// l'(v) = v >> 1, it equals (p (a >> 1) + q (b >> 1)) >> 13 exactly, which
// is how the wide lanes compute it.
#include <climits>
#include <cmath>
#include <cstring>

#include "core/simd.h"
#include "fft/fft16s.h"

namespace {

using std::ptrdiff_t;

// ---- 64-bit lane arithmetic -------------------------------------------------

inline __m128i add(__m128i a, __m128i b) { return _mm_add_epi64(a, b); }
inline __m128i sub(__m128i a, __m128i b) { return _mm_sub_epi64(a, b); }
inline __m128i neg(__m128i a) { return _mm_sub_epi64(_mm_setzero_si128(), a); }
// All ones in the lanes whose value is negative.
inline __m128i signOf(__m128i v) { return _mm_srai_epi32(_mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 1, 1)), 31); }
// Arithmetic right shift (floor division by 2^s), 0 <= s <= 63.
inline __m128i sra(__m128i v, int s) {
    const __m128i m = signOf(v);
    return _mm_xor_si128(_mm_srl_epi64(_mm_xor_si128(v, m), _mm_cvtsi32_si128(s)), m);
}
// v * c for 0 <= c < 2^32 and any v (the high half of v enters as an
// unsigned multiplier, which is the same modulo 2^64); the product fits 64
// bits on this route.
inline __m128i mulUnsigned(__m128i v, __m128i c) {
    const __m128i lo = _mm_mul_epu32(v, c);
    const __m128i hi = _mm_mul_epu32(_mm_srli_epi64(v, 32), c);
    return _mm_add_epi64(lo, _mm_slli_epi64(hi, 32));
}
// v * c for signed coefficients c per lane.
inline __m128i mulSigned(__m128i v, __m128i c) {
    const __m128i m = signOf(c);
    const __m128i mag = _mm_sub_epi64(_mm_xor_si128(c, m), m);
    const __m128i p = mulUnsigned(v, mag);
    return _mm_sub_epi64(_mm_xor_si128(p, m), m);
}
// Lane 0 of a, lane 1 of b.
inline __m128i lo0hi1(__m128i a, __m128i b) {
    return _mm_castpd_si128(_mm_move_sd(_mm_castsi128_pd(b), _mm_castsi128_pd(a)));
}
inline __m128i swapLanes(__m128i v) { return _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)); }
inline __m128i negHi(__m128i v) {
    const __m128i m = _mm_set_epi32(-1, -1, 0, 0);
    return _mm_sub_epi64(_mm_xor_si128(v, m), m);
}
// -i*(x, y) = (y, -x) and i*(x, y) = (-y, x), exact.
inline __m128i timesMinusI(__m128i v) { return negHi(swapLanes(v)); }
inline __m128i timesPlusI(__m128i v) { return neg(timesMinusI(v)); }

// (x, y) times the twiddle entry (C, S, -S, C): (q14(x, y; C, S), q14(x, y; -S, C)),
// with `round` (0 or 4096) added to both lower sums.
inline __m128i mulEntry(__m128i v, const Nux16s* e, int round) {
    const __m128i h = sra(v, 1);
    const __m128i x = _mm_unpacklo_epi64(h, h), y = _mm_unpackhi_epi64(h, h);
    const __m128i cx = _mm_set_epi64x(e[2], e[0]);  // (C, -S)
    const __m128i cy = _mm_set_epi64x(e[3], e[1]);  // (S, C)
    const __m128i s = _mm_add_epi64(mulSigned(x, cx), mulSigned(y, cy));
    return sra(_mm_add_epi64(s, _mm_set1_epi64x(round)), 13);
}

inline __m128i* lanes(Nux64s* p) { return reinterpret_cast<__m128i*>(p); }

// ---- narrowing ----------------------------------------------------------------

// Two 64-bit lanes saturated to 32 bits, in dwords 0 and 1.
inline __m128i saturate32(__m128i v) {
    const __m128i lo = _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 0, 2, 0));
    const __m128i hi = _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128i fits = _mm_cmpeq_epi32(hi, _mm_srai_epi32(lo, 31));
    const __m128i limit = _mm_xor_si128(_mm_srai_epi32(hi, 31), _mm_set1_epi32(0x7FFFFFFF));
    return nuxs::simd::select(fits, lo, limit);
}

// The exact v * 2^-shift rounded half up, of four values in two vectors, as
// four 32-bit lanes that the signed pack saturates to 16 bits.  Mode: the
// sign of the shift, decided once per call.
enum class Shift { Right, None, Left };
template <Shift M>
struct Narrow {
    __m128i bias, count;
    explicit Narrow(int s) {
        if constexpr (M == Shift::Right) {
            // |v| < 2^61 on every route, so shifts beyond 62 give what 62 gives: 0.
            const int r = s > 62 ? 62 : s;
            bias = _mm_set1_epi64x((long long)1 << (r - 1));
            count = _mm_cvtsi32_si128(r);
        } else {
            bias = _mm_setzero_si128();
            count = _mm_cvtsi32_si128(M == Shift::Left ? (s < -16 ? 16 : -s) : 0);
        }
    }
    __attribute__((always_inline)) __m128i operator()(__m128i a, __m128i b) const {
        if constexpr (M == Shift::Right) {
            a = sraBy(_mm_add_epi64(a, bias));
            b = sraBy(_mm_add_epi64(b, bias));
        }
        __m128i v = _mm_unpacklo_epi64(saturate32(a), saturate32(b));
        if constexpr (M == Shift::Left) {
            // Clamped to 16 bits first (saturation commutes with the scaling up),
            // then shifted by at most 16 so that the 32-bit lanes hold the result.
            const __m128i c = _mm_packs_epi32(v, v);
            v = _mm_sll_epi32(_mm_srai_epi32(_mm_unpacklo_epi16(c, c), 16), count);
        }
        return v;
    }
    __attribute__((always_inline)) __m128i sraBy(__m128i v) const {
        const __m128i m = signOf(v);
        return _mm_xor_si128(_mm_srl_epi64(_mm_xor_si128(v, m), count), m);
    }
};

// Sources of the narrowing: two(i) gives values i, i + 1 as 64-bit lanes,
// one(i) value i alone.
struct From32 {
    const Nux32s* p;
    static __m128i widen(__m128i v) { return _mm_unpacklo_epi32(v, _mm_srai_epi32(v, 31)); }
    __m128i two(ptrdiff_t i) const { return widen(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + i))); }
    __m128i one(ptrdiff_t i) const { return widen(_mm_cvtsi32_si128(p[i])); }
};
struct From64 {
    const Nux64s* p;
    __m128i two(ptrdiff_t i) const { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)); }
    __m128i one(ptrdiff_t i) const { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + i)); }
};

template <Shift M, class Src>
void narrowAs(const Src& src, Nux16s* d, ptrdiff_t len, int shift) {
    const Narrow<M> f(shift);
    const __m128i zero = _mm_setzero_si128();
    ptrdiff_t i = 0;
    for (; i + 8 <= len; i += 8) {
        const __m128i a = f(src.two(i), src.two(i + 2)), b = f(src.two(i + 4), src.two(i + 6));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packs_epi32(a, b));
    }
    for (; i + 2 <= len; i += 2) {
        const int two = _mm_cvtsi128_si32(_mm_packs_epi32(f(src.two(i), zero), zero));
        std::memcpy(d + i, &two, 4);
    }
    if (i < len) d[i] = Nux16s(_mm_extract_epi16(_mm_packs_epi32(f(src.one(i), zero), zero), 0));
}

template <class Src>
void narrow(const Src& src, Nux16s* d, ptrdiff_t len, int shift) {
    if (shift > 0)
        narrowAs<Shift::Right>(src, d, len, shift);
    else if (shift == 0)
        narrowAs<Shift::None>(src, d, len, shift);
    else
        narrowAs<Shift::Left>(src, d, len, shift);
}

}  // namespace

// ---- tables -----------------------------------------------------------------------

Nux16s* ownsFFTSinTable_16s(int order) {
    const long long l = 1ll << order, q = l / 4, e = l / 8;
    if (2 * q + 2 > INT_MAX) return nullptr;
    Nux16s* t = static_cast<Nux16s*>(static_cast<void*>(nuxsMalloc_8u(int(2 * q + 2))));
    if (t == nullptr) return nullptr;
    const double step = 6.283185307179586 / double(l);
    t[0] = 0;
    for (long long k = 0; k <= q && l >= 4; ++k) {
        const double v = k <= e ? std::sin(double(k) * step) : std::cos(double(q - k) * step);
        t[k] = Nux16s(std::trunc(16384.0 * v + 0.5));
    }
    return t;
}

Nux16s* ownsFFTTwiddle_16s(int order, const Nux16s* pSin, int sinOrder) {
    const long long l = 1ll << order;
    if (8 * l > INT_MAX) return nullptr;
    Nux16s* t = static_cast<Nux16s*>(static_cast<void*>(nuxsMalloc_8u(int(8 * l))));
    if (t == nullptr) return nullptr;
    auto entry = [&](long long j, int c, int s) {
        t[4 * j] = Nux16s(c);
        t[4 * j + 1] = Nux16s(s);
        t[4 * j + 2] = Nux16s(-s);
        t[4 * j + 3] = Nux16s(c);
    };
    if (l < 4) {
        // One or two entries, which no kernel reads: the angles 0 and pi.
        entry(0, 16384, 0);
        if (l == 2) entry(1, -16384, 0);
        return t;
    }
    const long long q = l / 4, r = 1ll << (sinOrder - order);
    for (long long j = 0; j < q; ++j) entry(j, pSin[(q - j) * r], pSin[j * r]);
    for (long long j = q; j < 2 * q; ++j) entry(j, -t[4 * (j - q) + 1], t[4 * (j - q)]);
    for (long long j = 2 * q; j < l; ++j) entry(j, -t[4 * (j - 2 * q)], -t[4 * (j - 2 * q) + 1]);
    return t;
}

// ---- narrowing and widening ----------------------------------------------------------

void ownsScale_32s16s_Sfs(const Nux32s* pSrc, Nux16s* pDst, int len, int shift) {
    narrow(From32{pSrc}, pDst, len, shift);
}

void ownsScale_64s16s_Sfs(const Nux64s* pSrc, Nux16s* pDst, int len, int shift) {
    narrow(From64{pSrc}, pDst, len, shift);
}

void ownsScale_16s64s(const Nux16s* pSrc, Nux64s* pDst, int len, int up) {
    const __m128i count = _mm_cvtsi32_si128(16 - up);
    // Four 16-bit values in the low half of x -> four 64-bit lanes at d.
    auto four = [&](__m128i x, Nux64s* d) {
        const __m128i w = _mm_sra_epi32(_mm_unpacklo_epi16(_mm_setzero_si128(), x), count);  // v * 2^up, 32 bits
        const __m128i s = _mm_srai_epi32(w, 31);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi32(w, s));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 2), _mm_unpackhi_epi32(w, s));
    };
    int i = 0;
    for (; i + 8 <= len; i += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + i));
        four(x, pDst + i);
        four(_mm_unpackhi_epi64(x, x), pDst + i + 4);
    }
    for (; i + 4 <= len; i += 4) four(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pSrc + i)), pDst + i);
    for (; i < len; ++i) pDst[i] = (Nux64s)pSrc[i] * ((Nux64s)1 << up);
}

void ownsMulSqrt1_2_64s(Nux64s* pSrcDst, int len) {
    const __m128i c = _mm_set1_epi64x(23170);
    int i = 0;
    for (; i + 2 <= len; i += 2) {
        __m128i* p = reinterpret_cast<__m128i*>(pSrcDst + i);
        _mm_storeu_si128(p, sra(mulUnsigned(_mm_loadu_si128(p), c), 15));
    }
    for (; i < len; ++i) pSrcDst[i] = (pSrcDst[i] * 23170) >> 15;
}

// ---- the transform ----------------------------------------------------------------

void ownsFFT_64s(Nux64s* pSrcDst, int len, int direction, const Nux16s* pTwd) {
    __m128i* z = lanes(pSrcDst);
    const ptrdiff_t n = len;
    if (n == 2) {
        const __m128i a = z[0], b = z[1];
        z[0] = add(a, b);
        z[1] = sub(a, b);
        return;
    }
    // The forward transform of x[-n] is the inverse transform of x.
    if (direction < 0)
        for (ptrdiff_t j = 1; j < n / 2; ++j) {
            const __m128i t = z[j];
            z[j] = z[n - j];
            z[n - j] = t;
        }
    const __m128i k = _mm_set1_epi64x(11585);  // 16384/sqrt(2), Q14
    ptrdiff_t l = n;
    for (; l > 2; l /= 4) {
        const ptrdiff_t q = l / 4, r = n / l;
        for (ptrdiff_t g = 0; g < n; g += l)
            for (ptrdiff_t j = 0; j < q; ++j) {
                __m128i* p = z + g + j;
                const __m128i a = p[0], b = p[q], c = p[2 * q], d = p[3 * q];
                const __m128i s = add(a, c), t = add(b, d), u = sub(a, c), v = sub(b, d);
                __m128i x1 = sub(s, t);
                __m128i x2 = add(u, timesMinusI(v));
                __m128i x3 = add(u, timesPlusI(v));
                if (j == 0) {
                    // no factor
                } else if (2 * j == q) {
                    // w^2j = -i exactly; w^j and w^3j at 45 degrees from U = u + v
                    // and V = u - v.
                    x1 = timesMinusI(x1);
                    const __m128i uu = add(u, v), vv = sub(u, v);
                    const __m128i a1 = negHi(sra(swapLanes(uu), 1));  // (Ui >> 1, -(Ur >> 1))
                    const __m128i b1 = sra(vv, 1);                    // (Vr >> 1, Vi >> 1)
                    x2 = sra(mulUnsigned(add(b1, a1), k), 13);
                    x3 = sra(mulUnsigned(sub(a1, b1), k), 13);
                } else {
                    x1 = mulEntry(x1, pTwd + 4 * (2 * j * r), 0);
                    x2 = mulEntry(x2, pTwd + 4 * (j * r), 0);
                    x3 = mulEntry(x3, pTwd + 4 * (3 * j * r), 0);
                }
                p[0] = add(s, t);
                p[q] = x1;
                p[2 * q] = x2;
                p[3 * q] = x3;
            }
    }
    if (l == 2)
        for (ptrdiff_t i = 0; i < n; i += 2) {
            const __m128i a = z[i], b = z[i + 1];
            z[i] = add(a, b);
            z[i + 1] = sub(a, b);
        }
}

void ownsFFTRealFwdPost_64s(Nux64s* pSrcDst, int len, const Nux16s* pTable) {
    __m128i* z = lanes(pSrcDst);
    const ptrdiff_t n = len;
    if (n == 1) return;
    for (ptrdiff_t k = 1; k < n / 2; ++k) {
        const __m128i f = z[k], b = z[n - k];
        const __m128i s = sra(add(f, b), 1), d = sra(sub(f, b), 1);  // (Sr, Si), (Dr, Di)
        const __m128i hs = _mm_unpackhi_epi64(s, s);
        const __m128i t = mulEntry(_mm_unpacklo_epi64(neg(hs), d), pTable + 4 * k, 0);  // (-Si, Dr) times entry k
        const __m128i e = lo0hi1(s, d);                                                  // (Sr, Di)
        z[k] = sub(e, t);
        z[n - k] = negHi(add(e, t));
    }
    z[n / 2] = negHi(z[n / 2]);
}

void ownsFFTRealInvPre_64s(Nux64s* pSrcDst, int len, const Nux16s* pTable) {
    __m128i* z = lanes(pSrcDst);
    const ptrdiff_t n = len;
    if (n == 1) return;
    for (ptrdiff_t k = 1; k < n / 2; ++k) {
        const __m128i f = z[k], b = z[n - k];
        const __m128i sum = add(f, b), dif = sub(f, b);
        const __m128i g = lo0hi1(sum, dif);  // (Fr + Br, Fi - Bi)
        const __m128i hs = _mm_unpackhi_epi64(sum, sum);
        const __m128i t = mulEntry(_mm_unpacklo_epi64(neg(hs), dif), pTable + 4 * (2 * n - k), 4096);
        z[n - k] = add(g, t);
        z[k] = negHi(sub(g, t));
    }
    z[n / 2] = negHi(add(z[n / 2], z[n / 2]));
}
