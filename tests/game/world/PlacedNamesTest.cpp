// The names the built missions give their placed units, as the hover shows
// them once the mission is opened for play: a unit placed from a template
// that has no name of its own keeps the one the mission gave it.
#include <gtest/gtest.h>

#include <string>

#include "game/world/EntityNames.h"
#include "game/world/World.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv {
namespace {

class PlacedNamesTest : public test::BuiltContentFixture {};

struct NamedUnit {
    const char* mission;
    const char* tag;
    const char* shown;
};

TEST_F(PlacedNamesTest, EveryMissionsNamedUnitsShowTheirNamesInPlay)
{
    const NamedUnit units[] = {
        // The campaign's raiders, placed from the leather and metal soldiers' templates.
        {"campaigns/missions/kyv/outpost.mis", "ashRaider", "Ash Raider"},
        {"campaigns/missions/kyv/outpost.mis", "ashScout", "Ash Raider Scout"},
        {"campaigns/missions/kyv/refinery.mis", "refineryRaider", "Refinery Raider"},
        {"campaigns/missions/kyv/refinery.mis", "refineryGuard", "Refinery Guard"},
        {"campaigns/missions/kyv/refinery.mis", "refineryBoss", "Refinery Boss"},
        // The demo's raiders, placed from the demo squad's soldiers.
        {"missions/demo/demo.mis", "raiderChief", "Raider Chief"},
        {"missions/demo/demo.mis", "raiderScavenger", "Raider Scavenger"},
        {"missions/demo/demo.mis", "raiderLookout", "Raider Lookout"},
    };
    for (const NamedUnit& unit : units) {
        SCOPED_TRACE(std::string(unit.mission) + ": " + unit.tag);
        World::current = std::make_unique<World>();
        world().reset();
        world().openMission(halcyx::WideString(unit.mission), true, nullptr);
        Entity* placed = tagged(unit.tag);
        ASSERT_NE(placed, nullptr) << "the mission has no such unit";
        EXPECT_EQ(getEntityName(*placed).toUtf8(), unit.shown);
    }
}

} // namespace
} // namespace kyv
