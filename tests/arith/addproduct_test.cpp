// AddProduct: the integer forms against the exact scale-factor rule (with the
// family's zero fill above its upper limit), the 32s form against its
// double-precision definition, the float forms against their operation
// order, including the route-dependent order of the 32fc steps.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include <nuxs.h>

#include "lane_harness.h"
#include "support/fpenv.h"
#include "support/reference.h"

namespace {

using namespace nuxs::test;

// The sweeps over the integer, real and 64fc forms share these lengths. The 32fc test does not use
// them: it runs its own lengths 1 to 21, because its expected values depend on the addresses.
const std::vector<int> kLengths = lengthsAcross({4, 5, 7, 8, 11, 15, 16, 23}, 40);

// Builds a generator of test vectors: full-range values first, then small ones at every third
// index, then the specials on top. The specials come last so that the small values cannot
// overwrite them.
template <class T>
std::function<std::vector<T>(Rng&, int)> ints(std::initializer_list<T> specials) {
    // The specials are copied into a vector that the lambda then captures by value. An
    // initializer_list only refers to an array that dies with the calling expression, while the
    // returned function is called later.
    std::vector<T> sp(specials);
    return [sp](Rng& r, int n) {
        auto v = r.ints<T>(static_cast<std::size_t>(n), std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
        // Small values too, so that sums near the rounding points occur.
        for (std::size_t i = 1; i < v.size(); i += 3) v[i] = T(v[i] % 64);
        // The stride of 5 spreads the specials: in a vector of 8, four of them land at 0, 5, 2 and
        // 7. When the length is a multiple of 5 some share an index and the later one wins, so at
        // length 5 all go to index 0. The size test comes before the remainder, so an empty vector
        // never divides by zero.
        for (std::size_t i = 0; i < sp.size() && i < v.size(); ++i) v[(i * 5) % v.size()] = sp[i];
        return v;
    };
}

// The list has values on both sides of each limit: 30 and 31 for the 16s and 16s32s forms, 62 and
// 63 for the 32s form, and -30 and -31 where its reference turns to the sign alone. INT_MIN
// matters because it cannot be negated in an int.
const std::vector<int> kScaleFactors = {INT_MIN, -1000, -63, -32, -31, -30, -29, -16, -15, -14, -13, -2, -1, 0, 1,
                                        2, 3, 15, 16, 29, 30, 31, 32, 61, 62, 63, 64, 1000, INT_MAX};

// The rule with the family's limits: zero above U, the exact rule below.
template <class D>
D integerRef(Wide x, int sf, int U) {
    // U itself still follows the exact rule and only U + 1 and up give zero. The cut is visible in
    // the result: INT_MAX + 5 * 5 at factor 31 is just above 1 and would round to 1, yet the
    // 16s32s form must return 0.
    return sf > U ? D(0) : scaleRef<D>(x, sf);
}

// The 32s form is defined in double precision.
Nux32s addProduct32sRef(Nux32s a, Nux32s b, Nux32s d, int sf) {
    // Without this cut INT_MIN * INT_MIN + INT_MAX at factor 63 would be slightly more than 0.5
    // and round to 1.
    if (sf > 62) return 0;
    // From -31 down the sign of the sum decides everything, as even 1 * 2^31 is past INT_MAX and
    // -1 * 2^31 is already INT_MIN. A zero sum stays zero. Returning here also keeps -sf below
    // from being evaluated for INT_MIN.
    if (sf < -30) {
        const Wide x = Wide(d) + Wide(a) * b;
        return x > 0 ? INT_MAX : (x < 0 ? INT_MIN : 0);
    }
    // A product of two 32-bit values can need more than the 53 bits of a double, so the product
    // may round, and the sum may round again. Those roundings belong to the expected result. The
    // scaling by a power of two adds none here.
    double v = std::ldexp(double(a) * double(b) + double(d), -sf);
    // The clamp has to come before the conversion, because converting a double outside the int
    // range is undefined. Both bounds are exact in double.
    v = std::fmin(std::fmax(v, -2147483648.0), 2147483647.0);
    return Nux32s(std::nearbyint(v));  // the test runs in round-to-nearest
}

TEST(AddProduct, PointerThenLengthChecks) {
    using F = std::function<int(void*, void*, void*, int)>;
    // The void pointers give every form one signature, so a single helper can pass null for any of
    // them. The factor 40 is above the 16s32s limit and -40 is in the range where the 32s form
    // looks at the sign alone, so the argument checks must hold for those factors too.
    const std::pair<const char*, F> rows[] = {
        {"16s", [](void* a, void* b, void* c, int n) { return nuxsAddProduct_16s_Sfs((Nux16s*)a, (Nux16s*)b, (Nux16s*)c, n, 1); }},
        {"16s32s", [](void* a, void* b, void* c, int n) { return nuxsAddProduct_16s32s_Sfs((Nux16s*)a, (Nux16s*)b, (Nux32s*)c, n, 40); }},
        {"32s", [](void* a, void* b, void* c, int n) { return nuxsAddProduct_32s_Sfs((Nux32s*)a, (Nux32s*)b, (Nux32s*)c, n, -40); }},
        {"32f", [](void* a, void* b, void* c, int n) { return nuxsAddProduct_32f((Nux32f*)a, (Nux32f*)b, (Nux32f*)c, n); }},
        {"64f", [](void* a, void* b, void* c, int n) { return nuxsAddProduct_64f((Nux64f*)a, (Nux64f*)b, (Nux64f*)c, n); }},
        {"32fc", [](void* a, void* b, void* c, int n) { return nuxsAddProduct_32fc((Nux32fc*)a, (Nux32fc*)b, (Nux32fc*)c, n); }},
        {"64fc", [](void* a, void* b, void* c, int n) { return nuxsAddProduct_64fc((Nux64fc*)a, (Nux64fc*)b, (Nux64fc*)c, n); }},
    };
    for (const auto& [name, f] : rows) expectPointerAndLengthChecks(std::string("AddProduct_") + name, 3, f);
}

TEST(AddProduct, IntegerFormsFollowTheRuleOnEveryRoute) {
    for (int sf : kScaleFactors) {
        const std::string tag = std::string(" sf ") + std::to_string(sf);
        // The first generator supplies the factors, the second the accumulator, and both place
        // their specials at the same indices. At length 8, element 0 is 32767 + (-32768 * -32768)
        // = 1073774591, which saturates at factor 0 and rounds to 1 at factor 30.
        sweepAccumulate<Nux16s, Nux16s>(
            std::string("AddProduct_16s") + tag,
            [sf](const Nux16s* a, const Nux16s* b, Nux16s* d, int n) { return nuxsAddProduct_16s_Sfs(a, b, d, n, sf); },
            kLengths, ints<Nux16s>({-32768, -32768, 32767, 0}), ints<Nux16s>({32767, -32768, 1}),
            [sf](Nux16s a, Nux16s b, Nux16s d) { return integerRef<Nux16s>(Wide(d) + Wide(a) * b, sf, 30); }, sameValue<Nux16s>,
            2);
        // Here the sum itself can leave the 32-bit range: INT_MAX + 2^30 occurs in element 0 at
        // length 8. The reference therefore widens before it multiplies and adds.
        sweepAccumulate<Nux16s, Nux32s>(
            std::string("AddProduct_16s32s") + tag,
            [sf](const Nux16s* a, const Nux16s* b, Nux32s* d, int n) { return nuxsAddProduct_16s32s_Sfs(a, b, d, n, sf); },
            kLengths, ints<Nux16s>({-32768, -32768, 1, 0}), ints<Nux32s>({INT_MAX, INT_MIN, -6}),
            [sf](Nux16s a, Nux16s b, Nux32s d) { return integerRef<Nux32s>(Wide(d) + Wide(a) * b, sf, 30); }, sameValue<Nux32s>,
            2);
        // This form is held to the double-precision reference and not to integerRef, because
        // products such as INT_MIN * INT_MAX do not fit the 53 bits of a double and the two rules
        // may then differ.
        sweepAccumulate<Nux32s, Nux32s>(
            std::string("AddProduct_32s") + tag,
            [sf](const Nux32s* a, const Nux32s* b, Nux32s* d, int n) { return nuxsAddProduct_32s_Sfs(a, b, d, n, sf); },
            kLengths, ints<Nux32s>({INT_MIN, INT_MIN, INT_MAX, 3}), ints<Nux32s>({INT_MAX, INT_MIN, 0}),
            [sf](Nux32s a, Nux32s b, Nux32s d) { return addProduct32sRef(a, b, d, sf); }, sameValue<Nux32s>, 2);
    }
}

TEST(AddProduct, DenseIntegerSumsForEveryScaleFactor) {
    // One long vector per scale factor: the block loops see every kind of sum.
    Rng rng;
    const int n = 20000;
    // An empty list of specials leaves only the random values and the small ones at every third
    // index.
    auto a = ints<Nux16s>({})(rng, n), b = ints<Nux16s>({})(rng, n);
    auto d16 = ints<Nux16s>({})(rng, n);
    auto d32 = ints<Nux32s>({})(rng, n);
    // The range runs past both ends: above 30 every result must be 0, and from -31 down every
    // nonzero sum saturates in both forms.
    for (int sf = -33; sf <= 33; ++sf) {
        // The accumulator is overwritten by the call, so each factor starts from a fresh copy, and
        // d16 and d32 keep the inputs that the reference needs.
        std::vector<Nux16s> x = d16;
        std::vector<Nux32s> y = d32;
        ASSERT_EQ(nuxsAddProduct_16s_Sfs(a.data(), b.data(), x.data(), n, sf), 0);
        ASSERT_EQ(nuxsAddProduct_16s32s_Sfs(a.data(), b.data(), y.data(), n, sf), 0);
        for (int i = 0; i < n; ++i) {
            const Wide p = Wide(a[std::size_t(i)]) * b[std::size_t(i)];
            ASSERT_EQ(x[std::size_t(i)], integerRef<Nux16s>(p + d16[std::size_t(i)], sf, 30)) << i << " sf " << sf;
            ASSERT_EQ(y[std::size_t(i)], integerRef<Nux32s>(p + d32[std::size_t(i)], sf, 30)) << i << " sf " << sf;
        }
    }
}

TEST(AddProduct, Int32IsExactBelowTwoToThe52AndFollowsDoubleAbove) {
    Rng rng;
    const int n = 4000;
    // b and d are copied from a only to get the same size; the loop fills all three.
    std::vector<Nux32s> a(static_cast<std::size_t>(n)), b(a), d(a);
    for (int i = 0; i < n; ++i) {
        // With both factors within 2^25 the product is at most 2^50, and the accumulator adds at
        // most 2^31. Each sum is thus exact in a double, which is why the exact integer rule can
        // serve as the reference below.
        a[std::size_t(i)] = rng.uniformInt<Nux32s>(-(1 << 25), 1 << 25);  // |a*b| < 2^52
        b[std::size_t(i)] = rng.uniformInt<Nux32s>(-(1 << 25), 1 << 25);
        d[std::size_t(i)] = rng.uniformInt<Nux32s>(INT_MIN, INT_MAX);
    }
    // One step beyond each limit is included: -31 takes the sign-only case and 63 the zero fill.
    for (int sf = -31; sf <= 63; ++sf) {
        std::vector<Nux32s> x = d;
        ASSERT_EQ(nuxsAddProduct_32s_Sfs(a.data(), b.data(), x.data(), n, sf), 0);
        for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
            ASSERT_EQ(x[i], integerRef<Nux32s>(Wide(d[i]) + Wide(a[i]) * b[i], sf, 62)) << i << " sf " << sf;
    }
}

TEST(AddProduct, Int32RoundsToNearestWhateverTheCallersMode) {
    // 1.5 and 2.5 go to 2; the caller's mode and the flags raised come back.
    Nux32s a[8] = {3, 5, -3, -5, 3, 5, -3, -5}, b[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    // Eight elements hold the halves 1.5, 2.5, -1.5 and -2.5 twice over. Rounding down, up or
    // toward zero gets at least one of them wrong, so a conversion that used the caller's mode
    // would show.
    for (int len : {1, 8}) {
        for (unsigned mode : {0x7F80u, 0x3F80u, 0x5F80u}) {
            // The accumulator is zeroed anew for every mode, since the call adds to it.
            Nux32s d[8] = {};
            ScopedMxcsr env(mode);
            ASSERT_EQ(nuxsAddProduct_32s_Sfs(a, b, d, len, 1), 0);
            // Rounding 1.5 is inexact and can raise a status flag, so the flags are masked out and
            // only the control bits are compared.
            EXPECT_EQ(mxcsr() & ~kMxcsrFlags, mode);
            const Nux32s want[8] = {2, 2, -2, -2, 2, 2, -2, -2};
            for (int i = 0; i < len; ++i) EXPECT_EQ(d[i], want[i]) << "mode " << std::hex << mode << " element " << i;
        }
    }
    // Most of the sums 7, 14, ... 63 leave a fraction when divided by 8, so the call really has to
    // round while its control state is watched.
    expectFpControlPreserved([] {
        Nux32s x[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7}, y[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9}, z[9] = {};
        ASSERT_EQ(nuxsAddProduct_32s_Sfs(x, y, z, 9, 3), nuxStsNoErr);
    });
}

TEST(AddProduct, FiguresOfTheContract) {
    // The rows list the accumulator first, while the calls take it after the two factors.
    struct Row { Nux16s d, a, b; int sf; Nux16s want; };
    // Halves go to the even neighbour: 100 + 15 = 115 gives 57.5 and so 58, while 5 gives 2.5 and
    // so 2. At factor -14 the value 2 becomes 32768 and saturates, but -2 becomes -32768, which
    // just fits.
    const Row r16[] = {{100, 3, 5, 1, 58}, {101, 3, 5, 1, 58}, {32767, 1, 1, 0, 32767}, {0, -32768, -32768, 0, 32767},
                       {-32768, 1, -1, 0, -32768}, {0, 3, 1, 1, 2}, {0, 5, 1, 1, 2}, {0, -3, 1, 1, -2}, {0, -1, 1, 1, 0},
                       {1, 0, 0, -14, 16384}, {2, 0, 0, -14, 32767}, {-2, 0, 0, -14, -32768}, {5, 1, 1, 31, 0},
                       {1, 0, 0, -15, 32767}, {-1, 0, 0, -15, -32768}, {0, 0, 0, -15, 0}};
    for (auto r : r16) {
        // The call overwrites d, and r.d stays as it was for the failure message.
        Nux16s d = r.d;
        ASSERT_EQ(nuxsAddProduct_16s_Sfs(&r.a, &r.b, &d, 1, r.sf), 0);
        EXPECT_EQ(d, r.want) << r.d << " + " << r.a << " * " << r.b << " sf " << r.sf;
    }
    struct Row32 { Nux32s d; Nux16s a, b; int sf; Nux32s want; };
    // INT_MAX + 1 halved must be 1073741824, so the sum may not saturate before it is scaled. With
    // -32768 squared added, the half is 1610612735.5, which goes to the even 1610612736.
    const Row32 r32[] = {{INT_MAX, 1, 1, 0, INT_MAX},          {INT_MAX, 1, 1, 1, 1073741824},
                         {-6, 2, 3, -31, 0},                   {INT_MAX, 5, 5, 31, 0},
                         {INT_MIN, 1, -1, 0, INT_MIN},         {INT_MAX, -32768, -32768, 1, 1610612736},
                         {1073741824, 0, 0, -1, INT_MAX},      {-1073741824, 0, 0, -1, INT_MIN},
                         {-1073741825, 0, 0, -1, INT_MIN}};
    for (auto r : r32) {
        Nux32s d = r.d;
        ASSERT_EQ(nuxsAddProduct_16s32s_Sfs(&r.a, &r.b, &d, 1, r.sf), 0);
        EXPECT_EQ(d, r.want) << r.d << " + " << r.a << " * " << r.b << " sf " << r.sf;
    }
    struct RowS { Nux32s d, a, b; int sf; Nux32s want; };
    // Factor 62 is the last one before the zero fill: INT_MIN squared is 2^62 and gives exactly 1.
    const RowS rs[] = {{0, 3, 1, 1, 2},        {1, 0, 0, 1, 0},       {3, 0, 0, 1, 2},           {-3, 0, 0, 1, -2},
                       {1073741824, 0, 0, -1, INT_MAX}, {0, INT_MIN, INT_MIN, 62, 1}, {5, INT_MIN, INT_MIN, 0, INT_MAX},
                       {INT_MIN, INT_MIN, INT_MIN, 0, INT_MAX}};
    for (auto r : rs) {
        Nux32s d = r.d;
        ASSERT_EQ(nuxsAddProduct_32s_Sfs(&r.a, &r.b, &d, 1, r.sf), 0);
        EXPECT_EQ(d, r.want) << r.d << " + " << r.a << " * " << r.b << " sf " << r.sf;
    }
    // (1 + 2i)(3 + 4i) is -5 + 10i, and adding 1 + i gives -4 + 11i. Values this small are exact
    // in either order of the steps.
    Nux32fc a = {1, 2}, b = {3, 4}, c = {1, 1};
    ASSERT_EQ(nuxsAddProduct_32fc(&a, &b, &c, 1), 0);
    EXPECT_TRUE(c.re == -4 && c.im == 11);
}

// ------------------------------------------------------------------- floats

TEST(AddProduct, RealFloatsRoundTheProductThenTheSum) {
    // Products and accumulators both reach about 1e6, so both roundings affect the result. The
    // reference names the product to show it is rounded on its own; a fused multiply-add rounds
    // once and can differ in the last bit.
    sweepAccumulate<Nux32f, Nux32f>(
        "AddProduct_32f", nuxsAddProduct_32f, kLengths,
        [](Rng& r, int n) { return r.reals<Nux32f>(static_cast<std::size_t>(n), -1e3, 1e3); },
        [](Rng& r, int n) { return r.reals<Nux32f>(static_cast<std::size_t>(n), -1e6, 1e6); },
        [](Nux32f a, Nux32f b, Nux32f d) { const Nux32f p = a * b; return Nux32f(d + p); });
    sweepAccumulate<Nux64f, Nux64f>(
        "AddProduct_64f", nuxsAddProduct_64f, kLengths,
        [](Rng& r, int n) { return r.reals<Nux64f>(static_cast<std::size_t>(n), -1e3, 1e3); },
        [](Rng& r, int n) { return r.reals<Nux64f>(static_cast<std::size_t>(n), -1e6, 1e6); },
        [](Nux64f a, Nux64f b, Nux64f d) { const Nux64f p = a * b; return d + p; });
}

// The accumulator joins the product with b.re, and the product with b.im is applied last. The
// order matters because each step rounds to the element type.
template <class C>
C accFirst(C a, C b, C d) {
    using F = decltype(a.re);
    const F r1 = a.re * b.re + d.re, i1 = a.im * b.re + d.im;
    const F r2 = a.im * b.im, i2 = a.re * b.im;
    return {r1 - r2, i1 + i2};
}
// The whole complex product is formed before the accumulator is added, so for 4096 + 4096i squared
// plus 1 the real part is 2^24 - 2^24 + 1 = 1.
Nux32fc productFirst(Nux32fc a, Nux32fc b, Nux32fc d) {
    const Nux32f re = a.re * b.re - a.im * b.im, im = a.re * b.im + a.im * b.re;
    return {re + d.re, im + d.im};
}

bool sameComplex(const Nux32fc& x, const Nux32fc& y) { return sameValue(x.re, y.re) && sameValue(x.im, y.im); }

// Which order each element of a 32fc call takes, from the addresses alone.
std::vector<bool> productFirstElements(const void* a, const void* b, const void* d, int len) {
    // False stands for accumulator first. Only elements inside a full step of four are ever set,
    // so the head and the tail keep this value.
    std::vector<bool> product(static_cast<std::size_t>(len), false);
    // A call of exactly four elements also takes the accumulator first, although it would fill a
    // step.
    if (len < 5) return product;
    const auto addr = [](const void* p, std::size_t k) { return std::uintptr_t(p) + 8 * k; };
    // An element is 8 bytes, so stepping by whole elements never brings such a destination to a
    // 16-byte boundary. There is no head element, and every full step is product first wherever
    // the sources lie: at length 7 that is elements 0 to 3.
    if (std::uintptr_t(d) % 8 != 0) {
        for (std::size_t i = 0; i + 4 <= static_cast<std::size_t>(len); i += 4)
            for (std::size_t k = i; k < i + 4; ++k) product[k] = true;
        return product;
    }
    // A destination at 8 mod 16 needs one single element to reach the boundary.
    const std::size_t start = std::uintptr_t(d) % 16 ? 1 : 0;
    // The sources are judged after that head element. If all three addresses are 8 mod 16, all are
    // aligned from element 1 on and the steps take the accumulator first.
    const bool aligned = addr(a, start) % 16 == 0 && addr(b, start) % 16 == 0;
    for (std::size_t i = start; i + 4 <= static_cast<std::size_t>(len); i += 4)
        for (std::size_t k = i; k < i + 4; ++k) product[k] = !aligned;
    return product;
}

TEST(AddProduct, Complex32TakesTheOrderOfItsRoute) {
    // Values where the two orders differ: 4096 + 4096i squared plus 1 loses
    // the 1 when the accumulator is added to 2^24 first.
    Rng rng;
    for (int len = 1; len <= 21; ++len) {
        std::vector<Nux32fc> a(static_cast<std::size_t>(len)), b(static_cast<std::size_t>(len)), d(static_cast<std::size_t>(len));
        for (int i = 0; i < len; ++i) {
            // Any four neighbouring elements include a multiple of 3, so every step holds at least
            // one element whose result reveals the order.
            const bool special = i % 3 == 0;
            a[std::size_t(i)] = special ? Nux32fc{4096, 4096} : Nux32fc{Nux32f(rng.uniform(-9, 9)), Nux32f(rng.uniform(-9, 9))};
            b[std::size_t(i)] = special ? Nux32fc{4096, 4096} : Nux32fc{Nux32f(rng.uniform(-9, 9)), Nux32f(rng.uniform(-9, 9))};
            d[std::size_t(i)] = special ? Nux32fc{1, 0} : Nux32fc{Nux32f(rng.uniform(-99, 99)), Nux32f(rng.uniform(-99, 99))};
        }
        // Offsets in 4-byte steps reach every alignment, 8-byte ones included.
        for (int ma = 0; ma < 4; ++ma)
            for (int mb = 0; mb < 4; ++mb)
                for (int md = 0; md < 4; ++md) {
                    Guarded<Nux32f> ga(std::size_t(2 * len), std::size_t(ma)), gb(std::size_t(2 * len), std::size_t(mb)),
                        gd(std::size_t(2 * len), std::size_t(md));
                    std::memcpy(ga.data(), a.data(), 8 * static_cast<std::size_t>(len));
                    std::memcpy(gb.data(), b.data(), 8 * static_cast<std::size_t>(len));
                    std::memcpy(gd.data(), d.data(), 8 * static_cast<std::size_t>(len));
                    const auto* pa = reinterpret_cast<const Nux32fc*>(ga.data());
                    const auto* pb = reinterpret_cast<const Nux32fc*>(gb.data());
                    auto* pd = reinterpret_cast<Nux32fc*>(gd.data());
                    // The prediction uses the real addresses of the guarded buffers, not the loop
                    // offsets.
                    const std::vector<bool> product = productFirstElements(pa, pb, pd, len);
                    ASSERT_EQ(nuxsAddProduct_32fc(pa, pb, pd, len), 0);
                    for (int i = 0; i < len; ++i) {
                        const std::size_t k = std::size_t(i);
                        // The reference reads the accumulator from d, as the copy in gd has been
                        // overwritten by now.
                        const Nux32fc want = product[k] ? productFirst(a[k], b[k], d[k]) : accFirst(a[k], b[k], d[k]);
                        Nux32fc got;
                        std::memcpy(&got, gd.data() + 2 * k, 8);
                        ASSERT_TRUE(sameComplex(got, want)) << "len " << len << " element " << i << " misalign " << ma << "/"
                                                            << mb << "/" << md << (product[k] ? " product first" : " accumulator first");
                    }
                    ASSERT_TRUE(gd.guardsIntact());
                }
    }
    // The contract's figure: alone, accumulator first; in a step of four whose
    // sources are not both aligned, product first.
    Nux32fc one = {4096, 4096}, acc = {1, 0};
    // 2^24 + 1 has no float of its own and rounds back to 2^24, so subtracting 2^24 leaves 0.
    // Product first would have given 1.
    ASSERT_EQ(nuxsAddProduct_32fc(&one, &one, &acc, 1), 0);
    EXPECT_TRUE(acc.re == 0 && acc.im == 33554432);
}

TEST(AddProduct, Complex64AddsTheAccumulatorFirst) {
    // Factors up to 1e8 give products near 1e16, the size of the accumulators and beyond 2^53, so
    // a different order of steps can change the rounding. One reference serves every element, as
    // the order must not depend on the route here.
    sweepAccumulate<Nux64fc, Nux64fc>(
        "AddProduct_64fc", nuxsAddProduct_64fc, kLengths,
        [](Rng& r, int n) {
            std::vector<Nux64fc> v(static_cast<std::size_t>(n));
            for (auto& x : v) x = {r.uniform(-1e8, 1e8), r.uniform(-1e8, 1e8)};
            return v;
        },
        [](Rng& r, int n) {
            std::vector<Nux64fc> v(static_cast<std::size_t>(n));
            for (auto& x : v) x = {r.uniform(-1e16, 1e16), r.uniform(-1e16, 1e16)};
            return v;
        },
        [](Nux64fc a, Nux64fc b, Nux64fc d) { return accFirst(a, b, d); },
        [](const Nux64fc& x, const Nux64fc& y) { return sameValue(x.re, y.re) && sameValue(x.im, y.im); });
}

}  // namespace
