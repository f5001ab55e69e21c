// The world-map calendar on a trip, run in the window test bed with the
// clock moved by hand: the date a trip costs follows the time travelled, not
// the frames drawn meanwhile.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "game/campaign/CampaignData.h"
#include "campaign/map/WCampaignWindow.h"
#include "game/net/Client.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/time/TimeManager.h"
#include "halcyx/window/ExitCode.h"
#include "tests/campaign/OpenMap.h"
#include "tests/support/TestFiles.h"
#include "tests/support/window/WindowTestBed.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

class CampaignCalendarTest : public ::testing::Test {
protected:
    CampaignCalendarTest()
    {
        folder_ = halcyx::test::scratchFolder();
        halcyx::fileManager.setCreated(true);
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(WideString::fromUtf8(folder_.string().c_str()));
        halcyx::timeManager.setCreated(true);
        halcyx::timeManager.create();
        World::current = std::make_unique<World>();
        WWorldWindow::encounterSchedule = 0;
        // The frames take the time the test gives them, and no more.
        bed_.app().setFrameMs(0);
        client_ = std::make_unique<Client>(&bed_.manager());
    }
    ~CampaignCalendarTest() override
    {
        client_.reset();
        campaignData.reset();
        World::current.reset();
        halcyx::timeManager.destroy();
        halcyx::timeManager.setCreated(false);
        halcyx::fileManager.setSearchPath(WideString());
    }

    // The campaign clock after a trip of 1.5 s towards a far point, drawn at so many frames a second.
    int64_t dateAfterTrip(int32_t framesPerSecond)
    {
        campaignData = std::make_unique<CampaignData>();
        makeOpenMap(*campaignData);
        campaignData->gameTime = 0;
        auto* window = new WCampaignWindow(client_.get(), client_->server());
        window->travelView()->setDestination(500.0f, 100.0f);
        // Each frame's clock reading, in whole milliseconds as the clock counts them.
        const int32_t frames = framesPerSecond * 3 / 2;
        int64_t before = 0;
        for (int32_t frame = 1; frame <= frames; ++frame) {
            const int64_t at = int64_t{frame} * 1000 / framesPerSecond;
            const auto ms = static_cast<uint32_t>(at - before);
            before = at;
            bed_.input().then([this, ms] { bed_.clock().advance(ms); }).idle(1);
        }
        bed_.play(1);
        EXPECT_TRUE(window->travelView()->moving()) << "the party is still on its way at " << framesPerSecond;
        const int64_t date = campaignData->gameTime;
        window->close(halcyx::kExitCancel);
        bed_.play(1);
        return date;
    }

    windowtest::WindowTestBed bed_;
    halcyx::test::fs::path folder_;
    std::unique_ptr<Client> client_;
};

TEST_F(CampaignCalendarTest, TheSameTripGivesTheSameDateAt60And2000FramesASecond)
{
    const int64_t slow = dateAfterTrip(60);
    const int64_t fast = dateAfterTrip(2000);
    EXPECT_EQ(slow, fast);
    // The opening's step, then thirty steps a second of travel (give or take the frame the walk began in).
    const int64_t steps = slow / WCampaignWindow::CalendarStepMs;
    EXPECT_GE(steps, 1 + 44);
    EXPECT_LE(steps, 1 + 45);
}

} // namespace
} // namespace kyv::test
