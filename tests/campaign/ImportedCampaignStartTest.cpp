// A campaign whose locations came in through the campaign editor's Import
// Core, saved as the built-in campaign file, starts as the shipped campaign
// does: a new campaign read from it has no pending mission, so the campaign
// loop opens on the world map rather than in the first location.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/campaign/CampaignEditorScratch.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

class ImportedCampaignStartTest : public CampaignEditorScratch {};

TEST_F(ImportedCampaignStartTest, ACampaignSavedAfterImportCoreOpensANewCampaignOnTheWorldMap)
{
    std::filesystem::create_directories(folder_ / "campaigns");
    halcyx::test::writeBytes(folder_ / "tables/campaign.txt",
                             "cores = {{missions/outpost.mis;outpost;40;visited;false} "
                             "{missions/ridge.mis;ridge;40;covered;false}}");
    editor_->setMode(WCampaignMain::CoreMode);
    editor_->importTable(1, WideString("tables/campaign.txt"));
    ASSERT_EQ(campaignData->coreMissions.size(), 2u);
    ASSERT_TRUE(editor_->saveFile(WideString("campaigns/kyv.cam")));

    // A new campaign, as the single-player menu begins one.
    CampaignData started;
    ASSERT_TRUE(started.readFromFile(WideString("campaigns/kyv.cam"), nullptr, false, false, true));
    started.startNew();
    ASSERT_EQ(started.coreMissions.size(), 2u);
    EXPECT_EQ(started.coreMissions[0].missionFile, WideString("missions/outpost.mis"));
    EXPECT_TRUE(started.pendingMission.isEmpty()) << started.pendingMission.toUtf8();
    EXPECT_EQ(started.pendingKind, MissionNone);
}

} // namespace
} // namespace kyv::test
