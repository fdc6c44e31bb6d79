// Kernels of the exact integer sums.  Any grouping that keeps the sums exact
// gives the same result, so the kernels add in 32-bit lanes for as long as a
// lane cannot overflow and hand the lanes to 64-bit totals.
#include <algorithm>

#include "core/simd.h"
#include "stats/stats.h"

namespace {

using nuxs::stats::get;

// Sum of the four signed 32-bit lanes, exactly.
inline std::int64_t lanes32(__m128i v) {
    alignas(16) std::int32_t a[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(a), v);
    return std::int64_t(a[0]) + a[1] + a[2] + a[3];
}

// Blocks of 65536 elements: pair sums (|x| <= 65536) into eight lanes, each
// lane taking 4096 of them per block, far below 2^31.
constexpr std::size_t kBlock16 = 65536;

}  // namespace

namespace nuxs::stats {

std::int64_t sum16s(const Nux16s* x, std::size_t n) {
    const __m128i ones = _mm_set1_epi16(1);
    std::int64_t total = 0;
    std::size_t i = 0;
    while (n - i >= 16) {
        const std::size_t end = i + std::min(kBlock16, (n - i) & ~std::size_t(15));
        __m128i a = _mm_setzero_si128(), b = a;
        for (; i < end; i += 16) {
            a = _mm_add_epi32(a, _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i)), ones));
            b = _mm_add_epi32(b, _mm_madd_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i + 8)), ones));
        }
        total += lanes32(a) + lanes32(b);
    }
    for (; i < n; ++i) total += get(x, i);
    return total;
}

// Real and imaginary totals of a 16sc vector: each 32-bit lane holds one
// complex element, its low half the real part and its high half the
// imaginary part.
void sum16sc(const Nux16sc* x, std::size_t n, std::int64_t* re, std::int64_t* im) {
    const Nux16s* s = reinterpret_cast<const Nux16s*>(x);
    std::int64_t tr = 0, ti = 0;
    std::size_t i = 0;  // complex elements
    while (n - i >= 4) {
        const std::size_t end = i + std::min(kBlock16, (n - i) & ~std::size_t(3));
        __m128i r = _mm_setzero_si128(), m = r;
        for (; i < end; i += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * i));
            r = _mm_add_epi32(r, _mm_srai_epi32(_mm_slli_epi32(v, 16), 16));
            m = _mm_add_epi32(m, _mm_srai_epi32(v, 16));
        }
        tr += lanes32(r);
        ti += lanes32(m);
    }
    for (; i < n; ++i) {
        tr += get(s, 2 * i);
        ti += get(s, 2 * i + 1);
    }
    *re = tr;
    *im = ti;
}

// Signed 32-bit elements sign-extended into 64-bit lanes.
std::int64_t sum32s(const Nux32s* x, std::size_t n) {
    __m128i a = _mm_setzero_si128(), b = a;
    std::size_t i = 0;
    for (; n - i >= 4; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + i));
        const __m128i sign = _mm_srai_epi32(v, 31);
        a = _mm_add_epi64(a, _mm_unpacklo_epi32(v, sign));
        b = _mm_add_epi64(b, _mm_unpackhi_epi32(v, sign));
    }
    alignas(16) std::int64_t q[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(q), _mm_add_epi64(a, b));
    std::uint64_t t = std::uint64_t(q[0]) + std::uint64_t(q[1]);
    for (; i < n; ++i) t += std::uint64_t(std::int64_t(get(x, i)));
    return std::int64_t(t);
}

}  // namespace nuxs::stats
