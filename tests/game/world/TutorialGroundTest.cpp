// The second tutorial's data disk as the player meets it: it lies on the
// ground tiles, not under them (where the map draws the tiles over it and no
// pointer finds it), within a few steps of the squad.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/GameOptions.h"
#include "game/world/SpawnDriver.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/math/IntegerBox.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

class TutorialGroundTest : public BuiltContentFixture {};

TEST_F(TutorialGroundTest, TheDataDiskLiesOnTheGroundBesideTheSquad)
{
    World::current = std::make_unique<World>();
    world().reset();
    world().openMission(WideString("campaigns/missions/tutorials/tut2a.mis"), true, nullptr);
    SpawnParticipant local;
    local.record.setName("Local");
    local.record.networked = 1;
    local.record.playerId = 1;
    local.record.missionPlayer = 1;
    std::vector<SpawnParticipant> participants{local};
    ASSERT_EQ(SpawnDriver::run(world(), GameOptions(), false, participants), 0);

    Entity* disk = tagged("raiderTape");
    ASSERT_NE(disk, nullptr);
    const halcyx::Vector3 at = disk->getPosition();
    // In map units: the tiles under the disk's spot end at or below it.
    const int32_t x = static_cast<int32_t>(at.x * 4.0f);
    const int32_t z = static_cast<int32_t>(at.z * 4.0f);
    const float y = at.y * 4.0f;
    std::vector<halcyx::MapObjectCore> under;
    world().map().collectInBox(halcyx::IntegerBox{{x, -64, z}, {x + 1, static_cast<int32_t>(y), z + 1}}, under, false);
    ASSERT_FALSE(under.empty()) << "no ground under the disk";
    for (const halcyx::MapObjectCore& tile : under)
        EXPECT_LE(static_cast<float>(tile.box.maximum.y), y)
            << "a tile from " << tile.box.minimum.y << " to " << tile.box.maximum.y << " covers the disk at " << y;
    // A member reaches it in a few steps.
    float nearest = 1e9f;
    for (EntityHandle member : world().players[1].members) {
        const halcyx::Vector3 apart = member->getPosition() - at;
        nearest = std::min(nearest, apart.x * apart.x + apart.z * apart.z);
    }
    EXPECT_LT(nearest, 4.0f * 4.0f);
}

} // namespace
} // namespace kyv::test
