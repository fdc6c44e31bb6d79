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
#include <type_traits>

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

// The limits of one precision: the largest exponent of a normal power of two
// (127, 1023), the split of an out-of-range scale in two normal factors, and
// the scale factors from which every finite value gives 0 (above kMostSf) or
// saturates unless 0 (below kLeastSf).  Single precision: |x| < 2^128 and the
// smallest subnormal is 2^-149, so every finite value gives 0 from sf 129 on
// and saturates (unless 0) from -181 down; double precision: |x| < 2^1024,
// smallest subnormal 2^-1074.
template <class F>
struct SfsLimits;
template <>
struct SfsLimits<float> {
    static constexpr int kMaxExp = 127, kSplit = 63, kMostSf = 189, kLeastSf = -254;
};
template <>
struct SfsLimits<double> {
    static constexpr int kMaxExp = 1023, kSplit = 511, kMostSf = 1533, kLeastSf = -2046;
};

template <class F>
inline SfsFactor<F> sfsFactor(int sf) {
    using L = SfsLimits<F>;
    const auto pow2 = [](int e) {
        if constexpr (std::is_same_v<F, float>)
            return pow2f(e);
        else
            return pow2d(e);
    };
    if (sf == 0) return {F(1), F(1), 0};
    if (sf >= -L::kMaxExp && sf <= L::kMaxExp - 1) return {pow2(-sf), F(1), 1};
    if (sf > 0) {
        const int s = sf > L::kMostSf ? L::kMostSf : sf;
        return {pow2(-L::kSplit), pow2(L::kSplit - s), 2};
    }
    const int s = sf < L::kLeastSf ? L::kLeastSf : sf;
    return {pow2(L::kMaxExp), pow2(-s - L::kMaxExp), 2};
}

}  // namespace nuxs::convert

inline nuxs::convert::SfsFactor<float> ownsSfsFactor_32f(int sf) { return nuxs::convert::sfsFactor<float>(sf); }
inline nuxs::convert::SfsFactor<double> ownsSfsFactor_64f(int sf) { return nuxs::convert::sfsFactor<double>(sf); }
