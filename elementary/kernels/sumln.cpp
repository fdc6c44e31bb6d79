// Sums of logarithms.  Each element is split into an exponent and a
// significand in [1, 2); two lanes add up the exponents and multiply the
// significands in double precision, and one logarithm is taken per block of
// 1024 elements (512 significands below 2 per lane cannot overflow a double),
// in the x87 unit's extended format, whose range holds the product of both
// lanes.  The 16-bit form first multiplies samples k and k + 4 of each group
// of eight, so that one split serves two samples.
#include <emmintrin.h>

#include <cstdint>
#include <type_traits>

#include "core/simd.h"
#include "core/x87.h"
#include "elementary/kernels/kernels.h"

namespace nuxs::elementary {

namespace {

constexpr std::size_t kBlock = 1024;

struct Lanes {
    __m128d e = _mm_setzero_pd();    // exponent sums, lanes 0 and 1
    __m128d p = _mm_set1_pd(1.0);    // significand products
};

// total + ln 2 (E0 + E1) + ln(P0 P1).
inline double fold(double total, const Lanes& l) {
    alignas(16) double e[2], p[2];
    _mm_store_pd(e, l.e);
    _mm_store_pd(p, l.p);
    const x87::ext prod = x87::ext(p[0]) * x87::ext(p[1]);
    const x87::ext t = x87::ln2() * (x87::ext(e[0]) + x87::ext(e[1])) + x87::ln(prod);
    return x87::toDouble(t + x87::ext(total));
}

// Four positive floats (in positions 0..3): exponents and significands into
// the lanes, positions 0 and 2 to lane 0, 1 and 3 to lane 1.
inline void accumulate(__m128 x, Lanes& l) {
    const __m128i b = _mm_castps_si128(x);
    const __m128i e = _mm_srai_epi32(_mm_sub_epi32(b, _mm_set1_epi32(0x3F800000)), 23);
    const __m128 m = _mm_castsi128_ps(_mm_sub_epi32(b, _mm_slli_epi32(e, 23)));
    l.e = _mm_add_pd(l.e, _mm_cvtepi32_pd(e));
    l.e = _mm_add_pd(l.e, _mm_cvtepi32_pd(_mm_srli_si128(e, 8)));
    l.p = _mm_mul_pd(l.p, _mm_cvtps_pd(m));
    l.p = _mm_mul_pd(l.p, _mm_cvtps_pd(_mm_movehl_ps(m, m)));
}

inline void accumulate(__m128d x, Lanes& l) {
    const __m128i b = _mm_castpd_si128(x);
    const __m128i h = _mm_shuffle_epi32(b, _MM_SHUFFLE(3, 1, 3, 1));
    const __m128i e = _mm_srai_epi32(_mm_sub_epi32(h, _mm_set1_epi32(0x3FF00000)), 20);
    const __m128i eHigh = _mm_unpacklo_epi32(_mm_setzero_si128(), _mm_slli_epi32(e, 20));  // e << 52 per lane
    l.e = _mm_add_pd(l.e, _mm_cvtepi32_pd(e));
    l.p = _mm_mul_pd(l.p, _mm_castsi128_pd(_mm_sub_epi64(b, eHigh)));
}

// Outcome of the group tests: continue, or end with a code (and for +Inf or
// NaN, with the value the sum takes).
struct Stop {
    bool stop = false;
    int code = kMetNone;
    bool special = false;  // +Inf or NaN met
    bool nan = false;
};

// The tests of a group of floats: the first lane at or below zero ends the
// scan, negative or zero by its sign bit; else a lane at +Inf or NaN does.
template <class F>
inline Stop testGroup(typename nuxs::simd::Lane<F>::V x) {
    using L = nuxs::simd::Lane<F>;
    Stop s;
    const int low = L::mask(L::cmple(x, L::zero()));
    if (low) {
        const int j = __builtin_ctz(unsigned(low));
        s.stop = true;
        s.code = (L::mask(x) >> j & 1) ? kMetNegative : kMetZero;
        return s;
    }
    constexpr int kEveryLane = (1 << L::kScalars) - 1;
    if (L::mask(L::cmplt(x, L::dup(F(__builtin_inf())))) != kEveryLane) {
        s.stop = s.special = true;
        s.nan = L::mask(L::unord(x, x)) != 0;
    }
    return s;
}

// Pairs (s_k, s_k+4) of a group of eight: the first lane with a sample <= 0
// decides, s_k before s_k+4 and negative before zero within a sample.
inline Stop test8(__m128i v) {
    Stop s;
    const __m128i bad = _mm_cmpgt_epi16(_mm_set1_epi16(1), v);
    if (!_mm_movemask_epi8(bad)) return s;
    alignas(16) Nux16s x[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(x), v);
    for (int k = 0; k < 4; ++k) {
        if (x[k] > 0 && x[k + 4] > 0) continue;
        s.stop = true;
        s.code = x[k] < 0 ? kMetNegative : x[k] == 0 ? kMetZero : x[k + 4] < 0 ? kMetNegative : kMetZero;
        return s;
    }
    return s;
}

inline __m128 pairProducts(__m128i v) {  // s_k * s_k+4 in single precision
    const __m128i w = _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16);
    const __m128i u = _mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16);
    return _mm_mul_ps(_mm_cvtepi32_ps(w), _mm_cvtepi32_ps(u));
}

// The value a sum takes when the vector part meets +Inf or a NaN: what the
// sum of the logarithms is, +Inf, or NaN when any NaN was met.
inline double specialSum(const Stop& s) { return s.nan ? nuxsBits<double>(0x7FFC000000000000ull) : __builtin_inf(); }

// Full blocks of 1024, then the rest of the groups (folded once, also when
// empty), then the tail element by element.  step(p, lanes) tests and
// accumulates one group; tail(x, total, code) adds one element or returns
// false with the code that ends the scan.
template <std::size_t Group, class T, class Step, class Tail>
int sumLn(const T* pSrc, int len, double* pSum, Step step, Tail tail) {
    const std::size_t n = std::size_t(len);
    double total = 0.0;
    std::size_t i = 0;
    auto run = [&](std::size_t end) {
        Lanes l;
        for (; i + Group <= end; i += Group) {
            const Stop s = step(pSrc + i, l);
            if (s.stop) {
                *pSum = s.special ? specialSum(s) : total;
                return s.code + 1;  // nonzero: the scan ended
            }
        }
        total = fold(total, l);
        return 0;
    };
    for (std::size_t b = 0; b < n / kBlock; ++b)
        if (int r = run(i + kBlock)) return r - 1;
    if (int r = run(n)) return r - 1;
    for (; i < n; ++i) {
        int code = kMetNone;
        if (!tail(pSrc[i], total, code)) {
            *pSum = total;
            return code;
        }
    }
    *pSum = total;
    return kMetNone;
}

inline bool addLn(double x, double& total) {
    total = x87::toDouble(x87::ext(total) + x87::ln(x87::ext(x)));
    return true;
}

// One group of floats: tested, and accumulated while the scan goes on.
template <class F>
struct FloatGroup {
    Stop operator()(const F* p, Lanes& l) const {
        const auto x = nuxs::simd::Lane<F>::template load<false>(p);
        const Stop s = testGroup<F>(x);
        if (!s.stop) accumulate(x, l);
        return s;
    }
};

// One float of the tail: at or below zero (by its sign bit) it ends the scan
// with its code, else its logarithm is added.
template <class F>
struct FloatTail {
    bool operator()(F x, double& total, int& code) const {
        using Bits = std::conditional_t<sizeof(F) == 4, std::uint32_t, std::uint64_t>;
        const Bits b = nuxsBits<Bits>(x);
        if (b >> (8 * sizeof(F) - 1)) return code = kMetNegative, false;
        if (b == 0) return code = kMetZero, false;
        return addLn(x, total);
    }
};

}  // namespace

int ownsSumLn_32f64f(const Nux32f* pSrc, int len, Nux64f* pSum) {
    return sumLn<4>(pSrc, len, pSum, FloatGroup<Nux32f>{}, FloatTail<Nux32f>{});
}

int ownsSumLn_32f(const Nux32f* pSrc, int len, Nux32f* pSum) {
    double total;
    const int code = ownsSumLn_32f64f(pSrc, len, &total);
    *pSum = x87::toFloat(x87::ext(total));
    return code;
}

int ownsSumLn_64f(const Nux64f* pSrc, int len, Nux64f* pSum) {
    return sumLn<2>(pSrc, len, pSum, FloatGroup<Nux64f>{}, FloatTail<Nux64f>{});
}

int ownsSumLn_16s32f(const Nux16s* pSrc, int len, Nux32f* pSum) {
    double total;
    const int code = sumLn<8>(
        pSrc, len, &total,
        [](const Nux16s* p, Lanes& l) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const Stop s = test8(v);
            if (!s.stop) accumulate(pairProducts(v), l);
            return s;
        },
        [](Nux16s x, double& total, int& code) {
            if (x == 0) return code = kMetZero, false;
            if (x < 0) return code = kMetNegative, false;
            return addLn(double(x), total);
        });
    *pSum = x87::toFloat(x87::ext(total));
    return code;
}

}  // namespace nuxs::elementary
