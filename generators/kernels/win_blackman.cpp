// Blackman weights w(k) = (alpha + 0.5) - y(k) - 4*alpha*y(k)^2 with
// y(k) = 0.5*cos(k*theta), from the recurrence y(k+1) = B*y(k) - y(k-1),
// B = 2cos(theta), y(-1) = 0.5*cos(theta), y(0) = 0.5, and its m-step form:
//
//   16s          y(0..7) in double rounded to single, then four single chains
//                (B4 rounded); blocks of four pairs, w = ((-4a)*y)*y + ((a+.5)-y)
//                and the products in single
//   16sc         y(0..3) likewise, two single chains (B2); blocks of two pairs
//   32f, 32fc    up to 512 pairs: the one-step chain in double, rounded per
//                value; blocks of four pairs, w = (-4a)*(y*y) + ((a+.5)-y) in
//                single; above: the unrounded chain, double weights
//   64f          up to 512 pairs: y(0..3), then two double chains (B2);
//                above: the one-step chain
//   64fc         the one-step chain
//
// Left-over pairs after the last whole block take the next chain values and
// w = ((a+.5)-y) - (y*y)*(4a) with the product in double (the scaled 16s form
// keeps single precision there).  The 16-bit forms form their angles as
// (2*m*pi)*(1/(n-1)); the others as 2*m*pi/(n-1).  The float types set their
// end elements to +0 afterwards; the double types keep input*w(0).
#include <cmath>

#include "generators/generators.h"
#include "generators/kernels/windows.h"

namespace nuxs::gen::win {

namespace {

constexpr std::size_t kBlockedPairsMax = 512;

inline double weightD(double y, double alpha) { return ((alpha + 0.5) - y) - (y * y) * (4.0 * alpha); }

// Double weights of the one-step chain; the chain lives in a local while the
// weights are stored (the stores may alias anything reached by reference).
void oneStep(double* w, std::size_t cnt, Step1& chain, double alpha) {
    Step1 r = chain;
    for (std::size_t i = 0; i < cnt; ++i) w[i] = weightD(r.next(), alpha);
    chain = r;
}
inline float weightF(float y, float alpha) { return ((alpha + 0.5f) - y) - (y * y) * (4.0f * alpha); }

// The block weights of the 16-bit forms, times `scale` when it is not 1.
template <std::size_t K>
void shortBlocks(float* w, std::size_t cnt, ShortChains<K>& chain, float alpha, float scale, bool scaled) {
    ShortChains<K> ch = chain;
    const __m128 m4a = _mm_set1_ps(-4.0f * alpha), ah = _mm_set1_ps(alpha + 0.5f), sc = _mm_set1_ps(scale);
    std::size_t i = 0;
    for (; i + 4 <= cnt; i += 4) {
        const __m128 y = ch.lo;
        __m128 wv = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(m4a, y), y), _mm_sub_ps(ah, y));
        if (scaled) wv = _mm_mul_ps(wv, sc);
        _mm_storeu_ps(w + i, wv);
        ch.advance();
    }
    if (i < cnt) {  // 16sc: two pairs left in the last chunk
        const __m128 y = ch.lo;
        __m128 wv = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(m4a, y), y), _mm_sub_ps(ah, y));
        if (scaled) wv = _mm_mul_ps(wv, sc);
        _mm_storel_pi(reinterpret_cast<__m64*>(w + i), wv);
        if constexpr (K == 2) ch.advance2();
    }
    chain = ch;
}

// The 16-bit forms; `scale` and `scaled` belong to the scaled in-place 16s form.
template <class T>
void blackmanShort(const T* s, T* d, std::size_t n, float alpha, float scale, bool scaled) {
    constexpr std::size_t K = PartsOf<T>::kParts;
    const std::size_t pairs = n / 2;
    const double inv = 1.0 / double(n - 1);
    const double c = std::cos(k2Pi * inv);
    Step1 r{2.0 * c, 0.5 * c, 0.5};
    alignas(16) float lead[8] = {};
    constexpr std::size_t kLead = K == 1 ? 8 : 4;
    for (std::size_t i = 0; i < kLead; ++i) lead[i] = float(r.next());
    const float bm = float(2.0 * std::cos((K == 1 ? k8Pi : k4Pi) * inv));
    ShortChains<K> chain{_mm_load_ps(lead), _mm_load_ps(lead + 4), _mm_set1_ps(bm)};
    const std::size_t blocked = pairs - pairs % (K == 1 ? 4 : 2);
    weigh<float>(s, d, n, 0, blocked,
                 [&](float* w, std::size_t cnt) { shortBlocks(w, cnt, chain, alpha, scale, scaled); });
    alignas(16) float y[4];
    _mm_store_ps(y, chain.lo);
    const std::size_t left = pairs - blocked;
    if (scaled) {
        float w[4];
        for (std::size_t j = 0; j < left; ++j) w[j] = weightF(y[j], alpha) * scale;
        apply(s, d, n, blocked, left, static_cast<const float*>(w));
    } else {
        double w[4];
        for (std::size_t j = 0; j < left; ++j) w[j] = weightD(double(y[j]), double(alpha));
        apply(s, d, n, blocked, left, static_cast<const double*>(w));
    }
}

}  // namespace

template <class T>
void blackman(const T* s, T* d, int len, AlphaOf<T> alpha) {
    const std::size_t n = std::size_t(len), pairs = n / 2;
    if (n == 3) {
        three(s, d);
        return;
    }
    if constexpr (kInt16<T>) {
        blackmanShort(s, d, n, alpha, 1.0f, false);
    } else {
        const double theta = k2Pi / double(n - 1);
        const double c = std::cos(theta);
        Step1 r{c + c, 0.5 * c, 0.5};
        const double a = double(alpha);
        if constexpr (!kDouble<T>) {
            if (pairs <= kBlockedPairsMax) {
                const std::size_t blocked = pairs - pairs % 4;
                const __m128 m4a = _mm_set1_ps(-4.0f * alpha), ah = _mm_set1_ps(alpha + 0.5f);
                weigh<float>(s, d, n, 0, blocked, [&, m4a, ah](float* w, std::size_t cnt) {
                    for (std::size_t i = 0; i < cnt; i += 4) {
                        const float y0 = float(r.next()), y1 = float(r.next());
                        const float y2 = float(r.next()), y3 = float(r.next());
                        const __m128 y = _mm_setr_ps(y0, y1, y2, y3);
                        _mm_storeu_ps(w + i, _mm_add_ps(_mm_mul_ps(m4a, _mm_mul_ps(y, y)), _mm_sub_ps(ah, y)));
                    }
                });
                double w[4];
                for (std::size_t j = 0; j < pairs - blocked; ++j) w[j] = weightD(double(float(r.next())), a);
                apply(s, d, n, blocked, pairs - blocked, static_cast<const double*>(w));
            } else {
                weigh<double>(s, d, n, 0, pairs, [&](double* w, std::size_t cnt) { oneStep(w, cnt, r, a); });
            }
            keepCentre(s, d, n);
            zeroEnds(d, n);
            return;
        } else if (std::is_same_v<T, Nux64f> && pairs <= kBlockedPairsMax) {
            double lead[4];
            for (double& y : lead) y = r.next();
            DoubleChains ch{_mm_loadu_pd(lead), _mm_loadu_pd(lead + 2),
                            _mm_set1_pd(2.0 * std::cos(k4Pi / double(n - 1)))};
            const __m128d ah = _mm_set1_pd(a + 0.5), a4 = _mm_set1_pd(4.0 * a);
            weigh<double>(s, d, n, 0, pairs, [&, ah, a4](double* w, std::size_t cnt) {
                DoubleChains c = ch;  // a local: the weight stores may alias references
                for (std::size_t i = 0; i < cnt; i += 2) {
                    _mm_storeu_pd(w + i, _mm_sub_pd(_mm_sub_pd(ah, c.a), _mm_mul_pd(_mm_mul_pd(c.a, c.a), a4)));
                    c.advance();
                }
                ch = c;
            });
        } else {
            weigh<double>(s, d, n, 0, pairs, [&](double* w, std::size_t cnt) { oneStep(w, cnt, r, a); });
        }
    }
    keepCentre(s, d, n);
}

void blackmanQ15Sfs(Nux16s* v, int len, float alpha, int scaleFactor) {
    const std::size_t n = std::size_t(len);
    // Scales beyond the range are held at the largest finite value: an
    // infinite scale would turn zero samples and zero weights into NaN.
    const double sd = std::fmin(std::pow(2.0, -double(scaleFactor)), 1.7976931348623157e308);
    if (n == 3) {
        // Half away from zero here (the longer forms round half to even).
        const double x = std::fmin(std::fmax(double(loadAny(v + 1)) * sd, -32768.0), 32767.0);
        storeAny(v, Nux16s(0));
        storeAny(v + 2, Nux16s(0));
        storeAny(v + 1, Nux16s(x < 0 ? std::ceil(x - 0.5) : std::floor(x + 0.5)));
        return;
    }
    const float scale = sd >= double(3.4028234663852886e38) ? 3.4028234663852886e38f : float(sd);
    blackmanShort(v, v, n, alpha, scale, true);
    if (n & 1) storeAny(v + n / 2, sat16(float(loadAny(v + n / 2)) * scale));
}

template void blackman(const Nux16s*, Nux16s*, int, float);
template void blackman(const Nux16sc*, Nux16sc*, int, float);
template void blackman(const Nux32f*, Nux32f*, int, float);
template void blackman(const Nux32fc*, Nux32fc*, int, float);
template void blackman(const Nux64f*, Nux64f*, int, double);
template void blackman(const Nux64fc*, Nux64fc*, int, double);

}  // namespace nuxs::gen::win
