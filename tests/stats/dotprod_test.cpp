// Dot products of floating-point and integer vectors.
#include <cfloat>

#include "stats/stats_test.h"
#include "support/fpenv.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::stats;

// ---- plain models of the partial-sum schemes ------------------------------------------------
float model32f(const std::vector<float>& a, const std::vector<float>& b, std::uintptr_t pa, std::uintptr_t pb) {
    // Float addition is not associative, so matching the library bit for bit means repeating its
    // order of additions. Up to 15 elements use two sums, even and odd positions, whatever the
    // addresses; an odd last element joins s1, not s0. With n = 3, s0 holds element 0 and s1 holds
    // elements 1 and 2.
    const std::size_t n = a.size();
    if (n <= 15) {
        float s0 = 0, s1 = 0;
        std::size_t i = 0;
        for (; n - i >= 2; i += 2) s0 += a[i] * b[i], s1 += a[i + 1] * b[i + 1];
        return i < n ? (s1 + a[i] * b[i]) + s0 : s1 + s0;
    }
    // The pointer to be aligned is b, unless b is not a multiple of 4 and a is.
    const std::uintptr_t lead = (pb % 4 && pa % 4 == 0) ? pa : pb;
    float p[16] = {};
    std::size_t i = 0;
    // Head elements go into p[0] until the leading pointer reaches a multiple of 16: an address
    // ending in 4 takes three. If that pointer is not a multiple of 4 it never gets there, and the
    // loop puts the whole vector into p[0].
    for (; i < n && (lead + 4 * i) % 16; ++i) p[0] += a[i] * b[i];
    for (; n - i >= 16; i += 16)
        for (int k = 0; k < 16; ++k) p[k] += a[i + k] * b[i + k];
    for (; n - i >= 2; i += 2) p[0] += a[i] * b[i], p[1] += a[i + 1] * b[i + 1];
    if (i < n) p[0] += a[i] * b[i];
    // Sixteen lanes fold to four by position modulo 4, then to two and then to one. The grouping
    // is part of the model: adding the lanes in another order can change the last bits.
    float T[4];
    for (int j = 0; j < 4; ++j) T[j] = (p[j] + p[j + 4]) + (p[j + 8] + p[j + 12]);
    const float u0 = T[0] + T[2], u1 = T[1] + T[3];
    return u1 + u0;
}

Nux32fc model32f32fc(const std::vector<float>& a, const std::vector<Nux32fc>& b, std::uintptr_t pa, std::uintptr_t pb) {
    // Four complex partial sums, each with its real and imaginary part. The route depends on the
    // addresses of both sources, so pa and pb must be those of the buffers given to the library.
    const std::size_t n = a.size();
    float s[4][2] = {};
    auto add = [&](int slot, std::size_t k) { s[slot][0] += a[k] * b[k].re, s[slot][1] += a[k] * b[k].im; };
    std::size_t i = 0;
    // Elements of b take 8 bytes, so one of them brings an address ending in 8 to a multiple of
    // 16. It goes to slot 0 and is read without a length check, which needs n of at least 1.
    if (pb % 16 == 8) add(0, 0), i = 1;
    // Blocks of twelve need b aligned, and if the head element was taken also a on a multiple of
    // 4. With a misaligned the head element still counts, but the blocks of six follow.
    if (pb % 16 == 0 || (pb % 16 == 8 && pa % 4 == 0)) {
        for (; n - i >= 12; i += 12)
            for (int k = 0; k < 12; ++k) add(k % 4, i + k);
    } else {
        // In a block of six, slots 0 and 1 receive two elements and slots 2 and 3 one each. With n
        // = 7 and no head, element 6 is left over and joins slot 0.
        const int slots[6] = {0, 1, 2, 3, 0, 1};
        for (; n - i >= 6; i += 6)
            for (int k = 0; k < 6; ++k) add(slots[k], i + k);
    }
    for (; i < n; ++i) add(0, i);
    return {(s[0][0] + s[2][0]) + (s[1][0] + s[3][0]), (s[0][1] + s[2][1]) + (s[1][1] + s[3][1])};
}

Nux32fc model32fc(const std::vector<Nux32fc>& a, const std::vector<Nux32fc>& b, std::uintptr_t pa, std::uintptr_t pb) {
    // The four products are summed apart, and the subtraction for the real part is done once per
    // slot at the end. Subtracting element by element would round differently.
    float S[2][4] = {};  // per slot: ar*br, ar*bi, ai*br, ai*bi
    auto add = [&](int slot, std::size_t k) {
        S[slot][0] += a[k].re * b[k].re, S[slot][1] += a[k].re * b[k].im;
        S[slot][2] += a[k].im * b[k].re, S[slot][3] += a[k].im * b[k].im;
    };
    std::size_t i = 0;
    // A head element is taken when neither source is 16-byte aligned but at least one is on a
    // multiple of 8. The counter k restarts after it, so element 1 also lands in slot 0 and the
    // alternation goes on from there.
    if (pa % 16 && pb % 16 && (pa % 8 == 0 || pb % 8 == 0)) add(0, 0), i = 1;
    for (std::size_t k = 0; i < a.size(); ++i, ++k) add(int(k % 2), i);
    const float reA = S[0][0] - S[0][3], imA = S[0][1] + S[0][2], reB = S[1][0] - S[1][3], imB = S[1][1] + S[1][2];
    return {reA + reB, imA + imB};
}

double model32f64f(const std::vector<float>& a, const std::vector<float>& b) {
    // The route is the same for all addresses, so none are passed. A product of two 24-bit
    // significands has at most 48 bits and is exact in double, which leaves rounding to the
    // additions.
    double s[4] = {};
    auto p = [&](std::size_t k) { return double(a[k]) * double(b[k]); };
    std::size_t i = 0;
    for (; a.size() - i >= 6; i += 6) s[0] += p(i), s[1] += p(i + 1), s[2] += p(i + 2), s[3] += p(i + 3), s[0] += p(i + 4), s[1] += p(i + 5);
    // The tail of up to five elements goes to slot 2 alone, unlike the float model, whose tail
    // goes to the first slots.
    for (; i < a.size(); ++i) s[2] += p(i);
    return (s[0] + s[2]) + (s[1] + s[3]);
}

Nux64fc model32f32fc64fc(const std::vector<float>& a, const std::vector<Nux32fc>& b, std::uintptr_t pa) {
    // Only the address of a decides the route. If its 4 bit is set, element 0 goes to A; blocks of
    // four then alternate between A and B, and the remaining one to three go to B. For n = 6
    // without a head, A gets elements 0 and 2, and B gets 1, 3, 4 and 5.
    double A[2] = {}, B[2] = {};
    auto add = [&](double* s, std::size_t k) { s[0] += double(a[k]) * b[k].re, s[1] += double(a[k]) * b[k].im; };
    std::size_t i = 0;
    if (pa & 4) add(A, 0), i = 1;
    for (; a.size() - i >= 4; i += 4) add(A, i), add(B, i + 1), add(A, i + 2), add(B, i + 3);
    for (; i < a.size(); ++i) add(B, i);
    return {A[0] + B[0], A[1] + B[1]};
}

template <class C, class F>
Nux64fc modelComplexOneSlot(const std::vector<C>& a, const std::vector<C>& b) {
    // One running sum per kind of product, in index order and regardless of alignment. F is the
    // type the parts are widened to before multiplying, so float parts with F = double give exact
    // products.
    double rr = 0, ri = 0, ir = 0, ii = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        rr += F(a[k].re) * F(b[k].re), ri += F(a[k].re) * F(b[k].im);
        ir += F(a[k].im) * F(b[k].re), ii += F(a[k].im) * F(b[k].im);
    }
    return {rr - ii, ri + ir};
}

double model64f(const std::vector<double>& a, const std::vector<double>& b, std::uintptr_t pa, std::uintptr_t pb) {
    const std::size_t n = a.size();
    double p[8] = {};
    std::size_t i = 0;
    // Runs from the current i to the end: blocks of eight over all lanes, then pairs into lanes 0
    // and 1, then a last single into lane 0. It is shared by the case aligned from the start and
    // the case aligned after a head element.
    auto eight = [&] {
        for (; n - i >= 8; i += 8)
            for (int k = 0; k < 8; ++k) p[k] += a[i + k] * b[i + k];
        for (; n - i >= 2; i += 2) p[0] += a[i] * b[i], p[1] += a[i + 1] * b[i + 1];
        if (i < n) p[0] += a[i] * b[i], ++i;
    };
    if (pa % 16 == 0 && pb % 16 == 0) {
        eight();
    } else {
        // As in the float model, b leads unless it is off its natural alignment and a is not. A
        // lead on a multiple of 8 needs at most one head element; a lead that is not on one can
        // never be aligned, so the head loop consumes everything and the branches below add
        // nothing.
        const bool leadIsA = pb % 8 && pa % 8 == 0;
        const std::uintptr_t lead = leadIsA ? pa : pb, other = leadIsA ? pb : pa;
        for (; i < n && (lead + 8 * i) % 16; ++i) p[0] += a[i] * b[i];
        if ((other + 8 * i) % 16 == 0) {
            eight();
        } else {
            // When the other source stays misaligned, blocks of six use lanes 0 to 5 and leave 6
            // and 7 at zero. Example: a on a multiple of 16 and b 8 bytes past one; after one head
            // element b is aligned and a is not.
            for (; n - i >= 6; i += 6)
                for (int k = 0; k < 6; ++k) p[k] += a[i + k] * b[i + k];
            for (; i < n; ++i) p[0] += a[i] * b[i];
        }
    }
    return ((p[0] + p[2]) + (p[4] + p[6])) + ((p[1] + p[3]) + (p[5] + p[7]));
}

Nux64fc model64f64fc(const std::vector<double>& a, const std::vector<Nux64fc>& b, std::uintptr_t pb) {
    // The address of b alone selects the route: slots 0 to 3 in turn when it is aligned, otherwise
    // groups of three into slots 2, 3, 2. Leftovers go to slot 0 in both cases, so on the second
    // route slot 1 stays zero.
    double c[4][2] = {};
    auto add = [&](int s, std::size_t k) { c[s][0] += a[k] * b[k].re, c[s][1] += a[k] * b[k].im; };
    std::size_t i = 0;
    if (pb % 16 == 0) {
        for (; a.size() - i >= 4; i += 4)
            for (int k = 0; k < 4; ++k) add(k, i + k);
    } else {
        for (; a.size() - i >= 3; i += 3) add(2, i), add(3, i + 1), add(2, i + 2);
    }
    for (; i < a.size(); ++i) add(0, i);
    return {(c[0][0] + c[1][0]) + (c[2][0] + c[3][0]), (c[0][1] + c[1][1]) + (c[2][1] + c[3][1])};
}

TEST(DotProd, ArgumentChecks) {
    checkTwoSources(nuxsDotProd_32f, "32f");
    checkTwoSources(nuxsDotProd_32fc, "32fc");
    checkTwoSources(nuxsDotProd_32f32fc, "32f32fc");
    checkTwoSources(nuxsDotProd_32f64f, "32f64f");
    checkTwoSources(nuxsDotProd_32fc64fc, "32fc64fc");
    checkTwoSources(nuxsDotProd_32f32fc64fc, "32f32fc64fc");
    checkTwoSources(nuxsDotProd_64f, "64f");
    checkTwoSources(nuxsDotProd_64fc, "64fc");
    checkTwoSources(nuxsDotProd_64f64fc, "64f64fc");
    checkTwoSources(nuxsDotProd_16s64s, "16s64s");
    checkTwoSources(nuxsDotProd_16sc64sc, "16sc64sc");
    checkTwoSources(nuxsDotProd_16s16sc64sc, "16s16sc64sc");
    checkTwoSources(nuxsDotProd_16s32f, "16s32f");
    checkTwoSources(nuxsDotProd_16sc32fc, "16sc32fc");
    checkTwoSources(nuxsDotProd_16s16sc32fc, "16s16sc32fc");
    // The trailing 0 from here on is the scale factor that the _Sfs forms take after the result
    // pointer.
    checkTwoSources(nuxsDotProd_16s32s_Sfs, "16s32s_Sfs", 0);
    checkTwoSources(nuxsDotProd_16sc32sc_Sfs, "16sc32sc_Sfs", 0);
    checkTwoSources(nuxsDotProd_16s16sc32sc_Sfs, "16s16sc32sc_Sfs", 0);
    checkTwoSources(nuxsDotProd_16s_Sfs, "16s_Sfs", 0);
    checkTwoSources(nuxsDotProd_16sc_Sfs, "16sc_Sfs", 0);
    checkTwoSources(nuxsDotProd_16s16sc_Sfs, "16s16sc_Sfs", 0);
    checkTwoSources(nuxsDotProd_32s_Sfs, "32s_Sfs", 0);
    checkTwoSources(nuxsDotProd_32sc_Sfs, "32sc_Sfs", 0);
    checkTwoSources(nuxsDotProd_32s32sc_Sfs, "32s32sc_Sfs", 0);
    checkTwoSources(nuxsDotProd_16s32s32s_Sfs, "16s32s32s_Sfs", 0);
}

// Real and complex operands of one length, each pair at the offsets oa and ob.
template <class F, class C>
struct Operands {
    // The plain vectors feed the models and the buffers feed the library. Declaration order
    // matters twice: the buffers are built from the vectors, so these must be initialised first,
    // and the tests unpack the members by position.
    std::vector<F> a, b;
    std::vector<C> ac, bc;
    Buffer<F> va, vb;
    Buffer<C> vac, vbc;
    Operands(Rng& rng, int n, std::size_t oa, std::size_t ob)
        : a(rng.reals<F>(n, -10, 10)), b(rng.reals<F>(n, -10, 10)), ac(complexes<C>(rng, n, 10)),
          bc(complexes<C>(rng, n, 10)), va(a, oa), vb(b, ob), vac(ac, oa), vbc(bc, ob) {}
};

// Every float form over lengths and independent offsets of both sources:
// the bits of its scheme's model, and within that scheme's rounding of the
// exact sum.
TEST(DotProd, FloatFormsFollowTheirSchemes) {
    Rng rng(71);
    const auto lens = lengthsAcross({6, 8, 12, 15, 16, 32}, 50);
    // Offsets 1 and 6 take floats off their natural alignment, and 4 and 12 do the same to the
    // 8-byte complex elements, so the branches for sources that can never reach 16-byte alignment
    // are tried as well.
    const std::size_t offs[] = {0, 4, 8, 12, 16, 1, 6};
    for (int n : lens)
        for (std::size_t oa : offs)
            for (std::size_t ob : offs) {
                Operands<float, Nux32fc> o(rng, n, oa, ob);
                auto& [a, b, ac, bc, va, vb, vac, vbc] = o;
                float r;
                double d;
                Nux32fc c;
                Nux64fc cd;
                ASSERT_EQ(nuxsDotProd_32f(va.data(), vb.data(), n, &r), nuxStsNoErr);
                // The model receives the addresses of the actual buffers because its branches
                // depend on them. Comparing bits makes a change in the order of additions a
                // failure even where the result is just as accurate.
                ASSERT_EQ(bitsOf(r), bitsOf(model32f(a, b, va.addr(), vb.addr()))) << "n " << n << " offsets " << oa << " " << ob;
                long double exact = 0, mag = 0;
                for (int i = 0; i < n; ++i) exact += (long double)a[i] * b[i], mag += std::fabs((long double)a[i] * b[i]);
                // The allowed error grows with the sum of the absolute products, not with the
                // result, since cancellation can leave a small result with the rounding of large
                // terms. The double form below gets the same bound with the double epsilon.
                ASSERT_LE(std::fabs(r - exact), (n + 2) * FLT_EPSILON * mag);
                ASSERT_EQ(nuxsDotProd_32f64f(va.data(), vb.data(), n, &d), nuxStsNoErr);
                ASSERT_EQ(bitsOf(d), bitsOf(model32f64f(a, b)));
                ASSERT_LE(std::fabs(d - exact), (n + 2) * DBL_EPSILON * mag);
                ASSERT_EQ(nuxsDotProd_32f32fc(va.data(), vbc.data(), n, &c), nuxStsNoErr);
                const Nux32fc m1 = model32f32fc(a, bc, va.addr(), vbc.addr());
                ASSERT_EQ(bitsOf(c.re), bitsOf(m1.re)) << "n " << n << " offsets " << oa << " " << ob;
                ASSERT_EQ(bitsOf(c.im), bitsOf(m1.im));
                ASSERT_EQ(nuxsDotProd_32fc(vac.data(), vbc.data(), n, &c), nuxStsNoErr);
                const Nux32fc m2 = model32fc(ac, bc, vac.addr(), vbc.addr());
                ASSERT_EQ(bitsOf(c.re), bitsOf(m2.re)) << "n " << n << " offsets " << oa << " " << ob;
                ASSERT_EQ(bitsOf(c.im), bitsOf(m2.im));
                ASSERT_EQ(nuxsDotProd_32f32fc64fc(va.data(), vbc.data(), n, &cd), nuxStsNoErr);
                const Nux64fc m3 = model32f32fc64fc(a, bc, va.addr());
                ASSERT_EQ(bitsOf(cd.re), bitsOf(m3.re));
                ASSERT_EQ(bitsOf(cd.im), bitsOf(m3.im));
                ASSERT_EQ(nuxsDotProd_32fc64fc(vac.data(), vbc.data(), n, &cd), nuxStsNoErr);
                const Nux64fc m4 = modelComplexOneSlot<Nux32fc, double>(ac, bc);
                ASSERT_EQ(bitsOf(cd.re), bitsOf(m4.re));
                ASSERT_EQ(bitsOf(cd.im), bitsOf(m4.im));
                EXPECT_GUARDS(va);
                EXPECT_GUARDS(vbc);
            }
    // The double forms use offsets in steps of 8, plus 4 for sources off their natural alignment.
    // With both at 8, one head element aligns both; with 0 and 8, one stays misaligned and the
    // blocks of six are used.
    for (int n : lens)
        for (std::size_t oa : {0u, 8u, 16u, 24u, 4u})
            for (std::size_t ob : {0u, 8u, 16u, 4u}) {
                Operands<double, Nux64fc> o(rng, n, oa, ob);
                auto& [a, b, ac, bc, va, vb, vac, vbc] = o;
                double d;
                Nux64fc cd;
                ASSERT_EQ(nuxsDotProd_64f(va.data(), vb.data(), n, &d), nuxStsNoErr);
                ASSERT_EQ(bitsOf(d), bitsOf(model64f(a, b, va.addr(), vb.addr()))) << "n " << n << " offsets " << oa << " " << ob;
                ASSERT_EQ(nuxsDotProd_64fc(vac.data(), vbc.data(), n, &cd), nuxStsNoErr);
                const Nux64fc m1 = modelComplexOneSlot<Nux64fc, double>(ac, bc);
                ASSERT_EQ(bitsOf(cd.re), bitsOf(m1.re));
                ASSERT_EQ(bitsOf(cd.im), bitsOf(m1.im));
                ASSERT_EQ(nuxsDotProd_64f64fc(va.data(), vbc.data(), n, &cd), nuxStsNoErr);
                const Nux64fc m2 = model64f64fc(a, bc, vbc.addr());
                ASSERT_EQ(bitsOf(cd.re), bitsOf(m2.re)) << "n " << n << " offsets " << oa << " " << ob;
                ASSERT_EQ(bitsOf(cd.im), bitsOf(m2.im));
                EXPECT_GUARDS(va);
                EXPECT_GUARDS(vbc);
            }
}

TEST(DotProd, FloatWorkedCases) {
    // From 2^24 on, floats are 2 apart, so adding 1 to 16777216 is a tie that rounds back to it.
    // Here the two ones meet in the odd sum first, and 2 + 16777216 is exact.
    float ones3[3] = {1, 1, 1}, big3[3] = {16777216.0f, 1, 1}, r;
    ASSERT_EQ(nuxsDotProd_32f(ones3, big3, 3, &r), nuxStsNoErr);
    EXPECT_EQ(r, 16777218.0f);
    std::vector<float> ones(16, 1.0f), big(16, 1.0f);
    big[0] = 16777216.0f;
    Buffer<float> a(ones, 0), b0(big, 0), b4(big, 4);
    // Each of the sixteen lanes holds one product. Lane 0 plus lane 4 loses a 1, lanes 8 and 12
    // add 2, T[2] adds 4 and the odd half adds 8: 14 in total.
    ASSERT_EQ(nuxsDotProd_32f(a.data(), b0.data(), 16, &r), nuxStsNoErr);
    EXPECT_EQ(r, 16777216.0f + 14);
    // Three head elements leave 13, too few for a block of sixteen. Lane 0 takes 2^24 and then
    // swallows its ones one at a time; the six ones in lane 1 are what survives.
    ASSERT_EQ(nuxsDotProd_32f(a.data(), b4.data(), 16, &r), nuxStsNoErr);
    EXPECT_EQ(r, 16777216.0f + 6) << "three head elements";
    Nux32fc i32[1] = {{0, 1}}, c;
    ASSERT_EQ(nuxsDotProd_32fc(i32, i32, 1, &c), nuxStsNoErr);
    EXPECT_EQ(c.re, -1.0f);
    EXPECT_EQ(c.im, 0.0f);
    Nux64fc i64[1] = {{0, 1}}, cd;
    ASSERT_EQ(nuxsDotProd_64fc(i64, i64, 1, &cd), nuxStsNoErr);
    EXPECT_EQ(cd.re, -1.0);
    ASSERT_EQ(nuxsDotProd_32fc64fc(i32, i32, 1, &cd), nuxStsNoErr);
    EXPECT_EQ(cd.re, -1.0);
    // The float nearest to 1/3 is slightly above it. In single precision three times that rounds
    // to 1, so this value appears only if the product is formed in double.
    float x1[1] = {3.0f}, y1[1] = {1.0f / 3.0f};
    double d;
    ASSERT_EQ(nuxsDotProd_32f64f(x1, y1, 1, &d), nuxStsNoErr);
    EXPECT_EQ(d, 3.0 * double(1.0f / 3.0f)) << "the exact double product";
    // Each product is -0, but the sums start at +0, and +0 + -0 is +0. An ordinary comparison
    // could not tell the two zeros apart, hence the check on bits.
    float mz[4] = {-0.0f, -0.0f, -0.0f, -0.0f}, pz[4] = {1, 1, 1, 1};
    ASSERT_EQ(nuxsDotProd_32f(mz, pz, 4, &r), nuxStsNoErr);
    EXPECT_SAME_BITS(r, 0.0f);
    // A real element that is infinite does not spill NaN into other slots.
    float inf1[1] = {INFINITY};
    Nux32fc one[1] = {{1, 2}};
    ASSERT_EQ(nuxsDotProd_32f32fc(inf1, one, 1, &c), nuxStsNoErr);
    EXPECT_EQ(c.re, INFINITY);
    EXPECT_EQ(c.im, INFINITY);
}

// ---- integer forms --------------------------------------------------------------------------
TEST(DotProd, SixteenBitFamilyIsExact) {
    Rng rng(72);
    auto lens = lengthsAcross({4, 8, 16}, 40);
    lens.push_back(1024);
    const int sfs[] = {0, 1, 2, 15, 31, 40, 100, -1, -14, -15, -16, -31, -40, INT_MIN, INT_MAX};
    for (int n : lens)
        for (std::size_t off : {0u, 2u, 6u, 1u}) {
            // The square of -32768 is 2^30, so one pair already exceeds the largest 32-bit integer
            // by 1. An accumulator that added pairs in signed 32 bits would wrap here. In the
            // complex forms the real part then cancels to 0, while the imaginary part gains 2^31
            // per element.
            const bool extreme = n % 4 == 0;  // every element -32768: the pair sum 2^31
            std::vector<Nux16s> a = extreme ? std::vector<Nux16s>(n, -32768) : rng.ints<Nux16s>(n, -32768, 32767);
            std::vector<Nux16s> b = extreme ? std::vector<Nux16s>(n, -32768) : rng.ints<Nux16s>(n, -32768, 32767);
            std::vector<Nux16sc> ac(n), bc(n);
            for (int i = 0; i < n; ++i) {
                ac[i] = extreme ? Nux16sc{-32768, -32768} : Nux16sc{rng.uniformInt<Nux16s>(-32768, 32767), rng.uniformInt<Nux16s>(-32768, 32767)};
                bc[i] = extreme ? Nux16sc{-32768, -32768} : Nux16sc{rng.uniformInt<Nux16s>(-32768, 32767), rng.uniformInt<Nux16s>(-32768, 32767)};
            }
            // Exact integer sums: s for real by real, cre and cim for complex by complex, mre and
            // mim for real by complex. Order and alignment cannot affect them, so a single
            // expected value serves each offset.
            Wide s = 0, cre = 0, cim = 0, mre = 0, mim = 0;
            for (int i = 0; i < n; ++i) {
                s += Wide(a[i]) * b[i];
                cre += Wide(ac[i].re) * bc[i].re - Wide(ac[i].im) * bc[i].im;
                cim += Wide(ac[i].re) * bc[i].im + Wide(ac[i].im) * bc[i].re;
                mre += Wide(a[i]) * bc[i].re;
                mim += Wide(a[i]) * bc[i].im;
            }
            Buffer<Nux16s> va(a, off), vb(b, (off + 4) % 16);
            Buffer<Nux16sc> vac(ac, off), vbc(bc, (off + 4) % 16);
            Nux64s r64;
            Nux64sc c64;
            ASSERT_EQ(nuxsDotProd_16s64s(va.data(), vb.data(), n, &r64), nuxStsNoErr);
            ASSERT_EQ(Wide(r64), s) << "n " << n;
            ASSERT_EQ(nuxsDotProd_16sc64sc(vac.data(), vbc.data(), n, &c64), nuxStsNoErr);
            ASSERT_EQ(Wide(c64.re), cre) << "n " << n;
            ASSERT_EQ(Wide(c64.im), cim) << "n " << n;
            ASSERT_EQ(nuxsDotProd_16s16sc64sc(va.data(), vbc.data(), n, &c64), nuxStsNoErr);
            ASSERT_EQ(Wide(c64.re), mre) << "n " << n;
            ASSERT_EQ(Wide(c64.im), mim);
            float f;
            Nux32fc fc;
            ASSERT_EQ(nuxsDotProd_16s32f(va.data(), vb.data(), n, &f), nuxStsNoErr);
            // The expected float is the exact sum rounded once. Accumulating in float would round
            // along the way and could miss it.
            ASSERT_EQ(f, float((long double)s));
            ASSERT_EQ(nuxsDotProd_16sc32fc(vac.data(), vbc.data(), n, &fc), nuxStsNoErr);
            ASSERT_EQ(fc.re, float((long double)cre));
            ASSERT_EQ(fc.im, float((long double)cim));
            ASSERT_EQ(nuxsDotProd_16s16sc32fc(va.data(), vbc.data(), n, &fc), nuxStsNoErr);
            ASSERT_EQ(fc.re, float((long double)mre));
            ASSERT_EQ(fc.im, float((long double)mim));
            for (int sf : sfs) {
                // Negative factors pass through unbounded, down to INT_MIN. They scale the sum up,
                // so a nonzero sum ends at a limit of the result type while zero stays zero.
                const int k = std::min(sf, 31);  // a scale factor above 31 acts as 31
                Nux32s r32;
                Nux16s r16;
                Nux32sc c32;
                Nux16sc c16;
                ASSERT_EQ(nuxsDotProd_16s32s_Sfs(va.data(), vb.data(), n, &r32, sf), nuxStsNoErr);
                ASSERT_EQ(r32, scaleRef<Nux32s>(s, k)) << "n " << n << " sf " << sf;
                ASSERT_EQ(nuxsDotProd_16s_Sfs(va.data(), vb.data(), n, &r16, sf), nuxStsNoErr);
                ASSERT_EQ(r16, scaleRef<Nux16s>(s, k)) << "n " << n << " sf " << sf;
                ASSERT_EQ(nuxsDotProd_16sc32sc_Sfs(vac.data(), vbc.data(), n, &c32, sf), nuxStsNoErr);
                ASSERT_EQ(c32.re, scaleRef<Nux32s>(cre, k));
                ASSERT_EQ(c32.im, scaleRef<Nux32s>(cim, k));
                ASSERT_EQ(nuxsDotProd_16sc_Sfs(vac.data(), vbc.data(), n, &c16, sf), nuxStsNoErr);
                ASSERT_EQ(c16.re, scaleRef<Nux16s>(cre, k));
                ASSERT_EQ(c16.im, scaleRef<Nux16s>(cim, k));
                ASSERT_EQ(nuxsDotProd_16s16sc32sc_Sfs(va.data(), vbc.data(), n, &c32, sf), nuxStsNoErr);
                ASSERT_EQ(c32.re, scaleRef<Nux32s>(mre, k));
                ASSERT_EQ(c32.im, scaleRef<Nux32s>(mim, k));
                ASSERT_EQ(nuxsDotProd_16s16sc_Sfs(va.data(), vbc.data(), n, &c16, sf), nuxStsNoErr);
                ASSERT_EQ(c16.re, scaleRef<Nux16s>(mre, k));
                ASSERT_EQ(c16.im, scaleRef<Nux16s>(mim, k));
            }
            EXPECT_GUARDS(va);
            EXPECT_GUARDS(vb);
            EXPECT_GUARDS(vac);
            EXPECT_GUARDS(vbc);
        }
}

// The 32-bit family: double sums in their schemes, scaled, rounded to nearest.
double model32s(const std::vector<double>& p) {
    // The loop goes on only while twelve or more remain but advances by six, so 6 to 11 elements
    // are left for slot 0. With n = 13 one block is taken and the last seven go to slot 0; below
    // 12 elements everything does.
    double s[4] = {};
    std::size_t i = 0;
    for (; p.size() - i >= 12; i += 6) s[0] += p[i], s[1] += p[i + 1], s[2] += p[i + 2], s[3] += p[i + 3], s[0] += p[i + 4], s[1] += p[i + 5];
    for (; i < p.size(); ++i) s[0] += p[i];
    return (s[0] + s[2]) + (s[1] + s[3]);
}
double model16s32s(const std::vector<double>& p, std::uintptr_t pa) {
    // Only the 16-bit source is aligned, two bytes per head element: an address ending in 14 takes
    // one. An odd address never reaches a multiple of 16, so the whole sum is then formed in slot
    // 0.
    double s[4] = {};
    std::size_t i = 0;
    for (; i < p.size() && (pa + 2 * i) % 16; ++i) s[0] += p[i];
    for (; p.size() - i >= 8; i += 8)
        for (int k = 0; k < 8; ++k) s[k % 4] += p[i + k];
    for (; i < p.size(); ++i) s[0] += p[i];
    return (s[0] + s[2]) + (s[1] + s[3]);
}
Nux32s scaleRef32(double sum, int sf) {
    // The factor is held to -31..93 and applied as an exact power of two. The limits are tested
    // before the conversion, because turning an out-of-range double into an integer is undefined.
    // nearbyint follows the current rounding mode, so this model expects round-to-nearest, with
    // ties to even.
    const double x = sum * std::ldexp(1.0, -std::clamp(sf, -31, 93));
    if (x > 2147483647.0) return INT_MAX;
    if (x < -2147483648.0) return INT_MIN;
    return Nux32s(std::nearbyint(x));
}

TEST(DotProd, ThirtyTwoBitFamily) {
    Rng rng(73);
    for (int n : lengthsAcross({4, 6, 8, 12, 16}, 40))
        for (std::size_t off : {0u, 2u, 4u, 8u, 14u, 1u})
            for (int sf : {0, 3, 20, 31, 60, 93, 200, -5, -31, -40}) {
                // Positive factors get the full range, where products near 2^62 no longer fit the
                // 53 bits of a double and the order of additions shows. For zero and negative
                // factors small values keep many results from merely sitting at the limits.
                const int lim = sf > 0 ? INT_MAX : 1000;
                const auto a = rng.ints<Nux32s>(n, -lim, lim), b = rng.ints<Nux32s>(n, -lim, lim);
                const auto h = rng.ints<Nux16s>(n, -32768, 32767);
                std::vector<Nux32sc> bc(n), ac(n);
                // The imaginary parts are the other operand's values in reverse order, which gives
                // complex data without further random draws.
                for (int i = 0; i < n; ++i) ac[i] = {a[i], b[n - 1 - i]}, bc[i] = {b[i], a[n - 1 - i]};
                Buffer<Nux32s> va(a, off), vb(b, off + 4);
                Buffer<Nux16s> vh(h, off);
                Buffer<Nux32sc> vac(ac, off), vbc(bc, off);
                std::vector<double> p(n), q(n), re(n), im(n);
                for (int i = 0; i < n; ++i) p[i] = double(a[i]) * double(b[i]), q[i] = double(h[i]) * double(b[i]);
                Nux32s r;
                Nux32sc c;
                ASSERT_EQ(nuxsDotProd_32s_Sfs(va.data(), vb.data(), n, &r, sf), nuxStsNoErr);
                ASSERT_EQ(r, scaleRef32(model32s(p), sf)) << "n " << n << " sf " << sf;
                ASSERT_EQ(nuxsDotProd_16s32s32s_Sfs(vh.data(), vb.data(), n, &r, sf), nuxStsNoErr);
                ASSERT_EQ(r, scaleRef32(model16s32s(q, vh.addr()), sf)) << "n " << n << " offset " << off << " sf " << sf;
                // Real by complex: slots A (0, 2) and B (1, 3) per block of four, the last 4 to 7 into A.
                double A[2] = {}, B[2] = {};
                int i = 0;
                // Blocks of four are taken while eight or more remain. For n = 9, elements 0 to 3
                // are split between A and B, and the last five go to A.
                for (; n - i >= 8; i += 4)
                    for (int k = 0; k < 4; ++k) {
                        double* s = k % 2 ? B : A;
                        s[0] += double(a[i + k]) * bc[i + k].re, s[1] += double(a[i + k]) * bc[i + k].im;
                    }
                for (; i < n; ++i) A[0] += double(a[i]) * bc[i].re, A[1] += double(a[i]) * bc[i].im;
                ASSERT_EQ(nuxsDotProd_32s32sc_Sfs(va.data(), vbc.data(), n, &c, sf), nuxStsNoErr);
                ASSERT_EQ(c.re, scaleRef32(A[0] + B[0], sf)) << "n " << n << " sf " << sf;
                ASSERT_EQ(c.im, scaleRef32(A[1] + B[1], sf));
                // Complex by complex keeps one sum per kind of product in index order, and
                // combines them before scaling, so each part is rounded to an integer once.
                double rr = 0, ri = 0, ir = 0, ii = 0;
                for (int k = 0; k < n; ++k) {
                    rr += double(ac[k].re) * bc[k].re, ri += double(ac[k].re) * bc[k].im;
                    ir += double(ac[k].im) * bc[k].re, ii += double(ac[k].im) * bc[k].im;
                }
                ASSERT_EQ(nuxsDotProd_32sc_Sfs(vac.data(), vbc.data(), n, &c, sf), nuxStsNoErr);
                ASSERT_EQ(c.re, scaleRef32(rr - ii, sf));
                ASSERT_EQ(c.im, scaleRef32(ri + ir, sf));
            }
}

TEST(DotProd, IntegerWorkedCases) {
    Nux16s m[2] = {-32768, -32768};
    Nux64s r64;
    ASSERT_EQ(nuxsDotProd_16s64s(m, m, 2, &r64), nuxStsNoErr);
    EXPECT_EQ(r64, 2147483648LL);
    // Dots a single pair, so the result is the product a * b scaled by 2^-sf. The cases below give
    // 1.5 and 2.5, which both round to 2, as halves go to the even neighbour; their negatives
    // mirror this.
    auto d16 = [](Nux16s a, Nux16s b, int sf) { Nux16s r; EXPECT_EQ(nuxsDotProd_16s_Sfs(&a, &b, 1, &r, sf), nuxStsNoErr); return int(r); };
    EXPECT_EQ(d16(3, 1, 1), 2);
    EXPECT_EQ(d16(5, 1, 1), 2);
    EXPECT_EQ(d16(-3, 1, 1), -2);
    EXPECT_EQ(d16(-5, 1, 1), -2);
    EXPECT_EQ(d16(1, 1, -14), 16384);
    // 2^15 is one above the 16-bit maximum and is held at 32767, whereas -2^15 in the next case is
    // representable.
    EXPECT_EQ(d16(1, 1, -15), 32767);
    EXPECT_EQ(d16(-1, 1, -15), -32768);
    EXPECT_EQ(d16(0, 5, INT_MIN), 0);
    // The sum is 1024 * 2^30 = 2^40. Factor 31 gives 2^9 = 512, and factor 40 must give the same,
    // because it is held at 31; unbounded it would give 1.
    std::vector<Nux16s> k(1024, -32768);
    Nux32s r32, r31;
    ASSERT_EQ(nuxsDotProd_16s32s_Sfs(k.data(), k.data(), 1024, &r32, 40), nuxStsNoErr);
    ASSERT_EQ(nuxsDotProd_16s32s_Sfs(k.data(), k.data(), 1024, &r31, 31), nuxStsNoErr);
    EXPECT_EQ(r32, 512);
    EXPECT_EQ(r31, 512);
    Nux32s big[2] = {INT_MAX, INT_MAX}, neg[2] = {INT_MIN, INT_MAX};
    ASSERT_EQ(nuxsDotProd_32s_Sfs(big, big, 2, &r32, 0), nuxStsNoErr);
    EXPECT_EQ(r32, INT_MAX);
    // Exact arithmetic would give -2147483647. In double, INT_MAX squared, 2^62 - 2^32 + 1, loses
    // its final 1, while the other product, -2^62 + 2^31, is exact. The sum is therefore -2^31,
    // which is INT_MIN without any clamping.
    ASSERT_EQ(nuxsDotProd_32s_Sfs(neg, big, 2, &r32, 0), nuxStsNoErr);
    EXPECT_EQ(r32, INT_MIN);
    Nux16sc i16[1] = {{0, 1}};
    Nux32sc c32;
    ASSERT_EQ(nuxsDotProd_16sc32sc_Sfs(i16, i16, 1, &c32, 0), nuxStsNoErr);
    EXPECT_EQ(c32.re, -1);
    EXPECT_EQ(c32.im, 0);
    Nux32sc i32[1] = {{0, 1}};
    ASSERT_EQ(nuxsDotProd_32sc_Sfs(i32, i32, 1, &c32, 0), nuxStsNoErr);
    EXPECT_EQ(c32.re, -1);
    // The sum is 16777216 + 4097 = 16781313, which is odd and lies halfway between two floats. The
    // tie goes to 16781312, the one with the even significand.
    Nux16s p[2] = {4096, 4097}, q[2] = {4096, 1};
    float f;
    ASSERT_EQ(nuxsDotProd_16s32f(p, q, 2, &f), nuxStsNoErr);
    EXPECT_EQ(f, float(16777216 + 4097)) << "the nearest float above 2^24";
}

// The 32-bit family rounds to nearest whatever the caller's mode, and the
// caller's MXCSR is in force again afterwards.
TEST(DotProd, ThirtyTwoBitFamilyRoundsToNearest) {
    Nux32s a[3] = {1, 3, 5}, b[3] = {1, 1, 1};  // 9 * 2^-1 = 4.5 -> 4, 9 * 2^-2 = 2.25 -> 2
    Nux16s h[3] = {1, 3, 5};
    // These are the four settings of the MXCSR rounding field: nearest, down, up and toward zero.
    // The value 4.5 exposes rounding up, which would give 5, and 3.5 exposes the other two, which
    // would give 3.
    for (unsigned mode : {0x0000u, 0x2000u, 0x4000u, 0x6000u}) {
        ScopedMxcsr mx(0x1F80 | mode);
        Nux32s r;
        ASSERT_EQ(nuxsDotProd_32s_Sfs(a, b, 3, &r, 1), nuxStsNoErr);
        EXPECT_EQ(r, 4) << std::hex << mode;
        ASSERT_EQ(nuxsDotProd_16s32s32s_Sfs(h, b, 3, &r, 1), nuxStsNoErr);
        EXPECT_EQ(r, 4);
        Nux32s c[1] = {7}, d[1] = {1};
        ASSERT_EQ(nuxsDotProd_32s_Sfs(c, d, 1, &r, 1), nuxStsNoErr);  // 3.5 -> 4
        EXPECT_EQ(r, 4);
        // The mask drops the six low exception flags, which inexact arithmetic may legitimately
        // set. The remaining control bits, rounding mode included, must equal what the caller had.
        EXPECT_EQ(mxcsr() & 0xFFC0u, 0x1F80u | mode);
    }
}

}  // namespace
