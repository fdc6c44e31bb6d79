// Cross-correlation: checks, zero edges for every 32-bit window, the three
// regions of both length orders against the long-double correlation, the
// cost threshold of each type (the FFT path is the one that allocates), the
// 16-bit scaling, failures, and the twenty region kernels against a plain
// model.
#include <climits>

#include "corr/kernels/lags.h"
#include "corr_test.h"

namespace nuxs::test::corr {
namespace {

// One name with one signature for the five library entry points, so that the typed tests can call
// any of them. The last argument is a scale factor; the floating-point overloads leave it unnamed
// and ignore it.
NuxStatus xcorr(const Nux32f* x, int nx, const Nux32f* y, int ny, Nux32f* d, int dl, int lo, int) {
    return nuxsCrossCorr_32f(x, nx, y, ny, d, dl, lo);
}
NuxStatus xcorr(const Nux64f* x, int nx, const Nux64f* y, int ny, Nux64f* d, int dl, int lo, int) {
    return nuxsCrossCorr_64f(x, nx, y, ny, d, dl, lo);
}
NuxStatus xcorr(const Nux32fc* x, int nx, const Nux32fc* y, int ny, Nux32fc* d, int dl, int lo, int) {
    return nuxsCrossCorr_32fc(x, nx, y, ny, d, dl, lo);
}
NuxStatus xcorr(const Nux64fc* x, int nx, const Nux64fc* y, int ny, Nux64fc* d, int dl, int lo, int) {
    return nuxsCrossCorr_64fc(x, nx, y, ny, d, dl, lo);
}
// The one overload that passes the scale factor on. The typed tests pass 0 here, which leaves the
// 16-bit sums unscaled.
NuxStatus xcorr(const Nux16s* x, int nx, const Nux16s* y, int ny, Nux16s* d, int dl, int lo, int sf) {
    return nuxsCrossCorr_16s_Sfs(x, nx, y, ny, d, dl, lo, sf);
}

// The highest cost at which the tests still expect the direct path for T; one more and they expect
// the FFT path. The final branch serves both double-precision types.
template <class T>
constexpr int threshold() {
    if constexpr (std::is_same_v<T, Nux32fc>)
        return 255;
    else if constexpr (std::is_same_v<T, Nux32f> || std::is_same_v<T, Nux16s>)
        return 383;
    else
        return 511;
}

template <class T>
class XCorr : public ::testing::Test {};
using Types = ::testing::Types<Nux32f, Nux64f, Nux32fc, Nux64fc, Nux16s>;
// Instantiates every TYPED_TEST(XCorr, ...) below once for each of the five types, so those bodies
// may use just what holds for real, complex and integer elements alike.
TYPED_TEST_SUITE(XCorr, Types);

// The window against the reference: exact zeros outside the overlap; the
// direct path within its bound (16s: exact on small integers), the FFT path
// within the FFT bound.
template <class T>
void expectWindow(const std::vector<T>& got, const std::vector<T>& x, const std::vector<T>& y, long long lowLag,
                  bool fft, int sf = 0) {
    // 64-bit lengths keep the lag arithmetic below exact. With a lowLag near INT_MAX, adding the
    // index in 32 bits would overflow.
    const long long nx = x.size(), ny = y.size();
    const auto ref = crossRef(x, y, lowLag, int(got.size()));
    std::vector<T> inGot;
    std::vector<Ref<typename Elem<T>::V>> inRef;
    for (std::size_t i = 0; i < got.size(); ++i) {
        const long long k = lowLag + (long long)i;
        // The sources overlap for lags -nx < k < ny. With nx = 5 and ny = 3 that is -4 to 2, so -5
        // and 3 must already be zeros.
        if (k <= -nx || k >= ny) {
            // Compared by bytes, because == would also accept a negative zero.
            const T zero{};
            EXPECT_EQ(std::memcmp(&got[i], &zero, sizeof(T)), 0) << "lag " << k << " is not an exact zero";
        } else {
            // The error bounds are measured over the overlapping lags alone; the zero lags were
            // settled above and must not add to the count or the norms.
            inGot.push_back(got[i]);
            inRef.push_back(ref[i]);
        }
    }
    if constexpr (std::is_same_v<T, Nux16s>) {
        if (!fft) {
            for (std::size_t i = 0; i < inGot.size(); ++i) EXPECT_EQ(inGot[i], round16(inRef[i].value, sf)) << i;
        } else {
            // Sum of squared differences from the scaled reference. The reference is clamped to
            // the 16-bit range, as the output saturates, but not rounded, so the rounding has to
            // be covered by the bound.
            ld err = 0;
            for (std::size_t i = 0; i < inGot.size(); ++i)
                err += std::pow(ld(inGot[i]) - std::clamp(std::ldexp(inRef[i].value, -sf), -32768.0L, 32767.0L), 2);
            // Two errors add up: the FFT's own, scaled by 2^-sf like the output, and the final
            // rounding of at most 0.5 per lag. Over N lags the latter has a norm of at most 0.5 *
            // sqrt(N), so 1 for N = 4.
            const ld bound = std::ldexp(8 * ceilLog2(nx + ny - 1) * 0x1p-24L * norm2Of(x) * norm2Of(y), -sf) +
                             0.5L * std::sqrt(ld(inGot.size()));
            EXPECT_LE(std::sqrt(err), bound);
        }
    } else if (fft) {
        // The factor is kept at 1 or more, so that a one-point correlation (nx + ny - 1 = 1) does
        // not get a bound of zero.
        EXPECT_TRUE(withinFftBound(inGot, inRef, norm2Of(x), norm2Of(y), std::max(1, ceilLog2(nx + ny - 1))));
    } else {
        EXPECT_TRUE(withinDirectBound(inGot, inRef));
    }
}

// ---- checks and edges -------------------------------------------------------------------------
TYPED_TEST(XCorr, ChecksPointersThenLengthsAndWritesNothing) {
    using T = TypeParam;
    Buffer<T> x(4), y(4), d(8);
    // Filled once for the whole table: no case may write to d, so the pattern has to survive from
    // one case to the next.
    d.fillPattern();
    // The first and third rows break two rules at once, a null pointer and a zero length, and want
    // the pointer error. This pins the order of the checks. INT_MIN as a length guards against
    // arithmetic on it before it is rejected.
    struct Case {
        const T* x;
        int nx;
        const T* y;
        int ny;
        T* d;
        int dl;
        NuxStatus want;
    } cases[] = {
        {nullptr, 0, y.data(), 4, d.data(), 8, nuxStsNullPtrErr},
        {x.data(), 4, nullptr, 4, d.data(), 8, nuxStsNullPtrErr},
        {x.data(), 4, y.data(), 4, nullptr, 0, nuxStsNullPtrErr},
        {x.data(), 0, y.data(), 4, d.data(), 8, nuxStsSizeErr},
        {x.data(), 4, y.data(), 0, d.data(), 8, nuxStsSizeErr},
        {x.data(), 4, y.data(), 4, d.data(), 0, nuxStsSizeErr},
        {x.data(), 4, y.data(), 4, d.data(), INT_MIN, nuxStsSizeErr},
    };
    for (const Case& c : cases) {
        // From lag -2 a window of 8 would hold both computed lags (-2 to 3) and zero lags (4 and
        // 5), so an early write of either sort shows up in the pattern.
        EXPECT_EQ(xcorr(c.x, c.nx, c.y, c.ny, c.d, c.dl, -2, 0), c.want);
        EXPECT_TRUE(d.untouched() && d.guardsIntact());
    }
}

// Windows at the ends of the 32-bit range, and windows that only partly
// reach the overlap, with exact lag arithmetic; a window that misses the
// overlap allocates nothing.
TYPED_TEST(XCorr, WindowsAnywhereInThe32BitRange) {
    using T = TypeParam;
    Rng rng(23);
    const auto x = randomData<T>(5, rng), y = randomData<T>(3, rng);
    // With lengths 5 and 3 the overlap is -4 to 2. A window of 9 from -13 ends at -5 and misses it
    // by one lag; a window of 10 reaches -4 and touches it. From INT_MAX - 2 the window runs past
    // the largest int, where a wrapped sum would turn into very negative lags.
    struct Case {
        int lowLag, dstLen;
        bool touches;
    } cases[] = {
        {INT_MIN, 9, false}, {INT_MAX, 9, false}, {INT_MAX - 2, 9, false}, {INT_MIN + 3, 9, false},
        {-4 - 9, 9, false},  {3, 9, false},       {-4 - 9, 10, true},      {2, 9, true},
        {-7, 20, true},      {-4, 7, true},       {-1, 1, true},           {INT_MIN, 1, false},
    };
    for (const Case& c : cases) {
        Buffer<T> d(c.dstLen);
        d.fillPattern();
        // The destination is built before the recording starts, so its own memory is not counted.
        // ASSERT_EQ inside the lambda leaves the lambda and not the test, so the checks below
        // still run after a failure.
        const auto sizes =
            mallocsOf([&] { ASSERT_EQ(xcorr(x.data(), 5, y.data(), 3, d.data(), c.dstLen, c.lowLag, 0), 0); });
        SCOPED_TRACE(::testing::Message() << "lowLag " << c.lowLag << ", dstLen " << c.dstLen);
        EXPECT_TRUE(d.guardsIntact());
        // Nothing is asked of the windows that touch the overlap, since the 16-bit direct path
        // allocates its sums there.
        if (!c.touches) {
            EXPECT_TRUE(sizes.empty());
        }
        // At most 7 lags are computed here, far below each threshold, hence the direct bound.
        expectWindow(d.vec(), x, y, c.lowLag, false);
    }
}

// Small cases: a product in the middle of zeros, the conjugated
// first source, the sign of the lag.
TEST(XCorrCases, ConjugatesTheFirstSourceAndPairsPositiveLagsWithLaterSecondElements) {
    // conj(i) * i is 1, whereas i * i without the conjugate would be -1. The window starts at lag
    // -3, so lag 0 lands at index 3.
    const Nux32fc i{0, 1};
    Nux32fc d[7];
    ASSERT_EQ(nuxsCrossCorr_32fc(&i, 1, &i, 1, d, 7, -3), 0);
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(d[k].re, k == 3 ? 1.0f : 0.0f);
        EXPECT_EQ(d[k].im, 0.0f);
    }
    // x is nonzero at index 0 and y at index 1, so the one nonzero product is x[0] * y[1], at lag
    // 1. With the sign of the lag reversed the 1 would appear in r[0].
    const Nux64f x[] = {1, 0}, y[] = {0, 1};
    Nux64f r[3];
    ASSERT_EQ(nuxsCrossCorr_64f(x, 2, y, 2, r, 3, -1), 0);
    EXPECT_EQ(r[0], 0.0);  // r(-1)
    EXPECT_EQ(r[2], 1.0);  // r(1)
}

// ---- regions --------------------------------------------------------------------------------
// Every window position over both length orders (and equal lengths): the
// ramp-in, full-overlap and ramp-out regions, alone and together.
TYPED_TEST(XCorr, DirectRegionsOfBothLengthOrders) {
    using T = TypeParam;
    Rng rng(29);
    const std::pair<int, int> lengths[] = {{1, 1},  {1, 9},   {9, 1},   {5, 5},  {7, 20},
                                           {20, 7}, {17, 17}, {40, 90}, {90, 40}};
    for (auto [nx, ny] : lengths) {
        const auto x = randomData<T>(nx, rng), y = randomData<T>(ny, rng);
        // The step depends on the lengths: pairs that sum to less than 24 move by one lag, 40 by
        // 90 by ten. Starting at -nx - 2, the longest window ends at ny + 1 and so spans the whole
        // overlap, with three zeros below it and two above.
        for (int lo = -nx - 2; lo <= ny + 2; lo += std::max(1, (nx + ny) / 12))
            for (int dl : {1, 2, 7, nx + ny + 4}) {
                Buffer<T> d(dl, partOffset<T>());
                ASSERT_EQ(xcorr(x.data(), nx, y.data(), ny, d.data(), dl, lo, 0), 0);
                EXPECT_TRUE(d.guardsIntact());
                SCOPED_TRACE(::testing::Message() << nx << " x " << ny << ", lowLag " << lo << ", dstLen " << dl);
                // The largest cost here is that of 40 by 90: 129 lags * 40 / 90 = 57. This is
                // below the lowest threshold, 255, so each case stays on the direct path.
                expectWindow(d.vec(), x, y, lo, false);
            }
    }
}

// ---- method choice ----------------------------------------------------------------------------
// R m / M just at and just above the threshold: the direct path allocates
// nothing (16s: its R sums), the FFT path its context and blocks; where the
// windows overlap both agree with the reference.
TYPED_TEST(XCorr, CostThresholdChoosesTheFftPath) {
    using T = TypeParam;
    constexpr int t = threshold<T>();
    Rng rng(31);
    // The cost is the number of computed lags R times the shorter length m over the longer M, in
    // whole numbers. For t = 255 the third row gives 1023 * 500 / 2000 = 255.75, cut to 255 and
    // still direct; the fourth gives 1024 * 500 / 2000 = 256 and goes to the FFT.
    struct Case {
        int nx, ny, dstLen;
        bool fft;
    } cases[] = {
        {t + 1, t + 1, t, false},  // cost t
        {t + 1, t + 1, t + 1, true},
        {500, 2000, 4 * (t + 1) - 1, false},  // (4 (t + 1) - 1) * 500 / 2000 truncates to t
        {2000, 500, 4 * (t + 1), true},
    };
    for (const Case& c : cases) {
        const auto x = randomData<T>(c.nx, rng), y = randomData<T>(c.ny, rng);
        // This makes R equal to dstLen, so the costs in the table are exact. Lags outside the
        // overlap would lower R and could move a row to the other side of the threshold.
        const int lowLag = 100 - (c.nx - 1);  // every lag of the window inside the overlap
        Buffer<T> d(c.dstLen);
        const auto sizes =
            mallocsOf([&] { ASSERT_EQ(xcorr(x.data(), c.nx, y.data(), c.ny, d.data(), c.dstLen, lowLag, 0), 0); });
        SCOPED_TRACE(::testing::Message() << c.nx << " x " << c.ny << ", dstLen " << c.dstLen);
        // The path taken is not visible in the results, so it is told from the recorded
        // allocations.
        if (c.fft) {
            EXPECT_GE(sizes.size(), 2u);
        } else if (std::is_same_v<T, Nux16s>) {
            // A single request, four bytes per lag: the direct path gathers its 16-bit sums as
            // 32-bit floats before scaling them.
            EXPECT_EQ(sizes, std::vector<std::size_t>{allocatorRequest(4 * c.dstLen)});
        } else {
            EXPECT_TRUE(sizes.empty());
        }
        EXPECT_TRUE(d.guardsIntact());
        expectWindow(d.vec(), x, y, lowLag, c.fft);
    }
}

// The FFT path over windows with zero edges on both sides, at both orders.
TYPED_TEST(XCorr, FftPathWithZeroEdges) {
    using T = TypeParam;
    Rng rng(37);
    for (auto [nx, ny] : {std::pair{600, 700}, {700, 600}, {1000, 1000}}) {
        const auto x = randomData<T>(nx, rng), y = randomData<T>(ny, rng);
        // Six zero lags come before the overlap and five after it. The lowest cost, 1299 * 600 /
        // 700 = 1113, is above the highest threshold, so the FFT path is taken for each type.
        const int lo = -nx - 5, dl = nx + ny + 10;
        Buffer<T> d(dl);
        ASSERT_EQ(xcorr(x.data(), nx, y.data(), ny, d.data(), dl, lo, 0), 0);
        EXPECT_TRUE(d.guardsIntact());
        expectWindow(d.vec(), x, y, lo, true);
    }
}

// ---- 16-bit scaling -------------------------------------------------------------------------
TEST(XCorr16s, ScalesRoundsToEvenAndSaturates) {
    // The expected value is x * y * 2^-sf, with ties going to the even neighbour: 5 / 2 = 2.5
    // gives 2, while 7 / 2 = 3.5 gives 4. A negative factor multiplies: 15 * 2^3 = 120, and 15 *
    // 2^20 saturates.
    struct Case {
        Nux16s x, y;
        int sf;
        Nux16s want;
    } cases[] = {
        {5, 1, 1, 2},    {7, 1, 1, 4},       {-5, 1, 1, -2},       {300, 300, 0, 32767}, {-300, 300, 0, -32768},
        {3, 5, -3, 120}, {3, 5, -20, 32767}, {-3, 5, -20, -32768}, {1, 1, 1, 0},         {3, 1, 1, 2},
    };
    for (const Case& c : cases) {
        // One-element sources overlap at lag 0 alone. The 7s make sure that the zeros on either
        // side were really written.
        Nux16s d[3] = {7, 7, 7};
        ASSERT_EQ(nuxsCrossCorr_16s_Sfs(&c.x, 1, &c.y, 1, d, 3, -1, c.sf), 0);
        EXPECT_EQ(d[0], 0);
        EXPECT_EQ(d[1], c.want) << c.x << " * " << c.y << " sf " << c.sf;
        EXPECT_EQ(d[2], 0);
    }
    // The FFT path scales the same way.
    Rng rng(41);
    // Lags -500 to 499 lie inside the overlap, so the cost is 1000 * 900 / 900 = 1000, above the
    // 383 of the 16-bit type.
    const auto x = randomData<Nux16s>(900, rng), y = randomData<Nux16s>(900, rng);
    for (int sf : {-1, 4}) {
        std::vector<Nux16s> d(1000);
        ASSERT_EQ(nuxsCrossCorr_16s_Sfs(x.data(), 900, y.data(), 900, d.data(), 1000, -500, sf), 0);
        expectWindow(d, x, y, -500, true, sf);
    }
}

// ---- failures ----------------------------------------------------------------------------
// Every allocation failing in turn: -9 with the zero edges written and the
// computed lags untouched.  The 16s direct path needs its sums, the FFT
// path its context and blocks.
TYPED_TEST(XCorr, FailedAllocationsLeaveTheComputedLags) {
    using T = TypeParam;
    Rng rng(43);
    // Length 20 gives a cost of 39 and the direct path; length 700 gives 1399 and the FFT path.
    for (int n : {20, 700}) {
        const auto x = randomData<T>(n, rng), y = randomData<T>(n, rng);
        const int zerosBelow = 5, kept = 2 * n - 1, dl = kept + 10;
        // Lags -n - 4 to -n lie below the overlap. The 2n - 1 computed lags follow, then lags n to
        // n + 4.
        const int lo = -n - 4;  // 5 zero lags below the overlap, 5 above
        Buffer<T> d(dl);
        NuxStatus st = nuxStsMemAllocErr;
        // The budget rises by one per round, so that the failure moves on to the next allocation
        // until a call succeeds. A path that allocates nothing succeeds in the first round. The
        // limit of 40 ends the loop if no call succeeds, which the check after it then reports.
        for (int budget = 0; st != nuxStsNoErr && budget < 40; ++budget) {
            // Refilled in each round, or the edges written by the previous call would pass for
            // those of this one.
            d.fillPattern();
            {
                // The inner scope ends the failing allocator before the checks run, since the test
                // framework and the buffer below need memory themselves.
                const MallocFailsAfter fail(budget);
                st = xcorr(x.data(), n, y.data(), n, d.data(), dl, lo, 0);
            }
            if (st == nuxStsNoErr) break;
            EXPECT_EQ(st, nuxStsMemAllocErr);
            const T zero{};
            for (int i = 0; i < dl; ++i) {
                const bool edge = i < zerosBelow || i >= zerosBelow + kept;
                const T v = d.get(i);
                if (edge) {
                    EXPECT_EQ(std::memcmp(&v, &zero, sizeof(T)), 0) << i;
                }
            }
            // A fresh pattern stands for the untouched middle part. This relies on fillPattern
            // giving the same bytes from any element offset, because the copy starts at its own
            // element 0 and not at 5.
            Buffer<T> mid(kept);
            mid.fillPattern();
            EXPECT_EQ(std::memcmp(d.data() + zerosBelow, mid.data(), kept * sizeof(T)), 0) << "budget " << budget;
        }
        EXPECT_EQ(st, nuxStsNoErr);
        // Checks the output of the call that finally succeeded, so earlier failures must not have
        // spoiled later calls.
        expectWindow(d.vec(), x, y, lo, n > 100);
    }
}

// A correlation whose FFT would need more than 2^30 points is refused after
// the zero edges, before anything is read.
TYPED_TEST(XCorr, FftBeyondTheLargestOrderIsRefused) {
    using T = TypeParam;
    // The sources hold a single element though the call claims n of them, so the refusal has to
    // come before any real reading.
    Buffer<T> x(1), y(1), d(2000);
    d.fillPattern();
    // The full correlation has 2n - 1 = 2^30 + 1 points, one more than 2^30. The cost is 1900 * n
    // / n = 1900, so the FFT path is the one chosen.
    const int n = (1 << 29) + 1;
    // Lags -n - 99 to -n are the 100 zeros; the other 1900 lags of the window lie in the overlap
    // and must keep their pattern.
    EXPECT_EQ(xcorr(x.data(), n, y.data(), n, d.data(), 2000, -n - 99, 0), nuxStsFftOrderErr);
    const T zero{};
    for (int i = 0; i < 100; ++i) {
        const T v = d.get(i);
        EXPECT_EQ(std::memcmp(&v, &zero, sizeof(T)), 0);
    }
    Buffer<T> mid(1900);
    mid.fillPattern();
    EXPECT_EQ(std::memcmp(d.data() + 100, mid.data(), 1900 * sizeof(T)), 0);
}

// ---- region kernels ---------------------------------------------------------------------------
enum class Kind { Head, Mid1, Mid2, Tail };

// Describes one kernel for the table-driven tests below: its name for messages, the region it
// computes, and its function. T is the source element and O the output element, which differ for
// the 16-bit kernels.
template <class T, class O>
struct KernelRow {
    const char* name;
    Kind kind;
    // Called as fn(a, b, n, dst, count): n is the number of taps in b, count the number of
    // outputs.
    void (*fn)(const T*, const T*, int, O*, int);
    int smallN, smallCount;  // Head and Tail sum wide below either
};

// The model of each kernel; 16s: exact, with an odd tap of -32768 used as
// -32767 outside the small sums.
template <class T>
std::vector<typename Elem<T>::V> kernelModel(Kind kind, const Buffer<T>& a, int aBase, const std::vector<T>& b, int n,
                                             int count, bool small) {
    using E = Elem<T>;
    // Indexes are relative to aBase, because Mid2 walks backwards from its pointer, down to
    // -(count - 1).
    const auto A = [&](int i) { return E::get(a.get(aBase + i)); };
    const auto B = [&](int j) {
        auto v = E::get(b[j]);
        if constexpr (std::is_same_v<T, Nux16s>)
            if (!small && (j & 1) && v == -32768) v = -32767;
        return v;
    };
    std::vector<typename E::V> out(count);
    for (int i = 0; i < count; ++i) {
        typename E::V s{};
        // Head and Tail are the triangular regions: output i has n - i products, so each output
        // loses one tap. Both use the same pairs and differ in which factor is conjugated. Mid1
        // and Mid2 use all n taps for each output and slide along a, forwards and backwards.
        if (kind == Kind::Head)
            for (int j = 0; j < n - i; ++j) s += conjOf(A(i + j)) * B(j);
        if (kind == Kind::Tail)
            for (int j = 0; j < n - i; ++j) s += A(i + j) * conjOf(B(j));
        if (kind == Kind::Mid1)
            for (int j = 0; j < n; ++j) s += A(i + j) * conjOf(B(j));
        if (kind == Kind::Mid2)
            for (int j = 0; j < n; ++j) s += conjOf(A(j - i)) * B(j);
        // Head fills its range from the top down: with count = 4, output 0 is at index 3 and
        // output 3 at index 0.
        out[kind == Kind::Head ? count - 1 - i : i] = s;  // in address order
    }
    return out;
}

// Runs one kernel on exactly sized copies of its operands and returns the outputs in address
// order, so for Head output 0 comes last. The caller sizes aData: n elements for Head and Tail,
// count + n - 1 for the others.
template <class T, class O>
void runKernel(const KernelRow<T, O>& k, int n, int count, const std::vector<T>& aData, const std::vector<T>& b,
               std::size_t dOff, std::vector<O>* out) {
    // The operand range each kernel reads, and nothing more (the guards are
    // poisoned under AddressSanitizer).
    const int lead = k.kind == Kind::Mid2 ? count - 1 : 0;
    // For Mid2 the pointer passed in lies count - 1 elements into a, since its last output starts
    // that far back.
    const Buffer<T> a(aData, 0), pb(b, 0);
    Buffer<O> d(count, dOff);
    d.fillPattern();
    // Head receives the address of its last output and writes downwards; the other kernels receive
    // the first.
    O* dst = k.kind == Kind::Head ? d.data() + (count - 1) : d.data();
    k.fn(a.data() + lead, pb.data(), n, dst, count);
    EXPECT_TRUE(d.guardsIntact()) << k.name << " wrote outside its range, n " << n << " count " << count;
    *out = d.vec();
}

template <class T, class O>
void expectKernelsMatchModel(const std::vector<KernelRow<T, O>>& rows, bool integers) {
    Rng rng(47);
    // The sizes lie on both sides of the small-sum limits, such as 6 and 7 taps or 5 and 6
    // outputs, and around multiples of 4, 8 and 16, where a blocked loop would hand over to its
    // remainder.
    for (const auto& k : rows)
        for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 16, 17, 33, 100})
            for (int count : {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, 40}) {
                const bool tri = k.kind == Kind::Head || k.kind == Kind::Tail;
                // A triangular output i has n - i products, so more than n outputs would leave
                // some with none.
                if (tri && count > n) continue;
                // A full-overlap kernel moves along a by one element per output: 3 outputs of 4
                // taps read 6 elements.
                const int aLen = tri ? n : count + n - 1;
                const auto a = randomData<T>(aLen, rng, integers), b = randomData<T>(n, rng, integers);
                const bool small = tri && (n < k.smallN || count < k.smallCount);
                Buffer<T> aBuf(a, 0);
                const auto model =
                    kernelModel<T>(k.kind, aBuf, k.kind == Kind::Mid2 ? count - 1 : 0, b, n, count, small);
                // The same data is run at each destination offset, so a route chosen by alignment
                // must give results within the same tolerance.
                for (std::size_t off : byteOffsets(sizeof(O))) {
                    std::vector<O> got;
                    runKernel(k, n, count, a, b, off, &got);
                    for (int i = 0; i < count; ++i) {
                        const auto g = Elem<O>::get(got[i]);
                        // Integer data has to match exactly. Otherwise the allowance grows with
                        // the number of terms and of roundings: for n = 4 it is 24u, doubled in
                        // the comparisons below.
                        const ld tol = integers ? 0 : (n + 2) * Elem<O>::u * n;  // |terms| <= 1 (2 for complex parts)
                        EXPECT_LE(std::fabs(re(g) - re(model[i])), 2 * tol)
                            << k.name << " n " << n << " count " << count << " output " << i << " offset " << off;
                        EXPECT_LE(std::fabs(im(g) - im(model[i])), 2 * tol)
                            << k.name << " n " << n << " count " << count << " output " << i << " offset " << off;
                    }
                }
            }
}

TEST(XCorrKernels, FloatKernelsMatchTheModelOnEveryRoute) {
    for (bool integers : {true, false}) {
        // The two numbers are smallN and smallCount. They do not affect this test, because the
        // model consults them just for 16-bit data; expectSmallSumsRoundedOnce is where they count
        // for the floating-point types.
        expectKernelsMatchModel<Nux32f, Nux32f>({{"Head_32f", Kind::Head, ownsCrossCorrHead_32f, 7, 6},
                                                 {"Mid1_32f", Kind::Mid1, ownsCrossCorrMid1_32f, 0, 0},
                                                 {"Mid2_32f", Kind::Mid2, ownsCrossCorrMid2_32f, 0, 0},
                                                 {"Tail_32f", Kind::Tail, ownsCrossCorrTail_32f, 7, 6}},
                                                integers);
        expectKernelsMatchModel<Nux64f, Nux64f>({{"Head_64f", Kind::Head, ownsCrossCorrHead_64f, 7, 4},
                                                 {"Mid1_64f", Kind::Mid1, ownsCrossCorrMid1_64f, 0, 0},
                                                 {"Mid2_64f", Kind::Mid2, ownsCrossCorrMid2_64f, 0, 0},
                                                 {"Tail_64f", Kind::Tail, ownsCrossCorrTail_64f, 7, 4}},
                                                integers);
        expectKernelsMatchModel<Nux32fc, Nux32fc>({{"Head_32fc", Kind::Head, ownsCrossCorrHead_32fc, 4, 4},
                                                   {"Mid1_32fc", Kind::Mid1, ownsCrossCorrMid1_32fc, 0, 0},
                                                   {"Mid2_32fc", Kind::Mid2, ownsCrossCorrMid2_32fc, 0, 0},
                                                   {"Tail_32fc", Kind::Tail, ownsCrossCorrTail_32fc, 4, 4}},
                                                  integers);
        expectKernelsMatchModel<Nux64fc, Nux64fc>({{"Head_64fc", Kind::Head, ownsCrossCorrHead_64fc, 3, 3},
                                                   {"Mid1_64fc", Kind::Mid1, ownsCrossCorrMid1_64fc, 0, 0},
                                                   {"Mid2_64fc", Kind::Mid2, ownsCrossCorrMid2_64fc, 0, 0},
                                                   {"Tail_64fc", Kind::Tail, ownsCrossCorrTail_64fc, 3, 3}},
                                                  integers);
    }
}

// Below its limits Head and Tail sum every output in double precision in
// tap order and round it once: bit for bit the model's double sum, with
// data of a wide range so that single-precision sums would differ.
template <class T, class O>
void expectSmallSumsRoundedOnce(const std::vector<KernelRow<T, O>>& rows) {
    using S = std::conditional_t<sizeof(O) == 4 || std::is_same_v<O, Nux32fc>, float, double>;
    constexpr bool kCplx = Elem<O>::kComplex;
    Rng rng(83);
    for (const auto& k : rows) {
        if (k.kind != Kind::Head && k.kind != Kind::Tail) continue;
        // The shapes reach the small sums by either limit. For limits 7 and 6 they are 6 by 1, 6
        // by 6 (small by n alone) and 40 by 5 (small by count alone).
        for (auto [n, count] : {std::pair{k.smallN - 1, 1}, {k.smallN - 1, k.smallN - 1}, {40, k.smallCount - 1}}) {
            if (n < 1 || count < 1 || count > n) continue;
            std::vector<T> a(n), b(n);
            for (auto* v : {&a, &b})
                for (auto& e : *v) {
                    // The full 16-bit range, -32768 included, as small sums use each tap
                    // unchanged. Products reach 2^30, beyond the 24 bits a float holds exactly.
                    if constexpr (std::is_same_v<T, Nux16s>)
                        e = Nux16s(rng.uniformInt<int>(-32768, 32767));
                    else
                        e = Elem<T>::make(std::ldexp(rng.uniform(-1, 1), rng.uniformInt<int>(-12, 12)),
                                          std::ldexp(rng.uniform(-1, 1), rng.uniformInt<int>(-12, 12)));
                }
            std::vector<O> got;
            runKernel(k, n, count, a, b, 0, &got);
            for (int i = 0; i < count; ++i) {
                // The comparison below is exact, so these sums must stay in double and follow
                // rising j; another order could round differently.
                double sr = 0, si = 0;
                for (int j = 0; j < n - i; ++j) {
                    const auto x = Elem<T>::get(k.kind == Kind::Head ? a[i + j] : a[i + j]);
                    const auto y = Elem<T>::get(b[j]);
                    const double xr = double(re(x)), xi = double(im(x)), yr = double(re(y)), yi = double(im(y));
                    // Head: conj(a) b; Tail: a conj(b).
                    sr += xr * yr + xi * yi;
                    // The real part is the same for both conjugations, but the imaginary part
                    // changes sign. For a = i and b = 1, Head gives -1 and Tail gives +1.
                    si += k.kind == Kind::Head ? xr * yi - xi * yr : xi * yr - xr * yi;
                }
                const auto g = Elem<O>::get(got[k.kind == Kind::Head ? count - 1 - i : i]);
                // The conversion to S is the single rounding: to float for the single-precision
                // outputs, and no change for the double ones.
                EXPECT_EQ(re(g), ld(S(sr))) << k.name << " n " << n << " count " << count << " output " << i;
                if (kCplx) {
                    EXPECT_EQ(im(g), ld(S(si))) << k.name << " n " << n << " count " << count << " output " << i;
                }
            }
        }
    }
}

// Shared by three tests. The order matters, since the last test picks the Tail row by its index,
// 3.
const std::vector<KernelRow<Nux16s, Nux32f>> k16s = {{"Head_16s32f", Kind::Head, ownsCrossCorrHead_16s32f, 7, 6},
                                                     {"Mid1_16s32f", Kind::Mid1, ownsCrossCorrMid1_16s32f, 0, 0},
                                                     {"Mid2_16s32f", Kind::Mid2, ownsCrossCorrMid2_16s32f, 0, 0},
                                                     {"Tail_16s32f", Kind::Tail, ownsCrossCorrTail_16s32f, 7, 6}};

TEST(XCorrKernels, Kernels16sAreExactOnSmallIntegers) { expectKernelsMatchModel<Nux16s, Nux32f>(k16s, true); }

TEST(XCorrKernels, SmallSumsAreTheDoubleSumRoundedOnce) {
    expectSmallSumsRoundedOnce<Nux32f, Nux32f>(
        {{"Head_32f", Kind::Head, ownsCrossCorrHead_32f, 7, 6}, {"Tail_32f", Kind::Tail, ownsCrossCorrTail_32f, 7, 6}});
    expectSmallSumsRoundedOnce<Nux64f, Nux64f>(
        {{"Head_64f", Kind::Head, ownsCrossCorrHead_64f, 7, 4}, {"Tail_64f", Kind::Tail, ownsCrossCorrTail_64f, 7, 4}});
    expectSmallSumsRoundedOnce<Nux32fc, Nux32fc>({{"Head_32fc", Kind::Head, ownsCrossCorrHead_32fc, 4, 4},
                                                  {"Tail_32fc", Kind::Tail, ownsCrossCorrTail_32fc, 4, 4}});
    expectSmallSumsRoundedOnce<Nux64fc, Nux64fc>({{"Head_64fc", Kind::Head, ownsCrossCorrHead_64fc, 3, 3},
                                                  {"Tail_64fc", Kind::Tail, ownsCrossCorrTail_64fc, 3, 3}});
    expectSmallSumsRoundedOnce<Nux16s, Nux32f>(k16s);
}

// Outside the small sums an odd tap of -32768 acts as -32767 (every pair sum
// then fits 32 bits); an even tap, and every tap on the small sums, as is.
TEST(XCorrKernels, OddTapOfMinus32768ActsAsMinus32767OutsideTheSmallSums) {
    for (const auto& k : k16s) {
        for (int tap : {1, 2}) {
            for (auto [n, count] : {std::pair{16, 8}, {6, 5}}) {
                const bool tri = k.kind == Kind::Head || k.kind == Kind::Tail;
                // Repeats the limits 7 and 6 of the k16s rows, so both places have to change
                // together. The Mid kernels have no small sums, so for them the odd tap is changed
                // at 6 taps as well.
                const bool small = tri && (n < 7 || count < 6);
                const int aLen = tri ? n : count + n - 1;
                // With a all ones and a single nonzero tap, each output is either that tap as the
                // kernel used it or zero.
                const std::vector<Nux16s> a(aLen, 1);
                std::vector<Nux16s> b(n, 0);
                b[tap] = -32768;
                std::vector<Nux32f> got;
                runKernel(k, n, count, a, b, 0, &got);
                const float want = (tap & 1) && !small ? -32767.0f : -32768.0f;
                for (int i = 0; i < count; ++i) {
                    // Head writes downwards: got[count-1-i] is output i; both triangular kernels give
                    // output i the taps j < n - i.
                    const int out = k.kind == Kind::Head ? count - 1 - i : i;
                    // With n = 6 and tap 2, triangular outputs 0 to 3 include the tap, while
                    // output 4 sums just taps 0 and 1 and must be 0.
                    const bool uses = !tri || tap < n - i;
                    EXPECT_EQ(got[out], uses ? want : 0.0f)
                        << k.name << " tap " << tap << " n " << n << " output " << i;
                }
            }
        }
    }
    // Every factor -32768: pair sums of 2^31 - 32768, exact in 32 bits.
    const std::vector<Nux16s> a(16, -32768), b(16, -32768);
    std::vector<Nux32f> got;
    runKernel(k16s[3], 16, 8, a, b, 0, &got);
    // Output 0 is the one that uses all 16 taps, so 8 pairs. The expected value is a small integer
    // times a power of two and therefore exact in a float.
    EXPECT_EQ(got[0], 8.0f * (2147483648.0f - 32768.0f));
}

}  // namespace
}  // namespace nuxs::test::corr
