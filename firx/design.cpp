// FIR design by the window method:
//
//   nuxsFIRGenLowpass_64f   (rFreq, pTaps, tapsLen, winType, doNormal)
//   nuxsFIRGenHighpass_64f  (rFreq, pTaps, tapsLen, winType, doNormal)
//   nuxsFIRGenBandpass_64f  (rLowFreq, rHighFreq, pTaps, tapsLen, winType, doNormal)
//   nuxsFIRGenBandstop_64f  (rLowFreq, rHighFreq, pTaps, tapsLen, winType, doNormal)
//
// The lower half of the ideal response is formed from sine values of the
// tone generator at the distances m = k (odd length) or k - 1/2 (even) from
// the centre, divided by pi*m; the upper half is cleared so that the
// symmetric window, applied to the whole vector, weights the lower half and
// the centre as it would the complete filter; after the optional
// normalisation the lower half is mirrored.
#include <cmath>

#include "core/checks.h"
#include "firx/design.h"
#include "firx/firx.h"
#include "generators/generators.h"

namespace {

using nuxs::gen::k2Pi;
using nuxs::gen::kHalfPi;
using nuxs::gen::kPi;

enum class Kind { Lowpass, Highpass, Bandpass, Bandstop };
enum class Wave { Sin, NegSin, Cos };  // of 2*pi*f*m over the distances m

inline bool validFreq(double f) { return f > 0 && f <= 0.5; }

// The values wave(2*pi*f*m) for m = 1, 2, ... (odd length) or 1/2, 3/2, ...
// (even), from the tone generator (one recurrence, hint 2) with the start
// phase that puts them there, reduced into [0, 2*pi).  The tone generator
// refuses the frequency 0.5, which design allows: that one goes to its
// kernel without the checks.
void waveValues(double* dst, int n, double f, Wave w, bool odd) {
    double phase;
    switch (w) {
    case Wave::Sin: phase = odd ? (f >= 0.25 ? k2Pi * (f - 0.25) : k2Pi * (f + 0.75)) : (1.5 + f) * kPi; break;
    case Wave::NegSin: phase = odd ? k2Pi * (f + 0.25) : (0.5 + f) * kPi; break;
    default: phase = kPi * f; break;
    }
    if (phase >= k2Pi) phase -= k2Pi;
    if (f < 0.5) nuxsTone_Direct_64f(dst, n, 1.0, f, &phase, 2);
    else ownsTone_64f(dst, n, 1.0, f, &phase, 2);
}

NuxStatus design(Kind kind, double fL, double fH, Nux64f* pTaps, int N, int winType, int doNormal) {
    const bool band = kind == Kind::Bandpass || kind == Kind::Bandstop;
    if (pTaps == nullptr) return nuxStsNullPtrErr;
    if (N < 5) return nuxStsSizeErr;
    if (!validFreq(fL)) return nuxStsSizeErr;
    if (band && (!validFreq(fH) || !(fL < fH))) return nuxStsSizeErr;

    const int half = N / 2;
    const bool odd = N & 1;
    Nux64f* a = nuxsMalloc_64f(half + 1);
    Nux64f* b = band && a ? nuxsMalloc_64f(half + 1) : nullptr;
    if (a == nullptr || (band && b == nullptr)) {
        nuxsFree(a);
        return nuxStsMemAllocErr;
    }

    // The centre tap, and the sine values of each edge.
    if (odd) {
        switch (kind) {
        case Kind::Lowpass: pTaps[half] = 2 * fL; break;
        case Kind::Highpass: pTaps[half] = 1 - 2 * fL; break;
        case Kind::Bandpass: pTaps[half] = 2 * (fH - fL); break;
        case Kind::Bandstop: pTaps[half] = 1 - 2 * (fH - fL); break;
        }
    }
    switch (kind) {
    case Kind::Lowpass: waveValues(a, half + 1, fL, Wave::Sin, odd); break;
    case Kind::Highpass: waveValues(a, half + 1, fL, odd ? Wave::NegSin : Wave::Cos, odd); break;
    case Kind::Bandpass:
        waveValues(a, half + 1, fL, Wave::NegSin, odd);
        waveValues(b, half + 1, fH, Wave::Sin, odd);
        break;
    case Kind::Bandstop:
        waveValues(a, half + 1, fL, odd ? Wave::Sin : Wave::NegSin, odd);
        waveValues(b, half + 1, fH, odd ? Wave::NegSin : Wave::Sin, odd);
        break;
    }

    // The lower half: value over pi*m, the divisor accumulated by pi per step.
    double d = odd ? kPi : kHalfPi;
    for (int k = 1; k <= half; ++k, d += kPi) {
        double v = band ? a[k - 1] + b[k - 1] : a[k - 1];
        if (kind == Kind::Bandstop && !odd) v = (k & 1 ? 1.0 : -1.0) - v;  // (-1)^(k+1) = sin(pi*m)
        pTaps[half - k] = v / d;
    }
    nuxsZero_64f(pTaps + (N - half), half);

    switch (winType) {
    case 0: nuxsWinBartlett_64f_I(pTaps, N); break;
    case 1: nuxsWinBlackmanOpt_64f_I(pTaps, N); break;
    case 2: nuxsWinHamming_64f_I(pTaps, N); break;
    case 3: nuxsWinHann_64f_I(pTaps, N); break;
    default: break;
    }

    // Unit gain at 0 (lowpass, bandstop), at 0.5 (highpass) or at the band's
    // centre (bandpass).  A gain whose reciprocal is not finite cannot be
    // normalised: the taps stay unnormalised and the status says so.
    NuxStatus status = nuxStsNoErr;
    if (doNormal) {
        double sum = 0;
        if (kind == Kind::Bandpass) {
            const double fc = (fL + fH) / 2, w = k2Pi * fc, c0 = odd ? k2Pi * fc : kPi * fc;
            for (int j = 0; j < half; ++j) sum += pTaps[half - 1 - j] * std::cos(w * j + c0);
        } else {
            for (int j = 0; j < half; ++j) sum += kind == Kind::Highpass && !(j & 1) ? -pTaps[j] : pTaps[j];
        }
        double gain = 2 * sum;
        if (odd) gain += kind == Kind::Highpass && !(half & 1) ? -pTaps[half] : pTaps[half];
        if (!nuxs::firx::normaliseTaps(pTaps, half, odd, gain)) status = nuxStsDivByZeroErr;
    }

    const bool antisymmetric = kind == Kind::Highpass && !odd;
    for (int j = 0; j < half; ++j) pTaps[N - 1 - j] = antisymmetric ? -pTaps[j] : pTaps[j];
    nuxsFree(b);
    nuxsFree(a);
    return status;
}

}  // namespace

bool nuxs::firx::normaliseTaps(double* taps, int half, bool odd, double gain) {
    const double g = 1.0 / std::fabs(gain);
    if (!std::isfinite(g)) return false;
    for (int j = 0; j < half; ++j) taps[j] *= g;
    if (odd) taps[half] *= g;
    return true;
}

extern "C" {

NUXS_API NuxStatus nuxsFIRGenLowpass_64f(Nux64f rFreq, Nux64f* pTaps, int tapsLen, int winType, int doNormal) {
    return design(Kind::Lowpass, rFreq, 0, pTaps, tapsLen, winType, doNormal);
}
NUXS_API NuxStatus nuxsFIRGenHighpass_64f(Nux64f rFreq, Nux64f* pTaps, int tapsLen, int winType, int doNormal) {
    return design(Kind::Highpass, rFreq, 0, pTaps, tapsLen, winType, doNormal);
}
NUXS_API NuxStatus nuxsFIRGenBandpass_64f(Nux64f rLowFreq, Nux64f rHighFreq, Nux64f* pTaps, int tapsLen, int winType,
                                          int doNormal) {
    return design(Kind::Bandpass, rLowFreq, rHighFreq, pTaps, tapsLen, winType, doNormal);
}
NUXS_API NuxStatus nuxsFIRGenBandstop_64f(Nux64f rLowFreq, Nux64f rHighFreq, Nux64f* pTaps, int tapsLen, int winType,
                                          int doNormal) {
    return design(Kind::Bandstop, rLowFreq, rHighFreq, pTaps, tapsLen, winType, doNormal);
}

}  // extern "C"
