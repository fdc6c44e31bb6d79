// The building blocks of the single-precision radix-4 kernels, written on the
// quad-split layout: a record of four consecutive complex values is one
// vector of real parts and one of imaginary parts (32 bytes).  The
// interleaved, split, blocked and large-order kernels are all made of these,
// which is what makes their results agree bit for bit.
//
// Every complex product is four rounded products and a rounded sum and
// difference, with no special case for trivial factors; multiplying by +-i is
// an exchange of parts and a sign.
#pragma once

#include <cstdint>

#include "core/simd.h"

namespace nuxs::fft::qs {

struct Rec {
    __m128 re, im;
};

inline Rec load(const float* p) { return {_mm_load_ps(p), _mm_load_ps(p + 4)}; }
inline void store(float* p, Rec r) {
    _mm_store_ps(p, r.re);
    _mm_store_ps(p + 4, r.im);
}
inline Rec operator+(Rec a, Rec b) { return {_mm_add_ps(a.re, b.re), _mm_add_ps(a.im, b.im)}; }
inline Rec operator-(Rec a, Rec b) { return {_mm_sub_ps(a.re, b.re), _mm_sub_ps(a.im, b.im)}; }

// a*w (forward) or a*conj(w) (inverse), lane by lane.
template <bool Inv>
inline Rec mul(Rec a, __m128 wre, __m128 wim) {
    if constexpr (Inv)
        return {_mm_add_ps(_mm_mul_ps(a.re, wre), _mm_mul_ps(a.im, wim)),
                _mm_sub_ps(_mm_mul_ps(a.im, wre), _mm_mul_ps(a.re, wim))};
    else
        return {_mm_sub_ps(_mm_mul_ps(a.re, wre), _mm_mul_ps(a.im, wim)),
                _mm_add_ps(_mm_mul_ps(a.im, wre), _mm_mul_ps(a.re, wim))};
}

// The radix-4 butterfly on four columns.  tw points at one 96-byte twiddle
// block: re/im of w^k, of w^2k and of w^3k for the four columns.  In
// bit-reversed order the quarters hold the transforms of the sub-sequences
// that start at offsets 0, 2, 1 and 3, so the second quarter takes w^2k and
// the third w^k.
template <bool Inv>
inline void butterfly(Rec& a, Rec& b, Rec& c, Rec& d, const float* tw) {
    const Rec t1 = mul<Inv>(b, _mm_load_ps(tw + 8), _mm_load_ps(tw + 12));
    const Rec t2 = mul<Inv>(c, _mm_load_ps(tw), _mm_load_ps(tw + 4));
    const Rec t3 = mul<Inv>(d, _mm_load_ps(tw + 16), _mm_load_ps(tw + 20));
    const Rec s = a + t1, u = a - t1, p = t2 + t3, v = t2 - t3;
    a = s + p;
    c = s - p;
    // u -+ i*v: (u.re +- v.im, u.im -+ v.re)
    const Rec minus = {_mm_add_ps(u.re, v.im), _mm_sub_ps(u.im, v.re)};
    const Rec plus = {_mm_sub_ps(u.re, v.im), _mm_add_ps(u.im, v.re)};
    b = Inv ? plus : minus;
    d = Inv ? minus : plus;
}

// Where a stage leaves its results: records in place, or interleaved values
// at the same float offsets of another (or the same) vector.
enum class Out { Records, Interleaved, InterleavedUnaligned };

// Record r -> interleaved values at p (two 16-byte halves).
template <bool Aligned>
inline void storeInterleaved(float* p, Rec r) {
    simd::store<Aligned>(p, _mm_unpacklo_ps(r.re, r.im));
    simd::store<Aligned>(p + 4, _mm_unpackhi_ps(r.re, r.im));
}

template <Out O>
inline void put(float* p, Rec r) {
    if constexpr (O == Out::Records)
        store(p, r);
    else
        storeInterleaved<O == Out::Interleaved>(p, r);
}

// One radix-4 stage over n values of w: groups of 4m values, quarters m
// values apart, the stage's twiddle blocks reread for every group.  Results
// go to the same offsets of `out` (w itself for records).
template <bool Inv, Out O = Out::Records>
inline void stage(float* w, float* out, std::ptrdiff_t n, std::ptrdiff_t m, const float* tw) {
    for (std::ptrdiff_t g = 0; g < 2 * n; g += 8 * m) {
        const float* q0 = w + g;
        const float* q1 = q0 + 2 * m;
        const float* q2 = q1 + 2 * m;
        const float* q3 = q2 + 2 * m;
        float* o = out + g;
        const float* t = tw;
        for (std::ptrdiff_t k = 0; k < 2 * m; k += 8, t += 24) {
            Rec a = load(q0 + k), b = load(q1 + k), c = load(q2 + k), d = load(q3 + k);
            butterfly<Inv>(a, b, c, d, t);
            put<O>(o + k, a);
            put<O>(o + 2 * m + k, b);
            put<O>(o + 4 * m + k, c);
            put<O>(o + 6 * m + k, d);
        }
    }
}

// The radix-4 stages after a first stage that formed transforms of length m0,
// up to length n, in place in w.  tw is the whole twiddle table of order
// log2(n), whose stages start at G0 = 16 (even orders) or 32 (odd orders);
// stage G starts at float (G - G0) / 2.  With `out` given the last stage
// writes interleaved values there instead (the layout conversion costs no
// pass of its own); returns false when there was no stage to do it.
template <bool Inv>
inline bool stagesFrom(float* w, std::ptrdiff_t n, std::ptrdiff_t m0, const float* tw, std::ptrdiff_t g0,
                       float* out = nullptr) {
    std::ptrdiff_t m = m0;
    if (n / m < 4) return false;
    for (; n / m > 4; m *= 4) stage<Inv>(w, w, n, m, tw + (4 * m - g0) / 2);
    const float* t = tw + (4 * m - g0) / 2;
    if (out == nullptr)
        stage<Inv>(w, w, n, m, t);
    else if (simd::aligned16(out))
        stage<Inv, Out::Interleaved>(w, out, n, m, t);
    else
        stage<Inv, Out::InterleavedUnaligned>(w, out, n, m, t);
    return true;
}

// 4-point transforms of two groups A and B at once.  The inputs are the
// values x0..x3 of both groups (x0 = first, x1 = the one N/2 further in
// natural order, x2 = N/4, x3 = 3N/4), gathered lane-wise:
//   a = (x0A, x0B, x2A, x2B), b = (x1A, x1B, x3A, x3B), for real and imaginary parts.
// Writes Y0..Y3 of each group as one record: s0 = x0 + x1, d0 = x0 - x1,
// s1 = x2 + x3, e = x2 - x3, Y0 = s0 + s1, Y2 = s0 - s1, Y1 = d0 -+ i*e,
// Y3 = d0 +- i*e (upper sign forward).
template <bool Inv>
inline void fourPoint2(__m128 are, __m128 aim, __m128 bre, __m128 bim, Rec& ya, Rec& yb) {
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
inline void fourPointPairs(__m128 p0, __m128 p1, __m128 p2, __m128 p3, Rec& ya, Rec& yb) {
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
inline void eightPoint(Rec& y, Rec& v, __m128 cre, __m128 cim) {
    const Rec u = mul<Inv>(v, cre, cim);
    v = y - u;
    y = y + u;
}

// 4x4 transpose of four records' real (or imaginary) parts.
inline void transpose(__m128& a, __m128& b, __m128& c, __m128& d) { _MM_TRANSPOSE4_PS(a, b, c, d); }

inline int log2of(std::ptrdiff_t n) { return __builtin_ctzll((unsigned long long)n); }

}  // namespace nuxs::fft::qs
