// Natural and decimal logarithms of vectors.
//
//   nuxsLn_32f, nuxsLn_32f_I            32f -> 32f   warnings 7 / 8
//   nuxsLn_64f, nuxsLn_64f_I            64f -> 64f   warnings 7 / 8
//   nuxsLn_64f32f                       64f -> 32f   warnings 7 / 8
//   nuxsLn_32s_Sfs, nuxsLn_32s_ISfs     32s -> 32s   scale factor, warnings
//   nuxsLn_32s16s_Sfs                   32s -> 16s   scale factor, warnings
//   nuxsLn_16s_Sfs, nuxsLn_16s_ISfs     16s -> 16s   scale factor, warnings
//   nuxs10Log10_32s_Sfs, _ISfs          32s -> 32s   scale factor, warnings
#include <cmath>
#include <cstdint>

#include "elementary/elementary.h"
#include "elementary/kernels/kernels.h"

namespace nuxs::elementary {
namespace {

template <class S, class D, int (*Kernel)(const S*, D*, int)>
NuxStatus lnFloat(const S* pSrc, D* pDst, int len) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    return lnStatus(Kernel(pSrc, pDst, len));
}

// Non-negative scale factors of the 32s forms: the rounded value shifted
// right (k is at most 93, so every sf from 7 on gives 0).
template <class D, int (*Round)(Nux32s)>
int roundedShifted(const Nux32s* pSrc, D* pDst, int len, int sf) {
    int code = kMetNone;
    for (int i = 0; i < len; ++i) {
        const Nux32s x = pSrc[i];
        if (x <= 0) noteFirst(code, x);
        pDst[i] = sf >= 8 ? D(0) : D(Round(x) >> sf);
    }
    return code;
}

template <class D>
NuxStatus ln32s(const Nux32s* pSrc, D* pDst, int len, int sf) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    if (sf >= 0) return lnStatus(roundedShifted<D, lnRound32s>(pSrc, pDst, len, sf));
    const float scale = float(pow2Neg(sf));
    if constexpr (sizeof(D) == 4) return lnStatus(ownsLn_32s(pSrc, pDst, len, scale));
    else return lnStatus(ownsLn_32s16s(pSrc, pDst, len, scale));
}

NuxStatus level32s(const Nux32s* pSrc, Nux32s* pDst, int len, int sf) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    if (sf >= 0) return lnStatus(roundedShifted<Nux32s, levelRound32s>(pSrc, pDst, len, sf));
    return lnStatus(owns10Log10_32s(pSrc, pDst, len, float(pow2Neg(sf))));
}

// ---- 16s: every x >= 2 answered by fixed boundaries except sf -2 .. -13

// Nearest integer to ln x for 2 <= x <= 36315 (10 beyond 13359).
int lnRound16(int x) {
    static constexpr int kB[9] = {4, 12, 33, 90, 244, 665, 1808, 4914, 13359};
    if (x <= 1) return 0;
    int k = 1;
    while (k <= 9 && x > kB[k - 1]) ++k;
    return k;
}

// sf = -1 by halving: the rounding of 2 ln x from (x >> n)^2 and (2^n)^2.
int lnTwice16(int x) {
    if (x <= 181) return lnRound16(x * x);
    static constexpr int kC[9] = {0, 1, 3, 4, 6, 7, 8, 10, 11};
    int n = 0;
    while ((x >> n) > 181) ++n;
    const int h = x >> n;
    return lnRound16(h * h) + kC[n];
}

Nux16s ln16(int x, int sf, double scale) {
    static constexpr Nux16s kTab14[8] = {0, 0, 11357, 18000, 22713, 26369, 29356, 31882};
    if (sf >= 5) return 0;
    switch (sf) {
    case 4: return x >= 2981;
    case 3: return x >= 55;
    case 2: return x <= 7 ? 0 : x <= 403 ? 1 : x <= 22026 ? 2 : 3;
    case 1: return x == 2 ? 0 : x <= 20 ? 1 : x <= 148 ? 2 : x <= 1096 ? 3 : x <= 8103 ? 4 : 5;
    case 0: return Nux16s(lnRound16(x));
    case -1: return Nux16s(lnTwice16(x));
    case -14: return x <= 7 ? kTab14[x] : 32767;
    case -15: return x == 2 ? 22713 : 32767;
    default: break;
    }
    if (sf <= -16) return 32767;
    const double y = std::log(double(x)) * scale + 0.5;
    return y > 32767.0 ? 32767 : Nux16s(y);
}

NuxStatus ln16s(const Nux16s* pSrc, Nux16s* pDst, int len, int sf) {
    if (NuxStatus st = nuxs::checkArgs(len, pSrc, pDst)) return st;
    const double scale = sf <= -2 && sf >= -13 ? pow2Neg(sf) : 1.0;
    // Vectors at 4-byte boundaries are walked in pairs; an odd last element
    // there takes 2 ln x from the C runtime at sf = -1 (x = 200 gives 11,
    // where the halving rule gives 10).
    const bool pairs = ((std::uintptr_t(pSrc) | std::uintptr_t(pDst)) & 3) == 0;
    int code = kMetNone;
    for (int i = 0; i < len; ++i) {
        const int x = pSrc[i];
        if (x <= 0) {
            noteFirst(code, x);
            pDst[i] = 0;
        } else if (x == 1) {
            pDst[i] = 0;
        } else if (sf == -1 && pairs && (len & 1) && i == len - 1) {
            pDst[i] = Nux16s(std::floor(std::log(double(x * x)) + 0.5));
        } else {
            pDst[i] = ln16(x, sf, scale);
        }
    }
    return lnStatus(code);
}

}  // namespace
}  // namespace nuxs::elementary

using namespace nuxs::elementary;

extern "C" {

NUXS_ELEMENTARY_AND_I(Ln_32f, Nux32f, lnFloat<Nux32f, Nux32f, ownsLn_32f>)
NUXS_ELEMENTARY_AND_I(Ln_64f, Nux64f, lnFloat<Nux64f, Nux64f, ownsLn_64f>)
NUXS_API NuxStatus nuxsLn_64f32f(const Nux64f* pSrc, Nux32f* pDst, int len) { return lnFloat<Nux64f, Nux32f, ownsLn_64f32f>(pSrc, pDst, len); }

NUXS_ELEMENTARY_SFS_AND_I(Ln_32s, Nux32s, ln32s<Nux32s>)
NUXS_API NuxStatus nuxsLn_32s16s_Sfs(const Nux32s* pSrc, Nux16s* pDst, int len, int sf) { return ln32s(pSrc, pDst, len, sf); }
NUXS_ELEMENTARY_SFS_AND_I(Ln_16s, Nux16s, ln16s)
NUXS_ELEMENTARY_SFS_AND_I(10Log10_32s, Nux32s, level32s)

}  // extern "C"
