// Bitwise AND, OR and XOR of 8u, 16u and 32u vectors with a vector or a
// constant (replicated once per call over a register), and the constant
// shifts.
#include "arith/kernels/bitwise.h"

#include <cstdint>
#include <cstring>

#include "arith/kernels/lanes.h"
#include "core/simd.h"

namespace {

using nuxs::arith::binary;
using nuxs::arith::unary;

struct AndOp {
    static Nux32u apply(Nux32u a, Nux32u b) { return a & b; }
    static __m128i apply(__m128i a, __m128i b) { return _mm_and_si128(a, b); }
};
struct OrOp {
    static Nux32u apply(Nux32u a, Nux32u b) { return a | b; }
    static __m128i apply(__m128i a, __m128i b) { return _mm_or_si128(a, b); }
};
struct XorOp {
    static Nux32u apply(Nux32u a, Nux32u b) { return a ^ b; }
    static __m128i apply(__m128i a, __m128i b) { return _mm_xor_si128(a, b); }
};

template <std::size_t Elem>
inline __m128i splat(Nux32u val) {
    if constexpr (Elem == 1) return _mm_set1_epi8(char(val & 0xFF));
    else if constexpr (Elem == 2) return _mm_set1_epi16(short(val & 0xFFFF));
    else return _mm_set1_epi32(int(val));
}

template <std::size_t Elem, class Op>
inline void withConstant(const void* s, Nux32u val, void* d, int len) {
    const __m128i c = splat<Elem>(val);
    unary<Elem>(s, d, std::size_t(len), [c](__m128i x) { return Op::apply(x, c); });
}

// pDst[i] = pSrc[i] op val in increasing order of i.  Blocks only when that
// order cannot be observed: the vectors do not overlap, or are the same vector.
template <class Op>
void constant32u(const Nux32u* pSrc, Nux32u val, Nux32u* pDst, int len) {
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
    if (overlap) {
        for (std::size_t i = 0; i < n; ++i) one(i);
        return;
    }
    const __m128i c = _mm_set1_epi32(int(val));
    nuxs::simd::forEach<4>(
        n, d, 4, one,
        [&](auto tag, std::size_t i) {
            nuxs::simd::store<decltype(tag)::value>(d + 4 * i, Op::apply(nuxs::simd::load<false>(s + 4 * i), c));
        },
        {7});
}

template <std::size_t Elem, class Op>
inline void withVector(const void* a, const void* b, void* d, int len) {
    binary<Elem>(a, b, d, std::size_t(len), [](__m128i x, __m128i y) { return Op::apply(x, y); });
}

}  // namespace

#define NUXS_BITWISE_KERNELS(Name)                                                                                  \
    void owns##Name##C_8u_I(Nux32u v, Nux8u* p, int n) { withConstant<1, Name##Op>(p, v, p, n); }                    \
    void owns##Name##C_8u(const Nux8u* s, Nux32u v, Nux8u* d, int n) { withConstant<1, Name##Op>(s, v, d, n); }      \
    void owns##Name##_8u_I(const Nux8u* s, Nux8u* p, int n) { withVector<1, Name##Op>(p, s, p, n); }                 \
    void owns##Name##_8u(const Nux8u* a, const Nux8u* b, Nux8u* d, int n) { withVector<1, Name##Op>(a, b, d, n); }  \
    void owns##Name##C_16u_I(Nux32u v, Nux16u* p, int n) { withConstant<2, Name##Op>(p, v, p, n); }                  \
    void owns##Name##C_16u(const Nux16u* s, Nux32u v, Nux16u* d, int n) { withConstant<2, Name##Op>(s, v, d, n); }   \
    void owns##Name##_16u_I(const Nux16u* s, Nux16u* p, int n) { withVector<2, Name##Op>(p, s, p, n); }              \
    void owns##Name##_16u(const Nux16u* a, const Nux16u* b, Nux16u* d, int n) { withVector<2, Name##Op>(a, b, d, n); } \
    void owns##Name##C_32u_I(Nux32u v, Nux32u* p, int n) { withConstant<4, Name##Op>(p, v, p, n); }                  \
    void owns##Name##C_32u(const Nux32u* s, Nux32u v, Nux32u* d, int n) { constant32u<Name##Op>(s, v, d, n); }       \
    void owns##Name##_32u_I(const Nux32u* s, Nux32u* p, int n) { withVector<4, Name##Op>(p, s, p, n); }              \
    void owns##Name##_32u(const Nux32u* a, const Nux32u* b, Nux32u* d, int n) { withVector<4, Name##Op>(a, b, d, n); }

NUXS_BITWISE_KERNELS(And)
NUXS_BITWISE_KERNELS(Or)
NUXS_BITWISE_KERNELS(Xor)
#undef NUXS_BITWISE_KERNELS

// ---- shifts -------------------------------------------------------------------
//
// The count is known only at run time.  The register-count shift forms take
// two micro-operations on current processors, a 16-bit multiply one, so the
// 16-bit lanes (8u data included) shift by multiplying: x << s is the low
// half of x * 2^s, and x >> s the high half of x * 2^(16-s), unsigned for
// logical and signed for arithmetic shifts (2^(16-s) fits a signed lane from
// s = 2 on; s = 1 uses the immediate form).  32-bit lanes shift by register.

namespace {

enum class Shift { Left8, Right8, Left16, Right16, RightArith16, Left32, RightArith32 };

template <std::size_t Elem, class Op>
inline void lanesOf(const void* s, void* d, int len, Op op) {
    unary<Elem>(s, d, std::size_t(len), op);
}

template <Shift K>
inline void shift(const void* s, void* d, int len, int count) {
    if constexpr (K == Shift::Left8 || K == Shift::Right8) {
        // 16-bit lanes, then the bits that crossed from the neighbouring byte cleared.
        const unsigned m = K == Shift::Left8 ? (0xFFu << count) & 0xFFu : 0xFFu >> count;
        const __m128i mask = _mm_set1_epi8(char(m));
        if (K == Shift::Left8) {
            const __m128i f = _mm_set1_epi16(short(1 << count));
            lanesOf<1>(s, d, len, [f, mask](__m128i x) { return _mm_and_si128(_mm_mullo_epi16(x, f), mask); });
        } else if (count == 0) {
            lanesOf<1>(s, d, len, [](__m128i x) { return x; });
        } else {
            const __m128i f = _mm_set1_epi16(short(1 << (16 - count)));
            lanesOf<1>(s, d, len, [f, mask](__m128i x) { return _mm_and_si128(_mm_mulhi_epu16(x, f), mask); });
        }
    } else if constexpr (K == Shift::Left16) {
        const __m128i f = _mm_set1_epi16(short(1 << count));
        lanesOf<2>(s, d, len, [f](__m128i x) { return _mm_mullo_epi16(x, f); });
    } else if constexpr (K == Shift::Right16 || K == Shift::RightArith16) {
        if (count == 0) {
            lanesOf<2>(s, d, len, [](__m128i x) { return x; });
        } else if (K == Shift::RightArith16 && count == 1) {
            lanesOf<2>(s, d, len, [](__m128i x) { return _mm_srai_epi16(x, 1); });
        } else {
            const __m128i f = _mm_set1_epi16(short(1 << (16 - count)));
            if constexpr (K == Shift::Right16)
                lanesOf<2>(s, d, len, [f](__m128i x) { return _mm_mulhi_epu16(x, f); });
            else
                lanesOf<2>(s, d, len, [f](__m128i x) { return _mm_mulhi_epi16(x, f); });
        }
    } else {
        const __m128i c = _mm_cvtsi32_si128(count);
        if constexpr (K == Shift::Left32)
            lanesOf<4>(s, d, len, [c](__m128i x) { return _mm_sll_epi32(x, c); });
        else
            lanesOf<4>(s, d, len, [c](__m128i x) { return _mm_sra_epi32(x, c); });
    }
}

}  // namespace

#define NUXS_SHIFT_KERNELS(Dir, T, Kind)                                                                     \
    void owns##Dir##ShiftC_##T##_I(int v, Nux##T* p, int n) { shift<Shift::Kind>(p, p, n, v); }          \
    void owns##Dir##ShiftC_##T(const Nux##T* s, int v, Nux##T* d, int n) { shift<Shift::Kind>(s, d, n, v); }

NUXS_SHIFT_KERNELS(L, 8u, Left8)
NUXS_SHIFT_KERNELS(L, 16u, Left16)
NUXS_SHIFT_KERNELS(L, 32s, Left32)
NUXS_SHIFT_KERNELS(R, 8u, Right8)
NUXS_SHIFT_KERNELS(R, 16u, Right16)
NUXS_SHIFT_KERNELS(R, 16s, RightArith16)
NUXS_SHIFT_KERNELS(R, 32s, RightArith32)
#undef NUXS_SHIFT_KERNELS
