// The taps setters and the integer-taps forms: normalised taps and the
// tables in their documented values, a refused cascade that keeps its taps,
// and states made from 32-bit integer taps (allocated, or in caller memory of
// the reported size) that are exactly the states of the single-precision taps
// they convert to and filter as the reference does.
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <utility>

#include "iir_test.h"
#include "support/alloc_fail.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::iir;
using nuxs::iir::State;

// Copies n elements of type R out of one of the State's untyped table pointers, by viewing the
// typed handle as the State behind it. Nothing checks the element type or the count, so R has to
// match the state's precision and n must not run past the table. Because the result is a copy, it
// can be compared after the taps have been set again.
template <class R, class S>
std::vector<R> block(S* s, void* State::*field, std::size_t n) {
    const State* st = reinterpret_cast<const State*>(s);
    const R* p = static_cast<const R*>(st->*field);
    return std::vector<R>(p, p + n);
}

// Order 0 leaves just b0 and a0, so the filter is the plain gain 2 / 4 = 0.5. pTaps holds that one
// quotient, and pNumTab repeats it over 16 bytes: two doubles or four floats.
TEST(IirTaps, GainOfOrderZero) {
    const Nux64f t64[] = {2, 4};
    const Nux32f t32[] = {2, 4};
    NuxsIIRState_64f* a = nullptr;
    NuxsIIRState_32f* b = nullptr;
    ASSERT_EQ(nuxsIIRInitAlloc_64f(&a, t64, 0, nullptr), nuxStsNoErr);
    ASSERT_EQ(nuxsIIRInitAlloc_32f(&b, t32, 0, nullptr), nuxStsNoErr);
    EXPECT_EQ(block<double>(a, &State::pTaps, 1), std::vector<double>{0.5});
    EXPECT_EQ(block<double>(a, &State::pNumTab, 2), std::vector<double>(2, 0.5));
    EXPECT_EQ(block<float>(b, &State::pNumTab, 4), std::vector<float>(4, 0.5f));
    const Nux64f x[3] = {1, -3, 5};
    Nux64f y[3];
    ASSERT_EQ(nuxsIIR_64f(x, y, 3, a), nuxStsNoErr);
    EXPECT_EQ(std::vector<double>(y, y + 3), (std::vector<double>{0.5, -1.5, 2.5}));
    nuxsIIRFree_64f(a);
    nuxsIIRFree_32f(b);
}

// The look-ahead rows and the impulse-response block of two small filters.
TEST(IirTaps, LookAheadTables) {
    // The taps run b0..bn and then a0..an, 2n + 2 values for order n. The table is one row of four
    // for each past output, then three rows of the impulse response.
    struct Row {
        std::vector<double> taps;
        int order;
        std::vector<double> table;
    };
    // The first filter is y[i] = x[i] + 0.5 y[i-1]. A past output of 1 adds 0.5, 0.25, 0.125,
    // 0.0625 to the next four outputs, which is the first row; the response 1, 0.5, 0.25, 0.125
    // follows, delayed by 0, 1 and 2 places. The second is y[i] = x[i] + y[i-2], so y[i-1]
    // contributes 0, 1, 0, 1 and y[i-2] contributes 1, 0, 1, 0 before its three response rows.
    const Row rows[] = {
        {{1, 0, 1, -0.5}, 1, {0.5, 0.25, 0.125, 0.0625, 1, 0.5, 0.25, 0.125, 0, 1, 0.5, 0.25, 0, 0, 1, 0.5}},
        {{1, 0, 0, 1, 0, -1}, 2, {0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0}},
    };
    for (const Row& r : rows) {
        NuxsIIRState_64f* a = nullptr;
        NuxsIIRState_32f* b = nullptr;
        // These taps and table entries are sums of few powers of two, exact in single precision,
        // so the float table can be compared for equality with the narrowed double one.
        const std::vector<float> tf(r.taps.begin(), r.taps.end());
        ASSERT_EQ(nuxsIIRInitAlloc_64f(&a, r.taps.data(), r.order, nullptr), nuxStsNoErr);
        ASSERT_EQ(nuxsIIRInitAlloc_32f(&b, tf.data(), r.order, nullptr), nuxStsNoErr);
        EXPECT_EQ(block<double>(a, &State::pLookAhead, r.table.size()), r.table) << "order " << r.order;
        EXPECT_EQ(block<float>(b, &State::pLookAhead, r.table.size()), std::vector<float>(r.table.begin(), r.table.end()));
        nuxsIIRFree_64f(a);
        nuxsIIRFree_32f(b);
    }
}

// A complex a0 of 0 + 2i is accepted: r = 0 - 0.5i, so b0 = 1 becomes
// -0.5i; the tables hold it in pair-swap (re, im, im, re) and broadcast
// (re x4, -im, im, -im, im) form.
TEST(IirTaps, ComplexNormalisation) {
    const Nux64fc t64[] = {{1, 0}, {0, 2}};
    const Nux32fc t32[] = {{1, 0}, {0, 2}};
    NuxsIIRState_64fc* a = nullptr;
    NuxsIIRState_32fc* b = nullptr;
    ASSERT_EQ(nuxsIIRInitAlloc_64fc(&a, t64, 0, nullptr), nuxStsNoErr);
    ASSERT_EQ(nuxsIIRInitAlloc_32fc(&b, t32, 0, nullptr), nuxStsNoErr);
    EXPECT_EQ(block<double>(a, &State::pTaps, 2), (std::vector<double>{0, -0.5}));
    EXPECT_EQ(block<double>(a, &State::pNumTab, 4), (std::vector<double>{0, -0.5, -0.5, 0}));
    // Here re is 0 and im is -0.5, so the second half starts with -im = +0.5. The comparison
    // treats 0 and -0 as equal, so the sign of the zero half is not pinned down.
    EXPECT_EQ(block<float>(b, &State::pNumTab, 8), (std::vector<float>{0, 0, 0, 0, 0.5f, -0.5f, 0.5f, -0.5f}));
    nuxsIIRFree_64fc(a);
    nuxsIIRFree_32fc(b);
}

// A cascade whose second b0 is zero is refused whole: the first section's
// normalised taps stay as they were.
TEST(IirTaps, RefusedCascadeKeepsItsTaps) {
    // Each section is b0, b1, b2, a0, a1, a2. The first section of the refused set is valid and
    // would normalise to b0 = 4 / 1 = 4, against 0.5 in the accepted set, so a setter that stored
    // sections as it went would be caught by the comparison below.
    const Nux64f good[] = {1, 0.5, 0.25, 2, 0.5, 0.125, 1, 1, 1, 1, 0, 0};
    const Nux64f bad[] = {4, 4, 4, 1, 0.5, 0.25, 0, 1, 1, 1, 0, 0};
    NuxsIIRState_64f* s = nullptr;
    ASSERT_EQ(nuxsIIRInitAlloc_BiQuad_64f(&s, good, 2, nullptr), nuxStsNoErr);
    // Five normalised taps a section, since a0 is divided out, make ten for the two sections. Both
    // blocks are copied before the refused call, so the checks afterwards compare old contents
    // with new.
    const std::vector<double> taps = block<double>(s, &State::pTaps, 10);
    const std::vector<double> num = block<double>(s, &State::pNumTab, 12);
    EXPECT_EQ(taps[0], 0.5);
    EXPECT_EQ(nuxsIIRSetTaps_64f(bad, s), nuxStsDivByZeroErr);
    EXPECT_EQ(block<double>(s, &State::pTaps, 10), taps);
    EXPECT_EQ(block<double>(s, &State::pNumTab, 12), num);
    nuxsIIRFree_64f(s);
}

// ---- integer taps ----

// 32s taps in single precision times 2^-tapsFactor, the factor bounded to
// -96..126 (an exact power of two).
std::vector<float> converted(const std::vector<Nux32s>& t, int tf) {
    // Both bounds keep the result a usable float: 2^-126 is the smallest normal power of two, and
    // at the other end the largest tap gives 2^31 * 2^96 = 2^127, still finite. Large integers are
    // rounded by the conversion to float first; the multiplication comes second.
    const int k = std::max(-96, std::min(126, tf));
    std::vector<float> f;
    for (Nux32s v : t) f.push_back(float(v) * std::ldexp(1.0f, -k));
    return f;
}

TEST(IirIntegerTaps, TapsFactor) {
    // (b0, a0) = (3, 4) with factor 2 is 0.75 / 1, the same gain as factor 0.
    for (int tf : {2, 0, -1}) {
        // The factor scales b0 and a0 alike, so it cancels in the quotient: factor -1 turns the
        // pair into 6 / 8, which is again 0.75. An input of 4 then gives 3.
        const Nux32s t[] = {3, 4};
        NuxsIIRState32s_16s* s = nullptr;
        ASSERT_EQ(nuxsIIRInitAlloc32s_16s(&s, t, 0, tf, nullptr), nuxStsNoErr);
        EXPECT_EQ(block<float>(s, &State::pTaps, 1), std::vector<float>{0.75f}) << tf;
        Nux16s y = 0;
        ASSERT_EQ(nuxsIIROne32s_16s_Sfs(4, &y, s, 0), nuxStsNoErr);
        EXPECT_EQ(y, 3);
        nuxsIIRFree32s_16s(s);
    }
    // One array serves both layouts. At order 0 the first two values are b0 = 3 and a0 = 0; as a
    // biquad section the fourth value is a0, and it is zero too.
    const Nux32s zeroA0[] = {3, 0, 1, 0, 1, 1};
    NuxsIIRState32s_16s* s = nullptr;
    EXPECT_EQ(nuxsIIRInitAlloc32s_16s(&s, zeroA0, 0, 0, nullptr), nuxStsDivByZeroErr);
    // A zero a0 is reported as an error, yet the state is still handed back, so the caller has to
    // free it even though the call failed.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(nuxsIIRFree32s_16s(s), nuxStsNoErr);
    s = nullptr;
    EXPECT_EQ(nuxsIIRInitAlloc32s_BiQuad_16s(&s, zeroA0, 1, 0, nullptr), nuxStsDivByZeroErr);
    EXPECT_EQ(nuxsIIRFree32s_16s(s), nuxStsNoErr);
}

// A state from integer taps, one made in caller memory of exactly the
// reported size, and one from the taps converted here, given as single
// precision: the same outputs, also after new integer taps; and the state in
// caller memory, from integer taps of stable filters, against the reference.
template <class T32, class TF, class D, class S, class Size, class MakeInt, class InitInt, class MakeFloat, class SetInt,
          class Filter, class Free>
void expectSameStates(bool complex, Size size, MakeInt makeInt, InitInt initInt, MakeFloat makeFloat, SetInt setInt,
                      Filter filter, Free release) {
    Rng rng(0x104);
    const int parts = complex ? 2 : 1;
    // The integer-taps state in a guarded buffer of exactly the reported size.
    const auto inCaller = [&](const std::vector<Nux32s>& t, bool biquad, int n, int tf, std::size_t off) {
        // The buffer is exactly as long as the size query says and starts at a chosen offset, so a
        // size that leaves out the alignment slack would show up as a damaged guard.
        int bytes = 0;
        EXPECT_EQ(size(biquad, n, &bytes), nuxStsNoErr);
        auto buf = std::make_unique<Buffer<Nux8u>>(std::size_t(bytes), off);
        S* s = nullptr;
        EXPECT_EQ(initInt(&s, reinterpret_cast<const T32*>(t.data()), biquad, n, tf, buf->data()), nuxStsNoErr);
        // The state starts at the first multiple of 16 at or after the buffer's address: an
        // address ending in 5 moves up 11 bytes. The buffer is returned with the state because the
        // state lives inside it and must not outlive it.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(s), (buf->addr() + 15) & ~std::uintptr_t(15));
        return std::make_pair(std::move(buf), s);
    };
    for (bool biquad : {false, true}) {
        // The outer factors -100 and 130 lie beyond the bounds used by converted(), so they must
        // act as -96 and 126; the others are applied as given.
        for (int tf : {-100, -3, 0, 7, 20, 130}) {
            const int n = biquad ? 3 : 4;
            const int count = (biquad ? 6 * n : 2 * n + 2) * parts;
            // Magnitudes up to 2e9 exceed the 24 bits of a float, so the conversion has to round
            // the same way on both sides. The leading taps are then overwritten with 2^30, which
            // at the strongest factor is 2^30 * 2^-126 = 2^-96, still a normal float.
            std::vector<Nux32s> t = rng.ints<Nux32s>(std::size_t(count), -2000000000, 2000000000);
            // a0 (each section's b0 and a0) large enough not to vanish.
            for (int k = 0; k < (biquad ? n : 1); ++k)
                for (int at : biquad ? std::vector<int>{6 * k, 6 * k + 3} : std::vector<int>{n + 1})
                    t[std::size_t(at * parts)] = 1 << 30;
            const std::vector<float> f = converted(t, tf);
            S* a = nullptr;
            S* b = nullptr;
            ASSERT_EQ(makeInt(&a, reinterpret_cast<const T32*>(t.data()), biquad, n, tf), nuxStsNoErr);
            ASSERT_EQ(makeFloat(&b, reinterpret_cast<const TF*>(f.data()), biquad, n), nuxStsNoErr);
            const std::vector<D> x = randomSignal<D>(rng, 1500, 1e4);
            std::vector<D> ya(x.size()), yb(x.size());
            ASSERT_EQ(filter(x.data(), ya.data(), int(x.size()), a), nuxStsNoErr);
            ASSERT_EQ(filter(x.data(), yb.data(), int(x.size()), b), nuxStsNoErr);
            // Random taps need not give a stable filter, so no reference is used here. What is
            // required is that both states produce the same bytes.
            EXPECT_EQ(std::memcmp(ya.data(), yb.data(), x.size() * sizeof(D)), 0) << "factor " << tf;
            {
                // The low four bits of the factor double as the buffer offset: -3 gives 13, 20
                // gives 4 and 0 gives 0, so the alignment step is tried from several addresses.
                auto [buf, c] = inCaller(t, biquad, n, tf, std::size_t(tf & 15));
                ASSERT_NE(c, nullptr);
                std::vector<D> yc(x.size());
                ASSERT_EQ(filter(x.data(), yc.data(), int(x.size()), c), nuxStsNoErr);
                EXPECT_EQ(std::memcmp(yc.data(), yb.data(), x.size() * sizeof(D)), 0) << "in caller memory, factor " << tf;
                EXPECT_EQ(release(c), nuxStsNoErr);  // releases nothing: the buffer is the caller's
                EXPECT_TRUE(buf->guardsIntact()) << "factor " << tf;
            }
            // New integer taps through SetTaps, factor and all.
            ASSERT_EQ(setInt(reinterpret_cast<const T32*>(t.data()), b, tf), nuxStsNoErr);
            // Both states have already filtered x once, and b has since received the same taps as
            // integers. Equal output in this second run therefore also needs SetTaps to leave the
            // delay line of b where it was.
            ASSERT_EQ(filter(x.data(), ya.data(), int(x.size()), a), nuxStsNoErr);
            ASSERT_EQ(filter(x.data(), yb.data(), int(x.size()), b), nuxStsNoErr);
            EXPECT_EQ(std::memcmp(ya.data(), yb.data(), x.size() * sizeof(D)), 0) << "factor " << tf;
            EXPECT_EQ(release(a), nuxStsNoErr);
            EXPECT_EQ(release(b), nuxStsNoErr);
        }
    }
    using Z = typename Val<TF>::Z;
    for (bool biquad : {false, true}) {
        for (int tf : {20, 26}) {
            const int n = biquad ? 3 : 4;
            const std::vector<Z> z = biquad ? randomCascade<Z>(rng, n) : randomFilter<Z>(rng, n);
            std::vector<Nux32s> t;
            for (const Z& v : z) {
                for (LD part : complex ? std::vector<LD>{std::real(v), std::imag(v)} : std::vector<LD>{std::real(v)}) {
                    // Rounding to an integer at 2^-tf needs the scaled part to fit 32 bits. With
                    // factor 26 that limits a tap to a magnitude below 2^31 / 2^26 = 32, which the
                    // next check enforces.
                    const LD scaled = std::round(std::ldexp(part, tf));
                    ASSERT_LT(std::fabs(scaled), LD(INT_MAX));
                    t.push_back(Nux32s(scaled));
                }
            }
            const std::vector<float> f = converted(t, tf);
            // The reference is built from the converted floats and not from z, because rounding to
            // integers and then to single precision has moved the taps. Using z would count that
            // shift as an error of the filter.
            const std::vector<Z> zt = exact(std::vector<TF>(reinterpret_cast<const TF*>(f.data()),
                                                            reinterpret_cast<const TF*>(f.data()) + z.size()));
            std::vector<Tdf2<Z>> ref = biquad ? cascade(zt) : std::vector<Tdf2<Z>>{arbitrary(zt)};
            LD gain = 1;
            // The sum of the absolute impulse response bounds a section's peak gain, and the
            // product over the sections bounds the cascade's. The input is generated with that
            // figure.
            for (const auto& sec : ref) gain *= l1(impulse(sec.b, sec.a, 4096));
            const std::vector<D> x = randomSignal<D>(rng, 1500, gain);
            std::vector<Z> zx;
            for (const D& v : x) zx.push_back(Val<D>::z(v));
            const RefRun<Z> r = runRef(ref, zx, Val<TF>::eps(), 4);
            auto [buf, c] = inCaller(t, biquad, n, tf, 5);
            ASSERT_NE(c, nullptr);
            std::vector<D> y(x.size());
            ASSERT_EQ(filter(x.data(), y.data(), int(x.size()), c), nuxStsNoErr);
            expectNear(y, r.y, r.bound, biquad ? "cascade in caller memory" : "filter in caller memory");
            EXPECT_EQ(release(c), nuxStsNoErr);
            EXPECT_TRUE(buf->guardsIntact());
        }
    }
}

TEST(IirIntegerTaps, StatesOfConvertedTaps) {
    // The lambdas fold the direct and the biquad entry points into one signature chosen by bq. The
    // forms taking float taps fill the same state type as the integer ones, which is what allows
    // integer taps to be set on a state made from floats.
    expectSameStates<Nux32s, Nux32f, Nux16s, NuxsIIRState32s_16s>(
        false,
        [](bool bq, int n, int* p) { return bq ? nuxsIIRGetStateSize32s_BiQuad_16s(n, p) : nuxsIIRGetStateSize32s_16s(n, p); },
        [](NuxsIIRState32s_16s** s, const Nux32s* t, bool bq, int n, int tf) {
            return bq ? nuxsIIRInitAlloc32s_BiQuad_16s(s, t, n, tf, nullptr) : nuxsIIRInitAlloc32s_16s(s, t, n, tf, nullptr);
        },
        [](NuxsIIRState32s_16s** s, const Nux32s* t, bool bq, int n, int tf, Nux8u* b) {
            return bq ? nuxsIIRInit32s_BiQuad_16s(s, t, n, tf, nullptr, b) : nuxsIIRInit32s_16s(s, t, n, tf, nullptr, b);
        },
        [](NuxsIIRState32s_16s** s, const Nux32f* t, bool bq, int n) {
            return bq ? nuxsIIRInitAlloc32s_BiQuad_16s32f(s, t, n, nullptr) : nuxsIIRInitAlloc32s_16s32f(s, t, n, nullptr);
        },
        [](const Nux32s* t, NuxsIIRState32s_16s* s, int tf) { return nuxsIIRSetTaps32s_16s(t, s, tf); },
        [](const Nux16s* x, Nux16s* y, int len, NuxsIIRState32s_16s* s) { return nuxsIIR32s_16s_Sfs(x, y, len, s, 0); },
        [](NuxsIIRState32s_16s* s) { return nuxsIIRFree32s_16s(s); });
    expectSameStates<Nux32sc, Nux32fc, Nux16sc, NuxsIIRState32sc_16sc>(
        true,
        [](bool bq, int n, int* p) {
            return bq ? nuxsIIRGetStateSize32sc_BiQuad_16sc(n, p) : nuxsIIRGetStateSize32sc_16sc(n, p);
        },
        [](NuxsIIRState32sc_16sc** s, const Nux32sc* t, bool bq, int n, int tf) {
            return bq ? nuxsIIRInitAlloc32sc_BiQuad_16sc(s, t, n, tf, nullptr)
                      : nuxsIIRInitAlloc32sc_16sc(s, t, n, tf, nullptr);
        },
        [](NuxsIIRState32sc_16sc** s, const Nux32sc* t, bool bq, int n, int tf, Nux8u* b) {
            return bq ? nuxsIIRInit32sc_BiQuad_16sc(s, t, n, tf, nullptr, b)
                      : nuxsIIRInit32sc_16sc(s, t, n, tf, nullptr, b);
        },
        [](NuxsIIRState32sc_16sc** s, const Nux32fc* t, bool bq, int n) {
            return bq ? nuxsIIRInitAlloc32sc_BiQuad_16sc32fc(s, t, n, nullptr)
                      : nuxsIIRInitAlloc32sc_16sc32fc(s, t, n, nullptr);
        },
        [](const Nux32sc* t, NuxsIIRState32sc_16sc* s, int tf) { return nuxsIIRSetTaps32sc_16sc(t, s, tf); },
        [](const Nux16sc* x, Nux16sc* y, int len, NuxsIIRState32sc_16sc* s) {
            return nuxsIIR32sc_16sc_Sfs(x, y, len, s, 0);
        },
        [](NuxsIIRState32sc_16sc* s) { return nuxsIIRFree32sc_16sc(s); });
}

// Init in caller memory from integer taps, and the temporary's failure.
TEST(IirIntegerTaps, InitAndTemporaries) {
    // Dividing by a0 = 4 gives b = 0.25, 0.5, 0.25 and a1, a2 = -0.25, 0.25; a0 itself is not
    // stored, leaving five taps.
    const Nux32s t[] = {1, 2, 1, 4, -1, 1};  // order 2
    const Nux32sc tc[] = {{1, 0}, {2, 0}, {1, 0}, {4, 0}, {-1, 0}, {1, 0}};
    int size = 0;
    ASSERT_EQ(nuxsIIRGetStateSize32s_16s(2, &size), nuxStsNoErr);
    std::vector<Nux8u> mem(static_cast<std::size_t>(size));
    NuxsIIRState32s_16s* s = nullptr;
    ASSERT_EQ(nuxsIIRInit32s_16s(&s, t, 2, 0, nullptr, mem.data()), nuxStsNoErr);
    EXPECT_EQ(block<float>(s, &State::pTaps, 5), (std::vector<float>{0.25f, 0.5f, 0.25f, -0.25f, 0.25f}));
    EXPECT_EQ(nuxsIIRInit32s_16s(nullptr, t, 2, 0, nullptr, mem.data()), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsIIRInit32s_BiQuad_16s(&s, t, 0, 0, nullptr, mem.data()), nuxStsIIROrderErr);
    // The state made above lives in mem, so the vector must stay alive and unresized until the
    // last use of this pointer. The two refused calls before this must not have disturbed it.
    NuxsIIRState32s_16s* kept = s;
    {
        // With allocation failing, even Init in caller memory is refused, because converting the
        // integer taps needs a temporary. The inner scope lets allocation work again before the
        // comparison below builds its vectors.
        MallocFailsAfter fail(0);
        NuxsIIRState32s_16s* none = nullptr;
        NuxsIIRState32sc_16sc* noneC = nullptr;
        // This call is given the memory that kept occupies, so it has to fail before it writes
        // there; the taps check after the block would show otherwise.
        EXPECT_EQ(nuxsIIRInit32s_16s(&none, t, 2, 0, nullptr, mem.data()), nuxStsMemAllocErr);
        EXPECT_EQ(nuxsIIRInitAlloc32s_16s(&none, t, 2, 0, nullptr), nuxStsMemAllocErr);
        EXPECT_EQ(nuxsIIRInitAlloc32sc_BiQuad_16sc(&noneC, tc, 1, 0, nullptr), nuxStsMemAllocErr);
        EXPECT_EQ(none, nullptr);
        EXPECT_EQ(noneC, nullptr);
        // These taps would normalise to 2, 0, 0, 0, 0, unlike the current ones in every place, so
        // even a partial update would be seen.
        const Nux32s other[] = {8, 0, 0, 4, 0, 0};
        EXPECT_EQ(nuxsIIRSetTaps32s_16s(other, kept, 0), nuxStsMemAllocErr);
    }
    EXPECT_EQ(block<float>(kept, &State::pTaps, 5), (std::vector<float>{0.25f, 0.5f, 0.25f, -0.25f, 0.25f}));
    // Too many taps for a temporary: the state size refuses it first.
    NuxsIIRState32s_16s* huge = nullptr;
    // The order is 1073741823, and 2n + 2 taps make 2147483648, one more than an int holds. The
    // array has six elements, so the refusal must come before the taps are read.
    EXPECT_EQ(nuxsIIRInitAlloc32s_16s(&huge, t, INT_MAX / 2, 0, nullptr), nuxStsMemAllocErr);
    EXPECT_EQ(huge, nullptr);
    EXPECT_EQ(nuxsIIRFree32s_16s(kept), nuxStsNoErr);
}

}  // namespace
