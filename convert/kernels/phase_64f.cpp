// Phase of double-precision complex data.
//
// Groups of four from the start: t = min(|x|, |y|) / max(|x|, |y|) by IEEE
// division, atan(t) = t - t * P(t^2) / Q(t^2) with 1/Q from the single
// precision estimate refined twice in double, then the quadrant.  Elements
// with a zero, infinite or NaN real part or an infinite or NaN imaginary part
// are repaired from a table.  The last len % 4 elements take the x87
// arctangent (the zero real parts by the same table).
#include <cfloat>
#include <cstdint>

#include "convert/kernels/cplx_access.h"
#include "convert/kernels/phase_kernels.h"
#include "core/fpu.h"
#include "core/simd.h"
#include "core/x87.h"

namespace {

using namespace nuxs::convert;
namespace x87 = nuxs::x87;
using nuxs::simd::select;

constexpr double kPi = 3.141592653589793, kPi2 = 1.5707963267948966;
constexpr double kPi4 = 0.7853981633974483, k3Pi4 = 2.356194490192345;
constexpr std::uint64_t kNaN = 0x7FF8000000000000ull;

// The kernel's own classification by bits: a NaN has the top fraction bit
// set; an all-ones exponent without it counts as infinite (signalling NaNs
// included); zero is every bit but the sign clear.
inline std::uint64_t bitsOf(double v) { return nuxsBits<std::uint64_t>(v); }
inline bool allOnesExp(double v) { return (bitsOf(v) & 0x7FF0000000000000ull) == 0x7FF0000000000000ull; }
inline bool quietNaN(double v) { return allOnesExp(v) && (bitsOf(v) & 0x0008000000000000ull); }
inline bool infLike(double v) { return allOnesExp(v) && !quietNaN(v); }
inline bool zero(double v) { return (bitsOf(v) & 0x7FFFFFFFFFFFFFFFull) == 0; }
inline bool negative(double v) { return bitsOf(v) >> 63; }
inline double signedBy(double a, double y) { return negative(y) ? -a : a; }

inline double zeroRealPart(double y) {
    if (bitsOf(y) == 0) return 0.0;
    if (quietNaN(y)) return nuxsBits<double>(kNaN);
    return signedBy(kPi2, y);
}

inline double repair(double x, double y) {
    if (zero(x)) return zeroRealPart(y);
    if (quietNaN(x) || quietNaN(y)) return nuxsBits<double>(kNaN);
    if (!allOnesExp(x)) return signedBy(kPi2, y);  // y infinite (or, under DAZ, x subnormal)
    if (infLike(y)) return signedBy(negative(x) ? k3Pi4 : kPi4, y);
    return signedBy(negative(x) ? kPi : 0.0, y);
}

inline __m128d horner(__m128d w, const double (&c)[6]) {
    __m128d p = _mm_set1_pd(c[0]);
    for (int k = 1; k < 6; ++k) p = _mm_add_pd(_mm_mul_pd(p, w), _mm_set1_pd(c[k]));
    return p;
}

// Two lanes of the group rule; special lanes come out as garbage-free
// placeholders and are repaired by the caller.
inline __m128d phase2(__m128d x, __m128d y, __m128d special) {
    static constexpr double P[6] = {0.0009414835173563631, 0.020223169232592816, 0.10477690485043023,
                                    0.18615749847026156,   0.10446061975454465,  8.623069998289055e-16};
    static constexpr double Q[6] = {0.001063583575029237, 0.030253417424014557, 0.22195595522024278,
                                    0.62792517112745,     0.7465016109179713,   0.3133818592645407};
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d X = _mm_andnot_pd(sign, x), Y = _mm_andnot_pd(sign, y);
    const __m128d swap = _mm_cmpgt_pd(Y, X);
    const __m128d num = select(special, _mm_setzero_pd(), select(swap, X, Y));
    const __m128d den = select(special, _mm_set1_pd(1.0), select(swap, Y, X));
    const __m128d t = _mm_div_pd(num, den);
    const __m128d w = _mm_mul_pd(t, t);
    const __m128d n = _mm_mul_pd(horner(w, P), t);
    const __m128d q = horner(w, Q);
    const __m128d two = _mm_set1_pd(2.0);
    const __m128d r0 = _mm_cvtps_pd(_mm_rcp_ps(_mm_cvtpd_ps(q)));
    const __m128d r1 = _mm_mul_pd(r0, _mm_sub_pd(two, _mm_mul_pd(r0, q)));
    const __m128d r2 = _mm_mul_pd(_mm_sub_pd(two, _mm_mul_pd(q, r1)), r1);
    __m128d a = _mm_sub_pd(t, _mm_mul_pd(r2, n));
    a = select(swap, _mm_sub_pd(_mm_set1_pd(kPi2), a), a);
    a = select(_mm_cmplt_pd(x, _mm_setzero_pd()), _mm_sub_pd(_mm_set1_pd(kPi), a), a);
    return _mm_or_pd(a, _mm_and_pd(y, sign));
}

inline void group2(double* out, __m128d x, __m128d y) {
    const __m128d big = _mm_set1_pd(DBL_MAX);
    const __m128d X = _mm_andnot_pd(_mm_set1_pd(-0.0), x), Y = _mm_andnot_pd(_mm_set1_pd(-0.0), y);
    const __m128d special =
        _mm_or_pd(_mm_cmpeq_pd(X, _mm_setzero_pd()), _mm_or_pd(_mm_cmpnle_pd(X, big), _mm_cmpnle_pd(Y, big)));
    _mm_storeu_pd(out, phase2(x, y, special));
    if (const int mask = _mm_movemask_pd(special)) {
        alignas(16) double xs[2], ys[2];
        _mm_store_pd(xs, x);
        _mm_store_pd(ys, y);
        for (int k = 0; k < 2; ++k)
            if (mask & (1 << k)) out[k] = repair(xs[k], ys[k]);
    }
}

template <class Src>
void phaseDouble(const Src& src, Nux64f* pDst, std::size_t len) {
    groupsThenTail<4>(
        src, len, [&](std::size_t i, __m128d x, __m128d y) { group2(pDst + i, x, y); },
        [&](std::size_t i) {
            const double x = src.real(i), y = src.imag(i);
            pDst[i] = zero(x) ? zeroRealPart(y) : double(x87::atan2(y, x));
        });
    nuxs::clearFlagsIf(nuxs::kMxcsrDE | nuxs::kMxcsrUE, nuxs::kMxcsrIE | nuxs::kMxcsrDE | nuxs::kMxcsrUE);
}

}  // namespace

void ownsPhase_64f(const Nux64f* pSrcRe, const Nux64f* pSrcIm, Nux64f* pDst, int len) {
    phaseDouble(Split64f{pSrcRe, pSrcIm}, pDst, std::size_t(len));
}
void ownsPhase_64fc(const Nux64fc* pSrc, Nux64f* pDst, int len) { phaseDouble(Inter64fc{pSrc}, pDst, std::size_t(len)); }
