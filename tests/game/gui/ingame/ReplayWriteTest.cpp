// A replay file that cannot be made leaves the save undone without a word:
// the write answers false and nothing is reported.
#include <filesystem>

#include "tests/game/gui/ingame/InGameFixture.h"
#include "tests/support/TestFiles.h"

namespace ingametest {
namespace {

class ReplayWriteTest : public InGameFixture {};

TEST_F(ReplayWriteTest, AReplayThatCannotBeMadeIsNotWrittenAndNotReported)
{
    // A file where the replays' folder belongs: neither "last.rep" nor "last.inp" can be made.
    writeFile("replays", "not a folder");
    for (const bool input : {false, true}) {
        SCOPED_TRACE(input ? "last.inp" : "last.rep");
        recordInput = input;
        halcyx::test::WarningCapture warnings;
        EXPECT_FALSE(client->saveReplay());
        recordInput = false;
        EXPECT_EQ(warnings.count(), 0u) << warnings.text();
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "replays"));
}

} // namespace
} // namespace ingametest
