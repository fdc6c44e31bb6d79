// The Convert family: argument checks, scale-factor limits and the choice of
// kernel.
//
//   to floating point:   8s32f 8u32f 16s32f 16u32f 32s32f 32s64f 32f64f 64f32f
//   integer:             8s16s 16s32s 32s16s
//   integer with sf:     16s32f_Sfs 16s64f_Sfs 32s32f_Sfs 32s64f_Sfs 32s16s_Sfs
//   float to integer:    32f8s_Sfs 32f8u_Sfs 32f16s_Sfs 32f16u_Sfs 32f32s_Sfs 64f32s_Sfs
//                        (rndMode, scaleFactor)
#include <cstdint>

#include "convert/convert_kernels.h"
#include "convert/kernels/sfs_factor.h"
#include "convert/kernels/shape.h"

namespace {

inline int clampSf(int sf, int lo, int hi) { return sf < lo ? lo : sf > hi ? hi : sf; }

// The exact power 2^-sf of an sf already limited to the normal range.
inline Nux32f factor32f(int sf) { return nuxs::convert::pow2f(-sf); }
inline Nux64f factor64f(int sf) { return nuxs::convert::pow2d(-sf); }

// True when the byte ranges of two vectors share a byte.
inline bool overlaps(const void* a, std::size_t aBytes, const void* b, std::size_t bBytes) {
    const std::uintptr_t x = std::uintptr_t(a), y = std::uintptr_t(b);
    return x < y + bBytes && y < x + aBytes;
}

template <auto Kernel, class S, class D>
NuxStatus plain(const S* pSrc, D* pDst, int len) {
    if (pSrc == nullptr || pDst == nullptr) return nuxStsNullPtrErr;
    if (len < 1) return nuxStsSizeErr;
    Kernel(pSrc, pDst, len);
    return nuxStsNoErr;
}

template <auto Kernel, class S, class D>
NuxStatus rounded(const S* pSrc, D* pDst, int len, int rndMode, int scaleFactor) {
    if (pSrc == nullptr || pDst == nullptr) return nuxStsNullPtrErr;
    if (len < 1) return nuxStsSizeErr;
    Kernel(pSrc, pDst, len, rndMode, scaleFactor);
    return nuxStsNoErr;
}

}  // namespace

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
        return plain<ownsConvert_##name>(pSrc, pDst, len);                       \
    }
#define NUXS_ROUNDED(name, S, D)                                                                            \
    NUXS_API NuxStatus nuxsConvert_##name(const S* pSrc, D* pDst, int len, int rndMode, int scaleFactor) {  \
        return rounded<ownsConvert_##name>(pSrc, pDst, len, rndMode, scaleFactor);                          \
    }

NUXS_PLAIN_CONVERSIONS(NUXS_PLAIN)
NUXS_ROUNDED_CONVERSIONS(NUXS_ROUNDED)

#undef NUXS_PLAIN
#undef NUXS_ROUNDED

NUXS_API NuxStatus nuxsConvert_16s32f_Sfs(const Nux16s* pSrc, Nux32f* pDst, int len, int scaleFactor) {
    if (pSrc == nullptr || pDst == nullptr) return nuxStsNullPtrErr;
    if (len < 1) return nuxStsSizeErr;
    if (scaleFactor == 0) {
        ownsConvert_16s32f_NoSfs(pSrc, pDst, len);
    } else {
        // 2^15 * 2^112 = 2^127: every product stays finite and exact.
        const Nux32f m = factor32f(clampSf(scaleFactor, -112, 126));
        ownsConvert_16s32f_Sfs(pSrc, pDst, len, &m);
    }
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsConvert_16s64f_Sfs(const Nux16s* pSrc, Nux64f* pDst, int len, int scaleFactor) {
    if (pSrc == nullptr || pDst == nullptr) return nuxStsNullPtrErr;
    if (len < 1) return nuxStsSizeErr;
    if (scaleFactor == 0) {
        ownsConvert_16s64f(pSrc, pDst, len);
    } else {
        const Nux64f m = factor64f(clampSf(scaleFactor, -1008, 1022));
        ownsConvert_16s64f_Sfs(pSrc, pDst, len, &m);
    }
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsConvert_32s32f_Sfs(const Nux32s* pSrc, Nux32f* pDst, int len, int scaleFactor) {
    if (pSrc == nullptr || pDst == nullptr) return nuxStsNullPtrErr;
    if (len < 1) return nuxStsSizeErr;
    const std::size_t n = std::size_t(len);
    const Nux32f m = scaleFactor == 0 ? 1.0f : factor32f(clampSf(scaleFactor, -96, 126));
    if (overlaps(pSrc, 4 * n, pDst, 4 * n)) {
        // Element by element in order, so a vector converted in place is right.
        for (std::size_t i = 0; i < n; ++i) {
            const float f = float(nuxs::convert::ld(pSrc + i));
            nuxs::convert::st(pDst + i, scaleFactor == 0 ? f : f * m);
        }
    } else if (scaleFactor == 0) {
        ownsConvert_32s32f(pSrc, pDst, len);
    } else {
        ownsConvert_32s32f_Sfs(pSrc, pDst, len, &m);
    }
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsConvert_32s64f_Sfs(const Nux32s* pSrc, Nux64f* pDst, int len, int scaleFactor) {
    if (pSrc == nullptr || pDst == nullptr) return nuxStsNullPtrErr;
    if (len < 1) return nuxStsSizeErr;
    const std::size_t n = std::size_t(len);
    const Nux64f m = scaleFactor == 0 ? 1.0 : factor64f(clampSf(scaleFactor, -992, 1022));
    if (overlaps(pSrc, 4 * n, pDst, 8 * n)) {
        // From the end: a destination element never covers a source element
        // not yet read when both vectors start at the same address.
        for (std::size_t i = n; i-- > 0;) nuxs::convert::st(pDst + i, double(nuxs::convert::ld(pSrc + i)) * m);
    } else if (scaleFactor == 0) {
        ownsConvert_32s64f(pSrc, pDst, len);
    } else {
        ownsConvert_32s64f_Sfs(pSrc, pDst, len, &m);
    }
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsConvert_32s16s_Sfs(const Nux32s* pSrc, Nux16s* pDst, int len, int scaleFactor) {
    if (pSrc == nullptr || pDst == nullptr) return nuxStsNullPtrErr;
    if (len < 1) return nuxStsSizeErr;
    if (scaleFactor == 0)
        ownsConvert_32s16s_NoSfs(pSrc, pDst, len);
    else if (scaleFactor > 0)
        ownsConvert_32s16s_RSfs(pSrc, pDst, len, scaleFactor > 31 ? 31 : scaleFactor);
    else
        ownsConvert_32s16s_LSfs(pSrc, pDst, len, scaleFactor < -15 ? 15 : -scaleFactor);
    return nuxStsNoErr;
}

}  // extern "C"
