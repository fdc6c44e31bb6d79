// Lane arithmetic of the integer additions and subtractions with a scale
// factor: 8u, 16s (also the parts of 16sc) and 32s (also the parts of 32sc),
// one operation object per element type, operation and scale-factor case.
// In every object x is the minuend of a subtraction and y the subtrahend.
#pragma once

#include <algorithm>

#include "arith/kernels/int_loop.h"

namespace nuxs::arith {

// ---- 8u ------------------------------------------------------------------------------
// The exact value is the sum (0 to 510) or the difference clamped at 0 (0 to
// 255); the scaled cases work in 16-bit lanes, where both fit with the rounding
// addend.
template <bool Sub, Case C>
struct AddSub8u {
    static constexpr size_t kRegs = (C == Case::Unscaled || C == Case::Saturate) ? 2 : 1;
    static constexpr bool kStream = false, kShortGroups = false;

    int n;
    __m128i count, bias;

    explicit AddSub8u(int n_)
        : n(n_), count(_mm_cvtsi32_si128(n_)),
          bias(_mm_set1_epi16(short(C == Case::Right ? (1 << (n_ - 1)) - 1 : 0))) {}

    Nux8u one(Nux8u x, Nux8u y) const {
        const int w = Sub ? std::max(int(x) - int(y), 0) : int(x) + int(y);
        return sfs::apply<C, Nux8u>(w, n);
    }

    __m128i vec(__m128i x, __m128i y) const {
        if constexpr (C == Case::Unscaled) {
            return Sub ? _mm_subs_epu8(x, y) : _mm_adds_epu8(x, y);
        } else if constexpr (C == Case::Saturate) {
            return nonZero8(Sub ? _mm_subs_epu8(x, y) : _mm_adds_epu8(x, y));
        } else {
            const __m128i z = _mm_setzero_si128();
            return _mm_packus_epi16(lane(_mm_unpacklo_epi8(x, z), _mm_unpacklo_epi8(y, z)),
                                    lane(_mm_unpackhi_epi8(x, z), _mm_unpackhi_epi8(y, z)));
        }
    }

    __m128i lane(__m128i x, __m128i y) const {
        const __m128i w = Sub ? _mm_subs_epu16(x, y) : _mm_add_epi16(x, y);
        const __m128i one = _mm_set1_epi16(1);
        if constexpr (C == Case::Half) {
            return _mm_srli_epi16(_mm_add_epi16(w, _mm_and_si128(_mm_srli_epi16(w, 1), one)), 1);
        } else if constexpr (C == Case::Right) {
            const __m128i parity = _mm_and_si128(_mm_srl_epi16(w, count), one);
            return _mm_srl_epi16(_mm_add_epi16(_mm_add_epi16(w, bias), parity), count);
        } else {
            static_assert(C == Case::Left);
            const __m128i s = _mm_sll_epi16(w, count);
            // A shifted sum can reach 65280 and set the top bit, which the
            // signed pack would read as negative: its complement still packs to 255.
            if constexpr (!Sub) return _mm_xor_si128(s, _mm_srai_epi16(s, 15));
            return s;
        }
    }
};

// 255 for every nonzero byte: the saturation case when the exact value is
// the element itself.
struct NonZero8u {
    static constexpr size_t kRegs = 2;
    static constexpr bool kStream = false, kShortGroups = false;
    Nux8u one(Nux8u x, int) const { return x ? 255 : 0; }
    __m128i vec(__m128i x, __m128i) const { return nonZero8(x); }
};

// Two 8u vectors into an exact 16u sum.
struct Add8u16u {
    static constexpr size_t kRegs = 2;
    static constexpr bool kStream = true, kShortGroups = false;
    Nux16u one(Nux8u x, Nux8u y) const { return Nux16u(x + y); }
    Pair vec(__m128i x, __m128i y) const {
        const __m128i z = _mm_setzero_si128();
        return {_mm_add_epi16(_mm_unpacklo_epi8(x, z), _mm_unpacklo_epi8(y, z)),
                _mm_add_epi16(_mm_unpackhi_epi8(x, z), _mm_unpackhi_epi8(y, z))};
    }
};

struct Add16u {
    static constexpr size_t kRegs = 2;
    static constexpr bool kStream = false, kShortGroups = false;
    Nux16u one(Nux16u x, Nux16u y) const { return Nux16u(std::min(int(x) + int(y), 65535)); }
    __m128i vec(__m128i x, __m128i y) const { return _mm_adds_epu16(x, y); }
};

// ---- 16s ------------------------------------------------------------------------------
// Unscaled and saturation cases use the saturating 16-bit operations, whose
// sign and zeroness are those of the exact value.  The others pair the
// operands and let one multiply-add against the weights (1, 1) or (1, -1) form
// the exact 17-bit value in a 32-bit lane.
template <bool Sub, Case C, bool Stream = false>
struct AddSub16s {
    static constexpr size_t kRegs = C == Case::Unscaled ? 2 : 1;
    static constexpr bool kStream = Stream, kShortGroups = false;

    int n;
    __m128i count, bias;

    explicit AddSub16s(int n_)
        : n(n_), count(_mm_cvtsi32_si128(n_)),
          bias(_mm_set1_epi32(C == Case::Right ? int((1u << (n_ - 1)) - 1) : 0)) {}

    Nux16s one(Nux16s x, Nux16s y) const { return sfs::apply<C, Nux16s>(Sub ? x - y : x + y, n); }

    __m128i vec(__m128i x, __m128i y) const {
        if constexpr (C == Case::Unscaled) {
            return Sub ? _mm_subs_epi16(x, y) : _mm_adds_epi16(x, y);
        } else if constexpr (C == Case::Saturate) {
            // The saturated value times 65536 packs to 32767, -32768 or 0.
            const __m128i s = Sub ? _mm_subs_epi16(x, y) : _mm_adds_epi16(x, y);
            const __m128i z = _mm_setzero_si128();
            return _mm_packs_epi32(_mm_unpacklo_epi16(z, s), _mm_unpackhi_epi16(z, s));
        } else {
            const __m128i w = _mm_set1_epi32(Sub ? int(0xFFFF0001u) : 0x00010001);
            const __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi16(x, y), w);
            const __m128i hi = _mm_madd_epi16(_mm_unpackhi_epi16(x, y), w);
            return _mm_packs_epi32(scale(lo), scale(hi));
        }
    }

    __m128i scale(__m128i v) const {
        if constexpr (C == Case::Half) return sfs::roundHalf32(v);
        else if constexpr (C == Case::Right) return sfs::roundShift32(v, count, bias);
        else return _mm_sll_epi32(v, count);  // at most 2^31 in magnitude, reached only by -65536 << 15
    }
};

// ---- 32s ------------------------------------------------------------------------------
// The exact sum or difference needs 33 bits; these lanes reach the exact
// result in 32 bits: overflow masks when unscaled or shifting left, and
// operands split into a high part and their low one or two bits when shifting
// right.  Every path, short groups included, runs through vec().
enum class Right32 { General, Two };

template <bool Sub, Case C, Right32 R = Right32::General>
struct AddSub32s {
    static constexpr size_t kRegs = 2;
    static constexpr bool kStream = true, kShortGroups = true;

    __m128i count;  // n - 2 (right shift) or k (left shift)
    __m128i r;      // 2^(n-1) - 1 (right shift) or the mask of the top k + 1 bits (left shift)

    explicit AddSub32s(int n)
        : count(_mm_cvtsi32_si128(C == Case::Right ? n - 2 : n)),
          r(_mm_set1_epi32(C == Case::Right  ? int((1u << (n - 1)) - 1)
                           : C == Case::Left ? int(~(0x7FFFFFFFu >> n))
                                             : 0)) {}

    static __m128i op(__m128i x, __m128i y) { return Sub ? _mm_sub_epi32(x, y) : _mm_add_epi32(x, y); }

    __m128i vec(__m128i x, __m128i y) const {
        const __m128i one = _mm_set1_epi32(1);
        const __m128i maxv = _mm_set1_epi32(0x7FFFFFFF);
        const __m128i minv = _mm_set1_epi32(int(0x80000000u));
        if constexpr (C == Case::Unscaled) {
            const __m128i s = op(x, y);
            __m128i g, ovf;
            if constexpr (!Sub) {
                g = _mm_cmpgt_epi32(x, _mm_xor_si128(y, ones()));  // x + y >= 0
                ovf = _mm_cmpeq_epi32(g, _mm_srai_epi32(s, 31));   // and s negative, or the reverse
            } else {
                g = _mm_cmpgt_epi32(x, y);  // x - y > 0
                ovf = _mm_xor_si128(g, _mm_cmpgt_epi32(s, _mm_setzero_si128()));
            }
            return simd::select(ovf, _mm_xor_si128(g, minv), s);
        } else if constexpr (C == Case::Half) {
            const __m128i h = op(_mm_srai_epi32(x, 1), _mm_srai_epi32(y, 1));
            const __m128i l = op(_mm_and_si128(x, one), _mm_and_si128(y, one));
            if constexpr (!Sub) {
                return _mm_add_epi32(h, _mm_srli_epi32(_mm_add_epi32(l, _mm_and_si128(h, one)), 1));
            } else {
                // l is -1, 0 or 1: h moves to its even neighbour in the direction of l,
                // except that 2^31 - 1 + 1 keeps 2^31 - 1.
                const __m128i odd = _mm_and_si128(h, one);
                const __m128i up = _mm_andnot_si128(_mm_cmpeq_epi32(h, maxv), _mm_cmpeq_epi32(l, one));
                const __m128i down = _mm_cmpeq_epi32(l, ones());
                return _mm_sub_epi32(_mm_add_epi32(h, _mm_and_si128(odd, up)), _mm_and_si128(odd, down));
            }
        } else if constexpr (C == Case::Right) {
            const __m128i three = _mm_set1_epi32(3);
            const __m128i hi = op(_mm_srai_epi32(x, 2), _mm_srai_epi32(y, 2));
            const __m128i lo = op(_mm_and_si128(x, three), _mm_and_si128(y, three));
            if constexpr (R == Right32::Two) {
                const __m128i p = _mm_and_si128(_mm_add_epi32(hi, _mm_srai_epi32(lo, 2)), one);
                const __m128i q = _mm_add_epi32(_mm_add_epi32(lo, one), p);
                return _mm_add_epi32(hi, Sub ? _mm_srai_epi32(q, 2) : _mm_srli_epi32(q, 2));
            } else {
                // At a tie no carry out of the low bits reaches bit n, so the
                // parity of the exact v >> n is bit n - 2 of hi.
                const __m128i p = _mm_and_si128(_mm_srl_epi32(hi, count), one);
                const __m128i t = _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(lo, r), p), 2);
                return _mm_sra_epi32(_mm_add_epi32(hi, t), count);
            }
        } else {
            static_assert(C == Case::Left);
            const __m128i s = op(x, y);
            const __m128i sx = _mm_srai_epi32(x, 31);
            const __m128i differ = _mm_xor_si128(sx, _mm_srai_epi32(y, 31));
            const __m128i ss = _mm_srai_epi32(s, 31);
            // The sign of the exact value: where it may have wrapped, that of x.
            const __m128i sigma = Sub ? simd::select(differ, sx, ss) : simd::select(differ, ss, sx);
            const __m128i exact = _mm_cmpeq_epi32(_mm_and_si128(s, r), _mm_and_si128(sigma, r));
            return simd::select(exact, _mm_sll_epi32(s, count), _mm_xor_si128(sigma, maxv));
        }
    }
};

}  // namespace nuxs::arith
