// Dot products (no operand is conjugated).
//
//   float:    32f, 32fc, 32f32fc, 32f64f, 32fc64fc, 32f32fc64fc, 64f, 64fc, 64f64fc
//   16-bit:   16s64s, 16sc64sc, 16s16sc64sc; 16s32f, 16sc32fc, 16s16sc32fc;
//             16s32s_Sfs, 16sc32sc_Sfs, 16s16sc32sc_Sfs; 16s_Sfs, 16sc_Sfs, 16s16sc_Sfs
//   32-bit:   32s_Sfs, 32sc_Sfs, 32s32sc_Sfs, 16s32s32s_Sfs
#include <algorithm>

#include "core/checks.h"
#include "core/fpu.h"
#include "core/sfs.h"
#include "core/x87.h"
#include "stats/stats.h"

namespace {

using nuxs::checkArgs;
using nuxs::stats::put;

template <class A, class B, class R>
NuxStatus dot(void (*kernel)(const A*, const B*, int, R*), const A* pSrc1, const B* pSrc2, int len, R* pDp) {
    if (const NuxStatus st = checkArgs(len, pSrc1, pSrc2, pDp)) return st;
    kernel(pSrc1, pSrc2, len, pDp);
    return nuxStsNoErr;
}

// The final steps of the 16-bit family, from the exact 64-bit sum.
struct As64s {
    using T = Nux64s;
    static T conv(std::int64_t s, int) { return s; }
};
struct As32f {
    using T = Nux32f;
    static T conv(std::int64_t s, int) { return nuxs::x87::toFloat((long double)s); }
};
// Round half to even of S * 2^-sf (a scale factor above 31 acts as 31) and saturate.
template <class D>
struct Scaled {
    using T = D;
    static T conv(std::int64_t s, int sf) { return nuxs::sfs::scale<D, std::int64_t>(s, std::min(sf, 31)); }
};

// Real by real: one exact sum.
template <class F, class R>
NuxStatus dot16(std::int64_t (*kernel)(const Nux16s*, const Nux16s*, int), const Nux16s* a, const Nux16s* b, int len,
                R* pDp, int sf) {
    if (const NuxStatus st = checkArgs(len, a, b, pDp)) return st;
    put(pDp, F::conv(kernel(a, b, len), sf));
    return nuxStsNoErr;
}

// Complex results: two exact sums.
template <class F, class A, class B, class C>
NuxStatus dot16(void (*kernel)(const A*, const B*, int, std::int64_t*, std::int64_t*), const A* a, const B* b, int len,
                C* pDp, int sf) {
    if (const NuxStatus st = checkArgs(len, a, b, pDp)) return st;
    std::int64_t re, im;
    kernel(a, b, len, &re, &im);
    put(pDp, C{F::conv(re, sf), F::conv(im, sf)});
    return nuxStsNoErr;
}

// The 32-bit family: 2^-s with s clamped to [-31, 93]; the sums and the
// conversion run under round-to-nearest, and the caller's MXCSR comes back
// whole when that changed the rounding field.
inline double scaleOf(int sf) { return __builtin_ldexp(1.0, -std::clamp(sf, -31, 93)); }

template <class A, class B>
NuxStatus dot32(double (*sum)(const A*, const B*, int), const A* a, const B* b, int len, Nux32s* pDp, int sf) {
    if (const NuxStatus st = checkArgs(len, a, b, pDp)) return st;
    const double scale = scaleOf(sf);
    nuxs::RoundModeScope nearest(nuxs::kMxcsrNearest);
    put(pDp, nuxs::stats::scaleSum32(sum(a, b, len), scale));
    return nuxStsNoErr;
}

template <class A, class B>
NuxStatus dot32c(void (*sum)(const A*, const B*, int, double*, double*), const A* a, const B* b, int len, Nux32sc* pDp,
                 int sf) {
    if (const NuxStatus st = checkArgs(len, a, b, pDp)) return st;
    const double scale = scaleOf(sf);
    nuxs::RoundModeScope nearest(nuxs::kMxcsrNearest);
    double re, im;
    sum(a, b, len, &re, &im);
    put(pDp, Nux32sc{nuxs::stats::scaleSum32(re, scale), nuxs::stats::scaleSum32(im, scale)});
    return nuxStsNoErr;
}

}  // namespace

extern "C" {

// ---- floating point ---------------------------------------------------------------------------
#define NUXS_DOT(t, A, B, R)                                                                         \
    NUXS_API NuxStatus nuxsDotProd_##t(const A* pSrc1, const B* pSrc2, int len, R* pDp) {           \
        return dot(ownsDotProd_##t, pSrc1, pSrc2, len, pDp);                                         \
    }

NUXS_DOT(32f, Nux32f, Nux32f, Nux32f)
NUXS_DOT(32fc, Nux32fc, Nux32fc, Nux32fc)
NUXS_DOT(32f32fc, Nux32f, Nux32fc, Nux32fc)
NUXS_DOT(32f64f, Nux32f, Nux32f, Nux64f)
NUXS_DOT(32fc64fc, Nux32fc, Nux32fc, Nux64fc)
NUXS_DOT(32f32fc64fc, Nux32f, Nux32fc, Nux64fc)
NUXS_DOT(64f, Nux64f, Nux64f, Nux64f)
NUXS_DOT(64fc, Nux64fc, Nux64fc, Nux64fc)
NUXS_DOT(64f64fc, Nux64f, Nux64fc, Nux64fc)
#undef NUXS_DOT

// ---- 16-bit family ------------------------------------------------------------------------------
// (name, first source, second source, result, final step, kernel)
#define NUXS_DOT16(t, A, B, R, F, kernel)                                                             \
    NUXS_API NuxStatus nuxsDotProd_##t(const A* pSrc1, const B* pSrc2, int len, R* pDp) {             \
        return dot16<F>(kernel, pSrc1, pSrc2, len, pDp, 0);                                            \
    }
#define NUXS_DOT16_SFS(t, A, B, R, F, kernel)                                                         \
    NUXS_API NuxStatus nuxsDotProd_##t(const A* pSrc1, const B* pSrc2, int len, R* pDp, int scaleFactor) { \
        return dot16<F>(kernel, pSrc1, pSrc2, len, pDp, scaleFactor);                                  \
    }

NUXS_DOT16(16s64s, Nux16s, Nux16s, Nux64s, As64s, ownsDotProd_16s64s)
NUXS_DOT16(16s32f, Nux16s, Nux16s, Nux32f, As32f, ownsDotProd_16s64s)
NUXS_DOT16_SFS(16s32s_Sfs, Nux16s, Nux16s, Nux32s, Scaled<Nux32s>, ownsDotProd_16s64s)
NUXS_DOT16_SFS(16s_Sfs, Nux16s, Nux16s, Nux16s, Scaled<Nux16s>, ownsDotProd_16s64s)
NUXS_DOT16(16sc64sc, Nux16sc, Nux16sc, Nux64sc, As64s, ownsDotProd_16sc64sc)
NUXS_DOT16(16sc32fc, Nux16sc, Nux16sc, Nux32fc, As32f, ownsDotProd_16sc64sc)
NUXS_DOT16_SFS(16sc32sc_Sfs, Nux16sc, Nux16sc, Nux32sc, Scaled<Nux32s>, ownsDotProd_16sc64sc)
NUXS_DOT16_SFS(16sc_Sfs, Nux16sc, Nux16sc, Nux16sc, Scaled<Nux16s>, ownsDotProd_16sc64sc)
NUXS_DOT16(16s16sc64sc, Nux16s, Nux16sc, Nux64sc, As64s, ownsDotProd_16s16sc64sc)
NUXS_DOT16(16s16sc32fc, Nux16s, Nux16sc, Nux32fc, As32f, ownsDotProd_16s16sc64sc)
NUXS_DOT16_SFS(16s16sc32sc_Sfs, Nux16s, Nux16sc, Nux32sc, Scaled<Nux32s>, ownsDotProd_16s16sc64sc)
NUXS_DOT16_SFS(16s16sc_Sfs, Nux16s, Nux16sc, Nux16sc, Scaled<Nux16s>, ownsDotProd_16s16sc64sc)
#undef NUXS_DOT16
#undef NUXS_DOT16_SFS

// ---- 32-bit family: double sums, converted under round-to-nearest ---------------------------------
NUXS_API NuxStatus nuxsDotProd_32s_Sfs(const Nux32s* pSrc1, const Nux32s* pSrc2, int len, Nux32s* pDp, int scaleFactor) {
    return dot32(ownsDotProdSum_32s, pSrc1, pSrc2, len, pDp, scaleFactor);
}
NUXS_API NuxStatus nuxsDotProd_16s32s32s_Sfs(const Nux16s* pSrc1, const Nux32s* pSrc2, int len, Nux32s* pDp, int scaleFactor) {
    return dot32(ownsDotProdSum_16s32s, pSrc1, pSrc2, len, pDp, scaleFactor);
}
NUXS_API NuxStatus nuxsDotProd_32sc_Sfs(const Nux32sc* pSrc1, const Nux32sc* pSrc2, int len, Nux32sc* pDp, int scaleFactor) {
    return dot32c(ownsDotProdSum_32sc, pSrc1, pSrc2, len, pDp, scaleFactor);
}
NUXS_API NuxStatus nuxsDotProd_32s32sc_Sfs(const Nux32s* pSrc1, const Nux32sc* pSrc2, int len, Nux32sc* pDp, int scaleFactor) {
    return dot32c(ownsDotProdSum_32s32sc, pSrc1, pSrc2, len, pDp, scaleFactor);
}

}  // extern "C"
