// The IIR state: sizes, the layout inside the size that Init is given, the
// statuses in the order the family checks them, refused taps, delay lines
// and release; with the mends: a refused cascade changes nothing, a state
// whose taps were refused filters to zeros, and sizes that do not fit an int
// are refused before anything is written.
#include <climits>
#include <cstring>

#include "iir_test.h"
#include "support/alloc_fail.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::iir;
using nuxs::iir::P32f;
using nuxs::iir::P64f;

template <class A>
class IirState : public ::testing::Test {};
TYPED_TEST_SUITE(IirState, Pairs, PairName);

// A stable filter of order n, or n sections, in the pair's taps type.
template <class A>
std::vector<typename A::T> someTaps(bool biquad, int n, std::uint64_t seed = 7) {
    using Z = typename Val<typename A::T>::Z;
    Rng rng(seed);
    return rounded<typename A::T>(biquad ? randomCascade<Z>(rng, n) : randomFilter<Z>(rng, n));
}

template <class A>
NuxStatus sizeOf(bool biquad, int n, int* p) {
    return biquad ? A::sizeBq(n, p) : A::size(n, p);
}

// 8 bytes more per pointer byte beyond 4: the header of the record.
constexpr int kHeaderGrowth = sizeof(void*) == 8 ? 48 : 0;

TEST(IirStateSize, DocumentedSizes) {
    int size = 0;
    ASSERT_EQ(nuxsIIRGetStateSize_64f(0, &size), nuxStsNoErr);
    EXPECT_EQ(size, 8400 + kHeaderGrowth);
    ASSERT_EQ(nuxsIIRGetStateSize64f_16s(0, &size), nuxStsNoErr);
    EXPECT_EQ(size, 16592 + kHeaderGrowth);
    ASSERT_EQ(nuxsIIRGetStateSize_BiQuad_64f(1, &size), nuxStsNoErr);
    EXPECT_EQ(size, 8576 + kHeaderGrowth);
    // The integer-taps states are the 32f and 32fc kinds with two work buffers:
    // every name of their size query gives the size of the 32f or 32fc formula
    // with the larger work-buffer term.
    struct Query {
        const char* name;
        NuxStatus (*size)(int, int*);
        bool biquad;
        int (*formula)(int);
    };
    const auto f32 = [](int n) {
        return 88 + ((8 * n + 19) & ~15) + ((4 * n + 19) & ~15) + 4 * (8 * n + 16) + 8192 + 16;
    };
    const auto f32bq = [](int b) { return 88 + ((20 * b + 15) & ~15) + ((8 * b + 15) & ~15) + 160 * b + 8192 + 16; };
    const auto f32c = [](int n) {
        return 128 + ((16 * n + 23) & ~15) + ((8 * n + 23) & ~15) + 8 * (16 * n + 36) + 16384 + 16;
    };
    const auto f32cbq = [](int b) { return 48 + ((40 * b + 15) & ~15) + 16 * b + 736 * b + 16384 + 16; };
    const Query queries[] = {
        {"32s_16s", nuxsIIRGetStateSize32s_16s, false, f32},
        {"32s_16s32f", nuxsIIRGetStateSize32s_16s32f, false, f32},
        {"32f_16s", nuxsIIRGetStateSize32f_16s, false, f32},
        {"32s_BiQuad_16s", nuxsIIRGetStateSize32s_BiQuad_16s, true, f32bq},
        {"32s_BiQuad_16s32f", nuxsIIRGetStateSize32s_BiQuad_16s32f, true, f32bq},
        {"32f_BiQuad_16s", nuxsIIRGetStateSize32f_BiQuad_16s, true, f32bq},
        {"32sc_16sc", nuxsIIRGetStateSize32sc_16sc, false, f32c},
        {"32sc_16sc32fc", nuxsIIRGetStateSize32sc_16sc32fc, false, f32c},
        {"32fc_16sc", nuxsIIRGetStateSize32fc_16sc, false, f32c},
        {"32sc_BiQuad_16sc", nuxsIIRGetStateSize32sc_BiQuad_16sc, true, f32cbq},
        {"32sc_BiQuad_16sc32fc", nuxsIIRGetStateSize32sc_BiQuad_16sc32fc, true, f32cbq},
        {"32fc_BiQuad_16sc", nuxsIIRGetStateSize32fc_BiQuad_16sc, true, f32cbq},
    };
    for (const Query& q : queries) {
        for (int n : {0, 1, 2, 3, 4, 7, 40, 1000}) {
            const int k = q.biquad ? n + 1 : n;
            size = -1;
            ASSERT_EQ(q.size(k, &size), nuxStsNoErr) << q.name << " " << k;
            EXPECT_EQ(size, q.formula(k) + kHeaderGrowth) << q.name << " " << k;
        }
    }
}

// Init in a guarded buffer of exactly the reported size, at every offset
// from a 16-byte boundary: the record starts at the next boundary and no use
// of the state (creation, filtering through both work buffers, delay lines,
// new taps) touches a byte outside.
TYPED_TEST(IirState, InitStaysInsideTheReportedSize) {
    using A = TypeParam;
    using D = typename A::D;
    Rng rng(3);
    const std::vector<D> x = randomSignal<D>(rng, 1100, 1e3);
    for (bool biquad : {false, true}) {
        for (int n : biquad ? std::vector<int>{1, 2, 3, 5, 8} : std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8, 13, 31}) {
            const std::vector<typename A::T> taps = someTaps<A>(biquad, n);
            int size = 0;
            ASSERT_EQ(sizeOf<A>(biquad, n, &size), nuxStsNoErr);
            for (std::size_t off = 0; off < 16; off += 3) {
                Buffer<Nux8u> buf(std::size_t(size), off);
                typename A::S* s = nullptr;
                ASSERT_EQ(biquad ? A::initBq(&s, taps.data(), n, nullptr, buf.data())
                                 : A::init(&s, taps.data(), n, nullptr, buf.data()),
                          nuxStsNoErr);
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(s), (buf.addr() + 15) & ~std::uintptr_t(15));
                std::vector<D> y(x.size());
                ASSERT_EQ(A::vec(x.data(), y.data(), int(x.size()), s, 0), nuxStsNoErr);
                ASSERT_EQ(A::one(x[0], y.data(), s, 0), nuxStsNoErr);
                std::vector<typename A::T> d(std::size_t(2 * n + 1));
                ASSERT_EQ(A::getDly(s, d.data()), nuxStsNoErr);
                ASSERT_EQ(A::setDly(s, d.data()), nuxStsNoErr);
                ASSERT_EQ(A::setTaps(taps.data(), s), nuxStsNoErr);
                EXPECT_EQ(A::release(s), nuxStsNoErr);  // releases nothing: the buffer is the caller's
                EXPECT_TRUE(buf.guardsIntact()) << (biquad ? "sections " : "order ") << n << ", offset " << off;
            }
        }
    }
}

// A record that is no state of the pair: zeros, or a state of another pair.
template <class A>
struct Foreign {
    using Other = std::conditional_t<std::is_same_v<A, Api<P64f>>, Api<P32f>, Api<P64f>>;
    alignas(16) unsigned char zeros[256] = {};
    Owned<Other> other = make<Other>(false, someTaps<Other>(false, 2), 2);
    std::vector<typename A::S*> all() {
        return {reinterpret_cast<typename A::S*>(zeros), reinterpret_cast<typename A::S*>(other.s)};
    }
};

TYPED_TEST(IirState, CreationChecksInOrder) {
    using A = TypeParam;
    using T = typename A::T;
    typename A::S* const kUntouched = reinterpret_cast<typename A::S*>(std::uintptr_t(0x40));
    for (bool biquad : {false, true}) {
        const int ok = biquad ? 1 : 0, bad = biquad ? 0 : -1;
        const std::vector<T> taps = someTaps<A>(biquad, 1);
        int size = 12345;
        EXPECT_EQ(sizeOf<A>(biquad, bad, nullptr), nuxStsNullPtrErr);  // the pointer before the order
        EXPECT_EQ(sizeOf<A>(biquad, bad, &size), nuxStsIIROrderErr);
        EXPECT_EQ(sizeOf<A>(biquad, INT_MIN, &size), nuxStsIIROrderErr);
        EXPECT_EQ(size, 12345);

        const auto alloc = [&](typename A::S** pp, const T* t, int n) {
            return biquad ? A::initAllocBq(pp, t, n, nullptr) : A::initAlloc(pp, t, n, nullptr);
        };
        alignas(16) Nux8u mem[64];
        const auto init = [&](typename A::S** pp, const T* t, int n, Nux8u* b) {
            return biquad ? A::initBq(pp, t, n, nullptr, b) : A::init(pp, t, n, nullptr, b);
        };
        typename A::S* s = kUntouched;
        EXPECT_EQ(alloc(nullptr, taps.data(), ok), nuxStsNullPtrErr);
        EXPECT_EQ(alloc(&s, nullptr, bad), nuxStsNullPtrErr);
        EXPECT_EQ(alloc(&s, taps.data(), bad), nuxStsIIROrderErr);
        EXPECT_EQ(init(nullptr, taps.data(), ok, mem), nuxStsNullPtrErr);
        EXPECT_EQ(init(&s, nullptr, ok, mem), nuxStsNullPtrErr);
        EXPECT_EQ(init(&s, taps.data(), bad, nullptr), nuxStsNullPtrErr);
        EXPECT_EQ(init(&s, taps.data(), bad, mem), nuxStsIIROrderErr);
        EXPECT_EQ(s, kUntouched);
        {
            MallocFailsAfter fail(0);
            EXPECT_EQ(alloc(&s, taps.data(), ok), nuxStsMemAllocErr);
        }
        EXPECT_EQ(s, kUntouched);
    }
}

TYPED_TEST(IirState, OperationChecksInOrder) {
    using A = TypeParam;
    using D = typename A::D;
    using T = typename A::T;
    const std::vector<T> taps = someTaps<A>(false, 2);
    Owned<A> st = make<A>(false, taps, 2);
    Foreign<A> foreign;
    Buffer<D> x(std::vector<D>(8), 0), y(8, 0);
    Buffer<T> d(4, 0);
    y.fillPattern();
    d.fillPattern();

    EXPECT_EQ(A::setTaps(nullptr, st.s), nuxStsNullPtrErr);
    EXPECT_EQ(A::setTaps(taps.data(), nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(A::getDly(nullptr, d.data()), nuxStsNullPtrErr);
    EXPECT_EQ(A::getDly(st.s, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(A::setDly(nullptr, d.data()), nuxStsNullPtrErr);
    EXPECT_EQ(A::one(D{}, nullptr, st.s, 0), nuxStsNullPtrErr);
    EXPECT_EQ(A::one(D{}, y.data(), nullptr, 0), nuxStsNullPtrErr);
    for (int len : {8, 0}) {  // pointers before the length
        EXPECT_EQ(A::vec(nullptr, y.data(), len, st.s, 0), nuxStsNullPtrErr);
        EXPECT_EQ(A::vec(x.data(), nullptr, len, st.s, 0), nuxStsNullPtrErr);
        EXPECT_EQ(A::vec(x.data(), y.data(), len, nullptr, 0), nuxStsNullPtrErr);
        EXPECT_EQ(A::inPlace(nullptr, len, st.s, 0), nuxStsNullPtrErr);
        EXPECT_EQ(A::inPlace(y.data(), len, nullptr, 0), nuxStsNullPtrErr);
    }
    EXPECT_EQ(A::release(nullptr), nuxStsNullPtrErr);
    for (int len : {0, -1, INT_MIN}) {
        EXPECT_EQ(A::vec(x.data(), y.data(), len, st.s, 0), nuxStsSizeErr);
        EXPECT_EQ(A::inPlace(y.data(), len, st.s, 0), nuxStsSizeErr);
        EXPECT_EQ(A::vec(x.data(), y.data(), len, foreign.all()[0], 0), nuxStsSizeErr);  // the length before the id
    }
    for (typename A::S* f : foreign.all()) {
        EXPECT_EQ(A::setTaps(taps.data(), f), nuxStsContextMatchErr);
        EXPECT_EQ(A::getDly(f, d.data()), nuxStsContextMatchErr);
        EXPECT_EQ(A::setDly(f, d.data()), nuxStsContextMatchErr);
        EXPECT_EQ(A::setDly(f, nullptr), nuxStsContextMatchErr);
        EXPECT_EQ(A::one(D{}, y.data(), f, 0), nuxStsContextMatchErr);
        EXPECT_EQ(A::vec(x.data(), y.data(), 8, f, 0), nuxStsContextMatchErr);
        EXPECT_EQ(A::inPlace(y.data(), 8, f, 0), nuxStsContextMatchErr);
        EXPECT_EQ(A::release(f), nuxStsContextMatchErr);
    }
    EXPECT_TRUE(y.untouched() && d.untouched()) << "a failed call wrote";
    EXPECT_TRUE(y.guardsIntact() && d.guardsIntact());
}

// Refused taps: a zero, negative-zero or NaN a0 (complex: both parts), and
// for cascades also b0.  InitAlloc and Init still lay the state out and hand
// it over (with zero taps: it filters to zeros); SetTaps changes nothing.
TYPED_TEST(IirState, RefusedTaps) {
    using A = TypeParam;
    using D = typename A::D;
    using T = typename A::T;
    using Z = typename Val<T>::Z;
    const LD nan = std::nanl("");
    std::vector<Z> badA0 = {Z(0), Z(-0.0L), Z(nan)};
    std::vector<Z> goodA0;
    if constexpr (Val<T>::kComplex) {
        badA0.push_back(Z(0, nan));
        badA0.push_back(Z(nan, nan));
        goodA0 = {Z(0, 2), Z(nan, 1), Z(-0.0L, -0.5L)};  // accepted as given
    }
    Rng rng(11);
    const std::vector<D> x = randomSignal<D>(rng, 300, 1e3);
    for (bool biquad : {false, true}) {
        const int n = biquad ? 2 : 3;
        const std::vector<T> good = someTaps<A>(biquad, n);
        std::vector<std::vector<T>> bad;
        const std::size_t a0 = biquad ? 9 : std::size_t(n) + 1;  // the second section's a0, or a0
        for (const Z& v : badA0) {
            bad.push_back(good);
            bad.back()[a0] = Val<T>::make(v);
        }
        if (biquad)
            for (const Z& v : {Z(0), Z(nan)}) {
                bad.push_back(good);
                bad.back()[6] = Val<T>::make(v);  // the second section's b0
            }
        for (const std::vector<T>& t : bad) {
            // InitAlloc: -10 and a state that must be released, whose zero taps let
            // the delay line drain and then give zeros.
            typename A::S* s = nullptr;
            const std::vector<T> dly(std::size_t(2 * n), Val<T>::make(Z(0.25L)));
            ASSERT_EQ(biquad ? A::initAllocBq(&s, t.data(), n, dly.data()) : A::initAlloc(&s, t.data(), n, dly.data()),
                      nuxStsDivByZeroErr);
            ASSERT_NE(s, nullptr);
            std::vector<D> y(x.size(), Val<D>::make(Z(1)));
            ASSERT_EQ(A::vec(x.data(), y.data(), int(x.size()), s, 0), nuxStsNoErr);
            for (std::size_t i = biquad ? 2 : std::size_t(n); i < y.size(); ++i) ASSERT_EQ(mag(Val<D>::z(y[i])), 0) << i;
            ASSERT_EQ(A::one(x[1], y.data(), s, 0), nuxStsNoErr);
            EXPECT_EQ(mag(Val<D>::z(y[0])), 0);
            // A later successful SetTaps makes it the filter of those taps.
            ASSERT_EQ(A::setTaps(good.data(), s), nuxStsNoErr);
            Owned<A> fresh = make<A>(biquad, good, n);
            std::vector<D> y1(x.size()), y2(x.size());
            ASSERT_EQ(A::vec(x.data(), y1.data(), int(x.size()), s, 0), nuxStsNoErr);
            ASSERT_EQ(A::vec(x.data(), y2.data(), int(x.size()), fresh.s, 0), nuxStsNoErr);
            EXPECT_EQ(std::memcmp(y1.data(), y2.data(), x.size() * sizeof(D)), 0);
            EXPECT_EQ(A::release(s), nuxStsNoErr);

            // Init over a buffer of NaN bytes: nothing of the buffer is read as taps.
            int size = 0;
            ASSERT_EQ(sizeOf<A>(biquad, n, &size), nuxStsNoErr);
            std::vector<Nux8u> mem(std::size_t(size), 0xFF);
            s = nullptr;
            ASSERT_EQ(biquad ? A::initBq(&s, t.data(), n, nullptr, mem.data()) : A::init(&s, t.data(), n, nullptr, mem.data()),
                      nuxStsDivByZeroErr);
            ASSERT_NE(s, nullptr);
            ASSERT_EQ(A::vec(x.data(), y.data(), int(x.size()), s, 0), nuxStsNoErr);
            for (const D& v : y) ASSERT_EQ(mag(Val<D>::z(v)), 0);

            // SetTaps on a working state: refused, and the state filters on as before.
            Owned<A> a = make<A>(biquad, good, n), b = make<A>(biquad, good, n);
            ASSERT_EQ(A::vec(x.data(), y1.data(), 100, a.s, 0), nuxStsNoErr);
            ASSERT_EQ(A::vec(x.data(), y2.data(), 100, b.s, 0), nuxStsNoErr);
            EXPECT_EQ(A::setTaps(t.data(), a.s), nuxStsDivByZeroErr);
            ASSERT_EQ(A::vec(x.data(), y1.data(), int(x.size()), a.s, 0), nuxStsNoErr);
            ASSERT_EQ(A::vec(x.data(), y2.data(), int(x.size()), b.s, 0), nuxStsNoErr);
            EXPECT_EQ(std::memcmp(y1.data(), y2.data(), x.size() * sizeof(D)), 0) << "the refused taps changed the state";
        }
        for (const Z& v : goodA0) {
            std::vector<T> t = good;
            t[a0] = Val<T>::make(v);
            typename A::S* s = nullptr;
            EXPECT_EQ(biquad ? A::initAllocBq(&s, t.data(), n, nullptr) : A::initAlloc(&s, t.data(), n, nullptr),
                      nuxStsNoErr);
            EXPECT_EQ(A::release(s), nuxStsNoErr);
        }
    }
}

// Sizes that do not fit an int: -9 before anything is written.
TYPED_TEST(IirState, SizesBeyondAnIntAreRefused) {
    using A = TypeParam;
    using T = typename A::T;
    const std::vector<T> taps = someTaps<A>(false, 1);
    for (bool biquad : {false, true}) {
        int size = 0;
        ASSERT_EQ(sizeOf<A>(biquad, 1 << 20, &size), nuxStsNoErr);
        EXPECT_GT(size, 1 << 24);
        for (int n : {1 << 27, 1 << 28, 1 << 30, INT_MAX}) {
            size = 12345;
            EXPECT_EQ(sizeOf<A>(biquad, n, &size), nuxStsMemAllocErr) << n;
            EXPECT_EQ(size, 12345);
            typename A::S* s = nullptr;
            Buffer<Nux8u> mem(64, 0);
            mem.fillPattern();
            // The taps are not read: a state that is refused is not laid out.
            EXPECT_EQ(biquad ? A::initAllocBq(&s, taps.data(), n, nullptr) : A::initAlloc(&s, taps.data(), n, nullptr),
                      nuxStsMemAllocErr);
            EXPECT_EQ(biquad ? A::initBq(&s, taps.data(), n, nullptr, mem.data())
                             : A::init(&s, taps.data(), n, nullptr, mem.data()),
                      nuxStsMemAllocErr);
            EXPECT_EQ(s, nullptr);
            EXPECT_TRUE(mem.untouched() && mem.guardsIntact());
        }
    }
}

// Delay lines: what SetDlyLine gives GetDlyLine returns, NULL zeroes the
// line, order 0 exchanges nothing, and SetTaps keeps the line.
TYPED_TEST(IirState, DelayLines) {
    using A = TypeParam;
    using T = typename A::T;
    using Z = typename Val<T>::Z;
    for (bool biquad : {false, true}) {
        const int n = biquad ? 3 : 4, len = biquad ? 2 * n : n;
        Owned<A> st = make<A>(biquad, someTaps<A>(biquad, n), n);
        std::vector<T> d;
        for (int i = 0; i < len; ++i) d.push_back(Val<T>::make(Z(LD(i) - 2.5L)));
        Buffer<T> out(std::size_t(len), 0);
        ASSERT_EQ(A::setDly(st.s, d.data()), nuxStsNoErr);
        ASSERT_EQ(A::setTaps(someTaps<A>(biquad, n, 99).data(), st.s), nuxStsNoErr);
        ASSERT_EQ(A::getDly(st.s, out.data()), nuxStsNoErr);
        EXPECT_EQ(std::memcmp(out.data(), d.data(), d.size() * sizeof(T)), 0);
        ASSERT_EQ(A::setDly(st.s, nullptr), nuxStsNoErr);
        ASSERT_EQ(A::getDly(st.s, out.data()), nuxStsNoErr);
        for (int i = 0; i < len; ++i) EXPECT_EQ(mag(Val<T>::z(out.get(std::size_t(i)))), 0);
        EXPECT_TRUE(out.guardsIntact());
    }
    Owned<A> gain = make<A>(false, someTaps<A>(false, 0), 0);
    Buffer<T> none(1, 0);
    none.fillPattern();
    EXPECT_EQ(A::getDly(gain.s, none.data()), nuxStsNoErr);
    EXPECT_EQ(A::setDly(gain.s, none.data()), nuxStsNoErr);
    EXPECT_TRUE(none.untouched());
}

// Calls of another pair's functions on a state: the integer-taps states and
// the 32f_16s states have the same types but other ids.
TEST(IirStateKinds, StatesOfOtherPairsAreRefused) {
    const Nux64f taps64[] = {1, 0.5, 1, -0.25};
    NuxsIIRState_64f* s64 = nullptr;
    ASSERT_EQ(nuxsIIRInitAlloc_64f(&s64, taps64, 1, nullptr), nuxStsNoErr);
    Nux16s x[4] = {1, 2, 3, 4}, y[4];
    EXPECT_EQ(nuxsIIR64f_16s_Sfs(x, y, 4, reinterpret_cast<NuxsIIRState64f_16s*>(s64), 0), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsIIRFree_64f(s64), nuxStsNoErr);

    const Nux32f tf[] = {1, 0.5f, 1, -0.25f};
    const Nux32s ti[] = {4, 2, 4, -1};
    NuxsIIRState32f_16s* s05 = nullptr;
    NuxsIIRState32s_16s* s09 = nullptr;
    ASSERT_EQ(nuxsIIRInitAlloc32f_16s(&s05, tf, 1, nullptr), nuxStsNoErr);
    ASSERT_EQ(nuxsIIRInitAlloc32s_16s(&s09, ti, 1, 2, nullptr), nuxStsNoErr);
    EXPECT_EQ(nuxsIIRSetTaps32s_16s(ti, reinterpret_cast<NuxsIIRState32s_16s*>(s05), 0), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsIIRSetTaps32s_16s32f(tf, reinterpret_cast<NuxsIIRState32s_16s*>(s05)), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsIIRSetTaps32f_16s(tf, reinterpret_cast<NuxsIIRState32f_16s*>(s09)), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsIIRSetTaps32s_16s(ti, s09, 0), nuxStsNoErr);
    EXPECT_EQ(nuxsIIRFree32s_16s(reinterpret_cast<NuxsIIRState32s_16s*>(s05)), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsIIRFree32f_16s(s05), nuxStsNoErr);
    EXPECT_EQ(nuxsIIRFree32s_16s(s09), nuxStsNoErr);

    const Nux32fc tc[] = {{1, 0}, {0.5f, 0}, {1, 0}, {-0.25f, 0}};
    NuxsIIRState_32fc* s03 = nullptr;
    NuxsIIRState32sc_16sc* s11 = nullptr;
    ASSERT_EQ(nuxsIIRInitAlloc_32fc(&s03, tc, 1, nullptr), nuxStsNoErr);
    ASSERT_EQ(nuxsIIRInitAlloc32sc_16sc32fc(&s11, tc, 1, nullptr), nuxStsNoErr);
    EXPECT_EQ(nuxsIIRSetTaps32sc_16sc32fc(tc, s11), nuxStsNoErr);
    EXPECT_EQ(nuxsIIRSetTaps32sc_16sc32fc(tc, reinterpret_cast<NuxsIIRState32sc_16sc*>(s03)), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsIIRSetTaps_32fc(tc, reinterpret_cast<NuxsIIRState_32fc*>(s11)), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsIIRSetTaps_32fc(tc, s03), nuxStsNoErr);
    EXPECT_EQ(nuxsIIRFree_32fc(s03), nuxStsNoErr);
    EXPECT_EQ(nuxsIIRFree32sc_16sc(s11), nuxStsNoErr);
}

}  // namespace
