// One-sample filtering of every pair: against the long-double model (exact
// for integer data, whose sums the taps' precision holds exactly), the
// rounding and saturation of integer outputs under every rounding mode and
// scale factor, the checks, and what is written.
#include <cfenv>
#include <climits>

#include "fir_test_util.h"
#include "support/fpenv.h"

using namespace nuxs::test::fir;
using nuxs::test::ScopedMxcsr;

namespace {

template <class P>
class FirOne : public ::testing::Test {};
TYPED_TEST_SUITE(FirOne, AllPairs);

template <class P>
constexpr bool kIntData = std::is_integral_v<PartOf<typename P::Data>>;

template <class P>
NuxStatus one(typename P::Data x, typename P::Data* y, typename P::St* st, int sf = 0) {
    if constexpr (kIntData<P>)
        return P::one(x, y, st, sf);
    else
        return P::one(x, y, st);
}

// The exact value v * 2^-sf rounded to nearest (ties to even) and saturated
// to the part type of D.
template <class Part>
long double roundedPart(long double v, int sf) {
    const long double r = nearbyintl(ldexpl(v, -sf));
    const long double lo = std::numeric_limits<Part>::min(), hi = std::numeric_limits<Part>::max();
    return r < lo ? lo : r > hi ? hi : r;
}

// Tap counts around the kernels' thresholds, with the window passing every
// position of the delay buffer.  Integer data runs with integer taps, whose
// sums are exact, so each output is the exact sum rounded once; floating data
// is held to (L+2) u sum |h||x| plus the output's own rounding.
TYPED_TEST(FirOne, FollowsTheModel) {
    using P = TypeParam;
    using Tp = typename P::Taps;
    using D = typename P::Data;
    using Part = PartOf<D>;
    const long double u = std::is_same_v<PartOf<Tp>, Nux32f> ? 0x1p-24L : 0x1p-53L;
    const long double uOut = std::is_same_v<Part, Nux32f> ? 0x1p-24L : std::is_same_v<Part, Nux64f> ? 0x1p-53L : 0;
    for (int L : {1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 16, 17, 63, 64, 100}) {
        std::vector<Tp> taps = randomVec<Tp>(L, std::uint32_t(L));
        if constexpr (kIntData<P>)
            for (Tp& t : taps) {
                const long double w = isComplex<Tp>() ? 2 : 4;  // sums stay exact in single precision
                t = fromL<Tp>(CL(std::round(w * toL(t).real()), std::round(w * toL(t).imag())));
            }
        std::vector<D> input = randomVec<D>(3 * L + 9, std::uint32_t(100 + L));
        if constexpr (std::is_integral_v<Part> && sizeof(Part) == 4)  // keep the sums inside the double's integers
            for (D& v : input) v = fromL<D>(toL(v) / (long double)(1 << 8));
        for (bool alloc : {true, false}) {
            Built<P> b(L, 0, alloc);
            ASSERT_EQ(P::setTaps(taps.data(), b.st), nuxStsNoErr);
            Model m = Model::of(taps);
            for (int sf : kIntData<P> ? std::vector<int>{0, 3, -2} : std::vector<int>{0})
                for (const D& x : input) {
                    D y{};
                    ASSERT_EQ(one<P>(x, &y, b.st, sf), nuxStsNoErr);
                    const Model::Out want = m.push(toL(x));
                    const CL got = toL(y);
                    if constexpr (kIntData<P>) {
                        EXPECT_EQ(got.real(), roundedPart<Part>(want.y.real(), sf)) << "L " << L << " sf " << sf;
                        EXPECT_EQ(got.imag(), roundedPart<Part>(want.y.imag(), sf)) << "L " << L << " sf " << sf;
                    } else {
                        const long double tol = (L + 2) * u * want.scale;
                        EXPECT_LE(std::abs(got.real() - want.y.real()), tol + uOut * std::abs(want.y.real())) << "L " << L;
                        EXPECT_LE(std::abs(got.imag() - want.y.imag()), tol + uOut * std::abs(want.y.imag())) << "L " << L;
                    }
                }
            ASSERT_EQ(b.r()->dlyOffset, int((3 * L + 9) * (kIntData<P> ? 3 : 1) % L));
        }
    }
}

// Taps (1, 2, 3) and a unit impulse give the impulse response.
TYPED_TEST(FirOne, ImpulseResponse) {
    using P = TypeParam;
    using Tp = typename P::Taps;
    using D = typename P::Data;
    const std::vector<Tp> taps = {fromL<Tp>(CL(1, 0)), fromL<Tp>(CL(2, 0)), fromL<Tp>(CL(3, 0))};
    typename P::St* st = nullptr;
    ASSERT_EQ(P::initAlloc(&st, taps.data(), 3, nullptr), nuxStsNoErr);
    const int want[] = {1, 2, 3, 0, 0};
    for (int i = 0; i < 5; ++i) {
        D y{};
        ASSERT_EQ(one<P>(fromL<D>(CL(i == 0 ? 1 : 0, 0)), &y, st), nuxStsNoErr);
        EXPECT_EQ(toL(y), CL(want[i], 0)) << "output " << i;
    }
    EXPECT_EQ(P::release(st), nuxStsNoErr);
}

// -8 for a NULL state, then for a NULL output; -17 for every id but the
// pair's single-rate one, its multi-rate id included; nothing changed.
TYPED_TEST(FirOne, ArgumentChecks) {
    using P = TypeParam;
    using D = typename P::Data;
    Built<P> b(3, 1);
    D y{};
    EXPECT_EQ(one<P>(D{}, &y, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(one<P>(D{}, nullptr, nullptr), nuxStsNullPtrErr);
    EXPECT_EQ(one<P>(D{}, nullptr, b.st), nuxStsNullPtrErr);
    EXPECT_EQ(b.r()->dlyOffset, 0);
    for (Nux32u id : {P::idMulti, 0x46493039u, 0u}) {
        FakeRecord r(id);
        const std::vector<Nux8u> image = r.bytes;
        Buffer<D> out(1, 0);
        out.fillPattern();
        EXPECT_EQ(one<P>(D{}, out.data(), r.as<typename P::St>()), nuxStsContextMatchErr) << std::hex << id;
        EXPECT_TRUE(out.untouched());
        EXPECT_EQ(r.bytes, image);
    }
}

// One output of exactly the data type is written, at any alignment; with
// one tap the delay offset stays 0.
TYPED_TEST(FirOne, WritesOneValue) {
    using P = TypeParam;
    using D = typename P::Data;
    Built<P> b(1, 2);
    for (std::size_t off = 0; off < 8; ++off) {
        Buffer<D> out(1, off);
        ASSERT_EQ(one<P>(fromL<D>(CL(1, 1)), out.data(), b.st), nuxStsNoErr);
        EXPECT_TRUE(out.guardsIntact()) << "offset " << off;
        EXPECT_EQ(b.r()->dlyOffset, 0);
    }
}

// ---- integer outputs -------------------------------------------------------------------------------
// One tap t and a sample x, so the sum is t*x exactly; the output under the
// caller's rounding mode, for scale factors inside and far outside the range
// of a normal factor (the exactly scaled value, rounded once, saturated).
enum Mode : unsigned { kNear = 0x1F80, kDown = 0x3F80, kUp = 0x5F80, kZero = 0x7F80 };

struct IntRow {
    double tap;
    int x;
    int sf;
    Mode mode;
    long long want;  // for a 16-bit destination
    long long want32;  // for a 32-bit destination
};

const IntRow kIntRows[] = {
    {2, 16384, 0, kNear, 32767, 32768},          // 32768 saturates in 16 bits
    {2, -32768, 0, kNear, -32768, -65536},
    {0.5, 5, 0, kNear, 2, 2},                    // ties to even
    {0.5, 7, 0, kNear, 4, 4},
    {0.5, -5, 0, kNear, -2, -2},
    {0.5, 5, 0, kDown, 2, 2},
    {0.5, 5, 0, kUp, 3, 3},
    {0.5, -5, 0, kDown, -3, -3},
    {0.5, -5, 0, kZero, -2, -2},
    {1e6, 10000, 0, kNear, 32767, 2147483647},   // 1e10
    {1e6, -3000, 0, kNear, -32768, -2147483648LL},  // -3e9
    {1e6, 3000, 0, kNear, 32767, 2147483647},    // 3e9
    {1, 3, -2, kNear, 12, 12},                   // a negative scale factor multiplies
    {1, 1, 1, kNear, 0, 0},                      // 0.5
    {1, 3, 1, kNear, 2, 2},                      // 1.5
    {1, 3, 127, kNear, 0, 0},                    // tiny values: the sign and the mode decide
    {1, 3, 127, kUp, 1, 1},
    {1, 3, 200, kUp, 1, 1},
    {1, -3, 200, kDown, -1, -1},
    {1, -3, 200, kUp, 0, 0},
    {1, 3, 1100, kUp, 1, 1},
    {1, 3, INT_MAX, kUp, 1, 1},
    {1, 3, INT_MAX, kNear, 0, 0},
    {1, -3, INT_MAX, kDown, -1, -1},
    {1, 3, -128, kNear, 32767, 2147483647},      // huge values saturate
    {1, -3, -1100, kZero, -32768, -2147483648LL},
    {1, 3, INT_MIN, kNear, 32767, 2147483647},
    {1, -3, INT_MIN, kNear, -32768, -2147483648LL},
    {1, 0, INT_MIN, kNear, 0, 0},                // 0 stays 0
    {1, 0, INT_MAX, kUp, 0, 0},
    {1, 12345, -16, kNear, 32767, 809041920},    // 12345 * 2^16
    {1, 1, -30, kNear, 32767, 1073741824},
    {1, 2, -30, kNear, 32767, 2147483647},       // 2^31
    {NAN, 1, 0, kNear, 32767, 2147483647},       // a NaN sum gives the upper limit
    {INFINITY, 1, 5, kNear, 32767, 2147483647},
    {INFINITY, -1, 5, kNear, -32768, -2147483648LL},
};

TYPED_TEST(FirOne, IntegerOutputs) {
    using P = TypeParam;
    if constexpr (kIntData<P>) {
        using Tp = typename P::Taps;
        using D = typename P::Data;
        using Part = PartOf<D>;
        for (const IntRow& r : kIntRows) {
            const Tp tap = fromL<Tp>(CL(r.tap, 0));
            typename P::St* st = nullptr;
            ASSERT_EQ(P::initAlloc(&st, &tap, 1, nullptr), nuxStsNoErr);
            const long long x = r.x < std::numeric_limits<Part>::min() ? std::numeric_limits<Part>::min() : r.x;
            D y{};
            {
                ScopedMxcsr mode(r.mode);
                ASSERT_EQ(P::one(fromL<D>(CL(x, x)), &y, st, r.sf), nuxStsNoErr);
            }
            const long long want = sizeof(Part) == 2 ? r.want : r.want32 > INT_MAX ? INT_MAX : r.want32;
            const CL got = toL(y);
            EXPECT_EQ(got.real(), want) << "tap " << r.tap << " x " << x << " sf " << r.sf << " mode " << std::hex << r.mode;
            if constexpr (isComplex<D>()) {
                EXPECT_EQ(got.imag(), want) << "tap " << r.tap << " sf " << r.sf;
            }
            EXPECT_EQ(P::release(st), nuxStsNoErr);
        }
    }
}

// Floating outputs of 64f and 64fc taps round the double sum to float in the
// caller's mode.
TEST(FirOneFloat, NarrowedInTheCallersMode) {
    const Nux64f tap = 1.0 + 0x1p-30;
    NuxsFIRState64f_32f* st = nullptr;
    ASSERT_EQ(nuxsFIRInitAlloc64f_32f(&st, &tap, 1, nullptr), nuxStsNoErr);
    struct {
        Mode mode;
        float want;
    } rows[] = {{kNear, 1.0f}, {kUp, 1.0f + 0x1p-23f}, {kDown, 1.0f}, {kZero, 1.0f}};
    for (const auto& r : rows) {
        Nux32f y = 0;
        {
            ScopedMxcsr mode(r.mode);
            ASSERT_EQ(nuxsFIROne64f_32f(1.0f, &y, st), nuxStsNoErr);
        }
        EXPECT_EQ(y, r.want) << std::hex << r.mode;
    }
    EXPECT_EQ(nuxsFIRFree64f_32f(st), nuxStsNoErr);
}

}  // namespace
