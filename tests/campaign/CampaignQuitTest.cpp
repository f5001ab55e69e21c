// The campaign loop when the game is asked to quit (the window's close, a
// termination signal): whatever screen of the campaign is up, the loop ends
// at once instead of going round with screens that can no longer run.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "campaign/map/WCampaignWindow.h"
#include "campaign/map/WWorldMenu.h"
#include "game/campaign/CampaignData.h"
#include "game/net/Client.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/sound/SoundManager.h"
#include "halcyx/time/TimeManager.h"
#include "halcyx/window/ExitCode.h"
#include "tests/campaign/OpenMap.h"
#include "tests/support/TestFiles.h"
#include "tests/support/window/WindowTestBed.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

constexpr uint8_t kMenuKey = 11;
// More world maps than one quit may ever build: past them the client is closed so that a loop that
// does not end fails the test instead of running on.
constexpr int kMapGuard = 4;

class CampaignQuitTest : public ::testing::Test {
protected:
    CampaignQuitTest()
    {
        folder_ = halcyx::test::scratchFolder();
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str()));
        halcyx::timeManager.setCreated(true);
        halcyx::timeManager.create();
        std::filesystem::create_directories(folder_ / "user" / "save");
        World::current = std::make_unique<World>();
        campaignData = std::make_unique<CampaignData>();
        makeOpenMap(*campaignData);
        WWorldWindow::encounterSchedule = 0;
        client_ = std::make_unique<Client>(&bed_.manager());
        Client::setCampaignScreenFactory([this](Client& client) -> Client::ClientWindow* {
            if (++maps_ > kMapGuard)
                client.close(halcyx::kExitCancel);
            return new WCampaignWindow(&client, client.server());
        });
    }
    ~CampaignQuitTest() override
    {
        Client::setCampaignScreenFactory({});
        bed_.app().setExitCode(0);
        client_.reset();
        campaignData.reset();
        World::current.reset();
        halcyx::timeManager.destroy();
        halcyx::timeManager.setCreated(false);
        halcyx::fileManager.setSearchPath(WideString());
    }

    windowtest::WindowTestBed bed_;
    halcyx::test::fs::path folder_;
    std::unique_ptr<Client> client_;
    int maps_ = 0;
};

// One campaign screen up when the quit comes.
struct QuitCase {
    const char* screen;
    bool pending;  // a mission is pending: the loop starts on the setup screen, not the map
    bool openMenu; // the world menu is open over the map when the quit comes
    int mapsBuilt; // world maps the loop builds before it ends
};

// The case's name in the test's name.
std::string caseName(const ::testing::TestParamInfo<QuitCase>& info)
{
    std::string name;
    bool upper = true;
    for (const char* c = info.param.screen; *c != 0; ++c) {
        if (*c == ' ') {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
    }
    return name;
}

class CampaignQuitOnScreen : public CampaignQuitTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(CampaignQuitOnScreen, EndsTheLoop)
{
    const QuitCase& c = GetParam();
    if (c.pending) {
        campaignData->pendingMission = WideString("missions/fort.mis");
        campaignData->pendingKind = MissionCore;
    }
    if (c.openMenu)
        bed_.input().idle(2).key(kMenuKey);
    bed_.input().idle(2).then([this, c] {
        if (c.openMenu)
            EXPECT_NE(dynamic_cast<WWorldMenu*>(bed_.manager().modalTop()), nullptr);
        bed_.app().quit();
    });
    client_->runMode(Client::kCampaign);
    EXPECT_EQ(maps_, c.mapsBuilt);
    EXPECT_FALSE(client_->isClientClosed()) << "the loop went round until the guard closed the client";
    EXPECT_TRUE(campaignData->isEmpty()) << "the loop ended the usual way, the campaign reset";
}

INSTANTIATE_TEST_SUITE_P(Screens, CampaignQuitOnScreen,
                         ::testing::Values(QuitCase{"the world map", false, false, 1},
                                           QuitCase{"the world menu over the map", false, true, 1},
                                           QuitCase{"the setup screen of a pending mission", true, false, 0}),
                         caseName);

} // namespace
} // namespace kyv::test
