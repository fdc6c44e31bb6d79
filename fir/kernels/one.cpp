// One-sample kernels (contract and summation orders in fir/kernels/one.h).
// The doubled write keeps the window contiguous, so each sum is one loop
// without a wrap test; the window is read unaligned (it moves one element
// per call), the reversed taps aligned.
#include "fir/kernels/one.h"

#include <initializer_list>

#include "core/simd.h"
#include "fir/kernels/direct_body.h"
#include "fir/kernels/round.h"

namespace nuxs::fir {
namespace {

template <class E>
inline const E* push(State* s, E x) {
    E* d = static_cast<E*>(s->pDlyBuf);
    const int L = s->tapsLen;
    int off = s->dlyOffset;
    d[off] = x;
    d[off + L] = x;
    off = off + 1 == L ? 0 : off + 1;
    s->dlyOffset = off;
    return d + off;
}

// (l0 + l2) + (l1 + l3).
inline float reduceCrossed(__m128 v) {
    const __m128 t = v + _mm_movehl_ps(v, v);
    return _mm_cvtss_f32(t + _mm_shuffle_ps(t, t, _MM_SHUFFLE(1, 1, 1, 1)));
}

// Window w times reversed taps r.  From vectorFrom taps on, lane j of the
// accumulator takes the products of window indices j mod 4, which is partial
// sum (rot + j) mod 4.
float sum32f(const float* w, const float* r, int L, int vectorFrom, int rot) {
    if (L < vectorFrom) {
        float s = 0;
        for (int i = 0; i < L; ++i) s += w[i] * r[i];
        return s;
    }
    __m128 acc = _mm_setzero_ps();
    int i = 0;
    for (; i + 8 <= L; i += 8) {
        acc = acc + _mm_loadu_ps(w + i) * _mm_load_ps(r + i);
        acc = acc + _mm_loadu_ps(w + i + 4) * _mm_load_ps(r + i + 4);
    }
    if (i + 4 <= L) {
        acc = acc + _mm_loadu_ps(w + i) * _mm_load_ps(r + i);
        i += 4;
    }
    if (i + 2 <= L) {
        acc = acc + direct::loadPair(w + i) * direct::loadPair(r + i);
        i += 2;
    }
    alignas(16) float lane[4];
    _mm_store_ps(lane, acc);
    float s[4];
    for (int j = 0; j < 4; ++j) s[(rot + j) & 3] = lane[j];
    if (i < L) s[0] += w[i] * r[i];
    return (s[0] + s[2]) + (s[1] + s[3]);
}

// Complex float window times the conjugated reversed taps (real part) and
// the swapped reversed taps (imaginary part), lane by lane.
Nux32fc sum32fc(const Nux32fc* window, const float* conj, const float* swapped, int L) {
    const float* w = reinterpret_cast<const float*>(window);
    __m128 re = _mm_setzero_ps(), im = _mm_setzero_ps();
    int i = 0;
    if (L >= 8) {
        for (; i + 8 <= L; i += 8)
            for (int q = 0; q < 16; q += 4) {
                const __m128 x = _mm_loadu_ps(w + 2 * i + q);
                re = re + x * _mm_loadu_ps(conj + 2 * i + q);
                im = im + x * _mm_loadu_ps(swapped + 2 * i + q);
            }
    }
    for (; i + 2 <= L; i += 2) {
        const __m128 x = _mm_loadu_ps(w + 2 * i);
        re = re + x * _mm_loadu_ps(conj + 2 * i);
        im = im + x * _mm_loadu_ps(swapped + 2 * i);
    }
    if (i < L) {
        const __m128 x = direct::loadPair(w + 2 * i);
        re = re + x * direct::loadPair(conj + 2 * i);
        im = im + x * direct::loadPair(swapped + 2 * i);
    }
    return {reduceCrossed(re), reduceCrossed(im)};
}

// Even and odd window positions in the two lanes.
double sum64f(const double* w, const double* r, int L) {
    __m128d acc = _mm_setzero_pd();
    int i = 0;
    for (; i + 8 <= L; i += 8)
        for (int q = 0; q < 8; q += 2) acc = acc + _mm_loadu_pd(w + i + q) * _mm_load_pd(r + i + q);
    for (int step : {4, 2})
        if (i + step <= L) {
            for (int q = 0; q < step; q += 2) acc = acc + _mm_loadu_pd(w + i + q) * _mm_load_pd(r + i + q);
            i += step;
        }
    double even = _mm_cvtsd_f64(acc);
    const double odd = _mm_cvtsd_f64(_mm_unpackhi_pd(acc, acc));
    if (i < L) even += w[i] * r[i];
    return even + odd;
}

// One complex double sum in window order; window element i meets tap L-1-i.
__m128d sum64fc(const Nux64fc* w, const Nux64f* rep, int L) {
    __m128d acc = _mm_setzero_pd();
    for (int i = 0; i < L; ++i)
        acc = acc + direct::cplxProduct64(rep + 4 * (L - 1 - i), _mm_loaddup_pd(&w[i].re), _mm_loaddup_pd(&w[i].im));
    return acc;
}

// The window of a complex float state and its two reversed tap copies.
Nux32fc run32fc(State* s, Nux32fc x) {
    const Nux32fc* w = push(s, x);
    const float* conj = static_cast<const float*>(s->pTapsRep) + 8 * s->tapsLen;
    return sum32fc(w, conj, conj + s->tapsCplxStride, s->tapsLen);
}

double run64f(State* s, Nux64f x) {
    const double* w = push(s, x);
    return sum64f(w, static_cast<const double*>(s->pTapsRev), s->tapsLen);
}

__m128d run64fc(State* s, Nux64f re, Nux64f im) {
    const Nux64fc* w = push(s, Nux64fc{re, im});
    return sum64fc(w, static_cast<const Nux64f*>(s->pTapsRep), s->tapsLen);
}

inline Nux16s low16(Nux32u word) { return Nux16s(Nux16u(word & 0xFFFF)); }
inline Nux16s high16(Nux32u word) { return Nux16s(Nux16u(word >> 16)); }

}  // namespace

void ownsFIROne_32f(State* s, Nux32f x, Nux32f* pDst) {
    const float* w = push(s, x);
    const int rot = int(std::uintptr_t(w) >> 2) & 3;
    storeAny(pDst, sum32f(w, static_cast<const float*>(s->pTapsRev), s->tapsLen, 12, rot));
}

void ownsFIROne32f_16s_Sfs(State* s, Nux16s x, Nux16s* pDst, int scaleFactor) {
    const float* w = push(s, Nux32f(x));
    storeAny(pDst, scaleTo16s(sum32f(w, static_cast<const float*>(s->pTapsRev), s->tapsLen, 4, 0), scaleFactor));
}

void ownsFIROne_32fc(State* s, Nux32f re, Nux32f im, Nux32fc* pDst) { storeAny(pDst, run32fc(s, Nux32fc{re, im})); }

void ownsFIROne32fc_16sc_Sfs(State* s, Nux32u sample, Nux16sc* pDst, int scaleFactor) {
    const Nux32fc y = run32fc(s, Nux32fc{Nux32f(low16(sample)), Nux32f(high16(sample))});
    storeAny(pDst, Nux16sc{scaleTo16s(y.re, scaleFactor), scaleTo16s(y.im, scaleFactor)});
}

NuxStatus ownsFIROne_64f(State* s, Nux64f x, Nux64f* pDst) {
    storeAny(pDst, run64f(s, x));
    return nuxStsNoErr;
}

NuxStatus ownsFIROne64f_32f(State* s, Nux32f x, Nux32f* pDst) {
    storeAny(pDst, Nux32f(run64f(s, x)));
    return nuxStsNoErr;
}

NuxStatus ownsFIROne64f_32s_Sfs(State* s, Nux32s x, Nux32s* pDst, int scaleFactor) {
    storeAny(pDst, scaleTo32s(run64f(s, x), scaleFactor));
    return nuxStsNoErr;
}

NuxStatus ownsFIROne64f_16s_Sfs(State* s, Nux16s x, Nux16s* pDst, int scaleFactor) {
    storeAny(pDst, scaleTo16s(run64f(s, x), scaleFactor));
    return nuxStsNoErr;
}

NuxStatus ownsFIROne_64fc(State* s, Nux64f re, Nux64f im, Nux64fc* pDst) {
    _mm_storeu_pd(reinterpret_cast<double*>(pDst), run64fc(s, re, im));
    return nuxStsNoErr;
}

NuxStatus ownsFIROne64fc_32fc(State* s, Nux32f re, Nux32f im, Nux32fc* pDst) {
    const __m128d y = run64fc(s, re, im);
    storeAny(pDst, Nux32fc{Nux32f(_mm_cvtsd_f64(y)), Nux32f(_mm_cvtsd_f64(_mm_unpackhi_pd(y, y)))});
    return nuxStsNoErr;
}

NuxStatus ownsFIROne64fc_32sc_Sfs(State* s, Nux32s re, Nux32s im, Nux32sc* pDst, int scaleFactor) {
    const __m128d y = run64fc(s, re, im);
    storeAny(pDst, Nux32sc{scaleTo32s(_mm_cvtsd_f64(y), scaleFactor),
                                   scaleTo32s(_mm_cvtsd_f64(_mm_unpackhi_pd(y, y)), scaleFactor)});
    return nuxStsNoErr;
}

NuxStatus ownsFIROne64fc_16sc_Sfs(State* s, Nux32u sample, Nux16sc* pDst, int scaleFactor) {
    const __m128d y = run64fc(s, low16(sample), high16(sample));
    storeAny(pDst, Nux16sc{scaleTo16s(_mm_cvtsd_f64(y), scaleFactor),
                                   scaleTo16s(_mm_cvtsd_f64(_mm_unpackhi_pd(y, y)), scaleFactor)});
    return nuxStsNoErr;
}

}  // namespace nuxs::fir
