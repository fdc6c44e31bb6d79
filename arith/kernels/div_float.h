// Floating-point division: the exact element routes, the block routines and
// the pieces the integer divisions reuse (route choice by length and
// alignment, the reciprocal estimate with its Newton step, the reach of that
// estimate and the zero test of complex blocks).
//
// Element routes divide exactly (complex ones in double precision), give a
// zero divisor (+0 or -0; complex: both parts) the values +Inf, -Inf or the
// default NaN by the dividend's sign (complex: part by part) and return 6 when
// they met one, else 0; a count below 1 does nothing.  Block routines take a
// whole number of blocks; the aligned ones (A32, VecA) need 16-byte aligned
// pointers.  Div: the first source is the divisor, dst = src2 / src1.
#pragma once

#include <emmintrin.h>
#include <pmmintrin.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include <nuxs.h>

// ---- element routes ------------------------------------------------------------
int ownsDivSafe_32f(const Nux32f* pSrc1, const Nux32f* pSrc2, Nux32f* pDst, int len);
int ownsDivSafe_64f(const Nux64f* pSrc1, const Nux64f* pSrc2, Nux64f* pDst, int len);
int ownsDivSafe_32fc(const Nux32fc* pSrc1, const Nux32fc* pSrc2, Nux32fc* pDst, int len);
int ownsDivSafe_64fc(const Nux64fc* pSrc1, const Nux64fc* pSrc2, Nux64fc* pDst, int len);
// dst = value / src; a zero element gives +-Inf by the sign of value (NaN for a zero or NaN value).
int ownsDivCRevSafe_32f(Nux32f value, const Nux32f* pSrc, Nux32f* pDst, int len);
// dst = src / (re, im) for a nonzero constant: n = re^2 + im^2 in single,
// 1/n in double, numerators in single, products in double.  Returns 0.
int ownsDivCSafe_32fc(Nux32f re, Nux32f im, const Nux32fc* pSrc, Nux32fc* pDst, int len);
// The same entirely in double precision.
int ownsDivCSafe_64fc(Nux64f re, Nux64f im, const Nux64fc* pSrc, Nux64fc* pDst, int len);

// ---- block routines (len a multiple of the block) ----------------------------------
// 32f, blocks of 8: estimate route; blocks with a divisor outside the estimate's reach exact.
int ownsDiv_32f_A32(const Nux32f* pSrc1, const Nux32f* pSrc2, Nux32f* pDst, int len);
int ownsDiv_32f_U(const Nux32f* pSrc1, const Nux32f* pSrc2, Nux32f* pDst, int len);
// 64f, blocks of 4: IEEE divisions, the same bits as the element route.
int ownsDiv_64f_A32(const Nux64f* pSrc1, const Nux64f* pSrc2, Nux64f* pDst, int len);
int ownsDiv_64f_U(const Nux64f* pSrc1, const Nux64f* pSrc2, Nux64f* pDst, int len);
// 32fc, blocks of 4: estimate of 1/n in single precision.
int ownsDiv_32fc_VecA(const Nux32fc* pSrc1, const Nux32fc* pSrc2, Nux32fc* pDst, int len);
int ownsDiv_32fc_VecB(const Nux32fc* pSrc1, const Nux32fc* pSrc2, Nux32fc* pDst, int len);
// 64fc, blocks of 2: numerators divided by n.
int ownsDiv_64fc_VecA(const Nux64fc* pSrc1, const Nux64fc* pSrc2, Nux64fc* pDst, int len);
int ownsDiv_64fc_VecB(const Nux64fc* pSrc1, const Nux64fc* pSrc2, Nux64fc* pDst, int len);
// Complex constant divisors (not both parts zero): 1/n once by a true division.
int ownsDivC_32fc_VecA(Nux32f re, Nux32f im, const Nux32fc* pSrc, Nux32fc* pDst, int len);
int ownsDivC_32fc_VecB(Nux32f re, Nux32f im, const Nux32fc* pSrc, Nux32fc* pDst, int len);
int ownsDivC_64fc_VecA(Nux64f re, Nux64f im, const Nux64fc* pSrc, Nux64fc* pDst, int len);
int ownsDivC_64fc_VecB(Nux64f re, Nux64f im, const Nux64fc* pSrc, Nux64fc* pDst, int len);
// value / src over a multiple of 8 elements: exact head to a 16-byte boundary
// when source and destination share one, estimate blocks of 4, exact tail.
int ownsDivCRev_32f_Vec(Nux32f value, const Nux32f* pSrc, Nux32f* pDst, int len);

// ---- first-level routines: any len >= 1, routes by length and alignment ------------
int ownsDiv_32f(const Nux32f* pSrc1, const Nux32f* pSrc2, Nux32f* pDst, int len);
int ownsDiv_64f(const Nux64f* pSrc1, const Nux64f* pSrc2, Nux64f* pDst, int len);
int ownsDiv_32fc(const Nux32fc* pSrc1, const Nux32fc* pSrc2, Nux32fc* pDst, int len);
int ownsDiv_64fc(const Nux64fc* pSrc1, const Nux64fc* pSrc2, Nux64fc* pDst, int len);
int ownsDivC_32fc(Nux32f re, Nux32f im, const Nux32fc* pSrc, Nux32fc* pDst, int len);
int ownsDivC_64fc(Nux64f re, Nux64f im, const Nux64fc* pSrc, Nux64fc* pDst, int len);
// Below 16 elements exact; then the first len rounded down to 8 through the
// block routine and the rest exact.  value is nonzero.
int ownsDivCRev_32f(Nux32f value, const Nux32f* pSrc, Nux32f* pDst, int len);

namespace nuxs::arith {

constexpr int kZeroDivisor = 6;  // the warning of a zero divisor

// The quotient of a zero divisor: +Inf, -Inf, or the default NaN for a zero
// or NaN dividend.
inline float zeroQuotient(float y) {
    if (y > 0.0f) return __builtin_inff();
    if (y < 0.0f) return -__builtin_inff();
    return __builtin_bit_cast(float, 0xFFC00000u);
}
inline double zeroQuotient(double y) {
    if (y > 0.0) return __builtin_inf();
    if (y < 0.0) return -__builtin_inf();
    return __builtin_bit_cast(double, 0xFFF8000000000000ull);
}

// ---- the route of a division by length and alignment --------------------------------
// From `threshold` elements on: all pointers 32-byte aligned, the aligned
// block routine from the start; when `coAligned` is allowed, the first pointer
// is aligned to the element size and all pointers share one offset modulo 32,
// the element route up to the 32-byte boundary and the aligned block routine
// after it; otherwise the unaligned block routine from the start.  The element
// route takes whatever the blocks leave.
struct Plan {
    enum Kind { Element, Aligned, Unaligned } kind;
    std::size_t head;  // elements before the blocks
    std::size_t body;  // elements in whole blocks
};

inline Plan plan(std::size_t len, std::size_t threshold, std::size_t block, std::size_t elemBytes, bool coAligned,
                 std::initializer_list<const void*> ptrs) {
    if (len < threshold) return {Plan::Element, len, 0};
    bool allAligned = true, sameOffset = true;
    const std::uintptr_t off = std::uintptr_t(*ptrs.begin()) & 31;
    for (const void* p : ptrs) {
        allAligned &= (std::uintptr_t(p) & 31) == 0;
        sameOffset &= (std::uintptr_t(p) & 31) == off;
    }
    if (allAligned) return {Plan::Aligned, 0, len / block * block};
    if (coAligned && sameOffset && off % elemBytes == 0) {
        const std::size_t head = (32 - off) / elemBytes;
        if (head > len) return {Plan::Element, len, 0};
        return {Plan::Aligned, head, (len - head) / block * block};
    }
    return {Plan::Unaligned, 0, len / block * block};
}

// Runs a plan: elem(first, count), aligned(first, count) and
// unaligned(first, count) return 6 or 0; the result is 6 if any did.
template <class Elem, class AlignedBlocks, class UnalignedBlocks>
inline int run(const Plan& p, std::size_t len, Elem&& elem, AlignedBlocks&& aligned, UnalignedBlocks&& unaligned) {
    if (p.kind == Plan::Element) return elem(std::size_t(0), len);
    int st = p.head ? elem(std::size_t(0), p.head) : 0;
    if (p.body) st |= p.kind == Plan::Aligned ? aligned(p.head, p.body) : unaligned(p.head, p.body);
    const std::size_t rest = p.head + p.body;
    if (rest < len) st |= elem(rest, len - rest);
    return st ? kZeroDivisor : 0;
}

// ---- the reciprocal estimate ---------------------------------------------------------
// r1 = (r + r) - (x*r)*r from the processor's 12-bit estimate r of 1/x, every
// step rounded to single precision.
inline __m128 rcpNewton(__m128 x) {
    const __m128 r = _mm_rcp_ps(x);
    return _mm_sub_ps(_mm_add_ps(r, r), _mm_mul_ps(_mm_mul_ps(x, r), r));
}

// The same, and in `held` all-ones lanes where the estimate held.  Wherever
// the estimate serves, x*r lies within 2^-11 of 1; zeros, subnormals,
// infinities and NaNs (x*r is NaN or infinite) and divisors whose reciprocal
// the estimate flushes to zero (x*r = 0) put it outside (0.5, 2).  The test
// costs two integer operations on a product the Newton step forms anyway.
inline __m128 rcpNewton(__m128 x, __m128& held) {
    const __m128 r = _mm_rcp_ps(x);
    const __m128 u = _mm_mul_ps(x, r);
    // bits(u) in (0x3F000000, 0x40000000), biased so that one signed compare decides.
    const __m128i w = _mm_add_epi32(_mm_castps_si128(u), _mm_set1_epi32(0x40FFFFFF));
    held = _mm_castsi128_ps(_mm_cmplt_epi32(w, _mm_set1_epi32(int(0x80FFFFFFu))));
    return _mm_sub_ps(_mm_add_ps(r, r), _mm_mul_ps(u, r));
}
inline bool allHeld(__m128 held) { return _mm_movemask_ps(held) == 0xF; }
inline bool allHeld(__m128 h0, __m128 h1) { return _mm_movemask_ps(_mm_and_ps(h0, h1)) == 0xF; }

// The zero test of a complex block: true when some divisor has a zero real
// part and some divisor (the same or another) a zero imaginary part.
// `zeroLanes` has bit 2k set for a zero real part and bit 2k+1 for a zero
// imaginary part (the lane order of interleaved complex data).
inline bool complexBlockHasZeros(unsigned zeroLanes) {
    return (zeroLanes & 0x55555555u) != 0 && (zeroLanes & 0xAAAAAAAAu) != 0;
}

}  // namespace nuxs::arith
