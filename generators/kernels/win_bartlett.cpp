// Bartlett weights w(k) = k*s, s = 2/(n-1), by accumulation:
//
//   16s, 32f (up to 640 pairs)    four single-precision chains 0, s', 2s', 3s'
//                                 stepping by 4s', blocks of four pairs
//   16sc, 32fc (up to 640 pairs)  two chains 0, s' stepping by 2s', blocks of
//                                 four complex pairs
//   left-over pairs of those      the chain's value for the first, then + s'
//                                 in double; double products
//   32f, 32fc above 640 pairs     k*s' exactly (the double sums of a 24-bit s'
//                                 are exact); double products
//   64f                           two double chains 0, s stepping by 2s
//   64fc                          one double chain stepping by s
//
// s' is s rounded to single precision.  The single-precision chains round at
// every step, so their weights drift from k*s' on long vectors; that drift is
// the reason the float types switch to the exact path above 640 pairs.
#include "generators/kernels/windows.h"

namespace nuxs::gen::win {

namespace {

constexpr std::size_t kBlockedPairsMax = 640;

// The single-precision chains; lanes hold w(k .. k+3) of the next pairs.
template <std::size_t K>
struct SingleChain {
    __m128 v;
    float step;  // s'
    explicit SingleChain(float s) : v(_mm_setr_ps(0.0f, s, s + s, s + (s + s))), step(s) {}
    void operator()(float* w, std::size_t cnt) {
        __m128 lanes = v;
        if constexpr (K == 1) {
            const __m128 inc = _mm_set1_ps(4.0f * step);
            for (std::size_t i = 0; i < cnt; i += 4) {
                _mm_storeu_ps(w + i, lanes);
                lanes = _mm_add_ps(lanes, inc);
            }
        } else {
            // w(k+2) = w(k) + 2s' per chain: two additions carry the lanes
            // four pairs on.
            const __m128 inc = _mm_set1_ps(step + step);
            const __m128 incHigh = _mm_setr_ps(0.0f, 0.0f, step + step, step + step);
            for (std::size_t i = 0; i < cnt; i += 4) {
                _mm_storeu_ps(w + i, lanes);
                const __m128 t = _mm_add_ps(lanes, inc);
                lanes = _mm_add_ps(_mm_movehl_ps(t, t), incHigh);
            }
        }
        v = lanes;
    }
    float next() const { return _mm_cvtss_f32(v); }
};

}  // namespace

template <class T>
void bartlett(const T* s, T* d, int len) {
    const std::size_t n = std::size_t(len), pairs = n / 2;
    if (n == 3) {
        three(s, d);
        return;
    }
    const double step = 2.0 / double(n - 1);
    if constexpr (std::is_same_v<T, Nux64f>) {
        __m128d lanes = _mm_setr_pd(0.0, step);
        const __m128d inc = _mm_set1_pd(step + step);
        weigh<double>(s, d, n, 0, pairs, [&](double* w, std::size_t cnt) {
            __m128d v = lanes;  // a local: the stores below may alias anything reached by reference
            for (std::size_t i = 0; i < cnt; i += 2) {
                _mm_storeu_pd(w + i, v);  // kChunk is even: only the last chunk ends on one pair
                v = _mm_add_pd(v, inc);
            }
            lanes = v;
        });
    } else if constexpr (std::is_same_v<T, Nux64fc>) {
        double acc = 0.0;
        weigh<double>(s, d, n, 0, pairs, [&](double* w, std::size_t cnt) {
            double a = acc;  // the chains below live in locals: the weight stores may alias references
            for (std::size_t i = 0; i < cnt; ++i, a += step) w[i] = a;
            acc = a;
        });
    } else {
        const float sf = float(step);
        if (!kInt16<T> && pairs > kBlockedPairsMax) {
            std::size_t k = 0;
            weigh<double>(s, d, n, 0, pairs, [&](double* w, std::size_t cnt) {
                for (std::size_t i = 0; i < cnt; ++i, ++k) w[i] = double(k) * double(sf);
            });
        } else {
            const std::size_t blocked = pairs - pairs % 4;
            SingleChain<PartsOf<T>::kParts> chain(sf);
            weigh<float>(s, d, n, 0, blocked, chain);
            double w[3];
            w[0] = double(chain.next());
            for (std::size_t j = 1; j < pairs - blocked; ++j) w[j] = w[j - 1] + double(sf);
            apply(s, d, n, blocked, pairs - blocked, static_cast<const double*>(w));
        }
    }
    keepCentre(s, d, n);
}

template void bartlett(const Nux16s*, Nux16s*, int);
template void bartlett(const Nux16sc*, Nux16sc*, int);
template void bartlett(const Nux32f*, Nux32f*, int);
template void bartlett(const Nux32fc*, Nux32fc*, int);
template void bartlett(const Nux64f*, Nux64f*, int);
template void bartlett(const Nux64fc*, Nux64fc*, int);

}  // namespace nuxs::gen::win
