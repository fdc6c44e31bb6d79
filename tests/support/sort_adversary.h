// McIlroy's adversary for comparison sorts ("A Killer Adversary for
// Quicksort", 1999): elements whose values are decided only as the sort
// compares them.  Every element starts as "gas", above every decided value;
// when two gas elements meet, one of them is frozen at the next decided
// value, preferring to keep gas the element most recently compared (a
// quicksort's pivot candidate), so the pivots come out as small as
// possible.  The answers stay consistent with the values finally decided,
// so the sort makes exactly the same comparisons on that input again.
#pragma once

#include <cstdint>
#include <vector>

namespace nuxs::test {

class SortAdversary {
public:
    // An element: the index of its value.  Only the comparisons < and >
    // are offered, which is all the sort kernels use.
    struct Item {
        int id;
        SortAdversary* adversary;
        friend bool operator<(const Item& x, const Item& y) { return x.adversary->compare(x.id, y.id) < 0; }
        friend bool operator>(const Item& x, const Item& y) { return x.adversary->compare(x.id, y.id) > 0; }
    };

    // The input of n elements on which sort(Item*, n) decides its values
    // (a permutation of 0 .. n-1), built by running the sort once.
    template <class Sort>
    static std::vector<int> inputAgainst(int n, Sort&& sort) {
        SortAdversary adversary(n);
        std::vector<Item> items(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) items[std::size_t(i)] = {i, &adversary};
        sort(items.data(), n);
        // Elements still gas were never compared with each other: any order
        // among them is consistent.
        for (int i = 0; i < n; ++i)
            if (adversary.value_[std::size_t(i)] == adversary.gas_) adversary.freeze(i);
        return adversary.value_;
    }

    // The comparison behind the Items' operators: <0, 0 or >0.
    int compare(int x, int y) {
        int& vx = value_[std::size_t(x)];
        int& vy = value_[std::size_t(y)];
        if (vx == gas_ && vy == gas_) freeze(x == candidate_ ? x : y);
        if (vx == gas_) candidate_ = x;
        else if (vy == gas_) candidate_ = y;
        return vx < vy ? -1 : vx > vy ? 1 : 0;
    }

private:
    explicit SortAdversary(int n) : value_(static_cast<std::size_t>(n), n), gas_(n) {}

    void freeze(int i) { value_[std::size_t(i)] = solid_++; }

    std::vector<int> value_;
    int gas_;
    int solid_ = 0;
    int candidate_ = -1;
};

// An int that counts the comparisons made on it, with a tag that the
// comparisons ignore (to follow where each element goes).
struct CountedInt {
    int v;
    int tag = 0;
    static inline std::int64_t comparisons = 0;
    friend bool operator<(CountedInt x, CountedInt y) { return ++comparisons, x.v < y.v; }
    friend bool operator>(CountedInt x, CountedInt y) { return ++comparisons, x.v > y.v; }
};

}  // namespace nuxs::test
