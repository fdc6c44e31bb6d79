// Integer division kernels.  Div: the first source is the divisor,
// dst = src2 / src1 * 2^-sf, rounded to nearest and saturated; a zero divisor
// gives the type's bound by the dividend's sign (0 for a zero dividend; 8u:
// 255 or 0; 16u DivCRev: 65535) and makes a routine return 6.
//
// Element routes round ties to even by explicit arithmetic and accept any
// count (below 1: nothing).  Block routines take whole blocks and convert in
// the caller's rounding mode.  First-level routines (any len >= 1) choose
// between them by length and alignment.
#pragma once

#include "core/own.h"

// ---- element routes ----------------------------------------------------------------
// The quotient in single precision: y / x (sf 0), y / (x * 2^sf) (sf > 0), or
// (y / x) * 2^-sf in double rounded to single (sf < 0).
int ownsDivSafe_16s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pDst, int len, int sf);
// y * c, c = fl(1 / value) * 2^-sf in single precision; value != 0; returns 0.
int ownsDivCSafe_16s_Sfs(Nux16s value, const Nux16s* pSrc, Nux16s* pDst, int len, int sf);
int ownsDivCSafe_8u_Sfs(Nux8u value, const Nux8u* pSrc, Nux8u* pDst, int len, int sf);
// Complex quotients in double precision: k = 2^-sf / |x|^2, then the numerators times k.
int ownsDivSafe_16sc_Sfs(const Nux16sc* pSrc1, const Nux16sc* pSrc2, Nux16sc* pDst, int len, int sf);
int ownsDivCSafe_16sc_Sfs(Nux16sc value, const Nux16sc* pSrc, Nux16sc* pDst, int len, int sf);
// fl(value / x) in single precision.
int ownsDivCRevSafe_16u(Nux16u value, const Nux16u* pSrc, Nux16u* pDst, int len);
// (y / x) * 2^-sf in double precision.
int ownsDivSafe_32s_Sfs(const Nux32s* pSrc1, const Nux32s* pSrc2, Nux32s* pDst, int len, int sf);

// ---- block routines ----------------------------------------------------------------
// 16 elements a block, 16-byte aligned pointers: sf <= -17 the element route,
// otherwise ownsDiv_16s_Vec.
int ownsDiv_16s_Sel(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pDst, int len, int sf);
// Groups of 4 (sf >= -16, aligned): a group with a zero divisor element by
// element in single precision; others by the estimate of 1/x with two
// correction terms.  Returns 1 when it met a zero divisor.
int ownsDiv_16s_Vec(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pDst, int len, int sf);
// Products with fl(1 / value) scaled by 2^-sf: 16 (16s, -14 <= sf <= 14) or
// 32 (8u, any sf) elements a block, aligned.  Return 0.
int ownsDivC_16s_Vec(Nux16s value, const Nux16s* pSrc, Nux16s* pDst, int len, int sf);
int ownsDivC_8u_Vec(Nux8u value, const Nux8u* pSrc, Nux8u* pDst, int len, int sf);
// Groups of 4 complex elements, any alignment; sf <= -16 the element route.
int ownsDiv_16sc_Vec(const Nux16sc* pSrc1, const Nux16sc* pSrc2, Nux16sc* pDst, int len, int sf);
int ownsDivC_16sc_Vec(Nux16sc value, const Nux16sc* pSrc, Nux16sc* pDst, int len, int sf);
// Groups of 16, aligned, value != 0: the estimate of 1/x with one Newton step.
int ownsDivCRev_16u_Vec(Nux16u value, const Nux16u* pSrc, Nux16u* pDst, int len);
// Pairs in double precision times factor = 2^-sf; returns 1 when it met a zero divisor.
int ownsDiv_32s_Vec(const Nux32s* pSrc1, const Nux32s* pSrc2, Nux32s* pDst, int len, double factor);
// Per element min(recip[x] * value[y] * scale, 255); returns 1 when it met a zero divisor.
int ownsDiv_8u_Vec(const Nux8u* pSrc1, const Nux8u* pSrc2, Nux8u* pDst, int len, float scale, const float* pRecip,
                   const float* pValue);

// ---- first-level routines ----------------------------------------------------------
int ownsDiv_16s_Sfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pDst, int len, int sf);
int ownsDiv_16sc_Sfs(const Nux16sc* pSrc1, const Nux16sc* pSrc2, Nux16sc* pDst, int len, int sf);
int ownsDivC_16s_Sfs(Nux16s value, const Nux16s* pSrc, Nux16s* pDst, int len, int sf);
int ownsDivC_8u_Sfs(Nux8u value, const Nux8u* pSrc, Nux8u* pDst, int len, int sf);
int ownsDivC_16sc_Sfs(Nux16sc value, const Nux16sc* pSrc, Nux16sc* pDst, int len, int sf);
int ownsDivCRev_16u(Nux16u value, const Nux16u* pSrc, Nux16u* pDst, int len);
int ownsDiv_32s_Sfs(const Nux32s* pSrc1, const Nux32s* pSrc2, Nux32s* pDst, int len, int sf);
int ownsDiv_8u_Sfs(const Nux8u* pSrc1, const Nux8u* pSrc2, Nux8u* pDst, int len, int sf, const float* pRecip,
                   const float* pValue);

namespace nuxs::arith {

// The reciprocals of the 8u division: entry x (1 .. 255) is the single
// nearest to 1/x rounded half up to six decimal places; entry 0 is unused.
extern const float* const kRecip8u;
// The values 0 .. 255 as singles.
extern const float* const kValue8u;

}  // namespace nuxs::arith
