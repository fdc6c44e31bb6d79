// DFT contexts: creation statuses of every kind and length, the work-buffer
// sizes of every method, sizes that do not fit (refused at once, nothing
// left allocated), allocation failures at every step of creation, the
// statuses of every operation, buffers of exactly the reported size at any
// address, and one context shared by threads.
#include <climits>

#include "alloc_probe.h"
#include "dft_test_util.h"
#include "support/guarded.h"
#include "support/threads.h"
#include "transforms/dft.h"
#include "transforms/kernels/dft_fft.h"

namespace nuxs::test::dft {
namespace {

constexpr Kind kKinds[] = {Kind::C, Kind::Split, Kind::R, Kind::OutOrd};

template <class T>
class DftContext : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(DftContext, Precisions);

TYPED_TEST(DftContext, CreationStatusesInTheirOrder) {
    using T = TypeParam;
    for (Kind k : kKinds) {
        void* sentinel = reinterpret_cast<void*>(std::uintptr_t(0x1234));
        EXPECT_EQ(Api<T>::create(k, nullptr, 8, 1), nuxStsNullPtrErr);
        EXPECT_EQ(Api<T>::create(k, nullptr, 0, 3), nuxStsNullPtrErr) << "the address comes first";
        for (int n : {0, -1, INT_MIN}) {
            void* p = sentinel;
            EXPECT_EQ(Api<T>::create(k, &p, n, 1), nuxStsSizeErr) << kindName(k) << " " << n;
            EXPECT_EQ(Api<T>::create(k, &p, n, 3), nuxStsSizeErr) << "the length before the flag";
            EXPECT_EQ(p, sentinel);
        }
        for (int n : {1, 2, 3, 4, 5, 6, 8, 151, 1000}) {
            for (int flag : {0, 3, 5, 7, 16, -1}) {
                void* p = sentinel;
                const long before = gDftLiveBlocks;
                EXPECT_EQ(Api<T>::create(k, &p, n, flag), nuxStsFftFlagErr) << kindName(k) << " " << n << " " << flag;
                EXPECT_EQ(p, sentinel);
                EXPECT_EQ(gDftLiveBlocks, before) << "the record is released again";
            }
            for (int flag : {1, 2, 4, 8}) {
                Ctx<T> c(k, n, flag, 7);
                EXPECT_EQ(c.status(), nuxStsNoErr) << kindName(k) << " " << n << " " << flag;
            }
        }
        // With no memory left a bad flag reports the allocation.
        void* p = sentinel;
        {
            MallocFailsAfter none(0);
            EXPECT_EQ(Api<T>::create(k, &p, 100, 3), nuxStsMemAllocErr);
        }
        EXPECT_EQ(p, sentinel);
    }
}

// bufSize of every method, from the plan rules: mixed radix 2 s (L + X) + 16
// with X the largest factor or sub-length, direct 2 s N + 16 (real odd
// s N + 16, real even of N/2), Bluestein the FFT's size + 2 s M + 16, the
// FFT's own size for powers of two, 0 up to 4 (s the element size).
TYPED_TEST(DftContext, WorkBufferSizesOfEveryMethod) {
    using T = TypeParam;
    const long long s = sizeof(T);
    // The size an FFT context of the kind and order reports.
    auto fftSize = [](Kind k, int order) {
        using F = nuxs::dft::FFT<T>;
        void* p = nullptr;
        int size = -1;
        const bool real = k == Kind::R, split = k == Kind::Split;
        EXPECT_EQ(real ? F::initR(&p, order, 8, 0) : split ? F::initSplit(&p, order, 8, 0) : F::initC(&p, order, 8, 0),
                  nuxStsNoErr);
        EXPECT_EQ(real ? F::sizeR(p, &size) : split ? F::sizeSplit(p, &size) : F::sizeC(p, &size), nuxStsNoErr);
        real ? F::freeR(p) : split ? F::freeSplit(p) : F::freeC(p);
        return (long long)size;
    };
    struct Row {
        Kind kind;
        int n;
        long long size;
    };
    const Row rows[] = {
        {Kind::C, 1, 0}, {Kind::R, 2, 0}, {Kind::Split, 3, 0}, {Kind::OutOrd, 4, 0},
        {Kind::C, 6, 2 * s * (6 + 3) + 16},       // factor 2, leaf 3
        {Kind::C, 12, 2 * s * (12 + 4) + 16},     // factor 4, leaf 3
        {Kind::Split, 49, 2 * s * (49 + 7) + 16}, // factor 7, leaf 7
        {Kind::C, 1536, 2 * s * (1536 + 768) + 16},
        {Kind::OutOrd, 2001, 2 * s * (2001 + 667) + 16},
        {Kind::C, 7, 2 * s * 7 + 16},             // direct
        {Kind::C, 149, 2 * s * 149 + 16},
        {Kind::R, 179, s * 179 + 16},             // real odd direct
        {Kind::R, 14, 2 * s * 7 + 16},            // direct of the half length
        {Kind::R, 298, 2 * s * 149 + 16},
        {Kind::R, 15, 2 * s * (15 + 5) + 16},     // real odd mixed radix
        {Kind::R, 300, 2 * s * (150 + 75) + 16},  // mixed radix of 150
        {Kind::C, 151, fftSize(Kind::C, 9) + 2 * s * 512 + 16},
        {Kind::Split, 302, fftSize(Kind::C, 10) + 2 * s * 1024 + 16},
        {Kind::R, 302, fftSize(Kind::C, 9) + 2 * s * 512 + 16},  // 151 points, M = 512
        {Kind::R, 181, fftSize(Kind::C, 9) + 2 * s * 512 + 16},
        {Kind::C, 8, fftSize(Kind::C, 3)},
        {Kind::R, 4096, fftSize(Kind::R, 12)},
        {Kind::Split, 1024, fftSize(Kind::Split, 10)},
        {Kind::OutOrd, 64, fftSize(Kind::C, 6)},
    };
    for (const Row& r : rows) {
        for (int flag : {1, 8}) {
            Ctx<T> c(r.kind, r.n, flag);
            ASSERT_EQ(c.status(), nuxStsNoErr) << kindName(r.kind) << " " << r.n;
            EXPECT_EQ(c.bufSize(), r.size) << kindName(r.kind) << " " << r.n;
        }
    }
}

// Lengths whose work buffer or tables cannot be expressed in 32 bits, or
// whose Bluestein FFT is beyond the largest order: -9 before any table is
// built (no request above a few kilobytes), nothing stored or kept.
TYPED_TEST(DftContext, SizesThatDoNotFitFailAtOnce) {
    using T = TypeParam;
    const int smooth = std::is_same_v<T, float> ? 258280326 /* 2 3^17 */ : 172186884 /* 4 3^16 */;
    const int prime = 536870923;  // the first prime above 2^29
    struct Row {
        Kind kind;
        int n;
    };
    const Row rows[] = {{Kind::C, smooth}, {Kind::Split, smooth}, {Kind::OutOrd, smooth}, {Kind::R, 2 * smooth},
                        {Kind::C, prime},  {Kind::Split, prime},  {Kind::R, prime},      {Kind::OutOrd, prime},
                        {Kind::R, 2 * prime}, {Kind::C, INT_MAX}};
    for (const Row& r : rows)
        expectRefusedAtOnce([=](void** p) { return Api<T>::create(r.kind, p, r.n, 1); },
                            std::string(kindName(r.kind)) + " " + std::to_string(r.n));
}

// Every allocation of creation made to fail in turn: each failure gives -9
// with nothing stored and nothing kept, until creation succeeds.
TYPED_TEST(DftContext, EveryAllocationFailureOfCreationReleasesEverything) {
    using T = TypeParam;
    // Small, FFT, mixed radix (in order, out of order, shared radix table),
    // direct, Bluestein, real even and odd of every method.
    const int lengths[] = {3, 16, 6, 49, 2016, 6000, 147, 151, 302, 181, 14, 1125};
    for (Kind k : kKinds) {
        for (int n : lengths) {
            const long failures = expectEveryAllocationFailureReleases(
                [=](void** p) { return Api<T>::create(k, p, n, 1); }, [=](void* p) { return Api<T>::release(k, p); },
                std::string(kindName(k)) + " " + std::to_string(n), 64);
            // The record, the twiddle table and the plan's tables: several steps.
            EXPECT_GE(failures, n <= 4 ? 1 : 3) << kindName(k) << " " << n;
        }
    }
}

// The statuses of every transform, size query and release, in their order:
// the context (-8), its kind (-17, before the data pointers), the data
// pointers (-8), the call's own buffer (-9); nothing written on failure.
TYPED_TEST(DftContext, OperationStatusesAndNothingWrittenOnFailure) {
    using T = TypeParam;
    const int n = 100;
    Ctx<T> c(Kind::C, n, 1), sp(Kind::Split, n, 1), r(Kind::R, n, 1), oo(Kind::OutOrd, n, 1);
    const void* ctx[] = {c.get(), sp.get(), r.get(), oo.get()};
    Guarded<T> a(2 * n + 2), b(2 * n + 2), d(2 * n + 2), e(2 * n + 2);
    a.fillPattern();
    b.fillPattern();
    auto untouched = [&] { return d.untouched() && e.untouched(); };
    d.fillPattern();
    e.fillPattern();
    for (int ki = 0; ki < 4; ++ki) {
        const Kind k = kKinds[ki];
        const void* other = ctx[(ki + 1) % 4];
        int size = 5;
        EXPECT_EQ(Api<T>::bufSize(k, nullptr, &size), nuxStsNullPtrErr);
        EXPECT_EQ(Api<T>::bufSize(k, ctx[ki], nullptr), nuxStsNullPtrErr);
        EXPECT_EQ(Api<T>::bufSize(k, other, &size), nuxStsContextMatchErr);
        EXPECT_EQ(size, 5);
        EXPECT_EQ(Api<T>::release(k, nullptr), nuxStsNullPtrErr);
        EXPECT_EQ(Api<T>::release(k, const_cast<void*>(other)), nuxStsContextMatchErr);
        for (bool inv : {false, true}) {
            auto call = [&](const void* p, T* x, T* y, Nux8u* buf, int layout = 0) {
                if (k == Kind::Split) return Api<T>::split(inv, x, x ? x + n : nullptr, y, y ? y + n : nullptr, p, buf);
                if (k == Kind::R) return Api<T>::real(inv, layout, x, y, p, buf);
                return Api<T>::complex(k, inv, x, y, p, buf);
            };
            for (int layout = 0; layout < (k == Kind::R ? 3 : 1); ++layout) {
                EXPECT_EQ(call(nullptr, a.data(), d.data(), nullptr, layout), nuxStsNullPtrErr);
                EXPECT_EQ(call(other, nullptr, nullptr, nullptr, layout), nuxStsContextMatchErr) << kindName(k);
                EXPECT_EQ(call(ctx[ki], nullptr, d.data(), nullptr, layout), nuxStsNullPtrErr);
                EXPECT_EQ(call(ctx[ki], a.data(), nullptr, nullptr, layout), nuxStsNullPtrErr);
                {
                    MallocFailsAfter none(0);
                    EXPECT_EQ(call(ctx[ki], a.data(), d.data(), nullptr, layout), nuxStsMemAllocErr);
                }
                EXPECT_TRUE(untouched()) << kindName(k) << (inv ? " inverse" : " forward");
            }
        }
        if (k == Kind::Split) {
            // Each of the four split pointers alone.
            for (int which = 0; which < 4; ++which) {
                const T* sr = which == 0 ? nullptr : a.data();
                const T* si = which == 1 ? nullptr : b.data();
                T* dr = which == 2 ? nullptr : d.data();
                T* di = which == 3 ? nullptr : e.data();
                EXPECT_EQ(Api<T>::split(false, sr, si, dr, di, sp.get(), nullptr), nuxStsNullPtrErr) << which;
            }
            EXPECT_TRUE(untouched());
        }
    }
    // A context of the other precision and a zeroed record are other kinds too.
    std::vector<Nux32u> zeroed(64, 0);
    T* x = a.data();
    T* y = d.data();
    EXPECT_EQ(Api<T>::complex(Kind::C, false, x, y, zeroed.data(), nullptr), nuxStsContextMatchErr);
    EXPECT_EQ(Api<T>::real(false, 0, x, y, zeroed.data(), nullptr), nuxStsContextMatchErr);
    using Other = std::conditional_t<std::is_same_v<T, float>, double, float>;
    Ctx<Other> foreign(Kind::C, n);
    EXPECT_EQ(Api<T>::complex(Kind::C, false, x, y, foreign.get(), nullptr), nuxStsContextMatchErr);
    EXPECT_TRUE(untouched());
    EXPECT_GUARDS(d);
    EXPECT_GUARDS(e);
}

// Exactly GetBufSize bytes at every offset from a 16-byte boundary serve
// every method (the sanitizer build reports any access past them), and give
// the result of a call that allocates its own buffer.
TYPED_TEST(DftContext, ExactlyTheReportedBufferAtAnyAddress) {
    using T = TypeParam;
    const int lengths[] = {5, 12, 36, 45, 135, 149, 151, 181, 302, 1000, 1125, 2016, 2025, 6000, 22201, 512};
    for (Kind k : kKinds) {
        for (int n : lengths) {
            Ctx<T> c(k, n, 1);
            ASSERT_EQ(c.status(), nuxStsNoErr);
            const std::vector<CLong> x = signal(std::size_t(n), std::uint64_t(n));
            std::vector<T> in(2 * n + 2);
            for (int i = 0; i < n; ++i) in[2 * i] = T(x[i].real()), in[2 * i + 1] = T(x[i].imag());
            for (bool inv : {false, true}) {
                auto run = [&](std::vector<T>& out, Nux8u* buf) {
                    out.assign(2 * n + 2, T(0));
                    if (k == Kind::Split)
                        return Api<T>::split(inv, in.data(), in.data() + n, out.data(), out.data() + n, c.get(), buf);
                    if (k == Kind::R) return Api<T>::real(inv, 2, in.data(), out.data(), c.get(), buf);
                    return Api<T>::complex(k, inv, in.data(), out.data(), c.get(), buf);
                };
                std::vector<T> want, got;
                ASSERT_EQ(run(want, nullptr), nuxStsNoErr);
                for (int off : {0, 1, 4, 8, 13}) {
                    Guarded<Nux8u> buf(std::size_t(c.bufSize()), std::size_t(off));
                    ASSERT_EQ(run(got, buf.data()), nuxStsNoErr);
                    EXPECT_EQ(std::memcmp(got.data(), want.data(), got.size() * sizeof(T)), 0)
                        << kindName(k) << " " << n << " offset " << off;
                    EXPECT_GUARDS(buf);
                }
            }
        }
    }
}

// One context, several threads released together, each with its own
// vectors and buffer: every status and output is that of the call alone.
TYPED_TEST(DftContext, SharedContextServesThreadsAtOnce) {
    using T = TypeParam;
    for (int n : {1000, 1009, 2025, 6000}) {
        for (Kind k : {Kind::C, Kind::R, Kind::OutOrd}) {
            Ctx<T> c(k, n, 4);
            ASSERT_EQ(c.status(), nuxStsNoErr);
            std::vector<std::vector<T>> in(kSharedThreads);
            std::vector<std::vector<Nux8u>> buf(kSharedThreads);
            for (int t = 0; t < kSharedThreads; ++t) {
                for (const CLong& v : signal(std::size_t(n), std::uint64_t(t + 1)))
                    in[t].push_back(T(v.real())), in[t].push_back(T(v.imag()));
                buf[t].resize(std::size_t(c.bufSize()));
            }
            expectSharedCallsMatchAlone<T>(
                20, [&](int) { return std::size_t(2 * n); },
                [&](int t, T* out) {
                    const bool inv = t % 2 == 1;
                    if (k == Kind::R) return Api<T>::real(inv, t % 3, in[t].data(), out, c.get(), buf[t].data());
                    return Api<T>::complex(k, inv, in[t].data(), out, c.get(), buf[t].data());
                });
        }
    }
}

// A failing FFT inside Bluestein's method returns its status at once: the
// split step, the normalisation and the Pack or CCS rearrangement do not run
// on what the destination holds.  (The method's FFTs run on the caller's
// buffer and cannot fail from outside: a copy of the record whose FFT
// context is a zeroed record makes them fail.)
TYPED_TEST(DftContext, AFailingFftInBluesteinLeavesTheDestination) {
    using T = TypeParam;
    const std::pair<Kind, int> rows[] = {{Kind::R, 302}, {Kind::R, 181}, {Kind::C, 151}, {Kind::Split, 302}};
    for (const auto& [k, n] : rows) {
        {
            Ctx<T> c(k, n, 1);
            ASSERT_EQ(c.status(), nuxStsNoErr);
            nuxs::dft::Spec<T> copy = *static_cast<const nuxs::dft::Spec<T>*>(c.get());
            ASSERT_NE(copy.bluesteinFFT, nullptr) << n;
            std::vector<Nux32u> zeroed(64, 0);
            copy.bluesteinFFT = zeroed.data();
            std::vector<T> x(2 * n + 2, T(0.25)), y(2 * n + 2);
            for (int i = 0; i < 2 * n + 2; ++i) y[i] = T(i);
            const std::vector<T> before = y;
            for (int layout = 0; layout < (k == Kind::R ? 3 : 1); ++layout) {
                NuxStatus st;
                if (k == Kind::R)
                    st = Api<T>::real(false, layout, x.data(), y.data(), &copy, nullptr);
                else if (k == Kind::Split)
                    st = Api<T>::split(false, x.data(), x.data() + n, y.data(), y.data() + n, &copy, nullptr);
                else
                    st = Api<T>::complex(k, false, x.data(), y.data(), &copy, nullptr);
                EXPECT_EQ(st, nuxStsContextMatchErr) << kindName(k) << " N=" << n << " layout " << layout;
                EXPECT_EQ(y, before) << kindName(k) << " N=" << n << " layout " << layout;
            }
        }
    }
}

}  // namespace
}  // namespace nuxs::test::dft
