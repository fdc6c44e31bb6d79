// Kernels of the largest and smallest element of a vector.
//
// The float kernels compare with the step rule: step(a, b) keeps the running
// value a only when it is strictly beyond the incoming b, so the incoming
// value wins ties; that is exactly what maxps/minps do with the running value
// as the first operand.  The lane schedules below decide which zero comes back
// when the extreme is a zero of both signs.  NaN does not take part in the
// schedule: the kernels note any NaN they load and then return the first NaN
// of the vector (see firstNaN), so no alignment can make a NaN drop other
// elements or vanish.
#include "core/simd.h"
#include "stats/stats.h"

namespace nuxs::stats {

int firstNaN(const float* p, int len) {
    for (int i = 0; i < len; ++i) {
        const float v = get(p, i);
        if (v != v) return i;
    }
    return -1;
}

int firstNaN(const double* p, int len) {
    for (int i = 0; i < len; ++i) {
        const double v = get(p, i);
        if (v != v) return i;
    }
    return -1;
}

}  // namespace nuxs::stats

namespace {

// The step of the maximum (Max) or of the minimum.
template <bool Max>
struct Step {
    static __m128 v(__m128 a, __m128 b) { return Max ? _mm_max_ps(a, b) : _mm_min_ps(a, b); }
    static __m128 s(__m128 a, __m128 b) { return Max ? _mm_max_ss(a, b) : _mm_min_ss(a, b); }
    static __m128d v(__m128d a, __m128d b) { return Max ? _mm_max_pd(a, b) : _mm_min_pd(a, b); }
    static __m128d s(__m128d a, __m128d b) { return Max ? _mm_max_sd(a, b) : _mm_min_sd(a, b); }
    static __m128i v16(__m128i a, __m128i b) { return Max ? _mm_max_epi16(a, b) : _mm_min_epi16(a, b); }
    static Nux16s s16(Nux16s a, Nux16s b) { return (Max ? a > b : a < b) ? a : b; }
};
using MaxStep = Step<true>;
using MinStep = Step<false>;

using nuxs::stats::addrBit;
using nuxs::stats::addrLow;
using nuxs::stats::get;
using nuxs::stats::put;

// ---- 16s: exact; the grouping cannot change the result ------------------------------
template <class Op, bool Aligned>
__m128i blocks16s(const Nux16s* p, const Nux16s* end, __m128i acc) {
    using nuxs::simd::load;
    __m128i a1 = acc, a2 = acc, a3 = acc;
    for (; end - p >= 32; p += 32) {
        acc = Op::v16(acc, load<Aligned>(p));
        a1 = Op::v16(a1, load<Aligned>(p + 8));
        a2 = Op::v16(a2, load<Aligned>(p + 16));
        a3 = Op::v16(a3, load<Aligned>(p + 24));
    }
    acc = Op::v16(Op::v16(acc, a1), Op::v16(a2, a3));
    for (; end - p >= 8; p += 8) acc = Op::v16(acc, load<Aligned>(p));
    return acc;
}

template <class Op>
Nux16s extreme16s(const Nux16s* x, int len) {
    if (len < 8) {
        Nux16s r = get(x);
        for (int i = 1; i < len; ++i) r = Op::s16(r, get(x, i));
        return r;
    }
    const Nux16s* end = x + len;
    __m128i acc = nuxs::simd::load<false>(x);  // the first eight start the lanes
    if (addrBit(x, 1)) {
        acc = blocks16s<Op, false>(x + 8, end, acc);
    } else {
        // Elements skipped to reach a 16-byte boundary are among the first eight.
        const Nux16s* p = x + ((16 - addrLow(x, 15)) & 15) / 2;
        acc = blocks16s<Op, true>(p, end, acc);
    }
    acc = Op::v16(acc, nuxs::simd::load<false>(end - 8));  // may overlap elements already seen
    acc = Op::v16(acc, _mm_srli_si128(acc, 8));
    acc = Op::v16(acc, _mm_srli_si128(acc, 4));
    acc = Op::v16(acc, _mm_srli_si128(acc, 2));
    return Nux16s(_mm_cvtsi128_si32(acc));
}

// ---- 32f and 64f --------------------------------------------------------------------
inline __m128 unord(__m128 a, __m128 b) { return _mm_cmpunord_ps(a, b); }
inline __m128d unord(__m128d a, __m128d b) { return _mm_cmpunord_pd(a, b); }

// Four chains r[0..3] stepped with the registers of p + i while four remain;
// each kernel folds the chains in its own order.  Right after a step a lane
// is NaN exactly when its incoming element was.
template <class Op, bool Aligned, class S, class V>
void fourChains(const S* p, int& i, int n, V (&r)[4], V& nan) {
    using L = nuxs::simd::Lane<S>;
    constexpr int w = int(L::kScalars);
    V nan2 = nan;
    for (; n - i >= 4 * w; i += 4 * w) {
        for (int k = 0; k < 4; ++k) r[k] = Op::v(r[k], L::template load<Aligned>(p + i + k * w));
        nan = L::bitOr(nan, L::unord(r[0], r[1]));
        nan2 = L::bitOr(nan2, L::unord(r[2], r[3]));
    }
    nan = L::bitOr(nan, nan2);
}

// ---- 32f ----------------------------------------------------------------------------
// H = step(step(l0, l2), step(l1, l3)), in lane 0.
template <class Op>
inline __m128 fold4(__m128 l) {
    const __m128 t = Op::v(l, _mm_movehl_ps(l, l));
    return Op::s(t, _mm_shuffle_ps(t, t, _MM_SHUFFLE(1, 1, 1, 1)));
}

template <class Op, bool Aligned>
inline __m128 group32f(__m128 l, const float* p, __m128& nan) {
    const __m128 v = nuxs::simd::load<Aligned>(p);
    nan = _mm_or_ps(nan, unord(v, v));
    return Op::v(l, v);
}

inline __m128 one32f(const float* p, __m128& nan) {
    const __m128 v = _mm_set_ss(get(p));
    nan = _mm_or_ps(nan, unord(v, v));
    return v;
}

template <class Op>
void extreme32f(const float* x, int len, float* pDst) {
    __m128 l = _mm_set1_ps(get(x));
    __m128 nan = unord(l, l);
    __m128 r;
    int i = 0;
    if (addrBit(x, 3)) {
        // Not on a 4-byte boundary: groups of four with unaligned loads.
        for (; len - i >= 4; i += 4) l = group32f<Op, false>(l, x + i, nan);
        r = fold4<Op>(l);
    } else {
        // Head into lane 0 up to a 16-byte boundary.
        for (; i < len && addrBit(x + i, 15); ++i) l = Op::s(l, one32f(x + i, nan));
        if (i == len) {
            r = l;
            goto done;
        }
        if (addrBit(x + i, 16)) {
            // An odd multiple of 16: one group brings the address to a multiple of 32.
            if (len - i < 4) {
                for (; i < len; ++i) l = Op::s(l, one32f(x + i, nan));
                r = l;
                goto done;
            }
            l = group32f<Op, true>(l, x + i, nan);
            i += 4;
            if (i == len) {
                r = fold4<Op>(l);
                goto done;
            }
        }
        if (len - i >= 16) {
            __m128 r4[4] = {l, l, l, l};
            fourChains<Op, true>(x, i, len, r4, nan);
            l = Op::v(Op::v(r4[0], r4[2]), Op::v(r4[1], r4[3]));
        }
        for (; len - i >= 4; i += 4) l = group32f<Op, true>(l, x + i, nan);
        r = fold4<Op>(l);
    }
    for (; i < len; ++i) r = Op::s(r, one32f(x + i, nan));
done:
    if (_mm_movemask_ps(nan) != 0) {
        put(pDst, get(x, nuxs::stats::firstNaN(x, len)));
        return;
    }
    float out;
    _mm_store_ss(&out, r);
    put(pDst, out);
}

// ---- 64f ----------------------------------------------------------------------------
template <class Op, bool Aligned>
__m128d body64f(const double* p, int n, __m128d l, __m128d& nan) {
    using nuxs::simd::load;
    int i = 0;
    if (n >= 8) {
        __m128d r4[4] = {l, l, l, l};
        fourChains<Op, Aligned>(p, i, n, r4, nan);
        l = Op::v(Op::v(r4[0], r4[1]), Op::v(r4[2], r4[3]));
    }
    const int r = n - i;
    if (r >= 4) {
        for (int k = 0; k < 2; ++k, i += 2) {
            const __m128d v = load<Aligned>(p + i);
            nan = _mm_or_pd(nan, unord(v, v));
            l = Op::v(l, v);
        }
    }
    if (n - i >= 2) {
        const __m128d v = load<Aligned>(p + i);
        nan = _mm_or_pd(nan, unord(v, v));
        l = Op::v(l, v);
        i += 2;
    }
    if (n - i == 1) {
        const __m128d v = _mm_set_sd(get(p, i));
        nan = _mm_or_pd(nan, unord(v, v));
        l = Op::s(l, v);
    }
    return l;
}

template <class Op>
void extreme64f(const double* x, int len, double* pDst) {
    __m128d l = _mm_set1_pd(get(x));
    __m128d nan = unord(l, l);
    // With bit 3 set, x0 only starts the lanes and the pairs begin at x1.
    const int s = addrBit(x, 8) ? 1 : 0;
    if (addrBit(x + s, 15))
        l = body64f<Op, false>(x + s, len - s, l, nan);
    else
        l = body64f<Op, true>(x + s, len - s, l, nan);
    if (_mm_movemask_pd(nan) != 0) {
        put(pDst, get(x, nuxs::stats::firstNaN(x, len)));
        return;
    }
    // step(lane 1, lane 0): lane 1 is the running value.
    const __m128d r = Op::s(_mm_unpackhi_pd(l, l), l);
    double out;
    _mm_store_sd(&out, r);
    put(pDst, out);
}

}  // namespace

void ownsMax_16s(const Nux16s* pSrc, int len, Nux16s* pMax) { put(pMax, extreme16s<MaxStep>(pSrc, len)); }
void ownsMin_16s(const Nux16s* pSrc, int len, Nux16s* pMin) { put(pMin, extreme16s<MinStep>(pSrc, len)); }
void ownsMax_32f(const Nux32f* pSrc, int len, Nux32f* pMax) { extreme32f<MaxStep>(pSrc, len, pMax); }
void ownsMin_32f(const Nux32f* pSrc, int len, Nux32f* pMin) { extreme32f<MinStep>(pSrc, len, pMin); }
void ownsMax_64f(const Nux64f* pSrc, int len, Nux64f* pMax) { extreme64f<MaxStep>(pSrc, len, pMax); }
void ownsMin_64f(const Nux64f* pSrc, int len, Nux64f* pMin) { extreme64f<MinStep>(pSrc, len, pMin); }
