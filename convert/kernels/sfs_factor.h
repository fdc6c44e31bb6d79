// The multiplier 2^-sf of the float-to-integer conversions, as one or two
// exact normal powers of two built from their bit patterns.
//
// One factor serves every sf whose power is a normal number.  Beyond that the
// scale is split in two normal factors, applied one after the other: each
// product is exact unless it leaves the range, and a product that leaves it
// does so only where the final result is 0 (underflow: every value that could
// still round to a nonzero integer stays exact) or saturates (overflow to an
// infinity of the source's sign).  sf itself is limited to where every finite
// source already gives 0 (positive) or saturates unless it is zero
// (negative), so no count is ever negated outside that range and the factors
// stay finite and nonzero: 0 x factor stays 0, +-Inf keeps its sign.
#pragma once

#include <cstdint>

#include "core/own.h"

namespace nuxs::convert {

template <class F>
struct SfsFactor {
    F m1;
    F m2;
    int steps;  // 0: no scaling, 1: times m1, 2: times m1, then times m2
};

// 2^e for e in [-126, 127].
inline float pow2f(int e) { return nuxsBits<float>(std::uint32_t(e + 127) << 23); }
// 2^e for e in [-1022, 1023].
inline double pow2d(int e) { return nuxsBits<double>(std::uint64_t(e + 1023) << 52); }

}  // namespace nuxs::convert

// Single precision: |x| < 2^128 and the smallest subnormal is 2^-149, so every
// finite value gives 0 from sf 129 on and saturates (unless 0) from -181 down.
inline nuxs::convert::SfsFactor<float> ownsSfsFactor_32f(int sf) {
    using nuxs::convert::pow2f;
    if (sf == 0) return {1.0f, 1.0f, 0};
    if (sf >= -127 && sf <= 126) return {pow2f(-sf), 1.0f, 1};
    if (sf > 0) {
        const int s = sf > 189 ? 189 : sf;
        return {pow2f(-63), pow2f(63 - s), 2};
    }
    const int s = sf < -254 ? -254 : sf;
    return {pow2f(127), pow2f(-s - 127), 2};
}

// Double precision: |x| < 2^1024, smallest subnormal 2^-1074.
inline nuxs::convert::SfsFactor<double> ownsSfsFactor_64f(int sf) {
    using nuxs::convert::pow2d;
    if (sf == 0) return {1.0, 1.0, 0};
    if (sf >= -1023 && sf <= 1022) return {pow2d(-sf), 1.0, 1};
    if (sf > 0) {
        const int s = sf > 1533 ? 1533 : sf;
        return {pow2d(-511), pow2d(511 - s), 2};
    }
    const int s = sf < -2046 ? -2046 : sf;
    return {pow2d(1023), pow2d(-s - 1023), 2};
}
