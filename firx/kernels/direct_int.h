// Kernels of the direct forms with integer taps on 16-bit data: Q15 taps
// (16s), 32s taps on 16s data and 32sc taps on 16sc data.  Sums are 32-bit,
// modulo 2^32 (products of a sample and a 32-bit tap keep their low 32
// bits); complex sums are re = sum of xr*tr - xi*ti, im = sum of xi*tr + xr*ti;
// one shift (kernels/madd16.h) then takes a sum to a saturated sample.
#pragma once

#include "firx/kernels/madd16.h"
#include "firx/kernels/multirate.h"

namespace nuxs::firx {

// As directBlock and directOne of kernels/direct.h, with integer sums.
template <class Tp, class D>
void intBlock(const D* src, D* dst, int n, const Tp* taps, int N, D* dly, int idx0, const IntShift& sh);
template <class Tp, class D>
D intOne(D x, const Tp* taps, int N, D* dly, int* pIdx, const IntShift& sh);
// As multiRateDirect, with integer sums.
template <class Tp, class D>
void intMultiRate(const D* src, D* dst, std::int64_t numIters, const Tp* taps, const MultiRate& w, D* dly,
                  const IntShift& sh);

}  // namespace nuxs::firx
