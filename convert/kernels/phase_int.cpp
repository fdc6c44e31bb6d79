// Phase of 16-bit and 32-bit integer complex data.
//
// Groups of four from the start use the single-precision approximations of
// phase_lanes.h; the last len % 4 elements use the x87 two-argument
// arctangent (except the scaled 16-bit forms, whose last elements go through
// the same approximation).  An element's result can therefore depend on
// whether it falls among the last len % 4: that is part of the contract.
#include "convert/kernels/cplx_access.h"
#include "convert/kernels/phase_kernels.h"
#include "convert/kernels/phase_lanes.h"
#include "core/fpu.h"
#include "core/x87.h"

namespace {

using namespace nuxs::convert;
namespace x87 = nuxs::x87;

template <class Src>
inline void parts4(const Src& src, std::size_t i, __m128& x, __m128& y) {
    __m128i r, m;
    splitPairs(src.pairs4(i), r, m);
    x = _mm_cvtepi32_ps(r);
    y = _mm_cvtepi32_ps(m);
}

struct Inter32sc {
    const Nux32sc* p;
    Nux32s real(std::size_t i) const { return p[i].re; }
    Nux32s imag(std::size_t i) const { return p[i].im; }
};

inline void parts4(const Inter32sc& s, std::size_t i, __m128& x, __m128& y) {
    const __m128 a = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s.p + i)));
    const __m128 b = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s.p + i + 2)));
    x = _mm_cvtepi32_ps(_mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))));
    y = _mm_cvtepi32_ps(_mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))));
}

// Groups of four from the start through group(i, x, y) on the parts in
// single precision; the last len % 4 elements through tail(i, x, y) on the
// integer parts.
template <class Src, class Group, class Tail>
void groupsThenTail(const Src& src, std::size_t len, Group&& group, Tail&& tail) {
    const std::size_t groups = len & ~std::size_t(3);
    for (std::size_t i = 0; i < groups; i += 4) {
        __m128 x, y;
        parts4(src, i, x, y);
        group(i, x, y);
    }
    for (std::size_t i = groups; i < len; ++i) tail(i, src.real(i), src.imag(i));
}

inline void store4(Nux16s* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packs_epi32(v, v)); }

// The scalar route of the x87 kernels: the table for x = 0, else the
// arctangent at the x87 unit's precision.
inline long double x87Phase(long double y, long double x) { return x87::atan2(y, x); }

inline Nux32f axisPhase32f(int y) {
    const Nux32f h = nuxsBits<Nux32f>(0x3FC90FDBu);
    return y == 0 ? 0.0f : (y > 0 ? h : -h);
}
inline int axisPhaseInt(int y) { return y == 0 ? 0 : (y > 0 ? 2 : -2); }

template <class Src>
void phase16To32f(const Src& src, Nux32f* pDst, std::size_t len) {
    groupsThenTail(
        src, len, [&](std::size_t i, __m128 x, __m128 y) { _mm_storeu_ps(pDst + i, rationalOfIntegers(x, y)); },
        [&](std::size_t i, int x, int y) { pDst[i] = x == 0 ? axisPhase32f(y) : Nux32f(x87Phase(y, x)); });
    nuxs::clearFlagsIf(nuxs::kMxcsrIE, nuxs::kMxcsrIE | nuxs::kMxcsrUE);
}

// The x87 arctangent rounded to an integer in the x87 rounding mode.
inline std::int32_t x87PhaseInt(int y, int x) { return std::int32_t(x87::toInt64(x87Phase(y, x))); }

template <class Src>
void phase16NoSfs(const Src& src, Nux16s* pDst, std::size_t len) {
    groupsThenTail(
        src, len, [&](std::size_t i, __m128 x, __m128 y) { store4(pDst + i, linearOfIntegers(x, y)); },
        [&](std::size_t i, int x, int y) { pDst[i] = Nux16s(x == 0 ? axisPhaseInt(y) : x87PhaseInt(y, x)); });
    nuxs::clearFlagsIf(nuxs::kMxcsrIE, nuxs::kMxcsrIE | nuxs::kMxcsrUE);
}

template <class Src>
void phase16Sfs(const Src& src, Nux16s* pDst, std::size_t len, float f) {
    const __m128 scale = _mm_set1_ps(f);
    each4To16s(src, pDst, len, [&](__m128i pairs) {
        __m128i r, m;
        splitPairs(pairs, r, m);
        return _mm_cvtps_epi32(_mm_mul_ps(rationalOfIntegers(_mm_cvtepi32_ps(r), _mm_cvtepi32_ps(m)), scale));
    });
    nuxs::clearFlagsIf(nuxs::kMxcsrIE | nuxs::kMxcsrOE, nuxs::kMxcsrIE | nuxs::kMxcsrOE | nuxs::kMxcsrUE);
}

// The scaled 32sc results: a * f limited to [-2^31, 2147483520] (the largest
// float below 2^31), then converted in the caller's rounding mode.
inline __m128i limitAndConvert(__m128 v) {
    v = _mm_max_ps(v, _mm_set1_ps(-2147483648.0f));
    return _mm_cvtps_epi32(_mm_min_ps(v, _mm_set1_ps(2147483520.0f)));
}

}  // namespace

void ownsPhase_16s32f(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux32f* pDst, int len) {
    phase16To32f(Split16s{pSrcRe, pSrcIm}, pDst, std::size_t(len));
}
void ownsPhase_16sc32f(const Nux16sc* pSrc, Nux32f* pDst, int len) { phase16To32f(Inter16sc{pSrc}, pDst, std::size_t(len)); }
void ownsPhase_16s_NoSfs(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux16s* pDst, int len) {
    phase16NoSfs(Split16s{pSrcRe, pSrcIm}, pDst, std::size_t(len));
}
void ownsPhase_16sc_NoSfs(const Nux16sc* pSrc, Nux16s* pDst, int len) {
    phase16NoSfs(Inter16sc{pSrc}, pDst, std::size_t(len));
}
void ownsPhase_16s_Sfs(const Nux16s* pSrcRe, const Nux16s* pSrcIm, Nux16s* pDst, int len, Nux32f f) {
    phase16Sfs(Split16s{pSrcRe, pSrcIm}, pDst, std::size_t(len), f);
}
void ownsPhase_16sc_Sfs(const Nux16sc* pSrc, Nux16s* pDst, int len, Nux32f f) {
    phase16Sfs(Inter16sc{pSrc}, pDst, std::size_t(len), f);
}

void ownsPhase_32sc_NoSfs(const Nux32sc* pSrc, Nux32s* pDst, int len) {
    groupsThenTail(
        Inter32sc{pSrc}, std::size_t(len),
        [&](std::size_t i, __m128 x, __m128 y) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst + i), linearOfIntegers(x, y));
        },
        [&](std::size_t i, int x, int y) { pDst[i] = x == 0 ? axisPhaseInt(y) : x87PhaseInt(y, x); });
    nuxs::clearFlagsIf(nuxs::kMxcsrIE | nuxs::kMxcsrDE, nuxs::kMxcsrIE | nuxs::kMxcsrDE | nuxs::kMxcsrUE);
}

void ownsPhase_32sc_Sfs(const Nux32sc* pSrc, Nux32s* pDst, int len, Nux32f f) {
    const __m128 scale = _mm_set1_ps(f);
    groupsThenTail(
        Inter32sc{pSrc}, std::size_t(len),
        [&](std::size_t i, __m128 x, __m128 y) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst + i),
                             limitAndConvert(_mm_mul_ps(rationalOfIntegers(x, y), scale)));
        },
        [&](std::size_t i, int x, int y) {
            const __m128 v = x == 0 ? _mm_mul_ss(_mm_set_ss(axisPhase32f(y)), scale)
                                    : _mm_set_ss(Nux32f(x87Phase(y, x) * (long double)f));
            pDst[i] = _mm_cvtsi128_si32(limitAndConvert(v));
        });
    nuxs::clearFlagsIf(nuxs::kMxcsrIE | nuxs::kMxcsrDE, nuxs::kMxcsrIE | nuxs::kMxcsrDE | nuxs::kMxcsrUE);
}
