// FFT of 16s data (C_16sc, C_16s, R_16s) on its three routes: order 0, the
// fixed-point route of orders 1 to 3 (hints 0 and 1) against a bit-exact model
// of its integer steps written out below, and the floating-point route
// against the exact transform (within one unit of round(exact 2^-sf)).  Then
// the contexts (statuses, routing, buffer sizes), the wide intermediates of
// full-scale inputs, rounding, and the identities every transform keeps:
// round trips, in place, placement, the buffer rule and shared contexts.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "fft/fft16s.h"
#include "fft64_test_util.h"
#include "support/guarded.h"
#include "support/threads.h"

namespace {

using namespace nuxs::test;

// ---- the transforms as one shape: a signal in, a result out ----

enum class Kind { C16sc, C16s, R16s };
enum class Form { Complex, Perm, Pack, CCS };
const char* name(Form f) {
    return f == Form::Complex ? "complex" : f == Form::Perm ? "Perm" : f == Form::Pack ? "Pack" : "CCS";
}

// Interleaved pairs for the complex kinds (2N values), N values for the
// real signals, the layout's length for spectra.
std::size_t lengthOf(Form f, bool spectrum, std::size_t n) {
    if (f == Form::Complex) return 2 * n;
    if (f == Form::CCS && spectrum) return n == 1 ? 2 : n + 2;
    return n;
}

struct Context16 {
    Kind kind;
    void* p = nullptr;
    NuxStatus status;
    Context16(Kind k, int order, int flag, int hint) : kind(k) {
        status = k == Kind::C16sc  ? nuxsFFTInitAlloc_C_16sc(reinterpret_cast<NuxsFFTSpec_C_16sc**>(&p), order, flag, hint)
                 : k == Kind::C16s ? nuxsFFTInitAlloc_C_16s(reinterpret_cast<NuxsFFTSpec_C_16s**>(&p), order, flag, hint)
                                   : nuxsFFTInitAlloc_R_16s(reinterpret_cast<NuxsFFTSpec_R_16s**>(&p), order, flag, hint);
    }
    ~Context16() {
        if (p == nullptr) return;
        if (kind == Kind::C16sc) { EXPECT_EQ(nuxsFFTFree_C_16sc(static_cast<NuxsFFTSpec_C_16sc*>(p)), nuxStsNoErr); }
        if (kind == Kind::C16s) { EXPECT_EQ(nuxsFFTFree_C_16s(static_cast<NuxsFFTSpec_C_16s*>(p)), nuxStsNoErr); }
        if (kind == Kind::R16s) { EXPECT_EQ(nuxsFFTFree_R_16s(static_cast<NuxsFFTSpec_R_16s*>(p)), nuxStsNoErr); }
    }
    Context16(const Context16&) = delete;
    Context16& operator=(const Context16&) = delete;
    int bufSize() const {
        int s = -1;
        if (kind == Kind::C16sc) { EXPECT_EQ(nuxsFFTGetBufSize_C_16sc(static_cast<const NuxsFFTSpec_C_16sc*>(p), &s), nuxStsNoErr); }
        if (kind == Kind::C16s) { EXPECT_EQ(nuxsFFTGetBufSize_C_16s(static_cast<const NuxsFFTSpec_C_16s*>(p), &s), nuxStsNoErr); }
        if (kind == Kind::R16s) { EXPECT_EQ(nuxsFFTGetBufSize_R_16s(static_cast<const NuxsFFTSpec_R_16s*>(p), &s), nuxStsNoErr); }
        return s;
    }
    const FFTSpec_16s* record() const { return static_cast<const FFTSpec_16s*>(p); }
};

// The vectors of the split kind: real parts from the even and imaginary parts
// from the odd positions of the pairs (and back so).
struct SplitVectors {
    std::vector<Nux16s> re, im, yr, yi;
    explicit SplitVectors(std::size_t n) : re(n), im(n), yr(n), yi(n) {}
};

// Runs one transform: src (signal or spectrum) into dst.  `split` (sized
// for N) lets a call run where no allocation may happen.
NuxStatus call(Kind kind, Form form, bool inv, const Nux16s* src, Nux16s* dst, const void* spec, int sf, Nux8u* buf,
               std::size_t n, SplitVectors* split = nullptr) {
    if (kind == Kind::C16sc) {
        auto* s = static_cast<const NuxsFFTSpec_C_16sc*>(spec);
        return (inv ? nuxsFFTInv_CToC_16sc_Sfs : nuxsFFTFwd_CToC_16sc_Sfs)(
            reinterpret_cast<const Nux16sc*>(src), reinterpret_cast<Nux16sc*>(dst), s, sf, buf);
    }
    if (kind == Kind::C16s) {
        SplitVectors own(split == nullptr ? n : 0);
        SplitVectors& v = split == nullptr ? own : *split;
        for (std::size_t k = 0; k < n; ++k) v.re[k] = src[2 * k], v.im[k] = src[2 * k + 1];
        auto* s = static_cast<const NuxsFFTSpec_C_16s*>(spec);
        const NuxStatus st = (inv ? nuxsFFTInv_CToC_16s_Sfs : nuxsFFTFwd_CToC_16s_Sfs)(v.re.data(), v.im.data(),
                                                                                     v.yr.data(), v.yi.data(), s, sf, buf);
        if (st == nuxStsNoErr)
            for (std::size_t k = 0; k < n; ++k) dst[2 * k] = v.yr[k], dst[2 * k + 1] = v.yi[k];
        return st;
    }
    auto* s = static_cast<const NuxsFFTSpec_R_16s*>(spec);
    using Fn = NuxStatus (*)(const Nux16s*, Nux16s*, const NuxsFFTSpec_R_16s*, int, Nux8u*);
    const Fn fwd[] = {nullptr, nuxsFFTFwd_RToPerm_16s_Sfs, nuxsFFTFwd_RToPack_16s_Sfs, nuxsFFTFwd_RToCCS_16s_Sfs};
    const Fn back[] = {nullptr, nuxsFFTInv_PermToR_16s_Sfs, nuxsFFTInv_PackToR_16s_Sfs, nuxsFFTInv_CCSToR_16s_Sfs};
    return (inv ? back : fwd)[int(form)](src, dst, s, sf, buf);
}

std::vector<Nux16s> run(const Context16& c, Form form, bool inv, const std::vector<Nux16s>& x, int sf) {
    const std::size_t n = std::size_t(1) << c.record()->order;
    std::vector<Nux16s> y(lengthOf(form, !inv, n));
    EXPECT_EQ(call(c.kind, form, inv, x.data(), y.data(), c.p, sf, nullptr, n), nuxStsNoErr);
    return y;
}

struct Case {
    Kind kind;
    Form form;
};
const Case kCases[] = {{Kind::C16sc, Form::Complex}, {Kind::C16s, Form::Complex}, {Kind::R16s, Form::Perm},
                       {Kind::R16s, Form::Pack},     {Kind::R16s, Form::CCS}};

// Uniform in [-2^(bits-1), 2^(bits-1)).
std::vector<Nux16s> randomShorts(std::size_t n, std::uint64_t seed, int bits = 16) {
    std::vector<Nux16s> v(n);
    std::uint64_t s = seed * 0x9E3779B97F4A7C15ull + 1;
    for (auto& x : v) {
        s ^= s << 13, s ^= s >> 7, s ^= s << 17;
        x = Nux16s(int(s >> (64 - bits)) - (1 << (bits - 1)));
    }
    return v;
}

// Full-scale patterns: -32768 and 32767 in random places.
std::vector<Nux16s> fullScale(std::size_t n, std::uint64_t seed) {
    std::vector<Nux16s> v = randomShorts(n, seed);
    for (auto& x : v) x = x & 1 ? 32767 : -32768;
    return v;
}

// ---- the bit-exact model of the fixed-point route ----
//
// Written from the route's definition on 64-bit values (the route keeps its
// sums wide instead of wrapping them at 32 bits).  A Q14 product works on the
// halves h(v) = v >> 16 and l'(v) = (v mod 65536) >> 1.
using W = long long;
struct CW {
    W re, im;
};
CW operator+(CW a, CW b) { return {a.re + b.re, a.im + b.im}; }
CW operator-(CW a, CW b) { return {a.re - b.re, a.im - b.im}; }

W q14(W a, W b, W p, W q, W round = 0) {
    const W ha = a >> 16, hb = b >> 16, la = (a & 0xFFFF) >> 1, lb = (b & 0xFFFF) >> 1;
    return 4 * (ha * p + hb * q) + ((la * p + lb * q + round) >> 13);
}

void modelFft(std::vector<CW>& z, int direction) {
    const std::size_t n = z.size();
    if (n == 2) {
        const CW a = z[0], b = z[1];
        z[0] = a + b, z[1] = a - b;
        return;
    }
    if (direction < 0)
        for (std::size_t j = 1; j < n / 2; ++j) std::swap(z[j], z[n - j]);
    const W K = 11585;
    std::size_t l = n;
    for (; l > 2; l /= 4) {
        const std::size_t q = l / 4;
        for (std::size_t g = 0; g < n; g += l)
            for (std::size_t j = 0; j < q; ++j) {
                const CW a = z[g + j], b = z[g + j + q], c = z[g + j + 2 * q], d = z[g + j + 3 * q];
                const CW s = a + c, t = b + d, u = a - c, v = b - d;
                CW x1 = s - t;
                CW x2 = {u.re + v.im, u.im - v.re};  // (a - c) - i (b - d)
                CW x3 = {u.re - v.im, u.im + v.re};  // (a - c) + i (b - d)
                if (j > 0) {
                    ASSERT_EQ(2 * j, q) << "no other factor occurs up to N = 8";
                    x1 = {x1.im, -x1.re};  // times -i
                    const CW U = u + v, V = u - v;
                    x2 = {q14(U.im, V.re, K, K), q14(U.re, V.im, -K, K)};
                    x3 = {q14(U.im, V.re, K, -K), q14(U.re, V.im, -K, -K)};
                }
                z[g + j] = s + t;
                z[g + j + q] = x1;
                z[g + j + 2 * q] = x2;
                z[g + j + 3 * q] = x3;
            }
    }
    if (l == 2)
        for (std::size_t i = 0; i < n; i += 2) {
            const CW a = z[i], b = z[i + 1];
            z[i] = a + b, z[i + 1] = a - b;
        }
}

void modelBitReverse(std::vector<CW>& z) {
    const std::size_t n = z.size();
    int bits = 0;
    while ((std::size_t(1) << bits) < n) ++bits;
    std::vector<CW> y(n);
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t r = 0;
        for (int b = 0; b < bits; ++b) r |= ((k >> b) & 1) << (bits - 1 - b);
        y[r] = z[k];
    }
    z = y;
}

W mulSqrtHalf(W v) { return (v * 23170) >> 15; }  // floor(v * 23170 / 32768)

// round half up of v 2^-s, saturated.
Nux16s modelNarrow(W v, int s) {
    Wide r;
    if (s >= 62) {
        r = 0;
    } else if (s > 0) {
        r = ((Wide)v + (Wide(1) << (s - 1))) >> s;
    } else if (v == 0 || s == 0) {
        r = v;
    } else {
        r = -s > 24 ? (v > 0 ? 1 << 20 : -(1 << 20)) : (Wide)v * (Wide(1) << -s);
    }
    return saturateRef<Nux16s>(r);
}

struct Norm {
    int shift;  // the direction's shift field
    bool sqrtStep;
};
Norm normOf(int flag, int order, bool inv) {
    if (flag == 4) return {order / 2, order % 2 == 1};
    if ((flag == 1 && !inv) || (flag == 2 && inv)) return {order, false};
    return {0, false};
}

// The Q14 entries of the real recombination of N = 8: k = 1 forward, N - 1 inverse.
const W kFwdC = 11585, kFwdS = 11585, kInvC = 11585, kInvS = -11585;

std::vector<Nux16s> modelFixed(Kind kind, Form form, bool inv, int order, int flag, const std::vector<Nux16s>& x,
                               int sf) {
    const std::size_t n = std::size_t(1) << order;
    const Norm nm = normOf(flag, order, inv);
    const int s = nm.shift + sf + 16 - order;
    const W up = W(1) << (16 - order);
    std::vector<Nux16s> y;
    if (kind != Kind::R16s) {
        std::vector<CW> z(n);
        for (std::size_t k = 0; k < n; ++k) z[k] = {x[2 * k] * up, x[2 * k + 1] * up};
        modelFft(z, inv ? -1 : 1);
        if (nm.sqrtStep)
            for (CW& v : z) v = {mulSqrtHalf(v.re), mulSqrtHalf(v.im)};
        modelBitReverse(z);
        for (const CW& v : z) y.push_back(modelNarrow(v.re, s)), y.push_back(modelNarrow(v.im, s));
        return y;
    }
    const std::size_t h = n / 2;
    std::vector<CW> z(h > 0 ? h : 1);
    if (!inv) {
        // Sample pairs, the half-length transform, the recombination.
        for (std::size_t k = 0; k < h; ++k) z[k] = {x[2 * k] * up, x[2 * k + 1] * up};
        if (h > 1) {
            modelFft(z, 1);
            modelBitReverse(z);
            for (std::size_t k = 1; k < h / 2; ++k) {  // only k = 1 of N = 8
                const CW f = z[k], b = z[h - k];
                const W sr = (f.re + b.re) >> 1, si = (f.im + b.im) >> 1;
                const W dr = (f.re - b.re) >> 1, di = (f.im - b.im) >> 1;
                const CW t = {q14(-si, dr, kFwdC, kFwdS), q14(-si, dr, -kFwdS, kFwdC)};
                z[k] = {sr - t.re, di - t.im};
                z[h - k] = {sr + t.re, -(di + t.im)};
            }
            z[h / 2] = {z[h / 2].re, -z[h / 2].im};
        }
        const CW z0 = z[0];
        z[0] = {z0.re + z0.im, z0.re - z0.im};
        std::vector<W> flat;
        for (const CW& v : z) flat.push_back(v.re), flat.push_back(v.im);
        flat.resize(n);
        if (nm.sqrtStep)
            for (W& v : flat) v = mulSqrtHalf(v);
        for (W v : flat) y.push_back(modelNarrow(v, s));
        // Perm -> the layout.
        if (form == Form::Pack && n > 2) std::rotate(y.begin() + 1, y.begin() + 2, y.end());
        if (form == Form::CCS) {
            const Nux16s nyq = n > 1 ? y[1] : 0;
            y.resize(n == 1 ? 2 : n + 2, 0);
            if (n > 1) y[n] = nyq;
            y[1] = 0;
        }
        return y;
    }
    // Inverse: the layout -> Perm positions, widened.
    std::vector<W> perm(n);
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t from = k;
        if (form == Form::Pack && n > 2) from = k == 0 ? 0 : k == 1 ? n - 1 : k - 1;
        if (form == Form::CCS && k == 1) from = n;
        perm[k] = x[from] * up;
    }
    const W a = perm[0], c = perm[1];
    perm[0] = a + c, perm[1] = a - c;
    for (std::size_t k = 0; k < z.size(); ++k) z[k] = {perm[2 * k], n > 1 ? perm[2 * k + 1] : 0};
    if (h > 1) {
        for (std::size_t k = 1; k < h / 2; ++k) {
            const CW f = z[k], b = z[h - k];
            const CW g = {f.re + b.re, f.im - b.im};
            const W pr = -(f.im + b.im), pi = f.re - b.re;
            const CW t = {q14(pr, pi, kInvC, kInvS, 4096), q14(pr, pi, -kInvS, kInvC, 4096)};
            z[h - k] = g + t;
            z[k] = {g.re - t.re, -(g.im - t.im)};
        }
        z[h / 2] = {2 * z[h / 2].re, -2 * z[h / 2].im};
        modelFft(z, 1);
    }
    if (nm.sqrtStep)
        for (CW& v : z) v = {mulSqrtHalf(v.re), mulSqrtHalf(v.im)};
    if (h > 1) modelBitReverse(z);
    for (const CW& v : z) y.push_back(modelNarrow(v.re, s)), y.push_back(modelNarrow(v.im, s));
    y.resize(n);
    return y;
}

// ---- the exact transform ----

// The normalised exact transform times 2^-sf, rounded to nearest and
// saturated, in the layout of the form.  Complex kinds: 2N pairs; real:
// forward gives the layout, inverse the N samples.
std::vector<long double> exactScaled(Form form, bool inv, int order, int flag, const std::vector<Nux16s>& x, int sf) {
    const std::size_t n = std::size_t(1) << order;
    std::vector<CLong> in(n);
    if (form == Form::Complex) {
        for (std::size_t k = 0; k < n; ++k) in[k] = CLong(x[2 * k], x[2 * k + 1]);
    } else if (!inv) {
        for (std::size_t k = 0; k < n; ++k) in[k] = CLong(x[k], 0);
    } else {
        // The conjugate-symmetric spectrum from the layout.
        auto at = [&](std::size_t k) -> CLong {
            if (k == 0) return CLong(x[0], 0);
            if (2 * k == n) return CLong(form == Form::Perm ? x[1] : form == Form::Pack ? x[n - 1] : x[n], 0);
            const std::size_t re = form == Form::Pack ? 2 * k - 1 : 2 * k;
            return CLong(x[re], x[re + 1]);
        };
        for (std::size_t k = 0; k <= n / 2; ++k) in[k] = at(k);
        for (std::size_t k = n / 2 + 1; k < n; ++k) in[k] = std::conj(in[n - k]);
    }
    const std::vector<CLong> X = n <= 64 ? naiveDft(in, inv ? 1 : -1) : fastDft(in, inv ? 1 : -1);
    long double g = std::ldexp(1.0L, -sf);
    if (flag == 4) g /= std::sqrt((long double)n);
    if ((flag == 1 && !inv) || (flag == 2 && inv)) g /= (long double)n;
    std::vector<long double> out;
    if (form == Form::Complex || inv) {
        for (std::size_t k = 0; k < n; ++k) {
            out.push_back(X[k].real() * g);
            if (form == Form::Complex) out.push_back(X[k].imag() * g);
        }
        return out;
    }
    out.assign(lengthOf(form, true, n), 0);
    for (std::size_t k = 0; k <= n / 2; ++k) {
        if (k == 0) {
            out[0] = X[0].real() * g;
        } else if (2 * k == n) {
            out[form == Form::Perm ? 1 : form == Form::Pack ? n - 1 : n] = X[k].real() * g;
        } else {
            const std::size_t re = form == Form::Pack ? 2 * k - 1 : 2 * k;
            out[re] = X[k].real() * g, out[re + 1] = X[k].imag() * g;
        }
    }
    return out;
}

// Largest |got - saturate(round(exact))|.
long maxDistance(const std::vector<Nux16s>& got, const std::vector<long double>& exact) {
    long worst = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        const long double r = std::nearbyint(std::max(-40000.0L, std::min(40000.0L, exact[i])));
        const long want = long(std::max(-32768.0L, std::min(32767.0L, r)));
        worst = std::max(worst, std::labs(long(got[i]) - want));
    }
    return worst;
}

std::vector<Nux16s> signalFor(Case c, bool inv, int order, std::uint64_t seed, bool full) {
    const std::size_t n = std::size_t(1) << order;
    const std::size_t len = lengthOf(c.form, inv, n);
    std::vector<Nux16s> x = full ? fullScale(len, seed) : randomShorts(len, seed);
    return x;
}

// ---- the fixed-point route ----

// Every kind, form, direction, order 1..3, hint 0 and 1, flag and a range of
// scale factors, on random and full-scale signals: bit for bit the model.
TEST(Fft16sFixed, MatchesTheIntegerModel) {
    for (const Case& c : kCases)
        for (int order = 1; order <= 3; ++order)
            for (int hint : {0, 1})
                for (int flag : {1, 2, 4, 8}) {
                    Context16 ctx(c.kind, order, flag, hint);
                    ASSERT_EQ(ctx.status, nuxStsNoErr);
                    ASSERT_EQ(ctx.record()->fixed, 1);
                    for (bool inv : {false, true})
                        for (int sf : {-3, 0, 1, 2, 3, 5, 17, 40})
                            for (int pattern = 0; pattern < 6; ++pattern) {
                                const std::vector<Nux16s> x = signalFor(c, inv, order, 31 * pattern + sf, pattern >= 3);
                                const std::vector<Nux16s> want = modelFixed(c.kind, c.form, inv, order, flag, x, sf);
                                const std::vector<Nux16s> got = run(ctx, c.form, inv, x, sf);
                                ASSERT_EQ(got, want) << name(c.form) << " kind " << int(c.kind) << " order " << order
                                                     << " flag " << flag << (inv ? " inverse" : " forward") << " sf "
                                                     << sf << " pattern " << pattern;
                            }
                }
}

// Q14 factors and the truncations of the route stay within two units of the
// exact transform at scale factors from 0 up, also at full scale (where the
// exact value saturates, the result does too).  The factors' relative error
// (about 2e-5) grows with the sums, so negative scale factors, which keep
// more of them, are left to the model test.
TEST(Fft16sFixed, CloseToTheExactTransform) {
    for (const Case& c : kCases)
        for (int order = 1; order <= 3; ++order)
            for (int flag : {1, 2, 4, 8}) {
                Context16 ctx(c.kind, order, flag, 0);
                for (bool inv : {false, true})
                    for (int sf : {0, 1, 3})
                        for (int pattern = 0; pattern < 8; ++pattern) {
                            const std::vector<Nux16s> x = signalFor(c, inv, order, 77 * pattern + sf, pattern & 1);
                            const long d = maxDistance(run(ctx, c.form, inv, x, sf),
                                                       exactScaled(c.form, inv, order, flag, x, sf));
                            ASSERT_LE(d, 2) << name(c.form) << " order " << order << " flag " << flag
                                            << (inv ? " inverse" : " forward") << " sf " << sf;
                        }
            }
}

// Full-scale inputs matched to bin 1 of N = 8 sum to about 316,431, which the
// route holds as 316,431 * 2^13 > 2^31: a 32-bit sum would wrap to a negative
// value and narrow to -32768.  The wide sums give the saturated 32767, and
// with a scale factor that brings the bin into range its value.
TEST(Fft16sFixed, FullScaleBinDoesNotWrap) {
    const Nux16s F = 32767;
    // x[n] = F (sign cos(2 pi n/8), sign sin(2 pi n/8)): Re X[1] = F (4 + 4 sqrt 2).
    const std::vector<Nux16s> x = {F, 0, F, F, 0, F, -F, F, -F, 0, -F, -F, 0, -F, F, -F};
    const double exact = 32767.0 * (4 + 4 * std::sqrt(2.0));
    for (Kind kind : {Kind::C16sc, Kind::C16s})
        for (int hint : {0, 1}) {
            Context16 ctx(kind, 3, 8, hint);
            std::vector<Nux16s> y = run(ctx, Form::Complex, false, x, 0);
            EXPECT_EQ(y[2], 32767) << "bin 1, kind " << int(kind);
            y = run(ctx, Form::Complex, false, x, 4);
            EXPECT_NEAR(y[2], exact / 16, 2.0);
            EXPECT_EQ(y[2], modelFixed(kind, Form::Complex, false, 3, 8, x, 4)[2]);
            // The inverse direction meets the same sum at bin 7.
            y = run(ctx, Form::Complex, true, x, 0);
            EXPECT_EQ(y[14], 32767);
            // Negated input: the saturated bin is -32768.
            std::vector<Nux16s> m(x);
            for (auto& v : m) v = Nux16s(-v);
            EXPECT_EQ(run(ctx, Form::Complex, false, m, 0)[2], -32768);
        }
}

// The narrowing rounds half up: 2.5 gives 3 and -2.5 gives -2.
TEST(Fft16sFixed, NarrowingRoundsHalfUp) {
    Context16 ctx(Kind::C16sc, 1, 8, 0);
    // X0 = x0 + x1 = (5, -5), X1 = x0 - x1 = (1, -1), then times 2^-1.
    const std::vector<Nux16s> y = run(ctx, Form::Complex, false, {3, -3, 2, -2}, 1);
    EXPECT_EQ(y, (std::vector<Nux16s>{3, -2, 1, 0}));
    // Order 1, flag 8: (20000 + 20000) saturates, 20000 - 20000 is 0.
    EXPECT_EQ(run(ctx, Form::Complex, false, {20000, 0, 20000, 0}, 0), (std::vector<Nux16s>{32767, 0, 0, 0}));
    // Shifts of 32 or more give 0; negative shifts that leave the range saturate.
    EXPECT_EQ(run(ctx, Form::Complex, false, {3, -3, 2, -2}, 40), (std::vector<Nux16s>{0, 0, 0, 0}));
    EXPECT_EQ(run(ctx, Form::Complex, false, {3, -3, 2, -2}, -14), (std::vector<Nux16s>{32767, -32768, 16384, -16384}));
    for (int sf : {INT_MIN, INT_MIN + 1, -100, 100, INT_MAX})
        EXPECT_EQ(run(ctx, Form::Complex, false, {3, -3, 0, 0}, sf),
                  sf < 0 ? (std::vector<Nux16s>{32767, -32768, 32767, -32768}) : (std::vector<Nux16s>{0, 0, 0, 0}))
            << sf;
}

// With flag 8 the inverse of x is the forward transform of x[0], x[N-1], ..., x[1].
TEST(Fft16sFixed, InverseIsForwardOfTheReversedSignal) {
    for (int order = 1; order <= 3; ++order) {
        const std::size_t n = std::size_t(1) << order;
        Context16 ctx(Kind::C16sc, order, 8, 1);
        const std::vector<Nux16s> x = randomShorts(2 * n, 5 + order);
        std::vector<Nux16s> r(2 * n);
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t j = (n - k) % n;
            r[2 * k] = x[2 * j], r[2 * k + 1] = x[2 * j + 1];
        }
        EXPECT_EQ(run(ctx, Form::Complex, true, x, 2), run(ctx, Form::Complex, false, r, 2)) << order;
    }
}

// ---- the floating-point route ----

// Orders 1..3 with hint 2, every order from 4 with hint 0: within one unit of
// round(exact 2^-sf), for every kind, form, direction and flag.
TEST(Fft16sFloat, WithinOneUnitOfTheRoundedExactValue) {
    for (const Case& c : kCases)
        for (int order : {1, 2, 3, 4, 5, 6, 7, 11})
            for (int flag : {1, 2, 4, 8}) {
                if (order > 6 && flag != 1 && flag != 2) continue;
                Context16 ctx(c.kind, order, flag, order <= 3 ? 2 : 0);
                ASSERT_EQ(ctx.record()->fixed, 0);
                for (bool inv : {false, true}) {
                    const bool divided = (flag == 1 && !inv) || (flag == 2 && inv);
                    const int sf = divided ? -2 : flag == 4 ? order / 2 - 1 : order;
                    for (int pattern = 0; pattern < 2; ++pattern) {
                        const std::vector<Nux16s> x = signalFor(c, inv, order, 13 * order + pattern, pattern == 1);
                        const long d =
                            maxDistance(run(ctx, c.form, inv, x, sf), exactScaled(c.form, inv, order, flag, x, sf));
                        ASSERT_LE(d, 1) << name(c.form) << " order " << order << " flag " << flag
                                        << (inv ? " inverse" : " forward");
                    }
                }
            }
}

// The floating-point route rounds ties to the even neighbour: an impulse of
// 5 at order 4 gives 2.5 in every bin at scale factor 1, stored as 2 (the
// fixed-point rule would give 3).
TEST(Fft16sFloat, TiesGoToEven) {
    Context16 ctx(Kind::R16s, 4, 8, 0);
    std::vector<Nux16s> x(16, 0);
    x[0] = 5;
    const std::vector<Nux16s> y = run(ctx, Form::Perm, false, x, 1);
    for (std::size_t k = 0; k < 16; ++k) EXPECT_EQ(y[k], (k < 2 || k % 2 == 0) ? 2 : 0) << k;
}

// ---- order 0 ----

TEST(Fft16sOrder0, ScalesTheElementRoundingHalfUp) {
    for (const Case& c : kCases)
        for (int flag : {1, 2, 4, 8}) {
            Context16 ctx(c.kind, 0, flag, 0);
            EXPECT_EQ(ctx.bufSize(), 0);
            const bool cplx = c.form == Form::Complex;
            SplitVectors split(1);
            for (bool inv : {false, true}) {
                Nux16s y[2] = {7, 7};
                auto one = [&](std::initializer_list<Nux16s> x, int sf) {
                    const std::vector<Nux16s> in(x);
                    MallocFailsAfter fail(0);  // no buffer, no allocation
                    EXPECT_EQ(call(c.kind, c.form, inv, in.data(), y, ctx.p, sf, nullptr, 1, &split), nuxStsNoErr);
                };
                one({3, -3}, 1);
                EXPECT_EQ(y[0], 2) << name(c.form);
                EXPECT_EQ(y[1], cplx ? -1 : c.form == Form::CCS && !inv ? 0 : 7) << name(c.form) << " position 1";
                one({-3, 20000}, cplx ? -1 : 0);
                EXPECT_EQ(y[0], cplx ? -6 : -3);
                if (cplx) {
                    EXPECT_EQ(y[1], 32767);
                }
            }
        }
}

// ---- contexts ----

TEST(Fft16sContext, RoutesFieldsAndBufferSizes) {
    const struct {
        Kind kind;
        int order, flag, hint;
        bool fixed;
        int bufSize;  // -1: 8N + 16 (complex) or 4N + 24 (real) plus the inner size
    } cases[] = {
        {Kind::C16sc, 0, 8, 0, false, 0},  {Kind::C16s, 0, 1, 5, false, 0}, {Kind::R16s, 0, 4, 0, false, 0},
        {Kind::C16sc, 3, 8, 0, true, 112}, {Kind::C16s, 2, 1, 1, true, 64}, {Kind::R16s, 3, 8, 0, true, 56},
        {Kind::R16s, 1, 2, 1, true, 32},   {Kind::C16sc, 2, 8, 2, false, -1}, {Kind::C16s, 3, 8, -1, false, -1},
        {Kind::R16s, 2, 8, 7, false, -1},  {Kind::C16sc, 4, 8, 0, false, -1}, {Kind::R16s, 4, 8, 1, false, -1},
        {Kind::C16s, 10, 4, 0, false, -1}, {Kind::R16s, 17, 1, 0, false, -1},
    };
    for (const auto& c : cases) {
        Context16 ctx(c.kind, c.order, c.flag, c.hint);
        ASSERT_EQ(ctx.status, nuxStsNoErr);
        const FFTSpec_16s* r = ctx.record();
        EXPECT_EQ(r->id, c.kind == Kind::C16sc ? 1 : c.kind == Kind::C16s ? 2 : 3);
        EXPECT_EQ(r->hint, c.hint);
        EXPECT_EQ(r->fixed, c.fixed ? 1 : 0) << "order " << c.order << " hint " << c.hint;
        EXPECT_EQ(r->inner != nullptr, !c.fixed && c.order > 0);
        EXPECT_EQ(r->bitRev != nullptr && r->twiddle != nullptr, c.fixed);
        EXPECT_EQ(r->realSplit != nullptr, c.fixed && c.kind == Kind::R16s);
        const long long n = 1ll << c.order;
        int inner = 0;
        if (r->inner != nullptr) {
            if (c.kind == Kind::C16sc) { EXPECT_EQ(nuxsFFTGetBufSize_C_32fc(static_cast<const NuxsFFTSpec_C_32fc*>(r->inner), &inner), nuxStsNoErr); }
            if (c.kind == Kind::C16s) { EXPECT_EQ(nuxsFFTGetBufSize_C_32f(static_cast<const NuxsFFTSpec_C_32f*>(r->inner), &inner), nuxStsNoErr); }
            if (c.kind == Kind::R16s) { EXPECT_EQ(nuxsFFTGetBufSize_R_32f(static_cast<const NuxsFFTSpec_R_32f*>(r->inner), &inner), nuxStsNoErr); }
        }
        const long long want = c.bufSize >= 0 ? c.bufSize : (c.kind == Kind::R16s ? 4 * n + 24 : 8 * n + 16) + inner;
        EXPECT_EQ(ctx.bufSize(), want) << "kind " << int(c.kind) << " order " << c.order;
    }
    // The shifts of the normalisation flag.
    const struct {
        int flag, order, fwd, inv, sqrtStep;
    } shifts[] = {{4, 5, 2, 2, 1}, {4, 6, 3, 3, 0}, {1, 3, 3, 0, 0}, {2, 7, 0, 7, 0}, {8, 9, 0, 0, 0}};
    for (const auto& s : shifts) {
        Context16 ctx(Kind::C16sc, s.order, s.flag, 0);
        EXPECT_EQ(ctx.record()->fwdShift, s.fwd);
        EXPECT_EQ(ctx.record()->invShift, s.inv);
        EXPECT_EQ(ctx.record()->sqrtStep, s.sqrtStep);
    }
}

TEST(Fft16sContext, CreationStatusesInOrder) {
    const struct {
        int order, flag;
        bool nullResult;
        long budget;
        NuxStatus expected;
    } cases[] = {
        {3, 1, true, -1, nuxStsNullPtrErr},   {31, 1, false, -1, nuxStsFftOrderErr}, {-1, 1, false, 0, nuxStsFftOrderErr},
        {3, 3, false, -1, nuxStsFftFlagErr},  {0, 0, false, -1, nuxStsFftFlagErr},   {5, 16, false, -1, nuxStsFftFlagErr},
        {3, 3, false, 0, nuxStsMemAllocErr},  {0, 8, false, 0, nuxStsMemAllocErr},   {30, 8, false, -1, nuxStsMemAllocErr},
    };
    for (Kind k : {Kind::C16sc, Kind::C16s, Kind::R16s})
        for (const auto& c : cases) {
            void* p = reinterpret_cast<void*>(std::uintptr_t(0x1234));
            void** pp = c.nullResult ? nullptr : &p;
            NuxStatus st;
            {
                MallocFailsAfter fail(c.budget);
                st = k == Kind::C16sc  ? nuxsFFTInitAlloc_C_16sc(reinterpret_cast<NuxsFFTSpec_C_16sc**>(pp), c.order, c.flag, 0)
                     : k == Kind::C16s ? nuxsFFTInitAlloc_C_16s(reinterpret_cast<NuxsFFTSpec_C_16s**>(pp), c.order, c.flag, 0)
                                       : nuxsFFTInitAlloc_R_16s(reinterpret_cast<NuxsFFTSpec_R_16s**>(pp), c.order, c.flag, 0);
            }
            EXPECT_EQ(st, c.expected) << "kind " << int(k) << " order " << c.order << " flag " << c.flag;
            EXPECT_EQ(p, reinterpret_cast<void*>(std::uintptr_t(0x1234)));
        }
    // The inner 32f context cannot be created: complex orders 28..30, real 29 and 30.
    for (int order : {28, 29}) {
        Context16 c(Kind::C16sc, order, 8, 0), s(Kind::C16s, order, 8, 0);
        EXPECT_EQ(c.status, nuxStsMemAllocErr);
        EXPECT_EQ(s.status, nuxStsMemAllocErr);
    }
    Context16 r(Kind::R16s, 29, 8, 0);
    EXPECT_EQ(r.status, nuxStsMemAllocErr);
    // Every allocation made to fail in turn: -9, nothing left allocated.
    for (Kind k : {Kind::C16sc, Kind::C16s, Kind::R16s})
        for (int order : {2, 3, 5}) {
            for (long budget = 0;; ++budget) {
                NuxStatus st;
                {
                    MallocFailsAfter fail(budget);
                    Context16 c(k, order, 4, order == 5 ? 0 : 1);
                    st = c.status;
                }
                if (st == nuxStsNoErr) break;
                EXPECT_EQ(st, nuxStsMemAllocErr);
                ASSERT_LT(budget, 20);
            }
        }
}

TEST(Fft16sContext, ReleaseAndSizeQueryAcceptOnlyTheirKind) {
    Context16 split(Kind::C16s, 3, 8, 0);
    EXPECT_EQ(nuxsFFTFree_C_16sc(reinterpret_cast<NuxsFFTSpec_C_16sc*>(split.p)), nuxStsContextMatchErr);
    EXPECT_EQ(split.record()->id, 2) << "released";
    int size = -5;
    EXPECT_EQ(nuxsFFTGetBufSize_R_16s(reinterpret_cast<NuxsFFTSpec_R_16s*>(split.p), &size), nuxStsContextMatchErr);
    EXPECT_EQ(size, -5);
    ContextC32fc single(3, 8);
    EXPECT_EQ(nuxsFFTFree_C_16sc(reinterpret_cast<NuxsFFTSpec_C_16sc*>(single.get())), nuxStsContextMatchErr);
    EXPECT_EQ(nuxsFFTGetBufSize_C_16s(static_cast<const NuxsFFTSpec_C_16s*>(split.p), nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFFTGetBufSize_C_16s(nullptr, &size), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFFTFree_C_16s(nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(nuxsFFTFree_R_16s(nullptr), nuxStsNullPtrErr);
}

// ---- argument checks and the buffer rule ----

TEST(Fft16sTransforms, ChecksInOrder) {
    for (const Case& c : kCases) {
        if (c.kind == Kind::C16s) continue;
        Context16 ctx(c.kind, 3, 8, 0);
        Context16 other(c.kind == Kind::R16s ? Kind::C16sc : Kind::R16s, 3, 8, 0);
        std::vector<Nux16s> a(20, 1), b(20);
        for (bool inv : {false, true}) {
            EXPECT_EQ(call(c.kind, c.form, inv, a.data(), b.data(), nullptr, 0, nullptr, 8), nuxStsNullPtrErr);
            EXPECT_EQ(call(c.kind, c.form, inv, nullptr, nullptr, other.p, 0, nullptr, 8), nuxStsContextMatchErr);
            EXPECT_EQ(call(c.kind, c.form, inv, nullptr, b.data(), ctx.p, 0, nullptr, 8), nuxStsNullPtrErr);
            EXPECT_EQ(call(c.kind, c.form, inv, a.data(), nullptr, ctx.p, 0, nullptr, 8), nuxStsNullPtrErr);
        }
    }
    // The split kind: the context, then its four vectors in argument order.
    Context16 ctx(Kind::C16s, 2, 8, 0), other(Kind::C16sc, 2, 8, 0);
    auto* s = static_cast<const NuxsFFTSpec_C_16s*>(ctx.p);
    Nux16s v[4][4] = {};
    for (auto fn : {nuxsFFTFwd_CToC_16s_Sfs, nuxsFFTInv_CToC_16s_Sfs}) {
        EXPECT_EQ(fn(v[0], v[1], v[2], v[3], nullptr, 0, nullptr), nuxStsNullPtrErr);
        EXPECT_EQ(fn(nullptr, nullptr, nullptr, nullptr, static_cast<const NuxsFFTSpec_C_16s*>(other.p), 0, nullptr),
                  nuxStsContextMatchErr);
        for (int missing = 0; missing < 4; ++missing) {
            Nux16s* p[4] = {v[0], v[1], v[2], v[3]};
            p[missing] = nullptr;
            EXPECT_EQ(fn(p[0], p[1], p[2], p[3], s, 0, nullptr), nuxStsNullPtrErr) << missing;
        }
    }
}

// A buffer is prepared for every order from 1 on, on both routes: with no
// memory and no caller's buffer the call reports -9 and writes nothing.
TEST(Fft16sTransforms, NullBufferWithoutMemoryWritesNothing) {
    for (const Case& c : kCases)
        for (int order : {1, 3, 4})
            for (int hint : {0, 2}) {
                Context16 ctx(c.kind, order, 8, hint);
                const std::size_t n = std::size_t(1) << order;
                for (bool inv : {false, true}) {
                    const std::vector<Nux16s> x = randomShorts(lengthOf(c.form, inv, n), 3);
                    Guarded<Nux16s> out(lengthOf(c.form, !inv, n));
                    out.fillPattern();
                    SplitVectors split(n);
                    std::fill(split.yr.begin(), split.yr.end(), Nux16s(0x5A5A));
                    std::fill(split.yi.begin(), split.yi.end(), Nux16s(0x5A5A));
                    NuxStatus st;
                    {
                        MallocFailsAfter fail(0);
                        st = call(c.kind, c.form, inv, x.data(), out.data(), ctx.p, 0, nullptr, n, &split);
                    }
                    EXPECT_EQ(st, nuxStsMemAllocErr) << name(c.form) << " order " << order << " hint " << hint;
                    EXPECT_TRUE(out.untouched());
                    for (std::size_t k = 0; k < n; ++k)
                        ASSERT_TRUE(split.yr[k] == 0x5A5A && split.yi[k] == 0x5A5A) << "split vectors written";
                }
            }
}

// ---- identities ----

// Forward then inverse with flag 4 returns the signal to within two units on
// both routes; an impulse gives its height in every bin exactly.
TEST(Fft16sTransforms, RoundTripAndImpulse) {
    for (const Case& c : kCases)
        for (int order : {1, 2, 3, 4, 8})
            for (int hint : {0, 2}) {
                const std::size_t n = std::size_t(1) << order;
                Context16 ctx(c.kind, order, 4, hint);
                const std::vector<Nux16s> x = randomShorts(lengthOf(c.form, false, n), 9, 14);
                const std::vector<Nux16s> back = run(ctx, c.form, true, run(ctx, c.form, false, x, 0), 0);
                for (std::size_t k = 0; k < x.size(); ++k)
                    ASSERT_LE(std::abs(back[k] - x[k]), 2) << name(c.form) << " order " << order << " hint " << hint;
                Context16 plain(c.kind, order, 8, hint);
                std::vector<Nux16s> imp(x.size(), 0);
                imp[0] = 1000;
                const std::vector<Nux16s> y = run(plain, c.form, false, imp, 0);
                const bool cplx = c.form == Form::Complex;
                for (std::size_t b = 0; b <= (cplx ? n - 1 : n / 2); ++b) {
                    const std::size_t re = cplx ? 2 * b : c.form == Form::Pack ? (b == 0 ? 0 : 2 * b - 1) : 2 * b;
                    const std::size_t pos = !cplx && 2 * b == n ? (c.form == Form::Perm ? 1 : c.form == Form::Pack ? n - 1 : n) : re;
                    ASSERT_EQ(y[pos], 1000) << name(c.form) << " order " << order << " bin " << b;
                }
            }
}

TEST(Fft16sTransforms, LayoutsPinnedAtOrder2) {
    for (int hint : {0, 2}) {
        Context16 fwd(Kind::R16s, 2, 8, hint), inv(Kind::R16s, 2, 2, hint);
        const std::vector<Nux16s> x = {1, 2, 3, 4};
        EXPECT_EQ(run(fwd, Form::Perm, false, x, 0), (std::vector<Nux16s>{10, -2, -2, 2}));
        EXPECT_EQ(run(fwd, Form::Pack, false, x, 0), (std::vector<Nux16s>{10, -2, 2, -2}));
        EXPECT_EQ(run(fwd, Form::CCS, false, x, 0), (std::vector<Nux16s>{10, 0, -2, 2, -2, 0}));
        EXPECT_EQ(run(inv, Form::Perm, true, {10, -2, -2, 2}, 0), x);
        EXPECT_EQ(run(inv, Form::Pack, true, {10, -2, 2, -2}, 0), x);
        // CCS positions 1 and N + 1 are never used.
        EXPECT_EQ(run(inv, Form::CCS, true, {10, 999, -2, 2, -2, -999}, 0), x);
        // Order 1: (x0 + x1, x0 - x1).
        Context16 one(Kind::R16s, 1, 8, hint);
        EXPECT_EQ(run(one, Form::CCS, false, {3, 5}, 0), (std::vector<Nux16s>{8, 0, -2, 0}));
    }
}

// In place and out of place, vectors at every 16-bit offset, the buffer at
// any byte offset and of exactly GetBufSize bytes: the same values, nothing
// written outside the vectors.
TEST(Fft16sTransforms, PlacementDoesNotChangeTheResult) {
    for (const Case& c : kCases)
        for (int order : {1, 2, 3, 4, 9})
            for (int hint : {1, 2}) {
                const std::size_t n = std::size_t(1) << order;
                Context16 ctx(c.kind, order, 4, hint);
                const int size = ctx.bufSize();
                for (bool inv : {false, true}) {
                    const std::size_t inLen = lengthOf(c.form, inv, n), outLen = lengthOf(c.form, !inv, n);
                    const std::vector<Nux16s> x = randomShorts(inLen, 11 + order);
                    const std::vector<Nux16s> want = run(ctx, c.form, inv, x, 1);
                    for (std::size_t off = 0; off < 4; ++off) {
                        Guarded<Nux8u> buf(std::size_t(size), (5 * off + 1) % 16);
                        Guarded<Nux16s> in(x, off), out(outLen, 3 - off);
                        ASSERT_EQ(call(c.kind, c.form, inv, in.data(), out.data(), ctx.p, 1, buf.data(), n), nuxStsNoErr);
                        ASSERT_EQ(out.vec(), want) << name(c.form) << " order " << order << " hint " << hint;
                        ASSERT_EQ(in.vec(), x) << "source written";
                        Guarded<Nux16s> io(std::max(inLen, outLen), off);
                        std::copy(x.begin(), x.end(), io.data());
                        ASSERT_EQ(call(c.kind, c.form, inv, io.data(), io.data(), ctx.p, 1, buf.data(), n), nuxStsNoErr);
                        ASSERT_TRUE(std::equal(want.begin(), want.end(), io.data())) << name(c.form) << " in place";
                        EXPECT_GUARDS(buf);
                        EXPECT_GUARDS(out);
                        EXPECT_GUARDS(io);
                    }
                }
            }
}

// The split kind's four vectors, each at its own offset, in place for both
// pairs or either one.
TEST(Fft16sTransforms, SplitPlacementAndInPlace) {
    for (int order : {1, 3, 5})
        for (int hint : {0, 2}) {
            const std::size_t n = std::size_t(1) << order;
            Context16 ctx(Kind::C16s, order, 8, hint);
            auto* s = static_cast<const NuxsFFTSpec_C_16s*>(ctx.p);
            const std::vector<Nux16s> re = randomShorts(n, 41), im = randomShorts(n, 43);
            for (auto fn : {nuxsFFTFwd_CToC_16s_Sfs, nuxsFFTInv_CToC_16s_Sfs}) {
                std::vector<Nux16s> wr(n), wi(n);
                ASSERT_EQ(fn(re.data(), im.data(), wr.data(), wi.data(), s, 3, nullptr), nuxStsNoErr);
                for (int shape = 0; shape < 6; ++shape) {
                    Guarded<Nux16s> sr(re, shape % 4), si(im, (shape + 1) % 4), dr(n, (shape + 2) % 4),
                        di(n, (shape + 3) % 4);
                    ASSERT_EQ(fn(sr.data(), si.data(), dr.data(), di.data(), s, 3, nullptr), nuxStsNoErr);
                    ASSERT_TRUE(dr.vec() == wr && di.vec() == wi) << "order " << order << " shape " << shape;
                    const int mode = shape % 3;  // in place: both pairs, the real pair, the imaginary pair
                    Guarded<Nux16s> ir(re, shape % 4), ii(im, (shape + 1) % 4), other(n, 1);
                    Nux16s* oRe = mode == 2 ? other.data() : ir.data();
                    Nux16s* oIm = mode == 1 ? other.data() : ii.data();
                    ASSERT_EQ(fn(ir.data(), ii.data(), oRe, oIm, s, 3, nullptr), nuxStsNoErr);
                    ASSERT_TRUE(std::equal(wr.begin(), wr.end(), oRe) && std::equal(wi.begin(), wi.end(), oIm))
                        << "in place, order " << order << " mode " << mode;
                    EXPECT_GUARDS(dr);
                    EXPECT_GUARDS(di);
                    EXPECT_GUARDS(ir);
                    EXPECT_GUARDS(ii);
                    EXPECT_GUARDS(other);
                }
            }
        }
}

// One context of each kind, eight threads: forward and inverse calls (of
// every real layout), with a buffer of their own or none, on the fixed-point
// route (order 3) and the floating-point one.
TEST(Fft16sTransforms, SharedContextAcrossThreads) {
    const Form kRealForms[] = {Form::Perm, Form::Pack, Form::CCS};
    for (Kind kind : {Kind::C16sc, Kind::C16s, Kind::R16s})
        for (int order : {3, 4, 10, 16}) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << ", order " << order);
            const std::size_t n = std::size_t(1) << order;
            Context16 ctx(kind, order, 8, 0);
            ASSERT_EQ(ctx.status, nuxStsNoErr);
            const int sf = (order + 1) / 2;  // keeps full-scale data off the saturation
            const std::vector<Nux16s> x = randomShorts(2 * n + 2, 21 + order);
            std::vector<std::vector<Nux8u>> buf(kSharedThreads, std::vector<Nux8u>(std::size_t(ctx.bufSize())));
            auto form = [&](int t) { return kind == Kind::R16s ? kRealForms[t % 3] : Form::Complex; };
            auto inv = [](int t) { return (t & 1) != 0; };
            expectSharedCallsMatchAlone<Nux16s>(
                sharedReps(order), [&](int t) { return lengthOf(form(t), !inv(t), n); },
                [&](int t, Nux16s* y) {
                    return call(kind, form(t), inv(t), x.data(), y, ctx.p, sf, (t & 2) ? buf[t].data() : nullptr, n);
                });
        }
}

}  // namespace
