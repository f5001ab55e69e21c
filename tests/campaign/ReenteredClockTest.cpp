// A location or marked spot entered again from the world map goes on at the
// campaign's date, though the mission state the squad left there is a saved
// game with a date of its own; a game the player loads keeps its date.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/campaign/CampaignData.h"
#include "game/gui/SaveHeader.h"
#include "game/net/Client.h"
#include "game/net/Server.h"
#include "game/net/SessionLink.h"
#include "game/world/World.h"
#include "halcyx/time/TimeManager.h"
#include "tests/game/world/BuiltContentFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"
#include "tests/support/window/WindowTestBed.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

// Clock readings of the campaign calendar (which starts on January 1 at 06:29 and runs three times as fast).
constexpr int64_t kDay = int64_t{86400000} / 3;
constexpr int64_t kJan2At0906 = kDay + (2 * 60 + 37) * 60000 / 3;
constexpr int64_t kJan8At2245 = 7 * kDay + (16 * 60 + 16) * 60000 / 3;

class ReenteredClockTest : public BuiltContentFixture {
protected:
    void SetUp() override
    {
        BuiltContentFixture::SetUp();
        halcyx::timeManager.setCreated(true);
        halcyx::timeManager.create();
        folder_ = halcyx::test::scratchFolder();
        halcyx::fileManager.setSearchPath(
            WideString::fromUtf8((folder_.string() + ";" + KYV_DATA_DIR + "/core").c_str()));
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

    // The mission as the squad left it at the clock reading, stored as a saved game.
    void storeLeft(const char* mission, const WideString& stored, int64_t clock)
    {
        World::current = std::make_unique<World>();
        world().reset();
        world().openMission(WideString(mission), true, nullptr);
        world().gameTimeMs = clock;
        world().lastSlowPassMs = clock;
        Server host;
        SessionLink writer(&host);
        SaveHeader header;
        ASSERT_TRUE(world().saveMission(stored, nullptr, &header, &writer));
    }
    // The clock the mission's screen opens at when the client enters the file.
    int64_t enter(const WideString& path)
    {
        int64_t inMission = -1;
        Client::setGameScreenFactory([&inMission](Client&) -> Client::ClientWindow* {
            inMission = World::current->gameTimeMs;
            return nullptr;
        });
        World::current = std::make_unique<World>();
        world().reset();
        client_ = std::make_unique<Client>(&bed_.manager());
        client_->startLocalServer();
        client_->setMissionPath(path);
        client_->enterMission();
        return inMission;
    }

    windowtest::WindowTestBed bed_;
    std::unique_ptr<Client> client_;
    halcyx::test::fs::path folder_;
};

TEST_F(ReenteredClockTest, AMissionStateEnteredAgainGoesOnAtTheCampaignsDate)
{
    struct Case {
        const char* mission;
        bool fromTheMap; // entered from the world map, else loaded by the player
        int64_t expected;
    };
    const Case cases[] = {
        {"campaigns/landscapes/plains.mis", true, kJan8At2245}, // a marked spot
        {"campaigns/missions/kyv/outpost.mis", true, kJan8At2245},
        {"campaigns/missions/kyv/bunker.mis", true, kJan8At2245},
        {"campaigns/missions/kyv/bunker.mis", false, kJan2At0906}, // the player's own load
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mission) + (c.fromTheMap ? " entered from the map" : " loaded"));
        const WideString stored("left.sav");
        ASSERT_NO_FATAL_FAILURE(storeLeft(c.mission, stored, kJan2At0906));
        campaignData = std::make_unique<CampaignData>();
        campaignData->coreMissions.resize(1);
        campaignData->coreMissions[0].name = WideString("core_outpost");
        campaignData->gameTime = kJan8At2245;
        campaignData->lastSlowUpdate = kJan8At2245;
        campaignData->missionEntered = c.fromTheMap ? 1 : 0;
        const int64_t inMission = enter(stored);
        EXPECT_EQ(inMission, c.expected);
        EXPECT_EQ(campaignData->gameTime, c.expected) << "the map goes on at the mission's date";
    }
}

} // namespace
} // namespace kyv::test
