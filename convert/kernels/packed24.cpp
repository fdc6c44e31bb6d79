// Kernels of the packed three-byte integers (24s, 24u): widening to 32s, 32u
// and 32f, and narrowing from 32s, 32u (plain, rounding right shift,
// saturating left shift) and 32f (always to nearest).  No kernel reads or
// writes a byte outside the 3 * len bytes of the packed vector.
#include <emmintrin.h>

#include <cstdint>
#include <type_traits>

#include "convert/kernels/convert.h"
#include "convert/kernels/shape.h"
#include "core/fpu.h"
#include "core/sfs.h"
#include "core/simd.h"

namespace {

using namespace nuxs::convert;
using nuxs::sfs::RoundShift32;
using nuxs::sfs::roundShift32;
using nuxs::sfs::roundShift32u;
using std::int32_t;
using std::size_t;
using std::uint32_t;

constexpr int32_t kMin24 = -8388608, kMax24 = 8388607;
constexpr uint32_t kMaxU24 = 16777215;

// ---- widening --------------------------------------------------------------------
template <bool Signed>
inline int32_t read24(const Nux8u* p) {
    const uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
    return Signed ? int32_t(v << 8) >> 8 : int32_t(v);
}

// Elements i..i+3 from the 16 bytes that start one byte before element i:
// the 32-bit words at byte offsets 0, 3, 6 and 9 hold each element in their
// upper three bytes.
template <bool Signed>
inline __m128i unpack4(const Nux8u* elementI) {
    const __m128i v = loadu(elementI - 1);
    const __m128i ab = _mm_unpacklo_epi32(v, _mm_srli_si128(v, 3));
    const __m128i cd = _mm_unpacklo_epi32(_mm_srli_si128(v, 6), _mm_srli_si128(v, 9));
    const __m128i w = _mm_unpacklo_epi64(ab, cd);
    return Signed ? _mm_srai_epi32(w, 8) : _mm_srli_epi32(w, 8);
}

// Element 0 and the last element go alone: a block starting one byte before
// its first element and reading 16 bytes needs an element before it and one
// after it.  vector(tag, lanes, dst) stores 4 converted lanes.
template <bool Signed, class D, class Scalar, class Vector>
void widen(const Nux8u* s, D* d, size_t len, Scalar scalar, Vector vector) {
    st(d, scalar(read24<Signed>(s)));
    if (len == 1) return;
    const size_t inner = len - 2;  // elements 1 .. len-2
    const Nux8u* s1 = s + 3;
    D* d1 = d + 1;
    nuxs::simd::forEach<8>(inner, d1, sizeof(D), [&](size_t i) { st(d1 + i, scalar(read24<Signed>(s1 + 3 * i))); },
        [&](auto tag, size_t i) {
            vector(tag, unpack4<Signed>(s1 + 3 * i), d1 + i);
            vector(tag, unpack4<Signed>(s1 + 3 * i + 12), d1 + i + 4);
        });
    st(d + len - 1, scalar(read24<Signed>(s + 3 * (len - 1))));
}

// ---- narrowing ---------------------------------------------------------------------
inline void write24(Nux8u* p, uint32_t v) {
    p[0] = Nux8u(v);
    p[1] = Nux8u(v >> 8);
    p[2] = Nux8u(v >> 16);
}

// The low three bytes of 4 lanes, packed into the low 12 bytes.
inline __m128i pack4(__m128i v) {
    const __m128i lo3 = _mm_set_epi32(0, 0x00ffffff, 0, 0x00ffffff);
    const __m128i hi3 = _mm_set_epi32(0x0000ffff, int(0xff000000), 0x0000ffff, int(0xff000000));
    // Per 64-bit half: element 2k in bytes 0-2, element 2k+1 in bytes 3-5.
    const __m128i w = _mm_or_si128(_mm_and_si128(v, lo3), _mm_and_si128(_mm_srli_epi64(v, 8), hi3));
    const __m128i first6 = _mm_set_epi32(0, 0, 0x0000ffff, -1);
    return _mm_or_si128(_mm_and_si128(w, first6), _mm_andnot_si128(first6, _mm_srli_si128(w, 2)));
}

// 8 elements (two blocks of 4 lanes) into 24 bytes with a 16-byte and an
// 8-byte store.
inline void store8x24(Nux8u* p, __m128i a, __m128i b) {
    const __m128i pa = pack4(a), pb = pack4(b);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_or_si128(pa, _mm_slli_si128(pb, 12)));
    store64(p + 16, _mm_srli_si128(pb, 4));
}

// lanes(src + i) gives 4 results as 32-bit lanes; scalar(v) one result.
template <class S, class Scalar, class Lanes>
void narrow24(const S* s, Nux8u* d, size_t len, Scalar scalar, Lanes lanes) {
    nuxs::simd::forEach<8>(len, s, sizeof(S), [&](size_t i) { write24(d + 3 * i, uint32_t(scalar(ld(s + i)))); },
        [&](auto, size_t i) { store8x24(d + 3 * i, lanes(s + i), lanes(s + i + 4)); });
}

inline int32_t sat24(int64_t v) { return int32_t(v < kMin24 ? kMin24 : v > kMax24 ? kMax24 : v); }
inline uint32_t satU24(uint64_t v) { return uint32_t(v > kMaxU24 ? kMaxU24 : v); }

inline __m128i sat24(__m128i v) {
    return nuxs::simd::max32(nuxs::simd::min32(v, _mm_set1_epi32(kMax24)), _mm_set1_epi32(kMin24));
}
// Unsigned lanes above 2^24 - 1 to 2^24 - 1.
inline __m128i satU24(__m128i v) {
    const __m128i fits = _mm_cmpeq_epi32(_mm_srli_epi32(v, 24), _mm_setzero_si128());
    return nuxs::simd::select(fits, v, _mm_set1_epi32(int(kMaxU24)));
}

// The saturation of the signed (24s) or unsigned (24u) form, of one value
// and of 32-bit lanes, and its rounded right shift of one value.
template <bool Signed>
struct To24 {
    using T = std::conditional_t<Signed, Nux32s, Nux32u>;
    static auto sat(T v) {
        if constexpr (Signed)
            return sat24(v);
        else
            return satU24(v);
    }
    static __m128i sat(__m128i v) { return Signed ? sat24(v) : satU24(v); }
    static T shifted(T v, int n) {
        if constexpr (Signed)
            return roundShift32(v, n);
        else
            return roundShift32u(v, n);
    }
};

// 32-bit integers saturated to 24 bits, as they are or rounded after a right
// shift (ties to even).
template <bool Signed>
void narrowInts(const typename To24<Signed>::T* pSrc, Nux8u* pDst, int len) {
    using N = To24<Signed>;
    narrow24(pSrc, pDst, size_t(len), [](typename N::T v) { return N::sat(v); },
             [](const typename N::T* p) { return N::sat(loadu(p)); });
}
template <bool Signed>
void narrowIntsShifted(const typename To24<Signed>::T* pSrc, Nux8u* pDst, int len, int shift) {
    using N = To24<Signed>;
    const RoundShift32<Signed> rs(shift);
    narrow24(pSrc, pDst, size_t(len), [shift](typename N::T v) { return N::sat(N::shifted(v, shift)); },
             [&rs](const typename N::T* p) { return N::sat(rs(loadu(p))); });
}

// Floats to nearest integers, the caller's rounding field cleared for the
// call when it is not nearest (the caller's whole MXCSR is reloaded then).
template <bool Signed, bool Scaled>
__attribute__((noinline)) void floatTo24(const Nux32f* s, Nux8u* d, size_t len, float factor) {
    const __m128 lo = _mm_set1_ps(Signed ? -8388608.0f : 0.0f);
    const __m128 hi = _mm_set1_ps(Signed ? 8388607.0f : 16777215.0f);
    const __m128 m = _mm_set1_ps(factor);
    auto lanes = [&](const float* p) {
        __m128 v = _mm_loadu_ps(p);
        if (Scaled) v = _mm_mul_ps(v, m);
        // The lower limit first: the packed maximum returns it for a NaN.
        return _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(v, lo), hi));
    };
    auto one = [&](float x) {
        __m128 v = _mm_set_ss(x);
        if (Scaled) v = _mm_mul_ss(v, m);
        return _mm_cvtss_si32(_mm_min_ss(_mm_max_ss(v, lo), hi));
    };
    narrow24(s, d, len, one, lanes);
}

template <bool Signed>
void floatTo24(const Nux32f* s, Nux8u* d, int len, int sf, bool scaled) {
    const nuxs::RoundModeScope nearest(nuxs::kMxcsrNearest);
    if (!scaled) {
        floatTo24<Signed, false>(s, d, size_t(len), 1.0f);
        return;
    }
    const int k = sf < -127 ? -127 : sf > 126 ? 126 : sf;
    floatTo24<Signed, true>(s, d, size_t(len), nuxsBits<float>(uint32_t(127 - k) << 23));
}

}  // namespace

// ---- widening ---------------------------------------------------------------------------
void ownsConvert_24s32s(const Nux8u* pSrc, Nux32s* pDst, int len) {
    widen<true>(pSrc, pDst, size_t(len), [](int32_t v) { return v; },
                [](auto tag, __m128i v, Nux32s* p) { nuxs::simd::store<decltype(tag)::value>(p, v); });
}
void ownsConvert_24u32u(const Nux8u* pSrc, Nux32u* pDst, int len) {
    widen<false>(pSrc, pDst, size_t(len), [](int32_t v) { return Nux32u(v); },
                 [](auto tag, __m128i v, Nux32u* p) { nuxs::simd::store<decltype(tag)::value>(p, v); });
}
void ownsConvert_24s32f(const Nux8u* pSrc, Nux32f* pDst, int len) {
    widen<true>(pSrc, pDst, size_t(len), [](int32_t v) { return float(v); },
                [](auto tag, __m128i v, Nux32f* p) { nuxs::simd::store<decltype(tag)::value>(p, _mm_cvtepi32_ps(v)); });
}
void ownsConvert_24u32f(const Nux8u* pSrc, Nux32f* pDst, int len) {
    widen<false>(pSrc, pDst, size_t(len), [](int32_t v) { return float(v); },
                 [](auto tag, __m128i v, Nux32f* p) { nuxs::simd::store<decltype(tag)::value>(p, _mm_cvtepi32_ps(v)); });
}

// ---- narrowing from integers ----------------------------------------------------------------
void ownsConvert_32s24s(const Nux32s* pSrc, Nux8u* pDst, int len) { narrowInts<true>(pSrc, pDst, len); }
void ownsConvert_32s24s_RSfs(const Nux32s* pSrc, Nux8u* pDst, int len, int shift) {
    narrowIntsShifted<true>(pSrc, pDst, len, shift);
}

void ownsConvert_32s24s_LSfs(const Nux32s* pSrc, Nux8u* pDst, int len, int shift) {
    // Compared with the bounds shifted down first, so the shift never overflows.
    const int32_t hi = kMax24 >> shift, lo = kMin24 >> shift;
    const __m128i vhi = _mm_set1_epi32(hi), vlo = _mm_set1_epi32(lo);
    const __m128i count = _mm_cvtsi32_si128(shift);
    narrow24(pSrc, pDst, size_t(len),
             [=](Nux32s v) { return v > hi ? kMax24 : v <= lo ? kMin24 : int32_t(uint32_t(v) << shift); },
             [=](const Nux32s* p) {
                 const __m128i v = loadu(p);
                 const __m128i over = _mm_cmpgt_epi32(v, vhi);
                 const __m128i under = _mm_cmpgt_epi32(_mm_add_epi32(vlo, _mm_set1_epi32(1)), v);
                 __m128i r = nuxs::simd::select(over, _mm_set1_epi32(kMax24), _mm_sll_epi32(v, count));
                 return nuxs::simd::select(under, _mm_set1_epi32(kMin24), r);
             });
}

void ownsConvert_32u24u(const Nux32u* pSrc, Nux8u* pDst, int len) { narrowInts<false>(pSrc, pDst, len); }
void ownsConvert_32u24u_RSfs(const Nux32u* pSrc, Nux8u* pDst, int len, int shift) {
    narrowIntsShifted<false>(pSrc, pDst, len, shift);
}

void ownsConvert_32u24u_LSfs(const Nux32u* pSrc, Nux8u* pDst, int len, int shift) {
    const uint32_t hi = kMaxU24 >> shift;
    const __m128i flip = _mm_set1_epi32(int(0x80000000u));
    const __m128i vhi = _mm_xor_si128(_mm_set1_epi32(int(hi)), flip);
    const __m128i count = _mm_cvtsi32_si128(shift);
    narrow24(pSrc, pDst, size_t(len), [=](Nux32u v) { return v > hi ? kMaxU24 : v << shift; },
             [=](const Nux32u* p) {
                 const __m128i v = loadu(p);
                 const __m128i over = _mm_cmpgt_epi32(_mm_xor_si128(v, flip), vhi);  // unsigned v > hi
                 return nuxs::simd::select(over, _mm_set1_epi32(int(kMaxU24)), _mm_sll_epi32(v, count));
             });
}

// ---- narrowing from single precision -----------------------------------------------------------
void ownsConvert_32f24s(const Nux32f* pSrc, Nux8u* pDst, int len) { floatTo24<true>(pSrc, pDst, len, 0, false); }
void ownsConvert_32f24u(const Nux32f* pSrc, Nux8u* pDst, int len) { floatTo24<false>(pSrc, pDst, len, 0, false); }
void ownsConvert_32f24s_Sfs(const Nux32f* pSrc, Nux8u* pDst, int len, int scaleFactor) {
    floatTo24<true>(pSrc, pDst, len, scaleFactor, true);
}
void ownsConvert_32f24u_Sfs(const Nux32f* pSrc, Nux8u* pDst, int len, int scaleFactor) {
    floatTo24<false>(pSrc, pDst, len, scaleFactor, true);
}
