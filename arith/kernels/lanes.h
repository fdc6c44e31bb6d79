// The walk shared by the kernels whose 16-byte step works on independent
// lanes (absolute values, squares, bitwise operations, shifts): an operation
// on one register is applied to a whole vector.
//
//   head  elements one by one until the destination is 16-byte aligned
//         (skipped when the destination is not a multiple of the element
//         size: such a vector never becomes aligned and takes unaligned
//         stores throughout);
//   body  64 bytes per step, then one step of 32 and of 16 while they fit;
//         sources loaded aligned where their address allows;
//   tail  pieces of 8, 4, 2 and 1 bytes as the element width allows.
//
// Partial pieces are loaded into the low bytes of a zeroed register and only
// those bytes are stored, so nothing outside the vectors is read or written,
// and the lanes of a piece hold nothing but elements and zeros.  A source may
// be the destination itself (every piece is read before it is written).
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nuxs::arith {

template <std::size_t N>
inline __m128i loadPart(const unsigned char* p) {
    if constexpr (N == 16) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    } else if constexpr (N == 8) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    } else {
        static_assert(N == 1 || N == 2 || N == 4);
        std::uint32_t v = 0;
        std::memcpy(&v, p, N);
        return _mm_cvtsi32_si128(int(v));
    }
}

template <std::size_t N>
inline void storePart(unsigned char* p, __m128i v) {
    if constexpr (N == 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    } else if constexpr (N == 8) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    } else {
        const std::uint32_t w = std::uint32_t(_mm_cvtsi128_si32(v));
        std::memcpy(p, &w, N);
    }
}

template <bool Aligned>
inline __m128i load16(const unsigned char* p) {
    return Aligned ? _mm_load_si128(reinterpret_cast<const __m128i*>(p))
                   : _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
template <bool Aligned>
inline void store16(unsigned char* p, __m128i v) {
    Aligned ? _mm_store_si128(reinterpret_cast<__m128i*>(p), v) : _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

inline bool on16(const void* p) { return (std::uintptr_t(p) & 15) == 0; }

namespace detail {

// Body over n bytes (returns the bytes left, below 16).
template <bool AS, bool AD, class Op>
inline std::size_t body1(const unsigned char*& s, unsigned char*& d, std::size_t n, Op& op) {
    for (; n >= 64; n -= 64, s += 64, d += 64) {
        const __m128i r0 = op(load16<AS>(s)), r1 = op(load16<AS>(s + 16));
        const __m128i r2 = op(load16<AS>(s + 32)), r3 = op(load16<AS>(s + 48));
        store16<AD>(d, r0);
        store16<AD>(d + 16, r1);
        store16<AD>(d + 32, r2);
        store16<AD>(d + 48, r3);
    }
    if (n >= 32) {
        const __m128i r0 = op(load16<AS>(s)), r1 = op(load16<AS>(s + 16));
        store16<AD>(d, r0);
        store16<AD>(d + 16, r1);
        n -= 32, s += 32, d += 32;
    }
    if (n >= 16) {
        store16<AD>(d, op(load16<AS>(s)));
        n -= 16, s += 16, d += 16;
    }
    return n;
}

template <bool AA, bool AB, bool AD, class Op>
inline std::size_t body2(const unsigned char*& a, const unsigned char*& b, unsigned char*& d, std::size_t n, Op& op) {
    for (; n >= 64; n -= 64, a += 64, b += 64, d += 64) {
        const __m128i r0 = op(load16<AA>(a), load16<AB>(b));
        const __m128i r1 = op(load16<AA>(a + 16), load16<AB>(b + 16));
        const __m128i r2 = op(load16<AA>(a + 32), load16<AB>(b + 32));
        const __m128i r3 = op(load16<AA>(a + 48), load16<AB>(b + 48));
        store16<AD>(d, r0);
        store16<AD>(d + 16, r1);
        store16<AD>(d + 32, r2);
        store16<AD>(d + 48, r3);
    }
    if (n >= 32) {
        const __m128i r0 = op(load16<AA>(a), load16<AB>(b));
        const __m128i r1 = op(load16<AA>(a + 16), load16<AB>(b + 16));
        store16<AD>(d, r0);
        store16<AD>(d + 16, r1);
        n -= 32, a += 32, b += 32, d += 32;
    }
    if (n >= 16) {
        store16<AD>(d, op(load16<AA>(a), load16<AB>(b)));
        n -= 16, a += 16, b += 16, d += 16;
    }
    return n;
}

template <std::size_t N, std::size_t Elem, class Op>
inline void piece1(const unsigned char*& s, unsigned char*& d, std::size_t& n, Op& op) {
    if constexpr (N >= Elem) {
        if (n >= N) {
            storePart<N>(d, op(loadPart<N>(s)));
            s += N, d += N, n -= N;
        }
    }
}

template <std::size_t N, std::size_t Elem, class Op>
inline void piece2(const unsigned char*& a, const unsigned char*& b, unsigned char*& d, std::size_t& n, Op& op) {
    if constexpr (N >= Elem) {
        if (n >= N) {
            storePart<N>(d, op(loadPart<N>(a), loadPart<N>(b)));
            a += N, b += N, d += N, n -= N;
        }
    }
}

// Elements until the destination reaches a 16-byte boundary; false when it
// never can (an address that is not a multiple of the element size).
template <std::size_t Elem>
inline bool headBytes(const unsigned char* d, std::size_t n, std::size_t* head) {
    const std::size_t mis = std::uintptr_t(d) & 15;
    if (mis % Elem != 0) return false;
    std::size_t h = (16 - mis) & 15;
    *head = h < n ? h : n;
    return true;
}

}  // namespace detail

// dst[i] = op(src[i]) lane by lane, for len elements of Elem bytes.
template <std::size_t Elem, class Op>
inline void unary(const void* pSrc, void* pDst, std::size_t len, Op op) {
    const unsigned char* s = static_cast<const unsigned char*>(pSrc);
    unsigned char* d = static_cast<unsigned char*>(pDst);
    std::size_t n = len * Elem, head = 0;
    if (detail::headBytes<Elem>(d, n, &head)) {
        for (; head; head -= Elem, n -= Elem, s += Elem, d += Elem) storePart<Elem>(d, op(loadPart<Elem>(s)));
        n = on16(s) ? detail::body1<true, true>(s, d, n, op) : detail::body1<false, true>(s, d, n, op);
    } else {
        n = detail::body1<false, false>(s, d, n, op);
    }
    detail::piece1<8, Elem>(s, d, n, op);
    detail::piece1<4, Elem>(s, d, n, op);
    detail::piece1<2, Elem>(s, d, n, op);
    detail::piece1<1, Elem>(s, d, n, op);
}

// dst[i] = op(a[i], b[i]) lane by lane.
template <std::size_t Elem, class Op>
inline void binary(const void* pA, const void* pB, void* pDst, std::size_t len, Op op) {
    const unsigned char* a = static_cast<const unsigned char*>(pA);
    const unsigned char* b = static_cast<const unsigned char*>(pB);
    unsigned char* d = static_cast<unsigned char*>(pDst);
    std::size_t n = len * Elem, head = 0;
    if (detail::headBytes<Elem>(d, n, &head)) {
        for (; head; head -= Elem, n -= Elem, a += Elem, b += Elem, d += Elem)
            storePart<Elem>(d, op(loadPart<Elem>(a), loadPart<Elem>(b)));
        if (on16(a))
            n = on16(b) ? detail::body2<true, true, true>(a, b, d, n, op) : detail::body2<true, false, true>(a, b, d, n, op);
        else
            n = on16(b) ? detail::body2<false, true, true>(a, b, d, n, op) : detail::body2<false, false, true>(a, b, d, n, op);
    } else {
        n = detail::body2<false, false, false>(a, b, d, n, op);
    }
    detail::piece2<8, Elem>(a, b, d, n, op);
    detail::piece2<4, Elem>(a, b, d, n, op);
    detail::piece2<2, Elem>(a, b, d, n, op);
    detail::piece2<1, Elem>(a, b, d, n, op);
}

// Float views of an integer register, for the floating-point lane operations.
inline __m128 asPs(__m128i v) { return _mm_castsi128_ps(v); }
inline __m128d asPd(__m128i v) { return _mm_castsi128_pd(v); }
inline __m128i asSi(__m128 v) { return _mm_castps_si128(v); }
inline __m128i asSi(__m128d v) { return _mm_castpd_si128(v); }

}  // namespace nuxs::arith
