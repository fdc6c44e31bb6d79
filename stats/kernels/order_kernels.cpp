// Kernels of the maximum order and of the element-wise minimum and maximum.
#include <type_traits>

#include "core/fpu.h"
#include "core/simd.h"
#include "stats/stats.h"

namespace {

using nuxs::stats::addrBit;
using nuxs::stats::get;
using nuxs::stats::put;
using nuxs::simd::load;

// Bit length: 0 for 0, else the position of the highest set bit plus one.
inline int bitLength(std::uint32_t m) { return m ? 32 - __builtin_clz(m) : 0; }

inline __m128i loadi(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

}  // namespace

// ---- maximum order ----------------------------------------------------------------------
int ownsMaxOrder_16s(const Nux16s* pSrc, int len) { return bitLength(ownsNorm_Inf_16s(pSrc, len)); }

// The OR of the two's-complement magnitudes (INT_MIN keeps bit 31 alone) has
// the bit length of the largest magnitude.
int ownsMaxOrder_32s(const Nux32s* pSrc, int len) {
    const std::size_t n = std::size_t(len);
    __m128i acc = _mm_setzero_si128();
    std::size_t i = 0;
    for (; n - i >= 4; i += 4) {
        const __m128i v = loadi(pSrc + i);
        const __m128i s = _mm_srai_epi32(v, 31);
        acc = _mm_or_si128(acc, _mm_sub_epi32(_mm_xor_si128(v, s), s));
    }
    acc = _mm_or_si128(acc, _mm_srli_si128(acc, 8));
    acc = _mm_or_si128(acc, _mm_srli_si128(acc, 4));
    std::uint32_t m = std::uint32_t(_mm_cvtsi128_si32(acc));
    for (; i < n; ++i) {
        const std::int32_t v = get(pSrc, i);
        m |= v < 0 ? 0u - std::uint32_t(v) : std::uint32_t(v);
    }
    return bitLength(m);
}

// Pass 1 takes the largest sign-cleared element with SIMD maximum steps,
// which raise the invalid-operation flag for any NaN.  Only when that flag
// is set (by a NaN, or by the caller before the call) or the maximum is not
// finite does pass 2 look at bit patterns and count non-finite elements as 0.
int ownsMaxOrder_32f(const Nux32f* pSrc, int len, int* pOrder) {
    const std::size_t n = std::size_t(len);
    const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    __m128 a0 = _mm_setzero_ps(), a1 = a0, a2 = a0, a3 = a0;
    std::size_t i = 0;
    for (; n - i >= 16; i += 16) {
        a0 = _mm_max_ps(a0, _mm_and_ps(_mm_loadu_ps(pSrc + i), absMask));
        a1 = _mm_max_ps(a1, _mm_and_ps(_mm_loadu_ps(pSrc + i + 4), absMask));
        a2 = _mm_max_ps(a2, _mm_and_ps(_mm_loadu_ps(pSrc + i + 8), absMask));
        a3 = _mm_max_ps(a3, _mm_and_ps(_mm_loadu_ps(pSrc + i + 12), absMask));
    }
    for (; i < n; ++i) a0 = _mm_max_ss(a0, _mm_and_ps(_mm_set_ss(get(pSrc, i)), absMask));
    __m128 m = _mm_max_ps(_mm_max_ps(a0, a1), _mm_max_ps(a2, a3));
    m = _mm_max_ps(m, _mm_movehl_ps(m, m));
    m = _mm_max_ss(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(1, 1, 1, 1)));
    std::uint32_t top = std::uint32_t(_mm_cvtsi128_si32(_mm_castps_si128(m)));
    nuxs::settle(top);
    const unsigned csr = nuxs::getMxcsr();
    bool noted = false;
    if ((csr & nuxs::kMxcsrIE) || top > 0x7F7FFFFFu) {
        const __m128i finite = _mm_set1_epi32(0x7F7FFFFF), mask = _mm_set1_epi32(0x7FFFFFFF);
        __m128i best = _mm_setzero_si128(), bad = best;
        std::size_t k = 0;
        for (; n - k >= 4; k += 4) {
            const __m128i v = _mm_and_si128(loadi(pSrc + k), mask);
            const __m128i nonFinite = _mm_cmpgt_epi32(v, finite);
            bad = _mm_or_si128(bad, nonFinite);
            best = nuxs::simd::max32(best, _mm_andnot_si128(nonFinite, v));
        }
        best = nuxs::simd::max32(best, _mm_srli_si128(best, 8));
        best = nuxs::simd::max32(best, _mm_srli_si128(best, 4));
        top = std::uint32_t(_mm_cvtsi128_si32(best));
        noted = _mm_movemask_epi8(bad) != 0;
        for (; k < n; ++k) {
            const std::uint32_t v = nuxsBits<std::uint32_t>(get(pSrc, k)) & 0x7FFFFFFFu;
            if (v > 0x7F7FFFFFu)
                noted = true;
            else if (v > top)
                top = v;
        }
    }
    *pOrder = top == 0 ? 0 : int(top >> 23) - 126;
    if (csr & nuxs::kMxcsrIE) nuxs::setMxcsr(csr & 0xFFFEu);
    return noted ? 2 : 0;
}

// Pass 1 keeps the running value unless an element compares greater, so a
// NaN never enters the maximum but raises the invalid-operation flag; a flag
// the caller had set is cleared first, so that afterwards it tells a NaN
// element.  An infinite maximum starts pass 2 over the upper halves of the
// elements, which counts non-finite ones as 0.
int ownsMaxOrder_64f(const Nux64f* pSrc, int len, int* pOrder) {
    const std::size_t n = std::size_t(len);
    const unsigned entry = nuxs::getMxcsr();
    if (entry & nuxs::kMxcsrIE) nuxs::setMxcsr(entry & 0xFFFEu);
    const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFFll));
    __m128d a0 = _mm_setzero_pd(), a1 = a0, a2 = a0, a3 = a0;
    std::size_t i = 0;
    for (; n - i >= 8; i += 8) {
        a0 = _mm_max_pd(_mm_and_pd(_mm_loadu_pd(pSrc + i), absMask), a0);
        a1 = _mm_max_pd(_mm_and_pd(_mm_loadu_pd(pSrc + i + 2), absMask), a1);
        a2 = _mm_max_pd(_mm_and_pd(_mm_loadu_pd(pSrc + i + 4), absMask), a2);
        a3 = _mm_max_pd(_mm_and_pd(_mm_loadu_pd(pSrc + i + 6), absMask), a3);
    }
    for (; i < n; ++i) a0 = _mm_move_sd(a0, _mm_max_sd(_mm_and_pd(_mm_set_sd(get(pSrc, i)), absMask), a0));
    __m128d m = _mm_max_pd(_mm_max_pd(a0, a1), _mm_max_pd(a2, a3));
    m = _mm_max_sd(m, _mm_unpackhi_pd(m, m));
    std::uint64_t top = nuxsBits<std::uint64_t>(_mm_cvtsd_f64(m));
    nuxs::settle(top);
    const unsigned csr = nuxs::getMxcsr();
    bool noted = (csr & nuxs::kMxcsrIE) != 0;
    std::uint32_t hi = std::uint32_t(top >> 32);
    if ((hi >> 20) == 0x7FF) {
        std::uint32_t best = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint32_t v = std::uint32_t(nuxsBits<std::uint64_t>(get(pSrc, k)) >> 32) & 0x7FFFFFFFu;
            if (v > 0x7FEFFFFFu)
                noted = true;
            else if ((v >> 16) > best)
                best = v >> 16;
        }
        hi = best << 16;
    }
    *pOrder = hi == 0 ? 0 : int(hi >> 20) - 1022;
    if (csr & nuxs::kMxcsrIE) nuxs::setMxcsr(csr & 0xFFFEu);
    return noted ? 2 : 0;
}

// ---- element-wise minimum and maximum -------------------------------------------------------
// The 32f rule takes the source element only when it is strictly beyond the
// destination element: minps/maxps with the source as the first operand,
// on every path.
namespace {

struct MinEvery {
    static __m128i v16(__m128i s, __m128i d) { return _mm_min_epi16(s, d); }
    static __m128i v32(__m128i s, __m128i d) { return nuxs::simd::min32(s, d); }
    static __m128 vf(__m128 s, __m128 d) { return _mm_min_ps(s, d); }
    static __m128 sf(__m128 s, __m128 d) { return _mm_min_ss(s, d); }
    template <class T> static T si(T s, T d) { return s < d ? s : d; }
};
struct MaxEvery {
    static __m128i v16(__m128i s, __m128i d) { return _mm_max_epi16(s, d); }
    static __m128i v32(__m128i s, __m128i d) { return nuxs::simd::max32(s, d); }
    static __m128 vf(__m128 s, __m128 d) { return _mm_max_ps(s, d); }
    static __m128 sf(__m128 s, __m128 d) { return _mm_max_ss(s, d); }
    template <class T> static T si(T s, T d) { return s > d ? s : d; }
};

template <class Op, class T>
inline void everyOne(const T* s, T* d, std::size_t i) {
    if constexpr (std::is_same_v<T, float>) {
        float r;
        _mm_store_ss(&r, Op::sf(_mm_set_ss(get(s, i)), _mm_set_ss(get(d, i))));
        put(d + i, r);
    } else {
        put(d + i, Op::si(get(s, i), get(d, i)));
    }
}

template <class Op, class T, bool SrcAligned>
inline void everyBlock(const T* s, T* d) {
    if constexpr (std::is_same_v<T, float>) {
        _mm_store_ps(d, Op::vf(load<SrcAligned>(s), _mm_load_ps(d)));
    } else if constexpr (sizeof(T) == 2) {
        _mm_store_si128(reinterpret_cast<__m128i*>(d), Op::v16(load<SrcAligned>(s), _mm_load_si128(reinterpret_cast<__m128i*>(d))));
    } else {
        _mm_store_si128(reinterpret_cast<__m128i*>(d), Op::v32(load<SrcAligned>(s), _mm_load_si128(reinterpret_cast<__m128i*>(d))));
    }
}

template <class Op, class T, bool SrcAligned>
void everyBody(const T* s, T* d, std::size_t n, std::size_t& i) {
    constexpr std::size_t w = 16 / sizeof(T);
    for (; n - i >= 8 * w; i += 8 * w)
        for (std::size_t k = 0; k < 8; ++k) everyBlock<Op, T, SrcAligned>(s + i + k * w, d + i + k * w);
    for (; n - i >= w; i += w) everyBlock<Op, T, SrcAligned>(s + i, d + i);
}

template <class Op, class T>
void every(const T* s, T* d, int len) {
    const std::size_t n = std::size_t(len);
    std::size_t i = 0;
    if (!addrBit(d, sizeof(T) - 1)) {
        // A head of single elements up to a 16-byte boundary of the destination.
        for (; i < n && addrBit(d + i, 15); ++i) everyOne<Op>(s, d, i);
        if (addrBit(s + i, 15))
            everyBody<Op, T, false>(s, d, n, i);
        else
            everyBody<Op, T, true>(s, d, n, i);
    }
    for (; i < n; ++i) everyOne<Op>(s, d, i);
}

}  // namespace

void ownsMinEvery_16s_I(const Nux16s* pSrc, Nux16s* pSrcDst, int len) { every<MinEvery>(pSrc, pSrcDst, len); }
void ownsMinEvery_32s_I(const Nux32s* pSrc, Nux32s* pSrcDst, int len) { every<MinEvery>(pSrc, pSrcDst, len); }
void ownsMinEvery_32f_I(const Nux32f* pSrc, Nux32f* pSrcDst, int len) { every<MinEvery>(pSrc, pSrcDst, len); }
void ownsMaxEvery_16s_I(const Nux16s* pSrc, Nux16s* pSrcDst, int len) { every<MaxEvery>(pSrc, pSrcDst, len); }
void ownsMaxEvery_32s_I(const Nux32s* pSrc, Nux32s* pSrcDst, int len) { every<MaxEvery>(pSrc, pSrcDst, len); }
void ownsMaxEvery_32f_I(const Nux32f* pSrc, Nux32f* pSrcDst, int len) { every<MaxEvery>(pSrc, pSrcDst, len); }
