// Kernels of the bitwise operations and the constant shifts (lengths >= 1,
// checked by the callers; a source may be its own destination).  The
// constant of the bitwise kernels arrives zero-extended to 32 bits; the shift
// kernels take a count from 0 to the element width minus one.  The
// out-of-place 32u constant forms give the result of the increasing-order
// element loop even for overlapping vectors.
#pragma once

#include "core/own.h"

#define NUXS_BITWISE_KERNEL_DECLS(Op)                                                   \
    void owns##Op##C_8u_I(Nux32u val, Nux8u* pSrcDst, int len);                        \
    void owns##Op##C_8u(const Nux8u* pSrc, Nux32u val, Nux8u* pDst, int len);          \
    void owns##Op##_8u_I(const Nux8u* pSrc, Nux8u* pSrcDst, int len);                  \
    void owns##Op##_8u(const Nux8u* pSrc1, const Nux8u* pSrc2, Nux8u* pDst, int len);  \
    void owns##Op##C_16u_I(Nux32u val, Nux16u* pSrcDst, int len);                      \
    void owns##Op##C_16u(const Nux16u* pSrc, Nux32u val, Nux16u* pDst, int len);       \
    void owns##Op##_16u_I(const Nux16u* pSrc, Nux16u* pSrcDst, int len);               \
    void owns##Op##_16u(const Nux16u* pSrc1, const Nux16u* pSrc2, Nux16u* pDst, int len); \
    void owns##Op##C_32u_I(Nux32u val, Nux32u* pSrcDst, int len);                      \
    void owns##Op##C_32u(const Nux32u* pSrc, Nux32u val, Nux32u* pDst, int len);       \
    void owns##Op##_32u_I(const Nux32u* pSrc, Nux32u* pSrcDst, int len);               \
    void owns##Op##_32u(const Nux32u* pSrc1, const Nux32u* pSrc2, Nux32u* pDst, int len);

NUXS_BITWISE_KERNEL_DECLS(And)
NUXS_BITWISE_KERNEL_DECLS(Or)
NUXS_BITWISE_KERNEL_DECLS(Xor)
#undef NUXS_BITWISE_KERNEL_DECLS

#define NUXS_SHIFT_KERNEL_DECLS(Dir, T)                             \
    void owns##Dir##ShiftC_##T##_I(int val, Nux##T* pSrcDst, int len); \
    void owns##Dir##ShiftC_##T(const Nux##T* pSrc, int val, Nux##T* pDst, int len);

NUXS_SHIFT_KERNEL_DECLS(L, 8u)
NUXS_SHIFT_KERNEL_DECLS(L, 16u)
NUXS_SHIFT_KERNEL_DECLS(L, 32s)
NUXS_SHIFT_KERNEL_DECLS(R, 8u)
NUXS_SHIFT_KERNEL_DECLS(R, 16u)
NUXS_SHIFT_KERNEL_DECLS(R, 16s)
NUXS_SHIFT_KERNEL_DECLS(R, 32s)
#undef NUXS_SHIFT_KERNEL_DECLS
