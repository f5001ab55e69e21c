// A generated pistol and its generated rounds, read from the build's data
// folder, carried by a soldier: loading from the pack, the attack request
// and the fire frame spend a round a shot and the shots' action points, an
// empty magazine refuses the next shot, and a reload takes what the pack
// has left.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/core/Skills.h"
#include "game/entity/EntityRecords.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/collectable/Weapon.h"
#include "halcyx/file/FileManager.h"
#include "tests/game/core/combat/RulesFixture.h"
#include "tests/support/TestPaths.h"

namespace kyv::test {
namespace {

using halcyx::Integer3;
using halcyx::Vector3;
using halcyx::WideString;

class WeaponFireTest : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        registerEntityClasses();
        halcyx::fileManager.create();
        halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
    }

    // A soldier on the map with the action points and the skill for many shots.
    CombatActor& soldier(const Vector3& at)
    {
        CombatActor& actor = addActor(at);
        actor.attributes_.final.derived.values[Derived::MaxActionPoints] = 100;
        actor.attributes_.final.skills.values[Skills::SmallGuns] = 80;
        actor.status_.actionPoints = 100.0f;
        place(actor, at);
        return actor;
    }
};

TEST_F(WeaponFireTest, AGeneratedPistolSpendsARoundAShotAndReloadsFromThePack)
{
    EntityHandle pistol = loadEntityFile(WideString("entities/weapons/pistols/pistol9mm.ent"), -1);
    EntityHandle rounds = loadEntityFile(WideString("entities/ammo/9mm.ent"), -1);
    ASSERT_TRUE(pistol.isValid());
    ASSERT_TRUE(rounds.isValid());
    auto* gun = dynamic_cast<Weapon*>(pistol.get());
    ASSERT_NE(gun, nullptr);
    ASSERT_EQ(gun->getMagazineCapacity(), 12);
    ASSERT_EQ(rounds.get()->getQuantity(), 20);

    CombatActor& shooter = soldier(Vector3(10.0f, 0.0f, 10.0f));
    CombatActor& target = soldier(Vector3(10.0f, 0.0f, 16.0f));
    shooter.equipped_[0] = pistol;
    shooter.currentHand_ = 0;
    shooter.activeItem = pistol;
    EntityHandle held;
    ASSERT_TRUE(shooter.addItem(rounds, held, 20, false).isEmpty());
    ASSERT_TRUE(shooter.reloadWeapon(0, held).isEmpty());
    EXPECT_EQ(gun->getLoadedAmmoCount(), 12);
    EXPECT_EQ(held.get()->getQuantity(), 8) << "the magazine took 12 of the 20";

    const int32_t cost = gun->getAttackCost(shooter.handle());
    ASSERT_GT(cost, 0);
    for (int32_t shot = 1; shot <= 12; ++shot) {
        const float before = shooter.getActionPoints();
        const AttackCheck check = shooter.requestAttack(target.handle(), 0, false);
        ASSERT_EQ(check.failureFlags, 0) << "shot " << shot;
        shooter.attack(Integer3(0, 4, 1));
        EXPECT_EQ(gun->getLoadedAmmoCount(), 12 - shot);
        EXPECT_FLOAT_EQ(before - shooter.getActionPoints(), static_cast<float>(cost)) << "shot " << shot;
    }
    // Every shot that hit came from the pistol.
    ASSERT_FALSE(target.received.empty());
    for (const CombatMessage& hit : target.received)
        EXPECT_EQ(hit.weapon, pistol);

    const AttackCheck empty = shooter.requestAttack(target.handle(), 0, false);
    EXPECT_NE(empty.failureFlags & AttackCheck::BadAmmo, 0) << "an empty magazine does not fire";

    EXPECT_TRUE(shooter.reloadActiveWeapon().isEmpty());
    EXPECT_EQ(gun->getLoadedAmmoCount(), 8) << "the 8 rounds left in the pack";
}

} // namespace
} // namespace kyv::test
