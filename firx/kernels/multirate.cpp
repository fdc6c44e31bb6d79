// Multi-rate direct kernels with floating-point taps (firx/kernels/direct.h):
// each output sums its phase's taps against the samples newest first, from 0
// and in increasing j, in the member's precision.
#include "firx/kernels/direct.h"

namespace nuxs::firx {

template <class Tp, class D>
void multiRateDirect(const D* src, D* dst, std::int64_t numIters, const Tp* taps, const MultiRate& w, D* dly,
                     const Scale& sc) {
    using A = AccOf<Tp, D>;
    const int U = w.U;
    multiRateWalk(src, dst, numIters, w, dly, [&](int p, int m, auto x) {
        Sum<A, kComplex<D>> s;
        for (int j = 0; j < m; ++j) madd(s, loadAny(taps + (p + j * U)), x(j));
        return output<D>(s, sc);
    });
    multiRateHistory(src, numIters * w.D, dly, w.L());
}

#define NUXS_FIRX_INSTANTIATE(name, Tp, D) \
    template void multiRateDirect<Tp, D>(const D*, D*, std::int64_t, const Tp*, const MultiRate&, D*, const Scale&);
NUXS_FIRX_DIRECT_ALL(NUXS_FIRX_INSTANTIATE)
#undef NUXS_FIRX_INSTANTIATE

}  // namespace nuxs::firx
