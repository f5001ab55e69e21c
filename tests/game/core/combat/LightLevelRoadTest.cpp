// The light the world finds at a target reaches the chance to hit: the clock
// started at noon lights it fully, forced darkness or a roof between it and
// the sun darkens it, and a lamp placed beside it lights it again.
#include <gtest/gtest.h>

#include <functional>

#include "game/core/combat/HitChance.h"
#include "game/entity/unusable/Light.h"
#include "tests/game/core/combat/CombatFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

// An attacker with a long-class rifle, skill 60 and perception 10, 26.5 units from its target: in full light the
// distance costs nothing; in the dark it does.
class LightLevelRoadTest : public CombatFixture {
protected:
    void SetUp() override
    {
        CombatFixture::SetUp();
        attacker = &add<TestFighter>(Vector3(10.0f, 0.0f, 10.0f));
        target = &add<TestFighter>(Vector3(10.0f, 0.0f, 36.5f));
        weapon = &add<TestWeapon>(Vector3(60.0f, 0.0f, 60.0f), {1, 1, 1});
        world().map().removeObject(*weapon); // held, not on the map
        weapon->mode.weaponSkill = WideString("smallGuns");
        weapon->mode.rangeClass = WideString("Long");
        weapon->mode.spread = WideString("None");
        attacker->attributes.skills.values[Skills::SmallGuns] = 60;
        attacker->attributes.stats.values[Stats::Perception] = 10;
    }
    // The mission's clock starts at the hour (-1: forced darkness), setting the map's sun and ambient colours.
    void startAt(int32_t hour)
    {
        world().forceStartHour = 1;
        world().startHour = hour;
        world().startClock();
    }

    // The chance the attack resolution rolls against.
    int32_t chance() { return hitChance(*attacker, *target, target->position, *weapon, WideString()).chance; }

    TestFighter* attacker = nullptr;
    TestFighter* target = nullptr;
    TestWeapon* weapon = nullptr;
};

TEST_F(LightLevelRoadTest, DarknessShadowAndLampsChangeTheChanceToHit)
{
    startAt(12);
    const int32_t noon = chance();
    EXPECT_EQ(noon, 60) << "full light: the distance costs nothing";

    // A roof over the target, between it and the sun.
    tile(halcyx::Integer3(0, 24, 80), halcyx::Integer3(120, 28, 220));
    const int32_t shaded = chance();
    EXPECT_LT(shaded, noon);
    EXPECT_GT(shaded, 0);
    world().map().unlinkFromCells(tiles.back());
    tiles.clear();

    startAt(-1);
    const int32_t dark = chance();
    EXPECT_LT(dark, shaded) << "forced darkness";

    // A lamp placed at the target lights it again.
    Light& lamp = add<Light>(target->position, {1, 1, 1});
    lamp.init();
    lamp.position = target->position;
    lamp.updateMapPlacement();
    EXPECT_EQ(chance(), noon);
}

} // namespace
} // namespace kyv::test
