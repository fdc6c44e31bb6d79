// Sliding dot products: the cross-correlation region kernels and the
// auto-correlation kernels, all built on one engine per element family.
//
// The engine computes, for i = 0..count-1,
//
//   out(i) = sum_{j < len(i)} A[i+j] (*) B[j],   len(i) = n - i (Tri) or n
//
// where (*) is the product with the first or the second operand conjugated,
// and stores out(i) at dst + i (forward) or dst - i (reversed).  Head is the
// reversed triangular form, Tail the forward one; Mid1 is the forward full
// form, and Mid2 the reversed full form over pA - (count-1).  The
// auto-correlation is Tail with both operands the signal.
//
// Outputs are computed in blocks of two registers with the partial sums kept
// in registers over all taps (two tap phases, so four or eight independent
// add chains); the taps that only the lower lanes of a triangular block
// still have, the outputs left over by the blocks, and short rows are summed
// element by element in the working precision.
#include "corr/kernels/lags.h"

#include <emmintrin.h>
#include <pmmintrin.h>

#include <cstdint>

#include "core/simd.h"
#include "corr/kernels/access.h"

namespace nuxs::corr {
namespace {

using simd::Lane;

// Which operand of a complex product is conjugated (real kinds ignore it).
enum class Conj { A, B };

// ---- real elements ------------------------------------------------------------------
template <class S>
struct RealKind {
    using Scalar = S;
    using L = Lane<S>;
    using V = typename L::V;
    static constexpr int K = 1;                       // scalars per element
    static constexpr int kPerVec = int(L::kScalars);  // elements per register

    struct Tap {
        V re;
    };
    struct Acc {
        V p;
    };
    static Acc zero() { return {L::zero()}; }
    template <Conj C>
    static Tap tap(const S* b) {
        return {L::dup(ld(b))};
    }
    template <Conj C>
    static Tap taps(V b) {
        return {b};
    }
    static void mac(Acc& a, const S* x, const Tap& t) { a.p = L::add(a.p, L::mul(L::template load<false>(x), t.re)); }
    static Acc plus(const Acc& a, const Acc& b) { return {L::add(a.p, b.p)}; }
    static V finish(const Acc& a) { return a.p; }
    // One element's sum out of a register of kPerVec elements.
    static void reduce(V v, S* out) { out[0] = simd::hsum(v); }
    static V reverse(V v) {
        if constexpr (sizeof(S) == 4)
            return _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 1, 2, 3));
        else
            return _mm_shuffle_pd(v, v, 1);
    }
    // sum += a (*) b in the working precision.
    template <Conj C>
    static void macOne(S* sum, const S* a, const S* b) {
        sum[0] = sum[0] + ld(a) * ld(b);
    }
    // The same in double precision (the short sums).
    template <Conj C>
    static void macWide(double* sum, const S* a, const S* b) {
        sum[0] += double(ld(a)) * double(ld(b));
    }
};

// ---- complex elements (interleaved re, im) ----------------------------------------------
// A register of kPerVec complex values times a tap b: the partial sums
//   p += x * (br, br)      q += swap(x) * (bi, -bi)    (x * conj(b))
//   p += x * (br, -br)     q += swap(x) * (bi, bi)     (conj(x) * b)
// give the product as p + q.
template <class S>
struct ComplexKind {
    using Scalar = S;
    using L = Lane<S>;
    using V = typename L::V;
    static constexpr int K = 2;
    static constexpr int kPerVec = int(L::kScalars) / 2;

    struct Tap {
        V re, im;
    };
    struct Acc {
        V p, q;
    };
    static Acc zero() { return {L::zero(), L::zero()}; }
    template <Conj C>
    static Tap tap(const S* b) {
        const S br = ld(b), bi = ld(b + 1);
        if constexpr (C == Conj::B)
            return {L::dup(br), L::pair(bi, -bi)};
        else
            return {L::pair(br, -br), L::dup(bi)};
    }
    // Per-lane taps from a register of kPerVec complex values.
    template <Conj C>
    static Tap taps(V b) {
        V re, im;
        if constexpr (sizeof(S) == 4) {
            re = _mm_moveldup_ps(b);
            im = _mm_movehdup_ps(b);
        } else {
            re = _mm_unpacklo_pd(b, b);
            im = _mm_unpackhi_pd(b, b);
        }
        if constexpr (C == Conj::B)
            return {re, L::negOdd(im)};
        else
            return {L::negOdd(re), im};
    }
    static void mac(Acc& a, const S* x, const Tap& t) {
        const V v = L::template load<false>(x);
        a.p = L::add(a.p, L::mul(v, t.re));
        a.q = L::add(a.q, L::mul(L::swap(v), t.im));
    }
    static Acc plus(const Acc& a, const Acc& b) { return {L::add(a.p, b.p), L::add(a.q, b.q)}; }
    static V finish(const Acc& a) { return L::add(a.p, a.q); }
    static void reduce(V v, S* out) {
        if constexpr (sizeof(S) == 4) v = _mm_add_ps(v, _mm_movehl_ps(v, v));
        S t[2];
        if constexpr (sizeof(S) == 4)
            _mm_storel_pi(reinterpret_cast<__m64*>(t), v);
        else
            _mm_storeu_pd(t, v);
        out[0] = t[0];
        out[1] = t[1];
    }
    static V reverse(V v) {
        if constexpr (sizeof(S) == 4)
            return _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2));
        else
            return v;
    }
    template <Conj C>
    static void macOne(S* sum, const S* a, const S* b) {
        const S ar = ld(a), ai = ld(a + 1), br = ld(b), bi = ld(b + 1);
        if constexpr (C == Conj::B) {
            sum[0] = sum[0] + (ar * br + ai * bi);
            sum[1] = sum[1] + (ai * br - ar * bi);
        } else {
            sum[0] = sum[0] + (ar * br + ai * bi);
            sum[1] = sum[1] + (ar * bi - ai * br);
        }
    }
    template <Conj C>
    static void macWide(double* sum, const S* a, const S* b) {
        const double ar = ld(a), ai = ld(a + 1), br = ld(b), bi = ld(b + 1);
        if constexpr (C == Conj::B) {
            sum[0] += ar * br + ai * bi;
            sum[1] += ai * br - ar * bi;
        } else {
            sum[0] += ar * br + ai * bi;
            sum[1] += ar * bi - ai * br;
        }
    }
};

// Blocks of E::kBlock outputs, then the outputs left over one by one.
template <class E>
inline void runBlocks(const E& e, int count) {
    int i = 0;
    for (; i + E::kBlock <= count; i += E::kBlock) e.block(i);
    for (; i < count; ++i) e.single(i);
}

// ---- the floating-point engine ---------------------------------------------------------
template <class Kd, Conj C, bool Tri, bool Rev>
struct Slide {
    using S = typename Kd::Scalar;
    using V = typename Kd::V;
    static constexpr int K = Kd::K;
    static constexpr int kVec = Kd::kPerVec;
    static constexpr int kBlock = 2 * kVec;

    const S* a;
    const S* b;
    int n;
    S* dst;

    int len(int i) const { return Tri ? n - i : n; }
    S* at(int i) const { return Rev ? dst - std::ptrdiff_t(i) * K : dst + std::ptrdiff_t(i) * K; }
    const S* A(std::ptrdiff_t i) const { return a + i * K; }
    const S* B(std::ptrdiff_t j) const { return b + j * K; }

    // Output i as one sum, vectorised over the taps.
    void single(int i) const {
        const int m = len(i);
        const S* x = A(i);
        typename Kd::Acc s0 = Kd::zero(), s1 = Kd::zero();
        int j = 0;
        for (; j + 2 * kVec <= m; j += 2 * kVec) {
            Kd::mac(s0, x + j * K, Kd::template taps<C>(Kd::L::template load<false>(B(j))));
            Kd::mac(s1, x + (j + kVec) * K, Kd::template taps<C>(Kd::L::template load<false>(B(j + kVec))));
        }
        for (; j + kVec <= m; j += kVec)
            Kd::mac(s0, x + j * K, Kd::template taps<C>(Kd::L::template load<false>(B(j))));
        S sum[K];
        Kd::reduce(Kd::finish(Kd::plus(s0, s1)), sum);
        for (; j < m; ++j) Kd::template macOne<C>(sum, x + j * K, B(j));
        for (int k = 0; k < K; ++k) st(at(i) + k, sum[k]);
    }

    // Outputs i0 .. i0 + kBlock - 1.
    void block(int i0) const {
        using Acc = typename Kd::Acc;
        Acc e0 = Kd::zero(), e1 = Kd::zero(), o0 = Kd::zero(), o1 = Kd::zero();
        const int common = len(i0 + kBlock - 1);  // taps every lane of the block has
        const S* x0 = A(i0);
        const S* x1 = A(i0 + kVec);
        int j = 0;
        for (; j + 2 <= common; j += 2) {
            const auto t0 = Kd::template tap<C>(B(j));
            const auto t1 = Kd::template tap<C>(B(j + 1));
            Kd::mac(e0, x0 + j * K, t0);
            Kd::mac(e1, x1 + j * K, t0);
            Kd::mac(o0, x0 + (j + 1) * K, t1);
            Kd::mac(o1, x1 + (j + 1) * K, t1);
        }
        if (j < common) {
            const auto t0 = Kd::template tap<C>(B(j));
            Kd::mac(e0, x0 + j * K, t0);
            Kd::mac(e1, x1 + j * K, t0);
            ++j;
        }
        const V r0 = Kd::finish(Kd::plus(e0, o0));
        const V r1 = Kd::finish(Kd::plus(e1, o1));
        if constexpr (Tri) {
            // The lower lanes still have the taps of the triangle.
            S t[kBlock * K];
            Kd::L::template store<false>(t, r0);
            Kd::L::template store<false>(t + kVec * K, r1);
            for (int l = 0; l < kBlock; ++l) {
                S* s = t + l * K;
                for (int jj = j; jj < len(i0 + l); ++jj) Kd::template macOne<C>(s, A(i0 + l + jj), B(jj));
                for (int k = 0; k < K; ++k) st(at(i0 + l) + k, s[k]);
            }
        } else if constexpr (Rev) {
            Kd::L::template store<false>(at(i0 + kVec - 1), Kd::reverse(r0));
            Kd::L::template store<false>(at(i0 + kBlock - 1), Kd::reverse(r1));
        } else {
            Kd::L::template store<false>(at(i0), r0);
            Kd::L::template store<false>(at(i0 + kVec), r1);
        }
    }

    void run(int count) const { runBlocks(*this, count); }

    // Every output summed in double precision in tap order, rounded once.
    void wide(int count) const {
        for (int i = 0; i < count; ++i) {
            double sum[K] = {};
            for (int j = 0; j < len(i); ++j) Kd::template macWide<C>(sum, A(i + j), B(j));
            for (int k = 0; k < K; ++k) st(at(i) + k, S(sum[k]));
        }
    }
};

// Limits of the short sums: below either, every output is summed wide.
struct Small {
    int n, count;
    bool operator()(int nn, int cc) const { return nn < n || cc < count; }
};

template <class Kd, Conj C, bool Tri, bool Rev>
inline void slide(const typename Kd::Scalar* a, const typename Kd::Scalar* b, int n, typename Kd::Scalar* dst,
                  int count, Small small) {
    const Slide<Kd, C, Tri, Rev> s{a, b, n, dst};
    if (Tri && small(n, count))
        s.wide(count);
    else
        s.run(count);
}

// The four region kernels of one floating-point element type.
template <class Kd>
struct Regions {
    using S = typename Kd::Scalar;
    static void head(const S* a, const S* b, int n, S* end, int count, Small sm) {
        slide<Kd, Conj::A, true, true>(a, b, n, end, count, sm);
    }
    static void mid1(const S* a, const S* b, int n, S* dst, int count) {
        slide<Kd, Conj::B, false, false>(a, b, n, dst, count, {});
    }
    // pDst[i] uses pA[j - i]: the reversed full form over pA - (count-1).
    static void mid2(const S* a, const S* b, int n, S* dst, int count) {
        slide<Kd, Conj::A, false, true>(a - std::ptrdiff_t(count - 1) * Kd::K, b, n,
                                        dst + std::ptrdiff_t(count - 1) * Kd::K, count, {});
    }
    static void tail(const S* a, const S* b, int n, S* dst, int count, Small sm) {
        slide<Kd, Conj::B, true, false>(a, b, n, dst, count, sm);
    }
};

// ---- the 16-bit engine ---------------------------------------------------------------
// Pair sums a[k] b[j] + a[k+1] b[j+1] (j even) from pmaddwd.  With the odd
// taps limited to -32767 every pair sum fits 32 bits.  Without the limit the
// one pair sum beyond the range is 2^31 (four factors of -32768), which the
// instruction returns as INT_MIN; no other sum of two 16-bit products comes
// near -2^31, so that lane is read as +2^31.
template <bool Limit>
struct Pairs16 {
    static __m128 toFloat(__m128i v) {
        __m128 f = _mm_cvtepi32_ps(v);
        if constexpr (!Limit) {
            const __m128i wrapped = _mm_cmpeq_epi32(v, _mm_set1_epi32(INT32_MIN));
            f = _mm_xor_ps(f, _mm_and_ps(_mm_castsi128_ps(wrapped), _mm_set1_ps(-0.0f)));
        }
        return f;
    }
    static Nux16s odd(Nux16s v) { return Limit && v == -32768 ? Nux16s(-32767) : v; }
    // Taps b[j], b[j+1] as one 32-bit lane pattern, broadcast.
    static __m128i tap(const Nux16s* b) {
        const std::uint32_t lo = std::uint16_t(ld(b)), hi = std::uint16_t(odd(ld(b + 1)));
        return _mm_set1_epi32(int(lo | (hi << 16)));
    }
    // Eight taps b[j..j+7] (j even) with the odd ones limited.
    static __m128i taps(const Nux16s* b) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        if constexpr (Limit)
            return _mm_max_epi16(v, _mm_set1_epi32(int(0x80018000u)));
        else
            return v;
    }
    // One pair sum, exact, rounded to single precision.
    static float pair(const Nux16s* a, const Nux16s* b) {
        const std::int64_t s = std::int64_t(ld(a)) * ld(b) + std::int64_t(ld(a + 1)) * odd(ld(b + 1));
        return float(double(s));
    }
    static float lone(const Nux16s* a, const Nux16s* b) { return float(std::int32_t(ld(a)) * ld(b)); }
};

inline __m128i loadu16(const Nux16s* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

template <bool Limit, bool Tri, bool Rev>
struct Slide16 {
    using P = Pairs16<Limit>;
    static constexpr int kBlock = 8;

    const Nux16s* a;
    const Nux16s* b;
    int n;
    Nux32f* dst;

    int len(int i) const { return Tri ? n - i : n; }
    Nux32f* at(int i) const { return Rev ? dst - i : dst + i; }

    // The rest of one output from tap j (even) on.
    float finishRow(float s, int i, int j) const {
        const int m = len(i);
        for (; j + 1 < m; j += 2) s = s + P::pair(a + i + j, b + j);
        if (j < m) s = s + P::lone(a + i + j, b + j);
        return s;
    }

    void single(int i) const {
        const int m = len(i);
        const Nux16s* x = a + i;
        __m128 s0 = _mm_setzero_ps(), s1 = _mm_setzero_ps();
        int j = 0;
        for (; j + 16 <= m; j += 16) {
            s0 = _mm_add_ps(s0, P::toFloat(_mm_madd_epi16(loadu16(x + j), P::taps(b + j))));
            s1 = _mm_add_ps(s1, P::toFloat(_mm_madd_epi16(loadu16(x + j + 8), P::taps(b + j + 8))));
        }
        for (; j + 8 <= m; j += 8) s0 = _mm_add_ps(s0, P::toFloat(_mm_madd_epi16(loadu16(x + j), P::taps(b + j))));
        st(at(i), finishRow(simd::hsum(_mm_add_ps(s0, s1)), i, j));
    }

    // Outputs i0 .. i0+7: the even outputs from the pairs at a + i0 + j, the
    // odd ones from a + i0 + 1 + j.
    void block(int i0) const {
        __m128 e0 = _mm_setzero_ps(), o0 = e0, e1 = e0, o1 = e0;
        const int common = len(i0 + kBlock - 1);
        const Nux16s* x = a + i0;
        int j = 0;
        for (; j + 4 <= common; j += 4) {
            const __m128i t0 = P::tap(b + j), t1 = P::tap(b + j + 2);
            e0 = _mm_add_ps(e0, P::toFloat(_mm_madd_epi16(loadu16(x + j), t0)));
            o0 = _mm_add_ps(o0, P::toFloat(_mm_madd_epi16(loadu16(x + j + 1), t0)));
            e1 = _mm_add_ps(e1, P::toFloat(_mm_madd_epi16(loadu16(x + j + 2), t1)));
            o1 = _mm_add_ps(o1, P::toFloat(_mm_madd_epi16(loadu16(x + j + 3), t1)));
        }
        if (j + 2 <= common) {
            const __m128i t0 = P::tap(b + j);
            e0 = _mm_add_ps(e0, P::toFloat(_mm_madd_epi16(loadu16(x + j), t0)));
            o0 = _mm_add_ps(o0, P::toFloat(_mm_madd_epi16(loadu16(x + j + 1), t0)));
            j += 2;
        }
        const __m128 e = _mm_add_ps(e0, e1), o = _mm_add_ps(o0, o1);
        __m128 r0 = _mm_unpacklo_ps(e, o), r1 = _mm_unpackhi_ps(e, o);
        if constexpr (Tri) {
            alignas(16) float t[kBlock];
            _mm_store_ps(t, r0);
            _mm_store_ps(t + 4, r1);
            for (int l = 0; l < kBlock; ++l) st(at(i0 + l), finishRow(t[l], i0 + l, j));
        } else {
            if (j < n) {
                // The last tap of an odd row, alone: exact 32-bit products.
                const __m128i v = loadu16(x + j), t = _mm_set1_epi16(ld(b + j));
                const __m128i lo = _mm_mullo_epi16(v, t), hi = _mm_mulhi_epi16(v, t);
                r0 = _mm_add_ps(r0, _mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, hi)));
                r1 = _mm_add_ps(r1, _mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, hi)));
            }
            if constexpr (Rev) {
                _mm_storeu_ps(at(i0 + 3), _mm_shuffle_ps(r0, r0, _MM_SHUFFLE(0, 1, 2, 3)));
                _mm_storeu_ps(at(i0 + 7), _mm_shuffle_ps(r1, r1, _MM_SHUFFLE(0, 1, 2, 3)));
            } else {
                _mm_storeu_ps(at(i0), r0);
                _mm_storeu_ps(at(i0 + 4), r1);
            }
        }
    }

    void run(int count) const { runBlocks(*this, count); }

    // Exact products summed in double precision, rounded once.
    void wide(int count) const {
        for (int i = 0; i < count; ++i) {
            double s = 0.0;
            for (int j = 0; j < len(i); ++j) s += double(std::int32_t(ld(a + i + j)) * ld(b + j));
            st(at(i), float(s));
        }
    }
    // Exact products summed exactly, rounded once.
    void exact(int count) const {
        for (int i = 0; i < count; ++i) {
            std::int64_t s = 0;
            for (int j = 0; j < len(i); ++j) s += std::int32_t(ld(a + i + j)) * ld(b + j);
            st(at(i), roundToFloat(s));
        }
    }
};

constexpr Small kSmall32f{7, 6}, kSmall64f{7, 4}, kSmall32fc{4, 4}, kSmall64fc{3, 3}, kSmall16s{7, 6};
constexpr Small kAuto32f{7, 6}, kAuto64f{7, 4}, kAutoComplex{3, 3}, kAuto16s{7, 6};

using R32 = Regions<RealKind<float>>;
using R64 = Regions<RealKind<double>>;
using C32 = Regions<ComplexKind<float>>;
using C64 = Regions<ComplexKind<double>>;

// Scalars of an element vector.
inline const float* sc(const Nux32f* p) { return p; }
inline float* sc(Nux32f* p) { return p; }
inline const double* sc(const Nux64f* p) { return p; }
inline double* sc(Nux64f* p) { return p; }
inline const float* sc(const Nux32fc* p) { return reinterpret_cast<const float*>(p); }
inline float* sc(Nux32fc* p) { return reinterpret_cast<float*>(p); }
inline const double* sc(const Nux64fc* p) { return reinterpret_cast<const double*>(p); }
inline double* sc(Nux64fc* p) { return reinterpret_cast<double*>(p); }

}  // namespace
}  // namespace nuxs::corr

using namespace nuxs::corr;

// The four region kernels of one floating-point type: suffix, element type,
// engine, small-sum limits of Head and Tail.
#define NUXS_REGION_KERNELS(sfx, T, Eng, small)                                      \
    void ownsCrossCorrHead_##sfx(const T* a, const T* b, int n, T* end, int count) { \
        Eng::head(sc(a), sc(b), n, sc(end), count, small);                           \
    }                                                                                \
    void ownsCrossCorrMid1_##sfx(const T* a, const T* b, int n, T* d, int count) {   \
        Eng::mid1(sc(a), sc(b), n, sc(d), count);                                    \
    }                                                                                \
    void ownsCrossCorrMid2_##sfx(const T* a, const T* b, int n, T* d, int count) {   \
        Eng::mid2(sc(a), sc(b), n, sc(d), count);                                    \
    }                                                                                \
    void ownsCrossCorrTail_##sfx(const T* a, const T* b, int n, T* d, int count) {   \
        Eng::tail(sc(a), sc(b), n, sc(d), count, small);                             \
    }

NUXS_REGION_KERNELS(32f, Nux32f, R32, kSmall32f)
NUXS_REGION_KERNELS(64f, Nux64f, R64, kSmall64f)
NUXS_REGION_KERNELS(32fc, Nux32fc, C32, kSmall32fc)
NUXS_REGION_KERNELS(64fc, Nux64fc, C64, kSmall64fc)
#undef NUXS_REGION_KERNELS

namespace {
// Head and Tail of the 16s forms: the small sums or the pair engine.
template <bool Rev>
void triangular16(const Nux16s* a, const Nux16s* b, int n, Nux32f* d, int count) {
    const Slide16<true, true, Rev> s{a, b, n, d};
    if (kSmall16s(n, count))
        s.wide(count);
    else
        s.run(count);
}
}  // namespace

void ownsCrossCorrHead_16s32f(const Nux16s* a, const Nux16s* b, int n, Nux32f* end, int count) {
    triangular16<true>(a, b, n, end, count);
}
void ownsCrossCorrMid1_16s32f(const Nux16s* a, const Nux16s* b, int n, Nux32f* d, int count) {
    Slide16<true, false, false>{a, b, n, d}.run(count);
}
void ownsCrossCorrMid2_16s32f(const Nux16s* a, const Nux16s* b, int n, Nux32f* d, int count) {
    Slide16<true, false, true>{a - (count - 1), b, n, d + (count - 1)}.run(count);
}
void ownsCrossCorrTail_16s32f(const Nux16s* a, const Nux16s* b, int n, Nux32f* d, int count) {
    triangular16<false>(a, b, n, d, count);
}

void ownsAutoCorr_32f(const Nux32f* x, int N, Nux32f* d, int m) { R32::tail(x, x, N, d, m, kAuto32f); }
void ownsAutoCorr_64f(const Nux64f* x, int N, Nux64f* d, int m) { R64::tail(x, x, N, d, m, kAuto64f); }
void ownsAutoCorr_32fc(const Nux32fc* x, int N, Nux32fc* d, int m) {
    C32::tail(sc(x), sc(x), N, sc(d), m, kAutoComplex);
}
void ownsAutoCorr_64fc(const Nux64fc* x, int N, Nux64fc* d, int m) {
    C64::tail(sc(x), sc(x), N, sc(d), m, kAutoComplex);
}
void ownsAutoCorr_16s32f(const Nux16s* x, int N, Nux32f* d, int m) {
    const Slide16<false, true, false> s{x, x, N, d};
    if (kAuto16s(N, m))
        s.exact(m);
    else
        s.run(m);
}
