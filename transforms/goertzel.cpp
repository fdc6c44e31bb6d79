// Goertzel: the spectrum at one or two relative frequencies.
//
//   nuxsGoertz_32f          32f   -> 32fc   double recurrence
//   nuxsGoertz_32fc         32fc  -> 32fc   double recurrence
//   nuxsGoertz_64fc         64fc  -> 64fc   double recurrence
//   nuxsGoertz_16s_Sfs      16s   -> 16sc   double recurrence, scaled
//   nuxsGoertz_16sc_Sfs     16sc  -> 16sc   single (len >= 32, f < 0.49) or double, scaled
//   nuxsGoertzTwo_32fc      32fc  -> 2 32fc double, final states in single
//   nuxsGoertzTwo_64fc      64fc  -> 2 64fc double
//   nuxsGoertzTwo_16sc_Sfs  16sc  -> 2 16sc single states, scaled
//
// Checks: the pointers (-8), the length (-6), the frequencies (-27).
#include <cmath>

#include "core/checks.h"
#include "transforms/goertzel.h"

using namespace nuxs::transforms::goertzel;

namespace {

// f in [0, 1); NaN fails the first comparison.
template <class F>
bool freqInRange(F f) {
    return f >= F(0) && f < F(1);
}

template <class F, class... P>
NuxStatus checkOne(int len, F f, const P*... p) {
    if (NuxStatus st = nuxs::checkArgs(len, p...)) return st;
    return freqInRange(f) ? nuxStsNoErr : nuxStsRelFreqErr;
}

template <class F, class... P>
NuxStatus checkTwo(int len, const F* f, const P*... p) {
    if (NuxStatus st = nuxs::checkArgs(len, p..., f)) return st;
    return freqInRange(f[0]) && freqInRange(f[1]) ? nuxStsNoErr : nuxStsRelFreqErr;
}

// 2^-sf as a float: 1/2^sf for sf > 0 (0 from 2^150 on), 2^-sf for sf < 0
// (+infinity from sf = -128 on).
float scaleOf(int sf) {
    if (sf == 0) return 1.0f;
    if (sf > 0) return float(std::ldexp(1.0, sf > 1100 ? -1100 : -sf));
    return float(std::ldexp(1.0, sf < -1100 ? 1100 : -sf));
}

// A scaled part v (single) rounded half away from zero (the half added in
// double, the sum rounded to single), clamped and truncated.  A zero part is
// 0 whatever the factor: 0 times an infinite factor would be NaN, which no
// clamp turns into the 0 it stands for.
Nux16s toInt(float v, bool zero) {
    if (zero) return 0;
    const float r = v > 0.0f ? float(double(v) + 0.5) : float(double(v) - 0.5);
    if (r >= 32767.0f) return 32767;
    if (r <= -32768.0f) return -32768;
    return Nux16s(r);
}

// Single-frequency forms: the 32fc intermediate times the factor in single.
Nux16sc scaled(Nux32fc x, int sf) {
    const float k = scaleOf(sf);
    return {toInt(x.re * k, x.re == 0.0f), toInt(x.im * k, x.im == 0.0f)};
}
// Two-frequency form: the double result times the factor in double, rounded
// to single.
Nux16sc scaled(Cd x, int sf) {
    const double k = scaleOf(sf);
    return {toInt(float(x.re * k), x.re == 0.0), toInt(float(x.im * k), x.im == 0.0)};
}

Nux32fc single(Cd v) { return {float(v.re), float(v.im)}; }

}  // namespace

extern "C" {

NUXS_API NuxStatus nuxsGoertz_32f(const Nux32f* pSrc, int len, Nux32fc* pVal, Nux32f rFreq) {
    if (NuxStatus st = checkOne(len, rFreq, pSrc, pVal)) return st;
    *pVal = single(real(pSrc, len, omega(rFreq)));
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsGoertz_32fc(const Nux32fc* pSrc, int len, Nux32fc* pVal, Nux32f rFreq) {
    if (NuxStatus st = checkOne(len, rFreq, pSrc, pVal)) return st;
    *pVal = single(complex(pSrc, len, omega(rFreq)));
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsGoertz_64fc(const Nux64fc* pSrc, int len, Nux64fc* pVal, Nux64f rFreq) {
    if (NuxStatus st = checkOne(len, rFreq, pSrc, pVal)) return st;
    const Cd v = complex(pSrc, len, omega(rFreq));
    *pVal = {v.re, v.im};
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsGoertz_16s_Sfs(const Nux16s* pSrc, int len, Nux16sc* pVal, Nux32f rFreq, int scaleFactor) {
    if (NuxStatus st = checkOne(len, rFreq, pSrc, pVal)) return st;
    *pVal = scaled(single(real(pSrc, len, omega(rFreq))), scaleFactor);
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsGoertz_16sc_Sfs(const Nux16sc* pSrc, int len, Nux16sc* pVal, Nux32f rFreq, int scaleFactor) {
    if (NuxStatus st = checkOne(len, rFreq, pSrc, pVal)) return st;
    const double w = omega(rFreq);
    const bool vector = len >= kVectorMinLen && double(rFreq) < kVectorMaxFreq;
    *pVal = scaled(vector ? vector16sc(pSrc, len, w) : single(complex(pSrc, len, w)), scaleFactor);
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsGoertzTwo_32fc(const Nux32fc* pSrc, int len, Nux32fc* pVal, const Nux32f* rFreq) {
    if (NuxStatus st = checkTwo(len, rFreq, pSrc, pVal)) return st;
    Cd v[2];
    two(pSrc, len, omega(rFreq[0]), omega(rFreq[1]), v);
    pVal[0] = single(v[0]);
    pVal[1] = single(v[1]);
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsGoertzTwo_64fc(const Nux64fc* pSrc, int len, Nux64fc* pVal, const Nux64f* rFreq) {
    if (NuxStatus st = checkTwo(len, rFreq, pSrc, pVal)) return st;
    const Cd v0 = complex(pSrc, len, omega(rFreq[0])), v1 = complex(pSrc, len, omega(rFreq[1]));
    pVal[0] = {v0.re, v0.im};
    pVal[1] = {v1.re, v1.im};
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsGoertzTwo_16sc_Sfs(const Nux16sc* pSrc, int len, Nux16sc* pVal, const Nux32f* rFreq,
                                          int scaleFactor) {
    if (NuxStatus st = checkTwo(len, rFreq, pSrc, pVal)) return st;
    const bool vector =
        len >= kVectorMinLen && double(rFreq[0]) <= kVectorMaxFreq && double(rFreq[1]) <= kVectorMaxFreq;
    Cd v[2];
    two16sc(pSrc, len, omega(rFreq[0]), omega(rFreq[1]), vector, v);
    pVal[0] = scaled(v[0], scaleFactor);
    pVal[1] = scaled(v[1], scaleFactor);
    return nuxStsNoErr;
}

}  // extern "C"
