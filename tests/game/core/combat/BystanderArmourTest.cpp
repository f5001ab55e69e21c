// A bystander's armour class counts whole against a stray round: an actor's
// above 80 lowers the raw stray chance by every point it has.
#include <gtest/gtest.h>

#include "game/core/combat/Bystander.h"
#include "game/world/Player.h"
#include "tests/game/core/combat/RulesFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;

class BystanderArmourTest : public CombatTest {};

// Armour is the only input changed between calls, so any difference in the raw chance comes from
// it alone.
TEST_F(BystanderArmourTest, AnActorsArmourClassAbove80CountsWhole)
{
    // Makes slots 0 to 2, so the player indices 1 and 2 set below are in range.
    world().players.resize(3);
    CombatActor& shooter = addActor();
    place(shooter, Vector3(10.0f, 0.0f, 10.0f));
    shooter.setPlayerIndex(1);
    shooter.attributes_.final.skills.values[Skills::SmallGuns] = 100;
    TestWeapon& weapon = add<TestWeapon>();
    weapon.mode.weaponSkill = halcyx::WideString("smallGuns");
    weapon.mode.spread = halcyx::WideString("Burst");
    CombatActor& bystander = addActor();
    place(bystander, Vector3(10.0f, 0.0f, 16.0f));
    bystander.setPlayerIndex(2);
    // The aim is 5 ahead of the shooter and the bystander 6, on one line and well within twice the
    // aim distance.
    const Vector3 aim(10.0f, 0.0f, 15.0f);

    bystander.attributes_.final.derived.values[Derived::ArmorClass] = 60;
    // The raw chance is compared because the final one stays within 0 and 40, which could hide a
    // difference.
    const int32_t base = bystanderHitChance(shooter, aim, bystander, weapon).rawChance;
    for (const int32_t armour : {80, 81, 95, 130}) {
        SCOPED_TRACE(armour);
        bystander.attributes_.final.derived.values[Derived::ArmorClass] = armour;
        // Armour 80 expects base - 20, 81 base - 21 and 130 base - 70, so a cap at 80 would fail
        // from 81 on.
        EXPECT_EQ(bystanderHitChance(shooter, aim, bystander, weapon).rawChance, base - (armour - 60));
    }
}

} // namespace
} // namespace kyv::test
