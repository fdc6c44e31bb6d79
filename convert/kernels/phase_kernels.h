// Kernels of the phase and polar-form families.  len >= 1; no alignment is
// needed.  Elements go in groups of four from the start; the last len % 4
// take the scalar route that each kernel states (an x87 route for most), so
// that an element's last bits can depend on its position from the end.
#pragma once

#include "core/own.h"

extern "C++" {

// 16-bit data.  32f results: rational approximation in the groups, the x87
// arctangent for the last elements.  NoSfs: the linear two-octant formula in
// the groups, the x87 arctangent (rounded in the x87 mode) for the last
// elements.  Sfs: round(phase * f) by the rational approximation everywhere.
void ownsPhase_16s32f(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux32f* pDst, int len);
void ownsPhase_16sc32f(const Nux16sc* pSrc, Nux32f* pDst, int len);
void ownsPhase_16s_NoSfs(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux16s* pDst, int len);
void ownsPhase_16sc_NoSfs(const Nux16sc* pSrc, Nux16s* pDst, int len);
void ownsPhase_16s_Sfs(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux16s* pDst, int len, Nux32f f);
void ownsPhase_16sc_Sfs(const Nux16sc* pSrc, Nux16s* pDst, int len, Nux32f f);

// Single precision: rational approximation with a table of special values
// in the groups, a rational approximation in the x87 unit for the rest.
void ownsPhase_32f(const Nux32f* pSrcRe, const Nux32f* pSrcIm, Nux32f* pDst, int len);
void ownsPhase_32fc(const Nux32fc* pSrc, Nux32f* pDst, int len);

// Double precision: a rational approximation in the groups (repaired for
// zeros, infinities and NaNs), the x87 arctangent for the rest.
void ownsPhase_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDst, int len);
void ownsPhase_64fc(const Nux64fc* pSrc, Nux64f* pDst, int len);

// 32sc data: linear formula (NoSfs) or rational approximation times f (Sfs)
// in the groups; the x87 arctangent for the rest.
void ownsPhase_32sc_NoSfs(const Nux32sc* pSrc, Nux32s* pDst, int len);
void ownsPhase_32sc_Sfs(const Nux32sc* pSrc, Nux32s* pDst, int len, Nux32f f);

// (m cos t, m sin t) by one sine polynomial on two reductions of t.
void ownsPolarToCart_32f(const Nux32f* pSrcMagn, const Nux32f* pSrcPhase, Nux32f* pDstRe, Nux32f* pDstIm, int len);
void ownsPolarToCart_32fc(const Nux32f* pSrcMagn, const Nux32f* pSrcPhase, Nux32fc* pDst, int len);
void ownsPolarToCart_64f(const Nux64f* pSrcMagn, const Nux64f* pSrcPhase, Nux64f* pDstRe, Nux64f* pDstIm, int len);
void ownsPolarToCart_64fc(const Nux64f* pSrcMagn, const Nux64f* pSrcPhase, Nux64fc* pDst, int len);

}  // extern "C++"
