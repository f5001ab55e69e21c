// The wrist computer's Map page in the missions a player plays: the tutorials
// and the campaign's missions and landscapes each have a map picture of the
// map area's size that shows their map (ground, and walls or roofs on it), not
// an empty area with only the north arrow.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "halcyx/image/ImageZAR.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

class MissionMapPictureTest : public BuiltContentFixture {};

TEST_F(MissionMapPictureTest, EveryPlayedMissionShowsItsMapOnTheMapPage)
{
    const char* const missions[] = {
        "campaigns/missions/tutorials/tut1.mis", "campaigns/missions/tutorials/tut2a.mis",
        "campaigns/missions/tutorials/tut2b.mis", "campaigns/missions/tutorials/tut2c.mis",
        "campaigns/missions/kyv/outpost.mis",     "campaigns/missions/kyv/bunker.mis",
        "campaigns/missions/kyv/refinery.mis",    "campaigns/missions/kyv/wreck.mis",
        "campaigns/missions/kyv/cache.mis",       "campaigns/landscapes/plains.mis",
        "campaigns/landscapes/ashfield.mis"};
    for (const char* mission : missions) {
        SCOPED_TRACE(mission);
        World::current = std::make_unique<World>();
        world().reset();
        world().openMission(WideString(mission), true, nullptr);
        halcyx::ImageZAR* picture = world().header.picture.get();
        ASSERT_NE(picture, nullptr) << "the Map page shows the north arrow alone";
        EXPECT_EQ(picture->width(), 510);
        EXPECT_EQ(picture->height(), 330);
        // A map: more than the ground (or a blank) in it.
        std::set<uint32_t> colours;
        for (int32_t y = 0; y < picture->height(); y += 3)
            for (int32_t x = 0; x < picture->width(); x += 3)
                colours.insert(picture->getPixel(halcyx::Point{x, y}).value() & 0xffffffu);
        EXPECT_GE(colours.size(), 3u);
    }
}

} // namespace
} // namespace kyv::test
