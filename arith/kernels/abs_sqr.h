// Kernels of the absolute-value and square families (lengths >= 1, checked
// by the callers; a source may be its own destination).
#pragma once

#include "core/own.h"

void ownsAbs_16s(const Nux16s* pSrc, Nux16s* pDst, int len);
void ownsAbs_32s(const Nux32s* pSrc, Nux32s* pDst, int len);
void ownsAbs_32f(const Nux32f* pSrc, Nux32f* pDst, int len);
void ownsAbs_64f(const Nux64f* pSrc, Nux64f* pDst, int len);
void ownsAbs_64f_I(Nux64f* pSrcDst, int len);

void ownsSqr_32f(const Nux32f* pSrc, Nux32f* pDst, int len);
void ownsSqr_64f(const Nux64f* pSrc, Nux64f* pDst, int len);
void ownsSqr_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len);
void ownsSqr_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len);

// Integer squares times 2^-sf, rounded to nearest (ties to even), saturated.
// The 16s and 16sc cores take -14 <= sf <= 30 (31 for 16sc); their front ends
// and the 8u and 16u kernels take any sf.
void ownsSqr_16s_Core(const Nux16s* pSrc, Nux16s* pDst, int len, int sf);
void ownsSqr_16sc_Core(const Nux16sc* pSrc, Nux16sc* pDst, int len, int sf);
void ownsSqr_16s_Sfs(const Nux16s* pSrc, Nux16s* pDst, int len, int sf);
void ownsSqr_16sc_Sfs(const Nux16sc* pSrc, Nux16sc* pDst, int len, int sf);
void ownsSqr_8u(const Nux8u* pSrc, Nux8u* pDst, int len, int sf);
void ownsSqr_16u(const Nux16u* pSrc, Nux16u* pDst, int len, int sf);
