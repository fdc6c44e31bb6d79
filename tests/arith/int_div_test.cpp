// Integer division.  Every export runs over lengths and misalignments with
// guard bytes; which elements take the block route follows from the length
// and the alignments alone, so the test says it itself and checks
//   - element-route elements exactly, against the element arithmetic;
//   - exact block routes (DivC, 32s) exactly;
//   - estimate block routes (16s, 16sc, 16u) against the same arithmetic with
//     a correctly rounded reciprocal: equal, or one unit apart where that
//     quotient lies within the estimate's error of a half-way point.
// The element arithmetic itself is checked against exact rationals, the 8u
// division exhaustively for every scale factor, and the contract's figures.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <nuxs.h>

#include "lane_harness.h"
#include "support/fpenv.h"
#include "support/reference.h"

namespace {

using namespace nuxs::test;

// blockSpan gives no blocks below 32 elements, and 8 and 16 are the block sizes the sweeps below
// pass to it, so the list has to reach across those lengths.
const std::vector<int> kLengths = lengthsAcross({4, 8, 12, 16, 32, 64}, 70);

// Limits a value to the range of T, infinities included, because the comparisons come before the
// conversion. The conversion itself drops any fraction, so callers pass whole values: nearest
// rounds first and the tests apply floor. 40000 becomes 32767 for Nux16s. A NaN would pass both
// comparisons, so zero divisors must be dealt with before this point.
template <class T>
T sat(long double v) {
    if (v <= (long double)std::numeric_limits<T>::min()) return std::numeric_limits<T>::min();
    if (v >= (long double)std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
    return T(v);
}

// Nearest, ties to even (the tests run in the default rounding mode).
template <class T>
T nearest(double v) {
    // nearbyint follows the current rounding mode: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2 in
    // the default one. Rounding comes before sat, so 32767.6 becomes 32768 and is then limited to
    // 32767.
    return sat<T>((long double)std::nearbyint(v));
}

// The result the division by zero must give: the limit of T on the dividend's side, and 0 for 0 /
// 0. For Nux16s a dividend of 7 gives 32767 and -7 gives -32768; the scale factor plays no part.
template <class T>
T bound(T y) {
    return y > 0 ? std::numeric_limits<T>::max() : (y < 0 ? std::numeric_limits<T>::min() : T(0));
}

// ------------------------------------------------------------------ routes

// The elements a block routine takes, by the route rule of the divisions:
// from 32 elements on, blocks from the start when every pointer is 32-byte
// aligned; after an element-route head up to the boundary when they share one
// offset that is a multiple of the element size; otherwise blocks from the
// start when `unalignedBlocks`, or none.
struct Span {
    // The default count of 0 makes has() false for each index, so Span{} stands for a vector that
    // stays wholly on the element route.
    std::size_t first = 0, count = 0;
    bool has(std::size_t i) const { return i >= first && i < first + count; }
};

Span blockSpan(std::size_t len, std::size_t block, std::size_t elemBytes, bool unalignedBlocks,
               std::initializer_list<const void*> ptrs) {
    if (len < 32) return {};
    // The first pointer's offset serves as the reference; `same` stays true when the others match
    // it, whatever that offset is.
    const std::uintptr_t off = std::uintptr_t(*ptrs.begin()) % 32;
    bool all = true, same = true;
    for (const void* p : ptrs) {
        all &= std::uintptr_t(p) % 32 == 0;
        same &= std::uintptr_t(p) % 32 == off;
    }
    // The integer division drops the unfinished last block: 70 elements in blocks of 16 give 64
    // block elements and leave the last six to the element route.
    if (all) return {0, len / block * block};
    // A shared offset can be made up by whole elements only if it is a multiple of the element
    // size. The offset is not 0 here, since that case returned above.
    if (same && off % elemBytes == 0) {
        // With two-byte elements at offset 2 the head is 30 / 2 = 15 elements. For 40 elements in
        // blocks of 16 that leaves 25, so one block covers elements 15 to 30 and elements 31 to 39
        // form the tail.
        const std::size_t head = (32 - off) / elemBytes;
        // Keeps the unsigned subtraction below from wrapping. With at least 32 elements the head
        // is at most 31.
        if (head > len) return {};
        return {head, (len - head) / block * block};
    }
    return unalignedBlocks ? Span{0, len / block * block} : Span{};
}

// Equal, or one unit apart where `ideal` (the quotient with a correctly
// rounded reciprocal, before rounding to an integer) lies within the
// estimate's relative error of a half-way point.
template <class T>
bool nearIdeal(T got, T want, double ideal) {
    if (got == want) return true;
    // floor goes down for negative values too, so f lies in [0, 1) on both sides of zero: -2.5
    // gives -2.5 + 3 = 0.5.
    const double f = ideal - std::floor(ideal);
    // The window grows with the quotient because the estimate's error is relative; the small
    // constant keeps it open near zero. For an ideal of 1000.5 it is about 0.0019 wide on each
    // side, so 1000 and 1001 both pass, while an ideal of 1000.4 demands equality.
    const bool nearHalf = std::fabs(f - 0.5) <= std::fabs(ideal) * 0x1p-19 + 0x1p-30;
    return nearHalf && std::abs(int(got) - int(want)) == 1;
}

// ------------------------------------------------------ element arithmetic

float scaleSingle(int sf) { return std::ldexp(1.0f, -std::max(-200, std::min(sf, 300))); }

// Gives y / x times 2^-sf, with x the divisor as in the exports. Each case ends in a
// single-precision q before the integer rounding, so ties are decided on the single value. A
// positive sf scales the divisor: -100 / 7 with sf 2 is -100 / 28 = -3.57, which gives -4. A
// negative sf scales a double quotient: 1 / 7 with sf -17 is 131072 / 7 = 18724.57, which gives
// 18725.
Nux16s div16sElem(Nux16s x, Nux16s y, int sf) {
    // Tested before any scaling, so a zero divisor gives the bound for each scale factor.
    if (x == 0) return bound(y);
    float q;
    if (sf == 0) q = float(y) / float(x);
    else if (sf > 0) q = float(y) / std::ldexp(float(x), std::min(sf, 300));
    else q = float(std::ldexp(double(y) / double(x), std::min(-sf, 1100)));
    return nearest<Nux16s>(q);
}

// Multiplies the dividend y by the conjugate of the divisor x and divides by n, the squared
// magnitude of x. For x = (0, 1) and y = (1, 0), n is 1 and the result is (0, -1).
Nux16sc div16scElem(Nux16sc x, Nux16sc y, int sf) {
    // Each square is at most 2^30, so the sum is at most 2^31 and exact in double. It is 0 just
    // when both parts are 0; one zero part is an ordinary divisor.
    const double n = double(x.re) * x.re + double(x.im) * x.im;
    if (n == 0) return {bound(y.re), bound(y.im)};
    // Limiting sf to -200 or more keeps k finite, so a zero numerator gives 0 and not NaN, while a
    // nonzero one still lands far beyond the 16-bit range. At the other end 2^-1100 underflows to
    // 0, and so do the results.
    const double k = std::ldexp(1.0, -std::max(-200, std::min(sf, 1100))) / n;
    return {nearest<Nux16s>((double(x.re) * y.re + double(x.im) * y.im) * k),
            nearest<Nux16s>((double(x.re) * y.im - double(x.im) * y.re) * k)};
}

// The same formula with the constant divisor v first and the dividend x second. It has no zero
// case: v must not be (0, 0), which the export refuses with -10 before dividing.
Nux16sc divC16scElem(Nux16sc v, Nux16sc x, int sf) {
    const double c = v.re, d = v.im;
    const double k = std::ldexp(1.0, -std::max(-200, std::min(sf, 1100))) / (c * c + d * d);
    return {nearest<Nux16s>((x.re * c + x.im * d) * k), nearest<Nux16s>((x.im * c - x.re * d) * k)};
}

// Divides in double and scales the quotient. The limits of 2000 carry any nonzero quotient to
// infinity or to 0, which is what larger factors would do, and limiting before the sign change
// keeps INT_MIN from overflowing. INT_MIN / -1 is 2^31 and saturates to INT_MAX.
Nux32s div32sElem(Nux32s x, Nux32s y, int sf) {
    if (x == 0) return bound(y);
    return nearest<Nux32s>(std::ldexp(double(y) / double(x), -std::max(-2000, std::min(sf, 2000))));
}

// -------------------------------------------------------------- test data

template <class T>
std::vector<T> divisors(Rng& r, int n) {
    auto v = r.ints<T>(static_cast<std::size_t>(n), std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The remainder keeps the sign, so signed types get -15 to 15 here, zero included. With
        // the random zeros below, whether a vector holds a zero divisor depends on the data, so
        // sweeps using this generator leave wantZeroWarning at -1.
        if (i % 5 == 1) v[i] = T(v[i] % 16);          // small divisors: large quotients, ties
        if (r.uniformInt<int>(0, 40) == 0) v[i] = 0;  // scattered zero divisors
    }
    return v;
}

template <class T>
std::vector<T> dividends(Rng& r, int n) {
    auto v = r.ints<T>(static_cast<std::size_t>(n), std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    // Small dividends, -63 to 63 for signed types, fall on indexes 0, 7, 14 and so on. At 21 and
    // 56 they meet the small divisors from divisors(), where exact ties such as 5 / 2 can arise.
    for (std::size_t i = 0; i < v.size(); i += 7) v[i] = T(v[i] % 64);
    return v;
}

std::vector<Nux16sc> complexes(Rng& r, int n, bool zeros) {
    std::vector<Nux16sc> v(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < v.size(); ++i) {
        v[i] = {r.uniformInt<Nux16s>(-32768, 32767), r.uniformInt<Nux16s>(-32768, 32767)};
        // Parts of -7 to 7 on every third element give small divisors with large quotients.
        if (i % 3 == 1) v[i] = {Nux16s(v[i].re % 8), Nux16s(v[i].im % 8)};
        // The two parts are cleared independently, so one group can hold a zero real part and a
        // zero imaginary part in different elements. Div16scRoutes needs that mix for its
        // exact-way case.
        if (zeros && r.uniformInt<int>(0, 12) == 0) v[i].re = 0;  // some real parts 0, some whole divisors 0
        if (zeros && r.uniformInt<int>(0, 12) == 0) v[i].im = 0;
    }
    return v;
}

// Runs call(a, b, dst, len) over lengths and every misalignment of the three
// vectors; check(i, a, b, got, span) judges element i.
template <class A, class B, class D, class Call, class SpanOf, class Check>
void sweepDiv(const std::string& name, Call call, SpanOf spanOf, Check check,
              std::vector<A> (*genA)(Rng&, int), std::vector<B> (*genB)(Rng&, int), int wantZeroWarning = -1,
              int bMisalignments = 4) {
    // Seeding from the name gives each sweep the same data no matter which tests ran before it.
    Rng rng(std::hash<std::string>{}(name));
    for (int len : kLengths) {
        // Generated once per length, outside the alignment loops, so runs that differ in alignment
        // work on the same values.
        const std::vector<A> a = genA(rng, len);
        const std::vector<B> b = genB(rng, len);
        // Calls that ignore b pass 1 for bMisalignments, which cuts the runs per length from 64 to
        // 16.
        for (int ma = 0; ma < 4; ++ma)
            for (int mb = 0; mb < bMisalignments; ++mb)
                for (int md = 0; md < 4; ++md) {
                    Guarded<A> ga(a, std::size_t(ma));
                    Guarded<B> gb(b, std::size_t(mb));
                    Guarded<D> gd(static_cast<std::size_t>(len), std::size_t(md));
                    const int st = call(ga.data(), gb.data(), gd.data(), len);
                    // 0 is success and 6 is the warning that a zero divisor was met. A failed
                    // ASSERT leaves just this helper, so the calling test goes on to its next
                    // sweep.
                    ASSERT_TRUE(st == 0 || st == 6) << name << " status " << st;
                    // -1 leaves the choice between 0 and 6 open, 0 demands no warning and a
                    // positive value demands one.
                    if (wantZeroWarning >= 0) {
                        ASSERT_EQ(st, wantZeroWarning ? 6 : 0) << name;
                    }
                    // The route depends on the real addresses, so the span is worked out from the
                    // buffers just passed to the call.
                    const Span span = spanOf(static_cast<std::size_t>(len), ga.data(), gb.data(), gd.data());
                    // The check gets the source vectors a and b, not the guarded copies, so the
                    // expected value does not depend on what the call does to its inputs.
                    for (std::size_t i = 0; i < static_cast<std::size_t>(len); ++i)
                        ASSERT_TRUE(check(i, a, b, gd[i], span))
                            << name << " len " << len << " element " << i << " misalign " << ma << "/" << mb << "/" << md
                            << (span.has(i) ? " (block route)" : " (element route)") << ": got " << show(gd[i]);
                    ASSERT_TRUE(gd.guardsIntact()) << name << " wrote outside, len " << len;
                }
    }
}

// ----------------------------------------------------------------- checks

TEST(IntDiv, ChecksInOrder) {
    using F = std::function<int(void*, void*, void*, int)>;
    // The void* wrappers give exports of different types one shape, so one helper can drive them
    // all. The number handed to it is how many of the three pointers the wrapper passes on.
    const std::pair<const char*, F> div[] = {
        {"Div_8u", [](void* a, void* b, void* c, int n) { return nuxsDiv_8u_Sfs((Nux8u*)a, (Nux8u*)b, (Nux8u*)c, n, 0); }},
        {"Div_16s", [](void* a, void* b, void* c, int n) { return nuxsDiv_16s_Sfs((Nux16s*)a, (Nux16s*)b, (Nux16s*)c, n, 1); }},
        {"Div_16sc", [](void* a, void* b, void* c, int n) { return nuxsDiv_16sc_Sfs((Nux16sc*)a, (Nux16sc*)b, (Nux16sc*)c, n, -1); }},
        {"Div_32s", [](void* a, void* b, void* c, int n) { return nuxsDiv_32s_Sfs((Nux32s*)a, (Nux32s*)b, (Nux32s*)c, n, 0); }},
    };
    for (const auto& [name, f] : div) expectPointerAndLengthChecks(name, 3, f);
    // The in-place forms take the divisor and then the vector that is both dividend and result;
    // the constant forms take source and destination. DivCRev_16u gets 7 because with a value of 0
    // a null source is accepted, as checked further down.
    const std::pair<const char*, F> two[] = {
        {"Div_8u_I", [](void* a, void* b, void*, int n) { return nuxsDiv_8u_ISfs((Nux8u*)a, (Nux8u*)b, n, 0); }},
        {"Div_16s_I", [](void* a, void* b, void*, int n) { return nuxsDiv_16s_ISfs((Nux16s*)a, (Nux16s*)b, n, 0); }},
        {"Div_16sc_I", [](void* a, void* b, void*, int n) { return nuxsDiv_16sc_ISfs((Nux16sc*)a, (Nux16sc*)b, n, 0); }},
        {"Div_32s_I", [](void* a, void* b, void*, int n) { return nuxsDiv_32s_ISfs((Nux32s*)a, (Nux32s*)b, n, 0); }},
        // A zero constant is checked after the pointers and the length.
        {"DivC_8u", [](void* a, void* b, void*, int n) { return nuxsDivC_8u_Sfs((Nux8u*)a, 0, (Nux8u*)b, n, 0); }},
        {"DivC_16s", [](void* a, void* b, void*, int n) { return nuxsDivC_16s_Sfs((Nux16s*)a, 0, (Nux16s*)b, n, 0); }},
        {"DivC_16sc", [](void* a, void* b, void*, int n) { return nuxsDivC_16sc_Sfs((Nux16sc*)a, {0, 0}, (Nux16sc*)b, n, 0); }},
        {"DivCRev_16u", [](void* a, void* b, void*, int n) { return nuxsDivCRev_16u((Nux16u*)a, 7, (Nux16u*)b, n); }},
    };
    for (const auto& [name, f] : two) expectPointerAndLengthChecks(name, 2, f);
    // The one pointer is both source and destination here, so DivCRev_16u_I is checked for it even
    // with a value of 0.
    const std::pair<const char*, F> one[] = {
        {"DivC_8u_I", [](void* a, void*, void*, int n) { return nuxsDivC_8u_ISfs(0, (Nux8u*)a, n, 0); }},
        {"DivC_16s_I", [](void* a, void*, void*, int n) { return nuxsDivC_16s_ISfs(0, (Nux16s*)a, n, 0); }},
        {"DivC_16sc_I", [](void* a, void*, void*, int n) { return nuxsDivC_16sc_ISfs({0, 0}, (Nux16sc*)a, n, 0); }},
        {"DivCRev_16u_I", [](void* a, void*, void*, int n) { return nuxsDivCRev_16u_I(0, (Nux16u*)a, n); }},
    };
    for (const auto& [name, f] : one) expectPointerAndLengthChecks(name, 1, f);

    Guarded<Nux16sc> s(8), d(8);
    // The pattern lets untouched() show that refused calls have written nothing.
    d.fillPattern();
    // Pointers and length are valid here, so the zero constant is what gets reported, as -10.
    EXPECT_EQ(nuxsDivC_8u_Sfs(reinterpret_cast<Nux8u*>(s.data()), 0, reinterpret_cast<Nux8u*>(d.data()), 8, 0), -10);
    EXPECT_EQ(nuxsDivC_16s_ISfs(0, reinterpret_cast<Nux16s*>(d.data()), 8, 3), -10);
    EXPECT_EQ(nuxsDivC_16sc_Sfs(s.data(), {0, 0}, d.data(), 8, 0), -10);
    EXPECT_EQ(nuxsDivC_16sc_Sfs(s.data(), {0, -0}, d.data(), 8, 0), -10);
    EXPECT_TRUE(d.untouched());
    // DivCRev with val 0: only the destination and the length are checked.
    EXPECT_EQ(nuxsDivCRev_16u(nullptr, 0, nullptr, 4), -8);
    // With a value of 0 the null source passes, and the call gets as far as the length, which
    // gives -6.
    EXPECT_EQ(nuxsDivCRev_16u(nullptr, 0, reinterpret_cast<Nux16u*>(d.data()), 0), -6);
    EXPECT_TRUE(d.untouched());
    // Zero over anything is written as 0 without a source, so null is accepted. The 16 two-byte
    // elements fill exactly the 32 bytes of the eight Nux16sc.
    EXPECT_EQ(nuxsDivCRev_16u(nullptr, 0, reinterpret_cast<Nux16u*>(d.data()), 16), 0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(reinterpret_cast<Nux16u*>(d.data())[i], 0);
    // With a nonzero value the source is needed again, and null gives -8.
    EXPECT_EQ(nuxsDivCRev_16u(nullptr, 5, reinterpret_cast<Nux16u*>(d.data()), 16), -8);
}

// -------------------------------------------------------------------- 8u

// The six-decimal reciprocal of x, read by the C library from its decimal
// text (an independent route to the nearest single).
float sixDecimalReciprocal(int x) {
    // Built once on first use. Entry 0 keeps 0.0f, and callers handle a zero divisor before they
    // look here.
    static const std::vector<float> table = [] {
        std::vector<float> t(256, 0.0f);
        for (int i = 1; i < 256; ++i) {
            // Adding i to 2000000 before dividing by 2i rounds 10^6 / i half up in integers: for 7
            // it is 2000007 / 14 = 142857, printed as 0.142857, and for 1 it is 1000000, printed
            // as 1.000000.
            const long m = (2000000L + i) / (2L * i);  // 10^6 / i rounded half up
            char text[32];
            std::snprintf(text, sizeof text, "%ld.%06ld", m / 1000000, m % 1000000);
            t[std::size_t(i)] = std::strtof(text, nullptr);
        }
        return t;
    }();
    return table[std::size_t(x)];
}

TEST(IntDiv, Exhaustive8uForEveryScaleFactor) {
    std::vector<Nux8u> x(65536), y(65536), d(65536);
    // The low byte of the index is the divisor and the high byte the dividend, so the 65536
    // elements hold each pair of byte values once.
    for (int i = 0; i < 65536; ++i) x[std::size_t(i)] = Nux8u(i & 255), y[std::size_t(i)] = Nux8u(i >> 8);
    // Scale factors far out and close to the limits of single precision, where 2^-sf overflows or
    // underflows; the loop below adds each one from -20 to 20.
    std::vector<int> sfs = {INT_MIN, -100000, -129, -128, -127, -100, -64, -41, -40, -39, -33, -25, -24, -23,
                            126, 127, 128, 140, 149, 150, 151, 299, 300, 301, 100000, INT_MAX};
    for (int sf = -20; sf <= 20; ++sf) sfs.push_back(sf);
    for (int sf : sfs) {
        // Each run contains 256 zero divisors, so the warning is expected for each scale factor.
        ASSERT_EQ(nuxsDiv_8u_Sfs(x.data(), y.data(), d.data(), 65536, sf), 6);
        for (int i = 0; i < 65536; ++i) {
            const int xv = i & 255, yv = i >> 8;
            Nux8u want;
            if (xv == 0) {
                want = yv ? 255 : 0;
            } else {
                // (T[x] * y) in single, times the exact power 2^-sf, limited to 255.
                const float p = sixDecimalReciprocal(xv) * float(yv);
                const double scaled = std::ldexp(double(p), -std::max(-2000, std::min(sf, 2000)));
                // Limited before rounding so that the conversion to Nux8u stays in range, even
                // when the scaled value is infinite. A zero dividend stays 0 at each scale factor.
                const float q = std::min(float(scaled), 255.0f);
                want = Nux8u(std::nearbyint(q));
            }
            ASSERT_EQ(d[std::size_t(i)], want) << yv << " / " << xv << " sf " << sf;
        }
    }
}

TEST(IntDiv, Div8uEveryLengthAndAlignment) {
    // The scale factor -2 appears in the check as the factor 4. The span is empty because one
    // arithmetic is expected of all elements, whichever route they take.
    sweepDiv<Nux8u, Nux8u, Nux8u>(
        "Div_8u", [](const Nux8u* a, const Nux8u* b, Nux8u* d, int n) { return nuxsDiv_8u_Sfs(a, b, d, n, -2); },
        [](std::size_t, const void*, const void*, const void*) { return Span{}; },
        [](std::size_t i, const auto& a, const auto& b, Nux8u got, const Span&) {
            if (a[i] == 0) return got == (b[i] ? 255 : 0);
            return got == Nux8u(std::nearbyint(std::min(sixDecimalReciprocal(a[i]) * float(b[i]) * 4.0f, 255.0f)));
        },
        divisors<Nux8u>, dividends<Nux8u>);
    Nux8u src[40], sd[40];
    // All divisors are 0, so the in-place form must give 0 for the one zero dividend and 255 for
    // the rest.
    for (int i = 0; i < 40; ++i) src[i] = 0, sd[i] = Nux8u(i);
    ASSERT_EQ(nuxsDiv_8u_ISfs(src, sd, 40, 0), 6);
    EXPECT_EQ(sd[0], 0);
    for (int i = 1; i < 40; ++i) EXPECT_EQ(sd[i], 255) << i;
}

// ------------------------------------------------------------------- 16s

TEST(IntDiv, Div16sElementArithmeticIsTheRoundedRational) {
    // Away from half-way points the single-precision quotient rounds as the
    // exact rational does.
    Rng rng;
    for (int sf : {-16, -5, -1, 0, 1, 2, 7, 15, 16}) {
        for (int k = 0; k < 20000; ++k) {
            const Nux16s x = rng.uniformInt<Nux16s>(-32768, 32767), y = rng.uniformInt<Nux16s>(-32768, 32767);
            if (x == 0) continue;
            Nux16s got;
            // A length of 1 is below the 32 elements blocks need, so this call exercises the
            // element route.
            ASSERT_EQ(nuxsDiv_16s_Sfs(&x, &y, &got, 1, sf), 0);
            const long double q = std::ldexp((long double)y / x, -sf);
            const long double f = q - std::floor(q);
            // Within half a unit of the single quotient a half-way point can be
            // met exactly: the tie then goes to even.
            if (std::fabs(double(f) - 0.5) <= std::fabs(double(q)) * 0x1p-23 + 1e-9) continue;
            // Ties have been skipped above, so floor(q + 0.5) is the nearest integer whichever way
            // ties go. sat covers the quotients that small divisors and negative scale factors
            // push out of range.
            ASSERT_EQ(got, sat<Nux16s>(std::floor(q + 0.5L))) << y << " / " << x << " sf " << sf;
        }
    }
}

TEST(IntDiv, Div16sRoutes) {
    for (int sf : {-20, -17, -16, -3, 0, 1, 4, 15, 16, 40}) {
        sweepDiv<Nux16s, Nux16s, Nux16s>(
            std::string("Div_16s sf ") + std::to_string(sf),
            [sf](const Nux16s* a, const Nux16s* b, Nux16s* d, int n) { return nuxsDiv_16s_Sfs(a, b, d, n, sf); },
            [sf](std::size_t len, const void* a, const void* b, const void* d) {
                // From -17 down the whole vector is expected on the element route. Otherwise
                // blocks of 16 need pointers that share an offset, as unalignedBlocks is false.
                return sf <= -17 ? Span{} : blockSpan(len, 16, 2, false, {a, b, d});
            },
            [sf](std::size_t i, const auto& a, const auto& b, Nux16s got, const Span& span) {
                const Nux16s want = div16sElem(a[i], b[i], sf);
                if (!span.has(i)) return got == want;
                // A group of four with a zero divisor is divided exactly.
                const std::size_t g = span.first + (i - span.first) / 4 * 4;
                for (std::size_t k = g; k < g + 4; ++k)
                    if (a[k] == 0) return got == want;
                // The single quotient times 2^-sf serves as the ideal. It is limited to the 16-bit
                // range just for rounding; nearIdeal gets the unlimited value to measure the
                // distance from a half-way point.
                const double ideal = double(float(float(b[i]) / float(a[i])) * scaleSingle(sf));
                return nearIdeal(got, nearest<Nux16s>(std::max(-32768.0, std::min(ideal, 32767.0))), ideal);
            },
            divisors<Nux16s>, dividends<Nux16s>);
    }
}

TEST(IntDiv, Div16sFigures) {
    // Exact half-way quotients (tie) round to even on the element route; the
    // estimate of the blocks may take either neighbour there.
    struct Row { Nux16s y, x; int sf; Nux16s want; bool tie; };
    // Dividend first, then divisor. -32768 / -1 is 32768 and saturates to 32767; 32767 with sf -1
    // is 65534 and saturates too; -100 / 7 with sf 2 is -3.57 and gives -4; 15 / 10 is the tie 1.5
    // and goes to the even 2.
    const Row rows[] = {{-32768, -1, 0, 32767, false}, {-32768, -1, -16, 32767, false}, {123, 45, 40, 0, false},
                        {1, 3, -20, 32767, false},     {7, 0, 0, 32767, false},          {-7, 0, 0, -32768, false},
                        {0, 0, 5, 0, false},           {5, 2, 0, 2, true},               {7, 2, 0, 4, true},
                        {-5, 2, 0, -2, true},          {15, 10, 0, 2, true},             {32767, 1, -1, 32767, false},
                        {100, 7, 0, 14, false},        {-100, 7, 2, -4, false}};
    for (auto r : rows)
        for (int len : {1, 64}) {  // the element route, and aligned blocks
            Guarded<Nux16s> x(static_cast<std::size_t>(len)), y(static_cast<std::size_t>(len)), d(static_cast<std::size_t>(len));
            for (int i = 0; i < len; ++i) x[std::size_t(i)] = r.x, y[std::size_t(i)] = r.y;
            const int st = nuxsDiv_16s_Sfs(x.data(), y.data(), d.data(), len, r.sf);
            EXPECT_EQ(st, r.x == 0 ? 6 : 0);
            for (int i = 0; i < len; ++i) {
                // The estimate may fall on either side of 2.5, so a tie in the long run may differ
                // by one unit from the even result.
                if (r.tie && len > 1) {
                    ASSERT_LE(std::abs(d[std::size_t(i)] - r.want), 1) << r.y << " / " << r.x << " len " << len;
                } else {
                    ASSERT_EQ(d[std::size_t(i)], r.want) << r.y << " / " << r.x << " sf " << r.sf << " len " << len;
                }
            }
        }
    // A block with zero divisors: 7, -7 and 0 over 0, the rest rounded quotients.
    Guarded<Nux16s> x(32), y(32), d(32);
    // Three of each four divisors are 0, so each group of four has a zero and even its quotients
    // by 3 must be exact. The dividends repeat every three elements, so all twelve pairings occur:
    // 7 / 3 at index 3 gives 2 and -7 / 3 at index 7 gives -2.
    for (int i = 0; i < 32; ++i) x[std::size_t(i)] = Nux16s(i % 4 == 3 ? 3 : 0), y[std::size_t(i)] = Nux16s(i % 3 == 0 ? 7 : (i % 3 == 1 ? -7 : 0));
    ASSERT_EQ(nuxsDiv_16s_Sfs(x.data(), y.data(), d.data(), 32, 0), 6);
    for (int i = 0; i < 32; ++i) {
        const Nux16s yv = y[std::size_t(i)];
        const Nux16s want = i % 4 == 3 ? Nux16s(std::nearbyint(yv / 3.0)) : bound(yv);
        EXPECT_EQ(d[std::size_t(i)], want) << i;
    }
}

TEST(IntDiv, DivC16sAnd8uAreProductsWithOneReciprocal) {
    for (int sf : {-20, -15, -14, -1, 0, 1, 14, 15, 30}) {
        for (Nux16s v : {Nux16s(1), Nux16s(-1), Nux16s(3), Nux16s(10), Nux16s(-32768), Nux16s(7777)}) {
            // The reciprocal is rounded to single once and then scaled by a power of two. The
            // product with it is the expected result for all elements, so no span or tolerance is
            // needed here.
            const float c = std::ldexp(1.0f / float(v), -sf);
            sweepUnary<Nux16s, Nux16s>(
                std::string("DivC_16s ") + std::to_string(v) + " sf " + std::to_string(sf),
                {[=](const Nux16s* s, Nux16s* d, int n) { return nuxsDivC_16s_Sfs(s, v, d, n, sf); },
                 [=](Nux16s* sd, int n) { return nuxsDivC_16s_ISfs(v, sd, n, sf); }},
                kLengths, dividends<Nux16s>, [=](const auto& s, std::size_t i) { return nearest<Nux16s>(float(s[i]) * c); });
        }
        for (Nux8u v : {Nux8u(1), Nux8u(3), Nux8u(10), Nux8u(255)}) {
            const float c = std::ldexp(1.0f / float(v), -sf);
            sweepUnary<Nux8u, Nux8u>(
                std::string("DivC_8u ") + std::to_string(v) + " sf " + std::to_string(sf),
                {[=](const Nux8u* s, Nux8u* d, int n) { return nuxsDivC_8u_Sfs(s, v, d, n, sf); },
                 [=](Nux8u* sd, int n) { return nuxsDivC_8u_ISfs(v, sd, n, sf); }},
                kLengths, dividends<Nux8u>, [=](const auto& s, std::size_t i) { return nearest<Nux8u>(float(s[i]) * c); });
        }
    }
    // Scale factors beyond the single range: 0, or the bound for nonzero dividends.
    for (int sf : {INT_MIN, -1000, -130, 200, 1000, INT_MAX}) {
        // Dividends -1, 0 and 1 show both bounds and the zero. A zero dividend must stay 0 even
        // where 2^-sf is too large for single precision, as 0 times infinity would be NaN.
        Nux16s s[40], d[40];
        Nux8u b[40], e[40];
        for (int i = 0; i < 40; ++i) s[i] = Nux16s(i % 3 - 1), b[i] = Nux8u(i % 2);
        ASSERT_EQ(nuxsDivC_16s_Sfs(s, 5, d, 40, sf), 0);
        ASSERT_EQ(nuxsDivC_8u_Sfs(b, 5, e, 40, sf), 0);
        for (int i = 0; i < 40; ++i) {
            EXPECT_EQ(d[i], sf > 0 ? 0 : (s[i] > 0 ? 32767 : (s[i] < 0 ? -32768 : 0))) << sf;
            EXPECT_EQ(e[i], sf > 0 ? 0 : (b[i] ? 255 : 0)) << sf;
        }
    }
    // 15 times the single nearest to 0.1 rounds to exactly 1.5, and the tie goes to the even 2.
    Nux16s fifteen = 15, out;
    ASSERT_EQ(nuxsDivC_16s_Sfs(&fifteen, 10, &out, 1, 0), 0);
    EXPECT_EQ(out, 2);
    Guarded<Nux8u> big(64), res(64);
    for (int i = 0; i < 64; ++i) big[std::size_t(i)] = 255;
    // 255 * 2^24 is 4278190080, more than a signed 32-bit integer holds, and must still come out
    // as 255.
    ASSERT_EQ(nuxsDivC_8u_Sfs(big.data(), 1, res.data(), 64, -24), 0);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(res[std::size_t(i)], 255);
    ASSERT_EQ(nuxsDivC_8u_Sfs(big.data(), 1, res.data(), 64, 40), 0);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(res[std::size_t(i)], 0);
}

// ------------------------------------------------------------------ 16sc

bool same16sc(const Nux16sc& a, const Nux16sc& b) { return a.re == b.re && a.im == b.im; }

// These two give complexes() the two-argument form sweepDiv takes as a function pointer. Divisors
// get the extra zero parts, dividends do not.
std::vector<Nux16sc> complexDivisors(Rng& r, int n) { return complexes(r, n, true); }
std::vector<Nux16sc> complexDividends(Rng& r, int n) { return complexes(r, n, false); }

TEST(IntDiv, Div16scRoutes) {
    for (int sf : {-17, -16, -15, -2, 0, 1, 3, 16, 40}) {
        sweepDiv<Nux16sc, Nux16sc, Nux16sc>(
            std::string("Div_16sc sf ") + std::to_string(sf),
            [sf](const Nux16sc* a, const Nux16sc* b, Nux16sc* d, int n) { return nuxsDiv_16sc_Sfs(a, b, d, n, sf); },
            [sf](std::size_t len, const void* a, const void* b, const void* d) {
                // The gate is -16 here, one above that of 16s, and blocks also run when the
                // pointers share no offset.
                return sf <= -16 ? Span{} : blockSpan(len, 8, 4, true, {a, b, d});
            },
            [sf](std::size_t i, const auto& a, const auto& b, Nux16sc got, const Span& span) {
                const Nux16sc want = div16scElem(a[i], b[i], sf);
                if (!span.has(i)) return same16sc(got, want);
                const std::size_t g = span.first + (i - span.first) / 4 * 4;
                bool reZero = false, imZero = false;
                // The two flags are gathered over the whole group, so they may come from different
                // elements: (0, 3) next to (4, 0) sets both although neither divisor is zero, and
                // the group is then expected to be exact.
                for (std::size_t k = g; k < g + 4; ++k) reZero |= a[k].re == 0, imZero |= a[k].im == 0;
                if (reZero && imZero) return same16sc(got, want);
                // Single precision with a correctly rounded 1/n.
                const float ar = a[i].re, ai = a[i].im, br = b[i].re, bi = b[i].im;
                // n is not 0 here: a zero divisor would have set both flags and returned above.
                const float n = ar * ar + ai * ai;
                const float r2 = (1.0f / n) * scaleSingle(sf);
                const double re = double(float((br * ar + bi * ai) * r2)), im = double(float((bi * ar - br * ai) * r2));
                const auto clampRound = [](double v) { return nearest<Nux16s>(std::max(-32768.0, std::min(v, 32767.0))); };
                // Each part is judged on its own, so one may sit near a half-way point and be a
                // unit off while the other must match.
                return nearIdeal(got.re, clampRound(re), re) && nearIdeal(got.im, clampRound(im), im);
            },
            complexDivisors, complexDividends);
    }
}

TEST(IntDiv, DivC16scRoutes) {
    for (int sf : {-17, -16, -15, -1, 0, 2, 17}) {
        // The constants include a purely imaginary and a purely real divisor, and (-32768,
        // -32768), whose squared magnitude 2^31 is the largest possible and does not fit a signed
        // 32-bit integer.
        for (Nux16sc v : {Nux16sc{0, 1}, Nux16sc{3, -4}, Nux16sc{-32768, -32768}, Nux16sc{1, 0}, Nux16sc{7, 123}}) {
            sweepDiv<Nux16sc, Nux16sc, Nux16sc>(
                std::string("DivC_16sc sf ") + std::to_string(sf),
                [=](const Nux16sc* a, const Nux16sc*, Nux16sc* d, int n) { return nuxsDivC_16sc_Sfs(a, v, d, n, sf); },
                [sf](std::size_t len, const void* a, const void*, const void* d) {
                    // The second vector is not passed to the export, so its address must not take
                    // part in the route.
                    return sf <= -16 ? Span{} : blockSpan(len, 8, 4, true, {a, d});
                },
                [=](std::size_t i, const auto& a, const auto&, Nux16sc got, const Span& span) {
                    if (!span.has(i)) return same16sc(got, divC16scElem(v, a[i], sf));
                    // The block arithmetic: single precision, one true division.
                    const float vr = v.re, vi = v.im, xr = a[i].re, xi = a[i].im;
                    // One true division replaces the reciprocal estimate, so block results are
                    // compared exactly, with no allowance near half-way points.
                    const float k = scaleSingle(sf) / (vr * vr + vi * vi);
                    const float re = (xr * vr + xi * vi) * k, im = (xi * vr - xr * vi) * k;
                    const auto clampRound = [](float f) { return nearest<Nux16s>(std::max(-32768.0f, std::min(f, 32767.0f))); };
                    return same16sc(got, {clampRound(re), clampRound(im)});
                },
                complexDividends, complexDividends, 0, 1);
        }
    }
    Nux16sc one = {1, 0}, out;
    ASSERT_EQ(nuxsDivC_16sc_Sfs(&one, {0, 1}, &out, 1, 0), 0);
    EXPECT_TRUE(out.re == 0 && out.im == -1);
}

TEST(IntDiv, Div16scFigures) {
    // Divisors (0, 3) and (4, 0) in one block: no zero divisor, but the block
    // goes the exact way and no warning is returned.
    Guarded<Nux16sc> x(32), y(32), d(32);
    for (int i = 0; i < 32; ++i) {
        // Even elements divide (12i, -6i) by (0, 3) and give (-2i, -4i); odd ones divide by (4, 0)
        // and give (3i, -1.5i). The odd ones are ties, such as -1.5 going to -2 and -4.5 to -4,
        // and must round to even.
        x[std::size_t(i)] = i % 2 ? Nux16sc{4, 0} : Nux16sc{0, 3};
        y[std::size_t(i)] = {Nux16s(12 * i), Nux16s(-6 * i)};
    }
    ASSERT_EQ(nuxsDiv_16sc_Sfs(x.data(), y.data(), d.data(), 32, 0), 0);
    for (int i = 0; i < 32; ++i) EXPECT_TRUE(same16sc(d[std::size_t(i)], div16scElem(x[std::size_t(i)], y[std::size_t(i)], 0))) << i;
    Nux16sc z = {0, 0}, num = {5, -5}, r;
    // The scale factor 3 has no effect on a zero divisor: each part goes to the bound on its own
    // side.
    ASSERT_EQ(nuxsDiv_16sc_Sfs(&z, &num, &r, 1, 3), 6);
    EXPECT_TRUE(r.re == 32767 && r.im == -32768);
}

// ------------------------------------------------------------------- 16u

TEST(IntDiv, DivCRev16uRoutes) {
    for (Nux16u v : {Nux16u(1), Nux16u(1000), Nux16u(65535), Nux16u(3)}) {
        sweepDiv<Nux16u, Nux16u, Nux16u>(
            std::string("DivCRev_16u ") + std::to_string(v),
            [v](const Nux16u* a, const Nux16u*, Nux16u* d, int n) { return nuxsDivCRev_16u(a, v, d, n); },
            [](std::size_t len, const void* a, const void*, const void* d) { return blockSpan(len, 16, 2, false, {a, d}); },
            [v](std::size_t i, const auto& a, const auto&, Nux16u got, const Span& span) {
                const auto elem = [v](Nux16u x) { return x == 0 ? Nux16u(65535) : nearest<Nux16u>(float(v) / float(x)); };
                if (!span.has(i)) return got == elem(a[i]);
                // Here one zero divisor sends the whole block of 16 to the exact arithmetic, not
                // just a group of four as in 16s.
                const std::size_t g = span.first + (i - span.first) / 16 * 16;
                for (std::size_t k = g; k < g + 16; ++k)
                    if (a[k] == 0) return got == elem(a[i]);
                // The reciprocal is rounded to single before it is multiplied by v, and the
                // product is rounded again, so the ideal can differ slightly from v / x.
                const double ideal = double(float(1.0f / float(a[i])) * float(v));
                return nearIdeal(got, nearest<Nux16u>(std::min(ideal, 65535.0)), ideal);
            },
            divisors<Nux16u>, dividends<Nux16u>, -1, 1);
    }
    Guarded<Nux16u> x(48), d(48);
    // 65535 / 1 equals the result for a zero divisor, so all 48 outputs must agree whichever way
    // an element was divided. The single zero at index 20 shows up in the status.
    for (int i = 0; i < 48; ++i) x[std::size_t(i)] = Nux16u(i == 20 ? 0 : 1);
    ASSERT_EQ(nuxsDivCRev_16u(x.data(), 65535, d.data(), 48), 6);
    for (int i = 0; i < 48; ++i) EXPECT_EQ(d[std::size_t(i)], 65535) << i;
    Nux16u one[1] = {0};
    ASSERT_EQ(nuxsDivCRev_16u_I(1000, one, 1), 6);
    EXPECT_EQ(one[0], 65535);
}

// ------------------------------------------------------------------- 32s

TEST(IntDiv, Div32sBothRoutesRoundTheDoubleQuotient) {
    // Both routes are expected to give the rounded double quotient in the default rounding mode,
    // so the sweep uses an empty span and one check for all elements. The outer scale factors test
    // the limits in div32sElem.
    for (int sf : {INT_MIN, -1000, -40, -31, -1, 0, 1, 5, 31, 32, 1000, INT_MAX}) {
        sweepDiv<Nux32s, Nux32s, Nux32s>(
            std::string("Div_32s sf ") + std::to_string(sf),
            [sf](const Nux32s* a, const Nux32s* b, Nux32s* d, int n) { return nuxsDiv_32s_Sfs(a, b, d, n, sf); },
            [](std::size_t, const void*, const void*, const void*) { return Span{}; },
            [sf](std::size_t i, const auto& a, const auto& b, Nux32s got, const Span&) { return got == div32sElem(a[i], b[i], sf); },
            divisors<Nux32s>, dividends<Nux32s>);
    }
    // The double quotient rounds as the rational does, away from half-way points.
    Rng rng;
    for (int k = 0; k < 20000; ++k) {
        // The random right shift spreads the divisors over all magnitudes, so large quotients
        // occur as well as those near 0. It can also leave 0, which is skipped.
        const Nux32s x = rng.uniformInt<Nux32s>(INT_MIN, INT_MAX) >> rng.uniformInt<int>(0, 30);
        const Nux32s y = rng.uniformInt<Nux32s>(INT_MIN, INT_MAX);
        if (x == 0) continue;
        Nux32s got;
        ASSERT_EQ(nuxsDiv_32s_Sfs(&x, &y, &got, 1, 0), 0);
        const long double q = (long double)y / x, f = q - std::floor(q);
        // Quotients reach at most 2^31, where a double is off by at most about 2.4e-7, so a window
        // of 1e-6 is wide enough to skip the cases that rounding could tip.
        if (std::fabs(double(f) - 0.5) < 1e-6) continue;
        ASSERT_EQ(got, sat<Nux32s>(std::floor(q + 0.5L))) << y << " / " << x;
    }
}

TEST(IntDiv, Div32sFigures) {
    // 5 / 2 and 7 / 2 must go to 2 and 4, which tells ties to even from rounding halves up or
    // down. The lengths 11 to 13 lie around 12, a length that takes the block route in the
    // rounding-mode test below.
    for (int len : {1, 11, 12, 13, 31}) {
        std::vector<Nux32s> x(static_cast<std::size_t>(len), 2), y5(static_cast<std::size_t>(len), 5), y7(static_cast<std::size_t>(len), 7), d(static_cast<std::size_t>(len));
        ASSERT_EQ(nuxsDiv_32s_Sfs(x.data(), y5.data(), d.data(), len, 0), 0);
        for (Nux32s v : d) EXPECT_EQ(v, 2) << len;
        ASSERT_EQ(nuxsDiv_32s_Sfs(x.data(), y7.data(), d.data(), len, 0), 0);
        for (Nux32s v : d) EXPECT_EQ(v, 4) << len;
    }
    Nux32s x[3] = {0, 0, 0}, y[3] = {9, -9, 0}, d[3];
    ASSERT_EQ(nuxsDiv_32s_Sfs(x, y, d, 3, 7), 6);
    EXPECT_TRUE(d[0] == INT_MAX && d[1] == INT_MIN && d[2] == 0);
    Nux32s m1 = -1, mn = INT_MIN, r;
    ASSERT_EQ(nuxsDiv_32s_Sfs(&m1, &mn, &r, 1, 0), 0);
    EXPECT_EQ(r, INT_MAX);
    // A zero divisor in the last element of the last pair: the kernel stops
    // after that pair (the guards would see a touch of element len).
    for (int len : {12, 13, 14}) {
        // Exactly len elements lie between the guards, and the even and odd lengths put the zero
        // divisor at either place of a pair.
        Guarded<Nux32s> gx(static_cast<std::size_t>(len)), gy(static_cast<std::size_t>(len)), gd(static_cast<std::size_t>(len));
        for (int i = 0; i < len; ++i) gx[std::size_t(i)] = 3, gy[std::size_t(i)] = 9;
        gx[std::size_t(len - 1)] = 0;
        ASSERT_EQ(nuxsDiv_32s_Sfs(gx.data(), gy.data(), gd.data(), len, 0), 6);
        EXPECT_EQ(gd[std::size_t(len - 1)], INT_MAX);
        EXPECT_EQ(gd[0], 3);
        EXPECT_GUARDS(gd);
    }
}

// Which elements take the block route, seen through the rounding mode:
// under round toward zero the blocks truncate (3.5 gives 3) while the
// element route still rounds half to even (4).  Scale factors outside a
// block routine's range keep the whole vector on the element route.
template <class S, class D, class Call>
void expectRoutes(const std::string& name, int vectors, std::size_t block, bool unalignedBlocks, S divisor, S dividend,
                  D onBlocks, D onElements, Call call, bool gated = false) {
    // 0x7F80 is the default MXCSR value 0x1F80 with both rounding bits set, which selects rounding
    // toward zero.
    ScopedMxcsr towardZero(0x7F80);
    // The lengths lie on and around 32, 48 and 64, where the block route starts or gains another
    // block, so a wrong threshold or tail shows.
    for (int len : {1, 31, 32, 33, 40, 47, 48, 49, 63, 64, 65, 100, 131})
        for (int ma = 0; ma < 4; ++ma)
            for (int mb = 0; mb < (vectors == 3 ? 4 : 1); ++mb)
                for (int md = 0; md < 4; ++md) {
                    Guarded<S> a(static_cast<std::size_t>(len), std::size_t(ma)), b(static_cast<std::size_t>(len), std::size_t(mb));
                    Guarded<D> d(static_cast<std::size_t>(len), std::size_t(md));
                    // All elements are alike, so each result is one of two known values and names
                    // the route its element took.
                    for (int i = 0; i < len; ++i) a[std::size_t(i)] = divisor, b[std::size_t(i)] = dividend;
                    ASSERT_EQ(call(a.data(), b.data(), d.data(), len), 0) << name;
                    // A gated call must keep all elements on the element route. For the others the
                    // span uses just the pointers the call receives, so b is left out with two
                    // vectors.
                    const Span span = gated ? Span{}
                                            : vectors == 3 ? blockSpan(static_cast<std::size_t>(len), block, sizeof(D), unalignedBlocks, {a.data(), b.data(), d.data()})
                                                           : blockSpan(static_cast<std::size_t>(len), block, sizeof(D), unalignedBlocks, {a.data(), d.data()});
                    for (std::size_t i = 0; i < static_cast<std::size_t>(len); ++i)
                        ASSERT_TRUE(sameValue(d[i], span.has(i) ? onBlocks : onElements))
                            << name << " len " << len << " element " << i << " misalign " << ma << "/" << mb << "/" << md
                            << ": got " << show(d[i]) << (span.has(i) ? " on the block route" : " on the element route");
                }
}

TEST(IntDiv, RoutesByLengthAndAlignment) {
    // Divisor 2 and dividend 7 give 3.5, which is 3 on the blocks and 4 on the element route.
    expectRoutes<Nux16s, Nux16s>("Div_16s", 3, 16, false, 2, 7, 3, 4,
                                 [](auto a, auto b, auto d, int n) { return nuxsDiv_16s_Sfs(a, b, d, n, 0); });
    // 2^17 / 7 is 18724.57 and rounds to 18725. With gated true the block value 0 is not expected
    // anywhere.
    expectRoutes<Nux16s, Nux16s>("Div_16s sf -17", 3, 16, false, 7, 1, 0, 18725,
                                 [](auto a, auto b, auto d, int n) { return nuxsDiv_16s_Sfs(a, b, d, n, -17); }, true);
    expectRoutes<Nux16s, Nux16s>("DivC_16s", 2, 16, false, 7, 7, 3, 4,
                                 [](auto a, auto, auto d, int n) { return nuxsDivC_16s_Sfs(a, 2, d, n, 0); });
    // 24576 / 2^15 is 0.75: rounding gives 1 and truncation would give 0, so a 0 would betray a
    // block at this scale factor.
    expectRoutes<Nux16s, Nux16s>("DivC_16s sf 15", 2, 16, false, 24576, 24576, 0, 1,
                                 [](auto a, auto, auto d, int n) { return nuxsDivC_16s_Sfs(a, 1, d, n, 15); }, true);
    expectRoutes<Nux8u, Nux8u>("DivC_8u", 2, 32, false, 7, 7, 3, 4,
                               [](auto a, auto, auto d, int n) { return nuxsDivC_8u_Sfs(a, 2, d, n, 0); });
    // The vector holds the divisor 2 and the constant 7 is the dividend, again 3.5.
    expectRoutes<Nux16u, Nux16u>("DivCRev_16u", 2, 16, false, 2, 2, 3, 4,
                                 [](auto a, auto, auto d, int n) { return nuxsDivCRev_16u(a, 7, d, n); });
    expectRoutes<Nux16sc, Nux16sc>("Div_16sc", 3, 8, true, {2, 0}, {7, 7}, {3, 3}, {4, 4},
                                   [](auto a, auto b, auto d, int n) { return nuxsDiv_16sc_Sfs(a, b, d, n, 0); });
    // 2^16 / 9 is 7281.78: the element route rounds it to 7282, where truncating blocks would give
    // 7281.
    expectRoutes<Nux16sc, Nux16sc>("Div_16sc sf -16", 3, 8, true, {9, 0}, {1, 1}, {0, 0}, {7282, 7282},
                                   [](auto a, auto b, auto d, int n) { return nuxsDiv_16sc_Sfs(a, b, d, n, -16); }, true);
    expectRoutes<Nux16sc, Nux16sc>("DivC_16sc", 2, 8, true, {7, 7}, {7, 7}, {3, 3}, {4, 4},
                                   [](auto a, auto, auto d, int n) { return nuxsDivC_16sc_Sfs(a, {2, 0}, d, n, 0); });
    expectRoutes<Nux16sc, Nux16sc>("DivC_16sc sf -16", 2, 8, true, {1, 1}, {1, 1}, {0, 0}, {7282, 7282},
                                   [](auto a, auto, auto d, int n) { return nuxsDivC_16sc_Sfs(a, {9, 0}, d, n, -16); }, true);
}

TEST(IntDiv, BlocksFollowTheCallersRoundingModeAndElementsDoNot) {
    // 5 / 2 = 2.5: ties to even (2) on the element route; toward zero the
    // 32s block route gives 2 as well, rounding up it gives 3.
    std::vector<Nux32s> x(12, 2), y(12, 5), d(12);
    Nux32s one;
    {
        // 0x5F80 keeps the exceptions masked and selects rounding up.
        ScopedMxcsr up(0x5F80);
        ASSERT_EQ(nuxsDiv_32s_Sfs(x.data(), y.data(), d.data(), 12, 0), 0);
        for (Nux32s v : d) EXPECT_EQ(v, 3);
        // The same values at length 1 take the element route and still give the even 2 under the
        // caller's mode.
        ASSERT_EQ(nuxsDiv_32s_Sfs(x.data(), y.data(), &one, 1, 0), 0);
        EXPECT_EQ(one, 2);
        // The inexact divisions may set sticky flags, so those are masked out; the control bits
        // must be as the caller left them.
        EXPECT_EQ(mxcsr() & ~kMxcsrFlags, 0x5F80u);
    }
    // 16s: 7 / 2 toward zero gives 3 in aligned blocks, 4 on the element route.
    Guarded<Nux16s> a(32), b(32), c(32);
    for (int i = 0; i < 32; ++i) a[std::size_t(i)] = 2, b[std::size_t(i)] = 7;
    {
        ScopedMxcsr rz(0x7F80);
        ASSERT_EQ(nuxsDiv_16s_Sfs(a.data(), b.data(), c.data(), 32, 0), 0);
        for (int i = 0; i < 32; ++i) EXPECT_EQ(c[std::size_t(i)], 3) << i;
        // One element fewer falls below the threshold of 32, so the same buffers now go element by
        // element and 3.5 gives 4.
        ASSERT_EQ(nuxsDiv_16s_Sfs(a.data(), b.data(), c.data(), 31, 0), 0);
        for (int i = 0; i < 31; ++i) EXPECT_EQ(c[std::size_t(i)], 4) << i;
    }
}

}  // namespace
