// Kernels of the integer filters on 16-bit data (firx/kernels/madd16.h).
//
// Every product is exact (16 by 16 bits) and every pair sum of the
// multiply-add is exact modulo 2^32 (its one overflow, two products of
// -32768*-32768, gives 2^31 as 0x80000000); the sums wrap modulo 2^32, which
// makes their value independent of the order of the additions.
#include "firx/kernels/madd16.h"

#include "core/sfs.h"

namespace nuxs::firx {

namespace {

inline __m128i loadu(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline __m128i loadl(const void* p) { return _mm_loadl_epi64(static_cast<const __m128i*>(p)); }
// Adding the swapped 64-bit halves leaves a+c and b+d in the two low lanes; adding neighbours then
// puts a+b+c+d, modulo 2^32, in lane 0.
inline std::int32_t hsum(__m128i v) {
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(v);
}

}  // namespace

// Zero is exact at 32 places: a left shift loses every bit, and to the right even -2^31 becomes
// -0.5, a tie that rounds to 0. It also keeps n_ within 1 to 31 for the two shifting kinds.
IntShift IntShift::ofExponent(std::int64_t e) {
    if (e == 0) return {Kind::Keep, 0};
    if (e >= 32 || e <= -32) return {Kind::Zero, 0};
    return e > 0 ? IntShift{Kind::Left, int(e)} : IntShift{Kind::Right, int(-e)};
}

// Clamping differs from ofExponent far out: k = 40 becomes a left shift by 31, so an odd sum gives
// 0x80000000 and saturates to -32768 instead of 0.
IntShift IntShift::ofLimited(std::int64_t k) {
    if (k == 0) return {Kind::Keep, 0};
    if (k > 31) k = 31;
    if (k < -31) k = -31;
    return k > 0 ? IntShift{Kind::Left, int(k)} : IntShift{Kind::Right, int(-k)};
}

std::int16_t IntShift::apply(std::int32_t acc) const {
    std::int32_t v = acc;
    switch (kind_) {
    case Kind::Keep: break;
    // The unsigned shift drops high bits before saturation can see them: acc = 65536 with n_ = 16
    // gives 0, not 32767.
    case Kind::Left: v = std::int32_t(std::uint32_t(acc) << n_); break;
    case Kind::Right: v = sfs::roundShift32(acc, n_); break;
    case Kind::Zero: v = 0; break;
    }
    return sfs::saturate<std::int16_t>(v);
}

__m128i IntShift::apply4(__m128i acc) const {
    switch (kind_) {
    case Kind::Keep: return acc;
    case Kind::Left: return _mm_sll_epi32(acc, _mm_cvtsi32_si128(n_));
    case Kind::Right: return sfs::RoundShift32<true>(n_)(acc);
    case Kind::Zero: break;
    }
    return _mm_setzero_si128();
}

// Blocks of 16, 8 and 4 samples, then single ones, keep the reads within n: n = 31 takes one of
// each block and 3 singles. n = 0 returns 0.
std::int32_t dot16(const Nux16s* x, const Nux16s* t, int n) {
    __m128i acc0 = _mm_setzero_si128(), acc1 = _mm_setzero_si128();
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        acc0 = _mm_add_epi32(acc0, _mm_madd_epi16(loadu(x + i), loadu(t + i)));
        acc1 = _mm_add_epi32(acc1, _mm_madd_epi16(loadu(x + i + 8), loadu(t + i + 8)));
    }
    if (i + 8 <= n) {
        acc0 = _mm_add_epi32(acc0, _mm_madd_epi16(loadu(x + i), loadu(t + i)));
        i += 8;
    }
    if (i + 4 <= n) {
        // The 8-byte loads clear the upper halves, so the two upper lanes add 0.
        acc1 = _mm_add_epi32(acc1, _mm_madd_epi16(loadl(x + i), loadl(t + i)));
        i += 4;
    }
    std::int32_t s = hsum(_mm_add_epi32(acc0, acc1));
    for (; i < n; ++i) s = wrapAdd(s, std::int32_t(loadAny(x + i)) * loadAny(t + i));
    return s;
}

// One multiply-add per table gives one part of the product. For x = 1+2i and tap 3+4i, A holds (3,
// -4) and gives 3-8 = -5, B holds (4, 3) and gives 4+6 = 10. Tables are indexed by 2*i because
// each tap takes two entries.
void dot16c(const Nux16sc* x, const Nux16s* a, const Nux16s* b, int n, std::int32_t& re, std::int32_t& im) {
    __m128i r = _mm_setzero_si128(), m = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i v = loadu(x + i);
        r = _mm_add_epi32(r, _mm_madd_epi16(v, loadu(a + 2 * i)));
        m = _mm_add_epi32(m, _mm_madd_epi16(v, loadu(b + 2 * i)));
    }
    if (i + 2 <= n) {
        const __m128i v = loadl(x + i);
        r = _mm_add_epi32(r, _mm_madd_epi16(v, loadl(a + 2 * i)));
        m = _mm_add_epi32(m, _mm_madd_epi16(v, loadl(b + 2 * i)));
        i += 2;
    }
    std::int32_t sr = hsum(r), si = hsum(m);
    for (; i < n; ++i) {
        const Nux16sc v = loadAny(x + i);
        // The inner sum must wrap too, since two products of 2^30 already exceed the signed range.
        sr = wrapAdd(sr, wrapAdd(std::int32_t(v.re) * loadAny(a + 2 * i), std::int32_t(v.im) * loadAny(a + 2 * i + 1)));
        si = wrapAdd(si, wrapAdd(std::int32_t(v.re) * loadAny(b + 2 * i), std::int32_t(v.im) * loadAny(b + 2 * i + 1)));
    }
    re = sr;
    im = si;
}

// One window serves four outputs because blockFI09 relies on tables holding the same taps shifted
// by one entry each. Entries beyond a multiple of 8 would be ignored, and the aligned loads fault
// on a misaligned table.
__m128i group4(const Nux16s* win, const Nux16s* tables, int T) {
    __m128i s0 = _mm_setzero_si128(), s1 = s0, s2 = s0, s3 = s0;
    const __m128i* t = reinterpret_cast<const __m128i*>(tables);
    const int step = T / 8;  // registers per table
    for (int m = 0; m < step; ++m) {
        const __m128i w = loadu(win + 8 * m);
        s0 = _mm_add_epi32(s0, _mm_madd_epi16(w, _mm_load_si128(t + m)));
        s1 = _mm_add_epi32(s1, _mm_madd_epi16(w, _mm_load_si128(t + step + m)));
        s2 = _mm_add_epi32(s2, _mm_madd_epi16(w, _mm_load_si128(t + 2 * step + m)));
        s3 = _mm_add_epi32(s3, _mm_madd_epi16(w, _mm_load_si128(t + 3 * step + m)));
    }
    // Transpose and add: lane j becomes the whole sum of s_j.
    const __m128i a = _mm_add_epi32(_mm_unpacklo_epi32(s0, s1), _mm_unpackhi_epi32(s0, s1));  // s0 s1 s0 s1
    const __m128i b = _mm_add_epi32(_mm_unpacklo_epi32(s2, s3), _mm_unpackhi_epi32(s2, s3));  // s2 s3 s2 s3
    // Joining the low and high halves of a and b completes each sum and leaves them in output
    // order, as store4 writes them.
    return _mm_add_epi32(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b));
}

}  // namespace nuxs::firx
