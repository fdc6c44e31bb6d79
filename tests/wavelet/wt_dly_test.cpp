// Delay lines: their lengths by direction, phase and offset (exactly N floats
// read or written, N = 0 included), zeros after creation, the vectors set
// coming back, the band's last N inputs after a call, a state set from a
// delay line continuing the signal it stands for, and one state continued
// by another through its delay lines.
#include "wt_test_util.h"

namespace nuxs::test::wt {
namespace {

// Tap counts and offsets around the cases of the length table.
std::vector<std::pair<Band, Band>> banks(Rng& rng) {
    // The taps come from the caller's generator, so a fixed seed gives the same 6 * 7 = 42 pairs
    // on each run, and the order of the draws is part of what the seed determines.
    std::vector<std::pair<Band, Band>> v;
    // The high band gets 9 - L taps and the offset at index (d + 4) % 7, where d is the low offset
    // itself and not its index. So -1 pairs with offsets[3] = 2, and 3 wraps to offsets[0] = -1.
    // The + 4 also keeps the index from going negative.
    const int offsets[] = {-1, 0, 1, 2, 3, 4, 9};
    for (int L : {1, 2, 3, 4, 5, 8})
        for (int d : offsets) v.push_back({{randomTaps(rng, L), d}, {randomTaps(rng, 9 - L), offsets[(d + 4) % 7]}});
    return v;
}

// Dir serves only to choose the direction, as a delay line's length does not depend on the
// signal's element type.
template <template <class> class Dir>
int delayLength(const Band& b) {
    return isFwd<Dir>() ? fwdDelayLength(b) : invDelayLength(b);
}

// The table's worked lengths.
TEST(WTDelayLine, LengthsOfTheTable) {
    // Forward lengths count signal samples: 4 taps at offset 0 reach back 4 + 0 - 1 = 3, at offset
    // -1 only 2, and 1 tap at -1 would give -1, which is held at 0. Inverse lengths count band
    // samples, each worth two signal samples: (4 + 0 - 1) / 2 = 1 and (5 + 3 - 1) / 2 = 3, rounded
    // down.
    const std::vector<float> t4(4, 1.0f), t5(5, 1.0f), t1(1, 1.0f), t2(2, 1.0f);
    EXPECT_EQ(fwdDelayLength({t4, 0}), 3);
    EXPECT_EQ(fwdDelayLength({t4, -1}), 2);
    EXPECT_EQ(invDelayLength({t4, 0}), 1);
    EXPECT_EQ(invDelayLength({t5, 3}), 3);
    EXPECT_EQ(fwdDelayLength({t1, -1}), 0);
    EXPECT_EQ(fwdDelayLength({t2, -1}), 0);
    EXPECT_EQ(invDelayLength({t1, 1}), 0);
    EXPECT_EQ(invDelayLength({t4, -1}), invDelayLength({t4, 1}));
}

// Reads both delay lines into guarded vectors of their lengths.
template <class K>
bool readDelay(const typename K::State* s, const Band& lo, const Band& hi, std::vector<float>& dlo,
               std::vector<float>& dhi, int dir) {
    const int nl = dir ? fwdDelayLength(lo) : invDelayLength(lo);
    const int nh = dir ? fwdDelayLength(hi) : invDelayLength(hi);
    Buffer<Nux32f> bl(std::size_t(nl), 4), bh(std::size_t(nh), 0);
    // Without a pattern, an element that getDly leaves unwritten could hold the expected value by
    // chance.
    bl.fillPattern();
    bh.fillPattern();
    // Failures come back as false because gtest's ASSERT macros need a function returning void.
    // Callers wrap the call in ASSERT_TRUE, and dlo and dhi keep their old contents on failure.
    if (K::getDly(s, bl.data(), bh.data()) != nuxStsNoErr) return false;
    if (!bl.guardsIntact() || !bh.guardsIntact()) return false;
    dlo = bl.vec();
    dhi = bh.vec();
    return true;
}

template <template <class> class Dir>
void setAndGet() {
    // The argument k only carries the type K. A failed ASSERT returns from this lambda alone, so
    // it ends the remaining banks of one kind.
    forEachKind<Dir>([](auto k) {
        using K = decltype(k);
        SCOPED_TRACE(K::name);
        Rng rng(K::kId);
        for (const auto& [lo, hi] : banks(rng)) {
            SCOPED_TRACE("low L=" + std::to_string(lo.L()) + " d=" + std::to_string(lo.d));
            Held<K> st(lo, hi);
            ASSERT_EQ(st.status(), nuxStsNoErr);
            std::vector<float> gl, gh;
            ASSERT_TRUE(readDelay<K>(st.get(), lo, hi, gl, gh, isFwd<Dir>()));
            for (float v : gl) ASSERT_EQ(v, 0.0f);
            for (float v : gh) ASSERT_EQ(v, 0.0f);
            const std::vector<float> sl = rng.reals<float>(std::size_t(delayLength<Dir>(lo)), -5, 5);
            const std::vector<float> sh = rng.reals<float>(std::size_t(delayLength<Dir>(hi)), -5, 5);
            // The misalignments are the reverse of those in readDelay, so each band's line is
            // passed both at offset 0 and at offset 4.
            Buffer<Nux32f> bl(sl, 0), bh(sh, 4);
            ASSERT_EQ(K::setDly(st.get(), bl.data(), bh.data()), nuxStsNoErr);
            ASSERT_TRUE(bl.guardsIntact() && bh.guardsIntact()) << "SetDlyLine read past a delay line";
            ASSERT_TRUE(readDelay<K>(st.get(), lo, hi, gl, gh, isFwd<Dir>()));
            // Exact comparison holds because the values are only stored and handed back, with no
            // arithmetic on them.
            EXPECT_EQ(gl, sl);
            EXPECT_EQ(gh, sh);
        }
    });
}

TEST(WTFwdDelayLine, ZerosAfterCreationAndWhatWasSet) { setAndGet<Fwd>(); }
TEST(WTInvDelayLine, ZerosAfterCreationAndWhatWasSet) { setAndGet<Inv>(); }

// After SetDlyLine the transform is the model with the delay line as the
// samples before the signal; after the call GetDlyLine gives the band's last
// N inputs (with the delay line before them when the call was shorter).
template <template <class> class Dir>
void continuesTheDelayLine() {
    forEachKind<Dir>([](auto k) {
        using K = decltype(k);
        using T = typename K::Elem;
        SCOPED_TRACE(K::name);
        Rng rng(K::kId + 1);
        for (const auto& [lo, hi] : banks(rng))
            for (int n : {1, 2, 5, 40}) {
                SCOPED_TRACE("low L=" + std::to_string(lo.L()) + " d=" + std::to_string(lo.d) + ", n=" + std::to_string(n));
                // A fresh state for each n keeps the history of one call length out of the next.
                Held<K> st(lo, hi);
                ASSERT_EQ(st.status(), nuxStsNoErr);
                const auto hl = rng.reals<float>(std::size_t(delayLength<Dir>(lo)), -1, 1);
                const auto hh = rng.reals<float>(std::size_t(delayLength<Dir>(hi)), -1, 1);
                Buffer<Nux32f> bl(hl, 0), bh(hh, 0);
                ASSERT_EQ(K::setDly(st.get(), bl.data(), bh.data()), nuxStsNoErr);
                const auto dl = toDouble(hl), dh = toDouble(hh);
                std::vector<double> inLo, inHi;  // what each band was fed
                // The two directions take their arguments in different orders and types, so the
                // branch must be resolved at compile time for K::run to compile.
                if constexpr (isFwd<Dir>()) {
                    const std::vector<T> x = randomSignal<T>(rng, 2 * std::size_t(n));
                    std::vector<Nux32f> ol(static_cast<std::size_t>(n)), oh(ol.size());
                    ASSERT_EQ(K::run(x.data(), ol.data(), oh.data(), n, st.get()), nuxStsNoErr);
                    // Analysis feeds the same 2 * n samples to both bands, whereas synthesis gives
                    // each band its own n inputs.
                    inLo = inHi = toDouble(x);
                    const auto ml = fwdModel(lo, dl, inLo), mh = fwdModel(hi, dh, inHi);
                    for (int j = 0; j < n; ++j) {
                        ASSERT_TRUE(within(ol[std::size_t(j)], ml[std::size_t(j)].v, bound(ml[std::size_t(j)], lo.L())))
                            << "low " << j;
                        ASSERT_TRUE(within(oh[std::size_t(j)], mh[std::size_t(j)].v, bound(mh[std::size_t(j)], hi.L())))
                            << "high " << j;
                    }
                } else {
                    const auto wl = rng.reals<Nux32f>(std::size_t(n), -1, 1), wh = rng.reals<Nux32f>(std::size_t(n), -1, 1);
                    std::vector<T> out(2 * std::size_t(n));
                    ASSERT_EQ(K::run(wl.data(), wh.data(), n, out.data(), st.get()), nuxStsNoErr);
                    inLo = toDouble(wl);
                    inHi = toDouble(wh);
                    const auto ml = invModel(lo, dl, inLo), mh = invModel(hi, dh, inHi);
                    for (std::size_t m = 0; m < out.size(); ++m) {
                        const double v = ml[m].v + mh[m].v;
                        // Each band may err by its own bound, and the last term allows one more
                        // single-precision rounding, 2^-24 of the value, for adding the two bands.
                        const double tol = bound(ml[m], lo.L()) + bound(mh[m], hi.L()) + std::ldexp(std::fabs(v), -24);
                        ASSERT_TRUE(within(out[m], v, tol)) << "sample " << m;
                    }
                }
                std::vector<float> gl, gh;
                ASSERT_TRUE(readDelay<K>(st.get(), lo, hi, gl, gh, isFwd<Dir>()));
                // The index goes negative when the call was shorter than the delay line, and then
                // means an element of the line set before. With 8 taps at offset 9 the forward
                // length is 16, and n = 1 feeds 2 samples, so i = 0 gives 2 - 16 = -14. The
                // subtraction wraps in unsigned arithmetic, and the cast to long restores the
                // sign.
                for (std::size_t i = 0; i < gl.size(); ++i)
                    ASSERT_EQ(double(gl[i]), at(dl, inLo, long(inLo.size() - gl.size() + i))) << "low delay " << i;
                for (std::size_t i = 0; i < gh.size(); ++i)
                    ASSERT_EQ(double(gh[i]), at(dh, inHi, long(inHi.size() - gh.size() + i))) << "high delay " << i;
            }
    });
}

TEST(WTFwdDelayLine, TheTransformContinuesItAndLeavesTheLastInputs) { continuesTheDelayLine<Fwd>(); }
TEST(WTInvDelayLine, TheTransformContinuesItAndLeavesTheLastInputs) { continuesTheDelayLine<Inv>(); }

// A state run over the first part of a signal hands its delay lines to a
// fresh state; both then give the same bits for the rest.
TEST(WTDelayLine, AStateSetFromAnothersDelayLinesContinuesIt) {
    Rng rng(11);
    for (const auto& [lo, hi] : banks(rng)) {
        SCOPED_TRACE("low L=" + std::to_string(lo.L()) + " d=" + std::to_string(lo.d));
        // The 200 samples split into 60 pairs before the handover and 40 after it, which is why
        // the second calls start at x + 120.
        const std::vector<Nux32f> x = rng.reals<Nux32f>(200, -1, 1);
        Held<Fwd<Nux32f>> a(lo, hi), b(lo, hi);
        Held<Inv<Nux32f>> ia(lo, hi), ib(lo, hi);
        std::vector<Nux32f> l1(60), h1(60), l2(40), h2(40), l3(40), h3(40), s1(120), s2(80), s3(80);
        ASSERT_EQ(nuxsWTFwd_32f(x.data(), l1.data(), h1.data(), 60, a.get()), nuxStsNoErr);
        // This call is needed for its effect on ia, whose delay lines are then taken from real
        // band samples; s1 is not checked.
        ASSERT_EQ(nuxsWTInv_32f(l1.data(), h1.data(), 60, s1.data(), ia.get()), nuxStsNoErr);
        Buffer<Nux32f> dl(std::size_t(fwdDelayLength(lo)), 0), dh(std::size_t(fwdDelayLength(hi)), 0);
        Buffer<Nux32f> il(std::size_t(invDelayLength(lo)), 0), ih(std::size_t(invDelayLength(hi)), 0);
        ASSERT_EQ(nuxsWTFwdGetDlyLine_32f(a.get(), dl.data(), dh.data()), nuxStsNoErr);
        ASSERT_EQ(nuxsWTFwdSetDlyLine_32f(b.get(), dl.data(), dh.data()), nuxStsNoErr);
        ASSERT_EQ(nuxsWTInvGetDlyLine_32f(ia.get(), il.data(), ih.data()), nuxStsNoErr);
        ASSERT_EQ(nuxsWTInvSetDlyLine_32f(ib.get(), il.data(), ih.data()), nuxStsNoErr);
        ASSERT_EQ(nuxsWTFwd_32f(x.data() + 120, l2.data(), h2.data(), 40, a.get()), nuxStsNoErr);
        ASSERT_EQ(nuxsWTFwd_32f(x.data() + 120, l3.data(), h3.data(), 40, b.get()), nuxStsNoErr);
        // Exact equality also needs both calls to sum in the same order. The analysis kernel
        // chooses that order by the output's 16-byte alignment, so l2 and l3, like h2 and h3, must
        // stay alike in alignment.
        EXPECT_EQ(l2, l3);
        EXPECT_EQ(h2, h3);
        // Both inverse states get l2 and h2, so a difference between s2 and s3 can come only from
        // the synthesis side.
        ASSERT_EQ(nuxsWTInv_32f(l2.data(), h2.data(), 40, s2.data(), ia.get()), nuxStsNoErr);
        ASSERT_EQ(nuxsWTInv_32f(l2.data(), h2.data(), 40, s3.data(), ib.get()), nuxStsNoErr);
        EXPECT_EQ(s2, s3);
    }
}

}  // namespace
}  // namespace nuxs::test::wt
