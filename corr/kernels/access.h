// Element access for the correlation kernels: caller vectors may start at any
// byte address, so every scalar access goes through a byte copy (which the
// compiler turns into one plain load or store).
#pragma once

#include <cstdint>
#include <cstring>

namespace nuxs::corr {

template <class T>
inline T ld(const T* p) {
    T v;
    std::memcpy(static_cast<void*>(&v), p, sizeof v);
    return v;
}
template <class T>
inline void st(T* p, const T& v) {
    std::memcpy(static_cast<void*>(p), &v, sizeof v);
}

// The exact integer v rounded once to single precision (in the MXCSR's
// rounding mode): through double when v fits its 53 bits, else with the
// dropped bits folded into a sticky bit, so that no second rounding occurs.
inline float roundToFloat(std::int64_t v) {
    constexpr std::int64_t kExact = std::int64_t(1) << 53;
    if (v > -kExact && v < kExact) return float(double(v));
    const std::uint64_t a = v < 0 ? 0 - std::uint64_t(v) : std::uint64_t(v);
    const std::uint64_t h = (a >> 11) | ((a & 0x7FF) != 0 ? 1 : 0);
    const double d = double(std::int64_t(h)) * 2048.0;
    return float(v < 0 ? -d : d);
}

}  // namespace nuxs::corr
