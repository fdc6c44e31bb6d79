// The Hilbert transform: the analytic signal of every form against a
// long-double one (the spectrum with its positive frequencies doubled and
// its negative ones cleared, transformed back), lengths 1 to 40 and both
// sides of the 16384-byte stack area; the short lengths and their 16-bit
// truncation; the statuses of creation, release and the transforms.
#include <climits>
#include <cstdio>

#include "alloc_probe.h"
#include "dft_test_util.h"
#include "support/guarded.h"
#include "support/threads.h"

namespace nuxs::test::hilbert {
namespace {

using dft::CLong;

// The analytic signal of x: X = DFT(x), X[k] doubled for 0 < k < N/2,
// cleared for k > N/2, X[0] and (even N) X[N/2] kept, then the inverse
// DFT divided by N.
std::vector<CLong> analytic(const std::vector<long double>& x) {
    const std::size_t n = x.size();
    std::vector<CLong> c(n);
    for (std::size_t i = 0; i < n; ++i) c[i] = CLong(x[i], 0);
    std::vector<CLong> X = dft::anyDft(c, -1);
    for (std::size_t k = 1; k < n; ++k) {
        if (2 * k < n) X[k] *= 2;
        else if (2 * k > n) X[k] = 0;
    }
    std::vector<CLong> y = dft::anyDft(X, 1);
    for (CLong& v : y) v /= (long double)n;
    return y;
}

enum class Form { F32, S16, S16sc };
const Form kForms[] = {Form::F32, Form::S16, Form::S16sc};
const char* formName(Form f) { return f == Form::F32 ? "32f32fc" : f == Form::S16 ? "16s32fc" : "16s16sc"; }

NuxStatus create(Form f, void** p, int n, int hint = 0) {
    switch (f) {
        case Form::F32: return nuxsHilbertInitAlloc_32f32fc((NuxsHilbertSpec_32f32fc**)p, n, hint);
        case Form::S16: return nuxsHilbertInitAlloc_16s32fc((NuxsHilbertSpec_16s32fc**)p, n, hint);
        default: return nuxsHilbertInitAlloc_16s16sc((NuxsHilbertSpec_16s16sc**)p, n, hint);
    }
}
NuxStatus release(Form f, void* p) {
    switch (f) {
        case Form::F32: return nuxsHilbertFree_32f32fc((NuxsHilbertSpec_32f32fc*)p);
        case Form::S16: return nuxsHilbertFree_16s32fc((NuxsHilbertSpec_16s32fc*)p);
        default: return nuxsHilbertFree_16s16sc((NuxsHilbertSpec_16s16sc*)p);
    }
}
// x: floats for F32, 16-bit values otherwise; y: complex floats, or 16sc.
NuxStatus run(Form f, const void* x, void* y, const void* p, int sf = 0) {
    switch (f) {
        case Form::F32:
            return nuxsHilbert_32f32fc((const Nux32f*)x, (Nux32fc*)y, (const NuxsHilbertSpec_32f32fc*)p);
        case Form::S16:
            return nuxsHilbert_16s32fc((const Nux16s*)x, (Nux32fc*)y, (const NuxsHilbertSpec_16s32fc*)p);
        default:
            return nuxsHilbert_16s16sc_Sfs((const Nux16s*)x, (Nux16sc*)y, (const NuxsHilbertSpec_16s16sc*)p, sf);
    }
}

class Ctx : public OwnedContext {
public:
    Ctx(Form f, int n, int hint = 0)
        : OwnedContext([=](void** p) { return create(f, p, n, hint); }, [=](void* p) { return release(f, p); }) {}
};

// The bytes a transform of the form works in: the larger buffer of the two
// DFT contexts (flag 2), and for the 16-bit forms the converted input (and
// the spectrum) at 16-byte boundaries after it.
long long workBytes(Form f, int n) {
    NuxsDFTSpec_C_32fc* c = nullptr;
    NuxsDFTSpec_R_32f* r = nullptr;
    int cs = 0, rs = 0;
    EXPECT_EQ(nuxsDFTInitAlloc_C_32fc(&c, n, 2, 0), nuxStsNoErr);
    EXPECT_EQ(nuxsDFTInitAlloc_R_32f(&r, n, 2, 0), nuxStsNoErr);
    nuxsDFTGetBufSize_C_32fc(c, &cs);
    nuxsDFTGetBufSize_R_32f(r, &rs);
    nuxsDFTFree_C_32fc(c);
    nuxsDFTFree_R_32f(r);
    const long long b = std::max(cs, rs);
    return f == Form::F32 ? b : f == Form::S16 ? b + 4ll * n + 15 : b + 12ll * n + 30;
}

// Normwise error bound of one real forward and one complex inverse DFT.
long double bound(int n) {
    using dft::Route;
    return 2 * (dft::bound<float>(n, dft::routeOf(n, true)) + dft::bound<float>(n, dft::routeOf(n, false)));
}

// The worst normwise error of the float forms, in units of 2^-24.
long double& worst(Form f) {
    static long double w[3] = {0, 0, 0};
    return w[int(f)];
}

// One form on one length, against the reference; the 16sc form within one
// unit plus the error bound, scaled.
void check(Form f, int n, int sf = 0) {
    Ctx c(f, n);
    ASSERT_EQ(c.status(), nuxStsNoErr) << formName(f) << " " << n;
    Rng r(std::uint64_t(n) * 3 + int(f));
    std::vector<long double> x(n);
    std::vector<float> xf(n);
    std::vector<Nux16s> xs(n);
    for (int i = 0; i < n; ++i) {
        xs[i] = r.uniformInt<Nux16s>(-20000, 20000);
        xf[i] = float(r.uniformInt(0, 511) / 256.0 - 1);
        x[i] = f == Form::F32 ? (long double)xf[i] : (long double)xs[i];
    }
    // One and two samples are their own analytic signal (exactly).
    std::vector<CLong> ref(n);
    if (n > 2) ref = analytic(x);
    else
        for (int i = 0; i < n; ++i) ref[i] = CLong(x[i], 0);
    long double norm = 0;
    for (const CLong& v : ref) norm += std::norm(v);
    norm = sqrtl(norm);
    const long double tol = n <= 2 ? 0 : bound(n);
    const void* in = f == Form::F32 ? static_cast<const void*>(xf.data()) : xs.data();
    if (f != Form::S16sc) {
        Guarded<Nux32fc> y(n);
        ASSERT_EQ(run(f, in, y.data(), c.get()), nuxStsNoErr) << formName(f) << " " << n;
        long double e = 0;
        for (int i = 0; i < n; ++i) e += std::norm(CLong(y[i].re, y[i].im) - ref[i]);
        EXPECT_LE(sqrtl(e), tol * norm) << formName(f) << " N=" << n;
        worst(f) = std::max(worst(f), sqrtl(e) / norm / 0x1p-24L);
        EXPECT_GUARDS(y);
        return;
    }
    Guarded<Nux16sc> y(n);
    ASSERT_EQ(run(f, in, y.data(), c.get(), sf), nuxStsNoErr) << n;
    const long double k = ldexpl(1, -sf);
    auto expectPart = [&](Nux16s got, long double want, int i) {
        const long double w = want * k;
        // Short lengths truncate toward zero; the others round to nearest.
        const long double r0 = n <= 2 ? truncl(w) : nearbyintl(w);
        const long double sat = r0 > 32767 ? 32767 : r0 < -32768 ? -32768 : r0;
        EXPECT_LE(fabsl(got - sat), (n <= 2 ? 0 : 1) + tol * norm * k) << "16sc N=" << n << " sf " << sf << " at " << i;
    };
    for (int i = 0; i < n; ++i) {
        expectPart(y[i].re, ref[i].real(), i);
        expectPart(y[i].im, ref[i].imag(), i);
    }
    EXPECT_GUARDS(y);
}

TEST(Hilbert, AnalyticSignalOfEveryFormAndShortLength) {
    for (Form f : kForms)
        for (int n = 1; n <= 40; ++n) check(f, n, f == Form::S16sc ? n % 5 - 2 : 0);
    for (int n : {100, 151, 256, 1000, 1009, 4096}) {
        check(Form::F32, n);
        check(Form::S16, n);
        check(Form::S16sc, n, 3);
    }
    for (Form f : {Form::F32, Form::S16}) std::printf("  %s worst error %.3Lg u\n", formName(f), worst(f));
}

// x = (1, 0, -1, 0): the analytic signal (1, 0), (0, 1), (-1, 0), (0, -1).
TEST(Hilbert, FourPointExample) {
    Ctx c(Form::F32, 4);
    const float x[4] = {1, 0, -1, 0};
    Nux32fc y[4];
    ASSERT_EQ(run(Form::F32, x, y, c.get()), nuxStsNoErr);
    const float want[8] = {1, 0, 0, 1, -1, 0, 0, -1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(y[i].re, want[2 * i], 1e-6f) << i;
        EXPECT_NEAR(y[i].im, want[2 * i + 1], 1e-6f) << i;
    }
}

// N = 1 and 2 copy x into the real parts; the 16sc form truncates x 2^-sf
// toward zero and saturates, for every scale factor.
TEST(Hilbert, ShortLengthsCopyAndTruncate) {
    struct Row {
        Nux16s x;
        int sf;
        Nux16s want;
    };
    const Row rows[] = {{3, 1, 1},           {-3, 1, -1},        {5, 2, 1},           {-5, 2, -1},
                        {20000, -1, 32767},  {-20000, -1, -32768}, {1000, -5, 32000},  {7, 0, 7},
                        {-32768, 0, -32768}, {32767, 15, 0},     {-32768, 15, -1},    {-32768, 30, 0},
                        {32767, 31, 0},      {-5, INT_MAX, 0},   {1, -30, 32767},     {1, -31, 32767},
                        {-1, -31, -32768},   {0, -31, 0},        {2, INT_MIN, 32767}, {-2, INT_MIN, -32768},
                        {0, INT_MIN, 0}};
    for (int n : {1, 2}) {
        Ctx c(Form::S16sc, n);
        for (const Row& r : rows) {
            const Nux16s x[2] = {r.x, Nux16s(-r.x / 2)};
            Nux16sc y[2] = {{9, 9}, {9, 9}};
            ASSERT_EQ(run(Form::S16sc, x, y, c.get(), r.sf), nuxStsNoErr);
            EXPECT_EQ(y[0].re, r.want) << r.x << " sf " << r.sf;
            EXPECT_EQ(y[0].im, 0);
            if (n == 2) {
                EXPECT_EQ(y[1].im, 0);
            }
            EXPECT_EQ(y[1].re, n == 2 ? y[1].re : 9) << "N = 1 writes one value";
        }
        // The float forms copy exactly.
        Ctx f(Form::F32, n), s(Form::S16, n);
        const float xf[2] = {-0.0f, 3.0e38f};
        const Nux16s xs[2] = {-32768, 32767};
        Nux32fc y[2];
        ASSERT_EQ(run(Form::F32, xf, y, f.get()), nuxStsNoErr);
        EXPECT_TRUE(std::signbit(y[0].re));
        EXPECT_EQ(y[0].im, 0.0f);
        if (n == 2) {
            EXPECT_EQ(y[1].re, 3.0e38f);
        }
        ASSERT_EQ(run(Form::S16, xs, y, s.get()), nuxStsNoErr);
        EXPECT_EQ(y[0].re, -32768.0f);
        if (n == 2) {
            EXPECT_EQ(y[1].re, 32767.0f);
        }
    }
}

// Work areas up to 16384 bytes live on the stack (the transform runs with no
// memory at all); above, the call allocates one (-9 without memory) and
// releases it.  Lengths just below and just above, for every form.
TEST(Hilbert, BothSidesOfTheStackArea) {
    for (Form f : kForms) {
        int below = 0, above = 0;
        for (int n = 500; n <= 2200 && (below == 0 || above == 0); ++n) {
            const long long need = workBytes(f, n);
            if (need <= 16384 && need > 16384 - 400) below = n;
            if (need > 16384 && need <= 16384 + 400 && above == 0) above = n;
        }
        ASSERT_GT(below, 0) << formName(f);
        ASSERT_GT(above, 0) << formName(f);
        for (int n : {below, above}) {
            check(f, n, 2);
            Ctx c(f, n);
            std::vector<Nux16s> xs(n, 100);
            std::vector<float> xf(n, 0.5f);
            std::vector<Nux32fc> y(n);
            const void* in = f == Form::F32 ? static_cast<const void*>(xf.data()) : xs.data();
            const long before = gDftLiveBlocks;
            NuxStatus st;
            {
                MallocFailsAfter none(0);
                st = run(f, in, y.data(), c.get(), 0);
            }
            EXPECT_EQ(st, n == below ? nuxStsNoErr : nuxStsMemAllocErr) << formName(f) << " " << n;
            EXPECT_EQ(run(f, in, y.data(), c.get(), 0), nuxStsNoErr);
            EXPECT_EQ(gDftLiveBlocks, before) << "the call's block is released";
        }
    }
}

TEST(Hilbert, CreationStatusesAndFailures) {
    for (Form f : kForms) {
        void* sentinel = reinterpret_cast<void*>(std::uintptr_t(0x1234));
        EXPECT_EQ(create(f, nullptr, 8), nuxStsNullPtrErr);
        EXPECT_EQ(create(f, nullptr, 0), nuxStsNullPtrErr);
        for (int n : {0, -1, INT_MIN}) {
            void* p = sentinel;
            EXPECT_EQ(create(f, &p, n), nuxStsSizeErr);
            EXPECT_EQ(p, sentinel);
        }
        for (int hint : {-1, 2, INT_MAX}) {
            Ctx c(f, 30, hint);
            EXPECT_EQ(c.status(), nuxStsNoErr);
        }
        // Every allocation failure: -9, nothing stored or kept.
        for (int n : {1, 7, 100, 1009})
            expectEveryAllocationFailureReleases([=](void** p) { return create(f, p, n); },
                                                 [=](void* p) { return release(f, p); },
                                                 std::string(formName(f)) + " " + std::to_string(n));
    }
    // Work areas that cannot be expressed in 32 bits fail at creation, before
    // any DFT context is built: the 16sc form from 12 N + 30 > 2^31 - 1, the
    // 16s32fc form from 4 N + 15 > 2^31 - 1.
    for (const auto& [f, n] : {std::pair{Form::S16sc, 178956968}, {Form::S16sc, 1 << 28}, {Form::S16, 1 << 29},
                               {Form::S16, INT_MAX}})
        expectRefusedAtOnce([f = f, n = n](void** p) { return create(f, p, n); },
                            std::string(formName(f)) + " " + std::to_string(n));
}

// Transforms: any NULL pointer -8 (before the id word), a context of another
// form or a zeroed record -17, nothing written; Free of another form -17 and
// nothing released; a failing DFT's status comes back.
TEST(Hilbert, OperationStatuses) {
    const int n = 64;
    Ctx ctx[3] = {{Form::F32, n}, {Form::S16, n}, {Form::S16sc, n}};
    std::vector<Nux32u> zeroed(16, 0);
    std::vector<float> xf(n, 0.25f);
    std::vector<Nux16s> xs(n, 7);
    for (int i = 0; i < 3; ++i) {
        const Form f = kForms[i];
        const void* own = ctx[i].get();
        const void* other = ctx[(i + 1) % 3].get();
        const void* in = f == Form::F32 ? static_cast<const void*>(xf.data()) : xs.data();
        Guarded<Nux32fc> y(n);
        y.fillPattern();
        EXPECT_EQ(run(f, nullptr, y.data(), own), nuxStsNullPtrErr);
        EXPECT_EQ(run(f, in, nullptr, own), nuxStsNullPtrErr);
        EXPECT_EQ(run(f, in, y.data(), nullptr), nuxStsNullPtrErr);
        EXPECT_EQ(run(f, nullptr, y.data(), other), nuxStsNullPtrErr) << "the pointers before the id word";
        EXPECT_EQ(run(f, in, y.data(), other), nuxStsContextMatchErr);
        EXPECT_EQ(run(f, in, y.data(), zeroed.data()), nuxStsContextMatchErr);
        EXPECT_TRUE(y.untouched());
        EXPECT_EQ(release(f, nullptr), nuxStsNullPtrErr);
        EXPECT_EQ(release(f, const_cast<void*>(other)), nuxStsContextMatchErr);
        EXPECT_EQ(release(f, zeroed.data()), nuxStsContextMatchErr);
        // A copy of the record whose real or complex DFT is a zeroed record.
        struct Record {
            Nux32u id;
            Nux32s length, bufSize, hint;
            void* complexDFT;
            void* realDFT;
        } copy;
        std::memcpy(&copy, own, sizeof copy);
        copy.realDFT = zeroed.data();
        EXPECT_EQ(run(f, in, y.data(), &copy), nuxStsContextMatchErr);
        std::memcpy(&copy, own, sizeof copy);
        copy.complexDFT = zeroed.data();
        EXPECT_EQ(run(f, in, y.data(), &copy), nuxStsContextMatchErr);
        EXPECT_GUARDS(y);
    }
    // Every context still works after the refused releases.
    std::vector<Nux32fc> y(n);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(run(kForms[i], kForms[i] == Form::F32 ? static_cast<const void*>(xf.data()) : xs.data(), y.data(),
                      ctx[i].get()),
                  nuxStsNoErr);
}

TEST(Hilbert, SharedContextServesThreadsAtOnce) {
    for (const auto& [f, n] : {std::pair{Form::F32, 1000}, {Form::S16sc, 3000}}) {
        Ctx c(f, n);
        ASSERT_EQ(c.status(), nuxStsNoErr);
        std::vector<std::vector<float>> xf(kSharedThreads);
        std::vector<std::vector<Nux16s>> xs(kSharedThreads);
        for (int t = 0; t < kSharedThreads; ++t) {
            xs[t] = Rng(std::uint64_t(t) + 1).ints<Nux16s>(std::size_t(n), -9000, 9000);
            xf[t].assign(xs[t].begin(), xs[t].end());
        }
        expectSharedCallsMatchAlone<Nux32fc>(
            10, [&](int) { return std::size_t(n); },
            [&](int t, Nux32fc* out) {
                return run(f, f == Form::F32 ? static_cast<const void*>(xf[t].data()) : xs[t].data(), out, c.get(),
                           t - 4);
            });
    }
}

}  // namespace
}  // namespace nuxs::test::hilbert
