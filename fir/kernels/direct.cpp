// Single-rate direct kernels of the taps' own data types (contract in
// fir/kernels/direct.h).  Each output is a register lane accumulated over all
// taps: no partial sums pass through the destination, and the tap groups
// are read from the replicated taps as stored, with no broadcast at run time.
#include "fir/kernels/direct.h"

#include "fir/kernels/direct_body.h"

using namespace nuxs::fir::direct;

void ownsFIRSR_32f_kernel(const Nux32f* pTapsRep, const Nux32f* pSrc, Nux32f* pDst, int count, int L) {
    run<Real<Nux32f>, RealOne<Nux32f>>(pTapsRep, pSrc, pDst, count, L);
}

void ownsFIRSR_64f_kernel(const Nux64f* pTapsRep, const Nux64f* pSrc, Nux64f* pDst, int count, int L) {
    run<Real<Nux64f>, RealOne<Nux64f>>(pTapsRep, pSrc, pDst, count, L);
}

void ownsFIRSR_32fc_kernel(const Nux32f* pTapsRep, const Nux32fc* pSrc, Nux32fc* pDst, int count, int L) {
    run<Cplx32<2>, Cplx32<1>>(pTapsRep, pSrc, pDst, count, L);
}

void ownsFIRSR_64fc_kernel(const Nux64f* pTapsRep, const Nux64fc* pSrc, Nux64fc* pDst, int count, int L) {
    run64fc<Load64fc>(pTapsRep, pSrc, pDst, count, L);
}

void ownsFIRSR64fc_32fc_kernel(const Nux64f* pTapsRep, const Nux32fc* pSrc, Nux64fc* pDst, int count, int L) {
    run64fc<Load32fc>(pTapsRep, pSrc, pDst, count, L);
}

void ownsFIRSR32f_16s_kernel(const Nux32f* pTapsRep, const Nux16s* pSrc, Nux32f* pDst, int count, int L) {
    run<Real<Nux32f, Nux16s>, RealOne<Nux32f, Nux16s>>(pTapsRep, pSrc, pDst, count, L);
}

void ownsFIRSR32fc_16sc_kernel(const Nux32f* pTapsRep, const Nux16sc* pSrc, Nux32fc* pDst, int count, int L) {
    run<Cplx32<2, Nux16sc>, Cplx32<1, Nux16sc>>(pTapsRep, pSrc, pDst, count, L);
}

void ownsFIRSR64f_32f_kernel(const Nux64f* pTapsRep, const Nux32f* pSrc, Nux64f* pDst, int count, int L) {
    run<Real<Nux64f, Nux32f>, RealOne<Nux64f, Nux32f>>(pTapsRep, pSrc, pDst, count, L);
}

void ownsFIRSR64f_32s_kernel(const Nux64f* pTapsRep, const Nux32s* pSrc, Nux64f* pDst, int count, int L) {
    run<Real<Nux64f, Nux32s>, RealOne<Nux64f, Nux32s>>(pTapsRep, pSrc, pDst, count, L);
}

void ownsFIRSR64f_16s_kernel(const Nux64f* pTapsRep, const Nux16s* pSrc, Nux64f* pDst, int count, int L) {
    run<Real<Nux64f, Nux16s>, RealOne<Nux64f, Nux16s>>(pTapsRep, pSrc, pDst, count, L);
}
