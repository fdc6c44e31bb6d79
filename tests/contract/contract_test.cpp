// Every export of the public header under its argument contract (see contract.h).
#include "contract.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace nuxs::contract {
namespace {

// Records created for the runs are released once, after the last test.
class ReleaseRecords : public ::testing::Environment {
public:
    void TearDown() override { releaseRecords(); }
};
[[maybe_unused]] ::testing::Environment* const kRelease = ::testing::AddGlobalTestEnvironment(new ReleaseRecords);

std::vector<std::string> familyNames() {
    std::vector<std::string> v;
    for (const Family& f : families()) v.push_back(f.name);
    return v;
}

class Contract : public ::testing::TestWithParam<std::string> {};

// NUXS_CONTRACT_ONLY=<glob> limits the run to some exports while working on them.
TEST_P(Contract, EveryExportHoldsItsArgumentContract) {
    const char* only = std::getenv("NUXS_CONTRACT_ONLY");
    const FamilyReport rep = runFamily(GetParam(), only ? only : "");
    for (const std::string& f : rep.failures) ADD_FAILURE() << f;
    std::cout << "[ contract ] " << GetParam() << ": " << rep.exports << " exports, " << rep.cases << " cases\n";
    RecordProperty("exports", rep.exports);
    RecordProperty("cases", std::to_string(rep.cases));
}

INSTANTIATE_TEST_SUITE_P(Families, Contract, ::testing::ValuesIn(familyNames()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

TEST(ContractTables, EveryDeclarationIsRead) {
    for (const Family& f : families())
        for (const Export* e = f.exports; e->name; ++e)
            EXPECT_NE(e->call, nullptr) << f.name << ": a declaration of unexpected shape: " << e->params;
}

TEST(ContractTables, RowsAreWellFormed) {
    for (const std::string& e : tables().errors) ADD_FAILURE() << e;
    for (const auto& [type, k] : kinds())
        for (const KindConfig& c : k.configs) {
            EXPECT_NE(findExport(c.creator), nullptr) << c.row->where() << ": no export " << c.creator;
            if (!c.freer.empty()) {
                EXPECT_NE(findExport(c.freer), nullptr) << c.row->where() << ": no export " << c.freer;
            }
        }
}

// Every configuration of every record kind can be created: the foreign
// records of every other family's tests come from these.
TEST(ContractTables, EveryRecordConfigurationIsCreated) {
    for (const auto& [type, k] : kinds())
        for (std::size_t i = 0; i < k.configs.size(); ++i) {
            std::string err;
            EXPECT_TRUE(createAndRelease(k, int(i), err)) << k.configs[i].row->where() << ": " << type << " #" << i
                                                          << ": " << err;
        }
}

// A row that classifies nothing is a typo or a leftover: it would hide that
// the export it was meant for falls under a general rule instead.
TEST(ContractTables, EveryRowIsUsed) {
    for (const Family& f : families())
        for (const Export* e = f.exports; e->name; ++e) (void)planFor(*e, f.name);
    for (const Row& r : tables().rows)
        EXPECT_GT(r.uses, 0) << r.where() << ": the " << r.kind << " row applies to no export";
}

// Each documented exception names the sentence of the header it follows.
TEST(ContractTables, ExceptionsQuoteTheHeader) {
    int n = 0;
    for (const Row& r : tables().rows) {
        if (r.kind != "except") continue;
        ++n;
        EXPECT_NE(tables().headerText.find(r.note), std::string::npos)
            << r.where() << ": \"" << r.note << "\" is not a sentence of nuxs.h";
    }
    std::cout << "[ contract ] " << n << " documented exceptions\n";
    RecordProperty("exceptions", n);
}

}  // namespace
}  // namespace nuxs::contract
