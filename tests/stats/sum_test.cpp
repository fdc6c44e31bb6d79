// Sums and means of floating-point and integer vectors.
#include <cfloat>

#include "stats/stats_test.h"
#include "support/fpenv.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::stats;

// ---- plain models of the summation orders ------------------------------------------
// Every-addition-on-x87 path of 32f: eight accumulators, rotating by one per group.
long double modelAccurate32f(const std::vector<float>& x) {
    const std::size_t n = x.size(), K = n / 8;
    long double A[8] = {};
    // Element j of group g goes to accumulator (j - g) mod 8, so x[8] lands in A[7] and x[9] in
    // A[0]. Adding 8 * K first keeps the unsigned subtraction from wrapping and does not change
    // the index modulo 8.
    for (std::size_t i = 0; i < 8 * K; ++i) A[((i % 8) + 8 * K - i / 8) % 8] += x[i];
    // The whole tail goes into the accumulator that the next group's first element would have
    // used: with n = 12, K is 1 and x[8] to x[11] all land in A[7].
    for (std::size_t i = 8 * K; i < n; ++i) A[(8 - K % 8) % 8] += x[i];
    // The pairing is part of the modelled order, because regrouping the additions can change the
    // rounded bits.
    return ((A[0] + A[4]) + (A[2] + A[6])) + ((A[1] + A[5]) + (A[3] + A[7]));
}

// One single-precision block: sixteen partial sums, four lanes, (s0, s1).
void modelBlock(const float* y, std::size_t c, float& s0, float& s1) {
    float V[4] = {0, 0, 0, 0};
    std::size_t i = 0;
    // For c = 23, sixteen values go through P, the next four into V[0] to V[3], one pair into V[0]
    // and V[1], and the last value into V[0].
    if (c >= 16) {
        float P[16] = {};
        for (; c - i >= 16; i += 16)
            for (int k = 0; k < 16; ++k) P[k] += y[i + k];
        for (int l = 0; l < 4; ++l) V[l] = (P[l] + P[8 + l]) + (P[4 + l] + P[12 + l]);
    }
    for (; c - i >= 4; i += 4)
        for (int l = 0; l < 4; ++l) V[l] += y[i + l];
    if (c - i >= 2) V[0] += y[i], V[1] += y[i + 1], i += 2;
    if (c - i == 1) V[0] += y[i];
    // Every step above keeps index parity, so s0 sums the even-indexed values and s1 the
    // odd-indexed ones. model32fc relies on this to read them as real and imaginary sums.
    s0 = V[0] + V[2];
    s1 = V[1] + V[3];
}

// p is the address of the vector. If bit 2 or 3 is set, the values are added in index order in
// long double; otherwise blocks of 32768 go through modelBlock in single precision. The total is
// returned before narrowing, so the caller can derive both the sum and the mean from it.
long double modelFast32f(const std::vector<float>& x, std::uintptr_t p) {
    long double t = 0;
    if (p & 12) {
        for (float v : x) t += v;
        return t;
    }
    for (std::size_t i = 0;; i += 32768) {
        // i advances only after a full block, so the subtraction cannot wrap. A length of exactly
        // 32768 runs a second pass with c = 0, which adds two zeros and returns.
        const std::size_t c = std::min<std::size_t>(32768, x.size() - i);
        float s0, s1;
        modelBlock(x.data() + i, c, s0, s1);
        // s0 and s1 join the long double total one after the other; adding them together in single
        // precision first would round once more.
        t = (t + s0) + s1;
        if (c < 32768) return t;
    }
}

// f holds interleaved real and imaginary parts and p is its address. Any hint but 1 uses eight
// long double accumulators. Hint 1 uses plain running sums when address bit 2 or 3 is set, and
// single-precision blocks otherwise.
void model32fc(const std::vector<float>& f, std::uintptr_t p, int hint, double out[2]) {
    const std::size_t n = f.size() / 2;
    long double r = 0, im = 0;
    if (hint != 1) {
        if (n >= 4) {
            long double A[8] = {};
            // There is no rotation here, unlike modelAccurate32f: even accumulators must keep
            // collecting real parts and odd ones imaginary parts.
            for (std::size_t i = 0; i < 8 * (n / 4); ++i) A[i % 8] += f[i];
            r = (A[0] + A[4]) + (A[2] + A[6]);
            im = (A[1] + A[5]) + (A[3] + A[7]);
        }
        // Leftover values are added to the folded totals, not to the accumulators: n = 7 sends
        // four values through A and three through this loop.
        for (std::size_t k = 4 * (n / 4); k < n; ++k) r += f[2 * k], im += f[2 * k + 1];
    } else if (p & 12) {
        for (std::size_t k = 0; k < n; ++k) r += f[2 * k], im += f[2 * k + 1];
    } else {
        for (std::size_t i = 0;; i += 32768) {
            // c counts floats, so a full block is 16384 complex values and each block starts on a
            // real part.
            const std::size_t c = std::min<std::size_t>(32768, f.size() - i);
            float s0, s1;
            modelBlock(f.data() + i, c, s0, s1);
            r += s0;
            im += s1;
            if (c < 32768) break;
        }
    }
    // The parts are rounded to double here and narrowed to float by the test. Going straight from
    // long double to float could give other bits.
    out[0] = double(r);
    out[1] = double(im);
}

// With address bit 3 set, x[0] is taken alone, so x must not be empty; for an 8-byte aligned
// vector the rest then starts on a 16-byte boundary. The next element also goes to A[0], so three
// values split into x[0] + x[1] and x[2], instead of x[0] + x[2] and x[1].
double model64f(const std::vector<double>& x, std::uintptr_t p) {
    double A[2] = {0, 0};
    std::size_t i = 0;
    if (p & 8) A[0] = x[0], i = 1;
    const std::size_t m = x.size() - i;
    // A enters the unrolled loop already holding any peeled element, while B, C and D start from
    // zero.
    if (m >= 8) {
        double B[2] = {0, 0}, C[2] = {0, 0}, D[2] = {0, 0};
        for (; x.size() - i >= 8; i += 8)
            for (int k = 0; k < 2; ++k) A[k] += x[i + k], B[k] += x[i + 2 + k], C[k] += x[i + 4 + k], D[k] += x[i + 6 + k];
        for (int k = 0; k < 2; ++k) A[k] = (A[k] + B[k]) + (C[k] + D[k]);
    }
    for (; x.size() - i >= 2; i += 2) A[0] += x[i], A[1] += x[i + 1];
    if (i < x.size()) A[0] += x[i];
    return A[1] + A[0];
}

// With address bit 3 set, the first real part is peeled off and the rest is read in pairs that
// straddle two complex values. The lanes then swap meaning, which the return statement undoes. At
// least one complex value is required in that case.
Nux64fc model64fc(const std::vector<double>& f, std::uintptr_t p) {
    const std::size_t n = f.size() / 2;
    const bool shift = p & 8;
    double run[2] = {0, shift ? f[0] : 0};
    const std::size_t first = shift ? 1 : 0, units = shift ? n - 1 : n;
    // When shifted, unit k is (imaginary part k, real part k + 1). For n = 3, run[1] starts with
    // real part 0, two units follow, and imaginary part 2 is left for the end.
    auto unit = [&](std::size_t k, int lane) { return f[first + 2 * k + lane]; };
    std::size_t k = 0;
    // The unrolled loop needs 16-byte alignment after the peel. Addresses ending in hex 1 or 9
    // fail this test and are summed one unit at a time.
    if (((p + 8 * first) & 15) == 0 && units >= 4) {
        double B[4][2] = {{run[0], run[1]}, {0, 0}, {0, 0}, {0, 0}};
        for (; units - k >= 4; k += 4)
            for (int j = 0; j < 4; ++j)
                for (int l = 0; l < 2; ++l) B[j][l] += unit(k + j, l);
        // Accumulators 0 and 2 are joined first, then 1 and 3, whereas model64f joins neighbours;
        // the two folds are not interchangeable bit for bit.
        for (int l = 0; l < 2; ++l) run[l] = (B[0][l] + B[2][l]) + (B[1][l] + B[3][l]);
    }
    for (; k < units; ++k) run[0] += unit(k, 0), run[1] += unit(k, 1);
    if (shift) {
        run[0] += f[2 * n - 1];
        return {run[1], run[0]};
    }
    return {run[0], run[1]};
}

// |sum| bound of the rounding in an order of the given depth: every addition
// into a partial sum rounds once, at most `adds` times along any path.
long double sumAbs(const std::vector<float>& x) {
    // The bounds scale with this total of magnitudes because the sum itself can cancel to nearly
    // zero while its rounding error does not.
    long double s = 0;
    for (float v : x) s += std::fabs((long double)v);
    return s;
}

const std::vector<int> kSumLengths = [] {
    auto v = lengthsAcross({8, 16, 32, 64}, 70);
    // These lengths straddle the 32768-float block: one short, exact, one over, and two full
    // blocks plus 3. In the complex test they count pairs, so 32768 there means two full blocks.
    for (int n : {1000, 32767, 32768, 32769, 65536 + 3}) v.push_back(n);
    return v;
}();

// The single-precision forms take a trailing hint, the Sfs forms a scale factor, and the
// double-precision forms neither, hence the different argument lists.
TEST(Sum, ArgumentChecks) {
    for (int hint : {0, 1}) {
        checkOneSource(nuxsSum_32f, "Sum_32f", 1, hint);
        checkOneSource(nuxsSum_32fc, "Sum_32fc", 1, hint);
        checkOneSource(nuxsMean_32f, "Mean_32f", 1, hint);
        checkOneSource(nuxsMean_32fc, "Mean_32fc", 1, hint);
    }
    checkOneSource(nuxsSum_64f, "Sum_64f", 1);
    checkOneSource(nuxsSum_64fc, "Sum_64fc", 1);
    checkOneSource(nuxsMean_64f, "Mean_64f", 1);
    checkOneSource(nuxsMean_64fc, "Mean_64fc", 1);
    checkOneSource(nuxsSum_16s32s_Sfs, "Sum_16s32s_Sfs", 1, 0);
    checkOneSource(nuxsSum_16sc32sc_Sfs, "Sum_16sc32sc_Sfs", 1, 0);
    checkOneSource(nuxsSum_16s_Sfs, "Sum_16s_Sfs", 1, 0);
    checkOneSource(nuxsSum_16sc_Sfs, "Sum_16sc_Sfs", 1, 0);
    checkOneSource(nuxsSum_32s_Sfs, "Sum_32s_Sfs", 1, 0);
    checkOneSource(nuxsMean_16s_Sfs, "Mean_16s_Sfs", 1, 0);
    checkOneSource(nuxsMean_16sc_Sfs, "Mean_16sc_Sfs", 1, 0);
}

// Every length across the block sizes, at every offset, under two caller
// x87 precisions: the bits of the model of each order, and within the
// rounding bound of that order from the exact sum.
TEST(Sum, FloatFormsFollowTheirOrder) {
    Rng rng(3);
    for (std::uint16_t cw : {kX87Extended, kX87Double}) {
        // The control word covers the models as well as the library calls, so the long double
        // additions on both sides round to the same precision.
        ScopedX87 x87(cw);
        for (int n : kSumLengths)
            for (std::size_t off : offsetsOf(4, true)) {
                if (n > 2000 && off % 8 != 0 && off != 4) continue;  // long vectors: the distinct paths only
                std::vector<float> x = rng.reals<float>(n, -1000, 1000);
                Buffer<float> a(x, off);
                const long double exact = [&] { long double s = 0; for (float v : x) s += v; return s; }();
                const long double mag = sumAbs(x);
                // Only hint 1 selects the fast order; 2 and -5 must give the same bits as 0.
                for (int hint : {0, 1, 2, -5}) {
                    Buffer<float> r(1, 0);
                    ASSERT_EQ(nuxsSum_32f(a.data(), n, r.data(), hint), nuxStsNoErr);
                    const long double t = hint == 1 ? modelFast32f(x, a.addr()) : modelAccurate32f(x);
                    ASSERT_EQ(bitsOf(r.get(0)), bitsOf(float(t))) << "n " << n << " offset " << off << " hint " << hint;
                    // Fast path: at most 2048 single-precision additions deep per block, plus the final rounding.
                    const long double bound = (hint == 1 ? 2100.0L * FLT_EPSILON : 4.0L * FLT_EPSILON) * mag;
                    // The bound covers the additions, and the extra term covers narrowing the
                    // result to float. One rounding to nearest costs at most half of FLT_EPSILON
                    // relative, so the factors leave slack.
                    ASSERT_LE(std::fabs((long double)r.get(0) - exact), bound + std::fabs(exact) * FLT_EPSILON);
                    Buffer<float> m(1, 0);
                    ASSERT_EQ(nuxsMean_32f(a.data(), n, m.data(), hint), nuxStsNoErr);
                    // The mean divides the total rounded to double, not the float sum, so it can
                    // differ from r / n in the last bit.
                    ASSERT_EQ(bitsOf(m.get(0)), bitsOf(float(double(t) / n))) << "mean n " << n;
                    EXPECT_GUARDS(r);
                    EXPECT_GUARDS(m);
                }
                EXPECT_GUARDS(a);
            }
    }
}

TEST(Sum, ComplexSinglePrecision) {
    Rng rng(4);
    for (int n : kSumLengths)
        for (std::size_t off : offsetsOf(8, true)) {
            if (n > 2000 && off > 8) continue;
            std::vector<float> f = rng.reals<float>(2 * std::size_t(n), -1000, 1000);
            Buffer<float> a(f, off);
            for (int hint : {0, 1, 3}) {
                double want[2];
                model32fc(f, a.addr(), hint, want);
                Buffer<Nux32fc> r(1, 0), m(1, 0);
                ASSERT_EQ(nuxsSum_32fc(reinterpret_cast<Nux32fc*>(a.data()), n, r.data(), hint), nuxStsNoErr);
                ASSERT_EQ(nuxsMean_32fc(reinterpret_cast<Nux32fc*>(a.data()), n, m.data(), hint), nuxStsNoErr);
                ASSERT_EQ(bitsOf(r.get(0).re), bitsOf(float(want[0]))) << "n " << n << " offset " << off << " hint " << hint;
                ASSERT_EQ(bitsOf(r.get(0).im), bitsOf(float(want[1]))) << "n " << n << " offset " << off << " hint " << hint;
                // The mean starts from the double totals, before the narrowing applied to the sum.
                ASSERT_EQ(bitsOf(m.get(0).re), bitsOf(float(want[0] / n)));
                ASSERT_EQ(bitsOf(m.get(0).im), bitsOf(float(want[1] / n)));
                EXPECT_GUARDS(r);
                EXPECT_GUARDS(m);
            }
        }
}

TEST(Sum, DoublePrecision) {
    Rng rng(5);
    for (int n : kSumLengths)
        for (std::size_t off : offsetsOf(8, true)) {
            std::vector<double> x = rng.reals<double>(n, -1e6, 1e6);
            std::vector<double> f = rng.reals<double>(2 * std::size_t(n), -1e6, 1e6);
            Buffer<double> a(x, off), c(f, off);
            Buffer<double> r(1, 0), m(1, 0);
            Buffer<Nux64fc> rc(1, 0), mc(1, 0);
            ASSERT_EQ(nuxsSum_64f(a.data(), n, r.data()), nuxStsNoErr);
            ASSERT_EQ(nuxsMean_64f(a.data(), n, m.data()), nuxStsNoErr);
            ASSERT_EQ(nuxsSum_64fc(reinterpret_cast<Nux64fc*>(c.data()), n, rc.data()), nuxStsNoErr);
            ASSERT_EQ(nuxsMean_64fc(reinterpret_cast<Nux64fc*>(c.data()), n, mc.data()), nuxStsNoErr);
            const double s = model64f(x, a.addr());
            ASSERT_EQ(bitsOf(r.get(0)), bitsOf(s)) << "n " << n << " offset " << off;
            // The real mean divides in long double and rounds once to double. The complex mean
            // below multiplies by a rounded reciprocal instead, so the two forms need different
            // expectations.
            ASSERT_EQ(bitsOf(m.get(0)), bitsOf(double((long double)s / n)));
            const Nux64fc sc = model64fc(f, c.addr());
            ASSERT_EQ(bitsOf(rc.get(0).re), bitsOf(sc.re)) << "n " << n << " offset " << off;
            ASSERT_EQ(bitsOf(rc.get(0).im), bitsOf(sc.im)) << "n " << n << " offset " << off;
            ASSERT_EQ(bitsOf(mc.get(0).re), bitsOf(sc.re * (1.0 / n)));
            ASSERT_EQ(bitsOf(mc.get(0).im), bitsOf(sc.im * (1.0 / n)));
            long double exact = 0, mag = 0;
            for (double v : x) exact += v, mag += std::fabs(v);
            ASSERT_LE(std::fabs((long double)r.get(0) - exact), (n + 2) * DBL_EPSILON * mag);
            EXPECT_GUARDS(r);
            EXPECT_GUARDS(rc);
            EXPECT_GUARDS(mc);
        }
}

TEST(Sum, WorkedCases) {
    const float F = FLT_MAX;
    // At offset 0 under hint 1, lane 0 adds F + F first and reaches infinity. Under hint 0, A[0]
    // and A[4] each hold F and the tail puts -F in A[7]; 2F fits in long double, so the result is
    // F.
    const std::vector<float> big = {F, 0, 0, 0, F, 0, 0, 0, -F, 0, 0, 0};
    {
        Buffer<float> a(big, 0), b(big, 4), r(1, 0);
        ASSERT_EQ(nuxsSum_32f(a.data(), 12, r.data(), 1), nuxStsNoErr);
        EXPECT_EQ(r.get(0), INFINITY) << "a single-precision lane overflows";
        ASSERT_EQ(nuxsSum_32f(a.data(), 12, r.data(), 0), nuxStsNoErr);
        EXPECT_EQ(r.get(0), F);
        ASSERT_EQ(nuxsSum_32f(b.data(), 12, r.data(), 1), nuxStsNoErr);
        EXPECT_EQ(r.get(0), F) << "4 bytes past a 16-byte boundary every addition is on the x87 unit";
    }
    {
        // Aligned, lane 0 cancels 1e16 with -1e16 and lane 1 keeps the 1. At offset 8, 1e16 and 1
        // share a lane; doubles there are 2 apart, so the tie rounds back to 1e16 and the 1 is
        // lost.
        Buffer<double> a(std::vector<double>{1e16, 1.0, -1e16}, 0), b(std::vector<double>{1e16, 1.0, -1e16}, 8), r(1, 0);
        ASSERT_EQ(nuxsSum_64f(a.data(), 3, r.data()), nuxStsNoErr);
        EXPECT_EQ(r.get(0), 1.0);
        ASSERT_EQ(nuxsSum_64f(b.data(), 3, r.data()), nuxStsNoErr);
        EXPECT_EQ(r.get(0), 0.0);
    }
    {
        // 1.0 / 49 rounds down, and 49 times it lands just below 1. The forms that divide return
        // exactly 1.
        Buffer<Nux64fc> c(std::vector<Nux64fc>(49, Nux64fc{1, 0}), 0), m(1, 0);
        ASSERT_EQ(nuxsMean_64fc(c.data(), 49, m.data()), nuxStsNoErr);
        EXPECT_EQ(m.get(0).re, 0.9999999999999999);
        Buffer<double> d(std::vector<double>(49, 1.0), 0);
        Buffer<double> md(1, 0);
        ASSERT_EQ(nuxsMean_64f(d.data(), 49, md.data()), nuxStsNoErr);
        EXPECT_EQ(md.get(0), 1.0);
        Buffer<float> f(std::vector<float>(49, 1.0f), 0), mf(1, 0);
        ASSERT_EQ(nuxsMean_32f(f.data(), 49, mf.data(), 0), nuxStsNoErr);
        EXPECT_EQ(mf.get(0), 1.0f);
    }
    // A single -0: +0 from every form that adds it, (-0, +0) from the shifted 64fc form.
    {
        Buffer<float> a(std::vector<float>{-0.0f}, 0), r(1, 0);
        ASSERT_EQ(nuxsSum_32f(a.data(), 1, r.data(), 0), nuxStsNoErr);
        EXPECT_SAME_BITS(r.get(0), 0.0f);
        Buffer<double> d(std::vector<double>{-0.0}, 0), rd(1, 0);
        ASSERT_EQ(nuxsSum_64f(d.data(), 1, rd.data()), nuxStsNoErr);
        EXPECT_SAME_BITS(rd.get(0), 0.0);
        // At offset 8 the real part initialises its lane and keeps its sign, while the imaginary
        // part is added to +0 and loses it. Comparing bits is needed because -0.0 == 0.0.
        for (std::size_t off : {0u, 8u}) {
            Buffer<Nux64fc> c(std::vector<Nux64fc>{{-0.0, -0.0}}, off), rc(1, 0);
            ASSERT_EQ(nuxsSum_64fc(c.data(), 1, rc.data()), nuxStsNoErr);
            EXPECT_SAME_BITS(rc.get(0).re, off ? -0.0 : 0.0);
            EXPECT_SAME_BITS(rc.get(0).im, 0.0);
        }
    }
}

TEST(Sum, SpecialValues) {
    const float inf = INFINITY, nan = nanf(5);
    // value is ignored when isNan is set.
    struct Row { std::vector<float> x; bool isNan; float value; };
    const Row rows[] = {
        {{1, inf, 2}, false, inf},
        {{-inf, 1}, false, -inf},
        {{inf, 3, -inf}, true, 0},
        {{1, 2, nan, 4, 5, 6, 7, 8, 9}, true, 0},
    };
    for (const auto& row : rows)
        for (int hint : {0, 1})
            for (std::size_t off : {0u, 4u}) {
                std::vector<float> x = row.x;
                x.resize(x.size() + 40, 1.0f);  // through the block kernel too
                Buffer<float> a(x, off), r(1, 0);
                ASSERT_EQ(nuxsSum_32f(a.data(), int(x.size()), r.data(), hint), nuxStsNoErr);
                if (row.isNan)
                    EXPECT_TRUE(std::isnan(r.get(0)));
                else
                    EXPECT_EQ(r.get(0), row.value);
                std::vector<double> d(x.begin(), x.end());
                // Offset 4 becomes 8, so the double vector also runs once aligned and once with
                // its first element peeled.
                Buffer<double> b(d, off / 4 * 8), rd(1, 0);
                ASSERT_EQ(nuxsSum_64f(b.data(), int(d.size()), rd.data()), nuxStsNoErr);
                if (row.isNan)
                    EXPECT_TRUE(std::isnan(rd.get(0)));
                else
                    EXPECT_EQ(rd.get(0), double(row.value));
            }
}

// ---- integer forms ------------------------------------------------------------------
// round(S * 2^-sf / len) as the means define it: the scaled sum (exact), one
// double division, then rounding to nearest even.
Nux16s meanRef(Wide s, int sf, int len) {
    // Clamping sf first keeps the negation defined for INT_MIN. A shift of 4096 still takes any
    // nonzero sum to infinity or zero, and a zero sum stays zero.
    const double m = std::ldexp(double(s), -std::clamp(sf, -4096, 4096)) / len;
    // The range is checked before the conversion because casting an out-of-range double to a
    // 16-bit integer is undefined.
    if (m > 32767) return 32767;
    if (m < -32768) return -32768;
    return Nux16s(std::nearbyint(m));
}

TEST(SumInt, ExactOverLengthsAndOffsets) {
    Rng rng(6);
    auto lens = lengthsAcross({8, 16, 32}, 40);
    for (int n : {65535, 65536, 65537, 200003}) lens.push_back(n);
    // Negative factors scale up and positive ones down. The list goes past the operand widths and
    // to both int limits, where a plain shift or negation would be undefined.
    const int sfs[] = {0, 1, 2, 5, 17, 31, 40, 64, 100, -1, -3, -16, -40, INT_MIN, INT_MAX};
    for (int n : lens)
        for (std::size_t off : {0u, 1u, 2u, 6u, 12u}) {
            if (n > 1000 && off % 2) continue;
            const bool extreme = n % 3 == 0;  // all -32768: the largest sums
            std::vector<Nux16s> x = extreme ? std::vector<Nux16s>(n, -32768) : rng.ints<Nux16s>(n, -32768, 32767);
            std::vector<Nux16sc> c(n);
            // In the extreme case the imaginary parts are all 32767, so the two parts push towards
            // opposite ends of the range.
            for (int i = 0; i < n; ++i) c[i] = {x[i], Nux16s(extreme ? 32767 : rng.uniformInt<Nux16s>(-32768, 32767))};
            std::vector<Nux32s> w = extreme ? std::vector<Nux32s>(n, INT_MIN) : rng.ints<Nux32s>(n, INT_MIN, INT_MAX);
            // The references need more than 32 bits: 65535 values of INT_MIN sum to about -1.4e14.
            Wide s = 0, sre = 0, sim = 0, sw = 0;
            for (int i = 0; i < n; ++i) s += x[i], sre += c[i].re, sim += c[i].im, sw += w[i];
            Buffer<Nux16s> a(x, off);
            Buffer<Nux16sc> b(c, off);
            Buffer<Nux32s> d(w, off);
            for (int sf : sfs) {
                Nux32s r32;
                Nux16s r16;
                Nux32sc rc32;
                Nux16sc rc16;
                ASSERT_EQ(nuxsSum_16s32s_Sfs(a.data(), n, &r32, sf), nuxStsNoErr);
                ASSERT_EQ(r32, scaleRef<Nux32s>(s, sf)) << "n " << n << " sf " << sf;
                ASSERT_EQ(nuxsSum_16s_Sfs(a.data(), n, &r16, sf), nuxStsNoErr);
                // Rounding happens once, in the scaling to 32 bits; the second step only clamps to
                // 16 bits.
                ASSERT_EQ(r16, saturateRef<Nux16s>(scaleRef<Nux32s>(s, sf)));
                ASSERT_EQ(nuxsSum_16sc32sc_Sfs(b.data(), n, &rc32, sf), nuxStsNoErr);
                ASSERT_EQ(rc32.re, scaleRef<Nux32s>(sre, sf));
                ASSERT_EQ(rc32.im, scaleRef<Nux32s>(sim, sf));
                ASSERT_EQ(nuxsSum_16sc_Sfs(b.data(), n, &rc16, sf), nuxStsNoErr);
                ASSERT_EQ(rc16.re, saturateRef<Nux16s>(scaleRef<Nux32s>(sre, sf)));
                ASSERT_EQ(rc16.im, saturateRef<Nux16s>(scaleRef<Nux32s>(sim, sf)));
                ASSERT_EQ(nuxsSum_32s_Sfs(d.data(), n, &r32, sf), nuxStsNoErr);
                ASSERT_EQ(r32, scaleRef<Nux32s>(sw, sf)) << "n " << n << " sf " << sf;
                ASSERT_EQ(nuxsMean_16s_Sfs(a.data(), n, &r16, sf), nuxStsNoErr);
                // The mean is derived from the full sum, with no clamp to 32 bits before the
                // division.
                ASSERT_EQ(r16, meanRef(s, sf, n)) << "n " << n << " sf " << sf;
                ASSERT_EQ(nuxsMean_16sc_Sfs(b.data(), n, &rc16, sf), nuxStsNoErr);
                ASSERT_EQ(rc16.re, meanRef(sre, sf, n));
                ASSERT_EQ(rc16.im, meanRef(sim, sf, n));
            }
            EXPECT_GUARDS(a);
            EXPECT_GUARDS(b);
            EXPECT_GUARDS(d);
        }
}

TEST(SumInt, WorkedCases) {
    auto sum16 = [](std::vector<Nux16s> x, int sf) { Nux16s r; EXPECT_EQ(nuxsSum_16s_Sfs(x.data(), int(x.size()), &r, sf), nuxStsNoErr); return int(r); };
    auto sum1632 = [](std::vector<Nux16s> x, int sf) { Nux32s r; EXPECT_EQ(nuxsSum_16s32s_Sfs(x.data(), int(x.size()), &r, sf), nuxStsNoErr); return r; };
    auto mean16 = [](std::vector<Nux16s> x, int sf) { Nux16s r; EXPECT_EQ(nuxsMean_16s_Sfs(x.data(), int(x.size()), &r, sf), nuxStsNoErr); return int(r); };
    auto sum32 = [](std::vector<Nux32s> x, int sf) { Nux32s r; EXPECT_EQ(nuxsSum_32s_Sfs(x.data(), int(x.size()), &r, sf), nuxStsNoErr); return r; };
    // Halves go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2, and negative
    // sums mirror this.
    EXPECT_EQ(sum16({1}, 1), 0);
    EXPECT_EQ(sum16({3}, 1), 2);
    EXPECT_EQ(sum16({5}, 1), 2);
    EXPECT_EQ(sum16({-1}, 1), 0);
    EXPECT_EQ(sum16({-3}, 1), -2);
    EXPECT_EQ(sum16({32767, 32767}, 0), 32767);
    EXPECT_EQ(sum1632({32767, 32767}, 0), 65534);
    // -32768 * 65536 is exactly INT_MIN and fits, but 32768 * 65536 on the next line is one past
    // INT_MAX and clamps.
    EXPECT_EQ(sum1632({-32768}, -16), INT_MIN);
    EXPECT_EQ(sum1632({32767, 1}, -16), INT_MAX);
    EXPECT_EQ(mean16({1, 2}, 0), 2);
    EXPECT_EQ(mean16({2, 3}, 0), 2);
    EXPECT_EQ(mean16({-1, -2}, 0), -2);
    EXPECT_EQ(mean16({-2, -3}, 0), -2);
    // A factor of -1 doubles the mean to -65536 here and to 65534 below, so both clamp.
    EXPECT_EQ(mean16({-32768}, -1), -32768);
    EXPECT_EQ(mean16({32767}, -1), 32767);
    EXPECT_EQ(sum32({INT_MAX, 1}, 0), INT_MAX);
    EXPECT_EQ(sum32({INT_MAX, 1}, 1), 1073741824);
    // The sum of -2^32 is halved before clamping; clamping first would give -2^30 instead.
    EXPECT_EQ(sum32({INT_MIN, INT_MIN}, 1), INT_MIN);
    EXPECT_EQ(sum32({3}, 1), 2);
    EXPECT_EQ(sum32({-3}, 1), -2);
    EXPECT_EQ(sum32({5, 7}, 100), 0);
    EXPECT_EQ(sum32({5}, -40), INT_MAX);
    EXPECT_EQ(sum32({-5}, -40), INT_MIN);
    // Saturation depends on the scaled sum, not on the factor alone, so zero stays zero however
    // far it is scaled up.
    EXPECT_EQ(sum32({0}, -40), 0);
    Nux16sc c{-32768, 32767}, m;
    ASSERT_EQ(nuxsMean_16sc_Sfs(&c, 1, &m, -1), nuxStsNoErr);
    EXPECT_EQ(m.re, -32768);
    EXPECT_EQ(m.im, 32767);
}

// The integer forms round under the caller's SSE rounding mode.
TEST(SumInt, RoundingFollowsTheCallerMode) {
    Nux16s x[2] = {2, 3};
    Nux16s r;
    // 0x1F80 is the default MXCSR value with all exceptions masked, and 0x6000 sets both
    // rounding-control bits.
    ScopedMxcsr mx(0x1F80 | 0x6000);  // toward zero
    ASSERT_EQ(nuxsMean_16s_Sfs(x, 2, &r, 0), nuxStsNoErr);
    EXPECT_EQ(r, 2);
    Nux16s y[1] = {5};
    Nux32s r32;
    ASSERT_EQ(nuxsSum_16s32s_Sfs(y, 1, &r32, 1), nuxStsNoErr);
    EXPECT_EQ(r32, 2);
}

}  // namespace
