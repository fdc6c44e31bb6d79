// The Convert family: argument checks, scale-factor limits and the choice of
// kernel.
//
//   to floating point:   8s32f 8u32f 16s32f 16u32f 32s32f 32s64f 32f64f 64f32f
//   integer:             8s16s 16s32s 32s16s
//   integer with sf:     16s32f_Sfs 16s64f_Sfs 32s32f_Sfs 32s64f_Sfs 32s16s_Sfs
//   float to integer:    32f8s_Sfs 32f8u_Sfs 32f16s_Sfs 32f16u_Sfs 32f32s_Sfs 64f32s_Sfs
//                        (rndMode, scaleFactor)
//   half precision:      16s16f (rndMode) 16f32f 32f16f (rndMode) 16f16s_Sfs (rndMode, scaleFactor)
//   packed 24-bit:       24s32s 24s32f 24u32u 24u32f 32s24s_Sfs 32u24u_Sfs 32f24s_Sfs 32f24u_Sfs
#include <cstddef>
#include <cstdint>
#include <type_traits>


#include "convert/kernels/convert.h"
#include "convert/kernels/sfs_factor.h"
#include "convert/kernels/shape.h"
#include "core/checks.h"
#include "core/fpu.h"

namespace {

using nuxs::checked;

inline int clampSf(int sf, int lo, int hi) { return sf < lo ? lo : sf > hi ? hi : sf; }

// The exact power 2^-sf of an sf already limited to the normal range of D.
template <class D>
inline D factor(int sf) {
    if constexpr (std::is_same_v<D, Nux32f>)
        return nuxs::convert::pow2f(-sf);
    else
        return nuxs::convert::pow2d(-sf);
}

// True when the byte ranges of two vectors share a byte.
inline bool overlaps(const void* a, std::size_t aBytes, const void* b, std::size_t bBytes) {
    const std::uintptr_t x = std::uintptr_t(a), y = std::uintptr_t(b);
    return x < y + bBytes && y < x + aBytes;
}

// The conversions to floating point with a scale factor: the plain kernel
// for sf = 0, else the kernel of the products by m = 2^-sf with sf limited
// to [Lo, Hi] (scale factors beyond act as the limits).  Vectors that share
// a byte go through overlapped(m) instead, when the form has such a route.
template <auto Plain, auto Scaled, int Lo, int Hi, class S, class D, class Overlapped = std::nullptr_t>
NuxStatus toFloatSfs(const S* pSrc, D* pDst, int len, int scaleFactor, Overlapped overlapped = nullptr) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    const D m = scaleFactor == 0 ? D(1) : factor<D>(clampSf(scaleFactor, Lo, Hi));
    if constexpr (!std::is_null_pointer_v<Overlapped>) {
        const std::size_t n = std::size_t(len);
        if (overlaps(pSrc, sizeof(S) * n, pDst, sizeof(D) * n)) {
            overlapped(m);
            return nuxStsNoErr;
        }
    }
    if (scaleFactor == 0)
        Plain(pSrc, pDst, len);
    else
        Scaled(pSrc, pDst, len, &m);
    return nuxStsNoErr;
}

// Shifts beyond 31 places act as 31.
template <class S, auto Plain, auto Right, auto Left>
NuxStatus to24(const S* pSrc, Nux8u* pDst, int len, int scaleFactor) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    if (scaleFactor == 0) Plain(pSrc, pDst, len);
    else if (scaleFactor > 0) Right(pSrc, pDst, len, scaleFactor > 31 ? 31 : scaleFactor);
    else Left(pSrc, pDst, len, scaleFactor < -31 ? 31 : -scaleFactor);
    return nuxStsNoErr;
}

template <auto Plain, auto Scaled>
NuxStatus float24(const Nux32f* pSrc, Nux8u* pDst, int len, int scaleFactor) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    if (scaleFactor == 0) Plain(pSrc, pDst, len);
    else Scaled(pSrc, pDst, len, scaleFactor);
    return nuxStsNoErr;
}

// 16f to 16s below scale factor -14, by integer arithmetic on the fields of
// each half: the scaled magnitude m * 2^k, rounded or cut, then signed.
Nux16s halfToInt16Wide(Nux16f h, bool nearest, int sf) {
    const bool neg = (h & 0x8000) != 0;
    const int e = (h >> 10) & 31, f = h & 0x3ff;
    if (e == 31) return h == 0x7c00 ? 32767 : -32768;
    if (e == 0 && f == 0) return 0;
    const Nux16s sat = neg ? -32768 : 32767;
    // The exponent of the lowest significand bit; sf is at most -15 here, so
    // it lies in [-9, 2^31 + 5] and is formed in 64 bits.
    const long long k = e ? (long long)e - sf - 25 : -24LL - sf;
    const long long m = e ? f + 1024 : f;
    long long mag;
    if (k >= 16 || (e && k >= 5)) return sat;
    if (k >= 0) {
        mag = m << k;
        if (mag > 32767) return sat;
    } else {
        const int r = int(-k);
        mag = nearest ? (m + (1LL << (r - 1)) - 1 + ((m >> r) & 1)) >> r : m >> r;
    }
    return Nux16s(neg ? -mag : mag);
}

}  // namespace

void ownsConvert_32f16f(const Nux32f* pSrc, Nux16f* pDst, int len, int rndMode) {
    const bool nearest = rndMode == 1;
    const nuxs::RoundModeScope mode(nearest ? nuxs::kMxcsrNearest : nuxs::kMxcsrTowardZero);
    ownsConvert_32f16f_krn(pSrc, pDst, len, nearest ? 1 : 0);
}

void ownsConvert_16f16s_Sfs(const Nux16f* pSrc, Nux16s* pDst, int len, int rndMode, int scaleFactor) {
    const bool nearest = rndMode == 1;
    if (scaleFactor < -14) {
        for (std::size_t i = 0; i < std::size_t(len); ++i)
            nuxs::convert::st(pDst + i, halfToInt16Wide(nuxs::convert::ld(pSrc + i), nearest, scaleFactor));
    } else if (nearest) {
        const nuxs::RoundModeScope mode(nuxs::kMxcsrNearest);
        ownsConvert_16f16s(pSrc, pDst, len, 1, scaleFactor);
    } else {
        ownsConvert_16f16s(pSrc, pDst, len, 0, scaleFactor);
    }
}

extern "C" {

#define NUXS_PLAIN_CONVERSIONS(X)                                                         \
    X(8s32f, Nux8s, Nux32f) X(8u32f, Nux8u, Nux32f) X(16s32f, Nux16s, Nux32f)              \
    X(16u32f, Nux16u, Nux32f) X(32s64f, Nux32s, Nux64f) X(32s32f, Nux32s, Nux32f)          \
    X(32f64f, Nux32f, Nux64f) X(64f32f, Nux64f, Nux32f) X(8s16s, Nux8s, Nux16s)            \
    X(16s32s, Nux16s, Nux32s) X(32s16s, Nux32s, Nux16s)

#define NUXS_ROUNDED_CONVERSIONS(X)                                                       \
    X(32f8s_Sfs, Nux32f, Nux8s) X(32f8u_Sfs, Nux32f, Nux8u) X(32f16s_Sfs, Nux32f, Nux16s)  \
    X(32f16u_Sfs, Nux32f, Nux16u) X(32f32s_Sfs, Nux32f, Nux32s) X(64f32s_Sfs, Nux64f, Nux32s)

#define NUXS_PLAIN(name, S, D)                                                   \
    NUXS_API NuxStatus nuxsConvert_##name(const S* pSrc, D* pDst, int len) {     \
        return checked<ownsConvert_##name>(pSrc, pDst, len);                       \
    }
#define NUXS_ROUNDED(name, S, D)                                                                            \
    NUXS_API NuxStatus nuxsConvert_##name(const S* pSrc, D* pDst, int len, int rndMode, int scaleFactor) {  \
        return checked<ownsConvert_##name>(pSrc, pDst, len, rndMode, scaleFactor);                          \
    }

NUXS_PLAIN_CONVERSIONS(NUXS_PLAIN)
NUXS_ROUNDED_CONVERSIONS(NUXS_ROUNDED)

#undef NUXS_PLAIN
#undef NUXS_ROUNDED

// 2^15 * 2^112 = 2^127: every product stays finite and exact, and 2^-126 is
// the smallest normal multiplier (likewise for the other limits).
NUXS_API NuxStatus nuxsConvert_16s32f_Sfs(const Nux16s* pSrc, Nux32f* pDst, int len, int scaleFactor) {
    return toFloatSfs<ownsConvert_16s32f_NoSfs, ownsConvert_16s32f_Sfs, -112, 126>(pSrc, pDst, len, scaleFactor);
}

NUXS_API NuxStatus nuxsConvert_16s64f_Sfs(const Nux16s* pSrc, Nux64f* pDst, int len, int scaleFactor) {
    return toFloatSfs<ownsConvert_16s64f, ownsConvert_16s64f_Sfs, -1008, 1022>(pSrc, pDst, len, scaleFactor);
}

NUXS_API NuxStatus nuxsConvert_32s32f_Sfs(const Nux32s* pSrc, Nux32f* pDst, int len, int scaleFactor) {
    // Element by element in order, so a vector converted in place is right.
    return toFloatSfs<ownsConvert_32s32f, ownsConvert_32s32f_Sfs, -96, 126>(
        pSrc, pDst, len, scaleFactor, [&](Nux32f m) {
            for (std::size_t i = 0; i < std::size_t(len); ++i) {
                const float f = float(nuxs::convert::ld(pSrc + i));
                nuxs::convert::st(pDst + i, scaleFactor == 0 ? f : f * m);
            }
        });
}

NUXS_API NuxStatus nuxsConvert_32s64f_Sfs(const Nux32s* pSrc, Nux64f* pDst, int len, int scaleFactor) {
    // From the end: a destination element never covers a source element not
    // yet read when both vectors start at the same address.
    return toFloatSfs<ownsConvert_32s64f, ownsConvert_32s64f_Sfs, -992, 1022>(
        pSrc, pDst, len, scaleFactor, [&](Nux64f m) {
            for (std::size_t i = std::size_t(len); i-- > 0;)
                nuxs::convert::st(pDst + i, double(nuxs::convert::ld(pSrc + i)) * m);
        });
}

NUXS_API NuxStatus nuxsConvert_32s16s_Sfs(const Nux32s* pSrc, Nux16s* pDst, int len, int scaleFactor) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    if (scaleFactor == 0)
        ownsConvert_32s16s_NoSfs(pSrc, pDst, len);
    else if (scaleFactor > 0)  // shifts beyond 31 act as 31
        ownsConvert_32s16s_RSfs(pSrc, pDst, len, scaleFactor > 31 ? 31 : scaleFactor);
    else
        ownsConvert_32s16s_LSfs(pSrc, pDst, len, scaleFactor < -15 ? 15 : -scaleFactor);
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsConvert_16s16f(const Nux16s* pSrc, Nux16f* pDst, int len, int rndMode) {
    return checked<ownsConvert_16s16f>(pSrc, pDst, len, rndMode == 1 ? 1 : 0);
}

NUXS_API NuxStatus nuxsConvert_16f32f(const Nux16f* pSrc, Nux32f* pDst, int len) {
    return checked<ownsConvert_16f32f>(pSrc, pDst, len);
}

NUXS_API NuxStatus nuxsConvert_32f16f(const Nux32f* pSrc, Nux16f* pDst, int len, int rndMode) {
    return checked<ownsConvert_32f16f>(pSrc, pDst, len, rndMode);
}

NUXS_API NuxStatus nuxsConvert_16f16s_Sfs(const Nux16f* pSrc, Nux16s* pDst, int len, int rndMode, int scaleFactor) {
    return checked<ownsConvert_16f16s_Sfs>(pSrc, pDst, len, rndMode, scaleFactor);
}

NUXS_API NuxStatus nuxsConvert_24s32s(const Nux8u* pSrc, Nux32s* pDst, int len) {
    return checked<ownsConvert_24s32s>(pSrc, pDst, len);
}
NUXS_API NuxStatus nuxsConvert_24s32f(const Nux8u* pSrc, Nux32f* pDst, int len) {
    return checked<ownsConvert_24s32f>(pSrc, pDst, len);
}
NUXS_API NuxStatus nuxsConvert_24u32u(const Nux8u* pSrc, Nux32u* pDst, int len) {
    return checked<ownsConvert_24u32u>(pSrc, pDst, len);
}
NUXS_API NuxStatus nuxsConvert_24u32f(const Nux8u* pSrc, Nux32f* pDst, int len) {
    return checked<ownsConvert_24u32f>(pSrc, pDst, len);
}

NUXS_API NuxStatus nuxsConvert_32s24s_Sfs(const Nux32s* pSrc, Nux8u* pDst, int len, int scaleFactor) {
    return to24<Nux32s, ownsConvert_32s24s, ownsConvert_32s24s_RSfs, ownsConvert_32s24s_LSfs>(pSrc, pDst, len,
                                                                                               scaleFactor);
}
NUXS_API NuxStatus nuxsConvert_32u24u_Sfs(const Nux32u* pSrc, Nux8u* pDst, int len, int scaleFactor) {
    return to24<Nux32u, ownsConvert_32u24u, ownsConvert_32u24u_RSfs, ownsConvert_32u24u_LSfs>(pSrc, pDst, len,
                                                                                               scaleFactor);
}

NUXS_API NuxStatus nuxsConvert_32f24s_Sfs(const Nux32f* pSrc, Nux8u* pDst, int len, int scaleFactor) {
    return float24<ownsConvert_32f24s, ownsConvert_32f24s_Sfs>(pSrc, pDst, len, scaleFactor);
}
NUXS_API NuxStatus nuxsConvert_32f24u_Sfs(const Nux32f* pSrc, Nux8u* pDst, int len, int scaleFactor) {
    return float24<ownsConvert_32f24u, ownsConvert_32f24u_Sfs>(pSrc, pDst, len, scaleFactor);
}

}  // extern "C"
