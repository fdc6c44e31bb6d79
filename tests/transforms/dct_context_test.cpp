// DCT contexts of 32f and 64f data: the path and work-buffer size of every
// length and hint, lengths whose sizes do not fit (refused at once, nothing
// left allocated), allocation failures at every step of creation, the
// statuses of every operation with nothing written on failure, buffers of
// exactly the reported size at any address and in place, one context shared
// by threads, and a failing FFT that leaves the destination alone.
#include <climits>

#include "alloc_probe.h"
#include "dct_test_util.h"
#include "support/guarded.h"
#include "support/threads.h"
#include "transforms/dct.h"
#include "transforms/kernels/dft_fft.h"

namespace nuxs::test::dct {
namespace {

template <class T>
class DctContext : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(DctContext, Precisions);

TYPED_TEST(DctContext, CreationStatusesInTheirOrder) {
    using T = TypeParam;
    for (bool inv : {false, true}) {
        void* sentinel = reinterpret_cast<void*>(std::uintptr_t(0x1234));
        EXPECT_EQ(Api<T>::create(inv, nullptr, 8, 0), nuxStsNullPtrErr);
        EXPECT_EQ(Api<T>::create(inv, nullptr, 0, 0), nuxStsNullPtrErr) << "the address comes first";
        for (int n : {0, -1, INT_MIN}) {
            void* p = sentinel;
            EXPECT_EQ(Api<T>::create(inv, &p, n, 0), nuxStsSizeErr) << n;
            EXPECT_EQ(p, sentinel);
        }
        // The hint is not checked.
        for (int hint : {-1, 3, INT_MIN, INT_MAX}) {
            Ctx<T> c(inv, 100, hint);
            EXPECT_EQ(c.status(), nuxStsNoErr) << hint;
        }
    }
}

// The path of each length and hint (the record's flags) and the size of its
// work buffer: 0 on the fixed kernels, s N + 16 on the Lee and direct paths,
// the real FFT's size + 2 s N + 16, the complex FFT's size + 2 s L + 16 with
// L the power of two from 2N - 1 (s the element size).
TYPED_TEST(DctContext, PathsAndWorkBufferSizes) {
    using T = TypeParam;
    using F = nuxs::dft::FFT<T>;
    const long long s = sizeof(T);
    auto fftSize = [](bool real, int order) {
        void* p = nullptr;
        int size = -1;
        EXPECT_EQ(real ? F::initR(&p, order, 8, 0) : F::initC(&p, order, 8, 0), nuxStsNoErr);
        EXPECT_EQ(real ? F::sizeR(p, &size) : F::sizeC(p, &size), nuxStsNoErr);
        real ? F::freeR(p) : F::freeC(p);
        return (long long)size;
    };
    struct Row {
        int n, hint;
        Path path;
        int convLen;
        long long size;
    };
    const Row rows[] = {
        {1, 0, Path::Small, 0, 0},
        {2, 2, Path::Small, 0, 0},
        {4, 0, Path::Small, 0, 0},
        {8, 2, Path::Small, 0, 0},
        {3, 0, Path::Direct, 0, 3 * s + 16},
        {6, 2, Path::Direct, 0, 6 * s + 16},
        {100, 0, Path::Direct, 0, 100 * s + 16},
        {16, 0, Path::Lee, 0, 16 * s + 16},
        {512, 2, Path::Lee, 0, 512 * s + 16},
        {1024, 1, Path::Lee, 0, 1024 * s + 16},
        {1024, 2, Path::RealFFT, 0, fftSize(true, 11) + 2 * s * 1024 + 16},
        {4096, 2, Path::RealFFT, 0, fftSize(true, 13) + 2 * s * 4096 + 16},
        {101, 0, Path::Conv, 256, fftSize(false, 8) + 2 * s * 256 + 16},
        {102, 2, Path::Conv, 256, fftSize(false, 8) + 2 * s * 256 + 16},
        {129, 0, Path::Conv, 512, fftSize(false, 9) + 2 * s * 512 + 16},
        {1000, 2, Path::Conv, 2048, fftSize(false, 11) + 2 * s * 2048 + 16},
    };
    for (const Row& r : rows) {
        for (bool inv : {false, true}) {
            Ctx<T> c(inv, r.n, r.hint);
            ASSERT_EQ(c.status(), nuxStsNoErr) << r.n;
            EXPECT_EQ(c.bufSize(), r.size) << r.n << " hint " << r.hint;
            const auto* spec = static_cast<const nuxs::transforms::dct::Spec<T>*>(c.get());
            EXPECT_EQ(spec->isSmall, r.path == Path::Small) << r.n;
            EXPECT_EQ(spec->isPow2, r.path == Path::Lee || r.path == Path::RealFFT) << r.n;
            EXPECT_EQ(spec->useFFT, r.path == Path::RealFFT) << r.n;
            EXPECT_EQ(spec->useConv, r.path == Path::Conv) << r.n;
            EXPECT_EQ(spec->convLen, r.convLen) << r.n;
            EXPECT_EQ(spec->hint, r.hint);
            EXPECT_EQ(pathOf(r.n, r.hint), r.path) << "the test's own rule, N = " << r.n;
        }
    }
}

// Lengths whose work buffer or tables cannot be expressed in a signed 32-bit
// byte count (the Lee buffer from 2^29 floats, 2^28 doubles; the convolution
// FFT beyond its largest order), -9 before anything is built: no request
// above a few kilobytes, nothing stored or kept.
TYPED_TEST(DctContext, SizesThatDoNotFitFailAtOnce) {
    using T = TypeParam;
    const bool single = std::is_same_v<T, float>;
    const int lee = single ? 1 << 29 : 1 << 28;
    const int conv = single ? (1 << 26) + 1 : (1 << 25) + 1;  // L = 2^28 (32f) or 2^27 (64f)
    struct Row {
        int n, hint;
    };
    const Row rows[] = {{lee, 0}, {lee, 2}, {2 * lee, 1}, {conv, 0}, {INT_MAX, 0}, {(1 << 30) + 2, 0}};
    for (const Row& r : rows)
        for (bool inv : {false, true})
            expectRefusedAtOnce([=](void** p) { return Api<T>::create(inv, p, r.n, r.hint); }, std::to_string(r.n));
}

// Every allocation of creation made to fail in turn: each failure gives -9
// with nothing stored and nothing kept, until creation succeeds.
TYPED_TEST(DctContext, EveryAllocationFailureOfCreationReleasesEverything) {
    using T = TypeParam;
    const std::pair<int, int> rows[] = {{4, 0}, {7, 0}, {64, 0}, {1024, 2}, {101, 0}, {1000, 0}};
    for (const auto& [n, hint] : rows) {
        for (bool inv : {false, true}) {
            const long failures = expectEveryAllocationFailureReleases(
                [=](void** p) { return Api<T>::create(inv, p, n, hint); },
                [=](void* p) { return Api<T>::release(inv, p); }, std::to_string(n));
            // The record, the tables, the FFT contexts and their tables.
            EXPECT_GE(failures, pathOf(n, hint) == Path::Small ? 1 : pathOf(n, hint) == Path::Conv ? 6 : 2) << n;
        }
    }
}

// The statuses of every operation, size query and release in their order:
// the context (-8), its kind (-17: the other direction, the other precision,
// a zeroed record), the data pointers (-8), the call's own buffer (-9);
// nothing written on failure, and a context refused by a release of another
// kind still works.
TYPED_TEST(DctContext, OperationStatusesAndNothingWrittenOnFailure) {
    using T = TypeParam;
    using Other = std::conditional_t<std::is_same_v<T, float>, double, float>;
    for (const std::pair<int, int>& c : {std::pair{8, 0}, {7, 0}, {64, 0}, {1024, 2}, {101, 0}}) {
        const int n = c.first;
        const bool small = pathOf(n, c.second) == Path::Small;
        Ctx<T> fwd(false, n, c.second), inv(true, n, c.second);
        Ctx<Other> foreign(false, n, c.second);
        std::vector<Nux32u> zeroed(64, 0);
        Guarded<T> x(n), y(n);
        for (int i = 0; i < n; ++i) x[i] = T(i % 7) - T(3);
        y.fillPattern();
        for (bool backward : {false, true}) {
            const void* own = backward ? inv.get() : fwd.get();
            const void* others[] = {backward ? fwd.get() : inv.get(), foreign.get(), zeroed.data()};
            EXPECT_EQ(Api<T>::run(backward, x.data(), y.data(), nullptr, nullptr), nuxStsNullPtrErr);
            for (const void* o : others) {
                EXPECT_EQ(Api<T>::run(backward, x.data(), y.data(), o, nullptr), nuxStsContextMatchErr) << n;
                EXPECT_EQ(Api<T>::run(backward, nullptr, nullptr, o, nullptr), nuxStsContextMatchErr)
                    << "the kind before the data pointers";
                int size = 5;
                EXPECT_EQ(Api<T>::bufSize(backward, o, &size), nuxStsContextMatchErr);
                EXPECT_EQ(size, 5);
                EXPECT_EQ(Api<T>::release(backward, const_cast<void*>(o)), nuxStsContextMatchErr);
            }
            EXPECT_EQ(Api<T>::run(backward, nullptr, y.data(), own, nullptr), nuxStsNullPtrErr);
            EXPECT_EQ(Api<T>::run(backward, x.data(), nullptr, own, nullptr), nuxStsNullPtrErr);
            int size = 5;
            EXPECT_EQ(Api<T>::bufSize(backward, nullptr, &size), nuxStsNullPtrErr);
            EXPECT_EQ(Api<T>::bufSize(backward, own, nullptr), nuxStsNullPtrErr);
            EXPECT_EQ(size, 5);
            EXPECT_EQ(Api<T>::release(backward, nullptr), nuxStsNullPtrErr);
            {
                MallocFailsAfter none(0);
                EXPECT_EQ(Api<T>::run(backward, x.data(), y.data(), own, nullptr),
                          small ? nuxStsNoErr : nuxStsMemAllocErr)
                    << n << " (the fixed kernels need no buffer)";
            }
            if (!small) {
                EXPECT_TRUE(y.untouched()) << n << (backward ? " inverse" : " forward");
            }
            y.fillPattern();
        }
        // Both contexts still serve after the refused releases.
        std::vector<T> z(n);
        EXPECT_EQ(Api<T>::run(false, x.data(), z.data(), fwd.get(), nullptr), nuxStsNoErr);
        EXPECT_EQ(Api<T>::run(true, z.data(), z.data(), inv.get(), nullptr), nuxStsNoErr);
        for (int i = 0; i < n; ++i) EXPECT_NEAR(z[i], x[i], 1e-3) << n << " " << i;
        EXPECT_GUARDS(y);
    }
}

// Exactly GetBufSize bytes at every offset from a 16-byte boundary serve
// every path (the sanitizer build reports any access past them) and give the
// bits of a call that allocates its own buffer; so does the transform in
// place, with source and destination at any element offset.
TYPED_TEST(DctContext, ExactlyTheReportedBufferAtAnyAddressAndInPlace) {
    using T = TypeParam;
    const std::pair<int, int> rows[] = {{2, 0},  {8, 0},   {3, 0},   {12, 0},   {99, 0},   {16, 0},    {128, 0},
                                        {512, 2}, {1024, 2}, {101, 0}, {102, 0}, {1000, 0}, {2048, 2}};
    for (const auto& [n, hint] : rows) {
        for (bool inv : {false, true}) {
            Ctx<T> c(inv, n, hint);
            ASSERT_EQ(c.status(), nuxStsNoErr);
            const std::vector<long double> sig = signal(std::size_t(n), std::uint64_t(n) + 11);
            const std::vector<T> x(sig.begin(), sig.end());
            std::vector<T> want(n);
            ASSERT_EQ(Api<T>::run(inv, x.data(), want.data(), c.get(), nullptr), nuxStsNoErr);
            for (int off : {0, 1, 4, 8, 13}) {
                Guarded<Nux8u> buf(std::size_t(c.bufSize()), std::size_t(off));
                Guarded<T> y(n, std::size_t(off % 4));
                ASSERT_EQ(Api<T>::run(inv, x.data(), y.data(), c.get(), c.bufSize() ? buf.data() : nullptr),
                          nuxStsNoErr);
                EXPECT_EQ(std::memcmp(y.data(), want.data(), n * sizeof(T)), 0) << n << " buffer offset " << off;
                // In place.
                Guarded<T> z(x, std::size_t(off % 4));
                ASSERT_EQ(Api<T>::run(inv, z.data(), z.data(), c.get(), c.bufSize() ? buf.data() : nullptr),
                          nuxStsNoErr);
                EXPECT_EQ(std::memcmp(z.data(), want.data(), n * sizeof(T)), 0) << n << " in place " << off;
                EXPECT_GUARDS(buf);
                EXPECT_GUARDS(y);
                EXPECT_GUARDS(z);
            }
        }
    }
}

// One context, several threads released together, each with its own
// vectors and buffer: every status and output is that of the call alone.
TYPED_TEST(DctContext, SharedContextServesThreadsAtOnce) {
    using T = TypeParam;
    for (const auto& [n, hint] : {std::pair{1024, 0}, {1024, 2}, {1000, 0}, {60, 0}}) {
        for (bool inv : {false, true}) {
            Ctx<T> c(inv, n, hint);
            ASSERT_EQ(c.status(), nuxStsNoErr);
            std::vector<std::vector<T>> in(kSharedThreads);
            std::vector<std::vector<Nux8u>> buf(kSharedThreads);
            for (int t = 0; t < kSharedThreads; ++t) {
                for (long double v : signal(std::size_t(n), std::uint64_t(t + 1))) in[t].push_back(T(v));
                buf[t].resize(std::size_t(c.bufSize()));
            }
            expectSharedCallsMatchAlone<T>(
                20, [&](int) { return std::size_t(n); },
                [&](int t, T* out) {
                    return Api<T>::run(inv, in[t].data(), out, c.get(), t % 2 ? buf[t].data() : nullptr);
                });
        }
    }
}

// A failing FFT inside the real-FFT or convolution path returns its status
// at once with the destination unchanged.  (The FFTs run on the caller's
// buffer and cannot fail from outside: a copy of the record whose FFT
// context is a zeroed record makes them fail.)
TYPED_TEST(DctContext, AFailingFftLeavesTheDestination) {
    using T = TypeParam;
    for (const auto& [n, hint] : {std::pair{1024, 2}, {101, 0}, {1000, 0}}) {
        for (bool inv : {false, true}) {
            Ctx<T> c(inv, n, hint);
            ASSERT_EQ(c.status(), nuxStsNoErr);
            nuxs::transforms::dct::Spec<T> copy = *static_cast<const nuxs::transforms::dct::Spec<T>*>(c.get());
            std::vector<Nux32u> zeroed(64, 0);
            (copy.useFFT ? copy.realFFT : copy.complexFFT) = zeroed.data();
            std::vector<T> x(n, T(0.25)), y(n);
            for (int i = 0; i < n; ++i) y[i] = T(i);
            const std::vector<T> before = y;
            EXPECT_EQ(Api<T>::run(inv, x.data(), y.data(), &copy, nullptr), nuxStsContextMatchErr) << n;
            EXPECT_EQ(y, before) << n << (inv ? " inverse" : " forward");
        }
    }
}

}  // namespace
}  // namespace nuxs::test::dct
