// Kernels of the floating-point dot products.  Each kernel spreads the
// products over a fixed set of partial sums (by index and, for several, by
// the low bits of the addresses) and combines them in a fixed order; that
// scheme decides the last bits of the result.  Within a partial sum the
// products are added in increasing index order.  Complex operands are not
// conjugated.
#include "core/simd.h"
#include "stats/stats.h"

namespace {

using nuxs::stats::addrBit;
using nuxs::stats::get;
using nuxs::stats::put;
using nuxs::simd::load;

inline bool on16(const void* p) { return !addrBit(p, 15); }

// Two floats into the low lanes (+0 above), without an alignment assumption.
inline __m128 load2(const float* p) { return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))); }
// Two floats widened to doubles.
inline __m128d load2d(const float* p) { return _mm_cvtps_pd(load2(p)); }

inline double lane0(__m128d v) { return _mm_cvtsd_f64(v); }
inline double lane1(__m128d v) { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }

// ---- 32f ------------------------------------------------------------------------------------
template <bool LeadAligned, bool OtherAligned>
void blocks32f(const float* lead, const float* other, std::size_t n, std::size_t& i, __m128 p[4]) {
    for (; n - i >= 16; i += 16)
        for (int k = 0; k < 4; ++k)
            p[k] = _mm_add_ps(p[k], _mm_mul_ps(load<LeadAligned>(lead + i + 4 * k), load<OtherAligned>(other + i + 4 * k)));
}

float dot32f(const float* a, const float* b, std::size_t n) {
    if (n <= 15) {
        float s0 = 0, s1 = 0;
        std::size_t i = 0;
        for (; n - i >= 2; i += 2) {
            s0 += get(a, i) * get(b, i);
            s1 += get(a, i + 1) * get(b, i + 1);
        }
        if (i < n) return (s1 + get(a, i) * get(b, i)) + s0;
        return s1 + s0;
    }
    const bool leadIsA = addrBit(b, 3) && !addrBit(a, 3);
    const float* lead = leadIsA ? a : b;
    const float* other = leadIsA ? b : a;
    __m128 p[4] = {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
    std::size_t i = 0;
    for (; i < n && addrBit(lead + i, 15); ++i) p[0] = _mm_add_ss(p[0], _mm_set_ss(get(a, i) * get(b, i)));
    if (on16(other + i))
        blocks32f<true, true>(lead, other, n, i, p);
    else
        blocks32f<true, false>(lead, other, n, i, p);
    for (; n - i >= 2; i += 2) p[0] = _mm_add_ps(p[0], _mm_mul_ps(load2(a + i), load2(b + i)));
    if (i < n) p[0] = _mm_add_ss(p[0], _mm_set_ss(get(a, i) * get(b, i)));
    // T = (p0..3 + p4..7) + (p8..11 + p12..15); U0 = T0 + T2, U1 = T1 + T3; U1 + U0.
    const __m128 t = _mm_add_ps(_mm_add_ps(p[0], p[1]), _mm_add_ps(p[2], p[3]));
    const __m128 u = _mm_add_ps(t, _mm_movehl_ps(t, t));
    return _mm_cvtss_f32(_mm_add_ss(_mm_shuffle_ps(u, u, _MM_SHUFFLE(1, 1, 1, 1)), u));
}

// Real by complex in single precision: slots s0..s3 as (s0, s1) and (s2, s3),
// each slot (re, im).  Pairs of elements go to the two slot pairs in turn.
Nux32fc dot32f32fc(const float* a, const Nux32fc* bc, std::size_t n) {
    const float* b = reinterpret_cast<const float*>(bc);
    __m128 v01 = _mm_setzero_ps(), v23 = v01;
    std::size_t i = 0;
    auto pairTerm = [&](std::size_t k) {
        const __m128 ar = load2(a + k);
        return _mm_mul_ps(_mm_unpacklo_ps(ar, ar), _mm_loadu_ps(b + 2 * k));
    };
    // One element into slot s0 only (lanes 2 and 3 get +0 even for an infinite a).
    auto single = [&](std::size_t k) {
        const __m128 t = _mm_mul_ps(_mm_set1_ps(get(a, k)), load2(b + 2 * k));
        return _mm_movelh_ps(t, _mm_setzero_ps());
    };
    const unsigned low = unsigned(std::uintptr_t(bc) & 15);
    if (low == 8) v01 = _mm_add_ps(v01, single(0)), i = 1;
    if (low == 0 || (low == 8 && !addrBit(a, 3))) {
        for (; n - i >= 12; i += 12)  // element k to slot k mod 4
            for (int k = 0; k < 12; k += 4) {
                v01 = _mm_add_ps(v01, pairTerm(i + k));
                v23 = _mm_add_ps(v23, pairTerm(i + k + 2));
            }
    } else {
        for (; n - i >= 6; i += 6) {  // slots 0, 1, 2, 3, 0, 1
            v01 = _mm_add_ps(v01, pairTerm(i));
            v23 = _mm_add_ps(v23, pairTerm(i + 2));
            v01 = _mm_add_ps(v01, pairTerm(i + 4));
        }
    }
    for (; i < n; ++i) v01 = _mm_add_ps(v01, single(i));
    const __m128 s = _mm_add_ps(v01, v23);  // (s0 + s2, s1 + s3) per part
    const __m128 r = _mm_add_ps(s, _mm_movehl_ps(s, s));
    alignas(16) float f[4];
    _mm_store_ps(f, r);
    return {f[0], f[1]};
}

// Complex by complex in single precision: slots A and B in lanes (0, 1) and
// (2, 3) of x = (sum ar*br, sum ai*br) and y = (sum ar*bi, sum ai*bi).
Nux32fc dot32fc(const Nux32fc* ac, const Nux32fc* bc, std::size_t n) {
    const float* a = reinterpret_cast<const float*>(ac);
    const float* b = reinterpret_cast<const float*>(bc);
    __m128 x = _mm_setzero_ps(), y = x;
    auto term = [&](__m128 va, __m128 vb) {
        x = _mm_add_ps(x, _mm_mul_ps(va, _mm_moveldup_ps(vb)));
        y = _mm_add_ps(y, _mm_mul_ps(va, _mm_movehdup_ps(vb)));
    };
    auto one = [&](std::size_t k) {
        term(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a + 2 * k))),
             _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + 2 * k))));
    };
    std::size_t i = 0;
    if (!on16(ac) && !on16(bc) && (!addrBit(ac, 7) || !addrBit(bc, 7))) one(0), i = 1;
    for (; n - i >= 2; i += 2) term(_mm_loadu_ps(a + 2 * i), _mm_loadu_ps(b + 2 * i));
    if (i < n) one(i);  // the alternation reaches slot A
    alignas(16) float fx[4], fy[4];
    _mm_store_ps(fx, x);
    _mm_store_ps(fy, y);
    const float reA = fx[0] - fy[1], imA = fy[0] + fx[1];
    const float reB = fx[2] - fy[3], imB = fy[2] + fx[3];
    return {reA + reB, imA + imB};
}

// ---- double precision from single inputs (exact products) -----------------------------------
double dot32f64f(const float* a, const float* b, std::size_t n) {
    __m128d s01 = _mm_setzero_pd(), s23 = s01;
    std::size_t i = 0;
    for (; n - i >= 6; i += 6) {
        s01 = _mm_add_pd(s01, _mm_mul_pd(load2d(a + i), load2d(b + i)));
        s23 = _mm_add_pd(s23, _mm_mul_pd(load2d(a + i + 2), load2d(b + i + 2)));
        s01 = _mm_add_pd(s01, _mm_mul_pd(load2d(a + i + 4), load2d(b + i + 4)));
    }
    for (; i < n; ++i) s23 = _mm_add_sd(s23, _mm_set_sd(double(get(a, i)) * double(get(b, i))));
    const __m128d s = _mm_add_pd(s01, s23);  // (s0 + s2, s1 + s3)
    return lane0(s) + lane1(s);
}

// Real by complex, double precision: slots A and B, each (re, im).
Nux64fc dot32f32fc64fc(const float* a, const Nux32fc* bc, std::size_t n) {
    const float* b = reinterpret_cast<const float*>(bc);
    __m128d A = _mm_setzero_pd(), B = A;
    auto term = [&](std::size_t k) { return _mm_mul_pd(_mm_set1_pd(get(a, k)), load2d(b + 2 * k)); };
    std::size_t i = 0;
    if (addrBit(a, 4)) A = _mm_add_pd(A, term(0)), i = 1;
    for (; n - i >= 4; i += 4) {
        A = _mm_add_pd(A, term(i));
        B = _mm_add_pd(B, term(i + 1));
        A = _mm_add_pd(A, term(i + 2));
        B = _mm_add_pd(B, term(i + 3));
    }
    for (; i < n; ++i) B = _mm_add_pd(B, term(i));
    const __m128d s = _mm_add_pd(A, B);
    return {lane0(s), lane1(s)};
}

// ---- 64f --------------------------------------------------------------------------------------
template <bool LeadAligned, bool OtherAligned>
void blocks64f(const double* lead, const double* other, std::size_t n, std::size_t& i, __m128d p[4], int block) {
    for (; n - i >= std::size_t(block); i += block)
        for (int k = 0; k < block / 2; ++k)
            p[k] = _mm_add_pd(p[k], _mm_mul_pd(load<LeadAligned>(lead + i + 2 * k), load<OtherAligned>(other + i + 2 * k)));
}

double dot64f(const double* a, const double* b, std::size_t n) {
    __m128d p[4] = {_mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd()};
    std::size_t i = 0;
    auto single = [&](std::size_t k) { p[0] = _mm_add_sd(p[0], _mm_set_sd(get(a, k) * get(b, k))); };
    auto eightThenPairs = [&](const double* lead, const double* other) {
        blocks64f<true, true>(lead, other, n, i, p, 8);
        for (; n - i >= 2; i += 2) p[0] = _mm_add_pd(p[0], _mm_mul_pd(_mm_load_pd(lead + i), _mm_load_pd(other + i)));
        if (i < n) single(i);
    };
    if (on16(a) && on16(b)) {
        eightThenPairs(a, b);
    } else {
        const bool leadIsA = addrBit(b, 7) && !addrBit(a, 7);
        const double* lead = leadIsA ? a : b;
        const double* other = leadIsA ? b : a;
        for (; i < n && addrBit(lead + i, 15); ++i) single(i);
        if (on16(other + i)) {
            eightThenPairs(lead, other);
        } else {
            blocks64f<true, false>(lead, other, n, i, p, 6);
            for (; i < n; ++i) single(i);
        }
    }
    // ((p0 + p2) + (p4 + p6)) + ((p1 + p3) + (p5 + p7))
    const __m128d s = _mm_add_pd(_mm_add_pd(p[0], p[1]), _mm_add_pd(p[2], p[3]));
    return lane0(s) + lane1(s);
}

// Real by complex, double: slots c0..c3, each (re, im).
Nux64fc dot64f64fc(const double* a, const Nux64fc* bc, std::size_t n) {
    const double* b = reinterpret_cast<const double*>(bc);
    __m128d c[4] = {_mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd()};
    auto term = [&](std::size_t k) { return _mm_mul_pd(_mm_set1_pd(get(a, k)), _mm_loadu_pd(b + 2 * k)); };
    std::size_t i = 0;
    if (on16(bc)) {
        for (; n - i >= 4; i += 4)
            for (int k = 0; k < 4; ++k) c[k] = _mm_add_pd(c[k], term(i + k));
    } else {
        for (; n - i >= 3; i += 3) {  // elements 0 and 2 to c2, element 1 to c3
            c[2] = _mm_add_pd(c[2], term(i));
            c[3] = _mm_add_pd(c[3], term(i + 1));
            c[2] = _mm_add_pd(c[2], term(i + 2));
        }
    }
    for (; i < n; ++i) c[0] = _mm_add_pd(c[0], term(i));
    const __m128d s = _mm_add_pd(_mm_add_pd(c[0], c[1]), _mm_add_pd(c[2], c[3]));
    return {lane0(s), lane1(s)};
}

}  // namespace

void ownsDotProd_32f(const Nux32f* pSrc1, const Nux32f* pSrc2, int len, Nux32f* pDp) {
    put(pDp, dot32f(pSrc1, pSrc2, std::size_t(len)));
}
void ownsDotProd_32f32fc(const Nux32f* pSrc1, const Nux32fc* pSrc2, int len, Nux32fc* pDp) {
    put(pDp, dot32f32fc(pSrc1, pSrc2, std::size_t(len)));
}
void ownsDotProd_32fc(const Nux32fc* pSrc1, const Nux32fc* pSrc2, int len, Nux32fc* pDp) {
    put(pDp, dot32fc(pSrc1, pSrc2, std::size_t(len)));
}
void ownsDotProd_32f64f(const Nux32f* pSrc1, const Nux32f* pSrc2, int len, Nux64f* pDp) {
    put(pDp, dot32f64f(pSrc1, pSrc2, std::size_t(len)));
}
void ownsDotProd_32f32fc64fc(const Nux32f* pSrc1, const Nux32fc* pSrc2, int len, Nux64fc* pDp) {
    put(pDp, dot32f32fc64fc(pSrc1, pSrc2, std::size_t(len)));
}
void ownsDotProd_32fc64fc(const Nux32fc* pSrc1, const Nux32fc* pSrc2, int len, Nux64fc* pDp) {
    const float* a = reinterpret_cast<const float*>(pSrc1);
    const float* b = reinterpret_cast<const float*>(pSrc2);
    put(pDp, nuxs::stats::complexOneSlot(a, b, std::size_t(len), [](const float* p) { return load2d(p); }));
}
void ownsDotProd_64f(const Nux64f* pSrc1, const Nux64f* pSrc2, int len, Nux64f* pDp) {
    put(pDp, dot64f(pSrc1, pSrc2, std::size_t(len)));
}
void ownsDotProd_64fc(const Nux64fc* pSrc1, const Nux64fc* pSrc2, int len, Nux64fc* pDp) {
    const double* a = reinterpret_cast<const double*>(pSrc1);
    const double* b = reinterpret_cast<const double*>(pSrc2);
    put(pDp, nuxs::stats::complexOneSlot(a, b, std::size_t(len), [](const double* p) { return _mm_loadu_pd(p); }));
}
void ownsDotProd_64f64fc(const Nux64f* pSrc1, const Nux64fc* pSrc2, int len, Nux64fc* pDp) {
    put(pDp, dot64f64fc(pSrc1, pSrc2, std::size_t(len)));
}
