// Random kernels.  The integer generator (32-bit words, modulo 2^32):
//
//   congruential     y(k+1) = 69069*y(k) + 1013904243, y(0) = 1131199209
//   subtract-with-   d = z(k-2) - z(k-3) - b(k-1); bit 31 of d set: z(k) = d - 18,
//   borrow           b(k) = 1; else z(k) = d, b(k) = 0; seeded z(0) = s,
//                    z(-1) = 69069*s + 1013904243, z(-2) likewise from z(-1), b(0) = 1
//   output           w(k) = z(k) + y(k) as a signed 32-bit integer
//
// Uniform values w*scale + offset (offset = (low + high)/2, scale = (high -
// low)*C, C just above 2^-32); Gaussian values from Marsaglia's polar method
// on u = K*w (K just below 2^-31, so |u| < 1).  The subtract-with-borrow step
// is serial; two steps are converted and scaled together.
#include <emmintrin.h>

#include <cmath>
#include <type_traits>

#include "generators/generators.h"

namespace nuxs::gen {

namespace {

constexpr Nux32u kLcgMul = 69069u, kLcgAdd = 1013904243u, kLcgStart = 1131199209u;
constexpr double kC = kRandC, kK = kRandK;

inline Nux32s step(RandWords& r) {
    const Nux32u d = r.middle - r.oldest - r.borrow;
    Nux32u z;
    if (d & 0x80000000u) {
        z = d - 18u;
        r.borrow = 1;
    } else {
        z = d;
        r.borrow = 0;
    }
    r.oldest = r.middle;
    r.middle = r.newest;
    r.newest = z;
    r.lcg = kLcgMul * r.lcg + kLcgAdd;
    return Nux32s(z + r.lcg);
}

// Two consecutive outputs as double lanes.
inline __m128d step2(RandWords& r) {
    const Nux32s a = step(r);
    const Nux32s b = step(r);
    return _mm_cvtepi32_pd(_mm_setr_epi32(a, b, 0, 0));
}

// Uniform values of one element type from double lanes.
inline void putUniform(Nux16s* d, __m128d v) {  // to nearest, ties to even (in range by construction)
    const int bits = _mm_cvtsi128_si32(_mm_packs_epi32(_mm_cvtpd_epi32(v), _mm_setzero_si128()));
    __builtin_memcpy(d, &bits, 4);
}
inline void putUniform(Nux32f* d, __m128d v) { _mm_storel_pi(reinterpret_cast<__m64*>(d), _mm_cvtpd_ps(v)); }
inline void putUniform(Nux64f* d, __m128d v) { _mm_storeu_pd(d, v); }
inline void putUniform(Nux16s* d, double v) { storeAny(d, Nux16s(_mm_cvtsd_si32(_mm_set_sd(v)))); }
inline void putUniform(Nux32f* d, double v) { storeAny(d, float(v)); }
inline void putUniform(Nux64f* d, double v) { storeAny(d, v); }

template <class T>
void uniformDirect(T* pDst, int len, double offset, double scale, unsigned int* pSeed) {
    RandWords r = randSeed(*pSeed);
    const __m128d sv = _mm_set1_pd(scale), ov = _mm_set1_pd(offset);
    const std::size_t n = std::size_t(len);
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) putUniform(pDst + i, _mm_add_pd(_mm_mul_pd(step2(r), sv), ov));
    if (i < n) putUniform(pDst + i, double(step(r)) * scale + offset);
    *pSeed = r.newest;
}

// Integer forms of the records truncate toward zero, clamped to the type.
template <class T>
inline T truncTo(double v) {
    if constexpr (std::is_same_v<T, Nux32f>) {
        return float(v);
    } else {
        constexpr double lo = std::is_same_v<T, Nux8u> ? 0.0 : -32768.0;
        constexpr double hi = std::is_same_v<T, Nux8u> ? 255.0 : 32767.0;
        return T(std::fmin(std::fmax(v, lo), hi));
    }
}

struct Pair {
    double f, u1, u2;
};

Pair trial(RandWords& r) {
    for (;;) {
        const double u1 = kK * double(step(r));
        const double u2 = kK * double(step(r));
        const double s = u1 * u1 + u2 * u2;
        if (s < 1.0 && s != 0.0) return {std::sqrt(std::log(s) * -2.0 / s), u1, u2};
    }
}

// (stdDev*f)*u + mean per type: the 32f sums in single precision.
template <class T>
inline T gaussValue(double sf, double u, double mean) {
    if constexpr (std::is_same_v<T, Nux32f>) return float(sf * u) + float(mean);
    else if constexpr (std::is_same_v<T, Nux64f>) return sf * u + mean;
    else return truncTo<T>(sf * u + mean);
}

}  // namespace

RandWords randSeed(Nux32u seed) {
    RandWords r;
    r.lcg = kLcgStart;
    r.newest = seed;
    r.middle = kLcgMul * seed + kLcgAdd;
    r.oldest = kLcgMul * r.middle + kLcgAdd;
    r.borrow = 1;
    return r;
}

void ownsRandUniform_16s(Nux16s* pDst, int len, Nux16s low, Nux16s high, unsigned int* pSeed) {
    uniformDirect(pDst, len, (double(low) + double(high)) * 0.5, (double(high) - double(low)) * kC, pSeed);
}
void ownsRandUniform_32f(Nux32f* pDst, int len, Nux32f low, Nux32f high, unsigned int* pSeed) {
    uniformDirect(pDst, len, (double(low) + double(high)) * 0.5, (double(high) - double(low)) * kC, pSeed);
}
void ownsRandUniform_64f(Nux64f* pDst, int len, Nux64f low, Nux64f high, unsigned int* pSeed) {
    uniformDirect(pDst, len, (low + high) * 0.5, (-kC * low) + (kC * high), pSeed);
}

template <class T>
void randUniformState(T* pDst, int len, RandUniformState& st) {
    RandWords r = st.words;
    const double scale = st.scale, offset = st.offset;
    for (std::size_t i = 0; i < std::size_t(len); ++i) storeAny(pDst + i, truncTo<T>(double(step(r)) * scale + offset));
    st.words = r;
}

template void randUniformState(Nux8u*, int, RandUniformState&);
template void randUniformState(Nux16s*, int, RandUniformState&);
template void randUniformState(Nux32f*, int, RandUniformState&);

template <class T>
void randGaussDirect(T* pDst, int len, T mean, T stdDev, unsigned int* pSeed) {
    RandWords r = randSeed(*pSeed);
    const double m = double(mean), sd = double(stdDev);
    Pair p = trial(r);
    std::size_t i = 0;
    for (const std::size_t n = std::size_t(len); n - i >= 2; i += 2) {
        const double sf = p.f * sd;
        storeAny(pDst + i, gaussValue<T>(sf, p.u2, m));
        storeAny(pDst + i + 1, gaussValue<T>(sf, p.u1, m));
        p = trial(r);
    }
    if (i < std::size_t(len)) storeAny(pDst + i, gaussValue<T>(sd * p.f, p.u2, m));
    *pSeed = r.newest;
}

template void randGaussDirect(Nux16s*, int, Nux16s, Nux16s, unsigned int*);
template void randGaussDirect(Nux32f*, int, Nux32f, Nux32f, unsigned int*);
template void randGaussDirect(Nux64f*, int, Nux64f, Nux64f, unsigned int*);

template <class T>
void randGaussState(T* pDst, int len, RandGaussState<T>& st) {
    RandWords r = st.words;
    const double m = double(st.mean), sd = double(st.stdDev);
    Nux32u fresh = st.pairFlag;
    double f = st.factor, pending = st.pending;
    for (std::size_t i = 0; i < std::size_t(len); ++i) {
        if (fresh) {
            const Pair p = trial(r);
            storeAny(pDst + i, gaussValue<T>(sd * p.f, p.u2, m));
            f = p.f;
            pending = p.u1;
            fresh = 0;
        } else {
            storeAny(pDst + i, gaussValue<T>(sd * f, pending, m));
            fresh = 1;
        }
    }
    st.words = r;
    st.pairFlag = fresh;
    if (!fresh) {
        st.factor = f;
        st.pending = pending;
    }
}

template void randGaussState(Nux8u*, int, RandGaussState<Nux8u>&);
template void randGaussState(Nux16s*, int, RandGaussState<Nux16s>&);
template void randGaussState(Nux32f*, int, RandGaussState<Nux32f>&);

}  // namespace nuxs::gen
