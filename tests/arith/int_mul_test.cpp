// Integer multiplication with scale factors: 8u, 16s, 16sc, 32s, 32sc,
// 32s x 32sc and the widening forms, against exact wide-integer references.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include <nuxs.h>

#include "int_harness.h"
#include "support/fpenv.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::intarith;

// Both operands are widened before the multiplication, so a product such as -2^31 * -2^31 = 2^62
// is exact and scaleRef is the one place where rounding or saturation happens. D comes first
// because it cannot be deduced from the arguments; the tests name all three types where they pass
// an instance as a function.
template <class D, class A, class B>
D productRef(A a, B b, int sf) {
    return scaleRef<D>(Wide(a) * Wide(b), sf);
}

// p + q scaled, for 64-bit products whose sum may reach 2^63 (four
// components of -2^31); 2^63 * 2^-sf is 2^62 * 2^-(sf-1).
Nux32s sumOfProductsRef(long long p, long long q, int sf) {
    long long v;
    // The builtin returns true on overflow, so v is used only when it holds the exact sum. The
    // lowest sum is 2 * (-2^31)(2^31 - 1) = -2^63 + 2^32, which fits, so overflow can only go
    // upwards.
    if (!__builtin_add_overflow(p, q, &v)) return scaleRef<Nux32s>(v, sf);
    // EXPECT is used because a fatal assertion cannot stand in a function that returns a value.
    EXPECT_GT(p, 0);  // only 2^62 + 2^62 overflows
    // Here the sum is exactly 2^63. At sf 63 this gives 2^62 * 2^-62 = 1, and at sf 64 it gives
    // 1/2, which rounds to the even 0. Non-positive factors saturate and return first, which also
    // keeps sf - 1 from being evaluated for INT_MIN.
    return sf <= 0 ? Nux32s(INT_MAX) : scaleRef<Nux32s>(Wide(1) << 62, sf - 1);
}

// C is the complex type and P the type of its components. The four partial products are kept exact
// and only the finished difference and sum are scaled, so each component is rounded once.
template <class C, class P>
C cmulRef(C a, C b, int sf) {
    // The cast comes before the multiplication because a 32-bit product such as INT_MIN * INT_MIN
    // = 2^62 does not fit in int.
    const long long rr = (long long)a.re * b.re, ii = (long long)a.im * b.im;
    const long long ri = (long long)a.re * b.im, ir = (long long)a.im * b.re;
    // With 16-bit components the sum ri + ir is at most 2^31, so it goes straight to scaleRef.
    // With 32-bit components it can reach 2^63 and takes the helper that handles this case; the
    // real difference always stays below 2^63.
    if constexpr (sizeof(P) == 2) return {scaleRef<P>(Wide(rr) - ii, sf), scaleRef<P>(Wide(ri) + ir, sf)};
    else return {scaleRef<P>(Wide(rr) - ii, sf), sumOfProductsRef(ri, ir, sf)};
}

// The double-precision route: the exact product rounded to 53 significant
// bits (ties to even), then the rule.
Wide round53(Wide p) {
    // The work is done on the magnitude and the sign put back at the end, so p and -p round
    // symmetrically.
    Wide m = p < 0 ? -p : p;
    int bits = 0;
    for (Wide t = m; t != 0; t >>= 1) ++bits;
    // Up to 53 significant bits a double holds the value exactly. Zero leaves through here too,
    // with bits equal to 0.
    if (bits <= 53) return p;
    // For 2^53 + 1 there are 54 bits, so drop is 1, unit is 2, q is 2^52 and r is 1. That is a tie
    // with q even, and the result is 2^53. For 2^53 + 3, q is 2^52 + 1, which is odd, so the tie
    // goes up to 2^53 + 4.
    const int drop = bits - 53;
    const Wide unit = Wide(1) << drop;
    Wide q = m >> drop;
    const Wide r = m & (unit - 1);
    // The comparison uses 2 * r against unit, so half a unit needs no fraction. If the increment
    // carries q to 2^53, shifting it back still gives a power of two, which has a single
    // significant bit.
    if (2 * r > unit || (2 * r == unit && (q & 1))) ++q;
    m = q << drop;
    return p < 0 ? -m : m;
}
// This rounds twice, first to 53 bits and then at the scale factor, so it can differ from
// productRef in the last place when the product is longer than 53 bits. Use it only for the 32s
// forms that multiply two vectors.
Nux32s mul32sDoubleRef(Nux32s a, Nux32s b, int sf) { return scaleRef<Nux32s>(round53(Wide(a) * b), sf); }

// For exports without a scale factor: their adapters drop sf, and the reference still receives 0.
const std::vector<int> kUnscaled = {0};

// ---- 8u and 16s --------------------------------------------------------------------------
TEST(IntMul, EveryExportAgainstTheReference8u16s) {
    // The limits come from the extreme products. For 8u, 255 * 255 = 65025 still rounds to 1 at 16
    // and gives 0 at 17, while 1 becomes 128 at -7 and saturates at -8. For 16s, 2^30 gives 1 at
    // 30 and 0 at 31, and at -15 each nonzero product already lands on an end of the range.
    const auto sf8 = scaleFactors(16, -7), sf16 = scaleFactors(30, -15);
    checkVectors<Nux8u, Nux8u, Nux8u>("Mul_8u_Sfs", NUXS_VV(nuxsMul_8u_Sfs), productRef<Nux8u, Nux8u, Nux8u>, false,
                                      {31, 47}, sf8);
    checkVectors<Nux8u, Nux8u, Nux8u>("Mul_8u_ISfs", NUXS_VI(nuxsMul_8u_ISfs), productRef<Nux8u, Nux8u, Nux8u>, true,
                                      {31, 47}, sf8);
    // 181 is there for the half-way point at scale factor 16: 181 * 181 = 32761 lies just below
    // 2^15 and 182 * 181 = 32942 just above it.
    const std::vector<Nux8u> v8 = {0, 1, 2, 3, 15, 16, 128, 181, 255};
    checkConst<Nux8u, Nux8u, Nux8u>("MulC_8u_Sfs", NUXS_CV(nuxsMulC_8u_Sfs), productRef<Nux8u, Nux8u, Nux8u>, false,
                                    {31, 47}, sf8, v8);
    checkConst<Nux8u, Nux8u, Nux8u>("MulC_8u_ISfs", NUXS_CI(nuxsMulC_8u_ISfs), productRef<Nux8u, Nux8u, Nux8u>, true,
                                    {31, 47}, sf8, v8);
    // The largest product, 65025, fits in 16 unsigned bits, so this form neither scales nor
    // saturates.
    checkVectors<Nux8u, Nux8u, Nux16u>("Mul_8u16u", NUXS_VV0(nuxsMul_8u16u), productRef<Nux16u, Nux8u, Nux8u>, false,
                                       {39}, kUnscaled);

    using T = Nux16s;
    // One reference serves the scaled and unscaled forms, because the unscaled ones must give the
    // same saturated result as scale factor 0.
    auto p16 = productRef<T, T, T>;
    checkVectors<T, T, T>("Mul_16s", NUXS_VV0(nuxsMul_16s), p16, false, {15, 23}, kUnscaled);
    checkVectors<T, T, T>("Mul_16s_I", NUXS_VI0(nuxsMul_16s_I), p16, true, {15, 23}, kUnscaled);
    checkVectors<T, T, T>("Mul_16s_Sfs", NUXS_VV(nuxsMul_16s_Sfs), p16, false, {15, 23}, sf16);
    checkVectors<T, T, T>("Mul_16s_ISfs", NUXS_VI(nuxsMul_16s_ISfs), p16, true, {15, 23}, sf16);
    // 181 * 181 = 32761 is the largest square that fits in 16s, so this constant has products on
    // both sides of saturation at scale factor 0.
    const std::vector<T> v16 = {0, 1, -1, 2, 3, -32768, 32767, 181, -12345};
    checkConst<T, T, T>("MulC_16s_Sfs", NUXS_CV(nuxsMulC_16s_Sfs), p16, false, {15, 23}, sf16, v16);
    checkConst<T, T, T>("MulC_16s_ISfs", NUXS_CI(nuxsMulC_16s_ISfs), p16, true, {15, 23}, sf16, v16);
    checkConst<T, T, T>("MulC_16s_I", NUXS_CI0(nuxsMulC_16s_I), p16, true, {15, 23}, kUnscaled, v16);
}

TEST(IntMul, Exhaustive8uAndDense16s) {
    // INT_MIN and INT_MAX check that the scale factor is not used blindly as a shift count;
    // INT_MIN also has no positive counterpart in int.
    std::vector<int> sfs = {INT_MIN, INT_MAX};
    // The sweep goes past both ends for 8u: from 17 up each product gives 0, and from -8 down each
    // nonzero one gives 255.
    for (int sf = -9; sf <= 18; ++sf) sfs.push_back(sf);
    const auto product = [](Nux8u x, Nux8u y, int sf) { return productRef<Nux8u, int, int>(x, y, sf); };
    // A fatal assertion inside a helper only returns from that helper, so the wrapper is needed to
    // stop this test as well.
    ASSERT_NO_FATAL_FAILURE(expectEvery8uPair(nuxsMul_8u_Sfs, sfs, product, 0, 5, 0));
    ASSERT_NO_FATAL_FAILURE(expectEvery8uConstant(nuxsMulC_8u_Sfs, sfs, product, 3));

    // 16s: the ends of the range, powers of two and their neighbours, a sweep.
    std::set<int> s;
    // Collecting the values in a set removes repeats, such as 1, which comes both from 2^0 and
    // from 2^1 - 1. This matters because the number of pairs grows with the square of the grid.
    for (int v = -32768; v <= 32767; v += 331) s.insert(v);
    // At p = 15 the neighbours go out of range: 32769 is clamped to 32767, and -32769 to -32768.
    for (int p = 0; p <= 15; ++p)
        for (int dlt : {-1, 0, 1})
            for (int sign : {-1, 1}) s.insert(std::clamp(sign * ((1 << p) + dlt), -32768, 32767));
    const std::vector<Nux16s> g(s.begin(), s.end());
    // Each ordered pair of grid values is one element: i % size picks the first factor and i /
    // size the second.
    const std::size_t m = g.size() * g.size();
    Buffer<Nux16s> p(m, 0), q(m, 2), r(m, 0);
    // The 16u operand sits 6 bytes off and q 2 bytes off, while p and the destinations have offset
    // 0, so the operands of one call do not share an alignment.
    Buffer<Nux16u> u(m, 6);
    Buffer<Nux32s> w(m, 0);
    for (std::size_t i = 0; i < m; ++i) {
        p.set(i, g[i % g.size()]), q.set(i, g[i / g.size()]);
        u.set(i, Nux16u(g[i / g.size()]));  // the same bits read unsigned
    }
    // One list serves three forms with different limits, so it spans the widest of them. The
    // 16s32s form still has unsaturated nonzero results at -30, and the 16u16s form still gives -1
    // at 31 for 65535 * -32768.
    std::vector<int> sfw = {INT_MIN, INT_MAX};
    for (int sf = -33; sf <= 33; ++sf) sfw.push_back(sf);
    for (int sf : sfw) {
        ASSERT_EQ(nuxsMul_16s_Sfs(p.data(), q.data(), r.data(), int(m), sf), nuxStsNoErr);
        for (std::size_t i = 0; i < m; ++i)
            ASSERT_EQ(r.get(i), (productRef<Nux16s, Nux16s, Nux16s>(p.get(i), q.get(i), sf))) << i << " sf " << sf;
        ASSERT_EQ(nuxsMul_16s32s_Sfs(p.data(), q.data(), w.data(), int(m), sf), nuxStsNoErr);
        for (std::size_t i = 0; i < m; ++i)
            ASSERT_EQ(w.get(i), (productRef<Nux32s, Nux16s, Nux16s>(p.get(i), q.get(i), sf))) << i << " sf " << sf;
        // Here p is the signed second factor and u the unsigned first one, so a grid value of -1
        // enters as 65535. r is reused, since the 16s results in it have already been checked.
        ASSERT_EQ(nuxsMul_16u16s_Sfs(u.data(), p.data(), r.data(), int(m), sf), nuxStsNoErr);
        for (std::size_t i = 0; i < m; ++i)
            ASSERT_EQ(r.get(i), (productRef<Nux16s, Nux16u, Nux16s>(u.get(i), p.get(i), sf))) << i << " sf " << sf;
    }
    EXPECT_TRUE(r.guardsIntact() && w.guardsIntact());
}

TEST(IntMul, EdgeCases8u16s) {
    using T = Nux16s;
    // The fields are int so that one row type serves 16s and 8u; each call casts them to its
    // element type.
    struct Row { int a, b, sf, want; };
    // -32768 * -32768 = 2^30 and -32768 * 32767 through every 16s form.
    const std::initializer_list<Row> rows = {
        {-32768, -32768, 0, 32767},  {-32768, -32768, 15, 32767}, {-32768, -32768, 16, 16384},
        {-32768, -32768, 30, 1},     {-32768, -32768, 31, 0},     {-32768, -32768, -1, 32767},
        {-32768, -32768, -40, 32767}, {-32768, 32767, 0, -32768}, {-32768, 32767, 14, -32768},
        {-32768, 32767, 15, -32767}, {-32768, 32767, 30, -1},     {-32768, 32767, 31, 0},
        {3, 1, 1, 2},                {5, 1, 1, 2},                {-1, 1, 1, 0},
        {-3, 1, 1, -2},              {-5, 1, 1, -2},              {1, 1, -15, 32767},
        {-1, 1, -15, -32768},        {1, 1, -16, 32767},          {-1, 1, -16, -32768},
        {0, -7, -16, 0},             {-2, -3, INT_MIN, 32767}};
    // Each row goes through the vector and constant forms, out of place and in place. As an
    // example, -32768 * 32767 scaled by 2^-14 is -65534 and saturates to -32768, while at 15 it is
    // exactly -32767.
    for (Row r : rows) {
        expectVectors<T, T, T>("Mul_16s_Sfs", NUXS_VV(nuxsMul_16s_Sfs), false, T(r.a), T(r.b), r.sf, T(r.want));
        expectVectors<T, T, T>("Mul_16s_ISfs", NUXS_VI(nuxsMul_16s_ISfs), true, T(r.a), T(r.b), r.sf, T(r.want));
        expectConst<T, T, T>("MulC_16s_Sfs", NUXS_CV(nuxsMulC_16s_Sfs), false, T(r.a), T(r.b), r.sf, T(r.want));
        expectConst<T, T, T>("MulC_16s_ISfs", NUXS_CI(nuxsMulC_16s_ISfs), true, T(r.a), T(r.b), r.sf, T(r.want));
        // The forms without a scale factor can only be held to the rows written for 0.
        if (r.sf == 0) {
            expectVectors<T, T, T>("Mul_16s", NUXS_VV0(nuxsMul_16s), false, T(r.a), T(r.b), 0, T(r.want));
            expectVectors<T, T, T>("Mul_16s_I", NUXS_VI0(nuxsMul_16s_I), true, T(r.a), T(r.b), 0, T(r.want));
            expectConst<T, T, T>("MulC_16s_I", NUXS_CI0(nuxsMulC_16s_I), true, T(r.a), T(r.b), 0, T(r.want));
        }
    }
    using U = Nux8u;
    // The rows pin ties to even at two shifts: 6/4 = 1.5 gives 2 and 10/4 = 2.5 also gives 2. They
    // also pin both sides of one half at 16, where 181 * 181 gives 0 and 182 * 181 gives 1.
    for (Row r : std::initializer_list<Row>{{1, 1, 1, 0},       {3, 1, 1, 2},     {5, 1, 1, 2},       {2, 1, 2, 0},
                                            {6, 1, 2, 2},       {10, 1, 2, 2},    {255, 255, 16, 1},  {181, 181, 16, 0},
                                            {182, 181, 16, 1},  {255, 255, 17, 0}, {1, 1, -7, 128},   {1, 2, -7, 255},
                                            {1, 1, -8, 255},    {0, 200, -8, 0},  {200, 200, 0, 255}, {16, 16, 0, 255}}) {
        expectVectors<U, U, U>("Mul_8u_Sfs", NUXS_VV(nuxsMul_8u_Sfs), false, U(r.a), U(r.b), r.sf, U(r.want));
        expectConst<U, U, U>("MulC_8u_ISfs", NUXS_CI(nuxsMulC_8u_ISfs), true, U(r.a), U(r.b), r.sf, U(r.want));
    }
    // At -8 even 1 * 3 becomes 768, so each nonzero source value must saturate.
    for (int x : {1, 7, 255}) expectConst<U, U, U>("MulC_8u_Sfs", NUXS_CV(nuxsMulC_8u_Sfs), false, U(x), U(3), -8, U(255));
    // A zero constant must give zeros at any scale factor, including those where nonzero products
    // saturate.
    for (int sf : {-100, -8, 0, 1, 100}) {
        expectConst<U, U, U>("MulC_8u_Sfs", NUXS_CV(nuxsMulC_8u_Sfs), false, U(200), U(0), sf, U(0));
        expectConst<T, T, T>("MulC_16s_Sfs", NUXS_CV(nuxsMulC_16s_Sfs), false, T(-200), T(0), sf, T(0));
    }
    // val 1: the source itself at scale factor 0, halved at 1.
    expectConst<U, U, U>("MulC_8u_Sfs", NUXS_CV(nuxsMulC_8u_Sfs), false, U(77), U(1), 0, U(77));
    expectConst<U, U, U>("MulC_8u_ISfs", NUXS_CI(nuxsMulC_8u_ISfs), true, U(77), U(1), 0, U(77));
    // 77 / 2 = 38.5 is a tie and goes down to the even 38.
    expectConst<U, U, U>("MulC_8u_Sfs", NUXS_CV(nuxsMulC_8u_Sfs), false, U(77), U(1), 1, U(38));
    expectConst<T, T, T>("MulC_16s_Sfs", NUXS_CV(nuxsMulC_16s_Sfs), false, T(-77), T(1), 0, T(-77));
    expectConst<T, T, T>("MulC_16s_ISfs", NUXS_CI(nuxsMulC_16s_ISfs), true, T(-77), T(1), 0, T(-77));
    expectConst<T, T, T>("MulC_16s_I", NUXS_CI0(nuxsMulC_16s_I), true, T(-77), T(1), 0, T(-77));
    // -77 / 2 = -38.5 and, in the next line, -75 / 2 = -37.5 both give -38. One tie moves towards
    // zero and the other away from it, so neither truncation nor rounding away from zero would
    // pass both.
    expectConst<T, T, T>("MulC_16s_Sfs", NUXS_CV(nuxsMulC_16s_Sfs), false, T(-77), T(1), 1, T(-38));
    expectConst<T, T, T>("MulC_16s_Sfs", NUXS_CV(nuxsMulC_16s_Sfs), false, T(-75), T(1), 1, T(-38));
    expectVectors<U, U, Nux16u>("Mul_8u16u", NUXS_VV0(nuxsMul_8u16u), false, U(255), U(255), 0, Nux16u(65025));
}

// ---- 16sc ----------------------------------------------------------------------------------
TEST(IntMul, EveryExportAgainstTheReference16sc) {
    using C = Nux16sc;
    // The upper limit is one more than for real 16s, because the imaginary part adds two products:
    // 2^30 + 2^30 = 2^31 gives 1 at 31 and a tie to 0 at 32.
    const auto sfs = scaleFactors(31, -15);
    auto ref = cmulRef<C, Nux16s>;
    checkVectors<C, C, C>("Mul_16sc_Sfs", NUXS_VV(nuxsMul_16sc_Sfs), ref, false, {7, 11}, sfs);
    checkVectors<C, C, C>("Mul_16sc_ISfs", NUXS_VI(nuxsMul_16sc_ISfs), ref, true, {7, 11}, sfs);
    // (-32768, -32768) times itself has the imaginary part 2^31, one more than a signed 32-bit sum
    // can hold. The constants with an imaginary part of -32768 matter because the real part
    // subtracts a product with it, and its negation does not fit in 16 bits.
    const std::vector<C> vals = {{0, 0},      {1, 0},          {0, 1},     {-32768, -32768}, {0, -32768},
                                 {7, -32768}, {32767, -32767}, {-1, -1},   {12345, -321},    {-32768, 32767}};
    checkConst<C, C, C>("MulC_16sc_Sfs", NUXS_CV(nuxsMulC_16sc_Sfs), ref, false, {7, 11}, sfs, vals);
    checkConst<C, C, C>("MulC_16sc_ISfs", NUXS_CI(nuxsMulC_16sc_ISfs), ref, true, {7, 11}, sfs, vals);
}

// Every pair of elements built from the components that stress the lanes,
// at every scale factor in and around the cases.
TEST(IntMul, ComponentGrid16sc) {
    // These 11 components make 121 complex values and 121 * 121 = 14641 pairs, few enough to run
    // at each scale factor in the list.
    const Nux16s comp[] = {-32768, -32767, -16384, -1, 0, 1, 2, 181, 16384, 32766, 32767};
    std::vector<Nux16sc> e;
    for (Nux16s re : comp)
        for (Nux16s im : comp) e.push_back({re, im});
    const std::size_t n = e.size() * e.size();
    Buffer<Nux16sc> a(n, 0), b(n, 4), d(n, 0);
    for (std::size_t i = 0; i < n; ++i) a.set(i, e[i % e.size()]), b.set(i, e[i / e.size()]);
    std::vector<int> sfs = {INT_MIN, INT_MAX, -40, 40};
    for (int sf = -17; sf <= 33; ++sf) sfs.push_back(sf);
    for (int sf : sfs) {
        ASSERT_EQ(nuxsMul_16sc_Sfs(a.data(), b.data(), d.data(), int(n), sf), nuxStsNoErr);
        for (std::size_t i = 0; i < n; ++i) {
            const Nux16sc want = cmulRef<Nux16sc, Nux16s>(a.get(i), b.get(i), sf);
            // The check is fatal, so a fault stops at its first element instead of printing
            // thousands of lines.
            ASSERT_TRUE(same(d.get(i), want)) << show(a.get(i)) << " * " << show(b.get(i)) << " sf " << sf << ": "
                                              << show(d.get(i)) << ", want " << show(want);
        }
    }
    // Every constant of the grid, so that both constant routes meet every element.
    Buffer<Nux16sc> x(e.size(), 1), y(e.size(), 0);
    // x starts at byte offset 1, so its elements are not aligned even to their 16-bit components.
    for (std::size_t i = 0; i < e.size(); ++i) x.set(i, e[i]);
    for (const Nux16sc val : e)
        for (int sf : {-16, -15, -1, 0, 1, 2, 16, 17, 31, 32}) {
            // The in-place form overwrites its input, so z is built afresh for each call, while x
            // can be reused.
            Buffer<Nux16sc> z(e.size(), 0);
            for (std::size_t i = 0; i < e.size(); ++i) z.set(i, e[i]);
            ASSERT_EQ(nuxsMulC_16sc_ISfs(val, z.data(), int(e.size()), sf), nuxStsNoErr);
            ASSERT_EQ(nuxsMulC_16sc_Sfs(x.data(), val, y.data(), int(e.size()), sf), nuxStsNoErr);
            // Both forms are held to the same expected value, so a failure message shows whether
            // one or both went wrong.
            for (std::size_t i = 0; i < e.size(); ++i) {
                const Nux16sc want = cmulRef<Nux16sc, Nux16s>(e[i], val, sf);
                ASSERT_TRUE(same(z.get(i), want) && same(y.get(i), want))
                    << show(e[i]) << " * " << show(val) << " sf " << sf << ": " << show(z.get(i)) << " / "
                    << show(y.get(i)) << ", want " << show(want);
            }
        }
    EXPECT_TRUE(d.guardsIntact() && y.guardsIntact());
}

TEST(IntMul, EdgeCases16sc) {
    using C = Nux16sc;
    // b is the second vector or the constant, depending on the form that runs the row.
    struct Row { C a, b; int sf; C want; };
    // m * m is (0, 2^31). The imaginary part is still 2^15 at scale factor 16 and saturates to
    // 32767; it is 16384 at 17, 1 at 31, and 1/2 rounded to 0 at 32.
    const C m = {-32768, -32768};
    for (Row r : std::initializer_list<Row>{
             {m, m, 0, {0, 32767}},      {m, m, 1, {0, 32767}},      {m, m, 15, {0, 32767}},     {m, m, 16, {0, 32767}},
             {m, m, 17, {0, 16384}},     {m, m, 30, {0, 2}},         {m, m, 31, {0, 1}},         {m, m, 32, {0, 0}},
             {m, m, -1, {0, 32767}},     {m, m, INT_MIN, {0, 32767}}, {{0, 1}, {0, -32768}, 0, {32767, 0}},
             {{0, 1}, {0, -32768}, 1, {16384, 0}},   {{1, 0}, {0, -32768}, 0, {0, -32768}},
             {{1, 0}, {0, -32768}, 1, {0, -16384}},  {{1, 0}, {1, 0}, 1, {0, 0}},   {{3, 0}, {1, 0}, 1, {2, 0}},
             {{5, 0}, {1, 0}, 1, {2, 0}},            {{-1, 0}, {1, 0}, 1, {0, 0}},  {{-3, 0}, {1, 0}, 1, {-2, 0}},
             {{2, 0}, {1, 0}, 2, {0, 0}},            {{6, 0}, {1, 0}, 2, {2, 0}},   {{10, 0}, {1, 0}, 2, {2, 0}},
             {{-6, 0}, {1, 0}, 2, {-2, 0}},          {{1, 0}, {1, 0}, -14, {16384, 0}},
             {{1, 0}, {1, 0}, -15, {32767, 0}},      {{-1, 0}, {1, 0}, -15, {-32768, 0}},
             {{-1, 0}, {1, 0}, -16, {-32768, 0}},    {{1, 0}, {0, 1}, -16, {0, 32767}},
             {{1, 0}, {0, 1}, -300, {0, 32767}},     {{0, 0}, {-5, 9}, -16, {0, 0}},
             {{0, 0}, {-5, 9}, 0, {0, 0}},           {{7, -3}, {2, 5}, INT_MAX, {0, 0}}}) {
        // The rows with (0, 1) * (0, -32768) have the real part 0 - (-32768) = 32768, which
        // saturates at 0 and gives 16384 at 1.
        expectVectors<C, C, C>("Mul_16sc_Sfs", NUXS_VV(nuxsMul_16sc_Sfs), false, r.a, r.b, r.sf, r.want);
        expectVectors<C, C, C>("Mul_16sc_ISfs", NUXS_VI(nuxsMul_16sc_ISfs), true, r.a, r.b, r.sf, r.want);
        expectConst<C, C, C>("MulC_16sc_Sfs", NUXS_CV(nuxsMulC_16sc_Sfs), false, r.a, r.b, r.sf, r.want);
        expectConst<C, C, C>("MulC_16sc_ISfs", NUXS_CI(nuxsMulC_16sc_ISfs), true, r.a, r.b, r.sf, r.want);
    }
    // pSrc equal to pSrcDst squares every element.
    Buffer<C> v(20, 0);
    for (int i = 0; i < 20; ++i) v.set(i, C{Nux16s(i - 7), Nux16s(3 * i)});
    // Both components of an element must be read before either is written, since source and
    // destination are the same memory.
    ASSERT_EQ(nuxsMul_16sc_ISfs(v.data(), v.data(), 20, 0), nuxStsNoErr);
    for (int i = 0; i < 20; ++i) {
        // v now holds results, so the operand is rebuilt from i. For i = 10 it is (3, 30), whose
        // square is (-891, 180).
        const C x = {Nux16s(i - 7), Nux16s(3 * i)};
        EXPECT_TRUE(same(v.get(i), cmulRef<C, Nux16s>(x, x, 0))) << i;
    }
}

// ---- 32s, 32sc, 32s32sc ----------------------------------------------------------------------
TEST(IntMul, EveryExportAgainstTheReference32) {
    using T = Nux32s;
    using C = Nux32sc;
    // The largest real product, 2^62, gives 1 at 62 and 0 at 63. The complex imaginary part can
    // reach 2^63, which moves its limit up to 63. At -31 a product of 1 saturates, while -1
    // becomes exactly INT_MIN.
    const auto sfr = scaleFactors(62, -31), sfc = scaleFactors(63, -31);
    // The forms with two real vectors are held to the double-precision reference, and the constant
    // forms below to the exact one. Swapping the references would fail on long products near a
    // tie.
    checkVectors<T, T, T>("Mul_32s_Sfs", NUXS_VV(nuxsMul_32s_Sfs), mul32sDoubleRef, false, {7}, sfr);
    checkVectors<T, T, T>("Mul_32s_ISfs", NUXS_VI(nuxsMul_32s_ISfs), mul32sDoubleRef, true, {7}, sfr);
    const std::vector<T> vals = {0, 1, -1, 2, 3, INT_MIN, INT_MAX, 1 << 30, -123456789};
    checkConst<T, T, T>("MulC_32s_Sfs", NUXS_CV(nuxsMulC_32s_Sfs), productRef<T, T, T>, false, {7}, sfr, vals);
    checkConst<T, T, T>("MulC_32s_ISfs", NUXS_CI(nuxsMulC_32s_ISfs), productRef<T, T, T>, true, {7}, sfr, vals);
    auto cref = cmulRef<C, T>;
    checkVectors<C, C, C>("Mul_32sc_Sfs", NUXS_VV(nuxsMul_32sc_Sfs), cref, false, {4}, sfc);
    checkVectors<C, C, C>("Mul_32sc_ISfs", NUXS_VI(nuxsMul_32sc_ISfs), cref, true, {4}, sfc);
    const std::vector<C> cvals = {{0, 0}, {1, 0}, {INT_MIN, INT_MIN}, {0, INT_MIN}, {INT_MAX, -7}, {-3, 5}};
    checkConst<C, C, C>("MulC_32sc_Sfs", NUXS_CV(nuxsMulC_32sc_Sfs), cref, false, {4}, sfc, cvals);
    checkConst<C, C, C>("MulC_32sc_ISfs", NUXS_CI(nuxsMulC_32sc_ISfs), cref, true, {4}, sfc, cvals);
    // A real factor scales each component separately with no sum of products, so nothing exceeds
    // 2^62 and the real list sfr applies.
    auto rc = [](T s, C b, int sf) { return C{productRef<T, T, T>(s, b.re, sf), productRef<T, T, T>(s, b.im, sf)}; };
    checkVectors<T, C, C>("Mul_32s32sc_Sfs", NUXS_VV(nuxsMul_32s32sc_Sfs), rc, false, {4}, sfr);
    checkVectors<T, C, C>("Mul_32s32sc_ISfs", NUXS_VI(nuxsMul_32s32sc_ISfs), rc, true, {4}, sfr);
}

TEST(IntMul, EdgeCases32) {
    using T = Nux32s;
    using C = Nux32sc;
    struct Row { T a, b; int sf; T want; };
    for (Row r : std::initializer_list<Row>{{INT_MIN, INT_MIN, 0, INT_MAX}, {INT_MIN, INT_MIN, 62, 1},
                                            {INT_MIN, INT_MIN, 63, 0},      {1, 1, -31, INT_MAX},
                                            {-1, 1, -31, INT_MIN},          {3, -5, -32, INT_MIN},
                                            {0, 9, -32, 0},                 {3, 1, 1, 2},
                                            {5, 1, 1, 2},                   {-1, 1, 1, 0},
                                            {-3, 1, 1, -2}}) {
        // These products are either short or powers of two, so 53 bits hold them exactly and one
        // expected value fits both the vector and the constant form.
        expectVectors<T, T, T>("Mul_32s_Sfs", NUXS_VV(nuxsMul_32s_Sfs), false, r.a, r.b, r.sf, r.want);
        expectConst<T, T, T>("MulC_32s_Sfs", NUXS_CV(nuxsMulC_32s_Sfs), false, r.a, r.b, r.sf, r.want);
    }
    // Where the two routes part: (2^31 - 1)(2^30 - 1) 2^-31 = 2^30 - 2 + 1/2 + 2^-31.
    expectConst<T, T, T>("MulC_32s_Sfs", NUXS_CV(nuxsMulC_32s_Sfs), false, INT_MAX, (1 << 30) - 1, 31, (1 << 30) - 1);
    // The product is 2^61 - 3 * 2^30 + 1 and needs 61 bits. Rounding to 53 bits drops the final 1,
    // which leaves the exact tie 2^30 - 3/2 and gives the even 2^30 - 2. The constant form keeps
    // the 1, lies just above the tie and gives 2^30 - 1.
    expectVectors<T, T, T>("Mul_32s_Sfs", NUXS_VV(nuxsMul_32s_Sfs), false, INT_MAX, (1 << 30) - 1, 31, (1 << 30) - 2);
    for (int sf : {-40, 0, 5, 100}) expectConst<T, T, T>("MulC_32s_Sfs", NUXS_CV(nuxsMulC_32s_Sfs), false, 77, 0, sf, 0);
    expectConst<T, T, T>("MulC_32s_Sfs", NUXS_CV(nuxsMulC_32s_Sfs), false, -77, 1, 0, -77);
    expectConst<T, T, T>("MulC_32s_ISfs", NUXS_CI(nuxsMulC_32s_ISfs), true, -77, 1, 0, -77);

    // m * m is (0, 2^63), the one sum that does not fit in a signed 64-bit integer. At 32 it is
    // still 2^31 and saturates, at 33 it is 2^30, at 63 it is 1, and at 64 the tie gives 0.
    const C m = {INT_MIN, INT_MIN};
    for (auto [sf, want] : std::initializer_list<std::pair<int, C>>{
             {0, {0, INT_MAX}}, {32, {0, INT_MAX}}, {33, {0, 1 << 30}}, {62, {0, 2}}, {63, {0, 1}}, {64, {0, 0}},
             {-1, {0, INT_MAX}}, {-31, {0, INT_MAX}}, {-32, {0, INT_MAX}}}) {
        expectConst<C, C, C>("MulC_32sc_Sfs", NUXS_CV(nuxsMulC_32sc_Sfs), false, m, m, sf, want);
        expectConst<C, C, C>("MulC_32sc_ISfs", NUXS_CI(nuxsMulC_32sc_ISfs), true, m, m, sf, want);
        expectVectors<C, C, C>("Mul_32sc_Sfs", NUXS_VV(nuxsMul_32sc_Sfs), false, m, m, sf, want);
        expectVectors<C, C, C>("Mul_32sc_ISfs", NUXS_VI(nuxsMul_32sc_ISfs), true, m, m, sf, want);
    }
    // The real part of (2^31 - 1, -2^31) (2^31 - 1, 2^31 - 1) lies just below 2^63: 1 at 63.
    expectVectors<C, C, C>("Mul_32sc_Sfs", NUXS_VV(nuxsMul_32sc_Sfs), false, C{INT_MAX, INT_MIN}, C{INT_MAX, INT_MAX},
                           63, C{1, 0});
    // 32s32sc zero-fills above 62, not 63.
    expectVectors<T, C, C>("Mul_32s32sc_Sfs", NUXS_VV(nuxsMul_32s32sc_Sfs), false, INT_MIN, C{INT_MIN, INT_MAX}, 62,
                           C{1, -1});
    // At 63 the components are 1/2 and just under 1/2 in magnitude, so both become 0; at 62 they
    // were 1 and -1.
    expectVectors<T, C, C>("Mul_32s32sc_Sfs", NUXS_VV(nuxsMul_32s32sc_Sfs), false, INT_MIN, C{INT_MIN, INT_MAX}, 63,
                           C{0, 0});
    // In place, the complex vector is the operand that is overwritten. The products -15 and 21
    // times 2^31 saturate at opposite ends.
    expectVectors<T, C, C>("Mul_32s32sc_ISfs", NUXS_VI(nuxsMul_32s32sc_ISfs), true, -3, C{5, -7}, -31,
                           C{INT_MIN, INT_MAX});
}

// The two real vector forms run under round-to-nearest whatever the caller's
// mode, and give the caller's rounding field back; flags they raise stay.
TEST(IntMul, DoubleRouteRoundingMode) {
    const int n = 37;
    Buffer<Nux32s> a(n, 0), b(n, 4), d(n, 0);
    // The products lie near 2^61 and many need more than 53 bits, so the rounding mode in force
    // during the multiplication can change the result.
    for (int i = 0; i < n; ++i) a.set(i, INT_MAX - i), b.set(i, (1 << 30) - 1 - 3 * i);
    // The four values differ only in the MXCSR rounding field: to nearest, down, up and towards
    // zero, with all exceptions masked.
    for (unsigned mode : {0x1F80u, 0x3F80u, 0x5F80u, 0x7F80u}) {
        ScopedMxcsr caller(mode);
        for (int sf : {-5, 1, 17, 31, 40}) {
            ASSERT_EQ(nuxsMul_32s_Sfs(a.data(), b.data(), d.data(), n, sf), nuxStsNoErr);
            // The register is read straight after the call, so that its flags reflect the call and
            // not the checks that follow.
            const unsigned after = mxcsr();
            // The sticky flags may change, so they are masked out of both sides; all other bits
            // must come back as the caller set them.
            EXPECT_EQ(after & ~kMxcsrFlags, mode & ~kMxcsrFlags) << std::hex << mode;
            // The first product alone, 2^61 - 3 * 2^30 + 1, cannot be held in a double, so an
            // inexact result is certain to occur here.
            if (sf > 0) {
                EXPECT_TRUE(after & 0x20) << "the inexact flag raised by the call is kept";
            }
            // The expected value is rounded to 53 bits in integer arithmetic, so the caller's mode
            // cannot affect that step.
            for (int i = 0; i < n; ++i) ASSERT_EQ(d.get(i), mul32sDoubleRef(a.get(i), b.get(i), sf)) << i << " sf " << sf;
            // Writing the mode back clears the sticky flags; otherwise the inexact flag of one
            // call would satisfy the check for the next.
            _mm_setcsr(mode);
        }
    }
    // d still holds earlier results and serves as an arbitrary operand, since only the status and
    // the control state matter here.
    expectFpControlPreserved([&] { EXPECT_EQ(nuxsMul_32s_ISfs(a.data(), d.data(), n, 3), nuxStsNoErr); });
}

// The two routes agree for every scale factor up to 22 and every product
// up to 2^53 in magnitude.
TEST(IntMul, DoubleRouteAgreesWithTheExactRule) {
    Rng rng(53);
    const int n = 64;
    Buffer<Nux32s> a(n, 0), b(n, 0), d(n, 0), e(n, 0);
    for (int rep = 0; rep < 60; ++rep) {
        const auto va = draw<Nux32s>(rng, n), vb = draw<Nux32s>(rng, n);
        a.assign(va), b.assign(vb);
        // Up to 22 a result inside the 32s range comes from a product of at most about 2^31 * 2^22
        // = 2^53, which a double holds exactly. Longer products saturate on both routes, so the
        // first rounding never shows.
        for (int sf = -33; sf <= 22; ++sf)
            for (int i = 0; i < n; i += 7) {
                ASSERT_EQ(nuxsMul_32s_Sfs(a.data(), b.data(), d.data(), n, sf), nuxStsNoErr);
                ASSERT_EQ(nuxsMulC_32s_Sfs(a.data(), vb[i], e.data(), n, sf), nuxStsNoErr);
                // Only element i is compared, because e multiplies the whole of a by vb[i] and
                // matches the vector product at that index alone.
                ASSERT_EQ(d.get(i), e.get(i)) << va[i] << " * " << vb[i] << " sf " << sf;
            }
        // Products within 2^53 at every scale factor.
        for (int i = 0; i < n; ++i) b.set(i, Nux32s(vb[i] >> 10));
        // The shift leaves b at no more than 2^21 in magnitude, so the products stay within 2^31 *
        // 2^21 = 2^52 and the first rounding changes nothing at these larger factors.
        for (int sf : {23, 30, 40, 50, 62})
            for (int i = 0; i < n; i += 5) {
                ASSERT_EQ(nuxsMul_32s_Sfs(a.data(), b.data(), d.data(), n, sf), nuxStsNoErr);
                ASSERT_EQ(nuxsMulC_32s_Sfs(a.data(), b.get(i), e.data(), n, sf), nuxStsNoErr);
                ASSERT_EQ(d.get(i), e.get(i)) << va[i] << " * " << b.get(i) << " sf " << sf;
            }
    }
}

// ---- widening --------------------------------------------------------------------------------
TEST(IntMul, EveryExportAgainstTheReferenceWidening) {
    // For 16s to 32s, 2^30 fits unscaled. At -30 a product of 1 still fits as 2^30 while 2
    // saturates, so the lower limit is -30.
    checkVectors<Nux16s, Nux16s, Nux32s>("Mul_16s32s_Sfs", NUXS_VV(nuxsMul_16s32s_Sfs),
                                         productRef<Nux32s, Nux16s, Nux16s>, false, {11}, scaleFactors(30, -30));
    // With one unsigned operand the magnitude reaches 65535 * 32768 = 2^31 - 2^15, which still
    // rounds to 1 at 31; at -14 a product of 1 gives 16384, and at -15 it saturates.
    checkVectors<Nux16u, Nux16s, Nux16s>("Mul_16u16s_Sfs", NUXS_VV(nuxsMul_16u16s_Sfs),
                                         productRef<Nux16s, Nux16u, Nux16s>, false, {15, 23}, scaleFactors(31, -14));
}

TEST(IntMul, EdgeCasesWidening) {
    struct Row { int a, b, sf, want; };
    // -2 * 2^30 is exactly INT_MIN and not a saturated value, while 2 * 2^30 exceeds INT_MAX by
    // one.
    for (Row r : std::initializer_list<Row>{{-32768, -32768, 0, 1073741824}, {-32768, -32768, 30, 1},
                                            {-32768, -32768, 31, 0},         {-32768, -32768, -1, INT_MAX},
                                            {1, 1, -30, 1 << 30},            {2, 1, -30, INT_MAX},
                                            {-2, 1, -30, INT_MIN},           {1, 1, -31, INT_MAX},
                                            {-1, 1, -31, INT_MIN},           {0, 1, -31, 0},
                                            {3, 1, 1, 2},                    {5, 1, 1, 2},
                                            {-1, 1, 1, 0},                   {-3, 1, 1, -2}})
        expectVectors<Nux16s, Nux16s, Nux32s>("Mul_16s32s_Sfs", NUXS_VV(nuxsMul_16s32s_Sfs), false, Nux16s(r.a),
                                              Nux16s(r.b), r.sf, Nux32s(r.want));
    // 65535 * -32768 at 16 is -32767.5, a tie that goes to the even -32768. 65535 * 32767 at 16 is
    // slightly above 32766.5 and gives 32767. Reading 65535 as a signed -1 would fail these rows.
    for (Row r : std::initializer_list<Row>{{65535, -32768, 0, -32768}, {65535, -32768, 16, -32768},
                                            {65535, -32768, 31, -1},    {65535, -32768, 32, 0},
                                            {65535, 32767, 16, 32767},  {1, 1, -14, 16384},
                                            {2, 1, -14, 32767},         {1, -2, -14, -32768},
                                            {1, 1, -15, 32767},         {1, -1, -15, -32768},
                                            {0, -5, -15, 0},            {7, 0, -15, 0},
                                            {3, 1, 1, 2},               {5, 1, 1, 2},
                                            {1, -1, 1, 0},              {3, -1, 1, -2}})
        expectVectors<Nux16u, Nux16s, Nux16s>("Mul_16u16s_Sfs", NUXS_VV(nuxsMul_16u16s_Sfs), false, Nux16u(r.a),
                                              Nux16s(r.b), r.sf, Nux16s(r.want));
}

// These adapters cast the untyped pointers of checkArguments to the types of the export and pass
// scale factor 0, so only pointers and length vary.
#define ARGS3(fn, T1, T2, T3) [](void* p, void* q, void* r, int len) { return fn((T1*)p, (T2*)q, (T3*)r, len, 0); }
#define ARGS3NS(fn, T1, T2, T3) [](void* p, void* q, void* r, int len) { return fn((T1*)p, (T2*)q, (T3*)r, len); }
// The in-place form has two pointers, so the third argument is ignored and q is the destination.
#define ARGS2(fn, T1, T2) [](void* p, void* q, void*, int len) { return fn((T1*)p, (T2*)q, len, 0); }
// The constant is a value-initialized zero, and the pointer and length checks must hold for it as
// for any other.
#define ARGSC(fn, T, V) [](void* p, void* q, void*, int len) { return fn((const T*)p, V{}, (T*)q, len, 0); }
// With a single pointer, checkArguments puts the destination in the first slot, so p is the vector
// written to.
#define ARGSCI(fn, T, V) [](void* p, void*, void*, int len) { return fn(V{}, (T*)p, len, 0); }

// The number must match the pointers that the adapter uses, because checkArguments nulls each of
// them in turn and places the destination last. The final false expects a null pointer to be
// reported ahead of a bad length; this holds for the complex forms here too.
TEST(IntMul, ArgumentChecks) {
    checkArguments("Mul_8u_Sfs", ARGS3(nuxsMul_8u_Sfs, const Nux8u, const Nux8u, Nux8u), 3, false);
    checkArguments("MulC_8u_ISfs", ARGSCI(nuxsMulC_8u_ISfs, Nux8u, Nux8u), 1, false);
    checkArguments("Mul_8u16u", ARGS3NS(nuxsMul_8u16u, const Nux8u, const Nux8u, Nux16u), 3, false);
    checkArguments("Mul_16s_ISfs", ARGS2(nuxsMul_16s_ISfs, const Nux16s, Nux16s), 2, false);
    checkArguments("MulC_16s_Sfs", ARGSC(nuxsMulC_16s_Sfs, Nux16s, Nux16s), 2, false);
    checkArguments("Mul_16sc_Sfs", ARGS3(nuxsMul_16sc_Sfs, const Nux16sc, const Nux16sc, Nux16sc), 3, false);
    checkArguments("MulC_16sc_ISfs", ARGSCI(nuxsMulC_16sc_ISfs, Nux16sc, Nux16sc), 1, false);
    checkArguments("Mul_32s_Sfs", ARGS3(nuxsMul_32s_Sfs, const Nux32s, const Nux32s, Nux32s), 3, false);
    checkArguments("MulC_32s_ISfs", ARGSCI(nuxsMulC_32s_ISfs, Nux32s, Nux32s), 1, false);
    checkArguments("Mul_32sc_ISfs", ARGS2(nuxsMul_32sc_ISfs, const Nux32sc, Nux32sc), 2, false);
    checkArguments("MulC_32sc_Sfs", ARGSC(nuxsMulC_32sc_Sfs, Nux32sc, Nux32sc), 2, false);
    checkArguments("Mul_32s32sc_Sfs", ARGS3(nuxsMul_32s32sc_Sfs, const Nux32s, const Nux32sc, Nux32sc), 3, false);
    checkArguments("Mul_16s32s_Sfs", ARGS3(nuxsMul_16s32s_Sfs, const Nux16s, const Nux16s, Nux32s), 3, false);
    checkArguments("Mul_16u16s_Sfs", ARGS3(nuxsMul_16u16s_Sfs, const Nux16u, const Nux16s, Nux16s), 3, false);
}

}  // namespace
