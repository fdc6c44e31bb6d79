// The IIR kernels, one per taps type: numerator and look-ahead recursion of a
// block, and the conversions between the data types and the taps types.
// They check nothing, allocate nothing and cannot fail.
#pragma once

#include <cstddef>

#include "convert/kernels/sfs_factor.h"
#include "iir/iir.h"

namespace nuxs::iir {

// out[j] = b0*x[j+N] + b1*x[j+N-1] + ... + bN*x[j] for j < count, summed from
// the oldest sample (bN*x[j]) to the newest.  tab: the numerator table (one
// 16-byte slot per tap, 32 bytes for complex taps); out on 16 bytes; x any.
template <class TT>
void numerator(const typename TT::Elem* x, typename TT::Elem* out, int count, const typename TT::Real* tab, int N);

// y[N+k] = v[k] + c1*y[N+k-1] + ... + cN*y[k] for k < count, with y[0..N-1]
// given: four outputs a step (two for complex doubles) from the look-ahead
// table, the rest one by one.  v (16-byte aligned) is consumed: the steps
// first turn it into their excitation parts in place.  y may have any
// alignment.  N >= 1.
template <class TT>
void recursion(typename TT::Elem* v, typename TT::Elem* y, int count, const typename TT::Real* la, int N);

// A block of L > 4B samples through a cascade of B sections with real taps
// (5 taps, 2 delay values and 20 look-ahead values a section), x to y (y may
// be x), the delay line left for the next block.
template <class TT>
void cascade(const typename TT::Real* x, typename TT::Real* y, int L, const typename TT::Real* taps,
             typename TT::Real* dly, const typename TT::Real* la, int B);

// 2^-scaleFactor in the taps precision, the conversions' one rule: one
// exact power of two where 2^-sf is a normal number (the multiplier the
// filters prescribe), two beyond, so that every output is the exactly scaled
// value rounded: zeros stay zero, infinities keep their sign, no NaN appears.
template <class R> using Scale = convert::SfsFactor<R>;
inline Scale<float> scaleOf(float*, int sf) { return ownsSfsFactor_32f(sf); }
inline Scale<double> scaleOf(double*, int sf) { return ownsSfsFactor_64f(sf); }
template <class R>
inline R scaled(R v, const Scale<R>& s) {
    if (s.steps == 0) return v;
    v = v * s.m1;
    return s.steps == 2 ? v * s.m2 : v;
}

// Unrounded outputs (n parts) to the data type: integers are scaled, rounded
// in the caller's rounding mode and saturated; a NaN becomes the pair's NaN
// value (-32768 from float, 32767 and 2147483647 from double); floats from
// doubles are rounded.  dst any alignment.
void convertOut(const float* y, Nux16s* dst, std::size_t n, const Scale<float>& s);
void convertOut(const double* y, Nux16s* dst, std::size_t n, const Scale<double>& s);
void convertOut(const double* y, Nux32s* dst, std::size_t n, const Scale<double>& s);
void convertOut(const double* y, Nux32f* dst, std::size_t n, const Scale<double>& s);

// The same for one value.
Nux16s convertOne(float v, Nux16s*, const Scale<float>& s);
Nux16s convertOne(double v, Nux16s*, const Scale<double>& s);
Nux32s convertOne(double v, Nux32s*, const Scale<double>& s);
Nux32f convertOne(double v, Nux32f*, const Scale<double>& s);

// The integer conversions of a pure gain (order 0), vectors and one value:
// as above, but a NaN lands on the bottom of the range (-32768, -2147483648)
// from double taps as well.  From single precision they are the ones above.
void convertGainOut(const double* y, Nux16s* dst, std::size_t n, const Scale<double>& s);
void convertGainOut(const double* y, Nux32s* dst, std::size_t n, const Scale<double>& s);
inline void convertGainOut(const float* y, Nux16s* dst, std::size_t n, const Scale<float>& s) {
    convertOut(y, dst, n, s);
}
Nux16s convertGainOne(double v, Nux16s*, const Scale<double>& s);
Nux32s convertGainOne(double v, Nux32s*, const Scale<double>& s);
inline Nux16s convertGainOne(float v, Nux16s* d, const Scale<float>& s) { return convertOne(v, d, s); }

// Data to the taps precision, exactly (n parts).
void convertIn(const Nux16s* x, float* dst, std::size_t n);
void convertIn(const Nux16s* x, double* dst, std::size_t n);
void convertIn(const Nux32s* x, double* dst, std::size_t n);
void convertIn(const Nux32f* x, double* dst, std::size_t n);

}  // namespace nuxs::iir
