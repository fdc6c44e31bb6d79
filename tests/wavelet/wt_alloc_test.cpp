// Creation when memory runs out: every single failing allocation gives -9,
// stores NULL and leaves nothing allocated; a band with an array beyond
// 2^31 - 1 bytes gives -9 and NULL before anything is allocated.
#include <algorithm>
#include <atomic>
#include <climits>
#include <string>
#include <vector>

#include "support/alloc_fail.h"
#include "wt_test_util.h"

namespace nuxs::test::wt {

extern std::atomic<long> gFrees;  // free_count.cpp

namespace {

// Blocks a call obtained and did not give back: under a budget of n
// allocations, those that succeeded are what the budget lost.
class BlockCount {
public:
    explicit BlockCount(long budget) : fails_(budget), budget_(budget), frees_(gFrees) {}
    long obtained() const { return budget_ - std::max(0L, gMallocBudget.load()); }
    long kept() const { return obtained() - (gFrees - frees_); }

private:
    MallocFailsAfter fails_;
    long budget_, frees_;
};

// Odd and even tap counts, both kinds of offset ring, one tap (no odd taps
// in the synthesis filter).
const std::pair<Band, Band> kBanks[] = {
    {{{1, 2, 3}, 5}, {{1, 2, 3, 4}, -1}},
    {{{1}, 2}, {{1, 2}, 7}},
};

// Allocation n of a creation fails, for every n until one creation succeeds.
template <class K>
void failEachAllocation(const Band& lo, const Band& hi) {
    for (long n = 0;; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        typename K::State* s = reinterpret_cast<typename K::State*>(std::uintptr_t(0x40));
        long obtained = 0, kept = 0;
        NuxStatus st;
        {
            const BlockCount count(n);
            st = K::init(&s, lo.h.data(), lo.L(), lo.d, hi.h.data(), hi.L(), hi.d);
            obtained = count.obtained();
            kept = count.kept();
        }
        if (st == nuxStsNoErr) {
            ASSERT_GT(n, 4);  // record, channels, filters, FIR objects, rings, taps
            const long frees = gFrees;
            ASSERT_EQ(K::release(s), nuxStsNoErr);
            EXPECT_EQ(gFrees - frees, kept) << "Free left blocks behind";
            return;
        }
        EXPECT_EQ(st, nuxStsMemAllocErr);
        EXPECT_EQ(s, nullptr);
        EXPECT_EQ(obtained, n);
        EXPECT_EQ(kept, 0) << "a failed creation left blocks behind";
    }
}

TEST(WTInitAlloc, EveryFailedAllocationGivesMinus9AndLeavesNothing) {
    for (const auto& [lo, hi] : kBanks) {
        forEachKind<Fwd>([&](auto k) {
            SCOPED_TRACE(decltype(k)::name);
            failEachAllocation<decltype(k)>(lo, hi);
        });
        forEachKind<Inv>([&](auto k) {
            SCOPED_TRACE(decltype(k)::name);
            failEachAllocation<decltype(k)>(lo, hi);
        });
    }
}

// Offsets have no upper bound: a ring of 2 * d (analysis) or 2 * (d / 2)
// (synthesis) floats far beyond what the allocator can express is -9, never
// a wrapped size.  (The exact limits are checked below.)
TEST(WTInitAlloc, OffsetsBeyondTheAllocatorGiveMinus9) {
    const std::vector<float> taps = {1, 2, 3};
    std::vector<int> fwd = {INT_MAX, INT_MAX - 1, 1 << 30, (1 << 30) + 1}, inv;
    if (sizeof(void*) == 4) {
        fwd.push_back(1 << 29);  // 4 GiB of floats
        inv = {INT_MAX, 1 << 30};
    }
    for (int d : fwd) {
        SCOPED_TRACE(d);
        const BlockCount count(1000);
        NuxsWTFwdState_32f* f = reinterpret_cast<NuxsWTFwdState_32f*>(std::uintptr_t(0x40));
        const NuxStatus st = nuxsWTFwdInitAlloc_32f(&f, taps.data(), 3, 0, taps.data(), 3, d);
        EXPECT_EQ(count.kept(), 0);
        EXPECT_EQ(st, nuxStsMemAllocErr);
        EXPECT_EQ(f, nullptr);
    }
    for (int d : inv) {
        SCOPED_TRACE(d);
        const BlockCount count(1000);
        NuxsWTInvState_32f16s* i = reinterpret_cast<NuxsWTInvState_32f16s*>(std::uintptr_t(0x40));
        const NuxStatus st = nuxsWTInvInitAlloc_32f16s(&i, taps.data(), 3, d, taps.data(), 3, 0);
        EXPECT_EQ(count.kept(), 0);
        EXPECT_EQ(st, nuxStsMemAllocErr);
        EXPECT_EQ(i, nullptr);
    }
}

// ---- the byte limit of every array -------------------------------------------

// Floats in 2^31 - 1 bytes, the largest block any array of a state may take.
constexpr long long kMaxFloats = 0x7FFFFFFF / 4;

// The float counts of the arrays one band of tap count L and offset d owns,
// from the layout of the band records: analysis FIR taps, pair table, ring,
// reversed taps, offset ring; synthesis FIR taps, tap table, even taps, odd
// taps, ring, offset ring.
std::vector<long long> bandFloats(bool fwd, long long L, long long d) {
    const long long ne = (L + 1) / 2, no = L / 2;
    if (fwd) return {L, 4 * ne, 2 * L, L, d >= 1 ? 2 * d : 0};
    const long long q = d / 2;  // toward zero, as the synthesis offset ring
    return {L, 8 * ne, ne, no, 2 * ne, q >= 1 ? 2 * q : 0};
}

bool bandFits(bool fwd, long long L, long long d) {
    const std::vector<long long> a = bandFloats(fwd, L, d);
    return std::all_of(a.begin(), a.end(), [](long long n) { return n <= kMaxFloats; });
}

// The largest v in [1, INT_MAX] with fits(v), for fits true at 1 and
// monotone.
template <class F>
int largestFitting(F fits) {
    long long lo = 1, hi = INT_MAX;  // fits(lo) holds; past hi nothing is asked
    while (lo < hi) {
        const long long mid = lo + (hi - lo + 1) / 2;
        if (fits(mid)) lo = mid;
        else hi = mid - 1;
    }
    return int(lo);
}

struct Limits {
    int L, d;  // the largest tap count (offset 0) and offset (4 taps) accepted
};

template <template <class> class Dir>
Limits limitsOf() {
    constexpr bool fwd = isFwd<Dir>();
    return {largestFitting([](long long L) { return bandFits(fwd, L, 0); }),
            largestFitting([](long long d) { return bandFits(fwd, 4, d); })};
}

// One creation under a budget of no allocation at all: its status, whether
// NULL was stored, and the mallocs it tried.
struct Outcome {
    NuxStatus st;
    bool nulled;
    long attempts;
};

template <class K>
Outcome createWithoutMemory(int lenLow, int offsLow, int lenHigh, int offsHigh) {
    // Four taps stand for any tap count: the taps are read only once the
    // arrays they go to were allocated, and here no allocation succeeds.
    static const float taps[4] = {1, 2, 3, 4};
    typename K::State* s = reinterpret_cast<typename K::State*>(std::uintptr_t(0x40));
    NuxStatus st = -1;
    const MallocFailsAfter none(0);
    const long attempts =
        mallocAttemptsOf([&] { st = K::init(&s, taps, lenLow, offsLow, taps, lenHigh, offsHigh); });
    return {st, s == nullptr, attempts};
}

// At the limit of each band's largest arrays a creation goes on to allocate
// (and fails here, at its first block, without granting 2 GiB); one past it
// is refused with -9 and NULL before any malloc.
template <class K>
void checkByteLimits(const Limits& lim) {
    struct Case {
        const char* what;
        int L, d;
        bool tried;
    };
    const Case cases[] = {
        {"largest tap count", lim.L, 0, true},
        {"tap count past the limit", lim.L + 1, 0, false},
        {"largest offset", 4, lim.d, true},
        {"offset past the limit", 4, lim.d + 1, false},
    };
    for (const Case& c : cases) {
        for (const bool low : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (low ? ", low band" : ", high band") + ": L = " + std::to_string(c.L) +
                         ", d = " + std::to_string(c.d));
            const Outcome r = low ? createWithoutMemory<K>(c.L, c.d, 4, 0) : createWithoutMemory<K>(4, 0, c.L, c.d);
            EXPECT_EQ(r.st, nuxStsMemAllocErr);
            EXPECT_TRUE(r.nulled);
            if (c.tried) {
                EXPECT_GE(r.attempts, 1) << "refused a size that fits";
            } else {
                EXPECT_EQ(r.attempts, 0) << "allocated before refusing the size";
            }
        }
    }
}

TEST(WTInitAlloc, ArraysPastTheByteLimitAreRefusedBeforeAnyAllocation) {
    // The limits as worked out by hand: the pair table of 4 * ceil(L/2)
    // floats and the ring of 2d floats (analysis), the tap table of
    // 8 * ceil(L/2) floats and the ring of 2 * (d/2) floats (synthesis).
    ASSERT_EQ(limitsOf<Fwd>().L, 268435454);
    ASSERT_EQ(limitsOf<Fwd>().d, 268435455);
    ASSERT_EQ(limitsOf<Inv>().L, 134217726);
    ASSERT_EQ(limitsOf<Inv>().d, 536870911);
    forEachKind<Fwd>([&](auto k) {
        SCOPED_TRACE(decltype(k)::name);
        checkByteLimits<decltype(k)>(limitsOf<Fwd>());
    });
    forEachKind<Inv>([&](auto k) {
        SCOPED_TRACE(decltype(k)::name);
        checkByteLimits<decltype(k)>(limitsOf<Inv>());
    });
}

}  // namespace
}  // namespace nuxs::test::wt
