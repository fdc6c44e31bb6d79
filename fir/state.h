// Construction and filtering shared between the files of the family: the
// single-rate taps setter that construction and SetTaps run, and the
// hand-over of multi-rate states to the multi-rate routines.
#pragma once

#include "fir/fir.h"

namespace nuxs::fir {

// Rewrites every form of the taps of a single-rate state: reversed,
// replicated and, with an FFT, the spectrum (0, or the status of the failed
// taps transform, after which the state filters without an FFT).
template <class Tp>
NuxStatus setTapsSingleRate(State* s, const Tp* pTaps);

// ---- multi-rate states -----------------------------------------------------------------
// States with a multi-rate id of a pair of the taps' own data type reach the
// multi-rate family through these (block filtering, in place: fir/multirate.cpp;
// the taps setter, for every pair of the taps type: fir/mr_construct.cpp).
NuxStatus multiRateFilter(State* s, const Nux32f* pSrc, Nux32f* pDst, int numIters);
NuxStatus multiRateFilter(State* s, const Nux32fc* pSrc, Nux32fc* pDst, int numIters);
NuxStatus multiRateFilter(State* s, const Nux64f* pSrc, Nux64f* pDst, int numIters);
NuxStatus multiRateFilter(State* s, const Nux64fc* pSrc, Nux64fc* pDst, int numIters);
NuxStatus multiRateFilterInPlace(State* s, Nux32f* pSrcDst, int numIters);
NuxStatus multiRateFilterInPlace(State* s, Nux32fc* pSrcDst, int numIters);
NuxStatus multiRateFilterInPlace(State* s, Nux64f* pSrcDst, int numIters);
NuxStatus multiRateFilterInPlace(State* s, Nux64fc* pSrcDst, int numIters);
// For every pair of the taps type (the data type does not enter the taps).
NuxStatus multiRateSetTaps(State* s, const Nux32f* pTaps);
NuxStatus multiRateSetTaps(State* s, const Nux32fc* pTaps);
NuxStatus multiRateSetTaps(State* s, const Nux64f* pTaps);
NuxStatus multiRateSetTaps(State* s, const Nux64fc* pTaps);

}  // namespace nuxs::fir
