// A brain looking for a better gun within reach leaves a vehicle's mounted gun
// on its vehicle: the turret of a manned tank stands on the map beside the
// raider, but it is the gunner's, not a gun lying there.
#include <gtest/gtest.h>

#include "tests/game/entity/ai/TacticsFixture.h"

namespace kyv::tacticstest {
namespace {

class MountedGunChoiceTest : public TacticsTest {
protected:
    void SetUp() override
    {
        TacticsTest::SetUp();
        TestFighter& enemy = fighter(2, Vector3(0.0f, 0.0f, 8.0f));
        brain->currentTarget = enemy.handle();
    }
    // Holds the knife, places the gun within reach and runs a weapon check.
    void check(TestArm& knife, TestArm& gun)
    {
        gun.box = halcyx::IntegerBox{{0, 0, 0}, {2, 1, 2}};
        gun.position = Vector3(1.5f, 0.0f, 0.0f); // within 2.375 of the body
        gun.updateMapPlacement();
        body->hands[0] = knife.handle();
        body->hands[1] = EntityHandle();
        body->activeHand = 0;
        body->calls.clear();
        brain->weaponCheckTime = -10.0f;
        brain->chooseWeapon();
    }
};

TEST_F(MountedGunChoiceTest, ATurretBesideHimIsLeftOnItsVehicle)
{
    TestArm& knife = arm(1.0f);
    TestArm& turret = arm(40.0f);
    turret.mounted = true;
    check(knife, turret);
    EXPECT_FALSE(body->called("pickUp1"));
    EXPECT_FALSE(body->called("equip0"));
    EXPECT_EQ(body->getActiveItem(), knife.handle());
    // The same gun lying loose is taken up.
    turret.mounted = false;
    check(knife, turret);
    EXPECT_TRUE(body->called("pickUp1"));
    EXPECT_EQ(body->getActiveItem(), turret.handle());
}

} // namespace
} // namespace kyv::tacticstest
