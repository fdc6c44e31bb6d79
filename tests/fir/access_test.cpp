// Taps and delay lines of every pair: exact round trips, the order of the
// delay line against one-sample filtering, the argument checks, the
// multi-rate records' own element type, and new taps on a state with an FFT.
#include <climits>

#include "fir_test_util.h"

using namespace nuxs::test::fir;

namespace {

template <class P>
class FirAccess : public ::testing::Test {};
TYPED_TEST_SUITE(FirAccess, AllPairs);

template <class T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

// A delay line with the extremes of the data type at both ends.
template <class D>
std::vector<D> delayLine(int L, std::uint32_t seed) {
    std::vector<D> d = randomVec<D>(L, seed);
    using Part = PartOf<D>;
    if constexpr (std::is_integral_v<Part>) {
        d.front() = fromL<D>(CL(std::numeric_limits<Part>::min(), std::numeric_limits<Part>::max()));
        d.back() = fromL<D>(CL(std::numeric_limits<Part>::max(), std::numeric_limits<Part>::min()));
    }
    return d;
}

TYPED_TEST(FirAccess, TapsAndDelayLinesTravelExactly) {
    using P = TypeParam;
    using Tp = typename P::Taps;
    using D = typename P::Data;
    for (bool alloc : {true, false})
        for (int L : {1, 5, 16, 100}) {
            const std::vector<D> dly = delayLine<D>(L, 11);
            Built<P> b(L, 12, alloc, dly.data());
            std::vector<Tp> taps(L);
            std::vector<D> back(L);
            ASSERT_EQ(P::getTaps(b.st, taps.data()), nuxStsNoErr);
            EXPECT_TRUE(sameBits(taps, b.taps)) << "L " << L;
            ASSERT_EQ(P::getDly(b.st, back.data()), nuxStsNoErr);
            EXPECT_TRUE(sameBits(back, dly)) << "L " << L;

            const std::vector<D> other = delayLine<D>(L, 13);
            ASSERT_EQ(P::setDly(b.st, other.data()), nuxStsNoErr);
            ASSERT_EQ(P::getDly(b.st, back.data()), nuxStsNoErr);
            EXPECT_TRUE(sameBits(back, other));
            ASSERT_EQ(P::setDly(b.st, nullptr), nuxStsNoErr);
            ASSERT_EQ(P::getDly(b.st, back.data()), nuxStsNoErr);
            EXPECT_TRUE(sameBits(back, std::vector<D>(L)));

            const std::vector<Tp> fresh = randomVec<Tp>(L, 14);
            ASSERT_EQ(P::setTaps(fresh.data(), b.st), nuxStsNoErr);
            ASSERT_EQ(P::getTaps(b.st, taps.data()), nuxStsNoErr);
            EXPECT_TRUE(sameBits(taps, fresh));
        }
    // No delay line at construction: zeros.
    Built<P> b(3, 15);
    std::vector<D> back(3, fromL<D>(CL(1, 1)));
    ASSERT_EQ(P::getDly(b.st, back.data()), nuxStsNoErr);
    EXPECT_TRUE(sameBits(back, std::vector<D>(3)));
}

// Four taps: after SetDlyLine (d0, d1, d2, d3), d0 the most recent, the next
// sample x gives t0 x + t1 d0 + t2 d1 + t3 d2, and the delay line reads
// (x, d0, d1, d2); after L more samples it holds exactly those, newest first.
TYPED_TEST(FirAccess, DelayLineOrder) {
    using P = TypeParam;
    using Tp = typename P::Taps;
    using D = typename P::Data;
    const bool cplx = isComplex<D>();
    const CL t[4] = {CL(1, 0), CL(2, cplx ? 1 : 0), CL(3, 0), CL(4, 0)};
    const CL d[4] = {CL(5, 0), CL(6, cplx ? -2 : 0), CL(7, 0), CL(8, 0)};
    const CL x(9, cplx ? 3 : 0);
    std::vector<Tp> taps;
    for (const CL& v : t) taps.push_back(fromL<Tp>(v));
    std::vector<D> dly;
    for (const CL& v : d) dly.push_back(fromL<D>(v));
    for (bool alloc : {true, false}) {
        typename P::St* st = nullptr;
        std::vector<Nux8u> mem(1 << 18);
        ASSERT_EQ(alloc ? P::initAlloc(&st, taps.data(), 4, nullptr) : P::init(&st, taps.data(), 4, nullptr, mem.data()),
                  nuxStsNoErr);
        ASSERT_EQ(P::setDly(st, dly.data()), nuxStsNoErr);
        D y{};
        if constexpr (std::is_integral_v<PartOf<D>>)
            ASSERT_EQ(P::one(fromL<D>(x), &y, st, 0), nuxStsNoErr);
        else
            ASSERT_EQ(P::one(fromL<D>(x), &y, st), nuxStsNoErr);
        const CL want = t[0] * x + t[1] * d[0] + t[2] * d[1] + t[3] * d[2];
        EXPECT_EQ(toL(y), want);
        std::vector<D> back(4);
        ASSERT_EQ(P::getDly(st, back.data()), nuxStsNoErr);
        const std::vector<D> moved = {fromL<D>(x), dly[0], dly[1], dly[2]};
        EXPECT_TRUE(sameBits(back, moved));
        // Around the whole buffer: the window moves with every sample.
        std::vector<D> fed;
        for (int i = 0; i < 7; ++i) {
            fed.push_back(fromL<D>(CL(10 + i, cplx ? -i : 0)));
            if constexpr (std::is_integral_v<PartOf<D>>)
                ASSERT_EQ(P::one(fed.back(), &y, st, 0), nuxStsNoErr);
            else
                ASSERT_EQ(P::one(fed.back(), &y, st), nuxStsNoErr);
            ASSERT_EQ(P::getDly(st, back.data()), nuxStsNoErr);
            if (fed.size() >= 4) {
                const std::vector<D> newest(fed.rbegin(), fed.rbegin() + 4);
                EXPECT_TRUE(sameBits(back, newest)) << "after " << fed.size() << " samples";
            }
        }
        ASSERT_EQ(P::release(st), nuxStsNoErr);
    }
}

// -8 for a NULL state or vector (a NULL delay line only where it means
// zeros), -17 for another pair's or no state, with nothing changed.
TYPED_TEST(FirAccess, ArgumentChecks) {
    using P = TypeParam;
    using Tp = typename P::Taps;
    using D = typename P::Data;
    Built<P> b(4, 16);
    std::vector<Tp> taps(4);
    std::vector<D> dly(4);
    EXPECT_EQ(P::setTaps(nullptr, b.st), nuxStsNullPtrErr);
    EXPECT_EQ(P::setTaps(taps.data(), nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(P::getTaps(nullptr, taps.data()), nuxStsNullPtrErr);
    EXPECT_EQ(P::getTaps(b.st, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(P::setDly(nullptr, dly.data()), nuxStsNullPtrErr);
    EXPECT_EQ(P::getDly(nullptr, dly.data()), nuxStsNullPtrErr);
    EXPECT_EQ(P::getDly(b.st, nullptr), nuxStsNullPtrErr);

    FakeRecord foreign(0x46493039u);
    foreign.rec()->dlyOffset = 3;
    const std::vector<Nux8u> image = foreign.bytes;
    auto* other = foreign.as<typename P::St>();
    EXPECT_EQ(P::setTaps(taps.data(), other), nuxStsContextMatchErr);
    EXPECT_EQ(P::getTaps(other, taps.data()), nuxStsContextMatchErr);
    EXPECT_EQ(P::setDly(other, dly.data()), nuxStsContextMatchErr);
    EXPECT_EQ(P::setDly(other, nullptr), nuxStsContextMatchErr);
    EXPECT_EQ(P::getDly(other, dly.data()), nuxStsContextMatchErr);
    EXPECT_EQ(foreign.bytes, image);  // dlyOffset not reset, nothing written
    FakeRecord zeroed(0);
    EXPECT_EQ(P::getTaps(zeroed.as<typename P::St>(), taps.data()), nuxStsContextMatchErr);
}

// A multi-rate state keeps its delay line of ceil(tapsLen / upFactor)
// samples in the data type itself: the accessors exchange exactly that many,
// reversed and unconverted, and read the taps back in forward order.
TYPED_TEST(FirAccess, MultiRateStatesKeepTheDataType) {
    using P = TypeParam;
    using R = PairApi<typename P::Taps, typename P::Data>;
    using Tp = typename P::Taps;
    using D = typename P::Data;
    for (bool alloc : {true, false}) {
        const std::vector<Tp> taps = randomVec<Tp>(11, 17);
        const std::vector<D> dly = delayLine<D>(4, 18);  // 11 taps, upFactor 3: 4 samples
        typename P::St* st = nullptr;
        std::vector<Nux8u> mem;
        if (alloc) {
            ASSERT_EQ(R::mrInitAlloc(&st, taps.data(), 11, 3, 2, 2, 1, dly.data()), nuxStsNoErr);
        } else {
            int size = 0;
            ASSERT_EQ(R::mrSize(11, 3, 2, &size), nuxStsNoErr);
            mem.resize(std::size_t(size));
            ASSERT_EQ(R::mrInit(&st, taps.data(), 11, 3, 2, 2, 1, dly.data(), mem.data()), nuxStsNoErr);
        }
        ASSERT_EQ(rec(st)->id, P::idMulti);
        ASSERT_EQ(rec(st)->dlyLen, 4);
        const D* buf = static_cast<const D*>(rec(st)->pDlyBuf);
        EXPECT_TRUE(sameBits(std::vector<D>(buf, buf + 4), std::vector<D>(dly.rbegin(), dly.rend())));
        Buffer<D> back(4, 0);
        ASSERT_EQ(P::getDly(st, back.data()), nuxStsNoErr);
        EXPECT_TRUE(sameBits(back.vec(), dly));
        EXPECT_TRUE(back.guardsIntact());
        const std::vector<D> other = delayLine<D>(4, 19);
        ASSERT_EQ(P::setDly(st, other.data()), nuxStsNoErr);
        ASSERT_EQ(P::getDly(st, back.data()), nuxStsNoErr);
        EXPECT_TRUE(sameBits(back.vec(), other));
        ASSERT_EQ(P::setDly(st, nullptr), nuxStsNoErr);
        ASSERT_EQ(P::getDly(st, back.data()), nuxStsNoErr);
        EXPECT_TRUE(sameBits(back.vec(), std::vector<D>(4)));
        Buffer<Tp> t(11, 0);
        ASSERT_EQ(P::getTaps(st, t.data()), nuxStsNoErr);
        EXPECT_TRUE(sameBits(t.vec(), taps));
        EXPECT_TRUE(t.guardsIntact());
        ASSERT_EQ(P::release(st), nuxStsNoErr);
    }
}

template <class Tp>
class FirSetTaps : public ::testing::Test {};
TYPED_TEST_SUITE(FirSetTaps, TapsTypes);

// New taps on a state with an FFT: the spectrum follows them, so the FFT
// path, the direct path and one-sample filtering agree on the new filter,
// continuing the old history.
TYPED_TEST(FirSetTaps, TheSpectrumFollowsTheTaps) {
    using Tp = TypeParam;
    using A = Api<Tp>;
    Built<A> b(100, 19);
    ASSERT_GT(b.r()->fftLen, 0);
    Model m = Model::of(b.taps);
    std::vector<Tp> x = randomVec<Tp>(3000, 20), y(3000);
    ASSERT_EQ(A::filter(x.data(), y.data(), 3000, b.st), nuxStsNoErr);
    ASSERT_TRUE(callWithin(b.r(), m, x, y.data(), A::u));

    const std::vector<Tp> fresh = randomVec<Tp>(100, 21);
    ASSERT_EQ(A::setTaps(fresh.data(), b.st), nuxStsNoErr);
    m.setTaps(toLs(fresh));
    for (int n : {3000, 50, 3000}) {
        x = randomVec<Tp>(n, std::uint32_t(22 + n));
        y.assign(n, Tp{});
        ASSERT_EQ(A::filter(x.data(), y.data(), n, b.st), nuxStsNoErr);
        ASSERT_TRUE(callWithin(b.r(), m, x, y.data(), A::u)) << "n " << n;
    }
    Tp one{};
    ASSERT_EQ(A::one(x[0], &one, b.st), nuxStsNoErr);
    EXPECT_TRUE(directWithin(&one, modelBlock(m, {toL(x[0])}), 100, A::u));
}

}  // namespace
