// Maximum order, and element-wise minimum and maximum.
#include <cfloat>

#include "stats/stats_test.h"
#include "support/fpenv.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::stats;

// ---- maximum order ------------------------------------------------------------------------
template <class T>
void orderChecks(NuxStatus (*fn)(const T*, int, int*), const char* name) {
    SCOPED_TRACE(name);
    T x[2] = {};
    // No order can take this value, so the last expectation shows that the rejected calls given a
    // real pointer wrote nothing through it.
    int order = 12345;
    EXPECT_EQ(fn(nullptr, 0, nullptr), nuxStsSizeErr) << "the length comes first";
    EXPECT_EQ(fn(x, -1, &order), nuxStsSizeErr);
    EXPECT_EQ(fn(nullptr, 1, &order), nuxStsNullPtrErr);
    EXPECT_EQ(fn(x, 1, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(order, 12345);
}

TEST(MaxOrder, ArgumentChecks) {
    orderChecks(nuxsMaxOrder_16s, "16s");
    orderChecks(nuxsMaxOrder_32s, "32s");
    orderChecks(nuxsMaxOrder_32f, "32f");
    orderChecks(nuxsMaxOrder_64f, "64f");
}

// Counts the shifts until nothing is left: 5 (binary 101) gives 3, and 0 gives 0. The argument is
// unsigned, so zeros are shifted in and the loop ends.
int bitLength(std::uint64_t m) {
    int b = 0;
    while (m) ++b, m >>= 1;
    return b;
}

// The order of the largest finite magnitude m: floor(log2 m) + 1 for normal
// values, the lowest exponent for subnormal ones, 0 for 0.
template <class F>
int orderRef(F m) {
    int e;
    // frexp scales m into [0.5, 1): 4 is 0.5 * 2^3 and gives 3, 40 is 0.625 * 2^6 and gives 6. The
    // sweep settles subnormal maxima before calling this, because frexp would report their true
    // exponent, -148 for the smallest float.
    std::frexp(m, &e);
    return e;
}

TEST(MaxOrder, OverLengthsAndOffsets) {
    Rng rng(41);
    for (int n : lengthsAcross({8, 16, 32}, 50))
        for (std::size_t off : {0u, 1u, 4u, 12u}) {
            // The limits are random powers of two, so the maximum lands on many bit lengths
            // instead of nearly always the longest. The upper exponent stops at 14 because 1 << 15
            // does not fit Nux16s.
            std::vector<Nux16s> a = rng.ints<Nux16s>(n, -(1 << rng.uniformInt(0, 15)), 1 << rng.uniformInt(0, 14));
            std::vector<Nux32s> b = rng.ints<Nux32s>(n, -(1 << rng.uniformInt(0, 30)), 1 << rng.uniformInt(0, 30));
            // Only the most negative value has a magnitude that needs all 16 or 32 bits, so it is
            // planted at some lengths to reach the orders 16 and 32.
            if (n % 9 == 0) a[n / 2] = -32768, b[n / 3] = INT_MIN;
            std::uint64_t ma = 0, mb = 0;
            for (Nux16s v : a) ma = std::max<std::uint64_t>(ma, std::uint64_t(std::abs(int(v))));
            // Widening has to come before abs: the magnitude of INT_MIN, 2147483648, does not fit
            // an int.
            for (Nux32s v : b) mb = std::max<std::uint64_t>(mb, std::uint64_t(std::abs((long long)v)));
            Buffer<Nux16s> va(a, off);
            Buffer<Nux32s> vb(b, off);
            int order;
            ASSERT_EQ(nuxsMaxOrder_16s(va.data(), n, &order), nuxStsNoErr);
            ASSERT_EQ(order, bitLength(ma)) << "n " << n;
            ASSERT_EQ(nuxsMaxOrder_32s(vb.data(), n, &order), nuxStsNoErr);
            ASSERT_EQ(order, bitLength(mb)) << "n " << n;
            // Floats over a range of exponents, with non-finite elements at some lengths.
            std::vector<float> f(n);
            std::vector<double> d(n);
            for (int i = 0; i < n; ++i) {
                // The lowest exponents give subnormal values, so short vectors can have a
                // subnormal maximum and reach the special cases below.
                f[i] = std::ldexp(float(rng.uniform(-1, 1)), rng.uniformInt(-140, 100));
                d[i] = std::ldexp(rng.uniform(-1, 1), rng.uniformInt(-1070, 900));
            }
            const bool special = n % 5 == 0;
            // Odd lengths get an infinity and even ones a NaN, last in the float vector but first
            // in the double one.
            if (special) f[n - 1] = n % 2 ? INFINITY : nanf(1), d[0] = n % 2 ? -INFINITY : nand(2);
            float mf = 0;
            double md = 0;
            for (float v : f)
                if (std::isfinite(v)) mf = std::max(mf, std::fabs(v));
            for (double v : d)
                if (std::isfinite(v)) md = std::max(md, std::fabs(v));
            Buffer<float> vf(f, off);
            Buffer<double> vd(d, off);
            // An infinity gives the same status as a NaN, yet the order is still delivered and
            // describes the finite elements alone.
            ASSERT_EQ(nuxsMaxOrder_32f(vf.data(), n, &order), special ? nuxStsNanArg : nuxStsNoErr);
            // Every subnormal maximum maps to -126, whatever its size, while FLT_MIN itself
            // already gives -125 through orderRef.
            const int wantF = mf == 0 ? 0 : mf < FLT_MIN ? -126 : orderRef(mf);
            ASSERT_EQ(order, wantF) << "n " << n << " max " << mf;
            ASSERT_EQ(nuxsMaxOrder_64f(vd.data(), n, &order), special ? nuxStsNanArg : nuxStsNoErr);
            // 2^-1042 is 2^32 times the smallest subnormal. A maximum below it has bits only in
            // the lower half of the double and counts as 0; from there up to DBL_MIN the order is
            // -1022.
            int wantD = md < std::ldexp(1.0, -1042) ? 0 : md < DBL_MIN ? -1022 : orderRef(md);
            // 2^-1026 is 2^48 times the smallest subnormal, so anything below it leaves the upper
            // 16 bits zero. The test for odd n picks the lengths that hold an infinity, not a NaN.
            if (special && n % 2 && md < std::ldexp(1.0, -1026)) wantD = 0;  // with an infinity only the upper 16 bits count
            ASSERT_EQ(order, wantD) << "n " << n << " max " << md;
            EXPECT_EQ(mxcsr() & 1u, 0u) << "the invalid-operation flag is left clear";
        }
}

TEST(MaxOrder, WorkedCases) {
    auto o16 = [](Nux16s v) { int r; EXPECT_EQ(nuxsMaxOrder_16s(&v, 1, &r), nuxStsNoErr); return r; };
    auto o32 = [](Nux32s v) { int r; EXPECT_EQ(nuxsMaxOrder_32s(&v, 1, &r), nuxStsNoErr); return r; };
    EXPECT_EQ(o16(0), 0);
    EXPECT_EQ(o16(1), 1);
    EXPECT_EQ(o16(-1), 1);
    EXPECT_EQ(o16(-2), 2);
    EXPECT_EQ(o16(32767), 15);
    // One more than for 32767, since the magnitude 32768 needs a sixteenth bit.
    EXPECT_EQ(o16(-32768), 16);
    EXPECT_EQ(o32(1), 1);
    EXPECT_EQ(o32(-1), 1);
    EXPECT_EQ(o32(INT_MIN), 32);
    EXPECT_EQ(o32(0), 0);
    struct RowF { std::vector<float> x; int order; NuxStatus st; };
    // Status 9 goes with every row that holds a non-finite element. If no finite element is left
    // the order is 0, as for a vector of zeros.
    const RowF rf[] = {
        {{1.0f}, 1, 0}, {{-3.0f}, 2, 0}, {{0.5f}, 0, 0}, {{0.0f, -0.0f}, 0, 0},
        {{std::numeric_limits<float>::denorm_min()}, -126, 0}, {{FLT_MAX}, 128, 0},
        {{1.0f, nanf(1)}, 1, 9}, {{INFINITY}, 0, 9}, {{-INFINITY, 4.0f}, 3, 9}, {{nanf(1), nanf(2, true)}, 0, 9},
    };
    for (const auto& r : rf) {
        int order;
        EXPECT_EQ(nuxsMaxOrder_32f(r.x.data(), int(r.x.size()), &order), r.st);
        EXPECT_EQ(order, r.order);
    }
    struct RowD { std::vector<double> x; int order; NuxStatus st; };
    // The value 2^-1040 appears twice: alone it gives -1022, but next to an infinity it falls
    // under the coarser limit and gives 0.
    const RowD rd[] = {
        {{1.0}, 1, 0}, {{DBL_MAX}, 1024, 0}, {{std::numeric_limits<double>::denorm_min()}, 0, 0},
        {{std::ldexp(1.0, -1040)}, -1022, 0}, {{std::ldexp(1.0, -1040), INFINITY}, 0, 9},
        {{-INFINITY, 4.0}, 3, 9}, {{4.0, -INFINITY}, 3, 9}, {{nand(3), 2.0}, 2, 9},
    };
    for (const auto& r : rd) {
        int order;
        EXPECT_EQ(nuxsMaxOrder_64f(r.x.data(), int(r.x.size()), &order), r.st);
        EXPECT_EQ(order, r.order);
    }
}

// A flag the caller left set neither causes the warning nor changes the
// order, and it is clear afterwards.
TEST(MaxOrder, InvalidFlagSetByTheCaller) {
    float f[5] = {1, 2, 3, 40, 5};
    double d[5] = {1, 2, 3, 40, 5};
    int order;
    {
        // 0x1F80 masks all exceptions, 0x01 is the invalid-operation flag and 0x20 the precision
        // flag. The second one is set to show that unrelated flags survive the call.
        ScopedMxcsr mx(0x1F80 | 0x01 | 0x20);
        EXPECT_EQ(nuxsMaxOrder_32f(f, 5, &order), nuxStsNoErr);
        EXPECT_EQ(order, 6);
        EXPECT_EQ(mxcsr() & 0x3Fu, 0x20u) << "only the invalid-operation flag is cleared";
    }
    {
        ScopedMxcsr mx(0x1F80 | 0x01);
        EXPECT_EQ(nuxsMaxOrder_64f(d, 5, &order), nuxStsNoErr);
        EXPECT_EQ(order, 6);
        EXPECT_EQ(mxcsr() & 0x01u, 0u);
    }
}

// ---- element-wise minimum and maximum ------------------------------------------------------
template <class T>
T everyRef(bool isMax, T s, T d) {
    // The comparison is false for equal operands and for a NaN on either side, and d is returned
    // then. So max(s = NaN, d = 1) is 1, and zeros of opposite sign leave d as it was.
    if constexpr (std::is_floating_point_v<T>)
        return (isMax ? s > d : s < d) ? s : d;
    else
        return isMax ? std::max(s, d) : std::min(s, d);
}

inline std::uint64_t rawBits(float v) { return bitsOf(v); }
// Going through the unsigned type of the same width stops sign extension, so -1 becomes 0xFFFF.
// bitsOf cannot serve here, as it copies 4 or 8 bytes.
inline std::uint64_t rawBits(Nux16s v) { return std::uint16_t(v); }
inline std::uint64_t rawBits(Nux32s v) { return std::uint32_t(v); }

template <class T>
void sweepEvery(NuxStatus (*minFn)(const T*, T*, int), NuxStatus (*maxFn)(const T*, T*, int), std::vector<T> pool) {
    Rng rng(sizeof(T) * 3);
    for (int n : lengthsAcross({4, 8, 16, 32, 64}, 80))
        for (std::size_t doff : offsetsOf(sizeof(T), true))
            for (std::size_t soff : {std::size_t(0), doff, std::size_t(sizeof(T))}) {
                std::vector<T> s(n), d(n);
                // Drawing both operands from a small pool makes equal pairs, opposite zeros and
                // NaN against NaN frequent, which random values would hardly ever produce.
                for (int i = 0; i < n; ++i) s[i] = pool[rng.uniformInt<std::size_t>(0, pool.size() - 1)], d[i] = pool[rng.uniformInt<std::size_t>(0, pool.size() - 1)];
                for (int isMax = 0; isMax < 2; ++isMax) {
                    // The call overwrites its destination, so each pass builds new buffers from
                    // the same s and d.
                    Buffer<T> vs(s, soff), vd(d, doff);
                    ASSERT_EQ((isMax ? maxFn : minFn)(vs.data(), vd.data(), n), nuxStsNoErr);
                    for (int i = 0; i < n; ++i)
                        ASSERT_EQ(rawBits(vd.get(i)), rawBits(everyRef(isMax, s[i], d[i])))
                            << "n " << n << " i " << i << " dst offset " << doff << " src offset " << soff;
                    EXPECT_GUARDS(vd);
                    EXPECT_GUARDS(vs);
                }
            }
}

TEST(Every, ArgumentChecks) {
    // The tag argument only carries the element type; its value is not used.
    auto run = [](auto fn, auto tag, const char* name) {
        using T = decltype(tag);
        Buffer<T> s(std::vector<T>(4), 0), d(std::vector<T>(4), 0);
        // The pattern must be in place before the first call, because untouched() is what later
        // reveals a write by a rejected call.
        d.fillPattern();
        // Two pointers give the null masks 1 to 3. Here a NULL pointer outranks a bad length, the
        // reverse of the maximum order functions.
        expectChecks(
            2, 1, [&](int m, int len) { return fn(maybeNull(m, 0, s.data()), maybeNull(m, 1, d.data()), len); },
            [&] { return !d.untouched(); }, name);
    };
    run(nuxsMinEvery_16s_I, Nux16s(), "MinEvery_16s_I");
    run(nuxsMinEvery_32s_I, Nux32s(), "MinEvery_32s_I");
    run(nuxsMinEvery_32f_I, Nux32f(), "MinEvery_32f_I");
    run(nuxsMaxEvery_16s_I, Nux16s(), "MaxEvery_16s_I");
    run(nuxsMaxEvery_32s_I, Nux32s(), "MaxEvery_32s_I");
    run(nuxsMaxEvery_32f_I, Nux32f(), "MaxEvery_32f_I");
}

TEST(Every, SameRuleAtEveryAddress) {
    sweepEvery<Nux16s>(nuxsMinEvery_16s_I, nuxsMaxEvery_16s_I, {-32768, -1, 0, 1, 7, 32767});
    sweepEvery<Nux32s>(nuxsMinEvery_32s_I, nuxsMaxEvery_32s_I, {INT_MIN, -1, 0, 1, 7, INT_MAX});
    // Results are compared by bits, so this pool can tell -0 from 0 and one NaN from the other.
    // FLT_MIN / 4 is subnormal and would show if it were treated as zero.
    sweepEvery<Nux32f>(nuxsMinEvery_32f_I, nuxsMaxEvery_32f_I,
                       {-INFINITY, -1.0f, -0.0f, 0.0f, 1.0f, INFINITY, nanf(1), nanf(2, true), FLT_MIN / 4});
}

TEST(Every, WorkedCases) {
    // The two ends of the range catch an unsigned comparison, in which -32768 would count as the
    // larger value.
    Nux16s s16 = -32768, d16 = 32767;
    ASSERT_EQ(nuxsMinEvery_16s_I(&s16, &d16, 1), nuxStsNoErr);
    EXPECT_EQ(d16, -32768);
    Nux32s s32 = INT_MIN, d32 = INT_MAX;
    ASSERT_EQ(nuxsMaxEvery_32s_I(&s32, &d32, 1), nuxStsNoErr);
    EXPECT_EQ(d32, INT_MAX);
    // The zeros compare equal, so the destination keeps its own sign, here and with the operands
    // swapped below.
    float s = 0.0f, d = -0.0f;
    ASSERT_EQ(nuxsMaxEvery_32f_I(&s, &d, 1), nuxStsNoErr);
    EXPECT_SAME_BITS(d, -0.0f);
    s = -0.0f, d = 0.0f;
    ASSERT_EQ(nuxsMaxEvery_32f_I(&s, &d, 1), nuxStsNoErr);
    EXPECT_SAME_BITS(d, 0.0f);
    // A comparison with NaN is false even for -INFINITY, so the destination NaN stays, payload
    // included.
    s = -INFINITY, d = nanf(9);
    ASSERT_EQ(nuxsMinEvery_32f_I(&s, &d, 1), nuxStsNoErr);
    EXPECT_SAME_BITS(d, nanf(9));
    // The same vector as both operands changes nothing.
    std::vector<float> v = {3, -1, nanf(4), -0.0f, 2, 5, 6, 7, 8};
    // The call works in place on v, so the expected values have to be copied beforehand.
    const std::vector<float> w = v;
    ASSERT_EQ(nuxsMinEvery_32f_I(v.data(), v.data(), int(v.size())), nuxStsNoErr);
    for (std::size_t i = 0; i < v.size(); ++i) EXPECT_SAME_BITS(v[i], w[i]);
}

}  // namespace
