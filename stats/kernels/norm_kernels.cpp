// Kernels of the norms and norm differences of real vectors.
//
// The float kernels spread the element values e (magnitudes, or squares for
// L2) over fixed lanes and combine the lanes in a fixed order; that order
// decides the last bits of L1 and L2.  The infinity norm is the largest
// magnitude: with magnitudes never negative and never -0 its value does not
// depend on the order, and a NaN magnitude makes the result the first NaN
// magnitude of the vector (the family's NaN rule).  Partial loads fill the
// unused lanes with +0, which changes no lane.
// The 16s kernels are exact.
#include <algorithm>
#include <type_traits>

#include "core/simd.h"
#include "stats/stats.h"

namespace {

using nuxs::stats::addrBit;
using nuxs::stats::addrLow;
using nuxs::stats::get;

enum class Kind { Inf, L1, L2 };

// The element value e(d) of a difference or source register d, and the
// combination c of a lane with it.
template <Kind K, class L>
struct Lanes {
    using V = typename L::V;
    static V e(V d) { return K == Kind::L2 ? L::mul(d, d) : L::abs(d); }
    static V c(V a, V b) { return K == Kind::Inf ? L::max(a, b) : L::add(a, b); }
};

// Loads of n (1, 2 or a whole register of) scalars into the low lanes, +0 above.
template <bool Aligned, class S>
inline typename nuxs::simd::Lane<S>::V part(const S* p, int n) {
    using L = nuxs::simd::Lane<S>;
    if (n == int(L::kScalars)) return L::template load<Aligned>(p);
    if constexpr (std::is_same_v<S, float>)
        if (n == 2) return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    return L::low(get(p));
}

template <Kind K, bool Diff, class S>
struct Real {
    using L = nuxs::simd::Lane<S>;
    using V = typename L::V;
    using C = Lanes<K, L>;
    static constexpr int W = int(L::kScalars);
    const S* x;
    const S* y;
    V nan = L::zero();

    template <bool Aligned>
    V e(std::size_t i, int n) {
        V d = part<Aligned>(x + i, n);
        if constexpr (Diff) d = L::sub(d, part<Aligned>(y + i, n));
        const V v = C::e(d);
        if constexpr (K == Kind::Inf) nan = L::bitOr(nan, L::unord(v, v));
        return v;
    }

    template <bool Aligned>
    void body(std::size_t& i, std::size_t n, V& r0, V& r1) {
        for (; n - i >= std::size_t(2 * W); i += 2 * W) {
            r0 = C::c(r0, e<Aligned>(i, W));
            r1 = C::c(r1, e<Aligned>(i + W, W));
        }
    }

    // The lane skeleton: single elements (a pair, then one) up to the 16-byte
    // boundary when whole elements reach it, two registers a step, the tail
    // by a register, a pair and one; the result in lane 0.
    V run(std::size_t n) {
        V r0 = L::zero(), r1 = r0;
        std::size_t i = 0;
        const unsigned low = addrLow(x, 15);
        if (low % sizeof(S) == 0 && low != 0) {
            const std::size_t h = (16 - low) / sizeof(S);
            if (n > h) {
                if (h >= 2) r0 = C::c(r0, e<false>(0, 2)), i = 2;
                if (h & 1) r0 = C::c(r0, e<false>(i, 1)), ++i;
            }
        }
        const bool aligned = !addrBit(x + i, 15) && (!Diff || !addrBit(y + i, 15));
        if (aligned)
            body<true>(i, n, r0, r1);
        else
            body<false>(i, n, r0, r1);
        if (W > 2 && n - i >= std::size_t(W)) r0 = C::c(r0, e<false>(i, W)), i += W;
        if (n - i >= 2) r0 = C::c(r0, e<false>(i, 2)), i += 2;
        if (n - i == 1) r0 = C::c(r0, e<false>(i, 1));
        r0 = C::c(r0, r1);  // rk = c(rk, r(k+W))
        if constexpr (W == 4) {
            const V t = C::c(r0, _mm_movehl_ps(r0, r0));               // (c(r0, r2), c(r1, r3))
            return C::c(_mm_shuffle_ps(t, t, _MM_SHUFFLE(1, 1, 1, 1)), t);  // c(r1, r0)
        } else {
            return C::c(r0, _mm_unpackhi_pd(r0, r0));  // c(r0, r1): r0 is the running value
        }
    }
};

// The first NaN magnitude (sign cleared), or false when there is none.
template <class F>
bool firstNaNMagnitude(const F* x, const F* y, std::size_t n, F* out) {
    for (std::size_t i = 0; i < n; ++i) {
        const F d = y ? F(get(x, i) - get(y, i)) : get(x, i);
        if (d != d) {
            *out = __builtin_copysign(d, F(1));
            return true;
        }
    }
    return false;
}

template <Kind K, bool Diff, class S>
S normOf(const S* x, const std::type_identity_t<S>* y, std::size_t n) {
    using L = nuxs::simd::Lane<S>;
    Real<K, Diff, S> s{x, y};
    const S r = L::first(s.run(n));
    S m;
    if (K == Kind::Inf && L::mask(s.nan) && firstNaNMagnitude(x, Diff ? y : nullptr, n, &m)) return m;
    return r;
}

// ---- 16s: exact ------------------------------------------------------------------------
inline __m128i loadu(const Nux16s* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// |x| of signed 16-bit lanes as unsigned 16-bit lanes (32768 for -32768), or
// |x - y| as unsigned 16-bit lanes without widening: both offset by 32768,
// then the saturating difference in both directions.
inline __m128i mag16(__m128i x) {
    const __m128i s = _mm_srai_epi16(x, 15);
    return _mm_sub_epi16(_mm_xor_si128(x, s), s);
}
inline __m128i magDiff16(__m128i x, __m128i y) {
    const __m128i bias = _mm_set1_epi16(short(0x8000));
    const __m128i xu = _mm_xor_si128(x, bias), yu = _mm_xor_si128(y, bias);
    return _mm_or_si128(_mm_subs_epu16(xu, yu), _mm_subs_epu16(yu, xu));
}
// Unsigned 16-bit maximum (SSE2 has only the signed one).
inline __m128i maxu16(__m128i a, __m128i b) { return _mm_add_epi16(_mm_subs_epu16(a, b), b); }

inline std::uint32_t magScalar(const Nux16s* x, const Nux16s* y, std::size_t i) {
    const std::int32_t d = y ? std::int32_t(get(x, i)) - get(y, i) : get(x, i);
    return std::uint32_t(d < 0 ? -d : d);
}

template <bool Diff>
inline __m128i mags(const Nux16s* x, const Nux16s* y, std::size_t i) {
    if constexpr (Diff)
        return magDiff16(loadu(x + i), loadu(y + i));
    else
        return mag16(loadu(x + i));
}

template <bool Diff>
std::uint32_t inf16s(const Nux16s* x, const Nux16s* y, std::size_t n) {
    __m128i m = _mm_setzero_si128();
    std::size_t i = 0;
    for (; n - i >= 8; i += 8) m = maxu16(m, mags<Diff>(x, y, i));
    m = maxu16(m, _mm_srli_si128(m, 8));
    m = maxu16(m, _mm_srli_si128(m, 4));
    m = maxu16(m, _mm_srli_si128(m, 2));
    std::uint32_t r = std::uint32_t(_mm_cvtsi128_si32(m)) & 0xFFFF;
    for (; i < n; ++i) r = std::max(r, magScalar(x, Diff ? y : nullptr, i));
    return r;
}

// Sums of unsigned 16-bit lanes into 64-bit lanes: low and high bytes by
// sums of absolute differences against zero.
inline __m128i sumU16(__m128i acc, __m128i v) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = _mm_sad_epu8(_mm_and_si128(v, _mm_set1_epi16(0x00FF)), zero);
    const __m128i hi = _mm_sad_epu8(_mm_srli_epi16(v, 8), zero);
    return _mm_add_epi64(acc, _mm_add_epi64(lo, _mm_slli_epi64(hi, 8)));
}

inline std::uint64_t lanes64(__m128i v) {
    alignas(16) std::uint64_t q[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(q), v);
    return q[0] + q[1];
}

template <bool Diff>
std::uint64_t l1_16s(const Nux16s* x, const Nux16s* y, std::size_t n) {
    __m128i acc = _mm_setzero_si128();
    std::size_t i = 0;
    for (; n - i >= 8; i += 8) acc = sumU16(acc, mags<Diff>(x, y, i));
    std::uint64_t r = lanes64(acc);
    for (; i < n; ++i) r += magScalar(x, Diff ? y : nullptr, i);
    return r;
}

template <bool Diff>
std::uint64_t l2_16s(const Nux16s* x, const Nux16s* y, std::size_t n) {
    const __m128i zero = _mm_setzero_si128();
    __m128i acc = zero;
    std::size_t i = 0;
    // Unsigned 32-bit lanes widened into the 64-bit total.
    auto add32 = [&](__m128i p) {
        acc = _mm_add_epi64(acc, _mm_add_epi64(_mm_unpacklo_epi32(p, zero), _mm_unpackhi_epi32(p, zero)));
    };
    for (; n - i >= 8; i += 8) {
        if constexpr (Diff) {
            // |d|^2 < 2^32: unsigned 32-bit products of the unsigned magnitudes.
            const __m128i d = magDiff16(loadu(x + i), loadu(y + i));
            const __m128i lo = _mm_mullo_epi16(d, d), hi = _mm_mulhi_epu16(d, d);
            add32(_mm_unpacklo_epi16(lo, hi));
            add32(_mm_unpackhi_epi16(lo, hi));
        } else {
            // Pair sums of squares reach 2^31: read them unsigned.
            const __m128i v = loadu(x + i);
            add32(_mm_madd_epi16(v, v));
        }
    }
    std::uint64_t r = lanes64(acc);
    for (; i < n; ++i) {
        const std::uint64_t m = magScalar(x, Diff ? y : nullptr, i);
        r += m * m;
    }
    return r;
}

}  // namespace

using nuxs::stats::put;

// Norms: (source, length, result); differences: (first, second, length, result).
// The 32f and 64f L2 kernels give the sum of squares (the caller takes the root).
#define NUXS_REAL_NORM(K, k)                                                                                \
    void ownsNorm_##k##_32f(const Nux32f* pSrc, int len, Nux32f* pRes) {                                  \
        put(pRes, normOf<Kind::K, false>(pSrc, nullptr, std::size_t(len)));                               \
    }                                                                                                      \
    void ownsNormDiff_##k##_32f(const Nux32f* pSrc1, const Nux32f* pSrc2, int len, Nux32f* pRes) {        \
        put(pRes, normOf<Kind::K, true>(pSrc1, pSrc2, std::size_t(len)));                                 \
    }                                                                                                      \
    void ownsNorm_##k##_64f(const Nux64f* pSrc, int len, Nux64f* pRes) {                                  \
        put(pRes, normOf<Kind::K, false>(pSrc, nullptr, std::size_t(len)));                               \
    }                                                                                                      \
    void ownsNormDiff_##k##_64f(const Nux64f* pSrc1, const Nux64f* pSrc2, int len, Nux64f* pRes) {        \
        put(pRes, normOf<Kind::K, true>(pSrc1, pSrc2, std::size_t(len)));                                 \
    }

NUXS_REAL_NORM(Inf, Inf)
NUXS_REAL_NORM(L1, L1)
NUXS_REAL_NORM(L2, L2)
#undef NUXS_REAL_NORM

// Exact integer norms: the largest magnitude, the sum of magnitudes, the sum of squares.
Nux32u ownsNorm_Inf_16s(const Nux16s* pSrc, int len) { return inf16s<false>(pSrc, nullptr, std::size_t(len)); }
Nux64u ownsNorm_L1_16s(const Nux16s* pSrc, int len) { return l1_16s<false>(pSrc, nullptr, std::size_t(len)); }
Nux64u ownsNorm_L2_16s(const Nux16s* pSrc, int len) { return l2_16s<false>(pSrc, nullptr, std::size_t(len)); }
Nux32u ownsNormDiff_Inf_16s(const Nux16s* pSrc1, const Nux16s* pSrc2, int len) {
    return inf16s<true>(pSrc1, pSrc2, std::size_t(len));
}
Nux64u ownsNormDiff_L1_16s(const Nux16s* pSrc1, const Nux16s* pSrc2, int len) {
    return l1_16s<true>(pSrc1, pSrc2, std::size_t(len));
}
Nux64u ownsNormDiff_L2_16s(const Nux16s* pSrc1, const Nux16s* pSrc2, int len) {
    return l2_16s<true>(pSrc1, pSrc2, std::size_t(len));
}
