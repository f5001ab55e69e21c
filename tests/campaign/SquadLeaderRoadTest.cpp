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
#include "tests/campaign/CampaignSquadRoad.h"
#include "tests/game/world/BuiltContentFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

class SquadLeaderRoadTest : public CampaignSquadRoad {
protected:
    void enter(int32_t kind, const WideString& mission)
    {
        campaignData->pendingKind = kind;
        campaignData->pendingMission = mission;
        campaignData->missionEntered = 1;
        enterPending();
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
