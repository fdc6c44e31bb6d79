// Division by 2^n (n in 1..31) rounded to nearest with ties to even, exact for
// every 32-bit value: the quotient of the shift plus the carry of the dropped
// bits.  The carry sum (dropped bits + 2^(n-1) - 1 + parity of the quotient)
// stays below 2^32, so it is formed unsigned and never overflows.
#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace nuxs::convert {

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

}  // namespace nuxs::convert
