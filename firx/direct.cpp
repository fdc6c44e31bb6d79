// Single-rate direct forms with floating-point taps, over a doubled delay line
// and index that the caller keeps (kernels in firx/kernels/direct.h).  For
// each member m of NUXS_FIRX_DIRECT_ALL:
//
//   nuxsFIR<m>[_Sfs]        (pSrc, pDst, numIters, pTaps, tapsLen, pDlyLine, pDlyLineIndex[, scaleFactor])
//   nuxsFIR<m>_I / _ISfs    (pSrcDst, numIters, pTaps, tapsLen, pDlyLine, pDlyLineIndex[, scaleFactor])
//   nuxsFIROne<m>[_Sfs]     (src, pDstVal, pTaps, tapsLen, pDlyLine, pDlyLineIndex[, scaleFactor])
//   nuxsFIROne<m>_I / _ISfs (pSrcDstVal, pTaps, tapsLen, pDlyLine, pDlyLineIndex[, scaleFactor])
//
// _Sfs for the members with integer data (the second list), _I for the others.
// Checks: the data pointers (-8), numIters (-6), the taps (-8), tapsLen (-26),
// the delay line and the index pointer (-8), the index in [0, tapsLen) (-24).
#include "firx/direct.h"
#include "firx/kernels/direct.h"

namespace {

using namespace nuxs::firx;

// Runs a whole block once both argument checks have passed; a refused call returns before the
// kernel and before the index is written. The in-place entry points pass one pointer as both pSrc
// and pDst and no copy is made here, so directBlock has to cope with output landing on its own
// input.
template <class Tp, class D>
NuxStatus block(const D* pSrc, D* pDst, int numIters, const Tp* pTaps, int tapsLen, D* pDlyLine, int* pIdx,
                int scaleFactor) {
    // This comes first so that a null vector or a bad numIters is reported ahead of any fault in
    // the taps or the window.
    if (NuxStatus st = nuxs::checkArgs(numIters, pSrc, pDst)) return st;
    // Passing this gives tapsLen >= 1 and 0 <= *pIdx < tapsLen. The remainder below depends on it,
    // since a length of 0 would divide by zero.
    if (NuxStatus st = checkWindow(pTaps, tapsLen, pDlyLine, pIdx)) return st;
    // The kernel gets the starting index by value, and the caller's index is written once, after
    // the block. It moves one place per sample, modulo tapsLen: with tapsLen 5, index 3 and
    // numIters 4 it becomes 7 % 5 = 2. The sum is formed in 64 bits because idx0 + numIters can
    // exceed the int range.
    const int idx0 = *pIdx;
    directBlock(pSrc, pDst, numIters, pTaps, tapsLen, pDlyLine, idx0, Scale::of(scaleFactor));
    *pIdx = int((std::int64_t(idx0) + numIters) % tapsLen);
    return nuxStsNoErr;
}

// One-sample form: the input arrives by value, so only the destination needs a null test before
// the window checks, and there is no numIters to refuse.
template <class Tp, class D>
NuxStatus one(D src, D* pDstVal, const Tp* pTaps, int tapsLen, D* pDlyLine, int* pIdx, int scaleFactor) {
    if (pDstVal == nullptr) return nuxStsNullPtrErr;
    if (NuxStatus st = checkWindow(pTaps, tapsLen, pDlyLine, pIdx)) return st;
    // directOne receives the index pointer, where directBlock gets a plain value. Moving the index
    // is therefore left to it, and no update follows here as it does in block.
    storeAny(pDstVal, directOne(src, pTaps, tapsLen, pDlyLine, pIdx, Scale::of(scaleFactor)));
    return nuxStsNoErr;
}

// Takes the sample through the pointer that also receives the result. It repeats the steps of one,
// with the same order of checks and the same statuses.
template <class Tp, class D>
NuxStatus oneInPlace(D* pSrcDstVal, const Tp* pTaps, int tapsLen, D* pDlyLine, int* pIdx, int scaleFactor) {
    // Has to precede loadAny, which reads through this pointer.
    if (pSrcDstVal == nullptr) return nuxStsNullPtrErr;
    if (NuxStatus st = checkWindow(pTaps, tapsLen, pDlyLine, pIdx)) return st;
    // The sample is loaded as an argument, before directOne runs, and the result is stored after
    // it returns, so sharing one location needs no temporary.
    storeAny(pSrcDstVal, directOne(loadAny(pSrcDstVal), pTaps, tapsLen, pDlyLine, pIdx, Scale::of(scaleFactor)));
    return nuxStsNoErr;
}

}  // namespace

extern "C" {

// The four unscaled entry points of one member. They run the same templates as the _Sfs and _ISfs
// forms below with scaleFactor fixed at 0, so a change to block, one or oneInPlace reaches both
// groups.
#define NUXS_FIRX_DIRECT_F(m, Tp, D)                                                                           \
    NUXS_API NuxStatus nuxsFIR##m(const D* pSrc, D* pDst, int numIters, const Tp* pTaps, int tapsLen,         \
                                  D* pDlyLine, int* pDlyLineIndex) {                                          \
        return block(pSrc, pDst, numIters, pTaps, tapsLen, pDlyLine, pDlyLineIndex, 0);                        \
    }                                                                                                          \
    NUXS_API NuxStatus nuxsFIR##m##_I(D* pSrcDst, int numIters, const Tp* pTaps, int tapsLen, D* pDlyLine,    \
                                      int* pDlyLineIndex) {                                                   \
        return block<Tp, D>(pSrcDst, pSrcDst, numIters, pTaps, tapsLen, pDlyLine, pDlyLineIndex, 0);           \
    }                                                                                                          \
    NUXS_API NuxStatus nuxsFIROne##m(D src, D* pDstVal, const Tp* pTaps, int tapsLen, D* pDlyLine,            \
                                     int* pDlyLineIndex) {                                                    \
        return one(src, pDstVal, pTaps, tapsLen, pDlyLine, pDlyLineIndex, 0);                                  \
    }                                                                                                          \
    NUXS_API NuxStatus nuxsFIROne##m##_I(D* pSrcDstVal, const Tp* pTaps, int tapsLen, D* pDlyLine,            \
                                         int* pDlyLineIndex) {                                                \
        return oneInPlace(pSrcDstVal, pTaps, tapsLen, pDlyLine, pDlyLineIndex, 0);                             \
    }
// The list invokes the macro once per member. firx/direct_mr.cpp expands the same list, so a
// member added to it also gains multi-rate entry points there.
NUXS_FIRX_DIRECT_FLOAT(NUXS_FIRX_DIRECT_F)
#undef NUXS_FIRX_DIRECT_F

#define NUXS_FIRX_DIRECT_SFS(m, Tp, D)                                                                         \
    NUXS_API NuxStatus nuxsFIR##m##_Sfs(const D* pSrc, D* pDst, int numIters, const Tp* pTaps, int tapsLen,   \
                                        D* pDlyLine, int* pDlyLineIndex, int scaleFactor) {                   \
        return block(pSrc, pDst, numIters, pTaps, tapsLen, pDlyLine, pDlyLineIndex, scaleFactor);              \
    }                                                                                                          \
    NUXS_API NuxStatus nuxsFIR##m##_ISfs(D* pSrcDst, int numIters, const Tp* pTaps, int tapsLen, D* pDlyLine, \
                                         int* pDlyLineIndex, int scaleFactor) {                               \
        return block<Tp, D>(pSrcDst, pSrcDst, numIters, pTaps, tapsLen, pDlyLine, pDlyLineIndex, scaleFactor); \
    }                                                                                                          \
    NUXS_API NuxStatus nuxsFIROne##m##_Sfs(D src, D* pDstVal, const Tp* pTaps, int tapsLen, D* pDlyLine,      \
                                           int* pDlyLineIndex, int scaleFactor) {                             \
        return one(src, pDstVal, pTaps, tapsLen, pDlyLine, pDlyLineIndex, scaleFactor);                        \
    }                                                                                                          \
    NUXS_API NuxStatus nuxsFIROne##m##_ISfs(D* pSrcDstVal, const Tp* pTaps, int tapsLen, D* pDlyLine,         \
                                            int* pDlyLineIndex, int scaleFactor) {                            \
        return oneInPlace(pSrcDstVal, pTaps, tapsLen, pDlyLine, pDlyLineIndex, scaleFactor);                   \
    }
NUXS_FIRX_DIRECT_INT(NUXS_FIRX_DIRECT_SFS)
#undef NUXS_FIRX_DIRECT_SFS

}  // extern "C"
