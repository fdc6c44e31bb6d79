// Norms and norm differences of real and complex vectors.
#include <cfloat>

#include "stats/stats_test.h"
#include "support/fpenv.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::stats;

// The values double as indices into the function tables of expectLaneNorms, so those tables must
// list Inf, L1 and L2 in this order.
enum Kind { Inf, L1, L2 };

// ---- plain models of the lane skeletons (L1 and L2: additions) ------------------------
float laneModel(const std::vector<float>& e, std::uintptr_t p) {
    // Eight running sums stand for two registers of four floats. Float addition is not
    // associative, so the lane each element joins and the order of the final fold decide the last
    // bits of the result.
    float r[8] = {};
    const std::size_t n = e.size();
    std::size_t i = 0;
    const unsigned low = p & 15;
    // Leading elements are peeled off only when the address is a multiple of 4 but not of 16. low
    // = 4 gives h = 3 and low = 12 gives h = 1; an address off the 4-byte grid gets no head at
    // all.
    if (low % 4 == 0 && low != 0) {
        const std::size_t h = (16 - low) / 4;
        // A vector that would end within the head skips it and goes straight to the tail steps
        // below.
        if (n > h) {
            // The pair comes before the single element, so for h = 3 lane 0 takes e[0] and then
            // e[2], and lane 1 takes e[1].
            if (h >= 2) r[0] += e[0], r[1] += e[1], i = 2;
            if (h & 1) r[0] += e[i], ++i;
        }
    }
    // i never exceeds n, so the unsigned difference cannot wrap. With n = 11 and low = 12, e[0] is
    // the head, e[1]..e[8] fill the eight lanes, and e[9] and e[10] end in lanes 0 and 1.
    for (; n - i >= 8; i += 8)
        for (int k = 0; k < 8; ++k) r[k] += e[i + k];
    if (n - i >= 4) {
        for (int k = 0; k < 4; ++k) r[k] += e[i + k];
        i += 4;
    }
    if (n - i >= 2) r[0] += e[i], r[1] += e[i + 1], i += 2;
    if (n - i == 1) r[0] += e[i];
    // The fold adds the upper four lanes to the lower four, then lanes 2 and 3 to 0 and 1, then
    // the last two. Another order could round differently and break the bit comparison.
    for (int k = 0; k < 4; ++k) r[k] = r[k] + r[k + 4];
    r[0] = r[0] + r[2];
    r[1] = r[1] + r[3];
    return r[1] + r[0];
}

double laneModel(const std::vector<double>& e, std::uintptr_t p) {
    double r[4] = {};
    const std::size_t n = e.size();
    std::size_t i = 0;
    // At most one double lies before a 16-byte boundary. Unlike the float model there is no length
    // test, so e must not be empty; for n = 1 the head is the whole sum.
    if ((p & 15) == 8) r[0] += e[0], i = 1;
    for (; n - i >= 4; i += 4)
        for (int k = 0; k < 4; ++k) r[k] += e[i + k];
    if (n - i >= 2) r[0] += e[i], r[1] += e[i + 1], i += 2;
    if (n - i == 1) r[0] += e[i];
    r[0] = r[0] + r[2];
    r[1] = r[1] + r[3];
    return r[0] + r[1];
}

// Builds the terms that the norm adds up or takes the maximum of. type_identity_t keeps y out of
// template deduction, so F comes from x alone and a plain nullptr can be passed for the norm of x
// itself.
template <class F>
std::vector<F> elementValues(const std::vector<F>& x, const std::vector<std::type_identity_t<F>>* y, Kind k) {
    std::vector<F> e(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        // The difference is rounded to F before it is squared or made absolute, and the square is
        // rounded again, so the lane models start from terms of the same precision as the vector.
        const F d = y ? F(x[i] - (*y)[i]) : x[i];
        e[i] = k == L2 ? F(d * d) : std::fabs(d);
    }
    return e;
}

template <class F>
using NormFn = NuxStatus (*)(const F*, int, F*);
template <class F>
using DiffFn = NuxStatus (*)(const F*, const F*, int, F*);

TEST(Norm, ArgumentChecks) {
    checkOneSource(nuxsNorm_Inf_32f, "Norm_Inf_32f", 1);
    checkOneSource(nuxsNorm_L1_32f, "Norm_L1_32f", 1);
    checkOneSource(nuxsNorm_L2_32f, "Norm_L2_32f", 1);
    checkOneSource(nuxsNorm_Inf_64f, "Norm_Inf_64f", 1);
    checkOneSource(nuxsNorm_L1_64f, "Norm_L1_64f", 1);
    checkOneSource(nuxsNorm_L2_64f, "Norm_L2_64f", 1);
    checkOneSource(nuxsNorm_Inf_16s32f, "Norm_Inf_16s32f", 1);
    checkOneSource(nuxsNorm_L1_16s32f, "Norm_L1_16s32f", 1);
    checkOneSource(nuxsNorm_L2_16s32f, "Norm_L2_16s32f", 1);
    // The extra 0 is the scale factor, which the _Sfs forms take after the result pointer.
    checkOneSource(nuxsNorm_Inf_16s32s_Sfs, "Norm_Inf_16s32s_Sfs", 1, 0);
    checkOneSource(nuxsNorm_L1_16s32s_Sfs, "Norm_L1_16s32s_Sfs", 1, 0);
    checkOneSource(nuxsNorm_L2_16s32s_Sfs, "Norm_L2_16s32s_Sfs", 1, 0);
    checkOneSource(nuxsNorm_Inf_32fc32f, "Norm_Inf_32fc32f", 1);
    checkOneSource(nuxsNorm_L1_32fc64f, "Norm_L1_32fc64f", 1);
    checkOneSource(nuxsNorm_L2_32fc64f, "Norm_L2_32fc64f", 1);
    checkOneSource(nuxsNorm_Inf_64fc64f, "Norm_Inf_64fc64f", 1);
    checkOneSource(nuxsNorm_L1_64fc64f, "Norm_L1_64fc64f", 1);
    checkOneSource(nuxsNorm_L2_64fc64f, "Norm_L2_64fc64f", 1);
    checkTwoSources(nuxsNormDiff_Inf_32f, "NormDiff_Inf_32f");
    checkTwoSources(nuxsNormDiff_L1_32f, "NormDiff_L1_32f");
    checkTwoSources(nuxsNormDiff_L2_32f, "NormDiff_L2_32f");
    checkTwoSources(nuxsNormDiff_Inf_64f, "NormDiff_Inf_64f");
    checkTwoSources(nuxsNormDiff_L1_64f, "NormDiff_L1_64f");
    checkTwoSources(nuxsNormDiff_L2_64f, "NormDiff_L2_64f");
    checkTwoSources(nuxsNormDiff_Inf_16s32f, "NormDiff_Inf_16s32f");
    checkTwoSources(nuxsNormDiff_L1_16s32f, "NormDiff_L1_16s32f");
    checkTwoSources(nuxsNormDiff_L2_16s32f, "NormDiff_L2_16s32f");
    checkTwoSources(nuxsNormDiff_Inf_16s32s_Sfs, "NormDiff_Inf_16s32s_Sfs", 0);
    checkTwoSources(nuxsNormDiff_L1_16s32s_Sfs, "NormDiff_L1_16s32s_Sfs", 0);
    checkTwoSources(nuxsNormDiff_L2_16s32s_Sfs, "NormDiff_L2_16s32s_Sfs", 0);
    checkTwoSources(nuxsNormDiff_Inf_32fc32f, "NormDiff_Inf_32fc32f");
    checkTwoSources(nuxsNormDiff_L1_32fc64f, "NormDiff_L1_32fc64f");
    checkTwoSources(nuxsNormDiff_L2_32fc64f, "NormDiff_L2_32fc64f");
    checkTwoSources(nuxsNormDiff_Inf_64fc64f, "NormDiff_Inf_64fc64f");
    checkTwoSources(nuxsNormDiff_L1_64fc64f, "NormDiff_L1_64fc64f");
    checkTwoSources(nuxsNormDiff_L2_64fc64f, "NormDiff_L2_64fc64f");
}

// The float forms over lengths and offsets of both sources: the bits of the
// lane model for L1 and L2 (and within its rounding of the exact norm), the
// exact largest magnitude for the infinity norm.
// The norm of x, or with diff the norm of x - y, through the export pair.
template <class T, class R>
R normOf(bool diff, NuxStatus (*norm)(const T*, int, R*), NuxStatus (*normDiff)(const T*, const T*, int, R*),
         const T* x, const T* y, int n) {
    // Zeroed so that a failing call still returns a defined value. The check is an EXPECT because
    // the fatal ASSERT macros need a function that returns void.
    R r{};
    EXPECT_EQ(diff ? normDiff(x, y, n, &r) : norm(x, n, &r), nuxStsNoErr);
    return r;
}

// Runs all three norms and their difference forms on one random pair of vectors. It returns void
// so that it can use ASSERT; the caller has to wrap it in ASSERT_NO_FATAL_FAILURE to stop on a
// failure in here.
template <class F>
void expectLaneNorms(Rng& rng, int n, std::size_t off, std::size_t off2, const NormFn<F> (&norm)[3],
                     const DiffFn<F> (&diff)[3]) {
    const std::vector<F> x = rng.reals<F>(n, -100, 100), y = rng.reals<F>(n, -100, 100);
    Buffer<F> a(x, off), b(y, off2);
    for (int k = Inf; k <= L2; ++k) {
        Buffer<F> r(1, 0), rd(1, 0);
        ASSERT_EQ(norm[k](a.data(), n, r.data()), nuxStsNoErr);
        ASSERT_EQ(diff[k](a.data(), b.data(), n, rd.data()), nuxStsNoErr);
        const auto e = elementValues(x, nullptr, Kind(k)), ed = elementValues(x, &y, Kind(k));
        if (k == Inf) {
            // A maximum involves no rounding beyond that of the terms, so plain equality holds
            // whatever the lane order.
            ASSERT_EQ(r.get(0), *std::max_element(e.begin(), e.end()));
            ASSERT_EQ(rd.get(0), *std::max_element(ed.begin(), ed.end()));
        } else {
            // Both models take the address of the first source, also for the difference: the
            // alignment of b must not change a single bit of the result.
            const F m = laneModel(e, a.addr()), md = laneModel(ed, a.addr());
            // The root is taken once, after the lanes are folded, and in F.
            ASSERT_EQ(bitsOf(r.get(0)), bitsOf(k == L2 ? std::sqrt(m) : m)) << "n " << n << " offset " << off;
            ASSERT_EQ(bitsOf(rd.get(0)), bitsOf(k == L2 ? std::sqrt(md) : md)) << "n " << n << " offset " << off;
            // A second check that does not rest on the lane model: the same terms summed in long
            // double. The tolerance grows with n because each addition may round; for n = 45 it is
            // 49 epsilons of the norm.
            long double exact = 0;
            for (F v : e) exact += v;
            if (k == L2) exact = sqrtl(exact);
            ASSERT_NEAR(r.get(0), double(exact), double(exact) * (n + 4) * std::numeric_limits<F>::epsilon());
        }
        EXPECT_GUARDS(r);
        EXPECT_GUARDS(rd);
    }
}

// The float forms over lengths and offsets of both sources: the bits of the
// lane model for L1 and L2 (and within its rounding of the exact norm), the
// exact largest magnitude for the infinity norm.
TEST(Norm, RealFloatFormsFollowTheLanes) {
    Rng rng(31);
    const NormFn<float> n32[] = {nuxsNorm_Inf_32f, nuxsNorm_L1_32f, nuxsNorm_L2_32f};
    const DiffFn<float> d32[] = {nuxsNormDiff_Inf_32f, nuxsNormDiff_L1_32f, nuxsNormDiff_L2_32f};
    const NormFn<double> n64[] = {nuxsNorm_Inf_64f, nuxsNorm_L1_64f, nuxsNorm_L2_64f};
    const DiffFn<double> d64[] = {nuxsNormDiff_Inf_64f, nuxsNormDiff_L1_64f, nuxsNormDiff_L2_64f};
    const auto lens = lengthsAcross({4, 8, 16}, 45);
    // off ^ 4 flips one bit of the offset, so the second source is aligned differently from the
    // first: 0 pairs with 4, and 8 with 12. The other choice keeps the second source at offset 0.
    for (int n : lens)
        for (std::size_t off : offsetsOf(4, true))
            for (std::size_t off2 : {std::size_t(0), off ^ 4})
                ASSERT_NO_FATAL_FAILURE(expectLaneNorms(rng, n, off, off2, n32, d32));
    for (int n : lens)
        for (std::size_t off : offsetsOf(8, true)) ASSERT_NO_FATAL_FAILURE(expectLaneNorms(rng, n, off, off % 16, n64, d64));
}

// ---- 16s: exact norms in wide integers -------------------------------------------------
Nux32s truncScaled(Wide v, int sf) {
    // A positive factor divides by a power of two and drops the fraction, so 3 at sf = 1 gives 1.
    // From 62 upwards the result is set to 0 directly, which keeps the shift count in range for
    // factors such as INT_MAX.
    if (sf > 0) v = sf >= 62 ? 0 : v >> sf;
    if (sf < 0 && v != 0) {
        // Any non-zero norm is at least 1, and 1 * 2^31 already exceeds INT_MAX. Returning here
        // also avoids negating INT_MIN and shifting by a huge count. Zero is excluded above
        // because it stays 0.
        if (sf <= -31) return INT_MAX;
        v = v * (Wide(1) << -sf);
    }
    // Only the upper end is clamped, since the norms passed in are never negative.
    return v > INT_MAX ? INT_MAX : Nux32s(v);
}

TEST(Norm, IntegerFormsAreExact) {
    Rng rng(32);
    auto lens = lengthsAcross({8, 16}, 40);
    // Lengths around 65536 bring the sums to the 32-bit limits. 65536 is a multiple of 4 and so
    // gets the extreme values: its L1 norm is 65536 * 32768 = 2^31 and its L1 difference 65536 *
    // 65535 = 4294901760, just under 2^32.
    for (int n : {65536, 65537, 70001}) lens.push_back(n);
    for (int n : lens)
        for (std::size_t off : {0u, 1u, 2u, 6u}) {
            if (n > 1000 && off == 1) continue;
            const int mode = n % 4;  // extremes of the range for some lengths
            std::vector<Nux16s> x = mode == 0 ? std::vector<Nux16s>(n, -32768) : rng.ints<Nux16s>(n, -32768, 32767);
            std::vector<Nux16s> y = mode == 0 ? std::vector<Nux16s>(n, 32767) : rng.ints<Nux16s>(n, -32768, 32767);
            // The second source sits two further on, modulo 8, so the two never share an offset: 6
            // pairs with 0.
            Buffer<Nux16s> a(x, off), b(y, (off + 2) % 8);
            // Maximum, sum and sum of squares of the magnitudes; the names ending in d hold the
            // same for x - y. They stay integers, so rounding enters only where an expected value
            // is converted below.
            Wide M = 0, L = 0, Q = 0, Md = 0, Ld = 0, Qd = 0;
            for (int i = 0; i < n; ++i) {
                const Wide v = x[i] < 0 ? -Wide(x[i]) : Wide(x[i]);
                // The difference spans -65535..65535 and does not fit 16 bits, so it is formed in
                // the wide type.
                const Wide d = Wide(x[i]) - y[i], ad = d < 0 ? -d : d;
                M = std::max(M, v), L += v, Q += v * v;
                Md = std::max(Md, ad), Ld += ad, Qd += d * d;
            }
            float f;
            ASSERT_EQ(nuxsNorm_Inf_16s32f(a.data(), n, &f), nuxStsNoErr);
            ASSERT_EQ(f, float(M));
            ASSERT_EQ(nuxsNorm_L1_16s32f(a.data(), n, &f), nuxStsNoErr);
            // The exact sum is rounded to float once; a float accumulator in the function under
            // test could miss this value.
            ASSERT_EQ(f, float((long double)L)) << "n " << n;
            ASSERT_EQ(nuxsNorm_L2_16s32f(a.data(), n, &f), nuxStsNoErr);
            ASSERT_EQ(f, float(sqrtl((long double)Q))) << "n " << n;
            ASSERT_EQ(nuxsNormDiff_Inf_16s32f(a.data(), b.data(), n, &f), nuxStsNoErr);
            ASSERT_EQ(f, float(Md));
            ASSERT_EQ(nuxsNormDiff_L2_16s32f(a.data(), b.data(), n, &f), nuxStsNoErr);
            ASSERT_EQ(f, float(sqrtl((long double)Qd)));
            ASSERT_EQ(nuxsNormDiff_L1_16s32f(a.data(), b.data(), n, &f), nuxStsNoErr);
            // The expected rounding depends on the length and the sum. Up to 65536 elements, a sum
            // of 2^31 or more takes the other branch: 4294901760 reads as the signed value -65536,
            // and adding 2^32 gives it back.
            if (n > 65536 || Ld < (Wide(1) << 31))
                ASSERT_EQ(f, float((long double)Ld)) << "n " << n;
            else  // read as signed and corrected by 2^32: two roundings
                ASSERT_EQ(f, float(float(std::int32_t(std::uint32_t(Ld))) + 4294967296.0f));
            // The list runs from no scaling through factors that leave nothing or saturate, out to
            // both ends of int, where negating or shifting carelessly would overflow.
            for (int sf : {0, 1, 2, 15, 31, 40, 64, 100, -1, -3, -16, -31, -40, INT_MIN, INT_MAX}) {
                Nux32s r;
                ASSERT_EQ(nuxsNorm_Inf_16s32s_Sfs(a.data(), n, &r, sf), nuxStsNoErr);
                ASSERT_EQ(r, truncScaled(M, sf)) << "sf " << sf;
                ASSERT_EQ(nuxsNorm_L1_16s32s_Sfs(a.data(), n, &r, sf), nuxStsNoErr);
                ASSERT_EQ(r, truncScaled(L, sf)) << "n " << n << " sf " << sf;
                ASSERT_EQ(nuxsNormDiff_Inf_16s32s_Sfs(a.data(), b.data(), n, &r, sf), nuxStsNoErr);
                ASSERT_EQ(r, truncScaled(Md, sf));
                ASSERT_EQ(nuxsNormDiff_L1_16s32s_Sfs(a.data(), b.data(), n, &r, sf), nuxStsNoErr);
                ASSERT_EQ(r, truncScaled(Ld, sf)) << "n " << n << " sf " << sf;
                // Clamping allows the negation even for INT_MIN and loses nothing: at 200 either
                // way any non-zero norm here has already become less than 1 or more than INT_MAX.
                const long double k = ldexpl(1.0L, -std::clamp(sf, -200, 200));
                const long double v = sqrtl((long double)Q) * k, vd = sqrtl((long double)Qd) * k;
                ASSERT_EQ(nuxsNorm_L2_16s32s_Sfs(a.data(), n, &r, sf), nuxStsNoErr);
                // The range is tested before the cast, because converting a floating value that
                // does not fit the integer is undefined. The cast then truncates towards zero,
                // after a rounding to double.
                ASSERT_EQ(r, Q == 0 ? 0 : v > INT_MAX ? INT_MAX : Nux32s(double(v))) << "n " << n << " sf " << sf;
                ASSERT_EQ(nuxsNormDiff_L2_16s32s_Sfs(a.data(), b.data(), n, &r, sf), nuxStsNoErr);
                ASSERT_EQ(r, Qd == 0 ? 0 : vd > INT_MAX ? INT_MAX : Nux32s(double(vd))) << "n " << n << " sf " << sf;
            }
            EXPECT_GUARDS(a);
            EXPECT_GUARDS(b);
        }
}

TEST(Norm, WorkedCases) {
    // The magnitude 32768 does not fit a signed 16-bit value, so a norm that negated within 16
    // bits would fail here.
    Nux16s m32768[1] = {-32768};
    float f;
    Nux32s r;
    ASSERT_EQ(nuxsNorm_Inf_16s32f(m32768, 1, &f), nuxStsNoErr);
    EXPECT_EQ(f, 32768.0f);
    // 32768 is kept at 0, halved to 16384 at 1 and shifted out at 32. At -16 it becomes 2^31, one
    // above INT_MAX, and saturates.
    const int sfs[] = {0, 1, 32, -16};
    const Nux32s want[] = {32768, 16384, 0, INT_MAX};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(nuxsNorm_Inf_16s32s_Sfs(m32768, 1, &r, sfs[i]), nuxStsNoErr);
        EXPECT_EQ(r, want[i]);
    }
    std::vector<Nux16s> big(65537, -32768), pos(65536, 32767);
    // 65536 * 32768 = 2^31 saturates unscaled. With sf = 1 it is 2^30, so the sum must be scaled
    // at full width and only then clamped.
    ASSERT_EQ(nuxsNorm_L1_16s32s_Sfs(big.data(), 65536, &r, 0), nuxStsNoErr);
    EXPECT_EQ(r, INT_MAX);
    ASSERT_EQ(nuxsNorm_L1_16s32s_Sfs(big.data(), 65536, &r, 1), nuxStsNoErr);
    EXPECT_EQ(r, 1073741824);
    // One element more gives 2^31 + 32768, which a float holds exactly, so no tolerance is needed.
    ASSERT_EQ(nuxsNorm_L1_16s32f(big.data(), 65537, &f), nuxStsNoErr);
    EXPECT_EQ(f, 2147483648.0f + 32768.0f);
    Nux16s ones[3] = {1, 1, 1}, t34[2] = {3, 4}, t11[2] = {1, 1};
    ASSERT_EQ(nuxsNorm_L1_16s32s_Sfs(ones, 3, &r, 1), nuxStsNoErr);
    EXPECT_EQ(r, 1);
    ASSERT_EQ(nuxsNorm_L2_16s32s_Sfs(t34, 2, &r, 0), nuxStsNoErr);
    EXPECT_EQ(r, 5);
    // 5 / 2 = 2.5 is truncated to 2; the next case truncates 1.414 to 1.
    ASSERT_EQ(nuxsNorm_L2_16s32s_Sfs(t34, 2, &r, 1), nuxStsNoErr);
    EXPECT_EQ(r, 2);
    ASSERT_EQ(nuxsNorm_L2_16s32s_Sfs(t11, 2, &r, 0), nuxStsNoErr);
    EXPECT_EQ(r, 1);
    ASSERT_EQ(nuxsNorm_L2_16s32s_Sfs(t34, 2, &r, 40), nuxStsNoErr);
    EXPECT_EQ(r, 0);
    ASSERT_EQ(nuxsNorm_L2_16s32s_Sfs(t34, 2, &r, -40), nuxStsNoErr);
    EXPECT_EQ(r, INT_MAX);
    Nux16s zeros[2] = {0, 0};
    ASSERT_EQ(nuxsNorm_L2_16s32s_Sfs(zeros, 2, &r, INT_MIN), nuxStsNoErr);
    EXPECT_EQ(r, 0) << "a zero norm stays 0 at every scale factor";
    ASSERT_EQ(nuxsNorm_L2_16s32f(t34, 2, &f), nuxStsNoErr);
    EXPECT_EQ(f, 5.0f);
    float t34f[2] = {3, 4};
    ASSERT_EQ(nuxsNorm_L2_32f(t34f, 2, &f), nuxStsNoErr);
    EXPECT_EQ(f, 5.0f);
    Nux16s a1[1] = {32767}, b1[1] = {-32768};
    ASSERT_EQ(nuxsNormDiff_Inf_16s32s_Sfs(a1, b1, 1, &r, 0), nuxStsNoErr);
    EXPECT_EQ(r, 65535);
    ASSERT_EQ(nuxsNormDiff_Inf_16s32f(a1, b1, 1, &f), nuxStsNoErr);
    EXPECT_EQ(f, 65535.0f);
    ASSERT_EQ(nuxsNormDiff_L2_16s32f(a1, b1, 1, &f), nuxStsNoErr);
    EXPECT_EQ(f, 65535.0f);
    // Each of the 65536 differences is 65535, together 4294901760. That saturates at sf = 0, while
    // its half, 2147450880, still fits below INT_MAX.
    ASSERT_EQ(nuxsNormDiff_L1_16s32s_Sfs(pos.data(), big.data(), 65536, &r, 0), nuxStsNoErr);
    EXPECT_EQ(r, INT_MAX);
    ASSERT_EQ(nuxsNormDiff_L1_16s32s_Sfs(pos.data(), big.data(), 65536, &r, 1), nuxStsNoErr);
    EXPECT_EQ(r, 2147450880);
    ASSERT_EQ(nuxsNormDiff_L1_16s32f(pos.data(), big.data(), 65536, &f), nuxStsNoErr);
    // The product has only 16 significant bits, so float represents it exactly.
    EXPECT_EQ(f, 65535.0f * 65536.0f);
    // The difference is (3, -4), so the norm is 5.
    Nux16s p30[2] = {3, 0}, p04[2] = {0, 4};
    ASSERT_EQ(nuxsNormDiff_L2_16s32s_Sfs(p30, p04, 2, &r, 0), nuxStsNoErr);
    EXPECT_EQ(r, 5);
    float v[5] = {1.5f, -2, 3, 0, 8};
    const NormFn<float> n32[] = {nuxsNorm_Inf_32f, nuxsNorm_L1_32f, nuxsNorm_L2_32f};
    const DiffFn<float> d32[] = {nuxsNormDiff_Inf_32f, nuxsNormDiff_L1_32f, nuxsNormDiff_L2_32f};
    for (int k = 0; k < 3; ++k) {
        // The bits are compared because the result must be +0; an ordinary comparison would accept
        // -0 as well.
        d32[k](v, v, 5, &f);
        EXPECT_SAME_BITS(f, 0.0f) << "a vector against itself";
    }
    // The magnitude of -0 is +0, and the sign must not reach the result.
    float mz[1] = {-0.0f};
    ASSERT_EQ(nuxsNorm_L1_32f(mz, 1, &f), nuxStsNoErr);
    EXPECT_SAME_BITS(f, 0.0f);
    // The negative infinity must count by its magnitude, and in L2 its square and the root stay
    // infinite.
    float withInf[3] = {1, -INFINITY, 2};
    for (auto fn : n32) {
        fn(withInf, 3, &f);
        EXPECT_EQ(f, INFINITY);
    }
}

// The infinity norm of a vector with a NaN magnitude is the first one, sign
// cleared, at every address; L1 and L2 are NaN as the arithmetic gives.
TEST(Norm, NaNMagnitudes) {
    Rng rng(33);
    for (int n : lengthsAcross({8}, 24))
        for (std::size_t off : offsetsOf(4, true)) {
            std::vector<float> x = rng.reals<float>(n, -9, 9);
            const int first = rng.uniformInt<int>(0, n - 1);
            // The payload carries the position, so the bit comparison shows which NaN came back
            // and not just that there was one.
            x[first] = nanf(0x100 + first, true);
            // A second NaN two places later, with a different payload, must not replace the first.
            if (first + 2 < n) x[first + 2] = nanf(0x7);
            Buffer<float> a(x, off);
            float r;
            ASSERT_EQ(nuxsNorm_Inf_32f(a.data(), n, &r), nuxStsNoErr);
            // The mask drops the sign bit and keeps the payload.
            ASSERT_EQ(bitsOf(r), bitsOf(x[first]) & 0x7FFFFFFF) << "n " << n << " offset " << off;
            ASSERT_EQ(nuxsNorm_L1_32f(a.data(), n, &r), nuxStsNoErr);
            ASSERT_TRUE(std::isnan(r));
            ASSERT_EQ(nuxsNorm_L2_32f(a.data(), n, &r), nuxStsNoErr);
            ASSERT_TRUE(std::isnan(r));
            std::vector<double> d(x.begin(), x.end());
            // Written anew as a double NaN, so that the expected bits do not depend on how the
            // conversion from float treats a payload.
            d[first] = nand(0x100 + first, true);
            // Evaluated from left to right: steps of 4 for floats become steps of 8 for doubles,
            // wrapped at 32, so 4 gives 8 and 12 gives 24.
            Buffer<double> b(d, off / 4 * 8 % 32);
            double rd;
            ASSERT_EQ(nuxsNorm_Inf_64f(b.data(), n, &rd), nuxStsNoErr);
            ASSERT_EQ(bitsOf(rd), bitsOf(d[first]) & 0x7FFFFFFFFFFFFFFFull);
        }
    // The examples of the lane order: the NaN no longer drops out.
    float v[8] = {1, 2, 3, 4, 5, 6, nanf(1), 8};
    // The NaN at index 6 is followed by a larger ordinary number, which must not displace it at
    // either offset.
    for (std::size_t off : {0u, 4u}) {
        Buffer<float> a(std::vector<float>(v, v + 8), off);
        float r;
        ASSERT_EQ(nuxsNorm_Inf_32f(a.data(), 8, &r), nuxStsNoErr);
        EXPECT_TRUE(std::isnan(r)) << off;
    }
    float one[1] = {nanf(2)}, inf1[1] = {INFINITY};
    float r;
    ASSERT_EQ(nuxsNorm_Inf_32f(one, 1, &r), nuxStsNoErr);
    EXPECT_TRUE(std::isnan(r));
    ASSERT_EQ(nuxsNormDiff_Inf_32f(inf1, inf1, 1, &r), nuxStsNoErr);
    EXPECT_TRUE(std::isnan(r)) << "Inf - Inf";
    ASSERT_EQ(nuxsNormDiff_L1_32f(inf1, inf1, 1, &r), nuxStsNoErr);
    EXPECT_TRUE(std::isnan(r));
}

// ---- complex -----------------------------------------------------------------------------
TEST(Norm, ComplexForms) {
    Rng rng(34);
    for (int n : lengthsAcross({2, 4, 8}, 40))
        for (std::size_t off : {0u, 8u, 4u, 1u}) {
            const auto x = complexes<Nux32fc>(rng, n, 100), y = complexes<Nux32fc>(rng, n, 100);
            const auto xd = complexes<Nux64fc>(rng, n, 100), yd = complexes<Nux64fc>(rng, n, 100);
            Buffer<Nux32fc> a(x, off), b(y, (off + 8) % 16);
            Buffer<Nux64fc> c(xd, off), d(yd, (off + 8) % 16);
            // The first pass checks the norms of x, the second those of x - y, with the same
            // reference code.
            for (int diff = 0; diff < 2; ++diff) {
                // 32fc L2: the lane model (no estimate involved).
                float l[4] = {};
                double mags = 0, maxMag = 0;
                int i = 0;
                // Element k of the vector being measured. The subtraction is done in float on a
                // copy, so x stays as it is for the other pass.
                auto z = [&](int k) {
                    Nux32fc v = x[k];
                    if (diff) v.re -= y[k].re, v.im -= y[k].im;
                    return v;
                };
                // Real squares go to lanes 0 and 2 and imaginary ones to 1 and 3. Two squares are
                // added to each other before they join the lane; adding them one by one could
                // round differently.
                for (; n - i >= 4; i += 4) {
                    l[0] += z(i).re * z(i).re + z(i + 1).re * z(i + 1).re;
                    l[1] += z(i).im * z(i).im + z(i + 1).im * z(i + 1).im;
                    l[2] += z(i + 2).re * z(i + 2).re + z(i + 3).re * z(i + 3).re;
                    l[3] += z(i + 2).im * z(i + 2).im + z(i + 3).im * z(i + 3).im;
                }
                // Up to three left-over elements go to lane 0 whole, real and imaginary squares
                // summed first. For n = 5 that is element 4.
                for (; i < n; ++i) l[0] += z(i).re * z(i).re + z(i).im * z(i).im;
                // The float lanes are widened before the fold, so the last additions and the root
                // round in double. This grouping is part of the expected bits.
                const double want = std::sqrt((double(l[1]) + double(l[3])) + (double(l[0]) + double(l[2])));
                for (int k = 0; k < n; ++k) {
                    // hypot in double on the float components serves as the reference for L1 and
                    // the infinity norm, which are compared with a tolerance and not bit for bit.
                    const double m = std::hypot(double(z(k).re), double(z(k).im));
                    mags += m;
                    maxMag = std::max(maxMag, m);
                }
                const double r2 = normOf(diff, nuxsNorm_L2_32fc64f, nuxsNormDiff_L2_32fc64f, a.data(), b.data(), n);
                const double r1 = normOf(diff, nuxsNorm_L1_32fc64f, nuxsNormDiff_L1_32fc64f, a.data(), b.data(), n);
                const float ri = normOf(diff, nuxsNorm_Inf_32fc32f, nuxsNormDiff_Inf_32fc32f, a.data(), b.data(), n);
                ASSERT_EQ(bitsOf(r2), bitsOf(want)) << "n " << n << " offset " << off << " diff " << diff;
                // Estimate and one Newton step: a few units of the last float place per magnitude.
                ASSERT_NEAR(r1, mags, mags * (8 + n / 4) * FLT_EPSILON) << "n " << n;
                // No tolerance for n is needed here, since a maximum does not accumulate error.
                ASSERT_NEAR(ri, maxMag, maxMag * 4 * FLT_EPSILON) << "n " << n;
                // 64fc: exact roots, lane 0 even elements, lane 1 odd ones.
                double e[2] = {}, q[2] = {}, mx = 0;
                // Even elements add to lane 0 and odd ones to lane 1, with no special step for the
                // offset: the expected bits are the same at every alignment.
                for (int k = 0; k < n; ++k) {
                    Nux64fc v = xd[k];
                    if (diff) v.re -= yd[k].re, v.im -= yd[k].im;
                    const double s = v.re * v.re + v.im * v.im;
                    e[k % 2] += std::sqrt(s);
                    q[k % 2] += s;
                    mx = std::max(mx, std::sqrt(s));
                }
                const double d1 = normOf(diff, nuxsNorm_L1_64fc64f, nuxsNormDiff_L1_64fc64f, c.data(), d.data(), n);
                const double d2 = normOf(diff, nuxsNorm_L2_64fc64f, nuxsNormDiff_L2_64fc64f, c.data(), d.data(), n);
                const double di = normOf(diff, nuxsNorm_Inf_64fc64f, nuxsNormDiff_Inf_64fc64f, c.data(), d.data(), n);
                ASSERT_EQ(bitsOf(d1), bitsOf(e[1] + e[0])) << "n " << n << " diff " << diff;
                ASSERT_EQ(bitsOf(d2), bitsOf(std::sqrt(q[1] + q[0])));
                ASSERT_EQ(di, mx);
            }
            EXPECT_GUARDS(a);
            EXPECT_GUARDS(c);
        }
}

TEST(Norm, ComplexWorkedCases) {
    Nux32fc t34[1] = {{3, 4}};
    float f;
    double d;
    ASSERT_EQ(nuxsNorm_Inf_32fc32f(t34, 1, &f), nuxStsNoErr);
    EXPECT_EQ(f, 5.0f);
    ASSERT_EQ(nuxsNorm_L2_32fc64f(t34, 1, &d), nuxStsNoErr);
    EXPECT_EQ(d, 5.0);
    Nux32fc ones[4] = {{1, 0}, {1, 0}, {1, 0}, {1, 0}};
    ASSERT_EQ(nuxsNorm_L2_32fc64f(ones, 4, &d), nuxStsNoErr);
    EXPECT_EQ(d, 2.0);
    // With the zero in the group the sum is exactly 5 + 0 + 5 + 5 = 15. Without it the estimate
    // applies, so 20 is checked only within a tolerance.
    Nux32fc withZero[4] = {{3, 4}, {0, 0}, {3, 4}, {3, 4}}, four[4] = {{3, 4}, {3, 4}, {3, 4}, {3, 4}};
    ASSERT_EQ(nuxsNorm_L1_32fc64f(withZero, 4, &d), nuxStsNoErr);
    EXPECT_EQ(d, 15.0) << "a group with a zero takes exact roots";
    ASSERT_EQ(nuxsNorm_L1_32fc64f(four, 4, &d), nuxStsNoErr);
    EXPECT_NEAR(d, 20.0, 20 * 4 * FLT_EPSILON);
    // The magnitudes are 5 and 10, so the maximum is 10. The difference of the other two is (3,
    // 4), with magnitude 5.
    Nux64fc p[2] = {{3, 4}, {-6, 8}}, q1[1] = {{4, 6}}, q2[1] = {{1, 2}};
    ASSERT_EQ(nuxsNorm_Inf_64fc64f(p, 2, &d), nuxStsNoErr);
    EXPECT_EQ(d, 10.0);
    ASSERT_EQ(nuxsNormDiff_L1_64fc64f(q1, q2, 1, &d), nuxStsNoErr);
    EXPECT_EQ(d, 5.0);
}

// Groups whose squared magnitudes are subnormal or overflow take the exact
// roots, where the estimate would give -Inf or NaN.
TEST(Norm, ComplexGroupsOutsideTheEstimateRange) {
    // Squared in float, 1e-20 gives 1e-40, below the smallest normal value near 1.2e-38 but not
    // zero. 1e20 gives 1e40, above the largest float near 3.4e38.
    const float tiny = 1e-20f, huge = 1e20f;
    struct Row { std::vector<Nux32fc> x; double l1; float inf; };
    const Row rows[] = {
        {{{tiny, 0}, {tiny, 0}, {tiny, 0}, {tiny, 0}}, 4.0 * tiny, tiny},
        {{{tiny, 0}, {1, 0}, {1, 0}, {1, 0}}, 3.0, 1.0f},
        {{{0, tiny}, {2, 0}, {0, 2}, {2, 0}}, 6.0, 2.0f},
        {{{huge, 0}, {1, 0}, {1, 0}, {1, 0}}, INFINITY, INFINITY},
        {{{1, 0}, {1, 0}, {1, 0}, {0, huge}}, INFINITY, INFINITY},
    };
    for (const auto& row : rows)
        for (std::size_t off : {0u, 8u, 4u}) {
            Buffer<Nux32fc> a(row.x, off);
            double l1;
            float inf;
            ASSERT_EQ(nuxsNorm_L1_32fc64f(a.data(), 4, &l1), nuxStsNoErr);
            ASSERT_EQ(nuxsNorm_Inf_32fc32f(a.data(), 4, &inf), nuxStsNoErr);
            ASSERT_FALSE(std::isnan(l1));
            ASSERT_FALSE(std::isnan(inf));
            // Infinity needs its own branch: a distance to an infinite expectation is NaN or
            // infinite and could not meet a tolerance. The rows with an infinite L1 norm have an
            // infinite maximum too.
            if (std::isinf(row.l1)) {
                EXPECT_EQ(l1, INFINITY);
                EXPECT_EQ(inf, INFINITY);
            } else {
                EXPECT_NEAR(l1, row.l1, row.l1 * 1e-3);  // a subnormal square keeps few digits
                EXPECT_NEAR(inf, row.inf, row.inf * 1e-3);
            }
        }
}

// The complex norms clear the invalid-operation and underflow flags on the
// way out, also when the caller had set them; other flags and the controls stay.
TEST(Norm, ComplexFormsClearInvalidAndUnderflow) {
    Nux64fc nanElem[1] = {{std::numeric_limits<double>::quiet_NaN(), 0}};
    Nux32fc vals[5] = {{1, 2}, {3, 4}, {1e-30f, 0}, {5, 6}, {7, 8}};
    const unsigned callerFlags = 0x01 | 0x10 | 0x08;  // invalid, underflow, overflow
    {
        // 0x1F80 masks all floating-point exceptions with round-to-nearest and no flags set, so
        // the flags added here are sticky bits left by the caller and do not trap.
        ScopedMxcsr mx(0x1F80 | callerFlags);
        double d;
        ASSERT_EQ(nuxsNorm_Inf_64fc64f(nanElem, 1, &d), nuxStsNoErr);
        EXPECT_TRUE(std::isnan(d));
        // 0x11 selects invalid and underflow, both set before the call, so zero here proves that
        // they were cleared and not merely left unraised.
        EXPECT_EQ(mxcsr() & 0x11u, 0u);
        EXPECT_EQ(mxcsr() & 0x08u, 0x08u) << "the overflow flag stays";
        // Removing the low six status bits leaves the exception masks and rounding mode, which
        // must come back unchanged.
        EXPECT_EQ(mxcsr() & ~0x3Fu, 0x1F80u);
    }
    {
        ScopedMxcsr mx(0x1F80 | callerFlags);
        double d;
        // The second source is the first moved on by one element, which is why four differences
        // need five values.
        ASSERT_EQ(nuxsNormDiff_L2_32fc64f(vals, vals + 1, 4, &d), nuxStsNoErr);
        EXPECT_EQ(mxcsr() & 0x11u, 0u);
        EXPECT_EQ(mxcsr() & 0x08u, 0x08u);
    }
}

}  // namespace
