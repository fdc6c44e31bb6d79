// Integer add and subtract with scale factors: 8u, 16s, 16sc, 32s, 32sc, with
// vectors and constants, against exact wide-integer references.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include <nuxs.h>

#include "int_harness.h"

namespace {

using namespace nuxs::test;
using namespace nuxs::test::intarith;

// ---- references -------------------------------------------------------------------------
// The difference of a subtraction is always b - a in the harness order
// (pSrc2 - pSrc1, pSrcDst - pSrc).
template <class T>
T sumRef(T a, T b, int sf) {
    // Widening both operands first keeps the exact sum for scaleRef. For 16s, 32767 + 32767 =
    // 65534, which halves to 32767 at sf 1, whereas a sum cut to 16 bits would already be -2.
    return scaleRef<T>(Wide(a) + Wide(b), sf);
}
template <class T>
T diffRef(T a, T b, int sf) {
    // The wide difference keeps its sign even for unsigned T, so a negative result reaches
    // scaleRef as negative. For 8u, a = 20 and b = 10 give -10, expected as 0; a = 2 and b = 7 at
    // sf 1 give 2.5, a tie expected as the even 2.
    return scaleRef<T>(Wide(b) - Wide(a), sf);
}
// Constant forms: element op val, or val - element.
enum class COp { Add, Sub, Rev };
// The element comes first and the constant second for all three operations; op alone decides which
// one is subtracted. This lets the wrappers below share one argument order.
template <class T>
T constRef(T x, T val, int sf, COp op) {
    // One cast per branch is enough, since the other operand is converted to Wide before the
    // operation. It matters for 32s: 0 - INT_MIN overflows an int, but here it is 2^31, and sf 1
    // brings it to 2^30.
    const Wide v = op == COp::Add ? Wide(x) + val : op == COp::Sub ? Wide(x) - val : Wide(val) - x;
    return scaleRef<T>(v, sf);
}
// P is the type of one part and cannot be deduced from the arguments, so callers name both types,
// as LargeVectors does with <Nux16sc, Nux16s>.
template <class C, class P>
C constPartsRef(C x, C val, int sf, COp op) {
    return {constRef<P>(x.re, val.re, sf, op), constRef<P>(x.im, val.im, sf, op)};
}

// A reference as the harness calls it, ref(a, b, sf), for real and complex
// elements: on each part of a complex element (the parts never mix).
template <class Scalar>
struct PerPart {
    // The scalar reference applied to each part. Its type is deduced from the initializer, which
    // is why the constants below name no template argument.
    Scalar scalar;
    template <class T>
    T operator()(T a, T b, int sf) const {
        // An element counts as complex when it has a member re. The branch not taken is discarded
        // for that T, so a plain integer is not asked for re or im.
        if constexpr (requires { a.re; })
            return {scalar(a.re, b.re, sf), scalar(a.im, b.im, sf)};
        else
            return scalar(a, b, sf);
    }
};
// A generic lambda is needed because the bare template name sumRef has no single type to store.
// One kSum object can then serve 8u, 16s and 32s as well as the complex types.
constexpr PerPart kSum{[](auto a, auto b, int sf) { return sumRef(a, b, sf); }};
constexpr PerPart kDiff{[](auto a, auto b, int sf) { return diffRef(a, b, sf); }};
// The three constant wrappers fix the operation, so that constRef's four arguments shrink to the
// (element, val, sf) call that the harness makes.
constexpr PerPart kAddC{[](auto x, auto v, int sf) { return constRef(x, v, sf, COp::Add); }};
constexpr PerPart kSubC{[](auto x, auto v, int sf) { return constRef(x, v, sf, COp::Sub); }};
constexpr PerPart kSubCRev{[](auto x, auto v, int sf) { return constRef(x, v, sf, COp::Rev); }};

// Add and Sub of one type with a scale factor, out of place and in place
// (the scale factors of the sums, then of the differences; the trailing
// arguments are the harness's length thresholds).
#define NUXS_CHECK_SCALED_VECTORS(T, Ty, addSfs, subSfs, ...)                                                   \
    checkVectors<T, T, T>("Add_" #Ty "_Sfs", NUXS_VV(nuxsAdd_##Ty##_Sfs), kSum, false, {__VA_ARGS__}, addSfs);  \
    checkVectors<T, T, T>("Add_" #Ty "_ISfs", NUXS_VI(nuxsAdd_##Ty##_ISfs), kSum, true, {__VA_ARGS__}, addSfs); \
    checkVectors<T, T, T>("Sub_" #Ty "_Sfs", NUXS_VV(nuxsSub_##Ty##_Sfs), kDiff, false, {__VA_ARGS__}, subSfs); \
    checkVectors<T, T, T>("Sub_" #Ty "_ISfs", NUXS_VI(nuxsSub_##Ty##_ISfs), kDiff, true, {__VA_ARGS__}, subSfs)
// AddC, SubC and SubCRev of one type with a scale factor, out of place and
// in place, over the constants vals.
#define NUXS_CHECK_SCALED_CONSTS(T, Ty, addSfs, subSfs, vals, ...)                                                             \
    checkConst<T, T, T>("AddC_" #Ty "_Sfs", NUXS_CV(nuxsAddC_##Ty##_Sfs), kAddC, false, {__VA_ARGS__}, addSfs, vals);          \
    checkConst<T, T, T>("AddC_" #Ty "_ISfs", NUXS_CI(nuxsAddC_##Ty##_ISfs), kAddC, true, {__VA_ARGS__}, addSfs, vals);         \
    checkConst<T, T, T>("SubC_" #Ty "_Sfs", NUXS_CV(nuxsSubC_##Ty##_Sfs), kSubC, false, {__VA_ARGS__}, subSfs, vals);          \
    checkConst<T, T, T>("SubC_" #Ty "_ISfs", NUXS_CI(nuxsSubC_##Ty##_ISfs), kSubC, true, {__VA_ARGS__}, subSfs, vals);         \
    checkConst<T, T, T>("SubCRev_" #Ty "_Sfs", NUXS_CV(nuxsSubCRev_##Ty##_Sfs), kSubCRev, false, {__VA_ARGS__}, subSfs, vals); \
    checkConst<T, T, T>("SubCRev_" #Ty "_ISfs", NUXS_CI(nuxsSubCRev_##Ty##_ISfs), kSubCRev, true, {__VA_ARGS__}, subSfs, vals)

// Passed for functions that take no scale factor: the reference is evaluated at sf 0, or ignores
// sf altogether.
const std::vector<int> kUnscaled = {0};

// ---- 8u ---------------------------------------------------------------------------------
TEST(IntAddSub8u, EveryExportAgainstTheReference) {
    // The limits differ because the ranges do. A sum reaches 510, which still rounds to 1 at sf 9
    // (510 / 512) and to 0 at sf 10; a difference reaches 255, which gives 1 at sf 8 and 0 at sf
    // 9. On the other side, 1 * 2^7 = 128 still fits 8 bits, while 1 * 2^8 does not.
    const auto sums = scaleFactors(9, -7), diffs = scaleFactors(8, -7);
    using T = Nux8u;
    NUXS_CHECK_SCALED_VECTORS(T, 8u, sums, diffs, 31, 47);

    // Constants near 0 keep many results in range, while those near 255 saturate most sums at sf 0
    // and push most SubC differences below zero.
    const std::vector<T> vals = {0, 1, 2, 3, 100, 128, 200, 254, 255};
    NUXS_CHECK_SCALED_CONSTS(T, 8u, sums, diffs, vals, 31, 47);

    // The largest sum, 255 + 255 = 510, fits the 16-bit result, so this reference needs no
    // saturation, unlike the 16u one after it.
    checkVectors<T, T, Nux16u>("Add_8u16u", NUXS_VV0(nuxsAdd_8u16u),
                               [](T a, T b, int) { return Nux16u(Wide(a) + b); }, false, {39}, kUnscaled);
    // Two 16u values can add up to 131070, so the sum is formed in Wide and then clamped to 65535.
    checkVectors<Nux16u, Nux16u, Nux16u>("Add_16u", NUXS_VV0(nuxsAdd_16u),
                                         [](Nux16u a, Nux16u b, int) { return saturateRef<Nux16u>(Wide(a) + b); },
                                         false, {23}, kUnscaled);
}

// Every pair of 8u values at every scale factor that matters, through the
// block route; and every constant against every element value.
TEST(IntAddSub8u, ExhaustiveOverValuesAndScaleFactors) {
    // The two extremes catch code that negates or offsets sf without care: -INT_MIN does not fit
    // an int.
    std::vector<int> sfs = {INT_MIN, INT_MAX};
    // The range runs past both ends of the useful factors. From sf 10 up every 8u sum rounds to 0,
    // and from sf -8 down every nonzero positive result saturates at 255.
    for (int sf = -9; sf <= 11; ++sf) sfs.push_back(sf);
    // The assertion wrapper is needed because a fatal failure inside a helper leaves just that
    // helper; without it the test would go on to the next sweep.
    ASSERT_NO_FATAL_FAILURE(expectEvery8uPair(nuxsAdd_8u_Sfs, sfs, sumRef<Nux8u>, 0, 0, 3));
    ASSERT_NO_FATAL_FAILURE(expectEvery8uPair(nuxsSub_8u_Sfs, sfs, diffRef<Nux8u>, 0, 0, 3));
    for (COp op : {COp::Add, COp::Sub, COp::Rev}) {
        // The conditional yields one pointer type, so the three functions must keep the same
        // signature.
        const auto fn = op == COp::Add ? nuxsAddC_8u_Sfs : op == COp::Sub ? nuxsSubC_8u_Sfs : nuxsSubCRev_8u_Sfs;
        // The lambda binds op, since the helper calls its reference with an element, a constant
        // and a scale factor.
        ASSERT_NO_FATAL_FAILURE(expectEvery8uConstant(
            fn, sfs, [op](Nux8u x, Nux8u v, int sf) { return constRef<Nux8u>(x, v, sf, op); }, 1));
    }
}

// The expected values here are written out by hand, so these cases do not depend on the reference
// functions and would expose an error shared by a reference and the library.
TEST(IntAddSub8u, EdgeCases) {
    using T = Nux8u;
    // The fields are int and are cast to T at the call. Among the sum rows, 255 + 255 at sf 9 is
    // 510 / 512, hence 1; 128 + 128 is exactly one half and goes to the even 0; 255 + 129 = 384
    // gives 0.75, hence 1. At sf -7, a sum of 1 becomes 128 but a sum of 2 becomes 256 and clamps
    // to 255.
    struct Row { int a, b, sf, want; };
    // nuxsAdd_8u_Sfs(pSrc1 = a, pSrc2 = b)
    for (Row r : std::initializer_list<Row>{{200, 100, 0, 255}, {1, 0, 1, 0},     {1, 2, 1, 2},     {255, 255, 1, 255},
                                            {255, 255, 9, 1},   {128, 128, 9, 0}, {255, 129, 9, 1}, {255, 255, 10, 0},
                                            {1, 0, -7, 128},    {1, 1, -7, 255},  {0, 0, -8, 0},    {0, 1, -8, 255}})
        expectVectors<T, T, T>("Add_8u_Sfs", NUXS_VV(nuxsAdd_8u_Sfs), false, T(r.a), T(r.b), r.sf, T(r.want));
    // nuxsSub_8u_Sfs(pSrc1 = a, pSrc2 = b) = b - a
    for (Row r : std::initializer_list<Row>{{20, 10, 0, 0}, {2, 7, 1, 2}, {1, 4, 1, 2}, {0, 255, 8, 1}, {0, 128, 8, 0},
                                            {0, 255, 9, 0}})
        expectVectors<T, T, T>("Sub_8u_Sfs", NUXS_VV(nuxsSub_8u_Sfs), false, T(r.a), T(r.b), r.sf, T(r.want));
    // Constant forms: (element, val, sf, want)
    expectConst<T, T, T>("AddC_8u_ISfs", NUXS_CI(nuxsAddC_8u_ISfs), true, T(77), T(0), 0, T(77));
    expectConst<T, T, T>("AddC_8u_Sfs", NUXS_CV(nuxsAddC_8u_Sfs), false, T(77), T(0), 0, T(77));
    // With val 5 the sum is at least 5, and 5 * 256 is already past 255, so every element must
    // saturate, zero included.
    for (int x : {0, 1, 200})
        expectConst<T, T, T>("AddC_8u_Sfs", NUXS_CV(nuxsAddC_8u_Sfs), false, T(x), T(5), -8, T(255));
    // With val 0 adding and subtracting agree, so one row serves both forms. Zero has to stay 0 at
    // sf -8, while any other element saturates.
    for (Row r : std::initializer_list<Row>{{0, 0, -8, 0}, {1, 0, -8, 255}, {200, 0, -8, 255}}) {
        expectConst<T, T, T>("AddC_8u_Sfs", NUXS_CV(nuxsAddC_8u_Sfs), false, T(r.a), T(r.b), r.sf, T(r.want));
        expectConst<T, T, T>("SubC_8u_ISfs", NUXS_CI(nuxsSubC_8u_ISfs), true, T(r.a), T(r.b), r.sf, T(r.want));
    }
    // Element equal to val is the turning point at sf -8: 3 - 3 stays 0, whereas 4 - 3 = 1 becomes
    // 256 and clamps to 255 in the next call.
    expectConst<T, T, T>("SubC_8u_ISfs", NUXS_CI(nuxsSubC_8u_ISfs), true, T(3), T(3), -8, T(0));
    expectConst<T, T, T>("SubC_8u_ISfs", NUXS_CI(nuxsSubC_8u_ISfs), true, T(4), T(3), -8, T(255));
    // Here 0 - x is never positive, so the unsigned result is 0 whichever way it is scaled.
    for (int sf : {-20, -8, 0, 1, 5, 9})
        for (int x : {0, 7, 255})
            expectConst<T, T, T>("SubCRev_8u_Sfs", NUXS_CV(nuxsSubCRev_8u_Sfs), false, T(x), T(0), sf, T(0));
    expectConst<T, T, T>("SubCRev_8u_Sfs", NUXS_CV(nuxsSubCRev_8u_Sfs), false, T(3), T(10), 0, T(7));
    // 10 - 12 = -2 must clamp to 0; wrapping would give 254.
    expectConst<T, T, T>("SubCRev_8u_Sfs", NUXS_CV(nuxsSubCRev_8u_Sfs), false, T(12), T(10), 0, T(0));
    // The differences 200 and 1 are both positive, and even 1 * 256 exceeds 255.
    for (int x : {0, 199})
        expectConst<T, T, T>("SubCRev_8u_Sfs", NUXS_CV(nuxsSubCRev_8u_Sfs), false, T(x), T(200), -8, T(255));
    // The difference is 0 for element 200 and -55 for 255. Both must give 0, so the clamp has to
    // respect the sign before scaling up.
    for (int x : {200, 255})
        expectConst<T, T, T>("SubCRev_8u_Sfs", NUXS_CV(nuxsSubCRev_8u_Sfs), false, T(x), T(200), -8, T(0));
    // 510 shows that the inputs are widened before the addition; an 8-bit saturating sum would
    // stop at 255.
    expectVectors<T, T, Nux16u>("Add_8u16u", NUXS_VV0(nuxsAdd_8u16u), false, T(255), T(255), 0, Nux16u(510));
    expectVectors<Nux16u, Nux16u, Nux16u>("Add_16u", NUXS_VV0(nuxsAdd_16u), false, 65535, 1, 0, 65535);
    // 60000 lies above the signed 16-bit maximum, so saturation must be the unsigned one and leave
    // this sum alone.
    expectVectors<Nux16u, Nux16u, Nux16u>("Add_16u", NUXS_VV0(nuxsAdd_16u), false, 40000, 20000, 0, 60000);
}

// ---- 16s and 16sc -----------------------------------------------------------------------------
TEST(IntAddSub16s, EveryExportAgainstTheReference) {
    using T = Nux16s;
    using C = Nux16sc;
    // Sums and differences share these limits because their extremes nearly coincide: -65536 to
    // 65534 and -65535 to 65535. Either extreme still rounds to 1 or -1 at sf 16 and to 0 at sf
    // 17. At sf -15, -1 becomes exactly -32768, but 1 becomes 32768 and has to clamp.
    const auto sfs = scaleFactors(16, -15);
    // The type is fixed here, so sumRef<T> can be passed as a plain function, without the kSum
    // wrapper.
    checkVectors<T, T, T>("Add_16s", NUXS_VV0(nuxsAdd_16s), sumRef<T>, false, {15, 23}, kUnscaled);
    checkVectors<T, T, T>("Add_16s_I", NUXS_VI0(nuxsAdd_16s_I), sumRef<T>, true, {15, 23}, kUnscaled);
    checkVectors<T, T, T>("Sub_16s", NUXS_VV0(nuxsSub_16s), diffRef<T>, false, {15, 23}, kUnscaled);
    checkVectors<T, T, T>("Sub_16s_I", NUXS_VI0(nuxsSub_16s_I), diffRef<T>, true, {15, 23}, kUnscaled);
    NUXS_CHECK_SCALED_VECTORS(T, 16s, sfs, sfs, 15, 23);

    NUXS_CHECK_SCALED_VECTORS(C, 16sc, sfs, sfs, 8, 12);

    // -32768 is included because it has no 16-bit negation: a SubC built as AddC of -val would go
    // wrong on it.
    const std::vector<T> vals = {0, 1, -1, 2, 3, -3, 1000, -32768, 32767, 12345};
    checkConst<T, T, T>("AddC_16s_I", NUXS_CI0(nuxsAddC_16s_I), kAddC, true, {15, 23}, kUnscaled, vals);
    checkConst<T, T, T>("SubC_16s_I", NUXS_CI0(nuxsSubC_16s_I), kSubC, true, {15, 23}, kUnscaled, vals);
    NUXS_CHECK_SCALED_CONSTS(T, 16s, sfs, sfs, vals, 15, 23);

    // Most constants have unequal parts, so using one part for both, or swapping them, changes the
    // result.
    const std::vector<C> cvals = {{0, 0}, {1, -1}, {-32768, 32767}, {3, 0}, {0, -32768}, {-5, 7}, {32767, 32767}};
    NUXS_CHECK_SCALED_CONSTS(C, 16sc, sfs, sfs, cvals, 7, 11);
}

// A dense grid of 16s values (the ends of the range, zero, powers of two and
// their neighbours, and a sweep) against itself at every scale factor in and
// around the cases.
std::vector<Nux16s> grid16s() {
    // The set removes the overlaps between the three groups below, which would otherwise repeat
    // whole rows of pairs, since the test squares the grid.
    std::set<int> s;
    // 257 * 255 = 65535, so this step visits 256 values and lands exactly on both -32768 and
    // 32767.
    for (int v = -32768; v <= 32767; v += 257) s.insert(v);
    // The clamp is needed at the top: 2^15 and 2^15 + 1 are outside the positive range and fold
    // onto 32767, and -(2^15 + 1) folds onto -32768.
    for (int p = 0; p <= 15; ++p)
        for (int d = -1; d <= 1; ++d)
            for (int sign : {-1, 1}) s.insert(std::clamp(sign * ((1 << p) + d), -32768, 32767));
    for (int v : {-32768, -32767, -32766, 32765, 32766, 32767, 0}) s.insert(v);
    // The iterator pair converts each int to Nux16s. No value changes, because the sweep, the
    // clamp and the listed ends all stay within 16 bits.
    return {s.begin(), s.end()};
}

// One call covers all pairs at a given scale factor. The sweep alone puts 256 values in the grid,
// so each call handles at least 65536 elements and mostly exercises the long-vector path rather
// than the tails.
TEST(IntAddSub16s, DenseGridAtEveryScaleFactor) {
    const auto g = grid16s();
    const std::size_t n = g.size() * g.size();
    Buffer<Nux16s> a(n, 0), b(n, 0), d(n, 0);
    // Remainder and quotient together enumerate every ordered pair once: with a grid of size s,
    // index s + 2 holds a = g[2] and b = g[1]. Order matters for the subtraction.
    for (std::size_t i = 0; i < n; ++i) a.set(i, g[i % g.size()]), b.set(i, g[i / g.size()]);
    std::vector<int> sfs = {INT_MIN, -40, INT_MAX, 40};
    // The range steps over both edges: sf 16 is the last at which a sum can be nonzero, and from
    // sf -15 down every nonzero sum ends at a limit.
    for (int sf = -17; sf <= 18; ++sf) sfs.push_back(sf);
    for (int sf : sfs) {
        // Both calls write the same d, so the sums must be compared before the subtraction
        // overwrites them. The sources stay unchanged for the next scale factor.
        ASSERT_EQ(nuxsAdd_16s_Sfs(a.data(), b.data(), d.data(), int(n), sf), nuxStsNoErr);
        for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(d.get(i), sumRef<Nux16s>(a.get(i), b.get(i), sf)) << i << " sf " << sf;
        ASSERT_EQ(nuxsSub_16s_Sfs(a.data(), b.data(), d.data(), int(n), sf), nuxStsNoErr);
        for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(d.get(i), diffRef<Nux16s>(a.get(i), b.get(i), sf)) << i << " sf " << sf;
    }
    // Checking once at the end is enough, as damage to a guard by an earlier call would remain.
    EXPECT_TRUE(d.guardsIntact());
}

TEST(IntAddSub16s, EdgeCases) {
    using T = Nux16s;
    using C = Nux16sc;
    // The rows fix rounding to the even neighbour on both signs: 1 / 2 gives 0, 3 / 2 gives 2 and
    // -3 / 2 gives -2. At sf 16, 16384 + 16384 is exactly one half and gives 0, while one more
    // gives 1. At INT_MIN, 7 - 3 = 4 saturates upwards but 0 stays 0.
    struct Row { int a, b, sf, want; };
    // nuxsAdd_16s_Sfs(pSrc1 = a, pSrc2 = b)
    for (Row r : std::initializer_list<Row>{
             {32767, 1, 0, 32767},     {-32768, -1, 0, -32768},  {100, -100, 0, 0},        {1, 0, 1, 0},
             {3, 0, 1, 2},             {-1, 0, 1, 0},            {-3, 0, 1, -2},           {-32768, -32768, 1, -32768},
             {32767, 32767, 1, 32767}, {16384, 16384, 16, 0},    {-16384, -16384, 16, 0},  {16384, 16385, 16, 1},
             {-16384, -16385, 16, -1}, {32767, 32767, 16, 1},    {-32768, -32768, 16, -1}, {32767, 32767, 17, 0},
             {-32768, -32768, 40, 0},  {5, 5, INT_MAX, 0},       {1, 0, -15, 32767},       {-1, 0, -15, -32768},
             {0, 0, -15, 0},           {-32768, -32768, -15, -32768}, {1, 0, -16, 32767},  {-1, 0, -100, -32768},
             {0, 0, INT_MIN, 0},       {7, -3, INT_MIN, 32767}}) {
        expectVectors<T, T, T>("Add_16s_Sfs", NUXS_VV(nuxsAdd_16s_Sfs), false, T(r.a), T(r.b), r.sf, T(r.want));
        // The in-place form can reuse the row unchanged because addition does not depend on which
        // operand is overwritten.
        expectVectors<T, T, T>("Add_16s_ISfs", NUXS_VI(nuxsAdd_16s_ISfs), true, T(r.a), T(r.b), r.sf, T(r.want));
    }
    // nuxsSub_16s(pSrc1 = a, pSrc2 = b) = b - a
    expectVectors<T, T, T>("Sub_16s", NUXS_VV0(nuxsSub_16s), false, T(-32768), T(0), 0, T(32767));
    // -32768 - 1 = -32769 must clamp rather than wrap to 32767.
    expectVectors<T, T, T>("Sub_16s", NUXS_VV0(nuxsSub_16s), false, T(1), T(-32768), 0, T(-32768));
    // 32767 + 32768 = 65535 halves to 32767.5, which rounds to the even 32768 and then clamps.
    // Rounding therefore comes before saturation.
    expectVectors<T, T, T>("Sub_16s_Sfs", NUXS_VV(nuxsSub_16s_Sfs), false, T(-32768), T(32767), 1, T(32767));
    // 16sc: parts never mix.
    expectVectors<C, C, C>("Add_16sc_Sfs", NUXS_VV(nuxsAdd_16sc_Sfs), false, C{32767, -32768}, C{1, -1}, 0,
                           C{32767, -32768});
    // Each part is its own tie: 3 / 2 rounds up to 2, 1 / 2 rounds down to 0.
    expectVectors<C, C, C>("Add_16sc_Sfs", NUXS_VV(nuxsAdd_16sc_Sfs), false, C{3, 1}, C{0, 0}, 1, C{2, 0});
    // From sf 17 on even the extremes vanish: -65536 / 2^17 is exactly -0.5 and goes to 0. The
    // larger factors catch shift counts that are reduced modulo the word size, where 40 would act
    // as 8.
    for (int sf : {17, 40, INT_MAX}) {
        expectVectors<C, C, C>("Add_16sc_ISfs", NUXS_VI(nuxsAdd_16sc_ISfs), true, C{-32768, 32767}, C{-32768, 32767},
                               sf, C{0, 0});
        expectConst<C, C, C>("SubCRev_16sc_Sfs", NUXS_CV(nuxsSubCRev_16sc_Sfs), false, C{-32768, 32767},
                             C{32767, -32768}, sf, C{0, 0});
    }
    // Constants: (element, val, sf, want)
    expectConst<T, T, T>("AddC_16s_I", NUXS_CI0(nuxsAddC_16s_I), true, T(-123), T(0), 0, T(-123));
    // Dividing by 8 gives 1.5, 2.5 and -1.5; the first two meet at 2, which tells rounding to even
    // from rounding half up.
    for (Row r : std::initializer_list<Row>{{12, 0, 3, 2}, {20, 0, 3, 2}, {-12, 0, 3, -2}})
        expectConst<T, T, T>("AddC_16s_ISfs", NUXS_CI(nuxsAddC_16s_ISfs), true, T(r.a), T(r.b), r.sf, T(r.want));
    expectConst<T, T, T>("AddC_16s_Sfs", NUXS_CV(nuxsAddC_16s_Sfs), false, T(-7), T(0), 0, T(-7));
    expectConst<T, T, T>("SubC_16s_Sfs", NUXS_CV(nuxsSubC_16s_Sfs), false, T(-7), T(0), 0, T(-7));
    // A constant of 0 turns SubCRev into negation. The negative of -32768 is 32768, so it must
    // clamp to 32767.
    expectConst<T, T, T>("SubCRev_16s_ISfs", NUXS_CI(nuxsSubCRev_16s_ISfs), true, T(-32768), T(0), 0, T(32767));
    expectConst<T, T, T>("SubCRev_16s_ISfs", NUXS_CI(nuxsSubCRev_16s_ISfs), true, T(5), T(0), 0, T(-5));
    // Subtracting -32768 adds 32768, which a 16-bit negation of the constant would get wrong. For
    // element 1 at sf 1, 32769 / 2 = 16384.5 goes to the even 16384; for element 32767, 65535 / 2
    // rounds to 32768 and clamps.
    for (Row r : std::initializer_list<Row>{{0, -32768, 0, 32767}, {-1, -32768, 0, 32767}, {-32768, -32768, 0, 0},
                                            {32767, -32768, 1, 32767}, {1, -32768, 1, 16384}})
        expectConst<T, T, T>("SubC_16s_Sfs", NUXS_CV(nuxsSubC_16s_Sfs), false, T(r.a), T(r.b), r.sf, T(r.want));
    // Sums of 12 and -3 go to opposite limits, while 3 - 3 = 0 must remain 0 even at INT_MIN.
    for (Row r : std::initializer_list<Row>{{5, 7, -16, 32767}, {-5, 2, -16, -32768}, {3, -3, INT_MIN, 0}})
        expectConst<T, T, T>("AddC_16s_Sfs", NUXS_CV(nuxsAddC_16s_Sfs), false, T(r.a), T(r.b), r.sf, T(r.want));
    expectConst<C, C, C>("AddC_16sc_Sfs", NUXS_CV(nuxsAddC_16sc_Sfs), false, C{0, 0}, C{1, -1}, 0, C{1, -1});
    // The parts overflow in opposite directions, 32768 and -32769, so each needs its own clamp.
    expectConst<C, C, C>("AddC_16sc_Sfs", NUXS_CV(nuxsAddC_16sc_Sfs), false, C{32767, -32768}, C{1, -1}, 0,
                         C{32767, -32768});
    // The parts are 7 / 2 = 3.5, which goes to the even 4, and -14 / 2 = -7 exactly.
    expectConst<C, C, C>("SubCRev_16sc_Sfs", NUXS_CV(nuxsSubCRev_16sc_Sfs), false, C{3, 4}, C{10, -10}, 1, C{4, -7});
    // -4 - (-4) = 0 has to stay 0 beside a part that saturates.
    expectConst<C, C, C>("SubC_16sc_ISfs", NUXS_CI(nuxsSubC_16sc_ISfs), true, C{3, -4}, C{-3, -4}, -16, C{32767, 0});
}

// ---- 32s and 32sc -----------------------------------------------------------------------------
TEST(IntAddSub32s, EveryExportAgainstTheReference) {
    using T = Nux32s;
    using C = Nux32sc;
    // The lowest sum, -2^32, is -1 at sf 32 and a tie that goes to 0 at sf 33. At sf -30, 1
    // becomes 2^30 and fits, but 2 becomes 2^31 and clamps.
    const auto sfs = scaleFactors(32, -30);
    NUXS_CHECK_SCALED_VECTORS(T, 32s, sfs, sfs, 11);
    NUXS_CHECK_SCALED_VECTORS(C, 32sc, sfs, sfs, 6);
    checkVectors<Nux32u, Nux32u, Nux32u>(
        "Add_32u", NUXS_VV0(nuxsAdd_32u), [](Nux32u a, Nux32u b, int) { return saturateRef<Nux32u>(Wide(a) + b); },
        false, {11}, kUnscaled);

    // 1 << 30 is the constant whose sum with itself, 2^31, is the first value past INT_MAX.
    const std::vector<T> vals = {0, 1, -1, 2, 3, INT_MIN, INT_MAX, 1 << 30, -12345678};
    NUXS_CHECK_SCALED_CONSTS(T, 32s, sfs, sfs, vals, 11);

    const std::vector<C> cvals = {{0, 0}, {INT_MAX, INT_MIN}, {1, -1}, {-3, 2}, {INT_MIN, INT_MIN}, {5, INT_MAX}};
    NUXS_CHECK_SCALED_CONSTS(C, 32sc, sfs, sfs, cvals, 5);
}

// The 32-bit lanes reach the 33-bit result by splitting the operands; ties
// at every right shift, with operands whose low bits carry into the high
// parts and operands whose sum wraps 32 bits.
TEST(IntAddSub32s, TiesAtEveryShift) {
    Rng rng(33);
    const int n = 64;
    Buffer<Nux32s> a(n, 4), b(n, 0), d(n, 0);
    // The loop starts at 1 since a tie needs at least one dropped bit. At sf 32 the tie is an odd
    // multiple of 2^31, beyond what a 32-bit sum can hold with its sign.
    for (int sf = 1; sf <= 32; ++sf)
        for (int rep = 0; rep < 40; ++rep) {
            for (int i = 0; i < n; ++i) {
                // v = (2q + 1) * 2^(sf-1): a tie, split between the operands at random.
                const long long span = sf >= 31 ? 1 : (1ll << (32 - sf)) - 1;
                const long long q = rng.uniformInt<long long>(-span, span);
                // Multiplying rather than shifting keeps negative factors well defined. With sf 3,
                // q = 1 gives v = 12, and 12 / 8 = 1.5 goes to 2; q = 2 gives 20, and 2.5 also
                // goes to 2.
                const long long v = (2 * q + 1) * (1ll << (sf - 1));
                long long x = rng.uniformInt<long long>(INT_MIN, INT_MAX);
                // Computed in 64 bits, so y may fall outside 32 bits when x is drawn on the wrong
                // side of v; the next line then splits v in halves.
                long long y = v - x;
                if (y < INT_MIN || y > INT_MAX) x = v / 2, y = v - x;
                // Some v cannot be split at all: sf 32 with q = 1 gives 3 * 2^31, whose half is
                // above INT_MAX. The pair then becomes zeros, which is no tie but keeps the casts
                // below free of truncation.
                if (x < INT_MIN || x > INT_MAX || y < INT_MIN || y > INT_MAX) x = 0, y = 0;
                a.set(i, Nux32s(x)), b.set(i, Nux32s(y));
            }
            ASSERT_EQ(nuxsAdd_32s_Sfs(a.data(), b.data(), d.data(), n, sf), nuxStsNoErr);
            // The reference reads the buffers and not v, so pairs replaced by zeros are still
            // judged correctly.
            for (int i = 0; i < n; ++i) ASSERT_EQ(d.get(i), sumRef<Nux32s>(a.get(i), b.get(i), sf)) << "sf " << sf;
            // The same pairs as differences b - (-a).
            for (int i = 0; i < n; ++i) a.set(i, a.get(i) == INT_MIN ? 0 : -a.get(i));
            // With a negated, b - a equals the earlier sum, so the ties carry over to the
            // subtraction. An a of INT_MIN was replaced by 0, because its negative does not fit,
            // and its difference is simply b.
            ASSERT_EQ(nuxsSub_32s_Sfs(a.data(), b.data(), d.data(), n, sf), nuxStsNoErr);
            for (int i = 0; i < n; ++i) ASSERT_EQ(d.get(i), diffRef<Nux32s>(a.get(i), b.get(i), sf)) << "sf " << sf;
        }
}

TEST(IntAddSub32s, EdgeCases) {
    using T = Nux32s;
    using C = Nux32sc;
    // INT_MAX twice sums to 2^32 - 2. At sf 1 that is INT_MAX exactly; at sf 2 it is 2^30 - 0.5, a
    // tie that goes to the even 2^30; at sf 32 it rounds to 1, and at sf 33 it falls just short of
    // one half and gives 0.
    struct Row { T a, b; int sf; T want; };
    // nuxsAdd_32s_Sfs(pSrc1 = a, pSrc2 = b)
    for (Row r : std::initializer_list<Row>{
             {INT_MAX, INT_MAX, 0, INT_MAX}, {INT_MAX, INT_MAX, 1, INT_MAX}, {INT_MAX, INT_MAX, 2, 1 << 30},
             {INT_MAX, INT_MAX, 31, 2},      {INT_MAX, INT_MAX, 32, 1},      {INT_MAX, INT_MAX, 33, 0},
             {INT_MIN, INT_MIN, 0, INT_MIN}, {INT_MIN, INT_MIN, 1, INT_MIN}, {INT_MIN, INT_MIN, 32, -1},
             {INT_MIN, INT_MIN, 33, 0},      {1, 0, 1, 0},                   {3, 0, 1, 2},
             {-1, 0, 1, 0},                  {-3, 0, 1, -2},                 {2, 0, 2, 0},
             {6, 0, 2, 2},                   {10, 0, 2, 2},                  {-2, 0, 2, 0},
             {-6, 0, 2, -2},                 {5, 0, 3, 1},                   {-5, 0, 3, -1},
             {1 << 30, 0, -1, INT_MAX},      {-(1 << 30), 0, -1, INT_MIN},   {-(1 << 30), -1, -1, INT_MIN},
             {1, 0, -30, 1 << 30},           {2, 0, -30, INT_MAX},           {-2, 0, -30, INT_MIN},
             {-3, 0, -30, INT_MIN},          {1, -1, -31, 0},                {1, 0, -32, INT_MAX},
             {-1, 0, -(1 << 20), INT_MIN},   {INT_MAX, 1, 0, INT_MAX},       {INT_MIN, -1, 0, INT_MIN},
             {7, 8, 1 << 20, 0}}) {
        expectVectors<T, T, T>("Add_32s_Sfs", NUXS_VV(nuxsAdd_32s_Sfs), false, r.a, r.b, r.sf, r.want);
        expectVectors<T, T, T>("Add_32s_ISfs", NUXS_VI(nuxsAdd_32s_ISfs), true, r.a, r.b, r.sf, r.want);
    }
    // nuxsSub_32s_Sfs(pSrc1 = a, pSrc2 = b) = b - a
    for (Row r : std::initializer_list<Row>{{INT_MIN, INT_MAX, 0, INT_MAX},
                                            {INT_MIN, INT_MAX, 1, INT_MAX},
                                            {INT_MIN, INT_MAX, 2, 1 << 30},
                                            {INT_MIN, INT_MAX, 32, 1},
                                            {INT_MIN, INT_MAX, 33, 0},
                                            {INT_MAX, INT_MIN, 0, INT_MIN},
                                            {INT_MAX, INT_MIN, 1, INT_MIN},
                                            {INT_MAX, INT_MIN, 32, -1},
                                            {INT_MIN, 0, 0, INT_MAX},
                                            // 2^32 - 3 halves to a tie below 2^31 - 1: no saturation.
                                            {INT_MIN + 1, INT_MAX - 1, 1, INT_MAX - 1}})
        expectVectors<T, T, T>("Sub_32s_Sfs", NUXS_VV(nuxsSub_32s_Sfs), false, r.a, r.b, r.sf, r.want);
    expectVectors<Nux32u, Nux32u, Nux32u>("Add_32u", NUXS_VV0(nuxsAdd_32u), false, 0xFFFFFFFFu, 0, 0, 0xFFFFFFFFu);
    // This sum lands exactly on the maximum without overflowing. The next pair sums to 2^32, which
    // would wrap to 0 if it were not clamped.
    expectVectors<Nux32u, Nux32u, Nux32u>("Add_32u", NUXS_VV0(nuxsAdd_32u), false, 0xFFFFFFFEu, 1, 0, 0xFFFFFFFFu);
    expectVectors<Nux32u, Nux32u, Nux32u>("Add_32u", NUXS_VV0(nuxsAdd_32u), false, 0x80000000u, 0x80000000u, 0,
                                          0xFFFFFFFFu);
    expectVectors<Nux32u, Nux32u, Nux32u>("Add_32u", NUXS_VV0(nuxsAdd_32u), false, 1, 2, 0, 3);
    // At sf 33 the real parts give (2^32 - 2) / 2^33, just under one half, so 0 is right without
    // any tie. A count taken modulo 32 would act as a shift by 1.
    for (int sf : {33, 1 << 20})
        expectVectors<C, C, C>("Add_32sc_ISfs", NUXS_VI(nuxsAdd_32sc_ISfs), true, C{INT_MAX, -5}, C{INT_MAX, 9}, sf,
                               C{0, 0});

    // Constants: (element, val, sf, want)
    expectConst<T, T, T>("AddC_32s_ISfs", NUXS_CI(nuxsAddC_32s_ISfs), true, 12345, 0, 0, 12345);
    expectConst<T, T, T>("AddC_32s_Sfs", NUXS_CV(nuxsAddC_32s_Sfs), false, -12345, 0, 0, -12345);
    // 5 / 2 and 7 / 2 are neighbouring ties: 2.5 goes down to 2 and, in the next call, 3.5 goes up
    // to 4.
    expectConst<T, T, T>("AddC_32s_Sfs", NUXS_CV(nuxsAddC_32s_Sfs), false, 5, 0, 1, 2);
    expectConst<T, T, T>("AddC_32s_Sfs", NUXS_CV(nuxsAddC_32s_Sfs), false, 7, 0, 1, 4);
    // INT_MAX - INT_MIN = 2^32 - 1 halves to 2^31 - 0.5, rounds to 2^31 and clamps. With INT_MIN +
    // 1 the half is exactly INT_MAX, so the two rows reach the same value with and without
    // saturation.
    for (Row r : std::initializer_list<Row>{{INT_MIN, 0, 0, INT_MAX}, {INT_MAX, 0, 0, -INT_MAX}, {5, 0, 0, -5},
                                            {INT_MIN, INT_MAX, 1, INT_MAX}, {INT_MIN + 1, INT_MAX, 1, INT_MAX},
                                            {0, INT_MAX, 1, 1 << 30}, {-1, INT_MAX, 1, 1 << 30},
                                            {INT_MAX, INT_MAX, 1, 0}})
        expectConst<T, T, T>("SubCRev_32s_Sfs", NUXS_CV(nuxsSubCRev_32s_Sfs), false, r.a, r.b, r.sf, r.want);
    // Subtracting INT_MIN adds 2^31, which has no 32-bit form. Element 0 gives exactly 2^30 at sf
    // 1, and element -1 gives 2^30 - 0.5, a tie that goes to the same even value.
    for (Row r : std::initializer_list<Row>{{INT_MAX, INT_MIN, 1, INT_MAX}, {INT_MAX - 1, INT_MIN, 1, INT_MAX},
                                            {0, INT_MIN, 1, 1 << 30}, {-1, INT_MIN, 1, 1 << 30},
                                            {INT_MIN, INT_MIN, 1, 0}, {INT_MIN, 1, 0, INT_MIN},
                                            {5, 0, -31, INT_MAX}, {-5, 0, -31, INT_MIN}, {0, 0, -31, 0}})
        expectConst<T, T, T>("SubC_32s_Sfs", NUXS_CV(nuxsSubC_32s_Sfs), false, r.a, r.b, r.sf, r.want);
    // The constant decides whether a tie exists: element 1 with val 1 is 2 / 2 = 1 exactly, while
    // elements 0 and 2 give 0.5 and 1.5. With val -1 at sf 2, elements 3, 7 and 11 give 0.5, 1.5
    // and 2.5, hence 0, 2 and 2.
    for (Row r : std::initializer_list<Row>{{0, 1, 1, 0}, {1, 1, 1, 1}, {2, 1, 1, 2}, {-2, 1, 1, 0}, {-4, 1, 1, -2},
                                            {3, -1, 2, 0}, {7, -1, 2, 2}, {11, -1, 2, 2}, {-1, -1, 2, 0},
                                            {INT_MAX, 1, 0, INT_MAX}})
        expectConst<T, T, T>("AddC_32s_Sfs", NUXS_CV(nuxsAddC_32s_Sfs), false, r.a, r.b, r.sf, r.want);
    // The parts overflow by one in opposite directions and clamp to opposite limits.
    expectConst<C, C, C>("AddC_32sc_Sfs", NUXS_CV(nuxsAddC_32sc_Sfs), false, C{1, -1}, C{INT_MAX, INT_MIN}, 0,
                         C{INT_MAX, INT_MIN});
    expectConst<C, C, C>("SubC_32sc_ISfs", NUXS_CI(nuxsSubC_32sc_ISfs), true, C{9, -9}, C{1, 1}, 33, C{0, 0});
}

// ---- argument checks ----------------------------------------------------------------------------
#define ARGS3(fn, T1, T2, T3) [](void* p, void* q, void* r, int len) { return fn((T1*)p, (T2*)q, (T3*)r, len, 0); }
// The NS forms are for functions without a scale factor. No lambda captures anything, so functions
// with different signatures share one void pointer shape for checkArguments.
#define ARGS3NS(fn, T1, T2, T3) [](void* p, void* q, void* r, int len) { return fn((T1*)p, (T2*)q, (T3*)r, len); }
#define ARGS2(fn, T1, T2) [](void* p, void* q, void*, int len) { return fn((T1*)p, (T2*)q, len, 0); }
#define ARGS2NS(fn, T1, T2) [](void* p, void* q, void*, int len) { return fn((T1*)p, (T2*)q, len); }
// V{} passes a zero constant. The destination takes the second pointer slot, so the call site
// declares two pointers.
#define ARGSC(fn, T, V) [](void* p, void* q, void*, int len) { return fn((const T*)p, V{}, (T*)q, len, 0); }
// An in-place constant form has one buffer, taken from the first slot; the other two slots are
// ignored.
#define ARGSCI(fn, T, V) [](void* p, void*, void*, int len) { return fn(V{}, (T*)p, len, 0); }

// The number after each call is how many of the pointer slots the function really uses, and it
// must match the ARGS macro. The last argument is true for the complex two-vector forms, whose
// count is doubled, and false for the others, including the complex constant forms.
TEST(IntAddSub, ArgumentChecks) {
    checkArguments("Add_8u_Sfs", ARGS3(nuxsAdd_8u_Sfs, const Nux8u, const Nux8u, Nux8u), 3, false);
    checkArguments("Sub_8u_ISfs", ARGS2(nuxsSub_8u_ISfs, const Nux8u, Nux8u), 2, false);
    checkArguments("AddC_8u_Sfs", ARGSC(nuxsAddC_8u_Sfs, Nux8u, Nux8u), 2, false);
    checkArguments("SubCRev_8u_ISfs", ARGSCI(nuxsSubCRev_8u_ISfs, Nux8u, Nux8u), 1, false);
    checkArguments("Add_8u16u", ARGS3NS(nuxsAdd_8u16u, const Nux8u, const Nux8u, Nux16u), 3, false);
    checkArguments("Add_16u", ARGS3NS(nuxsAdd_16u, const Nux16u, const Nux16u, Nux16u), 3, false);
    checkArguments("Add_16s", ARGS3NS(nuxsAdd_16s, const Nux16s, const Nux16s, Nux16s), 3, false);
    checkArguments("Sub_16s_I", ARGS2NS(nuxsSub_16s_I, const Nux16s, Nux16s), 2, false);
    checkArguments("Add_16sc_Sfs", ARGS3(nuxsAdd_16sc_Sfs, const Nux16sc, const Nux16sc, Nux16sc), 3, true);
    checkArguments("Sub_16sc_ISfs", ARGS2(nuxsSub_16sc_ISfs, const Nux16sc, Nux16sc), 2, true);
    checkArguments("AddC_16sc_ISfs", ARGSCI(nuxsAddC_16sc_ISfs, Nux16sc, Nux16sc), 1, false);
    checkArguments("SubCRev_16s_Sfs", ARGSC(nuxsSubCRev_16s_Sfs, Nux16s, Nux16s), 2, false);
    checkArguments("Add_32s_Sfs", ARGS3(nuxsAdd_32s_Sfs, const Nux32s, const Nux32s, Nux32s), 3, false);
    checkArguments("Sub_32sc_Sfs", ARGS3(nuxsSub_32sc_Sfs, const Nux32sc, const Nux32sc, Nux32sc), 3, true);
    checkArguments("Add_32sc_ISfs", ARGS2(nuxsAdd_32sc_ISfs, const Nux32sc, Nux32sc), 2, true);
    checkArguments("Add_32u", ARGS3NS(nuxsAdd_32u, const Nux32u, const Nux32u, Nux32u), 3, false);
    checkArguments("SubC_32sc_Sfs", ARGSC(nuxsSubC_32sc_Sfs, Nux32sc, Nux32sc), 2, false);
    checkArguments("AddC_32s_ISfs", ARGSCI(nuxsAddC_32s_ISfs, Nux32s, Nux32s), 1, false);
}

// The complex two-vector forms run their real form over 2 * len values: from
// len = 2^30 on that count is negative there, whatever the buffers.
TEST(IntAddSub, DoubledComplexCountsOutOfRange) {
    // Four elements suffice because each call has to be refused before it touches memory; a call
    // that went ahead would run far past these buffers.
    Buffer<Nux16sc> a(4, 0), d(4, 0);
    Buffer<Nux32sc> b(4, 0), e(4, 0);
    // The patterns must be in place before the calls, since the final check compares against them
    // to show that nothing was written.
    d.fillPattern();
    e.fillPattern();
    // Doubled in 32 bits, 2^30 becomes -2^31 and INT_MAX becomes -2, so the lengths cover both
    // ends of the negative range.
    for (int len : {1 << 30, (1 << 30) + 1, INT_MAX}) {
        EXPECT_EQ(nuxsAdd_16sc_Sfs(a.data(), a.data(), d.data(), len, 0), nuxStsSizeErr);
        EXPECT_EQ(nuxsSub_16sc_ISfs(a.data(), d.data(), len, 3), nuxStsSizeErr);
        // Factors of 40 and -40 show that the size is rejected even where the scaling alone would
        // settle most results.
        EXPECT_EQ(nuxsAdd_32sc_ISfs(b.data(), e.data(), len, 40), nuxStsSizeErr);
        EXPECT_EQ(nuxsSub_32sc_Sfs(b.data(), b.data(), e.data(), len, -40), nuxStsSizeErr);
        // Both arguments are bad here, and the null pointer has to be reported ahead of the size.
        EXPECT_EQ(nuxsAdd_16sc_Sfs(nullptr, a.data(), d.data(), len, 0), nuxStsNullPtrErr);
        EXPECT_EQ(nuxsSub_32sc_ISfs(b.data(), nullptr, len, 0), nuxStsNullPtrErr);
    }
    EXPECT_TRUE(d.untouched() && e.untouched());
}

// Vectors larger than the cache take the streaming stores; in place they must not.
TEST(IntAddSub, LargeVectors) {
    Rng rng(7);
    // The odd length leaves a tail after any even block size. For 32s it makes each vector about
    // 1.2 MB.
    const int n = 300000 + 3;
    {
        // The drawn values are kept outside the buffers, because the in-place call below destroys
        // b and the reference still needs its old contents.
        const auto va = draw<Nux32s>(rng, n), vb = draw<Nux32s>(rng, n);
        Buffer<Nux32s> a(n, 4), b(n, 0), d(n, 0);
        a.assign(va), b.assign(vb);
        for (int sf : {0, 1, 2, 7, -3}) {
            ASSERT_EQ(nuxsAdd_32s_Sfs(a.data(), b.data(), d.data(), n, sf), nuxStsNoErr);
            for (int i = 0; i < n; ++i) ASSERT_EQ(d.get(i), sumRef<Nux32s>(va[i], vb[i], sf));
        }
        // This has to come after the out-of-place loop, which reads b at each scale factor.
        ASSERT_EQ(nuxsSub_32s_ISfs(a.data(), b.data(), n, 1), nuxStsNoErr);
        for (int i = 0; i < n; ++i) ASSERT_EQ(b.get(i), diffRef<Nux32s>(va[i], vb[i], 1));
        EXPECT_TRUE(d.guardsIntact() && b.guardsIntact());
    }
    {
        const auto va = draw<Nux8u>(rng, n), vb = draw<Nux8u>(rng, n);
        Buffer<Nux8u> a(n, 1), b(n, 0);
        Buffer<Nux16u> d(n, 0);
        a.assign(va), b.assign(vb);
        ASSERT_EQ(nuxsAdd_8u16u(a.data(), b.data(), d.data(), n), nuxStsNoErr);
        // The operands are promoted to int, so the expected sum goes up to 510 without wrapping.
        for (int i = 0; i < n; ++i) ASSERT_EQ(d.get(i), va[i] + vb[i]);
        EXPECT_TRUE(d.guardsIntact());
    }
    {
        const auto va = draw<Nux16sc>(rng, n);
        Buffer<Nux16sc> a(n, 0), d(n, 4);
        a.assign(va);
        const Nux16sc val = {-3, 32767};
        // The three factors cover plain saturation, a multiplication by 16, and a factor so large
        // that any nonzero part saturates while zero stays 0.
        for (int sf : {0, -4, -20}) {
            ASSERT_EQ(nuxsAddC_16sc_Sfs(a.data(), val, d.data(), n, sf), nuxStsNoErr);
            // Here the complex reference is called directly, per element, with the part type
            // spelled out.
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE(same(d.get(i), constPartsRef<Nux16sc, Nux16s>(va[i], val, sf, COp::Add))) << i;
        }
        EXPECT_TRUE(d.guardsIntact());
    }
}

}  // namespace
