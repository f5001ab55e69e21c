// Entities living in the world: created by class name into its table, run by
// its entity pass, going as its session kind says, feeling through its
// players' alignment and vehicle drivers, and posting into its message queue.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/entity/Entity.h"
#include "game/entity/EntityClassRegistry.h"
#include "game/entity/classes/EntityClassList.h"
#include "game/world/World.h"
#include "game/world/WorldHandler.h"
#include "halcyx/map/SphereSearch.h"
#include "tests/game/world/WorldFixture.h"

namespace kyv {
namespace {

using halcyx::WideString;

// Counts its thinks.
class Ticking : public Entity {
public:
    void think() override { ++thinks; }
    int32_t thinks = 0;
};

// A vehicle whose driver can be set.
class Car : public Entity {
public:
    bool isVehicle() override { return true; }
    EntityHandle getDriver() override { return driver; }
    EntityHandle driver;
};

// Takes every message and float text; records them.
class ListeningHandler : public WorldHandler {
public:
    bool postMessage(const GameMessage& message) override
    {
        lines.push_back("message " + std::to_string(message.source.value()) + " " +
                        std::to_string(message.colour.value()) + " " + message.text.toUtf8());
        return true;
    }
    void floatText(EntityHandle unit, const WideString& text, halcyx::Color32) override
    {
        lines.push_back("float " + std::to_string(unit.value()) + " " + text.toUtf8());
    }
    std::vector<std::string> lines;
};

class WorldEntityTest : public test::WorldFixture {
protected:
    template <class T> T* add() { return static_cast<T*>(world().entities().addEntity(std::make_unique<T>())); }
};

TEST_F(WorldEntityTest, AnEntityCreatedByClassNameLivesInTheCurrentWorld)
{
    registerEntityClasses();
    const int32_t index = findEntityClass(WideString("Entity"));
    ASSERT_GE(index, 0);
    Entity* entity = EntityClassRegistry::global().classAt(index)->create(true);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(world().entities().lookup(entity->handle()), entity);
    EXPECT_EQ(world().entities().countEntities(), 1);
    EXPECT_EQ(EntityWorld::current(), &world());
}

TEST_F(WorldEntityTest, TheEntityPassThinksAtEqualTimeAndSweepsWhatWentAtOnceInMultiplayer)
{
    Ticking* entity = add<Ticking>();
    entity->setNextEngineThink(world().worldTime);
    world().thinkEntities();
    EXPECT_EQ(entity->thinks, 1);

    Ticking* shown = add<Ticking>();
    shown->drawingFlags = Entity::DrawingShown;
    const EntityHandle handle = shown->handle();
    shown->remove();
    world().thinkEntities();
    EXPECT_TRUE(handle.isValid()) << "single player: waits while shown";

    world().multiplayer = 1;
    shown->remove();
    EXPECT_FALSE(handle.isValid());
    world().thinkEntities();
    EXPECT_EQ(world().entities().countEntities(), 1);
}

TEST_F(WorldEntityTest, FeelingsThroughTheAlignmentAndVehicleDrivers)
{
    addPlayer(0, 0); // the world's own player 0
    const int32_t human = addPlayer(1, 2);
    const int32_t computer = addPlayer(2, 1);
    world().setPlayerAlignment(-10, computer, human); // how the computer side feels about the human side

    Entity* hero = add<Entity>();
    hero->setPlayerIndex(human);
    Entity* guard = add<Entity>();
    guard->setPlayerIndex(computer);
    Car* car = add<Car>();
    EXPECT_TRUE(hero->isEnemyOf(guard->handle()));
    EXPECT_TRUE(guard->isEnemyOf(hero->handle()));
    EXPECT_TRUE(hero->isNeutralTo(car->handle())) << "no driver";

    car->driver = guard->handle();
    EXPECT_TRUE(hero->isEnemyOf(car->handle()));
    EXPECT_TRUE(car->isEnemyOf(hero->handle()));
    EXPECT_TRUE(car->isFriendOf(guard->handle()));
}

TEST_F(WorldEntityTest, EntityMessagesWaitInTheQueueForTheScreen)
{
    Entity* entity = add<Entity>();
    entity->printMessage(WideString("jammed"));
    entity->floatText(WideString("-3"), halcyx::Color32::rgb(255, 0, 0)); // no screen: dropped
    EXPECT_EQ(World::queuedMessageCount(), 1u);

    ListeningHandler handler;
    world().setHandler(&handler);
    entity->floatText(WideString("-3"), halcyx::Color32::rgb(255, 0, 0));
    const std::string id = std::to_string(entity->handle().value());
    EXPECT_EQ(handler.lines,
              std::vector<std::string>(
                  {"message " + id + " " + std::to_string(halcyx::Color32::rgb(0, 255, 255).value()) + " jammed",
                   "float " + id + " -3"}));
    world().setHandler(nullptr);
}

TEST_F(WorldEntityTest, SphereSearchesReadWhereTheWorldsEntitiesStand)
{
    // The box lies near the origin; the entity stands 20 world units away.
    Entity* entity = add<Entity>();
    entity->box = halcyx::IntegerBox{{0, 0, 0}, {8, 8, 8}};
    entity->position = halcyx::Vector3(20.0f, 0.0f, 1.0f);
    const halcyx::Vector3 seen = halcyx::SphereSearch::positionOf(*entity);
    EXPECT_EQ(seen.x, 20.0f);
    EXPECT_EQ(seen.z, 1.0f);
}

// A reset with units still on the map takes them off the map before it frees them.
TEST_F(WorldEntityTest, ResettingAWorldWithEntitiesOnTheMapFreesThemAfterTheMapLetsThemGo)
{
    world().map().buildGrid(halcyx::IntegerBox{{0, 0, 0}, {64, 16, 64}});
    for (int32_t i = 0; i < 3; ++i) {
        Entity* entity = add<Entity>();
        entity->box = halcyx::IntegerBox{{0, 0, 0}, {2, 4, 2}};
        entity->position = halcyx::Vector3(2.0f + static_cast<float>(i), 0.0f, 2.0f);
        entity->updateMapPlacement();
        ASSERT_TRUE(entity->isOnMap());
    }
    world().reset();
    EXPECT_EQ(world().entities().countEntities(), 0);
}

} // namespace
} // namespace kyv
