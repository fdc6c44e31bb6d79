// Shared pieces of the double-precision and 16-bit FFT tests: owning context
// handles, test signals and the __float128 reference of a transform.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "fft_test_util.h"
#include "support/quad_dft.h"

namespace nuxs::test {

using ContextC64fc =
    Context<NuxsFFTSpec_C_64fc, nuxsFFTInitAlloc_C_64fc, nuxsFFTFree_C_64fc, nuxsFFTGetBufSize_C_64fc>;
using ContextC64f = Context<NuxsFFTSpec_C_64f, nuxsFFTInitAlloc_C_64f, nuxsFFTFree_C_64f, nuxsFFTGetBufSize_C_64f>;
using ContextR64f = Context<NuxsFFTSpec_R_64f, nuxsFFTInitAlloc_R_64f, nuxsFFTFree_R_64f, nuxsFFTGetBufSize_R_64f>;
using ContextC16sc =
    Context<NuxsFFTSpec_C_16sc, nuxsFFTInitAlloc_C_16sc, nuxsFFTFree_C_16sc, nuxsFFTGetBufSize_C_16sc>;
using ContextC16s = Context<NuxsFFTSpec_C_16s, nuxsFFTInitAlloc_C_16s, nuxsFFTFree_C_16s, nuxsFFTGetBufSize_C_16s>;
using ContextR16s = Context<NuxsFFTSpec_R_16s, nuxsFFTInitAlloc_R_16s, nuxsFFTFree_R_16s, nuxsFFTGetBufSize_R_16s>;

inline std::vector<double> randomDoubles(std::size_t n, std::uint64_t seed) { return randomUniform<double>(n, seed); }

// Interleaved doubles (n complex values) or n reals as quad complex values.
inline std::vector<CQuad> toQuad(const double* v, std::size_t n) {
    std::vector<CQuad> c(n);
    for (std::size_t k = 0; k < n; ++k) c[k] = CQuad{v[2 * k], v[2 * k + 1]};
    return c;
}
inline std::vector<CQuad> realToQuad(const double* v, std::size_t n) {
    std::vector<CQuad> c(n);
    for (std::size_t k = 0; k < n; ++k) c[k] = CQuad{v[k], 0};
    return c;
}

// The reference spectrum: the __float128 FFT up to 2^16 values; above, the
// long-double FFT of the shared references (its 64-bit significand leaves
// errors near 1e-18, far below the 1e-14 under test) keeps the largest plans
// affordable.
inline std::vector<CQuad> referenceDft64(const std::vector<CQuad>& x, int sign) {
    if (x.size() <= (std::size_t(1) << 16)) return quadDft(x, sign);
    std::vector<CLong> l(x.size());
    for (std::size_t k = 0; k < x.size(); ++k) l[k] = CLong((long double)x[k].re, (long double)x[k].im);
    const std::vector<CLong> y = fastDft(std::move(l), sign);
    std::vector<CQuad> q(y.size());
    for (std::size_t k = 0; k < y.size(); ++k) q[k] = CQuad{y[k].real(), y[k].imag()};
    return q;
}

// Normwise error of interleaved doubles against a reference.
inline double errorOf(const std::vector<CQuad>& ref, const std::vector<double>& y) {
    return quadRelativeError(ref, [&](std::size_t k) { return std::pair{y[2 * k], y[2 * k + 1]}; });
}

// The largest order of the reference sweeps: every large plan with one and
// with two levels in the plain builds; fewer under the sanitizers.
inline int sweepMaxOrder64() { return sanitized() ? 16 : 19; }

}  // namespace nuxs::test
