#pragma once
// What the movement tests share: a world whose map has a wide stone slab
// with its top at height 0 (tiles laid by the test on top of it), and
// walking actors 6 x 14 x 6 map units that stand in for a sprite: each
// movement action plays a one-frame looping sequence of quarter-unit steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "game/entity/classes/EntityClassList.h"
#include "game/core/Derived.h"
#include "game/entity/actor/Actor.h"
#include "game/entity/actor/ActorNames.h"
#include "game/net/GameCommand.h"
#include "game/path/PathPlanner.h"
#include "game/world/World.h"
#include "halcyx/map/MapManager.h"
#include "halcyx/map/MapObjectCore.h"
#include "tests/game/entity/actor/ActorFixture.h"

namespace kyv::test {

class WalkingActor : public Actor {
public:
    using Actor::attackReserve_;
    using Actor::attributes_;
    using Actor::blockedTicks_;
    using Actor::canClimb_;
    using Actor::currentAction_;
    using Actor::posture_;
    using Actor::running_;
    using Actor::selectedStance_;
    using Actor::status_;
    using Actor::unconsciousTime_;

    // World units a frame of a movement action covers.
    static constexpr float Step = 0.25f;

    // The action, with a one-frame sequence of steps for the movement actions and none for the rest.
    void setPosture(const halcyx::WideString& name, const halcyx::WideString& /*second*/) override
    {
        currentAction_ = name;
        const bool moving = name == actorname::Walk || name == actorname::Run || name == actorname::Climbup ||
            name == actorname::Climbdown;
        if (moving)
            setFrameList({0}, {Step});
        else
            setFrameList({}, {});
        actions.push_back(name);
    }
    bool isAIControlled() override { return computer; }
    void leaveBloodTrail() override { ++trails; }
    void queueOrder(const Order& order) override { queued.push_back(order.command.code); }
    // A queued stance order starts its stance change at once.
    void executeNextOrder() override
    {
        if (queued.empty())
            return;
        const int32_t code = queued.back();
        currentAction_ = code == GameCommand::Prone ? actorname::Prone
            : code == GameCommand::Crouch           ? actorname::Crouch
                                                    : actorname::Stand;
    }
    float getTotalWeight() override { return carried; }

    bool computer = false;
    int32_t trails = 0;
    float carried = 0.0f;
    std::vector<int32_t> queued;
    std::vector<halcyx::WideString> actions;
};

class MovementTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        // Sneaking makes its sneak test by class name.
        registerEntityClasses();
        world().map().buildGrid(halcyx::IntegerBox{{0, -256, 0}, {1024, 256, 1024}});
        tile({0, -4, 0}, {1024, 0, 1024});
    }
    void TearDown() override
    {
        for (halcyx::MapObjectCore& t : tiles)
            world().map().unlinkFromCells(t);
        ActorTest::TearDown();
    }

    // A placed tile with the box (map units), listed in the cells it covers.
    halcyx::MapObjectCore& tile(const halcyx::Integer3& minimum, const halcyx::Integer3& maximum)
    {
        halcyx::MapObjectCore& t = tiles.emplace_back();
        t.kind = halcyx::MapObjectCore::KindPlacedTile;
        t.box = halcyx::IntegerBox{minimum, maximum};
        world().map().linkToCells(t);
        return t;
    }
    // A living, standing walker on the map at a point of the slab, with 10 action points.
    template <class T = WalkingActor> T& walker(const halcyx::Vector3& at)
    {
        auto* actor = static_cast<T*>(world().entities().addEntity(std::make_unique<T>()));
        actor->init();
        actor->onSpawn();
        actor->attributes_.final.derived.values[Derived::MaxHitPoints] = 30;
        actor->attributes_.final.derived.values[Derived::MaxActionPoints] = 10;
        actor->attributes_.final.derived.values[Derived::MaxCarryWeight] = 100;
        actor->status_.hitPoints = 30;
        actor->status_.actionPoints = 10.0f;
        actor->offset = halcyx::Vector3(-0.75f, 0.0f, -0.75f);
        actor->box = halcyx::IntegerBox{{0, 0, 0}, {6, 14, 6}};
        actor->position = at;
        actor->orientation.setDirection(halcyx::Vector3(1.0f, 0.0f, 0.0f));
        actor->updateMapPlacement();
        actor->setNextEngineThink(0.0f);
        return *actor;
    }
    // One tick of the actor's think as far as movement goes: a search slice, then a step of a finished route.
    static void tick(Actor& actor)
    {
        PathPlanner* route = actor.route();
        if (route != nullptr && !route->finished)
            route->continueSearch();
        if (actor.route() != nullptr && actor.route()->finished)
            actor.moveStep();
    }
    // Ticks until the route is gone or the ticks are used up; the ticks taken.
    static int32_t walk(Actor& actor, int32_t most)
    {
        int32_t ticks = 0;
        while (actor.route() != nullptr && ticks < most) {
            tick(actor);
            ++ticks;
        }
        return ticks;
    }

    std::deque<halcyx::MapObjectCore> tiles;
};

} // namespace kyv::test
