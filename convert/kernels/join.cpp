// Join kernels: channels of 32f samples interleaved into one 16s vector,
// dst[i * nChannels + c] = the sample i of channel c limited to 32767.0 (a
// NaN gives 32767.0), rounded to nearest with ties to even and saturated.
//
// The count-specific kernels for 1, 2 and 4 channels interleave whole
// registers and store full 16-byte groups; every other count converts 4
// samples of 4 channels at a time, transposes them and writes each sample's
// run of values with 8-byte stores (pairs with 4-byte stores, a single
// channel with 2-byte stores).  The block kernels accept only channels that
// lie back to back in one aligned block and decline every other call.
//
// Every kernel that converts clears the MXCSR rounding field for the call
// when the caller's is not nearest, and then reloads the caller's MXCSR.
#include <emmintrin.h>

#include <cstdint>

#include "convert/kernels/convert.h"
#include "convert/kernels/shape.h"
#include "core/fpu.h"

namespace {

using namespace nuxs::convert;
using std::size_t;

// 4 samples to 32-bit integers (nearest under the call's MXCSR).
inline __m128i convert4(const Nux32f* p) { return _mm_cvtps_epi32(_mm_min_ps(_mm_loadu_ps(p), _mm_set1_ps(32767.0f))); }
inline __m128i convert8(const Nux32f* p) { return _mm_packs_epi32(convert4(p), convert4(p + 4)); }

inline Nux16s convert1(const Nux32f* p) {
    const int v = _mm_cvtss_si32(_mm_min_ss(_mm_set_ss(ld(p)), _mm_set_ss(32767.0f)));
    return Nux16s(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

inline void store16(Nux16s* p, __m128i v) { st(p, Nux16s(_mm_cvtsi128_si32(v))); }

// Channels c0 .. c0+3 (all samples) into their columns of the rows of dst.
void quad(const Nux32f* const* ch, size_t n, size_t len, Nux16s* dst) {
    size_t i = 0;
    for (; i + 4 <= len; i += 4) {
        const __m128i p01 = _mm_packs_epi32(convert4(ch[0] + i), convert4(ch[1] + i));
        const __m128i p23 = _mm_packs_epi32(convert4(ch[2] + i), convert4(ch[3] + i));
        const __m128i t0 = _mm_unpacklo_epi16(p01, p23), t1 = _mm_unpackhi_epi16(p01, p23);
        const __m128i s01 = _mm_unpacklo_epi16(t0, t1), s23 = _mm_unpackhi_epi16(t0, t1);
        Nux16s* row = dst + i * n;
        store64(row, s01);
        store64(row + n, _mm_srli_si128(s01, 8));
        store64(row + 2 * n, s23);
        store64(row + 3 * n, _mm_srli_si128(s23, 8));
    }
    for (; i < len; ++i)
        for (size_t c = 0; c < 4; ++c) st(dst + i * n + c, convert1(ch[c] + i));
}

void pair(const Nux32f* const* ch, size_t n, size_t len, Nux16s* dst) {
    size_t i = 0;
    for (; i + 4 <= len; i += 4) {
        const __m128i p = _mm_packs_epi32(convert4(ch[0] + i), convert4(ch[1] + i));
        __m128i s = _mm_unpacklo_epi16(p, _mm_srli_si128(p, 8));  // a0 b0 a1 b1 a2 b2 a3 b3
        Nux16s* row = dst + i * n;
        for (size_t k = 0; k < 4; ++k, s = _mm_srli_si128(s, 4)) store32(row + k * n, s);
    }
    for (; i < len; ++i)
        for (size_t c = 0; c < 2; ++c) st(dst + i * n + c, convert1(ch[c] + i));
}

void single(const Nux32f* ch, size_t n, size_t len, Nux16s* dst) {
    size_t i = 0;
    for (; i + 4 <= len; i += 4) {
        __m128i s = _mm_packs_epi32(convert4(ch + i), _mm_setzero_si128());
        Nux16s* row = dst + i * n;
        for (size_t k = 0; k < 4; ++k, s = _mm_srli_si128(s, 2)) store16(row + k * n, s);
    }
    for (; i < len; ++i) st(dst + i * n, convert1(ch + i));
}

// Any count: groups of 4 channels, then a pair, then a single channel.
void groups(const Nux32f* const* ch, size_t n, size_t len, Nux16s* dst) {
    size_t c = 0;
    for (; c + 4 <= n; c += 4) quad(ch + c, n, len, dst + c);
    if (c + 2 <= n) {
        pair(ch + c, n, len, dst + c);
        c += 2;
    }
    if (c < n) single(ch[c], n, len, dst + c);
}

// True when channel c starts c * len samples after channel 0 for every c,
// channel 0 is 16-byte aligned, len is a multiple of `multiple`, and (when
// asked) dst is 16-byte aligned.
bool oneBlock(const Nux32f* const* ch, size_t n, size_t len, const Nux16s* dst, size_t multiple, bool alignedDst) {
    if (len % multiple != 0) return false;
    const std::uintptr_t base = std::uintptr_t(ch[0]);
    if ((base & 15) != 0 || (alignedDst && (std::uintptr_t(dst) & 15) != 0)) return false;
    for (size_t c = 1; c < n; ++c)
        if (std::uintptr_t(ch[c]) != base + c * len * sizeof(Nux32f)) return false;
    return true;
}

struct NearestForTheCall {
    nuxs::RoundModeScope scope{nuxs::kMxcsrNearest};
};

}  // namespace

// ---- general kernels ------------------------------------------------------------------
void ownsJoin_32f16s_1(const Nux32f* pSrc, int chanLen, Nux16s* pDst) {
    const NearestForTheCall nearest;
    nuxs::simd::forEach<8>(size_t(chanLen), pDst, 2, [&](size_t i) { st(pDst + i, convert1(pSrc + i)); },
        [&](auto tag, size_t i) { nuxs::simd::store<decltype(tag)::value>(pDst + i, convert8(pSrc + i)); });
}

void ownsJoin_32f16s_2(const Nux32f* const* ppSrc, int chanLen, Nux16s* pDst) {
    const NearestForTheCall nearest;
    const Nux32f* a = ppSrc[0];
    const Nux32f* b = ppSrc[1];
    nuxs::simd::forEach<8>(size_t(chanLen), pDst, 4,
        [&](size_t i) {
            st(pDst + 2 * i, convert1(a + i));
            st(pDst + 2 * i + 1, convert1(b + i));
        },
        [&](auto tag, size_t i) {
            constexpr Store S = decltype(tag)::value;
            const __m128i x = convert8(a + i), y = convert8(b + i);
            nuxs::simd::store<S>(pDst + 2 * i, _mm_unpacklo_epi16(x, y));
            nuxs::simd::store<S>(pDst + 2 * i + 8, _mm_unpackhi_epi16(x, y));
        });
}

void ownsJoin_32f16s_4(const Nux32f* const* ppSrc, int chanLen, Nux16s* pDst) {
    const NearestForTheCall nearest;
    nuxs::simd::forEach<4>(size_t(chanLen), pDst, 8,
        [&](size_t i) {
            for (size_t c = 0; c < 4; ++c) st(pDst + 4 * i + c, convert1(ppSrc[c] + i));
        },
        [&](auto tag, size_t i) {
            constexpr Store S = decltype(tag)::value;
            const __m128i p01 = _mm_packs_epi32(convert4(ppSrc[0] + i), convert4(ppSrc[1] + i));
            const __m128i p23 = _mm_packs_epi32(convert4(ppSrc[2] + i), convert4(ppSrc[3] + i));
            const __m128i t0 = _mm_unpacklo_epi16(p01, p23), t1 = _mm_unpackhi_epi16(p01, p23);
            nuxs::simd::store<S>(pDst + 4 * i, _mm_unpacklo_epi16(t0, t1));
            nuxs::simd::store<S>(pDst + 4 * i + 8, _mm_unpackhi_epi16(t0, t1));
        });
}

void ownsJoin_32f16s_3(const Nux32f* const* ppSrc, int chanLen, Nux16s* pDst) {
    const NearestForTheCall nearest;
    groups(ppSrc, 3, size_t(chanLen), pDst);
}
void ownsJoin_32f16s_5(const Nux32f* const* ppSrc, int chanLen, Nux16s* pDst) {
    const NearestForTheCall nearest;
    groups(ppSrc, 5, size_t(chanLen), pDst);
}
void ownsJoin_32f16s_6(const Nux32f* const* ppSrc, int chanLen, Nux16s* pDst) {
    const NearestForTheCall nearest;
    groups(ppSrc, 6, size_t(chanLen), pDst);
}
void ownsJoin_32f16s(const Nux32f* const* ppSrc, int nChannels, int chanLen, Nux16s* pDst) {
    const NearestForTheCall nearest;
    groups(ppSrc, size_t(nChannels), size_t(chanLen), pDst);
}

// ---- block kernels: 1 when they did the work, 0 when they declined it ------------------
int ownsJoin_32f16s_A2(const Nux32f* const* ppSrc, int chanLen, Nux16s* pDst) {
    if (!oneBlock(ppSrc, 2, size_t(chanLen), pDst, 8, true)) return 0;
    ownsJoin_32f16s_2(ppSrc, chanLen, pDst);
    return 1;
}
int ownsJoin_32f16s_A3(const Nux32f* const* ppSrc, int chanLen, Nux16s* pDst) {
    if (!oneBlock(ppSrc, 3, size_t(chanLen), pDst, 8, true)) return 0;
    ownsJoin_32f16s_3(ppSrc, chanLen, pDst);
    return 1;
}
int ownsJoin_32f16s_A4(const Nux32f* const* ppSrc, int chanLen, Nux16s* pDst) {
    if (!oneBlock(ppSrc, 4, size_t(chanLen), pDst, 4, true)) return 0;
    ownsJoin_32f16s_4(ppSrc, chanLen, pDst);
    return 1;
}
int ownsJoin_32f16s_A(const Nux32f* const* ppSrc, int chanLen, Nux16s* pDst) {
    if (!oneBlock(ppSrc, 5, size_t(chanLen), pDst, 4, false)) return 0;
    ownsJoin_32f16s_5(ppSrc, chanLen, pDst);
    return 1;
}
int ownsJoin_32f16s_A6(const Nux32f* const* ppSrc, int chanLen, Nux16s* pDst) {
    if (!oneBlock(ppSrc, 6, size_t(chanLen), pDst, 4, true)) return 0;
    ownsJoin_32f16s_6(ppSrc, chanLen, pDst);
    return 1;
}
int ownsJoin_32f16s_A7(const Nux32f* const* ppSrc, int chanLen, Nux16s* pDst) {
    if (!oneBlock(ppSrc, 7, size_t(chanLen), pDst, 4, false)) return 0;
    ownsJoin_32f16s(ppSrc, 7, chanLen, pDst);
    return 1;
}
int ownsJoin_32f16s_AN(const Nux32f* const* ppSrc, int nChannels, int chanLen, Nux16s* pDst) {
    if (!oneBlock(ppSrc, size_t(nChannels), size_t(chanLen), pDst, 4, false)) return 0;
    ownsJoin_32f16s(ppSrc, nChannels, chanLen, pDst);
    return 1;
}
