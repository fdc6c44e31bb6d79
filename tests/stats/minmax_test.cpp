// Minimum and maximum together, with indices, and the index searches.
#include <cfloat>

#include "stats/stats_test.h"
#include "support/fpenv.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::stats;

// Checks the functions that return both extremes, with or without positions, and the searches for
// one extreme and its index. The sweeps draw from small pools so that extremes repeat, and take
// the expected index from firstOf and the expected bits from raw. Zeros of both signs are checked
// against replays of the lane order: modelMinMax for the pair functions and a block model written
// out inside its test for the index search. Further tests place NaNs at known positions, and the
// last one runs the search on subnormals under changed floating-point modes and checks only that
// the index stays in range.
template <class T>
using MinMaxFn = NuxStatus (*)(const T*, int, T*, T*);
template <class T>
using MinMaxIndxFn = NuxStatus (*)(const T*, int, T*, int*, T*, int*);
template <class T>
using IndxFn = NuxStatus (*)(const T*, int, T*, int*);

// Brings every element type to one comparable form. Floating-point values become their bits, which
// separates +0 from -0; integers go through their unsigned type first, so a 16-bit -1 becomes
// 65535 and is not sign-extended to 64 bits.
template <class T>
std::uint64_t raw(T v) {
    if constexpr (std::is_floating_point_v<T>)
        return bitsOf(v);
    else
        return std::uint64_t(std::make_unsigned_t<T>(v));
}

// Matches with ==, so +0 finds -0 and a NaN finds nothing. The sweeps pass a value taken from x
// itself, so -1 does not arise there.
template <class T>
int firstOf(const std::vector<T>& x, T v) {
    for (std::size_t i = 0; i < x.size(); ++i)
        if (x[i] == v) return int(i);
    return -1;
}

// ---- argument checks ------------------------------------------------------------------------
template <class T>
void minMaxChecks(MinMaxFn<T> mm, MinMaxIndxFn<T> mmi, const char* name) {
    SCOPED_TRACE(name);
    Buffer<T> src(std::vector<T>(4), 0), lo(1, 0), hi(1, 0);
    Buffer<int> il(1, 0), ih(1, 0);
    lo.fillPattern(), hi.fillPattern(), il.fillPattern(), ih.fillPattern();
    // Looks at all four outputs for both functions, so a write to any of them counts.
    auto written = [&] { return !lo.untouched() || !hi.untouched() || !il.untouched() || !ih.untouched(); };
    expectChecks(
        3, 1,
        [&](int m, int len) { return mm(maybeNull(m, 0, src.data()), len, maybeNull(m, 1, lo.data()), maybeNull(m, 2, hi.data())); },
        written, "MinMax");
    // The pointers are numbered in parameter order with the length left out: source 0, minimum 1,
    // its index 2, maximum 3, its index 4.
    expectChecks(
        5, 1,
        [&](int m, int len) {
            return mmi(maybeNull(m, 0, src.data()), len, maybeNull(m, 1, lo.data()), maybeNull(m, 2, il.data()),
                       maybeNull(m, 3, hi.data()), maybeNull(m, 4, ih.data()));
        },
        written, "MinMaxIndx");
}

template <class T>
void indxChecks(IndxFn<T> fn, const char* name) {
    SCOPED_TRACE(name);
    Buffer<T> src(std::vector<T>{T(3), T(1), T(2)}, 0), res(1, 0);
    Buffer<int> idx(1, 0);
    res.fillPattern(), idx.fillPattern();
    // Only the source and the value pointer are counted as required; the index pointer is optional
    // and is tested separately below.
    expectChecks(
        2, 1, [&](int m, int len) { return fn(maybeNull(m, 0, src.data()), len, maybeNull(m, 1, res.data()), idx.data()); },
        [&] { return !res.untouched() || !idx.untouched(); }, name);
    // A missing index does not hide a bad length: zero elements is still a size error.
    EXPECT_EQ(fn(src.data(), 0, res.data(), nullptr), nuxStsSizeErr);
    EXPECT_EQ(fn(src.data(), 3, res.data(), nullptr), nuxStsNoErr) << "a NULL index pointer is no error";
    EXPECT_FALSE(res.untouched());
    EXPECT_TRUE(idx.untouched());
}

TEST(MinMax, ArgumentChecks) {
    minMaxChecks<Nux8u>(nuxsMinMax_8u, nuxsMinMaxIndx_8u, "8u");
    minMaxChecks<Nux16u>(nuxsMinMax_16u, nuxsMinMaxIndx_16u, "16u");
    minMaxChecks<Nux16s>(nuxsMinMax_16s, nuxsMinMaxIndx_16s, "16s");
    minMaxChecks<Nux32u>(nuxsMinMax_32u, nuxsMinMaxIndx_32u, "32u");
    minMaxChecks<Nux32s>(nuxsMinMax_32s, nuxsMinMaxIndx_32s, "32s");
    minMaxChecks<Nux32f>(nuxsMinMax_32f, nuxsMinMaxIndx_32f, "32f");
    minMaxChecks<Nux64f>(nuxsMinMax_64f, nuxsMinMaxIndx_64f, "64f");
    indxChecks<Nux16s>(nuxsMinIndx_16s, "MinIndx_16s");
    indxChecks<Nux16s>(nuxsMaxIndx_16s, "MaxIndx_16s");
    indxChecks<Nux32f>(nuxsMinIndx_32f, "MinIndx_32f");
    indxChecks<Nux32f>(nuxsMaxIndx_32f, "MaxIndx_32f");
    indxChecks<Nux64f>(nuxsMinIndx_64f, "MinIndx_64f");
    indxChecks<Nux64f>(nuxsMaxIndx_64f, "MaxIndx_64f");
}

// ---- exact values and first positions -------------------------------------------------------
// Values drawn from a small pool, so that extremes repeat and the first
// position matters.
template <class T>
void sweepMinMax(MinMaxFn<T> mm, MinMaxIndxFn<T> mmi, std::vector<T> pool, std::vector<int> lens) {
    Rng rng(sizeof(T) + 50);
    for (int n : lens)
        for (std::size_t off : offsetsOf(sizeof(T), true)) {
            std::vector<T> x(n);
            // With at most seven different values, all but the shortest vectors hold duplicates,
            // so an index of the last or of an arbitrary match would fail.
            for (auto& v : x) v = pool[rng.uniformInt<std::size_t>(0, pool.size() - 1)];
            const T lo = *std::min_element(x.begin(), x.end()), hi = *std::max_element(x.begin(), x.end());
            Buffer<T> a(x, off), rl(1, 0), rh(1, 0);
            Buffer<int> il(1, 0), ih(1, 0);
            ASSERT_EQ(mm(a.data(), n, rl.data(), rh.data()), nuxStsNoErr);
            ASSERT_EQ(raw(rl.get(0)), raw(lo)) << "n " << n << " offset " << off;
            ASSERT_EQ(raw(rh.get(0)), raw(hi)) << "n " << n << " offset " << off;
            // The same value buffers are used again, so the variant with indices must agree with
            // the plain one on both extremes.
            ASSERT_EQ(mmi(a.data(), n, rl.data(), il.data(), rh.data(), ih.data()), nuxStsNoErr);
            ASSERT_EQ(raw(rl.get(0)), raw(lo));
            ASSERT_EQ(raw(rh.get(0)), raw(hi));
            ASSERT_EQ(il.get(0), firstOf(x, lo)) << "n " << n << " offset " << off;
            ASSERT_EQ(ih.get(0), firstOf(x, hi)) << "n " << n << " offset " << off;
            EXPECT_GUARDS(a);
            EXPECT_GUARDS(rl);
            EXPECT_GUARDS(rh);
            EXPECT_GUARDS(il);
            EXPECT_GUARDS(ih);
        }
}

const std::vector<int> kMinMaxLengths = [] {
    auto v = lengthsAcross({4, 8, 16, 32, 64}, 70);
    v.push_back(1000);
    return v;
}();

TEST(MinMax, ExactValuesAndFirstPositions) {
    sweepMinMax<Nux8u>(nuxsMinMax_8u, nuxsMinMaxIndx_8u, {0, 1, 100, 127, 128, 200, 255}, kMinMaxLengths);
    // 0x7FFF and 0x8000 lie on either side of the sign bit. Compared as signed numbers 0x8000
    // would be -32768, so a kernel without unsigned order would swap the extremes.
    sweepMinMax<Nux16u>(nuxsMinMax_16u, nuxsMinMaxIndx_16u, {0, 1, 0x7FFF, 0x8000, 0xFFFF, 12345}, kMinMaxLengths);
    sweepMinMax<Nux16s>(nuxsMinMax_16s, nuxsMinMaxIndx_16s, {-32768, -7, 0, 9, 32767}, kMinMaxLengths);
    sweepMinMax<Nux32u>(nuxsMinMax_32u, nuxsMinMaxIndx_32u, {0, 1, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu}, kMinMaxLengths);
    sweepMinMax<Nux32s>(nuxsMinMax_32s, nuxsMinMaxIndx_32s, {INT_MIN, -1, 0, 1, INT_MAX}, kMinMaxLengths);
    // The pool has no zero, since min_element and max_element need not pick the same zero as the
    // lanes; signed zeros have their own test.
    sweepMinMax<Nux32f>(nuxsMinMax_32f, nuxsMinMaxIndx_32f, {-INFINITY, -3.5f, -1, 1, 2.25f, FLT_MAX}, kMinMaxLengths);
    sweepMinMax<Nux64f>(nuxsMinMax_64f, nuxsMinMaxIndx_64f, {-DBL_MAX, -3.5, -1, 1, 2.25, INFINITY}, kMinMaxLengths);
}

// Which zero comes back follows the lane order, at every address alike.
template <bool IsMax, class F>
F modelMinMax(const std::vector<F>& x) {
    constexpr std::size_t lanes = sizeof(F) == 4 ? 4 : 2;
    auto st = [](F a, F b) { return IsMax ? (a > b ? a : b) : (a < b ? a : b); };
    F l[4] = {x[0], x[0], x[0], x[0]};
    // A block is two vectors, 8 floats or 4 doubles. For 11 floats the body is 8 and elements 8, 9
    // and 10 are the tail.
    const std::size_t n = x.size(), body = n / (2 * lanes) * (2 * lanes);
    // Both halves of a block step the same lanes, one after the other, so on a tie the element
    // from the later half wins.
    for (std::size_t i = 0; i < body; i += 2 * lanes)
        for (std::size_t k = 0; k < lanes; ++k) l[k] = st(st(l[k], x[i + k]), x[i + lanes + k]);
    // The whole tail goes into lane 0, before the fold.
    for (std::size_t i = body; i < n; ++i) l[0] = st(l[0], x[i]);
    if (lanes == 2) return st(l[1], l[0]);
    // The right operand wins ties, so equal lanes are preferred in the order 0, 2, 1, 3, and a
    // zero from the tail beats equal ones in other lanes.
    return st(st(l[3], l[1]), st(l[2], l[0]));
}

template <class F>
void expectZerosInLaneOrder(const std::vector<F>& up, const std::vector<F>& dn, std::size_t off,
                            NuxStatus (*minMax)(const F*, int, F*, F*)) {
    const int n = int(up.size());
    Buffer<F> a(up, off), b(dn, off);
    F lo, hi;
    minMax(a.data(), n, &lo, &hi);
    // Only the maximum is checked for up and only the minimum for dn, because those are the
    // extremes that fall on zeros.
    ASSERT_EQ(bitsOf(hi), bitsOf(modelMinMax<true>(up))) << "n " << n << " offset " << off;
    minMax(b.data(), n, &lo, &hi);
    ASSERT_EQ(bitsOf(lo), bitsOf(modelMinMax<false>(dn))) << "n " << n << " offset " << off;
}

TEST(MinMax, SignedZerosFollowTheLaneOrder) {
    Rng rng(52);
    auto lens = lengthsAcross({8, 16, 32, 64}, 90);
    for (int n : {256, 263, 600, 1030}) lens.push_back(n);  // runs of eight blocks in chunks of 32
    for (int n : lens)
        for (int rep = 0; rep < 3; ++rep)
            for (std::size_t off : {0u, 4u, 8u, 1u}) {
                std::vector<float> up(n), dn(n);
                for (int i = 0; i < n; ++i) {
                    const int k = rng.uniformInt(0, 2);
                    // Nothing is above zero, so any zero present is the maximum, and after the
                    // negation below the minimum.
                    up[i] = k == 0 ? 0.0f : k == 1 ? -0.0f : -1.0f;
                    dn[i] = -up[i];
                }
                ASSERT_NO_FATAL_FAILURE(expectZerosInLaneOrder(up, dn, off, nuxsMinMax_32f));
                // Widening keeps the sign of a zero, so both widths see the same pattern but
                // spread it over four lanes or two.
                const std::vector<double> upd(up.begin(), up.end()), dnd(dn.begin(), dn.end());
                ASSERT_NO_FATAL_FAILURE(expectZerosInLaneOrder(upd, dnd, off, nuxsMinMax_64f));
            }
    float pm[2] = {0.0f, -0.0f}, mp[2] = {-0.0f, 0.0f}, lo, hi;
    int il, ih;
    // Both elements are tail here: lane 0 steps from +0 to -0 and wins the fold, for the minimum
    // and the maximum alike.
    ASSERT_EQ(nuxsMinMax_32f(pm, 2, &lo, &hi), nuxStsNoErr);
    EXPECT_SAME_BITS(lo, -0.0f);
    EXPECT_SAME_BITS(hi, -0.0f);
    ASSERT_EQ(nuxsMinMax_32f(mp, 2, &lo, &hi), nuxStsNoErr);
    EXPECT_SAME_BITS(lo, 0.0f);
    EXPECT_SAME_BITS(hi, 0.0f);
    // Value and index can name different elements: the value is the -0 from element 1, while the
    // index is the first position that compares equal.
    ASSERT_EQ(nuxsMinMaxIndx_32f(pm, 2, &lo, &il, &hi, &ih), nuxStsNoErr);
    EXPECT_SAME_BITS(lo, -0.0f);
    EXPECT_EQ(il, 0) << "the index points to +0, which compares equal";
    EXPECT_EQ(ih, 0);
}

// A NaN makes the first NaN both extremes, at its own position, on every path.
TEST(MinMax, FirstNaNIsBothExtremes) {
    Rng rng(53);
    for (int n : lengthsAcross({8, 16, 32}, 70))
        for (std::size_t off : {0u, 4u, 12u, 2u}) {
            std::vector<float> x = rng.reals<float>(n, -50, 50);
            const int first = rng.uniformInt(0, n - 1);
            x[first] = nanf(0x33 + first, first % 2);
            // Later NaNs follow at every fifth position, so taking any NaN other than the first
            // gives a wrong index.
            for (int k = first + 1; k < n; k += 5) x[k] = nanf(0x77);
            Buffer<float> a(x, off);
            float lo, hi;
            int il, ih;
            ASSERT_EQ(nuxsMinMaxIndx_32f(a.data(), n, &lo, &il, &hi, &ih), nuxStsNoErr);
            ASSERT_EQ(bitsOf(lo), bitsOf(x[first])) << "n " << n << " offset " << off;
            ASSERT_EQ(bitsOf(hi), bitsOf(x[first]));
            ASSERT_EQ(il, first);
            ASSERT_EQ(ih, first);
            std::vector<double> d(x.begin(), x.end());
            // Set again after the conversion, so the expected bits are those of a double built
            // directly and do not depend on how a float NaN is widened.
            d[first] = nand(0x33 + first);
            // Doubling the offset keeps the shift in elements: 4 bytes is one float, 8 bytes one
            // double, and 2 becomes 4, half an element in both cases.
            Buffer<double> b(d, off * 2);
            double lod, hid;
            ASSERT_EQ(nuxsMinMaxIndx_64f(b.data(), n, &lod, &il, &hid, &ih), nuxStsNoErr);
            ASSERT_EQ(bitsOf(lod), bitsOf(d[first]));
            ASSERT_EQ(bitsOf(hid), bitsOf(d[first]));
            ASSERT_EQ(il, first);
            ASSERT_EQ(ih, first);
        }
    // The vector of the fault: 100 is no longer lost.
    float v[4] = {1, 100, nanf(1), 2}, lo, hi;
    ASSERT_EQ(nuxsMinMax_32f(v, 4, &lo, &hi), nuxStsNoErr);
    EXPECT_TRUE(std::isnan(lo));
    EXPECT_TRUE(std::isnan(hi));
    float w[4] = {1, 100, -5, 2};
    ASSERT_EQ(nuxsMinMax_32f(w, 4, &lo, &hi), nuxStsNoErr);
    EXPECT_EQ(lo, -5.0f);
    EXPECT_EQ(hi, 100.0f);
}

// ---- index searches ----------------------------------------------------------------------------
// The scan and the blockwise search: the extreme, its first position, and
// the value is the element there.
template <class T>
void sweepIndx(IndxFn<T> minFn, IndxFn<T> maxFn, std::vector<T> pool, std::vector<int> lens, bool withOdd) {
    Rng rng(sizeof(T) + 60);
    for (int n : lens)
        for (std::size_t off : offsetsOf(sizeof(T), withOdd)) {
            // This concerns the lengths 6149 and 8209, which run only at offsets that are
            // multiples of 8 to limit the work.
            if (n > 5000 && off % 8 != 0) continue;
            std::vector<T> x(n);
            for (auto& v : x) v = pool[rng.uniformInt<std::size_t>(0, pool.size() - 1)];
            // The type's largest finite value is above everything in the pools, so the maximum is
            // unique and sits in the second half. The minimum still has duplicates.
            if (n > 100) x[rng.uniformInt(n / 2, n - 1)] = std::numeric_limits<T>::max();  // a late extreme, in a later block
            Buffer<T> a(x, off);
            for (int isMax = 0; isMax < 2; ++isMax) {
                const T want = isMax ? *std::max_element(x.begin(), x.end()) : *std::min_element(x.begin(), x.end());
                T r;
                int idx = -1;
                ASSERT_EQ((isMax ? maxFn : minFn)(a.data(), n, &r, &idx), nuxStsNoErr);
                // This must come before x[idx] is read: firstOf gives a valid position here, so a
                // wrong index, such as the initial -1, ends the sweep first.
                ASSERT_EQ(idx, firstOf(x, want)) << "n " << n << " offset " << off << " max " << isMax;
                ASSERT_EQ(raw(r), raw(x[idx]));
                T v;
                // Without an index pointer the function must still deliver the same extreme.
                ASSERT_EQ((isMax ? maxFn : minFn)(a.data(), n, &v, nullptr), nuxStsNoErr);
                ASSERT_EQ(v, want);
            }
            EXPECT_GUARDS(a);
        }
}

TEST(Indx, FirstPositionOnEveryPath) {
    auto lens = lengthsAcross({8, 16, 31, 32, 33, 34, 35}, 70);
    // These lengths surround multiples of 2048, the block length used in the model below, so that
    // blocks end exactly, one short or with a few elements over.
    for (int n : {2047, 2048, 2049, 2048 + 7, 4095, 4096, 4097, 4096 * 2 + 17, 3 * 2048 + 5}) lens.push_back(n);
    sweepIndx<Nux16s>(nuxsMinIndx_16s, nuxsMaxIndx_16s, {-32768, -5, -2, 0, 7, 32766}, lens, true);
    sweepIndx<Nux32f>(nuxsMinIndx_32f, nuxsMaxIndx_32f, {-1e30f, -5, -2, 0.5f, 7, 1e30f}, lens, true);
    sweepIndx<Nux64f>(nuxsMinIndx_64f, nuxsMaxIndx_64f, {-1e300, -5, -2, 0.5, 7, 1e300}, lens, true);
}

TEST(Indx, WorkedCases) {
    Nux16s a[4] = {5, -2, 7, -2}, r;
    int i;
    ASSERT_EQ(nuxsMinIndx_16s(a, 4, &r, &i), nuxStsNoErr);
    EXPECT_EQ(r, -2);
    EXPECT_EQ(i, 1);
    ASSERT_EQ(nuxsMaxIndx_16s(a, 4, &r, &i), nuxStsNoErr);
    EXPECT_EQ(r, 7);
    EXPECT_EQ(i, 2);
    std::vector<Nux16s> big(5000, 0);
    // Both positions lie in the third block, which starts at 4096, so the search has to go past
    // two blocks of zeros and then stop at the first match.
    big[4100] = big[4500] = -32768;
    ASSERT_EQ(nuxsMinIndx_16s(big.data(), 5000, &r, &i), nuxStsNoErr);
    EXPECT_EQ(r, -32768);
    EXPECT_EQ(i, 4100);
    big[0] = -32768;
    ASSERT_EQ(nuxsMinIndx_16s(big.data(), 5000, &r, &i), nuxStsNoErr);
    EXPECT_EQ(i, 0) << "a later block whose minimum only equals the running one is not searched";
    float f[3] = {3, 1, 1}, fr;
    ASSERT_EQ(nuxsMinIndx_32f(f, 3, &fr, &i), nuxStsNoErr);
    EXPECT_EQ(fr, 1.0f);
    EXPECT_EQ(i, 1);
    // The scan replaces its value only on a strict comparison, so the first zero stays in both
    // directions. The pair function above returns -0 for the same input.
    float z[2] = {0.0f, -0.0f};
    ASSERT_EQ(nuxsMinIndx_32f(z, 2, &fr, &i), nuxStsNoErr);
    EXPECT_SAME_BITS(fr, 0.0f);
    EXPECT_EQ(i, 0);
    ASSERT_EQ(nuxsMaxIndx_32f(z, 2, &fr, &i), nuxStsNoErr);
    EXPECT_SAME_BITS(fr, 0.0f);
    EXPECT_EQ(i, 0);
    // A block whose minimum is a zero of both signs: the pattern the block's
    // lanes produce decides; in the head the scan rule decides.
    std::vector<float> ones(40, 1.0f);
    ones[1] = 0.0f;
    ones[9] = -0.0f;
    // At offset 0 elements 1 and 9 share lane 1, where the step from +0 to -0 yields -0, so the
    // first -0, at 9, is reported. At offset 8 element 1 is in the head: +0 becomes the running
    // value, and the later -0 is not less than it.
    for (auto [off, wantIdx, neg] : {std::tuple{0u, 9, true}, std::tuple{8u, 1, false}, std::tuple{1u, 1, false}}) {
        Buffer<float> v(ones, off);
        ASSERT_EQ(nuxsMinIndx_32f(v.data(), 40, &fr, &i), nuxStsNoErr);
        EXPECT_EQ(i, wantIdx) << "offset " << off;
        EXPECT_SAME_BITS(fr, neg ? -0.0f : 0.0f);
    }
}

// The blockwise search on zeros of both signs: the block's lanes (lane j
// takes elements j, j+8, ... by the step rule) and folds decide which zero
// the block yields, and the index is the first position of that pattern.
TEST(Indx, BlockwiseZerosFollowTheBlockLanes) {
    Rng rng(63);
    auto st = [](float a, float b) { return a < b ? a : b; };
    for (int n : {40, 264, 1000, 2048, 2049, 2056 + 5, 4100})
        for (int rep = 0; rep < 4; ++rep) {
            std::vector<float> x(n);
            for (auto& v : x) v = rng.uniformInt(0, 3) == 0 ? 1.0f : rng.uniformInt(0, 1) ? 0.0f : -0.0f;
            // The running value starts above zero, so the first block that holds a zero must
            // replace it.
            x[0] = 1.0f;
            Buffer<float> a(x, 0);  // on a 32-byte boundary: no head
            float r = x[0];
            int idx = 0;
            const int body = n - n % 8;
            for (int b0 = 0; b0 < body; b0 += 2048) {
                const int c = std::min(2048, body - b0);
                float l[8];
                for (int j = 0; j < 8; ++j) {
                    // Lanes start from the block's own elements, not from the running value, so
                    // the block minimum is always the bits of some element in that block.
                    l[j] = x[b0 + j];
                    for (int k = b0 + j + 8; k < b0 + c; k += 8) l[j] = st(l[j], x[k]);
                }
                float cc[4];
                // Lanes four apart are folded first, and on a tie the upper one wins.
                for (int k = 0; k < 4; ++k) cc[k] = st(l[k], l[k + 4]);
                // On ties the last operand wins, so the preference is cc[1], cc[2], cc[3], cc[0].
                const float m = st(st(st(cc[0], cc[3]), cc[2]), cc[1]);
                // Strictly less: once a zero is the running value, no later block of zeros is
                // searched, whatever their signs.
                if (m < r) {
                    r = m;
                    // The search compares bits, not values, or it would stop at a zero of the
                    // other sign. It ends inside the block because m is a copy of one of its
                    // elements.
                    idx = b0;
                    while (bitsOf(x[idx]) != bitsOf(m)) ++idx;
                }
            }
            // The tail follows the scan rule, so an equal zero there changes neither value nor
            // index. For n = 2061 the body is 2056 and five elements come here.
            for (int k = body; k < n; ++k)
                if (x[k] < r) r = x[k], idx = k;
            float got;
            int gi;
            ASSERT_EQ(nuxsMinIndx_32f(a.data(), n, &got, &gi), nuxStsNoErr);
            ASSERT_EQ(gi, idx) << "n " << n;
            ASSERT_EQ(bitsOf(got), bitsOf(r)) << "n " << n;
        }
}

// Under the new NaN rule every path reports the first NaN at its position.
TEST(Indx, FirstNaN) {
    Rng rng(61);
    for (int n : {1, 2, 3, 20, 33, 34, 35, 100, 2048, 2100, 5000})
        for (std::size_t off : {0u, 4u, 8u, 12u, 1u})
            for (int rep = 0; rep < 3; ++rep) {
                std::vector<float> x = rng.reals<float>(n, -10, 10);
                // The first repetition puts the NaN at element 0, where it is also the starting
                // value of the search.
                const int first = rep == 0 ? 0 : rng.uniformInt(0, n - 1);
                x[first] = nanf(0x55, rep == 2);
                // A second NaN at the very end must not replace the first; it is left out when the
                // first already sits there.
                if (first + 1 < n) x[n - 1] = nanf(0x66);
                Buffer<float> a(x, off);
                float r;
                int i;
                for (auto fn : {nuxsMinIndx_32f, nuxsMaxIndx_32f}) {
                    fn(a.data(), n, &r, &i);
                    ASSERT_EQ(i, first) << "n " << n << " offset " << off;
                    ASSERT_EQ(bitsOf(r), bitsOf(x[first]));
                    fn(a.data(), n, &r, nullptr);
                    ASSERT_EQ(bitsOf(r), bitsOf(x[first])) << "the value-only path follows the same rule";
                }
                std::vector<double> d(x.begin(), x.end());
                d[first] = nand(0x55);
                // Twice the float offset gives the same shift counted in elements.
                Buffer<double> b(d, off * 2);
                double rd;
                for (auto fn : {nuxsMinIndx_64f, nuxsMaxIndx_64f}) {
                    fn(b.data(), n, &rd, &i);
                    ASSERT_EQ(i, first);
                    ASSERT_EQ(bitsOf(rd), bitsOf(d[first]));
                }
            }
}

// With flush-to-zero and denormals-are-zero the block extreme can be a zero
// the block does not hold; the search still ends inside the vector.
TEST(Indx, BlockwiseStaysInsideUnderFlushToZero) {
    const float sub = std::numeric_limits<float>::denorm_min();
    Rng rng(62);
    // In MXCSR 0x8000 is flush-to-zero and 0x0040 denormals-are-zero; the modes are tried together
    // and one at a time.
    for (unsigned mode : {0x8040u, 0x0040u, 0x8000u})
        for (int n : {34, 40, 2048, 2049, 4100})
            for (std::size_t off : {0u, 4u}) {
                std::vector<float> x(n);
                // Each value is a subnormal of 1 to 50 smallest steps with either sign, so with
                // denormals-are-zero they all compare as equal zeros.
                for (auto& v : x) v = float(rng.uniformInt(1, 50)) * sub * (rng.uniformInt(0, 1) ? 1 : -1);
                x[0] = 1.0f;  // the running value starts above every subnormal for the minimum
                std::vector<float> y = x;
                // The mirror image for the maximum: the running value starts below every
                // subnormal.
                y[0] = -1.0f;
                Buffer<float> a(x, off), b(y, off);
                // Set only after the vectors are built, because under denormals-are-zero the
                // products with sub would already be zero. 0x1F80 is the default state, with all
                // exceptions masked and rounding to nearest.
                ScopedMxcsr mx(0x1F80 | mode);
                float r;
                int i = -1;
                ASSERT_EQ(nuxsMinIndx_32f(a.data(), n, &r, &i), nuxStsNoErr);
                // Only the range of the index is checked, since which elements count as equal
                // depends on the mode.
                ASSERT_GE(i, 0);
                ASSERT_LT(i, n) << "mode " << std::hex << mode;
                ASSERT_EQ(nuxsMaxIndx_32f(b.data(), n, &r, &i), nuxStsNoErr);
                ASSERT_GE(i, 0);
                ASSERT_LT(i, n) << "mode " << std::hex << mode;
                EXPECT_GUARDS(a);
            }
}

}  // namespace
