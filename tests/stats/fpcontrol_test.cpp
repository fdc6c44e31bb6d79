// The statistics functions give the caller's control words back: the x87
// control word and the MXCSR controls (rounding, FTZ, DAZ, masks), under
// several caller settings, on representative paths of every family; every
// call succeeds under each of them.
#include "stats/stats_test.h"
#include "support/fpenv.h"

namespace {

using namespace nuxs::test;

TEST(StatsFpControl, CallerControlWordsComeBack) {
    Rng rng(91);
    const std::vector<float> f = rng.reals<float>(100, -5, 5);
    const std::vector<double> d = rng.reals<double>(100, -5, 5);
    const std::vector<Nux16s> s = rng.ints<Nux16s>(100, -300, 300);
    std::vector<Nux32s> w = rng.ints<Nux32s>(100, -300, 300);
    std::vector<Nux32fc> c(50);
    for (auto& z : c) z = {float(rng.uniform(-1, 1)), float(rng.uniform(-1, 1))};
    expectFpControlPreserved([&] {
        float r;
        double rd;
        int i;
        Nux32s r32;
        Nux32fc rc;
        EXPECT_EQ(nuxsSum_32f(f.data(), 100, &r, 0), nuxStsNoErr);
        EXPECT_EQ(nuxsSum_32f(f.data(), 100, &r, 1), nuxStsNoErr);
        EXPECT_EQ(nuxsMean_64f(d.data(), 100, &rd), nuxStsNoErr);
        EXPECT_EQ(nuxsStdDev_32f(f.data(), 100, &r, 1), nuxStsNoErr);
        EXPECT_EQ(nuxsStdDev_16s32s_Sfs(s.data(), 100, &r32, 1), nuxStsNoErr);
        EXPECT_EQ(nuxsNorm_L2_16s32f(s.data(), 100, &r), nuxStsNoErr);
        EXPECT_EQ(nuxsNorm_L1_32fc64f(c.data(), 50, &rd), nuxStsNoErr);
        EXPECT_EQ(nuxsMax_32f(f.data(), 100, &r), nuxStsNoErr);
        EXPECT_EQ(nuxsMaxOrder_64f(d.data(), 100, &i), nuxStsNoErr);
        EXPECT_EQ(nuxsMaxIndx_32f(f.data(), 100, &r, &i), nuxStsNoErr);
        EXPECT_EQ(nuxsMinIndx_64f(d.data(), 100, &rd, &i), nuxStsNoErr);
        EXPECT_EQ(nuxsDotProd_32fc(c.data(), c.data(), 50, &rc), nuxStsNoErr);
        EXPECT_EQ(nuxsDotProd_32s_Sfs(w.data(), w.data(), 100, &r32, 3), nuxStsNoErr);
        EXPECT_EQ(nuxsDotProd_16s32f(s.data(), s.data(), 100, &r), nuxStsNoErr);
    });
}

}  // namespace
