// DFT of 16-bit data: results against the exact spectrum, normalised, times
// 2^-scaleFactor, rounded and saturated (within one unit plus the 32f error
// of the spectrum); length 1 rounding halves up for every flag; creation,
// buffer sizes and the statuses of every operation.
#include <climits>

#include "alloc_probe.h"
#include "fft/fft16s.h"
#include "dft_test_util.h"
#include "support/guarded.h"

namespace nuxs::test::dft {
namespace {

// Checks the 16-bit DFT calls of three context kinds with one set of test bodies. The free
// functions switch on K16 and cast untyped pointers to the kind's own types, so a test can loop
// over the kinds and can also hand a call a context of the wrong kind. Ctx16 passes those
// functions to OwnedContext, and the tests read status(), bufSize() and get() from it around their
// run16 calls. Expected values come from long-double spectra, from literal tables, or from a
// second call that must agree exactly.
enum class K16 { C16sc, C16s, R16s };
const K16 kKinds16[] = {K16::C16sc, K16::C16s, K16::R16s};
const char* name16(K16 k) { return k == K16::C16sc ? "C_16sc" : k == K16::C16s ? "C_16s" : "R_16s"; }

// A null p passes through the cast unchanged, so the status test sees the library's own answer to
// it. The default branch stands for R16s; a new enumerator would land there unless it gets its own
// case in each of these switches.
NuxStatus create16(K16 k, void** p, int n, int flag, int hint = 0) {
    switch (k) {
        case K16::C16sc: return nuxsDFTInitAlloc_C_16sc((NuxsDFTSpec_C_16sc**)p, n, flag, hint);
        case K16::C16s: return nuxsDFTInitAlloc_C_16s((NuxsDFTSpec_C_16s**)p, n, flag, hint);
        default: return nuxsDFTInitAlloc_R_16s((NuxsDFTSpec_R_16s**)p, n, flag, hint);
    }
}
NuxStatus free16(K16 k, void* p) {
    switch (k) {
        case K16::C16sc: return nuxsDFTFree_C_16sc((NuxsDFTSpec_C_16sc*)p);
        case K16::C16s: return nuxsDFTFree_C_16s((NuxsDFTSpec_C_16s*)p);
        default: return nuxsDFTFree_R_16s((NuxsDFTSpec_R_16s*)p);
    }
}
NuxStatus size16(K16 k, const void* p, int* s) {
    switch (k) {
        case K16::C16sc: return nuxsDFTGetBufSize_C_16sc((const NuxsDFTSpec_C_16sc*)p, s);
        case K16::C16s: return nuxsDFTGetBufSize_C_16s((const NuxsDFTSpec_C_16s*)p, s);
        default: return nuxsDFTGetBufSize_R_16s((const NuxsDFTSpec_R_16s*)p, s);
    }
}
// x: 2N values (interleaved, or the real parts then the imaginary parts for
// C_16s) or the real vector / spectrum; layout 0 Perm, 1 Pack, 2 CCS.
NuxStatus run16(K16 k, bool inv, int layout, const Nux16s* x, Nux16s* y, const void* p, int n, int sf, Nux8u* b) {
    if (k == K16::C16sc) {
        auto* s = (const Nux16sc*)x;
        auto* d = (Nux16sc*)y;
        auto* c = (const NuxsDFTSpec_C_16sc*)p;
        return inv ? nuxsDFTInv_CToC_16sc_Sfs(s, d, c, sf, b) : nuxsDFTFwd_CToC_16sc_Sfs(s, d, c, sf, b);
    }
    if (k == K16::C16s) {
        auto* c = (const NuxsDFTSpec_C_16s*)p;
        // A null base must give a null second half as well: null plus an offset of n = 100 would
        // no longer be a null pointer, and the null status tests would pass a mixed set of
        // pointers.
        const Nux16s* si = x ? x + n : nullptr;
        Nux16s* di = y ? y + n : nullptr;
        return inv ? nuxsDFTInv_CToC_16s_Sfs(x, si, y, di, c, sf, b) : nuxsDFTFwd_CToC_16s_Sfs(x, si, y, di, c, sf, b);
    }
    auto* c = (const NuxsDFTSpec_R_16s*)p;
    // Only the real kind looks at layout, and a value other than 0 or 1 selects CCS in both
    // directions.
    if (inv)
        return layout == 0 ? nuxsDFTInv_PermToR_16s_Sfs(x, y, c, sf, b)
               : layout == 1 ? nuxsDFTInv_PackToR_16s_Sfs(x, y, c, sf, b)
                             : nuxsDFTInv_CCSToR_16s_Sfs(x, y, c, sf, b);
    return layout == 0 ? nuxsDFTFwd_RToPerm_16s_Sfs(x, y, c, sf, b)
           : layout == 1 ? nuxsDFTFwd_RToPack_16s_Sfs(x, y, c, sf, b)
                         : nuxsDFTFwd_RToCCS_16s_Sfs(x, y, c, sf, b);
}

class Ctx16 : public OwnedContext {
public:
    // The lambdas capture k, n and flag by value because they can be called after the
    // constructor's parameters are gone. One k serves creation, size and release, so the three
    // functions agree on the kind.
    Ctx16(K16 k, int n, int flag)
        : OwnedContext([=](void** p) { return create16(k, p, n, flag, 3); }, [=](void* p) { return free16(k, p); },
                       [=](const void* p, int* s) { return size16(k, p, s); }) {}
};

// The limits are tested before llround, whose result is unspecified when the value does not fit:
// 40000 returns 32767 without reaching it. llround takes halves away from zero, so -2.5 gives -3;
// the one-unit slack of the caller absorbs a different choice for halves.
long long clamp16(long double v) {
    return v >= 32767 ? 32767 : v <= -32768 ? -32768 : (long long)std::llround(v);
}

TEST(Dft16s, LengthOneScalesItsSampleRoundingHalvesUpForAnyFlag) {
    struct Row {
        Nux16s x;
        int sf;
        Nux16s y;
    };
    // Each y is x / 2^sf with halves going up, not away from zero: 3 / 2 = 1.5 gives 2, but -3 / 2
    // = -1.5 gives -1. A negative sf multiplies, so 20000 * 2 = 40000 saturates at 32767. The
    // shift of 40 checks that a scale wider than the sample still gives 0.
    const Row rows[] = {{3, 1, 2}, {-3, 1, -1}, {5, 1, 3}, {-5, 1, -2}, {7, 0, 7}, {-32768, 0, -32768},
                        {20000, -1, 32767}, {-20000, -2, -32768}, {12345, 40, 0}, {1, 1, 1}, {-1, 1, 0}};
    for (K16 k : kKinds16) {
        // 3, 0 and 99 are accepted here because the length is 1; the creation test expects flag 3
        // to be refused already at length 2.
        for (int flag : {1, 2, 3, 0, 99}) {
            Ctx16 c(k, 1, flag);
            ASSERT_EQ(c.status(), nuxStsNoErr) << name16(k) << " flag " << flag;
            EXPECT_EQ(c.bufSize(), 0);
            for (const Row& r : rows) {
                for (bool inv : {false, true}) {
                    for (int layout = 0; layout < (k == K16::R16s ? 3 : 1); ++layout) {
                        // The negation is done in int, so -32768 becomes 32768 and then 16384,
                        // which fits again. The -77 values show which outputs a call wrote.
                        Nux16s x[2] = {r.x, Nux16s(-r.x / 2)}, y[2] = {-77, -77};
                        if (k == K16::R16s) x[1] = 555;  // CCS inverse never reads it
                        ASSERT_EQ(run16(k, inv, layout, x, y, c.get(), 1, r.sf, nullptr), nuxStsNoErr);
                        EXPECT_EQ(y[0], r.y) << name16(k) << " x " << r.x << " sf " << r.sf;
                        if (k == K16::R16s) {
                            // A real call of length 1 writes y[0] alone, so -77 has to survive in
                            // y[1], except where forward CCS stores the zero imaginary part.
                            EXPECT_EQ(y[1], layout == 2 && !inv ? 0 : -77) << "CCS output holds R0, 0";
                        } else {
                            Nux16s want;
                            const Nux32s v = x[1];
                            // The imaginary part is compared with the library's own scaling of the
                            // same value, while the real part is held to the literal table, so
                            // together they show that both parts are scaled alike.
                            ownsScale_32s16s_Sfs(&v, &want, 1, r.sf);
                            EXPECT_EQ(y[1], want);
                        }
                    }
                }
            }
        }
    }
}

TEST(Dft16s, CreationStatusesAndBufferSizes) {
    for (K16 k : kKinds16) {
        void* p = nullptr;
        EXPECT_EQ(create16(k, nullptr, 5, 1), nuxStsNullPtrErr);
        EXPECT_EQ(create16(k, &p, 0, 1), nuxStsSizeErr);
        EXPECT_EQ(create16(k, &p, INT_MIN, 1), nuxStsSizeErr);
        // Taken before the refused creations and compared after them, so a block left behind by a
        // failing inner context shows as a difference.
        const long before = gDftLiveBlocks;
        EXPECT_EQ(create16(k, &p, 2, 3), nuxStsFftFlagErr) << "the inner context's status";
        EXPECT_EQ(create16(k, &p, 1000, 0), nuxStsFftFlagErr);
        // Beyond what 32 bits can hold: the inner context refuses it at once.
        EXPECT_EQ(create16(k, &p, 536870923, 1), nuxStsMemAllocErr);
        // 258280326 is 2 * 3^17, and by the mixed-radix size rule the float buffer would need 8 *
        // (258280326 + 129140163) + 16 bytes, about 3.1e9, more than an int holds. The real kind
        // gets twice the length because an even real transform works on half as many points.
        EXPECT_EQ(create16(k, &p, k == K16::R16s ? 516560652 : 258280326, 1), nuxStsMemAllocErr);
        EXPECT_EQ(p, nullptr);
        EXPECT_EQ(gDftLiveBlocks, before);
        int s = -1;
        EXPECT_EQ(size16(k, nullptr, &s), nuxStsNullPtrErr);
        EXPECT_EQ(free16(k, nullptr), nuxStsNullPtrErr);
    }
    // The inner context's size plus the converted data and 16 bytes of slack.
    struct Row {
        K16 k;
        int n;
        Kind inner;
        long long extra;
    };
    // The extra is 4 bytes for each converted value plus 16. Complex kinds convert 2n values, so n
    // = 3 gives 24 + 16 = 40; the real kind has n + 2, so n = 5 gives 28 + 16 = 44.
    const Row rows[] = {{K16::C16sc, 2, Kind::C, 32},       {K16::C16s, 3, Kind::Split, 40},
                        {K16::R16s, 5, Kind::R, 44},        {K16::C16sc, 1000, Kind::C, 8016},
                        {K16::C16s, 151, Kind::Split, 1224}, {K16::R16s, 302, Kind::R, 1232},
                        {K16::R16s, 4096, Kind::R, 16408}};
    for (const Row& r : rows) {
        Ctx16 c(r.k, r.n, 2);
        Ctx<float> inner(r.inner, r.n, 2, 1);
        ASSERT_EQ(c.status(), nuxStsNoErr);
        EXPECT_EQ(c.bufSize(), inner.bufSize() + r.extra) << name16(r.k) << " " << r.n;
    }
}

// The model of every result: the exact spectrum of the integer input,
// normalised by the flag, times 2^-sf, saturated; the transform's value lies
// within one unit plus the single-precision error of the spectrum.
TEST(Dft16s, ResultsAreTheExactSpectrumScaledRoundedAndSaturated) {
    for (int n : {2, 3, 4, 5, 7, 12, 16, 100, 151, 181, 302, 1000, 1024}) {
        Rng rng{std::uint64_t(n)};
        std::vector<CLong> x(n);
        std::vector<Nux16s> in(2 * n + 2), spec(n + 2);
        for (int i = 0; i < n; ++i) {
            // The range is small enough for unsaturated results and large enough for saturated
            // ones: two samples of 3000 sum to 6000, which sf = -3 turns into 48000.
            const Nux16s a = rng.uniformInt<Nux16s>(-3000, 3000), b = rng.uniformInt<Nux16s>(-3000, 3000);
            x[i] = CLong(a, b);
            in[2 * i] = a, in[2 * i + 1] = b;
        }
        const std::vector<CLong> X = anyDft(x, -1);
        for (int i = 0; i < n; ++i) spec[i] = rng.uniformInt<Nux16s>(-3000, 3000);
        std::vector<CLong> full(n);
        const std::vector<CLong> h = fromPerm(spec.data(), n);
        // Extends the half spectrum so that its inverse is real. For n = 5, k = 1 fills 1 and 4,
        // and k = 2 fills 2 and 3. The remainder keeps k = 0 from writing index n.
        for (int k = 0; k <= n / 2; ++k) full[k] = h[k], full[(n - k) % n] = std::conj(h[k]);
        const std::vector<CLong> xr = anyDft(full, 1);
        for (int flag : {1, 2, 8}) {
            for (int sf : {-3, 0, 4}) {
                // Flag 1 puts 1/n on the forward transform and flag 2 on the inverse; flag 8
                // leaves both unscaled, which gives the largest outputs.
                const long double fwdNorm = flag == 1 ? 1.0L / n : 1, invNorm = flag == 2 ? 1.0L / n : 1;
                const long double tol32 = bound<float>(n, routeOf(n, false)) * 2;
                auto check = [&](const char* what, const std::vector<long double>& ref, const std::vector<Nux16s>& got,
                                 long double norm) {
                    long double e = 0;
                    for (long double v : ref) e += v * v;
                    // The 32f bound is relative to the norm of the whole vector, so it is
                    // multiplied by that norm and brought to output units by norm and 2^-sf. No
                    // single element can be off by more than the vector's total error; the leading
                    // 1 pays for rounding.
                    const long double slack = 1 + tol32 * std::sqrt(e) * norm * std::ldexp(1.0L, -sf);
                    for (std::size_t i = 0; i < ref.size(); ++i) {
                        // The reference is saturated like the output. Clamping both sides cannot
                        // widen their distance, so the same slack still holds.
                        const long long want = clamp16(ref[i] * norm * std::ldexp(1.0L, -sf));
                        EXPECT_LE(std::fabs((long double)(got[i] - want)), slack)
                            << what << " N=" << n << " flag " << flag << " sf " << sf << " at " << i;
                    }
                };
                for (bool inv : {false, true}) {
                    std::vector<long double> ref;
                    for (int k = 0; k < n; ++k) {
                        // One forward reference serves both directions, since the unscaled inverse
                        // at k is the forward value at -k. For n = 5, k = 1 reads X[4], and the
                        // remainder maps k = 0 back to X[0].
                        const CLong v = inv ? X[(n - k) % n] : X[k];
                        ref.push_back(v.real()), ref.push_back(v.imag());
                    }
                    const long double norm = inv ? invNorm : fwdNorm;
                    Ctx16 c(K16::C16sc, n, flag), s(K16::C16s, n, flag);
                    std::vector<Nux16s> y(2 * n), yi(2 * n), split(2 * n);
                    ASSERT_EQ(run16(K16::C16sc, inv, 0, in.data(), y.data(), c.get(), n, sf, nullptr), nuxStsNoErr);
                    check("C_16sc", ref, y, norm);
                    for (int i = 0; i < n; ++i) split[i] = in[2 * i], split[n + i] = in[2 * i + 1];
                    ASSERT_EQ(run16(K16::C16s, inv, 0, split.data(), yi.data(), s.get(), n, sf, nullptr), nuxStsNoErr);
                    // The two complex kinds must agree exactly, without the slack given against
                    // the reference.
                    for (int i = 0; i < n; ++i) EXPECT_EQ(yi[i], y[2 * i]) << "split = interleaved, N=" << n;
                    for (int i = 0; i < n; ++i) EXPECT_EQ(yi[n + i], y[2 * i + 1]) << "split = interleaved, N=" << n;
                }
                Ctx16 r(K16::R16s, n, flag);
                std::vector<Nux16s> re(n);
                for (int i = 0; i < n; ++i) re[i] = in[2 * i];
                const std::vector<CLong> half = realPart(X);
                for (int layout = 0; layout < 3; ++layout) {
                    std::vector<Nux16s> y(n + 2);
                    ASSERT_EQ(run16(K16::R16s, false, layout, re.data(), y.data(), r.get(), n, sf, nullptr), 0);
                    // The same layout of the exact real spectrum.
                    std::vector<long double> ref;
                    // The pushes below follow the storage order. For n = 4, Perm is R0 R2 R1 I1,
                    // Pack is R0 R1 I1 R2, and CCS is R0 0 R1 I1 R2 0. An odd n has no R(n/2)
                    // entry.
                    ref.push_back(half[0].real());
                    if (layout == 2) ref.push_back(0);
                    if (layout == 0 && n % 2 == 0) ref.push_back(half[n / 2].real());
                    for (int k = 1; k <= (n - 1) / 2; ++k) ref.push_back(half[k].real()), ref.push_back(half[k].imag());
                    if (layout != 0 && n % 2 == 0) {
                        ref.push_back(half[n / 2].real());
                        if (layout == 2) ref.push_back(0);
                    }
                    // y was sized for the longest layout, so it is cut to the values this one
                    // defines: n for Perm and Pack, n + 2 for CCS with even n, n + 1 with odd n.
                    y.resize(ref.size());
                    check("R_16s forward", ref, y, fwdNorm);
                }
                std::vector<Nux16s> y(n);
                ASSERT_EQ(run16(K16::R16s, true, 0, spec.data(), y.data(), r.get(), n, sf, nullptr), nuxStsNoErr);
                std::vector<long double> ref;
                for (int i = 0; i < n; ++i) ref.push_back(xr[i].real());
                check("R_16s inverse", ref, y, invNorm);
            }
        }
    }
}

TEST(Dft16s, OperationStatusesAndExactBuffers) {
    const int n = 100;
    for (K16 k : kKinds16) {
        Ctx16 c(k, n, 1);
        Ctx16 other(k == K16::R16s ? K16::C16sc : K16::R16s, n, 1);
        Ctx<float> inner(k == K16::C16sc ? Kind::C : k == K16::C16s ? Kind::Split : Kind::R, n, 1);
        Guarded<Nux16s> x(2 * n + 2), y(2 * n + 2);
        for (int i = 0; i < 2 * n + 2; ++i) x[i] = Nux16s(i * 37 % 2001 - 1000);
        y.fillPattern();
        for (bool inv : {false, true}) {
            for (int layout = 0; layout < (k == K16::R16s ? 3 : 1); ++layout) {
                EXPECT_EQ(run16(k, inv, layout, x.data(), y.data(), nullptr, n, 0, nullptr), nuxStsNullPtrErr);
                // Both data pointers are null and the context is of the wrong kind, so this
                // expects the kind to be checked before the data.
                EXPECT_EQ(run16(k, inv, layout, nullptr, nullptr, other.get(), n, 0, nullptr), nuxStsContextMatchErr);
                EXPECT_EQ(run16(k, inv, layout, x.data(), y.data(), inner.get(), n, 0, nullptr), nuxStsContextMatchErr)
                    << "a 32f context is another kind";
                EXPECT_EQ(run16(k, inv, layout, nullptr, y.data(), c.get(), n, 0, nullptr), nuxStsNullPtrErr);
                EXPECT_EQ(run16(k, inv, layout, x.data(), nullptr, c.get(), n, 0, nullptr), nuxStsNullPtrErr);
                {
                    // A null buffer makes the call allocate its own. The braces end the injected
                    // failure before the calls below, which need that allocation to succeed.
                    MallocFailsAfter none(0);
                    EXPECT_EQ(run16(k, inv, layout, x.data(), y.data(), c.get(), n, 0, nullptr), nuxStsMemAllocErr);
                }
                EXPECT_TRUE(y.untouched()) << name16(k);
                // Exactly the reported bytes at any address; in place the same.
                std::vector<Nux16s> want(2 * n + 2), io(x.vec());
                ASSERT_EQ(run16(k, inv, layout, x.data(), want.data(), c.get(), n, 1, nullptr), nuxStsNoErr);
                for (int off : {1, 6, 11}) {
                    Guarded<Nux8u> buf(std::size_t(c.bufSize()), std::size_t(off));
                    std::vector<Nux16s> got(2 * n + 2);
                    ASSERT_EQ(run16(k, inv, layout, x.data(), got.data(), c.get(), n, 1, buf.data()), nuxStsNoErr);
                    EXPECT_EQ(got, want);
                    EXPECT_GUARDS(buf);
                }
                ASSERT_EQ(run16(k, inv, layout, io.data(), io.data(), c.get(), n, 1, nullptr), nuxStsNoErr);
                // In place, io still holds input beyond the output, so only the written part is
                // compared: 102 values for forward CCS, 100 for the other real calls, 200 for
                // complex.
                const int outLen = k == K16::R16s ? (layout == 2 && !inv ? n + 2 : n) : 2 * n;
                EXPECT_TRUE(std::equal(want.begin(), want.begin() + outLen, io.begin())) << name16(k) << " in place";
                y.fillPattern();
            }
        }
        int s = -1;
        EXPECT_EQ(size16(k, other.get(), &s), nuxStsContextMatchErr);
        // A refused release must leave the context alive, because its owner still holds it and
        // uses it after this call.
        EXPECT_EQ(free16(k, const_cast<void*>(other.get())), nuxStsContextMatchErr);
        EXPECT_EQ(s, -1);
    }
}

}  // namespace
}  // namespace nuxs::test::dft
