// A use still playing when the unit's turn passes, a climb without its
// animation, and what the end of an animation starts while a route object
// is still there: driven through the actor's think and sequence ends.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/core/Derived.h"
#include "game/entity/actor/Actor.h"
#include "game/path/PathPlanner.h"
#include "game/world/TurnGroup.h"
#include "game/world/World.h"
#include "halcyx/file/FileManager.h"
#include "tests/game/entity/actor/ActorFixture.h"
#include "tests/support/TestPaths.h"

namespace kyv::test {
namespace {

using halcyx::Integer3;
using halcyx::IntegerBox;
using halcyx::Vector3;
using halcyx::WideString;

// A world in which every entity sees every other.
class SeeingWorld : public World {
public:
    bool recordsSight(EntityHandle, EntityHandle) override { return true; }
};

// Something used by hand; counts the uses.
class Lever : public Entity {
public:
    bool isUsable() override { return true; }
    UseResult use(EntityHandle, EntityHandle) override
    {
        ++uses;
        return UseResult();
    }
    int32_t uses = 0;
};

// A brain that answers as a computer's.
class Computer : public Entity {
public:
    bool isAI() override { return true; }
};

// Opens the actor's protected state to the tests and replaces two of its decisions, reach and
// posture change, so that the outcome depends on turn, route and orders alone.
class SequenceActor : public Actor {
public:
    using Actor::attached_;
    using Actor::currentAction_;
    using Actor::itemType_;
    using Actor::orders_;
    using Actor::posture_;
    using Actor::selectedStance_;
    using Actor::status_;
    using Actor::useTarget_;

    // Every target counts as reachable, so distance can't be why a use fails to happen.
    bool canReach(EntityHandle) override { return true; }
    std::vector<int32_t> stancesTaken;
    // Records the stance asked for without calling the base, so the actor's posture stays as it
    // was and the list shows exactly which stance orders were taken up.
    void changePosture(int32_t stance) override { stancesTaken.push_back(stance); }
    bool hasRoute() const { return Actor::route() != nullptr; }
};

class ActorTurnAndSequenceEndTest : public ActorTest {
protected:
    void SetUp() override
    {
        ActorTest::SetUp();
        // Replaces the current world, so this has to come before the reset, the grid and the
        // player records, which would otherwise go to the world being dropped.
        World::current = std::make_unique<SeeingWorld>();
        world().reset();
        world().map().buildGrid(IntegerBox{{0, -256, 0}, {1024, 256, 1024}});
        halcyx::fileManager.setSearchPath(WideString::fromUtf8((KYV_DATA_DIR + "/core").c_str()));
        addPlayerRecords();
    }
    void TearDown() override
    {
        // The file manager is global and outlives the fixture, so the data path set in SetUp is
        // taken back here.
        halcyx::fileManager.setSearchPath(WideString(";"));
        ActorTest::TearDown();
    }

    // A standing soldier of player 1 with its generated sprite, or none.
    SequenceActor& soldier(bool drawn)
    {
        // The world owns the actor; the returned reference is good only while the entity stays in
        // it.
        auto* actor = static_cast<SequenceActor*>(world().entities().addEntity(std::make_unique<SequenceActor>()));
        actor->init();
        actor->onSpawn();
        actor->setPlayerIndex(1);
        actor->itemType_ = WideString("KYV");
        actor->status_.hitPoints = 20;
        actor->status_.actionPoints = 20.0f;
        actor->position = Vector3(10.0f, 0.0f, 10.0f);
        // Map cells are a quarter of a world unit: position 10 is cell 40, the middle of 37 to 43.
        actor->box = IntegerBox{{37, 0, 37}, {43, 14, 43}};
        actor->posture_ = WideString("Stand");
        // Without a sprite the actor has no animation to play for a posture, which the climb test
        // relies on.
        if (drawn) {
            EXPECT_TRUE(actor->setSprite(WideString()));
        }
        return *actor;
    }
    static std::unique_ptr<PathPlanner> newRoute()
    {
        return std::make_unique<PathPlanner>(Integer3{2, 4, 2}, nullptr, false);
    }
};

TEST_F(ActorTurnAndSequenceEndTest, AUseStillPlayingWhenTheTurnPassesIsNotCarriedOut)
{
    for (bool turnPasses : {false, true}) {
        SCOPED_TRACE(turnPasses ? "turn passes" : "turn kept");
        SequenceActor& actor = soldier(true);
        auto* lever = static_cast<Lever*>(world().entities().addEntity(std::make_unique<Lever>()));
        lever->init();
        // Starts at cell 44, just past the soldier's edge at 43.
        lever->box = IntegerBox{{44, 0, 37}, {48, 14, 41}};
        world().mode = 1;
        actor.setHavingTurn(true);
        // The soldier is the sole member of group 0, and that group has the active turn.
        TurnGroup group;
        group.members = {actor.handle()};
        world().turnGroups = {group};
        world().activeTurn = 0;

        actor.useTarget_ = lever->handle();
        actor.setPosture(WideString("Magic"), WideString());
        // Without this check the loop below could end at once and the test would pass its
        // animation check with nothing played.
        ASSERT_EQ(actor.currentAction_, WideString("Magic"));
        if (turnPasses)
            actor.setHavingTurn(false);
        // The limit of 40 thinks keeps an animation that never ends from hanging the test; the
        // check after the loop then fails.
        for (int i = 0; i < 40 && actor.currentAction_ == WideString("Magic"); ++i)
            actor.think();
        EXPECT_NE(actor.currentAction_, WideString("Magic")) << "the animation has played";
        EXPECT_EQ(lever->uses, turnPasses ? 0 : 1);
    }
}

TEST_F(ActorTurnAndSequenceEndTest, AClimberWithoutAClimbAnimationStops)
{
    SequenceActor& actor = soldier(false);
    actor.setRoute(newRoute());
    actor.setPosture(WideString("Climbup"), WideString());
    EXPECT_FALSE(actor.hasRoute()) << "the climb is given up";
    EXPECT_TRUE(actor.currentAction_.isEmpty());

    // The counterpart: equally without a sprite, but walking, so the missing animation alone must
    // not cost it the route.
    SequenceActor& walker = soldier(false);
    walker.setRoute(newRoute());
    walker.setPosture(WideString("Walk"), WideString());
    EXPECT_TRUE(walker.hasRoute()) << "only a climber is stopped";
}

TEST_F(ActorTurnAndSequenceEndTest, AnAnimationEndingWithARouteObjectStartsNoQueuedOrStanceOrder)
{
    struct Case {
        const char* name;
        bool computer;
        bool queued;       // an order waits in the queue
        bool withRoute;
        bool ordersRun;    // the queue or a stance order was taken up
    };
    // The rows with a route expect nothing to start; the two without one show that the same queued
    // order or stance does run once the route is gone.
    const Case cases[] = {
        {"player, queued, route", false, true, true, false},
        {"computer, queued, route", true, true, true, false},
        {"computer, queued, no route", true, true, false, true},
        {"player, stance, route", false, false, true, false},
        {"player, stance, no route", false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SequenceActor& actor = soldier(true);
        if (c.computer) {
            Entity* brain = world().entities().addEntity(std::make_unique<Computer>());
            actor.attached_ = brain->handle();
        }
        if (c.queued) {
            Order crouch;
            // Code 9 is the crouch order; it asks for stance 1, the same value the stance rows
            // select, so both kinds share one expected list.
            crouch.command.code = 9;
            actor.queueOrder(crouch);
        } else {
            actor.selectedStance_ = 1;
        }
        if (c.withRoute)
            actor.setRoute(newRoute());
        actor.setPosture(WideString("Breathe"), WideString());
        // Called directly instead of thinking until the animation is over, so just one sequence
        // end is tested.
        actor.onSequenceEnd();
        // The crouch order, queued or a stance order, asks for the crouch.
        EXPECT_EQ(actor.stancesTaken, c.ordersRun ? std::vector<int32_t>{1} : std::vector<int32_t>{});
        // An order held back must still be waiting, not dropped: queued with a route leaves 1,
        // queued without a route leaves 0, and the stance rows never had one.
        EXPECT_EQ(actor.orders_.size(), c.queued && !c.ordersRun ? 1u : 0u);
    }
}

} // namespace
} // namespace kyv::test
