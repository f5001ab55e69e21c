// The actor's own answers reach the attack check through the entity's operations.
#include <gtest/gtest.h>

#include "game/core/combat/HitChance.h"
#include "tests/game/core/combat/CombatFixture.h"
#include "tests/game/entity/actor/ActorFixture.h"

namespace kyv::test {
namespace {

using ActorAttackCheck = ActorTest;

TEST_F(ActorAttackCheck, AnActorMayUseWeaponsAndItsArmInjuriesCount)
{
    ProbeActor& attacker = addActor();
    ProbeActor& target = addActor();
    attacker.position = halcyx::Vector3(10.0f, 0.0f, 10.0f);
    target.position = halcyx::Vector3(10.0f, 0.0f, 15.0f);
    TestWeapon weapon;
    // Works the check out afresh at every call, so each change to the attacker below shows in the
    // next result. Only the flag under test is masked out, since other failures may be set as
    // well.
    const auto flags = [&] {
        return baseHitChance(attacker, target, target.position, weapon, halcyx::WideString(), true, false).failureFlags;
    };
    EXPECT_EQ(flags() & AttackCheck::BadWeapon, 0) << "a plain entity refuses every weapon; an actor does not";
    EXPECT_EQ(flags() & AttackCheck::TooInjured, 0);

    attacker.impairments = 2; // torso and left arm
    EXPECT_EQ(flags() & AttackCheck::TooInjured, 0);
    attacker.impairments = 3; // and the right arm
    EXPECT_EQ(flags() & AttackCheck::TooInjured, AttackCheck::TooInjured);
    // Cleared first, so that the flag can come only from being unconscious; either cause is enough
    // by itself.
    attacker.impairments = 0;
    attacker.unconscious_ = 1;
    EXPECT_EQ(flags() & AttackCheck::TooInjured, AttackCheck::TooInjured);
}

} // namespace
} // namespace kyv::test
