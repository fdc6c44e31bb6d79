// Kernels of the floating-point add, subtract and multiply families and of
// the mixed 16s/32f forms.  Callers have checked the pointers and len >= 1;
// the real in-place scalings (ownsMulC_32f_I, ownsMulC_64f_I), which the
// transforms call directly, do nothing for len < 1.
#pragma once

#include <nuxs.h>

// Vector with vector, (pSrc1, pSrc2, pDst, len) and in place (pSrc, pSrcDst, len).
#define NUXS_FLOAT_VV_KERNELS(X)                                                            \
    X(ownsAdd_32f, Nux32f, Add) X(ownsSub_32f, Nux32f, Sub) X(ownsMul_32f, Nux32f, Mul)     \
    X(ownsAdd_64f, Nux64f, Add) X(ownsSub_64f, Nux64f, Sub) X(ownsMul_64f, Nux64f, Mul)     \
    X(ownsMul_32fc_Vec, Nux32fc, Mul) X(ownsMul_64fc_Vec, Nux64fc, Mul)
#define NUXS_FLOAT_VV_I_KERNELS(X)                                                                \
    X(ownsAdd_32f_I, Nux32f, Add) X(ownsSub_32f_I, Nux32f, Sub) X(ownsMul_32f_I, Nux32f, Mul)     \
    X(ownsAdd_64f_I, Nux64f, Add) X(ownsSub_64f_I, Nux64f, Sub) X(ownsMul_64f_I, Nux64f, Mul)     \
    X(ownsMul_32fc_I, Nux32fc, Mul) X(ownsMul_64fc_I, Nux64fc, Mul)

// Vector with a constant, (pSrc, val, pDst, len) and in place (val, pSrcDst, len).
#define NUXS_FLOAT_VC_KERNELS(X)                                                                       \
    X(ownsAddC_32f, Nux32f, AddC) X(ownsSubC_32f, Nux32f, SubC) X(ownsSubCRev_32f, Nux32f, SubCRev)    \
    X(ownsMulC_32f, Nux32f, MulC) X(ownsAddC_64f, Nux64f, AddC) X(ownsSubC_64f, Nux64f, SubC)          \
    X(ownsSubCRev_64f, Nux64f, SubCRev) X(ownsMulC_64f, Nux64f, MulC)                                  \
    X(ownsAddC_32fc, Nux32fc, AddC) X(ownsSubC_32fc, Nux32fc, SubC) X(ownsSubCRev_32fc, Nux32fc, SubCRev) \
    X(ownsMulC_32fc, Nux32fc, MulC) X(ownsAddC_64fc, Nux64fc, AddC) X(ownsSubC_64fc, Nux64fc, SubC)    \
    X(ownsSubCRev_64fc, Nux64fc, SubCRev) X(ownsMulC_64fc, Nux64fc, MulC)
#define NUXS_FLOAT_VC_I_KERNELS(X)                                                                     \
    X(ownsAddC_32f_I, Nux32f, AddC) X(ownsSubC_32f_I, Nux32f, SubC)                                    \
    X(ownsSubCRev_32f_I, Nux32f, SubCRev) X(ownsMulC_32f_I, Nux32f, MulC)                              \
    X(ownsAddC_64f_I, Nux64f, AddC) X(ownsSubC_64f_I, Nux64f, SubC)                                    \
    X(ownsSubCRev_64f_I, Nux64f, SubCRev) X(ownsMulC_64f_I, Nux64f, MulC)                              \
    X(ownsAddC_32fc_I, Nux32fc, AddC) X(ownsSubC_32fc_I, Nux32fc, SubC)                                \
    X(ownsSubCRev_32fc_I, Nux32fc, SubCRev) X(ownsMulC_32fc_I, Nux32fc, MulC)                          \
    X(ownsAddC_64fc_I, Nux64fc, AddC) X(ownsSubC_64fc_I, Nux64fc, SubC)                                \
    X(ownsSubCRev_64fc_I, Nux64fc, SubCRev) X(ownsMulC_64fc_I, Nux64fc, MulC)

#define NUXS_DECLARE_VV(name, T, op) void name(const T* pSrc1, const T* pSrc2, T* pDst, int len);
#define NUXS_DECLARE_VV_I(name, T, op) void name(const T* pSrc, T* pSrcDst, int len);
#define NUXS_DECLARE_VC(name, T, op) void name(const T* pSrc, T val, T* pDst, int len);
#define NUXS_DECLARE_VC_I(name, T, op) void name(T val, T* pSrcDst, int len);
NUXS_FLOAT_VV_KERNELS(NUXS_DECLARE_VV)
NUXS_FLOAT_VV_I_KERNELS(NUXS_DECLARE_VV_I)
NUXS_FLOAT_VC_KERNELS(NUXS_DECLARE_VC)
NUXS_FLOAT_VC_I_KERNELS(NUXS_DECLARE_VC_I)
#undef NUXS_DECLARE_VV
#undef NUXS_DECLARE_VV_I
#undef NUXS_DECLARE_VC
#undef NUXS_DECLARE_VC_I

// Mixed types: 16s pairs formed exactly in 32 bits and converted to 32f in
// the current rounding mode; 32f products to 16s.
void ownsAdd_16s32f(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux32f* pDst, int len);
void ownsSub_16s32f(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux32f* pDst, int len);
void ownsMul_16s32f(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux32f* pDst, int len);
// fl(src * val) converted in the current rounding mode, saturated by sign (NaN: 32767).
void ownsMulC_Low_32f16s(const Nux32f* pSrc, Nux32f val, Nux16s* pDst, int len);
// fl(src * val) clamped to [-32768, 32767] (NaN: 32767) and converted; the
// caller has set round-to-nearest.
void ownsMulC_32f16s(const Nux32f* pSrc, Nux32f val, Nux16s* pDst, int len);
