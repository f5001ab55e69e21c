// What the built-in missions give the wrist computer: a map picture that fills
// its map area, with the mission's markers on it, and the titles of the movies
// a campaign's archive holds from its start in every mission's texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/world/MinimapObjective.h"
#include "halcyx/image/ImageZAR.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

class WristComputerContentTest : public BuiltContentFixture {
protected:
    void openMission(const std::string& path)
    {
        World::current = std::make_unique<World>();
        world().reset();
        world().openMission(WideString::fromUtf8(path.c_str()), true, nullptr);
    }
};

TEST_F(WristComputerContentTest, MarkedMissionsHaveAMapPictureOfTheMapAreaUnderTheirMarkers)
{
    int32_t marked = 0;
    for (const char* name : {"tut1", "tut2a", "tut2b", "tut2c"}) {
        SCOPED_TRACE(name);
        openMission(std::string("campaigns/missions/tutorials/") + name + ".mis");
        if (world().objectives.empty())
            continue;
        ++marked;
        halcyx::ImageZAR* picture = world().header.picture.get();
        ASSERT_NE(picture, nullptr) << "markers over no map";
        EXPECT_EQ(picture->width(), 510);
        EXPECT_EQ(picture->height(), 330);
        for (const MinimapObjective& marker : world().objectives) {
            EXPECT_TRUE(marker.x >= 0 && marker.x < picture->width() && marker.y >= 0 &&
                        marker.y < picture->height())
                << marker.key.toUtf8() << " at " << marker.x << "," << marker.y;
        }
    }
    EXPECT_GE(marked, 1) << "no tutorial shows markers";
}

TEST_F(WristComputerContentTest, EveryMissionNamesTheMoviesTheCampaignArchivesAtItsStart)
{
    for (const char* mission : {"campaigns/missions/tutorials/tut1.mis", "campaigns/missions/kyv/outpost.mis"}) {
        SCOPED_TRACE(mission);
        openMission(mission);
        for (const char* key : {"movie_name_tut2a", "movie_name_tut2b", "movie_name_tut2c"})
            EXPECT_FALSE(world().missionText(WideString(key)).isEmpty()) << key;
    }
}

} // namespace
} // namespace kyv::test
