// Every pair against the long-double transposed direct form II: orders 0 to
// 12 and cascades of 1 to 6 sections over calls of several blocks, from a
// random delay line, with the delay line read back after the call.
#include "iir_test.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::iir;

template <class A>
class IirFilter : public ::testing::Test {};
TYPED_TEST_SUITE(IirFilter, Pairs, PairName);

constexpr LD kC = 4;  // the bound's constant

template <class Z>
LD gainOf(const std::vector<Tdf2<Z>>& fs) {
    LD g = 1;
    for (const auto& f : fs) g *= l1(impulse(f.b, f.a, 4096));
    return g;
}

// One state of the pair against the reference filters `ref` (one filter, or
// the sections of a cascade), over `len` samples from the delay line `dly`.
template <class A>
void checkAgainstReference(bool biquad, int n, const std::vector<typename A::T>& taps, int len, Rng& rng) {
    using T = typename A::T;
    using D = typename A::D;
    using Z = typename Val<T>::Z;
    const std::vector<Z> zt = exact(taps);
    std::vector<Tdf2<Z>> ref = biquad ? cascade(zt) : std::vector<Tdf2<Z>>{arbitrary(zt)};
    const LD gain = gainOf(ref);
    const std::vector<D> x = randomSignal<D>(rng, len, gain);
    // Delay values of the size the signal leaves in the line.
    const LD amp = (Val<D>::kInteger ? 0.1L * Val<D>::hi() : 1) / gain;

    // A delay line of the reference's scale, in the taps type.
    const int dlyLen = biquad ? 2 * n : n;
    std::vector<T> dly;
    for (int i = 0; i < dlyLen; ++i) {
        const auto one = [&] { return LD(rng.uniform(-1, 1)) * amp; };
        if constexpr (Val<T>::kComplex) dly.push_back(Val<T>::make(CL(one(), one())));
        else dly.push_back(Val<T>::make(one()));
    }
    const std::vector<Z> zd = exact(dly);
    for (std::size_t k = 0; k < ref.size(); ++k)
        for (int i = 0; i < ref[k].order(); ++i) ref[k].d[std::size_t(i)] = zd[k * 2 + std::size_t(i)];

    Owned<A> st = make<A>(biquad, taps, n, dly.empty() ? nullptr : dly.data());
    ASSERT_NE(st.s, nullptr);
    Buffer<D> in(x, 0), out(std::size_t(len), 0);
    ASSERT_EQ(A::vec(in.data(), out.data(), len, st.s, 0), nuxStsNoErr);
    EXPECT_TRUE(in.guardsIntact() && out.guardsIntact());

    std::vector<Z> zx;
    for (const D& v : x) zx.push_back(Val<D>::z(v));
    // Section by section, with the bound of each partial cascade.
    std::vector<LD> partial;
    std::vector<Z> sig = zx;
    LD acc = 0;
    for (Tdf2<Z>& f : ref) {
        const Tdf2<Z> fresh = f;
        RefRun<Z> r = runRef(f, sig, roundoff<A>(), kC);
        acc = acc * l1(impulse(fresh.b, fresh.a, 4096)) + r.bound;
        partial.push_back(acc);
        sig = r.y;
    }
    // A gain of double taps over single-precision data multiplies in single
    // precision, by the gain rounded to single.
    std::vector<LD> extra;
    if constexpr (std::is_same_v<typename Val<D>::Z, Z> && !Val<D>::kInteger && sizeof(D) < sizeof(T))
        if (!biquad && n == 0)
            for (const Z& v : zx) extra.push_back(8 * Val<D>::eps() * mag(v) * l1(ref[0].b));
    expectNear(out.vec(), sig, partial.back(), biquad ? "cascade" : "filter", extra);

    // The delay line: slot values of the reference, within the error of the
    // section's input and output times its coefficient sums.
    const std::vector<Z> got = delayOf<A>(st.s, dlyLen);
    for (std::size_t k = 0; k < ref.size(); ++k) {
        const LD inErr = k == 0 ? 0 : partial[k - 1];
        const LD tol = (inErr + partial[k]) * (1 + l1(ref[k].a) + l1(ref[k].b));
        for (int i = 0; i < ref[k].order(); ++i) {
            const std::size_t at = (biquad ? 2 * k : 0) + std::size_t(i);
            EXPECT_LE(dist(got[at], ref[k].d[std::size_t(i)]), tol) << "delay slot " << at;
        }
    }
}

TYPED_TEST(IirFilter, ArbitraryOrdersMatchReference) {
    using A = TypeParam;
    using Z = typename Val<typename A::T>::Z;
    Rng rng(0x11a);
    for (int n = 0; n <= 12; ++n) {
        SCOPED_TRACE(testing::Message() << "order " << n);
        checkAgainstReference<A>(false, n, rounded<typename A::T>(randomFilter<Z>(rng, n)), 2600, rng);
    }
}

TYPED_TEST(IirFilter, CascadesMatchReference) {
    using A = TypeParam;
    using Z = typename Val<typename A::T>::Z;
    Rng rng(0x11b);
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(testing::Message() << n << " sections");
        checkAgainstReference<A>(true, n, rounded<typename A::T>(randomCascade<Z>(rng, n)), 2600, rng);
    }
}

}  // namespace
