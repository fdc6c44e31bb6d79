// Shared pieces of the FFT tests: owning context handles, test signals,
// conversions to the long-double reference, and the allocation-failure switch
// (the test program links with a wrapped malloc, see support/alloc_fail.h).
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

#include <nuxs.h>

#include "support/alloc_fail.h"
#include "support/dft_reference.h"
#include "support/reference.h"
#include "support/sweep.h"

namespace nuxs::test {

// An owned context of one kind.
template <class Spec, NuxStatus (*Init)(Spec**, int, int, int), NuxStatus (*Free)(Spec*),
          NuxStatus (*Size)(const Spec*, int*)>
class Context {
public:
    Context(int order, int flag, int hint = 0) : status_(Init(&p_, order, flag, hint)) {}
    ~Context() {
        if (p_ != nullptr) Free(p_);
    }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    Spec* get() const { return p_; }
    NuxStatus status() const { return status_; }
    int bufSize() const {
        int s = -1;
        Size(p_, &s);
        return s;
    }

private:
    Spec* p_ = nullptr;
    NuxStatus status_;
};

using ContextC32fc =
    Context<NuxsFFTSpec_C_32fc, nuxsFFTInitAlloc_C_32fc, nuxsFFTFree_C_32fc, nuxsFFTGetBufSize_C_32fc>;
using ContextC32f = Context<NuxsFFTSpec_C_32f, nuxsFFTInitAlloc_C_32f, nuxsFFTFree_C_32f, nuxsFFTGetBufSize_C_32f>;
using ContextR32f = Context<NuxsFFTSpec_R_32f, nuxsFFTInitAlloc_R_32f, nuxsFFTFree_R_32f, nuxsFFTGetBufSize_R_32f>;

// Orders whose results are compared with the long-double reference: every
// route of the complex transforms and every large plan up to 2^22 once.
inline bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

// The largest order of the sweeps: every large plan up to 2^20 in the plain
// builds, up to 2^18 under the sanitizers (2^22 runs once, in its own test).
inline int sweepMaxOrder() { return sanitized() ? 18 : 20; }

// Uniform values in [-1, 1) from a 64-bit xorshift (cheap enough for
// millions of values in the sanitizer build): 53 random bits for floats, 54
// for doubles, scaled by a power of two.
template <class S>
std::vector<S> randomUniform(std::size_t n, std::uint64_t seed) {
    constexpr int kBits = sizeof(S) == 4 ? 52 : 53;
    const S scale = S(std::ldexp(1.0, -kBits));
    std::vector<S> v(n);
    std::uint64_t s = seed * 0x9E3779B97F4A7C15ull + 1;
    for (auto& x : v) {
        s ^= s << 13, s ^= s >> 7, s ^= s << 17;
        x = S(std::int64_t(s >> (63 - kBits)) - (std::int64_t(1) << kBits)) * scale;
    }
    return v;
}
inline std::vector<float> randomFloats(std::size_t n, std::uint64_t seed) { return randomUniform<float>(n, seed); }

// Interleaved floats as long-double complex values.
inline std::vector<CLong> toComplex(const float* v, std::size_t n) {
    std::vector<CLong> c(n);
    for (std::size_t k = 0; k < n; ++k) c[k] = CLong(v[2 * k], v[2 * k + 1]);
    return c;
}
inline std::vector<CLong> realToComplex(const float* v, std::size_t n) {
    std::vector<CLong> c(n);
    for (std::size_t k = 0; k < n; ++k) c[k] = CLong(v[k], 0);
    return c;
}

// Normwise relative error bound for a transform of the given order.
inline long double errorBound(int order) { return order <= 16 ? 1e-6L : 2e-6L; }

// Rounds of the calls that eight threads make on one context together.
// ThreadSanitizer reports two conflicting accesses of one round whether or not
// they happened to overlap in time, so its build needs fewer of the long calls.
inline int sharedReps(int order) {
#if defined(__SANITIZE_THREAD__)
    if (order >= 16) return 40;
#endif
    return 200;
}

inline bool sameBytes(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n) == 0; }

}  // namespace nuxs::test
