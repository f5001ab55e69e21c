// The landscape an encounter enters: the first whose running total of the
// cell's weights reaches the roll, so a cell whose weights are all 0 still
// enters its first landscape.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "campaign/map/WWorldWindow.h"
#include "game/campaign/CampaignData.h"
#include "halcyx/file/FileManager.h"
#include "halcyx/window/ExitCode.h"
#include "tests/campaign/OpenMap.h"
#include "tests/support/TestFiles.h"
#include "tests/support/window/WindowTestBed.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

// Stands in for the window's owner and keeps each mission name passed to it, so the test can tell
// both how often a landscape was entered and which one; the kind is ignored.
struct LandscapeOwner : WorldWindowOwner {
    std::vector<std::string> entered;
    void enterMission(const WideString& name, int32_t) override { entered.push_back(name.toUtf8()); }
};

TEST(LandscapeRoll, ACellOfZeroWeightsEntersItsFirstLandscape)
{
    const auto folder = halcyx::test::scratchFolder();
    halcyx::fileManager.setCreated(true);
    halcyx::fileManager.create();
    halcyx::fileManager.setSearchPath(WideString::fromUtf8(folder.string().c_str()));
    campaignData = std::make_unique<CampaignData>();
    CampaignData& data = *campaignData;
    // Listed before makeOpenMap, which sizes the grid and gives the cells a weight for each
    // landscape.
    data.landscapes = {WideString("sand"), WideString("rock")};
    makeOpenMap(data);
    data.cell(1, 1).landscapeWeights = {0, 0};
    data.encounterForces = {WideString("raiders")};
    data.bestOutdoorsman = 0;
    // The schedule is static and outlives a window, so a value from an earlier test could
    // otherwise carry over.
    WWorldWindow::encounterSchedule = 0;
    {
        windowtest::WindowTestBed bed;
        LandscapeOwner owner;
        // The window's clock reads this variable by reference, and it never changes, so all the
        // ticks below see the same time.
        uint64_t now = 1000000000;
        auto* view = new WWorldWindow(&bed.manager(), halcyx::Rect{0, 0, 200, 200}, false, &owner, nullptr,
                                      [&now] { return now; });
        for (int32_t tick = 0; tick < 8; ++tick)
            view->encounterTick();
        // Exactly one entry over eight ticks: none fails, and so does a second one from a later
        // tick.
        ASSERT_EQ(owner.entered.size(), 1u);
        EXPECT_EQ(owner.entered[0], "sand");
        view->close(halcyx::kExitCancel);
    }
    campaignData.reset();
    halcyx::fileManager.setSearchPath(WideString());
}

} // namespace
} // namespace kyv::test
