// LMS adaptive FIR filters with 32f taps (kernels in firx/kernels/lms.h):
//
//   nuxsFIRLMSOne_Direct_32f      (src, refVal, pDstVal, pTapsInv, tapsLen, mu, pDlyLine, pDlyLineIndex)
//   nuxsFIRLMSOne_Direct32f_16s   (the same on 16s data, the output rounded)
//   nuxsFIRLMSOne_DirectQ15_16s   normalised LMS in Q15 taps and mu, double precision
//   nuxsFIRLMSInitAlloc_32f, nuxsFIRLMSInitAlloc32f_16s   (ppState, pTaps, tapsLen, pDlyLine, dlyLineIndex)
//   nuxsFIRLMS_32f, nuxsFIRLMS32f_16s                     (pSrc, pRef, pDst, len, mu, pState)
//   nuxsFIRLMSGetTaps..., SetDlyLine..., GetDlyLine...    both states
//   nuxsFIRLMSFree_32f, also nuxsFIRLMSFree32f_16s        either state, or NULL
//
// The one-sample forms take the taps in window order (pTapsInv[N-1] weights
// the newest sample) over a doubled delay line; the states keep the caller's
// taps reversed and four copies of the doubled line, each starting at
// another 4-byte offset modulo 16, so that for every index one copy has its
// window on a 16-byte boundary.
#include <emmintrin.h>

#include <algorithm>

#include "core/checks.h"
#include "firx/kernels/lms.h"

namespace {

using namespace nuxs::firx;

struct LmsState {
    Nux32u id;
    float* taps;   // window order, 16-byte aligned
    float* dly;    // copy 0 of the delay line, 16-byte aligned
    Nux32s index;  // position of the oldest sample in each copy
    Nux32s tapsLen;
    Nux32s stride;  // bytes from one copy to the next: 4 more than a multiple of 16
};

constexpr std::int64_t kLmsHeader = roundUp16(std::int64_t(sizeof(LmsState)));
// Below this many taps a block call stages its input behind one copy's
// window; from it on every sample goes through the four aligned copies.
constexpr int kPerSampleFrom = 80;
// The 16s state converts its input in chunks of this many samples.
constexpr int kChunk16s = 2048;

template <class D>
constexpr Nux32u lmsId() {
    return std::is_same_v<D, Nux32f> ? Nux32u(kLMS32f) : Nux32u(kLMS16s);
}

inline float* copyOf(const LmsState* s, int c) { return at<float>(s->dly, std::int64_t(c) * s->stride); }

// Output of the 16s forms: y rounded to nearest (ties to even, in the
// default rounding mode) and saturated, also beyond the 32-bit range.
inline Nux16s round16(float y) {
    const float c = y > 32767.0f ? 32767.0f : y < -32768.0f ? -32768.0f : y;
    const int r = _mm_cvtss_si32(_mm_set_ss(c));  // a NaN gives INT_MIN
    return Nux16s(r < -32768 ? -32768 : r > 32767 ? 32767 : r);
}

template <class D>
inline D outOf(float y) {
    if constexpr (std::is_same_v<D, Nux16s>) return round16(y);
    else return y;
}

// ---- one-sample forms ------------------------------------------------------------------
template <class P, class T>
NuxStatus checkOne(const T* pTaps, const P* pDly, const int* pIdx, const void* pDst, int tapsLen) {
    if (nuxs::anyNull(pTaps, pDly, pIdx, pDst)) return nuxStsNullPtrErr;
    if (tapsLen < 1) return nuxStsSizeErr;
    if (*pIdx < 0 || *pIdx >= tapsLen) return nuxStsDlyLineIndexErr;
    return nuxStsNoErr;
}

// x enters the doubled line at idx and idx+N; the window is returned.
template <class D>
const D* enter(D x, D* dly, int N, int* pIdx) {
    int idx = *pIdx;
    storeAny(dly + idx, x);
    storeAny(dly + idx + N, x);
    idx = idx + 1 == N ? 0 : idx + 1;
    *pIdx = idx;
    return dly + idx;
}

template <class D>
NuxStatus lmsOne(D src, D refVal, D* pDstVal, float* pTaps, int tapsLen, float mu, D* pDlyLine, int* pIdx) {
    if (NuxStatus st = checkOne(pTaps, pDlyLine, pIdx, pDstVal, tapsLen)) return st;
    const D* w = enter(src, pDlyLine, tapsLen, pIdx);
    const float y = lmsDot(pTaps, w, tapsLen);
    storeAny(pDstVal, outOf<D>(y));
    lmsUpdate(pTaps, w, tapsLen, (float(refVal) - y) * (mu + mu));
    return nuxStsNoErr;
}

// A tap of the normalised form: limited above to 2^31 - 1, rounded to
// nearest (ties to even); below -2^31 the conversion's INT_MIN.
inline Nux32s roundTap(double v) {
    return Nux32s(_mm_cvtsd_si32(_mm_min_sd(_mm_set_sd(v), _mm_set_sd(2147483647.0))));
}

NuxStatus lmsOneQ15(Nux16s src, Nux16s refVal, Nux16s* pDstVal, Nux32s* pTaps, int N, int muQ15, Nux16s* pDlyLine,
                    int* pIdx) {
    if (NuxStatus st = checkOne(pTaps, pDlyLine, pIdx, pDstVal, N)) return st;
    const Nux16s* w = enter(src, pDlyLine, N, pIdx);
    double acc = 0, energy = 0;
    for (int k = 0; k < N; ++k) {
        const double x = loadAny(w + k);
        acc += double(loadAny(pTaps + k)) * x;
        energy += x * x;
    }
    if (energy == 0) {
        storeAny(pDstVal, Nux16s(0));
        return nuxStsNoErr;
    }
    const double y = acc * (1.0 / 32768.0);
    const double c = y > 32767.0 ? 32767.0 : y < -32768.0 ? -32768.0 : y;
    storeAny(pDstVal, Nux16s(_mm_cvtsd_si32(_mm_set_sd(c))));
    const double step = (double(muQ15) * (double(refVal) - y)) * (1.0 / energy);
    for (int k = 0; k < N; ++k) storeAny(pTaps + k, roundTap(double(loadAny(pTaps + k)) + double(loadAny(w + k)) * step));
    return nuxStsNoErr;
}

// ---- states --------------------------------------------------------------------------------
template <class D>
std::int64_t delayArea(std::int64_t N) {
    const std::int64_t four = 64 * ((8 * N + 27) / 16);
    return std::is_same_v<D, Nux16s> ? std::max(8 * N + 8192, four) : four;
}

// The delay line of the caller (N samples and an index, the window
// dly[index .. N-1] then dly[0 .. index-1]) into every copy, both halves.
template <class D>
void writeDelay(LmsState* s, const D* dly) {
    const int N = s->tapsLen;
    for (int c = 0; c < 4; ++c) {
        float* copy = copyOf(s, c);
        for (int k = 0; k < N; ++k) copy[k] = copy[k + N] = float(loadAny(dly + k));
    }
}

template <class D>
NuxStatus initAlloc(LmsState** pp, const float* pTaps, int N, const D* pDlyLine, int index) {
    if (pp == nullptr) return nuxStsNullPtrErr;
    if (N < 1) return nuxStsSizeErr;
    if (index < 0 || index >= N) return nuxStsDlyLineIndexErr;
    const std::int64_t tapsBytes = roundUp16(4 * std::int64_t(N)), area = delayArea<D>(N);
    const std::int64_t size = kLmsHeader + tapsBytes + area;
    if (size > kMaxBytes) return nuxStsMemAllocErr;
    LmsState* s = static_cast<LmsState*>(static_cast<void*>(nuxsMalloc_8u(int(size))));
    if (s == nullptr) return nuxStsMemAllocErr;
    ownsZero_8u(s, std::size_t(size));
    s->id = lmsId<D>();
    s->taps = at<float>(s, kLmsHeader);
    s->dly = at<float>(s, kLmsHeader + tapsBytes);
    s->index = index;
    s->tapsLen = N;
    s->stride = Nux32s(roundDown16(8 * std::int64_t(N) + 27) + 4);
    if (pTaps != nullptr)
        for (int k = 0; k < N; ++k) s->taps[k] = loadAny(pTaps + (N - 1 - k));
    if (pDlyLine != nullptr) writeDelay(s, pDlyLine);
    *pp = s;
    return nuxStsNoErr;
}

// Every sample through the four copies: the window of the copy that has it
// on a 16-byte boundary.
template <class D>
void perSample(LmsState* s, const D* src, const D* ref, D* dst, int len, float mu2) {
    const int N = s->tapsLen;
    int index = s->index;
    for (int i = 0; i < len; ++i) {
        const float x = float(loadAny(src + i));
        for (int c = 0; c < 4; ++c) copyOf(s, c)[index] = copyOf(s, c)[index + N] = x;
        index = index + 1 == N ? 0 : index + 1;
        s->index = index;
        int c = 0;
        while (c < 3 && (std::uintptr_t(copyOf(s, c) + index) & 15) != 0) ++c;
        const float* w = copyOf(s, c) + index;
        const float y = lmsDotAligned(s->taps, w, N);
        storeAny(dst + i, outOf<D>(y));
        lmsUpdateAligned(s->taps, w, N, (float(loadAny(ref + i)) - y) * mu2);
    }
}

inline void toFloat(const float* src, float* dst, int n) { moveElems(src, dst, n); }
inline void toFloat(const Nux16s* src, float* dst, int n) { nuxsConvert_16s32f(src, dst, n); }

// Below kPerSampleFrom taps: the delay lives in copy 0 only.  The first
// inputs are staged behind its window; the 32f state then reads later
// windows from the source, the 16s state from chunks of converted samples.
// The index becomes 0 with the last N inputs at copy0[0 .. N-1].
template <class D>
void staged(LmsState* s, const D* src, const D* ref, D* dst, int len, float mu2) {
    constexpr bool k16s = std::is_same_v<D, Nux16s>;
    const int N = s->tapsLen, i0 = s->index;
    float* copy0 = s->dly;
    s->index = 0;
    const int h = std::min(len, k16s ? kChunk16s : N);
    toFloat(src, copy0 + i0 + N, h);
    auto step = [&](const float* w, int i) {
        const float y = lmsStep(s->taps, w, N, float(loadAny(ref + i)), mu2);
        storeAny(dst + i, outOf<D>(y));
    };
    for (int i = 0; i < h; ++i) step(copy0 + i0 + 1 + i, i);
    if constexpr (k16s) {
        for (int p = h; p < len;) {
            const int m = std::min(len - p, kChunk16s);
            nuxsConvert_16s32f(src + (p - N + 1), copy0, N - 1 + m);
            for (int j = 0; j < m; ++j) step(copy0 + j, p + j);
            p += m;
        }
        if (len > kChunk16s) nuxsConvert_16s32f(src + (len - N), copy0, N);
        else moveElems(copy0 + i0 + len, copy0, N);
    } else {
        for (int i = h; i < len; ++i) step(src + (i - N + 1), i);
        if (len > N) moveElems(src + (len - N), copy0, N);
        else moveElems(copy0 + i0 + len, copy0, N);
    }
}

template <class D>
NuxStatus filter(const D* pSrc, const D* pRef, D* pDst, int len, float mu, LmsState* s) {
    if (nuxs::anyNull(s, pSrc, pRef, pDst)) return nuxStsNullPtrErr;
    if (len < 1) return nuxStsSizeErr;
    if (s->id != lmsId<D>()) return nuxStsContextMatchErr;
    const float mu2 = mu + mu;
    if (s->tapsLen >= kPerSampleFrom) perSample(s, pSrc, pRef, pDst, len, mu2);
    else staged(s, pSrc, pRef, pDst, len, mu2);
    return nuxStsNoErr;
}

template <class D>
NuxStatus getTaps(const LmsState* s, float* pTaps) {
    if (nuxs::anyNull(s, pTaps)) return nuxStsNullPtrErr;
    if (s->id != lmsId<D>()) return nuxStsContextMatchErr;
    const int N = s->tapsLen;
    for (int j = 0; j < N; ++j) storeAny(pTaps + j, s->taps[N - 1 - j]);
    return nuxStsNoErr;
}

template <class D>
NuxStatus setDlyLine(LmsState* s, const D* pDlyLine, int index) {
    if (s == nullptr) return nuxStsNullPtrErr;
    if (s->id != lmsId<D>()) return nuxStsContextMatchErr;
    if (index < 0 || index >= s->tapsLen) return nuxStsDlyLineIndexErr;
    s->index = index;
    ownsZero_8u(s->dly, std::size_t(delayArea<D>(s->tapsLen)));
    if (pDlyLine != nullptr) writeDelay(s, pDlyLine);
    return nuxStsNoErr;
}

template <class D>
NuxStatus getDlyLine(const LmsState* s, D* pDlyLine, int* pIndex) {
    if (nuxs::anyNull(s, pDlyLine, pIndex)) return nuxStsNullPtrErr;
    if (s->id != lmsId<D>()) return nuxStsContextMatchErr;
    for (int k = 0; k < s->tapsLen; ++k) storeAny(pDlyLine + k, D(s->dly[k]));  // whole numbers for 16s
    *pIndex = s->index;
    return nuxStsNoErr;
}

inline LmsState* rec(void* p) { return static_cast<LmsState*>(p); }
inline const LmsState* rec(const void* p) { return static_cast<const LmsState*>(p); }
inline LmsState** recp(void* p) { return static_cast<LmsState**>(p); }

}  // namespace

extern "C" {

NUXS_API NuxStatus nuxsFIRLMSOne_Direct_32f(Nux32f src, Nux32f refVal, Nux32f* pDstVal, Nux32f* pTapsInv, int tapsLen,
                                            Nux32f mu, Nux32f* pDlyLine, int* pDlyLineIndex) {
    return lmsOne(src, refVal, pDstVal, pTapsInv, tapsLen, mu, pDlyLine, pDlyLineIndex);
}
NUXS_API NuxStatus nuxsFIRLMSOne_Direct32f_16s(Nux16s src, Nux16s refVal, Nux16s* pDstVal, Nux32f* pTapsInv,
                                               int tapsLen, Nux32f mu, Nux16s* pDlyLine, int* pDlyLineIndex) {
    return lmsOne(src, refVal, pDstVal, pTapsInv, tapsLen, mu, pDlyLine, pDlyLineIndex);
}
NUXS_API NuxStatus nuxsFIRLMSOne_DirectQ15_16s(Nux16s src, Nux16s refVal, Nux16s* pDstVal, Nux32s* pTapsInv,
                                               int tapsLen, int muQ15, Nux16s* pDlyLine, int* pDlyLineIndex) {
    return lmsOneQ15(src, refVal, pDstVal, pTapsInv, tapsLen, muQ15, pDlyLine, pDlyLineIndex);
}

// (name suffix, data type)
#define NUXS_FIRX_LMS(sfx, D)                                                                                    \
    NUXS_API NuxStatus nuxsFIRLMSInitAlloc##sfx(NuxsFIRLMSState##sfx** ppState, const Nux32f* pTaps, int tapsLen, \
                                                const D* pDlyLine, int dlyLineIndex) {                            \
        return initAlloc(recp(ppState), pTaps, tapsLen, pDlyLine, dlyLineIndex);                                  \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRLMS##sfx(const D* pSrc, const D* pRef, D* pDst, int len, Nux32f mu,                \
                                       NuxsFIRLMSState##sfx* pState) {                                            \
        return filter(pSrc, pRef, pDst, len, mu, rec(pState));                                                    \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRLMSGetTaps##sfx(const NuxsFIRLMSState##sfx* pState, Nux32f* pOutTaps) {             \
        return getTaps<D>(rec(pState), pOutTaps);                                                                 \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRLMSSetDlyLine##sfx(NuxsFIRLMSState##sfx* pState, const D* pDlyLine,                 \
                                                 int dlyLineIndex) {                                              \
        return setDlyLine(rec(pState), pDlyLine, dlyLineIndex);                                                   \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRLMSGetDlyLine##sfx(const NuxsFIRLMSState##sfx* pState, D* pDlyLine,                 \
                                                 int* pDlyLineIndex) {                                            \
        return getDlyLine(rec(pState), pDlyLine, pDlyLineIndex);                                                  \
    }
NUXS_FIRX_LMS(_32f, Nux32f)
NUXS_FIRX_LMS(32f_16s, Nux16s)
#undef NUXS_FIRX_LMS

// Either state, by its id word (-17 for a record of another family); NULL is 0.
NUXS_API NuxStatus nuxsFIRLMSFree_32f(NuxsFIRLMSState_32f* pState) {
    if (pState == nullptr) return nuxStsNoErr;
    if (rec(pState)->id != kLMS32f && rec(pState)->id != kLMS16s) return nuxStsContextMatchErr;
    nuxsFree(pState);
    return nuxStsNoErr;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattribute-alias"
NUXS_API NuxStatus nuxsFIRLMSFree32f_16s(NuxsFIRLMSState32f_16s* pState) NUXS_ALIAS(nuxsFIRLMSFree_32f);
#pragma GCC diagnostic pop

}  // extern "C"
