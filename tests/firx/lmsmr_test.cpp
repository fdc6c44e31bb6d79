// Multi-rate LMS filters with 32-bit taps: random sequences of operations
// against a model that keeps the samples x(d) and the taps in the caller's
// order (exact, modulo 2^32), the worked edge cases, the delay-line
// accessors, allocation failures and the statuses.
#include <climits>
#include <deque>

#include "state32s_model.h"
#include "support/alloc_fail.h"

using namespace nuxs::test;
using namespace nuxs::test::firx;

namespace {

// The flag selects the form: false for real data, true for complex data.
template <bool C>
struct Api;
// Both forms offer the same set of functions under different suffixes, so the typed test is
// written once and reaches them through these members.
#define NUXS_LMSMR_API(C, k, Tap_, D_)                                                   \
    template <>                                                                          \
    struct Api<C> {                                                                      \
        using Tap = Tap_;                                                                \
        using D = D_;                                                                    \
        using St = NuxsFIRLMSMRState##k;                                                 \
        static constexpr auto initAlloc = nuxsFIRLMSMRInitAlloc##k;                      \
        static constexpr auto release = nuxsFIRLMSMRFree##k;                             \
        static constexpr auto setTaps = nuxsFIRLMSMRSetTaps##k;                          \
        static constexpr auto getTaps = nuxsFIRLMSMRGetTaps##k;                          \
        static constexpr auto tapsPointer = nuxsFIRLMSMRGetTapsPointer##k;               \
        static constexpr auto setDly = nuxsFIRLMSMRSetDlyLine##k;                        \
        static constexpr auto getDly = nuxsFIRLMSMRGetDlyLine##k;                        \
        static constexpr auto dlyVal = nuxsFIRLMSMRGetDlyVal##k;                         \
        static constexpr auto put = nuxsFIRLMSMRPutVal##k;                               \
        static constexpr auto one = nuxsFIRLMSMROne##k;                                  \
        static constexpr auto oneVal = nuxsFIRLMSMROneVal##k;                            \
        static constexpr auto update = nuxsFIRLMSMRUpdateTaps##k;                        \
        static constexpr auto setMu = nuxsFIRLMSMRSetMu##k;                              \
    };
NUXS_LMSMR_API(false, 32s_16s, Nux32s, Nux16s)
NUXS_LMSMR_API(true, 32sc_16sc, Nux32sc, Nux16sc)
#undef NUXS_LMSMR_API

inline long long hi16(long long t) { return t >> 16; }

// x[d] is the sample put d samples before the newest (x[0] the newest).
template <bool C>
struct Model {
    using Tap = typename Api<C>::Tap;
    using D = typename Api<C>::D;
    // In the caller's order taps[i] weights the sample i * S places before the newest. The library
    // stores them the other way round, which the test checks through the taps pointer.
    std::vector<Tap> taps;
    std::deque<D> x;  // L samples, newest first
    // The deque must hold N * S + Dl samples. The output reads every S-th one from the newest on,
    // and the update reads the same pattern Dl samples further back.
    int N, S, Dl, mu;
    // One sample in and one out keeps the length at L, so the indices in one() and update() stay
    // valid.
    void put(D v) {
        x.push_front(v);
        x.pop_back();
    }
    Tap one() const {
        // 64-bit sums cannot overflow at these lengths, as each product is at most 2^30 in size.
        // Wrapping once at the end gives the same result as wrapping after each addition.
        long long re = 0, im = 0;
        for (int i = 0; i < N; ++i) {
            const Tap t = taps[std::size_t(i)];
            // The largest index is (N - 1) * S, which is below L.
            const D v = x[std::size_t(i * S)];
            if constexpr (C) {
                // A plain complex product of tap and sample, using the upper 16 bits of each tap
                // part. The shift floors, so a tap of 65535 counts as 0 and a tap of -1 as -1.
                re += (long long)v.re * hi16(t.re) - (long long)v.im * hi16(t.im);
                im += (long long)v.re * hi16(t.im) + (long long)v.im * hi16(t.re);
            } else {
                re += (long long)v * hi16(t);
            }
        }
        if constexpr (C) return Tap{wrap32(re), wrap32(im)};
        else return wrap32(re);
    }
    // The product mu * e is wrapped to 32 bits before the rounding constant is added, and the sum
    // is wrapped again before the shift, so large errors give the wrapped step and not a saturated
    // one. With mu = 16384, e = 1 gives 32768 >> 15 = 1 and e = -1 gives 0, so halves go upward.
    std::int32_t stepOf(std::int32_t e) const { return wrap32((long long)wrap32((long long)mu * e) + 16384) >> 15; }
    void update(Tap e) {
        for (int i = 0; i < N; ++i) {
            Tap& t = taps[std::size_t(i)];
            // After Dl further samples, what one() read at i * S sits at Dl + i * S. An error that
            // arrives Dl samples late is therefore applied to the samples that caused it.
            const D v = x[std::size_t(Dl + i * S)];
            if constexpr (C) {
                // The step is rounded once per error part and then multiplied by each sample.
                // Rounding the product with the sample instead would give other taps.
                const long long sr = stepOf(e.re), si = stepOf(e.im);
                // This is the step times the conjugate of the sample, unlike the plain product in
                // one(). The signs of the v.im terms make the difference.
                t.re = wrap32(t.re + (long long)v.re * sr + (long long)v.im * si);
                t.im = wrap32(t.im + (long long)v.re * si - (long long)v.im * sr);
            } else {
                // The full 32-bit tap is updated although the output uses just its upper half, so
                // small corrections add up until they reach it.
                t = wrap32(t + (long long)v * stepOf(e));
            }
        }
    }
};

template <class T>
class LmsMr : public ::testing::Test {};
using Forms = ::testing::Types<std::false_type, std::true_type>;
TYPED_TEST_SUITE(LmsMr, Forms);

// PutVal, One, OneVal, UpdateTaps, SetMu, SetTaps and SetDlyLine in random
// order, with steps within and beyond the 16-bit kernel limit and sums that
// wrap; the taps read back and through the taps pointer after each.
TYPED_TEST(LmsMr, OperationsFollowTheModel) {
    constexpr bool C = TypeParam::value;
    using A = Api<C>;
    using Tap = typename A::Tap;
    using D = typename A::D;
    // The two forms get different random sequences.
    Rng rng(131 + C);
    for (int N : {1, 2, 3, 4, 7, 8, 9, 16, 21})
        for (int S : {1, 2, 3, 5})
            for (int Dl : {0, 1, 7}) {
                // The lines below depend on this length: positions run from 0 to L - 1 and x holds
                // L samples.
                const int L = N * S + Dl;
                Model<C> m;
                m.N = N, m.S = S, m.Dl = Dl, m.mu = rng.uniformInt<int>(-40000, 40000);
                // Taps over the full 32-bit range make the sums and the updates wrap.
                m.taps = randomElems<Tap>(std::size_t(N), rng, INT_MIN, INT_MAX);
                const std::vector<D> line = randomData<D>(std::size_t(L), rng);
                const int p = rng.uniformInt<int>(0, L - 1);
                // The position p names the entry after the newest sample, so the newest is line[p
                // - 1]. With L = 3 and p = 0, x takes the entries 2, 1, 0. The second % is needed
                // because the remainder of a negative number is negative in C++.
                for (int d = 0; d < L; ++d) m.x.push_back(line[std::size_t(((p - 1 - d) % L + L) % L)]);
                typename A::St* st = nullptr;
                ASSERT_EQ(A::initAlloc(&st, m.taps.data(), N, line.data(), p, S, Dl, m.mu), nuxStsNoErr);
                // All 60 operations act on one state, so an error in the stored position or taps
                // carries on into later checks.
                for (int op = 0; op < 60; ++op) {
                    const int kind = rng.uniformInt<int>(0, 6);
                    // The sample is drawn in each pass, whether or not the operation uses it.
                    const D v = randomData<D>(1, rng)[0];
                    Tap y{};
                    if (kind == 0) {
                        ASSERT_EQ(A::put(v, st), nuxStsNoErr);
                        m.put(v);
                    } else if (kind == 1) {
                        // One computes from the samples already there and moves nothing, so the
                        // model gets no put here.
                        ASSERT_EQ(A::one(&y, st), nuxStsNoErr);
                        ASSERT_TRUE(bitsEqual(y, m.one())) << "N " << N << " S " << S << " D " << Dl << " op " << op;
                    } else if (kind == 2) {
                        ASSERT_EQ(A::oneVal(v, &y, st), nuxStsNoErr);
                        // OneVal stores its sample before it computes, so the model must do the
                        // put first for the new sample to meet tap 0.
                        m.put(v);
                        ASSERT_TRUE(bitsEqual(y, m.one())) << "N " << N << " S " << S << " D " << Dl << " op " << op;
                    } else if (kind == 3) {
                        // Errors around the kernel's limit and far beyond it.
                        const long long span = op % 3 == 0 ? 70000 : op % 3 == 1 ? 1000 : INT_MAX;
                        // With mu = 32767 an error of 1000 gives a step near 1000, an error near
                        // 70000 gives one beyond 16 bits, and errors up to INT_MAX make mu * e
                        // wrap.
                        const Tap e = randomElems<Tap>(1, rng, double(-span), double(span))[0];
                        ASSERT_EQ(A::update(e, st), nuxStsNoErr);
                        m.update(e);
                    } else if (kind == 4) {
                        // Odd passes set mu just below 1.0 and even passes pick a small value of
                        // either sign, including 0. The new mu holds for later updates and leaves
                        // the taps as they are.
                        m.mu = op % 2 ? 32767 : rng.uniformInt<int>(-100, 100);
                        ASSERT_EQ(A::setMu(st, m.mu), nuxStsNoErr);
                    } else if (kind == 5) {
                        // New taps, or NULL for zeros.
                        const bool none = op % 4 == 0;
                        // The model vector is zero-filled when NULL is passed, so both sides
                        // describe the same taps.
                        m.taps = none ? std::vector<Tap>(std::size_t(N)) : randomElems<Tap>(std::size_t(N), rng, INT_MIN, INT_MAX);
                        ASSERT_EQ(A::setTaps(st, none ? nullptr : m.taps.data()), nuxStsNoErr);
                    } else {
                        // A new line and position: x(d) = v[(k - 1 - d) mod L]; NULL for zeros.
                        const bool none = op % 4 == 0;
                        // This v hides the single sample drawn above. It is the whole new line,
                        // zero-filled when NULL is passed.
                        const std::vector<D> v = none ? std::vector<D>(std::size_t(L)) : randomData<D>(std::size_t(L), rng);
                        const int k = rng.uniformInt<int>(0, L - 1);
                        ASSERT_EQ(A::setDly(st, none ? nullptr : v.data(), k), nuxStsNoErr);
                        // All L samples are replaced by the rule used at the start, so nothing of
                        // the old history may remain in later outputs.
                        for (int d = 0; d < L; ++d) m.x[std::size_t(d)] = v[std::size_t(((k - 1 - d) % L + L) % L)];
                    }
                    std::vector<Tap> t(static_cast<std::size_t>(N));
                    ASSERT_EQ(A::getTaps(st, t.data()), nuxStsNoErr);
                    // The taps are compared after operations that must not touch them as well,
                    // which catches a put or an output that writes into them.
                    ASSERT_TRUE(bitsEqual(t, m.taps)) << "N " << N << " S " << S << " D " << Dl << " op " << op;
                    // The stored array: the caller's last tap first.
                    Tap* stored = nullptr;
                    // The pointer leads into the state's own memory, which the state keeps owning.
                    // The test reads it and does not free it.
                    ASSERT_EQ(A::tapsPointer(st, &stored), nuxStsNoErr);
                    ASSERT_NE(stored, nullptr);
                    for (int i = 0; i < N; ++i)
                        ASSERT_TRUE(bitsEqual(stored[i], m.taps[std::size_t(N - 1 - i)])) << "N " << N << " op " << op << " i " << i;
                }
                // The delay line read back: x(d) = v[(p - 1 - d) mod L].
                std::vector<D> back(static_cast<std::size_t>(L));
                // The position returned need not be the one last set, since puts move it. The
                // check needs just the relation between the line and q.
                int q = -1;
                ASSERT_EQ(A::getDly(st, back.data(), &q), nuxStsNoErr);
                for (int d = 0; d < L; ++d) ASSERT_TRUE(bitsEqual(back[std::size_t(((q - 1 - d) % L + L) % L)], m.x[std::size_t(d)]));
                // GetDlyVal k: x((N-1)*S - k), circularly; k = L as k = 0.
                for (int k = 0; k <= L; ++k) {
                    D got{};
                    ASSERT_EQ(A::dlyVal(st, &got, k), nuxStsNoErr);
                    // k = 0 is the sample under the caller's last tap, and larger k moves toward
                    // newer ones. For N = 2, S = 3 and Dl = 1, L is 7: k = 0 gives x[3], k = 3
                    // gives the newest x[0], and k = 4 wraps to the oldest x[6].
                    const int d = (((N - 1) * S - k) % L + L) % L;
                    ASSERT_TRUE(bitsEqual(got, m.x[std::size_t(d)])) << "k " << k;
                }
                ASSERT_EQ(A::release(st), nuxStsNoErr);
            }
}

TEST(LmsMrForms, WorkedEdgeCases) {
    NuxsFIRLMSMRState32s_16s* st = nullptr;
    const Nux32s taps1[1] = {65535};
    // One tap, spacing 1, no delay and mu 0, so the output depends on nothing but the newest
    // sample and the upper half of the tap.
    ASSERT_EQ(nuxsFIRLMSMRInitAlloc32s_16s(&st, taps1, 1, nullptr, 0, 1, 0, 0), nuxStsNoErr);
    Nux32s y = 9;
    ASSERT_EQ(nuxsFIRLMSMROneVal32s_16s(1000, &y, st), nuxStsNoErr);
    EXPECT_EQ(y, 0);  // the upper half of 65535 is 0
    // The shift keeps the sign, so the upper half of -1 is -1 and not 0, and the sample comes out
    // negated.
    const Nux32s minusOne[1] = {-1};
    ASSERT_EQ(nuxsFIRLMSMRSetTaps32s_16s(st, minusOne), nuxStsNoErr);
    ASSERT_EQ(nuxsFIRLMSMROneVal32s_16s(1000, &y, st), nuxStsNoErr);
    EXPECT_EQ(y, -1000);
    // Steps: mu 1.0 and 0.5 with errors +-1 (halves go upward), and steps
    // beyond the 16-bit kernel ((32767*65536 + 16384) >> 15 is 65534).
    struct Row {
        int mu, e, step;
    } rows[] = {{32768, 1, 1}, {32768, -1, -1}, {16384, 1, 1}, {16384, -1, 0}, {32767, 65536, 65534}, {32767, 65537, 65535}};
    // Each row starts again from a zero tap, so the tap read back is the sample -3 times the step
    // and nothing from the row before.
    for (const Row& r : rows) {
        const Nux32s zero[1] = {0};
        ASSERT_EQ(nuxsFIRLMSMRSetTaps32s_16s(st, zero), nuxStsNoErr);
        ASSERT_EQ(nuxsFIRLMSMRSetMu32s_16s(st, r.mu), nuxStsNoErr);
        // Without a delay the update uses the newest sample, so this put decides the factor -3.
        // The sample is negative and odd, which also shows errors in sign or in the low bits.
        ASSERT_EQ(nuxsFIRLMSMRPutVal32s_16s(-3, st), nuxStsNoErr);
        ASSERT_EQ(nuxsFIRLMSMRUpdateTaps32s_16s(r.e, st), nuxStsNoErr);
        Nux32s t = 0;
        ASSERT_EQ(nuxsFIRLMSMRGetTaps32s_16s(st, &t), nuxStsNoErr);
        EXPECT_EQ(t, -3 * r.step) << "mu " << r.mu << " e " << r.e;
    }
    EXPECT_EQ(nuxsFIRLMSMRFree32s_16s(st), nuxStsNoErr);
    // An output sum beyond the 32-bit range wraps: 2 * (-32768 * -32768) = 2^31.
    const Nux32s low[2] = {-32768 * 65536, -32768 * 65536};
    const Nux16s dly[2] = {-32768, -32768};
    // Both samples are equal, so the position does not matter. Each product is 2^30, and the sum
    // of the two is one more than the largest 32-bit value. This state stays alive until the end
    // of the test.
    ASSERT_EQ(nuxsFIRLMSMRInitAlloc32s_16s(&st, low, 2, dly, 0, 1, 0, 0), nuxStsNoErr);
    ASSERT_EQ(nuxsFIRLMSMROne32s_16s(&y, st), nuxStsNoErr);
    EXPECT_EQ(y, INT_MIN);
    // The taps pointer: the stored array, the caller's last tap first.
    const Nux32s three[3] = {10, 20, 30};
    NuxsFIRLMSMRState32s_16s* st3 = nullptr;
    // Three taps with spacing 2 and delay 1 give L = 3 * 2 + 1 = 7, the length of the lines below.
    ASSERT_EQ(nuxsFIRLMSMRInitAlloc32s_16s(&st3, three, 3, nullptr, 0, 2, 1, 5), nuxStsNoErr);
    Nux32s* stored = nullptr;
    ASSERT_EQ(nuxsFIRLMSMRGetTapsPointer32s_16s(st3, &stored), nuxStsNoErr);
    EXPECT_EQ(stored[0], 30);
    EXPECT_EQ(stored[2], 10);
    // The delay line: NULL zeroes it and sets the position; p = L is refused.
    const Nux16s seven[7] = {1, 2, 3, 4, 5, 6, 7};
    ASSERT_EQ(nuxsFIRLMSMRSetDlyLine32s_16s(st3, seven, 3), nuxStsNoErr);
    // The position is checked even though the line is NULL. The refused call must change nothing,
    // which the next reads confirm: position 3 and the last sample 7 are still there.
    EXPECT_EQ(nuxsFIRLMSMRSetDlyLine32s_16s(st3, nullptr, 7), nuxStsSizeErr);
    Nux16s back[7], v = 0;
    int p = -1;
    ASSERT_EQ(nuxsFIRLMSMRGetDlyLine32s_16s(st3, back, &p), nuxStsNoErr);
    EXPECT_EQ(p, 3);
    EXPECT_EQ(back[6], 7);
    // L = 7 would be accepted, so 8 is the first k out of range.
    EXPECT_EQ(nuxsFIRLMSMRGetDlyVal32s_16s(st3, &v, 8), nuxStsBadArgErr);
    EXPECT_EQ(nuxsFIRLMSMRGetDlyVal32s_16s(st3, &v, -1), nuxStsBadArgErr);
    // The largest valid position, L - 1, together with a zero line.
    ASSERT_EQ(nuxsFIRLMSMRSetDlyLine32s_16s(st3, nullptr, 6), nuxStsNoErr);
    ASSERT_EQ(nuxsFIRLMSMRGetDlyLine32s_16s(st3, back, &p), nuxStsNoErr);
    EXPECT_EQ(p, 6);
    EXPECT_EQ(back[0], 0);
    // Either form through either name of Free.
    EXPECT_EQ(nuxsFIRLMSMRFree32sc_16sc(reinterpret_cast<NuxsFIRLMSMRState32sc_16sc*>(st3)), nuxStsNoErr);
    EXPECT_EQ(nuxsFIRLMSMRFree32s_16s(st), nuxStsNoErr);
}

// A failed allocation of the taps or of the delay line releases what was
// obtained and leaves the caller's pointer NULL, not pointing at the record.
TEST(LmsMrForms, AllocationFailures) {
    // The three budgets make the first, the second and the third allocation fail in turn.
    for (long budget : {0L, 1L, 2L}) {
        // The pointer starts as a marker that is not NULL, so the check below proves that
        // InitAlloc cleared it and did not just leave it alone.
        NuxsFIRLMSMRState32sc_16sc* st = reinterpret_cast<NuxsFIRLMSMRState32sc_16sc*>(0x1000);
        {
            // The block limits the forced failure to the one call, so the check after it runs with
            // normal allocation.
            MallocFailsAfter fail(budget);
            EXPECT_EQ(nuxsFIRLMSMRInitAlloc32sc_16sc(&st, nullptr, 4, nullptr, 0, 2, 3, 0), nuxStsMemAllocErr) << budget;
        }
        EXPECT_EQ(st, nullptr) << budget;
    }
}

TEST(LmsMrForms, StatusesInOrder) {
    NuxsFIRLMSMRState32s_16s* st = nullptr;
    // The other arguments are bad as well, so this fixes that the NULL pointer is reported first.
    EXPECT_EQ(nuxsFIRLMSMRInitAlloc32s_16s(nullptr, nullptr, 0, nullptr, 0, 0, -1, 0), nuxStsNullPtrErr);
    // N, S, D, p: each bad, p = L, and L or its delay line beyond 32 bits.
    const int bad[][4] = {{0, 1, 0, 0}, {1, 0, 0, 0}, {1, 1, -1, 0}, {1, 1, 0, -1}, {2, 3, 1, 7},
                          {65536, 65536, 0, 0}, {INT_MAX, 1, INT_MAX, 0}, {1 << 29, 1, 0, 0}};
    for (const auto& a : bad)
        EXPECT_EQ(nuxsFIRLMSMRInitAlloc32s_16s(&st, nullptr, a[0], nullptr, a[3], a[1], a[2], 0), nuxStsSizeErr)
            << a[0] << " " << a[1] << " " << a[2] << " " << a[3];
    // None of the refused calls may leave a record behind.
    EXPECT_EQ(st, nullptr);

    NuxsFIRLMSMRState32sc_16sc* other = nullptr;
    // A valid state of the complex form, used below to show that the real form's functions
    // recognise it and refuse it.
    ASSERT_EQ(nuxsFIRLMSMRInitAlloc32sc_16sc(&other, nullptr, 2, nullptr, 0, 1, 0, 0), nuxStsNoErr);
    // The same record under the other type, not a second one. Once it is released through either
    // pointer, both are invalid.
    auto* foreign = reinterpret_cast<NuxsFIRLMSMRState32s_16s*>(other);
    Nux32s y = 0, t[2];
    Nux16s v = 0, line[4];
    int p = 0;
    EXPECT_EQ(nuxsFIRLMSMRSetTaps32s_16s(nullptr, t), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRLMSMRSetTaps32s_16s(foreign, t), nuxStsContextMatchErr);
    // Two faults at once: the missing output pointer is reported before the wrong kind of record.
    EXPECT_EQ(nuxsFIRLMSMRGetTaps32s_16s(foreign, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRLMSMRGetTaps32s_16s(foreign, t), nuxStsContextMatchErr);
    // Position 99 is far beyond this state's length of 2, yet the kind of record is reported
    // first. The length can be trusted only after that check.
    EXPECT_EQ(nuxsFIRLMSMRSetDlyLine32s_16s(foreign, line, 99), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsFIRLMSMRGetDlyLine32s_16s(foreign, line, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRLMSMRGetDlyLine32s_16s(foreign, line, &p), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsFIRLMSMRGetDlyVal32s_16s(foreign, nullptr, 0), nuxStsNullPtrErr);
    // The same order for GetDlyVal: the kind of record comes before the range of k.
    EXPECT_EQ(nuxsFIRLMSMRGetDlyVal32s_16s(foreign, &v, 99), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsFIRLMSMRPutVal32s_16s(1, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRLMSMRPutVal32s_16s(1, foreign), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsFIRLMSMROne32s_16s(nullptr, foreign), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRLMSMROne32s_16s(&y, foreign), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsFIRLMSMROneVal32s_16s(1, &y, foreign), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsFIRLMSMRUpdateTaps32s_16s(1, foreign), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsFIRLMSMRSetMu32s_16s(foreign, 1), nuxStsContextMatchErr);
    // Free and GetTapsPointer serve both forms and nothing else.
    Nux32u notLms[16] = {0x46493039u};
    auto* fake = reinterpret_cast<NuxsFIRLMSMRState32s_16s*>(notLms);
    Nux32s* ptr = nullptr;
    EXPECT_EQ(nuxsFIRLMSMRGetTapsPointer32s_16s(nullptr, &ptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRLMSMRGetTapsPointer32s_16s(foreign, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFIRLMSMRGetTapsPointer32s_16s(fake, &ptr), nuxStsContextMatchErr);
    // This call succeeds where GetTaps refused the same record, because it hands out the stored
    // array without working on its elements.
    EXPECT_EQ(nuxsFIRLMSMRGetTapsPointer32s_16s(foreign, &ptr), nuxStsNoErr);
    EXPECT_NE(ptr, nullptr);
    EXPECT_EQ(nuxsFIRLMSMRFree32s_16s(nullptr), nuxStsNoErr);
    // The refusal comes before any release, so the array stays usable.
    EXPECT_EQ(nuxsFIRLMSMRFree32s_16s(fake), nuxStsContextMatchErr);
    // This is the real release of the complex state, which no other call in this test frees.
    EXPECT_EQ(nuxsFIRLMSMRFree32s_16s(foreign), nuxStsNoErr);
}

}  // namespace
