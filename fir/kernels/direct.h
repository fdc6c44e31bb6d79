// Single-rate direct kernels: a run of consecutive FIR outputs from a
// contiguous stretch of samples that already holds the history.
//
//   dst[i] = sum over j = 0..L-1 of h[j] * src[i + L-1-j],  i = 0..count-1
//
// They read src[0 .. count+L-2] and nothing else, write dst[0 .. count-1]
// and nothing else, accept any alignment of src and dst (the two must not
// overlap), treat count 0 as nothing to do, and cannot fail.  pTapsRep is
// the 16-byte aligned replicated taps of the state (fir/fir.h), in the
// caller's tap order:
//
//   32f    h[j] four times                          (16 bytes per tap)
//   32fc   re, re, re, re, -im, im, -im, im of h[j]  (32 bytes per tap)
//   64f    h[j] twice                               (16 bytes per tap)
//   64fc   re, im, im, re of h[j]                   (32 bytes per tap)
//
// Sums are formed in the precision of the taps.  The real and 32fc kernels
// add the products in groups of four taps from the oldest sample on,
// ((p0 + p1) + (p2 + p3)), a last group of 1 to 3 taps as (p0 + p1) + p2,
// and the groups one after the other; the 64fc kernels add every product in
// turn from the oldest sample, like the one-sample kernel.  Every output is
// formed the same way whatever its position and the alignment of the
// vectors, so results do not depend on how a stream is cut into calls.
#pragma once

#include <nuxs.h>

void ownsFIRSR_32f_kernel(const Nux32f* pTapsRep, const Nux32f* pSrc, Nux32f* pDst, int count, int L);
void ownsFIRSR_32fc_kernel(const Nux32f* pTapsRep, const Nux32fc* pSrc, Nux32fc* pDst, int count, int L);
void ownsFIRSR_64f_kernel(const Nux64f* pTapsRep, const Nux64f* pSrc, Nux64f* pDst, int count, int L);
void ownsFIRSR_64fc_kernel(const Nux64f* pTapsRep, const Nux64fc* pSrc, Nux64fc* pDst, int count, int L);
// The kernels over samples of another type than the taps, each sample (each
// part) converted exactly to the taps' precision as it is read: the same
// outputs as the kernel of the taps type on the converted samples.
void ownsFIRSR64fc_32fc_kernel(const Nux64f* pTapsRep, const Nux32fc* pSrc, Nux64fc* pDst, int count, int L);
void ownsFIRSR32f_16s_kernel(const Nux32f* pTapsRep, const Nux16s* pSrc, Nux32f* pDst, int count, int L);
void ownsFIRSR32fc_16sc_kernel(const Nux32f* pTapsRep, const Nux16sc* pSrc, Nux32fc* pDst, int count, int L);
void ownsFIRSR64f_32f_kernel(const Nux64f* pTapsRep, const Nux32f* pSrc, Nux64f* pDst, int count, int L);
void ownsFIRSR64f_32s_kernel(const Nux64f* pTapsRep, const Nux32s* pSrc, Nux64f* pDst, int count, int L);
void ownsFIRSR64f_16s_kernel(const Nux64f* pTapsRep, const Nux16s* pSrc, Nux64f* pDst, int count, int L);
