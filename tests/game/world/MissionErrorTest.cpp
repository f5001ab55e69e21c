// The message of a failed mission read: the error text of the section with
// the file and the number filled in, or the key itself.
#include <gtest/gtest.h>

#include "common/Language.h"
#include "game/world/XMission.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/support/TestPaths.h"

namespace kyv {
namespace {

using halcyx::WideString;

// Loads the locale texts from the core data folder before each test and compares the messages
// XMissionRead builds with their exact wording. One test calls raise, which returns the text, and
// the other calls fail, which throws it. The report sink stays quiet while a test runs and goes
// back to null afterwards.
class MissionErrors : public ::testing::Test {
protected:
    void SetUp() override
    {
        halcyx::setReportSink(quiet);
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
        language.load(WideString("locale"));
    }
    void TearDown() override
    {
        halcyx::fileManager.setSearchPath(WideString());
        halcyx::setReportSink(nullptr);
    }
    static void quiet(const char*) {}
};

TEST_F(MissionErrors, TheSectionTextNamesTheFileAndTheNumber)
{
    struct Case {
        const char* section;
        int32_t number;
        const char* message;
    };
    // A number of -1 leaves the placeholder standing, a text without a placeholder ignores its
    // number, and a section with no text comes back as its key.
    const Case cases[] = {
        {"Players", 3, "Player 3 of m/a.mis could not be read."},
        {"Players", -1, "Player <num> of m/a.mis could not be read."},
        {"Zones", 5, "The zones of m/a.mis could not be read."},
        {"Nowhere", 2, "mission_readNowhere"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XMissionRead::raise(WideString(c.section), WideString("m/a.mis"), c.number).toUtf8(), c.message)
            << c.section;
}

TEST_F(MissionErrors, TheThrownErrorIsCaughtAsTheEngineException)
{
    try {
        XMissionRead::fail(WideString("Teams"), WideString("x.sav"), 4);
    } catch (const halcyx::Exception& error) {
        EXPECT_EQ(error.message().toUtf8(), "Team 4 of x.sav could not be read.");
        // Catching by reference to the base keeps the thrown object whole, so the cast can still
        // find XMission.
        EXPECT_NE(dynamic_cast<const XMission*>(&error), nullptr);
        return;
    }
    FAIL() << "nothing thrown";
}

} // namespace
} // namespace kyv
