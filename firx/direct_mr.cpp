// Multi-rate direct forms with floating-point taps over a shift register of
// ceil(tapsLen/upFactor) samples that the caller keeps, newest first
// (kernels in firx/kernels/direct.h).  For each member m of NUXS_FIRX_DIRECT_ALL:
//
//   nuxsFIRMR<m>[_Sfs]      (pSrc, pDst, numIters, pTaps, tapsLen, upFactor, upPhase, downFactor,
//                            downPhase, pDlyLine[, scaleFactor])
//   nuxsFIRMR<m>_I / _ISfs  (pSrcDst, numIters, ... the same)
//
// A call reads numIters*downFactor samples and writes numIters*upFactor.
// Checks: the vectors (-8), numIters (-6), then checkMultiRate (firx/direct.h);
// the in-place forms filter from a copy of the input (-9 without one).
#include "firx/direct.h"
#include "firx/kernels/direct.h"

namespace {

using namespace nuxs::firx;

// Out-of-place form. The caller's vectors differ in length when the factors do: numIters 4 with
// upFactor 2 and downFactor 3 reads 12 samples and writes 8. The delay line is counted in input
// samples, so 7 taps with upFactor 3 need ceil(7/3) = 3 of them.
template <class Tp, class D>
NuxStatus multiRate(const D* pSrc, D* pDst, int numIters, const Tp* pTaps, int tapsLen, int upFactor, int upPhase,
                    int downFactor, int downPhase, D* pDlyLine, int scaleFactor) {
    if (NuxStatus st = nuxs::checkArgs(numIters, pSrc, pDst)) return st;
    // The delay line is tested last, after the length, factors and phases, so a null one combined
    // with a bad phase yields the phase status.
    if (NuxStatus st = checkMultiRate(pTaps, tapsLen, upFactor, upPhase, downFactor, downPhase, pDlyLine)) return st;
    // The braces fill MultiRate by position; all five values are ints, so the compiler would not
    // notice a wrong order.
    multiRateDirect(pSrc, pDst, numIters, pTaps, MultiRate{tapsLen, upFactor, upPhase, downFactor, downPhase},
                    pDlyLine, Scale::of(scaleFactor));
    return nuxStsNoErr;
}

// In-place form, where pSrcDst must have room for the larger of the input and the output, numIters
// * max(upFactor, downFactor) samples.
template <class Tp, class D>
NuxStatus multiRateInPlace(D* pSrcDst, int numIters, const Tp* pTaps, int tapsLen, int upFactor, int upPhase,
                           int downFactor, int downPhase, D* pDlyLine, int scaleFactor) {
    // The checks come before the copy, so bad arguments are reported without attempting it.
    if (NuxStatus st = nuxs::checkArgs(numIters, pSrcDst)) return st;
    if (NuxStatus st = checkMultiRate(pTaps, tapsLen, upFactor, upPhase, downFactor, downPhase, pDlyLine)) return st;
    const MultiRate w{tapsLen, upFactor, upPhase, downFactor, downPhase};
    // Output can overtake input that is still unread: with upFactor 3 and downFactor 2 the first
    // iteration writes samples 0 to 2, while the second starts reading at sample 2. Filtering from
    // a copy removes that overlap. The length is a 64-bit product because numIters * downFactor
    // can exceed an int.
    return withInputCopy(pSrcDst, std::int64_t(numIters) * downFactor, [&](const D* in, D* out) {
        // Uses the same kernel and scaling as multiRate, so a change to this call belongs in both
        // places.
        multiRateDirect(in, out, numIters, pTaps, w, pDlyLine, Scale::of(scaleFactor));
    });
}

}  // namespace

extern "C" {

// The unscaled pair of one member, which passes scaleFactor 0 to the templates that the _Sfs and
// _ISfs forms also use.
#define NUXS_FIRX_MR_F(m, Tp, D)                                                                                  \
    NUXS_API NuxStatus nuxsFIRMR##m(const D* pSrc, D* pDst, int numIters, const Tp* pTaps, int tapsLen,          \
                                    int upFactor, int upPhase, int downFactor, int downPhase, D* pDlyLine) {     \
        return multiRate(pSrc, pDst, numIters, pTaps, tapsLen, upFactor, upPhase, downFactor, downPhase,          \
                         pDlyLine, 0);                                                                            \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRMR##m##_I(D* pSrcDst, int numIters, const Tp* pTaps, int tapsLen, int upFactor,    \
                                        int upPhase, int downFactor, int downPhase, D* pDlyLine) {               \
        return multiRateInPlace(pSrcDst, numIters, pTaps, tapsLen, upFactor, upPhase, downFactor, downPhase,      \
                                pDlyLine, 0);                                                                     \
    }
// Expands the member list shared with firx/direct.cpp. The FIRMR prefix keeps these names apart
// from the single-rate ones made from the same m.
NUXS_FIRX_DIRECT_FLOAT(NUXS_FIRX_MR_F)
#undef NUXS_FIRX_MR_F

#define NUXS_FIRX_MR_SFS(m, Tp, D)                                                                                \
    NUXS_API NuxStatus nuxsFIRMR##m##_Sfs(const D* pSrc, D* pDst, int numIters, const Tp* pTaps, int tapsLen,    \
                                          int upFactor, int upPhase, int downFactor, int downPhase, D* pDlyLine, \
                                          int scaleFactor) {                                                      \
        return multiRate(pSrc, pDst, numIters, pTaps, tapsLen, upFactor, upPhase, downFactor, downPhase,          \
                         pDlyLine, scaleFactor);                                                                  \
    }                                                                                                             \
    NUXS_API NuxStatus nuxsFIRMR##m##_ISfs(D* pSrcDst, int numIters, const Tp* pTaps, int tapsLen, int upFactor, \
                                           int upPhase, int downFactor, int downPhase, D* pDlyLine,              \
                                           int scaleFactor) {                                                     \
        return multiRateInPlace(pSrcDst, numIters, pTaps, tapsLen, upFactor, upPhase, downFactor, downPhase,      \
                                pDlyLine, scaleFactor);                                                           \
    }
NUXS_FIRX_DIRECT_INT(NUXS_FIRX_MR_SFS)
#undef NUXS_FIRX_MR_SFS

}  // extern "C"
