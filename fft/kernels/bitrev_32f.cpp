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
#include "fft/kernels/bit_tiles.h"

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

// Long vectors are permuted in 32 x 32 tiles (fft/kernels/bit_tiles.h)
// instead of by the table, for the cache's sake.  The result is the
// permutation the table describes.
constexpr std::ptrdiff_t kTiledMin = std::ptrdiff_t(1) << 12;
constexpr int kTileBits = 5;
constexpr int kTile = 1 << kTileBits;
constexpr nuxs::fft::tiles::Rev<kTileBits> kRev{};

// A permutation into a distinct vector of at least this many bytes streams
// its stores: the next pass reads the vector from memory in any case, and
// the stores no longer fetch the lines they overwrite.
constexpr std::ptrdiff_t kStreamFromBitRevBytes = std::ptrdiff_t(1) << 22;

// Complex values: within a tile, rows a and a + 16 land side by side, and the
// neighbours c, c + 1 of a row land in rows rev(c) and rev(c) + 16: 2 x 2
// blocks of 16-byte moves, a destination row at a time.
template <nuxs::simd::Store M>
void tiledC(const float* s, float* d, std::ptrdiff_t n) {
    constexpr bool Aligned = M != nuxs::simd::Store::Unaligned;
    constexpr int half = kTile / 2;
    constexpr std::ptrdiff_t ss = 2 * kTile;  // floats of a packed tile row
    auto copy = [](const char* src, std::ptrdiff_t rowBytes, void* tile) {
        auto* t = static_cast<float*>(tile);
        for (int a = 0; a < kTile; ++a)
            for (int k = 0; k < ss; k += 4)
                _mm_store_ps(t + ss * a + k,
                             nuxs::simd::load<Aligned>(reinterpret_cast<const float*>(src + a * rowBytes) + k));
    };
    auto move = [](const void* tile, char* dst, std::ptrdiff_t rowBytes) {
        const auto* t = static_cast<const float*>(tile);
        for (int c = 0; c < kTile; c += 2) {
            auto* lo = reinterpret_cast<float*>(dst + kRev.v[c] * rowBytes);
            auto* hi = reinterpret_cast<float*>(dst + (kRev.v[c] + half) * rowBytes);
            for (int a = 0; a < half; ++a) {
                const __m128 u = _mm_load_ps(t + a * ss + 2 * c), w = _mm_load_ps(t + (a + half) * ss + 2 * c);
                nuxs::simd::store<M>(lo + 2 * kRev.v[a], _mm_movelh_ps(u, w));
                nuxs::simd::store<M>(hi + 2 * kRev.v[a], _mm_movehl_ps(w, u));
            }
        }
    };
    nuxs::fft::tiles::permute<kTileBits, 8>(reinterpret_cast<const char*>(s), reinterpret_cast<char*>(d), n, copy,
                                            move);
    if constexpr (M == nuxs::simd::Store::Stream) _mm_sfence();
}

// 32-bit elements: rows A, A + 16, A + 8, A + 24 of a tile land side by
// side and the neighbours c..c + 3 of a row land in rows rev(c), rev(c) + 16,
// rev(c) + 8, rev(c) + 24: 4 x 4 transposes.
void tiledElements(const void* s, void* d, std::ptrdiff_t n) {
    constexpr int h = kTile / 2, q = kTile / 4;
    auto copy = [](const char* src, std::ptrdiff_t rowBytes, void* tile) {
        auto* t = static_cast<float*>(tile);
        for (int a = 0; a < kTile; ++a)
            for (int k = 0; k < kTile; k += 4)
                _mm_store_ps(t + kTile * a + k, _mm_loadu_ps(reinterpret_cast<const float*>(src + a * rowBytes) + k));
    };
    auto move = [](const void* tile, char* dst, std::ptrdiff_t rowBytes) {
        const auto* t = static_cast<const float*>(tile);
        for (int c = 0; c < kTile; c += 4) {
            const int rc = kRev.v[c];
            auto* d0 = reinterpret_cast<float*>(dst + rc * rowBytes);
            auto* d1 = reinterpret_cast<float*>(dst + (rc + h) * rowBytes);
            auto* d2 = reinterpret_cast<float*>(dst + (rc + q) * rowBytes);
            auto* d3 = reinterpret_cast<float*>(dst + (rc + h + q) * rowBytes);
            for (int k = 0; k < kTile; k += 4) {
                const int a = kRev.v[k];
                __m128 v0 = _mm_load_ps(t + kTile * a + c), v1 = _mm_load_ps(t + kTile * (a + h) + c);
                __m128 v2 = _mm_load_ps(t + kTile * (a + q) + c), v3 = _mm_load_ps(t + kTile * (a + h + q) + c);
                _MM_TRANSPOSE4_PS(v0, v1, v2, v3);
                _mm_storeu_ps(d0 + k, v0);
                _mm_storeu_ps(d1 + k, v1);
                _mm_storeu_ps(d2 + k, v2);
                _mm_storeu_ps(d3 + k, v3);
            }
        }
    };
    nuxs::fft::tiles::permute<kTileBits, 4>(static_cast<const char*>(s), static_cast<char*>(d), n, copy, move);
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
            tiledC<nuxs::simd::Store::Aligned>(pSrcDst, pSrcDst, n);
        else
            tiledC<nuxs::simd::Store::Unaligned>(pSrcDst, pSrcDst, n);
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
        using nuxs::simd::Store;
        const Store m = nuxs::simd::pickStore(aligned16(pSrc) && aligned16(pDst), 8 * std::ptrdiff_t(n) >= kStreamFromBitRevBytes);
        nuxs::simd::withStore(m, [&](auto kind) { tiledC<decltype(kind)::value>(pSrc, pDst, n); });
        return;
    }
    bitRevOut(pSrc, pDst, n, pTable);
}

void ownsBitRev_32f_I(void* pData, int n, const Nux32s* pTable) {
    if (n < 4) return;
    if (n >= kTiledMin) {
        tiledElements(pData, pData, n);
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
        tiledElements(pSrc, pDst, n);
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
