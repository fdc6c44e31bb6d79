// What the filter-bank tests share: the ten state kinds as traits, a state
// holder, and float64 models of the band formulas over the whole signal
// (history, offsets, delay lines), with the error bound of single-precision
// sums.
#pragma once

#include <gtest/gtest.h>
#include <nuxs.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "support/buffer.h"
#include "support/sweep.h"

namespace nuxs::test::wt {

// ---- kinds ---------------------------------------------------------------------

#define NUXS_WT_TEST_FWD(X)                 \
    X(32f, Nux32f, 41)                      \
    X(8u32f, Nux8u, 42)                     \
    X(8s32f, Nux8s, 43)                     \
    X(16u32f, Nux16u, 44)                   \
    X(16s32f, Nux16s, 45)
#define NUXS_WT_TEST_INV(X)                 \
    X(32f, Nux32f, 50)                      \
    X(32f8u, Nux8u, 51)                     \
    X(32f8s, Nux8s, 52)                     \
    X(32f16u, Nux16u, 53)                   \
    X(32f16s, Nux16s, 54)

template <class T>
struct Fwd;
template <class T>
struct Inv;

#define NUXS_WT_TRAITS(Dir, sfx, T, id)                                         \
    template <>                                                                 \
    struct Dir<T> {                                                             \
        using Elem = T;                                                         \
        using State = NuxsWT##Dir##State_##sfx;                                 \
        static constexpr const char* name = #Dir "_" #sfx;                      \
        static constexpr Nux32s kId = id;                                       \
        static constexpr auto init = nuxsWT##Dir##InitAlloc_##sfx;              \
        static constexpr auto release = nuxsWT##Dir##Free_##sfx;                \
        static constexpr auto setDly = nuxsWT##Dir##SetDlyLine_##sfx;           \
        static constexpr auto getDly = nuxsWT##Dir##GetDlyLine_##sfx;           \
        static constexpr auto run = nuxsWT##Dir##_##sfx;                        \
    };
#define NUXS_WT_FWD_TRAITS(sfx, T, id) NUXS_WT_TRAITS(Fwd, sfx, T, id)
#define NUXS_WT_INV_TRAITS(sfx, T, id) NUXS_WT_TRAITS(Inv, sfx, T, id)
NUXS_WT_TEST_FWD(NUXS_WT_FWD_TRAITS)
NUXS_WT_TEST_INV(NUXS_WT_INV_TRAITS)
#undef NUXS_WT_FWD_TRAITS
#undef NUXS_WT_INV_TRAITS
#undef NUXS_WT_TRAITS

// Calls f(Fwd<T>{}) or f(Inv<T>{}) for every element type.
template <template <class> class Dir, class F>
void forEachKind(F&& f) {
    f(Dir<Nux32f>{});
    f(Dir<Nux8u>{});
    f(Dir<Nux8s>{});
    f(Dir<Nux16u>{});
    f(Dir<Nux16s>{});
}

// ---- a band and its delay line ---------------------------------------------------------

struct Band {
    std::vector<float> h;
    int d = 0;
    int L() const { return int(h.size()); }
};

inline int fwdDelayLength(const Band& b) { return b.d >= 0 ? b.L() - 1 + b.d : std::max(b.L() - 2, 0); }
inline int invDelayLength(const Band& b) {
    if (b.d == -1) return b.L() / 2;
    return (b.L() + b.d % 2 - 1) / 2 + b.d / 2;
}
template <template <class> class Dir>
constexpr bool isFwd() {
    return std::is_same_v<Dir<Nux32f>, Fwd<Nux32f>>;
}

// A created state, released at the end of the scope.
template <class K>
class Held {
public:
    Held(const Band& lo, const Band& hi) {
        st_ = K::init(&s_, lo.h.data(), lo.L(), lo.d, hi.h.data(), hi.L(), hi.d);
    }
    Held(Held&& o) noexcept : s_(o.s_), st_(o.st_) { o.s_ = nullptr; }
    Held(const Held&) = delete;
    ~Held() {
        if (s_) {
            EXPECT_EQ(K::release(s_), nuxStsNoErr);
        }
    }
    typename K::State* get() const { return s_; }
    NuxStatus status() const { return st_; }

private:
    typename K::State* s_ = nullptr;
    NuxStatus st_ = -1;
};

// ---- models ------------------------------------------------------------------------------

// A value of the model and the sum of the magnitudes of its products.
struct Modelled {
    double v = 0, mag = 0;
};

// Sample k of a signal x continued after a history (its last sample is
// x[-1]); zeros before the history.
inline double at(const std::vector<double>& hist, const std::vector<double>& x, long k) {
    if (k >= 0) return k < long(x.size()) ? x[std::size_t(k)] : 0.0;
    const long j = long(hist.size()) + k;
    return j >= 0 ? hist[std::size_t(j)] : 0.0;
}

// v[n] = h[0] x[2n-d] + ... + h[L-1] x[2n-d-L+1] for n < x.size()/2.
inline std::vector<Modelled> fwdModel(const Band& b, const std::vector<double>& hist, const std::vector<double>& x) {
    std::vector<Modelled> out(x.size() / 2);
    for (std::size_t n = 0; n < out.size(); ++n)
        for (int i = 0; i < b.L(); ++i) {
            const double p = double(b.h[std::size_t(i)]) * at(hist, x, long(2 * n) - b.d - i);
            out[n].v += p;
            out[n].mag += std::fabs(p);
        }
    return out;
}

// z[m] = g[0] W[m-e] + ... + g[L-1] W[m-e-L+1], W the band upsampled by 2.
inline std::vector<Modelled> invModel(const Band& b, const std::vector<double>& hist, const std::vector<double>& w) {
    const int e = b.d >= 0 ? b.d : 1;
    std::vector<Modelled> out(2 * w.size());
    for (std::size_t m = 0; m < out.size(); ++m)
        for (int k = 0; k < b.L(); ++k) {
            const long j = long(m) - e - k;
            if (j & 1) continue;  // the zeros between band samples (also for negative j)
            const double p = double(b.h[std::size_t(k)]) * at(hist, w, j / 2);
            out[m].v += p;
            out[m].mag += std::fabs(p);
        }
    return out;
}

// The bound of a band output summed in single precision (each product and
// addition rounded, a double-precision head rounded once).
inline double bound(const Modelled& m, int L) { return (L + 2) * std::ldexp(m.mag, -24); }

// A signal sample of type T against its model value with tolerance tol: an
// integer sample is the model rounded (either way within tol) and saturated.
template <class T>
bool within(T got, double v, double tol) {
    if constexpr (std::is_floating_point_v<T>) {
        return std::fabs(double(got) - v) <= tol;
    } else {
        const double c = std::clamp(v, double(std::numeric_limits<T>::min()), double(std::numeric_limits<T>::max()));
        return std::fabs(double(got) - c) <= 0.5 + tol;
    }
}

// ---- data ----------------------------------------------------------------------------------

inline std::vector<float> randomTaps(Rng& rng, int L) { return rng.reals<float>(std::size_t(L), -1.0, 1.0); }

// Signal samples of the element type: floats in [-1, 1], integers over the whole range.
template <class T>
std::vector<T> randomSignal(Rng& rng, std::size_t n) {
    if constexpr (std::is_floating_point_v<T>) {
        return rng.reals<T>(n, -1.0, 1.0);
    } else {
        return rng.ints<T>(n, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    }
}

template <class T>
std::vector<double> toDouble(const std::vector<T>& v) {
    return std::vector<double>(v.begin(), v.end());
}

}  // namespace nuxs::test::wt
