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
#include "tests/game/world/BuiltContentFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

// A game window that hands over the world's squad, as the in-game screen does.
struct SquadWindow : CampaignGameWindow {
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

class RevisitSpawnTest : public BuiltContentFixture {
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
    void enterPending()
    {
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

    halcyx::test::fs::path folder_;
    Server server_;
    SquadWindow window_;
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
