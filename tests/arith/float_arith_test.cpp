// Floating-point add, subtract and multiply (vector with vector, with a
// constant, in place) and the mixed 16s/32f forms, against references
// computed in a wider type and rounded once per prescribed operation.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <nuxs.h>

#include "arith/float_harness.h"
#include "support/fpenv.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::flt;

// Checks the library's real and complex float arithmetic by comparing its output with scalar
// references built from one-rounding helpers. In the sweeps, seeded random vectors go through
// refOf to give the expected values, and against() wraps those for sweepTwo or sweepConst, which
// receive the library entry points as function pointers out of table rows. The expectChecks
// helpers then take the same pointers to test the argument checks. The remaining tests call the
// library directly, for cases a random sweep would miss: overflowing lengths, short cuts, NaNs,
// saturation and rounding modes. Tests that change the rounding mode do so through a scoped
// object, so what is computed after it in that scope runs in that mode.
template <class T> using S = typename Fp<T>::S;
template <class T> using W = typename Fp<T>::W;

// One rounded operation on two scalars.
template <class T> S<T> radd(S<T> a, S<T> b) { return rnd<S<T>>(W<T>(a) + W<T>(b)); }
// Operand order is kept as written, a minus b. The reversed library forms get their order from the
// callers below, which swap the arguments.
template <class T> S<T> rsub(S<T> a, S<T> b) { return rnd<S<T>>(W<T>(a) - W<T>(b)); }
// Both operands are widened before the operator. Widening the finished product instead would let
// it round in S first, and rnd would then have nothing left to round.
template <class T> S<T> rmul(S<T> a, S<T> b) { return rnd<S<T>>(W<T>(a) * W<T>(b)); }

// Applies Op to each of the K scalars of an element, so one body serves real and complex types. It
// suits only operations that keep the parts apart, which is why complex multiplication has its own
// branch in refMul.
template <class T, S<T> (*Op)(S<T>, S<T>)>
T partwise(const T& x, const T& y) {
    T r;
    for (int k = 0; k < Fp<T>::K; ++k) parts(r)[k] = Op(parts(x)[k], parts(y)[k]);
    return r;
}

template <class T> T refAdd(const T& x, const T& y) { return partwise<T, radd<T>>(x, y); }
// With x = 1 and y = 5 this calls rsub(5, 1) and gives 4.
template <class T> T refSub(const T& x, const T& y) { return partwise<T, rsub<T>>(y, x); }  // second minus first
// Constant minus element: x = 3 and c = 1 give -2.
template <class T> T refSubCRev(const T& x, const T& c) { return partwise<T, rsub<T>>(c, x); }
// Element minus constant, the opposite order to refSub: x = 5 and c = 1 give 4 here and -4 there.
// Using refSub for a SubC row would therefore flip every sign.
template <class T> T refSubC(const T& x, const T& c) { return partwise<T, rsub<T>>(x, c); }
// (a, b)(c, d) = (fl(fl(ac) - fl(bd)), fl(fl(bc) + fl(ad))).
template <class T> T refMul(const T& x, const T& y) {
    // Decided at compile time, because the other branch reads a second part that a real type does
    // not have.
    if constexpr (Fp<T>::K == 1) {
        return partwise<T, rmul<T>>(x, y);
    } else {
        const auto a = parts(x)[0], b = parts(x)[1], c = parts(y)[0], d = parts(y)[1];
        // Each of the four products is rounded before the difference or sum is taken. A fused
        // multiply-add would skip one of those roundings and could differ in the last bit. For (1,
        // 2) times (3, 4): 3 - 8 = -5 and 6 + 4 = 10.
        return make<T>(rsub<T>(rmul<T>(a, c), rmul<T>(b, d)), radd<T>(rmul<T>(b, c), rmul<T>(a, d)));
    }
}

template <class T> using RefFn = T (*)(const T&, const T&);

// Expected values for two vectors. The loop runs over x's length and indexes y without a check, so
// y must be at least as long as x.
template <class T>
std::vector<T> refOf(RefFn<T> f, const std::vector<T>& x, const std::vector<T>& y) {
    std::vector<T> r(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) r[i] = f(x[i], y[i]);
    return r;
}
// The same for a constant second operand; the type of the third argument selects the overload.
template <class T>
std::vector<T> refOf(RefFn<T> f, const std::vector<T>& x, const T& c) {
    std::vector<T> r(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) r[i] = f(x[i], c);
    return r;
}

// Lengths across the thresholds of every element type (11, 5, 3 and the
// blocks after them) and every misalignment of 0 to 3 scalars per pointer.
const std::vector<int> kLengths = lengthsAcross({11, 19, 5, 9, 3});

// One operation in both of its forms: out writes to a separate destination, in overwrites its
// second operand. The macros below fill the members by position, so their order matters.
template <class T>
struct TwoRow {
    const char* name;
    NuxStatus (*out)(const T*, const T*, T*, int);
    NuxStatus (*in)(const T*, T*, int);
    RefFn<T> ref;
};

// The counterpart for a constant operand. Note the argument order: the constant comes second in
// the out-of-place form but first in the in-place form.
template <class T>
struct ConstRow {
    const char* name;
    NuxStatus (*out)(const T*, T, T*, int);
    NuxStatus (*in)(T, T*, int);
    RefFn<T> ref;
};

// Builds one reference for the longest vector and uses it for every length, which works because
// element i of the result depends only on element i of the inputs. lengthFirst is set for
// functions that report a bad length ahead of a null pointer, as the complex sums and differences
// do.
template <class T>
void runTwo(const TwoRow<T>& r, std::uint64_t seed, bool lengthFirst = false) {
    Rng rng(seed);
    // The last entry of kLengths is taken as the longest, so the list has to end with its maximum
    // or the sweep would run past the data.
    const std::size_t n = std::size_t(kLengths.back());
    const auto x = data<T>(n, rng), y = data<T>(n, rng);
    const auto ref = refOf(r.ref, x, y);
    sweepTwo(r.name, r.out, r.in, x, y, kLengths, allAlign3(), against(ref), noWarning());
    expectChecksTwo(r.name, r.out, r.in, lengthFirst);
}

// The constant counterpart of runTwo. The same c feeds the reference, the sweep and the argument
// checks, so a c that triggers an early exit would affect all three.
template <class T>
void runConst(const ConstRow<T>& r, T c, std::uint64_t seed) {
    Rng rng(seed);
    const std::size_t n = std::size_t(kLengths.back());
    const auto x = data<T>(n, rng);
    const auto ref = refOf(r.ref, x, c);
    sweepConst(r.name, r.out, r.in, x, c, kLengths, 4, against(ref), noWarning());
    expectChecksConst(r.name, r.out, r.in, c);
}

// Pastes the names together so that label, functions and reference cannot drift apart: TWO(Add,
// 32f) yields "Add_32f", nuxsAdd_32f, nuxsAdd_32f_I and refAdd<Nux32f>.
#define TWO(op, t) TwoRow<Nux##t>{#op "_" #t, nuxs##op##_##t, nuxs##op##_##t##_I, ref##op<Nux##t>}
// The reference is a separate argument because the names do not match up: AddC is checked by
// refAdd and MulC by refMul.
#define CONST(op, t, ref) ConstRow<Nux##t>{#op "_" #t, nuxs##op##_##t, nuxs##op##_##t##_I, ref<Nux##t>}

// A braced list in a range-for needs elements of one type, hence a loop for each element type.
// Rows in the same loop share a seed and so see the same input data.
TEST(FloatArith, TwoVectorsEveryLengthAndAlignment) {
    for (const auto& r : {TWO(Add, 32f), TWO(Sub, 32f), TWO(Mul, 32f)}) runTwo(r, 1);
    for (const auto& r : {TWO(Add, 64f), TWO(Sub, 64f), TWO(Mul, 64f)}) runTwo(r, 2);
    runTwo(TWO(Mul, 32fc), 3);
    runTwo(TWO(Mul, 64fc), 4);
    // The complex sums and differences are their real forms over 2 * len values.
    for (const auto& r : {TWO(Add, 32fc), TWO(Sub, 32fc)}) runTwo(r, 5, true);
    for (const auto& r : {TWO(Add, 64fc), TWO(Sub, 64fc)}) runTwo(r, 6, true);
}

// The real constants are neither 0 nor 1, since those values take the short cuts tested in
// ConstantShortCuts and would leave the arithmetic unexercised.
TEST(FloatArith, VectorAndConstantEveryLengthAndAlignment) {
    for (const auto& r : {CONST(AddC, 32f, refAdd), CONST(SubC, 32f, refSubC), CONST(SubCRev, 32f, refSubCRev),
                          CONST(MulC, 32f, refMul)})
        runConst(r, 1.375f, 7);
    for (const auto& r : {CONST(AddC, 64f, refAdd), CONST(SubC, 64f, refSubC), CONST(SubCRev, 64f, refSubCRev),
                          CONST(MulC, 64f, refMul)})
        runConst(r, -0.3, 8);
    for (const auto& r : {CONST(AddC, 32fc, refAdd), CONST(SubC, 32fc, refSubC), CONST(SubCRev, 32fc, refSubCRev),
                          CONST(MulC, 32fc, refMul)})
        runConst(r, make<Nux32fc>(1.25f, -0.7f), 9);
    for (const auto& r : {CONST(AddC, 64fc, refAdd), CONST(SubC, 64fc, refSubC), CONST(SubCRev, 64fc, refSubCRev),
                          CONST(MulC, 64fc, refMul)})
        runConst(r, make<Nux64fc>(-0.1, 3.0), 10);
}

// Results long enough to be streamed past the cache are the same values.
TEST(FloatArith, LongVectors) {
    // From 560004 bytes per vector in 32f to 2240016 in 64fc. The length is odd, so blocks of any
    // even size leave a remainder.
    const std::vector<int> lens = {140001};
    const std::vector<Align3> aligns = {{0, 0, 0}, {1, 2, 1}};
    Rng rng(11);
    // Only the type of c is used, to name T. The generator is captured by reference, so each call
    // draws fresh data and reordering the calls changes the inputs.
    const auto run = [&](auto row, auto c) {
        using T = std::remove_cv_t<std::remove_reference_t<decltype(c)>>;
        const auto x = data<T>(std::size_t(lens[0]), rng), y = data<T>(std::size_t(lens[0]), rng);
        const auto ref = refOf(row.ref, x, y);
        // The in-place form is left out here. The cast gives the null pointer the function type
        // that template deduction needs, which a bare nullptr would not.
        sweepTwo(row.name, row.out, (decltype(row.in)) nullptr, x, y, lens, aligns, against(ref), noWarning());
    };
    run(TWO(Add, 32f), Nux32f{});
    run(TWO(Mul, 64f), Nux64f{});
    run(TWO(Mul, 32fc), Nux32fc{});
    run(TWO(Mul, 64fc), Nux64fc{});
    const auto x = data<Nux32f>(std::size_t(lens[0]), rng);
    const auto ref = refOf<Nux32f>(refMul<Nux32f>, x, 0.7f);
    sweepConst("MulC_32f", nuxsMulC_32f, (NuxStatus(*)(Nux32f, Nux32f*, int)) nullptr, x, 0.7f, lens, 2, against(ref),
               noWarning());
}

TEST(FloatArith, CallersRoundingMode) {
    // Each operation rounds by the caller's mode on every route.
    ScopedMxcsr down(0x3F80);
    Rng rng(12);
    const int len = 41;
    std::vector<Nux32f> x(len), y(len), want(len);
    std::vector<Nux32fc> u(len), v(len), cwant(len);
    for (int i = 0; i < len; ++i) {
        x[i] = Nux32f(rng.uniform(-3, 3)), y[i] = Nux32f(rng.uniform(-3, 3));
        // Reuses the x and y just drawn as complex parts, so it has to follow the line above.
        u[i] = make<Nux32fc>(x[i], y[i]), v[i] = make<Nux32fc>(y[i], Nux32f(rng.uniform(-3, 3)));
    }
    for (int i = 0; i < len; ++i) {
        // volatile makes the compiler do the multiplication at run time, in the mode set above,
        // instead of folding it under the default mode.
        volatile Nux32f a = x[i], b = y[i];
        want[i] = a * b;
        // Storing each product in a volatile float forces its rounding before the subtraction and
        // addition. Otherwise the compiler might contract them into a fused operation and change
        // the last bit.
        volatile Nux32f p = u[i].re * v[i].re, q = u[i].im * v[i].im, r = u[i].im * v[i].re, s = u[i].re * v[i].im;
        cwant[i] = make<Nux32fc>(p - q, r + s);
    }
    std::vector<Nux32f> got(len);
    ASSERT_EQ(nuxsMul_32f(x.data(), y.data(), got.data(), len), 0);
    for (int i = 0; i < len; ++i) EXPECT_TRUE(sameBits(got[i], want[i])) << i;
    std::vector<Nux32fc> cgot(len);
    ASSERT_EQ(nuxsMul_32fc(u.data(), v.data(), cgot.data(), len), 0);
    for (int i = 0; i < len; ++i) EXPECT_TRUE(sameValue(cgot[i], cwant[i])) << i;
    ASSERT_EQ(nuxsMulC_32fc(u.data(), v[0], cgot.data(), len), 0);
    for (int i = 0; i < len; ++i) {
        volatile Nux32f p = u[i].re * v[0].re, q = u[i].im * v[0].im, r = u[i].im * v[0].re, s = u[i].re * v[0].im;
        EXPECT_TRUE(sameValue(cgot[i], make<Nux32fc>(p - q, r + s))) << i;
    }
}

TEST(FloatArith, ComplexLengthDoubledBeforeTheRealChecks) {
    Nux32fc a[2] = {}, b[2] = {}, d[2] = {};
    // Twice 0 is still 0, and that is reported although the first pointer is null. The real form
    // on the next line gives the opposite answer for the same arguments.
    EXPECT_EQ(nuxsAdd_32fc(nullptr, b, d, 0), nuxStsSizeErr);
    EXPECT_EQ(nuxsAdd_32f(nullptr, &b[0].re, &d[0].re, 0), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsMul_32fc(nullptr, b, d, 0), nuxStsNullPtrErr);  // the product checks pointers first
    // 2 * len no longer reads as positive: -6, after the real form's pointer checks.
    EXPECT_EQ(nuxsAdd_32fc(a, b, d, 1 << 30), nuxStsSizeErr);
    // The length passes the first test, being positive before doubling, so the null pointer is
    // found before the doubled length is. The arrays hold only a few values; these calls must
    // return before touching them.
    EXPECT_EQ(nuxsSub_64fc_I(nullptr, reinterpret_cast<Nux64fc*>(d), 1 << 30), nuxStsNullPtrErr);
    // Twice INT_MAX wraps to -2 in 32 bits.
    EXPECT_EQ(nuxsSub_32fc_I(a, d, INT_MAX), nuxStsSizeErr);
}

// ---- short cuts and special values --------------------------------------------------------------
TEST(FloatArith, ConstantShortCuts) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Nux32f> src = {-0.0f, 1.5f, -inf, nan, 3.0f, -2.0f, 0.0f, inf, 7.0f, -1.0f, 2.0f, 5.0f, nan};
    const int n = int(src.size());
    // Compares bit patterns because == would accept 0.0 for -0.0 and would reject a NaN that was
    // copied correctly.
    const auto expectEach = [&](const Nux32f* got, auto want) {
        for (int i = 0; i < n; ++i) EXPECT_TRUE(sameBits(got[i], want(i))) << i << ": " << got[i];
    };
    for (int m = 0; m < 4; ++m) {
        Vec<Nux32f> a(src.data(), src.size(), std::size_t(m)), d(src.size(), 1);
        // MulC by 0 writes +0.0 everywhere, -0.0 being equal to 0; by 1 it copies.
        for (float zero : {0.0f, -0.0f}) {
            ASSERT_EQ(nuxsMulC_32f(a.data(), zero, d.data(), n), 0);
            // Real multiplication would give NaN for the infinities and NaNs in src and -0.0 for
            // some signs, so a uniform +0.0 proves the short cut was taken.
            expectEach(d.data(), [](int) { return 0.0f; });
        }
        ASSERT_EQ(nuxsMulC_32f(a.data(), 1.0f, d.data(), n), 0);
        expectEach(d.data(), [&](int i) { return src[i]; });
        // AddC/SubC of 0 copy, so -0.0 stays -0.0.
        ASSERT_EQ(nuxsAddC_32f(a.data(), -0.0f, d.data(), n), 0);
        expectEach(d.data(), [&](int i) { return src[i]; });
        ASSERT_EQ(nuxsSubC_32f(a.data(), 0.0f, d.data(), n), 0);
        expectEach(d.data(), [&](int i) { return src[i]; });
        // In place: 1 and 0 touch nothing (NaNs included); 0 zeroes MulC.
        a.fillPattern();
        ASSERT_EQ(nuxsMulC_32f_I(1.0f, a.data(), n), 0);
        ASSERT_EQ(nuxsAddC_32f_I(0.0f, a.data(), n), 0);
        ASSERT_EQ(nuxsSubC_32f_I(-0.0f, a.data(), n), 0);
        EXPECT_TRUE(a.untouched());
        // Has to come after the untouched() check, because this call overwrites the whole vector.
        ASSERT_EQ(nuxsMulC_32f_I(-0.0f, a.data(), n), 0);
        expectEach(a.data(), [](int) { return 0.0f; });
        EXPECT_TRUE(a.guardsIntact() && d.guardsIntact());
    }
    // 64f alike.
    std::vector<Nux64f> s64 = {-0.0, std::numeric_limits<double>::infinity(), std::nan(""), 2.0, -3.0, 4.0};
    std::vector<Nux64f> d64(s64.size(), 9.0);
    ASSERT_EQ(nuxsMulC_64f(s64.data(), -0.0, d64.data(), 6), 0);
    for (double v : d64) EXPECT_TRUE(sameBits(v, 0.0));
    // This sum tells a copy from an addition: -0.0 + 0.0 is +0.0 when rounding to nearest, while a
    // copy keeps -0.0.
    ASSERT_EQ(nuxsAddC_64f(s64.data(), 0.0, d64.data(), 6), 0);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(sameBits(d64[i], s64[i]));
    // Kept until last, as it destroys the source that the comparison above needs.
    ASSERT_EQ(nuxsMulC_64f_I(0.0, s64.data(), 6), 0);
    for (double v : s64) EXPECT_TRUE(sameBits(v, 0.0));
    // A NaN constant equals nothing: no short cut, NaN everywhere.
    std::vector<Nux32f> ones(20, 1.0f), out(20);
    ASSERT_EQ(nuxsAddC_32f(ones.data(), nan, out.data(), 20), 0);
    for (float v : out) EXPECT_TRUE(std::isnan(v));
    std::vector<Nux64f> ones64(20, 1.0), out64(20);
    ASSERT_EQ(nuxsMulC_64f(ones64.data(), std::nan(""), out64.data(), 20), 0);
    for (double v : out64) EXPECT_TRUE(std::isnan(v));
    // Complex constants have no short cut: (0, 0) times an infinity is NaN.
    std::vector<Nux32fc> c = {make<Nux32fc>(inf, 1.0f)}, cd(1);
    // The real part is inf * 0 - 1 * 0, and the first product is already NaN.
    ASSERT_EQ(nuxsMulC_32fc(c.data(), make<Nux32fc>(0.0f, 0.0f), cd.data(), 1), 0);
    EXPECT_TRUE(std::isnan(cd[0].re));
}

TEST(FloatArith, WorkedValues) {
    const float inf = std::numeric_limits<float>::infinity();
    // Zeros times +Inf: the default NaN, not a short cut.
    std::vector<Nux32f> zeros(16, 0.0f), infs(16, inf), d(16);
    ASSERT_EQ(nuxsMul_32f(zeros.data(), infs.data(), d.data(), 16), 0);
    for (float v : d) EXPECT_TRUE(std::isnan(v));
    // Sub gives the second source minus the first.
    const Nux32f s1[1] = {1.0f}, s2[1] = {5.0f};
    Nux32f r[1];
    ASSERT_EQ(nuxsSub_32f(s1, s2, r, 1), 0);
    EXPECT_EQ(r[0], 4.0f);
    // val - element for SubCRev.
    Nux32fc e[1] = {make<Nux32fc>(3, 5)}, o[1];
    ASSERT_EQ(nuxsSubCRev_32fc(e, make<Nux32fc>(1, 2), o, 1), 0);
    EXPECT_EQ(o[0].re, -2.0f);
    EXPECT_EQ(o[0].im, -3.0f);
    // (1 + 2i)(3 + 4i) = -5 + 10i in every form.
    Nux32fc p[1] = {make<Nux32fc>(1, 2)}, q[1] = {make<Nux32fc>(3, 4)};
    const auto isProduct = [](Nux32fc v) { return v.re == -5.0f && v.im == 10.0f; };
    ASSERT_EQ(nuxsMul_32fc(p, q, o, 1), 0);
    EXPECT_TRUE(isProduct(o[0]));
    ASSERT_EQ(nuxsMulC_32fc(p, q[0], o, 1), 0);
    EXPECT_TRUE(isProduct(o[0]));
    // o still holds the previous product, so the operand is reloaded before each in-place call.
    o[0] = q[0];
    ASSERT_EQ(nuxsMul_32fc_I(p, o, 1), 0);
    EXPECT_TRUE(isProduct(o[0]));
    o[0] = p[0];
    ASSERT_EQ(nuxsMulC_32fc_I(q[0], o, 1), 0);
    EXPECT_TRUE(isProduct(o[0]));
    Nux64fc p64[1] = {make<Nux64fc>(1, 2)}, q64[1] = {make<Nux64fc>(3, 4)}, o64[1];
    ASSERT_EQ(nuxsMul_64fc(p64, q64, o64, 1), 0);
    EXPECT_TRUE(o64[0].re == -5.0 && o64[0].im == 10.0);
}

// ---- mixed 16s and 32f ------------------------------------------------------------------------------
template <int Op>  // 0 add, 1 sub, 2 mul
Nux32f ref16s32f(Nux16s a, Nux16s b) {
    // Widened before the operation, since results leave the 16-bit range: 32767 + 1 = 32768, and
    // -32768 squared is 2^30. Subtraction is second minus first, as in refSub.
    const long long v = Op == 0 ? (long long)a + b : Op == 1 ? (long long)b - a : (long long)a * b;
    return Nux32f(double(v));  // exact in double, rounded once to float
}

// The clamped conversion of fl(x * c) to 16 bits, ties to even (the default mode).
Nux16s refClamped(Nux32f x, Nux32f c) {
    // The product of two floats fits in a double exactly, so the cast to float is the only
    // rounding.
    const float p = float(double(x) * double(c));
    // NaN must be caught here: it fails both range comparisons and would otherwise reach the
    // integer conversion, which is undefined for it.
    if (std::isnan(p) || p >= 32767.0f) return 32767;
    if (p <= -32768.0f) return -32768;
    return Nux16s(std::nearbyint(double(p)));
}

TEST(MixedTypes, SixteenBitPairsToFloat) {
    Rng rng(21);
    const std::vector<int> lens = lengthsAcross({11, 19});
    const std::size_t n = std::size_t(lens.back());
    auto x = rng.ints<Nux16s>(n, -32768, 32767), y = rng.ints<Nux16s>(n, -32768, 32767);
    // Plants the extremes that random data may miss: the largest product, 2^30; a product of 2^28
    // - 1, which has too many bits for a float; and the widest difference, -65535. The indices
    // require n to be above 20.
    x[3] = -32768, y[3] = -32768, x[13] = 16385, y[13] = 16383, x[20] = 32767, y[20] = -32768;
    const auto run = [&](const char* name, auto fn, Nux32f (*ref)(Nux16s, Nux16s)) {
        std::vector<Nux32f> want(n);
        for (std::size_t i = 0; i < n; ++i) want[i] = ref(x[i], y[i]);
        sweepTwo<Nux16s, Nux32f>(name, fn, nullptr, x, y, lens, allAlign3(), against(want), noWarning());
        expectChecksTwo<Nux16s, Nux32f>(name, fn, nullptr);
    };
    run("Add_16s32f", nuxsAdd_16s32f, ref16s32f<0>);
    run("Sub_16s32f", nuxsSub_16s32f, ref16s32f<1>);
    run("Mul_16s32f", nuxsMul_16s32f, ref16s32f<2>);
}

TEST(MixedTypes, WorkedValues) {
    const Nux16s a[1] = {32767}, b[1] = {1}, c[1] = {-32768}, m[1] = {-32768};
    Nux32f r[1];
    ASSERT_EQ(nuxsAdd_16s32f(a, b, r, 1), 0);
    EXPECT_EQ(r[0], 32768.0f);
    ASSERT_EQ(nuxsSub_16s32f(a, c, r, 1), 0);
    EXPECT_EQ(r[0], -65535.0f);
    ASSERT_EQ(nuxsMul_16s32f(m, m, r, 1), 0);
    EXPECT_EQ(r[0], 1073741824.0f);
    // 16385 * 16383 = 2^28 - 1 converts in the caller's mode, on both routes.
    std::vector<Nux16s> p(40, 16385), q(40, 16383);
    std::vector<Nux32f> out(40);
    ASSERT_EQ(nuxsMul_16s32f(p.data(), q.data(), out.data(), 40), 0);
    for (float v : out) EXPECT_EQ(v, 268435456.0f);
    ScopedMxcsr down(0x3F80);
    ASSERT_EQ(nuxsMul_16s32f(p.data(), q.data(), out.data(), 40), 0);
    // Floats just below 2^28 are 16 apart, so 268435455 lies between 268435440 and 268435456.
    // Nearest picks the upper one and rounding down the lower.
    for (float v : out) EXPECT_EQ(v, 268435440.0f);
}

TEST(MixedTypes, FloatTimesConstantTo16s) {
    Rng rng(22);
    const std::vector<int> lens = lengthsAcross({23, 39});
    const std::size_t n = std::size_t(lens.back());
    std::vector<Nux32f> x(n);
    for (auto& v : x) v = Nux32f(rng.uniform(-50000, 50000));
    const float inf = std::numeric_limits<float>::infinity();
    const float specials[] = {3e9f, -3e9f, inf, -inf, std::nanf(""), 2.5f, 3.5f, -2.5f, 32767.4f, -32768.6f, 1e5f, -0.0f};
    // Twelve values at every third index, the last at 34, so each sits among ordinary elements and
    // n must exceed 34.
    for (std::size_t i = 0; i < std::size(specials); ++i) x[3 * i + 1] = specials[i];
    for (float c : {1.0f, 0.75f, -1.5f}) {
        std::vector<Nux16s> want(n);
        for (std::size_t i = 0; i < n; ++i) want[i] = refClamped(x[i], c);
        sweepConst<Nux32f, Nux32f, Nux16s>("MulC_Low_32f16s", nuxsMulC_Low_32f16s, nullptr, x, c, lens, 8, against(want),
                                           noWarning());
        // Fixes the scale factor at 0 to fit the four-argument shape the sweep expects. The unary
        // plus turns the captureless lambda into a plain function pointer.
        const auto sfs0 = [](const Nux32f* s, Nux32f v, Nux16s* d, int len) { return nuxsMulC_32f16s_Sfs(s, v, d, len, 0); };
        sweepConst<Nux32f, Nux32f, Nux16s>("MulC_32f16s_Sfs", +sfs0, nullptr, x, c, lens, 8, against(want), noWarning());
    }
    for (int sf : {1, -1, 5, -14, 126, -127, 1000, INT_MIN}) {
        // Clamping comes before the negation below, because -INT_MIN would overflow. So 1000 acts
        // as 126 and INT_MIN as -127.
        const int k = sf < -127 ? -127 : sf > 126 ? 126 : sf;
        // The scale is folded into the constant, so the product is still rounded only once before
        // conversion. For sf = 1 the constant becomes 0.375, and 3.5 gives 1.3125, stored as 1.
        const float scaled = float(std::ldexp(double(0.75f), -k));
        std::vector<Nux16s> want(n);
        for (std::size_t i = 0; i < n; ++i) want[i] = refClamped(x[i], scaled);
        std::vector<Nux16s> got(n);
        ASSERT_EQ(nuxsMulC_32f16s_Sfs(x.data(), 0.75f, got.data(), int(n), sf), 0);
        EXPECT_EQ(got, want) << "sf " << sf;
    }
    expectChecksConst<Nux32f, Nux32f, Nux16s>("MulC_Low_32f16s", nuxsMulC_Low_32f16s, nullptr, 1.0f);
    const auto sfs = [](const Nux32f* s, Nux32f v, Nux16s* d, int len) { return nuxsMulC_32f16s_Sfs(s, v, d, len, 3); };
    expectChecksConst<Nux32f, Nux32f, Nux16s>("MulC_32f16s_Sfs", +sfs, nullptr, 1.0f);
}

TEST(MixedTypes, ConversionRoundingModes) {
    const Nux32f s[4] = {3.0f, 2.5f, 2.7f, -2.7f};
    Nux16s d[4];
    ASSERT_EQ(nuxsMulC_32f16s_Sfs(s, 0.5f, d, 1, 0), 0);
    EXPECT_EQ(d[0], 2);  // 1.5 to even
    ASSERT_EQ(nuxsMulC_32f16s_Sfs(s, 0.5f, d, 1, -1), 0);
    EXPECT_EQ(d[0], 3);
    std::vector<Nux32f> big(30, 1.0f);
    std::vector<Nux16s> out(30);
    ASSERT_EQ(nuxsMulC_32f16s_Sfs(big.data(), 1e10f, out.data(), 30, 0), 0);
    for (Nux16s v : out) EXPECT_EQ(v, 32767);
    {
        // Toward zero: Low follows the caller, Sfs rounds to nearest and gives
        // the caller's field back with the flags raised meanwhile.
        ScopedMxcsr tz(0x7F80);
        ASSERT_EQ(nuxsMulC_Low_32f16s(s, 1.0f, d, 4), 0);
        EXPECT_EQ(d[1], 2);
        EXPECT_EQ(d[2], 2);
        EXPECT_EQ(d[3], -2);
        ASSERT_EQ(nuxsMulC_32f16s_Sfs(s, 1.0f, d, 4, 0), 0);
        EXPECT_EQ(d[1], 2);
        EXPECT_EQ(d[2], 3);
        EXPECT_EQ(d[3], -3);
        // The mask leaves out the low six bits, the sticky exception flags, which the conversions
        // may legitimately change.
        EXPECT_EQ(mxcsr() & 0xFFC0u, 0x7F80u);
        EXPECT_NE(mxcsr() & 0x20u, 0u) << "the inexact flag of the conversions is kept";
    }
    // The scope has closed and the earlier mode is back, so the same call now gives 3 for 2.7
    // instead of 2.
    ASSERT_EQ(nuxsMulC_Low_32f16s(s, 1.0f, d, 4), 0);
    EXPECT_EQ(d[1], 2);
    EXPECT_EQ(d[2], 3);
    expectFpControlPreserved([&] { EXPECT_EQ(nuxsMulC_32f16s_Sfs(big.data(), 0.3f, out.data(), 30, 2), nuxStsNoErr); });
}

// A product of 2^31 or more saturates by its sign, and NaN takes the upper
// limit, on the short and the block route alike.
TEST(MixedTypes, LowConversionSaturatesBySign) {
    // 3e9 is above 2^31, where the x86 conversion to a 32-bit integer returns the most negative
    // value. Narrowing that alone would give -32768 for a positive product.
    for (int len : {1, 40}) {
        std::vector<Nux32f> s(static_cast<std::size_t>(len), 3e9f);
        std::vector<Nux16s> d(static_cast<std::size_t>(len));
        ASSERT_EQ(nuxsMulC_Low_32f16s(s.data(), 1.0f, d.data(), len), 0);
        for (Nux16s v : d) EXPECT_EQ(v, 32767);
        ASSERT_EQ(nuxsMulC_Low_32f16s(s.data(), -1.0f, d.data(), len), 0);
        for (Nux16s v : d) EXPECT_EQ(v, -32768);
        ASSERT_EQ(nuxsMulC_Low_32f16s(s.data(), std::nanf(""), d.data(), len), 0);
        for (Nux16s v : d) EXPECT_EQ(v, 32767);
    }
    // 1e5 still fits in 32 bits, so this covers ordinary saturation during the narrowing to 16.
    const Nux32f s[1] = {1e5f};
    Nux16s d[1];
    ASSERT_EQ(nuxsMulC_Low_32f16s(s, 1.0f, d, 1), 0);
    EXPECT_EQ(d[0], 32767);
}

}  // namespace
