// Power spectra (re^2 + im^2) and the scaled squared magnitude of 32sc data.
//
// The floating-point forms compute blocks of eight in SSE and the last
// len % 8 elements in the x87 unit (at the precision of the caller's x87
// control word, rounded once when stored); the 32sc squared magnitude does
// the same with blocks of four.  Which route an element takes therefore
// depends on its position from the end, and the two routes may differ in the
// last bit: that split is part of these functions' results.
#include <cmath>

#include "convert/kernels/cplx_access.h"
#include "convert/kernels/magnitude_kernels.h"
#include "core/fpu.h"
#include "core/simd.h"

namespace {

using namespace nuxs::convert;

template <class Src>
void powerFloat(const Src& src, Nux32f* pDst, std::size_t len) {
    const std::size_t blocks = len & ~std::size_t(7);
    for (std::size_t i = 0; i < blocks; i += 8) {
        _mm_storeu_ps(pDst + i, src.squares(i));
        _mm_storeu_ps(pDst + i + 4, src.squares(i + 4));
    }
    for (std::size_t i = blocks; i < len; ++i) {
        const long double r = src.real(i), m = src.imag(i);
        pDst[i] = float(r * r + m * m);
    }
}

template <class Src>
void powerDouble(const Src& src, Nux64f* pDst, std::size_t len) {
    groupsThenTail<8>(
        src, len,
        [&](std::size_t i, __m128d r, __m128d m) {
            _mm_storeu_pd(pDst + i, _mm_add_pd(_mm_mul_pd(r, r), _mm_mul_pd(m, m)));
        },
        [&](std::size_t i) {
            const long double r = src.real(i), m = src.imag(i);
            pDst[i] = double(r * r + m * m);
        });
}

// 16-bit sources: the exact sums, one rounding to single precision.
template <class Src>
void power16To32f(const Src& src, Nux32f* pDst, std::size_t len) {
    nuxs::simd::forEach<8>(
        len, pDst, 4,
        [&](std::size_t i) { _mm_store_ss(pDst + i, sumSquaresToFloat(sumSquares(pairsPartial(src, i, 1)))); },
        [&](auto tag, std::size_t i) {
            constexpr nuxs::simd::Store M = decltype(tag)::value;
            nuxs::simd::store<M>(pDst + i, sumSquaresToFloat(sumSquares(src.pairs4(i))));
            nuxs::simd::store<M>(pDst + i + 4, sumSquaresToFloat(sumSquares(src.pairs4(i + 4))));
        },
        {8});
}

// min(x >> sf, 32767) (sf >= 0, a logical shift: 32 and more give 0) or
// min(min(x, 32767) << -sf, 32767) (sf in -14..-1), x the unsigned sum.
struct PowerSfs {
    __m128i count;
    bool left;
    explicit PowerSfs(int sf) : count(_mm_cvtsi32_si128(sf >= 0 ? (sf > 32 ? 32 : sf) : -sf)), left(sf < 0) {}
    // Unsigned min(v, 32767): 2^31, the one sum that reads negative, included.
    static __m128i clamp(__m128i v) {
        const __m128i top = _mm_set1_epi32(32767);
        return nuxs::simd::select(_mm_or_si128(_mm_cmpgt_epi32(v, top), _mm_srai_epi32(v, 31)), top, v);
    }
    __m128i operator()(__m128i pairs) const {
        const __m128i x = sumSquares(pairs);
        return left ? _mm_sll_epi32(clamp(x), count) : clamp(_mm_srl_epi32(x, count));
    }
};

template <class Src>
void power16Sfs(const Src& src, Nux16s* pDst, std::size_t len, int sf) {
    each4To16s(src, pDst, len, PowerSfs(sf));
}

}  // namespace

void ownsPowerSpectr_32fc(const Nux32fc* pSrc, Nux32f* pDst, int len) { powerFloat(Inter32fc{pSrc}, pDst, std::size_t(len)); }
void ownsPowerSpectr_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDst, int len) {
    powerFloat(Split32f{pSrcRe, pSrcIm}, pDst, std::size_t(len));
}
void ownsPowerSpectr_64fc(const Nux64fc* pSrc, Nux64f* pDst, int len) { powerDouble(Inter64fc{pSrc}, pDst, std::size_t(len)); }
void ownsPowerSpectr_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDst, int len) {
    powerDouble(Split64f{pSrcRe, pSrcIm}, pDst, std::size_t(len));
}
void ownsPowerSpectr_16sc32f(const Nux16sc* pSrc, Nux32f* pDst, int len) {
    power16To32f(Inter16sc{pSrc}, pDst, std::size_t(len));
}
void ownsPowerSpectr_16s32f(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux32f* pDst, int len) {
    power16To32f(Split16s{pSrcRe, pSrcIm}, pDst, std::size_t(len));
}
void ownsPowerSpectr_16sc_Sfs(const Nux16sc* pSrc, Nux16s* pDst, int len, int sf) {
    power16Sfs(Inter16sc{pSrc}, pDst, std::size_t(len), sf);
}
void ownsPowerSpectr_16s_Sfs(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux16s* pDst, int len, int sf) {
    power16Sfs(Split16s{pSrcRe, pSrcIm}, pDst, std::size_t(len), sf);
}

// Squared magnitude of 32sc data, scaled by f = 2^-sf in single precision.
void ownsMagSquared_32sc32s_Sfs(const Nux32sc* pSrc, Nux32s* pDst, int len, Nux32f f) {
    const std::size_t n = std::size_t(len), blocks = n & ~std::size_t(3);
    const __m128 scale = _mm_set1_ps(f);
    const __m128 top = _mm_set1_ps(2147483648.0f);
    // A zero sum times an infinite scale is NaN: such elements give 0.  Every
    // other product is non-negative; 2^31 and above convert to 0x80000000,
    // which becomes 2147483647.
    auto finish = [&](__m128 v) {
        __m128 p = _mm_mul_ps(v, scale);
        p = _mm_min_ps(_mm_and_ps(p, _mm_cmpord_ps(p, p)), top);
        const __m128i r = _mm_cvtps_epi32(p);
        return _mm_add_epi32(r, _mm_cmpeq_epi32(r, _mm_set1_epi32(int(0x80000000u))));
    };
    for (std::size_t i = 0; i < blocks; i += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + i + 2));
        const __m128 fa = _mm_cvtepi32_ps(a), fb = _mm_cvtepi32_ps(b);
        const __m128 re = _mm_shuffle_ps(fa, fb, _MM_SHUFFLE(2, 0, 2, 0));
        const __m128 im = _mm_shuffle_ps(fa, fb, _MM_SHUFFLE(3, 1, 3, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst + i),
                         finish(_mm_add_ps(_mm_mul_ps(re, re), _mm_mul_ps(im, im))));
    }
    for (std::size_t i = blocks; i < n; ++i) {
        const long double re = pSrc[i].re, im = pSrc[i].im;
        const float v = float(re * re + im * im);
        pDst[i] = _mm_cvtsi128_si32(finish(_mm_set_ss(v)));
    }
    nuxs::clearFlagsIf(nuxs::kMxcsrIE | nuxs::kMxcsrUE, nuxs::kMxcsrIE | nuxs::kMxcsrUE);
}
