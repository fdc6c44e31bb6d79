// Spectrum product kernels.
//
//   32f pairs   blocks of 4 pairs (two registers) from 5 pairs, head of 0-1
//               pairs to align the destination, then single pairs
//   64f pairs   blocks of 2 pairs, the last pair of an odd count alone
//   16s pairs   4 pairs per step, then 2, then 1: both parts by 16-bit
//               multiply-add into exact 32-bit sums, then the floor scaling
#include "arith/kernels/spectrum.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "arith/kernels/float_map.h"
#include "core/simd.h"

namespace {

using namespace nuxs::arith;

constexpr Shape kPairs32f{5, true};
constexpr Shape kPairs64f{0, false};

template <class Op, class S>
void pairs(Shape shape, const S* a, const S* b, S* d, int n) {
    if (n < 1) return;
    map<S, 2, 2>(shape, a, b, d, std::size_t(n), Op{});
}

// ---- 16s -------------------------------------------------------------------------------
// The scaling of 32-bit lanes, chosen once per call.  `big` marks lanes whose
// exact value is +2^31, which the multiply-add wraps to -2^31.
class Scale16 {
public:
    explicit Scale16(int sf)
        : sf_(sf),
          count_(_mm_cvtsi32_si128(sf > 0 ? (sf > 32 ? 32 : sf) : (sf < -15 ? 15 : -sf))) {}

    __m128i apply(__m128i v, __m128i big) const {
        if (sf_ > 0) {
            // Floor division by 2^sf: an arithmetic shift, a logical one for +2^31;
            // counts of 32 give the sign fill (0 or -1) and 0 respectively.
            return nuxs::simd::select(big, _mm_srl_epi32(v, count_), _mm_sra_epi32(v, count_));
        }
        v = nuxs::simd::select(big, _mm_set1_epi32(0x7FFFFFFF), v);
        if (sf_ == 0) return v;
        // Exact multiplication by 2^-sf: saturate to 16 bits first, then shift
        // by at most 15, which keeps every nonzero value saturating.
        v = nuxs::simd::max32(nuxs::simd::min32(v, _mm_set1_epi32(32767)), _mm_set1_epi32(-32768));
        return _mm_sll_epi32(v, count_);
    }

private:
    int sf_;
    __m128i count_;
};

// Four pairs of a and b (two words each) to four saturated result pairs.
inline __m128i mulPairs16(__m128i a, __m128i b, const Scale16& scale) {
    const __m128i hiWords = _mm_set1_epi32(int(0xFFFF0000u));
    // (b.re, -b.im) with a saturating negation: -(-32768) becomes 32767, one
    // short, which a.im added back corrects.
    const __m128i negB = _mm_subs_epi16(_mm_setzero_si128(), b);
    const __m128i bConj = _mm_or_si128(_mm_andnot_si128(hiWords, b), _mm_and_si128(hiWords, negB));
    const __m128i aIm = _mm_srai_epi32(a, 16);
    const __m128i bImMin = _mm_cmpeq_epi32(_mm_srai_epi32(b, 16), _mm_set1_epi32(-32768));
    const __m128i re = _mm_add_epi32(_mm_madd_epi16(a, bConj), _mm_and_si128(bImMin, aIm));
    // (b.im, b.re): a.re*b.im + a.im*b.re, which wraps only for +2^31.
    const __m128i bSwap = _mm_shufflehi_epi16(_mm_shufflelo_epi16(b, _MM_SHUFFLE(2, 3, 0, 1)), _MM_SHUFFLE(2, 3, 0, 1));
    const __m128i im = _mm_madd_epi16(a, bSwap);
    const __m128i imBig = _mm_cmpeq_epi32(im, _mm_set1_epi32(int(0x80000000u)));
    const __m128i p = _mm_packs_epi32(scale.apply(re, _mm_setzero_si128()), scale.apply(im, imBig));
    return _mm_unpacklo_epi16(p, _mm_unpackhi_epi64(p, p));  // re0 im0 re1 im1 ...
}

void mulPairs16s(const Nux16s* a, const Nux16s* b, Nux16s* d, int n, int sf) {
    if (n < 1) return;
    const Scale16 scale(sf);
    std::size_t k = 0;
    const std::size_t count = std::size_t(n);
    for (; k + 4 <= count; k += 4)
        nuxs::simd::store<false>(d + 2 * k, mulPairs16(nuxs::simd::load<false>(a + 2 * k), nuxs::simd::load<false>(b + 2 * k), scale));
    if (k + 2 <= count) {
        const __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + 2 * k));
        const __m128i y = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + 2 * k));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 2 * k), mulPairs16(x, y, scale));
        k += 2;
    }
    if (k < count) {
        std::int32_t x, y;
        std::memcpy(&x, a + 2 * k, 4);
        std::memcpy(&y, b + 2 * k, 4);
        const std::int32_t r = _mm_cvtsi128_si32(mulPairs16(_mm_cvtsi32_si128(x), _mm_cvtsi32_si128(y), scale));
        std::memcpy(d + 2 * k, &r, 4);
    }
}

}  // namespace

void ownsMulPerm_32f(const Nux32f* a, const Nux32f* b, Nux32f* d, int n) { pairs<CMulOp<float>>(kPairs32f, a, b, d, n); }
void ownsMulPerm_32f_I(const Nux32f* a, Nux32f* b, int n) { pairs<CMulOp<float>>(kPairs32f, a, b, b, n); }
void ownsMulPerm_64f(const Nux64f* a, const Nux64f* b, Nux64f* d, int n) { pairs<CMulOp<double>>(kPairs64f, a, b, d, n); }
void ownsMulPerm_64f_I(const Nux64f* a, Nux64f* b, int n) { pairs<CMulOp<double>>(kPairs64f, a, b, b, n); }
void ownsMulPackConj_32f_I(const Nux32f* a, Nux32f* b, int n) { pairs<CMulConjOp<float>>(kPairs32f, a, b, b, n); }
void ownsMulPackConj_64f_I(const Nux64f* a, Nux64f* b, int n) { pairs<CMulConjOp<double>>(kPairs64f, a, b, b, n); }
void ownsMulPackPerm_16s(const Nux16s* a, const Nux16s* b, Nux16s* d, int n, int sf) { mulPairs16s(a, b, d, n, sf); }
void ownsMulPackPerm_16s_I(const Nux16s* a, Nux16s* b, int n, int sf) { mulPairs16s(a, b, b, n, sf); }

namespace nuxs::arith {

Nux16s scaleFloor(long long p, int sf) {
    if (sf > 0) {
        p = sf >= 63 ? (p < 0 ? -1 : 0) : (p >> sf);  // arithmetic: floor
    } else if (sf < 0 && p != 0) {
        // |p| >= 1 saturates from 2^16 on, so a larger shift changes nothing.
        const int k = sf < -16 ? 16 : -sf;
        p = p * (1LL << k);
    }
    return Nux16s(p > 32767 ? 32767 : p < -32768 ? -32768 : p);
}

}  // namespace nuxs::arith
