// The generic mission texts are read from their file at every look-up: an
// author's edit of the file shows at the next one, a removed file gives
// empty texts.
#include <gtest/gtest.h>

#include "game/campaign/CampaignMission.h"
#include "halcyx/file/FileManager.h"
#include "tests/support/TestFiles.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

TEST(GenericTextRead, EachLookUpReadsTheFileAsItStandsThen)
{
    const auto folder = halcyx::test::scratchFolder();
    halcyx::fileManager.setCreated(true);
    halcyx::fileManager.create();
    halcyx::fileManager.setSearchPath(WideString::fromUtf8(folder.string().c_str()));
    const auto file = folder / "locale/game/generic_mission.txt";
    halcyx::test::writeBytes(file, "mission_unknown = {Uncharted}\r\n");
    EXPECT_EQ(genericMissionText(WideString("mission_unknown")), WideString("Uncharted"));
    halcyx::test::writeBytes(file, "mission_unknown = {Wasteland}\r\n");
    EXPECT_EQ(genericMissionText(WideString("mission_unknown")), WideString("Wasteland"));
    halcyx::test::fs::remove(file);
    EXPECT_EQ(genericMissionText(WideString("mission_unknown")), WideString());
    halcyx::fileManager.setSearchPath(WideString());
}

} // namespace
} // namespace kyv::test
