// The campaign's exit strip as the squad meets it: the whole squad standing
// on a strip that is still shut (the mission's objective not done) is told
// why it does not open, once until it steps off; it stays in the mission.
#include "tests/game/gui/ingame/InGameFixture.h"

#include <algorithm>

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
        halcyx::fileManager.setSearchPath(
            WideString::fromUtf8((folder.string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        language.load(WideString("locale"));
    }
    // The log lines that tell the strip is shut.
    int32_t toldShut() const
    {
        const WideString text = language.rules().value(WideString("mission_exitShut"));
        return static_cast<int32_t>(std::count_if(main->messageLog().begin(), main->messageLog().end(),
                                                  [&text](const WideString& line) { return line.find(text) >= 0; }));
    }
    // A second of the screen's time: the strip's check comes once.
    void second()
    {
        bed.clock().advance(1000);
        bed.frames(1);
    }
};

TEST_F(ShutExitTest, ASquadOnAShutStripIsToldWhyOnceAndStaysInTheMission)
{
    campaignData->pendingKind = MissionCore;
    campaignData->pendingMission = WideString("campaigns/missions/kyv/outpost.mis");
    world().openMission(campaignData->pendingMission, true, nullptr);
    seatPlayers();
    TestUnit* leader = addUnit(Local);
    leader->box = halcyx::IntegerBox{{0, 0, 0}, {2, 8, 2}};
    const auto standAt = [leader](float x, float z) {
        leader->position = halcyx::Vector3(x, 0.25f, z);
        leader->updateMapPlacement();
    };
    standAt(4.0f, 1.0f); // on the strip along the yard's edge
    ASSERT_TRUE(world().isOnExitGrid(leader->handle()));
    ASSERT_FALSE(world().areExitGridsOn()) << "the outpost's objective is not done";
    WGameMain& screen = openMain();
    ASSERT_FALSE(language.rules().value(WideString("mission_exitShut")).isEmpty());

    ASSERT_TRUE(screen.campaignCheckTimer().isRunning()) << "the strip is watched";
    ASSERT_NE(screen.localPlayer(), nullptr);
    second();
    second();
    EXPECT_EQ(toldShut(), 1) << "told once while the squad stands there";
    EXPECT_TRUE(screen.campaignCheckTimer().isRunning()) << "still watching the strip";
    EXPECT_EQ(campaignData->pendingMission, WideString("campaigns/missions/kyv/outpost.mis")) << "not left";

    standAt(4.0f, 6.0f); // off the strip
    second();
    standAt(4.0f, 1.0f); // and back on
    second();
    EXPECT_EQ(toldShut(), 2) << "told again on coming back";
}

} // namespace
} // namespace ingametest
