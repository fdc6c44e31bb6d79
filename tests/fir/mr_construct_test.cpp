// Construction of multi-rate states: the choice of algorithm, the fields and
// the size query against their formulas, the phase tables of the worked
// examples, MRInit in caller memory at every alignment, the argument checks,
// sizes beyond 2^31 - 1 and allocation failures.
#include <climits>

#include "fir_test_util.h"

using namespace nuxs::test::fir;

namespace {

constexpr long long kHeader = sizeof(void*) == 4 ? 112 : 160;

long long r16(long long x) { return (x + 15) & ~15LL; }

// What a state of L taps, factors U and D must hold, from the formulas of
// the family written out here (e: bytes per tap; wide: 64f or 64fc taps).
struct Expected {
    int algorithm;  // 0 for complex taps
    long long M, W, P, S, F, size;
};

Expected expected(bool complex, bool wide, long long L, long long U, long long D) {
    Expected x{};
    const long long e = complex ? (wide ? 16 : 8) : (wide ? 8 : 4);
    const long long n = 3 * D + L;
    if (!complex) {
        if (wide) {
            const double r = double(L) / double(n);
            x.algorithm = U == 1 ? (r > 0.5 ? 1 : 2) : (r > 0.3 ? 1 : 3);
        } else {
            const float r = float(L) / float(n);
            x.algorithm = U == 1 ? (r > 0.5f ? 1 : 2) : (double(r) > 0.3 ? 1 : 3);
        }
    }
    x.M = (L + U - 1) / U;
    x.W = (L + 3 * D + U - 1) / U * U;
    x.P = x.algorithm == 1 ? x.W / U : complex ? x.M + (x.M & 1) : x.M;
    const long long W2 = std::max(x.W, U * x.P);
    const long long Q = x.algorithm == 1 ? x.W / U : x.M, C = (x.M + D - 1) / D, C4 = (C + 3) / 4 * 4;
    long long t = 4 * D;
    while (t <= Q) t += 4 * D;
    x.S = t + 1 + (C4 - C) * D;
    x.F = C4 * U;
    const long long A = r16(L * e), E = r16((x.M + x.S + 1) * e);
    const long long Z0 = complex ? (wide ? 65536 : 32768) : (wide ? 32768 : 16384);
    if (complex)
        x.size = kHeader + (wide ? 15 : 16) + A + 8 * W2 * e + r16(4 * (4 * U + 1)) + E + std::max(32 * W2, Z0);
    else if (x.algorithm == 1)
        x.size = kHeader + 16 + A + 4 * x.W * e + r16(4 * (U + 1)) + E + std::max(4 * x.W * e, Z0);
    else
        x.size = kHeader + (wide ? 15 : 16) + A + 4 * x.W * e + r16(4 * (4 * U + 1)) + E + std::max(32 * x.W, Z0);
    return x;
}

template <class P>
class FirMrConstruct : public ::testing::Test {};
TYPED_TEST_SUITE(FirMrConstruct, AllPairs);

// The fields and the size query of states across the algorithms, with the
// choice at r = 0.5 (U = 1) and r = 0.3 (U > 1) where the precision of the
// taps decides; U = D = 1 of real taps is a single-rate state of the pair.
TYPED_TEST(FirMrConstruct, FieldsAndSizesFollowTheFormulas) {
    using P = TypeParam;
    using Tp = typename P::Taps;
    constexpr bool complex = isComplex<Tp>(), wide = std::is_same_v<PartOf<Tp>, Nux64f>;
    struct Row {
        int L, U, D;
    } rows[] = {{6, 1, 2},  {7, 1, 2},  {9, 2, 7},   {1, 3, 1},  {7, 3, 2},   {4, 3, 4},  {4, 1, 3},
                {21, 3, 20}, {100, 5, 3}, {1, 1, 1}, {64, 1, 1}, {5000, 2, 1}, {3, 7, 9}};
    for (const Row& r : rows) {
        int size = -1;
        ASSERT_EQ(P::mrSize(r.L, r.U, r.D, &size), nuxStsNoErr);
        const std::vector<Tp> taps = randomVec<Tp>(std::size_t(r.L), 1);
        typename P::St* st = nullptr;
        ASSERT_EQ(P::mrInitAlloc(&st, taps.data(), r.L, r.U, r.U - 1, r.D, r.D / 2, nullptr), nuxStsNoErr);
        const State* s = rec(st);
        if (!complex && r.U == 1 && r.D == 1) {
            int single = 0;
            ASSERT_EQ(P::size(r.L, &single), nuxStsNoErr);
            EXPECT_EQ(size, single);
            EXPECT_EQ(s->id, P::idSingle);
            EXPECT_EQ(s->fftLen, r.L == 64 ? 256 : -1) << "L " << r.L;
        } else {
            const Expected x = expected(complex, wide, r.L, r.U, r.D);
            EXPECT_EQ(size, x.size) << "L " << r.L << " U " << r.U << " D " << r.D;
            EXPECT_EQ(s->id, P::idMulti);
            if (!complex) {
                EXPECT_EQ(s->mrAlgorithm, x.algorithm) << "L " << r.L << " U " << r.U << " D " << r.D;
            }
            EXPECT_EQ(s->tapsLen, r.L);
            EXPECT_EQ(s->upFactor, r.U);
            EXPECT_EQ(s->downFactor, r.D);
            EXPECT_EQ(s->upPhase, r.U - 1);
            EXPECT_EQ(s->downPhase, r.D / 2);
            EXPECT_EQ(s->dlyLen, x.M);
            EXPECT_EQ(s->phaseLen, x.P);
            EXPECT_EQ(s->stageLen, x.S) << "L " << r.L << " U " << r.U << " D " << r.D;
            EXPECT_EQ(s->firstOutLen, x.F);
            EXPECT_EQ(s->fftLen, -1);
            EXPECT_EQ(s->pFFTSpec, nullptr);
            EXPECT_EQ(s->isAllocated, 1);
        }
        ASSERT_EQ(P::release(st), nuxStsNoErr);
    }
    // 9 taps, U 2, D 7: r = 0.3 exactly, above the double 0.3 in single precision only.
    typename P::St* st = nullptr;
    const std::vector<Tp> taps = randomVec<Tp>(9, 2);
    ASSERT_EQ(P::mrInitAlloc(&st, taps.data(), 9, 2, 0, 7, 0, nullptr), nuxStsNoErr);
    if (!complex) {
        EXPECT_EQ(rec(st)->mrAlgorithm, wide ? 3 : 1);
    }
    ASSERT_EQ(P::release(st), nuxStsNoErr);
}

// The tables of the worked examples, taps h[k] = k + 1.
template <class T>
std::vector<T> countingTaps(int L) {
    std::vector<T> h;
    for (int k = 0; k < L; ++k) h.push_back(T(k + 1));
    return h;
}

template <class Tp>
class FirMrTables : public ::testing::Test {};
using RealTaps = ::testing::Types<Nux32f, Nux64f>;
TYPED_TEST_SUITE(FirMrTables, RealTaps);

// Direct polyphase, L 7, U 3, D 2, phases 1 and 1: increments 1, 3, 3, 1 and
// three phases of five 4-tuples (0 stands for no tap).
TYPED_TEST(FirMrTables, DirectPolyphaseExample) {
    using Tp = TypeParam;
    using A = PairApi<Tp, Tp>;
    const std::vector<Tp> h = countingTaps<Tp>(7);
    typename A::St* st = nullptr;
    ASSERT_EQ(A::mrInitAlloc(&st, h.data(), 7, 3, 1, 2, 1, nullptr), nuxStsNoErr);
    const State* s = rec(st);
    ASSERT_EQ(s->mrAlgorithm, 1);
    ASSERT_EQ(s->phaseLen, 5);
    EXPECT_EQ(std::vector<Nux32s>(s->pPhaseIdx, s->pPhaseIdx + 4), (std::vector<Nux32s>{1, 3, 3, 1}));
    // tk is tap k, written k + 1; 0 is no tap.
    const int tuples[3][5][4] = {
        {{7, 0, 0, 0}, {4, 6, 0, 0}, {1, 3, 5, 7}, {0, 0, 2, 4}, {0, 0, 0, 1}},
        {{6, 0, 0, 0}, {3, 5, 7, 0}, {0, 2, 4, 6}, {0, 0, 1, 3}, {0, 0, 0, 0}},
        {{5, 7, 0, 0}, {2, 4, 6, 0}, {0, 1, 3, 5}, {0, 0, 0, 2}, {0, 0, 0, 0}},
    };
    const Tp* rep = static_cast<const Tp*>(s->pTapsRep);
    for (int g = 0; g < 3; ++g)
        for (int j = 0; j < 5; ++j)
            for (int c = 0; c < 4; ++c) EXPECT_EQ(rep[20 * g + 4 * j + c], Tp(tuples[g][j][c])) << g << " " << j << " " << c;
    ASSERT_EQ(A::release(st), nuxStsNoErr);
}

// Index table, L 4, U 3, D 4, phases 2 and 1; decimation, L 4, D 3, phase 2.
TYPED_TEST(FirMrTables, IndexTableAndDecimationExamples) {
    using Tp = TypeParam;
    using A = PairApi<Tp, Tp>;
    const std::vector<Tp> h = countingTaps<Tp>(4);
    typename A::St* st = nullptr;
    ASSERT_EQ(A::mrInitAlloc(&st, h.data(), 4, 3, 2, 4, 1, nullptr), nuxStsNoErr);
    const State* s = rec(st);
    ASSERT_EQ(s->mrAlgorithm, 3);
    ASSERT_EQ(s->dlyLen, 2);
    EXPECT_EQ(std::vector<Nux32s>(s->pPhaseIdx, s->pPhaseIdx + 13),
              (std::vector<Nux32s>{1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 16, 16}));
    const int rows[3][2] = {{3, 0}, {4, 1}, {2, 0}};  // (t2, 0), (t3, t0), (t1, 0), over and over
    const Tp* rep = static_cast<const Tp*>(s->pTapsRep);
    for (int r = 0; r < 12; ++r)
        for (int i = 0; i < 2; ++i) EXPECT_EQ(rep[2 * r + i], Tp(rows[r % 3][i])) << "row " << r;
    ASSERT_EQ(A::release(st), nuxStsNoErr);

    ASSERT_EQ(A::mrInitAlloc(&st, h.data(), 4, 1, 0, 3, 2, nullptr), nuxStsNoErr);
    s = rec(st);
    ASSERT_EQ(s->mrAlgorithm, 2);
    EXPECT_EQ(std::vector<Nux32s>(s->pPhaseIdx, s->pPhaseIdx + 5), (std::vector<Nux32s>{3, 6, 9, 12, 12}));
    rep = static_cast<const Tp*>(s->pTapsRep);
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(rep[4 * r + i], Tp(4 - i)) << "row " << r;
    ASSERT_EQ(A::release(st), nuxStsNoErr);
}

// Complex rows: the index-table rows padded to an even length, each tap as
// (re, -im) and, after the 4U rows, as (im, re); byte increments of the data
// element (one tap, U = D = 1: 1, 1, 1, 1, 0 elements).
template <class P>
class FirMrComplexTables : public ::testing::Test {};
using ComplexRates = ::testing::Types<Pair<Nux32fc, Nux32fc>, Pair<Nux32fc, Nux16sc>, Pair<Nux64fc, Nux64fc>,
                                      Pair<Nux64fc, Nux32fc>, Pair<Nux64fc, Nux32sc>, Pair<Nux64fc, Nux16sc>>;
TYPED_TEST_SUITE(FirMrComplexTables, ComplexRates);

TYPED_TEST(FirMrComplexTables, RowsAndByteIncrements) {
    using P = TypeParam;
    using Tp = typename P::Taps;
    const int e = int(sizeof(typename P::Data));
    typename P::St* st = nullptr;
    const Tp one = fromL<Tp>(CL(2, 3));
    ASSERT_EQ(P::mrInitAlloc(&st, &one, 1, 1, 0, 1, 0, nullptr), nuxStsNoErr);
    const State* s = rec(st);
    ASSERT_EQ(s->phaseLen, 2);
    EXPECT_EQ(std::vector<Nux32s>(s->pPhaseIdx, s->pPhaseIdx + 5), (std::vector<Nux32s>{e, e, e, e, 0}));
    ASSERT_EQ(P::release(st), nuxStsNoErr);

    // L 4, U 3, D 4, phases 2 and 1, as the real index-table example.
    std::vector<Tp> h;
    for (int k = 0; k < 4; ++k) h.push_back(fromL<Tp>(CL(k + 1, 10 * (k + 1))));
    ASSERT_EQ(P::mrInitAlloc(&st, h.data(), 4, 3, 2, 4, 1, nullptr), nuxStsNoErr);
    s = rec(st);
    const std::vector<Nux32s> starts = {1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 16};
    std::vector<Nux32s> b = {starts[0] * e};
    for (int r = 1; r < 12; ++r) b.push_back((starts[r] - starts[r - 1]) * e);
    b.push_back((16 - 16) * e);
    EXPECT_EQ(std::vector<Nux32s>(s->pPhaseIdx, s->pPhaseIdx + 13), b);
    const int rows[3][2] = {{3, 0}, {4, 1}, {2, 0}};
    const Tp* rep = static_cast<const Tp*>(s->pTapsRep);
    for (int r = 0; r < 12; ++r)
        for (int i = 0; i < 2; ++i) {
            const int k = rows[r % 3][i];
            const CL first = toL(rep[2 * r + i]), second = toL(rep[24 + 2 * r + i]);
            EXPECT_EQ(first, CL(k, -10 * k)) << "row " << r;
            EXPECT_EQ(second, CL(10 * k, k)) << "row " << r;
        }
    ASSERT_EQ(P::release(st), nuxStsNoErr);
}

int gSentinel;

// Checks in order, nothing written on a failure: pointers, tapsLen,
// upFactor then downFactor, upPhase then downPhase (the size query has no
// phases).
TYPED_TEST(FirMrConstruct, ArgumentChecksInOrder) {
    using P = TypeParam;
    using Tp = typename P::Taps;
    const std::vector<Tp> taps = randomVec<Tp>(4, 3);
    const Tp* t = taps.data();
    auto* const sentinel = reinterpret_cast<typename P::St*>(&gSentinel);
    typename P::St* p = sentinel;
    Buffer<Nux8u> mem(4096, 1);
    mem.fillPattern();
    Nux8u* b = mem.data();
    struct Row {
        typename P::St** pp;
        const Tp* taps;
        int L, U, Pu, D, Pd;
        Nux8u* buf;
        NuxStatus want;
    } rows[] = {
        {nullptr, t, 4, 2, 0, 1, 0, b, nuxStsNullPtrErr},
        {&p, nullptr, 0, 0, -1, 0, -1, b, nuxStsNullPtrErr},
        {&p, t, 0, 0, -1, 1, 0, b, nuxStsFIRLenErr},
        {&p, t, INT_MIN, 1, 0, 1, 0, b, nuxStsFIRLenErr},
        {&p, t, 4, 0, -1, 1, 0, b, nuxStsFIRMRFactorErr},
        {&p, t, 4, 2, 0, 0, -1, b, nuxStsFIRMRFactorErr},
        {&p, t, 4, INT_MIN, 0, 1, 0, b, nuxStsFIRMRFactorErr},
        {&p, t, 4, 2, 2, 1, 0, b, nuxStsFIRMRPhaseErr},
        {&p, t, 4, 2, -1, 3, 5, b, nuxStsFIRMRPhaseErr},
        {&p, t, 4, 2, 1, 3, 3, b, nuxStsFIRMRPhaseErr},
        {&p, t, 4, 2, 1, 3, INT_MIN, b, nuxStsFIRMRPhaseErr},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(P::mrInitAlloc(r.pp, r.taps, r.L, r.U, r.Pu, r.D, r.Pd, nullptr), r.want) << r.L << " " << r.U << " " << r.Pu;
        EXPECT_EQ(P::mrInit(r.pp, r.taps, r.L, r.U, r.Pu, r.D, r.Pd, nullptr, r.buf), r.want) << r.L << " " << r.U;
        EXPECT_EQ(p, sentinel);
    }
    EXPECT_EQ(P::mrInit(&p, t, 4, 2, 0, 1, 0, nullptr, nullptr), nuxStsNullPtrErr);
    EXPECT_TRUE(mem.untouched());
    int size = -1;
    EXPECT_EQ(P::mrSize(0, 0, 0, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(P::mrSize(0, 0, 0, &size), nuxStsFIRLenErr);
    EXPECT_EQ(P::mrSize(4, 0, 1, &size), nuxStsFIRMRFactorErr);
    EXPECT_EQ(P::mrSize(4, 2, 0, &size), nuxStsFIRMRFactorErr);
    EXPECT_EQ(size, -1);
}

// Sizes are formed in 64 bits: the largest down factor whose size fits a
// signed 32-bit count gets it, the next -9 from the size query, MRInit and
// MRInitAlloc, with nothing written (a real MRInitAlloc keeps *ppState here).
TYPED_TEST(FirMrConstruct, SizesBeyondTheCountAreRefused) {
    using P = TypeParam;
    using Tp = typename P::Taps;
    constexpr bool complex = isComplex<Tp>(), wide = std::is_same_v<PartOf<Tp>, Nux64f>;
    long long lo = 1, hi = 1LL << 30;  // expected(lo) fits, expected(hi) does not
    while (hi - lo > 1) {
        const long long mid = (lo + hi) / 2;
        (expected(complex, wide, 1, 2, mid).size <= INT_MAX ? lo : hi) = mid;
    }
    int size = -1;
    ASSERT_EQ(P::mrSize(1, 2, int(lo), &size), nuxStsNoErr);
    EXPECT_EQ(size, expected(complex, wide, 1, 2, lo).size);
    size = -1;
    EXPECT_EQ(P::mrSize(1, 2, int(hi), &size), nuxStsMemAllocErr);
    EXPECT_EQ(P::mrSize(INT_MAX, INT_MAX, INT_MAX, &size), nuxStsMemAllocErr);
    EXPECT_EQ(P::mrSize(1, 1, INT_MAX, &size), nuxStsMemAllocErr);
    EXPECT_EQ(size, -1);
    const Tp taps[2] = {};
    auto* const sentinel = reinterpret_cast<typename P::St*>(&gSentinel);
    typename P::St* p = sentinel;
    EXPECT_EQ(P::mrInitAlloc(&p, taps, 1, 2, 0, int(hi), 0, nullptr), nuxStsMemAllocErr);
    EXPECT_EQ(P::mrInitAlloc(&p, taps, 1 << 30, 1 << 29, 0, INT_MAX, 0, nullptr), nuxStsMemAllocErr);
    EXPECT_EQ(p, sentinel);
    Buffer<Nux8u> mem(256, 0);
    mem.fillPattern();
    EXPECT_EQ(P::mrInit(&p, taps, 1, 2, 0, int(hi), 0, nullptr, mem.data()), nuxStsMemAllocErr);
    EXPECT_EQ(p, sentinel);
    EXPECT_TRUE(mem.untouched());
}

// Without memory: -9; real taps store NULL through ppState, complex taps
// leave it as it was.
TYPED_TEST(FirMrConstruct, AllocationFailure) {
    using P = TypeParam;
    using Tp = typename P::Taps;
    const std::vector<Tp> taps = randomVec<Tp>(20, 4);
    auto* const sentinel = reinterpret_cast<typename P::St*>(&gSentinel);
    typename P::St* p = sentinel;
    {
        AllocationsLeft none(0);
        EXPECT_EQ(P::mrInitAlloc(&p, taps.data(), 20, 3, 1, 2, 0, nullptr), nuxStsMemAllocErr);
    }
    EXPECT_EQ(p, isComplex<Tp>() ? sentinel : nullptr);
}

// MRInit in a block of exactly the queried size at every byte offset: the
// state starts at the first 16-byte boundary, and filtering (out of place,
// in place through the scratch), the setters and the delay line stay inside
// the block; a long filter whose tables need a larger scratch as well.
TYPED_TEST(FirMrConstruct, InitStaysInsideTheQueriedSize) {
    using P = TypeParam;
    using Tp = typename P::Taps;
    using D = typename P::Data;
    struct Row {
        int L, U, D;
    } rows[] = {{7, 3, 2}, {30, 1, 3}, {5000, 2, 1}};
    for (const Row& r : rows)
        for (std::size_t off = 0; off < 16; off += r.L > 100 ? 5 : 1) {
            int size = 0;
            ASSERT_EQ(P::mrSize(r.L, r.U, r.D, &size), nuxStsNoErr);
            Buffer<Nux8u> mem(static_cast<std::size_t>(size), off);
            const std::vector<Tp> taps = randomVec<Tp>(std::size_t(r.L), 5);
            typename P::St* st = nullptr;
            ASSERT_EQ(P::mrInit(&st, taps.data(), r.L, r.U, 0, r.D, r.D - 1, nullptr, mem.data()), nuxStsNoErr);
            EXPECT_EQ(std::uintptr_t(st), (std::uintptr_t(mem.data()) + 15) & ~std::uintptr_t(15));
            EXPECT_EQ(rec(st)->isAllocated, 0);
            for (int n : {1, 3000}) {
                const std::vector<D> x = randomVec<D>(std::size_t(n) * r.D, 6);
                std::vector<D> y(std::size_t(n) * std::max(r.U, r.D));
                ASSERT_EQ(P::filter(x.data(), y.data(), n, st, 1), nuxStsNoErr);
                std::copy(x.begin(), x.end(), y.begin());
                ASSERT_EQ(P::filterI(y.data(), n, st, 1), nuxStsNoErr);
            }
            ASSERT_EQ(P::setTaps(taps.data(), st), nuxStsNoErr);
            ASSERT_EQ(P::setDly(st, nullptr), nuxStsNoErr);
            EXPECT_TRUE(mem.guardsIntact()) << "L " << r.L << " offset " << off;
            EXPECT_EQ(P::release(st), nuxStsNoErr);
        }
}

}  // namespace
