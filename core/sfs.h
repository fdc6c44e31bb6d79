// The scale-factor rule of the integer families: the exact result v times
// 2^-sf, rounded to nearest with ties to even, then saturated to the
// destination type.  Six cases by sf, one kernel shape per case:
//
//   sf = 0        unscaled      v, saturated
//   sf = 1        halving       (v + ((v >> 1) & 1)) >> 1, saturated
//   2 <= sf <= U  right shift   (v + 2^(sf-1) - 1 + ((v >> sf) & 1)) >> sf, saturated
//   sf > U        zero fill     0 (the wrapper calls Zero)
//   L <= sf <= -1 left shift    v * 2^-sf, saturated
//   sf < L        saturation    0, hi or lo by the sign of v
//
// U and L are per family and operation: U is the largest sf at which a nonzero
// result is still possible, L the most negative sf at which a nonzero v can
// still escape saturation, so both outer cases give exactly what the rule gives.
//
// Every family that scales or saturates integers takes the rule from here:
// the scalar forms, the 32-bit lane forms, and the exact divisions by 2^n of
// 32-bit values whatever their magnitude.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <limits>
#include <type_traits>

#include "core/simd.h"

namespace nuxs::sfs {

enum class Case { Unscaled, Half, Right, Zero, Left, Saturate };

// The case of sf for limits U (>= 1) and L (<= -1).  Never negates sf outside
// [L, -1], so INT_MIN and INT_MAX need no care.
constexpr Case classify(int sf, int U, int L) {
    if (sf == 0) return Case::Unscaled;
    if (sf > 0) {
        if (sf > U) return Case::Zero;
        return sf == 1 ? Case::Half : Case::Right;
    }
    return sf < L ? Case::Saturate : Case::Left;
}

// Destination ranges.
template <class T> constexpr std::int64_t lo() { return std::numeric_limits<T>::min(); }
template <class T> constexpr std::int64_t hi() { return std::numeric_limits<T>::max(); }

// Clamps v to the range of T.
template <class T, class I>
constexpr T saturate(I v) {
    static_assert(std::is_integral_v<I> && std::is_signed_v<I>);
    if constexpr (sizeof(I) > sizeof(T) || (sizeof(I) == sizeof(T) && std::is_unsigned_v<T>)) {
        if (v < I(lo<T>())) return T(lo<T>());
        if (v > I(hi<T>())) return T(hi<T>());
    } else if constexpr (std::is_unsigned_v<T>) {
        if (v < 0) return T(0);
    }
    return T(v);
}

// Round v * 2^-sf to nearest, ties to even, for sf >= 1.  I must hold
// v + 2^(sf-1); shifts of negative values are arithmetic (floor).
template <class I>
constexpr I roundShift(I v, int sf) {
    using U = std::make_unsigned_t<I>;
    const I q = v >> sf;
    const I bias = I((U(1) << (sf - 1)) - 1);
    return I((v + bias + (q & 1)) >> sf);
}

// The whole rule for one value: any sf, any signed intermediate I holding v.
// The left shift is formed in 64 bits (plus a range test), so it never
// overflows whatever sf is.
template <class T, class I>
constexpr T scale(I v, int sf) {
    if (sf == 0) return saturate<T>(v);
    if (sf > 0) {
        if (sf >= int(sizeof(I) * 8)) return T(0);  // |v| <= 2^(bits-1) rounds to 0 (ties to even)
        return saturate<T>(roundShift<I>(v, sf));
    }
    if (v == 0) return T(0);
    const int k = sf < -62 ? 62 : -sf;  // beyond 62 places every nonzero value saturates
    const std::int64_t w = std::int64_t(v);
    const std::int64_t limit = std::int64_t(1) << (62 - (k > 62 ? 62 : k));
    if (k >= 62 || w >= limit || w <= -limit) return w > 0 ? T(hi<T>()) : T(lo<T>());
    return saturate<T>(std::int64_t(std::uint64_t(w) << k));
}

// Round v * 2^-n to nearest, ties to even, for 1 <= n <= 63 and every 64-bit
// v (also 2^63 - 1, where v + 2^(n-1) would overflow): the lowest bit is split
// off first and travels in the rounding addend.
constexpr std::int64_t roundShiftSplit(std::int64_t v, int n) {
    const std::int64_t h = v >> 1;
    const std::int64_t t = std::int64_t((std::uint64_t(1) << (n - 1)) - 1) + (v & 1) + ((h >> (n - 1)) & 1);
    return (h + (t >> 1)) >> (n - 1);
}

// The rule for one exact value v when the case is known: n is sf in the
// halving and right-shift cases (1 to 63) and the count -sf in the left-shift
// case (1 to 31).  The left shift clamps first, which keeps the shifted value
// within 63 bits and gives what shifting the exact value and clamping gives.
template <Case C, class T>
constexpr T apply(std::int64_t v, int n) {
    if constexpr (C == Case::Unscaled) {
        return saturate<T>(v);
    } else if constexpr (C == Case::Half) {
        return saturate<T>(roundShiftSplit(v, 1));
    } else if constexpr (C == Case::Right) {
        return saturate<T>(roundShiftSplit(v, n));
    } else if constexpr (C == Case::Zero) {
        return T(0);
    } else if constexpr (C == Case::Left) {
        const std::int64_t c = saturate<T>(v);
        return saturate<T>(std::int64_t(std::uint64_t(c) << n));
    } else {
        return v > 0 ? T(hi<T>()) : v < 0 ? T(lo<T>()) : T(0);
    }
}

// ---- 32-bit lanes --------------------------------------------------------------
// Per-lane round shift of signed 32-bit lanes by count (in the low quadword
// of `count`), bias = 2^(sf-1) - 1 in every lane.  The caller guarantees that
// v + bias + 1 fits 32 bits.
inline __m128i roundShift32(__m128i v, __m128i count, __m128i bias) {
    const __m128i one = _mm_set1_epi32(1);
    const __m128i parity = _mm_and_si128(_mm_sra_epi32(v, count), one);
    return _mm_sra_epi32(_mm_add_epi32(_mm_add_epi32(v, bias), parity), count);
}
// The halving case of signed 32-bit lanes.
inline __m128i roundHalf32(__m128i v) {
    const __m128i parity = _mm_and_si128(_mm_srai_epi32(v, 1), _mm_set1_epi32(1));
    return _mm_srai_epi32(_mm_add_epi32(v, parity), 1);
}

// Shift count and bias registers for the right-shift case.
struct RightShift {
    __m128i count;
    __m128i bias;
    explicit RightShift(int sf)
        : count(_mm_cvtsi32_si128(sf)), bias(_mm_set1_epi32(int((1u << (sf - 1)) - 1))) {}
};

// Signed 32-bit lanes clamped to the 16-bit range.
inline __m128i clamp16(__m128i v) {
    return simd::max32(simd::min32(v, _mm_set1_epi32(32767)), _mm_set1_epi32(-32768));
}

// ---- division by 2^n of any 32-bit value -------------------------------------------
// Rounded to nearest with ties to even for n in 1..31, exact for every 32-bit
// value (roundShift needs room for v + 2^(n-1) above the value): the quotient
// of the shift plus the carry of the dropped bits.  The carry sum (dropped
// bits + 2^(n-1) - 1 + parity of the quotient) stays below 2^32, so it is
// formed unsigned and never overflows.
inline std::int32_t roundShift32(std::int32_t x, int n) {
    const std::int32_t q = x >> n;
    const std::uint32_t r = std::uint32_t(x) & ((std::uint32_t(1) << n) - 1);
    const std::uint32_t carry = (r + ((std::uint32_t(1) << (n - 1)) - 1) + std::uint32_t(q & 1)) >> n;
    return std::int32_t(std::uint32_t(q) + carry);
}

inline std::uint32_t roundShift32u(std::uint32_t x, int n) {
    const std::uint32_t q = x >> n;
    const std::uint32_t r = x & ((std::uint32_t(1) << n) - 1);
    return q + ((r + ((std::uint32_t(1) << (n - 1)) - 1) + (q & 1)) >> n);
}

// The same on four 32-bit lanes, signed or unsigned.
template <bool Signed>
struct RoundShift32 {
    __m128i count, mask, bias, one;
    explicit RoundShift32(int n)
        : count(_mm_cvtsi32_si128(n)),
          mask(_mm_set1_epi32(int((std::uint32_t(1) << n) - 1))),
          bias(_mm_set1_epi32(int((std::uint32_t(1) << (n - 1)) - 1))),
          one(_mm_set1_epi32(1)) {}
    __m128i operator()(__m128i x) const {
        const __m128i q = Signed ? _mm_sra_epi32(x, count) : _mm_srl_epi32(x, count);
        const __m128i r = _mm_and_si128(x, mask);
        const __m128i sum = _mm_add_epi32(_mm_add_epi32(r, bias), _mm_and_si128(q, one));
        return _mm_add_epi32(q, _mm_srl_epi32(sum, count));
    }
};

}  // namespace nuxs::sfs
