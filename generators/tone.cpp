// Tone generator.
//
//   Tone_Direct      32f 64f 16s 32fc 64fc 16sc   magnitude, frequency, phase pointer, hint
//   ToneQ15_Direct   16s                          Q15 frequency and phase, from sample 0
//   ToneQ15 state    GetStateSize, InitAlloc, Init, ToneQ15_16s, ToneFree
//
// The direct forms check the phase pointer and the parameters before the
// destination and the length; the Q15 forms check the destination first.
#include <new>

#include "core/checks.h"
#include "generators/generators.h"

namespace {

using namespace nuxs::gen;

// Both limits are in units of 1/32768: 16383 is about 0.49997, just under half a cycle per sample,
// and 205886 is about 6.28314, just under 2pi.
constexpr int kQ15FreqMax = 16383;
constexpr int kQ15PhaseMax = 205886;

// Shared body of the direct forms. Consecutive calls join up through *pPhase: it is read as the
// phase of the first sample and replaced by the phase for the sample after the last. At rFreq =
// 0.25 the angle grows by pi/2 per sample.
template <class T, class M, class F>
NuxStatus toneW(T* pDst, int len, M magn, F rFreq, F* pPhase, int hint, double freqLimit) {
    if (pPhase == nullptr) return nuxStsNullPtrErr;
    // The comparisons here and below are written as negated acceptances, so a NaN fails them and
    // is reported as an error.
    if (!(magn > M(0))) return nuxStsToneMagnErr;
    if (!(double(rFreq) >= 0.0 && double(rFreq) < freqLimit)) return nuxStsToneFreqErr;
    const double phase = double(*pPhase);
    if (!(phase >= 0.0 && phase < k2Pi)) return nuxStsTonePhaseErr;
    // The last check stands before the write to *pPhase, so a rejected call leaves the caller's
    // phase unchanged.
    if (NuxStatus st = nuxs::checkArgs(len, pDst)) return st;
    *pPhase = F(nextPhase(k2Pi * double(rFreq), len, phase));
    // Takes the local copy, because *pPhase already holds the following call's phase.
    toneDirect(pDst, len, magn, rFreq, phase, hint);
    return nuxStsNoErr;
}

// Tests magnitude, frequency and phase in that order, so the first one out of range decides the
// status.
NuxStatus q15Params(Nux16s magn, Nux16s freq, Nux32s phase) {
    if (magn < 1) return nuxStsToneMagnErr;
    if (freq < 0 || freq > kQ15FreqMax) return nuxStsToneFreqErr;
    if (phase < 0 || phase > kQ15PhaseMax) return nuxStsTonePhaseErr;
    return nuxStsNoErr;
}

// Scaling by a power of two is exact in double: 8192 becomes 0.25.
inline double q15(int v) { return double(v) * (1.0 / 32768.0); }

void layOut(ToneState* st, Nux16s magn, Nux16s freq, Nux32s phase, Nux32u allocated) {
    st->id = kToneId;
    st->magn = double(magn);
    st->freq = q15(freq);
    st->phase = q15(phase);
    st->allocated = allocated;
    // Makes the next generating call start at sample 0, also when a used record is laid again.
    st->started = 0;
}

inline ToneState* stateOf(NuxsToneState_16s* p) { return reinterpret_cast<ToneState*>(p); }

}  // namespace

extern "C" {

// (element type, magnitude type, frequency and phase type, frequency limit)
#define NUXS_TONE(t, M, F, limit)                                                                     \
    NUXS_API NuxStatus nuxsTone_Direct_##t(Nux##t* pDst, int len, M magn, F rFreq, F* pPhase, int hint) { \
        return toneW(pDst, len, magn, rFreq, pPhase, hint, limit);                                     \
    }
// The limit itself is excluded: real tones accept frequencies below 0.5, complex ones below 1.0.
NUXS_TONE(32f, Nux32f, Nux32f, 0.5)
NUXS_TONE(64f, Nux64f, Nux64f, 0.5)
NUXS_TONE(16s, Nux16s, Nux32f, 0.5)
NUXS_TONE(32fc, Nux32f, Nux32f, 1.0)
NUXS_TONE(64fc, Nux64f, Nux64f, 1.0)
NUXS_TONE(16sc, Nux16s, Nux32f, 1.0)

NUXS_API NuxStatus nuxsToneQ15_Direct_16s(Nux16s* pDst, int len, Nux16s magn, Nux16s rFreqQ15, Nux32s phaseQ15) {
    if (NuxStatus st = nuxs::checkArgs(len, pDst)) return st;
    if (NuxStatus st = q15Params(magn, rFreqQ15, phaseQ15)) return st;
    // The start sample is fixed at 0 and no phase is handed back, so equal arguments restart the
    // same tone.
    toneQ15(pDst, len, double(magn), q15(rFreqQ15), q15(phaseQ15), 0);
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsToneGetStateSizeQ15_16s(int* pSize) {
    if (pSize == nullptr) return nuxStsNullPtrErr;
    *pSize = kToneStateBytes;
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsToneInitAllocQ15_16s(NuxsToneState_16s** ppState, Nux16s magn, Nux16s rFreqQ15,
                                            Nux32s phaseQ15) {
    if (ppState == nullptr) return nuxStsNullPtrErr;
    // Parameters are checked before allocating, so a rejection leaves no block to free.
    if (NuxStatus st = q15Params(magn, rFreqQ15, phaseQ15)) return st;
    void* mem = nuxsMalloc_8u(kToneStateBytes);
    if (mem == nullptr) return nuxStsMemAllocErr;
    ToneState* st = new (mem) ToneState{};
    layOut(st, magn, rFreqQ15, phaseQ15, 1);
    *ppState = reinterpret_cast<NuxsToneState_16s*>(st);
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsToneInitQ15_16s(NuxsToneState_16s* pState, Nux16s magn, Nux16s rFreqQ15, Nux32s phaseQ15) {
    if (pState == nullptr) return nuxStsNullPtrErr;
    if (NuxStatus st = q15Params(magn, rFreqQ15, phaseQ15)) return st;
    // The counter is not written: the first call starts at sample 0.
    layOut(stateOf(pState), magn, rFreqQ15, phaseQ15, 0);
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsToneQ15_16s(Nux16s* pDst, int len, NuxsToneState_16s* pState) {
    if (NuxStatus s = nuxs::checkArgs(len, pDst, pState)) return s;
    ToneState* st = stateOf(pState);
    if (st->id != kToneId) return nuxStsContextMatchErr;
    // After Init, calls of 100 and 50 samples start at 0 and 100 and leave the counter at 150. The
    // stored phase stays that of sample 0; only the counter moves.
    const std::uint64_t start = st->started ? st->counter : 0;
    toneQ15(pDst, len, st->magn, st->freq, st->phase, start);
    // The sum is formed in 64 bits, so a long run can pass the range of int.
    st->counter = start + std::uint64_t(len);
    st->started = 1;
    return nuxStsNoErr;
}

NUXS_API NuxStatus nuxsToneFree(NuxsToneState_16s* pState) {
    if (pState == nullptr) return nuxStsNullPtrErr;
    ToneState* st = stateOf(pState);
    if (st->id != kToneId) return nuxStsContextMatchErr;
    // A record laid by Init is left intact and remains usable; only one from InitAlloc is cleared
    // and freed.
    if (st->allocated == 1) {
        st->id = 0;
        nuxsFree(st);
    }
    return nuxStsNoErr;
}

}  // extern "C"
