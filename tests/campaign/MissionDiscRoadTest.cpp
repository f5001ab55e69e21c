// On a partial install the campaign asks for the disc a mission lies on as it
// enters the mission: the disc table lists missions by name, a core mission
// by its file's bare name and a random encounter by its force's mission. The
// world map enters the mission, the setup is left with Ok, and the disc
// prompt stands over the disc's picture; cancelling it ends the campaign.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "campaign/map/WCampaignWindow.h"
#include "common/InstallMedia.h"
#include "common/WCDScreen.h"
#include "common/WKYVMessageBox.h"
#include "game/campaign/CampaignData.h"
#include "game/net/Client.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/time/TimeManager.h"
#include "halcyx/window/ExitCode.h"
#include "main_menu/FrontEnd.h"
#include "tests/campaign/OpenMap.h"
#include "tests/support/TestFiles.h"
#include "tests/support/window/WindowTestBed.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

class MissionDiscRoadTest : public ::testing::Test {
protected:
    MissionDiscRoadTest()
    {
        folder_ = halcyx::test::scratchFolder();
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str()));
        halcyx::timeManager.setCreated(true);
        halcyx::timeManager.create();
        World::current = std::make_unique<World>();
        campaignData = std::make_unique<CampaignData>();
        makeOpenMap(*campaignData);
        pendingSaveGame = WideString();
        // A small install whose second disc is not in the drive; the table lists missions by name.
        write("cd.cfg", "{cdPath} = {" + (folder_ / "discs").string() + "}\n{installType} = {small}\n");
        write("campaigns/mission_to_cd.txt", "{fort} = {2}\n{ambush} = {2}\n");
        InstallMedia::load();
        Client::setCampaignScreenFactory(
            [](Client& client) -> Client::ClientWindow* { return new WCampaignWindow(&client, client.server()); });
        client_ = std::make_unique<Client>(&bed_.manager());
    }
    ~MissionDiscRoadTest() override
    {
        client_.reset();
        Client::setCampaignScreenFactory({});
        std::filesystem::remove(folder_ / "cd.cfg");
        InstallMedia::load();
        InstallMedia::reset();
        campaignData.reset();
        World::current.reset();
        halcyx::timeManager.destroy();
        halcyx::timeManager.setCreated(false);
        halcyx::fileManager.setSearchPath(WideString());
    }
    void write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path path = folder_ / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // What stands on top of the modal stack: "map", "setup", "disc prompt", another box or "none".
    std::string top()
    {
        halcyx::WWindow* window = bed_.manager().modalTop();
        if (window == nullptr)
            return "none";
        if (dynamic_cast<WCampaignWindow*>(window) != nullptr)
            return "map";
        if (auto* box = dynamic_cast<WKYVMessageBox*>(window))
            return dynamic_cast<WCDScreen*>(box->parent()) != nullptr ? "disc prompt" : "box";
        return "setup";
    }

    // One run of the campaign loop as the player plays it: the map enters the mission, the setup is left
    // with Ok, the disc prompt is noted and cancelled, anything else is left; the screens seen, in order.
    struct Run {
        std::string mission;
        int32_t kind = 0;
        bool entered = false;
        bool active = true;
        std::vector<std::string> seen;
    };
    void drive(const std::shared_ptr<Run>& run)
    {
        bed_.input().idle(1).then([this, run] {
            if (!run->active)
                return;
            const std::string now = top();
            if (now != "none" && (run->seen.empty() || run->seen.back() != now))
                run->seen.push_back(now);
            halcyx::WWindow* window = bed_.manager().modalTop();
            if (auto* map = dynamic_cast<WCampaignWindow*>(window); map != nullptr && !run->entered) {
                run->entered = true;
                map->enterMission(WideString(run->mission.c_str()), run->kind);
            } else if (window != nullptr) {
                window->requestClose(now == "setup" ? halcyx::kExitOk : halcyx::kExitCancel);
            }
            drive(run);
        });
    }
    std::vector<std::string> play(const char* mission, int32_t kind)
    {
        auto run = std::make_shared<Run>();
        run->mission = mission;
        run->kind = kind;
        drive(run);
        client_->runMode(Client::kCampaign);
        run->active = false;
        return run->seen;
    }

    windowtest::WindowTestBed bed_;
    std::filesystem::path folder_;
    std::unique_ptr<Client> client_;
};

TEST_F(MissionDiscRoadTest, EnteringAMissionAsksForTheDiscItsNameIsListedOn)
{
    struct Case {
        const char* name;
        const char* missionFile; // what the world map enters
        int32_t kind;
        bool encounter; // a random encounter of the force "raiders", whose mission is "ambush"
    };
    const Case cases[] = {
        {"core mission", "missions/fort.mis", MissionCore, false},
        {"random encounter", "landscapes/plains.mis", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        campaignData->randomForces.clear();
        campaignData->encounterForces.clear();
        if (c.encounter) {
            RandomForce raiders;
            raiders.name = WideString("raiders");
            raiders.missionFile = WideString("ambush");
            campaignData->randomForces.push_back(raiders);
            campaignData->encounterForces.push_back(WideString("raiders"));
        }
        const std::vector<std::string> seen = play(c.missionFile, c.kind);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), "map");
        EXPECT_EQ(seen.back(), "disc prompt") << "the last screen: the campaign ends with the cancelled prompt";
        EXPECT_EQ(InstallMedia::currentDisc(), -1) << "no disc mounted";
        client_ = std::make_unique<Client>(&bed_.manager());
        makeOpenMap(*campaignData);
    }
}

} // namespace
} // namespace kyv::test
