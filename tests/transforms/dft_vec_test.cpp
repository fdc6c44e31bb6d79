// The complex vectors of the DFT engines on known lanes: every operation of
// the wide and the narrow form gives the scalar formula's bits, and the
// loads and stores move the lanes they name.
#include <gtest/gtest.h>

#include <cstring>

#include "transforms/kernels/dft_vec.h"

namespace nuxs::test::dft {
namespace {

using nuxs::dft::Cv;

template <class T>
struct C2 {
    T re, im;
};

// The lanes of v as complex values.
template <class T, int W>
std::vector<C2<T>> lanes(Cv<T, W> v) {
    // Four values hold the two lanes of the widest form tested; a wider W needs a larger array
    // here and in checkOps.
    T out[4] = {};
    v.store(out);
    std::vector<C2<T>> r(W);
    for (int l = 0; l < W; ++l) r[l] = {out[2 * l], out[2 * l + 1]};
    return r;
}

template <class T, int W>
void checkOps() {
    // Lane l is the pair at 2l and 2l + 1, so W = 1 uses only the first pair. Values such as 0.1
    // and 0.3 are inexact in binary, which lets differences in rounding show.
    const T a[4] = {T(1.5), T(-2.25), T(0.1), T(3)}, b[4] = {T(-0.7), T(0.3), T(2.5), T(-1.125)};
    const Cv<T, W> x = Cv<T, W>::load(a), y = Cv<T, W>::load(b);
    auto same = [](std::vector<C2<T>> got, auto f) {
        for (int l = 0; l < W; ++l) {
            const C2<T> want = f(l);
            // Comparing bytes also tells -0 from +0, which EXPECT_EQ on the values would accept as
            // equal.
            EXPECT_EQ(std::memcmp(&got[l].re, &want.re, sizeof(T)), 0) << "lane " << l;
            EXPECT_EQ(std::memcmp(&got[l].im, &want.im, sizeof(T)), 0) << "lane " << l;
        }
    };
    auto A = [&](int l) { return C2<T>{a[2 * l], a[2 * l + 1]}; };
    auto B = [&](int l) { return C2<T>{b[2 * l], b[2 * l + 1]}; };
    same(lanes(x + y), [&](int l) { return C2<T>{A(l).re + B(l).re, A(l).im + B(l).im}; });
    same(lanes(x - y), [&](int l) { return C2<T>{A(l).re - B(l).re, A(l).im - B(l).im}; });
    same(lanes(x * T(0.3)), [&](int l) { return C2<T>{A(l).re * T(0.3), A(l).im * T(0.3)}; });
    same(lanes(x.conj()), [&](int l) { return C2<T>{A(l).re, -A(l).im}; });
    // Adds i * y, and i(c + di) = -d + ci: lane 0 gives 1.5 - 0.3 and -2.25 + (-0.7).
    same(lanes(nuxs::dft::addI(x, y)), [&](int l) { return C2<T>{A(l).re - B(l).im, A(l).im + B(l).re}; });
    same(lanes(nuxs::dft::subI(x, y)), [&](int l) { return C2<T>{A(l).re + B(l).im, A(l).im - B(l).re}; });
    // Each product is rounded before the sum; a fused multiply-add on one side only could change
    // the last bit.
    same(lanes(nuxs::dft::cmul(x, y)), [&](int l) {
        return C2<T>{A(l).re * B(l).re - A(l).im * B(l).im, A(l).im * B(l).re + A(l).re * B(l).im};
    });
    same(lanes(nuxs::dft::cmulConj(x, y)), [&](int l) {
        return C2<T>{A(l).re * B(l).re + A(l).im * B(l).im, A(l).im * B(l).re - A(l).re * B(l).im};
    });
    // Gathers, scatters, splats and the split forms at odd offsets.
    T mem[12];
    // All values differ, so a lane read from a wrong index shows.
    for (int i = 0; i < 12; ++i) mem[i] = T(i + 1);
    same(lanes(Cv<T, W>::gather(mem + 1, mem + 7)), [&](int l) { return C2<T>{mem[1 + 6 * l], mem[2 + 6 * l]}; });
    same(lanes(Cv<T, W>::splat(mem + 3)), [&](int) { return C2<T>{mem[3], mem[4]}; });
    // One index serves both halves: lane 0 takes mem[1] and mem[7], lane 1 takes mem[4] and
    // mem[10].
    same(lanes(Cv<T, W>::gatherSplit(mem, mem + 6, 1, 4)), [&](int l) {
        return C2<T>{mem[l ? 4 : 1], mem[6 + (l ? 4 : 1)]};
    });
    same(lanes(x.reversed()), [&](int l) { return A(W - 1 - l); });
    T out[12];
    // No input lane holds -9, so a slot that still reads -9 was not overwritten.
    for (T& v : out) v = T(-9);
    x.scatter(out + 1, out + 7);
    for (int l = 0; l < W; ++l) {
        EXPECT_EQ(out[1 + 6 * l], A(l).re);
        EXPECT_EQ(out[2 + 6 * l], A(l).im);
    }
    EXPECT_EQ(out[0], T(-9));
    EXPECT_EQ(out[1 + 2 * W], T(-9)) << "nothing past the lanes";
    // Refilled so that values left by the scatter cannot satisfy the checks below.
    for (T& v : out) v = T(-9);
    x.storeSplit(out, out + 6, 1);
    for (int l = 0; l < W; ++l) {
        EXPECT_EQ(out[1 + l], A(l).re);
        EXPECT_EQ(out[7 + l], A(l).im);
    }
    // The slot after each run: out[3] and out[9] for W = 2.
    EXPECT_EQ(out[1 + W], T(-9));
    EXPECT_EQ(out[7 + W], T(-9));
}

TEST(DftVectors, EveryOperationGivesTheScalarFormulaOnEveryLane) {
    checkOps<float, 2>();
    checkOps<float, 1>();
    checkOps<double, 1>();
}

}  // namespace
}  // namespace nuxs::test::dft
