// The quarter-master import's counts: a package line whose count is no whole
// number within 32 bits is left out with a warning that names it.
#include <gtest/gtest.h>

#include <string>

#include "game/campaign/CampaignData.h"
#include "halcyx/file/FileManager.h"
#include "tests/support/TestFiles.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

// Gives each test a scratch folder as the file manager's search path, and destroys the manager
// afterwards only if SetUp had to create it.
class QuarterMasterCountTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Noted before anything is created, as TearDown relies on it to leave a manager that was
        // already there standing.
        wasCreated_ = halcyx::fileManager.isCreated();
        if (!wasCreated_) {
            halcyx::fileManager.setCreated(true);
            halcyx::fileManager.create();
        }
        folder_ = halcyx::test::scratchFolder();
        halcyx::fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str()));
    }
    void TearDown() override
    {
        if (!wasCreated_) {
            halcyx::fileManager.destroy();
            halcyx::fileManager.setCreated(false);
        }
    }
    std::filesystem::path folder_;
    bool wasCreated_ = false;
};

TEST_F(QuarterMasterCountTest, ACountThatIsNoNumberLeavesItsLineOutAndIsReported)
{
    // The value is compared only for kept rows, so the 0 in the others is a filler. Spaces around
    // a number pass (" -3 " gives -3) but not inside it ("3 4"), and 2147483648 is one past the
    // largest count kept.
    const struct {
        const char* count;
        bool kept;
        int32_t value;
    } cases[] = {
        {"7", true, 7},           {" -3 ", true, -3},       {"+12", true, 12},          {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"x", false, 0},          {"", false, 0},           {"4x", false, 0},           {"0x10", false, 0},
        {"2147483648", false, 0}, {"99999999999", false, 0}, {"1.5", false, 0},         {"3 4", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("count \"") + c.count + "\"");
        // The tested count sits between two good lines, so a bad one must cost only its own
        // record: "7" leaves rope, knife and axe, "4x" only rope and axe.
        halcyx::test::writeBytes(folder_ / "qm.txt",
                                 std::string("quarterMaster = {{p0;1;rope} {p1;") + c.count + ";knife} {p2;2;axe}}\r\n");
        // A new campaign for each case, so no records from the previous count are left in the
        // list.
        CampaignData campaign;
        halcyx::test::WarningCapture warnings;
        ASSERT_TRUE(campaign.importQuarterMaster(WideString("qm.txt")));
        const auto& records = campaign.quarterMasterImport;
        ASSERT_EQ(records.size(), c.kept ? 3u : 2u);
        EXPECT_EQ(records.back().item, WideString("axe")) << "the lines after a bad one are read";
        if (c.kept) {
            EXPECT_EQ(records[1].count, c.value);
            EXPECT_EQ(warnings.count(), 0u);
        } else {
            // With the knife left out the axe moves up to index 1, leaving no empty record in its
            // place.
            EXPECT_EQ(records[1].item, WideString("axe"));
            EXPECT_TRUE(warnings.saw(std::string("bad count \"") + c.count + "\"")) << warnings.text();
            EXPECT_TRUE(warnings.saw("p1")) << warnings.text();
        }
    }
}

} // namespace
} // namespace kyv::test
