// The building blocks of the double-precision radix-4 kernels, written on the
// pair-split layout: a record of two consecutive complex values is one vector
// of their real parts and one of their imaginary parts (32 bytes).  The
// interleaved, split, block and large-order kernels are all made of these,
// which is what makes their results agree bit for bit.
//
// Every complex product is four rounded products and a rounded sum and
// difference, with no special case for trivial factors; multiplying by +-i is
// an exchange of parts and a sign.
#pragma once

#include <cstddef>

#include "core/simd.h"

namespace nuxs::fft::ps {

using std::ptrdiff_t;

struct Rec {
    __m128d re, im;
};

inline int log2of(ptrdiff_t n) { return __builtin_ctzll((unsigned long long)n); }

inline Rec load(const double* p) { return {_mm_load_pd(p), _mm_load_pd(p + 2)}; }
inline void store(double* p, Rec r) {
    _mm_store_pd(p, r.re);
    _mm_store_pd(p + 2, r.im);
}
inline Rec operator+(Rec a, Rec b) { return {_mm_add_pd(a.re, b.re), _mm_add_pd(a.im, b.im)}; }
inline Rec operator-(Rec a, Rec b) { return {_mm_sub_pd(a.re, b.re), _mm_sub_pd(a.im, b.im)}; }

// a*w (forward) or a*conj(w) (inverse), lane by lane.
template <bool Inv>
inline Rec mul(Rec a, __m128d wre, __m128d wim) {
    if constexpr (Inv)
        return {_mm_add_pd(_mm_mul_pd(a.re, wre), _mm_mul_pd(a.im, wim)),
                _mm_sub_pd(_mm_mul_pd(a.im, wre), _mm_mul_pd(a.re, wim))};
    else
        return {_mm_sub_pd(_mm_mul_pd(a.re, wre), _mm_mul_pd(a.im, wim)),
                _mm_add_pd(_mm_mul_pd(a.im, wre), _mm_mul_pd(a.re, wim))};
}

// The radix-4 butterfly on two columns.  tw points at one 96-byte twiddle
// record: re/im of w^j, of w^2j and of w^3j for the two columns.  In
// bit-reversed order the second quarter holds the odd-even sub-transform, so
// it takes w^2j and the third takes w^j.
template <bool Inv>
inline void butterfly(Rec& a, Rec& b, Rec& c, Rec& d, const double* tw) {
    const Rec t1 = mul<Inv>(b, _mm_load_pd(tw + 4), _mm_load_pd(tw + 6));
    const Rec t2 = mul<Inv>(c, _mm_load_pd(tw), _mm_load_pd(tw + 2));
    const Rec t3 = mul<Inv>(d, _mm_load_pd(tw + 8), _mm_load_pd(tw + 10));
    const Rec s = a + t1, u = a - t1, p = t2 + t3, v = t2 - t3;
    a = s + p;
    c = s - p;
    // u -+ i*v: (u.re +- v.im, u.im -+ v.re)
    const Rec minus = {_mm_add_pd(u.re, v.im), _mm_sub_pd(u.im, v.re)};
    const Rec plus = {_mm_sub_pd(u.re, v.im), _mm_add_pd(u.im, v.re)};
    b = Inv ? plus : minus;
    d = Inv ? minus : plus;
}

// Where a pass leaves its records: in place, as interleaved values at the
// same offsets of another (or the same) vector, or as the two halves of the
// split vectors.
enum class Out { Records, RecordsUnaligned, Interleaved, InterleavedUnaligned, Split, SplitUnaligned };

// Record -> two interleaved values at p.
template <bool Aligned>
inline void storeInterleaved(double* p, Rec r) {
    simd::store<Aligned>(p, _mm_unpacklo_pd(r.re, r.im));
    simd::store<Aligned>(p + 2, _mm_unpackhi_pd(r.re, r.im));
}

// A destination of the output: one vector (records or interleaved values at
// the offset of the record) or the split pair (values offset/2 on).
struct Dst {
    double* p;
    double* im = nullptr;
};

template <Out O>
inline void put(Dst d, ptrdiff_t off, Rec r) {
    if constexpr (O == Out::Records || O == Out::RecordsUnaligned) {
        simd::store<O == Out::Records>(d.p + off, r.re);
        simd::store<O == Out::Records>(d.p + off + 2, r.im);
    } else if constexpr (O == Out::Interleaved || O == Out::InterleavedUnaligned) {
        storeInterleaved<O == Out::Interleaved>(d.p + off, r);
    } else {
        simd::store<O == Out::Split>(d.p + off / 2, r.re);
        simd::store<O == Out::Split>(d.im + off / 2, r.im);
    }
}

// One radix-4 stage over the n values of w: groups of 4m values, quarters m
// values apart, the stage's twiddle records reread for every group.  Results
// go to the same offsets of `out` in the form O.
template <bool Inv, Out O = Out::Records>
inline void stage(double* w, Dst out, ptrdiff_t n, ptrdiff_t m, const double* tw) {
    for (ptrdiff_t g = 0; g < 2 * n; g += 8 * m) {
        const double* q0 = w + g;
        const double* q1 = q0 + 2 * m;
        const double* q2 = q1 + 2 * m;
        const double* q3 = q2 + 2 * m;
        const double* t = tw;
        for (ptrdiff_t k = 0; k < 2 * m; k += 4, t += 12) {
            Rec a = load(q0 + k), b = load(q1 + k), c = load(q2 + k), d = load(q3 + k);
            butterfly<Inv>(a, b, c, d, t);
            put<O>(out, g + k, a);
            put<O>(out, g + 2 * m + k, b);
            put<O>(out, g + 4 * m + k, c);
            put<O>(out, g + 6 * m + k, d);
        }
    }
}

// The radix-4 stages after a first pass that formed transforms of length
// m0 <= n/4, up to length n, in place in w; the last of them writes the
// output form O (so the layout conversion costs no pass of its own).  tw is
// the whole twiddle table, whose stage L starts at double (L - L0) / 2,
// L0 = 16 for even orders and 32 for odd ones.
template <bool Inv, Out O>
inline void stagesFrom(double* w, Dst out, ptrdiff_t n, ptrdiff_t m0, const double* tw) {
    const ptrdiff_t l0 = (log2of(n) & 1) ? 32 : 16;
    ptrdiff_t m = m0;
    for (; n / m > 4; m *= 4) stage<Inv>(w, Dst{w}, n, m, tw + (4 * m - l0) / 2);
    stage<Inv, O>(w, out, n, m, tw + (4 * m - l0) / 2);
}

// The 4-point transform of four interleaved values (one complex value per
// vector) in the order of the bit-reversed sequence: x0 + x1 +- (x2 + x3)
// and x0 - x1 -+ i(x2 - x3) (upper sign forward), as two records (Y0, Y1)
// and (Y2, Y3).
template <bool Inv>
inline void fourPoint(__m128d x0, __m128d x1, __m128d x2, __m128d x3, Rec& lo, Rec& hi) {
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
// and r2, r3 (values 4..7); x[j] +- v_j x[4 + j].
template <bool Inv>
inline void radix2(Rec& r0, Rec& r1, Rec& r2, Rec& r3, const double* v) {
    const Rec t0 = mul<Inv>(r2, _mm_load_pd(v), _mm_load_pd(v + 2));
    const Rec t1 = mul<Inv>(r3, _mm_load_pd(v + 4), _mm_load_pd(v + 6));
    r2 = r0 - t0;
    r0 = r0 + t0;
    r3 = r1 - t1;
    r1 = r1 + t1;
}

}  // namespace nuxs::fft::ps
