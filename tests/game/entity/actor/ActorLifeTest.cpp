// The actor's per-tick work: timers that fire only once their time is past,
// the turn it ends when out of points, and what it destroys on leaving.
#include <gtest/gtest.h>

#include <memory>

#include "game/core/Tables.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/world/TurnGroup.h"
#include "tests/game/entity/actor/ActorFixture.h"

namespace kyv::test {

namespace {

using halcyx::WideString;

class TickingActor : public ProbeActor {
public:
    using Actor::equipped_;
    using Actor::finishStun_;
    using Actor::inventory_;
    using Actor::lootSource_;
    using Actor::nextGlowCheck_;
    using Actor::nextOverdoseThink_;
    using Actor::nextPoisonThink_;
    using Actor::stunned_;

    void poisonTick() override { ++poisonTicks; }
    void overdoseTick() override { ++overdoseTicks; }
    void updateNearbyEffects() override { ++glowChecks; }
    bool isMyTurnNow() { return isMyTurn(); }

    int32_t poisonTicks = 0;
    int32_t overdoseTicks = 0;
    int32_t glowChecks = 0;
};

class ActorLifeTest : public ActorTest {
protected:
    TickingActor& addTicking()
    {
        auto* actor = static_cast<TickingActor*>(world().entities().addEntity(std::make_unique<TickingActor>()));
        actor->init();
        actor->onSpawn();
        actor->status_.hitPoints = 20;
        return *actor;
    }

    EntityHandle addItem()
    {
        registerEntityClasses();
        EntityClassRegistry& registry = EntityClassRegistry::global();
        return registry.classAt(registry.findClass(WideString("Physics")))->create(true)->handle();
    }
};

// Every timer is due at 5000 ms; the clock stands on it, then one past it.
TEST_F(ActorLifeTest, TimersFireOnlyWhenStrictlyPastAndNeverWithoutHitPoints)
{
    struct Case {
        int32_t hitPoints;
        int64_t clock;
        bool fires;
    };
    for (const Case& c : {Case{20, 5000, false}, Case{20, 5001, true}, Case{0, 5001, false}}) {
        SCOPED_TRACE(c.clock);
        TickingActor& actor = addTicking();
        actor.setNextEngineThink(0.0f);
        actor.status_.hitPoints = c.hitPoints;
        actor.status_.poisonPoints = 3;
        actor.status_.overdosePoints = 2;
        actor.nextPoisonThink_ = actor.nextOverdoseThink_ = actor.finishStun_ = actor.nextGlowCheck_ = 5000;
        actor.addAttributeEffect(Tables::stunModifiers(), false, 1.0f);
        actor.stunned_ = 1;
        const int32_t stunnedPerception = actor.attributes_.modifiers.stats.values[Stats::Perception];
        world().gameTimeMs = c.clock;

        actor.update();
        EXPECT_EQ(actor.poisonTicks, c.fires ? 1 : 0);
        EXPECT_EQ(actor.overdoseTicks, c.fires ? 1 : 0);
        EXPECT_EQ(actor.glowChecks, c.fires ? 1 : 0);
        EXPECT_EQ(actor.stunned_, c.fires ? 0 : 1);
        EXPECT_EQ(actor.attributes_.modifiers.stats.values[Stats::Perception], stunnedPerception + (c.fires ? 4 : 0));
        EXPECT_EQ(actor.nextPoisonThink_, c.fires ? 0 : 5000);
        EXPECT_EQ(actor.nextGlowCheck_, c.fires ? c.clock + 10000 : 5000);
    }
}

// In turn-based play a human unit resting with less than one action point ends its turn, unless it loots.
TEST_F(ActorLifeTest, AnIdleHumanUnitOutOfPointsEndsItsTurnUnlessLooting)
{
    addPlayerRecords();
    for (bool looting : {false, true}) {
        SCOPED_TRACE(looting);
        TickingActor& actor = addTicking();
        TickingActor& other = addTicking();
        for (TickingActor* unit : {&actor, &other}) {
            unit->setPlayerIndex(1);
            unit->setHavingTurn(true);
            unit->status_.actionPoints = 0.5f;
        }
        other.status_.actionPoints = 5.0f;
        if (looting)
            actor.lootSource_ = addItem();
        world().mode = 1;
        world().turnGroups.clear();
        TurnGroup group;
        group.members = {actor.handle()};
        world().turnGroups.push_back(group);
        group.members = {other.handle()};
        world().turnGroups.push_back(group);
        world().activeTurn = 0;

        actor.think();
        EXPECT_EQ(world().activeTurn, looting ? 0u : 1u);
    }
}

TEST_F(ActorLifeTest, TheTurnIsTheActorsInRealTimeOrWhenItsPlayerActs)
{
    addPlayerRecords();
    TickingActor& actor = addTicking();
    TickingActor& leader = addTicking();
    leader.setPlayerIndex(1);
    actor.setPlayerIndex(1);
    EXPECT_TRUE(actor.isMyTurnNow());
    world().mode = 1;
    EXPECT_FALSE(actor.isMyTurnNow()) << "not having its turn";
    actor.setHavingTurn(true);
    TurnGroup group;
    group.members = {leader.handle()};
    world().turnGroups = {group};
    world().activeTurn = 0;
    EXPECT_TRUE(actor.isMyTurnNow());
    actor.setPlayerIndex(0);
    EXPECT_FALSE(actor.isMyTurnNow()) << "another player's group acts";
}

TEST_F(ActorLifeTest, DestroyTakesTheOwnedEntitiesAlong)
{
    TickingActor& actor = addTicking();
    EntityHandle inventory = addItem();
    EntityHandle weapon = addItem();
    EntityHandle bystander = addItem();
    actor.inventory_ = inventory;
    actor.equipped_[0] = weapon;
    actor.destroy();
    EXPECT_FALSE(inventory.isValid());
    EXPECT_FALSE(weapon.isValid());
    EXPECT_TRUE(bystander.isValid());
}

TEST_F(ActorLifeTest, SettingTheLinkedContainerItHoldsKeepsIt)
{
    TickingActor& actor = addTicking();
    EntityHandle first = addItem();
    EntityHandle second = addItem();
    actor.setLinkedEntity(first);
    actor.setLinkedEntity(first);
    EXPECT_TRUE(first.isValid()) << "the container held is not destroyed by taking it again";
    EXPECT_EQ(actor.getLinkedEntity(), first);
    actor.setLinkedEntity(second);
    EXPECT_FALSE(first.isValid());
    EXPECT_EQ(actor.getLinkedEntity(), second);
}

} // namespace

} // namespace kyv::test
