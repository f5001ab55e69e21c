// The squad's leader through the campaign's road: a leader chosen on the
// character selection, a recruit taken on at the bunker, the squad leaving for
// a landscape, leaving it again (a marked spot) and entering the spot once
// more. The leader stays first in the squad's list (the squad bar, the save's
// leader, the main character whose fall ends the campaign).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/GameOptions.h"
#include "game/campaign/CampaignData.h"
#include "game/campaign/CampaignGameWindow.h"
#include "game/core/ActorStatus.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/actor/Actor.h"
#include "game/gui/SaveHeader.h"
#include "game/net/Server.h"
#include "game/net/SessionLink.h"
#include "game/world/EntityNames.h"
#include "game/world/SpawnDriver.h"
#include "halcyx/imageformat/Status.h"
#include "main_menu/WCharacterSelection.h"
#include "tests/game/world/BuiltContentFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

// A game window that hands over the world's squad, as the in-game screen does.
struct LeaderRoadWindow : CampaignGameWindow {
    bool localMembers(std::vector<EntityHandle>& out) override
    {
        out = World::current->players[1].members;
        return true;
    }
    bool localGroups(std::vector<std::vector<EntityHandle>>& groups) override
    {
        groups.assign(5, {});
        return true;
    }
    SaveStateLink* saveLink() override { return link.get(); }
    std::unique_ptr<halcyx::Status> openProgress() override { return std::make_unique<halcyx::Status>(); }
    void showSaveFailed() override {}
    void closeGameWindow() override {}
    std::unique_ptr<SessionLink> link;
};

class SquadLeaderRoadTest : public BuiltContentFixture {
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
        window_.link = std::make_unique<SessionLink>(&server_);
        window_.makeCurrentGameWindow();
    }
    void TearDown() override
    {
        campaignData.reset();
        BuiltContentFixture::TearDown();
    }

    // Opens the pending mission in a fresh world and seats the campaign's squad, as the client does.
    void enter(int32_t kind, const WideString& mission)
    {
        campaignData->pendingKind = kind;
        campaignData->pendingMission = mission;
        campaignData->missionEntered = 1;
        World::current = std::make_unique<World>();
        world().reset();
        world().sessionFlag = 1;
        SessionLink link(&server_);
        world().openMission(campaignData->pendingMission, true, nullptr, &link);
        SpawnParticipant local = localParticipant();
        local.squad.assign(campaignData->squadStore.begin(), campaignData->squadStore.end());
        std::vector<SpawnParticipant> participants{local};
        World::savedGameMode = 0;
        ASSERT_EQ(SpawnDriver::run(world(), GameOptions(), false, participants), 0);
    }
    // The names the squad bar shows, in the squad's order.
    std::string squadBar()
    {
        std::string bar;
        for (EntityHandle member : world().players[1].members) {
            if (!bar.empty())
                bar += " | ";
            bar += member.isValid() ? getEntityName(*member.get()).toUtf8() : std::string("?");
        }
        return bar;
    }

    // The squad's member of that name.
    EntityHandle memberNamed(const char* name)
    {
        for (EntityHandle member : world().players[1].members)
            if (member.isValid() && getEntityName(*member.get()).toUtf8() == name)
                return member;
        return EntityHandle();
    }

    halcyx::test::fs::path folder_;
    Server server_;
    LeaderRoadWindow window_;
};

TEST_F(SquadLeaderRoadTest, TheLeaderStaysFirstThroughARecruitAndAMarkedSpotEnteredAgain)
{
    // The character selection's choice, enlisted as the squad's leader.
    EntityHandle chosen = loadCharacterFile(WideString("characters/multiplayer/kestrel.chr"), 1);
    ASSERT_TRUE(chosen.isValid());
    WCharacterSelection::enlistLeader(*chosen.get());
    chosen.get()->destroy();
    ASSERT_EQ(campaignData->squadStoreSize(), 1u);

    // The bunker: the recruit master's offer taken on, as the recruiting screen's add does.
    ASSERT_NO_FATAL_FAILURE(enter(MissionCore, WideString("campaigns/missions/kyv/bunker.mis")));
    ASSERT_EQ(world().players[1].members.size(), 1u);
    EntityHandle recruit = loadEntityFile(WideString("entities/actors/recruit_wren.ent"), -1);
    ASSERT_TRUE(recruit.isValid());
    recruit.get()->setPlayerIndex(1);
    world().players[1].addMember(recruit);
    world().placeEntity(recruit, world().players[1].members[0].get()->position);
    ASSERT_EQ(squadBar(), "Kestrel | Wren");
    campaignData->exitToWorldMap();
    ASSERT_EQ(campaignData->squadStoreSize(), 2u);

    // Open land away from any location, left over its exit strip: a marked spot.
    ASSERT_NO_FATAL_FAILURE(enter(MissionEncounter, WideString("campaigns/landscapes/plains.mis")));
    EXPECT_EQ(squadBar(), "Kestrel | Wren") << "the first visit of the landscape";
    campaignData->exitToWorldMap();
    ASSERT_EQ(campaignData->coreMissions.size(), 1u) << "leaving leaves a marked spot";

    // Travelled away and back: the marker pressed on the spot.
    CoreMission& spot = campaignData->coreMissions[0];
    const int32_t kind = campaignData->enterCoreMission(spot);
    const WideString file = spot.missionFile;
    ASSERT_NO_FATAL_FAILURE(enter(kind, file));
    EXPECT_EQ(squadBar(), "Kestrel | Wren") << "the spot entered again";

    EntityHandle leader = memberNamed("Kestrel");
    EntityHandle wren = memberNamed("Wren");
    ASSERT_TRUE(leader.isValid());
    ASSERT_TRUE(wren.isValid());
    EXPECT_EQ(world().campaignLeader(), leader);
    SaveHeader header;
    header.fillFromWorld(world(), &world().players[1]);
    EXPECT_EQ(header.leaderName.toUtf8(), "Kestrel") << "the save names the leader";

    // The recruit's fall does not end the campaign; the leader's does.
    auto fall = [](EntityHandle unit) {
        auto* actor = static_cast<Actor*>(unit.get());
        ActorStatus status = *actor->getStatus();
        status.hitPoints = -20;
        actor->setStatus(status);
    };
    fall(wren);
    ASSERT_FALSE(wren.get()->isAlive());
    EXPECT_FALSE(world().isMainCharacterDead()) << "the recruit is not the main character";
    fall(leader);
    ASSERT_FALSE(leader.get()->isAlive());
    EXPECT_TRUE(world().isMainCharacterDead());
}

} // namespace
} // namespace kyv::test
