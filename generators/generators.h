// Internal declarations of the windows and signal generators: the records
// of the tone, triangle and random generators, the constants they share, and
// the kernels behind the exported wrappers.  FIR design reaches the tone
// generator through ownsTone_64f, which skips the argument checks (design
// asks for the frequency 0.5, which the exported tone rejects).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/elems.h"

namespace nuxs::gen {

// The doubles nearest to multiples of pi that the generators use.
constexpr double kPi = 3.141592653589793;
constexpr double k2Pi = 6.283185307179586;
constexpr double k4Pi = 12.566370614359172;
constexpr double k8Pi = 25.132741228718345;
constexpr double kHalfPi = 1.5707963267948966;

// Scalar access at any address: the vectors of this family need only byte
// alignment (a float vector may start at an odd address).
using nuxs::loadAny;
using nuxs::storeAny;

// Four characters read from the most significant byte down.
constexpr Nux32u fourCC(char a, char b, char c, char d) {
    return Nux32u(Nux8u(a)) << 24 | Nux32u(Nux8u(b)) << 16 | Nux32u(Nux8u(c)) << 8 | Nux32u(Nux8u(d));
}

// ---- tone and triangle ---------------------------------------------------------

constexpr Nux32u kToneId = fourCC('L', 'M', 'S', 'Z');
constexpr Nux32u kTriangleId = fourCC('L', 'M', 'S', '[');
constexpr int kToneStateBytes = 48;
constexpr int kTriangleStateBytes = 136;

// The Q15 tone record.  The sample counter is 64 bits wide: it keeps
// counting past 2^31 samples instead of overflowing.
struct ToneState {
    Nux32u id;
    alignas(8) double magn;
    double freq;
    double phase;
    std::uint64_t counter;
    Nux32u allocated;
    Nux32u started;
};
static_assert(sizeof(ToneState) <= kToneStateBytes);

// The value stepping of a triangle wave: the eight derived values, the
// running value, step and direction.  The Q15 record keeps it between calls.
struct TriangleWalk {
    double fallStep, riseStep;
    double fallMirrorFactor, riseMirrorFactor;
    double risePeriod, fallPeriod;
    double fallMirrorOffset, riseMirrorOffset;
    double step, value;
    Nux32u rising;
};

struct TriangleState {
    Nux32u id;
    alignas(8) double magn;
    double freq;
    double phase;
    double asym;
    TriangleWalk walk;
    Nux32u allocated;
    Nux32u started;
};
static_assert(sizeof(TriangleState) <= kTriangleStateBytes);

// Phase of the sample after the last of `len` (both forms of the update:
// the double value as reduced, rounded to a 32-bit float; never 2*pi).
float nextPhase(double w, int len, double phase);

// The tone kernels (arguments checked; the phase is the caller's start phase).
template <class T, class M, class F>
void toneDirect(T* pDst, int len, M magn, F rFreq, double phase, int hint);
void toneQ15(Nux16s* pDst, int len, double magn, double freq, double phase, std::uint64_t start);

// The triangle kernels.
template <class T, class M, class F>
void triangleDirect(T* pDst, int len, M magn, F rFreq, F asym, double phase);
void triangleWalkStart(TriangleWalk& walk, double magn, double freq, double asym, double phase);
void triangleWalkQ15(Nux16s* pDst, int len, TriangleWalk& walk, double magn);

// ---- random generators ------------------------------------------------------------

constexpr Nux32u kRandUniform8uId = 35, kRandUniform16sId = 36, kRandUniform32fId = 37;
constexpr Nux32u kRandGauss8uId = 38, kRandGauss16sId = 39, kRandGauss32fId = 40;
constexpr int kRandUniformBytes = 56;
constexpr int kRandGaussBytes = 64;
constexpr int kRandGauss32fBytes = 72;

// Scales of the integer outputs w: C = 2^-32*(1 + 7*2^-52) for the uniform
// mapping, K = 2^-31*(1 - 759*2^-53) for the Gaussian one (|K*w| < 1).
constexpr double kRandC = (4503599627370496.0 + 7.0) * 0x1p-84;
constexpr double kRandK = (9007199254740992.0 - 759.0) * 0x1p-84;

// The integer generator: a subtract-with-borrow sequence plus a congruential one.
struct RandWords {
    Nux32u lcg;
    Nux32u newest, middle, oldest;
    Nux32u borrow;
};

RandWords randSeed(Nux32u seed);

struct RandUniformState {
    Nux32u id;
    alignas(8) double offset;
    double scale;
    RandWords words;
    Nux32u allocated;
};
static_assert(sizeof(RandUniformState) <= kRandUniformBytes);

template <class M>
struct RandGaussState {
    Nux32u id;
    M mean, stdDev;
    RandWords words;
    Nux32u pairFlag;  // 1: no value pending
    alignas(8) double factor;
    double pending;
    Nux32u allocated;
};
static_assert(sizeof(RandGaussState<Nux16s>) <= kRandGaussBytes);
static_assert(sizeof(RandGaussState<Nux32f>) <= kRandGauss32fBytes);

// The uniform direct kernels: write len values, store the next seed.
void ownsRandUniform_16s(Nux16s* pDst, int len, Nux16s low, Nux16s high, unsigned int* pSeed);
void ownsRandUniform_32f(Nux32f* pDst, int len, Nux32f low, Nux32f high, unsigned int* pSeed);
void ownsRandUniform_64f(Nux64f* pDst, int len, Nux64f low, Nux64f high, unsigned int* pSeed);
// Uniform values of a record (8u, 16s truncated; 32f rounded).
template <class T>
void randUniformState(T* pDst, int len, RandUniformState& st);
// Gaussian values, direct (fresh generator) and from a record.
template <class T>
void randGaussDirect(T* pDst, int len, T mean, T stdDev, unsigned int* pSeed);
template <class T>
void randGaussState(T* pDst, int len, RandGaussState<T>& st);

// ---- Jaehne and ramp vectors ---------------------------------------------------------

// sin((k*n)*n)*magn for n in [0, len), k = (pi/2)/len, in double precision.
void jaehneValues(double* pDst, int len, double magn);
void jaehne32f(Nux32f* pDst, int len, Nux32f magn);
template <class T>
void jaehneSigned(T* pDst, int len, T magn);
template <class T>
NuxStatus jaehneUnsigned(T* pDst, int len, T magn);
template <class T>
void ramp(T* pDst, int len, float offset, float slope);

}  // namespace nuxs::gen

// The tone of FIR design: nuxsTone_Direct_64f without its argument checks.
// Updates *pPhase as the export does and writes len samples (len >= 1,
// magn > 0, 0 <= freq <= 0.5, 0 <= *pPhase < 2*pi).
void ownsTone_64f(Nux64f* pDst, int len, Nux64f magn, Nux64f rFreq, Nux64f* pPhase, int hint);
