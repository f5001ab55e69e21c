// The actor's answers that decide something: turret arming only on its turn,
// the armour bonus of unspent points and the reward for killing it.
#include <gtest/gtest.h>

#include "game/core/Experience.h"
#include "tests/game/entity/actor/ActorFixture.h"

namespace kyv::test {

namespace {

using halcyx::WideString;

class TurretActor : public ProbeActor {
public:
    using Actor::currentAction_;
    using Actor::turretArmed_;
    using Actor::xpReward_;
    using Entity::itemType_;
};

class ActorAccessorsTest : public ActorTest {
protected:
    TurretActor& addTurret(const char* race)
    {
        auto* actor = static_cast<TurretActor*>(world().entities().addEntity(std::make_unique<TurretActor>()));
        actor->init();
        actor->itemType_ = WideString(race);
        actor->status_.hitPoints = 10;
        return *actor;
    }
};

TEST_F(ActorAccessorsTest, OnlyAGunTurretOnItsTurnIsArmedOrDisarmed)
{
    struct Case {
        const char* race;
        uint8_t armed;
        bool on;
        int32_t mode;
        bool havingTurn;
        uint8_t armedAfter;
    };
    for (const Case& c : {Case{"GunTurret01", 0, true, 0, false, 1}, Case{"GunTurret02", 1, false, 1, true, 0},
                          Case{"GunTurret01", 1, true, 0, false, 1}, Case{"KYV", 0, true, 0, false, 0},
                          Case{"GunTurret01", 0, true, 1, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.race << " armed " << int(c.armed) << " mode " << c.mode);
        world().mode = c.mode;
        TurretActor& actor = addTurret(c.race);
        actor.turretArmed_ = c.armed;
        actor.setHavingTurn(c.havingTurn);
        // No turn groups and no player record: in turn-based play the acting player and the actor's are both none.
        actor.setPlayerIndex(-1);
        actor.setActive(c.on);
        EXPECT_EQ(actor.turretArmed_, c.armedAfter);
        EXPECT_EQ(actor.isActive(), c.armedAfter != 0);
    }
}

TEST_F(ActorAccessorsTest, UnspentActionPointsBecomeTheArmourBonusTruncated)
{
    TurretActor& actor = addTurret("KYV");
    for (const auto& [points, bonus] : {std::pair{7.9f, 7}, std::pair{0.5f, 0}}) {
        actor.status_.actionPoints = points;
        actor.applyTurnArmourBonus();
        EXPECT_EQ(actor.attributes_.modifiers.traits.value(Traits::BonusAC), bonus) << points;
    }
    actor.clearTurnArmourBonus();
    EXPECT_EQ(actor.attributes_.modifiers.traits.value(Traits::BonusAC), 0);
}

// The reward grows by a float just below the fourth root of two: level 5 is not quite double.
TEST_F(ActorAccessorsTest, TheKillRewardGrowsWithTheLevelAndIsTruncated)
{
    struct Case {
        int32_t xpReward;
        int32_t level;
        int32_t reward;
    };
    for (const Case& c : {Case{0, 1, 1}, Case{100, 1, 100}, Case{100, 5, 199}, Case{100, 9, 399}}) {
        SCOPED_TRACE(testing::Message() << c.xpReward << " at level " << c.level);
        TurretActor& actor = addTurret("KYV");
        actor.xpReward_ = c.xpReward;
        actor.attributes_.final.traits.values[Traits::Experience] = experienceForLevel(c.level);
        ASSERT_EQ(actor.getLevel(), c.level);
        EXPECT_EQ(actor.killReward(), c.reward);
    }
}

} // namespace

} // namespace kyv::test
