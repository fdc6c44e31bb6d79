// The single-rate stores of 64f and 64fc taps (fir/kernels/stores.h): the
// multi-rate kernels' store rule (fir/kernels/mr_lanes.h), four values per step.
#include "fir/kernels/stores.h"

#include "fir/kernels/mr_lanes.h"

namespace nuxs::fir {
namespace {

template <class P>
void storeAll(const Nux64f* src, P* dst, int count, int sf) {
    const mrk::Store<double, P, false> out(sf);
    int i = 0;
    for (; i + 4 <= count; i += 4)
        out.quad(dst + i, {_mm_loadu_pd(src + i), _mm_loadu_pd(src + i + 2)});
    for (; i < count; ++i) out.one(dst + i, src[i]);
}

}  // namespace

void ownsConvert_64f16s_Sfs(const Nux64f* pSrc, Nux16s* pDst, int count, int scaleFactor) {
    storeAll(pSrc, pDst, count, scaleFactor);
}

void ownsNarrow_64f32f(const Nux64f* pSrc, Nux32f* pDst, int count) { storeAll(pSrc, pDst, count, 0); }

}  // namespace nuxs::fir
