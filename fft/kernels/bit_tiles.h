// Bit reversal of long vectors in tiles, for the permutations of both
// precisions: with x = a*2^(n-T) + b*2^T + c (a, c of T bits each) the
// reversal sends in[a][b][c] to out[rev c][rev b][rev a], so the tile of one
// b reads 2^T rows of 2^T values and writes 2^T whole rows of tile rev(b).
// Rows of several cache lines keep the scattered writes of long vectors from
// waiting on one line at a time.  The rows of a tile lie a power of two apart
// and fall into one cache set: a tile is copied out before it is written
// elsewhere, so that its source rows and its destination rows are never
// needed at the same time.
#pragma once

#include <xmmintrin.h>

#include <cstddef>

namespace nuxs::fft::tiles {

// rev over Bits bits, for the indices within a tile.
template <int Bits>
struct Rev {
    int v[1 << Bits];
    constexpr Rev() : v() {
        for (int i = 0; i < (1 << Bits); ++i)
            for (int b = 0; b < Bits; ++b) v[i] |= ((i >> b) & 1) << (Bits - 1 - b);
    }
};

// Visits b = 0..2^bits - 1 with rev(b) over `bits` bits.
template <class Fn>
inline void forTiles(int bits, Fn&& fn) {
    const std::ptrdiff_t count = std::ptrdiff_t(1) << bits;
    std::ptrdiff_t r = 0;
    for (std::ptrdiff_t b = 0; b < count; ++b) {
        fn(b, r);
        std::ptrdiff_t h = count / 2;  // reversed increment
        while (h > 0 && r >= h) r -= h, h /= 2;
        r += h;
    }
}

// The permutation of n values of Unit bytes (n >= 2^(2 Bits)) from s into d,
// or in place (s == d).  copy(src, rowBytes, tile) packs the tile at src;
// move(tile, dst, rowBytes) writes a packed tile transposed, with reversed
// row and column indices, at dst.  In place the tiles of a pair are both
// copied out before either is written; into a distinct destination the tiles
// are read in order, each row of the source as one stream, the next tile's
// rows fetched while this one moves.
template <int Bits, std::ptrdiff_t Unit, class Copy, class Move>
void permute(const char* s, char* d, std::ptrdiff_t n, Copy&& copy, Move&& move) {
    const int mid = __builtin_ctzll((unsigned long long)n) - 2 * Bits;
    const std::ptrdiff_t rowBytes = Unit * (n >> Bits);  // between rows a (or rev c)
    constexpr std::ptrdiff_t width = Unit << Bits;      // bytes of a tile row, and between tiles b
    alignas(64) unsigned char t0[width << Bits], t1[width << Bits];
    if (s == d) {
        forTiles(mid, [&](std::ptrdiff_t b, std::ptrdiff_t r) {
            if (r < b) return;  // the pair was exchanged at its smaller index
            copy(s + width * b, rowBytes, t0);
            if (r != b) {
                copy(s + width * r, rowBytes, t1);
                move(t1, d + width * b, rowBytes);
            }
            move(t0, d + width * r, rowBytes);
        });
        return;
    }
    const std::ptrdiff_t last = (std::ptrdiff_t(1) << mid) - 1;
    forTiles(mid, [&](std::ptrdiff_t b, std::ptrdiff_t r) {
        const char* src = s + width * b;
        copy(src, rowBytes, t0);
        if (b < last)
            for (int a = 0; a < (1 << Bits); ++a)
                for (std::ptrdiff_t k = 0; k < width; k += 64) _mm_prefetch(src + width + a * rowBytes + k, _MM_HINT_T0);
        move(t0, d + width * r, rowBytes);
    });
}

}  // namespace nuxs::fft::tiles
