// Kernels of the float-to-integer conversions with rounding mode and scale
// factor: 32f to 8s, 8u, 16s, 16u, 32s and 64f to 32s.
//
// The scale 2^-sf is applied as one exact power of two where that power is a
// normal number and as two otherwise, so that no finite source ever meets a
// zero or infinite factor: a zero stays zero, an infinity keeps its sign, and
// every finite source gives its exact scaled value, rounded and saturated (a
// product that overflows is an infinity of the right sign and saturates by it).
#include <emmintrin.h>

#include "convert/kernels/convert.h"
#include "convert/kernels/shape.h"
#include "convert/kernels/sfs_factor.h"
#include "core/fpu.h"

namespace {

using namespace nuxs::convert;
using std::size_t;

// The caller's MXCSR on entry, and the rules for the call and the return.
class ConversionMxcsr {
public:
    explicit ConversionMxcsr(bool nearest) : saved_(nuxs::getMxcsr()) {
        if (nearest && (saved_ & nuxs::kMxcsrRoundMask) != nuxs::kMxcsrNearest)
            nuxs::setMxcsr(saved_ & ~(nuxs::kMxcsrRoundMask | nuxs::kMxcsrDAZ));
    }
    ~ConversionMxcsr() {
        constexpr unsigned kInvalid = 0x1;
        if ((nuxs::getMxcsr() ^ saved_) & (nuxs::kMxcsrRoundMask | kInvalid))
            nuxs::setMxcsr(saved_ & ~nuxs::kMxcsrDAZ);
    }
    ConversionMxcsr(const ConversionMxcsr&) = delete;
    ConversionMxcsr& operator=(const ConversionMxcsr&) = delete;

private:
    unsigned saved_;
};

// ---- single precision sources ------------------------------------------------------
// Per destination: the limit before the conversion and the saturation after it,
// on one lane (scalar route) and on 32-bit lanes.
enum class Dst { S8, U8, S16, U16, S32 };

template <Dst D>
inline __m128 limit(__m128 v) {
    if constexpr (D == Dst::S8) return _mm_min_ps(v, _mm_set1_ps(127.0f));
    if constexpr (D == Dst::U8) return _mm_min_ps(v, _mm_set1_ps(255.0f));
    if constexpr (D == Dst::S16) return _mm_min_ps(v, _mm_set1_ps(32767.0f));
    if constexpr (D == Dst::U16) return _mm_max_ps(v, _mm_setzero_ps());
    return v;
}

template <bool Nearest>
inline __m128i toInt(__m128 v) { return Nearest ? _mm_cvtps_epi32(v) : _mm_cvttps_epi32(v); }

// The scaled value of 4 lanes under the factor's number of steps.
template <int Steps>
inline __m128 scaled(__m128 v, __m128 m1, __m128 m2) {
    if constexpr (Steps >= 1) v = _mm_mul_ps(v, m1);
    if constexpr (Steps == 2) v = _mm_mul_ps(v, m2);
    return v;
}

// 4 lanes to their 32-bit results before narrowing.
template <Dst D, bool Nearest>
inline __m128i convert(__m128 v) {
    const __m128i r = toInt<Nearest>(limit<D>(v));
    if constexpr (D == Dst::S32) {
        // 2^31 and up, +Inf and NaNs with the sign clear: the largest value.
        const __m128i big = _mm_cmpgt_epi32(_mm_castps_si128(v), _mm_set1_epi32(0x4effffff));
        return _mm_or_si128(_mm_andnot_si128(big, r), _mm_and_si128(big, _mm_set1_epi32(0x7fffffff)));
    }
    return r;
}

template <Dst D>
using DstType = std::conditional_t<D == Dst::S8, Nux8s,
                std::conditional_t<D == Dst::U8, Nux8u,
                std::conditional_t<D == Dst::S16, Nux16s, std::conditional_t<D == Dst::U16, Nux16u, Nux32s>>>>;

template <Dst D>
inline DstType<D> saturate(int r) {
    if constexpr (D == Dst::S8) return Nux8s(r < -128 ? -128 : r > 127 ? 127 : r);
    if constexpr (D == Dst::U8) return Nux8u(r < 0 ? 0 : r > 255 ? 255 : r);
    if constexpr (D == Dst::S16) return Nux16s(r < -32768 ? -32768 : r > 32767 ? 32767 : r);
    // The only negative result after the lower limit is the integer indefinite
    // value of a source of 2^31 or more.
    if constexpr (D == Dst::U16) return Nux16u(r < 0 ? 65535 : r > 65535 ? 65535 : r);
    return r;
}

template <Dst D, int Steps, bool Nearest>
__attribute__((noinline)) void floatToInt(const Nux32f* s, DstType<D>* d, size_t len, SfsFactor<float> f) {
    const __m128 m1 = _mm_set1_ps(f.m1), m2 = _mm_set1_ps(f.m2);
    auto element = [&](size_t i) {
        const __m128 v = scaled<Steps>(_mm_set_ss(ld(s + i)), m1, m2);
        st(d + i, saturate<D>(_mm_cvtsi128_si32(convert<D, Nearest>(v))));
    };
    auto lanes = [&](size_t i) { return convert<D, Nearest>(scaled<Steps>(_mm_loadu_ps(s + i), m1, m2)); };
    if constexpr (D == Dst::S8 || D == Dst::U8) {
        nuxs::simd::forEach<16>(len, d, 1, element, [&](auto tag, size_t i) {
            constexpr Store S = decltype(tag)::value;
            const __m128i a = _mm_packs_epi32(lanes(i), lanes(i + 4));
            const __m128i b = _mm_packs_epi32(lanes(i + 8), lanes(i + 12));
            nuxs::simd::store<S>(d + i, D == Dst::S8 ? _mm_packs_epi16(a, b) : _mm_packus_epi16(a, b));
        }, {0, streamLarge<DstType<D>>()});
    } else if constexpr (D == Dst::S16 || D == Dst::U16) {
        nuxs::simd::forEach<8>(len, d, 2, element, [&](auto tag, size_t i) {
            constexpr Store S = decltype(tag)::value;
            const __m128i a = lanes(i), b = lanes(i + 4);
            if constexpr (D == Dst::S16) {
                nuxs::simd::store<S>(d + i, _mm_packs_epi32(a, b));
            } else {
                // Unsigned pack through the signed one: bias, pack, unbias.  The
                // integer indefinite value wraps to a large positive lane and
                // so gives 65535, as the scalar route does.
                const __m128i bias = _mm_set1_epi32(32768);
                const __m128i p = _mm_packs_epi32(_mm_sub_epi32(a, bias), _mm_sub_epi32(b, bias));
                nuxs::simd::store<S>(d + i, _mm_xor_si128(p, _mm_set1_epi16(short(0x8000))));
            }
        }, {0, streamLarge<DstType<D>>()});
    } else {
        nuxs::simd::forEach<8>(len, d, 4, element, [&](auto tag, size_t i) {
            constexpr Store S = decltype(tag)::value;
            nuxs::simd::store<S>(d + i, lanes(i));
            nuxs::simd::store<S>(d + i + 4, lanes(i + 4));
        }, {0, streamLarge<Nux32s>()});
    }
}

template <Dst D>
void run32f(const Nux32f* s, DstType<D>* d, int len, int rndMode, int sf) {
    const SfsFactor<float> f = ownsSfsFactor_32f(sf);
    const bool nearest = rndMode != 0;
    const ConversionMxcsr mx(nearest);
    const size_t n = size_t(len);
    switch (f.steps * 2 + (nearest ? 1 : 0)) {
        case 0: floatToInt<D, 0, false>(s, d, n, f); break;
        case 1: floatToInt<D, 0, true>(s, d, n, f); break;
        case 2: floatToInt<D, 1, false>(s, d, n, f); break;
        case 3: floatToInt<D, 1, true>(s, d, n, f); break;
        case 4: floatToInt<D, 2, false>(s, d, n, f); break;
        default: floatToInt<D, 2, true>(s, d, n, f); break;
    }
}

// ---- double precision source ---------------------------------------------------------
template <int Steps>
inline __m128d scaled(__m128d v, __m128d m1, __m128d m2) {
    if constexpr (Steps >= 1) v = _mm_mul_pd(v, m1);
    if constexpr (Steps == 2) v = _mm_mul_pd(v, m2);
    return v;
}

template <bool Nearest>
inline __m128i convert64(__m128d v) {
    const __m128d y = _mm_min_pd(v, _mm_set1_pd(2147483647.0));  // also replaces a NaN
    return Nearest ? _mm_cvtpd_epi32(y) : _mm_cvttpd_epi32(y);
}

template <int Steps, bool Nearest>
__attribute__((noinline)) void doubleToInt(const Nux64f* s, Nux32s* d, size_t len, SfsFactor<double> f) {
    const __m128d m1 = _mm_set1_pd(f.m1), m2 = _mm_set1_pd(f.m2);
    nuxs::simd::forEach<4>(len, d, 4,
        [&](size_t i) { st(d + i, _mm_cvtsi128_si32(convert64<Nearest>(scaled<Steps>(_mm_set_sd(ld(s + i)), m1, m2)))); },
        [&](auto tag, size_t i) {
            constexpr Store S = decltype(tag)::value;
            const __m128i a = convert64<Nearest>(scaled<Steps>(_mm_loadu_pd(s + i), m1, m2));
            const __m128i b = convert64<Nearest>(scaled<Steps>(_mm_loadu_pd(s + i + 2), m1, m2));
            nuxs::simd::store<S>(d + i, _mm_unpacklo_epi64(a, b));
        },
        {0, streamLarge<Nux32s>()});
}

}  // namespace

void ownsConvert_32f8s_Sfs(const Nux32f* pSrc, Nux8s* pDst, int len, int rndMode, int scaleFactor) {
    run32f<Dst::S8>(pSrc, pDst, len, rndMode, scaleFactor);
}
void ownsConvert_32f8u_Sfs(const Nux32f* pSrc, Nux8u* pDst, int len, int rndMode, int scaleFactor) {
    run32f<Dst::U8>(pSrc, pDst, len, rndMode, scaleFactor);
}
void ownsConvert_32f16s_Sfs(const Nux32f* pSrc, Nux16s* pDst, int len, int rndMode, int scaleFactor) {
    run32f<Dst::S16>(pSrc, pDst, len, rndMode, scaleFactor);
}
void ownsConvert_32f16u_Sfs(const Nux32f* pSrc, Nux16u* pDst, int len, int rndMode, int scaleFactor) {
    run32f<Dst::U16>(pSrc, pDst, len, rndMode, scaleFactor);
}
void ownsConvert_32f32s_Sfs(const Nux32f* pSrc, Nux32s* pDst, int len, int rndMode, int scaleFactor) {
    run32f<Dst::S32>(pSrc, pDst, len, rndMode, scaleFactor);
}

void ownsConvert_64f32s_Sfs(const Nux64f* s, Nux32s* d, int len, int rndMode, int scaleFactor) {
    const SfsFactor<double> f = ownsSfsFactor_64f(scaleFactor);
    const bool nearest = rndMode != 0;
    const ConversionMxcsr mx(nearest);
    const size_t n = size_t(len);
    switch (f.steps * 2 + (nearest ? 1 : 0)) {
        case 0: doubleToInt<0, false>(s, d, n, f); break;
        case 1: doubleToInt<0, true>(s, d, n, f); break;
        case 2: doubleToInt<1, false>(s, d, n, f); break;
        case 3: doubleToInt<1, true>(s, d, n, f); break;
        case 4: doubleToInt<2, false>(s, d, n, f); break;
        default: doubleToInt<2, true>(s, d, n, f); break;
    }
}
