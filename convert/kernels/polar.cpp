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

// The lane arithmetic is core's; each precision adds its argument reduction
// and its polynomial.
struct Single : nuxs::simd::Lane<float> {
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
        V p = add(mul(dup(2.630033804962295e-06f), w), dup(-0.00019820664601866156f));
        p = add(mul(p, w), dup(0.008333215489983559f));
        return add(mul(p, w), dup(-0.1666666567325592f));
    }
};

struct Double : nuxs::simd::Lane<double> {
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
        V p = add(mul(dup(1.5480440752568836e-10), w), dup(-2.5035221562081587e-08));
        p = add(mul(p, w), dup(2.7557084648883274e-06));
        p = add(mul(p, w), dup(-0.00019841268277096034));
        p = add(mul(p, w), dup(0.00833333332890696));
        return add(mul(p, w), dup(-0.166666666666295));
    }
};

template <class A>
inline typename A::V reduced(typename A::V x, typename A::V c) {
    for (auto part : A::kPiParts) x = A::sub(x, A::mul(A::dup(part), c));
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
    A::reduce(A::mul(t, A::dup(A::kInvPi)), n, k, odd);
    const V h = A::bitOr(A::add(A::abs(k), A::dup(0.5)), A::signOf(t));
    const V s = A::bitXor(sine<A>(reduced<A>(t, n)), odd);
    const V c = A::bitXor(sine<A>(A::abs(reduced<A>(t, h))), odd);
    re = A::mul(c, m);
    im = A::mul(s, m);
}

// Runs polar() over the vectors; `put(i, re, im, count)` stores count lanes.
template <class A, class T, class Put>
void polarLoop(const T* pMagn, const T* pPhase, std::size_t len, Put&& put) {
    PolarMxcsr env;
    constexpr std::size_t L = A::kScalars;
    std::size_t i = 0;
    for (; i + L <= len; i += L) {
        typename A::V re, im;
        polar<A>(A::template load<false>(pMagn + i), A::template load<false>(pPhase + i), re, im);
        put(i, re, im, L);
    }
    if (i < len) {
        alignas(16) T m[L] = {}, t[L] = {};
        for (std::size_t k = 0; i + k < len; ++k) m[k] = pMagn[i + k], t[k] = pPhase[i + k];
        typename A::V re, im;
        polar<A>(A::template load<false>(m), A::template load<false>(t), re, im);
        put(i, re, im, len - i);
    }
}

template <class A, class T>
void polarSplit(const T* pMagn, const T* pPhase, T* pRe, T* pIm, std::size_t len) {
    constexpr std::size_t L = A::kScalars;
    polarLoop<A>(pMagn, pPhase, len, [&](std::size_t i, typename A::V re, typename A::V im, std::size_t n) {
        if (n == L) {
            A::template store<false>(pRe + i, re);
            A::template store<false>(pIm + i, im);
            return;
        }
        alignas(16) T r[L], m[L];
        A::template store<false>(r, re);
        A::template store<false>(m, im);
        for (std::size_t k = 0; k < n; ++k) pRe[i + k] = r[k], pIm[i + k] = m[k];
    });
}

template <class A, class T, class C>
void polarComplex(const T* pMagn, const T* pPhase, C* pDst, std::size_t len) {
    constexpr std::size_t L = A::kScalars;
    polarLoop<A>(pMagn, pPhase, len, [&](std::size_t i, typename A::V re, typename A::V im, std::size_t n) {
        if (n == L) {
            // (re, im) pairs: the low halves of the lanes, then the high halves.
            A::template store<false>(&pDst[i].re, A::unpacklo(re, im));
            A::template store<false>(&pDst[i + L / 2].re, A::unpackhi(re, im));
            return;
        }
        alignas(16) T r[L], m[L];
        A::template store<false>(r, re);
        A::template store<false>(m, im);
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
