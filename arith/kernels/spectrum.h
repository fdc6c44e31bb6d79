// Kernels of the spectrum products: complex pairs that lie contiguously
// inside a packed real spectrum (Pack and Perm alike), given as a pointer to
// the first pair and the number of pairs.  A count below 1 does nothing.
#pragma once

#include <nuxs.h>

// dst pair = src1 pair * src2 pair (complex product, every product rounded).
void ownsMulPerm_32f(const Nux32f* pSrc1, const Nux32f* pSrc2, Nux32f* pDst, int pairs);
void ownsMulPerm_32f_I(const Nux32f* pSrc, Nux32f* pSrcDst, int pairs);
void ownsMulPerm_64f(const Nux64f* pSrc1, const Nux64f* pSrc2, Nux64f* pDst, int pairs);
void ownsMulPerm_64f_I(const Nux64f* pSrc, Nux64f* pSrcDst, int pairs);
// srcDst pair = src pair * conj(srcDst pair).
void ownsMulPackConj_32f_I(const Nux32f* pSrc, Nux32f* pSrcDst, int pairs);
void ownsMulPackConj_64f_I(const Nux64f* pSrc, Nux64f* pSrcDst, int pairs);
// 16s pairs: the exact products times 2^-scaleFactor rounded toward minus
// infinity (exact for a negative scale factor), saturated; any scale factor.
void ownsMulPackPerm_16s(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pDst, int pairs, int scaleFactor);
void ownsMulPackPerm_16s_I(const Nux16s* pSrc, Nux16s* pSrcDst, int pairs, int scaleFactor);

namespace nuxs::arith {
// One exact product P (|P| <= 2^31) times 2^-scaleFactor, floor, saturated.
Nux16s scaleFloor(long long p, int scaleFactor);
}  // namespace nuxs::arith
