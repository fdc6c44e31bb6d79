// Multi-rate kernels and plain routines, for every (taps type, data type)
// pair: the kernels compute whole groups of outputs (a multiple of 4U, of 4
// for decimation) by the table walks of fir/multirate.h, the plain routines
// any number of outputs after them.
//
// Positions are relative to `buf` (the staging area, whose position 0 is the
// oldest delay-line sample, or the caller's source, whose position 0 is its
// first sample); q is the running position at the start of a cycle, and the
// kernels return it after their last cycle, closing increment included.  A
// kernel reads exactly the windows of its outputs, zero taps at their ends
// included, so the caller makes sure they are readable; the plain routines
// read no position at or beyond `valid` (they treat it as zero), except the
// decimation one, whose windows never pass the last sample.  Outputs go to
// dst[0 .. count-1], at any address; none of them fails.
//
// Sums are formed in the taps' precision T from exact values of the samples.
// Kernel outputs of integer data round in the caller's current MXCSR mode,
// plain-routine outputs half away from zero; both scale by 2^-scaleFactor
// exactly and saturate (fir/kernels/mr_lanes.h).
//
//   dir   direct polyphase: taps = phase 0, d = increments d[0..U], P tuples per phase
//   dec   decimation: buf at position a[0], step = a[1] - a[0] = D, M taps
//   idx   index table: a = starts a[0..4U], M taps per row
//   cplx  complex: b = byte increments b[0..4U], M taps in rows of P
#pragma once

#include "fir/fir.h"

namespace nuxs::fir {

template <class Tp, class D>
struct MrReal {
    using T = typename Taps<Tp>::Part;
    static int dir(const T* taps, const D* buf, D* dst, int count, const Nux32s* d, int U, int q, int P, int sf);
    static void dirTail(const T* taps, const D* buf, D* dst, int count, const Nux32s* d, int U, int q, int P,
                        int valid, int sf);
    static int dec(const T* taps, const D* buf, D* dst, int count, int q, int M, int step, int sf);
    static void decTail(const T* taps, const D* buf, D* dst, int count, int q, int M, int step, int sf);
    static int idx(const T* taps, const D* buf, D* dst, int count, const Nux32s* a, int U, int q, int M, int sf);
    static void idxTail(const T* taps, const D* buf, D* dst, int count, const Nux32s* a, int U, int q, int M,
                        int valid, int sf);
};

template <class Tp, class D>
struct MrComplex {
    using T = typename Taps<Tp>::Part;
    static int cplx(const T* taps, const D* buf, D* dst, int count, const Nux32s* b, int U, int q, int M, int P,
                    int sf);
    static void cplxTail(const T* taps, const D* buf, D* dst, int count, const Nux32s* b, int U, int q, int M,
                         int P, int valid, int sf);
};

}  // namespace nuxs::fir
