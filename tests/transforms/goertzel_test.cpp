// Goertzel: every function against sum x[n] e^(iw(len - n)) in long double,
// within the error its route can make (the rounding of every recurrence step
// carried to the result by the recurrence's own growth, in the route's
// precision, plus the rounding of the result); lengths on both sides of 32,
// frequencies on both sides of 0.49 and beyond 0.5; bins k/len equal to DFT
// bins; the 16-bit outputs rounded half away from zero and saturated, also
// for scale factors whose factor overflows a float; the statuses.
#include <climits>
#include <cmath>
#include <complex>
#include <functional>

#include <nuxs.h>

#include "support/guarded.h"
#include "support/sweep.h"

namespace nuxs::test::goertzel {
namespace {

using CL = std::complex<long double>;

constexpr long double kUf = 0x1p-24L, kUd = 0x1p-53L;

long double omega(double f) { return (long double)(6.283185307179586 * f); }

// X = sum x[n] e^(iw(len - n)).
CL exact(const std::vector<CL>& x, long double w) {
    const std::size_t len = x.size();
    CL s = 0;
    for (std::size_t n = 0; n < len; ++n) s += x[n] * std::polar(1.0L, w * (long double)(len - n));
    return s;
}

long double mag(CL v) { return fabsl(v.real()) + fabsl(v.imag()); }

// What rounding each step of the recurrence s[n] = x[n] + c s[n-1] - s[n-2]
// (c = 2 cos w) by one unit u can do to e^(iw) s1 - s2, with the exact states
// and the growth U_m = sin((m+1)w)/sin(w) of a disturbance m steps before the
// end, plus the forming of the result: the sum to multiply by u.
long double growth(const std::vector<CL>& x, long double w) {
    const long n = long(x.size());
    const long double c = 2 * cosl(w);
    std::vector<long double> u(n + 1);  // u[m] = |U_(m-1)|, u[0] = |U_-1| = 0
    long double a = 0, b = 1;
    u[0] = 0;
    for (long m = 1; m <= n; ++m) {
        u[m] = fabsl(b);
        const long double next = c * b - a;
        a = b;
        b = next;
    }
    CL s1 = 0, s2 = 0;
    long double total = 0;
    for (long k = 0; k < n; ++k) {
        const CL s = x[k] + c * s1 - s2;
        const long double step = mag(x[k]) + fabsl(c) * mag(s1) + mag(s2) + mag(s);
        total += step * (u[n - k] + u[n - k - 1]);
        s2 = s1;
        s1 = s;
    }
    return total + 4 * (mag(s1) + mag(s2));
}

// The growth of the route that runs the even and the odd samples at 2w.
long double growthSplit(const std::vector<CL>& x, long double w) {
    std::vector<CL> e, o;
    for (std::size_t n = 0; n < x.size(); ++n) (n % 2 ? o : e).push_back(x[n]);
    return growth(e, 2 * w) + growth(o, 2 * w) + 4 * (mag(exact(e, 2 * w)) + mag(exact(o, 2 * w)));
}

// ---- the eight functions behind one shape ----
// A complex signal (the imaginary parts ignored by the real forms), one or
// two frequencies, results as complex long doubles.
enum class Fn { G32f, G32fc, G64fc, G16s, G16sc, Two32fc, Two64fc, Two16sc };
const Fn kFns[] = {Fn::G32f, Fn::G32fc, Fn::G64fc, Fn::G16s, Fn::G16sc, Fn::Two32fc, Fn::Two64fc, Fn::Two16sc};
const char* fnName(Fn f) {
    static const char* const names[] = {"Goertz_32f",  "Goertz_32fc",    "Goertz_64fc",    "Goertz_16s_Sfs",
                                        "Goertz_16sc", "GoertzTwo_32fc", "GoertzTwo_64fc", "GoertzTwo_16sc"};
    return names[int(f)];
}
bool two(Fn f) { return f >= Fn::Two32fc; }
bool real(Fn f) { return f == Fn::G32f || f == Fn::G16s; }
bool integer(Fn f) { return f == Fn::G16s || f == Fn::G16sc || f == Fn::Two16sc; }

// Calls f on x (integer-valued parts for the 16-bit forms) at freq[0]
// (and freq[1]); out[0..1] receive the results.
NuxStatus call(Fn f, const std::vector<CL>& x, const double* freq, int sf, CL* out) {
    const int len = int(x.size());
    const float ff[2] = {float(freq[0]), float(freq[1])};
    std::vector<Nux32f> r32(len);
    std::vector<Nux16s> r16(len);
    std::vector<Nux32fc> c32(len);
    std::vector<Nux64fc> c64(len);
    std::vector<Nux16sc> c16(len);
    for (int i = 0; i < len; ++i) {
        r32[i] = float(x[i].real());
        r16[i] = Nux16s(x[i].real());
        c32[i] = {float(x[i].real()), float(x[i].imag())};
        c64[i] = {double(x[i].real()), double(x[i].imag())};
        c16[i] = {Nux16s(x[i].real()), Nux16s(x[i].imag())};
    }
    Nux32fc v32[2];
    Nux64fc v64[2];
    Nux16sc v16[2];
    NuxStatus st;
    switch (f) {
        case Fn::G32f: st = nuxsGoertz_32f(r32.data(), len, v32, ff[0]); break;
        case Fn::G32fc: st = nuxsGoertz_32fc(c32.data(), len, v32, ff[0]); break;
        case Fn::G64fc: st = nuxsGoertz_64fc(c64.data(), len, v64, freq[0]); break;
        case Fn::G16s: st = nuxsGoertz_16s_Sfs(r16.data(), len, v16, ff[0], sf); break;
        case Fn::G16sc: st = nuxsGoertz_16sc_Sfs(c16.data(), len, v16, ff[0], sf); break;
        case Fn::Two32fc: st = nuxsGoertzTwo_32fc(c32.data(), len, v32, ff); break;
        case Fn::Two64fc: st = nuxsGoertzTwo_64fc(c64.data(), len, v64, freq); break;
        default: st = nuxsGoertzTwo_16sc_Sfs(c16.data(), len, v16, ff, sf); break;
    }
    for (int k = 0; k < (two(f) ? 2 : 1); ++k) {
        if (f == Fn::G64fc || f == Fn::Two64fc) out[k] = CL(v64[k].re, v64[k].im);
        else if (integer(f)) out[k] = CL(v16[k].re, v16[k].im);
        else out[k] = CL(v32[k].re, v32[k].im);
    }
    return st;
}

// The frequency the function sees (a float for every form but the 64fc ones).
double seen(Fn f, double freq) { return f == Fn::G64fc || f == Fn::Two64fc ? freq : double(float(freq)); }

// The error one result of the route may have, on the exact value X.
long double allowance(Fn f, const std::vector<CL>& x, double freq, CL X) {
    const long double w = omega(freq);
    const long len = long(x.size());
    switch (f) {
        case Fn::G64fc:
        case Fn::Two64fc: return 4 * kUd * growth(x, w) + 2 * kUd * mag(X);
        case Fn::G16sc:
            if (len >= 32 && freq < 0.49)  // single precision, odd or even
                return 4 * kUf * (len % 2 ? growth(x, w) : growthSplit(x, w)) + 4 * kUf * mag(X);
            return 4 * kUd * growth(x, w) + 2 * kUf * mag(X);
        case Fn::Two16sc: return 4 * kUf * growth(x, w) + 4 * kUf * mag(X);
        case Fn::Two32fc: {
            // The final states rounded to single: one unit of each.
            CL s1 = 0, s2 = 0;
            for (const CL& v : x) {
                const CL s = v + 2 * cosl(w) * s1 - s2;
                s2 = s1;
                s1 = s;
            }
            return 4 * kUd * growth(x, w) + 2 * kUf * (mag(X) + mag(s1) + mag(s2));
        }
        default: return 4 * kUd * growth(x, w) + 2 * kUf * mag(X);
    }
}

// Signals: floats of k/256 - 1, or 16-bit values (full scale, or a constant
// and an alternating pattern, whose states grow far beyond the result).
std::vector<CL> signal(Fn f, int len, int kind, std::uint64_t seed) {
    Rng r(seed);
    std::vector<CL> x(len);
    for (int i = 0; i < len; ++i) {
        long double re, im;
        if (!integer(f)) {
            re = r.uniformInt(0, 511) / 256.0L - 1, im = r.uniformInt(0, 511) / 256.0L - 1;
        } else if (kind == 0) {
            re = r.uniformInt(-32768, 32767), im = r.uniformInt(-32768, 32767);
        } else if (kind == 1) {
            re = 32767, im = -32768;
        } else {
            re = i % 2 ? 32767 : -32768, im = i % 2 ? -32768 : 32767;
        }
        x[i] = CL(re, real(f) ? 0 : im);
    }
    return x;
}

TEST(Goertzel, EveryFunctionWithinTheErrorOfItsRoute) {
    const int lengths[] = {1, 2, 7, 8, 31, 32, 33, 64, 65, 100, 1000};
    // 0.4899999 and 0.49 fall on either side of the double 0.49 as floats.
    // The last two are replaced by bins of each length (the first and one near
    // 0.47), where a constant signal has an almost zero result and states as
    // large as ever.
    double freqs[] = {0, 0.01, 0.1, 0.25, 0.46875, 0.48, 0.4899999, 0.49, 0.5, 0.75, 0.999, 0, 0};
    const int nf = int(std::size(freqs));
    for (Fn f : kFns) {
        long double worst = 0;
        for (int len : lengths) {
            freqs[nf - 2] = len > 1 ? 1.0 / len : 0.0;
            freqs[nf - 1] = std::floor(0.47 * len) / len;
            for (int kind = 0; kind < (integer(f) ? 3 : 1); ++kind) {
                const std::vector<CL> x = signal(f, len, kind, std::uint64_t(len) * 7 + int(f));
                for (int i = 0; i < nf; ++i) {
                    const double fr[2] = {seen(f, freqs[i]), seen(f, freqs[(i + 3) % nf])};
                    CL X[2], got[2];
                    for (int k = 0; k < 2; ++k) X[k] = exact(x, omega(fr[k]));
                    // 16-bit outputs: a scale factor that keeps the larger part
                    // below 2^14, so that the rounding and not the saturation shows.
                    int sf = 0;
                    if (integer(f)) {
                        long double m = std::max(mag(X[0]), two(f) ? mag(X[1]) : 0.0L);
                        while (m > 16384) m /= 2, ++sf;
                        if (kind > 0 && sf == 0) sf = -4;  // magnify what the states leave
                    }
                    const double asked[2] = {freqs[i], freqs[(i + 3) % nf]};
                    ASSERT_EQ(call(f, x, asked, sf, got), nuxStsNoErr);
                    for (int k = 0; k < (two(f) ? 2 : 1); ++k) {
                        const long double a = allowance(f, x, fr[k], X[k]);
                        CL want = X[k];
                        long double tol = a;
                        if (integer(f)) {
                            const long double s = ldexpl(1, -sf);
                            want *= s;
                            tol = 1 + a * s;
                            const long double lim = 32767 - tol;
                            if (fabsl(want.real()) > lim || fabsl(want.imag()) > lim) continue;  // saturation: below
                        }
                        const long double e = std::max(fabsl(got[k].real() - want.real()), fabsl(got[k].imag() - want.imag()));
                        worst = std::max(worst, tol > 0 ? e / tol : 0);
                        EXPECT_LE(e, tol) << fnName(f) << " len " << len << " kind " << kind << " f " << fr[k]
                                          << " sf " << sf << ": " << got[k] << " vs " << want;
                    }
                }
            }
        }
        std::printf("  %-16s worst error %.3Lg of its allowance\n", fnName(f), worst);
    }
}

// f = k/len is bin k of the forward DFT; f = 0 the sum of the samples
// (exact for integers); len = 1 is e^(iw) x[0].
TEST(Goertzel, BinsSumsAndSingleSamples) {
    for (int len : {8, 33, 100}) {
        const std::vector<CL> x = signal(Fn::G64fc, len, 0, std::uint64_t(len));
        for (int k : {0, 1, 2, len / 4, len / 2, len - 1}) {
            CL bin = 0;
            const long double pi = 3.141592653589793238462643383279502884L;
            for (int n = 0; n < len; ++n) bin += x[n] * std::polar(1.0L, -2 * pi * ((long double)((n * k) % len)) / len);
            const double fr[2] = {double(k) / len, 0};
            CL got[2];
            ASSERT_EQ(call(Fn::G64fc, x, fr, 0, got), nuxStsNoErr);
            // The double 2 pi and k/len differ from the exact ones by a unit.
            EXPECT_LE(std::abs(got[0] - bin), allowance(Fn::G64fc, x, fr[0], bin) + 8 * kUd * len * len * mag(bin) + 1e-13)
                << len << " bin " << k;
        }
    }
    // rFreq = 0.25 and len = 8 is bin 2.
    const Nux32fc x8[8] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}};
    Nux32fc v;
    ASSERT_EQ(nuxsGoertz_32fc(x8, 8, &v, 0.25f), nuxStsNoErr);
    EXPECT_NEAR(v.re, -4, 1e-5);
    EXPECT_NEAR(v.im, 4, 1e-5);
    // Sums of integers at f = 0, exactly.
    const std::vector<Nux16s> ints = Rng(3).ints<Nux16s>(1000, -32768, 32767);
    long long sum = 0;
    std::vector<float> fl(ints.begin(), ints.end());
    for (Nux16s i : ints) sum += i;
    ASSERT_EQ(nuxsGoertz_32f(fl.data(), 1000, &v, 0.0f), nuxStsNoErr);
    EXPECT_EQ(v.re, float(sum));
    EXPECT_EQ(v.im, 0.0f);
    Nux16sc s;
    ASSERT_EQ(nuxsGoertz_16s_Sfs(ints.data(), 1000, &s, 0.0f, 10), nuxStsNoErr);
    EXPECT_EQ(s.re, Nux16s(std::lround(std::ldexp(double(sum), -10))));
    // One sample: e^(iw) x[0].
    const Nux64fc one = {0.75, -0.5};
    Nux64fc r;
    ASSERT_EQ(nuxsGoertz_64fc(&one, 1, &r, 0.3), nuxStsNoErr);
    const std::complex<double> want = std::polar(1.0, 6.283185307179586 * 0.3) * std::complex<double>(0.75, -0.5);
    EXPECT_NEAR(r.re, want.real(), 1e-15);
    EXPECT_NEAR(r.im, want.imag(), 1e-15);
}

// The 16-bit outputs: halves away from zero, saturation, and scale factors
// whose factor 2^-sf overflows a float (sf <= -128): a zero part stays 0 and
// a nonzero one saturates by its sign.  One sample at f = 0 has X = x[0].
TEST(Goertzel, IntegerOutputsRoundAwayFromZeroAndSaturate) {
    struct Row {
        Nux16s re, im;
        int sf;
        Nux16s wantRe, wantIm;
    };
    const Row rows[] = {
        {5, -5, 1, 3, -3},           {3, -3, 1, 2, -2},         {1, -1, 1, 1, -1},           {7, 0, 2, 2, 0},
        {32767, -32768, -1, 32767, -32768}, {100, -100, -8, 25600, -25600}, {3, 0, -127, 32767, 0},
        {0, 3, -128, 0, 32767},      {-1, 0, -128, -32768, 0},  {0, -2, -200, 0, -32768},    {0, 0, INT_MIN, 0, 0},
        {9, -9, INT_MIN, 32767, -32768}, {9, -9, 150, 0, 0},    {9, -9, INT_MAX, 0, 0},      {-32768, 32767, 15, -1, 1},
    };
    for (const Row& r : rows) {
        const Nux16sc x = {r.re, r.im};
        Nux16sc v[2];
        ASSERT_EQ(nuxsGoertz_16sc_Sfs(&x, 1, v, 0.0f, r.sf), nuxStsNoErr);
        EXPECT_EQ(v[0].re, r.wantRe) << r.re << " sf " << r.sf;
        EXPECT_EQ(v[0].im, r.wantIm) << r.im << " sf " << r.sf;
        const float f2[2] = {0.0f, 0.0f};
        ASSERT_EQ(nuxsGoertzTwo_16sc_Sfs(&x, 1, v, f2, r.sf), nuxStsNoErr);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(v[k].re, r.wantRe) << "two " << r.re << " sf " << r.sf;
            EXPECT_EQ(v[k].im, r.wantIm) << "two " << r.im << " sf " << r.sf;
        }
        // The real form: its imaginary part at f = 0 is a zero part.
        ASSERT_EQ(nuxsGoertz_16s_Sfs(&x.re, 1, v, 0.0f, r.sf), nuxStsNoErr);
        EXPECT_EQ(v[0].re, r.wantRe) << "16s " << r.re << " sf " << r.sf;
        EXPECT_EQ(v[0].im, 0) << "16s sf " << r.sf;
    }
    // Sums beyond the range saturate.
    const std::vector<Nux16sc> big(64, Nux16sc{32767, -32768});
    Nux16sc v[2];
    ASSERT_EQ(nuxsGoertz_16sc_Sfs(big.data(), 64, v, 0.0f, 0), nuxStsNoErr);
    EXPECT_EQ(v[0].re, 32767);
    EXPECT_EQ(v[0].im, -32768);
}

// Checks: the pointers (-8, also with a bad length and frequency), the
// length (-6, also with a bad frequency), each frequency (-27); nothing
// written on failure.
TEST(Goertzel, StatusesAndNothingWrittenOnFailure) {
    const int len = 40;
    const std::vector<Nux32f> r32(len, 1.0f);
    const std::vector<Nux16s> r16(len, 1);
    const std::vector<Nux32fc> c32(len, {1, 1});
    const std::vector<Nux64fc> c64(len, {1, 1});
    const std::vector<Nux16sc> c16(len, {1, 1});
    Guarded<unsigned char> out(64);
    // One call per function: pointers may be nullptr; the frequency from f0
    // and f1 (the single-frequency forms see f0).
    auto run = [&](Fn f, bool src, bool val, bool arr, int n, double f0, double f1) {
        void* p = val ? out.data() : nullptr;
        const float ff[2] = {float(f0), float(f1)};
        const double fd[2] = {f0, f1};
        const float* fa = arr ? ff : nullptr;
        const double* da = arr ? fd : nullptr;
        switch (f) {
            case Fn::G32f: return nuxsGoertz_32f(src ? r32.data() : nullptr, n, (Nux32fc*)p, ff[0]);
            case Fn::G32fc: return nuxsGoertz_32fc(src ? c32.data() : nullptr, n, (Nux32fc*)p, ff[0]);
            case Fn::G64fc: return nuxsGoertz_64fc(src ? c64.data() : nullptr, n, (Nux64fc*)p, f0);
            case Fn::G16s: return nuxsGoertz_16s_Sfs(src ? r16.data() : nullptr, n, (Nux16sc*)p, ff[0], 0);
            case Fn::G16sc: return nuxsGoertz_16sc_Sfs(src ? c16.data() : nullptr, n, (Nux16sc*)p, ff[0], 0);
            case Fn::Two32fc: return nuxsGoertzTwo_32fc(src ? c32.data() : nullptr, n, (Nux32fc*)p, fa);
            case Fn::Two64fc: return nuxsGoertzTwo_64fc(src ? c64.data() : nullptr, n, (Nux64fc*)p, da);
            default: return nuxsGoertzTwo_16sc_Sfs(src ? c16.data() : nullptr, n, (Nux16sc*)p, fa, 0);
        }
    };
    const double nan = std::nan(""), inf = INFINITY;
    for (Fn f : kFns) {
        out.fillPattern();
        for (double bad : {-0.25, -1e-30, 1.0, 1.5, nan, -nan, inf, -inf}) {
            EXPECT_EQ(run(f, false, true, true, len, 0.25, 0.25), nuxStsNullPtrErr) << fnName(f);
            EXPECT_EQ(run(f, true, false, true, 0, bad, bad), nuxStsNullPtrErr) << fnName(f);
            if (two(f)) {
                EXPECT_EQ(run(f, true, true, false, 0, 0.25, 0.25), nuxStsNullPtrErr) << fnName(f);
            }
            for (int n : {0, -1, INT_MIN}) EXPECT_EQ(run(f, true, true, true, n, bad, bad), nuxStsSizeErr) << fnName(f);
            EXPECT_EQ(run(f, true, true, true, len, bad, 0.25), nuxStsRelFreqErr) << fnName(f) << " " << bad;
            if (two(f)) {
                EXPECT_EQ(run(f, true, true, true, len, 0.25, bad), nuxStsRelFreqErr) << fnName(f) << " " << bad;
            }
        }
        EXPECT_TRUE(out.untouched()) << fnName(f);
        for (double good : {0.0, -0.0, 1e-30, 0.999999}) EXPECT_EQ(run(f, true, true, true, len, good, good), nuxStsNoErr);
        EXPECT_GUARDS(out);
    }
    // A frequency just below 1 as a float is valid; 1 - 2^-25 rounds to 1.
    EXPECT_EQ(run(Fn::G32fc, true, true, true, len, 1.0 - 0x1p-24, 0), nuxStsNoErr);
    EXPECT_EQ(run(Fn::G32fc, true, true, true, len, 1.0 - 0x1p-26, 0), nuxStsRelFreqErr);
    EXPECT_EQ(run(Fn::G64fc, true, true, true, len, 1.0 - 0x1p-53, 0), nuxStsNoErr);
}

}  // namespace
}  // namespace nuxs::test::goertzel
