// A quick save made inside a campaign mission: its save header shows the
// running mission's date; the campaign's state is stored as it stands, its
// date the one the mission was entered at (the mission's own clock is saved
// with the mission and becomes the campaign's when the mission ends).
#include <filesystem>

#include "game/campaign/CampaignData.h"
#include "game/campaign/GameTime.h"
#include "game/gui/SaveHeader.h"
#include "tests/game/gui/ingame/InGameFixture.h"

namespace ingametest {
namespace {

WideString dateOf(int64_t gameTimeMs)
{
    GameTime time;
    time.setFromMilliseconds(gameTimeMs, true);
    time.toCalendar();
    return time.formatDate();
}

class CampaignSaveDate : public InGameFixture {};

TEST_F(CampaignSaveDate, TheHeaderCarriesTheMissionsDateAndTheCampaignItsOwn)
{
    std::filesystem::create_directories(folder / "user/$$current$$");
    std::filesystem::create_directories(folder / "user/save");
    CoreMission core;
    core.name = WideString("core_b");
    core.missionFile = WideString("campaigns/missions/b.mis");
    campaignData->coreMissions.push_back(core);
    campaignData->pendingKind = MissionCore;
    campaignData->pendingMission = core.missionFile;
    // The campaign entered the mission at its date; the mission's clock has
    // moved on an hour of the calendar since (a game hour is 1200 s).
    const int64_t entered = 5 * 24 * 3600 * 1000 / 3;
    campaignData->gameTime = entered;
    world().gameTimeMs = entered + 1200 * 1000;
    world().makeCurrentCampaignWorld();

    addUnit(Local);
    WGameMain& screen = openMain();
    bed.frames(10); // past the opening cooldown
    screen.quickSave();

    SaveHeader header;
    ASSERT_TRUE(header.readFromFile(WideString("user/save/quicksave.sav")));
    EXPECT_EQ(header.date, dateOf(world().gameTimeMs));
    CampaignData loaded;
    ASSERT_TRUE(loaded.loadGame(WideString("user/save/quicksave.sav"), nullptr));
    EXPECT_EQ(loaded.gameTime, entered);
}

} // namespace
} // namespace ingametest
