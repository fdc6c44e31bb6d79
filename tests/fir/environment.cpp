// The FIR tests run their parallel regions on teams of 4 unless a test asks
// for another size: the machine's cores are shared, and idle OpenMP workers
// keep spinning for a while after every region.
#include <gtest/gtest.h>
#include <omp.h>

namespace {

class SmallTeams : public ::testing::Environment {
public:
    void SetUp() override { omp_set_num_threads(4); }
};

[[maybe_unused]] ::testing::Environment* const kSmallTeams = ::testing::AddGlobalTestEnvironment(new SmallTeams);

}  // namespace
