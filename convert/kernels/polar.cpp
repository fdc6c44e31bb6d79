// Polar to cartesian form: re = m cos t, im = m sin t.
//
// One odd polynomial S for the sine serves both: sin t = S(t - n pi) and
// cos t = S(|t - h pi|), n = nearest(t / pi), h = trunc(t / pi) + 1/2 with the
// sign of t, both negated for odd n.  pi is split into parts subtracted one
// by one, so the reduced arguments keep their precision for moderate t.
// Every element goes the same way: partial groups are padded.
#include <cstdint>

#include "convert/kernels/phase_kernels.h"
#include "core/fpu.h"
#include "core/simd.h"

namespace {

// The caller's MXCSR comes back on return without the denormal and
// underflow flags (every flag the call raised is dropped with it).
class PolarMxcsr {
public:
    PolarMxcsr() : saved_(nuxs::getMxcsr()) {}
    ~PolarMxcsr() { nuxs::setMxcsr(saved_ & ~(nuxs::kMxcsrDE | nuxs::kMxcsrUE)); }
    PolarMxcsr(const PolarMxcsr&) = delete;
    PolarMxcsr& operator=(const PolarMxcsr&) = delete;

private:
    unsigned saved_;
};

struct Single {
    using V = __m128;
    static constexpr std::size_t kLanes = 4;
    static V set(float v) { return _mm_set1_ps(v); }
    static V load(const float* p) { return _mm_loadu_ps(p); }
    static void store(float* p, V v) { _mm_storeu_ps(p, v); }
    static V add(V a, V b) { return _mm_add_ps(a, b); }
    static V sub(V a, V b) { return _mm_sub_ps(a, b); }
    static V mul(V a, V b) { return _mm_mul_ps(a, b); }
    static V abs(V a) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), a); }
    static V signOf(V a) { return _mm_and_ps(_mm_set1_ps(-0.0f), a); }
    static V orBits(V a, V b) { return _mm_or_ps(a, b); }
    static V xorBits(V a, V b) { return _mm_xor_ps(a, b); }
    // Four (re, im) pairs from the two lanes vectors.
    static void storePairs(Nux32fc* p, V re, V im) {
        _mm_storeu_ps(&p[0].re, _mm_unpacklo_ps(re, im));
        _mm_storeu_ps(&p[2].re, _mm_unpackhi_ps(re, im));
    }
    // n = nearest(y) (MXCSR mode), k = trunc(y), both back as floats; the
    // sign mask of odd n.
    static void reduce(V y, V& n, V& k, V& odd) {
        const __m128i ni = _mm_cvtps_epi32(y);
        n = _mm_cvtepi32_ps(ni);
        k = _mm_cvtepi32_ps(_mm_cvttps_epi32(y));
        odd = _mm_castsi128_ps(_mm_slli_epi32(ni, 31));
    }
    static constexpr float kInvPi = 0.31830987334251404f;
    static constexpr float kPiParts[] = {3.140625f, 0.0009675025939941406f, 1.5099067240953445e-07f,
                                         5.115907697472721e-12f, 1.078060505991553e-14f};
    static V poly(V w) {
        V p = add(mul(set(2.630033804962295e-06f), w), set(-0.00019820664601866156f));
        p = add(mul(p, w), set(0.008333215489983559f));
        return add(mul(p, w), set(-0.1666666567325592f));
    }
};

struct Double {
    using V = __m128d;
    static constexpr std::size_t kLanes = 2;
    static V set(double v) { return _mm_set1_pd(v); }
    static V load(const double* p) { return _mm_loadu_pd(p); }
    static void store(double* p, V v) { _mm_storeu_pd(p, v); }
    static V add(V a, V b) { return _mm_add_pd(a, b); }
    static V sub(V a, V b) { return _mm_sub_pd(a, b); }
    static V mul(V a, V b) { return _mm_mul_pd(a, b); }
    static V abs(V a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
    static V signOf(V a) { return _mm_and_pd(_mm_set1_pd(-0.0), a); }
    static V orBits(V a, V b) { return _mm_or_pd(a, b); }
    static V xorBits(V a, V b) { return _mm_xor_pd(a, b); }
    static void storePairs(Nux64fc* p, V re, V im) {
        _mm_storeu_pd(&p[0].re, _mm_unpacklo_pd(re, im));
        _mm_storeu_pd(&p[1].re, _mm_unpackhi_pd(re, im));
    }
    static void reduce(V y, V& n, V& k, V& odd) {
        const __m128i ni = _mm_cvtpd_epi32(y);
        n = _mm_cvtepi32_pd(ni);
        k = _mm_cvtepi32_pd(_mm_cvttpd_epi32(y));
        // Lanes 0 and 1 of ni to the top bit of 64-bit lanes.
        odd = _mm_castsi128_pd(_mm_slli_epi64(_mm_unpacklo_epi32(ni, ni), 63));
    }
    static constexpr double kInvPi = 0.3183098861837907;
    static constexpr double kPiParts[] = {3.1416015625, -8.908910103855305e-06, -1.0290623181466755e-13,
                                          -1.9063251810592923e-22};
    static V poly(V w) {
        V p = add(mul(set(1.5480440752568836e-10), w), set(-2.5035221562081587e-08));
        p = add(mul(p, w), set(2.7557084648883274e-06));
        p = add(mul(p, w), set(-0.00019841268277096034));
        p = add(mul(p, w), set(0.00833333332890696));
        return add(mul(p, w), set(-0.166666666666295));
    }
};

template <class A>
inline typename A::V reduced(typename A::V x, typename A::V c) {
    for (auto part : A::kPiParts) x = A::sub(x, A::mul(A::set(part), c));
    return x;
}

template <class A>
inline typename A::V sine(typename A::V v) {
    const typename A::V w = A::mul(v, v);
    return A::add(A::mul(A::poly(w), A::mul(w, v)), v);
}

// One group: magnitudes m and phases t to (re, im).
template <class A>
inline void polar(typename A::V m, typename A::V t, typename A::V& re, typename A::V& im) {
    using V = typename A::V;
    V n, k, odd;
    A::reduce(A::mul(t, A::set(A::kInvPi)), n, k, odd);
    const V h = A::orBits(A::add(A::abs(k), A::set(0.5)), A::signOf(t));
    const V s = A::xorBits(sine<A>(reduced<A>(t, n)), odd);
    const V c = A::xorBits(sine<A>(A::abs(reduced<A>(t, h))), odd);
    re = A::mul(c, m);
    im = A::mul(s, m);
}

// Runs polar() over the vectors; `put(i, re, im, count)` stores count lanes.
template <class A, class T, class Put>
void polarLoop(const T* pMagn, const T* pPhase, std::size_t len, Put&& put) {
    PolarMxcsr env;
    constexpr std::size_t L = A::kLanes;
    std::size_t i = 0;
    for (; i + L <= len; i += L) {
        typename A::V re, im;
        polar<A>(A::load(pMagn + i), A::load(pPhase + i), re, im);
        put(i, re, im, L);
    }
    if (i < len) {
        alignas(16) T m[L] = {}, t[L] = {};
        for (std::size_t k = 0; i + k < len; ++k) m[k] = pMagn[i + k], t[k] = pPhase[i + k];
        typename A::V re, im;
        polar<A>(A::load(m), A::load(t), re, im);
        put(i, re, im, len - i);
    }
}

template <class A, class T>
void polarSplit(const T* pMagn, const T* pPhase, T* pRe, T* pIm, std::size_t len) {
    constexpr std::size_t L = A::kLanes;
    polarLoop<A>(pMagn, pPhase, len, [&](std::size_t i, typename A::V re, typename A::V im, std::size_t n) {
        if (n == L) {
            A::store(pRe + i, re);
            A::store(pIm + i, im);
            return;
        }
        alignas(16) T r[L], m[L];
        A::store(r, re);
        A::store(m, im);
        for (std::size_t k = 0; k < n; ++k) pRe[i + k] = r[k], pIm[i + k] = m[k];
    });
}

template <class A, class T, class C>
void polarComplex(const T* pMagn, const T* pPhase, C* pDst, std::size_t len) {
    constexpr std::size_t L = A::kLanes;
    polarLoop<A>(pMagn, pPhase, len, [&](std::size_t i, typename A::V re, typename A::V im, std::size_t n) {
        if (n == L) {
            A::storePairs(pDst + i, re, im);
            return;
        }
        alignas(16) T r[L], m[L];
        A::store(r, re);
        A::store(m, im);
        for (std::size_t k = 0; k < n; ++k) pDst[i + k] = C{r[k], m[k]};
    });
}

}  // namespace

void ownsPolarToCart_32f(const Nux32f* pSrcMagn, const Nux32f* pSrcPhase, Nux32f* pDstRe, Nux32f* pDstIm, int len) {
    polarSplit<Single>(pSrcMagn, pSrcPhase, pDstRe, pDstIm, std::size_t(len));
}
void ownsPolarToCart_32fc(const Nux32f* pSrcMagn, const Nux32f* pSrcPhase, Nux32fc* pDst, int len) {
    polarComplex<Single>(pSrcMagn, pSrcPhase, pDst, std::size_t(len));
}
void ownsPolarToCart_64f(const Nux64f* pSrcMagn, const Nux64f* pSrcPhase, Nux64f* pDstRe, Nux64f* pDstIm, int len) {
    polarSplit<Double>(pSrcMagn, pSrcPhase, pDstRe, pDstIm, std::size_t(len));
}
void ownsPolarToCart_64fc(const Nux64f* pSrcMagn, const Nux64f* pSrcPhase, Nux64fc* pDst, int len) {
    polarComplex<Double>(pSrcMagn, pSrcPhase, pDst, std::size_t(len));
}
