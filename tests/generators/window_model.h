// Plain models of the window weights, path by path: each chain written as
// the scalar recurrence or accumulation it is (single-precision chains in
// float arithmetic, one rounding per operation), and the weights applied
// to each pair in the precision of its path.  Models give the exact bits the
// windows must produce; the definitions in long double check the models.
#pragma once

#include <cmath>
#include <type_traits>
#include <vector>

#include "generators/gen_test.h"

namespace nuxs::test::gen {

// Angles of one, two and four recurrence steps, before the division by n-1.
constexpr double k2Pi = 6.283185307179586, k4Pi = 12.566370614359172, k8Pi = 25.132741228718345;

// Weights of the pairs and the precision of each product.
struct Plan {
    // Entry k serves element k and its mirror n-1-k. Single-precision weights are stored widened,
    // which is exact, so float(w) gives them back unchanged.
    std::vector<double> w;
    std::vector<bool> single;  // product in single precision (w is a float then)
    bool three = false;        // length 3: zero ends, centre kept
    bool zeroEnds = false;     // ends set to +0 after the pairs
    bool scaleCentre = false;  // the centre times `centre` in single precision
    float centre = 1.0f;
    // Keeps both vectors the same length; applyPlan indexes them with the same k.
    void add(double weight, bool sp) {
        w.push_back(weight);
        single.push_back(sp);
    }
};

template <class T>
PartT<T> weighPart(PartT<T> x, double w, bool single) {
    // Double elements have one path, so the flag has no effect on them.
    if constexpr (std::is_same_v<PartT<T>, double>) {
        return x * w;
    } else if constexpr (std::is_same_v<PartT<T>, float>) {
        // In the double path the weight keeps its full precision and the product is rounded once
        // at the end; rounding the weight first can change the last bit.
        return single ? x * float(w) : float(double(x) * w);
    } else {
        return single ? rint16(float(x) * float(w)) : rint16(double(x) * w);
    }
}

template <class T>
std::vector<T> applyPlan(const std::vector<T>& in, const Plan& p) {
    const std::size_t n = in.size(), pairs = n / 2;
    std::vector<T> out = in;
    // Plans set this flag for any length, so the length is tested here. No product is formed, and
    // NaN or negative ends become +0.
    if (p.three && n == 3) {
        out[0] = out[2] = T{};
        return out;
    }
    for (std::size_t k = 0; k < pairs; ++k)
        for (int j = 0; j < Parts<T>::K; ++j) {
            // Both elements of a pair take the same weight in the same precision, which is what
            // makes a symmetric input come back exactly symmetric.
            setPart(out[k], j, weighPart<T>(part(in[k], j), p.w[k], p.single[k]));
            setPart(out[n - 1 - k], j, weighPart<T>(part(in[n - 1 - k], j), p.w[k], p.single[k]));
        }
    if (p.scaleCentre && (n & 1)) {
        if constexpr (kShort<T> && Parts<T>::K == 1) out[n / 2] = rint16(float(in[n / 2]) * p.centre);
    }
    // Done after the products, so it also replaces a NaN or a rounding residue at the ends.
    if (p.zeroEnds) out[0] = out[n - 1] = T{};
    return out;
}

template <class T> constexpr bool kDbl = std::is_same_v<PartT<T>, double>;
template <class T> constexpr bool kCplx = Parts<T>::K == 2;

// ---- Bartlett ----
template <class T>
Plan bartlettPlan(std::size_t n) {
    Plan p;
    p.three = true;
    const std::size_t pairs = n / 2;
    // The weight of pair k is k*s: length 5 gives s = 0.5 and weights 0 and 0.5, with the centre
    // left alone.
    const double s = 2.0 / double(n - 1);
    const float sf = float(s);
    if constexpr (kDbl<T>) {
        // Two spare entries, because w[1] is written even when length 3 leaves a single pair.
        std::vector<double> w(pairs + 2);
        if constexpr (!kCplx<T>) {
            w[0] = 0;
            w[1] = s;
            // Even and odd entries form two separate chains, each stepping by 2s. Their roundings
            // differ from those of the one-step chain below, so the two cannot be merged.
            for (std::size_t k = 2; k < pairs; ++k) w[k] = w[k - 2] + (s + s);
        } else {
            w[0] = 0;
            for (std::size_t k = 1; k < pairs; ++k) w[k] = w[k - 1] + s;
        }
        for (std::size_t k = 0; k < pairs; ++k) p.add(w[k], false);
    } else if (!kShort<T> && pairs > 640) {
        // Beyond 640 pairs (length 1282 and up) the weight is a direct product, so no error builds
        // up from step to step.
        for (std::size_t k = 0; k < pairs; ++k) p.add(double(k) * double(sf), false);
    } else {
        // The spare entries cover the fixed starting values for short windows and the read of
        // c[blocked] when no pairs are left over.
        std::vector<float> c(pairs + 4);
        if constexpr (!kCplx<T>) {
            c[0] = 0;
            c[1] = sf;
            c[2] = sf + sf;
            c[3] = sf + (sf + sf);
            for (std::size_t k = 4; k < c.size(); ++k) c[k] = c[k - 4] + 4.0f * sf;
        } else {
            c[0] = 0;
            c[1] = sf;
            for (std::size_t k = 2; k < c.size(); ++k) c[k] = c[k - 2] + (sf + sf);
        }
        const std::size_t blocked = pairs - pairs % 4;
        for (std::size_t k = 0; k < blocked; ++k) p.add(c[k], true);
        // The leftover pairs take their start from the float chain but go on in double. With
        // length 13 there are 6 pairs: 0 to 3 are single, 4 and 5 double.
        double w = c[blocked];
        for (std::size_t k = blocked; k < pairs; ++k, w += double(sf)) p.add(w, false);
    }
    return p;
}

// ---- Hann and Hamming ----
// recip: the angle as 2pi*(1/(n-1)) (16-bit forms that do so).
template <class T>
Plan raisedPlan(std::size_t n, bool hann, bool recip) {
    Plan p;
    // Double Hann and all Hamming windows multiply their ends even at length 3.
    p.three = hann && !kDbl<T>;
    const std::size_t pairs = n / 2;
    const double k0 = hann ? 0.5 : 0.46, k1 = hann ? 0.5 : 0.54;
    const float k0f = float(k0), k1f = float(k1);
    const double m = std::is_same_v<T, Nux16s> ? k8Pi : k4Pi;
    const double r = 1.0 / double(n - 1);
    // The reciprocal form rounds twice and the quotient once. A last-bit difference in the angle
    // is carried through the whole recurrence, so the two forms are kept apart.
    const double theta = recip ? k2Pi * r : k2Pi / double(n - 1);
    const double blockCos = recip ? std::cos(m * r) : std::cos(m / double(n - 1));
    const double c = std::cos(theta), b = c + c;
    // The one-step recurrence in double for the first `lead` values.
    auto lead = [&](std::size_t count, double y0) {
        std::vector<double> y = {y0};
        // The value one step before the start: cos(-theta) equals cos(theta). Each further value
        // follows from cos((k+1)t) = 2cos(t)cos(kt) - cos((k-1)t).
        double prev = k0 * c, cur = y0;
        while (y.size() < count) {
            const double next = b * cur - prev;
            prev = cur;
            cur = next;
            y.push_back(next);
        }
        return y;
    };
    if constexpr (kShort<T>) {
        const std::size_t step = kCplx<T> ? 2 : 4, block = kCplx<T> ? 2 : 4;
        // The start is the float constant widened to double, while the value before it inside lead
        // still uses the double constant.
        const auto l = lead(2 * step, double(k0f));
        std::vector<float> y(pairs + 2 * step);
        for (std::size_t i = 0; i < 2 * step; ++i) y[i] = float(l[i]);
        const float bm = float(2.0 * blockCos);
        // The same identity with a stride of step, giving independent chains that each need two
        // starting values.
        for (std::size_t i = 2 * step; i < y.size(); ++i) y[i] = bm * y[i - step] - y[i - 2 * step];
        const std::size_t blocked = pairs - pairs % block;
        for (std::size_t k = 0; k < pairs; ++k) {
            if (k < blocked) p.add(k1f - y[k], true);
            else p.add(double(k1f) - double(y[k]), false);
        }
    } else if constexpr (!kCplx<T>) {
        std::vector<double> y = lead(4, k0);
        const double b2 = 2.0 * blockCos;
        while (y.size() < pairs) y.push_back(b2 * y[y.size() - 2] - y[y.size() - 4]);
        for (std::size_t k = 0; k < pairs; ++k) {
            if constexpr (kDbl<T>) p.add(k1 - y[k], false);
            else p.add(float(k1 - y[k]), true);
        }
    } else {
        const std::vector<double> y = lead(pairs + 1, k0);
        for (std::size_t k = 0; k < pairs; ++k) {
            if constexpr (kDbl<T>) p.add(k1 - y[k], false);
            else p.add(float(k1 - y[k]), true);
        }
    }
    return p;
}

// ---- Blackman ----
inline double blackmanD(double y, double a) { return ((a + 0.5) - y) - (y * y) * (4.0 * a); }
// With y = 0.5cos(x), cos(2x) = 2cos(x)^2 - 1 turns the definition into (a + 0.5) - y - 4a*y^2. At
// y = 0.5 this is 0, and at the centre, y = -0.5, it is 1.
inline float blackmanF(float y, float a) { return ((a + 0.5f) - y) - (y * y) * (4.0f * a); }

// scale: the scaled in-place 16s form's 2^-sf in single precision (1 and
// unused otherwise).
template <class T, class A>
Plan blackmanPlan(std::size_t n, A alpha, bool scaled = false, float scale = 1.0f) {
    Plan p;
    p.three = true;
    const std::size_t pairs = n / 2;
    const double a = double(alpha);
    auto oneStep = [](double c, std::size_t count) {
        std::vector<double> y;
        double prev = 0.5 * c, cur = 0.5;
        while (y.size() < count) {
            y.push_back(cur);
            const double next = (2.0 * c) * cur - prev;
            prev = cur;
            cur = next;
        }
        return y;
    };
    if constexpr (kShort<T>) {
        const float af = float(alpha);
        const double inv = 1.0 / double(n - 1);
        const std::size_t step = kCplx<T> ? 2 : 4;
        const auto l = oneStep(std::cos(k2Pi * inv), 2 * step);
        std::vector<float> y(pairs + 2 * step);
        for (std::size_t i = 0; i < 2 * step; ++i) y[i] = float(l[i]);
        const float bm = float(2.0 * std::cos((kCplx<T> ? k4Pi : k8Pi) * inv));
        for (std::size_t i = 2 * step; i < y.size(); ++i) y[i] = bm * y[i - step] - y[i - 2 * step];
        const std::size_t blocked = pairs - pairs % step;
        for (std::size_t k = 0; k < pairs; ++k) {
            const float yk = y[k];
            if (k < blocked) {
                // Multiplies by y twice, where the 32f blocks below square y first; the roundings
                // differ, so the grouping must stay.
                float w = ((-4.0f * af) * yk) * yk + ((af + 0.5f) - yk);
                if (scaled) w = w * scale;
                p.add(w, true);
            } else if (scaled) {
                p.add(blackmanF(yk, af) * scale, true);
            } else {
                p.add(blackmanD(double(yk), double(af)), false);
            }
        }
        if (scaled) {
            // The centre weight is 1, so the scale alone is applied there.
            p.scaleCentre = true;
            p.centre = scale;
        }
    } else {
        const double c = std::cos(k2Pi / double(n - 1));
        const auto y = oneStep(c, pairs);
        if constexpr (!kDbl<T>) {
            p.zeroEnds = true;
            const float af = float(alpha);
            if (pairs <= 512) {
                const std::size_t blocked = pairs - pairs % 4;
                for (std::size_t k = 0; k < pairs; ++k) {
                    const float yk = float(y[k]);
                    if (k < blocked) p.add((-4.0f * af) * (yk * yk) + ((af + 0.5f) - yk), true);
                    else p.add(blackmanD(double(yk), a), false);
                }
            } else {
                for (std::size_t k = 0; k < pairs; ++k) p.add(blackmanD(y[k], a), false);
            }
        } else if (!kCplx<T> && pairs <= 512) {
            // Real double windows of up to 512 pairs use two-step chains; longer ones and complex
            // ones keep the one-step values.
            std::vector<double> y2 = oneStep(c, 4);
            const double b2 = 2.0 * std::cos(k4Pi / double(n - 1));
            while (y2.size() < pairs) y2.push_back(b2 * y2[y2.size() - 2] - y2[y2.size() - 4]);
            for (std::size_t k = 0; k < pairs; ++k) p.add(blackmanD(y2[k], a), false);
        } else {
            for (std::size_t k = 0; k < pairs; ++k) p.add(blackmanD(y[k], a), false);
        }
    }
    return p;
}

}  // namespace nuxs::test::gen
