// Magnitude, squared magnitude and power spectrum: argument checks, and the
// scale factors whose results are known without running a kernel.
//
//   Magnitude    complex source: 32fc, 64fc, 16sc32f        split parts: 32f, 64f, 16s32f
//                integer results: 16sc_Sfs, 16s_Sfs, 32sc_Sfs
//   MagSquared   32sc32s_Sfs
//   PowerSpectr  complex source: 64fc, 32fc, 16sc32f, 16sc_Sfs
//                split parts:    64f, 32f, 16s32f, 16s_Sfs
#include <cmath>
#include <type_traits>

#include "convert/convert.h"
#include "convert/kernels/cplx_access.h"
#include "convert/kernels/magnitude_kernels.h"
#include "core/checks.h"

namespace {

using namespace nuxs::convert;
using nuxs::checkedRun;

// 32767 for every element but (0, 0): a (re, im) pair is zero exactly when
// its 32-bit lane is.
inline __m128i saturateNonzero(__m128i pairs) {
    return _mm_andnot_si128(_mm_cmpeq_epi32(pairs, _mm_setzero_si128()), _mm_set1_epi32(32767));
}

// The 16-bit magnitude at scale factor 16: round(|z| / 65536) is 1 exactly
// when re^2 + im^2 > 2^30 (|z| = 32768 is a tie and rounds to 0); the sum of
// (-32768, -32768), 2^31, reads negative and is above it too.
inline __m128i magnitudeAt16(__m128i pairs) {
    const __m128i x = sumSquares(pairs);
    const __m128i above = _mm_or_si128(_mm_cmpgt_epi32(x, _mm_set1_epi32(1 << 30)), _mm_srai_epi32(x, 31));
    return _mm_srli_epi32(above, 31);
}

template <class Src>
void magnitude16Driver(const Src& src, Nux16s* pDst, int len, int sf) {
    const std::size_t n = std::size_t(len);
    if (sf <= -15)
        each4To16s(src, pDst, n, saturateNonzero);
    else if (sf <= 15) {
        if constexpr (std::is_same_v<Src, Inter16sc>)
            ownsMagnitude_16sc_Sfs_krn(src.p, pDst, len, sf);
        else
            ownsMagnitude_16s_Sfs_krn(src.re, src.im, pDst, len, sf);
    } else if (sf == 16)
        each4To16s(src, pDst, n, magnitudeAt16);
    else
        nuxsZero_16s(pDst, len);
}

void magnitude32Driver(const Nux32sc* pSrc, Nux32s* pDst, int len, int sf) {
    if (sf <= -31) {
        for (int i = 0; i < len; ++i) pDst[i] = (pSrc[i].re | pSrc[i].im) != 0 ? 2147483647 : 0;
    } else if (sf <= 32) {
        ownsMagnitude_32sc_Sfs_krn(pSrc, pDst, len, sf);
    } else {
        nuxsSet_32s(0, pDst, len);
    }
}

// 2^-sf rounded to single precision: exact from -127 to 149, 0 above, +Inf below.
inline float scaleOf(int sf) { return float(std::pow(2.0, -double(sf))); }

template <class Src>
void power16Driver(const Src& src, Nux16s* pDst, int len, int sf) {
    if (sf <= -15)
        each4To16s(src, pDst, std::size_t(len), saturateNonzero);
    else if constexpr (std::is_same_v<Src, Inter16sc>)
        ownsPowerSpectr_16sc_Sfs(src.p, pDst, len, sf);
    else
        ownsPowerSpectr_16s_Sfs(src.re, src.im, pDst, len, sf);
}

}  // namespace

extern "C" {

NUXS_CONVERT_COMPLEX_TO_REAL_FORMS(Magnitude, magnitude16Driver)
NUXS_API NuxStatus nuxsMagnitude_32sc_Sfs(const Nux32sc* pSrc, Nux32s* pDst, int len, int scaleFactor) {
    return checkedRun(len, [&] { magnitude32Driver(pSrc, pDst, len, scaleFactor); }, pSrc, pDst);
}
NUXS_API NuxStatus nuxsMagSquared_32sc32s_Sfs(const Nux32sc* pSrc, Nux32s* pDst, int len, int scaleFactor) {
    return checkedRun(
        len, [&] { ownsMagSquared_32sc32s_Sfs(pSrc, pDst, len, scaleOf(scaleFactor)); }, pSrc, pDst);
}

NUXS_CONVERT_COMPLEX_TO_REAL_FORMS(PowerSpectr, power16Driver)

}  // extern "C"
