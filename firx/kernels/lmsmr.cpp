// Multi-rate LMS kernels (firx/kernels/lmsmr.h).  The output multiplies the
// taps' upper halves, narrowed on the fly, by the samples with the
// multiply-add of pairs of 16-bit lanes; the update holds a step of at most
// 32767 in magnitude as a 16-bit lane and forms the 32-bit products from the
// low and high halves of 16-bit multiplies, larger steps go through a scalar
// loop of 32-bit multiplies.  Samples are contiguous for S = 1, every other
// one for S = 2 and gathered one by one beyond.  The taps come 32-byte
// aligned from the library allocator.
#include "firx/kernels/lmsmr.h"

#include <emmintrin.h>

namespace nuxs::firx {

namespace {

inline std::int32_t hi16(std::int32_t t) { return t >> 16; }

inline __m128i loadu(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline std::int32_t hsum(__m128i v) {
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(v);
}

// Eight 16-bit values x[0], x[S], ..., x[7S].
inline __m128i samples8(const Nux16s* x, int S) {
    if (S == 1) return loadu(x);
    if (S == 2) {  // the low half of each 32-bit pair, sign-extended, packed
        const __m128i a = _mm_srai_epi32(_mm_slli_epi32(loadu(x), 16), 16);
        const __m128i b = _mm_srai_epi32(_mm_slli_epi32(loadu(x + 8), 16), 16);
        return _mm_packs_epi32(a, b);
    }
    return _mm_setr_epi16(x[0], x[S], x[2 * S], x[3 * S], x[4 * S], x[5 * S], x[6 * S], x[7 * S]);
}
// Four complex samples x[0], x[S], x[2S], x[3S] as eight 16-bit parts.
inline __m128i samples4c(const Nux16sc* x, int S) {
    if (S == 1) return loadu(x);
    return _mm_setr_epi32(int(nuxsBits<Nux32u>(x[0])), int(nuxsBits<Nux32u>(x[S])), int(nuxsBits<Nux32u>(x[2 * S])),
                          int(nuxsBits<Nux32u>(x[3 * S])));
}
// The upper halves of eight 32-bit taps (two aligned registers) as 16-bit lanes.
inline __m128i upper8(const std::int32_t* t) {
    const __m128i* p = reinterpret_cast<const __m128i*>(t);
    return _mm_packs_epi32(_mm_srai_epi32(_mm_load_si128(p), 16), _mm_srai_epi32(_mm_load_si128(p + 1), 16));
}

}  // namespace

std::int32_t lmsmrOutput(const Nux32s* taps, const Nux16s* x, int N, int S) {
    __m128i acc = _mm_setzero_si128();
    int j = 0;
    for (; j + 8 <= N; j += 8) acc = _mm_add_epi32(acc, _mm_madd_epi16(upper8(taps + j), samples8(x + j * S, S)));
    std::int32_t s = hsum(acc);
    for (; j < N; ++j) s = wrapAdd(s, hi16(taps[j]) * std::int32_t(x[j * S]));
    return s;
}

Nux32sc lmsmrOutput(const Nux32sc* taps, const Nux16sc* x, int N, int S) {
    const __m128i reMask = _mm_set1_epi32(0x0000FFFF);
    __m128i re = _mm_setzero_si128(), im = re;
    int j = 0;
    for (; j + 4 <= N; j += 4) {
        const __m128i h = upper8(&taps[j].re);  // hre0 him0 hre1 him1 ...
        const __m128i v = samples4c(x + j * S, S);
        re = _mm_add_epi32(re, _mm_sub_epi32(_mm_madd_epi16(v, _mm_and_si128(h, reMask)),
                                             _mm_madd_epi16(v, _mm_andnot_si128(reMask, h))));
        const __m128i swapped = _mm_shufflehi_epi16(_mm_shufflelo_epi16(h, _MM_SHUFFLE(2, 3, 0, 1)), _MM_SHUFFLE(2, 3, 0, 1));
        im = _mm_add_epi32(im, _mm_madd_epi16(v, swapped));
    }
    std::int32_t sr = hsum(re), si = hsum(im);
    for (; j < N; ++j) {
        const std::int32_t hr = hi16(taps[j].re), hm = hi16(taps[j].im);
        const std::int32_t xr = x[j * S].re, xi = x[j * S].im;
        sr = wrapAdd(sr, wrapSub(xr * hr, xi * hm));
        si = wrapAdd(si, wrapAdd(xr * hm, xi * hr));
    }
    return {sr, si};
}

void lmsmrUpdate(Nux32s* taps, const Nux16s* x, int N, int S, std::int32_t step) {
    int j = 0;
    if (step >= -32767 && step <= 32767) {
        const __m128i sv = _mm_set1_epi16(Nux16s(step));
        for (; j + 8 <= N; j += 8) {
            const __m128i v = samples8(x + j * S, S);
            const __m128i lo = _mm_mullo_epi16(v, sv), hi = _mm_mulhi_epi16(v, sv);
            __m128i* t = reinterpret_cast<__m128i*>(taps + j);
            _mm_store_si128(t, _mm_add_epi32(_mm_load_si128(t), _mm_unpacklo_epi16(lo, hi)));
            _mm_store_si128(t + 1, _mm_add_epi32(_mm_load_si128(t + 1), _mm_unpackhi_epi16(lo, hi)));
        }
    }
    for (; j < N; ++j) taps[j] = wrapAdd(taps[j], wrapMul(step, x[j * S]));
}

void lmsmrUpdate(Nux32sc* taps, const Nux16sc* x, int N, int S, std::int32_t sr, std::int32_t si) {
    int j = 0;
    if (sr >= -32767 && sr <= 32767 && si >= -32767 && si <= 32767) {
        const __m128i re = _mm_set1_epi32(int(std::uint32_t(std::uint16_t(sr)) | std::uint32_t(std::uint16_t(si)) << 16));
        const __m128i im = _mm_set1_epi32(int(std::uint32_t(std::uint16_t(si)) | std::uint32_t(std::uint16_t(-sr)) << 16));
        for (; j + 4 <= N; j += 4) {
            const __m128i v = samples4c(x + j * S, S);
            const __m128i dr = _mm_madd_epi16(v, re);  // xr*sr + xi*si
            const __m128i di = _mm_madd_epi16(v, im);  // xr*si - xi*sr
            __m128i* t = reinterpret_cast<__m128i*>(taps + j);
            _mm_store_si128(t, _mm_add_epi32(_mm_load_si128(t), _mm_unpacklo_epi32(dr, di)));
            _mm_store_si128(t + 1, _mm_add_epi32(_mm_load_si128(t + 1), _mm_unpackhi_epi32(dr, di)));
        }
    }
    for (; j < N; ++j) {
        const std::int32_t xr = x[j * S].re, xi = x[j * S].im;
        taps[j].re = wrapAdd(taps[j].re, wrapAdd(wrapMul(xr, sr), wrapMul(xi, si)));
        taps[j].im = wrapAdd(taps[j].im, wrapSub(wrapMul(xr, si), wrapMul(xi, sr)));
    }
}

}  // namespace nuxs::firx
