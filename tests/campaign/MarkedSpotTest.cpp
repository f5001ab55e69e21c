// The spots a squad leaves on the world map when it leaves a landscape: each
// new one named apart from the others, a spot left again keeping its name,
// and the names of locations close together laid out without covering each
// other; and the hit points a hurt squad keeps through the saves on the map.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "campaign/map/LocationLabels.h"
#include "game/campaign/CampaignData.h"
#include "game/campaign/CampaignGameWindow.h"
#include "game/entity/Entity.h"
#include "game/core/ActorStatus.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/actor/Actor.h"
#include "game/gui/SaveHeader.h"
#include "halcyx/format/BIStream.h"
#include "halcyx/imageformat/Status.h"
#include "tests/game/world/BuiltContentFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

namespace kyv::test {
namespace {

using halcyx::Rect;
using halcyx::WideString;

// A game window that hands over the squad it is given.
struct LeavingWindow : CampaignGameWindow {
    std::vector<EntityHandle> members;
    bool localMembers(std::vector<EntityHandle>& out) override
    {
        out = members;
        return true;
    }
    bool localGroups(std::vector<std::vector<EntityHandle>>& groups) override
    {
        groups.assign(5, {});
        return true;
    }
    SaveStateLink* saveLink() override { return nullptr; }
    std::unique_ptr<halcyx::Status> openProgress() override { return std::make_unique<halcyx::Status>(); }
    void showSaveFailed() override {}
    void closeGameWindow() override {}
};

class MarkedSpotTest : public BuiltContentFixture {
protected:
    void SetUp() override
    {
        BuiltContentFixture::SetUp();
        folder_ = halcyx::test::scratchFolder();
        halcyx::test::fs::create_directories(folder_ / "user/$$current$$");
        halcyx::test::fs::create_directories(folder_ / "user/save");
        halcyx::fileManager.setSearchPath(
            WideString::fromUtf8((folder_.string() + ";" + KYV_DATA_DIR + "/core").c_str()));
        campaignData = std::make_unique<CampaignData>();
        while (world().players.size() < 2)
            addPlayer(1, Player::ControlComputer);
        world().players[1].setControlType(Player::ControlHuman);
        window_.makeCurrentGameWindow();
    }
    void TearDown() override
    {
        campaignData.reset();
        BuiltContentFixture::TearDown();
    }
    // Leaves the mission with one member, as the exit strip does.
    void leave(MissionKind kind, const WideString& mission)
    {
        leaveWith(loadEntityFile(WideString("entities/actors/soldier_leather.ent"), -1), kind, mission);
    }
    void leaveWith(EntityHandle unit, MissionKind kind, const WideString& mission)
    {
        ASSERT_TRUE(unit.isValid());
        unit.get()->setPlayerIndex(1);
        world().players[1].members.assign(1, unit);
        window_.members.assign(1, unit);
        campaignData->pendingKind = kind;
        campaignData->pendingMission = mission;
        campaignData->exitToWorldMap();
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (CoreMission& location : campaignData->coreMissions)
            out.push_back(location.displayName().toUtf8());
        return out;
    }

    halcyx::test::fs::path folder_;
    LeavingWindow window_;
};

TEST_F(MarkedSpotTest, EachSpotIsNamedApartAndASpotLeftAgainKeepsItsName)
{
    const WideString plains("campaigns/landscapes/plains.mis");
    leave(MissionEncounter, plains);
    leave(MissionEncounter, plains);
    EXPECT_EQ(names(), (std::vector<std::string>{"Marked Spot 1", "Marked Spot 2"}));

    // The first spot left again: it goes to the end of the list under its own name.
    leave(MissionVehicle, campaignData->coreMissions[0].missionFile);
    EXPECT_EQ(names(), (std::vector<std::string>{"Marked Spot 2", "Marked Spot 1"}));
    leave(MissionEncounter, plains);
    EXPECT_EQ(names(), (std::vector<std::string>{"Marked Spot 2", "Marked Spot 1", "Marked Spot 3"}));
}

// What the saves on the world map hold of a hurt squad: the squad store and the portraits keep the hit
// points the squad left its mission with; a quick save and a named save taken after travel on the map
// hold the same, and a load gives them back (the map heals no one; hours pass in a mission only).
TEST_F(MarkedSpotTest, SavesOnTheMapKeepTheHitPointsTheSquadLeftWith)
{
    EntityHandle leader = loadCharacterFile(WideString("characters/multiplayer/brandt.chr"), 1);
    ASSERT_TRUE(leader.isValid());
    auto* actor = static_cast<Actor*>(leader.get());
    ActorStatus hurt = *actor->getStatus();
    ASSERT_GT(hurt.hitPoints, 13);
    hurt.hitPoints = 13;
    actor->setStatus(hurt);
    leaveWith(leader, MissionEncounter, WideString("campaigns/landscapes/plains.mis"));
    ASSERT_EQ(campaignData->squadStoreSize(), 1u);

    const auto storedHitPoints = [this] {
        campaignData->squadStore[0]->seek(0);
        halcyx::BIStream in(campaignData->squadStore[0].get(), true);
        EntityHandle back = readEntity(in, false);
        return back.isValid() ? back.get()->getHitPoints() : -1;
    };
    EXPECT_EQ(storedHitPoints(), 13);
    EXPECT_EQ(campaignData->portraitHitPoints[0], 13.0f);

    for (const char* save : {"user/save/quicksave.sav", "user/save/after travel.sav"}) {
        SCOPED_TRACE(save);
        // Travel moves the party and the clock, nothing else.
        campaignData->partyX += 40.0f;
        campaignData->gameTime += 10 * 3600000;
        SaveHeader header;
        header.portraitHitPoints[0] = campaignData->portraitHitPoints[0];
        halcyx::Status quiet;
        ASSERT_TRUE(campaignData->saveGame(WideString(save), &quiet, header, nullptr, true));
        campaignData->squadStore.clear();
        ASSERT_TRUE(campaignData->loadGame(WideString(save), &quiet));
        ASSERT_EQ(campaignData->squadStoreSize(), 1u);
        EXPECT_EQ(storedHitPoints(), 13);
        EXPECT_EQ(campaignData->portraitHitPoints[0], 13.0f);
    }
}

TEST(LocationLabelsTest, NamesCloseTogetherMoveDownUntilNoneCoversAnother)
{
    struct Case {
        const char* what;
        std::vector<LocationLabel> labels;
        std::vector<Rect> lines;
    };
    const Case cases[] = {
        {"far apart: each under its circle",
         {{100, 50, 80}, {300, 50, 80}},
         {{60, 50, 140, 70}, {260, 50, 340, 70}}},
        {"the same spot: the second a line lower, the third two",
         {{100, 50, 80}, {100, 50, 40}, {104, 52, 60}},
         {{60, 50, 140, 70}, {80, 70, 120, 90}, {74, 92, 134, 112}}},
        {"side by side but clear of each other",
         {{100, 50, 80}, {181, 50, 80}},
         {{60, 50, 140, 70}, {141, 50, 221, 70}}},
        {"no free line within the moves: left out",
         {{100, 50, 80}, {100, 70, 80}, {100, 90, 80}, {100, 110, 80}, {100, 50, 80}},
         {{60, 50, 140, 70}, {60, 70, 140, 90}, {60, 90, 140, 110}, {60, 110, 140, 130}, {}}},
    };
    for (const Case& c : cases) {
        const std::vector<Rect> lines = layoutLocationLabels(c.labels);
        ASSERT_EQ(lines.size(), c.lines.size()) << c.what;
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i] == c.lines[i] || (lines[i].isEmpty() && c.lines[i].isEmpty()))
                << c.what << ", label " << i << ": " << lines[i].left << "," << lines[i].top << " "
                << lines[i].right << "," << lines[i].bottom;
    }
}

} // namespace
} // namespace kyv::test
