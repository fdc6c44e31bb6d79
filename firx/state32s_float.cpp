// FIR states with 32s taps made from float taps (firx/state32s.h): 32f taps
// for 16s data and 32fc taps for 16sc data, converted once to integers
// scaled by a power of two, the exponent becoming the taps factor.
//
//   nuxsFIRGetStateSize<k>    (tapsLen, pSize)             as the 32s form
//   nuxsFIRInitAlloc<k>       (ppState, pTaps, tapsLen, pDlyLine)
//   nuxsFIRInit<k>            (ppState, pTaps, tapsLen, pDlyLine, pBuffer)
//   nuxsFIRMRGetStateSize<k>  (tapsLen, upFactor, downFactor, pSize)   the 32s size + 4L + 16 (8L + 16)
//   nuxsFIRMRInitAlloc<k>     (ppState, pTaps, tapsLen, upFactor, upPhase, downFactor, downPhase, pDlyLine)
//   nuxsFIRMRInit<k>          (the same, then pBuffer)
//   nuxsFIRSetTaps<k>         (pTaps, pState)             either rate
//   nuxsFIRGetTaps<k>         (pState, pTaps)             either rate, any record of the kind
//
// for k = 32s_16s32f and 32sc_16sc32fc.  Filtering, delay lines and release
// are the 32s forms' own: the records are FI09 to FI12 records.
#include <cmath>

#include "core/checks.h"
#include "firx/state32s.h"

namespace {

using namespace nuxs::firx;

// The parts t become t * 2^-k rounded half away from zero, with M the largest
// magnitude (a part that is not a number is passed over, but a first part
// that is not a number makes M one): k = 0 for M zero or not finite; else the
// k that puts M * 2^-k into [32767/2, 32767].  The product is formed exactly
// and rounded once to single precision, as the product with a scale of
// single precision gives wherever that scale exists; a part that is not
// finite, or whose integer leaves the 32-bit range, becomes -2^31.
int convertTaps(const Nux32f* parts, std::int64_t n, std::int32_t* out) {
    float m = std::fabs(loadAny(parts));
    for (std::int64_t i = 1; i < n; ++i) {
        const float a = std::fabs(loadAny(parts + i));
        if (a > m) m = a;
    }
    int k = 0;
    if (m != 0 && std::isfinite(m)) {
        if (m > 32767.0f) {
            for (float h = m; h > 32767.0f; h *= 0.5f) ++k;
        } else if (!(2.0f * m >= 32767.0f)) {
            double twice = 2.0 * double(m);
            while (twice < 32767.0) twice *= 2.0, --k;
        }
    }
    const double scale = std::ldexp(1.0, -k);
    for (std::int64_t i = 0; i < n; ++i) {
        const float t = loadAny(parts + i);
        const double w = double(float(double(t) * scale)) + (t >= 0 ? 0.5 : -0.5);
        storeAny(out + i, w > -2147483649.0 && w < 2147483648.0 ? std::int32_t(w) : std::int32_t(INT32_MIN));
    }
    return k;
}

template <bool C>
using FloatTap = std::conditional_t<C, Nux32fc, Nux32f>;

// Converted into the record's stored-taps region, then stored as the
// record's taps: single-rate records as they are (factor k), multi-rate
// records through the tap preparation (factor k + shift).
template <bool C>
void setFloatTaps(State32s* s, const FloatTap<C>* pTaps) {
    using Tap = typename Kind32s<C>::Tap;
    Tap* stored = static_cast<Tap*>(s->pTaps);
    const int k = convertTaps(reinterpret_cast<const Nux32f*>(pTaps), (C ? 2 : 1) * std::int64_t(s->tapsLen),
                              reinterpret_cast<std::int32_t*>(stored));
    setTaps32s<C>(s, stored, k, false);
}

template <bool C>
NuxStatus initSingleRate(State32s** pp, const FloatTap<C>* pTaps, int tapsLen, const typename Kind32s<C>::D* pDlyLine,
                         Nux8u* pBuffer, bool withBuffer) {
    if (nuxs::anyNull(pp, pTaps) || (withBuffer && pBuffer == nullptr)) return nuxStsNullPtrErr;
    if (tapsLen < 1) return nuxStsFIRLenErr;
    return create(pp, singleRateSize<C>(tapsLen), pBuffer, [&](void* mem, bool allocated) {
        State32s* s = buildSingleRate<C>(mem, nullptr, tapsLen, 0, false, pDlyLine, allocated);
        setFloatTaps<C>(s, pTaps);
        return s;
    });
}

template <bool C>
std::int64_t floatMultiRateSize(int tapsLen, int upFactor, int downFactor) {
    const std::int64_t size = multiRateSize<C>(tapsLen, upFactor, downFactor);
    const std::int64_t extra = (C ? 8 : 4) * std::int64_t(tapsLen) + 16;
    return size < 0 || size + extra > kMaxBytes ? -1 : size + extra;
}

template <bool C>
State32s* buildFloatMultiRate(void* mem, const FloatTap<C>* pTaps, int L, int U, int up, int D, int dp,
                              const typename Kind32s<C>::D* pDlyLine, bool allocated) {
    State32s* s = buildMultiRate<C>(mem, nullptr, L, 0, U, up, D, dp, pDlyLine, allocated);
    setFloatTaps<C>(s, pTaps);
    return s;
}

// The size query's statuses first, then the pointers, the block, and the
// phases, which release the block.
template <bool C>
NuxStatus initAllocMultiRate(State32s** pp, const FloatTap<C>* pTaps, int tapsLen, int upFactor, int upPhase,
                             int downFactor, int downPhase, const typename Kind32s<C>::D* pDlyLine) {
    if (NuxStatus st = checkMultiRateShape(tapsLen, upFactor, downFactor)) return st;
    if (nuxs::anyNull(pTaps, pp)) return nuxStsNullPtrErr;
    const std::int64_t size = floatMultiRateSize<C>(tapsLen, upFactor, downFactor);
    void* mem = size < 0 ? nullptr : nuxsMalloc_8u(int(size - 16));
    if (mem == nullptr) return nuxStsMemAllocErr;
    if (NuxStatus st = checkMultiRatePhases(upFactor, upPhase, downFactor, downPhase)) {
        nuxsFree(mem);
        return st;
    }
    *pp = buildFloatMultiRate<C>(mem, pTaps, tapsLen, upFactor, upPhase, downFactor, downPhase, pDlyLine, true);
    return nuxStsNoErr;
}

template <bool C>
NuxStatus initMultiRate(State32s** pp, const FloatTap<C>* pTaps, int tapsLen, int upFactor, int upPhase,
                        int downFactor, int downPhase, const typename Kind32s<C>::D* pDlyLine, Nux8u* pBuffer) {
    if (nuxs::anyNull(pp, pBuffer, pTaps)) return nuxStsNullPtrErr;
    if (NuxStatus st = checkMultiRateShape(tapsLen, upFactor, downFactor)) return st;
    if (floatMultiRateSize<C>(tapsLen, upFactor, downFactor) < 0) return nuxStsMemAllocErr;
    if (NuxStatus st = checkMultiRatePhases(upFactor, upPhase, downFactor, downPhase)) return st;
    *pp = buildFloatMultiRate<C>(alignUp16(pBuffer), pTaps, tapsLen, upFactor, upPhase, downFactor, downPhase,
                                 pDlyLine, false);
    return nuxStsNoErr;
}

template <bool C>
NuxStatus setTaps(const FloatTap<C>* pTaps, State32s* s) {
    if (nuxs::anyNull(s, pTaps)) return nuxStsNullPtrErr;
    if (!ownsRecord<C>(s)) return nuxStsContextMatchErr;
    setFloatTaps<C>(s, pTaps);
    return nuxStsNoErr;
}

// stored tap * 2^factor rounded once to single precision (the stored taps
// are exact in single precision; beyond 400 places every nonzero tap has
// overflowed or vanished).
inline float tapValue(std::int32_t t, int factor) {
    return float(std::ldexp(double(t), factor > 400 ? 400 : factor < -400 ? -400 : factor));
}

template <bool C>
NuxStatus getTaps(const State32s* s, FloatTap<C>* pTaps) {
    using Tap = typename Kind32s<C>::Tap;
    if (nuxs::anyNull(s, pTaps)) return nuxStsNullPtrErr;
    if (!ownsRecord<C>(s)) return nuxStsContextMatchErr;
    const Tap* stored = static_cast<const Tap*>(s->pTaps);
    const int L = s->tapsLen, f = s->tapsFactor;
    for (int n = 0; n < L; ++n) {
        const Tap t = stored[L - 1 - n];
        if constexpr (C) storeAny(pTaps + n, Nux32fc{tapValue(t.re, f), tapValue(t.im, f)});
        else storeAny(pTaps + n, tapValue(t, f));
    }
    return nuxStsNoErr;
}


}  // namespace

extern "C" {

// (name of the kind, name of the 32s kind, complex, taps type, data type)
#define NUXS_FIRX_FLOAT_TAPS(k, k32, C, Tp, D)                                                                     \
    NUXS_API NuxStatus nuxsFIRGetStateSize##k(int tapsLen, int* pSize) { return nuxsFIRGetStateSize##k32(tapsLen, pSize); } \
    NUXS_API NuxStatus nuxsFIRInitAlloc##k(NuxsFIRState##k32** ppState, const Tp* pTaps, int tapsLen, const D* pDlyLine) { \
        return initSingleRate<C>(recp(ppState), pTaps, tapsLen, pDlyLine, nullptr, false);                        \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRInit##k(NuxsFIRState##k32** ppState, const Tp* pTaps, int tapsLen, const D* pDlyLine, \
                                      Nux8u* pBuffer) {                                                           \
        return initSingleRate<C>(recp(ppState), pTaps, tapsLen, pDlyLine, pBuffer, true);                         \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRMRGetStateSize##k(int tapsLen, int upFactor, int downFactor, int* pSize) {          \
        if (pSize == nullptr) return nuxStsNullPtrErr;                                                            \
        if (NuxStatus st = checkMultiRateShape(tapsLen, upFactor, downFactor)) return st;                         \
        return sizeOut(floatMultiRateSize<C>(tapsLen, upFactor, downFactor), pSize);                              \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRMRInitAlloc##k(NuxsFIRState##k32** ppState, const Tp* pTaps, int tapsLen,          \
                                             int upFactor, int upPhase, int downFactor, int downPhase,            \
                                             const D* pDlyLine) {                                                 \
        return initAllocMultiRate<C>(recp(ppState), pTaps, tapsLen, upFactor, upPhase, downFactor, downPhase,    \
                                     pDlyLine);                                                                   \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRMRInit##k(NuxsFIRState##k32** ppState, const Tp* pTaps, int tapsLen, int upFactor, \
                                        int upPhase, int downFactor, int downPhase, const D* pDlyLine,           \
                                        Nux8u* pBuffer) {                                                         \
        return initMultiRate<C>(recp(ppState), pTaps, tapsLen, upFactor, upPhase, downFactor, downPhase,         \
                                pDlyLine, pBuffer);                                                               \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRSetTaps##k(const Tp* pTaps, NuxsFIRState##k32* pState) {                            \
        return setTaps<C>(pTaps, rec(pState));                                                                    \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRGetTaps##k(const NuxsFIRState##k32* pState, Tp* pTaps) {                            \
        return getTaps<C>(rec(pState), pTaps);                                                                    \
    }
NUXS_FIRX_FLOAT_TAPS(32s_16s32f, 32s_16s, false, Nux32f, Nux16s)
NUXS_FIRX_FLOAT_TAPS(32sc_16sc32fc, 32sc_16sc, true, Nux32fc, Nux16sc)
#undef NUXS_FIRX_FLOAT_TAPS

}  // extern "C"
