// Kaiser weights w(k) = I0(x(k)) * r, x(k) = |alpha*sqrt(((n-1) - k)*k)|,
// r = 1/I0(b), with I0 from polynomial approximations:
//
//   single-precision family (16s, 16sc, 32f, 32fc)   Abramowitz and Stegun
//       9.8.1 below 3.75, 9.8.2 above; r rounded to single.  Blocks of four
//       pairs (16s, 32f) or two complex pairs (16sc, 32fc) in single
//       precision: the reciprocals and 1/sqrt by the estimate instructions
//       with one Newton step, e^x by a [3/3] Pade form times 2^n written into
//       the exponent field.  Left-over pairs in double precision.
//   double-precision family (64f, 64fc)   the polynomials split at 4.0; blocks
//       of two pairs (64f), left-over pairs and every 64fc pair one at a time.
//
// The normaliser is evaluated in double precision with its family's
// polynomials and nuxsExp_64f.  The 16-bit forms accept b up to 308, beyond
// the single-precision range of e^x (about 88): there every weight is taken
// as the ratio I0(x)/I0(b) of the scaled forms e^-x*I0(x), in double
// precision, which stays between 0 and 1.
#include <cmath>

#include "core/simd.h"
#include "generators/kernels/windows.h"

namespace nuxs::gen::win {

namespace {

// Abramowitz and Stegun 9.8.1 (in (x/3.75)^2) and 9.8.2 (in 3.75/x).
constexpr double kSmallSp[7] = {1.0, 3.5156229, 3.0899424, 1.2067492, 0.2659732, 0.0360768, 0.0045813};
constexpr double kLargeSp[9] = {0.39894228, 0.01328592, 0.00225319, -0.00157565, 0.00916281,
                                -0.02057706, 0.02635537, -0.01647633, 0.00392377};
// The double-precision family (in (x/4)^2 and 4/x).
constexpr double kSmallDp[8] = {0.9999999985, 4.0000001935, 3.9999959541, 1.777809969,
                                0.4443189384, 0.0713758187, 0.0075942968, 0.0008267816};
constexpr double kLargeDp[13] = {0.3989422809,  0.0124667783, 0.0017623668, 0.00026,      0.0022585672,
                                 -0.0128314822, 0.0495811118, -0.1209940805, 0.1895476618, -0.1867783276,
                                 0.1113315511,  -0.0366694767, 0.0051246015};

constexpr double kSplitSp = 3.75;
constexpr double kInvSplitSp = 1.0 / 3.75;
// Above this b the single-precision blocks would leave the float range.
constexpr double kSingleRangeMax = 88.0;

template <std::size_t N>
inline double horner(const double (&c)[N], double x) {
    double p = c[N - 1];
    for (std::size_t i = N - 1; i-- > 0;) p = p * x + c[i];
    return p;
}

template <std::size_t N>
inline double hornerF(const double (&c)[N], double x) {  // the coefficients rounded to single
    double p = double(float(c[N - 1]));
    for (std::size_t i = N - 1; i-- > 0;) p = p * x + double(float(c[i]));
    return p;
}

// The coefficients rounded to single precision, each in four lanes, so that
// the block loops read them as memory operands.
template <std::size_t N>
struct Splat {
    alignas(16) float v[N][4];
};
template <std::size_t N>
constexpr Splat<N> splat(const double (&c)[N]) {
    Splat<N> s{};
    for (std::size_t i = 0; i < N; ++i)
        for (float& x : s.v[i]) x = float(c[i]);
    return s;
}
constexpr auto kSmallSpF = splat(kSmallSp);
constexpr auto kLargeSpF = splat(kLargeSp);

template <std::size_t N>
inline __m128 hornerPs(const Splat<N>& c, __m128 x) {
    __m128 p = _mm_load_ps(c.v[N - 1]);
    for (std::size_t i = N - 1; i-- > 0;) p = _mm_add_ps(_mm_mul_ps(p, x), _mm_load_ps(c.v[i]));
    return p;
}

template <std::size_t N>
inline __m128d hornerPd(const double (&c)[N], __m128d x) {
    __m128d p = _mm_set1_pd(c[N - 1]);
    for (std::size_t i = N - 1; i-- > 0;) p = _mm_add_pd(_mm_mul_pd(p, x), _mm_set1_pd(c[i]));
    return p;
}

inline double expOne(double x) {
    double e;
    nuxsExp_64f(&x, &e, 1);
    return e;
}

// 1/I0(b) of each family, in double precision.
double normSp(double b) {
    const double x = std::fabs(b);
    if (!(x >= kSplitSp)) {
        const double t = x * kInvSplitSp;
        return 1.0 / horner(kSmallSp, t * t);
    }
    return 1.0 / ((horner(kLargeSp, kSplitSp / x) * expOne(x)) / std::sqrt(x));
}

double normDp(double b) {
    const double x = std::fabs(b);
    if (!(x >= 4.0)) {
        const double t = x * 0.25;
        return 1.0 / horner(kSmallDp, t * t);
    }
    return 1.0 / ((horner(kLargeDp, 4.0 / x) * expOne(x)) / std::sqrt(x));
}

inline double argOf(double alpha, double nm1, double k) { return std::fabs(alpha * std::sqrt((nm1 - k) * k)); }

// One pair of the single-precision family in double precision.
double pairSp(double x, double r) {
    double i0;
    if (float(x) < float(kSplitSp)) {
        const double t = x * double(float(kInvSplitSp));
        i0 = hornerF(kSmallSp, t * t);
    } else {
        i0 = (hornerF(kLargeSp, kSplitSp / x) * std::exp(x)) / std::sqrt(x);
    }
    return i0 * r;
}

// One pair of the double-precision family (64f left-over, every 64fc pair).
double pairDp(double x, double r) {
    double i0;
    if (float(x) < 4.0f) {
        const double t = x * 0.25;
        i0 = horner(kSmallDp, t * t);
    } else {
        i0 = (horner(kLargeDp, 4.0 / x) * std::exp(x)) / std::sqrt(x);
    }
    return i0 * r;
}

// e^-x * I0(x) with the single-precision family's polynomials.
double scaledSp(double x) {
    if (float(x) < float(kSplitSp)) {
        const double t = x * kInvSplitSp;
        return horner(kSmallSp, t * t) * std::exp(-x);
    }
    return horner(kLargeSp, kSplitSp / x) / std::sqrt(x);
}

inline __m128 recipPs(__m128 x) {
    const __m128 y = _mm_rcp_ps(x);
    return _mm_mul_ps(y, _mm_sub_ps(_mm_set1_ps(2.0f), _mm_mul_ps(x, y)));
}

// I0 of G registers of four single-precision lanes.  The registers go
// through every step together: each one is a long dependent chain, and G of
// them side by side keep the arithmetic units busy.
template <int G>
inline void i0Ps(const __m128 (&x)[G], __m128 (&out)[G]) {
    __m128 u[G], small[G], isLarge[G];
    int any = 0;
    for (int g = 0; g < G; ++g) {
        const __m128 t = _mm_mul_ps(x[g], _mm_set1_ps(float(kInvSplitSp)));
        u[g] = _mm_mul_ps(t, t);
        isLarge[g] = _mm_cmpge_ps(x[g], _mm_set1_ps(float(kSplitSp)));
        any |= _mm_movemask_ps(isLarge[g]);
        small[g] = _mm_load_ps(kSmallSpF.v[6]);
    }
    for (int i = 5; i >= 0; --i)
        for (int g = 0; g < G; ++g) small[g] = _mm_add_ps(_mm_mul_ps(small[g], u[g]), _mm_load_ps(kSmallSpF.v[i]));
    if (any == 0) {
        for (int g = 0; g < G; ++g) out[g] = small[g];
        return;
    }
    __m128 xs[G], v[G], p[G], n[G], f[G];
    for (int g = 0; g < G; ++g) {
        xs[g] = simd::select(_mm_cmpeq_ps(x[g], _mm_setzero_ps()), _mm_set1_ps(1.0f), x[g]);
        v[g] = _mm_mul_ps(_mm_set1_ps(float(kSplitSp)), recipPs(xs[g]));
        p[g] = _mm_load_ps(kLargeSpF.v[8]);
        // e^x = e^f * 2^n, n = round(x*log2(e)), f = x - n*ln2 in two pieces.
        const __m128 magic = _mm_set1_ps(12582912.0f);
        n[g] = _mm_sub_ps(_mm_add_ps(_mm_mul_ps(x[g], _mm_set1_ps(1.4426950216293335f)), magic), magic);
        f[g] = _mm_add_ps(_mm_sub_ps(x[g], _mm_mul_ps(n[g], _mm_set1_ps(0.693359375f))),
                          _mm_mul_ps(n[g], _mm_set1_ps(0.00021219444170128554f)));
    }
    for (int i = 7; i >= 0; --i)
        for (int g = 0; g < G; ++g) p[g] = _mm_add_ps(_mm_mul_ps(p[g], v[g]), _mm_load_ps(kLargeSpF.v[i]));
    const __m128 c12 = _mm_set1_ps(12.0f), c60 = _mm_set1_ps(60.0f), c120 = _mm_set1_ps(120.0f);
    for (int g = 0; g < G; ++g) {
        const __m128 num = _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_add_ps(f[g], c12), f[g]), c60), f[g]), c120);
        const __m128 den = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(_mm_mul_ps(_mm_sub_ps(c12, f[g]), f[g]), c60), f[g]), c120);
        const __m128i e2 = _mm_slli_epi32(_mm_add_epi32(_mm_cvtps_epi32(n[g]), _mm_set1_epi32(127)), 23);
        const __m128 ex = _mm_mul_ps(_mm_mul_ps(num, recipPs(den)), _mm_castsi128_ps(e2));
        const __m128 y = _mm_rsqrt_ps(xs[g]);
        const __m128 rs = _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(0.5f), y),
                                     _mm_sub_ps(_mm_set1_ps(3.0f), _mm_mul_ps(xs[g], _mm_mul_ps(y, y))));
        out[g] = simd::select(isLarge[g], _mm_mul_ps(_mm_mul_ps(rs, ex), p[g]), small[g]);
    }
}

// I0 of two double lanes (64f blocks).
__m128d i0Pd(__m128d x) {
    const __m128d t = _mm_mul_pd(x, _mm_set1_pd(0.25));
    const __m128d small = hornerPd(kSmallDp, _mm_mul_pd(t, t));
    const __m128d isLarge = _mm_cmpge_pd(x, _mm_set1_pd(4.0));
    if (_mm_movemask_pd(isLarge) == 0) return small;
    const __m128d xs = simd::select(_mm_cmpeq_pd(x, _mm_setzero_pd()), _mm_set1_pd(1.0), x);
    const __m128d p = hornerPd(kLargeDp, _mm_div_pd(_mm_set1_pd(4.0), xs));
    alignas(16) double xv[2];
    _mm_store_pd(xv, x);
    const __m128d e = _mm_setr_pd(std::exp(xv[0]), std::exp(xv[1]));
    const __m128d large = _mm_mul_pd(_mm_div_pd(e, _mm_sqrt_pd(xs)), p);
    return simd::select(isLarge, large, small);
}

}  // namespace

template <class T>
void kaiser(const T* s, T* d, int len, float alpha, double b) {
    constexpr std::size_t K = PartsOf<T>::kParts;
    const std::size_t n = std::size_t(len), pairs = n / 2;
    const double ad = double(alpha), nm1 = double(n - 1);
    if constexpr (kDouble<T>) {
        const double r = normDp(b);
        std::size_t blocked = 0;
        if constexpr (K == 1) {
            blocked = pairs - pairs % 2;
            const __m128d av = _mm_set1_pd(ad), nv = _mm_set1_pd(nm1), rv = _mm_set1_pd(r);
            const __m128d sign = _mm_set1_pd(-0.0);
            double k = 0.0;
            weigh<double>(s, d, n, 0, blocked, [&, av, nv, rv, sign](double* w, std::size_t cnt) {
                double kk = k;  // a local: the weight stores may alias references
                for (std::size_t i = 0; i < cnt; i += 2, kk += 2.0) {
                    const __m128d kv = _mm_setr_pd(kk, kk + 1.0);
                    const __m128d x = _mm_andnot_pd(sign, _mm_mul_pd(av, _mm_sqrt_pd(_mm_mul_pd(_mm_sub_pd(nv, kv), kv))));
                    _mm_storeu_pd(w + i, _mm_mul_pd(i0Pd(x), rv));
                }
                k = kk;
            });
        }
        std::size_t k = blocked;
        weigh<double>(s, d, n, blocked, pairs - blocked, [&](double* w, std::size_t cnt) {
            for (std::size_t i = 0; i < cnt; ++i, ++k) w[i] = pairDp(argOf(ad, nm1, double(k)), r);
        });
    } else {
        const double ab = std::fabs(b);
        if (kInt16<T> && ab > kSingleRangeMax) {
            const double sb = scaledSp(ab);
            std::size_t k = 0;
            weigh<double>(s, d, n, 0, pairs, [&](double* w, std::size_t cnt) {
                for (std::size_t i = 0; i < cnt; ++i, ++k) {
                    const double x = argOf(ad, nm1, double(k));
                    w[i] = (scaledSp(x) / sb) * std::exp(x - ab);
                }
            });
        } else {
            const float rf = float(normSp(b));
            const std::size_t blocked = pairs - pairs % (K == 1 ? 4 : 2);
            const float nm1 = float(n) - 1.0f;
            int next = 0;  // the first pair index of the next chunk
            weigh<float>(s, d, n, 0, blocked, [&, alpha, nm1, rf](float* w, std::size_t cnt) {
                const __m128 av = _mm_set1_ps(alpha), nv = _mm_set1_ps(nm1), rv = _mm_set1_ps(rf);
                const __m128 sign = _mm_set1_ps(-0.0f);
                __m128i kv = _mm_add_epi32(_mm_set1_epi32(next), _mm_setr_epi32(0, 1, 2, 3));
                auto args = [&] {
                    const __m128 kf = _mm_cvtepi32_ps(kv);
                    kv = _mm_add_epi32(kv, _mm_set1_epi32(4));
                    return _mm_andnot_ps(sign, _mm_mul_ps(av, _mm_sqrt_ps(_mm_mul_ps(_mm_sub_ps(nv, kf), kf))));
                };
                std::size_t i = 0;
                for (; i + 16 <= cnt; i += 16) {
                    const __m128 x[4] = {args(), args(), args(), args()};
                    __m128 r[4];
                    i0Ps(x, r);
                    for (int g = 0; g < 4; ++g) _mm_storeu_ps(w + i + 4 * std::size_t(g), _mm_mul_ps(r[g], rv));
                }
                for (; i < cnt; i += 4) {
                    const __m128 x[1] = {args()};
                    __m128 r[1];
                    i0Ps(x, r);
                    const __m128 wv = _mm_mul_ps(r[0], rv);
                    if (i + 4 <= cnt) _mm_storeu_ps(w + i, wv);
                    else _mm_storel_pi(reinterpret_cast<__m64*>(w + i), wv);  // two complex pairs
                }
                next += int(cnt);
            });
            std::size_t k = blocked;
            weigh<double>(s, d, n, blocked, pairs - blocked, [&](double* w, std::size_t cnt) {
                for (std::size_t i = 0; i < cnt; ++i, ++k) w[i] = pairSp(argOf(ad, nm1, double(k)), double(rf));
            });
        }
    }
    keepCentre(s, d, n);
}

template void kaiser(const Nux16s*, Nux16s*, int, float, double);
template void kaiser(const Nux16sc*, Nux16sc*, int, float, double);
template void kaiser(const Nux32f*, Nux32f*, int, float, double);
template void kaiser(const Nux32fc*, Nux32fc*, int, float, double);
template void kaiser(const Nux64f*, Nux64f*, int, float, double);
template void kaiser(const Nux64fc*, Nux64fc*, int, float, double);

}  // namespace nuxs::gen::win
