// Kaiser windows against the two I0 approximations evaluated in long double
// (the single-precision family: Abramowitz and Stegun 9.8.1/9.8.2; the
// double-precision family: its own table), with each pair's branch chosen as
// the window chooses it; in place equals out of place and symmetry bit for
// bit; the limits, statuses and worked values.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "generators/gen_test.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::gen;
using LD = long double;

// Coefficients run from the constant term up, so entry i multiplies power i. The variable is
// (x/3.75)^2, which gives I0(x) itself.
constexpr LD kAsSmall[7] = {1.0L, 3.5156229L, 3.0899424L, 1.2067492L, 0.2659732L, 0.0360768L, 0.0045813L};
// The variable here is 3.75/x, and the sum approximates sqrt(x) * e^-x * I0(x) rather than I0(x),
// so it cannot be used at x = 0.
constexpr LD kAsLarge[9] = {0.39894228L, 0.01328592L, 0.00225319L, -0.00157565L, 0.00916281L,
                            -0.02057706L, 0.02635537L, -0.01647633L, 0.00392377L};
// Same layout in (x/4)^2. The constant term is not exactly 1, so the value at x = 0 is
// 0.9999999985, and WorkedValues counts on that digit string.
constexpr LD kTabSmall[8] = {0.9999999985L, 4.0000001935L, 3.9999959541L, 1.777809969L,
                             0.4443189384L, 0.0713758187L, 0.0075942968L, 0.0008267816L};
// Powers of 4/x. WorkedValues requires a visible distance from the true I0, so replacing an entry
// with a more accurate one breaks the tests.
constexpr LD kTabLarge[13] = {0.3989422809L,  0.0124667783L, 0.0017623668L,  0.00026L,      0.0022585672L,
                              -0.0128314822L, 0.0495811118L, -0.1209940805L, 0.1895476618L, -0.1867783276L,
                              0.1113315511L,  -0.0366694767L, 0.0051246015L};

// Horner's rule from the highest coefficient down. For c = {1, 2, 3} and x = 2, p goes 3, then
// 3*2+2 = 8, then 8*2+1 = 17.
template <std::size_t N>
LD poly(const LD (&c)[N], LD x) {
    LD p = 0;
    // The index is unsigned, so it is tested before it is decremented; a loop on i >= 0 would
    // never end.
    for (std::size_t i = N; i-- > 0;) p = p * x + c[i];
    return p;
}

// e^-x * I0(x) of each approximation, its small or large form as asked.
LD scaledAs(LD x, bool large) {
    // The small form yields I0(x), so e^-x is applied here to put it on the same scale as the
    // large form, which already carries that factor.
    if (!large) return poly(kAsSmall, (x / 3.75L) * (x / 3.75L)) * std::exp(-x);
    return poly(kAsLarge, 3.75L / x) / std::sqrt(x);
}
LD scaledTab(LD x, bool large) {
    if (!large) return poly(kTabSmall, (x / 4) * (x / 4)) * std::exp(-x);
    return poly(kTabLarge, 4 / x) / std::sqrt(x);
}

// The 16-bit types belong to the single-precision family too; only types with double parts fall
// outside it.
template <class T> constexpr bool kSingleFamily = !std::is_same_v<PartT<T>, double>;
// Pairs per block: 4 for real and 2 for complex single-family types, 2 for real and 1 for complex
// double. Pairs left over after the last full block have their branch chosen by a different rule
// in reference().
template <class T> constexpr int kBlock = kSingleFamily<T> ? (Parts<T>::K == 1 ? 4 : 2) : (Parts<T>::K == 1 ? 2 : 1);

// The weights as the window means them: b from the single-precision product
// (N-1)*alpha (the Q15 forms: in double), each pair's branch decided on the
// argument as its path forms it.
template <class T>
std::vector<LD> reference(int n, float alphaF, double b) {
    // The centre of an odd length belongs to no pair. For n = 15 with a real float type there are
    // 7 pairs: 0 to 3 are blocked and 4 to 6 are the tail.
    const int pairs = n / 2, blocked = pairs - pairs % kBlock<T>;
    const LD ab = std::fabs((LD)b), split = kSingleFamily<T> ? 3.75L : 4.0L;
    auto scaled = [](LD x, bool large) { return kSingleFamily<T> ? scaledAs(x, large) : scaledTab(x, large); };
    // Written as !(ab < split) so that b exactly on the split takes the large form.
    const LD norm = scaled(ab, !(ab < split));
    std::vector<LD> w(static_cast<std::size_t>(pairs));
    // Pair 0 is the outermost, with argument 0. The argument rises towards b at the centre, so the
    // weights climb towards 1.
    for (int k = 0; k < pairs; ++k) {
        bool large;
        // The argument is formed in single precision throughout, because near 3.75 its rounding
        // decides the branch, and the two forms do not agree to the last digits.
        if (k < blocked && kSingleFamily<T>) {
            const float nm1 = float(n) - 1.0f, kf = float(k);
            large = std::fabs(alphaF * std::sqrt((nm1 - kf) * kf)) >= 3.75f;
        } else {
            const double x = std::fabs(double(alphaF) * std::sqrt((double(n - 1) - double(k)) * double(k)));
            // Blocked double pairs compare in double, while tail pairs of both families round to
            // float first. An argument of 3.99999999 therefore takes the small form in a block,
            // but rounds to 4.0f and takes the large form in the tail.
            large = k < blocked ? x >= 4.0 : !(float(x) < float(split));
        }
        const LD x = std::fabs((LD)alphaF * std::sqrt(((LD)(n - 1) - k) * (LD)k));
        // The value uses the long double argument whatever precision chose the branch. As both
        // factors are scaled by e^-x, the ratio I0(x)/I0(b) needs only exp(x - ab), whose exponent
        // is not positive beyond rounding, so large shapes do not overflow.
        w[std::size_t(k)] = scaled(x, large) / norm * std::exp(x - ab);
    }
    return w;
}

// Relative weight error allowed: the estimate instructions and the single
// argument of the single-precision blocks grow with x.
template <class T>
LD tolerance(LD x) {
    // For the single family this is about 2.4e-6 at x = 0 and 1.1e-5 at x = 37.9.
    return kSingleFamily<T> ? 0x1p-24L * (40 + 4 * x) : 0x1p-53L * (64 + 4 * x);
}

// One export under test, in its out-of-place and in-place forms. Both callables take alpha as a
// double and convert it to the argument type of the export, so sweep() can treat every row alike.
template <class T>
struct KaiserRow {
    std::string name;
    std::function<NuxStatus(const T*, T*, int, double)> out;  // alpha as the export takes it
    std::function<NuxStatus(T*, int, double)> in;
    bool q15;
    // Largest b the export accepts; sweep() skips shapes above it, since they return a status and
    // no window.
    double limit;
};

// The kernel's alpha and b of an export's argument.
template <class T>
std::pair<float, double> kernelArgs(const KaiserRow<T>& r, int n, double alpha) {
    // The product stays in double here, whereas the float exports round (n-1)*alpha to single
    // first. The reference needs the same b, as an error in b enters the weights through the
    // exponential.
    if (r.q15) return {float(alpha), double(n - 1) * alpha / 2.0};
    const float a = float(alpha);
    return {a, double(float(n - 1) * a) / 2.0};
}

template <class T>
void sweep(const KaiserRow<T>& r, const std::vector<double>& betas) {
    SCOPED_TRACE(r.name);
    // Seeding from the name gives each row its own data.
    Rng rng(std::hash<std::string>{}(r.name));
    const auto offs = byteOffsets(sizeof(T));
    std::size_t turn = 0;
    std::vector<int> lens;
    // Consecutive lengths cover odd and even n and every tail size. Length 1 is left out because
    // alpha is found by dividing by n - 1.
    for (int n = 2; n <= 67; ++n) lens.push_back(n);
    for (int n : {255, 256, 514, 515, 516, 517, 1001}) lens.push_back(n);
    for (double beta : betas) {
        for (int n : lens) {
            // alpha so that b is near beta (Q15: a whole number of 2^-15).
            double alpha = 2.0 * beta / double(n - 1);
            // Rounding down to a multiple of 2^-15 lets the row's lround recover the same alpha
            // that the reference uses. For beta 3 and n = 8, 6/7 becomes 28086/32768, and b is
            // 2.9999 instead of 3.
            if (r.q15) alpha = std::floor(alpha * 32768.0) / 32768.0;
            if (beta > r.limit) continue;
            const auto [af, b] = kernelArgs(r, n, alpha);
            const auto w = reference<T>(n, af, b);
            const auto x = randomElements<T>(std::size_t(n), rng);
            // The destination offset advances at a third of the source's pace, so the two buffers
            // meet in varying combinations of alignment.
            const std::size_t so = offs[turn % offs.size()], dof = offs[(turn / 3 + 1) % offs.size()];
            ++turn;
            // The in-place buffer shares the destination's offset, so both calls write at the same
            // alignment.
            Buffer<T> src(x, so), dst(std::size_t(n), dof), io(x, dof);
            dst.fillPattern();
            ASSERT_EQ(r.out(src.data(), dst.data(), n, alpha), nuxStsNoErr) << "len " << n << " alpha " << alpha;
            ASSERT_EQ(r.in(io.data(), n, alpha), nuxStsNoErr);
            ASSERT_TRUE(src.guardsIntact() && dst.guardsIntact() && io.guardsIntact()) << "len " << n;
            ASSERT_TRUE(unchanged(src, x));
            for (int i = 0; i < n; ++i) {
                const T got = dst.get(std::size_t(i));
                ASSERT_EQ(distance(got, io.get(std::size_t(i))), 0) << "in place differs at " << i << ", len " << n;
                // Maps an element to its pair: for n = 5, elements 0 and 4 give 0, and 1 and 3
                // give 1. The centre gives 2, one past the end of w, so the centre check below has
                // to come before w is read.
                const int k = i < n / 2 ? i : n - 1 - i;
                for (int j = 0; j < Parts<T>::K; ++j) {
                    const LD in = part(x[std::size_t(i)], j), g = part(got, j);
                    if ((n & 1) && i == n / 2) {
                        ASSERT_EQ(g, in) << "centre, len " << n;
                        continue;
                    }
                    const LD xk = std::fabs((LD)af * std::sqrt(((LD)(n - 1) - k) * (LD)k));
                    const LD want = in * w[std::size_t(k)];
                    const LD err = std::fabs(g - want);
                    if constexpr (kShort<T>) {
                        // Half a unit for rounding to an integer, plus the weight error scaled by
                        // the largest 16-bit magnitude. At x = 307 the second part is about 2.5
                        // units.
                        ASSERT_LE(err, 0.5L + 32768 * tolerance<T>(xk) + 1e-9L)
                            << "element " << i << " of " << n << ", beta " << b << ", w " << double(w[std::size_t(k)]);
                        // No weight exceeds 1, so the tolerance above must not excuse an output
                        // larger than its input.
                        ASSERT_LE(std::fabs(g), std::fabs(in)) << "element " << i << " beyond its input";
                    } else {
                        const LD ulp = kSingleFamily<T> ? 0x1p-24L : 0x1p-53L;
                        // The extra ulp covers rounding the product of element and weight. The
                        // bound is relative, so the tiny weights at the ends of a steep window are
                        // checked as strictly as those near the centre.
                        ASSERT_LE(err, std::fabs(want) * (tolerance<T>(xk) + ulp) + 1e-300L)
                            << "element " << i << " of " << n << ", beta " << b << ", got " << double(g) << " want "
                            << double(want);
                    }
                }
            }
            // A symmetric input comes back symmetric, bit for bit.
            std::vector<T> sym = x;
            // Only the upper half is overwritten, and the centre of an odd length keeps its random
            // value.
            for (int k = 0; k < n / 2; ++k) sym[std::size_t(n - 1 - k)] = sym[std::size_t(k)];
            Buffer<T> s(sym, so);
            ASSERT_EQ(r.in(s.data(), n, alpha), nuxStsNoErr);
            for (int k = 0; k < n / 2; ++k)
                ASSERT_EQ(distance(s.get(std::size_t(k)), s.get(std::size_t(n - 1 - k))), 0) << "len " << n;
        }
    }
}

// The type suffix is pasted into the names, so KROW(32f, 38) pairs nuxsWinKaiser_32f with
// nuxsWinKaiser_32f_I.
#define KROW(t, limit)                                                                                           \
    KaiserRow<Nux##t>{"WinKaiser_" #t,                                                                           \
                      [](const Nux##t* s, Nux##t* d, int n, double a) { return nuxsWinKaiser_##t(s, d, n, float(a)); }, \
                      [](Nux##t* v, int n, double a) { return nuxsWinKaiser_##t##_I(v, n, float(a)); }, false, limit}
// Alpha reaches these exports as an integer count of 2^-15, so 1.0 is passed as 32768.
#define KROW_Q15(t)                                                                                              \
    KaiserRow<Nux##t>{"WinKaiserQ15_" #t,                                                                        \
                      [](const Nux##t* s, Nux##t* d, int n, double a) {                                          \
                          return nuxsWinKaiserQ15_##t(s, d, n, int(std::lround(a * 32768.0)));                   \
                      },                                                                                         \
                      [](Nux##t* v, int n, double a) { return nuxsWinKaiserQ15_##t##_I(v, n, int(std::lround(a * 32768.0))); }, \
                      true, 308}

TEST(Kaiser, SinglePrecisionFamilyAgainstAbramowitzStegun) {
    // 3.75 sits on this family's split, and 37.9 just under the limit of the float rows.
    const std::vector<double> betas = {0.0, 0.8, 3.0, 3.75, 9.0, 37.9};
    sweep(KROW(32f, 38), betas);
    sweep(KROW(32fc, 38), betas);
    sweep(KROW(16s, 308), betas);
    sweep(KROW(16sc, 308), betas);
    sweep(KROW_Q15(16s), betas);
    sweep(KROW_Q15(16sc), betas);
}

TEST(Kaiser, DoublePrecisionFamilyAgainstItsTable) {
    // 4.0 sits on the split of the double table, and 307 just under the limit of 308.
    const std::vector<double> betas = {0.0, 1.9, 4.0, 6.5, 40.0, 150.0, 307.0};
    sweep(KROW(64f, 308), betas);
    sweep(KROW(64fc, 308), betas);
}

// Shapes beyond the single-precision range of e^x: the 16-bit forms stay
// within their inputs and follow the ratio I0(x)/I0(b).
TEST(Kaiser, ShortFormsBeyondTheSinglePrecisionRange) {
    // e^x leaves the float range near x = 88.72, so 88.5 lies just inside it and the other shapes
    // well past it.
    const std::vector<double> betas = {88.5, 120.0, 200.0, 307.0};
    sweep(KROW(16s, 308), betas);
    sweep(KROW(16sc, 308), betas);
    sweep(KROW_Q15(16s), betas);
}

TEST(Kaiser, LimitsAndStatuses) {
    Buffer<Nux32f> a(700, 0), b(700, 0);
    Buffer<Nux64f> c(700, 0), d(700, 0);
    // h = |alpha|*(n-1)/2 against 38 (32f, 32fc) and 308.
    EXPECT_EQ(nuxsWinKaiser_32f(a.data(), b.data(), 77, 1.0f), nuxStsNoErr);
    // The limit itself is allowed: length 77 gives h = 76/2 = 38, and length 78 gives 38.5.
    EXPECT_EQ(nuxsWinKaiser_32f(a.data(), b.data(), 78, 1.0f), nuxStsHugeWinErr);
    EXPECT_EQ(nuxsWinKaiser_32f_I(a.data(), 78, -1.0f), nuxStsHugeWinErr);
    EXPECT_EQ(nuxsWinKaiser_32fc_I(reinterpret_cast<Nux32fc*>(a.data()), 78, 1.0f), nuxStsHugeWinErr);
    // Likewise 616/2 = 308 passes and 617/2 = 308.5 does not.
    EXPECT_EQ(nuxsWinKaiser_64f(c.data(), d.data(), 617, 1.0f), nuxStsNoErr);
    EXPECT_EQ(nuxsWinKaiser_64f(c.data(), d.data(), 618, 1.0f), nuxStsHugeWinErr);
    EXPECT_EQ(nuxsWinKaiser_64f_I(c.data(), 618, -1.0f), nuxStsHugeWinErr);
    EXPECT_EQ(nuxsWinKaiser_16s_I(reinterpret_cast<Nux16s*>(c.data()), 617, 1.0f), nuxStsNoErr);
    EXPECT_EQ(nuxsWinKaiser_16s_I(reinterpret_cast<Nux16s*>(c.data()), 618, 1.0f), nuxStsHugeWinErr);
    EXPECT_EQ(nuxsWinKaiserQ15_16s_I(reinterpret_cast<Nux16s*>(c.data()), 617, 32768), nuxStsNoErr);
    EXPECT_EQ(nuxsWinKaiserQ15_16sc_I(reinterpret_cast<Nux16sc*>(c.data()), 618, -32768), nuxStsHugeWinErr);
    EXPECT_EQ(nuxsWinKaiser_64fc_I(reinterpret_cast<Nux64fc*>(c.data()), 2, std::numeric_limits<float>::infinity()),
              nuxStsHugeWinErr);
    // Pointers, then the length, then the limit; nothing written on failure.
    b.fillPattern();
    // Pointer, length and alpha are all bad here, so the status shows which check comes first.
    EXPECT_EQ(nuxsWinKaiser_32f(nullptr, b.data(), 0, 1e30f), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsWinKaiser_32f(a.data(), nullptr, 10, 1.0f), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsWinKaiser_32f_I(nullptr, 0, 1.0f), nuxStsNullPtrErr);
    for (int bad : {0, -1, std::numeric_limits<int>::min()}) {
        EXPECT_EQ(nuxsWinKaiser_32f(a.data(), b.data(), bad, 1e30f), nuxStsSizeErr);
        EXPECT_EQ(nuxsWinKaiserQ15_16sc(reinterpret_cast<Nux16sc*>(a.data()), reinterpret_cast<Nux16sc*>(b.data()), bad,
                                        1),
                  nuxStsSizeErr);
    }
    EXPECT_EQ(nuxsWinKaiser_32f(a.data(), b.data(), 700, 1e30f), nuxStsHugeWinErr);
    EXPECT_TRUE(b.untouched());
    // Length 1: any alpha, the element kept or copied.
    for (float al : {0.0f, 1e30f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        // With n - 1 = 0 the product with an infinite or NaN alpha would be NaN, yet the call must
        // still succeed.
        float s = -3.5f, t = 9.0f;
        EXPECT_EQ(nuxsWinKaiser_32f(&s, &t, 1, al), nuxStsNoErr);
        EXPECT_EQ(t, -3.5f);
        EXPECT_EQ(nuxsWinKaiser_32f_I(&s, 1, al), nuxStsNoErr);
        EXPECT_EQ(s, -3.5f);
        Nux16sc cs{1, -2}, ct{0, 0};
        EXPECT_EQ(nuxsWinKaiserQ15_16sc(&cs, &ct, 1, 1 << 30), nuxStsNoErr);
        EXPECT_TRUE(ct.re == 1 && ct.im == -2);
    }
}

TEST(Kaiser, WorkedValues) {
    // alpha = 0: every weight is 1 (the double family's up to its last bits).
    {
        std::vector<float> v = {1.5f, -2, 3, 4, -5, 6};
        std::vector<float> o(v.size());
        ASSERT_EQ(nuxsWinKaiser_32f(v.data(), o.data(), 6, 0.0f), nuxStsNoErr);
        // With alpha = 0 every argument and b are 0, so each weight is the constant term divided
        // by itself. That term is exactly 1 in the single family, hence the exact comparison.
        for (std::size_t i = 0; i < v.size(); ++i) EXPECT_EQ(o[i], v[i]);
        std::vector<double> dv = {1.5, -2, 3, 4, -5, 6, 7}, dout(7);
        ASSERT_EQ(nuxsWinKaiser_64f(dv.data(), dout.data(), 7, 0.0f), nuxStsNoErr);
        for (std::size_t i = 0; i < dv.size(); ++i) EXPECT_NEAR(dout[i], dv[i], 4e-16 * std::fabs(dv[i]));
    }
    // The split belongs to the large form: alpha 2, length 5 (b = 4) gives
    // ends of a(0)/I0(4) by the large form, off the true value in the sixth digit.
    {
        double v[5] = {1, 1, 1, 1, 1};
        ASSERT_EQ(nuxsWinKaiser_64f_I(v, 5, 2.0f), nuxStsNoErr);
        // Multiplying by e^4 undoes the scaling in scaledTab and leaves I0(4) by the large form.
        const LD i4 = scaledTab(4, true) * std::exp(4.0L);
        const LD end = 0.9999999985L / i4;
        EXPECT_NEAR(v[0], double(end), 1e-15);
        EXPECT_EQ(v[0], v[4]);
        const double exact = 1.0 / std::cyl_bessel_i(0.0, 4.0);
        // Bounded from both sides: the result must be close to the true value, but must also show
        // the deviation of the large form.
        EXPECT_GT(std::fabs(v[0] - exact), 1e-6 * exact);
        EXPECT_LT(std::fabs(v[0] - exact), 1e-4 * exact);
        EXPECT_EQ(v[2], 1.0);
    }
    // The double family follows its table (b(3) = 0.00026), about 1e-5
    // relative from the true I0; the single family stays within 1e-6.
    {
        std::vector<double> one(41, 1.0), w(41);
        ASSERT_EQ(nuxsWinKaiser_64f(one.data(), w.data(), 41, 1.0f), nuxStsNoErr);
        std::vector<float> onef(41, 1.0f), wf(41);
        ASSERT_EQ(nuxsWinKaiser_32f(onef.data(), wf.data(), 41, 1.0f), nuxStsNoErr);
        double worstD = 0, worstF = 0;
        // Here b = 1*40/2 = 20, and the 20 pairs stop short of the centre element, index 20.
        for (int k = 0; k < 20; ++k) {
            const double x = std::sqrt(double((40 - k) * k));
            const double exact = std::cyl_bessel_i(0.0, x) / std::cyl_bessel_i(0.0, 20.0);
            worstD = std::max(worstD, std::fabs(w[std::size_t(k)] - exact) / exact);
            worstF = std::max(worstF, std::fabs(double(wf[std::size_t(k)]) - exact) / exact);
        }
        // The lower bound fails if the double kernel is given a more accurate approximation, which
        // would change its documented output.
        EXPECT_GT(worstD, 1e-6);
        EXPECT_LT(worstD, 1e-4);
        EXPECT_LT(worstF, 2e-6);
    }
}

}  // namespace
