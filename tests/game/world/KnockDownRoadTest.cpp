// Knocked down and knocked out in the first tutorial as the game plays them:
// a raider thrown to the ground by a shot watches out for no sneaker until it
// stands again; a unit that dies while knocked out still counts among the
// living on the score table; and a fallen unit placed on the map for a
// mission is put back on its feet.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/GameOptions.h"
#include "game/core/CombatMessage.h"
#include "game/core/Skills.h"
#include "game/entity/actor/Actor.h"
#include "game/world/ScoreTable.h"
#include "game/world/SpawnDriver.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/game/world/BuiltContentFixture.h"

namespace kyv::test {
namespace {

using halcyx::Vector3;
using halcyx::WideString;

class KnockDownRoadTest : public BuiltContentFixture {
protected:
    void SetUp() override
    {
        BuiltContentFixture::SetUp();
        halcyx::setReportSink(quietReport);
        openTutorial();
    }
    // The first tutorial in a new world, played, the squad spawned in the first seat.
    void openTutorial()
    {
        World::current = std::make_unique<World>();
        world().reset();
        world().sessionFlag = 1;
        world().openMission(WideString("campaigns/missions/tutorials/tut1.mis"), true, nullptr);
        SpawnParticipant local;
        local.record.setName("Local");
        local.record.networked = 1;
        local.record.playerId = 1;
        local.record.missionPlayer = 1;
        std::vector<SpawnParticipant> participants{local};
        ASSERT_EQ(SpawnDriver::run(world(), GameOptions(), false, participants), 0);
        hero = dynamic_cast<Actor*>(tagged("member1"));
        foe = dynamic_cast<Actor*>(tagged("foe1"));
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(foe, nullptr);
    }
    void TearDown() override
    {
        halcyx::setReportSink(nullptr);
        BuiltContentFixture::TearDown();
    }
    static void quietReport(const char*) {}

    // A shot of the given damage and critical effects from the attacker at the target.
    static void shoot(Actor& attacker, Actor& target, int32_t damage, uint16_t critical)
    {
        CombatMessage shot;
        shot.attacker = attacker.handle();
        shot.target = target.handle();
        shot.origin = attacker.position;
        shot.impact = target.position;
        shot.damage = damage;
        shot.hits = 1;
        shot.effects.criticalHit = critical;
        target.takeDamage(shot);
    }
    // The alive and dead counts of the unit's player on the score table.
    std::pair<int32_t, int32_t> scoreOf(Entity& unit)
    {
        ScoreTable table(world());
        for (const ScoreEntry& entry : table.entries())
            if (entry.playerIndex == unit.playerIndex())
                return {entry.alive, entry.dead};
        ADD_FAILURE() << "no score entry for player " << unit.playerIndex();
        return {0, 0};
    }

    Actor* hero = nullptr;
    Actor* foe = nullptr;
};

TEST_F(KnockDownRoadTest, ARaiderThrownDownByAShotNoticesNoSneakerBesideIt)
{
    struct Case {
        const char* name;
        uint16_t critical;
        bool stillHidden;
    };
    const Case cases[] = {
        {"a raider on its feet", 0, false},
        {"a raider knocked over", CombatMessage::HitKnockOver, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openTutorial();
        ASSERT_GT(hero->getAttributes()->skills.value(Skills::Sneak), 0);
        hero->position = foe->position + Vector3(1.0f, 0.0f, 0.0f);
        hero->updateMapPlacement();
        // The raider's fellows nearby lie knocked out: the raider is the only one who could look.
        std::vector<EntityHandle> handles;
        world().collectEntityHandles(handles);
        for (EntityHandle h : handles) {
            auto* unit = dynamic_cast<Actor*>(h.get());
            if (unit != nullptr && unit != foe && unit->playerIndex() != hero->playerIndex() && unit->isAlive() &&
                (unit->position - hero->position).length() < 80.0f) {
                shoot(*hero, *unit, 1, CombatMessage::HitKnockOver | CombatMessage::HitKnockout);
            }
        }
        // The raider faces the hero, so a shot from the hero throws it on its back still facing it.
        foe->orientation.setDirection((hero->position - foe->position).normalized());
        shoot(*hero, *foe, 1, c.critical);
        ASSERT_TRUE(foe->isAlive());
        Entity& raider = *foe;
        EXPECT_EQ(raider.isKnockedDown(), c.stillHidden);
        hero->setSneaking(true);
        runTicks(3);
        EXPECT_EQ(hero->isSneaking(), c.stillHidden);
    }
}

TEST_F(KnockDownRoadTest, AUnitKilledWhileKnockedOutStillCountsAmongTheLiving)
{
    struct Case {
        const char* name;
        bool knockedOutFirst;
        int32_t aliveChange;
    };
    const Case cases[] = {
        {"killed while knocked out", true, 0},
        {"killed on its feet", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openTutorial();
        const auto before = scoreOf(*hero);
        if (c.knockedOutFirst) {
            shoot(*foe, *hero, 1, CombatMessage::HitKnockOver | CombatMessage::HitKnockout);
            ASSERT_TRUE(hero->isUnconscious());
            EXPECT_FALSE(hero->isKnockedOut()) << "alive yet";
            EXPECT_EQ(scoreOf(*hero), before);
        }
        shoot(*foe, *hero, 1000, 0);
        runTicks(30);
        ASSERT_FALSE(hero->isAlive());
        Entity& unit = *hero;
        EXPECT_EQ(unit.isKnockedOut(), c.knockedOutFirst);
        EXPECT_EQ(scoreOf(*hero), std::make_pair(before.first + c.aliveChange, before.second - c.aliveChange));
    }
}

TEST_F(KnockDownRoadTest, AFallenUnitPlacedForAMissionGetsUp)
{
    shoot(*foe, *hero, 1, CombatMessage::HitKnockOver | CombatMessage::HitKnockout);
    runTicks(20);
    ASSERT_TRUE(hero->isFallen());
    ASSERT_TRUE(hero->isUnconscious());

    world().placeUnit(hero->handle(), hero->position, hero->playerIndex(), 0, WideString("member1"));
    EXPECT_FALSE(hero->isUnconscious());
    runTicks(40);
    EXPECT_FALSE(hero->isFallen()) << "action '" << hero->getCurrentAction().toUtf8() << "'";
    EXPECT_TRUE(hero->isStanding());
}

} // namespace
} // namespace kyv::test
