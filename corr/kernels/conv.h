// Direct convolution kernels: add the full linear convolution of a signal
// and taps into an output,
//
//   pDst[k] += sum_{j < tapsLen, 0 <= k-j < srcLen} pTaps[j] * pSrc[k-j],
//   k = 0 .. srcLen + tapsLen - 2,
//
// writing nothing else.  srcLen, tapsLen >= 1; any relation between them;
// pDst must not overlap the inputs; any address for all three.  Arithmetic
// in the element type, each addition rounded into the output.
//
// Below 8 signal elements, or with an output not aligned to its element
// size, every product is added on its own, tap by tap.  Otherwise the taps
// go in groups of four (and one last group of 1 to 3), each group one pass
// over the signal that adds the group's products of an output as
// ((p0 + p1) + (p2 + p3)) and then adds that to the output.
#pragma once

#include <nuxs.h>

extern "C++" {

void ownsConv_32f(const Nux32f* pSrc, int srcLen, const Nux32f* pTaps, int tapsLen, Nux32f* pDst);
void ownsConv_64f(const Nux64f* pSrc, int srcLen, const Nux64f* pTaps, int tapsLen, Nux64f* pDst);

}  // extern "C++"
