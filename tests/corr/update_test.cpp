// Averaging updates: checks, every path against an exact integer model
// where the values stay within the path's precision, the saturation and
// shift cases, splitting a stream into calls, and a single-precision power
// update that meets infinities of both signs.
#include <climits>

#include "corr_test.h"
#include "support/stream_cut.h"

namespace nuxs::test::corr {
namespace {

using Update = NuxStatus (*)(const Nux16s*, int, Nux32s*, int, Nux16s, int);

struct Form {
    const char* name;
    Update fn;
    bool power;
};
const Form kForms[] = {{"Linear", nuxsUpdateLinear_16s32s_I, false}, {"Power", nuxsUpdatePower_16s32s_I, true}};

// The path a call takes: single precision or not, and the general linear path.
struct Path {
    bool single, general;
};
Path pathOf(bool power, int alpha, int hint) {
    if (power) return {hint == 1, false};
    if (alpha < -180 || alpha > 181) return {false, true};
    return {hint == 1 && alpha >= -6 && alpha <= 8, false};
}

long long termOf(bool power, Nux16s x, int shift) {
    const int s = std::clamp(shift, 0, power ? 31 : 15);
    return power ? (long long)x * x >> s : (long long)x >> s;
}

// y <- alpha y + (1 - alpha) t in long double (exact for integers below
// 2^64), with an envelope of every intermediate value of any grouping of
// up to eight steps (alpha^len at most): below 2^24 (2^53) the single (double) path is exact.
struct Model {
    ld value;
    ld envelope;
};
Model model(bool power, const std::vector<Nux16s>& x, ld y, int shift, int alpha) {
    const ld a = alpha, c0 = 1.0L - alpha,
             grow = std::pow(std::max(ld(1), std::fabs(a)), std::min<int>(8, int(x.size())));
    ld maxY = std::fabs(y), maxT = 0;
    for (Nux16s v : x) {
        const ld t = termOf(power, v, shift);
        y = a * y + c0 * t;
        maxY = std::max(maxY, std::fabs(y));
        maxT = std::max(maxT, std::fabs(t));
    }
    return {y, 2 * (maxY + 8 * std::fabs(c0) * maxT * std::max<ld>(1, std::fabs(a * c0))) * grow};
}

Nux32s saturated(ld v, bool single) {
    const ld hi = single ? 2147483520.0L : 2147483647.0L;
    return Nux32s(std::clamp(v, -2147483648.0L, hi));
}

TEST(Update, ChecksPointersThenLength) {
    const Nux16s x[2] = {1, 2};
    for (const Form& f : kForms) {
        Nux32s avg = 77;
        EXPECT_EQ(f.fn(nullptr, 2, &avg, 0, 1, 0), nuxStsNullPtrErr) << f.name;
        EXPECT_EQ(f.fn(x, 2, nullptr, 0, 1, 0), nuxStsNullPtrErr) << f.name;
        EXPECT_EQ(f.fn(nullptr, 0, &avg, 0, 1, 0), nuxStsNullPtrErr) << f.name;
        EXPECT_EQ(f.fn(x, 0, &avg, 0, 1, 0), nuxStsSizeErr) << f.name;
        EXPECT_EQ(f.fn(x, INT_MIN, &avg, 0, 1, 1), nuxStsSizeErr) << f.name;
        EXPECT_EQ(avg, 77);
    }
}

// Random weights on every path, lengths over the aligned head and every
// tail (blocks of eight, four, two, one), every sample placement: exact
// wherever the model stays within the path's precision.
TEST(Update, EveryPathMatchesTheExactModel) {
    Rng rng(67);
    const int alphas[] = {-6, -2, -1, 0, 1, 2, 3, 8, -7, 9, -180, 181, 100, -181, 182, 1000, -32768, 32767};
    int checked[2][2] = {};
    for (const Form& f : kForms)
        for (int alpha : alphas)
            for (int hint : {0, 1, 2})
                for (int len : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 23, 31, 40}) {
                    const Path path = pathOf(f.power, alpha, hint);
                    const int shift = rng.uniformInt<int>(-3, 20);
                    // Small terms and averages, so that some weights keep the values small.
                    const int amp = f.power ? 12 : 60;
                    const auto x = rng.ints<Nux16s>(len, Nux16s(-amp), Nux16s(amp));
                    const Nux32s y0 = rng.uniformInt<int>(-1000, 1000);
                    const Model m = model(f.power, x, y0, shift, alpha);
                    if (m.envelope >= (path.single ? 0x1p24L : 0x1p53L)) continue;
                    ++checked[f.power][path.single];
                    for (std::size_t off = 0; off < 16; off += 2) {
                        const Buffer<Nux16s> px(x, off);
                        Nux32s avg = y0;
                        ASSERT_EQ(f.fn(px.data(), len, &avg, shift, Nux16s(alpha), hint), 0);
                        EXPECT_EQ(avg, saturated(m.value, path.single))
                            << f.name << " alpha " << alpha << " hint " << hint << " len " << len << " offset " << off;
                    }
                }
    for (int p = 0; p < 2; ++p)
        for (int s = 0; s < 2; ++s) EXPECT_GT(checked[p][s], 0) << "no case of path " << p << s << " was exact";
}

// Saturation, shift clamps and the path table, case by case.
TEST(Update, SaturationShiftsAndPaths) {
    struct Case {
        const char* what;
        bool power;
        std::vector<Nux16s> x;
        Nux32s avg;
        int shift;
        int alpha, hint;
        Nux32s want;
    } cases[] = {
        {"alpha 1 keeps the average (double)", false, {5, 6, 7}, (1 << 24) + 1, 0, 1, 0, (1 << 24) + 1},
        {"alpha 1, single path rounds it to 24 bits", false, {5, 6, 7}, (1 << 24) + 1, 0, 1, 1, 1 << 24},
        {"alpha 0 gives the last term", false, {5, 6, -7}, 1234, 1, 0, 0, -4},
        {"alpha 0, power", true, {5, 6, -7}, 1234, 1, 0, 1, 24},
        {"general path", false, {100}, 0, 0, 200, 1, -19900},
        {"alpha 2", false, {100}, 0, 0, 2, 1, -100},
        {"power of -32768", true, {-32768}, 0, 0, 0, 0, 1073741824},
        {"power shifted by 31", true, {-32768}, 0, 31, 0, 0, 0},
        {"shift -3 acts as 0", false, {-9}, 0, -3, 0, 0, -9},
        {"shift 40 acts as 15", false, {-32768}, 0, 40, 0, 1, -1},
        {"power shift 40 acts as 31", true, {-32768}, 0, 40, 0, 1, 0},
        {"shift 15 keeps the sign", false, {-1, -1}, 0, 15, 0, 0, -1},
        {"single path saturates at 2147483520", false, {0, 0}, 1 << 28, 0, 8, 1, 2147483520},
        {"double path at 2147483647", false, {0, 0}, 1 << 28, 0, 8, 0, 2147483647},
        {"general path saturates low", false, {0}, 1 << 30, 0, -200, 0, INT_MIN},
        {"general path, alpha 1000", false, {-3}, 0, 0, 1000, 0, 2997},
        {"single power path saturates", true, {30000, 30000}, 1 << 30, 0, 30, 1, 2147483520},
        {"single power path low", true, {30000, 30000}, -(1 << 30), 0, 30, 1, INT_MIN},
    };
    for (const Case& c : cases) {
        Nux32s avg = c.avg;
        const Update fn = c.power ? nuxsUpdatePower_16s32s_I : nuxsUpdateLinear_16s32s_I;
        ASSERT_EQ(fn(c.x.data(), int(c.x.size()), &avg, c.shift, Nux16s(c.alpha), c.hint), 0) << c.what;
        EXPECT_EQ(avg, c.want) << c.what;
    }
}

// Cut into calls of any lengths (and placements), the stream gives the one
// call's average, the values staying within every path's precision.
TEST(Update, CuttingTheStreamGivesTheSameAverage) {
    Rng rng(71);
    for (const Form& f : kForms)
        for (int alpha : {-1, 0, 1, 2, -200}) {
            // alpha 2 doubles the average per sample and -200 is the general path: short streams.
            const int len = alpha == 2 ? 6 : alpha == -200 ? 2 : 300;
            const auto x = rng.ints<Nux16s>(len, f.power ? -3 : -40, f.power ? 3 : 40);
            for (int hint : {0, 1}) {
                const Path path = pathOf(f.power, alpha, hint);
                const Model m = model(f.power, x, 17, 1, alpha);
                if (m.envelope >= (path.single ? 0x1p24L : 0x1p53L)) continue;  // not exact on this path
                Nux32s whole = 17;
                ASSERT_EQ(f.fn(x.data(), len, &whole, 1, Nux16s(alpha), hint), 0);
                EXPECT_EQ(whole, Nux32s(m.value));
                for (int round = 0; round < 4; ++round) {
                    Nux32s avg = 17;
                    int at = 0, piece = 0;
                    for (int n : randomCuts(len, StreamCut{}, rng)) {
                        const Buffer<Nux16s> p(x.data() + at, n, 2 * (piece++ % 8));
                        ASSERT_EQ(f.fn(p.data(), n, &avg, 1, Nux16s(alpha), hint), 0);
                        at += n;
                    }
                    EXPECT_EQ(avg, whole) << f.name << " alpha " << alpha << " hint " << hint << " round " << round;
                }
            }
        }
}

// Single-precision power weights beyond the float range: a block meets
// -inf and +inf; the value then comes from double precision, stored within
// the single path's bounds by the sign of the exact result.
TEST(Update, SinglePowerPathWithInfinitiesOfBothSigns) {
    for (int alpha : {-32768, -30000, -20000})
        for (int len : {8, 9, 16, 17}) {
            const std::vector<Nux16s> x(len, 32767);
            const ld exact = model(true, x, 5, 0, alpha).value;
            Nux32s avg = 5;
            ASSERT_EQ(nuxsUpdatePower_16s32s_I(x.data(), len, &avg, 0, Nux16s(alpha), 1), 0);
            EXPECT_EQ(avg, exact > 0 ? 2147483520 : INT_MIN) << "alpha " << alpha << " len " << len;
            Nux32s dbl = 5;
            ASSERT_EQ(nuxsUpdatePower_16s32s_I(x.data(), len, &dbl, 0, Nux16s(alpha), 0), 0);
            EXPECT_EQ(dbl, exact > 0 ? INT_MAX : INT_MIN);
        }
}

}  // namespace
}  // namespace nuxs::test::corr
