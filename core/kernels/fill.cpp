// Zero and fill kernels.  One body serves every element width: the element
// is replicated into a 16-byte pattern, and a store at byte offset o of the
// vector takes the pattern rotated by o (the element width divides 16), so
// unaligned heads and overlapping tails write the same bytes as a plain
// element loop.
#include <emmintrin.h>

#include <cstring>

#include "core/own.h"

namespace {

using u8 = unsigned char;

constexpr std::size_t kStreamAboveBytes = 0x80000;  // 512 KB: non-temporal stores above this

struct Pattern {
    alignas(16) u8 b[32];  // the 16-byte pattern twice, so b + r is a rotation by r
    __m128i at(std::size_t offset) const {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + (offset & 15)));
    }
};

inline Pattern makePattern(const void* elem, std::size_t width) {
    Pattern p;
    for (std::size_t i = 0; i < 32; i += width) std::memcpy(p.b + i, elem, width);
    return p;
}

inline void fillSmall(const Pattern& p, u8* d, std::size_t n) {
    // n < 16: two overlapping stores of 8 or 4 bytes, or single bytes.
    if (n >= 8) {
        std::memcpy(d + n - 8, p.b + ((n - 8) & 15), 8);
        if (n > 8) std::memcpy(d, p.b, 8);
    } else if (n >= 4) {
        std::memcpy(d + n - 4, p.b + ((n - 4) & 15), 4);
        if (n > 4) std::memcpy(d, p.b, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i) d[i] = p.b[i & 15];
    }
}

void fill(const Pattern& p, void* pDst, std::size_t n) {
    u8* d = static_cast<u8*>(pDst);
    if (n < 16) {
        fillSmall(p, d, n);
        return;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), p.at(0));
    std::size_t o = 16 - (std::uintptr_t(d) & 15);  // first 16-byte boundary above the start
    const __m128i v = p.at(o);
    std::size_t r = n - o;
    if (r > kStreamAboveBytes) {
        for (; r >= 16; r -= 16, o += 16) _mm_stream_si128(reinterpret_cast<__m128i*>(d + o), v);
        _mm_sfence();
    } else {
        for (; r >= 64; r -= 64, o += 64) {
            __m128i* q = reinterpret_cast<__m128i*>(d + o);
            _mm_store_si128(q, v);
            _mm_store_si128(q + 1, v);
            _mm_store_si128(q + 2, v);
            _mm_store_si128(q + 3, v);
        }
        for (; r >= 16; r -= 16, o += 16) _mm_store_si128(reinterpret_cast<__m128i*>(d + o), v);
    }
    // The last 0..15 bytes: one unaligned store that ends at the end (n >= 16).
    if (r) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16), p.at(n - 16));
}

}  // namespace

void* ownsZero_8u(void* pDst, std::size_t n) {
    static const Pattern zero = {};
    fill(zero, pDst, n);
    return pDst;
}

void* ownsSet_8u(Nux8u val, void* pDst, std::size_t n) {
    fill(makePattern(&val, 1), pDst, n);
    return pDst;
}

void* ownsSet_16s(Nux16u val, void* pDst, std::size_t n) {
    fill(makePattern(&val, 2), pDst, n * 2);
    return pDst;
}

void* ownsSet_32s(Nux32u val, void* pDst, std::size_t n) {
    fill(makePattern(&val, 4), pDst, n * 4);
    return pDst;
}

void* ownsSet_64s(Nux64u val, void* pDst, std::size_t n) {
    fill(makePattern(&val, 8), pDst, n * 8);
    return pDst;
}

void* ownsSet_64sc(Nux64u lo, Nux64u hi, void* pDst, std::size_t n) {
    const Nux64u both[2] = {lo, hi};
    fill(makePattern(both, 16), pDst, n * 16);
    return pDst;
}
