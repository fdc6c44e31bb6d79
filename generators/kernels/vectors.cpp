// Jaehne and ramp vectors.
//
//   Jaehne   s(n) = sin((k*n)*n)*magn, k = (pi/2)/len, two sines at a time in
//            double precision; the 32f form takes four lanes in single
//            precision (k, n and the products rounded to single) from its
//            first 16-byte boundary to its last whole group of four when the
//            vector is long enough and 4-byte aligned
//   Ramp     v(n) = n*slope + offset in single precision (64f: double), eight
//            elements per round for 32f and 64f from integer index lanes, so
//            every index converts exactly as n alone would
#include <cmath>
#include <limits>
#include <type_traits>

#include "generators/generators.h"
#include "generators/kernels/sine.h"

namespace nuxs::gen {

namespace {

// The argument is multiplied as (k*n)*n in the same order as jaehne1, since k*(n*n) can round
// differently. Keep the two in step.
inline __m128d jaehne2(double k, double n, double magn) {
    const __m128d nv = _mm_setr_pd(n, n + 1.0);
    return _mm_mul_pd(sin2(_mm_mul_pd(_mm_mul_pd(_mm_set1_pd(k), nv), nv)), _mm_set1_pd(magn));
}
// Runs the same two-lane sine with the upper lane zero, so a left-over element follows the same
// arithmetic as a paired one.
inline double jaehne1(double k, double n, double magn) {
    return _mm_cvtsd_f64(_mm_mul_sd(sin2(_mm_set_sd((k * n) * n)), _mm_set_sd(magn)));
}

// trunc(s + 0.5) for s >= 0, trunc(s - 0.5) otherwise, as 32-bit integers.
inline __m128i roundAway2(__m128d s) {
    // The sign bit of s is copied onto 0.5, so no branch is needed: -2.5 becomes -3.0 and gives
    // -3, while 2.4 becomes 2.9 and gives 2.
    const __m128d half = _mm_or_pd(_mm_and_pd(s, _mm_set1_pd(-0.0)), _mm_set1_pd(0.5));
    return _mm_cvttpd_epi32(_mm_add_pd(s, half));
}

// Rounds half away from zero and saturates to T. The limits are tested before the cast because
// converting an out-of-range double to an integer is undefined.
template <class T>
inline T satRamp(double v) {
    constexpr double hi = double(std::numeric_limits<T>::max());
    if constexpr (std::is_unsigned_v<T>) {
        // The negated test also catches NaN, which therefore gives 0.
        if (!(v > 0.0)) return 0;
        const double w = v + 0.5;
        return w >= hi ? std::numeric_limits<T>::max() : T(std::trunc(w));
    } else {
        constexpr double lo = double(std::numeric_limits<T>::min());
        const double w = v > 0.0 ? v + 0.5 : v - 0.5;
        if (w >= hi) return std::numeric_limits<T>::max();
        // NaN fails this test and the one before it, and so ends at the minimum. For 8s, -127.4
        // becomes -127.9 and truncates to -127, while -127.5 reaches -128.0 and takes the return
        // below.
        if (w > lo) return T(std::trunc(w));
        return std::numeric_limits<T>::min();
    }
}

}  // namespace

void jaehneValues(double* pDst, int len, double magn) {
    const std::size_t n = std::size_t(len);
    const double k = kHalfPi / double(len);
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) _mm_storeu_pd(pDst + i, jaehne2(k, double(i), magn));
    if (i < n) storeAny(pDst + i, jaehne1(k, double(i), magn));
}

void jaehne32f(Nux32f* pDst, int len, Nux32f magn) {
    const std::size_t n = std::size_t(len);
    const double k = kHalfPi / double(len);
    // With head and end both at n, the first dbl call covers the whole vector and the other two
    // stages are empty.
    std::size_t head = n, end = n;
    const std::uintptr_t a = std::uintptr_t(pDst);
    // Up to three elements may precede the boundary, so seven guarantee at least one group of
    // four. An address that is not a multiple of 4 never reaches a 16-byte boundary in whole
    // elements.
    if (n >= 7 && (a & 3) == 0) {
        // An address ending in 4 modulo 16 is 12 bytes short of the boundary, so head is 3. With n
        // = 10, end is then 3 + 7/4*4 = 7, and elements 7 to 9 go to the last dbl call.
        head = ((16 - (a & 15)) & 15) / 4;
        end = head + (n - head) / 4 * 4;
    }
    // Multiplies by magn in double and rounds once at the end, unlike the blocks, so an element's
    // last bits can depend on the alignment of pDst.
    const auto dbl = [&](std::size_t from, std::size_t to) {
        std::size_t i = from;
        for (; i + 2 <= to; i += 2)
            _mm_storel_pi(reinterpret_cast<__m64*>(pDst + i), _mm_cvtpd_ps(jaehne2(k, double(i), double(magn))));
        if (i < to) storeAny(pDst + i, float(jaehne1(k, double(i), double(magn))));
    };
    dbl(0, head);
    const __m128 kf = _mm_set1_ps(float(k)), mf = _mm_set1_ps(magn);
    __m128i idx = _mm_add_epi32(_mm_set1_epi32(int(head)), _mm_setr_epi32(0, 1, 2, 3));
    for (std::size_t i = head; i < end; i += 4) {
        const __m128 nf = _mm_cvtepi32_ps(idx);
        const __m128 arg = _mm_mul_ps(_mm_mul_ps(kf, nf), nf);
        // The single-precision sine: the double sine of the float argument, rounded.
        const __m128 lo = _mm_cvtpd_ps(sin2(_mm_cvtps_pd(arg)));
        const __m128 hi = _mm_cvtpd_ps(sin2(_mm_cvtps_pd(_mm_movehl_ps(arg, arg))));
        // The aligned store relies on head having brought pDst + i to a 16-byte boundary.
        _mm_store_ps(pDst + i, _mm_mul_ps(_mm_movelh_ps(lo, hi), mf));
        idx = _mm_add_epi32(idx, _mm_set1_epi32(4));
    }
    dbl(end, n);
}

template <class T>
void jaehneSigned(T* pDst, int len, T magn) {
    const std::size_t n = std::size_t(len);
    if constexpr (std::is_same_v<T, Nux64f>) {
        jaehneValues(pDst, len, magn);
    } else {
        const double k = kHalfPi / double(len), m = double(magn);
        std::size_t i = 0;
        for (; i + 2 <= n; i += 2) {
            // Four ints, although two are used, because the store writes 16 bytes.
            alignas(16) int r[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(r), roundAway2(jaehne2(k, double(i), m)));
            storeAny(pDst + i, T(r[0]));
            storeAny(pDst + i + 1, T(r[1]));
        }
        if (i < n) storeAny(pDst + i, T(_mm_cvtsi128_si32(roundAway2(_mm_set_sd(jaehne1(k, double(i), m))))));
    }
}

// The template bodies live in this source file, so a further element type needs its own
// instantiation here.
template void jaehneSigned(Nux8s*, int, Nux8s);
template void jaehneSigned(Nux16s*, int, Nux16s);
template void jaehneSigned(Nux32s*, int, Nux32s);
template void jaehneSigned(Nux64f*, int, Nux64f);

// Builds the signed wave in a temporary double buffer, then maps its actual range [mn, mx]
// linearly onto [0, magn]. If the allocation fails, pDst is left untouched.
template <class T>
NuxStatus jaehneUnsigned(T* pDst, int len, T magn) {
    double* t = nuxsMalloc_64f(len);
    if (t == nullptr) return nuxStsMemAllocErr;
    jaehneValues(t, len, double(magn));
    double mx, mn;
    nuxsMax_64f(t, len, &mx);
    nuxsMin_64f(t, len, &mn);
    const double d = mx - mn;
    // A flat wave, such as len = 1 or magn = 0, has d = 0; the zero scale avoids the division and
    // yields all zeros. With mn = -90, mx = 100 and magn = 100, a sample of 0 maps to 47.37 and is
    // stored as 47.
    const double scale = d > 0.0 ? double(magn) / d : 0.0;
    const double top = double(magn);
    for (std::size_t i = 0; i < std::size_t(len); ++i) {
        // Rounding can carry the largest value a hair above magn: hold it there.
        const double v = std::trunc((t[i] - mn) * scale + 0.5);
        storeAny(pDst + i, T(v < top ? v : top));
    }
    nuxsFree(t);
    return nuxStsNoErr;
}

template NuxStatus jaehneUnsigned(Nux8u*, int, Nux8u);
template NuxStatus jaehneUnsigned(Nux16u*, int, Nux16u);
template NuxStatus jaehneUnsigned(Nux32u*, int, Nux32u);

template <class T>
void ramp(T* pDst, int len, float offset, float slope) {
    const std::size_t n = std::size_t(len);
    std::size_t i = 0;
    if constexpr (std::is_same_v<T, Nux32f>) {
        const __m128 s = _mm_set1_ps(slope), o = _mm_set1_ps(offset);
        // Each value is computed from its integer index rather than by adding slope repeatedly, so
        // rounding errors do not build up along the vector.
        __m128i idx = _mm_setr_epi32(0, 1, 2, 3);
        const __m128i four = _mm_set1_epi32(4);
        for (; i + 8 <= n; i += 8) {
            const __m128i idx1 = _mm_add_epi32(idx, four);
            _mm_storeu_ps(pDst + i, _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(idx), s), o));
            _mm_storeu_ps(pDst + i + 4, _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(idx1), s), o));
            idx = _mm_add_epi32(idx1, four);
        }
        for (; i < n; ++i) storeAny(pDst + i, float(i) * slope + offset);
    } else if constexpr (std::is_same_v<T, Nux64f>) {
        const __m128d s = _mm_set1_pd(double(slope)), o = _mm_set1_pd(double(offset));
        // The conversion to double reads only the two low lanes; the upper ones are filler.
        __m128i idx = _mm_setr_epi32(0, 1, 0, 0);
        const __m128i two = _mm_set1_epi32(2);
        for (; i + 8 <= n; i += 8) {
            // Four stores of two values advance idx by 8 in total, matching the step of i.
            for (std::size_t j = 0; j < 8; j += 2) {
                _mm_storeu_pd(pDst + i + j, _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(idx), s), o));
                idx = _mm_add_epi32(idx, two);
            }
        }
        for (; i < n; ++i) storeAny(pDst + i, double(i) * double(slope) + double(offset));
    } else {
        // The ramp is evaluated in single precision and widened only for rounding: adding 0.5 to
        // 0.49999997 in single precision would give 1, whereas in double it stays below 1 and
        // truncates to 0. For 8u with slope 0.5 and offset 0, index 5 gives 2.5 and stores 3, and
        // index 600 saturates at 255.
        for (; i < n; ++i) storeAny(pDst + i, satRamp<T>(double(float(i) * slope + offset)));
    }
}

template void ramp(Nux8u*, int, float, float);
template void ramp(Nux8s*, int, float, float);
template void ramp(Nux16u*, int, float, float);
template void ramp(Nux16s*, int, float, float);
template void ramp(Nux32u*, int, float, float);
template void ramp(Nux32s*, int, float, float);
template void ramp(Nux32f*, int, float, float);
template void ramp(Nux64f*, int, float, float);

}  // namespace nuxs::gen
