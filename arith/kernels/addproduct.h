// Kernels of AddProduct: srcDst[i] += src1[i] * src2[i] (lengths >= 1 and the
// scale-factor ranges below, checked by the wrapper).
#pragma once

#include "core/own.h"

// 16s: sf 0; 1 <= sf <= 30; 1 <= shift = -sf <= 14.
void ownsAddProduct_16s(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pSrcDst, int len);
void ownsAddProduct_16s_PosSfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pSrcDst, int len, int sf);
void ownsAddProduct_16s_NegSfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux16s* pSrcDst, int len, int shift);
// 16s sources, 32s accumulator: sf 0; 1 <= sf <= 30; 1 <= shift = -sf <= 30.
void ownsAddProduct_16s32s(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux32s* pSrcDst, int len);
void ownsAddProduct_16s32s_PosSfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux32s* pSrcDst, int len, int sf);
void ownsAddProduct_16s32s_NegSfs(const Nux16s* pSrc1, const Nux16s* pSrc2, Nux32s* pSrcDst, int len, int shift);
// 32s in double precision: sf 0; sf in -30 .. -1 or 1 .. 62 (the signed value).
void ownsAddProduct_32s(const Nux32s* pSrc1, const Nux32s* pSrc2, Nux32s* pSrcDst, int len);
void ownsAddProduct_32s_Sfs(const Nux32s* pSrc1, const Nux32s* pSrc2, Nux32s* pSrcDst, int len, int sf);

void ownsAddProduct_32fc(const Nux32fc* pSrc1, const Nux32fc* pSrc2, Nux32fc* pSrcDst, int len);
void ownsAddProduct_64fc(const Nux64fc* pSrc1, const Nux64fc* pSrc2, Nux64fc* pSrcDst, int len);
