#pragma once
// What the tests of critical effects, injuries and damage share: a fresh
// current world with a map grid and the race tables served from memory, real
// actors whose fields the test sets, the test weapon and vehicle of the
// attack tests, and seeds that give chosen draws.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/core/CombatMessage.h"
#include "game/entity/actor/Actor.h"
#include "game/world/World.h"
#include "halcyx/memory/ErrorReport.h"
#include "tests/game/core/combat/CombatFixture.h"
#include "tests/game/core/RaceTableFixture.h"
#include "tests/support/DrawCounter.h"

namespace kyv::test {

class CombatActor : public Actor {
public:
    using Actor::attached_;
    using Actor::attributes_;
    using Actor::currentAction_;
    using Actor::currentHand_;
    using Actor::equipped_;
    using Actor::finishStun_;
    using Actor::injured_;
    using Actor::itemType_;
    using Actor::knockDownChance_;
    using Actor::makeDead_;
    using Actor::posture_;
    using Actor::status_;
    using Actor::stunned_;
    using Actor::unconscious_;
    using Actor::unconsciousTime_;

    EntityHandle getActiveItem() override { return activeItem; }
    bool isSneaking() override { return sneaking; }
    void takeDamage(CombatMessage& message) override
    {
        received.push_back(message);
        takenAt = takeCounter++;
    }
    void setPosture(const halcyx::WideString& name, const halcyx::WideString& second) override
    {
        actions.push_back(name);
        Actor::setPosture(name, second);
    }

    EntityHandle activeItem;
    bool sneaking = false;
    std::vector<CombatMessage> received; // the messages given to takeDamage
    int32_t takenAt = -1;                // the place of the last message among all actors\' messages
    static inline int32_t takeCounter = 0;
    std::vector<halcyx::WideString> actions; // the actions set, in order
};

class CombatTest : public RaceTableFixture {
protected:
    void SetUp() override
    {
        RaceTableFixture::SetUp();
        halcyx::setReportSink(quietReport);
        World::clearMessageQueue();
        World::current = std::make_unique<World>();
        world().reset();
        world().map().buildGrid(halcyx::IntegerBox{{0, -256, 0}, {1024, 256, 1024}});
    }
    void TearDown() override
    {
        World::current.reset();
        World::clearMessageQueue();
        halcyx::setReportSink(nullptr);
        RaceTableFixture::TearDown();
    }

    World& world() { return *World::current; }
    halcyx::Random& rng() { return world().rng(); }

    // An entity of class T in the world's table, initialised and spawned.
    template <class T> T& add()
    {
        auto* entity = static_cast<T*>(world().entities().addEntity(std::make_unique<T>()));
        entity->init();
        entity->onSpawn();
        return *entity;
    }
    // A living human soldier ("KYV") standing at the position, facing +z, with 30 hit points.
    CombatActor& addActor(const halcyx::Vector3& at = halcyx::Vector3(10.0f, 0.0f, 10.0f))
    {
        CombatActor& actor = add<CombatActor>();
        actor.itemType_ = halcyx::WideString("KYV");
        actor.attributes_.final.derived.values[Derived::MaxHitPoints] = 30;
        actor.attributes_.final.derived.values[Derived::MaxCarryWeight] = 100;
        actor.status_.hitPoints = 30;
        actor.posture_ = halcyx::WideString("Stand");
        actor.position = at;
        actor.orientation.setDirection(halcyx::Vector3(0.0f, 0.0f, 1.0f));
        return actor;
    }
    // A test weapon in the actor's equipment place, also its active item.
    TestWeapon& arm(CombatActor& actor, int32_t place = 0)
    {
        TestWeapon& weapon = add<TestWeapon>();
        actor.equipped_[static_cast<size_t>(place)] = weapon.handle();
        actor.activeItem = weapon.handle();
        return weapon;
    }
    // Puts the entity's box of the extent (quarter units), centred on its feet at the position, on the map.
    static void place(Entity& entity, const halcyx::Vector3& at, const halcyx::Integer3& extent = {3, 8, 3})
    {
        entity.box = halcyx::IntegerBox{{0, 0, 0}, extent};
        entity.offset =
            halcyx::Vector3(-0.125f * static_cast<float>(extent.x), 0.0f, -0.125f * static_cast<float>(extent.z));
        entity.position = at;
        entity.updateMapPlacement();
    }
    // Seeds the world generator so that its next draws pass the tests in order.
    void seedDraws(std::initializer_list<DrawTest> tests)
    {
        const uint32_t seed = seedForDraws(tests);
        ASSERT_NE(seed, 0u);
        rng().seed = seed;
    }

private:
    static void quietReport(const char*) {}
};

// A draw test for an exact 15-bit result.
inline DrawTest drawIs(uint32_t value)
{
    return [value](uint32_t result) { return result == value; };
}
// A draw test for a d100 (a draw in [0, 100) truncated) of the value.
inline DrawTest d100Is(int32_t value)
{
    return [value](uint32_t result) {
        return static_cast<int32_t>(0.0f + static_cast<float>(result) * 0.000030518f * 100.0f) == value;
    };
}
// A draw test for any result.
inline DrawTest anyDraw()
{
    return [](uint32_t) { return true; };
}

} // namespace kyv::test
