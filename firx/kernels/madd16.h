// The kernels of the integer filters on 16-bit data: dot products of 16-bit
// samples with 16-bit taps in wrapping 32-bit sums (the multiply-add of pairs
// of 16-bit lanes), and the output arithmetic that takes a 32-bit sum to a
// 16-bit sample with one shift, rounding to nearest with ties to even, and
// saturation.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "firx/firx.h"

namespace nuxs::firx {

// The shift of a sum by its exponent: e > 0 shifts left within 32 bits (bits
// shifted out are lost), e < 0 rounds acc * 2^e to nearest with ties to even,
// exactly for every 32-bit sum.
class IntShift {
public:
    // The states with 32s taps: e = taps factor - scaleFactor; from 32 places
    // on either way every output is 0.
    static IntShift ofExponent(std::int64_t e);
    // The direct forms with integer taps: the shift limited to [-31, 31].
    static IntShift ofLimited(std::int64_t k);

    std::int16_t apply(std::int32_t acc) const;
    // Four sums in 32-bit lanes, shifted (not yet saturated: _mm_packs_epi32 does that).
    __m128i apply4(__m128i acc) const;

private:
    enum class Kind { Keep, Left, Right, Zero };
    IntShift(Kind k, int n) : kind_(k), n_(n) {}
    Kind kind_;
    int n_;
};

// sum of x[i] * t[i] over i < n (n >= 0), reading exactly n of each; any alignment.
std::int32_t dot16(const Nux16s* x, const Nux16s* t, int n);

// The complex product sums of n samples against the tap pairs of tables A
// (re, -im) and B (im, re): re = sum of xr*a0 + xi*a1 over A, im over B.
void dot16c(const Nux16sc* x, const Nux16s* a, const Nux16s* b, int n, std::int32_t& re, std::int32_t& im);

// Four outputs from one window: output j = sum over m < T of win[m] * table_j[m],
// the four tables of T entries (a multiple of 8) one after the other, 16-byte
// aligned; win at any alignment.
__m128i group4(const Nux16s* win, const Nux16s* tables, int T);

// Four 32-bit sums through the shift to four saturated samples at dst.
inline void store4(Nux16s* dst, __m128i sums, const IntShift& sh) {
    const __m128i v = _mm_packs_epi32(sh.apply4(sums), sums);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), v);
}

}  // namespace nuxs::firx
