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
// cache's sake: with x = a*2^(o-T) + b*2^T + c (a, c of T bits each) the
// reversal sends in[a][b][c] to out[rev c][rev b][rev a], so the tile of one
// b reads 2^T rows of 2^T values and writes 2^T whole rows of tile rev(b).
// Tiles of 16 x 16 values move runs of four cache lines per row.  The
// result is the permutation the table describes.
constexpr int kTileBits = 4;
constexpr int kTile = 1 << kTileBits;
constexpr ptrdiff_t kTiledMin = ptrdiff_t(1) << 12;

struct Rev {
    int v[kTile];
    constexpr Rev() : v() {
        for (int i = 0; i < kTile; ++i)
            for (int b = 0; b < kTileBits; ++b) v[i] |= ((i >> b) & 1) << (kTileBits - 1 - b);
    }
};
constexpr Rev kRev{};

// Tile b of the vector (rows `row` doubles apart) -> a packed tile.
template <bool Aligned>
inline void copyTile(const double* src, ptrdiff_t row, double* tile) {
    for (int a = 0; a < kTile; ++a)
        for (int c = 0; c < 2 * kTile; c += 2) _mm_store_pd(tile + 2 * kTile * a + c, load<Aligned>(src + a * row + c));
}
// Packed tile -> tile position in the vector, transposed with reversed row
// and column indices, destination row by row.
template <bool Aligned>
inline void moveTile(const double* tile, double* dst, ptrdiff_t row) {
    for (int c = 0; c < kTile; ++c) {
        double* d = dst + kRev.v[c] * row;
        for (int a = 0; a < kTile; ++a) store<Aligned>(d + 2 * kRev.v[a], _mm_load_pd(tile + 2 * kTile * a + 2 * c));
    }
}

// Visits b = 0..2^bits - 1 with r = rev(b) over `bits` bits.
template <class Fn>
inline void forTiles(int bits, Fn&& fn) {
    const ptrdiff_t count = ptrdiff_t(1) << bits;
    ptrdiff_t r = 0;
    for (ptrdiff_t b = 0; b < count; ++b) {
        fn(b, r);
        ptrdiff_t h = count / 2;  // reversed increment
        while (h > 0 && r >= h) r -= h, h /= 2;
        r += h;
    }
}

// In place: the tiles of a pair are both copied out before either is written.
template <bool Aligned>
void tiledInPlace(double* p, ptrdiff_t n) {
    const int mid = __builtin_ctzll((unsigned long long)n) - 2 * kTileBits;
    const ptrdiff_t row = 2 * (n >> kTileBits);  // doubles between rows a (or rev c)
    alignas(64) double t0[2 * kTile * kTile], t1[2 * kTile * kTile];
    forTiles(mid, [&](ptrdiff_t b, ptrdiff_t r) {
        if (r < b) return;  // the pair was exchanged at its smaller index
        copyTile<Aligned>(p + 2 * kTile * b, row, t0);
        if (r != b) {
            copyTile<Aligned>(p + 2 * kTile * r, row, t1);
            moveTile<Aligned>(t1, p + 2 * kTile * b, row);
        }
        moveTile<Aligned>(t0, p + 2 * kTile * r, row);
    });
}

// Into a distinct destination the tiles are read in order, each row of the
// source as one stream, the next tile's rows fetched while this one moves.
template <bool Aligned>
void tiledOut(const double* s, double* d, ptrdiff_t n) {
    const int mid = __builtin_ctzll((unsigned long long)n) - 2 * kTileBits;
    const ptrdiff_t row = 2 * (n >> kTileBits);
    const ptrdiff_t last = (ptrdiff_t(1) << mid) - 1;
    alignas(64) double t0[2 * kTile * kTile];
    forTiles(mid, [&](ptrdiff_t b, ptrdiff_t r) {
        const double* src = s + 2 * kTile * b;
        copyTile<Aligned>(src, row, t0);
        if (b < last)
            for (int a = 0; a < kTile; ++a)
                for (int k = 0; k < 2 * kTile; k += 8)
                    _mm_prefetch(reinterpret_cast<const char*>(src + 2 * kTile + a * row + k), _MM_HINT_T0);
        moveTile<Aligned>(t0, d + 2 * kTile * r, row);
    });
}

}  // namespace

void ownsBitRev_64fc_I(Nux64f* pSrcDst, int n, const Nux32s* pTable) {
    if (n < 4) return;
    const bool aligned = aligned16(pSrcDst);
    if (n >= kTiledMin)
        aligned ? tiledInPlace<true>(pSrcDst, n) : tiledInPlace<false>(pSrcDst, n);
    else
        aligned ? bitRevC<true>(pSrcDst, n, pTable) : bitRevC<false>(pSrcDst, n, pTable);
}

void ownsBitRev_64fc(const Nux64f* pSrc, Nux64f* pDst, int n, const Nux32s* pTable) {
    if (n < 4) {
        for (int k = 0; k < 2 * n; ++k) pDst[k] = pSrc[k];
    } else if (n >= kTiledMin) {
        aligned16(pSrc) && aligned16(pDst) ? tiledOut<true>(pSrc, pDst, n) : tiledOut<false>(pSrc, pDst, n);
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
