// Independent references: wide integer arithmetic for the scale-factor rule
// and saturation, ulp distances for floating-point results.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace nuxs::test {

#if defined(__SIZEOF_INT128__)
using Wide = __int128;
#else
using Wide = long long;  // i686: enough for every exact value below 2^62
#endif

template <class T>
T saturateRef(Wide v) {
    if (v < Wide(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (v > Wide(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return T(v);
}

// round(v * 2^-sf) to nearest with ties to even, by exact division (not the
// shift trick the library uses), for every 64-bit v.  Left shifts beyond
// 2^61 in magnitude come back as +-2^61, which saturates every destination.
inline Wide roundScaledRef(Wide v, int sf) {
    const Wide big = Wide(1) << 61;
    if (sf <= 0) {
        if (v == 0 || sf == 0) return v;
        const int k = sf < -70 ? 70 : -sf;
        // Anything shifted past 2^70 saturates every destination; keep the sign.
        Wide r = v;
        for (int i = 0; i < k; ++i) {
            if (r > big || r < -big) break;
            r *= 2;
        }
        if (r > big || r < -big) return r > 0 ? big : -big;
        return r;
    }
    if (sf >= 64) return 0;  // |v| <= 2^63 <= 2^(sf-1): rounds to zero (a tie goes to the even 0)
    if (sf == 63) {          // |v| / 2^63 is below 1: +-1 beyond one half, 0 at or below it
        const Wide half = Wide(1) << 62;
        return v > half ? 1 : v < -half ? -1 : 0;
    }
    const Wide d = Wide(1) << sf;
    Wide q = v / d, r = v % d;  // truncating division
    if (r < 0) r += d, q -= 1;  // floor
    const Wide twice = 2 * r;
    if (twice > d || (twice == d && (q & 1))) q += 1;
    return q;
}

template <class T>
T scaleRef(Wide v, int sf) {
    return saturateRef<T>(roundScaledRef(v, sf));
}

// Distance in units in the last place between two floats of the same type
// (0 for equal values, including +0/-0; huge when one is NaN and the other not).
template <class F>
long long ulpDistance(F a, F b) {
    using I = std::conditional_t<sizeof(F) == 4, std::int32_t, std::int64_t>;
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : std::numeric_limits<long long>::max();
    if (a == b) return 0;
    I ia, ib;
    std::memcpy(&ia, &a, sizeof a);
    std::memcpy(&ib, &b, sizeof b);
    if (ia < 0) ia = std::numeric_limits<I>::min() - ia;
    if (ib < 0) ib = std::numeric_limits<I>::min() - ib;
    const long double d = (long double)ia - (long double)ib;
    return (long long)(d < 0 ? -d : d);
}

// True when the two values have the same bits.
template <class F>
bool sameBits(F a, F b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace nuxs::test
