// Magnitude, phase, polar form and thresholds under other caller
// environments: every control bit of the MXCSR and the x87 control word
// comes back as the caller set it (the families clear only sticky flags),
// except the denormals-are-zero bit that the double-precision inverse
// thresholds drop where they documentedly reload the caller's register.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <nuxs.h>

#include "support/fpenv.h"

namespace {

using nuxs::test::expectFpControlPreserved;

TEST(ComplexDataEnvironment, CallersControlWordsComeBack) {
    Nux32fc c[9] = {{1, 2}, {-3, 0.5f}, {0, 0}, {1e-20f, 0}, {4, -4}, {2, 2}, {-1, -1}, {5, 0}, {0, 7}};
    Nux64fc cd[9] = {{1, 2}, {-3, 0.5}, {0, 0}, {1e-200, 0}, {4, -4}, {2, 2}, {-1, -1}, {5, 0}, {0, 7}};
    Nux16sc cs[9] = {{1, 2}, {-3, 5}, {0, 0}, {-32768, -32768}, {4, -4}, {2, 2}, {-1, -1}, {5, 0}, {0, 7}};
    Nux32sc ci[9] = {{1, 2}, {-3, 5}, {0, 0}, {-2147483647 - 1, 3}, {4, -4}, {2, 2}, {-1, -1}, {5, 0}, {0, 7}};
    Nux32f m[9] = {1, 2, 3, 0, 1, 1, 1, 1, 1}, t[9] = {0, 1, -2, 3, 4, -5, 6, 7, 8}, f[9], g[9];
    Nux64f md[9] = {1, 2, 3, 0, 1, 1, 1, 1, 1}, td[9] = {0, 1, -2, 3, 4, -5, 6, 7, 8}, fd[9], gd[9];
    Nux16s s16[9];
    Nux32s s32[9];
    Nux32fc oc[9];
    Nux64fc ocd[9];
    Nux16sc ocs[9];
    const std::function<void()> calls[] = {
        [&] { EXPECT_EQ(nuxsMagnitude_32fc(c, f, 9), nuxStsNoErr); },
        [&] { EXPECT_EQ(nuxsMagnitude_16sc_Sfs(cs, s16, 9, 1), nuxStsNoErr); },
        [&] { EXPECT_EQ(nuxsMagnitude_32sc_Sfs(ci, s32, 9, -1), nuxStsNoErr); },
        [&] { EXPECT_EQ(nuxsMagSquared_32sc32s_Sfs(ci, s32, 9, 3), nuxStsNoErr); },
        [&] { EXPECT_EQ(nuxsPowerSpectr_32fc(c, f, 9), nuxStsNoErr); },
        [&] { EXPECT_EQ(nuxsPowerSpectr_64fc(cd, fd, 9), nuxStsNoErr); },
        [&] { EXPECT_EQ(nuxsPhase_32fc(c, f, 9), nuxStsNoErr); },
        [&] { EXPECT_EQ(nuxsPhase_64fc(cd, fd, 9), nuxStsNoErr); },
        [&] { EXPECT_EQ(nuxsPhase_16sc_Sfs(cs, s16, 9, 0), nuxStsNoErr); },
        [&] { EXPECT_EQ(nuxsPhase_16sc_Sfs(cs, s16, 9, -5), nuxStsNoErr); },
        [&] { EXPECT_EQ(nuxsPhase_32sc_Sfs(ci, s32, 9, -40), nuxStsNoErr); },
        [&] { EXPECT_EQ(nuxsPolarToCart_32f(m, t, f, g, 9), nuxStsNoErr); },
        [&] { EXPECT_EQ(nuxsPolarToCart_64fc(md, td, ocd, 9), nuxStsNoErr); },
        [&] { EXPECT_EQ(nuxsCartToPolar_64f(md, td, fd, gd, 9), nuxStsNoErr); },
        [&] { EXPECT_EQ(nuxsThreshold_LT_32fc(c, oc, 9, 3), nuxStsNoErr); },
        [&] { EXPECT_EQ(nuxsThreshold_GT_64fc(cd, ocd, 9, 3), nuxStsNoErr); },
        [&] { EXPECT_EQ(nuxsThreshold_LT_16sc(cs, ocs, 9, 3), nuxStsNoErr); },
        [&] { EXPECT_EQ(nuxsThreshold_LTInv_32f(m, f, 9, 0), nuxStsInvZero); },
        [&] { EXPECT_EQ(nuxsThreshold_LTInv_32fc(c, oc, 9, 0), nuxStsInvZero); },
        [&] { EXPECT_EQ(nuxsThreshold_LTInv_64fc(cd, ocd, 9, 2), nuxStsNoErr); },
    };
    int row = 0;
    for (const auto& call : calls) {
        SCOPED_TRACE(row++);
        expectFpControlPreserved(call);
    }
    // Only the inexact flag is raised here, so the register is reloaded, and
    // denormals-are-zero dropped, exactly when the call had to mask one of
    // the five other exceptions.
    auto reloadedWhenUnmasked = [](unsigned m) { return (m & 0x0F80u) != 0x0F80u ? m & ~0x40u : m; };
    expectFpControlPreserved([&] { EXPECT_EQ(nuxsThreshold_LTInv_64f(md, fd, 9, 0.5), nuxStsNoErr); },
                             reloadedWhenUnmasked);
    expectFpControlPreserved([&] { EXPECT_EQ(nuxsThreshold_LTInv_64fc(cd + 4, ocd, 5, 0), nuxStsNoErr); },
                             reloadedWhenUnmasked);
}

// The double-precision inverse thresholds at level 0 mask the exceptions for
// the call; when anything but the inexact flag changed meanwhile they give
// the caller its MXCSR back without denormals-are-zero (and without the
// flags the call raised).
TEST(ComplexDataEnvironment, DoubleInverseThresholdRestore) {
    Nux64fc tiny[2] = {{1e-200, 0}, {3, 4}}, o[2];
    Nux64f zero[2] = {0, 2}, r[2];
    {
        nuxs::test::ScopedMxcsr env(0x9FC0);
        EXPECT_EQ(nuxsThreshold_LTInv_64fc(tiny, o, 2, 0), nuxStsNoErr);
        EXPECT_EQ(nuxs::test::mxcsr(), 0x9F80u);
    }
    {
        nuxs::test::ScopedMxcsr env(0x1F80 & ~0x0200u);  // zero-divide unmasked
        EXPECT_EQ(nuxsThreshold_LTInv_64f(zero, r, 2, 0), nuxStsInvZero);
        EXPECT_EQ(r[0], INFINITY);
        EXPECT_EQ(nuxs::test::mxcsr(), 0x1F80u & ~0x0200u);
    }
}

}  // namespace
