// Bitwise operations and constant shifts: argument checks, then one kernel.
//
//   And, Or, Xor   8u, 16u, 32u   vector (_I), constant C (C_I)
//   Not            8u, 16u, 32u   XorC / XorC_I with the all-ones constant
//   LShiftC        8u, 16u, 32s   16s shares the 16u entry point (same bits)
//   RShiftC        8u, 16u        logical
//   RShiftC        16s, 32s       arithmetic
//
// The out-of-place 32u constant forms give the result of the increasing-order
// element loop even for overlapping vectors.  A count at or above the element
// width clears the destination (left shifts and unsigned right shifts) or
// leaves the sign (signed right shifts) without shifting by that count, which
// C++ and the shift instructions would not define.
#include <type_traits>

#include "arith/kernels/bitwise.h"
#include "core/checks.h"

namespace {

using nuxs::checkArgs;
using nuxs::checked;
using nuxs::checkedRun;
using nuxs::checkedTwo;

// Shifts by a count at or above the width W of T: left shifts and unsigned
// right shifts give 0, signed right shifts -1 or 0 by the sign.
template <class T>
void beyondWidth(const T* pSrc, T* pDst, int len) {
    if constexpr (std::is_signed_v<T>) {
        for (std::size_t i = 0, n = std::size_t(len); i < n; ++i) pDst[i] = T(pSrc[i] < 0 ? -1 : 0);
    } else {
        ownsZero_8u(pDst, std::size_t(len) * sizeof(T));
    }
}

template <class T, class Bits, void (*Kernel)(const T*, int, T*, int)>
NuxStatus shiftTo(const T* pSrc, int val, T* pDst, int len) {
    if (NuxStatus st = checkArgs(len, pSrc, pDst)) return st;
    if (val < 0) return nuxStsShiftErr;
    if (val >= int(8 * sizeof(T)))
        beyondWidth<Bits>(reinterpret_cast<const Bits*>(pSrc), reinterpret_cast<Bits*>(pDst), len);
    else
        Kernel(pSrc, val, pDst, len);
    return nuxStsNoErr;
}

template <class T, class Bits, void (*Kernel)(int, T*, int)>
NuxStatus shiftIn(int val, T* pSrcDst, int len) {
    if (NuxStatus st = checkArgs(len, pSrcDst)) return st;
    if (val < 0) return nuxStsShiftErr;
    if (val >= int(8 * sizeof(T)))
        beyondWidth<Bits>(reinterpret_cast<const Bits*>(pSrcDst), reinterpret_cast<Bits*>(pSrcDst), len);
    else
        Kernel(val, pSrcDst, len);
    return nuxStsNoErr;
}

}  // namespace

extern "C" {

#define NUXS_BITWISE(Op, T)                                                                              \
    NUXS_API NuxStatus nuxs##Op##_##T(const Nux##T* pSrc1, const Nux##T* pSrc2, Nux##T* pDst, int len) { \
        return checkedTwo<owns##Op##_##T>(pSrc1, pSrc2, pDst, len);                                      \
    }                                                                                                    \
    NUXS_API NuxStatus nuxs##Op##_##T##_I(const Nux##T* pSrc, Nux##T* pSrcDst, int len) {                \
        return checked<owns##Op##_##T##_I>(pSrc, pSrcDst, len);                                          \
    }                                                                                                    \
    NUXS_API NuxStatus nuxs##Op##C_##T##_I(Nux##T val, Nux##T* pSrcDst, int len) {                       \
        return checkedRun(len, [&] { owns##Op##C_##T##_I(Nux32u(val), pSrcDst, len); }, pSrcDst);        \
    }                                                                                                    \
    NUXS_API NuxStatus nuxs##Op##C_##T(const Nux##T* pSrc, Nux##T val, Nux##T* pDst, int len) {          \
        return checkedRun(len, [&] { owns##Op##C_##T(pSrc, Nux32u(val), pDst, len); }, pSrc, pDst);      \
    }

#define NUXS_BITWISE_FAMILY(Op) \
    NUXS_BITWISE(Op, 8u)        \
    NUXS_BITWISE(Op, 16u)       \
    NUXS_BITWISE(Op, 32u)

NUXS_BITWISE_FAMILY(And)
NUXS_BITWISE_FAMILY(Or)
NUXS_BITWISE_FAMILY(Xor)

NUXS_API NuxStatus nuxsNot_8u(const Nux8u* pSrc, Nux8u* pDst, int len) { return nuxsXorC_8u(pSrc, 0xFF, pDst, len); }
NUXS_API NuxStatus nuxsNot_8u_I(Nux8u* pSrcDst, int len) { return nuxsXorC_8u_I(0xFF, pSrcDst, len); }
NUXS_API NuxStatus nuxsNot_16u(const Nux16u* pSrc, Nux16u* pDst, int len) { return nuxsXorC_16u(pSrc, 0xFFFF, pDst, len); }
NUXS_API NuxStatus nuxsNot_16u_I(Nux16u* pSrcDst, int len) { return nuxsXorC_16u_I(0xFFFF, pSrcDst, len); }
NUXS_API NuxStatus nuxsNot_32u(const Nux32u* pSrc, Nux32u* pDst, int len) { return nuxsXorC_32u(pSrc, 0xFFFFFFFFu, pDst, len); }
NUXS_API NuxStatus nuxsNot_32u_I(Nux32u* pSrcDst, int len) { return nuxsXorC_32u_I(0xFFFFFFFFu, pSrcDst, len); }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattribute-alias"

// Bits is the type whose width-or-more result applies: unsigned for left
// shifts (32s included) and logical right shifts, signed for arithmetic ones.
#define NUXS_SHIFT(Dir, T, Bits)                                                                    \
    NUXS_API NuxStatus nuxs##Dir##ShiftC_##T(const Nux##T* pSrc, int val, Nux##T* pDst, int len) {  \
        return shiftTo<Nux##T, Bits, owns##Dir##ShiftC_##T>(pSrc, val, pDst, len);                  \
    }                                                                                               \
    NUXS_API NuxStatus nuxs##Dir##ShiftC_##T##_I(int val, Nux##T* pSrcDst, int len) {               \
        return shiftIn<Nux##T, Bits, owns##Dir##ShiftC_##T##_I>(val, pSrcDst, len);                 \
    }

NUXS_SHIFT(L, 8u, Nux8u)
NUXS_SHIFT(L, 16u, Nux16u)
NUXS_SHIFT(L, 32s, Nux32u)
NUXS_SHIFT(R, 8u, Nux8u)
NUXS_SHIFT(R, 16u, Nux16u)
NUXS_SHIFT(R, 16s, Nux16s)
NUXS_SHIFT(R, 32s, Nux32s)

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattribute-alias"
// A left shift gives the same bits for 16s and 16u data.
NUXS_API NuxStatus nuxsLShiftC_16s(const Nux16s*, int, Nux16s*, int) NUXS_ALIAS(nuxsLShiftC_16u);
NUXS_API NuxStatus nuxsLShiftC_16s_I(int, Nux16s*, int) NUXS_ALIAS(nuxsLShiftC_16u_I);
#pragma GCC diagnostic pop

}  // extern "C"
