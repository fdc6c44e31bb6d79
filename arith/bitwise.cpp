// Bitwise operations and constant shifts: argument checks, then one kernel.
//
//   And, Or, Xor   8u, 16u, 32u   vector (_I), constant C (C_I)
//   Not            8u, 16u, 32u   XorC / XorC_I with the all-ones constant
//   LShiftC        8u, 16u, 32s   16s shares the 16u entry point (same bits)
//   RShiftC        8u, 16u        logical
//   RShiftC        16s, 32s       arithmetic
//
// The out-of-place 32u constant forms work in their own code: their result
// is that of the increasing-order element loop even for overlapping vectors.
// A count at or above the element width clears the destination (left shifts
// and unsigned right shifts) or leaves the sign (signed right shifts) without
// shifting by that count, which C++ and the shift instructions would not define.
#include <cstring>
#include <type_traits>

#include "arith/kernels/bitwise.h"
#include "arith/kernels/lanes.h"

namespace {

template <class T>
NuxStatus checked(const T* a, const T* b, const T* c, int len) {
    if (a == nullptr || b == nullptr || c == nullptr) return nuxStsNullPtrErr;
    return len < 1 ? nuxStsSizeErr : nuxStsNoErr;
}

struct And32 {
    static Nux32u apply(Nux32u a, Nux32u b) { return a & b; }
    static __m128i apply(__m128i a, __m128i b) { return _mm_and_si128(a, b); }
};
struct Or32 {
    static Nux32u apply(Nux32u a, Nux32u b) { return a | b; }
    static __m128i apply(__m128i a, __m128i b) { return _mm_or_si128(a, b); }
};
struct Xor32 {
    static Nux32u apply(Nux32u a, Nux32u b) { return a ^ b; }
    static __m128i apply(__m128i a, __m128i b) { return _mm_xor_si128(a, b); }
};

// pDst[i] = pSrc[i] op val in increasing order of i.  Blocks of four only when
// that order cannot be observed: the vectors do not overlap (or are the same
// vector) and the destination can reach a 16-byte boundary.
template <class Op>
NuxStatus constant32u(const Nux32u* pSrc, Nux32u val, Nux32u* pDst, int len) {
    if (NuxStatus st = checked(pSrc, pDst, pDst, len)) return st;
    const std::size_t n = std::size_t(len);
    const auto* s = reinterpret_cast<const unsigned char*>(pSrc);
    auto* d = reinterpret_cast<unsigned char*>(pDst);
    const std::uintptr_t sa = std::uintptr_t(s), da = std::uintptr_t(d), bytes = n * 4;
    const bool overlap = sa != da && sa < da + bytes && da < sa + bytes;
    const auto one = [&](std::size_t i) {
        Nux32u x;
        std::memcpy(&x, s + 4 * i, 4);
        x = Op::apply(x, val);
        std::memcpy(d + 4 * i, &x, 4);
    };
    std::size_t i = 0;
    if (!overlap && n >= 7 && (da & 3) == 0) {
        for (; (std::uintptr_t(d + 4 * i) & 15) != 0; ++i) one(i);
        const __m128i c = _mm_set1_epi32(int(val));
        if (nuxs::lanes::on16(s + 4 * i))
            for (; i + 4 <= n; i += 4) nuxs::lanes::store16<true>(d + 4 * i, Op::apply(nuxs::lanes::load16<true>(s + 4 * i), c));
        else
            for (; i + 4 <= n; i += 4) nuxs::lanes::store16<true>(d + 4 * i, Op::apply(nuxs::lanes::load16<false>(s + 4 * i), c));
    }
    for (; i < n; ++i) one(i);
    return nuxStsNoErr;
}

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
    if (NuxStatus st = checked(pSrc, pDst, pDst, len)) return st;
    if (val < 0) return nuxStsShiftErr;
    if (val >= int(8 * sizeof(T)))
        beyondWidth<Bits>(reinterpret_cast<const Bits*>(pSrc), reinterpret_cast<Bits*>(pDst), len);
    else
        Kernel(pSrc, val, pDst, len);
    return nuxStsNoErr;
}

template <class T, class Bits, void (*Kernel)(int, T*, int)>
NuxStatus shiftIn(int val, T* pSrcDst, int len) {
    if (NuxStatus st = checked(pSrcDst, pSrcDst, pSrcDst, len)) return st;
    if (val < 0) return nuxStsShiftErr;
    if (val >= int(8 * sizeof(T)))
        beyondWidth<Bits>(reinterpret_cast<const Bits*>(pSrcDst), reinterpret_cast<Bits*>(pSrcDst), len);
    else
        Kernel(val, pSrcDst, len);
    return nuxStsNoErr;
}

}  // namespace

extern "C" {

#define NUXS_BITWISE(Op, T)                                                                         \
    NUXS_API NuxStatus nuxs##Op##_##T(const Nux##T* pSrc1, const Nux##T* pSrc2, Nux##T* pDst, int len) { \
        if (NuxStatus st = checked(pSrc1, pSrc2, pDst, len)) return st;                                 \
        owns##Op##_##T(pSrc1, pSrc2, pDst, len);                                                        \
        return nuxStsNoErr;                                                                             \
    }                                                                                                   \
    NUXS_API NuxStatus nuxs##Op##_##T##_I(const Nux##T* pSrc, Nux##T* pSrcDst, int len) {               \
        if (NuxStatus st = checked(pSrc, pSrcDst, pSrcDst, len)) return st;                             \
        owns##Op##_##T##_I(pSrc, pSrcDst, len);                                                         \
        return nuxStsNoErr;                                                                             \
    }                                                                                                   \
    NUXS_API NuxStatus nuxs##Op##C_##T##_I(Nux##T val, Nux##T* pSrcDst, int len) {                      \
        if (NuxStatus st = checked(pSrcDst, pSrcDst, pSrcDst, len)) return st;                          \
        owns##Op##C_##T##_I(Nux32u(val), pSrcDst, len);                                                 \
        return nuxStsNoErr;                                                                             \
    }

#define NUXS_BITWISE_C(Op, T)                                                                  \
    NUXS_API NuxStatus nuxs##Op##C_##T(const Nux##T* pSrc, Nux##T val, Nux##T* pDst, int len) { \
        if (NuxStatus st = checked(pSrc, pDst, pDst, len)) return st;                          \
        owns##Op##C_##T(pSrc, Nux32u(val), pDst, len);                                         \
        return nuxStsNoErr;                                                                    \
    }

#define NUXS_BITWISE_FAMILY(Op)                                                                   \
    NUXS_BITWISE(Op, 8u)                                                                      \
    NUXS_BITWISE(Op, 16u)                                                                    \
    NUXS_BITWISE(Op, 32u)                                                                    \
    NUXS_BITWISE_C(Op, 8u)                                                                        \
    NUXS_BITWISE_C(Op, 16u)                                                                       \
    NUXS_API NuxStatus nuxs##Op##C_32u(const Nux32u* pSrc, Nux32u val, Nux32u* pDst, int len) {   \
        return constant32u<Op##32>(pSrc, val, pDst, len);                                         \
    }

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
