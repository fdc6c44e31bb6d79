// The building blocks of the radix-4 kernels of both precisions, written on
// the split-record layout: a record of consecutive complex values is one
// vector of their real parts and one of their imaginary parts (32 bytes: four
// values in single precision, two in double).  The interleaved, split, block
// and large-order kernels are all made of these, which is what makes their
// results agree bit for bit; one body serves both lane types.
//
// Every complex product is four rounded products and a rounded sum and
// difference, with no special case for trivial factors; multiplying by +-i is
// an exchange of parts and a sign.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/simd.h"

namespace nuxs::fft {

template <class S>
struct SplitRec {
    using V = typename simd::Lane<S>::V;
    V re, im;
};

// Scalars per half record (one register).
template <class S>
constexpr std::ptrdiff_t kHalf = std::ptrdiff_t(simd::Lane<S>::kScalars);

inline int log2of(std::ptrdiff_t n) { return __builtin_ctzll((unsigned long long)n); }

template <class S>
inline SplitRec<S> load(const S* p) {
    return {simd::Lane<S>::template load<true>(p), simd::Lane<S>::template load<true>(p + kHalf<S>)};
}
template <class S>
inline void store(S* p, SplitRec<S> r) {
    simd::Lane<S>::template store<true>(p, r.re);
    simd::Lane<S>::template store<true>(p + kHalf<S>, r.im);
}
template <class S>
inline SplitRec<S> operator+(SplitRec<S> a, SplitRec<S> b) {
    using L = simd::Lane<S>;
    return {L::add(a.re, b.re), L::add(a.im, b.im)};
}
template <class S>
inline SplitRec<S> operator-(SplitRec<S> a, SplitRec<S> b) {
    using L = simd::Lane<S>;
    return {L::sub(a.re, b.re), L::sub(a.im, b.im)};
}

// a*w (forward) or a*conj(w) (inverse), lane by lane.
template <bool Inv, class S>
inline SplitRec<S> mul(SplitRec<S> a, typename SplitRec<S>::V wre, typename SplitRec<S>::V wim) {
    using L = simd::Lane<S>;
    if constexpr (Inv)
        return {L::add(L::mul(a.re, wre), L::mul(a.im, wim)), L::sub(L::mul(a.im, wre), L::mul(a.re, wim))};
    else
        return {L::sub(L::mul(a.re, wre), L::mul(a.im, wim)), L::add(L::mul(a.im, wre), L::mul(a.re, wim))};
}

// The radix-4 butterfly on the columns of a record.  tw points at one
// 96-byte twiddle block: re/im of w^k, of w^2k and of w^3k for the columns.
// In bit-reversed order the quarters hold the transforms of the
// sub-sequences that start at offsets 0, 2, 1 and 3, so the second quarter
// takes w^2k and the third w^k.
template <bool Inv, class S>
inline void butterfly(SplitRec<S>& a, SplitRec<S>& b, SplitRec<S>& c, SplitRec<S>& d, const S* tw) {
    using L = simd::Lane<S>;
    constexpr std::ptrdiff_t h = kHalf<S>;
    const SplitRec<S> t1 = mul<Inv>(b, L::template load<true>(tw + 2 * h), L::template load<true>(tw + 3 * h));
    const SplitRec<S> t2 = mul<Inv>(c, L::template load<true>(tw), L::template load<true>(tw + h));
    const SplitRec<S> t3 = mul<Inv>(d, L::template load<true>(tw + 4 * h), L::template load<true>(tw + 5 * h));
    const SplitRec<S> s = a + t1, u = a - t1, p = t2 + t3, v = t2 - t3;
    a = s + p;
    c = s - p;
    // u -+ i*v: (u.re +- v.im, u.im -+ v.re)
    const SplitRec<S> minus = {L::add(u.re, v.im), L::sub(u.im, v.re)};
    const SplitRec<S> plus = {L::sub(u.re, v.im), L::add(u.im, v.re)};
    b = Inv ? plus : minus;
    d = Inv ? minus : plus;
}

// Where a stage leaves its records: in place, as interleaved values at the
// same offsets of another (or the same) vector, or as the two halves of the
// split vectors.
enum class Out { Records, RecordsUnaligned, Interleaved, InterleavedUnaligned, Split, SplitUnaligned };

// Record -> interleaved values at p (two 16-byte halves).
template <bool Aligned, class S>
inline void storeInterleaved(S* p, SplitRec<S> r) {
    using L = simd::Lane<S>;
    L::template store<Aligned>(p, L::unpacklo(r.re, r.im));
    L::template store<Aligned>(p + kHalf<S>, L::unpackhi(r.re, r.im));
}

// A destination of the output: one vector (records or interleaved values at
// the offset of the record) or the split pair (values offset/2 on).
template <class S>
struct SplitDst {
    S* p;
    S* im = nullptr;
};

template <Out O, class S>
inline void put(SplitDst<S> d, std::ptrdiff_t off, SplitRec<S> r) {
    using L = simd::Lane<S>;
    if constexpr (O == Out::Records || O == Out::RecordsUnaligned) {
        L::template store<O == Out::Records>(d.p + off, r.re);
        L::template store<O == Out::Records>(d.p + off + kHalf<S>, r.im);
    } else if constexpr (O == Out::Interleaved || O == Out::InterleavedUnaligned) {
        storeInterleaved<O == Out::Interleaved>(d.p + off, r);
    } else {
        L::template store<O == Out::Split>(d.p + off / 2, r.re);
        L::template store<O == Out::Split>(d.im + off / 2, r.im);
    }
}

// One radix-4 stage over the n values of w: groups of 4m values, quarters m
// values apart, the stage's twiddle blocks reread for every group.  Results
// go to the same offsets of `out` in the form O.
template <bool Inv, Out O = Out::Records, class S>
inline void stage(S* w, SplitDst<S> out, std::ptrdiff_t n, std::ptrdiff_t m, const S* tw) {
    constexpr std::ptrdiff_t rec = 2 * kHalf<S>;
    for (std::ptrdiff_t g = 0; g < 2 * n; g += 8 * m) {
        const S* q0 = w + g;
        const S* q1 = q0 + 2 * m;
        const S* q2 = q1 + 2 * m;
        const S* q3 = q2 + 2 * m;
        const S* t = tw;
        for (std::ptrdiff_t k = 0; k < 2 * m; k += rec, t += 3 * rec) {
            SplitRec<S> a = load(q0 + k), b = load(q1 + k), c = load(q2 + k), d = load(q3 + k);
            butterfly<Inv>(a, b, c, d, t);
            put<O>(out, g + k, a);
            put<O>(out, g + 2 * m + k, b);
            put<O>(out, g + 4 * m + k, c);
            put<O>(out, g + 6 * m + k, d);
        }
    }
}

// The order of a first pass that gathers through the bit-reversal table:
// of its `count` groups, the `ways` groups s + i count/ways read the same
// source lines (their bit reversals differ in the lowest bits only), so the
// pass takes its units of `step` groups in those sets and reads each line
// once while it is in the cache.  The groups and what they write are the
// same, in another order.  A source that stays in the first-level cache
// anyway is read in order (write streams a power of two apart cost more
// there than they save).  The group after s:
constexpr std::ptrdiff_t kGatherByLinesBytes = 65536;
inline std::ptrdiff_t gatherNext(std::ptrdiff_t s, std::ptrdiff_t step, std::ptrdiff_t count, std::ptrdiff_t ways,
                                 std::ptrdiff_t sourceBytes) {
    const std::ptrdiff_t q = count / ways;
    if (q < step || sourceBytes < kGatherByLinesBytes) return s + step;
    if (s + q < count) return s + q;
    s += step - (ways - 1) * q;  // the next unit of the first set
    return s < q ? s : count;
}

// Bytes of data that the stages keep in the first-level cache at a time,
// leaving room for the twiddles of those stages.
constexpr std::ptrdiff_t kStageBlockBytes = 16384;

// The radix-4 stages after a first pass that formed transforms of length m0,
// up to length n, in place in w; the last of them writes the output form O
// (so the layout conversion costs no pass of its own).  tw is the whole
// twiddle table, whose stage G starts at scalar (G - G0) / 2, G0 = 16 for
// even orders and 32 for odd ones.  False, with nothing done, when no stage
// is left (m0 > n/4).
// A stage only combines values within its groups of 4m, so the stages whose
// groups fit in a cache block run depth first, block by block: each butterfly
// sees the values it would see in whole-vector passes, in the same order
// within its group.
template <bool Inv, Out O = Out::Records, class S>
inline bool stagesFrom(S* w, SplitDst<S> out, std::ptrdiff_t n, std::ptrdiff_t m0, const S* tw) {
    if (n / m0 < 4) return false;
    const std::ptrdiff_t g0 = (log2of(n) & 1) ? 32 : 16;
    constexpr std::ptrdiff_t block = kStageBlockBytes / std::ptrdiff_t(2 * sizeof(S));  // complex values
    std::ptrdiff_t m = m0;
    if (n > block) {
        std::ptrdiff_t mEnd = m0;
        while (4 * mEnd <= block) mEnd *= 4;
        for (std::ptrdiff_t b = 0; b < 2 * n && mEnd > m0; b += 2 * block)
            for (std::ptrdiff_t mm = m0; mm < mEnd; mm *= 4)
                stage<Inv>(w + b, SplitDst<S>{w + b}, block, mm, tw + (4 * mm - g0) / 2);
        m = mEnd;
    }
    for (; n / m > 4; m *= 4) stage<Inv>(w, SplitDst<S>{w}, n, m, tw + (4 * m - g0) / 2);
    stage<Inv, O>(w, out, n, m, tw + (4 * m - g0) / 2);
    return true;
}

// ---- single precision ------------------------------------------------------------
// 4-point transforms of two groups A and B at once.  The inputs are the
// values x0..x3 of both groups (x0 = first, x1 = the one N/2 further in
// natural order, x2 = N/4, x3 = 3N/4), gathered lane-wise:
//   a = (x0A, x0B, x2A, x2B), b = (x1A, x1B, x3A, x3B), for real and imaginary parts.
// Writes Y0..Y3 of each group as one record: s0 = x0 + x1, d0 = x0 - x1,
// s1 = x2 + x3, e = x2 - x3, Y0 = s0 + s1, Y2 = s0 - s1, Y1 = d0 -+ i*e,
// Y3 = d0 +- i*e (upper sign forward).
template <bool Inv>
inline void fourPoint2(__m128 are, __m128 aim, __m128 bre, __m128 bim, SplitRec<float>& ya, SplitRec<float>& yb) {
    const __m128 sr = _mm_add_ps(are, bre), dr = _mm_sub_ps(are, bre);  // s0.re s0.re' s1.re s1.re' | d0.re .. e.re ..
    const __m128 si = _mm_add_ps(aim, bim), di = _mm_sub_ps(aim, bim);
    const __m128 hiSign = _mm_castsi128_ps(_mm_set_epi32(int(0x80000000u), int(0x80000000u), 0, 0));
    // Real parts: (s0.re, d0.re) against (s1.re, e.im); the sign on e.im
    // makes the sum Y1 (inverse) or leaves it Y3 (forward), so that both
    // directions end in the same lane order.
    const __m128 t1 = _mm_movelh_ps(sr, dr);
    __m128 t2 = _mm_movehl_ps(di, sr);
    // Imaginary parts: (s0.im, d0.im) against (s1.im, e.re).
    const __m128 t3 = _mm_movelh_ps(si, di);
    __m128 t4 = _mm_movehl_ps(dr, si);
    if constexpr (Inv)
        t2 = _mm_xor_ps(t2, hiSign);
    else
        t4 = _mm_xor_ps(t4, hiSign);
    const __m128 sumR = _mm_add_ps(t1, t2), difR = _mm_sub_ps(t1, t2);  // (Y0, Y0', Y1, Y1') (Y2, Y2', Y3, Y3')
    const __m128 sumI = _mm_add_ps(t3, t4), difI = _mm_sub_ps(t3, t4);
    ya.re = _mm_shuffle_ps(sumR, difR, _MM_SHUFFLE(2, 0, 2, 0));
    yb.re = _mm_shuffle_ps(sumR, difR, _MM_SHUFFLE(3, 1, 3, 1));
    ya.im = _mm_shuffle_ps(sumI, difI, _MM_SHUFFLE(2, 0, 2, 0));
    yb.im = _mm_shuffle_ps(sumI, difI, _MM_SHUFFLE(3, 1, 3, 1));
}

// The same on interleaved pairs: p_m = (x_m of group A, x_m of group B) as
// (re, im, re, im).  The butterflies run on the pairs as they are loaded;
// one transpose at the end makes the two records.
template <bool Inv>
inline void fourPointPairs(__m128 p0, __m128 p1, __m128 p2, __m128 p3, SplitRec<float>& ya, SplitRec<float>& yb) {
    const __m128 s0 = _mm_add_ps(p0, p1), d0 = _mm_sub_ps(p0, p1);
    const __m128 s1 = _mm_add_ps(p2, p3), e = _mm_sub_ps(p2, p3);
    const __m128 y0 = _mm_add_ps(s0, s1), y2 = _mm_sub_ps(s0, s1);
    // d0 + i*e = (d0.re - e.im, d0.im + e.re) and d0 - i*e by addsub on the
    // swapped parts of e (and of -e).
    const __m128 se = _mm_shuffle_ps(e, e, _MM_SHUFFLE(2, 3, 0, 1));
    const __m128 plus = _mm_addsub_ps(d0, se);
    const __m128 minus = _mm_addsub_ps(d0, _mm_xor_ps(se, _mm_set1_ps(-0.0f)));
    const __m128 y1 = Inv ? plus : minus, y3 = Inv ? minus : plus;
    const __m128 t0 = _mm_unpacklo_ps(y0, y1), t1 = _mm_unpacklo_ps(y2, y3);  // group A
    const __m128 t2 = _mm_unpackhi_ps(y0, y1), t3 = _mm_unpackhi_ps(y2, y3);  // group B
    ya = {_mm_movelh_ps(t0, t1), _mm_movehl_ps(t1, t0)};
    yb = {_mm_movelh_ps(t2, t3), _mm_movehl_ps(t3, t2)};
}

// The eighth roots of the 8-point first stage: 1, (c, -c), -i, (-c, -c) with
// c = 0x3F3504F4, one unit above the float nearest to 1/sqrt(2).
inline __m128 w8re() {
    const float c = __builtin_bit_cast(float, 0x3F3504F4u);
    return _mm_setr_ps(1.0f, c, 0.0f, -c);
}
inline __m128 w8im() {
    const float c = __builtin_bit_cast(float, 0x3F3504F4u);
    return _mm_setr_ps(0.0f, -c, -1.0f, -c);
}

// 8-point combination of two 4-point transforms Y (first four) and V.
template <bool Inv>
inline void eightPoint(SplitRec<float>& y, SplitRec<float>& v, __m128 cre, __m128 cim) {
    const SplitRec<float> u = mul<Inv>(v, cre, cim);
    v = y - u;
    y = y + u;
}

// 4x4 transpose of four records' real (or imaginary) parts.
inline void transpose(__m128& a, __m128& b, __m128& c, __m128& d) { _MM_TRANSPOSE4_PS(a, b, c, d); }

// ---- double precision --------------------------------------------------------------
// The 4-point transform of four interleaved values (one complex value per
// vector) in the order of the bit-reversed sequence: x0 + x1 +- (x2 + x3)
// and x0 - x1 -+ i(x2 - x3) (upper sign forward), as two records (Y0, Y1)
// and (Y2, Y3).
template <bool Inv>
inline void fourPoint(__m128d x0, __m128d x1, __m128d x2, __m128d x3, SplitRec<double>& lo, SplitRec<double>& hi) {
    const __m128d s = _mm_add_pd(x0, x1), d = _mm_sub_pd(x0, x1);
    const __m128d t = _mm_add_pd(x2, x3), u = _mm_sub_pd(x2, x3);
    const __m128d y0 = _mm_add_pd(s, t), y2 = _mm_sub_pd(s, t);
    // d + i*u = (d.re - u.im, d.im + u.re), d - i*u = (d.re + u.im, d.im - u.re).
    const __m128d su = _mm_shuffle_pd(u, u, 1);
    const __m128d plus = _mm_addsub_pd(d, su);
    const __m128d minus = _mm_add_pd(d, _mm_xor_pd(su, _mm_set_pd(-0.0, 0.0)));
    const __m128d y1 = Inv ? plus : minus, y3 = Inv ? minus : plus;
    lo = {_mm_unpacklo_pd(y0, y1), _mm_unpackhi_pd(y0, y1)};
    hi = {_mm_unpacklo_pd(y2, y3), _mm_unpackhi_pd(y2, y3)};
}

// The eighth roots of the radix-2 stage as two records: (1, c), (0, -c) for
// j = 0, 1 and (0, -c), (-1, -c) for j = 2, 3, with c = 0.70710678118654746,
// one unit below the double nearest to 1/sqrt(2).
inline const double* rootsOf8() {
    alignas(16) static const double r[8] = {1.0, 0.70710678118654746, 0.0, -0.70710678118654746,
                                            0.0, -0.70710678118654746, -1.0, -0.70710678118654746};
    return r;
}

// The radix-2 stage on a run of eight values: records r0, r1 (values 0..3)
// and r2, r3 (values 4..7); x[j] +- v_j x[4 + j].  The roots come as the
// registers of rootsOf8(), loaded once for a whole pass.
struct Roots8 {
    __m128d re01, im01, re23, im23;
};
inline Roots8 loadRootsOf8() {
    const double* v = rootsOf8();
    return {_mm_load_pd(v), _mm_load_pd(v + 2), _mm_load_pd(v + 4), _mm_load_pd(v + 6)};
}
template <bool Inv>
__attribute__((always_inline)) inline void radix2(SplitRec<double>& r0, SplitRec<double>& r1, SplitRec<double>& r2,
                                                  SplitRec<double>& r3, const Roots8& v) {
    const SplitRec<double> t0 = mul<Inv>(r2, v.re01, v.im01);
    const SplitRec<double> t1 = mul<Inv>(r3, v.re23, v.im23);
    r2 = r0 - t0;
    r0 = r0 + t0;
    r3 = r1 - t1;
    r1 = r1 + t1;
}

}  // namespace nuxs::fft
