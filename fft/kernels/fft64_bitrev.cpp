// Bit-reversal permutations of the double-precision transforms, driven by the
// pair-list table.
//
// With h = N/2, position n = b*h + 2i + s (b its top bit, s its lowest bit, i
// the bits between) goes to s*h + 2 rev(i) + b.  A pair (i, rev(i)) of the
// table therefore stands for four exchanges of positions, a self-mapped index
// for one (2i + 1 with h + 2i).
#include "core/simd.h"
#include "fft/fft64_internal.h"

namespace {

using nuxs::simd::aligned16;
using nuxs::simd::load;
using nuxs::simd::store;
using std::ptrdiff_t;

// Walks the pair list, then index 0 (the zero that ends the list) and the
// self-mapped indices up to the closing zero.
template <class Pair, class Self>
inline void walk(const Nux32s* t, Pair&& pair, Self&& self) {
    const Nux32s* e = t;
    for (; e[0] != 0; e += 2) pair(ptrdiff_t(e[0] / 4), ptrdiff_t(e[1] / 4));
    self(0);
    for (++e; e[0] != 0; ++e) self(ptrdiff_t(e[0] / 4));
}

// Interleaved complex values (16 bytes each), in place.
template <bool Aligned>
void bitRevC(double* p, ptrdiff_t n, const Nux32s* t) {
    const ptrdiff_t h = n;  // N/2 values, in doubles
    auto swap = [&](ptrdiff_t x, ptrdiff_t y) {  // values at doubles x and y
        const __m128d a = load<Aligned>(p + x), b = load<Aligned>(p + y);
        store<Aligned>(p + x, b);
        store<Aligned>(p + y, a);
    };
    walk(
        t,
        [&](ptrdiff_t i, ptrdiff_t j) {
            swap(4 * i, 4 * j);
            swap(4 * i + 2, h + 4 * j);
            swap(h + 4 * i, 4 * j + 2);
            swap(h + 4 * i + 2, h + 4 * j + 2);
        },
        [&](ptrdiff_t i) { swap(4 * i + 2, h + 4 * i); });
}

void bitRevCOut(const double* s, double* d, ptrdiff_t n, const Nux32s* t) {
    const ptrdiff_t h = n;
    auto move = [&](ptrdiff_t from, ptrdiff_t to) { _mm_storeu_pd(d + to, _mm_loadu_pd(s + from)); };
    // Units i of the source to units j: 2i -> 2j, 2i + 1 -> h + 2j,
    // h + 2i -> 2j + 1, h + 2i + 1 -> h + 2j + 1.
    auto unit = [&](ptrdiff_t i, ptrdiff_t j) {
        move(4 * i, 4 * j);
        move(4 * i + 2, h + 4 * j);
        move(h + 4 * i, 4 * j + 2);
        move(h + 4 * i + 2, h + 4 * j + 2);
    };
    walk(
        t,
        [&](ptrdiff_t i, ptrdiff_t j) {
            unit(i, j);
            unit(j, i);
        },
        [&](ptrdiff_t i) { unit(i, i); });
}

// One vector of doubles: the four 16-byte blocks of a pair are read and
// written back rearranged.
template <bool Aligned>
void bitRevR(double* p, ptrdiff_t n, const Nux32s* t) {
    const ptrdiff_t h = n / 2;
    walk(
        t,
        [&](ptrdiff_t i, ptrdiff_t j) {
            const __m128d ai = load<Aligned>(p + 2 * i), bi = load<Aligned>(p + h + 2 * i);
            const __m128d aj = load<Aligned>(p + 2 * j), bj = load<Aligned>(p + h + 2 * j);
            store<Aligned>(p + 2 * i, _mm_unpacklo_pd(aj, bj));
            store<Aligned>(p + h + 2 * i, _mm_unpackhi_pd(aj, bj));
            store<Aligned>(p + 2 * j, _mm_unpacklo_pd(ai, bi));
            store<Aligned>(p + h + 2 * j, _mm_unpackhi_pd(ai, bi));
        },
        [&](ptrdiff_t i) {
            const double x = p[2 * i + 1];
            p[2 * i + 1] = p[h + 2 * i];
            p[h + 2 * i] = x;
        });
}

void bitRevROut(const double* s, double* d, ptrdiff_t n, const Nux32s* t) {
    const ptrdiff_t h = n / 2;
    auto unit = [&](ptrdiff_t i, ptrdiff_t j) {
        d[2 * j] = s[2 * i];
        d[h + 2 * j] = s[2 * i + 1];
        d[2 * j + 1] = s[h + 2 * i];
        d[h + 2 * j + 1] = s[h + 2 * i + 1];
    };
    walk(
        t,
        [&](ptrdiff_t i, ptrdiff_t j) {
            unit(i, j);
            unit(j, i);
        },
        [&](ptrdiff_t i) { unit(i, i); });
}

// Below four values there is no table to walk: N = 2 copies, N = 1 copies.
template <ptrdiff_t Width>
void copySmall(const double* s, double* d, ptrdiff_t n) {
    for (ptrdiff_t k = 0; k < n * Width; ++k) d[k] = s[k];
}

}  // namespace

void ownsBitRev_64fc_I(Nux64f* pSrcDst, int n, const Nux32s* pTable) {
    if (n < 4) return;
    if (aligned16(pSrcDst))
        bitRevC<true>(pSrcDst, n, pTable);
    else
        bitRevC<false>(pSrcDst, n, pTable);
}

void ownsBitRev_64fc(const Nux64f* pSrc, Nux64f* pDst, int n, const Nux32s* pTable) {
    if (n < 4)
        copySmall<2>(pSrc, pDst, n);
    else
        bitRevCOut(pSrc, pDst, n, pTable);
}

void ownsBitRev_64f_I(Nux64f* pSrcDst, int n, const Nux32s* pTable) {
    if (n < 4) return;
    if (aligned16(pSrcDst))
        bitRevR<true>(pSrcDst, n, pTable);
    else
        bitRevR<false>(pSrcDst, n, pTable);
}

void ownsBitRev_64f(const Nux64f* pSrc, Nux64f* pDst, int n, const Nux32s* pTable) {
    if (n < 4)
        copySmall<1>(pSrc, pDst, n);
    else
        bitRevROut(pSrc, pDst, n, pTable);
}
