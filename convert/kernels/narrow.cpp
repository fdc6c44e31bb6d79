// Integer widening (8s to 16s, 16s to 32s) and narrowing (32s to 16s, plain,
// with a rounding right shift or a saturating left shift).  Pure integer
// code: the MXCSR plays no part.
#include <emmintrin.h>

#include <cstdint>

#include "convert/kernels/convert.h"
#include "convert/kernels/shape.h"
#include "core/sfs.h"

namespace {

using namespace nuxs::convert;
using nuxs::sfs::RoundShift32;
using nuxs::sfs::roundShift32;
using std::size_t;

// Long conversions stream their blocks past the cache from this many
// remaining elements on.
constexpr size_t kStreamAboveWiden = 43691;

inline Nux16s sat16(std::int64_t v) { return Nux16s(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }


// 32s to 16s: narrowed(a, b) turns two blocks of 4 lanes into 8 results.
template <class Scalar, class Narrow>
void narrow(const Nux32s* s, Nux16s* d, size_t len, Scalar scalar, Narrow narrowed, size_t streamAbove) {
    nuxs::simd::forEach<8>(len, d, 2, [&](size_t i) { st(d + i, scalar(ld(s + i))); },
        [&](auto tag, size_t i) {
            constexpr Store S = decltype(tag)::value;
            nuxs::simd::store<S>(d + i, narrowed(loadu(s + i), loadu(s + i + 4)));
        },
        {0, streamAbove});
}

}  // namespace

void ownsConvert_8s16s(const Nux8s* s, Nux16s* d, int len) {
    nuxs::simd::forEach<16>(size_t(len), d, 2, [&](size_t i) { st(d + i, Nux16s(s[i])); },
        [&](auto tag, size_t i) {
            constexpr Store S = decltype(tag)::value;
            const __m128i v = loadu(s + i);
            nuxs::simd::store<S>(d + i, lo8to16s(v));
            nuxs::simd::store<S>(d + i + 8, hi8to16s(v));
        },
        {0, streamLarge<Nux16s>()});
}

void ownsConvert_16s32s(const Nux16s* s, Nux32s* d, int len) {
    nuxs::simd::forEach<16>(size_t(len), d, 4, [&](size_t i) { st(d + i, Nux32s(ld(s + i))); },
        [&](auto tag, size_t i) {
            constexpr Store S = decltype(tag)::value;
            const Halves a = widen16s(loadu(s + i)), b = widen16s(loadu(s + i + 8));
            nuxs::simd::store<S>(d + i, a.lo);
            nuxs::simd::store<S>(d + i + 4, a.hi);
            nuxs::simd::store<S>(d + i + 8, b.lo);
            nuxs::simd::store<S>(d + i + 12, b.hi);
        },
        {0, kStreamAboveWiden});
}

void ownsConvert_32s16s(const Nux32s* s, Nux16s* d, int len) {
    // Streaming pays only when the loads are aligned as well.
    const std::uintptr_t headBytes = (16 - (std::uintptr_t(d) & 15)) & 15;
    const bool srcAlignedAfterHead = ((std::uintptr_t(s) + 2 * headBytes) & 15) == 0;
    narrow(s, d, size_t(len), [](Nux32s v) { return sat16(v); },
           [](__m128i a, __m128i b) { return _mm_packs_epi32(a, b); },
           srcAlignedAfterHead ? kStreamAboveWiden : SIZE_MAX);
}

void ownsConvert_32s16s_NoSfs(const Nux32s* s, Nux16s* d, int len) { ownsConvert_32s16s(s, d, len); }

void ownsConvert_32s16s_RSfs(const Nux32s* s, Nux16s* d, int len, int shift) {
    const RoundShift32<true> rs(shift);
    narrow(s, d, size_t(len), [shift](Nux32s v) { return sat16(roundShift32(v, shift)); },
           [&rs](__m128i a, __m128i b) { return _mm_packs_epi32(rs(a), rs(b)); }, SIZE_MAX);
}

void ownsConvert_32s16s_LSfs(const Nux32s* s, Nux16s* d, int len, int shift) {
    // Saturating first keeps the shifted magnitude within 2^30.
    const __m128i count = _mm_cvtsi32_si128(shift);
    narrow(s, d, size_t(len),
           [shift](Nux32s v) { return sat16(std::int64_t(sat16(v)) * (std::int64_t(1) << shift)); },
           [count](__m128i a, __m128i b) {
               const __m128i p = _mm_packs_epi32(a, b);
               return _mm_packs_epi32(_mm_sll_epi32(lo16to32s(p), count), _mm_sll_epi32(hi16to32s(p), count));
           },
           SIZE_MAX);
}
