// Hann and Hamming weights w(k) = K1 - y(k), y(k) = K0*cos(k*theta), from the
// recurrence y(k+1) = B*y(k) - y(k-1), B = 2cos(theta), y(-1) = K0*cos(theta),
// y(0) = K0, and its m-step form y(k+m) = Bm*y(k) - y(k-m), Bm = 2cos(m*theta):
//
//   16s    y(0..7) in double, rounded to single; then four single-precision
//          chains with B4 rounded to single; blocks of four pairs, weights and
//          products in single
//   16sc   y(0..3) likewise; two single-precision chains with B2; blocks of
//          two complex pairs
//   32f    two double chains with B2; weights rounded to single, single products
//   64f    the same chains; double weights and products
//   32fc   the one-step chain in double; weights rounded to single
//   64fc   the one-step chain in double
//
// The left-over pairs of the 16-bit forms (after the last whole block) take
// the next values of their chains, with the weight and the product in
// double.  K0 and K1 are single-precision constants for the 16-bit forms
// (except in y(-1)), double constants for the others.
#include <cmath>

#include "generators/generators.h"
#include "generators/kernels/windows.h"

namespace nuxs::gen::win {

template <class T>
void raisedCosine(const T* s, T* d, int len, Raised kind, Angle angle) {
    const std::size_t n = std::size_t(len), pairs = n / 2;
    const bool hann = kind == Raised::Hann;
    if (hann && !kDouble<T> && n == 3) {
        three(s, d);
        return;
    }
    const double k0 = hann ? 0.5 : 0.46, k1 = hann ? 0.5 : 0.54;
    const float k0f = float(k0), k1f = float(k1);
    constexpr std::size_t K = PartsOf<T>::kParts;
    // theta and the block cosine cos(m*theta): m = 4 for 16s, 2 for 16sc, 32f, 64f.
    constexpr bool kBlockCos = !(K == 2 && !kInt16<T>);
    constexpr double kBlockAngle = std::is_same_v<T, Nux16s> ? k8Pi : k4Pi;
    double theta, blockCos = 0.0;
    if (angle == Angle::Reciprocal) {
        const double r = 1.0 / double(n - 1);
        theta = k2Pi * r;
        if (kBlockCos) blockCos = std::cos(kBlockAngle * r);
    } else {
        theta = k2Pi / double(n - 1);
        if (kBlockCos) blockCos = std::cos(kBlockAngle / double(n - 1));
    }
    const double c = std::cos(theta);
    const double bb = c + c;
    const double ym1 = k0 * c;
    const double y0 = kInt16<T> ? double(k0f) : k0;

    if constexpr (kInt16<T>) {
        // Leading values in double, each rounded to single.
        constexpr std::size_t kLead = K == 1 ? 8 : 4;
        alignas(16) float lead[8] = {};
        Step1 r{bb, ym1, y0};
        for (std::size_t i = 0; i < kLead; ++i) lead[i] = float(r.next());
        ShortChains<K> ch{_mm_load_ps(lead), _mm_load_ps(lead + 4), _mm_set1_ps(float(2.0 * blockCos))};
        const std::size_t blocked = pairs - pairs % (K == 1 ? 4 : 2);
        weigh<float>(s, d, n, 0, blocked, [&, k1f](float* w, std::size_t cnt) {
            ShortChains<K> c = ch;  // a local: the weight stores may alias references
            const __m128 k1v = _mm_set1_ps(k1f);
            std::size_t i = 0;
            for (; i + 4 <= cnt; i += 4) {
                _mm_storeu_ps(w + i, _mm_sub_ps(k1v, c.lo));
                c.advance();
            }
            if (i < cnt) {  // 16sc: two pairs left in the last chunk
                _mm_storel_pi(reinterpret_cast<__m64*>(w + i), _mm_sub_ps(k1v, c.lo));
                c.advance2();
            }
            ch = c;
        });
        alignas(16) float y[4];
        _mm_store_ps(y, ch.lo);
        double left[4];
        for (std::size_t j = 0; j < pairs - blocked; ++j) left[j] = double(k1f) - double(y[j]);
        apply(s, d, n, blocked, pairs - blocked, static_cast<const double*>(left));
    } else if constexpr (K == 1) {
        // 32f and 64f: y(0..3) by the one-step recurrence, then two chains.
        double lead[4];
        Step1 r{bb, ym1, y0};
        for (double& y : lead) y = r.next();
        DoubleChains ch{_mm_loadu_pd(lead), _mm_loadu_pd(lead + 2), _mm_set1_pd(2.0 * blockCos)};
        const __m128d k1v = _mm_set1_pd(k1);
        if constexpr (std::is_same_v<T, Nux32f>) {
            weigh<float>(s, d, n, 0, pairs, [&](float* w, std::size_t cnt) {
                DoubleChains c2 = ch;
                for (std::size_t i = 0; i < cnt; i += 2) {
                    _mm_storel_pi(reinterpret_cast<__m64*>(w + i), _mm_cvtpd_ps(_mm_sub_pd(k1v, c2.a)));
                    c2.advance();
                }
                ch = c2;
            });
        } else {
            weigh<double>(s, d, n, 0, pairs, [&](double* w, std::size_t cnt) {
                DoubleChains c2 = ch;
                for (std::size_t i = 0; i < cnt; i += 2) {
                    _mm_storeu_pd(w + i, _mm_sub_pd(k1v, c2.a));
                    c2.advance();
                }
                ch = c2;
            });
        }
    } else {
        // 32fc and 64fc: the one-step recurrence, one complex pair at a time.
        using W = std::conditional_t<kDouble<T>, double, float>;
        Step1 chain{bb, ym1, y0};
        weigh<W>(s, d, n, 0, pairs, [&](W* w, std::size_t cnt) {
            Step1 r = chain;  // a local: the weight stores may alias references
            for (std::size_t i = 0; i < cnt; ++i) w[i] = W(k1 - r.next());
            chain = r;
        });
    }
    keepCentre(s, d, n);
}

template void raisedCosine(const Nux16s*, Nux16s*, int, Raised, Angle);
template void raisedCosine(const Nux16sc*, Nux16sc*, int, Raised, Angle);
template void raisedCosine(const Nux32f*, Nux32f*, int, Raised, Angle);
template void raisedCosine(const Nux32fc*, Nux32fc*, int, Raised, Angle);
template void raisedCosine(const Nux64f*, Nux64f*, int, Raised, Angle);
template void raisedCosine(const Nux64fc*, Nux64fc*, int, Raised, Angle);

}  // namespace nuxs::gen::win
