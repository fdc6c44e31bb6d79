// Block filtering of the taps' own data types: the direct and the FFT path
// against the long-double model, streams cut into calls of any length mixed
// with one-sample and in-place calls, team sizes, the argument checks, and
// the direct kernels' own contract.
#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

#include "fir/kernels/direct.h"
#include "fir_test_util.h"
#include "support/stream_cut.h"

using namespace nuxs::test::fir;

namespace {

template <class Tp>
class FirBlock : public ::testing::Test {};
TYPED_TEST_SUITE(FirBlock, TapsTypes);

template <class A>
int stageOf(int L) {
    return ((L + 3) & ~3) + (A::complex ? 0 : 1);
}

// Every tap count of the kernels' special forms and a few long filters, block
// lengths across stageLen and the serial limit, every 4-byte offset of source
// and destination (fewer pairs for the long filters).
TYPED_TEST(FirBlock, DirectPathFollowsTheModel) {
    using Tp = TypeParam;
    using A = Api<Tp>;
    std::uint32_t seed = 1;
    for (int L : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 63, 64, 100, 1024}) {
        Built<A> b(L, 100 + L, false);
        ASSERT_EQ(b.r()->fftLen, -1);
        Model m = Model::of(b.taps);
        const int stage = stageOf<A>(L);
        for (int n : {1, stage, stage + 1, A::serial, A::serial + 1})
            for (std::size_t so : {0, 4, 8, 12})
                for (std::size_t dOff : {0, 4, 8, 12}) {
                    if (L >= 63 && (so != dOff || n < stage)) continue;
                    const std::vector<Tp> x = randomVec<Tp>(n, seed++);
                    Buffer<Tp> src(x, so), dst(n, dOff);
                    ASSERT_EQ(A::filter(src.data(), dst.data(), n, b.st), nuxStsNoErr);
                    ASSERT_TRUE(callWithin(b.r(), m, x, dst.vec().data(), A::u)) << "L " << L << " n " << n << " offsets " << so << "/" << dOff;
                    ASSERT_TRUE(dst.guardsIntact());
                    ASSERT_EQ(b.r()->dlyOffset, 0);
                }
    }
}

// Blocks longer than the FFT: one piece, a piece transformed straight from the
// input (n = B + N), the serial limits (64f, 64fc compare what is left after
// piece 0), and long calls in the parallel region.
TYPED_TEST(FirBlock, FftPathFollowsTheModel) {
    using Tp = TypeParam;
    using A = Api<Tp>;
    std::uint32_t seed = 7;
    for (int L : {A::fftFrom, 100, 1024}) {
        Built<A> b(L, 200 + L);
        int k = 2;
        while ((1 << k) <= L) ++k;
        const int N = 1 << (k + 1), B = N - (L - 1);
        ASSERT_EQ(b.r()->fftLen, N) << "L " << L;
        Model m = Model::of(b.taps);
        for (int n : {N, N + 1, B + N, A::serial, A::serial + 1, A::serial + B, A::serial + B + 1, 9000}) {
            const std::vector<Tp> x = randomVec<Tp>(n, seed++);
            Buffer<Tp> src(x, 4), dst(n, 8);
            ASSERT_EQ(A::filter(src.data(), dst.data(), n, b.st), nuxStsNoErr);
            ASSERT_TRUE(callWithin(b.r(), m, x, dst.vec().data(), A::u)) << "L " << L << " n " << n;
            ASSERT_TRUE(dst.guardsIntact());
        }
    }
}

// A stream cut into calls of random lengths (pieces of 1 to 3 samples one at a
// time, every third piece in place, the rest block calls; pieces up to a few
// thousand samples, across stageLen, the serial limit, N and the in-place
// block of 4096) gives the output of one call, within twice the bound of
// either path per output.
TYPED_TEST(FirBlock, CutStreamsGiveOneCall) {
    using Tp = TypeParam;
    using A = Api<Tp>;
    const std::vector<Tp> input = randomVec<Tp>(30000, 301);
    long double xmax = 0;
    for (const Tp& x : input) xmax = std::max(xmax, std::abs(toL(x)));
    for (bool alloc : {false, true})
        for (int L : {5, 100}) {
            auto fresh = [&] { return std::make_shared<Built<A>>(L, 300 + L, alloc); };
            const auto probe = fresh();
            const long double hl1 = Model::of(probe->taps).l1();
            const int N = probe->r()->fftLen;
            const long double perOutput =
                (L + 2) * A::u * hl1 * xmax + (N > 0 ? 10 * std::log2((long double)N) * A::u * hl1 * std::sqrt((long double)N) * xmax : 0);
            auto call = [&](const std::shared_ptr<Built<A>>& b, const Tp* in, int len, Tp* out) -> int {
                NuxStatus st = nuxStsNoErr;
                if (len <= 3) {
                    for (int i = 0; i < len && st == nuxStsNoErr; ++i) st = A::one(in[i], out + i, b->st);
                } else if (len % 3 == 0) {
                    std::memcpy(static_cast<void*>(out), in, std::size_t(len) * sizeof(Tp));
                    st = A::filterI(out, len, b->st);
                } else {
                    st = A::filter(in, out, len, b->st);
                }
                return st == nuxStsNoErr ? len : st;
            };
            nuxs::test::StreamCut cut;
            cut.rounds = 3;
            cut.maxPiece = 1300;
            nuxs::test::expectCutsMatchOneCall<Tp>(alloc ? "InitAlloc" : "Init", input, fresh, call, cut,
                                                   [&](const Tp& got, const Tp& want) {
                                                       const CL d = toL(got) - toL(want);
                                                       return std::abs(d.real()) <= 2 * perOutput &&
                                                              std::abs(d.imag()) <= 2 * perOutput;
                                                   });
        }
}

// The parallel regions of both paths under 1 and 8 threads.
TYPED_TEST(FirBlock, TeamSizesStayWithinTheBound) {
    using Tp = TypeParam;
    using A = Api<Tp>;
    for (int threads : {1, 8}) {
        ScopedThreads t(threads);
        for (bool alloc : {false, true}) {
            Built<A> b(100, 400, alloc);
            Model m = Model::of(b.taps);
            for (int n : {A::serial + 1, 7777}) {
                const std::vector<Tp> x = randomVec<Tp>(n, std::uint32_t(n + threads));
                std::vector<Tp> y(n);
                ASSERT_EQ(A::filter(x.data(), y.data(), n, b.st), nuxStsNoErr);
                ASSERT_TRUE(callWithin(b.r(), m, x, y.data(), A::u)) << threads << " threads, n " << n;
            }
        }
    }
}

// A state with FFT blocks, work buffers and status slots for 2 threads, run
// when the default team has 8: the region must not hand out slots it lacks
// (the sanitizer build reports the overrun, the outputs show the sharing).
TYPED_TEST(FirBlock, FewerSlotsThanTheDefaultTeam) {
    using Tp = TypeParam;
    using A = Api<Tp>;
    std::optional<Built<A>> b;
    {
        ScopedThreads t(2);
        b.emplace(100, 500);
    }
    ScopedThreads t(8);
    Model m = Model::of(b->taps);
    const int n = 20000;
    const std::vector<Tp> x = randomVec<Tp>(n, 501);
    std::vector<Tp> y(n);
    ASSERT_EQ(A::filter(x.data(), y.data(), n, b->st), nuxStsNoErr);
    EXPECT_TRUE(callWithin(b->r(), m, x, y.data(), A::u));
}

// Pointers before the count before the id; nothing written on an error.
TYPED_TEST(FirBlock, ArgumentChecksInOrder) {
    using Tp = TypeParam;
    using A = Api<Tp>;
    Built<A> b(8, 600, false);
    FakeRecord foreign(0x46493039u);  // FI09: a state of the 32s-taps family
    FakeRecord zeroed(0);
    Buffer<Tp> src(randomVec<Tp>(16, 601), 0), dst(16, 0);
    dst.fillPattern();
    auto* st = b.st;
    auto* other = foreign.as<typename A::St>();
    struct Row {
        const Tp* s;
        Tp* d;
        int n;
        typename A::St* state;
        NuxStatus want;
    } rows[] = {
        {src.data(), dst.data(), 16, nullptr, nuxStsNullPtrErr},
        {nullptr, dst.data(), 0, st, nuxStsNullPtrErr},
        {src.data(), nullptr, 16, st, nuxStsNullPtrErr},
        {src.data(), dst.data(), 0, other, nuxStsSizeErr},
        {src.data(), dst.data(), -1, st, nuxStsSizeErr},
        {src.data(), dst.data(), INT_MIN, st, nuxStsSizeErr},
        {src.data(), dst.data(), 16, other, nuxStsContextMatchErr},
        {src.data(), dst.data(), 16, zeroed.as<typename A::St>(), nuxStsContextMatchErr},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(A::filter(r.s, r.d, r.n, r.state), r.want);
        EXPECT_TRUE(dst.untouched());
    }
    // In place: the state and the vector, the count, the id.
    const Row inPlace[] = {
        {nullptr, dst.data(), 16, nullptr, nuxStsNullPtrErr},
        {nullptr, nullptr, 0, st, nuxStsNullPtrErr},
        {nullptr, dst.data(), 0, other, nuxStsSizeErr},
        {nullptr, dst.data(), INT_MIN, st, nuxStsSizeErr},
        {nullptr, dst.data(), 16, other, nuxStsContextMatchErr},
        {nullptr, dst.data(), 16, zeroed.as<typename A::St>(), nuxStsContextMatchErr},
    };
    for (const Row& r : inPlace) {
        EXPECT_EQ(A::filterI(r.d, r.n, r.state), r.want);
        EXPECT_TRUE(dst.untouched());
    }
    EXPECT_EQ(foreign.rec()->id, 0x46493039u);
}

// A multi-rate state of the form is filtered as multi-rate (numIters
// iterations: 2 inputs and 3 outputs each); one of another form, single-rate
// or multi-rate, is refused with nothing written.
TYPED_TEST(FirBlock, MultiRateStatesAreFilteredAsMultiRate) {
    using Tp = TypeParam;
    using A = Api<Tp>;
    using R = PairApi<Tp, Tp>;
    typename A::St* st = nullptr;
    const std::vector<Tp> taps = randomVec<Tp>(7, 30);
    ASSERT_EQ(R::mrInitAlloc(&st, taps.data(), 7, 3, 1, 2, 1, nullptr), nuxStsNoErr);
    MrModel m(toLs(taps), 3, 2, 1, 1);
    const std::vector<Tp> x = randomVec<Tp>(40, 31);
    Buffer<Tp> y(60, 0);
    ASSERT_EQ(A::filter(x.data(), y.data(), 20, st), nuxStsNoErr);
    EXPECT_TRUE(outputsWithin(y.vec().data(), m.call(toLs(x)), 3, A::u, 0));
    EXPECT_TRUE(y.guardsIntact());
    ASSERT_EQ(nuxsFIRFree_32f(nullptr), nuxStsNullPtrErr);

    // The multi-rate id of another form.
    NuxsFIRState_32fc* other32fc = nullptr;
    NuxsFIRState_32f* other32f = nullptr;
    const Nux32fc ct[2] = {{1, 0}, {0, 1}};
    const Nux32f rt[2] = {1, 2};
    ASSERT_EQ(nuxsFIRMRInitAlloc_32fc(&other32fc, ct, 2, 2, 0, 1, 0, nullptr), nuxStsNoErr);
    ASSERT_EQ(nuxsFIRMRInitAlloc_32f(&other32f, rt, 2, 2, 0, 1, 0, nullptr), nuxStsNoErr);
    auto* foreign = std::is_same_v<Tp, Nux32f> ? reinterpret_cast<typename A::St*>(other32fc)
                                                : reinterpret_cast<typename A::St*>(other32f);
    y.fillPattern();
    EXPECT_EQ(A::filter(x.data(), y.data(), 4, foreign), nuxStsContextMatchErr);
    EXPECT_EQ(A::filterI(y.data(), 4, foreign), nuxStsContextMatchErr);
    EXPECT_TRUE(y.untouched());
    EXPECT_EQ(nuxsFIRFree_32fc(other32fc), nuxStsNoErr);
    EXPECT_EQ(nuxsFIRFree_32f(other32f), nuxStsNoErr);
    EXPECT_EQ(A::release(st), nuxStsNoErr);
}

// ---- the direct kernels ---------------------------------------------------------------------------

// A count of 0 writes nothing, at every alignment of the destination.
TEST(FirKernels, CountZeroWritesNothing) {
    alignas(16) Nux32f taps32[64] = {};
    alignas(16) Nux64f taps64[64] = {};
    for (std::size_t off : {0, 4, 8, 12}) {
        Buffer<Nux8u> dst(64, off);
        dst.fillPattern();
        const Nux8u src[256] = {};
        ownsFIRSR_32f_kernel(taps32, reinterpret_cast<const Nux32f*>(src), reinterpret_cast<Nux32f*>(dst.data()), 0, 3);
        ownsFIRSR_32fc_kernel(taps32, reinterpret_cast<const Nux32fc*>(src), reinterpret_cast<Nux32fc*>(dst.data()), 0, 3);
        ownsFIRSR_64f_kernel(taps64, reinterpret_cast<const Nux64f*>(src), reinterpret_cast<Nux64f*>(dst.data()), 0, 3);
        ownsFIRSR_64fc_kernel(taps64, reinterpret_cast<const Nux64fc*>(src), reinterpret_cast<Nux64fc*>(dst.data()), 0, 3);
        ownsFIRSR64fc_32fc_kernel(taps64, reinterpret_cast<const Nux32fc*>(src), reinterpret_cast<Nux64fc*>(dst.data()), 0, 3);
        EXPECT_TRUE(dst.untouched()) << "offset " << off;
        EXPECT_TRUE(dst.guardsIntact());
    }
}

// The 64fc kernel over 32fc samples gives the 64fc kernel's outputs on the
// same samples widened, bit for bit, for aligned and 8-byte offset
// destinations and tap counts across the pass boundaries.
TEST(FirKernels, WideningKernelMatchesTheWideKernel) {
    for (int L : {1, 4, 5, 8, 9, 16, 17})
        for (int count : {1, 2, 7, 33})
            for (std::size_t off : {0, 8}) {
                const std::vector<Nux64fc> taps = randomVec<Nux64fc>(L, std::uint32_t(L));
                std::vector<double, std::allocator<double>> rep(4 * L + 2);
                double* r = rep.data() + ((std::uintptr_t(rep.data()) & 15) ? 1 : 0);
                for (int k = 0; k < L; ++k) {
                    r[4 * k] = taps[k].re, r[4 * k + 1] = taps[k].im, r[4 * k + 2] = taps[k].im, r[4 * k + 3] = taps[k].re;
                }
                const std::vector<Nux32fc> narrow = randomVec<Nux32fc>(count + L - 1, std::uint32_t(count));
                std::vector<Nux64fc> wide;
                for (const Nux32fc& v : narrow) wide.push_back({v.re, v.im});
                Buffer<Nux64fc> a(count, off), b(count, off);
                ownsFIRSR_64fc_kernel(r, wide.data(), a.data(), count, L);
                ownsFIRSR64fc_32fc_kernel(r, narrow.data(), b.data(), count, L);
                EXPECT_EQ(std::memcmp(a.data(), b.data(), count * sizeof(Nux64fc)), 0) << "L " << L << " count " << count;
                EXPECT_TRUE(a.guardsIntact());
                EXPECT_TRUE(b.guardsIntact());
            }
}

}  // namespace
