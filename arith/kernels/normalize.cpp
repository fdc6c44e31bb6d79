// Normalize kernels.  Whole blocks from the start of the vector, then the
// remaining elements one by one; blocks use aligned loads and stores when
// source and destination are both 16-byte aligned.  Only the 32f tail
// computes differently (in double precision), as its contract says.
#include "arith/kernels/normalize.h"

#include "core/fpu.h"
#include "core/simd.h"

namespace {

using nuxs::simd::load;
using nuxs::simd::store;

// Runs block<Aligned>(i) for the whole blocks of Block elements of Bytes
// bytes each, then tail(i) for the rest.
template <std::size_t Block, class BlockFn, class Tail>
inline void blocksThenTail(const void* s, const void* d, int len, BlockFn&& block, Tail&& tail) {
    const std::size_t n = std::size_t(len), whole = n - n % Block;
    std::size_t i = 0;
    if (whole) {
        if (nuxs::simd::aligned16(s) && nuxs::simd::aligned16(d))
            for (; i < whole; i += Block) block.template operator()<true>(i);
        else
            for (; i < whole; i += Block) block.template operator()<false>(i);
    }
    for (; i < n; ++i) tail(i);
}

}  // namespace

void ownsNormalize_32f(Nux32f vSub, Nux32f vDiv, const Nux32f* pSrc, Nux32f* pDst, int len) {
    const Nux32f c = 1.0f / vDiv;
    const __m128 vs = _mm_set1_ps(vSub), vc = _mm_set1_ps(c);
    const double cd = 1.0 / double(vDiv), sd = double(vSub);
    blocksThenTail<8>(
        pSrc, pDst, len,
        [&]<bool A>(std::size_t i) {
            store<A>(pDst + i, _mm_mul_ps(_mm_sub_ps(load<A>(pSrc + i), vs), vc));
            store<A>(pDst + i + 4, _mm_mul_ps(_mm_sub_ps(load<A>(pSrc + i + 4), vs), vc));
        },
        [&](std::size_t i) { pDst[i] = Nux32f((double(pSrc[i]) - sd) * cd); });
}

void ownsNormalize_32fc(Nux32f vSubRe, Nux32f vSubIm, Nux32f vDiv, const Nux32fc* pSrc, Nux32fc* pDst, int len) {
    const Nux32f c = 1.0f / vDiv;
    const __m128 vs = _mm_setr_ps(vSubRe, vSubIm, vSubRe, vSubIm), vc = _mm_set1_ps(c);
    blocksThenTail<8>(
        pSrc, pDst, len,
        [&]<bool A>(std::size_t i) {
            for (std::size_t k = i; k < i + 8; k += 2)
                store<A>(&pDst[k].re, _mm_mul_ps(_mm_sub_ps(load<A>(&pSrc[k].re), vs), vc));
        },
        [&](std::size_t i) { pDst[i] = {(pSrc[i].re - vSubRe) * c, (pSrc[i].im - vSubIm) * c}; });
}

void ownsNormalize_64f(Nux64f vSub, Nux64f factor, const Nux64f* pSrc, Nux64f* pDst, int len) {
    const __m128d vs = _mm_set1_pd(vSub), vf = _mm_set1_pd(factor);
    blocksThenTail<16>(
        pSrc, pDst, len,
        [&]<bool A>(std::size_t i) {
            for (std::size_t k = i; k < i + 16; k += 2) store<A>(pDst + k, _mm_mul_pd(_mm_sub_pd(load<A>(pSrc + k), vs), vf));
        },
        [&](std::size_t i) { pDst[i] = (pSrc[i] - vSub) * factor; });
}

void ownsNormalize_64fc(Nux64f vSubRe, Nux64f vSubIm, Nux64f factor, const Nux64fc* pSrc, Nux64fc* pDst, int len) {
    const __m128d vs = _mm_setr_pd(vSubRe, vSubIm), vf = _mm_set1_pd(factor);
    blocksThenTail<8>(
        pSrc, pDst, len,
        [&]<bool A>(std::size_t i) {
            for (std::size_t k = i; k < i + 8; ++k) store<A>(&pDst[k].re, _mm_mul_pd(_mm_sub_pd(load<A>(&pSrc[k].re), vs), vf));
        },
        [&](std::size_t i) { pDst[i] = {(pSrc[i].re - vSubRe) * factor, (pSrc[i].im - vSubIm) * factor}; });
}

// ---- 16s and 16sc -----------------------------------------------------------------

namespace {

// 2147483520 is the largest single below 2^31: larger values would convert
// to the integer indefinite value, which reads as -2^31.
constexpr float kBelow2p31 = 2147483520.0f;

struct Scale16 {
    __m128 c, scale, limit;
    Scale16(Nux32s vDiv, Nux32f s)
        : c(_mm_set1_ps(1.0f / float(vDiv))), scale(_mm_set1_ps(s)), limit(_mm_set1_ps(kBelow2p31)) {}
    // t: exact 32-bit differences.
    __m128i lanes(__m128i t) const {
        const __m128 f = _mm_mul_ps(_mm_mul_ps(_mm_cvtepi32_ps(t), c), scale);
        return _mm_cvtps_epi32(_mm_min_ps(f, limit));
    }
    Nux16s one(std::int32_t t) const {
        const __m128 f = _mm_mul_ss(_mm_mul_ss(_mm_cvtsi32_ss(_mm_setzero_ps(), t), c), scale);
        const std::int32_t v = _mm_cvtss_si32(_mm_min_ss(f, limit));
        return Nux16s(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
    }
};

// The conversions of out-of-range values raise the invalid-operation flag;
// the caller gets its MXCSR back with that flag clear.
class InvalidFlagCleared {
public:
    InvalidFlagCleared() : saved_(nuxs::getMxcsr()) {}
    ~InvalidFlagCleared() { nuxs::setMxcsr(saved_ & ~1u); }
    InvalidFlagCleared(const InvalidFlagCleared&) = delete;
    InvalidFlagCleared& operator=(const InvalidFlagCleared&) = delete;

private:
    unsigned saved_;
};

// Eight 16-bit lanes minus the 32-bit lanes of sub, through the scaling.
inline __m128i normalize8(__m128i x, __m128i sub, const Scale16& k) {
    const __m128i lo = _mm_srai_epi32(_mm_unpacklo_epi16(x, x), 16), hi = _mm_srai_epi32(_mm_unpackhi_epi16(x, x), 16);
    return _mm_packs_epi32(k.lanes(_mm_sub_epi32(lo, sub)), k.lanes(_mm_sub_epi32(hi, sub)));
}

}  // namespace

void ownsNormalize_16s(Nux32s vSub, Nux32s vDiv, const Nux16s* pSrc, Nux16s* pDst, int len, Nux32f scale) {
    InvalidFlagCleared guard;
    const Scale16 k(vDiv, scale);
    const __m128i sub = _mm_set1_epi32(vSub);
    blocksThenTail<8>(
        pSrc, pDst, len, [&]<bool A>(std::size_t i) { store<A>(pDst + i, normalize8(load<A>(pSrc + i), sub, k)); },
        [&](std::size_t i) { pDst[i] = k.one(std::int32_t(pSrc[i]) - vSub); });
}

void ownsNormalize_16sc(Nux32s vSubRe, Nux32s vSubIm, Nux32s vDiv, const Nux16sc* pSrc, Nux16sc* pDst, int len,
                        Nux32f scale) {
    InvalidFlagCleared guard;
    const Scale16 k(vDiv, scale);
    const __m128i sub = _mm_setr_epi32(vSubRe, vSubIm, vSubRe, vSubIm);
    blocksThenTail<8>(
        pSrc, pDst, len,
        [&]<bool A>(std::size_t i) {
            store<A>(pDst + i, normalize8(load<A>(pSrc + i), sub, k));
            store<A>(pDst + i + 4, normalize8(load<A>(pSrc + i + 4), sub, k));
        },
        [&](std::size_t i) {
            pDst[i] = {k.one(std::int32_t(pSrc[i].re) - vSubRe), k.one(std::int32_t(pSrc[i].im) - vSubIm)};
        });
}
