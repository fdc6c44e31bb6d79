// Creation when memory runs out: every single failing allocation gives -9,
// stores NULL and leaves nothing allocated; so does a history longer than
// the allocator can express, whatever the offset.
#include <atomic>
#include <climits>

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
// (synthesis) floats beyond what the allocator can express is a failed
// allocation, never a wrapped size.  (On x86_64 every synthesis ring the
// allocator can express is one that malloc may grant: no such case there.)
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

}  // namespace
}  // namespace nuxs::test::wt
