// The bystander chance: its ceiling of 40, the shooter's skill, friends
// spared close to the shooter, bystanders beyond twice the aim distance, and
// an aim at the shooter's own feet.
#include <gtest/gtest.h>

#include "game/core/combat/Bystander.h"
#include "game/world/Player.h"
#include "tests/game/core/combat/RulesFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

class BystanderTest : public CombatTest {
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        world().players.resize(1);
        for (int32_t i = 1; i <= 2; ++i) {
            Player player;
            player.playerIndex = i;
            player.setControlType(Player::ControlHuman);
            world().players.push_back(player);
        }
        shooter = &addActor();
        place(*shooter, Vector3(10.0f, 0.0f, 10.0f));
        shooter->setPlayerIndex(1);
        shooter->attributes_.final.skills.values[Skills::SmallGuns] = 100;
        weapon = &add<TestWeapon>();
        weapon->mode.weaponSkill = WideString("smallGuns");
        weapon->mode.spread = WideString("Burst");
    }
    // A living bystander of a player at the position.
    CombatActor& bystanderAt(const Vector3& at, int32_t player)
    {
        CombatActor& b = addActor();
        place(b, at);
        b.setPlayerIndex(player);
        return b;
    }
    AttackCheck chance(Entity& bystander, const Vector3& aim)
    {
        return bystanderHitChance(*shooter, aim, bystander, *weapon);
    }
    static bool badRange(const AttackCheck& check) { return (check.failureFlags & AttackCheck::BadRange) != 0; }

    CombatActor* shooter = nullptr;
    TestWeapon* weapon = nullptr;
};

TEST_F(BystanderTest, TheChanceNeverExceedsFortyWhateverTheTerms)
{
    // An injured shooter with a targeting computer firing down from 8 units at a bystander at point blank.
    shooter->injured_[3] = 1;
    shooter->injured_[4] = 1;
    shooter->injured_[5] = 1;
    shooter->injured_[2] = 1;
    shooter->attributes_.final.otraits.flags[OTraits::TargetingComputer] = 1;
    place(*shooter, Vector3(10.0f, 8.0f, 10.0f));
    CombatActor& b = bystanderAt(Vector3(10.0f, 0.0f, 11.0f), 2);
    const AttackCheck check = chance(b, Vector3(10.0f, 0.0f, 11.0f));
    EXPECT_EQ(check.chance, 40);
    EXPECT_GT(check.rawChance, 100) << "80 + 50 + 30 for the injuries alone";
    // An accurate shooter against an armoured bystander keeps it at 0 with a negative raw chance.
    CombatActor& calm = addActor();
    place(calm, Vector3(30.0f, 0.0f, 10.0f));
    calm.attributes_.final.skills.values[Skills::SmallGuns] = 100;
    weapon->mode.accuracyBonus = 40;
    CombatActor& far = bystanderAt(Vector3(30.0f, 0.0f, 20.0f), 2);
    far.attributes_.final.derived.values[Derived::ArmorClass] = 60;
    const AttackCheck low = bystanderHitChance(calm, Vector3(30.0f, 0.0f, 19.0f), far, *weapon);
    EXPECT_EQ(low.chance, 0);
    EXPECT_LT(low.rawChance, 0);
}

TEST_F(BystanderTest, ALowerSkillStartsLowerByItsShortfallFromAHundred)
{
    CombatActor& b = bystanderAt(Vector3(10.0f, 0.0f, 16.0f), 2);
    const Vector3 aim(10.0f, 0.0f, 15.0f);
    const int32_t skilled = chance(b, aim).rawChance;
    shooter->attributes_.final.skills.values[Skills::SmallGuns] = 40;
    EXPECT_EQ(chance(b, aim).rawChance, skilled - 60);
}

TEST_F(BystanderTest, AFriendLowAndCloseIsSparedWhereAnEnemyIsNot)
{
    // Aim 1.5 ahead, the bystander 2.5 ahead: a gap of 1.75 (squared 3.06, below 6).
    const Vector3 aim(10.0f, 0.0f, 11.5f);
    CombatActor& friendly = bystanderAt(Vector3(10.0f, 0.0f, 12.5f), 1);
    friendly.posture_ = WideString("Crouch");
    EXPECT_TRUE(badRange(chance(friendly, aim)));
    friendly.posture_ = WideString("Stand");
    EXPECT_FALSE(badRange(chance(friendly, aim))) << "a standing friend";
    friendly.posture_ = WideString("Crouch");
    friendly.setPlayerIndex(2);
    EXPECT_FALSE(badRange(chance(friendly, aim))) << "an enemy in the same place";
}

TEST_F(BystanderTest, BeyondTwiceTheAimDistanceNoStrayRoundArrives)
{
    const Vector3 aim(10.0f, 0.0f, 13.0f);                             // 3 ahead
    CombatActor& within = bystanderAt(Vector3(10.0f, 0.0f, 16.0f), 2); // gap 5.25
    CombatActor& beyond = bystanderAt(Vector3(10.0f, 0.0f, 17.5f), 2); // gap 6.75
    CombatActor& aside = bystanderAt(Vector3(14.0f, 0.0f, 12.0f), 2);  // far off the burst's arc
    EXPECT_FALSE(badRange(chance(within, aim)));
    EXPECT_TRUE(badRange(chance(beyond, aim)));
    EXPECT_TRUE(badRange(chance(aside, aim)));
}

TEST_F(BystanderTest, AnAimAtTheShootersOwnFeetGivesAFiniteChance)
{
    // No aim distance to divide the bystander's distance past the aim by: it counts as at the aim.
    CombatActor& b = bystanderAt(Vector3(10.0f, 0.0f, 15.0f), 2);
    const AttackCheck check = chance(b, shooter->position);
    EXPECT_TRUE(badRange(check));
    EXPECT_GT(check.rawChance, -400);
    EXPECT_LT(check.rawChance, 400);
}

} // namespace
} // namespace kyv::test
