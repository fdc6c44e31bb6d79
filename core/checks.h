// The argument checks of the exported functions.  The rule of the library:
// every pointer argument first, in argument order (-8 for a NULL one), then
// the length (-6 below its minimum), then whatever the family checks itself
// (a scale factor, a context id, a divisor); a failed check writes nothing.
//
//   checkArgs(len, p...)             pointers, then len >= 1
//   checkArgsMin(len, minLen, p...)  pointers, then len >= minLen
//   checkLengthFirst(len, p...)      len >= 1, then the pointers
//   checkedRun(len, work, p...)      checkArgs, then work(); 0 when it ran
//   checked<Kernel>(pSrc, pDst, len, extra...)            the wrappers of
//   checkedTwo<Kernel>(pSrc1, pSrc2, pDst, len, extra...) kernels that
//   checkedInPlace<Kernel>(pSrcDst, len, extra...)        cannot fail
//   NUXS_EXPORT_CHECKED, NUXS_EXPORT_CHECKED_I,   export lists of those wrappers
//   NUXS_EXPORT_CHECKED_AND_I
//   checkMultiRateShape(tapsLen, up, down)       a multi-rate filter's taps
//   checkMultiRatePhases(up, upPh, down, downPh)  count, factors and phases
//
// checkLengthFirst is the one other order: a family whose documented order
// tests the length before the pointers says so by calling it, next to the
// header text that states that order.  Pass the pointers in argument order
// even though every NULL gives the same status: the call then reads like the
// declaration it checks.
#pragma once

#include "core/own.h"

namespace nuxs {

template <class... P>
constexpr bool anyNull(const P*... p) {
    return ((p == nullptr) || ...);
}

template <class... P>
inline NuxStatus checkArgsMin(int len, int minLen, const P*... p) {
    if (anyNull(p...)) return nuxStsNullPtrErr;
    if (len < minLen) return nuxStsSizeErr;
    return nuxStsNoErr;
}

template <class... P>
inline NuxStatus checkArgs(int len, const P*... p) {
    return checkArgsMin(len, 1, p...);
}

template <class Work, class... P>
inline NuxStatus checkedRun(int len, Work&& work, const P*... p) {
    if (NuxStatus st = checkArgs(len, p...)) return st;
    work();
    return nuxStsNoErr;
}

template <auto Kernel, class S, class D, class... X>
inline NuxStatus checked(const S* pSrc, D* pDst, int len, X... extra) {
    return checkedRun(len, [&] { Kernel(pSrc, pDst, len, extra...); }, pSrc, pDst);
}

template <auto Kernel, class S1, class S2, class D, class... X>
inline NuxStatus checkedTwo(const S1* pSrc1, const S2* pSrc2, D* pDst, int len, X... extra) {
    return checkedRun(len, [&] { Kernel(pSrc1, pSrc2, pDst, len, extra...); }, pSrc1, pSrc2, pDst);
}

template <auto Kernel, class T, class... X>
inline NuxStatus checkedInPlace(T* pSrcDst, int len, X... extra) {
    return checkedRun(len, [&] { Kernel(pSrcDst, len, extra...); }, pSrcDst);
}

template <class... P>
inline NuxStatus checkLengthFirst(int len, const P*... p) {
    if (len < 1) return nuxStsSizeErr;
    if (anyNull(p...)) return nuxStsNullPtrErr;
    return nuxStsNoErr;
}

// Export lists of wrappers whose kernel cannot fail: one line per export.
//   NUXS_EXPORT_CHECKED(Name, S, D, kernel)    nuxs<Name>(const S* pSrc, D* pDst, int len)
//   NUXS_EXPORT_CHECKED_I(Name, T, kernel)     nuxs<Name>(T* pSrcDst, int len)
#define NUXS_EXPORT_CHECKED(Name, S, D, ...) \
    NUXS_API NuxStatus nuxs##Name(const S* pSrc, D* pDst, int len) { return nuxs::checked<__VA_ARGS__>(pSrc, pDst, len); }
#define NUXS_EXPORT_CHECKED_I(Name, T, ...) \
    NUXS_API NuxStatus nuxs##Name(T* pSrcDst, int len) { return nuxs::checkedInPlace<__VA_ARGS__>(pSrcDst, len); }
//   NUXS_EXPORT_CHECKED_AND_I(Name, T)         both nuxs<Name>(const T*, T*, int) over owns<Name>
//                                              and nuxs<Name>_I(T*, int) over owns<Name>_I
#define NUXS_EXPORT_CHECKED_AND_I(Name, T)       \
    NUXS_EXPORT_CHECKED(Name, T, T, owns##Name) \
    NUXS_EXPORT_CHECKED_I(Name##_I, T, owns##Name##_I)

// The count of a complex call handed to its real form: 2 * len as a signed
// 32-bit value, so that a len of 2^30 or more arrives negative there and
// fails the real form's length check instead of wrapping to a valid count.
constexpr int doubledLength(int len) { return int(2u * unsigned(len)); }

// A multi-rate filter of the FIR families: tapsLen below 1 (-26), then an
// up or down factor below 1 (-29); its phases (checked after the shape):
// upPhase outside 0 .. upFactor-1, then downPhase outside 0 .. downFactor-1 (-28).
constexpr NuxStatus checkMultiRateShape(int tapsLen, int upFactor, int downFactor) {
    if (tapsLen < 1) return nuxStsFIRLenErr;
    if (upFactor < 1 || downFactor < 1) return nuxStsFIRMRFactorErr;
    return nuxStsNoErr;
}
constexpr NuxStatus checkMultiRatePhases(int upFactor, int upPhase, int downFactor, int downPhase) {
    if (upPhase < 0 || upPhase >= upFactor || downPhase < 0 || downPhase >= downFactor) return nuxStsFIRMRPhaseErr;
    return nuxStsNoErr;
}

}  // namespace nuxs
