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
// cache's sake: with x = a*2^(n-3) + b*8 + c (a, c three bits each) the
// reversal sends in[a][b][c] to out[rev c][rev b][rev a], so the 8 x 8 tile
// of one b reads eight 64-byte rows and writes eight whole rows of tile
// rev(b).  Within a tile, rows a and a + 4 land side by side, and the
// neighbours c, c + 1 of a row land in rows rev(c) and rev(c) + 4: 2 x 2
// blocks of 16-byte moves.  The result is the permutation the table
// describes.
constexpr int kTileBits = 3;
constexpr std::ptrdiff_t kTiledMin = std::ptrdiff_t(1) << 12;

// Tile at src (row stride ss floats) -> tile at dst (row stride ds floats),
// transposed with reversed row and column indices.
template <bool Aligned>
inline void moveTile(const float* src, std::ptrdiff_t ss, float* dst, std::ptrdiff_t ds) {
    static constexpr int rev3[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    using nuxs::simd::load;
    using nuxs::simd::store;
    for (int a = 0; a < 4; ++a)
        for (int c = 0; c < 8; c += 2) {
            const __m128 lo = load<Aligned>(src + a * ss + 2 * c), hi = load<Aligned>(src + (a + 4) * ss + 2 * c);
            store<Aligned>(dst + rev3[c] * ds + 2 * rev3[a], _mm_movelh_ps(lo, hi));
            store<Aligned>(dst + (rev3[c] + 4) * ds + 2 * rev3[a], _mm_movehl_ps(hi, lo));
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
    for (int a = 0; a < 8; ++a)
        for (int k = 0; k < 16; k += 4) _mm_store_ps(tile + 16 * a + k, nuxs::simd::load<Aligned>(src + a * row + k));
}

template <bool Aligned>
void tiledOut(const float* s, float* d, std::ptrdiff_t n) {
    const int mid = qsLog2(n) - 2 * kTileBits;
    const std::ptrdiff_t row = 2 * (n >> kTileBits);  // floats between rows a (or rev c)
    alignas(16) float t0[128], t1[128];
    forTiles(mid, [&](std::ptrdiff_t b, std::ptrdiff_t r) {
        if (r < b) return;
        copyTile<Aligned>(s + 16 * b, row, t0);
        if (r != b) {
            copyTile<Aligned>(s + 16 * r, row, t1);
            moveTile<Aligned>(t1, 16, d + 16 * b, row);
        }
        moveTile<Aligned>(t0, 16, d + 16 * r, row);
    });
}

template <bool Aligned>
void tiledInPlace(float* p, std::ptrdiff_t n) {
    const int mid = qsLog2(n) - 2 * kTileBits;
    const std::ptrdiff_t row = 2 * (n >> kTileBits);
    alignas(16) float t0[128], t1[128];
    auto copyIn = [&](const float* src, float* tile) { copyTile<Aligned>(src, row, tile); };
    forTiles(mid, [&](std::ptrdiff_t b, std::ptrdiff_t r) {
        if (r < b) return;  // the pair was exchanged at its smaller index
        copyIn(p + 16 * b, t0);
        if (r != b) {
            copyIn(p + 16 * r, t1);
            moveTile<Aligned>(t1, 16, p + 16 * b, row);
        }
        moveTile<Aligned>(t0, 16, p + 16 * r, row);
    });
}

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
