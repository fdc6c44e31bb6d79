// Abs and Sqr: every export through the unary harness, exhaustive integer
// squares for every scale factor that matters, and the special values.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include <nuxs.h>

#include "lane_harness.h"
#include "support/fpenv.h"
#include "support/reference.h"

namespace {

using namespace nuxs::test;

// Lengths across the block sizes of these kernels (16-byte steps, 64-byte
// loops, halving tails) and past a 32-element block.
const std::vector<int> kLengths = lengthsAcross({8, 16, 32, 64}, 40);

template <class T>
std::vector<T> withSpecials(std::vector<T> v, std::initializer_list<T> specials) {
    std::size_t i = 0;
    for (T s : specials) {
        if (v.empty()) break;
        v[(i * 7) % v.size()] = s;
        ++i;
    }
    return v;
}

// Returns a generator that draws n values in [lo, hi] and then writes the specials over positions
// 0, 7, 14 and so on, modulo the length. Positions can collide in short vectors, and the later
// special wins: at length 7 every one of them lands on index 0, while at length 8 five specials
// take 0, 7, 6, 5 and 4.
template <class T>
std::function<std::vector<T>(Rng&, int)> ints(T lo, T hi, std::initializer_list<T> specials = {}) {
    // The specials are copied into a vector because the returned function outlives the array
    // behind the initializer list. The lambda then captures that vector by value.
    std::vector<T> sp(specials);
    return [=](Rng& r, int n) {
        auto v = r.ints<T>(std::size_t(n), lo, hi);
        for (std::size_t i = 0; i < sp.size() && i < v.size(); ++i) v[(i * 7) % v.size()] = sp[i];
        return v;
    };
}

// ------------------------------------------------------------------- checks

TEST(AbsSqr, PointerThenLengthChecks) {
    // One signature serves every export: `call` takes three untyped pointers and a length, and
    // `ptrs` says how many of the pointers the export really uses. The row lambdas cast those and
    // ignore the rest.
    struct Row { const char* name; int ptrs; std::function<int(void*, void*, void*, int)> call; };
// The macros cover the two-pointer and in-place forms, without and with a scale factor. The scaled
// ones pass a fixed 3 or -3, since only the argument checks matter here and not the scaled result.
#define ROW2(f, T) {#f, 2, [](void* a, void* b, void*, int n) { return f((const T*)a, (T*)b, n); }}
#define ROW1(f, T) {#f, 1, [](void* a, void*, void*, int n) { return f((T*)a, n); }}
#define ROWS2(f, T) {#f, 2, [](void* a, void* b, void*, int n) { return f((const T*)a, (T*)b, n, 3); }}
#define ROWS1(f, T) {#f, 1, [](void* a, void*, void*, int n) { return f((T*)a, n, -3); }}
    const Row rows[] = {
        ROW2(nuxsAbs_16s, Nux16s), ROW1(nuxsAbs_16s_I, Nux16s), ROW2(nuxsAbs_32s, Nux32s), ROW1(nuxsAbs_32s_I, Nux32s),
        ROW2(nuxsAbs_32f, Nux32f), ROW1(nuxsAbs_32f_I, Nux32f), ROW2(nuxsAbs_64f, Nux64f), ROW1(nuxsAbs_64f_I, Nux64f),
        ROW2(nuxsSqr_32f, Nux32f), ROW1(nuxsSqr_32f_I, Nux32f), ROW2(nuxsSqr_32fc, Nux32fc), ROW1(nuxsSqr_32fc_I, Nux32fc),
        ROW2(nuxsSqr_64f, Nux64f), ROW1(nuxsSqr_64f_I, Nux64f), ROW2(nuxsSqr_64fc, Nux64fc), ROW1(nuxsSqr_64fc_I, Nux64fc),
        ROWS2(nuxsSqr_16s_Sfs, Nux16s), ROWS1(nuxsSqr_16s_ISfs, Nux16s), ROWS2(nuxsSqr_16sc_Sfs, Nux16sc),
        ROWS1(nuxsSqr_16sc_ISfs, Nux16sc), ROWS2(nuxsSqr_8u_Sfs, Nux8u), ROWS1(nuxsSqr_8u_ISfs, Nux8u),
        ROWS2(nuxsSqr_16u_Sfs, Nux16u), ROWS1(nuxsSqr_16u_ISfs, Nux16u),
    };
#undef ROW2
#undef ROW1
#undef ROWS2
#undef ROWS1
    for (const auto& r : rows) expectPointerAndLengthChecks(r.name, r.ptrs, r.call);
}

// ---------------------------------------------------------------------- Abs

TEST(Abs, IntegersSaturateTheMostNegativeValue) {
    // The reference negates in the wide type, so -32768 becomes 32768 and then saturates to 32767.
    // The planted -32767 is its neighbour, which must come out as 32767 without saturation.
    sweepUnary<Nux16s, Nux16s>("Abs_16s", {nuxsAbs_16s, nuxsAbs_16s_I}, kLengths,
                               ints<Nux16s>(-32768, 32767, {-32768, -32767, -1, 0, 32767}),
                               [](const auto& s, std::size_t i) { return saturateRef<Nux16s>(s[i] < 0 ? -Wide(s[i]) : Wide(s[i])); });
    sweepUnary<Nux32s, Nux32s>("Abs_32s", {nuxsAbs_32s, nuxsAbs_32s_I}, kLengths,
                               ints<Nux32s>(INT_MIN, INT_MAX, {INT_MIN, INT_MIN + 1, -1, 0, INT_MAX}),
                               [](const auto& s, std::size_t i) {
                                   // Widening has to come before the minus sign: -INT_MIN
                                   // overflows a 32-bit int, whereas the wide value 2147483648 can
                                   // be saturated to 2147483647.
                                   const Wide v = s[i] < 0 ? -Wide(s[i]) : Wide(s[i]);
                                   return saturateRef<Nux32s>(v);
                               });
}

// The float forms are run on their bit patterns: on i686 a float returned by
// value passes the x87 stack, which would quiet a signalling NaN in the
// reference itself.
template <class U>
std::vector<U> randomBits(Rng& r, int n) {
    // Random patterns cover NaNs (signalling ones too), infinities, denormals
    // and both zeros.
    std::vector<U> v(static_cast<std::size_t>(n));
    for (auto& x : v) x = U(r.engine()());
    return v;
}

TEST(Abs, FloatsClearOnlyTheSignBit) {
    using U32 = std::uint32_t;
    using U64 = std::uint64_t;
    // Only the pointers are reinterpreted; the data stays in integer vectors. Equal elements then
    // mean equal bits, so a NaN matches itself and -0 differs from +0, which a float comparison
    // would get wrong both ways.
    sweepUnary<U32, U32>(
        "Abs_32f",
        {[](const U32* s, U32* d, int n) { return nuxsAbs_32f(reinterpret_cast<const Nux32f*>(s), reinterpret_cast<Nux32f*>(d), n); },
         [](U32* sd, int n) { return nuxsAbs_32f_I(reinterpret_cast<Nux32f*>(sd), n); }},
        kLengths, randomBits<U32>, [](const auto& s, std::size_t i) { return U32(s[i] & 0x7FFFFFFFu); });
    sweepUnary<U64, U64>(
        "Abs_64f",
        {[](const U64* s, U64* d, int n) { return nuxsAbs_64f(reinterpret_cast<const Nux64f*>(s), reinterpret_cast<Nux64f*>(d), n); },
         [](U64* sd, int n) { return nuxsAbs_64f_I(reinterpret_cast<Nux64f*>(sd), n); }},
        kLengths, randomBits<U64>, [](const auto& s, std::size_t i) { return U64(s[i] & 0x7FFFFFFFFFFFFFFFull); });
}

TEST(Abs, FloatsRaiseNoFlagAndIgnoreFlushToZero) {
    // A signalling NaN and a denormal under FTZ + DAZ: arithmetic would quiet
    // the one, flush the other and raise flags; a bitwise AND does neither.
    const std::uint32_t in32[] = {0xFF800001u, 0x80000001u, 0x80000000u, 0xFF800000u};
    // Each expected pattern is its input with the top bit cleared. 0xFF800001 becomes 0x7F800001,
    // which is still a signalling NaN, and the denormal 0x80000001 becomes 0x00000001 instead of
    // zero.
    const std::uint32_t out32[] = {0x7F800001u, 0x00000001u, 0x00000000u, 0x7F800000u};
    const std::uint64_t in64[] = {0xFFF0000000000001ull, 0x8000000000000001ull};
    const std::uint64_t out64[] = {0x7FF0000000000001ull, 0x0000000000000001ull};
    ScopedMxcsr env(0x9FC0);  // FTZ, DAZ, all masked, no flags
    Nux32f f[4];
    // The patterns are copied in as bytes and later compared as bytes, so the test itself does no
    // floating-point load or comparison that could quiet the NaN or raise a flag.
    std::memcpy(f, in32, sizeof f);
    ASSERT_EQ(nuxsAbs_32f_I(f, 4), 0);
    EXPECT_EQ(std::memcmp(f, out32, sizeof f), 0);
    Nux64f d[2], o[2];
    std::memcpy(d, in64, sizeof d);
    ASSERT_EQ(nuxsAbs_64f(d, o, 2), 0);
    EXPECT_EQ(std::memcmp(o, out64, sizeof o), 0);
    // The exception flags are sticky and started clear, so this one read covers both calls. It
    // must stay inside the scope of `env`.
    EXPECT_EQ(mxcsr() & kMxcsrFlags, 0u);
}

// ---------------------------------------------------------------- float Sqr

TEST(Sqr, FloatsAreProductsInTheirOwnPrecision) {
    // The range deliberately reaches past the square root of the largest float, about 1.8e19, so
    // that squares overflowing to infinity can occur beside finite ones. The double range below
    // does the same around 1.3e154.
    auto reals32 = [](Rng& r, int n) { return r.reals<Nux32f>(std::size_t(n), -1e20, 1e20); };
    // The cast rounds the reference product to float, even where the compiler evaluates the
    // expression with more precision.
    sweepUnary<Nux32f, Nux32f>("Sqr_32f", {nuxsSqr_32f, nuxsSqr_32f_I}, kLengths, reals32,
                               [](const auto& s, std::size_t i) { return Nux32f(s[i] * s[i]); });
    sweepUnary<Nux64f, Nux64f>("Sqr_64f", {nuxsSqr_64f, nuxsSqr_64f_I}, kLengths,
                               [](Rng& r, int n) { return r.reals<Nux64f>(std::size_t(n), -1e160, 1e160); },
                               [](const auto& s, std::size_t i) { return s[i] * s[i]; });
    sweepUnary<Nux32fc, Nux32fc>("Sqr_32fc", {nuxsSqr_32fc, nuxsSqr_32fc_I}, kLengths,
                                 [](Rng& r, int n) {
                                     std::vector<Nux32fc> v(static_cast<std::size_t>(n));
                                     // Parts of at most 1000 in magnitude keep the products
                                     // finite, so the subtraction in the real part never meets
                                     // infinity minus infinity.
                                     for (auto& x : v) x = {Nux32f(r.uniform(-1e3, 1e3)), Nux32f(r.uniform(-1e3, 1e3))};
                                     return v;
                                 },
                                 [](const auto& s, std::size_t i) {
                                     // The order of roundings is part of the expected result: both
                                     // squares are rounded before the subtraction, and the cross
                                     // product is rounded once and then doubled by an addition. A
                                     // fused multiply-add could differ in the last bits.
                                     const Nux32f p = s[i].re * s[i].re, q = s[i].im * s[i].im, m = s[i].re * s[i].im;
                                     return Nux32fc{p - q, m + m};
                                 });
    sweepUnary<Nux64fc, Nux64fc>("Sqr_64fc", {nuxsSqr_64fc, nuxsSqr_64fc_I}, kLengths,
                                 [](Rng& r, int n) {
                                     std::vector<Nux64fc> v(static_cast<std::size_t>(n));
                                     for (auto& x : v) x = {r.uniform(-1e3, 1e3), r.uniform(-1e3, 1e3)};
                                     return v;
                                 },
                                 [](const auto& s, std::size_t i) {
                                     const Nux64f p = s[i].re * s[i].re, q = s[i].im * s[i].im, m = s[i].re * s[i].im;
                                     return Nux64fc{p - q, m + m};
                                 });
}

TEST(Sqr, FloatSpecialValues) {
    const float inf = std::numeric_limits<float>::infinity();
    // The last two values leave the float range at either end: 2^64 squared is 2^128, just above
    // the largest float, and 2^-80 squared is 2^-160, far below the smallest denormal 2^-149.
    Nux32f x[] = {3.0f, -0.0f, -inf, std::nanf(""), 0x1p64f, 0x1p-80f};
    Nux32f y[6];
    ASSERT_EQ(nuxsSqr_32f(x, y, 6), 0);
    EXPECT_EQ(y[0], 9.0f);
    // -0 compares equal to +0, so the sign bit needs its own check.
    EXPECT_TRUE(y[1] == 0.0f && !std::signbit(y[1]));
    EXPECT_EQ(y[2], inf);
    EXPECT_TRUE(std::isnan(y[3]));
    EXPECT_EQ(y[4], inf);
    EXPECT_EQ(y[5], 0.0f);

    // (3, 4) gives 9 - 16 = -7 and 2 * 12 = 24. With one infinite part the real part is an
    // infinity, negative when the imaginary input is the infinite one, and the cross product
    // infinity * 0 makes the imaginary part NaN.
    Nux32fc c[] = {{3, 4}, {1, 1}, {inf, 0}, {0, inf}};
    ASSERT_EQ(nuxsSqr_32fc_I(c, 4), 0);
    EXPECT_TRUE(c[0].re == -7 && c[0].im == 24);
    EXPECT_TRUE(c[1].re == 0 && c[1].im == 2);
    EXPECT_TRUE(c[2].re == inf && std::isnan(c[2].im));
    EXPECT_TRUE(c[3].re == -inf && std::isnan(c[3].im));

    const double dinf = std::numeric_limits<double>::infinity();
    Nux64f d[] = {0x1p600, -0.0};
    ASSERT_EQ(nuxsSqr_64f_I(d, 2), 0);
    EXPECT_EQ(d[0], dinf);
    EXPECT_FALSE(std::signbit(d[1]));
    Nux64fc dc[] = {{dinf, 0}, {0, dinf}, {3, 4}};
    ASSERT_EQ(nuxsSqr_64fc_I(dc, 3), 0);
    EXPECT_TRUE(dc[0].re == dinf && std::isnan(dc[0].im));
    EXPECT_TRUE(dc[1].re == -dinf && std::isnan(dc[1].im));
    EXPECT_TRUE(dc[2].re == -7 && dc[2].im == 24);
}

TEST(Sqr, FloatsFollowTheCallersRoundingMode) {
    Nux32f x[9], down[9], up[9];
    // With k = 2i + 1 the square is 1 + 2k * 2^-23 + k^2 * 2^-46. As k^2 is at most 289, the last
    // term is nonzero but below one unit in the last place, so every square is inexact and lies
    // strictly between two floats.
    for (int i = 0; i < 9; ++i) x[i] = 1.0f + 0x1p-23f * float(2 * i + 1);  // inexact squares
    {
        // This control word masks all exceptions and rounds toward zero; the one in the next block
        // rounds up. Each applies only within its own block.
        ScopedMxcsr rz(0x7F80);
        ASSERT_EQ(nuxsSqr_32f(x, down, 9), 0);
    }
    {
        ScopedMxcsr ru(0x5F80);
        ASSERT_EQ(nuxsSqr_32f(x, up, 9), 0);
    }
    // The comparison must be strict: a kernel that ignored the caller's mode would produce equal
    // results in both runs.
    for (int i = 0; i < 9; ++i) EXPECT_LT(down[i], up[i]) << i;
}

// -------------------------------------------------------------- integer Sqr

// The scale factors where each family changes case, and the extremes.
std::vector<int> scaleFactors(int from, int to) {
    // INT_MIN is here because negating it overflows an int, so a kernel cannot simply turn a
    // negative factor into a left shift count.
    std::vector<int> v = {INT_MIN, INT_MIN + 1, -1000, INT_MAX, INT_MAX - 1, 1000};
    for (int sf = from; sf <= to; ++sf) v.push_back(sf);
    return v;
}

// Every value of T squared at every scale factor from `from` to `to` and the
// extremes, in one call each.
template <class T>
void expectEverySquare(NuxStatus (*sqr)(const T*, T*, int, int), int from, int to) {
    std::vector<T> s, d;
    // The counter is wider than T because a counter of type T would wrap after the maximum and the
    // loop would never end.
    for (long long x = std::numeric_limits<T>::min(); x <= std::numeric_limits<T>::max(); ++x) s.push_back(T(x));
    d.resize(s.size());
    for (int sf : scaleFactors(from, to)) {
        ASSERT_EQ(sqr(s.data(), d.data(), int(s.size()), sf), 0);
        for (std::size_t i = 0; i < s.size(); ++i)
            ASSERT_EQ(d[i], scaleRef<T>(Wide(s[i]) * s[i], sf)) << "x " << s[i] << " sf " << sf;
    }
}

TEST(Sqr, Exhaustive8uAnd16uForEveryScaleFactor) {
    // The ranges run past the points where results stop changing. For 8u, 1 scaled by 2^8 already
    // saturates at -8, and 65025 / 2^17 rounds to 0 at 17. For 16u the same happens at -16 and 33.
    // The wrapper is needed because a fatal assertion in the helper returns only from the helper.
    ASSERT_NO_FATAL_FAILURE(expectEverySquare(nuxsSqr_8u_Sfs, -10, 19));
    ASSERT_NO_FATAL_FAILURE(expectEverySquare(nuxsSqr_16u_Sfs, -18, 35));
}

TEST(Sqr, Exhaustive16sForEveryScaleFactor) { expectEverySquare(nuxsSqr_16s_Sfs, -17, 33); }

// Both parts are formed exactly and rounded once by the scaling. The wide type matters: for
// (-32768, -32768) the imaginary part is 2^31, one more than a signed 32-bit integer holds.
Nux16sc sqr16scRef(Nux16sc v, int sf) {
    const Wide a = v.re, b = v.im;
    return {scaleRef<Nux16s>(a * a - b * b, sf), scaleRef<Nux16s>(2 * a * b, sf)};
}

TEST(Sqr, Complex16sForEveryScaleFactor) {
    // A grid over the extremes and small values, plus random pairs.
    const Nux16s grid[] = {-32768, -32767, -23171, -181, -5, -3, -1, 0, 1, 2, 3, 5, 181, 182, 23170, 32766, 32767};
    // Some values straddle limits: 181 squared is 32761 and fits 16 bits, 182 squared is 33124 and
    // does not; 2 * 23170^2 lies just below 2^30 and 2 * 23171^2 just above.
    std::vector<Nux16sc> s;
    for (Nux16s a : grid)
        for (Nux16s b : grid) s.push_back({a, b});
    Rng rng;
    for (int i = 0; i < 4000; ++i) s.push_back({rng.uniformInt<Nux16s>(-32768, 32767), rng.uniformInt<Nux16s>(-32768, 32767)});
    std::vector<Nux16sc> d(s.size());
    for (int sf : scaleFactors(-17, 34)) {
        ASSERT_EQ(nuxsSqr_16sc_Sfs(s.data(), d.data(), int(s.size()), sf), 0);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const Nux16sc w = sqr16scRef(s[i], sf);
            ASSERT_TRUE(d[i].re == w.re && d[i].im == w.im)
                << "(" << s[i].re << ", " << s[i].im << ") sf " << sf << ": got (" << d[i].re << ", " << d[i].im
                << ") want (" << w.re << ", " << w.im << ")";
        }
    }
}

// Sqr and its in-place form of a real integer type at one scale factor,
// against the exact square scaled by the rule.
template <class T, class Values>
void sweepSquares(const std::string& name, NuxStatus (*fn)(const T*, T*, int, int), NuxStatus (*fnI)(T*, int, int),
                  int sf, Values values) {
    // The lambdas bind the scale factor, which reduces both exports to the pointer and length
    // signatures that the harness sweeps.
    sweepUnary<T, T>(
        name, {[=](const T* s, T* d, int n) { return fn(s, d, n, sf); }, [=](T* sd, int n) { return fnI(sd, n, sf); }},
        kLengths, values, [sf](const auto& s, std::size_t i) { return scaleRef<T>(Wide(s[i]) * s[i], sf); });
}

TEST(Sqr, IntegerRoutesAgreeAcrossLengthsAndAlignments) {
    for (int sf : {-15, -7, -1, 0, 1, 2, 3, 10, 16, 17, 31}) {
        const std::string tag = std::string(" sf ") + std::to_string(sf);
        // 181 and 182 lie on either side of one half at scale factor 16: 32761 / 65536 rounds to 0
        // and 33124 / 65536 rounds to 1.
        sweepSquares("Sqr_8u" + tag, nuxsSqr_8u_Sfs, nuxsSqr_8u_ISfs, sf, ints<Nux8u>(0, 255, {255, 0, 182, 181, 1}));
        // 46341 is the first value whose square exceeds 2^31 - 1, so it would show a product
        // handled as signed 32-bit. 256 is the first whose square exceeds 65535.
        sweepSquares("Sqr_16u" + tag, nuxsSqr_16u_Sfs, nuxsSqr_16u_ISfs, sf,
                     ints<Nux16u>(0, 65535, {65535, 0, 46341, 256, 1}));
        sweepSquares("Sqr_16s" + tag, nuxsSqr_16s_Sfs, nuxsSqr_16s_ISfs, sf,
                     ints<Nux16s>(-32768, 32767, {-32768, 0, 181, -182, 1}));
        sweepUnary<Nux16sc, Nux16sc>(
            std::string("Sqr_16sc") + tag,
            {[sf](const Nux16sc* s, Nux16sc* d, int n) { return nuxsSqr_16sc_Sfs(s, d, n, sf); },
             [sf](Nux16sc* sd, int n) { return nuxsSqr_16sc_ISfs(sd, n, sf); }},
            kLengths,
            [](Rng& r, int n) {
                std::vector<Nux16sc> v(static_cast<std::size_t>(n));
                for (auto& x : v) x = {r.uniformInt<Nux16s>(-32768, 32767), r.uniformInt<Nux16s>(-32768, 32767)};
                // The only pair whose doubled cross product exceeds the signed 32-bit range is
                // planted in every vector. Writing v[0] requires a length of at least 1.
                v[0] = {-32768, -32768};
                return v;
            },
            [sf](const auto& s, std::size_t i) { return sqr16scRef(s[i], sf); },
            [](const Nux16sc& g, const Nux16sc& w) { return g.re == w.re && g.im == w.im; });
    }
}

TEST(Sqr, IntegerFiguresOfTheContract) {
    struct Row16 { Nux16s x; int sf; Nux16s want; };
    // Ties go to the even neighbour: 9 / 2 = 4.5 gives 4, 25 / 2 = 12.5 gives 12, and 2^30 / 2^31
    // = 0.5 gives 0. Saturation follows scaling, so -32768 at factor 15 reaches 32768 and is
    // stored as 32767.
    const Row16 r16[] = {{-32768, 0, 32767}, {3, 1, 4}, {5, 1, 12}, {-32768, 30, 1}, {-32768, 31, 0}, {-32768, 29, 2},
                         {-32768, 15, 32767}, {1, -14, 16384}, {2, -14, 32767}, {1, -15, 32767}, {0, -15, 0},
                         {181, 0, 32761}, {182, 0, 32767}};
    for (auto r : r16) {
        Nux16s y = r.x;
        ASSERT_EQ(nuxsSqr_16s_ISfs(&y, 1, r.sf), 0);
        EXPECT_EQ(y, r.want) << r.x << " sf " << r.sf;
    }
    struct RowC { Nux16sc x; int sf; Nux16sc want; };
    // The limits are not symmetric: at factor -15 a real part of -1 becomes exactly -32768, while
    // +1 becomes 32768 and saturates to 32767. (5, 3) at factor 5 gives 16 / 32, a tie that goes
    // to 0, and 30 / 32, which rounds to 1.
    const RowC rc[] = {{{-32768, -32768}, 0, {0, 32767}}, {{-32768, -32768}, 31, {0, 1}}, {{-32768, -32768}, 32, {0, 0}},
                       {{1, 0}, -15, {32767, 0}},         {{0, 1}, -15, {-32768, 0}},       {{1, 1}, -15, {0, 32767}},
                       {{1, -1}, -15, {0, -32768}},       {{-32768, 0}, 31, {0, 0}},        {{0, -32768}, 31, {0, 0}},
                       {{1, 1}, 1, {0, 1}},               {{1, 1}, 2, {0, 0}},              {{5, 3}, 5, {0, 1}},
                       {{-32768, 32767}, 0, {32767, -32768}}, {{0, 1}, -14, {-16384, 0}}};
    for (auto r : rc) {
        Nux16sc y = r.x;
        ASSERT_EQ(nuxsSqr_16sc_ISfs(&y, 1, r.sf), 0);
        EXPECT_TRUE(y.re == r.want.re && y.im == r.want.im)
            << "(" << r.x.re << ", " << r.x.im << ") sf " << r.sf << ": (" << y.re << ", " << y.im << ")";
    }
    struct Row8 { Nux8u x; int sf; Nux8u want; };
    // 65025 / 2^10 is about 63.5009, just above the tie, and gives 64, while 36 / 8 = 4.5 is a
    // true tie and gives 4.
    const Row8 r8[] = {{15, 0, 225}, {16, 0, 255}, {255, 0, 255}, {255, 8, 254}, {255, 10, 64}, {255, 15, 2},
                       {181, 16, 0}, {182, 16, 1}, {255, 17, 0}, {1, -7, 128}, {2, -7, 255}, {1, -8, 255},
                       {2, 3, 0},   {6, 3, 4}};
    for (auto r : r8) {
        Nux8u y = r.x;
        ASSERT_EQ(nuxsSqr_8u_ISfs(&y, 1, r.sf), 0);
        // The input is converted to int for the message because an 8-bit value would be printed as
        // a character.
        EXPECT_EQ(y, r.want) << int(r.x) << " sf " << r.sf;
    }
    struct RowU { Nux16u x; int sf; Nux16u want; };
    // 46340 and 46341 straddle one half at factor 32. 768 at factor 17 is 589824 / 131072 = 4.5, a
    // tie that gives 4, and at factor -1 the doubled square of 181 is 65522 and fits, while that
    // of 182 is 66248 and saturates.
    const RowU ru[] = {{255, 0, 65025}, {256, 0, 65535}, {46340, 32, 0}, {46341, 32, 1}, {65535, 33, 0},
                       {65535, 16, 65534}, {65535, 31, 2}, {768, 17, 4}, {181, -1, 65522}, {182, -1, 65535},
                       {1, -15, 32768}, {2, -15, 65535}, {1, -16, 65535}, {0, -16, 0}};
    for (auto r : ru) {
        Nux16u y = r.x;
        ASSERT_EQ(nuxsSqr_16u_ISfs(&y, 1, r.sf), 0);
        EXPECT_EQ(y, r.want) << r.x << " sf " << r.sf;
    }
}

}  // namespace
