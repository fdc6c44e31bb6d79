// Helpers shared by the window and generator tests: element parts, the
// 16-bit rounding rules written plainly, and a guarded call that checks that
// a failed call writes nothing.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include <nuxs.h>

#include "support/buffer.h"
#include "support/shapes.h"
#include "support/sweep.h"

namespace nuxs::test::gen {

template <class T> struct Parts;
template <> struct Parts<Nux16s> { using P = Nux16s; static constexpr int K = 1; };
template <> struct Parts<Nux16sc> { using P = Nux16s; static constexpr int K = 2; };
template <> struct Parts<Nux32f> { using P = float; static constexpr int K = 1; };
template <> struct Parts<Nux32fc> { using P = float; static constexpr int K = 2; };
template <> struct Parts<Nux64f> { using P = double; static constexpr int K = 1; };
template <> struct Parts<Nux64fc> { using P = double; static constexpr int K = 2; };

template <class T> using PartT = typename Parts<T>::P;
template <class T> constexpr bool kShort = std::is_same_v<PartT<T>, Nux16s>;

template <class T>
PartT<T> part(const T& v, int k) {
    if constexpr (Parts<T>::K == 2) return k ? v.im : v.re;
    else return v;
}
template <class T>
void setPart(T& v, int k, PartT<T> x) {
    if constexpr (Parts<T>::K == 2) (k ? v.im : v.re) = x;
    else v = x;
}

// To nearest, ties to even, saturated (a NaN to the minimum, as the
// conversion's indefinite value gives).
inline Nux16s rint16(long double v) {
    if (!(v > -32768.0L)) return -32768;
    if (v >= 32767.0L) return 32767;
    return Nux16s(std::nearbyint(double(v)));
}

// Half away from zero.
inline long long roundAway(long double v) { return (long long)(v > 0 ? std::trunc(v + 0.5L) : std::trunc(v - 0.5L)); }

// Random elements: 16-bit over the whole range, floats in [-2, 2].
template <class T>
std::vector<T> randomElements(std::size_t n, Rng& rng) {
    std::vector<T> v(n);
    for (auto& e : v)
        for (int k = 0; k < Parts<T>::K; ++k) {
            if constexpr (kShort<T>) setPart(e, k, rng.uniformInt<Nux16s>(-32768, 32767));
            else setPart(e, k, PartT<T>(rng.uniform(-2.0, 2.0)));
        }
    return v;
}

template <class T>
bool sameElement(const T& a, const T& b) {
    return distance(a, b) == 0;
}

// Expects status `want` from call(dst) on a destination filled with the
// guard pattern, and nothing written when it fails.
template <class T, class Call>
void expectStatus(NuxStatus want, std::size_t n, Call&& call, const char* what) {
    Buffer<T> d(n ? n : 1, 0);
    d.fillPattern();
    EXPECT_EQ(call(d.data()), want) << what;
    if (want != nuxStsNoErr) {
        EXPECT_TRUE(d.untouched()) << what << ": a failed call wrote";
    }
    EXPECT_TRUE(d.guardsIntact()) << what;
}

}  // namespace nuxs::test::gen
