// How calls continue one another: a signal cut into calls of any lengths,
// one-sample calls among them, gives the output of one call (up to the
// rounding by which the one-sample and block paths differ); in place gives
// the bits of out of place; a cascade is the filter of the product of its
// sections.
#include <cstring>

#include "iir_test.h"
#include "support/stream_cut.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::iir;

template <class A>
class IirStream : public ::testing::Test {};
TYPED_TEST_SUITE(IirStream, Pairs, PairName);

struct Shape {
    bool biquad;
    int n;
};
constexpr Shape kShapes[] = {{false, 0}, {false, 3}, {false, 9}, {true, 2}, {true, 5}};

// A random filter of the shape, in the pair's taps type.
template <class A>
std::vector<typename A::T> tapsOf(const Shape& sh, Rng& rng) {
    using Z = typename Val<typename A::T>::Z;
    return rounded<typename A::T>(sh.biquad ? randomCascade<Z>(rng, sh.n) : randomFilter<Z>(rng, sh.n));
}

// The largest distance between two runs that differ only in the order of
// their sums: twice the reference's bound, and one unit of integer output.
template <class A>
LD cutTolerance(const Shape& sh, const std::vector<typename A::T>& taps, const std::vector<typename A::D>& x) {
    using Z = typename Val<typename A::T>::Z;
    std::vector<Z> zx;
    for (const auto& v : x) zx.push_back(Val<typename A::D>::z(v));
    LD b;
    if (sh.biquad) {
        auto c = cascade(exact(taps));
        b = runRef(c, zx, roundoff<A>(), 4).bound;
    } else {
        auto f = arbitrary(exact(taps));
        b = runRef(f, zx, roundoff<A>(), 4).bound;
    }
    LD tol = 2 * b;
    if constexpr (Val<typename A::D>::kInteger) tol += 1;
    return tol;
}

template <class A>
auto sameWithin(LD tol) {
    using D = typename A::D;
    return [tol](const D& got, const D& want) {
        const LD t = tol + (Val<D>::kInteger ? 0 : 4 * Val<D>::eps() * mag(Val<D>::z(want)));
        return dist(Val<D>::z(got), Val<D>::z(want)) <= t;
    };
}

// One call on len inputs, through IIROne when len is 1.
template <class A>
int filterPiece(Owned<A>& st, const typename A::D* in, int len, typename A::D* out) {
    const NuxStatus s = len == 1 ? A::one(in[0], out, st.s, 0) : A::vec(in, out, len, st.s, 0);
    return s == nuxStsNoErr ? len : s;
}

TYPED_TEST(IirStream, RandomCutsMatchOneCall) {
    using A = TypeParam;
    Rng rng(0x5c);
    for (const Shape& sh : kShapes) {
        SCOPED_TRACE(testing::Message() << (sh.biquad ? "sections " : "order ") << sh.n);
        const std::vector<typename A::T> taps = tapsOf<A>(sh, rng);
        const std::vector<typename A::D> x = randomSignal<typename A::D>(rng, 3000, 1e3);
        StreamCut cut;
        cut.rounds = 4;
        cut.maxPiece = 300;  // now and then a piece of more than one block
        expectCutsMatchOneCall<typename A::D>(
            A::kName, x, [&] { return make<A>(sh.biquad, taps, sh.n); },
            [](Owned<A>& st, const typename A::D* in, int len, typename A::D* out) {
                return filterPiece(st, in, len, out);
            },
            cut, sameWithin<A>(cutTolerance<A>(sh, taps, x)));
    }
}

// Pieces on both sides of every threshold of the paths: the one-sample path
// up to 4N (4 numBq) samples, the block path from 4N + 1, blocks of 1024.
TYPED_TEST(IirStream, ThresholdCutsMatchOneCall) {
    using A = TypeParam;
    using D = typename A::D;
    Rng rng(0x5d);
    for (const Shape& sh : kShapes) {
        SCOPED_TRACE(testing::Message() << (sh.biquad ? "sections " : "order ") << sh.n);
        const std::vector<typename A::T> taps = tapsOf<A>(sh, rng);
        const int t = 4 * sh.n;
        std::vector<int> pieces;
        for (int p : {t, t + 1, 1, t - 1, 1024, 1025, t + 2, 1, 2047, 3})
            if (p > 0) pieces.push_back(p);
        int total = 0;
        for (int p : pieces) total += p;
        const std::vector<D> x = randomSignal<D>(rng, total, 1e3);

        Owned<A> whole = make<A>(sh.biquad, taps, sh.n), cutState = make<A>(sh.biquad, taps, sh.n);
        std::vector<D> one(x.size()), got(x.size());
        ASSERT_EQ(A::vec(x.data(), one.data(), total, whole.s, 0), nuxStsNoErr);
        int at = 0;
        for (int p : pieces) {
            ASSERT_EQ(filterPiece(cutState, x.data() + at, p, got.data() + at), p);
            at += p;
        }
        const auto same = sameWithin<A>(cutTolerance<A>(sh, taps, x));
        for (int i = 0; i < total; ++i) ASSERT_TRUE(same(got[std::size_t(i)], one[std::size_t(i)])) << "output " << i;
    }
}

TYPED_TEST(IirStream, InPlaceGivesTheBitsOfOutOfPlace) {
    using A = TypeParam;
    using D = typename A::D;
    using T = typename A::T;
    Rng rng(0x5e);
    for (const Shape& sh : kShapes) {
        SCOPED_TRACE(testing::Message() << (sh.biquad ? "sections " : "order ") << sh.n);
        const std::vector<T> taps = tapsOf<A>(sh, rng);
        const std::vector<D> x = randomSignal<D>(rng, 2100, 1e3);
        Owned<A> a = make<A>(sh.biquad, taps, sh.n), b = make<A>(sh.biquad, taps, sh.n);
        Buffer<D> in(x, 0), out(x.size(), 0), io(x, sizeof(D));
        for (int k = 0; k < 2; ++k) {  // twice: the second call starts from the delay line of the first
            ASSERT_EQ(A::vec(in.data(), out.data(), int(x.size()), a.s, 0), nuxStsNoErr);
            ASSERT_EQ(A::inPlace(io.data(), int(x.size()), b.s, 0), nuxStsNoErr);
            EXPECT_EQ(std::memcmp(out.data(), io.data(), x.size() * sizeof(D)), 0);
            EXPECT_TRUE(out.guardsIntact() && io.guardsIntact());
            io.assign(x);
        }
        const int dl = sh.biquad ? 2 * sh.n : sh.n;
        std::vector<T> da(std::size_t(dl) + 1), db(std::size_t(dl) + 1);
        ASSERT_EQ(A::getDly(a.s, da.data()), nuxStsNoErr);
        ASSERT_EQ(A::getDly(b.s, db.data()), nuxStsNoErr);
        EXPECT_EQ(std::memcmp(da.data(), db.data(), std::size_t(dl) * sizeof(T)), 0);
    }
}

// Vectors at any byte address, in place too, give the bits of aligned ones.
TYPED_TEST(IirStream, AnyAddressGivesTheSameBits) {
    using A = TypeParam;
    using D = typename A::D;
    Rng rng(0x60);
    for (const Shape& sh : kShapes) {
        const std::vector<typename A::T> taps = tapsOf<A>(sh, rng);
        const std::vector<D> x = randomSignal<D>(rng, 1500, 1e3);
        Owned<A> ref = make<A>(sh.biquad, taps, sh.n);
        std::vector<D> want(x.size());
        ASSERT_EQ(A::vec(x.data(), want.data(), int(x.size()), ref.s, 0), nuxStsNoErr);
        for (std::size_t off : byteOffsets(sizeof(D))) {
            // The gain of float data is the arithmetic family's MulC, which takes
            // whole elements.
            if (!Val<D>::kInteger && sh.n == 0 && !sh.biquad && off % alignof(D) != 0) continue;
            Owned<A> a = make<A>(sh.biquad, taps, sh.n), b = make<A>(sh.biquad, taps, sh.n);
            Buffer<D> in(x, off), out(x.size(), (off * 3) % 16), io(x, off);
            ASSERT_EQ(A::vec(in.data(), out.data(), int(x.size()), a.s, 0), nuxStsNoErr);
            ASSERT_EQ(A::inPlace(io.data(), int(x.size()), b.s, 0), nuxStsNoErr);
            EXPECT_EQ(std::memcmp(out.vec().data(), want.data(), x.size() * sizeof(D)), 0) << "offset " << off;
            EXPECT_EQ(std::memcmp(io.vec().data(), want.data(), x.size() * sizeof(D)), 0) << "offset " << off << ", in place";
            // One sample to an output at an odd address.
            ASSERT_EQ(A::one(x[0], reinterpret_cast<D*>(out.bytes() + 1), a.s, 0), nuxStsNoErr);
            EXPECT_TRUE(out.guardsIntact() && io.guardsIntact());
        }
    }
}

// An infinite or NaN input reaches the outputs from its own on, none before
// it: the steps that compute several outputs at once multiply no later input
// into an earlier output.
template <class A>
class IirNonFinite : public ::testing::Test {};
using FloatPairs = ::testing::Types<Api<nuxs::iir::P32f>, Api<nuxs::iir::P32fc>, Api<nuxs::iir::P64f>,
                                    Api<nuxs::iir::P64fc>, Api<nuxs::iir::P64f32f>, Api<nuxs::iir::P64fc32fc>>;
TYPED_TEST_SUITE(IirNonFinite, FloatPairs, PairName);

TYPED_TEST(IirNonFinite, ReachNoEarlierOutput) {
    using A = TypeParam;
    using D = typename A::D;
    using V = Val<D>;
    Rng rng(0x61);
    const Shape shapes[] = {{false, 1}, {false, 2}, {false, 3}, {false, 5}, {false, 8}, {true, 1}, {true, 3}};
    for (const Shape& sh : shapes) {
        const std::vector<typename A::T> taps = tapsOf<A>(sh, rng);
        const std::vector<D> x = randomSignal<D>(rng, 1024, 1);
        Owned<A> clean = make<A>(sh.biquad, taps, sh.n);
        std::vector<D> want(x.size());
        ASSERT_EQ(A::vec(x.data(), want.data(), int(x.size()), clean.s, 0), nuxStsNoErr);
        for (int p = 600; p < 604; ++p) {
            for (LD bad : {std::numeric_limits<LD>::infinity(), std::nanl("")}) {
                std::vector<D> xb = x, y(x.size());
                if constexpr (V::kComplex) xb[std::size_t(p)] = V::make(CL(bad, 0.5L));
                else xb[std::size_t(p)] = V::make(bad);
                Owned<A> st = make<A>(sh.biquad, taps, sh.n);
                ASSERT_EQ(A::vec(xb.data(), y.data(), int(x.size()), st.s, 0), nuxStsNoErr);
                EXPECT_EQ(std::memcmp(y.data(), want.data(), std::size_t(p) * sizeof(D)), 0)
                    << (sh.biquad ? "sections " : "order ") << sh.n << ", bad input at " << p;
                EXPECT_FALSE(std::isfinite(mag(V::z(y[std::size_t(p)]))));
            }
        }
    }
}

// The cascade of B random sections against the arbitrary-order state of the
// product of their polynomials: the two library filters differ by at most
// their bounds and by what rounding the product's taps changes.
TYPED_TEST(IirStream, CascadeIsTheFilterOfTheProduct) {
    using A = TypeParam;
    using D = typename A::D;
    using T = typename A::T;
    using Z = typename Val<T>::Z;
    Rng rng(0x5f);
    for (int sections = 1; sections <= 4; ++sections) {
        SCOPED_TRACE(testing::Message() << sections << " sections");
        const std::vector<T> bq = rounded<T>(randomCascade<Z>(rng, sections));
        const std::vector<Z> zb = exact(bq);
        std::vector<Z> num{Z(1)}, den{Z(1)};
        const auto times = [](const std::vector<Z>& p, const Z* q) {
            std::vector<Z> r(p.size() + 2, Z(0));
            for (std::size_t i = 0; i < p.size(); ++i)
                for (std::size_t j = 0; j < 3; ++j) r[i + j] += p[i] * q[j];
            return r;
        };
        for (int s = 0; s < sections; ++s) {
            num = times(num, &zb[std::size_t(6 * s)]);
            den = times(den, &zb[std::size_t(6 * s + 3)]);
        }
        std::vector<Z> zp = num;
        zp.insert(zp.end(), den.begin(), den.end());
        const std::vector<T> prod = rounded<T>(zp);

        const LD gain = l1(impulse(num, den, 4096));
        const std::vector<D> x = randomSignal<D>(rng, 2500, gain);
        std::vector<Z> zx;
        for (const D& v : x) zx.push_back(Val<D>::z(v));
        auto rc = cascade(zb);
        auto rp = arbitrary(exact(prod));
        const RefRun<Z> refC = runRef(rc, zx, roundoff<A>(), 4), refP = runRef(rp, zx, roundoff<A>(), 4);

        Owned<A> c = make<A>(true, bq, sections), p = make<A>(false, prod, 2 * sections);
        std::vector<D> yc(x.size()), yp(x.size());
        ASSERT_EQ(A::vec(x.data(), yc.data(), int(x.size()), c.s, 0), nuxStsNoErr);
        ASSERT_EQ(A::vec(x.data(), yp.data(), int(x.size()), p.s, 0), nuxStsNoErr);
        for (std::size_t i = 0; i < x.size(); ++i) {
            LD tol = refC.bound + refP.bound + dist(refC.y[i], refP.y[i]);
            if constexpr (Val<D>::kInteger) tol += 1;
            else tol += 4 * Val<D>::eps() * mag(refC.y[i]);
            ASSERT_LE(dist(Val<D>::z(yc[i]), Val<D>::z(yp[i])), tol) << "output " << i;
        }
    }
}

}  // namespace
