// Bit-reversal permutations of the double-precision transforms, driven by the
// pair-list table.
//
// With h = N/2, position n = b*h + 2i + s (b its top bit, s its lowest bit, i
// the bits between) goes to s*h + 2 rev(i) + b.  A pair (i, rev(i)) of the
// table therefore stands for four exchanges of positions, a self-mapped index
// for one (2i + 1 with h + 2i).
#include "core/simd.h"
#include "fft/fft64f.h"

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

// Large vectors are permuted in tiles instead of by the table, for the
// cache's sake: with x = a*2^(o-3) + b*8 + c (a, c three bits each) the
// reversal sends in[a][b][c] to out[rev c][rev b][rev a], so the 8 x 8 tile
// of one b reads eight rows of eight values (128 bytes each) and writes eight
// whole rows of tile rev(b).  The result is the permutation the table
// describes.
constexpr int kTileBits = 3;
constexpr ptrdiff_t kTiledMin = ptrdiff_t(1) << 12;

// Tile b of the vector (rows `row` doubles apart) <-> a packed 8 x 8 tile.
template <bool Aligned>
inline void copyTile(const double* src, ptrdiff_t row, double* tile) {
    for (int a = 0; a < 8; ++a)
        for (int c = 0; c < 16; c += 2) _mm_store_pd(tile + 16 * a + c, load<Aligned>(src + a * row + c));
}
// Packed tile -> tile position in the vector, transposed with reversed row
// and column indices.
template <bool Aligned>
inline void moveTile(const double* tile, double* dst, ptrdiff_t row) {
    static constexpr int rev3[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int a = 0; a < 8; ++a)
        for (int c = 0; c < 8; ++c) store<Aligned>(dst + rev3[c] * row + 2 * rev3[a], _mm_load_pd(tile + 16 * a + 2 * c));
}

// Visits b = 0..2^bits - 1 with r = rev(b) over `bits` bits; fn runs for
// b <= r only (each pair once).
template <class Fn>
inline void forTilePairs(int bits, Fn&& fn) {
    const ptrdiff_t count = ptrdiff_t(1) << bits;
    ptrdiff_t r = 0;
    for (ptrdiff_t b = 0; b < count; ++b) {
        if (b <= r) fn(b, r);
        ptrdiff_t h = count / 2;  // reversed increment
        while (h > 0 && r >= h) r -= h, h /= 2;
        r += h;
    }
}

// In place, or from s into d (s == d for in place): the tiles of a pair are
// both copied out before either is written.
template <bool Aligned>
void tiledC(const double* s, double* d, ptrdiff_t n) {
    const int mid = __builtin_ctzll((unsigned long long)n) - 2 * kTileBits;
    const ptrdiff_t row = 2 * (n >> kTileBits);  // doubles between rows a (or rev c)
    alignas(16) double t0[128], t1[128];
    forTilePairs(mid, [&](ptrdiff_t b, ptrdiff_t r) {
        copyTile<Aligned>(s + 16 * b, row, t0);
        if (r != b) {
            copyTile<Aligned>(s + 16 * r, row, t1);
            moveTile<Aligned>(t1, d + 16 * b, row);
        }
        moveTile<Aligned>(t0, d + 16 * r, row);
    });
}

}  // namespace

void ownsBitRev_64fc_I(Nux64f* pSrcDst, int n, const Nux32s* pTable) {
    if (n < 4) return;
    const bool aligned = aligned16(pSrcDst);
    if (n >= kTiledMin)
        aligned ? tiledC<true>(pSrcDst, pSrcDst, n) : tiledC<false>(pSrcDst, pSrcDst, n);
    else
        aligned ? bitRevC<true>(pSrcDst, n, pTable) : bitRevC<false>(pSrcDst, n, pTable);
}

void ownsBitRev_64fc(const Nux64f* pSrc, Nux64f* pDst, int n, const Nux32s* pTable) {
    if (n < 4) {
        for (int k = 0; k < 2 * n; ++k) pDst[k] = pSrc[k];
    } else if (n >= kTiledMin) {
        aligned16(pSrc) && aligned16(pDst) ? tiledC<true>(pSrc, pDst, n) : tiledC<false>(pSrc, pDst, n);
    } else {
        bitRevCOut(pSrc, pDst, n, pTable);
    }
}

// One vector of doubles is the same permutation of 8-byte units as that of
// interleaved complex floats: the single-precision kernels move the bits.
void ownsBitRev_64f_I(Nux64f* pSrcDst, int n, const Nux32s* pTable) {
    ownsBitRev_32fc(reinterpret_cast<Nux32f*>(pSrcDst), n, pTable);
}

void ownsBitRev_64f(const Nux64f* pSrc, Nux64f* pDst, int n, const Nux32s* pTable) {
    if (n < 4) {
        for (int k = 0; k < n; ++k) pDst[k] = pSrc[k];
        return;
    }
    ownsBitRevOut_32fc(reinterpret_cast<const Nux32f*>(pSrc), reinterpret_cast<Nux32f*>(pDst), n, pTable);
}
