// Phase, polar to cartesian and cartesian to polar.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>

#include <nuxs.h>

#include "core/own.h"
#include "cplx_harness.h"
#include "support/fpenv.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::cplx;

const std::vector<int> kLengths = lengthsAcross({4, 8});

// Takes the imaginary part first, as atan2 does. The arguments widen to quad precision exactly,
// and the result is rounded once to long double, so its error is negligible beside the tolerances
// used here.
long double refPhase(long double y, long double x) { return (long double)atan2q((__float128)y, (__float128)x); }

template <class F>
long double ulpAt(long double v) {
    // The distance from |v|, rounded to F, to the next larger value. For results between 2 and 4
    // that is 2^-22 in float. At a power of two it is the wider gap above, and at zero the
    // smallest subnormal.
    const F a = F(std::fabs(v));
    return (long double)std::nextafter(a, F(INFINITY)) - (long double)a;
}

// True for the last len % 4 elements, which take the scalar route after the groups of four. With
// len 9 that is index 8 only, with len 3 all the elements, with len 4 none.
bool inTail(int i, int len) { return i >= len - len % 4; }

// Accuracy of the routes: the single-precision approximation of the groups,
// the double one, and the x87 routes (within one unit of the result's
// precision of the exact phase).
constexpr long double kGroup32 = 1e-6L, kGroup64 = 1e-14L;

// ------------------------------------------------------------------ statuses

TEST(PhaseFamily, StatusesAndNothingWrittenOnFailure) {
    // Zero inputs are valid for each function here, so the only thing that can fail a call is its
    // pointers or its length.
    Nux32fc c32[2] = {};
    Nux64fc c64[2] = {};
    Nux16sc c16[2] = {};
    Nux32sc c32s[2] = {};
    Nux32f f[2] = {};
    Nux64f d[2] = {};
    Nux16s s[2] = {};
    Nux32f o32[2];
    Nux64f o64[2];
    Nux16s o16[2];
    Nux32s o32s[2];
    Nux32fc oc32[2];
    Nux64fc oc64[2];
    struct Row {
        const char* name;
        std::function<NuxStatus(bool, int)> call;  // (pass a NULL pointer, len)
        int pointers;
    };
    // The lambdas put functions of different signatures behind one call. The integer forms get
    // scale factors -3, 0 and -40, so the status rules are shown not to depend on one particular
    // value.
    const Row rows[] = {
        {"Phase_64fc", [&](bool, int n) { return nuxsPhase_64fc(c64, o64, n); }, 0},
        {"Phase_32fc", [&](bool, int n) { return nuxsPhase_32fc(c32, o32, n); }, 0},
        {"Phase_16sc32f", [&](bool, int n) { return nuxsPhase_16sc32f(c16, o32, n); }, 0},
        {"Phase_64f", [&](bool, int n) { return nuxsPhase_64f(d, d, o64, n); }, 0},
        {"Phase_32f", [&](bool, int n) { return nuxsPhase_32f(f, f, o32, n); }, 0},
        {"Phase_16s32f", [&](bool, int n) { return nuxsPhase_16s32f(s, s, o32, n); }, 0},
        {"Phase_16sc_Sfs", [&](bool, int n) { return nuxsPhase_16sc_Sfs(c16, o16, n, -3); }, 0},
        {"Phase_16s_Sfs", [&](bool, int n) { return nuxsPhase_16s_Sfs(s, s, o16, n, 0); }, 0},
        {"Phase_32sc_Sfs", [&](bool, int n) { return nuxsPhase_32sc_Sfs(c32s, o32s, n, -40); }, 0},
        {"PolarToCart_32fc", [&](bool, int n) { return nuxsPolarToCart_32fc(f, f, oc32, n); }, 0},
        {"PolarToCart_64fc", [&](bool, int n) { return nuxsPolarToCart_64fc(d, d, oc64, n); }, 0},
        {"PolarToCart_32f", [&](bool, int n) { return nuxsPolarToCart_32f(f, f, o32, o32, n); }, 0},
        {"PolarToCart_64f", [&](bool, int n) { return nuxsPolarToCart_64f(d, d, o64, o64, n); }, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.call(false, 0), nuxStsSizeErr) << r.name;
        EXPECT_EQ(r.call(false, -1), nuxStsSizeErr) << r.name;
        EXPECT_EQ(r.call(false, 2), nuxStsNoErr) << r.name;
    }
    // NULL in each position, also with a bad length.
    EXPECT_EQ(nuxsPhase_64fc(nullptr, o64, 0), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsPhase_32fc(c32, nullptr, 2), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsPhase_16sc32f(nullptr, o32, 2), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsPhase_64f(d, nullptr, o64, 2), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsPhase_32f(nullptr, f, o32, 2), nuxStsNullPtrErr);
    // The pointer error wins over the bad length -5, as it does over length 0 in other calls of
    // this list.
    EXPECT_EQ(nuxsPhase_16s32f(s, s, nullptr, -5), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsPhase_16sc_Sfs(c16, nullptr, 2, 5), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsPhase_16s_Sfs(s, nullptr, o16, 2, -40), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsPhase_32sc_Sfs(nullptr, o32s, 0, 0), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsPolarToCart_32fc(f, nullptr, oc32, 2), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsPolarToCart_64fc(d, d, nullptr, 0), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsPolarToCart_32f(f, f, o32, nullptr, 2), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsPolarToCart_64f(nullptr, d, o64, o64, 2), nuxStsNullPtrErr);
}

// A failed check of cartesian to polar writes neither destination.
TEST(CartToPolar, FailedCheckWritesNothing) {
    Nux32fc c[4] = {{1, 1}, {2, 0}, {0, 3}, {-1, 0}};
    Nux32f re[4] = {1, 2, 0, -1}, im[4] = {1, 0, 3, 0};
    Nux64fc cd[4] = {{1, 1}, {2, 0}, {0, 3}, {-1, 0}};
    Nux64f red[4] = {1, 2, 0, -1}, imd[4] = {1, 0, 3, 0};
    Guarded<Nux32f> m(4), p(4);
    Guarded<Nux64f> md(4), pd(4);
    // The four outputs are marked once and shared by all the failing calls below, so a write by
    // any one of them shows in the checks at the end.
    m.fillPattern(), p.fillPattern(), md.fillPattern(), pd.fillPattern();
    EXPECT_EQ(nuxsCartToPolar_32fc(c, nullptr, p.data(), 4), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsCartToPolar_32fc(c, m.data(), nullptr, 4), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsCartToPolar_32fc(nullptr, m.data(), p.data(), 4), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsCartToPolar_32fc(c, m.data(), p.data(), 0), nuxStsSizeErr);
    EXPECT_EQ(nuxsCartToPolar_32f(re, im, nullptr, p.data(), 4), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsCartToPolar_32f(re, im, m.data(), nullptr, 4), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsCartToPolar_32f(re, nullptr, m.data(), p.data(), 4), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsCartToPolar_32f(re, im, m.data(), p.data(), -1), nuxStsSizeErr);
    EXPECT_EQ(nuxsCartToPolar_64fc(cd, nullptr, pd.data(), 4), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsCartToPolar_64fc(cd, md.data(), nullptr, 4), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsCartToPolar_64f(red, imd, nullptr, pd.data(), 4), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsCartToPolar_64f(red, imd, md.data(), nullptr, 4), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsCartToPolar_64f(red, imd, md.data(), pd.data(), 0), nuxStsSizeErr);
    EXPECT_TRUE(m.untouched());
    EXPECT_TRUE(p.untouched());
    EXPECT_TRUE(md.untouched());
    EXPECT_TRUE(pd.untouched());
}

TEST(CartToPolar, MagnitudesAndPhasesOfTheExports) {
    Rng rng;
    // Lengths 1 and 3 have no full group of four, 4 has no remainder, and 9 and 33 have both.
    for (int len : {1, 3, 4, 9, 33}) {
        std::vector<Nux32fc> c(len);
        std::vector<Nux32f> re(len), im(len);
        std::vector<Nux64fc> cd(len);
        std::vector<Nux64f> red(len), imd(len);
        for (int i = 0; i < len; ++i) {
            // The split and complex sources get the same values, which allows results to be
            // compared across layouts.
            re[i] = c[i].re = anyFloat(rng), im[i] = c[i].im = anyFloat(rng);
            red[i] = cd[i].re = anyDouble(rng), imd[i] = cd[i].im = anyDouble(rng);
        }
        std::vector<Nux32f> m1(len), p1(len), m2(len), p2(len);
        std::vector<Nux64f> m3(len), p3(len), m4(len), p4(len);
        ASSERT_EQ(nuxsCartToPolar_32fc(c.data(), m1.data(), p1.data(), len), nuxStsNoErr);
        ASSERT_EQ(nuxsMagnitude_32fc(c.data(), m2.data(), len), nuxStsNoErr);
        ASSERT_EQ(nuxsPhase_32fc(c.data(), p2.data(), len), nuxStsNoErr);
        // Exact equality, not a tolerance: the combined function has to agree with the separate
        // magnitude and phase functions. The vectors compare with ==, under which a NaN would
        // count as a mismatch.
        EXPECT_EQ(m1, m2);
        EXPECT_EQ(p1, p2);
        // Overwrites m1 and p1 while m2 and p2 stay as the reference from the complex functions.
        ASSERT_EQ(nuxsCartToPolar_32f(re.data(), im.data(), m1.data(), p1.data(), len), nuxStsNoErr);
        EXPECT_EQ(m1, m2);
        EXPECT_EQ(p1, p2);
        ASSERT_EQ(nuxsCartToPolar_64fc(cd.data(), m3.data(), p3.data(), len), nuxStsNoErr);
        // For doubles the reference comes from the split functions instead, so the complex form
        // above is compared across layouts.
        ASSERT_EQ(nuxsMagnitude_64f(red.data(), imd.data(), m4.data(), len), nuxStsNoErr);
        ASSERT_EQ(nuxsPhase_64f(red.data(), imd.data(), p4.data(), len), nuxStsNoErr);
        EXPECT_EQ(m3, m4);
        EXPECT_EQ(p3, p4);
        ASSERT_EQ(nuxsCartToPolar_64f(red.data(), imd.data(), m3.data(), p3.data(), len), nuxStsNoErr);
        EXPECT_EQ(m3, m4);
        EXPECT_EQ(p3, p4);
    }
}

// ------------------------------------------------------------------ float phases

// Special elements have fixed results; everything else is compared with the
// exact phase within the bound of the route the element takes.
Check<Nux32f, Nux32f> floatPhaseCheck() {
    return [](Nux32f got, Nux32f re, Nux32f im, int i, int len) {
        const long double want = refPhase(im, re);
        // Zero real parts and operands that are not finite are judged here, before the sign test
        // below. That test would reject (inf, -3), whose expected phase is +0 although im is
        // negative.
        if (re == 0 || !std::isfinite(re) || !std::isfinite(im)) {
            if (std::isnan(re) || std::isnan(im)) return std::isnan(got) ? testing::AssertionSuccess()
                                                                         : testing::AssertionFailure() << got;
            // Two zeros give 0 whatever their signs. The reference cannot serve here, since atan2
            // returns pi or -pi when the real part is -0.0.
            if (re == 0 && im == 0) return sameOrNaN(got, 0.0f);
            return withinAbs(got, want, 2e-7L);
        }
        // The scalar route reflects by the single-precision pi (8.7e-8 above pi).
        const long double tol = inTail(i, len) ? ulpAt<float>(want) + 1e-7L : kGroup32;
        // The tolerance alone would accept a tiny phase of the wrong sign, so the sign is tested
        // separately. It also separates pi from -pi on the negative real axis, where only the sign
        // of a zero im decides.
        if (std::signbit(got) != std::signbit(im)) return testing::AssertionFailure() << "sign of " << got;
        return withinAbs(got, want, tol);
    };
}

// Six of the forty draws give a special value and the rest an ordinary one, so special and
// ordinary elements mix within a group.
float floatWithSpecials(Rng& rng) {
    const int u = rng.uniformInt<int>(0, 39);
    switch (u) {
        case 0: return -0.0f;
        case 1: return INFINITY;
        case 2: return -INFINITY;
        case 3: return NAN;
        case 4: return 2e-40f;             // subnormal
        case 5: return -3e37f;             // beyond the estimate's range
        default: return anyFloat(rng);
    }
}

TEST(Phase, FloatRoutesWithinBounds) {
    sweepComplex<Nux32fc, Nux32f>("Phase_32fc", nuxsPhase_32fc, floatWithSpecials, floatPhaseCheck(), kLengths);
    sweepSplit<Nux32f, Nux32f>("Phase_32f", nuxsPhase_32f, floatWithSpecials, floatPhaseCheck(), kLengths);
}

TEST(Phase, DoubleRoutesWithinBounds) {
    const Check<Nux64f, Nux64f> check = [](Nux64f got, Nux64f re, Nux64f im, int i, int len) {
        if (std::isnan(re) || std::isnan(im))
            return std::isnan(got) ? testing::AssertionSuccess() : testing::AssertionFailure() << got;
        // A zero real part gives +0 for im = +0 and +-pi/2 by the sign bit of
        // im otherwise (so (0, -0) gives -pi/2), in both routes.
        if (re == 0) return sameOrNaN(got, sameBits(im, 0.0) ? 0.0 : std::copysign(1.5707963267948966, im));
        // Infinities reach this reference in double precision, unlike in the float check, because
        // here (inf, -1) does give -0.0 and so passes the sign test as well.
        const long double want = refPhase(im, re);
        // Near pi the unit of a double is about 4.4e-16, so the scalar route is held to a bound
        // more than twenty times tighter than the 1e-14 of the groups.
        const long double tol = inTail(i, len) ? ulpAt<double>(want) : kGroup64;
        if (std::signbit(got) != std::signbit(im)) return testing::AssertionFailure() << "sign of " << got;
        return withinAbs(got, want, tol);
    };
    // One draw in ten is special; 1e-310 is below the smallest normal double. The signed zero and
    // the infinities can meet any partner, as both parts are drawn here.
    const Gen<Nux64f> gen = [](Rng& rng) {
        const int u = rng.uniformInt<int>(0, 39);
        if (u == 0) return -0.0;
        if (u == 1) return -(double)INFINITY;
        if (u == 2) return (double)INFINITY;
        if (u == 3) return 1e-310;
        return anyDouble(rng);
    };
    sweepComplex<Nux64fc, Nux64f>("Phase_64fc", nuxsPhase_64fc, gen, check, kLengths);
    sweepSplit<Nux64f, Nux64f>("Phase_64f", nuxsPhase_64f, gen, check, kLengths);
}

// Each row at every position of a vector of 9: in the first group, in the
// second, and as the ninth element (the scalar route).
struct SpecialRow {
    float re, im;
    // Bits and not values, so that the sign of a zero and the payload of a NaN are compared too.
    // The two fields differ only for rows with a NaN.
    std::uint32_t group, tail;  // expected bits
};

void expectFloatSpecials(const SpecialRow* rows, std::size_t n) {
    for (std::size_t r = 0; r < n; ++r)
        for (int pos = 0; pos < 9; ++pos) {
            // The other eight elements are (1, 2), whose phase is 1.1071487. They are checked
            // below to show that a special lane does not disturb its neighbours.
            std::vector<Nux32fc> c(9, Nux32fc{1, 2});
            std::vector<Nux32f> re(9, 1), im(9, 2), o1(9), o2(9);
            c[pos] = {rows[r].re, rows[r].im};
            re[pos] = rows[r].re, im[pos] = rows[r].im;
            ASSERT_EQ(nuxsPhase_32fc(c.data(), o1.data(), 9), nuxStsNoErr);
            ASSERT_EQ(nuxsPhase_32f(re.data(), im.data(), o2.data(), 9), nuxStsNoErr);
            // Nine elements are two groups of four and one left over, so only position 8 takes the
            // scalar route.
            const std::uint32_t want = pos == 8 ? rows[r].tail : rows[r].group;
            EXPECT_EQ(nuxsBits<std::uint32_t>(o1[pos]), want) << std::hex << rows[r].re << "," << rows[r].im << " at " << pos;
            EXPECT_EQ(nuxsBits<std::uint32_t>(o2[pos]), want) << std::hex << rows[r].re << "," << rows[r].im << " at " << pos;
            for (int k = 0; k < 9; ++k) {
                if (k != pos) {
                    EXPECT_NEAR(o1[k], 1.1071487f, 1e-6f) << k;
                }
            }
        }
}

TEST(Phase, FloatSpecialValues) {
    const float inf = INFINITY;
    // The payloads 1 and 2 show which operand a NaN result came from: when both are NaN, the
    // expected 0x7FC00002 is the real part's. The second NaN has its sign bit set, so clearing the
    // sign is visible.
    const float qnan = nuxsBits<float>(0x7FC00001u), nqnan = nuxsBits<float>(0xFFC00002u);
    // Single-precision bits of pi, pi/2, pi/4 and 3*pi/4. Combining one with neg sets the sign
    // bit, which gives the negative angle.
    const std::uint32_t pi = 0x40490FDB, pi2 = 0x3FC90FDB, pi4 = 0x3F490FDB, pi34 = 0x4016CBE4, neg = 0x80000000;
    const SpecialRow rows[] = {
        {0, 0, 0, 0},
        {-0.0f, 0, 0, 0},
        {0, -0.0f, 0, 0},
        {-0.0f, -0.0f, 0, 0},
        {0, 7, pi2, pi2},
        {-0.0f, -7, pi2 | neg, pi2 | neg},
        {0, inf, pi2, pi2},
        {-inf, 0, pi, pi},
        {-inf, -0.0f, pi | neg, pi | neg},
        {-inf, -3, pi | neg, pi | neg},
        {-inf, inf, pi34, pi34},
        {-inf, -inf, pi34 | neg, pi34 | neg},
        {inf, -0.0f, 0, 0},
        {inf, -3, 0, 0},
        {inf, inf, pi4, pi4},
        {inf, -inf, pi4 | neg, pi4 | neg},
        {2, -inf, pi2 | neg, pi2 | neg},
        {-5, 0, pi, pi},
        {-5, -0.0f, pi | neg, pi | neg},
        {3, -0.0f, neg, neg},
        // NaNs: the operand's bits, sign cleared, in a group; the default
        // NaN signed by the rule of the scalar route at the end.
        {qnan, 1, 0x7FC00001, 0x7FC00000},
        {nqnan, 1, 0x7FC00002, 0xFFC00000},
        {1, nqnan, 0x7FC00002, 0xFFC00000},
        {-1, qnan, 0x7FC00001, 0x7FC00000},
        {0, nqnan, 0x7FC00002, 0x7FC00000},
        {-inf, qnan, 0x7FC00001, 0xFFC00000},
        {nqnan, qnan, 0x7FC00002, 0xFFC00000},
    };
    expectFloatSpecials(rows, std::size(rows));
}

// Groups holding special lanes of several kinds, and elements that push a
// group onto exact division.
TEST(Phase, FloatGroupsMixingKinds) {
    // In the first group (0, 5) and (inf, 1) need fixed results while (3, 4) and (-2, -2) are
    // ordinary, so the fixed ones must be blended in by lane. The second group holds very large
    // and subnormal operands.
    Nux32f re[8] = {0, INFINITY, 3, -2, 1e37f, 1, 2e-40f, -1};
    Nux32f im[8] = {5, 1, 4, -2, 1, 1e30f, 1, 2e-40f};
    Nux32f out[8];
    ASSERT_EQ(nuxsPhase_32f(re, im, out, 8), nuxStsNoErr);
    EXPECT_EQ(nuxsBits<std::uint32_t>(out[0]), 0x3FC90FDBu);
    EXPECT_TRUE(sameBits(out[1], 0.0f));
    // Elements 2 to 7 are finite with a nonzero real part, so the exact phase is the reference for
    // them, whatever way the group divides.
    for (int k : {2, 3, 4, 5, 6, 7}) EXPECT_NEAR(out[k], (double)refPhase(im[k], re[k]), 1e-6) << k;
}

TEST(Phase, DoubleSpecialValues) {
    const double inf = INFINITY, pi = 3.141592653589793, pi2 = 1.5707963267948966;
    // The top fraction bit is clear in both, which makes them signalling; they differ only in
    // sign. The value below has that bit set and is quiet, with a sign and a payload that the
    // result must not carry.
    const double snan = nuxsBits<double>(0x7FF0000000000001ull), nsnan = nuxsBits<double>(0xFFF0000000000001ull);
    const double qnan = nuxsBits<double>(0xFFF8000000000123ull);
    struct Row {
        double re, im;
        double group, tail;  // NaN: some NaN
    };
    // The zero rows differ from the float table: (0, -0.0) gives -pi/2 here and +0 there. A
    // signalling NaN as real part gives 0 or pi in a group by its sign, but a NaN in the scalar
    // route.
    const Row rows[] = {
        {0, 0, 0, 0},          {-0.0, 0, 0, 0},       {0, -0.0, -pi2, -pi2},     {-0.0, -0.0, -pi2, -pi2},
        {0, 5, pi2, pi2},      {-0.0, -5, -pi2, -pi2}, {3, -0.0, -0.0, -0.0},     {-3, 0, pi, pi},
        {-3, -0.0, -pi, -pi},  {inf, -1, -0.0, -0.0}, {-inf, 1, pi, pi},         {inf, inf, pi / 4, pi / 4},
        {-inf, -inf, -2.356194490192345, -2.356194490192345},                    {2, -inf, -pi2, -pi2},
        {qnan, 1, NAN, NAN},   {1, qnan, NAN, NAN},   {inf, qnan, NAN, NAN},     {0, qnan, NAN, NAN},
        // A signalling NaN counts as an infinity of its sign in a group.
        {snan, 1, 0.0, NAN},   {nsnan, 1, pi, NAN},   {0, snan, pi2, pi2},
    };
    for (const Row& r : rows)
        for (int pos = 0; pos < 9; ++pos) {
            std::vector<Nux64fc> c(9, Nux64fc{1, 1});
            std::vector<Nux64f> re(9, 1), im(9, 1), o1(9), o2(9);
            c[pos] = {r.re, r.im};
            re[pos] = r.re, im[pos] = r.im;
            ASSERT_EQ(nuxsPhase_64fc(c.data(), o1.data(), 9), nuxStsNoErr);
            ASSERT_EQ(nuxsPhase_64f(re.data(), im.data(), o2.data(), 9), nuxStsNoErr);
            const double want = pos == 8 ? r.tail : r.group;
            for (double got : {o1[pos], o2[pos]}) {
                if (std::isnan(want)) {
                    EXPECT_TRUE(std::isnan(got)) << r.re << "," << r.im << " at " << pos;
                    if (pos < 8) {
                        // In a group a NaN result is the plain positive quiet NaN, so neither the
                        // sign nor the payload of the operand may show. The ninth element only has
                        // to be some NaN.
                        EXPECT_EQ(nuxsBits<std::uint64_t>(got), 0x7FF8000000000000ull);
                    }
                } else {
                    // Compared by bits, since == would accept +0 for the rows that expect -0.0.
                    EXPECT_TRUE(sameBits(got, want)) << r.re << "," << r.im << " at " << pos << " got " << got;
                }
            }
            for (int k = 0; k < 9; ++k) {
                if (k != pos) {
                    EXPECT_NEAR(o1[k], pi / 4, 1e-14) << k;
                }
            }
        }
    // The scalar route is the x87 arctangent: (1, 1) alone is the double nearest pi/4.
    Nux64fc one[1] = {{1, 1}};
    Nux64f out[1];
    ASSERT_EQ(nuxsPhase_64fc(one, out, 1), nuxStsNoErr);
    EXPECT_EQ(out[0], 0.7853981633974483);
}

// ------------------------------------------------------------------ 16-bit and 32-bit integer phases

TEST(Phase, SixteenBitTo32f) {
    const Check<Nux32f, Nux16s> check = [](Nux32f got, Nux16s re, Nux16s im, int i, int len) {
        // A zero real part gives exactly pi/2 in single precision with the sign of im, or 0 when
        // both are zero. Integers have no negative zero, so the sign of im settles it.
        if (re == 0) return sameOrNaN(got, im == 0 ? 0.0f : std::copysign(nuxsBits<float>(0x3FC90FDBu), float(im)));
        const long double want = refPhase(im, re);
        // The scalar route is held to one unit of the result, without the extra 1e-7 that the
        // float input check allows.
        return withinAbs(got, want, inTail(i, len) ? ulpAt<float>(want) : kGroup32);
    };
    sweepComplex<Nux16sc, Nux32f>("Phase_16sc32f", nuxsPhase_16sc32f, any16s, check, kLengths);
    sweepSplit<Nux16s, Nux32f>("Phase_16s32f", nuxsPhase_16s32f, any16s, check, kLengths);
}

// The two-octant formula B - (pi/4)(X - Y)/(X + Y) evaluated exactly; the
// kernel's estimate may round either way only within a hair of a half.
long double linearPhase(long double x, long double y) {
    // The small term added to Y keeps X + Y above zero, so the quotient is defined even for two
    // zeros.
    const long double X = std::fabs(x), Y = std::fabs(y) + 1.0000000133514320e-10L;
    const long double pi4 = 0.78539818525314331L;  // the single-precision pi/4
    // The ratio runs from -1 to 1, which moves the angle by up to pi/4 around pi/4 or 3*pi/4. For
    // (10, 5) it is about 1/3, giving 0.785 - 0.262 = 0.524 and so 1 after rounding, where the
    // true phase 0.464 rounds to 0.
    long double a = x >= 0 ? pi4 - pi4 * (X - Y) / (X + Y) : 3 * pi4 - pi4 * (Y - X) / (X + Y);
    // Only magnitudes were used so far, so the lower half plane is the mirror image: the same
    // angle, negated.
    return y < 0 ? -a : a;
}

testing::AssertionResult linearRounding(long long got, long double x, long double y, int i, int len) {
    // pi/2 is 1.57 and rounds to 2. The imaginary axis is expected exactly, in groups and in the
    // remainder alike.
    if (x == 0) {
        const long long want = y == 0 ? 0 : (y > 0 ? 2 : -2);
        if (got == want) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "got " << got << " want " << want;
    }
    if (inTail(i, len)) {  // the x87 arctangent, rounded to nearest
        const long long want = (long long)std::nearbyint(refPhase(y, x));
        if (got == want) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "got " << got << " want " << want << " (tail)";
    }
    const long double a = linearPhase(x, y);
    // The two candidates differ only when a lies within 1e-5 of a half. For a = 1.500004 they are
    // 1 and 2 and both are accepted; for a = 1.2 both are 1.
    const long double lo = std::nearbyint(a - 1e-5L), hi = std::nearbyint(a + 1e-5L);
    if (got == (long long)lo || got == (long long)hi) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << got << " want " << (double)a << " rounded";
}

TEST(Phase, UnscaledIntegerPhases) {
    // The checks for both widths share linearRounding, as the unscaled results lie between -3 and
    // 3 and saturation plays no part.
    const Check<Nux16s, Nux16s> c16 = [](Nux16s got, Nux16s re, Nux16s im, int i, int len) {
        return linearRounding(got, re, im, i, len);
    };
    const Check<Nux32s, Nux32s> c32 = [](Nux32s got, Nux32s re, Nux32s im, int i, int len) {
        return linearRounding(got, re, im, i, len);
    };
    // withLast fixes the trailing scale factor, so the function fits the signature that the sweeps
    // call.
    sweepComplex<Nux16sc, Nux16s>("Phase_16sc_Sfs 0", withLast(nuxsPhase_16sc_Sfs, 0), any16s, c16, kLengths);
    sweepSplit<Nux16s, Nux16s>("Phase_16s_Sfs 0", withLast(nuxsPhase_16s_Sfs, 0), any16s, c16, kLengths);
    sweepComplex<Nux32sc, Nux32s>("Phase_32sc_Sfs 0", withLast(nuxsPhase_32sc_Sfs, 0), any32s, c32, kLengths);
}

// The scaled kernels: round(theta * f) within the approximation error; the
// runtime route (scale factors -29 and below): theta in single precision
// times f, rounded half away from zero.
template <class T>
testing::AssertionResult scaledPhase(long long got, long double x, long double y, int sf, bool tail) {
    // The bounds follow from the size of T: -32768 to 32767 for 16 bits, and the full 32-bit range
    // otherwise.
    const long long hi = sizeof(T) == 2 ? 32767 : 2147483647, lo = -hi - 1;
    // The largest phase is pi, and pi / 8 is 0.39, so from scale factor 3 up all results round to
    // 0. Leaving here for a zero phase also keeps 0 times infinity, a NaN, out of the route below.
    if (sf >= 3 || (x >= 0 && y == 0)) {
        if (got == 0) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "got " << got << " want 0";
    }
    const long double theta = refPhase(y, x);
    const long double f = std::ldexp(1.0L, -sf);
    if (sf <= -29) {
        // float(f) is infinite from scale factor -128 down, so the product is infinite as well and
        // saturates. At -127 it is still finite.
        const float p = float(theta) * float(f);
        // Adding a half and truncating rounds ties away from zero. For (32767, 1) at sf -29 the
        // product is 16384.5, which becomes 16385; rounding to even would give 16384.
        const long double w = std::isinf(p) ? (long double)p : (long double)(float)(p + (p >= 0 ? 0.5 : -0.5));
        // The comparisons come before the cast, because converting an infinity or a value beyond
        // long long is undefined.
        const long long want = w >= hi + 1 ? hi : w < lo ? lo : (long long)std::trunc(w);
        if (got == want) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "got " << got << " want " << want << " sf " << sf;
    }
    // Both the kernels' error and the rounding of theta * f to single precision.
    const long double err = (sizeof(T) == 4 && tail ? 0 : 2e-6L) * f + 1e-6L * std::fabs(theta * f);
    const long double v = theta * f;
    // a and b bound the accepted results. Both are clamped to the range of T, so that a result
    // which should saturate has to be exactly the bound.
    const long long a = (long long)std::max<long double>(lo, std::min<long double>(hi, std::nearbyint(v - err)));
    const long long b = (long long)std::max<long double>(lo, std::min<long double>(hi, std::nearbyint(v + err)));
    if (got >= a && got <= b) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << got << " want " << (double)v << " sf " << sf;
}

TEST(Phase, ScaledIntegerPhases) {
    // Pairs of neighbours sit on each change of route: -29 and -28 for the runtime route, 2 and 3
    // for the results that are all zero, and -128 and -127 for the overflow of the factor in
    // single precision.
    for (int sf : {-300, -128, -127, -40, -30, -29, -28, -20, -13, -5, -1, 1, 2, 3, 4, 100, INT_MAX}) {
        const Check<Nux16s, Nux16s> c16 = [sf](Nux16s got, Nux16s re, Nux16s im, int i, int len) {
            return scaledPhase<Nux16s>(got, re, im, sf, inTail(i, len));
        };
        const Check<Nux32s, Nux32s> c32 = [sf](Nux32s got, Nux32s re, Nux32s im, int i, int len) {
            return scaledPhase<Nux32s>(got, re, im, sf, inTail(i, len));
        };
        const std::vector<int> lengths = lengthsAcross({4}, 11);
        sweepComplex<Nux16sc, Nux16s>("Phase_16sc_Sfs", withLast(nuxsPhase_16sc_Sfs, sf), any16s, c16, lengths);
        sweepSplit<Nux16s, Nux16s>("Phase_16s_Sfs", withLast(nuxsPhase_16s_Sfs, sf), any16s, c16, lengths);
        sweepComplex<Nux32sc, Nux32s>("Phase_32sc_Sfs", withLast(nuxsPhase_32sc_Sfs, sf), any32s, c32, lengths);
    }
}

TEST(Phase, IntegerWorkedValues) {
    struct Row {
        int re, im, sf;
        long long group, tail;  // as an element of a group of four, and alone
    };
    // For (0, 7) at sf -3, pi/2 * 8 is 12.57 and gives 13. For (-1, 0) at sf -13, pi * 8192 is
    // 25735.9 and gives 25736, while (-5, 0) at sf -200 saturates.
    const Row rows16[] = {
        {0, 0, 0, 0, 0},          {-5, 0, 0, 3, 3},          {0, 7, 0, 2, 2},         {0, -7, 0, -2, -2},
        {10, 5, 0, 1, 0},         {0, 7, -3, 13, 13},        {-1000, 10, 2, 1, 1},    {1000, 10, 2, 0, 0},
        {-1000, 10, 3, 0, 0},     {-1, 0, -13, 25736, 25736}, {1, 1, -29, 32767, 32767},
        {32767, 1, -29, 16385, 16385}, {5, 0, -200, 0, 0},    {-5, 0, -200, 32767, 32767},
        {0, 0, -200, 0, 0},       {0, -3, -200, -32768, -32768},
    };
    for (const Row& r : rows16)
        for (int len : {4, 1}) {
            // The vector repeats one input, so checking o[0] is enough: with four elements it
            // comes from the group, with one from the scalar route. That is how (10, 5) can expect
            // both 1 and 0.
            std::vector<Nux16sc> c(len, Nux16sc{Nux16s(r.re), Nux16s(r.im)});
            std::vector<Nux16s> re(len, Nux16s(r.re)), im(len, Nux16s(r.im)), o(len);
            const long long want = len == 4 ? r.group : r.tail;
            ASSERT_EQ(nuxsPhase_16sc_Sfs(c.data(), o.data(), len, r.sf), nuxStsNoErr);
            EXPECT_EQ(o[0], want) << r.re << "," << r.im << " sf " << r.sf << " len " << len;
            ASSERT_EQ(nuxsPhase_16s_Sfs(re.data(), im.data(), o.data(), len, r.sf), nuxStsNoErr);
            EXPECT_EQ(o[0], want) << r.re << "," << r.im << " sf " << r.sf << " len " << len;
        }
    // INT_MIN as real part has no positive counterpart in 32 bits, yet must still give 3, the
    // rounded pi. For (1, 1) at sf -28 the exact product is 210828714.3; the scalar value
    // 210828720 is that product rounded to single precision, whose steps are 16 there.
    const Row rows32[] = {
        {100, 50, 0, 1, 0},       {1, 0, 0, 0, 0},           {-1, 0, 0, 3, 3},         {0, 0, 0, 0, 0},
        {0, 5, 0, 2, 2},          {0, -5, 0, -2, -2},        {-5, -1, 0, -3, -3},      {INT_MIN, 5, 0, 3, 3},
        {-1, 0, -30, 2147483647, 2147483647},                {1, 1, -28, 210828714, 210828720},
        {0, 5, 1, 1, 1},          {-1, 0, 1, 2, 2},          {-1000, 10, 2, 1, 1},     {-1000, 10, 3, 0, 0},
    };
    for (const Row& r : rows32)
        for (int len : {4, 1}) {
            std::vector<Nux32sc> c(len, Nux32sc{r.re, r.im});
            std::vector<Nux32s> o(len);
            ASSERT_EQ(nuxsPhase_32sc_Sfs(c.data(), o.data(), len, r.sf), nuxStsNoErr);
            const long long want = len == 4 ? r.group : r.tail;
            if (r.sf == -28 && len == 4)  // the group value carries the approximation error
                EXPECT_NEAR(double(o[0]), double(want), 300) << r.re << "," << r.im;
            else
                EXPECT_EQ(o[0], want) << r.re << "," << r.im << " sf " << r.sf << " len " << len;
        }
}

// The flag epilogues: each kernel clears some sticky flags when others are
// set (the caller's ones included) and leaves every other MXCSR bit.
TEST(Phase, FlagEpilogues) {
    // One element per call means that only the scalar route runs, and (1, 1) is an ordinary input,
    // so the flags expected below depend mainly on those the caller had set.
    Nux32f f[1] = {1};
    Nux64f d[1] = {1};
    Nux16sc c16[1] = {{1, 1}};
    Nux32sc c32[1] = {{1, 1}};
    Nux32f o32[1];
    Nux64f o64[1];
    Nux16s o16[1];
    Nux32s o32s[1];
    struct Row {
        const char* name;
        std::function<void()> call;
        unsigned before, after;  // caller's flags, flags afterwards
    };
    // The same function appears with different starting flags because clearing is conditional.
    // Phase_64f turns 0x03 into 0 but leaves 0x01 alone, so the invalid flag goes only when
    // another flag accompanies it; 0x19 keeps its overflow bit 0x08.
    const Row rows[] = {
        {"Phase_32f", [&] { EXPECT_EQ(nuxsPhase_32f(f, f, o32, 1), nuxStsNoErr); }, 0x11, 0x00},
        {"Phase_32f", [&] { EXPECT_EQ(nuxsPhase_32f(f, f, o32, 1), nuxStsNoErr); }, 0x10 | 0x02, 0x02},
        {"Phase_32f", [&] { EXPECT_EQ(nuxsPhase_32f(f, f, o32, 1), nuxStsNoErr); }, 0x04, 0x04},
        {"Phase_64f", [&] { EXPECT_EQ(nuxsPhase_64f(d, d, o64, 1), nuxStsNoErr); }, 0x03, 0x00},
        {"Phase_64f", [&] { EXPECT_EQ(nuxsPhase_64f(d, d, o64, 1), nuxStsNoErr); }, 0x01, 0x01},
        {"Phase_64f", [&] { EXPECT_EQ(nuxsPhase_64f(d, d, o64, 1), nuxStsNoErr); }, 0x19, 0x08},
        {"Phase_16sc32f", [&] { EXPECT_EQ(nuxsPhase_16sc32f(c16, o32, 1), nuxStsNoErr); }, 0x11, 0x00},
        {"Phase_16sc32f", [&] { EXPECT_EQ(nuxsPhase_16sc32f(c16, o32, 1), nuxStsNoErr); }, 0x10, 0x10},
        {"Phase_16sc_Sfs 0", [&] { EXPECT_EQ(nuxsPhase_16sc_Sfs(c16, o16, 1, 0), nuxStsNoErr); }, 0x13, 0x02},
        {"Phase_16sc_Sfs -2", [&] { EXPECT_EQ(nuxsPhase_16sc_Sfs(c16, o16, 1, -2), nuxStsNoErr); }, 0x08 | 0x10, 0x00},
        {"Phase_16sc_Sfs -2", [&] { EXPECT_EQ(nuxsPhase_16sc_Sfs(c16, o16, 1, -2), nuxStsNoErr); }, 0x10 | 0x02, 0x12},
        {"Phase_32sc_Sfs 0", [&] { EXPECT_EQ(nuxsPhase_32sc_Sfs(c32, o32s, 1, 0), nuxStsNoErr); }, 0x12, 0x00},
        {"Phase_32sc_Sfs -2", [&] { EXPECT_EQ(nuxsPhase_32sc_Sfs(c32, o32s, 1, -2), nuxStsNoErr); }, 0x01, 0x00},
        {"Phase_32sc_Sfs -2", [&] { EXPECT_EQ(nuxsPhase_32sc_Sfs(c32, o32s, 1, -2), nuxStsNoErr); }, 0x10, 0x10},
    };
    for (const Row& r : rows) {
        // Built inside the loop, so each row starts from its own flags and the previous register
        // value is put back before the next one.
        ScopedMxcsr env(0x1F80 | r.before);
        r.call();
        // The mask takes in the five flags from invalid to underflow and leaves out the precision
        // flag 0x20.
        EXPECT_EQ(mxcsr() & 0x1F, r.after) << r.name << " caller flags " << std::hex << r.before;
        // The rounding mode and the exception masks must come back as they were; only sticky flags
        // may differ.
        EXPECT_EQ(mxcsr() & ~kMxcsrFlags, 0x1F80u) << r.name;
    }
}

// ------------------------------------------------------------------ polar to cartesian

// Pieces of the vectors m, t at every length, alignment and layout (split
// and complex results) give the bits re, im of the whole call.
template <class T, class C>
void expectSameBitsAnywhere(const std::vector<T>& m, const std::vector<T>& t, const std::vector<T>& re,
                            const std::vector<T>& im, NuxStatus (*split)(const T*, const T*, T*, T*, int),
                            NuxStatus (*complex)(const T*, const T*, C*, int)) {
    // The result of one long call is the reference. An element keeps its bits only if the group
    // and scalar routes compute the same thing, since cutting pieces moves it from one to the
    // other.
    const int n = int(m.size());
    for (int len : lengthsAcross({4, 8}, 20))
        for (int a : kMisalignments) {
            // The start stays within 0 to n - len, so the piece fits; len must not exceed n. With
            // n = 67, len = 8 and a = 3 it is 21 % 60 = 21.
            const int off = (a * 7) % (n - len + 1);
            Guarded<T> gm(std::vector<T>(m.begin() + off, m.begin() + off + len), a);
            // The offsets of the other arrays wrap modulo 4 and step by one, so sources and
            // results are not all aligned alike.
            Guarded<T> gt(std::vector<T>(t.begin() + off, t.begin() + off + len), (a + 1) & 3);
            Guarded<T> gr(len, (a + 2) & 3), gi(len, (a + 3) & 3);
            Guarded<C> gc(len, a);
            ASSERT_EQ(split(gm.data(), gt.data(), gr.data(), gi.data(), len), nuxStsNoErr);
            ASSERT_EQ(complex(gm.data(), gt.data(), gc.data(), len), nuxStsNoErr);
            for (int i = 0; i < len; ++i) {
                ASSERT_TRUE(sameBits(gr[i], re[off + i]) && sameBits(gi[i], im[off + i])) << len << " " << i;
                ASSERT_TRUE(sameBits(gc[i].re, re[off + i]) && sameBits(gc[i].im, im[off + i])) << len << " " << i;
            }
            EXPECT_GUARDS(gr);
            EXPECT_GUARDS(gi);
            EXPECT_GUARDS(gc);
        }
}

TEST(PolarToCart, WithinBoundsAndIndependentOfPosition) {
    Rng rng;
    const int n = 67;
    std::vector<Nux32f> m(n), t(n);
    std::vector<Nux64f> md(n), td(n);
    for (int i = 0; i < n; ++i) {
        // Magnitudes may be negative. The function is then held to the plain products m * cos t
        // and m * sin t, not to a proper polar form.
        m[i] = float(rng.uniform(-10, 10)), t[i] = float(rng.uniform(-100, 100));
        md[i] = rng.uniform(-10, 10), td[i] = rng.uniform(-100, 100);
    }
    // Plants a zero magnitude, zero angles of both signs, and angles close to pi/2 and pi, where
    // one of the two results nearly vanishes.
    m[5] = 0, t[6] = 0, t[7] = -0.0f, t[8] = 1.5707964f, t[9] = 3.1415927f, td[6] = 0, td[8] = 3.141592653589793;
    std::vector<Nux32f> re(n), im(n);
    std::vector<Nux64f> red(n), imd(n);
    ASSERT_EQ(nuxsPolarToCart_32f(m.data(), t.data(), re.data(), im.data(), n), nuxStsNoErr);
    ASSERT_EQ(nuxsPolarToCart_64f(md.data(), td.data(), red.data(), imd.data(), n), nuxStsNoErr);
    for (int i = 0; i < n; ++i) {
        const long double c = cosq(t[i]), s = sinq(t[i]);
        // The error is measured against |m| and not against the result, because the result can be
        // almost zero near pi/2. The small constant keeps the bound above zero when m is 0.
        EXPECT_NEAR(re[i], (double)(m[i] * c), 2e-7 * std::fabs(m[i]) + 1e-30) << i;
        EXPECT_NEAR(im[i], (double)(m[i] * s), 2e-7 * std::fabs(m[i]) + 1e-30) << i;
        const long double cd = cosq(td[i]), sd = sinq(td[i]);
        // The double form is allowed 5e-13 for each unit of magnitude. The worked cosine of 0
        // below is already 2.5e-13 too large, so the bound cannot be drawn much tighter.
        EXPECT_NEAR(red[i], (double)(md[i] * cd), 5e-13 * std::fabs(md[i]) + 1e-300) << i;
        EXPECT_NEAR(imd[i], (double)(md[i] * sd), 5e-13 * std::fabs(md[i]) + 1e-300) << i;
    }
    // Every other length, alignment and layout gives the same bits.
    ASSERT_NO_FATAL_FAILURE(expectSameBitsAnywhere(m, t, re, im, nuxsPolarToCart_32f, nuxsPolarToCart_32fc));
    // A failed ASSERT in the helper only returns from the helper, so the wrapper is needed to end
    // the test here.
    ASSERT_NO_FATAL_FAILURE(expectSameBitsAnywhere(md, td, red, imd, nuxsPolarToCart_64f, nuxsPolarToCart_64fc));
}

TEST(PolarToCart, WorkedValues) {
    Nux32f m[6] = {2, 2, 1, 1, 0, 3}, t[6] = {0, -0.0f, 1.5707964f, NAN, 5, -100};
    Nux32f re[6], im[6];
    ASSERT_EQ(nuxsPolarToCart_32f(m, t, re, im, 6), nuxStsNoErr);
    EXPECT_EQ(re[0], 2.0f - 0x1p-23f);  // cos 0 comes out as 1 - 2^-24
    EXPECT_TRUE(sameBits(im[0], 0.0f));
    EXPECT_EQ(re[1], 2.0f - 0x1p-23f);
    // A negative zero angle gives +0 as imaginary part, so the sign of the angle is not carried
    // over at zero.
    EXPECT_TRUE(sameBits(im[1], 0.0f));
    EXPECT_NEAR(re[2], 4.371139e-08f, 1e-14f);  // y rounds to 0.5: the sign of the cosine is lost
    EXPECT_EQ(im[2], 0.99999994f);
    // The NaN shares its group with the three elements before it, whose expected values are
    // ordinary, so it must stay in its own lane.
    EXPECT_TRUE(std::isnan(re[3]) && std::isnan(im[3]));
    EXPECT_EQ(re[4], 0.0f);
    EXPECT_EQ(im[4], 0.0f);
    Nux32f m2[1] = {3}, t2[1] = {100}, r2[1], i2[1];
    ASSERT_EQ(nuxsPolarToCart_32f(m2, t2, r2, i2, 1), nuxStsNoErr);
    // Angles 100 and -100 give the same real part and opposite imaginary parts, bit for bit,
    // although one is the sixth element of a call and the other is alone.
    EXPECT_EQ(re[5], r2[0]);
    EXPECT_EQ(im[5], -i2[0]);
    Nux64f md[3] = {2, 1, 2}, td[3] = {0, 3.141592653589793, -0.0}, red[3], imd[3];
    ASSERT_EQ(nuxsPolarToCart_64f(md, td, red, imd, 3), nuxStsNoErr);
    // Twice 1.0000000000002465, the value the double kernel gives for cos 0. The same excess
    // appears at pi below.
    EXPECT_EQ(red[0], 2.000000000000493);
    EXPECT_TRUE(sameBits(imd[0], 0.0));
    EXPECT_EQ(red[1], -1.0000000000002465);
    EXPECT_EQ(imd[1], 1.224646799144559e-16);
    EXPECT_EQ(red[2], 2.000000000000493);
}

TEST(PolarToCart, RestoresTheCallersMxcsrWithoutDenormalAndUnderflowFlags) {
    // 1e-38f and 1e-308 are below the smallest normal values of their types, so the first product
    // has a subnormal operand, which can raise the denormal and underflow flags.
    Nux32f m[5] = {1e-38f, 1, 1, 1, 1}, t[5] = {1, 2, 3, 4, 5}, re[5], im[5];
    Nux64f md[3] = {1e-308, 1, 1}, td[3] = {1, 2, 3}, red[3], imd[3];
    // Starts with no flags, with all six set, and with rounding toward zero plus the invalid and
    // precision flags.
    for (unsigned before : {0x1F80u, 0x1F80u | 0x3F, 0x7F80u | 0x21}) {
        ScopedMxcsr env(before);
        ASSERT_EQ(nuxsPolarToCart_32f(m, t, re, im, 5), nuxStsNoErr);
        // 0x12 is the denormal bit 0x02 and the underflow bit 0x10. These are cleared even if the
        // caller had set them, so 0x1FBF comes back as 0x1FAD. The rest must match exactly: from
        // 0x1F80 not even the precision flag of the inexact products may remain.
        EXPECT_EQ(mxcsr(), before & ~0x12u) << std::hex << before;
        ASSERT_EQ(nuxsPolarToCart_64f(md, td, red, imd, 3), nuxStsNoErr);
        EXPECT_EQ(mxcsr(), before & ~0x12u) << std::hex << before;
    }
}

}  // namespace
