// Pre-emphasis bit for bit against a single-precision loop; 16s through
// nearbyint under the caller's rounding mode and a clamp.
#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <nuxs.h>

#include "support/buffer.h"
#include "support/fpenv.h"
#include "support/sweep.h"

namespace {

using nuxs::test::Buffer;
using nuxs::test::Rng;

// y[n] = x[n] - val * x[n - 1], each operation rounded to single precision.
std::vector<float> model32f(const std::vector<float>& x, float val) {
    std::vector<float> y(x.size());
    // The sample before the first counts as zero, so with a finite coefficient y[0] equals x[0].
    // An infinite or NaN coefficient makes 0 * val a NaN, and the first output is then NaN too.
    float prev = 0.0f;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Storing the product in a volatile float forces it to be rounded on its own. Without
        // that, the compiler could fuse it with the subtraction or keep extra precision, and the
        // bit comparison would fail.
        volatile float product = val * prev;
        y[i] = x[i] - product;
        // The history is the input sample, not the output y[i], so the filter has no feedback.
        prev = x[i];
    }
    return y;
}

// Under the current rounding mode (fesetround), NaN to 0, saturated by value.
Nux16s to16s(float y) {
    // NaN must be caught first: it fails both range comparisons below and would reach the integer
    // cast, whose result is then undefined.
    if (std::isnan(y)) return 0;
    const double r = std::nearbyint(double(y));
    // The clamp works on the double before the cast, so infinities and huge values saturate
    // instead of overflowing the conversion.
    return Nux16s(r > 32767.0 ? 32767 : r < -32768.0 ? -32768 : r);
}
std::vector<Nux16s> model16s(const std::vector<Nux16s>& x, float val) {
    std::vector<float> f(x.begin(), x.end());
    // The product and the difference are rounded in the current mode as well, so the caller must
    // set the mode before building the model.
    const std::vector<float> y = model32f(f, val);
    std::vector<Nux16s> out;
    for (float v : y) out.push_back(to16s(v));
    return out;
}

// Comparing bytes tells -0.0 from 0.0, which == would not; NaNs match whatever their sign or
// payload.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, 4) == 0 || (std::isnan(a) && std::isnan(b)); }

constexpr float kVals[] = {0.0f, 1.0f, 0.5f, 0.97f, -0.9375f, 2.5f, -3.0f, 1e-3f, 1e30f, -1e38f, 3e38f};

TEST(Preemphasize, Float32EveryLengthOffsetAndCoefficient) {
    Rng rng(21);
    for (int len : nuxs::test::lengthsAcross({8, 16}, 40)) {
        std::vector<float> x = rng.reals<float>(std::size_t(len), -1000.0, 1000.0);
        // Infinity as the previous sample makes element 3 infinite or, for val 0, NaN (0 * inf).
        // The guard keeps index 3 inside the vector.
        if (len > 3) x[2] = std::numeric_limits<float>::infinity(), x[3] = -0.0f;
        for (float val : kVals) {
            const std::vector<float> want = model32f(x, val);
            for (std::size_t off : {0, 4, 8, 12, 1, 6}) {
                // The call overwrites its input, so each offset starts from a new copy of x.
                Buffer<float> io(x, off);
                ASSERT_EQ(nuxsPreemphasize_32f(io.data(), len, val), nuxStsNoErr);
                ASSERT_TRUE(io.guardsIntact()) << "len " << len << " offset " << off;
                for (int i = 0; i < len; ++i)
                    ASSERT_TRUE(sameBits(io.get(std::size_t(i)), want[std::size_t(i)]))
                        << "len " << len << " val " << val << " offset " << off << " element " << i << ": "
                        << io.get(std::size_t(i)) << " want " << want[std::size_t(i)];
            }
        }
    }
}

// Every SSE rounding mode the caller may have set, with the library's
// conversion compared against nearbyint under the same mode.
TEST(Preemphasize, Int16UnderEachRoundingModeSaturatesByValue) {
    Rng rng(23);
    const int modes[] = {FE_TONEAREST, FE_TOWARDZERO, FE_DOWNWARD, FE_UPWARD};
    const float vals[] = {0.0f, 1.0f, 0.5f, 0.97f, -1.5f, 0.3f, 1e6f, -1e10f, 3e38f,
                          std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
    for (int mode : modes) {
        const int saved = std::fegetround();
        ASSERT_EQ(std::fesetround(mode), 0);
        for (int len : nuxs::test::lengthsAcross({8, 16}, 40)) {
            std::vector<Nux16s> x = rng.ints<Nux16s>(std::size_t(len), -32768, 32767);
            // Neighbouring extremes reach both saturation and ties. With val 1, x[2] gives -32768
            // - 32767 = -65535, clamped to -32768. With val -1.5 it gives -32768 + 49150.5 =
            // 16382.5, which becomes 16383 upward and 16382 in the other three modes.
            if (len > 2) x[1] = 32767, x[2] = -32768;
            for (float val : vals) {
                const std::vector<Nux16s> want = model16s(x, val);
                for (std::size_t off : {0, 2, 6, 1}) {
                    Buffer<Nux16s> io(x, off);
                    ASSERT_EQ(nuxsPreemphasize_16s(io.data(), len, val), nuxStsNoErr);
                    ASSERT_TRUE(io.guardsIntact());
                    for (int i = 0; i < len; ++i)
                        ASSERT_EQ(io.get(std::size_t(i)), want[std::size_t(i)])
                            << "mode " << mode << " len " << len << " val " << val << " offset " << off << " element " << i;
                }
            }
        }
        std::fesetround(saved);
    }
}

TEST(Preemphasize, DescribedExamples) {
    // The expected values assume round-to-nearest-even: 3 - 1.5 = 1.5 and 5 - 2.5 = 2.5 both
    // become 2. In the infinity row, 9 - inf * 0 is NaN and gives 0, then 1 - inf * 9 is -inf and
    // gives -32768.
    struct Row {
        std::vector<Nux16s> in;
        float val;
        std::vector<Nux16s> out;
    } rows[] = {
        {{32767, -32768}, 1.0f, {32767, -32768}},
        {{-32768, 32767}, 1.0f, {-32768, 32767}},
        {{3, 3}, 0.5f, {3, 2}},
        {{5, 5}, 0.5f, {5, 2}},
        {{100, 7, -9}, 0.0f, {100, 7, -9}},
        {{1, 2, 4, 7}, 1.0f, {1, 1, 2, 3}},
        {{-2, 1, 1}, 1e30f, {-2, 32767, -32768}},
        {{1, 1}, std::numeric_limits<float>::quiet_NaN(), {0, 0}},
        {{9, 1}, std::numeric_limits<float>::infinity(), {0, -32768}},
    };
    for (const Row& r : rows) {
        std::vector<Nux16s> io = r.in;
        ASSERT_EQ(nuxsPreemphasize_16s(io.data(), int(io.size()), r.val), nuxStsNoErr);
        EXPECT_EQ(io, r.out) << "val " << r.val;
    }
    float one = 42.5f;
    ASSERT_EQ(nuxsPreemphasize_32f(&one, 1, -7.25f), nuxStsNoErr);
    EXPECT_EQ(one, 42.5f);
}

TEST(Preemphasize, ArgumentErrorsAndTheCallersControls) {
    Buffer<Nux16s> s(8);
    Buffer<Nux32f> f(8);
    s.fillPattern();
    f.fillPattern();
    // Length 0 with a null pointer still expects the pointer error, so the pointer check takes
    // precedence over the length check.
    for (int len : {8, 0}) {
        EXPECT_EQ(nuxsPreemphasize_16s(nullptr, len, 1.0f), nuxStsNullPtrErr);
        EXPECT_EQ(nuxsPreemphasize_32f(nullptr, len, 1.0f), nuxStsNullPtrErr);
    }
    for (int len : {0, -1, INT_MIN}) {
        EXPECT_EQ(nuxsPreemphasize_16s(s.data(), len, 1.0f), nuxStsSizeErr);
        EXPECT_EQ(nuxsPreemphasize_32f(f.data(), len, 1.0f), nuxStsSizeErr);
    }
    EXPECT_TRUE(s.untouched() && f.untouched());
    // The rounding mode stays the caller's.
    std::vector<Nux16s> v(37, 1234);
    std::vector<Nux32f> w(37, 1.5f);
    nuxs::test::expectFpControlPreserved([&] {
        // 1234 - 0.3 * 1234 is about 863.8, so the 16-bit call really has to round here.
        EXPECT_EQ(nuxsPreemphasize_16s(v.data(), 37, 0.3f), nuxStsNoErr);
        EXPECT_EQ(nuxsPreemphasize_32f(w.data(), 37, 0.3f), nuxStsNoErr);
    });
}

}  // namespace
