// One-sample kernels of the single-rate states: each writes the sample into
// the delay buffer twice (elements dlyOffset and dlyOffset + L, so that the
// window of the last L samples is always one contiguous run), advances
// dlyOffset (back to 0 at L), forms the sum of the window with the taps and
// stores one output of the data type.  The state has been checked.
//
// Sums, by taps type (they decide the last bits):
//   32f on 32f    below 12 taps one sum in window order; from 12 taps four
//                 partial sums by the position of the delay element in its
//                 16-byte group, steps of 8, tails of 4, 2, 1 (the last single
//                 product into s0), result (s0 + s2) + (s1 + s3)
//   32f on 16s    the same from 4 taps, partial sum i mod 4 of window index i
//   32fc          real and imaginary accumulators of four lanes, steps of 8
//                 products from 8 taps, then 2, then 1; (l0 + l2) + (l1 + l3)
//   64f           even and odd window positions, steps of 8, tails 4, 2, 1
//                 (the last single product into the even sum); even + odd
//   64fc          one complex sum in window order
// Integer outputs: fir/kernels/round.h.  Float outputs of 64f and 64fc taps
// round the double sum to float in the current rounding mode.
#pragma once

#include "fir/fir.h"

namespace nuxs::fir {

void ownsFIROne_32f(State* s, Nux32f x, Nux32f* pDst);
void ownsFIROne32f_16s_Sfs(State* s, Nux16s x, Nux16s* pDst, int scaleFactor);
void ownsFIROne_32fc(State* s, Nux32f re, Nux32f im, Nux32fc* pDst);
void ownsFIROne32fc_16sc_Sfs(State* s, Nux32u sample, Nux16sc* pDst, int scaleFactor);
NuxStatus ownsFIROne_64f(State* s, Nux64f x, Nux64f* pDst);
NuxStatus ownsFIROne64f_32f(State* s, Nux32f x, Nux32f* pDst);
NuxStatus ownsFIROne64f_32s_Sfs(State* s, Nux32s x, Nux32s* pDst, int scaleFactor);
NuxStatus ownsFIROne64f_16s_Sfs(State* s, Nux16s x, Nux16s* pDst, int scaleFactor);
NuxStatus ownsFIROne_64fc(State* s, Nux64f re, Nux64f im, Nux64fc* pDst);
NuxStatus ownsFIROne64fc_32fc(State* s, Nux32f re, Nux32f im, Nux32fc* pDst);
NuxStatus ownsFIROne64fc_32sc_Sfs(State* s, Nux32s re, Nux32s im, Nux32sc* pDst, int scaleFactor);
NuxStatus ownsFIROne64fc_16sc_Sfs(State* s, Nux32u sample, Nux16sc* pDst, int scaleFactor);

}  // namespace nuxs::fir
