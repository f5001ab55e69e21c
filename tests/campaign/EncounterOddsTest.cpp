// Random encounters on the built campaign's map, rolled by the travel view as
// the party walks: the first road (the start and the convoy's road from the
// outpost to the bunker) stays quiet, and a trip of the same length elsewhere
// meets an encounter about half the time.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "campaign/map/WWorldWindow.h"
#include "game/campaign/CampaignData.h"
#include "halcyx/imageformat/ImageFormatManager.h"
#include "tests/game/world/BuiltContentFixture.h"
#include "tests/support/window/WindowTestBed.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

struct CountingOwner : WorldWindowOwner {
    int32_t entered = 0;
    void enterMission(const WideString&, int32_t) override { ++entered; }
};

class EncounterOddsTest : public BuiltContentFixture {
protected:
    void SetUp() override
    {
        BuiltContentFixture::SetUp();
        // The campaign's map picture is read through the image formats.
        halcyx::fileManager.setCreated(true);
        if (!halcyx::imageFormatManager.isCreated()) {
            halcyx::imageFormatManager.setCreated(true);
            halcyx::imageFormatManager.create();
        }
        campaignData = std::make_unique<CampaignData>();
        ASSERT_TRUE(campaignData->readFromFile(WideString("campaigns/kyv.cam"), nullptr, false, false, true));
    }
    void TearDown() override
    {
        campaignData.reset();
        BuiltContentFixture::TearDown();
    }

    const CoreMission& location(const char* name) const
    {
        for (const CoreMission& core : campaignData->coreMissions)
            if (core.name == WideString(name))
                return core;
        ADD_FAILURE() << "no location " << name;
        return campaignData->coreMissions.front();
    }

    // Walks the party from one location to the other as often as asked, each trip with a generator of its own,
    // in frames of 50 ms; the trips that met an encounter (the view stopped for one), and the mean tenths of a
    // second a trip takes when nothing stops it.
    struct Odds {
        int32_t met = 0;
        double tenths = 0.0;
    };
    Odds walk(const char* from, const char* to, int32_t trips)
    {
        const CoreMission& start = location(from);
        const CoreMission& end = location(to);
        Odds odds;
        int64_t quietFrames = 0;
        int32_t quiet = 0;
        for (int32_t trip = 0; trip < trips; ++trip) {
            campaignData->partyX = static_cast<float>(start.x);
            campaignData->partyY = static_cast<float>(start.y);
            CountingOwner owner;
            uint64_t time = 1000000000;
            auto* view = new WWorldWindow(&bed_.manager(), halcyx::Rect{0, 0, 600, 540}, false, &owner, nullptr,
                                          [&time] { return time; });
            view->random().seed = static_cast<uint32_t>(trip * 7919 + 17);
            WWorldWindow::encounterSchedule = 0;
            view->setDestination(static_cast<float>(end.x), static_cast<float>(end.y));
            int64_t frames = 0;
            bool met = false;
            while (view->moving() && frames < 100000) {
                time += 50;
                view->travel();
                ++frames;
                if (view->encounterTicks() > 0) {
                    met = true;
                    break;
                }
            }
            if (met) {
                ++odds.met;
            } else {
                quietFrames += frames;
                ++quiet;
            }
            view->close(0);
            bed_.frames(1);
        }
        odds.tenths = quiet > 0 ? static_cast<double>(quietFrames) / quiet / 2.0 : 0.0;
        return odds;
    }

    windowtest::WindowTestBed bed_;
};

TEST_F(EncounterOddsTest, TheFirstRoadIsQuietAndATripOffItMeetsOneAboutHalfTheTime)
{
    constexpr int32_t trips = 400;
    const Odds first = walk("core_outpost", "core_bunker", trips);
    EXPECT_EQ(first.met, 0) << "the convoy's road stays quiet";

    // The trip on from the bunker to the refinery, about as long as the first road.
    const Odds on = walk("core_bunker", "core_refinery", trips);
    std::printf("first road %.0f tenths of a second; bunker to refinery %.0f tenths, %d of %d trips met one\n",
                first.tenths, on.tenths, on.met, trips);
    EXPECT_GE(on.met, trips * 35 / 100);
    EXPECT_LE(on.met, trips * 65 / 100);
}

} // namespace
} // namespace kyv::test
