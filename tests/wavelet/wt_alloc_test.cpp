// Creation when memory runs out: every single failing allocation gives -9,
// stores NULL and leaves nothing allocated; so does a history longer than
// the allocator can express, whatever the offset.
#include <climits>

#include "alloc_hooks.h"
#include "wt_test_util.h"

namespace nuxs::test::wt {
namespace {

// Budgets the hooks count down; restored whatever the test does.
struct Budget {
    explicit Budget(long n) { gMallocBudget = n; }
    ~Budget() { gMallocBudget = -1; }
};

// Odd and even tap counts, both kinds of offset ring, one tap (no odd taps
// in the synthesis filter).
const std::pair<Band, Band> kBanks[] = {
    {{{1, 2, 3}, 5}, {{1, 2, 3, 4}, -1}},
    {{{1}, 2}, {{1, 2}, 7}},
};

template <class K>
void failEachAllocation(const Band& lo, const Band& hi) {
    const long before = gLiveBlocks;
    typename K::State* s = nullptr;
    ASSERT_EQ(K::init(&s, lo.h.data(), lo.L(), lo.d, hi.h.data(), hi.L(), hi.d), nuxStsNoErr);
    const long blocks = gLiveBlocks - before;
    ASSERT_GT(blocks, 4);
    ASSERT_EQ(K::release(s), nuxStsNoErr);
    ASSERT_EQ(gLiveBlocks, before) << "Free left blocks behind";
    for (long n = 0; n < blocks; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(blocks) + " fails");
        auto* sentinel = reinterpret_cast<typename K::State*>(std::uintptr_t(0x40));
        s = sentinel;
        NuxStatus st;
        {
            Budget b(n);
            st = K::init(&s, lo.h.data(), lo.L(), lo.d, hi.h.data(), hi.L(), hi.d);
        }
        EXPECT_EQ(st, nuxStsMemAllocErr);
        EXPECT_EQ(s, nullptr);
        EXPECT_EQ(gLiveBlocks, before);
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

// Offsets have no upper bound: a ring of 2 * d (forward) or 2 * (d / 2)
// (inverse) floats beyond the allocator is a failed allocation (the hooks
// also refuse requests that a test must not commit), never a wrapped size.
TEST(WTInitAlloc, OffsetsBeyondTheAllocatorGiveMinus9) {
    const std::vector<float> taps = {1, 2, 3};
    for (int d : {INT_MAX, INT_MAX - 1, 1 << 30, (1 << 30) + 1, 1 << 29}) {
        SCOPED_TRACE(d);
        const long before = gLiveBlocks;
        NuxsWTFwdState_32f* f = reinterpret_cast<NuxsWTFwdState_32f*>(std::uintptr_t(0x40));
        EXPECT_EQ(nuxsWTFwdInitAlloc_32f(&f, taps.data(), 3, 0, taps.data(), 3, d), nuxStsMemAllocErr);
        EXPECT_EQ(f, nullptr);
        NuxsWTInvState_32f16s* i = reinterpret_cast<NuxsWTInvState_32f16s*>(std::uintptr_t(0x40));
        EXPECT_EQ(nuxsWTInvInitAlloc_32f16s(&i, taps.data(), 3, d, taps.data(), 3, 0), nuxStsMemAllocErr);
        EXPECT_EQ(i, nullptr);
        EXPECT_EQ(gLiveBlocks, before);
    }
}

}  // namespace
}  // namespace nuxs::test::wt
