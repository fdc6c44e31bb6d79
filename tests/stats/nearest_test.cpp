// Nearest entries of a sorted table.
#include "stats/stats_test.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::stats;

// For a non-decreasing table: T[0] at or below it, T[n-1] at or above it,
// else the last entry at or below v against the next one, the lower on a tie.
int nearestRef(const std::vector<Nux16u>& t, Nux16u v) {
    const int n = int(t.size());
    // Tested before the upper end, so a table of equal entries answers 0 for its own value: {5, 5,
    // 5} gives index 0 for 5 but index 2 for 6.
    if (n == 1 || v <= t[0]) return 0;
    if (v >= t[n - 1]) return n - 1;
    // Here t[0] < v < t[n - 1], so lo lies in 0..n-2 and lo + 1 is a valid index. Among repeats
    // upper_bound passes the whole run: in {1, 3, 3, 3, 9}, v = 3 gives 4 - 1 = 3.
    const int lo = int(std::upper_bound(t.begin(), t.end(), v) - t.begin()) - 1;
    // Both differences are computed as int and are not negative. In {10, 20}, 15 ties at 5 and
    // keeps index 0, while 16 compares 6 with 4 and takes index 1.
    return v - t[lo] <= t[lo + 1] - v ? lo : lo + 1;
}

TEST(FindNearest, ArgumentChecks) {
    Nux16u table[3] = {1, 5, 9}, src[2] = {4, 6}, val = 7, vals[2] = {7, 7};
    int idx = 9, idxs[2] = {9, 9};
    EXPECT_EQ(nuxsFindNearestOne_16u(3, nullptr, &idx, table, 3), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFindNearestOne_16u(3, &val, nullptr, table, 3), nuxStsNullPtrErr);
    // Null table and zero length together: the null pointer must be the error reported.
    EXPECT_EQ(nuxsFindNearestOne_16u(3, &val, &idx, nullptr, 0), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFindNearestOne_16u(3, &val, &idx, table, 0), nuxStsSizeErr);
    const Nux16u* s[2] = {src, nullptr};
    Nux16u* o[2] = {vals, nullptr};
    int* oi[2] = {idxs, nullptr};
    const Nux16u* t[2] = {table, nullptr};
    // Each bit of m replaces one pointer by null, so 1..15 covers every non-empty combination; m =
    // 5 nulls the source and the index output.
    for (int m = 1; m < 16; ++m) {
        EXPECT_EQ(nuxsFindNearest_16u(s[m & 1], o[(m >> 1) & 1], oi[(m >> 2) & 1], 2, t[(m >> 3) & 1], 3), nuxStsNullPtrErr);
        EXPECT_EQ(nuxsFindNearest_16u(s[m & 1], o[(m >> 1) & 1], oi[(m >> 2) & 1], 0, t[(m >> 3) & 1], 0), nuxStsNullPtrErr);
    }
    EXPECT_EQ(nuxsFindNearest_16u(src, vals, idxs, 0, table, 3), nuxStsSizeErr);
    EXPECT_EQ(nuxsFindNearest_16u(src, vals, idxs, 2, table, 0), nuxStsSizeErr);
    // The outputs still hold their starting 7 and 9, so a rejected call must not write to them.
    EXPECT_EQ(val, 7);
    EXPECT_EQ(idx, 9);
    EXPECT_EQ(vals[0], 7);
    EXPECT_EQ(idxs[1], 9);
}

TEST(FindNearest, WorkedCases) {
    struct Row { std::vector<Nux16u> table; Nux16u v; int idx; };
    const Row rows[] = {
        {{10, 20}, 15, 0}, {{10, 20}, 16, 1}, {{10, 20}, 0, 0}, {{10, 20}, 65535, 1},
        {{1, 3, 3, 3, 9}, 3, 3}, {{1, 3, 3, 3, 9}, 2, 0},
        {{5, 5, 5}, 4, 0}, {{5, 5, 5}, 5, 0}, {{5, 5, 5}, 6, 2},
        {{42}, 0, 0}, {{42}, 65535, 0},
    };
    for (const auto& r : rows) {
        Nux16u val;
        int idx;
        ASSERT_EQ(nuxsFindNearestOne_16u(r.v, &val, &idx, r.table.data(), int(r.table.size())), nuxStsNoErr);
        EXPECT_EQ(idx, r.idx) << "v " << r.v;
        EXPECT_EQ(val, r.table[r.idx]);
        // The array form gets the same value twice and the second answer is checked, so a result
        // that depends on the element before it would show.
        Nux16u vals[2];
        int idxs[2];
        const Nux16u src[2] = {r.v, r.v};
        ASSERT_EQ(nuxsFindNearest_16u(src, vals, idxs, 2, r.table.data(), int(r.table.size())), nuxStsNoErr);
        EXPECT_EQ(idxs[1], r.idx);
        EXPECT_EQ(vals[1], r.table[r.idx]);
    }
}

TEST(FindNearest, SortedTablesAgainstTheReference) {
    Rng rng(81);
    for (int n : {1, 2, 3, 4, 7, 16, 100, 1000})
        for (int rep = 0; rep < 5; ++rep) {
            std::vector<Nux16u> table = rng.ints<Nux16u>(n, 0, rep == 0 ? 20 : 65535);  // small ranges repeat entries
            std::sort(table.begin(), table.end());
            const int len = 300;
            std::vector<Nux16u> src = rng.ints<Nux16u>(len, 0, 65535);
            // A third of the queries sit on or beside a table entry, where ties and runs of
            // repeats are decided. The sum is narrowed to 16 bits, so 0 - 1 becomes 65535; the
            // reference sees the same wrapped value.
            for (int i = 0; i < len / 3; ++i) src[i] = table[rng.uniformInt(0, n - 1)] + rng.uniformInt(-1, 1);
            Buffer<Nux16u> s(src, 2), t(table, 6), vals(len, 0);
            Buffer<int> idxs(len, 4);
            ASSERT_EQ(nuxsFindNearest_16u(s.data(), vals.data(), idxs.data(), len, t.data(), n), nuxStsNoErr);
            for (int i = 0; i < len; ++i) {
                const int want = nearestRef(table, src[i]);
                ASSERT_EQ(idxs.get(i), want) << "n " << n << " v " << src[i];
                ASSERT_EQ(vals.get(i), table[want]);
            }
            EXPECT_GUARDS(vals);
            EXPECT_GUARDS(idxs);
        }
}

}  // namespace
