// Bit-reversal permutations of the single-precision transforms, driven by
// the pair-list table, or by tiles for long vectors.
//
// The table names middle indices m (the bits of a position without its top
// and bottom bit): the four positions h*N/2 + 2m + l go to the four positions
// of rev(m) with h and l exchanged.  A pair (i, rev(i)) therefore exchanges
// eight values; a self-mapped index only exchanges (h, l) = (0, 1) with (1, 0).
#include <cstring>

#include "core/simd.h"
#include "fft/fft32f.h"

namespace {

using nuxs::simd::aligned16;

inline int qsLog2(std::ptrdiff_t n) { return __builtin_ctzll((unsigned long long)n); }

// Exchanges the N bytes at a and b (values of any alignment).
template <std::size_t N>
inline void swapBytes(void* a, void* b) {
    unsigned char x[N], y[N];
    std::memcpy(x, a, N);
    std::memcpy(y, b, N);
    std::memcpy(a, y, N);
    std::memcpy(b, x, N);
}

// Walks the pair list, then index 0 and the self-mapped indices.
template <class Pair, class Self>
inline void walk(const Nux32s* t, Pair&& pair, Self&& self) {
    const Nux32s* e = t;
    for (; e[0] != 0; e += 2) pair(e[0] / 4, e[1] / 4);
    self(0);
    for (++e; e[0] != 0; ++e) self(e[0] / 4);
}

// Interleaved complex: unit i of a half is its values 2i and 2i + 1.
template <bool Aligned>
void bitRevInPlace(float* p, std::ptrdiff_t n, const Nux32s* t) {
    float* A = p;
    float* B = p + n;
    using nuxs::simd::load;
    using nuxs::simd::store;
    walk(
        t,
        [&](std::ptrdiff_t i, std::ptrdiff_t j) {
            const __m128 ai = load<Aligned>(A + 4 * i), bi = load<Aligned>(B + 4 * i);
            const __m128 aj = load<Aligned>(A + 4 * j), bj = load<Aligned>(B + 4 * j);
            store<Aligned>(A + 4 * i, _mm_movelh_ps(aj, bj));
            store<Aligned>(B + 4 * i, _mm_movehl_ps(bj, aj));
            store<Aligned>(A + 4 * j, _mm_movelh_ps(ai, bi));
            store<Aligned>(B + 4 * j, _mm_movehl_ps(bi, ai));
        },
        [&](std::ptrdiff_t i) {
            swapBytes<8>(A + 4 * i + 2, B + 4 * i);  // A_i.hi <-> B_i.lo, one complex value each
        });
}

void bitRevOut(const float* s, float* d, std::ptrdiff_t n, const Nux32s* t) {
    const float* As = s;
    const float* Bs = s + n;
    float* Ad = d;
    float* Bd = d + n;
    auto move = [&](std::ptrdiff_t i, std::ptrdiff_t j) {  // units i of the source to units j
        const __m128 ai = _mm_loadu_ps(As + 4 * i), bi = _mm_loadu_ps(Bs + 4 * i);
        _mm_storeu_ps(Ad + 4 * j, _mm_movelh_ps(ai, bi));
        _mm_storeu_ps(Bd + 4 * j, _mm_movehl_ps(bi, ai));
    };
    walk(
        t,
        [&](std::ptrdiff_t i, std::ptrdiff_t j) {
            move(i, j);
            move(j, i);
        },
        [&](std::ptrdiff_t i) { move(i, i); });
}

// Large vectors are permuted in tiles instead of by the table, for the
// cache's sake: with x = a*2^(n-T) + b*2^T + c (a, c of T bits each) the
// reversal sends in[a][b][c] to out[rev c][rev b][rev a], so the tile of one
// b reads 2^T rows of 2^T values and writes 2^T whole rows of tile rev(b).
// Within a tile, rows a and a + 2^(T-1) land side by side, and the
// neighbours c, c + 1 of a row land in rows rev(c) and rev(c) + 2^(T-1):
// 2 x 2 blocks of 16-byte moves.  The result is the permutation the table
// describes.  Tiles of 32 x 32 values write runs of four cache lines, which
// keeps the scattered writes of long vectors from waiting on one line at a
// time.
constexpr std::ptrdiff_t kTiledMin = std::ptrdiff_t(1) << 12;
constexpr int kTileBits = 5;
constexpr int kTile = 1 << kTileBits;

struct Rev {
    int v[kTile];
    constexpr Rev() : v() {
        for (int i = 0; i < kTile; ++i)
            for (int b = 0; b < kTileBits; ++b) v[i] |= ((i >> b) & 1) << (kTileBits - 1 - b);
    }
};
constexpr Rev kRev{};

// Packed tile (row stride 2*kTile floats) -> tile at dst (row stride ds
// floats), transposed with reversed row and column indices; destination row
// by row.
template <bool Aligned>
inline void moveTile(const float* src, float* dst, std::ptrdiff_t ds) {
    constexpr int half = kTile / 2;
    constexpr std::ptrdiff_t ss = 2 * kTile;
    for (int c = 0; c < kTile; c += 2) {
        float* lo = dst + kRev.v[c] * ds;
        float* hi = dst + (kRev.v[c] + half) * ds;
        for (int a = 0; a < half; ++a) {
            const __m128 u = _mm_load_ps(src + a * ss + 2 * c), w = _mm_load_ps(src + (a + half) * ss + 2 * c);
            nuxs::simd::store<Aligned>(lo + 2 * kRev.v[a], _mm_movelh_ps(u, w));
            nuxs::simd::store<Aligned>(hi + 2 * kRev.v[a], _mm_movehl_ps(w, u));
        }
    }
}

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

// The rows of a tile lie a power of two apart and fall into one cache set;
// a tile is copied out before it is written elsewhere, so that its source
// rows and its destination rows are never needed at the same time.
template <bool Aligned>
inline void copyTile(const float* src, std::ptrdiff_t row, float* tile) {
    for (int a = 0; a < kTile; ++a)
        for (int k = 0; k < 2 * kTile; k += 4)
            _mm_store_ps(tile + 2 * kTile * a + k, nuxs::simd::load<Aligned>(src + a * row + k));
}

// In place: the tiles of a pair are both copied out before either is written.
template <bool Aligned>
void tiledInPlace(float* p, std::ptrdiff_t n) {
    const int mid = qsLog2(n) - 2 * kTileBits;
    const std::ptrdiff_t row = 2 * (n >> kTileBits);  // floats between rows a (or rev c)
    alignas(64) float t0[2 * kTile * kTile], t1[2 * kTile * kTile];
    forTiles(mid, [&](std::ptrdiff_t b, std::ptrdiff_t r) {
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
void tiledOut(const float* s, float* d, std::ptrdiff_t n) {
    const int mid = qsLog2(n) - 2 * kTileBits;
    const std::ptrdiff_t row = 2 * (n >> kTileBits);
    const std::ptrdiff_t last = (std::ptrdiff_t(1) << mid) - 1;
    alignas(64) float t0[2 * kTile * kTile];
    forTiles(mid, [&](std::ptrdiff_t b, std::ptrdiff_t r) {
        const float* src = s + 2 * kTile * b;
        copyTile<Aligned>(src, row, t0);
        if (b < last)
            for (int a = 0; a < kTile; ++a)
                for (int k = 0; k < 2 * kTile; k += 16)
                    _mm_prefetch(reinterpret_cast<const char*>(src + 2 * kTile + a * row + k), _MM_HINT_T0);
        moveTile<Aligned>(t0, d + 2 * kTile * r, row);
    });
}

// Vectors of 32-bit elements take the same tiles: rows of 32 elements, and
// 4 x 4 transposes instead of the 2 x 2 blocks, since rows A, A + 16, A + 8,
// A + 24 of a tile land side by side and the neighbours c..c + 3 of a row
// land in rows rev(c), rev(c) + 16, rev(c) + 8, rev(c) + 24.
namespace elements {

constexpr int kQuarter = kTile / 4;

inline void copyTile(const char* src, std::ptrdiff_t row, float* tile) {
    for (int a = 0; a < kTile; ++a)
        for (int k = 0; k < kTile; k += 4)
            _mm_store_ps(tile + kTile * a + k, _mm_loadu_ps(reinterpret_cast<const float*>(src + 4 * (a * row + k))));
}

inline void moveTile(const float* tile, char* dst, std::ptrdiff_t row) {
    constexpr int h = kTile / 2;
    for (int c = 0; c < kTile; c += 4) {
        const int rc = kRev.v[c];
        float* d0 = reinterpret_cast<float*>(dst + 4 * rc * row);
        float* d1 = reinterpret_cast<float*>(dst + 4 * (rc + h) * row);
        float* d2 = reinterpret_cast<float*>(dst + 4 * (rc + kQuarter) * row);
        float* d3 = reinterpret_cast<float*>(dst + 4 * (rc + h + kQuarter) * row);
        for (int k = 0; k < kTile; k += 4) {
            const int a = kRev.v[k];
            __m128 v0 = _mm_load_ps(tile + kTile * a + c), v1 = _mm_load_ps(tile + kTile * (a + h) + c);
            __m128 v2 = _mm_load_ps(tile + kTile * (a + kQuarter) + c);
            __m128 v3 = _mm_load_ps(tile + kTile * (a + h + kQuarter) + c);
            _MM_TRANSPOSE4_PS(v0, v1, v2, v3);
            _mm_storeu_ps(d0 + k, v0);
            _mm_storeu_ps(d1 + k, v1);
            _mm_storeu_ps(d2 + k, v2);
            _mm_storeu_ps(d3 + k, v3);
        }
    }
}

// From s into d, or in place (s == d): the tiles of a pair are both copied
// out before either is written.
inline void tiled(const char* s, char* d, std::ptrdiff_t n) {
    const int mid = qsLog2(n) - 2 * kTileBits;
    const std::ptrdiff_t row = n >> kTileBits;  // elements between rows a (or rev c)
    alignas(64) float t0[kTile * kTile], t1[kTile * kTile];
    const bool inPlace = s == d;
    forTiles(mid, [&](std::ptrdiff_t b, std::ptrdiff_t r) {
        if (inPlace && r < b) return;  // the pair was exchanged at its smaller index
        copyTile(s + 4 * kTile * b, row, t0);
        if (inPlace && r != b) {
            copyTile(s + 4 * kTile * r, row, t1);
            moveTile(t1, d + 4 * kTile * b, row);
        }
        moveTile(t0, d + 4 * kTile * r, row);
    });
}

}  // namespace elements

// Split form: pairs of neighbouring elements move together as 8 bytes.
inline __m128 load8(const void* p) {
    return _mm_loadl_pi(_mm_setzero_ps(), static_cast<const __m64*>(p));
}
inline void storeLo(void* p, __m128 v) { _mm_storel_pi(static_cast<__m64*>(p), v); }
inline void storeHi(void* p, __m128 v) { _mm_storeh_pi(static_cast<__m64*>(p), v); }

}  // namespace

void ownsBitRev_32fc(Nux32f* pSrcDst, int n, const Nux32s* pTable) {
    if (n < 4) return;
    if (n >= kTiledMin) {
        if (aligned16(pSrcDst))
            tiledInPlace<true>(pSrcDst, n);
        else
            tiledInPlace<false>(pSrcDst, n);
        return;
    }
    if (aligned16(pSrcDst))
        bitRevInPlace<true>(pSrcDst, n, pTable);
    else
        bitRevInPlace<false>(pSrcDst, n, pTable);
}

void ownsBitRevOut_32fc(const Nux32f* pSrc, Nux32f* pDst, int n, const Nux32s* pTable) {
    if (n < 8) {
        // Values 0 and N - 1 stay; for N = 4 values 1 and 2 change places.
        std::memcpy(pDst, pSrc, 8);
        std::memcpy(pDst + 2 * (n - 1), pSrc + 2 * (n - 1), 8);
        if (n == 4) {
            std::memcpy(pDst + 2, pSrc + 4, 8);
            std::memcpy(pDst + 4, pSrc + 2, 8);
        }
        return;
    }
    if (n >= kTiledMin) {
        if (aligned16(pSrc) && aligned16(pDst))
            tiledOut<true>(pSrc, pDst, n);
        else
            tiledOut<false>(pSrc, pDst, n);
        return;
    }
    bitRevOut(pSrc, pDst, n, pTable);
}

void ownsBitRev_32f_I(void* pData, int n, const Nux32s* pTable) {
    if (n < 4) return;
    if (n >= kTiledMin) {
        elements::tiled(static_cast<const char*>(pData), static_cast<char*>(pData), n);
        return;
    }
    char* L = static_cast<char*>(pData);
    char* U = L + 4 * std::ptrdiff_t(n / 2);
    walk(
        pTable,
        [&](std::ptrdiff_t i, std::ptrdiff_t j) {
            const __m128 li = load8(L + 8 * i), ui = load8(U + 8 * i);
            const __m128 lj = load8(L + 8 * j), uj = load8(U + 8 * j);
            const __m128 fromJ = _mm_unpacklo_ps(lj, uj), fromI = _mm_unpacklo_ps(li, ui);
            storeLo(L + 8 * i, fromJ);
            storeHi(U + 8 * i, fromJ);
            storeLo(L + 8 * j, fromI);
            storeHi(U + 8 * j, fromI);
        },
        [&](std::ptrdiff_t m) { swapBytes<4>(L + 8 * m + 4, U + 8 * m); });
}

void ownsBitRev_32f(const Nux32f* pSrc, Nux32f* pDst, int n, const Nux32s* pTable) {
    if (n < 8) {
        pDst[0] = pSrc[0];
        pDst[n - 1] = pSrc[n - 1];
        if (n == 4) {
            pDst[1] = pSrc[2];
            pDst[2] = pSrc[1];
        }
        return;
    }
    if (n >= kTiledMin) {
        elements::tiled(reinterpret_cast<const char*>(pSrc), reinterpret_cast<char*>(pDst), n);
        return;
    }
    const Nux32f* Ls = pSrc;
    const Nux32f* Us = pSrc + n / 2;
    Nux32f* Ld = pDst;
    Nux32f* Ud = pDst + n / 2;
    auto move = [&](std::ptrdiff_t i, std::ptrdiff_t j) {  // elements 2i, 2i + 1 of both halves to 2j
        const __m128 v = _mm_unpacklo_ps(load8(Ls + 2 * i), load8(Us + 2 * i));
        storeLo(Ld + 2 * j, v);
        storeHi(Ud + 2 * j, v);
    };
    walk(
        pTable,
        [&](std::ptrdiff_t i, std::ptrdiff_t j) {
            move(i, j);
            move(j, i);
        },
        [&](std::ptrdiff_t m) { move(m, m); });
}
