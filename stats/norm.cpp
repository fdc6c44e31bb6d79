// Norms and norm differences.
//
//   Norm, NormDiff:  Inf, L1, L2 of 32f, 64f, 16s32f, 16s32s_Sfs
//   Norm, NormDiff:  Inf_32fc32f, L1_32fc64f, L2_32fc64f, Inf_64fc64f, L1_64fc64f, L2_64fc64f
#include <cmath>

#include "core/checks.h"
#include "core/x87.h"
#include "stats/stats.h"

namespace {

using nuxs::checkArgs;
using nuxs::stats::put;

// The 16s32s forms of the infinity and L1 norms: V (never negative) times
// 2^-scaleFactor, truncated, limited to 2^31 - 1.
Nux32s scaleTruncate(std::uint64_t v, int sf) {
    // The largest Nux32s, 2^31 - 1, to which results are limited.
    constexpr std::uint64_t kMax = 2147483647;
    // Shifting a 64-bit value by 64 or more is undefined in C++, so such factors give 0 directly.
    // A value of 1001 with factor 3 becomes 125.
    if (sf > 0) v = sf >= 64 ? 0 : v >> sf;
    // Zero stays zero however large the upscaling, so it must not reach the saturating test below.
    if (sf < 0 && v != 0) {
        // The limit is tested before the shift, so no bits can be lost off the top. With factor -4
        // the bound is 134217727, which scales to 2147483632; 134217728 already saturates. From
        // -31 down any nonzero value is too large, and leaving early also keeps the shift count
        // small.
        if (sf <= -31 || v > (kMax >> -sf)) return Nux32s(kMax);
        v <<= -sf;
    }
    // Catches values that were not scaled up and still exceed the limit, such as a long L1 sum at
    // factor 0.
    return Nux32s(v > kMax ? kMax : v);
}

// The L2 norm from the exact sum of squares: the root on the x87 unit (the
// caller's precision), scaled by 2^-scaleFactor, rounded to double and
// truncated.  A zero sum is 0 at every scale factor (an infinite factor
// would otherwise make it NaN, which no conversion turns into a norm).
Nux32s scaleL2(std::uint64_t q, int sf) {
    if (q == 0) return 0;
    // At 20000 either way the power of two is already infinite or zero in long double, so clamping
    // changes no result. It also keeps the negation below from overflowing for the smallest int.
    const int k = sf < -20000 ? -20000 : sf > 20000 ? 20000 : sf;
    // The signed reading needs q below 2^63. A difference of two 16-bit values is at most 65535,
    // and fewer than 2^31 such squares stay under that. For q = 50 the root 7.07 gives 7 at factor
    // 0, 14 at factor -1 and 3 at factor 1.
    const long double v = __builtin_sqrtl((long double)std::int64_t(q)) * __builtin_ldexpl(1.0L, -k);
    // Must come before the conversion, which returns the most negative int for values out of
    // range. An infinite product also ends here.
    if (v > 2147483647.0L) return 2147483647;
    // The narrowing to double can lift a root just below a whole number onto it, and truncation
    // then keeps that number.
    return Nux32s(_mm_cvttsd_si32(_mm_set_sd(double(v))));
}

// Integers up to 2^53 reach double exactly, and a sum of 16-bit magnitudes over an int length
// stays below 2^47, so only the step to float rounds.
inline float toFloat(std::uint64_t v) { return float(double(std::int64_t(v))); }
// The extended format holds any 64-bit integer exactly, so the root starts from the exact sum of
// squares.
inline float sqrtToFloat(std::uint64_t q) { return nuxs::x87::toFloat(__builtin_sqrtl((long double)std::int64_t(q))); }

// A 32-bit sum of magnitudes read as signed and corrected by 2^32, as the
// single-chunk L1 difference converts it (two roundings above 2^31).
inline float fromU32(std::uint64_t v) {
    // Only the low 32 bits are kept, so v must be below 2^32. For 3000000000, s is -1294967296 and
    // adding 2^32 as a float restores 3000000000. Values below 2^31 need no correction.
    const std::int32_t s = std::int32_t(std::uint32_t(v));
    float f = float(s);
    if (s < 0) f = f + 4294967296.0f;
    return f;
}

}  // namespace

extern "C" {

// ---- 32f and 64f ------------------------------------------------------------------------
#define NUXS_FLOAT_NORM(k, T, t, root)                                                                          \
    NUXS_API NuxStatus nuxsNorm_##k##_##t(const T* pSrc, int len, T* pNorm) {                                  \
        if (const NuxStatus st = checkArgs(len, pSrc, pNorm)) return st;                                       \
        T r;                                                                                                   \
        ownsNorm_##k##_##t(pSrc, len, &r);                                                                     \
        put(pNorm, root(r));                                                                                   \
        return nuxStsNoErr;                                                                                    \
    }                                                                                                          \
    NUXS_API NuxStatus nuxsNormDiff_##k##_##t(const T* pSrc1, const T* pSrc2, int len, T* pNorm) {            \
        if (const NuxStatus st = checkArgs(len, pSrc1, pSrc2, pNorm)) return st;                               \
        T r;                                                                                                   \
        ownsNormDiff_##k##_##t(pSrc1, pSrc2, len, &r);                                                         \
        put(pNorm, root(r));                                                                                   \
        return nuxStsNoErr;                                                                                    \
    }

// Stands in for the root where the kernel result already is the norm. The L2 kernels leave a sum
// of squares, so those lines pass a square root instead.
#define NUXS_SAME(v) (v)
// Each line defines a norm and a norm difference. The kernel fills a local and the root is applied
// to it before the caller's output is written, in float for 32f and in double for 64f.
NUXS_FLOAT_NORM(Inf, Nux32f, 32f, NUXS_SAME)
NUXS_FLOAT_NORM(L1, Nux32f, 32f, NUXS_SAME)
NUXS_FLOAT_NORM(L2, Nux32f, 32f, __builtin_sqrtf)
NUXS_FLOAT_NORM(Inf, Nux64f, 64f, NUXS_SAME)
NUXS_FLOAT_NORM(L1, Nux64f, 64f, NUXS_SAME)
NUXS_FLOAT_NORM(L2, Nux64f, 64f, __builtin_sqrt)
#undef NUXS_SAME
#undef NUXS_FLOAT_NORM

// ---- 16s -------------------------------------------------------------------------------
#define NUXS_INT_NORM(k, toF, toS)                                                                              \
    NUXS_API NuxStatus nuxsNorm_##k##_16s32f(const Nux16s* pSrc, int len, Nux32f* pNorm) {                     \
        if (const NuxStatus st = checkArgs(len, pSrc, pNorm)) return st;                                       \
        put(pNorm, toF(ownsNorm_##k##_16s(pSrc, len)));                                                        \
        return nuxStsNoErr;                                                                                    \
    }                                                                                                          \
    NUXS_API NuxStatus nuxsNorm_##k##_16s32s_Sfs(const Nux16s* pSrc, int len, Nux32s* pNorm, int scaleFactor) { \
        if (const NuxStatus st = checkArgs(len, pSrc, pNorm)) return st;                                       \
        put(pNorm, toS(ownsNorm_##k##_16s(pSrc, len), scaleFactor));                                           \
        return nuxStsNoErr;                                                                                    \
    }                                                                                                          \
    NUXS_API NuxStatus nuxsNormDiff_##k##_16s32s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, int len,       \
                                                     Nux32s* pNorm, int scaleFactor) {                        \
        if (const NuxStatus st = checkArgs(len, pSrc1, pSrc2, pNorm)) return st;                               \
        put(pNorm, toS(ownsNormDiff_##k##_16s(pSrc1, pSrc2, len), scaleFactor));                               \
        return nuxStsNoErr;                                                                                    \
    }

NUXS_INT_NORM(Inf, toFloat, scaleTruncate)
NUXS_INT_NORM(L1, toFloat, scaleTruncate)
NUXS_INT_NORM(L2, sqrtToFloat, scaleL2)
#undef NUXS_INT_NORM

NUXS_API NuxStatus nuxsNormDiff_Inf_16s32f(const Nux16s* pSrc1, const Nux16s* pSrc2, int len, Nux32f* pNorm) {
    // NUXS_INT_NORM produces no difference with a 32f result, so the three of them are written out
    // from here on.
    if (const NuxStatus st = checkArgs(len, pSrc1, pSrc2, pNorm)) return st;
    // The largest difference, between -32768 and 32767, is 65535, which a float holds exactly.
    put(pNorm, toFloat(ownsNormDiff_Inf_16s(pSrc1, pSrc2, len)));
    return nuxStsNoErr;
}

// The conversion depends on the length, so the last bit of the result can too.
NUXS_API NuxStatus nuxsNormDiff_L1_16s32f(const Nux16s* pSrc1, const Nux16s* pSrc2, int len, Nux32f* pNorm) {
    if (const NuxStatus st = checkArgs(len, pSrc1, pSrc2, pNorm)) return st;
    const std::uint64_t l = ownsNormDiff_L1_16s(pSrc1, pSrc2, len);
    // Up to 65536 elements the sum is at most 65536 * 65535 = 4294901760, which still fits the 32
    // bits that fromU32 keeps. Longer vectors can exceed that and need the 64-bit conversion.
    put(pNorm, len <= 65536 ? fromU32(l) : toFloat(l));
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsNormDiff_L2_16s32f(const Nux16s* pSrc1, const Nux16s* pSrc2, int len, Nux32f* pNorm) {
    if (const NuxStatus st = checkArgs(len, pSrc1, pSrc2, pNorm)) return st;
    // The kernel's sum of squares stays an integer until the root, so rounding starts only there.
    put(pNorm, sqrtToFloat(ownsNormDiff_L2_16s(pSrc1, pSrc2, len)));
    return nuxStsNoErr;
}

// ---- complex -------------------------------------------------------------------------------
#define NUXS_COMPLEX_NORM(k, C, c, R, r)                                                                        \
    NUXS_API NuxStatus nuxsNorm_##k##_##c##r(const C* pSrc, int len, R* pNorm) {                               \
        if (const NuxStatus st = checkArgs(len, pSrc, pNorm)) return st;                                       \
        ownsNorm_##k##_##c(pSrc, len, pNorm);                                                                  \
        return nuxStsNoErr;                                                                                    \
    }                                                                                                          \
    NUXS_API NuxStatus nuxsNormDiff_##k##_##c##r(const C* pSrc1, const C* pSrc2, int len, R* pNorm) {         \
        if (const NuxStatus st = checkArgs(len, pSrc1, pSrc2, pNorm)) return st;                               \
        ownsNormDiff_##k##_##c(pSrc1, pSrc2, len, pNorm);                                                      \
        return nuxStsNoErr;                                                                                    \
    }

// Here the kernels write straight through pNorm and no root follows, so an L2 kernel has to
// deliver the finished norm. The source and result suffixes are pasted together, as in
// nuxsNorm_Inf_32fc32f; for 32fc only Inf returns a float, while L1 and L2 return a double.
NUXS_COMPLEX_NORM(Inf, Nux32fc, 32fc, Nux32f, 32f)
NUXS_COMPLEX_NORM(L1, Nux32fc, 32fc, Nux64f, 64f)
NUXS_COMPLEX_NORM(L2, Nux32fc, 32fc, Nux64f, 64f)
NUXS_COMPLEX_NORM(Inf, Nux64fc, 64fc, Nux64f, 64f)
NUXS_COMPLEX_NORM(L1, Nux64fc, 64fc, Nux64f, 64f)
NUXS_COMPLEX_NORM(L2, Nux64fc, 64fc, Nux64f, 64f)
#undef NUXS_COMPLEX_NORM

}  // extern "C"
