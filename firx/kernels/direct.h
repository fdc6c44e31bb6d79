// Kernels of the single-rate direct forms with floating-point taps, over the
// caller's doubled delay line: dly holds 2*N samples, the window of the last
// N inputs is dly[idx .. idx+N-1] oldest first, and element i and i+N hold
// the same sample.
//
// Each output is S = sum over k = 0..N-1 of taps[N-1-k] * w[k] over its
// window w, added in increasing k from 0 in the member's precision
// (kernels/arith.h).  The block kernel keeps that order for every output and
// computes several outputs side by side in the lanes of a register.
#pragma once

#include "firx/kernels/arith.h"
#include "firx/kernels/multirate.h"

namespace nuxs::firx {

// n >= 1 filter steps from the window at idx0 (0 <= idx0 < N): dst[i] is the
// output of src[i].  src == dst is allowed (the outputs are formed from the
// last down, each from inputs at or below its own index).  The delay line is
// left as n steps leave it; the new index is (idx0 + n) mod N.
template <class Tp, class D>
void directBlock(const D* src, D* dst, int n, const Tp* taps, int N, D* dly, int idx0, const Scale& sc);

// One filter step: x enters at idx (both copies), idx advances, the output of
// the new window is returned.
template <class Tp, class D>
D directOne(D x, const Tp* taps, int N, D* dly, int* pIdx, const Scale& sc);

// numIters >= 1 iterations of the multi-rate walk (kernels/multirate.h)
// from src (numIters*D samples) to dst (numIters*U), then the delay line of
// ceil(N/U) samples; src and dst must not overlap.
template <class Tp, class D>
void multiRateDirect(const D* src, D* dst, std::int64_t numIters, const Tp* taps, const MultiRate& w, D* dly,
                     const Scale& sc);

// The members: (name part, taps type, data type).  The first six keep their
// data type, the others take a scale factor.
#define NUXS_FIRX_DIRECT_FLOAT(X)          \
    X(_Direct_32f, Nux32f, Nux32f)         \
    X(_Direct_32fc, Nux32fc, Nux32fc)      \
    X(64f_Direct_32f, Nux64f, Nux32f)      \
    X(64fc_Direct_32fc, Nux64fc, Nux32fc)  \
    X(_Direct_64f, Nux64f, Nux64f)         \
    X(_Direct_64fc, Nux64fc, Nux64fc)
#define NUXS_FIRX_DIRECT_INT(X)            \
    X(64f_Direct_16s, Nux64f, Nux16s)      \
    X(64fc_Direct_16sc, Nux64fc, Nux16sc)  \
    X(64f_Direct_32s, Nux64f, Nux32s)      \
    X(64fc_Direct_32sc, Nux64fc, Nux32sc)  \
    X(32f_Direct_16s, Nux32f, Nux16s)      \
    X(32fc_Direct_16sc, Nux32fc, Nux16sc)
#define NUXS_FIRX_DIRECT_ALL(X) NUXS_FIRX_DIRECT_FLOAT(X) NUXS_FIRX_DIRECT_INT(X)

}  // namespace nuxs::firx
