// The campaign's exit strip as the squad meets it: only a mission entered
// from the world map watches it; a squad on a strip the mission's triggers
// keep shut stays in the mission without a word, and leaves once it is open.
#include "tests/game/gui/ingame/InGameFixture.h"

#include "common/Language.h"
#include "game/campaign/CampaignData.h"
#include "game/gui/ingame/WGameMain.h"
#include "tests/support/TestPaths.h"

namespace ingametest {
namespace {

class ShutExitTest : public InGameFixture {
protected:
    ShutExitTest()
    {
        // Leaving stores the campaign in the current-game folder: the scratch folder holds one, so that the
        // store stays there and never reaches the built content that other test programs read at the same time.
        std::filesystem::create_directories(folder / "user/$$current$$");
        halcyx::fileManager.setSearchPath(
            WideString::fromUtf8((folder.string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        language.load(WideString("locale"));
    }
    // A second of the screen's time: the strip's check comes once.
    void second()
    {
        bed.clock().advance(1000);
        bed.frames(1);
    }
};

TEST_F(ShutExitTest, OnlyAMissionFromTheMapWatchesItsStripAndAShutOneSaysNothing)
{
    struct Case {
        const char* name;
        MissionKind kind;
        bool open;
        bool watched;
        bool left;
    };
    const Case cases[] = {
        {"core mission, strip shut", MissionCore, false, false, false},
        {"core mission, strip open", MissionCore, true, false, false},
        {"encounter, strip shut", MissionEncounter, false, true, false},
        {"encounter, strip open", MissionEncounter, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        campaignData->pendingKind = c.kind;
        campaignData->pendingMission = WideString("campaigns/missions/kyv/outpost.mis");
        world().openMission(campaignData->pendingMission, true, nullptr);
        seatPlayers();
        TestUnit* leader = addUnit(Local);
        leader->box = halcyx::IntegerBox{{0, 0, 0}, {2, 8, 2}};
        leader->position = halcyx::Vector3(4.0f, 0.25f, 1.0f); // on the strip along the yard's edge
        leader->updateMapPlacement();
        ASSERT_TRUE(world().isOnExitGrid(leader->handle()));
        world().setExitGrids(c.open);
        WGameMain& screen = openMain();
        EXPECT_EQ(screen.campaignCheckTimer().isRunning(), c.watched);
        const size_t lines = screen.messageLog().size();
        if (c.watched) {
            second();
            second();
        }
        EXPECT_EQ(screen.campaignCheckTimer().isRunning(), c.watched && !c.left);
        // Leaving stores the left encounter as the first vehicle location of the scratch folder.
        EXPECT_EQ(std::filesystem::exists(folder / "user/$$current$$/vehicle00.sav"), c.left);
        // Leaving saves the campaign, which the log tells ("Game saved."); the strip itself tells nothing.
        for (size_t i = lines; i < screen.messageLog().size(); ++i)
            EXPECT_TRUE(c.left && screen.messageLog()[i] == language.text(WideString("log_gameSaved")))
                << screen.messageLog()[i].toUtf8();
        closeMain();
    }
}

} // namespace
} // namespace ingametest
