// Bit-reversal permutations of the double-precision transforms, driven by the
// pair-list table.
//
// With h = N/2, position n = b*h + 2i + s (b its top bit, s its lowest bit, i
// the bits between) goes to s*h + 2 rev(i) + b.  A pair (i, rev(i)) of the
// table therefore stands for four exchanges of positions, a self-mapped index
// for one (2i + 1 with h + 2i).
#include "core/simd.h"
#include "fft/fft64f.h"
#include "fft/kernels/bit_tiles.h"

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

// Long vectors are permuted in 16 x 16 tiles (fft/kernels/bit_tiles.h)
// instead of by the table, for the cache's sake: rows of four cache lines,
// 16-byte moves a destination row at a time.  The result is the permutation
// the table describes.
constexpr int kTileBits = 4;
constexpr int kTile = 1 << kTileBits;
constexpr ptrdiff_t kTiledMin = ptrdiff_t(1) << 12;
constexpr nuxs::fft::tiles::Rev<kTileBits> kRev{};

// A permutation into a distinct vector of at least this many bytes streams
// its stores: the next pass reads the vector from memory in any case, and
// the stores no longer fetch the lines they overwrite.
constexpr ptrdiff_t kStreamFromBitRevBytes = ptrdiff_t(1) << 22;

template <nuxs::simd::Store M>
void tiledC(const double* s, double* d, ptrdiff_t n) {
    constexpr bool Aligned = M != nuxs::simd::Store::Unaligned;
    constexpr ptrdiff_t ss = 2 * kTile;  // doubles of a packed tile row
    auto copy = [](const char* src, ptrdiff_t rowBytes, void* tile) {
        auto* t = static_cast<double*>(tile);
        for (int a = 0; a < kTile; ++a)
            for (int c = 0; c < ss; c += 2)
                _mm_store_pd(t + ss * a + c, load<Aligned>(reinterpret_cast<const double*>(src + a * rowBytes) + c));
    };
    auto move = [](const void* tile, char* dst, ptrdiff_t rowBytes) {
        const auto* t = static_cast<const double*>(tile);
        for (int c = 0; c < kTile; ++c) {
            auto* row = reinterpret_cast<double*>(dst + kRev.v[c] * rowBytes);
            for (int a = 0; a < kTile; ++a) store<M>(row + 2 * kRev.v[a], _mm_load_pd(t + ss * a + 2 * c));
        }
    };
    nuxs::fft::tiles::permute<kTileBits, 16>(reinterpret_cast<const char*>(s), reinterpret_cast<char*>(d), n, copy,
                                             move);
    if constexpr (M == nuxs::simd::Store::Stream) _mm_sfence();
}

}  // namespace

void ownsBitRev_64fc_I(Nux64f* pSrcDst, int n, const Nux32s* pTable) {
    if (n < 4) return;
    const bool aligned = aligned16(pSrcDst);
    if (n >= kTiledMin)
        aligned ? tiledC<nuxs::simd::Store::Aligned>(pSrcDst, pSrcDst, n) : tiledC<nuxs::simd::Store::Unaligned>(pSrcDst, pSrcDst, n);
    else
        aligned ? bitRevC<true>(pSrcDst, n, pTable) : bitRevC<false>(pSrcDst, n, pTable);
}

void ownsBitRev_64fc(const Nux64f* pSrc, Nux64f* pDst, int n, const Nux32s* pTable) {
    if (n < 4) {
        for (int k = 0; k < 2 * n; ++k) pDst[k] = pSrc[k];
    } else if (n >= kTiledMin) {
        nuxs::simd::withStore(
            nuxs::simd::pickStore(aligned16(pSrc) && aligned16(pDst), 16 * ptrdiff_t(n) >= kStreamFromBitRevBytes),
            [&](auto kind) { tiledC<decltype(kind)::value>(pSrc, pDst, n); });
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
