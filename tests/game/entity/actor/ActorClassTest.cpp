// The actor class: its factory and registration, the two ways of making
// one, and the defaults init gives it before onSpawn schedules its first think.
#include <gtest/gtest.h>

#include <memory>

#include "game/entity/EntityClassRegistry.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/entity/actor/Actor.h"
#include "tests/game/entity/actor/ActorFixture.h"
#include "tests/support/DrawCounter.h"

namespace kyv::test {
namespace {

using halcyx::WideString;

TEST_F(ActorTest, TheRegistryMakesActorsOfKindOneInOrOutOfTheWorld)
{
    registerEntityClasses();
    EntityClassRegistry& registry = EntityClassRegistry::global();
    const int32_t index = registry.findClass(WideString("Actor"));
    ASSERT_GE(index, 0);
    const Entity::ClassType* type = registry.classAt(index);
    ASSERT_EQ(type, &Actor::ClassTypeActor);
    EXPECT_EQ(type->kind(), 1);

    // Out of the world: in no table, not initialised, seen by the streams as "Actor".
    std::unique_ptr<Entity> loose(type->create(false));
    ASSERT_NE(loose, nullptr);
    EXPECT_TRUE(loose->isActor());
    EXPECT_TRUE(loose->handle().isNull());
    EXPECT_EQ(loose->className(), WideString("Actor"));
    EXPECT_EQ(loose->nextEngineThink(), 0.0f) << "onSpawn has not run";

    // In the world: a table slot, init (the race type), then onSpawn (the first think, the stand height).
    world().worldTime = 3.0f;
    world().random.seed = 77;
    halcyx::Random expected = world().random;
    const float draw = static_cast<float>(expected.next()) * 0.000030518f;
    Entity* placed = type->create(true);
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->handle().isValid());
    EXPECT_EQ(placed->itemType(), WideString("KYV"));
    EXPECT_FLOAT_EQ(placed->nextEngineThink(), 3.0f + 1.0f + draw);
    EXPECT_EQ(world().random.seed, expected.seed) << "spawning draws once";
    EXPECT_EQ(placed->box.maximum.y - placed->box.minimum.y, 8);
}

TEST_F(ActorTest, TwoActorsSpawnedOneAfterTheOtherThinkAtDifferentTimes)
{
    world().worldTime = 10.0f;
    Actor* first = Actor::createInWorld();
    Actor* second = Actor::createInWorld();
    for (Actor* actor : {first, second}) {
        EXPECT_GE(actor->nextEngineThink(), 11.0f);
        EXPECT_LT(actor->nextEngineThink(), 12.0f);
    }
    EXPECT_NE(first->nextEngineThink(), second->nextEngineThink());
}

TEST_F(ActorTest, ASecondInitResetsThePlainFieldsAndKeepsTheCharacter)
{
    ProbeActor& actor = addActor();
    EXPECT_EQ(actor.standHeight_, 8) << "onSpawn measured the box init set";
    EXPECT_EQ(actor.killsByRace_.size(), static_cast<size_t>(GameData::RaceCount));
    actor.attributes_.base.stats.values[Stats::Luck] = 9;

    // Everything init owns is disturbed ...
    actor.addRep(40);
    actor.missionsCom_ = 5;
    actor.rank_ = WideString("Sergeant");
    actor.killsByRace_.assign(3, 7);
    actor.unconscious_ = 1;
    actor.unconsciousTime_ = 6.0f;
    actor.posture_ = WideString("Prone");
    actor.makeDead_ = 1;
    actor.setGuiSlot(4);
    actor.setHavingTurn(true);
    actor.setHeadedToNode(12);
    actor.status_.hitPoints = 13;

    // ... and a second init puts it back as the first left it.
    actor.init();
    EXPECT_EQ(actor.getRep(), 0);
    EXPECT_EQ(actor.getMissionsCompleted(), 0);
    EXPECT_EQ(actor.rank_, WideString("Civilian"));
    EXPECT_EQ(actor.killsByRace_, std::vector<int32_t>(static_cast<size_t>(GameData::RaceCount), 0));
    EXPECT_FALSE(actor.isUnconscious());
    EXPECT_EQ(actor.unconsciousTime_, 0.0f);
    EXPECT_EQ(actor.posture_, WideString("Stand"));
    EXPECT_EQ(actor.getGuiSlot(), 0);
    EXPECT_FALSE(actor.isHavingTurn());
    EXPECT_EQ(actor.getHeadedToNode(), -1);
    EXPECT_EQ(actor.itemType(), WideString("KYV"));
    EXPECT_EQ(actor.box.maximum.y - actor.box.minimum.y, 8);
    // The character is not init's: blocks and status stay.
    EXPECT_EQ(actor.attributes_.base.stats.values[Stats::Luck], 9);
    EXPECT_EQ(actor.status_.hitPoints, 13);
    EXPECT_TRUE(actor.isAlive());
}

TEST_F(ActorTest, AnActorIsAliveWithHitPointsUnlessMadeDeadOrInTheDeathPosture)
{
    ProbeActor& actor = addActor();
    EXPECT_TRUE(actor.isAlive());
    actor.status_.hitPoints = 0;
    EXPECT_FALSE(actor.isAlive());
    actor.status_.hitPoints = 5;
    actor.posture_ = WideString("Death");
    EXPECT_FALSE(actor.isAlive());
    actor.posture_ = WideString("Crouch");
    actor.makeDead_ = 1;
    EXPECT_FALSE(actor.isAlive());
}

} // namespace
} // namespace kyv::test
