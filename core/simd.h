// The SSE2/SSE3 vocabulary of every family's kernels and the two loop shapes
// they are written in.  Which shape a new kernel uses:
//
//   kernel                                        shape
//   -------------------------------------------   ------------------------------
//   element-wise over float or double scalars     simd::map: the kernel supplies
//   (real or complex, K scalars per element),     elem() for one element and
//   same type in and out, one register in and     vec() for one register; map
//   one register out per operand                  picks loads, stores, head, tail
//
//   anything else element-wise: a change of       simd::forEach: the kernel
//   type, several registers per block, integer    supplies element(i) and
//   lanes, gathers, split complex parts           block(tag, i), which stores
//                                                 with the kind its tag names
//
//   integer add, subtract and multiply with a     arith's integer walk (run in
//   scale factor (operands that are vectors or    arith/kernels/int_loop.h), which
//   repeated constants)                           keeps its lead-in unit and short
//                                                 groups, with core's store kinds
//
// Both shapes run the element route below a threshold and for the head and
// tail, so the element route must give the same bits as the vector route:
// the route never shows in the results.
#pragma once

#include <emmintrin.h>
#include <pmmintrin.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace nuxs::simd {

// ---- loads and stores -----------------------------------------------------
template <bool Aligned> inline __m128 load(const float* p) { return Aligned ? _mm_load_ps(p) : _mm_loadu_ps(p); }
template <bool Aligned> inline __m128d load(const double* p) { return Aligned ? _mm_load_pd(p) : _mm_loadu_pd(p); }
template <bool Aligned> inline __m128i load(const void* p) {
    return Aligned ? _mm_load_si128(static_cast<const __m128i*>(p)) : _mm_loadu_si128(static_cast<const __m128i*>(p));
}
template <bool Aligned> inline void store(float* p, __m128 v) { Aligned ? _mm_store_ps(p, v) : _mm_storeu_ps(p, v); }
template <bool Aligned> inline void store(double* p, __m128d v) { Aligned ? _mm_store_pd(p, v) : _mm_storeu_pd(p, v); }
template <bool Aligned> inline void store(void* p, __m128i v) {
    Aligned ? _mm_store_si128(static_cast<__m128i*>(p), v) : _mm_storeu_si128(static_cast<__m128i*>(p), v);
}

inline bool aligned16(const void* p) { return (std::uintptr_t(p) & 15) == 0; }

// ---- store kinds ------------------------------------------------------------
// Streamed (non-temporal) stores need an aligned destination and an _mm_sfence
// after the last of them; the loop shapes below issue it.  A kernel's
// streaming threshold is a named constant of that kernel, spelled by what it
// compares: kStreamAbove<What> streams when more than that many elements
// (kStreamAbove<What>Blocks: blocks, ...Bytes: bytes) remain, and
// kStreamFrom<What>Bytes from that many bytes on.
enum class Store { Unaligned, Aligned, Stream };
template <Store M>
using StoreTag = std::integral_constant<Store, M>;

template <Store M> inline void store(float* p, __m128 v) {
    if constexpr (M == Store::Stream) _mm_stream_ps(p, v);
    else store<M == Store::Aligned>(p, v);
}
template <Store M> inline void store(double* p, __m128d v) {
    if constexpr (M == Store::Stream) _mm_stream_pd(p, v);
    else store<M == Store::Aligned>(p, v);
}
template <Store M> inline void store(void* p, __m128i v) {
    if constexpr (M == Store::Stream) _mm_stream_si128(static_cast<__m128i*>(p), v);
    else store<M == Store::Aligned>(p, v);
}

// The kind of a call's block stores: unaligned for a destination the head
// could not align, streamed for a large result that does not overwrite a
// source, aligned otherwise.
constexpr Store pickStore(bool dstAligned, bool stream) {
    return !dstAligned ? Store::Unaligned : stream ? Store::Stream : Store::Aligned;
}

// Calls f(std::bool_constant<b>{}): a runtime flag made a template argument
// once per call, outside the loop.
template <class F>
inline void withFlag(bool b, F&& f) {
    if (b) f(std::true_type{});
    else f(std::false_type{});
}

// Calls f(StoreTag<m>{}).
template <class F>
inline void withStore(Store m, F&& f) {
    switch (m) {
    case Store::Stream: f(StoreTag<Store::Stream>{}); break;
    case Store::Aligned: f(StoreTag<Store::Aligned>{}); break;
    default: f(StoreTag<Store::Unaligned>{}); break;
    }
}

// ---- typed lanes ----------------------------------------------------------------
// One register of float or double scalars, for bodies written once over the
// precision (the element-wise operations of map, the FFT's split records, the
// norms and extremes of the statistics, the thresholds, polar to cartesian).
// The instructions' own rules hold: min(a, b) and max(a, b) give b where the
// two are equal or either is NaN; the ...Low forms work on lane 0 and keep
// the rest of a; low(c) is c in lane 0 and zeros above; abs and signOf touch
// the sign bits alone; mask gives the sign bits of the lanes.
template <class S> struct Lane;

template <> struct Lane<float> {
    using V = __m128;
    static constexpr std::size_t kScalars = 4;
    template <bool A> static V load(const float* p) { return simd::load<A>(p); }
    template <Store M> static void store(float* p, V v) { simd::store<M>(p, v); }
    template <bool A> static void store(float* p, V v) { simd::store<A>(p, v); }
    static V zero() { return _mm_setzero_ps(); }
    static V dup(float c) { return _mm_set1_ps(c); }
    static V pair(float re, float im) { return _mm_setr_ps(re, im, re, im); }
    static V add(V a, V b) { return _mm_add_ps(a, b); }
    static V sub(V a, V b) { return _mm_sub_ps(a, b); }
    static V mul(V a, V b) { return _mm_mul_ps(a, b); }
    static V unpacklo(V a, V b) { return _mm_unpacklo_ps(a, b); }
    static V unpackhi(V a, V b) { return _mm_unpackhi_ps(a, b); }
    static V swap(V a) { return _mm_shuffle_ps(a, a, _MM_SHUFFLE(2, 3, 0, 1)); }  // (im, re) per complex
    static V addsub(V a, V b) { return _mm_addsub_ps(a, b); }
    static V negOdd(V a) { return _mm_xor_ps(a, _mm_castsi128_ps(_mm_setr_epi32(0, int(0x80000000u), 0, int(0x80000000u)))); }
    static V cmul(V a, V b);
    static V low(float c) { return _mm_set_ss(c); }
    static V abs(V a) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), a); }
    static V signOf(V a) { return _mm_and_ps(_mm_set1_ps(-0.0f), a); }
    static V bitOr(V a, V b) { return _mm_or_ps(a, b); }
    static V bitXor(V a, V b) { return _mm_xor_ps(a, b); }
    static V min(V a, V b) { return _mm_min_ps(a, b); }
    static V max(V a, V b) { return _mm_max_ps(a, b); }
    static V minLow(V a, V b) { return _mm_min_ss(a, b); }
    static V maxLow(V a, V b) { return _mm_max_ss(a, b); }
    static V cmple(V a, V b) { return _mm_cmple_ps(a, b); }
    static V cmplt(V a, V b) { return _mm_cmplt_ps(a, b); }
    static V unord(V a, V b) { return _mm_cmpunord_ps(a, b); }
    static int mask(V m) { return _mm_movemask_ps(m); }
    static float first(V a) { return _mm_cvtss_f32(a); }
};

template <> struct Lane<double> {
    using V = __m128d;
    static constexpr std::size_t kScalars = 2;
    template <bool A> static V load(const double* p) { return simd::load<A>(p); }
    template <Store M> static void store(double* p, V v) { simd::store<M>(p, v); }
    template <bool A> static void store(double* p, V v) { simd::store<A>(p, v); }
    static V zero() { return _mm_setzero_pd(); }
    static V dup(double c) { return _mm_set1_pd(c); }
    static V pair(double re, double im) { return _mm_setr_pd(re, im); }
    static V add(V a, V b) { return _mm_add_pd(a, b); }
    static V sub(V a, V b) { return _mm_sub_pd(a, b); }
    static V mul(V a, V b) { return _mm_mul_pd(a, b); }
    static V unpacklo(V a, V b) { return _mm_unpacklo_pd(a, b); }
    static V unpackhi(V a, V b) { return _mm_unpackhi_pd(a, b); }
    static V swap(V a) { return _mm_shuffle_pd(a, a, 1); }
    static V addsub(V a, V b) { return _mm_addsub_pd(a, b); }
    static V negOdd(V a) { return _mm_xor_pd(a, _mm_castsi128_pd(_mm_setr_epi32(0, 0, 0, int(0x80000000u)))); }
    static V cmul(V a, V b);
    static V low(double c) { return _mm_set_sd(c); }
    static V abs(V a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
    static V signOf(V a) { return _mm_and_pd(_mm_set1_pd(-0.0), a); }
    static V bitOr(V a, V b) { return _mm_or_pd(a, b); }
    static V bitXor(V a, V b) { return _mm_xor_pd(a, b); }
    static V min(V a, V b) { return _mm_min_pd(a, b); }
    static V max(V a, V b) { return _mm_max_pd(a, b); }
    static V minLow(V a, V b) { return _mm_min_sd(a, b); }
    static V maxLow(V a, V b) { return _mm_max_sd(a, b); }
    static V cmple(V a, V b) { return _mm_cmple_pd(a, b); }
    static V cmplt(V a, V b) { return _mm_cmplt_pd(a, b); }
    static V unord(V a, V b) { return _mm_cmpunord_pd(a, b); }
    static int mask(V m) { return _mm_movemask_pd(m); }
    static double first(V a) { return _mm_cvtsd_f64(a); }
};

// ---- complex products (no fused multiply-add; each product rounded) -------
// Two interleaved single-precision complex values: (a.re*b.re - a.im*b.im, a.re*b.im + a.im*b.re).
inline __m128 cmul(__m128 a, __m128 b) {
    const __m128 bre = _mm_moveldup_ps(b);       // b.re b.re
    const __m128 bim = _mm_movehdup_ps(b);       // b.im b.im
    const __m128 aswap = _mm_shuffle_ps(a, a, _MM_SHUFFLE(2, 3, 0, 1));  // a.im a.re
    return _mm_addsub_ps(_mm_mul_ps(a, bre), _mm_mul_ps(aswap, bim));
}
// One double-precision complex value.
inline __m128d cmul(__m128d a, __m128d b) {
    const __m128d bre = _mm_unpacklo_pd(b, b);
    const __m128d bim = _mm_unpackhi_pd(b, b);
    const __m128d aswap = _mm_shuffle_pd(a, a, 1);
    return _mm_addsub_pd(_mm_mul_pd(a, bre), _mm_mul_pd(aswap, bim));
}

inline __m128 Lane<float>::cmul(__m128 a, __m128 b) { return simd::cmul(a, b); }
inline __m128d Lane<double>::cmul(__m128d a, __m128d b) { return simd::cmul(a, b); }

// ---- horizontal sums --------------------------------------------------------
// ((v0 + v1) + (v2 + v3)).
inline float hsum(__m128 v) {
    const __m128 h = _mm_hadd_ps(v, v);
    return _mm_cvtss_f32(_mm_hadd_ps(h, h));
}
inline double hsum(__m128d v) { return _mm_cvtsd_f64(_mm_hadd_pd(v, v)); }

// ---- saturating narrowing -----------------------------------------------------
// Signed 32-bit lanes of a and b to unsigned 16-bit lanes, saturated (SSE2 has
// only the signed pack for 32-bit lanes).
inline __m128i packus32(__m128i a, __m128i b) {
    const __m128i bias = _mm_set1_epi32(32768);
    const __m128i p = _mm_packs_epi32(_mm_sub_epi32(a, bias), _mm_sub_epi32(b, bias));
    return _mm_xor_si128(p, _mm_set1_epi16(short(0x8000)));
}

// ---- integer helpers -----------------------------------------------------------
// Per-lane signed minimum and maximum of 32-bit lanes (SSE4.1 has them; SSE2 does not).
inline __m128i min32(__m128i a, __m128i b) {
    const __m128i m = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(m, b), _mm_andnot_si128(m, a));
}
inline __m128i max32(__m128i a, __m128i b) {
    const __m128i m = _mm_cmpgt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b));
}
// Lane-wise select: m ? a : b.
inline __m128i select(__m128i m, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b));
}
inline __m128 select(__m128 m, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b)); }
inline __m128d select(__m128d m, __m128d a, __m128d b) { return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b)); }

// ---- loop shape 1: map ------------------------------------------------------------
// The element-wise loop of the floating-point kernels: a vector of elements
// of K scalars (1 real, 2 complex) of type S, an operation that knows one
// element and one 16-byte register:
//
//   below Threshold elements      every element through op.elem
//   otherwise                     op.elem until the destination is 16-byte
//                                 aligned (when whole elements can get it
//                                 there), blocks of VecsPerBlock registers,
//                                 op.elem for the tail
//
// Loads are aligned or not by each source's alignment at the first block,
// chosen once; stores are aligned after the head, and large out-of-place
// results bypass the cache.
//
// Op has kArity (1: op(x) of a, 2: op(x, y) of a and b), and
//   void elem(const S* x, [const S* y,] S* out) const   one element, reading
//                                                        all before writing
//   V vec(V x[, V y]) const                              one register
// b is unused for kArity 1.  out may equal a or b (in place).

// Destinations of at least this many bytes are written with non-temporal
// stores: beyond the second-level cache a result that is written but not
// read soon only costs the read-for-ownership of every line.
constexpr std::size_t kStreamFromMapBytes = std::size_t(512) * 1024;

struct Shape {
    std::size_t threshold;  // blocks from this many elements on
    bool head;              // align the destination with single elements first
};

// Whole blocks [i, end) of scalars-per-element K.  Pointers, index and the
// operation are this function's own values: stores through the vector types
// may alias anything, so state reached through references would be reloaded
// after every store.
template <class S, std::size_t K, std::size_t VecsPerBlock, bool AA, bool BA, Store M, class Op>
void mapBlocks(const S* a, const S* b, S* d, std::size_t i, std::size_t end, const Op& opRef) {
    using L = Lane<S>;
    constexpr std::size_t kStep = L::kScalars;
    constexpr std::size_t kBlock = 16 / (K * sizeof(S)) * VecsPerBlock;
    const Op op = opRef;
    for (; i < end; i += kBlock) {
        const S* x = a + i * K;
        S* o = d + i * K;
        for (std::size_t v = 0; v < VecsPerBlock; ++v) {
            if constexpr (Op::kArity == 2)
                L::template store<M>(o + v * kStep, op.vec(L::template load<AA>(x + v * kStep),
                                                           L::template load<BA>(b + i * K + v * kStep)));
            else
                L::template store<M>(o + v * kStep, op.vec(L::template load<AA>(x + v * kStep)));
        }
    }
    if constexpr (M == Store::Stream) _mm_sfence();
}

template <class S, std::size_t K, std::size_t VecsPerBlock, class Op>
void map(Shape shape, const S* a, const S* b, S* d, std::size_t len, const Op& op) {
    constexpr std::size_t kElemBytes = K * sizeof(S);
    constexpr std::size_t kBlock = 16 / kElemBytes * VecsPerBlock;
    const auto one = [&](std::size_t i) {
        if constexpr (Op::kArity == 2) op.elem(a + i * K, b + i * K, d + i * K);
        else op.elem(a + i * K, d + i * K);
    };
    std::size_t i = 0;
    if (len >= shape.threshold && len >= kBlock) {
        const std::uintptr_t mis = std::uintptr_t(d) & 15;
        bool dAligned = mis == 0;
        if (shape.head && !dAligned && mis % kElemBytes == 0) {
            const std::size_t head = (16 - mis) / kElemBytes;
            for (; i < head; ++i) one(i);
            dAligned = true;
        }
        const std::size_t start = i, end = i + (len - i) / kBlock * kBlock;
        const bool inPlace = d == a || (Op::kArity == 2 && d == b);
        const Store mode = pickStore(dAligned, !inPlace && len >= kStreamFromMapBytes / kElemBytes);
        const bool aA = aligned16(a + start * K);
        const bool bA = Op::kArity == 2 && aligned16(b + start * K);
        withStore(mode, [&](auto M) {
            withFlag(aA, [&](auto AA) {
                if constexpr (Op::kArity == 1) {
                    mapBlocks<S, K, VecsPerBlock, decltype(AA)::value, false, decltype(M)::value>(a, b, d, start, end,
                                                                                                  op);
                } else {
                    withFlag(bA, [&](auto BA) {
                        mapBlocks<S, K, VecsPerBlock, decltype(AA)::value, decltype(BA)::value, decltype(M)::value>(
                            a, b, d, start, end, op);
                    });
                }
            });
        });
        i = end;
    }
    for (; i < len; ++i) one(i);
}

// ---- loop shape 2: forEach -----------------------------------------------------------
// Runs element(i) for every i in [0, len), with blocks of Block elements in
// between:
//
//   below walk.threshold elements   element() only
//   otherwise                       element() until pDst is 16-byte aligned,
//                                   block(tag, i) for every whole block, and
//                                   element() for the tail
//
// `tag` is a StoreTag the block's stores follow: Aligned after the head;
// Stream when more than walk.streamAbove elements remain after the head (the
// loop issues the fence); Unaligned for a destination that no whole number
// of elements brings to a 16-byte boundary (it takes no head).  `elemBytes`
// is the size of a destination element.  Every path must give the same value
// per element.
struct Walk {
    std::size_t threshold = 0;
    std::size_t streamAbove = SIZE_MAX;
};

template <std::size_t Block, class Element, class BlockFn>
inline void forEach(std::size_t len, const void* pDst, std::size_t elemBytes, Element&& element, BlockFn&& block,
                    Walk walk = {}) {
    std::size_t i = 0;
    if (len >= walk.threshold && len >= Block) {
        const std::uintptr_t mis = std::uintptr_t(pDst) & 15;
        if (mis % elemBytes == 0) {
            std::size_t head = mis ? (16 - mis) / elemBytes : 0;
            if (head > len) head = len;
            for (; i < head; ++i) element(i);
            if (len - i > walk.streamAbove) {
                for (; i + Block <= len; i += Block) block(StoreTag<Store::Stream>{}, i);
                _mm_sfence();
            } else {
                for (; i + Block <= len; i += Block) block(StoreTag<Store::Aligned>{}, i);
            }
        } else {
            for (; i + Block <= len; i += Block) block(StoreTag<Store::Unaligned>{}, i);
        }
    }
    for (; i < len; ++i) element(i);
}

}  // namespace nuxs::simd
