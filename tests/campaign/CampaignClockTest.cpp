// The campaign clock travels with the squad: a campaign mission starts at the
// campaign's date, and the time it took is the campaign's when it ends; a
// saved game goes on at its own date.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

#include "game/campaign/CampaignData.h"
#include "game/campaign/GameTime.h"
#include "game/net/Client.h"
#include "game/world/World.h"
#include "halcyx/time/TimeManager.h"
#include "tests/game/world/BuiltContentFixture.h"
#include "tests/support/window/WindowTestBed.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

class CampaignClockTest : public BuiltContentFixture {
protected:
    void SetUp() override
    {
        BuiltContentFixture::SetUp();
        halcyx::timeManager.setCreated(true);
        halcyx::timeManager.create();
        campaignData = std::make_unique<CampaignData>();
        campaignData->coreMissions.resize(1);
        campaignData->coreMissions[0].name = WideString("core_outpost");
    }
    void TearDown() override
    {
        Client::setGameScreenFactory({});
        client_.reset();
        campaignData.reset();
        halcyx::timeManager.destroy();
        halcyx::timeManager.setCreated(false);
        BuiltContentFixture::TearDown();
    }

    // The calendar date (year, month, day) of a clock reading.
    static std::array<int64_t, 3> dateOf(int64_t ms)
    {
        GameTime time;
        time.setFromMilliseconds(ms, true);
        time.toCalendar();
        return {time.year, time.month, time.days};
    }

    windowtest::WindowTestBed bed_;
    std::unique_ptr<Client> client_;
};

TEST_F(CampaignClockTest, AMissionStartsAtTheCampaignsDateAndGivesItsTimeBack)
{
    // 100 days into the campaign: April 10 2209 (the calendar starts on January 1 at 06:29).
    const int64_t campaignTime = int64_t{99} * 86400000 / 3 + 3600000;
    campaignData->gameTime = campaignTime;
    ASSERT_EQ(dateOf(campaignTime), (std::array<int64_t, 3>{2209, 4, 10}));
    int64_t inMission = -1;
    // The mission runs three game hours while its screen is up.
    Client::setGameScreenFactory([&inMission](Client&) -> Client::ClientWindow* {
        inMission = World::current->gameTimeMs;
        World::current->gameTimeMs += 3 * 3600000;
        return nullptr;
    });
    client_ = std::make_unique<Client>(&bed_.manager());
    client_->startLocalServer();
    client_->setMissionPath(WideString("campaigns/missions/kyv/outpost.mis"));
    client_->enterMission();
    ASSERT_GE(inMission, 0) << "the mission's screen came";
    EXPECT_EQ(dateOf(inMission), dateOf(campaignTime)) << "the mission is dated as the campaign";
    EXPECT_GE(inMission, campaignTime);
    EXPECT_EQ(campaignData->gameTime, inMission + 3 * 3600000) << "back on the map at the mission's time";
}

} // namespace
} // namespace kyv::test
