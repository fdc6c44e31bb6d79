// The down- and up-sampling kernels, one body per element width.
//
// Down-sampling gathers 16 bytes of outputs per step (from elements f apart,
// or for factor 2 from two 16-byte source vectors by one shuffle) and
// stores them on 16-byte boundaries once single elements have brought the
// destination there.  A step runs only while the remaining span covers
// every source element it reads.  Up-sampling by 2 interleaves source
// vectors with zeros; larger factors zero 16 KB of source's worth of
// output and then store the source elements into it at stride f.
#include <emmintrin.h>

#include <cstring>
#include <type_traits>

#include "utils/kernels/sample.h"

namespace nuxs::utils {
namespace {

using u8 = unsigned char;

inline __m128i load32(const u8* p) {
    int v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}
inline __m128i load64(const u8* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
inline __m128i load128(const u8* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
template <bool Aligned>
inline void store128(u8* p, __m128i v) {
    if constexpr (Aligned) _mm_store_si128(reinterpret_cast<__m128i*>(p), v);
    else _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// 16 / W elements, `stride` bytes apart.
template <std::size_t W>
inline __m128i gather(const u8* s, std::size_t stride) {
    if constexpr (W == 2) {
        __m128i v = _mm_setzero_si128();
        const auto at = [&](std::size_t k) {
            Nux16u e;
            std::memcpy(&e, s + k * stride, 2);
            return int(e);
        };
        v = _mm_insert_epi16(v, at(0), 0);
        v = _mm_insert_epi16(v, at(1), 1);
        v = _mm_insert_epi16(v, at(2), 2);
        v = _mm_insert_epi16(v, at(3), 3);
        v = _mm_insert_epi16(v, at(4), 4);
        v = _mm_insert_epi16(v, at(5), 5);
        v = _mm_insert_epi16(v, at(6), 6);
        return _mm_insert_epi16(v, at(7), 7);
    } else if constexpr (W == 4) {
        const __m128i ab = _mm_unpacklo_epi32(load32(s), load32(s + stride));
        const __m128i cd = _mm_unpacklo_epi32(load32(s + 2 * stride), load32(s + 3 * stride));
        return _mm_unpacklo_epi64(ab, cd);
    } else if constexpr (W == 8) {
        return _mm_unpacklo_epi64(load64(s), load64(s + stride));
    } else {
        return load128(s);
    }
}

// The even elements of 32 source bytes (W < 16).
template <std::size_t W>
inline __m128i evens(const u8* s) {
    const __m128i a = load128(s), b = load128(s + 16);
    if constexpr (W == 2) {
        const auto low = [](__m128i v) { return _mm_srai_epi32(_mm_slli_epi32(v, 16), 16); };
        return _mm_packs_epi32(low(a), low(b));  // exact: every lane is a sign-extended 16-bit value
    } else if constexpr (W == 4) {
        return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
    } else {
        return _mm_unpacklo_epi64(a, b);
    }
}

// Every third element of 48 source bytes (W = 4: 12 elements, W = 8: 6),
// by two shuffles (W = 4) or one (W = 8).
template <std::size_t W>
inline __m128i thirds(const u8* s) {
    if constexpr (W == 4) {
        const __m128 a = _mm_loadu_ps(reinterpret_cast<const float*>(s));
        const __m128 b = _mm_loadu_ps(reinterpret_cast<const float*>(s + 16));
        const __m128 c = _mm_loadu_ps(reinterpret_cast<const float*>(s + 32));
        const __m128 bc = _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 0, 0, 2));            // s6 . . s9
        return _mm_castps_si128(_mm_shuffle_ps(a, bc, _MM_SHUFFLE(3, 0, 3, 0)));  // s0 s3 s6 s9
    } else {
        const __m128d a = _mm_loadu_pd(reinterpret_cast<const double*>(s));
        const __m128d b = _mm_loadu_pd(reinterpret_cast<const double*>(s + 16));
        return _mm_castpd_si128(_mm_shuffle_pd(a, b, 2));  // s0 s3
    }
}

// Up-sampling by 3 of 16 source bytes (W = 4 or 8) at phase P: three
// output vectors, lane t of vector q holding source element (4q + t - P) / 3
// (W = 4; 2q + t for W = 8) where that divides, else zero.
template <std::size_t W, int P, int Q>
struct UpThree {
    static constexpr int kLanes = int(16 / W);
    static constexpr int source(int t) {
        const int g = kLanes * Q + t - P;
        return g >= 0 && g % 3 == 0 ? g / 3 : -1;
    }
    static __m128i out(__m128i v) {
        if constexpr (W == 4) {
            constexpr int imm = _MM_SHUFFLE(source(3) < 0 ? 0 : source(3), source(2) < 0 ? 0 : source(2),
                                            source(1) < 0 ? 0 : source(1), source(0) < 0 ? 0 : source(0));
            const __m128i keep = _mm_setr_epi32(source(0) < 0 ? 0 : -1, source(1) < 0 ? 0 : -1,
                                                source(2) < 0 ? 0 : -1, source(3) < 0 ? 0 : -1);
            return _mm_and_si128(_mm_shuffle_epi32(v, imm), keep);
        } else {
            constexpr int imm = (source(0) < 0 ? 0 : source(0)) | (source(1) < 0 ? 0 : source(1)) << 1;
            const __m128i keep = _mm_set_epi64x(source(1) < 0 ? 0 : -1, source(0) < 0 ? 0 : -1);
            const __m128d d = _mm_castsi128_pd(v);
            return _mm_and_si128(_mm_castpd_si128(_mm_shuffle_pd(d, d, imm)), keep);
        }
    }
};

template <std::size_t W, int P>
std::size_t up3(const u8* s, u8* d, std::size_t n) {
    constexpr std::size_t K = 16 / W;
    std::size_t i = 0;
    for (; i + K <= n; i += K) {
        const __m128i v = load128(s + i * W);
        u8* const o = d + 3 * i * W;
        store128<false>(o, UpThree<W, P, 0>::out(v));
        store128<false>(o + 16, UpThree<W, P, 1>::out(v));
        store128<false>(o + 32, UpThree<W, P, 2>::out(v));
    }
    return i;
}

// Each element of v followed (Low) or preceded (!Low) by a zero element.
template <std::size_t W, bool Low>
inline void interleave(__m128i v, __m128i& lo, __m128i& hi) {
    const __m128i z = _mm_setzero_si128();
    const __m128i a = Low ? v : z, b = Low ? z : v;
    if constexpr (W == 2) lo = _mm_unpacklo_epi16(a, b), hi = _mm_unpackhi_epi16(a, b);
    else if constexpr (W == 4) lo = _mm_unpacklo_epi32(a, b), hi = _mm_unpackhi_epi32(a, b);
    else lo = _mm_unpacklo_epi64(a, b), hi = _mm_unpackhi_epi64(a, b);
}

template <std::size_t W, bool Low>
void up2(const u8* s, u8* d, std::size_t n) {
    std::size_t i = 0;
    if constexpr (W < 16) {
        constexpr std::size_t K = 16 / W;
        for (; i + K <= n; i += K) {
            __m128i lo, hi;
            interleave<W, Low>(load128(s + i * W), lo, hi);
            store128<false>(d + 2 * i * W, lo);
            store128<false>(d + 2 * i * W + 16, hi);
        }
    }
    static constexpr u8 kZero[W] = {};
    for (; i < n; ++i) {
        std::memcpy(d + (2 * i + (Low ? 0 : 1)) * W, s + i * W, W);
        std::memcpy(d + (2 * i + (Low ? 1 : 0)) * W, kZero, W);
    }
}

}  // namespace

template <std::size_t W>
std::size_t sampleDown(const void* src, void* dst, std::int64_t& span, std::int64_t f) {
    constexpr std::size_t K = 16 / W;
    // The span in a local: stores through the vector types may alias any
    // memory, so one reached through the reference would be reloaded and
    // stored at every step.
    std::int64_t r = span;
    const u8* const s = static_cast<const u8*>(src);
    u8* const d = static_cast<u8*>(dst);
    std::size_t out = 0;
    std::int64_t pos = 0;  // the source element of the next output
    const auto one = [&] {
        std::memcpy(d + out * W, s + std::size_t(pos) * W, W);
        ++out, pos += f, r -= f;
    };
    if (std::uintptr_t(d) % W == 0)
        while (r > 0 && (std::uintptr_t(d + out * W) & 15) != 0) one();
    const auto blocks = [&](auto aligned) {
        constexpr bool A = decltype(aligned)::value;
        if (f == 2 && W < 16) {
            for (; r >= std::int64_t(2 * K); out += K, pos += 2 * K, r -= 2 * K)
                store128<A>(d + out * W, evens<W>(s + std::size_t(pos) * W));
        } else if (f == 3 && (W == 4 || W == 8)) {
            for (; r >= std::int64_t(6 * K); out += 2 * K, pos += 6 * K, r -= 6 * K) {
                const __m128i a = thirds<W>(s + std::size_t(pos) * W), b = thirds<W>(s + std::size_t(pos + 3 * K) * W);
                store128<A>(d + out * W, a);
                store128<A>(d + (out + K) * W, b);
            }
            for (; r >= std::int64_t(3 * K); out += K, pos += 3 * K, r -= 3 * K)
                store128<A>(d + out * W, thirds<W>(s + std::size_t(pos) * W));
        } else {
            const std::int64_t reach = std::int64_t(K - 1) * f, step = std::int64_t(K) * f;
            for (; r > reach; out += K, pos += step, r -= step)
                store128<A>(d + out * W, gather<W>(s + std::size_t(pos) * W, std::size_t(f) * W));
        }
    };
    if ((std::uintptr_t(d + out * W) & 15) == 0) blocks(std::true_type{});
    else blocks(std::false_type{});
    while (r > 0) one();
    span = r;
    return out;
}

template <std::size_t W>
void sampleUp(const void* src, void* dst, std::size_t n, std::size_t f, std::size_t phase) {
    const u8* const s = static_cast<const u8*>(src);
    u8* const d = static_cast<u8*>(dst);
    if (f == 2) {
        if (phase == 0) up2<W, true>(s, d, n);
        else up2<W, false>(s, d, n);
        return;
    }
    std::size_t start = 0;
    if constexpr (W == 4 || W == 8) {
        // Factor 3 in one pass: each source vector gives three output vectors.
        if (f == 3) {
            start = phase == 0 ? up3<W, 0>(s, d, n) : phase == 1 ? up3<W, 1>(s, d, n) : up3<W, 2>(s, d, n);
            if (start == n) return;
        }
    }
    // Blocks of 16 KB of source: their output is zeroed while the source
    // block is still in the cache for the stores that follow.
    constexpr std::size_t kBlock = 16384 / W;
    for (; start < n; start += kBlock) {
        const std::size_t len = n - start < kBlock ? n - start : kBlock;
        u8* const out = d + start * f * W;
        ownsZero_8u(out, len * f * W);
        const u8* const in = s + start * W;
        for (std::size_t i = 0; i < len; ++i) std::memcpy(out + (i * f + phase) * W, in + i * W, W);
    }
}

template std::size_t sampleDown<2>(const void*, void*, std::int64_t&, std::int64_t);
template std::size_t sampleDown<4>(const void*, void*, std::int64_t&, std::int64_t);
template std::size_t sampleDown<8>(const void*, void*, std::int64_t&, std::int64_t);
template std::size_t sampleDown<16>(const void*, void*, std::int64_t&, std::int64_t);
template void sampleUp<2>(const void*, void*, std::size_t, std::size_t, std::size_t);
template void sampleUp<4>(const void*, void*, std::size_t, std::size_t, std::size_t);
template void sampleUp<8>(const void*, void*, std::size_t, std::size_t, std::size_t);
template void sampleUp<16>(const void*, void*, std::size_t, std::size_t, std::size_t);

}  // namespace nuxs::utils
