// Kernels of the index searches: the element scans of short vectors and of
// 64f, and the blockwise search of long 16s and 32f vectors, which finds each
// block's extreme with vector instructions and searches a block only when its
// extreme beats everything before it.  Both give the extreme and its first
// position; a NaN makes the first NaN and its position the result.
#include <algorithm>
#include <cmath>

#include "core/simd.h"
#include "stats/stats.h"

namespace {

using nuxs::stats::addrBit;
using nuxs::stats::get;

template <bool IsMax, class T>
inline bool better(T a, T b) {
    return IsMax ? a > b : a < b;
}

// ---- scans ---------------------------------------------------------------------------------
// Elements compared on the x87 unit (the MXCSR is not touched): only a
// strictly better element moves the index.  The value is the element at the
// index, as stored.
template <bool IsMax, class F>
int scanFloat(const F* x, int len) {
    long double r = get(x);
    if (r != r) return 0;
    int idx = 0;
    for (int i = 1; i < len; ++i) {
        const long double v = get(x, i);
        if (v != v) return i;
        if (better<IsMax>(v, r)) r = v, idx = i;
    }
    return idx;
}

template <bool IsMax>
int scan16s(const Nux16s* x, int len) {
    Nux16s r = get(x);
    int idx = 0;
    for (int i = 1; i < len; ++i) {
        const Nux16s v = get(x, i);
        if (better<IsMax>(v, r)) r = v, idx = i;
    }
    return idx;
}

// ---- blockwise, 16s ------------------------------------------------------------------------
inline __m128i loadi(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

template <bool IsMax>
inline __m128i ext16(__m128i a, __m128i b) {
    return IsMax ? _mm_max_epi16(a, b) : _mm_min_epi16(a, b);
}

// The extreme of a block of a positive multiple of 16 elements (exact).
template <bool IsMax>
Nux16s block16s(const Nux16s* p, std::size_t c) {
    __m128i a = loadi(p), b = loadi(p + 8);
    for (std::size_t j = 16; j < c; j += 16) {
        a = ext16<IsMax>(a, loadi(p + j));
        b = ext16<IsMax>(b, loadi(p + j + 8));
    }
    a = ext16<IsMax>(a, b);
    a = ext16<IsMax>(a, _mm_srli_si128(a, 8));
    a = ext16<IsMax>(a, _mm_srli_si128(a, 4));
    a = ext16<IsMax>(a, _mm_srli_si128(a, 2));
    return Nux16s(_mm_cvtsi128_si32(a));
}

// The first position in the block of value v, which the block holds.
std::size_t findFirst16s(const Nux16s* p, std::size_t c, Nux16s v) {
    const __m128i s = _mm_set1_epi16(v);
    for (std::size_t j = 0; j < c; j += 8)
        if (int m = _mm_movemask_epi8(_mm_cmpeq_epi16(loadi(p + j), s))) return j + __builtin_ctz(unsigned(m)) / 2;
    return 0;  // not reached: the value is the block's own extreme
}

template <bool IsMax>
int blockwise16s(const Nux16s* x, int len) {
    const std::size_t n = std::size_t(len);
    Nux16s r = get(x);
    std::size_t idx = 0, i = 0;
    // Head up to an 8-byte boundary.
    for (; i < n && addrBit(x + i, 6); ++i)
        if (better<IsMax>(get(x, i), r)) r = get(x, i), idx = i;
    const std::size_t body = i + ((n - i) & ~std::size_t(15));
    constexpr std::size_t kBlock = 4096;
    for (std::size_t c; i < body; i += c) {
        c = std::min(kBlock, body - i);
        const Nux16s m = block16s<IsMax>(x + i, c);
        if (better<IsMax>(m, r)) r = m, idx = i + findFirst16s(x + i, c, m);
    }
    for (; i < n; ++i)
        if (better<IsMax>(get(x, i), r)) r = get(x, i), idx = i;
    return int(idx);
}

// ---- blockwise, 32f --------------------------------------------------------------------------
template <bool IsMax>
inline __m128 step(__m128 a, __m128 b) {
    return IsMax ? _mm_max_ps(a, b) : _mm_min_ps(a, b);
}
template <bool IsMax>
inline __m128 stepS(__m128 a, __m128 b) {
    return IsMax ? _mm_max_ss(a, b) : _mm_min_ss(a, b);
}

// The extreme of a 16-byte-aligned block of a positive multiple of 8
// elements by the step rule: lane j (0 to 7) starts at element j and takes
// j+8, j+16, ...; lane k+4 is folded into lane k, then d = step(c0, c3),
// step(d, c2), step(d, c1).  Notes any NaN.
// Each chunk of 32 groups of eight is run as four consecutive runs of eight
// groups whose lanes are stepped together in order, and the chunks are
// stepped into the block's lanes in order: four chains in flight, with the
// loads of a chunk inside one kilobyte.
template <bool IsMax>
__m128 block32f(const float* p, std::size_t c, __m128& nan) {
    constexpr std::size_t kRun = 8, kChunk = 4 * kRun;
    const std::size_t groups = c / 8;
    const __m128 id = _mm_set1_ps(IsMax ? -INFINITY : INFINITY);
    __m128 lo = id, hi = id;  // lanes 0..3 and 4..7 of the block
    __m128 nan2 = nan;
    auto group = [&](__m128& a, __m128& b, std::size_t g) {
        a = step<IsMax>(a, _mm_load_ps(p + 8 * g));
        b = step<IsMax>(b, _mm_load_ps(p + 8 * g + 4));
        // Right after a step a lane is NaN exactly when its incoming element was.
        nan2 = _mm_or_ps(nan2, _mm_cmpunord_ps(a, b));
    };
    std::size_t g0 = 0;
    for (; groups - g0 >= kChunk; g0 += kChunk) {
        __m128 a[4] = {id, id, id, id}, b[4] = {id, id, id, id};
        for (std::size_t g = 0; g < kRun; ++g)
            for (int r = 0; r < 4; ++r) group(a[r], b[r], g0 + r * kRun + g);
        for (int r = 0; r < 4; ++r) lo = step<IsMax>(lo, a[r]), hi = step<IsMax>(hi, b[r]);
    }
    for (; g0 < groups; ++g0) group(lo, hi, g0);
    nan = nan2;
    const __m128 cc = step<IsMax>(lo, hi);  // c_k = step(lane k, lane k+4)
    __m128 d = stepS<IsMax>(cc, _mm_shuffle_ps(cc, cc, _MM_SHUFFLE(3, 3, 3, 3)));
    d = stepS<IsMax>(d, _mm_movehl_ps(cc, cc));
    return stepS<IsMax>(d, _mm_shuffle_ps(cc, cc, _MM_SHUFFLE(1, 1, 1, 1)));
}

// The first position in the block holding the 32-bit pattern of m.  Under
// denormals-are-zero the extreme can be a zero that the block does not hold
// (a subnormal read as zero); the search then takes the first element that
// compares equal to m, and in any case stays inside the block.
std::size_t findFirst32f(const float* p, std::size_t c, __m128 m) {
    const __m128i pat = _mm_castps_si128(_mm_shuffle_ps(m, m, 0));
    for (std::size_t j = 0; j < c; j += 8) {
        const __m128i e0 = _mm_cmpeq_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(p + j)), pat);
        const __m128i e1 = _mm_cmpeq_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(p + j + 4)), pat);
        const int mask = _mm_movemask_ps(_mm_castsi128_ps(e0)) | (_mm_movemask_ps(_mm_castsi128_ps(e1)) << 4);
        if (mask) return j + __builtin_ctz(unsigned(mask));
    }
    const __m128 s = _mm_shuffle_ps(m, m, 0);
    for (std::size_t j = 0; j < c; j += 4)
        if (int k = _mm_movemask_ps(_mm_cmpeq_ps(_mm_load_ps(p + j), s))) return j + __builtin_ctz(unsigned(k));
    return 0;
}

template <bool IsMax>
int blockwise32f(const float* x, int len) {
    const std::size_t n = std::size_t(len);
    float r = get(x);
    if (r != r) return 0;
    std::size_t idx = 0, i = 0;
    auto one = [&](std::size_t k) {
        const float v = get(x, k);
        if (v != v) return true;
        if (better<IsMax>(v, r)) r = v, idx = k;
        return false;
    };
    for (; i < n && addrBit(x + i, 15); ++i)
        if (one(i)) return int(i);
    const std::size_t body = i + ((n - i) & ~std::size_t(7));
    constexpr std::size_t kBlock = 2048;
    for (std::size_t c; i < body; i += c) {
        c = std::min(kBlock, body - i);
        __m128 nan = _mm_setzero_ps();
        const __m128 m = block32f<IsMax>(x + i, c, nan);
        if (_mm_movemask_ps(nan)) return int(i) + nuxs::stats::firstNaN(x + i, int(c));
        const float mv = _mm_cvtss_f32(m);
        if (better<IsMax>(mv, r)) {
            idx = i + findFirst32f(x + i, c, m);
            r = get(x, idx);
        }
    }
    for (; i < n; ++i)
        if (one(i)) return int(i);
    return int(idx);
}

}  // namespace

// (source, length) -> index of the result; the caller stores the element there.
int ownsMaxIndx_16s(const Nux16s* pSrc, int len) { return len >= 32 ? blockwise16s<true>(pSrc, len) : scan16s<true>(pSrc, len); }
int ownsMinIndx_16s(const Nux16s* pSrc, int len) { return len >= 32 ? blockwise16s<false>(pSrc, len) : scan16s<false>(pSrc, len); }
int ownsMaxIndx_32f(const Nux32f* pSrc, int len) {
    return len >= 34 && !addrBit(pSrc, 3) ? blockwise32f<true>(pSrc, len) : scanFloat<true>(pSrc, len);
}
int ownsMinIndx_32f(const Nux32f* pSrc, int len) {
    return len >= 34 && !addrBit(pSrc, 3) ? blockwise32f<false>(pSrc, len) : scanFloat<false>(pSrc, len);
}
int ownsMaxIndx_64f(const Nux64f* pSrc, int len) { return scanFloat<true>(pSrc, len); }
int ownsMinIndx_64f(const Nux64f* pSrc, int len) { return scanFloat<false>(pSrc, len); }
