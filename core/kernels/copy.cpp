// Byte copy and move kernels.
#include <emmintrin.h>

#include <cstring>

#include "core/own.h"

namespace {

using u8 = unsigned char;

constexpr std::size_t kStreamFromBytes = 0x80000;  // 512 KB: bypass the cache from here on
constexpr std::size_t kReadAhead = 0x40000;   // streamed in 256 KB blocks

inline __m128i loadu(const u8* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline __m128i loada(const u8* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
inline void storeu(u8* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline void storea(u8* p, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }

template <std::size_t N>
inline void piece(const u8* s, u8* d) {
    u8 t[N];
    std::memcpy(t, s, N);
    std::memcpy(d, t, N);
}

// Fewer than 64 bytes of a non-overlapping copy.
inline void copySmall(const u8* s, u8* d, std::size_t n) {
    if (n < 4) {
        for (std::size_t i = n; i-- > 0;) d[i] = s[i];
        return;
    }
    while (n >= 8) {
        piece<8>(s, d);
        s += 8, d += 8, n -= 8;
    }
    if (n == 4) {
        piece<4>(s, d);
    } else if (n > 4) {
        std::uint32_t a, b;  // both halves read before either is written
        std::memcpy(&a, s, 4);
        std::memcpy(&b, s + n - 4, 4);
        std::memcpy(d, &a, 4);
        std::memcpy(d + n - 4, &b, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i) d[i] = s[i];
    }
}

// The bytes a block loop left after its first done.
inline void copyRest(const u8* s, u8* d, std::size_t n, std::size_t done) {
    if (n - done) copySmall(s + done, d + done, n - done);
}

// 64-byte blocks into an aligned destination.
template <bool AlignedSrc>
inline std::size_t copyBlocks64(const u8* s, u8* d, std::size_t n) {
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        __m128i a = AlignedSrc ? loada(s + i) : loadu(s + i);
        __m128i b = AlignedSrc ? loada(s + i + 16) : loadu(s + i + 16);
        __m128i c = AlignedSrc ? loada(s + i + 32) : loadu(s + i + 32);
        __m128i e = AlignedSrc ? loada(s + i + 48) : loadu(s + i + 48);
        storea(d + i, a);
        storea(d + i + 16, b);
        storea(d + i + 32, c);
        storea(d + i + 48, e);
    }
    return i;
}

// 128-byte blocks (eight registers loaded, then stored), aligned both sides.
inline std::size_t copyBlocks128(const u8* s, u8* d, std::size_t n) {
    std::size_t i = 0;
    for (; i + 128 <= n; i += 128) {
        __m128i r[8];
        for (int k = 0; k < 8; ++k) r[k] = loada(s + i + 16 * k);
        for (int k = 0; k < 8; ++k) storea(d + i + 16 * k, r[k]);
    }
    return i;
}

// Cache-bypassing copy into an aligned destination; touches each 128-byte
// line of the next 256 KB of source first so that the loads stream.
inline void copyStream(const u8* s, u8* d, std::size_t n) {
    while (n >= kReadAhead) {
        volatile u8 sink;
        for (std::size_t k = 0; k < kReadAhead; k += 128) sink = s[k];
        (void)sink;
        for (std::size_t k = 0; k < kReadAhead; k += 16)
            _mm_stream_si128(reinterpret_cast<__m128i*>(d + k), loadu(s + k));
        s += kReadAhead, d += kReadAhead, n -= kReadAhead;
    }
    std::size_t k = 0;
    for (; k + 16 <= n; k += 16) _mm_stream_si128(reinterpret_cast<__m128i*>(d + k), loadu(s + k));
    _mm_sfence();
    copyRest(s, d, n, k);
}

void copyForward(const u8* s, u8* d, std::size_t n);

}  // namespace

void* ownsCopy_8u(const void* pSrc, void* pDst, std::size_t n) {
    const u8* s = static_cast<const u8*>(pSrc);
    u8* d = static_cast<u8*>(pDst);
    // Overlapping ranges (callers rely on a destination below the source) go
    // to the move kernel, which reads every piece before writing it.
    if (d < s + n && s < d + n) {
        ownsMove_8u(s, d, n);
        return pDst;
    }
    copyForward(s, d, n);
    return pDst;
}

namespace {

void copyForward(const u8* s, u8* d, std::size_t n) {
    if (n < 64) {
        copySmall(s, d, n);
        return;
    }
    if (std::uintptr_t(d) & 15) {
        storeu(d, loadu(s));
        const std::size_t step = 16 - (std::uintptr_t(d) & 15);
        s += step, d += step, n -= step;
        if (n < 64)
            copySmall(s, d, n);
        else if ((std::uintptr_t(s) & 15) == 0)
            copyRest(s, d, n, copyBlocks64<true>(s, d, n));
        else if (n >= kStreamFromBytes)
            copyStream(s, d, n);
        else
            copyRest(s, d, n, copyBlocks64<false>(s, d, n));
    } else if (n >= kStreamFromBytes) {
        copyStream(s, d, n);
    } else if ((std::uintptr_t(s) & 15) == 0) {
        copyRest(s, d, n, n <= 1024 ? copyBlocks64<true>(s, d, n) : copyBlocks128(s, d, n));
    } else {
        copyRest(s, d, n, copyBlocks64<false>(s, d, n));
    }
}

// Pieces of 16, 8, 4 and 1 bytes going up (each read before it is written).
inline void moveUpTail(const u8* s, u8* d, std::size_t n) {
    if (n & 32) { __m128i a = loadu(s), b = loadu(s + 16); storeu(d, a); storeu(d + 16, b); s += 32, d += 32; }
    if (n & 16) { storeu(d, loadu(s)); s += 16, d += 16; }
    if (n & 8) { piece<8>(s, d); s += 8, d += 8; }
    if (n & 4) { piece<4>(s, d); s += 4, d += 4; }
    for (std::size_t i = 0; i < (n & 3); ++i) d[i] = s[i];
}

// The same going down: s and d point one past the end.
inline void moveDownTail(const u8* s, u8* d, std::size_t n) {
    if (n & 32) { s -= 32, d -= 32; __m128i a = loadu(s), b = loadu(s + 16); storeu(d, a); storeu(d + 16, b); }
    if (n & 16) { s -= 16, d -= 16; storeu(d, loadu(s)); }
    if (n & 8) { s -= 8, d -= 8; piece<8>(s, d); }
    if (n & 4) { s -= 4, d -= 4; piece<4>(s, d); }
    for (std::size_t i = 0; i < (n & 3); ++i) { --s, --d; *d = *s; }
}

}  // namespace

void ownsMove_8u(const void* pSrc, void* pDst, std::size_t n) {
    const u8* s = static_cast<const u8*>(pSrc);
    u8* d = static_cast<u8*>(pDst);
    if (d == s) return;
    if (d < s) {
        if (n >= 64) {
            const std::size_t head = (16 - (std::uintptr_t(d) & 15)) & 15;
            moveUpTail(s, d, head);
            s += head, d += head, n -= head;
            for (; n >= 32; n -= 32, s += 32, d += 32) {
                __m128i a = loadu(s), b = loadu(s + 16);
                storea(d, a);
                storea(d + 16, b);
            }
        }
        moveUpTail(s, d, n);
    } else {
        s += n, d += n;
        if (n >= 64) {
            const std::size_t head = std::uintptr_t(d) & 15;
            moveDownTail(s, d, head);
            s -= head, d -= head, n -= head;
            for (; n >= 32; n -= 32) {
                s -= 32, d -= 32;
                __m128i a = loadu(s), b = loadu(s + 16);
                storea(d, a);
                storea(d + 16, b);
            }
        }
        moveDownTail(s, d, n);
    }
}
