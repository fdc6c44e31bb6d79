// Windows: each multiplies a vector by a symmetric window, in place (_I) or
// from a source into a destination, for the element types
// 16s 16sc 32f 32fc 64f 64fc unless noted.
//
//   WinBartlett        length >= 3
//   WinHann            length >= 3
//   WinHamming         length >= 3
//   WinBlackman        length >= 3, alpha (32f; 64f for the 64f and 64fc forms)
//   WinBlackmanStd     length >= 3, alpha = -0.16
//   WinBlackmanOpt     length >= 4 (tested before the pointers), alpha from the length
//   WinBlackmanQ15     16s 16sc, length >= 3, alpha in Q15; 16s _ISfs scales every result
//   WinKaiser          length >= 1, alpha (32f); |alpha|*(n-1)/2 at most 38 (32f, 32fc) or 308
//   WinKaiserQ15       16s 16sc, alpha in Q15, limit 308
#include <cmath>

#include "core/checks.h"
#include "generators/generators.h"
#include "generators/kernels/windows.h"

namespace {

using namespace nuxs::gen::win;

template <class T>
NuxStatus bartlettW(const T* s, T* d, int len) {
    if (NuxStatus st = nuxs::checkArgsMin(len, 3, s, d)) return st;
    bartlett(s, d, len);
    return nuxStsNoErr;
}

// The 16-bit forms form theta = 2pi*(1/(n-1)), except the out-of-place 16s
// Hamming window and both 16sc Hamming windows, which divide.
template <class T>
constexpr Angle angleOf(Raised kind, bool inPlace) {
    if constexpr (std::is_same_v<T, Nux16s>) {
        return kind == Raised::Hann || inPlace ? Angle::Reciprocal : Angle::Quotient;
    } else if constexpr (std::is_same_v<T, Nux16sc>) {
        return kind == Raised::Hann ? Angle::Reciprocal : Angle::Quotient;
    }
    return Angle::Quotient;
}

template <Raised Kind, bool InPlace, class T>
NuxStatus raisedW(const T* s, T* d, int len) {
    if (NuxStatus st = nuxs::checkArgsMin(len, 3, s, d)) return st;
    raisedCosine(s, d, len, Kind, angleOf<T>(Kind, InPlace));
    return nuxStsNoErr;
}

template <class T>
NuxStatus blackmanW(const T* s, T* d, int len, AlphaOf<T> alpha) {
    if (NuxStatus st = nuxs::checkArgsMin(len, 3, s, d)) return st;
    blackman(s, d, len, alpha);
    return nuxStsNoErr;
}

template <class T>
NuxStatus blackmanStdW(const T* s, T* d, int len) {
    return blackmanW(s, d, len, AlphaOf<T>(-0.16));
}

// alpha = -(0.5/cos(pi/(n-1)))^2, i.e. -0.5/(1 + cos(2pi/(n-1))).
template <class T>
NuxStatus blackmanOptW(const T* s, T* d, int len) {
    if (len < 4) return nuxStsSizeErr;  // before the pointers, which blackmanW checks
    const double t = 0.5 / std::cos(nuxs::gen::kPi / double(len - 1));
    return blackmanW(s, d, len, AlphaOf<T>(-t * t));
}

inline float q15(int v) { return float(double(v) * (1.0 / 32768.0)); }

template <class T>
NuxStatus blackmanQ15W(const T* s, T* d, int len, int alphaQ15) {
    return blackmanW(s, d, len, q15(alphaQ15));
}

// Kaiser, from the alpha of the kernel and h = |alpha|*(n-1)/2 in double.
// The normaliser's argument b is (n-1)*alpha formed in single precision,
// halved in double; the Q15 forms take their double alpha for h and b.
template <bool Q15, class T>
NuxStatus kaiserW(const T* s, T* d, int len, double alpha) {
    if (NuxStatus st = nuxs::checkArgs(len, s, d)) return st;
    constexpr double kLimit = std::is_same_v<T, Nux32f> || std::is_same_v<T, Nux32fc> ? 38.0 : 308.0;
    if (std::fabs(alpha) * double(len - 1) / 2.0 > kLimit) return nuxStsHugeWinErr;
    if (len == 1) {
        if (s != d) nuxs::gen::storeAny(d, nuxs::gen::loadAny(s));
        return nuxStsNoErr;
    }
    const float a = float(alpha);
    const double b = Q15 ? double(len - 1) * alpha / 2.0 : double(float(len - 1) * a) / 2.0;
    kaiser(s, d, len, a, b);
    return nuxStsNoErr;
}

template <class T>
NuxStatus kaiserF(const T* s, T* d, int len, float alpha) {
    return kaiserW<false>(s, d, len, double(alpha));
}

template <class T>
NuxStatus kaiserQ15W(const T* s, T* d, int len, int alphaQ15) {
    return kaiserW<true>(s, d, len, double(alphaQ15) * (1.0 / 32768.0));
}

// The parameterless families as kernels of the in-place flag.
template <bool>
NuxStatus bartlettF(auto... a) { return bartlettW(a...); }
template <bool I>
NuxStatus hannF(auto... a) { return raisedW<Raised::Hann, I>(a...); }
template <bool I>
NuxStatus hammingF(auto... a) { return raisedW<Raised::Hamming, I>(a...); }
template <bool>
NuxStatus blackmanStdF(auto... a) { return blackmanStdW(a...); }
template <bool>
NuxStatus blackmanOptF(auto... a) { return blackmanOptW(a...); }

}  // namespace

extern "C" {

#define NUXS_WIN_TYPES(X) X(16s) X(16sc) X(32f) X(32fc) X(64f) X(64fc)
#define NUXS_WIN_SHORT(X) X(16s) X(16sc)

#define NUXS_WIN_PLAIN(name, call, t)                                                               \
    NUXS_API NuxStatus nuxs##name##_##t(const Nux##t* pSrc, Nux##t* pDst, int len) {               \
        return call<false>(pSrc, pDst, len);                                                        \
    }                                                                                               \
    NUXS_API NuxStatus nuxs##name##_##t##_I(Nux##t* pSrcDst, int len) { return call<true>(pSrcDst, pSrcDst, len); }

#define NUXS_BARTLETT(t) NUXS_WIN_PLAIN(WinBartlett, bartlettF, t)
#define NUXS_HANN(t) NUXS_WIN_PLAIN(WinHann, hannF, t)
#define NUXS_HAMMING(t) NUXS_WIN_PLAIN(WinHamming, hammingF, t)
#define NUXS_BLACKMAN_STD(t) NUXS_WIN_PLAIN(WinBlackmanStd, blackmanStdF, t)
#define NUXS_BLACKMAN_OPT(t) NUXS_WIN_PLAIN(WinBlackmanOpt, blackmanOptF, t)
NUXS_WIN_TYPES(NUXS_BARTLETT)
NUXS_WIN_TYPES(NUXS_HANN)
NUXS_WIN_TYPES(NUXS_HAMMING)
NUXS_WIN_TYPES(NUXS_BLACKMAN_STD)
NUXS_WIN_TYPES(NUXS_BLACKMAN_OPT)

// Windows with a parameter: (name, kernel, element type, parameter type).
#define NUXS_WIN_PARAM(name, call, t, p)                                                                   \
    NUXS_API NuxStatus nuxs##name##_##t(const Nux##t* pSrc, Nux##t* pDst, int len, p param) {             \
        return call(pSrc, pDst, len, param);                                                              \
    }                                                                                                      \
    NUXS_API NuxStatus nuxs##name##_##t##_I(Nux##t* pSrcDst, int len, p param) {                           \
        return call(pSrcDst, pSrcDst, len, param);                                                        \
    }

NUXS_WIN_PARAM(WinBlackman, blackmanW, 16s, Nux32f)
NUXS_WIN_PARAM(WinBlackman, blackmanW, 16sc, Nux32f)
NUXS_WIN_PARAM(WinBlackman, blackmanW, 32f, Nux32f)
NUXS_WIN_PARAM(WinBlackman, blackmanW, 32fc, Nux32f)
NUXS_WIN_PARAM(WinBlackman, blackmanW, 64f, Nux64f)
NUXS_WIN_PARAM(WinBlackman, blackmanW, 64fc, Nux64f)
#define NUXS_BLACKMAN_Q15(t) NUXS_WIN_PARAM(WinBlackmanQ15, blackmanQ15W, t, int)
NUXS_WIN_SHORT(NUXS_BLACKMAN_Q15)
#define NUXS_KAISER(t) NUXS_WIN_PARAM(WinKaiser, kaiserF, t, Nux32f)
NUXS_WIN_TYPES(NUXS_KAISER)
#define NUXS_KAISER_Q15(t) NUXS_WIN_PARAM(WinKaiserQ15, kaiserQ15W, t, int)
NUXS_WIN_SHORT(NUXS_KAISER_Q15)

NUXS_API NuxStatus nuxsWinBlackmanQ15_16s_ISfs(Nux16s* pSrcDst, int len, int alphaQ15, int scaleFactor) {
    if (NuxStatus st = nuxs::checkArgsMin(len, 3, pSrcDst)) return st;
    blackmanQ15Sfs(pSrcDst, len, q15(alphaQ15), scaleFactor);
    return nuxStsNoErr;
}

}  // extern "C"
