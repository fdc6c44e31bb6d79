// Statuses of the filter-bank functions: the order of the creation checks,
// the state check before the data pointers and lengths, the kind check
// across all ten kinds (a failed Free releases nothing), the structural
// check of a damaged record, and nothing written on any error.
#include <climits>
#include <cstring>
#include <iterator>

#include "wavelet/wt_state.h"
#include "wt_test_util.h"

namespace nuxs::test::wt {
namespace {

// Calls the filter-bank entry points with bad arguments, foreign states and damaged records, and
// checks both the status and that nothing else changed. Calls that carry several faults at once
// show by their status which check comes first. For the state tests the types are erased: opsOf
// turns one kind into a table of function pointers, allKinds collects the tables, and a loop then
// passes a state as a void pointer to functions of its own kind and of others. A state is owned by
// a Held or freed through its own table.
const std::vector<float> kTaps = {0.5f, 0.25f, -0.125f};

// Creation: each row's faults and the status of the check made first.
TEST(WTInitAlloc, ChecksInOrderAndLeavesThePointerOnErrors) {
    struct Row {
        bool nullPp, nullLow;
        int lenLow, offsLow;
        bool nullHigh;
        int lenHigh, offsHigh;
        NuxStatus want;
    };
    // Rows with several faults pin the order. With a null high pointer and a high length of 0 the
    // null status must win, while a low length of 0 beats the null high pointer. Offset -2 is the
    // nearest refused value, since -1 is a valid offset.
    const Row rows[] = {
        {true, false, 3, 0, false, 3, 0, nuxStsNullPtrErr},
        {false, true, 0, -5, true, 0, -5, nuxStsNullPtrErr},
        {false, false, 0, -5, false, 3, 0, nuxStsSizeErr},        // lengths before offsets
        {false, false, INT_MIN, 0, false, 3, 0, nuxStsSizeErr},
        {false, false, 0, 0, true, 3, 0, nuxStsSizeErr},          // the low length before the high pointer
        {false, false, 3, 0, true, 0, 0, nuxStsNullPtrErr},       // the high pointer before the high length
        {false, false, 3, 0, false, -1, -9, nuxStsSizeErr},
        {false, false, 3, -2, false, 3, 0, nuxStsWtOffsetErr},
        {false, false, 3, 0, false, 3, -2, nuxStsWtOffsetErr},
        {false, false, 3, INT_MIN, false, 3, INT_MIN, nuxStsWtOffsetErr},
        // arrays past the byte limit (-9) only once the arguments passed
        {false, false, INT_MAX, 0, true, 3, 0, nuxStsNullPtrErr},
        {false, false, 3, -2, false, INT_MAX, 0, nuxStsWtOffsetErr},
        {false, false, 3, -2, false, 3, INT_MAX, nuxStsWtOffsetErr},
    };
    auto check = [&](auto k) {
        using K = decltype(k);
        SCOPED_TRACE(K::name);
        for (const Row& r : rows) {
            // The pointer starts as an arbitrary non-null value that is never dereferenced.
            // Starting from null would not do, since a creation that cleared the pointer on
            // failure would then pass unnoticed.
            auto* sentinel = reinterpret_cast<typename K::State*>(std::uintptr_t(0x1234));
            typename K::State* s = sentinel;
            const NuxStatus st = K::init(r.nullPp ? nullptr : &s, r.nullLow ? nullptr : kTaps.data(), r.lenLow,
                                         r.offsLow, r.nullHigh ? nullptr : kTaps.data(), r.lenHigh, r.offsHigh);
            EXPECT_EQ(st, r.want) << "lenLow " << r.lenLow << " offsLow " << r.offsLow << " lenHigh " << r.lenHigh;
            EXPECT_EQ(s, sentinel);
        }
    };
    forEachKind<Fwd>(check);
    forEachKind<Inv>(check);
}

// Analysis: the state first, then the pointers, then the length; an error
// writes nothing and leaves the state as it was.
TEST(WTFwd, ChecksTheStateFirstAndWritesNothingOnErrors) {
    // Three taps at offset 2 give fwdDelayLength 3 - 1 + 2 = 4, which is why the delay lines set
    // and read back below hold four values.
    const Band b{kTaps, 2};
    Held<Fwd<Nux32f>> st(b, b);
    Held<Fwd<Nux16s>> other(b, b);
    ASSERT_EQ(st.status(), nuxStsNoErr);
    ASSERT_EQ(other.status(), nuxStsNoErr);
    // The 16s state is passed under the 32f handle type. The cast changes nothing in the record,
    // so its id is still 45 where the 32f functions expect 41.
    auto* foreign = reinterpret_cast<NuxsWTFwdState_32f*>(other.get());
    const std::vector<Nux32f> x(8, 1.0f);
    const std::vector<Nux32f> dly = {1, 2, 3, 4};
    ASSERT_EQ(nuxsWTFwdSetDlyLine_32f(st.get(), dly.data(), dly.data()), nuxStsNoErr);
    Buffer<Nux32f> lo(4, 0), hi(4, 0);
    struct Row {
        bool nullState, foreignState, nullSrc, nullLow, nullHigh;
        int len;
        NuxStatus want;
    };
    const Row rows[] = {
        {true, false, true, true, true, 0, nuxStsNullPtrErr},
        {false, true, true, false, false, 0, nuxStsContextMatchErr},  // the kind before the pointers
        {false, false, true, false, false, 4, nuxStsNullPtrErr},
        {false, false, false, false, true, 4, nuxStsNullPtrErr},      // the low band stays unwritten
        {false, false, false, false, true, 0, nuxStsNullPtrErr},
        {false, false, false, false, false, 0, nuxStsSizeErr},
        {false, false, false, false, false, -1, nuxStsSizeErr},
        {false, false, false, false, false, INT_MIN, nuxStsSizeErr},
    };
    for (const Row& r : rows) {
        lo.fillPattern();
        hi.fillPattern();
        NuxsWTFwdState_32f* s = r.nullState ? nullptr : r.foreignState ? foreign : st.get();
        EXPECT_EQ(nuxsWTFwd_32f(r.nullSrc ? nullptr : x.data(), r.nullLow ? nullptr : lo.data(),
                                r.nullHigh ? nullptr : hi.data(), r.len, s),
                  r.want);
        EXPECT_TRUE(lo.untouched() && hi.untouched() && lo.guardsIntact() && hi.guardsIntact());
    }
    // The delay line must still read 1, 2, 3, 4 in both bands: a refused call must not have pushed
    // samples of x, which are all 1, into the history.
    std::vector<Nux32f> gl(4), gh(4);
    ASSERT_EQ(nuxsWTFwdGetDlyLine_32f(st.get(), gl.data(), gh.data()), nuxStsNoErr);
    EXPECT_EQ(gl, dly);
    EXPECT_EQ(gh, dly);
}

// Synthesis: pDst is checked after srcLen.
TEST(WTInv, ChecksTheDestinationAfterTheLength) {
    const Band b{kTaps, 4};
    Held<Inv<Nux8u>> st(b, b);
    ASSERT_EQ(st.status(), nuxStsNoErr);
    const std::vector<Nux32f> w(4, 1.0f);
    Buffer<Nux8u> out(8, 0);
    out.fillPattern();
    // Length 0 and a null destination together give the size status; the next call keeps only the
    // null destination and gives the pointer status. Null inputs still come before the length.
    EXPECT_EQ(nuxsWTInv_32f8u(w.data(), w.data(), 0, nullptr, st.get()), nuxStsSizeErr);
    EXPECT_EQ(nuxsWTInv_32f8u(w.data(), w.data(), 4, nullptr, st.get()), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsWTInv_32f8u(nullptr, w.data(), 0, out.data(), st.get()), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsWTInv_32f8u(w.data(), nullptr, 4, out.data(), st.get()), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsWTInv_32f8u(w.data(), w.data(), -3, out.data(), st.get()), nuxStsSizeErr);
    EXPECT_EQ(nuxsWTInv_32f8u(nullptr, nullptr, 0, nullptr, nullptr), nuxStsNullPtrErr);
    // The temporary Held lives until the end of the full expression, so its state still exists
    // while the call reads the id, and its destructor then checks that Free succeeds.
    EXPECT_EQ(nuxsWTInv_32f8u(nullptr, nullptr, 0, nullptr, reinterpret_cast<NuxsWTInvState_32f8u*>(
                                                               Held<Inv<Nux32f>>(b, b).get())),
              nuxStsContextMatchErr);
    EXPECT_TRUE(out.untouched() && out.guardsIntact());
    std::vector<Nux32f> gl(3), gh(3);  // (3 + 0 - 1) / 2 + 2: the ring still holds zeros
    ASSERT_EQ(nuxsWTInvGetDlyLine_32f8u(st.get(), gl.data(), gh.data()), nuxStsNoErr);
    EXPECT_EQ(gl, std::vector<Nux32f>(3, 0.0f));
}

// Type-erased operations of one kind, for handing it every other kind's state.
struct Ops {
    const char* name;
    Nux32s id;
    void* (*create)();
    NuxStatus (*release)(void*);
    NuxStatus (*set)(void*, const Nux32f*, const Nux32f*);
    NuxStatus (*get)(const void*, Nux32f*, Nux32f*);
    NuxStatus (*run)(void*);  // a transform of 2 outputs or inputs per band
};

// Captureless lambdas convert to plain function pointers. Each one casts the void pointer back to
// its own State type without looking at the record, so detecting a wrong kind is left entirely to
// the function under test.
template <class K>
Ops opsOf() {
    using S = typename K::State;
    return {K::name,
            K::kId,
            [] {
                S* s = nullptr;
                // Offset 3 with three taps needs 3 - 1 + 3 = 5 delay values for analysis and (3 +
                // 1 - 1) / 2 + 1 = 2 for synthesis, so the eight-element buffers of the tests hold
                // either.
                const Band b{kTaps, 3};
                return K::init(&s, b.h.data(), b.L(), b.d, b.h.data(), b.L(), b.d) == nuxStsNoErr ? (void*)s : nullptr;
            },
            [](void* s) { return K::release(static_cast<S*>(s)); },
            [](void* s, const Nux32f* a, const Nux32f* b) { return K::setDly(static_cast<S*>(s), a, b); },
            [](const void* s, Nux32f* a, Nux32f* b) { return K::getDly(static_cast<const S*>(s), a, b); },
            [](void* s) {
                // Two samples per band correspond to four signal samples, so f is split in halves,
                // one for each band.
                static typename K::Elem src[4] = {};
                static Nux32f f[4] = {};
                if constexpr (std::is_same_v<K, Fwd<typename K::Elem>>)
                    return K::run(src, f, f + 2, 2, static_cast<S*>(s));
                else
                    return K::run(f, f + 2, 2, src, static_cast<S*>(s));
            }};
}

std::vector<Ops> allKinds() {
    std::vector<Ops> v;
    forEachKind<Fwd>([&](auto k) { v.push_back(opsOf<decltype(k)>()); });
    forEachKind<Inv>([&](auto k) { v.push_back(opsOf<decltype(k)>()); });
    return v;
}

TEST(WTState, EveryFunctionRefusesTheNineOtherKinds) {
    const std::vector<Ops> kinds = allKinds();
    ASSERT_EQ(kinds.size(), 10u);
    for (const Ops& owner : kinds) {
        void* s = owner.create();
        ASSERT_NE(s, nullptr) << owner.name;
        // Each record starts with its id as a 32-bit integer, which lets a function read the kind
        // before it relies on the rest of the layout.
        EXPECT_EQ(*static_cast<const Nux32s*>(s), owner.id) << owner.name;
        std::vector<Nux32f> a(8, 7.0f), b(8, 7.0f);
        for (const Ops& other : kinds) {
            if (other.id == owner.id) continue;
            SCOPED_TRACE(std::string(owner.name) + " given to " + other.name);
            EXPECT_EQ(other.release(s), nuxStsContextMatchErr);
            EXPECT_EQ(other.set(s, a.data(), b.data()), nuxStsContextMatchErr);
            EXPECT_EQ(other.get(s, a.data(), b.data()), nuxStsContextMatchErr);
            EXPECT_EQ(other.run(s), nuxStsContextMatchErr);
            EXPECT_EQ(other.set(s, nullptr, nullptr), nuxStsContextMatchErr);
        }
        EXPECT_EQ(a, std::vector<Nux32f>(8, 7.0f));
        // Still whole: the owner's own functions work, and its Free releases it once.
        EXPECT_EQ(owner.run(s), nuxStsNoErr);
        EXPECT_EQ(owner.get(s, a.data(), b.data()), nuxStsNoErr);
        EXPECT_EQ(owner.set(s, nullptr, b.data()), nuxStsNullPtrErr);
        EXPECT_EQ(owner.get(s, a.data(), nullptr), nuxStsNullPtrErr);
        EXPECT_EQ(owner.release(nullptr), nuxStsNullPtrErr);
        EXPECT_EQ(owner.release(s), nuxStsNoErr);
    }
}

// Damage to any part the structural check covers gives -17 everywhere, and
// Free then releases nothing (the record is mended and freed afterwards).
TEST(WTState, ADamagedRecordFailsTheStructuralCheck) {
    using namespace nuxs::wavelet;
    // The position in this list is the case number in the switch below, so both must be kept in
    // the same order.
    const char* damages[] = {"no high channel", "phase flag 2",   "ring index at capacity",
                             "offset ring index -1", "FIR object of no taps", "conversion buffer length"};
    for (const Ops& k : allKinds()) {
        SCOPED_TRACE(k.name);
        State* s = static_cast<State*>(k.create());
        ASSERT_NE(s, nullptr);
        // Analysis ids run from 41 to 45 and synthesis ids from 50 to 54, so 50 divides them.
        const bool fwd = k.id < 50;
        auto* fl = static_cast<FwdChannel*>(s->low);
        auto* il = static_cast<InvChannel*>(s->low);
        Ring* ring = fwd ? fl->filter->ring : il->filter->ring;
        Ring* offset = fwd ? fl->offset : il->offset;
        // Offset 3 from opsOf must yield an offset ring, or case 3 would have nothing to damage.
        ASSERT_NE(offset, nullptr);
        Nux32s* phase = fwd ? &fl->filter->phase : &il->filter->phase;
        Nux32s* firL = fwd ? &fl->filter->fir->L : &il->filter->fir->L;
        void* const high = s->high;
        const Nux32s savedPhase = *phase, savedL = *firL, savedConv = s->convLen;
        for (std::size_t d = 0; d < std::size(damages); ++d) {
            SCOPED_TRACE(damages[d]);
            switch (d) {
                case 0: s->high = nullptr; break;
                case 1: *phase = 2; break;
                // Valid indices are 0 to n - 1, so n is the smallest one past the range; case 3
                // takes the nearest one below it.
                case 2: ring->idx = ring->n; break;
                case 3: offset->idx = -1; break;
                case 4: *firL = 0; break;
                // The conversion length is made wrong either way round: a kind that has a buffer
                // claims none, and a kind that has none claims kConvLen.
                default: s->convLen = savedConv ? 0 : kConvLen; break;
            }
            std::vector<Nux32f> a(8), b(8);
            EXPECT_EQ(k.run(s), nuxStsContextMatchErr);
            EXPECT_EQ(k.get(s, a.data(), b.data()), nuxStsContextMatchErr);
            EXPECT_EQ(k.set(s, a.data(), b.data()), nuxStsContextMatchErr);
            // Release must refuse as well; if it freed the record, the repairs below would write
            // to freed memory.
            EXPECT_EQ(k.release(s), nuxStsContextMatchErr);
            // Every part is put back after each case, so the next one starts from a single fault
            // and the final release finds both channels. Index 0 is in range and needs no saved
            // copy.
            s->high = high;
            *phase = savedPhase;
            ring->idx = 0;
            offset->idx = 0;
            *firL = savedL;
            s->convLen = savedConv;
        }
        EXPECT_EQ(k.run(s), nuxStsNoErr);
        EXPECT_EQ(k.release(s), nuxStsNoErr);
    }
}

// Bands without a delay line read and write nothing but still need their pointers.
TEST(WTDelayLine, EmptyDelayLinesStillNeedPointers) {
    // All four delay lengths are 0: 1 - 1 + 0 and max(2 - 2, 0) for analysis, (1 + 1 - 1) / 2 + 0
    // and 1 / 2 for synthesis.
    const Band fwd0{{2.0f}, 0}, fwdAdv{{2.0f, 1.0f}, -1}, inv1{{2.0f}, 1};
    Held<Fwd<Nux32f>> f(fwd0, fwdAdv);
    Held<Inv<Nux32f>> i(inv1, {{2.0f}, -1});
    ASSERT_EQ(f.status(), nuxStsNoErr);
    ASSERT_EQ(i.status(), nuxStsNoErr);
    Buffer<Nux32f> a(0, 0), b(0, 4);
    EXPECT_EQ(nuxsWTFwdSetDlyLine_32f(f.get(), a.data(), b.data()), nuxStsNoErr);
    EXPECT_EQ(nuxsWTFwdGetDlyLine_32f(f.get(), a.data(), b.data()), nuxStsNoErr);
    EXPECT_EQ(nuxsWTInvSetDlyLine_32f(i.get(), a.data(), b.data()), nuxStsNoErr);
    EXPECT_EQ(nuxsWTInvGetDlyLine_32f(i.get(), a.data(), b.data()), nuxStsNoErr);
    EXPECT_TRUE(a.guardsIntact() && b.guardsIntact());
    EXPECT_EQ(nuxsWTFwdGetDlyLine_32f(f.get(), nullptr, b.data()), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsWTInvSetDlyLine_32f(i.get(), a.data(), nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsWTFwdGetDlyLine_32f(nullptr, a.data(), b.data()), nuxStsNullPtrErr);
}

}  // namespace
}  // namespace nuxs::test::wt
