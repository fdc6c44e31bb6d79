// Sweeps of lengths and misalignments shared by the per-shape harnesses.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <set>
#include <vector>

namespace nuxs::test {

// 1..upTo, and t-1, t, t+1 and 2t+3 for every threshold t of the kernel.
inline std::vector<int> lengthsAcross(std::initializer_list<int> thresholds, int upTo = 67) {
    std::set<int> s;
    for (int n = 1; n <= upTo; ++n) s.insert(n);
    for (int t : thresholds)
        for (int n : {t - 1, t, t + 1, 2 * t + 3})
            if (n >= 1) s.insert(n);
    return {s.begin(), s.end()};
}

// Element offsets from a 32-byte boundary.
inline constexpr int kMisalignments[] = {0, 1, 2, 3};

// A deterministic generator for test data.
class Rng {
public:
    explicit Rng(std::uint64_t seed = 0x5eed) : g_(seed) {}
    template <class T>
    T uniformInt(T lo, T hi) {
        return T(std::uniform_int_distribution<long long>(lo, hi)(g_));
    }
    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(g_); }
    template <class T>
    std::vector<T> ints(std::size_t n, T lo, T hi) {
        std::vector<T> v(n);
        for (auto& x : v) x = uniformInt<T>(lo, hi);
        return v;
    }
    template <class T>
    std::vector<T> reals(std::size_t n, double lo, double hi) {
        std::vector<T> v(n);
        for (auto& x : v) x = T(uniform(lo, hi));
        return v;
    }
    std::mt19937_64& engine() { return g_; }

private:
    std::mt19937_64 g_;
};

}  // namespace nuxs::test
