// A campaign squad's road through the built content: a fresh scratch folder
// for the campaign's files, a game window that hands over the world's squad as
// the in-game screen does, and the pending mission opened in a fresh world with
// the campaign's squad seated, as the client does.
#pragma once

#include <memory>
#include <vector>

#include "common/GameOptions.h"
#include "game/campaign/CampaignData.h"
#include "game/campaign/CampaignGameWindow.h"
#include "game/net/Server.h"
#include "game/net/SessionLink.h"
#include "game/world/SpawnDriver.h"
#include "halcyx/imageformat/Status.h"
#include "tests/game/world/BuiltContentFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestPaths.h"

namespace kyv::test {

// A game window that hands over the world's squad, as the in-game screen does.
struct CampaignSquadWindow : CampaignGameWindow {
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

class CampaignSquadRoad : public BuiltContentFixture {
protected:
    void SetUp() override
    {
        BuiltContentFixture::SetUp();
        folder_ = halcyx::test::scratchFolder();
        halcyx::test::fs::create_directories(folder_ / "user/$$current$$");
        halcyx::test::fs::create_directories(folder_ / "user/save");
        halcyx::fileManager.setSearchPath(
            halcyx::WideString::fromUtf8((folder_.string() + ";" + KYV_DATA_DIR + "/core").c_str()));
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

    halcyx::test::fs::path folder_;
    Server server_;
    CampaignSquadWindow window_;
};

}  // namespace kyv::test
