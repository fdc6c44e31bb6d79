// The bodies of the multi-rate kernels and plain routines (contract in
// fir/kernels/mr_kernels.h), written once over the taps' precision T and
// the part type P of the data; fir/kernels/mr_*.cpp instantiate them.
//
// Orders of the additions (they decide the last bits):
//   direct polyphase   per block of 4 tuples acc + ((p0 + p1) + (p2 + p3));
//                      a last 3 as (acc + p0) + (p1 + p2) (double:
//                      acc + ((p0 + p1) + p2)), 2 as acc + (p0 + p1), 1 as acc + p0
//   decimation         float: four lanes (tap j in lane j mod 4), a last 2
//                      in lanes 0 and 1, a last 1 in lane 0, then
//                      (l0 + l2) + (l1 + l3); double: even and odd taps, l0 + l1
//   index table        float as decimation; double: lanes (j, j+1) and
//                      (j+2, j+3) of two sums, a last 2 in their first lanes,
//                      a last 1 in the first's, (A0 + B0) + (A1 + B1)
//   1 to 3 taps        (p0 + p1) + p2; for 32f data in double, rounded once
//   complex            float: lanes of two taps at a time, (l0 + l2) + (l1 + l3);
//                      double: (p0 + p1), then one tap at a time
//   plain routines     one product at a time in tap order; decimation from
//                      11 taps (double: 9) in blocks of 8 over two lane sums
#pragma once

#include <type_traits>

#include "fir/kernels/mr_kernels.h"
#include "fir/kernels/mr_lanes.h"

namespace nuxs::fir {
namespace mrk {

template <class T, class P>
constexpr bool kWideShort = std::is_same_v<T, float> && std::is_same_v<P, float>;

// Taps row times consecutive samples from x, M = 1..3.
template <class T, class P>
inline T shortSum(const P* x, const T* h, int M) {
    using Ld = Load<T, P>;
    if constexpr (kWideShort<T, P>) {
        double s = double(Ld::one(x)) * h[0];
        if (M >= 2) s = s + double(Ld::one(x + 1)) * h[1];
        if (M == 3) s = s + double(Ld::one(x + 2)) * h[2];
        return float(s);
    } else {
        T s = Ld::one(x) * h[0];
        if (M >= 2) s = s + Ld::one(x + 1) * h[1];
        if (M == 3) s = s + Ld::one(x + 2) * h[2];
        return s;
    }
}

// Taps row times consecutive samples from x, M >= 4.  Decimation rows start
// on 16-byte boundaries (AlignedRow); index-table rows lie back to back.
template <class T, class P, bool AlignedRow>
inline T rowSum(const P* x, const T* h, int M) {
    using Ld = Load<T, P>;
    if constexpr (std::is_same_v<T, float>) {
        auto taps = [&](int j) { return AlignedRow ? _mm_load_ps(h + j) : _mm_loadu_ps(h + j); };
        __m128 acc = Ld::full(x) * taps(0);
        int j = 4;
        for (; j + 4 <= M; j += 4) acc = acc + Ld::full(x + j) * taps(j);
        if (M - j >= 2) {
            acc = acc + Ld::half(x + j) * _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(h + j));
            j += 2;
        }
        if (j < M) acc = _mm_add_ss(acc, _mm_set_ss(Ld::one(x + j) * h[j]));
        return crossSum(acc);
    } else if constexpr (AlignedRow) {
        __m128d acc = Ld::full(x) * _mm_load_pd(h);
        int j = 2;
        for (; j + 2 <= M; j += 2) acc = acc + Ld::full(x + j) * _mm_load_pd(h + j);
        if (j < M) acc = _mm_add_sd(acc, _mm_set_sd(Ld::one(x + j) * h[j]));
        return crossSum(acc);
    } else {
        __m128d a = Ld::full(x) * _mm_loadu_pd(h), b = Ld::full(x + 2) * _mm_loadu_pd(h + 2);
        int j = 4;
        for (; j + 4 <= M; j += 4) {
            a = a + Ld::full(x + j) * _mm_loadu_pd(h + j);
            b = b + Ld::full(x + j + 2) * _mm_loadu_pd(h + j + 2);
        }
        if (M - j >= 2) {
            a = _mm_add_sd(a, _mm_set_sd(Ld::one(x + j) * h[j]));
            b = _mm_add_sd(b, _mm_set_sd(Ld::one(x + j + 1) * h[j + 1]));
            j += 2;
        }
        if (j < M) a = _mm_add_sd(a, _mm_set_sd(Ld::one(x + j) * h[j]));
        return crossSum(a + b);
    }
}

template <class T, class P, bool AlignedRow>
inline T row(const P* x, const T* h, int M) {
    return M >= 4 ? rowSum<T, P, AlignedRow>(x, h, M) : shortSum(x, h, M);
}

// One complex output: samples from x (parts) times the first-set row r1 for
// the real part and the second-set row r2 for the imaginary part.
template <class T, class P>
inline void complexSum(const P* x, const T* r1, const T* r2, int M, T& re, T& im) {
    using Ld = Load<T, P>;
    if constexpr (std::is_same_v<T, float>) {
        __m128 a = _mm_setzero_ps(), b = _mm_setzero_ps();
        int j = 0;
        for (; j + 2 <= M; j += 2) {
            const __m128 v = Ld::full(x + 2 * j);
            a = a + v * _mm_load_ps(r1 + 2 * j);
            b = b + v * _mm_load_ps(r2 + 2 * j);
        }
        if (j < M) {
            const __m128 v = Ld::half(x + 2 * j);
            a = a + v * _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(r1 + 2 * j));
            b = b + v * _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(r2 + 2 * j));
        }
        re = crossSum(a);
        im = crossSum(b);
    } else {
        __m128d v = Ld::full(x);
        __m128d a = v * _mm_load_pd(r1), b = v * _mm_load_pd(r2);
        for (int j = 1; j < M; ++j) {
            v = Ld::full(x + 2 * j);
            a = a + v * _mm_load_pd(r1 + 2 * j);
            b = b + v * _mm_load_pd(r2 + 2 * j);
        }
        re = crossSum(a);
        im = crossSum(b);
    }
}

template <class T>
constexpr int kDecBlockedFrom = std::is_same_v<T, float> ? 11 : 9;

}  // namespace mrk

// ---- direct polyphase ---------------------------------------------------------------------
template <class Tp, class D>
int MrReal<Tp, D>::dir(const T* taps, const D* buf, D* dst, int count, const Nux32s* d, int U, int q, int P, int sf) {
    using Q = mrk::Quad<T>;
    using Ld = mrk::Load<T, D>;
    const mrk::Store<T, D, false> out(sf);
    const T* phase = taps;
    int k = 0;
    for (int i = 0; i < count; i += 4) {
        q += d[k];
        const D* x = buf + q;
        Q acc = Q::zero();
        int j = 0;
        for (; j + 4 <= P; j += 4) {
            const Q p0 = Q::mul(phase + 4 * j, Ld::one(x + j)), p1 = Q::mul(phase + 4 * j + 4, Ld::one(x + j + 1));
            const Q p2 = Q::mul(phase + 4 * j + 8, Ld::one(x + j + 2)), p3 = Q::mul(phase + 4 * j + 12, Ld::one(x + j + 3));
            acc = acc + ((p0 + p1) + (p2 + p3));
        }
        const int left = P - j;
        if (left >= 1) {
            const Q p0 = Q::mul(phase + 4 * j, Ld::one(x + j));
            if (left == 1) {
                acc = acc + p0;
            } else {
                const Q p1 = Q::mul(phase + 4 * j + 4, Ld::one(x + j + 1));
                if (left == 2) {
                    acc = acc + (p0 + p1);
                } else {
                    const Q p2 = Q::mul(phase + 4 * j + 8, Ld::one(x + j + 2));
                    if constexpr (std::is_same_v<T, float>)
                        acc = (acc + p0) + (p1 + p2);
                    else
                        acc = acc + ((p0 + p1) + p2);
                }
            }
        }
        out.quad(dst + i, acc);
        phase += 4 * P;
        if (++k == U) {
            q += d[U];
            k = 0;
            phase = taps;
        }
    }
    return q;
}

template <class Tp, class D>
void MrReal<Tp, D>::dirTail(const T* taps, const D* buf, D* dst, int count, const Nux32s* d, int U, int q, int P,
                           int valid, int sf) {
    using Ld = mrk::Load<T, D>;
    const mrk::Store<T, D, true> out(sf);
    const T* phase = taps;
    int k = 0;
    for (int i = 0; i < count; i += 4) {
        q += d[k];
        for (int c = 0; c < 4 && i + c < count; ++c) {
            T s = 0;
            for (int j = 0; j < P && q + j < valid; ++j) s += Ld::one(buf + q + j) * phase[4 * j + c];
            out.one(dst + i + c, s);
        }
        phase += 4 * P;
        if (++k == U) {
            q += d[U];
            k = 0;
            phase = taps;
        }
    }
}

// ---- decimation ------------------------------------------------------------------------------
template <class Tp, class D>
int MrReal<Tp, D>::dec(const T* taps, const D* buf, D* dst, int count, int q, int M, int step, int sf) {
    const mrk::Store<T, D, false> out(sf);
    for (int i = 0; i < count; i += 4, q += 4 * step) {
        const D* x = buf + q;
        if (M >= 4) {
            out.quad(dst + i, mrk::Quad<T>::of(mrk::rowSum<T, D, true>(x, taps, M),
                                               mrk::rowSum<T, D, true>(x + step, taps, M),
                                               mrk::rowSum<T, D, true>(x + 2 * step, taps, M),
                                               mrk::rowSum<T, D, true>(x + 3 * step, taps, M)));
        } else {
            // Output r of a step from copy r of the taps.
            out.quad(dst + i, mrk::Quad<T>::of(mrk::shortSum(x, taps, M), mrk::shortSum(x + step, taps + M, M),
                                               mrk::shortSum(x + 2 * step, taps + 2 * M, M),
                                               mrk::shortSum(x + 3 * step, taps + 3 * M, M)));
        }
    }
    return q;
}

template <class Tp, class D>
void MrReal<Tp, D>::decTail(const T* taps, const D* buf, D* dst, int count, int q, int M, int step, int sf) {
    using Ld = mrk::Load<T, D>;
    using L = simd::Lane<T>;
    constexpr int kS = int(L::kScalars);
    const mrk::Store<T, D, true> out(sf);
    for (int i = 0; i < count; ++i) {
        const D* x = buf + q + std::int64_t(i) * step;
        T s = 0;
        int j = 0;
        if (M >= mrk::kDecBlockedFrom<T>) {
            typename L::V a = L::zero(), b = L::zero();
            for (; j + 8 <= M; j += 8)
                for (int o = 0; o < 8; o += 2 * kS) {
                    a = L::add(a, L::mul(Ld::full(x + j + o), L::template load<true>(taps + j + o)));
                    b = L::add(b, L::mul(Ld::full(x + j + o + kS), L::template load<true>(taps + j + o + kS)));
                }
            s = simd::hsum(L::add(a, b));
        }
        for (; j < M; ++j) s += Ld::one(x + j) * taps[j];
        out.one(dst + i, s);
    }
}

// ---- index table ---------------------------------------------------------------------------------
template <class Tp, class D>
int MrReal<Tp, D>::idx(const T* taps, const D* buf, D* dst, int count, const Nux32s* a, int U, int q, int M, int sf) {
    const mrk::Store<T, D, false> out(sf);
    const int rows = 4 * U;
    for (int i = 0; i < count; i += rows) {
        for (int k = 0; k < rows; k += 4) {
            const T* h = taps + std::int64_t(k) * M;
            out.quad(dst + i + k, mrk::Quad<T>::of(mrk::row<T, D, false>(buf + q + a[k], h, M),
                                                   mrk::row<T, D, false>(buf + q + a[k + 1], h + M, M),
                                                   mrk::row<T, D, false>(buf + q + a[k + 2], h + 2 * M, M),
                                                   mrk::row<T, D, false>(buf + q + a[k + 3], h + 3 * M, M)));
        }
        q += a[rows];
    }
    return q;
}

template <class Tp, class D>
void MrReal<Tp, D>::idxTail(const T* taps, const D* buf, D* dst, int count, const Nux32s* a, int U, int q, int M,
                           int valid, int sf) {
    using Ld = mrk::Load<T, D>;
    const mrk::Store<T, D, true> out(sf);
    const int rows = 4 * U;
    int k = 0;
    for (int i = 0; i < count; ++i) {
        const int s0 = q + a[k];
        const T* h = taps + std::int64_t(k) * M;
        T s = 0;
        for (int j = 0; j < M && s0 + j < valid; ++j) s += Ld::one(buf + s0 + j) * h[j];
        out.one(dst + i, s);
        if (++k == rows) {
            q += a[rows];
            k = 0;
        }
    }
}

// ---- complex -------------------------------------------------------------------------------------
template <class Tp, class D>
int MrComplex<Tp, D>::cplx(const T* taps, const D* buf, D* dst, int count, const Nux32s* b, int U, int q, int M,
                           int P, int sf) {
    using Pt = mrk::Part<D>;
    const Pt* x = reinterpret_cast<const Pt*>(buf);
    Pt* y = reinterpret_cast<Pt*>(dst);
    const mrk::Store<T, Pt, false> out(sf);
    constexpr int kElem = int(sizeof(D));
    const int rows = 4 * U;
    const T* second = taps + std::int64_t(2) * rows * P;
    auto pair = [&](int i, int w0, int w1, const T* r0, const T* r1) {
        T re0, im0, re1, im1;
        mrk::complexSum(x + std::int64_t(2) * w0, r0, r0 + (second - taps), M, re0, im0);
        mrk::complexSum(x + std::int64_t(2) * w1, r1, r1 + (second - taps), M, re1, im1);
        out.quad(y + std::int64_t(2) * i, mrk::Quad<T>::of(re0, im0, re1, im1));
    };
    if (U == 1) {
        // Every output from row 0, the windows D apart.
        const int step = b[1] / kElem;
        const int w = q + b[0] / kElem;
        for (int i = 0; i < count; i += 2) pair(i, w + i * step, w + (i + 1) * step, taps, taps);
        return q + count * step;
    }
    const int rowT = 2 * P;  // T values per row
    for (int i = 0; i < count; i += rows) {
        for (int k = 0; k < rows; k += 2) {
            const int w0 = q += b[k] / kElem;
            const int w1 = q += b[k + 1] / kElem;
            pair(i + k, w0, w1, taps + std::int64_t(k) * rowT, taps + std::int64_t(k + 1) * rowT);
        }
        q += b[rows] / kElem;
    }
    return q;
}

template <class Tp, class D>
void MrComplex<Tp, D>::cplxTail(const T* taps, const D* buf, D* dst, int count, const Nux32s* b, int U, int q, int M,
                                int P, int valid, int sf) {
    using Pt = mrk::Part<D>;
    using Ld = mrk::Load<T, Pt>;
    const Pt* x = reinterpret_cast<const Pt*>(buf);
    Pt* y = reinterpret_cast<Pt*>(dst);
    const mrk::Store<T, Pt, true> out(sf);
    constexpr int kElem = int(sizeof(D));
    const int rows = 4 * U;
    int k = 0;
    for (int i = 0; i < count; ++i) {
        q += b[k] / kElem;
        // (tr, ti) of the first set is (re, -im) of the tap.
        const T* h = taps + std::int64_t(k) * 2 * P;
        T re = 0, im = 0;
        for (int j = 0; j < M && q + j < valid; ++j) {
            const T xr = Ld::one(x + 2 * std::int64_t(q + j)), xi = Ld::one(x + 2 * std::int64_t(q + j) + 1);
            const T tr = h[2 * j], ti = h[2 * j + 1];
            re = (re + xr * tr) + xi * ti;
            im = (im + xi * tr) - xr * ti;
        }
        out.one(y + 2 * std::int64_t(i), re);
        out.one(y + 2 * std::int64_t(i) + 1, im);
        if (++k == rows) {
            q += b[rows] / kElem;
            k = 0;
        }
    }
}

}  // namespace nuxs::fir
