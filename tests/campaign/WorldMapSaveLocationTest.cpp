// The save screen opened on the campaign world map, as Ctrl+S opens it over
// the travel view: the new save's header names the open land as its
// location, even while the party stands inside a location's circle.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "campaign/map/WWorldWindow.h"
#include "common/Language.h"
#include "game/campaign/CampaignData.h"
#include "game/gui/saveload/WSaveLoad.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/gui/WText.h"
#include "tests/campaign/OpenMap.h"
#include "tests/support/TestFiles.h"
#include "tests/support/window/WindowTestBed.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

class WorldMapSaveLocationTest : public ::testing::Test {
protected:
    WorldMapSaveLocationTest()
    {
        folder_ = halcyx::test::scratchFolder();
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str()));
        for (const char* table : {"gui/gui_text.txt", "gui/help_text.txt", "game/reason.txt", "game/combat.txt",
                                  "game/characters.txt", "game/items.txt", "game/ammo.txt", "game/weapon.txt",
                                  "game/taunts.txt"}) {
            std::string text = "{sentinel} = {!}\n";
            if (std::string(table) == "gui/gui_text.txt")
                text += "{saveLoad_nonCoreLocation} = {The Wastes}\n{saveLoad_newDescription} = {New save}\n";
            halcyx::test::writeBytes(folder_ / "locale" / table, text);
        }
        language.load(WideString("locale"));
        campaignData = std::make_unique<CampaignData>();
        makeOpenMap(*campaignData);
        // A known location whose circle holds the party.
        CoreMission& fort = campaignData->coreMissions.emplace_back();
        fort.name = WideString("fort");
        fort.vehicleMission = true; // its display name is its name
        fort.x = 110;
        fort.y = 100;
        fort.state = CoreMission::Visited;
    }
    ~WorldMapSaveLocationTest() override
    {
        campaignData.reset();
        halcyx::fileManager.setSearchPath(WideString());
    }

    windowtest::WindowTestBed bed_;
    halcyx::test::fs::path folder_;
};

TEST_F(WorldMapSaveLocationTest, ASaveOnTheWorldMapNamesTheOpenLandWhereverThePartyStands)
{
    ASSERT_EQ(campaignData->locationAtParty(), &campaignData->coreMissions.front()) << "the party is at the fort";
    auto* view = new WWorldWindow(&bed_.manager(), halcyx::Rect{0, 0, 200, 200}, false, nullptr, nullptr,
                                  [] { return uint64_t{1000000000}; });
    auto* screen = new WSaveLoad(&bed_.manager(), true, view, nullptr);
    bed_.frames(1);
    EXPECT_TRUE(screen->atWorldMap());
    // The new-save row is selected: its lines show its header (name, leader, location, date, size).
    EXPECT_EQ(screen->infoLines()[0]->text().toUtf8(), "New save");
    EXPECT_EQ(screen->infoLines()[2]->text().toUtf8(), "The Wastes");
}

} // namespace
} // namespace kyv::test
