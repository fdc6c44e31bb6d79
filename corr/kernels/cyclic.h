// Fixed-size cyclic convolutions, pDst[n] = sum_k pSrc1[k] * pSrc2[(n-k) mod N].
// Every input is read before the first output is written, so pDst may be
// either source.  Any address for all three.
//
//   8x8_32f      products rounded; outputs 0..3 summed as
//                ((((p0+p1) + (p5+p4)) + (p3+p2)) + (p7+p6)), outputs 4..7
//                as ((((p4+p5) + (p1+p0)) + (p7+p6)) + (p3+p2))
//   4x4_32f32fc  real pSrc1 times each part of pSrc2; outputs 0, 1 as
//                ((p0+p2) + p1) + p3, outputs 2, 3 as ((p2+p0) + p3) + p1
//   8x8_16s_Sfs  the exact sum of the eight products times 2^-scaleFactor
//                (a right shift rounds toward minus infinity; a left shift
//                is exact), saturated to 16 bits
#pragma once

#include <nuxs.h>

extern "C++" {

void ownsConvCyclic8x8_32f(const Nux32f* pSrc1, const Nux32f* pSrc2, Nux32f* pDst);
void ownsConvCyclic4x4_32f32fc(const Nux32f* pSrc1, const Nux32fc* pSrc2, Nux32fc* pDst);
void ownsConvCyclic8x8_16s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pDst, int scaleFactor);

}  // extern "C++"
