// Conversion kernels of the conversions family, for the exported wrappers and
// for the few families of other subsystems that call them directly (the
// median filter reaches ownsConvert_32s64f and ownsConvert_64f32s_Sfs).
//
// Every kernel takes (source, destination, len) with len >= 1 and sources
// that do not overlap the destination, checks nothing and cannot fail.
// Kernels that round to an integer state how they treat the MXCSR.
#pragma once

#include "core/own.h"

extern "C++" {

// ---- integers to floating point (exact unless stated) -----------------------
void ownsConvert_8s32f(const Nux8s* pSrc, Nux32f* pDst, int len);
void ownsConvert_8u32f(const Nux8u* pSrc, Nux32f* pDst, int len);
void ownsConvert_16s32f(const Nux16s* pSrc, Nux32f* pDst, int len);
void ownsConvert_16u32f(const Nux16u* pSrc, Nux32f* pDst, int len);
// Rounded under the caller's MXCSR rounding mode; the MXCSR is not touched.
void ownsConvert_32s32f(const Nux32s* pSrc, Nux32f* pDst, int len);
void ownsConvert_32s64f(const Nux32s* pSrc, Nux64f* pDst, int len);
// float(src) (rounded under the caller's MXCSR) times *pFactor.
void ownsConvert_32s32f_Sfs(const Nux32s* pSrc, Nux32f* pDst, int len, const Nux32f* pFactor);
void ownsConvert_32s64f_Sfs(const Nux32s* pSrc, Nux64f* pDst, int len, const Nux64f* pFactor);
void ownsConvert_16s32f_NoSfs(const Nux16s* pSrc, Nux32f* pDst, int len);
// dst = src * *pFactor (an exact power of two chosen so that every product is exact).
void ownsConvert_16s32f_Sfs(const Nux16s* pSrc, Nux32f* pDst, int len, const Nux32f* pFactor);
void ownsConvert_16s64f(const Nux16s* pSrc, Nux64f* pDst, int len);
void ownsConvert_16s64f_Sfs(const Nux16s* pSrc, Nux64f* pDst, int len, const Nux64f* pFactor);

// ---- between the floating-point types ------------------------------------------
void ownsConvert_32f64f(const Nux32f* pSrc, Nux64f* pDst, int len);
// Limited to +-3.402823466e38 (a NaN gives the upper limit), then rounded
// under the caller's MXCSR rounding mode.
void ownsConvert_64f32f(const Nux64f* pSrc, Nux32f* pDst, int len);

// ---- floating point to integers with rounding mode and scale factor ------------
// y = src * 2^-scaleFactor, limited (min with the upper bound, which also
// replaces a NaN; max with 0 for 16u), converted to a 32-bit integer (rndMode
// 0: toward zero; any other value: nearest, ties to even) and saturated.
// The scaling never turns a zero into a NaN or an overflow into the wrong sign:
// a result is the saturated exact value whenever the source is finite.
// MXCSR: for rndMode != 0 with a rounding field other than nearest, the call
// runs with the field and denormals-are-zero cleared; on return, when the
// rounding field or the invalid-operation flag differs from the caller's, the
// caller's MXCSR is reloaded with denormals-are-zero cleared.
void ownsConvert_32f8s_Sfs(const Nux32f* pSrc, Nux8s* pDst, int len, int rndMode, int scaleFactor);
void ownsConvert_32f8u_Sfs(const Nux32f* pSrc, Nux8u* pDst, int len, int rndMode, int scaleFactor);
void ownsConvert_32f16s_Sfs(const Nux32f* pSrc, Nux16s* pDst, int len, int rndMode, int scaleFactor);
void ownsConvert_32f16u_Sfs(const Nux32f* pSrc, Nux16u* pDst, int len, int rndMode, int scaleFactor);
// No limit: patterns above 0x4effffff (2^31 and up, +Inf, NaNs with the sign
// clear) give 2147483647, everything below -2^31 gives -2147483648.
void ownsConvert_32f32s_Sfs(const Nux32f* pSrc, Nux32s* pDst, int len, int rndMode, int scaleFactor);
void ownsConvert_64f32s_Sfs(const Nux64f* pSrc, Nux32s* pDst, int len, int rndMode, int scaleFactor);

// ---- integer widening and narrowing -----------------------------------------------
void ownsConvert_8s16s(const Nux8s* pSrc, Nux16s* pDst, int len);
void ownsConvert_16s32s(const Nux16s* pSrc, Nux32s* pDst, int len);
// Saturated to [-32768, 32767].
void ownsConvert_32s16s(const Nux32s* pSrc, Nux16s* pDst, int len);
void ownsConvert_32s16s_NoSfs(const Nux32s* pSrc, Nux16s* pDst, int len);
// src / 2^shift rounded to nearest, ties to even, saturated (shift 1..31).
void ownsConvert_32s16s_RSfs(const Nux32s* pSrc, Nux16s* pDst, int len, int shift);
// src * 2^shift saturated (shift 1..15).
void ownsConvert_32s16s_LSfs(const Nux32s* pSrc, Nux16s* pDst, int len, int shift);

// ---- half precision (binary16) ------------------------------------------------------
// Rounded to 11 significant bits by integer arithmetic: to nearest with ties
// to even when `nearest` is nonzero, toward zero otherwise; the MXCSR is not used.
void ownsConvert_16s16f(const Nux16s* pSrc, Nux16f* pDst, int len, int nearest);
// Exact; subnormal halves give zero under the caller's denormals-are-zero.
void ownsConvert_16f32f(const Nux16f* pSrc, Nux32f* pDst, int len);
// scaleFactor >= -14: value * 2^-scaleFactor converted to an integer (nearest
// by the MXCSR, which the caller sets, or toward zero) and saturated; Inf and
// NaN saturate by their sign.
void ownsConvert_16f16s(const Nux16f* pSrc, Nux16s* pDst, int len, int nearest, int scaleFactor);
// Magnitude limited to 65536, scaled by 2^-112 under the caller's MXCSR
// rounding (which the caller sets), then rounded (nearest) or cut to 16 bits.
void ownsConvert_32f16f_krn(const Nux32f* pSrc, Nux16f* pDst, int len, int nearest);
// The routines around them: rndMode 1 rounds to nearest, any other value
// toward zero; they set and give back the MXCSR rounding field.
void ownsConvert_32f16f(const Nux32f* pSrc, Nux16f* pDst, int len, int rndMode);
void ownsConvert_16f16s_Sfs(const Nux16f* pSrc, Nux16s* pDst, int len, int rndMode, int scaleFactor);

// ---- packed three-byte integers (3 * len bytes, low byte first) ----------------------
void ownsConvert_24s32s(const Nux8u* pSrc, Nux32s* pDst, int len);
void ownsConvert_24s32f(const Nux8u* pSrc, Nux32f* pDst, int len);
void ownsConvert_24u32u(const Nux8u* pSrc, Nux32u* pDst, int len);
void ownsConvert_24u32f(const Nux8u* pSrc, Nux32f* pDst, int len);
// Saturated to [-2^23, 2^23 - 1]; shifts 1..31 (right: to nearest, ties to even).
void ownsConvert_32s24s(const Nux32s* pSrc, Nux8u* pDst, int len);
void ownsConvert_32s24s_RSfs(const Nux32s* pSrc, Nux8u* pDst, int len, int shift);
void ownsConvert_32s24s_LSfs(const Nux32s* pSrc, Nux8u* pDst, int len, int shift);
// Saturated to 2^24 - 1.
void ownsConvert_32u24u(const Nux32u* pSrc, Nux8u* pDst, int len);
void ownsConvert_32u24u_RSfs(const Nux32u* pSrc, Nux8u* pDst, int len, int shift);
void ownsConvert_32u24u_LSfs(const Nux32u* pSrc, Nux8u* pDst, int len, int shift);
// Limited to the destination range (a NaN gives the lower bound) and rounded
// to nearest, ties to even, whatever the caller's rounding field: the field
// is cleared for the call when needed and the caller's MXCSR reloaded after.
// The _Sfs forms first multiply by 2^-sf with sf limited to [-127, 126].
void ownsConvert_32f24s(const Nux32f* pSrc, Nux8u* pDst, int len);
void ownsConvert_32f24u(const Nux32f* pSrc, Nux8u* pDst, int len);
void ownsConvert_32f24s_Sfs(const Nux32f* pSrc, Nux8u* pDst, int len, int scaleFactor);
void ownsConvert_32f24u_Sfs(const Nux32f* pSrc, Nux8u* pDst, int len, int scaleFactor);

// ---- conjugates (bit-pattern sign flips for 32fc and 64fc, saturating
// negation for 16sc: -32768 gives 32767) ----------------------------------------------
void ownsConj_16sc_I(Nux16sc* pSrcDst, int len);
void ownsConj_32fc_I(Nux32fc* pSrcDst, int len);
void ownsConj_64fc_I(Nux64fc* pSrcDst, int len);
void ownsConj_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int len);
void ownsConj_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len);
void ownsConj_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len);
// dst[n-1-j] = conj(src[j]); n may be 0 for the 16sc form.
void ownsConjCopy_16sc(const Nux16sc* pSrc, Nux16sc* pDst, int n);
void ownsConjFlip_32fc(const Nux32fc* pSrc, Nux32fc* pDst, int len);
void ownsConjFlip_64fc(const Nux64fc* pSrc, Nux64fc* pDst, int len);

// ---- complex parts (bit patterns moved unchanged; a missing part is zero) --------------
// dst[i] = pSrc[2i]: the real parts of a 64fc vector, or with pSrc one double
// in, its imaginary parts.
void ownsCplxToReal_64fc(const Nux64f* pSrc, Nux64f* pDst, int len);
void ownsReal_32fc(const Nux32fc* pSrc, Nux32f* pDst, int len);
void ownsImag_32fc(const Nux32fc* pSrc, Nux32f* pDst, int len);
void ownsReal_16sc(const Nux16sc* pSrc, Nux16s* pDst, int len);
void ownsImag_16sc(const Nux16sc* pSrc, Nux16s* pDst, int len);
void ownsRealToCplx_64f(const Nux64f* pRe, const Nux64f* pIm, Nux64fc* pDst, int len);
void ownsRealToCplx_64f_NoIm(const Nux64f* pRe, Nux64fc* pDst, int len);
void ownsRealToCplx_64f_NoRe(const Nux64f* pIm, Nux64fc* pDst, int len);
void ownsRealToCplx_32f(const Nux32f* pRe, const Nux32f* pIm, Nux32fc* pDst, int len);
void ownsRealToCplx_32f_NoIm(const Nux32f* pRe, Nux32fc* pDst, int len);
void ownsRealToCplx_32f_NoRe(const Nux32f* pIm, Nux32fc* pDst, int len);
void ownsRealToCplx_16s(const Nux16s* pRe, const Nux16s* pIm, Nux16sc* pDst, int len);
void ownsRealToCplx_16s_NoIm(const Nux16s* pRe, Nux16sc* pDst, int len);
void ownsRealToCplx_16s_NoRe(const Nux16s* pIm, Nux16sc* pDst, int len);

// ---- flips (element order reversed, bit patterns unchanged) ---------------------------------
void ownsFlip_8u_I(Nux8u* pSrcDst, int len);
void ownsFlip_16u_I(Nux16u* pSrcDst, int len);
void ownsFlip_32f_I(Nux32f* pSrcDst, int len);
void ownsFlip_64f_I(Nux64f* pSrcDst, int len);
void ownsFlip_8u(const Nux8u* pSrc, Nux8u* pDst, int len);
void ownsFlip_16u(const Nux16u* pSrc, Nux16u* pDst, int len);
void ownsFlip_32f(const Nux32f* pSrc, Nux32f* pDst, int len);
void ownsFlip_64f(const Nux64f* pSrc, Nux64f* pDst, int len);

// ---- byte swaps within 16-, 24- (packed) and 32-bit elements --------------------------------
void ownsSwapBytes_16u(const Nux16u* pSrc, Nux16u* pDst, int len);
void ownsSwapBytes_16u_I(Nux16u* pSrcDst, int len);
void ownsSwapBytes_24u(const Nux8u* pSrc, Nux8u* pDst, int len);
void ownsSwapBytes_24u_I(Nux8u* pSrcDst, int len);
void ownsSwapBytes_32u(const Nux32u* pSrc, Nux32u* pDst, int len);
void ownsSwapBytes_32u_I(Nux32u* pSrcDst, int len);

// ---- join of float channels into interleaved 16s samples ------------------------------
// dst[i * nChannels + c] = channel c sample i limited to 32767.0 (a NaN gives
// 32767.0), rounded to nearest with ties to even whatever the caller's
// rounding field (cleared for the call when needed, the caller's MXCSR
// reloaded after), saturated.  chanLen >= 1.
void ownsJoin_32f16s_1(const Nux32f* pSrc, int chanLen, Nux16s* pDst);
void ownsJoin_32f16s_2(const Nux32f* const* ppSrc, int chanLen, Nux16s* pDst);
void ownsJoin_32f16s_3(const Nux32f* const* ppSrc, int chanLen, Nux16s* pDst);
void ownsJoin_32f16s_4(const Nux32f* const* ppSrc, int chanLen, Nux16s* pDst);
void ownsJoin_32f16s_5(const Nux32f* const* ppSrc, int chanLen, Nux16s* pDst);
void ownsJoin_32f16s_6(const Nux32f* const* ppSrc, int chanLen, Nux16s* pDst);
void ownsJoin_32f16s(const Nux32f* const* ppSrc, int nChannels, int chanLen, Nux16s* pDst);
// The same for channels back to back in one block (ppSrc[c] = ppSrc[0] + c *
// chanLen, ppSrc[0] 16-byte aligned, chanLen a multiple of 8 for 2 and 3
// channels and of 4 otherwise, pDst 16-byte aligned for 2, 3, 4 and 6
// channels): 1 when done, 0 when declined (nothing written, MXCSR untouched).
int ownsJoin_32f16s_A2(const Nux32f* const* ppSrc, int chanLen, Nux16s* pDst);
int ownsJoin_32f16s_A3(const Nux32f* const* ppSrc, int chanLen, Nux16s* pDst);
int ownsJoin_32f16s_A4(const Nux32f* const* ppSrc, int chanLen, Nux16s* pDst);
int ownsJoin_32f16s_A(const Nux32f* const* ppSrc, int chanLen, Nux16s* pDst);
int ownsJoin_32f16s_A6(const Nux32f* const* ppSrc, int chanLen, Nux16s* pDst);
int ownsJoin_32f16s_A7(const Nux32f* const* ppSrc, int chanLen, Nux16s* pDst);
int ownsJoin_32f16s_AN(const Nux32f* const* ppSrc, int nChannels, int chanLen, Nux16s* pDst);

}  // extern "C++"
