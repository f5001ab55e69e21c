// A marked spot entered again from the world map: the landscape the squad left
// is read back as it was stored, and the squad the campaign keeps comes in as
// the player's own, as it came in the first time.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/GameOptions.h"
#include "game/campaign/CampaignData.h"
#include "game/campaign/CampaignGameWindow.h"
#include "game/entity/CharacterRecords.h"
#include "game/entity/Entity.h"
#include "game/net/Server.h"
#include "game/net/SessionLink.h"
#include "game/world/SpawnDriver.h"
#include "halcyx/imageformat/Status.h"
#include "tests/campaign/CampaignSquadRoad.h"
#include "tests/game/world/BuiltContentFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

class RevisitSpawnTest : public CampaignSquadRoad {
protected:
    // The living actors standing for seat 1.
    std::vector<EntityHandle> seatedActors()
    {
        std::vector<EntityHandle> all;
        std::vector<EntityHandle> out;
        world().entities().collectEntityHandles(all);
        for (EntityHandle handle : all)
            if (handle.index() != 0 && handle.get()->isActor() && handle.get()->playerIndex() == 1)
                out.push_back(handle);
        return out;
    }

};

TEST_F(RevisitSpawnTest, TheSquadEnteringAMarkedSpotAgainIsThePlayersOwn)
{
    // The squad in the campaign's store: one leader.
    EntityHandle leader = loadCharacterFile(WideString("characters/multiplayer/brandt.chr"), 1);
    ASSERT_TRUE(leader.isValid());
    campaignData->storeSquadMember(leader);
    leader.get()->destroy();
    ASSERT_EQ(campaignData->squadStoreSize(), 1u);

    // The first visit: a landscape entered away from any location, then left over its exit strip.
    campaignData->pendingKind = MissionEncounter;
    campaignData->pendingMission = WideString("campaigns/landscapes/plains.mis");
    campaignData->missionEntered = 1;
    enterPending();
    ASSERT_EQ(world().players[1].members.size(), 1u) << "the first visit seats the squad";
    campaignData->exitToWorldMap();
    ASSERT_EQ(campaignData->coreMissions.size(), 1u) << "leaving leaves a marked spot";
    ASSERT_EQ(campaignData->squadStoreSize(), 1u);

    // The marker pressed again on the spot.
    CoreMission& spot = campaignData->coreMissions[0];
    campaignData->pendingKind = campaignData->enterCoreMission(spot);
    campaignData->pendingMission = spot.missionFile;
    campaignData->missionEntered = 1;
    enterPending();
    const std::vector<EntityHandle> actors = seatedActors();
    ASSERT_EQ(actors.size(), 1u) << "one leader in the landscape, not the stored one beside a new one";
    ASSERT_EQ(world().players[1].members.size(), 1u) << "the squad is the player's to command";
    EXPECT_EQ(world().players[1].members[0], actors[0]);
}

} // namespace
} // namespace kyv::test
