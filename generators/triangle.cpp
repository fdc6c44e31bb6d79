// Triangle generator.
//
//   Triangle_Direct      32f 64f 16s 32fc 64fc 16sc   magnitude, frequency, asymmetry, phase pointer
//   TriangleQ15_Direct   16s                          Q15 frequency, phase and asymmetry, from sample 0
//   TriangleQ15 state    GetStateSize, InitAlloc, Init, TriangleQ15_16s, TriangleFree
//
// The direct forms check the phase pointer and the parameters (the asymmetry
// before the phase) before the destination and the length; the Q15 forms
// check the destination first.
#include <new>

#include "core/checks.h"
#include "generators/generators.h"

namespace {

using namespace nuxs::gen;

constexpr int kQ15FreqMax = 16383;
constexpr int kQ15PhaseMax = 205886;
constexpr int kQ15AsymMax = 102943;

// The phase is copied first because *pPhase is advanced by len samples before the samples are
// made, so the generator has to be given the copy. That write follows every check, so a rejected
// call leaves the caller's phase unchanged.
template <class T, class M, class F>
NuxStatus triangleW(T* pDst, int len, M magn, F rFreq, F asym, F* pPhase) {
    if (pPhase == nullptr) return nuxStsNullPtrErr;
    if (!(magn > M(0))) return nuxStsTrnglMagnErr;
    // The tests are negated ranges so that a NaN, which fails every comparison, is rejected as
    // well.
    if (!(double(rFreq) >= 0.0 && double(rFreq) < 0.5)) return nuxStsTrnglFreqErr;
    if (!(double(asym) >= -kPi && double(asym) < kPi)) return nuxStsTrnglAsymErr;
    const double phase = double(*pPhase);
    if (!(phase >= 0.0 && phase < k2Pi)) return nuxStsTrnglPhaseErr;
    if (NuxStatus st = nuxs::checkArgs(len, pDst)) return st;
    *pPhase = F(nextPhase(k2Pi * double(rFreq), len, phase));
    triangleDirect(pDst, len, magn, rFreq, asym, phase);
    return nuxStsNoErr;
}

// Phase is tested before asymmetry, the reverse of triangleW, so with both out of range the status
// here is the phase error.
NuxStatus q15Params(Nux16s magn, Nux16s freq, Nux32s phase, Nux32s asym) {
    if (magn < 1) return nuxStsTrnglMagnErr;
    if (freq < 0 || freq > kQ15FreqMax) return nuxStsTrnglFreqErr;
    if (phase < 0 || phase > kQ15PhaseMax) return nuxStsTrnglPhaseErr;
    if (asym < -kQ15AsymMax || asym > kQ15AsymMax) return nuxStsTrnglAsymErr;
    return nuxStsNoErr;
}

// Scaling by a power of two is exact in double: 8192 becomes 0.25.
inline double q15(int v) { return double(v) * (1.0 / 32768.0); }

// Overwrites the whole record, so initialising a used state again discards its walk. The
// parameters must already have passed q15Params.
void layOut(TriangleState* st, Nux16s magn, Nux16s freq, Nux32s phase, Nux32s asym, Nux32u allocated) {
    *st = TriangleState{};
    st->id = kTriangleId;
    st->magn = double(magn);
    st->freq = q15(freq);
    st->phase = q15(phase);
    st->asym = q15(asym);
    st->allocated = allocated;
}

inline TriangleState* stateOf(NuxsTriangleState_16s* p) { return reinterpret_cast<TriangleState*>(p); }

}  // namespace

extern "C" {

// (element type, magnitude type, frequency, asymmetry and phase type)
#define NUXS_TRIANGLE(t, M, F)                                                                                \
    NUXS_API NuxStatus nuxsTriangle_Direct_##t(Nux##t* pDst, int len, M magn, F rFreq, F asym, F* pPhase) { \
        return triangleW(pDst, len, magn, rFreq, asym, pPhase);                                              \
    }
// Complex elements take a real magnitude, and the 16-bit ones an integer magnitude with float
// angles.
NUXS_TRIANGLE(32f, Nux32f, Nux32f)
NUXS_TRIANGLE(64f, Nux64f, Nux64f)
NUXS_TRIANGLE(16s, Nux16s, Nux32f)
NUXS_TRIANGLE(32fc, Nux32f, Nux32f)
NUXS_TRIANGLE(64fc, Nux64f, Nux64f)
NUXS_TRIANGLE(16sc, Nux16s, Nux32f)

NUXS_API NuxStatus nuxsTriangleQ15_Direct_16s(Nux16s* pDst, int len, Nux16s magn, Nux16s rFreqQ15, Nux32s phaseQ15,
                                              Nux32s asymQ15) {
    if (NuxStatus st = nuxs::checkArgs(len, pDst)) return st;
    if (NuxStatus st = q15Params(magn, rFreqQ15, phaseQ15, asymQ15)) return st;
    // The walk lives only for this call, so nothing carries over and the next call begins at its
    // own phaseQ15.
    TriangleWalk t;
    triangleWalkStart(t, double(magn), q15(rFreqQ15), q15(asymQ15), q15(phaseQ15));
    triangleWalkQ15(pDst, len, t, double(magn));
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsTriangleGetStateSizeQ15_16s(int* pSize) {
    if (pSize == nullptr) return nuxStsNullPtrErr;
    *pSize = kTriangleStateBytes;
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsTriangleInitAllocQ15_16s(NuxsTriangleState_16s** ppState, Nux16s magn, Nux16s rFreqQ15,
                                                Nux32s phaseQ15, Nux32s asymQ15) {
    if (ppState == nullptr) return nuxStsNullPtrErr;
    // Checking before allocating means a bad parameter leaks nothing; *ppState is written only on
    // success.
    if (NuxStatus st = q15Params(magn, rFreqQ15, phaseQ15, asymQ15)) return st;
    void* mem = nuxsMalloc_8u(kTriangleStateBytes);
    if (mem == nullptr) return nuxStsMemAllocErr;
    TriangleState* st = new (mem) TriangleState{};
    layOut(st, magn, rFreqQ15, phaseQ15, asymQ15, 1);
    *ppState = reinterpret_cast<NuxsTriangleState_16s*>(st);
    return nuxStsNoErr;
}

// The caller's buffer must hold the size reported by nuxsTriangleGetStateSizeQ15_16s. It is marked
// as not allocated, so nuxsTriangleFree will not release it.
NUXS_API NuxStatus nuxsTriangleInitQ15_16s(NuxsTriangleState_16s* pState, Nux16s magn, Nux16s rFreqQ15,
                                           Nux32s phaseQ15, Nux32s asymQ15) {
    if (pState == nullptr) return nuxStsNullPtrErr;
    if (NuxStatus st = q15Params(magn, rFreqQ15, phaseQ15, asymQ15)) return st;
    layOut(stateOf(pState), magn, rFreqQ15, phaseQ15, asymQ15, 0);
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsTriangleQ15_16s(Nux16s* pDst, int len, NuxsTriangleState_16s* pState) {
    if (NuxStatus s = nuxs::checkArgs(len, pDst, pState)) return s;
    TriangleState* st = stateOf(pState);
    if (st->id != kTriangleId) return nuxStsContextMatchErr;
    // The walk is started by the first call, not by Init. Later calls resume the stored walk, so
    // two calls of 100 samples continue one waveform instead of repeating its start.
    if (!st->started) triangleWalkStart(st->walk, st->magn, st->freq, st->asym, st->phase);
    triangleWalkQ15(pDst, len, st->walk, st->magn);
    st->started = 1;
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsTriangleFree(NuxsTriangleState_16s* pState) {
    if (pState == nullptr) return nuxStsNullPtrErr;
    TriangleState* st = stateOf(pState);
    if (st->id != kTriangleId) return nuxStsContextMatchErr;
    // A state in the caller's buffer is left untouched, id included, and still returns success.
    if (st->allocated == 1) {
        st->id = 0;
        nuxsFree(st);
    }
    return nuxStsNoErr;
}

}  // extern "C"
