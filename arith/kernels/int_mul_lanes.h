// Lane arithmetic of the integer multiplications with a scale factor, one
// operation object per element type and scale-factor case.  The products are
// exact in their lanes: 16-bit lanes for 8u, 32-bit lanes from the
// multiply-add of 16-bit pairs for 16s, 16sc and 16u x 16s; the 32s vector
// products in double precision.
#pragma once

#include <algorithm>
#include <cstdint>

#include "arith/kernels/int_loop.h"

namespace nuxs::arith {

// ---- 8u -------------------------------------------------------------------------------
// The product (at most 65025) is exact in an unsigned 16-bit lane; results
// leave by the unsigned-saturating pack of signed lanes.
template <Case C>
struct Mul8u {
    static constexpr size_t kRegs = 1;
    static constexpr bool kStream = false, kShortGroups = false;

    int n;
    __m128i count, count1, bias;  // n (or the left count), n - 1, 2^(n-1) - 1

    explicit Mul8u(int n_)
        : n(n_), count(_mm_cvtsi32_si128(n_)), count1(_mm_cvtsi32_si128(n_ - 1)),
          bias(_mm_set1_epi16(short(C == Case::Right ? (1 << (n_ - 1)) - 1 : 0))) {}

    Nux8u one(Nux8u x, Nux8u y) const { return sfs::apply<C, Nux8u>(int(x) * int(y), n); }

    // min(p, 255) for the pack: products of 32768 and more would read as
    // negative, their complement (510 and more) packs to 255.
    static __m128i capped(__m128i p) { return _mm_xor_si128(p, _mm_srai_epi16(p, 15)); }

    __m128i vec(__m128i x, __m128i y) const {
        const __m128i z = _mm_setzero_si128();
        if constexpr (C == Case::Saturate) {
            return _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi8(x, z), _mm_cmpeq_epi8(y, z)), ones());
        } else {
            const __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(x, z), _mm_unpacklo_epi8(y, z));
            const __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(x, z), _mm_unpackhi_epi8(y, z));
            if constexpr (C == Case::Left) {
                const __m128i q = _mm_packus_epi16(capped(lo), capped(hi));
                return _mm_packus_epi16(_mm_sll_epi16(_mm_unpacklo_epi8(q, z), count),
                                        _mm_sll_epi16(_mm_unpackhi_epi8(q, z), count));
            } else {
                return _mm_packus_epi16(lane(lo), lane(hi));
            }
        }
    }

    __m128i lane(__m128i p) const {
        const __m128i one = _mm_set1_epi16(1);
        if constexpr (C == Case::Unscaled) {
            return capped(p);
        } else if constexpr (C == Case::Half) {
            return _mm_srli_epi16(_mm_add_epi16(p, _mm_and_si128(_mm_srli_epi16(p, 1), one)), 1);
        } else {
            static_assert(C == Case::Right);
            // p + 2^(n-1) - 1 + parity can pass 2^16: the low bit of p travels
            // in t, the rest is halved first.
            const __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_and_si128(p, one), bias),
                                            _mm_and_si128(_mm_srl_epi16(p, count), one));
            return _mm_srl_epi16(_mm_add_epi16(_mm_srli_epi16(t, 1), _mm_srli_epi16(p, 1)), count1);
        }
    }
};

struct Mul8u16u {
    static constexpr size_t kRegs = 2;
    static constexpr bool kStream = false, kShortGroups = false;
    Nux16u one(Nux8u x, Nux8u y) const { return Nux16u(unsigned(x) * unsigned(y)); }
    Pair vec(__m128i x, __m128i y) const {
        const __m128i z = _mm_setzero_si128();
        return {_mm_mullo_epi16(_mm_unpacklo_epi8(x, z), _mm_unpacklo_epi8(y, z)),
                _mm_mullo_epi16(_mm_unpackhi_epi8(x, z), _mm_unpackhi_epi8(y, z))};
    }
};

// ---- 32-bit product lanes shared by the 16-bit multiplications --------------------------
// The scaled cases of an exact product p, |p| <= 2^30 (p + 2^(n-1) fits).
template <Case C>
struct Scale32 {
    __m128i count, bias;
    explicit Scale32(int n)
        : count(_mm_cvtsi32_si128(n)), bias(_mm_set1_epi32(C == Case::Right ? int((1u << (n - 1)) - 1) : 0)) {}
    __m128i operator()(__m128i p) const {
        if constexpr (C == Case::Half) return sfs::roundHalf32(p);
        else if constexpr (C == Case::Right) return sfs::roundShift32(p, count, bias);
        else return p;
    }
};

// Saturated 16-bit values shifted left by the count, saturated again.
inline __m128i shiftLeft16(__m128i q, __m128i count) {
    return _mm_packs_epi32(_mm_sll_epi32(widenLo16(q), count), _mm_sll_epi32(widenHi16(q), count));
}

// ---- 16s ------------------------------------------------------------------------------
// Each product comes from one multiply-add whose second pair has a zero
// factor, so -32768 * -32768 gives 2^30 and never overflows.
template <Case C>
struct Mul16s {
    static constexpr size_t kRegs = C == Case::Unscaled ? 2 : 1;
    static constexpr bool kStream = false, kShortGroups = false;

    int n;
    Scale32<C> scale;

    explicit Mul16s(int n_) : n(n_), scale(n_) {}

    Nux16s one(Nux16s x, Nux16s y) const { return sfs::apply<C, Nux16s>(int(x) * int(y), n); }

    __m128i vec(__m128i x, __m128i y) const {
        const __m128i z = _mm_setzero_si128();
        if constexpr (C == Case::Saturate) {
            // No product: 32767 where the signs agree, -32768 where they differ, 0 for a zero factor.
            const __m128i r = _mm_sub_epi16(_mm_set1_epi16(0x7FFF), _mm_srai_epi16(_mm_xor_si128(x, y), 15));
            return _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi16(x, z), _mm_cmpeq_epi16(y, z)), r);
        } else {
            const __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi16(x, x), _mm_unpacklo_epi16(y, z));
            const __m128i hi = _mm_madd_epi16(_mm_unpackhi_epi16(x, x), _mm_unpackhi_epi16(y, z));
            const __m128i q = _mm_packs_epi32(scale(lo), scale(hi));
            if constexpr (C == Case::Left) return shiftLeft16(q, scale.count);
            return q;
        }
    }
};

// 16s x 16s into 32s: the scale-factor cases 0, 1 and 2..30 (the others run
// in the wrapper).
template <Case C>
struct Mul16s32s {
    static constexpr size_t kRegs = 1;
    static constexpr bool kStream = false, kShortGroups = false;

    int n;
    Scale32<C> scale;

    explicit Mul16s32s(int n_) : n(n_), scale(n_) {}

    Nux32s one(Nux16s x, Nux16s y) const { return sfs::apply<C, Nux32s>(int(x) * int(y), n); }

    Pair vec(__m128i x, __m128i y) const {
        const __m128i z = _mm_setzero_si128();
        return {scale(_mm_madd_epi16(_mm_unpacklo_epi16(x, z), _mm_unpacklo_epi16(y, z))),
                scale(_mm_madd_epi16(_mm_unpackhi_epi16(x, z), _mm_unpackhi_epi16(y, z)))};
    }
};

// 16u x 16s into 16s.  The signed multiply-add cannot take an unsigned
// factor: u = 2 uh + ul and s = 2 sh + sl give m = uh s + ul sh = floor(p / 2)
// from one multiply-add of (uh, ul) against (s, sh), and p = 2 m + (ul & sl).
template <Case C>
struct Mul16u16s {
    static constexpr size_t kRegs = C == Case::Saturate ? 2 : 1;
    static constexpr bool kStream = false, kShortGroups = false;

    int n;
    __m128i count, count1, bias;  // n (or the left count), n - 1, 2^(n-2) - 1

    explicit Mul16u16s(int n_)
        : n(n_), count(_mm_cvtsi32_si128(n_)), count1(_mm_cvtsi32_si128(n_ - 1)),
          bias(_mm_set1_epi32(C == Case::Right ? int((1u << (n_ - 2)) - 1) : 0)) {}

    Nux16s one(Nux16u u, Nux16s s) const { return sfs::apply<C, Nux16s>(std::int64_t(u) * s, n); }

    __m128i vec(__m128i u, __m128i s) const {
        const __m128i z = _mm_setzero_si128();
        if constexpr (C == Case::Saturate) {
            const __m128i r = _mm_xor_si128(_mm_srai_epi16(s, 15), _mm_set1_epi16(0x7FFF));
            return _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi16(u, z), _mm_cmpeq_epi16(s, z)), r);
        } else {
            const __m128i one = _mm_set1_epi16(1);
            const __m128i uh = _mm_srli_epi16(u, 1), ul = _mm_and_si128(u, one);
            const __m128i sh = _mm_srai_epi16(s, 1);
            const __m128i b = _mm_and_si128(ul, s);  // the low bit of p
            const __m128i mlo = _mm_madd_epi16(_mm_unpacklo_epi16(uh, ul), _mm_unpacklo_epi16(s, sh));
            const __m128i mhi = _mm_madd_epi16(_mm_unpackhi_epi16(uh, ul), _mm_unpackhi_epi16(s, sh));
            const __m128i q = _mm_packs_epi32(lane(mlo, _mm_unpacklo_epi16(b, z)), lane(mhi, _mm_unpackhi_epi16(b, z)));
            if constexpr (C == Case::Left) return shiftLeft16(q, count);
            return q;
        }
    }

    __m128i lane(__m128i m, __m128i b) const {
        if constexpr (C == Case::Unscaled || C == Case::Left) {
            return _mm_add_epi32(_mm_add_epi32(m, m), b);
        } else if constexpr (C == Case::Half) {
            return _mm_add_epi32(m, _mm_and_si128(b, m));
        } else {
            static_assert(C == Case::Right);
            const __m128i parity = _mm_or_si128(b, _mm_and_si128(_mm_srl_epi32(m, count1), _mm_set1_epi32(1)));
            return _mm_sra_epi32(_mm_add_epi32(_mm_add_epi32(m, bias), parity), count1);
        }
    }
};

// ---- 16sc ------------------------------------------------------------------------------
// One 32-bit lane per part.  The imaginary part a.re b.im + a.im b.re reaches
// 2^31 only from four components of -32768; its lane shows -2^31 and is held
// as 2^31 - 1, which every case treats as 2^31.  The real part
// a.re b.re - a.im b.im comes from the pair (a.re, ~a.im) against (b.re, b.im)
// plus b.im, since -a.im has no 16-bit form for a.im = -32768; the
// multiply-add may wrap on the way, the final value fits.
template <Case C>
struct Scale16sc {
    __m128i up, count1, bias;  // 16 - the left count, n - 1, 2^(n-1) - 1
    explicit Scale16sc(int n)
        : up(_mm_cvtsi32_si128(16 - n)), count1(_mm_cvtsi32_si128(n - 1)),
          bias(_mm_set1_epi32(C == Case::Right ? int((1u << (n - 1)) - 1) : 0)) {}

    // Per part lane x (up to 2^31 - 1, so x + 2^(n-1) may not fit).
    __m128i lane(__m128i x) const {
        const __m128i one = _mm_set1_epi32(1);
        if constexpr (C == Case::Half) {
            // x >> 1, plus 1 when the two lowest bits are both set.
            return _mm_add_epi32(_mm_srai_epi32(x, 1), _mm_and_si128(_mm_and_si128(x, _mm_srli_epi32(x, 1)), one));
        } else if constexpr (C == Case::Right) {
            const __m128i h = _mm_srai_epi32(x, 1);
            const __m128i t = _mm_add_epi32(_mm_add_epi32(_mm_and_si128(x, one), bias),
                                            _mm_and_si128(_mm_sra_epi32(h, count1), one));
            return _mm_sra_epi32(_mm_add_epi32(h, _mm_srli_epi32(t, 1)), count1);
        } else {
            return x;
        }
    }

    // Real and imaginary lanes of four elements to four 16sc results.
    __m128i operator()(__m128i re, __m128i im) const {
        const __m128i r = lane(re), i = lane(im);
        const __m128i q = _mm_packs_epi32(_mm_unpacklo_epi32(r, i), _mm_unpackhi_epi32(r, i));
        const __m128i z = _mm_setzero_si128();
        if constexpr (C == Case::Left) {
            // Each value in the upper half of a lane, shifted right by 16 - k.
            return _mm_packs_epi32(_mm_sra_epi32(_mm_unpacklo_epi16(z, q), up), _mm_sra_epi32(_mm_unpackhi_epi16(z, q), up));
        } else if constexpr (C == Case::Saturate) {
            const __m128i s = _mm_xor_si128(_mm_cmpgt_epi16(q, z), _mm_set1_epi16(short(0x8000)));
            return _mm_andnot_si128(_mm_cmpeq_epi16(q, z), s);
        } else {
            return q;
        }
    }
};

// The element route of every 16sc product: exact parts in 64 bits, the
// imaginary part held below 2^31.
template <Case C>
inline Nux16sc mul16sc(Nux16sc a, Nux16sc b, int n) {
    const std::int64_t re = std::int64_t(a.re) * b.re - std::int64_t(a.im) * b.im;
    const std::int64_t im = std::min<std::int64_t>(std::int64_t(a.re) * b.im + std::int64_t(a.im) * b.re, 0x7FFFFFFF);
    return {sfs::apply<C, Nux16s>(re, n), sfs::apply<C, Nux16s>(im, n)};
}

inline __m128i swapParts16(__m128i v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xB1), 0xB1); }
inline __m128i holdMin32(__m128i v) { return _mm_add_epi32(v, _mm_cmpeq_epi32(v, _mm_set1_epi32(int(0x80000000u)))); }
inline __m128i imagMask16() { return _mm_set1_epi32(int(0xFFFF0000u)); }

// Vector by vector.
template <Case C>
struct Mul16sc {
    static constexpr size_t kRegs = (C == Case::Left || C == Case::Saturate) ? 2 : 1;
    static constexpr bool kStream = false, kShortGroups = false;

    int n;
    Scale16sc<C> scale;

    explicit Mul16sc(int n_) : n(n_), scale(n_) {}

    Nux16sc one(Nux16sc a, Nux16sc b) const { return mul16sc<C>(a, b, n); }

    __m128i vec(__m128i a, __m128i b) const {
        const __m128i im = holdMin32(_mm_madd_epi16(a, swapParts16(b)));
        const __m128i re = _mm_add_epi32(_mm_madd_epi16(_mm_xor_si128(a, imagMask16()), b), _mm_srai_epi32(b, 16));
        return scale(re, im);
    }
};

// Vector by a constant, its pairs prepared once per call.  For a constant
// whose imaginary part is not -32768 the real part uses (val.re, -val.im)
// and the imaginary part cannot reach 2^31; for -32768 (Min16) the real part
// takes the complement route and the imaginary part the hold.
template <Case C, bool Min16>
struct MulC16sc {
    static constexpr size_t kRegs = (C == Case::Left || C == Case::Saturate) ? 2 : 1;
    static constexpr bool kStream = false, kShortGroups = false;

    int n;
    Nux16sc val;
    Scale16sc<C> scale;
    __m128i swapped, conj, plain, imag;

    MulC16sc(Nux16sc v, int n_)
        : n(n_), val(v), scale(n_),
          swapped(_mm_set1_epi32(int(Nux32u(Nux16u(v.im)) | Nux32u(Nux16u(v.re)) << 16))),
          conj(_mm_set1_epi32(int(Nux32u(Nux16u(v.re)) | Nux32u(Nux16u(-int(v.im))) << 16))),
          plain(_mm_set1_epi32(int(Nux32u(Nux16u(v.re)) | Nux32u(Nux16u(v.im)) << 16))),
          imag(_mm_set1_epi32(v.im)) {}

    Nux16sc one(Nux16sc a, int) const { return mul16sc<C>(a, val, n); }

    __m128i vec(__m128i a, __m128i) const {
        __m128i im = _mm_madd_epi16(a, swapped), re;
        if constexpr (Min16) {
            im = holdMin32(im);
            re = _mm_add_epi32(_mm_madd_epi16(_mm_xor_si128(a, imagMask16()), plain), imag);
        } else {
            re = _mm_madd_epi16(a, conj);
        }
        return scale(re, im);
    }
};

// ---- 32s in double precision ---------------------------------------------------------
// (double(a) * 2^-n) * double(b), rounded once to double, clamped to the
// 32-bit range and converted: truncation when unscaled (the product is then
// an integer), the MXCSR rounding (set to nearest by the wrapper) otherwise.
template <bool Scaled>
struct Mul32sD {
    static constexpr size_t kRegs = 1;
    static constexpr bool kStream = false, kShortGroups = false;

    double f;
    __m128d fv, lo, hi;

    explicit Mul32sD(int n)
        : f(nuxsBits<double>(std::uint64_t(1023 - n) << 52)), fv(_mm_set1_pd(f)), lo(_mm_set1_pd(-2147483648.0)),
          hi(_mm_set1_pd(2147483647.0)) {}

    __m128d product(__m128d a, __m128d b) const {
        if constexpr (Scaled) a = _mm_mul_pd(a, fv);
        return _mm_min_pd(_mm_max_pd(_mm_mul_pd(a, b), lo), hi);
    }
    static __m128i convert(__m128d v) { return Scaled ? _mm_cvtpd_epi32(v) : _mm_cvttpd_epi32(v); }

    Nux32s one(Nux32s a, Nux32s b) const {
        return _mm_cvtsi128_si32(convert(product(_mm_set_sd(double(a)), _mm_set_sd(double(b)))));
    }

    __m128i vec(__m128i a, __m128i b) const {
        const __m128i a2 = _mm_shuffle_epi32(a, 0xEE), b2 = _mm_shuffle_epi32(b, 0xEE);
        const __m128d p0 = product(_mm_cvtepi32_pd(a), _mm_cvtepi32_pd(b));
        const __m128d p1 = product(_mm_cvtepi32_pd(a2), _mm_cvtepi32_pd(b2));
        return _mm_unpacklo_epi64(convert(p0), convert(p1));
    }
};

}  // namespace nuxs::arith
