// Haar transforms against exact references: every 8s pair at every scale
// factor class, random and extreme pairs of 16s, 32s and 64s, odd lengths,
// the float forms (also where x1 - x0 overflows), vectors at every
// misalignment, and the statuses with nothing written on an error.
#include <gtest/gtest.h>
#include <nuxs.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "support/buffer.h"
#include "support/fpenv.h"
#include "support/sweep.h"

namespace nuxs::test {
namespace {

// Checks the one-step Haar transforms of the library by computing every expected value
// independently and comparing element by element. Traits map a sample type to its C entry points,
// so one template can drive all widths. For integers, sample and band vectors go to expectBoth,
// which builds references in extended precision and then calls the forward and inverse forms on
// guarded, offset buffers. The inverse gets bands of its own rather than the forward output, so a
// fault in one direction cannot hide one in the other. Float forms follow the same path with a
// wider type as reference, and status checks use calls that must fail before writing.
template <class T>
struct HaarInt;
// The suffix t is pasted into the function names and also becomes the trace text, while T is the
// type the templates select on. A new width needs one more line here, and its four functions must
// share the signatures of the others.
#define NUXS_HAAR_TRAITS(t, T)                              \
    template <>                                             \
    struct HaarInt<T> {                                     \
        static constexpr const char* name = #t;             \
        static constexpr auto fwd = nuxsWTHaarFwd_##t;      \
        static constexpr auto inv = nuxsWTHaarInv_##t;      \
        static constexpr auto fwdSfs = nuxsWTHaarFwd_##t##_Sfs; \
        static constexpr auto invSfs = nuxsWTHaarInv_##t##_Sfs; \
    };
NUXS_HAAR_TRAITS(8s, Nux8s)
NUXS_HAAR_TRAITS(16s, Nux16s)
NUXS_HAAR_TRAITS(32s, Nux32s)
NUXS_HAAR_TRAITS(64s, Nux64s)
#undef NUXS_HAAR_TRAITS

// ---- exact reference ---------------------------------------------------------------
// Sums and differences of two 64-bit samples need 65 bits; an extended
// long double holds them exactly, and multiplying by a power of two and
// rounding to an integer in its default mode (to nearest, ties to even) is
// exact too.
template <class T>
T scaleRef(long double v, long long e) {  // v * 2^e, rounded and saturated
    // The clamp keeps the exponent inside int, since negating INT_MIN gives 2^31, and it changes
    // no result: the magnitudes here stay at or below 2^64, so 2^-400 takes them to 0 and 2^400
    // takes anything nonzero past every type. Zero stays 0 at both ends.
    const long double y = rintl(ldexpl(v, int(std::clamp(e, -400LL, 400LL))));
    const long double lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
    // Both limits are compared before the cast, because converting a long double outside the range
    // of T is undefined. For 8s, 255 returns 127 and never reaches T(y).
    return y <= lo ? std::numeric_limits<T>::min() : y >= hi ? std::numeric_limits<T>::max() : T(y);
}

// For n samples lo holds n - n / 2 values and hi holds n / 2, so an odd length leaves lo one
// longer.
template <class T>
struct Bands {
    std::vector<T> lo, hi;
};

// k = scaleFactor + 1 forward: the 1/2 of the step.
template <class T>
Bands<T> fwdRef(const std::vector<T>& x, int sf) {
    // This must be in force before any sum is formed: a 64s sum can reach -2^64 and a difference
    // 2^64 - 1, which need the 64-bit significand, and a 53-bit one would round them before
    // scaling.
    ScopedX87 ext(kX87Extended);
    // Widened before adding 1, since INT_MAX + 1 overflows int. With sf 0, k is -1: (1, 2) gives 3
    // / 2 = 1.5, rounded to 2, and 1 / 2 = 0.5, rounded to 0.
    const long long k = -(static_cast<long long>(sf) + 1);
    Bands<T> b;
    for (std::size_t i = 0; i + 1 < x.size(); i += 2) {
        b.lo.push_back(scaleRef<T>((long double)x[i] + x[i + 1], k));
        b.hi.push_back(scaleRef<T>((long double)x[i + 1] - x[i], k));
    }
    // An odd last sample has no partner and counts as a pair of equal values. The doubling cancels
    // the half in k, so it is scaled by 2^-sf alone and passes unchanged at sf 0.
    if (x.size() & 1) b.lo.push_back(scaleRef<T>(2.0L * x.back(), k));
    return b;
}

// The caller supplies at least len - len / 2 low and len / 2 high values. There is no halving
// here: x0 is lo - hi and x1 is lo + hi, so (127, -128) at sf 0 gives 255, saturated to 127, and
// -1.
template <class T>
std::vector<T> invRef(const std::vector<T>& lo, const std::vector<T>& hi, int len, int sf) {
    ScopedX87 ext(kX87Extended);
    const long long k = -static_cast<long long>(sf);
    std::vector<T> x;
    for (int i = 0; i < len / 2; ++i) {
        x.push_back(scaleRef<T>((long double)lo[std::size_t(i)] - hi[std::size_t(i)], k));
        x.push_back(scaleRef<T>((long double)lo[std::size_t(i)] + hi[std::size_t(i)], k));
    }
    // The last low value of an odd length has no high partner and is only scaled.
    if (len & 1) x.push_back(scaleRef<T>((long double)lo[std::size_t(len / 2)], k));
    return x;
}

// Scale factors: -12..12, the class boundaries of the width, the ends of int.
std::vector<int> scaleFactors(int w) {
    std::vector<int> s;
    for (int sf = -12; sf <= 12; ++sf) s.push_back(sf);
    // Around plus and minus the width the results change character: at large factors they shrink
    // to 0 or 1 in magnitude, at very negative ones nonzero values saturate. For w = 8 this adds
    // 4..10 and -12..-6, partly repeating the factors above, which costs only time.
    for (int d = -4; d <= 2; ++d) {
        s.push_back(w + d);
        s.push_back(-w + d);
    }
    for (int sf : {INT_MIN, INT_MIN + 1, INT_MAX - 1, INT_MAX, 1 << 20, -(1 << 20)}) s.push_back(sf);
    return s;
}

std::string sfText(int sf) { return "scaleFactor " + std::to_string(sf); }

// One forward and one inverse call (plain for scale factor 0, and the _Sfs
// form) on vectors at the given offsets, against the reference.
template <class T>
void expectBoth(const std::vector<T>& x, const Bands<T>& bands, int sf, std::size_t offs = 0) {
    using H = HaarInt<T>;
    const int len = int(x.size());
    // The bands argument is a separate input for the inverse and must split len as fwdRef does,
    // since rebuilt and the buffers below take their sizes from it.
    const Bands<T> want = fwdRef(x, sf);
    const std::vector<T> rebuilt = invRef(bands.lo, bands.hi, len, sf);
    // Factor 0 runs both passes, so the plain and the _Sfs form are held to the same reference;
    // other factors start at 1 because the plain form takes no factor.
    for (int form = sf == 0 ? 0 : 1; form < 2; ++form) {
        // The base-4 digits of offs give the three placements in elements. For 27 = 3 + 2 * 4 + 1
        // * 16, the input starts 3 elements in, lo 2 and hi 1.
        Buffer<T> in(x, (offs % 4) * sizeof(T)), lo(want.lo.size(), ((offs / 4) % 4) * sizeof(T)),
            hi(want.hi.size(), ((offs / 16) % 4) * sizeof(T));
        lo.fillPattern();
        hi.fillPattern();
        // A fatal assertion leaves only this helper, so callers test HasFatalFailure to stop their
        // own loops.
        ASSERT_EQ(form ? H::fwdSfs(in.data(), len, lo.data(), hi.data(), sf) : H::fwd(in.data(), len, lo.data(), hi.data()),
                  nuxStsNoErr);
        ASSERT_TRUE(in.guardsIntact() && lo.guardsIntact() && hi.guardsIntact());
        // For an odd length the last low value comes from a single sample, so the message repeats
        // that sample instead of reading past x.
        for (std::size_t i = 0; i < want.lo.size(); ++i)
            ASSERT_EQ(lo.get(i), want.lo[i]) << "low " << i << " of (" << (long long)x[2 * i] << ", "
                                             << (long long)(2 * i + 1 < x.size() ? x[2 * i + 1] : x[2 * i]) << ")";
        for (std::size_t i = 0; i < want.hi.size(); ++i)
            ASSERT_EQ(hi.get(i), want.hi[i]) << "high " << i << " of (" << (long long)x[2 * i] << ", "
                                             << (long long)x[2 * i + 1] << ")";

        // The same three digits now place the low band, the high band and the output.
        Buffer<T> bl(bands.lo, (offs % 4) * sizeof(T)), bh(bands.hi, ((offs / 4) % 4) * sizeof(T)),
            out(std::size_t(len), ((offs / 16) % 4) * sizeof(T));
        out.fillPattern();
        ASSERT_EQ(form ? H::invSfs(bl.data(), bh.data(), out.data(), len, sf) : H::inv(bl.data(), bh.data(), out.data(), len),
                  nuxStsNoErr);
        ASSERT_TRUE(bl.guardsIntact() && bh.guardsIntact() && out.guardsIntact());
        // Samples 2i and 2i + 1 share band index i; the last sample of an odd length has no high
        // value, and the message shows 0 for it.
        for (std::size_t i = 0; i < rebuilt.size(); ++i)
            ASSERT_EQ(out.get(i), rebuilt[i]) << "sample " << i << " of (lo, hi) = (" << (long long)bands.lo[i / 2] << ", "
                                              << (long long)(i / 2 < bands.hi.size() ? bands.hi[i / 2] : 0) << ")";
    }
}

// 256 * 256 pairs make 131072 samples in one vector, so a single call per factor covers the whole
// input space of a pair.
TEST(HaarInt, Every8sPairAtEveryScaleFactor) {
    std::vector<Nux8s> x;
    for (int a = -128; a < 128; ++a)
        for (int b = -128; b < 128; ++b) {
            x.push_back(Nux8s(a));
            x.push_back(Nux8s(b));
        }
    // The same pairs read as (lo, hi), and an odd sample at the end of both.
    Bands<Nux8s> bands;
    for (std::size_t i = 0; i < x.size(); i += 2) {
        bands.lo.push_back(x[i]);
        bands.hi.push_back(x[i + 1]);
    }
    // The extra sample makes the length 131073, and only lo gains a value, which keeps 65537 low
    // and 65536 high values as the inverse expects.
    x.push_back(-77);
    bands.lo.push_back(-77);
    for (int sf : scaleFactors(8)) {
        SCOPED_TRACE(sfText(sf));
        expectBoth(x, bands, sf);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// Pairs of the type's extremes and their neighbours with one another, then random pairs.
template <class T>
std::vector<T> widePairs(Rng& rng, std::size_t random) {
    const T mn = std::numeric_limits<T>::min(), mx = std::numeric_limits<T>::max();
    // The halves of the range put sums right at the limits. In 16s, 16383 + 16384 = 32767 just
    // fits, while -16384 - 16385 = -32769 is one too low and must saturate when no scaling shrinks
    // it.
    const std::vector<T> edge = {mn, T(mn + 1), T(mn + 2), T(mn + 3), T(-3), T(-2), T(-1), 0, 1, 2, 3,
                                 T(mx - 3), T(mx - 2), T(mx - 1), mx, T(mx / 2), T(mx / 2 + 1), T(mn / 2), T(mn / 2 - 1)};
    std::vector<T> x;
    for (T a : edge)
        for (T b : edge) {
            x.push_back(a);
            x.push_back(b);
        }
    // The count is in samples, not pairs, so an odd count gives an odd length; the 19 edge values
    // contribute 19 * 19 pairs before it.
    for (std::size_t i = 0; i < random; ++i) {
        // Magnitudes of every size, so that every shift sees low and high bits.
        const int bits = rng.uniformInt<int>(1, int(8 * sizeof(T)) - 1);
        // With 3 bits m is 7 and the draw spans -8..7. At most width - 1 bits are used, so for 64s
        // m reaches LLONG_MAX and -m - 1 is exactly LLONG_MIN, without overflow.
        const long long m = (long long)(((unsigned long long)1 << bits) - 1);
        x.push_back(T(rng.uniformInt<long long>(std::max<long long>(mn, -m - 1), std::min<long long>(mx, m))));
    }
    return x;
}

template <class T>
void wideTypes() {
    SCOPED_TRACE(HaarInt<T>::name);
    Rng rng(sizeof(T));
    // The second round makes both lengths odd: x ends in the minimum, and b gets one more random
    // value, which goes to lo alone.
    for (std::size_t extra : {0, 1}) {
        std::vector<T> x = widePairs<T>(rng, 3000);
        if (extra) x.push_back(std::numeric_limits<T>::min());
        const std::vector<T> b = widePairs<T>(rng, 3000 + extra);
        Bands<T> bands;
        for (std::size_t i = 0; i + 1 < b.size(); i += 2) {
            bands.lo.push_back(b[i]);
            bands.hi.push_back(b[i + 1]);
        }
        if (b.size() & 1) bands.lo.push_back(b.back());
        for (int sf : scaleFactors(int(8 * sizeof(T)))) {
            SCOPED_TRACE(sfText(sf));
            expectBoth(x, bands, sf);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

TEST(HaarInt, ExtremeAndRandomPairsOfWideTypesAtEveryScaleFactor) {
    wideTypes<Nux16s>();
    wideTypes<Nux32s>();
    wideTypes<Nux64s>();
}

// Lengths across the blocks and every placement of the three vectors.
TEST(HaarInt, MisalignedVectorsGiveTheSameResults) {
    // One generator serves all types and lengths in turn, so changing the order of the runs
    // changes the data each one sees.
    Rng rng(5);
    auto run = [&](auto tag) {
        using T = decltype(tag);
        SCOPED_TRACE(HaarInt<T>::name);
        for (int len : lengthsAcross({16, 32, 64}, 40)) {
            const std::vector<T> x = rng.ints<T>(std::size_t(len), std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
            Bands<T> bands;
            // The band values are drawn over the full range, independent of x, so the inverse also
            // meets pairs whose sum or difference saturates.
            bands.lo = rng.ints<T>(std::size_t(len - len / 2), std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
            bands.hi = rng.ints<T>(std::size_t(len / 2), std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
            // Three vectors with four placements each give 4 * 4 * 4 = 64 combinations.
            for (std::size_t offs = 0; offs < 64; ++offs) {
                expectBoth(x, bands, 0, offs);
                expectBoth(x, bands, 3, offs);
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    };
    // The argument only carries the type; its value is not used.
    run(Nux8s{});
    run(Nux16s{});
    run(Nux32s{});
    run(Nux64s{});
}

// The documented cases, as (x0, x1) -> (low, high) and (lo, hi) -> (x0, x1).
TEST(HaarInt, DocumentedCases) {
    // For a forward row a and b are x0 and x1 and the wanted values are low and high; for an
    // inverse row a and b are lo and hi and the wanted values are x0 and x1.
    struct Row {
        int bits, sf;
        bool fwd;
        long long a, b, want0, want1;
    };
    // The signs differ: M31 is +2^31 and is negated where the 32s minimum is meant, while M63
    // already is the 64s minimum, as +2^63 does not fit long long.
    const long long M31 = 1LL << 31, M63 = LLONG_MIN;
    // Several rows sit just beside a tie. At 32s and sf 31, 2^30 + 2^30 over 2^32 is 0.5 and goes
    // to 0, while one more in the sum gives 1. At sf 28 the sum -(14 * 2^27 - 1) over 2^29 lies
    // just inside -3.5, so it must give -3; losing the low bit first would give -4.
    const Row rows[] = {
        {8, 0, true, -128, 127, 0, 127},          {8, 0, true, 127, -128, 0, -128},
        {8, 0, true, 0, 1, 0, 0},                  {8, 0, true, 1, 2, 2, 0},
        {8, 0, true, 0, 3, 2, 2},                  {8, 0, true, 3, 0, 2, -2},
        {8, 0, true, -3, 0, -2, 2},                {8, 0, true, -1, -2, -2, 0},
        {16, 0, true, -32768, 32767, 0, 32767},    {32, 0, true, -M31, M31 - 1, 0, M31 - 1},
        {32, 0, true, -M31, M31 - 2, -1, M31 - 1}, {32, 0, true, -M31 + 1, M31 - 2, 0, M31 - 2},
        {64, 0, true, M63, LLONG_MAX, 0, LLONG_MAX},
        {8, 0, false, 127, -128, 127, -1},         {8, 0, false, -128, 127, -128, -1},
        {8, 0, false, 100, 100, 0, 127},           {32, 0, false, M31 - 1, 1, M31 - 2, M31 - 1},
        {32, 0, false, -M31, 1, -M31, -M31 + 1},
        {8, -1, true, 100, 100, 127, 0},           {8, -1, true, -100, 100, 0, 127},
        {8, 7, true, 127, 127, 1, 0},              {8, 7, true, -128, -128, -1, 0},
        {8, 7, true, 64, 64, 0, 0},                {8, 7, true, 96, 96, 1, 0},
        {8, 7, true, -65, -64, -1, 0},             {8, -9, true, 1, 0, 127, -128},
        {8, -9, true, 3, -3, 0, -128},             {32, -33, true, 5, 5, M31 - 1, 0},
        {32, -33, true, 3, -3, 0, -M31},           {32, -2, true, 0, (1 << 30) - 1, M31 - 2, M31 - 2},
        {32, -2, true, 0, 1 << 30, M31 - 1, M31 - 1},
        {32, -32, true, 0, 1, M31 - 1, M31 - 1},   {32, -32, true, 0, -1, -M31, -M31},
        {32, 31, true, 1 << 30, 1 << 30, 0, 0},    {32, 31, true, 1 << 30, (1 << 30) + 1, 1, 0},
        {32, 31, true, -M31, -M31, -1, 0},         {32, 31, true, M31 - 1, M31 - 1, 1, 0},
        {32, 28, true, -(7LL * (1 << 27) + 1), -(7LL * (1 << 27) - 2), -3, 0},
        {8, 1, false, 127, -128, 127, 0},          {8, 8, false, 127, -128, 1, 0},
        {8, 8, false, -128, -128, 0, -1},          {32, 1, false, M31 - 2, -M31 + 1, M31 - 2, 0},
        {32, 1, false, M31 - 2, -M31, M31 - 1, -1},
        {32, INT_MIN, false, 1, 0, M31 - 1, M31 - 1}, {64, INT_MIN, false, 0, 1, M63, LLONG_MAX},
        {64, INT_MIN, false, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.bits) + "s " + (r.fwd ? "forward" : "inverse") + " sf " + std::to_string(r.sf) +
                     " (" + std::to_string(r.a) + ", " + std::to_string(r.b) + ")");
        // All rows go through the _Sfs form, also those with factor 0. An assertion that fails
        // leaves only this lambda, so later rows still run.
        auto one = [&](auto tag) {
            using T = decltype(tag);
            using H = HaarInt<T>;
            T in[2] = {T(r.a), T(r.b)}, o0[1] = {}, o1[1] = {}, out[2] = {};
            if (r.fwd) {
                ASSERT_EQ(H::fwdSfs(in, 2, o0, o1, r.sf), nuxStsNoErr);
                EXPECT_EQ((long long)o0[0], r.want0);
                EXPECT_EQ((long long)o1[0], r.want1);
            } else {
                // With length 2 each band has one value, so in[0] serves as the low band and in[1]
                // as the high one.
                ASSERT_EQ(H::invSfs(in, in + 1, out, 2, r.sf), nuxStsNoErr);
                EXPECT_EQ((long long)out[0], r.want0);
                EXPECT_EQ((long long)out[1], r.want1);
            }
        };
        if (r.bits == 8) one(Nux8s{});
        if (r.bits == 16) one(Nux16s{});
        if (r.bits == 32) one(Nux32s{});
        if (r.bits == 64) one(Nux64s{});
    }
}

TEST(HaarInt, OddLengthsAndTheRoundTripOfScaleFactorsMinus1And1) {
    // (1, 2, 7) -> low (2, 7), high (0).
    const Nux16s x[] = {1, 2, 7};
    Nux16s lo[2], hi[1];
    ASSERT_EQ(nuxsWTHaarFwd_16s(x, 3, lo, hi), nuxStsNoErr);
    EXPECT_EQ(lo[0], 2);
    EXPECT_EQ(lo[1], 7);
    EXPECT_EQ(hi[0], 0);
    // At factor 1 the odd sample is halved with ties to even: 1.5 and 2.5 both give 2, and -1.5
    // gives -2.
    for (Nux16s last : {3, 5, -3}) {
        const Nux16s y[] = {0, 0, last};
        ASSERT_EQ(nuxsWTHaarFwd_16s_Sfs(y, 3, lo, hi, 1), nuxStsNoErr);
        EXPECT_EQ(lo[1], last == -3 ? -2 : 2) << last;
    }
    Rng rng(8);
    // The range is half that of 16s because factor -1 cancels the forward half: sums reach
    // -32768..32766 and differences stay within 32767, so nothing saturates. Factor 1 then divides
    // even numbers, exactly: (3, 10) becomes (13, 7) and returns as 6 / 2 and 20 / 2.
    std::vector<Nux16s> s = rng.ints<Nux16s>(1001, -16384, 16383);
    std::vector<Nux16s> l(501), h(500), back(1001);
    ASSERT_EQ(nuxsWTHaarFwd_16s_Sfs(s.data(), 1001, l.data(), h.data(), -1), nuxStsNoErr);
    ASSERT_EQ(nuxsWTHaarInv_16s_Sfs(l.data(), h.data(), back.data(), 1001, 1), nuxStsNoErr);
    EXPECT_EQ(back, s);
}

// ---- float forms ---------------------------------------------------------------------

template <class S>
struct HaarFloat;
// For the wide types 2p + 2 is 50 bits with the 24 of float, within the 53 of double, and 108 with
// the 53 of double, within the 113 of __float128.
template <>
struct HaarFloat<Nux32f> {
    static constexpr auto fwd = nuxsWTHaarFwd_32f;
    static constexpr auto inv = nuxsWTHaarInv_32f;
    using Wide = double;
};
template <>
struct HaarFloat<Nux64f> {
    static constexpr auto fwd = nuxsWTHaarFwd_64f;
    static constexpr auto inv = nuxsWTHaarInv_64f;
    using Wide = __float128;
};

// high = (x1 - x0) * 0.5 and low = x0 + high, each rounded to S; the wide
// type (at least 2p + 2 bits) gives each operation rounded once.  Where the
// difference overflows, high is the rounded half of the exact difference.
template <class S>
void floatRef(S x0, S x1, S& low, S& high) {
    using W = typename HaarFloat<S>::Wide;
    // The difference is rounded to S before halving, as separate steps would do. For (0,
    // denorm_min) d is denorm_min, its half is a tie that goes to 0, and low is 0 too.
    const S d = S(W(x1) - W(x0));
    // The finiteness tests single out an infinity made by the subtraction; infinite or NaN samples
    // keep the ordinary path and its result.
    high = std::isinf(d) && std::isfinite(x0) && std::isfinite(x1) ? S((W(x1) - W(x0)) * W(0.5)) : S(d * S(0.5));
    low = S(W(x0) + W(high));
}

template <class S>
bool same(S a, S b) {
    // NaN compares unequal to itself and needs its own case, whatever its sign or payload. Zeros
    // compare equal across signs, so signbit is what tells -0.0 from 0.0.
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

template <class S>
void floatForms() {
    using H = HaarFloat<S>;
    const S big = std::numeric_limits<S>::max(), tiny = std::numeric_limits<S>::denorm_min();
    // Some entries change class with the type: 1e-40 is subnormal in float but normal in double,
    // and 5e-324 becomes 0 in float.
    const std::vector<S> specials = {0, -0.0, 1, -1, S(0.1), S(3e38), S(-3e38), big, -big, big / 2, -big / 2, tiny,
                                     -tiny, std::numeric_limits<S>::min(), INFINITY, -INFINITY, NAN, S(1e-40), S(5e-324)};
    Rng rng(sizeof(S));
    std::vector<S> x;
    for (S a : specials)
        for (S b : specials) {
            x.push_back(a);
            x.push_back(b);
        }
    for (int i = 0; i < 400; ++i) x.push_back(S(rng.uniform(-1, 1) * std::pow(10.0, rng.uniform(-30, 30))));
    // The lengths mix odd and even, and the last but one cuts the final pair, whose first sample
    // must then come through alone.
    for (int len : {1, 2, 3, 7, 16, 17, 33, 64, 65, int(x.size()) - 1, int(x.size())})
        for (std::size_t offs = 0; offs < 64; ++offs) {
            SCOPED_TRACE("len " + std::to_string(len) + " placement " + std::to_string(offs));
            Buffer<S> in(x.data(), std::size_t(len), (offs % 4) * sizeof(S));
            Buffer<S> lo(std::size_t(len - len / 2), ((offs / 4) % 4) * sizeof(S)), hi(std::size_t(len / 2), ((offs / 16) % 4) * sizeof(S));
            ASSERT_EQ(H::fwd(in.data(), len, lo.data(), hi.data()), nuxStsNoErr);
            ASSERT_TRUE(in.guardsIntact() && lo.guardsIntact() && hi.guardsIntact());
            for (int i = 0; i < len / 2; ++i) {
                S wl, wh;
                floatRef(x[std::size_t(2 * i)], x[std::size_t(2 * i + 1)], wl, wh);
                ASSERT_TRUE(same(lo.get(std::size_t(i)), wl) && same(hi.get(std::size_t(i)), wh))
                    << "pair " << i << " (" << x[std::size_t(2 * i)] << ", " << x[std::size_t(2 * i + 1)] << "): " << lo.get(std::size_t(i))
                    << ", " << hi.get(std::size_t(i)) << " vs " << wl << ", " << wh;
            }
            if (len & 1) {
                ASSERT_TRUE(same(lo.get(std::size_t(len / 2)), x[std::size_t(len - 1)]));
            }
            // Inverse from the same values read as bands.
            Buffer<S> bl(x.data(), std::size_t(len - len / 2), (offs % 4) * sizeof(S));
            // The high band starts where the low one ends, so together they use exactly len values
            // of x: for len 7, x[0..3] and x[4..6].
            Buffer<S> bh(x.data() + (len - len / 2), std::size_t(len / 2), ((offs / 4) % 4) * sizeof(S));
            Buffer<S> out(std::size_t(len), ((offs / 16) % 4) * sizeof(S));
            ASSERT_EQ(H::inv(bl.data(), bh.data(), out.data(), len), nuxStsNoErr);
            ASSERT_TRUE(bl.guardsIntact() && bh.guardsIntact() && out.guardsIntact());
            for (int i = 0; i < len / 2; ++i) {
                const S l = bl.get(std::size_t(i)), h = bh.get(std::size_t(i));
                // One operation in S is the whole inverse step, so no wider reference is needed;
                // overflow to infinity and NaN from infinities are expected results here.
                ASSERT_TRUE(same(out.get(std::size_t(2 * i)), S(l - h)) && same(out.get(std::size_t(2 * i + 1)), S(l + h)))
                    << "pair " << i;
            }
            if (len & 1) {
                ASSERT_TRUE(same(out.get(std::size_t(len - 1)), bl.get(std::size_t(len / 2))));
            }
        }
}

TEST(HaarFloat, BothPrecisionsAtEveryPlacement) {
    floatForms<Nux32f>();
    floatForms<Nux64f>();
}

// Opposite samples near the top of the range: the exact half difference is
// finite, and so is the result at every placement.
TEST(HaarFloat, AnOverflowingDifferenceStillGivesTheFiniteHalf) {
    std::vector<Nux32f> x(40);
    for (std::size_t i = 0; i < x.size(); i += 2) {
        x[i] = -3e38f;
        x[i + 1] = 3e38f;
    }
    std::vector<Nux64f> y(40);
    for (std::size_t i = 0; i < y.size(); i += 2) {
        // The difference is -3.2e308, past the double maximum of about 1.8e308, while its half,
        // -1.6e308, fits.
        y[i] = 1.5e308;
        y[i + 1] = -1.7e308;
    }
    for (std::size_t offs = 0; offs < 4; ++offs) {
        // The high band sits one element further than the input, modulo 4, so the overflowing case
        // also meets vectors with unlike alignment.
        Buffer<Nux32f> in(x, offs * 4), lo(20, 0), hi(20, ((offs + 1) % 4) * 4);
        ASSERT_EQ(nuxsWTHaarFwd_32f(in.data(), 40, lo.data(), hi.data()), nuxStsNoErr);
        for (std::size_t i = 0; i < 20; ++i) {
            EXPECT_EQ(hi.get(i), 3e38f);
            EXPECT_EQ(lo.get(i), 0.0f);
        }
        Buffer<Nux64f> in2(y, offs * 8), lo2(20, 8), hi2(20, 0);
        ASSERT_EQ(nuxsWTHaarFwd_64f(in2.data(), 40, lo2.data(), hi2.data()), nuxStsNoErr);
        for (std::size_t i = 0; i < 20; ++i) {
            EXPECT_EQ(hi2.get(i), -1.6e308);
            EXPECT_EQ(lo2.get(i), 1.5e308 - 1.6e308);
        }
    }
    // Equal large samples: no overflow either way.
    const Nux32f z[2] = {3e38f, 3e38f};
    Nux32f l, h;
    ASSERT_EQ(nuxsWTHaarFwd_32f(z, 2, &l, &h), nuxStsNoErr);
    EXPECT_EQ(l, 3e38f);
    EXPECT_EQ(h, 0.0f);
}

// ---- statuses ---------------------------------------------------------------------------

// Each form with one NULL pointer (also with len 0), and with bad lengths:
// -8 before -6, and nothing written.
template <class T, class Fwd, class Inv>
void statusRows(const char* name, Fwd fwd, Inv inv) {
    SCOPED_TRACE(name);
    Buffer<T> a(4, 0), b(4, 0), c(4, 0);
    for (int len : {4, 1, 0, -1, INT_MIN}) {
        const NuxStatus bad = len < 1 ? nuxStsSizeErr : nuxStsNoErr;
        a.fillPattern();
        b.fillPattern();
        c.fillPattern();
        for (int nul = 0; nul < 3; ++nul) {
            // The position has a different role in each direction: source, low, high going
            // forward, and low, high, output for the inverse.
            T* p[3] = {a.data(), b.data(), c.data()};
            p[nul] = nullptr;
            EXPECT_EQ(fwd(p[0], len, p[1], p[2]), nuxStsNullPtrErr) << "forward, pointer " << nul << ", len " << len;
            EXPECT_EQ(inv(p[0], p[1], p[2], len), nuxStsNullPtrErr) << "inverse, pointer " << nul << ", len " << len;
        }
        // Valid lengths are never paired with three valid pointers, since such a call would
        // succeed and write, and the check for untouched buffers below would fail.
        if (bad != nuxStsNoErr) {
            EXPECT_EQ(fwd(a.data(), len, b.data(), c.data()), bad);
            EXPECT_EQ(inv(a.data(), b.data(), c.data(), len), bad);
        }
        // The first buffer is an input in both directions, so only its guards are checked; the
        // other two receive output in at least one.
        EXPECT_TRUE(b.untouched() && c.untouched() && a.guardsIntact() && b.guardsIntact() && c.guardsIntact());
    }
}

TEST(Haar, StatusesWriteNothing) {
    statusRows<Nux8s>("8s", nuxsWTHaarFwd_8s, nuxsWTHaarInv_8s);
    statusRows<Nux16s>("16s", nuxsWTHaarFwd_16s, nuxsWTHaarInv_16s);
    statusRows<Nux32s>("32s", nuxsWTHaarFwd_32s, nuxsWTHaarInv_32s);
    statusRows<Nux64s>("64s", nuxsWTHaarFwd_64s, nuxsWTHaarInv_64s);
    statusRows<Nux32f>("32f", nuxsWTHaarFwd_32f, nuxsWTHaarInv_32f);
    statusRows<Nux64f>("64f", nuxsWTHaarFwd_64f, nuxsWTHaarInv_64f);
    // The factor must not affect the status, so its extremes are included. Each lambda binds sf
    // and thereby takes the plain signature that statusRows calls.
    for (int sf : {0, 1, -1, 40, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(sfText(sf));
        auto fwd8 = [sf](const Nux8s* s, int n, Nux8s* l, Nux8s* h) { return nuxsWTHaarFwd_8s_Sfs(s, n, l, h, sf); };
        auto inv8 = [sf](const Nux8s* l, const Nux8s* h, Nux8s* d, int n) { return nuxsWTHaarInv_8s_Sfs(l, h, d, n, sf); };
        statusRows<Nux8s>("8s_Sfs", fwd8, inv8);
        auto fwd16 = [sf](const Nux16s* s, int n, Nux16s* l, Nux16s* h) { return nuxsWTHaarFwd_16s_Sfs(s, n, l, h, sf); };
        auto inv16 = [sf](const Nux16s* l, const Nux16s* h, Nux16s* d, int n) { return nuxsWTHaarInv_16s_Sfs(l, h, d, n, sf); };
        statusRows<Nux16s>("16s_Sfs", fwd16, inv16);
        auto fwd32 = [sf](const Nux32s* s, int n, Nux32s* l, Nux32s* h) { return nuxsWTHaarFwd_32s_Sfs(s, n, l, h, sf); };
        auto inv32 = [sf](const Nux32s* l, const Nux32s* h, Nux32s* d, int n) { return nuxsWTHaarInv_32s_Sfs(l, h, d, n, sf); };
        statusRows<Nux32s>("32s_Sfs", fwd32, inv32);
        auto fwd64 = [sf](const Nux64s* s, int n, Nux64s* l, Nux64s* h) { return nuxsWTHaarFwd_64s_Sfs(s, n, l, h, sf); };
        auto inv64 = [sf](const Nux64s* l, const Nux64s* h, Nux64s* d, int n) { return nuxsWTHaarInv_64s_Sfs(l, h, d, n, sf); };
        statusRows<Nux64s>("64s_Sfs", fwd64, inv64);
    }
}

// len 1: the high band is neither written nor read, but its pointer is checked.
TEST(Haar, LengthOneNeedsTheHighPointer) {
    const Nux16s x = -9;
    Nux16s lo = 0, out = 0;
    // With no elements, the buffer still supplies the pointer the call requires, and a write
    // through it would land outside its empty data, where the guards are checked at the end.
    Buffer<Nux16s> hi(0, 0);
    EXPECT_EQ(nuxsWTHaarFwd_16s(&x, 1, &lo, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsWTHaarInv_16s(&x, nullptr, &out, 1), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsWTHaarFwd_16s(&x, 1, &lo, hi.data()), nuxStsNoErr);
    // The single sample is kept by both directions: 2 * -9 / 2 forward, and the low value alone
    // for the inverse.
    EXPECT_EQ(lo, -9);
    EXPECT_EQ(nuxsWTHaarInv_16s(&x, hi.data(), &out, 1), nuxStsNoErr);
    EXPECT_EQ(out, -9);
    EXPECT_TRUE(hi.guardsIntact());
}

}  // namespace
}  // namespace nuxs::test
