// The median networks of masks 3, 5, 7 and 9 over 16-byte vectors of L
// samples: one step gives L outputs from the window shifted by -h..h.
//
// The samples to the right of a step are loaded straight from the vector,
// which is still unfiltered there; those to the left have already been
// overwritten, so the step keeps the unfiltered vectors of the previous one
// or two steps in registers and builds the left shifts from them.  The
// main loop runs while every input of a step lies inside the vector, with
// its stores on 16-byte boundaries when whole samples can reach one; the
// first step and the last ones run on a small copy on the stack, padded by
// the edge rule, and only their positions are copied back.
#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "core/simd.h"
#include "utils/kernels/median.h"

namespace nuxs::utils {
namespace {

// Lane types (loads and stores are core's simd::load and simd::store): minimum and maximum (min(a, b) = a < b ? a : b,
// max(a, b) = a > b ? a : b, as the SSE instructions define them), and the
// window sample J places to the left, from the current vector c and the
// unfiltered vectors p (one step back) and p2 (two steps back).
template <class T>
struct Lanes;

// Byte shifts of integer lanes: bytes B of (p2, p, c) read as one 48-byte run.
template <int B>
inline __m128i backBytes(__m128i p2, __m128i p, __m128i c) {
    if constexpr (B == 0) return c;
    else if constexpr (B < 16) return _mm_or_si128(_mm_slli_si128(c, B), _mm_srli_si128(p, 16 - B));
    else if constexpr (B == 16) return p;
    else if constexpr (B < 32) return _mm_or_si128(_mm_slli_si128(p, B - 16), _mm_srli_si128(p2, 32 - B));
    else return p2;
}

template <>
struct Lanes<Nux8u> {
    using V = __m128i;
    static constexpr int L = 16;
    static V mn(V a, V b) { return _mm_min_epu8(a, b); }
    static V mx(V a, V b) { return _mm_max_epu8(a, b); }
    template <int J>
    static V back(V p2, V p, V c) { return backBytes<J>(p2, p, c); }
};

template <>
struct Lanes<Nux16s> {
    using V = __m128i;
    static constexpr int L = 8;
    static V mn(V a, V b) { return _mm_min_epi16(a, b); }
    static V mx(V a, V b) { return _mm_max_epi16(a, b); }
    template <int J>
    static V back(V p2, V p, V c) { return backBytes<2 * J>(p2, p, c); }
};

template <>
struct Lanes<Nux32f> {
    using V = __m128;
    static constexpr int L = 4;
    static V mn(V a, V b) { return _mm_min_ps(a, b); }
    static V mx(V a, V b) { return _mm_max_ps(a, b); }
    template <int J>
    static V back(V, V p, V c) {
        if constexpr (J == 1) {  // p3 c0 c1 c2
            const V t = _mm_shuffle_ps(p, c, _MM_SHUFFLE(0, 0, 3, 3));
            return _mm_shuffle_ps(t, c, _MM_SHUFFLE(2, 1, 2, 0));
        } else if constexpr (J == 2) {  // p2 p3 c0 c1
            return _mm_shuffle_ps(p, c, _MM_SHUFFLE(1, 0, 3, 2));
        } else if constexpr (J == 3) {  // p1 p2 p3 c0
            const V t = _mm_shuffle_ps(p, c, _MM_SHUFFLE(0, 0, 3, 3));
            return _mm_shuffle_ps(p, t, _MM_SHUFFLE(2, 0, 2, 1));
        } else {
            return p;
        }
    }
};

template <>
struct Lanes<Nux64f> {
    using V = __m128d;
    static constexpr int L = 2;
    static V mn(V a, V b) { return _mm_min_pd(a, b); }
    static V mx(V a, V b) { return _mm_max_pd(a, b); }
    template <int J>
    static V back(V p2, V p, V c) {
        if constexpr (J == 1) return _mm_shuffle_pd(p, c, 1);  // p1 c0
        else if constexpr (J == 2) return p;
        else if constexpr (J == 3) return _mm_shuffle_pd(p2, p, 1);
        else return p2;
    }
};

// ---- the networks ------------------------------------------------------------------
// w[0 .. 2H] is the window, w[H] the samples themselves.
template <class Ln>
struct Net {
    using V = typename Ln::V;
    static V med3(V a, V b, V c) { return Ln::mn(Ln::mx(a, b), Ln::mx(c, Ln::mn(a, b))); }
    static V min3(V a, V b, V c) { return Ln::mn(Ln::mn(a, b), c); }
    static V max3(V a, V b, V c) { return Ln::mx(Ln::mx(a, b), c); }

    // Two pairs (their inner values p and q) and a single sample.
    static V of5(const V* w) {
        const V p = Ln::mx(Ln::mn(w[0], w[1]), Ln::mn(w[2], w[3]));
        const V q = Ln::mn(Ln::mx(w[0], w[1]), Ln::mx(w[2], w[3]));
        return med3(p, w[4], q);
    }
    // Three pairs and a single sample.
    static V of7(const V* w) {
        const V l1 = Ln::mn(w[0], w[1]), h1 = Ln::mx(w[0], w[1]);
        const V l2 = Ln::mn(w[2], w[3]), h2 = Ln::mx(w[2], w[3]);
        const V l3 = Ln::mn(w[4], w[5]), h3 = Ln::mx(w[4], w[5]);
        const V u = Ln::mn(max3(l1, l2, l3), med3(h1, h2, h3));
        const V v = Ln::mx(med3(l1, l2, l3), min3(h1, h2, h3));
        return med3(u, v, w[6]);
    }
    // Three sorted triples: the largest minimum, the median of the medians
    // and the smallest maximum.
    static V of9(const V* w) {
        V lo[3], md[3], hi[3];
        for (int t = 0; t < 3; ++t) {
            const V a = w[3 * t], b = w[3 * t + 1], c = w[3 * t + 2];
            const V l = Ln::mn(a, b), h = Ln::mx(a, b);
            const V m = Ln::mx(l, c);
            lo[t] = Ln::mn(l, c);
            md[t] = Ln::mn(h, m);
            hi[t] = Ln::mx(h, m);
        }
        return med3(max3(lo[0], lo[1], lo[2]), med3(md[0], md[1], md[2]), min3(hi[0], hi[1], hi[2]));
    }

    template <int H>
    static V median(const V* w) {
        if constexpr (H == 1) return med3(w[0], w[1], w[2]);
        else if constexpr (H == 2) return of5(w);
        else if constexpr (H == 3) return of7(w);
        else return of9(w);
    }
};

// One step: the L outputs at q, from c = the unfiltered samples at q, the
// unfiltered vectors behind it and the unfiltered samples to the right of q.
template <class T, int H, class V = typename Lanes<T>::V>
inline V step(const T* q, V p2, V p, V c) {
    using Ln = Lanes<T>;
    V w[2 * H + 1];
    w[H] = c;
    [&]<int... J>(std::integer_sequence<int, J...>) {
        ((w[H - 1 - J] = Ln::template back<J + 1>(p2, p, c)), ...);
        ((w[H + 1 + J] = simd::load<false>(q + J + 1)), ...);
    }(std::make_integer_sequence<int, H>{});
    return Net<Ln>::template median<H>(w);
}

// Steps over a stack copy: `stage` holds the unfiltered samples from
// `behind` vectors before the first output on; the outputs of `steps` steps
// go to out.
template <class T, int H>
void stagedSteps(const T* stage, int behind, int steps, T* out) {
    using Ln = Lanes<T>;
    constexpr int L = Ln::L;
    for (int k = 0; k < steps; ++k) {
        const T* q = stage + (behind + k) * L;
        const auto p2 = simd::load<false>(behind >= 2 ? q - 2 * L : q - L);
        simd::store<false>(out + k * L, step<T, H>(q, p2, simd::load<false>(q - L), simd::load<false>(q)));
    }
}

template <class T, int H>
void filter(T* x, int len) {
    using Ln = Lanes<T>;
    using V = typename Ln::V;
    constexpr int L = Ln::L;
    constexpr int kBehind = (H + L - 1) / L;  // unfiltered vectors a step needs behind it
    const std::ptrdiff_t n = len, last = n - 1;
    const auto sample = [&](std::ptrdiff_t i) {
        T v;
        std::memcpy(&v, x + std::clamp<std::ptrdiff_t>(i, 0, last), sizeof(T));
        return v;
    };

    // The first step of the main loop stores on a 16-byte boundary, or at
    // position 1 when no whole number of samples gets there.
    const std::uintptr_t addr = std::uintptr_t(x);
    const bool alignable = addr % sizeof(T) == 0;
    const std::ptrdiff_t p0 = alignable ? std::ptrdiff_t((16 - (addr & 15)) / sizeof(T)) : 1;

    // Head: positions 1 .. p0 - 1 from one staged step over positions 0 .. L - 1.
    alignas(16) T stage[5 * L + 8];
    alignas(16) T out[2 * L];
    constexpr int kStage0 = 2 * L;  // the stage index of position 0 (room for two vectors behind)
    for (int t = 0; t < kStage0 + L + H; ++t) stage[t] = sample(t - kStage0);
    stagedSteps<T, H>(stage + kStage0 - kBehind * L, kBehind, 1, out);
    const std::ptrdiff_t headEnd = std::min(p0, last);
    if (headEnd > 1) std::memcpy(x + 1, out + 1, std::size_t(headEnd - 1) * sizeof(T));
    if (p0 >= last) return;

    V prev2 = simd::load<false>(stage + kStage0 + p0 - 2 * L);
    V prev = simd::load<false>(stage + kStage0 + p0 - L);
    std::ptrdiff_t p = p0;
    const auto run = [&](auto aligned) {
        constexpr bool A = decltype(aligned)::value;
        for (; p + L - 1 + H <= last; p += L) {
            const V cur = simd::load<A>(x + p);
            const V y = step<T, H>(x + p, prev2, prev, cur);
            simd::store<A>(x + p, y);
            prev2 = prev;
            prev = cur;
        }
    };
    if (alignable) run(std::true_type{});
    else run(std::false_type{});

    // Tail: positions p .. last - 1 (fewer than L + H - 1) from staged steps.
    if (p >= last) return;
    const int outs = int(last - p), steps = (outs + L - 1) / L;
    simd::store<false>(stage, prev2);
    simd::store<false>(stage + L, prev);
    for (int t = 0; t < steps * L + H; ++t) stage[kStage0 + t] = sample(p + t);
    stagedSteps<T, H>(stage + kStage0 - kBehind * L, kBehind, steps, out);
    std::memcpy(x + p, out, std::size_t(outs) * sizeof(T));
}

}  // namespace

template <class T>
void medianNet(T* x, int len, int mask) {
    if (len < 3) return;
    switch (mask) {
        case 3: filter<T, 1>(x, len); break;
        case 5: filter<T, 2>(x, len); break;
        case 7: filter<T, 3>(x, len); break;
        case 9: filter<T, 4>(x, len); break;
        default: break;
    }
}

template void medianNet<Nux8u>(Nux8u*, int, int);
template void medianNet<Nux16s>(Nux16s*, int, int);
template void medianNet<Nux32f>(Nux32f*, int, int);
template void medianNet<Nux64f>(Nux64f*, int, int);

}  // namespace nuxs::utils
